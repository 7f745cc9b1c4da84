// Small walks over the equation tree that the editor's operations share.
#include "editor/EditorTree.h"

#include "model/CEqn.h"

namespace qn_editor {

bool ed_in_tree(CEq* root, CEq* node) {
  if (!root || !node) return false;
  // Walk up from the node: every link of a live node leads to its parent,
  // accents to their character, matrix lines and phantom contents to their
  // owner.
  for (CEq* n = node; n; n = n->m_Parent)
    if (n == root) return true;
  return false;
}

CEq* ed_last_child(CEq* node) {
  if (!node || !node->m_Child) return nullptr;
  CEq* c = node->m_Child;
  while (c->m_Next) c = c->m_Next;
  return c;
}

unsigned ed_child_count(CEq* node) {
  unsigned n = 0;
  for (CEq* c = node ? node->m_Child : nullptr; c; c = c->m_Next) ++n;
  return n;
}

CEq* ed_child_at(CEq* node, unsigned index) {
  CEq* c = node ? node->m_Child : nullptr;
  while (c && index--) c = c->m_Next;
  return c;
}

void ed_reindex(CEq* node) {
  if (node) CEqn::eq_reset_array(node);
}

}  // namespace qn_editor
