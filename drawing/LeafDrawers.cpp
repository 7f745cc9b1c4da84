// Drawers of the nodes without children: characters, symbols, accents,
// large operators, integral signs with their rings and arrows, wide
// symbols, empty boxes and the on-screen marks of the invisible nodes; the
// two text primitives, box backgrounds, row rules and the line-width comment.
#include "drawing/CEqViewDraw.h"
#include "drawing/DrawHelpers.h"
#include "drawing/DrawingEnv.h"
#include "layout/LayoutMetrics.h"
#include "model/SymbolTable.h"

#include <algorithm>
#include <cmath>

using namespace qn::graphics;
using namespace qndraw;

namespace {
// Channels run from 0 to 65535. This grey serves the outline of empty boxes and the marks that
// begin_mark() prepares.
const RGBColor kControlGrey{40192, 40192, 40192};
const RGBColor kSpecialSpaceRed{47872, 21760, 21760};
const RGBColor kBoldMarkerGrey{43520, 43520, 43520};
} // namespace

// ---- text primitives ----

void CEqViewDraw::eq_draw_char(HFontInfo& font, long x, long y, short count, const char* text) {
    // x and y give the glyph origin on the baseline, so callers subtract the left bearing first.
    // Missing text or a count of zero or less leaves the port untouched.
    if (!text || count <= 0) return;
    FontKeeper keep(*m_Port);
    m_Port->moveTo(eq_c16(x), eq_c16(y));
    apply_font(font);
    m_Port->textMode(kSrcOr);
    m_Port->drawText(text, count);
}

// Stretches one glyph until its ink fills rect. The scale is a fraction, the wanted size over the
// natural ink size, and it is measured, corrected once and measured again, because scaled ink
// rarely comes out at the exact size.
void CEqViewDraw::eq_draw_std_char(HRect rect, short font, short face, short size, char c) {
    FontKeeper keep(*m_Port);
    HCharInfo ci;
    ci.get_char_info(font, face, size, c);
    // All extents are at least 1, so an empty rectangle or a glyph without ink cannot give a zero
    // in the fraction.
    int W = std::max(std::abs(rect.right - rect.left), 1);
    int H = std::max(std::abs(rect.bottom - rect.top), 1);
    int gw = std::max(std::abs(ci.bounds.right - ci.bounds.left), 1);
    int gh = std::max(std::abs(ci.bounds.bottom - ci.bounds.top), 1);
    // The vertical value comes first in a Point. Both parts are capped to fit 16 bits.
    Point numer{int16_t(std::min(H, 32767)), int16_t(std::min(W, 32767))};
    Point denom{int16_t(std::min(gh, 32767)), int16_t(std::min(gw, 32767))};
    HCharInfo s;
    s.get_std_info(numer, denom, font, face, size, c);
    int w2 = std::abs(s.bounds.right - s.bounds.left), h2 = std::abs(s.bounds.bottom - s.bounds.top);
    // gw cancels out, leaving W * W / w2: if 100 was wanted and 80 came out, the numerator becomes
    // 125. The height below is corrected in the same way.
    if (w2 != W && w2 > 0)
        numer.h = int16_t(std::clamp(int(std::floor(float(W) * W * gw / (float(w2) * gw))), 1, 32767));
    if (h2 != H && h2 > 0)
        numer.v = int16_t(std::clamp(int(std::floor(float(H) * H * gh / (float(h2) * gh))), 1, 32767));
    // The bearing and the foot used for placing the glyph must belong to the corrected scale,
    // hence the second measurement.
    s.get_std_info(numer, denom, font, face, size, c);
    // The ink's foot lands on rect.bottom + 1, which callers have to allow for.
    m_Port->moveTo(eq_c16(rect.left - s.lsb), eq_c16(rect.bottom + 1 + s.bounds.top));
    m_Port->textFont = {font, face, size, kSrcOr};
    m_Port->stdText(&c, 1, {numer.h, numer.v}, {denom.h, denom.v});
}

// ---- characters ----

