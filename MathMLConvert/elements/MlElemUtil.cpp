#include "MathMLConvert/elements/MlElemUtil.h"

#include "foundation/CMlXMLTree.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace mlelem {

namespace {

// The light tree of the document that `parent` belongs to, when both are
// still light, the document adds no prefix to names and `parent` is one of
// its elements: the steps CreateElement and AppendChild take then are taken
// here straight on the tree, without the wrappers around them.
CMlXMLTree* lightTreeOf(CMlXMLDocument& doc, CMlXMLElement& parent, CMlXMLTreeNode*& parentNode) {
    if (!doc.GetPrefix().empty()) return nullptr;
    const CMlXMLTreeNode* light = parent.GetLightNode();
    if (!light || light->type != 1 || !light->owner || light->owner != doc.LightTree()) return nullptr;
    parentNode = const_cast<CMlXMLTreeNode*>(light);
    return light->owner;
}

} // namespace

CMlXMLElement AppendNamedElement(CMlXMLDocument& doc, CMlXMLElement& parent, const char* name) {
    return doc.AppendElement(parent, name);
}

void SetAttr(CMlXMLElement& el, PlainName name, std::string_view value) {
    // On a light element the name is set straight on its node, as
    // CMlXMLElement::SetAttribute sets a plain name.
    if (const CMlXMLTreeNode* light = el.GetLightNode(); light && light->type == CMlXMLNode::kElementNode) {
        CMlXMLTree::SetAttributeText(const_cast<CMlXMLTreeNode*>(light), name.View(), value);
        return;
    }
    el.SetAttribute(name.Text(), std::string(value));
}

void AppendText(CMlXMLDocument& doc, CMlXMLElement& parent, std::string_view text) { doc.AppendText(parent, text); }

CMlXMLElement AppendElement(CMlXMLDocument& doc, CMlXMLElement& parent, PlainName name) {
    CMlXMLTreeNode* parentNode = nullptr;
    if (CMlXMLTree* tree = lightTreeOf(doc, parent, parentNode)) return CMlXMLElement(tree->AppendNew(parentNode, 1, name.View()));
    return doc.AppendElement(parent, name.Text());
}

CMlXMLElement AppendTextElement(CMlXMLDocument& doc, CMlXMLElement& parent, PlainName name, std::string_view text) {
    // On the light tree both nodes are made and placed here, as
    // AppendElement and the document's AppendText make them.
    CMlXMLTreeNode* parentNode = nullptr;
    if (CMlXMLTree* tree = lightTreeOf(doc, parent, parentNode)) {
        CMlXMLTreeNode* element = tree->AppendNew(parentNode, 1, name.View());
        tree->AppendNewText(element, text);
        return CMlXMLElement(element);
    }
    CMlXMLElement el = doc.AppendElement(parent, name.Text());
    AppendText(doc, el, text);
    return el;
}

std::string Dec(long long v) { return std::to_string(v); }

void AppendDec(std::string& out, long long v) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
}

void WarnNotConverted(const std::string& detail) { SetWarning(kNotConverted, detail); }
void WarnWrittenPlainly(const std::string& detail) { SetWarning(kWrittenPlainly, detail); }

void WarnNearestLatexForm(uint32_t code, const std::string& written) {
    // The small element signs and the triple bar of Unicode's math blocks.
    if (code != 0x220A && code != 0x220D && code != 0x2980) return;
    SetWarning("The character was written as the LaTeX symbol it is a form of", Dec(code) + " as " + written);
}

std::string LineEnd(const st_export_param_ltx& param) { return std::string(param.szNewLine); }

std::string LatexNotConverted(const st_export_param_ltx& param, const std::string& detail) {
    std::string out;
    if (param.bWarningComment == 1) out = CMlBase::AppendLatexWarningComment(kNotConverted, detail, LineEnd(param));
    SetWarning(kNotConverted, detail);
    return out;
}

std::string LatexBetterOutput(const st_export_param_ltx& param, const std::string& detail) {
    std::string out;
    if (param.bWarningComment == 1) out = CMlBase::AppendLatexWarningComment(kBetterOutput, detail, LineEnd(param));
    SetWarning(kBetterOutput, detail);
    return out;
}

ScopedAttribute::ScopedAttribute(const CMlBase* element, const CMlAttribute& temporary)
    : m_pElement(const_cast<CMlBase*>(element)), m_saved(element->GetAttribute()) {
    m_pElement->SetAttribute(temporary);
}

ScopedAttribute::~ScopedAttribute() { m_pElement->SetAttribute(m_saved); }

CMlAttribute InheritedAttributeCopy(const CMlBase* element) {
    const CMlAttribute* a = element->GetExistAttribute();
    if (a) return *a;
    return CMlAttribute();
}

void PhantomColorComposite(CMlTemplate* element, uint32_t color, int32_t colorIndex, bool force) {
    if (force) element->CMlBase::SetPhantomColor(color, colorIndex, force);
    element->CMlTemplate::SetPhantomColor(color, colorIndex, force);
}

std::string AsciiMathArgument(const std::string& text) {
    if (text.find_first_not_of(' ') == std::string::npos) return kAsciiMathEmptyGroup;
    return CMlBase::PutAsciiMathParenthesis(text);
}

std::string AsciiMathVector(const std::string& text) {
    if (text.find_first_not_of(' ') == std::string::npos) return "vec(\"\")";
    return "vec" + CMlBase::PutAsciiMathParenthesis(text);
}

} // namespace mlelem
