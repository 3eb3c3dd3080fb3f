/*
 * Tests ReadMeasurementFile, which reads one file and returns its RAW lines, whether it was read
 * as CSV, and the reason a job conversion failed, if any. The extension, compared in upper case,
 * and the first line decide whether the text goes through the CSV converter, is converted from JOB
 * form, or is kept as it is. Each test writes its file into a temporary folder through the fixture
 * and reads it with the fixture's environment.
 */
#include "raw/measurement_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "raw/record.h"
#include "temp_folder.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;

class MeasurementFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.catalogueFolders = {fs::path(PELMORANT_TEST_DATA) / "raw" / "catalogue"};
    // Every date gets an offset of -60 minutes, so job times come out one hour later: 08:00:00 is
    // written as 09:00:00.
    env_.utcOffsetMinutesAt = [](DateTime) { return -60; };
  }

  // Writes text to a file called name in the temporary folder and returns its path for reading.
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    test::WriteBytes(path, text);
    return path;
  }

  test::TempFolder folder_;
  ConversionEnvironment env_;
};

// A job with CRLF line ends whose GPS line records a point measured at 08:00:00.
constexpr const char* kJob =
    "JOB,NMsite,DT2019-05-23\r\nPNT,NMP1,NO1,ET2,EL3,TPGPS_POINT\r\nGPS,PTP1,DT2019-05-23,US08:00:00,AH1.5\r\n";

TEST_F(MeasurementFileTest, ConverterChosenByExtensionAndFirstLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* firstRaw;  // expected first RAW line
    bool csv;
  };
  // Only .CSV in any case and .RAW as the last extension are converted. .rw5 and .txt keep the job
  // lines, and a .raw file whose first line is already a JB record is kept as well.
  const Case cases[] = {
      {"points.CsV", "Name,X,Y\nP1,1,2\n", "CS,CO3,ZGEPSG:,ZN,DNWGS84", true},
      {"job.raw", kJob, "JB,NMsite,DT05-23-2019", false},
      {"job.RAW", kJob, "JB,NMsite,DT05-23-2019", false},
      {"job.rw5", kJob, "JOB,NMsite,DT2019-05-23", false},
      {"job.txt", kJob, "JOB,NMsite,DT2019-05-23", false},
      {"job.csv.raw", kJob, "JB,NMsite,DT05-23-2019", false},
      {"plain.raw", "JB,NMx,DT05-23-2019\nJOB,later\n", "JB,NMx,DT05-23-2019", false},
      // A job file that cannot be converted is taken as it is.
      {"broken.raw", "JOB,NMsite\nPNT,NMP1,TPGPS_POINT\nGPS,PTP1,DT2019-13-01,US08:00:00\n", "JOB,NMsite", false},
  };
  for (const Case& k : cases) {
    const MeasurementFile file = ReadMeasurementFile(Write(k.name, k.text), env_);
    ASSERT_FALSE(file.lines.empty()) << k.name;
    EXPECT_EQ(file.lines[0], k.firstRaw) << k.name;
    EXPECT_EQ(file.isCsv, k.csv) << k.name;
  }
}

TEST_F(MeasurementFileTest, FailedJobConversionSaysWhy) {
  const MeasurementFile broken = ReadMeasurementFile(
      Write("broken.raw", "JOB,NMsite\nPNT,NMP1,TPGPS_POINT\nGPS,PTP1,DT2019-13-01,US08:00:00\n"), env_);
  EXPECT_EQ(broken.lines[0], "JOB,NMsite");
  EXPECT_FALSE(broken.conversionFailure.empty());
  // The failure text names the impossible date 2019-13-01 that stopped the conversion.
  EXPECT_NE(broken.conversionFailure.find("2019-13-01"), std::string::npos) << broken.conversionFailure;
  // Files converted, and files read as they are, have no failure to tell.
  for (const char* name : {"job.raw", "job.rw5", "points.csv"})
    EXPECT_EQ(ReadMeasurementFile(Write(name, kJob), env_).conversionFailure, "") << name;
}

TEST_F(MeasurementFileTest, JobTimesTakeTheGivenTimeZone) {
  const MeasurementFile file = ReadMeasurementFile(Write("job.raw", kJob), env_);
  ASSERT_GE(file.lines.size(), 5u);
  // The fifth RAW line carries the measurement time moved by the environment's offset.
  EXPECT_EQ(RecordField(file.lines[4], "TM"), "09:00:00");
}

TEST_F(MeasurementFileTest, EmptyAndUnreadableFiles) {
  EXPECT_TRUE(ReadMeasurementFile(Write("empty.raw", ""), env_).lines.empty());
  const MeasurementFile emptyCsv = ReadMeasurementFile(Write("empty.csv", ""), env_);
  EXPECT_TRUE(emptyCsv.lines.empty());
  EXPECT_TRUE(emptyCsv.isCsv);

  // Missing files and a folder path all throw runtime_error, and each message contains the file
  // name.
  for (const fs::path& path : {folder_ / "missing.csv", folder_ / "missing.raw", folder_.path()}) {
    try {
      ReadMeasurementFile(path, env_);
      ADD_FAILURE() << path;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos) << e.what();
    }
  }
}

// Only the last dot of the final path component counts, so a dotted folder name gives no
// extension, and a name that is only .csv still has one.
TEST(UpperExtension, LastDotOfTheFileName) {
  EXPECT_EQ(UpperExtension("a/b.c/points.csv"), ".CSV");
  EXPECT_EQ(UpperExtension("a/b.c/points"), "");
  EXPECT_EQ(UpperExtension(".csv"), ".CSV");
  EXPECT_EQ(UpperExtension("x.tar.Raw"), ".RAW");
}

}  // namespace
}  // namespace pelmorant
