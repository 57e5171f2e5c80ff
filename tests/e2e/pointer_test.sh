#!/usr/bin/env bash
# The mouse pointer: shown over the window while it moves, hidden two seconds after it
# stops, shown again when it moves, and hidden in fullscreen even while it moves.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

# "shown" or "hidden": whether the pointer's current image has any pixel that is not
# transparent, from the X server's own record of it (XFixes).
pointer() {
    python3 - <<'PY'
import ctypes, ctypes.util
x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xf = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]

class CursorImage(ctypes.Structure):  # XFixesCursorImage
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]

xf.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
xf.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
image = xf.XFixesGetCursorImage(display).contents
opaque = any(image.pixels[i] >> 24 for i in range(image.width * image.height))
print("shown" if opaque else "hidden")
PY
}

expect_pointer() {
    local got
    got=$(pointer)
    [[ $got == "$1" ]] || fail "$2: the pointer is $got, expected $1"
}

start_x
start_wm
start_game
wait_window
xdotool mousemove --window "$(window)" 200 200
sleep 0.5
expect_pointer shown "just moved over the window"
sleep 2.5
expect_pointer hidden "still for 2.5 s"
xdotool mousemove --window "$(window)" 260 240
sleep 0.3
expect_pointer shown "moved again"
press F11
sleep 0.5
xdotool mousemove --window "$(window)" 300 300
sleep 0.3
expect_pointer hidden "moving in fullscreen"
press F11
sleep 0.5
xdotool mousemove --window "$(window)" 320 320
sleep 0.3
expect_pointer shown "moved in the window again"
press Up
press Return
expect_exit 5 0
echo "PASS"
