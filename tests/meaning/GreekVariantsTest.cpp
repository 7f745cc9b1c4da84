// The two epsilons and the two phis are one mapping everywhere: the glyph the
// editor draws for a symbol, the character MathML carries, the LaTeX command
// (as TeX names the shapes), the AsciiMath, WolframAlpha and spoken forms, and
// every reader going back.
#include "MeaningUtil.h"
#include "model/CEqn.h"
#include "model/SymbolTable.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

struct Variant {
    int id;
    const char* editorName; // the editor's own name of the symbol
    const char* character;  // UTF-8
    const char* reference;  // as MathML export writes it
    const char* codeText;   // as the font sources write it
    const char* glyph;      // the source glyph of the upright Greek face
    const char* latex;
    const char* asciiMath;
    const char* speech;
};

const Variant kVariants[] = {
    {183, "\\epsilon", "\xCF\xB5", "&#x3f5;", "U+03F5", "termes-math:uni03F5", "\\epsilon", "\xCF\xB5", "lunate epsilon"},
    {501, "\\varepsilon", "\xCE\xB5", "&#x3b5;", "U+03B5", "termes-math:epsilon", "\\varepsilon", "epsilon", "epsilon"},
    {375, "\\phi", "\xCF\x95", "&#x3d5;", "U+03D5", "termes-math:uni03D5", "\\phi", "phi", "straight phi"},
    {503, "\\varphi", "\xCF\x86", "&#x3c6;", "U+03C6", "termes-math:phi", "\\varphi", "varphi", "phi"},
};

std::string Doc(int id) { return qnftest::Doc("\\B{\\S(" + std::to_string(id) + ")}"); }
std::string Symbol(int id) { return "\\B{\\S(" + std::to_string(id) + ")}"; }

// A content without the attribute lists of its symbols.
std::string Bare(const std::string& content) {
    return std::regex_replace(content, std::regex(R"(\\S\[[^\]]*\])"), "\\S");
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

// "name<TAB>rest" lines of a source table, by name (first column) and the
// column that follows it.
std::map<std::string, std::string> ReadTable(const std::string& path, int keyColumn, int valueColumn,
                                             const std::string& onlyFirst = "") {
    std::ifstream in(path);
    std::map<std::string, std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::istringstream fields(line);
        std::string col;
        const char sep = line.find('\t') != std::string::npos ? '\t' : ' ';
        while (std::getline(fields, col, sep)) cols.push_back(col);
        if (static_cast<int>(cols.size()) <= std::max(keyColumn, valueColumn)) continue;
        if (!onlyFirst.empty() && cols[0] != onlyFirst) continue;
        out.emplace(cols[keyColumn], cols[valueColumn]);
    }
    return out;
}

class GreekVariants : public ::testing::Test {
protected:
    void SetUp() override { CEqn::Initial_SymbolTbl_Hash(); }
};

TEST_F(GreekVariants, OneMappingThroughEveryPath) {
    const std::string root = qntest::SourceDir();
    const auto sources = ReadTable(root + "/tools/fonts/symbol_sources.txt", 0, 2);
    const auto glyphs = ReadTable(root + "/resources/fonts/glyphmap.tsv", 1, 2, "QNCenturyOldGreek");
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.editorName);
        // The editor: the symbol number carries the name, and its glyph in the
        // Greek font is the source character of that name.
        const int row = qn_model::eq_symbol_find(v.editorName);
        ASSERT_GE(row, 0);
        EXPECT_EQ(CEqn::m_EqSymbolTbl[row].id, v.id);
        ASSERT_TRUE(sources.count(v.editorName));
        EXPECT_EQ(sources.at(v.editorName), v.codeText);
        const std::string code = std::to_string(CEqn::m_EqSymbolTbl[row].glyph);
        ASSERT_TRUE(glyphs.count(code));
        EXPECT_EQ(glyphs.at(code), v.glyph);

        // Writers.
        const std::string mathml = meaning::MathMLOf(Doc(v.id));
        EXPECT_NE(mathml.find(std::string(">") + v.reference + "<"), std::string::npos) << mathml;
        // The command itself (set italic as the document's Greek style says).
        const std::string latex = meaning::LatexOf(Doc(v.id), 4);
        EXPECT_TRUE(latex == v.latex || latex == std::string("\\mathit{") + v.latex + "}") << latex;
        EXPECT_EQ(Trim(meaning::AsciiMathOf(Doc(v.id))), v.asciiMath);
        std::string spoken = Trim(meaning::SpeechOf(Doc(v.id)));
        std::replace(spoken.begin(), spoken.end(), '-', ' ');
        EXPECT_EQ(spoken, v.speech);
        EXPECT_EQ(meaning::Warnings(), "");

        // Readers give the same number back.
        EXPECT_EQ(meaning::Content(meaning::QnfOfMathML(meaning::Math(std::string("<mi>") + v.character + "</mi>"))),
                  Symbol(v.id));
        EXPECT_EQ(Bare(meaning::Content(meaning::QnfOfLatex(v.latex))), Symbol(v.id));
        EXPECT_EQ(meaning::Content(meaning::QnfOfSpeech(v.speech)), Symbol(v.id));
        if (v.asciiMath[0] < 0x7F && v.asciiMath[0] > 0) {
            EXPECT_EQ(meaning::Content(meaning::QnfOfAsciiMath(v.asciiMath)), Symbol(v.id));
        }
    }
    // AsciiMath's other name of the open epsilon reads as the open epsilon.
    EXPECT_EQ(meaning::Content(meaning::QnfOfAsciiMath("varepsilon")), Symbol(501));
}

} // namespace
