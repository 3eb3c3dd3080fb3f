// GNSS base stations and the correction source.
#pragma once

#include <string>
#include <vector>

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
  // Indexes in RawLines of the lines that name the base read at the rover
  // ("Base ID read at rover: "), in file order; found once per report body.
  std::vector<int> baseIdLines;
  bool baseIdLinesFound = false;
};

void HandleBasePoint(ReportRun& run);         // BP
void HandleReceiverSettings(ReportRun& run);  // RG
// Writes the base-station block waiting in OffsetLines, if any.
void WritePendingBlocks(ReportRun& run);

// The name of a base station given after "Base ID read at rover: " in the
// first later line that holds it (not at its start); empty when none does.
std::string BaseIdReadAtRover(ReportRun& run);

}  // namespace pelmorant
