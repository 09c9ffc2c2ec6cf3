#!/usr/bin/env bash
# Game time moves in fixed steps: a tick that comes late runs a few ordinary steps and drops
# the rest of the wait, so a run with a stall in it reaches the same state as a run without
# it at the same game time. The puck table (a flick through the gap, pucks bouncing off walls
# and one another) and the flap race (a bird under gravity through pipes) each go through a
# stall short enough to be caught up (0.05 s), and one past the cap (1 s, of which 0.1 s of
# play is kept), against the same game time waited in ordinary ticks.
set -euo pipefail
drive="$1"

journey() {
  game_opening "$1" 0
  case "$1" in
    109) printf 'down 1 305 816\nwait 0.1\nmove 1 305 700\nwait 0.1\nup 1\nwait 0.2\n' ;;
    212) printf 'tap 300 800\nwait 0.3\ntap 300 800\nwait 0.3\ntap 150 200\nwait 0.2\n' ;;
  esac
  printf '%s\nwait 1\ntap 300 800\nwait 1.5\nstate\n' "$2"
}
source "$(dirname "$0")/replay_lib.bash"

for game in 109 212; do
  plain=$(hash_of "$game" "wait 0.05")
  short=$(hash_of "$game" "stall 0.05")
  [ -n "$plain" ] && [ "$plain" = "$short" ] || { echo "$game: a 0.05 s stall changed the game: $plain $short" >&2; exit 1; }
  plain=$(hash_of "$game" "wait 0.1")
  long=$(hash_of "$game" "stall 1")
  [ "$plain" = "$long" ] || { echo "$game: a 1 s stall is not 0.1 s of play: $plain $long" >&2; exit 1; }
  other=$(hash_of "$game" "wait 0.2")
  [ "$plain" != "$other" ] || { echo "$game: the hash does not follow game time" >&2; exit 1; }
done
