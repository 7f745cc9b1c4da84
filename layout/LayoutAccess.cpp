// The equation's settings as the layout reads them: lengths at the view rate,
// spacing entries, the gap table, font slots and symbol rows.
#include <cstring>
#include <string>
#include <unordered_map>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "layout/LayoutTables.h"
#include "model/CEqn.h"

using namespace qnlayout;


float CEqLayout::full_size() const { return m_Eqn.eq_get_size_full(); }

CEqLayout::CEqLayout(CEqn& eqn) : m_Eqn(eqn), m_Gaps(&eqn.m_EqRelationTbl[0][0]), m_ViewRate(&eqn.m_ViewRate) {}

namespace {
// The point size of each size level as this thread read it last, with the
// two lengths it comes from (the level's and the full size's): every key
// makes several layouts, each of which reads its levels anew, and the answer
// stays while the bytes of both lengths do.
struct KeptLevelPts {
    HUnit unit;
    HUnit full;
    float pts = 0.0f;
    bool valid = false;
};
thread_local KeptLevelPts tKeptLevelPts[11];
} // namespace

float CEqLayout::read_level_pts(EQSIZE level) const {
    if (level > 10) level = 0;
    const uint16_t bit = uint16_t(1u << level);
    if (!(m_LevelsRead & bit)) {
        const HUnit& unit = m_Eqn.eq_get_size_unit(level);
        const HUnit& full = m_Eqn.m_EqDefineSizeTbl[0];
        KeptLevelPts& kept = tKeptLevelPts[level];
        if (!kept.valid || std::memcmp(&kept.unit, &unit, sizeof unit) != 0 ||
            std::memcmp(&kept.full, &full, sizeof full) != 0) {
            kept.valid = false;
            kept.pts = CEqn::eq_get_value(unit, m_Eqn.eq_get_size_full());
            std::memcpy(&kept.unit, &unit, sizeof unit);
            std::memcpy(&kept.full, &full, sizeof full);
            kept.valid = true;
        }
        m_LevelPts[level] = kept.pts;
        m_LevelsRead |= bit;
    }
    return m_LevelPts[level];
}

float CEqLayout::sp(int entry, float pts) const {
    if (entry < 0 || entry >= EQ_SPACE_ENTRIES) return 0.0f;
    return m_Eqn.eq_get_view_value(m_Eqn.m_EqDefineSpaceTbl[entry], pts);
}

float CEqLayout::raw(int entry) const {
    if (entry < 0 || entry >= EQ_SPACE_ENTRIES) return 0.0f;
    return qn_model::unit_value(m_Eqn.m_EqDefineSpaceTbl[entry]);
}

int CEqLayout::step() const { return m_Eqn.m_ViewRate / 100; }


std::string CEqLayout::font_slot_name(int slot) const {
    if (slot < 0 || slot >= EQ_FONT_SLOTS) slot = 1;
    return pstr_get(m_Eqn.m_EqFontTbl[slot]);
}

namespace {
EQSYMBOL g_NoSymbol{0, "", 0, 0, 0, 0};
} // namespace

const EQSYMBOL& CEqLayout::sym(unsigned row) const {
    if (row >= EQ_SYMBOL_COUNT) {
        g_NoSymbol = EQSYMBOL{0, "", 0, 0, 0, 0};
        return g_NoSymbol;
    }
    return CEqn::m_EqSymbolTbl[row];
}

EQSYMBOL CEqLayout::sym_for(unsigned row) const {
    EQSYMBOL r = sym(row);
    auto pick = [](uint16_t choice, unsigned count) { return choice > 0 && choice <= count ? choice - 1u : 0u; };
    if (row == 288) {
        const EQSYMBOL& c = CEqn::m_IntSymbolTbl[pick(m_Eqn.m_IntSymbolIdx, EQ_INT_SYMBOL_COUNT)];
        r.font = c.font;
        r.glyph = c.glyph;
    } else if (row == 609) {
        const EQSYMBOL& c = CEqn::m_SumSymbolTbl[pick(m_Eqn.m_SumSymbolIdx, EQ_SUM_SYMBOL_COUNT)];
        r.font = c.font;
        r.glyph = c.glyph;
    }
    return r;
}

EQSYMBOL& CEqLayout::sym_mut(unsigned row) {
    if (row >= EQ_SYMBOL_COUNT) {
        g_NoSymbol = EQSYMBOL{0, "", 0, 0, 0, 0};
        return g_NoSymbol;
    }
    return CEqn::m_EqSymbolTbl[row];
}

unsigned CEqLayout::sym_row(const char* name) const {
    static std::unordered_map<std::string, unsigned> index = [] {
        std::unordered_map<std::string, unsigned> m;
        for (unsigned r = 0; r < EQ_SYMBOL_COUNT; ++r)
            if (CEqn::m_EqSymbolTbl[r].name) m.emplace(CEqn::m_EqSymbolTbl[r].name, r);
        return m;
    }();
    auto it = index.find(name);
    return it == index.end() ? static_cast<unsigned>(EQ_SYMBOL_COUNT) : it->second;
}

short CEqLayout::eqn_get_part_symbol_tbl(unsigned long row) {
    if (row >= EQ_SYMBOL_COUNT) return 0;
    return static_cast<short>(CEqn::m_EqSymbolTbl[row].cls);
}

// The size levels of scripts and symbols are the equation's rules.
EQSIZE CEqLayout::eq_size_script(EQSIZE level) { return CEqn::eq_size_script(level); }

EQSIZE CEqLayout::eq_size_symbol(EQSIZE level) { return CEqn::eq_size_symbol(level); }

float CEqLayout::fix_get_script_weight(short size, float entry) {
    float full = full_size();
    if (full <= 0) return 0.0f;
    return static_cast<float>(size) / full * entry;
}
