#!/usr/bin/env python3
"""Converts the Shinonome 16-dot bitmap fonts into model/font_data.cpp.

Run by hand when the glyph table has to be made again, such as after a new
kanji in program/texts/texts.h or backends/sdl/texts_of_the_window.h:

    sudo apt-get install xfonts-shinonome pcf2bdf
    python3 tools/make_font.py > model/font_data.cpp

Inputs: shnm8x16r (JIS X 0201: ASCII and half-width katakana, 8 x 16) and
shnmk16 (JIS X 0208, 16 x 16), both public domain.  The output holds the
Unicode scalar of every Shift-JIS character of code page 932 (the trace writes
text in UTF-8), as a table indexed by the code's bytes; the glyphs as rows of
bits; and the pairs of one-byte and two-byte characters that are the same
character in two widths.

Of the kanji only those of the program's texts (and the window's own) are kept: nothing else can put
a kanji on the screen (keys type ASCII), and the other six thousand would be
most of the web page's download.  Every glyph outside the kanji rows stays.
"""
import gzip
import pathlib
import re
import subprocess
import sys
import tempfile
import unicodedata

FONT_DIR = "/usr/share/fonts/X11/misc"
ROOT = pathlib.Path(__file__).resolve().parent.parent
# The program's texts, and the few the window shows for itself (the pause mark, notices).
TEXTS = [ROOT / "program" / "texts" / "texts.h", ROOT / "backends" / "sdl" / "texts_of_the_window.h"]
ASCENT = 14  # both fonts: 14 pixels above the baseline, 2 below
FIRST_KANJI = 0x889F  # 亜, the start of JIS X 0208 row 16

ONE_BYTE = list(range(0x20, 0x7F)) + list(range(0xA1, 0xE0))
LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))


def read_bdf(name):
    """Returns {encoding: [row bits as int]} with 16 rows per glyph, aligned to the cell."""
    with gzip.open(f"{FONT_DIR}/{name}.pcf.gz") as f, tempfile.NamedTemporaryFile(suffix=".pcf") as pcf:
        pcf.write(f.read())
        pcf.flush()
        bdf = subprocess.run(["pcf2bdf", pcf.name], check=True, capture_output=True, text=True).stdout
    glyphs, enc, bbx, rows, in_bitmap = {}, None, None, [], False
    for line in bdf.splitlines():
        word = line.split()
        if not word:
            continue
        if word[0] == "ENCODING":
            enc = int(word[1])
        elif word[0] == "BBX":
            bbx = tuple(int(v) for v in word[1:5])
        elif word[0] == "BITMAP":
            in_bitmap, rows = True, []
        elif word[0] == "ENDCHAR":
            width, height, xoff, yoff = bbx
            cell = [0] * 16
            top = ASCENT - (yoff + height)
            bytes_per_row = (width + 7) // 8
            for i, row in enumerate(rows):
                y = top + i
                if 0 <= y < 16:
                    bits = int(row, 16) >> (bytes_per_row * 8 - width)  # right-align the row's bits
                    cell[y] = bits << max(0, 16 - width - xoff) if xoff >= 0 else bits
            glyphs[enc] = cell
            in_bitmap = False
        elif in_bitmap:
            rows.append(word[0])
    return glyphs


def jis_to_sjis(code):
    row, cell = code >> 8, code & 0xFF
    lead = ((row + 1) >> 1) + (0x70 if row <= 0x5E else 0xB0)
    trail = cell + (0x1F if row & 1 else 0x7E)
    if row & 1 and trail >= 0x7F:
        trail += 1
    return (lead << 8) | trail


def cp932_char(code):
    raw = bytes([code]) if code < 0x100 else bytes([code >> 8, code & 0xFF])
    try:
        text = raw.decode("cp932")
    except UnicodeDecodeError:
        return None
    return text if len(text) == 1 else None


def scalar(code):
    char = cp932_char(code)
    return ord(char) if char else 0


