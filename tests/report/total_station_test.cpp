// Total-station sections: the station with its heights and the file's mode,
// the backsight check against known coordinates, and the side shots and
// angle-set readings computed from the oriented station, in grads or in
// degrees written as DDD.MMSS.
#include <gtest/gtest.h>

#include <string>

#include "core/numbers.h"
#include "report/report_fixture.h"

namespace pelmorant {
namespace {

using testing::Words;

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

// Station 1 at 100.000 with backsight 2 due north (circle 0); shot 10 is
// level, 10 m north, so its h is 100.000 + instrument height − rod height.
TEST_F(TotalStation, HeightsOfASetupAreTheLastLsBeforeItsFirstObservation) {
  const std::string station = "OC,OP1,N 5784400.000,E 7501000.000,EL100.000";
  const std::string backsight = "BK,OP1,BP2,BS0.0000,BC0.0000";
  const std::string shot = "SS,OP1,FP10,AR0.0000,ZE100.0000,SD10.000";
  struct Case {
    const char* what;
    StringList lines;
    const char* instrumentCell;  // the station row's last cell
    const char* h;               // of point 10
  };
  const Case cases[] = {
      {"before the setup", {"LS,HI1.500,HR1.000", station, backsight, shot}, "1.500", "100.500"},
      {"after the setup", {station, "LS,HI1.500,HR1.000", backsight, shot}, "1.500", "100.500"},
      {"after the setup, over one before it",
       {"LS,HI1.200,HR1.000", station, "--TM08:00:00", "LS,HI1.500,HR1.000", backsight, shot},
       "1.500", "100.500"},
      {"wrapped in a comment after the setup",
       {station, "--LS,HI1.500,HR1.000", backsight, shot}, "1.500", "100.500"},
      // 100.000 + 1.200 − 0.800: between shots only the rod changes.
      {"between shots", {"LS,HI1.200,HR1.000", station, backsight, "LS,HI1.500,HR0.800", shot},
       "1.200", "100.400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StringList raw = {"DE,PN2,N 5784500.000,E 7501000.000,EL100.000"};
    raw.insert(raw.end(), c.lines.begin(), c.lines.end());
    const StringList lines = SplitLines(Run(raw));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2],
              "1            5784400.000  7501000.000  100.000  " + std::string(c.instrumentCell));
    const StringList rows = CoordinateList(raw);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Words(rows[0])[3], c.h) << rows[0];
  }
}

TEST_F(TotalStation, InstrumentHeightOfASetupServesTheNextSetupWithoutItsOwn) {
  const StringList raw = {
      "DE,PN2,N 5784500.000,E 7501000.000,EL100.000",
      "OC,OP1,N 5784400.000,E 7501000.000,EL100.000",
      "LS,HI1.600,HR0.000",
      "BK,OP1,BP2,BS0.0000,BC0.0000",
      "BD,OP1,FP2,AR0.0000,ZE100.0000,SD100.000",
      "SS,OP1,FP10,AR0.0000,ZE100.0000,SD10.000",
      "OC,OP1,N 5784400.000,E 7501000.000,EL100.000",
      "BK,OP1,BP2,BS0.0000,BC0.0000",
      "SS,OP1,FP11,AR0.0000,ZE100.0000,SD10.000",
  };
  EXPECT_EQ(CoordinateList(raw),
            (StringList{"10           5784410.000  7501000.000  101.600  0.001  0.001  ",
                        "11           5784410.000  7501000.000  101.600  0.001  0.001  "}));
}

