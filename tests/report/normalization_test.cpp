// Line normalization: comment unwrapping, the old GPS record with the base
// worked out from a G1 vector, the source flags, FieldGenius statistics and
// tolerance lines, and grid point lines.
#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers.h"
#include "raw/record.h"
#include "report/normalization.h"
#include "report/report_fixture.h"
#include "report/report_run.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

using testing::FixedEnvironment;

// The catalogue of coordinate systems shipped with the program.
class EnvironmentWithCatalogue : public FixedEnvironment {
 public:
  std::vector<std::filesystem::path> CatalogueFolders() const override { return {PELMORANT_SOURCE_DIR "/data"}; }
};

class Normalization : public ::testing::Test {
 protected:
  EnvironmentWithCatalogue env;
  ReportOptions options;
  TGpsRawReport report{options, env};
  ReportRun run{report};

  void SetUp() override {
    run.geo.SetSourceSystem("1992");
    run.geo.SetTargetSystem("1992");
  }
  // Normalizes line `index` of `lines` as the record loop does.
  std::string Normalize(const StringList& lines, int index) {
    report.RawLines = lines;
    run.LineIndex = index;
    run.Line = lines[static_cast<std::size_t>(index)];
    NormalizeLine(run);
    return run.Line;
  }
  std::string Normalize(const std::string& line) { return Normalize(StringList{line}, 0); }
};

TEST(CharAtIs, CountsCharactersNotBytes) {
  EXPECT_TRUE(CharAtIs("--GS,PN1", 5, ','));
  EXPECT_TRUE(CharAtIs("--żó,PN1", 5, ','));  // two letters of two bytes each
  EXPECT_FALSE(CharAtIs("--ż,PN1", 5, ','));
  EXPECT_FALSE(CharAtIs("--GS", 5, ','));
}

