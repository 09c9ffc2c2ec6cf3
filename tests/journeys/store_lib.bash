# Shared by the journeys on damaged and odd stores (sourced, not a journey itself).
# A store with two players and four games is made once; each case spoils a copy of it, starts
# the application on it and checks that the start reaches the first screen, that the message
# says what happened, that every file which held data is still in the folder byte for byte,
# and prints the rows kept.
set -euo pipefail
drive="$1"
work="$(mktemp -d)"
chmod 755 "$work"
[ -n "${KEEP:-}" ] || trap 'chmod -R u+rwX "$work" 2>/dev/null || true; rm -rf "$work"' EXIT

fail() { echo "$*" >&2; exit 1; }

# Runs the driver on a storage folder with a script on standard input; its log on standard
# error goes to $2. As root, the run drops to an ordinary user, so that file modes bind it.
run_drive() {
  local dir="$1" log="$2"
  if [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$work"
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work" "$drive" --data "$dir" 2>"$log"
  else
    "$drive" --data "$dir" 2>"$log"
  fi
}

# The store of a family that has played: two players, four games, a badge.
make_seed() {
  local seed="$work/seed"
  mkdir -p "$seed"
  {
    echo "testplayers"
    echo "game 101 0"
    echo "start"
    for i in 1 2 3; do
      echo "until phase=result 70"
      echo "wait 1.6"
      echo "tap 544 480"
      echo "until phase=help 10"
      echo "start"
    done
    echo "until phase=result 70"
    echo "wait 1.6"
    echo "tap 96 480"
    echo "until screen=MenuDebug 10"
    # An update that brought a game the family has not seen: its badge is stored.
    echo "sql UPDATE Config SET value = '0' WHERE key = 'total_games'"
    echo "sql UPDATE Config SET value = '' WHERE key = 'tutorial_games'"
    echo "restart"
    echo "until step=18 60"
    echo "wait 1"
    echo "expect-sql SELECT COUNT(*) AS n FROM Users => [{\"n\":2}]"
    echo "expect-sql SELECT COUNT(*) AS n FROM Stats_Games WHERE g_duration > 0 => [{\"n\":4}]"
    echo "expect-sql SELECT COUNT(*) AS n FROM NewTag => [{\"n\":1}]"
  } | run_drive "$seed" "$work/seed.log" >/dev/null || { cat "$work/seed.log" >&2; fail "the seed store could not be made"; }
  [ -s "$seed/vyra3.db" ] && [ -s "$seed/vyra3.salt" ] || fail "the seed store is missing"
}

# A copy of the seed for one case.
new_case() {
  local dir="$work/$1"
  rm -rf "$dir"
  cp -a "$work/seed" "$dir"
  echo "$dir"
}

# The checksum of every regular file under a folder, one a line.
sums_of() { find "$1" -type f -exec sha256sum {} + 2>/dev/null | awk '{print $1}' | sort; }

# Starts the application on a spoiled folder and checks the start. Arguments: case name,
# folder, the words the message must hold (an extended regex), and the checksums of what
# was there before ($work/NAME.before). Prints "NAME players stats badges config".
check_case() {
  local name="$1" dir="$2" want="$3" limit="${4:-120}"
  local log="$work/$name.log" out="$work/$name.out"
  {
    echo "until step=18 $limit"
    echo "wait 1"
    echo "state"
    echo "tap 320 480"
    echo "until screen=MenuDebug 30"
    echo "expect exited=false"
    echo "state"
    echo "sql SELECT COUNT(*) AS n FROM Users"
    echo "sql SELECT COUNT(*) AS n FROM Stats_Games WHERE g_duration > 0"
    echo "sql SELECT COUNT(*) AS n FROM NewTag"
    echo "sql SELECT COUNT(*) AS n FROM Config"
    echo "sql SELECT COUNT(*) AS n FROM Users WHERE length(u_face0) > 100 AND length(u_face1) > 100 AND length(u_face2) > 100"
  } | run_drive "$dir" "$log" >"$out" || { cat "$log" >&2; cat "$out" >&2; fail "$name: the start did not reach the first screen"; }
  local message
  message=$(sed -n 1p "$out" | python3 -c 'import json,sys; m=json.loads(sys.stdin.read()).get("message"); print(m or "")')
  echo "$message" | grep -Eq "$want" || fail "$name: the message was '$message', not /$want/"
  sed -n 2p "$out" | grep -q '"message":null' || fail "$name: the message did not close"
  # The log names the file and says the same.
  grep -q "vyra: storage" "$log" || { cat "$log" >&2; fail "$name: nothing was logged"; }
  # Every file that held data is still there, byte for byte.
  local after="$work/$name.after"
  sums_of "$dir" >"$after"
  local missing
  missing=$(comm -23 "$work/$name.before" "$after" | wc -l)
  [ "$missing" = 0 ] || { ls -laR "$dir" >&2; fail "$name: $missing file(s) that held data are gone or changed"; }
  local n=()
  for line in 3 4 5 6 7; do n+=("$(sed -n ${line}p "$out" | sed 's/.*"n":\([0-9]*\).*/\1/')"); done
  echo "kept: $name players=${n[0]} stats=${n[1]} badges=${n[2]} config=${n[3]} faces=${n[4]}"
  cp "$log" "$work/last.log"
}

# Records what a folder holds before the start.
before() { sums_of "$2" >"$work/$1.before"; }
