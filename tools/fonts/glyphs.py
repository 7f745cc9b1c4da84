"""Glyph outlines for the generated fonts: source glyphs from free fonts with
the treatments that the glyph map names (scaling, rotation, mirroring,
negation strokes, overlays, dots), plus a few shapes drawn here.

An outline is a list of contours; a contour is a list of segments
('M', p) / ('L', p) / ('C', p1, p2, p3) in a 1000-unit em, y upwards.
"""
import math
import os
import re

from fontTools.pens.basePen import BasePen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont

SEARCH = ['/usr/share/texmf/fonts/opentype/public/tex-gyre-math', '/usr/share/texmf/fonts/opentype/public/tex-gyre',
          '/usr/share/fonts/opentype/texgyre', '/usr/share/fonts/opentype/tex-gyre-math',
          '/usr/share/fonts/opentype/stix-word', '/usr/share/fonts/opentype/stix',
          '/usr/share/fonts/truetype/dejavu']

MACROMAN_HIGH = [
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7,
    0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5,
    0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9,
    0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248,
    0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7,
    0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD,
    0x02DB, 0x02C7]


def macroman_to_unicode(code):
    return code if code < 128 else MACROMAN_HIGH[code - 128]


class RecPen(BasePen):
    """Records an outline as contours of M/L/C segments (quadratics become cubics)."""

    def __init__(self, glyphSet=None, scale=1.0):
        super().__init__(glyphSet)
        self.contours = []
        self.s = scale

    def _p(self, p):
        return (p[0] * self.s, p[1] * self.s)

    def _moveTo(self, p):
        self.contours.append([('M', self._p(p))])

    def _lineTo(self, p):
        self.contours[-1].append(('L', self._p(p)))

    def _curveToOne(self, p1, p2, p3):
        self.contours[-1].append(('C', self._p(p1), self._p(p2), self._p(p3)))

    def _closePath(self):
        pass

    def _endPath(self):
        pass


class Source:
    def __init__(self, path):
        self.font = TTFont(path, lazy=True)
        self.glyphs = self.font.getGlyphSet()
        self.scale = 1000.0 / self.font['head'].unitsPerEm
        self.cmap = self.font.getBestCmap()

    def outline(self, name):
        if name not in self.glyphs:
            raise KeyError(name)
        pen = RecPen(self.glyphs, self.scale)
        g = self.glyphs[name]
        g.draw(pen)
        return Glyph(pen.contours, g.width * self.scale)


class Sources:
    def __init__(self, table, extra_dirs=()):
        self.files = {}
        for line in open(table, encoding='utf-8'):
            if line.startswith('#') or not line.strip():
                continue
            key, fname = line.rstrip('\n').split('\t')[:2]
            self.files[key] = fname
        self.dirs = list(extra_dirs) + SEARCH
        self.cache = {}

    def get(self, key):
        if key not in self.cache:
            fname = self.files[key]
            for d in self.dirs:
                p = os.path.join(d, fname)
                if os.path.exists(p):
                    self.cache[key] = Source(p)
                    break
            else:
                raise FileNotFoundError(f'source font {fname} not found (install its Debian package)')
        return self.cache[key]


def _map(contours, f):
    out = []
    for c in contours:
        nc = []
        for seg in c:
            nc.append((seg[0],) + tuple(f(p) for p in seg[1:]))
        out.append(nc)
    return out


class Glyph:
    def __init__(self, contours, advance):
        self.contours = contours
        self.advance = advance

    def bounds(self):
        xs, ys = [], []
        for c in self.contours:
            for seg in c:
                for p in seg[1:]:
                    xs.append(p[0])
                    ys.append(p[1])
        if not xs:
            return None
        # control-point bounds are enough for placing; exact bounds come from BoundsPen
        pen = BoundsPen(None)
        self.draw(pen)
        return pen.bounds

    def draw(self, pen):
        for c in self.contours:
            for seg in c:
                if seg[0] == 'M':
                    pen.moveTo(seg[1])
                elif seg[0] == 'L':
                    pen.lineTo(seg[1])
                else:
                    pen.curveTo(seg[1], seg[2], seg[3])
            pen.closePath()

    def transformed(self, a, b, c, d, e, f):
        return Glyph(_map(self.contours, lambda p: (a * p[0] + c * p[1] + e, b * p[0] + d * p[1] + f)), self.advance)

    def translated(self, dx, dy):
        return self.transformed(1, 0, 0, 1, dx, dy)

    def merged(self, other):
        return Glyph(self.contours + other.contours, self.advance)


