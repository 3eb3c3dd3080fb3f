// The subcommands of the command line. Each file of this folder adds one
// subcommand to the application; main.cpp only assembles them and runs.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace pelmorant::cli {

struct Context {
  std::string programPath;  // argv[0] as resolved at start, for the settings file and data folder
  int exitCode = 0;         // set by the subcommand that ran
};

void AddReportCommand(CLI::App& app, Context& ctx);
void AddCoordsCommand(CLI::App& app, Context& ctx);
void AddPointsCommand(CLI::App& app, Context& ctx);
void AddSettingsCommands(CLI::App& app, Context& ctx);  // options, templates
void AddUploadCommand(CLI::App& app, Context& ctx);

}  // namespace pelmorant::cli
