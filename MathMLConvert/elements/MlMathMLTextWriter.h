#pragma once
// The "math" element of a document built for writing, written as text
// straight from its light tree (see CMlXMLTree.h), with the element writers'
// escaped texts resolved as they are written.  It gives byte for byte what
// resolving the references in the tree, serialising the document and cutting
// the "math" element out of it gives (see MlMathMLDocument.cpp), in one walk
// and without changing or copying the tree.
#include "MathMLConvert/elements/MlQnfAnnotation.h"

#include <string>
#include <string_view>

struct CMlXMLTreeNode;

namespace mlwriter {

struct MathMLTextParts {
    const CMlXMLTreeNode* math = nullptr;      // the "math" element
    const CMlXMLTreeNode* semantics = nullptr; // its "semantics" child
    std::string annotationName;                // name of the annotation elements (with the prefix)
    // The QNF text the "Quillnote" annotation carries (MlQnfAnnotation.h:
    // written escaped in one pass) and what kind of text it gives.
    std::string_view qnfData;
    QnfAnnotationKind qnfKind = QnfAnnotationKind::Empty;
    const std::string* texAnnotation = nullptr;
    bool pretty = false;
    // The "math" element's own attributes (its namespace declaration and
    // display mode), ordered by name: not in the tree, which holds none of
    // the element's attributes.
    struct Attribute {
        std::string_view name;
        std::string_view value;
        // The value is known to need no escaping (the program's own
        // constants): it is not looked at byte by byte.
        bool plain = false;
    };
    Attribute mathAttributes[2] = {};
    int mathAttributeCount = 0;
};

// Appends the text to `out`; false, with `out` as it was, when the tree holds
// something only the general path writes the same way (a character XML does
// not allow, a layout of the XML library, every marker character taken): the
// caller then takes that path, which also gives its errors.
bool WriteMathMLText(const MathMLTextParts& parts, std::string& out);

} // namespace mlwriter
