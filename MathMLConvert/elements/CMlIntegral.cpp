/*
 * Holds an integral as a sign with an integrand, an upper and a lower box, and writes it as
 * MathML, the \T notation, LaTeX, AsciiMath, WolframAlpha input or speech. Apart from AppendQnf,
 * which keeps the stored values, the writers first call EffectiveSign to bring the sign to one
 * form, then choose a symbol or word for it and place the limits by template kind. AsciiMath,
 * WolframAlpha and speech share SignFor for their words. WolframAlpha output has a second path:
 * when the caller passes the variables of the differentials, nested integrals become nested
 * Integrate calls that take their variables from one shared list.
 */
#include "MathMLConvert/elements/CMlIntegral.h"

#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/EquationKinds.h"

using namespace mlelem;

// All three boxes are created for every kind, even one without limits, so the writers use the
// pointers without null checks and decide by the template kind which boxes to write. The child
// order is integrand, upper, lower.
CMlIntegral::CMlIntegral(int templateKind, bool fixedSymbol, int family, int count)
    : m_iTemplateKind(templateKind), m_bFixedSymbol(fixedSymbol), m_iFamily(family), m_iCount(count),
      m_pIntegrandBox(new CMlBox()), m_pUpperBox(nullptr), m_pLowerBox(nullptr) {
    AddChild(m_pIntegrandBox);
    m_pUpperBox = new CMlBox();
    AddChild(m_pUpperBox);
    m_pLowerBox = new CMlBox();
    AddChild(m_pLowerBox);
}

void CMlIntegral::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}

// Gives a variable-size sign of family 1 or 2 the numbers of the fixed one: (not fixed, 1) becomes
// (fixed, 0), the plain integral, and (not fixed, 2) becomes (fixed, 1), the contour integral.
// Other pairs pass through, so families 43 and 44 are still met as not fixed. The members
// themselves do not change.
void CMlIntegral::EffectiveSign(bool& fixed, int& family) const {
    fixed = m_bFixedSymbol;
    family = m_iFamily;
    if (!fixed && (family == 1 || family == 2)) {
        fixed = true;
        family = family == 1 ? 0 : 1;
    }
}

void CMlIntegral::SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                          const std::string& unit2) {
    m_pIntegrandBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    // Only the limits are one script level deeper; the integrand has already been sized at the
    // caller's level. The level is shared by reference and has to be restored for whatever follows
    // the integral.
    ++level;
    m_pUpperBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    m_pLowerBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    --level;
}

bool CMlIntegral::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                                 const st_export_param& param) const {
    bool fixed;
    int family;
    EffectiveSign(fixed, family);
    unsigned code = 0;
    const int c = m_iCount;
    // For the plain and contour families the count selects the single, double or triple character.
    // A count outside one to three leaves the code at 0, which is written as "?" below. The two
    // directed signs ignore the count.
    if (fixed && family == 0)
        code = c == 1 ? 0x222B : c == 2 ? 0x222C : c == 3 ? 0x222D : 0;
    else if (fixed && family == 1)
        code = c == 1 ? 0x222E : c == 2 ? 0x222F : c == 3 ? 0x2230 : 0;
    else if ((fixed && family == 2) || (!fixed && family == 43))
        code = 0x2232;
    else if ((fixed && family == 3) || (!fixed && family == 44))
        code = 0x2233;
    else {
        // The sign is checked before any element is appended, so an unknown family fails without
        // leaving a half-built row in the document.
        SetMlError(5, "CMlIntegral::GenerateMathML");
        return false;
    }
    const std::string entity = code ? CMlEntities::GetOtherSymbolEntity(code, param.iEntityMode) : std::string("?");

    CMlXMLElement target = MakePresentationSementicsStyle(bContent, doc, parent);
    CMlXMLElement row = AppendElement(doc, target, "mrow");
    auto sign = [&](CMlXMLElement& into) {
        CMlXMLElement mo = AppendElement(doc, into, "mo");
        AppendEntityReference(entity, doc, mo);
    };
    auto box = [&](CMlBox* b, CMlXMLElement& into) { return b->GenerateMathML(doc, into, false, true, param); };
    switch (m_iTemplateKind) {
    case EQTEMP_INT_BOX: sign(row); break;
    case EQTEMP_INT_SUB_BOX:
    case EQTEMP_INT_UNDER_BOX: {
        CMlXMLElement s = AppendElement(doc, row, m_iTemplateKind == EQTEMP_INT_SUB_BOX ? PlainName("msub") : PlainName("munder"));
        // The sign has to be the first child, since msub and munder take the base first and the
        // limit second.
        sign(s);
        if (!box(m_pLowerBox, s)) return false;
        break;
    }
    case EQTEMP_INT_SUB_SUPER_BOX:
    case EQTEMP_INT_UNDER_OVER_BOX: {
        CMlXMLElement s =
            AppendElement(doc, row, m_iTemplateKind == EQTEMP_INT_SUB_SUPER_BOX ? PlainName("msubsup") : PlainName("munderover"));
        sign(s);
        // msubsup and munderover expect the lower limit before the upper one, although the upper
        // box comes first among this node's children.
        if (!box(m_pLowerBox, s)) return false;
        if (!box(m_pUpperBox, s)) return false;
        break;
    }
    default: break;
    }
    // The integrand follows the sign as a sibling in the same row. Inside the script element it
    // would be taken for one more limit.
    return box(m_pIntegrandBox, row);
}

