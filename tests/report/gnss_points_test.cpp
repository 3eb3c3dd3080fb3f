// Stored GNSS points: the statistics comments after a store record, mode
// names, deleted points, the values kept for averaging and the coordinate
// side file.
#include <gtest/gtest.h>

#include "core/text.h"
#include "report/report_fixture.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

using testing::CoordinateRows;
using testing::EnvironmentWithCatalogue;
using testing::Joined;
using testing::RowOf;
using testing::RunReport;

const std::string kStore1 = "GS,PN1,N 5784430.145,E 7501027.968,EL103.062";
const std::string kPlane1 = "5784430.145  7501027.968  103.062  ";

// What the row of a GNSS point shows, each cell trimmed; a point without any
// figure shows the default of one reading.
struct Shown {
  std::string date, time, mode, readings = "1", satellites, pdop, rmsH, rmsV, code;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
  *os << "{date " << s.date << ", time " << s.time << ", mode " << s.mode << ", E " << s.readings
      << ", Sat " << s.satellites << ", PDOP " << s.pdop << ", Rms2D " << s.rmsH << ", Rms1D "
      << s.rmsV << ", code " << s.code << "}";
}

// The cells of the row of point 1 (date column on, no WGS84 columns). The
// plane coordinates anchor the cells, as a long mode name widens its cell.
Shown ShownOf(const StringList& lines) {
  const std::string row = RowOf(lines, "1");
  const auto at = row.find(kPlane1);
  Shown s;
  if (at == std::string::npos || at < 33) {
    s.date = "(no row) " + Joined(lines);
    return s;
  }
  const std::string rest = row.substr(at + kPlane1.size()) + std::string(27, ' ');
  s.date = Trim(row.substr(13, 11));
  s.time = Trim(row.substr(24, 9));
  s.mode = Trim(row.substr(33, at - 33));
  s.readings = Trim(rest.substr(0, 4));
  s.satellites = Trim(rest.substr(4, 4));
  s.pdop = Trim(rest.substr(8, 5));
  s.rmsH = Trim(rest.substr(13, 7));
  s.rmsV = Trim(rest.substr(20, 7));
  s.code = Trim(rest.substr(27));
  return s;
}

// The cells named, the others as a point without any figure shows them.
Shown Cells(std::initializer_list<std::pair<std::string Shown::*, const char*>> cells) {
  Shown s;
  for (const auto& [member, value] : cells) s.*member = value;
  return s;
}

using S = Shown;

ReportOptions DateColumnNoWgs() {
  ReportOptions o;
  o.CheckBoxDate = true;
  o.CheckBoxDisplayWGS = false;
  return o;
}

