#!/usr/bin/env bash
# Builds everything and runs every test. The window tests need a display:
# without one they run under a virtual X server (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
BUILD="${PTABLE_BUILD_DIR:-build}"
run=(ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 600)
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}"
else
  "${run[@]}"
fi
