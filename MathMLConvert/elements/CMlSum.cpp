/*
 * Writes a large operator with its operand and optional limits in each output format. The template
 * kind says which limits exist and whether they stand beside or under and over the sign; the
 * symbol id says which operator it is. For the typed and spoken formats the name comes from the
 * small table kOperators first, then from the general symbol table, and at last from a fallback.
 * The operand, upper and lower boxes exist for each kind, so the switches on the kind, not the
 * pointers, decide what is written.
 */
#include "MathMLConvert/elements/CMlSum.h"

#include "MathMLConvert/elements/MlElemUtil.h"
#include "foundation/EquationKinds.h"

using namespace mlelem;

namespace {

// The names of one operator in the text formats. A null name is not an error: it sends the caller
// on to the symbol table.
struct OperatorRow {
    int id;
    const char* latex;
    const char* ascii;   // nullptr: the symbol table's name, or the character
    const char* wolfram; // nullptr: the symbol table's character name
    const char* speech;  // nullptr: the symbol table's word
};

const OperatorRow kOperators[] = {
    {450, "\\sum", "sum", "sum", "sum"},           {389, "\\prod", "prod", "prod", "product"},
    {145, "\\coprod", nullptr, nullptr, nullptr},  {84, "\\bigcap", "bigcap", "intersect", "intersection"},
    {86, "\\bigcup", "bigcup", "union", "union"},  {90, "\\bigsqcup", nullptr, nullptr, nullptr},
    {96, "\\bigwedge", nullptr, nullptr, nullptr}, {95, "\\bigvee", nullptr, nullptr, nullptr},
    {94, "\\biguplus", nullptr, nullptr, nullptr}, {87, "\\bigodot", nullptr, nullptr, nullptr},
    {88, "\\bigoplus", nullptr, nullptr, nullptr}, {89, "\\bigotimes", nullptr, nullptr, nullptr},
};

// Null for an id without a row; the callers test for it before they read a name.
const OperatorRow* FindOperator(int id) {
    for (const auto& r : kOperators)
        if (r.id == id) return &r;
    return nullptr;
}

// The character of a symbol in UTF-8.
std::string SymbolCharacter(int id) {
    const int at = CMlEntities::GetFirstSymbolRow(id);
    uint32_t c = at < 0 ? 0 : CMlEntities::GetSymbolRow(at).ulCode;
    // A symbol without a table row, or with the code 0, becomes U+FFFD, the replacement character,
    // so that a gap in the tables shows in the output.
    if (c == 0) c = 0xFFFD;
    std::string out;
    if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
    } else {
        // Three bytes below 0x10000, four from there on. U+2211 gives E2, then 88 from its middle
        // six bits, and 91 from the last six, which are added after the branches.
        if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
        }
        out += char(0x80 | ((c >> 6) & 0x3F));
    }
    out += char(0x80 | (c & 0x3F));
    return out;
}

// The operator's word in spoken text and in warnings.
std::string OperatorWord(const OperatorRow* row, int id) {
    // The row may be null or have no word: "\sum" speaks its own "sum", while "\coprod" goes on to
    // the symbol table.
    if (row && row->speech) return row->speech;
    const std::string word = CMlEntities::GetMathSpeechFromSymbol(id, " ");
    // The table answers "?" for a symbol it has no word for; a general phrase keeps that mark out
    // of speech and warnings.
    return word == "?" ? "n-ary operator" : word;
}

// The operator in a typed format: the row's own name, else the symbol
// table's (`table`, "?" when none), else its character with a warning.
std::string OperatorName(const char* own, const std::string& table, const OperatorRow* row, int id) {
    // The order matters for the warning too: it is given only when both names fail and the bare
    // character has to do. Id 84 in AsciiMath stops here with "bigcap"; id 145 has no name of its
    // own and asks the table.
    if (own) return own;
    if (!table.empty() && table != "?") return table;
    WarnWrittenPlainly(OperatorWord(row, id));
    return SymbolCharacter(id);
}

} // namespace

// The children are added as operand, upper, lower, whereas the writers put the lower limit before
// the upper one. Code that goes by child position must not assume the order of the output.
CMlSum::CMlSum(int templateKind, int symbolId)
    : m_iTemplateKind(templateKind), m_iSymbolId(symbolId), m_pOperandBox(new CMlBox()), m_pUpperBox(nullptr),
      m_pLowerBox(nullptr) {
    AddChild(m_pOperandBox);
    m_pUpperBox = new CMlBox();
    AddChild(m_pUpperBox);
    m_pLowerBox = new CMlBox();
    AddChild(m_pLowerBox);
}

