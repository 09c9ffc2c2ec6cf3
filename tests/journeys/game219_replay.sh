#!/usr/bin/env bash
# Door calendar, seed 7: the bottom player's door 1 stands at (357, 647) of the field. One tap
# on it takes the number: score 1:0. Played twice the same way the run ends in the same state
# (the same hash); with that tap left out the hash differs.
set -euo pipefail
drive="$1"

# Two seconds of play with ACTION, after which the scores are SCORE.
journey() {
  game_opening 219 0
  cat <<EOF2
wait 1
$1
wait 1
expect score=$2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the scoring tap" "tap 357 647" "1,0" / "wait 0" "0,0"
