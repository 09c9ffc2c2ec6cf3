#!/usr/bin/env bash
# A truncated, a corrupted and a wrong-key database file: start-up succeeds on a new
# database and the old file is still there under a new name.
set -euo pipefail
drive="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

make_db() { # a real database made by a first start
  rm -rf "$1"; mkdir -p "$1"
  printf 'until step=18 30\n' | "$drive" --data "$1" >/dev/null
  [ -s "$1/vyra3.db" ]
}
check_start() { # the start reaches its end, and the old file was moved aside, not deleted
  local dir="$1" before="$2"
  printf 'until step=18 30\nexpect-sql SELECT COUNT(*) AS n FROM Config WHERE key <> '"'"'store_salvaged'"'"' => [{"n":13}]\n' | "$drive" --data "$dir" >/dev/null
  local moved
  moved=$(find "$dir" -maxdepth 1 -name 'vyra3-*.db' | head -n 1)
  [ -n "$moved" ] || { echo "no moved-aside file in $dir" >&2; ls -l "$dir" >&2; exit 1; }
  cmp -s "$moved" "$before" || { echo "moved file differs from the broken one" >&2; exit 1; }
}

# Truncated.
make_db "$work/t"
head -c 3000 "$work/t/vyra3.db" > "$work/t.bad"; cp "$work/t.bad" "$work/t/vyra3.db"
check_start "$work/t" "$work/t.bad"

# Corrupted in the middle.
make_db "$work/c"
size=$(stat -c %s "$work/c/vyra3.db")
cp "$work/c/vyra3.db" "$work/c.bad"
dd if=/dev/urandom of="$work/c.bad" bs=1 seek=$((size / 2)) count=512 conv=notrunc status=none
dd if=/dev/urandom of="$work/c.bad" bs=1 seek=0 count=64 conv=notrunc status=none
cp "$work/c.bad" "$work/c/vyra3.db"
check_start "$work/c" "$work/c.bad"

# Wrong key: a database of another installation (its own salt).
make_db "$work/w"
make_db "$work/other"
cp "$work/other/vyra3.db" "$work/w.bad"; cp "$work/w.bad" "$work/w/vyra3.db"
check_start "$work/w" "$work/w.bad"

# The file never begins with the plain SQLite header.
if head -c 16 "$work/other/vyra3.db" | grep -q "SQLite format 3"; then echo "database is not encrypted" >&2; exit 1; fi
