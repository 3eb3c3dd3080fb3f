// The GNSS measurements table: header and rows with the optional columns,
// the WGS84 column groups, the height of the shot and what is written
// before the first row.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/text.h"
#include "report/report_fixture.h"

namespace pelmorant {
namespace {

using testing::RunReport;

// Point 101 near Warsaw: WGS84 52.1935120° N 21.0150340° E, ground 137.412 m
// above the ellipsoid; the antenna phase centre 1.864 m higher.
const std::string kEpoch =
    "EP,TM10:11:12,LA52.1136643200,LN21.0054122400,HT139.276,RH0.012,RV0.019,GM4";
// PD, SV and NE fill the PDOP, Sat and E cells with 1.6, 17 and 5.
const std::string kQuality = "GQ,PD1.6,SV17,NE5";
// The same shot with the antenna height already taken off.
const std::string kGroundEpoch =
    "EP,TM10:11:12,LA52.1136643200,LN21.0054122400,HT137.412,RH0.012,RV0.019,GM4";
// Rows round the plane coordinates to three decimals, so 5784430.1447 shows as 5784430.145. The
// text after "--" fills the Kod cell when that column is on.
const std::string kStore = "GS,PN101,N 5784430.1447,E 7501027.9681,EL103.0620,--SLUP";

// Turning off the WGS84 and code columns leaves rows short enough to compare whole.
ReportOptions PlainColumns() {
  ReportOptions o;
  o.CheckBoxDisplayWGS = false;
  o.CheckBoxCode = false;
  return o;
}

// Each table's header is the line right after its title, so the list holds one entry per table.
StringList HeaderLines(const StringList& report) {
  StringList headers;
  for (std::size_t i = 0; i + 1 < report.size(); ++i)
    if (report[i] == "Pomiary GNSS") headers.push_back(report[i + 1]);
  return headers;
}

TEST(MeasurementsTable, PlainRowWidths) {
  const StringList report = RunReport({kEpoch, kQuality, kStore}, PlainColumns());
  ASSERT_EQ(report.size(), 3u);
  EXPECT_EQ(report[0], "Pomiary GNSS");
  EXPECT_EQ(report[1], "Nr           Czas     Tryb   x            y            h        "
                       "E   Sat PDOP Rms2D  Rms1D  ");
  // 13 + 9 + 7 + 13 + 13 + 9 + 4 + 4 + 5 + 7 + 7 characters.
  EXPECT_EQ(report[2], "101          10:11:12 Fix    5784430.145  7501027.968  103.062  "
                       "5   17  1.6  0.012  0.019  ");
}

// With no GQ record the E cell shows 1, the default count of readings.
TEST(MeasurementsTable, EmptyFiguresLeaveEmptyCells) {
  const StringList report =
      RunReport({"EP,TM10:11:12", "GS,PN7,N 5784430.1447,E 7501027.9681"}, PlainColumns());
  ASSERT_EQ(report.size(), 3u);
  // Nr, Czas, an empty Tryb, x, y, an empty h, E, then empty Sat, PDOP,
  // Rms2D and Rms1D.
  EXPECT_EQ(report[2], "7" + std::string(12, ' ') + "10:11:12 " + std::string(7, ' ') +
                           "5784430.145  7501027.968  " + std::string(9, ' ') + "1   " +
                           std::string(4 + 5 + 7 + 7, ' '));
}

TEST(MeasurementsTable, CodeWithHeightNotes) {
  const StringList report =
      RunReport({"GS,PN7,N 5784430.1447,E 7501027.9681,EL103.062,--PKT", "DZ,DZ0.15", "DZ,DZ-0.2"});
  // Each DZ record after the store adds a "DZ=" note to the code with three decimals and its sign.
  EXPECT_EQ(report.back().substr(report.back().size() - 22), "PKT DZ=0.150 DZ=-0.200");
}

// A correction-format comment closes the running table: a blank line, then a "Format poprawek"
// line, then a fresh table with its own title.
TEST(MeasurementsTable, OtherSectionsStartANewTable) {
  const StringList report = RunReport({kEpoch, kStore, kEpoch, kStore,
                                       "--RTK Method: RTCM V3.2, Network: NAWGEO_VRS_3_1",
                                       kEpoch, kStore},
                                      PlainColumns());
  EXPECT_EQ(std::count(report.begin(), report.end(), "Pomiary GNSS"), 2);
  EXPECT_EQ(report[4], "");
  EXPECT_EQ(report[5], "Format poprawek: RTCM V3.2");
  EXPECT_EQ(report[8], "Pomiary GNSS");
}

// Before any BP record the table shows earth-centred X, Y, Z; after one, it shows differences from
// that base. Offset 29 skips the Nr, Czas and Tryb cells.
TEST(MeasurementsTable, EarthCentredBeforeTheFirstBaseDifferencesAfter) {
  const StringList report = RunReport({kGroundEpoch, kStore,
                                       "BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231",
                                       kGroundEpoch, kStore});
  const StringList headers = HeaderLines(report);
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0].substr(29, 39), "X            Y            Z            ");
  EXPECT_EQ(headers[1].substr(29, 33), "dX         dY         dZ         ");
  // Earth-centred X, Y, Z of the ground point (GRS80), then its differences
  // from the base at 52°11'30" N 21°00'48" E 141.231 m.
  EXPECT_NE(report[2].find("3657450.866  1405065.059  5016139.610"), std::string::npos) << report[2];
  // Differences are point minus base: 3657450.866 - 3657646.198 = -195.332, 1405065.059 -
  // 1405015.510 = 49.549 and 5016139.610 - 5016016.754 = 122.856.
  EXPECT_NE(report.back().find("-195.332   49.549     122.856"), std::string::npos) << report.back();
}

