// Palette items that ask a dialog first, answered by a script through the
// application's dialog service: what each dialog shows, what its answer
// inserts or changes, and that Cancel changes nothing.
#include "ui/PaletteDialogService.h"
#include "actions/CActionMgr.h"
#include "document/FenceTypeDialogs.h"
#include "document/MatrixDialog.h"
#include "model/NodeFactory.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UAnswerService.h"
#include "tests/document_ui/DocumentUiSupport.h"
#include "ui/PaneClasses.h"

#include <gtest/gtest.h>

namespace {

using Step = ScriptedAnswers::DialogStep;

// Palette and cell of the items that open a dialog.
constexpr short kFencePalette = 0, kFenceDialogItem = 23;
constexpr short kLargeOpPalette = 8, kSumDialogItem = 40;
constexpr short kBoxPalette = 14, kFrameDialogItem = 9;
constexpr short kMatrixPalette = 13, kOneRowItem = 9, kOneColumnItem = 10, kMatrixItem = 11;

Step press(MessageT m) {
    return [m](LDialogBox&) { return m; };
}

class PaletteDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        w = dut::makeWindow();
        URegistrar::RegisterClasses(PaneClasses());
        e = w->GetEditor();
        previous = qn_editor::setDialogService(&service);
    }
    void TearDown() override {
        qn_editor::setDialogService(previous);
        w->DoClose();
        qntest::ProcessEvents();
    }
    void load(const std::string& body) { ASSERT_TRUE(w->GetView()->LoadQnf(dut::qnfOf(body))) << body; }
    // Runs a palette item with its dialog answered by the steps; every step is used.
    bool item(short palette, short cell, std::vector<Step> steps) {
        ScriptedAnswers script;
        for (Step& s : steps) script.PushDialogStep(std::move(s));
        const bool done = e->ETemplate(palette, cell);
        EXPECT_EQ(script.shortfall, 0) << palette << "/" << cell;
        return done;
    }
    // The equation's first template, depth first (null: none).
    CEq* first() const { return firstTemplate(e->m_Root); }
    static CEq* firstTemplate(CEq* n) {
        for (; n; n = n->m_Next) {
            if (n->m_Type == EQ_TEMPLATE) return n;
            if (CEq* t = firstTemplate(n->m_Child)) return t;
        }
        return nullptr;
    }
    CEqFrameWnd* w = nullptr;
    CEqEdit* e = nullptr;
    PaletteDialogService service;
    qn_editor::DialogService* previous = nullptr;
};

CEq* childOfType(CEq* t, EQTYPE type) {
    for (CEq* c = t ? t->m_Child : nullptr; c; c = c->m_Next)
        if (c->m_Type == type) return c;
    return nullptr;
}

bool on(LDialogBox& d, PaneIDT id) { return d.FindPaneByIDT<LControl>(id)->GetValue() != 0; }

TEST_F(PaletteDialogs, MatrixItemsStartWithTheirShapeAndBuildTheAnswer) {
    struct Case {
        short cell;
        int rows, columns;
    };
    for (const Case& c : {Case{kOneRowItem, 1, 4}, Case{kOneColumnItem, 4, 1}, Case{kMatrixItem, 4, 4}}) {
        load("\\B{}");
        ASSERT_TRUE(item(kMatrixPalette, c.cell, {[&](LDialogBox& d) {
                             auto& m = dynamic_cast<CEqDlgMatrix&>(d);
                             EXPECT_EQ(m.Settings().rows, c.rows) << c.cell;
                             EXPECT_EQ(m.Settings().columns, c.columns) << c.cell;
                             // Three columns, with a line under the first row.
                             m.Set_Row_Column(short(m.Settings().rows), 3);
                             m.Settings().rowLines[0] = {1, 0, 2, 0};
                             m.Settings().equalWidth = 1;
                             return msg_OK;
                         }}));
        CEq* matrix = first();
        ASSERT_NE(matrix, nullptr);
        ASSERT_EQ(matrix->m_SubType, EQTEMP_MATRIX);
        MATRIX_INFO* mi = matrix->GetMatrixInfo();
        EXPECT_EQ(mi->m_Rows, c.rows);
        EXPECT_EQ(mi->m_Columns, 3);
        EXPECT_EQ(mi->m_EqualWidth, 1);
        if (c.rows > 1) {
            EXPECT_NE(mi->m_RowLine[0].m_Line, nullptr);
            EXPECT_EQ(mi->m_RowLine[0].m_To, 2);
        }
        // The caret waits in the first cell.
        EXPECT_EQ(e->m_CurrentBox, matrix->m_Child->m_Child);
        // One undo step takes it away.
        e->m_ActionMgr->Undo();
        EXPECT_EQ(first(), nullptr);
    }
    // Cancel inserts nothing.
    load("\\B{}");
    EXPECT_FALSE(item(kMatrixPalette, kMatrixItem, {press(msg_Cancel)}));
    EXPECT_EQ(first(), nullptr);
}