namespace {

// Keeps a reusable node's ink inside the area the incremental pass keeps or
// copies for it (its ink rectangle and one pixel right and below), so that
// anti-aliased edges never fall outside it and both passes give the same pixels.
class InkClip {
public:
    // The port's own clip is set aside while the ink's is in force: the two
    // are exchanged, not copied.
    InkClip(GrafPort& p, const PixelRect& r) : m_Port(p) {
        if (p.clip()) {
            // m_Saved first holds the narrowed clip. After the exchange the port has that one and
            // m_Saved the port's earlier clip.
            m_Saved.emplace(r);
            m_Saved->intersect(*p.clip());
            p.swapClip(m_Saved);
        } else {
            p.clipRect(r);
        }
    }
    // An empty m_Saved means that the port had no clip before. Objects nested on one port must end
    // in reverse order, or an inner clip would be put back last.
    ~InkClip() {
        if (m_Saved)
            m_Port.swapClip(m_Saved);
        else
            m_Port.clearClip();
    }
    // A copy would restore the port's clip a second time.
    InkClip(const InkClip&) = delete;
    InkClip& operator=(const InkClip&) = delete;

private:
    GrafPort& m_Port;
    std::optional<Region> m_Saved;
};

PixelRect ink_area(const CEq* n) {
    HRect r = inner_abs(n);
    return {r.left, r.top, r.right + 1, r.bottom + 1};
}

bool starts_with_qn(const std::string& s) { return s.size() >= 2 && s[0] == 'Q' && s[1] == 'N'; }
} // namespace

void CEqViewDraw::eq_draw_english(CEq* n) {
    if (!n || !m_Eqn) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    std::string name = node_font_name(n);
    short face = node_font_face(n);
    float size = node_font_view_size(n);
    HFontInfo f;
    f.name = name.c_str();
    f.face = face;
    // A size below 1 is not passed on; the font keeps the size it was constructed with.
    if (int(size) > 0) f.size = size;
    int y;
    // With accents, m_Rect also takes in the space they need, so the baseline is found from the
    // foot of the character's own ink frame. Without them it is the rectangle's bottom less the
    // descent.
    if (n->GetAccentInfo().m_First) {
        eq_draw_accent(n);
        y = n->m_Rect.top + n->m_Frame.bottom + n->m_CharInfo.bounds.top;
    } else {
        y = n->m_Rect.bottom - n->m_CharInfo.descent;
    }
    // The clip begins after the accents are drawn, since they lie outside the character's ink and
    // set their own clips.
    InkClip clip(*m_Port, ink_area(n));
    uint32_t code = n->m_Code;
    // These codes are drawn as a hyphen stretched to the ink rectangle instead of as the font's
    // own glyph. 208 and 209 count among them when the font's name starts with QN.
    bool dash = code == 464 || code == 465 || code == 301 || ((code == 208 || code == 209) && starts_with_qn(name));
    if (dash) {
        eq_draw_std_char(inner_abs(n), f.get_font_num(), face, short(port_size(size)), '-');
    } else {
        char b = char(code & 0xFF);
        // m_Frame.left is the ink's offset within m_Rect; taking off the bearing turns the ink's
        // left edge into the glyph origin.
        eq_draw_char(f, n->m_Rect.left + n->m_Frame.left - n->m_CharInfo.lsb, y, 1, &b);
    }
    env.finish();
}

void CEqViewDraw::eq_draw_twobyte(CEq* n) {
    if (!n || !m_Eqn) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    HFontInfo f;
    f.name = node_font_name(n).c_str();
    f.face = node_font_face(n);
    float size = node_font_view_size(n);
    if (int(size) > 0) f.size = size;
    int y;
    if (n->GetAccentInfo().m_First) {
        eq_draw_accent(n);
        y = n->m_Rect.top + n->m_Frame.bottom + n->m_CharInfo.bounds.top;
    } else {
        y = n->m_Rect.bottom - n->m_CharInfo.descent;
    }
    // This method sets the font on the port itself, where eq_draw_english leaves that to
    // eq_draw_char, so it needs its own FontKeeper. It starts after the accents are done.
    FontKeeper keep(*m_Port);
    InkClip clip(*m_Port, ink_area(n));
    m_Port->moveTo(eq_c16(n->m_Rect.left + n->m_Frame.left - n->m_CharInfo.lsb), eq_c16(y));
    apply_font(f);
    m_Port->drawTwoByte(uint16_t(n->m_Code & 0xFFFF));
    env.finish();
}

