/*
 * Holds an XML document in one of two forms and hides the difference from callers: a light tree
 * for building and writing quickly, or a document of the Xerces library. Parsed text goes to the
 * library; a document made from a plain root name starts light. Creating calls stay on the light
 * tree while it can take what they ask for; otherwise the tree is promoted and the same call goes
 * on in the library. Library exceptions are caught around these calls and become an error record
 * with a null wrapper, false or an empty text.
 */
#include "foundation/CMlXMLDocument.h"

#include "foundation/CMlError.h"
#include "foundation/CMlXMLTree.h"
#include "foundation/XMLLibrary.h"
#include "foundation/XMLLocalEntities.h"
#include "foundation/XMLTranscode.h"
#include "platform/files/SafeFiles.h"

#include <xercesc/dom/DOMComment.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMEntityReference.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace XERCES_CPP_NAMESPACE;

namespace {

// The default code 2 is ML_ERR_PARSE, so every failure without a more exact code reads as a parse
// error.
void recordError(const char* place, int code = 2) { CMlSingleton<CMlError>::GetInstance()->SetError(code, place); }

// Elements nested deeper than a document holds, in the user's words.
void recordTooDeep(const char* place) {
    SetMlError(ML_ERR_TOO_DEEP, place,
               "elements nested more than " + std::to_string(CMlXMLDocument::kMaxDepth) + " deep");
}

// Reads the trusted local files that a parse asks for.
class LocalEntities final : public qn::xml::EntitySource {
public:
    bool Read(const std::string& publicId, const std::string& systemId, const std::string& base, std::string& path,
              std::string& bytes) override {
        // An empty path means that the identifiers match no local file, and nothing is opened.
        // Otherwise `path` is filled in even when the read then fails, so only the return value
        // tells whether `bytes` can be used.
        const std::filesystem::path file = qn::xml::resolveLocalEntity(publicId, systemId, base);
        if (file.empty()) return false;
        path = file.string();
        return qn::files::ReadRegularFile(file, qn::xml::kMaxEntityFileBytes, bytes) == qn::files::ReadStatus::Read;
    }
};

// The deepest element nesting under `node`, counted without recursion; stops
// counting once `limit` is passed.
int depthBeyond(DOMNode* root, int limit) {
    // The root counts as depth 0, and any child node adds a level, a text as much as an element: a
    // root holding an element that holds a text gives 2.
    int depth = 0, deepest = 0;
    DOMNode* n = root;
    while (n) {
        if (DOMNode* child = n->getFirstChild()) {
            n = child;
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
            continue;
        }
        // Climbs from a finished branch to the nearest node with a next sibling, taking one level
        // off per step. Stopping at the root keeps the walk from going on to the root's own
        // siblings.
        while (n && n != root && !n->getNextSibling()) {
            n = n->getParentNode();
            --depth;
        }
        if (!n || n == root) break;
        n = n->getNextSibling();
    }
    return deepest;
}

// The external identifiers of the text's document type declaration, read
// without parsing: the first "<!DOCTYPE" and the quoted texts after PUBLIC or
// SYSTEM.  False when there is none.
bool doctypeExternalId(const std::string& text, std::string& publicId, std::string& systemId) {
    // Both outputs may be partly filled when this gives false: a PUBLIC identifier without a
    // system identifier after it leaves publicId set.
    size_t p = text.find("<!DOCTYPE");
    if (p == std::string::npos) return false;
    p += 9;
    auto skipSpace = [&] {
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\r' || text[p] == '\n')) ++p;
    };
    // Takes one text in single or double quotes, which must close with the mark that opened it,
    // and leaves p just after it so that the next call can go on from there.
    auto quoted = [&](std::string& out) {
        skipSpace();
        if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) return false;
        size_t end = text.find(text[p], p + 1);
        if (end == std::string::npos) return false;
        out = text.substr(p + 1, end - p - 1);
        p = end + 1;
        return true;
    };
    skipSpace();
    while (p < text.size() && text[p] != ' ' && text[p] != '\t' && text[p] != '\r' && text[p] != '\n' &&
           text[p] != '[' && text[p] != '>')
        ++p; // the root element's name
    skipSpace();
    // p is at most text.size() here, which compare accepts, so a text that ends after the root
    // name simply does not match instead of throwing.
    if (text.compare(p, 6, "PUBLIC") == 0) {
        p += 6;
        return quoted(publicId) && quoted(systemId);
    }
    if (text.compare(p, 6, "SYSTEM") == 0) {
        p += 6;
        return quoted(systemId);
    }
    return false;
}

