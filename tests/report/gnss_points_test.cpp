// Stored GNSS points: the statistics comments after a store record, mode
// names, deleted points, the values kept for averaging and the coordinate
// side file.
#include <gtest/gtest.h>

#include "core/numbers.h"
#include "report/gnss_points.h"
#include "report/report_fixture.h"
#include "report/report_run.h"

namespace pelmorant {
namespace {

using testing::FixedEnvironment;
using testing::RunReport;

class GnssPoint : public ::testing::Test {
 protected:
  FixedEnvironment env;  // one hour ahead of UTC
  ReportOptions options;
  TGpsRawReport report{options, env};
  ReportRun run{report};

  void SetUp() override {
    run.geo.SetSourceSystem("1992");
    run.geo.SetTargetSystem("1992");
  }
  // Reads the statistics that follow a store record at line 0.
  void Scan(const StringList& after) {
    report.RawLines = {"GS,PN1,N 5784430.145,E 7501027.968,EL103.062"};
    report.RawLines.insert(report.RawLines.end(), after.begin(), after.end());
    run.LineIndex = 0;
    ScanStatistics(run);
  }
  // Handles the store record `line` as the record loop does.
  void Store(const std::string& line) {
    report.RawLines = {line};
    run.LineIndex = 0;
    run.Line = line;
    HandleGnssPoint(run);
  }
};

struct ScanCase {
  const char* name;
  StringList lines;
  CurrentRecord expected;
  const char* dzNote = "";
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

CurrentRecord Fields(std::initializer_list<std::pair<std::string CurrentRecord::*, const char*>> f) {
  CurrentRecord r;
  for (const auto& [member, value] : f) r.*member = value;
  return r;
}

using R = CurrentRecord;

const ScanCase kScanCases[] = {
    {"AverageKeyWinsOverLaterDeviation",
     {"--HRMS Avg: 0.012 m SD: 0.001", "--HSDV:0.020, VSDV:0.031, STATUS:FIXED"},
     Fields({{&R::RecRmsH, "0.012"}, {&R::RecRmsV, "0.031"}, {&R::RecMode, "FIXED"}})},
    {"LaterSatellitesReplaceEarlier",
     {"--HRMS:0.010, SATS:9", "--SATS:11"},
     Fields({{&R::RecRmsH, "0.010"}, {&R::RecSatCount, "11"}})},
    {"SurvCeLongStatistics",
     {"--Valid Readings: 9 of 10", "--Fixed Readings: 9 of 10", "--Nor Avg: 5784430.1447  SD: 0.0027",
      "--VRMS Avg: 0.0160 SD: 0.0007", "--PDOP Avg: 1.4219 Min: 1.4215 Max: 1.4224",
      "--Number of Satellites Avg: 18 Min: 17 Max: 18", "--DT05-12-2026", "--TM08:15:32"},
     Fields({{&R::RecReadings, "9"}, {&R::RecMode, "Fix"}, {&R::RecRmsV, "0.0160"},
             {&R::RecPdop, "1.4219"}, {&R::RecSatCount, "18"}, {&R::RecTime, "08:15:32"}})},
    {"ComponentsAndCircularErrors",
     {"--NRMS Avg: 0.003", "--ERMS Avg: 0.004", "--CEP:0.020, SEP:0.030"},
     Fields({{&R::RecRmsN, "0.003"}, {&R::RecRmsE, "0.004"}, {&R::RecRmsH, "0.020"},
             {&R::RecRmsV, "0.030"}})},
    {"PolishReadings", {"--12 odczytów"}, Fields({{&R::RecReadings, "12"}})},
    {"NoReadingsOfZero", {"--0 odczytów"}, Fields({})},
    {"StatusKeepsItsWords", {"--STATUS:FIXED RTK"}, Fields({{&R::RecMode, "FIXED RTK"}})},
    {"EndsAtTheNextRecord", {"--HRMS:0.010", "GS,PN2,N 1,E 2", "--VRMS:0.020"},
     Fields({{&R::RecRmsH, "0.010"}})},
    {"EndsAtTheNextGpsRecord", {"GPS,PN2,LA52.1", "--HRMS:0.010"}, Fields({})},
    // A store record wrapped in a comment is the next record too, so the
    // statistics of one shot never reach the shot before it.
    {"EndsAtAWrappedRecord", {"--VRMS:0.020", "--GS,PN2,N 1,E 2", "--HRMS:0.010, SATS:7"},
     Fields({{&R::RecRmsV, "0.020"}})},
    {"PassesOverVectorsAndShortLines",
     {"G1,BPB1,PN1,DX1,DY2,DZ3", "G2 VX0.1", "G3,XY0", "--", "x", "--HRMS:0.010"},
     Fields({{&R::RecRmsH, "0.010"}})},
    {"TimeFromTheVectorHeader", {"G0,06-22-2026 10:14:05 Rover Trimble R12i SN6112"},
     Fields({{&R::RecTime, "10:14:05"}})},
    {"ShortVectorHeaderGivesNoTime", {"G0,06-22-2026 10:14:05 Rover R12i"}, Fields({})},
    {"FirstTimeWins", {"--TM10:11:12", "--TM10:12:00"}, Fields({{&R::RecTime, "10:11:12"}})},
    // Week 1800 began on 6 July 2014 (12 600 days after 6 January 1980);
    // 3 600 000 ms into it is 01:00 GMT, 02:00 in a zone one hour ahead.
    {"GpsTimeOfTheShot", {"--TM09:00:00", "--GT,PN1,SW1800,ST3600000,EW1800,ET3600000"},
     Fields({{&R::RecTime, "02:00:00"}, {&R::RecDate, "06-07-2014"}})},
    {"HeightNotes", {"DZ,DZ0.1", "DZ,DZ-0.05"}, Fields({}), "DZ=0.100 DZ=-0.050"},
};

class StatisticsScan : public GnssPoint, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(StatisticsScan, Fields) {
  const ScanCase& c = GetParam();
  Scan(c.lines);
  const CurrentRecord& got = run.rec;
  const CurrentRecord& want = c.expected;
  EXPECT_EQ(got.RecTime, want.RecTime);
  EXPECT_EQ(got.RecDate, want.RecDate);
  EXPECT_EQ(got.RecMode, want.RecMode);
  EXPECT_EQ(got.RecRmsH, want.RecRmsH);
  EXPECT_EQ(got.RecRmsN, want.RecRmsN);
  EXPECT_EQ(got.RecRmsE, want.RecRmsE);
  EXPECT_EQ(got.RecRmsV, want.RecRmsV);
  EXPECT_EQ(got.RecPdop, want.RecPdop);
  EXPECT_EQ(got.RecSatCount, want.RecSatCount);
  EXPECT_EQ(got.RecReadings, want.RecReadings);
  EXPECT_EQ(run.gnss.dzNote, c.dzNote);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatisticsScan, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GnssPoint, GpsTimeWritesTheDateLine) {
  Scan({"--GT,PN1,SW1800,ST0,EW1800,ET0"});
  EXPECT_EQ(report.ReportLines, (StringList{"Data: 06-07-2014"}));
}

TEST(ShortModeName, FieldProgramNames) {
  struct Case {
    const char* in;
    const char* out;
  } const cases[] = {
      {"RTK X", "RTK-X"},         {"StarFire Dual GNSS", "SFdual"}, {"StarFire Dual", "SFdual"},
      {"RTK Fixed", "Fix"},       {"FIXED RTK", "Fix RTK"},         {"FIXED", "Fix"},
      {"rtk fixed", "rtk fixed"}, {"Float", "Float"},               {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortModeName(c.in), c.out) << c.in;
}

TEST_F(GnssPoint, OnlyALaterDeletionDropsThePoint) {
  run.DeletedPoints = {{"7", 2}, {"8", 9}, {"8", 4}, {"9X", 9}};
  struct Case {
    const char* name;
    int lineIndex;
    bool deleted;
  } const cases[] = {{"7", 1, true}, {"7", 2, false}, {"7", 3, false}, {"8", 5, true},
                     {"8", 9, false}, {"9", 1, false}, {"9X", 1, true}};
  for (const auto& c : cases) {
    run.LineIndex = c.lineIndex;
    EXPECT_EQ(DeletedLater(run, c.name), c.deleted) << c.name << " at " << c.lineIndex;
  }
}

TEST_F(GnssPoint, AveragingEntryAndGeoidSeparation) {
  run.rec.RecHeight = "139.276";
  run.rec.RecRmsH = "0";
  run.rec.RecRmsV = "0.016";
  run.rec.RecMode = "Fix";  // no statistics scan
  Store("GS,PN101,N 5784430.1447,E 7501027.9681,EL103.0620,--SLUP");
  ASSERT_EQ(report.MeasuredPoints.size(), 1u);
  const tsppoint& p = report.MeasuredPoints[0];
  EXPECT_EQ(p.name, "101");
  EXPECT_EQ(p.code, "SLUP");
  EXPECT_DOUBLE_EQ(p.x, 5784430.1447);
  EXPECT_DOUBLE_EQ(p.y, 7501027.9681);
  EXPECT_DOUBLE_EQ(p.h, 103.062);
  EXPECT_DOUBLE_EQ(p.mp, 0.001);  // an error of 0 is kept as 1 mm
  EXPECT_DOUBLE_EQ(p.mh, 0.016);
  // Antenna height 0 and no L1 offset: the height stays 139.276.
  EXPECT_NEAR(run.GeoidSeparation, 36.214, 1e-9);
  EXPECT_TRUE(run.rec.RecHeight.empty());  // cleared for the next point
}

TEST_F(GnssPoint, NoGeoidSeparationWithoutAHeight) {
  run.rec.RecMode = "Fix";
  Store("GS,PN101,N 5784430.1447,E 7501027.9681,EL103.0620");
  EXPECT_FALSE(HasValue(run.GeoidSeparation));
  run.rec.RecHeight = "139.276";
  run.rec.RecMode = "Fix";
  Store("GS,PN102,N 5784430.1447,E 7501027.9681");
  EXPECT_FALSE(HasValue(run.GeoidSeparation));
}

TEST_F(GnssPoint, NoHeightMarkerStoresNoHeight) {
  run.equipment.antennaHeight = "99";
  run.equipment.noHeight = true;
  run.rec.RecHeight = "139.276";
  run.rec.RecMode = "Fix";
  Store("GS,PN101,N 5784430.1447,E 7501027.9681,EL103.0620");
  ASSERT_EQ(report.MeasuredPoints.size(), 1u);
  EXPECT_EQ(report.MeasuredPoints[0].h, kNoValue);
  EXPECT_FALSE(HasValue(run.GeoidSeparation));
}

TEST_F(GnssPoint, SideFileCoordinatesReplaceTheStoreRecord) {
  options.CheckBoxDisplayWGS = false;
  options.CheckBoxCode = false;
  run.side.crdLoaded = true;
  run.side.AddCoordinate({"101", 5784000.1234, 7501000.5678, 101.2346});
  run.side.AddCoordinate({"101", 1.0, 2.0, 3.0});  // the first record of a name wins
  run.rec.RecMode = "Fix";
  Store("GS,PN101,N 5784430.1447,E 7501027.9681,EL103.0620");
  ASSERT_FALSE(report.ReportLines.empty());
  EXPECT_NE(report.ReportLines.back().find("5784000.123  7501000.568  101.235"), std::string::npos)
      << report.ReportLines.back();
  EXPECT_DOUBLE_EQ(report.MeasuredPoints[0].x, 5784000.123);

  // Without the loaded file the store record's coordinates stand.
  run.side.crdLoaded = false;
  run.rec.RecMode = "Fix";
  Store("GS,PN101,N 5784430.1447,E 7501027.9681,EL103.0620");
  EXPECT_NE(report.ReportLines.back().find("5784430.145  7501027.968  103.062"), std::string::npos)
      << report.ReportLines.back();
}

// Whole runs: which store records give rows.

StringList RowNames(const StringList& report) {
  StringList names;
  bool inTable = false;
  for (const auto& line : report) {
    if (line == "Pomiary GNSS") {
      inTable = true;
      continue;
    }
    if (line.empty()) inTable = false;
    if (inTable && !StartsWith(line, "Nr ")) names.push_back(line.substr(0, line.find(' ')));
  }
  return names;
}

TEST(GnssPoints, DeletedPointsAndTheirValues) {
  const StringList raw = {
      "DP,PN1",
      "EP,TM10:00:00,LA52.1136643200,LN21.0054122400,HT139.276,RH0.011,RV0.016,GM4",
      "GS,PN1,N 5784430.145,E 7501027.968,EL103.062",
      "GQ,SV17,PD1.6,NE5",
      "EP,TM10:01:00,RH0.011,RV0.016",
      "GS,PN2,N 5784445.026,E 7501052.177,EL103.305",
      "EP,TM10:02:00,RH0.011,RV0.016",
      "GS,PN3,N 5784462.320,E 7501018.950,EL102.851",
      "DP,PN2",
      "DP,PN3X",
  };
  const StringList report = RunReport(raw);
  EXPECT_EQ(RowNames(report), (StringList{"1", "3"}));
  // The quality values of the deleted shot do not reach the next point.
  const std::string& row3 = report.back();
  EXPECT_EQ(row3.substr(0, 4), "3   ");
  EXPECT_NE(row3.find("1   " "    " "     " "0.011  0.016"), std::string::npos) << row3;
}

TEST(GnssPoints, EveryStoredPointOfAFileIsReported) {
  StringList raw;
  for (int i = 1; i <= 50; ++i) {
    raw.push_back("--GS,PN" + std::to_string(i) + ",N 5784430.145,E 7501027.968,EL103.062");
    raw.push_back("--HSDV:0.011, VSDV:0.016, STATUS:FIXED, SATS:12, PDOP:1.851");
    raw.push_back("--TM08:18:" + std::to_string(10 + i % 50));
  }
  raw.push_back("GK,PN51,N 5784430.145,E 7501027.968,EL103.062");
  const StringList names = RowNames(RunReport(raw));
  ASSERT_EQ(names.size(), 51u);
  EXPECT_EQ(names.front(), "1");
  EXPECT_EQ(names.back(), "51");
}

}  // namespace
}  // namespace pelmorant
