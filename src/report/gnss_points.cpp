#include "report/gnss_points.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/datetime.h"
#include "core/numbers.h"
#include "core/text.h"
#include "lang/lang.h"
#include "report/base_stations.h"
#include "report/environment.h"
#include "report/equipment.h"
#include "report/job_sections.h"
#include "report/normalization.h"
#include "report/record_fields.h"
#include "report/run_context.h"
#include "report/side_files.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

// An error of 0 or none is kept as 1 mm, so that weights stay finite.
double StoredError(const std::string& text) {
  const double value = ParseNumber(text);
  return value == 0 ? 0.001 : value;
}

}  // namespace

// Plane coordinates of the point: the store record's, or the result
// coordinates of the side file when it holds the point.
struct GnssPoints::StoredPoint {
  std::string_view name;
  std::string_view description;
  std::string_view elevation;  // EL of the store record
  std::string_view x, y, h;
  // The side file's coordinates, formatted, when they are used.
  std::string sideX, sideY, sideH;
};

void GnssPoints::StartBody() {
  dzNote_.clear();
  deletions_.clear();
  lastDeletion_.clear();
  deletionsIndexed_ = false;
  if (ctx_.input.isCsv) return;
  const TextLines& lines = ctx_.input.lines;
  for (const std::size_t i : ctx_.markers.deletionLines) deletions_.emplace_back(lines[i].substr(5), i);
}

bool GnssPoints::DeletedLater(std::string_view name) {
  if (!deletionsIndexed_) {
    for (const auto& [text, index] : deletions_) {
      auto [it, added] = lastDeletion_.try_emplace(text, index);
      if (!added) it->second = std::max(it->second, index);
    }
    deletionsIndexed_ = true;
  }
  if (lastDeletion_.empty()) return false;
  const auto it = lastDeletion_.find(name);
  return it != lastDeletion_.end() &&
         static_cast<long long>(it->second) > ctx_.cursor.Index();
}

// A record wrapped in a comment ("--GS,PN7,...") is a record of its own for
// the record loop, so it ends the statistics of the point before it. The
// wrapped GPS time and vector lines belong to the point and do not.
bool GnssPoints::IsWrappedRecord(std::string_view line) const {
  if (ctx_.flags.conversion || !StartsWith(line, "--") || !CharAtIs(line, 5, ',')) return false;
  const std::string_view code = line.substr(2, 2);
  return code != "GT" && code != "G0" && code != "G1" && code != "G2" && code != "G3" &&
         code != "DZ";
}

// The zone's offset on the day of the shot (its date dd-mm-yyyy, when known),
// so summer shots keep summer time whenever the report is made.
int GnssPoints::MeasurementUtcOffset() const {
  const ReportEnvironment& env = ctx_.environment;
  const CurrentRecord& rec = record_.rec;
  int d = 0, m = 0, y = 0;
  DateTime t = 0;
  if (std::sscanf(rec.RecDate.c_str(), "%d-%d-%d", &d, &m, &y) != 3 || m < 1 || m > 12 || d < 1 ||
      d > 31 || !ParseTimeOfDay(rec.RecTime, t))
    return env.UtcOffsetMinutes();
  const DateTime local = EncodeDate(y, m, d) + t;
  return ctx_.zone.At(LocalToUtc(local, ctx_.zone.At(local)));
}

// ",GT,...,EWweek,ETmilliseconds": GPS time of the shot, shown as local time.
void GnssPoints::GpsTimeLine(std::string_view line) {
  constexpr DateTime kGpsEpoch = 29226;  // 6 January 1980, days from 30 December 1899
  const DateTime gps = kGpsEpoch + 7 * ParseNumber(ctx_.fields(line, "EW")) +
                       ParseNumber(ctx_.fields(line, "ET")) / 86400000.0;
  const DateTime local = UtcToLocal(gps, ctx_.zone.At(gps));
  CurrentRecord& rec = record_.rec;
  rec.RecTime = FormatLongTime(local);
  rec.RecDate = FormatDayMonthYear(local);
  job_.WriteDateLine(rec.RecDate);
}

