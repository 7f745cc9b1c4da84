// Output framing of every target through the facade.

#include "QnfReaderTestUtil.h"

#include "MathMLConvert/qnf_readers/CMlQnf.h"
#include "foundation/CMlXMLDocument.h"

#include <gtest/gtest.h>

using namespace qnftest;

namespace {

// One letter is formula enough here: nearly all of the expected text is then the frame around it.
const std::string kX = "\\B{\\C(x)}";

// A failed export comes back as "ERR " and the place of the error, so a comparison with expected
// markup fails with the cause in its message. The three texts after the content go to the export
// as they are; an empty one leaves its comment or annotation out.
std::string MathML(const st_export_param& p, const std::string& content, const std::string& creator,
                   const std::string& qnf, const std::string& tex) {
    // An export that answered success without writing would hand this word back and fail the
    // comparison.
    std::string out = "untouched";
    if (!ExportToMathML(Doc(content), out, p, creator, qnf, tex)) return "ERR " + ErrorPlace();
    return out;
}

// The parameters are taken by value, so the dialect set here does not reach the caller's copy. The
// mode argument replaces whatever dialect that copy held, while its other settings, such as
// iMathMode, stay in force from one call to the next.
std::string Latex(st_export_param_ltx p, int16_t mode, const std::string& creator = "", const std::string& qnf = "",
                  const std::string& tex = "", const std::string& content = kX) {
    p.iDialect = mode;
    std::string out;
    if (!ExportToLatex(Doc(content), out, p, creator, qnf, tex)) return "ERR " + ErrorPlace();
    return out;
}

} // namespace

TEST(QnfOutput, MathMLNamespacesAndCreatorComment) {
    Install();
    st_export_param p = MathMLParam();
    p.iNamespace = 1;
    // Choice 1 puts the m: prefix on the elements inside math as well as on math itself. The
    // creator comment stands on a line of its own before the element.
    EXPECT_EQ(MathML(p, kX, "C", "", ""),
              "<!-- C -->\n<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:semantics><m:mstyle>"
              "<m:mi>x</m:mi></m:mstyle></m:semantics></m:math>");
    p.iNamespace = 2;
    EXPECT_EQ(MathML(p, kX, "", "", ""),
              "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mstyle><mi>x</mi></mstyle>"
              "</semantics></math>");
    // A creator text never breaks the comment around it.
    p.iNamespace = 0;
    // XML forbids "--" inside a comment and a hyphen right before its end. A space therefore parts
    // the two hyphens, and another follows the last one: "a--b-" becomes "a- -b- ".
    const std::string out = MathML(p, kX, "a--b-", "", "");
    EXPECT_EQ(out.substr(0, out.find('\n')), "<!-- a- -b-  -->");
}

TEST(QnfOutput, MathMLDisplayEquationIsABlock) {
    Install();
    st_export_param p = MathMLParam();
    p.iNamespace = 2;
    p.bDisplayBlock = 1;
    const std::string out = MathML(p, kX, "", "", "");
    // The whole string is compared, so the order of the attributes counts too: display comes
    // before xmlns.
    EXPECT_EQ(out, "<math display=\"block\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mstyle><mi>x</mi>"
                   "</mstyle></semantics></math>");
    p.bDisplayBlock = 0; // in-line, the default
    EXPECT_EQ(MathML(p, kX, "", "", "").find("display"), std::string::npos);
}

