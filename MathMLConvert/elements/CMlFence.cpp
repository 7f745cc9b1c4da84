#include "MathMLConvert/elements/CMlFence.h"

#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/EquationKinds.h"

using namespace mlelem;

namespace {

struct FenceRow {
    int shape;
    const char* latex;
    const char* ascii;
    const char* wolfram; // nullptr: no entry
    const char* speech;
};

// One row per fence shape that some text format can write.
const FenceRow kFenceRows[] = {
    {3, "(", "(", "(", "left parenthesis"},
    {4, ")", ")", ")", "right parenthesis"},
    {5, "[", "[", "[", "left bracket"},
    {6, "]", "]", "]", "right bracket"},
    {7, "\\{", "{", "{", "left brace"},
    {8, "\\}", "}", "}", "right brace"},
    {9, "\\langle", "langle", "\\[LeftAngleBracket]", "left anglebracket"},
    {10, "\\rangle", "rangle", "\\[RightAngleBracket]", "right anglebracket"},
    {11, "\\lfloor", "lfloor", "\\[LeftFloor]", "left floor"},
    {12, "\\rfloor", "rfloor", "\\[RightFloor]", "right floor"},
    {13, "\\lceil", "lceiling", "\\[LeftCeiling]", "left ceil"},
    {14, "\\rceil", "rceiling", "\\[RightCeiling]", "right ceil"},
    {22, "|", "|", "|", "vertical line"},
    {24, "\\|", "||", "\\[DoubleVerticalbar]", "double vertical line"},
    {33, "[\\kern-0.15em\\left[", "[", "\\[LeftDoubleBracket]", "left barred bracket"},
    {34, "]\\kern-0.15em\\right]", "]", "\\[RightDoubleBracket]", "right barred bracket"},
    {39, "[", "[", "[", "left bracket"},
    {40, "]", "]", "]", "right bracket"},
    {57, "\\|", "|", nullptr, "triple vertical line"},
    {63, "[", "[", "[", "left bracket"},
    {64, "]", "]", "]", "right bracket"},
    {65, "[", "[", "[", "left bracket"},
    {66, "]", "]", "]", "right bracket"},
    {67, "[", "[", "[", "left bracket"},
    {68, "]", "]", "]", "right bracket"},
};

const FenceRow* FindRow(int shape) {
    for (const auto& r : kFenceRows)
        if (r.shape == shape) return &r;
    return nullptr;
}

enum class FenceFormat { Latex, AsciiMath, WolframAlpha, Speech };

// The name of a shape that a format writes as another bracket, for the
// warning; null where the format writes the shape itself.
const char* StandInName(int shape, FenceFormat format) {
    switch (shape) {
    case 33:
    case 34: return format == FenceFormat::AsciiMath ? "barred bracket" : nullptr;
    case 39:
    case 40: return "tortoise shell bracket";
    case 57: return format == FenceFormat::Latex || format == FenceFormat::AsciiMath ? "triple vertical line" : nullptr;
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
    case 68: return "corner bracket";
    default: return nullptr;
    }
}

// Says, once for each shape, which of the fence's sides were written as
// another bracket.
void WarnStandIns(bool hasLeft, int left, bool hasRight, int right, FenceFormat format) {
    const char* leftName = hasLeft ? StandInName(left, format) : nullptr;
    const char* rightName = hasRight ? StandInName(right, format) : nullptr;
    if (leftName) SetWarning("Written as the nearest bracket the format has", leftName);
    if (rightName && (!leftName || std::string(leftName) != rightName))
        SetWarning("Written as the nearest bracket the format has", rightName);
}

} // namespace

CMlFence::CMlFence(int templateNumber, int leftFence, int rightFence)
    : m_iTemplateNumber(templateNumber), m_iLeftFence(leftFence), m_iRightFence(rightFence), m_pBox(new CMlBox()) {
    m_iType = ML_TYPE_FENCE;
    AddChild(m_pBox);
}

