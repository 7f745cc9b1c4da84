// Alignment marks through MathML: the export writes an aligned pile as the
// columns that renderers and screen readers understand, and the import reads
// those columns (KaTeX's, Temml's and this program's own), the alignment
// mark elements and interior alignment groups back as a pile's marks.
#include "MathMLTestUtil.h"
#include "tests/QnfCanonical.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class Alignment : public ::testing::Test {
protected:
    void SetUp() override { mmltest::Install(); }
};

// A whole document the import writes, holding the content given.
std::string Document(const std::string& content) {
    std::string head;
    EXPECT_TRUE(ImportFromMathML(mmltest::Math("<mi>x</mi>"), head, mmltest::MacParam()));
    return head.substr(0, head.find("\\CONTENT")) + "\\CONTENT\n{\n" + content + "\n}\n";
}

std::string Export(const std::string& content) {
    st_export_param p;
    p.bCompact = 1;
    p.iNamespace = 0;
    p.bXhtmlPage = 0;
    p.bPretty = 0;
    p.bWarningComment = 0;
    std::string mathml;
    if (!ExportToMathML(Document(content), mathml, p, "", "", "")) return "EXPORT FAILED";
    return mathml;
}

// KaTeX's and Temml's MathML for \begin{aligned} a &= b+c \\ d &= e \end{aligned}.
const char* kKatexAligned =
    "<mtable rowspacing=\"0.25em\" columnalign=\"right left\" columnspacing=\"0em\"><mtr><mtd><mstyle "
    "scriptlevel=\"0\" displaystyle=\"true\"><mi>a</mi></mstyle></mtd><mtd><mstyle scriptlevel=\"0\" "
    "displaystyle=\"true\"><mrow><mrow></mrow><mo>=</mo><mi>b</mi><mo>+</mo><mi>c</mi></mrow></mstyle></mtd></"
    "mtr><mtr><mtd><mstyle scriptlevel=\"0\" displaystyle=\"true\"><mi>d</mi></mstyle></mtd><mtd><mstyle "
    "scriptlevel=\"0\" displaystyle=\"true\"><mrow><mrow></mrow><mo>=</mo><mi>e</mi></mrow></mstyle></mtd></mtr></"
    "mtable>";
const char* kTemmlAligned =
    "<mtable displaystyle=\"true\" columnalign=\"right left\" class=\"tml-jot\"><mtr><mtd class=\"tml-right\" "
    "style=\"padding-left:0em;padding-right:0em;\"><mi>a</mi></mtd><mtd class=\"tml-left\" "
    "style=\"padding-left:0em;padding-right:0em;\"><mrow><mo>=</mo><mi>b</mi><mo>+</mo><mi>c</mi></mrow></mtd></"
    "mtr><mtr><mtd class=\"tml-right\" style=\"padding-left:0em;padding-right:0em;\"><mi>d</mi></mtd><mtd "
    "class=\"tml-left\" style=\"padding-left:0em;padding-right:0em;\"><mrow><mo>=</mo><mi>e</mi></mrow></mtd></"
    "mtr></mtable>";

// The MathML without the cells' style attributes and the empty rows that
// keep an operator at the start of a cell an infix one.
std::string WithoutCellStyles(std::string mathml) {
    for (size_t at; (at = mathml.find(" style=\"")) != std::string::npos;)
        mathml.erase(at, mathml.find('"', at + 8) + 1 - at);
    for (size_t at; (at = mathml.find("<mrow/>")) != std::string::npos;) mathml.erase(at, 7);
    return mathml;
}

} // namespace

TEST_F(Alignment, MarksAndAlignedColumnsImportAsAPilesMarks) {
    const std::string aligned = "\\M(0,0){\\B{\\C(a)&\\S(187)\\C(b)\\S(378)\\C(c)}\\B{\\C(d)&\\S(187)\\C(e)}}";
    const std::pair<std::string, std::string> rows[] = {
        {kKatexAligned, aligned},
        {kTemmlAligned, aligned},
        // Columns with space between them are a matrix's.
        {"<mtable columnalign=\"right left\" columnspacing=\"1em\"><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></"
         "mtr></mtable>",
         "\\B{\\T[,,,,,,,,0,](47,1,2,0,2){\\R(0,2){\\B{\\C(a)}}\\R(0,0){\\B{\\C(b)}}}}"},
        // Alignment marks in a pile's lines align the lines at them.
        {"<mtable><mtr><mtd><mi>x</mi><malignmark/><mo>=</mo><mn>1</mn></mtd></mtr><mtr><mtd><mi>y</mi><mi>y</"
         "mi><malignmark/><mo>=</mo><mn>2</mn></mtd></mtr></mtable>",
         "\\M(0,0){\\B{\\C(x)&\\S(187)\\C(1)}\\B{\\C(y)\\C(y)&\\S(187)\\C(2)}}"},
        // A pile whose table says how to align keeps that alignment.
        {"<mtable columnalign=\"center\"><mtr><mtd><mi>x</mi><malignmark/><mi>y</mi></mtd></mtr><mtr><mtd><mi>z</"
         "mi></mtd></mtr></mtable>",
         "\\M(1,0){\\B{\\C(x)&\\C(y)}\\B{\\C(z)}}"},
        // Alignment groups: one inside a row marks; one that opens or ends it does not.
        {"<mtable><mtr><mtd><maligngroup/><mi>x</mi><maligngroup/><mo>=</mo><mn>1</mn><maligngroup/></mtd></"
         "mtr><mtr><mtd><maligngroup/><mi>y</mi><maligngroup/><mo>=</mo><mn>2</mn></mtd></mtr></mtable>",
         "\\M(0,0){\\B{\\C(x)&\\S(187)\\C(1)}\\B{\\C(y)&\\S(187)\\C(2)}}"},
        // A mark outside a pile stays a mark.
        {"<mi>x</mi><malignmark/><mi>y</mi>", "\\B{\\C(x)&\\C(y)}"},
    };
    for (const auto& [mathml, qnf] : rows) {
        EXPECT_EQ(mmltest::Import(mmltest::Math(mathml)), qnf) << mathml;
        EXPECT_EQ(mmltest::Warnings().find("not supported"), std::string::npos) << mathml << mmltest::Warnings();
    }
}

