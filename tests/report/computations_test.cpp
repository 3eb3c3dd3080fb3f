// Point computations: GNSS offset computations, computed points with their
// measurement data, offset values, and the points of known coordinates.
#include <gtest/gtest.h>

#include <string>

#include "report/computations.h"
#include "report/report_fixture.h"

namespace pelmorant {
namespace {

using testing::Joined;

// Report tests that set options and call Run share this fixture.
class Computations : public testing::ReportFixture {};

// One case of measurement data: the comment lines before and after a point, the kind they name,
// and the report text expected from them.
struct DataCase {
  const char* name;
  const char* prev;
  const char* next;
  ComputationKind kind;
  const char* text;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

class MeasurementData : public ::testing::TestWithParam<DataCase> {};

// The kind found from prev and next is the one passed on to MeasurementDataText, so a wrong kind
// also shows up as wrong text.
TEST_P(MeasurementData, IsRewrittenInTheReportWords) {
  const DataCase& c = GetParam();
  ASSERT_EQ(ComputationKindOf(c.prev, c.next), c.kind);
  EXPECT_EQ(MeasurementDataText(c.kind, c.prev, c.next), c.text);
}

// Resection lines come before the point, in English or Polish; the two-distance and point-on-line
// lines come after it. Distances lose trailing zeros, so 25.000 becomes 25., and a zero just
// before a blank is also dropped, so PN10 gives Nr=1. Point on line leaves out ACROSS and VERT
// when they are zero. The right-angle and line-intersection texts keep the blank after each =.
// Lines of no known form give kNone and no text.
const DataCase kDataCases[] = {
    {"Resection", "--Trilateration: PN12 HD25.000 Right", "", ComputationKind::kResection,
     "Nr=12 Odl.=25. Prawo"},
    {"ResectionPolishPrefix", "--Trilateracja: PN12 HD25.000 Right", "",
     ComputationKind::kResection, "Nr=12 Odl.=25. Prawo"},
    {"ResectionZerosBeforeBlanksGo", "--Trilateration: PN10 HD30.500 Left", "",
     ComputationKind::kResection, "Nr=1 Odl.=30.5 Lewo"},
    {"TwoDistances", "", "--OTWODIST, PT1:5, DIST1:12.300, PT2:6, DIST2:8.100, RIGHT",
     ComputationKind::kTwoDistanceIntersection, "Nr1=5, Odl.1=12.300, Nr2=6, Odl.2=8.100, Prawo"},
    {"PointOnLineDropsZeroOffsets", "", "--OLINE, PT1:5, PT2:6, ALONG:4.250, ACROSS:0.000, VERT:0.000",
     ComputationKind::kPointOnLine, "Nr1=5, Nr2=6, Przedłużenie=4.250"},
    {"PointOnLineWithOffsets", "", "--OLINE, PT1:5, PT2:6, ALONG:4.250, ACROSS:-1.500, VERT:0.300",
     ComputationKind::kPointOnLine, "Nr1=5, Nr2=6, Przedłużenie=4.250, Domiar=-1.500, Przewyższenie=0.300"},
    {"RightAngleOffset", "--OrthogonalMetodOffset: P1 5 P2 6 D1 12.000 D2 -3.500", "",
     ComputationKind::kRightAngleOffset, "Nr1= 5 Nr2= 6 Odl.= 12.000 Domiar= -3.500"},
    {"LineIntersection", "--LineIntersectionOffset: P1 5 P2 6 P3 7 P4 8 D1 0.500 D2 1.000", "",
     ComputationKind::kLineIntersection,
     "Nr1= 5 Nr2= 6 Nr3= 7 Nr4= 8 Domiar 1-2= 0.500 Domiar 3-4= 1.000"},
    {"PlainStoredPoint", "--Note", "--Another note", ComputationKind::kNone, ""},
};

// Each instance takes its case's name, so a failure says which case failed.
INSTANTIATE_TEST_SUITE_P(Kinds, MeasurementData, ::testing::ValuesIn(kDataCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A GNSS offset computation: the method, the two auxiliary points, the point.
const StringList kOffsetJob = {
    "--Offset GPS by 2 Point - Left",
    "--Offset GPS,PN101,LA52.112233445,LN21.001122334,EL120.500,--",
    "--Offset GPS,PN102,LA52.112244556,LN21.001133445,EL120.600,--",
    "--Adjustments: Azi Ref Pt 101 Vertical Offset: 0.250",
    "SP,PN103,N 5784410.000,E 7501010.000,EL100.000,--SLUP",
    "SS,OP1,FP10,AR60.0000,ZE100.0000,SD50.000,--PL",
};

// The auxiliary latitudes are packed D.MMSSsss: 52.112233445 is 52° 11' 22.33445", which is
// 52.1895373. Left in the method line becomes domiar w lewo, Azi Ref Pt 101 names the reference
// point, and the 0.250 vertical offset becomes the height difference line.
TEST_F(Computations, OffsetComputationGetsMethodAndAuxiliaryPoints) {
  options.RadioButtonCoCarD = false;
  // Geographic B L H replaces plane coordinates for the auxiliary points.
  options.RadioButtonCoGeo = true;
  EXPECT_EQ(Run(kOffsetJob),
            "Obliczenie punktu, metoda: domiar w lewo\n"
            "B           L           H        \n"
            "52.1895373  21.0031176  120.500  - pomierzony punkt pomocniczy dla punktu 101\n"
            "52.1895682  21.0031485  120.600  - pomierzony punkt pomocniczy dla punktu 102\n"
            "\n"
            "Pomierzono kąt względem punktu 101\n"
            "Różnica wysokości: 0.250\n"
            "\n"
            "Pomiary tachimetryczne\n"
            "Nr           Kąt poziomy  Kąt pionowy  Odl. skośna  H.tycz  Kod\n"
            "10           60.00000     100.00000    50.000               PL\n");
}

TEST_F(Computations, AuxiliaryPointsInEarthCentredCoordinates) {
  options.RadioButtonCoCarD = false;
  // With this option the auxiliary points are printed as earth-centred X Y Z.
  options.RadioButtonCoCar = true;
  const std::string text = Run(kOffsetJob);
  EXPECT_NE(text.find("X            Y            Z            \n"), std::string::npos) << text;
  // 52.1895373 N, 21.0031176 E at 120.5 m on GRS80.
  EXPECT_NE(text.find("3658059.543  1404425.874  5015855.125  - pomierzony"), std::string::npos)
      << text;
}

TEST_F(Computations, ComputedPointsShareTheTableOfTheirKind) {
  StringList raw = {
      "--Trilateration: PN5 HD12.300 PN6 HD8.100 Right",
      "SP,PN100,N 5784410.000,E 7501010.000,EL100.000,--W1",
      "--Trilateracja: PN5 HD12.400 PN6 HD8.200 Left",
      "SP,PN101,N 5784411.000,E 7501011.000,EL100.100,--W2",
      "--OrthogonalMetodOffset: P1 5 P2 6 D1 12.000 D2 -3.500",
      "SP,PN102,N 5784412.000,E 7501012.000,EL100.200,--D1",
  };
  // Both resections, one written in English and one in Polish, share one table; the right-angle
  // offset gets its own. In the resection rows each distance loses its trailing zeros, so 12.300
  // becomes 12.3.
  EXPECT_EQ(Run(raw),
            "Punkty wcięte\n"
            "Nr           x            y            h        Dane pomiarowe                            Kod\n"
            "100          5784410.000  7501010.000  100.000  Nr=5 Odl.=12.3 Nr=6 Odl.=8.1 Prawo        W1\n"
            "101          5784411.000  7501011.000  100.100  Nr=5 Odl.=12.4 Nr=6 Odl.=8.2 Lewo         W2\n"
            "\n"
            "Domiary prostokątne\n"
            "Nr           x            y            h        Dane pomiarowe                            Kod\n"
            "102          5784412.000  7501012.000  100.200  Nr1= 5 Nr2= 6 Odl.= 12.000 Domiar= -3.500 D1\n");
  const StringList rows = CoordinateList(raw);
  ASSERT_EQ(rows.size(), 3u);
  // The coordinate list has one row per computed point, with 0.001 in the two columns after h.
  EXPECT_EQ(rows[2], "102          5784412.000  7501012.000  100.200  0.001  0.001  D1");

  // Computed points are not known points: control shots of them find no
  // catalogue coordinates, those of a plain stored point do.
  options.CheckBoxCtrlPtsCoord = true;
  raw.insert(raw.end(), {"SP,PN7,N 5784420.000,E 7501020.000,EL101.000",
                         "GS,PN100',N 5784410.000,E 7501010.000,EL100.000",
                         "GS,PN102',N 5784412.000,E 7501012.000,EL100.200",
                         "GS,PN7',N 5784420.000,E 7501020.000,EL101.000"});
  const std::string withControl = Run(raw);
  const std::string title = "Wykaz współrzędnych płaskich i wysokości z pomiaru kontrolnego\n";
  ASSERT_NE(withControl.find(title), std::string::npos) << withControl;
  // 7' matches 7 exactly, so every deviation is 0.000, and the shots of 100 and 102 add no rows.
  EXPECT_EQ(withControl.substr(withControl.find(title) + title.size()),
            "Nr           x            y            h        odch.x odch.y o.poz. odch.h\n"
            "7            5784420.000  7501020.000  101.000   (współrzędne katalogowe)\n"
            "7'           5784420.000  7501020.000  101.000   0.000  0.000  0.000  0.000 \n");
}

TEST_F(Computations, WithComputationsOffOnlyKnownPointsRemain) {
  options.CheckBoxCalcPts = false;
  StringList raw = {
      "--Offset GPS by Intersection",
      "--Offset GPS,PN101,LA52.112233445,LN21.001122334,EL120.500,--",
      "--Trilateration: PN5 HD12.300 PN6 HD8.100 Right",
      "SP,PN100,N 5784410.000,E 7501010.000,EL100.000,--W1",
      "SP,PN7,N 5784420.000,E 7501020.000,EL101.000,--KAM",
      "OF,HD12.5,AZ90",
  };
  // With computations off, nothing is printed at all, not even the offset values.
  EXPECT_EQ(Run(raw), "");
  EXPECT_TRUE(CoordinateList(raw).empty());
  // Point 7 is a known point with its coordinates; the computed point 100 is
  // none.
  options.CheckBoxCtrlPtsCoord = true;
  raw.insert(raw.end(), {"GS,PN7',N 5784420.000,E 7501020.000,EL101.000",
                         "GS,PN100',N 5784410.000,E 7501010.000,EL100.000"});
  const std::string text = Run(raw);
  EXPECT_NE(text.find("\n7            5784420.000  7501020.000  101.000   (współrzędne katalogowe)\n"
                      "7'           "),
            std::string::npos)
      << text;
  // No row starts with 100.
  EXPECT_EQ(text.find("\n100 "), std::string::npos) << text;
}

TEST_F(Computations, KnownPointKeepsItsFirstCoordinates) {
  options.CheckBoxCtrlPtsCoord = true;
  const std::string text = Run({
      "DE,PN7,N 5784420.000,E 7501020.000,EL101.000",
      "DE,PN7,N 1.000,E 2.000,EL3.000",
      "DE,N 5.000,E 6.000,EL7.000",  // no name
      "DE,PN8,N 5784430.000,E 7501030.000",
      "GS,PN7',N 5784420.010,E 7501020.000,EL101.000",
      "GS,PN8',N 5784430.000,E 7501030.010,EL101.000",
      "GS,PN',N 5.000,E 6.000,EL7.000",  // the shot of a point without a name
  });
  const std::string title = "Wykaz współrzędnych płaskich i wysokości z pomiaru kontrolnego\n";
  ASSERT_NE(text.find(title), std::string::npos) << text;
  // 7 keeps its first DE coordinates. 7' is 0.010 off in x and 8' is 0.010 off in y, so o.poz. is
  // 0.010 for both. Point 8 has no EL, so its h and odch.h are blank, and the unnamed shot gets no
  // row.
  EXPECT_EQ(text.substr(text.find(title) + title.size()),
            "Nr           x            y            h        odch.x odch.y o.poz. odch.h\n"
            "7            5784420.000  7501020.000  101.000   (współrzędne katalogowe)\n"
            "7'           5784420.010  7501020.000  101.000   0.010  0.000  0.010  0.000 \n"
            "8            5784430.000  7501030.000            (współrzędne katalogowe)\n"
            "8'           5784430.000  7501030.010  101.000   0.000  0.010  0.010        \n");

  // No EL: no height, not 0, so a backsight on the point compares no height.
  const std::string backsight = Run({
      "DE,PN8,N 5784430.000,E 7501030.000",
      "LS,HI1.500,HR1.300",
      "OC,OP1,N 5784400.000,E 7501030.000,EL100.000",
      "BK,OP1,BP8,BS0.0000,BC0.0000",
      "BD,OP1,FP8,AR0.0000,ZE100.0000,SD30.000",
  });
  // The backsight row for 8 leaves the height column empty.
  EXPECT_NE(backsight.find("\n8            5784430.000  7501030.000           0.00000      "
                           "100.00000    30.000       1.300    0.000        \n"),
            std::string::npos)
      << backsight;
}

TEST_F(Computations, OffsetValuesCloseTheOpenTable) {
  const std::string text = Run({
      "--Trilateration: PN5 HD12.300",
      "SP,PN100,N 5784410.000,E 7501010.000,EL100.000,--W1",
      "OF,HD12.5,AZ90",
      "OF,CE-0.25",
  });
  // The OF values follow the table after a blank line: HD as the distance, AZ as the angle in
  // degrees, and CE as the change in height.
  EXPECT_EQ(text.substr(text.find("W1\n")),
            "W1\n"
            "\n"
            "Odległość: 12.5\n"
            "Kąt (stopnie): 90\n"
            "Zmiana wysokości: -0.25\n");
}

TEST_F(Computations, MethodLineWritesWaitingBaseAndAntennaHeight) {
  const std::string text = Run({
      "BP,PNREF1,LA52.100000000,LN21.000000000,EL110.000,AG0.000",
      "AH,DCROVER,MA1.800",
      "--Offset GPS by Distance/Angle",
  });
  const auto base = text.find("Stacja bazowa GNSS");
  const auto antenna = text.find("Wysokość anteny: 1.800");
  const auto method = text.find("Obliczenie punktu, metoda: kąt/odległość");
  ASSERT_NE(base, std::string::npos) << text;
  ASSERT_NE(antenna, std::string::npos) << text;
  ASSERT_NE(method, std::string::npos) << text;
  // A waiting BP and AH are written before the method line that follows them, in that order.
  EXPECT_LT(base, antenna);
  EXPECT_LT(antenna, method);
}

TEST_F(Computations, AzimuthReferenceNorth) {
  const std::string text = Run({"--Adjustments: Azi Ref North Vertical Offset: "});
  // North is the reference, and the empty vertical offset writes no height difference line.
  EXPECT_EQ(text, "Pomierzono kąt względem północy (azymut)\n");
}

TEST_F(Computations, ComputedPointWithoutHeightHasNone) {
  // With no EL the h column is left blank rather than showing 0.000.
  EXPECT_EQ(CoordinateList({
                "--LineIntersectionOffset: P1 5 P2 6 P3 7 P4 8 D1 0.500 D2 1.000",
                "SP,PN100,N 5784410.000,E 7501010.000,--X",
            }),
            (StringList{"100          5784410.000  7501010.000           0.001         X"}));
}

}  // namespace
}  // namespace pelmorant