def _about_centre(g, a, b, c, d, keep_bearings=True):
    bb = g.bounds()
    if not bb:
        return g
    cx, cy = (bb[0] + bb[2]) / 2, (bb[1] + bb[3]) / 2
    n = g.translated(-cx, -cy).transformed(a, b, c, d, 0, 0)
    nb = n.bounds()
    lsb, rsb = bb[0], g.advance - bb[2]
    w = nb[2] - nb[0]
    n = n.translated(lsb - nb[0], cy)
    n.advance = lsb + w + rsb
    return n


def scaled(g, sx, sy):
    return _about_centre(g, sx, 0, 0, sy)


def rotated(g, deg):
    r = math.radians(deg)
    return _about_centre(g, math.cos(r), math.sin(r), -math.sin(r), math.cos(r))


def _quad(p0, p1, t):
    """A closed stroke from p0 to p1, t wide."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    n = math.hypot(dx, dy) or 1.0
    ox, oy = -dy / n * t / 2, dx / n * t / 2
    return [('M', (p0[0] + ox, p0[1] + oy)), ('L', (p0[0] - ox, p0[1] - oy)),
            ('L', (p1[0] - ox, p1[1] - oy)), ('L', (p1[0] + ox, p1[1] + oy))]


def _circle(cx, cy, r):
    k = 0.5523 * r
    return [('M', (cx + r, cy)), ('C', (cx + r, cy + k), (cx + k, cy + r), (cx, cy + r)),
            ('C', (cx - k, cy + r), (cx - r, cy + k), (cx - r, cy)),
            ('C', (cx - r, cy - k), (cx - k, cy - r), (cx, cy - r)),
            ('C', (cx + k, cy - r), (cx + r, cy - k), (cx + r, cy))]


def negated(g, kind):
    bb = g.bounds()
    cx, h = (bb[0] + bb[2]) / 2, bb[3] - bb[1]
    lo, hi = bb[1] - 0.12 * h, bb[3] + 0.12 * h
    w = 0.22 * (hi - lo)
    if kind == 'negv':
        stroke = _quad((cx, lo), (cx, hi), 40)
    elif kind == 'negvlow':          # through the lower bars only
        stroke = _quad((cx, bb[1] - 0.1 * h), (cx, bb[1] + 0.42 * h), 40)
    elif kind == 'negl':
        stroke = _quad((cx + w, lo), (cx - w, hi), 40)
    else:
        stroke = _quad((cx - w, lo), (cx + w, hi), 40)
    return Glyph(g.contours + [stroke], g.advance)


def overlay(g, other):
    """other centred on g's ink."""
    a, b = g.bounds(), other.bounds()
    if not a or not b:
        return g
    dx = (a[0] + a[2]) / 2 - (b[0] + b[2]) / 2
    dy = (a[1] + a[3]) / 2 - (b[1] + b[3]) / 2
    return Glyph(g.contours + other.translated(dx, dy).contours, max(g.advance, other.advance))


def over(g, under):
    """g raised above `under`, the pair keeping g's vertical centre."""
    a, b = g.bounds(), under.bounds()
    gap = 70
    cx = (a[0] + a[2]) / 2
    ub = under.translated(cx - (b[0] + b[2]) / 2, 0)
    b = ub.bounds()
    top = g.translated(0, b[3] + gap - a[1])
    total = top.merged(ub)
    tb = total.bounds()
    shift = (a[1] + a[3]) / 2 - (tb[1] + tb[3]) / 2
    r = total.translated(0, shift)
    r.advance = max(g.advance, under.advance)
    return r


