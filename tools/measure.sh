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
    python3 "$root/tools/first_frame.py" "$GAME"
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
budget "CPU, race at speed 10 over $race_seconds s" "$(percent $((game1 - game0)) "$race_seconds")" 8 "% of a core"
echo "  the X server meanwhile: $(percent $((x1 - x0)) "$race_seconds")% of a core"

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
