#pragma once
// The main toolbar: a floating window of buttons for frequent commands of
// the front document (the first two accents, the three horizontal
// alignments, the size steps, undo and redo with their counters, redraw,
// the preferences), the line-spacing stepper with its label, and the
// switches of the other floating windows and of the torn-off palettes.  It
// edits nothing itself: each button becomes a command of the front
// document window, a palette item through the one palette path, or an
// application command.
#include "platform/framework/LWindow.h"

#include <map>

class QAbstractButton;
class QLabel;
class QToolButton;

namespace qn_palette {

// The buttons by their message numbers.
enum MainToolbarMessage : int {
    kMsgAccent1 = 1004,
    kMsgAccent2 = 1005,
    kMsgAlignLeft = 1006,
    kMsgAlignCentre = 1007,
    kMsgAlignRight = 1008,
    kMsgPreferences = 1009,
    kMsgMacroWindow = 1010,
    kMsgUserToolbar = 1011,
    kMsgLineSpacingDown = 1012,
    kMsgLineSpacingUp = 1013,
    kMsgSizeUp = 1015,
    kMsgSizeDown = 1016,
    kMsgUndo = 1017,
    kMsgRedo = 1018,
    kMsgRedraw = 1019,
    kMsgColourWindow = 1020,
    kMsgNudgeWindow = 1021,
    kMsgPalettes = 1022,
};

class LTopFloatToolbar : public LWindow {
public:
    LTopFloatToolbar();
    ~LTopFloatToolbar() override;
    static LTopFloatToolbar* Get();

    // What a button does (held: the modifiers when it was pressed).
    void ListenToMessage(int message, std::uint16_t held);
    // The counters and the line-spacing label from the front document.
    void UpdateAll();
    void SetUndoRedoValue(unsigned undo, unsigned redo);
    std::string LineSpacingText() const;
    QToolButton* Button(int message) const;

    bool AttemptClose() override { return true; }
    bool ObeyCommand(CommandT command, void* ioParam) override;
    void ShowHide();

private:
    void stepLineSpacing(bool up, bool fine);
    std::map<int, QToolButton*> mButtons;
    QLabel* mUndoCount = nullptr;
    QLabel* mRedoCount = nullptr;
    QToolButton* mLineSpacing = nullptr;
};

LTopFloatToolbar* MakeMainToolbar();

} // namespace qn_palette
