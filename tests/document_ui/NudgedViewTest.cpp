// A part nudged out of the equation's box stays in the window's view: the
// view scrolls over the equation with its nudged parts, and a view with room
// for all of it shows all of it, also the part moved above or left of the
// root's box.
#include "document/CEqScroller.h"
#include "document/CommandNumbers.h"
#include "tests/document_ui/DocumentUiSupport.h"

#include <gtest/gtest.h>

namespace {

struct ViewNudge {
    const char* way;
    CommandT command;
};
constexpr int kNudgeSteps = 30;

TEST(NudgedView, ShowsThePartNudgedOutOfTheRootsBox) {
    const ViewNudge nudges[] = {{"up", cmd_NudgeUp}, {"left", cmd_NudgeLeft}};
    for (const ViewNudge& n : nudges) {
        SCOPED_TRACE(n.way);
        CEqFrameWnd* w = dut::makeWindow();
        QWidget* v = dut::viewWidget(*w);
        CEqView* view = w->GetView();
        QTest::keyClicks(v, "abc");
        QTest::keyClick(v, Qt::Key_Left);
        QTest::keyClick(v, Qt::Key_Left, Qt::ShiftModifier); // b
        for (int i = 0; i < kNudgeSteps; ++i) ASSERT_TRUE(w->ProcessCommand(n.command));
        qntest::ProcessEvents();
        CEqEdit* e = w->GetEditor();
        HRect all, ink;
        e->eq_get_all_frame(all, ink);
        const HRect& root = e->m_Root->m_Rect;
        // b left the root's box on that side.
        if (n.command == cmd_NudgeUp) { ASSERT_LT(all.top, root.top); }
        if (n.command == cmd_NudgeLeft) { ASSERT_LT(all.left, root.left); }
        // The whole equation fits the view, so all of it shows, b included.
        ASSERT_LE(view->ImageWidth(), v->width());
        ASSERT_LE(view->ImageHeight(), v->height());
        const EditorViewDraw& d = view->Drawing();
        EXPECT_LE(d.m_ScrollX, all.left);
        EXPECT_LE(d.m_ScrollY, all.top);
        EXPECT_GE(d.m_ScrollX + v->width(), all.right);
        EXPECT_GE(d.m_ScrollY + v->height(), all.bottom);
        // The scroll range spans the nudged part too.
        EXPECT_GE(view->ImageHeight(), all.bottom - all.top);
        EXPECT_GE(view->ImageWidth(), all.right - all.left);
        w->DoClose();
        qntest::ProcessEvents();
    }
}

// Reopened, the view starts at the nudged part's edge.
TEST(NudgedView, ALoadedEquationShowsItsNudgedPart) {
    CEqFrameWnd* w = dut::makeWindow();
    ASSERT_TRUE(w->GetView()->LoadQnf(dut::qnfOf("\\B{\\C(a)\\C[-960,-960](b)\\C(c)}")));
    qntest::ProcessEvents();
    CEqEdit* e = w->GetEditor();
    HRect all, ink;
    e->eq_get_all_frame(all, ink);
    ASSERT_LT(all.top, e->m_Root->m_Rect.top);
    ASSERT_LT(all.left, e->m_Root->m_Rect.left);
    const EditorViewDraw& d = w->GetView()->Drawing();
    EXPECT_LE(d.m_ScrollX, all.left);
    EXPECT_LE(d.m_ScrollY, all.top);
    w->DoClose();
    qntest::ProcessEvents();
}

} // namespace
