#!/usr/bin/env bash
# Ringing phones: one scripted tap with its exact score and time, and replay. Side 0's first
# phone is the layout's first, which lies on (290, 850) whatever its turn; it rings at one
# second, and a tap on it then picks it up: 1:0. The same script twice gives the same hash;
# without the tap another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 209 0
  cat <<EOF2
wait 1.1
$1
wait 0.2
expect score=$2
expect timeLeft=$3
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the scoring tap" "tap 290 850" "1,0" 28634 / "wait 0.0667" "0,0" 28634
