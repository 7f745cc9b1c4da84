#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlComment.h"
#include "MlTestElements.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts destructions in the order they happen.
struct Tracker : CMlBase {
    // The log is borrowed, so it has to outlive the tree that owns the tracker.
    Tracker(std::vector<int>* log, int id) : m_log(log), m_id(id) {}
    ~Tracker() override { m_log->push_back(m_id); }
    std::vector<int>* m_log;
    int m_id;
};

// The box holding 2 and 3 sits between 1 and 4, so the log 1, 2, 3, 4 shows that a nested box's
// children are freed at the box's own place, not after its siblings.
TEST(MlElementModel, TemplateOwnsAndFreesChildrenFrontToBack) {
    std::vector<int> log;
    {
        CMlTemplate t;
        auto* inner = new CMlBox;
        inner->AddChild(new Tracker(&log, 2));
        inner->AddChild(new Tracker(&log, 3));
        t.AddChild(new Tracker(&log, 1));
        t.AddChild(inner);
        t.AddChild(new Tracker(&log, 4));
        EXPECT_EQ(t.GetNumOfChildren(), 3);
        EXPECT_EQ(t.GetChild(1), inner);
        EXPECT_EQ(inner->GetParent(), &t);
        // An index past the end or below zero gives null, so callers can probe for a child without
        // checking the count first.
        EXPECT_EQ(t.GetChild(3), nullptr);
        EXPECT_EQ(t.GetChild(-1), nullptr);
    }
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
}

// Nothing is expected explicitly: the test passes if the delete returns. A destructor calling
// itself once per level would need 200000 nested frames and could exhaust the stack. Each level
// also carries a leaf before the next box, so siblings and depth are both covered.
TEST(MlElementModel, DeepTreesAreFreedWithoutRecursion) {
    auto* root = new CMlBox;
    CMlBox* current = root;
    for (int i = 0; i < 200000; ++i) {
        auto* next = new CMlBox;
        current->AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "x"));
        current->AddChild(next);
        current = next;
    }
    delete root;
}

TEST(MlElementModel, RemovedChildrenStayAliveForTheCaller) {
    CMlTemplate t;
    // Removing from an empty template is allowed and changes nothing.
    t.RemoveLastChild();
    EXPECT_EQ(t.GetNumOfChildren(), 0);
    auto* a = new FakeLeaf(ML_TYPE_CHARACTER, "a");
    auto* b = new FakeLeaf(ML_TYPE_SYMBOL, "b");
    t.AddChild(a);
    t.AddChild(b);
    t.RemoveLastChild();
    // Removal only detaches: the template no longer frees the element, so the test must take it
    // over or it would leak.
    std::unique_ptr<CMlBase> ownB(b);
    EXPECT_EQ(t.GetNumOfChildren(), 1);
    t.RemoveAllChildren();
    std::unique_ptr<CMlBase> ownA(a);
    EXPECT_EQ(t.GetNumOfChildren(), 0);
    // An element that still has an owner is refused by AddChild, so being accepted here shows that
    // removal also ended the old ownership.
    CMlBox moved;
    moved.AddChild(ownA.release());
    EXPECT_EQ(moved.GetChild(0)->GetParent(), &moved);
}

// Both refused calls leave the tree as it was. Accepting the first would have two parents free the
// same leaf; accepting the second would make a cycle.
TEST(MlElementModel, AnElementHasOneOwner) {
    CMlBox outer;
    auto* inner = new CMlBox;
    auto* leaf = new FakeLeaf(ML_TYPE_CHARACTER, "x");
    outer.AddChild(inner);
    inner->AddChild(leaf);
    outer.AddChild(leaf);   // already owned by inner
    inner->AddChild(inner); // itself
    EXPECT_EQ(outer.GetNumOfChildren(), 1);
    EXPECT_EQ(inner->GetNumOfChildren(), 1);
    EXPECT_EQ(leaf->GetParent(), inner);
}

TEST(MlElementModel, TypeQuestions) {
    CMlBox row;
    EXPECT_FALSE(row.HasSingleLetter());
    auto* symbol = new FakeLeaf(ML_TYPE_SYMBOL, "s");
    row.AddChild(symbol);
    EXPECT_TRUE(row.HasSingleLetter());
    // The element counts among its own siblings: the symbol is the only child, yet the answer for
    // its own type is true.
    EXPECT_TRUE(symbol->HasSiblingType(ML_TYPE_SYMBOL));
    EXPECT_FALSE(symbol->HasSiblingType(ML_TYPE_SPACE));
    row.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "xy"));
    EXPECT_FALSE(row.HasSingleLetter());
    EXPECT_TRUE(row.HasChildrenType(ML_TYPE_CHARACTER));
    EXPECT_EQ(row.GetType(), ML_TYPE_BOX);
    EXPECT_EQ(CMlTemplate().GetType(), ML_TYPE_NONE);
    EXPECT_EQ(CMlComment("c").GetType(), ML_TYPE_NONE);
}

