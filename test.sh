#!/usr/bin/env bash
# Sets everything up and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
# The tools that render the reports are installed above: their tests run.
export PELMORANT_REQUIRE_TOOLS=1
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