// "G0,date,time,...": the time of the shot when nothing gave one yet.
void GnssPoints::VectorHeaderLine(std::string_view line) {
  if (BlankWords(line).size() <= 5) return;
  const std::string spaced = ReplacedAll(std::string(line), ",", " ");
  const std::vector<std::string_view> words = BlankWords(spaced);
  const std::string_view third = words.size() >= 3 ? words[2] : std::string_view();
  if (!Contains(third, ":") || !record_.rec.RecTime.empty()) return;
  if (DateTime time = 0; ParseTimeOfDay(third, time)) record_.rec.RecTime = FormatLongTime(time);
}

void GnssPoints::ScanStatistics() {
  const RecordCursor& cursor = ctx_.cursor;
  StatisticsFields& fields = statisticsFields_;
  for (std::size_t i = static_cast<std::size_t>(cursor.Index()) + 1; i < cursor.Count(); ++i) {
    const std::string_view raw = cursor.Raw(i);
    if (IsWrappedRecord(raw) || StartsWith(raw, "GPS,")) return;  // the next record
    if (ApplyCommonRemark(raw, record_.rec)) continue;
    if (StartsWith(raw, "--GT,") && IsPlainWrappedRecord(raw)) {
      GpsTimeLine(raw);
      continue;
    }
    fields.Read(raw);
    const std::string_view line = fields.Normalized();
    if (!HasMoreCharsThan(line, 3)) continue;
    switch (line[0]) {
      case 'G':
        // "G0" to "G3" followed by a comma or a blank: the vector lines.
        if (line[1] >= '0' && line[1] <= '3' && (line[2] == ',' || line[2] == ' ')) {
          if (line[1] == '0') VectorHeaderLine(line);
          continue;
        }
        if (StartsWith(line, "GPS,")) return;  // the next record
        break;
      case 'D':
        if (StartsWith(line, "DZ,")) {
          dzNote_ = Trim(dzNote_ + " DZ=" + FormatNumberText(ctx_.fields(line, "DZ"), 0, 3));
          continue;
        }
        break;
      case ',':
        if (StartsWith(line, ",GT,")) {
          GpsTimeLine(line);
          continue;
        }
        break;
      default: break;
    }
    if (CharAtIs(line, 3, ',')) return;  // the next record
    if (!fields.Empty()) ApplyStatisticsLine(fields, record_.rec);
  }
}

GnssPoints::WgsColumns GnssPoints::ChooseWgsColumns() const {
  const ReportOptions& opt = ctx_.options;
  WgsColumns c;
  if (!opt.CheckBoxDisplayWGS) return c;
  const bool wgs84 = job_.IsWgs84Datum();
  c.geographic = opt.RadioButtonCoGeo || !wgs84;
  if (wgs84 && (opt.RadioButtonCoCar || opt.RadioButtonCoCarD)) {
    if (opt.RadioButtonCoCar || !base_.BaseSeen())
      c.earthCentred = true;
    else
      c.differences = true;
  }
  return c;
}

void GnssPoints::WriteHeader(const WgsColumns& wgs) {
  const ReportOptions& opt = ctx_.options;
  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();
  out.RowStart();
  out.Cell(Msg("msgNr", "Nr"), 13);
  if (opt.CheckBoxDate) out.Cell(Msg("msgDate", "Data"), 11);
  out.Cell(Msg("msgTime", "Czas"), 9);
  if (opt.CheckBoxGMT) out.Cell("GMT", 9);
  out.Cell(Msg("msgMode", "Tryb"), 7);
  if (wgs.geographic) cols.HeaderBLH(out);
  if (wgs.earthCentred) cols.HeaderXYZ(out);
  if (wgs.differences) cols.HeaderDXYZ(out);
  cols.HeaderXYH(out);
  cols.HeaderQuality(out);
  if (opt.CheckBoxAH) out.Cell(Msg("msgAntH", "H.ant"), 6);
  if (opt.CheckBoxDisplayElevationMask) out.Cell(Msg("msgEMA", "EMA"), 4);
  if (opt.CheckBoxCode) out.Cell(Msg("msgCode", "Kod"), 0);
  out.RowEnd();
}

