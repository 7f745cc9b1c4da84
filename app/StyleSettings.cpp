/*
 * Copies complete sets of style settings between an equation, the user defaults, the factory
 * tables and a parsed text. Each From function only lists where its tables lie, and gather makes
 * the copy, so all sources are treated alike. PutInto and MakeDefaults go the other way. A set
 * holds its tables by value, so it stays unchanged when its source is altered later, which undo
 * depends on.
 */
#include "app/StyleSettings.h"

#include <algorithm>
#include <cstring>

namespace {

void copyArrow(GLYPH& glyph, GLYPH_POINT* tbl, const GLYPH& fromGlyph, const GLYPH_POINT* fromTbl) {
    glyph = fromGlyph;
    // The copied pointer would still lead to the source's points, which may change or go away
    // before this copy does. It is cleared, and a caller that needs it must aim it at its own
    // table.
    glyph.m_Points = nullptr;
    std::memcpy(tbl, fromTbl, sizeof(GLYPH_POINT) * EQ_ARROW_POINTS);
}

// Where one full set of settings lies.
struct Source {
    // These are borrowed pointers and references, valid only while the source lives; gather copies
    // everything out before it returns. The gap and font tables are untyped because they are
    // copied as plain bytes.
    const HUnit* sizes;
    const HUnit* spacing;
    const STYLE_TABLE* styles;
    const void* gaps;
    const void* fonts;
    uint16_t sumIdx, intIdx, useGlyphVector, noUCVarForWord;
    const GLYPH& leftArrow;
    const GLYPH_POINT* leftArrowTbl;
    const GLYPH& rightArrow;
    const GLYPH_POINT* rightArrowTbl;
};

EqStyleSettings gather(const Source& src) {
    EqStyleSettings s;
    std::copy(src.sizes, src.sizes + EQ_SIZE_ENTRIES, s.sizes);
    std::copy(src.spacing, src.spacing + EQ_SPACE_ENTRIES, s.spacing);
    // The byte count comes from the destination array, so the source table must be at least that
    // large; a pointer in Source carries no length to check against.
    std::memcpy(s.styles, src.styles, sizeof s.styles);
    std::memcpy(s.gaps, src.gaps, sizeof s.gaps);
    std::memcpy(s.fonts, src.fonts, sizeof s.fonts);
    s.sumIdx = src.sumIdx;
    s.intIdx = src.intIdx;
    s.useGlyphVector = src.useGlyphVector;
    s.noUCVarForWord = src.noUCVarForWord;
    copyArrow(s.leftArrow, s.leftArrowTbl, src.leftArrow, src.leftArrowTbl);
    copyArrow(s.rightArrow, s.rightArrowTbl, src.rightArrow, src.rightArrowTbl);
    return s;
}

} // namespace

EqStyleSettings EqStyleSettings::FromEquation(const CEqn& e) {
    // The values are matched to the fields of Source by position. The four 16-bit numbers in the
    // middle have the same type, as do the two arrow heads, so exchanging two of them would
    // compile and quietly mix up the settings.
    return gather({e.m_EqDefineSizeTbl, e.m_EqDefineSpaceTbl, e.m_EqDefineStyleTbl, e.m_EqRelationTbl, e.m_EqFontTbl,
                   e.m_SumSymbolIdx, e.m_IntSymbolIdx, e.m_UseGlyphVectorAccent, e.m_noUCVariableForWord,
                   e.m_LeftArrowGlyph, e.m_LeftArrowGlyphTbl, e.m_RightArrowGlyph, e.m_RightArrowGlyphTbl});
}

EqStyleSettings EqStyleSettings::FromDefaults() {
    return gather({CEqn::m_DefaultEqDefineSizeTbl, CEqn::m_DefaultEqDefineSpaceTbl, CEqn::m_DefaultEqDefineStyleTbl,
                   CEqn::m_DefaultEqRelationTbl, CEqn::m_DefaultEqFontTbl, CEqn::m_DefaultSumSymbolIdx,
                   CEqn::m_DefaultIntSymbolIdx, CEqn::m_DefaultUseGlyphVectorAccent,
                   CEqn::m_Default_noUCVariableForWord, CEqn::m_DefaultLeftArrowGlyph, CEqn::m_DefaultLeftArrowGlyphTbl,
                   CEqn::m_DefaultRightArrowGlyph, CEqn::m_DefaultRightArrowGlyphTbl});
}

