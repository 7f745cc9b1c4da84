#include "MathMLConvert/elements/CMlUnderOver.h"

#include "MathMLConvert/elements/MlElemUtil.h"

using namespace mlelem;

CMlUnderOver::CMlUnderOver(int templateKind, int variableKind)
    : m_iTemplateKind(templateKind), m_iVariableKind(variableKind), m_pBaseBox(new CMlBox())
{
    m_iType = ML_TYPE_UNDER_OVER;
    AddChild(m_pBaseBox);
}

void CMlUnderOver::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force)
{
    PhantomColorComposite(this, color, colorIndex, force);
}

std::string CMlUnderOver::GroupDetail(int v)
{
    switch (v) {
    case 69: case 71: case 73: case 75: case 77: case 83: case 85: case 87: case 89: return "under variable";
    case 70: case 72: case 74: case 76: case 78: case 84: case 86: case 88: case 90: return "over variable";
    default: return "under-over variable";
    }
}

bool CMlUnderOver::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                                  const st_export_param& param) const
{
    const std::string e = CMlEntities::GetVariableEntity(m_iVariableKind, param.iEntityMode);
    const int k = m_iTemplateKind;
    if (k < 43 || k > 46) return true;
    CMlXMLElement target = MakePresentationSementicsStyle(bContent, doc, parent);
    if (e == "?") {
        // A shape without a MathML character: the base is written alone, and
        // the rest of the equation goes on.
        const char* text = "The Variable is not supported. Ignored.";
        if (param.bWarningComment == 1) AppendWarningComment(text, m_iVariableKind, doc, parent);
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning(text, m_iVariableKind);
        return m_pBaseBox->GenerateMathML(doc, target, false, true, param);
    }
    const bool under = k == 43 || k == 45;
    CMlXMLElement el = AppendElement(doc, target, under ? "munder" : "mover");
    SetAttr(el, under ? "accentunder" : "accent", "true");
    if (!m_pBaseBox->GenerateMathML(doc, el, false, true, param)) return false;
    CMlXMLElement mo = AppendElement(doc, el, "mo");
    AppendEntityReference(e, doc, mo);
    return true;
}

std::string CMlUnderOver::GenerateQnf(const st_import_param& param) const
{
    return "\\T" + GenerateQnfTemplateAttribute(param) + "(" + Dec(m_iTemplateKind) + "){" +
           m_pBaseBox->GenerateQnf(param) + "\\V" + GenerateQnfAttribute(param, 1, true) + "(" +
           Dec(m_iVariableKind) + ")}";
}

std::string CMlUnderOver::GenerateLatex(const st_export_param_ltx& param) const
{
    const int k = m_iTemplateKind;
    const int v = m_iVariableKind;
    const std::string B = PutLatexParenthesis(m_pBaseBox->GenerateLatex(param), 1);
    if (k < 43 || k > 46) return GenarateLatexAttribute("", param);
    const bool wiki = param.iDialect > 1;
    const bool ams = !wiki && (param.ulPackages & 0x1);
    const bool mn = !wiki && (param.ulPackages & 0x80);

    std::string cmd;       // written when set
    std::string detail;    // not converted otherwise
    uint32_t missing = 0;  // package whose absence refused it
    bool modeRefused = false;
    auto need = [&](bool ok, uint32_t bit, const char* text, const char* det) {
        if (ok) {
            cmd = text;
        } else {
            detail = det;
            if (wiki) modeRefused = true;
            else missing = bit;
        }
    };
    switch (k) {
    case 43:
        if (v == 29) need(ams, 0x1, "\\underleftarrow", "under left arrow");
        else if (v == 30) need(ams, 0x1, "\\underrightarrow", "under right arrow");
        else if (v == 31) need(ams, 0x1, "\\underleftrightarrow", "under left right arrow");
        else if (v == 52) detail = "under left down harpoon";
        else if (v == 54) detail = "under right down harpoon";
        break;
    case 44:
        if (v == 29) cmd = "\\overleftarrow";
        else if (v == 30) cmd = "\\overrightarrow";
        else if (v == 31) need(ams, 0x1, "\\overleftrightarrow", "over left right arrow");
        else if (v == 51) need(mn, 0x80, "\\overleftharpoon", "over left harpoon up");
        else if (v == 53) need(mn, 0x80, "\\overrightharpoon", "over right harpoon up");
        break;
    case 45:
        if (v == 16) cmd = "\\underbrace";
        else if (v == 18) detail = "under bracket";
        else if (v == 20) detail = "under parenthesis";
        else if (v == 23) cmd = "\\underline";
        else if (v == 25) return GenarateLatexAttribute("\\underline{\\underline" + B + "}", param);
        break;
    case 46:
        if (v == 15) cmd = "\\overbrace";
        else if (v == 17) detail = "over bracket";
        else if (v == 19) detail = "over parentheses";
        else if (v == 23) cmd = "\\overline";
        else if (v == 25) return GenarateLatexAttribute("\\overline{\\overline" + B + "}", param);
        else if (v == 41) {
            if (!wiki) cmd = "\\widetilde";
            else {
                detail = "over tilde";
                modeRefused = true;
            }
        } else if (v == 42) cmd = "\\widehat";
        break;
    default: break;
    }
    if (!cmd.empty()) return GenarateLatexAttribute(cmd + B, param);
    if (detail.empty()) detail = GroupDetail(v);
    if (!modeRefused && missing) detail += GetAvailablePackageComment(missing);
    return LatexNotConverted(param, detail);
}

