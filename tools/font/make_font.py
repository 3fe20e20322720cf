#!/usr/bin/env python3
"""Cuts the game's font out of IPA PGothic: the characters the shipped texts use, plus a
fixed set for typed input (ASCII, Latin-1, general punctuation, kana, CJK symbols,
full-width forms and the 2,965 kanji of JIS X 0208 level 1). The result is renamed, as the
IPA Font License asks of a derived font.

    make_font.py --font ipagp.ttf --out tumbleweld-gothic.ttf [--chars-out chars.txt] TEXT_FILE...

Every character of every TEXT_FILE outside ASCII is kept, so a text added to the content or
to the code gets its glyphs at the next build.
"""
import argparse
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Tumbleweld Gothic"
TYPED_RANGES = [
    (0x0020, 0x007E),  # ASCII
    (0x00A0, 0x00FF),  # Latin-1
    (0x2010, 0x2027),  # dashes, quotes, ellipsis
    (0x3000, 0x30FF),  # CJK symbols, hiragana, katakana
    (0xFF01, 0xFF9F),  # full-width forms, half-width katakana
]


def jis_level1_kanji():
    # Rows 16 to 47 of JIS X 0208, reached through EUC-JP.
    kanji = []
    for row in range(0xB0, 0xD0):
        for cell in range(0xA1, 0xFF):
            try:
                kanji.append(bytes([row, cell]).decode("euc_jp"))
            except UnicodeDecodeError:
                pass
    return kanji


def shipped_characters(paths):
    chars = set()
    for path in paths:
        with open(path, encoding="utf-8") as f:
            chars.update(c for c in f.read() if ord(c) > 0x7E)
    return chars


def rename(font):
    names = {1: FAMILY, 3: FAMILY + " Regular", 4: FAMILY, 6: "TumbleweldGothic-Regular"}
    table = font["name"]
    for record in list(table.names):
        if record.nameID in names:
            table.removeNames(nameID=record.nameID)
    for name_id, value in names.items():
        table.setName(value, name_id, 3, 1, 0x409)
        table.setName(value, name_id, 1, 0, 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--font", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--chars-out")
    parser.add_argument("texts", nargs="*")
    args = parser.parse_args()

    codepoints = set()
    for low, high in TYPED_RANGES:
        codepoints.update(range(low, high + 1))
    codepoints.update(ord(c) for c in jis_level1_kanji())
    codepoints.update(ord(c) for c in shipped_characters(args.texts))
    # Control characters and the byte-order mark have no glyph.
    codepoints = {c for c in codepoints if c >= 0x20 and c != 0xFEFF}

    options = subset.Options()
    options.hinting = False  # stb_truetype ignores hinting; it is half the size
    options.notdef_outline = True
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.name_languages = ["*"]
    font = TTFont(args.font)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(codepoints))
    subsetter.subset(font)
    rename(font)
    font.save(args.out)

    if args.chars_out:
        kept = font.getBestCmap()
        with open(args.chars_out, "w", encoding="utf-8") as f:
            f.write("".join(chr(c) for c in sorted(kept)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