void CEqViewDraw::eq_draw_symbol(CEq* n) {
    if (!n || !m_Eqn) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    unsigned slot = 0, code = 0;
    // A symbol without a glyph draws nothing, not even its accents.
    if (!equation_glyph(int(n->m_Code), slot, code)) return;
    uint8_t byte = uint8_t(code & 0xFF);
    // In the two Greek styles the byte is translated through the table, unless the node uses the
    // QN Greek font.
    if ((n->m_Style == EQSTYLE_LGREEK || n->m_Style == EQSTYLE_UGREEK) && !node_is_qn_greek(n))
        byte = uint8_t(g_GreekCodeMapTbl[byte] & 0xFF);
    std::string name = node_font_name(n);
    // The sum follows this equation's own choice of glyph and font.
    if (static const int sumRow = symbol_row("\\sum"); int(n->m_Code) == sumRow) name = slot_font(slot);
    short face = node_font_face(n);
    float size = node_font_view_size(n);
    // The glyph is measured again because the byte and the font name may just have changed. The
    // bearing and, with accents, the foot come from this measurement.
    HCharInfo g = measure(name, face, size, byte);
    int y;
    if (n->GetAccentInfo().m_First) {
        eq_draw_accent(n);
        y = n->m_Rect.top + n->m_Frame.bottom + g.bounds.top;
    } else {
        y = n->m_Rect.bottom - n->m_CharInfo.descent;
    }
    char b = char(byte);
    InkClip clip(*m_Port, ink_area(n));
    eq_draw_char(g, n->m_Rect.left + n->m_Frame.left - g.lsb, y, 1, &b);
    env.finish();
}

// ---- large operators, integrals, rings, wide symbols ----

void CEqViewDraw::bold_marker(CEq* n, short face, int penMode) {
    if (!m_Eqn || !m_Eqn->m_ShowBoldLargeSymbol) return;
    // Either the lowest bit of the face or the node's flag is enough to bring up the marker.
    if (!((face & 1) || (n->m_Flags & EQF_OTF_FULLNAME))) return;
    PixelRect r{n->m_Rect.left - 1, n->m_Rect.top - 1, n->m_Rect.right + 1, n->m_Rect.bottom + 1};
    // The colour is put back for the glyph that follows; the pen mode stays as the caller passed
    // it.
    RGBColor fore = m_Port->foreColor;
    m_Port->foreColor = kBoldMarkerGrey;
    m_Port->penMode(penMode);
    m_Port->fillRoundRect(r, 5, 5, kBlackPat);
    m_Port->foreColor = fore;
}

void CEqViewDraw::eq_draw_large_symbol(CEq* n) {
    if (!n || !m_Eqn) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    FontKeeper keep(*m_Port);
    unsigned slot = 0, code = 0;
    if (!equation_glyph(int(n->m_SubType), slot, code)) return;
    std::string name = node_font_name(n);
    if (static const int sumRow = symbol_row("\\sum"); int(n->m_SubType) == sumRow) name = slot_font(slot);
    short face = node_font_face(n);
    HCharInfo g = measure(name, face, node_font_view_size(n), code);
    apply_font(g);
    // The marker must come before the glyph, so that it lies beneath it, and before InkClip,
    // because it reaches one pixel beyond m_Rect on every side.
    bold_marker(n, face, kPatOr);
    m_Port->textMode(kSrcOr);
    InkClip clip(*m_Port, ink_area(n));
    int step = ink_width(g);
    long count = std::max<long>(n->m_Count, 1);
    // A count read from a document may be absurd: no sign is drawn past the rectangle.
    long fit = step > 0 ? (std::labs(long(n->m_Rect.right) - n->m_Rect.left) / step + 1) : 1;
    // A rectangle 100 wide with signs 30 wide allows 100 / 30 + 1 = 4 of them. A glyph without ink
    // is drawn once.
    count = std::min(count, std::max(fit, 1L));
    char b = char(code & 0xFF);
    for (long i = 0; i < count; ++i) {
        m_Port->moveTo(eq_c16(n->m_Rect.left - n->m_CharInfo.lsb + i * step),
                       eq_c16(n->m_Rect.bottom + n->m_CharInfo.bounds.top));
        m_Port->drawChar(b);
    }
    env.finish();
}

