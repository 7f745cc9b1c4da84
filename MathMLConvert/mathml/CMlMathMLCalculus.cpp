// Content markup: integrals, derivatives, large operators, limits,
// elementary functions, statistics, matrix operations and named functions.
// Qualifiers (bound variables, degrees, limits, conditions, domains) are
// read whole, as the rows they are, wherever they appear.
#include "MathMLConvert/mathml/CMlMathML.h"
#include "MathMLConvert/mathml/MlTemplateCodes.h"

#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlSymbol.h"

#include <algorithm>
#include <cstdlib>

using namespace mlmathml;

namespace {

// Turns applied calculus operators and named functions into layout elements added to a row. A
// reader picks the qualifiers out of a.args, chooses a template, adds it with AddElement or
// AddScript and then fills the boxes that the template exposes, so an element is in the row before
// its contents are read. Argument positions given to ReadArg and GetBvar start at 1, whereas
// a.args itself is indexed from 0. A false result goes straight back to the caller, and nothing
// already added is taken out again. ReadTrigon is the shared writer for a name and its arguments,
// used by ReadPreSymbol and ReadLog.
constexpr int kIntegralSubSup = 32;
constexpr int kSumAlone = 35, kSumSubSup = 37;
constexpr int kOperatorUnder = 28;
constexpr int kAccentPrime = 5;
constexpr int kSymbolPartial = 373, kSymbolNabla = 301, kSymbolCdot = 129;
constexpr int kSymbolRightArrow = 401, kSymbolSeArrow = 413, kSymbolNeArrow = 305, kSymbolSigma = 418;
constexpr int kSymbolSum = 450, kSymbolProduct = 389;

// The whole text under a node, blanks around it removed.
std::string TextOf(const CMlXMLNode& node) {
    std::string text;
    for (CMlXMLNode c = node.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
        // Text directly under the node is taken as it is and a child element through a recursive
        // call; other node types, such as comments, add nothing.
        if (c.GetNodeType() == CMlXMLNode::kTextNode)
            text += c.GetNodeText();
        else if (c.GetNodeType() == CMlXMLNode::kElementNode)
            text += TextOf(c);
        // Tested after each child, so the result may pass 64 characters, but no further child is
        // read. SmallNumber accepts at most four digits, so a long expression need not be gathered
        // to its end.
        if (text.size() > 64) break;
    }
    return CMlMathML::RemoveSpace(text);
}

// A whole number of at most four digits written in the text; -1 when none.
int SmallNumber(const std::string& text) {
    // The length limit keeps the value between 0 and 9999, so atoi cannot overflow and -1 cannot
    // be mistaken for a number that was read.
    if (text.empty() || text.size() > 4) return -1;
    // A sign, a decimal point or an inner blank disqualifies the text too: "12" gives 12, while
    // "-1", "2.5" and "n" give -1.
    for (const char c : text)
        if (c < '0' || c > '9') return -1;
    return std::atoi(text.c_str());
}

} // namespace

