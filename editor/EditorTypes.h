#pragma once
// The small records and numberings that the editor shares with the undoable
// actions and the windows: what a palette item did, a selection snapshot, a
// pasted range, key events and hot keys, and the alignment words of the
// template families.
#include <cstdint>

#include "foundation/EventRecord.h"
#include "foundation/HRect.h"
#include "model/EqTypes.h"

class CEq;
class CAction;

// ---- alignment words of template families ----
typedef uint32_t EQALIGN_FENCE;    // fences 0, 1, 2, 5: 0-5
typedef uint32_t EQALIGN_TEMPLATE; // roots, fractions, divisions, arrows, boxes
typedef uint32_t EQALIGN_LARGEOP;  // integrals and large operators 30-39

// ---- matrix rows and columns ----
// Which a matrix command inserts or deletes: EQMATRIX_COL a column, any
// other value a row.
typedef uint32_t EQMATRIX_ROW_COL;
enum : uint32_t { EQMATRIX_ROW = 1, EQMATRIX_COL = 2 };

// ---- underline of a box ----
typedef uint32_t BOX_UNDERLINE;

// ---- what a palette item did ----
enum : int32_t {
    DO_INFO_NONE = 0,
    DO_INFO_TEMPLATE = 1,      // a template was inserted
    DO_INFO_NODE = 2,          // a single node (symbol, space, strut, alignment mark)
    DO_INFO_LETTER = 3,        // a character
    DO_INFO_ACCENT_ADDED = 5,  // an accent was attached to a character
    DO_INFO_ACCENT_REMOVED = 6 // the accents of a character were taken off
};

struct do_info_t {
    int32_t kind = DO_INFO_NONE;
    // Kinds 1-3: the block-delete action that removed a replaced selection
    // (owned by whoever keeps the record: the palette action), or null.
    CAction* deleteAction = nullptr;
    // Kinds 5 and 6: the character that received or lost the accent.
    CEq* target = nullptr;
    // Kinds 1-3: node[0] is the inserted node (a template: the template node).
    // Kind 5: node[0] is the new accent.  Kind 6: the character's accent block
    // as it was (left, right, upper, lower, through, first of the chain).
    CEq* node[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    // Further nodes that an item inserted beside node[0], in insertion order
    // (a zero-width space, a hyphen, a zero-width space: two more); the undo of
    // the item takes them back together with node[0].
    CEq* extra[2] = {nullptr, nullptr};
};

// ---- selection snapshot ----
enum : int32_t {
    ED_BLOCK_MULTILINE = 1, // the whole multi-line box
    ED_BLOCK_BOX = 2,       // one whole box
    ED_BLOCK_LINES = 3,     // a range across lines of one multi-line box
    ED_BLOCK_RANGE = 4,     // a range of nodes in one box
    ED_BLOCK_UNIT = 5       // one node taken whole under a template or character
};

struct ed_block_copy_t {
    int32_t kind = 0;
    CEq* srcStartBox = nullptr;
    CEq* srcEndBox = nullptr;
    CEq* srcFirst = nullptr;
    CEq* srcLast = nullptr;
    CEq* copyStartBox = nullptr;
    CEq* copyEndBox = nullptr;
    CEq* copyFirst = nullptr;
    CEq* copyLast = nullptr;
};

// ---- a pasted range ----
struct ed_block_t {
    CEq* startBox = nullptr;
    CEq* endBox = nullptr;
    CEq* first = nullptr;
    CEq* last = nullptr;
};

// ---- key events ----
// A key press as the window hands it over (foundation/EventRecord.h).

inline EventRecord ed_key_event(unsigned keyCode, unsigned char ch, uint16_t modifiers) {
    EventRecord e;
    e.what = 3; // key down
    e.message = ((keyCode & 0xFFu) << 8) | ch;
    e.modifiers = modifiers;
    return e;
}

// A hot key: the modifiers masked with 0x1B00, the key code and its character.
struct HOTKEY {
    uint32_t modifiers = 0;
    uint8_t keyCode = 0;
    uint8_t charCode = 0;
};
inline bool operator==(const HOTKEY& a, const HOTKEY& b) {
    return a.modifiers == b.modifiers && a.keyCode == b.keyCode;
}

// Bits of the editor flags.
enum : uint8_t {
    ED_FLAG_MODIFIED = 0x1,
    ED_FLAG_SKIP = 0x2,
    ED_FLAG_STYLE_STALE = 0x4,
    ED_FLAG_RECOVERY = 0x8,
    ED_FLAG_EDITED = ED_FLAG_MODIFIED | ED_FLAG_RECOVERY // what an editing action sets
};

// Bits of the style mask (which snapshot items hold for the whole selection).
enum : uint32_t {
    ED_STYLE_SIZE = 0x1,
    ED_STYLE_STYLE = 0x2,
    ED_STYLE_CARET = 0x4,
    ED_STYLE_FONTNAME = 0x8,
    ED_STYLE_FONTSIZE = 0x10,
    ED_STYLE_FACE = 0x20,
    ED_STYLE_COLOR = 0x40,
    ED_STYLE_ALIGN_H = 0x80,
    ED_STYLE_ALIGN_V = 0x100
};

// Flag bits of the caret's node that new nodes take over.
inline constexpr uint32_t kEdAttributeMask = 0x3010FE;
// The same without the explicit-style bit (characters).
inline constexpr uint32_t kEdCharAttributeMask = 0x3010FA;
// Largest nudge offset, in 1/32 pixel at 100 per cent.
inline constexpr int32_t kEdNudgeLimit = 320;
// An unlimited edge for the hit tests of a root box.
inline constexpr int32_t kEdFarEdge = 0x7FFFFFFE;
