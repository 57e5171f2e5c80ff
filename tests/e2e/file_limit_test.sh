#!/usr/bin/env bash
# Under a file size limit (a quota, `prlimit --fsize`) every write the game makes goes over
# it: the settings at the start, the replay of a race lost. The system would end the game
# with SIGXFSZ; the game instead is told that the write failed, takes it back, says so and
# plays on, and EXIT ends it with status 0, nothing half written left behind.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"

# Bytes: less than a new settings file or any replay, and more than the lines the game says,
# whose file on stderr the limit holds too.
limit=400
cat >"$WORK/limited" <<EOF
#!/bin/sh
exec prlimit --fsize=$limit "$GAME" "\$@"
EOF
chmod +x "$WORK/limited"
GAME=$WORK/limited

start_x
start_game
wait_window
# A race lost at full speed: its replay cannot be written.
press Return
press_times Up 21
wait_pixel 60 40 5 121 0 0
sleep 4.5
press space
wait_pixel 20 257 245 85 255 255
press Up
press Return
wait_exit 30
((EXIT_STATUS == 0)) || fail "EXIT under a file size limit: status $EXIT_STATUS"
grep -q "the race's replay is not kept: cannot write .*: File too large" "$WORK/game.err" ||
    fail "the replay over the limit was not told"
grep -q "cannot write .*roadrumbler.ini: File too large: the settings are not remembered" \
    "$WORK/game.err" || fail "the settings over the limit were not told"
left=$(find "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" -type f 2>/dev/null)
[[ -z $left ]] || fail "writes over the limit left: $left"
echo "under prlimit --fsize=$limit: $(wc -l <"$WORK/game.err") lines told, EXIT with status 0, nothing left"
echo "PASS"
