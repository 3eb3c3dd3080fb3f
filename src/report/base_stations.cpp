#include "report/base_stations.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/numbers.h"
#include "lang/lang.h"
#include "report/report_run.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

constexpr std::string_view kBaseIdText = "Base ID read at rover: ";

// A repeated BP record of the same base may differ a little in position; a
// new name moves the base at once, the same name only beyond the second
// threshold (degrees).
constexpr double kOtherBaseDeg = 0.0000005;
constexpr double kSameNameMovedDeg = 0.00005;

bool AnnouncesNewBase(const ReportRun& run, const std::string& name, double latDeg,
                      double lonDeg) {
  const BaseState& base = run.base;
  const bool otherName = name != base.name;
  const double dLat = std::fabs(latDeg - base.latDeg);
  const double dLon = std::fabs(lonDeg - base.lonDeg);
  // FieldGenius files and converted jobs name every base change.
  if ((run.flags.fieldGenius || run.flags.conversion) && otherName) return true;
  if (otherName) return dLat > kOtherBaseDeg || dLon > kOtherBaseDeg;
  return dLat > kSameNameMovedDeg || dLon > kSameNameMovedDeg;
}

// The block waits in OffsetLines until a measurement uses the base.
void QueueBaseBlock(ReportRun& run) {
  const ReportOptions& opt = run.opt;
  const BaseState& base = run.base;
  const bool cartesian = opt.RadioButtonCoCar || opt.RadioButtonCoCarD;
  const bool geographic = opt.RadioButtonCoGeo || (!run.IsWgs84Datum && cartesian);
  const bool earthCentred = cartesian && run.IsWgs84Datum;

  std::string header = ReportRun::Cell(Msg("msgNr", "Nr"), 13);
  std::string cells = ReportRun::Cell(base.name, 13);
  if (opt.CheckBoxDate) {
    header += ReportRun::Cell(Msg("msgDate", "Data"), 11);
    cells += ReportRun::Cell(run.rec.RecDate, 11);
  }
  header += ReportRun::Cell(Msg("msgTime", "Czas"), 9);
  cells += ReportRun::Cell(base.baseTime, 9);
  if (geographic) {
    header += run.HeaderBLH();
    cells += run.CellsBLH(base.latText, base.lonText, base.heightText);
  }
  if (earthCentred) {
    header += run.HeaderXYZ();
    cells += run.CellsXYZ(base.X, base.Y, base.Z);
  }
  auto& pending = run.report.OffsetLines;
  pending.push_back(ReportRun::Bold(Msg("msgRpBaseSt", "Stacja bazowa GNSS")));
  pending.push_back(ReportRun::TableStart() + ReportRun::Row(header));
  pending.push_back(ReportRun::Row(cells) + ReportRun::TableEnd());
}

}  // namespace

std::string BaseIdReadAtRover(ReportRun& run) {
  const auto& raw = run.report.RawLines;
  auto& base = run.base;
  if (!base.baseIdLinesFound) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const auto at = raw[i].find(kBaseIdText);
      if (at != std::string::npos && at > 0) base.baseIdLines.push_back(static_cast<int>(i));
    }
    base.baseIdLinesFound = true;
  }
  const auto next =
      std::upper_bound(base.baseIdLines.begin(), base.baseIdLines.end(), run.LineIndex);
  if (next == base.baseIdLines.end()) return {};
  const std::string& line = raw[static_cast<std::size_t>(*next)];
  return line.substr(line.find(kBaseIdText) + kBaseIdText.size());
}

void HandleBasePoint(ReportRun& run) {
  BaseState& base = run.base;
  base.BaseSeen = true;
  const auto field = [&](std::string_view code) { return run.GetRecordField(run.Line, code); };
  const std::string lon = field("LN");
  const std::string lat = field("LA");
  std::string name = field("PN");
  if (name.empty()) name = BaseIdReadAtRover(run);
  const double latDeg = ParsePackedDegrees(lat);
  const double lonDeg = ParsePackedDegrees(lon);

  if (AnnouncesNewBase(run, name, latDeg, lonDeg) && run.opt.CheckBoxBP) {
    base.name = name;
    base.latText = lat;
    base.lonText = lon;
    base.heightText = field("HT");
    if (base.heightText.empty()) base.heightText = field("EL");
    base.northing = field("N ");
    base.easting = field("E ");
    base.latDeg = latDeg;
    base.lonDeg = lonDeg;
    if (base.baseTime.empty()) base.baseTime = run.rec.RecTime;
    // The base's own earth-centred position, for the dX, dY, dZ of the
    // measurements that refer to it.
    base.hasCartesian = (run.opt.RadioButtonCoCar || run.opt.RadioButtonCoCarD) && run.IsWgs84Datum;
    if (base.hasCartesian) {
      const Cartesian c = run.geo.GeodeticToCartesian(latDeg, lonDeg, ParseNumber(base.heightText));
      base.X = c.x;
      base.Y = c.y;
      base.Z = c.z;
    }
    if (run.opt.CheckBoxBPinu) run.report.OffsetLines.clear();
    QueueBaseBlock(run);
  }
  // The base's own record carries no mode or time of a shot. A FieldGenius
  // statistics line that names a new base also gives the solution of the
  // shot that follows it: that one is kept.
  if (!run.norm.statisticsBaseLine) run.rec.RecMode.clear();
  run.rec.RecTime.clear();
}

void HandleReceiverSettings(ReportRun& run) {
  if (std::string mask = run.GetRecordField(run.Line, "EM"); !mask.empty())
    run.ElevationMask = std::move(mask);
  if (std::string time = run.GetRecordField(run.Line, "BT"); !time.empty())
    run.base.baseTime = std::move(time);
}

void WritePendingBlocks(ReportRun& run) {
  auto& pending = run.report.OffsetLines;
  if (pending.empty()) return;
  run.EndSection();
  for (auto& line : pending) run.AddLine(std::move(line));
  pending.clear();
}

}  // namespace pelmorant
