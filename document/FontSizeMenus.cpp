/*
 * Reads the numbers in size menu items, converts them to points and swaps the size menu's texts
 * when the unit changes. The menu starts with point texts, which are copied before the first swap
 * so that they can be put back. Items are matched between menus by command number, not by
 * position.
 */
#include "document/FontSizeMenus.h"

#include "document/CommandNumbers.h"
#include "foundation/HUnit.h"
#include "platform/framework/LMenuBar.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr ResIDT kPointSizeMenu = 134;
// The hidden menus holding the size items of Q, millimetres, inches and picas.
struct UnitMenu {
    char unit;
    ResIDT menu;
};
constexpr UnitMenu kUnitMenus[] = {{kUnitQ, 150}, {kUnitMillimetre, 151}, {kUnitInch, 152}, {kUnitPica, 153}};
constexpr float kPointsPerPica = 12.0f;
// Per cent is no unit of a font size: such a value is taken as points of 12.
constexpr float kPercentBase = 12.0f;

} // namespace

bool ParseSizeItemText(const std::string& text, float& value) {
    std::size_t i = 0;
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
    // The digit after the "p" tells picas from a "pt" ending: "2p3" is 2 + 3/12 = 2.25, while
    // "12pt" goes on to the plain reading below. With nothing before the "p", "p6" is 0.5.
    if (i < text.size() && (text[i] == 'p' || text[i] == 'P') && i + 1 < text.size() &&
        std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
        const float whole = i ? float(std::strtod(text.substr(0, i).c_str(), nullptr)) : 0.0f;
        const float points = float(std::strtod(text.c_str() + i + 1, nullptr));
        value = whole + points / kPointsPerPica;
        return true;
    }
    // Refuses texts such as "-5" or "inf", which sscanf would accept. The value is left untouched
    // on failure.
    if (i == 0) return false;
    float v = 0;
    if (std::sscanf(text.c_str(), "%f", &v) != 1) return false;
    value = v;
    return true;
}

float SizeItemPoints(float value, char unit) { return HUnit(unit, value).to_point(kPercentBase); }

void ShowSizeItemsForUnit(char unit) {
    LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
    LMenu* size = bar ? bar->FetchMenu(kPointSizeMenu) : nullptr;
    if (!size) return;
    // The menu's own texts (points) are kept the first time they are replaced.
    static const LMenuBar* keptFor = nullptr;
    static std::vector<std::string> pointTexts;
    if (keptFor != bar) {
        keptFor = bar;
        pointTexts.clear();
        for (CommandT c = cmd_FirstSizeItem; c <= cmd_LastSizeItem; ++c) {
            int item = size->IndexFromCommand(c);
            // A command without an item still gets an empty entry, so that the index stays the
            // command less cmd_FirstSizeItem.
            pointTexts.push_back(item ? size->GetItemText(item) : std::string());
        }
    }
    const LMenu* source = nullptr;
    for (const UnitMenu& u : kUnitMenus)
        if (u.unit == unit) source = bar->FetchMenu(u.menu);
    // Points have no row in kUnitMenus, so a null source with that unit means putting the kept
    // texts back.
    if (!source && unit != kUnitPoint) return;
    for (CommandT c = cmd_FirstSizeItem; c <= cmd_LastSizeItem; ++c) {
        const int item = size->IndexFromCommand(c);
        if (!item) continue;
        // The point text is the fallback for a command that the unit's menu lacks.
        std::string text = pointTexts[std::size_t(c - cmd_FirstSizeItem)];
        if (source)
            if (int from = source->IndexFromCommand(c)) text = source->GetItemText(from);
        if (size->GetItemText(item) != text) size->SetItemText(item, text);
    }
}
