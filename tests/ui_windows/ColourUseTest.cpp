// The colour-use walks: in the whole equation and in selections of one row,
// of several lines and of whole lines, through nested templates, accents,
// framed boxes and matrix lines; none goes past the end of a row.
#include "ui/ColourUse.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/ColorTable.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ColourUse : public ::testing::Test {
protected:
    void SetUp() override {
        eqn.m_ColorTable->appendAtEnd(CColorTable::kFactoryColors[2]);
        eqn.m_ColorTable->appendAtEnd(CColorTable::kFactoryColors[3]);
        eqn.m_ColorTable->appendAtEnd(CColorTable::kFactoryColors[4]);
    }
    void load(const std::string& body) {
        const std::string text = "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r" + body + "\r}\r";
        CEq* root = eqn.eq_load(text, 0);
        ASSERT_NE(root, nullptr) << body;
        eqn.SetContent(root, 0);
    }
    unsigned indexOf(std::uint32_t uid) const { return eqn.m_ColorTable->getIndexFromUID(uid); }
    // The k-th node (from 0) of a box.
    static CEq* nth(CEq* box, int k) {
        CEq* n = box->m_Child;
        while (n && k-- > 0) n = n->m_Next;
        return n;
    }
    CEqn eqn;
    const std::uint32_t red = CColorTable::kFactoryColors[2].uid;
    const std::uint32_t green = CColorTable::kFactoryColors[3].uid;
    const std::uint32_t blue = CColorTable::kFactoryColors[4].uid;
};

TEST_F(ColourUse, WholeEquation) {
    load("\\B{\\C(a)\\T(1,3){\\B{\\C(b)}\\V(7)\\V(8)}\\C(c)}");
    CEq* line = eqn.m_Root;
    CEq* fence = nth(line, 1);
    ASSERT_NE(fence, nullptr);
    // Nothing coloured yet.
    EXPECT_FALSE(IsColourUsedInDocument(eqn, indexOf(red)));
    // A character deep inside the fence.
    fence->m_Child->m_Child->m_Color = red;
    EXPECT_TRUE(IsColourUsedInDocument(eqn, indexOf(red)));
    EXPECT_FALSE(IsColourUsedInDocument(eqn, indexOf(green)));
    // The equation's background.
    eqn.m_EqBkColor = green;
    EXPECT_TRUE(IsColourUsedInDocument(eqn, indexOf(green)));
    // A box's background.
    fence->m_Child->m_BkColor = blue;
    EXPECT_TRUE(IsColourUsedInDocument(eqn, indexOf(blue)));
    // Indexes outside the table are not used.
    EXPECT_FALSE(IsColourUsedInDocument(eqn, 999));
}

TEST_F(ColourUse, SelectionsWithinOneRow) {
    load("\\B{\\C(a)\\C(b)\\C(c)\\C(d)}");
    CEq* box = eqn.m_Root;
    nth(box, 0)->m_Color = red;   // a
    nth(box, 3)->m_Color = green; // d
    EQSELECTION sel;
    sel.block = true;
    sel.startBox = sel.endBox = box;
    struct Case {
        int from, to; // the nodes after which the ends lie, -1 for the box's start
        bool redUsed, greenUsed;
    };
    const Case cases[] = {
        {-1, 3, true, true},  // everything
        {0, 2, false, false}, // b and c
        {2, 0, false, false}, // the same, ends the other way round
        {-1, 0, true, false}, // a
        {2, 3, false, true},  // d
        {1, 1, false, false}, // empty
    };
    for (const Case& c : cases) {
        sel.startPos = c.from < 0 ? nullptr : nth(box, c.from);
        sel.startIndex = c.from + 1;
        sel.endPos = c.to < 0 ? nullptr : nth(box, c.to);
        sel.endIndex = c.to + 1;
        EXPECT_EQ(IsColourUsedInSelection(eqn, sel, indexOf(red)), c.redUsed) << c.from << "-" << c.to;
        EXPECT_EQ(IsColourUsedInSelection(eqn, sel, indexOf(green)), c.greenUsed) << c.from << "-" << c.to;
    }
    // No block, or an index outside the table: not used.
    sel.block = false;
    EXPECT_FALSE(IsColourUsedInSelection(eqn, sel, indexOf(red)));
    sel.block = true;
    EXPECT_FALSE(IsColourUsedInSelection(eqn, sel, 500));
}

TEST_F(ColourUse, SelectionsOverLinesStopAtTheirEnd) {
    load("\\M(3,0){\\B{\\C(a)\\C(b)}\\B{\\C(c)}\\B{\\C(d)\\C(e)}}");
    CEq* mb = eqn.m_Root;
    ASSERT_EQ(mb->m_Type, EQ_MULTIBOX);
    CEq* l1 = mb->m_Child;
    CEq* l2 = l1->m_Next;
    CEq* l3 = l2->m_Next;
    ASSERT_NE(l3, nullptr);
    nth(l2, 0)->m_Color = red;  // c, a whole line in between
    nth(l3, 1)->m_Color = blue; // e, after the end of the selection
    EQSELECTION sel;
    sel.block = true;
    sel.startBox = l1;
    sel.startPos = nth(l1, 0);
    sel.startLine = 0;
    sel.endBox = l3;
    sel.endPos = nth(l3, 0);
    sel.endLine = 2;
    EXPECT_TRUE(IsColourUsedInSelection(eqn, sel, indexOf(red)));
    EXPECT_FALSE(IsColourUsedInSelection(eqn, sel, indexOf(blue)));
    // Recorded the other way round: the same answers.
    std::swap(sel.startBox, sel.endBox);
    std::swap(sel.startPos, sel.endPos);
    std::swap(sel.startLine, sel.endLine);
    EXPECT_TRUE(IsColourUsedInSelection(eqn, sel, indexOf(red)));
    EXPECT_FALSE(IsColourUsedInSelection(eqn, sel, indexOf(blue)));
    // Ends whose boxes are not on one sibling chain end the walk at the
    // chain's end instead of running past it.
    sel.startBox = l3;
    sel.startLine = 0;
    sel.startPos = nullptr;
    sel.endBox = l1;
    sel.endLine = 2;
    sel.endPos = nth(l1, 0);
    EXPECT_FALSE(IsColourUsedInSelection(eqn, sel, indexOf(green)));
}

TEST_F(ColourUse, TheWriterWritesOnlyUsedColours) {
    InstallColourUseHooks();
    load("\\B{\\C(a)\\C(b)}");
    CEq* box = eqn.m_Root;
    nth(box, 1)->m_Color = green;
    EQSELECTION sel;
    sel.block = true;
    sel.startBox = sel.endBox = box;
    sel.startPos = nullptr;
    sel.startIndex = 0;
    sel.endPos = nth(box, 1);
    sel.endIndex = 2;
    HString out;
    ASSERT_TRUE(eqn.ed_block_to_export(out, sel));
    const std::string text(out.c_str(), std::size_t(out.length()));
    auto has = [&](std::uint32_t uid) { return text.find("\\CLR(" + std::to_string(uid) + ",") != std::string::npos; };
    EXPECT_TRUE(has(green)) << text;
    EXPECT_FALSE(has(red)) << text;
    EXPECT_FALSE(has(blue)) << text;
    qn_model::hooks().colorUsedInSelection = nullptr;
    qn_model::hooks().colorUsedInDocument = nullptr;
}

} // namespace
