#pragma once
// The read-back of an equation through each text writer and its reader:
// shared by qn_readback (counts over the corpora) and the read-back tests.
// The readers must be installed (CMlInstallAllReaders or the test's own).
#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlSingleton.h"
#include "MathMLConvert/core/CMlWarning.h"

#include <cctype>
#include <string>
#include <utility>

namespace readback {

enum Writer { kLatex, kAsciiMath, kSpeech, kMathML, kWriters };
enum Verdict { kFaithful, kWarned, kSilent };

struct Tally {
    int counts[3] = {0, 0, 0};
};

struct Result {
    Verdict verdict = kFaithful;
    std::string text;     // what the writer wrote
    std::string before;   // the equation's content
    std::string after;    // the content read back, or the reader's error
    std::string warnings; // of the writer and of the reader
};

inline const char* WriterName(int w) {
    static const char* const names[] = {"LaTeX", "AsciiMath", "speech", "MathML"};
    return names[w];
}
inline const char* VerdictName(Verdict v) {
    static const char* const names[] = {"faithful", "warned", "silent"};
    return names[v];
}

inline std::string CurrentWarnings() { return CMlSingleton<CMlWarning>::GetInstance()->OutputToString(); }

inline st_import_param ImportParam() {
    st_import_param p;
    p.iPlatform = 1;
    p.iVersion = 933;
    p.iMathIndex = 1;
    p.szDTDPath.clear();
    return p;
}

// Neighbouring runs of characters with the same attribute list, or none,
// are one run ("\\C(1)\\C(0)" is "\\C(10)", "\\C[,37,](h)\\C[,37,](i)" is
// "\\C[,37,](hi)").
inline std::string MergeRuns(std::string out) {
    for (size_t at = out.find(")\\C"); at != std::string::npos; at = out.find(")\\C", at)) {
        // A bracket after an odd number of backslashes is a character.
        size_t slashes = 0;
        while (slashes < at && out[at - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 1) {
            ++at;
            continue;
        }
        // The command that the bracket closes: the last backslash before it
        // that is not itself escaped and starts a command's name.
        size_t run = std::string::npos;
        for (size_t p = at; p-- > 0;) {
            if (out[p] != '\\' || !std::isalpha(static_cast<unsigned char>(out[p + 1]))) continue;
            size_t before = 0;
            while (before < p && out[p - 1 - before] == '\\') ++before;
            if (before % 2 == 0) {
                run = p;
                break;
            }
        }
        if (run == std::string::npos || out.compare(run, 2, "\\C") != 0) {
            ++at;
            continue;
        }
        const size_t open = run == std::string::npos ? run : out.find('(', run);
        if (open == std::string::npos || open > at) {
            ++at;
            continue;
        }
        const std::string head = out.substr(run, open + 1 - run);
        if (out.compare(at + 1, head.size(), head) == 0)
            out.erase(at, head.size() + 1);
        else
            ++at;
    }
    return out;
}

// The symbol that a character given by its code is, or -1: a character of
// the text font and the symbol of the same code are one character drawn
// from two fonts (the middle dot is the dot operator).
inline int SymbolOfCode(unsigned long code) {
    if (code == 0xB7) code = 0x22C5;
    return CMlEntities::GetSymbolId(static_cast<uint32_t>(code));
}

// Characters given by their codes are written as the symbols they are.
inline std::string CodesAsSymbols(std::string out) {
    for (size_t at = out.find("\\u("); at != std::string::npos; at = out.find("\\u(", at + 1)) {
        if (at > 0 && out[at - 1] == '\\') continue;
        const size_t end = out.find(')', at);
        if (end == std::string::npos) break;
        const std::string digits = out.substr(at + 3, end - at - 3);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 7)
            continue;
        const int id = SymbolOfCode(std::stoul(digits));
        if (id >= 0) out.replace(at, end + 1 - at, "\\S(" + std::to_string(id) + ")");
    }
    return out;
}

// A fence of two brackets around a row reads as the typed brackets around
// it: which of the two a reader makes of "(x)" is how it looks.
inline std::string TypedFences(std::string out) {
    struct Pair {
        const char* shapes;
        const char* left;
        const char* right;
    };
    static const Pair kPairs[] = {{"\\V(3)\\V(4)}", "\\C(\\()", "\\C(\\))"},
                                  {"\\V(5)\\V(6)}", "\\C(\\[)", "\\C(\\])"},
                                  {"\\V(22)\\V(22)}", "\\C(|)", "\\C(|)"},
                                  {"\\V(11)\\V(12)}", "\\S(266)", "\\S(397)"},
                                  {"\\V(13)\\V(14)}", "\\S(245)", "\\S(396)"},
                                  {"\\V(9)\\V(10)}", "\\S(241)", "\\S(392)"}};
    const std::string open = "\\T(0,3){\\B{";
    for (size_t at = out.rfind(open); at != std::string::npos;
         at = at == 0 ? std::string::npos : out.rfind(open, at - 1)) {
        // The row's closing brace.
        size_t i = at + open.size();
        int depth = 1;
        for (; i < out.size() && depth > 0; ++i) {
            if (out[i] == '\\') {
                ++i;
                continue;
            }
            if (out[i] == '{') ++depth;
            if (out[i] == '}') --depth;
        }
        if (depth != 0) continue;
        const size_t rowEnd = i - 1;
        for (const Pair& p : kPairs) {
            const std::string shapes(p.shapes);
            if (out.compare(rowEnd + 1, shapes.size(), shapes) != 0) continue;
            const std::string inner = out.substr(at + open.size(), rowEnd - (at + open.size()));
            out.replace(at, rowEnd + 1 + shapes.size() - at, p.left + inner + p.right);
            break;
        }
    }
    return out;
}

// The content block of a QNF document without line ends, in one normal form
// of its meaning: a character is the same given by its code or as a
// symbol; of the attribute list of a character or symbol only the
// items that change what it is (its size level and style: text is not a
// variable) are kept, and a list that keeps none is left out.  Point sizes,
// colours, faces given again, fixed spaces, the box options and the lists of
// other objects are how it looks; the editor gives function names their
// style itself when it reads them.
inline std::string Content(const std::string& qnf) {
    const size_t at = qnf.find("\\CONTENT");
    if (at == std::string::npos) return "";
    const size_t open = qnf.find('{', at);
    const size_t close = qnf.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return "";
    std::string out;
    for (size_t i = open + 1; i < close; ++i) {
        const char c = qnf[i];
        if (c == '\r' || c == '\n') continue;
        if (c == '\\' && i + 1 < close) {
            out += c;
            out += qnf[++i];
            continue;
        }
        // An attribute list follows a command's name.
        if (c == '[' && !out.empty() && std::isalpha(static_cast<unsigned char>(out.back()))) {
            const size_t end = qnf.find(']', i);
            if (end != std::string::npos && end < close) {
                std::string items[11];
                size_t n = 0;
                for (size_t k = i + 1; k < end; ++k) {
                    if (qnf[k] == ',') {
                        if (++n >= 11) break;
                    } else if (qnf[k] != ' ') {
                        items[n] += qnf[k];
                    }
                }
                // The function style draws a word upright, as a plain face
                // does: how it looks.
                if (items[3] == "1") items[3].clear();
                static const int kKept[] = {2, 3};
                std::string kept;
                bool any = false;
                for (int k : kKept) {
                    kept += items[k] + ",";
                    any = any || !items[k].empty();
                }
                // Of a character or symbol only; templates, shapes, accents
                // and boxes take their look from their content.
                const char kind = out.back();
                const bool character = (kind == 'C' || kind == 'u' || kind == 'W' || kind == 'S') && out.size() >= 2 &&
                                       out[out.size() - 2] == '\\';
                if (any && character) out += "[" + kept + "]";
                i = end;
                continue;
            }
        }
        out += c;
    }
    for (size_t at = out.find("\\SP("); at != std::string::npos; at = out.find("\\SP(", at)) {
        const size_t end = out.find(')', at);
        if (end == std::string::npos) break;
        out.erase(at, end + 1 - at);
    }
    // The alignments written on each matrix row repeat the matrix's own.
    for (size_t at = out.find("\\R("); at != std::string::npos; at = out.find("\\R(", at + 2)) {
        const size_t end = out.find(')', at);
        if (end != std::string::npos) out.erase(at + 2, end + 1 - (at + 2));
    }
    // Signs that are typed characters in one reader and symbols in another.
    static const std::pair<const char*, const char*> kSameSign[] = {
        {"\\S(574)", "\\C(<)"}, {"\\S(575)", "\\C(>)"}, {"\\S(677)", "\\C(:)"},
        {"\\S(282)", "\\C(\\()"}, {"\\S(410)", "\\C(\\))"}, {"\\S(70)", "\\C(\\\\)"},
        {"\\S(63)", "\\C(*)"}, {"\\S(244)", "\\C(\\[)"}, {"\\S(395)", "\\C(\\])"}};
    out = CodesAsSymbols(out);
    for (const auto& [symbol, character] : kSameSign)
        for (size_t at = out.find(symbol); at != std::string::npos; at = out.find(symbol, at))
            out.replace(at, std::string(symbol).size(), character);
    return MergeRuns(TypedFences(out));
}

// Reads one corpus line: LaTeX, or MathML when it starts with "<".
inline bool ReadSource(const std::string& line, std::string& qnf) {
    if (line[0] == '<') {
        const std::string mathml = line.rfind("<math", 0) == 0
                                       ? line
                                       : "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + line + "</math>";
        return ImportFromMathML(mathml, qnf, ImportParam());
    }
    std::string tex;
    bool block = false;
    return ImportFromLatex("\\[" + line + "\\]", qnf, ImportParam(), block, tex) && !block;
}

inline bool Write(int w, const std::string& qnf, std::string& text) {
    switch (w) {
    case kLatex: {
        st_export_param_ltx p;
        p.bCompact = 0;
        p.iDialect = 1;
        p.bDocument = 0;
        p.bWarningComment = 0;
        return ExportToLatex(qnf, text, p, "", "", "");
    }
    case kAsciiMath: {
        st_export_param_asciimath p;
        p.bCompact = 0;
        p.iDelimiter = 0;
        return ExportToAsciiMath(qnf, text, p);
    }
    case kSpeech: {
        st_export_param_mathspeech p;
        p.bCompact = 0;
        return ExportToMathSpeech(qnf, text, p);
    }
    default: {
        st_export_param p;
        p.bCompact = 0;
        p.iNamespace = 0;
        p.bXhtmlPage = 0;
        p.bPretty = 0;
        p.bWarningComment = 0;
        return ExportToMathML(qnf, text, p, "", "", "");
    }
    }
}

inline bool Read(int w, const std::string& text, std::string& qnf) {
    switch (w) {
    case kLatex: {
        std::string tex;
        bool block = false;
        return ImportFromLatex(text, qnf, ImportParam(), block, tex) && !block;
    }
    case kAsciiMath: return ImportFromAsciiMath(text, qnf, ImportParam());
    case kSpeech: return ImportFromMathSpeech(text, qnf, ImportParam());
    default: return ImportFromMathML(text, qnf, ImportParam());
    }
}

// The equation as the editor holds it: the readers write no style rows,
// the editor's documents always have them (letters in italic, Greek in the
// symbol font, functions and text upright).
inline std::string AsEditorDocument(const std::string& qnf) {
    static const char* const kStyles =
        "\\STYLE(0,Times, 0)\r\\STYLE(1,Times, 0)\r\\STYLE(2,Times Italic, 0)\r\\STYLE(3,Symbol Italic, 0)\r"
        "\\STYLE(4,Symbol, 0)\r\\STYLE(5,Times Bold, 0)\r\\STYLE(6,Times, 0)\r\\STYLE(7,Times, 0)\r"
        "\\STYLE(8,Courier, 0)\r\\STYLE(9,Monaco, 0)\r\\STYLE(10,Times, 0)\r\\STYLE(33,,0)\r"
        "\\SIZE(0,2,12)\r\\SIZE(1,1,58)\r\\SIZE(2,1,42)\r";
    const size_t setting = qnf.find("\\SETTING");
    const size_t open = setting == std::string::npos ? setting : qnf.find('{', setting);
    if (open == std::string::npos || qnf.find("\\STYLE", open) != std::string::npos) return qnf;
    return qnf.substr(0, open + 1) + "\r" + kStyles + qnf.substr(open + 1);
}

// Writes the equation with writer w and reads it back with its reader.
inline Result RoundTrip(const std::string& source, int w) {
    Result r;
    const std::string qnf = AsEditorDocument(source);
    r.before = Content(qnf);
    if (!Write(w, qnf, r.text)) {
        r.warnings = CurrentWarnings();
        r.after = "writer failed";
        r.verdict = r.warnings.empty() ? kSilent : kWarned;
        return r;
    }
    r.warnings = CurrentWarnings();
    std::string back;
    if (!Read(w, r.text, back)) {
        const CMlError* e = CMlSingleton<CMlError>::GetInstance();
        r.after = "refused: " + std::to_string(e->m_iErrorCode) + " " + e->m_strErrorPlace;
        r.verdict = r.warnings.empty() ? kSilent : kWarned;
        return r;
    }
    r.warnings += CurrentWarnings();
    r.after = Content(back);
    if (r.after == r.before)
        r.verdict = kFaithful;
    else
        r.verdict = r.warnings.empty() ? kSilent : kWarned;
    return r;
}

} // namespace readback
