#!/usr/bin/env bash
# The first run with a camera: a picture fed through the real camera pipeline is taken three
# times; the three stored faces are JPEG texts that decode to 128 x 128 pictures (the face
# square at one pixel a unit), and the result screen's puppet wears the face.
set -euo pipefail
drive="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

"$drive" --camera "$here/../data/camera/face.png" > "$out/rows.json" <<DRIVE
until screen=UserList 60
wait 1.5
type Cam
enter
wait 1.5
# Puppet and hue as they come, then the three photos.
tap 115 620
wait 1
tap 320 864
wait 4
tap 320 864
wait 3
tap 320 864
wait 3
tap 320 864
wait 4
# The skill test, left untouched: level 1.
tap 320 656
wait 30
shot $out/result.png
sql SELECT u_name, u_level, u_face0, u_face1, u_face2 FROM Users
DRIVE

python3 - "$out/rows.json" <<'PY'
import base64, json, sys

def jpeg_size(data):
    assert data[:2] == b"\xff\xd8", "not a JPEG"
    i = 2
    while i < len(data):
        marker, length = data[i + 1], int.from_bytes(data[i + 2:i + 4], "big")
        if marker in (0xC0, 0xC1, 0xC2):
            return int.from_bytes(data[i + 7:i + 9], "big"), int.from_bytes(data[i + 5:i + 7], "big")
        i += 2 + length
    raise AssertionError("no frame header")

rows = json.load(open(sys.argv[1]))
assert len(rows) == 1 and rows[0]["u_name"] == "Cam" and rows[0]["u_level"] == 1, rows
for key in ("u_face0", "u_face1", "u_face2"):
    size = jpeg_size(base64.b64decode(rows[0][key], validate=True))
    assert size == (128, 128), (key, size)
PY
[ -s "$out/result.png" ]
