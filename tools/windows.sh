#!/usr/bin/env bash
# Cross-builds the Windows edition on Debian: build-windows/roadrumbler-VERSION-windows-x64.zip
# with roadrumbler.exe, its licences and a README.txt, and with NSIS installed, an installer
# beside it. SDL2 comes from Debian's own source package of the version Debian ships, built
# with MinGW-w64 with only what the game uses and linked into the game; the font table from a
# native make_font. With --tests, builds the tests that run under wine too.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
[[ ${1:-} != --tests ]] || tests=ON
tools/deps.sh windows
jobs=$(nproc)
version=$(sed -n 's/^project(roadrumbler VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=build-windows
toolchain=$PWD/cmake/x86_64-w64-mingw32.cmake
mkdir -p "$out"

# The native tools that write the font table and draw the window's icon.
cmake -S . -B "$out/native" -DCMAKE_BUILD_TYPE=Release -DROADRUMBLER_TESTS=OFF >/dev/null
cmake --build "$out/native" -j"$jobs" --target make_font make_icons >/dev/null

# The libraries the game links, each from Debian's source package of the version this
# machine has installed, built with MinGW-w64 into one prefix, static; kept between runs of
# this script (not of CI) by version. Each library's licence goes beside the game.
prefix=$PWD/$out/prefix
mkdir -p "$prefix/licences"
# build_library SOURCE_PACKAGE INSTALLED_PACKAGE LICENCE_FILE [CMAKE_OPTION...]
build_library() {
    local package=$1 installed=$2 licence=$3 version work source_dir
    shift 3
    version=$(dpkg-query -W -f='${source:Version}' "$installed:$(dpkg --print-architecture)")
    [[ -f $prefix/built-$package ]] && [[ $(cat "$prefix/built-$package") == "$version" ]] && return 0
    work=$out/sources/$package
    rm -rf "$work"
    tools/debian-source.sh "$package" "$version" "$work"
    source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d ! -name apt)
    cmake -S "$source_dir" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        "$@" >"$work/configure.log" 2>&1 || {
        cat "$work/configure.log" >&2
        exit 1
    }
    if [[ $package == zlib ]]; then
        # Debian's zlib source has no Windows resource file for the DLL: the static library
        # alone, installed by hand.
        cmake --build "$work/build" -j"$jobs" --target zlibstatic >"$work/build.log" 2>&1 || {
            tail -n 40 "$work/build.log" >&2
            exit 1
        }
        mkdir -p "$prefix/lib" "$prefix/include"
        cp "$work/build/libzlibstatic.a" "$prefix/lib/"
        cp "$work/build/zconf.h" "$source_dir/zlib.h" "$prefix/include/"
    else
        cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1 || {
            tail -n 40 "$work/build.log" >&2
            exit 1
        }
        cmake --install "$work/build" >/dev/null
    fi
    cp "$source_dir/$licence" "$prefix/licences/$package.txt"
    echo "$version" >"$prefix/built-$package"
    # The version fetched, which a mirror may have had to choose.
    sed -n 's/^Version: //p' "$work"/*.dsc >"$prefix/fetched-$package"
}
# SDL2 with the video, render, events, audio, joystick and game controller subsystems and the
# threads, timers and loading they stand on; no haptics, sensors, power, locale, URLs or file
# system paths, no Vulkan or OpenGL ES.
build_library libsdl2 libsdl2-dev LICENSE.txt -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_HAPTIC=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_VULKAN=OFF -DSDL_OPENGLES=OFF \
    -DSDL_OFFSCREEN=OFF -DSDL_CCACHE=OFF
# zlib and libpng, for the screenshots the game saves as PNG.
build_library zlib zlib1g-dev README
build_library libpng1.6 libpng-dev LICENSE -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$prefix/lib/libzlibstatic.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include"

cmake -S . -B "$out/game" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DROADRUMBLER_TESTS="$tests" -DROADRUMBLER_WERROR="${ROADRUMBLER_WERROR:-OFF}" \
    -DMAKE_FONT="$PWD/$out/native/bin/make_font" \
    -DMAKE_ICONS="$PWD/$out/native/bin/make_icons" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DZLIB_LIBRARY="$prefix/lib/libzlibstatic.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
    -DPNG_PNG_INCLUDE_DIR="$prefix/include" >/dev/null
cmake --build "$out/game" -j"$jobs" >/dev/null

# The zip: the game, stripped, its README and the licences of all that is in it.
name=roadrumbler-$version-windows-x64
stage=$out/$name
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/licences"
x86_64-w64-mingw32-strip -o "$stage/roadrumbler.exe" "$out/game/bin/roadrumbler.exe"
# SDL's own version, as its makers number it: the Debian version without its epoch, its
# revision and the "+dfsg" of a source repacked ("2.26.5+dfsg-1" is SDL 2.26.5).
sdl_version=$(sed 's/^[0-9]*://; s/-[^-]*$//; s/[+~]dfsg.*$//' "$prefix/fetched-libsdl2")
sed "s/@VERSION@/$version/g; s/@SDL_VERSION@/$sdl_version/g" data/windows/README.txt >"$stage/README.txt"
cp LICENSE "$stage/licences/roadrumbler.txt"
cp "$prefix/licences/libsdl2.txt" "$stage/licences/SDL2.txt"
cp "$prefix/licences/zlib.txt" "$stage/licences/zlib.txt"
cp "$prefix/licences/libpng1.6.txt" "$stage/licences/libpng.txt"
# The font's licence as the Debian package's copyright file gives it.
awk '/^License: u_vga16$/ { on = 1; next } on && /^[^ ]/ { on = 0 } on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' \
    data/debian/copyright >"$stage/licences/font-u_vga16.txt"
# The C runtime's start-up code and POSIX threads, linked in from MinGW-w64.
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licences/mingw-w64.txt"
# Windows's own line ends for the texts.
for text in "$stage/README.txt" "$stage"/licences/*.txt; do sed -i 's/\r*$/\r/' "$text"; done
(cd "$out" && zip -q -9 -X -r "$name.zip" "$name")
echo "$out/$name.zip ($(stat -c %s "$out/$name.zip") bytes)"

# The installer, when Debian's NSIS is there: a Start menu entry and an uninstaller.
if command -v makensis >/dev/null; then
    makensis -V2 -DVERSION="$version" -DSTAGE="$PWD/$stage" -DOUTFILE="$PWD/$out/$name-setup.exe" \
        data/windows/installer.nsi >/dev/null
    echo "$out/$name-setup.exe ($(stat -c %s "$out/$name-setup.exe") bytes)"
fi
