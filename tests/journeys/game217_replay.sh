#!/usr/bin/env bash
# Window boos: one scripted tap with its exact score and time, and replay. With seed 7 the
# first ghost comes to the bottom house's upper left window, at (155, 702) of the field; a tap
# on it one second into play takes it: 1:0 with 29 s left. The same script twice gives the
# same hash; without the tap another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 217 0
  cat <<EOF2
wait 1
$1
wait 0.2
expect score=$2
expect timeLeft=$3
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the scoring tap" "tap 155 702" "1,0" 28734 / "wait 0.0667" "0,0" 28734
