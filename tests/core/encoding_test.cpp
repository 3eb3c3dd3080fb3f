/*
 * Tests the text-encoding helpers: UTF-8 validity, decoding of input that is UTF-8 (with or
 * without a BOM) and otherwise read as Windows-1250, and conversion both ways between UTF-8 and
 * Windows-1250.
 */
#include "core/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmorant {
namespace {

// "zażółć gęślą jaźń" in UTF-8 and in Windows-1250.
const std::string kPolishUtf8 =
    "za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 g\xc4\x99\xc5\x9bl\xc4\x85 ja\xc5\xba\xc5\x84";
// The same text, one byte per letter.
const std::string kPolishCp1250 = "za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1";

TEST(IsValidUtf8, AcceptsOnlyWellFormedSequences) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ASCII", true},
      {kPolishUtf8, true},
      {"\xe2\x82\xac", true},        // euro sign
      {"\xf0\x9f\x98\x80", true},    // outside the basic plane
      {kPolishCp1250, false},
      {"\xc0\x80", false},           // overlong NUL
      {"\xe0\x80\xaf", false},       // overlong '/'
      {"\xed\xa0\x80", false},       // surrogate
      {"\xf4\x90\x80\x80", false},   // above U+10FFFF
      {"\xc5", false},               // cut short
      {"a\x80", false},              // stray continuation byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
  }
}

TEST(DecodeInput, KeepsUtf8DropsBomReadsOtherwiseCp1250) {
  EXPECT_EQ(DecodeInput(kPolishUtf8), kPolishUtf8);
  EXPECT_EQ(DecodeInput("\xef\xbb\xbf" + kPolishUtf8), kPolishUtf8);
  // Input that is not valid UTF-8 is read as Windows-1250.
  EXPECT_EQ(DecodeInput(kPolishCp1250), kPolishUtf8);
  EXPECT_EQ(DecodeInput(""), "");
}

TEST(Cp1250, PolishRoundTripAndUnmappable) {
  EXPECT_EQ(Cp1250ToUtf8(kPolishCp1250), kPolishUtf8);
  EXPECT_EQ(Utf8ToCp1250(kPolishUtf8), kPolishCp1250);
  EXPECT_EQ(Utf8ToCp1250("\xc5\x81\xc3\x93\xc5\xbb\xc5\xb9"), "\xa3\xd3\xaf\x8f");  // ŁÓŻŹ
  EXPECT_EQ(Utf8ToCp1250("\xe2\x82\xac 5"), "\x80 5");
  // Each character with no Windows-1250 byte, and each cut-short sequence, becomes one '?'.
  EXPECT_EQ(Utf8ToCp1250("\xe6\x97\xa5|\xf0\x9f\x98\x80|\xc5"), "?|?|?");
  EXPECT_EQ(Encode(kPolishUtf8, TextEncoding::kCp1250), kPolishCp1250);
  EXPECT_EQ(Encode(kPolishUtf8, TextEncoding::kUtf8), kPolishUtf8);
}

// All 256 bytes, even those with no letter of their own, must become valid UTF-8 and come back
// unchanged.
TEST(Cp1250, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp1250ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1250(utf8), all);
}

}  // namespace
}  // namespace pelmorant
