#include "MathMLConvert/elements/MlElemUtil.h"

#include <cstdio>

namespace mlelem {

CMlXMLElement AppendElement(CMlXMLDocument& doc, CMlXMLElement& parent, const char* name) {
    CMlXMLElement el = doc.CreateElement(name);
    parent.AppendChild(el);
    return el;
}

void SetAttr(CMlXMLElement& el, const char* name, const std::string& value) { el.SetAttribute(name, value); }

void AppendText(CMlXMLDocument& doc, CMlXMLElement& parent, const std::string& text) {
    parent.AppendChild(doc.CreateTextNode(text));
}

std::string Dec(long long v) { return std::to_string(v); }

void WarnNotConverted(const std::string& detail) { SetWarning(kNotConverted, detail); }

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

} // namespace mlelem
