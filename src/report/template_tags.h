// Report template placeholders: dates and the control suffix are put into a
// template line as it is written; the correction source, the coordinate
// list and the RTN/RTK kind are known only when the run ends, so the lines
// that hold them wait until then.
#pragma once

#include <string>
#include <string_view>

namespace pelmorant {

class ReportWriter;

// A template line with "$DATAR" (today), "$DATAP" (the file's date) and
// "$PRZYR_PKT_KONTR" (the control suffix) replaced.
std::string SubstituteTemplateLine(std::string line, std::string_view reportDate,
                                   std::string_view fileDate, std::string_view controlSuffix);

// What a template line waits for.
enum class LateTag {
  kNone,
  kCorrectionSource,  // the line "$EUPOS_INFO"
  kCoordinateList,    // the line "$WYKAZ_WSP" or "$COORD_LIST"
  kRtKind,            // "$RT?" somewhere in the line
};
LateTag LateTagOf(std::string_view line);

// The correction-source lines for a stream name: the type line (network or
// single-base RTK, left out when its text is empty), then the stream line;
// nothing without a stream.
void WriteCorrectionSource(ReportWriter& out, const std::string& streamName);
// The line with every "$RT?" replaced by "RTN" for a network stream, else
// "RTK".
std::string WithRtKind(std::string line, const std::string& streamName);

}  // namespace pelmorant
