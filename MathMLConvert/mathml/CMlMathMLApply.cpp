// Content markup: an apply names its operator by its first element and its
// arguments and qualifiers by the elements after it.  ReadApply decides on
// parentheses and hands the apply to the operator's handler; the handlers
// of arithmetic, logic and set operators are here too.
#include "MathMLConvert/mathml/CMlMathML.h"
#include "MathMLConvert/mathml/MlTemplateCodes.h"

#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlMid.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlUnderOver.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>

using namespace mlmathml;

namespace {

constexpr int kHorizontalBar = 23;
// Sides of the fence template, used by ReadFloorCeiling. They go in pairs: a left value has to be
// passed with the right value of the same operator.
constexpr int kFloorLeft = 11, kFloorRight = 12, kCeilLeft = 13, kCeilRight = 14;
constexpr int kMacNewSigns = 450;

// Exact, case-sensitive comparison against each name in turn; an empty list gives false.
bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// Asked twice: ApplyNeedsParentheses uses it for the parent's operator and for the apply's own,
// and ReadApply uses it to send the apply to ReadTrigon. A name added here changes both the
// parentheses and the route.
bool IsFunctionName(const std::string& name) {
    return OneOf(name, {"sin",    "cos",     "tan",    "sec",     "csc",    "cot",     "sinh",    "cosh",
                        "tanh",   "sech",    "csch",   "coth",    "arcsin", "arccos",  "arctan",  "arccosh",
                        "arccot", "arccoth", "arccsc", "arccsch", "arcsec", "arcsech", "arcsinh", "arctanh"});
}

// The sign of an infix operator: a symbol id, or a text.
struct Sign {
    // -1 means there is no symbol and the text is written instead. An empty text with -1 writes
    // nothing, which is how times sets its operands side by side.
    int symbol;
    const char* text;
};

// Operators of a fixed number of arguments that read the ones they take
// and pass over the rest: those are left out, and said.
void WarnArgumentsLeftOut(const CMlMathML::Apply& a) {
    // Arguments each operator reads, counted without the operator itself but with qualifiers. A
    // name missing here is not checked, so an operator whose handler reads a fixed number of
    // arguments needs an entry to have the rest reported.
    static const std::unordered_map<std::string, size_t> most = {
        {"divide", 2}, {"quotient", 2},  {"factorof", 2},  {"root", 2},        {"tendsto", 2},   {"not", 1}, {"abs", 1},
        {"card", 1},   {"conjugate", 1}, {"arg", 1},       {"real", 1},        {"imaginary", 1}, {"re", 1},  {"im", 1},
        {"floor", 1},  {"ceiling", 1},   {"transpose", 1}, {"determinant", 1}, {"exp", 1},
    };
    const auto it = most.find(a.name);
    if (it == most.end()) return;
    // k counts from one, like the argument numbers of ReadArg. For divide with three arguments the
    // loop starts at 2 + 1 = 3 and gives one warning, "argument 3 of divide", naming the element
    // a.args[2].
    for (size_t k = it->second + 1; k <= a.args.size(); ++k)
        SetWarning("The Tag is not supported. Ignored.",
                   LocalName(a.args[k - 1]) + " (argument " + std::to_string(k) + " of " + a.name + ")");
}

} // namespace

// Adds a script element with a single script on the right and hands back its two empty boxes
// through base and script; the caller fills them. kRightSub gives the lower box, any other kind
// the upper one.
CMlMultiScript* CMlMathML::AddScript(CMlTemplate* parent, const CMlAttribute& attribute, int kind, CMlBox*& base,
                                     CMlBox*& script) {
    auto* multi = AddElement<CMlMultiScript>(parent, attribute, 0, 1);
    multi->SetRightTemplateNumber(0, kind);
    base = multi->m_pBaseBox;
    script = kind == kRightSub ? multi->GetRightDownScriptBox(0) : multi->GetRightUpScriptBox(0);
    return multi;
}

