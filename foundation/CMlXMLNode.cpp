#include "foundation/CMlXMLNode.h"

#include "MathMLConvert/core/CMlError.h"
#include "foundation/XMLTranscode.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>

using namespace XERCES_CPP_NAMESPACE;

std::string CMlXMLNode::m_strPrefix;
int CMlXMLNode::m_iPrefixLength = 0;

namespace {

constexpr char16_t kInvisibleTimes = 0x2062;

DOMElement* asElement(DOMNode* n) {
    return (n && n->getNodeType() == DOMNode::ELEMENT_NODE) ? static_cast<DOMElement*>(n) : nullptr;
}

void recordError(const char* place) { CMlSingleton<CMlError>::GetInstance()->SetError(2, place); }

// Runs a DOM change; a library exception records error 2 with `place` and gives null.
template <typename F>
DOMNode* guarded(const char* place, F&& f) {
    try {
        return f();
    } catch (const DOMException&) {
    } catch (const XMLException&) {
    } catch (const OutOfMemoryException&) {
    }
    recordError(place);
    return nullptr;
}

} // namespace

CMlstring::CMlstring(const char16_t* units) {
    if (units && units[0] != kInvisibleTimes) m_str = qn::xml::toUtf8(units);
}

int CMlXMLNode::GetNodeType() const {
    if (!m_pNode) return 0;
    int t = int(m_pNode->getNodeType());
    return (t >= 1 && t <= 12) ? t : 0;
}

std::string CMlXMLNode::GetNodeName() const {
    if (!m_pNode) return {};
    std::string name = qn::xml::toUtf8(m_pNode->getNodeName());
    if (m_iPrefixLength != 0 && name.compare(0, m_strPrefix.size(), m_strPrefix) == 0)
        name.erase(0, m_strPrefix.size());
    return name;
}

std::string CMlXMLNode::GetNodeValue() const {
    if (!m_pNode) return {};
    return CMlstring(m_pNode->getNodeValue()).Getstring();
}

bool CMlXMLNode::IsMultiByte() const {
    if (!m_pNode) return false;
    const XMLCh* v = m_pNode->getNodeValue();
    if (!v) return false;
    for (; *v; ++v)
        if (*v > 126) return true;
    return false;
}

bool CMlXMLNode::GetMultiByte(bool& wide, unsigned short& code, std::string& text, int& position) const {
    const XMLCh* v = m_pNode ? m_pNode->getNodeValue() : nullptr;
    if (!v || position < 0) return true;
    XMLSize_t length = XMLString::stringLen(v);
    XMLSize_t i = XMLSize_t(position);
    while (i < length && v[i] < 33) ++i;
    if (i >= length) return true;
    XMLSize_t count = 1;
    if (v[i] >= 0xD800 && v[i] <= 0xDBFF && i + 1 < length && v[i + 1] >= 0xDC00 && v[i + 1] <= 0xDFFF) count = 2;
    code = static_cast<unsigned short>(v[i]);
    wide = code > 126;
    text = (code == kInvisibleTimes) ? std::string() : qn::xml::toUtf8(v + i, count);
    position = int(i + count);
    return false;
}

bool CMlXMLNode::IsAttrValue(const std::string& name) const {
    auto* e = asElement(m_pNode);
    if (!e) return false;
    return e->hasAttribute(qn::xml::toUtf16(name).c_str());
}

std::string CMlXMLNode::GetAttrValue(const std::string& name) const {
    auto* e = asElement(m_pNode);
    if (!e) return {};
    return CMlstring(e->getAttribute(qn::xml::toUtf16(name).c_str())).Getstring();
}

unsigned short CMlXMLNode::GetAttrValueCode(const std::string& name) const {
    auto* e = asElement(m_pNode);
    if (!e) return 0;
    const XMLCh* v = e->getAttribute(qn::xml::toUtf16(name).c_str());
    return v ? static_cast<unsigned short>(v[0]) : 0;
}

CMlXMLNode CMlXMLNode::AppendChild(const CMlXMLNode& node) {
    if (!m_pNode || !node.m_pNode) {
        recordError("CMlXMLNode::AppendChild");
        return CMlXMLNode();
    }
    return CMlXMLNode(guarded("CMlXMLNode::AppendChild", [&] { return m_pNode->appendChild(node.m_pNode); }));
}

CMlXMLNode CMlXMLNode::InsertFirst(const CMlXMLNode& node) {
    if (!m_pNode || !node.m_pNode) {
        recordError("CMlXMLNode::InsertFirst");
        return CMlXMLNode();
    }
    return CMlXMLNode(guarded("CMlXMLNode::InsertFirst", [&] {
        DOMNode* first = m_pNode->getFirstChild();
        return first ? m_pNode->insertBefore(node.m_pNode, first) : m_pNode->appendChild(node.m_pNode);
    }));
}

CMlXMLNode CMlXMLNode::GetParentNode() const {
    return CMlXMLNode(m_pNode ? m_pNode->getParentNode() : nullptr);
}

CMlXMLNodeList CMlXMLNode::GetNodeList() const {
    return CMlXMLNodeList(m_pNode ? m_pNode->getChildNodes() : nullptr);
}

void CMlXMLNode::SetPrefix(const std::string& prefix) {
    m_strPrefix = prefix;
    m_iPrefixLength = int(prefix.size());
}

bool CMlXMLElement::SetAttribute(const std::string& name, const std::string& value) {
    auto* e = asElement(m_pNode);
    if (!e) {
        recordError("CMlXMLElement::SetAttribute");
        return false;
    }
    return guarded("CMlXMLElement::SetAttribute", [&]() -> DOMNode* {
               e->setAttribute(qn::xml::toUtf16(name).c_str(), qn::xml::toUtf16(value).c_str());
               return e;
           }) != nullptr;
}

int CMlXMLNodeList::GetLength() const { return m_pList ? int(m_pList->getLength()) : 0; }

CMlXMLNode CMlXMLNodeList::GetItem(int index) const {
    if (!m_pList || index < 0) return CMlXMLNode();
    return CMlXMLNode(m_pList->item(XMLSize_t(index)));
}
