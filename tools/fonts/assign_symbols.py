#!/usr/bin/python3
"""Authoring tool (not run by the build): chooses the font slot, glyph code and
class of every symbol row and writes the per-font glyph map.

Reads   resources/symbols/symbols.tsv (row, id, name; other columns rewritten)
        tools/fonts/symbol_sources.txt (family and source character per name)
        resources/fonts/sources.tsv
Writes  resources/symbols/symbols.tsv and resources/fonts/glyphmap-symbols.tsv
"""
import os, sys



ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))

SLOT_FONT = {3: 'ZUZuvodurEzo', 4: 'QNCenturyOldGreek', 5: 'VIRuzer', 6: 'QNBinary', 7: 'QNNegate',
             8: 'QNRelation', 9: 'ZURizadide2', 10: 'QNEtc', 11: 'QNExtra', 12: 'ZUZovuvoroV'}
FAMILY_SLOT = {'G': 4, 'A': 5, 'B': 6, 'N': 7, 'R': 8, 'L': 9, 'M': 10, 'S': 12, 'P': 9}
CLASS = {'G': 9, 'A': 4, 'N': 4, 'R': 4, 'B': 3}

# Codes that the layout and drawing code rely on.
FIXED = {
    '\\sum': (9, 33), '\\int': (9, 35), '\\oint': (9, 36), '\\prod': (9, 37),
    '\\cdots': (10, 103), '\\infty': (10, 51), '\\partial': (10, 50),
    '\\leq': (8, 35), '\\pm': (6, 33), '\\times': (6, 35), '\\rightarrow': (5, 34),
    '\\circlearrowleftcenter': (5, 110), '\\circlearrowrightcenter': (5, 111),
    '\\plus': (6, 43), '\\minus': (6, 45), '\\equal': (8, 61), '\\less': (8, 60), '\\greater': (8, 62),
    '\\vert': (10, 124), '\\backslash': (10, 92), '\\dollar': (10, 36),
    '\\widehat': (12, 126), '\\widetriangle': (12, 127),
    # stretchy series in slot 12 (first code of each series)
    '\\lbracket': (12, 33), '\\rbracket': (12, 36), '\\overbracket': (12, 39), '\\underbracket': (12, 42),
    '\\lceil': (12, 45), '\\rceil': (12, 48), '\\lfloor': (12, 51), '\\rfloor': (12, 54),
    '\\lbbracket': (12, 57), '\\rbbracket': (12, 60), '\\lopenbracket': (12, 63), '\\ropenbracket': (12, 66),
    '\\lbrace': (12, 69), '\\rbrace': (12, 72), '\\overbrace': (12, 75), '\\underbrace': (12, 78),
    '\\lparen': (12, 81), '\\rparen': (12, 86), '\\overparen': (12, 91), '\\underparen': (12, 96),
    '\\xint': (12, 101), '\\widetilde': (12, 116), '\\widevarhat': (12, 121),
    # assembly pieces in slot 9
    '\\underbracetp': (9, 49), '\\underbracemid': (9, 50), '\\underbracebt': (9, 51), '\\underbraceex': (9, 52),
    '\\overbraceex': (9, 52), '\\overbracetp': (9, 54), '\\overbracemid': (9, 55), '\\overbracebt': (9, 56),
    '\\underparentp': (9, 58), '\\underparenex': (9, 59), '\\overparenex': (9, 59), '\\underparenbt': (9, 60),
    '\\overparentp': (9, 62), '\\overparenbt': (9, 63),
    '\\underbrackettp': (9, 65), '\\underbracketex': (9, 66), '\\overbracketex': (9, 66), '\\underbracketbt': (9, 67),
    '\\overbrackettp': (9, 69), '\\overbracketbt': (9, 70),
    '\\parenlefttp': (9, 74), '\\parenleftex': (9, 75), '\\parenleftbt': (9, 76),
    '\\parenrighttp': (9, 78), '\\parenrightex': (9, 79), '\\parenrightbt': (9, 80),
    '\\bracketlefttp': (9, 82), '\\bracketleftex': (9, 83), '\\bracketleftbt': (9, 84),
    '\\bracketrighttp': (9, 86), '\\bracketrightex': (9, 87), '\\bracketrightbt': (9, 88),
    '\\bracelefttp': (9, 90), '\\braceleftmid': (9, 91), '\\braceleftbt': (9, 92), '\\braceleftex': (9, 93),
    '\\bracerighttp': (9, 95), '\\bracerightmid': (9, 96), '\\bracerightbt': (9, 97), '\\bracerightex': (9, 98),
    '\\integraltp': (9, 99), '\\integralex': (9, 100), '\\integralbt': (9, 101),
    '\\bbracketlefttp': (9, 104), '\\bbracketleftex': (9, 105), '\\bbracketleftbt': (9, 106),
    '\\bbracketrighttp': (9, 108), '\\bbracketrightex': (9, 109), '\\bbracketrightbt': (9, 110),
    '\\openbracketlefttp': (9, 112), '\\openbracketleftex': (9, 113), '\\openbracketleftbt': (9, 114),
    '\\openbracketrighttp': (9, 116), '\\openbracketrightex': (9, 117), '\\openbracketrightbt': (9, 118),
}
# Codes of slot 9 and slot 12 that carry glyphs without a row of their own
# (the other summation and integral choices, the later steps of each series).
RESERVED = {9: {47, 119, 120, 121, 122, 123, 124}, 4: {83}}
SERIES_LEN = {'\\lparen': 5, '\\rparen': 5, '\\overparen': 5, '\\underparen': 5, '\\xint': 15,
              '\\widetilde': 5, '\\widevarhat': 5}

