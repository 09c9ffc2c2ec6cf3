#!/usr/bin/env bash
# A camera whose picture is 8000 x 8000 pixels: the pipeline scales it down before the
# application sees it, so the photo step runs as with a small one and the three stored faces
# are 128 x 128 JPEG texts of that picture.
set -euo pipefail
drive="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
source "$(dirname "$0")/camera_lib.bash"

# The picture: a plain face drawn with SDL and saved by SDL_image as a JPEG.
python3 - "$out/huge.jpg" <<'PY'
import ctypes, sys
sdl = ctypes.CDLL("libSDL2-2.0.so.0")
img = ctypes.CDLL("libSDL2_image-2.0.so.0")
sdl.SDL_CreateRGBSurfaceWithFormat.restype = ctypes.c_void_p
sdl.SDL_CreateRGBSurfaceWithFormat.argtypes = [ctypes.c_uint32, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_uint32]
sdl.SDL_FillRect.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint32]
img.IMG_SaveJPG.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("w", ctypes.c_int), ("h", ctypes.c_int)]
side = 8000
surface = sdl.SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, 0x16161804)  # RGB888
assert surface
sdl.SDL_FillRect(surface, None, 0xE8C39E)
for x, y, w, h, colour in [(0.3, 0.35, 0.1, 0.1, 0x202020), (0.6, 0.35, 0.1, 0.1, 0x202020),
                           (0.35, 0.65, 0.3, 0.06, 0xA03030)]:
    sdl.SDL_FillRect(surface, ctypes.byref(Rect(int(x * side), int(y * side), int(w * side), int(h * side))), colour)
assert img.IMG_SaveJPG(surface, sys.argv[1].encode(), 85) == 0
PY

{ photo_walk Big; printf '%s\n' 'sql SELECT u_name, u_level, u_face0, u_face1, u_face2 FROM Users'; } | "$drive" --camera "$out/huge.jpg" > "$out/rows.json"

check_faces "$out/rows.json" Big