void CEqViewDraw::eq_draw_int(CEq* n) {
    if (!n || !m_Eqn) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    FontKeeper keep(*m_Port);
    unsigned slot = 0, code = 0;
    if (!equation_glyph(symbol_row("\\int"), slot, code)) return;
    short face = node_font_face(n);
    HCharInfo g = measure(slot_font(slot), face, node_font_view_size(n), code);
    apply_font(g);
    bold_marker(n, face, kPatOr);
    m_Port->textMode(kSrcOr);
    InkClip clip(*m_Port, ink_area(n));
    // eq_draw_oval limits the count to the same range, so the ring is sized for the number of
    // signs drawn here.
    long count = std::clamp<long>(n->m_IntCount, 1, 16);
    // Repeated signs stand as close as in the font's own double integral.
    const int perMille = qnlayout::product_integral_step(slot_font(slot), code);
    const float size = node_font_view_size(n);
    // The step is in thousandths of the font size: 450 at size 40 gives 18. A negative value means
    // that there is none, and the glyph's own width is used.
    int adv = perMille >= 0 && size > 0 ? int(eq_round(perMille * size / 1000.0)) : g.width;
    int ink = std::abs(n->m_CharInfo.bounds.right - n->m_CharInfo.bounds.left);
    // Centres the whole row: a width of 60, ink of 20 and two signs 18 apart leave 60 - 20 - 18 +
    // 1 = 23, so the row starts 11 in.
    long offset =
        long(std::floor((std::labs(long(n->m_Rect.right) - n->m_Rect.left) - ink - (count - 1) * adv + 1) / 2.0));
    char b = char(code & 0xFF);
    for (long i = 0; i < count; ++i) {
        m_Port->moveTo(eq_c16(n->m_Rect.left + offset - n->m_CharInfo.lsb + i * adv),
                       eq_c16(n->m_Rect.bottom + n->m_CharInfo.bounds.top));
        m_Port->drawChar(b);
    }
    if (n->m_SubType == EQINT_OINTEGRAL) eq_draw_oval(n);
    if (n->m_SubType == EQINT_OINT_ARROWR || n->m_SubType == EQINT_OINT_ARROWL) {
        bool left = n->m_SubType == EQINT_OINT_ARROWR; // kind 3 carries the anticlockwise arrow
        unsigned aslot = 0, acode = 0;
        if (equation_glyph(symbol_row(left ? "\\circlearrowleftcenter" : "\\circlearrowrightcenter"), aslot, acode)) {
            int c = m_Eqn->eq_get_integral_circle_width(n);
            // This first measurement stands when the circle width is zero or less and the loop
            // below does not run.
            float sz = (left && n->m_CharInfo.width > 0) ? 2.0f * n->m_CharInfo.width : node_font_view_size(n);
            HCharInfo a = measure(slot_font(aslot), face, sz, acode);
            // Tries whole sizes upward from c and stops at the first whose ink is taller than the
            // circle. If none below 3 * c is, the last one tried is used.
            for (int s = c; c > 0 && s < 3 * c; ++s) {
                a = measure(slot_font(aslot), face, float(s), acode);
                if (ink_height(a) > c) break;
            }
            apply_font(a);
            int sign = left ? 1 : -1;
            // The arrow is centred on the rectangle by its width and then moved by 3 percent of
            // the circle: 3 pixels for a width of 100, to the right for one direction and to the
            // left for the other.
            long x = sign * eq_round(c * 0.03) - a.width / 2 + (n->m_Rect.left + n->m_Rect.right) / 2;
            long y = ink_height(a) / 2 + (n->m_Rect.top + n->m_Rect.bottom) / 2;
            m_Port->moveTo(eq_c16(x), eq_c16(y));
            m_Port->drawChar(char(acode & 0xFF));
        }
    }
    env.finish();
}

// Draws with the colour and clip the caller has set up, as it makes no drawing environment of its
// own. eq_draw_int calls it after the signs, so the ring lies over them.
void CEqViewDraw::eq_draw_oval(CEq* n) {
    if (!n || !m_Eqn) return;
    float s = level_pts(n->m_Size);
    float w = spacing_view(n->m_Type == EQ_INTEGRAL ? kOvalStroke : kFrameStrokeRound, s);
    // A stroke of zero or less gives an empty pen; a thin one, such as 0.4, is raised to one
    // pixel.
    int pen = w <= 0 ? 0 : std::max(1, int(w));
    m_Port->penSize(pen, pen);
    int c = m_Eqn->eq_get_integral_circle_width(n);
    long count = n->m_Type == EQ_INTEGRAL ? std::clamp<long>(n->m_IntCount, 1, 16) : 1;
    // The ring widens with the number of signs while its height stays c: three signs 10 wide and a
    // circle of 30 give 50 by 30.
    long width = (count - 1) * n->m_CharInfo.width + c;
    long left = (long(n->m_Rect.left) + n->m_Rect.right) / 2 - width / 2;
    long top = (long(n->m_Rect.top) + n->m_Rect.bottom) / 2 - c / 2;
    m_Port->frameOval(PixelRect{eq_c16(left), eq_c16(top), eq_c16(left + width), eq_c16(top + c)});
}

