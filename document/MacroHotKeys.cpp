/*
 * Decides what a key typed in the shortcut field does to the selected macro and writes the result
 * to the editor's macro list. MacroFieldTakesKey and AssignMacroHotKey share goesOn, so they agree
 * on which keys belong to the window. AssignMacroHotKey does not notify the window itself: its
 * outcome tells the caller what happened, and MacroHotKeyHint turns that outcome into a text.
 */
#include "document/MacroHotKeys.h"

#include "document/PaletteKeys.h"
#include "editor/CEqEdit.h"
#include "editor/EditorHotKeys.h"
#include "foundation/Alerts.h"
#include "foundation/Keys.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "platform/framework/LWindow.h"

namespace {

constexpr std::uint8_t kReturnKeyCode = 0x24;
constexpr std::uint8_t kEnterKeyCode = 0x4C;
constexpr std::uint8_t kDeleteKeyCode = 0x33;
constexpr std::uint8_t kForwardDeleteKeyCode = 0x75;
constexpr std::uint8_t kEscapeKeyCode = 0x35;
// The classes CEqEdit::is_hotkey gives.
constexpr int kFreeHotKey = 0;
constexpr int kMacroHotKey = 4;
// The message "this key combination is taken".
constexpr unsigned short kMessageList = 201;
constexpr unsigned short kHotKeyTakenMessage = 14;
// The hints for keys that make no hot key.
constexpr unsigned short kNeedsModifierHint = 150;
constexpr unsigned short kNotAHotKeyHint = 151;
constexpr std::uint16_t kModifierMask = kCmdKeyBit | kShiftKeyBit | kOptionKeyBit | kControlKeyBit;

std::string Glyphs(const HOTKEY& k) {
    std::string s;
    if (k.modifiers & kCmdKeyBit) s += "\u2318";
    if (k.modifiers & kShiftKeyBit) s += "\u21E7";
    if (k.modifiers & kOptionKeyBit) s += "\u2325";
    if (k.modifiers & kControlKeyBit) s += "\u2303";
    if (k.charCode >= 0x20 && k.charCode < 0x7F) s += char(k.charCode);
    return s;
}

} // namespace

MacroHotKeyTarget* FindMacroHotKeyTarget(const LPane& field) {
    // The nearest enclosing window decides; the search does not go past it. The cast gives null
    // when that window does not implement MacroHotKeyTarget.
    for (LView* v = field.GetSuperView(); v; v = v->GetSuperView())
        if (auto* w = dynamic_cast<LWindow*>(v))
            return w->FindPaneByID(kMacroTablePane) ? dynamic_cast<MacroHotKeyTarget*>(w) : nullptr;
    return nullptr;
}

namespace {

// Keys that go on to the window: Return and Enter (its default button) and
// Escape; any key while no macro is selected.
bool goesOn(std::uint8_t keyCode, int selected) {
    // The test for less than 1 comes first, so the unsigned cast never sees a negative number.
    // With three macros, a selection of 4 counts as none.
    return selected < 1 || unsigned(selected) > qn_editor::macroHotKeys().Count() || keyCode == kReturnKeyCode ||
           keyCode == kEnterKeyCode || keyCode == kEscapeKeyCode;
}

} // namespace

bool MacroFieldTakesKey(const EventRecord& event, int selected) {
    // The key code sits in bits 8 to 15 of the event message.
    return !goesOn(std::uint8_t((event.message >> 8) & 0xFF), selected);
}

std::string MacroHotKeyHint(HotKeyOutcome outcome) {
    switch (outcome) {
    case HotKeyOutcome::NeedsModifier: return qn::macRomanToUtf8(qn::stringListText(kMessageList, kNeedsModifierHint));
    case HotKeyOutcome::NotAHotKey: return qn::macRomanToUtf8(qn::stringListText(kMessageList, kNotAHotKeyHint));
    default: return {};
    }
}

HotKeyOutcome AssignMacroHotKey(const EventRecord& event, int selected, std::string* shown) {
    const auto keyCode = std::uint8_t((event.message >> 8) & 0xFF);
    qn_editor::MacroList& macros = qn_editor::macroHotKeys();
    if (goesOn(keyCode, selected)) return HotKeyOutcome::PassedOn;
    // goesOn has turned away any selection outside 1 to Count, so macro 1 is index 0 and the index
    // lies in the list.
    const unsigned index = unsigned(selected - 1);
    // A modifier key pressed on its way to a combination makes no hot key.
    if (keyCode >= kVKCommand && keyCode <= kVKRightControl) return HotKeyOutcome::NoHotKey;
    // Must come before the modifier test below, which would answer a bare Delete with a hint.
    // Delete with a modifier goes on and is treated like other combinations.
    if ((event.modifiers & kModifierMask) == 0 && (keyCode == kDeleteKeyCode || keyCode == kForwardDeleteKeyCode)) {
        macros.SetKey(index, HOTKEY{});
        return HotKeyOutcome::Cleared;
    }
    if ((event.modifiers & kModifierMask) == 0) return HotKeyOutcome::NeedsModifier;
    HOTKEY key;
    if (!qn_editor::get_hotkey(&event, key)) return HotKeyOutcome::NotAHotKey;
    const int kind = CEqEdit::is_hotkey(&key);
    if (kind == kMacroHotKey) {
        unsigned owner = 0;
        // Typing the macro's own hot key again is no conflict, so it gives no alert; a key of
        // another macro falls through to the refusal.
        if (macros.Search(key, owner) && owner == index) return HotKeyOutcome::Unchanged;
        NoteAlertToUser(kMessageList, kHotKeyTakenMessage);
        return HotKeyOutcome::Refused;
    }
    // Option alone with a palette key opens that palette button's menu.
    const bool paletteKey = (key.modifiers & kModifierMask) == kOptionKeyBit &&
                            WhatIsTheButtonNumber(keyCode, false, false) != kNotAPaletteKey;
    // The palette test is needed on top of is_hotkey's answer. It matches Option alone, so Option
    // with Shift is not held back here.
    if (kind == kFreeHotKey && !paletteKey) {
        macros.SetKey(index, key);
        // `shown` may be null, and it is written only when a key is stored.
        if (shown) *shown = Glyphs(key);
        return HotKeyOutcome::Stored;
    }
    NoteAlertToUser(kMessageList, kHotKeyTakenMessage);
    return HotKeyOutcome::Refused;
}