void CMlSum::SetPhantomColor(uint32_t color, int32_t colorIndex, bool force) {
    PhantomColorComposite(this, color, colorIndex, force);
}

// The operand is set at the caller's level and the limits one level deeper, as they are
// script-sized. The level is a shared reference, so it has to be put back for what follows:
// entered at 1, the limits see 2 and the caller finds 1.
void CMlSum::SetMathMLScriptFontSize(int& level, double size1, const std::string& unit1, double size2,
                                     const std::string& unit2) {
    m_pOperandBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    ++level;
    m_pUpperBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    m_pLowerBox->SetMathMLScriptFontSize(level, size1, unit1, size2, unit2);
    --level;
}

bool CMlSum::GenerateMathML(CMlXMLDocument& doc, CMlXMLElement& parent, bool bContent, bool,
                            const st_export_param& param) const {
    const int k = m_iTemplateKind;
    // Content MathML has its own sum and product; every other n-ary
    // operator is written as presentation markup.
    if (param.bContentMarkup && (m_iSymbolId == 450 || m_iSymbolId == 389)) {
        CMlXMLElement apply = AppendElement(doc, parent, "apply");
        // In content markup the operator comes first inside apply, then the limits, then the
        // operand. Limits beside the sign and under or over it give the same elements here, since
        // only the meaning is kept.
        AppendElement(doc, apply, m_iSymbolId == 450 ? PlainName("sum") : PlainName("product"));
        if (k == EQTEMP_OP_SUB_BOX || k == EQTEMP_OP_UNDER_BOX || k == EQTEMP_OP_SUB_SUPER_BOX ||
            k == EQTEMP_OP_UNDER_OVER_BOX) {
            CMlXMLElement low = AppendElement(doc, apply, "lowlimit");
            if (!m_pLowerBox->GenerateMathML(doc, low, true, false, param)) return false;
            if (k == EQTEMP_OP_SUB_SUPER_BOX || k == EQTEMP_OP_UNDER_OVER_BOX) {
                CMlXMLElement up = AppendElement(doc, apply, "uplimit");
                if (!m_pUpperBox->GenerateMathML(doc, up, true, false, param)) return false;
            }
        } else if (k != EQTEMP_OP_BOX) {
            return true;
        }
        return m_pOperandBox->GenerateMathML(doc, apply, true, true, param);
    }

    // Looked up before any element is made, so an unknown symbol fails without leaving a partial
    // row in the document.
    const std::string e = CMlEntities::GetSymbolEntity(m_iSymbolId, param.iEntityMode);
    if (e == "?") {
        SetMlError(3, "CMlSum::GenerateMathML");
        return false;
    }
    CMlXMLElement target = MakePresentationSementicsStyle(bContent, doc, parent);
    // Holds the sign with its limits and then the operand, so that the two stay one group in the
    // parent.
    CMlXMLElement row = AppendElement(doc, target, "mrow");
    auto sign = [&](CMlXMLElement& into) {
        CMlXMLElement mo = AppendElement(doc, into, "mo");
        AppendEntityReference(e, doc, mo);
    };
    // Both helpers append to the element they are given, so the order of the calls below is the
    // order of the children.
    auto box = [&](CMlBox* b, CMlXMLElement& into) { return b->GenerateMathML(doc, into, false, true, param); };
    switch (k) {
    case EQTEMP_OP_BOX: sign(row); break;
    case EQTEMP_OP_SUB_BOX:
    case EQTEMP_OP_UNDER_BOX: {
        CMlXMLElement s = AppendElement(doc, row, k == EQTEMP_OP_SUB_BOX ? PlainName("msub") : PlainName("munder"));
        sign(s);
        // The sign has to be in place first: msub and munder take the first child as base and the
        // second as the limit.
        if (!box(m_pLowerBox, s)) return false;
        break;
    }
    case EQTEMP_OP_SUB_SUPER_BOX:
    case EQTEMP_OP_UNDER_OVER_BOX: {
        CMlXMLElement s = AppendElement(doc, row, k == EQTEMP_OP_SUB_SUPER_BOX ? PlainName("msubsup") : PlainName("munderover"));
        sign(s);
        // Lower before upper, as msubsup and munderover tell the two apart only by position.
        if (!box(m_pLowerBox, s)) return false;
        if (!box(m_pUpperBox, s)) return false;
        break;
    }
    default: return true;
    }
    // Reached by each kind that did not return above; the operand goes beside the script element,
    // not into it.
    return box(m_pOperandBox, row);
}

