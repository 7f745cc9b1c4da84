// The symbol table: every symbol a QNF text can hold, by symbol number, with
// its spellings in every format the engine reads or writes.  Look-ups by
// number use the first row of the number; the further rows of a number only
// add spellings that the readers accept.
#include "MathMLConvert/core/CMlEntities.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// number, name, code, preferred, entity flag, entity, LaTeX, packages,
// MTEF 5 typeface and character, MTEF 2/3 typeface and character,
// AsciiMath, speech, WolframAlpha.  Every spelling of a number is the shape
// the editor draws for it, as TeX names them: epsilon (183) and phi (375) are
// the lunate and closed U+03F5 and U+03D5, varepsilon (501) and varphi (503)
// the open and loopy U+03B5 and U+03C6.  AsciiMath has no lunate epsilon: its
// "epsilon" and "varepsilon" are open.
const stsymbolrow astSymbolTable[] = {
    {0, "Alpha", 0x0391, 1, 1, "Alpha", "\\Alpha", 0x0, 5, 0x41, 5, 0x0391, "\"A\"", "capital alpha", "capital alpha"},
    {0, "Alpha", 0x0391, 1, 1, "Alpha", "\\Alpha", 0x0, 5, 0x41, 5, 0x0391, "Alpha", "capital alpha", "capital alpha"},
    {1, "Bbbk", 0x1D55C, 1, 2, "kopf", "\\Bbbk", 0x1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {2, "Beta", 0x0392, 1, 1, "Beta", "?", 0x0, 5, 0x42, 5, 0x0392, "\"B\"", "capital beta", "capital beta"},
    {2, "Beta", 0x0392, 1, 1, "Beta", "?", 0x0, 5, 0x42, 5, 0x0392, "Beta", "capital beta", "capital beta"},
    {3, "Bumpeq", 0x224E, 1, 1, "bump", "\\Bumpeq", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "\\[HumpDownHump]"},
    {4, "Cap", 0x22D2, 1, 1, "Cap", "\\Cap", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {694, "CheckedBox", 0x2611, 1, 1, "#x2611", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {5, "Chi", 0x03A7, 1, 1, "Chi", "?", 0x0, 5, 0x43, 5, 0x03A7, "\"X\"", "capital chi", "capital chi"},
    {5, "Chi", 0x03A7, 1, 1, "Chi", "?", 0x0, 5, 0x43, 5, 0x03A7, "Chi", "capital chi", "capital chi"},
    {6, "Cup", 0x22D3, 1, 1, "Cup", "\\Cup", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {7, "Delta", 0x0394, 1, 1, "Delta", "\\Delta", 0x0, 5, 0x44, 5, 0x0394, "Delta", "capital delta", "capital delta"},
    {8, "Diamond", 0x22C4, 0, 1, "diam", "\\lozenge", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {591, "DiamondM", 0x25C7, 1, 1, "#x25C7", "\\Diamond", 0x44, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {646, "DiamondL", 0x0000, 1, 1, "?", "\\largediamond", 0x80, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {9, "Downarrow", 0x21D3, 1, 2, "dArr", "\\Downarrow", 0x0, 6, 0xDF, 6, 0x21D3, "?", "double down arrow",
     "\\[DoubleDownArrow]"},
    {10, "Epsilon", 0x0395, 1, 1, "Epsilon", "?", 0x0, 5, 0x45, 5, 0x0395, "\"E\"", "capital epsilon",
     "capital epsilon"},
    {10, "Epsilon", 0x0395, 1, 1, "Epsilon", "?", 0x0, 5, 0x45, 5, 0x0395, "Epsilon", "capital epsilon",
     "capital epsilon"},
    {11, "Eta", 0x0397, 1, 1, "Eta", "?", 0x0, 5, 0x48, 5, 0x0397, "\"H\"", "capital eta", "capital eta"},
    {11, "Eta", 0x0397, 1, 1, "Eta", "?", 0x0, 5, 0x48, 5, 0x0397, "Eta", "capital eta", "capital eta"},
    {12, "Finv", 0x2132, 1, 1, "#x2132", "\\Finv", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {13, "Game", 0x2141, 1, 1, "#x2141", "\\Game", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {14, "Gamma", 0x0393, 1, 1, "Gamma", "\\Gamma", 0x0, 5, 0x47, 5, 0x0393, "Gamma", "capital gamma", "capital gamma"},
    {542, "Hacute", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {15, "Im", 0x2111, 1, 1, "Im", "\\Im", 0x0, 6, 0xC1, 6, 0x2111, "?", "imaginary part", "Im"},
    {16, "Iota", 0x0399, 1, 1, "Iota", "?", 0x0, 5, 0x49, 5, 0x0399, "\"I\"", "capital iota", "capital iota"},
    {16, "Iota", 0x0399, 1, 1, "Iota", "?", 0x0, 5, 0x49, 5, 0x0399, "Iota", "capital iota", "capital iota"},
    {17, "Join", 0x2A1D, 1, 1, "#x2A1D", "\\Join", 0x44, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {18, "Kappa", 0x039A, 1, 1, "Kappa", "?", 0x0, 5, 0x4B, 5, 0x039A, "\"K\"", "capital kappa", "capital kappa"},
    {18, "Kappa", 0x039A, 1, 1, "Kappa", "?", 0x0, 5, 0x4B, 5, 0x039A, "Kappa", "capital kappa", "capital kappa"},
    {19, "Lambda", 0x039B, 1, 1, "Lambda", "\\Lambda", 0x0, 5, 0x4C, 5, 0x039B, "Lambda", "capital lambda",
     "capital lambda"},
    {20, "Leftarrow", 0x21D0, 1, 2, "lArr", "\\Leftarrow", 0x0, 6, 0xDC, 6, 0x21D0, "lArr", "is implied by",
     "\\[DoubleLeftArrow]"},
    {21, "Leftrightarrow", 0x21D4, 1, 1, "iff", "\\Leftrightarrow", 0x0, 6, 0xDB, 6, 0x21D4, "hArr", "if and only if",
     "\\[DoubleLeftRightArrow]"},
    {22, "Lleftarrow", 0x21DA, 1, 2, "lAarr", "\\Lleftarrow", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {23, "Longleftarrow", 0x27F8, 1, 2, "xlArr", "\\Longleftarrow", 0x0, -1, 0xFF, -1, 0x0000, "<==", "?",
     "\\[DoubleLongLeftArrow]"},
    {24, "Longleftrightarrow", 0x27FA, 1, 2, "xhArr", "\\Longleftrightarrow", 0x0, -1, 0xFF, -1, 0x0000, "<=>", "?",
     "\\[DoubleLongLeftRightArrow]"},
    {25, "Longrightarrow", 0x27F9, 1, 2, "xrArr", "\\Longrightarrow", 0x0, -1, 0xFF, -1, 0x0000, "==>", "?",
     "\\[DoubleLongRightArrow]"},
    {26, "Lsh", 0x21B0, 1, 1, "lsh", "\\Lsh", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {27, "Mu", 0x039C, 1, 1, "Mu", "?", 0x0, 5, 0x4D, 5, 0x039C, "\"M\"", "capital mu", "capital mu"},
    {27, "Mu", 0x039C, 1, 1, "Mu", "?", 0x0, 5, 0x4D, 5, 0x039C, "Mu", "capital mu", "capital mu"},
    {28, "Nu", 0x039D, 1, 1, "Nu", "?", 0x0, 5, 0x4E, 5, 0x039D, "\"N\"", "capital nu", "capital nu"},
    {28, "Nu", 0x039D, 1, 1, "Nu", "?", 0x0, 5, 0x4E, 5, 0x039D, "Nu", "capital nu", "capital nu"},
    {29, "Omega", 0x03A9, 1, 1, "ohm", "\\Omega", 0x0, 5, 0x57, 5, 0x03A9, "Omega", "capital omega", "capital omega"},
    {30, "Omicron", 0x039F, 1, 1, "Omicron", "?", 0x0, 5, 0x4F, 5, 0x039F, "?", "capital omicron", "capital omicron"},
    {31, "P", 0x00B6, 1, 1, "para", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {32, "Phi", 0x03A6, 1, 1, "Phi", "\\Phi", 0x0, 5, 0x46, 5, 0x03A6, "Phi", "capital phi", "capital phi"},
    {33, "Pi", 0x03A0, 1, 1, "Pi", "\\Pi", 0x0, 5, 0x50, 5, 0x03A0, "Pi", "capital pi", "capital pi"},
    {34, "Psi", 0x03A8, 1, 1, "Psi", "\\Psi", 0x0, 5, 0x59, 5, 0x03A8, "Psi", "capital psi", "capital psi"},
    {35, "Re", 0x211C, 1, 1, "Re", "\\Re", 0x0, 6, 0xC2, 6, 0x211C, "?", "real part", "Re"},
    {36, "Rho", 0x03A1, 1, 1, "Rho", "?", 0x0, 5, 0x52, 5, 0x03A1, "\"P\"", "capital rho", "capital rho"},
    {36, "Rho", 0x03A1, 1, 1, "Rho", "?", 0x0, 5, 0x52, 5, 0x03A1, "Rho", "capital rho", "capital rho"},
    {37, "Rightarrow", 0x21D2, 1, 2, "rArr", "\\Rightarrow", 0x0, 6, 0xDE, 6, 0x21D2, "=>", "implies",
     "\\[DoubleRightArrow]"},
    {38, "Rrightarrow", 0x21DB, 1, 2, "rAarr", "\\Rrightarrow", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {39, "Rsh", 0x21B1, 1, 1, "rsh", "\\Rsh", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {40, "S", 0x00A7, 1, 1, "sect", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {41, "Sigma", 0x03A3, 1, 1, "Sigma", "\\Sigma", 0x0, 5, 0x53, 5, 0x03A3, "Sigma", "capital sigma", "capital sigma"},
    {42, "Subset", 0x22D0, 1, 1, "Sub", "\\Subset", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {43, "Supset", 0x22D1, 1, 1, "Sup", "\\Supset", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {44, "Tau", 0x03A4, 1, 1, "Tau", "?", 0x0, 5, 0x54, 5, 0x03A4, "\"T\"", "capital tau", "capital tau"},
    {44, "Tau", 0x03A4, 1, 1, "Tau", "?", 0x0, 5, 0x54, 5, 0x03A4, "Tau", "capital tau", "capital tau"},
    {45, "Theta", 0x0398, 1, 1, "Theta", "\\Theta", 0x0, 5, 0x51, 5, 0x0398, "Theta", "capital theta", "capital theta"},
    {46, "Uparrow", 0x21D1, 1, 2, "uArr", "\\Uparrow", 0x0, 6, 0xDD, 6, 0x21D1, "?", "double up arrow",
     "\\[DoubleUpArrow]"},
    {47, "Updownarrow", 0x21D5, 1, 2, "vArr", "\\Updownarrow", 0x0, -1, 0xFF, -1, 0x0000, "?", "?",
     "\\[DoubleUpDownArrow]"},
    {48, "Upsilon", 0x03A5, 1, 1, "Upsilon", "\\Upsilon", 0x0, 5, 0x55, 5, 0x03A5, "?", "capital upsilon",
     "capital upsilon"},
    {49, "Vdash", 0x22A9, 1, 1, "Vdash", "\\Vdash", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {50, "Vert", 0x2016, 1, 1, "Vert", "\\Vert", 0x0, 11, 0x2F, -1, 0x0000, "||", "double vertical bar",
     "\\[DoubleVerticalBar]"},
    {51, "Vvdash", 0x22AA, 1, 1, "Vvdash", "\\VDash", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {52, "Xi", 0x039E, 1, 1, "Xi", "\\Xi", 0x0, 5, 0x58, 5, 0x039E, "Xi", "capital xi", "capital xi"},
    {53, "Zeta", 0x0396, 1, 1, "Zeta", "?", 0x0, 5, 0x5A, 5, 0x0396, "\"Z\"", "capital zeta", "capital zeta"},
    {53, "Zeta", 0x0396, 1, 1, "Zeta", "?", 0x0, 5, 0x5A, 5, 0x0396, "Zeta", "capital zeta", "capital zeta"},
    {581, "aaast", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {580, "aast", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {54, "acute", 0x0301, 1, 1, "#x0301", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {55, "afrown", 0x0000, 0, 1, "frown", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {56, "aleph", 0x2135, 1, 1, "aleph", "\\aleph", 0x0, 6, 0xC0, 6, 0x2135, "aleph", "aleph", "\\[Aleph]"},
    {57, "alpha", 0x03B1, 1, 1, "alpha", "\\alpha", 0x0, 5, 0x61, 5, 0x03B1, "alpha", "alpha", "alpha"},
    {58, "amalg", 0x2A3F, 1, 1, "amalg", "\\amalg", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[Coproduct]"},
    {59, "angle", 0x2220, 1, 1, "ang", "\\angle", 0x0, 6, 0xD0, 6, 0x2220, "/_", "angle", "\\[Angle]"},
    {669, "angledoubleunderbar", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {576, "angleleft", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {670, "angleleftdoubleunderbar", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {668, "angleleftunderbar", 0x29A5, 1, 1, "range", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {667, "angleunderbar", 0x29A4, 1, 1, "ange", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {60, "approx", 0x2248, 1, 1, "ap", "\\approx", 0x0, 6, 0xBB, 6, 0x2248, "~~", "approximately equal to",
     "\\[TildeTilde]"},
    {61, "approxeq", 0x224A, 1, 1, "ape", "\\approxeq", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {62, "asmile", 0x0000, 0, 1, "smile", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {63, "ast", 0x2217, 1, 1, "lowast", "\\ast", 0x0, 6, 0x2A, 6, 0x2217, "**", "asterisk", "?"},
    {64, "asymp", 0x224D, 0, 1, "#x224D", "\\asymp", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {65, "backapprox", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {66, "backepsilon", 0x03F6, 1, 1, "bepsi", "\\backepsilon", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {67, "backsim", 0x223D, 1, 1, "bsim", "\\backsim", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {68, "backsimeq", 0x22CD, 1, 1, "bsime", "\\backsimeq", 0xB1, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {69, "backsimeqq", 0x224C, 1, 1, "bcong", "\\backcong", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {70, "backslash", 0x005C, 1, 1, "bsol", "\\backslash", 0x0, -1, 0xFF, -1, 0x0000, "\\\\", "backslash",
     "\\[Backslash]"},
    {71, "bar", 0x00AF, 1, 1, "macr", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {72, "barwedge", 0x22BC, 1, 1, "#x22BC", "\\barwedge", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {73, "bbracketleftbt", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {74, "bbracketleftex", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {75, "bbracketlefttp", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {76, "bbracketrightbt", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {77, "bbracketrightex", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {78, "bbracketrighttp", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {79, "bdots", 0x22F0, 1, 1, "utdot", "\\udots", 0x81, 11, 0x4E, -1, 0x0000, "?", "?", "\\[AscendingEllipsis]"},
    {80, "because", 0x2235, 1, 1, "becaus", "\\because", 0x81, 11, 0x3B, -1, 0x0000, ":'", "because", "\\[Because]"},
    {81, "beta", 0x03B2, 1, 1, "beta", "\\beta", 0x0, 5, 0x62, 5, 0x03B2, "beta", "beta", "beta"},
    {82, "beth", 0x2136, 1, 1, "beth", "\\beth", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "\\[Bet]"},
    {83, "between", 0x226C, 1, 1, "twixt", "\\between", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {639, "bigast", 0x229B, 0, 1, "oast", "\\coAsterisk", 0x80, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {84, "bigcap", 0x22C2, 1, 1, "xcap", "\\bigcap", 0x0, -1, 0xFF, -1, 0x0000, "nnn", "intersection",
     "\\[Intersection]"},
    {85, "bigcirc", 0x25EF, 1, 1, "xcirc", "\\bigcirc", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[EmptyCircle]"},
    {86, "bigcup", 0x22C3, 1, 1, "xcup", "\\bigcup", 0x0, -1, 0xFF, -1, 0x0000, "uuu", "union", "\\[Union]"},
    {641, "bighat", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {87, "bigodot", 0x2A00, 1, 2, "xodot", "\\bigodot", 0x0, -1, 0xFF, -1, 0x0000, "?", "circled dot", "\\[CircleDot]"},
    {88, "bigoplus", 0x2A01, 1, 2, "xoplus", "\\bigoplus", 0x0, -1, 0xFF, -1, 0x0000, "?", "circled plus",
     "\\[CirclePlus]"},
    {89, "bigotimes", 0x2A02, 1, 2, "xotime", "\\bigotimes", 0x0, -1, 0xFF, -1, 0x0000, "?", "circled times",
     "\\[CircleTimes]"},
    {90, "bigsqcup", 0x2A06, 1, 2, "xsqcup", "\\bigsqcup", 0x0, -1, 0xFF, -1, 0x0000, "?", "square union",
     "\\[SquareUnion]"},
    {91, "bigstar", 0x2605, 1, 1, "starf", "\\bigstar", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "\\[FivePointedStar]"},
    {92, "bigtriangledown", 0x25BD, 1, 1, "xdtri", "\\bigtriangledown", 0x0, -1, 0xFF, -1, 0x0000, "?", "?",
     "\\[EmptyDownTriangle]"},
    {93, "bigtriangleup", 0x25B3, 1, 1, "xutri", "\\bigtriangleup", 0x0, -1, 0xFF, -1, 0x0000, "?", "triangle",
     "\\[EmptyUpTriangle]"},
    {94, "biguplus", 0x2A04, 1, 2, "xuplus", "\\biguplus", 0x0, -1, 0xFF, -1, 0x0000, "?", "multiset union",
     "\\[UnionPlus]"},
    {95, "bigvee", 0x22C1, 1, 1, "Vee", "\\bigvee", 0x0, -1, 0xFF, -1, 0x0000, "vvv", "big or", "\\[Or]"},
    {96, "bigwedge", 0x22C0, 1, 1, "Wedge", "\\bigwedge", 0x0, -1, 0xFF, -1, 0x0000, "^^^", "big and", "\\[And]"},
    {582, "billiards", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {97, "blacklozenge", 0x29EB, 1, 1, "lozf", "\\blacklozenge", 0x81, -1, 0xFF, -1, 0x0000, "?", "?",
     "\\[FilledDiamond]"},
    {98, "blacksquare", 0x25A0, 1, 1, "#x25A0", "\\blacksquare", 0x81, -1, 0xFF, -1, 0x0000, "?", "?",
     "\\[FilledSquare]"},
    {99, "blacktriangle", 0x25B4, 1, 1, "utrif", "\\filledmedtriangleup", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {100, "blacktriangledown", 0x25BE, 1, 1, "dtrif", "\\filledmedtriangledown", 0x81, -1, 0xFF, -1, 0x0000, "?", "?",
     "?"},
    {101, "blacktriangleleft", 0x25C2, 1, 1, "ltrif", "\\filledmedtriangleleft", 0x81, -1, 0xFF, -1, 0x0000, "?", "?",
     "?"},
    {102, "blacktriangleright", 0x25B8, 1, 1, "rtrif", "\\filledmedtriangleright", 0x81, -1, 0xFF, -1, 0x0000, "?", "?",
     "?"},
    {103, "bot", 0x22A5, 0, 1, "bot", "\\bot", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {104, "bowtie", 0x22C8, 1, 1, "bowtie", "\\bowtie", 0x0, -1, 0xFF, -1, 0x0000, "|><|", "?", "?"},
    {105, "box", 0x25A1, 0, 1, "squ", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {106, "boxdot", 0x22A1, 1, 1, "sdotb", "\\boxdot", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {107, "boxminus", 0x229F, 1, 1, "minusb", "\\boxminus", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {108, "boxplus", 0x229E, 1, 1, "plusb", "\\boxplus", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {109, "boxtimes", 0x22A0, 1, 1, "timesb", "\\boxtimes", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {110, "bprime", 0x2035, 1, 1, "bprime", "\\bprime", 0x81, 11, 0x60, -1, 0x0000, "?", "?", "?"},
    {111, "braceleftbt", 0x23A9, 1, 1, "#x23A9", "?", 0x0, 6, 0xEE, 6, 0x23A9, "?", "?", "?"},
    {112, "braceleftex", 0x23AA, 0, 1, "#x23AA", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {113, "braceleftmid", 0x23A8, 1, 1, "#x23A8", "?", 0x0, 6, 0xED, 6, 0x23A8, "?", "?", "?"},
    {114, "bracelefttp", 0x23A7, 1, 1, "#x23A7", "?", 0x0, 6, 0xEC, 6, 0x23A7, "?", "?", "?"},
    {115, "bracerightbt", 0x23AD, 1, 1, "#x23AD", "?", 0x0, 6, 0xFE, 6, 0x23AD, "?", "?", "?"},
    {116, "bracerightex", 0x23AA, 1, 1, "#x23AA", "?", 0x0, 6, 0xEF, 6, 0x23AA, "?", "?", "?"},
    {117, "bracerightmid", 0x23AC, 1, 1, "#x23AC", "?", 0x0, 6, 0xFD, 6, 0x23AC, "?", "?", "?"},
    {118, "bracerighttp", 0x23AB, 1, 1, "#x23AB", "?", 0x0, 6, 0xFC, 6, 0x23AB, "?", "?", "?"},
    {119, "bracketleftbt", 0x23A3, 1, 1, "#x23A3", "?", 0x0, 6, 0xEB, 6, 0x23A3, "?", "?", "?"},
    {120, "bracketleftex", 0x23A2, 1, 1, "#x23A2", "?", 0x0, 6, 0xEA, 6, 0x23A2, "?", "?", "?"},
    {121, "bracketlefttp", 0x23A1, 1, 1, "#x23A1", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {122, "bracketrightbt", 0x23A6, 1, 1, "#x23A6", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {123, "bracketrightex", 0x23A5, 1, 1, "#x23A5", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {124, "bracketrighttp", 0x23A4, 1, 1, "#x23A4", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {125, "breve", 0x0306, 1, 1, "#x0306", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {126, "bullet", 0x2219, 1, 1, "#x2219", "\\bullet", 0x0, 6, 0xB7, 6, 0x2022, "?", "bullet", "\\[Bullet]"},
    {127, "bumpeq", 0x224F, 1, 1, "bumpe", "\\bumpeq", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "\\[HumpEqual]"},
    {128, "cap", 0x2229, 1, 1, "cap", "\\cap", 0x0, 6, 0xC7, 6, 0x2229, "nn", "intersection", "\\[Intersection]"},
    {659, "capsmall", 0x2229, 0, 1, "cap", "\\cap", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {129, "cdot", 0x22C5, 1, 1, "sdot", "\\cdot", 0x0, -1, 0xFF, -1, 0x0000, "*", "dot", "\\[CenterDot]"},
    {130, "cdots", 0x22EF, 1, 2, "ctdot", "\\cdots", 0x0, 11, 0x4C, 11, 0x22EF, "cdots", "midline ellipsis", "?"},
    {130, "cdots", 0x22EF, 1, 2, "ctdot", "\\dotsc", 0x0, 11, 0x4C, 11, 0x22EF, "?", "midline ellipsis", "?"},
    {130, "cdots", 0x22EF, 1, 2, "ctdot", "\\dotsb", 0x0, 11, 0x4C, 11, 0x22EF, "?", "midline ellipsis", "?"},
    {130, "cdots", 0x22EF, 1, 2, "ctdot", "\\dotsi", 0x0, 11, 0x4C, 11, 0x22EF, "?", "midline ellipsis", "?"},
    {130, "cdots", 0x22EF, 1, 2, "ctdot", "\\dotsm", 0x0, 11, 0x4C, 11, 0x22EF, "?", "midline ellipsis", "?"},
    {131, "centerdot", 0x00B7, 1, 1, "middot", "\\centerdot", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {132, "check", 0x030C, 1, 1, "#x030C", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {693, "checkmark", 0x2713, 1, 1, "check", "\\checkmark", 0x181, -1, 0xFF, -1, 0x0000, "?", "?", "\\[Checkmark]"},
    {133, "chi", 0x03C7, 1, 1, "chi", "\\chi", 0x0, 5, 0x63, 5, 0x03C7, "chi", "chi", "chi"},
    {134, "circ", 0x2218, 1, 1, "compfn", "\\circ", 0x0, 11, 0x6F, -1, 0x0000, "@", "composed with", "\\[SmallCircle]"},
    {588, "circb", 0x25CB, 1, 1, "cir", "\\medcircle", 0x80, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {643, "circb_L", 0x0000, 1, 1, "?", "\\largecircle", 0x80, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {543, "circdot", 0x2299, 0, 1, "odot", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {135, "circeq", 0x2257, 1, 1, "cire", "\\circeq", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {136, "circlearrowleft", 0x21BA, 1, 1, "olarr", "\\circlearrowleft", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {665, "circlearrowleftcenter", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {137, "circlearrowright", 0x21BB, 1, 1, "orarr", "\\circlearrowright", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {666, "circlearrowrightcenter", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {138, "circledS", 0x24C8, 1, 2, "oS", "\\circledS", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {139, "circledast", 0x229B, 1, 1, "oast", "\\circledast", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {140, "circledcirc", 0x229A, 1, 1, "ocir", "\\circledcirc", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {141, "circleddash", 0x229D, 1, 1, "odash", "\\circleddash", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {142, "clubsuit", 0x2663, 1, 1, "clubs", "\\clubsuit", 0x0, 6, 0xA7, 6, 0x2663, "?", "club", "\\[ClubSuit]"},
    {677, "colon", 0x003A, 1, 1, "colon", "?", 0x0, 6, 0x3A, 6, 0x003A, ":", "?", ":"},
    {678, "coloncolon", 0x2237, 0, 1, "Colon", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {143, "complement", 0x2201, 1, 1, "comp", "\\complement", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "\\[Complement]"},
    {144, "cong", 0x2245, 1, 1, "cong", "\\cong", 0x0, 6, 0x40, 6, 0x2245, "~=", "congruent to", "\\[TildeFullEqual]"},
    {145, "coprod", 0x2210, 1, 1, "coprod", "\\coprod", 0x0, 11, 0x53, -1, 0x0000, "?", "coproduct", "\\[Coproduct]"},
    {146, "cross", 0x2A2F, 1, 2, "Cross", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {147, "cup", 0x222A, 1, 1, "cup", "\\cup", 0x0, 6, 0xC8, 6, 0x222A, "uu", "union", "\\[Union]"},
    {660, "cupsmall", 0x222A, 0, 1, "cup", "\\cup", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {148, "curlyeqprec", 0x22DE, 1, 1, "cuepr", "\\curlyeqprec", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {149, "curlyeqsucc", 0x22DF, 1, 1, "cuesc", "\\curlyeqsucc", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {150, "curlyvee", 0x22CE, 1, 1, "cuvee", "\\curlyvee", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {151, "curlywedge", 0x22CF, 1, 1, "cuwed", "\\curlywedge", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {545, "curvearrowdownright", 0x2935, 1, 2, "cudarrr", "\\rcurvearrowse", 0x80, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {152, "curvearrowleft", 0x21B6, 1, 1, "cularr", "\\curvearrowleft", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {153, "curvearrowright", 0x21B7, 1, 1, "curarr", "\\curvearrowright", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {546, "curvearrowrightdown", 0x2936, 1, 1, "ldca", "\\lcurvearrowse", 0x80, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {547, "curvearrowrightup", 0x2934, 1, 1, "#x2934", "\\rcurvearrowne", 0x80, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {548, "curvearrowupright", 0x2933, 1, 1, "rarrc", "\\lcurvearrowne", 0x80, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {154, "dag", 0x2020, 0, 1, "dagger", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {155, "dagger", 0x2020, 1, 1, "dagger", "\\dagger", 0x0, -1, 0xFF, -1, 0x0000, "?", "dagger", "\\[Dagger]"},
    {156, "daleth", 0x2138, 1, 1, "daleth", "\\daleth", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "\\[Dalet]"},
    {157, "dashv", 0x22A3, 1, 1, "dashv", "\\dashv", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[LeftTee]"},
    {624, "dblquoteleftdown", 0x201E, 1, 1, "bdquo", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {625, "dblquoteleftup", 0x201C, 1, 1, "ldquo", "\\mbox{\\textquotedblleft}", 0x0, -1, 0xFF, -1, 0x0000, "?", "?",
     "?"},
    {626, "dblquoterightdown", 0x201D, 1, 1, "rdquo", "\\mbox{\\textquotedblright}", 0x0, -1, 0xFF, -1, 0x0000, "?",
     "?", "?"},
    {158, "ddag", 0x2021, 0, 1, "Dagger", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {585, "ddagb", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {159, "ddagger", 0x2021, 1, 1, "Dagger", "\\ddagger", 0x0, -1, 0xFF, -1, 0x0000, "?", "double dagger",
     "\\[DoubleDagger]"},
    {586, "dddag", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {587, "ddddag", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {676, "ddddot", 0x20DC, 1, 2, "DotDot", "\\ddddot", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {160, "dddot", 0x20DB, 1, 1, "tdot", "\\dddot", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {161, "ddot", 0x00A8, 1, 1, "die", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {162, "ddots", 0x22F1, 1, 1, "dtdot", "\\ddots", 0x0, 11, 0x4F, -1, 0x0000, "ddots", "diagonal ellipsis",
     "\\[DescendingEllipsis]"},
    {544, "degree", 0x00B0, 0, 1, "deg", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "degrees", "\\[Degree]"},
    {163, "delta", 0x03B4, 1, 1, "delta", "\\delta", 0x0, 5, 0x64, 5, 0x03B4, "delta", "delta", "delta"},
    {164, "diagdown", 0x0000, 1, 1, "?", "\\diagdown", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {165, "diagup", 0x2571, 1, 1, "#x2571", "\\diagup", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {166, "diamond", 0x22C4, 1, 1, "diam", "\\diamond", 0x0, -1, 0xFF, -1, 0x0000, "diamond", "diamond", "\\[Diamond]"},
    {167, "diamondsuit", 0x2662, 1, 2, "#x2662", "\\diamondsuit", 0x0, 6, 0xA8, 6, 0x2666, "?", "diamond suit",
     "\\[DiamondSuit]"},
    {168, "digamma", 0x03DD, 1, 1, "gammad", "\\digamma", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {169, "div", 0x00F7, 1, 1, "div", "\\div", 0x0, 6, 0xB8, 6, 0x00F7, "-:", "divided by", "\\[Divide]"},
    {170, "divideontimes", 0x22C7, 1, 1, "divonx", "\\divideontimes", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {583, "dollar", 0x0024, 1, 1, "dollar", "\\$", 0x0, -1, 0xFF, -1, 0x0000, "$", "dollar", "$"},
    {171, "dot", 0x0307, 1, 1, "#x0307", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {172, "doteq", 0x2250, 1, 1, "doteq", "\\doteq", 0x0, -1, 0xFF, -1, 0x0000, "?", "approaches the limit",
     "\\[DotEqual]"},
    {173, "doteqdot", 0x2251, 1, 2, "eDot", "\\doteqdot", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {174, "dotplus", 0x2214, 1, 1, "plusdo", "\\dotplus", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {175, "doublebarwedge", 0x2A5E, 1, 1, "#x2A5E", "\\doublebarwedge", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {176, "doubleprime", 0x2033, 1, 1, "Prime", "?", 0x0, 6, 0xB2, 6, 0x2033, "''", "?", "\\[DoublePrime]"},
    {177, "downarrow", 0x2193, 1, 1, "darr", "\\downarrow", 0x0, 6, 0xAF, 6, 0x2193, "darr", "down arrow",
     "\\[DownArrow]"},
    {178, "downdownarrows", 0x21CA, 1, 1, "ddarr", "\\downdownarrows", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {179, "downharpoonleft", 0x21C3, 1, 1, "dharl", "\\downharpoonleft", 0x81, -1, 0xFF, -1, 0x0000, "?", "?",
     "\\[LeftDownVector]"},
    {180, "downharpoonright", 0x21C2, 1, 1, "dharr", "\\downharpoonright", 0x81, -1, 0xFF, -1, 0x0000, "?", "?",
     "\\[RightDownVector]"},
    {181, "ell", 0x2113, 1, 1, "ell", "\\ell", 0x0, 11, 0x6C, -1, 0x0000, "?", "script l", "\\[ScriptL]"},
    {182, "emptyset", 0x2205, 1, 1, "empty", "\\emptyset", 0x0, 6, 0xC6, 6, 0x2205, "O/", "empty set", "\\[EmptySet]"},
    {635, "emptysetsmall", 0x2205, 0, 1, "empty", "\\emptysetsmall", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {182, "emptyset", 0x2205, 1, 1, "empty", "\\O", 0x0, 6, 0xC6, 6, 0x2205, "O/", "empty set", "\\[EmptySet]"},
    {635, "emptysetsmall", 0x2205, 0, 1, "empty", "\\o", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {183, "epsilon", 0x03F5, 1, 1, "epsiv", "\\epsilon", 0x0, -1, 0xFF, -1, 0x0000, "?", "lunate epsilon",
     "\\[Epsilon]"},
    {184, "eqcirc", 0x2256, 1, 1, "ecir", "\\eqcirc", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {185, "eqslantgtr", 0x2A96, 1, 2, "egs", "\\eqslantgtr", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {186, "eqslantless", 0x2A95, 1, 2, "els", "\\eqslantless", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {187, "equal", 0x003D, 1, 1, "equals", "?", 0x0, 6, 0x3D, 6, 0x003D, "=", "equals", "="},
    {188, "equiv", 0x2261, 1, 1, "equiv", "\\equiv", 0x0, 6, 0xBA, 6, 0x2261, "-=", "identical to", "\\[Congruent]"},
    {189, "eta", 0x03B7, 1, 1, "eta", "\\eta", 0x0, 5, 0x68, 5, 0x03B7, "eta", "eta", "eta"},
    {190, "eth", 0x00F0, 1, 1, "eth", "\\eth", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {191, "euro", 0x20AC, 1, 1, "euro", "\\geneuro", 0x200, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {192, "exists", 0x2203, 1, 1, "exist", "\\exists", 0x0, 6, 0x24, 6, 0x2203, "EE", "there exists", "\\[Exists]"},
    {193, "fallingdotseq", 0x2252, 1, 2, "efDot", "\\fallingdotseq", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {695, "female", 0x2640, 1, 1, "female", "\\female", 0x40, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {601, "femaleblock", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {656, "femaleblock_L", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {194, "flat", 0x266D, 1, 1, "flat", "\\flat", 0x0, -1, 0xFF, -1, 0x0000, "?", "flat", "\\[Flat]"},
    {195, "forall", 0x2200, 1, 1, "forall", "\\forall", 0x0, 6, 0x22, 6, 0x2200, "AA", "for all", "\\[ForAll]"},
    {196, "frown", 0x2322, 1, 1, "frown", "\\frown", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {197, "gamma", 0x03B3, 1, 1, "gamma", "\\gamma", 0x0, 5, 0x67, 5, 0x03B3, "gamma", "gamma", "gamma"},
    {198, "geq", 0x2265, 1, 1, "ge", "\\geq", 0x0, 6, 0xB3, 6, 0x2265, "ge", "greater than or equal to",
     "\\[GreaterEqual]"},
    {198, "geq", 0x2265, 1, 1, "ge", "\\ge", 0x0, 6, 0xB3, 6, 0x2265, ">=", "greater than or equal to",
     "\\[GreaterEqual]"},
    {199, "geqq", 0x2267, 1, 1, "geqq", "\\geqq", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {200, "geqslant", 0x2A7E, 1, 2, "ges", "\\geqslant", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {201, "gets", 0x2190, 0, 1, "larr", "\\gets", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {202, "gg", 0x226B, 1, 1, "gg", "\\gg", 0x0, -1, 0xFF, -1, 0x0000, ">>", "much greater than", "\\[GreaterGreater]"},
    {203, "ggg", 0x22D9, 1, 1, "ggg", "\\ggg", 0x81, 11, 0x75, -1, 0x0000, "?", "?", "?"},
    {204, "gimel", 0x2137, 1, 1, "gimel", "\\gimel", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {205, "gnapprox", 0x2A8A, 1, 2, "gnap", "\\gnapprox", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {206, "gneq", 0x2A88, 1, 1, "gneq", "\\gneq", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {207, "gneqq", 0x2269, 0, 2, "gnE", "\\gneqq", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {208, "gnsim", 0x22E7, 1, 1, "gnsim", "\\gnsim", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {209, "grave", 0x0300, 1, 1, "#x0300", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {575, "greater", 0x003E, 1, 1, "gt", ">", 0x0, 6, 0x3E, 6, 0x003E, ">", "greater than", ">"},
    {575, "greater", 0x003E, 1, 1, "gt", "\\textgreater", 0x0, 6, 0x3E, 6, 0x003E, ">", "greater than", ">"},
    {575, "greater", 0x003E, 1, 1, "gt", "?", 0x0, 6, 0x3E, 6, 0x003E, ">", "greater than", ">"},
    {210, "gtrapprox", 0x2A86, 1, 2, "gap", "\\gtrapprox", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {211, "gtrdot", 0x22D7, 1, 1, "gtdot", "\\gtrdot", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {212, "gtreqless", 0x22DB, 1, 1, "gel", "\\gtreqless", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {213, "gtreqqless", 0x2A8C, 1, 2, "gEl", "\\gtreqqless", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {214, "gtrless", 0x2277, 1, 1, "gl", "\\gtrless", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {215, "gtrsim", 0x2273, 1, 1, "gsim", "\\gtrsim", 0x81, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {216, "gvertneqq", 0x2269, 1, 2, "gnE", "\\gvertneqq", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {217, "hat", 0x0302, 0, 1, "#x0302", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {634, "hateq", 0x2259, 1, 1, "wedgeq", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {218, "hbar", 0x210F, 1, 1, "hbar", "\\hbar", 0x0, 11, 0x68, -1, 0x0000, "?", "h bar", "\\[HBar]"},
    {568, "hbarwide", 0x210F, 0, 1, "hbar", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {561, "hdots", 0x2026, 0, 1, "mldr", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {219, "heartsuit", 0x2661, 1, 2, "#x2661", "\\heartsuit", 0x0, 6, 0xA9, 6, 0x2665, "?", "heart", "\\[HeartSuit]"},
    {596, "hexagon", 0x2B21, 1, 1, "#x2B21", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {651, "hexagon_L", 0x0000, 1, 1, "?", "\\hexagon", 0x40, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {220, "hookleftarrow", 0x21A9, 1, 1, "larrhk", "\\hookleftarrow", 0x0, -1, 0xFF, -1, 0x0000, "?", "hook left arrow",
     "?"},
    {221, "hookrightarrow", 0x21AA, 1, 1, "rarrhk", "\\hookrightarrow", 0x0, -1, 0xFF, -1, 0x0000, "?",
     "hook right arrow", "\\[RightArrow]"},
    {222, "hslash", 0x210F, 0, 1, "hbar", "\\hslash", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {223, "iiint", 0x222D, 1, 1, "tint", "\\iiint", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {224, "iint", 0x222C, 1, 1, "Int", "\\iint", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {225, "imath", 0x0131, 1, 1, "imath", "\\imath", 0x0, -1, 0xFF, -1, 0x0000, "\u0131", "dotless i", "\\[DotlessI]"},
    {226, "in", 0x2208, 1, 1, "in", "\\in", 0x0, 6, 0xCE, 6, 0x2208, "in", "element of", "\\[Element]"},
    {570, "increment", 0x2206, 1, 1, "#x2206", "\\Delta", 0x0, -1, 0xFF, -1, 0x0000, "?", "increment", "\\[Del]"},
    {664, "indownsmall", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {227, "infty", 0x221E, 1, 1, "infin", "\\infty", 0x0, 6, 0xA5, 6, 0x221E, "oo", "infinity", "\\[Infinity]"},
    {661, "insmall", 0x220A, 1, 1, "#x220A", "\\in", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {228, "int", 0x222B, 1, 1, "int", "\\int", 0x0, 6, 0xF2, -1, 0x0000, "int", "integral", "\\[Integral]"},
    {229, "integralbt", 0x2321, 1, 1, "#x2321", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {230, "integralex", 0x23AE, 1, 1, "#x23AE", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {231, "integraltp", 0x2320, 1, 1, "#x2320", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {232, "intercal", 0x22BA, 1, 1, "intcal", "\\intercal", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {663, "inupsmall", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {233, "iota", 0x03B9, 1, 1, "iota", "\\iota", 0x0, 5, 0x69, 5, 0x03B9, "iota", "iota", "iota"},
    {234, "japanfour", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {235, "japanone", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {236, "japanthree", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {237, "japantwo", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {238, "jmath", 0x0237, 1, 1, "jmath", "\\jmath", 0x0, -1, 0xFF, -1, 0x0000, "\u0237", "dotless j", "\\[DotlessJ]"},
    {238, "jlbracket", 0x0000, 1, 1, "?", "\\jmath", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {239, "kappa", 0x03BA, 1, 1, "kappa", "\\kappa", 0x0, 5, 0x6B, 5, 0x03BA, "kappa", "kappa", "kappa"},
    {240, "lambda", 0x03BB, 1, 1, "lambda", "\\lambda", 0x0, 5, 0x6C, 5, 0x03BB, "lambda", "lambda", "lambda"},
    {241, "langle", 0x27E8, 1, 1, "lang", "\\langle", 0x0, -1, 0xFF, -1, 0x0000, "(:", "left angle bracket",
     "\\[LeftAngleBracket]"},
    {620, "layedDollar", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {619, "layedS", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {242, "lbbracket", 0x27E6, 1, 1, "lobrk", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {243, "lbrace", 0x007B, 1, 1, "lcub", "\\lbrace", 0x0, 6, 0x7B, 6, 0x007B, "{", "left brace", "{"},
    {244, "lbracket", 0x005B, 1, 1, "lsqb", "?", 0x0, 6, 0x5B, 6, 0x005B, "[", "left bracket", "["},
    {245, "lceil", 0x2308, 1, 1, "lceil", "\\lceil", 0x0, -1, 0xFF, -1, 0x0000, "|~", "left ceiling",
     "\\[LeftCeiling]"},
    {246, "ldots", 0x2026, 1, 1, "mldr", "\\ldots", 0x0, 6, 0xBC, 6, 0x2026, "...", "ellipsis", "\\[Ellipsis]"},
    {247, "leadsto", 0x219D, 1, 1, "rarrw", "\\leadsto", 0x44, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {248, "leftarrow", 0x2190, 1, 1, "larr", "\\leftarrow", 0x0, 6, 0xAC, 6, 0x2190, "larr", "left arrow",
     "\\[LeftArrow]"},
    {555, "leftarrowtail", 0x21A2, 1, 1, "larrtl", "\\leftarrowtail", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {249, "leftharpoondown", 0x21BD, 1, 1, "lhard", "\\leftharpoondown", 0x0, 11, 0x77, -1, 0x0000, "?", "?",
     "\\[LeftDownVector]"},
    {250, "leftharpoonup", 0x21BC, 1, 1, "lharu", "\\leftharpoonup", 0x0, 11, 0x78, -1, 0x0000, "?", "?",
     "\\[LeftVector]"},
    {251, "leftleftarrows", 0x21C7, 1, 1, "llarr", "\\leftleftarrows", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {252, "leftrightarrow", 0x2194, 1, 1, "harr", "\\leftrightarrow", 0x0, 6, 0xAB, 6, 0x2194, "harr",
     "left right arrow", "\\[LeftRightArrow]"},
    {253, "leftrightarrows", 0x21C6, 1, 1, "lrarr", "\\leftrightarrows", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {254, "leftrightharpoons", 0x21CB, 1, 1, "lrhar", "\\leftrightharpoons", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {255, "leftrightsquigarrow", 0x21AD, 1, 1, "harrw", "\\leftrightsquigarrow", 0x89, -1, 0xFF, -1, 0x0000, "?", "?",
     "?"},
    {680, "lefttherefore", 0x2234, 0, 1, "there4", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {256, "leftthreetimes", 0x22CB, 1, 1, "lthree", "\\leftthreetimes", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {257, "leq", 0x2264, 1, 1, "leq", "\\leq", 0x0, 6, 0xA3, 6, 0x2264, "le", "less than or equal to", "\\[LessEqual]"},
    {257, "leq", 0x2264, 1, 1, "leq", "\\le", 0x0, 6, 0xA3, 6, 0x2264, "<=", "less than or equal to", "\\[LessEqual]"},
    {258, "leqq", 0x2266, 1, 1, "leqq", "\\leqq", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {259, "leqslant", 0x2A7D, 1, 2, "les", "\\leqslant", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {574, "less", 0x003C, 1, 1, "lt", "<", 0x0, 6, 0x3C, 6, 0x003C, "<", "less than", "<"},
    {574, "less", 0x003C, 1, 1, "lt", "\\textless", 0x0, 6, 0x3C, 6, 0x003C, "<", "less than", "<"},
    {574, "less", 0x003C, 1, 1, "lt", "?", 0x0, 6, 0x3C, 6, 0x003C, "<", "less than", "<"},
    {260, "lessapprox", 0x2A85, 1, 2, "lap", "\\lessapprox", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {261, "lessdot", 0x22D6, 1, 1, "ltdot", "\\lessdot", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {262, "lesseqgtr", 0x22DA, 1, 1, "leg", "\\lesseqgtr", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {263, "lesseqqgtr", 0x2A8B, 1, 2, "lEg", "\\lesseqqgtr", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {264, "lessgtr", 0x2276, 1, 1, "lg", "\\lessgtr", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {265, "lesssim", 0x2272, 1, 1, "lsim", "\\lesssim", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {266, "lfloor", 0x230A, 1, 1, "lfloor", "\\lfloor", 0x0, -1, 0xFF, -1, 0x0000, "|__", "left floor",
     "\\[LeftFloor]"},
    {267, "lharpoonup", 0x21BC, 0, 1, "lharu", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {268, "lhd", 0x22B2, 0, 1, "vltri", "\\medtriangleleft", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {269, "ll", 0x226A, 1, 1, "ll", "\\ll", 0x0, -1, 0xFF, -1, 0x0000, "<<", "much less than", "\\[LessLess]"},
    {270, "lll", 0x22D8, 1, 1, "Ll", "\\lll", 0x89, 11, 0x74, -1, 0x0000, "?", "?", "?"},
    {271, "lnapprox", 0x2A89, 1, 2, "lnap", "\\lnapprox", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {272, "lneq", 0x2A87, 1, 1, "lneq", "\\lneq", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {273, "lneqq", 0x2268, 0, 2, "lnE", "\\lneqq", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {274, "lnsim", 0x22E6, 1, 1, "lnsim", "\\lnsim", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {275, "longleftarrow", 0x27F5, 1, 1, "xlarr", "\\longleftarrow", 0x0, -1, 0xFF, -1, 0x0000, "<--", "?",
     "\\[LongLeftArrow]"},
    {276, "longleftrightarrow", 0x27F7, 1, 1, "xharr", "\\longleftrightarrow", 0x0, -1, 0xFF, -1, 0x0000, "<->", "?",
     "\\[LongLeftRightArrow]"},
    {277, "longmapsto", 0x27FC, 1, 1, "xmap", "\\longmapsto", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {278, "longrightarrow", 0x27F6, 1, 1, "xrarr", "\\longrightarrow", 0x0, -1, 0xFF, -1, 0x0000, "-->", "?",
     "\\[LongRightArrow]"},
    {549, "longrightshortleftarrows", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {550, "longrightshortleftharpoons", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {279, "looparrowleft", 0x21AB, 1, 1, "larrlp", "\\looparrowleft", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {280, "looparrowright", 0x21AC, 1, 1, "rarrlp", "\\looparrowright", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {531, "lopenbracket", 0x3014, 1, 1, "#x3014", "\\geneuronarrow", 0x200, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {281, "lozenge", 0x25CA, 1, 1, "loz", "\\lozenge", 0x89, 6, 0xE0, 6, 0x25CA, "?", "?", "?"},
    {282, "lparen", 0x0028, 1, 1, "lpar", "?", 0x0, 6, 0x28, 6, 0x0028, "(", "left parenthesis", "("},
    {283, "lrvec", 0x20E1, 1, 1, "#x20E1", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {284, "ltimes", 0x22C9, 1, 1, "ltimes", "\\ltimes", 0x89, -1, 0xFF, -1, 0x0000, "|><", "?", "?"},
    {285, "lvertneqq", 0x2268, 1, 2, "lnE", "\\lvertneqq", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {696, "male", 0x2642, 1, 1, "male", "\\male", 0x40, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {600, "maleblock", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {655, "maleblock_L", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {286, "mapsto", 0x21A6, 1, 1, "map", "\\mapsto", 0x0, 11, 0x7A, -1, 0x0000, "|->", "maps to", "\\[RightTeeArrow]"},
    {287, "measuredangle", 0x2221, 1, 1, "angmsd", "\\measuredangle", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {288, "mho", 0x2127, 1, 1, "mho", "\\mho", 0x44, 11, 0x6D, -1, 0x0000, "?", "?", "?"},
    {289, "mid", 0x2223, 1, 1, "mid", "\\mid", 0x0, -1, 0xFF, -1, 0x0000, "|", "divides", "\\[VerticalSeparator]"},
    {290, "midbar", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {629, "mideq", 0x0000, 1, 1, "?", "\\upVdash", 0x80, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {291, "minus", 0x2212, 1, 1, "minus", "?", 0x0, 6, 0x2D, 6, 0x2212, "-", "minus", "-"},
    {292, "models", 0x22A7, 1, 1, "models", "\\models", 0x0, -1, 0xFF, -1, 0x0000, "|==", "?", "\\[DoubleRightTee]"},
    {293, "mp", 0x2213, 1, 1, "mp", "\\mp", 0x0, 11, 0xB1, -1, 0x0000, "-+", "minus or plus", "\\[MinusPlus]"},
    {294, "mu", 0x03BC, 1, 1, "mu", "\\mu", 0x0, 5, 0x6D, 5, 0x03BC, "mu", "mu", "mu"},
    {295, "multimap", 0x22B8, 1, 1, "mumap", "\\multimap", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {296, "nLeftarrow", 0x21CD, 1, 2, "nlArr", "\\nLeftarrow", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {297, "nLeftrightarrow", 0x21CE, 1, 2, "nhArr", "\\nLeftrightarrow", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {298, "nRightarrow", 0x21CF, 1, 2, "nrArr", "\\nRightarrow", 0x89, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {299, "nVDash", 0x22AF, 1, 1, "nVDash", "\\nVDash", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {300, "nVdash", 0x22AE, 1, 1, "nVdash", "\\nVdash", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {301, "nabla", 0x2207, 1, 1, "Del", "\\nabla", 0x0, 6, 0xD1, 6, 0x2207, "grad", "nabla", "\\[Del]"},
    {302, "natural", 0x266E, 1, 1, "natur", "\\natural", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[Natural]"},
    {631, "nbar", 0x0000, 1, 1, "?", "\\nupdownline", 0x80, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {632, "nbareq", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {303, "ncong", 0x2247, 1, 1, "ncong", "\\ncong", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {304, "ne", 0x2260, 1, 1, "ne", "\\ne", 0x0, 6, 0xB9, 6, 0x2260, "!=", "not equal to", "\\[NotEqual]"},
    {304, "neq", 0x2260, 1, 1, "ne", "\\neq", 0x0, 6, 0xB9, 6, 0x2260, "!=", "not equal to", "\\[NotEqual]"},
    {305, "nearrow", 0x2197, 1, 1, "nearr", "\\nearrow", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[UpperRightArrow]"},
    {306, "neg", 0x00AC, 1, 1, "not", "\\neg", 0x0, 6, 0xD8, 6, 0x00AC, "not", "not", "\\[Not]"},
    {577, "negreverse", 0x2310, 1, 1, "bnot", "\\rightangle", 0x80, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {627, "neleft", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {564, "nequiv", 0x2262, 1, 1, "nequiv", "\\notequiv", 0x88, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {628, "nequivleft", 0x0000, 1, 1, "?", "\\notequiv", 0x88, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {553, "neswarrow", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {307, "nexists", 0x2204, 1, 1, "nexist", "\\nexists", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {308, "ngeq", 0x2271, 1, 1, "ngeq", "\\ngeq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {309, "ngeqq", 0x0000, 1, 1, "?", "\\ngeqq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {310, "ngeqslant", 0x0000, 1, 1, "?", "\\ngeqslant", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {311, "ngtr", 0x226F, 1, 1, "ngtr", "\\ngtr", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {312, "ni", 0x220B, 1, 1, "ni", "\\ni", 0x0, 6, 0x27, 6, 0x220B, "?", "?", "\\[ReverseElement]"},
    {559, "nin", 0x2209, 0, 1, "notin", "\\notvin", 0x88, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {602, "ninlslash", 0x0000, 1, 1, "?", "\\notlin", 0x88, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {603, "ninrslash", 0x2209, 0, 1, "notin", "\\notin", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {608, "ninsmall", 0x0000, 1, 1, "?", "\\notsmallvin", 0x88, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {610, "ninsmalllslash", 0x0000, 1, 1, "?", "\\notsmalllin", 0x88, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {611, "ninsmallrslash", 0x0000, 1, 1, "?", "\\notsmallin", 0x88, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {662, "nismall", 0x220D, 1, 1, "#x220D", "\\ni", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {313, "nleftarrow", 0x219A, 1, 1, "nlarr", "\\nleftarrow", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {314, "nleftrightarrow", 0x21AE, 1, 1, "nharr", "\\nleftrightarrow", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {315, "nleq", 0x2270, 1, 1, "nleq", "\\nleq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {316, "nleqq", 0x0000, 1, 1, "?", "\\nleqq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {317, "nleqslant", 0x0000, 1, 1, "?", "\\nleqslant", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {318, "nless", 0x226E, 1, 1, "nlt", "\\nless", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {319, "nmid", 0x2224, 0, 1, "nmid", "\\nmid", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {560, "nni", 0x220C, 0, 1, "notni", "\\notvni", 0x88, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {604, "nnilslash", 0x0000, 1, 1, "?", "\\notlni", 0x88, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {605, "nnirslash", 0x220C, 1, 1, "notni", "\\notni", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {637, "nnirslasheq", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {609, "nnismall", 0x0000, 1, 1, "?", "\\notsmallvni", 0x88, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {612, "nnismalllslash", 0x0000, 1, 1, "?", "\\notsmalllni", 0x88, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {613, "nnismallrslash", 0x0000, 1, 1, "?", "\\notsmallni", 0x88, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {320, "not", 0x0338, 0, 1, "#x0338", "\\not", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {321, "notin", 0x2209, 1, 1, "notin", "\\notin", 0x0, 6, 0xCF, 6, 0x2209, "!in", "not an element of",
     "\\[NotElement]"},
    {322, "nparallel", 0x2226, 0, 1, "npar", "\\nparallel", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {323, "nprec", 0x2280, 1, 1, "npr", "\\nprec", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {324, "npreceq", 0x0000, 1, 1, "?", "\\npreceq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {325, "nrightarrow", 0x219B, 1, 1, "nrarr", "\\nrightarrow", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {326, "nshortmid", 0x2224, 1, 1, "nmid", "\\nshortmid", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {327, "nshortparallel", 0x2226, 1, 1, "npar", "\\nshortparallel", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {328, "nsim", 0x2241, 1, 1, "nsim", "\\nsim", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {567, "nslopeparallel", 0x0000, 1, 1, "?", "\\nvarparallel", 0x80, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {557, "nsubset", 0x2284, 1, 1, "nsub", "\\not\\subset", 0x0, 6, 0xCB, 6, 0x2284, "?", "?", "\\[NotSubset]"},
    {329, "nsubseteq", 0x2288, 1, 1, "nsube", "\\nsubseteq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {330, "nsubseteqq", 0x0000, 1, 1, "?", "\\nsubseteqq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {636, "nsubsetrslash", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {606, "nsubsetsmall", 0x0000, 1, 1, "?", "\\not\\subset", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {331, "nsucc", 0x2281, 1, 1, "nsc", "\\nsucc", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {332, "nsucceq", 0x0000, 1, 1, "?", "\\nsucceq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {558, "nsupset", 0x2285, 1, 1, "nsup", "\\not\\supset", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[NotSuperset]"},
    {333, "nsupseteq", 0x2289, 1, 1, "nsupe", "\\nsupseteq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {334, "nsupseteqq", 0x0000, 1, 1, "?", "\\nsupseteqq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {607, "nsupsetsmall", 0x0000, 1, 1, "?", "\\not\\supset", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {335, "ntriangleleft", 0x22EA, 1, 1, "nltri", "\\ntriangleleft", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {336, "ntrianglelefteq", 0x22EC, 1, 1, "nltrie", "\\ntrianglelefteq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {337, "ntriangleright", 0x22EB, 1, 1, "nrtri", "\\ntriangleright", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {338, "ntrianglerighteq", 0x22ED, 1, 1, "nrtrie", "\\ntrianglerighteq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {339, "nu", 0x03BD, 1, 1, "nu", "\\nu", 0x0, 5, 0x6E, 5, 0x03BD, "nu", "nu", "nu"},
    {340, "nvDash", 0x22AD, 1, 1, "nvDash", "\\nvDash", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {341, "nvdash", 0x22AC, 1, 1, "nvdash", "\\nvdash", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {342, "nwarrow", 0x2196, 1, 1, "nwarr", "\\nwarrow", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[UpperLeftArrow]"},
    {554, "nwsearrow", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {343, "odot", 0x2299, 1, 1, "odot", "\\odot", 0x0, -1, 0xFF, -1, 0x0000, "o.", "?", "\\[CircleDot]"},
    {344, "oiiint", 0x2230, 1, 1, "Cconint", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {345, "oiint", 0x222F, 1, 1, "Conint", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {346, "oint", 0x222E, 1, 1, "oint", "\\oint", 0x0, -1, 0xFF, -1, 0x0000, "oint", "contour integral",
     "\\[ContourIntegral]"},
    {347, "omega", 0x03C9, 1, 1, "omega", "\\omega", 0x0, 5, 0x77, 5, 0x03C9, "omega", "omega", "omega"},
    {348, "omicron", 0x03BF, 1, 1, "omicron", "?", 0x0, 5, 0x6F, 5, 0x03BF, "omicron", "omicron", "omicron"},
    {349, "ominus", 0x2296, 1, 1, "ominus", "\\ominus", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[CircleMinus]"},
    {532, "openbracketleftbt", 0x0000, 1, 1, "?", "\\geneuro", 0x200, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {533, "openbracketleftex", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {534, "openbracketlefttp", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {536, "openbracketrightbt", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {537, "openbracketrightex", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {538, "openbracketrighttp", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {350, "oplus", 0x2295, 1, 1, "oplus", "\\oplus", 0x0, 6, 0xC5, 6, 0x2295, "o+", "circled plus", "\\[CirclePlus]"},
    {351, "oslash", 0x2298, 1, 1, "osol", "\\oslash", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {352, "otimes", 0x2297, 1, 1, "otimes", "\\otimes", 0x0, 6, 0xC4, 6, 0x2297, "ox", "circled times",
     "\\[CircleTimes]"},
    {353, "overbrace", 0x23DE, 1, 2, "OverBrace", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {354, "overbracebt", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {355, "overbraceex", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {356, "overbracemid", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {357, "overbracetp", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {358, "overbracket", 0x23B4, 1, 1, "tbrk", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {359, "overbracketbt", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {360, "overbracketex", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {361, "overbrackettp", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {362, "overparen", 0x23DC, 1, 2, "OverParenthesis", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {363, "overparenbt", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {364, "overparenex", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {365, "overparentp", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {366, "parallel", 0x2225, 1, 1, "par", "\\parallel", 0x0, -1, 0xFF, -1, 0x0000, "||", "parallel to",
     "\\[DoubleVerticalBar]"},
    {630, "paralleleq", 0x22D5, 1, 1, "epar", "\\upModels", 0x80, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {594, "parallelgram", 0x25B1, 1, 1, "fltns", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {649, "parallelgram_L", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {367, "parenleftbt", 0x239D, 1, 1, "#x239D", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {368, "parenleftex", 0x239C, 1, 1, "#x239C", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {369, "parenlefttp", 0x239B, 1, 1, "#x239B", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {370, "parenrightbt", 0x23A0, 1, 1, "#x23A0", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {371, "parenrightex", 0x239F, 1, 1, "#x239F", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {372, "parenrighttp", 0x239E, 1, 1, "#x239E", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {373, "partial", 0x2202, 1, 1, "part", "\\partial", 0x0, 6, 0xB6, 6, 0x2202, "del", "partial", "\\[PartialD]"},
    {595, "pentagon", 0x2B20, 1, 1, "#x2B20", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {650, "pentagon_L", 0x0000, 1, 1, "?", "\\pentagon", 0x40, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {374, "perp", 0x22A5, 1, 1, "bot", "\\perp", 0x0, 6, 0x5E, 6, 0x22A5, "_|_", "perpendicular to",
     "\\[Perpendicular]"},
    {573, "perthousand", 0x2030, 1, 1, "permil", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {375, "phi", 0x03D5, 1, 1, "phiv", "\\phi", 0x0, 5, 0x6A, 5, 0x03D5, "phi", "straight phi", "\\[Phi]"},
    {376, "pi", 0x03C0, 1, 1, "pi", "\\pi", 0x0, 5, 0x70, 5, 0x03C0, "pi", "pi", "pi"},
    {377, "pitchfork", 0x22D4, 1, 1, "fork", "\\pitchfork", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {378, "plus", 0x002B, 1, 1, "plus", "?", 0x0, 6, 0x2B, 6, 0x002B, "+", "plus", "+"},
    {638, "plussim", 0x2A26, 1, 1, "plussim", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {379, "pm", 0x00B1, 1, 1, "pm", "\\pm", 0x0, 6, 0xB1, 6, 0x00B1, "+-", "plus or minus", "\\[PlusMinus]"},
    {569, "pounds", 0x00A3, 1, 1, "pound", "\\pounds", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[Sterling]"},
    {380, "prec", 0x227A, 1, 1, "pr", "\\prec", 0x0, 11, 0x70, -1, 0x0000, "-<", "?", "\\[Precedes]"},
    {381, "precapprox", 0x2AB7, 1, 2, "prap", "\\precapprox", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {382, "preccurlyeq", 0x227C, 1, 1, "prcue", "\\preccurlyeq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {383, "preceq", 0x2AAF, 1, 2, "pre", "\\preceq", 0x0, 11, 0x72, -1, 0x0000, "-<=", "?", "\\[PrecedesEqual]"},
    {384, "precnapprox", 0x2AB9, 1, 2, "prnap", "\\precnapprox", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {385, "precneqq", 0x2AB5, 1, 2, "prnE", "\\precneqq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {386, "precnsim", 0x22E8, 1, 1, "prnsim", "\\precnsim", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {387, "precsim", 0x227E, 1, 1, "prsim", "\\precsim", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {388, "prime", 0x2032, 1, 1, "prime", "\\prime", 0x0, 6, 0xA2, 6, 0x2032, "'", "prime", "\\[Prime]"},
    {389, "prod", 0x220F, 1, 1, "prod", "\\prod", 0x0, 6, 0xD5, -1, 0x0000, "prod", "product", "product"},
    {562, "proportion", 0x2237, 1, 1, "Colon", "\\squaredots", 0x0, 11, 0x3A, -1, 0x0000, "?", "?", "\\[Proportion]"},
    {390, "propto", 0x221D, 1, 1, "prop", "\\propto", 0x0, 6, 0xB5, 6, 0x221D, "prop", "proportional to",
     "\\[Proportional]"},
    {391, "psi", 0x03C8, 1, 1, "psi", "\\psi", 0x0, 5, 0x79, 5, 0x03C8, "psi", "psi", "psi"},
    {392, "rangle", 0x27E9, 1, 1, "rang", "\\rangle", 0x0, -1, 0xFF, -1, 0x0000, ":)", "right angle bracket",
     "\\[RightAngleBracket]"},
    {393, "rbbracket", 0x27E7, 1, 1, "robrk", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {394, "rbrace", 0x007D, 1, 1, "rcub", "\\rbrace", 0x0, 6, 0x7D, 6, 0x007D, "}", "right brace", "}"},
    {395, "rbracket", 0x005D, 1, 1, "rsqb", "?", 0x0, 6, 0x5D, 6, 0x005D, "]", "right bracket", "]"},
    {396, "rceil", 0x2309, 1, 1, "rceil", "\\rceil", 0x0, -1, 0xFF, -1, 0x0000, "~|", "right ceiling",
     "\\[RightCeiling]"},
    {592, "rect", 0x25AD, 0, 1, "rect", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {647, "rect_L", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {593, "rectlong", 0x25AD, 1, 1, "rect", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {648, "rectlong_L", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {572, "reverseDelta", 0x2207, 0, 1, "Del", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {397, "rfloor", 0x230B, 1, 1, "rfloor", "\\rfloor", 0x0, -1, 0xFF, -1, 0x0000, "__|", "right floor",
     "\\[RightFloor]"},
    {398, "rharpoonup", 0x21C0, 0, 1, "rharu", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {399, "rhd", 0x22B3, 0, 1, "vrtri", "\\medtriangleright", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {400, "rho", 0x03C1, 1, 1, "rho", "\\rho", 0x0, 5, 0x72, 5, 0x03C1, "rho", "rho", "rho"},
    {401, "rightarrow", 0x2192, 1, 1, "rarr", "\\rightarrow", 0x0, 6, 0xAE, 6, 0x2192, "->", "right arrow",
     "\\[RightArrow]"},
    {401, "rightarrow", 0x2192, 1, 1, "rarr", "\\to", 0x0, 6, 0xAE, 6, 0x2192, "rarr", "to", "\\[RightArrow]"},
    {556, "rightarrowtail", 0x21A3, 1, 1, "rarrtl", "\\rightarrowtail", 0x9, -1, 0xFF, -1, 0x0000, ">->", "?", "?"},
    {402, "rightharpoondown", 0x21C1, 1, 1, "rhard", "\\rightharpoondown", 0x0, 11, 0x79, -1, 0x0000, "?", "?",
     "\\[RightDownVector]"},
    {403, "rightharpoonup", 0x21C0, 1, 1, "rharu", "\\rightharpoonup", 0x0, 11, 0x76, -1, 0x0000, "?", "?",
     "\\[RightVector]"},
    {404, "rightleftarrows", 0x21C4, 1, 1, "rlarr", "\\rightleftarrows", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {405, "rightleftharpoons", 0x21CC, 1, 1, "rlhar", "\\rightleftharpoons", 0x0, -1, 0xFF, -1, 0x0000, "?", "?",
     "\\[Equilibrium]"},
    {406, "rightrightarrows", 0x21C9, 1, 1, "rrarr", "\\rightrightarrows", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {407, "rightsquigarrow", 0x21DD, 0, 1, "#x21DD", "\\rightsquigarrow", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {681, "righttherefore", 0x2235, 0, 1, "becaus", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {408, "rightthreetimes", 0x22CC, 1, 1, "rthree", "\\rightthreetimes", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {409, "risingdotseq", 0x2253, 1, 2, "erDot", "\\risingdotseq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {618, "root", 0x221A, 0, 1, "Sqrt", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {535, "ropenbracket", 0x3015, 1, 1, "#x3015", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {410, "rparen", 0x0029, 1, 1, "rpar", "?", 0x0, 6, 0x29, 6, 0x0029, ")", "right parenthesis", ")"},
    {411, "rtimes", 0x22CA, 1, 1, "rtimes", "\\rtimes", 0x9, -1, 0xFF, -1, 0x0000, "><|", "?", "?"},
    {412, "rvec", 0x20D7, 0, 1, "#x20D7", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {413, "searrow", 0x2198, 1, 1, "searr", "\\searrow", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[LowerRightArrow]"},
    {414, "setminus", 0x2216, 1, 1, "setmn", "\\setminus", 0x0, -1, 0xFF, -1, 0x0000, "\\\\", "set minus",
     "\\[Backslash]"},
    {415, "sharp", 0x266F, 1, 1, "sharp", "\\sharp", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[Sharp]"},
    {416, "shortmid", 0x2223, 0, 1, "mid", "\\shortmid", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {417, "shortparallel", 0x2225, 0, 1, "par", "\\shortparallel", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {551, "shortrightlongleftarrows", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {552, "shortrightlongleftharpoons", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {418, "sigma", 0x03C3, 1, 1, "sigma", "\\sigma", 0x0, 5, 0x73, 5, 0x03C3, "sigma", "sigma", "sigma"},
    {419, "sim", 0x223C, 1, 1, "sim", "\\sim", 0x0, 6, 0x7E, 6, 0x223C, "~", "tilde", "\\[Tilde]"},
    {420, "simeq", 0x2243, 1, 1, "sime", "\\simeq", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[TildeEqual]"},
    {421, "simeqq", 0x2245, 0, 1, "cong", "\\cong", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {640, "simgtr", 0x2A9E, 1, 2, "simg", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {584, "simline", 0x2243, 0, 1, "sime", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {621, "singlequoteleftdown", 0x201A, 1, 1, "sbquo", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {622, "singlequoteleftup", 0x2018, 1, 1, "lsquo", "\\mbox{\\textquoteleft}", 0x0, -1, 0xFF, -1, 0x0000, "?", "?",
     "?"},
    {623, "singlequoterightdown", 0x2019, 1, 1, "rsquo", "\\mbox{\\textquoteright}", 0x0, -1, 0xFF, -1, 0x0000, "?",
     "?", "?"},
    {566, "slopeparallel", 0x2AFD, 1, 2, "parsl", "\\varparallel", 0x0, 11, 0x7C, -1, 0x0000, "?", "?", "?"},
    {422, "smallfrown", 0x2322, 0, 1, "frown", "\\smallfrown", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {423, "smallint", 0x222B, 0, 1, "int", "\\int", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {424, "allsetminus", 0x2216, 0, 1, "setmn", "\\allsetminus", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {425, "smallsmile", 0x2323, 0, 1, "smile", "\\smallsmile", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {426, "smile", 0x2323, 1, 1, "smile", "\\smile", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {427, "spadesuit", 0x2660, 1, 1, "spades", "\\spadesuit", 0x0, 6, 0xAA, 6, 0x2660, "?", "?", "\\[SpadeSuit]"},
    {428, "sphericalangle", 0x2222, 1, 1, "angsph", "\\sphericalangle", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {578, "sphericalwingangle", 0x29A0, 1, 1, "#x29A0", "\\varangle", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {429, "sqcap", 0x2293, 1, 1, "sqcap", "\\sqcap", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[SquareIntersection]"},
    {430, "sqcup", 0x2294, 1, 1, "sqcup", "\\sqcup", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[SquareUnion]"},
    {431, "sqsubset", 0x228F, 1, 1, "sqsub", "\\sqsubset", 0x44, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {432, "sqsubseteq", 0x2291, 1, 1, "sqsube", "\\sqsubseteq", 0x0, -1, 0xFF, -1, 0x0000, "?", "?",
     "\\[SquareSubsetEqual]"},
    {433, "sqsupset", 0x2290, 1, 1, "sqsup", "\\sqsupset", 0x44, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {434, "sqsupseteq", 0x2292, 1, 1, "sqsupe", "\\sqsupseteq", 0x0, -1, 0xFF, -1, 0x0000, "?", "?",
     "\\[SquareSupersetEqual]"},
    {435, "square", 0x25A1, 1, 1, "squ", "\\square", 0x9, -1, 0xFF, -1, 0x0000, "square", "?", "?"},
    {590, "squareb", 0x25A1, 0, 1, "squ", "\\medsquare", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {645, "squareb_L", 0x0000, 1, 1, "?", "\\largesquare", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {633, "sslasheq", 0x0000, 1, 1, "?", "\\notbot", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {436, "star", 0x22C6, 1, 1, "Star", "\\star", 0x0, -1, 0xFF, -1, 0x0000, "***", "?", "\\[Star]"},
    {437, "subset", 0x2282, 1, 1, "sub", "\\subset", 0x0, 6, 0xCC, 6, 0x2282, "sub", "subset of", "\\[Subset]"},
    {438, "subseteq", 0x2286, 1, 1, "sube", "\\subseteq", 0x0, 6, 0xCD, 6, 0x2286, "sube", "subset of or equal to",
     "\\[SubsetEqual]"},
    {439, "subseteqq", 0x2AC5, 1, 2, "subE", "\\subseteqq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {440, "subsetneq", 0x228A, 0, 1, "subne", "\\subsetneq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {441, "subsetneqq", 0x2ACB, 0, 2, "subnE", "\\subsetneqq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {657, "subsetsmall", 0x2282, 0, 1, "sub", "\\subset", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {442, "succ", 0x227B, 1, 1, "sc", "\\succ", 0x0, 11, 0x71, -1, 0x0000, ">-", "?", "\\[Succeeds]"},
    {443, "succapprox", 0x2AB8, 1, 2, "scap", "\\succapprox", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {444, "succcurlyeq", 0x227D, 1, 1, "sccue", "\\succcurlyeq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {445, "succeq", 0x2AB0, 1, 2, "sce", "\\succeq", 0x0, 11, 0x73, -1, 0x0000, ">-=", "?", "\\[SucceedsEqual]"},
    {446, "succnapprox", 0x2ABA, 1, 2, "scnap", "\\succnapprox", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {447, "succneqq", 0x2AB6, 1, 2, "scnE", "\\succneqq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {448, "succnsim", 0x22E9, 1, 1, "scnsim", "\\succnsim", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {449, "succsim", 0x227F, 1, 1, "scsim", "\\succsim", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {450, "sum", 0x2211, 1, 1, "sum", "\\sum", 0x0, 6, 0xE5, -1, 0x0000, "sum", "sum", "sum"},
    {451, "supset", 0x2283, 1, 1, "sup", "\\supset", 0x0, 6, 0xC9, 6, 0x2283, "sup", "superset of", "\\[Superset]"},
    {452, "supseteq", 0x2287, 1, 1, "supe", "\\supseteq", 0x0, 6, 0xCA, 6, 0x2287, "supe", "superset of or equal to",
     "\\[SupersetEqual]"},
    {453, "supseteqq", 0x2AC6, 1, 2, "supE", "\\supseteqq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {454, "supsetneq", 0x228B, 0, 1, "supne", "\\supsetneq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {455, "supsetneqq", 0x2ACC, 0, 2, "supnE", "\\supsetneqq", 0x9, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {658, "supsetsmall", 0x2283, 0, 1, "sup", "\\supset", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {456, "surd", 0x221A, 1, 1, "Sqrt", "\\surd", 0x0, 6, 0xD6, 6, 0x221A, "?", "square root", "\\[Sqrt]"},
    {457, "swarrow", 0x2199, 1, 1, "swarr", "\\swarrow", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[LowerLeftArrow]"},
    {458, "tau", 0x03C4, 1, 1, "tau", "\\tau", 0x0, 5, 0x74, 5, 0x03C4, "tau", "tau", "tau"},
    {459, "therefore", 0x2234, 1, 1, "there4", "\\therefore", 0x0, 6, 0x5C, 6, 0x2234, ":.", "therefore",
     "\\[Therefore]"},
    {460, "theta", 0x03B8, 1, 1, "theta", "\\theta", 0x0, 5, 0x71, 5, 0x03B8, "theta", "theta", "theta"},
    {461, "thickapprox", 0x2248, 0, 1, "ap", "\\thickapprox", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {462, "thicksim", 0x223C, 0, 1, "sim", "\\thicksim", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {463, "tilde", 0x0303, 1, 1, "#x0303", "\\textasciitilde", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {464, "times", 0x00D7, 1, 1, "times", "\\times", 0x0, 6, 0xB4, 6, 0x00D7, "xx", "times", "\\[Times]"},
    {465, "to", 0x2192, 0, 1, "rarr", "\\to", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {466, "top", 0x22A4, 1, 1, "top", "\\top", 0x0, -1, 0xFF, -1, 0x0000, "TT", "?", "\\[DownTee]"},
    {597, "trapezoid", 0x23E2, 1, 1, "trpezium", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {652, "trapezoid_L", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {598, "trapezoidleft", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {653, "trapezoidleft_L", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {599, "trapezoidright", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {654, "trapezoidright_L", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {467, "triangle", 0x25B5, 0, 1, "utri", "\\bigtriangleup", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {589, "triangleb", 0x25B3, 1, 1, "xutri", "\\triangle", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {644, "triangleb_L", 0x0000, 1, 1, "?", "\\largetriangleup", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {468, "triangledown", 0x25BF, 1, 1, "dtri", "\\triangledown", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {469, "triangleleft", 0x25C3, 1, 1, "ltri", "\\triangleleft", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {470, "trianglelefteq", 0x22B4, 1, 1, "ltrie", "\\trianglelefteq", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {471, "triangleq", 0x225C, 1, 1, "trie", "\\triangleq", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {472, "triangleright", 0x25B9, 1, 1, "rtri", "\\triangleright", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {473, "trianglerighteq", 0x22B5, 1, 1, "rtrie", "\\trianglerighteq", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {474, "triangleup", 0x25B3, 1, 1, "xutri", "\\vartriangle", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {475, "tripleprime", 0x2034, 1, 1, "tprime", "?", 0x0, 11, 0x27, -1, 0x0000, "'''", "?", "?"},
    {476, "twoheadleftarrow", 0x219E, 1, 1, "Larr", "\\twoheadleftarrow", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {477, "twoheadrightarrow", 0x21A0, 1, 1, "Rarr", "\\twoheadrightarrow", 0x0, -1, 0xFF, -1, 0x0000, "->>", "?", "?"},
    {478, "underbrace", 0x23DF, 1, 2, "UnderBrace", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {479, "underbracebt", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {480, "underbraceex", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {481, "underbracemid", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {482, "underbracetp", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {483, "underbracket", 0x23B5, 1, 1, "bbrk", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {484, "underbracketbt", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {485, "underbracketex", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {486, "underbrackettp", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {487, "underparen", 0x23DD, 1, 2, "UnderParenthesis", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {488, "underparenbt", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {489, "underparenex", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {490, "underparentp", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {491, "unlhd", 0x22B4, 1, 1, "ltrie", "\\unlhd", 0x44, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {492, "unrhd", 0x22B5, 1, 1, "rtrie", "\\unrhd", 0x44, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {493, "uparrow", 0x2191, 1, 1, "uarr", "\\uparrow", 0x0, 6, 0xAD, 6, 0x2191, "uarr", "up arrow", "\\[UpArrow]"},
    {494, "updownarrow", 0x2195, 1, 1, "varr", "\\updownarrow", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[UpDownArrow]"},
    {495, "upharpoonleft", 0x21BF, 1, 1, "uharl", "\\upharpoonleft", 0x0, -1, 0xFF, -1, 0x0000, "?", "?",
     "\\[LeftUpVector]"},
    {496, "upharpoonright", 0x21BE, 1, 1, "uharr", "\\upharpoonright", 0x0, -1, 0xFF, -1, 0x0000, "?", "?",
     "\\[RightUpVector]"},
    {497, "uplus", 0x228E, 1, 1, "uplus", "\\uplus", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[UnionPlus]"},
    {498, "upsilon", 0x03C5, 1, 1, "upsi", "\\upsilon", 0x0, 5, 0x75, 5, 0x03C5, "upsilon", "upsilon", "upsilon"},
    {499, "upuparrows", 0x21C8, 1, 1, "uuarr", "\\upuparrows", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {500, "vDash", 0x22A8, 1, 1, "vDash", "\\vDash", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {501, "varepsilon", 0x03B5, 1, 1, "epsi", "\\varepsilon", 0x0, 5, 0x65, 5, 0x03B5, "epsilon", "epsilon", "epsilon"},
    {502, "varnothing", 0x2205, 1, 1, "empty", "\\varnothing", 0x0, 6, 0xC6, 6, 0x2205, "?", "?", "\\[EmptySet]"},
    {503, "varphi", 0x03C6, 1, 1, "phi", "\\varphi", 0x0, 5, 0x66, 5, 0x03C6, "varphi", "phi", "\\[CurlyPhi]"},
    {504, "varpi", 0x03D6, 1, 1, "piv", "\\varpi", 0x0, 5, 0x76, 5, 0x03D6, "?", "?", "?"},
    {505, "varpropto", 0x221D, 1, 1, "prop", "\\propto", 0x0, 6, 0xB5, 6, 0x221D, "?", "?", "?"},
    {506, "varrho", 0x03F1, 1, 1, "rhov", "\\varrho", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {507, "varsigma", 0x03C2, 1, 1, "sigmaf", "\\varsigma", 0x0, 5, 0x56, 5, 0x03C2, "?", "?", "?"},
    {508, "varsubsetneq", 0x228A, 1, 1, "subne", "\\varsubsetneq", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {509, "varsubsetneqq", 0x2ACB, 1, 2, "subnE", "\\varsubsetneqq", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {614, "varsubsetneqqleft", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {671, "varsubsetneqqright", 0x2ACB, 1, 2, "subnE", "\\varsubsetneqq", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {615, "varsubsetneqqvert", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {510, "varsupsetneq", 0x228B, 1, 1, "supne", "\\varsupsetneq", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {511, "varsupsetneqq", 0x2ACC, 1, 2, "supnE", "\\varsupsetneqq", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {616, "varsupsetneqqleft", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {672, "varsupsetneqqright", 0x2ACC, 1, 2, "supnE", "\\varsupsetneqq", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {617, "varsupsetneqqvert", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {512, "vartheta", 0x03D1, 1, 1, "thetav", "\\vartheta", 0x0, 5, 0x4A, 5, 0x03D1, "?", "?", "?"},
    {513, "vartriangle", 0x25B5, 1, 1, "utri", "\\vartriangle", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {514, "vartriangleleft", 0x22B2, 1, 1, "vltri", "\\lhd", 0x44, 11, 0x3C, -1, 0x0000, "?", "?", "?"},
    {515, "vartriangleright", 0x22B3, 1, 1, "vrtri", "\\rhd", 0x44, 11, 0x3E, -1, 0x0000, "?", "?", "?"},
    {516, "vdash", 0x22A2, 1, 1, "vdash", "\\vdash", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "\\[RightTee]"},
    {517, "vdots", 0x22EE, 1, 1, "vellip", "\\vdots", 0x0, 11, 0x4D, -1, 0x0000, "?", "vertical ellipsis",
     "\\[VerticalEllipsis]"},
    {518, "vec", 0x20D7, 0, 1, "#x20D7", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {519, "vee", 0x2228, 1, 1, "vee", "\\vee", 0x0, 6, 0xDA, 6, 0x2228, "?", "or", "\\[Or]"},
    {520, "veebar", 0x22BB, 1, 1, "veebar", "\\veebar", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {521, "vert", 0x007C, 1, 1, "vert", "\\vert", 0x0, 6, 0x7C, 6, 0x007C, "?", "vertical bar", "|"},
    {571, "vertDelta", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {563, "vertne", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {565, "vertnequiv", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {579, "vertsphericalangle", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {522, "wedge", 0x2227, 1, 1, "and", "\\wedge", 0x0, 6, 0xD9, 6, 0x2227, "?", "and", "\\[And]"},
    {523, "widehat", 0x0302, 1, 1, "#x0302", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {524, "widetilde", 0x0303, 1, 1, "#x0303", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {525, "widetriangle", 0x25B3, 1, 1, "xutri", "\\widetriangle", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {642, "widevarhat", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {526, "wp", 0x2118, 1, 1, "wp", "\\wp", 0x0, 6, 0xC3, -1, 0x0000, "?", "?", "\\[WeierstrassP]"},
    {527, "wr", 0x2240, 1, 1, "wr", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {528, "xi", 0x03BE, 1, 1, "xi", "\\xi", 0x0, 5, 0x78, -1, 0x0000, "?", "xi", "xi"},
    {529, "xint", 0x222B, 1, 1, "int", "?", 0x0, 6, 0xF2, -1, 0x0000, "?", "?", "?"},
    {530, "zeta", 0x03B6, 1, 1, "zeta", "\\zeta", 0x0, 5, 0x7A, -1, 0x0000, "?", "zeta", "zeta"},
    {539, "zzdegree", 0x00B0, 1, 1, "deg", "^{\\circ}", 0x0, 6, 0xB0, -1, 0x0000, "?", "?", "?"},
    {540, "zzeurob", 0x0000, 1, 1, "?", "\\geneuronarrow", 0x200, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {541, "zzeuroc", 0x0000, 1, 1, "?", "\\geneuro", 0x200, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {673, "varUpsilon", 0x03D2, 1, 1, "Upsi", "?", 0x0, 5, 0xA1, -1, 0x0000, "?", "?", "?"},
    {674, "varkappa", 0x03F0, 1, 1, "kappav", "\\varkappa", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {675, "varpsi", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {679, "hdotdot", 0x2025, 1, 1, "nldr", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {682, "diamonddots", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {683, "fivedots", 0x0000, 1, 1, "#x2059", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {684, "sixdots", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {685, "sevendots", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {686, "eightdots", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {687, "ninedots", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {688, "boxvoid", 0x25A1, 1, 1, "squ", "\\Box", 0x40, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {689, "boxslash", 0x29C4, 1, 1, "solb", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {690, "boxdiv", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {691, "odiv", 0x2A38, 1, 1, "odiv", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {692, "slashdiv", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {697, "longmapsfrom", 0x27FB, 1, 1, "#x27FB", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {698, "mapsfrom", 0x21A4, 1, 1, "mapstoleft", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {699, "leftspoon", 0x27DC, 1, 1, "#x27DC", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {700, "leftfilledspoon", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {701, "rightfilledspoon", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {702, "dashleftarrow", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {703, "dashrightarrow", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {704, "dashleftrightarrow", 0x0000, 1, 1, "?", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {705, "leftarrowtriangle", 0x21FD, 1, 1, "loarr", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {706, "rightarrowtriangle", 0x21FE, 1, 1, "roarr", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {707, "leftrightarrowtriangle", 0x21FF, 1, 1, "hoarr", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {708, "leftleftharpoons", 0x2962, 1, 2, "lHar", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {709, "rightrightharpoons", 0x2964, 1, 2, "rHar", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {712, "longrightleftarrows", 0x27F7, 1, 1, "xharr", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
    {713, "shortleftarrow", 0x2190, 1, 1, "larr", "?", 0x0, 6, 0xAC, -1, 0x0000, "?", "?", "?"},
    {714, "shortleftrightarrow", 0x2194, 1, 1, "harr", "?", 0x0, 6, 0xAB, -1, 0x0000, "?", "?", "?"},
    {715, "shortrightarrow", 0x20D7, 1, 1, "#x20D7", "?", 0x0, -1, 0xFF, -1, 0x0000, "?", "?", "?"},
};

constexpr int kSymbolRows = static_cast<int>(sizeof astSymbolTable / sizeof astSymbolTable[0]);
constexpr int kMaxSymbolId = 715;

// The rule by which an entity name or a code picks its symbol: every
// matching row replaces the result, the first preferred one ends the search.
template <typename Key>
void addPreferredMatch(std::unordered_map<Key, std::pair<int32_t, bool>>& map, const Key& key, const stsymbolrow& row) {
    auto [it, inserted] = map.try_emplace(key, row.iSymbolId, row.bPreferred != 0);
    if (!inserted && !it->second.second) it->second = {row.iSymbolId, row.bPreferred != 0};
}

struct SymbolIndex {
    std::array<int, kMaxSymbolId + 1> firstRow;
    std::unordered_map<std::string_view, std::pair<int32_t, bool>> byEntity;
    std::unordered_map<uint32_t, std::pair<int32_t, bool>> byCode;
    std::unordered_map<std::string_view, int> byLatex;     // first row of each command
    std::unordered_set<std::string_view> latexPrefixes;    // every beginning of every command
    std::unordered_map<std::string_view, int> byAsciiMath; // first row of each spelling
    std::unordered_map<std::string_view, int> bySpeech;
    std::unordered_map<std::string_view, int> byName;
    std::unordered_map<uint32_t, int32_t> byMtef5;    // typeface << 8 | character
    std::unordered_map<uint32_t, int32_t> byMtef3;    // typeface << 16 | character
    std::unordered_map<uint32_t, int32_t> byMtef3Low; // typeface << 8 | low byte

    SymbolIndex() {
        firstRow.fill(-1);
        for (int i = 0; i < kSymbolRows; ++i) {
            const stsymbolrow& row = astSymbolTable[i];
            if (row.iSymbolId >= 0 && row.iSymbolId <= kMaxSymbolId && firstRow[row.iSymbolId] < 0)
                firstRow[row.iSymbolId] = i;
            if (std::string_view(row.szEntity) != "?") addPreferredMatch(byEntity, std::string_view(row.szEntity), row);
            if (row.ulCode != 0) addPreferredMatch(byCode, row.ulCode, row);
            if (std::string_view(row.szLatex) != "?") {
                // The row named as the command is the command's own sign
                // where an earlier row is another character ("\\lozenge" is
                // the lozenge, though the diamond operator is written so
                // too); else the first row.
                const std::string_view latex(row.szLatex);
                const bool own = latex.size() > 1 && latex.substr(1) == row.szName;
                auto [at, added] = byLatex.try_emplace(latex, i);
                if (!added && own && std::string_view(astSymbolTable[at->second].szName) != latex.substr(1) &&
                    astSymbolTable[at->second].ulCode != row.ulCode)
                    at->second = i;
            }
            // A quoted form ("\"A\"" for capital alpha) is text AsciiMath
            // has no name for: read back, it is that text, not the symbol.
            if (row.szAsciiMath[0] && row.szAsciiMath[0] != '"' && std::string_view(row.szAsciiMath) != "?")
                byAsciiMath.try_emplace(row.szAsciiMath, i);
            if (row.szSpeech[0] && std::string_view(row.szSpeech) != "?") bySpeech.try_emplace(row.szSpeech, i);
            byName.try_emplace(row.szName, i);
            if (row.cMtef5Typeface >= 0)
                byMtef5.try_emplace(static_cast<uint32_t>(row.cMtef5Typeface) << 8 | row.ucMtef5Char, row.iSymbolId);
            if (row.cMtef3Typeface >= 0) {
                byMtef3.try_emplace(static_cast<uint32_t>(row.cMtef3Typeface) << 16 | row.usMtef3Char, row.iSymbolId);
                byMtef3Low.try_emplace(static_cast<uint32_t>(row.cMtef3Typeface) << 8 | (row.usMtef3Char & 0xFF),
                                       row.iSymbolId);
            }
        }
        // AsciiMath's "varepsilon" is an open epsilon too: read, never written.
        if (firstRow[501] >= 0) byAsciiMath.try_emplace("varepsilon", firstRow[501]);
        for (const auto& [command, row] : byLatex)
            for (size_t length = 1; length <= command.size(); ++length) latexPrefixes.insert(command.substr(0, length));
    }
};

const SymbolIndex& symbolIndex() {
    static const SymbolIndex index;
    return index;
}

const stsymbolrow* firstRowOf(int32_t id) {
    if (id < 0 || id > kMaxSymbolId) return nullptr;
    const int index = symbolIndex().firstRow[static_cast<size_t>(id)];
    return index < 0 ? nullptr : &astSymbolTable[index];
}

// The longest key of the map that begins the text (the first row among
// equally long ones); -1 when none.
int longestPrefix(const std::unordered_map<std::string_view, int>& map, std::string_view text, size_t maxLength,
                  std::string_view* key = nullptr) {
    for (size_t length = std::min(text.size(), maxLength); length > 0; --length) {
        const auto found = map.find(text.substr(0, length));
        if (found != map.end()) {
            if (key) *key = found->first;
            return found->second;
        }
    }
    return -1;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

int CMlEntities::GetSymbolRowCount() { return kSymbolRows; }

const stsymbolrow& CMlEntities::GetSymbolRow(int index) { return astSymbolTable[index]; }

int CMlEntities::GetFirstSymbolRow(int32_t iSymbolId) {
    if (iSymbolId < 0 || iSymbolId > kMaxSymbolId) return -1;
    return symbolIndex().firstRow[static_cast<size_t>(iSymbolId)];
}

std::string CMlEntities::GetSymbolEntity(int32_t iSymbolId, int iEntityMode) {
    const stsymbolrow* row = firstRowOf(iSymbolId);
    if (!row) return "?";
    if (iEntityMode == 0 || (iEntityMode == 1 && row->iEntityFlag != 1)) {
        if (row->ulCode == 0) return "?";
        return CMlEntities::HexReference(static_cast<uint32_t>(row->ulCode));
    }
    return row->szEntity;
}

std::string CMlEntities::GetSymbolLatex(int32_t iSymbolId, uint32_t ulAllowed, uint32_t& ulPackages) {
    const stsymbolrow* row = firstRowOf(iSymbolId);
    if (!row) return "?";
    ulPackages = row->ulPackages;
    if (row->ulPackages == 0 || (row->ulPackages & ulAllowed) != 0) return row->szLatex;
    return "?";
}

std::string CMlEntities::GetLatexReplaceableText(int32_t iSymbolId) {
    switch (iSymbolId) {
    case 187: return "=";
    case 378: return "+";
    case 291: return "-";
    default: return "?";
    }
}

std::string CMlEntities::GetSymbolAsciiMath(int32_t iSymbolId) {
    const stsymbolrow* row = firstRowOf(iSymbolId);
    return row ? row->szAsciiMath : "?";
}

std::string CMlEntities::GetSymbolWolframAlpha(int32_t iSymbolId) {
    const stsymbolrow* row = firstRowOf(iSymbolId);
    return row ? row->szWolframAlpha : "?";
}

std::string CMlEntities::GetMathSpeechFromSymbol(int32_t iSymbolId, const std::string& separator) {
    const stsymbolrow* row = firstRowOf(iSymbolId);
    if (!row) return "?";
    if (std::string_view(row->szSpeech) == "?") return "symbol" + separator + "of" + separator + row->szName;
    return row->szSpeech;
}

namespace {

// The Greek letters among the symbol numbers, one bit a number: asked for
// every symbol an export reads and writes.
constexpr int32_t kUpperGreek[] = {0,  2,  5,  7,  10, 11, 14, 16, 18, 19, 27, 28,
                                   29, 30, 32, 33, 34, 36, 41, 44, 45, 48, 52, 53};
// (The small letters' variant forms too, φ and ε among them, which the
// editor draws in the small Greek style as the others.)
constexpr int32_t kLowerGreek[] = {57,  81,  133, 163, 183, 189, 197, 233, 239, 240, 294, 339, 347, 348, 375,
                                   376, 391, 400, 418, 458, 460, 498, 501, 503, 504, 506, 507, 512, 528, 530, 674};

struct GreekBits {
    static constexpr int32_t kSize = 675;
    uint64_t bits[(kSize + 63) / 64] = {};
    template <size_t N>
    constexpr explicit GreekBits(const int32_t (&ids)[N]) {
        for (const int32_t id : ids) bits[id / 64] |= uint64_t(1) << (id % 64);
    }
    constexpr bool Has(int32_t id) const { return id >= 0 && id < kSize && ((bits[id / 64] >> (id % 64)) & 1) != 0; }
};
constexpr GreekBits kUpperGreekBits(kUpperGreek);
constexpr GreekBits kLowerGreekBits(kLowerGreek);

} // namespace

bool CMlEntities::IsUpperGreek(int32_t iSymbolId) { return kUpperGreekBits.Has(iSymbolId); }

bool CMlEntities::IsLowerGreek(int32_t iSymbolId) { return kLowerGreekBits.Has(iSymbolId); }

int32_t CMlEntities::GetSymbolId(std::string_view entityName) {
    if (entityName.empty() || entityName == "?") return -1;
    const auto& map = symbolIndex().byEntity;
    const auto found = map.find(entityName);
    return found == map.end() ? -1 : found->second.first;
}

int32_t CMlEntities::GetSymbolId(uint32_t code) {
    if (code == 0) return -1;
    const auto& map = symbolIndex().byCode;
    const auto found = map.find(code);
    return found == map.end() ? -1 : found->second.first;
}

int32_t CMlEntities::GetSymbolIdByLatex(std::string_view command) {
    const auto& map = symbolIndex().byLatex;
    const auto found = map.find(command);
    return found == map.end() ? -1 : astSymbolTable[found->second].iSymbolId;
}

std::string_view CMlEntities::GetSymbolIdByLatexPos(std::string_view text, size_t& pos) {
    if (pos >= text.size()) return {};
    const auto& map = symbolIndex().byLatex;
    const std::string_view rest = text.substr(pos);
    int best = -1;
    size_t bestLength = 0;
    const auto& prefixes = symbolIndex().latexPrefixes;
    for (size_t length = 1; length <= rest.size() && length < sizeof(stsymbolrow::szLatex); ++length) {
        // A command name is never cut inside a word.
        if (length < rest.size() && isLetter(rest[length])) continue;
        const auto found = map.find(rest.substr(0, length));
        if (found == map.end()) {
            // No command begins so: no longer one can match either (every
            // beginning of a command is listed, so a beginning inside the
            // word just passed would have been missing too).
            if (!prefixes.count(rest.substr(0, length))) break;
            continue;
        }
        if (best < 0 || found->second < best) {
            best = found->second;
            bestLength = length;
        }
    }
    if (best < 0) return {};
    pos += bestLength;
    return astSymbolTable[best].szLatex;
}

int32_t CMlEntities::GetImportSymbolByLatex(std::string_view text) {
    return text.size() == 1 ? GetImportSymbolByLatex(text[0]) : -1;
}

int32_t CMlEntities::GetSymbolIdByMathType(int typeface, uint8_t character) {
    if (typeface == 6 && character == 0x57) typeface = 5;
    if (typeface < 0 || typeface > 127) return -1;
    const auto& map = symbolIndex().byMtef5;
    const auto found = map.find(static_cast<uint32_t>(typeface) << 8 | character);
    return found == map.end() ? -1 : found->second;
}

int32_t CMlEntities::GetSymbolIdByMathTypev3(int typeface, uint8_t low, uint8_t high) {
    if (typeface == 6 && low == 0x11 && high == 0x22) {
        typeface = 5;
        low = 0xA3;
        high = 0;
    }
    if (typeface < 0 || typeface > 127) return -1;
    const SymbolIndex& index = symbolIndex();
    const auto found =
        index.byMtef3.find(static_cast<uint32_t>(typeface) << 16 | static_cast<uint32_t>(high) << 8 | low);
    if (found != index.byMtef3.end() && found->second != -1) return found->second;
    const auto byLow = index.byMtef3Low.find(static_cast<uint32_t>(typeface) << 8 | low);
    return byLow == index.byMtef3Low.end() ? -1 : byLow->second;
}

int32_t CMlEntities::GetSymbolIdByAsciiMath(const std::string& text, std::string& matched) {
    std::string_view key;
    const int row = longestPrefix(symbolIndex().byAsciiMath, text, sizeof(stsymbolrow::szAsciiMath) - 1, &key);
    if (row < 0) return -1;
    matched = key; // a row's own spelling, or another name of it
    return astSymbolTable[row].iSymbolId;
}

int32_t CMlEntities::GetSymbolIdByMathSpeech(const std::string& text, std::string& matched) {
    static const std::string kSymbolOf = "symbol of ";
    if (text.compare(0, kSymbolOf.size(), kSymbolOf) == 0) {
        const int row = longestPrefix(symbolIndex().byName, std::string_view(text).substr(kSymbolOf.size()),
                                      sizeof(stsymbolrow::szName) - 1);
        if (row < 0) return -1;
        matched = kSymbolOf + astSymbolTable[row].szName;
        return astSymbolTable[row].iSymbolId;
    }
    const int row = longestPrefix(symbolIndex().bySpeech, text, sizeof(stsymbolrow::szSpeech) - 1);
    if (row < 0) return -1;
    matched = astSymbolTable[row].szSpeech;
    return astSymbolTable[row].iSymbolId;
}
