#!/usr/bin/env bash
# The browser tests (tests/web): Debian's chromium, headless, driven through
# the DevTools protocol by puppeteer-core against the web build, with the
# native build (build/ptable) as the reference. Builds the web version first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web.sh --build
# puppeteer-core from the committed lock; reinstalled only when the lock changes.
stamp=tests/web/node_modules/.installed-from-lock
if [ ! -f "$stamp" ] || [ tests/web/package-lock.json -nt "$stamp" ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  touch "$stamp"
fi
export PTABLE_WEB_ROOT="$PWD/${PTABLE_WEB_BUILD_DIR:-build-web}/web"
cd tests/web
node --test --test-concurrency=1 "$@"
