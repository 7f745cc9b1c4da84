// Paired delimiters (parentheses, brackets, braces, angles, floors,
// ceilings, double brackets, the division signs) and the shapes over and
// under an expression (braces, brackets, parentheses).
#include "drawing/ShapeFrame.h"

#include <cmath>

using namespace qn::graphics;
using namespace qndraw;

namespace qndraw {

// The row gives the first glyph of a series and the node's stretch index is added to its code:
// with code 40 and index 2 the glyph drawn is 42, kept to one byte. A row outside the table draws
// nothing.
void draw_series_glyph(CEqViewDraw& v, CEq* n, const char* seriesRow) {
    unsigned slot = 0, code = 0;
    if (!symbol_glyph(CEqViewDraw::symbol_row(seriesRow), slot, code)) return;
    HFontInfo f;
    f.name = v.slot_font(slot).c_str();
    short family = f.get_font_num();
    short size = port_size(v.node_font_view_size(n));
    // Cleared on the node before node_font_face() is asked about it; of the answer only bits 0 and
    // 7 are passed on.
    n->m_Flags &= ~EQF_OTF_FULLNAME;
    short face = short(v.node_font_face(n) & 0x81);
    char ch = char((code + stretch_idx(n)) & 0xFF);
    v.eq_draw_std_char(n->m_Rect, family, face, size, ch);
}

} // namespace qndraw

