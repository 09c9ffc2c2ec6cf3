#!/usr/bin/env bash
# Dancing couples, two people: on seed 7 the first couple asked is couple 1, and side 0's
# bubble shows the member that whirls near the middle, at (272, 533) one second into play.
# A tap on it there decides the round for side 0; the point comes at the end of the slow
# motion, 53 frames later: 0:0 just before, 1:0 after, at 58.083 s left. The same script twice
# gives the same hash; without the tap another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 132 0
  cat <<EOF2
wait 1
EOF2
  if [ "$1" = tap ]; then
    cat <<EOF2
tap 272 533
wait 0.8
expect score=0,0
wait 0.05
expect score=1,0
expect timeLeft=58084
EOF2
  else
    echo "wait 0.9167"
  fi
  cat <<EOF2
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the tap" tap / none
