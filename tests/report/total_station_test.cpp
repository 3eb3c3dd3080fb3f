// Total-station sections: the station, the backsight check against known
// coordinates and the side shots computed from the oriented station.
#include <gtest/gtest.h>

#include <string>

#include "core/numbers.h"
#include "report/report_fixture.h"

namespace pelmorant {
namespace {

// Blank-separated words of a row.
StringList Words(const std::string& row) {
  StringList words;
  std::size_t i = 0;
  while ((i = row.find_first_not_of(' ', i)) != std::string::npos) {
    const std::size_t end = row.find(' ', i);
    words.push_back(row.substr(i, end - i));
    i = end;
  }
  return words;
}

class TotalStation : public testing::ReportFixture {};

// Station 1 in the 2000 grid, zone 7: instrument height 1.500, rod 1.300, so
// the instrument axis stands at 101.500. Backsight point 2 lies at azimuth
// 50 grads; read at 10 grads on the circle it gives an orientation of 40.
const StringList kSetup = {
    "DE,PN2,N 5784500.000,E 7501100.000,EL101.000,--RP",
    "LS,HI1.500,HR1.300",
    "OC,OP1,N 5784400.000,E 7501000.000,EL100.000,--ST",
    "BK,OP1,BP2,BS50.0000,BC10.0000",
    "BD,OP1,FP2,AR10.0000,ZE99.6400,SD141.430,--RP",
};
constexpr double kX0 = 5784400.000, kY0 = 7501000.000;

struct ShotCase {
  const char* line;
  double x, y, h;  // metres
};

TEST_F(TotalStation, SideShotsAreComputedInGrads) {
  // Azimuth = circle reading + 40 grads; h = 101.500 + SD·cos Z − 1.300.
  const ShotCase cases[] = {
      // 100 grads: due east
      {"SS,OP1,FP10,AR60.0000,ZE100.0000,SD50.000,--PL", kX0, kY0 + 50, 100.2},
      // 200 grads: due south
      {"SS,OP1,FP11,AR160.0000,ZE100.0000,SD25.000,--PL", kX0 - 25, kY0, 100.2},
      // a full circle, zenith 50 grads: horizontal and vertical parts alike
      {"SS,OP1,FP12,AR360.0000,ZE50.0000,SD20.000,--PL", kX0 + 14.1421356, kY0, 114.3421356},
      // 50 grads: north-east
      {"SS,OP1,FP13,AR10.0000,ZE100.0000,SD10.000,--PL", kX0 + 7.0710678, kY0 + 7.0710678, 100.2},
      // 40 grads (36 degrees) and looking down by 50 grads
      {"SS,OP1,FP14,AR0.0000,ZE150.0000,SD10.000,--PL", kX0 + 5.7206140, kY0 + 4.1562694,
       93.1289322},
  };
  StringList raw = kSetup;
  for (const auto& c : cases) raw.push_back(c.line);
  // The coordinate list shows millimetres: the half of one is the tolerance.
  const StringList rows = CoordinateList(raw);
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    const StringList w = Words(rows[i]);
    ASSERT_EQ(w.size(), 7u) << rows[i];
    EXPECT_EQ(w[0], "1" + std::to_string(i));
    EXPECT_NEAR(ParseNumber(w[1]), cases[i].x, 0.0005);
    EXPECT_NEAR(ParseNumber(w[2]), cases[i].y, 0.0005);
    EXPECT_NEAR(ParseNumber(w[3]), cases[i].h, 0.0005);
    EXPECT_EQ(w[4], "0.001");  // mp and mh of a side shot
    EXPECT_EQ(w[5], "0.001");
    EXPECT_EQ(w[6], "PL");
  }
}

TEST_F(TotalStation, SectionsOfAnOrientedStation) {
  StringList raw = kSetup;
  raw.push_back("SS,OP1,FP10,AR60.0000,ZE100.0000,SD50.000,--PL");
  raw.push_back("SS,OP1,FP11,AR160.0000,ZE100.0000,SD25.000,--PL");
  EXPECT_EQ(Run(raw),
            "Stanowisko tachimetryczne\n"
            "Nr           x            y            h        Wys. instrumentu\n"
            "1            5784400.000  7501000.000  100.000  1.500\n"
            "\n"
            "Nawiązanie tachimetryczne\n"
            "Nr           x            y            h        Kąt poziomy  Kąt pionowy  "
            "Odl. skośna  H.tycz  o.poz. o.pion.\n"
            "2            5784500.000  7501100.000  101.000  10.00000     99.64000     "
            "141.430      1.300    0.006  0.000 \n"
            "\n"
            "Pomiary tachimetryczne\n"
            "Nr           x            y            h        Kąt poziomy  Kąt pionowy  "
            "Odl. skośna  H.tycz  Kod\n"
            "10           5784400.000  7501050.000  100.200  60.00000     100.00000    "
            "50.000       1.300   PL\n"
            "11           5784375.000  7501000.000  100.200  160.00000    100.00000    "
            "25.000       1.300   PL\n");
}

TEST_F(TotalStation, UnknownBacksightLeavesTheStationUnoriented) {
  const StringList raw = {
      "LS,HI1.500,HR1.300",
      "OC,OP1,N 5784400.000,E 7501000.000,EL100.000",
      "SS,OP1,FP9,AR60.0000,ZE100.0000,SD50.000,--PL",  // before any backsight
      "BK,OP1,BP77,BS0.0000,BC0.0000",                   // 77 is not known
      "BD,OP1,FP77,AR0.0000,ZE100.0000,SD30.000",
      "SS,OP1,FP10,AR60.0000,ZE100.0000,SD50.000,--PL",
  };
  EXPECT_EQ(Run(raw),
            "Stanowisko tachimetryczne\n"
            "Nr           x            y            h        Wys. instrumentu\n"
            "1            5784400.000  7501000.000  100.000  1.500\n"
            "\n"
            "Pomiary tachimetryczne\n"
            "Nr           Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  Kod\n"
            "9            60.00000     100.00000    50.000       1.300   PL\n"
            "\n"
            "Nawiązanie tachimetryczne\n"
            "Nr           Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  \n"
            "77           0.00000      100.00000    30.000       1.300   \n"
            "\n"
            "Pomiary tachimetryczne\n"
            "Nr           Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  Kod\n"
            "10           60.00000     100.00000    50.000       1.300   PL\n");
  EXPECT_TRUE(CoordinateList(raw).empty());
}

TEST_F(TotalStation, NewSetupClearsTheOrientation) {
  StringList raw = kSetup;
  raw.push_back("SS,OP1,FP10,AR60.0000,ZE100.0000,SD50.000");
  raw.push_back("OC,OP10,N 5784400.000,E 7501050.000,EL100.000");
  raw.push_back("SS,OP10,FP20,AR60.0000,ZE100.0000,SD50.000");
  const std::string text = Run(raw);
  const StringList rows = CoordinateList(raw);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Words(rows[0])[0], "10");
  EXPECT_NE(text.find("\nPomiary tachimetryczne\nNr           Kąt poziomy"), std::string::npos)
      << text;
}

