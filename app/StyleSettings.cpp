#include "app/StyleSettings.h"

#include <QString>

#include <cmath>
#include <cstring>

namespace {

void copyArrow(GLYPH& glyph, GLYPH_POINT* tbl, const GLYPH& fromGlyph, const GLYPH_POINT* fromTbl) {
    glyph = fromGlyph;
    glyph.m_Points = nullptr;
    std::memcpy(tbl, fromTbl, sizeof(GLYPH_POINT) * EQ_ARROW_POINTS);
}

bool sameUnit(const HUnit& a, const HUnit& b) {
    return a.unit() == b.unit() && std::lround(double(a.value()) * 1000.0) == std::lround(double(b.value()) * 1000.0);
}

bool sameGlyph(const GLYPH& a, const GLYPH_POINT* at, const GLYPH& b, const GLYPH_POINT* bt) {
    if (a.m_PointCount != b.m_PointCount || a.m_Ratio != b.m_Ratio || a.m_Width != b.m_Width ||
        a.m_Height != b.m_Height)
        return false;
    for (int i = 0; i < EQ_ARROW_POINTS; ++i)
        if (at[i].x != bt[i].x || at[i].y != bt[i].y) return false;
    return true;
}

QString decode(const std::string& text) {
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (s.contains(QChar::ReplacementCharacter)) s = QString::fromLatin1(text.data(), qsizetype(text.size()));
    return s;
}

} // namespace

std::string FoldForCompare(const std::string& text, bool dropDiacritics) {
    QString s = decode(text);
    if (dropDiacritics) {
        QString d = s.normalized(QString::NormalizationForm_D);
        s.clear();
        for (QChar c : d)
            if (c.category() != QChar::Mark_NonSpacing) s += c;
    }
    return s.toCaseFolded().toStdString();
}

EqStyleSettings EqStyleSettings::FromEquation(const CEqn& e) {
    EqStyleSettings s;
    std::copy(std::begin(e.m_EqDefineSizeTbl), std::end(e.m_EqDefineSizeTbl), s.sizes);
    std::copy(std::begin(e.m_EqDefineSpaceTbl), std::end(e.m_EqDefineSpaceTbl), s.spacing);
    std::memcpy(s.styles, e.m_EqDefineStyleTbl, sizeof s.styles);
    std::memcpy(s.gaps, e.m_EqRelationTbl, sizeof s.gaps);
    std::memcpy(s.fonts, e.m_EqFontTbl, sizeof s.fonts);
    s.sumIdx = e.m_SumSymbolIdx;
    s.intIdx = e.m_IntSymbolIdx;
    s.useGlyphVector = e.m_UseGlyphVectorAccent;
    s.noUCVarForWord = e.m_noUCVariableForWord;
    copyArrow(s.leftArrow, s.leftArrowTbl, e.m_LeftArrowGlyph, e.m_LeftArrowGlyphTbl);
    copyArrow(s.rightArrow, s.rightArrowTbl, e.m_RightArrowGlyph, e.m_RightArrowGlyphTbl);
    return s;
}

EqStyleSettings EqStyleSettings::FromDefaults() {
    EqStyleSettings s;
    std::copy(std::begin(CEqn::m_DefaultEqDefineSizeTbl), std::end(CEqn::m_DefaultEqDefineSizeTbl), s.sizes);
    std::copy(std::begin(CEqn::m_DefaultEqDefineSpaceTbl), std::end(CEqn::m_DefaultEqDefineSpaceTbl), s.spacing);
    std::memcpy(s.styles, CEqn::m_DefaultEqDefineStyleTbl, sizeof s.styles);
    std::memcpy(s.gaps, CEqn::m_DefaultEqRelationTbl, sizeof s.gaps);
    std::memcpy(s.fonts, CEqn::m_DefaultEqFontTbl, sizeof s.fonts);
    s.sumIdx = CEqn::m_DefaultSumSymbolIdx;
    s.intIdx = CEqn::m_DefaultIntSymbolIdx;
    s.useGlyphVector = CEqn::m_DefaultUseGlyphVectorAccent;
    s.noUCVarForWord = CEqn::m_Default_noUCVariableForWord;
    copyArrow(s.leftArrow, s.leftArrowTbl, CEqn::m_DefaultLeftArrowGlyph, CEqn::m_DefaultLeftArrowGlyphTbl);
    copyArrow(s.rightArrow, s.rightArrowTbl, CEqn::m_DefaultRightArrowGlyph, CEqn::m_DefaultRightArrowGlyphTbl);
    return s;
}

