#!/usr/bin/env bash
# Browser figures, each beside its floor measured in the same run: transfer
# size of a first visit, time to the first table frame against a minimal SDL2
# page, and frame work in the page against the native window build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web.sh --build
prefix=$(bash tools/web-deps.sh | tail -1)
export NODE_PATH=/usr/share/nodejs
BUILD="${PTABLE_WEB_BUILD_DIR:-build-web}"
out="$BUILD/web/bench"
mkdir -p "$out"
# The floor page: same libraries and the flags that shape start-up (threads, memory).
emcc -O3 -pthread -sPTHREAD_POOL_SIZE=6 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB \
  -sUSE_SDL=0 -I"$prefix/include/SDL2" bench/web/minimal.c "$prefix/lib/libSDL2.a" \
  -Wno-pthreads-mem-growth -o "$out/floor.js"
cp bench/web/floor.html "$out/index.html"
bash tools/build.sh >/dev/null
cd tests/web
[ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error
PTABLE_WEB_ROOT="$PWD/../../$BUILD/web" node ../../bench/web/figures.js
