/*
 * Writes a long arrow with a text under it, over it or both as MathML, QNF, LaTeX, AsciiMath,
 * WolframAlpha input and speech. Two codes steer each writer: the template kind says which of the
 * two boxes carry a text, the arrow kind says which arrow to draw. Both boxes exist whatever the
 * template kind, and a writer reads just those the kind names. AsciiMath, WolframAlpha and speech
 * look the arrow up in one shared table, while MathML and LaTeX choose it themselves. For an arrow
 * without a known form, LaTeX gives its not-converted result; the other converters warn and still
 * write the texts.
 */
#include "MathMLConvert/elements/CMlLongArrow.h"

#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/EquationKinds.h"

using namespace mlelem;

namespace {

const char* const kPair45 = "{\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex "
                            "\\ialign{#\\crcr{\\,\\,$\\rightarrow$}\\crcr{$\\longleftarrow$}\\crcr}}}";
const char* const kPair46 = "{\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex "
                            "\\ialign{#\\crcr{$\\longrightarrow$}\\crcr{\\,\\,$\\leftarrow$}\\crcr}}}";
// Both arrows are long, so neither row needs the thin spaces.
const char* const kPair47 = "{\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex "
                            "\\ialign{#\\crcr{$\\longrightarrow$}\\crcr{$\\longleftarrow$}\\crcr}}}";

// Which texts a long arrow template has.
bool HasTextUnder(int t) { return t == EQTEMP_LONGARROW_UNDER || t == EQTEMP_LONGARROW_UNDER_OVER; }
bool HasTextOver(int t) { return t == EQTEMP_LONGARROW_OVER || t == EQTEMP_LONGARROW_UNDER_OVER; }

// A range test: it relies on the pair kinds having consecutive codes, with the short-right pair
// first and the pair of two long arrows last. Reordering them would change the arrows the text
// formats write. The harpoon test below depends on its codes in the same way.
bool IsArrowPair(int k) { return k >= EQV_SRIGHT_LLEFT_ARROWS && k <= EQV_LRIGHT_LLEFT_ARROWS; }
bool IsHarpoonPair(int k) { return k >= EQV_SRIGHT_LLEFT_HARPOONS && k <= EQV_LRIGHT_LLEFT_HARPOONS; }

// The arrow in the text formats: its AsciiMath name (or its character, which
// AsciiMath has no name for), its WolframAlpha character and its spoken word.
struct TextArrow {
    const char* ascii;
    // True where the field above holds the character itself instead of an AsciiMath name; the
    // AsciiMath writer then warns but still writes it.
    bool asciiPlain;
    const char* wolfram;
    const char* speech;
    // Entries with four values keep this default; the single harpoons give a fifth value to
    // replace it.
    const char* plainLabel = "long arrow pair"; // the warning's name of an arrow AsciiMath has no name for
};

// On false, the output is left untouched and its pointers are unset, so a caller must test the
// result before reading them. The pairs of one family share a single entry, which means the text
// formats do not tell short from long arrows.
bool FindTextArrow(int k, TextArrow& out) {
    if (k == EQV_LEFTARROW)
        out = {"larr", false, "\\[LongLeftArrow]", "left-arrow"};
    else if (k == EQV_RIGHTARROW)
        out = {"rarr", false, "\\[LongRightArrow]", "right-arrow"};
    else if (k == EQV_LEFTRIGHTARROW)
        out = {"harr", false, "\\[LongLeftRightArrow]", "left-right-arrow"};
    else if (IsArrowPair(k))
        out = {"\xE2\x87\x84", true, "\\[RightArrowLeftArrow]", "right-arrow over left-arrow"};
    else if (IsHarpoonPair(k))
        out = {"\xE2\x87\x8C", true, "\\[Equilibrium]", "right-harpoon over left-harpoon"};
    // A single harpoon: its character, its WolframAlpha name and the words
    // that say the harpoon symbol.
    else if (k == EQV_LEFT_HARPOON_UP)
        out = {"\xE2\x86\xBC", true, "\\[LeftVector]", "symbol of leftharpoonup", "long harpoon"};
    else if (k == EQV_LEFT_HARPOON_DOWN)
        out = {"\xE2\x86\xBD", true, "\\[DownLeftVector]", "symbol of leftharpoondown", "long harpoon"};
    else if (k == EQV_RIGHT_HARPOON_UP)
        out = {"\xE2\x87\x80", true, "\\[RightVector]", "symbol of rightharpoonup", "long harpoon"};
    else if (k == EQV_RIGHT_HARPOON_DOWN)
        out = {"\xE2\x87\x81", true, "\\[DownRightVector]", "symbol of rightharpoondown", "long harpoon"};
    else
        return false;
    return true;
}

} // namespace

