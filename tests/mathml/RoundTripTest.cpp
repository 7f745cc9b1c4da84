// What the MathML export writes comes back through the MathML import as the
// same equation: every QNF fixture of the tests, and random equations over
// every template kind.  Trees are compared by their QNF content as the
// model's reader and writer give it, so that spelling does not count.
#include "MathMLTestUtil.h"
#include "tests/QnfCanonical.h"
#include "tests/qnfreaders/QnfReaderTestUtil.h"

#include "model/CEq.h"
#include "model/CEqn.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace {

std::string Canonical(const std::string& qnf) { return qnfcanon::Canonical(qnf); }

st_export_param ExportParam() { return qnftest::MathMLParam(); }

// The QNF after export to MathML and import back; "" when a step failed.
std::string Back(const std::string& qnf, std::string& mathml) {
    mathml.clear();
    if (!ExportToMathML(qnf, mathml, ExportParam(), "", "", "")) return "EXPORT FAILED";
    std::string out;
    if (!ImportFromMathML(mathml, out, mmltest::MacParam()))
        return "IMPORT FAILED " + std::to_string(mmltest::ErrorCode()) + " " + mmltest::ErrorPlace();
    return out;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override { mmltest::Install(); }
};

} // namespace

TEST_F(RoundTrip, EveryQnfFixtureImportsAndComesBackUnlessItsConstructHasNoMathMLForm) {
    // Fixtures whose constructs MathML cannot carry back (see the report in
    // the failure message for each): the export writes them in a form that
    // reads as another construct.
    const std::set<std::string> lossy = {
        // Stray stretchy shapes, invisible templates and alignment marks
        // that the export writes as plain characters or drops.
        "all_kinds.qnf",
        // Decorations the export leaves out (only the content is written).
        "golden_shape_77.qnf",
        "golden_shape_83.qnf",
        "golden_shape_86.qnf",
        "golden_shape_93.qnf",
        // Recovery-file samples typed in the editor: the space typed between
        // words is written as its width and comes back as the space of that
        // width, and the variants of one template that draw alike (the
        // fraction's sizes, the brace and bracket forms) come back as one.
        "lecture.qnf",
        "templates.qnf",
    };
    // Fixtures that come back with a character spelled another way and
    // nothing else changed: a symbol the text font also holds (the plus or
    // minus sign) comes back as the text font's character, as the import
    // takes every character that font has.
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>> respelled = {
        {"formulas.qnf", {{"\\S(379)", "\\u(177)"}}},
    };
    int same = 0, total = 0;
    std::string report;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(qntest::TestDataDir())) {
        if (entry.path().extension() != ".qnf") continue;
        const std::string qnf = ReadFile(entry.path());
        std::string mathml;
        const std::string back = Back(qnf, mathml);
        if (back == "EXPORT FAILED") {
            report += entry.path().filename().string() + ": the export refuses it\n";
            continue;
        }
        ++total;
        ASSERT_EQ(back.rfind("IMPORT FAILED", 0), std::string::npos) << entry.path() << "\n" << mathml << "\n" << back;
        std::string want = Canonical(qnf);
        const std::string got = Canonical(back);
        const std::string name = entry.path().filename().string();
        if (const auto r = respelled.find(name); r != respelled.end()) {
            EXPECT_NE(want, got) << name << " now comes back as it was; take it off the respelled list";
            for (const auto& [from, to] : r->second) {
                EXPECT_NE(want.find(from), std::string::npos) << name << " no longer holds " << from;
                for (std::size_t at = want.find(from); at != std::string::npos; at = want.find(from, at + to.size()))
                    want.replace(at, from.size(), to);
            }
        }
        if (want == got) {
            ++same;
            EXPECT_FALSE(lossy.count(name)) << name << " now comes back; take it off the list";
        } else {
            report += name + "\n  want " + want + "\n  got  " + got + "\n";
            EXPECT_TRUE(lossy.count(name)) << name << "\n  want " << want << "\n  got  " << got << "\n" << mathml;
        }
    }
    EXPECT_GT(total, 20);
    std::cout << same << " of " << total << " fixtures come back unchanged\n" << report;
}

