#pragma once
// Wrappers of the nodes of an XML document (see CMlXMLDocument).  A wrapper
// does not own its node: it is a small value, copied freely, and it stays
// valid while its document lives.  A wrapper of no node answers every
// question with an empty result.  Texts are UTF-8.
#include "foundation/CMlXMLTree.h"

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
class DOMNodeList;
XERCES_CPP_NAMESPACE_END

class CMlXMLNodeList;

class CMlXMLNode {
public:
    CMlXMLNode() = default;
    explicit CMlXMLNode(XERCES_CPP_NAMESPACE::DOMNode* node) : m_pNode(node) {}
    // A node of a document built for writing (see CMlXMLTree.h).
    explicit CMlXMLNode(CMlXMLTreeNode* node) : m_pTreeNode(node) {}
    virtual ~CMlXMLNode() = default;
    CMlXMLNode(const CMlXMLNode&) = default;
    CMlXMLNode& operator=(const CMlXMLNode&) = default;

    // The node in the XML library.  A document built for writing moves into
    // the library on this call (slower to build on and to write from then on).
    XERCES_CPP_NAMESPACE::DOMNode* GetNode() const;
    bool IsNull() const { return m_pNode == nullptr && m_pTreeNode == nullptr; }
    // The node of a document built for writing while that document is still
    // in its light form (see CMlXMLTree.h); null otherwise.  For writers that
    // read the light tree straight through.
    const CMlXMLTreeNode* GetLightNode() const { return Light(); }

    // The DOM node types (1 to 12); 0 for no node.
    enum NodeType { kElementNode = 1, kTextNode = 3, kEntityReferenceNode = 5, kCommentNode = 8 };
    int GetNodeType() const;
    // The name, without the class-wide prefix when it begins with it.
    std::string GetNodeName() const;
    // The value (text, comment, attribute); empty for nodes without one, and
    // empty when it begins with an invisible times (U+2062).
    std::string GetNodeValue() const;
    // True when a 16-bit unit of the value is above 126.
    bool IsMultiByte() const;
    // Reads the value one character at a time from `position`, skipping units
    // below 33.  At the end: true, outputs and position untouched.  Else the
    // unit in `code`, `wide` = code > 126, its text in `text` (empty for an
    // invisible times), `position` after it, and false.  A surrogate pair is
    // read as one character; `code` then holds its first unit.
    bool GetMultiByte(bool& wide, unsigned short& code, std::string& text, int& position) const;

    bool IsAttrValue(const std::string& name) const;
    std::string GetAttrValue(const std::string& name) const; // empty when absent
    // The names of an element's attributes, in the order they are written;
    // empty for other nodes.
    std::vector<std::string> GetAttrNames() const;
    unsigned short GetAttrValueCode(const std::string& name) const; // first unit; 0 when absent

    // Tree changes; a node that cannot go there (another document's, the node
    // itself or an ancestor) records error 2 and gives a wrapper of no node.
    CMlXMLNode AppendChild(const CMlXMLNode& node);
    CMlXMLNode InsertFirst(const CMlXMLNode& node);
    CMlXMLNode GetParentNode() const;
    CMlXMLNodeList GetNodeList() const;
    // Walking the tree without a list; no node past either end.
    CMlXMLNode GetFirstChild() const;
    CMlXMLNode GetLastChild() const;
    CMlXMLNode GetNextSibling() const;
    CMlXMLNode GetPreviousSibling() const;

    // The value of a text or comment as it is held (a leading invisible
    // times kept); empty for other nodes.
    std::string GetNodeText() const;
    // Replaces the value of a text or comment; false for other nodes (and
    // error 2 when the library refuses).
    bool SetNodeValue(const std::string& value);

    // The prefix (with its ":") that GetNodeName removes, for every wrapper
    // of the calling thread (each conversion thread sets its own).
    static void SetPrefix(const std::string& prefix);
    static thread_local std::string m_strPrefix;
    static thread_local int m_iPrefixLength;

protected:
    // The library's node, when the document lives there (or has moved there).
    XERCES_CPP_NAMESPACE::DOMNode* Library() const;
    // The light node, while its document is still light.
    CMlXMLTreeNode* Light() const { return (m_pTreeNode && !m_pTreeNode->twin) ? m_pTreeNode : nullptr; }

    XERCES_CPP_NAMESPACE::DOMNode* m_pNode = nullptr;
    CMlXMLTreeNode* m_pTreeNode = nullptr;
};

class CMlXMLElement : public CMlXMLNode {
public:
    using CMlXMLNode::CMlXMLNode;
    CMlXMLElement() = default;
    explicit CMlXMLElement(const CMlXMLNode& node) : CMlXMLNode(node) {}
    ~CMlXMLElement() override = default;
    CMlXMLElement(const CMlXMLElement&) = default;
    CMlXMLElement& operator=(const CMlXMLElement&) = default;

    // False (with error 2) when the node is not an element or the name is not a valid name.
    bool SetAttribute(const std::string& name, const std::string& value);
};

class CMlXMLText : public CMlXMLNode {
public:
    using CMlXMLNode::CMlXMLNode;
    CMlXMLText() = default;
    ~CMlXMLText() override = default;
    CMlXMLText(const CMlXMLText&) = default;
    CMlXMLText& operator=(const CMlXMLText&) = default;
};

class CMlXMLComment : public CMlXMLNode {
public:
    using CMlXMLNode::CMlXMLNode;
    CMlXMLComment() = default;
    ~CMlXMLComment() override = default;
    CMlXMLComment(const CMlXMLComment&) = default;
    CMlXMLComment& operator=(const CMlXMLComment&) = default;
};

class CMlXMLEntityReference : public CMlXMLNode {
public:
    using CMlXMLNode::CMlXMLNode;
    CMlXMLEntityReference() = default;
    ~CMlXMLEntityReference() override = default;
    CMlXMLEntityReference(const CMlXMLEntityReference&) = default;
    CMlXMLEntityReference& operator=(const CMlXMLEntityReference&) = default;
};

class CMlXMLNodeList {
public:
    CMlXMLNodeList() = default;
    explicit CMlXMLNodeList(XERCES_CPP_NAMESPACE::DOMNodeList* list) : m_pList(list) {}
    // The children of a node of a document built for writing.
    explicit CMlXMLNodeList(CMlXMLTreeNode* parent) : m_pParent(parent) {}
    virtual ~CMlXMLNodeList() = default;
    CMlXMLNodeList(const CMlXMLNodeList&) = default;
    CMlXMLNodeList& operator=(const CMlXMLNodeList&) = default;

    int GetLength() const;
    CMlXMLNode GetItem(int index) const; // no node past either end

private:
    XERCES_CPP_NAMESPACE::DOMNodeList* List() const;

    XERCES_CPP_NAMESPACE::DOMNodeList* m_pList = nullptr;
    CMlXMLTreeNode* m_pParent = nullptr;
};

// A text taken from the XML library's characters (UTF-8; an invisible times
// at the start gives the empty text).
struct CMlstring {
    explicit CMlstring(const char16_t* units = nullptr);
    std::string Getstring() const { return m_str; }
    std::string m_str;
};
