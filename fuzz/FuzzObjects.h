#pragma once
// The objects of two equation trees compared for the round-trip fuzz
// targets: the same objects in the same places.
#include <string>

#include "model/CEq.h"

namespace qnfuzz {

// Whether two nodes are the same object: the same kind, with what the kind
// keeps in a saved document (a character's kind and code, a template's,
// shape's, operator's or integral's kind, a space's kind and amount, an
// alignment mark's kind, a horizontal strut's mode).  A box's slot kind and
// the values the layout sets are not compared.
inline bool same_object(const CEq* a, const CEq* b) {
    if (a->m_Type != b->m_Type) return false;
    switch (a->m_Type) {
    case EQ_CHAR:
    case EQ_SPACE: return a->m_SubType == b->m_SubType && a->m_Code == b->m_Code;
    case EQ_TEMPLATE:
    case EQ_VARIABLE:
    case EQ_LARGE_SYMBOL:
    case EQ_INTEGRAL:
    case EQ_ALIGN: return a->m_SubType == b->m_SubType;
    case EQ_WIDE_SYMBOL:
    case EQ_MATHSTRUCT_H: return a->m_Code == b->m_Code;
    default: return true;
    }
}

// Where the two sibling lists (and their children) first differ; empty when
// they hold the same objects.  `skip(a, b)` names a pair of nodes taken as the
// same although they differ.
template <typename Skip>
std::string first_difference(const CEq* a, const CEq* b, const std::string& path, Skip skip) {
    int i = 0;
    for (; a && b; a = a->m_Next, b = b->m_Next, ++i) {
        const std::string here = path + "/" + std::to_string(i);
        if (skip(a, b)) continue;
        if (!same_object(a, b))
            return here + ": kind " + std::to_string(a->m_Type) + "." + std::to_string(a->m_SubType) + " code " +
                   std::to_string(a->m_Code) + " became " + std::to_string(b->m_Type) + "." +
                   std::to_string(b->m_SubType) + " code " + std::to_string(b->m_Code);
        std::string d = first_difference(a->m_Child, b->m_Child, here, skip);
        if (!d.empty()) return d;
    }
    if (a || b) return path + "/" + std::to_string(i) + (a ? ": an object lost" : ": an object added");
    return {};
}

inline std::string first_difference(const CEq* a, const CEq* b, const std::string& path) {
    return first_difference(a, b, path, [](const CEq*, const CEq*) { return false; });
}

} // namespace qnfuzz
