#include "raw/measurement_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "raw/record.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;

class MeasurementFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("pelmorant-raw-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    env_.catalogueFolders = {fs::path(PELMORANT_TEST_DATA) / "raw" / "catalogue"};
    env_.utcOffsetMinutesAt = [](DateTime) { return -60; };
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path folder_;
  ConversionEnvironment env_;
};

constexpr const char* kJob =
    "JOB,NMsite,DT2019-05-23\r\nPNT,NMP1,NO1,ET2,EL3,TPGPS_POINT\r\nGPS,PTP1,DT2019-05-23,US08:00:00,AH1.5\r\n";

TEST_F(MeasurementFileTest, ConverterChosenByExtensionAndFirstLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* firstRaw;  // expected first RAW line
    bool csv;
  };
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
    bool csv = !k.csv;
    const StringList raw = ReadMeasurementFile(Write(k.name, k.text), env_, csv);
    ASSERT_FALSE(raw.empty()) << k.name;
    EXPECT_EQ(raw.front(), k.firstRaw) << k.name;
    EXPECT_EQ(csv, k.csv) << k.name;
  }
}

TEST_F(MeasurementFileTest, JobTimesTakeTheGivenTimeZone) {
  bool csv = true;
  const StringList raw = ReadMeasurementFile(Write("job.raw", kJob), env_, csv);
  ASSERT_GE(raw.size(), 5u);
  EXPECT_EQ(RecordField(raw[4], "TM"), "09:00:00");
}

TEST_F(MeasurementFileTest, EmptyAndUnreadableFiles) {
  bool csv = false;
  EXPECT_TRUE(ReadMeasurementFile(Write("empty.raw", ""), env_, csv).empty());
  EXPECT_TRUE(ReadMeasurementFile(Write("empty.csv", ""), env_, csv).empty());
  EXPECT_TRUE(csv);

  for (const fs::path& path : {folder_ / "missing.csv", folder_ / "missing.raw", folder_}) {
    try {
      ReadMeasurementFile(path, env_, csv);
      ADD_FAILURE() << path;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos) << e.what();
    }
  }
}

TEST(UpperExtension, LastDotOfTheFileName) {
  EXPECT_EQ(UpperExtension("a/b.c/points.csv"), ".CSV");
  EXPECT_EQ(UpperExtension("a/b.c/points"), "");
  EXPECT_EQ(UpperExtension(".csv"), ".CSV");
  EXPECT_EQ(UpperExtension("x.tar.Raw"), ".RAW");
}

}  // namespace
}  // namespace pelmorant
