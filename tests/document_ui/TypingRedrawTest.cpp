// A key and its redraw in a document window: typing on at the right edge
// scrolls by a step, not at every key, with the caret inside the view after
// each key and the scroll bar's range holding the view's scroll position;
// a key that does not scroll repaints the part of the view it changed.
#include "document/CEqScroller.h"
#include "document/CommandNumbers.h"
#include "tests/document_ui/DocumentUiSupport.h"

#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QScrollBar>

namespace {

constexpr int kKeys = 100;
// A step of a third of the view's width holds several letters: a hundred
// letters past the edge scroll a handful of times.
constexpr int kMostScrolls = 12;

QScrollBar* horizontalBar(CEqFrameWnd& w) {
    for (QScrollBar* bar : w.GetScroller()->GetWidget()->findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Horizontal) return bar;
    return nullptr;
}

TEST(TypingRedraw, TypingOnPastTheRightEdgeScrollsBySteps) {
    CEqFrameWnd* w = dut::makeWindow();
    QWidget* v = dut::viewWidget(*w);
    CEqView* view = w->GetView();
    QScrollBar* bar = horizontalBar(*w);
    ASSERT_NE(bar, nullptr);
    // Fill the view to its right edge first.
    while (view->ImageWidth() < v->width()) QTest::keyClick(v, 'm');
    int scrolls = 0;
    int last = bar->value();
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [&](int value) {
        if (value != last) ++scrolls;
        last = value;
    });
    for (int i = 0; i < kKeys; ++i) {
        QTest::keyClick(v, 'z');
        const QRect caret = view->InputCursorRect();
        ASSERT_GE(caret.left(), 0) << "key " << i;
        ASSERT_LT(caret.left(), v->width()) << "key " << i;
        // The bar's range and the view's scroll clamp agree.
        ASSERT_EQ(bar->maximum(), std::max(0, view->ImageWidth() - v->width())) << "key " << i;
        ASSERT_EQ(bar->value(), view->ScrollH()) << "key " << i;
    }
    EXPECT_GT(scrolls, 0);
    EXPECT_LE(scrolls, kMostScrolls);
    w->DoClose();
    qntest::ProcessEvents();
}

// Typed past the right edge, then zoomed out until the line fits: the blank
// the view kept past the line's end goes with the zoom, so the view shows
// the line from its start and the bar has nothing to scroll; zoomed in again,
// the bar's range and value are the view's own.
TEST(TypingRedraw, ZoomingOutUntilTheLineFitsShowsItFromItsStart) {
    CEqFrameWnd* w = dut::makeWindow();
    QWidget* v = dut::viewWidget(*w);
    CEqView* view = w->GetView();
    QScrollBar* bar = horizontalBar(*w);
    ASSERT_NE(bar, nullptr);
    w->ProcessCommand(cmd_ViewRate300);
    while (view->ImageWidth() < 2 * v->width()) QTest::keyClick(v, 'm');
    QTest::keyClick(v, 'z');
    ASSERT_GT(view->ScrollH(), 0);
    ASSERT_EQ(bar->value(), bar->maximum());
    // A third of the size fits when the line is less than three views wide.
    w->ProcessCommand(cmd_ViewRate100);
    ASSERT_LT(view->GetEditor()->m_Root->m_Rect.right - view->GetEditor()->m_Root->m_Rect.left, v->width());
    EXPECT_EQ(view->ScrollH(), 0);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    w->ProcessCommand(cmd_ViewRate300);
    EXPECT_EQ(bar->maximum(), view->ScrollRangeH());
    EXPECT_EQ(bar->value(), view->ScrollH());
    EXPECT_LE(view->ScrollH(), view->ScrollRangeH());
    w->DoClose();
    qntest::ProcessEvents();
}

// Gathers the areas the view's widget paints.
class PaintedAreas : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

TEST(TypingRedraw, AKeyThatDoesNotScrollRepaintsWhatItChanged) {
    CEqFrameWnd* w = dut::makeWindow();
    QWidget* v = dut::viewWidget(*w);
    CEqView* view = w->GetView();
    // The caret's blinking repaints on its own: it stays still here.
    view->StopIdling();
    QTest::keyClicks(v, "ab");
    qntest::ProcessEvents();
    PaintedAreas areas;
    v->installEventFilter(&areas);
    const int scroll = view->ScrollH();
    QTest::keyClick(v, 'c');
    qntest::ProcessEvents();
    v->removeEventFilter(&areas);
    ASSERT_EQ(view->ScrollH(), scroll);
    const QRect painted = areas.painted.boundingRect();
    EXPECT_FALSE(painted.isEmpty()) << "the key shows";
    EXPECT_LT(painted.width() * painted.height(), v->width() * v->height() / 4)
        << "painted " << painted.x() << "," << painted.y() << " " << painted.width() << "x" << painted.height();
    w->DoClose();
    qntest::ProcessEvents();
}

// The caret's blink repaints the caret's few pixels, not the view: an editor
// left open with its caret blinking should cost next to nothing.
TEST(TypingRedraw, TheCaretsBlinkRepaintsTheCaretOnly) {
    CEqFrameWnd* w = dut::makeWindow();
    QWidget* v = dut::viewWidget(*w);
    CEqView* view = w->GetView();
    QTest::keyClicks(v, "ab");
    qntest::ProcessEvents();
    const QRect caret = view->InputCursorRect();
    for (int blink = 0; blink < 2; ++blink) {
        PaintedAreas areas;
        v->installEventFilter(&areas);
        const std::uint8_t drawn = view->GetEditor()->m_CaretDrawn;
        // The last blink is long past: this idle pass blinks.
        CEqEdit::sLastCaretTick = TickCount() - 1000;
        view->SpendTime(EventRecord{});
        qntest::ProcessEvents();
        v->removeEventFilter(&areas);
        ASSERT_NE(view->GetEditor()->m_CaretDrawn, drawn) << "blink " << blink;
        const QRect painted = areas.painted.boundingRect();
        EXPECT_FALSE(painted.isEmpty()) << "blink " << blink;
        EXPECT_TRUE(painted.adjusted(-4, -4, 4, 4).intersects(caret)) << "blink " << blink;
        // The caret and its underline below the current box, no more.
        EXPECT_LE(painted.height(), caret.height() + 8) << "blink " << blink;
        EXPECT_LT(painted.width() * painted.height(), v->width() * v->height() / 20)
            << "painted " << painted.x() << "," << painted.y() << " " << painted.width() << "x" << painted.height();
    }
    w->DoClose();
    qntest::ProcessEvents();
}

} // namespace
