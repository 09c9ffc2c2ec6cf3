"""Sound: music scores and effect recipes under sound/ rendered into assets/music and assets/sfx."""
import os

from common import AssetError, walk  # noqa: F401


def build(source, out):
    os.makedirs(os.path.join(out, "music"), exist_ok=True)
    os.makedirs(os.path.join(out, "sfx"), exist_ok=True)
