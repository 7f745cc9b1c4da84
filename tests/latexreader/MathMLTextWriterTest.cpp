// The MathML document written straight from the element writers' light
// tree against the general path (references resolved in the tree, the
// document serialised, the "math" element cut out): the same result and
// the same text byte for byte, over every corpus, every target and every
// combination of the options the writer looks at, and over annotations and
// texts that only the general path writes (those must fall back to it).
#include "LatexTestUtil.h"

#include "MathMLConvert/elements/MlMathMLDocument.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "MathMLConvert/readers/CMlLatexMathML.h"
#include "foundation/TextConvert.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace {

using ltxtest::Data;
using ltxtest::Lines;

struct Outcome {
    bool ok = false;
    std::string text;
    int error = 0;
    std::string place;
    std::string warnings;
};

// Runs `convert` with the general path forced or not.
Outcome Run(bool treePath, const std::function<bool(std::string&)>& convert) {
    mlwriter::TreePathOnly() = treePath;
    Outcome o;
    o.ok = convert(o.text);
    mlwriter::TreePathOnly() = false;
    o.error = ltxtest::ErrorCode();
    o.place = ltxtest::ErrorPlace();
    o.warnings = ltxtest::Warnings();
    return o;
}

void ExpectSamePaths(const std::function<bool(std::string&)>& convert) {
    const Outcome tree = Run(true, convert);
    const Outcome text = Run(false, convert);
    EXPECT_EQ(tree.ok, text.ok);
    EXPECT_EQ(tree.text, text.text);
    EXPECT_EQ(tree.error, text.error);
    EXPECT_EQ(tree.place, text.place);
    EXPECT_EQ(tree.warnings, text.warnings);
}

// Every combination of namespace form, pretty printing and entity form,
// each with two settings of the other options.
std::vector<st_export_param> AllParams() {
    std::vector<st_export_param> params;
    int k = 0;
    for (int ns = 0; ns <= 2; ++ns)
        for (int pretty = 0; pretty <= 1; ++pretty)
            for (int entity = 0; entity <= 2; ++entity)
                for (int other = 0; other <= 1; ++other, ++k) {
                    st_export_param p;
                    p.iNamespace = int16_t(ns);
                    p.bPretty = int16_t(pretty);
                    p.iEntityMode = int16_t(entity);
                    p.bXhtmlPage = int16_t(other);
                    p.bWarningComment = int16_t(1 - other);
                    p.bMinimizeAttr = int16_t(k % 2);
                    p.bDisplayBlock = int16_t(k / 2 % 2);
                    p.bContentMarkup = int16_t(k / 4 % 2);
                    params.push_back(p);
                }
    return params;
}

class MathMLTextWriter : public ::testing::Test {
protected:
    void SetUp() override { ltxtest::Install(); }

