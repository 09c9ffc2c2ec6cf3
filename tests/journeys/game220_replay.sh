#!/usr/bin/env bash
# Plane duel: one scripted turn with its exact score and time, and replay. Side 0 holds its
# button for 0.75 s, which turns its plane from heading right to heading up; it then flies up
# across the field into the line of side 1's plane, which flies left along the top lane, and
# its fire hits: 1:0 when 3.75 s have been played. The same script twice gives the same hash;
# the same finger put down beside the button instead turns nothing, and gives another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 220 0
  cat <<EOF2
$1
wait 0.75
up 1
wait 3
expect score=$2
expect timeLeft=$3
wait 1
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the turn" "down 1 549 868" "1,0" 56250 / "down 1 300 700" "0,0" 56250
