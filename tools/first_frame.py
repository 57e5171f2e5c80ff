#!/usr/bin/env python3
"""Launches the game given as the argument and prints "WINDOW_MS FRAME_MS": milliseconds
from the launch to its window on the X server, and to the title's highlight box (logical
pixel 257, 245, light cyan) in that window, read straight from the window over and over."""
import ctypes, ctypes.util, subprocess, sys, time

x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
P, W = ctypes.c_void_p, ctypes.c_ulong
x.XOpenDisplay.restype = P
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = W
x.XDefaultRootWindow.argtypes = [P]
x.XQueryTree.argtypes = [P, W, ctypes.POINTER(W), ctypes.POINTER(W),
                         ctypes.POINTER(ctypes.POINTER(W)), ctypes.POINTER(ctypes.c_uint)]
x.XFetchName.argtypes = [P, W, ctypes.POINTER(ctypes.c_char_p)]
x.XFree.argtypes = [P]
x.XGetImage.restype = P
x.XGetImage.argtypes = [P, W, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                        ctypes.c_ulong, ctypes.c_int]
x.XGetPixel.restype = ctypes.c_ulong
x.XGetPixel.argtypes = [P, ctypes.c_int, ctypes.c_int]
x.XDestroyImage.argtypes = [P]

class Attributes(ctypes.Structure):  # XWindowAttributes
    _fields_ = [(n, ctypes.c_int) for n in ("x", "y", "width", "height", "border", "depth")] + [
        ("visual", P), ("root", W), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", W), ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", P)]
x.XGetWindowAttributes.argtypes = [P, W, ctypes.POINTER(Attributes)]

# A window may go away between two requests (the game replaces its first one): ignore the
# errors instead of letting Xlib end this process.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, P, P)(lambda display, event: 0)
x.XSetErrorHandler(ERROR_HANDLER)
display = x.XOpenDisplay(None)

def find(window):
    name = ctypes.c_char_p()
    if x.XFetchName(display, window, ctypes.byref(name)) and name.value:
        found = name.value == b"ROADRUMBLER"
        x.XFree(name)
        if found:
            return window
    parent, top, count = W(), W(), ctypes.c_uint()
    children = ctypes.POINTER(W)()
    if not x.XQueryTree(display, window, ctypes.byref(top), ctypes.byref(parent),
                        ctypes.byref(children), ctypes.byref(count)):
        return None
    try:
        for i in range(count.value):
            if found := find(children[i]):
                return found
    finally:
        if children:
            x.XFree(children)
    return None

def logical_pixel(window, u, v):
    a = Attributes()
    if not x.XGetWindowAttributes(display, window, ctypes.byref(a)) or a.map_state != 2:
        return None  # gone, or not viewable
    # The picture fills the largest 4:3 rectangle that fits, centred.
    h = min(a.height, a.width * 3 // 4)
    w = min(a.width, h * 4 // 3)
    if w < 640:
        return None
    px = (a.width - w) // 2 + (2 * u + 1) * w // 1280
    py = (a.height - h) // 2 + (2 * v + 1) * h // 960
    image = x.XGetImage(display, window, px, py, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        return None
    value = x.XGetPixel(image, 0, 0)
    x.XDestroyImage(image)
    return value

launched = time.monotonic()
game = subprocess.Popen([sys.argv[1]], stdin=subprocess.DEVNULL)
window = window_at = frame_at = None
while frame_at is None and time.monotonic() - launched < 10:
    if window is None:
        window = find(x.XDefaultRootWindow(display))
        if window is not None and window_at is None:
            window_at = time.monotonic()
        continue
    value = logical_pixel(window, 257, 245)
    if value is None:
        window = None
    elif value & 0xFFFFFF == 0x55FFFF:
        frame_at = time.monotonic()
game.terminate()
game.wait()
if frame_at is None:
    sys.exit("no title within 10 s")
print(f"{(window_at - launched) * 1000:.0f} {(frame_at - launched) * 1000:.0f}")
