// Content elements that stand by themselves: functions, intervals,
// lambdas, piecewise definitions, sets, lists, vectors, matrices,
// constants, domains of application and semantics.
#include "MathMLConvert/mathml/CMlMathML.h"
#include "MathMLConvert/mathml/MlTemplateCodes.h"

#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMultiScript.h"

#include <algorithm>

using namespace mlmathml;

namespace {

// Lays out content elements that are complete in themselves, each given with the attribute in
// force and the parent template that receives the result. The container readers list the child
// elements, check their number, add a fence, with a matrix inside it for tables, and read the
// children into its boxes. Table limits are checked before the fence is created, so an oversized
// table adds nothing to the parent. A failure further on ends the work at once and leaves in the
// parent what was already added.
constexpr int kSymbolLambda = 240;

} // namespace

// Several children, or a single apply, are put in parentheses so that they read as one function; a
// lone ci, for instance, is written bare.
bool CMlMathML::ReadFN(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    const Elements elems = ElementChildren(node);
    CMlTemplate* target = parent;
    if (elems.size() >= 2 || (elems.size() == 1 && LocalName(elems[0]) == "apply")) {
        CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, parent);
        if (!fence) return false;
        target = fence->m_pBox;
    }
    return ReadNodeList(elems, attribute, target, 0, false);
}

bool CMlMathML::ReadInterval(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    Elements elems = ElementChildren(node);
    // closure takes precedence over type, and with neither attribute the interval is closed.
    std::string closure = node.IsAttrValue("closure") ? Attr(node, "closure")
                          : node.IsAttrValue("type")  ? Attr(node, "type")
                                                      : "closed";
    // Two more elements, true or false, say whether each end is open (as
    // SymPy writes intervals).
    if (elems.size() == 4) {
        // The third element speaks for the left end and the fourth for the right, with true
        // meaning open. The children 0, 1, false, true give closed-open, drawn as [0,1).
        const std::string left = LocalName(elems[2]), right = LocalName(elems[3]);
        const auto flag = [](const std::string& n) { return n == "true" || n == "false"; };
        // Both have to be flags, and they then override the attribute. Otherwise all four elements
        // stay in the list and the count check below refuses them.
        if (flag(left) && flag(right)) {
            closure = left == "true" ? (right == "true" ? "open" : "open-closed")
                                     : (right == "true" ? "closed-open" : "closed");
            // With the flags cut off, only the two ends are left for the count check and the
            // reading.
            elems.resize(2);
        }
    }
    if (elems.size() != 2) return Fail("CMlMathML::ReadInterval");
    // The two signs are chosen separately: open-closed shares its left sign with open and its
    // right sign with closed, which gives ( and ].
    const char* open = closure == "open" || closure == "open-closed"     ? "("
                       : closure == "closed" || closure == "closed-open" ? "["
                                                                         : "";
    const char* close = closure == "open" || closure == "closed-open"     ? ")"
                        : closure == "closed" || closure == "open-closed" ? "]"
                                                                          : "";
    CMlFence* fence = CreateFence(open, close, 0, 0, attribute, parent);
    return fence && ReadChildNode(elems, attribute, fence->m_pBox, 1) &&
           CreateCharacter(",", attribute, fence->m_pBox) && ReadChildNode(elems, attribute, fence->m_pBox, 2);
}

