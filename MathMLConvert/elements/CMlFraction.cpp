/*
 * Builds a fraction node from a numerator box and, for kinds with two parts, a denominator box,
 * and writes it as MathML, the \T notation, LaTeX, AsciiMath, WolframAlpha input or speech. The
 * template kind chooses the layout, and the variable number gives the bar shape. A writer gets the
 * text of the boxes first and then wraps it in what its format offers, with a warning where the
 * format only comes near. The kind can be changed after construction, so the text writers ask
 * OneBox() again and do not rely on the denominator pointer alone. Script-sized kinds are made
 * smaller in different ways in MathML and LaTeX.
 */
#include "MathMLConvert/elements/CMlFraction.h"

#include "MathMLConvert/elements/CMlFence.h"

#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/EquationKinds.h"

using namespace mlelem;

// The numerator is always created and is child 0. The denominator is created only when the kind
// has two parts, so its pointer stays null for the one-box kinds, and code that reads it has to
// allow for that.
CMlFraction::CMlFraction(int templateNumber, int variableNumber)
    : m_iTemplateNumber(templateNumber), m_iVariableNumber(variableNumber), m_pNumeBox(nullptr), m_pDenoBox(nullptr) {
    m_iType = ML_TYPE_FRACTION;
    m_pNumeBox = new CMlBox();
    AddChild(m_pNumeBox);
    // OneBox() reads m_iTemplateNumber, which the initialiser list has already set. Changing the
    // kind later neither adds nor removes a box.
    if (!OneBox()) {
        m_pDenoBox = new CMlBox();
        AddChild(m_pDenoBox);
    }
}

void CMlFraction::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}

// Gives the shape that AppendQnf writes when the variable number is -1. Kinds that share a stroke
// share a result: a diagonal, a script diagonal and a slash fraction all give EQV_SLASH. A kind
// without a shape here, such as EQTEMP_BUILDREL, gives -1.
int CMlFraction::DefaultShape(int kind) {
    switch (kind) {
    case EQTEMP_VERTICAL_FRACTION:
    case EQTEMP_SCRIPT_VERTICAL_FRACTION: return EQV_HLINE;
    case EQTEMP_DIAGONAL_FRACTION:
    case EQTEMP_SCRIPT_DIAGONAL_FRACTION:
    case EQTEMP_SLASH_FRACTION: return EQV_SLASH;
    case EQTEMP_DIVISION:
    case EQTEMP_DIVISION_QUOTIENT: return EQV_DIVISION;
    case EQTEMP_RDIVISION:
    case EQTEMP_RDIVISION_QUOTIENT: return EQV_RDIVISION;
    case EQTEMP_ANGLE_DIVISION: return EQV_ANGLE_DIVISION;
    default: return -1;
    }
}

// Both conditions must hold: a vertical kind, full-sized or script-sized, and a double or triple
// bar. A diagonal fraction with the same variable number is still written as a slashed one.
bool CMlFraction::IsSignWithParts() const {
    return (m_iTemplateNumber == EQTEMP_VERTICAL_FRACTION || m_iTemplateNumber == EQTEMP_SCRIPT_VERTICAL_FRACTION) &&
           (m_iVariableNumber == EQV_HDOUBLE_LINE || m_iVariableNumber == EQV_HTRIPLE_LINE);
}

// Call it only after IsSignWithParts() has returned true, because any variable number other than
// the double line is reported as a triple bar.
void CMlFraction::WarnSignWithParts() const {
    SetWarning("Written as the sign with the parts over and under it, the nearest the format has",
               m_iVariableNumber == EQV_HDOUBLE_LINE ? "double-bar fraction" : "triple-bar fraction");
}

// Can be called for any kind: it returns without a warning unless the fraction is vertical and its
// bar is double or triple. That is why the WolframAlpha and speech writers call it with no test of
// their own.
void CMlFraction::WarnOneBar() const {
    if (m_iTemplateNumber != EQTEMP_VERTICAL_FRACTION && m_iTemplateNumber != EQTEMP_SCRIPT_VERTICAL_FRACTION) return;
    if (m_iVariableNumber == EQV_HDOUBLE_LINE)
        SetWarning("Written as a fraction of one bar, the nearest the format has", "double-bar fraction");
    else if (m_iVariableNumber == EQV_HTRIPLE_LINE)
        SetWarning("Written as a fraction of one bar, the nearest the format has", "triple-bar fraction");
}

