// "$$" formulas between the LaTeX reader and the TeX dialect: the dialect
// takes a formula only where it reads more of it than LaTeX did.
#include <gtest/gtest.h>

#include <string>

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "foundation/QnfTwoByteForm.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "tex/TexImport.h"

namespace {

TEST(DollarFormulas, TheDialectSaysHowMuchItReads) {
    const struct {
        const char* tex;
        int reading;
    } cases[] = {
        {"$$\\eqalign{a&=b\\cr c&=d}$$", kTexReadsAll},
        {"$$a\\newline b$$", kTexReadsWithUnknownWords},
        {"$$\\begin{array}{c|c}a&b\\\\c&d\\end{array}$$", kTexReadsWithUnknownWords},
        {"$$\\frac{a}{$$", kTexReadsNone},
    };
    for (const auto& c : cases) EXPECT_EQ(tex_dialect_reading(c.tex), c.reading) << c.tex;
}

// What LaTeX reads with a warning stays LaTeX unless the dialect reads every
// part of it; what LaTeX cannot read goes to the dialect when it parses.
TEST(DollarFormulas, GoToTheDialectOnlyWhereItReadsMore) {
    CMlInstallQnfReaders();
    CMlInstallLatexReader();
    auto& dialect = CMlGetReaderHooks().texDialectReads;
    dialect = [](const std::string& tex) { return tex_dialect_reading(tex); };
    const struct {
        const char* latex;
        bool toDialect;
    } cases[] = {
        {"$$a\\newline b$$", false},
        {"$$x \\mbox{a}\\newline y$$", false},
        {"$$\\eqalign{a&=b\\cr c&=d}$$", true},
        {"$$x^2$$", false},
    };
    for (const auto& c : cases) {
        st_import_param param;
        param.iPlatform = 1;
        param.iVersion = 933;
        std::string qnf, tex;
        bool toDialect = false;
        ASSERT_TRUE(ImportFromLatex(c.latex, qnf, param, toDialect, tex)) << c.latex;
        EXPECT_EQ(toDialect, c.toDialect) << c.latex;
        if (toDialect) {
            EXPECT_EQ(tex, c.latex);
        }
    }
    dialect = nullptr;
}

} // namespace

namespace {

// A character beyond the Basic Multilingual Plane reads alike by both
// routes: a mathematical letter as the letter in its face, any other
// character as "?" with a warning; the dialect, which reads 16-bit codes,
// never gets it.
TEST(DollarFormulas, CharactersBeyondTheBasicPlaneStayWithLatex) {
    CMlInstallQnfReaders();
    CMlInstallLatexReader();
    auto& dialect = CMlGetReaderHooks().texDialectReads;
    dialect = [](const std::string& tex) { return tex_dialect_reading(tex); };
    static const std::string kReplaced = std::string(qn::kCharacterNotHeldNote) + " : \U0001F600\n";
    const struct {
        const char* inside;
        const char* content;
        std::string warnings;
    } cases[] = {
        // The bold capital and small digamma.
        {"\\text{\U0001D7CA\U0001D7CB}", "\\B{\\u[,,,,,,,2,,1](988)\\S[,,,,,,,2,,1](168)}", ""},
        {"\\text{\U0001F600}", "\\B{\\C[,,,7,,,,0,,1](?)}", kReplaced},
        {"x+\U0001F600", "\\B{\\C(x)\\S(378)\\C[,,,,,,12,0,,1](?)}", kReplaced},
    };
    for (const auto& c : cases)
        for (const std::string& latex : {"$$" + std::string(c.inside) + "$$", "\\[" + std::string(c.inside) + "\\]"}) {
            st_import_param param;
            param.iPlatform = 1;
            param.iVersion = 933;
            std::string qnf, tex;
            bool toDialect = false;
            ASSERT_TRUE(ImportFromLatex(latex, qnf, param, toDialect, tex)) << latex;
            EXPECT_FALSE(toDialect) << latex;
            const size_t at = qnf.find("\\CONTENT\n{\n");
            const size_t end = qnf.rfind("\n}");
            ASSERT_TRUE(at != std::string::npos && end > at) << qnf;
            EXPECT_EQ(qnf.substr(at + 11, end - at - 11), c.content) << latex;
            EXPECT_EQ(CMlSingleton<CMlWarning>::GetInstance()->OutputToString(), c.warnings) << latex;
        }
    dialect = nullptr;
}

// A character an equation cannot hold is noted in the same words whether
// the LaTeX reader or the QNF reader met it: the note a paste of LaTeX shows
// and the note an opened file shows say the same.
TEST(DollarFormulas, ACharacterAnEquationCannotHoldIsNotedAlikeByBothReaders) {
    CMlInstallQnfReaders();
    CMlInstallLatexReader();
    st_import_param param;
    param.iPlatform = 1;
    param.iVersion = 933;
    std::string qnf, tex;
    bool toDialect = false;
    ASSERT_TRUE(ImportFromLatex("$$x+\U0001F600$$", qnf, param, toDialect, tex));
    const std::string latexNote = CMlSingleton<CMlWarning>::GetInstance()->OutputToString();
    CEqn eqn;
    CEq* root = eqn.eq_load(std::string_view("\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\CONTENT\r{\r"
                                             "\\B{\\C(x)\\u(128512)}\r}\r"),
                            EQSIZE_FULL);
    ASSERT_NE(root, nullptr);
    eq_dispose_all(root);
    const std::string qnfNote = CEqn::LastLoadNotes();
    // The LaTeX reader's warning names the character itself, which the paste
    // turns into its number; the words before it are the same.
    const auto words = [](const std::string& note) { return note.substr(0, note.find(" : ")); };
    EXPECT_EQ(words(latexNote), words(qnfNote)) << latexNote << " / " << qnfNote;
    EXPECT_NE(qnfNote.find(" : U+1F600"), std::string::npos) << qnfNote;
}

} // namespace