// In CoCar form the table keeps absolute X, Y, Z even after a base record.
TEST(MeasurementsTable, CartesianFormWithoutDifferences) {
  ReportOptions options;
  options.RadioButtonCoCarD = false;
  options.RadioButtonCoCar = true;
  const StringList report = RunReport({"BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231", kEpoch, kStore},
                                      options);
  EXPECT_EQ(HeaderLines(report)[0].substr(29, 13), "X            ");
}

TEST(MeasurementsTable, OtherDatumShowsGeographicCoordinatesOnly) {
  ReportOptions options;
  options.RadioButtonCoCarD = false;
  options.RadioButtonCoCar = true;
  // Under another datum B, L, H replace the Cartesian columns, and H is the epoch's HT as
  // recorded.
  const StringList report = RunReport({"DT,DA515,RD6378137.000", kGroundEpoch, kStore}, options);
  const StringList headers = HeaderLines(report);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0], "Nr           Czas     Tryb   B           L           H        x            "
                        "y            h        E   Sat PDOP Rms2D  Rms1D  Kod");
  EXPECT_NE(report.back().find("52.1935120  21.0150340  137.412  "), std::string::npos) << report.back();
}

TEST(MeasurementsTable, PointWithoutPositionLeavesTheCartesianColumnsEmpty) {
  const StringList report = RunReport({"GS,PN7,N 5784430.1447,E 7501027.9681,EL103.062"});
  // Without an epoch the three 13-character Cartesian cells stay blank.
  EXPECT_EQ(report.back().substr(29, 39), std::string(39, ' '));
}

// This test turns on the date, GMT, antenna-height and mask columns, and RadioButtonMp renames the
// RMS columns to mp and mh. AH supplies 1.800 for H.ant, RG supplies the mask 10, and with no TM
// on the epoch the GQ week and seconds give the date and time.
TEST(MeasurementsTable, OptionalColumns) {
  ReportOptions options;
  options.CheckBoxDate = true;
  options.CheckBoxGMT = true;
  options.CheckBoxAH = true;
  options.CheckBoxDisplayElevationMask = true;
  options.CheckBoxDisplayWGS = false;
  options.RadioButtonRMS = false;
  options.RadioButtonMp = true;
  const StringList report = RunReport({"AH,DCROVER,MA1.800", "RG,EM10",
                                       "EP,LA52.1136643200,LN21.0054122400,HT139.276,RH0.012,RV0.019,GM4",
                                       "GQ,PD1.6,SV17,NE5,WE1800,ES3600", kStore},
                                      options);
  const StringList headers = HeaderLines(report);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0], "Nr           Data       Czas     GMT      Tryb   x            y            h        "
                        "E   Sat PDOP mp     mh     H.ant EMA Kod");
  // Local time 02:00 is 01:00 GMT one hour ahead of UTC.
  EXPECT_EQ(report.back(), "101          06-07-2014 02:00:00 01:00:00 Fix    5784430.145  7501027.968  103.062  "
                           "5   17  1.6  0.012  0.019  1.800 10  SLUP");
}

