/*
 * Writes a base box with one arrow, line, brace, tilde or hat above or below it. Two numbers steer
 * the output: the template kind gives the side and tells arrows from other shapes, the variable
 * kind gives the shape itself. The text writers generate the base first and then look the pair up;
 * a shape the format lacks raises a warning. Brackets and parentheses are a middle case in LaTeX
 * and AsciiMath, where they become the brace of their side.
 */
#include "MathMLConvert/elements/CMlUnderOver.h"

#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/EquationKinds.h"

using namespace mlelem;

// Both numbers are stored as given and not checked here, so the writers have to cope with a pair
// that does not match. The base box is registered as a child and also kept in m_pBaseBox; both
// routes lead to the same object.
CMlUnderOver::CMlUnderOver(int templateKind, int variableKind)
    : m_iTemplateKind(templateKind), m_iVariableKind(variableKind), m_pBaseBox(new CMlBox()) {
    m_iType = ML_TYPE_UNDER_OVER;
    AddChild(m_pBaseBox);
}

void CMlUnderOver::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}

// Fallback wording for warnings when no precise name fits. Among the listed values the odd numbers
// are under shapes and the even ones over shapes; 79 to 82 are not listed and get the neutral
// wording, as does a number outside the lists.
std::string CMlUnderOver::GroupDetail(int v) {
    switch (v) {
    case 69:
    case 71:
    case 73:
    case 75:
    case 77:
    case 83:
    case 85:
    case 87:
    case 89: return "under variable";
    case 70:
    case 72:
    case 74:
    case 76:
    case 78:
    case 84:
    case 86:
    case 88:
    case 90: return "over variable";
    default: return "under-over variable";
    }
}

// An arrow above the base is a template kind of its own (EQTEMP_OVERARROW), so the answer for it
// is false.
bool CMlUnderOver::IsOver() const { return m_iTemplateKind == EQTEMP_OVER; }

// Side and shape have to agree. An over brace stored with the under template is no horizontal
// bracket here, and the LaTeX, AsciiMath and speech writers then report it as a shape they do not
// know.
bool CMlUnderOver::IsHorizontalBracket() const {
    const int v = m_iVariableKind;
    if (m_iTemplateKind == EQTEMP_OVER) return v == EQV_OVERBRACE || v == EQV_OVERBRACKET || v == EQV_OVERPAREN;
    if (m_iTemplateKind == EQTEMP_UNDER) return v == EQV_UNDERBRACE || v == EQV_UNDERBRACKET || v == EQV_UNDERPAREN;
    return false;
}

// Braces give an empty string, which WrittenAsBrace takes as the sign that nothing was substituted
// and no warning is due.
std::string CMlUnderOver::BracketDetail() const {
    switch (m_iVariableKind) {
    case EQV_OVERBRACKET: return "horizontal over bracket";
    case EQV_OVERPAREN: return "horizontal over parentheses";
    case EQV_UNDERBRACKET: return "horizontal under bracket";
    case EQV_UNDERPAREN: return "horizontal under parentheses";
    default: return {};
    }
}

std::string CMlUnderOver::WrittenAsBrace(const st_export_param_ltx* param) const {
    const std::string detail = BracketDetail();
    if (detail.empty()) return {};
    // The warning does not depend on param. The returned comment line does, and the LaTeX caller
    // has to put it in front of the command.
    SetWarning("Written as a brace, the nearest shape the format has", detail);
    if (param && param->bWarningComment == 1)
        return AppendLatexWarningComment("Written as a brace", detail, LineEnd(*param));
    return {};
}