// The boxes are written as integrand, lower, upper, which differs from the child order. The lower
// box is left out only for the kind without limits, and the upper one is written only for the two
// kinds that have both.
void CMlIntegral::AppendQnf(std::string& out, const st_import_param& param) const {
    AppendQnfTemplateStart(out, param, m_iTemplateKind);
    out += "){";
    m_pIntegrandBox->AppendQnf(out, param);
    if (m_iTemplateKind != EQTEMP_INT_BOX) m_pLowerBox->AppendQnf(out, param);
    if (m_iTemplateKind == EQTEMP_INT_SUB_SUPER_BOX || m_iTemplateKind == EQTEMP_INT_UNDER_OVER_BOX)
        m_pUpperBox->AppendQnf(out, param);
    // The stored sign is written here, not the one from EffectiveSign, so a variable-size sign
    // keeps its \V and its own family number. A fixed double integral of family 0 ends in \I, the
    // attribute and "(0,2)}".
    out += m_bFixedSymbol ? "\\I" : "\\V";
    AppendQnfAttribute(out, param, 1, true);
    out += '(';
    AppendDec(out, m_iFamily);
    out += ',';
    AppendDec(out, m_iCount);
    out += ")}";
}

// Works in two steps: first the sign `S` from family, count, dialect and available packages, then
// the limits placed around it by template kind. An unknown family returns before any box is
// written.
std::string CMlIntegral::GenerateLatex(const st_export_param_ltx& param) const {
    bool fixed;
    int family;
    EffectiveSign(fixed, family);
    const bool wiki = param.iDialect > 1;
    const uint32_t pk = param.ulPackages;
    std::string S;
    // Set only when the sign had to be imitated for lack of a package. The mask then names the
    // packages that have the real sign, and both go into the note added at the end.
    const char* fallbackLabel = nullptr;
    uint32_t fallbackMask = 0;
    const int c = m_iCount;

    // Picks a font size command for 1.6 times the inherited size, from the preferences if there
    // are any and from the default table otherwise. It is used only for the circle laid over an
    // imitated contour integral; an inherited size of 10 asks for 16.
    auto sizeZ = [&]() {
        CMlAttribute anc = InheritedAttributeCopy(this);
        return m_pPreference ? m_pPreference->GetLatexFontSize(1.6 * anc.m_dSize)
                             : CMlPreference::LatexSizeCommand(11, 1.6 * anc.m_dSize);
    };

    if (fixed && family == 0) {
        if (c == 1)
            S = "\\int";
        else if (c == 2) {
            // One package bit of the mask is enough for the real command. Without one, two \int
            // are pulled together with negative spaces.
            if (pk & 0xF9)
                S = "\\iint";
            else {
                S = "\\int\\!\\!\\!\\int";
                fallbackLabel = "integral";
                fallbackMask = 0xF9;
            }
        } else if (c == 3) {
            if (pk & 0xF9)
                S = "\\iiint";
            else {
                S = "\\int\\!\\!\\!\\int\\!\\!\\!\\int";
                fallbackLabel = "integral";
                fallbackMask = 0xF9;
            }
        }
    } else if (fixed && family == 1) {
        if (c == 1)
            S = "\\oint";
        else if (c == 2) {
            // The dialect is tested before the packages, so a wiki target gets the version drawn
            // with \bigcirc whatever package bits are set.
            if (wiki)
                S = "\\int\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\;\\;\\bigcirc";
            else if (pk & 0x1F8)
                S = "\\oiint";
            else {
                // None of the packages with the sign is there at this point. Bit 0x1 still decides
                // how the circle is drawn: with it, an enlarged and lowered circle in an \mbox;
                // without it, a plain \circ.
                if (pk & 0x1)
                    S = "\\int\\!\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\!\\!\\mbox{" + sizeZ() +
                        "\\lower0.3ex\\hbox{$\\circ$}}\\,";
                else
                    S = "\\int\\!\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\circ\\,";
                fallbackLabel = "contour integral";
                fallbackMask = 0x1F8;
            }
        } else if (c == 3) {
            // The same three steps as for the double sign, but fewer packages have the triple one:
            // the mask is 0x130 instead of 0x1F8. Copying the mask of the double sign would write
            // \oiiint where no package defines it.
            if (wiki)
                S = "\\int\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\int\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\!\\;\\;\\bigcirc";
            else if (pk & 0x130)
                S = "\\oiiint";
            else {
                if (pk & 0x1)
                    S = "\\int\\!\\!\\!\\!\\!\\!\\!\\;\\int\\!\\!\\!\\!\\!\\!\\!\\;\\int\\!\\!\\!\\!\\!\\!\\!\\!"
                        "\\mbox{" +
                        sizeZ() + "\\lower0.3ex\\hbox{$\\circ$}}\\,";
                else
                    S = "\\int\\!\\!\\!\\!\\!\\!\\!\\;\\int\\!\\!\\!\\!\\!\\!\\!\\;\\int\\!\\!\\!\\!\\circ\\,";
                fallbackLabel = "contour integral";
                fallbackMask = 0x130;
            }
        }
    } else if ((fixed && (family == 2 || family == 3)) || (!fixed && (family == 43 || family == 44))) {
        // Testing the family without `fixed` is enough here, because the condition above has
        // already tied 2 and 3 to fixed signs and 43 and 44 to the others.
        const bool clockwise = family == 2 || family == 43;
        if (wiki)
            S = clockwise ? "\\int\\!\\!\\!\\!\\!\\!\\!\\circlearrowright"
                          : "\\int\\!\\!\\!\\!\\!\\!\\!\\circlearrowleft";
        else if (pk & 0x130)
            S = clockwise ? "\\ointclockwise" : "\\ointctrclockwise";
        else if (pk & 0x80)
            S = clockwise ? "\\lcircleleftint" : "\\rcirclerightint";
        else {
            // Without a package that draws the arrow the contour sign stands
            // for it, and the warning names what it is.
            S = "\\oint";
            fallbackLabel = clockwise ? "right arrow integral" : "left arrow integral";
            fallbackMask = 0x1B0;
        }
    } else {
        SetMlError(12, "CMlIntegral::GenerateLatex");
        return {};
    }

    const std::string I = PutLatexParenthesis(m_pIntegrandBox->GenerateLatex(param), 1);
    std::string text;
    switch (m_iTemplateKind) {
    case EQTEMP_INT_BOX: text = S + I; break;
    // \mathop makes the sign, which may be several commands, a single operator, so that the limit
    // belongs to all of it. \nolimits puts the limit beside the sign, and \limits in the cases
    // below puts it under or over.
    case EQTEMP_INT_SUB_BOX:
        text = "\\mathop{" + S + "}\\nolimits_" + PutLatexParenthesis(m_pLowerBox->GenerateLatex(param), 1) + I;
        break;
    case EQTEMP_INT_SUB_SUPER_BOX: {
        const std::string L = PutLatexParenthesis(m_pLowerBox->GenerateLatex(param), 1);
        const std::string U = PutLatexParenthesis(m_pUpperBox->GenerateLatex(param), 1);
        // For limits 0 and 1 on a single sign this gives \mathop{\int}\nolimits_{0}\nolimits^{1},
        // followed by the integrand.
        text = "\\mathop{" + S + "}\\nolimits_" + L + "\\nolimits^" + U + I;
        break;
    }
    case EQTEMP_INT_UNDER_BOX: {
        const std::string L = PutLatexParenthesis(m_pLowerBox->GenerateLatex(param), 1);
        text = wiki ? "\\underset" + L + "{" + S + "}" + I : "\\mathop{" + S + "}\\limits_" + L + I;
        break;
    }
    case EQTEMP_INT_UNDER_OVER_BOX: {
        const std::string L = PutLatexParenthesis(m_pLowerBox->GenerateLatex(param), 1);
        const std::string U = PutLatexParenthesis(m_pUpperBox->GenerateLatex(param), 1);
        text = wiki ? "\\underset" + L + "{\\overset" + U + "{" + S + "}}" + I
                    : "\\mathop{" + S + "}\\limits_" + L + "\\limits^" + U + I;
        break;
    }
    default: break;
    }
    // The note has to be added before the attribute is applied, so that it is part of the text
    // that GenarateLatexAttribute receives.
    if (fallbackLabel) text += LatexBetterOutput(param, fallbackLabel + GetAvailablePackageComment(fallbackMask));
    return GenarateLatexAttribute(text, param);
}