void CMlFraction::SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                          const std::string& unit2) {
    // The parts of a script-sized fraction sit one script level deeper than the fraction itself.
    // The level is a reference shared with the caller, so it is lowered again before returning;
    // otherwise the siblings that follow would be sized as if they were inside this fraction.
    if (m_iTemplateNumber == EQTEMP_SCRIPT_VERTICAL_FRACTION || m_iTemplateNumber == EQTEMP_SCRIPT_DIAGONAL_FRACTION) {
        ++level;
        if (m_pNumeBox) m_pNumeBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
        if (m_pDenoBox) m_pDenoBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
        --level;
        return;
    }
    // The other kinds leave the level as it is and let the base class handle the children.
    CMlTemplate::SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
}

bool CMlFraction::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                                 const st_export_param& param) const {
    CMlXMLElement target = MakePresentationSementicsStyle(bContent, doc, parent);
    const int k = m_iTemplateNumber;
    // A null box counts as written, so only a real failure inside a box stops the output. The
    // lambda is used for both parts, and its false is passed straight up.
    auto box = [&](CMlBox* b, CMlXMLElement& into) {
        return b ? b->GenerateMathML(doc, into, false, true, param) : true;
    };

    // This test has to come before the mfrac branch: a fraction of two or three bars has a
    // vertical kind too and would otherwise be written there as an ordinary fraction.
    if (IsSignWithParts()) {
        WarnSignWithParts();
        CMlXMLElement uo = AppendElement(doc, target, "munderover");
        CMlXMLElement mo = AppendElement(doc, uo, "mo");
        AppendText(doc, mo, m_iVariableNumber == EQV_HDOUBLE_LINE ? "=" : "&#x2261;");
        // munderover takes its children by position: base, under, over. The sign is the base, so
        // the denominator has to be appended before the numerator; the other order would swap the
        // two parts on the page.
        if (!box(m_pDenoBox, uo)) return false;
        return box(m_pNumeBox, uo);
    }
    if (k == EQTEMP_VERTICAL_FRACTION || k == EQTEMP_SCRIPT_VERTICAL_FRACTION || k == EQTEMP_DIAGONAL_FRACTION ||
        k == EQTEMP_SCRIPT_DIAGONAL_FRACTION || k == EQTEMP_SLASH_FRACTION || k == EQTEMP_BUILDREL) {
        CMlXMLElement fr = AppendElement(doc, target, "mfrac");
        if (k == EQTEMP_DIAGONAL_FRACTION || k == EQTEMP_SCRIPT_DIAGONAL_FRACTION || k == EQTEMP_SLASH_FRACTION)
            SetAttr(fr, "bevelled", "true");
        // A line thickness of zero keeps the stacking of mfrac but draws no bar, which is what box
        // over box needs.
        if (k == EQTEMP_BUILDREL) SetAttr(fr, "linethickness", "0");
        // mfrac also reads its children by position, here numerator first, the reverse of the
        // munderover branch above.
        if (!box(m_pNumeBox, fr)) return false;
        return box(m_pDenoBox, fr);
    }
    if (k == EQTEMP_DIVISION) {
        CMlXMLElement en = AppendElement(doc, target, "menclose");
        SetAttr(en, "notation", "longdiv");
        return box(m_pNumeBox, en);
    }
    // MathML's longdiv notation has no mirrored form, so reverse and angle division are put
    // together from a bottom border and a leading operator, ")" or "/", in one row with the
    // dividend.
    if (k == EQTEMP_RDIVISION || k == EQTEMP_ANGLE_DIVISION) {
        CMlXMLElement en = AppendElement(doc, target, "menclose");
        SetAttr(en, "notation", "bottom");
        CMlXMLElement row = AppendElement(doc, en, "mrow");
        CMlXMLElement mo = AppendElement(doc, row, "mo");
        AppendText(doc, mo, k == EQTEMP_RDIVISION ? ")" : "/");
        return box(m_pNumeBox, row);
    }
    // Division with a result is a table of one column and two rows, without spacing and aligned
    // right so that the last digits line up. For plain division the numerator box is the result in
    // the top row and the denominator is the dividend below it. For reverse division the numerator
    // is the dividend on top and the denominator is the result.
    if (k == EQTEMP_DIVISION_QUOTIENT || k == EQTEMP_RDIVISION_QUOTIENT) {
        CMlXMLElement tab = AppendElement(doc, target, "mtable");
        SetAttr(tab, "columnspacing", "0pt");
        SetAttr(tab, "rowspacing", "0pt");
        CMlXMLElement tr1 = AppendElement(doc, tab, "mtr");
        CMlXMLElement td1 = AppendElement(doc, tr1, "mtd");
        SetAttr(td1, "columnalign", "right");
        if (k == EQTEMP_DIVISION_QUOTIENT) {
            if (!box(m_pNumeBox, td1)) return false;
        } else {
            CMlXMLElement en = AppendElement(doc, td1, "menclose");
            SetAttr(en, "notation", "bottom");
            CMlXMLElement row = AppendElement(doc, en, "mrow");
            CMlXMLElement mo = AppendElement(doc, row, "mo");
            AppendText(doc, mo, ")");
            if (m_pNumeBox && !m_pNumeBox->GenerateMathML(doc, row, false, false, param)) return false;
        }
        CMlXMLElement tr2 = AppendElement(doc, tab, "mtr");
        CMlXMLElement td2 = AppendElement(doc, tr2, "mtd");
        SetAttr(td2, "columnalign", "right");
        if (k == EQTEMP_DIVISION_QUOTIENT) {
            // Only the dividend is enclosed in the long division sign; the result in the row above
            // stays outside it.
            CMlXMLElement en = AppendElement(doc, td2, "menclose");
            SetAttr(en, "notation", "longdiv");
            return box(m_pDenoBox, en);
        }
        return box(m_pDenoBox, td2);
    }
    return true;
}

