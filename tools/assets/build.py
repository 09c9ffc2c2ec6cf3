#!/usr/bin/env python3
"""The asset build: turns art/, sound/ and lang/ into the packaged assets folder.

Each kind of source has its own module here (art.py, sound.py, lang.py) with a
`build(source, out)` function; they run in that order. A failure names the file and stops
the build with a non-zero exit.
"""
import argparse
import importlib
import os
import sys

MODULES = ["art", "sound", "lang"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True, help="the repository root")
    ap.add_argument("--out", required=True, help="the assets folder to fill")
    ap.add_argument("--only", action="append", help="run only these modules")
    args = ap.parse_args()
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    os.makedirs(args.out, exist_ok=True)
    for name in args.only or MODULES:
        mod = importlib.import_module(name)
        try:
            mod.build(os.path.abspath(args.source), os.path.abspath(args.out))
        except mod.AssetError as e:  # each module raises its own AssetError
            print(f"asset build: {e}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
