#!/usr/bin/env bash
# A store that can be read but not written, as a read-only file, in a read-only folder and
# past the file-size limit: everything is read, the player is told once that nothing played
# now is kept, play goes on, and the files stay as they were.
source "$(dirname "$0")/store_lib.bash"
make_seed

# A store larger than the file-size limit: a write that failed part way could not be undone
# there, and every read after it would fail; so it is not written at all. A game played on it
# is said not to be kept, and what is read after that still answers.
dir=$(new_case size_limit)
before size_limit "$dir"
fsize_kb=$(( $(stat -c %s "$dir/vyra3.db") / 1024 - 8 ))
check_case size_limit "$dir" "can be read but not changed"
state=$({
  echo "until step=18 60"; echo "wait 1"; echo "tap 320 480"; echo "until screen=MainMenuVYRA 30"
  echo "game 101 0"; echo "start"; echo "until phase=result 70"; echo "wait 2"; echo "state"
  echo 'expect-sql SELECT COUNT(*) AS n FROM Stats_Games WHERE g_duration > 0 => [{"n":4}]'
  echo 'expect-sql SELECT COUNT(*) AS n FROM Users => [{"n":2}]'
} | run_drive "$dir" "$work/size_limit_play.log") || { cat "$work/size_limit_play.log" >&2; fail "size_limit: the game or a read after it failed"; }
echo "$state" | grep -q '"message":"[^"]*could not be saved' || fail "size_limit: the lost game was not said: $state"
sums_of "$dir" | cmp -s - "$work/size_limit.before" || fail "size_limit: a file changed"
fsize_kb=

modes_bind "the read-only store" || exit 0

dir=$(new_case readonly_file)
chmod 444 "$dir/vyra3.db"
before readonly_file "$dir"
check_case readonly_file "$dir" "can be read but not changed"
[ "$(grep -c "can be read but not written" "$work/readonly_file.log")" = 1 ] || fail "readonly_file: not said once"

dir=$(new_case readonly_folder)
chmod 555 "$dir"
before readonly_folder "$dir"
check_case readonly_folder "$dir" "can be read but not changed"
[ "$(ls "$dir" | wc -l)" = 2 ] || fail "readonly_folder: something was added"