// The result has the form \T, attribute, (kind){boxes\V, attribute, (shape)}. The order of the
// boxes inside the braces depends on the kind, and box over box ends early without the \V part.
void CMlFraction::AppendQnf(std::string& out, const st_import_param& param) const {
    const int k = m_iTemplateNumber;
    // The numerator is written first, whatever the order of the boxes in the
    // text: what writing a box reports comes in that order.  The numerator
    // is kept aside; the denominator goes straight where it stands.
    std::string nume;
    if (m_pNumeBox) m_pNumeBox->AppendQnf(nume, param);
    const bool denoBox = m_pDenoBox && !OneBox();
    // This writes straight into `out`, so it has to be called exactly at the place where the
    // denominator belongs. For one-box kinds it writes nothing, even if a denominator box exists.
    const auto deno = [&] {
        if (denoBox) m_pDenoBox->AppendQnf(out, param);
    };
    out += "\\T";
    AppendQnfTemplateAttribute(out, param);
    if (k == EQTEMP_BUILDREL) {
        // For platform 1 from version 554 on, box over box holds the lower box first. For any
        // other target the upper box comes first: version 553 gives upper then lower, 554 gives
        // lower then upper.
        const bool lowerFirst = param.iPlatform == 1 && param.iVersion >= 554;
        out += "(52){";
        if (lowerFirst) {
            deno();
            out += nume;
        } else {
            out += nume;
            deno();
        }
        out += '}';
        // Box over box draws no stroke, so it returns before a shape is worked out or written.
        return;
    }
    // A variable number of -1 means that no shape was given, and the default of the kind is
    // written in its place. A slash fraction with -1 is written with EQV_SLASH, while a vertical
    // one with a double bar keeps its own number.
    const int V = m_iVariableNumber == -1 ? DefaultShape(k) : m_iVariableNumber;
    out += '(';
    AppendDec(out, k);
    out += "){";
    // Slashed kinds store the numerator first and one-box kinds store it alone. The remaining
    // kinds store the denominator before the numerator, so a reader that assumed one order for all
    // of them would swap the parts.
    if (k == EQTEMP_DIAGONAL_FRACTION || k == EQTEMP_SCRIPT_DIAGONAL_FRACTION || k == EQTEMP_SLASH_FRACTION) {
        out += nume;
        deno();
    } else if (OneBox()) {
        out += nume;
    } else {
        deno();
        out += nume;
    }
    out += "\\V";
    AppendQnfAttribute(out, param, 1, true);
    out += '(';
    AppendDec(out, V);
    out += ")}";
}