// A namespace address the light form writes as it is: printable ASCII.
bool plainUri(const std::string& uri) {
    // Bytes above 0x7F are refused whether char is signed or not: as negative values they fall
    // below 0x20, as positive ones they pass 0x7E. An empty address is accepted.
    for (const char c : uri)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

} // namespace

// A tree, when there is one, decides the answer even after promotion, since the library document
// is then reached through it; m_pDocument serves only documents that never had a tree.
DOMDocument* CMlXMLDocument::Dom() const { return m_pTree ? m_pTree->Dom() : m_pDocument; }

bool CMlXMLDocument::Light() const { return m_pTree && !m_pTree->Promoted(); }


// The library is loaded on the first document that needs it (parsed, or
// held there); a document built in the light form and written from it never
// does.
CMlXMLDocument::CMlXMLDocument() = default;

CMlXMLDocument::~CMlXMLDocument() {
    // m_pLightRoot points into the tree, so it is cleared along with it. The release below is
    // guarded because an exception must not leave a destructor.
    m_pTree.reset();
    m_pLightRoot = nullptr;
    if (m_pDocument) {
        try {
            m_pDocument->release();
        } catch (...) {}
        m_pDocument = nullptr;
    }
}

bool CMlXMLDocument::CreateByRoot(const std::string& root, const std::string& uri) {
    // The light form takes only a plain root name without a colon, other than "xmlns", and a
    // printable ASCII address. A root such as "m:math" therefore goes to the library below.
    if (CMlXMLTree::IsPlainName(root) && root.find(':') == std::string::npos && root != "xmlns" && plainUri(uri)) {
        std::unique_ptr<CMlXMLTree> tree;
        try {
            tree = std::make_unique<CMlXMLTree>(root, uri);
        } catch (...) {
            recordError("CMlXMLDocument::CreateByRoot");
            return false;
        }
        // The old document is let go only after the new one exists, so a failure above leaves the
        // object as it was. The library branch keeps the same order.
        if (m_pDocument) m_pDocument->release();
        m_pDocument = nullptr;
        m_pTree = std::move(tree);
        m_pLightRoot = m_pTree->Root();
        return true;
    }
    qn::xml::Library* library = qn::xml::library();
    if (!library) {
        recordError("CMlXMLDocument::CreateByRoot");
        return false;
    }
    try {
        DOMDocument* doc = library->CreateDocument(qn::xml::toUtf16(uri), qn::xml::toUtf16(root));
        if (!doc) {
            recordError("CMlXMLDocument::CreateByRoot");
            return false;
        }
        if (m_pDocument) m_pDocument->release();
        m_pDocument = doc;
        m_pTree.reset();
        m_pLightRoot = nullptr;
        return true;
    } catch (...) {
        recordError("CMlXMLDocument::CreateByRoot");
        return false;
    }
}

bool CMlXMLDocument::RenewLight() { return !m_pDocument && m_pTree && m_pTree->Renew(); }

bool CMlXMLDocument::CreateByXML(const std::string& text, Doctype doctype) {
    // A text over 32 MiB is treated like a library that could not be loaded: both leave the
    // pointer null and end in the same error, before any parsing.
    qn::xml::Library* library = text.size() > kMaxInputBytes ? nullptr : qn::xml::library();
    if (!library) {
        recordError("CMlXMLDocument::CreateByXML XML Exception");
        return false;
    }
    // A document type whose definition is one of the program's own local
    // files is read and validated against; any other external definition is
    // not opened at all (the library's scanning of external DTDs has a
    // history of memory faults, and opening one the text names is unsafe).
    // Internal subsets are always read.
    std::string publicId, systemId;
    const bool trustedDTD = doctypeExternalId(text, publicId, systemId) &&
                            !qn::xml::resolveLocalEntity(publicId, systemId, std::string()).empty();
    LocalEntities entities;
    DOMDocument* parsed = nullptr;
    using Result = qn::xml::Library::ParseResult;
    switch (library->Parse(text, doctype == Doctype::Refused, trustedDTD, entities, parsed)) {
    case Result::Parsed: break;
    case Result::DoctypeRefused:
        recordError("CMlXMLDocument::CreateByXML document type declaration refused");
        return false;
    // More elements, nesting or text than a document holds: no other
    // reading of the text can do better.
    case Result::BeyondLimit:
        recordError("CMlXMLDocument::CreateByXML text beyond the limit", ML_ERR_TOO_LARGE);
        return false;
    case Result::TooDeep: recordTooDeep("CMlXMLDocument::CreateByXML nesting beyond the limit"); return false;
    case Result::DomException: recordError("CMlXMLDocument::CreateByXML DOM Exception"); return false;
    case Result::NotWellFormed:
    case Result::XmlException: recordError("CMlXMLDocument::CreateByXML XML Exception"); return false;
    }
    // This object owns the parsed document from here on. A failed parse above keeps the former
    // document, but the former one is gone once this point is reached, even if a check below
    // fails.
    if (m_pDocument) m_pDocument->release();
    m_pDocument = parsed;
    m_pTree.reset();
    m_pLightRoot = nullptr;
    if (!m_pDocument || !m_pDocument->getDocumentElement()) {
        recordError("CMlXMLDocument::CreateByXML DOM Element Error or Could not get DTD from the path.");
        return false;
    }
    // The root is depth 0, so 1000 levels beneath it pass and 1001 are refused. The walk stops at
    // the first level too many, and the document is released so that no later call can work on it.
    if (depthBeyond(m_pDocument->getDocumentElement(), kMaxDepth) > kMaxDepth) {
        m_pDocument->release();
        m_pDocument = nullptr;
        recordTooDeep("CMlXMLDocument::CreateByXML nesting beyond the limit");
        return false;
    }
    return true;
}

