// `pelmorant report FILE... --out-dir DIR`: many reports at once.
#pragma once

#include <string>
#include <vector>

#include "report/report_job.h"

namespace pelmorant::cli {

// Reports every file of `inputs` (a folder stands for its .raw, .rw5 and
// .csv files) into `outDir` with the options, template and format of
// `prototype`, `jobs` at once (0: one per core). Shows a progress line on a
// terminal and ends with a table of the files: points, warnings, error.
// Returns 0 when every report was written, 1 when any failed.
int RunReportBatchCommand(const std::vector<std::string>& inputs, const std::string& outDir,
                          const ReportRequest& prototype, const ReportEnvironment& environment,
                          unsigned jobs);

}  // namespace pelmorant::cli
