#include "app/StyleSettings.h"

#include <QString>

#include <cmath>

// Comparing settings: font names are compared as the user reads them (case
// folded, and for the font table without diacritics), which needs Unicode
// tables; building and applying settings, in StyleSettings.cpp, needs none.

namespace {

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

// Font names the same as the user reads them: byte-equal names need no
// folding (the pop-ups compare the front document with the factory and the
// default settings at every activation, and the names are nearly always
// byte for byte the same).
bool sameFoldedName(const std::string& a, const std::string& b, bool dropDiacritics) {
    return a == b || FoldForCompare(a, dropDiacritics) == FoldForCompare(b, dropDiacritics);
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

bool SameStyleTables(const EqStyleSettings& a, const EqStyleSettings& b) {
    for (int i = 0; i < EQ_SPACE_ENTRIES; ++i)
        if (!sameUnit(a.spacing[i], b.spacing[i])) return false;
    for (int i = 0; i < EQ_SIZE_ENTRIES; ++i)
        if (!sameUnit(a.sizes[i], b.sizes[i])) return false;
    for (int i = 0; i < EQ_STYLE_ROWS; ++i) {
        if (a.styles[i].m_Face != b.styles[i].m_Face) return false;
        if (!sameFoldedName(pstr_get(a.styles[i].m_FontName), pstr_get(b.styles[i].m_FontName), false)) return false;
    }
    return std::memcmp(a.gaps, b.gaps, sizeof a.gaps) == 0;
}

bool SameFontTable(const EqStyleSettings& a, const EqStyleSettings& b) {
    for (int i = 0; i < EQ_FONT_SLOTS; ++i)
        if (!sameFoldedName(pstr_get(a.fonts[i]), pstr_get(b.fonts[i]), true)) return false;
    return true;
}

bool SameSignsAndArrows(const EqStyleSettings& a, const EqStyleSettings& b) {
    return a.sumIdx == b.sumIdx && a.intIdx == b.intIdx && (a.useGlyphVector & 1) == (b.useGlyphVector & 1) &&
           (a.noUCVarForWord & 1) == (b.noUCVarForWord & 1) &&
           sameGlyph(a.leftArrow, a.leftArrowTbl, b.leftArrow, b.leftArrowTbl) &&
           sameGlyph(a.rightArrow, a.rightArrowTbl, b.rightArrow, b.rightArrowTbl);
}
