#!/usr/bin/env bash
# Builds the project with clang's RealtimeSanitizer and runs the real-time scenario: the plug-in's
# block process (marked KESH_NONBLOCKING) through a dense session. Any allocation, lock or blocking
# call reached from the block process is a report, and any report fails this script.
#   RTSAN_BUILD_DIR  build folder (default build-rtsan)
# Needs clang-22 and libclang-rt-22-dev. Arguments go to the scenario (e.g. --gtest_filter=...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RTSAN_BUILD_DIR:-$root/build-rtsan}

for tool in clang-22 clang++-22; do
    command -v "$tool" > /dev/null || { echo "rtsan.sh: $tool is missing (apt-get install clang-22 libclang-rt-22-dev)" >&2; exit 1; }
done

export CC=clang-22 CXX=clang++-22
mkdir -p "$build"
BUILD_DIR=$build BUILD_TYPE=RelWithDebInfo CMAKE_ARGS="-C $root/tests/rtsan/RealtimeSanitizer.cmake" \
    bash "$root/tools/build.sh" --target rtsan_scenario > "$build/rtsan-build.log" 2>&1 \
    || { tail -n 80 "$build/rtsan-build.log"; echo "rtsan.sh: the build failed (see $build/rtsan-build.log)" >&2; exit 1; }

scenario=$build/tests/rtsan/rtsan_scenario
[ -x "$scenario" ] || { echo "rtsan.sh: no scenario built (see $build.configure.log)" >&2; exit 1; }

# Every report halts the run with exit 43 and a symbolised stack.
symbolizer=$(command -v llvm-symbolizer-22 || command -v llvm-symbolizer || true)
export RTSAN_OPTIONS="halt_on_error=1:exitcode=43:print_stats_on_exit=0${symbolizer:+:external_symbolizer_path=$symbolizer}"
log=$build/rtsan-scenario.log
status=0
"$root/tools/fresh-home" "$scenario" "$@" 2>&1 | tee "$log" || status=${PIPESTATUS[0]}

# A report that did not end the process (or one printed by a child) still fails the run.
if grep -qE "ERROR: RealtimeSanitizer" "$log"; then
    echo "rtsan.sh: real-time fault reported on the audio thread (see $log)" >&2
    exit "$(( status != 0 ? status : 43 ))"
fi
if [ "$status" -ne 0 ]; then
    echo "rtsan.sh: the scenario failed with status $status (see $log)" >&2
    exit "$status"
fi
echo "rtsan.sh: no real-time fault in the scenario"
