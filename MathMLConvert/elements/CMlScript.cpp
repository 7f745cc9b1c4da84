/*
 * Writes a base with scripts under, over or beside it as MathML, QNF, LaTeX, AsciiMath,
 * WolframAlpha and spoken text. The template kind given to the constructor steers it all:
 * UsesLower and UsesUpper tell which script boxes count, and the switches in the writers pick the
 * markup. The three boxes exist for each kind, so a writer has to go by the kind, not by the
 * pointers. The kinds from EQTEMP_OP_SUB_SUPER on hold a large operator as base, which MathML and
 * LaTeX write enlarged.
 */
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/core/CMlWarning.h"

#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/EquationKinds.h"

using namespace mlelem;

// The children are added in the order base, lower, upper. Both script boxes are made even for a
// kind that uses one of them, so SetMathMLScriptFontSize can visit them without a null check.
CMlScript::CMlScript(int templateKind) : m_iTemplateKind(templateKind), m_pBaseBox(new CMlBox()) {
    m_iType = ML_TYPE_SCRIPT;
    AddChild(m_pBaseBox);
    m_pLowerBox = new CMlBox();
    AddChild(m_pLowerBox);
    m_pUpperBox = new CMlBox();
    AddChild(m_pUpperBox);
}

// Has to agree with the switches in the writers: a kind left out here would still get its lower
// markup, but with nothing in it. For EQTEMP_OP_SUB this is true and UsesUpper is false, so msub
// gets a base and one script.
bool CMlScript::UsesLower() const {
    const int k = m_iTemplateKind;
    return k == EQTEMP_UNDER_OVER_SCRIPT || k == EQTEMP_UNDER_SCRIPT || k == EQTEMP_OP_SUB_SUPER ||
           k == EQTEMP_OP_SUB || k == EQTEMP_OP_UNDER_OVER || k == EQTEMP_OP_UNDER;
}

bool CMlScript::UsesUpper() const {
    const int k = m_iTemplateKind;
    return k == EQTEMP_UNDER_OVER_SCRIPT || k == EQTEMP_OVER_SCRIPT || k == EQTEMP_OP_SUB_SUPER ||
           k == EQTEMP_OP_SUPER || k == EQTEMP_OP_UNDER_OVER || k == EQTEMP_OP_OVER;
}

// The level is shared by reference with the caller. The base keeps the incoming level and the
// scripts go one deeper: entered at 0, the base sees 0, both scripts see 1, and the caller has 0
// again afterwards, so what follows the template is not shrunk.
void CMlScript::SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                        const std::string& unit2) {
    m_pBaseBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    ++level;
    m_pLowerBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    m_pUpperBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    --level;
}

// An unknown kind leaves before any element is made and counts as success. A box that fails ends
// the export at once with false; the elements appended up to then stay in the document.
bool CMlScript::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                               const st_export_param& param) const {
    const int k = m_iTemplateKind;
    const char* name;
    switch (k) {
    case EQTEMP_UNDER_OVER_SCRIPT:
    case EQTEMP_OP_UNDER_OVER: name = "munderover"; break;
    case EQTEMP_UNDER_SCRIPT:
    case EQTEMP_OP_UNDER: name = "munder"; break;
    case EQTEMP_OVER_SCRIPT:
    case EQTEMP_OP_OVER: name = "mover"; break;
    case EQTEMP_OP_SUB_SUPER: name = "msubsup"; break;
    case EQTEMP_OP_SUB: name = "msub"; break;
    case EQTEMP_OP_SUPER: name = "msup"; break;
    default: return true;
    }
    CMlXMLElement c = MakePresentationSementics(bContent, doc, parent);
    CMlXMLElement el = AppendNamedElement(doc, c, name);
    // The test relies on the numeric order of the kinds: the operator kinds come after the plain
    // under and over kinds. The mstyle wraps only the base, so the scripts do not take on its
    // size.
    if (k >= EQTEMP_OP_SUB_SUPER) {
        CMlXMLElement style = AppendElement(doc, el, "mstyle");
        SetAttr(style, "mathsize", k == EQTEMP_OP_SUPER ? "145%" : "140%");
        SetAttr(style, "displaystyle", "true");
        if (!m_pBaseBox->GenerateMathML(doc, style, false, true, param)) return false;
    } else {
        if (!m_pBaseBox->GenerateMathML(doc, el, false, true, param)) return false;
    }
    bool ok = true;
    // MathML tells the parts of a script element apart by position alone, so the order has to be
    // base, lower, upper; swapped calls would exchange the limits without an error.
    if (UsesLower()) ok = m_pLowerBox->GenerateMathML(doc, el, false, true, param);
    if (!ok) return false;
    if (UsesUpper()) ok = m_pUpperBox->GenerateMathML(doc, el, false, true, param);
    return ok;
}

