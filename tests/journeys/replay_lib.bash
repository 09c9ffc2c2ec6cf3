# Shared by the replay journeys (sourced, not a journey itself). The journey sets `drive` and
# defines `journey`, which prints a driver script ending in `state` for the arguments it gets.

# hash_of ARGS...: the hash of the game's state that the journey's script for ARGS ends on.
# Used as a plain assignment, so that a failed driver run ends the journey.
hash_of() { journey "$@" | "$drive" --seed 7 | sed -n 's/.*"hash":"\([0-9a-f]*\)".*/\1/p'; }

# compare_replay FIRST AGAIN OTHER WHAT: the same script run twice ended on one hash, and the
# script without WHAT (the scoring touch) on another.
compare_replay() {
  [ -n "$1" ] && [ -n "$3" ] || { echo "no hash" >&2; exit 1; }
  [ "$1" = "$2" ] || { echo "same script, different hash: $1 $2" >&2; exit 1; }
  [ "$1" != "$3" ] || { echo "leaving out $4 left the hash as it was: $1" >&2; exit 1; }
}
