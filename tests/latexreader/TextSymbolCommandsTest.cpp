// A character whose LaTeX form is a text-mode command ("\texttrademark",
// "\textquotedblleft") inside a text: the export ends the command word before
// the text goes on, the import reads the command as its character, and the
// spoken text says the character whole.  (A text holding such a command is
// read back as letters of the math style: see README.)
#include "LatexTestUtil.h"

#include <gtest/gtest.h>

namespace {

std::string TextSymbolsToLatex(const std::string& qnf) {
    st_export_param_ltx p;
    p.bCompact = 0;
    p.iDialect = 1;
    p.bDocument = 0;
    p.bWarningComment = 0;
    std::string out;
    return ExportToLatex(qnf, out, p, "", "", "") ? out : "EXPORT FAILED";
}

std::string TextSymbolsQnf(const std::string& latex) {
    std::string out, tex;
    bool block = false;
    return ImportFromLatex(latex, out, ltxtest::Param(), block, tex) && !block ? out : "IMPORT FAILED";
}

TEST(LatexTextSymbols, ACommandWordEndsBeforeTheTextGoesOnAndReadsBackAsItsCharacter) {
    ltxtest::Install();
    const struct {
        const char* latex;
        const char* written;   // in the export
        const char* character; // in the content read back: the character or its symbol
    } cases[] = {
        {"\\text{a™b}", "\\texttrademark{}b", "8482"},
        {"\\text{a™ b}", "\\texttrademark{} b", "8482"},
        {"\\text{a™}", "\\texttrademark}", "8482"},
        {"\\textit{“double”}", "\\textquotedblleft{}double", "\\S(625)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latex);
        const std::string qnf = TextSymbolsQnf(c.latex);
        const std::string latex = TextSymbolsToLatex(qnf);
        EXPECT_NE(latex.find(c.written), std::string::npos) << latex;
        // Read back, the command is its character again, not a command kept
        // as its text.
        const std::string back = ltxtest::Content(TextSymbolsQnf(latex));
        EXPECT_EQ(back.find("\\text"), std::string::npos) << back;
        EXPECT_NE(back.find(c.character), std::string::npos) << back;
        EXPECT_EQ(ltxtest::Warnings().find("not known"), std::string::npos) << ltxtest::Warnings();
    }
}

TEST(LatexTextSymbols, ATextsCharacterBeyondAsciiIsSpokenWhole) {
    ltxtest::Install();
    const std::string qnf = TextSymbolsQnf("\\text{a™b}");
    std::string spoken;
    st_export_param_mathspeech p;
    p.bCompact = 0;
    ASSERT_TRUE(ExportToMathSpeech(qnf, spoken, p));
    EXPECT_NE(spoken.find("\xE2\x84\xA2"), std::string::npos) << spoken;
    for (size_t i = 0; i < spoken.size();) {
        const unsigned char c = static_cast<unsigned char>(spoken[i]);
        const size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        ASSERT_GE(c < 0x80 || c >= 0xC0, true) << "a lone continuation byte at " << i << ": " << spoken;
        ASSERT_LE(i + n, spoken.size()) << spoken;
        for (size_t k = 1; k < n; ++k)
            ASSERT_EQ(static_cast<unsigned char>(spoken[i + k]) & 0xC0, 0x80) << "not UTF-8 at " << i << ": " << spoken;
        i += n;
    }
}

} // namespace
