// Long arrows with text over, under or both: every way of writing them in
// LaTeX imports as the long arrow, and each LaTeX dialect writes them in a
// form it typesets that comes back as the same arrow.
#include "LatexTestUtil.h"
#include "tests/QnfCanonical.h"

#include <gtest/gtest.h>

namespace {

// The formula as a LaTeX dialect writes it: 0 plain LaTeX, 1 with AMS-LaTeX.
std::string Latex(const std::string& content, bool ams) {
    st_export_param_ltx p;
    p.bCompact = 1;
    p.iDialect = 0;
    p.ulPackages = ams ? 0x1u : 0u;
    p.bWarningComment = 0;
    p.bDocument = 0;
    std::string out;
    if (!ExportToLatex(ltxtest::Document(content), out, p, "", "", "")) return "EXPORT FAILED";
    // The formula between the math delimiters.
    const size_t open = out.find('$');
    const size_t close = out.rfind('$');
    if (open == std::string::npos || close <= open) return out;
    std::string body = out.substr(open + 1, close - open - 1);
    while (!body.empty() && (body.front() == '\n' || body.front() == ' ')) body.erase(0, 1);
    while (!body.empty() && (body.back() == '\n' || body.back() == ' ')) body.pop_back();
    return body;
}

} // namespace

TEST(LabelledArrows, EveryLatexFormImportsAsTheLongArrow) {
    ltxtest::Install();
    const std::string both = "\\T[,,,,,,,,0,](40){\\B{\\C(b)}\\B{\\C(a)}\\V[,,,,,,12,0,,1](30)}";
    const std::string under = "\\T[,,,,,,,,0,](41){\\B{\\C(b)}\\V[,,,,,,12,0,,1](30)}";
    const std::string over = "\\T[,,,,,,,,0,](42){\\B{\\C(a)}\\V[,,,,,,12,0,,1](30)}";
    const std::pair<const char*, std::string> rows[] = {
        {"\\xrightarrow[b]{a}", both},
        {"\\xlongrightarrow[b]{a}", both},
        {"\\underset{b}{\\overset{a}{\\longrightarrow}}", both},
        {"\\mathrel{\\mathop{\\longrightarrow}\\limits_{b}^{a}}", both},
        {"\\mathop{\\longrightarrow}\\limits^{a}_{b}", both},
        {"\\underset{b}{\\longrightarrow}", under},
        {"\\mathrel{\\mathop{\\longrightarrow}\\limits_{b}}", under},
        {"\\xrightarrow{a}", over},
        {"\\overset{a}{\\longrightarrow}", over},
        {"\\stackrel{a}{\\longrightarrow}", over},
        {"\\buildrel a \\over \\longrightarrow", over},
        {"\\mathrel{\\mathop{\\longrightarrow}\\limits^{a}}", over},
    };
    for (const auto& [latex, qnf] : rows) EXPECT_EQ(ltxtest::Import(latex), "\\B{" + qnf + "}") << latex;
}

TEST(LabelledArrows, BothDialectsWriteEveryLabelledArrowAndReadItBack) {
    ltxtest::Install();
    struct Row {
        const char* content;
        const char* plain;
        const char* ams;
    };
    const Row rows[] = {
        {"\\T(40){\\B{\\C(b)}\\B{\\C(a)}\\V(30)}", "\\mathrel{\\mathop{\\longrightarrow}\\limits_{b}^{a}}",
         "\\xrightarrow[b]{a}"},
        {"\\T(40){\\B{\\C(b)}\\B{\\C(a)}\\V(29)}", "\\mathrel{\\mathop{\\longleftarrow}\\limits_{b}^{a}}",
         "\\xleftarrow[b]{a}"},
        {"\\T(41){\\B{\\C(b)}\\V(31)}", "\\mathrel{\\mathop{\\longleftrightarrow}\\limits_{b}}",
         "{\\underset{b}\\longleftrightarrow}"},
        // Plain LaTeX sets the text over the arrow at half size.
        {"\\T(42){\\B{\\C(a)}\\V(30)}", "{\\stackrel{\\mbox{\\tiny $a$}}\\longrightarrow}",
         "\\xrightarrow{a}"},
    };
    for (const Row& row : rows) {
        for (const bool ams : {false, true}) {
            const std::string latex = Latex(row.content, ams);
            EXPECT_EQ(latex, ams ? row.ams : row.plain) << row.content;
            std::string qnf, tex;
            bool block = false;
            ASSERT_TRUE(ImportFromLatex("$" + latex + "$", qnf, ltxtest::Param(), block, tex)) << latex;
            EXPECT_EQ(qnfcanon::Canonical(qnf), qnfcanon::Canonical(ltxtest::Document(row.content))) << latex;
        }
    }
}