namespace {

// One glyph-drawn delimiter: the row of its ready-made series, and the rows of the parts it is
// otherwise assembled from. A null `mid` selects the assembly without a middle. Floors and
// ceilings name the extension as their plain end, since they have a hook at one end only.
struct Fence {
    uint32_t kind;
    const char* series;
    const char* top;
    const char* mid; // braces only
    const char* bottom;
    const char* ext;
};

// The vertical and horizontal fences drawn from glyphs.
const Fence kFences[] = {
    {EQV_LPAREN, "\\lparen", "\\parenlefttp", nullptr, "\\parenleftbt", "\\parenleftex"},
    {EQV_RPAREN, "\\rparen", "\\parenrighttp", nullptr, "\\parenrightbt", "\\parenrightex"},
    {EQV_LBRACKET, "\\lbracket", "\\bracketlefttp", nullptr, "\\bracketleftbt", "\\bracketleftex"},
    {EQV_RBRACKET, "\\rbracket", "\\bracketrighttp", nullptr, "\\bracketrightbt", "\\bracketrightex"},
    {EQV_LBRACE, "\\lbrace", "\\bracelefttp", "\\braceleftmid", "\\braceleftbt", "\\braceleftex"},
    {EQV_RBRACE, "\\rbrace", "\\bracerighttp", "\\bracerightmid", "\\bracerightbt", "\\bracerightex"},
    {EQV_LFLOOR, "\\lfloor", "\\bracketleftex", nullptr, "\\bracketleftbt", "\\bracketleftex"},
    {EQV_RFLOOR, "\\rfloor", "\\bracketrightex", nullptr, "\\bracketrightbt", "\\bracketrightex"},
    {EQV_LCEIL, "\\lceil", "\\bracketlefttp", nullptr, "\\bracketleftex", "\\bracketleftex"},
    {EQV_RCEIL, "\\rceil", "\\bracketrighttp", nullptr, "\\bracketrightex", "\\bracketrightex"},
    {EQV_LBBRACKET, "\\lbbracket", "\\bbracketlefttp", nullptr, "\\bbracketleftbt", "\\bbracketleftex"},
    {EQV_RBBRACKET, "\\rbbracket", "\\bbracketrighttp", nullptr, "\\bbracketrightbt", "\\bbracketrightex"},
    {EQV_LOPENBRACKET, "\\lopenbracket", "\\openbracketlefttp", nullptr, "\\openbracketleftbt", "\\openbracketleftex"},
    {EQV_ROPENBRACKET, "\\ropenbracket", "\\openbracketrighttp", nullptr, "\\openbracketrightbt",
     "\\openbracketrightex"},
    {EQV_OVERBRACE, "\\overbrace", "\\overbracetp", "\\overbracemid", "\\overbracebt", "\\overbraceex"},
    {EQV_UNDERBRACE, "\\underbrace", "\\underbracetp", "\\underbracemid", "\\underbracebt", "\\underbraceex"},
    {EQV_OVERBRACKET, "\\overbracket", "\\overbrackettp", nullptr, "\\overbracketbt", "\\overbracketex"},
    {EQV_UNDERBRACKET, "\\underbracket", "\\underbrackettp", nullptr, "\\underbracketbt", "\\underbracketex"},
    {EQV_OVERPAREN, "\\overparen", "\\overparentp", nullptr, "\\overparenbt", "\\overparenex"},
    {EQV_UNDERPAREN, "\\underparen", "\\underparentp", nullptr, "\\underparenbt", "\\underparenex"},
};

// Gives null for a kind not in the table, and glyph_fence() then draws nothing.
const Fence* fence(uint32_t kind) {
    for (const Fence& f : kFences)
        if (f.kind == kind) return &f;
    return nullptr;
}

int row(const char* name) { return CEqViewDraw::symbol_row(name); }

// The glyph forms of a fence: one glyph of its series, or the assembly from parts.
void glyph_fence(CEqViewDraw& v, CEq* n, bool horizontal) {
    const Fence* f = fence(n->m_SubType);
    if (!f) return;
    v.port().textMode(kSrcOr);
    if (single_glyph(n)) {
        draw_series_glyph(v, n, f->series);
    } else if (horizontal) {
        // The argument order differs: the calls with a middle take the extension last, the others
        // take it between the two ends.
        if (f->mid)
            v.eq_draw_horizental_overlap3(n, row(f->top), row(f->mid), row(f->bottom), row(f->ext));
        else
            v.eq_draw_horizental_overlap2(n, row(f->top), row(f->ext), row(f->bottom));
    } else {
        if (f->mid)
            v.eq_draw_vertical_overlap3(n, row(f->top), row(f->mid), row(f->bottom), row(f->ext));
        else
            v.eq_draw_vertical_overlap2(n, row(f->top), row(f->ext), row(f->bottom));
    }
}

struct Box {
    double L, T, R, B, w;
    explicit Box(const CEq* n)
        : L(n->m_Rect.left), T(n->m_Rect.top), R(n->m_Rect.right), B(n->m_Rect.bottom), w(double(line_width(n))) {}
};

// Line forms of brackets, floors, ceilings and double brackets.
void bracket_strokes(GrafPort& p, uint32_t kind, const Box& b) {
    // Points at the right and bottom lie w inside the edge because the pen hangs right and down of
    // its point: with R = 12 and w = 2 a stroke at 10 covers 10 and 11. Each list is one connected
    // path; a floor leaves out the top arm, a ceiling the bottom one.
    double L = b.L, T = b.T, R = b.R, B = b.B, w = b.w;
    switch (kind) {
    case EQV_LBRACKET: chain(p, {{R - w, T}, {L, T}, {L, B - w}, {R - w, B - w}}); break;
    case EQV_RBRACKET: chain(p, {{L, T}, {R - w, T}, {R - w, B - w}, {L, B - w}}); break;
    case EQV_LFLOOR: chain(p, {{L, T}, {L, B - w}, {R - w, B - w}}); break;
    case EQV_RFLOOR: chain(p, {{R - w, T}, {R - w, B - w}, {L, B - w}}); break;
    case EQV_LCEIL: chain(p, {{R - w, T}, {L, T}, {L, B - w}}); break;
    case EQV_RCEIL: chain(p, {{L, T}, {R - w, T}, {R - w, B - w}}); break;
    case EQV_OVERBRACKET: chain(p, {{L, B - w}, {L, T}, {R - w, T}, {R - w, B - w}}); break;
    case EQV_UNDERBRACKET: chain(p, {{L, T}, {L, B - w}, {R - w, B - w}, {R - w, T}}); break;
    case EQV_LBBRACKET:
    case EQV_RBBRACKET: {
        // The second upright stands two line widths in, at least 1 pixel. In a narrow shape it is
        // drawn back to stay inside: w = 2 and a width of 5 give d = 4 but room = 3, so in the
        // left form it goes at L + 3 and covers the last two pixels.
        double d = std::max(2 * w, 1.0);
        double room = std::abs(R - L) - w;
        if (room < d && room >= 0) d = room;
        if (kind == EQV_LBBRACKET) {
            chain(p, {{R - w, T}, {L, T}, {L, B - w}, {R - w, B - w}});
            chain(p, {{L + d, T}, {L + d, B - w}});
        } else {
            chain(p, {{L, T}, {R - w, T}, {R - w, B - w}, {L, B - w}});
            chain(p, {{R - w - d, T}, {R - w - d, B - w}});
        }
        break;
    }
    // A kind without a line form draws nothing here, so paint_fence() may be given hasLines only
    // for the kinds listed above.
    default: break;
    }
}

// Lines need both a kind that has them and the consent of bracket_lines(); parentheses and braces
// pass false for hasLines and so come from glyphs whatever the view says.
void paint_fence(CEqViewDraw& v, CEq* n, uint32_t kind, bool hasLines, bool horizontal) {
    if (!shape_ok(v, n, kind)) return;
    ShapeScope scope(v, n);
    if (hasLines && bracket_lines(v)) {
        int w = int(line_width(n));
        v.port().penSize(w, w);
        bracket_strokes(v.port(), kind, Box(n));
    } else {
        glyph_fence(v, n, horizontal);
    }
}

// An open bracket: with lines, a slant from each end at the outer side to the
// inner side, three quarters of the width tall, and a stroke along the inner
// side between them.
void paint_open_bracket(CEqViewDraw& v, CEq* n, uint32_t kind, bool left) {
    if (!shape_ok(v, n, kind)) return;
    ShapeScope scope(v, n);
    if (bracket_lines(v)) {
        Box b(n);
        int w = int(line_width(n));
        // For w up to 3 the pen is 1 pixel high, above that half its width, so the lower points
        // are moved in by hh and not by w.
        int hh = w > 3 ? w >> 1 : 1;
        // Worked in whole pixels: a width of 12 gives 36 >> 2 = 9, one of 10 gives 30 >> 2 = 7.
        double d = (3 * std::abs(int(b.R - b.L))) >> 2;
        double outer = left ? b.R - w : b.L;
        double inner = left ? b.L : b.R - w;
        v.port().penSize(w, hh);
        chain(v.port(), {{outer, b.T}, {inner, b.T + d}, {inner, b.B - (d + hh)}, {outer, b.B - hh}});
    } else {
        glyph_fence(v, n, false);
    }
}

} // namespace