TEST(QnfOutput, MathMLAnnotationsAndReferencesAreDomContent) {
    Install();
    st_export_param p = MathMLParam();
    // The user's ampersand stays escaped, its text "&#x41;" stays text, and
    // the writers' character references come out as references.
    const std::string out = MathML(p, "\\B{\\C(&#x41;)\\S(450)}", "", "a&b &amp;&#x41;", "\\frac{a}{b}&");
    // The content is read character by character, so "&#x41;" must not turn into the letter A: the
    // ampersand is escaped and the "#" gets an element of its own.
    EXPECT_NE(out.find("<mi>&amp;</mi><mi>#</mi>"), std::string::npos) << out;
    EXPECT_NE(out.find("&#x2211;"), std::string::npos) << out;
    // Each ampersand is escaped exactly once, even where the text already looks escaped: "&amp;"
    // becomes "&amp;amp;".
    EXPECT_NE(out.find("<annotation encoding=\"Quillnote\">a&amp;b &amp;amp;&amp;#x41;</annotation>"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("<annotation encoding=\"TeX\">\\frac{a}{b}&amp;</annotation>"), std::string::npos) << out;
    // Parsing the result shows that the mix of escaped text and character references is still
    // well-formed XML.
    CMlXMLDocument document;
    EXPECT_TRUE(document.CreateByXML(out)) << out;

    p.bPretty = 1;
    const std::string pretty = MathML(p, kX, "", "", "");
    EXPECT_NE(pretty.find("\n"), std::string::npos);
    // The formula has no root in it, so this word could only come from something around the math
    // element.
    EXPECT_EQ(pretty.find("root"), std::string::npos);
    // "</math>" has 7 characters, so this also says that no line end follows it.
    EXPECT_EQ(pretty.rfind("</math>"), pretty.size() - 7);
}

TEST(QnfOutput, XhtmlPage) {
    Install();
    st_export_param p = MathMLParam();
    p.bXhtmlPage = 1;
    const std::string out = MathML(p, kX, "C", "", "");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the page begins with this text.
    EXPECT_EQ(out.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\"  "
                        "\"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\">\n<html xmlns=\"",
                        0),
              0u);
    EXPECT_NE(out.find("src=\"https://"), std::string::npos);
    // An XHTML page whose math element is in the MathML namespace.
    EXPECT_NE(out.find("<html xmlns=\"http://www.w3.org/1999/xhtml\""), std::string::npos);
    // MathMLParam leaves iNamespace at 0, yet on the page the element declares its namespace.
    EXPECT_NE(out.find("<body>\n\n<!-- C -->\n<math xmlns=\"http://www.w3.org/1998/Math/MathML\">"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 25), "</math>\n\n</body>\n</html>\n");
    // The address is shared by the whole process and changed through the returned reference, so it
    // is put back below. The check in between is an EXPECT, which carries on after a failure; an
    // ASSERT would leave the test before the address is restored.
    const std::string saved = CMlQnf::MathJaxAddress();
    CMlQnf::MathJaxAddress() = "https://example.org/mj.js";
    EXPECT_NE(MathML(p, kX, "", "", "").find("src=\"https://example.org/mj.js\""), std::string::npos);
    CMlQnf::MathJaxAddress() = saved;
}

// On the XHTML page the math element is MathML whatever namespace choice
// was made (MathML for the web names none): its start tag declares the
// namespace once.
TEST(QnfOutput, XhtmlPageMathIsMathMLForEveryNamespaceChoice) {
    Install();
    // The text starts at the equals sign so that it matches both xmlns="..." and the prefixed
    // xmlns:m="...".
    const std::string ns = "=\"http://www.w3.org/1998/Math/MathML\"";
    // The third member is how the start tag must begin. Values with no form of their own on the
    // page, such as 7 and -1, give the same start as 0.
    struct Row {
        int16_t iNamespace;
        int16_t display;
        const char* math;
    } rows[] = {
        {0, 0, "<math xmlns"},  {2, 0, "<math xmlns"}, {3, 0, "<math xmlns"},   {7, 0, "<math xmlns"},
        {-1, 0, "<math xmlns"}, {3, 1, "<math xmlns"}, {2, 1, "<math display"}, {1, 0, "<m:math xmlns:m"},
    };
    for (const Row& row : rows) {
        st_export_param p = MathMLParam();
        p.bXhtmlPage = 1;
        p.iNamespace = row.iNamespace;
        p.bDisplayBlock = row.display;
        const std::string out = MathML(p, kX, "", "", "");
        const std::string what = std::to_string(row.iNamespace) + "/" + std::to_string(row.display) + "\n" + out;
        const size_t start = out.find("<body>\n\n");
        ASSERT_NE(start, std::string::npos) << what;
        // "<body>\n\n" is 8 characters long; the tag runs from there up to its ">", which is left
        // out.
        const std::string tag = out.substr(start + 8, out.find('>', start + 8) - start - 8);
        EXPECT_EQ(tag.rfind(row.math, 0), 0u) << what;
        EXPECT_NE(tag.find(ns), std::string::npos) << what;
        // The first and the last match are the same one, so the declaration occurs once.
        EXPECT_EQ(tag.find(ns), tag.rfind(ns)) << what;
    }
}

TEST(QnfOutput, FailedReadingLeavesTheOutput) {
    Install();
    std::string out = "kept";
    // An empty character list cannot be read. The caller's string must keep its old value and not
    // receive half an output.
    EXPECT_FALSE(ExportToMathML(Doc("\\B{\\C()}"), out, MathMLParam(), "", "", ""));
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(ErrorPlace(), "CMlQnf::ReadCharacter");
}

