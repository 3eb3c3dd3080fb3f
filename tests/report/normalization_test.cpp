// Line normalization: comment unwrapping, the old GPS record with the base
// worked out from a G1 vector, the source flags, FieldGenius statistics and
// tolerance lines, and grid point lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/numbers.h"
#include "report/normalization.h"
#include "report/report_fixture.h"

namespace pelmorant {
namespace {

using testing::EnvironmentWithCatalogue;
using testing::Joined;
using testing::RowOf;
using testing::RunReport;
using testing::Words;

// Names of the base blocks of a report, in order.
StringList BaseNames(const StringList& report) {
  StringList names;
  for (std::size_t i = 0; i + 2 < report.size(); ++i)
    if (report[i] == "Stacja bazowa GNSS") names.push_back(Words(report[i + 2]).at(0));
  return names;
}

// The GNSS table without the WGS84 columns and the code.
ReportOptions PlainColumns() {
  ReportOptions o;
  o.CheckBoxDisplayWGS = false;
  o.CheckBoxCode = false;
  return o;
}

// Geographic columns with nine decimals of a degree (about 0.1 mm).
ReportOptions Geographic() {
  ReportOptions o;
  o.RadioButtonCoGeo = true;
  o.RadioButtonCoCarD = false;
  o.SpinEditPrecBL = 9;
  return o;
}

TEST(CharAtIs, CountsCharactersNotBytes) {
  EXPECT_TRUE(CharAtIs("--GS,PN1", 5, ','));
  EXPECT_TRUE(CharAtIs("--żó,PN1", 5, ','));  // two letters of two bytes each
  EXPECT_FALSE(CharAtIs("--ż,PN1", 5, ','));
  EXPECT_FALSE(CharAtIs("--GS", 5, ','));
}

TEST(BlankWords, RunsOfBlanksCountAsOne) {
  EXPECT_EQ(BlankWords("#P501   5784500.123 7501100.456  102.87 "),
            (std::vector<std::string_view>{"#P501", "5784500.123", "7501100.456", "102.87"}));
  EXPECT_TRUE(BlankWords("   ").empty());
}

const std::string kStore7 = "GS,PN7,N 5784430.145,E 7501027.968,EL103.062";

TEST(Normalization, CommentUnwrappingAndOldRecordNames) {
  struct Case {
    const char* name;
    StringList raw;
    StringList report;
  } const cases[] = {
      {"wrapped store record",
       {"--GS,PN7,N 5784430.145,E 7501027.968,EL103.062,--SLUP"},
       {"Pomiary GNSS",
        "Nr           Czas     Tryb   x            y            h        E   Sat PDOP Rms2D  Rms1D  ",
        "7                            5784430.145  7501027.968  103.062  1                          "}},
      {"date comment", {"--DT05-12-2026"}, {"Data: 12-05-2026"}},
      // Not a record wrapped in a comment: the comma is not the fifth
      // character. Read as a record the line would be a store record.
      {"comment with a longer code", {"--GSRD,TXD0.180,TYD-0.403"}, {}},
      {"wrapped record of two fields", {"--GS,1"},
       {"Pomiary GNSS",
        "Nr           Czas     Tryb   x            y            h        E   Sat PDOP Rms2D  Rms1D  ",
        "                                                                1                          "}},
      // "GPS," is the epoch record EP; "GPSX," is not.
      {"old epoch record", {"GPS,PN1,TM10:11:12,GM4", kStore7},
       {"Pomiary GNSS",
        "Nr           Czas     Tryb   x            y            h        E   Sat PDOP Rms2D  Rms1D  ",
        "7            10:11:12 Fix    5784430.145  7501027.968  103.062  1                          "}},
      {"longer code than GPS", {"GPSX,PN1,TM10:11:12,GM4", kStore7},
       {"Pomiary GNSS",
        "Nr           Czas     Tryb   x            y            h        E   Sat PDOP Rms2D  Rms1D  ",
        "7                            5784430.145  7501027.968  103.062  1                          "}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Joined(RunReport(c.raw, PlainColumns())), Joined(c.report)) << c.name;
}

TEST(Normalization, ConvertedJobsKeepTheirComments) {
  EXPECT_TRUE(RunReport({"--Converted from .Survey to .Raw by the field software",
                         "--GS,PN7,N 1,E 2", "--DT05-12-2026"})
                  .empty());
}

TEST(Normalization, SourceFlagsHoldOnceSeen) {
  // FieldGenius writes decimal degrees: 52.5 is 52°30'. A later record of
  // another kind leaves the flag set, and a conversion needs the exact
  // marker, so the wrapped store record stays a record.
  const StringList fieldGenius = RunReport({"--FieldGenius v11.2", "JB,NMX", "--Survey to .Raw",
                                            "EP,LA52.5,LN21.25,HT140.000,GM4",
                                            "--GS,PN7,N 5784430.145,E 7501027.968,EL103.062"},
                                           Geographic());
  EXPECT_NE(RowOf(fieldGenius, "7").find("Fix    52.500000000  21.250000000  140.000  "),
            std::string::npos)
      << Joined(fieldGenius);
  // Survey Pro 4 records the ground: the height of the shot is raised by the
  // antenna height when it is not to be reduced.
  ReportOptions options = Geographic();
  options.CheckBoxReduceELH = false;
  const StringList surveyPro = RunReport({"--wersja programu: 4.9", "JB,NMX", "AH,DCROVER,MA1.800",
                                          "EP,LA52.3000,LN21.1500,HT140.000,GM4", kStore7},
                                         options);
  EXPECT_NE(RowOf(surveyPro, "7").find("52.500000000  21.250000000  141.800  "), std::string::npos)
      << Joined(surveyPro);
}

// A rover position in Gdańsk and its vector from the base BAZA_GDA at
// 54.3720° N 18.6120° E, 62.345 m (GRS80).
constexpr const char* kRoverLine = "GPS,PN401,LA54.2224784320,LN18.3654433080,EL42.576000,--KRAWEZNIK";
constexpr const char* kVectorLine = "G1,BPBAZA_GDA,PN401,DX-208.6469,DY143.7055,DZ84.5123";

StringList VectorFile(const std::string& before2, const std::string& before1,
                      const std::string& comment = "--a comment") {
  return {"JB,NMGDANSK",  comment, before2, before1, kRoverLine,
          "GS,PN401,N 6027205.7353,E 6539971.6744,EL9.5620", "G0,06-22-2026 10:14:05 Rover R12i SN1 X",
          kVectorLine, "G2,VX0.0000121"};
}

TEST(Normalization, GpsRecordWithVectorGivesTheBaseFirst) {
  const StringList lines = RunReport(VectorFile("--x", "--y"), Geographic());
  ASSERT_EQ(BaseNames(lines), StringList{"BAZA_GDA"}) << Joined(lines);
  const auto title = std::find(lines.begin(), lines.end(), "Stacja bazowa GNSS");
  const StringList base = Words(title[2]);  // name, B, L, H
  ASSERT_EQ(base.size(), 4u) << title[2];
  EXPECT_NEAR(ParseNumber(base[1]), 54.3720, 1e-8);
  EXPECT_NEAR(ParseNumber(base[2]), 18.6120, 1e-8);
  EXPECT_EQ(base[3], "62.345");
  // The second pass over the same line is the epoch record of the rover:
  // its own position (54°22'24.78432", 18°36'54.43308") and time.
  const StringList rover = Words(RowOf(lines, "401"));
  ASSERT_GE(rover.size(), 5u);
  EXPECT_EQ(rover[1], "10:14:05");
  EXPECT_EQ(rover[2], "54.373551200");
  EXPECT_EQ(rover[3], "18.615120300");
  EXPECT_EQ(rover[4], "42.576");
}

TEST(Normalization, NoBaseForOffsetsBetaVersionsOrMissingVectors) {
  struct Case {
    const char* name;
    std::string before2, before1, software;
    bool synthesized;
  } const cases[] = {
      {"comments only", "--x", "--y", "--a comment", true},
      {"offset record just before", "--x", "OF,HD2.000,AZ90.0000,CE0.000", "--a comment", false},
      {"offset comment behind comments", "--Offset GPS,PN401a", "--note", "--a comment", false},
      {"offset behind another record", "OF,HD2.000", "GS,PN400,N 1,E 2", "--a comment", true},
      {"beta software in any case", "--x", "--y", "--SurvCE Version 6.10 Beta", false},
      {"beta in lower case", "--x", "--y", "--FieldGenius v12 beta2", false},
      {"released software", "--x", "--y", "--SurvCE Version 6.10", true},
  };
  for (const auto& c : cases) {
    const StringList lines = RunReport(VectorFile(c.before2, c.before1, c.software));
    EXPECT_EQ(BaseNames(lines), c.synthesized ? StringList{"BAZA_GDA"} : StringList{})
        << c.name << "\n"
        << Joined(lines);
  }
}

TEST(Normalization, VectorMustStandThreeLinesDownWithinTheFile) {
  StringList lines = VectorFile("--x", "--y");
  std::swap(lines[6], lines[7]);  // the vector two lines down
  StringList report = RunReport(lines, Geographic());
  EXPECT_TRUE(BaseNames(report).empty()) << Joined(report);
  // The line is the epoch record all the same.
  EXPECT_NE(RowOf(report, "401").find("54.373551200  18.615120300"), std::string::npos)
      << Joined(report);
  // Four lines after the GPS record are needed.
  lines = VectorFile("--x", "--y");
  lines.pop_back();
  report = RunReport(lines, Geographic());
  EXPECT_TRUE(BaseNames(report).empty()) << Joined(report);
  EXPECT_NE(RowOf(report, "401").find("54.373551200  18.615120300"), std::string::npos)
      << Joined(report);
}

TEST(Normalization, EarlyGpsRecordNeverLooksBack) {
  const StringList lines = {"OF,HD2.000", "OF,HD2.000", kRoverLine, "GS,PN401", "G0,x", kVectorLine,
                            "G2,VX0"};
  EXPECT_EQ(BaseNames(RunReport(lines)), StringList{"BAZA_GDA"});
}

const std::string kFieldGeniusStatistics =
    "--Point 301 Statistics: Obs=10 SVMin=14 Solution=Fixed HRMS=0.011 RefID=KRAW "
    "RefLat=N50°03'40.12345\" RefLon=E19°55'12.54321\" RefHgt=305.112";

TEST(Normalization, FieldGeniusStatisticsNameANewBase) {
  ReportOptions options = Geographic();
  options.CheckBoxCode = false;
  const StringList lines = RunReport(
      {"--FieldGenius v11.2.0.5", kFieldGeniusStatistics, "GS,PN301,N 1,E 2,EL3",
       // The same station again: the line stays a comment, which leaves the
       // time of the shot as it is.
       "EP,TM10:01:00", kFieldGeniusStatistics, "GS,PN302,N 1,E 2,EL3",
       // No usable latitude: a comment too, whose readings count.
       "EP,TM10:02:00", "--Point 302 Statistics: Obs=5 RefID=KRA1 RefLat=0 RefLon=0",
       "GS,PN303,N 1,E 2,EL3"},
      options);
  ASSERT_EQ(BaseNames(lines), StringList{"KRAW"}) << Joined(lines);
  const auto title = std::find(lines.begin(), lines.end(), "Stacja bazowa GNSS");
  // N50°03'40.12345" E19°55'12.54321" in decimal degrees.
  EXPECT_EQ(Words(title[2]), (StringList{"KRAW", "50.061145403", "19.920150892", "305.112"}));
  // The readings, satellites and solution belong to the shot that follows.
  EXPECT_EQ(Words(RowOf(lines, "301")), (StringList{"301", "Fixed", "1.000", "2.000", "3.000", "10", "14"}));
  EXPECT_EQ(Words(RowOf(lines, "302")),
            (StringList{"302", "10:01:00", "Fixed", "1.000", "2.000", "3.000", "10", "14"}));
  EXPECT_EQ(Words(RowOf(lines, "303")), (StringList{"303", "10:02:00", "1.000", "2.000", "3.000", "5"}));
}

TEST(Normalization, FieldGeniusToleranceLine) {
  // The tolerance gives the readings and satellites of every later shot
  // that gives none.
  const StringList lines =
      RunReport({"--FieldGenius v11", "--GPS Tolerance: HRMS=0.030, VRMS=0.050, Obs=5, SVs=7",
                 "EP,TM10:00:00,GM4", "GS,PN1,N 1,E 2,EL3", "EP,TM10:01:00,GM4", "GS,PN2,N 1,E 2,EL3"},
                PlainColumns());
  EXPECT_EQ(Words(RowOf(lines, "1")), (StringList{"1", "10:00:00", "Fix", "1.000", "2.000", "3.000", "5", "7"}));
  EXPECT_EQ(Words(RowOf(lines, "2")), (StringList{"2", "10:01:00", "Fix", "1.000", "2.000", "3.000", "5", "7"}));
}

TEST(Normalization, StatisticsLinesOfOtherProgramsAreComments) {
  const StringList lines = RunReport(
      {"--Point 1 Statistics: Obs=10 RefID=KRAW RefLat=N50°03'40\" RefLon=E19°55'12\"",
       "EP,TM10:00:00,GM4", "GS,PN1,N 1,E 2,EL3"},
      PlainColumns());
  EXPECT_TRUE(BaseNames(lines).empty());
  EXPECT_EQ(Words(RowOf(lines, "1")), (StringList{"1", "10:00:00", "Fix", "1.000", "2.000", "3.000", "1"}));
}

// Point 100 gives the geoid separation 137.412 - 103.062 = 34.35 m.
const StringList kSeparation = {"EP,HT137.412,GM4", "GS,PN100,N 5784430.145,E 7501027.968,EL103.062"};

StringList WithSeparation(std::initializer_list<std::string> lines) {
  StringList raw = kSeparation;
  raw.insert(raw.end(), lines.begin(), lines.end());
  return raw;
}

TEST(Normalization, GridPointLinesNeedAGeoidSeparation) {
  EXPECT_TRUE(RunReport({"#P501 5784500.123 7501100.456 102.870"}, {}, {"$RAPORT"},
                        EnvironmentWithCatalogue())
                  .empty());
}

TEST(Normalization, GridPointLineBecomesAGnssPointWithoutMeasurementFigures) {
  ReportOptions options = Geographic();
  options.CheckBoxCode = false;
  const StringList lines = RunReport(
      WithSeparation({"EP,TM10:20:00,GM4", "GQ,PD1.4,SV9,NE3",  // left over: not for the grid point
                      "#P501   5784500.123 7501100.456  102.87", "GS,PN502,N 1,E 2,EL3"}),
      options, {"$RAPORT"}, EnvironmentWithCatalogue());
  // Position from the PL-2000 zone 7 grid (PROJ cs2cs: 52.194140809,
  // 21.016094360); 1e-8 degrees is about a millimetre. No time, mode,
  // readings, satellites, PDOP or errors.
  const StringList p501 = Words(RowOf(lines, "P501"));
  ASSERT_EQ(p501.size(), 7u) << RowOf(lines, "P501");
  EXPECT_NEAR(ParseNumber(p501[1]), 52.194140809, 1e-8);
  EXPECT_NEAR(ParseNumber(p501[2]), 21.016094360, 1e-8);
  EXPECT_EQ(StringList(p501.begin() + 3, p501.end()),
            (StringList{"137.220", "5784500.123", "7501100.456", "102.870"}));
  // The next line is no grid point any more: its row has the default readings.
  EXPECT_EQ(Words(RowOf(lines, "502")), (StringList{"502", "1.000", "2.000", "3.000", "1"}));
}

TEST(Normalization, GridPointLinesOfFourWordsOnly) {
  const StringList lines = RunReport(
      WithSeparation({"#P601 5784500.123 7501100.456", "#P602 5784500.123 7501100.456 102.870 X",
                      "# punkty z projektu podzialu",
                      // Those lines decided nothing: a grid point still follows.
                      "#P501 5784500.123 7501100.456 102.870"}),
      PlainColumns(), {"$RAPORT"}, EnvironmentWithCatalogue());
  EXPECT_EQ(RowOf(lines, "P601"), "(no row)");
  EXPECT_EQ(RowOf(lines, "P602"), "(no row)");
  EXPECT_EQ(RowOf(lines, "#"), "(no row)");
  EXPECT_NE(RowOf(lines, "P501"), "(no row)") << Joined(lines);
}

TEST(Normalization, GridOutsideThePl2000ZonesStopsGridPoints) {
  // PL-1992 coordinates of the same area are recognised, but as no 2000 zone.
  const StringList lines = RunReport(
      WithSeparation({"#P1 482000.000 639000.000 102.870", "#P501 5784500.123 7501100.456 102.870"}),
      PlainColumns(), {"$RAPORT"}, EnvironmentWithCatalogue());
  EXPECT_EQ(RowOf(lines, "P1"), "(no row)");
  EXPECT_EQ(RowOf(lines, "P501"), "(no row)");
}

TEST(Normalization, RecognisedZoneServesTheLaterGridPoints) {
  // Separation 30 m; the first grid point decides PL-2000 zone 6.
  ReportOptions options = Geographic();
  options.CheckBoxCode = false;
  const StringList lines = RunReport(
      {"EP,HT133.062,GM4", "GS,PN100,N 5784430.145,E 7501027.968,EL103.062",
       "#P6 5808600.000 6427000.000 72.000", "#P7 5808639.808 6426991.778 72.115"},
      options, {"$RAPORT"}, EnvironmentWithCatalogue());
  // PL-2000 zone 6 (PROJ cs2cs: 52.4062315, 16.9271128).
  const StringList p7 = Words(RowOf(lines, "P7"));
  ASSERT_EQ(p7.size(), 7u) << RowOf(lines, "P7");
  EXPECT_NEAR(ParseNumber(p7[1]), 52.4062315, 1e-7);
  EXPECT_NEAR(ParseNumber(p7[2]), 16.9271128, 1e-7);
  EXPECT_EQ(p7[3], "102.115");
}

}  // namespace
}  // namespace pelmorant
