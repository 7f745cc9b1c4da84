#!/usr/bin/env python3
"""Writes resources/fonts/MathFontData.inc: the typographic data of the
product fonts that the layout reads at run time, taken from the MATH table of
TeX Gyre Termes Math (the source of the math glyphs):

- the italic correction of every glyph of the italic fonts, in thousandths
  of an em: for glyphs taken from the math font, its own correction; for the
  letters of the italic text font, the correction of the same letter of the
  math italic alphabet (the outlines are the same);
- the step between the signs of a multiple integral drawn from a fixed-size
  integral glyph: how much further right the source font's double integral
  reaches than its single one.

usage: gen_math_data.py [out.inc]   (run by hand after the glyph map changes)
"""
import os
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, HERE)
from glyphs import SEARCH, macroman_to_unicode  # noqa: E402

# The generated fonts whose glyphs are drawn slanted.
ITALIC_FONTS = ['ZUZuvodurEzo Italic', 'ZUZuvodurEzo Bold Italic', 'QNCenturyOldGreek Italic',
                'QNCenturyOldGreek Bold Italic']


def find(fname):
    for d in SEARCH:
        p = os.path.join(d, fname)
        if os.path.exists(p):
            return p
    raise SystemExit('font not found: ' + fname)


# Single integral glyphs of the source fonts and their double integrals.
DOUBLE_INTEGRALS = {'stix-math:uni222B': 'uni222C', 'termes-math:integral': 'uni222C',
                    'dejavu-math:integral': 'uni222C'}
INTEGRAL_FONT = 'ZURizadide2'


def source_files():
    files = {}
    for line in open(os.path.join(ROOT, 'resources', 'fonts', 'sources.tsv'), encoding='utf-8'):
        if line.startswith('#') or not line.strip():
            continue
        key, fname = line.split('\t')[:2]
        files[key] = fname
    return files


def ink_right(font, glyph):
    gs = font.getGlyphSet()
    pen = BoundsPen(gs)
    gs[glyph].draw(pen)
    return pen.bounds[2]


def math_italic(cp, bold=False):
    """The code point of a Latin letter in the math (bold) italic alphabet."""
    if ord('a') <= cp <= ord('z'):
        if bold:
            return 0x1D482 + cp - ord('a')
        return 0x210E if cp == ord('h') else 0x1D44E + cp - ord('a')
    if ord('A') <= cp <= ord('Z'):
        return (0x1D468 if bold else 0x1D434) + cp - ord('A')
    return None


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'resources', 'fonts', 'MathFontData.inc')
    math = TTFont(find('texgyretermes-math.otf'))
    upem = math['head'].unitsPerEm
    table = math['MATH'].table
    ic = table.MathGlyphInfo.MathItalicsCorrectionInfo
    corr = {g: v.Value for g, v in zip(ic.Coverage.glyphs, ic.ItalicsCorrection)}
    cmap = math.getBestCmap()

    def per_mille(v):
        return int(round(v * 1000.0 / upem))

    rows = []
    entries = []
    for line in open(os.path.join(ROOT, 'resources', 'fonts', 'glyphmap.tsv'), encoding='utf-8'):
        if line.startswith('#') or not line.strip():
            continue
        entries.append(line.rstrip('\n').split('\t')[:3])
    # Codes a font lists one by one; its '*' rule fills only the others.
    listed = {(e[0], int(e[1])) for e in entries if e[1] != '*'}
    for font, code, source in entries:
        if font not in ITALIC_FONTS:
            continue
        if code == '*':
            key = source.split(':', 1)[1] if ':' in source else ''
            if not key.startswith('termes-'):
                continue
            for c in list(range(65, 91)) + list(range(97, 123)):
                if (font, c) in listed:
                    continue
                g = cmap.get(math_italic(macroman_to_unicode(c), 'Bold' in font))
                if g in corr and corr[g] > 0:
                    rows.append((font, c, per_mille(corr[g])))
            continue
        if not source.startswith('termes-math:'):
            continue
        g = source.split(':', 1)[1]
        for mark in '*@~%#>+':
            g = g.split(mark)[0]
        if g in corr and corr[g] > 0:
            rows.append((font, int(code), per_mille(corr[g])))

    seen = set()
    uniq = []
    for r in rows:
        if (r[0], r[1]) not in seen:
            seen.add((r[0], r[1]))
            uniq.append(r)
    uniq.sort()

    # The last row of a code is the one the generator keeps.
    last = {}
    for font, code, source in entries:
        if font == INTEGRAL_FONT and code != '*':
            last[int(code)] = source
    files = source_files()
    steps = []
    for code, source in sorted(last.items()):
        if source not in DOUBLE_INTEGRALS:
            continue
        key, single = source.split(':', 1)
        src = TTFont(find(files[key]))
        em = src['head'].unitsPerEm
        step = ink_right(src, DOUBLE_INTEGRALS[source]) - ink_right(src, single)
        steps.append((INTEGRAL_FONT, code, int(round(step * 1000.0 / em))))

    with open(out, 'w', encoding='utf-8') as f:
        f.write('// Generated by tools/fonts/gen_math_data.py from the MATH table of TeX Gyre\n')
        f.write('// Termes Math; do not edit.  Lengths in thousandths of an em.\n')
        f.write('#ifdef QN_ITALIC_CORRECTION\n')
        for font, code, v in uniq:
            f.write('QN_ITALIC_CORRECTION("%s", %d, %d)\n' % (font, code, v))
        f.write('#endif\n#ifdef QN_INTEGRAL_STEP\n')
        for font, code, v in steps:
            f.write('QN_INTEGRAL_STEP("%s", %d, %d)\n' % (font, code, v))
        f.write('#endif\n')
    print('%s: %d italic corrections' % (out, len(uniq)))


if __name__ == '__main__':
    main()