// Looks first at the operator of the enclosing apply, then at the apply's own. A plus inside times
// matches neither list and gets parentheses; a times inside plus is in the second list and gets
// none. Must be called with a node that has a parent element to look at, as ReadApply makes sure.
bool CMlMathML::ApplyNeedsParentheses(const CMlXMLNode& node) {
    const CMlXMLNode parentOp = FirstElementChild(node.GetParentNode());
    if (parentOp.IsNull()) return true;
    const std::string p = LocalName(parentOp);
    // Under these parents the answer is no, whatever the inner operator is. Several of them
    // enclose or separate their arguments by themselves, such as the fraction of divide or the
    // bars of abs, so parentheses would be doubled or idle.
    if (OneOf(p, {"eq", "divide", "root", "csymbol", "equivalent", "approx", "in", "notin", "and", "or", "forall",
                  "exists", "arg", "real", "imaginary", "abs", "floor", "ceiling", "conjugate"}))
        return false;
    // This test has to come before the one on the apply's own operator: a times under sin gets
    // parentheses here, though the list below would spare it.
    if (p == "semantics" || IsFunctionName(p)) return true;
    const CMlXMLNode op = FirstElementChild(node);
    if (op.IsNull()) return true;
    const std::string name = LocalName(op);
    // A ci as operator is taken for a function, and goes without parentheses, when its type says
    // so or when its text is just "f" once spaces are removed. Any other ci gets them.
    if (name == "ci") {
        if (Attr(op, "type") == "function") return false;
        const CMlXMLNode first = op.GetFirstChild();
        return !(first.GetNodeType() == CMlXMLNode::kTextNode && RemoveSpace(first.GetNodeText()) == "f");
    }
    return !(OneOf(name, {"int", "sum", "product", "root", "power", "times", "transpose", "inverse", "factorial",
                          "quotient", "floor", "ceiling", "abs", "divide"}) ||
             IsFunctionName(name));
}

