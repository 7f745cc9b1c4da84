#pragma once
// An undoable change of settings the editor has no entry point for: the
// face of the nodes carrying a template's large symbol, and the equation's
// no-uppercase-variable-for-word setting.  The action keeps the old values
// and exchanges them with the live ones on undo and redo; like every editing
// step it lays the equation out again and marks the document modified.
#include "actions/EditAction.h"

#include <vector>

class CAction_SettingExchange : public CEditAction {
public:
    CAction_SettingExchange(CEqEdit* edit, ACTION_TYPE type);

    // The new face and flag word of a node (kept with its old ones).
    void SetNode(CEq* node, std::int16_t face, std::uint32_t flags);
    // The new no-uppercase-variable-for-word setting.
    void SetNoUppercaseForWord(std::uint16_t value);
    bool Empty() const { return mNodes.empty() && !mHasSetting; }

    unsigned char Do() override;
    unsigned char UnDo() override;
    unsigned char ReDo() override;

private:
    void Exchange();
    struct NodeValues {
        CEq* node;
        std::int16_t face;
        std::uint32_t flags;
    };
    std::vector<NodeValues> mNodes;
    bool mHasSetting = false;
    std::uint16_t mSetting = 0;
};

// Runs the action as one undoable step of the editor; false (and nothing
// recorded) when it changes nothing.
bool RunSettingExchange(CEqEdit& editor, CAction_SettingExchange* action);