# Greek: capitals from 65, small letters from 97, variant forms next to their letter.
GREEK = ['Alpha', 'Beta', 'Gamma', 'Delta', 'Epsilon', 'Zeta', 'Eta', 'Theta', 'Iota', 'Kappa', 'Lambda',
         'Mu', 'Nu', 'Xi', 'Omicron', 'Pi', 'Rho', 'Sigma', None, 'Tau', 'Upsilon', 'varUpsilon', 'Phi',
         'Chi', 'Psi', 'Omega']
GREEK_SMALL = ['alpha', 'beta', 'gamma', 'delta', 'epsilon', 'varepsilon', 'zeta', 'eta', 'theta', 'vartheta',
               'iota', 'kappa', 'varkappa', 'lambda', 'mu', 'nu', 'xi', 'omicron', 'pi', 'varpi', 'rho',
               'varrho', 'sigma', 'varsigma', 'tau', 'upsilon', 'phi', 'varphi', 'chi', 'psi', 'omega']
for i, g in enumerate(GREEK):
    if g: FIXED['\\' + g] = (4, 65 + i)
for i, g in enumerate(GREEK_SMALL):
    FIXED['\\' + g] = (4, 97 + i)
FIXED['\\varpsi'] = (4, 96)

# Families that go to the extra font first, and the overflow order.
TO_EXTRA = {'\\acute', '\\bar', '\\breve', '\\check', '\\ddot', '\\dot', '\\grave', '\\hat', '\\tilde', '\\vec',
            '\\H', '\\dddot', '\\ddddot', '\\lrvec', '\\rvec', '\\lharpoonup', '\\rharpoonup', '\\afrown',
            '\\asmile', '\\bighat'}
TO_LARGE = {'\\smallint', '\\surd', '\\root', '\\bigstar'}


