// Stored GNSS points: gathering the observation values of one store record
// and writing its row of the GNSS measurements table.
#pragma once

#include <string>

namespace pelmorant {

class ReportRun;

struct GnssState {
  std::string dzNote;
};

void HandleGnssPoint(ReportRun& run);  // GS, GK

}  // namespace pelmorant
