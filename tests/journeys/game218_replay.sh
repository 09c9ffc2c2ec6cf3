#!/usr/bin/env bash
# Chopping: one scripted chop with its exact score and time, and replay. With seed 7 the first
# plate asks for two parts; the bottom player presses once as his knife crosses the middle of
# his dish, 1.5 s into the sweep, and when both knives are through (3.1 s) his two pieces win
# the plate against the top player's whole dish: 1:0. The same script twice gives the same
# hash; without the chop another, and no point.
set -euo pipefail
drive="$1"

journey() {
  game_opening 218 0
  cat <<EOF2
wait 1.5
$1
wait 1.8
expect score=$2
expect timeLeft=$3
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the chop" "tap 305 700" "1,0" 26634 / "wait 0.0667" "0,0" 26634
