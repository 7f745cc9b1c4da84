#pragma once
// The face and point size of each Latin character of a tree, in one line of
// text, for tests that follow what a writer and a reader keep of them:
// "a:b b:r/8.4" is a bold a and a plain b given 8.4 pt.  A face counts when
// its explicit bit is set (else plain), a point size when its bit is set.
// Needs qn_model.
#include "model/CEq.h"
#include "model/FoundationGlue.h"

#include <cstdio>
#include <string>

namespace charlooks {

inline void Append(const CEq* first, bool points, std::string& out) {
    for (const CEq* n = first; n; n = n->m_Next) {
        if (n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH) {
            const int face = (n->m_Flags & EQF_FACE) ? qn_model::font_face(n->m_CharInfo) & 3 : 0;
            static const char* const kFaces[] = {"r", "b", "i", "bi"};
            if (!out.empty()) out += ' ';
            out += static_cast<char>(n->m_Code);
            out += ':';
            out += kFaces[face];
            if (points && (n->m_Flags & EQF_POINT)) {
                char size[32];
                std::snprintf(size, sizeof size, "/%.1f", static_cast<double>(qn_model::font_size(n->m_CharInfo)));
                out += size;
            }
        }
        Append(n->m_Child, points, out);
    }
}

// Each character in order; with `points` its point size too.
inline std::string Of(const CEq* root, bool points = true) {
    std::string out;
    Append(root, points, out);
    return out;
}

} // namespace charlooks
