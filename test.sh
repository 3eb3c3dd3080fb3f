#!/usr/bin/env bash
# Sets everything up and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
