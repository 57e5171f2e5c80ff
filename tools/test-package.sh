#!/usr/bin/env bash
# Builds the Debian package as the README says, holds it to lintian (no error, no warning),
# unpacks it into a scratch root and checks what it holds: the files, the manual page's
# compression, the desktop entry and the AppStream data, the libraries it depends on, and
# the game answering --version and --records from /usr/games with no display. First it
# makes sure that a package depending on nothing cannot be made. With "arm64", checks the
# package tools/arm64.sh made instead, running the game under qemu-user, and its size.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
version=$(sed -n 's/^project(roadrumbler VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
bare=
root=
trap 'rm -rf "$root" "$bare"' EXIT
if [[ ${1:-} == arm64 ]]; then
    deb=build-arm64/roadrumbler_${version}-1_arm64.deb
    run=(qemu-aarch64-static)
    [[ -f $deb ]] || tools/arm64.sh
    size=$(stat -c %s "$deb")
    ((size <= 300 * 1024)) || fail "$deb is $size bytes, over 300 KB"
else
    deb=build-deb/roadrumbler_${version}-1_amd64.deb
    run=()
    cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DROADRUMBLER_TESTS=OFF \
        -DROADRUMBLER_DEBIAN_PACKAGE=ON >/dev/null
    cmake --build build-deb -j"$jobs" >/dev/null
    rm -f build-deb/*.deb

    # Without the tools that find its dependencies, the package is refused at configure time
    # with one line naming what to install: here a PATH that lacks them.
    bare=$(mktemp -d)
    mkdir "$bare/bin"
    for tool in /usr/local/bin/* /usr/bin/*; do
        case ${tool##*/} in dpkg-shlibdeps | file) ;; *) ln -sf "$tool" "$bare/bin/" ;; esac
    done
    status=0
    PATH=$bare/bin cmake -S . -B "$bare/build" -DROADRUMBLER_TESTS=OFF -DROADRUMBLER_DEBIAN_PACKAGE=ON \
        >"$bare/configure.log" 2>&1 || status=$?
    ((status != 0)) || fail "configured the package without dpkg-shlibdeps and file"
    grep -q 'The Debian package needs dpkg-dev and file: tools/deps.sh deb installs them' \
        "$bare/configure.log" || fail "configure without the tools said: $(cat "$bare/configure.log")"

    # A dpkg-shlibdeps that finds nothing must not give a package that depends on nothing.
    printf '#!/bin/sh\nexit 0\n' >"$bare/bin/dpkg-shlibdeps"
    chmod +x "$bare/bin/dpkg-shlibdeps"
    (cd build-deb && PATH=$bare/bin:$PATH cpack -G DEB) >build-deb/cpack.log 2>&1 &&
        fail "cpack made a package with a dpkg-shlibdeps that found nothing"
    grep -q 'depends on nothing' build-deb/cpack.log || fail "cpack said: $(cat build-deb/cpack.log)"
    [[ ! -e $deb ]] || fail "cpack left $deb depending on nothing"
    (cd build-deb && cpack -G DEB) >build-deb/cpack.log 2>&1 || fail "cpack: $(cat build-deb/cpack.log)"
fi
[[ -f $deb ]] || fail "cpack made no $deb"

echo "lintian $deb:"
status=0
report=$(lintian --info --pedantic --fail-on error,warning "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$report" || true
((status == 0)) || fail "lintian found errors or warnings"

root=$(mktemp -d)
dpkg -x "$deb" "$root"

expected="usr/games/roadrumbler
usr/share/applications/org.example.roadrumbler.desktop
usr/share/doc/roadrumbler/changelog.Debian.gz
usr/share/doc/roadrumbler/copyright
usr/share/icons/hicolor/128x128/apps/roadrumbler.png
usr/share/icons/hicolor/256x256/apps/roadrumbler.png
usr/share/icons/hicolor/32x32/apps/roadrumbler.png
usr/share/icons/hicolor/64x64/apps/roadrumbler.png
usr/share/lintian/overrides/roadrumbler
usr/share/man/man6/roadrumbler.6.gz
usr/share/metainfo/org.example.roadrumbler.metainfo.xml"
files=$(cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort)
[[ $files == "$expected" ]] || fail "the package holds:"$'\n'"$files"

for gz in usr/share/man/man6/roadrumbler.6.gz usr/share/doc/roadrumbler/changelog.Debian.gz; do
    kind=$(file -b "$root/$gz")
    [[ $kind == *"max compression"* && $kind != *"was \""* && $kind != *"last modified"* ]] ||
        fail "$gz is not compressed with gzip -9n: $kind"
done
zcat "$root/usr/share/man/man6/roadrumbler.6.gz" | groff -man -ww -z -Tutf8 2>&1 | grep . &&
    fail "the manual page has warnings"

entry=$root/usr/share/applications/org.example.roadrumbler.desktop
desktop-file-validate "$entry" | grep . && fail "desktop-file-validate complains"
grep -qx 'Exec=/usr/games/roadrumbler' "$entry" || fail "the desktop entry does not start /usr/games/roadrumbler"
report=$(appstreamcli validate-tree --no-net --pedantic "$root" 2>&1) ||
    fail "appstreamcli validate-tree: $report"

depends=$(dpkg-deb --field "$deb" Depends)
[[ $depends == *libsdl2-2.0-0* && $depends == *libc6* ]] || fail "Depends: $depends"

game_version=$(env -u DISPLAY -u WAYLAND_DISPLAY "${run[@]}" "$root/usr/games/roadrumbler" --version)
[[ $game_version == "roadrumbler $version" ]] || fail "--version printed: $game_version"

home=$root/home
mkdir "$home"
records=$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME= "${run[@]}" "$root/usr/games/roadrumbler" --records)
[[ $records == "no records yet" ]] || fail "--records printed: $records"

echo "PASS: $deb ($(stat -c %s "$deb") bytes), Depends: $depends"
