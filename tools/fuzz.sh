#!/usr/bin/env bash
# Builds the libFuzzer programs of tests/fuzz with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own, runs each for a
# bounded time from its seed corpus, and prints per target the inputs tried
# and whether anything was found. Exits 1 when any target found something.
#
#   tools/fuzz.sh [-t SECONDS] [-n INPUTS] [-j JOBS] [-k] [TARGET...]
#
# Each target runs for SECONDS (default 20), or with -n until it has tried
# INPUTS inputs (then -t, if given too, still bounds the time). -j runs JOBS
# worker processes per target (libFuzzer's fork mode), the inputs counted
# over all of them.
#
# -k keeps fuzzing past findings (libFuzzer's fork mode, one worker), so a
# known crash does not end the search for the next one; the count of crashes,
# hangs and out-of-memory inputs is printed instead of the first finding.
#
# Targets are the file names of tests/fuzz/*.cpp (arabic_shaper, ...). Inputs
# the fuzzer finds go into <build>/fuzz/corpus/<target>, never into tests/;
# what it finds (crash-, leak-, timeout-, oom- inputs) into
# <build>/fuzz/findings/<target>/, emptied at the start of each run.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PTABLE_FUZZ_BUILD:-$root/build-fuzz}"
seconds=""
runs=""
jobs=""
keep_going=0
while getopts "t:n:j:k" opt; do
  case "$opt" in
    t) seconds="$OPTARG" ;;
    n) runs="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    k) keep_going=1 ;;
    *) echo "usage: $0 [-t SECONDS] [-n INPUTS] [-j JOBS] [-k] [TARGET...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ -n "$seconds" ] || { [ -n "$runs" ] && seconds=0 || seconds=20; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/tests/fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

bash "$root/tools/setup.sh"
mkdir -p "$build/fuzz"

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPTABLE_FUZZ=ON -DPTABLE_SANITIZE=address,undefined \
  >"$build/fuzz/configure.log" 2>&1 || { cat "$build/fuzz/configure.log"; exit 1; }
build_targets=()
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
cmake --build "$build" -j"${PTABLE_JOBS:-$(nproc)}" --target "${build_targets[@]}" >"$build/fuzz/build.log" 2>&1 ||
  { tail -50 "$build/fuzz/build.log"; exit 1; }

# Leaks count as findings; a hang of 10 s on one input is a finding too.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
printf '%-16s %10s %8s  %s\n' target inputs seconds result
for t in "${targets[@]}"; do
  seeds="$root/tests/fuzz/corpus/$t"
  work="$build/fuzz/corpus/$t"
  findings="$build/fuzz/findings/$t"
  log="$build/fuzz/$t.log"
  rm -rf "$findings"
  mkdir -p "$work" "$findings"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$findings/")
  [ -n "$runs" ] && args+=(-runs="$runs")
  [ -f "$root/tests/fuzz/$t.dict" ] && args+=(-dict="$root/tests/fuzz/$t.dict")
  [ "$keep_going" -eq 1 ] && args+=(-fork="${jobs:-1}" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  [ "$keep_going" -eq 0 ] && [ -n "$jobs" ] && args+=(-fork="$jobs")
  started=$SECONDS
  set +e
  "$build/fuzz/fuzz_$t" "${args[@]}" "$work" "$seeds" >"$log" 2>&1
  rc=$?
  set -e
  found=$(find "$findings" -type f | wc -l)
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  # Fork mode prints no final stats; its progress lines start with the count.
  [ -n "$inputs" ] || inputs=$(sed -n 's/^#\([0-9]*\):.*/\1/p' "$log" | tail -1)
  [ -n "$inputs" ] || inputs="?"
  if [ "$rc" -eq 0 ] && [ "$found" -eq 0 ]; then
    result="nothing found"
  elif [ "$keep_going" -eq 1 ]; then
    status=1
    counts=$(grep -oE 'oom/timeout/crash: [0-9/]+' "$log" | tail -1)
    result="FOUND $found input(s) (${counts:-see log}) in $findings; log $log"
  else
    status=1
    kind=$(grep -m1 -oE "fuzz check failed: .{0,160}|runtime error: .*|terminate called after throwing .*|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer): [a-z -]+" "$log" || true)
    newest=$(ls -t "$findings" 2>/dev/null | head -1)
    result="FOUND (exit $rc) ${kind:-see log}; input $findings/$newest; log $log"
  fi
  printf '%-16s %10s %8s  %s\n' "$t" "$inputs" "$((SECONDS - started))" "$result"
done
exit $status
