// Bringing the lines of different field programs into the form the handlers
// expect, before a line is dispatched.
#pragma once

#include <string>

namespace pelmorant {

class ReportRun;

struct NormalizationState {
  // Readings and satellites of the FieldGenius tolerance line.
  std::string toleranceReadings;
  std::string toleranceSatellites;
};

// Rewrites run.Line (comment unwrapping, old GNSS records, grid point lines,
// FieldGenius statistics) and sets the source flags.
void NormalizeLine(ReportRun& run);

}  // namespace pelmorant
