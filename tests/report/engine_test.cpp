// The report run: record codes, the field reader, the template rules, the
// record loop and its dispatch, and the layout operations.
#include <gtest/gtest.h>

#include <random>

#include "raw/record.h"
#include "report/layout.h"
#include "report/report_fixture.h"
#include "report/report_job.h"
#include "report/run_context.h"
#include "report/template_tags.h"
#include "temp_folder.h"

namespace pelmorant {
namespace {

using testing::FixedEnvironment;
using testing::Joined;
using testing::RunReport;

// A comma at index 0, 1 or 2 ends the code, so ",NMx" gives an empty code and "G,PN1" gives "G".
// Otherwise the first two characters are the code, so "JOB,NMx" gives "JO". The string and view
// forms must agree on every case.
TEST(RecordCode, TakesTheTextBeforeAnEarlyCommaElseTwoCharacters) {
  struct Case {
    const char* line;
    const char* code;
  } const cases[] = {
      {"JB,NMjob", "JB"},     {",NMx", ""},          {"G,PN1", "G"},
      {"JOB,NMx", "JO"},      {"--RTK Method: x", "--"}, {"--GS,PN1", "--"},
      {"GPS,PN1", "GP"},      {"SSPN1", "SS"},       {"#P1 1 2 3", "#P"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecordCode(c.line), c.code) << c.line;
    EXPECT_EQ(RecordCodeView(c.line), c.code) << c.line;
  }
}

// The search is for a comma followed by the code, and the value runs to the next comma. The first
// match wins, so in "GPS,PNX5,PN7" the code PN reads X5. NE finds nothing because the northing is
// written "N " with a blank.
TEST(RecordField, FindsTheFirstOccurrenceOfCommaAndCode) {
  const std::string gs = "GS,PN12,N 5000.123,E 4000.456,EL101.200,--PKT";
  struct Case {
    std::string line;
    const char* code;
    const char* value;
  } const cases[] = {
      {gs, "PN", "12"},
      {gs, "N ", "5000.123"},
      {gs, "E ", "4000.456"},
      {gs, "EL", "101.200"},
      {gs, "--", "PKT"},
      {gs, "NE", ""},  // the northing code carries a blank
      {"EP,TM,LA1", "TM", ""},
      {"GPS,PNX5,PN7", "PN", "X5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecordField(c.line, c.code), c.value) << c.line << " " << c.code;
    EXPECT_EQ(RecordFieldView(c.line, c.code), c.value) << c.line << " " << c.code;
  }
}

// EL-9999.000 reads as 0.00, while EL-999 passes as written, and an absent code gives an empty
// value. With the flag set, decimal degrees become degrees and minutes: 52.5 is 52 degrees 30
// minutes, written 52.3000000000000, and -21.5 becomes -21.3000000000000. The line with a lone
// negative LA keeps -52.5.
TEST(FieldReader, AdjustsMissingHeightsAndFieldGeniusDegrees) {
  SourceFlags flags;
  const FieldReader field(flags);
  EXPECT_EQ(field("GS,EL-9999.000", "EL"), "0.00");
  EXPECT_EQ(field("GS,EL-999", "EL"), "-999");
  EXPECT_EQ(field("GS,LA52.5", "LN"), "");
  EXPECT_EQ(field("GS,LA52.5", "LA"), "52.5");
  flags.fieldGenius = true;
  EXPECT_EQ(field("GS,LA52.5,LN-21.5", "LA"), "52.3000000000000");
  EXPECT_EQ(field("GS,LA-52.5", "LA"), "-52.5");
  EXPECT_EQ(field("GS,LA52.5,LN-21.5", "LN"), "-21.3000000000000");
}

// Random lines are built from field pieces, empty pieces, doubled commas and codes that prefix one
// another. They check that parsing a line once into a Record answers each code exactly as the
// per-lookup reader does. The fixed seed makes every run build the same 5000 lines.
TEST(FieldReader, ARecordReadOnceGivesWhatEachLookupGives) {
  SourceFlags flags;
  const FieldReader field(flags);
  static const char* const kPieces[] = {",PN7", ",EL101.2", ",EL-9999", ",N 5785000.1", ",--KRAW",
                                        ",P",   ",",        ",x",       ",,",           ",LA52.1",
                                        ",PNX", ",PN",      ",EL",      "x"};
  static const char* const kCodes[] = {"PN", "EL", "N ", "--", "LA", "P", "PNX"};  // codes hold no comma
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> count(0, 40);  // past the room for 24 fields too
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  for (int i = 0; i < 5000; ++i) {
    std::string line = "GS";
    for (int n = count(rng); n > 0; --n) line += kPieces[piece(rng)];
    const FieldReader::Record record(field, line);
    // ASSERT stops at the first mismatch, so one failing line is reported instead of thousands.
    for (const char* code : kCodes) ASSERT_EQ(record(code), field(line, code)) << line << " " << code;
  }
}

// The GNSS row of one stored point after the given records, without the
// WGS84 columns and the code.
std::string PlainGnssRow(StringList records, bool geographic = false) {
  ReportOptions options;
  // The code column is off; a geographic row also turns on the WGS84 display and the B and L
  // columns.
  options.CheckBoxCode = false;
  options.CheckBoxDisplayWGS = geographic;
  options.RadioButtonCoGeo = geographic;
  options.RadioButtonCoCarD = false;
  // The store record comes last, so the row reflects every record given before it.
  records.push_back("GS,PN1,N 5784430.145,E 7501027.968,EL103.062");
  const StringList lines = RunReport(records, options);
  // The last report line is the row of the stored point; an empty report gives a marker instead.
  return lines.empty() ? "(no report)" : lines.back();
}

// Only a fixed solution replaces the first mode read. GM3 shows Float, and a later GM5 or empty GM
// keeps it, while GM4 or GM10 shows Fix. The time always follows the latest epoch record.
TEST(RecordFields, SolutionModeKeepsTheFirstUntilAFixedSolution) {
  struct Case {
    StringList records;
    const char* timeAndMode;
  } const cases[] = {
      // The fraction of a second is cut off.
      {{"EP,TM10:11:12.5,GM3"}, "10:11:12 Float  "},
      {{"EP,TM10:11:12.5,GM3", "EP,TM10:11:13,GM5"}, "10:11:13 Float  "},
      {{"EP,TM10:11:12.5,GM3", "EP,TM10:11:13,GM"}, "10:11:13 Float  "},
      {{"EP,TM10:11:12.5,GM3", "EP,TM10:11:13,GM5", "EP,TM10:11:14,GM4"}, "10:11:14 Fix    "},
      {{"EP,TM10:11:12.5,GM3", "EP,TM10:11:14,GM10"}, "10:11:14 Fix    "},
  };
  for (const auto& c : cases) {
    const std::string row = PlainGnssRow(c.records);
    // The first 29 characters span the Nr (13), Czas (9) and Tryb (7) columns.
    EXPECT_EQ(row.substr(0, 29), std::string("1            ") + c.timeAndMode)
        << Joined(c.records) << row;
  }
}

TEST(RecordFields, HorizontalErrorFromComponentsAndHeightFromElevation) {
  // Nr, Czas, Tryb, B, L (no position), H, x, y, h, E, Sat, PDOP, Rms2D, Rms1D.
  const std::string empty = "                                                    ";
  EXPECT_EQ(PlainGnssRow({"EP,RN0.003,RE0.004,EL101.5"}, true),
            "1" + empty + "101.500  5784430.145  7501027.968  103.062  1            0.005         ");
  EXPECT_EQ(PlainGnssRow({"EP,RH0.020,RN0.003,RE0.004,HT99.1,EL101.5"}, true),
            "1" + empty + "99.100   5784430.145  7501027.968  103.062  1            0.020         ");
}

// The date option puts a "Data:" line ahead of the GNSS table and a Data column in the row. E, Sat
// and PDOP come from NE5, SV14 and PD1.6 of the quality record.
TEST(RecordFields, QualityRecordTurnsGpsTimeIntoLocalDateAndTime) {
  // Week 1800 starts 12 600 days after 6 January 1980: 6 July 2014. 3600 s
  // into the week is 01:00 GMT, 02:00 in a zone one hour ahead.
  ReportOptions options;
  options.CheckBoxDisplayWGS = false;
  options.CheckBoxCode = false;
  options.CheckBoxDate = true;
  EXPECT_EQ(Joined(RunReport({"GQ,PD1.6,SV14,NE5,WE1800,ES3600",
                              "GS,PN1,N 5784430.145,E 7501027.968,EL103.062"},
                             options)),
            "Data: 06-07-2014\n"
            "\n"
            "Pomiary GNSS\n"
            "Nr           Data       Czas     Tryb   x            y            h        "
            "E   Sat PDOP Rms2D  Rms1D  \n"
            "1            06-07-2014 02:00:00        5784430.145  7501027.968  103.062  "
            "5   14  1.6                \n");
}

// Writes through a text writer and gives the text back.
class TextWriterTest : public ::testing::Test {
 protected:
  // Everything the writer emits lands in this string.
  std::string text;
  StringSink sink{text};
  TextReportWriter writer{sink, TextEncoding::kUtf8, "\n", true};

  // The text of one row written by `cells`, without its line break.
  template <typename F>
  std::string Row(F&& cells) {
    // Clearing keeps earlier rows out of the returned text.
    text.clear();
    writer.RowStart();
    cells(writer);
    writer.RowEnd();
    // Finish runs before the text is read; its size callback does nothing here.
    writer.Finish([](std::size_t) {});
    EXPECT_TRUE(text.ends_with("\n")) << text;
    // Dropping the single line break leaves just the cells.
    return text.substr(0, text.size() - 1);
  }
  std::string Cell(std::string_view value, int width) {
    return Row([&](ReportWriter& out) { out.Cell(value, width); });
  }
};

// A positive width pads after the value, while -8 puts one space before "12.345" and one after. A
// value as long as the width or longer still gets one space after it, so 9 characters at width 8
// make 10. Width 0 adds nothing.
TEST_F(TextWriterTest, CellsPadToTheirWidthAndNeverCut) {
  EXPECT_EQ(Cell("12.345", 8), "12.345  ");
  EXPECT_EQ(Cell("12.345", -8), " 12.345 ");
  EXPECT_EQ(Cell("123456789", 8), "123456789 ");
  EXPECT_EQ(Cell("", 13), std::string(13, ' '));
  EXPECT_EQ(Cell("any text", 0), "any text");
  // Widths count characters, so Polish captions keep the columns aligned.
  EXPECT_EQ(Cell("Wysokość", 10), "Wysokość  ");
}

TEST_F(TextWriterTest, ColumnGroupsFollowThePrecisionAndErrorForm) {
  ReportOptions options;
  EXPECT_EQ(Row([&](ReportWriter& out) { Columns(options).HeaderQuality(out); }),
            "E   Sat PDOP Rms2D  Rms1D  ");
  options.RadioButtonRMS = false;
  options.RadioButtonMp = true;
  const Columns columns(options);
  EXPECT_EQ(Row([&](ReportWriter& out) { columns.HeaderAccuracy(out); }), "mp     mh     ");
  EXPECT_EQ(Row([&](ReportWriter& out) { columns.CellsXYH(out, "5785264.57531", "7500822.7", ""); }),
            "5785264.575  " "7500822.700  " "         ");
  EXPECT_EQ(Row([&](ReportWriter& out) { columns.CellsBLH(out, "52.3000", "-21.3000", "150.25"); }),
            "52.5000000  " "-21.5000000 " "150.250  ");
  options.SpinEditPrecXY = 1;
  EXPECT_EQ(Row([&](ReportWriter& out) { Columns(options).CellsDXYZ(out, -0.04, 12.25, 3); }),
            "0.0      " "12.2     " "3.0      ");
}

// EndSection before anything is written adds no blank line but still closes the open table. Once a
// line exists, it appends one blank line after it.
TEST_F(TextWriterTest, EndSectionWritesNothingBeforeTheFirstSection) {
  Layout layout(writer, ReportOptions());
  layout.SetOpenTable(kGnssTable);
  layout.EndSection();
  EXPECT_TRUE(writer.Empty());
  EXPECT_EQ(layout.OpenTable(), kNoTable);
  writer.Line("x");
  layout.EndSection();
  writer.Finish([](std::size_t) {});
  EXPECT_EQ(text, "x\n\n");
}

// Every $DATAR takes the report date, every $DATAP the file date and $PRZYR_PKT_KONTR the
// control-point suffix. An empty file date removes the tag, and $RT? and $WYKAZ_WSP are left
// untouched.
TEST(TemplateTags, DatesAndTheControlSuffixAreReplacedEverywhere) {
  EXPECT_EQ(SubstituteTemplateLine("$DATAR/$DATAP $DATAR x$PRZYR_PKT_KONTR", "20.03.2026",
                                   "13.12.2026", "'"),
            "20.03.2026/13.12.2026 20.03.2026 x'");
  // Lines without a file have no file date.
  EXPECT_EQ(SubstituteTemplateLine("Pomiar: $DATAP.", "20.03.2026", "", "'"), "Pomiar: .");
  EXPECT_EQ(SubstituteTemplateLine("$RT? $WYKAZ_WSP", "d", "f", "'"), "$RT? $WYKAZ_WSP");
}

// $EUPOS_INFO, $WYKAZ_WSP and $COORD_LIST count only as the whole line, while $RT? counts anywhere
// in a line. A leading blank, extra text, $RT without the question mark and the body tag $RAPORT
// all give kNone.
TEST(TemplateTags, LateLinesAreWholeTagLinesOrHoldTheRtKind) {
  const std::pair<const char*, LateTag> cases[] = {
      {"$EUPOS_INFO", LateTag::kCorrectionSource},
      {"$WYKAZ_WSP", LateTag::kCoordinateList},
      {"$COORD_LIST", LateTag::kCoordinateList},
      {"DZIENNIK $RT? i $RT?", LateTag::kRtKind},
      {" $EUPOS_INFO", LateTag::kNone},
      {"Wykaz: $WYKAZ_WSP", LateTag::kNone},
      {"$RT", LateTag::kNone},
      {"$RAPORT", LateTag::kNone},
  };
  for (const auto& [line, tag] : cases) EXPECT_EQ(LateTagOf(line), tag) << line;
}

// With no body tag, the report follows the template lines after one blank line.
TEST(TemplateRules, TemplateWithoutTagsGetsTheReportAtItsEnd) {
  const StringList lines = RunReport({"JB,NMJOB1"}, {}, {"Title $DATAR", "==="});
  EXPECT_EQ(lines, (StringList{"Title 20.03.2026", "===", "", "Nazwa projektu: JOB1"}));
}

// " $REPORT", with its leading blank, stays plain text; only the exact $RAPORT line is replaced by
// the body.
TEST(TemplateRules, BodyTagMustBeTheWholeLine) {
  const StringList lines = RunReport({"JB,NMJOB1"}, {}, {" $REPORT", "$RAPORT"});
  EXPECT_EQ(lines, (StringList{" $REPORT", "", "Nazwa projektu: JOB1"}));
}

// An empty record list writes no body, and "k" followed by the suffix tag with suffix k gives
// "kk".
TEST(TemplateRules, PlaceholdersInTemplateLines) {
  ReportOptions options;
  options.EditCtrlPtSuffix = "k";
  const StringList lines = RunReport({}, options, {"$DATAR / $DATAR", "k$PRZYR_PKT_KONTR", "$RAPORT"});
  EXPECT_EQ(lines, (StringList{"20.03.2026 / 20.03.2026", "kk"}));
}

// The second body writes nothing because the job name and ellipsoid it would show equal those the
// first body already showed.
TEST(TemplateRules, LastShownValuesHoldAcrossTwoBodies) {
  const StringList lines = RunReport({"JB,NMJOB1", "ES,EMGRS80"}, {}, {"$RAPORT", "---", "$RAPORT"});
  EXPECT_EQ(lines, (StringList{"Nazwa projektu: JOB1", "", "Elipsoida: GRS80", "---"}));
}

// A network named in the RTK method comment makes $RT? read RTN. With no such comment it reads
// RTK, even on a line before the body.
TEST(TemplateRules, RtPlaceholderNamesTheKindOfCorrections) {
  const StringList network =
      RunReport({"--RTK Method: RTCM V3.2, Network: NAWGEO_VRS_3_1"}, {}, {"$RAPORT", "DZIENNIK $RT?"});
  EXPECT_EQ(network.back(), "DZIENNIK RTN");
  const StringList single = RunReport({}, {}, {"DZIENNIK $RT?", "$RAPORT"});
  EXPECT_EQ(single, (StringList{"DZIENNIK RTK"}));
}

// $EUPOS_INFO stands before the body, yet it lists the stream found in the body. With no stream,
// the tag line disappears and only a blank line precedes the project line.
TEST(TemplateRules, EuposInfoListsTheStreamOrVanishes) {
  const StringList withStream = RunReport(
      {"--RTK Method: RTCM V3.2, Network: NAWGEO_VRS_3_1"}, {}, {"$EUPOS_INFO", "$RAPORT"});
  ASSERT_GE(withStream.size(), 2u);
  EXPECT_EQ(withStream[0], "Typ wykorzystanych poprawek: RTK sieciowe (RTN)");
  EXPECT_EQ(withStream[1], "Wykorzystywany strumień poprawek: NAWGEO_VRS_3_1");
  const StringList without = RunReport({"JB,NMA"}, {}, {"$EUPOS_INFO", "$RAPORT"});
  EXPECT_EQ(without, (StringList{"", "Nazwa projektu: A"}));
}

// With only a coordinate-list tag, the body runs but writes nothing itself. The list follows after
// a blank line, here just its header because no point was stored.
TEST(TemplateRules, OnlyACoordinateListRunsTheBodyQuietly) {
  const StringList lines = RunReport({"JB,NMJOB1"}, {}, {"Wykaz", "$WYKAZ_WSP"});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Wykaz");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Nr           " "x            " "y            " "h        " "Rms2D  " "Rms1D  " "Kod");
}

// A line too short to carry a field, an empty line, and codes the loop does not handle (JO, XX,
// EE) write nothing and raise no error.
TEST(RecordLoop, ShortLinesAndUnknownCodesPassSilently) {
  EXPECT_TRUE(RunReport({"JB", "", "JOB,NMx", "XX,NMx", "EE,x"}).empty());
}

// CheckBoxES, on by default, gates the ellipsoid line.
TEST(RecordLoop, OptionGatedRowsFallThrough) {
  ReportOptions options;
  options.CheckBoxES = false;
  EXPECT_TRUE(RunReport({"ES,EMGRS80"}, options).empty());
  EXPECT_EQ(RunReport({"ES,EMGRS80"}), (StringList{"Elipsoida: GRS80"}));
}

// TP20x2 on the third record is a projection type that is not a whole number.
const StringList kBadProjection = {"JB,NMJOB1", "ES,EMGRS80", "PJ,TP20x2,LA0,LN21,N 0,E 7500000"};

TEST(RecordLoop, AFaultNamesTheLine) {
  try {
    RunReport(kBadProjection);
    FAIL() << "a projection type that is not a whole number must end the run";
  } catch (const RecordError& e) {
    EXPECT_EQ(e.LineNumber(), 3);
    EXPECT_NE(std::string(e.what()).find("20x2"), std::string::npos) << e.what();
  }
}

TEST(RecordLoop, AFailedRunWritesNoReportFile) {
  test::TempFolder folder;
  FixedEnvironment env;
  ReportRequest request;
  request.input = std::make_shared<const ReportInput>(
      ReportInput::FromLines(kBadProjection, folder / "bad.raw"));
  request.output.file = folder / "bad.txt";
  const ReportOutcome outcome = RunReportJob(request, env);
  EXPECT_EQ(outcome.error.kind, ReportErrorKind::kDamagedInput);
  EXPECT_EQ(outcome.error.line, 3);
  EXPECT_NE(outcome.error.message.find("line 3"), std::string::npos) << outcome.error.message;
  EXPECT_FALSE(std::filesystem::exists(folder / "bad.txt"));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));  // no temporary file left either
}

}  // namespace
}  // namespace pelmorant
