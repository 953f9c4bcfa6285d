#!/usr/bin/env bash
# Fresh machine to a playable plug-in: installs what is needed, builds everything and installs the
# "Velorin-Arp MIDI" bundles into ~/.lv2 and ~/.vst3, where LV2 and VST3 hosts find them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
bash "$root/tools/install-plugins.sh" "${BUILD_DIR:-$root/build}"
cat <<'TEXT'

Installed "Velorin-Arp MIDI" (LV2 and VST3). Load it in any LV2 or VST3 host as a MIDI effect, or try
it with Debian's LV2 host on a running JACK server:

    jalv https://velorin-arp.example/plugins/velorin-arp-midi

then connect a MIDI keyboard to its MIDI input and its MIDI output to a synthesiser.
TEXT
