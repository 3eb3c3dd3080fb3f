/*
 * Gives the base way of the byte scans its vector operations and picks, on each call, between that
 * way and the AVX2 one. The included body is compiled inside namespace base right after Ops is
 * defined, so the Ops it uses are the ones here. With SSE2 a vector holds 16 bytes. Otherwise it
 * holds one byte, and a comparison yields 0xFF or 0 so that it behaves like one lane.
 * FindLineStarts and NextPairBlock ask avx2::Usable and forward unchanged to whichever way it
 * allows.
 */
#include "core/byte_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelmorant::scan {
namespace base {
namespace {

#if defined(__SSE2__)
struct Ops {
  using Vec = __m128i;
  static constexpr std::size_t kWidth = 16;
  static Vec Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static Vec Splat(char c) { return _mm_set1_epi8(c); }
  static Vec Eq(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
  static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
  static Vec Zero() { return _mm_setzero_si128(); }
  // The movemask gives one bit per byte's top bit, 16 in all; the cast to unsigned keeps bits 16
  // to 63 of the result zero.
  static std::uint64_t Bits(Vec v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
  // Comparing with zero marks each zero byte 0xFF, so a mask of 0xFFFF means all 16 bytes are
  // zero; any other mask means some byte is not.
  static bool Any(Vec v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, Zero())) != 0xFFFF; }
  // True when at least one byte has its top bit set, such as a byte above ASCII.
  static bool AnyHigh(Vec v) { return _mm_movemask_epi8(v) != 0; }
};
#else
// One byte at a time: a "vector" of one byte, 0xFF where a comparison holds.
struct Ops {
  using Vec = unsigned char;
  static constexpr std::size_t kWidth = 1;
  static Vec Load(const char* p) { return static_cast<Vec>(*p); }
  static Vec Splat(char c) { return static_cast<Vec>(c); }
  static Vec Eq(Vec a, Vec b) { return a == b ? 0xFF : 0; }
  static Vec And(Vec a, Vec b) { return static_cast<Vec>(a & b); }
  static Vec Or(Vec a, Vec b) { return static_cast<Vec>(a | b); }
  static Vec Zero() { return 0; }
  // Shifting by 7 gives 1 for a comparison hit (0xFF) or any byte of 0x80 and above, and 0
  // otherwise, as a one-lane movemask would.
  static std::uint64_t Bits(Vec v) { return v >> 7; }
  static bool Any(Vec v) { return v != 0; }
  static bool AnyHigh(Vec v) { return (v & 0x80) != 0; }
};
#endif

}  // namespace

#include "core/byte_scan_body.inc"

}  // namespace base

#if PELMORANT_AVX2_SCAN
bool avx2::Usable() {
  // The processor is asked once, on the first call; the static's initialisation is thread-safe in
  // C++11, and later calls only read the stored answer.
  static const bool usable = __builtin_cpu_supports("avx2");
  return usable;
}
#else
// Built without the AVX2 way: never used, and standing in for it.
bool avx2::Usable() { return false; }
std::size_t avx2::FindLineStarts(const char* text, std::size_t size, std::size_t at,
                                 LineScan& scan, std::uint32_t* out, std::size_t room,
                                 std::size_t& written) {
  return base::FindLineStarts(text, size, at, scan, out, room, written);
}
std::size_t avx2::NextPairBlock(const char* text, std::size_t size, std::size_t at,
                                const BytePairs& pairs) {
  return base::NextPairBlock(text, size, at, pairs);
}
#endif

// Both ways give the same result, so the choice only affects speed.
std::size_t FindLineStarts(const char* text, std::size_t size, std::size_t at, LineScan& scan,
                           std::uint32_t* out, std::size_t room, std::size_t& written) {
  return avx2::Usable() ? avx2::FindLineStarts(text, size, at, scan, out, room, written)
                        : base::FindLineStarts(text, size, at, scan, out, room, written);
}

std::size_t NextPairBlock(const char* text, std::size_t size, std::size_t at,
                          const BytePairs& pairs) {
  return avx2::Usable() ? avx2::NextPairBlock(text, size, at, pairs)
                        : base::NextPairBlock(text, size, at, pairs);
}

}  // namespace pelmorant::scan
