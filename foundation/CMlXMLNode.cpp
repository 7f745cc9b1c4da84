/*
 * Gives one interface to nodes that live either on the light tree or in the Xerces library. Each
 * reading method asks for the light node first and falls back on the library node, without moving
 * anything from one form to the other. Changes are made in the light form when it can take them;
 * otherwise GetNode promotes the whole tree and the change is made on the node's twin in the
 * library. Library exceptions during a change become error 2 and a null or false result.
 */
#include "foundation/CMlXMLNode.h"

#include "foundation/CMlError.h"
#include "foundation/CMlXMLTree.h"
#include "foundation/XMLTranscode.h"

#include "foundation/XMLLibrary.h"

#include <xercesc/dom/DOMCharacterData.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include <string_view>

using namespace XERCES_CPP_NAMESPACE;

// Shared by all node wrappers of a thread and separate from the prefix of CMlXMLDocument: this one
// is taken off names when they are read, the other is put on when elements are created.
thread_local std::string CMlXMLNode::m_strPrefix;
thread_local int CMlXMLNode::m_iPrefixLength = 0;

namespace {

constexpr char16_t kInvisibleTimes = 0x2062;

DOMElement* asElement(DOMNode* n) {
    return (n && n->getNodeType() == DOMNode::ELEMENT_NODE) ? static_cast<DOMElement*>(n) : nullptr;
}

void recordNodeError(const char* place) { CMlSingleton<CMlError>::GetInstance()->SetError(2, place); }

// Runs a DOM change; a library exception records error 2 with `place` and
// gives null.  Only a node held by the library is changed here, so the
// library is loaded already.
template <typename F>
DOMNode* guarded(const char* place, F&& f) {
    // A null result counts as failure, so the function passed in must return some node on success,
    // even when the DOM call itself returns nothing. A library that cannot be loaded ends in the
    // same error.
    DOMNode* result = nullptr;
    if (qn::xml::Library* library = qn::xml::library()) result = qn::xml::guardedChange(*library, f);
    if (!result) recordNodeError(place);
    return result;
}

// A text of the light tree as CMlstring gives it: empty when it begins with
// an invisible times (U+2062, E2 81 A2 in UTF-8).
std::string lightValue(const std::string& text) {
    // compare stops at the end of a shorter text, so an empty or one-byte text just does not
    // match.
    if (text.compare(0, 3, "\xE2\x81\xA2") == 0) return {};
    return text;
}

// Only texts (3) and comments (8) have a value; for an element the pointer is null, as a DOM
// element's node value is.
const std::string* lightValuePtr(const CMlXMLTreeNode* n) {
    return (n->type == 3 || n->type == 8) ? &n->text : nullptr;
}

// True means that the end was reached, with the outputs and the position untouched; false means
// that a character was read. For " x" followed by U+1D44E, position 0 skips the space, reads "x"
// and moves to 2; the next call reads the pair D835 DC4E and moves to 4; the call after that
// returns true.
bool multiByteAt(const XMLCh* v, XMLSize_t length, bool& wide, unsigned short& code, std::string& text, int& position) {
    XMLSize_t i = XMLSize_t(position);
    while (i < length && v[i] < 33) ++i;
    if (i >= length) return true;
    XMLSize_t count = 1;
    // A surrogate pair is taken whole, so that the text is one full character and the position
    // never lands inside it. The code holds only the first unit, D835 in the example above.
    if (v[i] >= 0xD800 && v[i] <= 0xDBFF && i + 1 < length && v[i + 1] >= 0xDC00 && v[i + 1] <= 0xDFFF) count = 2;
    code = static_cast<unsigned short>(v[i]);
    wide = code > 126;
    // An invisible times still reports its code and moves the position; only its text is empty.
    text = (code == kInvisibleTimes) ? std::string() : qn::xml::toUtf8(v + i, count);
    position = int(i + count);
    return false;
}

} // namespace