EqStyleSettings EqStyleSettings::FromFactory() {
    // The factory state of these two flags is fixed here: vector accents on, capitalised words
    // off.
    constexpr uint16_t kFactoryVectorAccent = 1, kFactoryCapitalWords = 0;
    return gather({CEqn::m_FactoryEqDefineSizeTbl, CEqn::m_FactoryEqDefineSpaceTbl, CEqn::m_FactoryEqDefineStyleTbl,
                   CEqn::m_FactoryEqRelationTbl, CEqn::m_FactoryEqFontTbl, CEqn::m_FactorySumSymbolIdx,
                   CEqn::m_FactoryIntSymbolIdx, kFactoryVectorAccent, kFactoryCapitalWords,
                   CEqn::m_FactoryLeftArrowGlyph, CEqn::m_FactoryLeftArrowGlyphTbl, CEqn::m_FactoryRightArrowGlyph,
                   CEqn::m_FactoryRightArrowGlyphTbl});
}

EqStyleSettings EqStyleSettings::FromLoaded(const QNF_LOADED& w) {
    // Only bit 0 of each flag counts, so 3 is taken as 1 and 2 as 0. The casts are required
    // because & yields an int, which a braced initializer will not narrow to uint16_t. The sign
    // choices pass through unmasked.
    return gather({w.size_tbl, w.space_tbl, w.style_tbl, w.gap_tbl, w.qnfont_tbl, w.sumidx, w.intidx,
                   uint16_t(w.useGlyphVector & 1), uint16_t(w.noUCVarForWord & 1), w.leftArrow, w.leftArrowTbl,
                   w.rightArrow, w.rightArrowTbl});
}

void EqStyleSettings::PutInto(CEqn& e) const {
    // The settings are const and copied, so the same set can be put into several equations.
    std::copy(std::begin(sizes), std::end(sizes), e.m_EqDefineSizeTbl);
    std::copy(std::begin(spacing), std::end(spacing), e.m_EqDefineSpaceTbl);
    std::memcpy(e.m_EqDefineStyleTbl, styles, sizeof styles);
    std::memcpy(e.m_EqRelationTbl, gaps, sizeof gaps);
    std::memcpy(e.m_EqFontTbl, fonts, sizeof fonts);
    e.m_SumSymbolIdx = sumIdx;
    e.m_IntSymbolIdx = intIdx;
    e.m_UseGlyphVectorAccent = useGlyphVector;
    e.m_noUCVariableForWord = noUCVarForWord;
    copyArrow(e.m_LeftArrowGlyph, e.m_LeftArrowGlyphTbl, leftArrow, leftArrowTbl);
    copyArrow(e.m_RightArrowGlyph, e.m_RightArrowGlyphTbl, rightArrow, rightArrowTbl);
    // Comes after both arrow copies, so that it works with the new heads and not the ones they
    // replaced.
    e.eq_prepareUpDownArrows();
}

void EqStyleSettings::MakeDefaults(bool withArrows) const {
    std::copy(std::begin(sizes), std::end(sizes), CEqn::m_DefaultEqDefineSizeTbl);
    std::copy(std::begin(spacing), std::end(spacing), CEqn::m_DefaultEqDefineSpaceTbl);
    std::memcpy(CEqn::m_DefaultEqDefineStyleTbl, styles, sizeof styles);
    std::memcpy(CEqn::m_DefaultEqRelationTbl, gaps, sizeof gaps);
    std::memcpy(CEqn::m_DefaultEqFontTbl, fonts, sizeof fonts);
    CEqn::m_DefaultSumSymbolIdx = sumIdx;
    CEqn::m_DefaultIntSymbolIdx = intIdx;
    // The masks keep a default flag at 0 or 1 even when the set came from an equation, whose flags
    // gather copies unmasked.
    CEqn::m_DefaultUseGlyphVectorAccent = useGlyphVector & 1;
    CEqn::m_Default_noUCVariableForWord = noUCVarForWord & 1;
    // Everything above has already been stored at this point; without arrows, the previous default
    // heads and their points stay as they are.
    if (!withArrows) return;
    copyArrow(CEqn::m_DefaultLeftArrowGlyph, CEqn::m_DefaultLeftArrowGlyphTbl, leftArrow, leftArrowTbl);
    copyArrow(CEqn::m_DefaultRightArrowGlyph, CEqn::m_DefaultRightArrowGlyphTbl, rightArrow, rightArrowTbl);
    // copyArrow left both pointers null. They are aimed at the static default tables, not at this
    // object's arrays, so the defaults remain usable after this set is destroyed.
    CEqn::m_DefaultLeftArrowGlyph.m_Points = CEqn::m_DefaultLeftArrowGlyphTbl;
    CEqn::m_DefaultRightArrowGlyph.m_Points = CEqn::m_DefaultRightArrowGlyphTbl;
}
