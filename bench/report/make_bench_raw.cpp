// make_bench_raw N > file.raw — a synthetic GNSS job of about N lines.
#include <cstdio>
#include <cstdlib>

#include "raw_generator.h"

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 100000;
  if (n <= 0) {
    std::fprintf(stderr, "usage: make_bench_raw LINES\n");
    return 2;
  }
  for (const auto& line : pelmorant::bench::MakeRawLines(static_cast<std::size_t>(n)))
    std::printf("%s\r\n", line.c_str());
  return 0;
}