void CMlFence::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}

void CMlFence::VisitOwnAttributes(const std::function<void(CMlAttribute&)>& visit) {
    visit(GetAttribute());
    visit(m_LeftAttribute);
    visit(m_RightAttribute);
}

void CMlFence::SetLeftAttribute(const CMlAttribute& attr) {
    m_LeftAttribute = attr;
    m_bLeftAttribute = true;
}

void CMlFence::SetRightAttribute(const CMlAttribute& attr) {
    m_RightAttribute = attr;
    m_bRightAttribute = true;
}

std::string CMlFence::GetFenceString(int shape, int entityMode) {
    switch (shape) {
    case 3: return "(";
    case 4: return ")";
    case 5: return "[";
    case 6: return "]";
    case 7: return "{";
    case 8: return "}";
    case 22: return "|";
    case 57: return "|";
    default: return "&" + CMlEntities::GetVariableEntity(shape, entityMode) + ";";
    }
}

std::string CMlFence::GetLatexFenceString(int shape, const st_export_param_ltx& param) {
    if (param.iDialect == 2) {
        if (shape == 33) return "[\\!\\left[";
        if (shape == 34) return "]\\!\\right]";
    }
    const FenceRow* r = FindRow(shape);
    return r ? r->latex : "";
}

std::string CMlFence::GetAsciiMathFenceString(int shape, const st_export_param_asciimath&) {
    const FenceRow* r = FindRow(shape);
    return r ? r->ascii : "";
}

std::string CMlFence::GetWolframAlphaFenceString(int shape, const st_export_param_asciimath&) {
    const FenceRow* r = FindRow(shape);
    return (r && r->wolfram) ? r->wolfram : "";
}

std::string CMlFence::GetMathSpeechFenceString(int shape, const st_export_param_mathspeech&) {
    const FenceRow* r = FindRow(shape);
    return r ? r->speech : "";
}

bool CMlFence::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                              const st_export_param& param) const {
    std::string open = HasLeft() ? GetFenceString(m_iLeftFence, param.iEntityMode) : std::string();
    std::string close = HasRight() ? GetFenceString(m_iRightFence, param.iEntityMode) : std::string();
    if (open == "&;" || close == "&;") {
        SetMlError(3, "CMlFence::GenerateMathML");
        return false;
    }
    // A shape without a character would leave "&?;" in the file, which is
    // not XML: it becomes a question mark with a warning instead.
    const char* unsupported = "The Variable is not supported. Converted to '?'";
    if (open == "&?;") {
        open = "?";
        if (param.bWarningComment == 1) AppendWarningComment(unsupported, m_iLeftFence, doc, parent);
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning(unsupported, m_iLeftFence);
    }
    if (close == "&?;") {
        close = "?";
        if (param.bWarningComment == 1) AppendWarningComment(unsupported, m_iRightFence, doc, parent);
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning(unsupported, m_iRightFence);
    }
    // A row between two stretchy fence operators, as current browsers draw
    // it (they no longer draw mfenced).  A side without a fence is an empty
    // operator, so that the row reads back as the one-sided fence it is.
    CMlXMLElement target = MakePresentationSementicsStyle(bContent, doc, parent);
    CMlXMLElement row = AppendElement(doc, target, "mrow");
    AppendFenceOperator(doc, row, open, nullptr);
    if (!CMlTemplate::GenerateMathML(doc, row, false, true, param)) return false;
    AppendFenceOperator(doc, row, close, nullptr);
    return true;
}

void CMlFence::AppendFenceOperator(CMlXMLDocument& doc, CMlXMLElement& row, const std::string& text, const char* form) {
    CMlXMLElement mo = AppendElement(doc, row, "mo");
    SetAttr(mo, "fence", "true");
    SetAttr(mo, "stretchy", "true");
    if (form) SetAttr(mo, "form", form);
    if (text.size() > 2 && text.front() == '&' && text.back() == ';') {
        const std::string name = text.substr(1, text.size() - 2);
        if (name.compare(0, 2, "#x") == 0)
            AppendText(doc, mo, text);
        else
            mo.AppendChild(doc.CreateEntityReference(name));
    } else if (!text.empty()) {
        AppendText(doc, mo, text);
    }
}

