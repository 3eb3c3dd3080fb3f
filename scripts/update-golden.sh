#!/usr/bin/env bash
# Rewrites the expected reports of tests/data/golden from the current build.
# Read the diff (git diff tests/data/golden) before you commit it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake --build "$BUILD_DIR" --target pelmorant
for input in tests/data/golden/*.raw tests/data/golden/*.csv; do
  tests/golden.sh "$BUILD_DIR/pelmorant" "$input" --update
done
