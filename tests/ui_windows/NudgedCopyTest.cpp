// A copy of a nudged selection is pasted into the copy's own editor: the
// nodes it frees never stay in that editor's nudge registry.
#include "editor/CEqEdit.h"
#include "foundation/HString.h"
#include "tests/document_ui/DocumentUiSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(NudgedCopy, TheScratchEditorKeepsNoFreedNode) {
    CEqFrameWnd* w = dut::makeWindow();
    ASSERT_TRUE(w->GetView()->LoadQnf(dut::qnfOf("\\B{\\C(x)\\C(y)}")));
    CEqEdit* e = w->GetEditor();
    for (bool whole : {true, false}) {
        if (whole)
            e->ed_select_all();
        else
            e->ed_select_all(), e->ENudge_Set(0, 0);
        ASSERT_TRUE(e->m_Blocking);
        ASSERT_TRUE(e->ENudge_Right());
        HString out;
        ASSERT_TRUE(e->ed_block_to_export(out));
        std::unique_ptr<CEqEdit> scratch(e->ed_make_scratch(std::string(out.c_str(), std::size_t(out.length()))));
        ASSERT_NE(scratch, nullptr);
        HRect r, f;
        scratch->eq_get_all_frame(r, f); // walks the nudge registry
        EXPECT_GT(r.right - r.left, 0);
    }
    w->DoClose();
    qntest::ProcessEvents();
}

} // namespace
