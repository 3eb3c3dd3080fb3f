// Helpers shared by the subcommands.
#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>
#include <vector>

#include "report/options.h"

namespace pelmorant::cli {

// The exit status of every command.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // the input or the output failed
inline constexpr int kExitUsage = 2;   // a wrong option or value; nothing was done

// The end of every command's --help.
inline constexpr char kExitStatusHelp[] =
    "Exit status: 0 done; 1 the input or the output failed (the reason is printed\n"
    "to standard error); 2 usage error: a wrong option or value, nothing done.";

// Refuses an empty file name (-o "" would otherwise mean "no file").
inline const CLI::Validator kNonEmptyFileName(
    [](std::string& name) { return name.empty() ? std::string("the file name is empty") : std::string(); },
    "");

// Folder of the running program, where its data files lie.
std::filesystem::path ProgramFolder(const std::string& argv0);
// Prints "pelmorant: message" to standard error and returns kExitFailed.
int Fail(const std::string& message);
// Prints "pelmorant: message" to standard error and returns kExitUsage.
int UsageError(const std::string& message);
// The settings file named on the command line, or the user's own.
std::filesystem::path SettingsFileFor(const std::string& given, const std::string& programPath);
// Files of the program's folder this run reads besides the settings:
// the language selection and the language file.
std::vector<std::filesystem::path> LanguageFilesRead(const std::string& programPath);
// Applies NAME=VALUE settings to the options one by one, as the options
// window applies clicks: checking one of a pair of exclusive controls clears
// the other; then the rules between controls. Prints one clear line and
// returns false on an unknown name or a bad value.
bool ApplyOptionSettings(const std::vector<std::string>& settings, ReportOptions& options);

}  // namespace pelmorant::cli