def main():
    rows = []
    for line in open(os.path.join(ROOT, 'resources/symbols/symbols.tsv')):
        if line.startswith('#') or not line.strip():
            continue
        p = line.rstrip('\n').split('\t')
        rows.append([int(p[0]), int(p[1]), p[2]])
    src = {}
    for line in open(os.path.join(ROOT, 'tools/fonts/symbol_sources.txt')):
        if line.startswith('\\'):
            p = line.split()
            src[p[0]] = (p[1], p[2] if len(p) > 2 else '')
    used = {s: set(c) for s, c in RESERVED.items()}
    assign = {}
    for name, (slot, code) in FIXED.items():
        n = SERIES_LEN.get(name, 5 if name == '\\lparen' else (3 if slot == 12 and code < 91 else 1))
        for k in range(n):
            used.setdefault(slot, set()).add(code + k)
        assign[name] = (slot, code)

    def take(slot):
        for c in range(33, 128):
            if c not in used.setdefault(slot, set()):
                used[slot].add(c)
                return c
        return None

    order = [r[2] for r in rows]
    # Large operators and large shapes to slot 9.
    for name in order:
        if name in assign:
            continue
        fam = src[name][0]
        if fam == 'L' or name in TO_LARGE or (name.endswith('L') and fam == 'M' and name[-2].islower()):
            assign[name] = (9, take(9))
    for name in order:
        if name in assign:
            continue
        fam = src[name][0]
        if name in TO_EXTRA:
            assign[name] = (11, take(11))
            continue
        slot = FAMILY_SLOT[fam]
        c = take(slot)
        if c is None:
            slot, c = 11, take(11)
        assert c is not None, name
        assign[name] = (slot, c)

    with open(os.path.join(ROOT, 'resources/symbols/symbols.tsv'), 'w') as f:
        f.write('# Written by tools/fonts/assign_symbols.py: row, id and name are authored, slot, code and class chosen.\n')
        f.write('# row\tid\tname\tslot\tcode\tclass\n')
        for r, i, name in rows:
            slot, code = assign[name]
            f.write(f'{r}\t{i}\t{name}\t{slot}\t{code}\t{CLASS.get(src[name][0], 0)}\n')
    # The glyph map of the symbol rows (series and pieces are built by rule).
    with open(os.path.join(ROOT, 'resources/fonts/glyphmap-symbols.tsv'), 'w') as f:
        f.write('# font\tcode\tsource\tsymbol\n')
        for r, i, name in rows:
            fam, s = src[name]
            if fam in 'SP':
                continue
            slot, code = assign[name]
            f.write(f'{SLOT_FONT[slot]}\t{code}\t{s}\t{name}\n')
    for s in sorted(used):
        print(SLOT_FONT.get(s, s), len(used[s]), 'free', 95 - len([c for c in used[s] if 33 <= c < 128]))


if __name__ == '__main__':
    main()


# ---------------------------------------------------------------------------
# Second step: resolve every source character to a glyph of a source font and
# write the complete glyph maps (resources/fonts/glyphmap-*.tsv).
import re
from fontTools.ttLib import TTFont

SEARCH = ['/usr/share/texmf/fonts/opentype/public/tex-gyre-math', '/usr/share/texmf/fonts/opentype/public/tex-gyre',
          '/usr/share/fonts/opentype/texgyre', '/usr/share/fonts/opentype/stix-word', '/usr/share/fonts/opentype/stix',
          '/usr/share/fonts/truetype/dejavu', '/usr/share/fonts/opentype/tex-gyre-math']
CHAIN = ['termes-math', 'stix-math', 'stix', 'dejavu', 'dejavu-math']
BOLD_CHAIN = ['stix-b', 'dejavu-b']
_fonts = {}


def source_files():
    out = {}
    for line in open(os.path.join(ROOT, 'resources/fonts/sources.tsv')):
        if line.startswith('#') or not line.strip():
            continue
        key, fname = line.split('\t')[:2]
        out[key] = fname
    return out


def cmap_of(key):
    if key not in _fonts:
        fname = source_files()[key]
        for d in SEARCH:
            p = os.path.join(d, fname)
            if os.path.exists(p):
                _fonts[key] = TTFont(p, lazy=True).getBestCmap()
                break
        else:
            raise SystemExit('source font missing: ' + fname)
    return _fonts[key]


def resolve_char(cp, chain):
    for key in chain:
        g = cmap_of(key).get(cp)
        if g:
            return f'{key}:{g}'
    return None


