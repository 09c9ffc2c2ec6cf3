#!/usr/bin/env bash
# Pizza toppings: one scripted flick with its exact score and time, and replay. Half a second
# into play the bottom player drags his topping 100 units toward the pizza's centre: it slides
# onto the pizza and rests there, three of the five toppings on it are his (590:390). The same
# script twice gives the same hash; without the flick another.
set -euo pipefail
drive="$1"

journey() {
  game_opening 128 0
  cat <<EOF2
wait 0.5
$1
wait 3
expect score=$2
expect timeLeft=$3
wait 2
state
EOF2
}
source "$(dirname "$0")/replay_lib.bash"

flick=$'down 1 488 864\nwait 0.05\nmove 1 445 774\nwait 0.05\nup 1'
check_replay "the flick" "$flick" "590,390" 26400 / "wait 0.1" "490,490" 26400
