// Loading and saving the report options and the current template: what the
// options window does with "OK" and at start-up, and what the command line
// does before a report.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/text.h"
#include "report/options.h"
#include "core/ini_file.h"

namespace pelmorant {

// Whether the first start may write to the settings file.
enum class FirstStartWrites {
  kStore,     // as the program at start-up: template number 1 and the default templates are stored
  kInMemory,  // the same outcome, computed without touching the file (for listings)
};

struct LoadedOptions {
  bool fileExisted = false;  // the settings file was there before loading
  bool firstStart = false;   // no template number was stored: the first-start procedure ran
  int templateNumber = 1;    // the template shown, at least 1
  StringList templateLines;  // its lines ("$RAPORT" when missing or empty)
  // Non-empty when the first start could not store what it wrote (a folder
  // that cannot be written, a settings file that cannot be read): the result
  // above is still what a successful first start gives.
  std::string writeError;
  // The settings as loaded, with what the first start added (read them with
  // LoadTemplate or ListTemplates of settings/templates.h).
  TIniFile32 settings = TIniFile32::FromLines({});
};

// Fills `options` from the settings file in the order of StoredOptions(); a
// value missing from the file leaves its option unchanged. Then, when the
// template number is 0 (the first start), it becomes 1 and is stored; the
// lines of the older "MemoReportTemplate" section, when there are any, are
// stored as template 1; and when `languageName` is exactly "Polski" the
// default templates A, B and C are stored under the next three numbers (1, 2,
// 3, or 2, 3, 4 after an older template). Finally the template number is held
// to at least 1 and that template is loaded. The dependent-control rules of
// the options window are applied to what was loaded. Never throws for a
// missing or damaged file; write errors go to `writeError`.
LoadedOptions LoadOptions(const std::filesystem::path& settingsFile, ReportOptions& options,
                          std::string_view languageName,
                          FirstStartWrites writes = FirstStartWrites::kStore);

// Stores the 39 options of StoredOptions() in their order, one batch and one
// write. The templates are not part of it (SaveTemplate). Throws
// std::runtime_error naming the file when it cannot be written; the old file
// is then intact.
void SaveOptions(const std::filesystem::path& settingsFile, const ReportOptions& options);

// What a report run takes from the settings file.
struct ReportSettings {
  ReportOptions options;     // defaults overlaid with the stored values
  int templateNumber = 1;    // the current template's number
  StringList templateLines;  // the current template's lines
  bool fileExisted = false;
  std::string writeError;    // see LoadedOptions
  // The settings as loaded, with what a first start added: other stored
  // templates are read from here (LoadTemplate of settings/templates.h).
  TIniFile32 settings = TIniFile32::FromLines({});
};

// LoadOptions on default options with the language chosen at start-up
// (LanguageName() of lang/lang.h), so a first start stores the defaults just
// as the desktop program does; with FirstStartWrites::kInMemory nothing is
// written. With no settings file and an unwritable folder the result is the
// default options and, in Polish, template A (DefaultTemplateA()).
ReportSettings LoadReportSettings(const std::filesystem::path& settingsFile,
                                  FirstStartWrites writes = FirstStartWrites::kStore);

}  // namespace pelmorant
