// The scans of whole texts for bytes: where lines begin, and where one of a
// few byte pairs stands. They read the text 64 bytes at a time with the
// widest vector instructions the processor has: AVX2 where the program is
// built for it (x86-64, not Windows) and the processor has it, else SSE2 (or
// one byte at a time on other processors). Every way gives the same result.
#pragma once

#include <cstddef>
#include <cstdint>

// The AVX2 way is built for x86-64 with GCC or Clang, not on Windows: GCC
// does not keep the stack aligned for AVX there.
#if defined(__x86_64__) && !defined(_WIN32) && (defined(__GNUC__) || defined(__clang__))
#define PELMORANT_AVX2_SCAN 1
#else
#define PELMORANT_AVX2_SCAN 0
#endif

namespace pelmorant::scan {

// Bytes are read in blocks of this size.
constexpr std::size_t kBlock = 64;

// Where the scan for line starts stands between blocks.
struct LineScan {
  // The last byte of the block before was an LF, a CR.
  std::uint64_t lfBefore = 0, crBefore = 0;
  // A byte above ASCII was seen.
  bool high = false;
};

// Finds the line starts in the whole blocks of text[0, size) from `at` on: a
// line begins after an LF, and after a CR that no LF follows (the start of
// the text is the caller's to note). Their offsets go to `out`, which has
// room for `room` entries (at least kBlock); the scan stops before a block
// when fewer than kBlock places are left, or at the last whole block.
// Returns where it stopped; `written` says how many starts it wrote.
std::size_t FindLineStarts(const char* text, std::size_t size, std::size_t at, LineScan& scan,
                           std::uint32_t* out, std::size_t room, std::size_t& written);

// Up to kMostPairs byte pairs looked for together.
constexpr std::size_t kMostPairs = 32;
struct BytePairs {
  char first[kMostPairs];
  char second[kMostPairs];
  std::size_t count = 0;
};

// The first block at or after `at` in which one of the pairs begins, of the
// blocks whose 64 bytes and the byte after them lie in text[0, size); the
// first block that does not when none does (so a pair may still begin in
// the bytes after it).
std::size_t NextPairBlock(const char* text, std::size_t size, std::size_t at,
                          const BytePairs& pairs);

// Each way on its own, for tests that compare them: the way of every
// processor the program is built for (SSE2 on x86-64), and AVX2.
namespace base {
std::size_t FindLineStarts(const char* text, std::size_t size, std::size_t at, LineScan& scan,
                           std::uint32_t* out, std::size_t room, std::size_t& written);
std::size_t NextPairBlock(const char* text, std::size_t size, std::size_t at,
                          const BytePairs& pairs);
}  // namespace base
namespace avx2 {
// True when the program has the AVX2 way and the processor can run it.
bool Usable();
std::size_t FindLineStarts(const char* text, std::size_t size, std::size_t at, LineScan& scan,
                           std::uint32_t* out, std::size_t room, std::size_t& written);
std::size_t NextPairBlock(const char* text, std::size_t size, std::size_t at,
                          const BytePairs& pairs);
}  // namespace avx2

}  // namespace pelmorant::scan
