// "$$" formulas between the LaTeX reader and the TeX dialect: the dialect
// takes a formula only where it reads more of it than LaTeX did.
#include <gtest/gtest.h>

#include <string>

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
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
        if (toDialect) EXPECT_EQ(tex, c.latex);
    }
    dialect = nullptr;
}

} // namespace
