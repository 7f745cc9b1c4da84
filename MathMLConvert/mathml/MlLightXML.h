#pragma once
// A quick reading of the plain XML that equations mostly come as, into the
// light tree of the XML wrapper (CMlXMLTree), so that common MathML need
// not go through the XML library.
//
// It only accepts what it is sure is well-formed and means the same to the
// library: elements with ASCII names, attributes, text, comments, CDATA,
// character references and the five predefined entities, an XML
// declaration first and processing instructions.  Anything else (a
// document type declaration, other entity references, undeclared prefixes,
// text that is not UTF-8, nesting past the wrapper's limit, ...) gives
// null, and the caller hands the text to the XML wrapper, which decides
// with the library's own rules and errors.  Nothing is ever loaded.
#include "foundation/CMlXMLTree.h"

#include <memory>
#include <string>

std::unique_ptr<CMlXMLTree> MlParseLightXML(const std::string& text);