TEST(QnfOutput, LatexModes) {
    Install();
    st_export_param_ltx p = LatexParam(0);
    // Dialects 4 and 2 drop the creator, QNF and TeX texts; dialect 0 below writes them as comment
    // lines, the creator before the formula and the other two after it.
    EXPECT_EQ(Latex(p, 4, "C", "Q", "T"), "x\n");
    EXPECT_EQ(Latex(p, 2, "C", "Q", "T"), "<math>\nx\n</math>\n");
    EXPECT_EQ(Latex(p, 3), "$\nx\n$\n");
    EXPECT_EQ(Latex(p, 0, "C", "Q", "T"), "$\n%Translator C\nx\n%Quillnote Q\n%TeX T\n$\n");
    p.iMathMode = 1;
    EXPECT_EQ(Latex(p, 3), "\\[\nx\n\\]\n");
    // Every line of a multi-line annotation is a comment line.
    p.iMathMode = 0;
    // A lone CR and a CR LF pair each end one line, so the QNF text gives three comment lines, the
    // last one empty. A line without its "%" would be typeset as part of the formula.
    EXPECT_EQ(Latex(p, 0, "", "\\B{\r\\C(x)}\r\n", "a\nb"),
              "$\nx\n%Quillnote \\B{\n%Quillnote \\C(x)}\n%Quillnote \n%TeX a\n%TeX b\n$\n");
    p.bDocument = 1;
    p.ulPackages = 0x2;
    EXPECT_EQ(Latex(p, 1), "\\documentclass[12pt]{article}\n\\usepackage{amsmath}\n\\usepackage{amssymb}\n"
                           "\\usepackage{color}\n\\begin{document}\n$\nx\n$\n\\end{document}\n");
    // From here on the line ends are CR LF. With bDocument at 2, dialect 3 gives only the
    // delimited formula, with no preamble.
    SetLatexNewLine(p, 2);
    p.bDocument = 2;
    EXPECT_EQ(Latex(p, 3), "$\r\nx\r\n$\r\n");
}

TEST(QnfOutput, AsciiMathDelimiters) {
    Install();
    st_export_param_asciimath p;
    p.bCompact = 0;
    const std::string content = "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}";
    struct Row {
        int16_t style;
        const char* out;
    } rows[] = {{0, " x ^2"}, {1, "` x ^2`"}, {2, "amath x ^2 endamath"}, {3, "amath x ^2"}, {-1, " x ^2"}};
    for (const Row& row : rows) {
        p.iDelimiter = row.style;
        std::string out;
        ASSERT_TRUE(ExportToAsciiMath(Doc(content), out, p));
        EXPECT_EQ(out, row.out) << row.style;
    }
}

TEST(QnfOutput, UnsupportedCommandsAsCommentsAndPlaceTexts) {
    Install();
    st_export_param p = MathMLParam();
    p.bWarningComment = 1;
    const std::string out = MathML(p, "\\B{\\HF\\C(x)}", "", "", "");
    EXPECT_NE(out.find("<!--The QNF command is not supported. Ignored. : \\HF-->"), std::string::npos) << out;
    // The same message goes to the warning list, without the comment marks. The comparison is
    // exact, so nothing else may be in the list after this export.
    EXPECT_EQ(Warnings(), "The QNF command is not supported. Ignored. : \\HF\n");

    // Comments stop where the warning list is full: many unsupported
    // commands make no more comments than the list keeps warnings, and the
    // list ends with the count of the rest.
    std::string many;
    const size_t extra = 50;
    // Each \QQ raises one warning, 50 more than the list keeps, so the last line of the list must
    // count 50.
    for (size_t i = 0; i < CMlWarning::kMaxWarnings + extra; ++i) many += "\\QQ";
    const std::string crowded = MathML(p, "\\B{" + many + "\\C(x)}", "", "", "");
    size_t comments = 0;
    for (size_t at = crowded.find("<!--The QNF"); at != std::string::npos; at = crowded.find("<!--The QNF", at + 1))
        ++comments;
    EXPECT_EQ(comments, CMlWarning::kMaxWarnings);
    // The formula after the flood of unsupported commands is still written.
    EXPECT_NE(crowded.find("<mi>x</mi>"), std::string::npos);
    EXPECT_NE(Warnings().find("Further warnings : " + std::to_string(extra)), std::string::npos);

    std::string speech;
    st_export_param_mathspeech sp;
    sp.bCompact = 0;
    // This matrix template has one number after its kind, where the matrix in EverydayFormulas has
    // four. The error place names the speech reader and the template, while the empty \T() below
    // already fails in ReadContent.
    EXPECT_FALSE(ExportToMathSpeech(Doc("\\B{\\T(47,1){\\R(0,1){\\B{\\C(x)}}}}"), speech, sp));
    EXPECT_EQ(ErrorPlace(), "CMlQnfMathSpeech::ReadTemplate MATRIX");
    EXPECT_FALSE(ExportToMathSpeech(Doc("\\B{\\T(){\\B{\\C(x)}}}"), speech, sp));
    EXPECT_EQ(ErrorPlace(), "CMlQnfMathSpeech::ReadContent");
}
