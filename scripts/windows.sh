#!/usr/bin/env bash
# The Windows build and its tests, for test.sh (which sources this after
# scripts/setup.sh): installs the MinGW-w64 cross compiler and Wine from
# Debian, builds the command line and its tests as Windows programs in
# build-win/ (the windows preset) and runs them under Wine, in a Wine prefix
# of build-win's own.
#
# It can also run on its own: scripts/windows.sh
set -euo pipefail
if ! declare -F step >/dev/null; then
  cd "$(dirname "$0")/.."
  TARGETS=pelmorant source scripts/setup.sh
fi

# googletest: the source of GoogleTest, built for Windows with the tests.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 googletest)
WIN_DIR=build-win
SETUP_LOG=$WIN_DIR/setup.log
mkdir -p "$WIN_DIR"
: >"$SETUP_LOG"
install_missing "${WINDOWS_PACKAGES[@]}"

if [[ ! -f "$WIN_DIR/build.ninja" ]]; then
  launcher=()
  command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  step "Configuring $WIN_DIR/ (Windows, MinGW-w64)" cmake --preset windows "${launcher[@]}"
fi
step "Building the Windows program and its tests in $WIN_DIR/" \
  cmake --build --preset windows --parallel "$(nproc)"
# Wine makes its prefix at the first start; done here, so that no test
# waits for it.
export WINEPREFIX=$PWD/$WIN_DIR/wine WINEDEBUG=-all
step "Preparing Wine in $WINEPREFIX" wine "$WIN_DIR/pelmorant.exe" --version
echo "Running the Windows tests under Wine"
ctest --preset windows --parallel "$(nproc)"
