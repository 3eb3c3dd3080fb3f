#include "report/total_station.h"

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>

#include "core/numbers.h"
#include "core/text.h"
#include "lang/lang.h"
#include "report/report_run.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

// A circle reading or zenith angle of the records (grads) in radians.
double AngleRad(const StationState& st, std::string_view text) {
  return ParseNumber(text) * 2 * std::numbers::pi / st.fullCircle;
}

std::string Fixed(double value, int decimals) { return FloatToFixed(value, decimals); }

// Heights of rod and antenna at or above the marker carry no usable height.
bool IsNoHeightRod(double rodHeight) { return rodHeight >= kNoHeightMarker; }

// The columns common to the backsight and side-shot tables.
std::string ObservationHeader(const ReportRun& run, bool oriented) {
  std::string h = ReportRun::Cell(Msg("msgNr", "Nr"), 13);
  if (oriented) h += run.HeaderXYH();
  h += ReportRun::Cell(Msg("msgTSHA", "Kąt poziomy"), 13);
  h += ReportRun::Cell(Msg("msgTSVA", "Kąt pionowy"), 13);
  h += ReportRun::Cell(Msg("msgTSSD", "Odl. skośna"), 13);
  h += ReportRun::Cell(Msg("msgTSI", "H.tycz"), 8);
  return h;
}

std::string PlaneCells(const ReportRun& run, double x, double y, double h) {
  const int dxy = run.DecimalsXY(), dh = run.DecimalsH();
  return ReportRun::Cell(Fixed(x, dxy), dxy + 10) + ReportRun::Cell(Fixed(y, dxy), dxy + 10) +
         ReportRun::Cell(HasValue(h) ? Fixed(h, dh) : std::string(" "), dh + 6);
}

}  // namespace

void HandleInstrumentHeights(ReportRun& run) {
  StationState& st = run.station;
  st.instrumentHeight = run.GetRecordField(run.Line, "HI");
  st.rodHeightText = run.GetRecordField(run.Line, "HR");
  st.rodHeight = ParseNumber(st.rodHeightText);
}

void HandleStationSetup(ReportRun& run) {
  StationState& st = run.station;
  const auto field = [&](std::string_view code) { return run.GetRecordField(run.Line, code); };
  const std::string north = field("N "), east = field("E "), elevation = field("EL");
  const int dh = run.DecimalsH();

  run.EndSection();
  run.AddLine(ReportRun::Bold(Msg("msgRpTS", "Stanowisko tachimetryczne")));
  run.AddLine(ReportRun::TableStart() +
              ReportRun::Row(ReportRun::Cell(Msg("msgNr", "Nr"), 13) + run.HeaderXYH() +
                             ReportRun::Cell(Msg("msgTSH", "Wys. instrumentu"), 0)));
  run.AddLine(ReportRun::Row(ReportRun::Cell(field("OP"), 13) +
                             run.CellsXYH(north, east, elevation) +
                             ReportRun::Cell(FormatNumberText(st.instrumentHeight, 0, dh), 0)) +
              ReportRun::TableEnd());

  st.x = ParseNumber(north);
  st.y = ParseNumber(east);
  st.height = ParseNumber(elevation) + ParseNumber(st.instrumentHeight);
  st.fullCircle = 400;
  st.oriented = false;
}

