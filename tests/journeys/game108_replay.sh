#!/usr/bin/env bash
# Climbing race, two people: 1.1 s into the climb side 0 taps its jump button and hops over
# the first lit bomb, which knocks side 1 back, so two seconds later the score is 6:5 where
# the idle climb stands at 5:5. Played twice from the same seed the run ends in the same state
# (the same hash); without the jump it ends in another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 108 0
  cat <<EOF2
expect score=0,0
wait 1.1
EOF2
  if [ "$1" = jump ]; then
    echo "tap 427 902"
  else
    echo "wait 0.067"
  fi
  cat <<EOF2
wait 2
expect timeLeft=56834
EOF2
  if [ "$1" = jump ]; then echo "expect score=6,5"; else echo "expect score=5,5"; fi
  cat <<EOF2
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the jump" jump / none
