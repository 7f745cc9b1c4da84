#pragma once
// Panes: the rectangles a window is built of.  Each pane stands on a QWidget
// (a plain one that forwards paint, mouse, key and wheel events to the pane's
// own operations, or a Qt control for the control classes).  A pane belongs
// to its super view, which deletes it; deleting a pane deletes its widget.
#include "platform/framework/FrameworkTypes.h"

#include <QPointer>
#include <QWidget>

#include <string>

class LView;
class QPainter;

// Where and how a pane is made: its ID, its frame in the super view's
// coordinates, and its first states.
struct SPaneInfo {
    PaneIDT paneID = 0;
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    LView* superView = nullptr;
};

// A mouse click inside a pane, in the pane's own coordinates.
struct SMouseDownEvent {
    int h = 0, v = 0;
    std::uint16_t modifiers = 0;
    int clickCount = 1;
    bool rightButton = false;
};

class LPane {
public:
    // A pane on a plain forwarding widget.
    explicit LPane(const SPaneInfo& info);
    // A pane on a given widget (taken over).
    LPane(const SPaneInfo& info, QWidget* widget);
    virtual ~LPane();
    LPane(const LPane&) = delete;
    LPane& operator=(const LPane&) = delete;

    PaneIDT GetPaneID() const { return mPaneID; }
    void SetPaneID(PaneIDT id) { mPaneID = id; }
    // The class identifier the layout built this pane by (0 when made by code).
    ClassIDT GetClassID() const { return mClassID; }
    void SetClassID(ClassIDT id) { mClassID = id; }
    LView* GetSuperView() const { return mSuperView; }
    QWidget* GetWidget() const { return mWidget.data(); }
    // The pane as a view of sub panes, or null: walks over a window's panes
    // ask it of every pane.
    virtual LView* AsView() { return nullptr; }

    virtual void Show();
    virtual void Hide();
    bool IsVisible() const;
    void SetVisible(bool visible) { visible ? Show() : Hide(); }
    virtual void Enable();
    virtual void Disable();
    bool IsEnabled() const;

    // The pane's value and text; plain panes have none.
    virtual std::int32_t GetValue() const { return 0; }
    virtual void SetValue(std::int32_t /*value*/) {}
    virtual std::string GetDescriptor() const { return {}; }
    virtual void SetDescriptor(const std::string& /*utf8*/) {}

    // Frame in the super view's coordinates.
    QRect GetFrame() const;
    void ResizeFrameTo(int width, int height);
    void PlaceInSuperFrameAt(int h, int v);
    // Redraws the pane later.
    void Refresh();

    // Called once the whole layout the pane belongs to is built.
    void FinishCreate() { FinishCreateSelf(); }

    // Operations the pane widget forwards its events to.
    virtual void DrawSelf(QPainter& /*painter*/) {}
    virtual void ClickSelf(const SMouseDownEvent& /*event*/) {}
    virtual void MouseUpSelf(const SMouseDownEvent& /*event*/) {}
    virtual void AdjustMouseSelf(int /*h*/, int /*v*/, std::uint16_t /*modifiers*/) {}
    virtual bool WheelSelf(int /*dx*/, int /*dy*/, std::uint16_t /*modifiers*/) { return false; }
    virtual void ResizeSelf() {}
    // Text from the input method: the composition under way (`preedit`,
    // empty when none, with the cursor at `preeditCursor` characters) and
    // the text it finished (`commit`, UTF-8).  Panes that take text enable
    // the input method on their widget.
    virtual void InputMethodSelf(const std::string& /*preedit*/, int /*preeditCursor*/, const std::string& /*commit*/) {
    }
    // Where the text cursor stands in the pane, for the input method's
    // candidate window (empty: the whole pane).
    virtual QRect InputCursorRect() const { return {}; }

protected:
    virtual void FinishCreateSelf() {}
    void AdoptWidget(QWidget* widget);

private:
    friend class LView;
    void Place(const SPaneInfo& info);

    PaneIDT mPaneID = 0;
    ClassIDT mClassID = 0;
    LView* mSuperView = nullptr;
    QPointer<QWidget> mWidget;
};

// Finds a pane's widget's pane again (null for widgets not made by a pane).
LPane* PaneOfWidget(const QWidget* widget);
