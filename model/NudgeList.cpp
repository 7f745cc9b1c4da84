/*
 * Registers nodes through entries that sit in two structures at once, a tree searched by node
 * address and a chain between two sentinel ends. Add and Delete must change both, and the count,
 * together.
 */
#include "model/NudgeList.h"

#include <cstdint>

short rb_nudge_cmp(const void* key, const void* payload) {
    if (!key || !payload) return 0;
    // Compared as integers, since the language leaves the order of pointers to unrelated objects
    // unspecified.
    auto a = reinterpret_cast<uintptr_t>(static_cast<const CEqNudgeNode*>(key)->m_Node);
    auto b = reinterpret_cast<uintptr_t>(static_cast<const CEqNudgeNode*>(payload)->m_Node);
    return a > b ? 1 : (a < b ? -1 : 0);
}

void rb_nudge_free(void* payload) { delete static_cast<CEqNudgeNode*>(payload); }

CEqNudgeList::CEqNudgeList()
    : HRBTree<CEqNudgeNode>(rb_nudge_cmp, rb_nudge_free), m_Head(nullptr), m_Tail(nullptr), m_Count(0) {
    m_Head.m_Next = &m_Tail;
    m_Tail.m_Prev = &m_Head;
}

CEqNudgeList::~CEqNudgeList() = default;

bool CEqNudgeList::Add(CEq* node) {
    if (!node) return false;
    CEqNudgeNode* entry = new CEqNudgeNode(node);
    // The tree goes first: an entry it refuses is freed here, before the chain or count has
    // changed.
    if (!Insert(entry)) {
        delete entry;
        return false;
    }
    entry->m_Next = &m_Tail;
    entry->m_Prev = m_Tail.m_Prev;
    m_Tail.m_Prev->m_Next = entry;
    m_Tail.m_Prev = entry;
    ++m_Count;
    return true;
}

bool CEqNudgeList::Delete(CEq* node) {
    if (!node) return false;
    // The comparison reads only m_Node, so an unlinked entry on the stack serves as the key.
    CEqNudgeNode probe(node);
    CEqNudgeNode* found = Search(&probe);
    if (!found) return false;
    // Unlinked while the entry still exists; the sentinels give even a sole entry two neighbours,
    // so no null checks.
    found->m_Next->m_Prev = found->m_Prev;
    found->m_Prev->m_Next = found->m_Next;
    HRBTree<CEqNudgeNode>::Delete(&probe); // frees the entry
    --m_Count;
    return true;
}

bool CEqNudgeList::Delete_All() {
    // An empty registry stays as it is (a new equation's, given its content).
    if (m_Count == 0 && IsEmpty() && m_Head.m_Next == &m_Tail) return true;
    rb_init();
    m_Head.m_Next = &m_Tail;
    m_Tail.m_Prev = &m_Head;
    m_Count = 0;
    return true;
}

bool CEqNudgeList::Contains(CEq* node) const {
    if (!node) return false;
    CEqNudgeNode probe(node);
    return Search(&probe) != nullptr;
}
