// Prints what the reader makes of formulas given in QN_LATEX (one per line);
// a tool for looking, not a check.
#include "LatexTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

// Each line goes through ltxtest::Import, so what is printed is the content block of the QNF,
// "ERR" with code and place when the read fails, or "BLOCK" with the text when the reader reports
// a block.
TEST(LatexExplore, PrintsFormulas) {
    ltxtest::Install();
    const char* env = std::getenv("QN_LATEX");
    if (!env) GTEST_SKIP() << "set QN_LATEX to look at formulas";
    std::istringstream in(env);
    // Warnings() reads a shared record that Import fills, so it must stay to the right of Import
    // in this chain.
    for (std::string line; std::getline(in, line);)
        std::cout << line << "\n  => " << ltxtest::Import(line) << "\n  warnings: " << ltxtest::Warnings() << "\n";
}

// Takes the whole variable as one formula, line ends included, and prints the full QNF rather than
// just its content block.
TEST(LatexExplore, PrintsWholeQnf) {
    ltxtest::Install();
    const char* env = std::getenv("QN_LATEX_QNF");
    if (!env) GTEST_SKIP() << "set QN_LATEX_QNF to look at one formula's QNF";
    std::string out, tex;
    bool block = false;
    ImportFromLatex(env, out, ltxtest::Param(), block, tex);
    std::cout << out << "\n";
    st_export_param param;
    param.bXhtmlPage = 0;
    std::string mml;
    const bool ok = ExportToMathML(out, mml, param, "", "", "");
    std::cout << ok << " " << ltxtest::ErrorCode() << " " << ltxtest::ErrorPlace() << "\n" << mml << "\n";
    // A plain "x" now replaces the formula in out; exporting it shows whether the error code and
    // place printed above outlast that formula.
    ImportFromMathML("<math><mi>x</mi></math>", out, ltxtest::Param());
    const bool ok2 = ExportToMathML(out, mml, param, "", "", "");
    std::cout << ok2 << " " << ltxtest::ErrorCode() << " " << ltxtest::ErrorPlace() << "\n";
}

// Prints the MathML, LaTeX and AsciiMath written back from each formula in
// QN_LATEX_OUT (one per line); a tool for looking, not a check.
TEST(LatexExplore, PrintsExports) {
    ltxtest::Install();
    const char* env = std::getenv("QN_LATEX_OUT");
    if (!env) GTEST_SKIP() << "set QN_LATEX_OUT to look at formulas written back";
    std::istringstream in(env);
    for (std::string line; std::getline(in, line);) {
        std::string qnf, tex, mml, ltx;
        bool block = false;
        const bool read = ImportFromLatex(line, qnf, ltxtest::Param(), block, tex);
        // Warnings are printed before any export runs, so they show the state the read left.
        std::cout << line << "\n  read " << read << " " << ltxtest::Content(qnf) << "\n  warnings: " << ltxtest::Warnings();
        st_export_param param;
        param.bXhtmlPage = 0;
        param.bPretty = 0;
        param.bCompact = 1;
        param.bWarningComment = 0;
        ExportToMathML(qnf, mml, param, "", "", "");
        // LaTeX and speech are written with default options from the same QNF as the MathML, so
        // differences between the three come from the writers.
        st_export_param_ltx lp;
        ExportToLatex(qnf, ltx, lp, "", "", "");
        std::string speech;
        st_export_param_mathspeech sp;
        ExportToMathSpeech(qnf, speech, sp);
        std::cout << "\n  mathml " << mml << "\n  latex " << ltx << "\n  speech " << speech << "\n";
    }
}
