#include "cli/commands.h"

namespace pelmorant::cli {

void AddPointsCommand(CLI::App& /*app*/, Context& /*ctx*/) {}

}  // namespace pelmorant::cli
