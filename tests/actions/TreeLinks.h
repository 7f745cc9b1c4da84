#pragma once
// The check of an equation tree's links that the undo property test and the
// undo fuzz target share: every chain starts without a previous node, each
// node's neighbours point back at it, every child names its box as parent,
// and no chain is longer than the nodes there can be (a chain closed on
// itself would never end).
#include "model/CEq.h"

namespace qntest {

// Null when the tree is sound, else what is wrong.
inline const char* TreeLinkFault(CEq* root) {
    constexpr long kMaxNodes = 1L << 20;
    if (root && root->m_Prev) return "root has a previous node";
    long seen = 0;
    const char* fault = nullptr;
    auto walk = [&](auto&& self, CEq* first, CEq* parent) -> void {
        if (first && first->m_Prev) fault = "chain start has a previous node";
        for (CEq* n = first; n && !fault; n = n->m_Next) {
            if (++seen > kMaxNodes)
                fault = "a chain closed on itself";
            else if (n->m_Parent != parent)
                fault = "a child names another parent";
            else if (n->m_Next && n->m_Next->m_Prev != n)
                fault = "next node does not point back";
            else
                self(self, n->m_Child, n);
        }
    };
    walk(walk, root, root ? root->m_Parent : nullptr);
    return fault;
}

} // namespace qntest
