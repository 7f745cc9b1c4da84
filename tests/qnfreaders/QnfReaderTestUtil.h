/*
 * Turns a short QNF content into the output of one export target, so that a test can compare plain
 * strings. A content is first wrapped by Doc into a whole document, then exported with parameters
 * that switch the extras off; the To functions do both and return either the output or a text
 * starting with "ERR ". Errors and warnings live in process-wide singletons, so they describe a
 * recent export and are best read right after it. Install has to run before the first export. The
 * table inputs and the everyday formulas are the shared material for tests that go through many
 * contents.
 */
#pragma once

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "foundation/CMlError.h"

#include "tests/TestPaths.h"
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace qnftest {

// The folder of the Node.js modules the tests parse their outputs with
// (KaTeX, mathjax-full): QN_NODE_MODULES, else where tools/deps.sh puts them.
inline std::string NodeModules() {
    // A variable that is set but empty still counts and gives an empty path; only an unset one
    // falls through to the home folder.
    if (const char* dir = std::getenv("QN_NODE_MODULES")) return dir;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/root") + "/.cache/quillnote/node/node_modules";
}

// The contents of the conversion table, in its order.
inline std::vector<std::string> TableInputs() {
    // A file that cannot be opened gives an empty list and no error, so a test that loops over the
    // inputs should also check how many it handled.
    std::ifstream in(qntest::TestDataDir() + "/qnfreaders/conversions.txt");
    std::vector<std::string> inputs;
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("IN ", 0) == 0) inputs.push_back(line.substr(3));
    return inputs;
}

// A whole QNF document around a content, in the form the editor writes it
// (CR line ends, long keywords).  settingExtra is added to the setting block.
inline std::string Doc(const std::string& content, const std::string& creator = "Quillnote Deskmate Mac v9.33",
                       const std::string& settingExtra = "") {
    std::string s;
    // The creator stands between the parentheses as given, without escaping.
    s += "\\INFORMATION\r{\r\\CREATOR(" + creator + ")\r\\VERSION(7, 2, 1)\r}\r\r";
    s += "\\SETTING\r{\r";
    s += "\\STYLE(0,Times, 0)\r\\STYLE(1,Times, 0)\r\\STYLE(2,Times Italic, 0)\r";
    s += "\\STYLE(3,Symbol Italic, 0)\r\\STYLE(4,Symbol, 0)\r\\STYLE(5,Times Bold, 0)\r";
    s += "\\STYLE(6,Times, 0)\r\\STYLE(7,Times, 0)\r\\STYLE(8,Courier, 0)\r\\STYLE(9,Monaco, 0)\r";
    s += "\\STYLE(10,Times, 0)\r\\STYLE(33,,0)\r";
    s += "\\SIZE(0,2,12)\r\\SIZE(1,1,58)\r\\SIZE(2,1,42)\r";
    s += "\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r\\CLR(2,RGB-Red,1,1,65535,0,0,0,1.0,1)\r";
    // The extra text lands just before the closing brace of the block, so it must bring its own
    // CR, like the lines above it.
    s += settingExtra;
    s += "}\r\r\\CONTENT\r{\r" + content + "\r}\r";
    return s;
}

inline int ErrorCode() { return CMlSingleton<CMlError>::GetInstance()->m_iErrorCode; }

// The singleton is shared by the exports, so read it directly after the failing call, before
// another one can replace it.
inline std::string ErrorPlace() { return CMlSingleton<CMlError>::GetInstance()->m_strErrorPlace; }

inline std::string Warnings() { return CMlSingleton<CMlWarning>::GetInstance()->OutputToString(); }

inline void Install() { CMlInstallQnfReaders(); }

// Only the fields named here are set; others, such as bDisplayBlock, keep the defaults of the
// struct. Tests take this as a base and switch on the one thing they check.
inline st_export_param MathMLParam() {
    st_export_param p;
    p.bCompact = 0;
    p.iNamespace = 0;
    p.bXhtmlPage = 0;
    p.bPretty = 0;
    p.bWarningComment = 0;
    return p;
}

// iMathMode, ulPackages and the line end are not set here and keep the defaults of the struct.
inline st_export_param_ltx LatexParam(int16_t dialect) {
    st_export_param_ltx p;
    p.bCompact = 0;
    p.iDialect = dialect;
    p.bDocument = 0;
    p.bWarningComment = 0;
    return p;
}

// Since a failure also comes back as text, the optional flag is the sure way to tell it from an
// output.
inline std::string ToMathML(const std::string& content, bool* ok = nullptr) {
    std::string out;
    const bool r = ExportToMathML(Doc(content), out, MathMLParam(), "", "", "");
    if (ok) *ok = r;
    return r ? out : "ERR " + std::to_string(ErrorCode()) + " " + ErrorPlace();
}

