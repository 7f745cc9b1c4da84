#include "MathMLConvert/core/CMlConvert.h"

#include "MathMLConvert/core/CMlBase.h"
#include "MathMLConvert/core/CMlGuardedCall.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "foundation/CMlError.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <string_view>

CMlReaderHooks& CMlGetReaderHooks() {
    static CMlReaderHooks hooks;
    return hooks;
}

namespace {

void resetCollectors() {
    CMlSingleton<CMlError>::GetInstance()->ResetError();
    CMlSingleton<CMlWarning>::GetInstance()->ResetWarning();
}


// Replaces every occurrence of from by to, searching again from the place of
// the replacement, so that runs collapse completely.
// Replaces `from` by `to` where the search goes on from the start of each
// replacement, so that the replacement itself may take part in the next
// match ("   " becomes " " for two blanks by one).  Written in one pass over
// the text (a replace in place would move the rest of a long text at every
// match): the unread text is `carry`, what replacements put back, then the
// text from `next`.  `to` is shorter than `from`, so `carry` stays short.
void replaceRepeatedly(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty() || to.size() >= from.size() || text.find(from) == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::string carry;
    size_t next = 0;
    const auto unreadAt = [&](size_t k) { return k < carry.size() ? carry[k] : text[next + (k - carry.size())]; };
    const auto unread = [&] { return carry.size() + (text.size() - next); };
    const auto consume = [&](size_t count) {
        const size_t fromCarry = std::min(count, carry.size());
        carry.erase(0, fromCarry);
        next += count - fromCarry;
    };
    while (unread() > 0) {
        bool match = unread() >= from.size();
        for (size_t k = 0; match && k < from.size(); ++k) match = unreadAt(k) == from[k];
        if (match) {
            consume(from.size());
            carry.insert(0, to);
        } else {
            out += unreadAt(0);
            consume(1);
        }
    }
    text = std::move(out);
}

std::string trimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}


// Whether a text holds an empty group that carries a script ("{}^{14}_{6}C",
// "{ }_a"): LaTeX's script on nothing, the way scripts are set before a
// symbol.  AsciiMath has no use for it (it would set the braces themselves).
bool HasScriptOnEmptyGroup(std::string_view text) {
    const auto blank = [&text](size_t p) { return p < text.size() && (text[p] == ' ' || text[p] == '\t'); };
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        size_t p = open + 1;
        while (blank(p)) ++p;
        if (p >= text.size() || text[p] != '}') continue;
        ++p;
        while (blank(p)) ++p;
        if (p < text.size() && (text[p] == '^' || text[p] == '_')) return true;
    }
    return false;
}

} // namespace

bool ExportToMathML(const std::string& qnf, std::string& out, const st_export_param& param, const std::string& creator,
                    const std::string& qnfAnnotation, const std::string& texAnnotation) {
    resetCollectors();
    // The reader reads the text where it stands: a formula's text (several
    // kilobytes with its settings) is not copied for every export.
    return runReader(CMlGetReaderHooks().exportMathML, "ExportToMathML", qnf, out, param, creator, qnfAnnotation,
                     texAnnotation);
}

bool ImportFromMathML(const std::string& mathml, std::string& out, const st_import_param& param) {
    resetCollectors();
    // Leading blanks and line ends, then a UTF-8 byte-order mark, are skipped;
    // the text ends at its first NUL byte.
    size_t start = 0;
    while (start < mathml.size() &&
           (mathml[start] == '\t' || mathml[start] == '\n' || mathml[start] == '\r' || mathml[start] == ' '))
        ++start;
    if (mathml.compare(start, 3, "\xEF\xBB\xBF") == 0) start += 3;
    size_t end = mathml.find('\0', start);
    if (end == std::string::npos) end = mathml.size();
    std::string prepared;
    try {
        prepared = PrepareMathMLText(mathml.substr(start, end - start), param);
    } catch (...) {
        SetMlError(ML_ERR_MEMORY, "ImportFromMathML");
        return false;
    }
    return runReader(CMlGetReaderHooks().importMathML, "ImportFromMathML", prepared, out, param);
}

bool ExportToLatex(const std::string& qnf, std::string& out, const st_export_param_ltx& param,
                   const std::string& creator, const std::string& qnfData, const std::string& tex) {
    resetCollectors();
    st_export_param_ltx readerParam = param;
    // The bare formula is pasted into web pages and notes as often as into a
    // LaTeX document: it is LaTeX with amsmath and amssymb, the commands that
    // KaTeX, Temml and MathJax read too (\text, \boldsymbol), not LaTeX's
    // own boxes (\mbox, \boldmath), which they refuse.
    // It is never a whole document: what a document's preamble would set up
    // (font encodings) is not written into it.
    if (readerParam.iDialect == 4) {
        readerParam.iDialect = 0;
        readerParam.ulPackages |= 0x1;
        readerParam.bDocument = 0;
        readerParam.bWebReaders = 1;
    }
    std::string copy = qnf;
    return runReader(CMlGetReaderHooks().exportLatex, "ExportToLatex", copy, out, readerParam, param.iDialect, creator,
                     qnfData, tex);
}