// Returns false as soon as a step fails; what was already added to the parent stays there. An
// apply without any element counts as success.
bool CMlMathML::ReadApply(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    CMlTemplate* target = parent;
    // Parentheses are considered just for an apply directly inside another apply; one under a
    // bvar, a condition or the root gets none here. From this point on everything is written to
    // target, the inside of the fence if there is one.
    if (LocalName(node.GetParentNode()) == "apply" && ApplyNeedsParentheses(node)) {
        CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, parent);
        if (!fence) return false;
        target = fence->m_pBox;
    }
    const Elements elems = ElementChildren(node);
    if (elems.empty()) return true;
    // args leaves out the operator, so argument 1 is args[0]. The attribute is kept by address, so
    // this record must not outlive the call.
    Apply a{elems[0], LocalName(elems[0]), Elements(elems.begin() + 1, elems.end()), &attribute, target};

    using Handler = bool (CMlMathML::*)(const Apply&);
    // Built once, on the first call, and shared by all later ones. Handlers have one common
    // signature, which lets a single lookup replace a chain of comparisons.
    static const std::unordered_map<std::string, Handler> handlers = [] {
        std::unordered_map<std::string, Handler> h;
        h["csymbol"] = &CMlMathML::ReadCSymbolApply;
        h["inverse"] = &CMlMathML::ReadInverse;
        for (const char* n : {"domain", "codomain", "image"}) h[n] = &CMlMathML::ReadDomain;
        h["quotient"] = &CMlMathML::ReadQuotient;
        h["factorial"] = &CMlMathML::ReadFactorial;
        h["divide"] = &CMlMathML::ReadDivide;
        h["max"] = h["min"] = &CMlMathML::ReadMaxMin;
        // Each name sent to ReadNaryOperator, here or further down, also needs an entry in the
        // sign table there: that table is read with at(), which throws for an unknown name.
        for (const char* n : {"compose",
                              "minus",
                              "plus",
                              "rem",
                              "times",
                              "and",
                              "or",
                              "xor",
                              "implies",
                              "in",
                              "notin",
                              "subset",
                              "prsubset",
                              "notsubset",
                              "notprsubset",
                              "setdiff",
                              "cartesianproduct",
                              "eq",
                              "neq",
                              "gt",
                              "lt",
                              "geq",
                              "leq",
                              "equivalent",
                              "approx",
                              "vectorproduct",
                              "scalarproduct",
                              "outerproduct"})
            h[n] = &CMlMathML::ReadNaryOperator;
        h["power"] = &CMlMathML::ReadPower;
        h["root"] = &CMlMathML::ReadRoot;
        h["gcd"] = h["lcm"] = &CMlMathML::ReadGcdLcm;
        h["not"] = &CMlMathML::ReadNot;
        h["forall"] = h["exists"] = &CMlMathML::ReadForallExist;
        h["abs"] = h["card"] = &CMlMathML::ReadAbs;
        // Names that SymPy writes for MathML's own.
        h["mod"] = &CMlMathML::ReadNaryOperator;
        h["re"] = h["im"] = &CMlMathML::ReadArgReal;
        h["conjugate"] = &CMlMathML::ReadConjugate;
        for (const char* n : {"arg", "real", "imaginary"}) h[n] = &CMlMathML::ReadArgReal;
        h["floor"] = h["ceiling"] = &CMlMathML::ReadFloorCeiling;
        h["factorof"] = &CMlMathML::ReadFactorof;
        h["int"] = &CMlMathML::ReadInt;
        h["diff"] = &CMlMathML::ReadDiff;
        h["partialdiff"] = &CMlMathML::ReadPartialDiff;
        for (const char* n : {"divergence", "grad", "curl", "laplacian"}) h[n] = &CMlMathML::ReadDivergence;
        h["union"] = h["intersect"] = &CMlMathML::ReadUnionIntersect;
        h["sum"] = h["product"] = &CMlMathML::ReadSum;
        h["limit"] = &CMlMathML::ReadLimit;
        h["tendsto"] = &CMlMathML::ReadTendsto;
        h["exp"] = &CMlMathML::ReadExp;
        h["ln"] = &CMlMathML::ReadPreSymbol;
        h["log"] = &CMlMathML::ReadLog;
        for (const char* n : {"mean", "sdev", "variance", "median", "mode", "moment"}) h[n] = &CMlMathML::ReadMean;
        h["determinant"] = &CMlMathML::ReadDeterminant;
        h["transpose"] = &CMlMathML::ReadTranspose;
        h["selector"] = &CMlMathML::ReadSelector;
        h["ci"] = &CMlMathML::ReadCIFunction;
        h["fn"] = &CMlMathML::ReadFNInApply;
        return h;
    }();
    // A declare writes nothing of its own and is not an error.
    if (a.name == "declare") return true;
    // Tested before the table, since ReadTrigon takes the name and the arguments separately and so
    // does not fit the handler signature.
    if (IsFunctionName(a.name)) return ReadTrigon(a.name, a.args, attribute, target);
    const auto it = handlers.find(a.name);
    if (it != handlers.end()) {
        // The warning about surplus arguments comes after the handler has succeeded, so a failed
        // apply does not add it.
        if (!(this->*(it->second))(a)) return false;
        WarnArgumentsLeftOut(a);
        return true;
    }
    // An empty element of a name the table lacks names a function, as some
    // writers apply functions ("<f/>"): the name, then the arguments.
    if (!LookUpNode(a.op) && ElementChildren(a.op).empty() && a.op.GetFirstChild().IsNull()) {
        if (!CreateCharacter(a.name, attribute, target)) return false;
        // With no arguments the name stands alone: an apply of just <f/> gives f, not f().
        if (a.args.empty()) return true;
        CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, target);
        return fence && ReadArgList(a, 1, a.args.size(), fence->m_pBox, ",");
    }
    // The whole element list is passed, not a.args, so the operator element is read along with its
    // arguments.
    return ReadNodeList(elems, attribute, target, 0, false);
}

// k counts from one, so argument k is a.args[k - 1]. The handlers keep to this numbering, and zero
// is free to mean "none".
bool CMlMathML::ReadArg(const Apply& a, size_t k, CMlTemplate* row) {
    return ReadChildNode(a.args, *a.attribute, row, k);
}

// Reads arguments from through to, both included; to is cut off at the number of arguments. An
// empty range writes nothing and succeeds, which ReadUnionIntersect relies on when its limits used
// up the list. The separator goes before each argument but the first: 1 to 3 with "," gives a,b,c.
bool CMlMathML::ReadArgList(const Apply& a, size_t from, size_t to, CMlTemplate* row, const std::string& separator) {
    for (size_t k = from; k <= to && k <= a.args.size(); ++k) {
        if (k > from && !separator.empty() && !CreateCharacter(separator, *a.attribute, row)) return false;
        if (!ReadArg(a, k, row)) return false;
    }
    return true;
}

// Reads the qualifier element itself, so the reader of that element decides how its content is
// shown.
bool CMlMathML::ReadQualifier(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* row) {
    return ReadNode(node, attribute, row, nullptr, nullptr, false);
}