// Degrees written as DDD.MMSS: the digits after the point are minutes and
// seconds. Station 1 as in kSetup (axis at 101.500, rod 1.300); backsight 2
// lies at azimuth 45° and is read at 10°30'00", so the orientation is 34.5°
// and azimuth = circle reading + 34°30'.
TEST_F(TotalStation, ModeRecordGivesTheAngleUnit) {
  const ShotCase degrees[] = {
      // 55°30' + 34°30' = 90°: due east; level
      {"SS,OP1,FP20,AR55.3000,ZE90.0000,SD50.000", kX0, kY0 + 50, 100.2},
      // 11°15' → 45°45': x = 100 cos 45.75° = 69.7790460, y = 100 sin 45.75° = 71.6301943
      // (11.15 decimal degrees would give 69.904 and 71.508)
      {"SS,OP1,FP21,AR11.1500,ZE90.0000,SD100.000", kX0 + 69.7790460, kY0 + 71.6301943, 100.2},
      // 355°30'36" → 30°00'36" = 30.01°: x = 1000 cos 30.01° = 865.9381241,
      // y = 1000 sin 30.01° = 500.1511423 (30.0036° would give y 500.0544)
      {"SS,OP1,FP22,AR355.3036,ZE90.0000,SD1000.000", kX0 + 865.9381241, kY0 + 500.1511423, 100.2},
      // zenith 60°: HD = 20 sin 60° = 17.3205081 due north, V = 10: h = 110.200
      {"SS,OP1,FP23,AR325.3000,ZE60.0000,SD20.000", kX0 + 17.3205081, kY0, 110.2},
  };
  StringList raw = {
      "MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0",
      "DE,PN2,N 5784500.000,E 7501100.000,EL101.000,--RP",
      "LS,HI1.500,HR1.300",
      "OC,OP1,N 5784400.000,E 7501000.000,EL100.000,--ST",
      "BK,OP1,BP2,BS45.0000,BC10.3000",
      // Z = 89°40'33.6": HD = 141.430 sin Z = 141.4277, V = 141.430 cos Z = 0.7998
      "BD,OP1,FP2,AR10.3000,ZE89.403360,SD141.430,--RP",
  };
  for (const auto& c : degrees) raw.push_back(c.line);
  // Grads again from the next mode record; the orientation of 34°30' is
  // 38.3333 grads, and 61.6667 grads more is due east.
  raw.push_back("MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU1");
  raw.push_back("SS,OP1,FP24,AR61.6667,ZE100.0000,SD50.000");
  const StringList rows = CoordinateList(raw);
  ASSERT_EQ(rows.size(), std::size(degrees) + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ShotCase& c = i < std::size(degrees) ? degrees[i] : degrees[0];
    SCOPED_TRACE(rows[i]);
    const StringList w = Words(rows[i]);
    EXPECT_EQ(w[0], "2" + std::to_string(i));
    EXPECT_NEAR(ParseNumber(w[1]), c.x, 0.0005);
    EXPECT_NEAR(ParseNumber(w[2]), c.y, 0.0005);
    EXPECT_NEAR(ParseNumber(w[3]), c.h, 0.0005);
  }
  // Degrees are shown as degrees, minutes and seconds. The backsight closes:
  // 141.4277 − 141.4214 and (0.7998 − 1.300) − (101.000 − 101.500).
  const std::string text = Run(raw);
  EXPECT_NE(text.find("2            5784500.000  7501100.000  101.000  10°30'00.0\"  89°40'33.6\"  "
                      "141.430      1.300    0.006  0.000 \n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("22           5785265.938  7501500.151  100.200  355°30'36.0\" 90°00'00.0\"  "
                      "1000.000     1.300   \n"),
            std::string::npos)
      << text;
}

TEST_F(TotalStation, StationSectionNamesALengthUnitOtherThanTheMetreAndTheModeNotApplied) {
  const std::string station = "OC,OP1,N 1000.000,E 2000.000,EL300.000";
  const std::string section =
      "Stanowisko tachimetryczne\n"
      "Nr           x            y            h        Wys. instrumentu\n"
      "1            1000.000     2000.000     300.000  \n";
  EXPECT_EQ(Run({
                "MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU1",  // the plain case: nothing to say
                station,
                "MO,AD1,UN2,SF0.99990000,EC0,EO0.0,AU1",
                station,
                station,  // said once
                "MO,AD0,UN0,SF0.99990000,EC0,EO0.0,AU1",
                station,
                "MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU1",
                station,
            }),
            section + "\n" + section +
                " Jednostka długości i współrzędnych: stopa amerykańska (US survey foot, "
                "1200/3937 m)\n"
                " Kierunek zerowy azymutów: południe\n"
                " Współczynnik skali (nieuwzględniony w obliczeniach): 0.99990000\n\n" +
                section + "\n" + section +
                " Jednostka długości i współrzędnych: stopa (0,3048 m)\n"
                " Kierunek zerowy azymutów: północ\n\n" +
                section +
                " Jednostka długości i współrzędnych: metr\n"
                " Współczynnik skali (nieuwzględniony w obliczeniach): 1\n");
}

