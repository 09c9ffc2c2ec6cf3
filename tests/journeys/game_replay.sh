#!/usr/bin/env bash
# Replay: the same seed and script give the same game, to the hash of its state; one touch
# moved by one pixel gives another game. The pixel is found by halving the way between two
# touches that end differently.
set -euo pipefail
drive="$1"

# Sets `hash` to the hash of the game after a tap at X Y. Each run is a plain assignment of
# its own, so that a failed driver run ends the journey.
play() {
    local out
    out=$(printf 'testplayers\ngame 101 2\nstart\nwait 3\ntap %s %s\nwait 2\nstate\n' "$1" "$2" | "$drive" --seed 5)
    hash=$(grep -o '"hash":"[0-9a-f]*"' <<<"$out")
}

play 150 700
a=$hash
play 150 700
[ "$a" = "$hash" ] || { echo "one script, two hashes: $a $hash" >&2; exit 1; }

for y in 580 700 650 750 600 800; do
    lo=100 hi=550
    play $lo $y
    hlo=$hash
    play $hi $y
    [ "$hlo" != "$hash" ] || continue
    while [ $((hi - lo)) -gt 1 ]; do
        mid=$(((lo + hi) / 2))
        play $mid $y
        if [ "$hash" = "$hlo" ]; then lo=$mid; else hi=$mid; fi
    done
    play $lo $y
    a=$hash
    play $hi $y
    [ "$a" != "$hash" ] || { echo "no change between x=$lo and x=$hi" >&2; exit 1; }
    exit 0
done
echo "no touch changed the game" >&2
exit 1