void GnssPoints::WriteRow(const StoredPoint& point) {
  const ReportOptions& opt = ctx_.options;
  const CurrentRecord& rec = record_.rec;
  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();
  const bool noHeight = equipment_.NoHeight();
  const WgsColumns wgs = ChooseWgsColumns();
  if (ctx_.layout.BeginTable(kGnssTable, "msgRpMeasPt", "Pomiary GNSS")) WriteHeader(wgs);

  out.RowStart();
  out.Cell(point.name, 13);
  if (opt.CheckBoxDate) out.Cell(rec.RecDate, 11);
  out.Cell(rec.RecTime, 9);
  if (opt.CheckBoxGMT) out.Cell(LocalToGmtTimeText(rec.RecTime, MeasurementUtcOffset()), 9);
  out.Cell(rec.RecMode, 7);
  if (wgs.geographic) cols.CellsBLH(out, rec.RecLat, rec.RecLon, rec.RecHeight);
  if (wgs.earthCentred || wgs.differences)
    base_.CartesianCells(rec.RecLat, rec.RecLon, rec.RecHeight, wgs.earthCentred);
  cols.CellsXYH(out, point.x, point.y, noHeight ? std::string_view() : point.h);
  ctx_.Cols().NumberCell(out, rec.RecReadings, 0, 4);
  ctx_.Cols().NumberCell(out, rec.RecSatCount, 0, 4);
  ctx_.Cols().NumberCell(out, rec.RecPdop, 1, 5);
  ctx_.Cols().NumberCell(out, rec.RecRmsH, 3, 7);
  ctx_.Cols().NumberCell(out, rec.RecRmsV, 3, 7);
  if (opt.CheckBoxAH) {
    if (noHeight)
      out.Cell({}, 6);
    else
      ctx_.Cols().NumberCell(out, equipment_.AntennaHeight(), 3, 6);
  }
  if (opt.CheckBoxDisplayElevationMask) out.Cell(base_.ElevationMask(), 4);
  if (opt.CheckBoxCode) {
    if (dzNote_.empty())
      out.Cell(TrimView(point.description), 0);
    else
      out.Cell(Trim(std::string(point.description) + " " + dzNote_), 0);
  }
  out.RowEnd();
}

void GnssPoints::ClearPoint() {
  record_.rec.Clear();
  record_.DefaultRmsH.clear();
  record_.DefaultRmsV.clear();
  dzNote_.clear();
}

// The height of the shot: files of most programs give the antenna phase
// centre, those of FieldGenius, Survey Pro 4, converted jobs and CSV exports
// (and grid point lines) the ground. The option says which one the report
// shows.
void GnssPoints::ReduceHeight(bool groundHeight) {
  std::string& height = record_.rec.RecHeight;
  // Nothing to reduce without a height, and nothing to reduce by while the
  // antenna height is the 99 marker of an unknown height.
  if (height.empty() || equipment_.NoHeight()) return;
  const double antenna =
      ParseNumber(equipment_.AntennaHeight()) + ParseNumber(equipment_.L1Offset());
  if (ctx_.options.CheckBoxReduceELH && !groundHeight)
    height.assign(Fixed(ParseNumber(height) - antenna, 4));
  else if (!ctx_.options.CheckBoxReduceELH && groundHeight)
    height.assign(Fixed(ParseNumber(height) + antenna, 4));
}

