#pragma once
// The objects of two equation trees compared for the round-trip fuzz
// targets: node kinds, sub-kinds and character codes in the same places.
#include <string>

#include "model/CEq.h"

namespace qnfuzz {

// Where the two sibling lists (and their children) first differ; empty when
// they hold the same objects.  `skip(a, b)` names a pair of nodes taken as the
// same although they differ.
template <typename Skip>
std::string first_difference(const CEq* a, const CEq* b, const std::string& path, Skip skip) {
    int i = 0;
    for (; a && b; a = a->m_Next, b = b->m_Next, ++i) {
        const std::string here = path + "/" + std::to_string(i);
        if (skip(a, b)) continue;
        if (a->m_Type != b->m_Type || a->m_SubType != b->m_SubType || a->m_Code != b->m_Code)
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
