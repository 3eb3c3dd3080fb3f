#include "lang/lang.h"

#include "core/files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "scoped_env.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::WriteBytes;

class LangMsg : public ::testing::Test {
 protected:
  void TearDown() override { SetLanguageFile({}); }
  TempFolder dir_;
};

TEST_F(LangMsg, WithoutLanguageFileTheDefaultsServe) {
  SetLanguageFile({});
  EXPECT_EQ(Msg("msgSaveTxtRep", "Zapisz raport TXT"), "Zapisz raport TXT");
  EXPECT_EQ(Msg("msgX", "A#13#10B"), "A\r\nB");
  EXPECT_EQ(Msg("msgX", ""), "???");
  SetLanguageFile(dir_ / "missing.lng");
  EXPECT_EQ(Msg("msgSaveTxtRep", "Zapisz raport TXT"), "Zapisz raport TXT");
}

TEST_F(LangMsg, LooksKeysUpByTheTemplateRules) {
  WriteBytes(dir_ / "Test.lng",
             "[Translations]\r\n"
             "msgOther=not a message\r\n"
             "[messages]\r\n"
             "msgTwoLines=Raport#13#10TXT\r\n"
             "msgLf=a#10b\r\n"
             "msgEmpty=\r\n"
             "msgDup=\r\n"
             "msgDup=second\r\n"
             "msgFirst=one\r\n"
             "msgFirst=two\r\n"
             " msgPadded =  kept  \r\n"
             "msgCase=exact\r\n"
             "msgPolish=Zapisz plik – gotowe\r\n"
             "[Messages]\r\n"
             "msgLater=in a second section of the same name\r\n");
  SetLanguageFile(dir_ / "Test.lng");
  struct Case {
    const char* key;
    const char* defaultText;
    const char* expected;
  } cases[] = {
      {"msgTwoLines", "x", "Raport\r\nTXT"},
      {"msgLf", "x", "a\nb"},
      {"msgEmpty", "Domyślny", "Domyślny"},       // empty value: the default
      {"msgDup", "Domyślny", "Domyślny"},         // the first line of a key ends the search
      {"msgFirst", "x", "one"},
      {"msgPadded", "x", "  kept  "},             // the value as written
      {"msgcase", "lower", "lower"},              // keys keep their letter case
      {"msgOther", "default", "default"},         // other sections are not read
      {"msgLater", "default", "default"},         // only the first header counts
      {"msgPolish", "x", "Zapisz plik – gotowe"},
      {"msgUnknown", "", "???"},
      {"msgUnknown", "Linia#13", "Linia\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(Msg(c.key, c.defaultText), c.expected) << c.key;
}

TEST_F(LangMsg, AChangedFileTakesEffectAtTheNextLookup) {
  const fs::path file = dir_ / "Live.lng";
  WriteBytes(file, "[Messages]\r\nmsgA=AAAA\r\n");
  SetLanguageFile(file);
  EXPECT_EQ(Msg("msgA", "x"), "AAAA");

  // Same size, rewritten in place: the new modification time tells.
  WriteBytes(file, "[Messages]\r\nmsgA=BBBB\r\n");
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
  EXPECT_EQ(Msg("msgA", "x"), "BBBB");

  // Another size.
  WriteBytes(file, "[Messages]\r\nmsgA=CC\r\n");
  EXPECT_EQ(Msg("msgA", "x"), "CC");

  fs::remove(file);
  EXPECT_EQ(Msg("msgA", "x"), "x");
}

TEST_F(LangMsg, InitLanguageChoosesTheFileNamedInLanguagesIni) {
  // No Languages.ini: Polski, and Polski.lng when it is there.
  EXPECT_EQ(InitLanguage(dir_.path()), "Polski");
  EXPECT_EQ(LanguageName(), "Polski");
  EXPECT_EQ(Msg("msgSaveTxtRep", "Zapisz raport TXT"), "Zapisz raport TXT");

  WriteBytes(dir_ / "Polski.lng", "[Messages]\r\nmsgSaveTxtRep=Zapisz raport\r\n");
  InitLanguage(dir_.path());
  EXPECT_EQ(Msg("msgSaveTxtRep", "Zapisz raport TXT"), "Zapisz raport");

  WriteBytes(dir_ / "Languages.ini", "[Language]\r\nName=English\r\n");
  WriteBytes(dir_ / "English.lng", "[Messages]\r\nmsgSaveTxtRep=Save TXT report\r\n");
  EXPECT_EQ(InitLanguage(dir_.path()), "English");
  EXPECT_EQ(LanguageName(), "English");
  EXPECT_EQ(Msg("msgSaveTxtRep", "Zapisz raport TXT"), "Save TXT report");

  // A language without its file: the name is kept, the Polish defaults serve.
  WriteBytes(dir_ / "Languages.ini", "[Language]\r\nName=Deutsch\r\n");
  EXPECT_EQ(InitLanguage(dir_.path()), "Deutsch");
  EXPECT_EQ(Msg("msgSaveTxtRep", "Zapisz raport TXT"), "Zapisz raport TXT");

  // An empty name is no name.
  WriteBytes(dir_ / "Languages.ini", "[Language]\r\nName=\r\n");
  EXPECT_EQ(InitLanguage(dir_.path()), "Polski");
  InitLanguage(dir_ / "no such folder");
  EXPECT_EQ(LanguageName(), "Polski");
}

TEST_F(LangMsg, LookupsFromSeveralThreadsWhileTheFileChanges) {
  const fs::path file = dir_ / "Threads.lng";
  WriteBytes(file, "[Messages]\r\nmsgT=one\r\n");
  SetLanguageFile(file);
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t)
    readers.emplace_back([&] {
      while (!stop) {
        const std::string m = Msg("msgT", "dflt");
        if (m != "one" && m != "three" && m != "dflt") ++bad;
      }
    });
  // Each version replaces the file whole, as an editor saving it would.
#ifdef _WIN32
  const int versions = 20;  // each replace waits for a moment without readers
#else
  const int versions = 200;
#endif
  for (int i = 0; i < versions; ++i) {
    const char* version = i % 2 ? "[Messages]\r\nmsgT=one\r\n" : "[Messages]\r\nmsgT=three\r\n";
#ifdef _WIN32
    // A file open for reading is replaced once the reader lets go.
    WriteFileReplacing(file, version);
#else
    WriteBytes(dir_ / "next.tmp", version);
    fs::rename(dir_ / "next.tmp", file);
#endif
  }
  stop = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
}  // namespace pelmorant
