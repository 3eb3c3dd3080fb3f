#include "core/ini_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <iterator>

#include "scoped_env.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Every matching rule in one small file: headers with and without blanks,
// empty values, repeated keys, padded names and values, lines without "=".
constexpr std::string_view kRulesFile =
    "[Alpha]\r\n"
    "Key=value\r\n"
    "Empty=\r\n"
    "Empty=second\r\n"
    " Spaced = text  \r\n"
    "[beta]\n"
    "Key=beta value\n"
    "Dup=first\n"
    "Dup=second\n"
    "line without equals\n"
    "Eq=a=b\n"
    " [Gamma] \r"
    "Key=gamma\r";

struct ReadCase {
  const char* section;
  const char* key;
  const char* strict;   // TIniFile32 rules, default "<d>"
  const char* lenient;  // settings-object rules, default "<d>"
};

TEST(SettingsIniFile, ReadsByTheMatchingRules) {
  TempFolder dir;
  WriteBytes(dir / "rules.ini", kRulesFile);
  const TIniFile32 strict(dir / "rules.ini", IniRules::kStrict);
  const TIniFile32 lenient(dir / "rules.ini", IniRules::kLenient);
  const ReadCase cases[] = {
      {"Alpha", "Key", "value", "value"},
      {"ALPHA", "Key", "value", "value"},       // section names ignore letter case
      {"Alpha", "key", "<d>", "value"},         // key names keep it (strict)
      {"Alpha", "Empty", "<d>", ""},            // first line wins, even when empty
      {"Alpha", "Spaced", " text  ", "text"},   // names trimmed; values as written (strict)
      {"Alpha", "Dup", "<d>", "<d>"},           // the scan ends at the next section
      {"Beta", "Key", "beta value", "beta value"},
      {"beta", "Dup", "first", "first"},
      {"beta", "Eq", "a=b", "a=b"},             // split at the first "="
      {"Gamma", "Key", "<d>", "gamma"},         // "[Gamma]" with blanks: no header (strict)
      {"Missing", "Key", "<d>", "<d>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(strict.ReadString(c.section, c.key, "<d>"), c.strict) << c.section << "/" << c.key;
    EXPECT_EQ(lenient.ReadString(c.section, c.key, "<d>"), c.lenient)
        << c.section << "/" << c.key;
  }
  // A blank-padded header still ends the section before it.
  EXPECT_EQ(strict.ReadString("beta", "Key", "<d>"), "beta value");
  EXPECT_EQ(TIniFile32(dir / "none.ini").ReadString("Alpha", "Key", "<d>"), "<d>");
}

TEST(SettingsIniFile, WritesInPlaceBeforeTheNextSectionAndSavesCrLf) {
  TempFolder dir;
  const fs::path file = dir / "w.ini";
  WriteBytes(file, "[A]\nx=1\nx=old second\n\n[B]\ny=2\n");
  TIniFile32 ini(file);
  ini.WriteString("A", "z", "3");            // new key: after A's last entry, before [B]
  ini.WriteString("a", "x", "10");           // existing key: its first line, in place
  ini.WriteString("B", "y", "");             // an empty value is written as it is
  ini.WriteString("B", "", "ignored");       // an empty key changes nothing in a section
  ini.WriteString("New", "k", "v w ");       // a missing section goes to the end
  ini.WriteString("Bare", "", "");           // ... with only its header for an empty key
  EXPECT_EQ(ReadBytes(file),
            "[A]\r\nx=10\r\nx=old second\r\nz=3\r\n\r\n[B]\r\ny=\r\n"
            "\r\n[New]\r\nk=v w \r\n\r\n[Bare]\r\n");
  // Every write saved at once.
  EXPECT_EQ(TIniFile32(file).ReadString("New", "k", ""), "v w ");
}

TEST(SettingsIniFile, FirstWriteOfANewFileAndEraseSection) {
  TempFolder dir;
  const fs::path file = dir / "new.ini";
  TIniFile32 ini(file, IniRules::kLenient, IniSave::kOnSave);
  EXPECT_FALSE(ini.Existed());
  ini.WriteString("One", "a", "1");
  ini.WriteString("Two", "b", "2");
  ini.WriteString("Three", "c", "3");
  EXPECT_FALSE(fs::exists(file));  // nothing reaches the file before Save
  ini.EraseSection("two");
  ini.Save();
  EXPECT_EQ(ReadBytes(file), "\r\n[One]\r\na=1\r\n\r\n[Three]\r\nc=3\r\n");
  EXPECT_FALSE(ini.HasSection("Two"));
  EXPECT_TRUE(TIniFile32(file).Existed());
}

TEST(SettingsIniFile, ReadsWindows1250AndKeepsUtf8) {
  TempFolder dir;
  // "Zażółć" in Windows-1250, and the same in UTF-8.
  WriteBytes(dir / "cp.ini", "[S]\r\nk=Za\xbf\xf3\xb3\xe6\r\n");
  WriteBytes(dir / "u8.ini", "\xef\xbb\xbf[S]\r\nk=Zażółć\r\n");  // with a byte-order mark
  EXPECT_EQ(TIniFile32(dir / "cp.ini").ReadString("S", "k", ""), "Zażółć");
  EXPECT_EQ(TIniFile32(dir / "u8.ini").ReadString("S", "k", ""), "Zażółć");
  // Written back as UTF-8.
  TIniFile32 ini(dir / "cp.ini");
  ini.WriteString("S", "k2", "x");
  EXPECT_EQ(ReadBytes(dir / "cp.ini"), "[S]\r\nk=Zażółć\r\nk2=x\r\n");
}

TEST(SettingsIniFile, ListsTheEntriesOfASection) {
  const auto ini = TIniFile32::FromLines({"[T]", "2=b", "junk", " 1 = a ", "=x", "[U]", "3=c"});
  const auto entries = ini.ReadSectionEntries("t");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"2", "b"}));
  EXPECT_EQ(entries[1], (std::pair<std::string, std::string>{"1", " a "}));
}

