// The report run: record codes, the field accessor, the template rules, the
// record loop and its dispatch, and the layout operations.
#include <gtest/gtest.h>

#include "raw/record.h"
#include "report/report_fixture.h"
#include "report/report_run.h"

namespace pelmorant {
namespace {

using testing::FixedEnvironment;
using testing::Joined;
using testing::RunReport;

TEST(RecordCode, TakesTheTextBeforeAnEarlyCommaElseTwoCharacters) {
  struct Case {
    const char* line;
    const char* code;
  } const cases[] = {
      {"JB,NMjob", "JB"},     {",NMx", ""},          {"G,PN1", "G"},
      {"JOB,NMx", "JO"},      {"--RTK Method: x", "--"}, {"--GS,PN1", "--"},
      {"GPS,PN1", "GP"},      {"SSPN1", "SS"},       {"#P1 1 2 3", "#P"},
  };
  for (const auto& c : cases) EXPECT_EQ(RecordCode(c.line), c.code) << c.line;
}

TEST(RecordField, FindsTheFirstOccurrenceOfCommaAndCode) {
  const std::string gs = "GS,PN12,N 5000.123,E 4000.456,EL101.200,--PKT";
  EXPECT_EQ(RecordField(gs, "PN"), "12");
  EXPECT_EQ(RecordField(gs, "N "), "5000.123");
  EXPECT_EQ(RecordField(gs, "E "), "4000.456");
  EXPECT_EQ(RecordField(gs, "EL"), "101.200");
  EXPECT_EQ(RecordField(gs, "--"), "PKT");
  EXPECT_EQ(RecordField(gs, "NE"), "");  // the northing code carries a blank
  EXPECT_EQ(RecordField("EP,TM,LA1", "TM"), "");
  EXPECT_EQ(RecordField("GPS,PNX5,PN7", "PN"), "X5");
}

class RunFixture : public ::testing::Test {
 protected:
  FixedEnvironment env;
  ReportOptions options;
  TGpsRawReport report{options, env};
  ReportRun run{report};
};

TEST_F(RunFixture, RecordFieldAdjustsMissingHeightsAndFieldGeniusDegrees) {
  EXPECT_EQ(run.GetRecordField("GS,EL-9999.000", "EL"), "0.00");
  EXPECT_EQ(run.GetRecordField("GS,EL-999", "EL"), "-999");
  EXPECT_EQ(run.GetRecordField("GS,LA52.5", "LN"), "");
  EXPECT_EQ(run.GetRecordField("GS,LA52.5", "LA"), "52.5");
  run.flags.fieldGenius = true;
  EXPECT_EQ(run.GetRecordField("GS,LA52.5,LN-21.5", "LA"), "52.3000000000000");
  EXPECT_EQ(run.GetRecordField("GS,LA-52.5", "LA"), "-52.5");
  EXPECT_EQ(run.GetRecordField("GS,LA52.5,LN-21.5", "LN"), "-21.3000000000000");
}

TEST_F(RunFixture, SolutionModeKeepsTheFirstUntilAFixedSolution) {
  run.ParseRecordFields("EP,TM10:11:12.5,GM3");
  EXPECT_EQ(run.rec.RecMode, "Float");
  EXPECT_EQ(run.rec.RecTime, "10:11:12");
  run.ParseRecordFields("EP,GM5");
  EXPECT_EQ(run.rec.RecMode, "Float");
  run.ParseRecordFields("EP,GM");
  EXPECT_EQ(run.rec.RecMode, "Float");
  run.ParseRecordFields("EP,GM4");
  EXPECT_EQ(run.rec.RecMode, "Fix");
}

TEST_F(RunFixture, HorizontalErrorFromComponentsAndHeightFromElevation) {
  run.ParseRecordFields("EP,RN0.003,RE0.004,EL101.5");
  EXPECT_EQ(run.rec.RecRmsH, "0.0050");
  EXPECT_EQ(run.rec.RecHeight, "101.5");
  run.ParseRecordFields("EP,RH0.020,RN0.003,RE0.004,HT99.1,EL101.5");
  EXPECT_EQ(run.rec.RecRmsH, "0.020");
  EXPECT_EQ(run.rec.RecHeight, "99.1");
}

TEST_F(RunFixture, QualityRecordTurnsGpsTimeIntoLocalDateAndTime) {
  // Week 1800 starts 12 600 days after 6 January 1980: 6 July 2014. 3600 s
  // into the week is 01:00 GMT, 02:00 in a zone one hour ahead.
  run.ParseQualityRecord("GQ,PD1.6,SV14,NE5,WE1800,ES3600");
  EXPECT_EQ(run.rec.RecPdop, "1.6");
  EXPECT_EQ(run.rec.RecSatCount, "14");
  EXPECT_EQ(run.rec.RecReadings, "5");
  EXPECT_EQ(run.rec.RecTime, "02:00:00");
  EXPECT_EQ(run.rec.RecDate, "06-07-2014");
  EXPECT_EQ(report.ReportLines, (StringList{"Data: 06-07-2014"}));
}

TEST(Layout, CellsPadToTheirWidthAndNeverCut) {
  EXPECT_EQ(ReportRun::Cell("12.345", 8), "12.345  ");
  EXPECT_EQ(ReportRun::Cell("12.345", -8), " 12.345 ");
  EXPECT_EQ(ReportRun::Cell("123456789", 8), "123456789 ");
  EXPECT_EQ(ReportRun::Cell("", 13), std::string(13, ' '));
  EXPECT_EQ(ReportRun::Cell("any text", 0), "any text");
  // Widths count characters, so Polish captions keep the columns aligned.
  EXPECT_EQ(ReportRun::Cell("Wysokość", 10), "Wysokość  ");
}

TEST_F(RunFixture, ColumnGroupsFollowThePrecisionAndErrorForm) {
  EXPECT_EQ(run.HeaderQuality(), "E   Sat PDOP Rms2D  Rms1D  ");
  options.RadioButtonRMS = false;
  options.RadioButtonMp = true;
  EXPECT_EQ(run.HeaderAccuracy(), "mp     mh     ");
  EXPECT_EQ(run.CellsXYH("5785264.57531", "7500822.7", ""),
            "5785264.575  " "7500822.700  " "         ");
  EXPECT_EQ(run.CellsBLH("52.3000", "-21.3000", "150.25"),
            "52.5000000  " "-21.5000000 " "150.250  ");
  options.SpinEditPrecXY = 1;
  EXPECT_EQ(run.CellsDXYZ(-0.04, 12.25, 3), "0.0      " "12.2     " "3.0      ");
}

TEST_F(RunFixture, EndSectionWritesNothingBeforeTheFirstSection) {
  report.OpenTable = kGnssTable;
  run.EndSection();
  EXPECT_TRUE(report.ReportLines.empty());
  EXPECT_EQ(report.OpenTable, kNoTable);
  run.AddLine("x");
  run.EndSection();
  EXPECT_EQ(report.ReportLines, (StringList{"x", ""}));
}

TEST(TemplateRules, TemplateWithoutTagsGetsTheReportAtItsEnd) {
  const StringList lines = RunReport({"JB,NMJOB1"}, {}, {"Title $DATAR", "==="});
  EXPECT_EQ(lines, (StringList{"Title 20.03.2026", "===", "", "Nazwa projektu: JOB1"}));
}

TEST(TemplateRules, BodyTagMustBeTheWholeLine) {
  const StringList lines = RunReport({"JB,NMJOB1"}, {}, {" $REPORT", "$RAPORT"});
  EXPECT_EQ(lines, (StringList{" $REPORT", "", "Nazwa projektu: JOB1"}));
}

TEST(TemplateRules, PlaceholdersInTemplateLines) {
  ReportOptions options;
  options.EditCtrlPtSuffix = "k";
  const StringList lines = RunReport({}, options, {"$DATAR / $DATAR", "k$PRZYR_PKT_KONTR", "$RAPORT"});
  EXPECT_EQ(lines, (StringList{"20.03.2026 / 20.03.2026", "kk"}));
}

TEST(TemplateRules, LastShownValuesHoldAcrossTwoBodies) {
  const StringList lines = RunReport({"JB,NMJOB1", "ES,EMGRS80"}, {}, {"$RAPORT", "---", "$RAPORT"});
  EXPECT_EQ(lines, (StringList{"Nazwa projektu: JOB1", "", "Elipsoida: GRS80", "---"}));
}

TEST(TemplateRules, RtPlaceholderNamesTheKindOfCorrections) {
  const StringList network =
      RunReport({"--RTK Method: RTCM V3.2, Network: NAWGEO_VRS_3_1"}, {}, {"$RAPORT", "DZIENNIK $RT?"});
  EXPECT_EQ(network.back(), "DZIENNIK RTN");
  const StringList single = RunReport({}, {}, {"DZIENNIK $RT?", "$RAPORT"});
  EXPECT_EQ(single, (StringList{"DZIENNIK RTK"}));
}

TEST(TemplateRules, EuposInfoListsTheStreamOrVanishes) {
  const StringList withStream = RunReport(
      {"--RTK Method: RTCM V3.2, Network: NAWGEO_VRS_3_1"}, {}, {"$EUPOS_INFO", "$RAPORT"});
  EXPECT_EQ(withStream[0], "Typ wykorzystanych poprawek: RTK sieciowe (RTN)");
  EXPECT_EQ(withStream[1], "Wykorzystywany strumień poprawek: NAWGEO_VRS_3_1");
  const StringList without = RunReport({"JB,NMA"}, {}, {"$EUPOS_INFO", "$RAPORT"});
  EXPECT_EQ(without, (StringList{"", "Nazwa projektu: A"}));
}

TEST(TemplateRules, OnlyACoordinateListRunsTheBodyQuietly) {
  const StringList lines = RunReport({"JB,NMJOB1"}, {}, {"Wykaz", "$WYKAZ_WSP"});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Wykaz");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Nr           " "x            " "y            " "h        " "Rms2D  " "Rms1D  " "Kod");
}

TEST(RecordLoop, ShortLinesAndUnknownCodesPassSilently) {
  EXPECT_TRUE(RunReport({"JB", "", "JOB,NMx", "XX,NMx", "EE,x"}).empty());
}

TEST(RecordLoop, OptionGatedRowsFallThrough) {
  ReportOptions options;
  options.CheckBoxES = false;
  EXPECT_TRUE(RunReport({"ES,EMGRS80"}, options).empty());
  EXPECT_EQ(RunReport({"ES,EMGRS80"}), (StringList{"Elipsoida: GRS80"}));
}

TEST(RecordLoop, AFaultNamesTheLine) {
  FixedEnvironment env;
  ReportOptions options;
  TGpsRawReport report(options, env);
  report.RawLines = {"JB,NMJOB1", "ES,EMGRS80", "PJ,TP20x2,LA0,LN21,N 0,E 7500000"};
  report.TemplateLines = {"$RAPORT"};
  try {
    report.GenerateReport();
    FAIL() << "a projection type that is not a whole number must end the run";
  } catch (const RecordError& e) {
    EXPECT_EQ(e.LineNumber(), 3);
    EXPECT_NE(std::string(e.what()).find("20x2"), std::string::npos);
  }
  EXPECT_EQ(report.ReportLines, (StringList{"Nazwa projektu: JOB1", "", "Elipsoida: GRS80"}));
}

}  // namespace
}  // namespace pelmorant
