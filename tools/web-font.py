#!/usr/bin/python3
"""Cuts the fonts down to the characters the game can show, for the web page.

Usage: web-font.py OUTDIR DATABASE SOURCE...
The characters: every text of the question database, everything under the
SOURCE folders/files (the bank, the city pages, the screens' code), pinyin with
tone marks, ASCII. Writes OUTDIR/laotie-zh.ttf (the Chinese font the desktop
finds first) and OUTDIR/laotie-latin.ttf (the font it falls back to for marks
the Chinese font draws empty, such as the third-tone vowels).
"""
import os
import sqlite3
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ZH_FONT = ("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0)
LATIN_FONT = ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0)
PINYIN = "āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüĀÁǍÀĒÉĚÈĪÍǏÌŌÓǑÒŪÚǓÙǕǗǙǛÜńňǹḿ"
EXTRA = "\ufffd\u3000…—·“”‘’、。，；：？！（）《》「」『』【】〔〕〈〉％"


def chars_of_text(text, out):
    for c in text:
        if ord(c) >= 0x20:
            out.add(c)


def chars_of_database(path, out):
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    db.text_factory = bytes  # the bank keeps its texts in GBK
    tables = [r[0].decode() for r in db.execute("select name from sqlite_master where type='table'")]
    for t in tables:
        for row in db.execute('select * from "%s"' % t.replace('"', '""')):
            for v in row:
                if isinstance(v, str):
                    chars_of_text(v, out)
                elif isinstance(v, bytes):
                    for enc in ("utf-8", "gb18030"):
                        try:
                            chars_of_text(v.decode(enc), out)
                            break
                        except UnicodeDecodeError:
                            pass
    db.close()


def chars_of_sources(root, out):
    paths = [root]
    if os.path.isdir(root):
        paths = [os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs]
    for p in paths:
        if not p.endswith((".txt", ".cpp", ".h", ".csv", ".json", ".md")):
            continue
        with open(p, "rb") as f:
            chars_of_text(f.read().decode("utf-8", "replace"), out)


def cut(font, chars, out_path):
    path, number = font
    opts = subset.Options()
    opts.font_number = number
    opts.notdef_outline = True
    opts.hinting = True
    opts.name_IDs = ["*"]
    opts.layout_features = ["*"]
    opts.glyph_names = False
    f = subset.load_font(path, opts)
    s = subset.Subsetter(opts)
    cmap = f.getBestCmap()
    s.populate(unicodes=[ord(c) for c in chars if ord(c) in cmap])
    s.subset(f)
    subset.save_font(f, out_path, opts)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    outdir, database, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update(PINYIN)
    chars.update(EXTRA)
    chars_of_database(database, chars)
    for s in sources:
        chars_of_sources(s, chars)
    os.makedirs(outdir, exist_ok=True)
    cut(ZH_FONT, chars, os.path.join(outdir, "laotie-zh.ttf"))
    cut(LATIN_FONT, chars, os.path.join(outdir, "laotie-latin.ttf"))
    print("web-font: %d characters" % len(chars), file=sys.stderr)


if __name__ == "__main__":
    main()
