#!/usr/bin/env bash
# Dotted lanes: one scripted tap with its exact score and time, and replay. Side 0's puppet of
# the middle lane stands on (305, 912) whatever the lanes' shapes; a tap 20 units in front of
# it hops it over 3 dots, which on seed 7 shows as 16 thousandths of the winning share. The same
# script twice gives the same hash; without the tap another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 137 0
  cat <<EOF2
wait 0.2
$1
wait 0.3
expect score=$2
expect timeLeft=$3
wait 1
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the tap in front of the middle puppet" "tap 305 892" "16,0" 29434 / "wait 0.0667" "0,0" 29434
