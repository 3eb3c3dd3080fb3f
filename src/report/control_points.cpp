#include "report/control_points.h"

#include <cmath>
#include <string_view>

#include "core/numbers.h"
#include "core/text.h"
#include "lang/lang.h"
#include "report/report_run.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

// A vertical residual above this marks "no vertical residual".
constexpr double kNoVerticalResidual = 100000000.0;

std::string Number(std::string_view text, int decimals) {
  return FormatNumberText(text, 0, decimals);
}

bool CartesianForm(const ReportOptions& opt) {
  return opt.RadioButtonCoCar || opt.RadioButtonCoCarD;
}
// The B/L/H group of the measurement table: always for geographic output,
// and for cartesian output when the file's datum is not WGS84.
bool MeasurementShowsBLH(const ReportRun& run) {
  return run.opt.RadioButtonCoGeo || (!run.IsWgs84Datum && CartesianForm(run.opt));
}
bool MeasurementShowsXYZ(const ReportRun& run) {
  return CartesianForm(run.opt) && run.IsWgs84Datum;
}

std::string SummaryHeader(const ReportRun& run) {
  return ReportRun::Cell(Msg("msgNr", "Nr"), 13) + ReportRun::Cell(Msg("msgType", "Typ"), 5) +
         run.HeaderXYH() + ReportRun::Cell(Msg("msgHdev", "o.poz."), 8) +
         ReportRun::Cell(Msg("msgVdev", "o.pion."), 0);
}

std::string MeasurementHeader(const ReportRun& run) {
  std::string h = ReportRun::Cell(Msg("msgNr", "Nr"), 13);
  if (run.opt.CheckBoxDate) h += ReportRun::Cell(Msg("msgDate", "Data"), 11);
  h += ReportRun::Cell(Msg("msgTime", "Czas"), 9);
  h += ReportRun::Cell(Msg("msgMode", "Tryb"), 7);
  if (MeasurementShowsBLH(run)) h += run.HeaderBLH();
  if (MeasurementShowsXYZ(run)) h += run.HeaderXYZ();
  h += run.HeaderQuality();
  if (run.opt.CheckBoxAH) h += ReportRun::Cell(Msg("msgAntH", "H.ant"), 0);
  return h;
}

// PDOP from the dilutions, and the BL errors where the measurement gives none.
void CompleteMeasurement(ReportRun& run) {
  CurrentRecord& rec = run.rec;
  if (rec.RecPdop.empty() && !rec.RecDH.empty() && !rec.RecDV.empty()) {
    const double dh = ParseNumber(rec.RecDH), dv = ParseNumber(rec.RecDV);
    rec.RecPdop = FloatToFixed(std::sqrt(dh * dh + dv * dv), 3);
  }
  if (rec.RecRmsV.empty()) rec.RecRmsV = run.DefaultRmsV;
  if (rec.RecRmsH.empty()) rec.RecRmsH = run.DefaultRmsH;
}

// The store record of an earlier point: the records before it belong to
// that point.
bool IsEarlierPointRecord(std::string_view line) {
  return StartsWith(line, "RP,") || StartsWith(line, "GS,") || StartsWith(line, "GK,");
}

// The measurement of the control point: from the RP line back, quality
// records are read (the earliest one reached wins) until the epoch record of
// the same position that carries a dilution value. The look-back ends at the
// store record of an earlier point, so that point's quality never stands in
// for this one's.
void LookBackForMeasurement(ReportRun& run) {
  const auto& raw = run.report.RawLines;
  for (long long i = static_cast<long long>(run.LineIndex) - 1; i >= 0; --i) {
    const std::string& line = raw[static_cast<std::size_t>(i)];
    if (IsEarlierPointRecord(line)) return;
    if (StartsWith(line, "GQ,")) {
      run.ParseQualityRecord(line);
    } else if (StartsWith(line, "EP,") && run.GetRecordField(line, "LA") == run.rec.RecLat &&
               run.GetRecordField(line, "LN") == run.rec.RecLon &&
               run.GetRecordField(line, "HT") == run.rec.RecHeight) {
      run.ParseRecordFields(line);
      if (!run.rec.RecDH.empty()) return;
    }
  }
}

void WriteMeasurementRow(ReportRun& run) {
  LookBackForMeasurement(run);
  // The epoch record read again empties what the completion had filled in.
  CompleteMeasurement(run);
  CurrentRecord& rec = run.rec;
  std::string row = ReportRun::Cell(run.ctrl.ctName, 13);
  if (run.opt.CheckBoxDate) row += ReportRun::Cell(run.job.lastDateLine, 11);
  row += ReportRun::Cell(rec.RecTime, 9);
  row += ReportRun::Cell(rec.RecMode, 7);
  if (MeasurementShowsBLH(run)) row += run.CellsBLH(rec.RecLat, rec.RecLon, rec.RecHeight);
  if (MeasurementShowsXYZ(run)) {
    const Cartesian c = run.geo.GeodeticToCartesian(
        ParsePackedDegrees(rec.RecLat), ParsePackedDegrees(rec.RecLon), ParseNumber(rec.RecHeight));
    row += run.CellsXYZ(c.x, c.y, c.z);
  }

  if (rec.RecReadings.empty() && run.flags.fieldGenius) rec.RecReadings = run.norm.toleranceReadings;
  if (rec.RecReadings.empty()) rec.RecReadings = std::to_string(run.opt.SpinEditDefECount);
  if (rec.RecSatCount.empty() && run.flags.fieldGenius)
    rec.RecSatCount = run.norm.toleranceSatellites;

  row += ReportRun::Cell(Number(rec.RecReadings, 0), 4);
  row += ReportRun::Cell(Number(rec.RecSatCount, 0), 4);
  row += ReportRun::Cell(Number(rec.RecPdop, 1), 5);
  row += ReportRun::Cell(Number(rec.RecRmsH, 3), 7);
  row += ReportRun::Cell(Number(rec.RecRmsV, 3), 7);
  if (run.opt.CheckBoxAH)
    row += ReportRun::Cell(
        run.equipment.noHeight ? std::string() : Number(run.equipment.antennaHeight, 3), 0);
  run.AddLine(ReportRun::Row(std::move(row)));
}

}  // namespace

