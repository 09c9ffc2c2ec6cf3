#!/usr/bin/env bash
# Flap race: a scripted run of flaps with its exact score and time, and replay. Nine flaps of
# side 0's bird from the start lift it over the first pair's gap and drop it into a bottom
# pipe's mouth: 1:0 after 5.1 s of play. The same script twice gives the same hash; without the
# flaps (the same time spent waiting) another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 212 0
  for _ in 1 2 3 4 5 6 7 8 9; do printf '%s\nwait 0.36\n' "$1"; done
  cat <<EOF2
wait 1.2
expect score=$2
expect timeLeft=$3
wait 1
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the flaps" "tap 300 800" "1,0" 39900 / "wait 0.0667" "0,0" 39900
