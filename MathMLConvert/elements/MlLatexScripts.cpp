#include "MathMLConvert/elements/MlLatexScripts.h"

#include <string_view>

namespace mlelem {

namespace {

constexpr std::string_view kCyrillic = "\\fontencoding{T2A}\\selectfont ";
constexpr std::string_view kGreek = "\\fontencoding{LGR}\\selectfont ";
// Han characters, kana and CJK punctuation are in the Song face of
// simplified Chinese, which holds Japanese kana too; Hangul in the Nanum
// Myeongjo face, the Korean face of TeX Live (texlive-lang-korean) that
// CJK's UTF-8 reads.
constexpr std::string_view kChineseJapanese = "\\begin{CJK}{UTF8}{gbsn}";
constexpr std::string_view kKorean = "\\begin{CJK}{UTF8}{nanummj}";
constexpr std::string_view kCjkEnd = "\\end{CJK}";

bool In(uint32_t code, uint32_t first, uint32_t last) { return code >= first && code <= last; }

} // namespace

std::string LatexDocumentScriptText(uint32_t code, const std::string& text) {
    if (In(code, 0x0400, 0x052F)) return std::string(kCyrillic) + text;
    if (In(code, 0x0370, 0x03FF) || In(code, 0x1F00, 0x1FFF)) return std::string(kGreek) + text;
    if (In(code, 0x1100, 0x11FF) || In(code, 0x3130, 0x318F) || In(code, 0xAC00, 0xD7AF))
        return std::string(kKorean) + text + std::string(kCjkEnd);
    if (In(code, 0x2E80, 0x2FDF) || In(code, 0x3000, 0x30FF) || In(code, 0x31F0, 0x31FF) || In(code, 0x3400, 0x4DBF) ||
        In(code, 0x4E00, 0x9FFF) || In(code, 0xF900, 0xFAFF) || In(code, 0xFF00, 0xFFEF))
        return std::string(kChineseJapanese) + text + std::string(kCjkEnd);
    return {};
}

std::vector<std::string> LatexScriptPreamble(const std::string& formula, bool t1) {
    const bool cyrillic = formula.find(kCyrillic) != std::string::npos;
    const bool greek = formula.find(kGreek) != std::string::npos;
    const bool cjk = formula.find("\\begin{CJK}") != std::string::npos;
    std::vector<std::string> out;
    if (cyrillic || greek || t1) {
        // The last encoding named is the main one: T1 where a letter needs
        // it, else LaTeX's own OT1, so Latin text looks as it always does.
        std::string encodings;
        if (cyrillic) encodings += "T2A,";
        if (greek) encodings += "LGR,";
        encodings += t1 ? "T1" : "OT1";
        out.push_back("\\usepackage[" + encodings + "]{fontenc}");
    }
    if (cjk) out.emplace_back("\\usepackage{CJKutf8}");
    return out;
}

} // namespace mlelem
