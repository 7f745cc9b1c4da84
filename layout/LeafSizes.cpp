// Leaf sizes: empty boxes, characters with their accents, accents, large
// operators, integral signs, wide symbols, spaces, struts, fills, alignment
// marks, tabs and phantoms; and the line-thickness rule of fractions.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"
#include "model/SymbolTable.h"

using namespace qnlayout;

namespace {

constexpr uint32_t kAssert = 0x61737274; // 'asrt': a broken tree invariant
// Symbol table rows with a configurable glyph: a large operator of row 609 takes the chosen sum
// sign, and row 288 is overwritten with the chosen integral sign.
constexpr unsigned kSumSignRow = 609;
constexpr unsigned kRowInt = 288;

// Throws a plain uint32_t, so a handler for std::exception does not catch it.
[[noreturn]] void brokenTree() { throw kAssert; }

bool inBox(const CEq* n) { return n->m_Parent && n->m_Parent->m_Type == EQ_BOX; }

// Turns a choice counted from 1 into a table row. Both 0 and 1 give row 0, and so does a choice
// past the end: with 4 rows, 3 gives row 2 and 5 gives row 0.
unsigned choiceRow(uint16_t choice, unsigned count) {
    unsigned r = choice > 0 ? choice - 1u : 0u;
    return r < count ? r : 0u;
}

} // namespace

namespace {
// The part of a size above the baseline.
float above(float p, float s) { return static_cast<float>((100.0 - p) / 100.0 * s); }
} // namespace

// The first test that applies decides. A script fraction has its stroke whatever it stands in; a
// node without a parent then gets the ordinary stroke before its own contents are looked at.
int CEqLayout::eq_size_line(CEq* n) {
    if (!n) return kFracBarStroke;
    if (n->m_Type == EQ_TEMPLATE &&
        (n->m_SubType == EQTEMP_SCRIPT_VERTICAL_FRACTION || n->m_SubType == EQTEMP_SCRIPT_DIAGONAL_FRACTION))
        return kFracBarStrokeScript;
    if (!n->m_Parent) return kFracBarStroke;
    // The parent is the slot and the grandparent the template, so this catches a node standing
    // directly in a slot of another fraction.
    CEq* g = n->m_Parent->m_Parent;
    if (g && g->m_Type == EQ_TEMPLATE &&
        (g->m_SubType == EQTEMP_VERTICAL_FRACTION || g->m_SubType == EQTEMP_DIAGONAL_FRACTION ||
         g->m_SubType == EQTEMP_SLASH_FRACTION))
        return kFracBarStrokeScript;
    // Otherwise the size of the first slot decides, or of the first child when the node is no
    // template.
    CEq* s0 = n->m_Type == EQ_TEMPLATE ? slot(n, 0) : n->m_Child;
    if (s0 && (s0->m_Type == EQ_BOX || s0->m_Type == EQ_MULTIBOX) && isScriptSize(s0->m_Size))
        return kFracBarStrokeScript;
    return kFracBarStroke;
}

void CEqLayout::eq_size_box(CEq* n) {
    if (!n) return;
    float s = px(level_pts(n->m_Size));
    eq_get_font_info(n);
    setRect(n->m_Rect, 0, 0, static_cast<long>(s * 0.375f), static_cast<long>(s));
    // Reads the width and height back from the rectangle, so it must follow the line above. At s =
    // 16 the rectangle is 6 by 16 and the frame runs from 1 to 6 and from 0 to 15.
    setRect(n->m_Frame, 1, 0, wid(n), hgt(n) - 1);
    n->m_Baseline = static_cast<int32_t>(nearest(above(raw(kBaselineShare), s)));
}

