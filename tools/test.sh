#!/usr/bin/env bash
# Fresh machine to test results: installs what is needed, builds, runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
cd "$build"
ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600
