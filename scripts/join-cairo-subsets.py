#!/usr/bin/python3
# Makes assets/fonts/Cairo-*.ttf from the web subsets of the Cairo font (the npm package
# @fontsource/cairo, unpacked): per weight, the Latin, Latin Extended and Arabic subsets joined
# into one TrueType file, so one family covers both scripts on every platform's font loader.
# Needs python3-fonttools and python3-brotli. Usage: join-cairo-subsets.py <package>/files <out>
import sys
import tempfile

from fontTools.merge import Merger
from fontTools.ttLib import TTFont

STYLES = {400: "Regular", 500: "Medium", 600: "SemiBold", 700: "Bold", 800: "ExtraBold"}
SUBSETS = ("latin", "latin-ext", "arabic")


def join(source, target):
    with tempfile.TemporaryDirectory() as scratch:
        for weight, style in STYLES.items():
            parts = []
            for subset in SUBSETS:
                font = TTFont(f"{source}/cairo-{subset}-{weight}-normal.woff2")
                font.flavor = None
                parts.append(f"{scratch}/{subset}-{weight}.ttf")
                font.save(parts[-1])
            Merger().merge(parts).save(f"{target}/Cairo-{style}.ttf")


if __name__ == "__main__":
    join(sys.argv[1], sys.argv[2])
