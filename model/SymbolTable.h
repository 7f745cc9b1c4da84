#pragma once
// The process-wide symbol tables of the equation engine and the look-ups over
// them.  The tables themselves (CEqn::m_EqSymbolTbl and its companions) are
// members of CEqn; their contents are generated at build time from
// resources/symbols/symbols.tsv.  The font slots name rows of an equation's
// font table; the glyph codes are codes of the product's own math fonts,
// which the build generates as well (tools/fonts).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/EqTypes.h"
#include "foundation/Hook.h"

// Symbol classes (the class column), as the automatic spacing reads them.
enum : uint16_t {
    EQSYMCLASS_OTHER = 0,
    EQSYMCLASS_BINARY = 3,   // binary operators
    EQSYMCLASS_RELATION = 4, // relations, negated relations and arrows
    EQSYMCLASS_GREEK = 9     // Greek letters
};

// Rows of the font table and the fonts they hold in the factory table.
enum : uint16_t {
    EQFONTSLOT_TEXT = 1,     // text font of spaces and defaults
    EQFONTSLOT_MATH = 3,     // "ZUZuvodurEzo": text font of the math (minus, period)
    EQFONTSLOT_GREEK = 4,    // "QNCenturyOldGreek"
    EQFONTSLOT_ARROW = 5,    // "VIRuzer": arrows and harpoons
    EQFONTSLOT_BINARY = 6,   // "QNBinary": binary operators
    EQFONTSLOT_NEGATE = 7,   // "QNNegate": negated relations
    EQFONTSLOT_RELATION = 8, // "QNRelation": relations
    EQFONTSLOT_LARGE = 9,    // "ZURizadide2": large operators and assembly pieces
    EQFONTSLOT_ETC = 10,     // "QNEtc": miscellaneous symbols
    EQFONTSLOT_EXTRA = 11,   // "QNExtra": accents and further symbols
    EQFONTSLOT_STRETCH = 12  // "ZUZovuvoroV": series of growing glyphs
};

// Pairs of alternate product font names (0 with 1, 2 with 3, ...), 64-byte
// length-prefixed cells; only the first eight are consulted.
extern const uint8_t g_AlternateQNFontTbl[EQ_FONT_SLOTS][EQ_FONT_CELL];

// For a glyph code of the product's Greek font, the code of the same letter in
// a Symbol-encoded font (identity for every other code, and from 128 on).
extern const uint16_t g_GreekCodeMapTbl[256];

namespace qn_model {

// The row of the symbol with this name (such as "\\alpha"), or -1.  Looks in
// the group of names that share the second character first, then in the
// whole table.
int eq_symbol_find(std::string_view name);

// The name of a length-prefixed font-table cell.
std::string font_cell_name(const uint8_t* cell);

// What check_quillnote_fonts needs of the user interface.  Whether a font is
// installed comes from hooks().fontInstalled.
#define QN_MISSING_FONT_HOOKS(X)                                                                                       \
    /* Offers to install the missing fonts (the list is "a, b, ..."); true when they were installed and the font     \
       menus were refreshed.  Unset: false. */                                                                        \
    X(installMissingFonts, Required, "the missing product fonts can be installed", bool(const std::string& list))     \
    /* The caution alert telling the user which fonts are missing.  Unset: nothing. */                                \
    X(missingFontsAlert, Required, "the user hears of missing product fonts", void(const std::string& list))       \
    /* Runs the question about missing fonts once the work under way is done (the application queues it on its     \
       event loop): the alert runs its own event loop, whose drawing makes equations.  Unset: at once. */           \
    X(askLater, Required, "the missing-fonts alert waits for the event loop, no set-up lock held",                   \
      void(std::function<void()> ask))
struct MissingFontHooks {
    QN_MISSING_FONT_HOOKS(QN_HOOK_MEMBER)
};
QN_HOOK_TABLE_IS_ITS_LIST(MissingFontHooks, QN_MISSING_FONT_HOOKS);
MissingFontHooks& missingFontHooks();

} // namespace qn_model
