// Typing on at the right edge of a document window: the view scrolls by a
// step, not at every key; the caret stays inside the view after each key,
// and the scroll bar's range holds the scroll position the view takes.
#include "document/CEqScroller.h"
#include "tests/document_ui/DocumentUiSupport.h"

#include <gtest/gtest.h>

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

TEST(TypingScroll, TypingOnPastTheRightEdgeScrollsBySteps) {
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

} // namespace
