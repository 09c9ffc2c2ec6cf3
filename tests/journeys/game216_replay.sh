#!/usr/bin/env bash
# Replay: the treadmill bike played twice from the same seed with the same crank turn ends in
# the same state (the same hash); leaving out the turn gives another.
set -euo pipefail
drive="$1"
source "$(dirname "$0")/replay_lib.bash"

# The script for a crank turn of side 0 (or none), ending on the state 0.85 s into play.
journey() {
  game_opening 216 0
  cat <<EOF2
$1
wait 0.85
expect score=$2
state
EOF2
}

turn="down 1 365 864
move 1 305 924
move 1 245 864
up 1"
check_replay "the crank turn" "$turn" 206,239 / "wait 0" 240,240
