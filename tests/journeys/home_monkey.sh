#!/usr/bin/env bash
# Five seeded monkeys of 300 s each from the home screen with two stored players: random taps
# and drags of up to four fingers, the back key, deactivations and stalls. None may crash the
# application, leave it, or open a link outside it.
set -euo pipefail
drive="$1"
for seed in 1 2 3 4 5; do
  "$drive" --seed "$seed" >/dev/null <<'DRIVE' || { echo "the monkey of seed $seed failed" >&2; exit 1; }
until screen=UserList 60
testplayers
until page=home 10
wait 1
monkey 300
expect exited=false
expect link=null
DRIVE
done