TEST_F(Normalization, CommentUnwrappingAndOldRecordNames) {
  struct Case {
    const char* in;
    const char* out;
  } const cases[] = {
      {"--GS,PN7,N 5784430.145,E 7501027.968,EL103.062,--SLUP",
       "GS,PN7,N 5784430.145,E 7501027.968,EL103.062,--SLUP"},
      {"--DT05-12-2026", "JB,DT05-12-2026"},
      {"--GT,PN7,SW2272,ST1,EW2272,ET1", "GT,PN7,SW2272,ST1,EW2272,ET1"},
      {"--GSRD,TXD0.180,TYD-0.403", "--GSRD,TXD0.180,TYD-0.403"},
      {"--Offset GPS by 2.000", "--Offset GPS by 2.000"},
      {"--GS,1", "GS,1"},
      {"GPS,1", "GPS,1"},  // five characters: too short for any rewrite
      {"GPS,PN1", "EP,PN1"},
      {"GPSX,PN1", "GPSX,PN1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Normalize(c.in), c.out) << c.in;
}

TEST_F(Normalization, ConvertedJobsKeepTheirComments) {
  Normalize("--Converted from .Survey to .Raw by the field software");
  ASSERT_TRUE(run.flags.conversion);
  EXPECT_EQ(Normalize("--GS,PN7,N 1,E 2"), "--GS,PN7,N 1,E 2");
  EXPECT_EQ(Normalize("--DT05-12-2026"), "--DT05-12-2026");
}

TEST_F(Normalization, SourceFlagsHoldOnceSeen) {
  Normalize("--FieldGenius v11.2");
  Normalize("--wersja programu: 4.9");
  EXPECT_TRUE(run.flags.fieldGenius);
  EXPECT_TRUE(run.flags.surveyPro4);
  EXPECT_FALSE(run.flags.conversion);
  Normalize("JB,NMX");
  EXPECT_TRUE(run.flags.fieldGenius);
  Normalize("--Survey to .Raw");  // without the leading dot and trailing blank
  EXPECT_FALSE(run.flags.conversion);
}

// A rover position in Gdańsk and its vector from the base BAZA_GDA at
// 54.3720° N 18.6120° E, 62.345 m (GRS80).
constexpr const char* kRoverLine = "GPS,PN401,LA54.2224784320,LN18.3654433080,EL42.576000,--KRAWEZNIK";
constexpr const char* kVectorLine = "G1,BPBAZA_GDA,PN401,DX-208.6469,DY143.7055,DZ84.5123";

StringList VectorFile(const std::string& before2, const std::string& before1) {
  return {"JB,NMGDANSK",  "--a comment", before2, before1, kRoverLine,
          "GS,PN401,N 6027205.7353,E 6539971.6744,EL9.5620", "G0,06-22-2026 10:14:05 Rover R12i SN1 X",
          kVectorLine, "G2,VX0.0000121"};
}

TEST_F(Normalization, GpsRecordWithVectorGivesTheBaseFirst) {
  const std::string line = Normalize(VectorFile("--x", "--y"), 4);
  ASSERT_TRUE(StartsWith(line, "BP,PNBAZA_GDA,LA")) << line;
  EXPECT_TRUE(run.ReprocessLine);
  EXPECT_NEAR(ParsePackedDegrees(RecordField(line, "LA")), 54.3720, 1e-8);
  EXPECT_NEAR(ParsePackedDegrees(RecordField(line, "LN")), 18.6120, 1e-8);
  EXPECT_NEAR(ParseNumber(RecordField(line, "EL")), 62.345, 0.0005);
  EXPECT_EQ(RecordField(line, "EL").size(), std::string("62.3450").size());

  // The second pass over the same line is the EP record itself.
  run.Line = report.RawLines[4];
  NormalizeLine(run);
  EXPECT_EQ(run.Line, "EP,PN401,LA54.2224784320,LN18.3654433080,EL42.576000,--KRAWEZNIK");
  EXPECT_FALSE(run.ReprocessLine);
}

TEST_F(Normalization, NoBaseForOffsetsBetaVersionsOrMissingVectors) {
  struct Case {
    const char* name;
    std::string before2, before1, software;
    bool synthesized;
  } const cases[] = {
      {"comments only", "--x", "--y", "", true},
      {"offset record just before", "--x", "OF,HD2.000,AZ90.0000,CE0.000", "", false},
      {"offset comment behind comments", "--Offset GPS,PN401a", "--note", "", false},
      {"offset behind another record", "OF,HD2.000", "GS,PN400,N 1,E 2", "", true},
      {"beta software in any case", "--x", "--y", "SurvCE Version 6.10 Beta", false},
      {"beta in lower case", "--x", "--y", "FieldGenius v12 beta2", false},
  };
  for (const auto& c : cases) {
    run.equipment.softwareName = c.software;
    run.ReprocessLine = false;
    const std::string line = Normalize(VectorFile(c.before2, c.before1), 4);
    EXPECT_EQ(StartsWith(line, "BP,"), c.synthesized) << c.name << ": " << line;
    EXPECT_EQ(run.ReprocessLine, c.synthesized) << c.name;
  }
}

TEST_F(Normalization, VectorMustStandThreeLinesDownWithinTheFile) {
  StringList lines = VectorFile("--x", "--y");
  std::swap(lines[6], lines[7]);  // the vector two lines down
  EXPECT_EQ(Normalize(lines, 4), "EP,PN401,LA54.2224784320,LN18.3654433080,EL42.576000,--KRAWEZNIK");
  // Four lines after the GPS record are needed.
  lines = VectorFile("--x", "--y");
  lines.pop_back();
  EXPECT_TRUE(StartsWith(Normalize(lines, 4), "EP,"));
}

TEST_F(Normalization, EarlyGpsRecordNeverLooksBack) {
  const StringList lines = {"OF,HD2.000", "OF,HD2.000", kRoverLine, "GS,PN401", "G0,x", kVectorLine,
                            "G2,VX0"};
  EXPECT_TRUE(StartsWith(Normalize(lines, 2), "BP,PNBAZA_GDA,"));
}

TEST_F(Normalization, FieldGeniusStatisticsNameANewBase) {
  Normalize("--FieldGenius v11.2.0.5");
  const std::string stats =
      "--Point 301 Statistics: Obs=10 SVMin=14 Solution=Fixed HRMS=0.011 RefID=KRAW "
      "RefLat=N50°03'40.12345\" RefLon=E19°55'12.54321\" RefHgt=305.112";
  EXPECT_EQ(Normalize(stats), "BP,PNKRAW,LA50.061145403,LN19.920150892,HT305.112," + stats);
  EXPECT_TRUE(run.norm.statisticsBaseLine);
  EXPECT_EQ(run.rec.RecReadings, "10");
  EXPECT_EQ(run.rec.RecSatCount, "14");
  EXPECT_EQ(run.rec.RecMode, "Fixed");

  // The same station again, or no usable latitude: the line stays a comment.
  run.base.name = "KRAW";
  EXPECT_EQ(Normalize(stats), stats);
  EXPECT_FALSE(run.norm.statisticsBaseLine);
  const std::string noLatitude = "--Point 302 Statistics: Obs=5 RefID=KRA1 RefLat=0 RefLon=0";
  EXPECT_EQ(Normalize(noLatitude), noLatitude);
  EXPECT_EQ(run.rec.RecReadings, "5");
}

TEST_F(Normalization, FieldGeniusToleranceLine) {
  run.flags.fieldGenius = true;
  Normalize("--GPS Tolerance: HRMS=0.030, VRMS=0.050, Obs=5, SVs=7");
  EXPECT_EQ(run.norm.toleranceReadings, "5");
  EXPECT_EQ(run.norm.toleranceSatellites, "7");
  EXPECT_EQ(run.rec.RecReadings, "5");
  EXPECT_EQ(run.rec.RecSatCount, "7");
}

TEST_F(Normalization, StatisticsLinesOfOtherProgramsAreComments) {
  const std::string stats = "--Point 1 Statistics: Obs=10 RefID=KRAW RefLat=N50°03'40\" RefLon=E19°55'12\"";
  EXPECT_EQ(Normalize(stats), stats);
  EXPECT_TRUE(run.rec.RecReadings.empty());
}

TEST_F(Normalization, GridPointLinesNeedAGeoidSeparation) {
  const std::string line = "#P501 5784500.123 7501100.456 102.870";
  EXPECT_EQ(Normalize(line), line);
  EXPECT_TRUE(report.GridSystemName.empty());
}

TEST_F(Normalization, GridPointLineBecomesAGnssPointWithoutMeasurementFigures) {
  run.GeoidSeparation = 34.35;
  run.rec.RecPdop = "1.4";  // left over: must not pass to the grid point
  run.rec.RecMode = "Fix";
  EXPECT_EQ(Normalize("#P501   5784500.123 7501100.456  102.87"),
            "GS,PNP501,N 5784500.123,E 7501100.456,EL102.870");
  EXPECT_TRUE(run.norm.gridPointLine);
  EXPECT_EQ(report.GridSystemName, "2000/7");
  // Position computed from the PL-2000 zone 7 grid (PROJ cs2cs: 52.194140809,
  // 21.016094360); 1e-8 degrees is about a millimetre.
  EXPECT_NEAR(ParsePackedDegrees(run.rec.RecLat), 52.194140809, 1e-8);
  EXPECT_NEAR(ParsePackedDegrees(run.rec.RecLon), 21.016094360, 1e-8);
  EXPECT_EQ(run.rec.RecHeight, "137.220");
  const CurrentRecord& r = run.rec;
  for (const std::string* figure : {&r.RecMode, &r.RecTime, &r.RecPdop, &r.RecRmsH, &r.RecRmsV,
                                    &r.RecReadings, &r.RecSatCount})
    EXPECT_TRUE(figure->empty()) << *figure;

  // The next line is no grid point any more.
  Normalize("JB,NMX");
  EXPECT_FALSE(run.norm.gridPointLine);
}

TEST_F(Normalization, GridPointLinesOfFourWordsOnly) {
  run.GeoidSeparation = 34.35;
  for (const char* line : {"#P501 5784500.123 7501100.456", "#P501 5784500.123 7501100.456 102.870 X",
                           "# punkty z projektu podzialu"})
    EXPECT_EQ(Normalize(line), line);
  EXPECT_TRUE(report.GridSystemName.empty());
}

TEST_F(Normalization, GridOutsideThePl2000ZonesStopsGridPoints) {
  run.GeoidSeparation = 34.35;
  // PL-1992 coordinates of the same area are recognised, but as no 2000 zone.
  EXPECT_EQ(Normalize("#P1 482000.000 639000.000 102.870"), "#P1 482000.000 639000.000 102.870");
  EXPECT_EQ(report.GridSystemName, "*");
  EXPECT_EQ(Normalize("#P501 5784500.123 7501100.456 102.870"), "#P501 5784500.123 7501100.456 102.870");
}

TEST_F(Normalization, RecognisedZoneServesTheLaterGridPoints) {
  run.GeoidSeparation = 30.0;
  report.GridSystemName = "2000/6";
  run.geo.SetSourceSystem("2000/6");
  Normalize("#P7 5808639.808 6426991.778 72.115");
  // PL-2000 zone 6 (PROJ cs2cs: 52.4062315, 16.9271128).
  EXPECT_NEAR(ParsePackedDegrees(run.rec.RecLat), 52.4062315, 1e-8);
  EXPECT_NEAR(ParsePackedDegrees(run.rec.RecLon), 16.9271128, 1e-8);
  EXPECT_EQ(run.rec.RecHeight, "102.115");
}

}  // namespace
}  // namespace pelmorant
