// A rule under a table's last row.  The editor's grid draws rules only
// between rows, so it keeps such a rule above an empty last row; the formats
// that can say "a line under the table" say that instead of writing the
// empty row, and the MathML read back gives the same grid again.
#include "MathMLTestUtil.h"

#include "MathMLConvert/core/CMlConvert.h"
#include "tests/qnfreaders/QnfReaderTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string Exported(const std::string& content, const char* format) {
    const std::string qnf = qnftest::Doc(content);
    std::string out;
    bool ok = false;
    if (std::string(format) == "MathML") {
        st_export_param p;
        p.bCompact = 0;
        p.bXhtmlPage = 0;
        p.bPretty = 0;
        p.bWarningComment = 0;
        ok = ExportToMathML(qnf, out, p, "", "", "");
    } else if (std::string(format) == "LaTeX") {
        st_export_param_ltx p;
        p.iDialect = 4;
        p.bDocument = 0;
        p.bWarningComment = 0;
        ok = ExportToLatex(qnf, out, p, "", "", "");
    } else {
        st_export_param_asciimath p;
        p.iDelimiter = 0;
        ok = ExportToAsciiMath(qnf, out, p);
    }
    EXPECT_TRUE(ok) << format << " " << mmltest::ErrorCode();
    return out;
}

// x y over 1 2, with rules between the rows and under the last one (the
// empty third row), and a rule between the columns.
const char kRuledBelow[] =
    "\\B{\\T(47,3,2,0,1){\\HL(23,0,0,1)\\HL(23,1,0,1)\\VL(22,0,0,2)\\R(0,1){\\B{\\C(x)}\\B{\\C(1)}\\B{}}"
    "\\R(0,1){\\B{\\C(y)}\\B{\\C(2)}\\B{}}}}";

TEST(TableRules, ARuleUnderTheLastRowIsWrittenAsALineUnderTheTable) {
    mmltest::Install();
    const std::string latex = Exported(kRuledBelow, "LaTeX");
    EXPECT_NE(latex.find("{1}&{2}\\\\\\hline\\end{array}"), std::string::npos) << latex;
    EXPECT_EQ(latex.find("{}&{}"), std::string::npos) << latex;

    const std::string ascii = Exported(kRuledBelow, "AsciiMath");
    EXPECT_EQ(Count(ascii, "("), 2u) << "two rows: " << ascii;

    const std::string mathml = Exported(kRuledBelow, "MathML");
    EXPECT_NE(mathml.find("<menclose notation=\"bottom\"><mtable"), std::string::npos) << mathml;
    EXPECT_EQ(Count(mathml, "<mtr>"), 2u) << mathml;

    // Read back, the line under the table is the rule under its last row again.
    const std::string back = mmltest::Import(mathml);
    EXPECT_NE(back.find("(47,3,2,"), std::string::npos) << back;
    EXPECT_NE(back.find("\\HL(23,1,0,1)"), std::string::npos) << back;
}

// Tables that keep every row: a last row with content under a rule, and a
// table of empty cells (a table still to be filled), rules and all.
TEST(TableRules, OtherTablesKeepTheirRows) {
    mmltest::Install();
    const struct {
        const char* content;
        size_t rows;
    } cases[] = {
        {"\\B{\\T(47,3,2,0,1){\\HL(23,1,0,1)\\R(0,1){\\B{\\C(x)}\\B{\\C(1)}\\B{\\C(z)}}\\R(0,1){\\B{\\C(y)}\\B{\\C(2)}\\B{}}}}",
         3},
        {"\\B{\\T(47,2,2,0,1){\\HL(23,0,0,1)\\R(0,1){\\B{}\\B{}}\\R(0,1){\\B{}\\B{}}}}", 2},
    };
    for (const auto& c : cases) {
        const std::string mathml = Exported(c.content, "MathML");
        EXPECT_EQ(Count(mathml, "<mtr>"), c.rows) << mathml;
        EXPECT_EQ(mathml.find("menclose"), std::string::npos) << mathml;
        EXPECT_EQ(Count(Exported(c.content, "AsciiMath"), "),("), c.rows - 1) << c.content;
    }
}

} // namespace
