#!/usr/bin/env bash
# The test suite again under AddressSanitizer + UndefinedBehaviorSanitizer,
# and the threaded tests under ThreadSanitizer. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs="$(nproc)"
supp="$PWD/tools/sanitizers"

PTABLE_BUILD_DIR=build-asan PTABLE_BUILD_TYPE=Debug bash tools/build.sh -DPTABLE_SANITIZE=address,undefined
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export PTABLE_SOAK_FRAMES="${PTABLE_SOAK_FRAMES_SANITIZED:-4000}"
ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900

tsan_tests=(test_platform_core test_platform_ads test_app_ads test_platform_io test_platform_audio)
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DPTABLE_SANITIZE=thread >/dev/null
cmake --build build-tsan -j"$jobs" --target "${tsan_tests[@]}" ptable_resources
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp"
for t in "${tsan_tests[@]}"; do
  echo "== $t under ThreadSanitizer"
  "build-tsan/tests/$t"
done
