#!/usr/bin/env bash
# Rope race: one scripted tap with its exact score and time, and replay. With this seed the
# first segment of side 0's rope has the colour of the button shown over its right zone, so a
# tap there pulls in one segment: 1:0, 0.77 s into the minute. The same script twice gives the
# same hash; without the tap another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 107 0
  cat <<EOF2
wait 0.2
$1
wait 0.5
expect score=$2
expect timeLeft=$3
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the scoring tap" "tap 499 876" "1,0" 59234 / "wait 0.07" "0,0" 59234
