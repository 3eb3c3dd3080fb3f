// The line rules of the text formats: free-form columns (TXT), the TNG
// variant, survey records (RAW/RW5) and word-index lines (GSI), each as a
// table of lines and the points they give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "points/point_readers.h"
#include "points_test_util.h"

namespace pelmorant {
namespace {

using test::Collected;
using test::Pt;

constexpr double N = kNoValue;

struct LineCase {
  const char* line;
  bool delivered;
  Pt expected;
};

void CheckLines(PointFormat format, const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    Collected got;
    const PointReadReport report = ReadPointData(c.line, format, got.Sink());
    const std::string where = std::string(PointFormatName(format)) + " line '" + c.line + "'";
    EXPECT_TRUE(report.Complete()) << where;
    if (!c.delivered) {
      EXPECT_TRUE(got.points.empty()) << where << " should give no point";
      continue;
    }
    ASSERT_EQ(got.points.size(), 1u) << where;
    test::ExpectPoint(c.expected, got.points[0], where);
  }
}

TEST(PointsFreeForm, LinesGiveThePointsOfTheRuleTable) {
  CheckLines(PointFormat::kTxt, {
      // Column headers and empty lines.
      {"Nr X Y H", false, {}},
      {"Numer;X;Y;H", false, {}},
      {"NR;X;Y", false, {}},
      {"Number X Y H", true, {"Number", "", N, N, N}},
      {"", false, {}},
      {"     ", false, {}},
      // A header word with coordinates is a point.
      {"nr 5500100.12 7500200.34", true, {"nr", "", 5500100.12, 7500200.34, N}},
      // One field.
      {"P9", true, {"P9", "", N, N, N}},
      // Two fields.
      {"5500123.45 7500456.78", true, {"", "", 5500123.45, 7500456.78, N}},
      {"P3 102.5", true, {"P3", "", N, N, 102.5}},
      {"5500123 7500456", true, {"5500123", "", N, N, 7500456}},
      {"P3 abc", true, {"P3", "", N, N, N}},
      // Three fields.
      {"P1;5500123.45;7500456.78", true, {"P1", "", 5500123.45, 7500456.78, N}},
      {"P4,5500100,7500200", true, {"P4", "", 5500100, 7500200, N}},
      {"5500100.5 7500200.5 P5", true, {"P5", "", 5500100.5, 7500200.5, N}},
      {"P6 granica 101.25", true, {"P6", "granica", N, N, 101.25}},
      {"P6 101.25 granica", true, {"P6", "granica", N, N, 101.25}},
      {"P6 a b", true, {"P6", "", N, N, N}},
      {"\"P 18\" 5500100.12 7500200.34", true, {"P 18", "", 5500100.12, 7500200.34, N}},
      // Four fields.
      {"P1 5500123,45 7500456,78 102,3", true, {"P1", "", 5500123.45, 7500456.78, 102.3}},
      {"12 5500123 7500456 100", true, {"12", "", 5500123, 7500456, 100}},
      {"P7 5500100.12 7500200.34 mur", true, {"P7", "mur", 5500100.12, 7500200.34, N}},
      {"P8 mur 5500100.12 7500200.34", true, {"P8", "mur", 5500100.12, 7500200.34, N}},
      {"5500100.12 7500200.34 99.87 P.9", true, {"P.9", "", 5500100.12, 7500200.34, 99.87}},
      // The rule order decides: "nr x y code" comes before "x y h nr".
      {"5500100.12 7500200.34 99.87 P9", true, {"5500100.12", "P9", 7500200.34, 99.87, N}},
      {"P10 kod 5500100 7500200", true, {"P10", "kod", N, 5500100, 7500200}},
      {"P12 5500100.12 7500200.34 m.1", true, {"P12", "", N, N, N}},
      {"P11 a b c", true, {"P11", "", N, N, N}},
      // Five fields and more.
      {"5500123.45 7500456.78 102.3 P7 stake", true, {"P7", "stake", 5500123.45, 7500456.78, 102.3}},
      {"P13 5500100.12 7500200.34 99.87 słup", true, {"P13", "słup", 5500100.12, 7500200.34, 99.87}},
      {"P14 słup 5500100.12 7500200.34 99.87", true, {"P14", "słup", 5500100.12, 7500200.34, 99.87}},
      {"P15 5500100 7500200 99 k", true, {"P15", "k", 5500100, 7500200, 99}},
      {"P16 a 5500100.12 7500200.34 x y", true, {"P16", "a", 5500100.12, 7500200.34, N}},
      {"P17 5500100.12 7500200.34 99.87 k extra 1 2 3", true, {"P17", "k", 5500100.12, 7500200.34, 99.87}},
      // Tabs keep blanks inside fields; "|" separates like a tab.
      {"P17\tmy code\t5500100.12\t7500200.34\t99.87", true, {"P17", "my code", 5500100.12, 7500200.34, 99.87}},
      {"P19\t5500100,12\t7500200,34\t99,87", true, {"P19", "", 5500100.12, 7500200.34, 99.87}},
      {"P20|5500100.12|7500200.34", true, {"P20", "", 5500100.12, 7500200.34, N}},
      // Without blanks or tabs ";" separates, else ",".
      {"P21;5500100,12;7500200,34", true, {"P21", "", 5500100.12, 7500200.34, N}},
      {"P22,5500100.12,7500200.34,99.87", true, {"P22", "", 5500100.12, 7500200.34, 99.87}},
  });
}

TEST(PointsFreeForm, TngJoinsCoordinateAndNumberLines) {
  struct Step {
    const char* line;
    const char* joined;  // nullptr: the line gives nothing
  };
  const Step steps[] = {
      {"[OPCJE]", nullptr},
      {"WersjaFormatu=2", nullptr},
      {"C,NRI=P0", nullptr},  // no coordinate line yet
      {"B,,5500100.12,7500200.34,99.87", nullptr},
      {"C,NRI=", nullptr},  // an empty number keeps the coordinates pending
      {"C,NRI=P1", "P1 5500100.12 7500200.34 99.87"},
      {"C,NRI=P2", nullptr},  // the coordinates were used
      {"B,,1.5,2.5", nullptr},
      {"B,,5500300.00,7500400.00", nullptr},  // the later line replaces the earlier
      {"X,NRI=P3", nullptr},
      {"C,NRI=P3,kod", "P3 kod 5500300.00 7500400.00"},
  };
  TngLineJoiner joiner;
  for (const Step& s : steps) {
    const auto joined = joiner.Feed(s.line);
    if (s.joined == nullptr) {
      EXPECT_FALSE(joined.has_value()) << s.line;
    } else {
      ASSERT_TRUE(joined.has_value()) << s.line;
      EXPECT_EQ(*joined, s.joined) << s.line;
    }
  }
}

TEST(PointsFreeForm, TngFileGivesTheJoinedPoints) {
  const std::string file =
      "[OPCJE]\r\nWersjaFormatu=1\r\n[PUNKTY]\r\n"
      "B,,5500100.12,7500200.34,99.87\r\nC,NRI=P1\r\n"
      "B,,5500300.00,7500400.00\r\nC,NRI=P2,mur\r\n";
  Collected got;
  const PointReadReport report = ReadPointData(file, PointFormat::kTng, got.Sink());
  ASSERT_EQ(got.points.size(), 2u);
  test::ExpectPoint({"P1", "", 5500100.12, 7500200.34, 99.87}, got.points[0], "P1");
  test::ExpectPoint({"P2", "mur", 5500300.00, 7500400.00, N}, got.points[1], "P2");
  EXPECT_EQ(report.skippedCount, 5u);
  EXPECT_EQ(report.firstSkipped, 1u);
}

TEST(PointsFreeForm, IniTestChoosesTngOnlyForANonEmptyFormatVersion) {
  struct Case {
    const char* text;
    PointFormat expected;
  };
  const Case cases[] = {
      {"[OPCJE]\nWersjaFormatu=1.0\n", PointFormat::kTng},
      {"[opcje]\n  wersjaformatu = 2 \n", PointFormat::kTng},
      {"[Inne]\nx=1\n[OPCJE]\nWersjaFormatu=3\n", PointFormat::kTng},
      {"[OPCJE]\nWersjaFormatu=\n", PointFormat::kTxt},
      {"[OPCJE]\nWersjaFormatu=   \n", PointFormat::kTxt},
      {"[INNE]\nWersjaFormatu=1\n", PointFormat::kTxt},
      {"WersjaFormatu=1\n[OPCJE]\n", PointFormat::kTxt},
      {"P1 5500100.12 7500200.34\n", PointFormat::kTxt},
      {"", PointFormat::kTxt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseFreeFormVariant(c.text), c.expected) << "'" << c.text << "'";
}

TEST(PointsSurveyRecords, KnownCoordinateRecordsGivePoints) {
  CheckLines(PointFormat::kRaw, {
      {"SP,PN100,N 5000.000,E 2000.000,EL100.000,--CP", true, {"100", "CP", 5000, 2000, 100}},
      {"GS,PN12,N 5000.123,E 4000.456,EL101.200,--PKT", true, {"12", "PKT", 5000.123, 4000.456, 101.2}},
      {"DE,PN7,E 2000.5,N 5000.25", true, {"7", "", 5000.25, 2000.5, 0}},
      // Absent coordinate fields read 0, as the field programs' readers do.
      {"SP,PN8", true, {"8", "", 0, 0, 0}},
      {"GS,NE12,N 1.5", true, {"", "", 1.5, 0, 0}},
      // Other records and comment-wrapped ones hold no point.
      {"GPS,PN6033,LA45.04,LN-67.02,EL-6.34,--MON", false, {}},
      {"--GS,PN6033,N 7342059.1108,E 2456877.5971,EL-8.4163,--MON", false, {}},
      {"OC,OP1,N 5000,E 2000,EL100", false, {}},
      {"sp,PN1,N 1,E 2,EL3", false, {}},
      {"GS", false, {}},
      {"SP,", true, {"", "", 0, 0, 0}},
  });
}

TEST(PointsGsi, WordsElevenAndEightyOneToThreeGiveThePoint) {
  CheckLines(PointFormat::kGsi, {
      // GSI-8 block with millimetres.
      {"110001+00000001 21.322+03496940 81..00+00515836 82..00+00525871 83..00+00003079",
       true, {"1", "", 525.871, 515.836, 3.079}},
      // Unit digits: 0/1 mm, 2-5 m, 6/7 1/10 mm, 8 1/100 mm, others m.
      {"110002+0000P100 81..00+12345678", true, {"P100", "", N, 12345.678, N}},
      {"110003+0000P100 81..06+12345678", true, {"P100", "", N, 1234.5678, N}},
      {"110004+0000P100 81..17+12345678 82..18-12345678 83..12+00000123", true,
       {"P100", "", -123.45678, 1234.5678, 123}},
      {"110005+0000P100 81..09+00000042 82..0x+00000042", true, {"P100", "", 0.042, 42, N}},
      // GSI-16 word with a leading "*" on the line.
      {"*110002+00000000GDEM5415 21.024+0000000003545100 82..00+0000000005500123",
       true, {"GDEM5415", "", 5500.123, N, N}},
      // Only the last signed part of word 11 is the number.
      {"11....+12+0000A7 82..00+1000", true, {"A7", "", 1, N, N}},
      // A block without word 11 and coordinates: nothing to deliver.
      {"21.322+03496940 22.322+09364360", false, {}},
      {"*", false, {}},
      {"11", false, {}},
      // A short word reads as little as it has.
      {"11 12", false, {}},
      {"110006 82..0", true, {"", "", 0, N, N}},
  });
}

// The block of a station setup carries the station's coordinates in words
// 84 (easting), 85 (northing) and 86 (height), with their unit digits.
TEST(PointsGsi, StationWordsGiveAPointWithoutWordsEightyOneToThree) {
  CheckLines(PointFormat::kGsi, {
      {"110021+0000ST01 25.342+12345670 84..10+00512345 85..10+00467890 86..10-00001234 "
       "87..10+00001500 88..10+00001550",
       true, {"ST01", "", 467.890, 512.345, -1.234}},
      {"*110022+00000000000ST02 84..16+0000000075001234 85..16+0000000057843210", true,
       {"ST02", "", 5784.321, 7500.1234, N}},
      {"110023+0000ST03 86..10+00000250", true, {"ST03", "", N, N, 0.25}},
      // A target word makes the block a measured point: its words count.
      {"110024+0000P5 81..00+00001000 84..00+00009000 85..00+00009000 86..00+00009000", true,
       {"P5", "", N, 1, N}},
      {"110025+0000P6 83..00+00000500 85..00+00009000", true, {"P6", "", N, N, 0.5}},
  });
}

}  // namespace
}  // namespace pelmorant
