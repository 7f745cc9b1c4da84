// What readers of other programs' formulas keep: a text's background colour,
// KaTeX's negative thin space, and the alignment of the matrices that the
// AsciiMath and spoken-text readers build.
#include "MeaningUtil.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

class ImportDetails : public ::testing::Test {
protected:
    void SetUp() override { CEqn::Initial_SymbolTbl_Hash(); }
};

// The first box with a background in the tree, or null.
CEq* BoxWithBackground(CEq* n) {
    for (; n; n = n->m_Next) {
        if (n->m_Type == EQ_BOX && n->m_BkColor != 0) return n;
        if (CEq* found = BoxWithBackground(n->m_Child)) return found;
    }
    return nullptr;
}

TEST_F(ImportDetails, TextBackgroundIsABoxFilledWithIt) {
    const struct {
        const char* mathml;
        const char* colour; // the \CLR row's red, green, blue
    } cases[] = {
        {"<mtext mathcolor=\"white\" mathbackground=\"black\">Hi</mtext>", "0,0,0"},
        {"<mi>x</mi><mrow mathbackground=\"#ff0000\"><mi>a</mi><mo>+</mo><mi>b</mi></mrow>", "65535,0,0"},
        {"<mstyle background=\"#00ff00\"><mn>1</mn></mstyle>", "0,65535,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mathml);
        const std::string qnf = meaning::QnfOfMathML(meaning::Math(c.mathml));
        std::smatch m;
        ASSERT_TRUE(std::regex_search(qnf, m, std::regex(R"(\\T\(58\)\{\\B\[,,,,,,,,,,(\d+)\]\{)"))) << qnf;
        const std::string id = m[1];
        EXPECT_TRUE(std::regex_search(qnf, std::regex("\\\\CLR\\(" + id + ",[^\r]*," + c.colour + ",")))
            << qnf;
        // The editor reads the box with its background.
        CEqn e;
        CEq* root = e.eq_load(qnf, EQSIZE(0));
        ASSERT_NE(root, nullptr) << qnf;
        CEq* box = BoxWithBackground(root);
        ASSERT_NE(box, nullptr) << qnf;
        EXPECT_NE(box->m_Child, nullptr);
        eq_dispose_all(root);
    }
    // No background, no slot; a colour that is no colour is ignored.
    for (const char* plain : {"<mtext>Hi</mtext>", "<mtext mathbackground=\"transparent\">Hi</mtext>"})
        EXPECT_EQ(meaning::Content(meaning::QnfOfMathML(meaning::Math(plain))).find("\\T(58)"), std::string::npos)
            << plain;
}

TEST_F(ImportDetails, KatexNegativeThinSpaceIsANudgeNotText) {
    // KaTeX writes \! as a negative mspace, alone or two in a row, before a
    // token or before a larger element.
    for (const char* mathml : {
             "<mi>a</mi><mspace width=\"-0.1667em\"/><mi>b</mi>",
             "<mo>&#x222B;</mo><mspace width=\"-0.1667em\"/><mspace width=\"-0.1667em\"/><mo>&#x222B;</mo>",
             "<mi>a</mi><mspace width=\"-0.1667em\"/><msup><mi>b</mi><mn>2</mn></msup>",
             "<mi>a</mi><mspace width=\"negativethinmathspace\"/><mrow><mi>b</mi></mrow>",
         }) {
        SCOPED_TRACE(mathml);
        const std::string content = meaning::Content(meaning::QnfOfMathML(meaning::Math(mathml)));
        EXPECT_EQ(content.find('?'), std::string::npos) << content;
        EXPECT_EQ(content.find("ERR"), std::string::npos) << content;
        // Pulled back: a negative nudge on what follows.
        EXPECT_NE(content.find("[-"), std::string::npos) << content;
        EXPECT_EQ(meaning::Warnings().find("mspace"), std::string::npos) << meaning::Warnings();
    }
}

TEST_F(ImportDetails, MatricesOfTheTextReadersKeepTheirHeaderAlignment) {
    const std::string fromAscii = meaning::Content(meaning::QnfOfAsciiMath("[[a,b],[c,d]]"));
    const std::string spoken = meaning::SpeechOf(meaning::QnfOfAsciiMath("[[a,b],[c,d]]"));
    const std::string fromSpeech = meaning::Content(meaning::QnfOfSpeech(spoken));
    for (const std::string& content : {fromAscii, fromSpeech}) {
        SCOPED_TRACE(content);
        std::smatch header;
        ASSERT_TRUE(std::regex_search(content, header, std::regex(R"(\\T\(47,2,2,(\d+),(\d+)\))"))) << spoken;
        const std::string columns = "\\R(" + header[1].str() + "," + header[2].str() + ")";
        size_t count = 0;
        for (size_t at = content.find("\\R("); at != std::string::npos; at = content.find("\\R(", at + 1)) {
            EXPECT_EQ(content.compare(at, columns.size(), columns), 0) << content.substr(at, 8);
            ++count;
        }
        EXPECT_EQ(count, 2u);
    }
}

} // namespace