// There are two forms. With bound variables it writes a lambda and, in parentheses, the variables,
// a colon and the domain if there is one, and the body, so x, y and x+y give λ(x,y,x+y). Without
// bound variables it writes the body with the domain as its subscript, which is why the domain is
// then required.
bool CMlMathML::ReadLambda(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    const Elements elems = ElementChildren(node);
    // A body alone is not enough; a bound variable or a domain has to come with it.
    if (elems.size() < 2) return Fail("CMlMathML::ReadLambda");
    CMlXMLNode variable, degree, domain;
    const bool found = GetBvar(elems, 1, variable, degree);
    const int domainAt = GetChildElementByName(elems, "domainofapplication", -1, &domain);
    // The body: the last element that is no qualifier.
    CMlXMLNode body;
    // A condition is passed over too, so that one standing at the end is not taken for the body.
    for (const CMlXMLNode& e : elems) {
        const std::string n = LocalName(e);
        if (n != "bvar" && n != "domainofapplication" && n != "condition") body = e;
    }
    if (body.IsNull()) return Fail("CMlMathML::ReadLambda");
    if (found) {
        if (!CreateSymbol(kSymbolLambda, attribute, parent)) return false;
        CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, parent);
        if (!fence) return false;
        CMlTemplate* row = fence->m_pBox;
        // Every bound variable, separated by commas.
        for (int o = 1;; ++o) {
            // GetBvar returning false after the last variable is the normal end of this loop.
            // found has already shown that there is at least one.
            CMlXMLNode v, d;
            if (!GetBvar(elems, o, v, d)) break;
            if (o > 1 && !CreateCharacter(",", attribute, row)) return false;
            if (!ReadNode(v, attribute, row, nullptr, nullptr, false)) return false;
        }
        if (domainAt != -1 && (!CreateCharacter(":", attribute, row) || !ReadChildren(domain, attribute, row)))
            return false;
        return CreateCharacter(",", attribute, row) && ReadNode(body, attribute, row, nullptr, nullptr, false);
    }
    if (domainAt == -1) return Fail("CMlMathML::ReadLambda");
    CMlBox *base = nullptr, *script = nullptr;
    AddScript(parent, attribute, kRightSub, base, script);
    return ReadNode(body, attribute, base, nullptr, nullptr, false) && ReadChildren(domain, attribute, script);
}

// Each child becomes a row of a two-column matrix behind a left brace, with the value first and
// its condition second. A piecewise without children is no error and draws nothing.
bool CMlMathML::ReadPiecewise(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    const Elements elems = ElementChildren(node);
    if (elems.empty()) return true;
    if (elems.size() > static_cast<size_t>(kMaxTableRows))
        return FailTableTooLarge(elems.size(), 2, "CMlMathML::ReadPiecewise");
    CMlFence* fence = CreateFence("{", "", 0, 0, attribute, parent);
    if (!fence) return false;
    // GetAttribute works on a copy, which goes to the matrix only; the cells are read with the
    // attribute that was passed in.
    CMlAttribute copy = attribute;
    GetAttribute(node, copy);
    const int rows = static_cast<int>(elems.size());
    auto* matrix = AddElement<CMlMatrix>(fence->m_pBox, copy, rows, 2, 0, 0);
    for (int r = 0; r < rows; ++r) {
        const Elements parts = ElementChildren(elems[r]);
        if (!ReadChildNode(parts, attribute, matrix->GetElementBox(r, 0), 1)) return false;
        // Any child not named piece gets the word otherwise in place of a condition, and only its
        // first child is read.
        if (LocalName(elems[r]) == "piece") {
            if (!ReadChildNode(parts, attribute, matrix->GetElementBox(r, 1), 2)) return false;
        } else if (!CreateCharacter("otherwise", attribute, matrix->GetElementBox(r, 1))) {
            return false;
        }
    }
    (void)kLeftFence;
    return true;
}

