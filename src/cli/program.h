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
// Applies NAME=VALUE settings to the options; prints one clear line and
// returns false on an unknown name or a bad value.
bool ApplyOptionSettings(const std::vector<std::string>& settings, ReportOptions& options);

}  // namespace pelmorant::cli