void CMlSum::AppendQnf(std::string& out, const st_import_param& param) const {
    const int k = m_iTemplateKind;
    AppendQnfTemplateStart(out, param, k);
    // Platform 1 from version 570 on gets a second argument, so its template head ends in ",0)"
    // where the others close it directly.
    out += (param.iPlatform == 1 && param.iVersion >= 570) ? ",0){" : "){";
    m_pOperandBox->AppendQnf(out, param);
    // The slots follow in the order operand, lower, upper, and only those the kind has: one for
    // EQTEMP_OP_BOX, two with a lower limit alone, three with both.
    if (k != EQTEMP_OP_BOX) m_pLowerBox->AppendQnf(out, param);
    if (k == EQTEMP_OP_SUB_SUPER_BOX || k == EQTEMP_OP_UNDER_OVER_BOX) m_pUpperBox->AppendQnf(out, param);
    // The sign is no slot of the template but a symbol entry after the slots, still inside the
    // template's braces. For the sum it ends in "(450,1)".
    out += "\\L";
    AppendQnfAttribute(out, param, 1, false);
    out += '(';
    AppendDec(out, m_iSymbolId);
    out += ",1)}";
}

// The sign is set as an operator by \mathop, and \limits or \nolimits then fixes where the limits
// stand whatever the surrounding style. The plain kind has no limits and is just the command and
// the operand.
std::string CMlSum::GenerateLatex(const st_export_param_ltx& param) const {
    const std::string O = PutLatexParenthesis(m_pOperandBox->GenerateLatex(param), 1);
    const OperatorRow* row = FindOperator(m_iSymbolId);
    const std::string C = row ? row->latex : "";
    const int k = m_iTemplateKind;
    const bool wiki = param.iDialect > 1;
    std::string t;
    switch (k) {
    case EQTEMP_OP_BOX: t = C + O; break;
    case EQTEMP_OP_SUB_BOX:
        t = "\\mathop{" + C + "}\\nolimits_" + PutLatexParenthesis(m_pLowerBox->GenerateLatex(param), 1) + O;
        break;
    case EQTEMP_OP_SUB_SUPER_BOX: {
        const std::string L = PutLatexParenthesis(m_pLowerBox->GenerateLatex(param), 1);
        const std::string U = PutLatexParenthesis(m_pUpperBox->GenerateLatex(param), 1);
        t = "\\mathop{" + C + "}\\nolimits_" + L + "\\nolimits^" + U + O;
        break;
    }
    case EQTEMP_OP_UNDER_BOX: {
        const std::string L = PutLatexParenthesis(m_pLowerBox->GenerateLatex(param), 1);
        t = wiki ? "\\underset" + L + "{" + C + "}" + O : "\\mathop{" + C + "}\\limits_" + L + O;
        break;
    }
    case EQTEMP_OP_UNDER_OVER_BOX: {
        const std::string L = PutLatexParenthesis(m_pLowerBox->GenerateLatex(param), 1);
        const std::string U = PutLatexParenthesis(m_pUpperBox->GenerateLatex(param), 1);
        t = wiki ? "\\underset" + L + "{\\overset" + U + "{" + C + "}}" + O
                 : "\\mathop{" + C + "}\\limits_" + L + "\\limits^" + U + O;
        break;
    }
    default: break;
    }
    return GenarateLatexAttribute(t, param);
}

// Where the limits stand is not kept: beside the sign or under and over it, both are written with
// "_" and "^". The operand is joined through JoinAsciiMath rather than glued on, so that it stays
// apart from the name or the last limit.
std::string CMlSum::GenerateAsciiMath(const st_export_param_asciimath& param) const {
    const std::string O = m_pOperandBox->GenerateAsciiMath(param);
    const OperatorRow* row = FindOperator(m_iSymbolId);
    const std::string S =
        OperatorName(row ? row->ascii : nullptr, CMlEntities::GetSymbolAsciiMath(m_iSymbolId), row, m_iSymbolId);
    switch (m_iTemplateKind) {
    case EQTEMP_OP_BOX: return JoinAsciiMath(S, O);
    case EQTEMP_OP_SUB_BOX:
    case EQTEMP_OP_UNDER_BOX:
        return JoinAsciiMath(S + "_" + AsciiMathArgument(m_pLowerBox->GenerateAsciiMath(param)), O);
    case EQTEMP_OP_SUB_SUPER_BOX:
    case EQTEMP_OP_UNDER_OVER_BOX: {
        const std::string L = AsciiMathArgument(m_pLowerBox->GenerateAsciiMath(param));
        const std::string U = AsciiMathArgument(m_pUpperBox->GenerateAsciiMath(param));
        return JoinAsciiMath(S + "_" + L + "^" + U, O);
    }
    // An unknown kind still gives the operator and its operand here, while the WolframAlpha and
    // speech writers return nothing.
    default: return JoinAsciiMath(S, O);
    }
}

