// What the spoken-text writer writes, the spoken-text reader reads back: every
// symbol's spoken name as that symbol, and every construct's words as that
// construct, judged by the QNF content the reader gives.
#include "AsciiReaderTestUtil.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "tests/qnfreaders/QnfReaderTestUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

class SpeechWriterWords : public ::testing::Test {
protected:
    void SetUp() override { asciitest::Install(); }
};

// The spoken text of a QNF content, as the writer writes it by default
// (words joined by dashes, end clauses only where needed).
std::string SpokenOf(const std::string& content, bool endClauses = false) {
    st_export_param_mathspeech p;
    p.bCompact = 0;
    p.bAllEndClause = endClauses ? 1 : 0;
    p.bLastEndClause = endClauses ? 1 : 0;
    std::string out;
    if (!ExportToMathSpeech(qnftest::Doc(content), out, p)) return "ERR " + std::to_string(asciitest::ErrorCode());
    return out;
}

// The content read back, its attribute lists dropped (the reader's style
// slots differ from the document's; the structure is what is compared).
std::string Bare(const std::string& content) {
    static const std::regex attributes(R"(\[[^\]]*\])");
    return std::regex_replace(content, attributes, "");
}

} // namespace

// Every symbol of the table, written alone, reads back as one symbol with the
// same spoken name (names several symbols share read as the first of them).
TEST_F(SpeechWriterWords, EverySymbolReadsBackAsItsSymbol) {
    // The signs of the large operators and integrals take what follows them
    // as their operand, and a prime after x is x primed: the same meaning.
    const auto operand = [](int id) { return "\\B{\\C(x)\\T(35,0){\\B{\\C(y)}\\L(" + std::to_string(id) + ",1)}}"; };
    const std::map<int, std::string> taken = {
        {145, operand(145)},
        {389, operand(389)},
        {450, operand(450)},
        {228, "\\B{\\C(x)\\T(30){\\B{\\C(y)}\\I(0,1)}}"},
        {346, "\\B{\\C(x)\\T(30){\\B{\\C(y)}\\I(1,1)}}"},
        {388, "\\B{\\A(1,5){\\C(x)}\\C(y)}"},
    };
    std::string unread;
    int checked = 0;
    for (int row = 0; row < CMlEntities::GetSymbolRowCount(); ++row) {
        const int id = CMlEntities::GetSymbolRow(row).iSymbolId;
        if (CMlEntities::GetFirstSymbolRow(id) != row) continue;
        const std::string content = "\\B{\\C(x)\\S(" + std::to_string(id) + ")\\C(y)}";
        const std::string spoken = SpokenOf(content);
        const std::string back = Bare(asciitest::Speech(spoken));
        static const std::regex one(R"(\\B\{\\C\(x\)\\S\((\d+)\)\\C\(y\)\})");
        std::smatch m;
        const std::string name = CMlEntities::GetMathSpeechFromSymbol(id, " ");
        if (const auto it = taken.find(id); it != taken.end()) {
            if (back != it->second) unread += std::to_string(id) + " \"" + spoken + "\" -> " + back + "\n";
        } else if (!std::regex_match(back, m, one) ||
                   CMlEntities::GetMathSpeechFromSymbol(std::stoi(m[1]), " ") != name)
            unread += std::to_string(id) + " \"" + spoken + "\" -> " + back + "\n";
        ++checked;
    }
    EXPECT_EQ(unread, "");
    EXPECT_GT(checked, 500);
}

// Every n-ary operator the import tables know, with a limit under it, reads
// back as that operator over its operand.
TEST_F(SpeechWriterWords, EveryLargeOperatorReadsBackWithItsOperand) {
    std::string unread;
    int checked = 0;
    for (int row = 0; row < CMlEntities::GetSymbolRowCount(); ++row) {
        const stsymbolrow& symbol = CMlEntities::GetSymbolRow(row);
        st_convertsumdata sum{};
        if (CMlEntities::GetFirstSymbolRow(symbol.iSymbolId) != row ||
            !CMlEntities::GetImportSumDataByLatex(symbol.szLatex, 1, 933, sum) || sum.iSymbolId != symbol.iSymbolId)
            continue;
        const std::string content =
            "\\B{\\T(38,0){\\B{\\C(x)}\\B{\\C(i)}\\L(" + std::to_string(symbol.iSymbolId) + ",1)}}";
        for (const bool endClauses : {false, true}) {
            const std::string spoken = SpokenOf(content, endClauses);
            const std::string back = asciitest::Speech(spoken);
            if (back != content) unread += "\"" + spoken + "\" -> " + back + "\n";
        }
        ++checked;
    }
    EXPECT_EQ(unread, "");
    EXPECT_GE(checked, 12);
}

