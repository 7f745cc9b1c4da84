#pragma once
// CEqView: the equation view of a document window.  It holds one editor,
// draws it through the drawing port into a Cairo image of its visible area
// (the work rectangle) and blits that image into its widget; clicks place
// the caret, select by double and triple click, by dragging and with Shift;
// a Control-click or right click opens the context menu; a click inside the
// selection drags the selection out.  The view passes every key on to its
// window.
#include "document/EditorViewDraw.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LPane.h"
#include "platform/framework/LPeriodical.h"

#include <memory>
#include <optional>
#include <string>

class CEqEdit;
class QMimeData;

// The view's class identifier in window layouts.
inline constexpr ClassIDT kEqViewClassID = qn_fourcc("EQVW");
inline constexpr PaneIDT kEqViewPaneID = qn_fourcc("EQVW");

// The process-wide record of the last click, shared by all views: multi-click
// detection spans views as it does in the system's own dialogs.
struct ClickMemory {
    std::uint32_t when = 0; // ticks
    int h = -100000, v = -100000;
    bool afterDoubleClick = false;
};
ClickMemory& LastClick();

// Whether a click at (h, v) at `when` continues the click before it: within
// the double-click time and 4 pixels in each direction.
bool IsMultiClick(const ClickMemory& last, std::uint32_t when, int h, int v, std::uint32_t doubleTicks);

class QTimer;

class CEqView : public LPane, public LCommander, public LPeriodical {
public:
    CEqView(const SPaneInfo& info, LCommander* super);
    ~CEqView() override;

    CEqEdit* GetEditor() const { return mDraw.Editor(); }
    // Shows another editor: the document's (not owned), or null for an
    // empty one of the view's own.  The editor shown before is forgotten (and
    // deleted when it was the view's own).
    void UseEditor(CEqEdit* editor);
    // A new equation was installed in the editor: the picture, the scroll
    // position and the caret start over.
    void ContentInstalled();
    EditorViewDraw& Drawing() { return mDraw; }
    // Replaces the equation by QNF text; false (and nothing changed) when the
    // text does not load.
    bool LoadQnf(const std::string& qnf, std::string* error = nullptr);
    // The whole equation as QNF text.
    std::string QnfText() const;

    // The size of the whole picture (the equation and its margin).
    int ImageWidth() const;
    int ImageHeight() const;
    // Where the visible area starts in the picture.
    // The farthest scroll positions the view takes (0: nothing to scroll).
    int ScrollRangeH() const { return int(mDraw.MaxScrollX()); }
    int ScrollRangeV() const { return int(mDraw.MaxScrollY()); }
    int ScrollH() const { return mDraw.m_ScrollX - mDraw.OriginX(); }
    int ScrollV() const { return mDraw.m_ScrollY - mDraw.OriginY(); }
    // Scrolls so that the visible area starts at (h, v) of the picture, by redrawing.
    void ScrollImageTo(int h, int v);
    void ScrollImageBy(int dh, int dv) { ScrollImageTo(ScrollH() + dh, ScrollV() + dv); }

    // The screen follows the editor: caret state recomputed, the scroll
    // brought to the caret and the equation drawn at once, the caret shown.
    // `keepRememberedX` keeps the x that Up and Down aim at (after those
    // two keys, which move by it).
    void UpdateAfterEdit(bool keepRememberedX = false);
    // Draws the equation again (the caret hidden around it).
    void DrawEquation();
    // The window's active state, used for the selection's look.
    bool IsActiveView() const { return mActive; }
    void SetActiveView(bool active);

    // Hands the drop of a set of MIME data to the view as a drop would; true
    // when something was inserted or opened.
    bool ReceiveDrop(const QMimeData& data, bool fromThisWindow, bool optionHeld);
    // The MIME data a drag of the selection carries; null without a selection.
    std::unique_ptr<QMimeData> MakeDragData();

    // ---- pane operations ----
    void DrawSelf(QPainter& painter) override;
    void ClickSelf(const SMouseDownEvent& event) override;
    void MouseUpSelf(const SMouseDownEvent& event) override;
    void AdjustMouseSelf(int h, int v, std::uint16_t modifiers) override;
    bool WheelSelf(int dx, int dy, std::uint16_t modifiers) override;
    void ResizeSelf() override;
    void InputMethodSelf(const std::string& preedit, int preeditCursor, const std::string& commit) override;
    QRect InputCursorRect() const override;

    bool HandleKeyPress(const KeyEvent& key) override;
    void SpendTime(const EventRecord& event) override;
    std::optional<std::uint32_t> TicksUntilDue() const override;

    // The scroller around the view is told when the picture or the scroll
    // position changed.
    void SetScrollListener(std::function<void()> listener) { mScrollChanged = std::move(listener); }

    // The context menu's commands, in menu order (0: a separator; the
    // submenus' own lists follow the same rule).
    struct MenuEntry {
        CommandT command;
        const char* text;
        int submenu; // 0 none, 1 Copy As, 2 Nudge, 3 Alignment
    };
    static const std::vector<MenuEntry>& ContextMenuEntries(int menu);

protected:
    void BeTarget() override;
    void DontBeTarget() override;

private:
    void ContextMenu(const SMouseDownEvent& event, int gh, int gv);
    void TrackTo(int h, int v);
    // A plain click at an equation point (after the press when the press
    // waited for the button on a unit).
    void PlainClick(HPoint p, bool multi);
    // The wait of a press on a unit ends: released in time (quick), moved
    // (to h, v) or held too long.
    enum class HoldEnd { Released, Moved, Held };
    void EndHold(HoldEnd how, int h, int v);
    // Drag tracking with the button held: a timer keeps scrolling while the
    // mouse stays outside the view.
    void StartTracking();
    void StopTracking();
    void AutoScrollTick();
    void AfterClick();
    void StartDrag();
    HPoint ToEquation(int h, int v) const;
    // Makes the bitmaps for a visible area of this size; false when they already have it.
    bool SetWorkSize(int width, int height);

    EditorViewDraw mDraw;
    bool mOwnsEditor = true;
    bool mDrawPending = false;
    // Inactive until its window is first activated: that activation starts
    // the caret's blinking.
    bool mActive = false;
    // Mouse tracking of the button held down.
    bool mTracking = false;
    bool mDragPending = false;
    // Whether the press that left a drag pending continued the click before
    // it (within the double-click time and distance).
    bool mDragPendingMulti = false;
    int mPressH = 0, mPressV = 0;
    CEq* mPressBox = nullptr;
    CEq* mPressNode = nullptr;
    // A press on a unit waiting to see whether the button comes up within a
    // second without moving.
    bool mHoldPending = false;
    std::uint32_t mHoldTick = 0;
    std::uint64_t mHoldWhen = 0; // the press's own time (ms), 0 when unknown
    HPoint mHoldPoint{0, 0};
    // The hold's second has run out, and the input that had come by then is
    // being handled before the hold is decided.
    bool mHoldTimeUp = false;
    QTimer* mHoldTimer = nullptr;
    QTimer* mScrollTimer = nullptr;
    int mMouseH = 0, mMouseV = 0;
    // The input method's composition, drawn at the caret.
    QString mPreedit;
    int mPreeditCursor = 0;
    std::function<void()> mScrollChanged;
};
