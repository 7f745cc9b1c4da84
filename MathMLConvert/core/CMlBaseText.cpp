// Helpers of the plain-text formats: AsciiMath, WolframAlpha and speech.
#include "MathMLConvert/core/CMlBase.h"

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