// Chooses the template from the qualifiers present, in this order: both limits, a condition, a
// domain, an interval, a lower limit alone. The first match wins, so a condition beside a lone
// lowlimit is what stands at the sign. The positions are only compared with -1; what gets read are
// the nodes filled in through the last parameter.
bool CMlMathML::ReadInt(const Apply& a) {
    CMlXMLNode variable, degree, low, up, condition, domain, interval;
    const bool found = GetBvar(a.args, 1, variable, degree);
    const int n = static_cast<int>(a.args.size());
    const int lowAt = GetChildElementByName(a.args, "lowlimit", -1, &low);
    const int upAt = GetChildElementByName(a.args, "uplimit", -1, &up);
    const int conditionAt = GetChildElementByName(a.args, "condition", -1, &condition);
    const int domainAt = GetChildElementByName(a.args, "domainofapplication", -1, &domain);
    const int intervalAt = GetChildElementByName(a.args, "interval", -1, &interval);
    int kind = kIntegralAlone;
    CMlXMLNode lower, upper;
    Elements intervalEnds;
    if (lowAt != -1 && upAt != -1) {
        kind = kIntegralSubSup, lower = low, upper = up;
    } else if (conditionAt != -1) {
        kind = kIntegralSub, lower = condition;
    } else if (domainAt != -1) {
        kind = kIntegralSub, lower = domain;
    } else if (intervalAt != -1) {
        intervalEnds = ElementChildren(interval);
        // Both ends are required. Nothing has been added to the row at this point.
        if (intervalEnds.size() != 2) return Fail("CMlMathML::ReadInt");
        // An interval with the ends 0 and 1 gives the same template as a lowlimit 0 with an
        // uplimit 1.
        kind = kIntegralSubSup, lower = intervalEnds[0], upper = intervalEnds[1];
    } else if (lowAt != -1) {
        kind = kIntegralSub, lower = low;
    }
    // The integrand is the argument that is no qualifier, wherever the bound
    // variables and the limits stand around it; without limits it is the
    // last argument.
    const int integrand = FirstOperand(a.args);
    // FirstOperand gives 0 when there is no integrand. Without limits, a bvar followed by f gives
    // n = 2 and integrand = 2, which passes; f followed by a bvar gives integrand = 1 and fails.
    if (integrand == 0 || (kind == kIntegralAlone && integrand != n)) return Fail("CMlMathML::ReadInt");
    // Over several bound variables, without limits or over a region, the sign is a double or
    // triple integral; each variable gets its own d after the integrand.
    const int variables = found ? GetNumOfBVar(a.args) : 0;
    // No variable still makes one sign, and five make three, though the loop below writes a d for
    // each of the five. With both limits the sign stays single, whatever the number of variables.
    const int signs = kind != kIntegralSubSup ? std::clamp(variables, 1, 3) : 1;
    auto* e = AddElement<CMlIntegral>(a.row, *a.attribute, kind, true, 0, signs);
    // lower and upper stay null unless the chosen template has that limit, so the null tests
    // follow the template without asking for kind again.
    if (!lower.IsNull() && !ReadQualifier(lower, *a.attribute, e->m_pLowerBox)) return false;
    if (!upper.IsNull() && !ReadQualifier(upper, *a.attribute, e->m_pUpperBox)) return false;
    if (!ReadArg(a, static_cast<size_t>(integrand), e->m_pIntegrandBox)) return false;
    for (int k = 1; k <= variables; ++k) {
        // The first variable was already read by the GetBvar call at the top; only the later ones
        // are fetched, into the same node.
        if (k > 1 && !GetBvar(a.args, k, variable, degree)) break;
        if (!CreateCharacter("d", *a.attribute, e->m_pIntegrandBox) ||
            !ReadNode(variable, *a.attribute, e->m_pIntegrandBox, nullptr, nullptr, false))
            return false;
    }
    return true;
}

// With a bound variable the result is a fraction, without one the function gets a prime. For x
// with degree 2 and the function f, the numerator is d with exponent 2 followed by f, and the
// denominator is d followed by x with exponent 2: the exponent sits on the d above but on the
// variable below.
bool CMlMathML::ReadDiff(const Apply& a) {
    CMlXMLNode variable, degree;
    const CMlAttribute& at = *a.attribute;
    if (GetBvar(a.args, 1, variable, degree)) {
        auto* f = AddElement<CMlFraction>(a.row, at, kVerticalFraction, -1);
        if (!CreateCharacter("d", at, f->GetDenoBox())) return false;
        if (!degree.IsNull()) {
            CMlBox *base = nullptr, *script = nullptr;
            // AddScript hands back the two boxes it made. The same pointers are reused for the
            // numerator below, so the denominator has to be filled first.
            AddScript(f->GetDenoBox(), at, kRightSup, base, script);
            if (!ReadNode(variable, at, base, nullptr, nullptr, false) || !ReadQualifier(degree, at, script))
                return false;
            AddScript(f->GetNumeBox(), at, kRightSup, base, script);
            if (!CreateCharacter("d", at, base) || !ReadQualifier(degree, at, script)) return false;
        } else if (!ReadNode(variable, at, f->GetDenoBox(), nullptr, nullptr, false) ||
                   !CreateCharacter("d", at, f->GetNumeBox())) {
            return false;
        }
        // The function: the first argument that is no qualifier.
        for (const CMlXMLNode& e : a.args)
            if (LocalName(e) != "bvar") return ReadNode(e, at, f->GetNumeBox(), nullptr, nullptr, false);
        // With nothing but bound variables the fraction stands as the bare operator, d over dx.
        return true;
    }
    if (a.args.empty()) return Fail("CMlMathML::ReadDiff");
    std::string text;
    uint32_t code = 0;
    int count = 0;
    GetCharacterValue(a.args[0], text, code, count);
    // A single character without child elements, such as f, takes the prime as an accent. Anything
    // longer or nested becomes the base of a script with the prime in its upper box.
    if (count == 1 && ElementChildren(a.args[0]).empty()) {
        auto* accent = AddElement<CMlAccent>(a.row, at, kAccentRightSup, kAccentPrime, -1);
        return ReadArg(a, 1, accent->m_pBox);
    }
    auto* script = AddElement<CMlScript>(a.row, at, kOperatorSup);
    return ReadArg(a, 1, script->m_pBaseBox) && CreateCharacter("'", at, script->m_pUpperBox);
}

