#!/usr/bin/env bash
# Fresh machine to a built program: installs what is needed and builds everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
