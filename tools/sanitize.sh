#!/usr/bin/env bash
# Builds the project with AddressSanitizer, LeakSanitizer and UBSan into build-asan/ (or
# $ASAN_BUILD_DIR) and runs the test suite there. Any report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ASAN_BUILD_DIR:-$root/build-asan}
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
export BUILD_DIR="$build" BUILD_TYPE=RelWithDebInfo
export CMAKE_ARGS="-DCMAKE_C_FLAGS='$flags' -DCMAKE_CXX_FLAGS='$flags' -DCMAKE_EXE_LINKER_FLAGS='$flags' -DCMAKE_SHARED_LINKER_FLAGS='$flags' -DVELORIN_BUILD_BENCHMARKS=OFF ${EXTRA_CMAKE_ARGS:-}"
bash "$root/tools/build.sh"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 900 ${CTEST_ARGS:-}
