#!/usr/bin/env bash
# Walker and wanted items, two people (the scores are 0 to 0 until the first step sets them
# to 50 to 50): from seed 7 the walker's first request (1.5 s in) is
# for the item in side 0's rightmost fifth. Its owner throws it: the round is won, and the
# walker steps 41 units toward side 0's edge, to y = 521, so the scores become
# trunc(50 + 100 x 41/480) = 58 and trunc(50 - 100 x 41/480) = 41 (3.5 s in, 36.5 s left).
# Played twice from the same seed the run ends in the same state (the same hash); without the
# throw it ends in another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 111 0
  cat <<EOF2
expect score=0,0
wait 1.5
expect score=50,50
EOF2
  if [ "$1" = throw ]; then
    cat <<EOF2
down 1 546 910
wait 0.15
expect score=50,50
wait 1.85
expect score=58,41
expect timeLeft=36500
up 1
EOF2
  else
    echo "wait 2"
  fi
  cat <<EOF2
wait 1
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the throw" throw / none
