// The line reader of `pelmorant coords`: what is a point, what is a bad
// line and why, and the output of a point.
#include "geodesy/coords_line.h"

#include <gtest/gtest.h>

#include <string>

#include "geodesy/geodesy.h"

namespace pelmorant {
namespace {

TEST(CoordsLine, PointsEmptyAndBadLines) {
  struct Case {
    std::string line;
    CoordsLineKind kind;
    double x, y;        // metres, for a point
    std::string error;  // part of the message, for a bad line
  };
  using enum CoordsLineKind;
  const Case cases[] = {
      {"5762899,772 7500000,000", kPoint, 5762899.772, 7500000.0, ""},
      {"\t459309.209  \v 500000.000\f", kPoint, 459309.209, 500000.0, ""},
      {"+5.7e6 -7.5E+06", kPoint, 5.7e6, -7.5e6, ""},
      {"-0 .5", kPoint, 0, 0.5, ""},
      {"1e8 -1e8", kPoint, 1e8, -1e8, ""},  // the edge of the plane range
      {"", kEmpty, 0, 0, ""},
      {" \t ", kEmpty, 0, 0, ""},
      {"12a 5", kBad, 0, 0, "\"12a\" is not a number"},
      {"1 2 3", kBad, 0, 0, "expected two numbers, x (northing) and y (easting), found 3 fields"},
      {"5762899.772", kBad, 0, 0, "found 1 fields"},
      {"nan 1", kBad, 0, 0, "\"nan\" is not a number"},
      {"1 inf", kBad, 0, 0, "\"inf\" is not a number"},
      {"1 -infinity", kBad, 0, 0, "\"-infinity\" is not a number"},
      {"1e400 1", kBad, 0, 0, "\"1e400\" is not a number"},
      {"0x10 1", kBad, 0, 0, "\"0x10\" is not a number"},
      {"++1 1", kBad, 0, 0, "\"++1\" is not a number"},
      {"1,5,5 1", kBad, 0, 0, "\"1,5,5\" is not a number"},
      // Beyond any survey: once printed as "-nan -nan".
      {"1e20 1e20", kBad, 0, 0, "\"1e20\" is beyond any plane coordinate"},
      {"1 -100000000.001", kBad, 0, 0, "\"-100000000.001\" is beyond"},
      // Control bytes are shown as U+FFFD, so the message stays one line
      // (a fuzz finding: a field with a line feed broke the message).
      {std::string("1\n\0x 2", 6), kBad, 0, 0, "\"1\xEF\xBF\xBD\xEF\xBF\xBDx\" is not a number"},
      // A long field is cut, and not inside a character.
      {std::string(39, '7') + "\xC5\x82" + "9 1", kBad, 0, 0,
       "\"" + std::string(39, '7') + "...\" is not a number"},
  };
  for (const Case& c : cases) {
    const CoordsLine parsed = ParseCoordsLine(c.line);
    EXPECT_EQ(parsed.kind, c.kind) << c.line;
    if (c.kind == kPoint) {
      EXPECT_DOUBLE_EQ(parsed.northingM, c.x) << c.line;
      EXPECT_DOUBLE_EQ(parsed.eastingM, c.y) << c.line;
    }
    if (c.kind == kBad) {
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.line << " gives: " << parsed.error;
    } else {
      EXPECT_EQ(parsed.error, "") << c.line;
    }
  }
}

TEST(CoordsLine, ZoneOfA2000Easting) {
  const struct {
    double eastingM;
    int zone;
  } cases[] = {{7500000.0, 7}, {5300000.0, 5}, {6999999.999, 6}, {8700000.0, 8},
               {4500000.0, 0}, {9500000.0, 0}, {500000.0, 0},  {-7500000.0, 0},
               {75000000.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(Pl2000ZoneOfEasting(c.eastingM), c.zone) << c.eastingM;
}

TEST(CoordsLine, OutputOfAPoint) {
  Geodesy geodesy;
  ASSERT_TRUE(geodesy.SetSourceSystem("2000/7"));
  // On the central meridian: L is 21° exactly.
  const std::string text = LatLonText(geodesy, 5762899.772, 7500000.0);
  EXPECT_EQ(text.substr(text.find(' ')), " 21.000000000");
  EXPECT_EQ(text.find('.'), 2u);
  EXPECT_EQ(text.size(), 2 * 12 + 1u);
  // So far outside that the stereographic projection has no result: a fuzz
  // finding, once "nan nan".
  ASSERT_TRUE(geodesy.SetSourceSystem("GUGiK-80"));
  EXPECT_EQ(LatLonText(geodesy, 5.7e7, -7.5e6), "");
}

}  // namespace
}  // namespace pelmorant
