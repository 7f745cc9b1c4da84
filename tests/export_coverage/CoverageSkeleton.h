#pragma once
// What of an equation's structure the export coverage compares between an
// input and what a format's text reads back as: the brackets, whether drawn
// as a fence's stretchy shapes, typed or given as symbols, and the order of
// the marker words in the slots of each template.  A writer that swaps a
// fraction's parts moves markers between its slots; one that writes a wrong
// bracket or drops the brackets changes the brackets.
#include <string>
#include <vector>

namespace coverage {

struct Structure {
    // The brackets in order, one word each ("(", ")", "[", "]", "{", "}",
    // "<", ">", "|", "||", "lfloor", "rfloor", "lceil", "rceil"; a double
    // bracket is two), joined by blanks: a fence's left brackets before its
    // slots and its right ones after.  Brackets around no marker (a shape
    // drawn with nothing in it) are left out.
    std::string brackets;
    // Every template that holds markers: its kind (the first number of \T)
    // and its markers in the order of its slots.
    struct Template {
        int kind;
        std::vector<std::string> markers;
    };
    std::vector<Template> templates;
};

// The structure of a QNF content block in the normal form of readback::Content.
Structure StructureOf(const std::string& content);

// How the structure read back differs from the one written, or "": other
// brackets, or a template of the same kind over the same markers that has
// them in another order (a template the reader builds of another kind, as
// for a construct it has its own template for, is not compared).
std::string StructureLoss(const Structure& written, const Structure& read);

} // namespace coverage
