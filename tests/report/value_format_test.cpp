/*
 * Checks the helpers that turn report text into numbers and back: packed and hemisphere-tagged
 * angles, solution codes, stream names, fixed-point numbers, day-first dates and time-of-day
 * shifts. Each test compares fixed inputs with exact or near results.
 */
#include "report/value_format.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/datetime.h"

namespace pelmorant {
namespace {

// After the point, two digits are minutes, the next two whole seconds, and any further digits the
// seconds' fraction. So 52.30455 reads as 52°30'45.5" and 52.1234567 as 52°12'34.567"; the sign
// covers the whole value, so -0.3000 is -0.5.
TEST(PackedDegrees, ReadsMinutesSecondsAndFractions) {
  struct Case {
    const char* text;
    double degrees;
  } const cases[] = {
      {"52.3000", 52.5},
      {"52.30", 52.5},
      {"52.3", 52.0},      // a lone minutes digit is ignored
      {"52.305", 52.5},    // a lone seconds digit is ignored
      {"52.30455", 52 + 30 / 60.0 + 45.5 / 3600},
      {"-0.3000", -0.5},
      {"-21.3000", -21.5},
      {"21", 21.0},
      {"52.1234567", 52 + 12 / 60.0 + 34.567 / 3600},
  };
  for (const auto& c : cases) EXPECT_NEAR(ParsePackedDegrees(c.text), c.degrees, 1e-12) << c.text;
}

// A letter where a minutes digit belongs makes the parse throw instead of returning a partial
// value.
TEST(PackedDegrees, NonDigitMinutesEndTheRun) {
  EXPECT_THROW(ParsePackedDegrees("52.x500"), std::runtime_error);
}

// S and W give a negative value, and degree marks, quotes and spaces all separate fields. " N52 30
// 36 " reads as 52 + 30/60 + 36/3600 = 52.51, while fewer than three fields give 0.
TEST(DmsText, ReadsHemisphereAndSeparators) {
  EXPECT_NEAR(ParseDmsText("S12°30'00\""), -12.5, 1e-12);
  EXPECT_NEAR(ParseDmsText(" N52 30 36 "), 52.51, 1e-12);
  EXPECT_NEAR(ParseDmsText("W066°56'59.0\""), -(66 + 56 / 60.0 + 59 / 3600.0), 1e-12);
  EXPECT_EQ(ParseDmsText("12 30"), 0.0);  // two words only
  EXPECT_EQ(ParseDmsText(""), 0.0);
}

// Codes 10 and 4 share a name; empty, non-numeric and fractional codes fall to the unknown label.
TEST(SolutionName, NamesEveryCode) {
  struct Case {
    const char* gm;
    const char* name;
  } const cases[] = {{"1", "User"},  {"2", "Auto"}, {"3", "Float"}, {"4", "Fix"},
                     {"5", "Copied"}, {"6", "Code"}, {"7", "WASS"},  {"10", "Fix"},
                     {"8", "Unk."},  {"", "Unk."},  {"x", "Unk."},  {"4.5", "Unk."}};
  for (const auto& c : cases) EXPECT_EQ(SolutionName(c.gm), c.name) << c.gm;
}

// The upper-case marker must touch an underscore on at least one side.
TEST(NetworkStream, NeedsAnUnderscoreNextToTheMarker) {
  EXPECT_TRUE(IsNetworkStream("VRS_RTCM32"));
  EXPECT_TRUE(IsNetworkStream("NAWGEO_VRS_3_1"));
  EXPECT_TRUE(IsNetworkStream("EUPOS_MAC"));
  EXPECT_FALSE(IsNetworkStream("NAWGEOVRS"));
  EXPECT_FALSE(IsNetworkStream("vrs_lower"));
  EXPECT_FALSE(IsNetworkStream(""));
}

// A negative width pads on the left and a positive one on the right. A comma is read as the
// decimal point, and a rounded negative zero loses its sign.
TEST(FormatNumberText, RoundsAndPads) {
  EXPECT_EQ(FormatNumberText("2", 0, 3), "2.000");
  EXPECT_EQ(FormatNumberText("", 0, 3), "");
  EXPECT_EQ(FormatNumberText("2", -8, 3), "   2.000");
  EXPECT_EQ(FormatNumberText("2", 8, 3), "2.000   ");
  EXPECT_EQ(FormatNumberText("0,0625", 0, 3), "0.062");  // ties to even
  EXPECT_EQ(FormatNumberText("-0.0001", 0, 3), "0.000");
}

TEST(FormatDayMonthYear, DayFirstWithLeadingZeros) {
  EXPECT_EQ(FormatDayMonthYear(EncodeDate(2014, 7, 6)), "06-07-2014");
  EXPECT_EQ(FormatDayMonthYear(EncodeDate(2026, 12, 31) + EncodeTime(23, 59, 59)), "31-12-2026");
  EXPECT_EQ(FormatDayMonthYear(EncodeDate(999, 1, 2)), "02-01-0999");
}

// The offset is in minutes, UTC minus local, and results wrap past midnight. Unreadable time text
// gives an empty string.
TEST(TimeOfDay, MovesByTheZoneOffsetAndWraps) {
  // Local time one hour ahead of UTC: the offset (UTC minus local) is -60.
  EXPECT_EQ(LocalToGmtTimeText("00:30:00", -60), "23:30:00");
  EXPECT_EQ(GmtToLocalTimeText("23:30:00", -60), "00:30:00");
  // With a bias of +60 minutes (UTC ahead of local).
  EXPECT_EQ(LocalToGmtTimeText("00:30:00", 60), "01:30:00");
  EXPECT_EQ(GmtToLocalTimeText("00:30:00", 60), "23:30:00");
  EXPECT_EQ(LocalToGmtTimeText("not a time", 60), "");
}

}  // namespace
}  // namespace pelmorant
