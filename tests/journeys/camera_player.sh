#!/usr/bin/env bash
# The first run with a camera: a picture fed through the real camera pipeline is taken three
# times; the three stored faces are JPEG texts that decode to 128 x 128 pictures (the face
# square at one pixel a unit), and the result screen's puppet wears the face.
set -euo pipefail
drive="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
source "$(dirname "$0")/camera_lib.bash"

{ photo_walk Cam; printf '%s\n' "shot $out/result.png" 'sql SELECT u_name, u_level, u_face0, u_face1, u_face2 FROM Users'; } | "$drive" --camera "$here/../data/camera/face.png" > "$out/rows.json"

check_faces "$out/rows.json" Cam
[ -s "$out/result.png" ]
