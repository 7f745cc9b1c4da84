#include "foundation/CMlXMLDocument.h"
#include "foundation/Compiler.h"

#include "foundation/CMlError.h"
#include "foundation/CMlXMLTree.h"
#include "foundation/XMLLocalEntities.h"
#include "foundation/XMLTranscode.h"
#include "platform/files/SafeFiles.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/XMLGrammarPool.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/DTD/DTDAttDef.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

#if QN_ADDRESS_SANITIZER && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define QN_HAVE_LSAN 1
#endif

#include <algorithm>
#include <atomic>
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

void recordError(const char* place) { CMlSingleton<CMlError>::GetInstance()->SetError(2, place); }

// The library is set up once, by the first document that needs it, and kept
// for the whole run: documents made one after another neither set it up and tear it down
// nor pay for its counted initialisation (which sets up its locale again
// each time).
std::mutex g_libraryMutex;
std::atomic<bool> g_keptAlive{false};

bool initialiseLibrary() {
    if (g_keptAlive.load(std::memory_order_acquire)) return true;
    std::lock_guard lock(g_libraryMutex);
    if (g_keptAlive.load(std::memory_order_relaxed)) return true;
    try {
        XMLPlatformUtils::Initialize();
        g_keptAlive.store(true, std::memory_order_release);
        return true;
    } catch (...) {
        return false;
    }
}

// Collects the fatal errors of a parse; warnings and validity errors (of a
// document whose grammar is absent or incomplete) do not stop it.
class FatalErrorCounter : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException&) override { ++m_count; }
    void resetErrors() override { m_count = 0; }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

// Answers every request for an external DTD, entity or schema: with a
// trusted local file, or with empty input.  The parser never opens anything
// by itself.
class LocalEntityResolver : public XMLEntityResolver {
public:
    InputSource* resolveEntity(XMLResourceIdentifier* id) override {
        std::string publicId = qn::xml::toUtf8(id->getPublicId());
        std::string systemId = qn::xml::toUtf8(id->getSystemId());
        std::string base = qn::xml::toUtf8(id->getBaseURI());
        std::filesystem::path file;
        if (id->getResourceIdentifierType() == XMLResourceIdentifier::ExternalEntity ||
            id->getResourceIdentifierType() == XMLResourceIdentifier::UnKnown)
            file = qn::xml::resolveLocalEntity(publicId, systemId, base);
        std::string& bytes = m_buffers.emplace_back();
        std::u16string sourceId = qn::xml::toUtf16(file.empty() ? std::string("empty_entity") : file.string());
        if (!file.empty()) {
            if (qn::files::ReadRegularFile(file, qn::xml::kMaxEntityFileBytes, bytes) != qn::files::ReadStatus::Read)
                bytes.clear();
        }
        auto* source = new MemBufInputSource(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                                             sourceId.c_str(), false);
        return source;
    }

private:
    std::list<std::string> m_buffers; // alive until the parse ends; a list keeps addresses fixed
};

// A parse that stops building once the document grows past its budget, so
// that a small text cannot blow up through entities referenced many times.
// Everything is counted on what the library has decoded (any encoding of
// the text), in the library's own callbacks and its own expansion counter.
struct BudgetExceeded {};
struct DoctypeRefused {};

class BoundedDOMParser : public XercesDOMParser {
public:
    static constexpr XMLSize_t kMaxCharacters = 8u * 1024 * 1024; // UTF-16 units of text
    static constexpr XMLSize_t kMaxElements = 2u * 1024 * 1024;
    // The text budget also grows with the input: a document's own text,
    // attributes and entity references make at most about one unit per byte
    // of it, so a few units per byte over a floor leave room for every
    // honest document while a small text that expands far beyond its size is
    // refused after little work.
    static constexpr XMLSize_t kFloorCharacters = 512u * 1024;
    static constexpr XMLSize_t kCharactersPerByte = 4;
    static XMLSize_t BudgetFor(size_t inputBytes) {
        const XMLSize_t proportional = kCharactersPerByte * XMLSize_t(inputBytes);
        return std::min(kMaxCharacters, kFloorCharacters + proportional);
    }
    // An entity value of the program's own document type definitions is
    // short; an expansion is counted as at least this long.
    static constexpr XMLSize_t kShortEntity = 64;

