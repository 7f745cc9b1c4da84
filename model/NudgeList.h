#pragma once
// The registry of an equation's nudged nodes: a red-black tree keyed by node
// address for lookups, and a chain in the order of registration for walking.
#include "foundation/RBTree.h"

class CEq;

class CEqNudgeNode {
public:
    explicit CEqNudgeNode(CEq* node) : m_Node(node), m_Prev(nullptr), m_Next(nullptr) {}
    virtual ~CEqNudgeNode() = default;
    CEq* m_Node;
    CEqNudgeNode* m_Prev;
    CEqNudgeNode* m_Next;
};

// Orders entries by the address of their node.
short rb_nudge_cmp(const void* key, const void* payload);
// Deletes an entry that leaves the tree.
void rb_nudge_free(void* payload);

class CEqNudgeList : public HRBTree<CEqNudgeNode> {
public:
    CEqNudgeList();
    ~CEqNudgeList() override;
    CEqNudgeList(const CEqNudgeList&) = delete;
    CEqNudgeList& operator=(const CEqNudgeList&) = delete;

    bool Add(CEq* node);
    bool Delete(CEq* node);
    bool Delete_All();
    bool Contains(CEq* node) const;
    unsigned Count() const { return m_Count; }

    // Walk: from Head()->m_Next until Tail().
    CEqNudgeNode* Head() { return &m_Head; }
    CEqNudgeNode* Tail() { return &m_Tail; }

private:
    CEqNudgeNode m_Head;
    CEqNudgeNode m_Tail;
    unsigned m_Count;
};