void CEqViewDraw::eq_draw_wide_symbol(CEq* n) {
    if (!n || !m_Eqn) return;
    CDrawingEnv env(this);
    env.prepare(n->m_Color);
    unsigned slot = 0, code = 0;
    // This lookup serves as a check that the symbol exists. The character drawn comes from
    // m_CharInfo, where layout left its choice.
    if (!equation_glyph(int(n->m_Code), slot, code)) return;
    // The glyph layout chose for the width (a step of the hat's or the
    // tilde's series), stretched to the symbol's rectangle.  The stretched
    // glyph's foot falls one pixel below the rectangle it is given: it is
    // given the rectangle one pixel higher, so that the ink stays where
    // layout measured it.
    HRect r = n->m_Rect;
    offset_rect(r, 0, -1);
    HFontInfo f;
    const std::string name = node_font_name(n);
    f.name = name.c_str();
    m_Port->textMode(kSrcOr);
    InkClip clip(*m_Port, ink_area(n));
    eq_draw_std_char(r, f.get_font_num(), node_font_face(n), port_size(node_font_view_size(n)),
                     char(n->m_CharInfo.code & 0xFF));
    env.finish();
}

// ---- accents ----

void CEqViewDraw::eq_draw_accent(CEq* n) {
    if (!n || !m_Eqn) return;
    // Draws one accent moved by dx, dy. Bars are painted as rectangles; arrows and harpoons go to
    // the variable painters unless glyph accents are switched on; the rest, and those arrows when
    // they are, are drawn as glyphs.
    auto drawOne = [&](CEq* a, int dx, int dy) {
        HRect R = a->m_Rect;
        offset_rect(R, dx, dy);
        uint32_t kind = a->m_Accent;
        // A kind the program does not know draws nothing.
        if (kind >= ACCENT_COUNT) return;
        // For the double and parallel bars m_Code holds the line thickness. For accents drawn as
        // glyphs the same field names the symbol.
        int t = int(a->m_Code);
        bool vec = m_Eqn->m_UseGlyphVectorAccent != 0;
        // The painters read the position from the node, so the moved rectangle is lent to it for
        // the call and the stored one put back afterwards.
        auto withRect = [&](void (CEqViewDraw::*painter)(CEq*)) {
            HRect saved = a->m_Rect;
            a->m_Rect = R;
            (this->*painter)(a);
            a->m_Rect = saved;
        };
        switch (kind) {
        case ACCENT_MIDBAR:
        case ACCENT_MID: m_Port->paintRect(px(R)); return;
        case ACCENT_DOUBLE_BAR:
            m_Port->paintRect({R.left, R.top, R.right, R.top + t});
            m_Port->paintRect({R.left, R.bottom - t, R.right, R.bottom});
            return;
        case ACCENT_PARALLEL:
            m_Port->paintRect({R.left, R.top, R.left + t, R.bottom});
            m_Port->paintRect({R.right - t, R.top, R.right, R.bottom});
            return;
        case ACCENT_VEC:
            if (!vec) return withRect(&CEqViewDraw::eq_draw_variable_rightarrow);
            break;
        case ACCENT_LRVEC:
            if (!vec) return withRect(&CEqViewDraw::eq_draw_variable_leftrightarrow);
            break;
        case ACCENT_LVEC:
            if (!vec) return withRect(&CEqViewDraw::eq_draw_variable_leftarrow);
            break;
        case ACCENT_RHARPOON_UP:
            if (!vec) return withRect(&CEqViewDraw::eq_draw_variable_right_harpoon_up);
            break;
        case ACCENT_LHARPOON_UP:
            if (!vec) return withRect(&CEqViewDraw::eq_draw_variable_left_harpoon_up);
            break;
        default: break;
        }
        unsigned slot = 0, code = 0;
        if (!equation_glyph(int(a->m_Code), slot, code)) return;
        HFontInfo f;
        f.name = node_font_name(a).c_str();
        f.face = node_font_face(a);
        float size = node_font_view_size(a);
        if (int(size) > 0) f.size = size;
        char b = char(code & 0xFF);
        eq_draw_char(f, R.left - a->m_CharInfo.lsb, R.bottom + a->m_CharInfo.bounds.top, 1, &b);
    };
    if (n->m_Type == EQ_CHAR) {
        int guard = 0;
        // Accents in a character's list are placed relative to it. The guard ends the walk after
        // 4096 steps, even if the links form a ring.
        for (CEq* a = n->GetAccentInfo().m_First; a && guard < 4096; a = a->m_NextAccent, ++guard) {
            // An accent that has been nudged is passed over in this loop.
            if (a->m_NudgeX || a->m_NudgeY) continue;
            CDrawingEnv env(this);
            env.prepare(a->m_Color);
            HRect ar = a->m_Rect;
            offset_rect(ar, n->m_Rect.left, n->m_Rect.top);
            InkClip clip(*m_Port, {ar.left, ar.top, ar.right + 1, ar.bottom + 1});
            drawOne(a, n->m_Rect.left, n->m_Rect.top);
            env.finish();
            draw_bound(px(a->m_Rect), a->m_Frame, a->m_Baseline, a);
        }
    } else if (n->m_Type == EQ_ACCENT) {
        // An accent that is a node of its own already has its final position, so it is drawn
        // without an offset.
        CDrawingEnv env(this);
        env.prepare(n->m_Color);
        drawOne(n, 0, 0);
        env.finish();
    }
}

