#!/usr/bin/env bash
# Builds an optimised tree (build-rel) and prints the benchmark table.
set -euo pipefail
cd "$(dirname "$0")/.."
PTABLE_BUILD_DIR=build-rel PTABLE_BUILD_TYPE=RelWithDebInfo bash tools/build.sh
python3 tools/bench_report.py build-rel
