"""Helpers shared by the asset modules."""
import os
import shutil


class AssetError(Exception):
    """A broken source file: the message names the file (and line where known)."""


def newer(src, dst):
    """True when dst is missing or older than src."""
    return not os.path.exists(dst) or os.path.getmtime(src) > os.path.getmtime(dst)


def copy_if_newer(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if newer(src, dst):
        shutil.copy2(src, dst)


def walk(folder, suffixes):
    """Every file below folder ending in one of suffixes, sorted, as (full, relative) paths."""
    found = []
    if not os.path.isdir(folder):
        return found
    for root, _, files in os.walk(folder):
        for f in files:
            if f.endswith(tuple(suffixes)):
                full = os.path.join(root, f)
                found.append((full, os.path.relpath(full, folder)))
    return sorted(found)
