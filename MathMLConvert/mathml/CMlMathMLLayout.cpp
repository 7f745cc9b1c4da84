// Rows, fractions, radicals, styles, phantoms and enclosures.
#include "MathMLConvert/mathml/CMlMathML.h"

#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlTempBox.h"
#include "MathMLConvert/elements/CMlThrough.h"

#include <cstdlib>

namespace {

constexpr int kVerticalFraction = 6;
constexpr int kSlashFraction = 10;
constexpr int kLongDivision = 13;
constexpr int kBoxOverBox = 52;
constexpr int kSquareRoot = 11;
constexpr int kRootOf = 12;
constexpr int kReverseSquareRoot = 61;
constexpr int kReverseRootOf = 62;

// A line thickness of zero in any unit ("0", "0pt", "0.0em", "0px").
bool IsZeroThickness(const std::string& value) {
    size_t n = 0;
    while (n < value.size() && (value[n] == '0' || value[n] == '.')) ++n;
    if (n == 0) return false;
    return n == value.size() || !(value[n] >= '1' && value[n] <= '9');
}

struct Enclosure {
    const char* notation;
    bool strike;
    int style;
};

constexpr Enclosure kEnclosures[] = {
    {"box", false, 0},
    {"left top", false, 1},
    {"top left", false, 1},
    {"actuarial", false, 2},
    {"top right", false, 2},
    {"right top", false, 2},
    {"left bottom", false, 3},
    {"bottom left", false, 3},
    {"right bottom", false, 4},
    {"bottom right", false, 4},
    {"top bottom", false, 5},
    {"bottom top", false, 5},
    {"circle", false, 7},
    {"roundedbox", false, 10},
    {"left right top bottom", false, 0},
    {"top bottom left right", false, 0},
    {"updiagonalstrike", true, 21},
    {"verticalstrike", true, 22},
    {"horizontalstrike", true, 23},
    {"downdiagonalstrike", true, 36},
    {"updiagonalstrike downdiagonalstrike", true, 37},
    {"downdiagonalstrike updiagonalstrike", true, 37},
};

} // namespace

bool CMlMathML::ReadMRow(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    const bool rightToLeft = Attr(node, "dir") == "rtl";
    return ReadRow(ElementChildren(node), attribute, parent, rightToLeft);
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
    return ReadChildren(node, copy, parent);
}

bool CMlMathML::ReadMPhantom(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    CMlAttribute copy = attribute;
    GetAttribute(node, copy);
    copy.m_uiColor = 0xFFFFFF;
    copy.m_iColorIndex = m_pPreference->GetColorIndex(0xFFFFFF, true, m_stParam.iPlatform);
    return ReadChildren(node, copy, parent);
}

bool CMlMathML::ReadMEnclose(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    CMlAttribute copy = attribute;
    GetAttribute(node, copy);
    const std::string notation = Attr(node, "notation");
    if (notation == "longdiv") {
        auto* division = AddElement<CMlFraction>(parent, copy, kLongDivision, -1);
        return ReadChildren(node, copy, division->GetNumeBox());
    }
    for (const Enclosure& e : kEnclosures) {
        if (notation != e.notation) continue;
        if (e.strike) {
            auto* strike = AddElement<CMlThrough>(parent, copy, e.style, -1);
            return ReadChildren(node, copy, strike->m_pBox);
        }
        auto* frame = AddElement<CMlTempBox>(parent, copy, e.style);
        return ReadChildren(node, copy, frame->m_pContentBox);
    }
    return ReadChildren(node, copy, parent);
}