// An only child that is a box already supplies the \B{...}, so it is passed through unwrapped. A
// second child, or an only child that is no box, brings the outer wrapper back.
TEST(MlElementModel, QnfOfContainersWrapsInABoxUnlessASingleRow) {
    const st_import_param p{};
    CMlTemplate empty;
    EXPECT_EQ(empty.GenerateQnf(p), "\\B{}");

    CMlTemplate outer;
    auto* row = new CMlBox;
    row->AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "\\C(x)"));
    row->AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "\\C(y)"));
    outer.AddChild(row);
    EXPECT_EQ(row->GenerateQnf(p), "\\B{\\C(x)\\C(y)}");
    EXPECT_EQ(outer.GenerateQnf(p), "\\B{\\C(x)\\C(y)}");
    outer.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "\\C(z)"));
    EXPECT_EQ(outer.GenerateQnf(p), "\\B{\\B{\\C(x)\\C(y)}\\C(z)}");

    CMlTemplate single;
    single.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, "\\C(x)"));
    EXPECT_EQ(single.GenerateQnf(p), "\\B{\\C(x)}");
    // Only QNF needs an empty box for an empty container; the other formats write nothing.
    EXPECT_EQ(empty.GenerateLatex({}), "");
    EXPECT_EQ(empty.GenerateAsciiMath({}), "");
    EXPECT_EQ(empty.GenerateMathSpeech({}), "");
}

// A size of -1 means unset. Level 1 changes nothing, level 2 applies the first size and unit, and
// level 3 the second pair. A leaf without any record stays without one.
TEST(MlElementModel, ScriptSizesReachOnlyUnsizedLeavesBelowLevelOne) {
    CMlBox root;
    auto* sized = new FakeLeaf(ML_TYPE_CHARACTER, "a");
    sized->SetAttribute(MakeAttribute(2, 1, 14.0, 4, 0));
    auto* unsized = new FakeLeaf(ML_TYPE_CHARACTER, "b");
    unsized->SetAttribute(MakeAttribute(2, 1, -1.0, 4, 0));
    auto* inheriting = new FakeLeaf(ML_TYPE_CHARACTER, "c");
    root.AddChild(sized);
    root.AddChild(unsized);
    root.AddChild(inheriting);

    int level = 1;
    root.SetMathMLScriptFontSize(level, 70, "%", 50, "%");
    EXPECT_EQ(unsized->GetAttribute().m_dSize, -1.0);
    level = 2;
    root.SetMathMLScriptFontSize(level, 70, "%", 50, "%");
    EXPECT_EQ(unsized->GetAttribute().m_dSize, 70);
    EXPECT_EQ(unsized->GetAttribute().m_strSizeUnit, "%");
    EXPECT_EQ(sized->GetAttribute().m_dSize, 14.0);
    EXPECT_FALSE(inheriting->GetAttribute().m_bExist);

    // A fresh leaf is needed, since the earlier one now holds 70 and would count as sized.
    auto* deep = new FakeLeaf(ML_TYPE_CHARACTER, "d");
    deep->SetAttribute(MakeAttribute(2, 1, -1.0, 4, 0));
    root.AddChild(deep);
    level = 3;
    root.SetMathMLScriptFontSize(level, 70, "%", 50, "pt");
    EXPECT_EQ(deep->GetAttribute().m_dSize, 50);
    EXPECT_EQ(deep->GetAttribute().m_strSizeUnit, "pt");
}

