#!/usr/bin/env bash
# Fresh machine to test results: installs what is needed, builds, runs every test, then the
# sanitized suite, the real-time sanitizer scenario and the fuzzers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
(cd "$build" && ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600)

echo "== AddressSanitizer, LeakSanitizer and UBSan"
bash "$root/tools/sanitize.sh"
for stage in rtsan fuzz; do
    if [ -f "$root/tools/$stage.sh" ]; then
        echo "== $stage"
        bash "$root/tools/$stage.sh"
    fi
done
