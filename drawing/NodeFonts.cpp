// The font, face and size of a node as the layout gives them, and the
// shared look-ups of the drawers (sizes, spacing entries, font slots,
// colours, symbol rows).
#include "drawing/CEqViewDraw.h"

#include "layout/CEqLayout.h"
#include "model/SymbolTable.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

using namespace qn::graphics;

// Answers what the drawing code asks about a node's font, the equation's sizes and spacing, its
// colours and its symbol glyphs. The node questions build a temporary CEqLayout over the current
// equation and pass on its answer, so the drawers work with the layout's own values. Without an
// equation the look-ups give a neutral value or false instead of failing. A symbol goes from name
// to row in symbol_row, from row to font slot and code in equation_glyph, and from slot to font
// name in slot_font; apply_font then loads a measured font into the port.
std::string CEqViewDraw::node_font_name(CEq* n) { return m_Eqn ? CEqLayout(*m_Eqn).font_name(n) : std::string(); }

short CEqViewDraw::node_font_face(CEq* n) { return m_Eqn ? CEqLayout(*m_Eqn).font_face(n) : 0; }

float CEqViewDraw::node_font_view_size(CEq* n) { return m_Eqn ? CEqLayout(*m_Eqn).font_view_size(n) : 0.0f; }

void CEqViewDraw::measure_node(CEq* n) {
    if (m_Eqn && n) CEqLayout(*m_Eqn).eq_get_char_info(n);
}

float CEqViewDraw::level_pts(EQSIZE level) const {
    if (!m_Eqn) return 12.0f;
    // A level outside the known sizes is treated as full size, so the unit look-up below gets a
    // valid one.
    if (level >= EQSIZE_COUNT) level = EQSIZE_FULL;
    return CEqn::eq_get_value(m_Eqn->eq_get_size_unit(level), m_Eqn->eq_get_size_full());
}

float CEqViewDraw::spacing_view(int entry, float base) const {
    if (!m_Eqn || entry < 0 || entry >= EQ_SPACE_ENTRIES) return 0.0f;
    return m_Eqn->eq_get_view_value(m_Eqn->m_EqDefineSpaceTbl[entry], base);
}

float CEqViewDraw::spacing_raw(int entry) const {
    if (!m_Eqn || entry < 0 || entry >= EQ_SPACE_ENTRIES) return 0.0f;
    return qn_model::unit_value(m_Eqn->m_EqDefineSpaceTbl[entry]);
}

std::string CEqViewDraw::slot_font(unsigned slot) const {
    if (!m_Eqn || slot >= EQ_FONT_SLOTS) return std::string();
    return pstr_get(m_Eqn->m_EqFontTbl[slot]);
}

bool CEqViewDraw::lookup_colour(uint32_t uid, RGBColor& out) const {
    if (!m_Eqn || !m_Eqn->m_ColorTable) return false;
    COLOR_UNIT c;
    if (m_Eqn->m_ColorTable->getByUID(uid, &c) < 0) return false;
    // A strength of zero counts as no colour, just like an unknown uid; in both cases out keeps
    // its old value.
    if (c.strength == 0) return false;
    out = {c.rgb[0], c.rgb[1], c.rgb[2]};
    if (m_GreyMode) {
        uint16_t g = greyLevel(out);
        out = {g, g, g};
    }
    return true;
}

int CEqViewDraw::symbol_row(const char* name) {
    // The cache is shared by all views, hence the lock. Whatever the search returns is kept, so a
    // name is searched for once.
    static std::mutex mutex;
    static std::unordered_map<std::string, int> rows;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = rows.find(name);
    if (it != rows.end()) return it->second;
    int row = qn_model::eq_symbol_find(name);
    rows.emplace(name, row);
    return row;
}

bool CEqViewDraw::node_is_qn_greek(CEq* n) { return m_Eqn ? CEqLayout(*m_Eqn).isQNGreekCodedFont(n) : false; }

bool CEqViewDraw::equation_glyph(int row, unsigned& slot, unsigned& code) const {
    if (row < 0 || unsigned(row) >= EQ_SYMBOL_COUNT) return false;
    const EQSYMBOL* s = &CEqn::m_EqSymbolTbl[row];
    if (m_Eqn) {
        unsigned sum = unsigned(std::clamp<int>(m_Eqn->m_SumSymbolIdx, 1, EQ_SUM_SYMBOL_COUNT));
        unsigned k = unsigned(std::clamp<int>(m_Eqn->m_IntSymbolIdx, 1, 3));
        // The rows of the signs whose glyph the equation chooses (the
        // symbol table does not change).
        static const int sumRow = symbol_row("\\sum"), intRow = symbol_row("\\int"),
                         ointRow = symbol_row("\\oint"), xintRow = symbol_row("\\xint");
        // The equation's choices count from 1 and were clamped above. With k = 2 the three
        // integral rows take entries 1, 4 and 7 of the one integral table, which holds them in
        // groups of three.
        if (row == sumRow)
            s = &CEqn::m_SumSymbolTbl[sum - 1];
        else if (row == intRow)
            s = &CEqn::m_IntSymbolTbl[k - 1];
        else if (row == ointRow)
            s = &CEqn::m_IntSymbolTbl[k + 2];
        else if (row == xintRow)
            s = &CEqn::m_IntSymbolTbl[k + 5];
    }
    slot = s->font;
    code = s->glyph;
    return true;
}

void CEqViewDraw::apply_font(const HFontInfo& f) {
    m_Port->textFont.family = f.get_font_num();
    m_Port->textFont.face = f.face;
    // The port's size has 16 bits: 12.9 becomes 12, anything below 1 becomes 0, and large sizes
    // stop at 32767.
    m_Port->textFont.size = (f.size >= 1 && f.size < 32767) ? int16_t(f.size) : int16_t(f.size >= 32767 ? 32767 : 0);
    m_Port->textFont.mode = kSrcOr;
}
