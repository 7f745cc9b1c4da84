#include "document/WheelRouting.h"

#include "document/CEqFrameWnd.h"
#include "document/CEqScroller.h"
#include "document/CEqView.h"
#include "document/CommandNumbers.h"

#include "foundation/Keys.h"
#include "platform/framework/Events.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWheelEvent>

WheelWindows& wheelWindows() {
    static WheelWindows w;
    return w;
}

WheelDecision DecideWheel(const WheelEvent& e, bool inMacroWindow, bool inUserToolbar, bool inDocumentWindow,
                          QSize frame, QSize image) {
    WheelDecision d;
    d.part = e.delta > 0 ? kPartUpOrLeft : kPartDownOrRight;
    if (inMacroWindow) {
        d.action = WheelAction::ScrollMacroList;
    } else if (inUserToolbar) {
        d.action = WheelAction::ScrollUserToolbar;
    } else if (inDocumentWindow) {
        // Ctrl (Command here) zooms as Option does, as it does in other programs.
        if (e.modifiers & (kOptionKeyBit | kCmdKeyBit)) {
            d.action = WheelAction::WindowCommand;
            bool up = e.delta > 0;
            if (e.modifiers & kShiftKeyBit)
                d.command = up ? cmd_ViewRatePlus10 : cmd_ViewRateMinus10;
            else
                d.command = up ? cmd_ViewRatePlus100 : cmd_ViewRateMinus100;
        } else if (e.modifiers == kShiftKeyBit || e.horizontalAxis) {
            d.action = frame.width() < image.width() ? WheelAction::ScrollHorizontally : WheelAction::ScrollVertically;
        } else {
            d.action =
                frame.height() < image.height() ? WheelAction::ScrollVertically : WheelAction::ScrollHorizontally;
        }
    }
    return d;
}

namespace {
bool within(const std::function<QRect()>& bounds, int h, int v) {
    if (!bounds) return false;
    QRect r = bounds();
    // Edges included.
    return r.isValid() && h >= r.left() && h <= r.right() + 1 && v >= r.top() && v <= r.bottom() + 1;
}
} // namespace

bool RouteMouseWheel(const WheelEvent& e) {
    WheelWindows& w = wheelWindows();
    bool inMacro = w.scrollMacroList && within(w.macroWindowBounds, e.globalH, e.globalV);
    bool inToolbar = !inMacro && w.scrollUserToolbar && within(w.userToolbarBounds, e.globalH, e.globalV);
    auto* window = dynamic_cast<CEqFrameWnd*>(LWindow::FrontRegularWindow());
    CEqScroller* scroller = window ? window->GetScroller() : nullptr;
    CEqView* view = window ? window->GetView() : nullptr;
    bool inDocument = false;
    if (window && scroller && view) {
        QRect b = window->GetGlobalBounds();
        inDocument =
            e.globalH >= b.left() && e.globalH <= b.right() + 1 && e.globalV >= b.top() && e.globalV <= b.bottom() + 1;
    }
    QSize frame = scroller ? scroller->ViewportSize() : QSize();
    QSize image = view ? QSize(view->ImageWidth(), view->ImageHeight()) : QSize();
    WheelDecision d = DecideWheel(e, inMacro, inToolbar, inDocument, frame, image);
    switch (d.action) {
    case WheelAction::None: return false;
    case WheelAction::ScrollMacroList: w.scrollMacroList(d.part); return true;
    case WheelAction::ScrollUserToolbar: w.scrollUserToolbar(d.part); return true;
    case WheelAction::WindowCommand: window->ObeyCommand(d.command, nullptr); return true;
    case WheelAction::ScrollHorizontally: scroller->HorizScroll(d.part); return true;
    case WheelAction::ScrollVertically: scroller->VertScroll(d.part); return true;
    }
    return false;
}

namespace {

// A wheel turned with Alt held is a use of Alt, as a key pressed with it
// would be: the menu bar, which takes a press and release of Alt alone as
// the call to its keyboard navigation, is told that this Alt was not alone,
// so that the keys pressed next still reach the window.  (It forgets a lone
// Alt on an activation change of any object.)
void UseAltOnce() {
    QObject nobody;
    QEvent used(QEvent::ActivationChange);
    QCoreApplication::sendEvent(&nobody, &used);
}

// The wheel, before any widget sees it.
class WheelFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
        QWidget* top = static_cast<QWidget*>(watched)->window();
        bool ours = false;
        for (LWindow* w : LWindow::WindowOrder())
            if (w->GetWidget() == top) ours = w->GetKind() != WindowKind::Modal;
        if (!ours) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint d = wheel->angleDelta();
        if (d.x() == 0 && d.y() == 0) return false;
        WheelEvent w;
        w.modifiers = ModifiersFromQt(unsigned(wheel->modifiers()));
        w.horizontalAxis = d.y() == 0;
        w.delta = w.horizontalAxis ? d.x() : d.y();
        // Where the pointer is as the wheel turns.
        const QPoint global = wheel->globalPosition().toPoint();
        w.globalH = global.x();
        w.globalV = global.y();
        if (!RouteMouseWheel(w)) return false;
        if (wheel->modifiers() & Qt::AltModifier) UseAltOnce();
        wheel->accept();
        return true;
    }
};

} // namespace

AppEventFilter& WheelRoutingFilter() {
    static AppEventFilter f([](QObject* app) {
        auto* filter = new WheelFilter;
        filter->setParent(app);
        return filter;
    });
    return f;
}
