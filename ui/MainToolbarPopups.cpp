/*
 * Stateless helpers translate what the toolbar's pop-ups show: item numbers become commands, and a
 * size in points becomes text. Reading such text back yields only its leading number, so the
 * caller must know the unit. Menu text is stripped of its mnemonic marks here too.
 */
#include "ui/MainToolbarPopups.h"

#include "document/CommandNumbers.h"
#include "foundation/HUnit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qn_palette {

CommandT ConvertIndex2Command(int item, int kind) {
    if (kind == kSizePopupKind) {
        // The size commands must be numbered consecutively in menu order: item 3 sends
        // cmd_FirstSizeItem + 2.
        if (item >= 1 && item <= kSizeItems) return cmd_FirstSizeItem + CommandT(item - 1);
        if (item == kSizeCurrentItem) return cmd_SizeFromToolbar;
        if (item == kSizeOtherItem) return cmd_OtherSize;
        return 0;
    }
    if (kind == kStylePopupKind) {
        if (item >= 1 && item <= kStyleItems) return cmd_DefaultStyle + CommandT(item - 1);
        switch (item) {
        case kFirstFaceItem: return cmd_Plain;
        case kFirstFaceItem + 1: return cmd_Bold;
        case kFirstFaceItem + 2: return cmd_Italic;
        case kLastFaceItem: return cmd_BoldItalic;
        default: return 0;
        }
    }
    return 0;
}

std::string CurrentSizeText(float points, int unit) {
    char text[64];
    if (unit == kUnitPica) {
        // Whole picas, then the points left over.
        const long total = std::lround(points);
        std::snprintf(text, sizeof text, "%ldp%ld", total / 12, total % 12);
        return text;
    }
    HUnit one(char(unit), 1.0f);
    const float perUnit = one.to_point(12.0f);
    char name[3] = {0, 0, 0};
    one.get_unit_string(name);
    const double value = perUnit > 0 ? points / perUnit : points;
    // Whole values avoid %.3g, which would print 1200 as 1.2e+03; the tolerance absorbs rounding
    // error from the division.
    if (std::fabs(value - std::round(value)) < 1e-4)
        std::snprintf(text, sizeof text, "%d %s", int(std::lround(value)), name);
    else
        std::snprintf(text, sizeof text, "%.3g %s", value, name);
    return text;
}

float CurrentSizeValue(const std::string& text) {
    // The signed cast makes bytes from 0x80 up negative, so they pass this test and atof gives 0
    // instead of -1.
    if (text.empty() || static_cast<signed char>(text[0]) > '9') return -1.0f;
    return float(std::atof(text.c_str()));
}

std::string WithoutMnemonic(const std::string& text) {
    std::string out;
    // Pairs are consumed from the left, so "&&&File" gives "&File"; a lone mark at the end is
    // dropped too.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone '&' marks the next letter; "&&" stands for '&'.
        if (text[i] == '&' && !(i + 1 < text.size() && text[i + 1] == '&')) continue;
        out += text[i];
        if (text[i] == '&') ++i;
    }
    return out;
}

} // namespace qn_palette
