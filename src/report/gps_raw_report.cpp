/*
 * Builds an in-memory point table once, then gives each GenerateReport call a fresh ReportRun over
 * this object, which does the work and returns the summary.
 */
#include "report/gps_raw_report.h"

#include "report/report_run.h"

namespace pelmorant {

TGpsRawReport::TGpsRawReport() {
  PointTable.SetGeoTableType(gttMemory);
  PointTable.SetActive(true);
}

RunSummary TGpsRawReport::GenerateReport(const ReportOptions& options,
                                         const StringList& templateLines,
                                         const ReportEnvironment& environment,
                                         ReportWriter& writer) {
  // Without RawLines the run reads this empty set of lines.
  static const TextLines kNoLines;
  ReportRun run(*this, RawLines ? *RawLines : kNoLines, options, environment, writer);
  return run.Execute(templateLines);
}

}  // namespace pelmorant