std::string CMlUnderOver::GenerateAsciiMath(const st_export_param_asciimath& param) const
{
    const int k = m_iTemplateKind;
    const int v = m_iVariableKind;
    const std::string P = PutAsciiMathParenthesis(m_pBaseBox->GenerateAsciiMath(param));
    if (k < 43 || k > 46) return {};
    if (k == 44 && v == 30) return "vec" + P;
    if (k == 45 && v == 23) return "ul" + P;
    if (k == 46 && v == 23) return "bar" + P;
    if (k == 46 && v == 42) return "hat" + P;
    std::string d;
    if (k == 43) {
        if (v == 29) d = "under left arrow";
        else if (v == 30) d = "under right arrow";
        else if (v == 31) d = "under left right arrow";
        else if (v == 52) d = "under left down harpoon";
        else if (v == 54) d = "under right down harpoon";
    } else if (k == 44) {
        if (v == 29) d = "over left arrow";
        else if (v == 31) d = "over left right arrow";
        else if (v == 51) d = "over left harpoon up";
        else if (v == 53) d = "over right harpoon up";
    } else if (k == 45) {
        if (v == 16) d = "under brace";
        else if (v == 18) d = "under bracket";
        else if (v == 20) d = "under parenthesis";
        else if (v == 25) d = "under double line";
    } else {
        if (v == 15) d = "over brace";
        else if (v == 17) d = "over bracket";
        else if (v == 19) d = "over parentheses";
        else if (v == 25) d = "over double line";
        else if (v == 41) d = "over tilde";
    }
    WarnNotConverted(d.empty() ? GroupDetail(v) : d);
    return {};
}

std::string CMlUnderOver::GenerateWolframAlpha(const st_export_param_asciimath& param) const
{
    const int k = m_iTemplateKind;
    const int v = m_iVariableKind;
    const std::string T = TrimString(m_pBaseBox->GenerateWolframAlpha(param));
    if (k == 43 || k == 44) {
        std::string S;
        switch (v) {
        case 29: S = "\\[LeftArrow]"; break;
        case 30: S = "\\[RightArrow]"; break;
        case 31: S = "\\[LeftRightArrow]"; break;
        case 51: if (k == 44) S = "\\[LeftVector]"; break;
        case 52: if (k == 43) S = "\\[DownLeftVector]"; break;
        case 53: if (k == 44) S = "\\[RightVector]"; break;
        case 54: if (k == 43) S = "\\[DownRightVector]"; break;
        default: break;
        }
        if (S.empty()) WarnNotConverted(GroupDetail(v));
        return std::string(k == 43 ? "UnderScript[" : "OverScript[") + T + "," + S + "]";
    }
    if (k == 45 || k == 46) {
        std::string d;
        if (k == 45) {
            if (v == 16) d = "under brace";
            else if (v == 18) d = "under bracket";
            else if (v == 20) d = "under parenthesis";
            else if (v == 23) d = "under line";
            else if (v == 25) d = "under double line";
        } else {
            if (v == 15) d = "over brace";
            else if (v == 17) d = "over bracket";
            else if (v == 19) d = "over parentheses";
            else if (v == 23) d = "over line";
            else if (v == 25) d = "over double line";
            else if (v == 41) d = "over tilde";
            else if (v == 42) d = "over hat";
        }
        WarnNotConverted(d.empty() ? GroupDetail(v) : d);
    }
    return {};
}

std::string CMlUnderOver::GenerateMathSpeech(const st_export_param_mathspeech& param) const
{
    const int k = m_iTemplateKind;
    const int v = m_iVariableKind;
    const std::string S = m_pBaseBox->GenerateMathSpeech(param);
    if (k < 43 || k > 46) return {};
    std::string w;
    if (k == 43 || k == 44) {
        if (v == 29) w = "left arrow";
        else if (v == 30) w = "right arrow";
        else if (v == 31) w = "right left arrow";
    } else if (k == 45) {
        if (v == 16) w = "under curly bracket";
        else if (v == 18) w = "under bracket";
        else if (v == 20) w = "under parenthesis";
        else if (v == 23) w = "bar";
    } else {
        if (v == 15) w = "over curly bracket";
        else if (v == 17) w = "over bracket";
        else if (v == 19) w = "over parenthesis";
        else if (v == 23) w = "bar";
        else if (v == 41) w = "tilda";
        else if (v == 42) w = "hat";
    }
    if (w.empty()) {
        std::string d;
        if (k == 43 && v == 52) d = "under left down harpoon";
        else if (k == 43 && v == 54) d = "under right down harpoon";
        else if (k == 44 && v == 51) d = "over left harpoon up";
        else if (k == 44 && v == 53) d = "over right harpoon up";
        else if (k == 45 && v == 25) d = "under double line";
        else if (k == 46 && v == 25) d = "over double line";
        else d = GroupDetail(v);
        WarnNotConverted(d);
        return {};
    }
    const bool under = k == 43 || k == 45;
    std::string t = AddDash(under ? "underscript" : "overscript", param, 2) + S +
                    AddDash(under ? "under" : "over", param, 3) + AddDash(w, param, 0);
    if (param.bAllEndClause == 1) t += AddDash(under ? "end underscript" : "end overscript", param, 1);
    else t += ",";
    return t;
}
