/*
 * Helpers shared by the subcommands: finding the program's folder, printing one-line errors that
 * return an exit status, applying NAME=VALUE option settings, and choosing the settings file.
 * SettingsFileFor sets up the language from the program's folder, and the shown callers call it
 * before LanguageFilesRead, which names the language file after LanguageName().
 */
#include "cli/program.h"

#include <iostream>
#include <system_error>

#include "lang/lang.h"
#include "core/files.h"
#include "core/folders.h"
#include "settings/settings_store.h"

namespace pelmorant::cli {

std::filesystem::path ProgramFolder(const std::string& argv0) {
  std::filesystem::path self = RunningProgramPath();
  // With no path from the system, argv0 is made absolute; on error absolute yields an empty path,
  // so the folder is empty too.
  if (self.empty()) {
    std::error_code ec;
    self = std::filesystem::absolute(PathFromUtf8(argv0), ec);
  }
  return self.parent_path();
}

int Fail(const std::string& message) {
  std::cerr << "pelmorant: " << message << '\n';
  return kExitFailed;
}

int UsageError(const std::string& message) {
  Fail(message);
  return kExitUsage;
}

bool ApplyOptionSettings(const std::vector<std::string>& settings, ReportOptions& options) {
  for (const auto& s : settings) {
    // The split is at the first '=', so "A=b=c" sets A to "b=c".
    const auto eq = s.find('=');
    if (eq == std::string::npos) {
      Fail("--set takes NAME=VALUE, not \"" + s + "\" (see pelmorant options for the names)");
      return false;
    }
    if (const std::string error = SetOption(options, s.substr(0, eq), s.substr(eq + 1));
        !error.empty()) {
      Fail(error + (FindOption(s.substr(0, eq)) ? "" : " (see pelmorant options for the names)"));
      return false;
    }
  }
  return true;
}

std::vector<std::filesystem::path> LanguageFilesRead(const std::string& programPath) {
  const std::filesystem::path folder = ProgramFolder(programPath);
  return {folder / "Languages.ini", folder / PathFromUtf8(LanguageName() + ".lng")};
}

std::filesystem::path SettingsFileFor(const std::string& given, const std::string& programPath) {
  InitLanguage(ProgramFolder(programPath));
  if (!given.empty()) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(given), ec);
    // If making the path absolute fails, the name is used as given.
    return ec ? PathFromUtf8(given) : absolute;
  }
  return GetSettingsPath(ResolveProgramPath(programPath));
}

}  // namespace pelmorant::cli
