#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with.
# Only what is missing is installed, so a ready machine pays nothing.
# `setup.sh web` installs the browser build's packages instead (emscripten,
# chromium, and what `apt-get source` needs), so native runs never pay for them.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang-format clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libsndfile1-dev libcurl4-openssl-dev libfribidi-dev libicu-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core espeak-ng sox libsox-fmt-all xvfb xauth python3
)
if [ "${1:-}" = web ]; then
  PACKAGES=(emscripten chromium chromium-driver dpkg-dev cmake make pkg-config python3 nodejs
    nlohmann-json3-dev autotools-dev librsvg2-bin)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