namespace {

// Sign words of the three text formats.  A sign a format has no word for is
// written as its character, with a warning that names it (`plain`).
struct SignWord {
    // Set when the family is unknown. The caller then reports error 12 and returns an empty
    // string. This is not the same as an empty word without an error, which only means that there
    // is no sign to write.
    bool error = false;
    bool plain = false;
    // Only the pointer is kept, so it has to refer to text that outlives this object, as the
    // string literals passed in this code do.
    const char* label = nullptr; // the sign's name in the warning
    std::string word;
};

enum class Fmt { Ascii, Wolfram, Speech };

// Fills in the flag, the label and the character together, so a sign marked as plain always has a
// name for its warning.
SignWord PlainSign(const char* label, const char* utf8) {
    SignWord s;
    s.plain = true;
    s.label = label;
    s.word = utf8;
    return s;
}

// Expects the pair that EffectiveSign returns. A raw variable-size family 1 or 2 would match no
// branch and come back as an error.
SignWord SignFor(bool fixed, int family, int count, Fmt f) {
    SignWord s;
    const bool clockwise = (fixed && family == 2) || (!fixed && family == 43);
    const bool anticlockwise = (fixed && family == 3) || (!fixed && family == 44);
    // The count is limited to one to three because it is used, less one, as the index into the two
    // arrays.
    if (fixed && family == 0 && count >= 1 && count <= 3) {
        static const char* const kSpoken[] = {"integral", "double integral", "triple integral"};
        // AsciiMath and WolframAlpha share these words. The multiple signs are written as repeated
        // "int" separated by blanks, and GenerateAsciiMath later looks for that blank to see
        // whether the word needs a group.
        static const char* const kTyped[] = {"int", "int int", "int int int"};
        s.word = f == Fmt::Speech ? kSpoken[count - 1] : kTyped[count - 1];
    } else if (fixed && family == 1 && count >= 1 && count <= 3) {
        static const char* const kSpoken[] = {"contour integral", "double contour integral", "triple contour integral"};
        // Speech has words for all three counts. AsciiMath has one for the single sign only and
        // WolframAlpha for the single and double; the rest are written as their characters with a
        // warning. A triple contour sign in WolframAlpha is such a case.
        if (f == Fmt::Speech)
            s.word = kSpoken[count - 1];
        else if (count == 1)
            s.word = f == Fmt::Ascii ? "oint" : "\\[ContourIntegral]";
        else if (count == 2 && f == Fmt::Wolfram)
            s.word = "\\[DoubleContourIntegral]";
        else
            s = PlainSign(kSpoken[count - 1], count == 2 ? "\xE2\x88\xAF" : "\xE2\x88\xB0");
    } else if (fixed && (family == 0 || family == 1)) {
        // A plain or contour sign counted outside one to three has no word:
        // the sign is left out and its integrand and limits are written.
    } else if (clockwise || anticlockwise) {
        if (f == Fmt::Speech)
            s.word = clockwise ? "clockwise contour integral" : "counterclockwise contour integral";
        else if (f == Fmt::Wolfram)
            s.word = clockwise ? "\\[ClockwiseContourIntegral]" : "\\[CounterClockwiseContourIntegral]";
        else
            s = clockwise ? PlainSign("right arrow integral", "\xE2\x88\xB2")
                          : PlainSign("left arrow integral", "\xE2\x88\xB3");
    } else {
        s.error = true;
    }
    return s;
}

} // namespace

