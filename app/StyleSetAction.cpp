/*
 * Applies a full set of style settings to an equation as one undo step. ApplyStyleSettings
 * compares, runs the action and hands it to the undo manager; the action keeps the settings that
 * are not in force and exchanges them with the equation's on each undo or redo.
 */
#include "app/StyleSetAction.h"

#include "actions/ActionHooks.h"
#include "actions/CActionMgr.h"
#include "app/StyleSetTarget.h"
#include "editor/EditorTypes.h"

#include <new>

unsigned char CAction_ApplyStyleSettings::Do(const EqStyleSettings& settings) {
    RequireNew();
    // Must be taken before PutInto overwrites the equation, or undo would have nothing to return
    // to.
    m_Other = EqStyleSettings::FromEquation(Ed());
    settings.PutInto(Ed());
    SetFlags(ED_FLAG_STYLE_STALE);
    RelayoutAll();
    SetFlags(ED_FLAG_STYLE_STALE | ED_FLAG_EDITED);
    m_State = ACTION_STATE_DONE;
    return 1;
}

void CAction_ApplyStyleSettings::Swap(uint32_t state) {
    EqStyleSettings now = EqStyleSettings::FromEquation(Ed());
    m_Other.PutInto(Ed());
    m_Other = now;
    SetFlags(ED_FLAG_STYLE_STALE);
    RelayoutAll();
    SetFlags(ED_FLAG_STYLE_STALE | ED_FLAG_EDITED);
    m_State = state;
    if (auto& h = qn_actions::hooks(); h.updateToolbar) h.updateToolbar();
}

unsigned char CAction_ApplyStyleSettings::UnDo() {
    // Swap works the same in both directions, so only the state checks here and in ReDo keep the
    // two alternating.
    if (m_State != ACTION_STATE_DONE) throw kActionAssert;
    Swap(ACTION_STATE_UNDONE);
    return 1;
}

unsigned char CAction_ApplyStyleSettings::ReDo() {
    if (m_State != ACTION_STATE_UNDONE) throw kActionAssert;
    Swap(ACTION_STATE_DONE);
    return 1;
}

CEqn* StyleSetEquation(StyleSetTarget& target) {
    CEqEdit* ed = target.StyleSetEditor();
    return ed && ed->m_Root ? ed : nullptr;
}

bool ApplyStyleSettings(StyleSetTarget& target, const EqStyleSettings& settings) {
    CEqEdit* ed = target.StyleSetEditor();
    if (!ed || !ed->m_Root) return false;
    if (SameStyleSettings(EqStyleSettings::FromEquation(*ed), settings)) return false;
    auto* action = new (std::nothrow) CAction_ApplyStyleSettings(ed);
    if (!action) return false;
    try {
        action->Do(settings);
    } catch (...) {
        // The action is not registered yet, so it still belongs to this function.
        delete action;
        throw;
    }
    if (CActionMgr* mgr = ed->m_ActionMgr) {
        mgr->ResetRedoBuffer();
        mgr->SetTypingMerge(false);
        mgr->RegisterUndoAction(action);
    } else {
        // Without an undo manager the change stays in the equation but cannot be undone.
        delete action;
    }
    target.StyleSettingsChanged();
    return true;
}