// The shared steps of the three character sizers once the glyph is measured.
static void charGeometry(CEqLayout& lay, CEq* n, float s) {
    // The ascent is the larger of the size's nominal part above the baseline and the glyph's own
    // top, so a tall glyph lowers the baseline instead of sticking out above the rectangle. With a
    // = 12.8, a glyph top of 10 and a bottom of -3, the ascent is 12 and the ink runs from 2 to
    // 15; with a top of 14, the ascent is 14 and the ink starts at 0.
    float a = above(lay.raw(kBaselineShare), s);
    int32_t g = ci_ymax(n);
    int32_t ascent = a > static_cast<float>(g) ? static_cast<int32_t>(a) : g;
    ci_set_ascent(n, ascent);
    int32_t w = std::abs(ci_right(n) - ci_left(n));
    setRect(n->m_Rect, 0, 0, w, ci_descent(n) + ascent);
    int32_t top = std::max(ascent - g, 0);
    setRect(n->m_Frame, 0, top, w, top + std::abs(g - ci_ymin(n)));
    n->m_Baseline = ascent;
}

// The code goes into the font record first, then the glyph is measured, and charGeometry reads the
// metrics last; the two-byte and symbol sizers keep the same order.
void CEqLayout::eq_size_english(CEq* n) {
    if (!n) return;
    float s = px(level_pts(n->m_Size));
    ci_set_code(n, n->m_Code & 0xFFFF);
    eq_get_char_info(n);
    charGeometry(*this, n, s);
}

void CEqLayout::eq_size_twobyte(CEq* n) {
    if (!n) return;
    float s = px(level_pts(n->m_Size));
    ci_set_code(n, n->m_Code & 0xFFFF);
    eq_get_twobyte_info(n);
    charGeometry(*this, n, s);
}

void CEqLayout::eq_size_symbol(CEq* n) {
    if (!n) return;
    float s = px(level_pts(n->m_Size));
    // For a symbol m_Code is a row of the symbol table, not a character code; the glyph comes from
    // that row.
    unsigned code = sym_for(n->m_Code).glyph;
    // Greek styles in a font without the QN Greek coding need the glyph code mapped. The test
    // against 256 keeps the index within the one-byte codes.
    if ((n->m_Style == EQSTYLE_LGREEK || n->m_Style == EQSTYLE_UGREEK) && !isQNGreekCodedFont(n) && code < 256)
        code = g_GreekCodeMapTbl[code] & 0xFF;
    ci_set_code(n, code);
    eq_get_char_info(n);
    charGeometry(*this, n, s);
}

// Sizes the accents before the character, since eq_fix_accent runs on both afterwards. A strut in
// front is applied last, so that it works on the width the accents left.
void CEqLayout::eq_size_char(CEq* n) {
    if (!n) return;
    for (CEq* a = n->GetAccentInfo().m_First; a; a = a->m_NextAccent) {
        eq_size_accent(a);
        a->m_Flags |= EQF_CALCED | EQF_ADDED;
        a->m_Flags &= ~EQF_RECALC;
    }
    switch (n->m_SubType) {
    case EQCHAR_ENGLISH: eq_size_english(n); break;
    case EQCHAR_TWOBYTE: eq_size_twobyte(n); break;
    case EQCHAR_SYMBOL: eq_size_symbol(n); break;
    default: break;
    }
    if (n->GetAccentInfo().m_First) eq_fix_accent(n);
    CEq* p = n->m_Prev;
    // The strut's width is in its frame, as its rectangle is empty. The character's cell grows to
    // at least that width and the ink moves inside it: with a strut of 16 and a character and ink
    // of 10, the ink moves by 6 for right, by 3 for centre and not at all for left.
    if (p && p->m_Type == EQ_MATHSTRUCT_H) {
        int32_t w = std::max(wid(p->m_Frame), wid(n));
        n->m_Rect.right = n->m_Rect.left + w;
        int32_t extra = w - wid(n->m_Frame);
        if (p->m_Code == MATHSTRUCT_H_RIGHT) {
            n->m_Frame.left += extra;
            n->m_Frame.right += extra;
        } else if (p->m_Code == MATHSTRUCT_H_CENTRE) {
            n->m_Frame.left += extra / 2;
            n->m_Frame.right += extra / 2;
        }
    }
}

void CEqLayout::eq_size_accent(CEq* n) {
    if (!n) return;
    // Without glyph accents, arrows and harpoons are built at a fixed length and return early;
    // accents not listed here fall through to the glyph below.
    if (m_Eqn.m_UseGlyphVectorAccent == 0) {
        long len5 = static_cast<long>(px(5)), len8 = static_cast<long>(px(8));
        switch (n->m_Accent) {
        case ACCENT_VEC: eq_size_variable_rightarrow(n, static_cast<unsigned>(len5)); return;
        case ACCENT_LRVEC: eq_size_variable_leftarrow(n, static_cast<unsigned>(len8)); return;
        case ACCENT_LVEC: eq_size_variable_leftarrow(n, static_cast<unsigned>(len5)); return;
        case ACCENT_RHARPOON_UP:
        case ACCENT_LHARPOON_UP: {
            // The arrow sizers run with the harpoon's kind in m_SubType, a field the accent uses
            // for something else, so its value is saved and put back.
            uint32_t pos = n->m_SubType;
            n->m_SubType = n->m_Accent == ACCENT_RHARPOON_UP ? EQV_RIGHT_HARPOON_UP : EQV_LEFT_HARPOON_UP;
            if (n->m_Accent == ACCENT_RHARPOON_UP)
                eq_size_variable_rightarrow(n, static_cast<unsigned>(len5));
            else
                eq_size_variable_leftarrow(n, static_cast<unsigned>(len5));
            n->m_SubType = pos;
            return;
        }
        default: break;
        }
    }
    ci_set_code(n, sym(n->m_Code).glyph);
    eq_get_char_info(n);
    setRect(n->m_Rect, 0, 0, std::abs(ci_right(n) - ci_left(n)), std::abs(ci_ymax(n) - ci_ymin(n)));
    n->m_Frame = n->m_Rect;
}

// The symbol's vertical middle on the middle of the minus sign.
static int32_t axisBaseline(CEqLayout& lay, CEq* n) {
    // Callers must have checked the parent and set the rectangle already. With a rectangle from 0
    // to 20 and an axis offset of 4 the baseline is 14.
    float vs = lay.px(lay.level_pts(n->m_Parent->m_Size));
    double ax = lay.minus_axis(vs);
    return static_cast<int32_t>(CEqLayout::nearest((n->m_Rect.top + n->m_Rect.bottom) * 0.5 + ax));
}

void CEqLayout::eq_size_large_symbol(CEq* n) {
    if (!n || !n->m_Parent) return;
    unsigned code = n->m_SubType == kSumSignRow
                        ? CEqn::m_SumSymbolTbl[choiceRow(m_Eqn.m_SumSymbolIdx, EQ_SUM_SYMBOL_COUNT)].glyph
                        : sym(n->m_SubType).glyph;
    ci_set_code(n, code);
    eq_get_char_info(n);
    long count = std::max<long>(n->m_Count, 1);
    // Repeated signs stand one advance apart and the last one adds its ink width: ink 12, advance
    // 10 and count 3 give 12 + 20 - 1 = 31. A count below 1 is taken as 1.
    long w = std::abs(ci_right(n) - ci_left(n)) + (count - 1) * ci_width(n) - 1;
    setRect(n->m_Rect, 0, 0, w, std::abs(ci_ymax(n) - ci_ymin(n)));
    n->m_Frame = n->m_Rect;
    n->m_Baseline = axisBaseline(*this, n);
}

void CEqLayout::eq_size_integral(CEq* n) {
    if (!n || !n->m_Parent) return;
    const EQSYMBOL& row = CEqn::m_IntSymbolTbl[choiceRow(m_Eqn.m_IntSymbolIdx, EQ_INT_SYMBOL_COUNT)];
    // Writes the chosen sign into the shared symbol row, so later lookups of that row find the
    // same font and glyph as measured here.
    EQSYMBOL& intRow = sym_mut(kRowInt);
    intRow.font = row.font;
    intRow.glyph = row.glyph;
    ci_set_code(n, row.glyph);
    eq_get_char_info(n);
    long c = 0;
    // Other kinds are at least as wide as their ring, measured from the first table row at this
    // node's face and size. The share has a floor of one half: a setting of 30 counts as 50, and
    // 80 makes a ring of width 20 count as 16.
    if (n->m_SubType != EQINT_INTEGRAL) {
        const EQSYMBOL& ring = CEqn::m_IntSymbolTbl[0];
        GlyphMetricsRec g = measure_glyph(font_slot_name(ring.font), font_face(n), font_view_size(n), ring.glyph);
        c = static_cast<long>(std::roundf(g.width * std::max(raw(kRingWidth) / 100.0f, 0.5f)));
    }
    long count = std::max<long>(n->m_IntCount, 1);
    // With ink 9, ring 10, count 3 and a step of 6 the width is 10 + 12 = 22.
    long w = std::max<long>(std::abs(ci_right(n) - ci_left(n)), c) + (count > 1 ? (count - 1) * integral_step(n) : 0);
    setRect(n->m_Rect, 0, 0, w, std::abs(ci_ymax(n) - ci_ymin(n)));
    n->m_Frame = n->m_Rect;
    n->m_Baseline = axisBaseline(*this, n);
}

void CEqLayout::eq_size_space(CEq* n) {
    if (!n) return;
    if (n->m_Type != EQ_SPACE || !inBox(n)) brokenTree();
    eq_get_font_info(n);
    float s = px(level_pts(n->m_Parent->m_Size));
    double h = nearest(static_cast<double>(above(raw(kBaselineShare), s)));
    // The kind is stored unsigned; the cast brings negative kinds back, so 0xFF reads as -1.
    int k = static_cast<signed char>(n->m_SubType);
    float f = font_view_size(n);
    long w;
    // A negative space at the start of a row has nothing before it to draw back over, so it gets
    // no width.
    if (k >= EQSPACE_NEG_HALF_PT && k <= EQSPACE_NEG_2Q)
        w = n->m_Prev ? nearest(space_width(k, f)) : 0;
    else if (k == EQSPACE_ZERO)
        w = static_cast<long>(px(1));
    else if (k == EQSPACE_USER)
        // The user-defined space takes its own amount, in hundredths of a point.
        w = static_cast<long>(px(static_cast<float>(static_cast<int32_t>(n->m_Code)) / 100.0f));
    else
        w = nearest(space_width(k, f));
    // Half the nominal ascent, but at least a hundredth of the view rate. The baseline is the
    // bottom edge, so the space has no part below it.
    long height = static_cast<long>(std::max<double>(nearest(h * 0.5), m_Eqn.m_ViewRate / 100));
    setRect(n->m_Rect, 0, 0, w, height);
    n->m_Frame = n->m_Rect;
    n->m_Baseline = static_cast<int32_t>(height);
}

// A strut without width that gives the row the full height of the parent's size, split at the
// usual baseline.
void CEqLayout::eq_size_mathstruct(CEq* n) {
    if (!n) return;
    if (n->m_Type != EQ_MATHSTRUCT || !inBox(n)) brokenTree();
    float s = px(level_pts(n->m_Parent->m_Size));
    setRect(n->m_Rect, 0, 0, 0, nearest(s));
    n->m_Frame = n->m_Rect;
    n->m_Baseline = static_cast<int32_t>(nearest(above(raw(kBaselineShare), s)));
}

void CEqLayout::eq_size_mathstruct_ascent(CEq* n) {
    if (!n) return;
    if (n->m_Type != EQ_MATHSTRUCT_ASCENT || !inBox(n)) brokenTree();
    float s = px(level_pts(n->m_Parent->m_Size));
    float a = above(raw(kBaselineShare), s);
    setRect(n->m_Rect, 0, 0, 0, static_cast<long>(a));
    n->m_Frame = n->m_Rect;
    n->m_Baseline = static_cast<int32_t>(nearest(a));
}

// The rectangle holds just the height of the descent, while the frame places it below the
// baseline: at size 20 with a share of 20 the rectangle is 0 to 4, the frame 16 to 20 and the
// baseline 16.
void CEqLayout::eq_size_mathstruct_descent(CEq* n) {
    if (!n) return;
    if (n->m_Type != EQ_MATHSTRUCT_DESCENT || !inBox(n)) brokenTree();
    float s = px(level_pts(n->m_Parent->m_Size));
    long D = nearest(raw(kBaselineShare) / 100.0 * s);
    long a = nearest(above(raw(kBaselineShare), s));
    setRect(n->m_Rect, 0, 0, 0, D);
    setRect(n->m_Frame, 0, a, 0, nearest(s));
    n->m_Baseline = static_cast<int32_t>(a);
}

// The rectangle stays empty, so the strut takes no room itself. Its width goes into the frame,
// where eq_size_char reads it for the character that follows; an unknown code gives width 0.
void CEqLayout::eq_size_mathstruct_h(CEq* n) {
    if (!n) return;
    if (n->m_Type != EQ_MATHSTRUCT_H || !inBox(n)) brokenTree();
    float s = px(level_pts(n->m_Parent->m_Size));
    long a = nearest(above(raw(kBaselineShare), s));
    long d = 0;
    switch (n->m_Code) {
    case MATHSTRUCT_H_CENTRE:
    case MATHSTRUCT_H_LEFT:
    case MATHSTRUCT_H_RIGHT: d = nearest(s); break;
    case MATHSTRUCT_H_HALF_CENTRE:
    case MATHSTRUCT_H_HALF_LEFT:
    case MATHSTRUCT_H_HALF_RIGHT: d = nearest(s * 0.5); break;
    default: break;
    }
    setRect(n->m_Rect, 0, 0, 0, 0);
    setRect(n->m_Frame, 0, static_cast<long>(a - px(2)), d, a);
    n->m_Baseline = static_cast<int32_t>(a);
}

void CEqLayout::eq_size_hfill(CEq* n) {
    if (!n) return;
    if (!inBox(n)) brokenTree();
    int r = m_Eqn.m_ViewRate;
    setRect(n->m_Rect, 0, 0, 0, r / 50);
    n->m_Frame = n->m_Rect;
    n->m_Baseline = static_cast<int32_t>(nearest(r / 50.0));
}

// The mark takes no width in the row, but its frame reaches a hundredth of the view rate to each
// side: at a rate of 400 it runs from -4 to 4 and is 8 high.
void CEqLayout::eq_size_align(CEq* n) {
    if (!n) return;
    if (!inBox(n)) brokenTree();
    int r = m_Eqn.m_ViewRate;
    setRect(n->m_Rect, 0, 0, 0, r / 50);
    setRect(n->m_Frame, r / -100, 0, r / 100, r / 50);
    n->m_Baseline = static_cast<int32_t>(nearest(r / 50.0));
}

// Leaves the tab's rectangle, frame and baseline as they are.
void CEqLayout::eq_size_tab(CEq*) {}

// Only checks the node's type and place in the tree; like the horizontal one below, it sets no
// geometry.
void CEqLayout::eq_size_vphantom(CEq* n) {
    if (!n) return;
    if (n->m_Type != EQ_VPHANTOM || !inBox(n)) brokenTree();
}

void CEqLayout::eq_size_hphantom(CEq* n) {
    if (!n) return;
    if (n->m_Type != EQ_HPHANTOM || !inBox(n)) brokenTree();
}
