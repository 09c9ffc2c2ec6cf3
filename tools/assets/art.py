"""Art: the SVG clip files are packaged as they are (the game parses them when first used).

Backdrops under art/bg/ are drawn on the 640 x 960 design area and rendered at twice that
size: art/bg/NAME.svg becomes bg/NAME.jpg, art/bg/NAME.png.svg becomes bg/NAME.png. Each
backdrop file stands alone; files whose name starts with "_" are drafts and not packaged.
Backdrops render in parallel, since each takes about a second.
"""
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

from common import AssetError, copy_if_newer, newer, walk  # noqa: F401

BG_WIDTH, BG_HEIGHT = 1280, 1920  # twice the design size
JPEG_QUALITY = "88"


def _run(cmd, src, data=None):
    r = subprocess.run(cmd, input=data, capture_output=True)
    if r.returncode != 0:
        raise AssetError(f"{src}: {r.stderr.decode(errors='replace').strip()}")
    return r.stdout


def render_backdrop(src, dst):
    """Renders one backdrop SVG to dst (.png or .jpg) at BG_WIDTH x BG_HEIGHT."""
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    tmp = dst + ".part"
    size = ["-w", str(BG_WIDTH), "-h", str(BG_HEIGHT)]
    if dst.endswith(".png"):
        _run(["rsvg-convert", *size, "-f", "png", "-o", tmp, src], src)
    else:
        png = _run(["rsvg-convert", *size, "-f", "png", src], src)
        _run(["convert", "png:-", "-background", "#fff6e3", "-alpha", "remove", "-strip",
              "-sampling-factor", "4:2:0", "-quality", JPEG_QUALITY, "jpg:" + tmp], src, png)
    os.replace(tmp, dst)


def backdrop_target(rel):
    """The packaged path of a backdrop source relative to art/, or None for a draft."""
    folder, name = os.path.split(rel)
    if name.startswith("_"):
        return None
    if name.endswith(".png.svg"):
        return os.path.join(folder, name[: -len(".svg")])
    return os.path.join(folder, name[: -len(".svg")] + ".jpg")


def build(source, out):
    art = os.path.join(source, "art")
    jobs = []
    for full, rel in walk(art, [".svg"]):
        if rel.startswith("bg" + os.sep):
            target = backdrop_target(rel)
            if target is None:
                continue
            dst = os.path.join(out, target)
            if newer(full, dst) or newer(__file__, dst):  # a change of size or quality redraws all
                jobs.append((full, dst))
        else:
            copy_if_newer(full, os.path.join(out, "art", rel))
    if not jobs:
        return
    with ThreadPoolExecutor(max_workers=min(len(jobs), os.cpu_count() or 4)) as pool:
        for f in [pool.submit(render_backdrop, s, d) for s, d in jobs]:
            f.result()  # re-raises the first AssetError
