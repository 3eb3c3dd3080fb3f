// The report job as every front end calls it: where the report goes, the
// categories of its errors, and that it never writes over what it reads.
#include "report/report_job.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "report/report_batch.h"
#include "report/report_fixture.h"
#include "temp_folder.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using testing::FixedEnvironment;

// A minimal RAW job: a JB record with a name and a date written month first, then an ES ellipsoid
// record, each line ending in CRLF; the first test shows how these three values come out in the
// report.
constexpr std::string_view kJob = "JB,NMJOB1,DT03-16-2026\r\nES,EMGRS80\r\n";

// Each test gets its own temporary folder and a fixed environment, so runs do not share files or
// depend on the machine.
class ReportJobTest : public ::testing::Test {
 protected:
  TempFolder folder;
  FixedEnvironment env;

  // The template holds only the $RAPORT placeholder, so the report text is the body alone; the
  // output part is left at its defaults, which keep the report in the outcome rather than in a
  // file.
  ReportRequest Request(const fs::path& input) {
    ReportRequest r;
    r.inputFile = input;
    r.templateLines = {"$RAPORT"};
    return r;
  }
};

// The same request is run twice: once with the report returned in memory, then with an output
// file, where the outcome text must be empty and the file must hold the encoded bytes.
TEST_F(ReportJobTest, KeepsTheReportInTheOutcomeOrWritesItWhole) {
  const fs::path raw = folder / "job.raw";
  WriteBytes(raw, kJob);
  ReportRequest request = Request(raw);
  request.output.lineBreak = "\n";
  // No output file is set, so the whole report comes back in inMemory.text with the chosen "\n"
  // line break.
  const ReportOutcome inMemory = RunReportJob(request, env);
  ASSERT_TRUE(inMemory.Ok()) << inMemory.error.message;
  // The JB date "03-16-2026" comes out as "16-03-2026", with day and month swapped, and a blank
  // line separates one item from the next.
  EXPECT_EQ(inMemory.text, "Nazwa projektu: JOB1\n\nData: 16-03-2026\n\nElipsoida: GRS80\n");

  request.output.file = folder / "job.txt";
  request.output.lineBreak = "\r\n";
  request.output.encoding = TextEncoding::kCp1250;
  // The title line has a letter outside ASCII, so the file's bytes show which encoding was used.
  request.templateLines = {"RAPORT Z POMIARÓW", "$RAPORT"};
  const ReportOutcome written = RunReportJob(request, env);
  ASSERT_TRUE(written.Ok()) << written.error.message;
  EXPECT_TRUE(written.text.empty());
  // The title has 17 characters; in Windows-1250 each one is a single byte, and with CRLF that
  // makes exactly 19 bytes. In UTF-8 the non-ASCII letter would take two bytes and the line would
  // not match.
  EXPECT_EQ(ReadBytes(folder / "job.txt").substr(0, 19), "RAPORT Z POMIAR\xD3W\r\n");
}

// Every path in targets names a file the job reads, either directly or through another name. Each
// one, used as the output file, must be refused with kCannotWriteOutput.
TEST_F(ReportJobTest, RefusesToWriteOverAFileItReads) {
  const fs::path raw = folder / "job.raw";
  WriteBytes(raw, kJob);
  WriteBytes(folder / "catalogue.txt", "1 5000 7000 100\n");
  // The hard link has a different path from raw but is the same file on disk.
  fs::create_hard_link(raw, folder / "hard.txt");
  // job.crd is never named in the request; it is the side file beside job.raw that the job also
  // reads. The "./job.raw" path differs from raw only in spelling.
  std::vector<fs::path> targets = {raw, folder / "hard.txt", folder / "./job.raw",
                                   folder / "job.crd", folder / "catalogue.txt", folder / "template.txt"};
#ifndef _WIN32  // a symbolic link needs a privilege on Windows
  fs::create_symlink(raw, folder / "link.txt");
  targets.push_back(folder / "link.txt");
#endif
  for (const fs::path& target : targets) {
    // The side file and the template are written again in each pass, so every case starts from the
    // same files.
    WriteBytes(folder / "job.crd", "crd");
    WriteBytes(folder / "template.txt", "$RAPORT");
    ReportRequest request = Request(raw);
    request.attachedCoordFile = folder / "catalogue.txt";
    request.readFiles = {folder / "template.txt"};
    request.output.file = target;
    const ReportOutcome outcome = RunReportJob(request, env);
    // The failing target is printed with the message, so a mismatch names its case.
    EXPECT_EQ(outcome.error.kind, ReportErrorKind::kCannotWriteOutput) << target;
    EXPECT_NE(outcome.error.message.find("which this report reads"), std::string::npos)
        << outcome.error.message;
  }
  // After all the refused runs, the input and the attached catalogue are still byte for byte as
  // written.
  EXPECT_EQ(ReadBytes(raw), kJob);
  EXPECT_EQ(ReadBytes(folder / "catalogue.txt"), "1 5000 7000 100\n");
}

