// Keys: the built-in shortcuts and the two-key sequences (Command-T, -K, -G
// followed by a second key), held as one table per sequence state; the hot
// keys of palette buttons and macros; and the editor's own key dispatch.
#include <cctype>
#include <cstring>

#include "editor/CEqEdit.h"
#include "editor/EditorHotKeys.h"
#include "editor/EditorServices.h"
#include "foundation/Keys.h"
#include "layout/CEqLayout.h"

// In this file it is true only while convert_tex runs EPaste and is lowered straight after, so
// that a later ordinary paste does not take its text for TeX.
bool g_convert_TeX = false;

namespace {

// Which modifier a choice of a shortcut row asks for.
enum class When : uint8_t {
    // Each row of the three tables ends with this choice, so a row once found always leads to a
    // template or symbol. A choice placed after it would not be reached.
    Always,
    Caps,      // Caps Lock on
    Shift,     // Shift held now, or the sequence started with Shift
    ShiftNow,  // Shift held now
    StartShift // the sequence started with Shift
};

struct Choice {
    When when;
    char kind; // 'T' template palette, 'S' symbol palette
    short palette, item;
};

// One row: the characters it answers and up to three choices, tried in order.
struct ShortcutRow {
    // Matched character by character with no case folding, so a letter row has to list both cases,
    // as in "Ff".
    const char* keys;
    Choice choice[3];
    // Has to equal the number of choices filled in. The unused ones are zeroed, and a zeroed
    // Choice reads as Always with a kind other than 'T', so a count too high could send ESymbol
    // palette 0, item 0.
    int count;
};

#define T(w, p, i)                                                                                                     \
    Choice { When::w, 'T', p, i }
#define S(w, p, i)                                                                                                     \
    Choice { When::w, 'S', p, i }

// Command held, no sequence running.
const ShortcutRow kState0[] = {
    {"\"'", {T(Caps, 3, 8), T(ShiftNow, 3, 7), T(Always, 3, 6)}, 3},
    {"(9", {T(ShiftNow, 0, 3), T(Always, 0, 0)}, 2},
    {")0", {T(ShiftNow, 10, 27), T(Always, 0, 23)}, 2},
    {"-_", {T(Caps, 4, 4), T(ShiftNow, 10, 1), T(Always, 10, 0)}, 3},
    {"/?", {T(Caps, 4, 0), T(ShiftNow, 4, 3), T(Always, 4, 2)}, 3},
    {"Bb", {T(Always, 14, 0)}, 1},
    {"Ff", {T(Caps, 1, 4), T(ShiftNow, 1, 1), T(Always, 1, 0)}, 3},
    {"Hh", {T(Always, 2, 0)}, 1},
    {"Ii", {T(Caps, 6, 0), T(Always, 6, 4)}, 2},
    {"Jj", {T(Always, 2, 2)}, 1},
    {"Ll", {T(Always, 2, 1)}, 1},
    {"Rr", {T(ShiftNow, 5, 1), T(Always, 5, 0)}, 2},
    {"[]{}", {T(ShiftNow, 0, 2), T(Always, 0, 1)}, 2},
    {"\\|", {T(ShiftNow, 0, 5), T(Always, 0, 4)}, 2},
};

// After Command-T: templates.
const ShortcutRow kState1[] = {
    {"\"'", {T(Caps, 3, 8), T(Shift, 3, 7), T(Always, 3, 6)}, 3},
    {"(9", {T(Shift, 0, 3), T(Always, 0, 0)}, 2},
    {")0", {T(ShiftNow, 10, 27), T(Always, 0, 23)}, 2},
    {"-", {T(Caps, 4, 4), T(Shift, 10, 1), T(Always, 10, 0)}, 3},
    // "_" and ">" are typed with Shift: only a sequence started with Shift
    // takes their other choice.
    {"_", {T(Caps, 4, 4), T(StartShift, 10, 0), T(Always, 10, 1)}, 3},
    {".", {T(Caps, 3, 11), T(Shift, 3, 10), T(Always, 3, 9)}, 3},
    {">", {T(Caps, 3, 11), T(StartShift, 3, 9), T(Always, 3, 10)}, 3},
    {"/?", {T(Caps, 4, 0), T(Shift, 4, 3), T(Always, 4, 2)}, 3},
    {"`~", {T(Caps, 3, 4), T(Shift, 3, 19), T(Always, 3, 3)}, 3},
    {"Aa", {T(Shift, 11, 1), T(Always, 11, 0)}, 2},
    {"Bb", {T(Shift, 14, 9), T(Always, 14, 0)}, 2},
    {"Dd", {T(Shift, 5, 7), T(Always, 5, 6)}, 2},
    {"Ff", {T(Caps, 1, 4), T(Shift, 1, 1), T(Always, 1, 0)}, 3},
    {"Hh", {T(Always, 2, 0)}, 1},
    {"Ii", {T(Shift, 6, 2), T(Caps, 6, 0), T(Always, 6, 4)}, 3},
    {"Jj", {T(Always, 2, 2)}, 1},
    {"Ll", {T(Always, 2, 1)}, 1},
    {"Mm", {T(Shift, 13, 5), T(Caps, 13, 2), T(Always, 13, 11)}, 3},
    {"Nn", {T(Shift, 8, 6), T(Caps, 8, 5), T(Always, 8, 7)}, 3},
    {"Pp", {T(Shift, 8, 1), T(Caps, 8, 0), T(Always, 8, 2)}, 3},
    {"Rr", {T(Shift, 5, 1), T(Always, 5, 0)}, 2},
    {"Ss", {T(Shift, 7, 1), T(Caps, 7, 0), T(Always, 7, 2)}, 3},
    {"Uu", {T(Shift, 9, 0), T(Always, 9, 1)}, 2},
    {"[]", {T(StartShift, 0, 2), T(Always, 0, 1)}, 2},
    {"{}", {T(StartShift, 0, 1), T(Always, 0, 2)}, 2},
    {"\\", {T(StartShift, 0, 5), T(Always, 0, 4)}, 2},
    {"|", {T(StartShift, 0, 4), T(Always, 0, 5)}, 2},
};

// After Command-K: symbols and spaces.
const ShortcutRow kState2[] = {
    {"\"", {S(StartShift, 26, 19), S(Always, 26, 22)}, 2},
    {"'", {S(StartShift, 26, 22), S(Always, 26, 19)}, 2},
    {"+", {S(StartShift, 27, 24), S(Always, 27, 7)}, 2},
    {"=", {S(StartShift, 27, 7), S(Always, 27, 24)}, 2},
    {",", {S(StartShift, 23, 4), S(Caps, 23, 6), S(Always, 23, 0)}, 3},
    {"<", {S(StartShift, 23, 0), S(Caps, 23, 6), S(Always, 23, 4)}, 3},
    {".", {S(StartShift, 23, 5), S(Caps, 23, 7), S(Always, 23, 1)}, 3},
    {">", {S(StartShift, 23, 1), S(Caps, 23, 7), S(Always, 23, 5)}, 3},
    {"-", {S(StartShift, 28, 5), S(Always, 28, 4)}, 2},
    {"_", {S(StartShift, 28, 4), S(Always, 28, 5)}, 2},
    {":", {S(StartShift, 26, 3), S(Always, 26, 4)}, 2},
    {";", {S(StartShift, 26, 4), S(Always, 26, 3)}, 2},
    {"[", {S(StartShift, 26, 21), S(Always, 26, 18)}, 2},
    {"{", {S(StartShift, 26, 18), S(Always, 26, 21)}, 2},
    {"]", {S(StartShift, 26, 23), S(Always, 26, 20)}, 2},
    {"}", {S(StartShift, 26, 20), S(Always, 26, 23)}, 2},
    {"\\", {S(StartShift, 27, 22), S(Always, 27, 23)}, 2},
    {"|", {S(StartShift, 27, 23), S(Always, 27, 22)}, 2},
    {"Aa", {S(Shift, 20, 0), S(Always, 20, 1)}, 2},
    {"Bb", {S(Shift, 29, 12), S(Always, 29, 16)}, 2},
    {"Cc", {S(Shift, 21, 1), S(Always, 21, 0)}, 2},
    {"Dd", {S(Shift, 31, 16), S(Always, 31, 0)}, 2},
    {"Ee", {S(Shift, 21, 13), S(Always, 21, 12)}, 2},
    {"Ii", {S(Shift, 31, 33), S(Always, 31, 2)}, 2},
    {"Oo", {S(Shift, 28, 17), S(Always, 28, 16)}, 2},
    {"Pp", {S(Shift, 31, 3), S(Always, 31, 40)}, 2},
    {"Ss", {S(Shift, 26, 1), S(Always, 26, 0)}, 2},
    {"Tt", {S(Shift, 28, 7), S(Always, 28, 6)}, 2},
    {"Uu", {S(Shift, 21, 2), S(Always, 21, 3)}, 2},
    {"Vv", {S(Shift, 29, 21), S(Always, 29, 20)}, 2},
    {"0", {T(Always, 15, 14)}, 1},
    {"1", {T(Always, 15, 16)}, 1},
    {"2", {T(Always, 15, 17)}, 1},
    {"3", {T(Always, 15, 18)}, 1},
    {"4", {T(Always, 15, 19)}, 1},
    {"5", {T(Always, 15, 15)}, 1},
    {"6", {T(Always, 15, 4)}, 1},
    {"7", {T(Always, 15, 5)}, 1},
    {"8", {T(Always, 15, 6)}, 1},
    {"9", {T(Always, 15, 13)}, 1},
};

#undef T
#undef S

// After Command-G: the Greek palettes, by letter (-1: no letter there).
const signed char kGreekItem[26] = {0,  1,  21, 3, 4,  20, 2,  6,  8,  -1, 9,  10, 11,
                                    12, 14, 15, 7, 16, 17, 18, 19, -1, 23, 13, 22, 5};

// The table comes as a reference to an array, so its length is known to the loop. The first row
// holding the character wins, and the modifiers play no part here: they only choose within the
// row.
template <size_t N>
const ShortcutRow* find_row(const ShortcutRow (&table)[N], unsigned char c) {
    // strchr also finds the terminating zero of a string, so without this test a key with no
    // character would match the first row of the table.
    if (c == 0) return nullptr;
    for (const ShortcutRow& r : table)
        if (std::strchr(r.keys, c)) return &r;
    return nullptr;
}

} // namespace

