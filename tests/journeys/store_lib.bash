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

# As root, runs drop to an ordinary user, so that file modes bind them; that needs the build
# within the user's reach.
as_user=0
if [ "$(id -u)" = 0 ] && setpriv --reuid=65534 --regid=65534 --clear-groups \
     sh -c 'test -x "$1" && test -r "$2"' - "$drive" "$(dirname "$drive")/assets" 2>/dev/null; then
  as_user=1
fi
# True when file modes bind the runs; a case that needs them is skipped, and says so, when not.
modes_bind() {
  [ "$(id -u)" != 0 ] || [ "$as_user" = 1 ] && return 0
  echo "skipped $1: file modes do not bind root, and the build is out of an ordinary user's reach" >&2
  return 1
}

# Runs the driver on a storage folder with a script on standard input; its log on standard
# error goes to $2. With $fsize_kb set, the driver runs under that file-size limit (in KiB, as
# `ulimit -f` gives it); what it prints is not held to it.
run_drive() {
  local dir="$1" log="$2"
  local run=("$drive" --data "$dir")
  [ -z "${fsize_kb:-}" ] || run=(prlimit --fsize=$((fsize_kb * 1024)) -- "${run[@]}")
  if [ "$as_user" = 1 ]; then
    chown -R 65534:65534 "$work"
    run=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work" "${run[@]}")
  fi
  if [ -n "${fsize_kb:-}" ]; then "${run[@]}" 2>"$log" | cat; else "${run[@]}" 2>"$log"; fi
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
    # An update that brought a game the family has not played yet: its badge is stored.
    echo "sql UPDATE Config SET value = '0' WHERE key = 'total_games'"
    echo "sql UPDATE Config SET value = '' WHERE key = 'tutorial_games'"
    echo "restart"
    echo "until step=18 60"
    echo "wait 1"
    echo "expect-sql SELECT COUNT(*) AS n FROM Users => [{\"n\":2}]"
    echo "expect-sql SELECT COUNT(*) AS n FROM Stats_Games WHERE g_duration > 0 => [{\"n\":4}]"
    # (101's badge; the other built games have badges of their own.)
    echo "expect-sql SELECT COUNT(*) AS n FROM NewTag WHERE num = 101 => [{\"n\":1}]"
  } | run_drive "$seed" "$work/seed.log" >/dev/null || { cat "$work/seed.log" >&2; fail "the seed store could not be made"; }
  [ -s "$seed/vyra3.db" ] && [ -s "$seed/vyra3.salt" ] || fail "the seed store is missing"
  dump_queries | run_drive "$seed" "$work/seed.log" >"$work/seed.rows" || fail "the seed store could not be read"
}

# The rows of the four kinds, one JSON line each.
dump_queries() {
  echo "sql SELECT u_id, u_name, u_level, u_puppet, u_hue, u_face0, u_face1, u_face2 FROM Users ORDER BY u_id"
  echo "sql SELECT * FROM Stats_Games WHERE g_duration > 0 ORDER BY g_id"
  echo "sql SELECT id, type, num FROM NewTag ORDER BY id"
  echo "sql SELECT key, value FROM Config ORDER BY rowid"
}

# How many rows of each kind are still there exactly as in the seed: "players=N stats=N
# badges=N config=N", from the dump lines of a case.
kept_rows() {
  python3 - "$work/seed.rows" "$1" <<'PY'
import json, sys
seed = [json.loads(l) for l in open(sys.argv[1]) if l.startswith('[')]
case = [json.loads(l) for l in open(sys.argv[2]) if l.startswith('[')][-4:]
names = ["players", "stats", "badges", "config"]
out = []
for name, before, after in zip(names, seed, case):
    if name == "players":  # a player is kept with its id and name; faces are counted apart
        before = [{"u_id": r["u_id"], "u_name": r["u_name"]} for r in before]
        after = [{"u_id": r["u_id"], "u_name": r["u_name"]} for r in after]
    have = [json.dumps(r, sort_keys=True) for r in after]
    out.append("%s=%d/%d" % (name, sum(1 for r in before if json.dumps(r, sort_keys=True) in have), len(before)))
faces = sum(1 for r in case[0] if all(len(r.get("u_face%d" % i) or "") > 100 for i in range(3)))
print(" ".join(out) + " faces=%d" % faces)
PY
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
# folder, the words the message must hold (an extended regex), the first screen (the home
# screen unless the store kept no finished first run), and how long the start may take.
# The checksums of what was there before are in $work/NAME.before. Prints the rows kept.
check_case() {
  local name="$1" dir="$2" want="$3" first="${4:-MainMenuVYRA}" limit="${5:-120}"
  local log="$work/$name.log" out="$work/$name.out"
  {
    echo "until step=18 $limit"
    echo "wait 1"
    echo "state"
    [ -z "$want" ] || echo "tap 320 480"
    echo "until screen=$first 30"
    echo "expect exited=false"
    echo "state"
    dump_queries
  } | run_drive "$dir" "$log" >"$out" || { cat "$log" >&2; cat "$out" >&2; fail "$name: the start did not reach the first screen"; }
  local message
  message=$(sed -n 1p "$out" | python3 -c 'import json,sys; m=json.loads(sys.stdin.read()).get("message"); print(m or "")')
  if [ -z "$want" ]; then
    [ -z "$message" ] || fail "$name: a message was shown: '$message'"
  else
    echo "$message" | grep -Eq "$want" || fail "$name: the message was '$message', not /$want/"
  fi
  sed -n 2p "$out" | grep -q '"message":null' || fail "$name: the message did not close"
  # The log names the file and says the same.
  grep -q "vyra: storage" "$log" || { cat "$log" >&2; fail "$name: nothing was logged"; }
  # Every file that held data is still there, byte for byte.
  local after="$work/$name.after"
  sums_of "$dir" >"$after"
  local missing
  missing=$(comm -23 "$work/$name.before" "$after" | wc -l)
  [ "$missing" = 0 ] || { ls -laR "$dir" >&2; fail "$name: $missing file(s) that held data are gone or changed"; }
  echo "kept: $name $(kept_rows "$out")"
}

# Records what a folder holds before the start. With a third argument "live", the store
# itself is left out: a start that opens it writes to it, as every start does.
before() {
  if [ "${3:-}" = live ]; then
    find "$2" -type f ! -name vyra3.db -exec sha256sum {} + | awk '{print $1}' | sort >"$work/$1.before"
  else
    sums_of "$2" >"$work/$1.before"
  fi
}
