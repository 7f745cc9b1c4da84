// Rows, fractions, radicals, styles, phantoms and enclosures.
#include "MathMLConvert/mathml/CMlMathML.h"
#include "MathMLConvert/mathml/MlTemplateCodes.h"

#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlTempBox.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/elements/MlEnclosure.h"
#include "foundation/EquationKinds.h"

#include <cstdlib>
#include <utility>

using namespace mlmathml;

namespace {

constexpr int kLongDivision = 13;
constexpr int kBoxOverBox = 52;
constexpr int kReverseSquareRoot = 61;
constexpr int kReverseRootOf = 62;

// A line thickness of zero in any unit ("0", "0pt", "0.0em", "0px").
bool IsZeroThickness(const std::string& value) {
    size_t n = 0;
    while (n < value.size() && (value[n] == '0' || value[n] == '.')) ++n;
    if (n == 0) return false;
    return n == value.size() || !(value[n] >= '1' && value[n] <= '9');
}

} // namespace

bool CMlMathML::ReadMRow(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    const bool rightToLeft = Attr(node, "dir") == "rtl";
    const Elements elems = ElementChildren(node);
    bool handled = false;
    if (!rightToLeft) {
        const bool ok = ReadFenceOperatorRow(elems, attribute, parent, handled);
        if (handled) return ok;
    }
    return ReadRow(elems, attribute, parent, rightToLeft);
}

bool CMlMathML::ReadMFrac(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    int kind = kVerticalFraction;
    if (Attr(node, "bevelled") == "true")
        kind = kSlashFraction;
    else if (IsZeroThickness(Attr(node, "linethickness")))
        kind = kBoxOverBox;
    CMlAttribute copy = attribute;
    GetAttribute(node, copy);
    auto* fraction = AddElement<CMlFraction>(parent, copy, kind, -1);
    const Elements elems = ElementChildren(node);
    return ReadChildNode(elems, copy, fraction->GetNumeBox(), 1) &&
           ReadChildNode(elems, copy, fraction->GetDenoBox(), 2);
}

bool CMlMathML::ReadMRoot(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent, bool isSquareRoot,
                          bool rightToLeft) {
    const int kind =
        isSquareRoot ? (rightToLeft ? kReverseSquareRoot : kSquareRoot) : (rightToLeft ? kReverseRootOf : kRootOf);
    CMlAttribute copy = attribute;
    GetAttribute(node, copy);
    auto* root = AddElement<CMlRoot>(parent, copy, kind);
    const Elements elems = ElementChildren(node);
    // A square root holds all its children as one row.
    if (isSquareRoot) return ReadRow(elems, copy, root->m_pRadicandBox, false);
    return ReadChildNode(elems, copy, root->m_pRadicandBox, 1) && ReadChildNode(elems, copy, root->m_pIndexBox, 2);
}

bool CMlMathML::ReadMStyle(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    CMlAttribute copy = attribute;
    GetAttribute(node, copy);
    // The style's mathvariant is that of the tokens inside it that name none.
    const std::string variant = Attr(node, "mathvariant");
    if (variant.empty()) return ReadChildren(node, copy, parent);
    std::string outer = std::exchange(m_strStyleVariant, variant);
    const bool ok = ReadChildren(node, copy, parent);
    m_strStyleVariant = std::move(outer);
    return ok;
}

bool CMlMathML::ReadMPhantom(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    CMlAttribute copy = attribute;
    GetAttribute(node, copy);
    copy.m_uiColor = 0xFFFFFF;
    copy.m_iColorIndex = kPhantomWhite;
    return ReadChildren(node, copy, parent);
}

bool CMlMathML::IsDivisionUnderline(const CMlXMLNode& node) {
    // A row that starts with ")" or "/" under a bottom line is a division.
    const Elements elems = ElementChildren(node);
    const Elements row = elems.size() == 1 ? ElementChildren(elems[0]) : Elements();
    if (row.empty()) return false;
    std::string sign;
    uint32_t code = 0;
    int count = 0;
    GetCharacterValue(row[0], sign, code, count);
    return count == 1 && (sign == ")" || sign == "/");
}