CMlXMLElement CMlXMLDocument::GetRootElement() {
    // The light root is wrapped even after promotion; the wrapper then finds the library's node
    // through the root's twin.
    if (m_pTree) return CMlXMLElement(m_pTree->Root());
    DOMElement* root = nullptr;
    try {
        if (m_pDocument) root = m_pDocument->getDocumentElement();
    } catch (...) {
        root = nullptr;
    }
    if (!root) recordError("CMlXMLDocument::GetRootElement");
    return CMlXMLElement(root);
}

CMlXMLElement CMlXMLDocument::CreateElement(const std::string& name) {
    // While light, the prefixed name is tried as it is, then cleaned. With the prefix "m:" the
    // name "mi" becomes "m:mi". The number given to Create is the DOM node type: 1 element, 3
    // text, 5 entity reference, 8 comment.
    if (Light()) {
        // A plain name is ASCII without NUL: it is its own clean text.
        if (m_strPrefix.empty() && CMlXMLTree::IsPlainName(name)) return CMlXMLElement(m_pTree->Create(1, name));
        std::string clean = CMlXMLTree::CleanText(m_strPrefix.empty() ? name : m_strPrefix + name);
        if (CMlXMLTree::IsPlainName(clean)) return CMlXMLElement(m_pTree->Create(1, std::move(clean)));
        // Promotion moves the whole document, not just this element, so every later call on it
        // takes the library path too.
        m_pTree->Promote(); // other names are for the library to judge
    }
    DOMDocument* document = Dom();
    if (!document) {
        recordError("CMlXMLDocument::CreateElement");
        return CMlXMLElement();
    }
    try {
        // The library throws on a name that XML does not allow; the caller then gets a null
        // wrapper and has to test for it.
        return CMlXMLElement(document->createElement(qn::xml::toUtf16(m_strPrefix + name).c_str()));
    } catch (...) {
        recordError("CMlXMLDocument::CreateElement");
        return CMlXMLElement();
    }
}

CMlXMLText CMlXMLDocument::CreateTextNode(const std::string& text) {
    // A text has no name to judge, so creating one never forces a promotion.
    if (Light()) return CMlXMLText(m_pTree->Create(3, CMlXMLTree::CleanText(text)));
    DOMDocument* document = Dom();
    if (!document) {
        recordError("CMlXMLDocument::CreateTextNode");
        return CMlXMLText();
    }
    try {
        return CMlXMLText(document->createTextNode(qn::xml::toUtf16(text).c_str()));
    } catch (...) {
        recordError("CMlXMLDocument::CreateTextNode");
        return CMlXMLText();
    }
}

void CMlXMLDocument::AppendText(CMlXMLElement& parent, std::string_view text) {
    const CMlXMLTreeNode* light = parent.GetLightNode();
    // The one-step path needs a parent that is an element of this very tree. Anything else, such
    // as a parent from another document, goes through AppendChild, which checks and reports
    // failures.
    if (CMlXMLTree* tree = LightTree(); tree && light && light->type == 1 && light->owner == tree) {
        tree->AppendNewText(const_cast<CMlXMLTreeNode*>(light), text);
        return;
    }
    parent.AppendChild(CreateTextNode(std::string(text)));
}

