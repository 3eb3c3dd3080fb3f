// Averaging of repeated measurements and the control list on large jobs.
#include <benchmark/benchmark.h>

#include <random>

#include "quiet_environment.h"
#include "report/lists.h"
#include "report/report_run.h"

namespace pelmorant {
namespace {

using bench::QuietEnvironment;

// Points over a 2 km square, every fourth one measured twice a few
// centimetres apart.
std::vector<tsppoint> MeasuredJob(std::size_t count) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> plane(0, 2000), jitter(-0.02, 0.02), height(100, 120);
  std::vector<tsppoint> points;
  points.reserve(count);
  while (points.size() < count) {
    tsppoint p{std::to_string(points.size()), "", 5785000 + plane(rng), 7500000 + plane(rng), height(rng),
               0.012, 0.018};
    points.push_back(p);
    if (points.size() % 4 == 0 && points.size() < count) {
      p.name += "'";
      p.x += jitter(rng);
      p.y += jitter(rng);
      points.push_back(p);
    }
  }
  return points;
}

void BM_Averaging(benchmark::State& state) {
  const auto points = MeasuredJob(static_cast<std::size_t>(state.range(0)));
  QuietEnvironment env;
  ReportOptions options;
  for (auto _ : state) {
    TGpsRawReport report(options, env);
    report.MeasuredPoints = points;
    ReportRun run(report);
    WriteAveragedPoints(run);
    benchmark::DoNotOptimize(report.ReportLines.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Averaging)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_ControlList(benchmark::State& state) {
  const auto points = MeasuredJob(static_cast<std::size_t>(state.range(0)));
  QuietEnvironment env;
  ReportOptions options;
  for (auto _ : state) {
    TGpsRawReport report(options, env);
    report.MeasuredPoints = points;
    for (const auto& p : points)
      if (p.name.back() != '\'') report.PointTable.AddPoint(p.name, "", p.x, p.y, p.h);
    ReportRun run(report);
    WriteControlList(run);
    benchmark::DoNotOptimize(report.ReportLines.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ControlList)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmorant
