// The report in its forms and many reports at once, made by the report job
// as the command line makes them.
//
// BM_ReportForm: the synthetic GNSS job (bench/raw_generator.h) as text,
// HTML (with its sketch) and PDF, with the full GNSS tables and the
// coordinate list, written to /dev/null. BM_Batch: 200 ordinary jobs (a
// GNSS job of about 100 points and a total-station job of about 40 shots a
// setup, by turns) read from files and reported into a folder as text and
// as PDF (each report written whole to disk, synced, and put in place), on
// 1 and on 2 threads.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "quiet_environment.h"
#include "job_folder.h"
#include "raw_generator.h"
#include "report/report_batch.h"
#include "report/report_job.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;
using bench::QuietEnvironment;

void BM_ReportForm(benchmark::State& state) {
  const auto format = static_cast<ReportFormat>(state.range(0));
  const auto lines = static_cast<std::size_t>(state.range(1));
  const auto input = std::make_shared<const ReportInput>(
      ReportInput::FromLines(bench::MakeGnssJob(lines)));
  QuietEnvironment env;
  ReportRequest request;
  request.input = input;
  request.templateLines = {"$RAPORT", "$WYKAZ_WSP"};
  request.output.file = "/dev/null";
  request.output.format = format;
  for (auto _ : state) {
    const ReportOutcome outcome = RunReportJob(request, env);
    if (!outcome.Ok()) state.SkipWithError(outcome.error.message.c_str());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input->Lines()->size()));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ReportForm)
    ->ArgNames({"form", "lines"})
    ->Args({static_cast<int>(ReportFormat::kText), 1000000})
    ->Args({static_cast<int>(ReportFormat::kHtml), 1000000})
    ->Args({static_cast<int>(ReportFormat::kPdf), 100000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Reports of the form of every job into the folder's "reports".
std::vector<ReportRequest> Requests(const bench::JobFolder& jobs, ReportFormat format) {
  std::vector<ReportRequest> requests;
  for (const fs::path& file : jobs.Files()) {
    ReportRequest& r = requests.emplace_back();
    r.inputFile = file;
    r.templateLines = {"$RAPORT", "$WYKAZ_WSP"};
    r.output.format = format;
    r.output.file = jobs.Folder() / "reports" / file.filename().replace_extension(".report");
  }
  return requests;
}

void BM_Batch(benchmark::State& state) {
  static const bench::JobFolder jobs("batch-bench");
  const std::vector<ReportRequest> requests = Requests(jobs, static_cast<ReportFormat>(state.range(1)));
  QuietEnvironment env;
  for (auto _ : state) {
    const auto outcomes = RunReportBatch(requests, env, static_cast<unsigned>(state.range(0)));
    for (const auto& o : outcomes)
      if (!o.Ok()) state.SkipWithError(o.error.message.c_str());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(requests.size()));
}
BENCHMARK(BM_Batch)
    ->ArgNames({"threads", "form"})
    ->Args({1, static_cast<int>(ReportFormat::kText)})
    ->Args({2, static_cast<int>(ReportFormat::kText)})
    ->Args({1, static_cast<int>(ReportFormat::kPdf)})
    ->Args({2, static_cast<int>(ReportFormat::kPdf)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace pelmorant
