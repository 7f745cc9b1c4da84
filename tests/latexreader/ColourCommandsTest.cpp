// LaTeX's colour commands read as colours: "\textcolor{red}{x}" colours its
// argument, "\color{red}" the rest of its group, by the names the xcolor
// package gives or a model's numbers; what is read is written back as LaTeX
// that pdflatex sets.
#include "LatexTestUtil.h"
#include "tests/TestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The LaTeX the editor writes for a formula read from LaTeX: the bare
// formula, or a whole document.
std::string WrittenBack(const std::string& latex, bool document) {
    std::string qnf, tex;
    bool block = false;
    if (!ImportFromLatex(latex, qnf, ltxtest::Param(), block, tex)) return "IMPORT FAILED";
    st_export_param_ltx p;
    p.bCompact = 1;
    p.iDialect = document ? 1 : 4; // an AMS-LaTeX document, or the bare formula
    p.bWarningComment = 0;
    p.bDocument = document ? 1 : 0;
    p.ulPackages = 3; // the AMS packages and the colour package, as the editor writes
    std::string out;
    if (!ExportToLatex(qnf, out, p, "", "", "")) return "EXPORT FAILED";
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    return out;
}

class LatexColours : public ::testing::Test {
protected:
    void SetUp() override { ltxtest::Install(); }
};

TEST_F(LatexColours, ColourCommandsAreReadAsColours) {
    const struct {
        const char* latex;
        const char* written; // the bare formula written back
    } cases[] = {
        {"$\\textcolor{red}{x}+1$", "{\\color[rgb]{1,0,0}{x}}+1"},
        {"$\\textcolor[rgb]{0,0,1}{x}$", "{\\color[rgb]{0,0,1}{x}}"},
        // Each element of the argument is written in the colour.
        {"$\\textcolor[RGB]{0,255,0}{a+b}$", "{\\color[rgb]{0,1,0}{a}}{\\color[rgb]{0,1,0}{+}}{\\color[rgb]{0,1,0}{b}}"},
        // A switch colours what follows it in its group, and only that.
        {"${\\color{blue} x+y}-z$", "{\\color[rgb]{0,0,1}{x}}{\\color[rgb]{0,0,1}{+}}{\\color[rgb]{0,0,1}{y}}-z"},
        {"$a\\color{red} b$", "a{\\color[rgb]{1,0,0}{b}}"},
        {"$\\color{red}{x}$", "{\\color[rgb]{1,0,0}{x}}"},
        // The names xcolor gives without options, by its values.
        {"$\\textcolor{green}{x}$", "{\\color[rgb]{0,1,0}{x}}"},
        {"$\\textcolor{cyan}{x}$", "{\\color[rgb]{0,1,1}{x}}"},
        {"$\\textcolor{magenta}{x}$", "{\\color[rgb]{1,0,1}{x}}"},
        {"$\\textcolor{yellow}{x}$", "{\\color[rgb]{1,1,0}{x}}"},
        {"$\\textcolor{orange}{x}$", "{\\color[rgb]{1,0.501961,0}{x}}"},
        {"$\\textcolor{gray}{x}$", "{\\color[rgb]{0.501961,0.501961,0.501961}{x}}"},
        {"$\\textcolor{black}{x}$", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(WrittenBack(c.latex, false), c.written) << c.latex;
}

TEST_F(LatexColours, TheColoursWrittenBackCompile) {
    std::string version;
    ASSERT_TRUE(qntest::RunCapture({"pdflatex", "-version"}, version))
        << "pdflatex is missing (tools/deps.sh installs texlive-latex-base)";
    const std::string document =
        WrittenBack("${\\color{blue} x+y}-\\textcolor{red}{\\frac{a}{b}}+\\textcolor{gray}{z}$", true);
    ASSERT_NE(document.find("\\color[rgb]{0,0,1}"), std::string::npos) << document;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qn_colours_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "doc.tex") << document << "\n";
    std::string log;
    const bool set = qntest::RunCapture({"pdflatex", "-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape",
                                         "-output-directory=" + dir.string(), (dir / "doc.tex").string()},
                                        log);
    const bool pdf = std::filesystem::exists(dir / "doc.pdf");
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(set && pdf) << document << "\n" << log;
}

} // namespace