// Builds the formula in `t` and passes it through GenarateLatexAttribute at the end. Both parts go
// through PutLatexParenthesis first, because they are placed directly after commands such as \frac
// as their arguments. Dialects from 2 up avoid \raisebox and \atop and use arrays, \diagup and
// \left...\right instead.
std::string CMlFraction::GenerateLatex(const st_export_param_ltx& param) const {
    const int k = m_iTemplateNumber;
    const std::string N = PutLatexParenthesis(m_pNumeBox ? m_pNumeBox->GenerateLatex(param) : std::string(), 1);
    const std::string D =
        (m_pDenoBox && !OneBox()) ? PutLatexParenthesis(m_pDenoBox->GenerateLatex(param), 1) : std::string();
    const bool wiki = param.iDialect >= 2;
    bool reduce = false;
    std::string t;
    if (IsSignWithParts()) {
        // The sign with the parts over and under it, as MathML and AsciiMath
        // write it: amsmath's \overset and \underset, which keep the sign
        // a relation.
        WarnSignWithParts();
        // Package bit 0x1 is noted only when the dialect is below 2 and the caller has not already
        // allowed the package. The warning is left out as well when bDocument is 1, so in that
        // case only the note is made.
        if (!wiki && !(param.ulPackages & 0x1)) {
            NoteLatexPackages(0x1);
            if (param.bDocument != 1)
                SetWarning("The LaTeX command needs a package", "\\overset" + GetAvailablePackageComment(0x1));
        }
        const char* sign = m_iVariableNumber == EQV_HDOUBLE_LINE ? "=" : "\\equiv";
        return GenarateLatexAttribute("\\overset" + N + "{\\underset" + D + "{" + sign + "}}", param);
    }
    switch (k) {
    case EQTEMP_VERTICAL_FRACTION: t = "\\frac" + N + D; break;
    case EQTEMP_SCRIPT_VERTICAL_FRACTION:
        // \tfrac sets the small size by itself but needs package bit 0x1. Without the package an
        // ordinary \frac is used, and `reduce` asks for the smaller font size further down.
        if (param.ulPackages & 0x1) {
            t = "\\tfrac" + N + D;
        } else {
            t = "\\frac" + N + D;
            reduce = true;
        }
        break;
    case EQTEMP_DIAGONAL_FRACTION:
    case EQTEMP_SCRIPT_DIAGONAL_FRACTION:
        if (!wiki) {
            // The numerator raised and the denominator lowered beside a
            // solidus, with LaTeX's \raisebox, which readers of LaTeX math
            // read too; the script-sized kind sets its parts in script style.
            const std::string style = k == EQTEMP_SCRIPT_DIAGONAL_FRACTION ? "\\scriptstyle" : "";
            t = "\\raisebox{0.7ex}{$" + style + N + "$}\\!/\\!\\raisebox{-0.7ex}{$" + style + D + "$}";
        } else {
            // The wiki form raises and lowers the parts as scripts around \diagup. It contains no
            // \scriptstyle, so the script-sized kind has to go through `reduce`; the \raisebox
            // form above carries its style in the text and does not.
            t = "{}^" + N + "\\!\\!\\diagup\\!\\!{}_" + D + "\\;";
            if (k == EQTEMP_SCRIPT_DIAGONAL_FRACTION) reduce = true;
        }
        break;
    case EQTEMP_SLASH_FRACTION: t = wiki ? N + "\\diagup" + D : N + "\\slash" + D; break;
    // The \atop form keeps a nearly empty upper row where a result would stand. The kind with a
    // result uses the same frame, with the numerator in that row and the denominator under the
    // line.
    case EQTEMP_DIVISION:
        t = !wiki ? "{{\\hfill\\,\\,\\,}\\atop{\\left){}\\right.\\!\\!\\!\\overline{\\,\\,\\," + N + "}}}"
                  : "\\overline{\\left)" + N + "\\right.}";
        break;
    case EQTEMP_DIVISION_QUOTIENT:
        t = !wiki ? "{{\\hfill\\,\\,\\, " + N + "}\\atop{\\left){}\\right.\\!\\!\\!\\overline{\\,\\,\\," + D + "}}}"
                  : "\\begin{array}{c}" + N + "\\\\" + "{\\overline{\\left)" + D + "\\right.}}" + "\\end{array}";
        break;
    case EQTEMP_BUILDREL:
        t = !wiki ? "{" + N + "\\atop" + D + "}" : "\\begin{array}{c}" + N + "\\\\" + D + "\\end{array}";
        break;
    // The mirrored layout: the dividend is underlined in the upper row, and the row below is
    // spacing only or, for the kind with a result, holds the denominator.
    case EQTEMP_RDIVISION:
        t = !wiki ? "{{\\left){}\\right.\\!\\!\\!\\underline{\\,\\,\\," + N + "}}\\atop{\\hfill\\,\\,\\,}}"
                  : "\\underline{\\left)" + N + "\\right.}";
        break;
    case EQTEMP_RDIVISION_QUOTIENT:
        t = !wiki ? "{{\\left){}\\right.\\!\\!\\!\\underline{\\,\\,\\," + N + "}}\\atop{\\hfill\\,\\,\\, " + D + "}}"
                  : "\\begin{array}{c}{\\underline{\\left)" + N + "\\right.}}\\\\" + D + "\\end{array}";
        break;
    // A kind without a case sets error 12 and returns an empty string, so no attribute is wrapped
    // around nothing.
    default: SetMlError(12, "CMlFraction::GenerateLatex"); return {};
    }
    if (!reduce) return GenarateLatexAttribute(t, param);

    // The smaller size of a script-sized fraction is expressed through the
    // fraction's attribute for this one call; the tree keeps its own record.
    CMlAttribute anc = InheritedAttributeCopy(this);
    CMlAttribute attr = m_Attribute;
    // A script vertical fraction with an attribute of its own is scaled only if its size is the
    // inherited one. With 12 inherited, a size of 12 becomes 8.4, but an explicit 10 is a
    // deliberate size and stays 10.
    if (k == EQTEMP_SCRIPT_VERTICAL_FRACTION && m_Attribute.m_bExist) {
        if (attr.m_dSize == anc.m_dSize) attr.m_dSize = 0.7 * anc.m_dSize;
    } else {
        // A fraction without its own attribute takes the inherited one. It has to be marked as
        // existing, so that the reduced size counts as an attribute of this fraction.
        attr = anc;
        attr.m_bExist = true;
        attr.m_dSize = 0.7 * anc.m_dSize;
    }
    // The changed attribute is in force only while this object lives, so the call that reads it
    // must stay in the same scope.
    ScopedAttribute scoped(this, attr);
    return GenarateLatexAttribute(t, param);
}

