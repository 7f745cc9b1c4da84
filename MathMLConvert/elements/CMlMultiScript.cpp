#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/CMlSlot.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "foundation/EquationKinds.h"
#include "foundation/FunctionNames.h"

#include <algorithm>
#include <cctype>

#include "MathMLConvert/elements/MlElemUtil.h"

using namespace mlelem;

CMlMultiScript::CMlMultiScript(int nLeft, int nRight)
    : m_iLeftCount(nLeft < 0 ? 0 : nLeft), m_iRightCount(nRight < 0 ? 0 : nRight), m_pBaseBox(new CMlBox()) {
    m_iType = ML_TYPE_MULTI_SCRIPT;
    AddChild(m_pBaseBox);
    m_vLeft.resize(static_cast<size_t>(m_iLeftCount));
    m_vRight.resize(static_cast<size_t>(m_iRightCount));
}

CMlMultiScript::~CMlMultiScript() = default;

const CMlBox* CMlMultiScript::Written(const CMlBox* box) {
    static const CMlBox empty;
    return box ? box : &empty;
}

CMlBox* CMlMultiScript::Made(CMlBox*& slot) {
    if (slot) return slot;
    // The boxes before this slot in the children's order: the base, then
    // every box made before it.
    size_t at = 1;
    const auto countBefore = [&] {
        for (std::vector<Pair>* side : {&m_vLeft, &m_vRight})
            for (Pair& pair : *side)
                for (CMlBox** box : {&pair.down, &pair.up}) {
                    if (box == &slot) return;
                    if (*box) ++at;
                }
    };
    countBefore();
    slot = new CMlBox();
    InsertChild(at, slot);
    return slot;
}

void CMlMultiScript::SetLeftTemplateNumber(int i, int kind) {
    if (i >= 0 && i < m_iLeftCount) m_vLeft[static_cast<size_t>(i)].kind = kind;
}

void CMlMultiScript::SetRightTemplateNumber(int i, int kind) {
    if (i >= 0 && i < m_iRightCount) m_vRight[static_cast<size_t>(i)].kind = kind;
}

void CMlMultiScript::SetScriptPair(bool isLeft, int i, int kind, CMlTemplate*& downBox, CMlTemplate*& upBox) {
    if (isLeft) {
        SetLeftTemplateNumber(i, kind);
        downBox = GetLeftDownScriptBox(i);
        upBox = GetLeftUpScriptBox(i);
    } else {
        SetRightTemplateNumber(i, kind);
        downBox = GetRightDownScriptBox(i);
        upBox = GetRightUpScriptBox(i);
    }
}

CMlBox* CMlMultiScript::GetLeftDownScriptBox(int i) {
    return i >= 0 && i < m_iLeftCount ? Made(m_vLeft[static_cast<size_t>(i)].down) : nullptr;
}
CMlBox* CMlMultiScript::GetLeftUpScriptBox(int i) {
    return i >= 0 && i < m_iLeftCount ? Made(m_vLeft[static_cast<size_t>(i)].up) : nullptr;
}
CMlBox* CMlMultiScript::GetRightDownScriptBox(int i) {
    return i >= 0 && i < m_iRightCount ? Made(m_vRight[static_cast<size_t>(i)].down) : nullptr;
}
CMlBox* CMlMultiScript::GetRightUpScriptBox(int i) {
    return i >= 0 && i < m_iRightCount ? Made(m_vRight[static_cast<size_t>(i)].up) : nullptr;
}

void CMlMultiScript::SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                             const std::string& unit2) {
    m_pBaseBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    ++level;
    // A box never made is empty: there is nothing in it to size.
    for (std::vector<Pair>* side : {&m_vLeft, &m_vRight})
        for (Pair& pair : *side)
            for (CMlBox* box : {pair.down, pair.up})
                if (box) box->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    --level;
}