TEST_F(PaletteDialogs, MatrixLineOfALoadedRecordStaysInsideTheMatrix) {
    // A record set without being cut to the counts reaches to cell 31; the
    // line is cut to the last column.
    ScriptedAnswers script;
    StDialogHandler h(kMatrixDialogLayout, nullptr);
    auto& d = dynamic_cast<CEqDlgMatrix&>(*h.GetDialog());
    d.Set_Row_Column(2, 3);
    d.Settings().rowLines[0] = {1, 1, 31, 0};
    d.Settings().columnLines[1] = {1, 5, 0, 0};
    d.Settings().columnLines[2] = {1, 2, 4, 0}; // starts below the last row
    CEq* m = d.Make_Matrix();
    ASSERT_NE(m, nullptr);
    MATRIX_INFO* mi = m->GetMatrixInfo();
    EXPECT_EQ(mi->m_RowLine[0].m_From, 1);
    EXPECT_EQ(mi->m_RowLine[0].m_To, 2);
    EXPECT_EQ(mi->m_ColLine[1].m_From, 0);
    EXPECT_EQ(mi->m_ColLine[1].m_To, 1);
    EXPECT_EQ(mi->m_ColLine[2].m_Line, nullptr);
    eq_delete_all(m);
}

TEST_F(PaletteDialogs, LargeOperatorDialog) {
    // No operator around: \bigsqcup is on and the check box is off and disabled.
    load("\\B{}");
    ASSERT_TRUE(item(kLargeOpPalette, kSumDialogItem, {[](LDialogBox& d) {
                         EXPECT_TRUE(on(d, kFirstChoicePane + 7));
                         auto* change = d.FindPaneByIDT<LStdCheckBox>(kChangeEnclosingPane);
                         EXPECT_FALSE(change->IsEnabled());
                         EXPECT_EQ(change->GetValue(), 0);
                         d.FindPaneByIDT<LStdRadioButton>(kFirstChoicePane + 2)->SetValue(1);
                         return msg_OK;
                     }}));
    CEq* op = first();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->m_SubType, EQTEMP_OP_BOX);
    CEq* sign = childOfType(op, EQ_LARGE_SYMBOL);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->m_SubType, 609u); // \sum
    // The caret inside it: the sum is on, the check box on; choosing the
    // product changes the operator without a new template.
    const unsigned undoBefore = e->m_ActionMgr->GetUndoCount();
    ASSERT_FALSE(item(kLargeOpPalette, kSumDialogItem, {[](LDialogBox& d) {
                          EXPECT_TRUE(on(d, kFirstChoicePane + 2));
                          EXPECT_TRUE(on(d, kChangeEnclosingPane));
                          d.FindPaneByIDT<LStdRadioButton>(kFirstChoicePane + 3)->SetValue(1);
                          return msg_OK;
                      }}));
    EXPECT_EQ(first(), op);
    EXPECT_EQ(childOfType(op, EQ_LARGE_SYMBOL)->m_SubType, 515u); // \prod
    EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), undoBefore + 1);
    // Cancel changes nothing.
    EXPECT_FALSE(item(kLargeOpPalette, kSumDialogItem, {press(msg_Cancel)}));
    EXPECT_EQ(childOfType(op, EQ_LARGE_SYMBOL)->m_SubType, 515u);
    EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), undoBefore + 1);
}

TEST_F(PaletteDialogs, FrameStyleDialog) {
    load("\\B{}");
    ASSERT_TRUE(item(kBoxPalette, kFrameDialogItem, {[](LDialogBox& d) {
                         EXPECT_TRUE(on(d, kFirstChoicePane + 10));
                         EXPECT_FALSE(d.FindPaneByIDT<LStdCheckBox>(kChangeEnclosingPane)->IsEnabled());
                         d.FindPaneByIDT<LStdRadioButton>(kFirstChoicePane + BOXSTYLE_DIAMOND)->SetValue(1);
                         return msg_OK;
                     }}));
    CEq* box = first();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_SubType, EQTEMP_BOX);
    CEq* frame = childOfType(box, EQ_VARIABLE);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_ShapeStyle, BOXSTYLE_DIAMOND);
    // Cancel leaves it.
    load("\\B{}");
    EXPECT_FALSE(item(kBoxPalette, kFrameDialogItem, {press(msg_Cancel)}));
    EXPECT_EQ(first(), nullptr);
}

TEST_F(PaletteDialogs, FenceDialogInsertsTheChosenPair) {
    load("\\B{}");
    ASSERT_TRUE(item(kFencePalette, kFenceDialogItem, {[](LDialogBox& d) {
                         // A new fence starts as a pair of parentheses, the change box off.
                         EXPECT_TRUE(on(d, 1000));
                         EXPECT_TRUE(on(d, 1514));
                         d.FindPaneByIDT<LStdRadioButton>(1001)->SetValue(1); // left bracket
                         d.FindPaneByIDT<LStdRadioButton>(1528)->SetValue(1); // no right shape
                         return msg_OK;
                     }}));
    CEq* fence = first();
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->m_SubType, EQTEMP_LEFT);
}

} // namespace