def resolve_spec(spec):
    def sub(m):
        cp = int(m.group(1), 16)
        chain = BOLD_CHAIN if m.group(2) else CHAIN
        r = resolve_char(cp, chain) or resolve_char(cp, CHAIN)
        if not r:
            raise SystemExit(f'no source glyph for U+{cp:04X}')
        return r
    return re.sub(r'U\+([0-9A-F]{4,5})(!bold)?', sub, spec)


GREEK_FACES = {  # capital Alpha, small alpha, then the six symbol variants
    'QNCenturyOldGreek': (0x391, 0x3B1, [0x3F5, 0x3D1, 0x3F0, 0x3D5, 0x3F1, 0x3D6], 'termes-r'),
    'QNCenturyOldGreek Italic': (0x1D6E2, 0x1D6FC, list(range(0x1D716, 0x1D71C)), 'termes-i'),
    'QNCenturyOldGreek Bold': (0x1D6A8, 0x1D6C2, list(range(0x1D6DC, 0x1D6E2)), 'termes-b'),
    'QNCenturyOldGreek Bold Italic': (0x1D71C, 0x1D736, list(range(0x1D750, 0x1D756)), 'termes-bi'),
}
# variant name -> index in the list of symbol variants (ϵ ϑ ϰ ϕ ϱ ϖ)
GREEK_VARIANTS = {'epsilon': 0, 'vartheta': 1, 'varkappa': 2, 'phi': 3, 'varrho': 4, 'varpi': 5}
GREEK_ALPHA = ['alpha', 'beta', 'gamma', 'delta', 'varepsilon', 'zeta', 'eta', 'theta', 'iota', 'kappa', 'lambda',
               'mu', 'nu', 'xi', 'omicron', 'pi', 'rho', 'varsigma', 'sigma', 'tau', 'upsilon', 'varphi', 'chi',
               'psi', 'omega']


def greek_lines():
    out = []
    for face, (cap, small, var, text) in GREEK_FACES.items():
        bold = 'Bold' in face
        for i, g in enumerate(GREEK):
            if g is None:
                out.append((face, 65 + i, 'termes-math:summation', 'Sigma (summation form)'))
                continue
            if g == 'varUpsilon':
                spec = resolve_spec('U+03D2!bold' if bold else 'U+03D2')
                out.append((face, 65 + i, spec + ('/sk' if 'Italic' in face else ''), '\\varUpsilon'))
                continue
            cp = cap + ['Alpha', 'Beta', 'Gamma', 'Delta', 'Epsilon', 'Zeta', 'Eta', 'Theta', 'Iota', 'Kappa',
                        'Lambda', 'Mu', 'Nu', 'Xi', 'Omicron', 'Pi', 'Rho', None, 'Sigma', 'Tau', 'Upsilon',
                        'Phi', 'Chi', 'Psi', 'Omega'].index(g)
            out.append((face, 65 + i, resolve_spec(f'U+{cp:04X}'), '\\' + g))
        for i, g in enumerate(GREEK_SMALL):
            if g in GREEK_VARIANTS:
                cp = var[GREEK_VARIANTS[g]]
            else:
                cp = small + GREEK_ALPHA.index(g)
            out.append((face, 97 + i, resolve_spec(f'U+{cp:04X}'), '\\' + g))
        # the variant psi is the other slant of the face's psi
        psi = {'QNCenturyOldGreek': 0x1D713, 'QNCenturyOldGreek Italic': 0x3C8,
               'QNCenturyOldGreek Bold': 0x1D74D, 'QNCenturyOldGreek Bold Italic': 0x1D6D9}[face]
        out.append((face, 96, resolve_spec(f'U+{psi:04X}'), '\\varpsi'))
        out.append((face, '*', 'ascii:' + text, 'digits and punctuation'))
    return out


ALPHABETS = {
    'VUd Oravur': (0x1D538, 0x1D552, {'C': 0x2102, 'H': 0x210D, 'N': 0x2115, 'P': 0x2119, 'Q': 0x211A,
                                       'R': 0x211D, 'Z': 0x2124}, 0x1D7D8),
    'DUv Ovavur': (0x1D49C, 0x1D4B6, {'B': 0x212C, 'E': 0x2130, 'F': 0x2131, 'H': 0x210B, 'I': 0x2110,
                                       'L': 0x2112, 'M': 0x2133, 'R': 0x211B, 'e': 0x212F, 'g': 0x210A,
                                       'o': 0x2134}, None),
    'ZIz Ovavozo': (0x1D504, 0x1D51E, {'C': 0x212D, 'H': 0x210C, 'I': 0x2111, 'R': 0x211C, 'Z': 0x2128}, None),
}


