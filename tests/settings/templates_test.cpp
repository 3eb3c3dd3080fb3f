/*
 * Tests the report templates: the exact default texts A, B and C, the one-line stored form in
 * which every line ends in "#13#10", what LoadOptions writes on first start by language and write
 * mode, loading and saving by number, and saves from two processes at once. The fixture members
 * are made anew for each test, so every test starts with no settings file. Stored reads the raw
 * text back, which lets a test tell a missing key from an empty one.
 */
#include "settings/templates.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "settings/options_store.h"
#include "scoped_env.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// The UTF-8 en dash, used to tell the en dashes in template C from plain hyphens.
constexpr std::string_view kEnDash = "\u2013";

class SettingsTemplates : public ::testing::Test {
 protected:
  std::string Stored(int number) {
    return TIniFile32(file_).ReadString(kTemplatesSection, std::to_string(number), "<none>");
  }
  TempFolder dir_;
  // Declared after dir_, so the folder exists before this path is built from it.
  fs::path file_ = dir_ / "pelmorant.ini";
};

TEST_F(SettingsTemplates, DefaultTemplatesAreStoredExactly) {
  EXPECT_EQ(DefaultTemplateAStored(),
            "Data: $DATAR#13#10Firma:#13#10#13#10#13#10#13#10RAPORT Z POMIARÓW GNSS#13#10"
            "======================#13#10#13#10$RAPORT#13#10");
  EXPECT_EQ(DefaultTemplateBStored(),
            std::string(DefaultTemplateAStored()) +
                "#13#10Wykaz współrzędnych punktów pomierzonych#13#10"
                "========================================#13#10$WYKAZ_WSP");
  const StringList a = DefaultTemplateA();
  // Nine lines: "Data: $DATAR", "Firma:", three empty lines, the title, the rule, one empty line
  // and "$RAPORT". The final "#13#10" ends the last line and adds no tenth.
  ASSERT_EQ(a.size(), 9u);
  EXPECT_EQ(a.front(), "Data: $DATAR");
  EXPECT_EQ(a.back(), "$RAPORT");

  const std::string c = DefaultTemplateCStored();
  // The last ten characters are exactly "$WYKAZ_WSP", yet decoding must still give all 34 lines.
  EXPECT_EQ(c.substr(c.size() - 10), "$WYKAZ_WSP") << "no separator after the last line";
  const StringList lines = DecodeTemplate(c);
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(lines[5], "DZIENNIK OBSERWACYJNY Z POMIARÓW $RT?");
  EXPECT_EQ(lines[8], "Wykorzystania sieć poprawek: ");
  EXPECT_EQ(lines[9], "Nazwa użytkownika dostępowego do systemu: ");
  EXPECT_EQ(lines[28], "Kod - informacja o pomierzonej pikiecie ");
  EXPECT_EQ(lines[19], "Tryb \u2013 typ rozwiązania nieoznaczoności (Fix - tryb precyzyjny RTK)");
  // En dashes in lines 17 to 23, 27 and 28; hyphens in 24 to 26 and 29.
  for (int n : {17, 18, 19, 20, 21, 22, 23, 27, 28})
    EXPECT_NE(lines[n - 1].find(kEnDash), std::string::npos) << "line " << n;
  // n counts lines from one, as in the messages, hence lines[n - 1].
  for (int n : {24, 25, 26, 29}) {
    EXPECT_EQ(lines[n - 1].find(kEnDash), std::string::npos) << "line " << n;
    EXPECT_NE(lines[n - 1].find(" - "), std::string::npos) << "line " << n;
  }
  for (int n : {3, 4, 5, 8, 13, 15, 30, 31}) EXPECT_EQ(lines[n - 1], "") << "line " << n;
}

