/*
 * Do, UnDo and ReDo all run the same swap between stored and live values, so the fields hold the
 * new values before a swap and the old ones after it. The m_State checks make undo and redo
 * alternate, since two swaps in a row would cancel out.
 */
#include "document/SettingExchangeAction.h"

#include "actions/CActionMgr.h"

#include <memory>
#include <utility>

CAction_SettingExchange::CAction_SettingExchange(CEqEdit* edit, ACTION_TYPE type) : CEditAction(edit, type, 1) {}

void CAction_SettingExchange::SetNode(CEq* node, std::int16_t face, std::uint32_t flags) {
    if (node) mNodes.push_back(NodeValues{node, face, flags});
}

void CAction_SettingExchange::SetNoUppercaseForWord(std::uint16_t value) {
    mHasSetting = true;
    mSetting = value;
}

void CAction_SettingExchange::Exchange() {
    CEqEdit& e = Ed();
    for (NodeValues& v : mNodes) {
        // The layout bits stay the node's own; only the attribute bits move.
        std::uint32_t keep = v.node->m_Flags & EQF_LAYOUT_STATE;
        // v.flags now holds the node's whole old word, layout bits included; the next line masks
        // those out, so stale layout bits never come back on undo.
        std::swap(v.flags, v.node->m_Flags);
        v.node->m_Flags = (v.node->m_Flags & ~std::uint32_t(EQF_LAYOUT_STATE)) | keep;
        std::int16_t old = std::int16_t(v.node->m_CharInfo.face);
        v.node->m_CharInfo.face = v.face;
        v.face = old;
    }
    if (mHasSetting) std::swap(mSetting, e.m_noUCVariableForWord);
    RelayoutAll();
    SetFlags(ED_FLAG_EDITED | ED_FLAG_STYLE_STALE);
    RefreshCaret();
}

unsigned char CAction_SettingExchange::Do() {
    RequireNew();
    Exchange();
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_SettingExchange::UnDo() {
    if (m_State != ACTION_STATE_DONE) throw kActionAssert;
    Exchange();
    m_State = ACTION_STATE_UNDONE;
    return 1;
}

unsigned char CAction_SettingExchange::ReDo() {
    if (m_State != ACTION_STATE_UNDONE) throw kActionAssert;
    Exchange();
    m_State = ACTION_STATE_DONE;
    return 1;
}

bool RunSettingExchange(CEqEdit& e, CAction_SettingExchange* raw) {
    // Takes ownership at once, so an empty action is deleted on the early return.
    std::unique_ptr<CAction_SettingExchange> action(raw);
    if (!action || action->Empty()) return false;
    action->Do();
    CActionMgr* mgr = e.m_ActionMgr;
    // Without a manager the change stands but can't be undone, and the action is deleted here.
    if (!mgr) return true;
    mgr->ResetRedoBuffer();
    mgr->SetTypingMerge(false);
    mgr->RegisterUndoAction(action.release());
    return true;
}
