#!/usr/bin/env bash
# Installs the Debian packages that are missing for building the game, and with a purpose
# those for it too: "deb" the Debian package, "test" testing everything, "bench" the
# benchmarks, "web" the browser edition, "windows" the Windows build, "arm64" the 64-bit ARM
# package, "board" the records board. Installs with sudo when not run as root, if sudo may be used without a password
# prompt; otherwise names the packages and the command that installs them.
set -euo pipefail
purpose=${1:-}
case $purpose in
"" | deb | test | bench | web | windows | arm64 | board) ;;
*)
    echo "usage: tools/deps.sh [deb|test|bench|web|windows|arm64|board]" >&2
    exit 2
    ;;
esac
want() { [[ " $* " == *" $purpose "* ]]; }

packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev console-setup-linux)
packages+=(libcli11-dev) # the command line and the settings file
packages+=(libcurl4-openssl-dev nlohmann-json3-dev) # the board's client: HTTP and JSON
if want deb test arm64; then
    packages+=(dpkg-dev file) # dpkg-shlibdeps finds the package's dependencies
fi
if want test; then
    packages+=(libgtest-dev libgmock-dev xvfb xdotool wmctrl x11-apps imagemagick openbox desktop-file-utils)
    packages+=(clang libclang-rt-14-dev) # the fuzz target: libFuzzer and clang's sanitizers
    packages+=(x11-utils python3) # xprop for the window's icon; python3 to measure the sound
    packages+=(groff-base)        # groff, to check the manual page
    packages+=(clang-format-14 shellcheck) # the style check
    packages+=(fakeroot lintian appstream) # the Debian package's checks
    packages+=(libgl1-mesa-dri) # OpenGL emulated on the CPU, for the window's GPU drawing
    packages+=(libcpp-httplib-dev) # a local HTTP server for the board's client's tests
fi
if want test web; then
    packages+=(emscripten python3) # the browser edition; python3 serves it
fi
if want test; then
    # The browser edition's test, driven by puppeteer-core from npm; the sandbox's helper
    # for where user namespaces are not allowed.
    packages+=(chromium chromium-sandbox)
    # npm only where there is none: a nodejs from outside Debian brings its own and
    # conflicts with Debian's npm package.
    packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
fi
if want windows test; then
    # The cross compiler, SDL2's source package (dpkg-source unpacks it) and the zip; the
    # tests' Windows GoogleTest comes from libgtest-dev's sources.
    packages+=(g++-mingw-w64-x86-64-posix dpkg-dev zip nsis libgtest-dev)
fi
if want test; then
    packages+=(wine wine64 unzip) # the Windows build's tests, under Xvfb
fi
if want arm64 test; then
    packages+=(crossbuild-essential-arm64 qemu-user-static lintian)
fi
if want bench; then
    packages+=(libbenchmark-dev)
fi
if want board test; then
    # The records board: HTTP, PostgreSQL and its server, JSON, SHA-256; python3 drives its tests.
    packages+=(libcpp-httplib-dev libpqxx-dev nlohmann-json3-dev libssl-dev postgresql-15 python3)
fi
if want board; then
    packages+=(wrk) # bench/board_load's HTTP load
fi
# The arm64 libraries the package is built against: Debian's own, through multiarch.
arm64_packages=(libsdl2-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64 libgtest-dev:arm64)
arm64_packages+=(libcurl4-openssl-dev:arm64)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
missing=()
declare -A seen
for p in "${packages[@]}"; do
    [[ -z ${seen[$p]:-} ]] || continue
    seen[$p]=1
    installed "$p" || missing+=("$p")
done
add_arch=
if want arm64 test; then
    dpkg --print-foreign-architectures | grep -qx arm64 || add_arch=yes
    for p in "${arm64_packages[@]}"; do installed "$p" || missing+=("$p"); done
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

commands=()
[[ -z $add_arch ]] || commands+=("dpkg --add-architecture arm64")
commands+=("apt-get update" "apt-get install ${missing[*]}")
as_root=()
if [[ $(id -u) -ne 0 ]]; then
    # sudo -n never asks: it fails at once when a password or a terminal would be needed.
    if ! command -v sudo >/dev/null || ! sudo -n true 2>/dev/null; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        how=
        for c in "${commands[@]}"; do how+="${how:+ && }$c"; done
        echo "Install them as root: $how" >&2
        exit 1
    fi
    as_root=(sudo -n)
fi
echo "Installing: ${missing[*]}"
[[ -z $add_arch ]] || "${as_root[@]}" dpkg --add-architecture arm64
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
