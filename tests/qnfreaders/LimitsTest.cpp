// The exports and the editor's own QNF reader agree on what a document may
// be: how deep it may nest, and that its blocks come once each.

#include "QnfReaderTestUtil.h"

#include "model/CEqn.h"
#include "model/NodeFactory.h"

#include <gtest/gtest.h>

#include <string>

using namespace qnftest;

namespace {

std::string Repeat(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// `depth` fractions, each in the denominator of the one around it.
std::string NestedFractions(int depth) {
    return Repeat("\\B{\\T(6){\\B{\\C(a)}", depth) + "\\B{\\C(b)}" + Repeat("\\V(23)}}", depth);
}

bool ModelLoads(const std::string& qnf) {
    CEqn eqn;
    CEq* root = eqn.eq_load(qnf, 0);
    if (!root) return false;
    eq_delete_all(root);
    return true;
}

bool EveryExportTakes(const std::string& qnf) {
    std::string out;
    st_export_param ml = MathMLParam();
    st_export_param_ltx ltx = LatexParam(1);
    st_export_param_asciimath am;
    am.bCompact = 0;
    st_export_param_mathspeech sp;
    sp.bCompact = 0;
    return ExportToMathML(qnf, out, ml, "", "", "") && ExportToLatex(qnf, out, ltx, "", "", "") &&
           ExportToAsciiMath(qnf, out, am) && ExportToWolframAlpha(qnf, out, am) && ExportToMathSpeech(qnf, out, sp);
}

} // namespace

// What the editor loads, draws and saves, it can export; what it refuses,
// the exports refuse too.
TEST(QnfLimits, ExportsTakeEveryNestingTheEditorLoads) {
    Install();
    int deepest = 0;
    for (int depth = 1; depth <= 400 && ModelLoads(Doc(NestedFractions(depth))); ++depth) deepest = depth;
    ASSERT_GE(deepest, 64);
    ASSERT_LT(deepest, 400);
    EXPECT_TRUE(EveryExportTakes(Doc(NestedFractions(deepest)))) << deepest << ": " << ErrorPlace();
    EXPECT_FALSE(EveryExportTakes(Doc(NestedFractions(deepest + 1)))) << deepest + 1;
    // Far deeper texts are refused with the format error.
    std::string out;
    EXPECT_FALSE(ExportToMathML(Doc(NestedFractions(5000)), out, MathMLParam(), "", "", ""));
    EXPECT_EQ(ErrorCode(), 3);
}

// A second information or setting block: the editor refuses the text, and so
// do the exports, instead of reading the first block and passing over the
// second.
TEST(QnfLimits, DuplicatedBlocksAreRefusedLikeTheEditorDoes) {
    Install();
    const std::string good = Doc("\\B{\\C(x)}");
    const size_t setting = good.find("\\SETTING");
    const size_t content = good.find("\\CONTENT");
    const std::string settingBlock = good.substr(setting, content - setting);
    const std::string informationBlock = good.substr(0, setting);
    const std::string twoSettings = good.substr(0, content) + settingBlock + good.substr(content);
    const std::string twoInformations = informationBlock + good;
    EXPECT_TRUE(ModelLoads(good));
    EXPECT_TRUE(EveryExportTakes(good));
    for (const std::string* text : {&twoSettings, &twoInformations}) {
        EXPECT_FALSE(ModelLoads(*text)) << *text;
        std::string out;
        EXPECT_FALSE(ExportToMathML(*text, out, MathMLParam(), "", "", "")) << *text;
        EXPECT_EQ(ErrorCode(), 3);
        EXPECT_FALSE(ExportToLatex(*text, out, LatexParam(1), "", "", "")) << *text;
    }
}
