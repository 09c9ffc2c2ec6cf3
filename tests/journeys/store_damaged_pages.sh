#!/usr/bin/env bash
# One byte flipped in ten places across a store of two players and four games: the start
# reads back every row it still can into a new store, keeps the damaged file aside as it
# was, and says so with the number of players kept.
source "$(dirname "$0")/store_lib.bash"
make_seed

dir=$(new_case pages)
size=$(stat -c %s "$dir/vyra3.db")
python3 - "$dir/vyra3.db" "$size" <<'PY'
import sys
path, size = sys.argv[1], int(sys.argv[2])
data = bytearray(open(path, 'rb').read())
# Ten places spread over the file, none in its first page (which holds the key's own salt
# and the table of tables: a flip there leaves nothing to read, a case of its own below).
for k in range(10):
    at = 1024 + (size - 1024) * (2 * k + 1) // 20
    data[at] ^= 0x20
open(path, 'wb').write(data)
PY
before pages "$dir"
check_case pages "$dir" "could not be read whole.*Players kept: [0-9]"
ls "$dir" | grep -q '^vyra3-unreadable-1.db$' || fail "pages: the damaged store was not kept aside"

# The first page damaged (the file's header and the root of its table of tables): the rows
# are read from the pages below it, so both players are kept.
dir=$(new_case first_page)
python3 - "$dir/vyra3.db" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
data[600] ^= 0x01
open(sys.argv[1], 'wb').write(data)
PY
before first_page "$dir"
check_case first_page "$dir" "could not be read whole.*Players kept: 2"
