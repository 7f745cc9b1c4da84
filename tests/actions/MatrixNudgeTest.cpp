// Matrix shape changes seen through the QNF line records, and nudge steps
// with their limits.
#include "EditFixture.h"
#include "tests/actions/TreeLinks.h"

#include "actions/MatrixActions.h"
#include "actions/NudgeActions.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

namespace {

constexpr short kMatrixPalette = 13;
constexpr short kMatrix2x2 = 2;
constexpr short kMatrix3x3 = 5;

CEq* FindMatrix(CEq* n) {
    if (!n) return nullptr;
    if (n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_MATRIX) return n;
    for (CEq* c = n->m_Child; c; c = c->m_Next)
        if (CEq* m = FindMatrix(c)) return m;
    return nullptr;
}

std::string Records(const std::string& qnf) {
    std::string out;
    for (size_t at = qnf.find("\\HL("); at != std::string::npos; at = qnf.find("\\HL(", at + 1))
        out += qnf.substr(at, qnf.find(')', at) - at + 1);
    for (size_t at = qnf.find("\\VL("); at != std::string::npos; at = qnf.find("\\VL(", at + 1))
        out += qnf.substr(at, qnf.find(')', at) - at + 1);
    return out;
}

class MatrixTest : public EditTest {
protected:
    CEq* Insert(short item) {
        EXPECT_TRUE(ed->ETemplate(kMatrixPalette, item));
        return FindMatrix(ed->m_Root);
    }
    static void Line(MATRIX_LINE& rec, EQVARIABLE shape, int from, int to) {
        rec.m_From = int16_t(from);
        rec.m_To = int16_t(to);
        rec.m_Line = eq_create_node_variable(shape, 0);
    }
    // A whole QNF text whose equation holds `content`.
    static std::string Whole(const std::string& content) {
        return "\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\CONTENT\r{\r\\B{" + content + "}\r}\r";
    }
};

TEST_F(MatrixTest, InsertedColumnWidensAHorizontalLine) {
    CEq* m = Insert(kMatrix2x2);
    ASSERT_NE(m, nullptr);
    Line(m->GetMatrixInfo()->m_RowLine.Edit(0), EQV_HLINE, 0, 1);
    Line(m->GetMatrixInfo()->m_ColLine.Edit(0), EQV_VLINE, 0, 1);
    Mgr().Clear();
    const std::string before = Qnf();
    EXPECT_EQ(Records(before), "\\HL(23,0,0,1)\\VL(22,0,0,1)");
    // The caret is in the first cell: a column after it.
    ASSERT_TRUE(ed->EMatrix_Add(EQMATRIX_COL, 0));
    EXPECT_EQ(Records(Qnf()), "\\HL(23,0,0,2)\\VL(22,1,0,1)");
    const std::string after = Qnf();
    ASSERT_TRUE(Mgr().Undo());
    EXPECT_EQ(Qnf(), before);
    ASSERT_TRUE(Mgr().Redo());
    EXPECT_EQ(Qnf(), after);
}

TEST_F(MatrixTest, InsertedRowShiftsRowRecords) {
    CEq* m = Insert(kMatrix2x2);
    ASSERT_NE(m, nullptr);
    Line(m->GetMatrixInfo()->m_RowLine.Edit(0), EQV_HLINE, 0, 1);
    Line(m->GetMatrixInfo()->m_ColLine.Edit(1), EQV_VLINE, 0, 1);
    ASSERT_TRUE(ed->EMatrix_Add(EQMATRIX_ROW, 1)); // before the first row
    EXPECT_EQ(Records(Qnf()), "\\HL(23,1,0,1)\\VL(22,1,0,2)");
    EXPECT_EQ(FindMatrix(ed->m_Root)->GetMatrixInfo()->m_Rows, 3);
}

TEST_F(MatrixTest, DeletedRowEmptiesALineThatSpannedOnlyIt) {
    CEq* m = Insert(kMatrix3x3);
    ASSERT_NE(m, nullptr);
    Line(m->GetMatrixInfo()->m_ColLine.Edit(0), EQV_VLINE, 0, 0); // spans row 0 only
    Line(m->GetMatrixInfo()->m_ColLine.Edit(1), EQV_VLINE, 0, 2);
    const std::string before = Qnf();
    ASSERT_TRUE(ed->EMatrix_Del(EQMATRIX_ROW));
    EXPECT_EQ(Records(Qnf()), "\\VL(22,1,0,1)");
    ASSERT_TRUE(Mgr().Undo());
    EXPECT_EQ(Qnf(), before);
}

// A cell of several lines (a pile) that the caret is put in after a change
// takes it in its first line: the caret stands in a box, so that Shift+Tab
// and a paste there work as anywhere.
TEST_F(MatrixTest, TheCaretLandsInTheFirstLineOfAPiledCell) {
    // Two columns, two rows: the first column's lower cell is a pile.
    const std::string matrix = "\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(x)}\\M(3,0){\\B{\\C(a)}\\B{\\C(b)}}}"
                               "\\R(0,1){\\B{\\C(y)}\\B{\\C(z)}}}";
    auto load = [&](const std::string& content) { Load(Whole(content)); };
    auto cell = [&](int column, int row) {
        CEq* col = FindMatrix(ed->m_Root)->m_Child;
        for (int i = 0; i < column; ++i) col = col->m_Next;
        CEq* c = col->m_Child;
        for (int i = 0; i < row; ++i) c = c->m_Next;
        return c;
    };
    auto expectInFirstLineOfPile = [&](const char* what) {
        ASSERT_NE(ed->m_CurrentBox, nullptr) << what;
        EXPECT_EQ(ed->m_CurrentBox->m_Type, EQ_BOX) << what;
        ASSERT_NE(ed->m_CurrentBox->m_Parent, nullptr) << what;
        EXPECT_EQ(ed->m_CurrentBox->m_Parent->m_Type, EQ_MULTIBOX) << what;
        EXPECT_EQ(ed->m_CurrentBox->m_Child->m_Code, unsigned('a')) << what;
        // Shift+Tab and a paste work from there.
        ed->EBackTab();
        EXPECT_EQ(ed->m_CurrentBox->m_Type, EQ_BOX) << what;
        ed->ETab();
        ed->ECopy();
        ed->EPaste();
        EXPECT_EQ(qntest::TreeLinkFault(ed->m_Root), nullptr) << what;
        UndoAll();
    };
    // The first row deleted with the caret in its first cell: the caret goes
    // to the cell now in that row, the pile.
    load(matrix);
    ed->m_CurrentBox = cell(0, 0);
    ed->m_CurrentNode = nullptr;
    ed->ed_set_current_index();
    ASSERT_TRUE(ed->EMatrix_Del(EQMATRIX_ROW));
    expectInFirstLineOfPile("after the row above the pile was deleted");
    // A matrix whose first cell is a pile, replaced by a larger one: the
    // replacement takes that cell, and the caret goes to it.
    load("\\T(47,1,1,0,1){\\R(0,1){\\M(3,0){\\B{\\C(a)}\\B{\\C(b)}}}}");
    CEqn other;
    CEq* otherRoot = other.eq_load(std::string_view(Whole(matrix)), EQSIZE_FULL);
    ASSERT_NE(otherRoot, nullptr);
    CEq* replacement = CEqEdit::ed_copy_node(FindMatrix(otherRoot));
    eq_dispose_all(otherRoot);
    ASSERT_NE(replacement, nullptr);
    ASSERT_TRUE(ed->EMatrix_Change(FindMatrix(ed->m_Root), replacement));
    expectInFirstLineOfPile("after the matrix was replaced");
}

// With the caret in a line of a cell of several lines, every row and column
// step works on that cell's row and column, and is offered.
TEST_F(MatrixTest, StepsFromALineOfAPiledCellChangeTheMatrix) {
    // Two columns, two rows: the second column's upper cell is a pile of a and b.
    const std::string whole = Whole("\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(w)}\\B{\\C(x)}}"
                                    "\\R(0,1){\\M(3,0){\\B{\\C(a)}\\B{\\C(b)}}\\B{\\C(z)}}}");
    struct Case {
        bool add;
        EQMATRIX_ROW_COL which;
        unsigned char before;
        int columns, rows;
    } cases[] = {
        {true, EQMATRIX_ROW, 0, 2, 3}, {true, EQMATRIX_COL, 0, 3, 2}, {true, EQMATRIX_ROW, 1, 2, 3},
        {true, EQMATRIX_COL, 1, 3, 2}, {false, EQMATRIX_ROW, 0, 2, 1}, {false, EQMATRIX_COL, 0, 1, 2},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.add ? "add " : "delete ") +
                                 (c.which == EQMATRIX_COL ? "column" : "row") + (c.before ? " before" : "");
        Load(whole);
        CEq* pile = FindMatrix(ed->m_Root)->m_Child->m_Next->m_Child;
        ASSERT_EQ(pile->m_Type, EQ_MULTIBOX);
        ed->m_CurrentBox = pile->m_Child->m_Next; // the line holding b
        ed->m_CurrentNode = ed->m_CurrentBox->m_Child;
        ed->ed_set_current_index();
        EXPECT_TRUE(c.add ? MatrixCanAdd(*ed, c.which) : MatrixCanDelete(*ed, c.which)) << what;
        ASSERT_TRUE(c.add ? ed->EMatrix_Add(c.which, c.before) : ed->EMatrix_Del(c.which)) << what;
        const MATRIX_INFO* mi = FindMatrix(ed->m_Root)->GetMatrixInfo();
        EXPECT_EQ(mi->m_Columns, c.columns) << what;
        EXPECT_EQ(mi->m_Rows, c.rows) << what;
        EXPECT_EQ(qntest::TreeLinkFault(ed->m_Root), nullptr) << what;
        // The pile itself is kept whole where it is not deleted.
        if (c.add) { EXPECT_NE(Qnf().find("\\M(3,0){\\B{\\C(a)}\\B{\\C(b)}}"), std::string::npos) << what; }
    }
}

