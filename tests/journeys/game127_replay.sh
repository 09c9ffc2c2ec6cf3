#!/usr/bin/env bash
# Duck family, two people: at the first tick of play side 0 taps the jetty just behind its
# duck, at (305, 924). The wave, 60 units behind her, sends her straight up the pond at about
# 59 units a second; she glides up between the two lower rocks and meets one of her ducklings
# circling them: 1 point, with 55817 ms left. Played twice from the same seed the run ends
# in the same state (the same hash); without the tap in another, where nobody has scored.
set -euo pipefail
drive="$1"

journey() {
  game_opening 127 0
  cat <<EOF2
expect score=0,0
EOF2
  if [ "$1" = tap ]; then
    cat <<EOF2
tap 305 924
wait 4.0
expect score=0,0
until score=1,0 1
expect timeLeft=55817
EOF2
  else
    cat <<EOF2
wait 4.2
expect score=0,0
EOF2
  fi
  cat <<EOF2
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

check_replay "the tap" tap / none
