#pragma once
// An editor for the application's tests, kept behind functions: a test that
// includes the framework's headers cannot include the editor's.
#include <memory>

class CEqEdit;
class CEqn;
class CActionMgr;

namespace qntest {

struct EditorDeleter {
    void operator()(CEqEdit* e) const;
};
using EditorPtr = std::unique_ptr<CEqEdit, EditorDeleter>;

// An editor holding "x", with a deep undo stack and nothing to undo.
EditorPtr MakeTestEditor();
CEqn& EquationOf(CEqEdit& e);
CActionMgr& ActionsOf(CEqEdit& e);

} // namespace qntest