TEST_F(SettingsTemplates, StoredFormRoundTrips) {
  struct Case {
    StringList lines;
    std::string stored;
  } cases[] = {
      {{"a", "b"}, "a#13#10b#13#10"},
      {{"  x  ", ""}, "  x  #13#10#13#10"},
      {{"#1", "0"}, "#1#13#100#13#10"},
      {{"a#"}, "a##13#10"},
      {{}, ""},
  };
  // Each case must encode and decode both ways. A "#" not followed by 13 or 10 stays literal, so
  // "a#" is stored as "a##13#10" and comes back as "a#". An empty list and an empty string map to
  // each other.
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeTemplate(c.lines), c.stored);
    EXPECT_EQ(DecodeTemplate(c.stored), c.lines) << c.stored;
  }
  // "#10" typed by the user comes back as a line break.
  EXPECT_EQ(DecodeTemplate(EncodeTemplate({"x#10y"})), (StringList{"x", "y"}));
  // "#10" or "#13" alone also ends a line, so this gives three lines.
  EXPECT_EQ(DecodeTemplate("a#10b#13c"), (StringList{"a", "b", "c"}));
}

TEST_F(SettingsTemplates, FirstStartInPolishStoresTemplatesAToC) {
  ReportOptions options;
  // With no file present, "Polski" stores A to C as numbers 1 to 3 and writes the chosen number 1
  // under TSpinEdit.
  const LoadedOptions loaded = LoadOptions(file_, options, "Polski");
  EXPECT_FALSE(loaded.fileExisted);
  EXPECT_TRUE(loaded.firstStart);
  EXPECT_TRUE(loaded.writeError.empty()) << loaded.writeError;
  EXPECT_EQ(options.EditReportTemplate, 1);
  EXPECT_EQ(loaded.templateLines, DefaultTemplateA());
  EXPECT_EQ(Stored(1), DefaultTemplateAStored());
  EXPECT_EQ(Stored(2), DefaultTemplateBStored());
  EXPECT_EQ(Stored(3), DefaultTemplateCStored());
  EXPECT_EQ(Stored(4), "<none>");
  EXPECT_EQ(TIniFile32(file_).ReadString("TSpinEdit", "EditReportTemplate", ""), "1");

  // The next start finds the number and writes nothing.
  const std::string before = ReadBytes(file_);
  ReportOptions next;
  const LoadedOptions second = LoadOptions(file_, next, "Polski");
  EXPECT_FALSE(second.firstStart);
  EXPECT_EQ(second.templateLines, DefaultTemplateA());
  // Comparing the bytes shows that the second start rewrote nothing.
  EXPECT_EQ(ReadBytes(file_), before);
}

TEST_F(SettingsTemplates, FirstStartInAnotherLanguageStoresNoTemplate) {
  ReportOptions options;
  const LoadedOptions loaded = LoadOptions(file_, options, "English");
  // Another language stores nothing and falls back to the single line "$RAPORT", but the number is
  // still 1.
  EXPECT_EQ(loaded.templateLines, StringList{"$RAPORT"});
  EXPECT_EQ(Stored(1), "<none>");
  EXPECT_EQ(options.EditReportTemplate, 1);
}

TEST_F(SettingsTemplates, FirstStartMovesTheOlderTemplateToNumberOne) {
  // An older layout: quoted lines under MemoReportTemplate, keyed from 0, next to an ordinary
  // setting.
  WriteBytes(file_,
             "[TCheckBox]\r\nCheckBoxEQ=0\r\n"
             "[MemoReportTemplate]\r\n0=\"Stary szablon\"\r\n1=\"\"\r\n2=\"  $RAPORT\"\r\n");
  ReportOptions options;
  const LoadedOptions loaded = LoadOptions(file_, options, "Polski");
  EXPECT_TRUE(loaded.firstStart);
  EXPECT_FALSE(options.CheckBoxEQ);
  EXPECT_EQ(loaded.templateLines, (StringList{"Stary szablon", "", "  $RAPORT"}));
  // The old lines become number 1 in the stored form, and the defaults move up to 2 to 4.
  EXPECT_EQ(Stored(1), "Stary szablon#13#10#13#10  $RAPORT#13#10");
  EXPECT_EQ(Stored(2), DefaultTemplateAStored());
  EXPECT_EQ(Stored(3), DefaultTemplateBStored());
  EXPECT_EQ(Stored(4), DefaultTemplateCStored());
}

