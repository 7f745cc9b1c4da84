// An operator name pasted as LaTeX is laid out in the editor as a function's
// name: upright, in the function style, with a function's space before its
// argument, whether or not the editor's table of function names has it.
#include "tests/meaning/MeaningUtil.h"

#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace meaning;

namespace {

// The characters of an equation, in reading order, once the document read
// the QNF and laid it out.
struct LaidOut {
    qnlayout::FakeMetrics metrics;
    qnlayout::ScopedMetrics scope{&metrics};
    CEqn eqn;
    CEqLayout lay{eqn};
    std::vector<CEq*> characters;

    explicit LaidOut(const std::string& qnf) {
        CEq* root = eqn.eq_load(qnf, 0);
        EXPECT_NE(root, nullptr) << qnf;
        if (!root) return;
        eqn.eq_load_style_copy();
        eqn.SetContent(root, 0);
        lay.eq_check_all_math_style(eqn.m_Root);
        lay.eq_calc_all(eqn.m_Root);
        Collect(eqn.m_Root);
    }
    void Collect(CEq* n) {
        for (; n; n = n->m_Next) {
            if (n->m_Type == EQ_CHAR) characters.push_back(n);
            Collect(n->m_Child);
        }
    }
    // The room between the k-th character's advance and the next one's.
    long GapAfter(size_t k) const {
        if (k + 1 >= characters.size()) return -1000;
        return characters[k + 1]->m_Rect.left - characters[k]->m_Rect.right;
    }
};

struct NameCase {
    const char* latex;
    size_t nameLength; // the name's characters, first in the row
};

} // namespace

TEST(OperatorNameLayout, ANameTheTableLacksIsSetAsAFunctionsName) {
    Install();
    // The space between a function's name and its argument, as the editor
    // sets it after a name of its table.
    LaidOut reference(QnfOfLatex("\\[\\sin A\\]"));
    ASSERT_EQ(reference.characters.size(), 4u);
    const long functionGap = reference.GapAfter(2);
    // Letters set upright only have no such space.
    LaidOut plain(QnfOfLatex("\\[\\mathrm{tr}A\\]"));
    ASSERT_EQ(plain.characters.size(), 3u);
    ASSERT_GT(functionGap, plain.GapAfter(1));
    // The font and face the layout draws a function's name in.
    CEq* sine = reference.characters[0];
    const std::string nameFont = reference.lay.font_name(sine);
    const short nameFace = reference.lay.font_face(sine);
    ASSERT_NE(nameFont, reference.lay.font_name(reference.characters[3])) << "a variable's font";

    const NameCase cases[] = {{"\\operatorname{tr} A", 2}, {"\\operatorname{sinc} x", 4}, {"\\operatorname{Var} X", 3}};
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.latex);
        LaidOut laid(QnfOfLatex(std::string("\\[") + c.latex + "\\]"));
        ASSERT_EQ(laid.characters.size(), c.nameLength + 1);
        for (size_t k = 0; k < c.nameLength; ++k) {
            EXPECT_EQ(laid.characters[k]->m_Style, EQSTYLE_FUNCTION) << k;
            EXPECT_EQ(laid.lay.font_name(laid.characters[k]), nameFont) << k;
            EXPECT_EQ(laid.lay.font_face(laid.characters[k]), nameFace) << k;
        }
        EXPECT_EQ(laid.GapAfter(c.nameLength - 1), functionGap);
    }
}
