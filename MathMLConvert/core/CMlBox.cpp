#include "MathMLConvert/core/CMlBox.h"

bool CMlBox::HasSingleLetter() const {
    if (m_vecChildren.size() != 1) return false;
    const int32_t type = m_vecChildren.front()->GetType();
    return type == ML_TYPE_SYMBOL || type == ML_TYPE_CHARACTER;
}

std::string CMlBox::GenerateLatex(const st_export_param_ltx& param) const {
    return GenarateLatexAttribute(CMlTemplate::GenerateLatex(param), param);
}

size_t CMlBox::DifferentialsAfter(size_t index, size_t wanted, const st_export_param_asciimath& param,
                                  std::vector<std::string>& variables) const {
    // The children after the integral, spaces passed over, as pairs of "d"
    // and one letter; the pairs must end where a child ends.
    variables.clear();
    bool pendingD = false;
    for (size_t j = index + 1; j < m_vecChildren.size(); ++j) {
        const CMlBase* child = m_vecChildren[j];
        if (child->GetType() == ML_TYPE_SPACE) continue;
        if (child->GetType() != ML_TYPE_CHARACTER) break;
        for (const char c : child->GenerateWolframAlpha(param)) {
            if (c == ' ') continue;
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!pendingD && c == 'd') {
                pendingD = true;
            } else if (pendingD && letter && variables.size() < wanted) {
                variables.emplace_back(1, c);
                pendingD = false;
            } else {
                variables.clear();
                return index;
            }
        }
        if (!pendingD && variables.size() == wanted) return j;
    }
    variables.clear();
    return index;
}

std::string CMlBox::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    // WolframAlpha phrases a limit as "limit <body> as <x -> a>", wants the
    // argument of a logarithm in parentheses and a derivative as D[...].
    // The body of a limit runs to the next limit or to the end of the row;
    // a derivative's bracket is closed where it was opened.
    std::string result, body, limit;
    bool inLimit = false, logBefore = false, derivativeOpen = false, derivativeInBody = false;
    auto closeLimit = [&] {
        if (derivativeOpen && derivativeInBody) {
            body += ']';
            derivativeOpen = derivativeInBody = false;
        }
        result += "limit " + body + " as " + limit;
        body.clear();
        limit.clear();
        inLimit = false;
    };
    std::string hidden;
    for (size_t i = 0; i < m_vecChildren.size(); ++i) {
        const CMlBase* child = m_vecChildren[i];
        // WolframAlpha has no phantom: invisible content is left out, said.
        if (child->IsPhantomContent()) {
            hidden += child->GenerateWolframAlpha(param);
            continue;
        }
        if (!hidden.empty()) WarnPhantomLeftOut(hidden);
        std::string contribution;
        bool isLimit = false;
        if (std::string negated = StruckRelationWolframAlpha(i, param); !negated.empty()) {
            // A relation struck through: its negation, for the stroke and the relation.
            contribution = negated;
            child = m_vecChildren[++i];
        } else if (child->GetType() == ML_TYPE_SCRIPT) {
            std::string newLimit;
            isLimit = child->CheckGenerateWolframAlphaLimit(param, newLimit);
            if (isLimit) {
                if (inLimit) closeLimit();
                inLimit = true;
                limit = newLimit;
            } else {
                contribution = child->GenerateWolframAlpha(param);
            }
        } else if (const int wanted = child->WolframAlphaDifferentialCount(); wanted > 0) {
            // An integral followed by its differentials ("dx", "d x dy")
            // takes their variables; the differentials are then written
            // inside the integral's text and not again.
            std::vector<std::string> variables;
            const size_t last = DifferentialsAfter(i, static_cast<size_t>(wanted), param, variables);
            size_t next = 0;
            contribution = child->GenerateWolframAlphaIntegral(param, variables, next);
            if (!variables.empty()) i = last;
        } else {
            contribution = child->GenerateWolframAlpha(param);
        }
        if (logBefore) {
            logBefore = false;
            if (!contribution.empty() && contribution.front() != '(') contribution = "(" + contribution + ")";
        }
        std::string& row = inLimit ? body : result;
        // Two runs of characters keep their digits together; anything else
        // is kept apart where it would read as one number or word.
        const bool runs =
            i > 0 && child->GetType() == ML_TYPE_CHARACTER && m_vecChildren[i - 1]->GetType() == ML_TYPE_CHARACTER;
        if (!runs && WolframAlphaFusesAcross(row, contribution)) row += ' ';
        row += contribution;
        switch (child->GetType()) {
        case ML_TYPE_CHARACTER: logBefore = contribution == " log "; break;
        case ML_TYPE_FRACTION:
            if (contribution == "D" && !derivativeOpen) {
                derivativeOpen = true;
                derivativeInBody = inLimit;
                (inLimit ? body : result) += '[';
            }
            break;
        case ML_TYPE_MULTI_SCRIPT: logBefore = child->CheckIsWolframAlphaLog(param); break;
        default: break;
        }
    }
    if (!hidden.empty()) WarnPhantomLeftOut(hidden);
    if (inLimit) closeLimit();
    if (derivativeOpen) result += ']';
    return result;
}