// Each case sets an input, an optional output and an optional attached file, and gives the error
// kind, the input line and a fragment of the message it expects.
TEST_F(ReportJobTest, SaysWhatWentWrongByCategory) {
  WriteBytes(folder / "bad.raw", "JB,NMJOB1\r\nES,EMGRS80\r\nPJ,TP20x2,LA0,LN21,N 0,E 7500000\r\n");
  WriteBytes(folder / "good.raw", kJob);
  // old.txt is the output of the damaged-input case; the final check shows that a failed run
  // leaves it untouched.
  WriteBytes(folder / "old.txt", "previous report");
  struct Case {
    const char* input;
    const char* output;
    const char* attached;
    ReportErrorKind kind;
    // Zero when the error is not tied to a line of the input.
    long long line;
    const char* message;
  } const cases[] = {
      {"none.raw", "", "", ReportErrorKind::kCannotReadInput, 0, "none.raw"},
      {"bad.raw", "old.txt", "", ReportErrorKind::kDamagedInput, 3, "bad.raw, line 3: projection type"},
      {"good.raw", "", "none.txt", ReportErrorKind::kCannotReadInput, 0, "no such coordinate file"},
      {"good.raw", "no-folder/report.txt", "", ReportErrorKind::kCannotWriteOutput, 0, "report.txt"},
  };
  for (const Case& c : cases) {
    ReportRequest request = Request(folder / c.input);
    // An empty string in a case means "not set": *c.output tests only its first character.
    if (*c.output) request.output.file = folder / c.output;
    if (*c.attached) request.attachedCoordFile = folder / c.attached;
    const ReportOutcome outcome = RunReportJob(request, env);
    EXPECT_EQ(outcome.error.kind, c.kind) << c.input;
    EXPECT_EQ(outcome.error.line, c.line) << c.input;
    EXPECT_NE(outcome.error.message.find(c.message), std::string::npos) << outcome.error.message;
  }
  EXPECT_EQ(ReadBytes(folder / "old.txt"), "previous report");
}

// The input is read once and shared; the request then runs it twice with different options, as a
// refresh does, without the file being there.
TEST_F(ReportJobTest, LinesReadOnceAreReportedAgainWithOtherOptions) {
  const fs::path raw = folder / "job.raw";
  WriteBytes(raw, kJob);
  // The parsed input is held in a shared const object and given to the request through
  // request.input instead of inputFile.
  auto input = std::make_shared<const ReportInput>(ReportInput::Read(raw, env));
  fs::remove(raw);  // "refresh" does not read the file again
  // templateLines is left at its default here, yet the checks below find the ellipsoid line in the
  // first text.
  ReportRequest request;
  request.input = input;
  const ReportOutcome first = RunReportJob(request, env);
  // Turning off CheckBoxES removes the ellipsoid item from the second report, while the same
  // parsed input is used.
  request.options.CheckBoxES = false;
  const ReportOutcome second = RunReportJob(request, env);
  ASSERT_TRUE(first.Ok() && second.Ok());
  EXPECT_NE(first.text.find("Elipsoida"), std::string::npos);
  EXPECT_EQ(second.text.find("Elipsoida"), std::string::npos);
}

