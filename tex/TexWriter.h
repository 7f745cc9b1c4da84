#pragma once
// The writer of the program's TeX dialect: an equation tree as "$$...$$" text
// that the TeX reader (TexImport.h) reads back into the same tree.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CEq.h"

class CEqn;

// The explicit-attribute bits of a node's flag word as the dialect sees them.
namespace qntex {
constexpr uint32_t kExplicitMathType = EQF_MATH_TYPE; // "\mathstyle"
constexpr uint32_t kExplicitSize = EQF_SIZE;          // size-level commands
constexpr uint32_t kExplicitStyle = EQF_STYLE;        // no text
constexpr uint32_t kExplicitClass = EQF_RELATION;     // class commands
constexpr uint32_t kExplicitFont = EQF_FONT;          // no text
constexpr uint32_t kExplicitPoint = EQF_POINT;        // "\size"
constexpr uint32_t kExplicitFace = EQF_FACE;          // "\rm", "\bf", "\it"
constexpr uint32_t kExplicitOther = EQF_ATTR12;       // no text
// Every explicit attribute, and those of them that open a brace group.
constexpr uint32_t kExplicitSet = 0x107e;
constexpr uint32_t kExplicitBraced = 0x107a;
} // namespace qntex

// Writes the node (a box or multi-line box, as a rule the equation's root) as
// TeX text: "$$", the body, "$$".  Minimal mode writes indexed roots with
// "\sqrt[...]" and no "\size" commands.  Nothing when the equation or the node
// is missing.  Memory failures propagate as the memory functions' exception.
std::optional<std::string> ExportTex(CEqn* equation, CEq* node, bool minimal);

// The symbols a text written by ExportTex defines as an empty square at its
// head (plain TeX has no name for them), by their names without the
// backslash, in the order defined.
std::vector<std::string> PlainTexSquaredSymbols(std::string_view written);

// Number of nodes in the node's sibling list (0 for null).
long eq_get_node_count(CEq* node);