bool CMlMultiScript::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                                    const st_export_param& param) const {
    CMlXMLElement target = MakePresentationSementics(bContent, doc, parent);
    auto box = [&](const CMlBox* b, CMlXMLElement& into) { return b->GenerateMathML(doc, into, false, true, param); };
    // A script beyond a horizontal brace is the brace's label, set over or
    // under it as every reader of the other formats takes it.
    if (const CMlUnderOver* brace = LabelledBrace()) {
        CMlXMLElement el = AppendElement(doc, target, brace->IsOver() ? PlainName("mover") : PlainName("munder"));
        return box(m_pBaseBox, el) && box(brace->IsOver() ? RightUp(0) : RightDown(0), el);
    }
    if (m_iLeftCount == 0 && m_iRightCount == 1) {
        const int k = RightKind(0);
        if (k == 15) {
            CMlXMLElement el = AppendElement(doc, target, "msubsup");
            return box(m_pBaseBox, el) && box(RightDown(0), el) && box(RightUp(0), el);
        }
        if (k == 16) {
            CMlXMLElement el = AppendElement(doc, target, "msub");
            return box(m_pBaseBox, el) && box(RightDown(0), el);
        }
        if (k == 17) {
            CMlXMLElement el = AppendElement(doc, target, "msup");
            return box(m_pBaseBox, el) && box(RightUp(0), el);
        }
        return true;
    }
    CMlXMLElement el = AppendElement(doc, target, "mmultiscripts");
    if (!box(m_pBaseBox, el)) return false;
    auto pair = [&](int kind, const CMlBox* down, const CMlBox* up, int both, int downOnly, int upOnly) {
        if (kind == both) return box(down, el) && box(up, el);
        if (kind == downOnly) {
            if (!box(down, el)) return false;
            AppendElement(doc, el, "none");
            return true;
        }
        if (kind == upOnly) {
            AppendElement(doc, el, "none");
            return box(up, el);
        }
        return true;
    };
    for (int i = 0; i < m_iRightCount; ++i)
        if (!pair(RightKind(i), RightDown(i), RightUp(i), 15, 16, 17)) return false;
    if (m_iLeftCount > 0) {
        AppendElement(doc, el, "mprescripts");
        for (int i = 0; i < m_iLeftCount; ++i)
            if (!pair(LeftKind(i), LeftDown(i), LeftUp(i), 18, 19, 20)) return false;
    }
    return true;
}

namespace {

// Whether the characters of a stretch of plain runs are one unit as the
// editor and the readers cut a run before a script: one character, a number
// (with its decimal point) or a function's name as a whole.
bool OneUnitOfCharacters(const std::string& text) {
    if (text.empty()) return true;
    size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    if (characters <= 1) return true;
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        size_t i = 0;
        while (i < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[i])) ||
                (text[i] == '.' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))))
            ++i;
        if (i == text.size()) return true;
    }
    long row = 0, length = 0;
    return qn::eq_is_function_str(text.data(), text.size(), row, length) && static_cast<size_t>(length) == text.size();
}

// The units of a box's content, counted up to two: a run in the function
// or text style is one word; spaces are no unit.
int UnitsOf(const CMlBox* box) {
    int units = 0;
    std::string plain;
    const auto endPlain = [&] {
        if (!plain.empty()) units += OneUnitOfCharacters(plain) ? 1 : 2;
        plain.clear();
    };
    for (int i = 0; i < box->GetNumOfChildren() && units < 2; ++i) {
        const CMlBase* child = box->GetChild(i);
        if (child->GetType() == ML_TYPE_SPACE) continue;
        if (child->GetType() == ML_TYPE_CHARACTER) {
            const auto* run = static_cast<const CMlCharacter*>(child);
            const int style = run->GetAttribute().m_iStyle;
            if (style != ML_STYLE_FUNCTION && style != ML_STYLE_TEXT) {
                plain += run->m_strText;
                continue;
            }
        }
        endPlain();
        ++units;
    }
    endPlain();
    return units;
}

} // namespace

const CMlBox* CMlMultiScript::GroupBase() const {
    if (m_iLeftCount == 0 && m_iRightCount == 0) return nullptr;
    // A box that only holds a box (the QNF readers read a slot's \\B into
    // the slot's own box) or a full-size slot stands for what it holds.
    const CMlBox* box = m_pBaseBox;
    for (int depth = 0; depth < 4 && box->GetNumOfChildren() == 1; ++depth) {
        const CMlBase* only = box->GetChild(0);
        if (const auto* slot = dynamic_cast<const CMlSlot*>(only); slot && slot->m_iTemplateKind == EQTEMP_SLOT_FULL)
            box = slot->m_pBox;
        else if (only->GetType() == ML_TYPE_BOX)
            box = static_cast<const CMlBox*>(only);
        else
            break;
    }
    return UnitsOf(box) >= 2 ? box : nullptr;
}