void CMlFence::AppendQnf(std::string& out, const st_import_param& param) const {
    const int k = m_iTemplateNumber;
    if (k != EQTEMP_LEFT_RIGHT && k != EQTEMP_LEFT && k != EQTEMP_RIGHT) {
        // Nothing is written, but the box is, as for any other fence.
        std::string unused;
        m_pBox->AppendQnf(unused, param);
        return;
    }
    // A side's sign takes the side's own attributes, or the fence's.
    const auto sign = [&](bool own, const CMlAttribute& attribute, int fence) {
        out += "\\V";
        if (own)
            AppendQnfAttribute(out, param, attribute, 0, true);
        else
            AppendQnfAttribute(out, param, 1, true);
        out += '(';
        AppendDec(out, fence);
        out += ')';
    };
    out += "\\T";
    AppendQnfTemplateAttribute(out, param);
    out += k == EQTEMP_LEFT_RIGHT ? "(0,3){" : k == EQTEMP_LEFT ? "(1,3){" : "(2,3){";
    m_pBox->AppendQnf(out, param);
    if (k != EQTEMP_RIGHT) sign(m_bLeftAttribute, m_LeftAttribute, m_iLeftFence);
    if (k != EQTEMP_LEFT) sign(m_bRightAttribute, m_RightAttribute, m_iRightFence);
    out += '}';
}

std::string CMlFence::GenerateLatex(const st_export_param_ltx& param) const {
    const std::string open = HasLeft() ? GetLatexFenceString(m_iLeftFence, param) : std::string(".");
    const std::string close = HasRight() ? GetLatexFenceString(m_iRightFence, param) : std::string(".");
    if (open.empty() || close.empty()) return LatexNotConverted(param, "fence");
    WarnStandIns(HasLeft(), m_iLeftFence, HasRight(), m_iRightFence, FenceFormat::Latex);
    const std::string content = PutLatexParenthesis(m_pBox->GenerateLatex(param), 1);
    // The double brackets carry a \left or \right of their own, on either
    // side: invisible partners keep every \left and \right paired.
    const auto depth = [](const std::string& t) {
        int d = 0;
        for (size_t at = t.find('\\'); at != std::string::npos; at = t.find('\\', at + 1)) {
            if (t.compare(at, 5, "\\left") == 0) ++d;
            if (t.compare(at, 6, "\\right") == 0) --d;
        }
        return d;
    };
    std::string head = "\\left" + open;
    int opened = depth(head);
    for (; opened < 1; ++opened) head += "\\left.";
    const std::string tail = "\\right" + close;
    const int closed = -depth(tail);
    std::string text = head + content + tail;
    for (int k = closed; k < opened; ++k) text += "\\right.";
    for (int k = opened; k < closed; ++k) text.insert(0, "\\left.");
    return GenarateLatexAttribute(text, param);
}

std::string CMlFence::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    constexpr int kDoubleBar = 24;
    // A norm has a word of its own; a lone double bar is written as one token.
    if (m_iTemplateNumber == 0 && m_iLeftFence == kDoubleBar && m_iRightFence == kDoubleBar)
        return "norm(" + m_pBox->GenerateAsciiMath(param) + ")";
    const std::string open = HasLeft() ? GetAsciiMathFenceString(m_iLeftFence, param) : std::string("{:");
    const std::string close = HasRight() ? GetAsciiMathFenceString(m_iRightFence, param) : std::string(":}");
    if (open.empty() || close.empty()) {
        WarnNotConverted("fence");
        return {};
    }
    WarnStandIns(HasLeft(), m_iLeftFence, HasRight(), m_iRightFence, FenceFormat::AsciiMath);
    // A closing bar alone ("\\left. \\frac{df}{dx} \\right|") stands inside
    // an invisible pair, which a script after it is on: a reader takes a
    // bar for an opening one where no bar is open, and a closing bracket
    // of another shape closes "{:" itself.  The bar is kept apart from the
    // pair's colon, with which it would be one token.
    const std::string inside = m_pBox->GenerateAsciiMath(param);
    if (!HasLeft() && close == "|") return "{: " + inside + " | :}";
    // An empty pair keeps its brackets apart: "{" and ":}" together are
    // the empty invisible group "{:}".
    if (TrimString(inside).empty()) return open + " " + close;
    return open + inside + close;
}