TEST(SettingsIniFile, AFailedSaveLeavesTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: the file-size limit";
#else
  TempFolder dir;
  const fs::path file = dir / "keep.ini";
  WriteBytes(file, "[S]\r\nk=old\r\n");
  TIniFile32 ini(file, IniRules::kStrict, IniSave::kOnSave);
  ini.WriteString("S", "k", "new");
  {
    test::FileSizeLimit full;  // every write fails as on a full disk
    EXPECT_THROW(ini.Save(), std::runtime_error);
  }
  EXPECT_EQ(ReadBytes(file), "[S]\r\nk=old\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "a temporary file was left behind";

  // A folder that is not there: the error names the file.
  TIniFile32 lost(dir / "gone" / "x.ini");
  try {
    lost.WriteString("S", "k", "v");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("x.ini"), std::string::npos) << e.what();
  }
#endif
}

TEST(SettingsIniFile, ASaveKeepsWhatAnotherProgramSavedMeanwhile) {
  TempFolder dir;
  const fs::path file = dir / "shared.ini";
  WriteBytes(file, "[S]\r\nk=1\r\n[Old]\r\nx=1\r\n");
  TIniFile32 mine(file, IniRules::kLenient, IniSave::kOnSave);
  TIniFile32 theirs(file, IniRules::kStrict, IniSave::kOnSave);
  mine.WriteString("S", "k", "mine");
  mine.EraseSection("Old");
  theirs.WriteString("S", "theirs", "2");
  theirs.WriteString("New", "n", "3");
  theirs.Save();
  mine.Save();
  const std::string expected = "[S]\r\nk=mine\r\ntheirs=2\r\n\r\n[New]\r\nn=3\r\n";
  EXPECT_EQ(ReadBytes(file), expected);
  // What is in memory is what was written, and a second save adds nothing.
  EXPECT_EQ(mine.Lines(), (StringList{"[S]", "k=mine", "theirs=2", "", "[New]", "n=3"}));
  mine.Save();
  EXPECT_EQ(ReadBytes(file), expected);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "a lock or temporary file was left behind";
}

TEST(SettingsIniFile, ASavedFileReadsAsTheOneLoaded) {
  // Read, saved and read again: the same lines. A file that begins with two
  // byte-order marks once lost one at every save (a fuzz finding).
  const std::string_view files[] = {
      "\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nk=v\r\n",
      "\xEF\xBB\xBF[S]\nk=v",
      "[S]\rk=\xB3\xF3" "d\xBC\r",  // Windows-1250
      std::string_view("\0[S]\r\n\r\n", 7),
  };
  for (const std::string_view bytes : files) {
    TempFolder dir;
    const fs::path file = dir / "s.ini";
    WriteBytes(file, bytes);
    TIniFile32 first(file, IniRules::kStrict, IniSave::kOnSave);
    first.Save();
    EXPECT_EQ(TIniFile32(file).Lines(), first.Lines()) << bytes;
  }
}

TEST(SettingsIniFile, APipeIsNeitherReadNorWritten) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: named pipes";
#else
  TempFolder dir;
  const fs::path fifo = dir / "settings.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  TIniFile32 ini(fifo, IniRules::kLenient);  // returns: nothing waits for a writer
  EXPECT_TRUE(ini.Lines().empty());
  EXPECT_THROW(ini.WriteString("S", "k", "v"), std::runtime_error);
  EXPECT_TRUE(fs::is_fifo(fifo));
#endif
}

}  // namespace
}  // namespace pelmorant
