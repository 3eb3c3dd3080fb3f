// What a run measured, for the sketch of the points: the GNSS points, the
// total-station setups with their backsight and side shots, the control
// points of a localization and the GNSS base stations.
//
// Plane coordinates are x (northing) and y (easting) in metres, kNoValue
// where a point has none; geodetic B, L in decimal degrees. The sections
// add what they report, one call where they add a point; a run whose report
// draws no sketch does not record, and pays one test per point.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/numbers.h"

namespace pelmorant {

struct OutlinePoint {
  std::string name;
  double x = kNoValue;  // northing, metres
  double y = kNoValue;  // easting, metres

  bool HasPlane() const { return HasValue(x) && HasValue(y); }
};

struct OutlineGnssPoint : OutlinePoint {
  double latDeg = kNoValue;  // WGS84 position of the shot; kNoValue when none
  double lonDeg = kNoValue;
};

struct OutlineStation : OutlinePoint {
  // The backsight of the setup: its name (empty: none) and, when the point
  // is known, its plane coordinates.
  OutlinePoint backsight;
  // The side shots measured from the oriented station.
  std::vector<OutlinePoint> shots;
};

struct OutlineBase {
  std::string name;
  double latDeg = kNoValue;
  double lonDeg = kNoValue;
};

class SurveyOutline {
 public:
  explicit SurveyOutline(bool recording = false) : recording_(recording) {}
  bool Recording() const { return recording_; }

  // A stored GNSS point: the N, E texts of its record (empty: none) and the
  // packed degrees of its position (LA, LN).
  void AddGnssPoint(std::string_view name, std::string_view x, std::string_view y,
                    std::string_view lat, std::string_view lon) {
    if (recording_) RecordGnssPoint(name, x, y, lat, lon);
  }
  // A total-station setup: the N, E texts of its OC record.
  void AddStation(std::string_view name, std::string_view x, std::string_view y) {
    if (recording_) RecordStation(name, x, y);
  }
  // The backsight of the last setup; x, y kNoValue when the point is unknown.
  void SetBacksight(std::string_view name, double x, double y) {
    if (recording_) RecordBacksight(name, x, y);
  }
  // A side shot of the last setup, with its computed plane coordinates.
  void AddShot(std::string_view name, double x, double y) {
    if (recording_) RecordShot(name, x, y);
  }
  // A control point of a localization: the N, E texts of its RP record.
  void AddControlPoint(std::string_view name, std::string_view x, std::string_view y) {
    if (recording_) RecordControlPoint(name, x, y);
  }
  void AddBase(std::string_view name, double latDeg, double lonDeg) {
    if (recording_) bases.push_back({std::string(name), latDeg, lonDeg});
  }

  // True when any point has plane coordinates.
  bool HasPlaneCoordinates() const;

  std::vector<OutlineGnssPoint> gnss;
  std::vector<OutlineStation> stations;
  std::vector<OutlinePoint> control;
  std::vector<OutlineBase> bases;

 private:
  void RecordGnssPoint(std::string_view name, std::string_view x, std::string_view y,
                       std::string_view lat, std::string_view lon);
  void RecordStation(std::string_view name, std::string_view x, std::string_view y);
  void RecordBacksight(std::string_view name, double x, double y);
  void RecordShot(std::string_view name, double x, double y);
  void RecordControlPoint(std::string_view name, std::string_view x, std::string_view y);

  bool recording_;
};

}  // namespace pelmorant