std::string CMlSum::GenerateWolframAlpha(const st_export_param_asciimath& param) const {
    // Nothing follows the operator, so the limits come right after its own operand.
    return GenerateWolframAlphaWith({}, param);
}

// Takes text that stands after the operator in the formula but belongs to its operand. It has to
// go in before the limits, because in this wording all that is summed stands ahead of "from".
std::string CMlSum::GenerateWolframAlphaWith(const std::string& following,
                                             const st_export_param_asciimath& param) const {
    // The operand and the factors after the operator that continue it: the
    // limits come after the whole of it.
    const std::string own = m_pOperandBox->GenerateWolframAlpha(param);
    // The blank goes in only where the two texts would run into one word; elsewhere they are
    // joined as they are.
    const std::string O = WolframAlphaFusesAcross(own, following) ? own + " " + following : own + following;
    const OperatorRow* row = FindOperator(m_iSymbolId);
    const std::string S =
        OperatorName(row ? row->wolfram : nullptr, CMlEntities::GetSymbolWolframAlpha(m_iSymbolId), row, m_iSymbolId);
    switch (m_iTemplateKind) {
    // A bare operand ("2") would make one word with the name ("sum2").
    case EQTEMP_OP_BOX: return O.empty() || O[0] == ' ' ? S + O : S + " " + O;
    case EQTEMP_OP_SUB_BOX:
    case EQTEMP_OP_UNDER_BOX: {
        // Only a start ("i=1") runs to infinity; a bare limit ("i", "i in S")
        // names what the operator runs over.
        const std::string L = TrimString(m_pLowerBox->GenerateWolframAlpha(param));
        // A lower limit i=1 with operand i gives "sum i from i=1 to \[Infinity]", while "i in S"
        // gives "sum i over i in S". The equals sign may stand anywhere in the limit.
        if (L.find('=') != std::string::npos) return S + " " + O + " from " + L + " to \\[Infinity]";
        return S + " " + O + " over " + L;
    }
    case EQTEMP_OP_SUB_SUPER_BOX: {
        const std::string L = TrimString(m_pLowerBox->GenerateWolframAlpha(param));
        // The upper limit passes through PutAsciiMathParenthesis here, which the under and over
        // kind below does not do; otherwise the two build the same phrase.
        const std::string U = TrimString(PutAsciiMathParenthesis(m_pUpperBox->GenerateWolframAlpha(param)));
        return S + " " + O + " from " + L + " to " + U;
    }
    case EQTEMP_OP_UNDER_OVER_BOX: {
        const std::string L = TrimString(m_pLowerBox->GenerateWolframAlpha(param));
        const std::string U = TrimString(m_pUpperBox->GenerateWolframAlpha(param));
        return S + " " + O + " from " + L + " to " + U;
    }
    default: return {};
    }
}

// Speaks the operator's word, then the limits, then the operand, so the listener knows the range
// before what is summed.
std::string CMlSum::GenerateMathSpeech(const st_export_param_mathspeech& param) const {
    const std::string O = m_pOperandBox->GenerateMathSpeech(param);
    const std::string W = AddDash(OperatorWord(FindOperator(m_iSymbolId), m_iSymbolId), param, 0);
    auto A = [&](const char* w) { return AddDash(w, param, 3); };
    // Closes the limits, not the whole operator: the operand follows directly after it. Without
    // end clauses the comma is all that parts the last limit from the operand.
    auto E = [&](const char* w) { return param.bAllEndClause == 1 ? AddDash(w, param, 3) : std::string(","); };
    switch (m_iTemplateKind) {
    case EQTEMP_OP_BOX: return W + " " + O;
    case EQTEMP_OP_SUB_BOX: return W + A("sub") + m_pLowerBox->GenerateMathSpeech(param) + E("end sub") + O;
    case EQTEMP_OP_SUB_SUPER_BOX: {
        const std::string L = m_pLowerBox->GenerateMathSpeech(param);
        const std::string U = m_pUpperBox->GenerateMathSpeech(param);
        return W + A("sub") + L + A("super") + U + E("end subsuper") + O;
    }
    case EQTEMP_OP_UNDER_BOX: return W + A("under") + m_pLowerBox->GenerateMathSpeech(param) + E("end under") + O;
    // With end clauses on, a sum runs: sum, under, lower limit, over, upper limit, end
    // underoverscript's counterpart "end underover", operand.
    case EQTEMP_OP_UNDER_OVER_BOX: {
        const std::string L = m_pLowerBox->GenerateMathSpeech(param);
        const std::string U = m_pUpperBox->GenerateMathSpeech(param);
        return W + A("under") + L + A("over") + U + E("end underover") + O;
    }
    default: return {};
    }
}