// Two sets of angles at station 1 (axis at 101.500 by the LS after the
// setup) with backsight 2 due north, level, 100 m away; point 3 lies due
// east. The direct face reads 90° and zenith 90°, the reverse face 270° and
// 270°: the same point. Set 1 with rod 1.500 measures 50.000 and 50.004
// (h 100.000), set 2 with rod 1.300 measures 50.002 and 50.006 (h 100.200),
// and the side shot of the field program's mean 50.003 with rod 1.400
// (h 100.100). Point 3 is one measured point of the station, the mean:
// y + 50.003, h 100.100.
TEST_F(TotalStation, AngleSetsAreListedWithTheirFaceAndMakeOneMeasuredPoint) {
  const StringList raw = {
      "MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0",
      "DE,PN2,N 5784500.000,E 7501000.000,EL100.000",
      "OC,OP1,N 5784400.000,E 7501000.000,EL100.000",
      "LS,HI1.500,HR1.500",
      "BK,OP1,BP2,BS,BC0.0000",
      "--TM08:00:00",
      "LS,HI1.500,HR1.500",
      "BD,OP1,FP2,AR0.0000,ZE90.0000,SD100.001",  // the backsight check
      "FD,OP1,FP3,AR90.0000,ZE90.0000,SD50.000,--PL",
      "FR,OP1,FP3,AR270.0000,ZE270.0000,SD50.004,--PL",
      "BR,OP1,FP2,AR180.0000,ZE270.0000,SD100.001",
      "LS,HI1.500,HR1.300",
      "BD,OP1,FP2,AR0.0000,ZE90.0000,SD100.001",
      "FD,OP1,FP3,AR90.0000,ZE90.0000,SD50.002,--PL",
      "FR,OP1,FP3,AR270.0000,ZE270.0000,SD50.006,--PL",
      "BR,OP1,FP2,AR180.0000,ZE270.0000,SD100.001",
      "--LS,HI1.500,HR1.400",
      "--SS,OP1,FP3,AR90.0000,ZE90.0000,SD50.003,--PL",
      "SS,OP1,FP4,AR180.0000,ZE90.0000,SD10.000,--PL",  // 10 m south, h 100.100
      // Another station sees point 3: another measurement of it.
      "OC,OP2,N 5784500.000,E 7501000.000,EL100.000",
      "LS,HI1.500,HR1.500",
      "BK,OP2,BP1,BS,BC0.0000",  // 1 is not known yet: not oriented
      "SS,OP2,FP3,AR0.0000,ZE90.0000,SD10.000",
      "DE,PN1,N 5784400.000,E 7501000.000,EL100.000",
      "BK,OP2,BP1,BS,BC0.0000",                    // due south, read at 0°
      "FD,OP2,FP3,AR45.0000,ZE90.0000,SD100.000",  // 100 m to the south-west
  };
  // 100 cos 225° = 100 sin 225° = −70.711
  EXPECT_EQ(CoordinateList(raw),
            (StringList{"3            5784400.000  7501050.003  100.100  0.001  0.001  PL",
                        "4            5784390.000  7501000.000  100.100  0.001  0.001  PL",
                        "3            5784429.289  7500929.289  100.000  0.001  0.001  "}));
  const std::string text = Run(raw);
  // The check reads the first backsight reading of the set, with its rod.
  EXPECT_NE(text.find("\n2            5784500.000  7501000.000  100.000  0°00'00.0\"   "
                      "90°00'00.0\"  100.001      1.500    0.001  0.000 \n"),
            std::string::npos)
      << text;
  // The backsight readings of the sets are not listed.
  EXPECT_NE(
      text.find("Pomiary tachimetryczne\n"
                "Nr           x            y            h        Poł. Kąt poziomy  Kąt pionowy  "
                "Odl. skośna  H.tycz  Kod\n"
                "3            5784400.000  7501050.000  100.000  I    90°00'00.0\"  90°00'00.0\"  "
                "50.000       1.500   PL\n"
                "3            5784400.000  7501050.004  100.000  II   270°00'00.0\" 270°00'00.0\" "
                "50.004       1.500   PL\n"
                "3            5784400.000  7501050.002  100.200  I    90°00'00.0\"  90°00'00.0\"  "
                "50.002       1.300   PL\n"
                "3            5784400.000  7501050.006  100.200  II   270°00'00.0\" 270°00'00.0\" "
                "50.006       1.300   PL\n"
                "3            5784400.000  7501050.003  100.100       90°00'00.0\"  90°00'00.0\"  "
                "50.003       1.400   PL\n"
                "4            5784390.000  7501000.000  100.100       180°00'00.0\" 90°00'00.0\"  "
                "10.000       1.400   PL\n"
                "\n"),
      std::string::npos)
      << text;
}

// Field programs may go on from the backsight to the heights of the next
// shot: the shot is not the backsight's reading.
TEST_F(TotalStation, BacksightPastHeightsReadsOnlyABacksightReading) {
  const std::string text = Run({
      "DE,PN2,N 5784500.000,E 7501000.000,EL100.000",
      "LS,HI1.500,HR1.300",
      "OC,OP1,N 5784400.000,E 7501000.000,EL100.000",
      "BK,OP1,BP2,BS0.0000,BC0.0000",
      "LS,HI1.500,HR1.700",
      "SS,OP1,FP10,AR0.0000,ZE100.0000,SD10.000",
  });
  EXPECT_NE(text.find("\n2            5784500.000  7501000.000  100.000  0.00000                   "
                      "             1.300                 \n"),
            std::string::npos)
      << text;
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
