// Helpers shared by the subcommands.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "report/options.h"

namespace pelmorant::cli {

// Folder of the running program, where its data files lie.
std::filesystem::path ProgramFolder(const std::string& argv0);
// Prints "pelmorant: message" to standard error and returns 1.
int Fail(const std::string& message);
// The settings file named on the command line, or the user's own.
std::filesystem::path SettingsFileFor(const std::string& given, const std::string& programPath);
// Applies NAME=VALUE settings to the options one by one, as the options
// window applies clicks: checking one of a pair of exclusive controls clears
// the other; then the rules between controls. Prints one clear line and
// returns false on an unknown name or a bad value.
bool ApplyOptionSettings(const std::vector<std::string>& settings, ReportOptions& options);

}  // namespace pelmorant::cli
