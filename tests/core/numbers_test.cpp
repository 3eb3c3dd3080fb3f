/*
 * Tests the number helpers: lenient ParseNumber, the whole-text checks IsNumber and TryParseInt,
 * rounding with ties to even, fixed-point text with a point and no negative zero, packed
 * degrees-minutes-seconds, and plane geometry. Two randomized tests compare the allocation-free
 * FormatFixed and FormatNumberFixed with what the slower functions give when combined. A third
 * checks that ParseNumber matches std::from_chars. Fixed seeds make each run use the same inputs.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "test_random.h"

namespace pelmorant {
namespace {

TEST(ParseNumber, LenientReadingRules) {
  struct Case {
    const char* text;
    double expected;
  };
  // Blanks, leading letters and trailing units are skipped, and "," serves as a decimal point.
  // After the first separator, later ones are dropped ("1,234.5" gives 1.2345). Overflowing or
  // underflowing exponents, "inf", a dangling "E" and "12-3" give 0. In "0x1A" reading stops at
  // the "x", which gives 1.
  const Case cases[] = {
      {" +12,50 m", 12.5}, {"N52.1", 52.1},   {"", 0},        {"abc", 0},
      {"1.234.5", 1.2345}, {"1.234,5", 1.2345}, {"1,234.5", 1.2345},
      {"e5", 5},           {"E-3", -3},        {"12-3", 0},    {"1.5E", 0},
      {"-7.25", -7.25},    {"1.5e3", 1500},    {"2E-2", 0.02}, {",5", 0.5},
      {"5.", 5},           {"--5", 0},         {"-", 0},       {"1e400", 0},
      {"1e-400", 0},       {"  42  ", 42},     {"inf", 0},     {"0x1A", 1},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.expected) << "'" << c.text << "'";
  }
}

TEST(IsNumber, WholeTextMustBeANumber) {
  struct Case {
    const char* text;
    bool expected;
  };
  // Leading blanks are allowed but trailing ones are not. An underflowing exponent is accepted
  // ("1e-400" is true), while an overflowing one is rejected. Mixed separators and repeated signs
  // make the text invalid.
  const Case cases[] = {
      {"12", true},     {" \t12.5", true}, {"1,5", true},  {"+3", true},  {"-3e-2", true},
      {".5", true},     {"", false},       {" ", false},   {"12 ", false}, {"12a", false},
      {"1.5E", false},  {"1e400", false},  {"1e-400", true}, {"nan", false}, {"inf", false},
      {"1,234.5", false}, {"--1", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNumber(c.text), c.expected) << "'" << c.text << "'";
  }
}

TEST(TryParseInt, WholeDecimalIntegersOnly) {
  long long v = -1;
  EXPECT_TRUE(TryParseInt("42", v));
  EXPECT_EQ(v, 42);
  EXPECT_TRUE(TryParseInt("-7", v));
  EXPECT_EQ(v, -7);
  EXPECT_TRUE(TryParseInt("+7", v));
  EXPECT_EQ(v, 7);
  v = 99;
  // The rejected inputs include blanks, a decimal point, doubled signs and a value beyond the
  // range of long long.
  for (const char* bad : {"", " 1", "1 ", "1.0", "+-1", "++1", "x", "99999999999999999999"}) {
    EXPECT_FALSE(TryParseInt(bad, v)) << "'" << bad << "'";
  }
  EXPECT_EQ(v, 99);  // untouched on failure
}

TEST(RoundToDigits, TiesToEvenAndRange) {
  struct Case {
    double x;
    int d;
    double expected;
  };
  // d is the power of ten of the last digit kept: -2 keeps hundredths and 1 rounds to tens. 1235
  // at tens is 123.5 tens, a tie, which goes to the even 124, giving 1240. 1234.5 is 123.45 tens,
  // not a tie, giving 1230.
  const Case cases[] = {
      {0.125, -2, 0.12}, {0.375, -2, 0.38}, {2.5, 0, 2},     {3.5, 0, 4},
      {-2.5, 0, -2},     {-3.5, 0, -4},     {1234.5, 1, 1230}, {1235, 1, 1240},
      {1.0e30, -2, 1.0e30},  // beyond 2^64 after scaling: left as is
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(RoundToDigits(c.x, c.d), c.expected, std::fabs(c.expected) * 1e-15)
        << c.x << " at " << c.d;
  }
  EXPECT_TRUE(std::isnan(RoundToDigits(std::nan(""), 0)));
  // Digit positions beyond ±20 throw invalid_argument; ±20 itself is accepted.
  EXPECT_THROW(RoundToDigits(1, 21), std::invalid_argument);
  EXPECT_THROW(RoundToDigits(1, -21), std::invalid_argument);
  EXPECT_NO_THROW(RoundToDigits(1, -20));
  EXPECT_NO_THROW(RoundToDigits(1, 20));
}

TEST(FloatToFixed, PointDecimalsAndNoNegativeZero) {
  struct Case {
    double x;
    int n;
    const char* expected;
  };
  // Ties round to even as in RoundToDigits (0.125 gives "0.12", 2.5 gives "2"). The separator is
  // always ".". A result that rounds to zero, even from -0.0, has no minus sign.
  const Case cases[] = {
      {0.125, 2, "0.12"},  {0.375, 2, "0.38"},   {-0.0001, 2, "0.00"},
      {-0.0, 3, "0.000"},  {-1.005, 0, "-1"},    {1234.5678, 3, "1234.568"},
      {2.5, 0, "2"},       {-12.25, 1, "-12.2"}, {1e20, 1, "100000000000000000000.0"},
      {7, 20, "7.00000000000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToFixed(c.x, c.n), c.expected) << c.x << " with " << c.n;
  }
  EXPECT_THROW(FloatToFixed(1, 21), std::invalid_argument);
  EXPECT_EQ(FloatToFixedPlain(-0.0001, 2), "0.00");
  EXPECT_EQ(FloatToFixedPlain(0.125, 2), "0.12");
  EXPECT_EQ(FloatToFixedPlain(52.1, 4), "52.1000");
}

TEST(DegToPackedDms, PackedForm) {
  struct Case {
    double degrees;
    const char* expected;
  };
  // Packed form: whole degrees, then two digits of minutes and two of seconds after the point,
  // then the fraction of a second. For example 52.5° is 52°30'00", giving "52.3000000000000". The
  // sign is kept even when the degrees are 0.
  const Case cases[] = {
      {52.5, "52.3000000000000"},
      {-52.5, "-52.3000000000000"},
      {-0.5, "-0.3000000000000"},
      {0, "0.0000000000000"},
      {21.0 + 1.0 / 60 + 2.5 / 3600, "21.0102500000000"},
      // the fraction of a second rounds up to 1: no carry, nothing appended
      {10.0 + 59.9999999999 / 3600, "10.0059"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DegToPackedDms(c.degrees), c.expected) << c.degrees;
  }
}

TEST(PlaneArithmetic, DistancesAndAngles) {
  const double tol = 1e-12;  // metres, radians
  EXPECT_NEAR(Distance2D(0, 0, 3, 4), 5, tol);
  EXPECT_NEAR(Distance3D(1, 1, 1, 3, 4, 7), 7, tol);
  // x = r·cos and y = r·sin: radius 2 at π/6 gives (√3, 1).
  const PlaneVector v = PolarToRect(2, std::numbers::pi / 6);
  EXPECT_NEAR(v.x, std::sqrt(3.0), tol);
  EXPECT_NEAR(v.y, 1, tol);
  // The first argument is y and the second x. The results lie on both sides of ±π: 3π/4 in the
  // second quadrant, -3π/4 in the third.
  EXPECT_NEAR(ArcTan2(1, -1), 3 * std::numbers::pi / 4, tol);
  EXPECT_NEAR(ArcTan2(-1, -1), -3 * std::numbers::pi / 4, tol);
}

}  // namespace
}  // namespace pelmorant

namespace pelmorant {
namespace {

// The digits written without allocating are those of the rounded double
// formatted in full, over values of every size a report meets and beyond.
TEST(FormatFixed, WritesTheDigitsOfTheRoundedValue) {
  test::Xorshift next(88172645463325252ull);
  for (int i = 0; i < 200000; ++i) {
    // n gives 0 to 15 decimals. The magnitude ranges from 10^-6 to 10^15, so values run from tiny
    // fractions to 22-digit numbers.
    const int n = static_cast<int>(next() % 16);
    const double magnitude = std::pow(10.0, static_cast<double>(next() % 22) - 6);
    double x = static_cast<double>(next() % 100000000) / 1e8 * magnitude;
    if (next() % 2) x = -x;
    // Every seventh value is moved exactly half a unit past a rounded value at n decimals, so ties
    // are tested often.
    if (i % 7 == 0) x = std::round(x * std::pow(10.0, n)) / std::pow(10.0, n) + 0.5 * std::pow(10.0, -n);
    // The reference rounds first and then formats with the allocating function; FormatFixed must
    // give the same text.
    const std::string expected = FloatToFixedPlain(RoundToDigits(x, -n), n);
    char out[kFixedCapacity];
    // FormatFixed returns the number of characters it wrote into out.
    ASSERT_EQ(std::string(out, FormatFixed(x, n, out)), expected) << x << " n=" << n;
  }
  EXPECT_EQ(std::string(Fixed(-0.0, 3)), "0.000");
  EXPECT_EQ(std::string(Fixed(-0.0004, 3)), "0.000");
  EXPECT_EQ(std::string(Fixed(2.5, 0)), "2");
  // 1e300 has 301 integer digits; with the point and 2 decimals that makes 304 characters, which
  // must fit in kFixedCapacity.
  EXPECT_EQ(std::string(Fixed(1e300, 2)).size(), 304u);
  EXPECT_EQ(std::string(Fixed(std::numeric_limits<double>::infinity(), 2)), "inf");
}

}  // namespace
}  // namespace pelmorant

namespace pelmorant {
namespace {

// Numbers read and written from their text give what reading the number
// and formatting the double gives, plain or not.
TEST(FormatNumberFixed, SameAsParsingAndFormatting) {
  // Random sequences of these pieces make well-formed and malformed texts: long digit runs,
  // separators, signs, exponents, blanks and junk.
  const std::string_view pieces[] = {"0", "1", "5", "9", "00", ".", "-", "5785000", ".0000", ".5",
                                     "0058", "e3", ",", " ", "12345678901234567", "x"};
  test::Xorshift next(0x2545F4914F6CDD1Dull);
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    for (auto k = next() % 5 + 1; k > 0; --k) text += pieces[next() % std::size(pieces)];
    // The high bits of the generator give 0 to 7 decimals.
    const int n = static_cast<int>(next() >> 40) % 8;
    char expected[kFixedCapacity], got[kFixedCapacity];
    // The reference parses the text to a double first and then formats it. FormatNumberFixed,
    // which works from the text, must give the same characters.
    const std::string_view want(expected, FormatFixed(ParseNumber(text), n, expected));
    ASSERT_EQ(std::string_view(got, FormatNumberFixed(text, n, got)), want) << '"' << text << "\" n=" << n;
  }
}

// Plain numbers are read directly; the value is the correctly rounded one.
TEST(ParseNumber, PlainNumbersAreCorrectlyRounded) {
  std::uint64_t state = 99;
  for (int i = 0; i < 100000; ++i) {
    // A 64-bit linear congruential step; its high bits place the point, its low bit chooses the
    // sign.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    std::string text = std::to_string(state % 100000000000000000ull);
    // state >> 60 puts the point 0 to 15 places from the right; min keeps the position inside the
    // text.
    text.insert(text.size() - std::min<std::size_t>(text.size(), state >> 60), ".");
    if (state & 1) text.insert(0, "-");
    double expected = 0;
    // from_chars gives the correctly rounded double, and ParseNumber must match it exactly.
    std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_EQ(ParseNumber(text), expected) << text;
  }
}

}  // namespace
}  // namespace pelmorant