std::string CMlIntegral::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    bool fixed;
    int family;
    EffectiveSign(fixed, family);
    SignWord s = SignFor(fixed, family, m_iCount, Fmt::Ascii);
    if (s.error) {
        SetMlError(12, "CMlIntegral::GenerateAsciiMath");
        return {};
    }
    if (s.plain) WarnWrittenPlainly(s.label);
    const std::string I = m_pIntegrandBox->GenerateAsciiMath(param);
    // Limits belong to the whole sign: several plain signs are one group
    // ("{:int int:}_(D)"), not a last sign with the region of its own.
    // Limits without a sign to carry them stand on an empty group.
    const std::string sign = s.word.empty() ? "{::}"
                             : s.word.find(' ') != std::string::npos ? "{:" + s.word + ":}"
                                                                      : s.word;
    switch (m_iTemplateKind) {
    // Without limits the bare word is enough. The grouped form in `sign`, or the empty group, is
    // needed only where a script has to be attached.
    case EQTEMP_INT_BOX: return JoinAsciiMath(s.word, I);
    case EQTEMP_INT_SUB_BOX:
    // Limits beside the sign and limits under it are written alike, with "_", so the difference
    // between the two kinds is not kept in this format.
    case EQTEMP_INT_UNDER_BOX:
        return JoinAsciiMath(sign + "_" + AsciiMathArgument(m_pLowerBox->GenerateAsciiMath(param)), I);
    case EQTEMP_INT_SUB_SUPER_BOX:
    case EQTEMP_INT_UNDER_OVER_BOX: {
        const std::string L = AsciiMathArgument(m_pLowerBox->GenerateAsciiMath(param));
        const std::string U = AsciiMathArgument(m_pUpperBox->GenerateAsciiMath(param));
        return JoinAsciiMath(sign + "_" + L + "^" + U, I);
    }
    default: return {};
    }
}