TEST_F(SettingsTemplates, FirstStartInMemoryWritesNothing) {
  ReportOptions options;
  // kInMemory still yields template A but does not even create the file.
  const LoadedOptions loaded = LoadOptions(file_, options, "Polski", FirstStartWrites::kInMemory);
  EXPECT_TRUE(loaded.firstStart);
  EXPECT_EQ(loaded.templateLines, DefaultTemplateA());
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SettingsTemplates, FirstStartThatCannotWriteStillGivesTemplateA) {
  // The parent folder does not exist, so writing fails, yet the defaults are still returned.
  const fs::path lost = dir_ / "no folder" / "pelmorant.ini";
  const ReportSettings settings = LoadReportSettings(lost);
  EXPECT_FALSE(settings.writeError.empty());
  EXPECT_EQ(settings.templateNumber, 1);
  EXPECT_EQ(settings.templateLines, DefaultTemplateA());  // the language at start is Polski
  EXPECT_TRUE(settings.options.CheckBoxEQ);
}

TEST_F(SettingsTemplates, LoadAndSaveByNumber) {
  WriteBytes(file_, "[ReportTemplates]\r\n1=Raport#13#10$RAPORT#13#10\r\n2=\r\n");
  EXPECT_EQ(LoadTemplate(file_, 1), (StringList{"Raport", "$RAPORT"}));
  // An empty value and a missing key both give the fallback "$RAPORT".
  EXPECT_EQ(LoadTemplate(file_, 2), StringList{"$RAPORT"});  // empty
  EXPECT_EQ(LoadTemplate(file_, 7), StringList{"$RAPORT"});  // missing

  // The key " 7 " is trimmed to 7, as the later load and list show.
  EXPECT_TRUE(SaveTemplate(file_, " 7 ", {"Nowy", "$RAPORT $WYKAZ_WSP"}));
  EXPECT_EQ(LoadTemplate(file_, 7), (StringList{"Nowy", "$RAPORT $WYKAZ_WSP"}));
  // Saving an empty list returns false and leaves template 1 as it was.
  EXPECT_FALSE(SaveTemplate(file_, "1", {}));  // an empty editor stores nothing
  EXPECT_EQ(LoadTemplate(file_, 1), (StringList{"Raport", "$RAPORT"}));

  const auto list = ListTemplates(TIniFile32(file_));
  // The empty template 2 still counts as an entry.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].key, "7");
  EXPECT_EQ(list[2].lines.front(), "Nowy");
}

TEST_F(SettingsTemplates, TwoProgramsSavingAtOnceLoseNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: fork";
#else
  // Two processes store 100 templates each into one settings file, as two
  // programs would; once 39 of 100 were lost.
  constexpr int kSaves = 100;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    // Children store 1 to 100 and 101 to 200, so no key is shared. A failed save exits with 2 and
    // an exception with 3. _exit keeps a child from running the rest of the test and its teardown,
    // which would remove the folder.
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      int status = 0;
      try {
        for (int i = 1; i <= kSaves; ++i) {
          const int number = p * kSaves + i;
          if (!SaveTemplate(file_, std::to_string(number), {"Szablon " + std::to_string(number)}))
            status = 2;
        }
      } catch (...) {
        status = 3;
      }
      _exit(status);
    }
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  const std::vector<StoredTemplate> stored = ListTemplates(TIniFile32(file_));
  // Exactly 200 entries with the right texts show that no save dropped another.
  EXPECT_EQ(stored.size(), 2u * kSaves);
  for (int number = 1; number <= 2 * kSaves; ++number)
    EXPECT_EQ(Stored(number), "Szablon " + std::to_string(number) + "#13#10") << number;
#endif
}

}  // namespace
}  // namespace pelmorant