// The reader of QNF gets only the slots the kind uses: three for EQTEMP_OP_SUB_SUPER, two for
// EQTEMP_OP_SUB. An unused box must not be written, or the slot count would no longer fit the
// kind.
void CMlScript::AppendQnf(std::string& out, const st_import_param& param) const {
    AppendQnfTemplateStart(out, param, m_iTemplateKind);
    out += "){";
    m_pBaseBox->AppendQnf(out, param);
    if (UsesLower()) m_pLowerBox->AppendQnf(out, param);
    if (UsesUpper()) m_pUpperBox->AppendQnf(out, param);
    out += '}';
}

std::string CMlScript::GenerateLatex(const st_export_param_ltx& param) const {
    const int k = m_iTemplateKind;
    auto braced = [&](CMlBox* b) { return PutLatexParenthesis(b->GenerateLatex(param), 1); };
    std::string B;
    // Unlike GenerateMathML, no switch has filtered the kinds yet, so the range is closed at both
    // ends.
    if (k >= EQTEMP_OP_SUB_SUPER && k <= EQTEMP_OP_OVER) {
        // The operator slot is written at 1.4 times the inherited size; the
        // base box keeps its own record in the tree.
        CMlAttribute big = InheritedAttributeCopy(this);
        // With an inherited size of 10 the base is written at 14. The base text has to be
        // generated inside this block, while the scoped record is in force.
        big.m_dSize *= 1.4;
        ScopedAttribute scoped(m_pBaseBox, big);
        B = braced(m_pBaseBox);
    } else {
        B = braced(m_pBaseBox);
    }
    const std::string L = UsesLower() ? braced(m_pLowerBox) : std::string();
    const std::string U = UsesUpper() ? braced(m_pUpperBox) : std::string();
    const bool wiki = param.iDialect >= 2;
    std::string t;
    switch (k) {
    case EQTEMP_UNDER_OVER_SCRIPT:
    case EQTEMP_OP_UNDER_OVER:
        t = wiki ? "\\underset" + L + "{\\overset" + U + B + "}" : "\\mathop" + B + "\\limits_" + L + "\\limits^" + U;
        break;
    case EQTEMP_UNDER_SCRIPT:
    case EQTEMP_OP_UNDER: t = wiki ? "\\underset" + L + B : "\\mathop" + B + "\\limits_" + L; break;
    case EQTEMP_OVER_SCRIPT:
    case EQTEMP_OP_OVER: t = wiki ? "\\overset" + U + B : "\\mathop" + B + "\\limits^" + U; break;
    case EQTEMP_OP_SUB_SUPER: t = "\\mathop" + B + "\\nolimits_" + L + "\\nolimits^" + U; break;
    case EQTEMP_OP_SUB: t = "\\mathop" + B + "\\nolimits_" + L; break;
    case EQTEMP_OP_SUPER: t = "\\mathop" + B + "\\nolimits^" + U; break;
    default: break;
    }
    return GenarateLatexAttribute(t, param);
}

namespace {

// Operator words that AsciiMath sets their scripts under and over ("lim_(x->0)").
bool IsAsciiMathLimitWord(const std::string& base) {
    // Trimmed for the comparison only; the callers write the base with its blanks. The match is
    // exact and minds case, so "Max" is no limit word.
    const std::string word = CMlBase::TrimString(base);
    for (const char* w : {"lim", "Lim", "min", "max", "sum", "prod"})
        if (word == w) return true;
    return false;
}

} // namespace

// Works in two passes over the kind: the first switch returns for under and over kinds, the second
// handles the sub and super kinds, whose base may need a placeholder. With arguments (a) and (b),
// a base "sum" gives "sum_(a)^(b)", while another base goes into underset and overset.
std::string CMlScript::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    const std::string B = m_pBaseBox->GenerateAsciiMath(param);
    const std::string L = UsesLower() ? AsciiMathArgument(m_pLowerBox->GenerateAsciiMath(param)) : std::string();
    const std::string U = UsesUpper() ? AsciiMathArgument(m_pUpperBox->GenerateAsciiMath(param)) : std::string();
    switch (m_iTemplateKind) {
    case EQTEMP_UNDER_OVER_SCRIPT:
    case EQTEMP_OP_UNDER_OVER:
        if (IsAsciiMathLimitWord(B)) return B + "_" + L + "^" + U;
        return "underset" + L + "(overset" + U + AsciiMathArgument(B) + ")";
    case EQTEMP_UNDER_SCRIPT:
    case EQTEMP_OP_UNDER:
        if (IsAsciiMathLimitWord(B)) return B + "_" + L;
        return "underset" + L + AsciiMathArgument(B);
    case EQTEMP_OVER_SCRIPT:
    case EQTEMP_OP_OVER:
        if (IsAsciiMathLimitWord(B)) return B + "^" + U;
        return "overset" + U + AsciiMathArgument(B);
    default: break;
    }
    // The operator's slot, when empty, is still the scripts' base.
    const std::string base = TrimString(B).empty() ? std::string(kAsciiMathEmptyGroup) : B;
    switch (m_iTemplateKind) {
    case EQTEMP_OP_SUB_SUPER: return base + "_" + L + "^" + U;
    case EQTEMP_OP_SUB: return base + "_" + L;
    case EQTEMP_OP_SUPER: return base + "^" + U;
    default: return {};
    }
}

