// A template selected whole (by a double click or by Shift and an arrow) is
// the one the template commands change, as the one around the caret is.
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned kSelectLeft = 123;
constexpr uint16_t kSelectShift = 0x200;

enum class Select { DoubleClick, ShiftLeft, TwoNodes };

void selectBeforeCaret(CEqEdit& e, Select how) {
    switch (how) {
    case Select::DoubleClick: ASSERT_TRUE(e.ed_do_dbl_click()); break;
    case Select::ShiftLeft: et::key(e, kSelectLeft, 0, kSelectShift); break;
    case Select::TwoNodes: et::key(e, kSelectLeft, 0, kSelectShift), et::key(e, kSelectLeft, 0, kSelectShift); break;
    }
}

TEST(SelectedTemplate, AFenceSelectedWholeIsTheOneItsCommandsChange) {
    et::EditorFixture fixture;
    struct Case {
        const char* what;
        const char* body; // a, then the fence
        Select how;
        bool vertical;
        const char* changed; // what the fence holds after the change; null: unchanged
    } cases[] = {
        {"(x) double-clicked", "\\B{\\C(a)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}", Select::DoubleClick, true,
         "\\V(5)\\V(6)"},
        {"(x) by Shift+Left", "\\B{\\C(a)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}", Select::ShiftLeft, true, "\\V(5)\\V(6)"},
        {"over brace by Shift+Left", "\\B{\\C(a)\\T(46){\\B{\\C(x)}\\V(15)}}", Select::ShiftLeft, false, "\\V(17)"},
        {"a and (x) selected", "\\B{\\C(a)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}", Select::TwoNodes, true, nullptr},
    };
    for (const Case& c : cases) {
        auto e = et::editor(c.body);
        et::caret(*e, e->m_Root, 1); // after the fence
        selectBeforeCaret(*e, c.how);
        CEq* fence = e->m_Root->m_Child->m_Next;
        EXPECT_EQ(e->ed_selected_node(), c.changed ? fence : nullptr) << c.what;
        const bool done = c.vertical ? e->EChange_Fence_Type(EQVARIABLE(5), EQVARIABLE(6))
                                     : e->EChange_Horizontal_Fence(EQVARIABLE(17), EQVARIABLE(-1), false);
        EXPECT_EQ(done, c.changed != nullptr) << c.what;
        if (c.changed) { EXPECT_NE(et::content(*e).find(c.changed), std::string::npos) << c.what << et::content(*e); }
    }
}

} // namespace
