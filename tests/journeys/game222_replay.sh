#!/usr/bin/env bash
# Sea battle: one scripted throw with its exact score and time, and replay. Side 0 presses on
# its catapult and pulls 160 units straight away from the top fleet's sailboat at (405, 400);
# the first rock of seed 7 lands on its hull and sinks it: 1:0, scored with 47884 ms left. The
# same script twice gives the same hash; with a pull of 15, too short to throw, another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 222 0
  printf -v check "%b" "$3"
  cat <<EOF2
down 1 305 780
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

check_replay "the throw" "262 914" "1,0" "until score=1,0 3\nexpect timeLeft=47884" / "305 775" "0,0" "wait 2"