// Finds the bound variable number which, counted from one. For a bvar holding x and a degree of 2,
// variable becomes the x element and degree the degree element itself, not its content. Both are
// cleared first, so a missing bvar leaves them null. A bvar with nothing but a degree still
// returns false.
bool CMlMathML::GetBvar(const Elements& elems, int which, CMlXMLNode& variable, CMlXMLNode& degree) {
    CMlXMLNode bvar;
    variable = CMlXMLNode();
    degree = CMlXMLNode();
    if (GetChildElementByName(elems, "bvar", which, &bvar) == -1) return false;
    for (const CMlXMLNode& e : ElementChildren(bvar)) {
        if (LocalName(e) == "degree") {
            // The first degree and the first other element win; further ones are ignored.
            if (degree.IsNull()) degree = e;
        } else if (variable.IsNull()) {
            variable = e;
        }
    }
    return !variable.IsNull();
}

// Counts direct entries of the list; a bvar nested deeper is not seen.
int CMlMathML::GetNumOfBVar(const Elements& elems) {
    int n = 0;
    for (const CMlXMLNode& e : elems)
        if (LocalName(e) == "bvar") ++n;
    return n;
}

bool CMlMathML::IsQualifier(const CMlXMLNode& node) {
    static constexpr std::string_view kQualifiers[] = {"bvar",     "lowlimit", "uplimit", "condition",
                                                       "domainofapplication", "interval", "degree", "momentabout",
                                                       "logbase"};
    const std::string name = LocalName(node);
    return std::find(std::begin(kQualifiers), std::end(kQualifiers), name) != std::end(kQualifiers);
}

// Position of the first element that is no qualifier, counted from one so that it can go straight
// to ReadArg; zero if there is none. For bvar, lowlimit, uplimit, ci the result is 4.
int CMlMathML::FirstOperand(const Elements& elems) {
    for (size_t k = 0; k < elems.size(); ++k)
        if (!IsQualifier(elems[k])) return static_cast<int>(k + 1);
    return 0;
}

// The symbol is read as an ordinary element, then its arguments follow in parentheses. An inner
// apply adds no second pair, because csymbol is among the parents that ApplyNeedsParentheses
// exempts.
bool CMlMathML::ReadCSymbolApply(const Apply& a) {
    if (!ReadNode(a.op, *a.attribute, a.row, nullptr, nullptr, false)) return false;
    if (a.args.empty()) return true;
    CMlFence* fence = CreateFence("(", ")", 0, 0, *a.attribute, a.row);
    return fence && ReadArgList(a, 1, a.args.size(), fence->m_pBox, ",");
}

// Takes exactly one argument and sets it as the base with -1 as its right superscript.
bool CMlMathML::ReadInverse(const Apply& a) {
    if (a.args.size() != 1) return Fail("CMlMathML::ReadInverse");
    CMlBox *base = nullptr, *script = nullptr;
    AddScript(a.row, *a.attribute, kRightSup, base, script);
    return ReadArg(a, 1, base) && CreateCharacter("-1", *a.attribute, script);
}

// The element name itself is the printed word, so the three operators share this code: domain of f
// becomes domain(f).
bool CMlMathML::ReadDomain(const Apply& a) {
    if (a.args.size() != 1) return Fail("CMlMathML::ReadDomain");
    if (!CreateCharacter(a.name, *a.attribute, a.row)) return false;
    CMlFence* fence = CreateFence("(", ")", 0, 0, *a.attribute, a.row);
    return fence && ReadArg(a, 1, fence->m_pBox);
}

// Square brackets around a slash fraction: 7 and 2 give [7/2].
bool CMlMathML::ReadQuotient(const Apply& a) {
    CMlFence* fence = CreateFence("[", "]", 0, 0, *a.attribute, a.row);
    if (!fence) return false;
    auto* f = AddElement<CMlFraction>(fence->m_pBox, *a.attribute, kSlashFraction, -1);
    return ReadArg(a, 1, f->GetNumeBox()) && ReadArg(a, 2, f->GetDenoBox());
}

bool CMlMathML::ReadFactorial(const Apply& a) {
    if (a.args.size() != 1) return Fail("CMlMathML::ReadFactorial");
    return ReadArg(a, 1, a.row) && CreateCharacter("!", *a.attribute, a.row);
}

