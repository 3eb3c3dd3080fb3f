// GNSS base stations: the base-station block, written when a measurement
// first uses a new base, and the receiver settings of the base.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/report_writer.h"

namespace pelmorant {

class JobSections;
class LineNormalizer;
class RecordFields;
struct RunContext;

class BaseStations {
 public:
  BaseStations(RunContext& ctx, RecordFields& record, JobSections& job, LineNormalizer& normalizer)
      : ctx_(ctx), record_(record), job_(job), normalizer_(normalizer) {}

  // At the start of a report body: no base seen, no block waiting.
  void StartBody();

  void OnBasePoint();         // BP
  void OnReceiverSettings();  // RG
  // Writes the base-station block waiting for its first measurement.
  void WritePendingBlock();

  const std::string& Name() const { return s_.name; }
  const std::string& LatText() const { return s_.latText; }  // packed degrees
  const std::string& LonText() const { return s_.lonText; }
  const std::string& HeightText() const { return s_.heightText; }
  // A BP record has been met in this body.
  bool BaseSeen() const { return s_.baseSeen; }
  // The base's earth-centred position is known, for the dX, dY, dZ columns.
  bool HasCartesian() const { return s_.hasCartesian; }
  double X() const { return s_.x; }  // metres
  double Y() const { return s_.y; }
  double Z() const { return s_.z; }
  // The earth-centred columns of a WGS84 position given as packed degrees:
  // X, Y, Z with `earthCentred`, else dX, dY, dZ from the base. Empty
  // columns for a point without a position, differences without a base
  // position, or values no survey gives (those counted as left out).
  void CartesianCells(std::string_view lat, std::string_view lon, std::string_view height,
                      bool earthCentred) const;
  // The elevation mask of the receiver settings (degrees, text).
  const std::string& ElevationMask() const { return s_.elevationMask; }

 private:
  bool AnnouncesNewBase(std::string_view name, double latDeg, double lonDeg) const;
  void QueueBlock();
  // The base named after "Base ID read at rover: " in the first later line
  // that holds it (not at its start); empty when none does.
  std::string_view BaseIdReadAtRover();

  RunContext& ctx_;
  RecordFields& record_;
  JobSections& job_;
  LineNormalizer& normalizer_;

  // What a report body knows of its base; it starts anew with each body.
  struct BodyState {
    std::string name;
    std::string latText, lonText, heightText;
    std::string baseTime;
    double latDeg = 0, lonDeg = 0;
    double x = 0, y = 0, z = 0;  // earth-centred, metres
    bool hasCartesian = false;
    bool baseSeen = false;
    std::string elevationMask;
    // The block waits here until a measurement uses the base.
    RecordedOutput pending;
    // Lines that name the base read at the rover, found once per body.
    std::vector<std::size_t> baseIdLines;
    bool baseIdLinesFound = false;
  };
  BodyState s_;
};

}  // namespace pelmorant
