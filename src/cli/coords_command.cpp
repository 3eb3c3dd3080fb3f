#include "cli/commands.h"

namespace pelmorant::cli {

void AddCoordsCommand(CLI::App& /*app*/, Context& /*ctx*/) {}

}  // namespace pelmorant::cli
