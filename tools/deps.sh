#!/usr/bin/env bash
# Installs the Debian packages that are missing for building the game, and with "test" or
# "bench" those for testing it or for its benchmarks, with "web" those for its browser edition.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev console-setup-linux)
packages+=(libcli11-dev) # the command line and the settings file
if [[ "${1:-}" == test ]]; then
    packages+=(libgtest-dev libgmock-dev xvfb xdotool x11-apps imagemagick openbox desktop-file-utils)
    packages+=(clang libclang-rt-14-dev) # the fuzz target: libFuzzer and clang's sanitizers
    packages+=(x11-utils python3) # xprop for the window's icon; python3 to measure the sound
    packages+=(groff-base)        # groff, to check the manual page
    packages+=(clang-format-14 shellcheck) # the style check
    packages+=(dpkg-dev fakeroot file lintian appstream) # the Debian package and its checks
    packages+=(libgl1-mesa-dri) # OpenGL emulated on the CPU, for the window's GPU drawing
fi
if [[ "${1:-}" == test || "${1:-}" == web ]]; then
    packages+=(emscripten python3) # the browser edition; python3 serves it
fi
if [[ "${1:-}" == test ]]; then
    packages+=(chromium) # the browser edition's test, driven by puppeteer-core from npm
    # npm only where there is none: a nodejs from outside Debian brings its own and
    # conflicts with Debian's npm package.
    packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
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
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them as root: apt-get update && apt-get install ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
