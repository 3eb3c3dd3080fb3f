// Many reports at once: report jobs run side by side on worker threads.
// Each job is one RunReportJob with its own request, so one job's failure
// never touches another's report.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "report/report_job.h"

namespace pelmorant {

// What a batch has done so far: jobs finished of all, and the job a worker
// has just taken (none once all are taken).
struct BatchProgress {
  std::size_t done = 0;
  std::size_t total = 0;
  const ReportRequest* current = nullptr;
};

// Runs `requests` on `threads` workers (0: one per processor core) and
// gives the outcome of each at its index. `environment` serves every job at
// once, so it must be safe to call from several threads; the notices of a
// job stay in its outcome and are not passed on. `progress`, when given, is
// called (by one thread at a time) whenever a job starts or ends.
std::vector<ReportOutcome> RunReportBatch(
    const std::vector<ReportRequest>& requests, const ReportEnvironment& environment,
    unsigned threads, const std::function<void(const BatchProgress&)>& progress = {});

}  // namespace pelmorant