std::string CMlScript::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    const int k = m_iTemplateKind;
    const std::string B = m_pBaseBox->GenerateWolframAlpha(param);
    const std::string L = UsesLower() ? m_pLowerBox->GenerateWolframAlpha(param) : std::string();
    const std::string U = UsesUpper() ? m_pUpperBox->GenerateWolframAlpha(param) : std::string();
    switch (k) {
    case EQTEMP_UNDER_OVER_SCRIPT:
    case EQTEMP_OP_UNDER_OVER:
        return "UnderOverScript[" + TrimString(B) + "," + TrimString(L) + "," + TrimString(U) + "]";
    case EQTEMP_UNDER_SCRIPT:
    case EQTEMP_OP_UNDER: return "UnderScript[" + TrimString(B) + "," + TrimString(L) + "]";
    case EQTEMP_OVER_SCRIPT:
    case EQTEMP_OP_OVER: return "OverScript[" + TrimString(B) + "," + TrimString(U) + "]";
    // The beside-the-base kinds keep the usual "_" and "^" notation and the base's own blanks; the
    // function forms above trim their arguments.
    case EQTEMP_OP_SUB_SUPER: return B + "_" + PutAsciiMathParenthesis(L) + "^" + PutAsciiMathParenthesis(U);
    case EQTEMP_OP_SUB: return B + "_" + PutAsciiMathParenthesis(L);
    case EQTEMP_OP_SUPER: return B + "^" + PutAsciiMathParenthesis(U);
    default: return {};
    }
}

bool CMlScript::CheckGenerateWolframAlphaLimit(const st_export_param_asciimath& param, std::string& limitText) const {
    if (m_iTemplateKind != EQTEMP_UNDER_SCRIPT && m_iTemplateKind != EQTEMP_OP_UNDER) return false;
    {
        // Any other base is written again in the row: its warnings count then.
        CMlWarningProbe probe;
        // The blanks belong to the match: a base that yields "lim" without them is not taken as a
        // limit.
        if (m_pBaseBox->GenerateWolframAlpha(param) != " lim ") return false;
    }
    // Written after the probe's block has ended, since this text is the one the caller uses and
    // its warnings have to count.
    limitText = m_pLowerBox->GenerateWolframAlpha(param);
    return true;
}

std::string CMlScript::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    const int k = m_iTemplateKind;
    const std::string B = m_pBaseBox->GenerateMathSpeech(param);
    const std::string L = UsesLower() ? m_pLowerBox->GenerateMathSpeech(param) : std::string();
    const std::string U = UsesUpper() ? m_pUpperBox->GenerateMathSpeech(param) : std::string();
    // Only the kinds with two scripts set the second word; null makes the joining code below skip
    // that part. The other three words are set in each case that does not return.
    const char *open, *first, *second = nullptr, *close;
    std::string s1, s2;
    switch (k) {
    case EQTEMP_UNDER_OVER_SCRIPT:
    case EQTEMP_OP_UNDER_OVER:
        open = "underoverscript";
        first = "under";
        s1 = L;
        second = "over";
        s2 = U;
        close = "end underoverscript";
        break;
    case EQTEMP_UNDER_SCRIPT:
    case EQTEMP_OP_UNDER:
        open = "underscript";
        first = "under";
        s1 = L;
        close = "end underscript";
        break;
    case EQTEMP_OVER_SCRIPT:
    case EQTEMP_OP_OVER:
        open = "overscript";
        first = "over";
        s1 = U;
        close = "end overscript";
        break;
    case EQTEMP_OP_SUB_SUPER:
        open = "subsuperscript";
        first = "sub";
        s1 = L;
        second = "super";
        s2 = U;
        close = "end subsuperscript";
        break;
    case EQTEMP_OP_SUB:
        open = "subscript";
        first = "sub";
        s1 = L;
        close = "end subscript";
        break;
    case EQTEMP_OP_SUPER:
        open = "superscript";
        first = "super";
        s1 = U;
        close = "end superscript";
        break;
    default: return {};
    }
    // The order spoken is opening word, base, then each script after its own word. Base x with
    // lower 1 runs: subscript, x, sub, 1, end subscript; without end clauses a comma stands in for
    // the closing words.
    std::string t = AddDash(open, param, 2) + B + AddDash(first, param, 3) + s1;
    if (second) t += AddDash(second, param, 3) + s2;
    t += param.bAllEndClause == 1 ? AddDash(close, param, 1) : std::string(",");
    return t;
}

void CMlScript::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}