// ---- hot keys ----

bool CEqEdit::is_menu_hotkey(HOTKEY* k) {
    // A menu key needs Command. With Shift as well, only G, T and Z count and the menu list is not
    // read; without Shift, Option or Control rules the key out.
    if (!k || !(k->modifiers & kCmdKeyBit)) return false;
    unsigned char c = k->charCode;
    if (k->modifiers & kShiftKeyBit) {
        unsigned char u = static_cast<unsigned char>(std::toupper(c));
        return u == 'G' || u == 'T' || u == 'Z';
    }
    if (k->modifiers & (kOptionKeyBit | kControlKeyBit)) return false;
    for (unsigned char m : qn_editor::menuCommandKeys()) {
        // An entry of 0 would otherwise equal the character of a key that has none.
        if (m == 0 || m == 27) continue;
        if (m == c) return true;
        // Letters match in either case, so a menu's 'C' is found for a typed 'c'; other characters
        // have to be equal, as tested above.
        if (std::isalpha(m) && std::isalpha(c) && std::toupper(m) == std::toupper(c)) return true;
    }
    return false;
}

// Tells whether the editor takes the key for itself. The key codes listed first are claimed
// whatever the modifiers are; any other key is claimed only with Command, and then by its
// character.
bool CEqEdit::is_default_hotkey(HOTKEY* k) {
    if (!k) return false;
    switch (k->keyCode) {
    case 48:
    case 53:
    case 65:
    case 67:
    case 69:
    case 71:
    case 75:
    case 78:
    case 81:
    case 82:
    case 83:
    case 84:
    case 85:
    case 86:
    case 87:
    case 88:
    case 89:
    case 91:
    case 92:
    case 96:
    case 97:
    case 98:
    case 99:
    case 100:
    case 101:
    case 103:
    case 105:
    case 107:
    case 109:
    case 111:
    case 113:
    case 118:
    case 120:
    case 122:
    case 115:
    case 116:
    case 117:
    case 119:
    case 121: return true;
    default: break;
    }
    // With Command: the keys the built-in shortcuts take (do_default_hotkey
    // with no sequence running), read from its own table, so that no palette
    // item or macro is given a hot key they would take first.  Shift, Option
    // and Control do not change which row a character finds.
    if (!(k->modifiers & kCmdKeyBit)) return false;
    const unsigned char c = k->charCode;
    const unsigned char u = static_cast<unsigned char>(std::toupper(c));
    // These three start a two-key sequence and have no row in kState0, so they are tested apart
    // from the table.
    if (u == 'T' || u == 'K' || u == 'G') return true;
    if (find_row(kState0, c)) return true;
    // Command-Shift-3 and -4 stay the system's (its screen pictures).
    return (k->modifiers & kShiftKeyBit) && (c == '3' || c == '4');
}

