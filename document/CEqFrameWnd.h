#pragma once
// CEqFrameWnd: the window of one equation document, built from layout 1000
// by class 'EQFW'.  It holds the equation view in its scroller, the
// view-rate pop-up, the style caption and the ten character-information
// panes; it routes every key press (built-in shortcuts, hot keys, nudge
// keys, palette keys, then the editor), runs the document commands and
// answers their status.
#include "app/StyleSetTarget.h"
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LWindow.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class CEqEdit;
class CEqScroller;
class PaletteRow;
class CEqView;
class LCaption;
class LStdPopupMenu;

inline constexpr ClassIDT kEqFrameWndClassID = qn_fourcc("EQFW");
inline constexpr ResIDT kDocumentWindowLayout = 1000;
inline constexpr PaneIDT kViewRatePopupPane = qn_fourcc("VPOP");
inline constexpr PaneIDT kStyleCaptionPane = qn_fourcc("LCAP");
// The palette rows and tabs: two multi-panel views whose panel 1 is a
// palette row, and the tabs above them.  The window's layout may leave them
// out until the palettes fill them; the window then makes hidden stand-ins
// with rows of no buttons.
inline constexpr PaneIDT kFirstPaletteRowPane = qn_fourcc("EQPN");
inline constexpr PaneIDT kSecondPaletteRowPane = qn_fourcc("EQPs");
inline constexpr PaneIDT kPaletteTabsPane = qn_fourcc("EQTB");
// The character-information panes: five labels, five values.
inline constexpr std::array<PaneIDT, 5> kInfoLabelPanes = {qn_fourcc("inf1"), qn_fourcc("inf2"), qn_fourcc("inf3"),
                                                           qn_fourcc("inf4"), qn_fourcc("inf5")};
inline constexpr std::array<PaneIDT, 5> kInfoValuePanes = {qn_fourcc("ins1"), qn_fourcc("ins2"), qn_fourcc("ins3"),
                                                           qn_fourcc("ins4"), qn_fourcc("ins5")};

class CEqFrameWnd : public LWindow, public LListener, public LPeriodical, public StyleSetTarget {
public:
    CEqFrameWnd(const SWindowInfo& info, LCommander* super);
    ~CEqFrameWnd() override;

    // A new window from its layout, with an empty equation (its classes are
    // registered by the composition root).
    static CEqFrameWnd* Create(LCommander* super);

    CEqView* GetView() const { return mView; }
    CEqScroller* GetScroller() const { return mScroller; }
    CEqEdit* GetEditor() const;

    // ---- keys ----
    bool HandleKeyPress(const KeyEvent& key) override;
    bool do_nudge_key(const KeyEvent& key);
    // Types UTF-8 text as keys without a shortcut would type it (each
    // character through the editor's Unicode typing); false when nothing
    // was typed.
    bool TypeText(const std::string& utf8);
    bool do_switch_panel_key(const KeyEvent& key);
    // The palette row shown as panel 1 of the palette view `pane` ('nilP'
    // when the view or its row is missing).
    PaletteRow& FindPaletteRow(PaneIDT pane);
    // The palette-key point (combined palette-row coordinate) and whether
    // Control was released since the last palette key.
    int PaletteKeyH() const { return mPaletteKeyH; }
    bool PaletteKeyReleased() const { return mPaletteKeyReleased; }

    // ---- commands and their status ----
    bool ObeyCommand(CommandT command, void* ioParam) override;
    void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, std::uint16_t& outMark,
                           unsigned char* outName) override;

    // ---- activation, pop-up, idle ----
    void ActivateSelf() override;
    void DeactivateSelf() override;
    void ListenToMessage(MessageT message, void* ioParam) override;
    void SpendTime(const EventRecord& event) override;
    // The shortcut labels of both palette rows on or off; `second` is passed
    // on to the rows.
    void DrawToolTips(bool show, bool second);
    bool ToolTipsShown() const { return mToolTipsShown; }
    // Set once the first idle call of any document window has refreshed the
    // main toolbar; it stays set for the rest of the run.
    static bool& MainToolbarRefreshed();

    // After the equation's settings changed elsewhere (laid out by the caller):
    // with `relayout`, caret, scroll and picture are brought up to date.
    void RedrawEquation(bool relayout);
    // Fills the five value panes from the node at the caret (when the preference is on).
    void updateCurrentCharacterInfo();
    // Shows the view rate in force in the pop-up.
    void ShowViewRate();

    // Modified since saved: the editor's flag; the title shows it.
    bool IsModified() const;
    void UpdateModifiedMark();

    // Closes every other window (last first), then this one; false when this one stayed open.
    bool CloseAll();
    // The close box: the document decides (it may ask to save first).
    bool AttemptClose() override;

    // ---- style sets and the preferences dialog (FrameStyleSets.cpp) ----
    CEqEdit* StyleSetEditor() override { return GetEditor(); }
    void StyleSettingsChanged() override;

private:
    void FindPanes();
    void LayoutPanes();
    // Makes hidden stand-ins for palette panes the layout leaves out.
    void MakeMissingPalettePanes();
    // Ends a command: "refresh" recomputes the caret and redraws; "finish" only
    // shows the caret and the character information.
    void Refresh();
    void Finish();
    // Refresh or Finish, then the command's result (true: it was obeyed).
    bool Refreshed() {
        Refresh();
        return true;
    }
    bool Finished(bool result = true) {
        Finish();
        return result;
    }
    bool SetViewRate(int rate, int popupRow);
    // The groups of the window's own commands (FrameCommands.cpp): the
    // command's result, none when the command is not of the group.
    std::optional<bool> ObeyViewOptionCommand(CommandT command);
    std::optional<bool> ObeyRangeCommand(CommandT command);
    std::optional<bool> ObeyEditCommand(CommandT command);
    std::optional<bool> ObeyViewCommand(CommandT command);
    std::optional<bool> ObeyStyleSizeCommand(CommandT command, void* ioParam);
    std::optional<bool> ObeyTemplateCommand(CommandT command);
    // The status of the groups of the window's own commands
    // (FrameCommandStatus.cpp): true when the command is of the group.
    bool FindRangeStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark);
    bool FindEditStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark);
    bool FindViewStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark);
    bool FindStyleSizeStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark);
    bool FindTemplateStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark);
    // The property dialogs, the style sets and the font and size menus
    // (FrameExtraCommands.cpp): true when the command is one of them.
    bool ObeyExtraCommand(CommandT command, void* ioParam, bool& result);
    bool FindExtraCommandStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark,
                                unsigned char* name);
    // The lines under the lines of a multi-line box (FrameBoxLines.cpp).
    bool ObeyBoxLineCommand(CommandT command, bool& result);
    bool FindBoxLineStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark, unsigned char* name);

    CEqScroller* mScroller = nullptr;
    CEqView* mView = nullptr;
    LStdPopupMenu* mRatePopup = nullptr;
    LCaption* mStyleCaption = nullptr;
    std::array<LPane*, 5> mInfoLabels{};
    std::array<LPane*, 5> mInfoValues{};
    bool mSettingPopup = false;
    // The palette-key point in the combined palette-row coordinate.
    int mPaletteKeyH = 20, mPaletteKeyV = 15;
    bool mPaletteKeyReleased = true;
    bool mToolTipsShown = false;
};
