// GNSS base stations and the correction source.
#pragma once

#include <string>

namespace pelmorant {

class ReportRun;

struct BaseState {
  std::string name;
  std::string latText;     // packed degrees
  std::string lonText;
  std::string heightText;
  std::string northing;
  std::string easting;
  std::string baseTime;
  double latDeg = 0;
  double lonDeg = 0;
  double X = 0, Y = 0, Z = 0;  // earth-centred, metres
  bool hasCartesian = false;
  bool BaseSeen = false;
};

void HandleBasePoint(ReportRun& run);         // BP
void HandleReceiverSettings(ReportRun& run);  // RG
// Writes the base-station block waiting in OffsetLines, if any.
void WritePendingBlocks(ReportRun& run);

}  // namespace pelmorant
