#include "MathMLConvert/core/CMlAttribute.h"
#include "MathMLConvert/core/CMlNumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

bool CMlAttribute::IsEqualSizeFaceColor(const CMlAttribute& other) const {
    if (m_uiColor != other.m_uiColor) return false;
    if (m_dSize != -1.0 && m_dSize != other.m_dSize) return false;
    if (m_iFace != ML_FACE_UNSET && m_iFace != other.m_iFace) return false;
    // A letter of an alphabet (sans-serif italic as much as fraktur) is
    // never the letter of a slot, whose style has none.
    return m_iStyle < ML_STYLE_DOUBLE_STRUCK || m_iStyle > ML_STYLE_MONOSPACE;
}

bool CMlAttribute::operator==(const CMlAttribute& other) const {
    // The numbers first, the texts last.
    if (m_iStyle != other.m_iStyle || m_uiColor != other.m_uiColor || m_iColorIndex != other.m_iColorIndex ||
        m_dSize != other.m_dSize || m_iFontIndex != other.m_iFontIndex || m_strSizeUnit != other.m_strSizeUnit)
        return false;
    if ((m_iFace == other.m_iFace || m_iFace == ML_FACE_UNSET || other.m_iFace == ML_FACE_UNSET) &&
        m_strFontName == other.m_strFontName)
        return true;
    // An italic face of a family matches the family's separate italic font
    // (the family's name and " Italic"), compared in place.
    constexpr std::string_view kItalic = " Italic";
    const std::string& family = m_strFontName;
    const std::string& italic = other.m_strFontName;
    return m_iFace == ML_FACE_ITALIC && other.m_iFace == ML_FACE_NONE &&
           italic.size() == family.size() + kItalic.size() && italic.compare(0, family.size(), family) == 0 &&
           italic.compare(family.size(), kItalic.size(), kItalic) == 0;
}

double CMlAttribute::GetUnitRatio(const std::string& unit) {
    // 32 nudge units make one point, as the Nudge window moves an item; the
    // physical units follow from their size in points (72 per inch, 72/25.4
    // per millimetre, 12 per pica), the font's from the 12-point full size
    // of an equation (an em of 12 points, an ex of 0.43 em).
    constexpr double kPerPoint = 32.0;
    constexpr double kFullSize = 12.0;
    if (unit == "em") return kFullSize * kPerPoint;
    if (unit == "ex") return 0.43 * kFullSize * kPerPoint;
    if (unit == "pt") return kPerPoint;
    if (unit == "in") return 72.0 * kPerPoint;
    if (unit == "mm") return 72.0 / 25.4 * kPerPoint;
    if (unit == "cm") return 720.0 / 25.4 * kPerPoint;
    if (unit == "pc") return 12.0 * kPerPoint;
    return 1.0;
}

int32_t CMlAttribute::LengthToNudge(double value, const std::string& unit) {
    const double product = value * GetUnitRatio(unit);
    if (!std::isfinite(product)) return 0;
    if (product >= kMostNudge) return kMostNudge;
    if (product <= -kMostNudge) return -kMostNudge;
    return static_cast<int32_t>(product);
}

int32_t CMlAttribute::AddNudges(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    return int32_t(std::clamp<int64_t>(sum, -kMostNudge, kMostNudge));
}

std::string CMlAttribute::NudgeToLength(int32_t nudge, const std::string& unit) {
    const double value = static_cast<double>(nudge) / GetUnitRatio(unit);
    // The reader truncates the product, so a text a little above the exact
    // quotient may be needed where the nearest one falls just below it.
    for (int decimals = 1; decimals <= 9; ++decimals) {
        const double step = std::pow(10.0, -decimals);
        for (double nudgeAway : {0.0, step}) {
            const std::string text = MlFixedText(value + (value < 0 ? -nudgeAway : nudgeAway), decimals);
            if (LengthToNudge(MlReadDouble(text), unit) == nudge) return text;
        }
    }
    return MlFixedText(value, 9);
}
