#!/usr/bin/env bash
# Top-down volley: one scripted rally with its exact score and time, and replay. On seed 2 the
# first serve drops into side 0's half, to the left of the bottom player, and lands there if
# nobody moves (a point for side 1). A drag of 60 units to the left carries the bottom player
# under it; his shot sends it over the net, and it lands in the top half 3.2 s into play: 1:0
# with 56800 ms left. The same script twice gives the same hash; a touch that holds still and
# lets the ball drop gives another.
set -euo pipefail
drive="$1"
replay_seed=2

journey() {
  game_opening 136 0
  cat <<EOF2
wait 0.3
down 1 400 800
wait 0.1
$1
wait 0.1
up 1
until score=$2 5
expect timeLeft=$3
wait 1
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the drag under the ball" "move 1 340 800" "1,0" 56800 / "move 1 400 800" "0,1" 58084