TEST_F(Alignment, APileAlignedAtMarksExportsAsAlignedColumnsAndComesBack) {
    struct Row {
        const char* content;
        const char* mathml; // what the export must hold
    };
    const Row rows[] = {
        {"\\M(0,0){\\B{\\C(a)&\\S(187)\\C(b)}\\B{\\C(cd)&\\S(187)\\C(e)}}",
         "<mtable columnalign=\"right left\" columnspacing=\"0em\" displaystyle=\"true\"><mtr><mtd><mi>a</mi></"
         "mtd><mtd><mo>&#x3d;</mo><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi><mi>d</mi></mtd><mtd><mo>&#x3d;</mo><mi>e</"
         "mi></"
         "mtd></mtr></mtable>"},
        // The mark of the second kind (which the text before it closes up to)
        // aligns as the plain one.
        {"\\M(0,0){\\B{\\C(a)\\&\\S(187)\\C(b)}\\B{\\C(cd)&\\S(187)\\C(e)}}",
         "<mtable columnalign=\"right left\" columnspacing=\"0em\" displaystyle=\"true\"><mtr><mtd><mi>a</mi></"
         "mtd><mtd><mo>&#x3d;</mo><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi><mi>d</mi></mtd><mtd><mo>&#x3d;</mo><mi>e</"
         "mi></"
         "mtd></mtr></mtable>"},
        // Two marks in a line give three columns; a line without marks is one cell.
        {"\\M(0,0){\\B{\\C(a)&\\S(187)\\C(b)&\\S(378)\\C(c)}\\B{\\C(d)}}",
         "<mtable columnalign=\"right left left\" columnspacing=\"0em\" displaystyle=\"true\"><mtr><mtd><mi>a</mi></"
         "mtd><mtd><mo>&#x3d;</mo><mi>b</mi></mtd><mtd><mo>&#x2b;</mo><mi>c</mi></mtd></mtr><mtr><mtd><mi>d</mi></"
         "mtd></mtr></"
         "mtable>"},
        // Lines aligned at their last marks take their cells at the right.
        {"\\M(2,0){\\B{\\C(a)&\\S(187)\\C(b)&\\S(378)\\C(c)}\\B{\\C(d)&\\S(378)\\C(e)}}",
         "<mtr><mtd/><mtd><mi>d</mi></mtd><mtd><mo>&#x2b;</mo><mi>e</mi></mtd></mtr>"},
    };
    for (const Row& row : rows) {
        const std::string mathml = Export(row.content);
        EXPECT_NE(WithoutCellStyles(mathml).find(row.mathml), std::string::npos) << row.content << "\n" << mathml;
        // Browsers read the cells' sides from their styles.
        EXPECT_NE(mathml.find("<mtd style=\"text-align:right;text-align:-webkit-right;padding-left:0;padding-right:0\">"),
                  std::string::npos)
            << mathml;
        EXPECT_NE(mathml.find("<mtd style=\"text-align:left;text-align:-webkit-left;padding-left:0;padding-right:0\">"),
                  std::string::npos)
            << mathml;
        EXPECT_EQ(mathml.find("malign"), std::string::npos) << mathml;
        std::string back;
        ASSERT_TRUE(ImportFromMathML(mathml, back, mmltest::MacParam())) << mathml;
        // MathML has one kind of mark: the second kind reads back as the plain one.
        if (std::string(row.content).rfind("\\M(0,", 0) == 0 && !std::strstr(row.content, "\\&")) {
            EXPECT_EQ(qnfcanon::Canonical(back), qnfcanon::Canonical(Document(row.content))) << mathml;
        }
    }
}

TEST_F(Alignment, MarksOfAPileAlignedOtherwiseStayMarks) {
    // A centred pile does not align at its marks; the marks are kept as
    // alignment-mark elements, which the import reads back.
    const std::string content = "\\M(1,0){\\B{\\C(a)&\\C(b)}\\B{\\C(c)}}";
    const std::string mathml = Export(content);
    EXPECT_NE(mathml.find("<mi>a</mi><malignmark/><mi>b</mi>"), std::string::npos) << mathml;
    EXPECT_EQ(mathml.find("maligngroup"), std::string::npos) << mathml;
    std::string back;
    ASSERT_TRUE(ImportFromMathML(mathml, back, mmltest::MacParam())) << mathml;
    EXPECT_EQ(qnfcanon::Canonical(back), qnfcanon::Canonical(Document(content))) << mathml;
}
