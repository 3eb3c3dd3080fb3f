#!/usr/bin/env bash
# Sets up what the report needs and reports the example GNSS job.
set -euo pipefail
cd "$(dirname "$0")"
TARGETS=pelmorant source scripts/setup.sh
exec "$BUILD_DIR/pelmorant" report examples/warszawa_rtk.raw "$@"