// A traverse with a GNSS point: points with plane coordinates.
constexpr std::string_view kSurvey =
    "JB,NMPOLIGON,DT05-14-2026\r\n"
    "DE,PN1001,N 5788210.412,E 7498150.237,EL98.412\r\n"
    "DE,PN1002,N 5788350.118,E 7498402.905,EL99.113\r\n"
    "LS,HI1.562,HR1.800\r\n"
    "OC,OP1001,N 5788210.412,E 7498150.237,EL98.412\r\n"
    "BK,OP1001,BP1002,BS0.0000,BC0.0000\r\n"
    "BD,OP1001,FP1002,AR0.0000,ZE99.7930,SD288.723\r\n"
    "SS,OP1001,FP1,AR7.5087,ZE99.5613,SD86.631,--BUD\r\n"
    "GS,PN201,N 5788300.000,E 7498300.000,EL99.000\r\n";

// For each format the text must begin with that format's signature and hold its sketch. Then a
// damaged input written to an existing file must fail and leave that file as it was.
TEST_F(ReportJobTest, WritesTheFormAskedForAndNothingWhenTheRunFails) {
  WriteBytes(folder / "job.raw", kSurvey);
  WriteBytes(folder / "bad.raw", "JB,NMJOB1\r\nPJ,TP20x2,LA0,LN21,N 0,E 7500000\r\n");
  struct Case {
    ReportFormat format;
    const char* begins;
    const char* holds;  // the sketch
  } const cases[] = {
      {ReportFormat::kText, "Nazwa projektu: POLIGON", ""},
      {ReportFormat::kHtml, "<!DOCTYPE html>", "<svg xmlns="},
      {ReportFormat::kPdf, "%PDF-", "/Title (job.raw)"},
  };
  for (const Case& c : cases) {
    ReportRequest request = Request(folder / "job.raw");
    request.output.format = c.format;
    const ReportOutcome outcome = RunReportJob(request, env);
    // kPdfReports is false in a build without PDF support; there a PDF request fails with
    // kBadOption and the exact kNoPdfReports message, and the failure half of the case is skipped.
    if (c.format == ReportFormat::kPdf && !kPdfReports) {  // a build without cairo says so
      EXPECT_EQ(outcome.error.kind, ReportErrorKind::kBadOption);
      EXPECT_EQ(outcome.error.message, kNoPdfReports);
      continue;
    }
    ASSERT_TRUE(outcome.Ok()) << outcome.error.message;
    EXPECT_TRUE(outcome.text.starts_with(c.begins)) << outcome.text.substr(0, 40);
    EXPECT_NE(outcome.text.find(c.holds), std::string::npos);
    // kSurvey has plane coordinates, so no reason for a missing sketch is given.
    EXPECT_TRUE(outcome.noSketch.empty());

    // old.report is the third file of the folder, next to job.raw and bad.raw; the count at the
    // end allows no fourth.
    WriteBytes(folder / "old.report", "previous report");
    request = Request(folder / "bad.raw");
    request.output.format = c.format;
    request.output.file = folder / "old.report";
    // bad.raw fails on its PJ record whichever format is asked for.
    EXPECT_EQ(RunReportJob(request, env).error.kind, ReportErrorKind::kDamagedInput);
    EXPECT_EQ(ReadBytes(folder / "old.report"), "previous report");
  }
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3);
}

