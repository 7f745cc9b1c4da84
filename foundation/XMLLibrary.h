#pragma once
// The XML library (Xerces-C) lives in a module of our own, loaded on the
// first use of a parsed or library-held document: the library pulls in some
// two dozen shared objects (its network fetcher and that one's TLS stack)
// that a start of the editor has no use for.
//
// Everything that needs the library's own symbols (its set-up, the parser,
// the serialiser, the making of documents and the catching of its
// exceptions) goes through this interface; the rest of the program works on
// the library's nodes through their virtual functions only, which need no
// link to the library.
//
// The module is looked for beside the program ("../lib/quillnote" from the
// folder of the running executable, where the install puts it) and then in
// the build tree.
#include <xercesc/util/XercesDefs.hpp>

#include <string>
#include <type_traits>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMNode;
XERCES_CPP_NAMESPACE_END

namespace qn::xml {

// The program's answer to a parser's request for an external DTD or entity
// (see XMLLocalEntities.h): the bytes of a trusted local file and its path,
// or false for empty input.
class EntitySource {
public:
    virtual bool Read(const std::string& publicId, const std::string& systemId, const std::string& base,
                      std::string& path, std::string& bytes) = 0;

protected:
    ~EntitySource() = default;
};

class Library {
public:
    // BeyondLimit: more elements, attributes or text than a document holds;
    // TooDeep: elements nested deeper than CMlXMLDocument::kMaxDepth.
    enum class ParseResult { Parsed, NotWellFormed, DoctypeRefused, BeyondLimit, TooDeep, DomException, XmlException };

    // Parses `text`; on Parsed, `document` is the new document (possibly
    // without an element), owned by the caller.  `trustedDTD` lets the
    // parser read and validate against the document type's external
    // definition (only through `entities`).
    virtual ParseResult Parse(const std::string& text, bool refuseDoctype, bool trustedDTD,
                              EntitySource& entities, XERCES_CPP_NAMESPACE::DOMDocument*& document) = 0;
    // A new document whose element has the qualified name `name` in the
    // namespace `uri` (none when empty); null when the library refuses.
    virtual XERCES_CPP_NAMESPACE::DOMDocument* CreateDocument(const std::u16string& uri,
                                                              const std::u16string& name) = 0;
    // The node as text (no XML declaration); false when the library fails.
    virtual bool Write(XERCES_CPP_NAMESPACE::DOMNode* node, bool pretty, std::string& out) = 0;
    // Runs `change(context)`; null when it ends in one of the library's
    // exceptions (a refused DOM change, a library error, out of memory).
    using Change = XERCES_CPP_NAMESPACE::DOMNode* (*)(void* context);
    virtual XERCES_CPP_NAMESPACE::DOMNode* Guarded(Change change, void* context) = 0;

protected:
    ~Library() = default;
};

// The library, loaded and set up on the first call and kept for the whole
// run; null (with a note on the standard error, once) when the module is
// missing or the library cannot be set up.
Library* library();

// The one function the module exports: `extern "C" Library* qn_xml_library()`.
inline constexpr const char* kLibraryEntry = "qn_xml_library";

// Whether the module is loaded (for tests of the start-up).
bool libraryLoaded();

// Runs `f` (returning a DOMNode*) through Library::Guarded.
template <typename F>
XERCES_CPP_NAMESPACE::DOMNode* guardedChange(Library& lib, F&& f) {
    using Fn = std::remove_reference_t<F>;
    return lib.Guarded([](void* context) { return (*static_cast<Fn*>(context))(); }, &f);
}

} // namespace qn::xml
