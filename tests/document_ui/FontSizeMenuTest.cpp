// The font and size menus of the document window and the style-set
// commands: each changes the selection or the equation as one undoable step,
// and the menus mark what is in force.
#include "actions/CActionMgr.h"
#include "app/CStyleSet.h"
#include "app/StyleSetTarget.h"
#include "document/CommandNumbers.h"
#include "document/FontSizeMenus.h"
#include "platform/framework/LMenuBar.h"
#include "tests/document_ui/DocumentUiSupport.h"
#include "ui/PaneClasses.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr ResIDT kSizeMenu = 134;

// Each test starts with a shown window whose whole equation is selected, a font menu with two
// known fonts, and an empty undo history.
class FontSizeMenus : public ::testing::Test {
protected:
    void SetUp() override {
        w = dut::makeWindow();
        URegistrar::RegisterClasses(PaneClasses());
        e = w->GetEditor();
        bar = std::make_unique<LMenuBar>(128);
        font = bar->FetchMenu(132);
        ASSERT_NE(font, nullptr);
        // Menu items count from 1, so Times is item 1 and Courier item 2 in the tests.
        font->AppendCommand("Times", 0);
        font->AppendCommand("Courier", 0);
        load("\\B{\\C(ab)}");
        ASSERT_TRUE(w->ProcessCommand(cmd_SelectAll));
        // Forgets whatever loading and selecting recorded, so that an undo count of 1 means
        // exactly the command under test.
        e->m_ActionMgr->Clear();
    }
    void TearDown() override {
        e->m_FontSizeUnit = kUnitPoint;
        // The size items' texts change with the unit and are put back to points for the next test.
        ShowSizeItemsForUnit(kUnitPoint);
        bar.reset();
        w->DoClose();
        qntest::ProcessEvents();
    }
    void load(const std::string& body) {
        const std::string qnf = dut::qnfOf(body);
        ASSERT_TRUE(w->GetView()->LoadQnf(qnf)) << body;
    }
    bool enabled(CommandT c) { return dut::enabled(*w, c); }
    bool marked(CommandT c) { return dut::marked(*w, c); }
    float size() {
        float s = 0;
        e->ed_block_get_style_font_size(s);
        return s;
    }
    std::string fontName() const { return std::string(e->m_CurrentFontName.c_str()); }

    CEqFrameWnd* w = nullptr;
    CEqEdit* e = nullptr;
    std::unique_ptr<LMenuBar> bar;
    LMenu* font = nullptr;
};

TEST_F(FontSizeMenus, FontItemSetsTheFontAsOneStep) {
    const std::string before = fontName();
    const CommandT courier = font->CommandFromIndex(2);
    // A font item has no command number of its own; the menu gives a negative one derived from the
    // item's place.
    ASSERT_LT(courier, 0);
    EXPECT_TRUE(enabled(courier));
    ASSERT_TRUE(w->ProcessCommand(courier));
    EXPECT_EQ(fontName(), "Courier");
    EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), 1u);
    EXPECT_TRUE(marked(courier));
    EXPECT_FALSE(marked(font->CommandFromIndex(1)));
    e->m_ActionMgr->Undo();
    // The selection is made anew after the undo, so that the current font name is that of the
    // restored text.
    ASSERT_TRUE(w->ProcessCommand(cmd_SelectAll));
    EXPECT_EQ(fontName(), before);
}

TEST_F(FontSizeMenus, SizeItemsSetAndMarkTheSize) {
    ASSERT_TRUE(w->ProcessCommand(cmd_FirstSizeItem + 6)); // "24"
    EXPECT_FLOAT_EQ(size(), 24.0f);
    EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), 1u);
    EXPECT_TRUE(marked(cmd_FirstSizeItem + 6));
    EXPECT_FALSE(marked(cmd_FirstSizeItem + 3));
    EXPECT_FALSE(marked(cmd_OtherSize));
    // A size no item has: Other is marked.
    e->EFont_Size(13.5f, false);
    w->ProcessCommand(cmd_SelectAll);
    EXPECT_TRUE(marked(cmd_OtherSize));
}

TEST_F(FontSizeMenus, SizeItemsFollowTheUnit) {
    e->m_FontSizeUnit = kUnitPica;
    // Asking the first item's status brings the items of the unit.
    enabled(cmd_FirstSizeItem);
    LMenu* sizes = bar->FetchMenu(kSizeMenu);
    EXPECT_EQ(sizes->GetItemText(sizes->IndexFromCommand(cmd_FirstSizeItem + 5)), "1p6");
    // The item reads 1 pica 6 points, and a pica is 12 points, so the size must come out as 12 + 6
    // = 18.
    ASSERT_TRUE(w->ProcessCommand(cmd_FirstSizeItem + 5));
    EXPECT_FLOAT_EQ(size(), 18.0f);
    e->m_FontSizeUnit = kUnitPoint;
    enabled(cmd_FirstSizeItem);
    // The same item in points: its text changes from "1p6" to "18" while the size it stands for
    // stays the same.
    EXPECT_EQ(sizes->GetItemText(sizes->IndexFromCommand(cmd_FirstSizeItem + 5)), "18");
}

TEST(SizeItemTexts, ReadInTheirUnit) {
    struct Case {
        const char* text;
        char unit;
        float points;
    } cases[] = {{"1p6", kUnitPica, 18.0f},
                 {"10.5", kUnitPoint, 10.5f},
                 {"12 pt", kUnitPoint, 12.0f},
                 {"4.2333", kUnitMillimetre, 12.0f},
                 {"0p9", kUnitPica, 9.0f}};
    for (const Case& c : cases) {
        float v = 0;
        ASSERT_TRUE(ParseSizeItemText(c.text, v)) << c.text;
        // The tolerance is for rounded texts: 4.2333 mm times 72 / 25.4 is about 11.9999 points,
        // not quite 12.
        EXPECT_NEAR(SizeItemPoints(v, c.unit), c.points, 0.001f) << c.text;
    }
    float v = 0;
    // A text without a number is refused, which tells the Other item apart from the sizes.
    EXPECT_FALSE(ParseSizeItemText("Other…", v));
}

TEST_F(FontSizeMenus, StyleSetCommandsAreOneStepOnTheFrontDocument) {
    EXPECT_EQ(dynamic_cast<StyleSetTarget*>(w), FrontStyleSetTarget());
    const HUnit factory = e->m_EqDefineSizeTbl[0];
    // Written straight into the table, past the undo history, so the command has something to
    // change and its step is the only one counted.
    e->m_EqDefineSizeTbl[0] = HUnit(kUnitPoint, 20.0f);
    EXPECT_TRUE(enabled(cmd_FactoryStyleSet));
    ASSERT_TRUE(w->ProcessCommand(cmd_FactoryStyleSet));
    EXPECT_EQ(e->m_EqDefineSizeTbl[0], factory);
    EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), 1u);
    EXPECT_TRUE(w->IsModified());
    e->m_ActionMgr->Undo();
    EXPECT_EQ(e->m_EqDefineSizeTbl[0], HUnit(kUnitPoint, 20.0f));
    // Applying what the equation has already records nothing.
    e->m_ActionMgr->Redo();
    // Redo brings the factory sizes back and Clear empties the history, so a count of 0 afterwards
    // shows that the repeated command recorded no step.
    e->m_ActionMgr->Clear();
    w->ProcessCommand(cmd_FactoryStyleSet);
    EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), 0u);
}

} // namespace