// The lower box becomes the first child and the upper the second, the same order in which MathML
// and QNF write them.
CMlLongArrow::CMlLongArrow(int templateKind, int arrowKind)
    : m_iTemplateKind(templateKind), m_iArrowKind(arrowKind), m_pLowerBox(new CMlBox()), m_pUpperBox(nullptr) {
    AddChild(m_pLowerBox);
    m_pUpperBox = new CMlBox();
    AddChild(m_pUpperBox);
}

void CMlLongArrow::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}

// False means that a box failed to write, and what was already appended stays in the document. A
// template kind outside the three gives true with no arrow element written.
bool CMlLongArrow::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                                  const st_export_param& param) const {
    const std::string E = CMlEntities::GetVariableEntity(m_iArrowKind, param.iEntityMode);
    // The entity lookup answers a lone question mark for an arrow it has no character for.
    const bool unknown = E == "?";
    if (unknown) {
        // An arrow without a character: the boxes are still written, around
        // an empty operator, so that their contents are not lost.
        const char* text = "The Variable is not supported. Ignored.";
        if (param.bWarningComment == 1) AppendWarningComment(text, m_iArrowKind, doc, parent);
        CMlSingleton<CMlWarning>::GetInstance()->SetWarning(text, m_iArrowKind);
    }
    const int k = m_iArrowKind;
    // Just the pairs of unequal length are put together from two arrows. Pairs of equal length go
    // out as the single character found above, and a pair whose lookup failed takes the empty
    // operator instead.
    const bool pair = !unknown && (k == EQV_SRIGHT_LLEFT_ARROWS || k == EQV_LRIGHT_SLEFT_ARROWS ||
                                   k == EQV_SRIGHT_LLEFT_HARPOONS || k == EQV_LRIGHT_SLEFT_HARPOONS);
    std::string top, bottom;
    // Signed script levels are relative: +1 makes an arrow smaller, -1 larger. These defaults suit
    // a short right arrow over a long left one; for a long right arrow over a short left one the
    // two are swapped below.
    const char* topLevel = "+1";
    const char* bottomLevel = "-1";
    if (pair) {
        const bool arrows = k == EQV_SRIGHT_LLEFT_ARROWS || k == EQV_LRIGHT_SLEFT_ARROWS;
        top = CMlEntities::GetOtherSymbolEntity(arrows ? 0x2192 : 0x21C0, param.iEntityMode);
        bottom = CMlEntities::GetOtherSymbolEntity(arrows ? 0x2190 : 0x21BD, param.iEntityMode);
        if (k == EQV_LRIGHT_SLEFT_ARROWS || k == EQV_LRIGHT_SLEFT_HARPOONS) {
            topLevel = "-1";
            bottomLevel = "+1";
        }
    }
    const char* name = m_iTemplateKind == EQTEMP_LONGARROW_UNDER_OVER ? "munderover"
                       : m_iTemplateKind == EQTEMP_LONGARROW_UNDER    ? "munder"
                       : m_iTemplateKind == EQTEMP_LONGARROW_OVER     ? "mover"
                                                                      : nullptr;
    if (!name) return true;
    CMlXMLElement W = MakePresentationSementicsStyle(bContent, doc, parent);
    CMlXMLElement script = AppendNamedElement(doc, W, name);
    // The script element takes its first child as the base, so an operator is needed even when
    // empty; without it the first text would be read as the arrow.
    if (unknown) {
        AppendElement(doc, script, "mo");
    } else if (!pair) {
        CMlXMLElement mo = AppendElement(doc, script, "mo");
        AppendEntityReference(E, doc, mo);
    } else {
        // The pair is a nested munder, with the top arrow as its base and the bottom arrow as its
        // underscript. The outer script element sees it as one base.
        CMlXMLElement un = AppendElement(doc, script, "munder");
        CMlXMLElement s1 = AppendElement(doc, un, "mstyle");
        SetAttr(s1, "scriptlevel", topLevel);
        CMlXMLElement mo1 = AppendElement(doc, s1, "mo");
        AppendEntityReference(top, doc, mo1);
        CMlXMLElement s2 = AppendElement(doc, un, "mstyle");
        SetAttr(s2, "scriptlevel", bottomLevel);
        CMlXMLElement mo2 = AppendElement(doc, s2, "mo");
        AppendEntityReference(bottom, doc, mo2);
    }
    // The mstyle sets the text at half size and also keeps it a single child, so the script
    // element has the right number of children whatever the box writes.
    auto box = [&](CMlBox* b) {
        CMlXMLElement st = AppendElement(doc, script, "mstyle");
        SetAttr(st, "mathsize", "50%");
        return b->GenerateMathML(doc, st, false, true, param);
    };
    // munderover reads its children as base, under, over, so the lower box has to be written
    // first.
    if (m_iTemplateKind == EQTEMP_LONGARROW_UNDER_OVER) {
        if (!box(m_pLowerBox)) return false;
        return box(m_pUpperBox);
    }
    if (m_iTemplateKind == EQTEMP_LONGARROW_UNDER) return box(m_pLowerBox);
    return box(m_pUpperBox);
}

