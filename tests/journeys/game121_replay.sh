#!/usr/bin/env bash
# Nails and hammers: one scripted strike with its exact score and time, and replay. The plank
# starts centred and moving right; 0.6 s into play the bottom player's tap lands nail 5 on the
# centre line: a perfect hit drives it all the way (12 nails: 54:46). The same script twice gives
# the same hash; without the tap another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 121 0
  cat <<EOF2
wait 0.6
$1
wait 0.2
expect score=$2
expect timeLeft=$3
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the scoring tap" "tap 305 800" "54,46" 29134 / "wait 0.0667" "50,50" 29134
