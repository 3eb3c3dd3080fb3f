/*
 * Moves the report options and the current template between the settings file and memory.
 * LoadOptions reads the controls through one SettingsStore, then copies its content into a strict
 * TIniFile32 that also takes what a first start writes. SaveOptions stores every control in one
 * batch, and LoadReportSettings runs LoadOptions on default options.
 */
#include "settings/options_store.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "lang/lang.h"
#include "settings/settings_store.h"
#include "settings/templates.h"

namespace pelmorant {

LoadedOptions LoadOptions(const std::filesystem::path& settingsFile, ReportOptions& options,
                          std::string_view languageName, FirstStartWrites writes) {
  LoadedOptions result;
  SettingsStore store(settingsFile);
  store.OpenSettings();
  // Taken before any write, so it tells whether the file was there at start.
  result.fileExisted = store.Ini().Existed();
  if (result.fileExisted)
    for (const auto& control : StoredOptions()) LoadControlState(store, options, control);
  ApplyDependentRules(options);

  std::optional<TIniFile32> templates;
  if (options.EditReportTemplate != 0) {
    templates.emplace(store.Ini().WithRules(IniRules::kStrict, IniSave::kOnSave));
    // The copy holds what was read, so discarding keeps the closing store from saving.
    store.DiscardSettings();  // nothing was written
  } else {
    // First start: number 1, the template of an older version, the defaults.
    // Everything goes to the file in one write.
    result.firstStart = true;
    options.EditReportTemplate = 1;
    // Written into the store's open content, so the copy made below carries the number and the
    // single Save writes it together with the templates.
    if (const OptionDescriptor* number = FindOption("EditReportTemplate"))
      SaveControlState(store, options, *number);
    const StringList older = LoadMemoState(store, kOldTemplateSection);
    templates.emplace(store.Ini().WithRules(IniRules::kStrict, IniSave::kOnSave));
    store.DiscardSettings();
    int next = 1;
    // An older template takes number 1 and pushes the defaults to 2, 3 and 4.
    if (SaveTemplate(*templates, "1", older)) next = 2;
    if (languageName == "Polski") {
      templates->WriteString(kTemplatesSection, std::to_string(next), DefaultTemplateAStored());
      templates->WriteString(kTemplatesSection, std::to_string(next + 1),
                             DefaultTemplateBStored());
      templates->WriteString(kTemplatesSection, std::to_string(next + 2),
                             DefaultTemplateCStored());
    }
    // With kInMemory the additions stay only in the returned settings.
    if (writes == FirstStartWrites::kStore) {
      try {
        templates->Save();
      } catch (const std::exception& e) {
        result.writeError = e.what();
      }
    }
  }
  options.EditReportTemplate = std::max(options.EditReportTemplate, 1);
  result.templateNumber = options.EditReportTemplate;
  result.templateLines = LoadTemplate(*templates, result.templateNumber);
  result.settings = std::move(*templates);
  return result;
}

void SaveOptions(const std::filesystem::path& settingsFile, const ReportOptions& options) {
  SettingsStore store(settingsFile);
  store.OpenSettings();
  // All writes land in the open content and CloseSettings saves once; a failed save throws to the
  // caller.
  for (const auto& control : StoredOptions()) SaveControlState(store, options, control);
  store.CloseSettings();
}

ReportSettings LoadReportSettings(const std::filesystem::path& settingsFile,
                                  FirstStartWrites writes) {
  ReportSettings settings;
  LoadedOptions loaded = LoadOptions(settingsFile, settings.options, LanguageName(), writes);
  settings.templateNumber = loaded.templateNumber;
  settings.templateLines = std::move(loaded.templateLines);
  settings.fileExisted = loaded.fileExisted;
  settings.writeError = std::move(loaded.writeError);
  settings.settings = std::move(loaded.settings);
  return settings;
}

}  // namespace pelmorant
