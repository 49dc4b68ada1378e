#!/usr/bin/env bash
# The test suite again under AddressSanitizer + UndefinedBehaviorSanitizer,
# and every test program that starts threads under ThreadSanitizer. Any report
# fails the run, and so does a skipped test or a test program that ran none.
#
# Every sanitizer also writes its reports into files (build-*/reports/), so a
# report from a child process (the program tests start build-asan/ptable)
# fails the run even where the test that started it ignores its exit code.
#
#   PTABLE_SOAK_FRAMES_SANITIZED  frames of the soak test (default 4000)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs="$(nproc)"
supp="$PWD/tools/sanitizers"

# Fails when any sanitizer wrote a report file into $1; prints them first.
check_reports() {
  local found=0 f
  for f in "$1"/*; do
    [ -e "$f" ] || continue
    found=1
    echo "== sanitizer report $f"
    cat "$f"
  done
  if [ "$found" -ne 0 ]; then
    echo "sanitize: the reports above fail the run" >&2
    exit 1
  fi
}

# Fails when a ctest log lists tests that did not run (skipped, disabled).
check_all_ran() {
  if grep -q "The following tests did not run" "$1"; then
    sed -n '/The following tests did not run/,/^$/p' "$1" >&2
    echo "sanitize: the tests above did not run" >&2
    exit 1
  fi
}

# ------------------------------------------------ AddressSanitizer + UBSan
PTABLE_BUILD_DIR=build-asan PTABLE_BUILD_TYPE=Debug bash tools/build.sh -DPTABLE_SANITIZE=address,undefined
reports="$PWD/build-asan/reports"
rm -rf "$reports" && mkdir -p "$reports"
common="abort_on_error=1:halt_on_error=1:log_path=$reports/asan"
export ASAN_OPTIONS="$common:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="$common:print_stacktrace=1"
export PTABLE_SOAK_FRAMES="${PTABLE_SOAK_FRAMES_SANITIZED:-4000}"
ctest_run=(ctest --test-dir build-asan --output-on-failure --no-tests=error -j"$jobs" --timeout 900)
# Everything but the window tests (on their own below), under a display as in
# tools/test.sh, so a test that wants one is not skipped.
window_tests='^(WindowBackend|WindowSoundDevice)\.|^TextAtlasTest\.Window'
status=0
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x720x24" "${ctest_run[@]}" -E "$window_tests" 2>&1 |
    tee build-asan/ctest.log || status=$?
else
  "${ctest_run[@]}" -E "$window_tests" 2>&1 | tee build-asan/ctest.log || status=$?
fi
check_reports "$reports"
[ "$status" -eq 0 ] || exit "$status"
check_all_ran build-asan/ctest.log

# The window tests, once with a display and once without. Mesa's software GL
# driver keeps allocations in its globals for the life of the process and is
# unloaded at exit, after which LeakSanitizer sees them as leaks from a module
# it can no longer name, so no suppression can match them. Preloading the
# driver keeps it mapped to the end, and leak checking stays on for the rest.
render=build-asan/tests/test_platform_render
driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
keep=("$(gcc -print-file-name=libasan.so)")
[ -e "$driver" ] && keep+=("$driver")
run_window() {
  local name="$1" log="build-asan/$1.log"
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    check_reports "$reports"
    exit 1
  fi
  check_reports "$reports"
  if grep -q '^\[  SKIPPED \]' "$log" || ! grep -q '^\[  PASSED  \] 1 test' "$log"; then
    cat "$log"
    echo "sanitize: the $name did not run" >&2
    exit 1
  fi
  echo "== the $name: passed"
}
run_window "window test" xvfb-run -a -s "-screen 0 1280x720x24" \
  env LD_PRELOAD="$(IFS=:; echo "${keep[*]}")" "$render" --gtest_filter='WindowBackend.Opens*'
run_window "window test drawing straight to the window" xvfb-run -a -s "-screen 0 1280x720x24" \
  env LD_PRELOAD="$(IFS=:; echo "${keep[*]}")" "$render" --gtest_filter='WindowBackend.Draws*'
run_window "window test drawn in software" xvfb-run -a -s "-screen 0 1280x720x24" \
  env LD_PRELOAD="$(IFS=:; echo "${keep[*]}")" "$render" --gtest_filter='WindowBackend.InSoftware*'
run_window "text atlas's window test" xvfb-run -a -s "-screen 0 1280x720x24" \
  env LD_PRELOAD="$(IFS=:; echo "${keep[*]}")" "$render" --gtest_filter='TextAtlasTest.Window*'
run_window "test without a display" env -u DISPLAY -u WAYLAND_DISPLAY "$render" \
  --gtest_filter='WindowBackend.NoDisplay*'
# The program in a window (its sound device test): the preload reaches the
# program it starts.
run_window "program's window test" xvfb-run -a -s "-screen 0 1280x720x24" \
  env LD_PRELOAD="$(IFS=:; echo "${keep[*]}")" build-asan/tests/test_program \
  --gtest_filter='WindowSoundDevice.*'

# ------------------------------------------------------- ThreadSanitizer
# Every test program that starts threads: the main-thread dispatcher,
# downloads, background decoding, the SDL audio callback, the advert
# stand-in's workers, which every app scene starts, and the workers that draw
# text lines. The program tests among them start build-tsan/ptable, so the
# whole app runs under it too. The other programs (ui, gestures, arabic,
# automation, fuzz seeds) start none.
tsan_tests=(test_platform_core test_platform_render test_platform_ads test_platform_io
  test_platform_audio test_app_ads test_app_narration test_app_atom test_app_arabic
  test_app_shell test_app_table test_app_capture test_scenes test_program)
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DPTABLE_SANITIZE=thread >/dev/null
cmake --build build-tsan -j"$jobs" --target "${tsan_tests[@]}" ptable ptable_resources
reports="$PWD/build-tsan/reports"
rm -rf "$reports" && mkdir -p "$reports"
export TSAN_OPTIONS="abort_on_error=1:halt_on_error=1:second_deadlock_stack=1:log_path=$reports/tsan:suppressions=$supp/tsan.supp"
# One process per program, all at once; each program runs its tests in turn.
pids=()
for t in "${tsan_tests[@]}"; do
  # Without a display here, the window tests would only skip.
  filter=()
  [ "$t" = test_program ] && filter=(--gtest_filter='-WindowSoundDevice.*')
  [ "$t" = test_platform_render ] && filter=(--gtest_filter='-WindowBackend.Opens*:WindowBackend.Draws*:WindowBackend.InSoftware*:TextAtlasTest.Window*')
  timeout 1200 "build-tsan/tests/$t" "${filter[@]}" >"build-tsan/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!tsan_tests[@]}"; do
  t="${tsan_tests[$i]}"
  if ! wait "${pids[$i]}"; then
    echo "== $t under ThreadSanitizer: FAILED"
    cat "build-tsan/$t.log"
    failed=1
  elif grep -q '^\[  SKIPPED \]' "build-tsan/$t.log"; then
    grep '^\[  SKIPPED \]' "build-tsan/$t.log"
    echo "== $t under ThreadSanitizer: tests skipped"
    failed=1
  elif ! grep -q '^\[  PASSED  \] [1-9]' "build-tsan/$t.log"; then
    echo "== $t under ThreadSanitizer: ran no tests"
    failed=1
  else
    echo "== $t under ThreadSanitizer: $(grep '^\[  PASSED  \]' "build-tsan/$t.log")"
  fi
done
check_reports "$reports"
[ "$failed" -eq 0 ] || exit 1
echo "sanitize: no reports, every test ran"