TEST_F(ReportJobTest, TheSketchFileGoesWithTheReportOrTheOutcomeSaysWhyNot) {
  WriteBytes(folder / "job.raw", kSurvey);
  ReportRequest request = Request(folder / "job.raw");
  const ReportOutcome plain = RunReportJob(request, env);
  request.output.sketchFile = folder / "job.svg";
  // Only sketchFile differs from the plain run, and the report text must stay the same.
  const ReportOutcome sketched = RunReportJob(request, env);
  ASSERT_TRUE(sketched.Ok()) << sketched.error.message;
  // Keeping what was measured changes nothing in the report.
  EXPECT_EQ(sketched.text, plain.text);
  const std::string svg = ReadBytes(folder / "job.svg");
  EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\"")) << svg.substr(0, 60);
  // The labels are the two DE points, the side shot FP1 and the GNSS point PN201.
  for (const char* name : {">1001</text>", ">1002</text>", ">1</text>", ">201</text>"})
    EXPECT_NE(svg.find(name), std::string::npos) << name;

  // A job without plane coordinates: the report, no sketch, and why.
  WriteBytes(folder / "geo.raw", kJob);
  // kJob has only a project record and an ellipsoid, so it has no plane coordinates to draw.
  request = Request(folder / "geo.raw");
  request.output.sketchFile = folder / "geo.svg";
  const ReportOutcome geographic = RunReportJob(request, env);
  ASSERT_TRUE(geographic.Ok());
  EXPECT_NE(geographic.noSketch.find("współrzędnych płaskich"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "geo.svg"));
  // The HTML page says so where its sketch would be.
  request.output.sketchFile.clear();
  request.output.format = ReportFormat::kHtml;
  const ReportOutcome page = RunReportJob(request, env);
  // The HTML page puts the same noSketch reason in a no-sketch paragraph and holds no svg element.
  EXPECT_NE(page.text.find("<p class=\"no-sketch\">" + geographic.noSketch + "</p>"), std::string::npos);
  EXPECT_EQ(page.text.find("<svg"), std::string::npos);
  request.output.format = ReportFormat::kText;

  // The sketch file may not be a file the job reads either: naming the input as the sketch file
  // fails, and the input stays as it was.
  request.output.sketchFile = folder / "geo.raw";
  EXPECT_EQ(RunReportJob(request, env).error.kind, ReportErrorKind::kCannotWriteOutput);
  EXPECT_EQ(ReadBytes(folder / "geo.raw"), kJob);
}

// Four jobs, one of them failing, run as a batch; every job gets its own outcome in request order,
// and the progress callback records the count of finished jobs.
TEST_F(ReportJobTest, ABatchRunsEveryJobWhateverAnotherDoes) {
  WriteBytes(folder / "good.raw", kSurvey);
  // An empty RAW file is not an error: its job succeeds with zero points and still writes its
  // page.
  WriteBytes(folder / "empty.raw", "");
  WriteBytes(folder / "bad.raw", "JB,NMJOB1\r\nPJ,TP20x2,LA0,LN21,N 0,E 7500000\r\n");
  std::vector<ReportRequest> requests;
  for (const char* name : {"good", "empty", "bad", "good"}) {
    ReportRequest r = Request(folder / (std::string(name) + ".raw"));
    // The request index is part of the file name, so the two "good" jobs write good0.html and
    // good3.html rather than one file.
    r.output.file = folder / "out" / (std::string(name) + std::to_string(requests.size()) + ".html");
    r.output.format = ReportFormat::kHtml;
    requests.push_back(r);
  }
  // The out folder is made only after the requests are built, since the requests hold nothing but
  // paths.
  fs::create_directories(folder / "out");
  std::vector<std::size_t> done;
  const std::vector<ReportOutcome> outcomes = RunReportBatch(
      requests, env, 2, [&](const BatchProgress& p) { done.push_back(p.done); });
  ASSERT_EQ(outcomes.size(), 4u);
  EXPECT_TRUE(outcomes[0].Ok() && outcomes[1].Ok() && outcomes[3].Ok());
  // The DE control points and the occupied station are not counted.
  EXPECT_EQ(outcomes[0].pointCount, 2u);  // the shot and the GNSS point
  EXPECT_EQ(outcomes[1].pointCount, 0u);
  EXPECT_EQ(outcomes[2].error.line, 2);
  EXPECT_EQ(outcomes[3].pointCount, 2u);
  EXPECT_TRUE(fs::exists(folder / "out" / "good0.html") && fs::exists(folder / "out" / "empty1.html") &&
              fs::exists(folder / "out" / "good3.html"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "out"), fs::directory_iterator()), 3)
      << "the failed job leaves nothing";
  // Each job starts and ends once; the count of finished ones only grows.
  ASSERT_EQ(done.size(), 8u);
  // Eight calls, a start and an end for each of the four jobs, with done never falling and ending
  // at 4.
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  EXPECT_EQ(done.back(), 4u);
}

}  // namespace
}  // namespace pelmorant