// The stacked fraction keeps its two arguments apart, which is why ApplyNeedsParentheses spares an
// apply inside divide.
bool CMlMathML::ReadDivide(const Apply& a) {
    auto* f = AddElement<CMlFraction>(a.row, *a.attribute, kVerticalFraction, -1);
    return ReadArg(a, 1, f->GetNumeBox()) && ReadArg(a, 2, f->GetDenoBox());
}

// Two forms: with a bound variable and a condition, the expression, a bar and the condition, as in
// max{x|x>0}; otherwise all arguments as a list, as in max{a,b,c}. Fewer than two arguments fail
// before anything is written.
bool CMlMathML::ReadMaxMin(const Apply& a) {
    if (a.args.size() < 2) return Fail("CMlMathML::ReadMaxMin");
    const int bvars = GetNumOfBVar(a.args);
    CMlXMLNode variable, degree, condition;
    const bool found = bvars > 0 && GetBvar(a.args, 1, variable, degree);
    const int conditionAt = GetChildElementByName(a.args, "condition", -1, &condition);
    if (!CreateCharacter(a.name, *a.attribute, a.row)) return false;
    CMlFence* fence = CreateFence("{", "}", 0, 0, *a.attribute, a.row);
    if (!fence) return false;
    CMlTemplate* row = fence->m_pBox;
    if (found && conditionAt != -1) {
        // The expression after the bound variables and the condition, then the condition.
        size_t expression = 0;
        for (size_t k = 1; k <= a.args.size(); ++k) {
            const std::string n = LocalName(a.args[k - 1]);
            if (n != "bvar" && n != "condition") {
                expression = k;
                break;
            }
        }
        // Zero means that only bound variables and conditions were given; then the variable stands
        // in for the expression.
        if (expression ? !ReadArg(a, expression, row) : !ReadNode(variable, *a.attribute, row, nullptr, nullptr, false))
            return false;
        return CreateCharacter("|", *a.attribute, row) && ReadQualifier(condition, *a.attribute, row);
    }
    return ReadArgList(a, 1, a.args.size(), row, ",");
}

// Writes the operands in a row with the operator's sign between them. No operands write nothing.
bool CMlMathML::ReadNaryOperator(const Apply& a) {
    static const std::unordered_map<std::string, Sign> signs = {
        {"compose", {134, ""}},
        {"minus", {-1, "-"}},
        {"plus", {-1, "+"}},
        {"rem", {-1, " mod "}},
        {"times", {-1, ""}},
        {"and", {522, ""}},
        {"or", {519, ""}},
        {"xor", {-1, " xor "}},
        {"implies", {37, ""}},
        {"in", {226, ""}},
        {"notin", {603, ""}},
        {"subset", {438, ""}},
        {"prsubset", {437, ""}},
        // Not a subset: the negated subset-or-equal sign; not a proper subset:
        // the negated subset sign (the signs of subset and prsubset struck through).
        {"notsubset", {329, ""}},
        {"notprsubset", {557, ""}},
        {"setdiff", {414, ""}},
        {"cartesianproduct", {464, ""}},
        {"eq", {-1, "="}},
        {"neq", {304, ""}},
        {"gt", {575, ">"}},
        {"lt", {574, "<"}},
        {"geq", {198, ""}},
        {"leq", {257, ""}},
        {"equivalent", {188, ""}},
        {"approx", {60, ""}},
        {"vectorproduct", {464, ""}},
        {"scalarproduct", {126, ""}},
        {"outerproduct", {352, ""}},
        {"mod", {-1, " mod "}},
    };
    // A copy, because the next lines may change the sign and the table is shared by all calls.
    Sign sign = signs.at(a.name);
    const bool newMac = IsNewMac(kMacNewSigns);
    // Where IsNewMac fails, notin has no symbol to use and becomes a question mark, while gt and
    // lt fall back to the plain characters in their entries.
    if (a.name == "notin" && !newMac) sign = {-1, "?"};
    if ((a.name == "gt" || a.name == "lt") && !newMac) sign.symbol = -1;
    // The red colour of a replaced sign goes into this copy, so the operands keep the colour they
    // came with.
    CMlAttribute signAttribute = *a.attribute;
    if (sign.symbol == -1 && std::string(sign.text) == "?") {
        signAttribute.m_bExist = true;
        signAttribute.m_uiColor = 0xFF0000;
        signAttribute.m_iColorIndex = m_pPreference->GetColorIndex(0xFF0000, true, m_stParam.iPlatform);
        // Given once per apply, however many signs are written.
        SetWarning("The Tag is not supported. Converted to '?'", a.name);
    }
    // An empty text counts as written, so that times does not fail for having no sign.
    const auto writeSign = [&] {
        if (sign.symbol != -1) return CreateSymbol(sign.symbol, signAttribute, a.row);
        return *sign.text == 0 || CreateCharacter(sign.text, signAttribute, a.row);
    };
    // A single operand gets its sign in front, as in -a; the loop below writes signs just between
    // operands and would lose it.
    if (a.args.size() == 1 && !writeSign()) return false;
    // Every operand is kept, also past the usual two of a binary operator.
    for (size_t k = 0; k < a.args.size(); ++k) {
        if (k > 0 && !writeSign()) return false;
        if (!ReadNode(a.args[k], *a.attribute, a.row, nullptr, nullptr, false)) return false;
    }
    return true;
}

