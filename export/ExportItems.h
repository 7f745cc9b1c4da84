#pragma once
// The layout items of the vector exports: one item for every node that
// draws something, its rectangle made absolute (layout units, y downward,
// nudges included), kept in a red-black tree ordered by fcmp_epsf so that
// items drawn with the same settings (kind, nudge, font, size, face, colour)
// meet; items that compare equal are chained behind the first one.
//
// The gathering never changes the equation: every rectangle it makes
// absolute is put back before it returns.
#include "foundation/HRect.h"
#include "foundation/RBTree.h"

#include <string>

class CEq;
class CEqn;

namespace qn::exporter {

struct EPSF {
    HRect rcItem{};        // absolute rectangle of the node
    CEq* pNode = nullptr;  // never null in a stored item
    EPSF* hNext = nullptr; // the next item that compared equal, in insertion order
    // On the first item of a chain: its last item (null while it is alone),
    // so that an item joins a long chain without walking it.
    EPSF* hLast = nullptr;
    // The node's font name, looked up once when the gathering stores the
    // item (empty with fontNameKnown false: looked up on each comparison).
    std::string fontName;
    bool fontNameKnown = false;
};

// The order of items: -1 when a sorts before b, 1 after, 0 equal.  Reads the
// node's font name through the exporters' accessors of the equation `eqn`.
short fcmp_epsf(CEqn* eqn, const EPSF* a, const EPSF* b);

// An item tree of one equation; frees its items when destroyed.
class ExportItems {
public:
    explicit ExportItems(CEqn* eqn);
    ~ExportItems();
    ExportItems(const ExportItems&) = delete;
    ExportItems& operator=(const ExportItems&) = delete;

    // Gathers the items of the node and everything under it; `origin` is the
    // absolute box of its parent (the writers pass the top node's own box).
    // False for a null node.
    bool epsf_gather(CEq* node, HRect origin);
    // Gathers the whole laid-out equation (its top node with its own box as origin).
    bool gather_all();

    rb_tree_t* tree() const { return m_Tree; }
    size_t count() const { return m_Count; }
    // Visits every item in order: each key, then its chain.
    template <class F>
    void walk(F&& visit) const {
        rb_walk(m_Tree, [&](void* p) {
            for (EPSF* i = static_cast<EPSF*>(p); i; i = i->hNext) visit(*i);
        });
    }

private:
    bool gather(CEq* node, HRect origin, int depth);
    void add(CEq* node, const HRect& rect);

    CEqn* m_Eqn;
    rb_tree_t* m_Tree;
    size_t m_Count = 0;
};

// Frees an item with its chain; gives null.
EPSF* free_epsf(EPSF* item);
// Frees a tree and all its chains.
void epsf_dispose(rb_tree_t* tree);

} // namespace qn::exporter
