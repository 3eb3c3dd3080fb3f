#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the Release build; the
# Windows program and its tests, cross-built with MinGW-w64 and run under
# Wine (build-win/); then the suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (the asan preset, in build-asan/), which also
# makes the warnings of the dev preset errors (all but GCC's guesses of
# uninitialised values, which the sanitizers' code makes in std::regex).
# WINDOWS=0 leaves the Windows part out, SANITIZERS=0 the sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
# The tools that render the reports are installed above: their tests run.
export PELMORANT_REQUIRE_TOOLS=1
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"

if [[ ${WINDOWS:-1} != 0 ]]; then
  source scripts/windows.sh
fi

if [[ ${SANITIZERS:-1} != 0 ]]; then
  ASAN_DIR=build-asan
  SETUP_LOG=$ASAN_DIR/setup.log
  mkdir -p "$ASAN_DIR"
  : >"$SETUP_LOG"
  if [[ ! -f "$ASAN_DIR/build.ninja" ]]; then
    launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    step "Configuring $ASAN_DIR/ (sanitizers)" cmake --preset asan "${launcher[@]}"
  fi
  step "Building everything in $ASAN_DIR/" cmake --build --preset asan --parallel "$(nproc)"
  echo "Running the test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  ctest --preset asan --parallel "$(nproc)"
fi
