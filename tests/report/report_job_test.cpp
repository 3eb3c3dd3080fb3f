// The report job as every front end calls it: where the report goes, the
// categories of its errors, and that it never writes over what it reads.
#include "report/report_job.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "report/report_fixture.h"
#include "temp_folder.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using testing::FixedEnvironment;

constexpr std::string_view kJob = "JB,NMJOB1,DT03-16-2026\r\nES,EMGRS80\r\n";

class ReportJobTest : public ::testing::Test {
 protected:
  TempFolder folder;
  FixedEnvironment env;

  ReportRequest Request(const fs::path& input) {
    ReportRequest r;
    r.inputFile = input;
    r.templateLines = {"$RAPORT"};
    return r;
  }
};

TEST_F(ReportJobTest, KeepsTheReportInTheOutcomeOrWritesItWhole) {
  const fs::path raw = folder / "job.raw";
  WriteBytes(raw, kJob);
  ReportRequest request = Request(raw);
  request.output.lineBreak = "\n";
  const ReportOutcome inMemory = RunReportJob(request, env);
  ASSERT_TRUE(inMemory.Ok()) << inMemory.error.message;
  EXPECT_EQ(inMemory.text, "Nazwa projektu: JOB1\n\nData: 16-03-2026\n\nElipsoida: GRS80\n");

  request.output.file = folder / "job.txt";
  request.output.lineBreak = "\r\n";
  request.output.encoding = TextEncoding::kCp1250;
  request.templateLines = {"RAPORT Z POMIARÓW", "$RAPORT"};
  const ReportOutcome written = RunReportJob(request, env);
  ASSERT_TRUE(written.Ok()) << written.error.message;
  EXPECT_TRUE(written.text.empty());
  EXPECT_EQ(ReadBytes(folder / "job.txt").substr(0, 19), "RAPORT Z POMIAR\xD3W\r\n");
}

TEST_F(ReportJobTest, RefusesToWriteOverAFileItReads) {
  const fs::path raw = folder / "job.raw";
  WriteBytes(raw, kJob);
  WriteBytes(folder / "catalogue.txt", "1 5000 7000 100\n");
  fs::create_symlink(raw, folder / "link.txt");
  fs::create_hard_link(raw, folder / "hard.txt");
  for (const fs::path& target : {raw, folder / "link.txt", folder / "hard.txt", folder / "./job.raw",
                                folder / "job.crd", folder / "catalogue.txt", folder / "template.txt"}) {
    WriteBytes(folder / "job.crd", "crd");
    WriteBytes(folder / "template.txt", "$RAPORT");
    ReportRequest request = Request(raw);
    request.attachedCoordFile = folder / "catalogue.txt";
    request.readFiles = {folder / "template.txt"};
    request.output.file = target;
    const ReportOutcome outcome = RunReportJob(request, env);
    EXPECT_EQ(outcome.error.kind, ReportErrorKind::kCannotWriteOutput) << target;
    EXPECT_NE(outcome.error.message.find("which this report reads"), std::string::npos)
        << outcome.error.message;
  }
  EXPECT_EQ(ReadBytes(raw), kJob);
  EXPECT_EQ(ReadBytes(folder / "catalogue.txt"), "1 5000 7000 100\n");
}

TEST_F(ReportJobTest, SaysWhatWentWrongByCategory) {
  WriteBytes(folder / "bad.raw", "JB,NMJOB1\r\nES,EMGRS80\r\nPJ,TP20x2,LA0,LN21,N 0,E 7500000\r\n");
  WriteBytes(folder / "good.raw", kJob);
  WriteBytes(folder / "old.txt", "previous report");
  struct Case {
    const char* input;
    const char* output;
    const char* attached;
    ReportErrorKind kind;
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
    if (*c.output) request.output.file = folder / c.output;
    if (*c.attached) request.attachedCoordFile = folder / c.attached;
    const ReportOutcome outcome = RunReportJob(request, env);
    EXPECT_EQ(outcome.error.kind, c.kind) << c.input;
    EXPECT_EQ(outcome.error.line, c.line) << c.input;
    EXPECT_NE(outcome.error.message.find(c.message), std::string::npos) << outcome.error.message;
  }
  EXPECT_EQ(ReadBytes(folder / "old.txt"), "previous report");
}

TEST_F(ReportJobTest, LinesReadOnceAreReportedAgainWithOtherOptions) {
  const fs::path raw = folder / "job.raw";
  WriteBytes(raw, kJob);
  auto input = std::make_shared<const ReportInput>(ReportInput::Read(raw, env));
  fs::remove(raw);  // "refresh" does not read the file again
  ReportRequest request;
  request.input = input;
  const ReportOutcome first = RunReportJob(request, env);
  request.options.CheckBoxES = false;
  const ReportOutcome second = RunReportJob(request, env);
  ASSERT_TRUE(first.Ok() && second.Ok());
  EXPECT_NE(first.text.find("Elipsoida"), std::string::npos);
  EXPECT_EQ(second.text.find("Elipsoida"), std::string::npos);
}

}  // namespace
}  // namespace pelmorant

namespace pelmorant {
namespace {

// What the user hears of besides the report: each case a file, what the
// notices must say and what the report must not hold.
TEST_F(ReportJobTest, SaysWhatItLeftOutOrCouldNotUse) {
  WriteBytes(folder / "empty.raw", "");
  WriteBytes(folder / "blank.raw", "\r\n\r\n\r\n");
  WriteBytes(folder / "job.raw", "JOB,NMsite\r\nPNT,NMP1,TPGPS_POINT\r\nGPS,PTP1,DT2019-13-01,US08:00:00\r\n");
  // A base far outside the earth and a point beyond any survey's range.
  WriteBytes(folder / "huge.raw",
             "BP,PNB1,LA1e300,LN21.0000,EL100.0\r\nGS,PN1,N 1e20,E 7500000.000,EL1e30,--X\r\n");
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
    request.options.RadioButtonCoGeo = true;
    if (*c.attached) request.attachedCoordFile = folder / c.attached;
    const ReportOutcome outcome = RunReportJob(request, env);
    ASSERT_TRUE(outcome.Ok()) << c.input << ": " << outcome.error.message;
    std::string notices;
    for (const auto& n : outcome.notices) notices += n + "\n";
    EXPECT_NE(notices.find(c.notice), std::string::npos) << c.input << ":\n" << notices;
    for (const char* never : {"inf", "nan", "e+", "100000000000000000000"})
      EXPECT_EQ(outcome.text.find(never), std::string::npos) << c.input << ": " << never;
  }
}

TEST_F(ReportJobTest, CountsWhatWindows1250CannotHoldAndShowsControlBytes) {
  WriteBytes(folder / "names.raw", std::string("JB,NM\xC5\x81\xC3\xB3\xD0\xB4\xD0\xB6 a\x01" "b\r\n", 19));
  ReportRequest request = Request(folder / "names.raw");
  request.output.encoding = TextEncoding::kCp1250;
  const ReportOutcome outcome = RunReportJob(request, env);
  ASSERT_TRUE(outcome.Ok());
  // Ł and ó are in the code page, the two Cyrillic letters and the
  // replacement character shown for the control byte are not.
  EXPECT_EQ(outcome.text, "Nazwa projektu: \xA3\xF3?? a?b\r\n");
  ASSERT_EQ(outcome.notices.size(), 1u);
  EXPECT_EQ(outcome.notices[0], "3 characters have no form in Windows-1250 and were written as '?'");
}

}  // namespace
}  // namespace pelmorant