// Writes the fraction of partial signs and then the function beside it in a.row, where ReadDiff
// puts the function into the numerator. The denominator is written while the order is being added
// up; the numerator has to wait until the sum is known. For x with degree 2 and y without a degree
// the order is 2 + 1 = 3.
bool CMlMathML::ReadPartialDiff(const Apply& a) {
    const CMlAttribute& at = *a.attribute;
    // Every variable of every bound variable element (a writer may name
    // several in one), each with its degree.
    std::vector<std::pair<CMlXMLNode, CMlXMLNode>> variables;
    for (const CMlXMLNode& e : a.args) {
        if (LocalName(e) != "bvar") continue;
        const Elements parts = ElementChildren(e);
        CMlXMLNode degree;
        // The degree is looked up in a pass of its own because it may stand after the variables.
        // It then applies to each variable of its bvar, so x and y sharing degree 2 make order 4.
        for (const CMlXMLNode& p : parts)
            if (LocalName(p) == "degree") degree = p;
        for (const CMlXMLNode& p : parts)
            if (LocalName(p) != "degree") variables.emplace_back(p, degree);
    }
    const int bvars = static_cast<int>(variables.size());
    // Without bound variables the first argument becomes the subscript of a D and the second
    // follows it in the row.
    if (bvars == 0) {
        CMlBox *base = nullptr, *script = nullptr;
        AddScript(a.row, at, kRightSub, base, script);
        return CreateCharacter("D", at, base) && ReadArg(a, 1, script) && ReadArg(a, 2, a.row);
    }
    auto* f = AddElement<CMlFraction>(a.row, at, kVerticalFraction, -1);
    // The order of the derivative: the degrees of the variables added up
    // (a variable without one counts 1); written as a sum when a degree is
    // not a plain number.
    int total = 0;
    bool numeric = true;
    std::vector<CMlXMLNode> degrees;
    for (const auto& [variable, degree] : variables) {
        if (!CreateSymbol(kSymbolPartial, at, f->GetDenoBox())) return false;
        if (!degree.IsNull()) {
            CMlBox *base = nullptr, *script = nullptr;
            AddScript(f->GetDenoBox(), at, kRightSup, base, script);
            if (!ReadNode(variable, at, base, nullptr, nullptr, false) || !ReadQualifier(degree, at, script))
                return false;
            // A degree such as n or 2.5 cannot be added up: it clears numeric and leaves total
            // alone. Its node is kept in degrees for the written sum.
            const int d = SmallNumber(TextOf(degree));
            if (d < 0)
                numeric = false;
            else
                total += d;
            degrees.push_back(degree);
        } else {
            if (!ReadNode(variable, at, f->GetDenoBox(), nullptr, nullptr, false)) return false;
            total += 1;
            // The null entry holds the place of a variable without a degree, so that the written
            // sum gets a 1 for it.
            degrees.push_back(CMlXMLNode());
        }
    }
    CMlXMLNode totalDegree;
    GetChildElementByName(a.args, "degree", -1, &totalDegree);
    CMlBox *base = nullptr, *script = nullptr;
    // Only a plain order of 1 goes without an exponent. numeric has to be tested as well: degree n
    // on x and none on y leave total at 1, yet the order is n+1.
    if (!totalDegree.IsNull() || total != 1 || !numeric) {
        AddScript(f->GetNumeBox(), at, kRightSup, base, script);
        if (!CreateSymbol(kSymbolPartial, at, base)) return false;
        // A degree standing directly among the arguments gives the whole order and takes
        // precedence over the computed one.
        if (!totalDegree.IsNull()) {
            if (!ReadQualifier(totalDegree, at, script)) return false;
        } else if (numeric) {
            if (!CreateCharacter(std::to_string(total), at, script)) return false;
        } else {
            for (size_t i = 0; i < degrees.size(); ++i) {
                if (i > 0 && !CreateCharacter("+", at, script)) return false;
                if (degrees[i].IsNull() ? !CreateCharacter("1", at, script) : !ReadQualifier(degrees[i], at, script))
                    return false;
            }
        }
    } else if (!CreateSymbol(kSymbolPartial, at, f->GetNumeBox())) {
        return false;
    }
    // The first argument left over is the function. If there is none, the operator stands alone
    // and this still succeeds.
    for (const CMlXMLNode& e : a.args) {
        const std::string n = LocalName(e);
        if (n != "bvar" && n != "degree") return ReadNode(e, at, a.row, nullptr, nullptr, false);
    }
    return true;
}

