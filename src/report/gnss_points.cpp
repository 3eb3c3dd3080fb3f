#include "report/gnss_points.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/datetime.h"
#include "core/numbers.h"
#include "core/text.h"
#include "lang/lang.h"
#include "report/base_stations.h"
#include "report/environment.h"
#include "report/equipment.h"
#include "report/job_sections.h"
#include "report/normalization.h"
#include "report/report_run.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

// Statistics comments written by the field programs, brought to "KEY:" form.
constexpr std::pair<std::string_view, std::string_view> kAverageKeys[] = {
    {"--HRMS Avg:", "HRMS:"}, {"--VRMS Avg:", "VRMS:"}, {"--ERMS Avg:", "ERMS:"},
    {"--NRMS Avg:", "NRMS:"}, {"--HSDV Avg:", "HSDV:"}, {"--VSDV Avg:", "VSDV:"},
    {"--HSIG Avg:", "HSIG:"}, {"--VSIG Avg:", "VSIG:"}, {"--PDOP Avg:", "PDOP:"},
};

std::string NormalizedStatisticsLine(std::string line) {
  for (const auto& [from, to] : kAverageKeys) ReplaceAll(line, from, to);
  ReplaceAll(line, "--", ",");
  ReplaceAll(line, ", ", ",");
  ReplaceAll(line, ",,", ",");
  return line;
}

// "G0" followed by "," or a blank.
bool BeginsWithCode(std::string_view line, std::string_view code) {
  return StartsWith(line, code) && line.size() > code.size() &&
         (line[code.size()] == ',' || line[code.size()] == ' ');
}

// A record wrapped in a comment ("--GS,PN7,...") is a record of its own for
// the record loop, so it ends the statistics of the point before it. The
// wrapped GPS time and vector lines belong to the point and do not.
bool IsWrappedRecord(const ReportRun& run, std::string_view line) {
  if (run.flags.conversion || !StartsWith(line, "--") || !CharAtIs(line, 5, ',')) return false;
  const std::string_view code = line.substr(2, 2);
  return code != "GT" && code != "G0" && code != "G1" && code != "G2" && code != "G3" &&
         code != "DZ";
}

std::string FirstWord(std::string_view text) {
  std::string trimmed = Trim(text);
  if (const auto blank = trimmed.find(' '); blank != std::string::npos) trimmed.erase(blank);
  return trimmed;
}

// The text after `marker`, trimmed and cut before its first blank; empty when
// the marker does not occur.
std::string WordAfter(std::string_view line, std::string_view marker) {
  const auto at = line.find(marker);
  if (at == std::string_view::npos) return {};
  return FirstWord(line.substr(at + marker.size()));
}

// The zone's offset on the day of the shot (its date dd-mm-yyyy, when known),
// so summer shots keep summer time whenever the report is made.
int MeasurementUtcOffset(const ReportRun& run) {
  const auto& env = run.report.Environment();
  int d = 0, m = 0, y = 0;
  DateTime t = 0;
  if (std::sscanf(run.rec.RecDate.c_str(), "%d-%d-%d", &d, &m, &y) != 3 || m < 1 || m > 12 ||
      d < 1 || d > 31 || !ParseTimeOfDay(run.rec.RecTime, t))
    return env.UtcOffsetMinutes();
  const DateTime local = EncodeDate(y, m, d) + t;
  return env.UtcOffsetMinutesAt(LocalToUtc(local, env.UtcOffsetMinutesAt(local)));
}

// ",GT,...,EWweek,ETmilliseconds": GPS time of the shot, shown as local time.
void GpsTimeLine(ReportRun& run, std::string_view line) {
  constexpr DateTime kGpsEpoch = 29226;  // 6 January 1980, days from 30 December 1899
  const DateTime gps = kGpsEpoch + 7 * ParseNumber(run.GetRecordField(line, "EW")) +
                       ParseNumber(run.GetRecordField(line, "ET")) / 86400000.0;
  const DateTime local = UtcToLocal(gps, run.report.Environment().UtcOffsetMinutesAt(gps));
  run.rec.RecTime = FormatLongTime(local);
  const DateParts d = DecodeDateTime(local);
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", d.day, d.month, d.year);
  run.rec.RecDate = date;
  WriteDateLine(run, run.rec.RecDate);
}

