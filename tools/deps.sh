#!/usr/bin/env bash
# Installs the Debian packages that are missing for building the game, and with a purpose
# those for it too: "deb" the Debian package, "test" testing everything (tools/run-tests.sh),
# "bench" the benchmarks, "web" the browser edition, "windows" the Windows build, "arm64"
# the 64-bit ARM package, "board" the records board (tools/board.sh). Installs with sudo
# when not run as root, if sudo may be used without a password prompt; otherwise names the
# packages and the command that installs them, or says to run it with sudo. Waits for another apt that holds dpkg's lock, and says
# so. apt's own output goes to a log, whose last lines are shown when it fails.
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
if want deb test arm64; then
    packages+=(dpkg-dev file) # dpkg-shlibdeps finds the package's dependencies
fi
if want test; then
    packages+=(libgtest-dev libgmock-dev xvfb xdotool wmctrl x11-apps imagemagick openbox desktop-file-utils)
    packages+=(clang libclang-rt-14-dev) # the fuzz target: libFuzzer and clang's sanitizers
    packages+=(x11-utils python3) # xprop for the window's icon; python3 to measure the sound
    packages+=(groff-base)        # groff, to check the manual page
    packages+=(clang-format-14 shellcheck git) # the style check, over the files git keeps
    packages+=(fakeroot lintian appstream) # the Debian package's checks
    packages+=(libgl1-mesa-dri) # OpenGL emulated on the CPU, for the window's GPU drawing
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
    packages+=(nodejs ca-certificates) # npm fetches puppeteer-core over HTTPS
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
# The arm64 libraries the package is built against: Debian's own, through multiarch.
arm64_packages=(libsdl2-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64 libgtest-dev:arm64)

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

# How long to wait for another apt (unattended-upgrades an hour after boot, say) to let go
# of dpkg's lock.
lock_wait=600
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$lock_wait")
install=(install -y --no-install-recommends)
if [[ $(id -u) -ne 0 ]]; then
    # sudo -n never asks: it fails at once when a password or a terminal would be needed.
    if ! command -v sudo >/dev/null; then
        how="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get ${install[*]} ${missing[*]}"
        [[ -z $add_arch ]] || how="dpkg --add-architecture arm64 && $how"
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "There is no sudo here: install them as root with" >&2
        echo "  $how" >&2
        exit 1
    fi
    if ! sudo -n true 2>/dev/null; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "sudo would ask for a password: run it with sudo, as" >&2
        echo "  sudo $(cd "${0%/*}" && pwd)/${0##*/}${purpose:+ $purpose}" >&2
        exit 1
    fi
    as_root=(sudo -n)
else
    as_root=()
fi

# The process that holds dpkg's lock (apt's fcntl lock on lock-frontend), if any, from
# /proc/locks, which names the lock's file by its device and inode.
dpkg_dir=${ROADRUMBLER_DPKG_DIR:-/var/lib/dpkg}
lock_holder() {
    local id dev
    id=$(stat -c '%d %i' "$dpkg_dir/lock-frontend" 2>/dev/null) || return 1
    dev=${id% *}
    id=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "${id#* }")
    awk -v id="$id" '$2 != "->" && $6 == id { print $5; found = 1; exit } END { exit !found }' /proc/locks
}
told_waiting=
log=$(mktemp "${TMPDIR:-/tmp}/roadrumbler-deps.XXXXXX.log")
# run WHAT COMMAND...: runs an apt command as root, its output into the log; on a failure
# says what failed with the log's last lines.
run() {
    local what=$1 status=0 holder
    shift
    if [[ -z $told_waiting ]] && holder=$(lock_holder); then
        told_waiting=yes
        echo "Waiting for another package manager (process $holder, $(cat "/proc/$holder/comm" 2>/dev/null || echo gone)) to let go of dpkg's lock, up to $((lock_wait / 60)) minutes..." >&2
    fi
    "${as_root[@]}" "$@" >>"$log" 2>&1 </dev/null || status=$?
    if ((status != 0)); then
        echo "$what failed (status $status); the last lines of $log:" >&2
        tail -n 15 "$log" >&2
        exit 1
    fi
}
if [[ -n $add_arch ]]; then
    echo "Adding the arm64 architecture to dpkg (dpkg --add-architecture arm64), for the arm64 libraries the ARM package is built against"
    run "dpkg --add-architecture arm64" dpkg --add-architecture arm64
fi
echo "Installing: ${missing[*]}"
run "apt-get update" "${apt[@]}" update
run "apt-get install" "${apt[@]}" "${install[@]}" "${missing[@]}"
rm -f "$log"
