"""Art: the SVG clip files are packaged as they are (the game parses them when first used);
backgrounds under art/bg/ are rendered to pictures of their own size."""
import os
import subprocess

from common import AssetError, copy_if_newer, newer, walk  # noqa: F401


def build(source, out):
    art = os.path.join(source, "art")
    for full, rel in walk(art, [".svg"]):
        if rel.startswith("bg" + os.sep):
            name = os.path.splitext(rel)[0]
            dst = os.path.join(out, name + ".jpg")
            if newer(full, dst):
                os.makedirs(os.path.dirname(dst), exist_ok=True)
                png = dst + ".png"
                r = subprocess.run(["rsvg-convert", "-f", "png", "-o", png, full], capture_output=True, text=True)
                if r.returncode != 0:
                    raise AssetError(f"{full}: {r.stderr.strip()}")
                r = subprocess.run(["convert", png, "-quality", "90", dst], capture_output=True, text=True)
                os.remove(png)
                if r.returncode != 0:
                    raise AssetError(f"{full}: {r.stderr.strip()}")
        else:
            copy_if_newer(full, os.path.join(out, "art", rel))
