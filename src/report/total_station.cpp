#include "report/total_station.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "core/numbers.h"
#include "core/text.h"
#include "lang/lang.h"
#include "report/equipment.h"
#include "report/run_context.h"

namespace pelmorant {
namespace {

// A circle reading or zenith angle of the records in radians.
double AngleRad(double fullCircle, std::string_view text) {
  return ParseNumber(text) * 2 * std::numbers::pi / fullCircle;
}

// Heights of rod and antenna at or above the marker carry no usable height.
bool IsNoHeightRod(double rodHeight) { return rodHeight >= kNoHeightMarker; }

}  // namespace

// The columns common to the backsight and side-shot tables.
void TotalStation::ObservationHeader(bool oriented) {
  ReportWriter& out = ctx_.Out();
  out.Cell(Msg("msgNr", "Nr"), 13);
  if (oriented) ctx_.Cols().HeaderXYH(out);
  out.Cell(Msg("msgTSHA", "Kąt poziomy"), 13);
  out.Cell(Msg("msgTSVA", "Kąt pionowy"), 13);
  out.Cell(Msg("msgTSSD", "Odl. skośna"), 13);
  out.Cell(Msg("msgTSI", "H.tycz"), 8);
}

void TotalStation::OnInstrumentHeights() {
  const std::string_view line = ctx_.cursor.Line();
  s_.instrumentHeight.assign(ctx_.fields(line, "HI"));
  s_.rodHeightText.assign(ctx_.fields(line, "HR"));
  s_.rodHeight = ParseNumber(s_.rodHeightText);
}

void TotalStation::OnStationSetup() {
  const std::string_view line = ctx_.cursor.Line();
  const auto field = [&](std::string_view code) { return ctx_.fields(line, code); };
  const std::string_view north = field("N "), east = field("E "), elevation = field("EL");
  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();

  ctx_.layout.EndSection();
  out.Title(Msg("msgRpTS", "Stanowisko tachimetryczne"));
  out.TableStart();
  out.RowStart();
  out.Cell(Msg("msgNr", "Nr"), 13);
  cols.HeaderXYH(out);
  out.Cell(Msg("msgTSH", "Wys. instrumentu"), 0);
  out.RowEnd();
  out.RowStart();
  out.Cell(field("OP"), 13);
  cols.CellsXYH(out, north, east, elevation);
  Columns::NumberCell(out, s_.instrumentHeight, cols.DecimalsH(), 0);
  out.RowEnd();
  out.TableEnd();

  ctx_.outline.AddStation(field("OP"), north, east);
  s_.x = ParseNumber(north);
  s_.y = ParseNumber(east);
  s_.height = ParseNumber(elevation) + ParseNumber(s_.instrumentHeight);
  s_.fullCircle = 400;
  s_.oriented = false;
}

void TotalStation::OnBacksight() {
  const RecordCursor& cursor = ctx_.cursor;
  const std::string_view line = cursor.Line();
  const std::string name(ctx_.fields(line, "BP"));
  const std::string_view circle = ctx_.fields(line, "BC");
  // The backsight observation is the record after the BK line.
  std::string_view zenith, slope;
  if (static_cast<std::size_t>(cursor.Index()) + 1 < cursor.Count()) {
    zenith = ctx_.fields(cursor.Next(), "ZE");
    slope = ctx_.fields(cursor.Next(), "SD");
  }

  std::string code;
  double xB = kNoValue, yB = kNoValue, hB = kNoValue;
  const bool known = !circle.empty() && ctx_.points.known.FindPoint(name, code, xB, yB, hB) &&
                     HasValue(xB) && HasValue(yB);
  // A backsight point on the station itself gives no direction.
  const double distance = known ? Distance2D(s_.x, s_.y, xB, yB) : 0;
  double distanceDev = 0, heightDev = 0;
  if (known && distance > 0) {
    s_.orientationRad = ArcTan2(yB - s_.y, xB - s_.x) - AngleRad(s_.fullCircle, circle);
    const PlaneVector shot = PolarToRect(ParseNumber(slope), AngleRad(s_.fullCircle, zenith));
    const double horizontal = shot.y, vertical = shot.x;
    distanceDev = horizontal - distance;
    heightDev = (vertical - s_.rodHeight) - (hB - s_.height);
    s_.oriented = true;
  }
  const bool oriented = known && distance > 0;
  ctx_.outline.SetBacksight(name, known ? xB : kNoValue, known ? yB : kNoValue);

  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();
  ctx_.layout.EndSection();
  out.Title(Msg("msgRpBK", "Nawiązanie tachimetryczne"));
  out.TableStart();
  out.RowStart();
  ObservationHeader(oriented);
  if (oriented) {
    out.Cell(Msg("msgHdev", "o.poz."), 7);
    out.Cell(Msg("msgVdev", "o.pion."), 0);
  }
  out.RowEnd();

  const int dxy = cols.DecimalsXY(), dh = cols.DecimalsH();
  out.RowStart();
  out.Cell(name, 13);
  if (oriented) cols.ValuesXYH(out, xB, yB, hB, " ");
  Columns::NumberCell(out, circle, 5, 13);
  Columns::NumberCell(out, zenith, 5, 13);
  Columns::NumberCell(out, slope, dxy, dxy + 10);
  Columns::NumberCell(out, s_.rodHeightText, 3, 8);
  if (oriented) {
    // Without a measured shot there is nothing to compare; without a known
    // height of the point or of the rod, no height to compare.
    const bool measured = !slope.empty();
    const bool heights = measured && HasValue(hB) && !IsNoHeightRod(s_.rodHeight);
    if (measured)
      out.Cell(Fixed(distanceDev, dxy), -7);
    else
      out.Cell({}, -7);
    if (heights)
      out.Cell(Fixed(heightDev, dh), -7);
    else
      out.Cell({}, -7);
  }
  out.RowEnd();
  out.TableEnd();
  // The backsight is a section of its own: the next output starts anew.
  ctx_.layout.SetOpenTable(kNoTable);
}

void TotalStation::OnSideShot() {
  const std::string_view line = ctx_.cursor.Line();
  const auto field = [&](std::string_view code) { return ctx_.fields(line, code); };
  const std::string_view name = field("FP"), code = field("--"), circle = field("AR"),
                         zenith = field("ZE"), slope = field("SD");
  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();
  const int dxy = cols.DecimalsXY();

  // Side shots never continue another section's table (a GNSS table opened
  // between two shots, for instance).
  if (ctx_.layout.BeginTable(kObservationTable, Msg("msgRpSS", "Pomiary tachimetryczne"))) {
    out.RowStart();
    ObservationHeader(s_.oriented);
    if (ctx_.options.CheckBoxCode) out.Cell(Msg("msgCode", "Kod"), 0);
    out.RowEnd();
  }

  const bool noHeight = IsNoHeightRod(s_.rodHeight);
  equipment_.SetNoHeight(noHeight);

  out.RowStart();
  out.Cell(name, 13);
  double x = 0, y = 0, h = kNoValue;
  if (s_.oriented) {
    const PlaneVector shot = PolarToRect(ParseNumber(slope), AngleRad(s_.fullCircle, zenith));
    const double horizontal = shot.y, vertical = shot.x;
    const double azimuth = AngleRad(s_.fullCircle, circle) + s_.orientationRad;
    const PlaneVector d = PolarToRect(horizontal, azimuth);
    x = s_.x + d.x;
    y = s_.y + d.y;
    if (!noHeight) h = s_.height + vertical - s_.rodHeight;
    cols.ValuesXYH(out, x, y, h, " ");
  }
  Columns::NumberCell(out, circle, 5, 13);
  Columns::NumberCell(out, zenith, 5, 13);
  Columns::NumberCell(out, slope, dxy, dxy + 10);
  if (noHeight)
    out.Cell(" ", 8);
  else
    Columns::NumberCell(out, s_.rodHeightText, 3, 8);
  if (ctx_.options.CheckBoxCode) out.Cell(code, 0);
  out.RowEnd();

  if (s_.oriented) {
    MeasuredPoint& point = ctx_.points.measured.emplace_back();
    point.name.assign(name);
    point.code.assign(code);
    point.x = x;
    point.y = y;
    point.h = h;
    ctx_.outline.AddShot(name, x, y);
  }
}

}  // namespace pelmorant
