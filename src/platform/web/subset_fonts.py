#!/usr/bin/env python3
"""The page's fonts: DejaVu Sans cut down to the characters the game can show.

python3 subset_fonts.py ASSETS_DIR FONT_DIR OUT_DIR

The whole faces are 1.4 MB of the page's download; the game's texts are written in Latin script, so the
page keeps Latin (with Latin-1 and Latin Extended-A for names and accents), punctuation, currency signs,
arrows and geometric shapes, plus any other character that the designer data uses. Hinting is dropped
(stb_truetype does not read it); kerning stays. Uses fontTools (Debian's fonttools).
"""
import pathlib
import sys

from fontTools import subset

FACES = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]
# Blocks every text may draw from, whatever the data holds today (remote texts, numbers, symbols).
RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2000, 0x206F), (0x20A0, 0x20CF), (0x2190, 0x21FF),
          (0x25A0, 0x25FF)]


def used_characters(assets):
    found = set()
    # Every character of the files, comments included (the data allows // comments): a few glyphs too
    # many cost nothing, one too few shows as a box.
    for path in sorted(pathlib.Path(assets).rglob("*.json")):
        try:
            text = path.read_text(encoding="utf-8")
        except UnicodeDecodeError as e:
            sys.exit(f"subset_fonts: {path} is not UTF-8: {e}")
        found.update(ord(ch) for ch in text if ord(ch) >= 0x20)
    return found


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: subset_fonts.py ASSETS_DIR FONT_DIR OUT_DIR")
    assets, fonts, out = (pathlib.Path(a) for a in sys.argv[1:])
    codepoints = used_characters(assets)
    for low, high in RANGES:
        codepoints.update(range(low, high + 1))
    out.mkdir(parents=True, exist_ok=True)
    options = subset.Options()
    options.hinting = False
    options.layout_features = ["kern"]
    options.notdef_outline = True  # a character outside the set shows as a box, not as nothing
    for face in FACES:
        font = subset.load_font(str(fonts / face), options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(codepoints))
        subsetter.subset(font)
        subset.save_font(font, str(out / face), options)


if __name__ == "__main__":
    main()