def dots(n):
    r = 48
    pos = {6: [(x, y) for x in (0, 1) for y in (0, 1, 2)],
           7: [(x, y) for x in (0, 2) for y in (0, 1, 2)] + [(1, 1)],
           8: [(x, y) for x in (0, 1, 2) for y in (0, 1, 2) if (x, y) != (1, 1)],
           9: [(x, y) for x in (0, 1, 2) for y in (0, 1, 2)]}[n]
    step = 190
    cs = [_circle(120 + x * step, 40 + r + y * step, r) for x, y in pos]
    g = Glyph(cs, 0)
    bb = g.bounds()
    g.advance = bb[2] + 120
    return g


def stack(g, n):
    bb = g.bounds()
    h = bb[3] - bb[1]
    parts = []
    for k in range(n):
        s = scaled(g, 1, 1.15 / n)
        sb = s.bounds()
        parts.append(s.translated(0, bb[1] - sb[1] + k * (h / n)))
    r = parts[0]
    for p in parts[1:]:
        r = r.merged(p)
    r.advance = g.advance
    return r


def open_bracket(side, size, piece=None):
    """The open bracket: a slanted top, a straight middle and a slanted bottom."""
    t = 60
    w = 300
    d = 0.75 * w
    asc, desc = 750, -250
    H = (asc - desc) * size
    lo, hi = desc - (H - (asc - desc)) / 2, asc + (H - (asc - desc)) / 2
    x0, x1 = 80 + t / 2, 80 + w - t / 2
    def flip(c):
        return c if side == 'left' else [(s[0],) + tuple((80 + w + 80 - p[0], p[1]) for p in s[1:]) for s in c]
    if piece is None:
        cs = [_quad((x1, hi), (x0, hi - d), t), _quad((x0, hi - d + t / 3), (x0, lo + d - t / 3), t),
              _quad((x0, lo + d), (x1, lo), t)]
    elif piece == 'top':       # stands on the baseline
        cs = [_quad((x1, 2 * d), (x0, d), t), _quad((x0, d + t / 3), (x0, 0), t)]
    elif piece == 'ext':
        cs = [_quad((x0, 600), (x0, 0), t)]
    else:                      # hangs from the top (the caller moves it to the ascent)
        cs = [_quad((x0, 2 * d), (x0, d - t / 3), t), _quad((x0, d), (x1, 0), t)]
    return Glyph([flip(c) for c in cs], w + 160)


def filled_spoon(side):
    """A shaft on the math axis ending in a filled ball (the filled multimap)."""
    axis, t, r = 250, 40, 85
    if side == 'right':
        cs = [_quad((60, axis), (640 - r, axis), t), _circle(640, axis, r)]
    else:
        cs = [_circle(60 + r, axis, r), _quad((60 + r, axis), (640 + r, axis), t)]
    return Glyph(cs, 800 if side == 'left' else 800)


