/*
 * Follows the current GNSS base station while the report walks through the RAW records, and
 * prepares its report block. OnBasePoint reads each BP record and asks AnnouncesNewBase whether it
 * names a new base. If so, it keeps the base's name and position texts and, for earth-centred
 * output on a WGS84 datum, its cartesian position, then queues a block into s_.pending.
 * WritePendingBlock later replays that block into the report. OnReceiverSettings takes the
 * elevation mask and base time from RG records. CartesianCells writes a point's XYZ or its
 * differences to the stored base.
 */
#include "report/base_stations.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "lang/lang.h"
#include "report/job_sections.h"
#include "report/normalization.h"
#include "report/record_fields.h"
#include "report/run_context.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

constexpr std::string_view kBaseIdText = "Base ID read at rover: ";

// A repeated BP record of the same base may differ a little in position; a
// new name moves the base at once, the same name only beyond the second
// threshold (degrees).
constexpr double kOtherBaseDeg = 0.0000005;
// In latitude, 0.0000005° is about 0.06 m and 0.00005° about 5.6 m.
constexpr double kSameNameMovedDeg = 0.00005;

}  // namespace

void BaseStations::StartBody() {
  s_ = BodyState{};
  // An RG record's EM field later replaces this default.
  s_.elevationMask = ctx_.options.EditDefElevationMaskAngle;
}

// Compared with the stored base: the same name moved 0.00001° is no new base, while another name
// 0.000001° away is. In FieldGenius files and conversions, any other name is new.
bool BaseStations::AnnouncesNewBase(std::string_view name, double latDeg, double lonDeg) const {
  const bool otherName = name != s_.name;
  const double dLat = std::fabs(latDeg - s_.latDeg);
  const double dLon = std::fabs(lonDeg - s_.lonDeg);
  // FieldGenius files and converted jobs name every base change.
  if ((ctx_.flags.fieldGenius || ctx_.flags.conversion) && otherName) return true;
  if (otherName) return dLat > kOtherBaseDeg || dLon > kOtherBaseDeg;
  return dLat > kSameNameMovedDeg || dLon > kSameNameMovedDeg;
}

void BaseStations::QueueBlock() {
  const ReportOptions& opt = ctx_.options;
  const Columns& cols = ctx_.Cols();
  const bool cartesian = opt.RadioButtonCoCar || opt.RadioButtonCoCarD;
  // Earth-centred coordinates are written only on a WGS84 datum; on other datums a cartesian
  // choice falls back to latitude, longitude and height columns.
  const bool geographic = opt.RadioButtonCoGeo || (!job_.IsWgs84Datum() && cartesian);
  const bool earthCentred = cartesian && job_.IsWgs84Datum();

  // Appends to the pending block without clearing it. Only OnBasePoint clears it, and only when
  // CheckBoxBPinu is set.
  ReportWriter& out = s_.pending;
  out.Title(Msg("msgRpBaseSt", "Stacja bazowa GNSS"));
  out.TableStart();
  out.RowStart();
  out.Cell(Msg("msgNr", "Nr"), 13);
  if (opt.CheckBoxDate) out.Cell(Msg("msgDate", "Data"), 11);
  out.Cell(Msg("msgTime", "Czas"), 9);
  if (geographic) cols.HeaderBLH(out);
  if (earthCentred) cols.HeaderXYZ(out);
  out.RowEnd();
  out.RowStart();
  out.Cell(s_.name, 13);
  if (opt.CheckBoxDate) out.Cell(record_.rec.RecDate, 11);
  out.Cell(s_.baseTime, 9);
  if (geographic) cols.CellsBLH(out, s_.latText, s_.lonText, s_.heightText);
  if (earthCentred) {
    if (s_.hasCartesian)
      cols.CellsXYZ(out, s_.x, s_.y, s_.z);
    else
      cols.EmptyXYZ(out);
  }
  out.RowEnd();
  out.TableEnd();
}

std::string_view BaseStations::BaseIdReadAtRover() {
  const RecordCursor& cursor = ctx_.cursor;
  // All lines are scanned once per body. The indices come in ascending order, so upper_bound finds
  // the first marker line after the current record. A marker at the very start of a line is not
  // taken.
  if (!s_.baseIdLinesFound) {
    s_.baseIdLinesFound = true;
    for (std::size_t i = 0; i < cursor.Count(); ++i) {
      const auto at = cursor.Raw(i).find(kBaseIdText);
      if (at != std::string_view::npos && at > 0) s_.baseIdLines.push_back(i);
    }
  }
  const auto next = std::upper_bound(s_.baseIdLines.begin(), s_.baseIdLines.end(),
                                     static_cast<std::size_t>(cursor.Index()));
  if (next == s_.baseIdLines.end()) return {};
  const std::string_view line = cursor.Raw(*next);
  // The base ID is the rest of that line after the marker.
  return line.substr(line.find(kBaseIdText) + kBaseIdText.size());
}

