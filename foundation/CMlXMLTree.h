#pragma once
// The light in-memory form of a document that the program builds for
// writing (see CMlXMLDocument::CreateByRoot): elements without namespaces
// below one root element, attributes, texts, comments and entity
// references, written to UTF-8 text by our own code in exactly the form the
// XML library's serialiser gives.  Texts are held as UTF-8.
//
// Whatever this form does not cover (a node handed to the XML library,
// imported nodes, changes the library would refuse, names outside plain
// ASCII, ...) first moves the whole document into the XML library: every
// node gets its twin there and from then on every operation goes to the
// twin, so the library's own rules and errors apply unchanged.
#include <xercesc/util/XercesDefs.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMNode;
XERCES_CPP_NAMESPACE_END

class CMlXMLTree;

// A node holds one text, its name or its value by its type: every node of a
// long formula's document is held at once while it is written.
struct CMlXMLTreeNode {
    int type = 0; // as the library numbers them: 1 element, 3 text, 5 entity reference, 8 comment, 9 document
    CMlXMLTree* owner = nullptr;
    CMlXMLTreeNode* parent = nullptr;
    CMlXMLTreeNode* first = nullptr;
    CMlXMLTreeNode* last = nullptr;
    CMlXMLTreeNode* prev = nullptr;
    CMlXMLTreeNode* next = nullptr;
    std::string text; // the name of an element or entity reference, the text of a text or comment
    std::vector<std::pair<std::string, std::string>> attributes; // ordered by name
    XERCES_CPP_NAMESPACE::DOMNode* twin = nullptr;               // set once the document lives in the library
};

class CMlXMLTree {
public:
    // `rootName` must be a plain name (see IsPlainName) without a colon.
    CMlXMLTree(const std::string& rootName, const std::string& uri);
    ~CMlXMLTree();
    CMlXMLTree(const CMlXMLTree&) = delete;
    CMlXMLTree& operator=(const CMlXMLTree&) = delete;

    // Back to the tree the constructor makes (the document node and an
    // empty root element), keeping its first block; false, changing
    // nothing, once the tree has moved into the library.
    bool Renew();

    CMlXMLTreeNode* Document() { return &m_chunks[0][0]; }
    CMlXMLTreeNode* Root() { return &m_chunks[0][1]; }

    // A new node, not yet in the tree; `text` is its name or its value.
    CMlXMLTreeNode* Create(int type, std::string text);

    // Puts `child` last (or first) under `parent`, taking it from where it
    // was.  False, changing nothing, when the change is not a plain one
    // (another document's node, a parent that takes no children, a node
    // that is the parent or above it, the root element): the caller then
    // moves the document into the library, which decides.
    bool Append(CMlXMLTreeNode* parent, CMlXMLTreeNode* child, bool asFirst);
    // A new node put last under `parent`, which must be an element of this
    // tree (what Append checks then holds for a node just made): Create and
    // Append in one step.  `type` is 1, 3, 5 or 8.
    CMlXMLTreeNode* AppendNew(CMlXMLTreeNode* parent, int type, std::string_view text);
    // A new text node put last under `parent` (as AppendNew), holding
    // CleanText(text).
    CMlXMLTreeNode* AppendNewText(CMlXMLTreeNode* parent, std::string_view text);

    // Sets an attribute of an element; `name` must be a plain name.
    static void SetAttribute(CMlXMLTreeNode* element, std::string name, std::string value);
    // SetAttribute(element, name, CleanText(value)), the strings made in
    // place in the element's list.
    static void SetAttributeText(CMlXMLTreeNode* element, std::string_view name, std::string_view value);
    static const std::string* FindAttribute(const CMlXMLTreeNode* element, const std::string& name);

    // The document in the library (owned by this tree), made on the first
    // call; null when the library refuses.
    XERCES_CPP_NAMESPACE::DOMDocument* Promote();
    XERCES_CPP_NAMESPACE::DOMDocument* Dom() const { return m_pDom; }
    bool Promoted() const { return m_pDom != nullptr; }

    enum class WriteResult { Written, Refused, Library };
    // The root element as text, pretty-printed when `pretty`.  Refused: a
    // text holds a character XML does not allow (the library's serialiser
    // writes nothing then).  Library: the tree holds something whose layout
    // only the library's serialiser reproduces; nothing is written.
    WriteResult Write(bool pretty, std::string& out) const;

    // A name of ASCII letters, digits, '_', '-', '.' and ':' that starts with
    // a letter, '_' or ':' (a valid XML name; other names go to the library).
    static bool IsPlainName(std::string_view name);
    // The length of a NUL-ended name when it is a plain name; npos else.
    static size_t PlainNameLength(const char* name);
    // The text as the library keeps it: cut at the first NUL, and bytes that
    // are not UTF-8 replaced by U+FFFD.
    static std::string CleanText(std::string_view text);
    // Appends CleanText(text) to `out`.
    static void AppendCleanText(std::string& out, std::string_view text);

private:
    CMlXMLTreeNode* NewNode();
    // Starts the next block (the first when there is none).
    void AddChunk();
    // Destroys every node made and frees the blocks.
    void ReleaseNodes();
    // The document node and the root element, as the constructor makes them.
    void MakeDocumentAndRoot();
    template <typename F>
    void ForEachNode(F&& f);

    // Every node ever made, in the order made, in blocks that never move; a
    // block's nodes are constructed as they are handed out.
    std::vector<CMlXMLTreeNode*> m_chunks;
    CMlXMLTreeNode* m_lastChunk = nullptr; // m_chunks.back()
    size_t m_lastChunkSize = 0;
    size_t m_lastChunkUsed = 0;
    // How many nodes of the last block stand built: m_firstBuilt while the
    // first block is the last, else none.
    size_t m_lastChunkBuilt = 0;
    // How many nodes of the first block stand built (after Renew, more than
    // are in use: NewNode takes them again).
    size_t m_firstBuilt = 0;
    std::string m_strRootName;
    std::string m_strUri;
    XERCES_CPP_NAMESPACE::DOMDocument* m_pDom = nullptr;
};