std::string CMlLongArrow::GenerateQnf(const st_import_param& param) const {
    const std::string T = GenerateQnfTemplateAttribute(param);
    const std::string A = GenerateQnfAttribute(param, 1, true);
    std::string L, U;
    if (m_iTemplateKind == EQTEMP_LONGARROW_UNDER_OVER || m_iTemplateKind == EQTEMP_LONGARROW_UNDER)
        L = m_pLowerBox->GenerateQnf(param);
    if (m_iTemplateKind == EQTEMP_LONGARROW_UNDER_OVER || m_iTemplateKind == EQTEMP_LONGARROW_OVER)
        U = m_pUpperBox->GenerateQnf(param);
    // The boxes come first and the arrow kind last. A text that the template lacks adds nothing,
    // so the template number alone tells whether a single box is the lower or the upper one.
    return "\\T" + T + "(" + Dec(m_iTemplateKind) + "){" + L + U + "\\V" + A + "(" + Dec(m_iArrowKind) + ")}";
}

std::string CMlLongArrow::GenerateLatex(const st_export_param_ltx& param) const {
    const int k = m_iArrowKind;
    const int t = m_iTemplateKind;
    const bool wiki = param.iDialect > 1;
    // The package bit counts in the LaTeX dialects alone; with a dialect above 1 it is ignored.
    const bool ams = !wiki && (param.ulPackages & 0x1);
    std::string arrow;
    switch (k) {
    case EQV_LEFTARROW: arrow = "\\longleftarrow"; break;
    case EQV_RIGHTARROW: arrow = "\\longrightarrow"; break;
    case EQV_LEFTRIGHTARROW: arrow = "\\longleftrightarrow"; break;
    case EQV_SRIGHT_LLEFT_ARROWS:
        if (ams) arrow = kPair45;
        break;
    case EQV_LRIGHT_SLEFT_ARROWS:
        if (ams) arrow = kPair46;
        break;
    case EQV_LRIGHT_LLEFT_ARROWS:
        if (ams) arrow = kPair47;
        break;
    // A single harpoon is LaTeX's own harpoon, which does not stretch: the
    // texts over and under it are kept as they are for the other arrows.
    case EQV_LEFT_HARPOON_UP: arrow = "\\leftharpoonup"; break;
    case EQV_LEFT_HARPOON_DOWN: arrow = "\\leftharpoondown"; break;
    case EQV_RIGHT_HARPOON_UP: arrow = "\\rightharpoonup"; break;
    case EQV_RIGHT_HARPOON_DOWN: arrow = "\\rightharpoondown"; break;
    default: break;
    }
    // The harpoon pairs are a command of LaTeX itself; the arrow pairs that
    // the AMS form draws by hand are amssymb's \rightleftarrows elsewhere:
    // the document loads it, a bare formula says that it needs it.
    std::string needs;
    if (IsHarpoonPair(k)) arrow = "\\rightleftharpoons";
    // An empty command here is an arrow pair outside the AMS form, since the switch fills it only
    // with that form on. All such pairs get the same command, so the difference in length is lost.
    if (arrow.empty() && IsArrowPair(k)) {
        arrow = "\\rightleftarrows";
        if (!wiki) {
            NoteLatexPackages(0x1);
            // The package is noted either way, but the message is for a bare formula. The warning
            // is recorded even when warning comments are off; the comment text is kept to follow
            // the formula.
            if (param.bDocument != 1) {
                const std::string message = "The arrow needs a package" + GetAvailablePackageComment(0x1);
                if (param.bWarningComment) needs = AppendLatexWarningComment(kBetterOutput, message, param.szNewLine);
                SetWarning(kBetterOutput, message);
            }
        }
    }
    // The package bit to name in the not-converted message: set for plain arrows and arrow pairs,
    // zero for harpoons.
    const uint32_t mask = (k >= EQV_LEFTARROW && k <= EQV_LEFTRIGHTARROW) ||
                                  (k >= EQV_SRIGHT_LLEFT_ARROWS && k <= EQV_LRIGHT_LLEFT_ARROWS)
                              ? 0x1
                              : 0;
    auto notConverted = [&]() {
        std::string detail = "long arrow";
        if (!wiki) detail += GetAvailablePackageComment(mask);
        return LatexNotConverted(param, detail);
    };
    auto braced = [&](CMlBox* b) { return PutLatexParenthesis(b->GenerateLatex(param), 1); };

    // amsmath's arrows stretch to their texts, which it sets as the window
    // does: "\\xrightarrow[below]{above}".  An arrow with a text under it
    // only keeps \\underset: its readers take "\\xleftarrow[x]{}" for an
    // arrow with an empty text over it too.
    const bool labelled = t >= EQTEMP_LONGARROW_UNDER_OVER && t <= EQTEMP_LONGARROW_OVER;
    if (ams && t != EQTEMP_LONGARROW_UNDER && labelled && (k == EQV_RIGHTARROW || k == EQV_LEFTARROW)) {
        std::string text = k == EQV_RIGHTARROW ? "\\xrightarrow" : "\\xleftarrow";
        if (t == EQTEMP_LONGARROW_UNDER_OVER) text += PutLatexParenthesis(m_pLowerBox->GenerateLatex(param), 2);
        text += "{" + m_pUpperBox->GenerateLatex(param) + "}";
        return GenarateLatexAttribute(text, param) + needs;
    }
    if (wiki || ams) {
        if (arrow.empty() || !labelled) return notConverted();
        std::string text;
        if (t == EQTEMP_LONGARROW_UNDER_OVER) {
            const std::string U = braced(m_pUpperBox);
            const std::string L = braced(m_pLowerBox);
            text = "{\\underset" + L + "{\\overset" + U + arrow + "}}";
        } else if (t == EQTEMP_LONGARROW_UNDER) {
            text = "{\\underset" + braced(m_pLowerBox) + arrow + "}";
        } else {
            text = "{\\overset" + braced(m_pUpperBox) + arrow + "}";
        }
        return GenarateLatexAttribute(text, param) + needs;
    }
    // Plain LaTeX has no command for an arrow with text under it: the arrow
    // is made an operator whose limits are the texts, a relation as the
    // arrow is ("\mathrel{\mathop{\longrightarrow}\limits_{b}^{a}}").
    if ((t == EQTEMP_LONGARROW_UNDER_OVER || t == EQTEMP_LONGARROW_UNDER) && !arrow.empty()) {
        std::string text = "\\mathrel{\\mathop{" + arrow + "}\\limits_" + braced(m_pLowerBox);
        if (t == EQTEMP_LONGARROW_UNDER_OVER) text += "^" + braced(m_pUpperBox);
        return GenarateLatexAttribute(text + "}", param) + needs;
    }
    // An arrow with a box over it is written with \stackrel and the box at
    // half the surrounding size.
    if (t != EQTEMP_LONGARROW_OVER || arrow.empty()) return notConverted();
    // Halves a copy of the inherited attribute, so a surrounding size of 12 gives 6 for the upper
    // text, and the arrow's own attribute is unchanged.
    CMlAttribute half = InheritedAttributeCopy(this);
    half.m_bExist = true;
    half.m_dSize = half.m_dSize * 0.5;
    std::string upper;
    {
        // The box must be written while this object lives; the inner block limits the half size to
        // that one call.
        ScopedAttribute scoped(m_pUpperBox, half);
        upper = braced(m_pUpperBox);
    }
    return GenarateLatexAttribute("{\\stackrel" + upper + arrow + "}", param) + needs;
}