// In these calls the first flag says that the kind has a line form, the second that its parts are
// joined horizontally. The check and the line forms go by the kind passed, while the glyph forms
// look up the node's own subtype, so the two must agree.
void CEqViewDraw::eq_draw_variable_lparen(CEq* n) { paint_fence(*this, n, EQV_LPAREN, false, false); }
void CEqViewDraw::eq_draw_variable_rparen(CEq* n) { paint_fence(*this, n, EQV_RPAREN, false, false); }
void CEqViewDraw::eq_draw_variable_lbracket(CEq* n) { paint_fence(*this, n, EQV_LBRACKET, true, false); }
void CEqViewDraw::eq_draw_variable_rbracket(CEq* n) { paint_fence(*this, n, EQV_RBRACKET, true, false); }
void CEqViewDraw::eq_draw_variable_lbrace(CEq* n) { paint_fence(*this, n, EQV_LBRACE, false, false); }
void CEqViewDraw::eq_draw_variable_rbrace(CEq* n) { paint_fence(*this, n, EQV_RBRACE, false, false); }
void CEqViewDraw::eq_draw_variable_lfloor(CEq* n) { paint_fence(*this, n, EQV_LFLOOR, true, false); }
void CEqViewDraw::eq_draw_variable_rfloor(CEq* n) { paint_fence(*this, n, EQV_RFLOOR, true, false); }
void CEqViewDraw::eq_draw_variable_lceil(CEq* n) { paint_fence(*this, n, EQV_LCEIL, true, false); }
void CEqViewDraw::eq_draw_variable_rceil(CEq* n) { paint_fence(*this, n, EQV_RCEIL, true, false); }
void CEqViewDraw::eq_draw_variable_lbbracket(CEq* n) { paint_fence(*this, n, EQV_LBBRACKET, true, false); }
void CEqViewDraw::eq_draw_variable_rbbracket(CEq* n) { paint_fence(*this, n, EQV_RBBRACKET, true, false); }
void CEqViewDraw::eq_draw_variable_overbrace(CEq* n) { paint_fence(*this, n, EQV_OVERBRACE, false, true); }
void CEqViewDraw::eq_draw_variable_underbrace(CEq* n) { paint_fence(*this, n, EQV_UNDERBRACE, false, true); }
void CEqViewDraw::eq_draw_variable_overbracket(CEq* n) { paint_fence(*this, n, EQV_OVERBRACKET, true, true); }
void CEqViewDraw::eq_draw_variable_underbracket(CEq* n) { paint_fence(*this, n, EQV_UNDERBRACKET, true, true); }
void CEqViewDraw::eq_draw_variable_overparen(CEq* n) { paint_fence(*this, n, EQV_OVERPAREN, false, true); }
void CEqViewDraw::eq_draw_variable_underparen(CEq* n) { paint_fence(*this, n, EQV_UNDERPAREN, false, true); }

