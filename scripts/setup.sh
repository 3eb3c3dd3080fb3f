#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: install what is missing, then
# configure and build a Release build in build/.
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

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then
    SUDO=()
  elif command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    echo "error: these Debian packages are missing: ${missing[*]}" >&2
    echo "       run this script as root, or install them with: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
