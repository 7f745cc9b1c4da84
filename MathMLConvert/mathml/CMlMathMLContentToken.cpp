// Content numbers (cn) and identifiers (ci).
#include "MathMLConvert/mathml/CMlMathML.h"
#include "MathMLConvert/mathml/MlTemplateCodes.h"

#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlMultiScript.h"

using namespace mlmathml;

namespace {

// One part of a number: a text, or a symbol.
struct Part {
    // Chooses which of the other two fields ReadCN writes: id when set, text otherwise.
    bool symbol = false;
    int id = -1;
    std::string text;
};

// Matches the whole local name, so "ci" or an empty name is not an operator. ReadCI relies on this
// to decide whether a membership sign must be added.
bool IsSetOperator(const std::string& name) {
    for (const char* n :
         {"in", "notin", "subset", "prsubset", "notsubset", "notprsubset", "union", "intersect", "setdiff"})
        if (name == n) return true;
    return false;
}

} // namespace

// Works in two passes: the children are first gathered into at most two parts, then written once
// the type and base have fixed the layout.
bool CMlMathML::ReadCN(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    const std::string type = Attr(node, "type");
    const std::string base = Attr(node, "base");
    const bool twoParts =
        type == "rational" || type == "complex-cartesian" || type == "complex-polar" || type == "e-notation";
    // Slot 0 holds what stands before the sep element and slot 1 what follows it. A rational
    // "3<sep/>4" fills them with "3" and "4" and is written as 3/4.
    Part parts[2];
    bool have[2] = {false, false};
    size_t index = 0;
    for (CMlXMLNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        const int kind = child.GetNodeType();
        if (kind == CMlXMLNode::kElementNode) {
            if (LocalName(child) == "sep") {
                // A sep is valid only in the four two-part types and only once, because there is
                // no third slot.
                if (!twoParts || index == 1) return Fail("CMlMathML::ReadCN");
                index = 1;
                continue;
            }
            // ReadChildren below rereads the whole node from its first child, so markup is
            // accepted only while no text or symbol has been collected.
            if (index == 1 || have[0]) return Fail("CMlMathML::ReadCN");
            // Presentation markup inside the number.
            return ReadChildren(node, attribute, parent);
        }
        if (kind == CMlXMLNode::kEntityReferenceNode) {
            parts[index].symbol = true;
            parts[index].id = CMlEntities::GetSymbolId(child.GetNodeName());
            have[index] = true;
        } else if (IsText(kind)) {
            // The whole text: "3π" keeps its digit and its symbol.
            const std::string text = RemoveSpace(child.GetNodeText());
            // Blank text leaves have unset, so indentation before nested markup does not count as
            // content.
            if (text.empty()) continue;
            parts[index].text += text;
            have[index] = true;
        }
    }

    CMlTemplate* target = parent;
    // An explicit base takes precedence over the polar form. "FF" with base 16 puts FF in the base
    // box and 16 in the subscript; base 10 adds no subscript.
    if (!base.empty() && base != "10") {
        auto* multi = AddElement<CMlMultiScript>(parent, attribute, 0, 1);
        multi->SetRightTemplateNumber(0, kRightSub);
        if (!CreateCharacter(base, attribute, multi->GetRightDownScriptBox(0))) return false;
        target = multi->m_pBaseBox;
    } else if (type == "complex-polar") {
        if (!CreateCharacter("Polar", attribute, parent)) return false;
        CMlFence* fence = CreateFence("(", ")", 0, 0, attribute, parent);
        if (!fence) return false;
        // Both parts and the comma go inside the fence, giving Polar(2,3) for "2<sep/>3".
        target = fence->m_pBox;
    }
    const auto write = [&](const Part& p, CMlTemplate* row) {
        if (p.symbol) return CreateSymbol(p.id, attribute, row);
        // An empty part writes nothing and still counts as success.
        return p.text.empty() || CreateCharacter(p.text, attribute, row);
    };
    if (!write(parts[0], target)) return false;
    if (!twoParts) return true;
    if (type == "e-notation") {
        // Mantissa x 10 to the exponent.
        if (!have[1]) return true;
        // "1.5<sep/>3" becomes 1.5 × 10 with 3 as superscript.
        if (!CreateSymbol(kSymbolTimes, attribute, target)) return false;
        auto* power = AddElement<CMlMultiScript>(target, attribute, 0, 1);
        power->SetRightTemplateNumber(0, kRightSup);
        return CreateCharacter("10", attribute, power->m_pBaseBox) && write(parts[1], power->GetRightUpScriptBox(0));
    }
    // Only complex-polar is left for the comma, since e-notation has already returned.
    const char* separator = type == "rational" ? "/" : type == "complex-cartesian" ? "+" : ",";
    if (!CreateCharacter(separator, attribute, target) || !write(parts[1], target)) return false;
    return type != "complex-cartesian" || CreateCharacter("i", attribute, target);
}

bool CMlMathML::ReadCI(const CMlXMLNode& node, const CMlAttribute& attribute, CMlTemplate* parent) {
    const std::string type = Attr(node, "type");
    for (CMlXMLNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        const int kind = child.GetNodeType();
        if (kind == CMlXMLNode::kElementNode) return ReadChildren(node, attribute, parent);
        if (kind == CMlXMLNode::kEntityReferenceNode) {
            if (!CreateSymbol(CMlEntities::GetSymbolId(child.GetNodeName()), attribute, parent)) return false;
        } else if (IsText(kind)) {
            const std::string text = RemoveSpace(child.GetNodeText());
            if (text.empty()) continue;
            // A set standing alone as a condition is the set the bound variable runs over
            // (∈ S); as an operand (A = B, |A|) it is its name alone.
            if (type == "set" && LocalName(node.GetParentNode()) == "condition") {
                // If this identifier is itself the first element, its name is no set operator and
                // the sign is added; after a leading "in" the operator supplies it.
                const CMlXMLNode op = FirstElementChild(node.GetParentNode());
                if (!IsSetOperator(LocalName(op)) && !CreateSymbol(kSymbolElementOf, attribute, parent)) return false;
            }
            if (!CreateCharacter(text, attribute, parent)) return false;
        }
    }
    // An identifier with no content is accepted and adds nothing.
    return true;
}