void BaseStations::OnBasePoint() {
  s_.baseSeen = true;
  const std::string_view line = ctx_.cursor.Line();
  const auto field = [&](std::string_view code) { return ctx_.fields(line, code); };
  const std::string lon(field("LN"));
  const std::string lat(field("LA"));
  std::string name(field("PN"));
  if (name.empty()) name.assign(BaseIdReadAtRover());
  const double latDeg = ParsePackedDegrees(lat);
  const double lonDeg = ParsePackedDegrees(lon);

  const ReportOptions& opt = ctx_.options;
  // When CheckBoxBP is off, nothing is stored, so later records are still compared against the
  // earlier base.
  if (AnnouncesNewBase(name, latDeg, lonDeg) && opt.CheckBoxBP) {
    s_.name = std::move(name);
    s_.latText = lat;
    s_.lonText = lon;
    s_.heightText.assign(field("HT"));
    if (s_.heightText.empty()) s_.heightText.assign(field("EL"));
    s_.latDeg = latDeg;
    s_.lonDeg = lonDeg;
    // A time already set by an RG record's BT field, or by an earlier base, is kept.
    if (s_.baseTime.empty()) s_.baseTime = record_.rec.RecTime;
    // The base's own earth-centred position, for the dX, dY, dZ of the
    // measurements that refer to it.
    s_.hasCartesian = (opt.RadioButtonCoCar || opt.RadioButtonCoCarD) && job_.IsWgs84Datum();
    const double height = ParseNumber(s_.heightText);
    if (s_.hasCartesian && !IsUsablePosition(latDeg, lonDeg, height)) {
      // A position no survey gives: no earth-centred coordinates, and no
      // differences that refer to them.
      s_.hasCartesian = false;
      ctx_.Cols().CountLeftOut();
    }
    if (s_.hasCartesian) {
      const Cartesian c = ctx_.geo.GeodeticToCartesian(latDeg, lonDeg, height);
      s_.x = c.x;
      s_.y = c.y;
      s_.z = c.z;
    }
    ctx_.outline.AddBase(s_.name, latDeg, lonDeg);
    // With CheckBoxBPinu, only the latest base block stays queued.
    if (opt.CheckBoxBPinu) s_.pending.Clear();
    QueueBlock();
  }
  // The base's own record carries no mode or time of a shot. A FieldGenius
  // statistics line that names a new base also gives the solution of the
  // shot that follows it: that one is kept.
  if (!normalizer_.StatisticsBaseLine()) record_.rec.RecMode.clear();
  record_.rec.RecTime.clear();
}

void BaseStations::OnReceiverSettings() {
  const std::string_view line = ctx_.cursor.Line();
  if (const std::string_view mask = ctx_.fields(line, "EM"); !mask.empty())
    s_.elevationMask.assign(mask);
  if (const std::string_view time = ctx_.fields(line, "BT"); !time.empty()) s_.baseTime.assign(time);
}

void BaseStations::CartesianCells(std::string_view lat, std::string_view lon,
                                  std::string_view height, bool earthCentred) const {
  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();
  // Differences need a stored cartesian base; without one, the dX, dY and dZ cells stay empty and
  // nothing is counted as left out.
  bool known = !lat.empty() && !lon.empty() && (earthCentred || HasCartesian());
  double latDeg = 0, lonDeg = 0, heightM = 0;
  if (known) {
    latDeg = ParsePackedDegrees(lat);
    lonDeg = ParsePackedDegrees(lon);
    heightM = ParseNumber(height);
    if (!IsUsablePosition(latDeg, lonDeg, heightM)) {
      known = false;
      cols.CountLeftOut();
    }
  }
  if (!known) {
    if (earthCentred)
      cols.EmptyXYZ(out);
    else
      cols.EmptyDXYZ(out);
    return;
  }
  const Cartesian c = ctx_.geo.GeodeticToCartesian(latDeg, lonDeg, heightM);
  if (earthCentred)
    cols.CellsXYZ(out, c.x, c.y, c.z);
  else
    cols.CellsDXYZ(out, c.x - X(), c.y - Y(), c.z - Z());
}

void BaseStations::WritePendingBlock() {
  if (s_.pending.Empty()) return;
  // The open section is closed before the block is replayed. Clearing afterwards means each block
  // is written only once.
  ctx_.layout.EndSection();
  s_.pending.ReplayInto(ctx_.Out());
  s_.pending.Clear();
}

}  // namespace pelmorant