std::string CMlIntegral::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    return GenerateWolframAlphaWith({}, param);
}

std::string CMlIntegral::GenerateWolframAlphaWith(const std::string& following,
                                                  const st_export_param_asciimath& param) const {
    // With an empty variable list the Integrate form cannot be chosen, since a plain sign needs at
    // least one variable. This entry therefore always gives the sign in words, with `following`
    // joined to the integrand.
    size_t next = 0;
    return GenerateWolframAlphaIntegral(param, {}, next, following);
}

// Descends through boxes that hold exactly one child until it meets an element that reports
// differentials of its own. Any other single child, or a box with none or several, ends the search
// with null. An integral in a box inside a box is found, but "2" beside an integral prevents it.
const CMlBase* CMlIntegral::NestedIntegral() const {
    const CMlTemplate* box = m_pIntegrandBox;
    while (box->GetNumOfChildren() == 1) {
        const CMlBase* only = box->GetChild(0);
        if (only->WolframAlphaDifferentialCount() > 0) return only;
        if (only->GetType() != ML_TYPE_BOX) return nullptr;
        box = only->AsTemplate();
    }
    return nullptr;
}

namespace {

// Integrals of the plain sign, one to three of them, are written with their
// variables in WolframAlpha's own function; the others keep their words.
bool PlainIntegral(bool fixed, int family, int count) { return fixed && family == 0 && count >= 1 && count <= 3; }

// The value of a lower limit written as "x = a" for the variable x: a; any
// other limit as it is.
std::string LimitValue(const std::string& limit, const std::string& variable) {
    // For the variable x, "x = 0" gives "0". "xy = 1" also starts with x, but the next character
    // is not "=", so it is returned whole, as is a lone "x".
    if (limit.compare(0, variable.size(), variable) != 0) return limit;
    const size_t sign = limit.find_first_not_of(' ', variable.size());
    if (sign == std::string::npos || limit[sign] != '=') return limit;
    return CMlBase::TrimString(limit.substr(sign + 1));
}

} // namespace

