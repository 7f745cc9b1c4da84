// Every template kind, the leaves, colours, sizes and matrices with rules,
// converted through the facade into every target; the expected texts are
// kept in tests/data/qnfreaders/conversions.txt.

#include "QnfReaderTestUtil.h"

#include "foundation/CMlXMLDocument.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

using namespace qnftest;

namespace {

// Table that all three tests below read through LoadTable: the first compares each recorded text
// with a new conversion, the other two use just the inputs and parse the MathML made from them.
const std::string kTable = qntest::TestDataDir() + "/qnfreaders/conversions.txt";
// Rows each case must have, in the order a rewrite puts them out. LoadTable cuts keys at two
// characters, so a new key needs exactly two.
const char* const kKeys[] = {"ML", "WM", "L0", "L1", "WL", "L2", "AM", "WA", "SP"};

// The table holds one value per line, so a line feed is stored as the return symbol U+23CE: "a\nb"
// becomes "a⏎b".
std::string Visible(std::string text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += "\xE2\x8F\x8E";
        else
            out += c;
    }
    return out;
}

// A failed export becomes a text such as "ERR 3 place", so refusals are recorded and compared like
// any other result.
std::string LatexFull(const std::string& content, int16_t dialect) {
    std::string out;
    if (!ExportToLatex(Doc(content), out, LatexParam(dialect), "", "", ""))
        return "ERR " + std::to_string(ErrorCode()) + " " + ErrorPlace();
    return out;
}

// The order of calls matters: Warnings() takes no argument and reports shared state, so WM must be
// read right after the MathML export, and WL after dialect 1 but before dialect 2.
std::map<std::string, std::string> Convert(const std::string& content) {
    std::map<std::string, std::string> r;
    r["ML"] = ToMathML(content);
    r["WM"] = Warnings();
    r["L0"] = LatexFull(content, 0);
    r["L1"] = LatexFull(content, 1);
    r["WL"] = Warnings();
    r["L2"] = LatexFull(content, 2);
    r["AM"] = ToAsciiMath(content);
    r["WA"] = ToWolframAlpha(content);
    r["SP"] = ToSpeech(content);
    for (auto& [key, value] : r) value = Visible(value);
    return r;
}

struct Case {
    std::string input;
    std::map<std::string, std::string> expected;
};

// An "IN" line opens a case and the keyed lines after it fill that case; a repeated key keeps its
// last value.
std::vector<Case> LoadTable(std::vector<std::string>* header) {
    std::ifstream in(kTable);
    std::vector<Case> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            // Only "#" lines before the first case are collected. Later ones are skipped, so a
            // rewrite of the table drops them.
            if (header && cases.empty()) header->push_back(line);
            continue;
        }
        const std::string key = line.substr(0, 2);
        // The value starts after the two-character key and one separator: "L0 x" gives "x", while
        // "WM" or "WM " gives an empty text.
        const std::string value = line.size() > 3 ? line.substr(3) : std::string();
        if (key == "IN")
            cases.push_back({value, {}});
        else if (!cases.empty())
            cases.back().expected[key] = value;
    }
    return cases;
}

} // namespace

TEST(QnfConversionTable, EveryCaseGivesItsRecordedTexts) {
    Install();
    std::vector<std::string> header;
    const std::vector<Case> cases = LoadTable(&header);
    // A table that cannot be opened loads as no cases, and the loops below would then pass without
    // checking anything.
    ASSERT_GE(cases.size(), 90u);
    // Setting this variable rewrites the table from the current output. Opening the stream empties
    // the file, so the cases must already be loaded; the skip then leaves the test before any
    // comparison.
    if (std::getenv("QN_REGEN_QNF_TABLE")) {
        std::ofstream out(kTable);
        for (const std::string& h : header) out << h << "\n";
        for (const Case& c : cases) {
            out << "IN " << c.input << "\n";
            const auto r = Convert(c.input);
            for (const char* key : kKeys) out << key << " " << r.at(key) << "\n";
        }
        GTEST_SKIP() << "table written";
    }
    for (const Case& c : cases) {
        const auto r = Convert(c.input);
        for (const char* key : kKeys) {
            const auto it = c.expected.find(key);
            // A missing row ends the test, because the next line dereferences the iterator;
            // differing texts are reported and the loop goes on.
            ASSERT_NE(it, c.expected.end()) << c.input << " has no " << key;
            EXPECT_EQ(r.at(key), it->second) << key << " of " << c.input;
        }
    }
}

