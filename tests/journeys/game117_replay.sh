#!/usr/bin/env bash
# Suitcase x-rays, two people: the first suitcase of play is in place 0.3 s after the start.
# From the seed the journey runs on, it is clean: side 0 answers yes (its left button) 0.5 s
# in and scores at once, 1:0 with 59.33 s left. Its next suitcase waits from about 2.3 s
# later on and holds a forbidden thing: side 0 answers no (its right button), 2:0. Played
# twice from the same seed the run ends in the same state (the same hash); without the answers
# it ends in another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 117 0
  cat <<EOF2
expect score=0,0
EOF2
  if [ "$1" = answers ]; then
    cat <<EOF2
wait 0.5
tap 160 900
wait 0.1
expect score=1,0
expect timeLeft=59334
wait 2.3
tap 450 900
wait 0.1
expect score=2,0
EOF2
  else
    echo "wait 3.0"
  fi
  cat <<EOF2
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the answers" answers / none