    BoundedDOMParser(SecurityManager& security, bool refuseDoctype, size_t inputBytes)
        : m_security(security), m_refuseDoctype(refuseDoctype), m_budget(BudgetFor(inputBytes)) {
        setSecurityManager(&m_security);
        LimitExpansions(kShortEntity);
    }

    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override {
        Spend(m_characters, length);
        XercesDOMParser::docCharacters(chars, length, cdataSection);
    }
    // The library's work per element grows with the nesting (prefix lookups)
    // and with the attributes already set, so both stop the parse as soon as
    // they pass their limits: a deep or attribute-laden text costs no more
    // than the limit.  The nesting limit is the one the finished tree is held
    // to (its root counted as the first level).  Attribute values, those a
    // document type definition gives by default included, count as text.
    static constexpr XMLSize_t kMaxOpenElements = XMLSize_t(CMlXMLDocument::kMaxDepth) + 1;
    static constexpr XMLSize_t kMaxAttributes = 1024;

    void startElement(const XMLElementDecl& decl, const unsigned int urlId, const XMLCh* const prefix,
                      const RefVectorOf<XMLAttr>& attributes, const XMLSize_t attrCount, const bool isEmpty,
                      const bool isRoot) override {
        if (++m_elements > kMaxElements || attrCount > kMaxAttributes) throw BudgetExceeded{};
        if (!isEmpty && ++m_open > kMaxOpenElements) throw BudgetExceeded{};
        // Defaults of the program's own document type definitions (read
        // only from its trusted folders) are short and not counted; once the
        // text declares defaults of its own, every default counts.
        for (XMLSize_t i = 0; i < attrCount; ++i) {
            const XMLAttr* attribute = attributes.elementAt(i);
            if (attribute->getSpecified() || m_internalDefaults)
                Spend(m_characters, XMLString::stringLen(attribute->getValue()));
        }
        XercesDOMParser::startElement(decl, urlId, prefix, attributes, attrCount, isEmpty, isRoot);
    }
    void endElement(const XMLElementDecl& decl, const unsigned int urlId, const bool isRoot,
                    const XMLCh* const prefix) override {
        if (m_open > 0) --m_open;
        XercesDOMParser::endElement(decl, urlId, isRoot, prefix);
    }

    // A file that needs no document type definition refuses any.
    void doctypeDecl(const DTDElementDecl& decl, const XMLCh* const publicId, const XMLCh* const systemId,
                     const bool hasIntSubset, const bool hasExtSubset) override {
        if (m_refuseDoctype) throw DoctypeRefused{};
        XercesDOMParser::doctypeDecl(decl, publicId, systemId, hasIntSubset, hasExtSubset);
    }
    // Default attribute values are copied into every element that omits
    // them: what they hold in all counts against the text budget.
    void attDef(const DTDElementDecl& element, const DTDAttDef& att, const bool ignoring) override {
        if (att.getValue()) {
            Spend(m_defaults, XMLString::stringLen(att.getValue()));
            if (!att.isExternal()) m_internalDefaults = true;
        }
        XercesDOMParser::attDef(element, att, ignoring);
    }
    // Each expansion writes at most the longest entity value declared (an
    // external entity counts as the largest file one may read), so the
    // number of expansions is held to the text budget over that length.
    void entityDecl(const DTDEntityDecl& decl, const bool isPEDecl, const bool isIgnored) override {
        XercesDOMParser::entityDecl(decl, isPEDecl, isIgnored);
        if (!decl.getDeclaredInIntSubset()) return;
        const XMLSize_t length = decl.isExternal() ? XMLSize_t(qn::xml::kMaxEntityFileBytes) : decl.getValueLen();
        if (length > m_longest) LimitExpansions(length);
    }

private:
    void Spend(XMLSize_t& spent, XMLSize_t amount) const {
        spent += amount;
        if (spent > m_budget) throw BudgetExceeded{};
    }
    // Sets the library's expansion limit for expansions of up to `length`
    // units.  The library restarts its count when the limit is set, so the
    // limit is set again only when the longest value at least doubles: the
    // text all expansions make stays within a few budgets, however many
    // entities the text declares.
    void LimitExpansions(XMLSize_t length) {
        m_longest = std::max(length, 2 * m_longest);
        const XMLSize_t limit =
            std::clamp<XMLSize_t>(m_budget / m_longest, 1, CMlXMLDocument::kMaxEntityExpansions);
        m_security.setEntityExpansionLimit(limit);
        if (XMLScanner* scanner = getScanner()) scanner->setSecurityManager(&m_security);
    }

