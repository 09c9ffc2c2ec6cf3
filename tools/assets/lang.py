"""Language files: lang/text_XX.xml are packaged as they are."""
import os

from common import AssetError, copy_if_newer, walk  # noqa: F401


def build(source, out):
    for full, rel in walk(os.path.join(source, "lang"), [".xml"]):
        copy_if_newer(full, os.path.join(out, "lang", rel))