// Climbs from the fraction through its enclosing boxes and fails at the first one that holds
// anything else. The climb has to end at a fence with both sides (template 0), with at least one
// box in between. For a fence, a box and this fraction alone the result is true; with "+1" beside
// the fraction it is false.
bool CMlFraction::AloneInFence() const {
    // Up through rows that hold nothing else.
    const CMlBase* inner = this;
    const CMlBase* up = GetParent();
    // The cast of a null parent gives null, so the loop also ends at the root of the tree, and the
    // fence test below then returns false.
    while (const auto* box = dynamic_cast<const CMlBox*>(up)) {
        if (box->GetNumOfChildren() != 1) return false;
        inner = box;
        up = box->GetParent();
    }
    const auto* fence = dynamic_cast<const CMlFence*>(up);
    return inner != this && fence && fence->m_iTemplateNumber == 0;
}

bool CMlFraction::IsBinomial() const {
    if (m_iTemplateNumber != EQTEMP_BUILDREL || !AloneInFence()) return false;
    const CMlBase* up = GetParent();
    while (dynamic_cast<const CMlBox*>(up)) up = up->GetParent();
    // The static_cast relies on AloneInFence() having just followed the same chain of boxes up to
    // a CMlFence. Without that check `up` could be null or another element.
    const auto* fence = static_cast<const CMlFence*>(up);
    return fence->m_iLeftFence == EQV_LPAREN && fence->m_iRightFence == EQV_RPAREN;
}