// With no RG mask, the EMA cell shows EditDefElevationMaskAngle.
TEST(MeasurementsTable, ElevationMaskDefaultsToTheOption) {
  ReportOptions options = PlainColumns();
  options.CheckBoxDisplayElevationMask = true;
  options.EditDefElevationMaskAngle = "15";
  const StringList report = RunReport({kEpoch, kStore}, options);
  EXPECT_EQ(report.back().substr(report.back().size() - 4), "15  ");
}

// The WGS84 height shown for a shot: of the ground with CheckBoxReduceELH,
// of the antenna phase centre without it. Most programs record the phase
// centre; Survey Pro 4 (and FieldGenius, converted jobs, CSV) the ground.
TEST(MeasurementsTable, HeightOfTheShot) {
  // Each case pairs a source line that names the recording program with a recorded HT, the
  // CheckBoxReduceELH setting and the height expected in the row.
  struct Case {
    const char* name;
    const char* source;
    const char* height;  // HT of the epoch record
    bool reduce;
    const char* shown;
  } const cases[] = {
      {"phase centre reduced", "--SurvCE Version 6.09", "139.276", true, "137.412"},
      {"phase centre as recorded", "--SurvCE Version 6.09", "139.276", false, "139.276"},
      {"ground as recorded", "--wersja programu: 4.9", "137.412", true, "137.412"},
      {"ground raised to the antenna", "--wersja programu: 4.9", "137.412", false, "139.276"},
  };
  // The gap between 139.276 and 137.412 is 1.864, which matches MA1.800 plus the EQ record's
  // VO0.064. Depending on the source and the option, that amount is taken off or added.
  for (const auto& c : cases) {
    ReportOptions options;
    options.RadioButtonCoGeo = true;
    options.RadioButtonCoCarD = false;
    options.CheckBoxReduceELH = c.reduce;
    const StringList report = RunReport(
        {c.source, "AH,DCROVER,MA1.800", "EQ,RXR12i,RS1,VO0.064",
         "EP,TM10:11:12,LA52.1136643200,LN21.0054122400,HT" + std::string(c.height) + ",GM4", kStore},
        options);
    EXPECT_NE(report.back().find(std::string("52.1935120  21.0150340  ") + c.shown), std::string::npos)
        << c.name << ": " << report.back();
  }
}

// MA99 marks the antenna height as unknown, so nothing is reduced.
TEST(MeasurementsTable, UnknownAntennaHeightShowsNoHeights) {
  ReportOptions options;
  options.CheckBoxAH = true;
  options.RadioButtonCoGeo = true;
  options.RadioButtonCoCarD = false;
  const StringList report = RunReport({"AH,DCROVER,MA99", kEpoch, kStore}, options);
  // B, L and the recorded height (nothing to reduce by), no h, no H.ant.
  EXPECT_NE(report.back().find("52.1935120  21.0150340  139.276  5784430.145  7501027.968           "),
            std::string::npos)
      << report.back();
  // The six blanks are the empty H.ant cell between Rms1D and the code.
  EXPECT_NE(report.back().find("0.012  0.019  " "      " "SLUP"), std::string::npos) << report.back();
}

