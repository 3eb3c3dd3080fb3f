/*
 * Checks where the settings file is placed and how it is read and written. The folder tests
 * redirect HOME and the configuration variables into a temporary folder, so every expected path is
 * built from it. The store tests cover single and batched writes, yes/no parsing, a full options
 * round trip, memo sections, failed saves and owner-only permissions.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include "core/folders.h"
#include "settings/options_store.h"
#include "scoped_env.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScopedEnv;
using test::TempFolder;
using test::WriteBytes;

// The variable that names the user's configuration folder.
#ifdef _WIN32
constexpr char kConfigHome[] = "LOCALAPPDATA";
#else
constexpr char kConfigHome[] = "XDG_CONFIG_HOME";
#endif

// env_ is declared after dir_, so it is destroyed first and the variables are put back before the
// folder goes.
class SettingsFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.Set("HOME", (dir_ / "home").string());
    env_.Unset("XDG_CONFIG_HOME");
    env_.Unset("XDG_DATA_HOME");
    env_.Unset("XDG_DATA_DIRS");
  }
  TempFolder dir_;
  ScopedEnv env_;
};

// With no XDG variables set, the folders fall back to HOME and /usr/share; an unknown id gives an
// empty path.
TEST_F(SettingsFolders, SpecialFoldersFollowTheEnvironment) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: the XDG base directories";
#else
  const fs::path home = dir_ / "home";
  EXPECT_EQ(GetSpecialFolder(kFolderUserData), home / ".local/share");
  EXPECT_EQ(GetSpecialFolder(kFolderUserConfig), home / ".config");
  EXPECT_EQ(GetSpecialFolder(kFolderSystemData), fs::path("/usr/share"));
  EXPECT_EQ(GetSpecialFolder(99), fs::path());

  // Ids 26, 28 and 35 are checked against user data, user config and the first system data folder.
  // A trailing slash is dropped and a relative XDG_CONFIG_HOME is ignored. In XDG_DATA_DIRS,
  // relative entries are skipped and the first absolute one is used.
  env_.Set("XDG_DATA_HOME", "/data/user/");  // the trailing delimiter goes
  env_.Set("XDG_CONFIG_HOME", "relative/config");  // relative: not a valid value
  env_.Set("XDG_DATA_DIRS", "relative:/opt/share//:/usr/share");
  EXPECT_EQ(GetSpecialFolder(26), fs::path("/data/user"));
  EXPECT_EQ(GetSpecialFolder(28), home / ".config");
  EXPECT_EQ(GetSpecialFolder(35), fs::path("/opt/share"));
#endif
}

// An ini file named after the executable and sitting next to it beats one in the configuration
// folder.
TEST_F(SettingsFolders, SettingsFileBesideTheProgramWins) {
  env_.Set(kConfigHome, PathToUtf8(dir_ / "config"));
  WriteBytes(dir_ / "bin/prog.exe", "");
  WriteBytes(dir_ / "config/Tarvik/prog.ini", "");
  WriteBytes(dir_ / "bin/prog.ini", "");
  EXPECT_EQ(GetSettingsPath(dir_ / "bin/prog.exe"), dir_ / "bin/prog.ini");
}

// Otherwise the path is the program's stem plus .ini inside a fixed subfolder of the configuration
// folder, and that subfolder is created.
TEST_F(SettingsFolders, OtherwiseTheTarvikFolderIsCreatedAndNamedAfterTheProgram) {
  env_.Set(kConfigHome, PathToUtf8(dir_ / "config"));
  WriteBytes(dir_ / "bin/prog.exe", "");
  EXPECT_EQ(GetSettingsPath(dir_ / "bin/prog.exe"), dir_ / "config/Tarvik/prog.ini");
  EXPECT_TRUE(fs::is_directory(dir_ / "config/Tarvik"));
  // Two copies under two names keep two settings files.
  EXPECT_EQ(GetSettingsPath(dir_ / "bin/copy.exe"), dir_ / "config/Tarvik/copy.ini");
#ifndef _WIN32
  // Without XDG_CONFIG_HOME, under the home folder.
  env_.Unset("XDG_CONFIG_HOME");
  EXPECT_EQ(GetSettingsPath(dir_ / "bin/prog"), dir_ / "home/.config/Tarvik/prog.ini");
#endif
}

// Polish letters in the user's profile and in the program's folder: each
// path is the folder of that name, not one named after its bytes read in
// another code page.
TEST_F(SettingsFolders, FolderNamesWithPolishLetters) {
  env_.Set(kConfigHome, PathToUtf8(dir_ / "Użytkownicy/Łukasz/config"));
  WriteBytes(dir_ / "Program Łęczna/prog.exe", "");
  EXPECT_EQ(GetSettingsPath(dir_ / "Program Łęczna/prog.exe"),
            dir_ / "Użytkownicy/Łukasz/config/Tarvik/prog.ini");
  EXPECT_TRUE(fs::is_directory(dir_ / "Użytkownicy/Łukasz/config/Tarvik"));
  // A settings file beside the program wins.
  WriteBytes(dir_ / "Program Łęczna/prog.ini", "");
  EXPECT_EQ(GetSettingsPath(dir_ / "Program Łęczna/prog.exe"), dir_ / "Program Łęczna/prog.ini");
}

// An invalid relative LOCALAPPDATA still yields some absolute folder, so only that is checked.
TEST_F(SettingsFolders, SpecialFoldersFollowTheEnvironmentOnWindows) {
#ifndef _WIN32
  GTEST_SKIP() << "Windows only: %APPDATA%, %LOCALAPPDATA% and %ProgramData%";
#else
  env_.Set("APPDATA", PathToUtf8(dir_ / "Łukasz/Roaming/"));  // the trailing delimiter goes
  env_.Set("LOCALAPPDATA", "relative\\config");             // relative: not a valid value
  env_.Set("ProgramData", PathToUtf8(dir_ / "ProgramData"));
  EXPECT_EQ(GetSpecialFolder(kFolderUserData), dir_ / "Łukasz/Roaming");
  EXPECT_TRUE(GetSpecialFolder(kFolderUserConfig).is_absolute());
  EXPECT_EQ(GetSpecialFolder(kFolderSystemData), dir_ / "ProgramData");
  EXPECT_EQ(SystemDataFolders(), std::vector<fs::path>{dir_ / "ProgramData"});
  EXPECT_EQ(GetSpecialFolder(99), fs::path());
#endif
}

// A plain file where the configuration folder belongs stops the subfolder from being made, so the
// path falls back to beside the program.
TEST_F(SettingsFolders, AConfigurationFolderThatCannotBeUsedLeavesTheFileBesideTheProgram) {
  WriteBytes(dir_ / "config", "a file where the folder should be");
  env_.Set(kConfigHome, PathToUtf8(dir_ / "config"));
  EXPECT_EQ(GetSettingsPath(dir_ / "bin/prog.exe"), dir_ / "bin/prog.ini");
}

// The -gui suffix is dropped and any extension kept, so both front ends resolve to one settings
// file.
TEST_F(SettingsFolders, BothFrontEndsShareTheCommandLinesSettingsFile) {
  env_.Set(kConfigHome, PathToUtf8(dir_ / "config"));
  const fs::path gui = dir_ / "bin/pelmorant-gui";
  EXPECT_EQ(SharedProgramPath(gui), dir_ / "bin/pelmorant");
  EXPECT_EQ(GetSettingsPath(SharedProgramPath(gui)), GetSettingsPath(dir_ / "bin/pelmorant"));
  EXPECT_EQ(SharedProgramPath("C:/P/pelmorant-gui.exe"), fs::path("C:/P/pelmorant.exe"));
}

// A bare name cannot be predicted, so only its absoluteness is checked.
TEST_F(SettingsFolders, ProgramPathIsMadeAbsolute) {
  WriteBytes(dir_ / "bin/tool", "");
  EXPECT_EQ(ResolveProgramPath((dir_ / "bin/../bin/tool").string()), dir_ / "bin/tool");
  // A bare name is the running executable.
  EXPECT_TRUE(ResolveProgramPath("test_settings").is_absolute());
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  fs::path file_ = dir_ / "s.ini";
};

// Without OpenSettings, each call opens and closes the file itself. The first write creates it
// with a leading blank line and CR LF ends, and lookups ignore the case of section and key names.
TEST_F(SettingsStoreTest, SingleCallsOpenAndCloseThemselves) {
  SettingsStore store(file_);
  EXPECT_EQ(store.ReadSetting("setup", "InitialDir", "none"), "none");
  EXPECT_FALSE(fs::exists(file_)) << "reading never creates the file";
  store.WriteSetting("setup", "InitialDir", "/home/u/pomiary");
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(ReadBytes(file_), "\r\n[setup]\r\nInitialDir=/home/u/pomiary\r\n");
  EXPECT_EQ(SettingsStore(file_).ReadSetting("SETUP", "initialdir", ""), "/home/u/pomiary");
}

// A second OpenSettings on an open store returns false. Writes in between stay in memory until
// CloseSettings writes them together.
TEST_F(SettingsStoreTest, AnOpenObjectWritesOnceAtClose) {
  SettingsStore store(file_);
  ASSERT_TRUE(store.OpenSettings());
  EXPECT_FALSE(store.OpenSettings());
  store.WriteSetting("a", "1", "x");
  store.WriteSetting("a", "2", "y");
  EXPECT_FALSE(fs::exists(file_));
  store.CloseSettings();
  EXPECT_EQ(ReadBytes(file_), "\r\n[a]\r\n1=x\r\n2=y\r\n");
}

// Known yes/no words count in any case and with surrounding blanks. Unknown or empty text and a
// missing key give the default, as "odd" shows for both defaults.
TEST_F(SettingsStoreTest, ReadsYesNoValues) {
  WriteBytes(file_,
             "[DEBUG]\r\nlog=1\r\nt=True\r\nf= off \r\nz=0\r\nodd=maybe\r\nempty=\r\n");
  SettingsStore store(file_);
  struct Case {
    const char* key;
    bool defaultValue;
    bool expected;
  } cases[] = {{"log", false, true},  {"t", false, true},    {"f", true, false},
               {"z", true, false},    {"odd", true, true},   {"odd", false, false},
               {"empty", true, true}, {"missing", true, true}};
  for (const auto& c : cases)
    EXPECT_EQ(store.ReadSettingBool("DEBUG", c.key, c.defaultValue), c.expected) << c.key;
}

// The settings file as the original handheld program wrote it: Windows-1250,
// CR LF, one section per control class, a template with Polish letters.
constexpr std::string_view kOriginalFile =
    "[TCheckBox]\r\n"
    "CheckBoxEQ=0\r\n"
    "CheckBoxES=1\r\n"
    "CheckBoxBP=1\r\n"
    "CheckBoxAvCoord=1\r\n"
    "CheckBoxAvCoordUseRMS=1\r\n"
    "RadioButtonCoGeo=1\r\n"
    "RadioButtonCoCar=1\r\n"
    "RadioButtonCoCarD=0\r\n"
    "CheckBoxGMT=1\r\n"
    "CheckBoxDisplayElevationMask=1\r\n"
    "\r\n"
    "[TEdit]\r\n"
    "ValEditACRadius=0,1\r\n"
    "EditCtrlPtSuffix=_k\r\n"
    "EditDefElevationMaskAngle=10,5\r\n"
    "\r\n"
    "[TRadioButton]\r\n"
    "RadioButtonTxtSaveDef=1\r\n"
    "RadioButtonRMS=0\r\n"
    "RadioButtonMp=1\r\n"
    "\r\n"
    "[TSpinEdit]\r\n"
    "SpinEditPrecXY=2\r\n"
    "SpinEditPrecH=2\r\n"
    "SpinEditPrecBL=9\r\n"
    "SpinEditDefECount=5\r\n"
    "EditReportTemplate=2\r\n"
    "\r\n"
    "[setup]\r\n"
    "InitialDir=\\My Documents\\Pomiary\r\n"
    "\r\n"
    "[ReportTemplates]\r\n"
    "1=Data: $DATAR#13#10$RAPORT#13#10\r\n"
    "2=RAPORT Z POMIAR\xd3W GNSS#13#10Wykaz wsp\xf3\xb3rz\xea" "dnych#13#10$RAPORT#13#10\r\n";

// Every stored option is compared as text through the StoredOptions descriptors. The template
// picked by EditReportTemplate is split at its #13#10 markers, so "...#13#10$RAPORT#13#10" gives
// three lines and no empty fourth.
TEST_F(SettingsStoreTest, LoadsASettingsFileOfTheOriginalProgram) {
  WriteBytes(file_, kOriginalFile);
  ReportOptions options;
  const LoadedOptions loaded = LoadOptions(file_, options, "Polski");
  EXPECT_TRUE(loaded.fileExisted);
  EXPECT_FALSE(loaded.firstStart);

  ReportOptions expected;
  expected.CheckBoxEQ = false;
  expected.CheckBoxAvCoord = true;
  expected.CheckBoxAvCoordUseRMS = true;
  expected.RadioButtonCoGeo = true;
  expected.RadioButtonCoCar = true;
  expected.RadioButtonCoCarD = false;
  expected.CheckBoxGMT = true;
  expected.CheckBoxDisplayElevationMask = true;
  expected.ValEditACRadius = "0,1";
  expected.EditCtrlPtSuffix = "_k";
  expected.EditDefElevationMaskAngle = "10,5";
  expected.RadioButtonTxtSaveDef = true;
  expected.RadioButtonTxtSaveAs = false;
  expected.RadioButtonRMS = false;
  expected.RadioButtonMp = true;
  expected.SpinEditPrecXY = 2;
  expected.SpinEditPrecH = 2;
  expected.SpinEditPrecBL = 9;
  expected.SpinEditDefECount = 5;
  expected.EditReportTemplate = 2;
  for (const auto& d : StoredOptions())
    EXPECT_EQ(OptionValueText(options, d), OptionValueText(expected, d)) << d.name;
  EXPECT_EQ(options.RadioButtonTxtSaveAs, false);

  EXPECT_EQ(loaded.templateNumber, 2);
  EXPECT_EQ(loaded.templateLines,
            (StringList{"RAPORT Z POMIARÓW GNSS", "Wykaz współrzędnych", "$RAPORT"}));
  // Loading must leave the file byte for byte as it was.
  EXPECT_EQ(ReadBytes(file_), kOriginalFile) << "loading wrote to the file";

  // Saved by this program and loaded again: the same values.
  SaveOptions(file_, options);
  // Saving and reloading must keep every option. The saved file keeps one section per control
  // kind, writes options the input lacked (CheckBoxReduceELH among them) and stores the template
  // as UTF-8.
  ReportOptions again;
  LoadOptions(file_, again, "Polski");
  for (const auto& d : StoredOptions())
    EXPECT_EQ(OptionValueText(again, d), OptionValueText(options, d)) << d.name;
  const std::string saved = ReadBytes(file_);
  EXPECT_NE(saved.find("[TSpinEdit]\r\nSpinEditPrecXY=2\r\n"), std::string::npos);
  EXPECT_NE(saved.find("[TCheckBox]\r\nCheckBoxEQ=0\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nCheckBoxReduceELH=1\r\n"), std::string::npos);
  EXPECT_NE(saved.find("2=RAPORT Z POMIARÓW GNSS#13#10"), std::string::npos)
      << "the template was not kept (as UTF-8)";
}

// Each unusable value is skipped on its own, so the others in the same section still load.
TEST_F(SettingsStoreTest, MissingOrUnfitValuesLeaveTheOptionUnchanged) {
  WriteBytes(file_,
             "[TSpinEdit]\r\nSpinEditPrecXY=7\r\nSpinEditPrecH=abc\r\nSpinEditPrecBL=0\r\n"
             "[TCheckBox]\r\nCheckBoxEQ=tak\r\nCheckBoxES=0\r\n"
             "[TEdit]\r\nEditCtrlPtSuffix=\r\n");
  ReportOptions options;
  options.CheckBoxEQ = false;
  LoadOptions(file_, options, "Polski");
  EXPECT_EQ(options.SpinEditPrecXY, 3);  // held to the range 1..3
  EXPECT_EQ(options.SpinEditPrecH, 3);   // not a number: unchanged
  EXPECT_EQ(options.SpinEditPrecBL, 1);  // held to the range 1..9
  EXPECT_FALSE(options.CheckBoxEQ);      // neither 1 nor 0: unchanged
  EXPECT_FALSE(options.CheckBoxES);
  EXPECT_EQ(options.EditCtrlPtSuffix, "");  // an empty text is a text
  EXPECT_TRUE(options.CheckBoxPJ);          // missing: the default stays
}

// Each line is written quoted under keys 0, 1, 2 and so on, which keeps blanks, empty lines and
// equals signs. Reading stops at the first missing index, so key 3 is never reached after 0 and 1.
TEST_F(SettingsStoreTest, MemoLinesKeepTheirBlanksAndStopAtTheFirstGap) {
  SettingsStore store(file_);
  const StringList lines = {"  leading", "trailing  ", "", "\"quoted\"", "a=b"};
  SaveMemoState(store, "MemoReportTemplate", lines);
  EXPECT_EQ(LoadMemoState(store, "MemoReportTemplate"), lines);
  EXPECT_NE(ReadBytes(file_).find("0=\"  leading\"\r\n"), std::string::npos);
  // Saving again replaces the whole section.
  SaveMemoState(store, "MemoReportTemplate", {"one"});
  EXPECT_EQ(LoadMemoState(store, "MemoReportTemplate"), StringList{"one"});

  WriteBytes(file_, "[Memo]\r\n0=\"a\"\r\n1=\"b\"\r\n3=\"d\"\r\n");
  EXPECT_EQ(LoadMemoState(store, "Memo"), (StringList{"a", "b"}));
}

// FileSizeLimit makes every write fail, so SaveOptions throws, and the earlier content must
// survive unchanged.
TEST_F(SettingsStoreTest, AFailedSaveOfTheOptionsLeavesTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: the file-size limit";
#else
  WriteBytes(file_, kOriginalFile);
  ReportOptions options;
  options.CheckBoxEQ = true;
  {
    test::FileSizeLimit full;
    EXPECT_THROW(SaveOptions(file_, options), std::runtime_error);
  }
  EXPECT_EQ(ReadBytes(file_), kOriginalFile);
#endif
}

// MakeSettingsFilePrivate creates a missing file empty with owner read and write only, and narrows
// a wider mode without touching the content. Later WriteSetting and SaveOptions calls keep that
// mode, and a path in a folder that does not exist throws.
TEST_F(SettingsStoreTest, APrivateSettingsFileStaysPrivateOnEveryLaterSave) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX only: permission bits";
#else
  const auto mode = [](const fs::path& f) { return fs::status(f).permissions() & fs::perms::all; };
  // Missing: created empty, owner-only.
  MakeSettingsFilePrivate(file_);
  EXPECT_EQ(ReadBytes(file_), "");
  EXPECT_EQ(mode(file_), fs::perms::owner_read | fs::perms::owner_write);
  // Readable by everyone: narrowed, the content kept.
  WriteBytes(file_, kOriginalFile);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
  MakeSettingsFilePrivate(file_);
  EXPECT_EQ(mode(file_), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadBytes(file_), kOriginalFile);

  SettingsStore store(file_);
  store.WriteSetting("setup", "InitialDir", "/data");
  ReportOptions options;
  options.CheckBoxEQ = true;
  SaveOptions(file_, options);
  EXPECT_EQ(mode(file_), fs::perms::owner_read | fs::perms::owner_write);

  EXPECT_THROW(MakeSettingsFilePrivate(dir_ / "no/such/folder.ini"), std::runtime_error);
#endif
}

}  // namespace
}  // namespace pelmorant