// Nabla comes first for each operator: with exponent 2 for laplacian, followed by a dot for
// divergence or a times sign for curl, and bare for any other name.
bool CMlMathML::ReadDivergence(const Apply& a) {
    const CMlAttribute& at = *a.attribute;
    if (a.name == "laplacian") {
        CMlBox *base = nullptr, *script = nullptr;
        AddScript(a.row, at, kRightSup, base, script);
        AddElement<CMlSymbol>(base, at, kSymbolNabla, 0);
        if (!CreateCharacter("2", at, script)) return false;
    } else {
        AddElement<CMlSymbol>(a.row, at, kSymbolNabla, 0);
        if (a.name == "divergence" && !CreateSymbol(kSymbolCdot, at, a.row)) return false;
        if (a.name == "curl" && !CreateSymbol(kSymbolTimes, at, a.row)) return false;
    }
    return ReadArgList(a, 1, a.args.size(), a.row, "");
}

// Here even a lone lowlimit goes before a condition, unlike in ReadInt, and a condition goes
// before a domain. With the variable i, lowlimit 1 and uplimit n, the lower box reads i=1 and the
// upper box n.
bool CMlMathML::ReadSum(const Apply& a) {
    const CMlAttribute& at = *a.attribute;
    CMlXMLNode variable, degree, low, up, condition, domain;
    const bool found = GetBvar(a.args, 1, variable, degree);
    const int lowAt = GetChildElementByName(a.args, "lowlimit", -1, &low);
    const int upAt = GetChildElementByName(a.args, "uplimit", -1, &up);
    const int conditionAt = GetChildElementByName(a.args, "condition", -1, &condition);
    const int domainAt = GetChildElementByName(a.args, "domainofapplication", -1, &domain);
    const int n = static_cast<int>(a.args.size());
    int kind = kSumAlone;
    // With no lower limit, condition or domain, exactly one argument may remain beside the bound
    // variables: a bvar and an operand give 2 - 1 = 1. An uplimit without any of these counts as a
    // further argument, so the sum is refused.
    if (lowAt != -1 && upAt != -1)
        kind = kSumSubSup;
    else if (lowAt != -1 || conditionAt != -1 || domainAt != -1)
        kind = kSumSub;
    else if (n - (found ? GetNumOfBVar(a.args) : 0) != 1)
        return Fail("CMlMathML::ReadSum");
    // Any name other than sum gets the product sign.
    auto* e = AddElement<CMlSum>(a.row, at, kind, a.name == "sum" ? kSymbolSum : kSymbolProduct);
    if (lowAt != -1) {
        // The variable and the equals sign go in front only when there is a bound variable;
        // otherwise the limit stands by itself.
        if (found && (!ReadNode(variable, at, e->m_pLowerBox, nullptr, nullptr, false) ||
                      !CreateCharacter("=", at, e->m_pLowerBox)))
            return false;
        if (!ReadQualifier(low, at, e->m_pLowerBox)) return false;
        if (upAt != -1 && !ReadQualifier(up, at, e->m_pUpperBox)) return false;
    } else if (conditionAt != -1) {
        if (!ReadQualifier(condition, at, e->m_pLowerBox)) return false;
    } else if (domainAt != -1) {
        if (found && (!ReadNode(variable, at, e->m_pLowerBox, nullptr, nullptr, false) ||
                      !CreateSymbol(226, at, e->m_pLowerBox)))
            return false;
        if (!ReadChildren(domain, at, e->m_pLowerBox)) return false;
    }
    // The operand: the argument that is no qualifier, wherever they stand.
    const int operand = FirstOperand(a.args);
    // The count above is checked only for a sum without limits, so one that has a condition but no
    // operand is caught here.
    if (operand == 0) return Fail("CMlMathML::ReadSum");
    return ReadArg(a, static_cast<size_t>(operand), e->m_pOperandBox);
}

