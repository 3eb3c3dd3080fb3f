/*
 * Checks the start-up log. It is on only when the [DEBUG] section says log=1, and it then sits
 * beside the settings file. Each start appends two lines after a one-line title, and writing to an
 * unreachable path neither throws nor creates folders.
 */
#include "settings/log.h"

#include <gtest/gtest.h>

#include <regex>

#include "core/files.h"
#include "scoped_env.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

StringList LogLines(const fs::path& file) { return SplitLines(ReadBytes(file)); }

TEST(SettingsLog, EachStartAddsTwoLinesAfterTheTitle) {
  TempFolder dir;
  const fs::path settings = dir / "pelmorant.ini";
  WriteBytes(settings, "[DEBUG]\r\nlog=1\r\n");
  const fs::path program = "/opt/pelmorant/pelmorant";

  const StartLog log = StartLog::Start(settings, program);
  EXPECT_TRUE(log.Enabled());
  EXPECT_EQ(log.File(), dir / "pelmorant.log");
  StringList lines = LogLines(dir / "pelmorant.log");
  // Each line after the title starts with a 20-character field: the day-first timestamp and a
  // space.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "pelmorant  logfile");
  const std::regex stamp(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d )");
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(.{20}\*{19})"))) << lines[1];
  EXPECT_TRUE(std::regex_search(lines[1], stamp)) << lines[1];
  EXPECT_EQ(lines[2].substr(20), "Uruchomiono program /opt/pelmorant/pelmorant");

  StartLog::Start(settings, program);
  lines = LogLines(dir / "pelmorant.log");
  // The second start appends a further pair without repeating the title, and lines end in CR LF.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3].substr(20), "*******************");
  EXPECT_NE(ReadBytes(dir / "pelmorant.log").find("logfile\r\n"), std::string::npos);
}

TEST(SettingsLog, OffUnlessTheSettingsSayOn) {
  TempFolder dir;
  // An empty file, log=0, and log=1 in another section all leave the log off, so WriteLog creates
  // no file.
  for (std::string_view content : {"", "[DEBUG]\r\nlog=0\r\n", "[setup]\r\nlog=1\r\n"}) {
    WriteBytes(dir / "p.ini", content);
    const StartLog log = StartLog::Start(dir / "p.ini", "/bin/p");
    EXPECT_FALSE(log.Enabled()) << content;
    log.WriteLog("never");
    EXPECT_FALSE(fs::exists(dir / "p.log")) << content;
  }
  EXPECT_FALSE(StartLog::Start(dir / "missing.ini", "/bin/p").Enabled());
}

TEST(SettingsLog, WritingNeverFails) {
  TempFolder dir;
  const StartLog log(true, dir / "no folder" / "p.log");
  EXPECT_NO_THROW(log.WriteLog("lost"));
  EXPECT_FALSE(fs::exists(dir / "no folder"));
}

}  // namespace
}  // namespace pelmorant
