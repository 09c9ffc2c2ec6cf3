#!/usr/bin/env bash
# The driver refuses at once what it cannot run, naming the line; and `wait S` runs the ticks
# nearest to S seconds, so sixty waits of one tick move a game's timer by one second.
set -euo pipefail
drive="$1"
err="$(mktemp)"
trap 'rm -f "$err"' EXIT

# Each line is run as the second line of a script; the driver must stop there with exit 1.
while IFS= read -r bad; do
  rc=0
  printf 'expect exited=false\n%s\n' "$bad" | timeout 60 "$drive" >/dev/null 2>"$err" || rc=$?
  [ "$rc" = 1 ] || { echo "\"$bad\": exit $rc, not 1" >&2; cat "$err" >&2; exit 1; }
  grep -qF "line 2: $bad: " "$err" || { echo "\"$bad\" was not refused by its line" >&2; cat "$err" >&2; exit 1; }
done <<'BAD'
wait inf
wait 1e12
wait nan
wait -5
wait 0x10
monkey -3
monkey 1e9 field
until winner=0 1e15
stall -1
bench inf
down 1e300 10 10
tap 10 nan
game 101.5 0
restart --bogus
restart --seed
restart --seed x
restart --date 2025-13-45
restart --date 2025-02-30
BAD

# The same for the command line, before anything starts.
for bad in "--date 2025-13-45" "--date 2025-6-15x" "--seed -1" "--seed 12ab"; do
  rc=0
  # shellcheck disable=SC2086
  echo 'expect exited=false' | timeout 60 "$drive" $bad >/dev/null 2>"$err" || rc=$?
  [ "$rc" = 2 ] || { echo "\"$bad\": exit $rc, not 2" >&2; cat "$err" >&2; exit 1; }
  grep -qF -- "${bad%% *}" "$err" || { echo "\"$bad\" was not refused by name" >&2; cat "$err" >&2; exit 1; }
done

# One tick a wait of a sixtieth of a second, whatever the length of the tick before it.
{
  echo "testplayers"
  echo "game 101 0"
  echo "start"
  echo "mark timeLeft"
  for _ in $(seq 60); do echo "wait 0.0166667"; done
  echo "expect-since timeLeft -1000 -1000"
  echo "wait 1"
  echo "expect-since timeLeft -2000 -2000"
} | "$drive" >/dev/null