def alphabet_lines():
    out = []
    for face, (cap, small, exc, digits) in ALPHABETS.items():
        for i in range(26):
            for base, ch in ((cap, chr(65 + i)), (small, chr(97 + i))):
                cp = exc.get(ch, base + i)
                out.append((face, ord(ch), resolve_spec(f'U+{cp:04X}'), ch))
        if digits:
            for i in range(10):
                out.append((face, 48 + i, resolve_spec(f'U+{digits + i:04X}'), str(i)))
        out.append((face, '*', 'macroman:termes-r', 'other characters'))
    return out


def text_lines():
    # The math text font.  Its code 45 is the minus sign (as wide as the plus
    # and on the math axis): operators drawn in this font are mathematics,
    # while a hyphen in text is drawn in the text style's own font.
    # The operators and relations of the regular and italic faces come from
    # the math font, as the operator and relation symbols and the negations
    # do, so that a typed "=" and a "≠" beside it, or a typed "+" and a minus,
    # share bar weight, gap and width.
    math_ops = ((43, 'plus', '\\plus'), (45, 'minus', '\\minus'), (60, 'less', '<'), (61, 'equal', '='),
                (62, 'greater', '>'), (173, 'notequal', '\\ne'), (177, 'plusminus', '\\pm'),
                (178, 'lessequal', '\\leq'), (179, 'greaterequal', '\\geq'), (214, 'divide', '\\div'))
    out = []
    for face, key in (('ZUZuvodurEzo', 'termes-r'), ('ZUZuvodurEzo Italic', 'termes-i'),
                      ('ZUZuvodurEzo Bold', 'termes-b'), ('ZUZuvodurEzo Bold Italic', 'termes-bi')):
        if face.endswith('Bold') or face.endswith('Bold Italic'):
            out.append((face, 45, key + ':minus', '\\minus'))
        else:
            for code, glyph, name in math_ops:
                out.append((face, code, 'termes-math:' + glyph, name))
        out.append((face, '*', 'macroman:' + key, 'Mac Roman'))
    return out


def variants(base, names):
    return names


def stretch_lines():
    T = 'termes-math:'
    out = []
    def series(code, glyphs, name):
        for k, g in enumerate(glyphs):
            out.append(('ZUZovuvoroV', code + k, g, f'{name} step {k}'))
    v3 = lambda g: [T + g, T + g + '.v3', T + g + '.v6']
    v5 = lambda g: [T + g, T + g + '.v2', T + g + '.v3', T + g + '.v5', T + g + '.v6']
    h3 = lambda g: [T + g, T + g + '.h3', T + g + '.h6']
    h5 = lambda g: [T + g + '.h1', T + g + '.h2', T + g + '.h3', T + g + '.h5', T + g + '.h6']
    series(33, v3('bracketleft'), '\\lbracket')
    series(36, v3('bracketright'), '\\rbracket')
    series(39, h3('uni23B4'), '\\overbracket')
    series(42, h3('uni23B5'), '\\underbracket')
    series(45, v3('uni2308'), '\\lceil')
    series(48, v3('uni2309'), '\\rceil')
    series(51, v3('uni230A'), '\\lfloor')
    series(54, v3('uni230B'), '\\rfloor')
    series(57, v3('uni27E6'), '\\lbbracket')
    series(60, v3('uni27E7'), '\\rbbracket')
    series(63, ['synth:openleft:1', 'synth:openleft:1.9', 'synth:openleft:2.8'], '\\lopenbracket')
    series(66, ['synth:openright:1', 'synth:openright:1.9', 'synth:openright:2.8'], '\\ropenbracket')
    series(69, v3('braceleft'), '\\lbrace')
    series(72, v3('braceright'), '\\rbrace')
    series(75, h3('uni23DE'), '\\overbrace')
    series(78, h3('uni23DF'), '\\underbrace')
    series(81, v5('parenleft'), '\\lparen')
    series(86, v5('parenright'), '\\rparen')
    series(91, h5('uni23DC'), '\\overparen')
    series(96, h5('uni23DD'), '\\underparen')
    # The stretchy integral signs advance as far as the second sign of the
    # source font's double integral, so that repeated signs stand as close.
    S = 'stix-math:uni222B'
    P = '&pair:stix-math:uni222C'
    series(101, [S + P, S + '*1,1.4' + P, S + '*1.1,1.9' + P, S + '*1.15,2.5' + P, S + '*1.2,3.2' + P],
           '\\xint (choice 1)')
    series(106, [T + 'integral.v%d&pair:termes-math:uni222C.v%d' % (k, k) for k in (1, 2, 3, 5, 6)],
           '\\xint (choice 2)')
    D = 'dejavu-math:integral'
    series(111, [D + '.v%d&pair:dejavu-math:uni222C.v%d' % (k, k) for k in (1, 2, 3, 5, 6)], '\\xint (choice 3)')
    series(116, h5('tildecomb'), '\\widetilde')
    series(121, h5('circumflexcmb'), '\\widevarhat')
    return out