void HandleBacksight(ReportRun& run) {
  StationState& st = run.station;
  const std::string name = run.GetRecordField(run.Line, "BP");
  const std::string circle = run.GetRecordField(run.Line, "BC");
  // The backsight observation is the record after the BK line.
  std::string zenith, slope;
  if (static_cast<std::size_t>(run.LineIndex) + 1 < run.report.RawLines.size()) {
    zenith = run.GetRecordField(run.NextLine, "ZE");
    slope = run.GetRecordField(run.NextLine, "SD");
  }

  std::string code;
  double xB = kNoValue, yB = kNoValue, hB = kNoValue;
  const bool known = !circle.empty() && run.report.PointTable.FindPoint(name, code, xB, yB, hB) &&
                     HasValue(xB) && HasValue(yB);
  // A backsight point on the station itself gives no direction.
  const double distance = known ? Distance2D(st.x, st.y, xB, yB) : 0;
  double distanceDev = 0, heightDev = 0;
  if (known && distance > 0) {
    st.orientationRad = ArcTan2(yB - st.y, xB - st.x) - AngleRad(st, circle);
    const PlaneVector shot = PolarToRect(ParseNumber(slope), AngleRad(st, zenith));
    const double horizontal = shot.y, vertical = shot.x;
    distanceDev = horizontal - distance;
    heightDev = (vertical - st.rodHeight) - (hB - st.height);
    st.oriented = true;
  }
  const bool oriented = known && distance > 0;

  run.EndSection();
  run.AddLine(ReportRun::Bold(Msg("msgRpBK", "Nawiązanie tachimetryczne")));
  std::string header = ObservationHeader(run, oriented);
  if (oriented)
    header += ReportRun::Cell(Msg("msgHdev", "o.poz."), 7) + ReportRun::Cell(Msg("msgVdev", "o.pion."), 0);
  run.AddLine(ReportRun::TableStart() + ReportRun::Row(std::move(header)));

  const int dxy = run.DecimalsXY(), dh = run.DecimalsH();
  std::string row = ReportRun::Cell(name, 13);
  if (oriented) row += PlaneCells(run, xB, yB, hB);
  row += ReportRun::Cell(FormatNumberText(circle, 0, 5), 13);
  row += ReportRun::Cell(FormatNumberText(zenith, 0, 5), 13);
  row += ReportRun::Cell(FormatNumberText(slope, 0, dxy), dxy + 10);
  row += ReportRun::Cell(FormatNumberText(st.rodHeightText, 0, 3), 8);
  if (oriented) {
    // Without a measured shot there is nothing to compare; without a known
    // height of the point or of the rod, no height to compare.
    const bool measured = !slope.empty();
    const bool heights = measured && HasValue(hB) && !IsNoHeightRod(st.rodHeight);
    row += ReportRun::Cell(measured ? Fixed(distanceDev, dxy) : std::string(), -7);
    row += ReportRun::Cell(heights ? Fixed(heightDev, dh) : std::string(), -7);
  }
  run.AddLine(ReportRun::Row(std::move(row)) + ReportRun::TableEnd());
  // The backsight is a section of its own: the next output starts anew.
  run.report.OpenTable = kNoTable;
}

void HandleSideShot(ReportRun& run) {
  StationState& st = run.station;
  const auto field = [&](std::string_view code) { return run.GetRecordField(run.Line, code); };
  const std::string name = field("FP"), code = field("--"), circle = field("AR"),
                    zenith = field("ZE"), slope = field("SD");
  const int dxy = run.DecimalsXY();

  // Side shots never continue another section's table (a GNSS table opened
  // between two shots, for instance).
  if (run.report.OpenTable != kObservationTable) {
    run.EndSection();
    run.AddLine(ReportRun::Bold(Msg("msgRpSS", "Pomiary tachimetryczne")));
    std::string header = ObservationHeader(run, st.oriented);
    if (run.opt.CheckBoxCode) header += ReportRun::Cell(Msg("msgCode", "Kod"), 0);
    run.AddLine(ReportRun::TableStart() + ReportRun::Row(std::move(header)));
    run.report.OpenTable = kObservationTable;
  }

  const bool noHeight = IsNoHeightRod(st.rodHeight);
  run.equipment.noHeight = noHeight;

  std::string row = ReportRun::Cell(name, 13);
  double x = 0, y = 0, h = kNoValue;
  if (st.oriented) {
    const PlaneVector shot = PolarToRect(ParseNumber(slope), AngleRad(st, zenith));
    const double horizontal = shot.y, vertical = shot.x;
    const double azimuth = AngleRad(st, circle) + st.orientationRad;
    const PlaneVector d = PolarToRect(horizontal, azimuth);
    x = st.x + d.x;
    y = st.y + d.y;
    if (!noHeight) h = st.height + vertical - st.rodHeight;
    row += PlaneCells(run, x, y, h);
  }
  row += ReportRun::Cell(FormatNumberText(circle, 0, 5), 13);
  row += ReportRun::Cell(FormatNumberText(zenith, 0, 5), 13);
  row += ReportRun::Cell(FormatNumberText(slope, 0, dxy), dxy + 10);
  row += ReportRun::Cell(noHeight ? std::string(" ") : FormatNumberText(st.rodHeightText, 0, 3), 8);
  if (run.opt.CheckBoxCode) row += ReportRun::Cell(code, 0);
  run.AddLine(ReportRun::Row(std::move(row)));

  if (st.oriented) {
    tsppoint point;
    point.name = name;
    point.code = code;
    point.x = x;
    point.y = y;
    point.h = h;
    run.report.MeasuredPoints.push_back(std::move(point));
  }
}

}  // namespace pelmorant
