#pragma once
// The undoable step that replaces every style setting of an equation at
// once: what it replaced is kept and swapped back on undo and again on redo.
#include "actions/EditAction.h"
#include "app/StyleSettings.h"

class CAction_ApplyStyleSettings : public CEditAction {
public:
    explicit CAction_ApplyStyleSettings(CEqEdit* edit) : CEditAction(edit, ACTION_DEFINE_STYLESET, 1) {}
    unsigned char Do() override { throw kActionAssert; }
    unsigned char Do(const EqStyleSettings& settings);
    unsigned char UnDo() override;
    unsigned char ReDo() override;

private:
    void Swap(uint32_t state);
    EqStyleSettings m_Other;
};