// With both texts and a right arrow the result is "underset", the lower text, "(overset", the
// upper text and "(rarr))": the over form is nested as the base of the under form.
std::string CMlLongArrow::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    const bool under = HasTextUnder(m_iTemplateKind);
    const bool over = HasTextOver(m_iTemplateKind);
    const std::string low = under ? AsciiMathArgument(m_pLowerBox->GenerateAsciiMath(param)) : "";
    const std::string up = over ? AsciiMathArgument(m_pUpperBox->GenerateAsciiMath(param)) : "";
    TextArrow a;
    if (!FindTextArrow(m_iArrowKind, a)) {
        // No arrow to write: the texts are kept.
        WarnNotConverted("long arrow");
        return low + up;
    }
    if (a.asciiPlain) WarnWrittenPlainly(a.plainLabel);
    const std::string arrow = std::string("(") + a.ascii + ")";
    if (under && over) return "underset" + low + "(overset" + up + arrow + ")";
    if (under) return "underset" + low + arrow;
    return "stackrel" + up + arrow;
}

std::string CMlLongArrow::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    const bool under = HasTextUnder(m_iTemplateKind);
    const bool over = HasTextOver(m_iTemplateKind);
    // The texts become comma-separated arguments inside square brackets, so their outer
    // parentheses are not needed.
    const std::string low = under ? RemoveParenthesisAndTrim(m_pLowerBox->GenerateWolframAlpha(param)) : "";
    const std::string up = over ? RemoveParenthesisAndTrim(m_pUpperBox->GenerateWolframAlpha(param)) : "";
    TextArrow a;
    if (!FindTextArrow(m_iArrowKind, a)) {
        WarnNotConverted("long arrow");
        return low + " " + up;
    }
    // The arguments run base, under, over: a right arrow with b below and a above gives
    // Underoverscript[\[LongRightArrow], b, a].
    if (under && over) return std::string("Underoverscript[") + a.wolfram + ", " + low + ", " + up + "]";
    if (under) return std::string("Underscript[") + a.wolfram + ", " + low + "]";
    return std::string("Overscript[") + a.wolfram + ", " + up + "]";
}

