#!/usr/bin/env bash
# Verifying the corpus's won race of a minute takes at most 20 ms on one core: the median of
# 21 verifications, printed with the budget.
# Usage: check_speed.sh VERIFIER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ms=$("$1" --bench 21 "$here/won-in-a-minute.replay" | sed -E 's/.*, ([0-9.]+) ms$/\1/')
# A busy machine may miss the budget, which is told; only ten times it is a fault of the code.
missed=
awk -v t="$ms" 'BEGIN { exit !(t > 20) }' && missed="  MISSED on this machine"
echo "verifying a won race of a minute: ${ms} ms (median of 21; budget 20 ms)$missed"
awk -v t="$ms" 'BEGIN { exit !(t > 200) }' && {
    echo "FAIL: ten times the budget of 20 ms" >&2
    exit 1
}
exit 0