// "G0,date,time,...": the time of the shot when nothing gave one yet.
void VectorHeaderLine(ReportRun& run, std::string line) {
  if (BlankWords(line).size() <= 5) return;
  ReplaceAll(line, ",", " ");
  const StringList words = BlankWords(line);
  const std::string third = words.size() >= 3 ? words[2] : std::string();
  if (!Contains(third, ":") || !run.rec.RecTime.empty()) return;
  if (DateTime time = 0; ParseTimeOfDay(third, time)) run.rec.RecTime = FormatLongTime(time);
}

// Any other statistics line, read as a list of "KEY:value" fields.
void StatisticsFields(ReportRun& run, const std::string& line) {
  CurrentRecord& rec = run.rec;
  const auto word = [&](std::string_view key) { return FirstWord(run.GetRecordField(line, key)); };
  const auto fillFirst = [&](std::string& target, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys)
      if (target.empty()) target = word(key);
  };
  fillFirst(rec.RecRmsE, {"ERMS:"});
  fillFirst(rec.RecRmsN, {"NRMS:"});
  fillFirst(rec.RecRmsH, {"HRMS:", "HSDV:", "HSIG:", "CEP:"});
  fillFirst(rec.RecRmsV, {"VRMS:", "VSDV:", "VSIG:", "SEP:"});
  if (rec.RecMode.empty()) rec.RecMode = Trim(run.GetRecordField(line, "STATUS:"));
  if (std::string sats = word("SATS:"); !sats.empty()) rec.RecSatCount = std::move(sats);
  fillFirst(rec.RecPdop, {"PDOP:"});
  if (rec.RecTime.empty()) rec.RecTime = Trim(run.GetRecordField(line, "TM"));

  if (Contains(line, "Number of Satellites Avg:"))
    rec.RecSatCount = WordAfter(line, "Number of Satellites Avg:");
  if (Contains(line, "Fixed Readings") && rec.RecMode.empty()) rec.RecMode = "Fix";
  if (Contains(line, "Readings:")) {
    if (std::string readings = WordAfter(line, "Readings:"); !readings.empty())
      rec.RecReadings = std::move(readings);
  } else if (Contains(line, " odczyt")) {
    // Polish wording: "12 odczytów".
    const std::string count = FirstWord(std::string_view(line).substr(line.find_first_not_of(',')));
    if (long long n = 0; TryParseInt(count, n) && n > 0) rec.RecReadings = count;
  }
}

// The WGS84 columns of the measurements table, for the header and for every
// row alike.
struct WgsColumns {
  bool geographic = false;
  bool earthCentred = false;
  bool differences = false;
};

WgsColumns ChooseWgsColumns(const ReportRun& run) {
  const ReportOptions& opt = run.opt;
  WgsColumns c;
  if (!opt.CheckBoxDisplayWGS) return c;
  c.geographic = opt.RadioButtonCoGeo || !run.IsWgs84Datum;
  if (run.IsWgs84Datum && (opt.RadioButtonCoCar || opt.RadioButtonCoCarD)) {
    if (opt.RadioButtonCoCar || !run.base.BaseSeen)
      c.earthCentred = true;
    else
      c.differences = true;
  }
  return c;
}