// Gives the number of variables that this integral and those nested in it take from the list. A
// double sign around a single one gives 3. A sign that is not plain gives 0, and so it also ends
// the search in an enclosing integral's count. The recursion goes down the tree only.
int CMlIntegral::WolframAlphaDifferentialCount() const {
    bool fixed;
    int family;
    EffectiveSign(fixed, family);
    if (!PlainIntegral(fixed, family, m_iCount)) return 0;
    const CMlBase* inner = NestedIntegral();
    return m_iCount + (inner ? inner->WolframAlphaDifferentialCount() : 0);
}

// With the variables of its differentials, an integral is written as
// WolframAlpha's Integrate: Integrate[f, x] without limits, Integrate[f,
// {x, a, b}] between two limits, Integrate[f, {x, y} \[Element] D] over a
// region given as its lower limit alone; a nested integral inside.  Without
// them the sign words stay, and a lower limit alone is the region the
// integral runs over ("over D"), not a start with infinity as its end.
std::string CMlIntegral::GenerateWolframAlphaIntegral(const st_export_param_asciimath& param,
                                                      const std::vector<std::string>& variables, size_t& next,
                                                      const std::string& following) const {
    // The integrand and the factors after the integral that continue it.
    const auto integrand = [&](const std::string& own) {
        return WolframAlphaFusesAcross(own, following) ? own + " " + following : own + following;
    };
    bool fixed;
    int family;
    EffectiveSign(fixed, family);
    const bool plain = PlainIntegral(fixed, family, m_iCount);
    // Nested integrals matter only for the Integrate form; when the sign keeps its words, the
    // integrand box writes them itself.
    const CMlBase* inner = plain ? NestedIntegral() : nullptr;
    const size_t innerCount = inner ? static_cast<size_t>(inner->WolframAlphaDifferentialCount()) : 0;
    const size_t own = static_cast<size_t>(m_iCount);
    // The list must still hold enough variables from `next` on for the nested integrals and this
    // one together. The check is made before anything is taken, so a list that is too short
    // changes neither `next` nor the output of the word form.
    if (plain && next + innerCount + own <= variables.size()) {
        // The factors after nested integrals continue the innermost integrand.
        const std::string I = TrimString(inner ? inner->GenerateWolframAlphaIntegral(param, variables, next, following)
                                               : integrand(m_pIntegrandBox->GenerateWolframAlpha(param)));
        // The nested call above has already moved `next` past its own variables, so this slice
        // must be taken after it. With variables x and y around two single signs, the inner one
        // takes x and the outer one y, giving Integrate[Integrate[f, x], y].
        const std::vector<std::string> mine(variables.begin() + static_cast<std::ptrdiff_t>(next),
                                            variables.begin() + static_cast<std::ptrdiff_t>(next + own));
        // Moves past the variables used here, so that an enclosing integral, which shares `next`
        // by reference, goes on with the ones after them.
        next += own;
        std::string list;
        for (const std::string& v : mine) list += (list.empty() ? "" : ", ") + v;
        switch (m_iTemplateKind) {
        case EQTEMP_INT_SUB_BOX:
        case EQTEMP_INT_UNDER_BOX: {
            const std::string L = TrimString(m_pLowerBox->GenerateWolframAlpha(param));
            // The braces are needed only for a list: one variable gives "x \[Element] D", two give
            // "{x, y} \[Element] D".
            return "Integrate[" + I + ", " + (own > 1 ? "{" + list + "}" : list) + " \\[Element] " + L + "]";
        }
        case EQTEMP_INT_SUB_SUPER_BOX:
        case EQTEMP_INT_UNDER_OVER_BOX: {
            const std::string L = TrimString(m_pLowerBox->GenerateWolframAlpha(param));
            const std::string U = TrimString(m_pUpperBox->GenerateWolframAlpha(param));
            // The same limits for every variable of a double or triple sign;
            // a lower limit that names the variable ("x = 0") gives its value.
            std::string ranges;
            // Each variable gets a range of its own. With limits 0 and 1 and variables x and y
            // this adds ", {x, 0, 1}, {y, 0, 1}". A lower limit "x = 0" is reduced to 0 for x only
            // and stays as written for y.
            for (const std::string& v : mine) ranges += ", {" + v + ", " + LimitValue(L, v) + ", " + U + "}";
            return "Integrate[" + I + ranges + "]";
        }
        default: return "Integrate[" + I + ", " + list + "]";
        }
    }
    // Reached when the sign is not plain or the variables do not suffice. The integral is then
    // written in words, and the factors in `following` still join the integrand, so they are not
    // lost.
    SignWord s = SignFor(fixed, family, m_iCount, Fmt::Wolfram);
    if (s.error) {
        SetMlError(12, "CMlIntegral::GenerateWolframAlpha");
        return {};
    }
    if (s.plain) WarnWrittenPlainly(s.label);
    const std::string I = integrand(m_pIntegrandBox->GenerateWolframAlpha(param));
    switch (m_iTemplateKind) {
    // A blank goes between sign and integrand only where the two would run together into one
    // token; the forms with limits below always have one.
    case EQTEMP_INT_BOX: return WolframAlphaFusesAcross(s.word, I) ? s.word + " " + I : s.word + I;
    case EQTEMP_INT_SUB_BOX:
    case EQTEMP_INT_UNDER_BOX:
        return s.word + " " + I + " over " + TrimString(m_pLowerBox->GenerateWolframAlpha(param));
    case EQTEMP_INT_SUB_SUPER_BOX:
    case EQTEMP_INT_UNDER_OVER_BOX: {
        const std::string L = TrimString(m_pLowerBox->GenerateWolframAlpha(param));
        const std::string U = TrimString(m_pUpperBox->GenerateWolframAlpha(param));
        // The limits come after the integrand, as in "int x from 0 to 1", unlike the speech form,
        // which names them right after the sign.
        return s.word + " " + I + " from " + L + " to " + U;
    }
    default: return {};
    }
}

