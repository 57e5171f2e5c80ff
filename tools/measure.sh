#!/usr/bin/env bash
# Measures the real game from outside, in a window under Xvfb, and prints each figure
# against its budget; exits with status 1 when one is over.
#   tools/measure.sh [path/to/roadrumbler] [seconds of idle title, 10 unless given]
#
# - start-up: from the launch of the process to the first presented frame, the title's
#   highlight box showing in the window. A watcher on the X server launches the game,
#   finds its window and reads that one pixel straight from it, over and over, with no
#   pause; five launches, the median and the slowest.
# - CPU of the game (all its threads, from /proc/PID/stat) and of the X server: on the
#   title screen left alone, and over two seconds of a race at full speed (10).
# - peak resident memory (VmHWM in /proc/PID/status) at the end of a session through the
#   title, a race, the lose screen and the title again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh" "${1:-$root/build/bin/roadrumbler}"
seconds=${2:-10}
race_seconds=2
over=0

# budget WHAT VALUE LIMIT UNIT: prints the figure, and counts it when it is over its limit.
budget() {
    local verdict=ok
    awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }' || { verdict=OVER; over=1; }
    printf '%-44s %8s %s   (budget %s %s: %s)\n' "$1" "$2" "$4" "$3" "$4" "$verdict"
}

# utime + stime of a process, in clock ticks.
cpu_ticks() {
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) } # past the command name, which may hold spaces
    read -r -a fields <<<"$stat"
    echo $((fields[11] + fields[12]))
}

# Percent of one core that $1 clock ticks are over $2 seconds.
percent() {
    awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v s="$2" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

# "WINDOW_MS FRAME_MS": milliseconds from launching the game to its window, and to the
# title's highlight box (logical pixel 257, 245, light cyan) in that window.
first_frame() {
    python3 - "$GAME" <<'EOF'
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
EOF
}

start_x

windows=() frames=()
for _ in 1 2 3 4 5; do
    read -r window frame <<<"$(first_frame)"
    windows+=("$window") frames+=("$frame")
done
sorted=$(printf '%s\n' "${frames[@]}" | sort -n | xargs)
echo "launches: window shown after ${windows[*]} ms; first frame after ${frames[*]} ms"
budget "start-up to the first frame, median" "$(cut -d' ' -f3 <<<"$sorted")" 200 ms
budget "start-up to the first frame, slowest" "$(cut -d' ' -f5 <<<"$sorted")" 200 ms

start_game
wait_window
sleep 2 # past start-up
game0=$(cpu_ticks "$GAME_PID") x0=$(cpu_ticks "$XVFB_PID")
sleep "$seconds"
game1=$(cpu_ticks "$GAME_PID") x1=$(cpu_ticks "$XVFB_PID")
budget "CPU, idle title screen over $seconds s" "$(percent $((game1 - game0)) "$seconds")" 2 "% of a core"
echo "  the X server meanwhile: $(percent $((x1 - x0)) "$seconds")% of a core"

# Full speed: seven steps of three presses, then the CPU over a stretch of the race,
# which is tried again if the race was lost before the stretch ended; then Esc.
for attempt in 1 2 3; do
    press Return
    press_times Up 21
    screenshot full_speed
    expect_pixel 170 23 0 0 170 "SPEED gauge full"
    game0=$(cpu_ticks "$GAME_PID") x0=$(cpu_ticks "$XVFB_PID")
    sleep "$race_seconds"
    game1=$(cpu_ticks "$GAME_PID") x1=$(cpu_ticks "$XVFB_PID")
    screenshot after_race_measure
    [[ $(pixel 40 5) == "121 0 0" ]] || break
    ((attempt < 3)) || fail "three races were lost before the measure ended"
    sleep 4.5
    press space
done
press Escape
echo "CPU, race at speed 10 over $race_seconds s:" \
    "game $(percent $((game1 - game0)) "$race_seconds")% of a core," \
    "X server $(percent $((x1 - x0)) "$race_seconds")%"

# A race lost, its lose screen, and the title again, before the peak memory is read.
press Return
press_times Up 21
wait_pixel 60 40 5 121 0 0
sleep 4.5
press space
wait_pixel 10 257 245 85 255 255
hwm_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$GAME_PID/status")
budget "peak resident memory (VmHWM)" "$(awk -v k="$hwm_kb" 'BEGIN { printf "%.1f", k / 1024 }')" 60 MB
press Up
press Return
expect_exit 5 0
exit "$over"
