// Lines read once into one buffer: the same lines as splitting the decoded
// text, wherever the line breaks fall, in UTF-8 or Windows-1250.
#include "core/text_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "core/encoding.h"
#include "core/files.h"
#include "temp_folder.h"
#include "test_random.h"

namespace pelmorant {
namespace {

StringList LinesOf(const TextLines& lines) {
  StringList out;
  for (std::size_t i = 0; i < lines.size(); ++i) out.emplace_back(lines[i]);
  return out;
}

TEST(TextLines, SameLinesAsSplittingTheDecodedText) {
  // Texts built from the bytes that matter: line breaks, a byte-order mark,
  // Polish letters in UTF-8 and in Windows-1250, and plain letters between,
  // so that breaks fall on every position of the 16-byte steps.
  const std::string_view pieces[] = {"\n", "\r", "\r\n", "ab", "GS,PN1,N 5000.1", "\xEF\xBB\xBF",
                                     "\xC5\x82\xC3\xB3", "\xB3\xF3", "x", "", "0123456789abcdef"};
  test::Xorshift next(0x9E3779B97F4A7C15ull);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    for (auto count = next() % 24; count > 0; --count) bytes += pieces[next() % std::size(pieces)];
    const TextLines lines = TextLines::FromBytes(bytes);
    ASSERT_EQ(LinesOf(lines), SplitLines(DecodeInput(bytes))) << '"' << bytes << '"';
  }
}

TEST(TextLines, ReadsAFileWholeAndSaysWhyItCannot) {
  test::TempFolder folder;
  test::WriteBytes(folder / "job.raw", "JB,NMŁÓDŹ\r\n\xEF\xBB\xBFGS,PN1\r\r\n");
  test::WriteBytes(folder / "cp1250.raw", "JB,NM\xA3\xD3\x44\x8F\n--Sprz\xEAt");
  test::WriteBytes(folder / "empty.raw", "");
  for (const auto access : {TextLines::Access::kCopy, TextLines::Access::kMap}) {
    EXPECT_EQ(LinesOf(TextLines::ReadFile(folder / "job.raw", access)),
              (StringList{"JB,NMŁÓDŹ", "\xEF\xBB\xBFGS,PN1", ""}));
    EXPECT_EQ(LinesOf(TextLines::ReadFile(folder / "cp1250.raw", access)),
              (StringList{"JB,NMŁÓDŹ", "--Sprzęt"}));
    EXPECT_TRUE(TextLines::ReadFile(folder / "empty.raw", access).empty());
    EXPECT_TRUE(TextLines::ReadFile("/dev/null", access).empty());
  }
  for (const auto& bad : {folder / "none.raw", folder.path()}) {
    try {
      TextLines::ReadFile(bad);
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("Cannot read '" + bad.string() + "'"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace pelmorant
