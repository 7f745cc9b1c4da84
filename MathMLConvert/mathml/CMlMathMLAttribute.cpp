// The presentation attributes of an element applied to the attribute
// record that flows down the tree: face, size, colour and font family.
#include "MathMLConvert/core/CMlNumberText.h"
#include "MathMLConvert/mathml/CMlMathML.h"

#include "MathMLConvert/core/CMlPreference.h"

#include <cctype>
#include <cstdlib>
#include <strings.h>

namespace {

struct NamedColor {
    const char* name;
    uint32_t color;
};

constexpr NamedColor kMathColors[] = {
    {"aqua", 0x00FFFF},   {"black", 0x000000}, {"blue", 0x0000FF},   {"fuchsia", 0xFF00FF},
    {"gray", 0x808080},   {"green", 0x008000}, {"lime", 0x00FF00},   {"maroon", 0x800000},
    {"navy", 0x000080},   {"olive", 0x808000}, {"purple", 0x800080}, {"red", 0xFF0000},
    {"silver", 0xC0C0C0}, {"teal", 0x008080},  {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
};

// The face a mathvariant value names; -2 when it names none.
int VariantFace(const std::string& v) {
    if (v == "bold-italic" || v == "sans-serif-bold-italic") return ML_FACE_BOLD | ML_FACE_ITALIC;
    if (v == "bold" || v == "bold-fraktur" || v == "bold-script" || v == "bold-sans-serif") return ML_FACE_BOLD;
    if (v == "italic" || v == "sans-serif-italic" || v == "sans-serifitalic") return ML_FACE_ITALIC;
    if (v == "normal") return ML_FACE_NONE;
    return -2;
}

// The size a relative size scales where no size is in force, and the height
// of an x as a part of the em (the x-height of the usual text faces).
constexpr double kDefaultPoints = 12;
constexpr double kExPerEm = 0.5;

// Text that goes into the QNF as a name: printable ASCII without the
// characters that QNF reads as markup.
std::string SafeFontName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '\\' || c == '(' || c == ')' || c == ',' || c == '[' || c == ']' ||
            c == '{' || c == '}' || c == '"')
            continue;
        out += c;
    }
    return out.substr(0, 127);
}

} // namespace

bool CMlMathML::GetUnit(const std::string& text, double around, CMlAttribute& attribute) {
    // What a relative size is relative to: the size in force, in points.
    if (!(around > 0)) around = attribute.m_dSize > 0 ? attribute.m_dSize : kDefaultPoints;
    // Named sizes scale the size in force.
    if (text == "small" || text == "big" || text == "normal") {
        if (text != "normal" && attribute.m_dSize > 0) attribute.m_dSize *= text == "small" ? 0.8 : 1.2;
        return true;
    }
    size_t n = 0;
    while (n < text.size() && (std::isdigit(static_cast<unsigned char>(text[n])) || text[n] == '.')) ++n;
    if (n == 0) return false;
    const std::string number = text.substr(0, n);
    size_t used = 0;
    const double value = MlReadDouble(number, &used);
    std::string unit = text.substr(n);
    while (!unit.empty() && unit.back() == ' ') unit.pop_back();
    if (used == 0 || !(value > 0) || value > 10000) return false;
    // The size in points: em, ex, a percentage and a bare number (a factor)
    // scale the size around, the other units are lengths (96 pixels to the
    // inch, as a browser counts them).
    double points = 0;
    if (unit.empty())
        points = value * around;
    else if (unit == "%")
        points = value / 100 * around;
    else if (unit == "em")
        points = value * around;
    else if (unit == "ex")
        points = value * around * kExPerEm;
    else if (unit == "pt")
        points = value;
    else if (unit == "px")
        points = value * 72 / 96;
    else if (unit == "in")
        points = value * 72;
    else if (unit == "cm")
        points = value * 72 / 2.54;
    else if (unit == "mm")
        points = value * 72 / 25.4;
    else if (unit == "pc")
        points = value * 12;
    else
        return false;
    if (!(points > 0) || points > 10000) return false;
    attribute.m_dSize = points;
    attribute.m_strSizeUnit = "pt";
    return true;
}

bool CMlMathML::GetAttributeColor(const std::string& text, uint32_t& color) {
    if (!text.empty() && text[0] == '#') {
        const std::string hex = text.substr(1);
        if (hex.empty() || hex.size() > 8) return false;
        for (const char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        if (hex.size() == 3 || hex.size() == 4) {
            // "#F00" is "#FF0000"; a fourth digit (opacity) is dropped.
            uint32_t widened = 0;
            for (int i = 0; i < 3; ++i) {
                const uint32_t d = static_cast<uint32_t>(std::strtoul(hex.substr(i, 1).c_str(), nullptr, 16));
                widened = (widened << 8) | (d << 4) | d;
            }
            color = widened;
            return true;
        }
        if (hex.size() != 6 && hex.size() != 8) return false;
        color = static_cast<uint32_t>(std::strtoul(hex.substr(0, 6).c_str(), nullptr, 16));
        return true;
    }
    for (const NamedColor& c : kMathColors)
        if (strcasecmp(text.c_str(), c.name) == 0) {
            color = c.color;
            return true;
        }
    return false;
}

std::vector<std::string> CMlMathML::SeparateAttrValue(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        const size_t start = pos;
        while (pos < text.size() && text[pos] != ' ') ++pos;
        if (pos > start) out.push_back(text.substr(start, pos - start));
    }
    return out;
}

void CMlMathML::GetAttribute(const CMlXMLNode& node, CMlAttribute& attribute) {
    if (!HasAttributes(node)) return;
    const std::string variant = Attr(node, "mathvariant");
    if (!variant.empty()) {
        const int face = VariantFace(variant);
        if (face != -2) attribute.m_iFace = face;
    }
    // The size around: the record's own, else the size of the text style.
    const double around = attribute.m_dSize > 0 ? attribute.m_dSize : m_aStyleAttribute[ML_SLOT_TEXT].m_dSize;
    if (const std::string size = Attr(node, "mathsize"); !size.empty()) GetUnit(size, around, attribute);
    const auto applyColor = [&](const char* name) {
        const std::string value = Attr(node, name);
        uint32_t color = 0;
        if (value.empty() || !GetAttributeColor(value, color)) return;
        attribute.m_uiColor = color;
        attribute.m_iColorIndex = m_pPreference->GetColorIndex(color, true, m_stParam.iPlatform);
    };
    applyColor("mathcolor");
    if (const std::string size = Attr(node, "fontsize"); !size.empty()) GetUnit(size, around, attribute);
    const std::string weight = Attr(node, "fontweight");
    const std::string style = Attr(node, "fontstyle");
    if (!weight.empty() || !style.empty()) {
        if (weight == "bold" && style == "italic")
            attribute.m_iFace = ML_FACE_BOLD | ML_FACE_ITALIC;
        else if (weight == "bold")
            attribute.m_iFace = ML_FACE_BOLD;
        else if (style == "italic")
            attribute.m_iFace = ML_FACE_ITALIC;
        else if (weight == "normal" && style == "normal")
            attribute.m_iFace = ML_FACE_NONE;
    }
    applyColor("color");
    if (const std::string family = SafeFontName(Attr(node, "fontfamily")); !family.empty())
        attribute.m_strFontName = family;
}
