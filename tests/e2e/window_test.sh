#!/usr/bin/env bash
# The window: the car as its icon; the picture filling the largest 4:3 rectangle, sharp and
# centred, as it opens, resized and in fullscreen (on a 1366x768 screen too), which Alt+Enter and F11 switch on
# and off without either key reaching the game (Alt+Enter on PLAY would start a race, any
# key ends the instructions); and the scale it opens at on screens of other sizes.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

start_x
start_wm
start_game
wait_window

# "A R G B" of the icon's pixel (u, v), from _NET_WM_ICON: width, height, then one
# 0xAARRGGBB number a pixel.
icon_pixel() {
    xprop -id "$(window)" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON |
        awk -F'[=,] *' -v u="$1" -v v="$2" '{
            w = $2; i = 4 + v * w + u
            if (i > NF) exit 1
            p = $i + 0
            printf "%d %d %d %d\n", int(p / 16777216), int(p / 65536) % 256, int(p / 256) % 256, p % 256
        }'
}
read -r -a icon_size <<<"$(xprop -id "$(window)" -notype -f _NET_WM_ICON 32c '=$0+\n' \
    _NET_WM_ICON | awk -F'[=,] *' '{ print $2, $3 }')"
[[ "${icon_size[*]}" == "63 63" ]] || fail "icon of ${icon_size[*]:-no size}, expected the car's 63 63"
while read -r u v a r g b what; do
    got=$(icon_pixel "$u" "$v") || fail "icon pixel ($u, $v) missing"
    [[ $got == "$a $r $g $b" ]] || fail "icon pixel ($u, $v), $what: ($got), expected ($a $r $g $b)"
done <<'EOF'
31 31 255 255 255 85 centre_yellow_square
31 20 255 170 0 0 body_red
0 0 255 0 0 0 wheel
31 39 255 0 0 0 disc
15 8 255 0 0 0 axle_bar
15 20 0 0 0 0 field_transparent
62 31 0 0 0 0 field_transparent
EOF

# The picture as it opens, at scale 2, and the same picture pixel for pixel.
screenshot windowed
[[ "$SHOT_W $SHOT_H" == "1280 960" ]] || fail "window opened at ${SHOT_W}x$SHOT_H, expected 1280x960"
expect_pixel 300 230 0 0 0 "panel interior"
expect_pixel 225 240 85 255 85 "light-green crescent"
expect_pixel 257 245 85 255 255 "highlight box on PLAY"
"$CONVERT" "$WORK/windowed.png" -sample 50% "$WORK/title.png"

# expect_picture NAME "W H" [PAGE]: the window is W x H and shows PAGE (a 640x480 PNG;
# the title unless given) in the largest 4:3 rectangle that fits, centred on black: enlarged
# by the smallest whole factor that covers the rectangle, then filtered down to it with
# bilinear interpolation. Pixel for pixel what that gives, but for a step of rounding.
expect_picture() {
    local name=$1 w=${2% *} h=${2#* } page=${3:-$WORK/title.png} box_w box_h factor x y differ
    screenshot "$name"
    [[ "$SHOT_W $SHOT_H" == "$w $h" ]] || fail "$name: window is ${SHOT_W}x$SHOT_H, expected ${w}x$h"
    box_h=$((h < w * 3 / 4 ? h : w * 3 / 4))
    box_w=$((w < box_h * 4 / 3 ? w : box_h * 4 / 3))
    factor=$(((box_w + 639) / 640))
    x=$(((w - box_w) / 2)) y=$(((h - box_h) / 2))
    "$CONVERT" -size "${w}x$h" xc:black \( "$page" -sample $((factor * 100))% \
        -interpolate bilinear -interpolative-resize "${box_w}x$box_h!" \) \
        -geometry "+$x+$y" -composite "$WORK/$name-expected.png"
    differ=$(compare -fuzz 1% -metric AE "$WORK/$name-expected.png" "$WORK/$name.png" null: 2>&1) ||
        true
    [[ $differ == 0 ]] ||
        fail "$name: $differ pixels differ from the picture in ${box_w}x$box_h at ($x, $y)"
}

expect_picture windowed "1280 960"
press alt+Return
sleep 0.5
expect_picture fullscreen "1920 1080"
press F11
sleep 0.5
expect_picture windowed_again "1280 960"
press F11
sleep 0.5
expect_picture fullscreen_again "1920 1080"
press F11
sleep 0.5

# Resized: filling a window taller than 4:3, one wider, one with odd margins.
for size in "1100 900" "1366 768" "1000 700" "1501 1001"; do
    xdotool windowsize --sync "$(window)" "${size% *}" "${size#* }"
    sleep 0.5
    expect_picture "resized_${size/ /x}" "$size"
done
xdotool windowsize --sync "$(window)" 1280 960
sleep 0.5

# On the instructions, which any key ends, both switches leave the page as it is.
press Down
press Return
screenshot instructions
expect_pixel 0 0 97 44 154 "instructions background"
"$CONVERT" "$WORK/instructions.png" -sample 50% "$WORK/instructions-page.png"
press F11
sleep 0.5
expect_picture instructions_fullscreen "1920 1080" "$WORK/instructions-page.png"
press alt+Return
sleep 0.5
expect_picture instructions_windowed "1280 960" "$WORK/instructions-page.png"
press x
press Up
press Return
expect_exit 5 0
[[ ! -s $WORK/game.err ]] || fail "the game wrote to stderr"
stop_x

# Fullscreen on a laptop's 1366x768: the picture at 1024x768 instead of 640x480, drawn in
# software as on a machine without a GPU, and by OpenGL as with one (emulated here).
for renderer in software opengl; do
    if [[ $renderer == opengl ]]; then export SDL_RENDER_DRIVER=opengl; fi
    rm -rf "$XDG_CONFIG_HOME" # the scale the runs above left behind would open this window
    start_x 1366x768
    start_wm
    start_game
    wait_window
    screenshot "laptop_windowed_$renderer"
    [[ "$SHOT_W $SHOT_H" == "640 480" ]] || fail "on 1366x768 the window opened at ${SHOT_W}x$SHOT_H"
    cp "$WORK/laptop_windowed_$renderer.png" "$WORK/title.png"
    press F11
    sleep 0.5
    expect_picture "laptop_fullscreen_$renderer" "1366 768"
    press Up
    press Return
    expect_exit 5 0
    stop_x
done
unset SDL_RENDER_DRIVER

# The scale the window opens at, on screens of other sizes (no window manager, so the
# whole screen is usable): where scale 2 misses by height, by width, and where 3 fits.
while read -r screen opened; do
    rm -rf "$XDG_CONFIG_HOME"
    start_x "$screen"
    start_game
    wait_window
    screenshot "opened_on_$screen"
    [[ "${SHOT_W}x$SHOT_H" == "$opened" ]] ||
        fail "on a $screen screen the window opened at ${SHOT_W}x$SHOT_H, expected $opened"
    press Up
    press Return
    expect_exit 5 0
    stop_x
done <<'EOF'
1300x1000 640x480
1900x1600 1280x960
2600x1600 1920x1440
EOF
echo "PASS"