class Renderer:
    """Turns a glyph-map source into an outline."""

    def __init__(self, sources, ascent):
        self.sources = sources
        self.ascent = ascent

    def base(self, text):
        if text.startswith('synth:'):
            p = text.split(':')
            if p[1] == 'spoon':
                return filled_spoon(p[2])
            side = 'left' if p[1] == 'openleft' else 'right'
            if p[2] in ('top', 'ext', 'bot'):
                return open_bracket(side, 1, p[2])
            return open_bracket(side, float(p[2]))
        if text.startswith('%dots:'):
            return dots(int(text[6:]))
        key, name = text.split(':', 1)
        return self.sources.get(key).outline(name)

    def render(self, spec):
        # overlays first: a+b means b centred on a
        if '+' in spec and not spec.startswith('%'):
            parts = spec.split('+')
            g = self.render(parts[0])
            for p in parts[1:]:
                g = overlay(g, self.render(p))
            return g
        m = re.match(r'^(%dots:\d+|synth:[a-z]+:[a-z0-9.]+|[a-z-]+:[A-Za-z0-9_.]+)(.*)$', spec)
        if not m:
            raise ValueError('bad glyph source: ' + spec)
        g = self.base(m.group(1))
        ops = m.group(2)
        for op in re.findall(r'(\*[0-9.]+(?:,[0-9.]+)?|@r\d+|@m[xy]|~neg(?:vlow|[lv])?|%over:[a-z-]+:[A-Za-z0-9_.]+'
                             r'|%stack:\d+|>d[xy]=-?\d+|#[a-z]+|/sk|&pair:[a-z-]+:[A-Za-z0-9_.]+)', ops):
            if op.startswith('*'):
                v = [float(x) for x in op[1:].split(',')]
                g = scaled(g, v[0], v[1] if len(v) > 1 else v[0])
            elif op.startswith('@r'):
                g = rotated(g, int(op[2:]))
            elif op == '@mx':
                g = _about_centre(g, -1, 0, 0, 1)
            elif op == '@my':
                g = _about_centre(g, 1, 0, 0, -1)
            elif op.startswith('~'):
                g = negated(g, op[1:])
            elif op.startswith('%over:'):
                g = over(scaled(g, 0.85, 0.85), self.render(op[6:]))
            elif op.startswith('%stack:'):
                g = stack(g, int(op[7:]))
            elif op.startswith('>dx='):
                g = g.translated(float(op[4:]), 0)
            elif op.startswith('>dy='):
                g = g.translated(0, float(op[4:]))
            elif op.startswith('#'):
                g = self.piece(g, op[1:])
            elif op == '/sk':              # slant like an italic
                g = g.transformed(1, 0, 0.21, 1, 0, 0)
            elif op.startswith('&pair:'):
                g = self.paired(g, m.group(1), op[6:])
        return g

    def paired(self, g, single, double):
        """g with the advance at which two copies stand as close as the
        signs of the source's double glyph (the double integral): the double
        glyph's ink reaches that much further right than the single one's,
        scaled as g was."""
        sb, db, gb = self.base(single).bounds(), self.base(double).bounds(), g.bounds()
        if not sb or not db or not gb or sb[2] <= sb[0]:
            return g
        r = g.translated(0, 0)
        r.advance = (db[2] - sb[2]) * (gb[2] - gb[0]) / (sb[2] - sb[0])
        return r

    def piece(self, g, how):
        bb = g.bounds()
        if how in ('top', 'ext'):          # ink stands on the baseline
            return g.translated(0, -bb[1])
        if how == 'bot':                   # ink top at the font's ascent
            return g.translated(0, self.ascent - bb[3])
        if how == 'mid':
            return g
        if how in ('hl', 'hm'):            # ink ends at the advance
            r = g.translated(0, 0)
            r.advance = bb[2]
            return r
        if how in ('hr', 'hx'):            # ink starts at the origin and ends at the advance
            r = g.translated(-bb[0], 0)
            r.advance = bb[2] - bb[0]
            return r
        raise ValueError('unknown piece treatment ' + how)


def embolden(g, amount):
    """Moves every point outwards by amount/2 (strokes grow by amount)."""
    if amount <= 0:
        return g
    d = amount / 2.0
    out = []
    area = 0.0
    for c in g.contours:
        pts = [p for seg in c for p in seg[1:]]
        for i in range(len(pts)):
            x0, y0 = pts[i - 1]
            x1, y1 = pts[i]
            area += x0 * y1 - x1 * y0
    sign = 1.0 if area > 0 else -1.0
    for c in g.contours:
        pts = [p for seg in c for p in seg[1:]]
        n = len(pts)
        moved = []
        for i in range(n):
            px, py = pts[i - 1]
            x, y = pts[i]
            nx, ny = pts[(i + 1) % n]
            # skip coincident neighbours
            k = 1
            while (px, py) == (x, y) and k < n:
                k += 1
                px, py = pts[i - k]
            k = 1
            while (nx, ny) == (x, y) and k < n:
                k += 1
                nx, ny = pts[(i + k) % n]
            a = (x - px, y - py)
            b = (nx - x, ny - y)
            la, lb = math.hypot(*a) or 1.0, math.hypot(*b) or 1.0
            na = (a[1] / la, -a[0] / la)
            nb = (b[1] / lb, -b[0] / lb)
            sx, sy = na[0] + nb[0], na[1] + nb[1]
            dot = 1 + na[0] * nb[0] + na[1] * nb[1]
            if dot < 0.2:
                dot = 0.2
            moved.append((x + sign * d * sx / dot, y + sign * d * sy / dot))
        it = iter(moved)
        nc = []
        for seg in c:
            nc.append((seg[0],) + tuple(next(it) for _ in seg[1:]))
        out.append(nc)
    return Glyph(out, g.advance + amount)