// The order of the tests decides the answer when a key belongs to several groups. Command-Shift-T
// passes both of the first two tests and gives 2, not 1. The button list is searched before the
// macro list, so a key in both gives 3.
int CEqEdit::is_hotkey(HOTKEY* k) {
    if (!k) return 0;
    if (is_menu_hotkey(k)) return 2;
    if (is_default_hotkey(k)) return 1;
    unsigned index = 0;
    if (qn_editor::buttonHotKeys().Search(*k, index)) return 3;
    if (qn_editor::macroHotKeys().Search(*k, index)) return 4;
    return 0;
}

// False means that no palette button has this key, or that EUser itself returned false, so the
// caller can't tell the two apart from the result.
bool CEqEdit::do_user_hotkey(const EventRecord* ev) {
    HOTKEY k;
    if (!ev || !qn_editor::get_hotkey(ev, k)) return false;
    unsigned index = 0;
    if (!qn_editor::buttonHotKeys().Search(k, index)) return false;
    return EUser(long(index));
}

bool CEqEdit::do_macro_hotkey(const EventRecord* ev) {
    HOTKEY k;
    if (!ev || !qn_editor::get_hotkey(ev, k)) return false;
    unsigned index = 0;
    if (!qn_editor::macroHotKeys().Search(k, index)) return false;
    return EMacro(long(index));
}

