// The byte scans with AVX2. Only the functions of this file are compiled for
// AVX2, and they are only called once the processor is known to have it
// (see byte_scan.cpp).
#include "core/byte_scan.h"

#if PELMORANT_AVX2_SCAN
#include <immintrin.h>

// Every function from here on is compiled for AVX2; nothing of the standard
// library is used below, so no copy of one is made for AVX2.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace pelmorant::scan::avx2 {
namespace {

struct Ops {
  using Vec = __m256i;
  static constexpr std::size_t kWidth = 32;
  static Vec Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static Vec Splat(char c) { return _mm256_set1_epi8(c); }
  static Vec Eq(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
  static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
  static Vec Zero() { return _mm256_setzero_si256(); }
  static std::uint64_t Bits(Vec v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }
  static bool Any(Vec v) { return !_mm256_testz_si256(v, v); }
  static bool AnyHigh(Vec v) { return _mm256_movemask_epi8(v) != 0; }
};

}  // namespace

#include "core/byte_scan_body.inc"

}  // namespace pelmorant::scan::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif  // PELMORANT_AVX2_SCAN
