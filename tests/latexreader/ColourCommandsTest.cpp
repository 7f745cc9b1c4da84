// LaTeX's colour commands read as colours: "\textcolor{red}{x}" colours its
// argument, "\color{red}" the rest of its group, by the names the xcolor
// package gives or a model's numbers; what is read is written back as LaTeX
// that pdflatex sets.
#include "LatexTestUtil.h"
#include "tests/QnfShape.h"
#include "tests/TestProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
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
        const char* written; // the bare formula written back (colours as the web's readers take them)
    } cases[] = {
        {"$\\textcolor{red}{x}+1$", "\\textcolor{red}{x}+1"},
        {"$\\textcolor[rgb]{0,0,1}{x}$", "\\textcolor{blue}{x}"},
        // Each element of the argument is written in the colour.
        {"$\\textcolor[RGB]{0,255,0}{a+b}$", "\\textcolor{green}{a}\\textcolor{green}{+}\\textcolor{green}{b}"},
        // A switch colours what follows it in its group, and only that.
        {"${\\color{blue} x+y}-z$", "\\textcolor{blue}{x}\\textcolor{blue}{+}\\textcolor{blue}{y}-z"},
        {"$a\\color{red} b$", "a\\textcolor{red}{b}"},
        {"$\\color{red}{x}$", "\\textcolor{red}{x}"},
        // The names xcolor gives without options, by its values.
        {"$\\textcolor{green}{x}$", "\\textcolor{green}{x}"},
        {"$\\textcolor{cyan}{x}$", "\\textcolor{cyan}{x}"},
        {"$\\textcolor{magenta}{x}$", "\\textcolor{magenta}{x}"},
        {"$\\textcolor{yellow}{x}$", "\\textcolor{yellow}{x}"},
        {"$\\textcolor{orange}{x}$", "\\textcolor{#ff8000}{x}"},
        {"$\\textcolor{gray}{x}$", "\\textcolor{#808080}{x}"},
        {"$\\textcolor{black}{x}$", "x"},
        // A colour in hexadecimal, as the bare formula writes one without a name.
        {"$\\textcolor{#ff8000}{x}$", "\\textcolor{#ff8000}{x}"},
        {"$\\textcolor{#0A7F3C}{x}+y$", "\\textcolor{#0a7f3c}{x}+y"},
    };
    for (const auto& c : cases) EXPECT_EQ(WrittenBack(c.latex, false), c.written) << c.latex;
}

