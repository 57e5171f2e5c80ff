#!/usr/bin/env bash
# The window: the car as its icon; as it opens, the largest 4:3 size whose frame fits the
# screen (1920x1080 and a laptop's 1366x768), or the largest whole multiple of 640x480 with
# --integer-scale; a --scale too large for the screen opened at the largest that fits, with one
# line; the size and place it was left at, at the next start, where they still fit; and the
# picture filling the largest 4:3 rectangle, sharp and centred, as it opens, resized and in
# fullscreen, which Alt+Enter and F11 switch on and off without either key reaching the game
# (Alt+Enter on PLAY would start a race, any key ends the instructions).
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

INI=$XDG_CONFIG_HOME/roadrumbler/roadrumbler.ini

# "X Y W H" of the window's inside on the screen.
inside() {
    xwininfo -id "$(window)" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }'
}

# expect_largest SCREEN_W SCREEN_H [whole]: the window is the largest 4:3 size (or whole
# multiple of 640x480) that fits the screen with the frame the window manager gave it, and
# its frame is centred on the screen.
expect_largest() {
    local left right top bottom room_w room_h step w h x y
    read -r left right top bottom <<<"$(xprop -id "$(window)" _NET_FRAME_EXTENTS |
        sed 's/.*= //; s/,//g')"
    [[ -n $bottom ]] || fail "the window manager gave the window no frame"
    room_w=$(($1 - left - right)) room_h=$(($2 - top - bottom))
    if [[ ${3:-} == whole ]]; then
        step=$((room_w / 640 < room_h / 480 ? room_w / 640 : room_h / 480))
        w=$((640 * step)) h=$((480 * step))
    else
        step=$((room_w / 4 < room_h / 3 ? room_w / 4 : room_h / 3))
        w=$((4 * step)) h=$((3 * step))
    fi
    x=$((left + (room_w - w) / 2)) y=$((top + (room_h - h) / 2))
    [[ $(inside) == "$x $y $w $h" ]] ||
        fail "on $1x$2 the window is at $(inside), expected $x $y $w $h (frame $left $right $top $bottom)"
}

# expect_shown NAME "W H" PAGE: the screenshot NAME is W x H and shows PAGE (a 640x480 PNG)
# in the largest 4:3 rectangle that fits, centred on black: enlarged by the smallest whole
# factor that covers the rectangle, then filtered down to it with bilinear interpolation.
# Pixel for pixel what that gives, but for a step of rounding.
expect_shown() {
    local name=$1 w=${2% *} h=${2#* } page=$3 box_w box_h factor x y differ got_w got_h
    read -r got_w got_h <<<"$(identify -format '%w %h' "$WORK/$name.png")"
    [[ "$got_w $got_h" == "$w $h" ]] || fail "$name: window is ${got_w}x$got_h, expected ${w}x$h"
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

# expect_picture NAME "W H" [PAGE]: a screenshot shows PAGE (the title unless given) so.
expect_picture() {
    screenshot "$1"
    expect_shown "$1" "$2" "${3:-$WORK/title.png}"
}

quit_from_title() {
    press Up
    press Return
    expect_exit 5 0
}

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

# As it opens: the largest that fits. Its picture is compared once the title's own 640x480
# pixels are known, from the window at twice that size.
expect_largest 1920 1080
screenshot opened
read -r _ _ opened_w opened_h <<<"$(inside)"
xdotool windowsize --sync "$(window)" 1280 960
sleep 0.5
screenshot windowed
[[ "$SHOT_W $SHOT_H" == "1280 960" ]] || fail "window resized to ${SHOT_W}x$SHOT_H, expected 1280x960"
expect_pixel 300 230 0 0 0 "panel interior"
expect_pixel 225 240 85 255 85 "light-green crescent"
expect_pixel 257 245 85 255 255 "highlight box on PLAY"
"$CONVERT" "$WORK/windowed.png" -sample 50% "$WORK/title.png"
expect_shown windowed "1280 960" "$WORK/title.png"
expect_shown opened "$opened_w $opened_h" "$WORK/title.png"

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

# Left somewhere else at another size, it comes back there at the next start.
xdotool windowsize --sync "$(window)" 1100 900
xdotool windowmove --sync "$(window)" 300 70
sleep 0.5
left_at=$(inside)
quit_from_title
[[ ! -s $WORK/game.err ]] || fail "the game wrote to stderr"
read -r x y w h <<<"$left_at"
grep -qx "window = ${w}x$h at $x,$y on .*" "$INI" ||
    fail "the window left at $left_at is kept as: $(grep window "$INI")"
start_game
wait_window
[[ $(inside) == "$left_at" ]] || fail "the window left at $left_at came back at $(inside)"
quit_from_title
stop_x

# On a laptop's 1366x768, where the window left at 1100x900 no longer fits: the largest that
# fits instead.
start_x 1366x768
start_wm
start_game
wait_window
expect_largest 1366 768
quit_from_title
[[ ! -s $WORK/game.err ]] || fail "the game wrote to stderr"

# Asked for scale 2 there, it opens at scale 1 and says so. Then fullscreen: the picture at
# 1024x768 instead of 640x480, drawn in software as on a machine without a GPU, and by OpenGL
# as with one (emulated here).
too_large="roadrumbler: scale 2 (1280x960) does not fit the screen (1366x768): the window opens at scale 1, the largest that fits"
for renderer in software opengl; do
    if [[ $renderer == opengl ]]; then export SDL_RENDER_DRIVER=opengl; fi
    start_game --scale 2
    wait_window
    screenshot "laptop_windowed_$renderer"
    [[ "$SHOT_W $SHOT_H" == "640 480" ]] || fail "--scale 2 on 1366x768 opened at ${SHOT_W}x$SHOT_H"
    [[ $(cat "$WORK/game.err") == "$too_large" ]] || fail "--scale 2 on 1366x768 said: $(cat "$WORK/game.err")"
    cp "$WORK/laptop_windowed_$renderer.png" "$WORK/title.png"
    press F11
    sleep 0.5
    expect_picture "laptop_fullscreen_$renderer" "1366 768"
    press F11
    quit_from_title
done
unset SDL_RENDER_DRIVER
stop_x

# The size the window opens at, on screens of other sizes with no window manager, so no
# frame and the whole screen usable: 4:3 by width or by height, or whole factors.
while read -r screen option opened; do
    rm -rf "$XDG_CONFIG_HOME"
    start_x "$screen"
    if [[ $option == - ]]; then start_game; else start_game "$option"; fi
    wait_window
    screenshot "opened_on_$screen"
    [[ "${SHOT_W}x$SHOT_H" == "$opened" ]] ||
        fail "on a $screen screen with $option the window opened at ${SHOT_W}x$SHOT_H, expected $opened"
    quit_from_title
    stop_x
done <<'EOF'
1300x1000 - 1300x975
1900x1600 - 1900x1425
1900x1600 --integer-scale 1280x960
2600x1600 --integer-scale 1920x1440
EOF
echo "PASS"