// ---- boxes ----

void CEqViewDraw::eq_draw_box(CEq* n) {
    if (!n || !m_Eqn) return;
    CDrawingEnv env(this);
    // A background value of 0 means that the box has none.
    if (n->m_BkColor != 0) {
        env.prepare(n->m_BkColor);
        m_Port->paintRect(px(n->m_Rect));
    }
    // The outline is left out while nesting levels are shown. Grey is set after prepare(), which
    // is given the node's colour.
    if (m_Eqn->m_ShowEmptyBox && !m_Eqn->m_ShowNestLevel) {
        env.prepare(n->m_Color);
        m_Port->foreColor = kControlGrey;
        m_Port->penSize(1, 1);
        const HRect& r = n->m_Rect;
        m_Port->moveTo(r.left, r.top);
        m_Port->lineTo(r.left, r.bottom);
        m_Port->lineTo(r.right, r.bottom);
        m_Port->lineTo(r.right, r.top);
        m_Port->lineTo(r.left, r.top);
    }
    env.finish();
}

void CEqViewDraw::eq_draw_box_background(CEq* n) {
    if (!n || !m_Eqn || n->m_Type != EQ_BOX || n->m_BkColor == 0) return;
    CDrawingEnv env(this);
    // A background whose colour is missing or fully transparent paints
    // nothing: filling it with the current ink would hide the contents.
    if (!env.prepare(n->m_BkColor)) return;
    m_Port->paintRect(px(n->m_Rect));
    env.finish();
}

// Draws the rules between the rows of a multi-row box. Row rectangles are relative to the box, so
// its corner is added to every coordinate.
void CEqViewDraw::eq_draw_multibox(CEq* n) {
    if (!n || !m_Eqn || !n->m_Child) return;
    CEq* first = n->m_Child;
    float s = level_pts(first->m_Size);
    float e = spacing_view(kLineRuleGrowth, s);
    // Size, growth and thickness are taken from the first row and hold for all rules. A rule is
    // never thinner than one pixel.
    float t = std::max(spacing_view(isReducedSize(first->m_Size) ? kFracBarStrokeScript : kFracBarStroke, s), 1.0f);
    CDrawingEnv env(this);
    m_Port->penSize(1, int(eq_round(t)));
    const HRect& box = n->m_Rect;
    // The loop stops before the last row, since a rule needs a row below it to be placed against.
    for (CEq* r = n->m_Child; r && r->m_Next; r = r->m_Next) {
        if (!(r->m_Flags & (EQF_UNDERLINE_LINE | EQF_UNDERLINE_FULL))) continue;
        CEq* next = r->m_Next;
        // The rule lies midway between this row's ink and the next row's. With the ink ending at
        // 20, the next row at 24, its ink 2 further down and t = 2, the gap is 6 and y is 20 + 3 -
        // 1 = 22 below the box's top.
        long inkBottom = long(r->m_Rect.top) + r->m_Frame.bottom;
        long y =
            long(box.top + inkBottom + std::floor(((next->m_Rect.top - inkBottom) + next->m_Frame.top) / 2.0) - t / 2);
        long o = 0;
        // In a row that opens with alignment marks the rule starts at the first child that is not
        // one. If the row holds nothing else, the offset is the row's whole width.
        if (r->m_Child && r->m_Child->m_Type == EQ_ALIGN && n->m_AlignH != 1) {
            CEq* c = r->m_Child;
            while (c && c->m_Type == EQ_ALIGN) c = c->m_Next;
            o = c ? c->m_Rect.left - r->m_Rect.left : std::labs(long(r->m_Rect.right) - r->m_Rect.left);
            o = std::max(o, 0L);
        }
        env.prepare(r->m_Color);
        double x0, x1;
        // One flag gives a rule as wide as the row, the other one as wide as the box, both
        // lengthened by e at each end. When both are set, the row's width wins.
        if (r->m_Flags & EQF_UNDERLINE_LINE) {
            x0 = box.left + r->m_Rect.left + o - e;
            x1 = box.left + r->m_Rect.right + e;
        } else {
            x0 = box.left + o - e;
            x1 = box.right + e;
        }
        if (long(x0) != long(x1)) {
            m_Port->moveTo(eq_c16(x0), eq_c16(y));
            m_Port->lineTo(eq_c16(x1), eq_c16(y));
        }
    }
    env.finish();
}