// Puts what is approached below the word lim and the body beside it in a.row. A condition is
// preferred and written as it stands, while a lowlimit gets the variable and an arrow in front, so
// x and 0 read x→0. With none of the three qualifiers the lower box stays empty.
bool CMlMathML::ReadLimit(const Apply& a) {
    const CMlAttribute& at = *a.attribute;
    CMlXMLNode variable, degree, low, condition, domain;
    const bool found = GetBvar(a.args, 1, variable, degree);
    const int lowAt = GetChildElementByName(a.args, "lowlimit", -1, &low);
    const int conditionAt = GetChildElementByName(a.args, "condition", -1, &condition);
    const int domainAt = GetChildElementByName(a.args, "domainofapplication", -1, &domain);
    auto* script = AddElement<CMlScript>(a.row, at, kOperatorUnder);
    if (!CreateCharacter("lim", at, script->m_pBaseBox)) return false;
    if (conditionAt != -1) {
        if (!ReadQualifier(condition, at, script->m_pLowerBox)) return false;
    } else if (lowAt != -1) {
        if (found && (!ReadNode(variable, at, script->m_pLowerBox, nullptr, nullptr, false) ||
                      !CreateSymbol(kSymbolRightArrow, at, script->m_pLowerBox)))
            return false;
        if (!ReadQualifier(low, at, script->m_pLowerBox)) return false;
    } else if (domainAt != -1) {
        if (!ReadChildren(domain, at, script->m_pLowerBox)) return false;
    }
    // The body: every argument that is no qualifier, wherever they stand.
    for (size_t k = 1; k <= a.args.size(); ++k)
        if (!IsQualifier(a.args[k - 1]) && !ReadArg(a, k, a.row)) return false;
    return true;
}

// The type "above" selects kSymbolSeArrow and "below" kSymbolNeArrow; any other value gives the
// right arrow. The two arguments stand on either side of it in their given order.
bool CMlMathML::ReadTendsto(const Apply& a) {
    const std::string type = Attr(a.op, "type");
    const int arrow = type == "above" ? kSymbolSeArrow : type == "below" ? kSymbolNeArrow : kSymbolRightArrow;
    return ReadArg(a, 1, a.row) && CreateSymbol(arrow, *a.attribute, a.row) && ReadArg(a, 2, a.row);
}

bool CMlMathML::ReadExp(const Apply& a) {
    // Tested before AddScript, so a missing exponent leaves the row untouched.
    if (a.args.empty()) return Fail("CMlMathML::ReadExp");
    CMlBox *base = nullptr, *script = nullptr;
    AddScript(a.row, *a.attribute, kRightSup, base, script);
    return CreateCharacter("e", *a.attribute, base) && ReadArg(a, 1, script);
}

// The operator's own name is written as the text, so sin applied to x gives sin followed by x.
bool CMlMathML::ReadPreSymbol(const Apply& a) { return ReadTrigon(a.name, a.args, *a.attribute, a.row); }

// Only a log with a base needs a script, with the base in its lower box; without one ReadTrigon
// writes it like other named functions.
bool CMlMathML::ReadLog(const Apply& a) {
    CMlXMLNode base;
    const int baseAt = GetChildElementByName(a.args, "logbase", -1, &base);
    if (baseAt == -1) return ReadTrigon("log", a.args, *a.attribute, a.row);
    auto* script = AddElement<CMlScript>(a.row, *a.attribute, kOperatorSub);
    if (!CreateCharacter("log", *a.attribute, script->m_pBaseBox) ||
        !ReadQualifier(base, *a.attribute, script->m_pLowerBox))
        return false;
    // The logbase may stand at any position, so the operands are picked by name and not by index.
    Elements rest;
    for (const CMlXMLNode& e : a.args)
        if (LocalName(e) != "logbase") rest.push_back(e);
    if (rest.size() > 1) {
        CMlFence* fence = CreateFence("(", ")", 0, 0, *a.attribute, a.row);
        return fence && ReadTrigon("", rest, *a.attribute, fence->m_pBox);
    }
    return ReadNodeList(rest, *a.attribute, a.row, 0, false);
}

