#!/usr/bin/env bash
# Five seeded monkeys of 300 s each from the home screen with two stored players, and two more
# that start in the open options drawer (a random finger seldom drags its tab far enough):
# random taps and drags of up to four fingers, the back key, deactivations and stalls. None may
# crash the application, leave it, or open a link outside it.
set -euo pipefail
drive="$1"
run() {
  local seed="$1" open="$2" seconds="$3"
  {
    echo "until screen=UserList 60"
    echo "testplayers"
    echo "until page=home 10"
    echo "wait 1"
    if [ "$open" = 1 ]; then
      printf 'down 1 620 470\nmove 1 590 470\nmove 1 555 470\nup 1\nwait 1\nexpect page=options\n'
    fi
    echo "monkey $seconds"
    echo "expect exited=false"
    echo "expect link=null"
  } | "$drive" --seed "$seed" >/dev/null || { echo "the monkey of seed $seed failed" >&2; exit 1; }
}
# The seeds run side by side; each reports its own failure.
pids=()
for seed in 1 2 3 4 5; do run "$seed" 0 300 & pids+=($!); done
for seed in 6 7; do run "$seed" 1 150 & pids+=($!); done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"
