// Alignment marks through MathML: the export writes each line of an aligned
// pile as an alignment group holding its marks, and the import reads those
// groups and marks back as the pile's marks, as it reads the aligned columns
// of KaTeX and Temml.
#include "MathMLTestUtil.h"
#include "tests/QnfCanonical.h"

#include <gtest/gtest.h>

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

TEST_F(Alignment, APileAlignedAtMarksExportsAsAlignmentGroupsAndComesBack) {
    struct Row {
        const char* content;
        const char* mathml; // what the export must hold
        const char* back;   // the content read back
    };
    const Row rows[] = {
        {"\\M(0,0){\\B{\\C(a)&\\S(187)\\C(b)}\\B{\\C(cd)&\\S(187)\\C(e)}}",
         "<mtable><mtr><mtd columnalign=\"left\"><maligngroup/><mi>a</mi><malignmark/><mo>&#x3d;</mo><mi>b</mi>"
         "<maligngroup/></mtd></mtr><mtr><mtd columnalign=\"left\"><maligngroup/><mi>c</mi><mi>d</mi><malignmark/>"
         "<mo>&#x3d;</mo><mi>e</mi><maligngroup/></mtd></mtr></mtable>",
         "\\M(0,0){\\B{\\C(a)&\\S(187)\\C(b)}\\B{\\C(cd)&\\S(187)\\C(e)}}"},
        // The mark of the second kind (which the text before it closes up
        // to) is a mark as the plain one: MathML has one kind.
        {"\\M(0,0){\\B{\\C(a)\\&\\S(187)\\C(b)}\\B{\\C(cd)&\\S(187)\\C(e)}}",
         "<mtd columnalign=\"left\"><maligngroup/><mi>a</mi><malignmark/><mo>&#x3d;</mo><mi>b</mi><maligngroup/></mtd>",
         "\\M(0,0){\\B{\\C(a)&\\S(187)\\C(b)}\\B{\\C(cd)&\\S(187)\\C(e)}}"},
        // Two marks in a line, and a line without marks: each line one group.
        {"\\M(0,0){\\B{\\C(a)&\\S(187)\\C(b)&\\S(378)\\C(c)}\\B{\\C(d)}}",
         "<mtr><mtd columnalign=\"left\"><maligngroup/><mi>d</mi><maligngroup/></mtd></mtr>",
         "\\M(0,0){\\B{\\C(a)&\\S(187)\\C(b)&\\S(378)\\C(c)}\\B{\\C(d)}}"},
        // A right-aligned pile, aligned at the bottom: both said on every cell.
        {"\\M(2,2){\\B{\\C(a)&\\S(187)\\C(b)&\\S(378)\\C(c)}\\B{\\C(d)&\\S(378)\\C(e)}}",
         "<mtd columnalign=\"right\" rowalign=\"bottom\"><maligngroup/><mi>d</mi><malignmark/><mo>&#x2b;</mo><mi>e</"
         "mi><maligngroup/></mtd>",
         "\\M(2,2){\\B{\\C(a)&\\S(187)\\C(b)&\\S(378)\\C(c)}\\B{\\C(d)&\\S(378)\\C(e)}}"},
        // A line that ends at a mark keeps it.
        {"\\M(0,0){\\B{\\C(a)&}\\B{\\C(b)&\\C(c)}}",
         "<mtd columnalign=\"left\"><maligngroup/><mi>a</mi><malignmark/><maligngroup/></mtd>",
         "\\M(0,0){\\B{\\C(a)&}\\B{\\C(b)&\\C(c)}}"},
    };
    for (const Row& row : rows) {
        const std::string mathml = Export(row.content);
        EXPECT_NE(mathml.find(row.mathml), std::string::npos) << row.content << "\n" << mathml;
        std::string back;
        ASSERT_TRUE(ImportFromMathML(mathml, back, mmltest::MacParam())) << mathml;
        EXPECT_EQ(qnfcanon::Canonical(back), qnfcanon::Canonical(Document(row.back))) << mathml;
        EXPECT_EQ(mmltest::Warnings(), "") << mathml;
    }
}

TEST_F(Alignment, ACentredPileWithMarksSaysSoAndComesBack) {
    // A centred pile says so on its cells: read back, the marks do not take
    // the place of its alignment.
    const std::string content = "\\M(1,0){\\B{\\C(a)&\\C(b)}\\B{\\C(c)}}";
    const std::string mathml = Export(content);
    EXPECT_NE(mathml.find("<mtd columnalign=\"center\"><maligngroup/><mi>a</mi><malignmark/><mi>b</mi><maligngroup/>"),
              std::string::npos)
        << mathml;
    std::string back;
    ASSERT_TRUE(ImportFromMathML(mathml, back, mmltest::MacParam())) << mathml;
    EXPECT_EQ(qnfcanon::Canonical(back), qnfcanon::Canonical(Document(content))) << mathml;
}
