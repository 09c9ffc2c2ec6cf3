#!/usr/bin/env bash
# Skewer picnic: one scripted skewer with its exact score and time, and replay. The bottom
# player takes the middle pile in each of the first three rounds (1 s after the start, then
# every 6 s, while the top player's three seconds run out); with seed 7 the third pile
# completes his five kinds: the check comes 4 s after that pick and the skewer scores 0.625 s
# later, 1:0 with 42.2 s left. The same script twice gives the same hash; without the third
# pick another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 124 0
  cat <<EOF2
wait 1
tap 305 700
wait 5.9333
tap 305 700
wait 5.9333
$1
wait 4.7
expect score=$2
expect timeLeft=$3
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the third pick" "tap 305 700" "1,0" 42234 / "wait 0.0667" "0,0" 42234
