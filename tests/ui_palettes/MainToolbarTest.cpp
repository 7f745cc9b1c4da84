// The main toolbar: the line-spacing label carries the value's own unit,
// the stepper keeps within each unit's limits, and the buttons reach the
// front document through the palette path and the window's commands.
#include <gtest/gtest.h>

#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "editor/CEqEdit.h"
#include "platform/framework/URegistrar.h"
#include "tests/QtTestApp.h"
#include "ui/CPopButtonList.h"
#include "ui/LTopFloatToolbar.h"
#include "ui/LineSpacingSteps.h"

#include <QTest>
#include <QToolButton>

using namespace qn_palette;

TEST(LineSpacing, TheLabelCarriesTheValuesOwnUnit) {
    struct Case {
        int unit;
        float value;
        const char* label;
    } cases[] = {{1, 120, "120%"}, {2, 12, "12pt"}, {3, 5, "5q"}, {4, 2.5f, "2.5mm"}, {5, 0.25f, "0.25in"},
                 {6, 1, "1pc"}};
    for (const Case& c : cases) EXPECT_EQ(LineSpacingLabel(HUnit(char(c.unit), c.value)), c.label) << c.unit;
}

TEST(LineSpacing, StepsKeepWithinEachUnitsLimits) {
    EXPECT_EQ(StepLineSpacing(HUnit(1, 995), true, false).value(), 1000.0f);
    EXPECT_EQ(StepLineSpacing(HUnit(1, 120), true, true).value(), 121.0f);
    EXPECT_EQ(StepLineSpacing(HUnit(1, 5), false, false).value(), 0.0f);
    EXPECT_NEAR(StepLineSpacing(HUnit(6, 1), true, true).value(), 1.0 + 1.0 / 120, 1e-5);
    EXPECT_EQ(StepLineSpacing(HUnit(2, 119.5f), true, false).value(), 120.0f);
    EXPECT_EQ(StepLineSpacing(HUnit(2, 12), true, false).unit(), 2);
}

TEST(MainToolbar, ButtonsReachTheFrontDocument) {
    qntest::QtApp();
    static bool registered = [] {
        RegisterFrameworkClasses();
        InstallPaletteRows();
        return true;
    }();
    (void)registered;
    CEqFrameWnd* w = CEqFrameWnd::Create(nullptr);
    w->Show();
    w->Select();
    qntest::ProcessEvents();
    LTopFloatToolbar* bar = MakeMainToolbar();
    bar->Show();
    qntest::ProcessEvents();
    auto content = [w] {
        HString out;
        w->GetEditor()->eq_save_content(out);
        return std::string(out.c_str(), std::size_t(out.length()));
    };
    const std::string empty = content();
    const std::string before = bar->LineSpacingText();
    QTest::mouseClick(bar->Button(kMsgLineSpacingUp), Qt::LeftButton);
    EXPECT_NE(bar->LineSpacingText(), before);
    QTest::mouseClick(bar->Button(kMsgLineSpacingDown), Qt::LeftButton);
    EXPECT_EQ(bar->LineSpacingText(), before);
    // Typing a letter and the first accent button: an accent on it, as the palette does.
    QTest::keyClick(w->GetView()->GetWidget(), Qt::Key_X);
    const std::string typed = content();
    QTest::mouseClick(bar->Button(kMsgAccent2), Qt::LeftButton);
    EXPECT_NE(content(), typed);
    QTest::mouseClick(bar->Button(kMsgUndo), Qt::LeftButton);
    EXPECT_EQ(content(), typed);
    bar->DoClose();
    w->DoClose();
    qntest::ProcessEvents();
    (void)empty;
}
