#pragma once
// The common ground of the actions that work on an editor: access to the
// editor, the end of every editing step (layout, change flags, caret), and
// the freeing of nodes that an action keeps out of the tree.
#include <cstdint>

#include "actions/CAction.h"
#include "editor/CEqEdit.h"

// The exception that marks a broken invariant (an action run in the wrong
// state, a missing editor).
inline constexpr uint32_t kActionAssert = 0x61737274; // 'asrt'

class CEditAction : public CAction {
public:
    using CAction::CAction;

protected:
    CEqEdit& Ed() const;
    CActionMgr* Mgr() const { return m_Edit ? m_Edit->m_ActionMgr : nullptr; }
    void ClearTypingMerge() const;
    // Throws the invariant exception unless the action has an editor and is
    // still new.
    void RequireNew() const;

    // Marks every node for layout (set bits `needs`, clear laid-out and drawn)
    // and lays the whole equation out.
    void RelayoutAll(uint32_t needs = 0x500) const;
    // Marks the subtree of `changed` (and its ancestors) for layout and lays
    // out only what is marked.
    void RelayoutFrom(CEq* changed) const;
    // Marks one box (with its ancestors) whose children changed, and the
    // given run of nodes that came back into it with the neighbours that
    // depend on it (a script beside it), then lays out only what is marked.
    void RelayoutBox(CEq* box, CEq* first = nullptr, CEq* last = nullptr) const;
    // As RelayoutBox, and every child of the box is fixed again from its own
    // content: a node that takes its geometry from a neighbour (a script
    // template from its base) follows when the neighbour went or came back.
    void RelayoutRow(CEq* box, CEq* first = nullptr, CEq* last = nullptr) const;
    // Lays out only what is already marked.
    void LayoutMarked() const;
    // The row `box` lost the nodes after `before` (its first ones when null),
    // or got back the run first..last: it is placed again from the change on
    // (as RelayoutRow when the row cannot be, e.g. it holds no node now);
    // the row's plain vertical bars pair up anew.
    void RelayoutGap(CEq* box, CEq* before) const;
    void RelayoutRun(CEq* box, CEq* first, CEq* last) const;
    // The caret's derived state: index, style, caret rectangle, remembered x.
    void RefreshCaret() const;
    void SetFlags(uint8_t bits) const { Ed().m_EdFlags |= bits; }

    // Selection helpers.
    void SelectRange(CEq* startBox, CEq* endBox, CEq* startNode, CEq* endNode) const;
    void ClearSelection() const;
    void PlaceCaret(CEq* box, CEq* node) const;
};

// Whether any node of the chain from `first` to `last` (to its end when
// last is null), or anything inside them, is nudged.
bool RunHoldsNudges(const CEq* first, const CEq* last);

// Frees a node that is out of the tree with its subtree, after clearing the
// links that still name tree nodes (parent and siblings), so that only its
// own subtree goes.
void FreeDetached(CEq* node);
// Frees a chain from `first` along the next links, up to and including
// `last` (or to its end when last is null).
void FreeDetachedRun(CEq* first, CEq* last);

// What FreeDetached(node) and FreeDetachedRun(first, last) would free, as an
// estimate of the heap (nodes and their side records); NodeBytes is one
// node alone (a shell whose children are not its own).
std::size_t NodeBytes();
std::size_t DetachedBytes(const CEq* node);
std::size_t DetachedRunBytes(const CEq* first, const CEq* last);
// What ed_dispose_block_copy would free of a selection snapshot.
std::size_t BlockCopyBytes(const ed_block_copy_t* copy);
// Frees a selection snapshot an action holds (none: nothing), its copied
// nodes with it; as an action's destructor calls it, it throws nothing.
void FreeBlockCopy(ed_block_copy_t* copy);
