#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: install what is missing, then
# configure and build a Release build in build/.
#
# Each step shows one line; what the tools print goes to build/setup.log,
# and when a step fails the end of that log is shown.
#   TARGETS   what to build (default: everything); run.sh builds pelmorant
#   BUILD_DIR the build folder (default: build)
set -euo pipefail

# libcurl (OpenSSL flavour) and the CA certificates carry the cloud upload;
# libssl-dev also gives the tests' HTTPS server its certificate. Qt 6 and
# Xvfb carry the desktop program and its tests. cairo and the DejaVu fonts
# draw the PDF report; Chromium and poppler's tools render the HTML and PDF
# reports in the tests.
PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
          libcurl4-openssl-dev libssl-dev ca-certificates qt6-base-dev xvfb xauth
          libcairo2-dev fonts-dejavu-core chromium poppler-utils)
# A script that needs more (the screenshots) names it before sourcing this one.
PACKAGES+=(${PELMORANT_EXTRA_PACKAGES[@]+"${PELMORANT_EXTRA_PACKAGES[@]}"})
BUILD_DIR=${BUILD_DIR:-build}
mkdir -p "$BUILD_DIR"
SETUP_LOG=$BUILD_DIR/setup.log
: >"$SETUP_LOG"

# step "WHAT" COMMAND...: one line for the step; the command's output to the
# log; on failure the log's last lines and the end of the script.
step() {
  local what=$1
  shift
  echo "$what (log: $SETUP_LOG)"
  echo "=== $what: $*" >>"$SETUP_LOG"
  if ! "$@" >>"$SETUP_LOG" 2>&1; then
    echo "error: $what failed; the end of $SETUP_LOG:" >&2
    tail -n 40 "$SETUP_LOG" >&2
    exit 1
  fi
}

# install_missing PACKAGE...: installs those of the Debian packages that are
# missing, with apt-get as root or through sudo.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "error: these Debian packages are missing: ${missing[*]}" >&2
      echo "       run this script as root, or install them with: apt-get install ${missing[*]}" >&2
      exit 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  step "Installing packages: ${missing[*]}" \
    bash -c '"$@" apt-get update -qq && "$@" apt-get install -y -qq --no-install-recommends '"${missing[*]}" \
    _ ${sudo[@]+"${sudo[@]}"}
}
install_missing "${PACKAGES[@]}"

if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
  launcher=()
  command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  step "Configuring $BUILD_DIR/" \
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
fi
targets=()
[[ -n ${TARGETS:-} ]] && targets=(--target $TARGETS)
step "Building ${TARGETS:-everything} in $BUILD_DIR/" \
  cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${targets[@]}"