std::string MeasurementsHeader(const ReportRun& run, const WgsColumns& wgs) {
  const ReportOptions& opt = run.opt;
  std::string h = ReportRun::Cell(Msg("msgNr", "Nr"), 13);
  if (opt.CheckBoxDate) h += ReportRun::Cell(Msg("msgDate", "Data"), 11);
  h += ReportRun::Cell(Msg("msgTime", "Czas"), 9);
  if (opt.CheckBoxGMT) h += ReportRun::Cell("GMT", 9);
  h += ReportRun::Cell(Msg("msgMode", "Tryb"), 7);
  if (wgs.geographic) h += run.HeaderBLH();
  if (wgs.earthCentred) h += run.HeaderXYZ();
  if (wgs.differences) h += run.HeaderDXYZ();
  h += run.HeaderXYH();
  h += run.HeaderQuality();
  if (opt.CheckBoxAH) h += ReportRun::Cell(Msg("msgAntH", "H.ant"), 6);
  if (opt.CheckBoxDisplayElevationMask) h += ReportRun::Cell(Msg("msgEMA", "EMA"), 4);
  if (opt.CheckBoxCode) h += ReportRun::Cell(Msg("msgCode", "Kod"), 0);
  return h;
}

// Plane coordinates of the point: the store record's, or the result
// coordinates of the side file when it holds the point.
struct PlaneCoordinates {
  std::string x, y, h;
};

struct StoredPoint {
  std::string name;
  std::string description;
  std::string elevation;  // EL of the store record
  PlaneCoordinates plane;
};

void WriteMeasurementRow(ReportRun& run, const StoredPoint& point) {
  const ReportOptions& opt = run.opt;
  const CurrentRecord& rec = run.rec;
  const bool noHeight = run.equipment.noHeight;
  const WgsColumns wgs = ChooseWgsColumns(run);
  if (run.report.OpenTable != kGnssTable)
    run.OpenTableOf(kGnssTable, Msg("msgRpMeasPt", "Pomiary GNSS"), MeasurementsHeader(run, wgs));

  std::string row = ReportRun::Cell(point.name, 13);
  if (opt.CheckBoxDate) row += ReportRun::Cell(rec.RecDate, 11);
  row += ReportRun::Cell(rec.RecTime, 9);
  if (opt.CheckBoxGMT)
    row += ReportRun::Cell(LocalToGmtTimeText(rec.RecTime, MeasurementUtcOffset(run)), 9);
  row += ReportRun::Cell(rec.RecMode, 7);
  if (wgs.geographic) row += run.CellsBLH(rec.RecLat, rec.RecLon, rec.RecHeight);
  if (wgs.earthCentred || wgs.differences) {
    // A point without a WGS84 position (or differences without a base
    // position to refer to) leaves the columns empty.
    const bool known = !rec.RecLat.empty() && !rec.RecLon.empty() &&
                       (wgs.earthCentred || run.base.hasCartesian);
    if (!known) {
      const int width = run.DecimalsXY() + (wgs.earthCentred ? 10 : 8);
      row += ReportRun::Cell("", width) + ReportRun::Cell("", width) + ReportRun::Cell("", width);
    } else {
      const Cartesian c = run.geo.GeodeticToCartesian(
          ParsePackedDegrees(rec.RecLat), ParsePackedDegrees(rec.RecLon), ParseNumber(rec.RecHeight));
      if (wgs.earthCentred)
        row += run.CellsXYZ(c.x, c.y, c.z);
      else
        row += run.CellsDXYZ(c.x - run.base.X, c.y - run.base.Y, c.z - run.base.Z);
    }
  }
  row += run.CellsXYH(point.plane.x, point.plane.y, noHeight ? std::string() : point.plane.h);
  row += ReportRun::Cell(FormatNumberText(rec.RecReadings, 0, 0), 4);
  row += ReportRun::Cell(FormatNumberText(rec.RecSatCount, 0, 0), 4);
  row += ReportRun::Cell(FormatNumberText(rec.RecPdop, 0, 1), 5);
  row += ReportRun::Cell(FormatNumberText(rec.RecRmsH, 0, 3), 7);
  row += ReportRun::Cell(FormatNumberText(rec.RecRmsV, 0, 3), 7);
  if (opt.CheckBoxAH)
    row += ReportRun::Cell(noHeight ? std::string() : FormatNumberText(run.equipment.antennaHeight, 0, 3), 6);
  if (opt.CheckBoxDisplayElevationMask) row += ReportRun::Cell(run.ElevationMask, 4);
  if (opt.CheckBoxCode) row += ReportRun::Cell(Trim(point.description + " " + run.gnss.dzNote), 0);
  run.AddLine(ReportRun::Row(std::move(row)));
}

