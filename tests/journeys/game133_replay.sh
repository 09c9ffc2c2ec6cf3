#!/usr/bin/env bash
# Log leapers: one scripted point with its exact score and time, and replay. With seed 7 the
# bottom player taps his button eleven times, 0.567 s apart; his first frog rides the logs up
# the river and the eleventh jump lands it on the far bank, 0.45 s after that tap: 1:0, and
# 53.8 s left half a second after the tap. The same script twice gives the same hash; without
# the eleventh tap another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 133 0
  for _ in 1 2 3 4 5 6 7 8 9 10; do printf 'tap 560 900\nwait 0.5\n'; done
  cat <<EOF2
$1
wait 0.5
expect score=$2
expect timeLeft=$3
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the eleventh jump" "tap 560 900" "1,0" 53767 / "wait 0.06" "0,0" 53767
