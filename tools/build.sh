#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR). Arguments go to the build step
# (e.g. --target tests_framework); extra configure options come from $CMAKE_ARGS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$root"
# CMAKE_ARGS is split as the shell would split it, so a quoted value may hold blanks.
eval "configure_args=(${CMAKE_ARGS:-})"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "${configure_args[@]}" > "$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" "$@"