// A set gets braces and any other name square brackets. The form with a bar needs both a bound
// variable and a condition; if either is absent, the children are simply listed, so 1, 2 and 3
// give {1,2,3}.
bool CMlMathML::ReadSetList(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent,
                            const std::string& name) {
    const Elements elems = ElementChildren(node);
    const bool set = name == "set";
    CMlFence* fence = CreateFence(set ? "{" : "[", set ? "}" : "]", 0, 0, attribute, parent);
    if (!fence) return false;
    CMlTemplate* row = fence->m_pBox;
    CMlXMLNode condition;
    const int bvars = GetNumOfBVar(elems);
    if (bvars > 0 && GetChildElementByName(elems, "condition", -1, &condition) != -1) {
        // {x | condition}, or {expression | condition} when the set names one.
        CMlXMLNode expression;
        // With x bound, the expression x+1 and the condition x>0, the result is {x+1|x>0}: the
        // variables are written before the bar only when there is no expression. If several
        // children qualify, the last one is used.
        for (const CMlXMLNode& e : elems) {
            const std::string n = LocalName(e);
            if (n != "bvar" && n != "condition") expression = e;
        }
        if (!expression.IsNull()) {
            if (!ReadNode(expression, attribute, row, nullptr, nullptr, false)) return false;
        } else {
            for (int o = 1; o <= bvars; ++o) {
                CMlXMLNode v, d;
                if (!GetBvar(elems, o, v, d)) continue;
                if (o > 1 && !CreateCharacter(",", attribute, row)) return false;
                if (!ReadNode(v, attribute, row, nullptr, nullptr, false)) return false;
            }
        }
        return CreateCharacter("|", attribute, row) && ReadChildren(condition, attribute, row);
    }
    for (size_t i = 0; i < elems.size(); ++i) {
        if (i > 0 && !CreateCharacter(",", attribute, row)) return false;
        if (!ReadNode(elems[i], attribute, row, nullptr, nullptr, false)) return false;
    }
    return true;
}

// The matrix is a single column unless type is "row": three elements make 3 by 1, or 1 by 3 for a
// row.
bool CMlMathML::ReadVector(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    const Elements elems = ElementChildren(node);
    // The row limit is applied to the number of elements in both directions, so it bounds the
    // columns of a row vector as well.
    if (elems.size() > static_cast<size_t>(kMaxTableRows))
        return FailTableTooLarge(elems.size(), 1, "CMlMathML::ReadVector");
    CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, parent);
    if (!fence) return false;
    // An empty vector keeps its empty parentheses, whereas ReadMatrix refuses a matrix without
    // rows or without any cell.
    if (elems.empty()) return true;
    const int n = static_cast<int>(elems.size());
    const bool row = Attr(node, "type") == "row";
    auto* matrix = AddElement<CMlMatrix>(fence->m_pBox, attribute, row ? 1 : n, row ? n : 1, 1, 0);
    for (int i = 0; i < n; ++i)
        if (!ReadNode(elems[i], attribute, row ? matrix->GetElementBox(0, i) : matrix->GetElementBox(i, 0), nullptr,
                      nullptr, false))
            return false;
    return true;
}

// Goes over the rows twice: first to collect the cells and find the width, because the matrix
// needs both of its dimensions when it is created, and then to fill the boxes. The names of the
// children are not checked, so each child element counts as a row.
bool CMlMathML::ReadMatrix(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    const Elements rows = ElementChildren(node);
    if (rows.empty()) return Fail("CMlMathML::ReadMatrix");
    if (rows.size() > static_cast<size_t>(kMaxTableRows))
        return FailTableTooLarge(rows.size(), 0, "CMlMathML::ReadMatrix");
    std::vector<Elements> cells;
    size_t columns = 0;
    for (const CMlXMLNode& r : rows) {
        cells.push_back(ElementChildren(r));
        // Rows of 3 and 2 cells give columns = 3, and the box at row 1, column 2 then gets no
        // content.
        columns = std::max(columns, cells.back().size());
    }
    // As wide as the widest row; a shorter row leaves its last cells empty.
    if (columns == 0) return Fail("CMlMathML::ReadMatrix");
    // The row count was checked above and || stops at too many columns, so the product is formed
    // only from numbers within their limits. It then catches tables that pass both limits but have
    // too many cells in all.
    if (columns > static_cast<size_t>(kMaxTableColumns) || columns * rows.size() > static_cast<size_t>(kMaxTableCells))
        return FailTableTooLarge(rows.size(), columns, "CMlMathML::ReadMatrix");
    CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, parent);
    if (!fence) return false;
    auto* matrix =
        AddElement<CMlMatrix>(fence->m_pBox, attribute, static_cast<int>(rows.size()), static_cast<int>(columns), 0, 1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < cells[r].size(); ++c)
            if (!ReadNode(cells[r][c], attribute, matrix->GetElementBox(static_cast<int>(r), static_cast<int>(c)),
                          nullptr, nullptr, false))
                return false;
    return true;
}

