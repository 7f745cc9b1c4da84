// The laps over one argument (LaTeX's "\rlap{b}" and "\llap{b}", mathtools'
// "\mathrlap" and the like): the argument is read in line, its overlap lost
// and said; an overlay with a struck sign is still the stroke.
#include "LatexTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LapRow {
    const char* latex;
    const char* qnf;
    const char* warned; // a command the warnings name; empty: none
};

} // namespace

TEST(LatexLaps, AOneArgumentLapKeepsItsArgument) {
    ltxtest::Install();
    const LapRow rows[] = {
        {"$a\\rlap{b}$", "\\B{\\C(a)\\C(b)}", "\\rlap"},
        {"$a\\llap{b}c$", "\\B{\\C(a)\\C(b)\\C(c)}", "\\llap"},
        {"$\\clap{x}y$", "\\B{\\C(x)\\C(y)}", "\\clap"},
        {"$x\\mathrlap{b}$", "\\B{\\C(x)\\C(b)}", "\\mathrlap"},
        {"$\\mathllap{b}$", "\\B{\\C(b)}", "\\mathllap"},
        {"$\\mathclap{b}$", "\\B{\\C(b)}", "\\mathclap"},
        // A slash lapped over a sign strikes it, with or without braces.
        {"$\\rlap{/}{=}$", "\\B{\\T[,,,,,,,,0,](56){\\B{\\S(187)}\\V[,,,,,,12,0,,1](21)}}", ""},
        {"$\\rlap{/}=$", "\\B{\\T[,,,,,,,,0,](56){\\B{\\S(187)}\\V[,,,,,,12,0,,1](21)}}", ""},
    };
    for (const LapRow& row : rows) {
        EXPECT_EQ(ltxtest::Import(row.latex), row.qnf) << row.latex;
        const std::string warnings = ltxtest::Warnings();
        if (*row.warned) {
            EXPECT_NE(warnings.find(row.warned), std::string::npos) << row.latex << ": " << warnings;
        }
        EXPECT_EQ(warnings.find("kept as its text"), std::string::npos) << row.latex << ": " << warnings;
    }
}
