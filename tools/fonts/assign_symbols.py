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
