#!/usr/bin/env bash
# The store locked by another program for 3 s of wall time while the game starts: the start
# waits on the loading screen, trying again, and goes on as soon as the lock is let go, with
# every row there and nothing set aside.
source "$(dirname "$0")/store_lib.bash"
make_seed

dir=$(new_case locked)
before locked "$dir" live
# The engine's own lock bytes, held the way another connection holds them for writing.
python3 - "$dir/vyra3.db" "$work/locked.ready" <<'PY' &
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_EX, 512, 0x40000000)
open(sys.argv[2], "w").close()
time.sleep(3)
fcntl.lockf(fd, fcntl.LOCK_UN, 512, 0x40000000)
PY
locker=$!
for _ in $(seq 100); do [ -e "$work/locked.ready" ] && break; sleep 0.05; done
[ -e "$work/locked.ready" ] || fail "locked: the lock was not taken"
started=$(date +%s.%N)
# The clock of the driver runs free while the loading screen waits: 3 s of wall time are
# many simulated seconds.
check_case locked "$dir" "" MainMenuVYRA 100000
wait "$locker"
grep -q "in use by another program" "$work/locked.log" || fail "locked: the start did not meet the lock"
python3 -c "import sys; sys.exit(0 if float('$(date +%s.%N)') - float('$started') >= 3 else 1)" || fail "locked: the start did not wait"
[ -z "$(ls "$dir" | grep unreadable || true)" ] || fail "locked: a busy store was set aside"
