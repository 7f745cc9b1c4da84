// A matrix holds one rule a row (or column) boundary; a text that rules one
// boundary in pieces (a broken rule, "\HL(23,0,0,1)\HL(23,0,3,3)") keeps
// every piece: the rule read spans them all, and a gap ruled over is said.
#include <gtest/gtest.h>

#include <string>

#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

namespace {

// A QNF text of one 4 x 4 matrix with the given rules, in the current
// version.
std::string RuledMatrixText(const std::string& rules) {
    const std::string column = "\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}\\B{\\C(d)}}";
    return "\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{\\T(47,4,4,0,1){" + rules +
           column + column + column + column + "}}\r}\r";
}

TEST(MatrixRuleJoin, EveryPieceOfARuleOnOneBoundaryIsKept) {
    const struct {
        const char* rules;
        bool rowTable; // the boundary is a row's (\HL) or a column's (\VL)
        int index, from, to;
        unsigned shape;
        bool gapSaid; // the user is told that a gap was ruled over
    } cases[] = {
        {"\\HL(23,0,0,1)\\HL(23,0,3,3)", true, 0, 0, 3, 23, true},
        {"\\HL(23,1,2,3)\\HL(23,1,0,1)", true, 1, 0, 3, 23, false},
        {"\\HL(23,2,0,2)\\HL(25,2,1,3)", true, 2, 0, 3, 25, false},
        {"\\HL(23,0,0,0)\\HL(23,0,2,2)\\HL(23,0,3,3)", true, 0, 0, 3, 23, true},
        {"\\VL(22,1,0,0)\\VL(22,1,3,3)", false, 1, 0, 3, 22, true},
        // One rule alone is read as it is.
        {"\\HL(23,0,1,2)", true, 0, 1, 2, 23, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        CEqn e;
        CEq* root = e.eq_load(RuledMatrixText(c.rules), 0);
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->m_Child, nullptr);
        MATRIX_INFO* mi = root->m_Child->GetMatrixInfo();
        ASSERT_NE(mi, nullptr);
        const MATRIX_LINE& rule = c.rowTable ? mi->m_RowLine[c.index] : mi->m_ColLine[c.index];
        ASSERT_NE(rule.m_Line, nullptr);
        EXPECT_EQ(rule.m_From, c.from);
        EXPECT_EQ(rule.m_To, c.to);
        EXPECT_EQ(rule.m_Line->m_SubType, c.shape);
        const std::string& notes = CEqn::LastLoadNotes();
        EXPECT_EQ(notes.find("joined into one rule across the gap") != std::string::npos, c.gapSaid) << notes;
        e.SetContent(root, 0);
    }
}

} // namespace
