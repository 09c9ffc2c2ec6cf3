#!/usr/bin/env bash
# Picture spot: one scripted drag with its exact score and time, and replay. Every spot lies
# above the shelf, so a piece dragged from its well straight up to y 730 is nearer its place
# than it was: the bottom player's sum is the smaller and the first round, scored when its
# placing phase ends at 12 s, is his alone: 1:0 (without the drag the round is shared, 1:1).
# The same script twice gives the same hash; without the drag another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 215 0
  cat <<EOF2
wait 7
$1
wait 4.9
expect score=0,0
wait 0.2
expect score=$2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

drag="down 1 340 916
move 1 340 850
move 1 340 760
move 1 340 730
up 1"
check_replay "the scoring drag" "$drag" "1,0" / "wait 0.02" "1,1"
