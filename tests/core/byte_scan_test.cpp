#include "core/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "test_random.h"

namespace pelmorant::scan {
namespace {

// Texts of line breaks, Polish letters and plain bytes, long enough for
// several blocks, with every break on every place of a block.
std::vector<std::string> Texts() {
  const std::string pieces[] = {"\n", "\r", "\r\n", "ab", "GS,PN1,N 5000.1", "\xC5\x82", "x",
                                "0123456789abcdef0123456789abcdef", "DP,PN"};
  std::vector<std::string> texts;
  test::Xorshift next(0x9E3779B97F4A7C15ull);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (auto i = next() % 60; i > 0; --i) text += pieces[next() % std::size(pieces)];
    texts.push_back(text);
  }
  // Most of them several blocks long.
  EXPECT_GT(std::count_if(texts.begin(), texts.end(),
                          [](const std::string& text) { return text.size() > 3 * kBlock; }),
            1000);
  return texts;
}

using FindLineStartsFn = std::size_t (*)(const char*, std::size_t, std::size_t, LineScan&,
                                         std::uint32_t*, std::size_t, std::size_t&);

struct Starts {
  std::vector<std::uint32_t> starts;
  std::size_t end = 0;  // where the scan stopped
  bool high = false;
  bool operator==(const Starts&) const = default;
};

// The scan over the whole blocks of `text`, `room` places at a time.
Starts ScanLines(FindLineStartsFn find, const std::string& text, std::size_t room) {
  Starts result;
  LineScan state;
  std::vector<std::uint32_t> out(room);
  for (;;) {
    std::size_t written = 0;
    result.end = find(text.data(), text.size(), result.end, state, out.data(), room, written);
    result.starts.insert(result.starts.end(), out.begin(), out.begin() + static_cast<long>(written));
    if (result.end + kBlock > text.size()) break;
  }
  result.high = state.high;
  return result;
}

// The same, one byte at a time: a line begins after an LF, and after a CR
// that no LF follows.
Starts PlainLines(const std::string& text) {
  Starts result;
  result.end = text.size() / kBlock * kBlock;
  for (std::size_t j = 1; j < result.end; ++j)
    if (text[j - 1] == '\n' || (text[j - 1] == '\r' && text[j] != '\n'))
      result.starts.push_back(static_cast<std::uint32_t>(j));
  for (std::size_t j = 0; j < result.end; ++j) result.high |= (text[j] & 0x80) != 0;
  return result;
}

TEST(ByteScan, LineStartsOfEveryWayAreThoseFoundByteByByte) {
  std::vector<FindLineStartsFn> ways = {base::FindLineStarts};
  if (avx2::Usable()) ways.push_back(avx2::FindLineStarts);
  for (const std::string& text : Texts()) {
    const Starts expected = PlainLines(text);
    for (const FindLineStartsFn find : ways) {
      ASSERT_EQ(ScanLines(find, text, 1024), expected) << '"' << text << '"';
      // Room for one block at a time: the scan goes on where it stopped.
      ASSERT_EQ(ScanLines(find, text, kBlock), expected) << '"' << text << '"';
    }
  }
}

using NextPairBlockFn = std::size_t (*)(const char*, std::size_t, std::size_t, const BytePairs&);

// The first block from `at` on, byte by byte.
std::size_t PlainPairBlock(const std::string& text, std::size_t at, const BytePairs& pairs) {
  for (; at + kBlock + 1 <= text.size(); at += kBlock)
    for (std::size_t i = at; i < at + kBlock; ++i)
      for (std::size_t k = 0; k < pairs.count; ++k)
        if (text[i] == pairs.first[k] && text[i + 1] == pairs.second[k]) return at;
  return at;
}

TEST(ByteScan, PairBlocksOfEveryWayAreThoseFoundByteByByte) {
  std::vector<NextPairBlockFn> ways = {base::NextPairBlock};
  if (avx2::Usable()) ways.push_back(avx2::NextPairBlock);
  // None, one to four pairs (one go), and six (two groups of four).
  const char* firsts = "DGx\n\r0";
  const char* seconds = "PS\nG\n1";
  for (const std::string& text : Texts()) {
    for (std::size_t count = 0; count <= 6; count = count == 4 ? 6 : count + 1) {
      BytePairs pairs;
      pairs.count = count;
      for (std::size_t k = 0; k < count; ++k) {
        pairs.first[k] = firsts[k];
        pairs.second[k] = seconds[k];
      }
      for (const NextPairBlockFn next : ways)
        for (std::size_t at = 0; at < text.size(); at = PlainPairBlock(text, at, pairs) + kBlock)
          ASSERT_EQ(next(text.data(), text.size(), at, pairs), PlainPairBlock(text, at, pairs))
              << count << " pairs from " << at << " in \"" << text << '"';
    }
  }
}

}  // namespace
}  // namespace pelmorant::scan