namespace {

// The information and setting blocks of a document the import writes.
std::string Head() {
    std::string head;
    EXPECT_TRUE(ImportFromMathML(mmltest::Math("<mi>x</mi>"), head, mmltest::MacParam()));
    return head.substr(0, head.find("\\CONTENT"));
}

std::string Document(const std::string& head, const std::string& content) {
    return head + "\\CONTENT\n{\n\\B{" + content + "}\n}\n";
}

} // namespace

TEST_F(RoundTrip, EveryFrameStyleAndStrokeComesBack) {
    const std::string head = Head();
    for (int style = 0; style <= 36; ++style) {
        const std::string qnf = Document(head, "\\C(a)\\T(57){\\B{\\C(x)}\\V(38," + std::to_string(style) + ")}");
        std::string mathml;
        EXPECT_EQ(Canonical(qnf), Canonical(Back(qnf, mathml))) << mathml;
    }
    for (int shape : {21, 22, 23, 24, 25, 36, 37}) {
        const std::string qnf = Document(head, "\\T(56){\\B{\\C(x)}\\V(" + std::to_string(shape) + ")}");
        std::string mathml;
        EXPECT_EQ(Canonical(qnf), Canonical(Back(qnf, mathml))) << mathml;
    }
}

TEST_F(RoundTrip, FramesWriteTheNotationTheirSidesMean) {
    const std::string head = Head();
    const struct {
        int style;
        const char* menclose;
    } cases[] = {
        {0, R"(<menclose notation="box">)"},
        {1, R"(<menclose notation="left top">)"},
        {2, R"(<menclose notation="actuarial">)"},
        {4, R"(<menclose notation="right bottom">)"},
        {6, R"(<menclose notation="left right">)"},
        {7, R"(<menclose notation="circle">)"},
        {8, R"(<menclose class="qn-frame-8" notation="circle">)"},
        {9, R"(<menclose class="qn-frame-9" notation="roundedbox">)"},
        {10, R"(<menclose notation="roundedbox">)"},
        {24, R"(<menclose class="qn-frame-24" notation="box">)"},
    };
    for (const auto& c : cases) {
        std::string mathml;
        ASSERT_TRUE(ExportToMathML(Document(head, "\\T(57){\\B{\\C(x)}\\V(38," + std::to_string(c.style) + ")}"),
                                   mathml, ExportParam(), "", "", ""));
        EXPECT_NE(mathml.find(c.menclose), std::string::npos) << c.style << "\n" << mathml;
    }
}

TEST_F(RoundTrip, NotationsFromOtherWritersReadAsTheirFrameOrStroke) {
    const struct {
        const char* attributes;
        const char* qnf; // the frame or stroke part
    } cases[] = {
        {R"(notation="madruwb")", R"(\V(38,4))"},
        {R"(notation="bottom  right")", R"(\V(38,4))"},
        {R"(notation="right top")", R"(\V(38,2))"},
        {R"(notation="right left")", R"(\V(38,6))"},
        {R"(notation="top bottom left right")", R"(\V(38,0))"},
        {R"(notation="box unknownname")", R"(\V(38,0))"},
        {R"(notation="downdiagonalstrike updiagonalstrike")", R"(\V(37))"},
        {R"(notation="verticalstrike" class="big qn-strike-24")", R"(\V(24))"},
        // A class naming a style of another notation is passed over.
        {R"(notation="circle" class="qn-frame-24")", R"(\V(38,7))"},
        {R"(notation="circle" class="qn-frame-99")", R"(\V(38,7))"},
        {R"(notation="verticalstrike" class="qn-strike-25")", R"(\V(22))"},
    };
    for (const auto& c : cases) {
        const std::string got = qnfcanon::WithoutAttributes(
            mmltest::Import(mmltest::Math(std::string("<menclose ") + c.attributes + "><mi>x</mi></menclose>")));
        EXPECT_NE(got.find(c.qnf), std::string::npos) << c.attributes << "\n" << got;
    }
    // Lists naming no frame keep the content alone.
    EXPECT_EQ(qnfcanon::WithoutAttributes(
                  mmltest::Import(mmltest::Math(R"(<menclose notation="box circle"><mi>x</mi></menclose>)"))),
              R"(\B{\C(x)})");
}

