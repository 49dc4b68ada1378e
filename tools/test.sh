#!/usr/bin/env bash
# Builds everything and runs every test. The window tests need a display:
# without one they run under a virtual X server (Xvfb). The browser tests
# (tools/web-test.sh) follow when the web build exists or with --web.
set -euo pipefail
cd "$(dirname "$0")/.."
web=0
for arg in "$@"; do
  case "$arg" in
    --web) web=1 ;;
    *)
      echo "test.sh: unknown option '$arg' (only --web)" >&2
      exit 2
      ;;
  esac
done
bash tools/build.sh
BUILD="${PTABLE_BUILD_DIR:-build}"
run=(ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 600)
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}"
else
  "${run[@]}"
fi
if [ "$web" -eq 1 ] || [ -f "${PTABLE_WEB_BUILD_DIR:-build-web}/web/ptable.wasm" ]; then
  bash tools/web-test.sh
fi