CMlstring::CMlstring(const char16_t* units) {
    // A null pointer and a value that begins with an invisible times both leave the string empty,
    // so a caller cannot tell them from an empty value.
    if (units && units[0] != kInvisibleTimes) m_str = qn::xml::toUtf8(units);
}

// Does not promote: a node that is still only on the light tree gives null here. Readers use this,
// while GetNode is for callers that must have a library node.
DOMNode* CMlXMLNode::Library() const {
    if (m_pNode) return m_pNode;
    return m_pTreeNode ? m_pTreeNode->twin : nullptr;
}

DOMNode* CMlXMLNode::GetNode() const {
    if (DOMNode* n = Library()) return n;
    if (!m_pTreeNode) return nullptr;
    // Promotes the whole tree, not just this node, though the method is const. The twin is read
    // again afterwards because promotion is what sets it.
    m_pTreeNode->owner->Promote();
    return m_pTreeNode->twin;
}

int CMlXMLNode::GetNodeType() const {
    if (const CMlXMLTreeNode* light = Light()) return light->type;
    DOMNode* node = Library();
    if (!node) return 0;
    // Light nodes use the same DOM type numbers, so callers compare one set of values for both
    // forms; 0 stands for no node or an unknown type.
    int t = int(node->getNodeType());
    return (t >= 1 && t <= 12) ? t : 0;
}

std::string CMlXMLNode::GetNodeName() const {
    std::string name;
    if (const CMlXMLTreeNode* light = Light()) {
        switch (light->type) {
        case 3: name = "#text"; break;
        case 8: name = "#comment"; break;
        case 9: name = "#document"; break;
        default: name = light->text; break;
        }
    } else if (DOMNode* node = Library()) {
        name = qn::xml::toUtf8(node->getNodeName());
    } else {
        return {};
    }
    // With the prefix "m:", "m:mi" gives "mi", while a name that does not begin with the prefix
    // stays whole.
    if (m_iPrefixLength != 0 && name.compare(0, m_strPrefix.size(), m_strPrefix) == 0)
        name.erase(0, m_strPrefix.size());
    return name;
}

std::string CMlXMLNode::GetNodeValue() const {
    if (const CMlXMLTreeNode* light = Light()) {
        const std::string* value = lightValuePtr(light);
        return value ? lightValue(*value) : std::string();
    }
    DOMNode* node = Library();
    if (!node) return {};
    return CMlstring(node->getNodeValue()).Getstring();
}

bool CMlXMLNode::IsMultiByte() const {
    if (const CMlXMLTreeNode* light = Light()) {
        const std::string* value = lightValuePtr(light);
        if (!value) return false;
        // In UTF-8 every byte of a character beyond ASCII is 0x80 or more, so testing bytes gives
        // the same answer as testing UTF-16 units below. The cast is needed where char is signed.
        // A leading invisible times counts, although GetNodeValue would give an empty text.
        for (const char c : *value)
            if (static_cast<unsigned char>(c) > 126) return true;
        return false;
    }
    DOMNode* node = Library();
    if (!node) return false;
    const XMLCh* v = node->getNodeValue();
    if (!v) return false;
    for (; *v; ++v)
        if (*v > 126) return true;
    return false;
}

bool CMlXMLNode::GetMultiByte(bool& wide, unsigned short& code, std::string& text, int& position) const {
    // A negative position is answered as the end of the text, which stops a caller's loop.
    if (position < 0) return true;
    if (const CMlXMLTreeNode* light = Light()) {
        const std::string* value = lightValuePtr(light);
        if (!value) return true;
        // The position counts UTF-16 units, not bytes, so the light text is converted first and a
        // position means the same in both forms.
        const std::u16string units = qn::xml::toUtf16(*value);
        return multiByteAt(units.c_str(), units.size(), wide, code, text, position);
    }
    DOMNode* node = Library();
    const XMLCh* v = node ? node->getNodeValue() : nullptr;
    if (!v) return true;
    // Called once per character: the length of a text node is known without
    // counting, so that walking a long text costs no more than its length.
    const short type = node->getNodeType();
    const XMLSize_t length =
        (type == DOMNode::TEXT_NODE || type == DOMNode::CDATA_SECTION_NODE || type == DOMNode::COMMENT_NODE)
            ? static_cast<DOMCharacterData*>(node)->getLength()
            : std::char_traits<char16_t>::length(v);
    return multiByteAt(v, length, wide, code, text, position);
}