TEST_F(MatrixTest, TheOnlyRowAndThe33rdColumnAreRefused) {
    ASSERT_TRUE(ed->ETemplate(kMatrixPalette, 0)); // two columns, one row
    const unsigned steps = Mgr().GetUndoCount();
    EXPECT_FALSE(MatrixCanDelete(*ed, EQMATRIX_ROW));
    EXPECT_FALSE(ed->EMatrix_Del(EQMATRIX_ROW));
    EXPECT_EQ(Mgr().GetUndoCount(), steps);
    int columns = FindMatrix(ed->m_Root)->GetMatrixInfo()->m_Columns;
    while (columns < EQ_MATRIX_MAX) {
        ASSERT_TRUE(ed->EMatrix_Add(EQMATRIX_COL, 0));
        ++columns;
    }
    EXPECT_FALSE(MatrixCanAdd(*ed, EQMATRIX_COL));
    EXPECT_FALSE(ed->EMatrix_Add(EQMATRIX_COL, 0));
    EXPECT_EQ(FindMatrix(ed->m_Root)->GetMatrixInfo()->m_Columns, EQ_MATRIX_MAX);
    UndoAll();
    RedoAll();
    EXPECT_EQ(FindMatrix(ed->m_Root)->GetMatrixInfo()->m_Columns, EQ_MATRIX_MAX);
}

