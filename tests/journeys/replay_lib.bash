# Shared by the replay journeys (sourced, not a journey itself). The journey sets `drive` and
# defines `journey`, which prints a driver script ending in `state` for the arguments it gets;
# `replay_seed` sets the driver's seed (7 when unset).

# game_opening ID LEVEL [SKILL0 SKILL1]: the script's opening, from a fresh start to the first
# tick of play of that game.
game_opening() { printf 'until step=18 30\nwait 2\ntestplayers\ngame %s\nstart\n' "$*"; }

# hash_of ARGS...: the hash of the game's state that the journey's script for ARGS ends on.
# Used as a plain assignment, so that a failed driver run ends the journey.
hash_of() { journey "$@" | "$drive" --seed "${replay_seed:-7}" | sed -n 's/.*"hash":"\([0-9a-f]*\)".*/\1/p'; }

# compare_replay FIRST AGAIN OTHER WHAT: the same script run twice ended on one hash, and the
# script without WHAT (the scoring touch) on another.
compare_replay() {
  [ -n "$1" ] && [ -n "$3" ] || { echo "no hash" >&2; exit 1; }
  [ "$1" = "$2" ] || { echo "same script, different hash: $1 $2" >&2; exit 1; }
  [ "$1" != "$3" ] || { echo "leaving out $4 left the hash as it was: $1" >&2; exit 1; }
}

# check_replay WHAT ARGS... / OTHER_ARGS...: runs the script for ARGS twice and the script for
# OTHER_ARGS (the same without WHAT) once, and compares their hashes as compare_replay does.
check_replay() {
  local what=$1
  shift
  local with=()
  while [ $# -gt 0 ] && [ "$1" != "/" ]; do with+=("$1"); shift; done
  shift
  replay_first=$(hash_of "${with[@]}") || exit 1
  replay_again=$(hash_of "${with[@]}") || exit 1
  replay_other=$(hash_of "$@") || exit 1
  compare_replay "$replay_first" "$replay_again" "$replay_other" "$what"
}
