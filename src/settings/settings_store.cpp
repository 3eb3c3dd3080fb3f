/*
 * Finds the settings file and reads and writes its entries through SettingsStore, which holds the
 * file's content in memory only while open. Each single-value method opens a closed store and
 * closes it afterwards, so a caller who opens it first batches many reads and writes into one save
 * at CloseSettings. The control and memo helpers map options and editor lines onto sections and
 * keys.
 */
#include "settings/settings_store.h"


#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "core/files.h"
#include "core/numbers.h"
#include "core/folders.h"

namespace fs = std::filesystem;

namespace pelmorant {

fs::path GetSettingsPath(const fs::path& programPath) {
  const std::string program = PathToUtf8(programPath);
  const fs::path beside = PathFromUtf8(StripExtension(program) + ".ini");
  std::error_code ec;
  // An error while checking the file counts as absent, and the search goes on.
  if (fs::exists(beside, ec)) return beside;

  const fs::path fileName = PathFromUtf8(ExtractNameOnly(program) + ".ini");
  const fs::path programFolder = programPath.parent_path();
  const fs::path config = GetSpecialFolder(kFolderUserConfig);
  if (!config.empty()) {
    const fs::path folder = config / "Tarvik";
    // A failure to create the folder is ignored; the is_directory check decides.
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder, ec)) return folder / fileName;
  }
  return programFolder / fileName;
}

fs::path SharedProgramPath(const fs::path& runningProgram) {
  fs::path program = runningProgram.parent_path() / PathFromUtf8(kSettingsProgramName);
  program += runningProgram.extension();  // "pelmorant.exe" beside "pelmorant-gui.exe"
  return program;
}

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {}

SettingsStore::~SettingsStore() {
  if (!IsOpen()) return;
  try {
    CloseSettings();
  } catch (...) {
    // A destructor cannot report; callers that care close explicitly.
  }
}

bool SettingsStore::OpenSettings() {
  if (IsOpen()) return false;
  // Reads the whole file now by the lenient rules; later reads work on this copy.
  ini_.emplace(file_, IniRules::kLenient, IniSave::kOnSave);
  return true;
}

void SettingsStore::CloseSettings() {
  if (!IsOpen()) return;
  std::optional<TIniFile32> ini;
  // The member is emptied before saving, so a throw from Save still leaves the store closed.
  ini.swap(ini_);  // released whatever the save does
  // A store that was only read is never written back.
  if (ini->Modified()) ini->Save();
}

std::optional<std::string> SettingsStore::ReadSettingEntry(std::string_view section,
                                                           std::string_view key) {
  // Only the call that opened the store closes it, so inside an outer OpenSettings the content
  // stays open and unsaved.
  const bool opened = OpenSettings();
  std::optional<std::string> value = ini_->ReadEntry(section, key);
  if (opened) CloseSettings();
  return value;
}

std::string SettingsStore::ReadSetting(std::string_view section, std::string_view key,
                                       std::string_view defaultValue) {
  auto value = ReadSettingEntry(section, key);
  return value ? *value : std::string(defaultValue);
}

void SettingsStore::WriteSetting(std::string_view section, std::string_view key,
                                 std::string_view value) {
  const bool opened = OpenSettings();
  ini_->WriteString(section, key, value);
  if (opened) CloseSettings();
}

bool SettingsStore::ReadSettingBool(std::string_view section, std::string_view key,
                                    bool defaultValue) {
  bool value = defaultValue;
  if (auto text = ReadSettingEntry(section, key)) {
    // A failed parse restores the default, whatever ParseBoolText left in value.
    if (!ParseBoolText(*text, value)) value = defaultValue;
  }
  return value;
}

void SettingsStore::EraseSection(std::string_view section) {
  const bool opened = OpenSettings();
  ini_->EraseSection(section);
  if (opened) CloseSettings();
}

bool SettingsStore::HasSection(std::string_view section) {
  const bool opened = OpenSettings();
  const bool has = ini_->HasSection(section);
  if (opened) CloseSettings();
  return has;
}

void MakeSettingsFilePrivate(const fs::path& file) { MakeFileOwnerOnly(file); }

std::string_view ControlSection(ControlKind kind) {
  switch (kind) {
    case ControlKind::kCheckBox: return "TCheckBox";
    case ControlKind::kRadioButton: return "TRadioButton";
    case ControlKind::kEdit:
    case ControlKind::kNumericEdit: return "TEdit";
    case ControlKind::kSpinEdit: return "TSpinEdit";
  }
  // Reached only for a value outside the listed kinds.
  return "TEdit";
}

void SaveControlState(SettingsStore& store, const ReportOptions& options,
                      const OptionDescriptor& control) {
  store.WriteSetting(ControlSection(control.kind), control.name,
                     OptionValueText(options, control));
}

void LoadControlState(SettingsStore& store, ReportOptions& options,
                      const OptionDescriptor& control) {
  const auto stored = store.ReadSettingEntry(ControlSection(control.kind), control.name);
  if (!stored) return;
  // The field's member-pointer type chooses the parse: bool for boxes, int for spin edits,
  // otherwise text.
  if (auto box = std::get_if<bool ReportOptions::*>(&control.field)) {
    bool value = false;
    if (ParseBoolText(*stored, value)) options.*(*box) = value;
  } else if (auto spin = std::get_if<int ReportOptions::*>(&control.field)) {
    long long value = 0;
    // Clamped while still long long: with a range of 0 to 10, a stored 99999999999 becomes 10
    // before the cast to int.
    if (TryParseInt(*stored, value))
      options.*(*spin) = static_cast<int>(std::clamp<long long>(value, control.minValue,
                                                             control.maxValue));
  } else {
    // Text is taken as stored, an empty value included.
    options.*std::get<std::string ReportOptions::*>(control.field) = *stored;
  }
}

void SaveMemoState(SettingsStore& store, std::string_view name, const StringList& lines) {
  const bool opened = store.OpenSettings();
  // Erasing first removes stale keys: five stored lines replaced by three leave no keys 3 and 4.
  store.EraseSection(name);
  for (std::size_t i = 0; i < lines.size(); ++i)
    store.WriteSetting(name, std::to_string(i), "\"" + lines[i] + "\"");
  if (opened) store.CloseSettings();
}

StringList LoadMemoState(SettingsStore& store, std::string_view name) {
  const bool opened = store.OpenSettings();
  StringList lines;
  // The first missing key ends the list: keys 0, 1 and 3 give two lines.
  for (std::size_t i = 0;; ++i) {
    auto value = store.ReadSettingEntry(name, std::to_string(i));
    if (!value) break;
    std::string_view line = *value;
    // Quotes are removed only as a pair; a lone quote character is kept.
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
      line = line.substr(1, line.size() - 2);
    lines.emplace_back(line);
  }
  if (opened) store.CloseSettings();
  return lines;
}

}  // namespace pelmorant
