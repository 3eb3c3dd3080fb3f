// make_bench_raw [gnss|ts] LINES > file.raw
// A synthetic job of about LINES lines: network RTK points with their
// statistics (gnss, the default) or total-station setups and side shots (ts).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "raw_generator.h"

int main(int argc, char** argv) {
  int arg = 1;
  bool totalStation = false;
  if (arg < argc && (std::strcmp(argv[arg], "gnss") == 0 || std::strcmp(argv[arg], "ts") == 0))
    totalStation = std::strcmp(argv[arg++], "ts") == 0;
  const long n = arg < argc ? std::atol(argv[arg]) : 100000;
  if (n <= 0) {
    std::fprintf(stderr, "usage: make_bench_raw [gnss|ts] LINES\n");
    return 2;
  }
  const auto lines = totalStation ? pelmorant::bench::MakeTotalStationJob(static_cast<std::size_t>(n))
                                  : pelmorant::bench::MakeGnssJob(static_cast<std::size_t>(n));
  for (const auto& line : lines) std::printf("%s\r\n", line.c_str());
  return std::ferror(stdout) ? 1 : 0;
}