bool CMlXMLNode::IsAttrValue(const std::string& name) const {
    if (const CMlXMLTreeNode* light = Light())
        return light->type == 1 && CMlXMLTree::FindAttribute(light, CMlXMLTree::CleanText(name)) != nullptr;
    auto* e = asElement(Library());
    if (!e) return false;
    return e->hasAttribute(qn::xml::toUtf16(name).c_str());
}

std::string CMlXMLNode::GetAttrValue(const std::string& name) const {
    if (const CMlXMLTreeNode* light = Light()) {
        if (light->type != 1) return {};
        const std::string* value = CMlXMLTree::FindAttribute(light, CMlXMLTree::CleanText(name));
        return value ? lightValue(*value) : std::string();
    }
    auto* e = asElement(Library());
    if (!e) return {};
    return CMlstring(e->getAttribute(qn::xml::toUtf16(name).c_str())).Getstring();
}

std::vector<std::string> CMlXMLNode::GetAttrNames() const {
    std::vector<std::string> names;
    if (const CMlXMLTreeNode* light = Light()) {
        if (light->type == 1)
            for (const auto& entry : light->attributes) names.push_back(entry.first);
        return names;
    }
    auto* e = asElement(Library());
    if (!e) return names;
    DOMNamedNodeMap* map = e->getAttributes();
    const XMLSize_t n = map ? map->getLength() : 0;
    for (XMLSize_t i = 0; i < n; ++i) names.push_back(CMlstring(map->item(i)->getNodeName()).Getstring());
    return names;
}

unsigned short CMlXMLNode::GetAttrValueCode(const std::string& name) const {
    if (const CMlXMLTreeNode* light = Light()) {
        if (light->type != 1) return 0;
        const std::string* value = CMlXMLTree::FindAttribute(light, CMlXMLTree::CleanText(name));
        if (!value || value->empty()) return 0;
        // Only the first unit is wanted, and a UTF-8 character takes at most four bytes, so the
        // rest of a long value is not converted. Unlike GetAttrValue, this reports a leading
        // invisible times as 0x2062. A missing attribute gives 0.
        const std::u16string units = qn::xml::toUtf16(std::string_view(*value).substr(0, 4));
        return units.empty() ? 0 : static_cast<unsigned short>(units[0]);
    }
    auto* e = asElement(Library());
    if (!e) return 0;
    const XMLCh* v = e->getAttribute(qn::xml::toUtf16(name).c_str());
    return v ? static_cast<unsigned short>(v[0]) : 0;
}

CMlXMLNode CMlXMLNode::AppendChild(const CMlXMLNode& node) {
    if (IsNull() || node.IsNull()) {
        recordNodeError("CMlXMLNode::AppendChild");
        return CMlXMLNode();
    }
    CMlXMLTreeNode* parent = Light();
    CMlXMLTreeNode* child = node.Light();
    // Two light nodes are joined on the tree itself. If either is not light, or Append declines,
    // the GetNode calls below promote what is still light and the library does the work.
    if (parent && child && parent->owner->Append(parent, child, false)) return CMlXMLNode(child);
    DOMNode* p = GetNode();
    DOMNode* c = node.GetNode();
    // The library takes a node as its own child, making a loop that hangs
    // every later walk up the tree: refused here.
    if (!p || !c || p == c) {
        recordNodeError("CMlXMLNode::AppendChild");
        return CMlXMLNode();
    }
    return CMlXMLNode(guarded("CMlXMLNode::AppendChild", [&] { return p->appendChild(c); }));
}