bool CMlUnderOver::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                                  const st_export_param& param) const {
    const std::string e = CMlEntities::GetVariableEntity(m_iVariableKind, param.iEntityMode);
    const int k = m_iTemplateKind;
    // The range test relies on the template kinds being consecutive numbers, 43 to 46. Another
    // kind writes nothing and still reports success.
    if (k < EQTEMP_UNDERARROW || k > EQTEMP_OVER) return true;
    CMlXMLElement target = MakePresentationSementicsStyle(bContent, doc, parent);
    if (e == "?") {
        // A shape without a MathML character: the base is written alone, and
        // the rest of the equation goes on.
        const char* text = "The Variable is not supported. Ignored.";
        // The comment is appended to parent, not to target, and only on request; the warning is
        // raised either way.
        if (param.bWarningComment == 1) AppendWarningComment(text, m_iVariableKind, doc, parent);
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning(text, m_iVariableKind);
        return m_pBaseBox->GenerateMathML(doc, target, false, true, param);
    }
    const bool under = k == EQTEMP_UNDERARROW || k == EQTEMP_UNDER;
    // munder and mover read their children by position, base first and script second, so the base
    // has to be generated before the mo is appended. The accent attribute keeps the shape close to
    // the base and at full script size.
    CMlXMLElement el = AppendElement(doc, target, under ? PlainName("munder") : PlainName("mover"));
    SetAttr(el, under ? PlainName("accentunder") : PlainName("accent"), "true");
    if (!m_pBaseBox->GenerateMathML(doc, el, false, true, param)) return false;
    // The shape spans its whole base: a browser stretches an operator only
    // when told, and would otherwise set the bar or brace at its own width.
    CMlXMLElement mo = AppendElement(doc, el, "mo");
    SetAttr(mo, "stretchy", "true");
    AppendEntityReference(e, doc, mo);
    return true;
}

// The order is template number, base, then the shape number after \V, all inside one pair of
// braces; for shape 70 the text ends in (70)}. The parenthesis in "){" closes the template number
// begun by AppendQnfTemplateStart.
void CMlUnderOver::AppendQnf(std::string& out, const st_import_param& param) const {
    AppendQnfTemplateStart(out, param, m_iTemplateKind);
    out += "){";
    m_pBaseBox->AppendQnf(out, param);
    out += "\\V";
    AppendQnfAttribute(out, param, 1, true);
    out += '(';
    AppendDec(out, m_iVariableKind);
    out += ")}";
}

std::string CMlUnderOver::GenerateLatex(const st_export_param_ltx& param) const {
    const int k = m_iTemplateKind;
    const int v = m_iVariableKind;
    // B has to bring its own braces, since commands are put straight in front of it: \overline and
    // {x} give \overline{x}. It is built before the range test, so the base is walked even when
    // its text is then dropped.
    const std::string B = PutLatexParenthesis(m_pBaseBox->GenerateLatex(param), 1);
    if (k < EQTEMP_UNDERARROW || k > EQTEMP_OVER) return GenarateLatexAttribute("", param);
    const bool wiki = param.iDialect > 1;
    // On a wiki (dialect above 1) both flags are false whatever ulPackages holds, so need()
    // refuses every command it is asked for there.
    const bool ams = !wiki && (param.ulPackages & 0x1);
    const bool mn = !wiki && (param.ulPackages & 0x80);

    std::string cmd;      // written when set
    std::string detail;   // not converted otherwise
    uint32_t missing = 0; // package whose absence refused it
    bool modeRefused = false;
    // Sets either cmd or detail, never both. On refusal, a wiki sets modeRefused, while other
    // dialects remember the bit of the absent package. For example, \overleftharpoon without bit
    // 0x80 leaves cmd empty and missing = 0x80, so the end of the method writes the base with a
    // warning that carries the package hint.
    auto need = [&](bool ok, uint32_t bit, const char* text, const char* det) {
        if (ok) {
            cmd = text;
        } else if (!wiki && bit == 0x1) {
            // amsmath's arrows are written all the same: a document gets the
            // package, a formula alone says that it needs it.
            cmd = text;
            NoteLatexPackages(bit);
            if (param.bDocument != 1)
                SetWarning("The LaTeX command needs a package", text + GetAvailablePackageComment(bit));
        } else {
            detail = det;
            if (wiki)
                modeRefused = true;
            else
                missing = bit;
        }
    };
    switch (k) {
    case EQTEMP_UNDERARROW:
        // Harpoons below the base have no command here: only detail is set, and missing stays 0,
        // so no package hint follows.
        if (v == EQV_LEFTARROW)
            need(ams, 0x1, "\\underleftarrow", "under left arrow");
        else if (v == EQV_RIGHTARROW)
            need(ams, 0x1, "\\underrightarrow", "under right arrow");
        else if (v == EQV_LEFTRIGHTARROW)
            need(ams, 0x1, "\\underleftrightarrow", "under left right arrow");
        else if (v == EQV_LEFT_HARPOON_DOWN)
            detail = "under left down harpoon";
        else if (v == EQV_RIGHT_HARPOON_DOWN)
            detail = "under right down harpoon";
        break;
    case EQTEMP_OVERARROW:
        // \overleftarrow and \overrightarrow belong to standard LaTeX and skip need();
        // \overleftrightarrow comes from amsmath.
        if (v == EQV_LEFTARROW)
            cmd = "\\overleftarrow";
        else if (v == EQV_RIGHTARROW)
            cmd = "\\overrightarrow";
        else if (v == EQV_LEFTRIGHTARROW)
            need(ams, 0x1, "\\overleftrightarrow", "over left right arrow");
        else if (v == EQV_LEFT_HARPOON_UP)
            need(mn, 0x80, "\\overleftharpoon", "over left harpoon up");
        else if (v == EQV_RIGHT_HARPOON_UP)
            need(mn, 0x80, "\\overrightharpoon", "over right harpoon up");
        break;
    case EQTEMP_UNDER:
        if (v == EQV_UNDERBRACE)
            cmd = "\\underbrace";
        else if (IsHorizontalBracket())
            return WrittenAsBrace(&param) + GenarateLatexAttribute("\\underbrace" + B, param);
        else if (v == EQV_HLINE)
            cmd = "\\underline";
        else if (v == EQV_HDOUBLE_LINE)
            return GenarateLatexAttribute("\\underline{\\underline" + B + "}", param);
        break;
    case EQTEMP_OVER:
        if (v == EQV_OVERBRACE)
            cmd = "\\overbrace";
        else if (IsHorizontalBracket())
            return WrittenAsBrace(&param) + GenarateLatexAttribute("\\overbrace" + B, param);
        else if (v == EQV_HLINE)
            cmd = "\\overline";
        else if (v == EQV_HDOUBLE_LINE)
            return GenarateLatexAttribute("\\overline{\\overline" + B + "}", param);
        else if (v == EQV_OVERTILDE) {
            // The tilde is refused by dialect, not for want of a package, so the wiki warning
            // names it without a package hint.
            if (!wiki)
                cmd = "\\widetilde";
            else {
                detail = "over tilde";
                modeRefused = true;
            }
        } else if (v == EQV_OVERHAT)
            cmd = "\\widehat";
        break;
    default: break;
    }
    // A command, once set, settles the result. Past this line the shape is lost, and a number that
    // matched no case is worded by its group, such as "over variable".
    if (!cmd.empty()) return GenarateLatexAttribute(cmd + B, param);
    if (detail.empty()) detail = GroupDetail(v);
    if (!modeRefused && missing) detail += GetAvailablePackageComment(missing);
    // The line or bracket is said; the base stays.
    return LatexNotConverted(param, detail) + GenarateLatexAttribute(B, param);
}

