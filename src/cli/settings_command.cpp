#include "cli/commands.h"

namespace pelmorant::cli {

void AddSettingsCommands(CLI::App& /*app*/, Context& /*ctx*/) {}

}  // namespace pelmorant::cli
