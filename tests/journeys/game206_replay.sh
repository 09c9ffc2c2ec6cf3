#!/usr/bin/env bash
# Tango: one scripted tap with its exact score and time, and replay. Side 0's left foot lands
# on its first step, (250, 710), at 31 frames of the choreography, 2066.7 ms; a tap there at
# 2067 ms is a perfect step a third of a millisecond off: 249 points. The same script twice
# gives the same hash; without the tap another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 206 0
  cat <<EOF2
wait 2.0667
$1
wait 0.2
expect score=$2
expect timeLeft=$3
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the scoring tap" "tap 250 710" "249,0" 32667 / "wait 0.0667" "0,0" 32667