// An error of 0 or none is kept as 1 mm, so that weights stay finite.
double StoredError(const std::string& text) {
  const double value = ParseNumber(text);
  return value == 0 ? 0.001 : value;
}

void ClearPoint(ReportRun& run) {
  run.rec.Clear();
  run.DefaultRmsH.clear();
  run.DefaultRmsV.clear();
  run.gnss.dzNote.clear();
}

// The height of the shot: files of most programs give the antenna phase
// centre, those of FieldGenius, Survey Pro 4, converted jobs and CSV exports
// (and grid point lines) the ground. The option says which one the report
// shows.
void ReduceHeight(ReportRun& run, bool groundHeight) {
  std::string& height = run.rec.RecHeight;
  // Nothing to reduce without a height, and nothing to reduce by while the
  // antenna height is the 99 marker of an unknown height.
  if (height.empty() || run.equipment.noHeight) return;
  const double antenna =
      ParseNumber(run.equipment.antennaHeight) + ParseNumber(run.equipment.l1Offset);
  if (run.opt.CheckBoxReduceELH && !groundHeight)
    height = FloatToFixed(ParseNumber(height) - antenna, 4);
  else if (!run.opt.CheckBoxReduceELH && groundHeight)
    height = FloatToFixed(ParseNumber(height) + antenna, 4);
}

}  // namespace

bool DeletedLater(ReportRun& run, const std::string& name) {
  GnssState& gnss = run.gnss;
  if (!gnss.deletionsIndexed) {
    for (const dppt& d : run.DeletedPoints) {
      auto [it, added] = gnss.lastDeletion.try_emplace(d.text, d.lineIndex);
      if (!added) it->second = std::max(it->second, d.lineIndex);
    }
    gnss.deletionsIndexed = true;
  }
  const auto it = gnss.lastDeletion.find(name);
  return it != gnss.lastDeletion.end() && it->second > run.LineIndex;
}

void ScanStatistics(ReportRun& run) {
  const auto& raw = run.report.RawLines;
  for (std::size_t i = static_cast<std::size_t>(run.LineIndex) + 1; i < raw.size(); ++i) {
    if (IsWrappedRecord(run, raw[i])) return;
    const std::string line = NormalizedStatisticsLine(raw[i]);
    if (CharCount(line) <= 3) continue;
    if (BeginsWithCode(line, "G0")) {
      VectorHeaderLine(run, line);
      continue;
    }
    if (BeginsWithCode(line, "G1") || BeginsWithCode(line, "G2") || BeginsWithCode(line, "G3"))
      continue;
    if (StartsWith(line, "DZ,")) {
      run.gnss.dzNote =
          Trim(run.gnss.dzNote + " DZ=" + FormatNumberText(run.GetRecordField(line, "DZ"), 0, 3));
      continue;
    }
    if (StartsWith(line, ",GT,")) {
      GpsTimeLine(run, line);
      continue;
    }
    if (StartsWith(line, "GPS,") || CharAtIs(line, 3, ',')) return;  // the next record
    StatisticsFields(run, "," + line);
  }
}

std::string ShortModeName(std::string mode) {
  if (mode == "RTK X")
    mode = "RTK-X";
  else if (mode == "StarFire Dual GNSS" || mode == "StarFire Dual")
    mode = "SFdual";
  else if (mode == "RTK Fixed")
    mode = "Fix";
  ReplaceAll(mode, "FIXED", "Fix");
  return mode;
}

