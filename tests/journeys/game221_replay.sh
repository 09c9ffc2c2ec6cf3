#!/usr/bin/env bash
# Memory, two people, seed 7: the bottom player's boat lies on the cards at (50, 288) and
# (356, 800) of the field. Turning both takes the pair: 1:0 at once, with 34.766 s left. Played
# twice the same way the run ends in the same state (the same hash); with the second card
# left out nothing is taken and the hash differs.
set -euo pipefail
drive="$1"
source "$(dirname "$0")/replay_lib.bash"

journey() {
  game_opening 221 0
  cat <<EOF2
wait 1
tap 50 288
$1
wait 0.1
expect score=$2
expect timeLeft=$3
wait 1
state
EOF2
}

check_replay "the second card of the pair" "tap 356 800" 1,0 34767 / "" 0,0 34834