// ---- on-screen marks ----

namespace {
// The edges and horizontal middle of a node's ink, in absolute coordinates, shared by the
// on-screen marks.
struct MarkBox {
    int xl, xr, yt, yb, xm;
};
MarkBox mark_box(const CEq* n) {
    HRect r = inner_abs(n);
    return {r.left, r.right, r.top, r.bottom, (r.left + r.right) / 2};
}
// Readies the pen of an on-screen mark (the node's environment, grey, one
// pixel) and gives the box the mark is drawn in.
MarkBox begin_mark(CDrawingEnv& env, GrafPort& port, CEq* n) {
    // prepare() is given the node's colour, so the grey is set after it; otherwise the mark could
    // take the colour of the text.
    env.prepare(n->m_Color);
    port.foreColor = kControlGrey;
    port.penSize(1, 1);
    return mark_box(n);
}
} // namespace

void CEqViewDraw::eq_draw_align(CEq* n) {
    if (!n || !m_Eqn || !m_Eqn->m_ShowControl) return;
    CDrawingEnv env(this);
    MarkBox b = begin_mark(env, *m_Port, n);
    // The marks scale with the view rate through whole divisions: at 100, r / 50 is 2 pixels and r
    // / 100 is 1.
    int r = m_Eqn->m_ViewRate;
    GrafPort& p = *m_Port;
    if (n->m_SubType == EQALIGNMARK_BACKSLASH_AMP) {
        // The right half holds a small triangle and the left half an arrow pointing at the middle.
        // The other kind of mark is a single triangle across the whole width.
        p.moveTo(b.xm, b.yb);
        p.lineTo(b.xr, b.yb);
        p.lineTo(b.xm, b.yb - r / 50);
        p.lineTo(b.xm, b.yb);
        p.moveTo(b.xl - 1 - r / 200, b.yb - r / 100);
        p.lineTo(b.xm, b.yb - r / 100);
        p.moveTo(b.xl, b.yb - r / 50);
        p.lineTo(b.xm, b.yb - r / 100);
        p.lineTo(b.xl, b.yb);
    } else {
        p.moveTo(b.xl, b.yb);
        p.lineTo(b.xr, b.yb);
        p.lineTo(b.xm, b.yb - r / 50);
        p.lineTo(b.xl, b.yb);
    }
    env.finish();
}

// A tab has no mark, even while control marks are shown.
void CEqViewDraw::eq_draw_tab(CEq*) {}

void CEqViewDraw::eq_draw_mathstruct(CEq* n) {
    if (!n || !m_Eqn || !m_Eqn->m_ShowControl) return;
    CDrawingEnv env(this);
    MarkBox b = begin_mark(env, *m_Port, n);
    int p1 = int(m_Eqn->eq_get_view_size(1.0f)), p2 = int(m_Eqn->eq_get_view_size(2.0f));
    GrafPort& p = *m_Port;
    // Each end bar starts p1 left of the upright and runs p2 to the right, so it sticks out
    // equally on both sides. line() takes distances, lineTo() positions.
    p.moveTo(b.xl - p1, b.yt);
    p.line(p2, 0);
    p.moveTo(b.xl, b.yt);
    p.lineTo(b.xl, b.yb);
    p.moveTo(b.xl - p1, b.yb);
    p.line(p2, 0);
    env.finish();
}

void CEqViewDraw::eq_draw_mathstruct_h(CEq* n) {
    if (!n || !m_Eqn || !m_Eqn->m_ShowControl) return;
    CDrawingEnv env(this);
    MarkBox b = begin_mark(env, *m_Port, n);
    int h = std::abs(b.yb - b.yt);
    GrafPort& p = *m_Port;
    p.moveTo(b.xl, b.yt);
    // The uprights are twice the height of the ink, so the crossbar at b.yb meets them halfway
    // down.
    p.line(0, 2 * h);
    p.moveTo(b.xr, b.yt);
    p.line(0, 2 * h);
    p.moveTo(b.xl, b.yb);
    p.lineTo(b.xr, b.yb);
    // The code selects a stroke below the crossbar: straight down from the middle, or slanting
    // inward from the left or right end. Other codes add none.
    switch (n->m_Code) {
    case MATHSTRUCT_H_CENTRE:
        p.moveTo(b.xm, b.yb);
        p.line(0, h);
        break;
    case MATHSTRUCT_H_LEFT:
        p.moveTo(b.xl + 1, b.yb);
        p.line(h, h);
        break;
    case MATHSTRUCT_H_RIGHT:
        p.moveTo(b.xr - 1, b.yb);
        p.line(-h, h);
        break;
    default: break;
    }
    env.finish();
}