bool CMlMathML::ReadMEnclose(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    CMlAttribute copy = attribute;
    GetAttribute(node, copy);
    const mlenclose::Enclosure e = mlenclose::ReadNotation(Attr(node, "notation"));
    switch (e.kind) {
    case mlenclose::Enclosure::kLongDivision: {
        auto* division = AddElement<CMlFraction>(parent, copy, kLongDivision, -1);
        return ReadChildren(node, copy, division->GetNumeBox());
    }
    case mlenclose::Enclosure::kStrike: {
        // A double stroke written as a single one names itself in the class.
        int shape = e.style;
        const int marked = mlenclose::MarkedNumber(Attr(node, "class"), mlenclose::kStrikeClass, 0, EQV_CROSS);
        bool shared = false;
        if (marked >= 0 && mlenclose::StrikeNotation(marked, shared) &&
            mlenclose::ReadNotation(mlenclose::StrikeNotation(marked, shared)).style == e.style)
            shape = marked;
        auto* strike = AddElement<CMlThrough>(parent, copy, shape, -1);
        return ReadChildren(node, copy, strike->m_pBox);
    }
    case mlenclose::Enclosure::kFrame: {
        // Frame styles MathML has no name for are drawn as a near one and
        // name themselves in the class.
        int style = e.style;
        const int marked =
            mlenclose::MarkedNumber(Attr(node, "class"), mlenclose::kFrameClass, 0, mlenclose::kFrameStyleLast);
        bool shared = false;
        if (marked >= 0 && mlenclose::ReadNotation(mlenclose::FrameNotation(marked, shared)).style == e.style)
            style = marked;
        auto* frame = AddElement<CMlTempBox>(parent, copy, style);
        return ReadChildren(node, copy, frame->m_pContentBox);
    }
    case mlenclose::Enclosure::kNone: break;
    }
    const std::string notation = Attr(node, "notation");
    // A line along a table's bottom is the rule under its last row, which
    // the grid keeps above an empty last row.
    if (notation == "bottom") {
        const Elements elems = ElementChildren(node);
        if (elems.size() == 1 && mlmathml::LocalName(elems[0]) == "mtable") {
            const int before = parent->GetNumOfChildren();
            if (!ReadChildren(node, copy, parent)) return false;
            auto* table = parent->GetNumOfChildren() == before + 1
                              ? dynamic_cast<CMlMatrix*>(parent->GetChild(before))
                              : nullptr;
            if (table) table->AppendRuleBelow();
            return true;
        }
    }
    // A line over or under the content alone (how Temml writes "\\overline"
    // and "\\underline") is the bar over or under it.
    if (notation == "top" || (notation == "bottom" && !IsDivisionUnderline(node))) {
        auto* bar = AddElement<CMlUnderOver>(parent, copy, notation == "top" ? EQTEMP_OVER : EQTEMP_UNDER, EQV_HLINE);
        return ReadChildren(node, copy, bar->m_pBaseBox);
    }
    // The reverse and angle divisions: a bar under the sign ")" or "/" and
    // the dividend in one row.
    if (Attr(node, "notation") == "bottom") {
        const Elements elems = ElementChildren(node);
        const Elements row = elems.size() == 1 ? ElementChildren(elems[0]) : Elements();
        if (!row.empty()) {
            std::string sign;
            uint32_t code = 0;
            int count = 0;
            GetCharacterValue(row[0], sign, code, count);
            const int kind = count != 1    ? -1
                             : sign == ")" ? EQTEMP_RDIVISION
                             : sign == "/" ? EQTEMP_ANGLE_DIVISION
                                           : -1;
            if (kind != -1) {
                // The angle division the editor makes stretches with its dividend.
                const int shape = kind == EQTEMP_ANGLE_DIVISION ? EQV_ANGLE_DIVISION_VARIABLE : -1;
                auto* division = AddElement<CMlFraction>(parent, copy, kind, shape);
                for (size_t i = 1; i < row.size(); ++i)
                    if (!ReadNode(row[i], copy, division->GetNumeBox(), nullptr, nullptr, false)) return false;
                return true;
            }
        }
    }
    // A notation the editor has no drawing for ("phasorangle") keeps the
    // content and says the enclosure is lost.
    if (!notation.empty() && notation != "bottom") SetWarning("The Tag is not supported. Ignored.", "menclose " + notation);
    return ReadChildren(node, copy, parent);
}
