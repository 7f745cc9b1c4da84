#pragma once
// The MathML document of an element tree: the "math" element (with its
// namespace, display mode, "semantics" and the QNF and TeX annotations),
// bare or inside an XHTML 1.1 plus MathML 2.0 page, after the creator
// comment.  Shared by the QNF export and the direct LaTeX conversion, which
// hand it trees of the same shape.
#include "MathMLConvert/core/CMlParams.h"

#include <string>
#include <string_view>

class CMlTopEquation;

namespace mlwriter {

// Address of the script that the XHTML page loads, and the host named in
// its title.  Settings of the application; by default MathJax 3 from its
// current host.
inline constexpr const char* kDefaultMathJaxAddress = "https://cdn.jsdelivr.net/npm/mathjax@3/es5/tex-mml-chtml.js";
std::string& MathJaxAddress();
// The host of the maker's web site, named in the XHTML page's title.
inline constexpr const char* kSiteHost = "www.quillnote.org";

// True: the document is always written through the general path (the
// tree's references resolved, the document serialised, the "math" element
// cut out) instead of straight from the light tree.  Both give the same
// text; tests compare them.  Per thread; false by default.
bool& TreePathOnly();

// The serialised "math" element alone, without what the temporary root
// element around it adds.
std::string RemoveRoot(std::string text, int iNamespace);

// Writes the tree; false with the engine's error set (its place named by
// `place`) when the tree cannot be written.
bool WriteMathMLDocument(const CMlTopEquation& top, const st_export_param& param, const std::string& creator,
                         std::string_view qnfData, const std::string& texAnnotation, const std::string& place,
                         std::string& out);

} // namespace mlwriter
