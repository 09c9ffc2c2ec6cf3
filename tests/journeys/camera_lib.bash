# Shared by the camera journeys (sourced, not a journey itself).

# photo_walk NAME: driver lines for a first run through the wizard with a camera: the name,
# the puppet and hue as they come, the three photos, and the skill test left untouched
# (level 1). Had the drawn faces shown instead of the camera, the taps on the capture button
# would take none and no player would be stored.
photo_walk() {
  cat <<DRIVE
until screen=UserList 60
wait 1.5
type $1
enter
wait 1.5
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
tap 320 656
wait 30
DRIVE
}

# check_faces ROWS NAME: the rows of `sql SELECT u_name, u_level, u_face0, u_face1, u_face2
# FROM Users` hold one player NAME at level 1 whose three faces are JPEG texts of 128 x 128.
check_faces() {
  python3 - "$1" "$2" <<'PY'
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
assert len(rows) == 1 and rows[0]["u_name"] == sys.argv[2] and rows[0]["u_level"] == 1, rows
for key in ("u_face0", "u_face1", "u_face2"):
    size = jpeg_size(base64.b64decode(rows[0][key], validate=True))
    assert size == (128, 128), (key, size)
PY
}
