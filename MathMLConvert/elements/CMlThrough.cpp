#include "MathMLConvert/elements/CMlThrough.h"

#include "MathMLConvert/elements/MlElemUtil.h"
#include "MathMLConvert/elements/MlEnclosure.h"
#include "foundation/EquationKinds.h"

using namespace mlelem;

namespace {

// The name of a stroke in the warning of a format that cannot draw it; a
// stroke of another shape (an arrow) is named as a stroke.
const char* Detail(int shape) {
    switch (shape) {
    case 21: return "slash through equation";
    case 22: return "vertical through equation";
    case 23: return "horizontal through equation";
    case 24: return "vertical double through equation";
    case 25: return "horizontal double through equation";
    case 36: return "backslash through equation";
    case 37: return "cross through equation";
    default: return "strike through equation";
    }
}

} // namespace

int CMlThrough::ShapeFromAccent(int k) {
    switch (k) {
    case 0: return EQV_SLASH;
    case 1: return EQV_HLINE;
    case 17: return EQV_BACKSLASH;
    case 18: return EQV_CROSS;
    case 22: return EQV_HDOUBLE_LINE;
    case 23: return EQV_VLINE;
    case 24: return EQV_VDOUBLE_LINE;
    default: return k > 16 ? k - 17 : k;
    }
}

CMlThrough::CMlThrough(int strikeShape, int accentKind)
    : m_iAccentKind(accentKind), m_iStrikeShape(strikeShape == -1 ? ShapeFromAccent(accentKind) : strikeShape),
      m_pBox(new CMlBox()) {
    AddChild(m_pBox);
}

void CMlThrough::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}

bool CMlThrough::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                                const st_export_param& param) const {
    bool shared = false;
    const char* n = mlenclose::StrikeNotation(m_iStrikeShape, shared);
    CMlXMLElement W = MakePresentationSementicsStyle(bContent, doc, parent);
    if (!n) {
        // A stroke MathML has no notation for: the content stays, the stroke is said.
        WarnNotConverted(Detail(m_iStrikeShape));
        return m_pBox->GenerateMathML(doc, W, false, true, param);
    }
    CMlXMLElement en = AppendElement(doc, W, "menclose");
    SetAttr(en, "notation", n);
    // A double stroke is drawn as a single one and names itself for the way back.
    if (shared) SetAttr(en, "class", mlenclose::kStrikeClass + Dec(m_iStrikeShape));
    return m_pBox->GenerateMathML(doc, en, false, true, param);
}

std::string CMlThrough::GenerateQnf(const st_import_param& param) const {
    return "\\T" + GenerateQnfTemplateAttribute(param) + "(56){" + m_pBox->GenerateQnf(param) + "\\V" +
           GenerateQnfAttribute(param, 1, true) + "(" + Dec(m_iStrikeShape) + ")}";
}

std::string CMlThrough::GenerateLatex(const st_export_param_ltx& param) const {
    const std::string X = PutLatexParenthesis(m_pBox->GenerateLatex(param), 1);
    const bool wiki = param.iDialect > 1;
    // The diagonal strokes are the cancel package's, which the web's readers
    // (KaTeX, MathJax, Temml) know too; a whole document loads the package,
    // a formula alone says that it needs it.
    const char* cancel = m_iStrikeShape == EQV_SLASH       ? "\\cancel"
                         : m_iStrikeShape == EQV_BACKSLASH ? "\\bcancel"
                         : m_iStrikeShape == EQV_CROSS     ? "\\xcancel"
                                                           : nullptr;
    if (cancel && !wiki) {
        std::string note;
        if (!param.bWebReaders && param.bDocument != 1)
            note = LatexBetterOutput(param, "The stroke needs the cancel package: \\usepackage{cancel}");
        return note + GenarateLatexAttribute(std::string(cancel) + "{" + m_pBox->GenerateLatex(param) + "}", param);
    }
    if (m_iStrikeShape == EQV_SLASH) return GenarateLatexAttribute("\\diagup\\!\\!\\!\\!" + X, param);
    if (m_iStrikeShape == EQV_HLINE) return GenarateLatexAttribute((wiki ? "{-}\\!\\!\\!" : "\\rlap{--}") + X, param);
    // Strokes LaTeX has no drawing for: the content stays, the stroke is said.
    return LatexNotConverted(param, Detail(m_iStrikeShape)) + GenarateLatexAttribute(X, param);
}

std::string CMlThrough::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    // The rising stroke is AsciiMath's "cancel".
    if (m_iStrikeShape == EQV_SLASH) return "cancel(" + TrimString(m_pBox->GenerateAsciiMath(param)) + ")";
    // Otherwise the content stays; the stroke, which AsciiMath cannot carry, is said.
    WarnNotConverted(Detail(m_iStrikeShape));
    return m_pBox->GenerateAsciiMath(param);
}

std::string CMlThrough::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    WarnNotConverted(Detail(m_iStrikeShape));
    return m_pBox->GenerateWolframAlpha(param);
}

std::string CMlThrough::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    const std::string S = m_pBox->GenerateMathSpeech(param);
    if (m_iStrikeShape == EQV_SLASH) {
        std::string t = AddDash("crossout", param, 2) + S;
        t += param.bAllEndClause == 1 ? AddDash("end crossout", param, 1) : std::string(",");
        return t;
    }
    WarnNotConverted(Detail(m_iStrikeShape));
    return S;
}
