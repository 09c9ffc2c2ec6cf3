#!/usr/bin/env bash
# Shell game: one scripted guess with its exact score and time, and replay. The guess phase of
# the first round begins 7.6 s in; the bottom player's tap on his middle slot (310, 760) at 8 s
# picks the top player's good cup, which slides away in 0.3 s: 1:0 with 51.5 s left. The same
# script twice gives the same hash; without the tap another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 130 0
  cat <<EOF2
wait 8
$1
wait 0.4
expect score=$2
expect timeLeft=$3
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the scoring tap" "tap 310 760" "1,0" 51534 / "wait 0.0667" "0,0" 51534