// The Latin letters and digits of a formula read from LaTeX (its symbols
// left out), each with its colour and the background it stands on
// ("x:ff0000/ff0000"; "-" for no background).
std::string InksOf(const std::string& latex) {
    std::string qnf, tex;
    bool block = false;
    if (!ImportFromLatex(latex, qnf, ltxtest::Param(), block, tex)) return "IMPORT FAILED";
    std::string out;
    for (const qnfshape::Ink& ink : qnfshape::Inks(qnf)) {
        char text[32];
        if (ink.ground < 0)
            std::snprintf(text, sizeof text, "%c:%06llx/- ", ink.letter, static_cast<long long>(ink.color));
        else
            std::snprintf(text, sizeof text, "%c:%06llx/%06llx ", ink.letter, static_cast<long long>(ink.color),
                          static_cast<long long>(ink.ground));
        out += text;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// A phantom keeps its room and shows nothing: its letters take the colour
// of the ground they stand on, the background of a box around them, not
// white; a colour switch in a box's text colours the math after it.
TEST_F(LatexColours, APhantomTakesTheColourOfItsGround) {
    const struct {
        const char* latex;
        const char* inks;
    } cases[] = {
        {"$$\\colorbox{red}{\\phantom{x}}+y$$", "x:ff0000/ff0000 y:000000/-"},
        {"$$\\colorbox{red}{$\\phantom{x}$}+y$$", "x:ff0000/ff0000 y:000000/-"},
        {"$\\colorbox[rgb]{0,0,1}{$a\\phantom{x}$}$", "a:000000/0000ff x:0000ff/0000ff"},
        // On the page, white.
        {"$\\phantom{x}+y$", "x:ffffff/- y:000000/-"},
        {"$$\\colorbox{blue}{\\color{white}$x=1$}$$", "x:ffffff/0000ff 1:ffffff/0000ff"},
        {"$$\\colorbox{blue}{\\color{white} $x$ and $y$}$$",
         "x:ffffff/0000ff a:ffffff/0000ff n:ffffff/0000ff d:ffffff/0000ff y:ffffff/0000ff"},
        // A switch inside a group, or a colour given its group, ends there.
        {"$$\\colorbox{blue}{{\\color{white} a} $x$}$$", "a:ffffff/0000ff x:000000/0000ff"},
        {"$$\\colorbox{blue}{\\color{white}{a} $x$}$$", "a:ffffff/0000ff x:000000/0000ff"},
    };
    for (const auto& c : cases) EXPECT_EQ(InksOf(c.latex), c.inks) << c.latex << "\n" << ltxtest::Import(c.latex);
}

// The colour models and expressions of the colour packages are read; what
// cannot be read is said, and the colour around it stays.
TEST_F(LatexColours, ColourModelsAndMixesAreRead) {
    const struct {
        const char* latex;
        const char* inks;
        const char* warned; // a part of the warnings, "" for none
    } cases[] = {
        {"$\\textcolor[HTML]{FF0000}{x}$", "x:ff0000/-", ""},
        {"$\\textcolor[HTML]{0a7f3C}{x}$", "x:0a7f3c/-", ""},
        {"$\\textcolor{red!50}{x}$", "x:ff8080/-", ""},
        {"$\\textcolor{red!50!blue}{x}$", "x:800080/-", ""},
        {"$\\textcolor{blue!25!red!50!white}{x}$", "x:df809f/-", ""},
        {"$\\textcolor{-red}{x}$", "x:00ffff/-", ""},
        {"$\\textcolor{NavyBlue}{x}$", "x:0f75ff/-", ""},
        {"$\\textcolor{ForestGreen}{x}$", "x:00e000/-", ""},
        // xcolor's own name, not the dvips name of other letter case.
        {"$\\textcolor{orange}{x}\\textcolor{Orange}{y}$", "x:ff8000/- y:ff6321/-", ""},
        {"$\\textcolor[gray]{0.5}{x}$", "x:808080/-", ""},
        {"$\\textcolor[cmyk]{0,1,1,0}{x}$", "x:ff0000/-", ""},
        {"$\\textcolor[RGB]{0,128,255}{x}$", "x:0080ff/-", ""},
        {"${\\color[HTML]{00FF00} x}y$", "x:00ff00/- y:000000/-", ""},
        {"$\\colorbox[HTML]{FFFF00}{x}$", "x:000000/ffff00", ""},
        {"$\\textcolor{#ff8000}{x}$", "x:ff8000/-", ""},
        {"$\\textcolor{#F80}{x}$", "x:ff8800/-", ""},
        {"${\\color{#00ff00} x}y$", "x:00ff00/- y:000000/-", ""},
        {"$\\textcolor{#12345}{x}$", "x:000000/-", "#12345"},
        // What cannot be read.
        {"$\\textcolor{nosuchcolour}{x}$", "x:000000/-", "nosuchcolour"},
        {"$\\textcolor[hsb]{0.5,1,1}{x}$", "x:000000/-", "[hsb]{0.5,1,1}"},
        {"$\\textcolor[HTML]{FF00}{x}$", "x:000000/-", "[HTML]{FF00}"},
        {"$\\textcolor{red!fifty}{x}$", "x:000000/-", "red!fifty"},
        {"${\\color{blue} a\\textcolor{nosuch}{b}}$", "a:0000ff/- b:0000ff/-", "nosuch"},
        {"$\\colorbox{nosuch}{x}$", "x:000000/-", "nosuch"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InksOf(c.latex), c.inks) << c.latex << "\n" << ltxtest::Import(c.latex);
        const std::string warnings = ltxtest::Warnings();
        if (*c.warned) {
            EXPECT_NE(warnings.find("The colour could not be read"), std::string::npos) << c.latex << "\n" << warnings;
            EXPECT_NE(warnings.find(c.warned), std::string::npos) << c.latex << "\n" << warnings;
        } else {
            EXPECT_EQ(warnings.find("colour"), std::string::npos) << c.latex << "\n" << warnings;
        }
    }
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
