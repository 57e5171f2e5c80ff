#!/usr/bin/env python3
"""Drives the car in the game's window until the race is won or lost, as a player would: it
reads the window's pixels and presses keys through the X server's test extension.

    race_pilot.py WINDOW [UPS]

Up to speed first (UPS presses of Up, 21 unless given: speed 10), then into the nearest lane
clear of bricks, a key at a time. Prints "won SECONDS" with EPOCHREALTIME's clock when the
win screen shows and exits 0; exits 3 on the lose screen, 1 when neither comes in time.
"""
import ctypes
import sys
import time

X = ctypes.cdll.LoadLibrary("libX11.so.6")
XTEST = ctypes.cdll.LoadLibrary("libXtst.so.6")
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XGetImage.restype = ctypes.c_void_p
X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
X.XFree.argtypes = [ctypes.c_void_p]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XStringToKeysym.restype = ctypes.c_ulong
X.XStringToKeysym.argtypes = [ctypes.c_char_p]
X.XKeysymToKeycode.restype = ctypes.c_ubyte
X.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
XTEST.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2
FIELD = (0, 170, 0)
CAR_RED = (170, 0, 0)
BRICK_ROWS = (60, 119, 178, 237, 296)  # every 59th row below the dashboard: no brick slips by


class Window:
    def __init__(self, display, window):
        self.display, self.window = display, window
        root, x, y, border, depth = (ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int(),
                                     ctypes.c_uint(), ctypes.c_uint())
        width, height = ctypes.c_uint(), ctypes.c_uint()
        X.XGetGeometry(display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                       ctypes.byref(width), ctypes.byref(height), ctypes.byref(border),
                       ctypes.byref(depth))
        # The picture: the largest 4:3 rectangle that fits, centred.
        self.w, self.h = width.value, height.value
        self.ph = min(self.h, self.w * 3 // 4)
        self.pw = min(self.w, self.ph * 4 // 3)

    def wx(self, x):
        return (self.w - self.pw) // 2 + (2 * x + 1) * self.pw // 1280

    def wy(self, y):
        return (self.h - self.ph) // 2 + (2 * y + 1) * self.ph // 960

    def row(self, y):
        """The logical row y, as a function of the logical x giving (r, g, b)."""
        image = X.XGetImage(self.display, self.window, 0, self.wy(y), self.w, 1, ALL_PLANES,
                            Z_PIXMAP)
        if not image:
            raise RuntimeError("cannot read the window")
        fields = ctypes.cast(image, ctypes.POINTER(ctypes.c_int))
        data = ctypes.cast(image, ctypes.POINTER(ctypes.c_void_p))[2]
        pixels = ctypes.string_at(data, fields[11])  # bytes_per_line
        X.XFree(data)
        X.XFree(image)

        def at(x):
            i = 4 * self.wx(x)
            return (pixels[i + 2], pixels[i + 1], pixels[i])

        return at


def press(display, keycode):
    XTEST.XTestFakeKeyEvent(display, keycode, 1, 0)
    X.XFlush(display)
    time.sleep(0.04)  # held for a frame and more
    XTEST.XTestFakeKeyEvent(display, keycode, 0, 0)
    X.XFlush(display)
    time.sleep(0.02)


def main():
    display = X.XOpenDisplay(None)
    if not display:
        sys.exit("race_pilot: no display")
    window = Window(display, int(sys.argv[1]))
    ups = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    keys = {name: X.XKeysymToKeycode(display, X.XStringToKeysym(name.encode()))
            for name in ("Up", "Left", "Right")}
    deadline = time.time() + 120
    moved_from, moved_at = -1, 0.0
    while time.time() < deadline:
        top = window.row(75)
        if top(175) == (255, 255, 255) and top(125) == (0, 0, 0):
            print(f"won {time.time():.3f}")
            return 0
        if window.row(240)(320) == (121, 0, 0):
            print("lost")
            return 3
        car_row = window.row(330)
        car = [x for x in range(0, 640, 2) if car_row(x) == CAR_RED]
        if not car:
            time.sleep(0.005)
            continue
        lane = (car[0] + car[-1]) // 2 // 64
        field = window.row(470)(8)
        rows = [window.row(y) for y in BRICK_ROWS]

        def blocked(candidate):
            return any(r(64 * candidate + 32) != field for r in rows)

        target = lane
        for d in range(10):
            if target != lane or not blocked(lane):
                break
            for candidate in (lane - d, lane + d):
                if 0 <= candidate < 10 and not blocked(candidate):
                    target = candidate
                    break
        # One key at a time: the next once the car has moved, or a few frames went by.
        if target == lane or (lane == moved_from and time.time() - moved_at < 0.08):
            if ups > 0:
                press(display, keys["Up"])
                ups -= 1
            continue
        press(display, keys["Left" if target < lane else "Right"])
        moved_from, moved_at = lane, time.time()
    print("neither won nor lost in time")
    return 1


if __name__ == "__main__":
    sys.exit(main())
