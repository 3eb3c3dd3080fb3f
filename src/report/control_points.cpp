#include "report/control_points.h"

#include <cmath>
#include <string_view>

#include "core/numbers.h"
#include "core/text.h"
#include "lang/lang.h"
#include "raw/record.h"
#include "report/equipment.h"
#include "report/job_sections.h"
#include "report/normalization.h"
#include "report/record_fields.h"
#include "report/run_context.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

// A vertical residual above this marks "no vertical residual".
constexpr double kNoVerticalResidual = 100000000.0;

// The store record of an earlier point: the records before it belong to
// that point.
bool IsEarlierPointRecord(std::string_view line) {
  return StartsWith(line, "RP,") || StartsWith(line, "GS,") || StartsWith(line, "GK,");
}

}  // namespace

std::string ControlDimensionName(std::string_view dmField) {
  long long dm = 0;
  if (!TryParseInt(TrimView(dmField), dm)) return {};
  switch (dm) {
    case 1: return "0D";
    case 2: return "1D";
    case 3: return "2D";
    case 4:
    case 5: return "3D";
    default: return {};
  }
}

void ControlPoints::StartBody() {
  collecting_ = false;
  summary_.Clear();
}

// The B/L/H group of the measurement table: always for geographic output,
// and for cartesian output when the file's datum is not WGS84.
bool ControlPoints::ShowsBLH() const {
  const ReportOptions& opt = ctx_.options;
  return opt.RadioButtonCoGeo ||
         (!job_.IsWgs84Datum() && (opt.RadioButtonCoCar || opt.RadioButtonCoCarD));
}

bool ControlPoints::ShowsXYZ() const {
  const ReportOptions& opt = ctx_.options;
  return (opt.RadioButtonCoCar || opt.RadioButtonCoCarD) && job_.IsWgs84Datum();
}

void ControlPoints::FlushSummary() {
  if (summary_.Empty()) return;
  ctx_.layout.EndSection();
  summary_.ReplayInto(ctx_.Out());
  summary_.Clear();
  collecting_ = false;
}

// PDOP from the dilutions, and the errors where the measurement gives none.
void ControlPoints::CompleteMeasurement() {
  CurrentRecord& rec = record_.rec;
  if (rec.RecPdop.empty() && !rec.RecDH.empty() && !rec.RecDV.empty()) {
    const double dh = ParseNumber(rec.RecDH), dv = ParseNumber(rec.RecDV);
    rec.RecPdop.assign(Fixed(std::sqrt(dh * dh + dv * dv), 3));
  }
  if (rec.RecRmsV.empty()) rec.RecRmsV = record_.DefaultRmsV;
  if (rec.RecRmsH.empty()) rec.RecRmsH = record_.DefaultRmsH;
}

// The measurement of the control point: from the RP line back, quality
// records are read (the earliest one reached wins) until the epoch record of
// the same position that carries a dilution value. The look-back ends at the
// store record of an earlier point, so that point's quality never stands in
// for this one's.
void ControlPoints::LookBackForMeasurement() {
  const RecordCursor& cursor = ctx_.cursor;
  CurrentRecord& rec = record_.rec;
  for (long long i = cursor.Index() - 1; i >= 0; --i) {
    const std::string_view line = cursor.Raw(static_cast<std::size_t>(i));
    if (IsEarlierPointRecord(line)) return;
    if (StartsWith(line, "GQ,")) {
      record_.ParseQualityRecord(line);
    } else if (StartsWith(line, "EP,") && ctx_.fields(line, "LA") == rec.RecLat &&
               ctx_.fields(line, "LN") == rec.RecLon && ctx_.fields(line, "HT") == rec.RecHeight) {
      record_.ParseRecordFields(line);
      if (!rec.RecDH.empty()) return;
    }
  }
}

void ControlPoints::WriteMeasurementHeader() {
  const ReportOptions& opt = ctx_.options;
  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();
  out.RowStart();
  out.Cell(Msg("msgNr", "Nr"), 13);
  if (opt.CheckBoxDate) out.Cell(Msg("msgDate", "Data"), 11);
  out.Cell(Msg("msgTime", "Czas"), 9);
  out.Cell(Msg("msgMode", "Tryb"), 7);
  if (ShowsBLH()) cols.HeaderBLH(out);
  if (ShowsXYZ()) cols.HeaderXYZ(out);
  cols.HeaderQuality(out);
  if (opt.CheckBoxAH) out.Cell(Msg("msgAntH", "H.ant"), 0);
  out.RowEnd();
}

void ControlPoints::WriteMeasurementRow() {
  LookBackForMeasurement();
  // The epoch record read again empties what the completion had filled in.
  CompleteMeasurement();
  const ReportOptions& opt = ctx_.options;
  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();
  CurrentRecord& rec = record_.rec;
  out.RowStart();
  out.Cell(ctName_, 13);
  if (opt.CheckBoxDate) out.Cell(job_.LastDateLine(), 11);
  out.Cell(rec.RecTime, 9);
  out.Cell(rec.RecMode, 7);
  if (ShowsBLH()) cols.CellsBLH(out, rec.RecLat, rec.RecLon, rec.RecHeight);
  if (ShowsXYZ()) {
    const double lat = ParsePackedDegrees(rec.RecLat), lon = ParsePackedDegrees(rec.RecLon),
                 height = ParseNumber(rec.RecHeight);
    if (IsUsablePosition(lat, lon, height)) {
      const Cartesian c = ctx_.geo.GeodeticToCartesian(lat, lon, height);
      cols.CellsXYZ(out, c.x, c.y, c.z);
    } else {
      cols.CountLeftOut();
      cols.EmptyXYZ(out);
    }
  }

  const bool fieldGenius = ctx_.flags.fieldGenius;
  if (rec.RecReadings.empty() && fieldGenius) rec.RecReadings = normalizer_.ToleranceReadings();
  if (rec.RecReadings.empty()) rec.RecReadings = std::to_string(opt.SpinEditDefECount);
  if (rec.RecSatCount.empty() && fieldGenius) rec.RecSatCount = normalizer_.ToleranceSatellites();

  ctx_.Cols().NumberCell(out, rec.RecReadings, 0, 4);
  ctx_.Cols().NumberCell(out, rec.RecSatCount, 0, 4);
  ctx_.Cols().NumberCell(out, rec.RecPdop, 1, 5);
  ctx_.Cols().NumberCell(out, rec.RecRmsH, 3, 7);
  ctx_.Cols().NumberCell(out, rec.RecRmsV, 3, 7);
  if (opt.CheckBoxAH) {
    if (equipment_.NoHeight())
      out.Cell({}, 0);
    else
      ctx_.Cols().NumberCell(out, equipment_.AntennaHeight(), 3, 0);
  }
  out.RowEnd();
}

