// What the LaTeX export writes comes back through the LaTeX import as the
// same equation: every QNF fixture of the tests, and random equations over
// the constructs LaTeX writes.  Trees are compared by their QNF content as
// the model's reader and writer give it, so that spelling does not count.
#include "LatexTestUtil.h"
#include "tests/QnfCanonical.h"

#include "model/CEq.h"
#include "model/CEqn.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <regex>
#include <set>
#include <sstream>

namespace {

using qnfcanon::Canonical;

st_export_param_ltx ExportParam() {
    st_export_param_ltx p;
    p.bCompact = 0;
    p.iDialect = 1; // AMS-LaTeX
    p.bWarningComment = 0;
    p.bDocument = 0;
    p.ulPackages = 0xFFFFFFFFu;
    return p;
}

// The QNF after export to LaTeX and import back.
std::string Back(const std::string& qnf, std::string& latex) {
    latex.clear();
    if (!ExportToLatex(qnf, latex, ExportParam(), "", "", "")) return "EXPORT FAILED";
    std::string out, tex;
    bool block = false;
    if (!ImportFromLatex(latex, out, ltxtest::Param(), block, tex))
        return "IMPORT FAILED " + std::to_string(ltxtest::ErrorCode()) + " " + ltxtest::ErrorPlace();
    return out;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class LatexRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { ltxtest::Install(); }
};

} // namespace

TEST_F(LatexRoundTrip, EveryQnfFixtureComesBackUnlessItsConstructHasNoLatexForm) {
    // Fixtures whose constructs LaTeX cannot carry back:
    const std::set<std::string> lossy = {
        // Stray shapes, invisible templates, alignment marks and symbols
        // that the export writes as text ("\\guillemotright", "\\slash") or
        // drops.
        "all_kinds.qnf",
        // Frames other than the full box: the export writes every frame as
        // "\\fbox".
        "golden_frame_07.qnf",
        "golden_frame_10.qnf",
        "golden_frame_11.qnf",
        "golden_frame_14.qnf",
        "golden_frame_24.qnf",
        "golden_frame_29.qnf",
        "golden_frame_35.qnf",
        "golden_frame_36.qnf",
        // Fences and decorations with no LaTeX delimiter: the export leaves
        // them out (only the content is written) or writes another bracket.
        "golden_shape_26.qnf",
        "golden_shape_27.qnf",
        "golden_shape_33.qnf",
        "golden_shape_53.qnf",
        "golden_shape_63.qnf",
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
    int same = 0, total = 0;
    std::string report;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(qntest::TestDataDir())) {
        if (entry.path().extension() != ".qnf") continue;
        const std::string qnf = ReadFile(entry.path());
        std::string latex;
        const std::string back = Back(qnf, latex);
        const std::string name = entry.path().filename().string();
        if (back == "EXPORT FAILED") {
            report += name + ": the export refuses it\n";
            continue;
        }
        ++total;
        EXPECT_EQ(back.rfind("IMPORT FAILED", 0), std::string::npos) << name << "\n" << latex << "\n" << back;
        const std::string want = Canonical(qnf);
        const std::string got = Canonical(back);
        if (want == got) {
            ++same;
            EXPECT_FALSE(lossy.count(name)) << name << " now comes back; take it off the list";
        } else {
            report += name + "\n  latex " + latex + "\n  want " + want + "\n  got  " + got + "\n";
            EXPECT_TRUE(lossy.count(name))
                << name << "\n  latex " << latex << "\n  want " << want << "\n  got  " << got;
        }
    }
    EXPECT_GT(total, 20);
    std::cout << same << " of " << total << " fixtures come back unchanged\n" << report;
}

namespace {

// A random content over the constructs the LaTeX export writes, nested at
// most depth levels.
std::string RandomRow(std::mt19937& random, int depth);

std::string RandomItem(std::mt19937& random, int depth) {
    static const char* const kAtoms[] = {"\\C(x)", "\\C(a)", "\\C(2)", "\\S(187)", "\\S(378)", "\\S(57)", "\\S(376)"};
    const int pick = depth <= 0 ? 0 : static_cast<int>(random() % 11);
    auto row = [&]() { return "\\B{" + RandomRow(random, depth - 1) + "}"; };
    switch (pick) {
    case 1: return "\\T(6){" + row() + row() + "\\V(23)}";
    case 2: return "\\T(11,0){" + row() + "\\V(0)}";
    case 3: return "\\T(12,0){" + row() + row() + "\\V(0)}";
    case 4: return "\\C(x)\\T(17){" + row() + "}";
    case 5: return "\\C(x)\\T(15){" + row() + row() + "}";
    case 6: return "\\T(0,3){" + row() + "\\V(3)\\V(4)}";
    case 7: return "\\T(47,2,2,0,1){\\R(0,1){" + row() + row() + "}\\R(0,1){" + row() + row() + "}}";
    case 8: return "\\T(46){" + row() + "\\V(23)}";
    case 9: return "\\T(37,0){" + row() + row() + row() + "\\L(450,1)}";
    case 10: return "\\T(0,3){" + row() + "\\V(5)\\V(6)}";
    default: return kAtoms[random() % std::size(kAtoms)];
    }
}

std::string RandomRow(std::mt19937& random, int depth) {
    std::string row;
    const int n = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < n; ++i) row += RandomItem(random, depth);
    return row;
}

} // namespace

TEST_F(LatexRoundTrip, RandomEquationsComeBack) {
    // The information and setting blocks of a document the import writes.
    std::string head, tex;
    bool block = false;
    ASSERT_TRUE(ImportFromLatex("$x$", head, ltxtest::Param(), block, tex));
    head = head.substr(0, head.find("\\CONTENT"));
    std::mt19937 random(20);
    int same = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string qnf = head + "\\CONTENT\n{\n\\B{" + RandomRow(random, 3) + "}\n}\n";
        std::string latex;
        const std::string back = Back(qnf, latex);
        const std::string want = Canonical(qnf);
        if (want == "UNLOADABLE") continue;
        const std::string got = Canonical(back);
        EXPECT_EQ(want, got) << latex;
        same += want == got;
    }
    EXPECT_GT(same, 250);
}