std::string CMlUnderOver::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    const int k = m_iTemplateKind;
    const int v = m_iVariableKind;
    // P is the base in a form that can follow a word directly, as in "ul" + P. The vector and the
    // overset or underset forms start from the plain base text instead.
    const std::string P = AsciiMathArgument(m_pBaseBox->GenerateAsciiMath(param));
    if (k < EQTEMP_UNDERARROW || k > EQTEMP_OVER) return {};
    if (k == EQTEMP_OVERARROW && v == EQV_RIGHTARROW) return AsciiMathVector(m_pBaseBox->GenerateAsciiMath(param));
    // The other arrows are set over or under the base as their signs.
    if (k == EQTEMP_OVERARROW || k == EQTEMP_UNDERARROW) {
        // On x, a left arrow above gives overset(larr)(x) and one below gives underset(larr)(x).
        // Harpoons match no name here, leave arrow null and fall through to the warning at the
        // end.
        const char* arrow = v == EQV_LEFTARROW        ? "larr"
                            : v == EQV_RIGHTARROW     ? "rarr"
                            : v == EQV_LEFTRIGHTARROW ? "harr"
                                                      : nullptr;
        if (arrow)
            return std::string(k == EQTEMP_OVERARROW ? "overset(" : "underset(") + arrow + ")(" +
                   TrimString(m_pBaseBox->GenerateAsciiMath(param)) + ")";
    }
    if (k == EQTEMP_UNDER && v == EQV_HLINE) return "ul" + P;
    if (k == EQTEMP_OVER && v == EQV_HLINE) return "bar" + P;
    if (k == EQTEMP_OVER && v == EQV_OVERHAT) return "hat" + P;
    // Braces and the wide tilde have AsciiMath words of their own; the
    // brackets and parentheses are written as the brace of their side.
    if (k == EQTEMP_UNDER && v == EQV_UNDERBRACE) return "ubrace" + P;
    if (k == EQTEMP_OVER && v == EQV_OVERBRACE) return "obrace" + P;
    // Plain braces have already returned, so brackets and parentheses are what is left. Called
    // without param, WrittenAsBrace raises the warning and returns no text.
    if (IsHorizontalBracket()) {
        WrittenAsBrace();
        return (IsOver() ? "obrace" : "ubrace") + P;
    }
    if (k == EQTEMP_OVER && v == EQV_OVERTILDE) return "tilde" + P;
    // From here on d only words the warning; the result is the base alone. Harpoons and double
    // lines end up here.
    std::string d;
    if (k == EQTEMP_UNDERARROW) {
        if (v == EQV_LEFTARROW)
            d = "under left arrow";
        else if (v == EQV_RIGHTARROW)
            d = "under right arrow";
        else if (v == EQV_LEFTRIGHTARROW)
            d = "under left right arrow";
        else if (v == EQV_LEFT_HARPOON_DOWN)
            d = "under left down harpoon";
        else if (v == EQV_RIGHT_HARPOON_DOWN)
            d = "under right down harpoon";
    } else if (k == EQTEMP_OVERARROW) {
        if (v == EQV_LEFTARROW)
            d = "over left arrow";
        else if (v == EQV_LEFTRIGHTARROW)
            d = "over left right arrow";
        else if (v == EQV_LEFT_HARPOON_UP)
            d = "over left harpoon up";
        else if (v == EQV_RIGHT_HARPOON_UP)
            d = "over right harpoon up";
    } else if (k == EQTEMP_UNDER) {
        if (v == EQV_UNDERBRACE)
            d = "under brace";
        else if (v == EQV_UNDERBRACKET)
            d = "under bracket";
        else if (v == EQV_UNDERPAREN)
            d = "under parenthesis";
        else if (v == EQV_HDOUBLE_LINE)
            d = "under double line";
    } else {
        if (v == EQV_OVERBRACE)
            d = "over brace";
        else if (v == EQV_OVERBRACKET)
            d = "over bracket";
        else if (v == EQV_OVERPAREN)
            d = "over parentheses";
        else if (v == EQV_HDOUBLE_LINE)
            d = "over double line";
        else if (v == EQV_OVERTILDE)
            d = "over tilde";
    }
    WarnNotConverted(d.empty() ? GroupDetail(v) : d);
    return P;
}