EqStyleSettings EqStyleSettings::FromFactory() {
    EqStyleSettings s;
    std::copy(std::begin(CEqn::m_FactoryEqDefineSizeTbl), std::end(CEqn::m_FactoryEqDefineSizeTbl), s.sizes);
    std::copy(std::begin(CEqn::m_FactoryEqDefineSpaceTbl), std::end(CEqn::m_FactoryEqDefineSpaceTbl), s.spacing);
    std::memcpy(s.styles, CEqn::m_FactoryEqDefineStyleTbl, sizeof s.styles);
    std::memcpy(s.gaps, CEqn::m_FactoryEqRelationTbl, sizeof s.gaps);
    std::memcpy(s.fonts, CEqn::m_FactoryEqFontTbl, sizeof s.fonts);
    s.sumIdx = CEqn::m_FactorySumSymbolIdx;
    s.intIdx = CEqn::m_FactoryIntSymbolIdx;
    s.useGlyphVector = 1;
    s.noUCVarForWord = 0;
    copyArrow(s.leftArrow, s.leftArrowTbl, CEqn::m_FactoryLeftArrowGlyph, CEqn::m_FactoryLeftArrowGlyphTbl);
    copyArrow(s.rightArrow, s.rightArrowTbl, CEqn::m_FactoryRightArrowGlyph, CEqn::m_FactoryRightArrowGlyphTbl);
    return s;
}

EqStyleSettings EqStyleSettings::FromLoaded(const QNF_LOADED& w) {
    EqStyleSettings s;
    std::copy(std::begin(w.size_tbl), std::end(w.size_tbl), s.sizes);
    std::copy(std::begin(w.space_tbl), std::end(w.space_tbl), s.spacing);
    std::memcpy(s.styles, w.style_tbl, sizeof s.styles);
    std::memcpy(s.gaps, w.gap_tbl, sizeof s.gaps);
    std::memcpy(s.fonts, w.qnfont_tbl, sizeof s.fonts);
    s.sumIdx = w.sumidx;
    s.intIdx = w.intidx;
    s.useGlyphVector = w.useGlyphVector & 1;
    s.noUCVarForWord = w.noUCVarForWord & 1;
    copyArrow(s.leftArrow, s.leftArrowTbl, w.leftArrow, w.leftArrowTbl);
    copyArrow(s.rightArrow, s.rightArrowTbl, w.rightArrow, w.rightArrowTbl);
    return s;
}

void EqStyleSettings::PutInto(CEqn& e) const {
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
    e.eq_prepareUpDownArrows();
}

void EqStyleSettings::MakeDefaults() const {
    std::copy(std::begin(sizes), std::end(sizes), CEqn::m_DefaultEqDefineSizeTbl);
    std::copy(std::begin(spacing), std::end(spacing), CEqn::m_DefaultEqDefineSpaceTbl);
    std::memcpy(CEqn::m_DefaultEqDefineStyleTbl, styles, sizeof styles);
    std::memcpy(CEqn::m_DefaultEqRelationTbl, gaps, sizeof gaps);
    std::memcpy(CEqn::m_DefaultEqFontTbl, fonts, sizeof fonts);
    CEqn::m_DefaultSumSymbolIdx = sumIdx;
    CEqn::m_DefaultIntSymbolIdx = intIdx;
    CEqn::m_DefaultUseGlyphVectorAccent = useGlyphVector & 1;
    CEqn::m_Default_noUCVariableForWord = noUCVarForWord & 1;
    copyArrow(CEqn::m_DefaultLeftArrowGlyph, CEqn::m_DefaultLeftArrowGlyphTbl, leftArrow, leftArrowTbl);
    copyArrow(CEqn::m_DefaultRightArrowGlyph, CEqn::m_DefaultRightArrowGlyphTbl, rightArrow, rightArrowTbl);
    CEqn::m_DefaultLeftArrowGlyph.m_Points = CEqn::m_DefaultLeftArrowGlyphTbl;
    CEqn::m_DefaultRightArrowGlyph.m_Points = CEqn::m_DefaultRightArrowGlyphTbl;
}

bool SameStyleTables(const EqStyleSettings& a, const EqStyleSettings& b) {
    for (int i = 0; i < EQ_SPACE_ENTRIES; ++i)
        if (!sameUnit(a.spacing[i], b.spacing[i])) return false;
    for (int i = 0; i < EQ_SIZE_ENTRIES; ++i)
        if (!sameUnit(a.sizes[i], b.sizes[i])) return false;
    for (int i = 0; i < EQ_STYLE_ROWS; ++i) {
        if (a.styles[i].m_Face != b.styles[i].m_Face) return false;
        if (FoldForCompare(pstr_get(a.styles[i].m_FontName), false) !=
            FoldForCompare(pstr_get(b.styles[i].m_FontName), false))
            return false;
    }
    return std::memcmp(a.gaps, b.gaps, sizeof a.gaps) == 0;
}

bool SameFontTable(const EqStyleSettings& a, const EqStyleSettings& b) {
    for (int i = 0; i < EQ_FONT_SLOTS; ++i)
        if (FoldForCompare(pstr_get(a.fonts[i]), true) != FoldForCompare(pstr_get(b.fonts[i]), true)) return false;
    return true;
}

bool SameSignsAndArrows(const EqStyleSettings& a, const EqStyleSettings& b) {
    return a.sumIdx == b.sumIdx && a.intIdx == b.intIdx && (a.useGlyphVector & 1) == (b.useGlyphVector & 1) &&
           (a.noUCVarForWord & 1) == (b.noUCVarForWord & 1) &&
           sameGlyph(a.leftArrow, a.leftArrowTbl, b.leftArrow, b.leftArrowTbl) &&
           sameGlyph(a.rightArrow, a.rightArrowTbl, b.rightArrow, b.rightArrowTbl);
}
