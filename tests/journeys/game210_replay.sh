#!/usr/bin/env bash
# Hurdle sprint: a scripted burst of taps with its exact distance and time, and replay. Six
# quick taps in the bottom half (a tap is four ticks, so every release comes well inside
# 100 ms of the last) drive side 0's target speed up 5 % of the way to 10 each; then the
# target decays and the runner coasts to a stop 83 units down the track, short of the first
# hurdle, 1.9 s into the race. The same script twice gives the same hash; without the taps
# another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 210 0
  if [ "$1" = taps ]; then
    for _ in 1 2 3 4 5 6; do echo "tap 300 800"; done
  else
    echo "wait 0.4"
  fi
  cat <<EOF2
wait 1.5
expect score=$2
expect timeLeft=$3
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the taps" taps 83,0 28100 / none 0,0 28100
