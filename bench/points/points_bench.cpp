// Reading big point files and finding points in a big table. The files are
// synthetic, written once per run into a temporary folder:
//   - free-form columns "P<n> <x> <y> <h> <code>", 45 bytes a line, with
//     decimal points or decimal commas;
//   - P89 records (35 bytes each).
// Reading must grow linearly with the file (the Complexity lines say so),
// and Locate must not grow with the table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "points/geo_table.h"
#include "points/point_file.h"

namespace {

using pelmorant::PointFormat;
using pelmorant::TGeoTable;

// Built by appending: operator+ on a literal and a string draws a false
// -Wrestrict warning from GCC 12.
std::string Name(const char* prefix, std::int64_t i) {
  std::string name(prefix);
  name += std::to_string(i);
  return name;
}
std::string PointName(std::int64_t i) { return Name("P", i); }

// Synthetic files by kind and size, removed at exit.
class SyntheticFiles {
 public:
  ~SyntheticFiles() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

  const std::string& Txt(std::int64_t points, bool decimalComma) {
    const std::string key = Name(decimalComma ? "comma-" : "point-", points);
    auto found = files_.find(key);
    if (found != files_.end()) return found->second;
    const std::string path = (Folder() / (key + ".txt")).string();
    std::ofstream out(path, std::ios::binary);
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<int> mm(0, 999);
    std::string line;
    char buffer[96];
    for (std::int64_t i = 1; i <= points; ++i) {
      const int a = mm(rng), b = mm(rng), c = mm(rng);
      std::snprintf(buffer, sizeof buffer, "%s %lld.%03d %lld.%03d %d.%03d %s\r\n",
                    PointName(i).c_str(), 5500000LL + i % 100000, a, 7500000LL + i / 100000, b,
                    100 + a % 50, c, (i % 7 == 0) ? "slup" : "pkt");
      line = buffer;
      if (decimalComma)
        for (char& ch : line)
          if (ch == '.') ch = ',';
      out << line;
    }
    return files_.emplace(key, path).first->second;
  }

  const std::string& P89(std::int64_t points) {
    const std::string key = Name("p89-", points);
    auto found = files_.find(key);
    if (found != files_.end()) return found->second;
    const std::string path = (Folder() / (key + ".p89")).string();
    std::ofstream out(path, std::ios::binary);
    for (std::int64_t i = 1; i <= points; ++i) {
      char record[35] = {};
      const std::string name = std::to_string(i);
      record[0] = static_cast<char>(name.size());
      name.copy(record + 1, 9);
      const double v[3] = {5500000.0 + static_cast<double>(i) * 0.001, 7500000.0, 100.0};
      for (int k = 0; k < 3; ++k) {
        std::uint64_t bits;
        std::memcpy(&bits, &v[k], 8);
        for (int j = 0; j < 8; ++j) record[11 + 8 * k + j] = static_cast<char>(bits >> (8 * j));
      }
      out.write(record, sizeof record);
    }
    return files_.emplace(key, path).first->second;
  }

 private:
  const std::filesystem::path& Folder() {
    if (folder_.empty()) {
      std::random_device rd;
      folder_ = std::filesystem::temp_directory_path() / Name("pelmorant-points-bench-", rd());
      std::filesystem::create_directories(folder_);
    }
    return folder_;
  }

  std::filesystem::path folder_;
  std::map<std::string, std::string> files_;
};

SyntheticFiles& Files() {
  static SyntheticFiles files;
  return files;
}

void ReadFile(benchmark::State& state, const std::string& file) {
  std::size_t points = 0;
  for (auto _ : state) {
    points = 0;
    const auto report = pelmorant::ReadPointFile(
        file, [&](std::string_view, std::string_view, double x, double, double) {
          benchmark::DoNotOptimize(x);
          ++points;
        });
    benchmark::DoNotOptimize(report.pointCount);
  }
  if (points != static_cast<std::size_t>(state.range(0))) state.SkipWithError("points lost");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(file)));
  state.SetComplexityN(state.range(0));
}

// Free-form columns with decimal points; 1,000,000 lines is the figure asked for.
void BM_ReadTxt(benchmark::State& state) { ReadFile(state, Files().Txt(state.range(0), false)); }
BENCHMARK(BM_ReadTxt)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The same with decimal commas, the Polish way.
void BM_ReadTxtDecimalComma(benchmark::State& state) { ReadFile(state, Files().Txt(state.range(0), true)); }
BENCHMARK(BM_ReadTxtDecimalComma)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Fixed-length binary records for comparison.
void BM_ReadP89(benchmark::State& state) { ReadFile(state, Files().P89(state.range(0))); }
BENCHMARK(BM_ReadP89)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Loading into the point table: reading, cutting and the index.
void BM_LoadTableFromTxt(benchmark::State& state) {
  const std::string& file = Files().Txt(state.range(0), false);
  for (auto _ : state) {
    TGeoTable table;
    table.SetActive(true);
    table.LoadFromFile(file);
    if (table.Count() != state.range(0)) state.SkipWithError("points lost");
    benchmark::DoNotOptimize(table.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadTableFromTxt)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Locate in a table of n points, numbers looked up in a random order (hits),
// and numbers that are not there (misses). Time per lookup must not grow with n.
void LocateIn(benchmark::State& state, bool hits) {
  const std::int64_t n = state.range(0);
  TGeoTable table;
  table.SetActive(true);
  for (std::int64_t i = 1; i <= n; ++i) table.AddPoint(PointName(i), "", 1, 2, 3);
  std::vector<std::string> names;
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<std::int64_t> pick(1, n);
  for (int i = 0; i < 4096; ++i) names.push_back(Name(hits ? "P" : "Q", pick(rng)));
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.Locate(names[k]));
    k = (k + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetComplexityN(n);
}
void BM_LocateHit(benchmark::State& state) { LocateIn(state, true); }
void BM_LocateMiss(benchmark::State& state) { LocateIn(state, false); }
BENCHMARK(BM_LocateHit)->RangeMultiplier(100)->Range(100, 1'000'000)->Complexity(benchmark::o1);
BENCHMARK(BM_LocateMiss)->RangeMultiplier(100)->Range(100, 1'000'000)->Complexity(benchmark::o1);

}  // namespace
