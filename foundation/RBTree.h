#pragma once
// A red-black tree of payload pointers with unique keys, ordered by a
// caller's compare callback.
//
// Every tree is reached through a head node made by rb_make_node(): the head
// holds no payload, its left child is the root.  Insertion is top-down with
// colour splits on the way down (no parent pointers, no recursion); deletion
// replaces a node with two children by its in-order successor and, before a
// black leaf is unlinked, runs a top-down pass (rb_find_seed, rb_make_leaf)
// that makes that leaf red.
//
// compare(key, payload) is called with the key (or the new payload) first and
// a stored payload second: negative when the key orders before the payload.
// dispose(payload), when given, receives every payload that leaves the tree
// through rb_delete or rb_dispose.  Nodes come from new_ptr_clear, so running
// out of memory throws 1001.
#include "foundation/Memory.h"

#include <cstdint>

struct rb_tree_t {
    void* data;
    std::int16_t red;
    rb_tree_t* left;
    rb_tree_t* right;
};

using rb_compare_fn = short (*)(const void* key, const void* payload);
using rb_dispose_fn = void (*)(void* payload);

// A new zeroed node; used to make heads.
rb_tree_t* rb_make_node();
// The node whose payload compares equal to the key, or null.  Note: the
// node, not the payload; rb_find gives the payload.
rb_tree_t* rb_search(rb_tree_t* head, const void* key, rb_compare_fn compare);
// The stored payload that compares equal to the key, or null.
inline void* rb_find(rb_tree_t* head, const void* key, rb_compare_fn compare) {
    rb_tree_t* n = rb_search(head, key, compare);
    return n ? n->data : nullptr;
}
// True when inserted; false for a null argument or an equal stored payload
// (the caller keeps the payload then).
bool rb_insert(rb_tree_t* head, void* payload, rb_compare_fn compare);
// True when a node equal to the key was removed.
bool rb_delete(rb_tree_t* head, const void* key, rb_compare_fn compare, rb_dispose_fn dispose);
// Rotates the child of y on the key's side with its own child on the key's
// side; returns the node that took that child's place.
rb_tree_t* rb_rotate(rb_tree_t* head, rb_tree_t* y, const void* key, rb_compare_fn compare);
// The deletion pass (used by rb_delete).
rb_tree_t* rb_find_seed(rb_tree_t* head, const void* key, rb_compare_fn compare);
void rb_make_leaf(rb_tree_t* head, const void* key, rb_compare_fn compare);
// Frees the subtree under and including `node`, post-order, handing each
// payload to dispose when given.  With a head: the whole tree and the head.
void rb_dispose(rb_tree_t* node, rb_dispose_fn dispose);

// Visits the payloads in ascending order.
template <class F>
void rb_walk(const rb_tree_t* head, F&& visit) {
    // An explicit stack bounded by the tree's height (at most 2 log2(n + 1)).
    const rb_tree_t* stack[128];
    int depth = 0;
    const rb_tree_t* n = head ? head->left : nullptr;
    while (n || depth > 0) {
        while (n && depth < 128) {
            stack[depth++] = n;
            n = n->left;
        }
        n = stack[--depth];
        visit(n->data);
        n = n->right;
    }
}

// Owner of one tree with its two callbacks.
template <class T>
class HRBTree {
public:
    // The head is made by the first insertion: an owner that never holds a
    // payload (most equations' nudge registries) allocates nothing.
    HRBTree() = default;
    HRBTree(rb_compare_fn compare, rb_dispose_fn dispose) : m_Compare(compare), m_Dispose(dispose) {}
    virtual ~HRBTree() {
        if (m_Tree) rb_dispose(m_Tree, m_Dispose);
        m_Tree = nullptr;
    }
    HRBTree(const HRBTree&) = delete;
    HRBTree& operator=(const HRBTree&) = delete;

    // Empties the tree (payloads go to the dispose callback); the next
    // insertion makes a fresh head.
    void rb_init() {
        if (m_Tree) rb_dispose(m_Tree, m_Dispose);
        m_Tree = nullptr;
    }

    bool Insert(T* payload) {
        if (!m_Tree) m_Tree = rb_make_node();
        return rb_insert(m_Tree, payload, m_Compare);
    }
    T* Search(const void* key) const {
        rb_tree_t* n = rb_search(m_Tree, key, m_Compare);
        return n ? static_cast<T*>(n->data) : nullptr;
    }
    bool Delete(const void* key) { return rb_delete(m_Tree, key, m_Compare, m_Dispose); }
    bool IsEmpty() const { return !m_Tree || !m_Tree->left; }
    template <class F>
    void ForEach(F&& visit) const {
        rb_walk(m_Tree, [&](void* p) { visit(static_cast<T*>(p)); });
    }

    rb_tree_t* m_Tree = nullptr;
    rb_compare_fn m_Compare = nullptr;
    rb_dispose_fn m_Dispose = nullptr;
};