// Speaks the sign, then the limits from lower to upper, then the integrand. An unknown family sets
// error 12 and gives no speech.
std::string CMlIntegral::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    bool fixed;
    int family;
    EffectiveSign(fixed, family);
    SignWord s = SignFor(fixed, family, m_iCount, Fmt::Speech);
    if (s.error) {
        SetMlError(12, "CMlIntegral::GenerateMathSpeech");
        return {};
    }
    if (s.plain) WarnWrittenPlainly(s.label);
    const std::string N = AddDash(s.word, param, 0);
    auto A = [&](const char* w) { return AddDash(w, param, 3); };
    // After the limits the listener needs to know where the integrand begins. That is either the
    // closing phrase or, when end clauses are not asked for, a comma.
    auto E = [&](const char* w) { return param.bAllEndClause == 1 ? AddDash(w, param, 3) : std::string(","); };
    const std::string I = m_pIntegrandBox->GenerateMathSpeech(param);
    switch (m_iTemplateKind) {
    case EQTEMP_INT_BOX: return N + " " + I;
    case EQTEMP_INT_SUB_BOX: return N + A("sub") + m_pLowerBox->GenerateMathSpeech(param) + E("end sub") + I;
    case EQTEMP_INT_SUB_SUPER_BOX: {
        const std::string L = m_pLowerBox->GenerateMathSpeech(param);
        const std::string U = m_pUpperBox->GenerateMathSpeech(param);
        // The closing phrase names both limits at once and comes only after the upper one:
        // integral, sub, 0, super, 1, end subsuper, and then the integrand.
        return N + A("sub") + L + A("super") + U + E("end subsuper") + I;
    }
    case EQTEMP_INT_UNDER_BOX: return N + A("under") + m_pLowerBox->GenerateMathSpeech(param) + E("end under") + I;
    // The same order as for limits beside the sign, but with the words "under" and "over", so
    // speech keeps the difference in placement that the AsciiMath form drops.
    case EQTEMP_INT_UNDER_OVER_BOX: {
        const std::string L = m_pLowerBox->GenerateMathSpeech(param);
        const std::string U = m_pUpperBox->GenerateMathSpeech(param);
        return N + A("under") + L + A("over") + U + E("end underover") + I;
    }
    default: return {};
    }
}