CMlXMLNode CMlXMLNode::InsertFirst(const CMlXMLNode& node) {
    if (IsNull() || node.IsNull()) {
        recordNodeError("CMlXMLNode::InsertFirst");
        return CMlXMLNode();
    }
    CMlXMLTreeNode* parent = Light();
    CMlXMLTreeNode* child = node.Light();
    if (parent && child && parent->owner->Append(parent, child, true)) return CMlXMLNode(child);
    DOMNode* p = GetNode();
    DOMNode* c = node.GetNode();
    // The library takes a node as its own child, making a loop that hangs
    // every later walk up the tree: refused here.
    if (!p || !c || p == c) {
        recordNodeError("CMlXMLNode::InsertFirst");
        return CMlXMLNode();
    }
    return CMlXMLNode(guarded("CMlXMLNode::InsertFirst", [&] {
        // insertBefore needs a reference child, and an empty parent has none, so the node is then
        // appended.
        DOMNode* first = p->getFirstChild();
        return first ? p->insertBefore(c, first) : p->appendChild(c);
    }));
}

CMlXMLNode CMlXMLNode::GetParentNode() const {
    // Moving about the tree stays in the form the node is in and does not promote. A missing
    // neighbour gives a null wrapper and records no error, so loops can simply run until IsNull.
    if (CMlXMLTreeNode* light = Light()) return light->parent ? CMlXMLNode(light->parent) : CMlXMLNode();
    DOMNode* node = Library();
    return CMlXMLNode(node ? node->getParentNode() : nullptr);
}

CMlXMLNodeList CMlXMLNode::GetNodeList() const {
    // The light list keeps the parent rather than a copy of its children, so it shows later
    // changes to them.
    if (CMlXMLTreeNode* light = Light()) return CMlXMLNodeList(light);
    DOMNode* node = Library();
    return CMlXMLNodeList(node ? node->getChildNodes() : nullptr);
}

CMlXMLNode CMlXMLNode::GetFirstChild() const {
    if (CMlXMLTreeNode* light = Light()) return light->first ? CMlXMLNode(light->first) : CMlXMLNode();
    DOMNode* node = Library();
    return CMlXMLNode(node ? node->getFirstChild() : nullptr);
}

CMlXMLNode CMlXMLNode::GetLastChild() const {
    if (CMlXMLTreeNode* light = Light()) return light->last ? CMlXMLNode(light->last) : CMlXMLNode();
    DOMNode* node = Library();
    return CMlXMLNode(node ? node->getLastChild() : nullptr);
}

CMlXMLNode CMlXMLNode::GetNextSibling() const {
    if (CMlXMLTreeNode* light = Light()) return light->next ? CMlXMLNode(light->next) : CMlXMLNode();
    DOMNode* node = Library();
    return CMlXMLNode(node ? node->getNextSibling() : nullptr);
}

CMlXMLNode CMlXMLNode::GetPreviousSibling() const {
    if (CMlXMLTreeNode* light = Light()) return light->prev ? CMlXMLNode(light->prev) : CMlXMLNode();
    DOMNode* node = Library();
    return CMlXMLNode(node ? node->getPreviousSibling() : nullptr);
}

std::string CMlXMLNode::GetNodeText() const {
    if (const CMlXMLTreeNode* light = Light()) {
        // The raw text, where GetNodeValue would give nothing for one that begins with an
        // invisible times.
        const std::string* value = lightValuePtr(light);
        return value ? *value : std::string();
    }
    DOMNode* node = Library();
    if (!node) return {};
    const auto type = node->getNodeType();
    if (type != DOMNode::TEXT_NODE && type != DOMNode::COMMENT_NODE && type != DOMNode::CDATA_SECTION_NODE) return {};
    return qn::xml::toUtf8(node->getNodeValue());
}

