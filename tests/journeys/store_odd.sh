#!/usr/bin/env bash
# A folder, a pipe or a file that cannot be read where the store should be: it is set aside as it is and the start goes
# on with a new store. Where it cannot be moved (the folder is read-only), the game runs on a
# store in memory and says so.
source "$(dirname "$0")/store_lib.bash"
make_seed

dir=$(new_case store_folder)
mv "$dir/vyra3.db" "$work/store_folder.db"
mkdir "$dir/vyra3.db"
cp "$work/store_folder.db" "$dir/vyra3.db/inside.db"
before store_folder "$dir"
check_case store_folder "$dir" "could not be read whole.*Players kept: 0" UserList
[ -f "$dir/vyra3-unreadable-1.db/inside.db" ] || fail "store_folder: the folder was not kept aside whole"

dir=$(new_case store_fifo)
rm "$dir/vyra3.db"
mkfifo "$dir/vyra3.db"
before store_fifo "$dir"
check_case store_fifo "$dir" "could not be read whole.*Players kept: 0" UserList
[ -p "$dir/vyra3-unreadable-1.db" ] || fail "store_fifo: the pipe was not kept aside"

modes_bind "the unreadable and the unmovable store" || exit 0

dir=$(new_case store_unreadable)
chmod 000 "$dir/vyra3.db"
before store_unreadable "$dir"
check_case store_unreadable "$dir" "could not be read whole.*Players kept: 0" UserList
[ -f "$dir/vyra3-unreadable-1.db" ] || fail "store_unreadable: the file was not kept aside"

dir=$(new_case fifo_stuck)
rm "$dir/vyra3.db"
mkfifo "$dir/vyra3.db"
chmod 555 "$dir"
before fifo_stuck "$dir"
check_case fifo_stuck "$dir" "could not be opened.*nothing will be kept" UserList
[ -p "$dir/vyra3.db" ] || fail "fifo_stuck: the pipe is gone"
grep -q "in memory" "$work/fifo_stuck.log" || fail "fifo_stuck: the log does not say the store is in memory"
