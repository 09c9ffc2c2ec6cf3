#!/usr/bin/env bash
# Slot-car race, two people: side 0 presses before the start signal and holds, so its car
# starts at 100 units a second when the cars are released 3 s in and speeds up by 400 a
# second; its owner lets go 1 s later at 500 and the car brakes to a stop: 398 of 10000, no
# bend taken too fast. Played twice from the same seed the run ends in the same state (the
# same hash); without the press it ends in another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 118 0
  cat <<EOF2
expect score=0,0
EOF2
  if [ "$1" = hold ]; then
    cat <<EOF2
down 1 500 800
wait 4
expect timeLeft=56000
up 1
wait 1
expect score=398,0
EOF2
  else
    echo "wait 5"
  fi
  cat <<EOF2
wait 1
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the press" hold / none
