#!/usr/bin/env bash
# Fishing: one scripted catch with its exact score and time, and replay. With seed 1 the
# bottom angler presses half a second into play, holds 0.5 s and lets go; four seconds later
# fish worth 3 points hang on his hook and a tap reels them in: 3:0 with 39.6 s left. The same
# script twice gives the same hash; without the reeling tap another.
set -euo pipefail
drive="$1"
replay_seed=1

journey() {
  game_opening 213 0
  cat <<EOF2
wait 0.5
down 1 510 860
wait 0.5
up 1
wait 4
$1
wait 0.3
expect score=$2
expect timeLeft=$3
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the reeling tap" "tap 510 860" "3,0" 39634 / "wait 0.0667" "0,0" 39634