// Needs exactly two arguments, base first and exponent second.
bool CMlMathML::ReadPower(const Apply& a) {
    if (a.args.size() != 2) return Fail("CMlMathML::ReadPower");
    CMlBox *base = nullptr, *script = nullptr;
    AddScript(a.row, *a.attribute, kRightSup, base, script);
    return ReadArg(a, 1, base) && ReadArg(a, 2, script);
}

// One argument gives a square root. With two, their position decides, not their name: the first is
// the index and the second the radicand, so a degree of 3 followed by x gives the cube root of x.
bool CMlMathML::ReadRoot(const Apply& a) {
    if (a.args.size() <= 1) {
        auto* root = AddElement<CMlRoot>(a.row, *a.attribute, kSquareRoot);
        return ReadArg(a, 1, root->m_pRadicandBox);
    }
    auto* root = AddElement<CMlRoot>(a.row, *a.attribute, kRootOf);
    return ReadArg(a, 1, root->m_pIndexBox) && ReadArg(a, 2, root->m_pRadicandBox);
}

// The name followed by all arguments in parentheses, as in gcd(a,b,c).
bool CMlMathML::ReadGcdLcm(const Apply& a) {
    if (!CreateCharacter(a.name, *a.attribute, a.row)) return false;
    CMlFence* fence = CreateFence("(", ")", 0, 0, *a.attribute, a.row);
    return fence && ReadArgList(a, 1, a.args.size(), fence->m_pBox, ",");
}

bool CMlMathML::ReadNot(const Apply& a) { return CreateSymbol(306, *a.attribute, a.row) && ReadArg(a, 1, a.row); }

// Needs a bound variable or a condition, which also guarantees that there is a last argument to
// read as the body.
bool CMlMathML::ReadForallExist(const Apply& a) {
    CMlXMLNode variable, degree, condition, domain;
    const bool found = GetBvar(a.args, 1, variable, degree);
    const int conditionAt = GetChildElementByName(a.args, "condition", -1, &condition);
    GetChildElementByName(a.args, "domainofapplication", -1, &domain);
    if (!found && conditionAt == -1) return Fail("CMlMathML::ReadForall");
    if (!CreateSymbol(a.name == "forall" ? 195 : 192, *a.attribute, a.row)) return false;
    // A condition takes the place of the variable: x with the condition x>0 shows x>0 after the
    // sign, not x twice.
    if (conditionAt != -1 ? !ReadQualifier(condition, *a.attribute, a.row)
                          : !ReadNode(variable, *a.attribute, a.row, nullptr, nullptr, false))
        return false;
    // The body is taken by position, as the last argument.
    if (!CreateCharacter(":", *a.attribute, a.row) || !ReadArg(a, a.args.size(), a.row)) return false;
    return domain.IsNull() || ReadChildren(domain, *a.attribute, a.row);
}

// Serves card as well as abs; both get the same bars.
bool CMlMathML::ReadAbs(const Apply& a) {
    CMlFence* fence = CreateFence("|", "|", 0, 0, *a.attribute, a.row);
    return fence && ReadArg(a, 1, fence->m_pBox);
}