std::string CMlLongArrow::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    // The arrow, then its labels as an arrow's scripts are said: "overscript
    // right-arrow over A," and so on.
    const bool under = HasTextUnder(m_iTemplateKind);
    const bool over = HasTextOver(m_iTemplateKind);
    TextArrow a;
    const bool known = FindTextArrow(m_iArrowKind, a);
    if (!known) WarnNotConverted("long arrow");
    // An unknown arrow is spoken as a blank, and its labels still follow. The table entry is read
    // only when the lookup succeeded, as its fields are unset otherwise.
    const std::string base = known ? AddDash(a.speech, param, 0) : std::string(" ");
    const char* open = under && over ? "underoverscript" : under ? "underscript" : "overscript";
    const char* close = under && over ? "end underoverscript" : under ? "end underscript" : "end overscript";
    std::string t = AddDash(open, param, 2) + base;
    if (under) t += AddDash("under", param, 3) + m_pLowerBox->GenerateMathSpeech(param);
    if (over) t += AddDash("over", param, 3) + m_pUpperBox->GenerateMathSpeech(param);
    // The phrase is closed either by its spoken end, such as "end underscript", or by a bare
    // comma, so the last label is set off from what follows.
    t += param.bAllEndClause == 1 ? AddDash(close, param, 1) : std::string(",");
    return t;
}
