/*
 * Gives floating windows their common behaviour: a Qt event filter reports moves, the close
 * command hides the window, and destruction makes the application forget it. It also finds the
 * front document and its editor, and hands the focus back after an edit.
 */
#include "ui/FloatingWindow.h"

#include "app/FloatingWindows.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"

#include <QEvent>
#include <QObject>
#include <QRect>
#include <QWidget>

// Notes the window's place whenever the user moved it.
class FloatingWindow::MoveWatcher : public QObject {
public:
    explicit MoveWatcher(FloatingWindow& w) : mWindow(w) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Moves of a hidden window are not noted.
        if (event->type() == QEvent::Move && watched == mWindow.GetWidget() && mWindow.GetWidget()->isVisible())
            NoteFloatingWindowMoved(mWindow.Which(),
                                    mWindow.GetPlaceBounds());
        // The filter only observes; returning false lets the event reach the widget.
        return false;
    }

private:
    FloatingWindow& mWindow;
};

FloatingWindow::FloatingWindow(const SWindowInfo& info, LCommander* super, FloatWindow which)
    : LWindow(info, super), mWhich(which), mWatcher(std::make_unique<MoveWatcher>(*this)) {
    if (QWidget* w = GetWidget()) w->installEventFilter(mWatcher.get());
}

FloatingWindow::~FloatingWindow() {
    // The watcher refers to this window, so it is detached before the members go.
    if (QWidget* w = GetWidget()) w->removeEventFilter(mWatcher.get());
    ForgetFloatingWindow(this);
}

bool FloatingWindow::ObeyCommand(CommandT command, void* ioParam) {
    if (command == cmd_Close) {
        HideFloatingWindow(mWhich);
        return true;
    }
    return LWindow::ObeyCommand(command, ioParam);
}

// Null when no regular window is in front or it is not an equation document.
CEqFrameWnd* FloatingWindow::FrontDocument() { return dynamic_cast<CEqFrameWnd*>(LWindow::FrontRegularWindow()); }

CEqEdit* FloatingWindow::FrontEditor() {
    CEqFrameWnd* w = FrontDocument();
    return w && w->GetView() ? w->GetEditor() : nullptr;
}

// The view is brought up to date before it becomes the command target; without a view nothing
// happens.
void FloatingWindow::BackToDocument(CEqFrameWnd& window) {
    if (CEqView* v = window.GetView()) {
        v->UpdateAfterEdit();
        window.UpdateModifiedMark();
        LCommander::SwitchTarget(v);
    }
}

SWindowInfo FloatingWindowInfo(const PaneSpec& s) {
    SWindowInfo info;
    info.pane = s.Info();
    info.title = s.Text("title");
    info.kind = WindowKind::Floating;
    info.closeBox = true;
    info.resizable = false;
    return info;
}
