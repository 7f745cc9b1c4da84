#pragma once
// What the window's commands and their status find around the caret: the
// nearest template of a family, the fence whose height steps change, the
// nodes carrying a template's large symbol, a box's minimum-height mode, and
// the typed TeX before the caret.
#include <vector>

class CEq;
class CEqEdit;

enum class TemplateList {
    VerticalFences,   // left-right, left, right and middle fences
    TypeChangeFences, // left-right, left and right fences
    HorizontalFences, // over and under boxes, upper and lower horizontal templates
    ScriptBoxes,      // the six script templates
    RootLike,         // the 21 kinds with a root-like alignment
    LargeOperators,   // the predefined large operators and integrals, 30-39
    Matrix,           // the matrix
    LargeSymbols,     // the 35 kinds that carry a large symbol
    LimitTemplates,   // kinds whose limits move beside or over and under
    Integrals,        // the integrals, 30-34
};

// The nearest template of the family around the caret: from the node before
// the caret (or the current box), climbing through the parents; its
// distance in levels goes to *depth.
CEq* FindAroundCaret(const CEqEdit& e, TemplateList list, unsigned* depth = nullptr);
CEq* FindAround(CEq* start, TemplateList list, unsigned* depth = nullptr);
// The fence the height steps change: the nearer of the vertical and the
// horizontal one (the vertical one when equally near).
CEq* NearestFence(const CEqEdit& e);
// The next alignment of a vertical fence.
int NextFenceAlignment(const CEq* fence);
// The template whose large symbol the plain and bold commands change.
CEq* GetLargeSymbolFromCurLoc(const CEqEdit* e);
// The nodes that carry a template's large symbol (empty when it has none).
std::vector<CEq*> LargeSymbolNodes(CEq* templ);
// A box's minimum-height mode from its flags: 0 none, 1 ascent, 2 descent, 3 both.
int BoxHeightMode(const CEq* box);
// Selects the TeX typed before the caret (or keeps the selection); false
// when there is none to convert.
bool SelectTypedTeX(CEqEdit& e);
// Whether there is typed TeX to convert (the command's status).
bool HasTypedTeX(const CEqEdit& e);
