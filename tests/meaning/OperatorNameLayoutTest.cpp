// An operator name pasted as LaTeX is laid out in the editor as a function's
// name: upright, in the function style, with a function's space before its
// argument, whether or not the editor's table of function names has it.
#include "tests/meaning/LaidOut.h"
#include "tests/meaning/MeaningUtil.h"

#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace meaning;

namespace {

struct OperatorNameCase {
    const char* latex;
    size_t nameLength; // the name's characters, first in the row
};

} // namespace

TEST(OperatorNameLayout, ANameTheTableLacksIsSetAsAFunctionsName) {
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

    const OperatorNameCase cases[] = {
        {"\\operatorname{tr} A", 2}, {"\\operatorname{sinc} x", 4}, {"\\operatorname{Var} X", 3}};
    for (const OperatorNameCase& c : cases) {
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
