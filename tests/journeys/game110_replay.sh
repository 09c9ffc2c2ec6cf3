#!/usr/bin/env bash
# Lava robots, two people: side 0's robot starts at (305, 672) facing down and turns 240
# degrees a second, so 0.75 s in it faces the cube at the centre. Its owner holds the jump
# button through a whole jump (about 97 units), lets go as it lands and holds it again: the
# second jump lands on the cube 1.7 s in (43.25 s left), 1:0. Played twice from the same seed the run ends in the same
# state (the same hash); without the jumps it ends in another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 110 0
  cat <<EOF2
expect score=0,0
EOF2
  if [ "$1" = jumps ]; then
    cat <<EOF2
wait 0.75
down 1 498 848
wait 0.5
up 1
down 1 498 848
wait 0.45
expect score=0,0
expect timeLeft=43300
wait 0.05
expect score=1,0
expect timeLeft=43250
up 1
wait 0.4
EOF2
  else
    echo "wait 2.14"
  fi
  cat <<EOF2
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the jumps" jumps / none