TEST_F(TotalStation, InstrumentHeightAfterTheSetupServesTheNextSetup) {
  const StringList raw = {
      "DE,PN2,N 5784500.000,E 7501000.000,EL100.000",
      "OC,OP1,N 5784400.000,E 7501000.000,EL100.000",
      "LS,HI1.600,HR0.000",  // after the setup: not part of station 1
      "BK,OP1,BP2,BS0.0000,BC0.0000",
      "BD,OP1,FP2,AR0.0000,ZE100.0000,SD100.000",
      "SS,OP1,FP10,AR0.0000,ZE100.0000,SD10.000",
      "OC,OP1,N 5784400.000,E 7501000.000,EL100.000",
      "BK,OP1,BP2,BS0.0000,BC0.0000",
      "SS,OP1,FP11,AR0.0000,ZE100.0000,SD10.000",
  };
  EXPECT_EQ(CoordinateList(raw),
            (StringList{"10           5784410.000  7501000.000  100.000  0.001  0.001  ",
                        "11           5784410.000  7501000.000  101.600  0.001  0.001  "}));
}

TEST_F(TotalStation, RodHeightMarkerLeavesShotsAndTheNextGnssPointWithoutHeight) {
  StringList raw = kSetup;
  raw.push_back("LS,HI1.500,HR99.000");
  raw.push_back("SS,OP1,FP10,AR60.0000,ZE100.0000,SD50.000,--PL");
  raw.push_back("GS,PN20,N 5784410.000,E 7501010.000,EL100.500,--GPS");
  raw.push_back("LS,HI1.500,HR1.300");
  raw.push_back("SS,OP1,FP11,AR60.0000,ZE100.0000,SD50.000,--PL");
  const std::string text = Run(raw);
  EXPECT_EQ(CoordinateList(raw),
            (StringList{"10           5784400.000  7501050.000           0.001         PL",
                        "20           5784410.000  7501010.000           0.001         GPS",
                        "11           5784400.000  7501050.000  100.200  0.001  0.001  PL"}));
  EXPECT_NE(text.find("10           5784400.000  7501050.000           60.00000     100.00000    "
                      "50.000               PL\n"),
            std::string::npos)
      << text;
}