void CMlMultiScript::AppendQnf(std::string& out, const st_import_param& param) const {
    // A script template around its boxes: the lower first where both are.
    const auto script = [&](int k, const CMlBase* down, const CMlBase* up, int onlyDown, int both) {
        AppendQnfTemplateStart(out, param, k);
        out += "){";
        if (k == onlyDown || k == both) down->AppendQnf(out, param);
        if (k != onlyDown) up->AppendQnf(out, param);
        out += '}';
    };
    for (int i = 0; i < m_iLeftCount; ++i) script(LeftKind(i), LeftDown(i), LeftUp(i), 19, 18);
    // A base of several units goes into a full-size slot: one unit to the
    // layout and to every reader, which set the scripts on the whole of it.
    if (const CMlBox* group = GroupBase()) {
        out += "\\T(" + Dec(EQTEMP_SLOT_FULL) + "){";
        group->AppendQnf(out, param);
        out += '}';
        for (int i = 0; i < m_iRightCount; ++i) script(RightKind(i), RightDown(i), RightUp(i), 16, 15);
        return;
    }
    // The base's children, without the box around them.
    const size_t base = out.size();
    m_pBaseBox->AppendQnf(out, param);
    if (out.size() - base >= 4) {
        out.pop_back();
        out.erase(base, 3);
    } else {
        out.resize(base);
    }
    for (int i = 0; i < m_iRightCount; ++i)
        script(RightKind(i), RightDown(i), RightUp(i), 16, 15);
}