std::string CMlUnderOver::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    const int k = m_iTemplateKind;
    const int v = m_iVariableKind;
    // No range test guards this writer: a template kind outside the four passes both blocks below
    // and yields the base text without a warning.
    const std::string T = TrimString(m_pBaseBox->GenerateWolframAlpha(param));
    if (k == EQTEMP_UNDERARROW || k == EQTEMP_OVERARROW) {
        std::string S;
        // A harpoon counts only on its own side, the up forms above and the down forms below; on
        // the other side S stays empty and the warning is raised. A right arrow above x gives
        // OverScript[x,\[RightArrow]].
        switch (v) {
        case EQV_LEFTARROW: S = "\\[LeftArrow]"; break;
        case EQV_RIGHTARROW: S = "\\[RightArrow]"; break;
        case EQV_LEFTRIGHTARROW: S = "\\[LeftRightArrow]"; break;
        case EQV_LEFT_HARPOON_UP:
            if (k == EQTEMP_OVERARROW) S = "\\[LeftVector]";
            break;
        case EQV_LEFT_HARPOON_DOWN:
            if (k == EQTEMP_UNDERARROW) S = "\\[DownLeftVector]";
            break;
        case EQV_RIGHT_HARPOON_UP:
            if (k == EQTEMP_OVERARROW) S = "\\[RightVector]";
            break;
        case EQV_RIGHT_HARPOON_DOWN:
            if (k == EQTEMP_UNDERARROW) S = "\\[DownRightVector]";
            break;
        default: break;
        }
        if (S.empty()) WarnNotConverted(GroupDetail(v));
        return std::string(k == EQTEMP_UNDERARROW ? "UnderScript[" : "OverScript[") + T + "," + S + "]";
    }
    if (k == EQTEMP_UNDER || k == EQTEMP_OVER) {
        // This block only picks the words of the warning. Even a single line or a hat is not
        // carried over, so x with a bar comes out as x.
        std::string d;
        if (k == EQTEMP_UNDER) {
            if (v == EQV_UNDERBRACE)
                d = "under brace";
            else if (v == EQV_UNDERBRACKET)
                d = "under bracket";
            else if (v == EQV_UNDERPAREN)
                d = "under parenthesis";
            else if (v == EQV_HLINE)
                d = "under line";
            else if (v == EQV_HDOUBLE_LINE)
                d = "under double line";
        } else {
            if (v == EQV_OVERBRACE)
                d = "over brace";
            else if (v == EQV_OVERBRACKET)
                d = "over bracket";
            else if (v == EQV_OVERPAREN)
                d = "over parentheses";
            else if (v == EQV_HLINE)
                d = "over line";
            else if (v == EQV_HDOUBLE_LINE)
                d = "over double line";
            else if (v == EQV_OVERTILDE)
                d = "over tilde";
            else if (v == EQV_OVERHAT)
                d = "over hat";
        }
        WarnNotConverted(d.empty() ? GroupDetail(v) : d);
    }
    return T;
}

