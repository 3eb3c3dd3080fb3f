// A whole report run over a synthetic GNSS job.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "raw_generator.h"
#include "quiet_environment.h"
#include "report/gps_raw_report.h"

namespace pelmorant {
namespace {

using bench::QuietEnvironment;

void BM_ReportRun(benchmark::State& state) {
  const auto lines = bench::MakeRawLines(static_cast<std::size_t>(state.range(0)));
  QuietEnvironment env;
  ReportOptions options;
  std::size_t reportLines = 0;
  for (auto _ : state) {
    TGpsRawReport report(options, env);
    report.RawLines = lines;
    report.TemplateLines = {"$RAPORT", "$WYKAZ_WSP"};
    report.GenerateReport();
    reportLines = report.ReportLines.size();
    benchmark::DoNotOptimize(report.ReportLines.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
  state.counters["report_lines"] = static_cast<double>(reportLines);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ReportRun)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pelmorant