// Writes a constant from its element name, as text or as a symbol code. Two variants of the
// attribute are prepared: copy for the ordinary constants and upright, without the italic flag,
// for the number sets.
bool CMlMathML::ReadMathSymbol(const CMlAttribute& attribute, const std::string& name, CMlTemplate* parent) {
    CMlAttribute copy = attribute;
    // The unset marker has to be replaced before the italic bit is cleared below, so that the mask
    // works on real face flags.
    if (copy.m_iFace == ML_FACE_UNSET) copy.m_iFace = ML_FACE_NONE;
    CMlAttribute upright = copy;
    upright.m_iFace &= ~ML_FACE_ITALIC;
    // The number sets are the double-struck capitals.
    const auto numberSet = [&](const char* letter) {
        // The style is set on a further copy, so double-struck letters stay limited to the number
        // sets and the caller's attribute is not changed.
        CMlAttribute bb = upright;
        bb.m_bExist = true;
        bb.m_iStyle = ML_STYLE_DOUBLE_STRUCK;
        return CreateCharacter(letter, bb, parent);
    };
    if (name == "ident") return CreateCharacter("id", copy, parent);
    if (name == "integers") return numberSet("Z");
    if (name == "reals") return numberSet("R");
    if (name == "rationals") return numberSet("Q");
    if (name == "naturalnumbers" || name == "naturals") return numberSet("N");
    if (name == "complexes") return numberSet("C");
    if (name == "primes") return numberSet("P");
    if (name == "exponentiale") return CreateCharacter("e", copy, parent);
    if (name == "imaginaryi") return CreateCharacter("i", copy, parent);
    if (name == "notanumber") return CreateCharacter("NaN", copy, parent);
    if (name == "true") return CreateCharacter("true", copy, parent);
    if (name == "false") return CreateCharacter("false", copy, parent);
    if (name == "emptyset") return CreateSymbol(182, copy, parent);
    if (name == "pi") return CreateSymbol(376, copy, parent);
    if (name == "eulergamma") return CreateSymbol(197, copy, parent);
    if (name == "infinity") return CreateSymbol(227, copy, parent);
    // A name that is not in the list writes nothing and still counts as success, so the caller
    // gets no sign of it. A new constant needs its own line above.
    return true;
}

// The operator decides whether a membership sign goes in front. It is the first child element of
// an enclosing apply, or else the parent element itself. Under union or intersect a domain S is
// written as ∈S, and elsewhere as S alone.
bool CMlMathML::ReadDomainOfAppliction(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    const CMlXMLNode up = node.GetParentNode();
    std::string name = LocalName(up);
    if (name == "apply") {
        const CMlXMLNode op = FirstElementChild(up);
        if (op.IsNull()) return Fail("CMlMathML::ReadDomainOfAppliction");
        name = LocalName(op);
    }
    if ((name == "union" || name == "intersect") && !CreateSymbol(kSymbolElementOf, attribute, parent)) return false;
    return ReadChildren(node, attribute, parent);
}

// Prefers a presentation annotation, whose children then replace the content markup altogether.
// Otherwise the children of the semantics element are read as a list.
bool CMlMathML::ReadSemantics(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    const Elements elems = ElementChildren(node);
    CMlXMLNode annotation;
    // The search ends at the first annotation-xml, whatever its encoding; later ones are not
    // looked at.
    for (const CMlXMLNode& e : elems)
        if (LocalName(e) == "annotation-xml") {
            annotation = e;
            break;
        }
    if (!annotation.IsNull()) {
        // The encoding has to match one of the two spellings exactly, including upper and lower
        // case; any other value leads to the content markup.
        const std::string encoding = Attr(annotation, "encoding");
        if (encoding == "MathML-Presentation" || encoding == "application/mathml-presentation+xml")
            return ReadChildren(annotation, attribute, parent);
    }
    return ReadNodeList(elems, attribute, parent, 0, false);
}