std::string CMlUnderOver::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    const int k = m_iTemplateKind;
    const int v = m_iVariableKind;
    const std::string S = m_pBaseBox->GenerateMathSpeech(param);
    if (k < EQTEMP_UNDERARROW || k > EQTEMP_OVER) return {};
    std::string w;
    // The arrow words name no side, because the phrases put around them at the end already say
    // under or over.
    if (k == EQTEMP_UNDERARROW || k == EQTEMP_OVERARROW) {
        if (v == EQV_LEFTARROW)
            w = "left arrow";
        else if (v == EQV_RIGHTARROW)
            w = "right arrow";
        else if (v == EQV_LEFTRIGHTARROW)
            w = "right left arrow";
    } else if (k == EQTEMP_UNDER) {
        if (v == EQV_UNDERBRACE)
            w = "under curly bracket";
        else if (v == EQV_UNDERBRACKET)
            w = "under bracket";
        else if (v == EQV_UNDERPAREN)
            w = "under parenthesis";
        else if (v == EQV_HLINE)
            w = "bar";
    } else {
        if (v == EQV_OVERBRACE)
            w = "over curly bracket";
        else if (v == EQV_OVERBRACKET)
            w = "over bracket";
        else if (v == EQV_OVERPAREN)
            w = "over parenthesis";
        else if (v == EQV_HLINE)
            w = "bar";
        else if (v == EQV_OVERTILDE)
            w = "tilda";
        else if (v == EQV_OVERHAT)
            w = "hat";
    }
    // No spoken word was found, as for harpoons, double lines and unmatched numbers. The base is
    // returned without the opening and closing phrases, so the listener does not hear a clause
    // with nothing in it.
    if (w.empty()) {
        std::string d;
        if (k == EQTEMP_UNDERARROW && v == EQV_LEFT_HARPOON_DOWN)
            d = "under left down harpoon";
        else if (k == EQTEMP_UNDERARROW && v == EQV_RIGHT_HARPOON_DOWN)
            d = "under right down harpoon";
        else if (k == EQTEMP_OVERARROW && v == EQV_LEFT_HARPOON_UP)
            d = "over left harpoon up";
        else if (k == EQTEMP_OVERARROW && v == EQV_RIGHT_HARPOON_UP)
            d = "over right harpoon up";
        else if (k == EQTEMP_UNDER && v == EQV_HDOUBLE_LINE)
            d = "under double line";
        else if (k == EQTEMP_OVER && v == EQV_HDOUBLE_LINE)
            d = "over double line";
        else
            d = GroupDetail(v);
        WarnNotConverted(d);
        return S;
    }
    const bool under = k == EQTEMP_UNDERARROW || k == EQTEMP_UNDER;
    // The parts follow a fixed order: opening, base, side, shape, ending. A bar above x is said
    // with the words overscript, x, over, bar, end overscript, joined as AddDash decides.
    std::string t = AddDash(under ? "underscript" : "overscript", param, 2) + S +
                    AddDash(under ? "under" : "over", param, 3) + AddDash(w, param, 0);
    // Without end clauses a comma marks the close. CMlTopEquation::GenerateMathSpeech strips such
    // commas from the end of the whole sentence when bAllEndClause is 0, so those inside it still
    // separate the parts.
    if (param.bAllEndClause == 1)
        t += AddDash(under ? "end underscript" : "end overscript", param, 1);
    else
        t += ",";
    return t;
}
