/*
 * Checks the public conversion calls without any real converter behind them. Each fixture test
 * puts small functions into the global reader hooks, makes a call, and looks at what reached the
 * hook, what came back, and what the shared error and warning collectors hold. The fixture
 * restores the hooks afterwards, because they are global and would reach into later tests. The
 * last test needs no hooks: it passes MathML text straight to the preparation step and compares
 * the rewritten text.
 */
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "foundation/CMlError.h"
#include "tests/mlcore/MlMessages.h"

#include <gtest/gtest.h>

#include <new>

namespace {

using mltest::error;
using mltest::warnings;

// Installs reader entries for one test and takes them away afterwards.
struct FacadeFixture : ::testing::Test {
    void SetUp() override { saved = CMlGetReaderHooks(); }
    // The installed lambdas often capture locals of the test body by reference. Leaving them in
    // the global hooks would let a later call use variables that are gone.
    void TearDown() override { CMlGetReaderHooks() = saved; }
    // Fills both collectors with old entries, so that a test can tell a call that resets them from
    // one that leaves them alone.
    void dirty() {
        error().SetError(9, "left over");
        warnings().SetWarning("old", "warning");
    }
    CMlReaderHooks saved;
};

TEST_F(FacadeFixture, EveryCallWithoutItsConverterFailsWithTheEngineError) {
    // Empty hooks stand for a build with no converter at all. The variables below start with
    // values that differ from the expected ones, so a changed or unchanged output can be seen.
    CMlGetReaderHooks() = CMlReaderHooks{};
    std::string out = "kept";
    bool texBlock = true;
    std::string tex;
    uint16_t count = 9;
    const st_import_param in{};
    const struct {
        const char* name;
        std::function<bool()> call;
    } calls[] = {
        {"ExportToMathML", [&] { return ExportToMathML("q", out, {}, "", "", ""); }},
        {"ImportFromMathML", [&] { return ImportFromMathML("<math/>", out, in); }},
        {"ExportToLatex", [&] { return ExportToLatex("q", out, {}, "", "", ""); }},
        {"ImportFromLatex", [&] { return ImportFromLatex("$x$", out, in, texBlock, tex); }},
        {"ImportFromMathType", [&] { return ImportFromMathType(nullptr, 0, out, in); }},
        {"GetNumOfMathInLatex", [&] { return GetNumOfMathInLatex("$x$", in, count, true); }},
        {"ExportToAsciiMath", [&] { return ExportToAsciiMath("q", out, {}); }},
        {"ImportFromAsciiMath", [&] { return ImportFromAsciiMath("x+1", out, in); }},
        {"ExportToWolframAlpha", [&] { return ExportToWolframAlpha("q", out, {}); }},
        {"ExportToWolframAlphaUTL", [&] { return ExportToWolframAlphaUTL("q", out, {}); }},
        {"ExportToMathSpeech", [&] { return ExportToMathSpeech("q", out, {}); }},
        {"ImportFromMathSpeech", [&] { return ImportFromMathSpeech("x", out, in); }},
    };
    for (const auto& c : calls) {
        dirty();
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(error().m_iErrorCode, 12) << c.name;
        // The address is made from the WolframAlpha text, whose call reports.
        const std::string place = std::string(c.name).substr(0, std::string(c.name).find("UTL"));
        // A name without "UTL" is compared whole, since find gives npos and substr then keeps the
        // full text.
        EXPECT_NE(error().m_strErrorPlace.find(place), std::string::npos) << error().m_strErrorPlace;
        EXPECT_TRUE(warnings().m_listWarning.empty()) << c.name;
    }
    // A failed call leaves the output text alone but does set the two small outputs, the block
    // flag to false and the count to 0.
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(texBlock);
    EXPECT_EQ(count, 0);
}

// The MathML export reads the caller's text where it stands (the reader
// takes it unchangeable): a formula's text is not copied for each export.
TEST_F(FacadeFixture, CallsResetTheCollectorsAndTheMathMLExportReadsTheCallersText) {
    std::string seenQnf;
    const std::string* seenText = nullptr;
    CMlGetReaderHooks().exportMathML = [&](const std::string& qnf, std::string& out, const st_export_param& p,
                                           const std::string& creator, const std::string&, const std::string&) {
        // Checked inside the hook, because the collectors must be empty before the reader starts.
        // What the reader reports itself has to survive, as the warning after the call shows.
        EXPECT_EQ(error().m_iErrorCode, 0);
        EXPECT_TRUE(warnings().m_listWarning.empty());
        seenQnf = qnf;
        // Just the address is kept, to compare it with the caller's string later. A copy on the
        // way would have the same text but another address.
        seenText = &qnf;
        out = "<math/>" + creator + std::to_string(p.iNamespace);
        SetWarning("approximate", "\\foo");
        return true;
    };
    dirty();
    const std::string qnf = "\\CONTENT";
    std::string out;
    st_export_param p{};
    p.iNamespace = 0;
    EXPECT_TRUE(ExportToMathML(qnf, out, p, "me", "", ""));
    EXPECT_EQ(qnf, "\\CONTENT");
    EXPECT_EQ(seenQnf, "\\CONTENT");
    EXPECT_EQ(seenText, &qnf);
    EXPECT_EQ(out, "<math/>me0");
    EXPECT_EQ(warnings().OutputToString(), "approximate : \\foo\n");
    EXPECT_EQ(error().m_iErrorCode, 0);
}

TEST_F(FacadeFixture, ExceptionsInsideAReaderBecomeErrors) {
    CMlGetReaderHooks().exportMathSpeech = [](std::string&, std::string&, const st_export_param_mathspeech&) -> bool {
        // Running out of memory becomes error 1. The thrown unsigned number in the next hook ends
        // as the same code.
        throw std::bad_alloc();
    };
    CMlGetReaderHooks().exportAsciiMath = [](std::string&, std::string&, const st_export_param_asciimath&) -> bool {
        throw 1001u;
    };
    CMlGetReaderHooks().importMathSpeech = [](const std::string&, std::string&, const st_import_param&) -> bool {
        // Other standard exceptions become error 12, and their text is added to the error place,
        // so "boom" can be found there.
        throw std::runtime_error("boom");
    };
    std::string out;
    EXPECT_FALSE(ExportToMathSpeech("q", out, {}));
    EXPECT_EQ(error().m_iErrorCode, 1);
    EXPECT_FALSE(ExportToAsciiMath("q", out, {}));
    EXPECT_EQ(error().m_iErrorCode, 1);
    EXPECT_FALSE(ImportFromMathSpeech("x", out, {}));
    EXPECT_EQ(error().m_iErrorCode, 12);
    EXPECT_NE(error().m_strErrorPlace.find("boom"), std::string::npos);
}

TEST_F(FacadeFixture, LatexDialectFourReachesTheWritersAsPlainLatex) {
    int16_t readerDialect = -1, outputDialect = -1;
    // The hook gets the dialect twice: in the parameters for the reader and as a separate argument
    // for the output. Dialect 4 arrives as 0 in the first and as 4 in the second, while 2 reaches
    // the reader unchanged.
    CMlGetReaderHooks().exportLatex = [&](std::string&, std::string& out, const st_export_param_ltx& p, int16_t dialect,
                                          const std::string&, const std::string&, const std::string&) {
        readerDialect = p.iDialect;
        outputDialect = dialect;
        out = "x";
        return true;
    };
    st_export_param_ltx p{};
    p.iDialect = 4;
    std::string out;
    EXPECT_TRUE(ExportToLatex("q", out, p, "", "", ""));
    EXPECT_EQ(readerDialect, 0);
    EXPECT_EQ(outputDialect, 4);
    p.iDialect = 2;
    EXPECT_TRUE(ExportToLatex("q", out, p, "", "", ""));
    EXPECT_EQ(readerDialect, 2);
}

TEST_F(FacadeFixture, TextOutputsLoseRunsOfBlanks) {
    // The reader's text is tidied after the hook returns, so a reader may leave several blanks in
    // a row; each run becomes one.
    CMlGetReaderHooks().exportAsciiMath = [](std::string&, std::string& out, const st_export_param_asciimath&) {
        out = "x  +   1    = y";
        return true;
    };
    std::string out;
    EXPECT_TRUE(ExportToAsciiMath("q", out, {}));
    EXPECT_EQ(out, "x + 1 = y");
}

TEST_F(FacadeFixture, WolframAlphaAddress) {
    // The hook holds this string by reference, so one hook serves all the cases by changing the
    // text before each call.
    std::string text;
    CMlGetReaderHooks().exportWolframAlpha = [&](std::string&, std::string& out, const st_export_param_asciimath&) {
        out = text;
        return true;
    };
    // In the first case the outer blanks and those just inside the parentheses go, giving "(x +
    // 1)". Then a blank becomes "+", and a real plus must become %2B to stay different from it.
    // Letters, digits and - _ . ~ stay, and other characters are written byte by byte: pi, two
    // bytes in UTF-8, gives %CF%80. A tab is no blank here and gives %09.
    const struct {
        const char* wolfram;
        const char* query;
    } cases[] = {
        {" ( x + 1 ) ", "%28x+%2B+1%29"},
        {"sin(x)/2", "sin%28x%29%2F2"},
        {"a&b=c#d?e", "a%26b%3Dc%23d%3Fe"},
        {"x-y_z.w~v", "x-y_z.w~v"},
        {"\\[Pi]", "%5C%5BPi%5D"},
        {"\xCF\x80\x7F\t", "%CF%80%7F%09"},
        {"100%", "100%25"},
    };
    for (const auto& c : cases) {
        text = c.wolfram;
        std::string out;
        ASSERT_TRUE(ExportToWolframAlphaUTL("q", out, {}));
        EXPECT_EQ(out, std::string("https://www.wolframalpha.com/input?i=") + c.query) << c.wolfram;
    }
    // With nothing to ask, the call still succeeds but builds no address, so the caller's string
    // keeps its old value.
    for (const char* empty : {"", "   "}) {
        text = empty;
        std::string out = "kept";
        EXPECT_TRUE(ExportToWolframAlphaUTL("q", out, {}));
        EXPECT_EQ(out, "kept");
    }
}

TEST_F(FacadeFixture, AsciiMathPreCheckBuildsNoReader) {
    bool called = false;
    CMlGetReaderHooks().importAsciiMath = [&](const std::string&, std::string& out, const st_import_param&) {
        called = true;
        out = "qnf";
        return true;
    };
    std::string out;
    dirty();
    // Empty text is refused without an error: the call returns false, and the code is 0 because
    // the old error was cleared. Callers can't take false alone as a sign of an error.
    EXPECT_FALSE(ImportFromAsciiMath(std::string(), out, {}));
    EXPECT_EQ(error().m_iErrorCode, 0);
    // Broken UTF-8 and control characters are refused with a reason.
    for (const std::string& bad : {std::string("x\x80"), std::string("a\0b", 3), std::string("\x1b"),
                                   std::string("\xC3("), std::string("\xF8\x88\x80\x80")}) {
        // The bad texts are a lone continuation byte, a NUL, an escape character, a lead byte
        // without its continuation, and a lead byte that UTF-8 doesn't allow. The old error 9 set
        // here proves that the parse error comes from this call.
        dirty();
        EXPECT_FALSE(ImportFromAsciiMath(bad, out, {}));
        EXPECT_EQ(error().m_iErrorCode, ML_ERR_PARSE);
    }
    EXPECT_FALSE(called);
    // Tab, carriage return and line feed are control characters too, but they are accepted.
    EXPECT_TRUE(ImportFromAsciiMath("x^2\t+1\r\n", out, {}));
    EXPECT_TRUE(called);
    // UTF-8 text is read.
    called = false;
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one.
    EXPECT_TRUE(ImportFromAsciiMath("a\xC3\x97" "b", out, {}));
    EXPECT_TRUE(called);
}

TEST_F(FacadeFixture, MathMLTextIsTrimmedAndCutAtNul) {
    std::string seen;
    CMlGetReaderHooks().importMathML = [&](const std::string& text, std::string& out, const st_import_param&) {
        seen = text;
        out = "qnf";
        return true;
    };
    // Blanks before the byte order mark go together with it, but the blank after the mark stays.
    // The third case needs its explicit length, 7 + 1 + 7 = 15, or the string would already end at
    // the NUL before the call.
    const struct {
        std::string in;
        std::string reader;
    } cases[] = {
        {" \t\r\n\xEF\xBB\xBF <math/>", " <math/>"},
        {"\xEF\xBB\xBF<math/>", "<math/>"},
        {std::string("<math/>\0garbage", 15), "<math/>"},
        {"\n\n<math>x</math>", "<math>x</math>"},
    };
    for (const auto& c : cases) {
        std::string out;
        ASSERT_TRUE(ImportFromMathML(c.in, out, {}));
        EXPECT_EQ(seen, c.reader);
    }
}

TEST_F(FacadeFixture, IsLatexString) {
    // Without a LaTeX reader the text is judged by its first backslash.
    CMlGetReaderHooks().countLatexMath = nullptr;
    // The character after the first backslash decides: a letter, a brace, another backslash, a
    // non-ASCII byte or the end of the text means LaTeX; a digit or a blank doesn't. So
    // "C:\2019\file" is refused although "\file" follows. Text that opens with a backtick or
    // "amath" is refused before that. A script counts when its group is empty, with blanks allowed
    // in and after the braces, but "{x}^2" doesn't.
    const struct {
        const char* text;
        bool latex;
    } plain[] = {
        {"`x^2`", false},
        {"\\alpha + 1", true},
        {"C:\\2019\\file", false},
        {"a \\ b", false},
        {"no backslash", false},
        {"amath x^2 endamath \\alpha", false},
        {"x\\", true},
        {"\\\\", true},
        {"\\{", true},
        {"$x$ `a` \\beta", true},
        {"\xC3\\\xA9", true},
        // A script on an empty group: LaTeX's scripts before a symbol.
        {"{}^{14}_{6}C", true},
        {"{ } _a x", true},
        {"x{}^2", true},
        {"{x}^2", false},
        {"{} x", false},
        {"`{}^2`", false},
    };
    for (const auto& c : plain) EXPECT_EQ(IsLatexString(c.text), c.latex) << c.text;

    // A reader that finds math segments decides first.
    CMlGetReaderHooks().countLatexMath = [](const std::string& text, const st_import_param& p, uint16_t& count,
                                            bool whole) {
        // The reader is asked with fixed settings, platform 0 and release 933, as the caller of
        // IsLatexString gives none.
        EXPECT_FALSE(whole);
        EXPECT_EQ(p.iPlatform, 0);
        EXPECT_EQ(p.iVersion, 933);
        count = text.find('$') != std::string::npos ? 1 : 0;
        return true;
    };
    EXPECT_TRUE(IsLatexString("$x^2$"));
    EXPECT_FALSE(IsLatexString("`x^2`"));
    // The hook would count one segment here because of the dollar signs, yet the answer is false:
    // the "amath" opening outweighs the count.
    EXPECT_FALSE(IsLatexString("amath $x$"));
    EXPECT_FALSE(IsLatexString("plain 2"));
}

TEST(MlMathMLText, DoctypesAreNeverLoadedAndEntitiesResolveFromTheTable) {
    st_import_param p{};
    p.bLocalDTD = 1;
    p.szDTDPath = "/home/user/Documents/Quillnote User Data3/MATHML.DTD";
    // The text mixes the cases that need different handling: a stylesheet instruction, a DOCTYPE
    // with its own entities, known and unknown names, numeric references, a comment, a CDATA
    // section and a bare ampersand.
    const std::string in =
        "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"http://x/--a.xsl\"?>\n"
        "<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" \"http://www.w3.org/Math/DTD/mathml2/mathml2.dtd\" "
        "[<!ENTITY boom \"&boom;&boom;\"> <!ENTITY ext SYSTEM \"file:///etc/passwd\">]>\n"
        "<math><mi>&alpha;</mi><mo>&InvisibleTimes;&amp;&lt;</mo><mi title=\"&beta;\">&ext;</mi>"
        "<mtext>&#x3B1;&#945;</mtext><!-- &gamma; --><![CDATA[&delta;]]><mo>&nGt;</mo>"
        "<mo>a & b</mo></math>";
    CMlSingleton<CMlWarning>::GetInstance()->ResetWarning();
    const std::string out = PrepareMathMLText(in, p);
    // Known names become numbers, also inside attributes, and "nGt" becomes two. References that
    // are already numeric and the XML names amp and lt stay, as do comments and CDATA. The unknown
    // "ext" and the bare ampersand are escaped, so they read as plain text. The stylesheet
    // instruction turns into a comment, where "--" is not allowed and is split into "- -". Blanks
    // in the DTD path become %20.
    EXPECT_EQ(out, "<?xml version=\"1.0\"?>\n<!--xml-stylesheet type=\"text/xsl\" href=\"http://x/- -a.xsl\"-->\n"
                   "<!DOCTYPE math SYSTEM \"file:///home/user/Documents/Quillnote%20User%20Data3/MATHML.DTD\">\n"
                   "<math><mi>&#x3B1;</mi><mo>&#x2062;&amp;&lt;</mo><mi title=\"&#x3B2;\">&amp;ext;</mi>"
                   "<mtext>&#x3B1;&#945;</mtext><!-- &gamma; --><![CDATA[&delta;]]><mo>&#x226B;&#x20D2;</mo>"
                   "<mo>a &amp; b</mo></math>");
    // Nothing is said about "boom": it is used just inside the DOCTYPE, which is replaced as a
    // whole.
    EXPECT_EQ(CMlSingleton<CMlWarning>::GetInstance()->OutputToString(), "Unknown entity : ext\n");

    p.bLocalDTD = 0;
    // Without a local DTD the DOCTYPE is dropped with nothing in its place, and the stylesheet
    // instruction stays as it was.
    const std::string noLocal = PrepareMathMLText(in, p);
    EXPECT_EQ(noLocal.find("DOCTYPE"), std::string::npos);
    EXPECT_NE(noLocal.find("<?xml-stylesheet"), std::string::npos);

    p.bLocalDTD = 1;
    p.szDTDPath = std::string(1000, 'd') + "\"><!ENTITY x SYSTEM \"/etc/passwd\">";
    const std::string hostile = PrepareMathMLText("<!DOCTYPE math><math/>", p);
    EXPECT_EQ(hostile.find("<!ENTITY"), std::string::npos);
    EXPECT_EQ(hostile.find('"', 30 + 1000), hostile.size() - 9);
    // The "]>" inside the quoted entity value must not end the DOCTYPE. The formula therefore
    // starts at the same position as in the text before, 7 characters from the end.
    EXPECT_EQ(PrepareMathMLText("<!DOCTYPE math [ <!ENTITY a \"]>\"> ]><math/>", p).find("<math/>"),
              hostile.size() - 7);
    p.szDTDPath = "/x/MATHML.DTD";
    // The bracket is never closed here. Neither it nor the declaration may be carried over into
    // the result.
    const std::string unterminated = PrepareMathMLText("<!DOCTYPE unterminated [<!ENTITY a \"b\">", p);
    EXPECT_EQ(unterminated.find("ENTITY"), std::string::npos);
    EXPECT_EQ(unterminated.find('['), std::string::npos);
}

} // namespace
