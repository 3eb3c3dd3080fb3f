// Averaging of repeated measurements and the control list on large jobs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

#include "core/text_lines.h"
#include "core/text_store.h"
#include "quiet_environment.h"
#include "report/gps_raw_report.h"
#include "report/lists.h"
#include "report/report_writer.h"

namespace pelmorant {
namespace {

using bench::QuietEnvironment;

// Points over a 2 km square, every fourth one measured twice a few
// centimetres apart; their names are kept in `names`.
std::vector<MeasuredPoint> MeasuredJob(std::size_t count, TextStore& names) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> plane(0, 2000), jitter(-0.02, 0.02), height(100, 120);
  std::vector<MeasuredPoint> points;
  points.reserve(count);
  while (points.size() < count) {
    const std::string name = std::to_string(points.size());
    MeasuredPoint p{names.Keep(name), "", 5785000 + plane(rng), 7500000 + plane(rng),
                    height(rng), 0.012, 0.018};
    points.push_back(p);
    if (points.size() % 4 == 0 && points.size() < count) {
      p.name = names.Keep(name + "'");
      p.x += jitter(rng);
      p.y += jitter(rng);
      points.push_back(p);
    }
  }
  return points;
}

// Grouping the measured points for averaging: the cells of the search
// radius sorted once, whatever the radius.
void BM_Grouping(benchmark::State& state) {
  TextStore names;
  const auto points = MeasuredJob(static_cast<std::size_t>(state.range(0)), names);
  for (auto _ : state) {
    const RepeatedGroups groups = GroupRepeatedMeasurements(points, 0.05, true);
    benchmark::DoNotOptimize(groups.members.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Grouping)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same job as RAW lines: the known points as DE records, then every
// measured point as a store record. The run writes nothing but the control
// list is made all the same; the time includes the record loop.
void BM_ControlList(benchmark::State& state) {
  TextStore names;
  const auto points = MeasuredJob(static_cast<std::size_t>(state.range(0)), names);
  StringList raw;
  raw.reserve(2 * points.size());
  char line[160];
  for (const auto& p : points) {
    if (p.name.back() == '\'') continue;
    std::snprintf(line, sizeof line, "DE,PN%.*s,N %.4f,E %.4f,EL%.4f",
                  static_cast<int>(p.name.size()), p.name.data(), p.x, p.y, p.h);
    raw.emplace_back(line);
  }
  for (const auto& p : points) {
    raw.emplace_back("EP,RH0.012,RV0.018");
    std::snprintf(line, sizeof line, "GS,PN%.*s,N %.4f,E %.4f,EL%.4f",
                  static_cast<int>(p.name.size()), p.name.data(), p.x, p.y, p.h);
    raw.emplace_back(line);
  }
  const auto lines = std::make_shared<const TextLines>(TextLines::FromLines(raw));
  QuietEnvironment env;
  ReportOptions options;
  options.CheckBoxCtrlPtsCoord = true;
  for (auto _ : state) {
    TGpsRawReport report;
    report.RawLines = lines;
    DiscardingWriter writer;
    report.GenerateReport(options, {"$RAPORT"}, env, writer);
    benchmark::DoNotOptimize(writer.Empty());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ControlList)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmorant
