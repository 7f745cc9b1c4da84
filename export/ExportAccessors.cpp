/*
 * Gives the exporters one value of an equation per call, each accessor casting the untyped pointer
 * back with as_eqn once it is known to be usable. Nothing is cached here, so sizes, spacings and
 * arrow factors follow the view rate and layout in force at the moment of the call; set the rate
 * and run the calculation before reading them. The size, spacing and arrow factor readers share
 * level_points, and the left and right arrow entries differ only in the flag they pass on.
 */
#include "export/ExportAccessors.h"

#include "layout/CEqLayout.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/SymbolTable.h"

namespace qn::exporter {

namespace {

CEqn* as_eqn(void* eqn) { return static_cast<CEqn*>(eqn); }

// Rows of the dictionary whose glyph follows the equation's integral setting,
// and the first row of each one's three choices in the integral table.
constexpr int16_t kIntRow = 288;
constexpr int16_t kXintRow = 711;
constexpr int kIntChoices = 0;
constexpr int kXintChoices = 6;

// The point size of a node's size level.
float level_points(CEqn& e, CEq* node) {
    // A size level outside the known range is read as the full size, so the unit lookup below
    // never gets an index past the last level.
    EQSIZE level = node->m_Size < EQSIZE_COUNT ? node->m_Size : EQSIZE(EQSIZE_FULL);
    return CEqn::eq_get_value(e.eq_get_size_unit(level), e.eq_get_size_full());
}

const GLYPH& arrow(CEqn& e, bool left) { return left ? e.m_LeftArrowGlyph : e.m_RightArrowGlyph; }

int32_t arrow_point(CEqn& e, bool left, int16_t point, int16_t coordinate) {
    const GLYPH& g = arrow(e, left);
    // A point must lie within both the glyph's own count and the fixed EQ_ARROW_POINTS limit,
    // whichever is smaller; otherwise it reads as 0.
    if (!g.m_Points || point < 0 || point >= int(g.m_PointCount) || point >= EQ_ARROW_POINTS) return 0;
    if (coordinate == 0) return g.m_Points[point].x;
    if (coordinate == 1) return g.m_Points[point].y;
    return 0;
}

float arrow_ratio(void* eqn, CEq* node, bool left) {
    CEqn* e = as_eqn(eqn);
    if (!e || !node) return 1.0f;
    const GLYPH& g = arrow(*e, left);
    float full = e->eq_get_size_full();
    // A zero ratio or full size would divide by zero below, so the factor falls back to 1.
    // Otherwise, a view size of 48 with a ratio of 2 and a full size of 12 gives 48 / 24 = 2.
    if (g.m_Ratio == 0 || full <= 0) return 1.0f;
    return e->eq_get_view_size(level_points(*e, node)) / (float(g.m_Ratio) * full);
}

} // namespace

int eq_set_view_rate_plug_in(void* eqn, int rate) {
    if (!eqn) return 0;
    as_eqn(eqn)->eq_set_view_rate(int16_t(rate));
    return 1;
}

CEq* eq_calc_plug_in(void* eqn) {
    CEqn* e = as_eqn(eqn);
    if (!e || !e->m_Root) return nullptr;
    e->eq_calc_all();
    return e->m_Root;
}

int16_t get_cur_view_rate_plug_in(void* eqn) { return eqn ? as_eqn(eqn)->m_ViewRate : int16_t(400); }

std::string eq_get_font_name_plug_in(void* eqn, CEq* node) {
    if (!eqn) return {};
    return CEqLayout(*as_eqn(eqn)).font_name(node);
}

int16_t eq_get_font_face_plug_in(void* eqn, CEq* node) {
    if (!eqn || !node) return 0;
    return CEqLayout(*as_eqn(eqn)).font_face(node);
}

float eq_get_font_size_plug_in(void* eqn, CEq* node) {
    if (!eqn || !node) return 0.0f;
    return CEqLayout(*as_eqn(eqn)).font_view_size(node);
}

float eq_get_size_base_plug_in(void* eqn, CEq* node) {
    if (!eqn || !node) return 0.0f;
    return level_points(*as_eqn(eqn), node);
}

std::string DefaultEqFontTbl_plug_in(void* eqn, int16_t slot) {
    if (!eqn || slot < 0 || slot >= int(EQ_FONT_SLOTS)) return {};
    return pstr_get(as_eqn(eqn)->m_EqFontTbl[slot]);
}

uint16_t get_fidx_from_sbtable_plug_in(void* eqn, int16_t row, int16_t what) {
    CEqn* e = as_eqn(eqn);
    if (!e || row < 0 || row >= int(EQ_SYMBOL_COUNT)) return 0;
    const EQSYMBOL* s = &CEqn::m_EqSymbolTbl[row];
    if (row == kIntRow || row == kXintRow) {
        // The setting counts from 1 to 3 and anything else is taken as 1. Setting 2 reads row 0 +
        // 2 - 1 = 1 of the integral table for kIntRow and row 6 + 2 - 1 = 7 for kXintRow.
        int k = e->m_IntSymbolIdx;
        if (k < 1 || k > 3) k = 1;
        s = &CEqn::m_IntSymbolTbl[(row == kIntRow ? kIntChoices : kXintChoices) + k - 1];
    }
    switch (what) {
    case kSymbolFontSlot: return s->font;
    case kSymbolGlyph: return s->glyph;
    // The id is read from the dictionary row, not from the chosen integral, so it stays the same
    // whichever integral glyph is set; only its low 16 bits are returned.
    case kSymbolId: return uint16_t(CEqn::m_EqSymbolTbl[row].id & 0xFFFF);
    case kSymbolClass: return s->cls;
    default: return 0;
    }
}

float get_spacetbl_plug_in(void* eqn, CEq* node, int16_t entry) {
    CEqn* e = as_eqn(eqn);
    if (!e || !node || entry < 0 || entry >= int(EQ_SPACE_ENTRIES)) return 0.0f;
    return e->eq_get_view_value(e->m_EqDefineSpaceTbl[entry], level_points(*e, node));
}

int32_t get_left_arrow_glyph_plug_in(void* eqn, int16_t point, int16_t coordinate) {
    return eqn ? arrow_point(*as_eqn(eqn), true, point, coordinate) : 0;
}

int32_t get_right_arrow_glyph_plug_in(void* eqn, int16_t point, int16_t coordinate) {
    return eqn ? arrow_point(*as_eqn(eqn), false, point, coordinate) : 0;
}

int16_t get_arrow_glyph_count_plug_in(void* eqn, unsigned char left) {
    return eqn ? int16_t(arrow(*as_eqn(eqn), left != 0).m_PointCount) : int16_t(0);
}

int32_t get_arrow_glyph_width_or_height_plug_in(void* eqn, unsigned char width, unsigned char left) {
    if (!eqn) return 0;
    const GLYPH& g = arrow(*as_eqn(eqn), left != 0);
    return width ? g.m_Width : g.m_Height;
}

float get_left_arrow_glyph_ratio_plug_in(void* eqn, CEq* node) { return arrow_ratio(eqn, node, true); }
float get_right_arrow_glyph_ratio_plug_in(void* eqn, CEq* node) { return arrow_ratio(eqn, node, false); }

} // namespace qn::exporter