TEST(MlElementModel, FaceDefaultsAndPhantomColourReachLeavesOnly) {
    CMlBox root;
    CMlAttribute rootAttribute = MakeAttribute(-1, -1, 12, -1, 0);
    root.SetAttribute(rootAttribute);
    auto* leaf = new FakeLeaf(ML_TYPE_CHARACTER, "a");
    leaf->SetAttribute(MakeAttribute(2, 1, 12, -1, 0));
    auto* bold = new FakeLeaf(ML_TYPE_CHARACTER, "b");
    bold->SetAttribute(MakeAttribute(2, 1, 12, 2, 0));
    root.AddChild(leaf);
    root.AddChild(bold);
    // Only the leaf's unset face (-1) becomes 0; the bold leaf keeps 2 and the container keeps its
    // -1.
    root.SetFontFaceDefaultToNone();
    EXPECT_EQ(root.GetAttribute().m_iFace, -1);
    EXPECT_EQ(leaf->GetAttribute().m_iFace, 0);
    EXPECT_EQ(bold->GetAttribute().m_iFace, 2);

    root.SetPhantomColor(0xFFFFFF, 7, false);
    EXPECT_EQ(leaf->GetAttribute().m_uiColor, 0u);
    auto* plain = new FakeLeaf(ML_TYPE_CHARACTER, "p");
    root.AddChild(plain);
    // With the last argument true, even a leaf without a record is given one to carry the colour;
    // the root's own colour is untouched.
    root.SetPhantomColor(0xFFFFFF, 7, true);
    EXPECT_TRUE(plain->GetAttribute().m_bExist);
    EXPECT_EQ(plain->GetAttribute().m_uiColor, 0xFFFFFFu);
    EXPECT_EQ(plain->GetAttribute().m_iColorIndex, 7);
    EXPECT_EQ(root.GetAttribute().m_uiColor, 0u);
}

TEST(MlElementModel, AttributeChangeComparesWithNearestSetAncestor) {
    CMlBox root;
    CMlAttribute top = MakeAttribute(2, 1, 12, 4, 0);
    top.m_uiColor = 0x112233;
    root.SetAttribute(top);
    auto* middle = new CMlBox; // inherits
    root.AddChild(middle);
    auto* leaf = new FakeLeaf(ML_TYPE_CHARACTER, "x");
    middle->AddChild(leaf);
    // The box between has no record of its own, so the search goes on up and returns the root's
    // record itself, not a copy.
    EXPECT_EQ(leaf->GetExistAttribute(), &root.GetAttribute());

    bool color, size, face;
    leaf->CheckAttributeChange(color, size, face, true);
    EXPECT_FALSE(color || size || face);

    // An unset size is inherited and so is no change, and a different font name alone is not
    // reported as a change of face.
    CMlAttribute own = top;
    own.m_dSize = -1.0;
    own.m_strFontName = "Other";
    leaf->SetAttribute(own);
    leaf->CheckAttributeChange(color, size, face, true);
    EXPECT_FALSE(color || size || face);

    // Style 33 counts as a change of face only when the last argument is true.
    own.m_iStyle = 33;
    leaf->SetAttribute(own);
    leaf->CheckAttributeChange(color, size, face, false);
    EXPECT_FALSE(face);
    leaf->CheckAttributeChange(color, size, face, true);
    EXPECT_TRUE(face);

    // Colour 0 differs from the root's 0x112233 and is reported, so 0 is a real colour and not a
    // mark for unset.
    own.m_dSize = 12;
    own.m_strSizeUnit = "pt";
    own.m_uiColor = 0;
    leaf->SetAttribute(own);
    leaf->CheckAttributeChange(color, size, face, false);
    EXPECT_TRUE(color);
    EXPECT_TRUE(size);
}

// The line break belongs to the comment: without it, LaTeX would take whatever follows on the line
// as part of the comment.
TEST(MlElementModel, CommentWritesALatexCommentLine) {
    st_export_param_ltx p{};
    SetLatexNewLine(p, 2);
    EXPECT_EQ(CMlComment("not supported").GenerateLatex(p), "%not supported\r\n");
    EXPECT_EQ(CMlComment("x").GenerateQnf({}), "");
}

TEST(MlElementModel, LatexOfChildrenKeepsControlWordsApartFromLetters) {
    struct Case {
        const char* left;
        const char* right;
        const char* latex;
    };
    const Case cases[] = {
        {"\\sin", "x", "\\sin x"}, // a control word would swallow the letter
        {"\\alpha", "\\beta", "\\alpha\\beta"},
        {"\\sin", "2", "\\sin2"}, // digits end a control word already
        {"a\\\\", "x", "a\\\\x"}, // an escaped backslash is no control word
        {"\\\\\\cos", "y", "\\\\\\cos y"},
        {"\\{", "x", "\\{x"}, // control symbols take no letters
        {"x", "y", "xy"},
    };
    st_export_param_ltx p{};
    for (const Case& c : cases) {
        CMlTemplate t;
        t.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, c.left));
        t.AddChild(new FakeLeaf(ML_TYPE_CHARACTER, c.right));
        EXPECT_EQ(t.GenerateLatex(p), c.latex) << c.left << " + " << c.right;
    }
}

} // namespace