bool CMlMultiScript::IsLatexOperatorWord(const std::string& latex) {
    if (latex.size() < 2 || latex[0] != '\\') return false;
    // A bold name: "\\operatorname{\\mathbf{max}}".
    constexpr std::string_view kBold = "\\operatorname{\\mathbf{";
    if (latex.rfind(kBold, 0) == 0 && latex.size() > kBold.size() + 2 && latex.ends_with("}}"))
        return std::all_of(latex.begin() + kBold.size(), latex.end() - 2,
                           [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
    for (size_t i = 1; i < latex.size(); ++i)
        if (!std::isalpha(static_cast<unsigned char>(latex[i]))) return latex.rfind("\\operatorname{", 0) == 0 &&
                                                                       latex.find('}') == latex.size() - 1;
    return CMlEntities::IsFaceNoneString(latex.substr(1));
}

std::string CMlMultiScript::GenerateLatex(const st_export_param_ltx& param) const {
    auto Lx = [&](const CMlBox* b) { return PutLatexParenthesis(b->GenerateLatex(param), 1); };
    // A function's name takes its scripts bare ("\\sin^{2}"): in braces it
    // would lose the operator's spacing.
    // Its text is only looked at here; the base is written once below.
    std::string bare;
    {
        CMlWarningProbe probe;
        bare = m_pBaseBox->GenerateLatex(param);
    }
    // A script beyond a horizontal brace is the brace's label: as a script
    // of the braced group it would read as a power or an index.
    if (const CMlUnderOver* brace = LabelledBrace()) {
        const std::string shape = brace->GenerateLatex(param);
        const std::string label = Lx(brace->IsOver() ? RightUp(0) : RightDown(0));
        std::string t;
        // The brace is an operator with limits: its script is set over or
        // under it.  The wiki's TeX is given the label as such.
        if (param.iDialect > 1)
            t = (brace->IsOver() ? "\\overset" : "\\underset") + label + "{" + shape + "}";
        else
            t = shape + (brace->IsOver() ? "^" : "_") + label;
        return GenarateLatexAttribute(t, param);
    }
    std::string B = IsLatexOperatorWord(bare) ? m_pBaseBox->GenerateLatex(param) : Lx(m_pBaseBox);
    // Words of a name with spaces between them ("arg max", read from
    // "\\operatorname{arg\\,max}") are one operator's name.
    if (const CMlBox* group = GroupBase()) {
        std::string name;
        bool words = true;
        for (int i = 0; i < group->GetNumOfChildren() && words; ++i) {
            const CMlBase* child = group->GetChild(i);
            if (child->GetType() == ML_TYPE_SPACE) {
                name += child->GenerateLatex(param);
                continue;
            }
            const auto* run = child->GetType() == ML_TYPE_CHARACTER ? static_cast<const CMlCharacter*>(child) : nullptr;
            words = run && run->GetAttribute().m_iStyle == ML_STYLE_FUNCTION &&
                    std::all_of(run->m_strText.begin(), run->m_strText.end(),
                                [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
            if (words) name += run->m_strText;
        }
        if (words && !name.empty()) {
            NoteLatexPackages(0x1);
            B = "\\operatorname{" + name + "}";
        }
    }
    std::string t;
    for (int i = 0; i < m_iLeftCount; ++i) {
        const int k = LeftKind(i);
        if (k == 18) {
            const std::string lo = Lx(LeftDown(i));
            t += "{}_" + lo + "^" + Lx(LeftUp(i));
        } else if (k == 19) {
            t += "{}_" + Lx(LeftDown(i));
        } else if (k == 20) {
            t += "{}^" + Lx(LeftUp(i));
        }
    }
    if (m_iRightCount == 0) t += B;
    for (int i = 0; i < m_iRightCount; ++i) {
        const int k = RightKind(i);
        const std::string head = i == 0 ? B : std::string("{}");
        if (k == 15) {
            const std::string up = Lx(RightUp(i));
            t += head + "_" + Lx(RightDown(i)) + "^" + up;
        } else if (k == 16) {
            t += head + "_" + Lx(RightDown(i));
        } else if (k == 17) {
            t += head + "^" + Lx(RightUp(i));
        }
    }
    return GenarateLatexAttribute(t, param);
}

const CMlUnderOver* CMlMultiScript::LabelledBrace() const {
    if (m_iLeftCount != 0 || m_iRightCount != 1 || m_pBaseBox->GetNumOfChildren() != 1) return nullptr;
    const CMlBase* only = m_pBaseBox->GetChild(0);
    if (only->GetType() != ML_TYPE_UNDER_OVER) return nullptr;
    const auto* brace = static_cast<const CMlUnderOver*>(only);
    if (!brace->IsHorizontalBracket()) return nullptr;
    constexpr int kSubscriptKind = 16, kSuperscriptKind = 17;
    return RightKind(0) == (brace->IsOver() ? kSuperscriptKind : kSubscriptKind) ? brace : nullptr;
}

bool CMlMultiScript::NumberFollows() const {
    const CMlBase* parent = GetParent();
    const CMlTemplate* row = parent ? parent->AsTemplate() : nullptr;
    if (!row) return false;
    const int i = row->IndexOfChild(this);
    const CMlBase* next = i < 0 ? nullptr : row->GetChild(i + 1);
    if (!next || next->GetType() != ML_TYPE_CHARACTER) return false;
    const std::string& text = static_cast<const CMlCharacter*>(next)->m_strText;
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
}

std::string CMlMultiScript::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    std::string B = m_pBaseBox->GenerateAsciiMath(param);
    // A fraction as the base is one group: "1/2^n" would raise the
    // denominator alone.
    if (m_pBaseBox->GetNumOfChildren() == 1 && m_pBaseBox->GetChild(0)->GetType() == ML_TYPE_FRACTION)
        B = "{:" + B + ":}";
    // So is a group of several units ("{AB}^{-1}"): "AB^(-1)" would raise B alone.
    if (GroupBase()) B = "{:" + B + ":}";
    return AsciiMathOnBase(B, param);
}

bool CMlMultiScript::IsAsciiMathFunction() const {
    if (m_iLeftCount != 0 || m_iRightCount == 0) return false;
    const CMlTemplate* box = m_pBaseBox;
    while (box->GetNumOfChildren() == 1 && box->GetChild(0)->GetType() == ML_TYPE_BOX)
        box = box->GetChild(0)->AsTemplate();
    return box->GetNumOfChildren() == 1 && box->GetChild(0)->IsAsciiMathFunction();
}

bool CMlMultiScript::IsScriptedNormBar() const {
    if (m_iLeftCount != 0 || m_iRightCount == 0) return false;
    const CMlTemplate* box = m_pBaseBox;
    while (box->GetNumOfChildren() == 1 && box->GetChild(0)->GetType() == ML_TYPE_BOX)
        box = box->GetChild(0)->AsTemplate();
    return box->GetNumOfChildren() == 1 && box->GetChild(0)->IsNormBar() && !box->GetChild(0)->IsPhantomContent();
}

std::string CMlMultiScript::AsciiMathOnBase(const std::string& base, const st_export_param_asciimath& param) const {
    auto P = [&](const CMlBox* b) { return AsciiMathArgument(b->GenerateAsciiMath(param)); };
    // A script on nothing stands on an empty group: a bare "_" or "{}" is
    // a character to a reader.
    const std::string B = TrimString(base).empty() ? std::string("{::}") : base;
    std::string t;
    for (int i = 0; i < m_iLeftCount; ++i) {
        const int k = LeftKind(i);
        if (k == 18) {
            const std::string lo = P(LeftDown(i));
            t += "{::}_" + lo + "^" + P(LeftUp(i));
        } else if (k == 19) {
            t += "{::}_" + P(LeftDown(i));
        } else if (k == 20) {
            t += "{::}^" + P(LeftUp(i));
        }
    }
    if (m_iRightCount == 0) t += base;
    for (int i = 0; i < m_iRightCount; ++i) {
        const int k = RightKind(i);
        const std::string head = i == 0 ? B : std::string("{::}");
        if (k == 15) {
            const std::string up = P(RightUp(i));
            t += head + "_" + P(RightDown(i)) + "^" + up;
        } else if (k == 16) {
            t += head + "_" + P(RightDown(i));
        } else if (k == 17) {
            t += head + "^" + P(RightUp(i));
        }
    }
    // A bare script ends at a blank when a number follows: "log_2 8", not "log_28".
    if (!t.empty() && std::isalnum(static_cast<unsigned char>(t.back())) && NumberFollows()) t += ' ';
    return t;
}

std::string CMlMultiScript::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    // A label beyond a brace: the shape's own head around the braced body
    // and the label over or under it, as for the brace template.
    if (const CMlUnderOver* brace = LabelledBrace()) {
        const bool over = brace->IsOver();
        const int shape = brace->m_iVariableKind;
        const char* head = shape == EQV_OVERBRACKET || shape == EQV_UNDERBRACKET ? "Bracket"
                           : shape == EQV_OVERPAREN || shape == EQV_UNDERPAREN   ? "Parenthesis"
                                                                                 : "Brace";
        const std::string body = RemoveParenthesisAndTrim(brace->m_pBaseBox->GenerateWolframAlpha(param));
        const std::string label = TrimString((over ? RightUp(0) : RightDown(0))->GenerateWolframAlpha(param));
        return std::string(over ? "OverScript[Over" : "UnderScript[Under") + head + "[" + body + "]," + label + "]";
    }
    std::string B = m_pBaseBox->GenerateWolframAlpha(param);
    const bool log = B == " log ";
    if (!m_pBaseBox->HasSingleLetter()) B = "(" + B + ")";
    auto P = [&](const CMlBox* b) { return PutAsciiMathParenthesis(b->GenerateWolframAlpha(param)); };
    // One script pair: "_" and "^" after the base, which WolframAlpha reads.
    auto Pair = [&](int kind, const CMlBox* down, const CMlBox* up) -> std::string {
        switch (kind) {
        case 15:
        case 18: {
            const std::string u = P(up);
            return "_" + P(down) + "^" + u;
        }
        case 16:
        case 19: return "_" + P(down);
        case 17:
        case 20: return "^" + P(up);
        default: return {};
        }
    };
    if (m_iLeftCount > 0 || m_iRightCount != 1) {
        // WolframAlpha has no scripts before a base, nor several pairs after
        // one: the pairs are written in reading order around the base (the
        // left ones before it, each further right one after a blank), and
        // the warning says so.
        SetWarning("Scripts were written in reading order around their base", "script");
        std::string t;
        for (int i = 0; i < m_iLeftCount; ++i)
            t += Pair(LeftKind(i), LeftDown(i), LeftUp(i));
        t += B;
        for (int i = 0; i < m_iRightCount; ++i)
            t += (i > 0 ? " " : "") + Pair(RightKind(i), RightDown(i), RightUp(i));
        return t;
    }
    // A logarithm's base is written with "_" so that it cannot be read as
    // the argument: " log_2", " log_(10)".
    if (log && RightKind(0) == 16) return " log_" + P(RightDown(0));
    const std::string pair = Pair(RightKind(0), RightDown(0), RightUp(0));
    return pair.empty() ? std::string() : B + pair;
}

bool CMlMultiScript::CheckIsWolframAlphaLog(const st_export_param_asciimath& param) const {
    if (m_iLeftCount != 0 || m_iRightCount != 1 || RightKind(0) != 16) return false;
    // The base is written again in the row: its warnings count then.
    CMlWarningProbe probe;
    return m_pBaseBox->GenerateWolframAlpha(param) == " log ";
}

std::string CMlMultiScript::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    const std::string S = m_pBaseBox->GenerateMathSpeech(param);
    auto End = [&](const char* w) { return param.bAllEndClause == 1 ? AddDash(w, param, 1) : std::string(","); };
    // A label beyond a brace is said over or under the brace, as the
    // brace template with its label is.
    if (const CMlUnderOver* brace = LabelledBrace()) {
        const bool over = brace->IsOver();
        const std::string label = (over ? RightUp(0) : RightDown(0))->GenerateMathSpeech(param);
        return AddDash(over ? "overscript" : "underscript", param, 2) + S + AddDash(over ? "over" : "under", param, 3) +
               label + End(over ? "end overscript" : "end underscript");
    }
    if (m_iLeftCount > 0 || m_iRightCount != 1) {
        // Scripts before the base, or several pairs after it (¹⁴C, a
        // tensor's indices): each pair is said in reading order, the left
        // ones as "left sub" and "left super" before the base.
        auto Pair = [&](int kind, const CMlBox* down, const CMlBox* up, bool left) -> std::string {
            const std::string sub = left ? "left sub" : "sub";
            const std::string super = left ? "left super" : "super";
            switch (kind) {
            case 15:
            case 18: {
                const std::string D = down->GenerateMathSpeech(param);
                return AddDash(sub, param, 2) + D + AddDash(super, param, 3) + up->GenerateMathSpeech(param) +
                       End(left ? "end left subsuper" : "end subsuper");
            }
            case 16:
            case 19:
                return AddDash(sub, param, 2) + down->GenerateMathSpeech(param) +
                       End(left ? "end left sub" : "end sub");
            case 17:
            case 20:
                return AddDash(super, param, 2) + up->GenerateMathSpeech(param) +
                       End(left ? "end left super" : "end super");
            default: return {};
            }
        };
        std::string t;
        for (int i = 0; i < m_iLeftCount; ++i) {
            const std::string pair = Pair(LeftKind(i), LeftDown(i), LeftUp(i), true);
            if (!pair.empty()) t += pair + " ";
        }
        t += S;
        for (int i = 0; i < m_iRightCount; ++i) {
            const std::string pair = Pair(RightKind(i), RightDown(i), RightUp(i), false);
            if (!pair.empty()) t += " " + pair;
        }
        return t;
    }
    switch (RightKind(0)) {
    case 15: {
        const std::string D = RightDown(0)->GenerateMathSpeech(param);
        const std::string U = RightUp(0)->GenerateMathSpeech(param);
        return S + AddDash("sub", param, 3) + D + AddDash("super", param, 3) + U + End("end subsuper");
    }
    case 16: return S + AddDash("sub", param, 3) + RightDown(0)->GenerateMathSpeech(param) + End("end sub");
    case 17: {
        const std::string U = RightUp(0)->GenerateMathSpeech(param);
        if (U == "2") return S + AddDash("squared", param, 1) + " ";
        if (U == "3") return S + AddDash("cubed", param, 1);
        return S + AddDash("to the power of", param, 3) + U + ",";
    }
    default: return {};
    }
}

void CMlMultiScript::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}