bool CMlXMLNode::SetNodeValue(const std::string& value) {
    if (CMlXMLTreeNode* light = Light()) {
        // A node of another type gives false without an error record; only a failed change in the
        // library records one.
        if (light->type != 3 && light->type != 8) return false;
        light->text = CMlXMLTree::CleanText(value);
        return true;
    }
    DOMNode* node = Library();
    if (!node) return false;
    const auto type = node->getNodeType();
    if (type != DOMNode::TEXT_NODE && type != DOMNode::COMMENT_NODE && type != DOMNode::CDATA_SECTION_NODE)
        return false;
    return guarded("CMlXMLNode::SetNodeValue", [&] {
               node->setNodeValue(qn::xml::toUtf16(value).c_str());
               return node;
           }) != nullptr;
}

// The prefix is kept exactly as given, colon included, unlike in CMlXMLDocument::SetPrefix: "m"
// alone would turn "m:mi" into ":mi". An empty prefix turns the stripping off.
void CMlXMLNode::SetPrefix(const std::string& prefix) {
    m_strPrefix = prefix;
    m_iPrefixLength = int(prefix.size());
}

bool CMlXMLElement::SetAttribute(const std::string& name, const std::string& value) {
    if (CMlXMLTreeNode* light = Light()) {
        if (light->type != 1) {
            recordNodeError("CMlXMLElement::SetAttribute");
            return false;
        }
        // A plain name is ASCII without NUL: it is its own clean text.
        if (CMlXMLTree::IsPlainName(name)) {
            // The value is passed on as it came, whereas SetAttribute below is given name and
            // value already cleaned.
            CMlXMLTree::SetAttributeText(light, name, value);
            return true;
        }
        std::string clean = CMlXMLTree::CleanText(name);
        if (CMlXMLTree::IsPlainName(clean)) {
            CMlXMLTree::SetAttribute(light, std::move(clean), CMlXMLTree::CleanText(value));
            return true;
        }
        // Other names are for the library to judge.
    }
    // For a light node this promotes the whole tree, so one unusual attribute name moves the
    // document into the library for good.
    auto* e = asElement(GetNode());
    if (!e) {
        recordNodeError("CMlXMLElement::SetAttribute");
        return false;
    }
    return guarded("CMlXMLElement::SetAttribute", [&]() -> DOMNode* {
               e->setAttribute(qn::xml::toUtf16(name).c_str(), qn::xml::toUtf16(value).c_str());
               // setAttribute returns nothing, so the element stands for success; a null would be
               // recorded as an error.
               return e;
           }) != nullptr;
}

DOMNodeList* CMlXMLNodeList::List() const {
    if (m_pList) return m_pList;
    // Looked up on each call, so a list taken while the parent was light goes on working after the
    // tree is promoted.
    return (m_pParent && m_pParent->twin) ? m_pParent->twin->getChildNodes() : nullptr;
}

int CMlXMLNodeList::GetLength() const {
    if (DOMNodeList* list = List()) return int(list->getLength());
    if (!m_pParent) return 0;
    int n = 0;
    // Children are counted by walking them on every call, so a loop should keep the length instead
    // of asking again.
    for (const CMlXMLTreeNode* c = m_pParent->first; c; c = c->next) ++n;
    return n;
}

CMlXMLNode CMlXMLNodeList::GetItem(int index) const {
    if (index < 0) return CMlXMLNode();
    if (DOMNodeList* list = List()) return CMlXMLNode(list->item(XMLSize_t(index)));
    if (!m_pParent) return CMlXMLNode();
    CMlXMLTreeNode* c = m_pParent->first;
    // Each call starts from the first child, so GetNextSibling is cheaper for going through a long
    // light list. An index past the end gives a null wrapper in both forms.
    for (int i = 0; c && i < index; ++i) c = c->next;
    return c ? CMlXMLNode(c) : CMlXMLNode();
}
