#!/usr/bin/env bash
# Builds the project with AddressSanitizer, LeakSanitizer and UBSan into build-asan/ (or
# $ASAN_BUILD_DIR) and runs the test suite there. Any report fails the run. Hosts that are not
# built here (jalv, lv2info) cannot load sanitized bundles, so their script tests are left to the
# plain build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR=${ASAN_BUILD_DIR:-$root/build-asan} BUILD_TYPE=RelWithDebInfo
export CMAKE_ARGS="-DVELORIN_SANITIZERS=address,undefined -DVELORIN_BUILD_BENCHMARKS=OFF ${EXTRA_CMAKE_ARGS:-}"
bash "$root/tools/build.sh"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 900 -E '^targets\.' ${CTEST_ARGS:-}
