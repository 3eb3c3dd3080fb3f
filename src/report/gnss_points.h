// Stored GNSS points: gathering the observation values of one store record
// and writing its row of the GNSS measurements table.
#pragma once

#include <string>
#include <unordered_map>

namespace pelmorant {

class ReportRun;

struct GnssState {
  std::string dzNote;  // " DZ=..." notes of the point being reported
  // Name → highest index in RawLines of a DP record deleting that name,
  // built at the first store record of a report body.
  std::unordered_map<std::string, int> lastDeletion;
  bool deletionsIndexed = false;
};

void HandleGnssPoint(ReportRun& run);  // GS, GK

// True when a DP record after the current line deletes the point `name`.
bool DeletedLater(ReportRun& run, const std::string& name);

// Reads the statistics comment lines that follow the store record at
// run.LineIndex into the current record fields. Ends at the next record.
void ScanStatistics(ReportRun& run);

// The mode names of the field programs brought to the report's short forms
// ("RTK Fixed" → "Fix", "FIXED RTK" → "Fix RTK", ...).
std::string ShortModeName(std::string mode);

}  // namespace pelmorant
