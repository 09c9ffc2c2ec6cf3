#!/usr/bin/env bash
# Catapults: one scripted throw with its exact score and time, and replay. Side 0 presses on
# its catapult and pulls 170 units straight away from the top right tower; the first rock of
# seed 7 flies over the river onto that tower: 1:0, scored with 47817 ms left. The same
# script twice gives the same hash; with a pull of 20, too short to throw, another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 214 0
  printf -v check "%b" "$3"
  cat <<EOF2
down 1 305 740
wait 0.2
move 1 $1
wait 1
up 1
$check
expect score=$2
wait 0.5
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the throw" "242 878" "1,0" "until score=1,0 3
expect timeLeft=47817" / "305 760" "0,0" "wait 2"