TEST_F(TotalStation, BacksightWithoutAShotOrHeightShowsNoDeviation) {
  const std::string text = Run({
      "DE,PN2,N 5784500.000,E 7501000.000",  // no height
      "LS,HI1.500,HR1.300",
      "OC,OP1,N 5784400.000,E 7501000.000,EL100.000",
      "BK,OP1,BP2,BS0.0000,BC0.0000",
      "BD,OP1,FP2,AR0.0000,ZE100.0000,SD100.010",
      "BK,OP1,BP2,BS0.0000,BC0.0000",  // the last line: no shot follows
  });
  EXPECT_NE(text.find("2            5784500.000  7501000.000           0.00000      100.00000    "
                      "100.010      1.300    0.010        \n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("2            5784500.000  7501000.000           0.00000                   "
                      "             1.300                 \n"),
            std::string::npos)
      << text;
}

TEST_F(TotalStation, BacksightOnTheStationGivesNoOrientation) {
  EXPECT_TRUE(CoordinateList({
                                 "DE,PN2,N 5784400.000,E 7501000.000,EL100.000",
                                 "OC,OP1,N 5784400.000,E 7501000.000,EL100.000",
                                 "BK,OP1,BP2,BS0.0000,BC0.0000",
                                 "SS,OP1,FP10,AR0.0000,ZE100.0000,SD10.000",
                             })
                  .empty());
}

TEST_F(TotalStation, SideShotsNeverJoinAGnssTable) {
  StringList raw = kSetup;
  raw.push_back("SS,OP1,FP10,AR60.0000,ZE100.0000,SD50.000,--PL");
  raw.push_back("GS,PN20,N 5784410.000,E 7501010.000,EL100.500,--GPS");
  raw.push_back("SS,OP1,FP11,AR60.0000,ZE100.0000,SD50.000,--PL");
  const std::string text = Run(raw);
  const auto gnss = text.find("Pomiary GNSS");
  ASSERT_NE(gnss, std::string::npos) << text;
  EXPECT_NE(text.find("\n\nPomiary tachimetryczne\n", gnss), std::string::npos) << text;
}

TEST_F(TotalStation, CodeColumnFollowsItsOption) {
  options.CheckBoxCode = false;
  StringList raw = kSetup;
  raw.push_back("SS,OP1,FP10,AR60.0000,ZE100.0000,SD50.000,--PL");
  const std::string text = Run(raw);
  EXPECT_EQ(text.find("Kod"), std::string::npos);
  EXPECT_EQ(text.find("PL\n"), std::string::npos);
}

}  // namespace
}  // namespace pelmorant