namespace pelmorant {
namespace {

// What the user hears of besides the report: each case a file, what the
// notices must say and what the report must not hold.
TEST_F(ReportJobTest, SaysWhatItLeftOutOrCouldNotUse) {
  // Each of these inputs produces a report, yet something is left out or cannot be used, and a
  // notice must say so.
  WriteBytes(folder / "empty.raw", "");
  WriteBytes(folder / "blank.raw", "\r\n\r\n\r\n");
  WriteBytes(folder / "job.raw", "JOB,NMsite\r\nPNT,NMP1,TPGPS_POINT\r\nGPS,PTP1,DT2019-13-01,US08:00:00\r\n");
  // A base far outside the earth and a point beyond any survey's range.
  WriteBytes(folder / "huge.raw",
             "BP,PNB1,LA1e300,LN21.0000,EL100.0\r\nGS,PN1,N 1e20,E 7500000.000,EL1e30,--X\r\n");
  // An attached coordinate file whose first line is not a valid record; reading stops at its very
  // first byte.
  WriteBytes(folder / "cut.p89", "1 a b c\nxx\n");
  WriteBytes(folder / "good.raw", kJob);
  struct Case {
    const char* input;
    const char* attached;
    TextEncoding encoding;
    const char* notice;
  } const cases[] = {
      {"empty.raw", "", TextEncoding::kUtf8, "holds no RAW record"},
      {"blank.raw", "", TextEncoding::kUtf8, "holds no RAW record"},
      {"job.raw", "", TextEncoding::kUtf8, "cannot be converted, line 3: not a valid date"},
      {"huge.raw", "", TextEncoding::kUtf8, "4 values beyond any survey's range left out"},
      {"good.raw", "cut.p89", TextEncoding::kUtf8, "stopped early at byte 0"},
  };
  for (const Case& c : cases) {
    ReportRequest request = Request(folder / c.input);
    request.output.encoding = c.encoding;
    // The geographic form is asked for in every case.
    request.options.RadioButtonCoGeo = true;
    if (*c.attached) request.attachedCoordFile = folder / c.attached;
    const ReportOutcome outcome = RunReportJob(request, env);
    ASSERT_TRUE(outcome.Ok()) << c.input << ": " << outcome.error.message;
    std::string notices;
    for (const auto& n : outcome.notices) notices += n + "\n";
    EXPECT_NE(notices.find(c.notice), std::string::npos) << c.input << ":\n" << notices;
    // No value may be printed as infinity, NaN or in exponent form, and the 1e20 northing may not
    // appear written out in full.
    for (const char* never : {"inf", "nan", "e+", "100000000000000000000"})
      EXPECT_EQ(outcome.text.find(never), std::string::npos) << c.input << ": " << never;
  }
}

TEST_F(ReportJobTest, CountsWhatWindows1250CannotHoldAndShowsControlBytes) {
  // The control byte and the "b" after it are separate literals because "\x01b" would be read as
  // one hex escape.
  WriteBytes(folder / "names.raw", std::string("JB,NM\xC5\x81\xC3\xB3\xD0\xB4\xD0\xB6 a\x01" "b\r\n", 19));
  ReportRequest request = Request(folder / "names.raw");
  request.output.encoding = TextEncoding::kCp1250;
  const ReportOutcome outcome = RunReportJob(request, env);
  ASSERT_TRUE(outcome.Ok());
  // Ł and ó are in the code page, the two Cyrillic letters and the
  // replacement character shown for the control byte are not.
  EXPECT_EQ(outcome.text, "Nazwa projektu: \xA3\xF3?? a?b\r\n");
  ASSERT_EQ(outcome.notices.size(), 1u);
  // The unmappable characters are reported in one notice with their count, not one notice each.
  EXPECT_EQ(outcome.notices[0], "3 characters have no form in Windows-1250 and were written as '?'");
}

}  // namespace
}  // namespace pelmorant
