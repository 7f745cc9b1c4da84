// Golden tables across the formats: the special alphabets of character runs,
// the space kinds, and the space-table lookups of the importers.
#include "MlElemTestUtil.h"

#include "MathMLConvert/elements/CMlSpace.h"
#include "foundation/CMlXMLDocument.h"

#include <gtest/gtest.h>

using namespace mltest;

namespace {

// Returns the MathML of one element as text. The element is written below a temporary root m,
// whose tags are then cut off. The texts "?" and "failed" report that the document or the element
// could not be produced, and match none of the expected strings.
std::string MathMLOf(CMlBase& element, int entityMode) {
    CMlXMLDocument doc;
    if (!doc.CreateByRoot("m", "")) return "?";
    CMlXMLElement root = doc.GetRootElement();
    st_export_param p;
    p.iEntityMode = static_cast<int16_t>(entityMode);
    p.bMinimizeAttr = 0;
    if (!element.GenerateMathML(doc, root, false, false, p)) return "failed";
    std::string out = RestoreReferences(doc.GetXML(0));
    // Without the <m> wrapper.
    if (out.size() >= 7 && out.rfind("<m>", 0) == 0) return out.substr(3, out.size() - 7);
    // The start and end tags take 3 + 4 = 7 characters, which is why anything shorter is not cut
    // above. A root without content is serialised as <m/> and becomes an empty string; other text
    // is passed on unchanged so that a mismatch shows it.
    return out == "<m/>" ? "" : out;
}

// Adds a run in the given alphabet to the row and returns the same element, so a test can generate
// output for the run alone and not for the row around it.
CMlCharacter* Alphabet(CMlBox* row, const std::string& text, int style) {
    auto* c = new CMlCharacter(text, false, 0);
    CMlAttribute a;
    a.m_bExist = true;
    a.m_iFace = 1;
    a.m_iStyle = style;
    c->SetAttribute(a);
    row->AddChild(c);
    return c;
}

TEST(AlphabetTest, SpecialAlphabetsInEveryFormat) {
    struct Row {
        std::string text;
        int style;
        std::string mathml, ascii, wolfram, speech, latexAms;
    };
    // For WolframAlpha the double-struck and German letters have named characters, while the
    // script, sans serif and monospace letters fall back to plain ones. AsciiMath repeats the
    // alphabet's prefix for each letter, but LaTeX puts the whole run into one command.
    const Row rows[] = {
        // Letters without an entity of their own are the alphabet's own
        // characters; speech names the alphabet before each letter.
        {"Rx", 33, "<mi>&#x211d;</mi><mi>&#x1d569;</mi>", " bbbR bbbx ",
         " \\[DoubleStruckCapitalR]\\[DoubleStruckX] ", "double struck capital r double struck x", "\\mathbb{Rx}"},
        {"A", 34, "<mi>&#x1d49c;</mi>", " ccA ", " A ", "script capital a", "\\mathcal{A}"},
        {"g", 35, "<mi>&#x1d524;</mi>", " frg ", " \\[GothicG] ", "german g", "\\mathfrak{g}"},
        {"ab", 36, "<mi>&#x1d5ba;</mi><mi>&#x1d5bb;</mi>", " sfa sfb ", " ab ", "sans serif a sans serif b",
         "\\mathsf{ab}"},
        {"z", 37, "<mi>&#x1d6a3;</mi>", " ttz ", " z ", "monospace z", "\\mathtt{z}"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.style);
        // The warnings are compared at the end of each round, so those of the round before must be
        // gone.
        Reset();
        auto top = Top();
        auto* row = new CMlBox();
        top->AddChild(row);
        CMlCharacter* c = Alphabet(row, r.text, r.style);
        EXPECT_EQ(MathMLOf(*c, 0), r.mathml);
        st_export_param_asciimath am;
        EXPECT_EQ(c->GenerateAsciiMath(am), r.ascii);
        EXPECT_EQ(c->GenerateWolframAlpha(am), r.wolfram);
        st_export_param_mathspeech sp = Speech();
        sp.bReadByWord = 0;
        // Starts at a value other than the expected 0, so the check below also proves that the
        // call sets it.
        int kind = -1;
        EXPECT_EQ(c->GenerateMathSpeechWithKind(sp, kind), r.speech);
        EXPECT_EQ(kind, 0);
        // The mask 0x31 contains bit 0x1, which the next test shows to be the package reported for
        // \mathbb.
        EXPECT_EQ(c->GenerateLatex(Ltx(1, 0x31)), r.latexAms);
        EXPECT_EQ(Warnings(), "");
    }
}

// With no package allowed the command is still written, since dropping it would turn the letter
// into an ordinary R. The need is reported in two ways instead: as a warning and as bit 0x1 in the
// collected packages.
TEST(AlphabetTest, DoubleStruckWithoutPackageKeepsItsAlphabetAndNeedsThePackage) {
    auto top = Top();
    auto* row = new CMlBox();
    top->AddChild(row);
    CMlCharacter* c = Alphabet(row, "R", 33);
    // Comes after the run is built, so that the warning and the package bit can only stem from the
    // LaTeX call below.
    Reset();
    st_export_param_ltx p = Ltx(0);
    p.bDocument = 0;
    EXPECT_EQ(c->GenerateLatex(p), "\\mathbb{R}");
    EXPECT_NE(Warnings().find("For better output : The style needs a package"), std::string::npos);
    EXPECT_EQ(CMlBase::TakeLatexPackages(), 0x1u);
}

TEST(SpaceTest, KindsInEveryFormat) {
    struct Row {
        int kind;
        std::string mathml, latex, wiki, ascii, warning;
    };
    // The last two kinds, 30 and -4, are not supported: they give a zero-width mspace, no LaTeX
    // and a warning with their number.
    const Row rows[] = {
        {0, "<mspace width=\"0\"/>", " ", "", "", ""},
        {6, "<mspace width=\"1em\"/>", "\\hspace{1em}", "\\quad", "\\ ", ""},
        {9, "<mspace width=\"0.125em\"/>", "\\,", "\\,", "", ""},
        {14, "<mspace width=\"1em\"/>", "\\qquad", "\\qquad", "\\ ", ""},
        {18, "<mspace width=\"0.25mm\"/>", "\\hspace{0.25mm}", "", "", ""},
        {27, "<mspace width=\"0.25em\"/>", " ", " ", "", ""},
        {29, "<mspace width=\"0.25em\"/>", "\\hspace{0.25em}", "\\;", "", ""},
        {30, "<mspace width=\"0\"/>", "", "", "", "The Space is not supported. Converted to zero width : 30\n"},
        {-4, "<mspace width=\"0\"/>", "", "", "", "The Space is not supported. Converted to zero width : -4\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        Reset();
        auto top = Top();
        auto* row = new CMlBox();
        top->AddChild(row);
        auto* s = new CMlSpace(r.kind);
        row->AddChild(s);
        EXPECT_EQ(MathMLOf(*s, 0), r.mathml);
        // QNF writes the kind number as it is, even an unsupported one, so -4 becomes \SP(-4).
        EXPECT_EQ(s->GenerateQnf(Win()), "\\SP(" + std::to_string(r.kind) + ")");
        EXPECT_EQ(s->GenerateLatex(Ltx(0)), r.latex);
        EXPECT_EQ(s->GenerateLatex(Ltx(2)), r.wiki);
        st_export_param_asciimath am;
        EXPECT_EQ(s->GenerateAsciiMath(am), r.ascii);
        // WolframAlpha gets one blank for each of these kinds and speech gets nothing, so neither
        // needs a column in the table.
        EXPECT_EQ(s->GenerateWolframAlpha(am), " ");
        EXPECT_EQ(s->GenerateMathSpeech(Speech()), "");
        // The whole text is compared, so an unsupported kind must be reported once, although it
        // passes through several generators. It remains a warning: the error code stays 0.
        EXPECT_EQ(Warnings(), r.warning);
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST(SpaceTest, LookupsOfTheImporters) {
    // The width must be one the table knows: 7em gives -1 and is not rounded to a neighbour.
    EXPECT_EQ(CMlSpace::GetEqSpace("0.33em", 1, 933), 3);
    EXPECT_EQ(CMlSpace::GetEqSpace("0.5em", 1, 933), 4);
    EXPECT_EQ(CMlSpace::GetEqSpace("7em", 1, 933), -1);
    EXPECT_EQ(CMlSpace::GetEqSpaceByLatex("~", 0, 200), 12);
    EXPECT_EQ(CMlSpace::GetEqSpaceByLatex("\\ ", 1, 933), 12);
    // The last two arguments are platform and version, and they limit the kinds on offer: the same
    // command is kind 15 on platform 1 and unknown on platform 0.
    EXPECT_EQ(CMlSpace::GetEqSpaceByLatex("\\hspace{2pt}", 1, 933), 15);
    EXPECT_EQ(CMlSpace::GetEqSpaceByLatex("\\hspace{2pt}", 0, 933), -1);
    // Platform 0 answers the same half point with another kind, 1 in place of 23, so a result must
    // not be carried from one platform to the other.
    EXPECT_EQ(CMlSpace::GetEqSpaceBySize("0.5", "pt", 1, 933), 23);
    EXPECT_EQ(CMlSpace::GetEqSpaceBySize("0.5", "pt", 0, 933), 1);
    // Sizes in em need not match a table width exactly, but 1.5em is too far off and gives -1.
    EXPECT_EQ(CMlSpace::GetEqSpaceBySize("0.2", "em", 1, 933), 8);
    EXPECT_EQ(CMlSpace::GetEqSpaceBySize("0.05", "em", 0, 933), 7);
    EXPECT_EQ(CMlSpace::GetEqSpaceBySize("1.5", "em", 1, 933), -1);
    EXPECT_EQ(CMlSpace::GetEqSpaceBySize("0.3", "mm", 1, 933), -1);
    EXPECT_EQ(CMlSpace::GetLatexSpace(13), "\\quad");
    // A kind outside the table gives an empty string, so the caller can append the result without
    // checking it.
    EXPECT_EQ(CMlSpace::GetWikiSpace(99), "");
}

} // namespace
