/*
 * Builds an editor holding one short equation and hands out its parts by reference.
 */
#include "tests/app/TestEditor.h"

#include "actions/CActionMgr.h"
#include "editor/CEqEdit.h"

namespace qntest {

// Deleting needs the complete CEqEdit, which the header only declares.
void EditorDeleter::operator()(CEqEdit* e) const { delete e; }

EditorPtr MakeTestEditor() {
    EditorPtr ed(new CEqEdit);
    ed->m_ActionMgr->SetLimits(CActionMgr::kMaxDepth);
    const char* text = "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r\\B{\\C(x)}\r}\r";
    if (CEq* root = ed->eq_load(text, 0)) ed->SetContent(root, 1);
    // Cleared last, so a test's undo count starts at zero.
    ed->m_ActionMgr->Clear();
    return ed;
}

CEqn& EquationOf(CEqEdit& e) { return e; }
CActionMgr& ActionsOf(CEqEdit& e) { return *e.m_ActionMgr; }

} // namespace qntest
