#pragma once
// The plain widget under a pane: forwards paint, mouse, key, wheel and resize
// events to the pane's operations.  Key presses go to the target commander.
#include <QWidget>

#include <cstdint>

class LPane;

class PaneWidget : public QWidget {
public:
    PaneWidget(LPane* pane, QWidget* parent = nullptr);
    void DetachPane() { mPane = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // A pane shows a change of keyboard focus itself, where it has one to
    // show (when it becomes or stops being the target): the keyboard coming
    // or going does not paint the whole pane again (an equation view of a
    // window brought to the front, say).
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    LPane* mPane;
};

// Sends a key press to the target commander; true when some commander took it.
// A modifier key pressed on its own (Shift, Control, Option, Command, Caps
// Lock) only updates the keyboard state: the commanders see modifiers as part
// of the key they go with, never as keys of their own.
bool DispatchKeyToTarget(QKeyEvent* event);
// True for the keys that only modify others.
bool IsModifierOnlyKey(int qtKey);

// The own time (milliseconds) of the mouse press or release a pane is
// handling now; 0 when unknown.
std::uint64_t CurrentMouseEventTime();
