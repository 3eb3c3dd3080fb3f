#include "report/survey_outline.h"

#include "report/value_format.h"

namespace pelmorant {
namespace {

// Plane coordinates that a survey can have: finite and within its range.
bool IsPlanePosition(double x, double y) { return InSurveyRange(x) && InSurveyRange(y); }

// Plane coordinates from the N and E texts of a record: none when either is
// missing or beyond any survey's range, or when both are 0 (what a job
// without a projection stores).
void PlaneFrom(std::string_view xText, std::string_view yText, OutlinePoint& point) {
  if (xText.empty() || yText.empty()) return;
  const double x = ParseNumber(xText), y = ParseNumber(yText);
  if ((x == 0 && y == 0) || !IsPlanePosition(x, y)) return;
  point.x = x;
  point.y = y;
}

}  // namespace

bool SurveyOutline::HasPlaneCoordinates() const {
  for (const auto& p : gnss)
    if (p.HasPlane()) return true;
  for (const auto& s : stations)
    if (s.HasPlane() || !s.shots.empty()) return true;
  for (const auto& p : control)
    if (p.HasPlane()) return true;
  return false;
}

void SurveyOutline::RecordGnssPoint(std::string_view name, std::string_view x, std::string_view y,
                                    std::string_view lat, std::string_view lon) {
  OutlineGnssPoint& point = gnss.emplace_back();
  point.name.assign(name);
  PlaneFrom(x, y, point);
  if (!lat.empty() && !lon.empty()) {
    point.latDeg = ParsePackedDegrees(lat);
    point.lonDeg = ParsePackedDegrees(lon);
  }
}

void SurveyOutline::RecordStation(std::string_view name, std::string_view x, std::string_view y) {
  OutlineStation& station = stations.emplace_back();
  station.name.assign(name);
  PlaneFrom(x, y, station);
}

void SurveyOutline::RecordBacksight(std::string_view name, double x, double y) {
  if (stations.empty()) return;
  OutlinePoint& backsight = stations.back().backsight;
  backsight.name.assign(name);
  if (!IsPlanePosition(x, y)) return;
  backsight.x = x;
  backsight.y = y;
}

void SurveyOutline::RecordShot(std::string_view name, double x, double y) {
  if (stations.empty() || !IsPlanePosition(x, y)) return;
  stations.back().shots.push_back({std::string(name), x, y});
}

void SurveyOutline::RecordControlPoint(std::string_view name, std::string_view x,
                                       std::string_view y) {
  OutlinePoint& point = control.emplace_back();
  point.name.assign(name);
  PlaneFrom(x, y, point);
}

}  // namespace pelmorant
