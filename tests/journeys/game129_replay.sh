#!/usr/bin/env bash
# Missing piece, two people: at the first tick of play (seed 7) side 0's copy of the missing
# piece lies under (164, 559); side 0 drags it 346 units down to its own hole and lets go. The
# copy lands within 100 units of its place: side 0's picture is complete, 1 point, and the game
# is over at 59.983 s left. Played twice from the same seed the run ends in the same state (the
# same hash); without the drag in another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 129 0
  cat <<EOF2
expect score=0,0
EOF2
  if [ "$1" = drag ]; then
    cat <<EOF2
down 1 164 559
move 1 192 700
move 1 192 905
up 1
wait 0.017
expect score=1,0
expect phase=over
expect winner=0
expect timeLeft=59984
EOF2
  else
    cat <<EOF2
wait 0.017
expect score=0,0
EOF2
  fi
  cat <<EOF2
wait 1
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the drag" drag / none