// Every construct the writer has words for, with and without end clauses.
TEST_F(SpeechWriterWords, EveryConstructReadsBackAsItself) {
    const struct {
        const char* what;
        std::string content;
        std::string back; // when it differs from the content
    } cases[] = {
        // Integral signs: plain, contour, clockwise and anticlockwise contour.
        {"integral", "\\B{\\T(30){\\B{\\C(x)}\\I(0,1)}}", ""},
        {"double integral", "\\B{\\T(30){\\B{\\C(x)}\\I(0,2)}}", ""},
        {"triple integral", "\\B{\\T(30){\\B{\\C(x)}\\I(0,3)}}", ""},
        {"contour integral", "\\B{\\T(30){\\B{\\C(x)}\\I(1,1)}}", ""},
        {"double contour integral", "\\B{\\T(30){\\B{\\C(x)}\\I(1,2)}}", ""},
        {"triple contour integral", "\\B{\\T(30){\\B{\\C(x)}\\I(1,3)}}", ""},
        {"clockwise contour integral", "\\B{\\T(30){\\B{\\C(x)}\\I(2,1)}}", ""},
        {"counterclockwise contour integral", "\\B{\\T(30){\\B{\\C(x)}\\I(3,1)}}", ""},
        {"contour integral with limits", "\\B{\\T(32){\\B{\\C(x)}\\B{\\C(a)}\\B{\\C(b)}\\I(1,1)}}", ""},
        // Scripts before a base.
        {"left subscript", "\\B{\\T(19){\\B{\\C(6)}}\\C(C)}", ""},
        {"left superscript", "\\B{\\T(20){\\B{\\C(n)}}\\C(C)}", ""},
        {"left sub and superscript", "\\B{\\T(18){\\B{\\C(i)}\\B{\\C(n)}}\\C(C)}", ""},
        // Fences of every shape the writer names.
        {"parentheses", "\\B{\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}", ""},
        {"brackets", "\\B{\\T(0,3){\\B{\\C(x)}\\V(5)\\V(6)}}", ""},
        {"braces", "\\B{\\T(0,3){\\B{\\C(x)}\\V(7)\\V(8)}}", ""},
        {"angle brackets", "\\B{\\T(0,3){\\B{\\C(x)}\\V(9)\\V(10)}}", ""},
        {"floor", "\\B{\\T(0,3){\\B{\\C(x)}\\V(11)\\V(12)}}", ""},
        {"ceiling", "\\B{\\T(0,3){\\B{\\C(x)}\\V(13)\\V(14)}}", ""},
        {"bars", "\\B{\\T(0,3){\\B{\\C(x)}\\V(22)\\V(22)}}", ""},
        {"double bars", "\\B{\\T(0,3){\\B{\\C(x)}\\V(24)\\V(24)}}", ""},
        {"triple bars", "\\B{\\T(0,3){\\B{\\C(x)}\\V(57)\\V(57)}}", ""},
        {"barred brackets", "\\B{\\T(0,3){\\B{\\C(x)}\\V(33)\\V(34)}}", ""},
        {"left fence alone", "\\B{\\T(1,3){\\B{\\C(x)}\\V(13)}}", ""},
        {"right fence alone", "\\B{\\T(2,3){\\B{\\C(x)}\\V(14)}}", ""},
        // Decorations under and over.
        {"bar over", "\\B{\\T(46){\\B{\\C(x)}\\V(23)}}", ""},
        {"bar under", "\\B{\\T(45){\\B{\\C(x)}\\V(23)}}", ""},
        {"brace over", "\\B{\\T(46){\\B{\\C(x)}\\V(15)}}", ""},
        {"brace under", "\\B{\\T(45){\\B{\\C(x)}\\V(16)}}", ""},
        {"bracket over", "\\B{\\T(46){\\B{\\C(x)}\\V(17)}}", ""},
        {"bracket under", "\\B{\\T(45){\\B{\\C(x)}\\V(18)}}", ""},
        {"parenthesis over", "\\B{\\T(46){\\B{\\C(x)}\\V(19)}}", ""},
        {"parenthesis under", "\\B{\\T(45){\\B{\\C(x)}\\V(20)}}", ""},
        {"tilde over", "\\B{\\T(46){\\B{\\C(x)}\\V(41)}}", ""},
        {"hat over", "\\B{\\T(46){\\B{\\C(x)}\\V(42)}}", ""},
        {"arrow over", "\\B{\\T(44){\\B{\\C(x)}\\V(30)}}", ""},
        {"left arrow under", "\\B{\\T(43){\\B{\\C(x)}\\V(29)}}", ""},
        // Accents, at the end and with more after them.
        {"bar accent", "\\B{\\A(2,2){\\C(x)}\\C(y)}", ""},
        {"bar accent at the end", "\\B{\\A(2,2){\\C(x)}}", ""},
        {"hat accent at the end", "\\B{\\A(2,12){\\C(x)}}", ""},
        {"vector", "\\B{\\A(2,3){\\C(x)}\\C(y)}", ""},
        {"dot", "\\B{\\A(2,8){\\C(x)}\\C(y)}", ""},
        {"double dot", "\\B{\\A(2,9){\\C(x)}\\C(y)}", ""},
        {"prime", "\\B{\\A(1,5){\\C(x)}\\C(y)}", ""},
        {"double prime", "\\B{\\A(1,6){\\C(x)}\\C(y)}", ""},
        // Scripts, fractions, roots, tables, strike-through.
        {"subscript", "\\B{\\C(x)\\T(16){\\B{\\C(i)}}}", ""},
        {"superscript", "\\B{\\C(x)\\T(17){\\B{\\C(n)}}}", ""},
        {"sub and superscript", "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(n)}}}", ""},
        {"script template", "\\B{\\T(25){\\B{\\C(x)}\\B{\\C(i)}}}", ""},
        {"fraction", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}", ""},
        {"slash", "\\B{\\T(10){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}}", ""},
        {"square root", "\\B{\\T(11, 0){\\B{\\C(x)}\\V(0)}}", ""},
        {"cube root", "\\B{\\T(12, 0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}}", ""},
        {"root", "\\B{\\T(12, 0){\\B{\\C(x)}\\B{\\C(n)}\\V(0)}}", ""},
        {"table", "\\B{\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}}}}", ""},
        {"crossout", "\\B{\\T(56){\\B{\\C(x)}\\V(21)}}", ""},
        {"sum", "\\B{\\T(38,0){\\B{\\C(i)}\\B{\\C(i)}\\L(450,1)}}", ""},
        {"function", "\\B{\\C(sin)\\C(x)}", ""},
        // Arrows with text over and under them: the arrow's sign with its
        // scripts; bars between two parts: the bar's sign between them; a
        // pile: the table of one column it is spoken as.
        {"long arrow with text over", "\\B{\\T(42){\\B{\\C(x)}\\V(30)}}", "\\B{\\T(23){\\B{\\S(401)}\\B{\\C(x)}}}"},
        {"long arrow with text under", "\\B{\\T(41){\\B{\\C(a)}\\V(29)}}", "\\B{\\T(22){\\B{\\S(248)}\\B{\\C(a)}}}"},
        {"long two-way arrow", "\\B{\\T(42){\\B{\\C(x)}\\V(31)}}", "\\B{\\T(23){\\B{\\S(252)}\\B{\\C(x)}}}"},
        {"arrow pair", "\\B{\\T(40){\\B{\\C(a)}\\B{\\C(b)}\\V(45)}}", "\\B{\\T(21){\\B{\\S(404)}\\B{\\C(a)}\\B{\\C(b)}}}"},
        {"harpoon pair", "\\B{\\T(40){\\B{\\C(a)}\\B{\\C(b)}\\V(48)}}", "\\B{\\T(21){\\B{\\S(405)}\\B{\\C(a)}\\B{\\C(b)}}}"},
        // Bars between two parts.
        {"middle bar", "\\B{\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(22)}}", "\\B{\\C(a)\\C(|)\\C(b)}"},
        {"middle double bar", "\\B{\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(24)}}", "\\B{\\C(a)\\S(50)\\C(b)}"},
        {"middle triple bar", "\\B{\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(57)}}", "\\B{\\C(a)\\u(10624)\\C(b)}"},
        {"binomial", "\\B{\\T(0,3){\\B{\\T(52){\\B{\\C(k)}\\B{\\C(n)}}}\\V(3)\\V(4)}}", ""},
        {"vertical division", "\\B{\\T(14){\\B{\\C(b)}\\B{\\C(a)}\\V(32)}}", ""},
        {"division without result", "\\B{\\T(13){\\B{\\C(a)}\\V(32)}}", ""},
        {"pile", "\\B{\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}}", "\\B{\\T(47,2,1,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}}}}"},
        
        {"bold letter", "\\B{\\C[,,,,,,,2,,1](x)}", ""},
        {"double-struck letter", "\\B{\\C[,,,33,,,,0,,1](R)}", ""},
        {"capital letter", "\\B{\\C(X)}", ""},
        // A number is read digit by digit.
        {"number with a point", "\\B{\\C(3.14)}", "\\B{\\C(3)\\C(.)\\C(1)\\C(4)}"},
        // "left parenthesis" is the parenthesis sign of the symbol table.
        {"character names", "\\B{\\C(\\()\\C(;)\\C(!)\\C(?)}", "\\B{\\S(282)\\C(;)\\C(!)\\C(?)}"},
        {"character names longer than a symbol's", "\\B{\\C($)\\C(#)\\C(%)}", ""},
    };
    for (const auto& c : cases)
        for (const bool endClauses : {false, true}) {
            const std::string spoken = SpokenOf(c.content, endClauses);
            const std::string want = c.back.empty() ? c.content : c.back;
            EXPECT_EQ(asciitest::Speech(spoken), want) << c.what << ": \"" << spoken << "\"";
        }
}
