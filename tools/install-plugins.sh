#!/usr/bin/env bash
# Copies the built plug-in bundles into the user's plug-in folders, where LV2 and VST3 hosts look:
# "Velorin-Arp MIDI.lv2" into ~/.lv2 and "Velorin-Arp MIDI.vst3" into ~/.vst3. A bundle installed
# before is replaced as a whole. The build itself never writes there.
#
# Usage: tools/install-plugins.sh [build folder]   (default: build/, or $BUILD_DIR)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
config=${BUILD_TYPE:-Release}
artefacts="$build/targets/VelorinArpMIDI_artefacts/$config"
name="Velorin-Arp MIDI"

install_bundle() {
    local source=$1 folder=$2
    if [ ! -d "$source" ]; then
        echo "No bundle at $source: build the target VelorinArpMIDI_All first." >&2
        exit 1
    fi
    mkdir -p "$folder"
    local target
    target="$folder/$(basename "$source")"
    # Copied beside the old bundle first, so a failed copy leaves the installed one working.
    local staging
    staging=$(mktemp -d "$folder/.installing.XXXXXX")
    cp -R "$source" "$staging/"
    rm -rf "$target"
    mv "$staging/$(basename "$source")" "$target"
    rmdir "$staging"
    echo "Installed $target"
}

install_bundle "$artefacts/LV2/$name.lv2" "$HOME/.lv2"
install_bundle "$artefacts/VST3/$name.vst3" "$HOME/.vst3"