bool ImportFromLatex(const std::string& latex, std::string& out, const st_import_param& param, bool& bTexBlock,
                     std::string& tex) {
    resetCollectors();
    bTexBlock = false;
    return runReader(CMlGetReaderHooks().importLatex, "ImportFromLatex", latex, out, param, bTexBlock, tex);
}

bool ImportFromMathType(const uint8_t* bytes, size_t count, std::string& out, const st_import_param& param) {
    resetCollectors();
    if (!bytes && count != 0) {
        SetMlError(ML_ERR_MATHTYPE_DATA, "ImportFromMathType");
        return false;
    }
    return runReader(CMlGetReaderHooks().importMathType, "ImportFromMathType", bytes, count, out, param);
}

bool GetNumOfMathInLatex(const std::string& latex, const st_import_param& param, uint16_t& count,
                         bool bWholeTextAsMath) {
    resetCollectors();
    count = 0;
    return runReader(CMlGetReaderHooks().countLatexMath, "GetNumOfMathInLatex", latex, param, count, bWholeTextAsMath);
}

bool LatexLeftOut(const std::string& latex, uint16_t& count, std::string& outside) {
    resetCollectors();
    count = 0;
    outside.clear();
    return runReader(CMlGetReaderHooks().latexLeftOut, "LatexLeftOut", latex, count, outside);
}

bool IsLatexString(std::string text) {
    resetCollectors();
    if (text.find("amath") != std::string::npos) return false;
    if (text.find('$') == std::string::npos) {
        const size_t quote = text.find('`');
        if (quote != std::string::npos && quote < 100 && text.find('`', quote + 1) != std::string::npos) return false;
    }
    st_import_param param{};
    param.bCompact = 1;
    param.iPlatform = 0;
    param.iVersion = 933;
    uint16_t count = 0;
    if (CMlGetReaderHooks().countLatexMath && GetNumOfMathInLatex(text, param, count, false) && count >= 1) return true;
    if (HasScriptOnEmptyGroup(text)) return true;
    const size_t backslash = text.find('\\');
    if (backslash == std::string::npos) return false;
    if (backslash + 1 >= text.size()) return true;
    const char next = text[backslash + 1];
    return next != ' ' && !(next >= '0' && next <= '9');
}

bool ExportToAsciiMath(const std::string& qnf, std::string& out, const st_export_param_asciimath& param) {
    resetCollectors();
    std::string copy = qnf;
    if (!runReader(CMlGetReaderHooks().exportAsciiMath, "ExportToAsciiMath", copy, out, param)) return false;
    replaceRepeatedly(out, "  ", " ");
    out = CMlBase::AsciiMathFunctionLettersAlone(out);
    return true;
}

bool ImportFromAsciiMath(const std::string& text, std::string& out, const st_import_param& param) {
    resetCollectors();
    if (text.empty()) return false;
    // Text in UTF-8 ("a×b"); control characters and broken sequences are refused.
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (!(b == '\t' || b == '\n' || b == '\r' || b >= 32)) {
                SetMlError(ML_ERR_PARSE, "ImportFromAsciiMath - not text");
                return false;
            }
            ++i;
            continue;
        }
        const size_t length = b >= 0xF0 ? (b <= 0xF4 ? 4 : 0) : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            SetMlError(ML_ERR_PARSE, "ImportFromAsciiMath - not UTF-8");
            return false;
        }
        i += length;
    }
    return runReader(CMlGetReaderHooks().importAsciiMath, "ImportFromAsciiMath", text, out, param);
}

bool ExportToWolframAlpha(const std::string& qnf, std::string& out, const st_export_param_asciimath& param) {
    resetCollectors();
    std::string copy = qnf;
    if (!runReader(CMlGetReaderHooks().exportWolframAlpha, "ExportToWolframAlpha", copy, out, param)) return false;
    replaceRepeatedly(out, "  ", " ");
    return true;
}

std::string MakeWolframAlphaAddress(const std::string& text) {
    std::string address = "https://www.wolframalpha.com/input?i=";
    for (const char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                                b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            address += c;
        } else if (b == ' ') {
            address += '+';
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", b);
            address += escaped;
        }
    }
    return address;
}

bool ExportToWolframAlphaUTL(const std::string& qnf, std::string& out, const st_export_param_asciimath& param) {
    std::string text;
    if (!ExportToWolframAlpha(qnf, text, param)) return false;
    try {
        text = trimBlanks(text);
        if (text.empty()) return true;
        replaceRepeatedly(text, "( ", "(");
        replaceRepeatedly(text, " )", ")");
        out = MakeWolframAlphaAddress(text);
    } catch (...) {
        SetMlError(ML_ERR_MEMORY, "ExportToWolframAlphaUTL");
        return false;
    }
    return true;
}

bool ExportToMathSpeech(const std::string& qnf, std::string& out, const st_export_param_mathspeech& param) {
    resetCollectors();
    std::string copy = qnf;
    return runReader(CMlGetReaderHooks().exportMathSpeech, "ExportToMathSpeech", copy, out, param);
}

bool ImportFromMathSpeech(const std::string& text, std::string& out, const st_import_param& param) {
    resetCollectors();
    return runReader(CMlGetReaderHooks().importMathSpeech, "ImportFromMathSpeech", text, out, param);
}