void CEqViewDraw::eq_draw_variable_lopenbracket(CEq* n) { paint_open_bracket(*this, n, EQV_LOPENBRACKET, true); }
void CEqViewDraw::eq_draw_variable_ropenbracket(CEq* n) { paint_open_bracket(*this, n, EQV_ROPENBRACKET, false); }

// Drawn from the glyph series alone: there is neither a line form nor an assembly from parts.
void CEqViewDraw::eq_draw_variable_overtilde(CEq* n) {
    if (!shape_ok(*this, n, EQV_OVERTILDE)) return;
    ShapeScope scope(*this, n);
    draw_series_glyph(*this, n, "\\widetilde");
}

void CEqViewDraw::eq_draw_variable_overhat(CEq* n) {
    if (!shape_ok(*this, n, EQV_OVERHAT)) return;
    ShapeScope scope(*this, n);
    draw_series_glyph(*this, n, "\\widevarhat");
}

// ---- angles and divisions ----

namespace {
// The sign is a filled polygon, not pen strokes, so each arm is h pixels wide measured across,
// whatever its slope. For a left sign at 0..10 by 0..20 with h = 2 the outline runs (8,0), (10,0),
// (2,10), (10,20), (8,20), (0,10) and back to the start.
void angle(CEqViewDraw& v, CEq* n, bool left) {
    if (!shape_ok(v, n, left ? EQV_LANGLE : EQV_RANGLE)) return;
    ShapeScope scope(v, n);
    int w = int(line_width(n));
    int h = w >= 2 ? w : 1;
    const HRect& r = n->m_Rect;
    int L = r.left, T = r.top, R = r.right, B = r.bottom, M = (T + B) / 2;
    GrafPort& p = v.port();
    p.penSize(0, 0);
    // Has to come before the chain, as closePoly() returns the outline recorded between the two.
    p.openPoly();
    if (left)
        chain(p, {{R - h, T}, {R, T}, {L + h, M}, {R, B}, {R - h, B}, {L, M}, {R - h, T}});
    else
        chain(p, {{L, T}, {L + h, T}, {R, M}, {L + h, B}, {L, B}, {R - h, M}, {L, T}});
    Polygon poly = p.closePoly();
    p.paintPoly(poly);
}

// The sign is a bar with a right parenthesis below its left end; `reverse` puts the bar at the
// bottom and the parenthesis above it. The parenthesis is measured first, because its ink width
// sets the box it is drawn in.
void division(CEqViewDraw& v, CEq* n, bool reverse) {
    if (!n || !v.equation()) return;
    if (reverse && !shape_ok(v, n, EQV_RDIVISION)) return;
    short face = v.node_font_face(n);
    short size = port_size(v.node_font_view_size(n));
    unsigned slot = 0, code = 0;
    if (!symbol_glyph(CEqViewDraw::symbol_row("\\rparen"), slot, code)) return;
    HFontInfo f;
    f.name = v.slot_font(slot).c_str();
    short family = f.get_font_num();
    HCharInfo ci;
    {
        // The inner scope ends before the drawing, giving the port its font back should the
        // measuring change it.
        FontKeeper keep(v.port());
        ci.get_char_info(family, face, size, char(code & 0xFF));
    }
    int inkW = ink_width(ci);
    ShapeScope scope(v, n);
    const HRect& r = n->m_Rect;
    double w = double(line_width(n));
    GrafPort& p = v.port();
    if (!reverse) {
        long b = long(r.top + w);
        p.penSize(1, int(b - r.top));
        chain(p, {{double(r.left), double(r.top)}, {double(r.right), double(r.top)}});
        // The parenthesis starts at half the bar's thickness so that the two overlap: top 10 and w
        // 4 give b = 14 and a start at 12.
        v.eq_draw_std_char({r.left, int32_t((b + r.top) / 2), r.left + inkW - 1, r.bottom}, family, face, size,
                           char(code & 0xFF));
    } else {
        long t = long(r.bottom - w);
        p.penSize(1, int(r.bottom - t));
        chain(p, {{double(r.left), double(t)}, {double(r.right), double(t)}});
        // The same overlap from below: with bottom 50 and w 4, t is 46 and the parenthesis box
        // ends at 48.
        v.eq_draw_std_char({r.left, r.top, r.left + inkW - 1, int32_t((r.bottom + t) / 2)}, family, face, size,
                           char(code & 0xFF));
    }
}
} // namespace

void CEqViewDraw::eq_draw_variable_langle(CEq* n) { angle(*this, n, true); }
void CEqViewDraw::eq_draw_variable_rangle(CEq* n) { angle(*this, n, false); }
void CEqViewDraw::eq_draw_variable_division(CEq* n) { division(*this, n, false); }
void CEqViewDraw::eq_draw_variable_rdivision(CEq* n) { division(*this, n, true); }

// One path of two strokes: a slant from s right of the top left corner down to the bottom left,
// then a line along the bottom. With L and T 0, R = 40, B = 20, w = 2 and s = 6 it runs (6,0),
// (0,18), (40,18), the bottom points lying w up to keep the pen inside.
void CEqViewDraw::eq_draw_variable_angle_division(CEq* n) {
    if (!n || !m_Eqn || n->m_Type != EQ_VARIABLE) return;
    float size = level_pts(n->m_Size);
    int s = int(std::roundf(spacing_view(kAngleDivisionWidth, size)));
    ShapeScope scope(*this, n);
    Box b(n);
    int w = int(line_width(n));
    m_Port->penSize(w, w);
    chain(*m_Port, {{b.L + s, b.T}, {b.L, double(long(b.B - b.w))}, {b.R, double(long(b.B - b.w))}});
}
