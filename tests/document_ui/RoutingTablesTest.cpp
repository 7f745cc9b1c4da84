// Tables of the window's own key families (nudge keys, palette keys) and of
// the mouse wheel's routing.
#include "document/CommandNumbers.h"
#include "document/PaletteKeys.h"
#include "document/WheelRouting.h"
#include "foundation/Keys.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Key codes of the standard layout used below.
constexpr std::uint16_t kKeyA = 0, kKey0 = 29, kKey1 = 18, kKeyZ = 6, kKeyEscape = 53;

// The nudge keys are arrows with Option held. Shift may be added without changing the command, as
// the down arrow row shows, while Command or Control cancels the nudge even with Option down.
TEST(KeyRouting, NudgeKeys) {
    struct Case {
        std::uint16_t key, mods;
        // 0 stands for no nudge, so the key is left for other handling, such as the caret movement
        // of a plain arrow.
        CommandT command;
    } cases[] = {
        {kKeyLeftArrow, kOptionKeyBit, cmd_NudgeLeft},
        {kKeyRightArrow, kOptionKeyBit, cmd_NudgeRight},
        {kKeyUpArrow, kOptionKeyBit, cmd_NudgeUp},
        {kKeyDownArrow, kOptionKeyBit | kShiftKeyBit, cmd_NudgeDown},
        {kKeyLeftArrow, 0, 0},                              // a plain arrow moves the caret
        {kKeyLeftArrow, kOptionKeyBit | kCmdKeyBit, 0},     // Command wins
        {kKeyLeftArrow, kOptionKeyBit | kControlKeyBit, 0}, // Control wins
        {kKeyA, kOptionKeyBit, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(NudgeCommandForKey(c.key, c.mods), c.command) << c.key << " " << c.mods;
}

// The keyboard shortcuts list (Format > Keyboard Shortcuts) names the keys
// that nudge: each arrow with them nudges that way.
TEST(KeyRouting, TheShortcutListNamesTheNudgeKeys) {
    std::ifstream in(qntest::SourceDir() + "/resources/shortcuts/shortcuts.txt");
    std::string line, keys;
    // The search text starts with the tab, so it matches a description column and not a key name.
    // The keys are what stands before the line's first tab. The loop runs to the end of the file,
    // so with two matching lines the later one counts.
    while (std::getline(in, line))
        if (line.find("\tNudge the selection") != std::string::npos) keys = line.substr(0, line.find('\t'));
    // A file that failed to open also ends up here, since the loop then reads nothing. ASSERT
    // stops the test, as the checks below mean nothing without a key text.
    ASSERT_FALSE(keys.empty()) << "no line for the nudge keys";
    std::uint16_t mods = 0;
    // Turns the key text into modifier bits. The list's Ctrl is the Command bit here, not the
    // Control bit. A text of "Alt+arrow keys" would give just kOptionKeyBit. The first pair spells
    // out its type because the element type is deduced from it; the braced ones after it convert
    // to that type.
    for (const auto& [word, bit] : {std::pair<std::string, std::uint16_t>{"Ctrl+", kCmdKeyBit},
                                    {"Alt+", kOptionKeyBit},
                                    {"Shift+", kShiftKeyBit}})
        if (keys.find(word) != std::string::npos) mods |= bit;
    EXPECT_NE(keys.find("arrow keys"), std::string::npos) << keys;
    // A Ctrl+ in the list would set the Command bit, which cancels nudging, so these four checks
    // would then fail. An added Shift+ would pass, because Shift does not alter the nudge.
    EXPECT_EQ(NudgeCommandForKey(kKeyLeftArrow, mods), cmd_NudgeLeft) << keys;
    EXPECT_EQ(NudgeCommandForKey(kKeyRightArrow, mods), cmd_NudgeRight) << keys;
    EXPECT_EQ(NudgeCommandForKey(kKeyUpArrow, mods), cmd_NudgeUp) << keys;
    EXPECT_EQ(NudgeCommandForKey(kKeyDownArrow, mods), cmd_NudgeDown) << keys;
}

// The list names the palette keys with Super, the key the window takes for
// them (the Meta modifier, which stands for the Mac's Control key).
TEST(KeyRouting, TheShortcutListNamesThePaletteKeys) {
    std::ifstream in(qntest::SourceDir() + "/resources/shortcuts/shortcuts.txt");
    std::string line;
    bool numbers = false, steps = false;
    while (std::getline(in, line)) {
        // rfind with position 0 tests whether the line starts with the text. The flags stay set
        // once found, so the two lines may come in either order. The wording must match exactly,
        // up to and including the tab.
        numbers = numbers || line.rfind("Super+1 to Super+9, Super+0, Super+A to Super+Z\t", 0) == 0;
        steps = steps || line.rfind("Super+Tab, Super+arrow keys\t", 0) == 0;
    }
    EXPECT_TRUE(numbers && steps);
    // Takes the ends of the listed ranges plus Tab and one arrow, all with the Control bit that
    // the list calls Super. The casts give the list's elements one type, which the loop's
    // deduction needs.
    for (std::uint16_t key : {kKey1, kKey0, kKeyA, kKeyZ, std::uint16_t(kKeyTab), std::uint16_t(kKeyLeftArrow)})
        EXPECT_EQ(RoutePaletteKey(key, kControlKeyBit, true), PaletteKeyRoute::PaletteRows) << key;
}

// Numbers follow the characters, not the key codes: 1 is button 1, 0 is button 10, A is 11 and Z
// is 11 + 25 = 36. Tab gives 0 and the arrows give 100 to 103, values outside the button range
// that stand for steps.
TEST(KeyRouting, PaletteButtonNumbers) {
    struct Case {
        std::uint16_t key;
        // Left Shift adds 36, so key 1 becomes 37, unless left Control is down too, which brings
        // it back to 1. The 36 is also added to kNotAPaletteKey, so with left Shift a comparison
        // with the bare constant does not match.
        bool leftShift, leftControl;
        int number;
    } cases[] = {
        {kKey0, false, false, 10},
        {kKey1, false, false, 1},
        {kKeyA, false, false, 11},
        {kKeyZ, false, false, 36},
        {kKeyTab, false, false, 0},
        {kKeyLeftArrow, false, false, 100},
        {kKeyRightArrow, false, false, 101},
        {kKeyUpArrow, false, false, 102},
        {kKeyDownArrow, false, false, 103},
        {kKeyEscape, false, false, kNotAPaletteKey},
        {kKey1, true, false, 37},
        {kKey1, true, true, 1},
        {kKeyEscape, true, false, kNotAPaletteKey + 36},
    };
    for (const Case& c : cases) EXPECT_EQ(WhatIsTheButtonNumber(c.key, c.leftShift, c.leftControl), c.number) << c.key;
    // h is written by the call, and sharing one variable makes each write visible. Key 1 ignores
    // the 500 and gives 34 * 1 - 14 = 20, Tab takes over the 500 passed in, and Escape sets 20
    // again although it is no palette key.
    int h = 0;
    EXPECT_EQ(ButtonNumberAndLocation(h, kKey1, 500, false, false), 1);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(ButtonNumberAndLocation(h, kKeyTab, 500, false, false), 0);
    EXPECT_EQ(h, 500);
    EXPECT_EQ(ButtonNumberAndLocation(h, kKeyEscape, 500, false, false), kNotAPaletteKey);
    EXPECT_EQ(h, 20);
}

TEST(KeyRouting, PaletteKeySteps) {
    const std::uint16_t ctrl = kControlKeyBit;
    // Control-Tab after a release re-opens the saved button, then steps on.
    PaletteKeyState s;
    // The two 18s are the button counts of the rows. The first Tab lands on 20, the place of
    // button 1, and clears released; the second starts from that returned state and moves one
    // button width of 34 on, to 54.
    PaletteKeyResult r = StepPaletteKey(s, kKeyTab, '\t', ctrl, true, 18, 18);
    EXPECT_TRUE(r.consumed);
    EXPECT_EQ(r.state.h, 20);
    EXPECT_FALSE(r.state.released);
    r = StepPaletteKey(r.state, kKeyTab, '\t', ctrl, true, 18, 18);
    EXPECT_EQ(r.state.h, 54);
    // Stepping back from the first button wraps to the last of the second row.
    r = StepPaletteKey(PaletteKeyState{20, 15, false}, kKeyLeftArrow, 0, ctrl, true, 18, 18);
    // The last button is number 18 + 18 = 36, at 34 * 36 - 14 = 1210.
    EXPECT_EQ(r.state.h, 1210);
    // Forward from the last wraps to the first.
    r = StepPaletteKey(PaletteKeyState{1210, 15, false}, kKeyRightArrow, 0, ctrl, true, 18, 18);
    EXPECT_EQ(r.state.h, 20);
    // Down moves to the same column of the second row and back.
    r = StepPaletteKey(PaletteKeyState{54, 15, false}, kKeyDownArrow, 0, ctrl, true, 18, 18);
    // The second row starts 18 * 34 = 612 after the first, so 54 becomes 666, and Up takes the
    // same 612 off again.
    EXPECT_EQ(r.state.h, 666);
    r = StepPaletteKey(r.state, kKeyUpArrow, 0, ctrl, true, 18, 18);
    EXPECT_EQ(r.state.h, 54);
    // A direct button; one past both rows beeps.
    r = StepPaletteKey(s, kKey0, '0', ctrl, true, 18, 18);
    EXPECT_EQ(r.state.h, 34 * 10 - 14);
    // Z is button 36, but two rows of 10 hold 20. The key is still consumed, so it beeps instead
    // of passing on as a typed letter.
    r = StepPaletteKey(s, kKeyZ, 'z', ctrl, true, 10, 10);
    EXPECT_TRUE(r.consumed);
    EXPECT_TRUE(r.beep);
    // Not palette keys: without the preference, with Option, with Command, repeated Escape.
    EXPECT_FALSE(StepPaletteKey(s, kKey1, '1', ctrl, false, 18, 18).consumed);
    EXPECT_FALSE(StepPaletteKey(s, kKey1, '1', ctrl | kOptionKeyBit, true, 18, 18).consumed);
    EXPECT_FALSE(StepPaletteKey(s, kKey1, '1', ctrl | kCmdKeyBit, true, 18, 18).consumed);
    EXPECT_FALSE(StepPaletteKey(s, kKeyEscape, 27, ctrl, true, 18, 18).consumed);
    // Control-Shift goes to the user toolbar.
    EXPECT_TRUE(StepPaletteKey(s, kKey1, '1', ctrl | kShiftKeyBit, true, 18, 18).toUserToolbar);
}

// The route just chooses who looks at the key; PaletteRows does not promise that it is used. With
// the preference off, Control-1 is routed to the rows here, yet StepPaletteKey leaves it
// unconsumed.
TEST(KeyRouting, PaletteKeyRoutes) {
    const std::uint16_t ctrl = kControlKeyBit, shift = kShiftKeyBit, option = kOptionKeyBit, cmd = kCmdKeyBit;
    // Pressing a modifier produces a key event of its own that already carries its bit, so these
    // codes must be turned away although the modifiers alone would qualify.
    constexpr std::uint16_t kKeyLeftShift = 56, kKeyLeftControl = 59;
    struct Case {
        const char* what;
        std::uint16_t key, mods;
        // The preference for palette keys. It matters for Control-Shift, which reaches the user
        // toolbar when it is on and the rows when it is off.
        bool zippy;
        PaletteKeyRoute route;
    } cases[] = {
        {"Control and a digit", kKey1, ctrl, true, PaletteKeyRoute::PaletteRows},
        {"Option alone still looks at the rows", kKey1, option, true, PaletteKeyRoute::PaletteRows},
        {"preference off", kKey1, ctrl, false, PaletteKeyRoute::PaletteRows},
        {"Control-Shift", kKey1, ctrl | shift, true, PaletteKeyRoute::UserToolbar},
        {"Control-Shift without the preference", kKey1, ctrl | shift, false, PaletteKeyRoute::PaletteRows},
        {"Control-Shift-Tab steps back", kKeyTab, ctrl | shift, true, PaletteKeyRoute::PaletteRows},
        {"Command", kKey1, ctrl | cmd, true, PaletteKeyRoute::NotConsumed},
        {"no modifier", kKey1, 0, true, PaletteKeyRoute::NotConsumed},
        {"Shift alone", kKey1, shift, true, PaletteKeyRoute::NotConsumed},
        {"the Shift key itself", kKeyLeftShift, ctrl | shift, true, PaletteKeyRoute::NotConsumed},
        {"the Control key itself", kKeyLeftControl, ctrl, true, PaletteKeyRoute::NotConsumed},
    };
    for (const Case& c : cases) EXPECT_EQ(RoutePaletteKey(c.key, c.mods, c.zippy), c.route) << c.what;
}

// Both rows share one horizontal scale. Places from 612, which is 18 buttons of 34, belong to the
// second row and have 612 taken off: 1210 becomes 598, the last button of its own row. 611 and 612
// pin the border.
TEST(KeyRouting, CombinedPaletteRowPlaces) {
    struct Case {
        int combined;
        bool second;
        int local;
    } cases[] = {{20, false, 20}, {598, false, 598}, {611, false, 611},
                 {612, true, 0},  {632, true, 20},   {1210, true, 598}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsSecondPaletteRow(c.combined), c.second) << c.combined;
        EXPECT_EQ(PaletteRowLocalH(c.combined), c.local) << c.combined;
    }
}

TEST(WheelRouting, WhereAMovementGoes) {
    const QSize frame(400, 300);
    // Against the 400 by 300 frame, wide overflows sideways only, tall downwards only, big both
    // ways and small neither way.
    const QSize wide(800, 200), tall(300, 900), big(800, 900), small(100, 100);
    struct Case {
        const char* what;
        std::uint16_t mods;
        bool horizontal;
        // Positive is away from the user. Zero counts as towards, as the Option zero row shows
        // with its -100 command.
        int delta;
        // What lies under the pointer. They are tried in this order and the first one set wins, so
        // a macro window over the toolbar and the document takes the wheel.
        bool macro, toolbar, document;
        QSize image;
        WheelAction action;
        // 20 for a positive delta and 21 otherwise, whichever way the scrolling goes.
        int part;
        // Set for WindowCommand and 0 for the scrolling actions. Ctrl or Option selects a rate
        // step of 100, and Shift added to either makes it 10.
        CommandT command;
    } cases[] = {
        {"over the macro window first", 0, false, 120, true, true, true, big, WheelAction::ScrollMacroList, 20, 0},
        {"then the user toolbar", 0, false, -120, false, true, true, big, WheelAction::ScrollUserToolbar, 21, 0},
        {"nothing under the pointer", 0, false, 120, false, false, false, big, WheelAction::None, 20, 0},
        {"fits vertically: horizontal", 0, false, 120, false, false, true, wide, WheelAction::ScrollHorizontally, 20,
         0},
        {"tall: vertical", 0, false, -120, false, false, true, tall, WheelAction::ScrollVertically, 21, 0},
        {"Shift on a wide picture", kShiftKeyBit, false, 120, false, false, true, wide, WheelAction::ScrollHorizontally,
         20, 0},
        {"Shift on a narrow picture", kShiftKeyBit, false, 120, false, false, true, tall, WheelAction::ScrollVertically,
         20, 0},
        {"Ctrl away: +100", kCmdKeyBit, false, 120, false, false, true, wide, WheelAction::WindowCommand, 20,
         cmd_ViewRatePlus100},
        {"Ctrl towards: -100", kCmdKeyBit, false, -120, false, false, true, tall, WheelAction::WindowCommand, 21,
         cmd_ViewRateMinus100},
        {"Ctrl Shift away: +10", kShiftKeyBit | kCmdKeyBit, false, 120, false, false, true, wide,
         WheelAction::WindowCommand, 20, cmd_ViewRatePlus10},
        {"horizontal axis", 0, true, 120, false, false, true, big, WheelAction::ScrollHorizontally, 20, 0},
        {"Option away: +100", kOptionKeyBit, false, 120, false, false, true, small, WheelAction::WindowCommand, 20,
         cmd_ViewRatePlus100},
        {"Option towards: -100", kOptionKeyBit, false, -120, false, false, true, small, WheelAction::WindowCommand, 21,
         cmd_ViewRateMinus100},
        {"Option zero: -100", kOptionKeyBit, false, 0, false, false, true, small, WheelAction::WindowCommand, 21,
         cmd_ViewRateMinus100},
        {"Option Shift away: +10", kOptionKeyBit | kShiftKeyBit, false, 120, false, false, true, small,
         WheelAction::WindowCommand, 20, cmd_ViewRatePlus10},
        {"Option Shift towards: -10", kOptionKeyBit | kShiftKeyBit, false, -120, false, false, true, small,
         WheelAction::WindowCommand, 21, cmd_ViewRateMinus10},
    };
    // Shift without Ctrl or Option asks for sideways scrolling, but a picture 300 wide in a frame
    // of 400 has nowhere to go sideways, so that row stays vertical. A horizontal wheel axis
    // scrolls sideways even for big, which also overflows downwards.
    for (const Case& c : cases) {
        WheelEvent e;
        e.modifiers = c.mods;
        e.horizontalAxis = c.horizontal;
        e.delta = c.delta;
        WheelDecision d = DecideWheel(e, c.macro, c.toolbar, c.document, frame, c.image);
        // The casts make a failure print the actions as plain numbers.
        EXPECT_EQ(int(d.action), int(c.action)) << c.what;
        // With no action the part has no meaning, so the 20 in that row is a filler and is not
        // compared.
        if (c.action != WheelAction::None) {
            EXPECT_EQ(d.part, c.part) << c.what;
        }
        // Compared for None as well: a movement that goes nowhere must not carry a command.
        EXPECT_EQ(d.command, c.command) << c.what;
    }
}

} // namespace
