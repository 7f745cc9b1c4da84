#pragma once
// An equation as the document lays it out from its QNF text with the
// stand-in metrics, and its characters in reading order: what the layout
// tests of pasted formulas ask about (fonts, faces, gaps).
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "model/CEqn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meaning {

struct LaidOut {
    qnlayout::FakeMetrics metrics;
    qnlayout::ScopedMetrics scope{&metrics};
    CEqn eqn;
    CEqLayout lay{eqn};
    std::vector<CEq*> characters;

    explicit LaidOut(const std::string& qnf) {
        CEq* root = eqn.eq_load(qnf, 0);
        EXPECT_NE(root, nullptr) << qnf;
        if (!root) return;
        eqn.eq_load_style_copy();
        eqn.SetContent(root, 0);
        lay.eq_check_all_math_style(eqn.m_Root);
        lay.eq_calc_all(eqn.m_Root);
        Collect(eqn.m_Root);
    }
    void Collect(CEq* n) {
        for (; n; n = n->m_Next) {
            if (n->m_Type == EQ_CHAR) characters.push_back(n);
            Collect(n->m_Child);
        }
    }
    // The room between the k-th character's advance and the next one's.
    long GapAfter(size_t k) const {
        if (k + 1 >= characters.size()) return -1000;
        return characters[k + 1]->m_Rect.left - characters[k]->m_Rect.right;
    }
    // Font name and face per character, "name/face" joined by blanks.
    std::string Fonts() {
        std::string out;
        for (CEq* c : characters) {
            if (!out.empty()) out += ' ';
            out += lay.font_name(c) + "/" + std::to_string(lay.font_face(c));
        }
        return out;
    }
};

} // namespace meaning