def text_kanji():
    """The two-byte codes of the kanji in the texts, read from their byte literals (the
    literals written in ASCII with \\x escapes; the UTF-8 ones beside them only read)."""
    literals = []
    for texts in TEXTS:
        found = [literal for literal in re.findall(r'"((?:[^"\\]|\\x[0-9a-fA-F]{2})*)"', texts.read_text(encoding="utf-8"))
                 if literal.isascii() and "\\x" in literal]
        if not found:
            sys.exit(f"make_font: no texts found in {texts}")
        literals += found
    kanji = set()
    for literal in literals:
        raw = bytes(int(part[2:], 16) if part.startswith("\\x") else ord(part)
                    for part in re.findall(r"\\x[0-9a-fA-F]{2}|.", literal))
        pos = 0
        while pos < len(raw):
            if (0x81 <= raw[pos] <= 0x9F or 0xE0 <= raw[pos] <= 0xFC) and pos + 1 < len(raw):
                code = raw[pos] << 8 | raw[pos + 1]
                if code >= FIRST_KANJI:
                    kanji.add(code)
                pos += 2
            else:
                pos += 1
    return kanji


def width_pairs(wide):
    """One-byte characters and their full-width twins: ASCII by the full-width block,
    half-width katakana by their compatibility decomposition."""
    pairs = []
    for code in ONE_BYTE:
        char = cp932_char(code)
        if code == 0x20:
            full = "\u3000"
        elif code < 0x7F:
            full = chr(ord(char) + 0xFEE0)
        else:
            full = unicodedata.normalize("NFKC", char)
        try:
            raw = full.encode("cp932")
        except UnicodeEncodeError:
            continue
        if len(raw) == 2 and (raw[0] << 8 | raw[1]) in wide:
            pairs.append((code, raw[0] << 8 | raw[1]))
    return pairs


def write_rows(out, values, per_line):
    for start in range(0, len(values), per_line):
        out.write("    " + " ".join(f"0x{v:04x}," for v in values[start:start + per_line]) + "\n")


def main():
    narrow = read_bdf("shnm8x16r")
    wide = {jis_to_sjis(jis): cell for jis, cell in read_bdf("shnmk16").items() if jis >= 0x2121}
    kanji = text_kanji()
    missing = sorted(code for code in kanji if code not in wide)
    if missing:
        sys.exit("make_font: the font has no glyph for " + ", ".join(f"0x{code:04x}" for code in missing))

    glyphs = [(code, [bits & 0xFF00 for bits in narrow[code]]) for code in ONE_BYTE if code in narrow]
    glyphs += [(code, [bits & 0xFFFF for bits in wide[code]]) for code in sorted(wide)
               if cp932_char(code) and (code < FIRST_KANJI or code in kanji)]

    out = sys.stdout
    out.write("// Generated by tools/make_font.py from the Shinonome 16-dot fonts\n")
    out.write("// (shnm8x16r, shnmk16; Debian package xfonts-shinonome). Do not edit.\n")
    out.write("// Font data: public domain, by Yasuyuki Furukawa and the /efont/ project.\n")
    out.write('#include "font_data.h"\n\nnamespace soridora::font_data {\n\n')

    out.write("const std::uint16_t kOneByteScalars[256] = {\n")
    write_rows(out, [scalar(code) if code in ONE_BYTE else 0 for code in range(256)], 16)
    out.write("};\n\n")
    out.write("const std::uint16_t kTwoByteScalars[kLeadCount][kTrailCount] = {\n")
    for lead in LEADS:
        out.write(f"    {{  // lead 0x{lead:02x}\n")
        write_rows(out, [scalar(lead << 8 | trail) for trail in TRAILS], 12)
        out.write("    },\n")
    out.write("};\n\n")

    out.write("const GlyphRecord kGlyphs[] = {\n")
    for code, rows in glyphs:
        width = 16 if code > 0xFF else 8
        bits = ", ".join(f"0x{row:04x}" for row in rows)
        out.write(f"    {{0x{code:04x}, {{{width}, {{{{{bits}}}}}}}}},\n")
    out.write("};\nconst std::size_t kGlyphCount = sizeof kGlyphs / sizeof kGlyphs[0];\n\n")

    out.write("const WidthPair kWidthPairs[] = {\n")
    for one, two in width_pairs(wide):
        out.write(f"    {{0x{one:02x}, 0x{two:04x}}},\n")
    out.write("};\nconst std::size_t kWidthPairCount = sizeof kWidthPairs / sizeof kWidthPairs[0];\n\n")
    out.write("}  // namespace soridora::font_data\n")


if __name__ == "__main__":
    main()