TEST_F(RoundTrip, FenceCharactersReachTheFileAsReferencesInEveryEntityMode) {
    // Floor, ceiling, angle and double-bar fences and a bar between two
    // slots: their characters are references in the open, close and
    // separators attributes, never escaped a second time.
    const std::string head = Head();
    const std::string content = "\\T(0,3){\\B{\\C(x)}\\V(11)\\V(12)}\\T(0,3){\\B{\\C(y)}\\V(13)\\V(14)}"
                                "\\T(0,3){\\B{\\C(z)}\\V(9)\\V(10)}\\T(0,3){\\B{\\C(w)}\\V(24)\\V(24)}"
                                "\\T(5){\\B{\\C(u)}\\B{\\C(v)}\\V(22)}";
    const std::string qnf = Document(head, content);
    for (int mode = 0; mode <= 2; ++mode) {
        st_export_param p = ExportParam();
        p.iEntityMode = static_cast<int16_t>(mode);
        std::string mathml;
        ASSERT_TRUE(ExportToMathML(qnf, mathml, p, "", "", ""));
        EXPECT_EQ(mathml.find("&amp;"), std::string::npos) << mode << "\n" << mathml;
        EXPECT_NE(mathml.find("<mo fence=\"true\" stretchy=\"true\">"), std::string::npos) << mathml;
        std::string out;
        ASSERT_TRUE(ImportFromMathML(mathml, out, mmltest::MacParam())) << mathml;
        EXPECT_EQ(Canonical(qnf), Canonical(out)) << mode << "\n" << mathml;
    }
}