void CEqViewDraw::eq_draw_vphantom(CEq* n) {
    if (!n || !m_Eqn || !m_Eqn->m_ShowControl) return;
    CDrawingEnv env(this);
    MarkBox b = begin_mark(env, *m_Port, n);
    // Below a view rate of 100 this is 0, and the two uprights fall on the left edge with no
    // hatched band between them.
    int d = m_Eqn->m_ViewRate / 100;
    GrafPort& p = *m_Port;
    p.moveTo(b.xl, b.yt);
    p.lineTo(b.xr, b.yt);
    p.moveTo(b.xl, b.yb);
    p.lineTo(b.xr, b.yb);
    p.moveTo(b.xl + d, b.yt);
    p.lineTo(b.xl + d, b.yb);
    p.moveTo(b.xl + 2 * d, b.yt);
    p.lineTo(b.xl + 2 * d, b.yb);
    p.fillRect({b.xl + d, b.yt, b.xl + 2 * d, b.yb}, getPattern(20001));
    env.finish();
}

void CEqViewDraw::eq_draw_hphantom(CEq* n) {
    if (!n || !m_Eqn || !m_Eqn->m_ShowControl) return;
    CDrawingEnv env(this);
    MarkBox b = begin_mark(env, *m_Port, n);
    int d = m_Eqn->m_ViewRate / 100;
    // m_Frame is relative to the node's top, which is therefore added twice before halving: a top
    // of 100 and a frame from 4 to 16 give 110.
    int ym = (n->m_Frame.top + n->m_Frame.bottom + 2 * n->m_Rect.top) / 2;
    GrafPort& p = *m_Port;
    p.moveTo(b.xl, ym - d);
    p.line(0, 2 * d);
    p.moveTo(b.xr, ym - d);
    p.line(0, 2 * d);
    p.moveTo(b.xl, ym);
    p.lineTo(b.xr, ym);
    env.finish();
}

void CEqViewDraw::eq_draw_space(CEq* n) {
    if (!n || !m_Eqn || !m_Eqn->m_ShowControl) return;
    CDrawingEnv env(this);
    MarkBox b = begin_mark(env, *m_Port, n);
    int g = 2 * (m_Eqn->m_ViewRate / 100);
    // The low byte is read as signed, so 0xFF becomes -1 and the negative kinds can be compared
    // below.
    int kind = int(int8_t(n->m_SubType & 0xFF));
    GrafPort& p = *m_Port;
    // A space of zero width gets a small peak; the others get a tray, open at the top, that shows
    // their width.
    if (kind == EQSPACE_ZERO) {
        p.moveTo(b.xm, b.yb - g);
        p.lineTo(b.xl, b.yb - 1);
        p.moveTo(b.xm, b.yb - g);
        p.lineTo(b.xr, b.yb - 1);
    } else {
        // This range test relies on the negative kinds having consecutive values. They stand out
        // in red with a pen three pixels high.
        if (kind >= EQSPACE_NEG_HALF_PT && kind <= EQSPACE_NEG_2Q) {
            p.foreColor = kSpecialSpaceRed;
            p.penSize(1, 3);
        }
        p.moveTo(b.xl, b.yb - g);
        p.lineTo(b.xl, b.yb - 1);
        p.lineTo(b.xr - 1, b.yb - 1);
        p.lineTo(b.xr - 1, b.yb - g);
    }
    env.finish();
}

void CEqViewDraw::SetPenRatio(double ratio) {
    // The ratio is sent as hundredths over 100, each a 16-bit number with the high byte first: 1.5
    // becomes 0, 100, 0, 150. A ratio that rounds to zero sends nothing, and the hundredths must
    // fit in 16 signed bits.
    int16_t v = int16_t(eq_round(ratio * 100));
    if (v == 0) return;
    std::vector<uint8_t> block{0, 100, uint8_t(uint16_t(v) >> 8), uint8_t(v & 0xFF)};
    m_Port->picComment(182, block);
}