// The horizontal error comes from the RN and RE components: sqrt(0.003² + 0.004²) = 0.005. The
// point named B1 takes the base's B, L and H.
TEST(MeasurementsTable, BasePositionAndErrorFromComponents) {
  ReportOptions options = PlainColumns();
  options.RadioButtonCoGeo = true;
  options.CheckBoxDisplayWGS = true;
  options.RadioButtonCoCarD = false;
  const StringList report =
      RunReport({"BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231", "EP,RN0.003,RE0.004",
                 "GS,PNB1,N 5784000.000,E 7500900.000,EL106.881"},
                options);
  EXPECT_EQ(report.back(), "B1                           52.1916667  21.0133333  141.231  5784000.000  "
                           "7500900.000  106.881  1            0.005         ");
}

// Offset 64 skips Nr through h (13 + 9 + 7 + 13 + 13 + 9). The BL precisions fill only the first
// row, while the E count of 3 from the options fills both.
TEST(MeasurementsTable, DefaultsOfTheJobAndTheOptions) {
  ReportOptions options = PlainColumns();
  options.SpinEditDefECount = 3;
  const StringList report = RunReport({"BL,HP0.020,VP0.030", "EP,TM10:11:12,GM4", kStore,
                                       "EP,TM10:12:00,GM4", kStore},
                                      options);
  ASSERT_EQ(report.size(), 4u);
  EXPECT_EQ(report[2].substr(64), "3            0.020  0.030  ");
  EXPECT_EQ(report[3].substr(64), "3                          ");  // defaults hold for one point
}

TEST(MeasurementsTable, PositionRecordWithErrorsReadsNoStatistics) {
  const StringList report = RunReport({"EP,LA52.1136643200,LN21.0054122400,HT139.276,RH0.012", kStore,
                                       "--Valid Readings: 9 of 10", "--VRMS:0.020, SATS:12"},
                                      PlainColumns());
  // Because the EP record carries its own errors, the later comments are not read: E stays 1 and
  // Rms1D stays empty.
  EXPECT_EQ(report.back().substr(64), "1            0.012         ");
}

// The AH line is held back and written after the base block, each followed by a blank line, before
// the table title.
TEST(MeasurementsTable, HeldBackLinesComeBeforeTheRow) {
  const StringList report = RunReport({"BP,PNB1,LA52.1130000000,LN21.0048000000,EL141.231",
                                       "AH,DCROVER,MA1.800", kEpoch, kStore},
                                      PlainColumns());
  ASSERT_EQ(report.size(), 9u);
  EXPECT_EQ(report[0], "Stacja bazowa GNSS");
  EXPECT_EQ(report[3], "");
  EXPECT_EQ(report[4], "Wysokość anteny: 1.800");
  EXPECT_EQ(report[5], "");
  EXPECT_EQ(report[6], "Pomiary GNSS");
}

TEST(MeasurementsTable, GridPointShowsOnlyWhatTheLineGives) {
  ReportOptions options;
  options.RadioButtonCoGeo = true;
  options.RadioButtonCoCarD = false;
  const StringList raw = {"#P500 5784480.000 7501080.000 102.500",  // before any height: ignored
                          kGroundEpoch, kQuality, kStore, "--TM10:30:00",
                          "#P501 5784500.123 7501100.456 102.870", "--HRMS:0.011, SATS:18"};
  const testing::EnvironmentWithCatalogue env;
  const StringList lines = RunReport(raw, options, {"$RAPORT"}, env);
  ASSERT_EQ(lines.size(), 4u) << testing::Joined(lines);
  // The grid of PL-2000 zone 7 gives B and L; the geoid separation of point
  // 101 (137.412 - 103.062) gives the ellipsoidal height; the figures of a
  // measurement stay empty.
  EXPECT_EQ(lines[3], "P501                         52.1941408  21.0160944  137.220  5784500.123  "
                      "7501100.456  102.870                             ");
  // In the coordinate side file the grid point has no errors of its own and shows 0.001 for both.
  EXPECT_EQ(testing::CoordinateRows(raw, options, env),
            (StringList{"101          5784430.145  7501027.968  103.062  0.012  0.019  SLUP",
                        "P501         5784500.123  7501100.456  102.870  0.001  0.001  "}));
}

}  // namespace
}  // namespace pelmorant
