#!/usr/bin/env python3
"""Generates the product's math and text fonts (OpenType/CFF) from free fonts
that Debian ships, as resources/fonts/fonts.tsv and glyphmap.tsv describe.

usage: generate_fonts.py --root <source tree> --out <folder> [--source-dir DIR]...

Every font carries a Mac Roman (1,0) cmap and a CFF Encoding that map its
8-bit codes to its glyphs, so FreeType, fontconfig and Ghostscript all see the
same code -> glyph mapping; the text fonts add a Unicode cmap.
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from fontTools.fontBuilder import FontBuilder  # noqa: E402
from fontTools.pens.t2CharStringPen import T2CharStringPen  # noqa: E402
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable  # noqa: E402

import glyphs  # noqa: E402

ASCENT, DESCENT, LINEGAP = 891, 216, 42
VERSION = 'Version 1.000'


def read_tsv(path):
    rows = []
    for line in open(path, encoding='utf-8'):
        if line.startswith('#') or not line.strip():
            continue
        rows.append(line.rstrip('\n').split('\t'))
    return rows


def glyph_maps(root):
    maps = {}
    for font, code, spec, what in read_tsv(os.path.join(root, 'resources/fonts/glyphmap.tsv')):
        m = maps.setdefault(font, {'codes': {}, 'rules': []})
        if code == '*':
            m['rules'].append(spec)
        else:
            c = int(code)
            if not 33 <= c <= 255:
                raise SystemExit(f'glyphmap: code {c} of {font} out of range')
            m['codes'][c] = (spec, what)
    return maps


def render_map(renderer, sources, m):
    """code -> Glyph for one glyph map."""
    out = {}
    for code, (spec, what) in sorted(m['codes'].items()):
        try:
            g = renderer.render(spec)
        except KeyError as e:
            raise SystemExit(f'glyphmap: {spec} ({what}): no glyph {e}')
        bb = g.bounds()
        if bb and (g.advance < 1 or bb[2] < 0):
            # a combining mark: give it its own width so that it can stand alone
            g = g.translated(40 - bb[0], 0)
            g.advance = bb[2] - bb[0] + 80
        out[code] = g
    for rule in m['rules']:
        kind, key = rule.split(':', 1)
        src = sources.get(key)
        last = 255 if kind == 'macroman' else 126
        for code in range(32, last + 1):
            if code in out or code == 127:
                continue
            u = glyphs.macroman_to_unicode(code)
            name = src.cmap.get(u)
            if name:
                out[code] = src.outline(name)
    return out


def build_font(path, row, drawn, is_text):
    fname, family, style, full, psname, weight, italic = row[:7]
    weight, italic = int(weight), italic == '1'
    order = ['.notdef', 'space']
    names = {32: 'space'}
    for code in sorted(drawn):
        if code == 32:
            continue
        names[code] = f'c{code:03d}'
        order.append(names[code])
    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder(order)
    charstrings, metrics = {}, {}

    def put(name, g):
        pen = T2CharStringPen(round(g.advance), None)
        g.draw(pen)
        charstrings[name] = pen.getCharString()
        bb = g.bounds()
        metrics[name] = (round(g.advance), round(bb[0]) if bb else 0)

    put('.notdef', glyphs.Glyph([[('M', (50, 0)), ('L', (450, 0)), ('L', (450, 700)), ('L', (50, 700))],
                                 [('M', (100, 50)), ('L', (100, 650)), ('L', (400, 650)), ('L', (400, 50))]], 500))
    put('space', drawn.get(32) or glyphs.Glyph([], 250))
    for code, name in names.items():
        if code != 32:
            put(name, drawn[code])
    # Mac Roman's non-breaking space is a space in every font
    names.setdefault(202, 'space')
    fb.setupCFF(psname, {'FullName': full, 'FamilyName': family, 'Weight': style, 'version': '1.000',
                         'Notice': 'Generated for Quillnote Deskmate from free fonts; see the README'},
                charstrings, {})
    top = fb.font['CFF '].cff.topDictIndex[0]
    enc = ['.notdef'] * 256
    for code, name in names.items():
        enc[code] = name
    top.Encoding = enc
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=LINEGAP)
    # cmaps: Mac Roman (the 8-bit codes), and Unicode for the text fonts or the
    # Windows symbol range (0xF000 + code) for the symbol fonts
    mac = CmapSubtable.newSubtable(0)
    mac.platformID, mac.platEncID, mac.language = 1, 0, 0
    mac.cmap = {c: n for c, n in names.items()}
    win = CmapSubtable.newSubtable(4)
    win.platformID, win.language = 3, 0
    if is_text:
        win.platEncID = 1
        win.cmap = {glyphs.macroman_to_unicode(c): n for c, n in names.items()}
    else:
        win.platEncID = 0
        win.cmap = {0xF000 + c: n for c, n in names.items()}
    from fontTools.ttLib import newTable
    cmap = newTable('cmap')
    cmap.tableVersion = 0
    cmap.tables = [mac, win]
    fb.font['cmap'] = cmap
    nm = {'familyName': family, 'styleName': style, 'uniqueFontIdentifier': f'Quillnote: {full}',
          'fullName': full, 'psName': psname, 'version': VERSION}
    if style not in ('Regular', 'Bold', 'Italic', 'Bold Italic'):
        nm['familyName'] = f'{family} {style}'
        nm['styleName'] = 'Regular'
        nm['typographicFamily'] = family
        nm['typographicSubfamily'] = style
    fb.setupNameTable(nm, mac=True)
    fs = (1 if italic else 0) | (32 if weight >= 700 and style in ('Bold', 'Bold Italic') else 0)
    if fs == 0:
        fs = 64
    fb.setupOS2(usWeightClass=weight, fsSelection=fs, fsType=0, sTypoAscender=ASCENT, sTypoDescender=-DESCENT,
                sTypoLineGap=LINEGAP, usWinAscent=ASCENT + LINEGAP, usWinDescent=DESCENT,
                achVendID='QNDM', ulCodePageRange1=(1 << 31) if not is_text else 1,
                ulUnicodeRange1=0 if not is_text else 3)
    fb.setupPost(isFixedPitch=0, italicAngle=-12 if italic else 0)
    fb.font['head'].macStyle = (1 if weight >= 700 else 0) | (2 if italic else 0)
    tmp = path + '.tmp'
    fb.save(tmp)
    os.replace(tmp, path)


def write_svg_font(path, row, drawn):
    """The font's glyphs as an SVG font; each glyph's "unicode" names its 8-bit
    code as the text of a hexadecimal character reference."""
    from fontTools.pens.svgPathPen import SVGPathPen
    from xml.sax.saxutils import quoteattr
    family, style = row[1], row[2]
    weight = 'bold' if int(row[5]) >= 700 else 'normal'
    italic = 'italic' if row[6] == '1' else 'normal'
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<font id={quoteattr(row[4])} horiz-adv-x="500">',
           f'<font-face font-family={quoteattr(family)} font-weight="{weight}" font-style="{italic}" '
           f'units-per-em="1000" ascent="{ASCENT}" descent="{-DESCENT}"/>',
           '<missing-glyph horiz-adv-x="500"/>']
    for code in sorted(drawn):
        g = drawn[code]
        pen = SVGPathPen(None)
        g.draw(pen)
        out.append(f'<glyph unicode="&amp;#x{code:X};" glyph-name="c{code:03d}" '
                   f'horiz-adv-x="{round(g.advance)}" d="{pen.getCommands()}"/>')
    out.append('</font>')
    tmp = path + '.tmp'
    with open(tmp, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--root', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--svg-out', help='folder of the SVG fonts')
    ap.add_argument('--source-dir', action='append', default=[])
    ap.add_argument('--only', help='generate only this file')
    a = ap.parse_args()
    t0 = time.time()
    os.makedirs(a.out, exist_ok=True)
    sources = glyphs.Sources(os.path.join(a.root, 'resources/fonts/sources.tsv'), a.source_dir)
    renderer = glyphs.Renderer(sources, ASCENT)
    maps = glyph_maps(a.root)
    cache = {}
    wanted = set()
    for row in read_tsv(os.path.join(a.root, 'resources/fonts/fonts.tsv')):
        fname, mapname, emb = row[0], row[7], int(row[8])
        wanted.add(fname)
        if a.only and fname != a.only:
            continue
        if mapname not in maps:
            raise SystemExit(f'fonts.tsv: no glyph map {mapname}')
        if mapname not in cache:
            cache[mapname] = render_map(renderer, sources, maps[mapname])
        drawn = cache[mapname]
        if emb:
            drawn = {c: glyphs.embolden(g, emb) for c, g in drawn.items()}
        is_text = any(r.startswith('macroman:') for r in maps[mapname]['rules'])
        build_font(os.path.join(a.out, fname), row, drawn, is_text)
        if a.svg_out and len(row) > 9 and row[9] != '-':
            os.makedirs(a.svg_out, exist_ok=True)
            write_svg_font(os.path.join(a.svg_out, row[9]), row, {c: g for c, g in drawn.items() if c != 32})
    # drop fonts of earlier runs that the table no longer lists
    for f in os.listdir(a.out):
        if f.endswith('.otf') and f not in wanted and not a.only:
            os.remove(os.path.join(a.out, f))
    print(f'generated {len(wanted)} fonts in {time.time() - t0:.1f} s')


if __name__ == '__main__':
    main()
