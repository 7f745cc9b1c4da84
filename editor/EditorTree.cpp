// Small walks over the equation tree that the editor's operations share.
#include "editor/EditorTree.h"

#include "model/CEqn.h"

namespace qn_editor {

bool ed_in_tree(CEq* root, CEq* node) {
    if (!root || !node) return false;
    // Searched from the root down, never read through `node`: a remembered
    // pointer may name a node that an edit has freed since.
    if (root == node) return true;
    if (root->m_Type == EQ_CHAR)
        for (CEq* a = root->GetAccentInfo().m_First; a; a = a->m_NextAccent)
            if (a == node) return true;
    if (root->m_Type == EQ_TEMPLATE && root->HasMatrixInfo()) {
        const MATRIX_INFO* mi = root->GetMatrixInfo();
        for (const MATRIX_LINE& l : mi->m_RowLine)
            if (l.m_Line == node) return true;
        for (const MATRIX_LINE& l : mi->m_ColLine)
            if (l.m_Line == node) return true;
    }
    if (root->m_Phantom && ed_in_tree(root->m_Phantom, node)) return true;
    for (CEq* c = root->m_Child; c; c = c->m_Next)
        if (ed_in_tree(c, node)) return true;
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

} // namespace qn_editor
