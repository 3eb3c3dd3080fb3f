#include "cli/program.h"

#include <iostream>
#include <system_error>

#include "lang/lang.h"
#include "core/folders.h"
#include "settings/settings_store.h"

namespace pelmorant::cli {

std::filesystem::path ProgramFolder(const std::string& argv0) {
  std::error_code ec;
  auto self = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path();
}

int Fail(const std::string& message) {
  std::cerr << "pelmorant: " << message << '\n';
  return 1;
}

bool ApplyOptionSettings(const std::vector<std::string>& settings, ReportOptions& options) {
  for (const auto& s : settings) {
    const auto eq = s.find('=');
    const std::string name = s.substr(0, eq);
    const OptionDescriptor* d = FindOption(name);
    if (eq == std::string::npos || d == nullptr) {
      std::string names;
      for (const auto& o : StoredOptions()) names += (names.empty() ? "" : ", ") + std::string(o.name);
      Fail("unknown option \"" + name + "\" in --set " + s + "; valid names: " + names);
      return false;
    }
    std::string error;
    if (!SetOptionFromText(options, *d, s.substr(eq + 1), error)) {
      Fail(error);
      return false;
    }
    if (name == "RadioButtonCoCar" && options.RadioButtonCoCar) options.RadioButtonCoCarD = false;
    if (name == "RadioButtonCoCarD" && options.RadioButtonCoCarD) options.RadioButtonCoCar = false;
    if (name == "RadioButtonRMS") options.RadioButtonMp = !options.RadioButtonRMS;
    if (name == "RadioButtonMp") options.RadioButtonRMS = !options.RadioButtonMp;
  }
  ApplyDependentRules(options);
  return true;
}

std::filesystem::path SettingsFileFor(const std::string& given, const std::string& programPath) {
  InitLanguage(ProgramFolder(programPath));
  if (!given.empty()) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    return ec ? std::filesystem::path(given) : absolute;
  }
  return GetSettingsPath(ResolveProgramPath(programPath));
}

}  // namespace pelmorant::cli
