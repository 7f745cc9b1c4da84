// Nothing the user made is dropped or changed on the way out: every palette
// cell and every template kind of the gallery, its slots holding marker
// words, through every text format under factory settings.  Each marker, and
// the cell's own content, is in the text, or the writer warned about what it
// left out.  Every format but WolframAlpha is read back (the LaTeX dialects
// through the LaTeX reader): the equation read holds every marker, the
// cell's brackets as they were (no other bracket, none dropped) and each
// template that comes back as its own kind with its markers in the same
// slots (a fraction's parts not swapped).  WolframAlpha, which no reader
// reads, writes each kind of bracket, a fraction, a root and a sum with
// limits as the text expected.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlParams.h"
#include "MathMLConvert/core/CMlSingleton.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "tests/export_coverage/CoverageInputs.h"
#include "tests/export_coverage/CoverageSkeleton.h"
#include "tests/export_coverage/KnownGaps.h"
#include "tools/readback/ReadBack.h"

namespace {

using coverage::Input;

// The reader of a format (readback::Writer), or none.
constexpr int kNoReader = -1;

struct Format {
    const char* name;
    std::function<bool(const std::string&, std::string&)> write;
    int reader;
};

st_export_param_ltx LatexOptions(int16_t dialect, int16_t document) {
    // Factory settings: no AMS packages chosen, the colour package always.
    st_export_param_ltx p;
    p.iDialect = dialect;
    p.ulPackages = dialect == 2 ? 0 : kLatexColorPackage;
    p.bDocument = document;
    p.bWarningComment = 0;
    return p;
}

Format LatexFormat(const char* name, int16_t dialect, int16_t document, int reader = kNoReader) {
    return {name,
            [=](const std::string& qnf, std::string& out) {
                return ExportToLatex(qnf, out, LatexOptions(dialect, document), "", "", "");
            },
            reader};
}

// The bare formula, read back as the display formula it stands for.
constexpr int kBareLatex = readback::kWriters;

bool ReadBack(int reader, const std::string& text, std::string& qnf) {
    if (reader == kBareLatex) return readback::Read(readback::kLatex, "\\[" + text + "\\]", qnf);
    return readback::Read(reader, text, qnf);
}

// AsciiMath and WolframAlpha, without delimiters.
Format TypedFormat(const char* name,
                   bool (*exporter)(const std::string&, std::string&, const st_export_param_asciimath&), int reader) {
    return {name,
            [=](const std::string& qnf, std::string& out) {
                st_export_param_asciimath p;
                p.iDelimiter = 0;
                return exporter(qnf, out, p);
            },
            reader};
}

const std::vector<Format>& Formats() {
    static const std::vector<Format> all = {
        LatexFormat("LaTeX", 0, 0, readback::kLatex),
        LatexFormat("LaTeX document", 0, 1, readback::kLatex),
        LatexFormat("AMS LaTeX", 1, 0, readback::kLatex),
        LatexFormat("AMS LaTeX document", 1, 1, readback::kLatex),
        LatexFormat("MediaWiki", 2, 0, readback::kLatex),
        LatexFormat("bare LaTeX", 4, 0, kBareLatex),
        TypedFormat("AsciiMath", ExportToAsciiMath, readback::kAsciiMath),
        TypedFormat("WolframAlpha", ExportToWolframAlpha, kNoReader),
        {"speech", [](const std::string& qnf, std::string& out) { return ExportToMathSpeech(qnf, out, {}); },
         readback::kSpeech},
        {"MathML",
         [](const std::string& qnf, std::string& out) {
             st_export_param p;
             p.bWarningComment = 0;
             p.bXhtmlPage = 0;
             return ExportToMathML(qnf, out, p, "", "", "");
         },
         readback::kMathML},
    };
    return all;
}

std::string Warnings() { return CMlSingleton<CMlWarning>::GetInstance()->OutputToString(); }

// The text with what does not carry content taken out: blanks, braces, the
// tags of markup, and in spoken text the dashes that join the words of one
// item.  Scripts before a base, which MathML writes after it, stand before it
// (a left script stands on the first letter of a run, the rest follows).
std::string Flat(const std::string& text, bool markup, bool spoken) {
    static const std::regex tags("<[^>]*>");
    static const std::regex prescripts(
        "<mmultiscripts>((?:(?!<mprescripts/>).)*)<mprescripts/>((?:(?!</mmultiscripts>).)*)</mmultiscripts>");
    const std::string bare =
        markup ? std::regex_replace(std::regex_replace(text, prescripts, "$2$1"), tags, "") : text;
    std::string out;
    for (char c : bare)
        if (!std::isspace(static_cast<unsigned char>(c)) && c != '{' && c != '}' && !(spoken && c == '-')) out += c;
    return out;
}

// The content block without markers: what a cell added to the equation.
std::string WithoutMarkers(std::string text, const std::vector<std::string>& markers) {
    const size_t content = text.find("\\CONTENT");
    if (content != std::string::npos) text = text.substr(content);
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    for (const std::string& m : markers)
        for (size_t at = text.find(m); at != std::string::npos; at = text.find(m)) text.erase(at, m.size());
    return text;
}

// Whether a cell put content into the equation: a character, a symbol, a
// template, an embellishment; spaces and alignment marks (of both kinds) are
// how it looks.
bool HasContent(const Input& in) {
    static const std::regex looks(R"(\\SP\([^)]*\)|\\MS[A-Z]*(\([^)]*\))?|\\?&|\\C(\[[^\]]*\])?\(\))");
    return std::regex_replace(WithoutMarkers(in.qnf, in.markers), looks, "") !=
           std::regex_replace(WithoutMarkers(in.baseline, in.markers), looks, "");
}

// The letters of an equation read back: its character runs joined, in
// order of their codes (a reader may take a template's slots in another
// order than they are written).
std::string Letters(const std::string& qnf) {
    const size_t content = qnf.find("\\CONTENT");
    if (content == std::string::npos) return {};
    static const std::regex run(R"(\\C(\[[^\]]*\])?\(([^)]*)\))");
    std::string out;
    const std::string body = qnf.substr(content);
    for (std::sregex_iterator it(body.begin(), body.end(), run), end; it != end; ++it) out += (*it)[2].str();
    std::sort(out.begin(), out.end());
    return out;
}

// What the writer (or its reader) lost of `in`, or "".  The content of every
// slot is written, in the format's own notation or plainly; a construct the
// format has no notation for may be left out with a warning that names it.
std::string Loss(const Input& in, const Format& f, const std::string& baselineText, const std::string& baselineBack) {
    std::string text;
    if (!f.write(in.qnf, text)) return "the writer failed";
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    std::string warnings = Warnings();
    std::replace_if(
        warnings.begin(), warnings.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const bool spoken = f.name == std::string("speech");
    const bool markup = f.reader == readback::kMathML;
    const std::string flat = Flat(text, markup, spoken);
    std::string lost;
    for (const std::string& m : in.markers)
        if (flat.find(m) == std::string::npos) lost += " " + m;
    if (!lost.empty()) return "lost" + lost + ": " + text + (warnings.empty() ? "" : " [warned: " + warnings + "]");
    if (!warnings.empty()) return {}; // the writer named what it left out
    const bool content = HasContent(in);
    if (content && flat == Flat(baselineText, markup, spoken)) return "wrote nothing of the cell: " + text;
    if (f.reader == kNoReader) return {};
    std::string back;
    if (!ReadBack(f.reader, text, back))
        return Warnings().empty() ? "its own text is refused by the reader: " + text : "";
    if (!Warnings().empty()) return {};
    std::string wanted;
    for (const std::string& m : in.markers) wanted += m;
    std::sort(wanted.begin(), wanted.end());
    const std::string letters = Letters(back);
    if (!std::includes(letters.begin(), letters.end(), wanted.begin(), wanted.end()))
        return "read back without some markers: " + text + " -> " + WithoutMarkers(back, {});
    if (content && WithoutMarkers(back, in.markers) == baselineBack)
        return "read back without the cell: " + text + " -> " + WithoutMarkers(back, {});
    // Each marker in its slot, between the brackets of the cell.
    const std::string structure = coverage::StructureLoss(coverage::StructureOf(readback::Content(in.qnf)),
                                                          coverage::StructureOf(readback::Content(back)));
    if (!structure.empty())
        return "read back with " + structure + ": " + text + " -> " + readback::Content(back) + " from " +
               readback::Content(in.qnf);
    return {};
}

class ExportCoverage : public ::testing::TestWithParam<size_t> {};

} // namespace

TEST_P(ExportCoverage, EveryCellIsWrittenOrWarned) {
    CMlInstallAllReaders();
    const Format& f = Formats()[GetParam()];
    const std::vector<Input>& inputs = coverage::Inputs();
    ASSERT_GT(inputs.size(), 900u);
    std::string baselineText, baselineBack;
    ASSERT_TRUE(f.write(inputs[0].baseline, baselineText));
    if (f.reader != kNoReader) {
        std::string back;
        ASSERT_TRUE(ReadBack(f.reader, baselineText, back)) << baselineText;
        baselineBack = WithoutMarkers(back, {coverage::Marker(0), coverage::Marker(1)});
    }
    std::map<std::string, std::string> gaps; // input, what mends it
    for (const coverage::KnownGap& g : coverage::KnownGaps())
        if (f.name == std::string(g.format)) gaps[g.input] = g.waits;
    std::string unexpected, mended;
    int lost = 0;
    for (const Input& in : inputs) {
        const std::string loss = Loss(in, f, baselineText, baselineBack);
        lost += !loss.empty();
        const auto gap = gaps.find(in.name);
        const bool known = gap != gaps.end();
        if (!loss.empty() && !known) unexpected += "\n  {\"" + in.name + "\", \"" + f.name + "\"}: " + loss;
        if (loss.empty() && known) mended += "\n  {\"" + in.name + "\", \"" + f.name + "\"} (" + gap->second + ")";
        if (known) gaps.erase(gap);
    }
    for (const auto& [stale, waits] : gaps)
        mended += "\n  {\"" + stale + "\", \"" + f.name + "\"} (" + waits + "; no such input)";
    EXPECT_TRUE(unexpected.empty()) << lost << " of " << inputs.size() << " inputs lose content in " << f.name
                                    << " (a slot's content, or the cell's own without a warning):" << unexpected;
    EXPECT_TRUE(mended.empty()) << "these known gaps lose nothing any more; remove their rows:" << mended;
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportCoverage, ::testing::Range<size_t>(0, Formats().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = Formats()[info.param].name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(CoverageMarkers, AreDistinctAndNeverMakeAnother) {
    std::set<std::string> seen;
    for (size_t i = 0; i < 600; ++i) {
        const std::string m = coverage::Marker(i);
        EXPECT_TRUE(seen.insert(m).second) << m;
        EXPECT_EQ(m.find_first_of("qj", 1), m.size() - 1) << m;
    }
}
// WolframAlpha has no reader here: the text of each kind of bracket, of a
// fraction, a root and a sum with limits is the one expected, with every
// slot's marker where it belongs.
TEST(ExportCoverageText, WolframAlphaWritesEachConstructAsExpected) {
    CMlInstallAllReaders();
    const struct {
        const char* input;
        const char* text;
    } kRows[] = {
        {"palette 0 cell 0 Do_Fence_1", "qaj ( qcj ) qbj"},
        {"palette 0 cell 3 Do_Fence_4", "qaj AngleBracket[ qcj ] qbj"},
        {"palette 0 cell 4 Do_Fence_5", "qaj | qcj | qbj"},
        {"palette 0 cell 5 Do_Fence_6", "qaj DoubleBracketingBar[ qcj ] qbj"},
        {"palette 0 cell 6 Do_Fence_7", "qaj \\[LeftDoubleBracket] qcj \\[RightDoubleBracket] qbj"},
        {"palette 0 cell 8 Do_Fence_9", "qaj ( qcj qbj"},
        {"palette 0 cell 9 Do_Fence_10", "qaj qcj ) qbj"},
        {"palette 1 cell 0 Do_Fraction_1", "qaj ( qdj )/( qcj ) qbj"}, // the numerator is the second slot
        {"palette 1 cell 2 Do_Fraction_3", "qaj qcj / qdj qbj"},
        {"palette 5 cell 0 Do_Sqrt_1", "qaj sqrt( qcj ) qbj"},
        {"palette 5 cell 1 Do_Sqrt_2", "qaj (qcj)^(1/(qdj)) qbj"},
        // The factors after a sum continue its summand: the limits come after them.
        {"palette 7 cell 2 Do_Summation_3", "qaj sum qcj qbj from qdj to qej"},
    };
    std::map<std::string, const coverage::Input*> inputs;
    for (const coverage::Input& in : coverage::Inputs()) inputs[in.name] = &in;
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.input);
        ASSERT_EQ(inputs.count(row.input), 1u);
        const Format& wolfram = *std::find_if(Formats().begin(), Formats().end(),
                                              [](const Format& f) { return f.name == std::string("WolframAlpha"); });
        std::string text;
        ASSERT_TRUE(wolfram.write(inputs[row.input]->qnf, text));
        const size_t first = text.find_first_not_of(" \r\n"), last = text.find_last_not_of(" \r\n");
        EXPECT_EQ(first == std::string::npos ? std::string() : text.substr(first, last + 1 - first), row.text);
        EXPECT_EQ(Warnings(), "");
    }
}