TEST(NudgeStep, OnePixelAtTheViewRate) {
    struct Case {
        int16_t rate, step;
    } cases[] = {{100, 32}, {200, 16}, {300, 11}, {64, 50}};
    for (const Case& c : cases) EXPECT_EQ(CAction_NudgeStep::StepAt(c.rate), c.step) << c.rate;
}

class NudgeTest : public EditTest {
protected:
    CEq* TypeAndSelect() {
        Type("x");
        EventRecord ev = ed_key_event(123, 0, 0x200);
        ed->ed_do_key(&ev);
        EXPECT_TRUE(ed->m_Blocking);
        return ed->m_CurrentBox->m_Child;
    }
};

TEST_F(NudgeTest, StepsFollowTheViewRate) {
    CEq* x = TypeAndSelect();
    for (int16_t rate : {100, 200, 300, 64}) {
        x->m_NudgeX = 0;
        ed->m_ViewRate = rate;
        ASSERT_TRUE(ed->ENudge_Right());
        EXPECT_EQ(x->m_NudgeX, CAction_NudgeStep::StepAt(rate)) << rate;
    }
}

TEST_F(NudgeTest, UndoGivesEachNodeItsOwnOffsetAtTheLimit) {
    CEq* x = TypeAndSelect();
    x->m_NudgeX = 310;
    ASSERT_TRUE(ed->ENudge_Right()); // refused by the limit, still one step
    EXPECT_EQ(x->m_NudgeX, 310);
    ed->m_EdFlags = 0;
    ASSERT_TRUE(Mgr().Undo());
    EXPECT_EQ(x->m_NudgeX, 310); // not 278
    EXPECT_TRUE(ed->m_EdFlags & ED_FLAG_MODIFIED);
    // A capped absolute offset comes back to the offset before it.
    x->m_NudgeX = 4;
    x->m_NudgeY = 4;
    ASSERT_TRUE(ed->ENudge_Set(400, -20));
    EXPECT_EQ(x->m_NudgeX, 320);
    EXPECT_EQ(x->m_NudgeY, -20);
    ed->m_EdFlags = 0;
    ASSERT_TRUE(Mgr().Undo());
    EXPECT_EQ(x->m_NudgeX, 4);
    EXPECT_EQ(x->m_NudgeY, 4);
    EXPECT_TRUE(ed->m_EdFlags & ED_FLAG_MODIFIED);
    ASSERT_TRUE(Mgr().Redo());
    EXPECT_EQ(x->m_NudgeX, 320);
    // Without a selection nothing is recorded.
    ed->m_Blocking = 0;
    const unsigned steps = Mgr().GetUndoCount();
    EXPECT_FALSE(ed->ENudge_Left());
    EXPECT_EQ(Mgr().GetUndoCount(), steps);
}

} // namespace