def large_lines():
    T = 'termes-math:'
    L = 'ZURizadide2'
    out = [(L, 33, 'stix-math:uni2211', '\\sum (choice 1)'), (L, 47, T + 'summation.v1', '\\sum (choice 2)'),
           (L, 124, 'dejavu-math:summation', '\\sum (choice 3)'), (L, 123, T + 'summation', '\\sum (choice 4)'),
           (L, 35, 'stix-math:uni222B', '\\int (choice 1)'), (L, 119, T + 'integral', '\\int (choice 2)'),
           (L, 121, 'dejavu-math:integral', '\\int (choice 3)'),
           (L, 36, 'stix-math:uni222E', '\\oint (choice 1)'), (L, 120, T + 'contourintegral', '\\oint (choice 2)'),
           (L, 122, 'dejavu-math:contourintegral', '\\oint (choice 3)')]
    def piece(code, glyph, how, name):
        out.append((L, code, T + glyph + how, name))
    # vertical pieces: tops and extenders stand on the baseline, bottoms hang from the ascent
    # (the integral's top piece, which an assembled sign is measured by, advances as far
    # as the double integral's top piece reaches further, so repeated signs stand as close)
    for code, g, how, n in [
            (74, 'uni239B', '#top', 'parenlefttp'), (75, 'uni239C', '#ext', 'parenleftex'), (76, 'uni239D', '#bot', 'parenleftbt'),
            (78, 'uni239E', '#top', 'parenrighttp'), (79, 'uni239F', '#ext', 'parenrightex'), (80, 'uni23A0', '#bot', 'parenrightbt'),
            (82, 'uni23A1', '#top', 'bracketlefttp'), (83, 'uni23A2', '#ext', 'bracketleftex'), (84, 'uni23A3', '#bot', 'bracketleftbt'),
            (86, 'uni23A4', '#top', 'bracketrighttp'), (87, 'uni23A5', '#ext', 'bracketrightex'), (88, 'uni23A6', '#bot', 'bracketrightbt'),
            (90, 'uni23A7', '#top', 'bracelefttp'), (91, 'uni23A8', '#mid', 'braceleftmid'), (92, 'uni23A9', '#bot', 'braceleftbt'),
            (93, 'braceleft.ex', '#ext', 'braceleftex'),
            (95, 'uni23AB', '#top', 'bracerighttp'), (96, 'uni23AC', '#mid', 'bracerightmid'), (97, 'uni23AD', '#bot', 'bracerightbt'),
            (98, 'braceright.ex', '#ext', 'bracerightex'),
            (99, 'integral.tp', '#top&pair:termes-math:uni222C.tp', 'integraltp'), (100, 'uni23AE', '#ext', 'integralex'), (101, 'integral.bt', '#bot', 'integralbt'),
            (104, 'uni27E6.tp', '#top', 'bbracketlefttp'), (105, 'uni27E6.ex', '#ext', 'bbracketleftex'), (106, 'uni27E6.bt', '#bot', 'bbracketleftbt'),
            (108, 'uni27E7.tp', '#top', 'bbracketrighttp'), (109, 'uni27E7.ex', '#ext', 'bbracketrightex'), (110, 'uni27E7.bt', '#bot', 'bbracketrightbt')]:
        piece(code, g, how, '\\' + n)
    for code, how, n in [(112, 'openleft:top', 'openbracketlefttp'), (113, 'openleft:ext', 'openbracketleftex'),
                         (114, 'openleft:bot', 'openbracketleftbt'), (116, 'openright:top', 'openbracketrighttp'),
                         (117, 'openright:ext', 'openbracketrightex'), (118, 'openright:bot', 'openbracketrightbt')]:
        out.append((L, code, 'synth:' + how + '#' + how.split(':')[1], '\\' + n))
    # horizontal pieces: each assembly moved so that its extender bar lies on the baseline
    for base, dy, parts in [
            ('uni23DF', 252, [(49, 'lft', '#hl', 'underbracetp'), (50, 'md', '#hm', 'underbracemid'), (51, 'rt', '#hr', 'underbracebt'),
                              (52, 'ex', '#hx', 'underbraceex / overbraceex')]),
            ('uni23DE', -618, [(54, 'lft', '#hl', 'overbracetp'), (55, 'md', '#hm', 'overbracemid'), (56, 'rt', '#hr', 'overbracebt')]),
            ('uni23DD', 308, [(58, 'lft', '#hl', 'underparentp'), (59, 'ex', '#hx', 'underparenex / overparenex'), (60, 'rt', '#hr', 'underparenbt')]),
            ('uni23DC', -674, [(62, 'lft', '#hl', 'overparentp'), (63, 'rt', '#hr', 'overparenbt')]),
            ('uni23B5', 308, [(65, 'lft', '#hl', 'underbrackettp'), (66, 'ex', '#hx', 'underbracketex / overbracketex'), (67, 'rt', '#hr', 'underbracketbt')]),
            ('uni23B4', -674, [(69, 'lft', '#hl', 'overbrackettp'), (70, 'rt', '#hr', 'overbracketbt')])]:
        for code, part, how, n in parts:
            out.append((L, code, f'{T}{base}.{part}>dy={dy}{how}', '\\' + n))
    return out