std::string CMlFence::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    const std::string C = m_pBox->GenerateWolframAlpha(param);
    // A binomial inside writes its own function with its brackets.
    const CMlBase* inner = m_pBox;
    while (const auto* box = dynamic_cast<const CMlBox*>(inner)) {
        if (box->GetNumOfChildren() != 1) break;
        inner = box->GetChild(0);
    }
    if (const auto* fraction = dynamic_cast<const CMlFraction*>(inner); fraction && fraction->IsBinomial()) return C;
    const int l = m_iLeftFence, r = m_iRightFence;
    if (l == 9 && r == 10) return "AngleBracket[" + C + "]";
    if (l == 11 && r == 12) return "Floor[" + C + "]";
    if (l == 13 && r == 14) return "Ceiling[" + C + "]";
    if (l == 24 && r == 24) return "DoubleBracketingBar[" + C + "]";
    const std::string open = HasLeft() ? GetWolframAlphaFenceString(l, param) : std::string(" ");
    const std::string close = HasRight() ? GetWolframAlphaFenceString(r, param) : std::string(" ");
    if (open.empty() || close.empty()) {
        WarnNotConverted("fence");
        return {};
    }
    WarnStandIns(HasLeft(), l, HasRight(), r, FenceFormat::WolframAlpha);
    return open + C + close;
}

std::string CMlFence::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    // A binomial coefficient, n over k without a line in parentheses, is "n choose k".
    constexpr int kParenLeft = 3, kParenRight = 4, kFractionNoLine = 52;
    const CMlBase* only = m_pBox;
    while (only && only->AsTemplate() && only->GetType() != ML_TYPE_FRACTION &&
           only->AsTemplate()->GetNumOfChildren() == 1)
        only = only->AsTemplate()->GetChild(0);
    if (m_iLeftFence == kParenLeft && m_iRightFence == kParenRight && only && only->GetType() == ML_TYPE_FRACTION) {
        const auto* f = static_cast<const CMlFraction*>(only);
        if (f->m_iTemplateNumber == kFractionNoLine && f->GetNumeBox() && f->GetDenoBox())
            return f->GetNumeBox()->GenerateMathSpeech(param) + AddDash("choose", param, 3) +
                   f->GetDenoBox()->GenerateMathSpeech(param) +
                   (param.bAllEndClause ? AddDash("end binomial", param, 1) : std::string(","));
    }
    std::string left, right;
    if (HasLeft()) {
        left = GetMathSpeechFenceString(m_iLeftFence, param);
        if (left.empty()) {
            WarnNotConverted("fence");
            return {};
        }
        left = AddDash(left, param, 2);
    }
    if (HasRight()) {
        right = GetMathSpeechFenceString(m_iRightFence, param);
        if (right.empty()) {
            WarnNotConverted("fence");
            return {};
        }
        right = AddDash(right, param, 1);
    }
    WarnStandIns(HasLeft(), m_iLeftFence, HasRight(), m_iRightFence, FenceFormat::Speech);
    std::string r = AddDash("open", param, 2) + left + m_pBox->GenerateMathSpeech(param) + right;
    r += param.bAllEndClause ? AddDash("close", param, 1) : std::string(",");
    return r;
}