std::string CMlFraction::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    const int k = m_iTemplateNumber;
    const bool diag =
        k == EQTEMP_DIAGONAL_FRACTION || k == EQTEMP_SCRIPT_DIAGONAL_FRACTION || k == EQTEMP_SLASH_FRACTION;
    // A slashed part of more than one token keeps its parentheses:
    // "x//(y+1)" is not "x//y+1".
    const auto part = [&](const CMlBox* box) {
        const std::string text = box ? box->GenerateAsciiMath(param) : std::string();
        // The text is trimmed before the search, so outer blanks do not count as a second token. A
        // slashed "x" stays bare, "y + 1" is bracketed, and an empty part is passed on too, so
        // that the slash never stands beside nothing. Parts of the other kinds always go through
        // AsciiMathArgument.
        return !diag || TrimString(text).find(' ') != std::string::npos || TrimString(text).empty()
                   ? AsciiMathArgument(text)
                   : text;
    };
    const std::string n = part(m_pNumeBox);
    const std::string d = OneBox() ? std::string() : part(m_pDenoBox);
    if (IsSignWithParts()) {
        WarnSignWithParts();
        const char* sign = m_iVariableNumber == EQV_HDOUBLE_LINE ? "=" : "-=";
        // With n as (a) and d as (b) this gives underset(b)(overset(a)(=)): the numerator is set
        // over the sign first, and the denominator under the whole.
        return "underset" + d + "(overset" + n + "(" + sign + "))";
    }
    if (k == EQTEMP_VERTICAL_FRACTION || k == EQTEMP_SCRIPT_VERTICAL_FRACTION) return n + "/" + d;
    if (diag) return n + "//" + d;
    if (k == EQTEMP_BUILDREL) {
        // One box over the other is a column of two rows; inside a pair of
        // brackets of its own the brackets are the column's ("((n),(k))").
        // Every row is bracketed, a number too: "(( n ),2)" is a pair.
        const auto row = [&](const CMlBox* box) {
            return "(" + TrimString(box ? box->GenerateAsciiMath(param) : std::string()) + ")";
        };
        const std::string column = row(m_pNumeBox) + "," + row(m_pDenoBox);
        // Outside a fence of its own the column needs the invisible brackets {: and :}, giving
        // "{:(n),(k):}". Inside one, a second pair would nest the column in another group.
        return AloneInFence() ? column : "{:" + column + ":}";
    }
    // AsciiMath has no long division: its parts alone, the result over (or
    // under) the dividend, and a warning.  A bar over or under the dividend
    // would be read as an accent on it (x̄, x̲).
    const auto group = [&](const CMlBox* box) {
        return "{:" + TrimString(box ? box->GenerateAsciiMath(param) : std::string()) + ":}";
    };
    WarnWrittenPlainly("long division");
    // The result is the numerator box in plain division but the denominator box in reverse
    // division. For parts 3 and 12 the first case gives "overset{:3:}{:12:}". Kinds without a
    // result write the dividend alone.
    switch (k) {
    case EQTEMP_DIVISION_QUOTIENT: return "overset" + group(m_pNumeBox) + group(m_pDenoBox);
    case EQTEMP_RDIVISION_QUOTIENT: return "underset" + group(m_pDenoBox) + group(m_pNumeBox);
    default: return group(m_pNumeBox);
    }
}