    // Each text is read once for each target; every option set is then
    // written from that read by both paths, each write starting from the
    // error record and warnings the read left, as a conversion does.  The
    // first and the last option set of each target also go through the whole
    // conversion (ConvertLatexToMathML), which must give what the shared read
    // gives.
    void LatexCorpus(const std::vector<std::string>& texts, bool wrap) {
        const st_import_param targets[] = {ltxtest::Param(), ltxtest::Param(0, 933), ltxtest::Param(1, 500)};
        const std::vector<st_export_param> params = AllParams();
        CMlError* error = CMlSingleton<CMlError>::GetInstance();
        CMlWarning* warnings = CMlSingleton<CMlWarning>::GetInstance();
        for (const std::string& text : texts) {
            const std::string latex = wrap ? "\\[" + text + "\\]" : text;
            for (size_t t = 0; t < 3; ++t) {
                std::vector<size_t> chosen;
                // Every option set on the first target, a third of them on the others.
                for (size_t i = 0; i < params.size(); ++i)
                    if (t == 0 || i % 3 == t) chosen.push_back(i);
                auto whole = [&](size_t i) {
                    return [&, i](std::string& out) {
                        bool block = false;
                        std::string tex;
                        return ConvertLatexToMathML(latex, out, targets[t], params[i], "", "", "", block, tex);
                    };
                };
                error->ResetError();
                warnings->ResetWarning();
                CMlLatex reader(targets[t]);
                bool block = false;
                std::string tex;
                if (!reader.ReadLatex(latex, block, tex) || block) {
                    // Nothing for the writers: the conversion answers alike on both paths.
                    SCOPED_TRACE(latex + " target " + std::to_string(t));
                    ExpectSamePaths(whole(chosen.front()));
                    continue;
                }
                const int32_t readCode = error->m_iErrorCode;
                const std::string readPlace = error->m_strErrorPlace;
                const std::list<stwarning> readWarnings = warnings->m_listWarning;
                const size_t readDropped = warnings->m_nDropped;
                for (size_t i : chosen) {
                    SCOPED_TRACE(latex + " target " + std::to_string(t) + " options " + std::to_string(i));
                    const auto shared = [&](std::string& out) {
                        error->m_iErrorCode = readCode;
                        error->m_strErrorPlace = readPlace;
                        warnings->m_listWarning = readWarnings;
                        warnings->m_nDropped = readDropped;
                        return MlLatexTreeToMathML(reader, params[i], "", "", "", out);
                    };
                    ExpectSamePaths(shared);
                    if (i == chosen.front() || i == chosen.back()) {
                        const Outcome one = ::Run(false, shared);
                        const Outcome all = ::Run(false, whole(i));
                        EXPECT_EQ(one.ok, all.ok);
                        EXPECT_EQ(one.text, all.text);
                        EXPECT_EQ(one.error, all.error);
                        EXPECT_EQ(one.place, all.place);
                        EXPECT_EQ(one.warnings, all.warnings);
                    }
                }
            }
        }
    }

    void MathMLCorpus(const std::vector<std::string>& texts, bool wrap) {
        const std::vector<st_export_param> params = AllParams();
        for (const std::string& text : texts) {
            const std::string mathml = wrap ? "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + text + "</math>"
                                            : text;
            std::string qnf;
            if (!ImportFromMathML(mathml, qnf, ltxtest::Param())) continue;
            for (size_t i = 0; i < params.size(); ++i) {
                SCOPED_TRACE(mathml + " options " + std::to_string(i));
                ExpectSamePaths([&](std::string& out) { return ExportToMathML(qnf, out, params[i], "", "", ""); });
            }
        }
    }
};

TEST_F(MathMLTextWriter, LatexCorporaGiveTheSameText) {
    LatexCorpus(Lines(Data("latexreader/corpus.tex")), true);
    LatexCorpus(Lines(Data("corpus/latex_katex_a11y.txt")), true);
    LatexCorpus(Lines(Data("corpus/latex_sympy.txt")), true);
    LatexCorpus(Lines(Data("latexreader/direct_mathml_inputs.tex")), false);
}

TEST_F(MathMLTextWriter, MathMLCorporaGiveTheSameText) {
    const std::vector<std::string> ours = Lines(Data("latexreader/corpus_mathml.txt"));
    ASSERT_GE(ours.size(), 50u);
    MathMLCorpus(ours, false);
    MathMLCorpus(Lines(Data("mathml/katex_a11y_mathml.txt")), false);
    MathMLCorpus(Lines(Data("corpus/mathml_sympy.txt")), true);
}