    SecurityManager& m_security;
    bool m_refuseDoctype;
    XMLSize_t m_budget;
    bool m_internalDefaults = false; // the text declares default attribute values
    XMLSize_t m_characters = 0;
    XMLSize_t m_defaults = 0;
    XMLSize_t m_elements = 0;
    XMLSize_t m_open = 0;
    XMLSize_t m_longest = 0;
};

// The deepest element nesting under `node`, counted without recursion; stops
// counting once `limit` is passed.
int depthBeyond(DOMNode* root, int limit) {
    int depth = 0, deepest = 0;
    DOMNode* n = root;
    while (n) {
        if (DOMNode* child = n->getFirstChild()) {
            n = child;
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
            continue;
        }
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
    size_t p = text.find("<!DOCTYPE");
    if (p == std::string::npos) return false;
    p += 9;
    auto skipSpace = [&] {
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\r' || text[p] == '\n')) ++p;
    };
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

DOMImplementation* lsImplementation() {
    if (!initialiseLibrary()) return nullptr;
    static const XMLCh kLS[] = {u'L', u'S', 0};
    return DOMImplementationRegistry::getDOMImplementation(kLS);
}

// A namespace address the light form writes as it is: printable ASCII.
bool plainUri(const std::string& uri) {
    for (const char c : uri)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

} // namespace

DOMDocument* CMlXMLDocument::Dom() const { return m_pTree ? m_pTree->Dom() : m_pDocument; }

bool CMlXMLDocument::Light() const { return m_pTree && !m_pTree->Promoted(); }

bool CMlXMLDocument::PrepareLibrary() { return initialiseLibrary(); }

CMlXMLDocument::CMlXMLDocument() = default;

CMlXMLDocument::~CMlXMLDocument() {
    m_pTree.reset();
    if (m_pDocument) {
        try {
            m_pDocument->release();
        } catch (...) {}
        m_pDocument = nullptr;
    }
}

bool CMlXMLDocument::CreateByRoot(const std::string& root, const std::string& uri) {
    if (CMlXMLTree::IsPlainName(root) && root.find(':') == std::string::npos && root != "xmlns" && plainUri(uri)) {
        std::unique_ptr<CMlXMLTree> tree;
        try {
            tree = std::make_unique<CMlXMLTree>(root, uri);
        } catch (...) {
            recordError("CMlXMLDocument::CreateByRoot");
            return false;
        }
        if (m_pDocument) m_pDocument->release();
        m_pDocument = nullptr;
        m_pTree = std::move(tree);
        return true;
    }
    try {
        DOMImplementation* impl = lsImplementation();
        if (!impl) {
            recordError("CMlXMLDocument::CreateByRoot");
            return false;
        }
        std::u16string name = qn::xml::toUtf16(root);
        std::u16string ns = qn::xml::toUtf16(uri);
        DOMDocument* doc = impl->createDocument(ns.empty() ? nullptr : ns.c_str(), name.c_str(), nullptr);
        if (m_pDocument) m_pDocument->release();
        m_pDocument = doc;
        m_pTree.reset();
        return true;
    } catch (...) {
        recordError("CMlXMLDocument::CreateByRoot");
        return false;
    }
}

bool CMlXMLDocument::CreateByXML(const std::string& text, Doctype doctype) {
    if (text.size() > kMaxInputBytes || !initialiseLibrary()) {
        recordError("CMlXMLDocument::CreateByXML XML Exception");
        return false;
    }
    static const XMLCh kBufferId[] = u"memory_buffer";
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), kBufferId, false);

    FatalErrorCounter errors;
    LocalEntityResolver resolver;
    SecurityManager security;
    DOMDocument* parsed = nullptr;
    try {
        BoundedDOMParser parser(security, doctype == Doctype::Refused, text.size());
        // A document type whose definition is one of the program's own local
        // files is read and validated against; any other external definition
        // is not opened at all (the library's scanning of external DTDs has a
        // history of memory faults, and opening one the text names is unsafe).
        // Internal subsets are always read.
        std::string publicId, systemId;
        bool trustedDTD = doctypeExternalId(text, publicId, systemId) &&
                          !qn::xml::resolveLocalEntity(publicId, systemId, std::string()).empty();
        parser.setValidationScheme(trustedDTD ? XercesDOMParser::Val_Auto : XercesDOMParser::Val_Never);
        parser.setLoadExternalDTD(trustedDTD);
        parser.setDoNamespaces(true);
        parser.setDoSchema(true);
        parser.setCreateEntityReferenceNodes(true);
        // Grammars and entities come only through the resolver, never from
        // a location the text names; schemas are not loaded at all.
        parser.setLoadSchema(false);
        parser.setXMLEntityResolver(&resolver);
        parser.setDisableDefaultEntityResolution(true);
        parser.setErrorHandler(&errors);
        parser.setExitOnFirstFatalError(true);
        {
#if defined(QN_HAVE_LSAN)
            // The library as Debian builds it keeps one small record of every
            // external DTD it reads (its fix of a use-after-free); that is
            // known and bounded, and not ours to report.
            std::optional<__lsan::ScopedDisabler> quiet;
            if (trustedDTD) quiet.emplace();
#endif
            parser.parse(source);
        }
        parsed = parser.adoptDocument();
        if (errors.count() > 0 && parsed && parsed->getDocumentElement()) {
            // Not well-formed: what was built so far is of no use.
            parsed->release();
            recordError("CMlXMLDocument::CreateByXML XML Exception");
            return false;
        }
    } catch (const DoctypeRefused&) {
        recordError("CMlXMLDocument::CreateByXML document type declaration refused");
        return false;
    } catch (const BudgetExceeded&) {
        recordError("CMlXMLDocument::CreateByXML text beyond the limit");
        return false;
    } catch (const DOMException&) {
        recordError("CMlXMLDocument::CreateByXML DOM Exception");
        return false;
    } catch (...) {
        // XMLException, SAXException, OutOfMemoryException and the security
        // manager's refusals all end the parse here.
        recordError("CMlXMLDocument::CreateByXML XML Exception");
        return false;
    }
    if (m_pDocument) m_pDocument->release();
    m_pDocument = parsed;
    m_pTree.reset();
    if (!m_pDocument || !m_pDocument->getDocumentElement()) {
        recordError("CMlXMLDocument::CreateByXML DOM Element Error or Could not get DTD from the path.");
        return false;
    }
    if (depthBeyond(m_pDocument->getDocumentElement(), kMaxDepth) > kMaxDepth) {
        m_pDocument->release();
        m_pDocument = nullptr;
        recordError("CMlXMLDocument::CreateByXML XML Exception");
        return false;
    }
    return true;
}

