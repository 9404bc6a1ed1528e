#!/usr/bin/python3
"""Cuts the game's font down to the characters the game can show, for the browser build to
download: the Chinese font is 5 MB, the characters of the game's own texts a few dozen KB.

usage: subset_font.py FONT OUTPUT FOLDER...
Every character of every text file under the folders is kept, with printable ASCII and the common
full-width punctuation (numbers, names and messages are put together at run time).
"""
import os
import sys

from fontTools import subset

TEXT_SUFFIXES = (".json", ".cpp", ".hpp", ".h", ".txt")


def characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update("，。！？：；、（）《》“”‘’…—·～　０１２３４５６７８９")
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(ch for ch in f.read() if ord(ch) >= 0x80)
    return "".join(sorted(chars))


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    font, output, folders = argv[1], argv[2], argv[3:]
    options = subset.Options()
    options.font_number = 0
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    loaded = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters(folders))
    subsetter.subset(loaded)
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    subset.save_font(loaded, output + ".part", options)
    os.replace(output + ".part", output)


if __name__ == "__main__":
    main(sys.argv)
