#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/program.h"
#include "core/console.h"
#include "core/files.h"
#include "core/folders.h"
#include "settings/log.h"
#include "settings/settings_store.h"

namespace {

// Runs the command line; the exit status of the command that ran, or of
// the usage error.
int Run(const std::vector<std::string>& args) {
  pelmorant::cli::Context ctx;
  ctx.programPath = !args.empty() ? args[0] : "pelmorant";

  CLI::App app{
      "Pelmorant turns the RAW measurement file of GNSS and total-station field software\n"
      "into the Polish survey report handed in with the work.",
      "pelmorant"};
  app.set_version_flag("--version", std::string("pelmorant ") + PELMORANT_VERSION);
  app.require_subcommand(1);
  // "/data/job.raw" is a file, not a Windows-style option (the subcommands
  // take this from the app).
  app.allow_windows_style_options(false);
  app.footer(pelmorant::cli::kExitStatusHelp);
  // Errors of the command line are one line, like every other error.
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return "pelmorant: " + std::string(e.what()) + " (see pelmorant --help)\n";
  });

  pelmorant::cli::AddReportCommand(app, ctx);
  pelmorant::cli::AddCoordsCommand(app, ctx);
  pelmorant::cli::AddPointsCommand(app, ctx);
  pelmorant::cli::AddSettingsCommands(app, ctx);
  pelmorant::cli::AddUploadCommand(app, ctx);

  // Every start is noted in the log when the settings file switches it on.
  const auto program = pelmorant::ResolveProgramPath(ctx.programPath);
  pelmorant::StartLog::Start(pelmorant::GetSettingsPath(program), program);

  try {
    // A first word that names no command would be reported as a missing
    // command; say which word it is.
    const std::vector<CLI::App*> commands = app.get_subcommands({});
    if (args.size() > 1 && !args[1].starts_with('-') &&
        std::none_of(commands.begin(), commands.end(),
                     [&](CLI::App* command) { return command->check_name(args[1]); })) {
      std::string names;
      for (const CLI::App* command : commands) {
        names += names.empty() ? "" : ", ";
        names += command->get_name();
      }
      return pelmorant::cli::UsageError("unknown command \"" + args[1] +
                                        "\"; the commands are " + names +
                                        " (see pelmorant --help)");
    }
    // CLI11 takes the arguments after the program's name, last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty()) reversed.pop_back();
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // --help and --version end the parse too, with status 0; every other
    // parse error is a usage error, whatever CLI11's own number for it.
    return app.exit(e) == 0 ? pelmorant::cli::kExitDone : pelmorant::cli::kExitUsage;
  }
  return ctx.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  // A file that reaches the size limit fails its write and is cleaned up,
  // instead of the process being ended with its temporary file left behind.
  pelmorant::IgnoreFileSizeSignal();
  const pelmorant::ConsoleSession console;
  pelmorant::DescriptorOutputBuffer output(1);
  std::streambuf* const previous = std::cout.rdbuf(&output);

  int status = pelmorant::cli::kExitFailed;
  try {
    status = Run(pelmorant::CommandLineArguments(argc, argv));
  } catch (const std::bad_alloc&) {
    // Nothing may be allocated here; what was is freed by now.
    std::cout.flush();
    std::fputs("pelmorant: out of memory; the command was not finished\n", stderr);
  } catch (const std::exception& e) {
    std::cout.flush();
    pelmorant::cli::Fail(e.what());
  }

  std::cout.flush();
  if (output.Error() != 0 || !std::cout) {
    pelmorant::cli::Fail(std::string("cannot write the output: ") +
                         (output.Error() != 0 ? std::strerror(output.Error()) : "write error"));
    if (status == pelmorant::cli::kExitDone) status = pelmorant::cli::kExitFailed;
  }
  std::cout.rdbuf(previous);
  return status;
}
