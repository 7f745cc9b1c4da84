#pragma once
// The arithmetic and list operations of the macro window: cells of 110 x 100
// pixels, as many columns as whole cells fit the grid's width, width changes
// that snap to whole cells, names fitted to a cell, and renaming, moving and
// deleting macros in the editor's macro list.
#include "editor/EditorHotKeys.h"

#include <cstdint>
#include <functional>
#include <string>

inline constexpr int kMacroCellWidth = 110;
inline constexpr int kMacroCellHeight = 100;
// Past this part of a cell, a widening adds the whole cell.
inline constexpr int kMacroSnapThreshold = 51;

struct MacroGridShape {
    int columns = 1;
    int rows = 0;
};
// The grid for `macros` macros in a grid whose right edge is at `right`
// (the grid starts at the window's left edge); at least one column.
MacroGridShape MacroGridFor(int right, int macros);
// The change of width the window takes for a requested change `d`: a
// widening goes to the nearest whole cell, a narrowing is cut towards zero.
int SnapMacroWidthChange(int d);

// A name fitted into `maxWidth` pixels: the characters that fit (a UTF-8
// character is never cut) followed by "...", or the whole name; `width`
// receives the width reached, including the character that did not fit.
std::string FitMacroName(const std::string& name, int maxWidth, const std::function<int(const std::string&)>& widthOf,
                         int* width = nullptr);
// "%d %s": the count and the singular word for 0 and 1, the plural above.
std::string MacroCountText(unsigned count, const std::string& singular, const std::string& plural);

enum class RenameResult { Renamed, Unchanged, Duplicate, Empty, Unusable, NoMacro };
// Renames macro `index`.  A name another macro has, an empty name, one that
// holds a NUL byte or is longer than 255 bytes is refused; names holding '/'
// or made of dots are taken as they are: the clip file keeps the name inside
// and its file name is made so that it stays in the clip folder.
RenameResult RenameMacro(qn_editor::MacroList& list, unsigned index, const std::string& name);

// Exchanges macro `index` with the one before (`towardsFront`) or after it;
// false when there is none.
bool MoveMacro(qn_editor::MacroList& list, unsigned index, bool towardsFront);
