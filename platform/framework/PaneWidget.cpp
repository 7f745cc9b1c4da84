/*
 * Turns the Qt events of a widget into calls on its pane, with positions cut to whole pixels and
 * modifiers translated. Keys take another way: they go to LCommander's current target, whichever
 * widget received them, and back to Qt's own handling when nobody takes them. Events may still
 * arrive after DetachPane, so handlers that use the pane test it first.
 */
#include "platform/framework/PaneWidget.h"

#include "platform/framework/Events.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LPane.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

std::uint64_t& currentMouseTime() {
    static std::uint64_t t = 0;
    return t;
}

SMouseDownEvent mouseEvent(QMouseEvent* e, int clicks) {
    // Stored before the pane is called, so that CurrentMouseEventTime answers for this very event
    // inside ClickSelf or MouseUpSelf. Moves and the wheel leave the last value standing.
    currentMouseTime() = e->timestamp();
    SMouseDownEvent m;
    QPointF p = e->position();
    m.h = int(p.x());
    m.v = int(p.y());
    m.modifiers = ModifiersFromQt(unsigned(e->modifiers()));
    m.clickCount = clicks;
    m.rightButton = e->button() == Qt::RightButton;
    return m;
}

} // namespace

std::uint64_t CurrentMouseEventTime() { return currentMouseTime(); }

bool IsModifierOnlyKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R: return true;
    default: return false;
    }
}

bool DispatchKeyToTarget(QKeyEvent* event) {
    KeyEvent key = TranslateKeyEvent(*event);
    if (IsModifierOnlyKey(event->key())) return false;
    LCommander* target = LCommander::GetTarget();
    // Also false when there is no target; the caller then hands the event to its Qt base class.
    return target && target->ProcessKeyPress(key);
}

// Without tracking, Qt reports moves only while a button is held, and AdjustMouseSelf would miss
// plain hovering.
PaneWidget::PaneWidget(LPane* pane, QWidget* parent) : QWidget(parent), mPane(pane) { setMouseTracking(true); }

void PaneWidget::paintEvent(QPaintEvent*) {
    if (!mPane) return;
    QPainter painter(this);
    mPane->DrawSelf(painter);
}

void PaneWidget::mousePressEvent(QMouseEvent* e) {
    if (mPane) mPane->ClickSelf(mouseEvent(e, 1));
}

void PaneWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends this in place of the second press, so the pane sees a click with count 1, then one
    // with count 2.
    if (mPane) mPane->ClickSelf(mouseEvent(e, 2));
}

void PaneWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (mPane) mPane->MouseUpSelf(mouseEvent(e, 1));
}

void PaneWidget::mouseMoveEvent(QMouseEvent* e) {
    if (mPane) {
        QPointF p = e->position();
        mPane->AdjustMouseSelf(int(p.x()), int(p.y()), ModifiersFromQt(unsigned(e->modifiers())));
    }
}

void PaneWidget::wheelEvent(QWheelEvent* e) {
    QPoint d = e->angleDelta();
    if (mPane && mPane->WheelSelf(d.x(), d.y(), ModifiersFromQt(unsigned(e->modifiers()))))
        e->accept();
    else
        e->ignore();
}

void PaneWidget::keyPressEvent(QKeyEvent* e) {
    if (!DispatchKeyToTarget(e)) QWidget::keyPressEvent(e);
}

void PaneWidget::resizeEvent(QResizeEvent*) {
    if (mPane) mPane->ResizeSelf();
}

void PaneWidget::inputMethodEvent(QInputMethodEvent* e) {
    if (!mPane) {
        QWidget::inputMethodEvent(e);
        return;
    }
    // Without a cursor attribute the cursor stands at the end of the preedit text. It counts
    // UTF-16 units, not bytes of the UTF-8 string passed along: after "é" it is 1, not 2.
    int cursor = int(e->preeditString().size());
    for (const QInputMethodEvent::Attribute& a : e->attributes())
        if (a.type == QInputMethodEvent::Cursor) cursor = a.start;
    mPane->InputMethodSelf(e->preeditString().toStdString(), cursor, e->commitString().toStdString());
    e->accept();
}

QVariant PaneWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: return testAttribute(Qt::WA_InputMethodEnabled);
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        QRect r = mPane ? mPane->InputCursorRect() : QRect();
        // With no cursor rectangle from the pane, the input method gets a one-pixel column at the
        // left edge, as high as the widget.
        return r.isEmpty() ? QRect(0, 0, 1, height()) : r;
    }
    case Qt::ImHints: return int(Qt::ImhNone);
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection: return QString();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: return 0;
    default: return QWidget::inputMethodQuery(query);
    }
}
