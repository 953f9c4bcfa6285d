#!/usr/bin/env bash
# Fresh machine to a running program: installs what is needed, builds everything, installs the
# "Velorin-Arp MIDI" bundles into ~/.lv2 and ~/.vst3, then starts the standalone program Velorin-Arp.
#
# Environment: BUILD_DIR (default build/), BUILD_TYPE (default Release), VELORIN_NO_START=1 to build
# and install without starting the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
bash "$root/tools/install-plugins.sh" "$build"
program="$build/targets/VelorinArp_artefacts/${BUILD_TYPE:-Release}/Velorin-Arp"

cat <<'TEXT'

Installed "Velorin-Arp MIDI" (LV2 and VST3): load it in any LV2 or VST3 host as a MIDI effect.
TEXT

if [ "${VELORIN_NO_START:-0}" = 1 ]; then
    echo "Built the standalone program: $program"
    exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat <<TEXT
No display: the standalone program needs one. Start it on a desktop with
    $program
or on a virtual one: xvfb-run -a -s "-screen 0 1280x1024x24" $program
TEXT
    exit 0
fi
echo "Starting $program"
exec "$program"
