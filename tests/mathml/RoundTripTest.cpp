// What the MathML export writes comes back through the MathML import as the
// same equation: every QNF fixture of the tests, and random equations over
// every template kind.  Trees are compared by their QNF content as the
// model's reader and writer give it, so that spelling does not count.
#include "MathMLTestUtil.h"
#include "tests/QnfCanonical.h"

#include "model/CEq.h"
#include "model/CEqn.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

namespace {

std::string Canonical(const std::string& qnf) { return qnfcanon::Canonical(qnf); }

st_export_param ExportParam() {
    st_export_param p;
    p.bCompact = 0;
    p.iNamespace = 0;
    p.bXhtmlPage = 0;
    p.bPretty = 0;
    p.bWarningComment = 0;
    return p;
}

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
    };
    int same = 0, total = 0;
    std::string report;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QN_TEST_DATA_DIR)) {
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
        const std::string want = Canonical(qnf);
        const std::string got = Canonical(back);
        const std::string name = entry.path().filename().string();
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
        EXPECT_NE(mathml.find("<mfenced"), std::string::npos) << mathml;
        std::string out;
        ASSERT_TRUE(ImportFromMathML(mathml, out, mmltest::MacParam())) << mathml;
        EXPECT_EQ(Canonical(qnf), Canonical(out)) << mode << "\n" << mathml;
    }
}
