#pragma once
// The main toolbar: a floating window of buttons for frequent commands of
// the front document (the first two accents, the three horizontal
// alignments, the size steps, undo and redo with their counters, redraw,
// the preferences), the line-spacing stepper with its label, the switches
// of the other floating windows and of the torn-off palettes, and four
// pop-ups: font, size, style and style set.  It edits nothing itself: each
// button and pop-up item becomes a command of the front document window
// (the command its menu item sends), a palette item through the one palette
// path, or an application command.  It keeps its pop-ups, counters and label
// in step with the front document.
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LWindow.h"
#include "ui/MainToolbarPopups.h"

class CTextButton;

#include <QSize>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct EqStyleSettings;

class QComboBox;
class QLabel;
class QToolButton;
class CEqEdit;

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
    kMsgLineSpacingButton = 1014,
    kMsgSizeUp = 1015,
    kMsgSizeDown = 1016,
    kMsgUndo = 1017,
    kMsgRedo = 1018,
    kMsgRedraw = 1019,
    kMsgColourWindow = 1020,
    kMsgNudgeWindow = 1021,
    kMsgPalettes = 1022,
};
// The undo and redo counters' panes.
inline constexpr PaneIDT kPaneUndoCount = 2000;
inline constexpr PaneIDT kPaneRedoCount = 2001;

class LTopFloatToolbar : public LWindow, public LPeriodical {
public:
    // With a valid `shownAt`, the bar is an empty window of that size until
    // MakeContents, which its first Show calls after the map request (the
    // constructor calls it otherwise).
    explicit LTopFloatToolbar(QSize shownAt = QSize());
    ~LTopFloatToolbar() override;
    // Makes the buttons, pop-ups and labels and fixes the bar's size to
    // them, once.
    void MakeContents();
    void Show() override;
    void Select() override;
    static LTopFloatToolbar* Get();
    // The size a bar is shown at before its contents are made when no size
    // was kept: worked out from the fixed sizes of its buttons, counters,
    // margins and pop-ups, without measuring any text (the widgets whose
    // size follows their text or font are estimated).
    static QSize FactorySize();

    // What a button does (held: the modifiers when it was pressed).
    void ListenToMessage(int message, std::uint16_t held);
    // What choosing item `item` (from 1) of pop-up `message` does.
    void PopupChosen(int message, int item);
    // The counters, the line-spacing label, the palettes button and the
    // font, size and style pop-ups from the front document (the pop-ups are
    // filled first if they are still empty; `withPopups` false leaves them).
    void UpdateAll(bool withPopups = true);
    void SetUndoRedoValue(unsigned undo, unsigned redo);
    void UpdateButtons();
    std::string LineSpacingText() const;
    QToolButton* Button(int message) const;
    QComboBox* Popup(int message) const;

    // Selecting pop-up items without sending their commands.  An index past
    // the font pop-up's items, or a font name it does not list, selects its
    // blank last item.
    void SetFontIndex(unsigned long item);
    void SetFontIndex(const std::string& name);
    void SetSizeIndex(unsigned long item);
    void SetStyleIndex(unsigned long item);
    // While set, the next font, size or style pop-up message is swallowed.
    void SetCommandVariable(unsigned char value) { mCommandVariable = value; }

    // Marks the style-set pop-up's items that equal the front document.
    void checkCurrentStyles();
    // Fills the style-set pop-up again from the style-set folder's list.
    void updateStyleSetPopup();
    // Whether item `item` of the style-set pop-up carries the mark.
    bool StyleSetItemMarked(int item) const;

    bool AttemptClose() override { return true; }
    bool ObeyCommand(CommandT command, void* ioParam) override;
    void ShowHide();
    void SpendTime(const EventRecord& event) override;

private:
    void buildPopups(QWidget* content);
    // Fills the four pop-ups once: at the first full update (the bar's first
    // idle turn) or when one is first opened, whichever comes first.
    void fillPopups();
    // The style-set pop-up alone: saved files name the style set it shows.
    void fillStyleSetPopup();
    void fillFontPopup();
    void fillSizeAndStylePopups();
    void refreshPopups();
    void stepLineSpacing(bool up, bool fine, std::uint16_t held);
    void stepDocumentLineSpacing(CEqEdit& e, bool up, bool fine);
    void relayoutFront();
    void markStyleSetItem(int item, bool checked);
    // Draws the accent buttons' pictures again once text smoothing or the
    // installed fonts changed since they were drawn.
    void followPictureDrawingState();

    std::map<int, QToolButton*> mButtons;
    std::map<int, QComboBox*> mPopups;
    // The undo and redo counters: text buttons (panes 2000, 2001) that only show.
    std::unique_ptr<CTextButton> mUndoCount;
    std::unique_ptr<CTextButton> mRedoCount;
    QToolButton* mLineSpacing = nullptr;
    unsigned char mCommandVariable = 0;
    bool mKeepLabel = false;
    bool mPopupsFilled = false;
    bool mStyleSetFilled = false;
    bool mPopupsAwaitStart = false; // set with the rest of the start
    bool mMade = false;
    std::uint32_t mFontMenuGeneration = ~0u;
    int mFontMenuItems = -1;
    // What the pop-ups were last brought up to date with: the front editor's
    // state, and the style settings the style-set marks were worked out for.
    struct SeenState {
        const void* editor = nullptr;
        std::string fontName;
        std::int16_t fontFace = 0;
        std::uint32_t fontSizeBits = 0;
        int style = 0;
        std::uint32_t styleMask = 0;
        int sizeUnit = 0;
        bool counted = false;
        unsigned undoCount = 0;
        unsigned redoCount = 0;
        int lineSpacingUnit = 0;
        std::uint32_t lineSpacingBits = 0;
        std::uint32_t fontMenuGeneration = 0;
        bool operator==(const SeenState&) const = default;
    };
    std::optional<SeenState> mSeenState;
    const void* mSeenStyleEditor = nullptr;
    std::unique_ptr<EqStyleSettings> mSeenStyles;
};

LTopFloatToolbar* MakeMainToolbar();

} // namespace qn_palette
