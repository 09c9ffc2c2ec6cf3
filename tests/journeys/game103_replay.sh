#!/usr/bin/env bash
# Rock, paper, scissors: one scripted point with its exact time, and replay. Side 0 taps the
# rock as the first round opens; side 1 never picks. The bar runs at double speed from 0.3 s
# after the tap and is empty at 2.53 s, the empty hand is settled 0.3 s later and the point is
# scored 1 s after that, at 3.83 s (the tap itself takes four ticks). The same script twice gives the same hash; without the
# tap another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 103 0
  cat <<EOF2
$1
wait 3.65
expect score=0,0
wait 0.2
expect score=$2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the tap" "tap 122 816" "1,0" / "wait 0.07" "0,0"
