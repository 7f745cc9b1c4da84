#pragma once
// Small walks over the equation tree that the editor's operations share.
#include "model/CEq.h"

namespace qn_editor {

// True when `node` lies in the subtree of `root` (children, accents, matrix
// lines and phantom contents included).
bool ed_in_tree(CEq* root, CEq* node);
// The last child of a node (null when it has none).
CEq* ed_last_child(CEq* node);
// Number of children of a node by its links.
unsigned ed_child_count(CEq* node);
// The child at an index by the links (null past the end).
CEq* ed_child_at(CEq* node, unsigned index);
// True for a template or a character: the parent kinds of a unit node.
inline bool ed_is_unit_parent(const CEq* n) { return n && (n->m_Type == EQ_TEMPLATE || n->m_Type == EQ_CHAR); }
// Rebuilds the child index of a box after its children changed.
void ed_reindex(CEq* node);

} // namespace qn_editor