std::string ControlDimensionName(const std::string& dmField) {
  long long dm = 0;
  if (!TryParseInt(Trim(dmField), dm)) return {};
  switch (dm) {
    case 1: return "0D";
    case 2: return "1D";
    case 3: return "2D";
    case 4:
    case 5: return "3D";
    default: return {};
  }
}

void HandleControlPoint(ReportRun& run) {
  // A CT that does not directly follow an RP starts a new summary table.
  if (run.PrevRecCode != "RP") run.ctrl.tableState = 0;
  run.ctrl.ctName = run.GetRecordField(run.Line, "PN");
  run.ctrl.ctDimension = ControlDimensionName(run.GetRecordField(run.Line, "DM"));
  run.ctrl.ctHorizontal = run.GetRecordField(run.Line, "RH");
  run.ctrl.ctVertical = run.GetRecordField(run.Line, "RV");
  if (ParseNumber(run.ctrl.ctVertical) > kNoVerticalResidual) run.ctrl.ctVertical.clear();

  // The measurement of the control point comes from the records after the CT
  // or from the look-back of the RP handler, never from an earlier point.
  CurrentRecord& rec = run.rec;
  for (std::string* field : {&rec.RecSatCount, &rec.RecPdop, &rec.RecDH, &rec.RecDV,
                             &run.DefaultRmsV, &run.DefaultRmsH, &rec.RecTime, &rec.RecLat,
                             &rec.RecLon, &rec.RecHeight, &rec.RecMode, &rec.RecRmsV,
                             &rec.RecRmsH, &rec.RecReadings})
    field->clear();
}

void HandleControlMeasurement(ReportRun& run) {
  CompleteMeasurement(run);
  const CurrentRecord& rec = run.rec;

  auto& summary = run.report.CtrlPointLines;
  if (run.ctrl.tableState != 2) {
    // A summary collected before and never printed is dropped.
    summary.clear();
    run.ctrl.tableState = 2;
    summary.push_back(Msg("msgRpCtPt",
                          "Zestawienie współrzędnych punktów dostosowania wraz z odchyłkami"));
    summary.push_back(ReportRun::Row(SummaryHeader(run)));
  }

  const bool measured = !rec.RecLat.empty();
  if (measured)
    run.OpenTableOf(kObservationTable, Msg("msgRpMeasCtPt", "Pomiar punktów dostosowania"),
                    MeasurementHeader(run));

  summary.push_back(ReportRun::Row(
      ReportRun::Cell(run.ctrl.ctName, 13) + ReportRun::Cell(run.ctrl.ctDimension, 5) +
      run.CellsXYH(run.GetRecordField(run.Line, "N "), run.GetRecordField(run.Line, "E "),
                   run.GetRecordField(run.Line, "EL")) +
      ReportRun::Cell(Number(run.ctrl.ctHorizontal, 3), 8) +
      ReportRun::Cell(Number(run.ctrl.ctVertical, 3), 0)));

  if (measured) WriteMeasurementRow(run);
  run.ctrl.ctDimension.clear();
  // The measurement belongs to this control point; left behind, its mode and
  // PDOP would stand for the next GNSS point and stop its statistics scan.
  run.rec.Clear();
}

void HandleAdjustedCoordinates(ReportRun& run) {
  const std::string name = run.GetRecordField(run.Line, "PN");
  const std::string code = run.GetRecordField(run.Line, "--");
  const std::string north = run.GetRecordField(run.Line, "N ");
  const std::string east = run.GetRecordField(run.Line, "E ");
  const std::string elevation = run.GetRecordField(run.Line, "EL");

  run.OpenTableOf(kAdjustedTable, Msg("msgRpAdjPt", "Wyrównane współrzędne punktów"),
                  ReportRun::Cell(Msg("msgNr", "Nr"), 13) + run.HeaderXYH() +
                      ReportRun::Cell(Msg("msgCode", "Kod"), 0));
  run.AddLine(ReportRun::Row(ReportRun::Cell(name, 13) + run.CellsXYH(north, east, elevation) +
                             ReportRun::Cell(code, 0)));

  // The adjusted coordinates replace those of the first measurement of the
  // point, so the coordinate list shows them; its errors stay.
  for (tsppoint& point : run.report.MeasuredPoints) {
    if (point.name != name) continue;
    point.code = code;
    point.x = ParseNumber(north);
    point.y = ParseNumber(east);
    point.h = ParseNumber(elevation);
    break;
  }
}

}  // namespace pelmorant