// Texts and annotations that the light tree's writer cannot write as the
// general path does (control characters, U+FFFE, white space with line ends
// when pretty printing, every noncharacter taken so that references become
// characters) and those it can (ampersands, references, "--", noncharacters
// of the user's text).
TEST_F(MathMLTextWriter, HostileTextsAndAnnotationsGiveTheSameText) {
    std::string allMarkers;
    for (char32_t c = 0xFDD0; c <= 0xFDEF; ++c) qn::appendUtf8(allMarkers, c);
    std::string someMarkers;
    qn::appendUtf8(someMarkers, 0xFDD0);
    qn::appendUtf8(someMarkers, 0xFDD1);
    const std::vector<std::string> latex = {
        "$x^2 \\sin y$",
        "$\\text{a & b < c > d \" e ' f -- g -}$",
        "$\\text{&amp; &lt; &#x41; &#65; &#x0; &#xFFFE; &alpha; &1a; & ;}$",
        "$\\text{" + someMarkers + "} x$",
        "$\\text{\xEF\xBF\xBE} x$",
        "$\\unicode{x1F600} \\mathrm{\xC3\xA9}$",
    };
    const std::vector<std::string> annotations = {
        "",
        "x^2 & y < z > w \" '",
        "Quillnote -- test -",
        "\n",
        "  \r\n  ",
        std::string("a\0b", 3),
        "a\x01" "b",
        "\xEF\xBF\xBF",
        "bad \xFF utf-8",
        someMarkers,
        allMarkers,
        "&#x41; &alpha;",
    };
    const std::vector<st_export_param> params = AllParams();
    for (const std::string& text : latex)
        for (const std::string& annotation : annotations)
            for (size_t i = 0; i < params.size(); i += 5) {
                SCOPED_TRACE(text + " annotation " + annotation + " options " + std::to_string(i));
                ExpectSamePaths([&](std::string& out) {
                    bool block = false;
                    std::string tex;
                    return ConvertLatexToMathML(text, out, ltxtest::Param(), params[i], "Quillnote -- creator",
                                                annotation, "x & y", block, tex);
                });
                ExpectSamePaths([&](std::string& out) {
                    bool block = false;
                    std::string tex;
                    return ConvertLatexToMathML(text, out, ltxtest::Param(), params[i], "", "a < b", annotation,
                                                block, tex);
                });
            }
}

// The QNF annotation of an export is written with the escaped form of its
// head (the text before "\CONTENT") kept from earlier texts: one after the
// other, texts that share heads, differ just inside or past them, alternate
// between more heads than are kept, or hold no content block give what the
// general path writes for each.
TEST_F(MathMLTextWriter, KeptAnnotationHeadsGiveTheSameText) {
    const std::string plain = "\\INFORMATION\r{\r\\DATE(1, 2, 2026)\r}\r\\SETTING\r{\r\\STYLE(0,A & B <C> \xA5\x01, 0)\r}\r";
    std::vector<std::string> heads = {plain};
    for (const char* other : {"\\CLR(2,Red,1)", "\\CLR(3,Blue,1)", "\\CLR(4,Green,1)", "\\CLR(5,\xE9 \"x\",1)"})
        heads.push_back(plain + other + "\r");
    const std::vector<std::string> contents = {"\\CONTENT\r{\r\\B{\\C(a)}\r}\r", "\\CONTENT\r{\r\\B{\\C(&lt;\xFF)}\r}\r",
                                               "\\CONTENT"};
    std::vector<std::string> texts;
    for (int round = 0; round < 2; ++round)
        for (const std::string& head : heads)
            for (const std::string& content : contents) texts.push_back(head + content);
    // A text that is a kept head's first part, one with no content block,
    // one that begins with its content, one whose head differs in its last
    // byte, and a head too long to be kept.
    texts.push_back(plain.substr(0, plain.size() / 2));
    texts.push_back(plain);
    texts.push_back(contents[0] + plain);
    texts.push_back(plain.substr(0, plain.size() - 1) + "\n" + contents[0]);
    texts.push_back(plain + std::string(70000, 'x') + contents[1]);
    texts.push_back(plain + contents[0]);
    st_export_param pretty;
    pretty.bXhtmlPage = 0;
    st_export_param page;
    page.bPretty = 0;
    page.iNamespace = 0;
    for (const std::string& text : texts)
        for (const st_export_param& param : {pretty, page}) {
            SCOPED_TRACE(text.substr(0, 200) + " page " + std::to_string(param.bXhtmlPage));
            ExpectSamePaths([&](std::string& out) {
                bool block = false;
                std::string tex;
                return ConvertLatexToMathML("$x & y$", out, ltxtest::Param(), param, "creator", text, "", block, tex);
            });
        }
}

} // namespace
