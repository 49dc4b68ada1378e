#!/usr/bin/env bash
# Builds the app and starts it in a window; arguments go to ptable
# (e.g. tools/run.sh --lang ar, or tools/run.sh --headless --frames 60).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
exec "${PTABLE_BUILD_DIR:-build}/ptable" "$@"