// Runs the shortcut state machine on m_TwoKeyState: 0 is idle, and 1, 2 and 3 wait for the key
// after Command-T, -K and -G. Only the idle state asks for Command; the second key is looked up
// with or without it. A second key that finds nothing still ends the sequence and returns false.
// The result tells whether the key was used, including when it only started a sequence.
bool CEqEdit::do_default_hotkey(const EventRecord* ev) {
    if (!ev) return false;
    unsigned char c = static_cast<unsigned char>(get_char_code(long(ev->message)));
    short mods = short(ev->modifiers);
    bool cmd = is_command_key(mods);
    bool shiftNow = is_shift_key(mods);
    bool caps = is_alphaLock_key(mods);
    int state = m_TwoKeyState;
    const ShortcutRow* row = nullptr;
    Choice greek{};
    bool haveGreek = false;
    if (state == 0) {
        if (!cmd) return false;
        unsigned char u = static_cast<unsigned char>(std::toupper(c));
        if (u == 'T' || u == 'K' || u == 'G') {
            m_TwoKeyState = u == 'T' ? 1 : u == 'K' ? 2 : 3;
            // Kept because Shift may be up again by the second key; StartShift and Shift choices
            // read it then. It is not cleared when the sequence ends, so outside a sequence it
            // holds the value of the last one.
            gShiftShortcutKey = shiftNow;
            return true;
        }
        // Tab has no row in kState0. With Command and Option it gives template 17, item 1 with
        // Shift and item 0 without; with Control added, or without Option, it is left to the
        // caller.
        if (c == '\t') {
            if (is_option_key(mods) && !is_control_key(mods)) {
                ETemplate(17, shiftNow ? 1 : 0);
                return true;
            }
            return false;
        }
        row = find_row(kState0, c);
    } else if (state == 1) {
        row = find_row(kState1, c);
    } else if (state == 2) {
        row = find_row(kState2, c);
    } else if (state == 3) {
        // Cleared before the lookup, because both ways out of this branch return without reaching
        // the common reset below.
        m_TwoKeyState = 0;
        // J and V are -1 in kGreekItem, so each has its own item here. Both capitals take theirs
        // from palette 19, where the other capitals use palette 18.
        if (c == 'J') {
            greek = Choice{When::Always, 'S', 19, 28};
            haveGreek = true;
        } else if (c == 'V') {
            greek = Choice{When::Always, 'S', 19, 26};
            haveGreek = true;
        } else if (c >= 'A' && c <= 'Z' && kGreekItem[c - 'A'] >= 0) {
            // A letter keeps its item number in both cases and only the palette differs: 'Q' is
            // entry 16 of the table, item 7, so 'Q' gives palette 18, item 7 and 'q' gives palette
            // 19, item 7.
            greek = Choice{When::Always, 'S', 18, kGreekItem[c - 'A']};
            haveGreek = true;
        } else if (c >= 'a' && c <= 'z') {
            int item = c == 'j' ? 24 : c == 'v' ? 27 : kGreekItem[c - 'a'];
            if (item >= 0) {
                greek = Choice{When::Always, 'S', 19, short(item)};
                haveGreek = true;
            }
        }
        if (!haveGreek) return false;
        ESymbol(greek.palette, greek.item);
        return true;
    }
    // The sequence ends here whether or not a row was found, so a wrong second key does not leave
    // the editor waiting for another.
    m_TwoKeyState = 0;
    if (!row) return false;
    // The local state is read because m_TwoKeyState is already 0 by now. The test on it keeps the
    // Shift remembered from an earlier sequence out of a plain Command shortcut.
    bool shift = shiftNow || (state != 0 && gShiftShortcutKey);
    // The first choice whose condition holds wins, so the order within a row is a priority.
    // Command with '-' while Caps Lock and Shift are both on takes template 4, 4; with Shift alone
    // it takes 10, 1. For "Ii" after Command-T, Shift stands before Caps and gives 6, 2.
    for (int i = 0; i < row->count; ++i) {
        const Choice& ch = row->choice[i];
        bool take = false;
        switch (ch.when) {
        case When::Always: take = true; break;
        case When::Caps: take = caps; break;
        case When::Shift: take = shift; break;
        case When::ShiftNow: take = shiftNow; break;
        // Command-T and then '_' gives template 10, 1, though Shift is held to type '_'.
        // Command-Shift-T and then '_' gives 10, 0, which a test of the Shift held now could not
        // tell apart.
        case When::StartShift: take = gShiftShortcutKey; break;
        }
        if (!take) continue;
        if (ch.kind == 'T')
            ETemplate(ch.palette, ch.item);
        else
            ESymbol(ch.palette, ch.item);
        return true;
    }
    return false;
}

