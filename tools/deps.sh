#!/usr/bin/env bash
# Installs the Debian packages that are missing for building the game, and with "test" or
# "bench" those for testing it or for its benchmarks.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev unifont)
if [[ "${1:-}" == test ]]; then
    packages+=(libgtest-dev libgmock-dev xvfb xdotool x11-apps imagemagick openbox desktop-file-utils)
    packages+=(clang libclang-rt-14-dev) # the fuzz target: libFuzzer and clang's sanitizers
    packages+=(x11-utils python3) # xprop for the window's icon; python3 to measure the sound
    packages+=(libgl1-mesa-dri) # OpenGL emulated on the CPU, for the window's GPU drawing
fi
if [[ "${1:-}" == bench ]]; then
    packages+=(libbenchmark-dev)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