CMlXMLElement CMlXMLDocument::AppendElement(CMlXMLElement& parent, const char* name) {
    const CMlXMLTreeNode* light = parent.GetLightNode();
    // The prefix must be empty because this path writes the name as given, while CreateElement
    // below adds the prefix itself.
    if (CMlXMLTree* tree = LightTree(); tree && m_strPrefix.empty() && light && light->type == 1 && light->owner == tree) {
        // A plain name is ASCII without NUL: it is its own clean text.
        const size_t length = CMlXMLTree::PlainNameLength(name);
        if (length != std::string_view::npos)
            return CMlXMLElement(tree->AppendNew(const_cast<CMlXMLTreeNode*>(light), 1, std::string_view(name, length)));
    }
    // The new element is returned even when AppendChild fails; it is then not in the tree, and
    // only the error record tells.
    CMlXMLElement element = CreateElement(name);
    parent.AppendChild(element);
    return element;
}

CMlXMLEntityReference CMlXMLDocument::CreateEntityReference(const std::string& name) {
    if (Light()) {
        // The element prefix is not applied to entity names.
        if (CMlXMLTree::IsPlainName(name)) return CMlXMLEntityReference(m_pTree->Create(5, name));
        std::string clean = CMlXMLTree::CleanText(name);
        if (CMlXMLTree::IsPlainName(clean)) return CMlXMLEntityReference(m_pTree->Create(5, std::move(clean)));
        m_pTree->Promote();
    }
    DOMDocument* document = Dom();
    if (!document) {
        recordError("CMlXMLDocument::CreateEntityReference");
        return CMlXMLEntityReference();
    }
    try {
        return CMlXMLEntityReference(document->createEntityReference(qn::xml::toUtf16(name).c_str()));
    } catch (...) {
        recordError("CMlXMLDocument::CreateEntityReference");
        return CMlXMLEntityReference();
    }
}

CMlXMLComment CMlXMLDocument::CreateComment(const std::string& text) {
    if (Light()) return CMlXMLComment(m_pTree->Create(8, CMlXMLTree::CleanText(text)));
    DOMDocument* document = Dom();
    if (!document) {
        recordError("CMlXMLDocument::CreateComment");
        return CMlXMLComment();
    }
    try {
        return CMlXMLComment(document->createComment(qn::xml::toUtf16(text).c_str()));
    } catch (...) {
        recordError("CMlXMLDocument::CreateComment");
        return CMlXMLComment();
    }
}

CMlXMLNode CMlXMLDocument::ImportNode(const CMlXMLNode& node, bool deep) {
    // Imported nodes may carry what only the library writes exactly.
    if (Light()) m_pTree->Promote();
    DOMDocument* document = Dom();
    // GetNode promotes a light source as well, so importing can move both documents into the
    // library. This document has been promoted by now even if the source turns out to be null.
    DOMNode* source = node.IsNull() ? nullptr : node.GetNode();
    if (!document || !source) {
        recordError("CMlXMLDocument::ImportNode");
        return CMlXMLNode();
    }
    try {
        return CMlXMLNode(document->importNode(source, deep));
    } catch (...) {
        recordError("CMlXMLDocument::ImportNode");
        return CMlXMLNode();
    }
}

std::string CMlXMLDocument::GetXML(int format) {
    if (Light()) {
        std::string text;
        try {
            // Refused ends with an empty text and no second attempt. Library means that the tree
            // holds something only the library can write, so the document is promoted and written
            // again below.
            switch (m_pTree->Write(format == 1, text)) {
            case CMlXMLTree::WriteResult::Written: return text;
            case CMlXMLTree::WriteResult::Refused: return {};
            case CMlXMLTree::WriteResult::Library: break;
            }
        } catch (...) {
            recordError("CMlXMLDocument::GetXML");
            return {};
        }
        m_pTree->Promote();
    }
    DOMDocument* document = Dom();
    qn::xml::Library* library = qn::xml::library();
    DOMElement* root = nullptr;
    try {
        root = document ? document->getDocumentElement() : nullptr;
    } catch (...) {
        root = nullptr;
    }
    // A fresh string, so nothing that the light attempt left behind gets into the result.
    std::string text;
    if (!library || !root || !library->Write(root, format == 1, text)) {
        recordError("CMlXMLDocument::GetXML");
        return {};
    }
    return text;
}

// The colon is stored with the prefix, so "m" becomes "m:" and creating an element is a plain
// concatenation. Once this has been called the stored prefix is never empty, so AppendElement no
// longer takes its one-step path.
void CMlXMLDocument::SetPrefix(const std::string& prefix) { m_strPrefix = prefix + ":"; }
