#!/usr/bin/env bash
# Sets everything up and reports the example GNSS job.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
exec "$BUILD_DIR/pelmorant" report examples/warszawa_rtk.raw "$@"