// The statistics comments after a store record with nothing before it.
struct ScanCase {
  const char* name;
  StringList lines;
  Shown expected;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

const ScanCase kScanCases[] = {
    {"AverageKeyWinsOverLaterDeviation",
     {"--HRMS Avg: 0.012 m SD: 0.001", "--HSDV:0.020, VSDV:0.031, STATUS:FIXED"},
     Cells({{&S::mode, "Fix"}, {&S::rmsH, "0.012"}, {&S::rmsV, "0.031"}})},
    {"LaterSatellitesReplaceEarlier",
     {"--HRMS:0.010, SATS:9", "--SATS:11"},
     Cells({{&S::satellites, "11"}, {&S::rmsH, "0.010"}})},
    {"SurvCeLongStatistics",
     {"--Valid Readings: 9 of 10", "--Fixed Readings: 9 of 10", "--Nor Avg: 5784430.1447  SD: 0.0027",
      "--VRMS Avg: 0.0160 SD: 0.0007", "--PDOP Avg: 1.4219 Min: 1.4215 Max: 1.4224",
      "--Number of Satellites Avg: 18 Min: 17 Max: 18", "--DT05-12-2026", "--TM08:15:32"},
     Cells({{&S::time, "08:15:32"}, {&S::mode, "Fix"}, {&S::readings, "9"}, {&S::satellites, "18"},
            {&S::pdop, "1.4"}, {&S::rmsV, "0.016"}})},
    {"ComponentsGiveTheHorizontalError",
     {"--NRMS Avg: 0.003", "--ERMS Avg: 0.004"},
     Cells({{&S::rmsH, "0.005"}})},
    {"CircularErrorsBeforeComponents",
     {"--NRMS Avg: 0.003", "--ERMS Avg: 0.004", "--CEP:0.020, SEP:0.030"},
     Cells({{&S::rmsH, "0.020"}, {&S::rmsV, "0.030"}})},
    {"PolishReadings", {"--12 odczytów"}, Cells({{&S::readings, "12"}})},
    {"NoReadingsOfZero", {"--0 odczytów"}, Cells({})},
    {"StatusKeepsItsWords", {"--STATUS:FIXED RTK"}, Cells({{&S::mode, "Fix RTK"}})},
    {"EndsAtTheNextRecord", {"--HRMS:0.010", "GS,PN2,N 1,E 2", "--VRMS:0.020"},
     Cells({{&S::rmsH, "0.010"}})},
    {"EndsAtTheNextGpsRecord", {"GPS,PN2,LA52.1", "--HRMS:0.010"}, Cells({})},
    // A store record wrapped in a comment is the next record too, so the
    // statistics of one shot never reach the shot before it.
    {"EndsAtAWrappedRecord", {"--VRMS:0.020", "--GS,PN2,N 1,E 2", "--HRMS:0.010, SATS:7"},
     Cells({{&S::rmsV, "0.020"}})},
    {"PassesOverVectorsAndShortLines",
     {"G1,BPB1,PN1,DX1,DY2,DZ3", "G2 VX0.1", "G3,XY0", "--", "x", "--HRMS:0.010"},
     Cells({{&S::rmsH, "0.010"}})},
    {"TimeFromTheVectorHeader", {"G0,06-22-2026 10:14:05 Rover Trimble R12i SN6112"},
     Cells({{&S::time, "10:14:05"}})},
    {"ShortVectorHeaderGivesNoTime", {"G0,06-22-2026 10:14:05 Rover R12i"}, Cells({})},
    {"FirstTimeWins", {"--TM10:11:12", "--TM10:12:00"}, Cells({{&S::time, "10:11:12"}})},
    // Week 1800 began on 6 July 2014 (12 600 days after 6 January 1980);
    // 3 600 000 ms into it is 01:00 GMT, 02:00 in a zone one hour ahead.
    {"GpsTimeOfTheShot", {"--TM09:00:00", "--GT,PN1,SW1800,ST3600000,EW1800,ET3600000"},
     Cells({{&S::date, "06-07-2014"}, {&S::time, "02:00:00"}})},
    {"HeightNotes", {"DZ,DZ0.1", "DZ,DZ-0.05"}, Cells({{&S::code, "DZ=0.100 DZ=-0.050"}})},
};

class StatisticsScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(StatisticsScan, Fields) {
  const ScanCase& c = GetParam();
  StringList raw = {kStore1};
  raw.insert(raw.end(), c.lines.begin(), c.lines.end());
  EXPECT_EQ(ShownOf(RunReport(raw, DateColumnNoWgs())), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatisticsScan, ::testing::ValuesIn(kScanCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(GnssPoint, GpsTimeWritesTheDateLine) {
  const StringList lines = RunReport({kStore1, "--GT,PN1,SW1800,ST0,EW1800,ET0"});
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Data: 06-07-2014");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Pomiary GNSS");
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

// Names of the rows of the GNSS tables, in order.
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

TEST(GnssPoint, OnlyALaterDeletionDropsThePoint) {
  const auto store = [](const char* name) {
    return std::string("GS,PN") + name + ",N 5784430.145,E 7501027.968,EL103.062";
  };
  const StringList raw = {
      store("7a"),  // deleted on the next line
      "DP,PN7a",
      store("7b"),  // deleted by a later record, not by the one before
      "DP,PN7b",
      store("7b"),  // right after its deletion: kept
      store("8"),   // deleted twice later
      "DP,PN8",
      store("9"),   // "9X" is another name
      store("9X"),
      store("8"),   // between two deletions: the later one drops it
      "DP,PN8",
      "DP,PN9X",
      store("8"),   // after the last deletion: kept
  };
  EXPECT_EQ(RowNames(RunReport(raw)), (StringList{"7b", "9", "8"}));
}

TEST(GnssPoint, CoordinateListEntryAndGeoidSeparation) {
  ReportOptions options;
  options.RadioButtonCoGeo = true;
  options.RadioButtonCoCarD = false;
  options.CheckBoxCode = false;
  const StringList raw = {"EP,HT139.276,RH0,RV0.016,GM4",
                          "GS,PN101,N 5784430.1447,E 7501027.9681,EL103.0620,--SLUP",
                          "#P501 5784500.123 7501100.456 102.870",
                          "GS,PN102,N 5784430.1447,E 7501027.9681,EL103.0620"};
  // An error of 0 is kept as 1 mm.
  EXPECT_EQ(RowOf(CoordinateRows(raw, options, EnvironmentWithCatalogue()), "101"),
            "101          5784430.145  7501027.968  103.062  0.001  0.016  SLUP");
  // Antenna height 0 and no L1 offset: the separation of point 101 is
  // 139.276 - 103.062 = 36.214, which the grid point adds to its height.
  const StringList lines = RunReport(raw, options, {"$RAPORT"}, EnvironmentWithCatalogue());
  const std::string p501 = RowOf(lines, "P501");
  EXPECT_NE(p501.find("139.084  5784500.123  7501100.456  102.870"), std::string::npos) << p501;
  // The height of point 101 is not left over for point 102: no B, L, H.
  EXPECT_EQ(RowOf(lines, "102").substr(0, 29 + 33), "102" + std::string(29 + 30, ' '));
}

TEST(GnssPoint, NoGeoidSeparationWithoutAHeight) {
  const StringList cases[] = {
      {"EP,GM4", "GS,PN101,N 5784430.1447,E 7501027.9681,EL103.0620"},
      {"EP,HT139.276,GM4", "GS,PN102,N 5784430.1447,E 7501027.9681"},
  };
  for (StringList raw : cases) {
    raw.push_back("#P501 5784500.123 7501100.456 102.870");
    const StringList lines = RunReport(raw, {}, {"$RAPORT"}, EnvironmentWithCatalogue());
    EXPECT_EQ(RowOf(lines, "P501"), "(no row)") << Joined(lines);
  }
}

TEST(GnssPoint, NoHeightMarkerStoresNoHeight) {
  const StringList raw = {"AH,DCROVER,MA99", "EP,HT139.276,GM4",
                          "GS,PN101,N 5784430.1447,E 7501027.9681,EL103.0620",
                          "#P501 5784500.123 7501100.456 102.870"};
  // No height in the list, and no separation for the grid point.
  EXPECT_EQ(CoordinateRows(raw, {}, EnvironmentWithCatalogue()),
            (StringList{"101          5784430.145  7501027.968           0.001         "}));
}

// Whole runs: which store records give rows.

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