CMlXMLElement CMlXMLDocument::GetRootElement() {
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
    if (Light()) {
        // A plain name is ASCII without NUL: it is its own clean text.
        if (m_strPrefix.empty() && CMlXMLTree::IsPlainName(name)) return CMlXMLElement(m_pTree->Create(1, name));
        std::string clean = CMlXMLTree::CleanText(m_strPrefix.empty() ? name : m_strPrefix + name);
        if (CMlXMLTree::IsPlainName(clean)) return CMlXMLElement(m_pTree->Create(1, std::move(clean)));
        m_pTree->Promote(); // other names are for the library to judge
    }
    DOMDocument* document = Dom();
    if (!document) {
        recordError("CMlXMLDocument::CreateElement");
        return CMlXMLElement();
    }
    try {
        return CMlXMLElement(document->createElement(qn::xml::toUtf16(m_strPrefix + name).c_str()));
    } catch (...) {
        recordError("CMlXMLDocument::CreateElement");
        return CMlXMLElement();
    }
}

CMlXMLText CMlXMLDocument::CreateTextNode(const std::string& text) {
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

CMlXMLEntityReference CMlXMLDocument::CreateEntityReference(const std::string& name) {
    if (Light()) {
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
    DOMImplementation* impl = nullptr;
    try {
        impl = lsImplementation();
    } catch (...) {
        impl = nullptr;
    }
    if (!impl || !document || !document->getDocumentElement()) {
        recordError("CMlXMLDocument::GetXML");
        return {};
    }
    DOMLSSerializer* serializer = nullptr;
    try {
        serializer = impl->createLSSerializer();
        DOMConfiguration* config = serializer->getDomConfig();
        bool pretty = format == 1;
        if (config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, pretty))
            config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, pretty);
        if (config->canSetParameter(XMLUni::fgDOMWRTWhitespaceInElementContent, pretty))
            config->setParameter(XMLUni::fgDOMWRTWhitespaceInElementContent, pretty);
        XMLCh* written = serializer->writeToString(document->getDocumentElement());
        std::string text = written ? qn::xml::toUtf8(written) : std::string();
        XMLString::release(&written);
        serializer->release();
        return text;
    } catch (...) {
        if (serializer) serializer->release();
        recordError("CMlXMLDocument::GetXML");
        return {};
    }
}

void CMlXMLDocument::SetPrefix(const std::string& prefix) { m_strPrefix = prefix + ":"; }