// Dialect 4 is the bare formula. Line feeds at the end are removed, so "x\n" gives "x" and dialect
// 1 gives "$\nx\n$"; the KaTeX test relies on this when it cuts two characters off both ends.
inline std::string ToLatex(const std::string& content, int16_t dialect = 4) {
    std::string out;
    const bool r = ExportToLatex(Doc(content), out, LatexParam(dialect), "", "", "");
    if (!r) return "ERR " + std::to_string(ErrorCode()) + " " + ErrorPlace();
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Delimiter 0 writes the formula alone. Spaces are not trimmed, so a result may begin with one, as
// in " x ^2".
inline std::string ToAsciiMath(const std::string& content) {
    std::string out;
    st_export_param_asciimath p;
    p.bCompact = 0;
    p.iDelimiter = 0;
    return ExportToAsciiMath(Doc(content), out, p) ? out : "ERR " + std::to_string(ErrorCode()) + " " + ErrorPlace();
}

// Takes the same parameter struct as AsciiMath, but goes through its own export function.
inline std::string ToWolframAlpha(const std::string& content) {
    std::string out;
    st_export_param_asciimath p;
    p.bCompact = 0;
    p.iDelimiter = 0;
    return ExportToWolframAlpha(Doc(content), out, p) ? out : "ERR " + std::to_string(ErrorCode()) + " " + ErrorPlace();
}

inline std::string ToSpeech(const std::string& content) {
    std::string out;
    st_export_param_mathspeech p;
    p.bCompact = 0;
    return ExportToMathSpeech(Doc(content), out, p) ? out : "ERR " + std::to_string(ErrorCode()) + " " + ErrorPlace();
}

// Everyday formulas as QNF contents, each with its name: the corpus whose
// meaning the checks against other programs' readers compare.
struct EverydayFormula {
    // The name is also a key: the KaTeX test lists its accepted differences by it, so renaming
    // "norm" or "bar" here makes that test report them again.
    const char* name;
    const char* content;
};

// The list is built once, on the first call, and handed out by reference. Its order stays fixed
// during a run, which lets a test match results to formulas by index.
inline const std::vector<EverydayFormula>& EverydayFormulas() {
    static const std::vector<EverydayFormula> formulas = {
        {"quadratic formula",
         "\\B{\\C(x)\\S(187)\\T(6){\\B{\\C(2)\\C(a)}\\B{\\S(291)\\C(b)\\S(379)\\T(11,0){\\B{\\C(b)\\T(17){\\B{"
         "\\C(2)}}\\S(291)\\C(4)\\C(a)\\C(c)}\\V(0)}}\\V(23)}}"},
        {"limit", "\\B{\\T(22){\\B{\\C(lim)}\\B{\\C(x)\\S(401)\\C(0)}}\\C(f)}"},
        {"limit to infinity", "\\B{\\T(22){\\B{\\C(lim)}\\B{\\C(n)\\S(401)\\S(227)}}\\C(a)}"},
        {"sum", "\\B{\\T(37,0){\\B{\\C(i)}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
        {"integral", "\\B{\\T(32,0){\\B{\\C(f)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}}"},
        {"double integral", "\\B{\\T(31,0){\\B{\\C(f)}\\B{\\C(D)}\\I(0,2)}}"},
        {"binomial", "\\B{\\T(0,3){\\B{\\T(52){\\B{\\C(k)}\\B{\\C(n)}}}\\V(3)\\V(4)}}"},
        {"matrix", "\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}}}}"
                   "\\V(5)\\V(6)}}"},
        {"norm", "\\B{\\T(0,3){\\B{\\C(v)}\\V(24)\\V(24)}}"},
        {"absolute value", "\\B{\\T(0,3){\\B{\\C(x)}\\V(22)\\V(22)}}"},
        {"piecewise",
         "\\B{\\C(f)\\S(187)\\T(1,3){\\B{\\T(47,2,2,0,0){\\R(0,0){\\B{\\C(x)}\\B{\\S(291)\\C(x)}}\\R(0,0){\\B{"
         "\\C(x)\\S(198)\\C(0)}\\B{\\C(x)\\S(575)\\C(0)}}}}\\V(7)}}"},
        {"slashed fraction", "\\B{\\T(10){\\B{\\C(x)}\\B{\\C(y)\\S(378)\\C(1)}\\V(21)}}"},
        {"bar", "\\B{\\A(2,2){\\C(x)}}"},
        {"n-th root", "\\B{\\T(12,0){\\B{\\C(x)}\\B{\\C(n)}\\V(0)}}"},
        {"derivative", "\\B{\\T(6){\\B{\\C(d)\\C(x)}\\B{\\C(d)\\C(y)}\\V(23)}}"},
    };
    return formulas;
}

} // namespace qnftest