// The name decides both the sign in front and the fence. mean and moment use fence codes 9 and 10
// with nothing in front; other names use 3 and 4. row and data are redirected to inner boxes on
// the way, so the order of the steps decides where the values land.
bool CMlMathML::ReadMean(const Apply& a) {
    const CMlAttribute& at = *a.attribute;
    CMlTemplate* row = a.row;
    if ((a.name == "sdev" || a.name == "variance") && !CreateSymbol(kSymbolSigma, at, row)) return false;
    if ((a.name == "median" || a.name == "mode") && !CreateCharacter(a.name, at, row)) return false;
    // The exponent belongs to the fenced values and not to the sigma, which is already in the row:
    // the fence created next goes into base.
    if (a.name == "variance") {
        CMlBox *base = nullptr, *script = nullptr;
        AddScript(row, at, kRightSup, base, script);
        if (!CreateCharacter("2", at, script)) return false;
        row = base;
    }
    const bool angle = a.name == "mean" || a.name == "moment";
    auto* fence = AddElement<CMlFence>(row, at, kLeftRightFence, angle ? 9 : 3, angle ? 10 : 4);
    CMlTemplate* data = fence->m_pBox;
    Elements values;
    CMlXMLNode degree;
    // degree and momentabout are held back from the values. The degree is drawn for a moment only,
    // and momentabout is not drawn.
    for (const CMlXMLNode& e : a.args) {
        const std::string n = LocalName(e);
        if (n == "degree")
            degree = e;
        else if (n != "momentabout")
            values.push_back(e);
    }
    // The exponent stands inside the fence: for a moment of degree 3 over x, both the x and its
    // raised 3 are between the signs.
    if (a.name == "moment" && !degree.IsNull()) {
        CMlBox *base = nullptr, *script = nullptr;
        AddScript(data, at, kRightSup, base, script);
        if (!ReadQualifier(degree, at, script)) return false;
        data = base;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && !CreateCharacter(",", at, data)) return false;
        if (!ReadNode(values[i], at, data, nullptr, nullptr, false)) return false;
    }
    return true;
}

bool CMlMathML::ReadDeterminant(const Apply& a) {
    return CreateCharacter("det", *a.attribute, a.row) && ReadArg(a, 1, a.row);
}

// The T can be written before the argument because they go into separate boxes; the script and not
// the order of calls decides their places.
bool CMlMathML::ReadTranspose(const Apply& a) {
    CMlBox *base = nullptr, *script = nullptr;
    AddScript(a.row, *a.attribute, kRightSup, base, script);
    return CreateCharacter("T", *a.attribute, script) && ReadArg(a, 1, base);
}

// The first argument is what is selected from and the rest are its indices, so M, 1 and 2 give M
// with the subscript 1,2.
bool CMlMathML::ReadSelector(const Apply& a) {
    CMlBox *base = nullptr, *script = nullptr;
    AddScript(a.row, *a.attribute, kRightSub, base, script);
    return ReadArg(a, 1, base) && ReadArgList(a, 2, a.args.size(), script, ",");
}

// f applied to x and y gives f(x,y), and without arguments just f. Unlike in ReadTrigon, a single
// argument gets parentheses too.
bool CMlMathML::ReadCIFunction(const Apply& a) {
    if (!ReadCI(a.op, *a.attribute, a.row)) return false;
    if (a.args.empty()) return true;
    CMlFence* fence = CreateFence("(", ")", 0, 0, *a.attribute, a.row);
    return fence && ReadArgList(a, 1, a.args.size(), fence->m_pBox, ",");
}

// Works like ReadCIFunction, except that the operator is read through ReadNode and so need not be
// a ci.
bool CMlMathML::ReadFNInApply(const Apply& a) {
    if (!ReadNode(a.op, *a.attribute, a.row, nullptr, nullptr, false)) return false;
    if (a.args.empty()) return true;
    CMlFence* fence = CreateFence("(", ")", 0, 0, *a.attribute, a.row);
    return fence && ReadArgList(a, 1, a.args.size(), fence->m_pBox, ",");
}

// An empty name writes the arguments alone. A single argument goes straight into row, with no
// parentheses added here; two or more share one pair, as in f(a,b).
bool CMlMathML::ReadTrigon(const std::string& name, const Elements& args, const CMlAttribute& attribute,
                           CMlTemplate* row) {
    if (!name.empty() && !CreateCharacter(name, attribute, row)) return false;
    if (args.empty()) return true;
    CMlTemplate* target = row;
    if (args.size() >= 2) {
        CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, row);
        if (!fence) return false;
        target = fence->m_pBox;
    }
    // Every argument is kept, separated by commas.
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0 && !CreateCharacter(",", attribute, target)) return false;
        if (!ReadNode(args[i], attribute, target, nullptr, nullptr, false)) return false;
    }
    return true;
}