namespace {

// Template kinds and forms whose MathML reads back as another construct,
// with the reason; the random equations below leave them out.
const std::map<int, const char*> kLossyKinds = {
    {7, "a script-size fraction writes the same mfrac as the full-size one (6)"},
    {8, "a script-size diagonal fraction writes the bevelled mfrac of the slash fraction (10)"},
    {9, "a diagonal fraction writes the bevelled mfrac of the slash fraction (10)"},
    {14, "the division with its quotient is a two-row table, which reads as a matrix"},
    {24, "the operator slot is written as an enlarged mstyle, which reads as scripts on plain content"},
    {25, "the operator slot is written as an enlarged mstyle, which reads as scripts on plain content"},
    {26, "the operator slot is written as an enlarged mstyle, which reads as scripts on plain content"},
    {27, "the operator slot is written as an enlarged mstyle, which reads as limits on plain content"},
    {28, "the operator slot is written as an enlarged mstyle, which reads as limits on plain content"},
    {29, "the operator slot is written as an enlarged mstyle, which reads as limits on plain content"},
    {48, "a left accent is written as a prescript, which reads as a left script"},
    {49, "an accent over a row is written as mover, which reads as a box over"},
    {50, "a right accent is written as a superscript, which reads as a script"},
    {51, "the multi-line box is not written to MathML (a warning says so)"},
    {55, "the reverse division with its quotient is a two-row table, which reads as a matrix"},
    {58, "the full-size slot is an mstyle, whose content reads into the row"},
    {59, "the symbol-size slot is an mstyle, whose content reads into the row"},
    {63, "the centre arrow is not written to MathML (a warning says so)"},
};
// Forms left out of the kinds that otherwise come back:
// - the large operators with the integral symbol (228) read as integrals;
// - a lone "=" under or over content reads as the double-line decoration, so
//   the under and over slots never hold "=" alone here;
// - the wide hat (523) reads as the hat decoration (kind 46, shape 42).

// Random content over every template kind, nested at most `depth` levels;
// `kind` is the template kind of the outermost template of the item.
std::string RandomRow(std::mt19937& random, int depth);

std::string Template(std::mt19937& random, int kind, int depth) {
    auto row = [&]() { return "\\B{" + RandomRow(random, depth - 1) + "}"; };
    // A slot under or over content: never a lone "=".
    auto slot = [&]() { return "\\B{\\C(x)" + RandomRow(random, depth - 1) + "}"; };
    auto pick = [&](std::initializer_list<int> values) {
        return std::to_string(values.begin()[random() % values.size()]);
    };
    const std::string k = std::to_string(kind);
    switch (kind) {
    case 0: {
        static const int kPairs[][2] = {{3, 4},   {5, 6},   {7, 8},   {9, 10},  {22, 22},
                                        {24, 24}, {33, 34}, {39, 40}, {11, 12}, {13, 14}};
        const auto& p = kPairs[random() % std::size(kPairs)];
        return "\\T(0,3){" + row() + "\\V(" + std::to_string(p[0]) + ")\\V(" + std::to_string(p[1]) + ")}";
    }
    case 1: return "\\T(1,3){" + row() + "\\V(" + pick({3, 5, 7, 9, 22, 24}) + ")}";
    case 2: return "\\T(2,3){" + row() + "\\V(" + pick({4, 6, 8, 10, 22, 24}) + ")}";
    case 3: return "\\T(3){" + row() + row() + "\\V(" + pick({15, 17, 19}) + ")}";
    case 4: return "\\T(4){" + row() + row() + "\\V(" + pick({16, 18, 20}) + ")}";
    case 5: return "\\T(5){" + row() + row() + "\\V(" + pick({22, 24, 57}) + ")}";
    case 6: return "\\T(6){" + row() + row() + "\\V(" + pick({23, 25, 58}) + ")}";
    case 7: return "\\T(7){" + row() + row() + "\\V(23)}";
    case 8:
    case 9:
    case 10: return "\\T(" + k + "){" + row() + row() + "\\V(21)}";
    case 11: return "\\T(11,0){" + row() + "\\V(0)}";
    case 12: return "\\T(12,0){" + row() + row() + "\\V(0)}";
    case 13: return "\\T(13){" + row() + "\\V(32)}";
    case 14: return "\\T(14){" + row() + row() + "\\V(32)}";
    case 15: return "\\C(x)\\T(15){" + row() + row() + "}";
    case 16:
    case 17: return "\\C(x)\\T(" + k + "){" + row() + "}";
    case 18: return "\\T(18){" + row() + row() + "}\\C(x)";
    case 19:
    case 20: return "\\T(" + k + "){" + row() + "}\\C(x)";
    case 21: return "\\T(21){" + slot() + slot() + slot() + "}";
    case 22:
    case 23: return "\\T(" + k + "){" + slot() + slot() + "}";
    case 24:
    case 27: return "\\T(" + k + "){" + row() + row() + row() + "}";
    case 25:
    case 26:
    case 28:
    case 29: return "\\T(" + k + "){" + row() + row() + "}";
    case 30: return "\\T(30,0){" + row() + "\\I(0," + pick({1, 2, 3}) + ")}";
    case 31: return "\\T(31,0){" + row() + row() + "\\I(" + pick({0, 1}) + ",1)}";
    case 32: return "\\T(32,0){" + row() + row() + row() + "\\I(0,1)}";
    case 33: return "\\T(33,0){" + row() + row() + "\\I(" + pick({0, 1}) + ",1)}";
    case 34: return "\\T(34,0){" + row() + row() + row() + "\\I(0,1)}";
    case 35: return "\\T(35,0){" + row() + "\\L(" + pick({450, 389}) + ",1)}";
    case 36:
    case 38: return "\\T(" + k + ",0){" + row() + row() + "\\L(" + pick({450, 389}) + ",1)}";
    case 37:
    case 39: return "\\T(" + k + ",0){" + row() + row() + row() + "\\L(" + pick({450, 389}) + ",1)}";
    case 40: return "\\T(40){" + slot() + slot() + "\\V(" + pick({29, 30, 31}) + ")}";
    case 41:
    case 42: return "\\T(" + k + "){" + slot() + "\\V(" + pick({29, 30, 31}) + ")}";
    case 43:
    case 44: return "\\T(" + k + "){" + row() + "\\V(" + pick({29, 30, 31}) + ")}";
    case 45: return "\\T(45){" + row() + "\\V(" + pick({23, 16, 18, 20}) + ")}";
    case 46: return "\\T(46){" + row() + "\\V(" + pick({23, 15, 17, 19, 41, 42}) + ")}";
    case 47: {
        const int rows = 1 + static_cast<int>(random() % 3), cols = 1 + static_cast<int>(random() % 3);
        std::string m = "\\T(47," + std::to_string(rows) + "," + std::to_string(cols) + ",0,1){";
        if (rows > 1 && random() % 2) m += "\\HL(23,0,0," + std::to_string(cols - 1) + ")";
        if (cols > 1 && random() % 2) m += "\\VL(22,0,0," + std::to_string(rows - 1) + ")";
        for (int c = 0; c < cols; ++c) {
            m += "\\R(0,1){";
            for (int r = 0; r < rows; ++r) m += row();
            m += "}";
        }
        return m + "}";
    }
    case 48: return "\\T(48){" + row() + "\\A(0," + pick({3, 5}) + ")}";
    case 49: return "\\T(49){" + row() + "\\A(2," + pick({4, 5}) + ")}";
    case 50: return "\\T(50){" + row() + "\\A(1," + pick({3, 4, 5}) + ")}";
    case 51: return "\\T(51){" + row() + "}";
    case 52: return "\\T(52){" + row() + row() + "}";
    case 53: return "\\T(53){" + row() + "\\VS(525)}";
    case 54: return "\\T(54){" + row() + "\\V(35)}";
    case 55: return "\\T(55){" + row() + row() + "\\V(35)}";
    case 56: return "\\T(56){" + row() + "\\V(" + pick({21, 22, 23, 24, 25, 36, 37}) + ")}";
    case 57: return "\\T(57){" + row() + "\\V(38," + std::to_string(random() % 37) + ")}";
    case 58:
    case 59: return "\\T(" + k + "){" + row() + "}";
    case 60: return "\\T(60){" + row() + "\\V(56)}";
    case 61: return "\\T(61,0){" + row() + "\\V(62)}";
    case 62: return "\\T(62,0){" + row() + row() + "\\V(62)}";
    default: return "\\T(63){" + row() + "\\V(31)}";
    }
}

// A kind that comes back through MathML, at random.
int RandomKind(std::mt19937& random) {
    for (;;) {
        const int kind = static_cast<int>(random() % 64);
        if (!kLossyKinds.count(kind)) return kind;
    }
}

std::string RandomItem(std::mt19937& random, int depth) {
    static const char* const kAtoms[] = {"\\C(x)", "\\C(a)", "\\C(2)", "\\S(187)", "\\S(378)", "\\S(57)", "\\C(y)"};
    if (depth <= 0 || random() % 3 == 0) return kAtoms[random() % std::size(kAtoms)];
    return Template(random, RandomKind(random), depth);
}

std::string RandomRow(std::mt19937& random, int depth) {
    std::string row;
    const int n = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < n; ++i) row += RandomItem(random, depth);
    return row;
}

} // namespace

