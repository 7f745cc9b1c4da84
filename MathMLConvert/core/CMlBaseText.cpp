// Helpers of the plain-text formats: AsciiMath, WolframAlpha and speech.
#include "MathMLConvert/core/CMlBase.h"
#include "MathMLConvert/core/CMlEntities.h"

#include <cctype>

std::string CMlBase::PutAsciiMathParenthesis(const std::string& text) {
    return text.size() < 2 ? text : "(" + text + ")";
}

std::string CMlBase::TrimString(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string CMlBase::RemoveParenthesisAndTrim(const std::string& text) {
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
        return TrimString(text.substr(1, text.size() - 2));
    return TrimString(text);
}

std::string CMlBase::GetDash(const st_export_param_mathspeech& param) {
    return param.bDashBetweenWords == 1 ? "-" : " ";
}

std::string CMlBase::AddDash(const std::string& text, const st_export_param_mathspeech& param, int iKind) {
    std::string out = text;
    if (param.bDashBetweenWords == 1)
        for (char& c : out)
            if (c == ' ') c = '-';
    if (iKind == 1 || iKind == 3) out.insert(out.begin(), ' ');
    if (iKind == 2 || iKind == 3) out += ' ';
    return out;
}

namespace {

// Tokens of AsciiMath readers that the symbol table does not hold.
constexpr const char* kAsciiMathReaderTokens[] = {":|", "|:", "||", "|__", "__|", "|~", "~|", "(:", ":)", "{:", ":}"};

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool CMlBase::AsciiMathFusesAcross(const std::string& left, const std::string& right, bool numbers) {
    if (left.empty() || right.empty() || left.back() == ' ' || right.front() == ' ') return false;
    // Two words written together read as one ("rangle" then "norm").
    if (std::isalpha(static_cast<unsigned char>(left.back())) &&
        std::isalpha(static_cast<unsigned char>(right.front())))
        return true;
    // Two numbers written together read as one ("int_0^1" then "2 x" is an
    // upper limit 12; "1/2" then "3/4" a denominator 23).
    if (numbers && IsAsciiDigit(left.back()) && IsAsciiDigit(right.front())) return true;
    constexpr size_t kReach = 8;
    const size_t from = left.size() > kReach ? left.size() - kReach : 0;
    const std::string joint = left.substr(from) + right.substr(0, kReach);
    const size_t meet = left.size() - from;
    for (size_t start = 0; start < meet; ++start) {
        std::string matched;
        if (CMlEntities::GetSymbolIdByAsciiMath(joint.substr(start), matched) >= 0 && start + matched.size() > meet) {
            // A form that the left text alone already ends with is no fusion.
            std::string alone;
            CMlEntities::GetSymbolIdByAsciiMath(joint.substr(start, meet - start), alone);
            if (alone.size() < matched.size()) return true;
        }
        for (const char* token : kAsciiMathReaderTokens) {
            const std::string t = token;
            if (joint.compare(start, t.size(), t) == 0 && start + t.size() > meet) return true;
        }
    }
    return false;
}

std::string CMlBase::JoinAsciiMath(const std::string& left, const std::string& right) {
    return AsciiMathFusesAcross(left, right, true) ? left + " " + right : left + right;
}

bool CMlBase::WolframAlphaFusesAcross(const std::string& left, const std::string& right) {
    if (left.empty() || right.empty()) return false;
    return std::isalnum(static_cast<unsigned char>(left.back())) &&
           std::isalnum(static_cast<unsigned char>(right.front()));
}
