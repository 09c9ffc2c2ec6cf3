#!/usr/bin/env bash
# Gumball board: one scripted shot with its exact score, and replay. The opening board always
# holds one colour on both sides of the centre line in the middle column; with this seed the
# first waiting ball has that colour, so a tap on the middle column at once makes a column of
# three (5 x 3 x 3 = 45). The same script twice gives the same hash; without the tap another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 102 0
  cat <<EOF2
wait 0.2
$1
wait 1
expect score=$2
wait 5
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the scoring tap" "tap 267 900" "45,0" / "wait 0.1" "0,0"