TEST_F(RoundTrip, RandomEquationsOverEveryTemplateKindComeBack) {
    const std::string head = Head();
    std::mt19937 random(19);
    // Each kind on its own with random content, then nested equations.
    for (int round = 0; round < 6; ++round) {
        for (int kind = 0; kind < 64; ++kind) {
            const std::string qnf = Document(head, "\\C(a)" + Template(random, kind, 2) + "\\C(b)");
            const std::string want = Canonical(qnf);
            ASSERT_NE(want, "UNLOADABLE") << qnf;
            std::string mathml;
            const std::string back = Back(qnf, mathml);
            ASSERT_EQ(back.rfind("IMPORT FAILED", 0), std::string::npos) << qnf << "\n" << mathml << "\n" << back;
            if (kLossyKinds.count(kind)) continue;
            EXPECT_EQ(want, Canonical(back)) << "kind " << kind << "\n" << mathml;
        }
    }
    for (int i = 0; i < 200; ++i) {
        const std::string qnf = Document(head, RandomRow(random, 3));
        const std::string want = Canonical(qnf);
        ASSERT_NE(want, "UNLOADABLE") << qnf;
        std::string mathml;
        EXPECT_EQ(want, Canonical(Back(qnf, mathml))) << mathml;
    }
}

TEST_F(RoundTrip, MatrixLinesWithoutAColourOfTheirOwnStayUncoloured) {
    // The import writes the template's colour explicitly; its lines name no
    // colour and must not take the colour list's first transferred entry.
    const std::string mathml = mmltest::Math(
        R"(<mtable rowlines="solid" columnlines="solid"><mtr><mtd><mi>x</mi></mtd><mtd><mi>y</mi></mtd></mtr>)"
        R"(<mtr><mtd><mi>z</mi></mtd><mtd><mi>w</mi></mtd></mtr></mtable>)");
    std::string qnf;
    ASSERT_TRUE(ImportFromMathML(mathml, qnf, mmltest::MacParam()));
    const std::string resaved = qnfcanon::Content(qnfcanon::Resaved(qnf));
    EXPECT_NE(resaved.find("\\HL(23,0,0,1)\\VL(22,0,0,1)"), std::string::npos) << resaved;
}

