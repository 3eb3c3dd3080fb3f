// GNSS base stations: when a BP record announces another base, the waiting
// block and where it is written, the name read at the rover, RG records.
#include <gtest/gtest.h>

#include <algorithm>

#include "report/report_fixture.h"

namespace pelmorant {
namespace {

using testing::Joined;
using testing::RunReport;

// A measurement that writes the waiting base block.
const std::string kPoint =
    "EP,TM10:00:00,LA52.1136643200,LN21.0054122400,HT139.276,RH0.011,RV0.016,GM4";
const std::string kStore = "GS,PN101,N 5784430.145,E 7501027.968,EL103.062";

// Names of the base blocks of a report, in order.
StringList BaseNames(const StringList& report) {
  StringList names;
  // The loop stops two lines short of the end because a base name is read two lines below its
  // title, past the column header; writing i + 2 < size instead of i < size - 2 also keeps a
  // report of fewer than three lines from wrapping the unsigned size. The name is the text before
  // the first space: "VRS0412      08:05:00 ..." gives "VRS0412", and a row that begins with a
  // space gives "".
  for (std::size_t i = 0; i + 2 < report.size(); ++i)
    if (report[i] == "Stacja bazowa GNSS") names.push_back(report[i + 2].substr(0, report[i + 2].find(' ')));
  return names;
}

// One parameterised case: the raw job lines, the base-block names expected in report order, and
// whether bases that no point uses are kept.
struct BaseCase {
  const char* name;
  StringList raw;
  StringList bases;
  // The test body inverts this into options.CheckBoxBPinu, so the default false leaves that option
  // on and drops bases that no stored point follows.
  bool keepUnused = false;  // CheckBoxBPinu off
};

// Outcomes by case: the same name moved by 0.0000036 in LA and LN or by 9 mm in EL gives one
// block, while a move of 0.00003 in LA gives a second B1. Another name at the identical position
// gives no new block, but at 0.0000002 away it does, and in converted jobs every name change
// counts.
const BaseCase kBaseCases[] = {
    {"RepeatedWithSmallMoves",
     {"BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231", kPoint, kStore,
      "BP,PNB1,LA52.1130036000,LN21.0048036000,EL141.231", kPoint, kStore,
      "BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.240", kPoint, kStore},
     {"B1"}},
    {"SameNameMovedFar",
     {"BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231", kPoint, kStore,
      "BP,PNB1,LA52.1130300000,LN21.0048000000,EL141.231", kPoint, kStore},
     {"B1", "B1"}},
    {"SamePlaceOtherName",
     {"BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231", kPoint, kStore,
      "BP,PNB2,LA52.1130000000,LN21.0048000000,EL141.231", kPoint, kStore},
     {"B1"}},
    {"OtherNameNearby",
     {"BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231", kPoint, kStore,
      "BP,PNB2,LA52.1130002000,LN21.0048000000,EL141.231", kPoint, kStore},
     {"B1", "B2"}},
    {"ConvertedJobsNameEveryChange",
     {"--Job converted from .Survey to .Raw format", "BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231",
      kPoint, kStore, "BP,PNB2,LA52.1130000000,LN21.0048000000,EL141.231", kPoint, kStore},
     {"B1", "B2"}},
    {"UnusedBasesLeftOut",
     {"BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231", kPoint, kStore,
      "BP,PNB2,LA52.1230000000,LN21.0048000000,EL141.231",
      "BP,PNB3,LA52.1330000000,LN21.0048000000,EL141.231", kPoint, kStore},
     {"B1", "B3"}},
    {"UnusedBasesKept",
     {"BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231", kPoint, kStore,
      "BP,PNB2,LA52.1230000000,LN21.0048000000,EL141.231",
      "BP,PNB3,LA52.1330000000,LN21.0048000000,EL141.231", kPoint, kStore},
     {"B1", "B2", "B3"},
     true},
    {"BaseAfterTheLastMeasurement",
     {"BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231", kPoint, kStore,
      "BP,PNB9,LA52.1330000000,LN21.0048000000,EL141.231"},
     {"B1"},
     true},
    {"NameReadAtTheRover",
     {"BP,LA52.1130000000,LN21.0048000000,EL141.231", "--Base ID read at rover: REF1", kPoint, kStore,
      "BP,LA52.1230000000,LN21.0048000000,EL141.231", kPoint, kStore,
      "--Base ID read at rover: REF2"},
     {"REF1", "REF2"}},
    // The text must stand after the first character of the line.
    {"NameTextAtTheStartOfALine",
     {"BP,LA52.1130000000,LN21.0048000000,EL141.231", "Base ID read at rover: REF1", kPoint, kStore},
     {""}},
};

// GoogleTest calls this PrintTo to show a failing parameter, so a case appears by its name rather
// than as raw bytes.
void PrintTo(const BaseCase& c, std::ostream* os) { *os << c.name; }

class BaseStations : public ::testing::TestWithParam<BaseCase> {};

TEST_P(BaseStations, Blocks) {
  const BaseCase& c = GetParam();
  ReportOptions options;
  options.CheckBoxBPinu = !c.keepUnused;
  // The whole ordered list is compared, so a missing block, an extra block or a swapped order all
  // fail.
  EXPECT_EQ(BaseNames(RunReport(c.raw, options)), c.bases);
}

// The generator turns each case name into the test name suffix, which GoogleTest requires to be
// unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BaseStations, ::testing::ValuesIn(kBaseCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// At an unchanged position a new name alone starts a second block, as it does in converted jobs.
TEST(BaseStationsOfFieldGenius, AnyNameChangeIsANewBase) {
  // FieldGenius writes decimal degrees.
  const StringList raw = {"--FieldGenius v11.2",
                          "BP,PNB1,LA52.191666667,LN21.013333333,EL141.231",
                          "EP,TM10:00:00,LA52.1935120,LN21.0150340,HT137.412,GM4",
                          kStore,
                          "BP,PNB2,LA52.191666667,LN21.013333333,EL141.231",
                          "EP,TM10:01:00,LA52.1935120,LN21.0150340,HT137.412,GM4",
                          kStore};
  // The extra parentheses keep the commas inside the braces from splitting the macro arguments.
  EXPECT_EQ(BaseNames(RunReport(raw)), (StringList{"B1", "B2"}));
}

// The RG record's BT time fills the Czas cell of the base row, which shows X, Y, Z under default
// options.
TEST(BaseStationBlock, LayoutWithEarthCentredCoordinates) {
  // 52°11'30" N, 21°00'48" E, 141.231 m on GRS80.
  const StringList report = RunReport({"RG,BT08:05:00,EM15",
                                       "BP,PNVRS0412,LA52.1130000000,LN21.0048000000,EL141.231",
                                       kPoint, kStore});
  ASSERT_GE(report.size(), 4u);
  EXPECT_EQ(report[0], "Stacja bazowa GNSS");
  // The columns are fixed-width and padded with trailing spaces: Nr takes 13 characters, Czas 9,
  // and X, Y and Z 13 each.
  EXPECT_EQ(report[1], "Nr           Czas     X            Y            Z            ");
  EXPECT_EQ(report[2], "VRS0412      08:05:00 3657646.198  1405015.510  5016016.754  ");
  // An empty line closes the block before the measurements table.
  EXPECT_EQ(report[3], "");
  EXPECT_EQ(report[4], "Pomiary GNSS");
}

// With geographic form chosen and CoCarD off, the block shows B, L, H, and CheckBoxDate adds a
// Data column filled from the GQ week and seconds.
TEST(BaseStationBlock, GeographicFormAndDateColumn) {
  ReportOptions options;
  options.RadioButtonCoGeo = true;
  options.RadioButtonCoCarD = false;
  options.CheckBoxDate = true;
  const StringList report = RunReport({"GQ,PD1.6,SV14,NE5,WE1800,ES3600",
                                       "BP,PNVRS0412,LA52.1130000000,LN21.0048000000,HT141.231,EL99.0",
                                       kPoint, kStore},
                                      options);
  // Two lines come ahead of the block here, so its title is at index 2.
  ASSERT_GE(report.size(), 5u);
  EXPECT_EQ(report[2], "Stacja bazowa GNSS");
  EXPECT_EQ(report[3], "Nr           Data       Czas     B           L           H        ");
  // B and L are the degrees-minutes-seconds of LA and LN turned into decimal degrees: 52 + 11/60 +
  // 30/3600 = 52.1916667 and 21 + 0/60 + 48/3600 = 21.0133333. H is taken from HT 141.231, not
  // from EL 99.0.
  EXPECT_EQ(report[4], "VRS0412      06-07-2014 02:00:00 52.1916667  21.0133333  141.231  ");
}

TEST(BaseStationBlock, OtherDatumShowsGeographicCoordinatesOnly) {
  const StringList report = RunReport({"DT,DA515,RD6378137.000", "BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231",
                                       kPoint, kStore});
  // The title is searched for rather than indexed, so nothing here depends on what the DT record
  // adds ahead of the block.
  const auto title = std::find(report.begin(), report.end(), "Stacja bazowa GNSS");
  ASSERT_NE(title, report.end());
  EXPECT_EQ(title[1], "Nr           Czas     B           L           H        ");
}

// With CheckBoxBP off no block is written, and the report opens directly with the measurements
// table.
TEST(BaseStationBlock, NoBlocksWithTheOptionOff) {
  ReportOptions options;
  options.CheckBoxBP = false;
  options.RadioButtonCoCarD = false;
  options.RadioButtonCoCar = true;
  const StringList report = RunReport({"BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231", kPoint, kStore},
                                      options);
  EXPECT_TRUE(BaseNames(report).empty());
  EXPECT_EQ(report[0], "Pomiary GNSS");
}

TEST(BaseStationBlock, PointAtTheBaseHasNoDifferences) {
  const StringList report = RunReport({"BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231",
                                       "GS,PNB1,N 5784000.000,E 7500900.000,EL106.881"});
  // The point takes the base's position: dX, dY and dZ are zero.
  EXPECT_EQ(report.back().substr(0, 62),
            "B1                    " "       " "0.000      0.000      0.000      ");
}

// A nameless BP takes its name from the first "Base ID read at rover" comment after it, even past
// other comments and with a space after the dashes. A comment before the record, or text on the
// record's own line, does not count.
TEST(BaseRecords, NameReadAtTheRoverIsTheNextOneAfterTheRecord) {
  const StringList raw = {
      "--Base ID read at rover: OLD",  // before the record: not its name
      "BP,LA52.1130000000,LN21.0048000000,EL141.231",
      "--x",
      "-- Base ID read at rover: NEW1",
      kPoint,
      kStore,
      "BP,LA52.1230000000,LN21.0048000000,EL141.231",
      "--Base ID read at rover: NEW2",
      kPoint,
      kStore,
      // The record's own line is not searched, and nothing follows it.
      "BP,LA52.1330000000,LN21.0048000000,EL141.231,--Base ID read at rover: SELF",
      kPoint,
      kStore,
  };
  EXPECT_EQ(BaseNames(RunReport(raw)), (StringList{"NEW1", "NEW2", ""}));
}

TEST(BaseRecords, BaseRecordClearsTheModeAndTime) {
  const StringList lines = RunReport({"EP,TM10:00:00,GM4",
                                      "BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231",
                                      "GS,PN1,N 5784430.145,E 7501027.968,EL103.062"});
  // Seven lines: base title, header, base row, blank, table title, header and the point row;
  // Joined prints them all if the count is wrong.
  ASSERT_EQ(lines.size(), 7u) << Joined(lines);
  // The first base takes the time it found; the point keeps neither.
  EXPECT_EQ(lines[0], "Stacja bazowa GNSS");
  EXPECT_EQ(lines[2], "B1           10:00:00 3657646.198  1405015.510  5016016.754  ");
  EXPECT_EQ(lines[4], "Pomiary GNSS");
  // The 29 characters cover the Nr, Czas and Tryb cells (13 + 9 + 7), and everything after the
  // name is blank.
  EXPECT_EQ(lines[6].substr(0, 29), "1" + std::string(28, ' '));
}

// A FieldGenius statistics comment with RefID makes a base named KRAW with no BP record, and its
// Solution word fills the point's Tryb cell unshortened.
TEST(BaseRecords, FieldGeniusStatisticsBaseKeepsTheSolutionOfTheShot) {
  const StringList lines = RunReport(
      {"--FieldGenius v11.2",
       "--Point 301 Statistics: Obs=10 SVMin=14 Solution=Fixed HRMS=0.011 RefID=KRAW "
       "RefLat=N50°03'40.12345\" RefLon=E19°55'12.54321\" RefHgt=305.112",
       "GS,PN301,N 5784430.145,E 7501027.968,EL103.062"});
  EXPECT_EQ(BaseNames(lines), (StringList{"KRAW"}));
  // Columns 13 to 28 are the blank 9-character Czas cell followed by the 7-character Tryb cell.
  EXPECT_EQ(testing::RowOf(lines, "301").substr(13, 16), "         Fixed  ");
}

TEST(BaseRecords, ReceiverSettings) {
  ReportOptions options;
  options.CheckBoxDisplayElevationMask = true;
  // With the code column off, the elevation-mask cell is the last cell of the row.
  options.CheckBoxCode = false;
  const StringList lines = RunReport({"RG,EM10", "RG,BT07:58:00",
                                      "BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231", kPoint,
                                      kStore},
                                     options);
  ASSERT_GE(lines.size(), 3u);
  // The base row takes its time from the second RG record's BT field.
  EXPECT_EQ(lines[2].substr(0, 22), "B1           07:58:00 ");
  // The mask of the first RG record holds: the second one gives none.
  EXPECT_EQ(lines.back().substr(lines.back().size() - 4), "10  ");
}

// JB gives the project-name line and a blank ahead of the block. Although two shots follow, the
// pending block is written only once and a single table holds both rows.
TEST(BaseRecords, PendingBlockIsWrittenOnceInItsOwnSection) {
  const StringList lines = RunReport(
      {"JB,NMX", "BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231", kPoint, kStore, kPoint, kStore});
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Nazwa projektu: X");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Stacja bazowa GNSS");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Stacja bazowa GNSS"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Pomiary GNSS"), 1);
}

}  // namespace
}  // namespace pelmorant
