#include "cli/commands.h"

namespace pelmorant::cli {

void AddReportCommand(CLI::App& /*app*/, Context& /*ctx*/) {}

}  // namespace pelmorant::cli
