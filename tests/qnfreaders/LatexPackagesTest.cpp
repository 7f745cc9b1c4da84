// LaTeX exports that pdflatex with amsmath and amssymb sets, or that load the
// package their commands need: the cases the generated set of tools/latexrate
// found failing.
#include "QnfReaderTestUtil.h"

#include <gtest/gtest.h>

using namespace qnftest;

namespace {

std::string AmsDocument(const std::string& content) {
    st_export_param_ltx p = LatexParam(1);
    p.bDocument = 1;
    std::string out;
    return ExportToLatex(Doc(content), out, p, "", "", "") ? out : "ERR";
}

TEST(QnfLatexPackages, EveryCommandIsDefinedOrItsPackageLoaded) {
    Install();
    const struct {
        const char* content;
        const char* has;     // in the document
        const char* hasNot;  // nowhere in it
    } cases[] = {
        // A command MnSymbol defines, filed under amssymb as well.
        {"\\B{\\C(a)\\S(69)\\C(b)}", "\\usepackage{MnSymbol}", nullptr},
        // A text-mode symbol inside the text command.
        {"\\B{\\C(a)\\S(463)\\C(b)}", "\\text{\\textasciitilde}", nullptr},
        // An accent standing as a symbol takes an empty argument.
        {"\\B{\\C(a)\\S(160)\\C(b)}", "\\dddot{}", nullptr},
        // A right barred bracket on the left: every \left has its \right.
        {"\\B{\\T(0,3){\\B{\\C(x)}\\V(34)\\V(34)}}", "\\left]\\kern-0.15em\\right]\\left.", nullptr},
        // A command no installed package is known to define is not written.
        {"\\B{\\C(a)\\S(566)\\C(b)}", "a", "\\varparallel"},
    };
    for (const auto& c : cases) {
        const std::string latex = AmsDocument(c.content);
        EXPECT_NE(latex.find(c.has), std::string::npos) << c.content << "\n" << latex;
        if (c.hasNot) {
            EXPECT_EQ(latex.find(c.hasNot), std::string::npos) << c.content << "\n" << latex;
        }
        int left = 0, right = 0;
        for (size_t at = latex.find("\\left"); at != std::string::npos; at = latex.find("\\left", at + 1)) ++left;
        for (size_t at = latex.find("\\right"); at != std::string::npos; at = latex.find("\\right", at + 1)) ++right;
        EXPECT_EQ(left, right) << latex;
    }
}

} // namespace
