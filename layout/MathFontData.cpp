// The math data of the product fonts (italic corrections, integral steps),
// generated from the math font's tables into resources/fonts/MathFontData.inc
// and turned into lookup tables once.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "layout/LayoutMetrics.h"

namespace qnlayout {

namespace {

struct ItalicRow {
    const char* font;
    uint16_t code;
    uint16_t perMille;
};

// The same data file is included twice, each time with a different macro defined, to fill one of
// the two tables.
constexpr ItalicRow kItalicRows[] = {
#define QN_ITALIC_CORRECTION(font, code, value) {font, code, value},
#include "resources/fonts/MathFontData.inc"
#undef QN_ITALIC_CORRECTION
};

constexpr ItalicRow kIntegralSteps[] = {
#define QN_INTEGRAL_STEP(font, code, value) {font, code, value},
#include "resources/fonts/MathFontData.inc"
#undef QN_INTEGRAL_STEP
};

using CodeTable = std::array<uint16_t, 256>;

// Built on the first call, and only once even when threads race for it. The string_view keys stay
// valid because they point at the static font names.
const std::unordered_map<std::string_view, CodeTable>& italicTables() {
    static const auto tables = [] {
        std::unordered_map<std::string_view, CodeTable> t;
        for (const ItalicRow& r : kItalicRows) {
            auto it = t.find(r.font);
            if (it == t.end()) it = t.emplace(r.font, CodeTable{}).first;
            // Rows of codes from 256 up are dropped, though their font still gets a table; a
            // repeated code keeps its last value.
            if (r.code < 256) it->second[r.code] = r.perMille;
        }
        return t;
    }();
    return tables;
}

} // namespace

// -1 means that the font has no data at all; 0 means that the font is known but has no correction
// for this code.
int product_italic_correction(const std::string& fontName, unsigned code) {
    const auto& t = italicTables();
    auto it = t.find(std::string_view(fontName));
    if (it == t.end()) return -1;
    return code < 256 ? it->second[code] : 0;
}

// Takes the first matching row. The code is compared first, which spares most string comparisons.
int product_integral_step(const std::string& fontName, unsigned code) {
    for (const ItalicRow& r : kIntegralSteps)
        if (r.code == code && fontName == r.font) return r.perMille;
    return -1;
}

bool product_font_has_italic_data(const std::string& fontName) {
    return italicTables().count(std::string_view(fontName)) != 0;
}

} // namespace qnlayout