std::string CMlFraction::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    const int k = m_iTemplateNumber;
    const bool diag =
        k == EQTEMP_DIAGONAL_FRACTION || k == EQTEMP_SCRIPT_DIAGONAL_FRACTION || k == EQTEMP_SLASH_FRACTION;
    // A slashed part of more than one token keeps its parentheses too:
    // "x/(y+1)" is not "x/y+1".
    const auto part = [&](const CMlBox* box) {
        const std::string text = box ? box->GenerateWolframAlpha(param) : std::string();
        return !diag || TrimString(text).find(' ') != std::string::npos ? PutAsciiMathParenthesis(text) : text;
    };
    const std::string n = part(m_pNumeBox);
    const std::string d = OneBox() ? std::string() : part(m_pDenoBox);
    WarnOneBar();
    // The range test depends on the numeric order of the kind constants: a kind numbered between
    // these two is written as a plain quotient as well.
    if (k >= EQTEMP_VERTICAL_FRACTION && k <= EQTEMP_SLASH_FRACTION) {
        std::string r = n + "/" + d;
        // The comparison is exact, blanks and brackets included. It matches only the spacing that
        // the box writers and PutAsciiMathParenthesis produce now, so a change there would
        // silently turn the derivative signs back into ordinary fractions.
        if (r == "( d )/( dx )")
            r = "d/dx";
        else if (r == "( \\[PartialD] )/( \\[PartialD]  x )")
            r = "D";
        return r;
    }
    // The binomial coefficient has a function of its own; its parentheses
    // are the function's (the fence writes nothing around it).
    if (IsBinomial()) {
        const std::string top = m_pNumeBox ? TrimString(m_pNumeBox->GenerateWolframAlpha(param)) : std::string();
        const std::string bottom = m_pDenoBox ? TrimString(m_pDenoBox->GenerateWolframAlpha(param)) : std::string();
        return "Binomial[" + top + ", " + bottom + "]";
    }
    // The parts are written again here without the brackets that `part` puts on, since the forms
    // below bring their own: "Column[{a, b}]" or "(a) (b)".
    const std::string top = m_pNumeBox ? TrimString(m_pNumeBox->GenerateWolframAlpha(param)) : std::string();
    const std::string bottom = m_pDenoBox ? TrimString(m_pDenoBox->GenerateWolframAlpha(param)) : std::string();
    // One box over the other is a column.
    if (k == EQTEMP_BUILDREL) return "Column[{" + top + ", " + bottom + "}]";
    // WolframAlpha has no long division: its parts in their order, and a
    // warning.
    WarnWrittenPlainly("long division");
    if (k == EQTEMP_DIVISION_QUOTIENT || k == EQTEMP_RDIVISION_QUOTIENT) return "(" + top + ") (" + bottom + ")";
    return "(" + top + ")";
}

std::string CMlFraction::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    const int k = m_iTemplateNumber;
    const std::string n = m_pNumeBox ? m_pNumeBox->GenerateMathSpeech(param) : std::string();
    const std::string d = (m_pDenoBox && !OneBox()) ? m_pDenoBox->GenerateMathSpeech(param) : std::string();
    // The closing words are spoken only when all end clauses are asked for; otherwise a comma
    // marks the end as a pause.
    auto End = [&](const char* w) { return param.bAllEndClause ? AddDash(w, param, 1) : std::string(","); };
    WarnOneBar();
    switch (k) {
    case EQTEMP_VERTICAL_FRACTION:
    case EQTEMP_SCRIPT_VERTICAL_FRACTION:
        return AddDash("fraction", param, 2) + n + AddDash("over", param, 3) + d + End("end fraction");
    case EQTEMP_DIAGONAL_FRACTION:
    case EQTEMP_SCRIPT_DIAGONAL_FRACTION:
    case EQTEMP_SLASH_FRACTION: return n + AddDash("slash", param, 3) + d;
    case EQTEMP_DIVISION:
    case EQTEMP_RDIVISION:
    case EQTEMP_ANGLE_DIVISION: return AddDash("vertical division", param, 2) + n + End("end vertical division");
    case EQTEMP_DIVISION_QUOTIENT:
        // The dividend is spoken before the result. Here that is the denominator box and then the
        // numerator box; the reverse kind below holds them the other way round and so reads n
        // first.
        return AddDash("vertical division", param, 2) + d + AddDash("with result", param, 3) + n +
               End("end vertical division");
    case EQTEMP_RDIVISION_QUOTIENT:
        return AddDash("vertical division", param, 2) + n + AddDash("with result", param, 3) + d +
               End("end vertical division");
    case EQTEMP_BUILDREL:
        // One box over the other, spoken as the table of one column it is.
        return AddDash("table", param, 2) + "2" + AddDash("by", param, 3) + "1" + AddDash("row", param, 3) + "1" +
               AddDash("column", param, 3) + "1 " + n + AddDash("row", param, 3) + "2" + AddDash("column", param, 3) +
               "1 " + d + AddDash("end table", param, 3);
    default: WarnNotConverted("fraction"); return {};
    }
}
