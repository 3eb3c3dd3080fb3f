// A whole report run over a synthetic GNSS job.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "core/text_lines.h"
#include "quiet_environment.h"
#include "raw_generator.h"
#include "report/gps_raw_report.h"
#include "report/report_writer.h"

namespace pelmorant {
namespace {

using bench::QuietEnvironment;

// Counts what the report writes and keeps nothing.
class CountingSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override {
    bytes_ += bytes.size();
    // Only '\n' bytes are counted, so a final line without a newline adds to Bytes but not to
    // Lines.
    for (const char c : bytes) lines_ += c == '\n';
  }
  std::size_t Bytes() const { return bytes_; }
  std::size_t Lines() const { return lines_; }

 private:
  std::size_t bytes_ = 0;
  std::size_t lines_ = 0;
};

void BM_ReportRun(benchmark::State& state) {
  // The job is generated once, before timing, and each iteration's report shares these same lines
  // through the pointer.
  const auto lines = std::make_shared<const TextLines>(
      TextLines::FromLines(bench::MakeGnssJob(static_cast<std::size_t>(state.range(0)))));
  QuietEnvironment env;
  const ReportOptions options;
  const StringList templ = {"$RAPORT", "$WYKAZ_WSP"};
  std::size_t reportLines = 0, reportBytes = 0;
  for (auto _ : state) {
    // A new report and sink each iteration keep one run's state and counts from carrying into the
    // next.
    TGpsRawReport report;
    report.RawLines = lines;
    CountingSink sink;
    TextReportWriter writer(sink, TextEncoding::kUtf8, "\n", true);
    report.GenerateReport(options, templ, env, writer);
    // These are overwritten each iteration, so the counters show the last run's output.
    reportLines = sink.Lines();
    reportBytes = sink.Bytes();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines->size()));
  state.counters["report_lines"] = static_cast<double>(reportLines);
  state.counters["report_bytes"] = static_cast<double>(reportBytes);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB; it is the peak of the whole
  // process, not of this benchmark alone.
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ReportRun)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pelmorant
