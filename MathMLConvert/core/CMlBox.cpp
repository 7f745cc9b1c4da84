#include "MathMLConvert/core/CMlBox.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The change of bracket depth over a WolframAlpha text; the brackets of a
// named character ("\\[Infinity]") are no brackets.
int BracketBalance(const std::string& text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\\[") == 0) {
            const size_t close = text.find(']', i);
            if (close == std::string::npos) break;
            i = close;
            continue;
        }
        if (text[i] == '(' || text[i] == '[' || text[i] == '{') ++depth;
        if (text[i] == ')' || text[i] == ']' || text[i] == '}') --depth;
    }
    return depth;
}

// Whether a WolframAlpha text starts with a sign that ends a term at the
// level of its row: one that adds, relates, joins or separates.
bool StartsNewTerm(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    if (std::strchr("+-=<>,;!|", text[first])) return true;
    if (text.compare(first, 2, "\\[") != 0) return false;
    const size_t close = text.find(']', first);
    if (close == std::string::npos) return false;
    const std::string_view name = std::string_view(text).substr(first + 2, close - first - 2);
    const auto ends = [&](std::string_view tail) {
        return name.size() >= tail.size() && name.substr(name.size() - tail.size()) == tail;
    };
    if (ends("Equal") || ends("Arrow") || ends("Tee") || ends("Element") || name.find("Subset") != name.npos ||
        name.find("Superset") != name.npos || name.rfind("Precedes", 0) == 0 || name.rfind("Succeeds", 0) == 0)
        return true;
    static constexpr std::string_view kSigns[] = {
        "PlusMinus", "MinusPlus", "Congruent", "Equilibrium", "GreaterGreater", "LessLess", "Proportional",
        "Proportion", "TildeTilde", "HumpDownHump", "Therefore", "Because", "Implies", "Equivalent", "And",
        "Or", "Union", "Intersection", "SquareUnion", "SquareIntersection", "UnionPlus", "CirclePlus",
        "CircleMinus", "VerticalSeparator"};
    for (const std::string_view sign : kSigns)
        if (name == sign) return true;
    return false;
}

} // namespace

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
        } else if (const CMlTemplate* operand = child->WolframAlphaOperand()) {
            // An integral or a large operator whose operand the factors
            // after it continue (the integrand "f(t) e^(-st)" of a pasted
            // integral stands as "f" in its slot and the rest after it): the
            // factors go into the operand, so that the limits come after
            // all of it.  They run to the integral's differentials ("dx",
            // "d x dy"), whose variables it takes, or to a sign that ends
            // the term; a bracket open in the operand closes first.
            const int wanted = child->WolframAlphaDifferentialCount();
            const int open = std::max(0, BracketBalance(operand->GenerateWolframAlpha(param)));
            std::vector<std::string> variables;
            size_t last = i, j = i + 1;
            std::string following;
            // An integral's differentials end its integrand across a sum
            // ("int x^2 + 1 dx"); without them a sign that adds ends it.
            for (const bool additiveEnds : {wanted == 0, true}) {
                int depth = open;
                following.clear();
                for (j = i + 1; j < m_vecChildren.size(); ++j) {
                    const CMlBase* factor = m_vecChildren[j];
                    if (factor->IsPhantomContent()) break;
                    if (depth == 0 && wanted > 0) {
                        last = DifferentialsAfter(j - 1, static_cast<size_t>(wanted), param, variables);
                        if (!variables.empty()) break;
                    }
                    const std::string text = factor->GenerateWolframAlpha(param);
                    const size_t sign = text.find_first_not_of(' ');
                    const bool additive = sign != std::string::npos && (text[sign] == '+' || text[sign] == '-');
                    if (depth == 0 && StartsNewTerm(text) && (additiveEnds || !additive)) break;
                    depth += BracketBalance(text);
                    if (depth < 0) break;
                    const bool joined = j > i + 1 && factor->GetType() == ML_TYPE_CHARACTER &&
                                        m_vecChildren[j - 1]->GetType() == ML_TYPE_CHARACTER;
                    if (!joined && WolframAlphaFusesAcross(following, text)) following += ' ';
                    following += text;
                }
                // A bracket left open takes nothing: the row stays as it was.
                if (depth != 0) {
                    following.clear();
                    j = i + 1;
                }
                if (!variables.empty() || additiveEnds) break;
            }
            size_t next = 0;
            contribution = wanted > 0 ? child->GenerateWolframAlphaIntegral(param, variables, next, following)
                                      : child->GenerateWolframAlphaWith(following, param);
            i = variables.empty() ? j - 1 : last;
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
