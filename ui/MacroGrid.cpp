/*
 * Works out the macro grid's columns and rows, rounds width changes to whole cells, shortens names
 * to a pixel width, and renames or reorders entries of a macro list. The functions keep no state:
 * the caller passes in the list or the text measurer and acts on the result.
 */
#include "ui/MacroGrid.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr std::size_t kMaxMacroNameBytes = 255;
constexpr const char* kEllipsis = "...";
} // namespace

MacroGridShape MacroGridFor(int right, int macros) {
    MacroGridShape s;
    s.columns = std::max(1, right / kMacroCellWidth);
    // Rounds up: 7 macros in 3 columns give (7 + 2) / 3 = 3 rows.
    s.rows = macros <= 0 ? 0 : (macros + s.columns - 1) / s.columns;
    return s;
}

int SnapMacroWidthChange(int d) {
    const int r = d % kMacroCellWidth; // carries the sign of d
    // 165 leaves 55 and becomes 220, 150 leaves 40 and becomes 110; -165 leaves -55 and becomes
    // -110.
    if (r >= kMacroSnapThreshold) return d - r + kMacroCellWidth;
    return d - r;
}

std::string FitMacroName(const std::string& name, int maxWidth, const std::function<int(const std::string&)>& widthOf,
                         int* width) {
    int sum = 0;
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        std::size_t n = 1;
        while (i + n < name.size() && (std::uint8_t(name[i + n]) & 0xC0) == 0x80) ++n;
        const std::string ch = name.substr(i, n);
        sum += widthOf(ch);
        // A name that exactly reaches maxWidth is cut too, and the ellipsis is not counted in the
        // width.
        if (sum >= maxWidth) {
            if (width) *width = sum;
            return out + kEllipsis;
        }
        out += ch;
        i += n;
    }
    if (width) *width = sum;
    return out;
}

std::string MacroCountText(unsigned count, const std::string& singular, const std::string& plural) {
    return std::to_string(count) + " " + (count > 1 ? plural : singular);
}

RenameResult RenameMacro(qn_editor::MacroList& list, unsigned index, const std::string& name) {
    if (index >= list.Count()) return RenameResult::NoMacro;
    // Comes before the duplicate search, which is not told which macro is being renamed.
    if (name == list.At(index).name) return RenameResult::Unchanged;
    const int other = list.GetSameNameIndex(name);
    if (other >= 0) return RenameResult::Duplicate;
    if (name.empty()) return RenameResult::Empty;
    if (name.size() > kMaxMacroNameBytes || name.find('\0') != std::string::npos) return RenameResult::Unusable;
    list.SetName(index, name);
    return RenameResult::Renamed;
}

bool MoveMacro(qn_editor::MacroList& list, unsigned index, bool towardsFront) {
    if (index >= list.Count()) return false;
    if (towardsFront) return index > 0 && list.Swap(index, index - 1);
    return index + 1 < list.Count() && list.Swap(index, index + 1);
}
