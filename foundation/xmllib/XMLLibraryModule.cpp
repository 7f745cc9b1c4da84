// The module that holds the XML library (see foundation/XMLLibrary.h): its
// set-up, the bounded parser, the serialiser, the making of documents and
// the catching of its exceptions.
#include "foundation/CMlXMLDocument.h"
#include "foundation/Compiler.h"
#include "foundation/XMLLibrary.h"
#include "foundation/XMLLocalEntities.h"
#include "foundation/XMLTranscode.h"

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
#include <list>
#include <optional>
#include <string>

using namespace XERCES_CPP_NAMESPACE;

namespace {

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
    explicit LocalEntityResolver(qn::xml::EntitySource& entities) : m_entities(entities) {}

    InputSource* resolveEntity(XMLResourceIdentifier* id) override {
        std::string publicId = qn::xml::toUtf8(id->getPublicId());
        std::string systemId = qn::xml::toUtf8(id->getSystemId());
        std::string base = qn::xml::toUtf8(id->getBaseURI());
        std::string& bytes = m_buffers.emplace_back();
        std::string path;
        if (id->getResourceIdentifierType() != XMLResourceIdentifier::ExternalEntity &&
            id->getResourceIdentifierType() != XMLResourceIdentifier::UnKnown) {
            path.clear();
        } else if (!m_entities.Read(publicId, systemId, base, path, bytes)) {
            bytes.clear();
        }
        std::u16string sourceId = qn::xml::toUtf16(path.empty() ? std::string("empty_entity") : path);
        return new MemBufInputSource(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), sourceId.c_str(),
                                     false);
    }

private:
    qn::xml::EntitySource& m_entities;
    std::list<std::string> m_buffers; // alive until the parse ends; a list keeps addresses fixed
};

// A parse that stops building once the document grows past its budget, so
// that a small text cannot blow up through entities referenced many times.
// Everything is counted on what the library has decoded (any encoding of
// the text), in the library's own callbacks and its own expansion counter.
struct BudgetExceeded {};
struct NestedTooDeep {};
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
        if (!isEmpty && ++m_open > kMaxOpenElements) throw NestedTooDeep{};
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

DOMImplementation* lsImplementation() {
    static const XMLCh kLS[] = {u'L', u'S', 0};
    return DOMImplementationRegistry::getDOMImplementation(kLS);
}

class XercesLibrary final : public qn::xml::Library {
public:
    ParseResult Parse(const std::string& text, bool refuseDoctype, bool trustedDTD, qn::xml::EntitySource& entities,
                      DOMDocument*& document) override {
        document = nullptr;
        static const XMLCh kBufferId[] = u"memory_buffer";
        FatalErrorCounter errors;
        LocalEntityResolver resolver(entities);
        SecurityManager security;
        try {
            MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), kBufferId, false);
            BoundedDOMParser parser(security, refuseDoctype, text.size());
            // A document type whose definition is one of the program's own
            // local files is read and validated against; any other external
            // definition is not opened at all (the library's scanning of
            // external DTDs has a history of memory faults, and opening one
            // the text names is unsafe).  Internal subsets are always read.
            parser.setValidationScheme(trustedDTD ? XercesDOMParser::Val_Auto : XercesDOMParser::Val_Never);
            parser.setLoadExternalDTD(trustedDTD);
            parser.setDoNamespaces(true);
            parser.setDoSchema(true);
            parser.setCreateEntityReferenceNodes(true);
            // Grammars and entities come only through the resolver, never
            // from a location the text names; schemas are not loaded at all.
            parser.setLoadSchema(false);
            parser.setXMLEntityResolver(&resolver);
            parser.setDisableDefaultEntityResolution(true);
            parser.setErrorHandler(&errors);
            parser.setExitOnFirstFatalError(true);
            {
#if defined(QN_HAVE_LSAN)
                // The library as Debian builds it keeps one small record of
                // every external DTD it reads (its fix of a use-after-free);
                // that is known and bounded, and not ours to report.
                std::optional<__lsan::ScopedDisabler> quiet;
                if (trustedDTD) quiet.emplace();
#endif
                parser.parse(source);
            }
            DOMDocument* parsed = parser.adoptDocument();
            if (errors.count() > 0 && parsed && parsed->getDocumentElement()) {
                // Not well-formed: what was built so far is of no use.
                parsed->release();
                return ParseResult::NotWellFormed;
            }
            document = parsed;
            return ParseResult::Parsed;
        } catch (const DoctypeRefused&) {
            return ParseResult::DoctypeRefused;
        } catch (const BudgetExceeded&) {
            return ParseResult::BeyondLimit;
        } catch (const NestedTooDeep&) {
            return ParseResult::TooDeep;
        } catch (const DOMException&) {
            return ParseResult::DomException;
        } catch (...) {
            // XMLException, SAXException, OutOfMemoryException and the
            // security manager's refusals all end the parse here.
            return ParseResult::XmlException;
        }
    }

    DOMDocument* CreateDocument(const std::u16string& uri, const std::u16string& name) override {
        try {
            DOMImplementation* impl = lsImplementation();
            if (!impl) return nullptr;
            return impl->createDocument(uri.empty() ? nullptr : uri.c_str(), name.c_str(), nullptr);
        } catch (...) {
            return nullptr;
        }
    }

    bool Write(DOMNode* node, bool pretty, std::string& out) override {
        out.clear();
        DOMLSSerializer* serializer = nullptr;
        try {
            DOMImplementation* impl = lsImplementation();
            if (!impl || !node) return false;
            serializer = impl->createLSSerializer();
            DOMConfiguration* config = serializer->getDomConfig();
            if (config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, pretty))
                config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, pretty);
            if (config->canSetParameter(XMLUni::fgDOMWRTWhitespaceInElementContent, pretty))
                config->setParameter(XMLUni::fgDOMWRTWhitespaceInElementContent, pretty);
            XMLCh* written = serializer->writeToString(node);
            out = written ? qn::xml::toUtf8(written) : std::string();
            XMLString::release(&written);
            serializer->release();
            return true;
        } catch (...) {
            if (serializer) serializer->release();
            out.clear();
            return false;
        }
    }

    DOMNode* Guarded(Change change, void* context) override {
        try {
            return change(context);
        } catch (const DOMException&) {
        } catch (const XMLException&) {
        } catch (const OutOfMemoryException&) {}
        return nullptr;
    }
};

} // namespace

// Sets the library up on the first call (kept for the whole run: documents
// made one after another neither set it up and tear it down nor pay for its
// counted initialisation); null when it cannot be set up.
extern "C" __attribute__((visibility("default"))) qn::xml::Library* qn_xml_library() {
    static qn::xml::Library* const library = []() -> qn::xml::Library* {
        try {
            XMLPlatformUtils::Initialize();
        } catch (...) {
            return nullptr;
        }
        static XercesLibrary instance;
        return &instance;
    }();
    return library;
}
