#pragma once
// An XML document held in memory: parsed from text or built element by
// element, and turned back into text.  Failures never throw: they record
// conversion error 2 (with the failing operation's name) in the process-wide
// error record and give false, an empty text or a wrapper of no node.
//
// Parsing treats its input as hostile: external DTDs and entities come only
// from the program's own local files (see XMLLocalEntities.h), never from
// the network or from a path that the input names; entity expansion, input
// size and element nesting are bounded.
#include "foundation/CMlXMLNode.h"

#include <memory>
#include <string>
#include <string_view>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
XERCES_CPP_NAMESPACE_END

class CMlXMLTree;

class CMlXMLDocument {
public:
    // Largest text CreateByXML accepts, deepest element nesting, and most
    // entity expansions in one document.
    static constexpr size_t kMaxInputBytes = 32u * 1024 * 1024;
    static constexpr int kMaxDepth = 1000;
    static constexpr unsigned kMaxEntityExpansions = 20000;

    CMlXMLDocument();
    virtual ~CMlXMLDocument();
    CMlXMLDocument(const CMlXMLDocument&) = delete;
    CMlXMLDocument& operator=(const CMlXMLDocument&) = delete;

    // A new document whose element has the qualified name `root` in the
    // namespace `uri`.  With a plain root name it is held in a light form of
    // our own, made for building and writing quickly (see CMlXMLTree.h).
    bool CreateByRoot(const std::string& root, const std::string& uri);
    // Empties a document CreateByRoot made in the light form back to its
    // bare root element, the tree keeping its first block; false, changing
    // nothing, when the document is not in that form any more.
    bool RenewLight();
    // Whether the text may carry a document type declaration.
    enum class Doctype { Allowed, Refused };
    // Parses XML text; false (error 2) when it is not well-formed, has no
    // element, passes the limits, or has a document type declaration that
    // `doctype` refuses.
    bool CreateByXML(const std::string& text, Doctype doctype = Doctype::Allowed);
    CMlXMLElement GetRootElement();

    // New nodes of this document, not yet in the tree.
    CMlXMLElement CreateElement(const std::string& name); // named element prefix + name
    CMlXMLText CreateTextNode(const std::string& text);
    CMlXMLEntityReference CreateEntityReference(const std::string& name);
    CMlXMLComment CreateComment(const std::string& text);
    // Appends a text to `parent`: made and placed in one step on the light
    // tree, else as CreateTextNode and AppendChild make and place it.
    void AppendText(CMlXMLElement& parent, std::string_view text);
    // Appends a new element named `name` (with the prefix) to `parent` and
    // gives it: made and placed in one step on the light tree, else as
    // CreateElement and AppendChild make and place it.
    CMlXMLElement AppendElement(CMlXMLElement& parent, const char* name);
    // A copy of another document's node, owned by this one.
    CMlXMLNode ImportNode(const CMlXMLNode& node, bool deep);

    // The document element as text (no XML declaration); pretty-printed when
    // `format` is 1.  Empty on failure.
    std::string GetXML(int format);

    // Prefix of the elements this document creates: `prefix` + ":".
    void SetPrefix(const std::string& prefix);
    const std::string& GetPrefix() const { return m_strPrefix; }

    // The light tree while the document and its root element are still in
    // the light form; null otherwise.  For writers that build on it straight.
    CMlXMLTree* LightTree() const { return m_pLightRoot && !m_pLightRoot->twin ? m_pTree.get() : nullptr; }

private:
    // The document in the library: parsed, made there, or moved there from the light form.
    XERCES_CPP_NAMESPACE::DOMDocument* Dom() const;
    // True while the document is in the light form.
    bool Light() const;

    XERCES_CPP_NAMESPACE::DOMDocument* m_pDocument = nullptr; // when not light
    std::unique_ptr<CMlXMLTree> m_pTree;
    CMlXMLTreeNode* m_pLightRoot = nullptr; // m_pTree's root element, while there is a tree
    std::string m_strPrefix;
};