void HandleGnssPoint(ReportRun& run) {
  CurrentRecord& rec = run.rec;
  const bool gridPoint = run.norm.gridPointLine;
  StoredPoint point;
  point.name = run.GetRecordField(run.Line, "PN");
  if (DeletedLater(run, point.name)) {
    // The values gathered for this shot must not pass to the next point.
    ClearPoint(run);
    return;
  }
  point.description = run.GetRecordField(run.Line, "--");

  if (!gridPoint) {
    if (rec.RecPdop.empty() && !rec.RecDH.empty() && !rec.RecDV.empty()) {
      const double dh = ParseNumber(rec.RecDH), dv = ParseNumber(rec.RecDV);
      rec.RecPdop = FloatToFixed(std::sqrt(dv * dv + dh * dh), 3);
    }
    if (rec.RecRmsV.empty()) rec.RecRmsV = run.DefaultRmsV;
    if (rec.RecRmsH.empty()) rec.RecRmsH = run.DefaultRmsH;
    if (rec.RecMode.empty() && rec.RecPdop.empty() && rec.RecRmsH.empty() &&
        rec.RecRmsV.empty() && rec.RecTime.empty())
      ScanStatistics(run);
  }
  rec.RecMode = ShortModeName(std::move(rec.RecMode));

  const BaseState& base = run.base;
  if (rec.RecLat.empty() && rec.RecLon.empty() && rec.RecHeight.empty() &&
      point.name == base.name) {
    rec.RecLat = base.latText;
    rec.RecLon = base.lonText;
    rec.RecHeight = base.heightText;
  }
  if (rec.RecRmsH.empty() && !rec.RecRmsN.empty() && !rec.RecRmsE.empty()) {
    const double n = ParseNumber(rec.RecRmsN), e = ParseNumber(rec.RecRmsE);
    rec.RecRmsH = FloatToFixed(std::sqrt(e * e + n * n), 4);
  }
  const SourceFlags& flags = run.flags;
  ReduceHeight(run, gridPoint || flags.fieldGenius || flags.surveyPro4 || flags.conversion ||
                        run.report.InputIsCsv);

  if (!gridPoint) {
    if (flags.fieldGenius) {
      if (rec.RecReadings.empty()) rec.RecReadings = run.norm.toleranceReadings;
      if (rec.RecSatCount.empty()) rec.RecSatCount = run.norm.toleranceSatellites;
    }
    if (rec.RecReadings.empty()) rec.RecReadings = std::to_string(run.opt.SpinEditDefECount);
  }

  point.elevation = run.GetRecordField(run.Line, "EL");
  point.plane = {run.GetRecordField(run.Line, "N "), run.GetRecordField(run.Line, "E "),
                 point.elevation};
  if (run.side.crdLoaded) {
    if (const SideFileCoordinate* c = run.side.FindCoordinate(point.name)) {
      point.plane = {FloatToFixed(c->x, run.DecimalsXY()), FloatToFixed(c->y, run.DecimalsXY()),
                     FloatToFixed(c->h, run.DecimalsH())};
    }
  }

  WritePendingBlocks(run);
  WritePendingAntennaLine(run);
  WriteMeasurementRow(run, point);

  tsppoint measured;
  measured.name = point.name;
  measured.code = point.description;
  measured.x = ParseNumber(point.plane.x);
  measured.y = ParseNumber(point.plane.y);
  measured.h = run.equipment.noHeight ? kNoValue : ParseNumber(point.plane.h);
  measured.mp = StoredError(rec.RecRmsH);
  measured.mh = StoredError(rec.RecRmsV);
  run.report.MeasuredPoints.push_back(std::move(measured));

  // The separation of the geoid at this point, for the grid point lines that
  // may follow; a point without a usable WGS84 height or an elevation gives
  // none.
  if (!rec.RecHeight.empty() && !point.elevation.empty() && !run.equipment.noHeight)
    run.GeoidSeparation = ParseNumber(rec.RecHeight) - ParseNumber(point.elevation);
  ClearPoint(run);
}

}  // namespace pelmorant
