// The settings file: where it lives, the settings object that reads and
// writes single values, and the stored form of the report options.
//
// The file holds the options (sections "TCheckBox", "TRadioButton", "TEdit",
// "TSpinEdit", keyed by control name), the numbered report templates
// ("ReportTemplates", see settings/templates.h), the folder last opened
// ("setup"/"InitialDir") and the log switch ("DEBUG"/"log"). Files written by
// the original handheld program (Windows-1250, CR LF) load unchanged; this
// program writes UTF-8 with CR LF. Every write replaces the file through a
// temporary file in the same folder and a rename, so a failed write leaves
// the settings that were there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"
#include "report/options.h"
#include "core/ini_file.h"

namespace pelmorant {

// The program name both front ends give their settings file, so the options
// and templates set in the desktop program are the ones the command line uses.
inline constexpr std::string_view kSettingsProgramName = "pelmorant";

// The settings file of the program at `programPath` (its full path):
// 1. the program path without its extension + ".ini", when that file exists;
// 2. else the user's configuration folder (GetSpecialFolder 28: on Linux
//    $XDG_CONFIG_HOME or ~/.config) + "/Tarvik/" + the program's file name
//    without extension + ".ini", the folder created when missing;
// 3. else the program's folder + that name + ".ini".
// Recomputed at every call. Never fails.
std::filesystem::path GetSettingsPath(const std::filesystem::path& programPath);

// The program path the desktop program passes to GetSettingsPath: the command
// line's file name in the folder of `runningProgram`.
std::filesystem::path SharedProgramPath(const std::filesystem::path& runningProgram);

// The settings object. Between OpenSettings and CloseSettings the whole file
// is held in memory; ReadSetting, WriteSetting and ReadSettingBool open it
// themselves when it is closed and close it again after their work, so a
// caller may open it once around many calls or let each call stand alone.
// Values are read by the lenient rules of ini_file.h (an entry with an empty
// value reads as empty; surrounding blanks are dropped).
class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path file);
  // Closes an open object, saving what was written; an error is swallowed
  // here, so close explicitly to learn of it.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Reads the file into memory and returns true; false (and nothing done)
  // when the object is open already.
  bool OpenSettings();
  // Writes the changes made since OpenSettings to the file and releases the
  // object. Throws std::runtime_error naming the file when it cannot be
  // written; the object is released anyway and the old file is intact.
  void CloseSettings();
  // Releases the object without writing what was changed in it.
  void DiscardSettings() { ini_.reset(); }
  bool IsOpen() const { return ini_.has_value(); }

  std::string ReadSetting(std::string_view section, std::string_view key,
                          std::string_view defaultValue);
  // std::nullopt when the entry is missing.
  std::optional<std::string> ReadSettingEntry(std::string_view section, std::string_view key);
  // Throws std::runtime_error when it has to save and cannot.
  void WriteSetting(std::string_view section, std::string_view key, std::string_view value);
  // "1", "true", "yes", "on" read as true, "0", "false", "no", "off" as false
  // (letter case not significant); anything else, or no entry, as the default.
  bool ReadSettingBool(std::string_view section, std::string_view key, bool defaultValue);
  void EraseSection(std::string_view section);
  bool HasSection(std::string_view section);

  // The open object's content (OpenSettings first).
  const TIniFile32& Ini() const { return *ini_; }
  const std::filesystem::path& FileName() const { return file_; }

 private:
  std::filesystem::path file_;
  std::optional<TIniFile32> ini_;
};

// Makes the settings file readable and writable by its owner only, creating
// it empty when it is missing; done before a secret (an account key) is
// written into it. Later saves keep these permissions, as every save keeps
// the permissions of the file it replaces. Throws std::runtime_error naming
// the file when it cannot be done or the file is not a regular file.
void MakeSettingsFilePrivate(const std::filesystem::path& file);

// Section of the settings file for a control kind: "TCheckBox",
// "TRadioButton", "TEdit" (text and numeric edits), "TSpinEdit".
std::string_view ControlSection(ControlKind kind);

// Stores one option under its control's section and name: boxes as "1"/"0",
// spin edits in decimal, edits as their text.
void SaveControlState(SettingsStore& store, const ReportOptions& options,
                      const OptionDescriptor& control);
// Restores one option; a missing entry, or a value the control cannot take,
// leaves it unchanged. A spin edit's value is held to its range.
void LoadControlState(SettingsStore& store, ReportOptions& options,
                      const OptionDescriptor& control);
// A multi-line editor: the section named after it is erased, then line i is
// stored under key i in double quotes (the quotes keep leading and trailing
// blanks).
void SaveMemoState(SettingsStore& store, std::string_view name, const StringList& lines);
// Keys 0, 1, 2 ... up to the first missing one; each value without its
// surrounding double quotes.
StringList LoadMemoState(SettingsStore& store, std::string_view name);


}  // namespace pelmorant
