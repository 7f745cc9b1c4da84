#pragma once
// An editor whose edits must leave the geometry a full layout gives and the
// nudged nodes a walk over the whole tree finds.
#include <string>
#include <vector>

#include "EditFixture.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "tests/RelayoutGeometry.h"

// The nodes on the equation's list of nudged nodes, in list order.
inline std::vector<CEq*> ListedNudges(CEqn& e) {
    std::vector<CEq*> out;
    CEqNudgeList& list = e.m_NudgeList;
    for (CEqNudgeNode* it = list.Head()->m_Next; it && it != list.Tail(); it = it->m_Next) out.push_back(it->m_Node);
    return out;
}

// The node i places after first (null past the end).
inline CEq* Nth(CEq* first, int i) {
    while (first && i-- > 0) first = first->m_Next;
    return first;
}

// Whether every node's child index holds its children in order, and only them.
inline bool IndexesFollowTheLinks(CEq* n) {
    for (; n; n = n->m_Next) {
        unsigned i = 0;
        for (CEq* c = n->m_Child; c; c = c->m_Next, ++i)
            if (n->m_Array.At(i) != c) return false;
        if (n->m_Array.Count() != i || !IndexesFollowTheLinks(n->m_Child)) return false;
    }
    return true;
}

class RelayoutTest : public EditTest {
protected:
    // The geometry now, against a full layout of the same tree; the nudged
    // nodes listed, against a walk of the whole tree; the child indexes,
    // against the links.
    void ExpectWhole(const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_TRUE(IndexesFollowTheLinks(ed->m_Root));
        const qntest::NodeGeometry now = qntest::Geometry(ed->m_Root);
        const std::vector<CEq*> listed = ListedNudges(*ed);
        qntest::ExpectSameGeometry(now, qntest::FullLayoutGeometry(*ed, ed->m_Root));
        ed->eq_register_all_nudge(ed->m_Root);
        EXPECT_EQ(listed, ListedNudges(*ed));
    }
};
