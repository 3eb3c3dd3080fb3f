// The lists written after the record loop: averaged points, the control list
// and the coordinate list.
#pragma once

#include "core/text.h"

namespace pelmorant {

class ReportRun;

void WriteAveragedPoints(ReportRun& run);
void WriteControlList(ReportRun& run);
// The coordinate list: an empty line, the header row and one row per point.
StringList CoordinateList(const ReportRun& run);

}  // namespace pelmorant
