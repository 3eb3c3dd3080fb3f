// Report template placeholders: dates and the control suffix in template
// lines, and the post-pass that fills the coordinate list and the
// correction-source lines once the whole report is written.
#pragma once

#include <string>

#include "core/text.h"

namespace pelmorant {

class ReportRun;

// A template line with "$DATAR", "$DATAP" and "$PRZYR_PKT_KONTR" replaced.
std::string SubstituteTemplateLine(const ReportRun& run, std::string line);
// Visits the report from the last line to the first: "$EUPOS_INFO",
// "$WYKAZ_WSP"/"$COORD_LIST" and "$RT?".
void PostPass(ReportRun& run);
// The correction-source lines for a known stream name: the type line
// (network or single-base RTK, left out when its text is empty), then the
// stream line.
StringList CorrectionSourceLines(const std::string& streamName);

}  // namespace pelmorant