// ---- the editor's own key dispatch ----

static bool ignored_key(unsigned k) {
    // ed_do_key returns at once for these codes, so they leave the selection, the caret and the
    // last Tab move as they were.
    switch (k) {
    case 53:
    case 71:
    case 96:
    case 97:
    case 98:
    case 99:
    case 100:
    case 101:
    case 103:
    case 105:
    case 107:
    case 109:
    case 111:
    case 113:
    case 118:
    case 120:
    case 122:
    case 114: return true;
    default: return false;
    }
}

static bool navigation_key(unsigned k) {
    // The keys that move the caret and that extend the selection when Shift is held. Each of them
    // needs a case in both switches of ed_do_key.
    return k == 115 || k == 116 || k == 119 || k == 121 || (k >= 123 && k <= 126);
}

// Shift-Return: the selection, or the TeX-looking run before the caret,
// becomes an equation through the paste of converted TeX.
static void convert_tex(CEqEdit& e) {
    // An existing selection is converted as it stands; the search below only builds one when there
    // is none. With nothing before the caret, or no TeX mark in the run, the function returns
    // without changing the selection.
    if (!e.m_Blocking) {
        CEq* end = e.m_CurrentNode;
        while (end && end->m_Type != EQ_CHAR && end->m_Type != EQ_SPACE) end = end->m_Prev;
        if (!end) return;
        CEq* start = nullptr;
        bool found = false;
        // Walks back to the start of the run and keeps overwriting start, so the leftmost mark
        // decides. Characters of another subtype are passed over but do not end the run.
        for (CEq* n = end; n && (n->m_Type == EQ_CHAR || n->m_Type == EQ_SPACE); n = n->m_Prev) {
            if (n->m_Type != EQ_CHAR || n->m_SubType != EQCHAR_ENGLISH) continue;
            unsigned c = n->m_Code;
            if (c == '$' || c == '\\' || c == '{') {
                // A selection begins after its start node, so the node before the mark is stored;
                // null stands for the front of the box.
                start = n->m_Prev;
                found = true;
            } else if (c == '^' || c == '_') {
                CEq* before = n->m_Prev;
                // One node further back, so that the base is converted too: in "a x^2" the mark
                // '^' has x before it, start becomes the space, and "x^2" is selected.
                start = before ? before->m_Prev : nullptr;
                found = true;
            }
        }
        if (!found) return;
        e.m_BlockStartBox = e.m_BlockEndBox = e.m_CurrentBox;
        e.m_BlockStartNode = start;
        e.m_BlockEndNode = end;
        e.m_Blocking = 1;
        e.ed_set_current_index();
    }
    g_convert_TeX = true;
    e.EPaste();
    g_convert_TeX = false;
}