def write_maps(rows_assign):
    with open(os.path.join(ROOT, 'resources/fonts/glyphmap.tsv'), 'w') as f:
        f.write('# Every glyph of the generated fonts: glyph-map name (fonts.tsv), code, source, what it is.\n')
        f.write('# source: <font key of sources.tsv>:<glyph name> with treatments (tools/fonts/glyphs.py);\n')
        f.write('# code *: a rule for the codes not listed (macroman:<key> all Mac Roman characters,\n')
        f.write('# ascii:<key> the ASCII characters).\n')
        f.write('# font\tcode\tsource\tsymbol\n')
        lines = []
        lines += text_lines()
        lines += greek_lines()
        lines += [l for l in rows_assign]
        lines += large_lines()
        lines += stretch_lines()
        lines += alphabet_lines()
        for font, code, spec, what in lines:
            f.write(f'{font}\t{code}\t{spec}\t{what}\n')


def resolved_symbol_lines():
    out = []
    for line in open(os.path.join(ROOT, 'resources/fonts/glyphmap-symbols.tsv')):
        if line.startswith('#'):
            continue
        font, code, spec, name = line.rstrip('\n').split('\t')
        if font == 'QNCenturyOldGreek':
            continue
        out.append((font, int(code), resolve_spec(spec), name))
    return out


if __name__ == '__main__':
    write_maps(resolved_symbol_lines())
    os.remove(os.path.join(ROOT, 'resources/fonts/glyphmap-symbols.tsv'))