void ControlPoints::OnControlPoint() {
  // A CT that does not directly follow an RP starts a new summary table.
  if (ctx_.prevRecordKey != RecordKey("RP")) collecting_ = false;
  const std::string_view line = ctx_.cursor.Line();
  ctName_.assign(ctx_.fields(line, "PN"));
  ctDimension_ = ControlDimensionName(ctx_.fields(line, "DM"));
  ctHorizontal_.assign(ctx_.fields(line, "RH"));
  ctVertical_.assign(ctx_.fields(line, "RV"));
  if (ParseNumber(ctVertical_) > kNoVerticalResidual) ctVertical_.clear();

  // The measurement of the control point comes from the records after the CT
  // or from the look-back of the RP handler, never from an earlier point.
  CurrentRecord& rec = record_.rec;
  for (std::string* field : {&rec.RecSatCount, &rec.RecPdop, &rec.RecDH, &rec.RecDV,
                             &record_.DefaultRmsV, &record_.DefaultRmsH, &rec.RecTime, &rec.RecLat,
                             &rec.RecLon, &rec.RecHeight, &rec.RecMode, &rec.RecRmsV, &rec.RecRmsH,
                             &rec.RecReadings})
    field->clear();
}

void ControlPoints::OnControlMeasurement() {
  CompleteMeasurement();
  const CurrentRecord& rec = record_.rec;
  const Columns& cols = ctx_.Cols();
  const std::string_view line = ctx_.cursor.Line();

  if (!collecting_) {
    // A summary collected before and never printed is dropped.
    summary_.Clear();
    collecting_ = true;
    summary_.Title(Msg("msgRpCtPt", "Zestawienie współrzędnych punktów dostosowania wraz z odchyłkami"));
    summary_.TableStart();
    summary_.RowStart();
    summary_.Cell(Msg("msgNr", "Nr"), 13);
    summary_.Cell(Msg("msgType", "Typ"), 5);
    cols.HeaderXYH(summary_);
    summary_.Cell(Msg("msgHdev", "o.poz."), 8);
    summary_.Cell(Msg("msgVdev", "o.pion."), 0);
    summary_.RowEnd();
  }

  const bool measured = !rec.RecLat.empty();
  if (measured &&
      ctx_.layout.BeginTable(kObservationTable, "msgRpMeasCtPt", "Pomiar punktów dostosowania"))
    WriteMeasurementHeader();

  summary_.RowStart();
  summary_.Cell(ctName_, 13);
  summary_.Cell(ctDimension_, 5);
  cols.CellsXYH(summary_, ctx_.fields(line, "N "), ctx_.fields(line, "E "), ctx_.fields(line, "EL"));
  ctx_.Cols().NumberCell(summary_, ctHorizontal_, 3, 8);
  ctx_.Cols().NumberCell(summary_, ctVertical_, 3, 0);
  summary_.RowEnd();

  ctx_.outline.AddControlPoint(ctName_, ctx_.fields(line, "N "), ctx_.fields(line, "E "));
  if (measured) WriteMeasurementRow();
  ctDimension_.clear();
  // The measurement belongs to this control point; left behind, its mode and
  // PDOP would stand for the next GNSS point and stop its statistics scan.
  record_.rec.Clear();
}

void ControlPoints::OnAdjustedCoordinates() {
  const std::string_view line = ctx_.cursor.Line();
  const auto field = [&](std::string_view code) { return ctx_.fields(line, code); };
  const std::string_view name = field("PN"), code = field("--"), north = field("N "),
                         east = field("E "), elevation = field("EL");
  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();
  if (ctx_.layout.BeginTable(kAdjustedTable, "msgRpAdjPt", "Wyrównane współrzędne punktów")) {
    out.RowStart();
    out.Cell(Msg("msgNr", "Nr"), 13);
    cols.HeaderXYH(out);
    out.Cell(Msg("msgCode", "Kod"), 0);
    out.RowEnd();
  }
  out.RowStart();
  out.Cell(name, 13);
  cols.CellsXYH(out, north, east, elevation);
  out.Cell(code, 0);
  out.RowEnd();

  // The adjusted coordinates replace those of the first measurement of the
  // point, so the coordinate list shows them; its errors stay.
  for (MeasuredPoint& point : ctx_.points.measured) {
    if (point.name != name) continue;
    point.code = ctx_.points.texts.Keep(code);
    point.x = ParseNumber(north);
    point.y = ParseNumber(east);
    point.h = ParseNumber(elevation);
    break;
  }
}

}  // namespace pelmorant