// Runs one key in three steps: settle the anchor for a Shift move, carry out the command or type
// the character, then rebuild the selection and the caret state from where the caret now stands.
// The keys that return early skip the last step.
void CEqEdit::ed_do_key(EventRecord* ev) {
    if (!ev) return;
    unsigned k = unsigned(static_cast<unsigned char>(get_key_code(long(ev->message))));
    unsigned char ch = static_cast<unsigned char>(get_char_code(long(ev->message)));
    short mods = short(ev->modifiers);
    bool cmd = is_command_key(mods);
    bool shift = is_shift_key(mods);
    if (ignored_key(k)) return;
    // Ctrl+Space types a space (of the Control-space kind) like the space bar.
    if (cmd && k == 49) cmd = false;
    if (navigation_key(k)) {
        if (shift) {
            // A unit selection extends from the place its click pointed at.
            ed_end_unit_selection();
            m_Extending = 1;
            m_EdFlags |= ED_FLAG_SKIP;
            // With a selection already there the anchor stays put, so repeated Shift moves change
            // only the far end. The unit selection has to be ended first, since this test reads
            // m_Blocking.
            if (!m_Blocking) {
                m_AnchorBox = m_CurrentBox;
                m_AnchorNode = m_CurrentNode;
            }
        } else if (is_option_key(mods)) {
            // Option with a moving key and no Shift does nothing here.
            return;
        }
    }
    if (cmd) {
        switch (k) {
        case 115:
        case 116:
        case 126: ETop(); break;
        case 119:
        case 121:
        case 125: EBottom(); break;
        case 123: EHome(); break;
        case 124: EEnd(); break;
        // Each navigation key has a case above, so this return can't leave m_Extending or
        // ED_FLAG_SKIP raised for the next key.
        default: return;
        }
    } else {
        switch (k) {
        case 36:
        case 76:
            if (shift)
                convert_tex(*this);
            else
                EReturn();
            break;
        case 48:
            if (shift)
                EBackTab();
            else
                ETab();
            break;
        case 51:
            EBackDelete();
            if (qn_editor::host().releaseDragRegion) qn_editor::host().releaseDragRegion();
            break;
        case 115: EHome(); break;
        case 119: EEnd(); break;
        case 116:
            // Shift with this key asks the host for command 10209 instead of moving, as long as
            // the view rate stays within 3200: at 3100 it is asked for, at 3150 it is not. If the
            // host does not carry it out, the caret still stays.
            if (shift && m_ViewRate + 100 <= 3200 && qn_editor::host().obeyCommand &&
                qn_editor::host().obeyCommand(10209))
                break;
            if (!shift) ETop();
            break;
        case 121:
            // The same towards the lower limit: at a view rate of 200 the command is asked for, at
            // 150 it is not, since 50 would be below 100.
            if (shift && m_ViewRate - 100 >= 100 && qn_editor::host().obeyCommand &&
                qn_editor::host().obeyCommand(10208))
                break;
            if (!shift) EBottom();
            break;
        case 117: EDel(); break;
        case 123: ELeft(); break;
        case 124: ERight(); break;
        case 125: EDown(); break;
        case 126: EUp(); break;
        default: {
            // '^' and '_' normally open a script template. If the characters before the caret,
            // with spaces passed over, hold a '$' or a backslash, the user is typing TeX, and the
            // mark has to stay a plain character for convert_tex to find it later. At the front of
            // a box there is no node to attach to, so the character is typed.
            if (shift && m_CurrentNode && (ch == '^' || ch == '_')) {
                CEq* n = m_CurrentNode;
                while (n && n->m_Type == EQ_SPACE) n = n->m_Prev;
                bool typed = false;
                while (n && n->m_Type == EQ_CHAR) {
                    if (n->m_SubType == EQCHAR_ENGLISH && (n->m_Code == '$' || n->m_Code == '\\')) {
                        typed = true;
                        break;
                    }
                    n = n->m_Prev;
                    while (n && n->m_Type == EQ_SPACE) n = n->m_Prev;
                }
                if (typed)
                    EChar(ch);
                else
                    ETemplate(2, ch == '^' ? 0 : 1);
            } else if (ch != 0) {
                // A key without a character (Menu, Pause, a dead key) types nothing.
                EChar(ch);
            }
            break;
        }
        }
    }
    if (!cmd) CEqLayout::eq_set_all_flag(m_Root, EQF_DRAWN, 0);
    // Any key but Tab ends a run of Tab moves.
    if (k != 48) m_LastTabMove = 0;
    if (m_Extending) {
        // Has to come after the move: ed_set_blocking takes the present caret as the selection's
        // end and the anchor as its start.
        ed_set_blocking();
        ed_set_current_index();
    }
    ed_set_current_index();
    ed_set_current_style();
    ed_set_caret_pos();
    // Not renewed for EUp and EDown, so that a run of them can work from the position where the
    // run began.
    if (!cmd && k != 125 && k != 126) ed_set_ref_caret_pos();
    m_Extending = 0;
    m_EdFlags &= uint8_t(~ED_FLAG_SKIP);
}