// Each MathML text of the table is well-formed XML.
TEST(QnfConversionTable, MathMLIsWellFormed) {
    Install();
    for (const Case& c : LoadTable(nullptr)) {
        bool ok = false;
        const std::string mathml = ToMathML(c.input, &ok);
        if (!ok) continue;
        CMlXMLDocument document;
        EXPECT_TRUE(document.CreateByXML(mathml)) << c.input << "\n" << mathml;
    }
}

namespace {

// The named references a text uses ("&name;" outside the five XML ones).
std::vector<std::string> NamedReferences(const std::string& text) {
    // Names are returned in text order with repeats kept.
    std::vector<std::string> names;
    for (size_t p = text.find('&'); p != std::string::npos; p = text.find('&', p + 1)) {
        size_t q = p + 1;
        while (q < text.size() && std::isalnum(static_cast<unsigned char>(text[q]))) ++q;
        // Drops bare ampersands and numeric references, as "#" is not alphanumeric and leaves q at
        // p + 1. For "&alpha;" at 0, q stops at 6 and the name is the five characters from 1.
        if (q == p + 1 || q >= text.size() || text[q] != ';') continue;
        const std::string name = text.substr(p + 1, q - p - 1);
        if (name != "amp" && name != "lt" && name != "gt" && name != "quot" && name != "apos") names.push_back(name);
    }
    return names;
}

// Whether a parsed text still holds a reference as literal text.
bool HoldsLiteralReference(const std::string& text) {
    if (text.find("&#") != std::string::npos) return true;
    for (size_t p = text.find('&'); p != std::string::npos; p = text.find('&', p + 1)) {
        size_t q = p + 1;
        while (q < text.size() && std::isalnum(static_cast<unsigned char>(text[q]))) ++q;
        // After parsing, "&name;" can remain only if its ampersand was itself escaped; a lone "&"
        // as in "a & b" does not count.
        if (q > p + 1 && q < text.size() && text[q] == ';') return true;
    }
    return false;
}

// The first text or attribute value below `node` that holds a literal reference.
std::string FindLiteralReference(const CMlXMLNode& node) {
    // Searches depth first, a node's own text or attributes before its children; an empty result
    // means nothing was found.
    const int type = node.GetNodeType();
    if (type == CMlXMLNode::kTextNode && HoldsLiteralReference(node.GetNodeText())) return node.GetNodeText();
    if (type == CMlXMLNode::kElementNode)
        for (const std::string& name : node.GetAttrNames())
            if (HoldsLiteralReference(node.GetAttrValue(name))) return name + "=" + node.GetAttrValue(name);
    for (CMlXMLNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        const std::string found = FindLiteralReference(child);
        if (!found.empty()) return found;
    }
    return {};
}

} // namespace

// In every entity mode, the references the writers put into texts and
// attribute values reach the file as references: after parsing, no text or
// attribute of any MathML text of the table holds one literally.
TEST(QnfConversionTable, ReferencesReachTheFileAsReferences) {
    Install();
    const std::vector<Case> cases = LoadTable(nullptr);
    for (const int16_t mode : {0, 1, 2}) {
        st_export_param param = MathMLParam();
        param.iEntityMode = mode;
        for (const Case& c : cases) {
            std::string mathml;
            if (!ExportToMathML(Doc(c.input), mathml, param, "", "", "")) continue;
            // Named references are declared the way a MathML DTD would.
            std::string declarations;
            // An undeclared entity would make the parse fail. Each name stands for "*", which
            // holds no ampersand: "&alpha;" parses to "*", while "&amp;alpha;" parses to "&alpha;"
            // and is reported.
            for (const std::string& name : NamedReferences(mathml)) declarations += "<!ENTITY " + name + " \"&#x2A;\">";
            // The DOCTYPE goes in front of the export, which works only while that text has no XML
            // declaration, since one may stand only at the very start.
            const std::string text = declarations.empty() ? mathml : "<!DOCTYPE math [" + declarations + "]>" + mathml;
            CMlXMLDocument document;
            ASSERT_TRUE(document.CreateByXML(text)) << "mode " << mode << " " << c.input << "\n" << text;
            EXPECT_EQ(FindLiteralReference(document.GetRootElement()), "") << "mode " << mode << " " << c.input << "\n"
                                                                           << mathml;
        }
    }
}
