#!/usr/bin/env bash
# Building stack, two people: at the first tick of play a yellow third-type floor drifts at
# (410, 520); side 0 drags it to the foot of the field and lets go. The floor flies 0.5 s to
# side 0's empty lot and lands as its first floor: 1 point at 59.5 s left. Played twice from
# the same seed the run ends in the same state (the same hash); without the drag in another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 123 0
  cat <<EOF2
expect score=0,0
EOF2
  if [ "$1" = drag ]; then
    cat <<EOF2
down 1 410 520
move 1 305 700
move 1 305 900
up 1
wait 0.48
expect score=0,0
wait 0.04
expect score=1,0
EOF2
  else
    echo "wait 0.52"
  fi
  cat <<EOF2
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the drag" drag / none