// The bar spans the whole argument, so an inner apply needs no parentheses, and
// ApplyNeedsParentheses gives none.
bool CMlMathML::ReadConjugate(const Apply& a) {
    auto* bar = AddElement<CMlUnderOver>(a.row, *a.attribute, kOverBar, kHorizontalBar);
    return ReadArg(a, 1, bar->m_pBaseBox);
}

// arg is written as a word, the others as symbols. The table sends real, re, imaginary and im
// here, so whatever is neither arg nor one of the first two takes the last symbol.
bool CMlMathML::ReadArgReal(const Apply& a) {
    const bool ok = a.name == "arg" ? CreateCharacter("arg", *a.attribute, a.row)
                                    : CreateSymbol(a.name == "real" || a.name == "re" ? 35 : 15, *a.attribute, a.row);
    if (!ok) return false;
    CMlFence* fence = CreateFence("(", ")", 0, 0, *a.attribute, a.row);
    return fence && ReadArg(a, 1, fence->m_pBox);
}

bool CMlMathML::ReadFloorCeiling(const Apply& a) {
    const bool floor = a.name == "floor";
    auto* fence = AddElement<CMlFence>(a.row, *a.attribute, kLeftRightFence, floor ? kFloorLeft : kCeilLeft,
                                       floor ? kFloorRight : kCeilRight);
    return ReadArg(a, 1, fence->m_pBox);
}

// First argument left of the bar, second right of it, as in a|b.
bool CMlMathML::ReadFactorof(const Apply& a) {
    auto* mid = AddElement<CMlMid>(a.row, *a.attribute, kVerticalBar);
    return ReadArg(a, 1, mid->m_pLeftBox) && ReadArg(a, 2, mid->m_pRightBox);
}

// With a bound variable the sign is a large operator with limits; without one it stands between
// the arguments. For bvar i, lowlimit 1, uplimit n and A, k stops at 2, i=1 goes below, n above,
// and A is read as argument 4.
bool CMlMathML::ReadUnionIntersect(const Apply& a) {
    const int symbol = a.name == "union" ? 147 : 128;
    CMlXMLNode variable, degree;
    if (GetBvar(a.args, 1, variable, degree)) {
        // Steps over all bound variables, though the first alone is shown, and ends at the
        // argument after them.
        size_t k = 1;
        while (k <= a.args.size() && LocalName(a.args[k - 1]) == "bvar") ++k;
        const std::string qualifier = k <= a.args.size() ? LocalName(a.args[k - 1]) : std::string();
        // Limits run from variable = lower limit under the sign to the upper limit over it.
        const bool lowLimit = qualifier == "lowlimit";
        // k counts from one, so a.args[k] is the argument after the lower limit. An upper limit
        // counts just in that place, and it must be known now because it decides the template.
        const bool upLimit = lowLimit && k < a.args.size() && LocalName(a.args[k]) == "uplimit";
        auto* script = AddElement<CMlScript>(a.row, *a.attribute, upLimit ? kBoxUnderOver : kBoxUnder);
        // A condition names the variable itself (i ∈ I); the other qualifiers follow it.
        if (!CreateSymbol(symbol, *a.attribute, script->m_pBaseBox) ||
            (qualifier != "condition" &&
             !ReadNode(variable, *a.attribute, script->m_pLowerBox, nullptr, nullptr, false)))
            return false;
        // The qualifier after the bound variable goes under the sign, the rest after it.
        if (qualifier == "condition" || qualifier == "domainofapplication" || lowLimit) {
            if (lowLimit && !CreateCharacter("=", *a.attribute, script->m_pLowerBox)) return false;
            if (!ReadArg(a, k, script->m_pLowerBox)) return false;
            ++k;
        }
        // Reads the upper limit and moves k past it, so the list below starts at the operand.
        if (upLimit && !ReadArg(a, k++, script->m_pUpperBox)) return false;
        return ReadArgList(a, k, a.args.size(), a.row, "");
    }
    // Without arguments the sign stands alone.
    if (a.args.empty()) return CreateSymbol(symbol, *a.attribute, a.row);
    for (size_t k = 1; k <= a.args.size(); ++k) {
        if (k > 1 && !CreateSymbol(symbol, *a.attribute, a.row)) return false;
        if (!ReadArg(a, k, a.row)) return false;
    }
    return true;
}
