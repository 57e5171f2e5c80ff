#!/usr/bin/env bash
# Measures what the idle title screen costs: the game in a window under Xvfb, left alone,
# and the CPU time it (and the X server) used over a stretch, in percent of one core.
#   tools/measure_cpu.sh [path/to/roadrumbler] [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh" "${1:-$root/build/bin/roadrumbler}"
seconds=${2:-10}

# utime + stime of a process, in clock ticks.
cpu_ticks() {
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) } # past the command name, which may hold spaces
    read -r -a fields <<<"$stat"
    echo $((fields[11] + fields[12]))
}

percent() {
    awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

start_x
start_game
wait_window
sleep 2 # past start-up
game0=$(cpu_ticks "$GAME_PID")
x0=$(cpu_ticks "$XVFB_PID")
sleep "$seconds"
game1=$(cpu_ticks "$GAME_PID")
x1=$(cpu_ticks "$XVFB_PID")
echo "idle title screen over $seconds s: game $(percent $((game1 - game0)))% of a core," \
    "X server $(percent $((x1 - x0)))%"