void GnssPoints::OnStoreRecord() {
  CurrentRecord& rec = record_.rec;
  const std::string_view line = ctx_.cursor.Line();
  const bool gridPoint = normalizer_.GridPointLine();
  StoredPoint point;
  point.name = ctx_.fields(line, "PN");
  if (DeletedLater(point.name)) {
    // The values gathered for this shot must not pass to the next point.
    ClearPoint();
    return;
  }
  point.description = ctx_.fields(line, "--");

  if (!gridPoint) {
    if (rec.RecPdop.empty() && !rec.RecDH.empty() && !rec.RecDV.empty()) {
      const double dh = ParseNumber(rec.RecDH), dv = ParseNumber(rec.RecDV);
      rec.RecPdop.assign(Fixed(std::sqrt(dv * dv + dh * dh), 3));
    }
    if (rec.RecRmsV.empty()) rec.RecRmsV = record_.DefaultRmsV;
    if (rec.RecRmsH.empty()) rec.RecRmsH = record_.DefaultRmsH;
    if (rec.RecMode.empty() && rec.RecPdop.empty() && rec.RecRmsH.empty() &&
        rec.RecRmsV.empty() && rec.RecTime.empty())
      ScanStatistics();
  }
  rec.RecMode = ShortModeName(std::move(rec.RecMode));

  if (rec.RecLat.empty() && rec.RecLon.empty() && rec.RecHeight.empty() &&
      point.name == base_.Name()) {
    rec.RecLat = base_.LatText();
    rec.RecLon = base_.LonText();
    rec.RecHeight = base_.HeightText();
  }
  record_.CompleteHorizontalError();
  const SourceFlags& flags = ctx_.flags;
  ReduceHeight(gridPoint || flags.fieldGenius || flags.surveyPro4 || flags.conversion ||
               ctx_.input.isCsv);

  if (!gridPoint) {
    if (flags.fieldGenius) {
      if (rec.RecReadings.empty()) rec.RecReadings = normalizer_.ToleranceReadings();
      if (rec.RecSatCount.empty()) rec.RecSatCount = normalizer_.ToleranceSatellites();
    }
    if (rec.RecReadings.empty()) rec.RecReadings = std::to_string(ctx_.options.SpinEditDefECount);
  }

  point.elevation = ctx_.fields(line, "EL");
  point.x = ctx_.fields(line, "N ");
  point.y = ctx_.fields(line, "E ");
  point.h = point.elevation;
  if (const SideFileCoordinate* c = side_.FindCoordinate(point.name)) {
    const Columns& cols = ctx_.Cols();
    point.sideX = FloatToFixed(c->x, cols.DecimalsXY());
    point.sideY = FloatToFixed(c->y, cols.DecimalsXY());
    point.sideH = FloatToFixed(c->h, cols.DecimalsH());
    point.x = point.sideX;
    point.y = point.sideY;
    point.h = point.sideH;
  }

  base_.WritePendingBlock();
  equipment_.WritePendingAntennaLine();
  WriteRow(point);

  MeasuredPoint& measured = ctx_.points.measured.emplace_back();
  measured.name = ctx_.points.texts.Keep(point.name);
  measured.code = ctx_.points.texts.Keep(point.description);
  measured.x = ParseNumber(point.x);
  measured.y = ParseNumber(point.y);
  measured.h = equipment_.NoHeight() ? kNoValue : ParseNumber(point.h);
  measured.mp = StoredError(rec.RecRmsH);
  measured.mh = StoredError(rec.RecRmsV);
  ctx_.outline.AddGnssPoint(point.name, point.x, point.y, rec.RecLat, rec.RecLon);

  // The separation of the geoid at this point, for the grid point lines
  // that may follow; a point without a usable WGS84 height or an elevation
  // gives none.
  if (!rec.RecHeight.empty() && !point.elevation.empty() && !equipment_.NoHeight())
    normalizer_.SetGeoidSeparation(ParseNumber(rec.RecHeight) - ParseNumber(point.elevation));
  ClearPoint();
}

}  // namespace pelmorant
