#include <iostream>

#include "cli/commands.h"
#include "core/folders.h"
#include "settings/log.h"
#include "settings/settings_store.h"

int main(int argc, char** argv) {
  pelmorant::cli::Context ctx;
  ctx.programPath = argc > 0 ? argv[0] : "pelmorant";

  CLI::App app{
      "Pelmorant turns the RAW measurement file of GNSS and total-station field software\n"
      "into the Polish survey report handed in with the work.",
      "pelmorant"};
  app.set_version_flag("--version", std::string("pelmorant ") + PELMORANT_VERSION);
  app.require_subcommand(1);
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
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return ctx.exitCode;
}
