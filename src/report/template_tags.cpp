/*
 * Fills report template lines with their values. SubstituteTemplateLine replaces the date and
 * control-suffix tags as a line is written. LateTagOf picks out the lines that must wait for the
 * run's end, when WriteCorrectionSource writes the correction-source notes and WithRtKind puts RTN
 * or RTK into a line.
 */
#include "report/template_tags.h"

#include "core/text.h"
#include "lang/lang.h"
#include "report/report_writer.h"
#include "report/value_format.h"

namespace pelmorant {

std::string SubstituteTemplateLine(std::string line, std::string_view reportDate,
                                   std::string_view fileDate, std::string_view controlSuffix) {
  // A line with no '$' holds no tag, so it is returned unchanged without the three scans.
  if (line.find('$') == std::string::npos) return line;
  ReplaceAll(line, "$DATAR", reportDate);
  ReplaceAll(line, "$DATAP", fileDate);
  ReplaceAll(line, "$PRZYR_PKT_KONTR", controlSuffix);
  return line;
}

LateTag LateTagOf(std::string_view line) {
  // The correction-source and coordinate-list tags must fill the whole line; "$RT?" counts
  // anywhere in it.
  if (line == "$EUPOS_INFO") return LateTag::kCorrectionSource;
  if (line == "$WYKAZ_WSP" || line == "$COORD_LIST") return LateTag::kCoordinateList;
  if (Contains(line, "$RT?")) return LateTag::kRtKind;
  return LateTag::kNone;
}

void WriteCorrectionSource(ReportWriter& out, const std::string& streamName) {
  if (streamName.empty()) return;
  const std::string type = IsNetworkStream(streamName) ? Msg("msgRTN", "RTK sieciowe (RTN)")
                                                       : Msg("msgRTK", "RTK z pojedynczej stacji");
  if (!type.empty()) out.Note(Msg("msgRtkType", "Typ wykorzystanych poprawek"), type);
  out.Note(Msg("msgSNT", "Wykorzystywany strumień poprawek"), streamName);
}

std::string WithRtKind(std::string line, const std::string& streamName) {
  ReplaceAll(line, "$RT?", IsNetworkStream(streamName) ? "RTN" : "RTK");
  return line;
}

}  // namespace pelmorant
