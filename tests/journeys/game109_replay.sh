#!/usr/bin/env bash
# Puck table, two people: side 0 flicks its middle puck straight up through the gap. Half a
# second later it has crossed the midline, so the score is 4:2. Played twice from the same seed
# the run ends in the same state (the same hash); without the flick it ends in another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 109 0
  cat <<EOF2
expect score=3,3
EOF2
  if [ "$1" = flick ]; then
    cat <<EOF2
down 1 305 816
wait 0.1
move 1 305 700
wait 0.1
up 1
wait 0.5
expect score=4,2
EOF2
  else
    echo "wait 0.7"
  fi
  cat <<EOF2
wait 3
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the flick" flick / none
