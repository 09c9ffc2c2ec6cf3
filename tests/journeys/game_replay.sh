#!/usr/bin/env bash
# Replay: the same seed and script give the same game, to the hash of its state; one touch
# moved by one pixel gives another game. The pixel is found by halving the way between two
# touches that end differently.
set -euo pipefail
drive="$1"

hash_for() {
    printf 'testplayers\ngame 101 2\nstart\nwait 3\ntap %s %s\nwait 2\nstate\n' "$1" "$2" |
        "$drive" --seed 5 | grep -o '"hash":"[0-9a-f]*"'
}

a=$(hash_for 150 700)
b=$(hash_for 150 700)
[ "$a" = "$b" ] || { echo "one script, two hashes: $a $b" >&2; exit 1; }

for y in 700 650 750 600 800; do
    lo=60 hi=550
    hlo=$(hash_for $lo $y) hhi=$(hash_for $hi $y)
    [ "$hlo" != "$hhi" ] || continue
    while [ $((hi - lo)) -gt 1 ]; do
        mid=$(((lo + hi) / 2))
        hmid=$(hash_for $mid $y)
        if [ "$hmid" = "$hlo" ]; then lo=$mid; else hi=$mid hhi=$hmid; fi
    done
    [ "$(hash_for $lo $y)" != "$(hash_for $hi $y)" ] || { echo "no change between x=$lo and x=$hi" >&2; exit 1; }
    exit 0
done
echo "no touch changed the game" >&2
exit 1
