#!/usr/bin/env bash
# The browser version: builds it into build-web/ (the wasm libraries come from
# tools/web-deps.sh, built once per machine) and serves build-web/web on
# 127.0.0.1 with the headers it needs.
#   tools/web.sh [--port PORT] [--build]
#     --port PORT  serve on PORT (default 8019; 0 picks a free one)
#     --build      build only, do not serve
set -euo pipefail
cd "$(dirname "$0")/.."
port=8019
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      [ $# -ge 2 ] || { echo "web.sh: --port needs a value" >&2; exit 2; }
      port="$2"
      shift 2
      ;;
    --build)
      serve=0
      shift
      ;;
    -h | --help)
      sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "web.sh: unknown option '$1' (see --help)" >&2
      exit 2
      ;;
  esac
done

prefix=$(bash tools/web-deps.sh | tail -1)
export NODE_PATH=/usr/share/nodejs
BUILD="${PTABLE_WEB_BUILD_DIR:-build-web}"
# emcmake's default emulator passes a flag node 20 rejects.
emcmake cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DPTABLE_WEB_PREFIX="$prefix" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
if [ "$serve" -eq 1 ]; then
  exec python3 tools/web_server.py --root "$BUILD/web" --port "$port"
fi
