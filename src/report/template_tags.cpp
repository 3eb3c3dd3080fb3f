#include "report/template_tags.h"

#include "lang/lang.h"
#include "report/lists.h"
#include "report/report_run.h"
#include "report/value_format.h"

namespace pelmorant {

std::string SubstituteTemplateLine(const ReportRun& run, std::string line) {
  ReplaceAll(line, "$DATAR", run.ReportDate);
  ReplaceAll(line, "$DATAP", run.FileDate);
  ReplaceAll(line, "$PRZYR_PKT_KONTR", run.opt.EditCtrlPtSuffix);
  return line;
}

StringList CorrectionSourceLines(const std::string& streamName) {
  StringList lines;
  const std::string type = IsNetworkStream(streamName) ? Msg("msgRTN", "RTK sieciowe (RTN)")
                                                       : Msg("msgRTK", "RTK z pojedynczej stacji");
  if (!type.empty()) lines.push_back(Msg("msgRtkType", "Typ wykorzystanych poprawek") + ": " + type);
  lines.push_back(Msg("msgSNT", "Wykorzystywany strumień poprawek") + ": " + streamName);
  return lines;
}

void PostPass(ReportRun& run) {
  auto& lines = run.report.ReportLines;
  const std::string& stream = run.equipment.correctionStream;
  const std::string rtKind = IsNetworkStream(stream) ? "RTN" : "RTK";
  // From the last line to the first, so that inserted lines are never visited.
  for (std::size_t i = lines.size(); i-- > 0;) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    const auto at = lines.begin() + static_cast<std::ptrdiff_t>(i);
    if (line == "$EUPOS_INFO") {
      lines.erase(at);
      if (!stream.empty()) {
        const StringList source = CorrectionSourceLines(stream);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), source.begin(), source.end());
      }
    } else if (line == "$WYKAZ_WSP" || line == "$COORD_LIST") {
      const StringList list = CoordinateList(run);
      lines.erase(at);
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), list.begin(), list.end());
    } else if (Contains(line, "$RT?")) {
      ReplaceAll(lines[i], "$RT?", rtKind);
    }
  }
}

}  // namespace pelmorant