// Bold italic letters (a letter, a word, a Greek letter, a letter of the
// Unicode bold italic alphabet) come back from the editor's own save as bold
// italic, and the export read again gives the same equation; bold upright
// letters stay bold upright.
TEST_F(RoundTrip, BoldItalicLettersKeepTheirFaceThroughTheSave) {
    const struct {
        const char* pasted;
        const char* written; // the token the export writes
    } cases[] = {
        {R"(<mi mathvariant="bold-italic">A</mi>)", R"(<mi mathvariant="bold-italic">A</mi>)"},
        {R"(<mi>&#x1D468;</mi>)", R"(<mi mathvariant="bold-italic">A</mi>)"},
        {R"(<mi mathvariant="bold-italic">AB</mi>)", R"(<mi mathvariant="bold-italic">AB</mi>)"},
        {R"(<mi mathvariant="bold-italic">&#x3b1;</mi>)", R"(<mi mathvariant="bold-italic">&#x3b1;</mi>)"},
        {R"(<mi>&#x1D736;</mi>)", R"(<mi mathvariant="bold-italic">&#x3b1;</mi>)"},
        {R"(<mi mathvariant="bold">A</mi>)", R"(<mi mathvariant="bold">A</mi>)"},
        {R"(<mi mathvariant="bold">&#x393;</mi>)", R"(<mi mathvariant="bold">&#x393;</mi>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        std::string qnf;
        ASSERT_TRUE(
            ImportFromMathML(mmltest::Math(std::string(c.pasted) + "<mo>+</mo><mi>x</mi>"), qnf, mmltest::MacParam()));
        const std::string saved = qnfcanon::Resaved(qnf);
        std::string mathml;
        const std::string back = Back(saved, mathml);
        EXPECT_NE(mathml.find(c.written), std::string::npos) << mathml;
        EXPECT_NE(mathml.find("<mi>x</mi>"), std::string::npos) << mathml;
        EXPECT_EQ(qnfcanon::Content(qnfcanon::Resaved(back)), qnfcanon::Content(saved)) << mathml;
    }
}
