#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need. Idempotent.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config ccache patch
  juce-modules-source nlohmann-json3-dev liblz4-dev libgtest-dev libgmock-dev libbenchmark-dev
  libjack-jackd2-dev libasound2-dev libcurl4-openssl-dev libfreetype-dev
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
  libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev
  python3 python3-pil python3-fonttools clang-22 libclang-rt-22-dev libiberty-dev
  xvfb xauth x11-utils imagemagick jackd2 lilv-utils jalv lv2-dev sordi
  openbox xdotool wmctrl ardour ardour-lv2-plugins
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
