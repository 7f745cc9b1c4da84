/*
 * Bundles several finished actions into one undo record. StActionGroup swaps the editor's manager
 * for a private one, so steps recorded meanwhile land there; Commit swaps the real one back,
 * drains those steps and hands it a single record. CAction_Group owns its parts and, when one
 * fails to undo or redo, rolls back the ones already moved.
 */
#include "actions/ActionGroup.h"

#include "editor/CEqEdit.h"

#include <algorithm>
#include <new>

CAction_Group::CAction_Group(CEqEdit* edit, ACTION_TYPE type) : CAction(edit, type, 1) {}

CAction_Group::~CAction_Group() {
    for (CAction* a : mParts) delete a;
}

std::size_t CAction_Group::HeldBytes() const {
    std::size_t bytes = kRecordBytes;
    for (const CAction* a : mParts) bytes += a->HeldBytes();
    return bytes;
}

void CAction_Group::Add(CAction* done) {
    if (!done) return;
    mParts.push_back(done);
    m_State = ACTION_STATE_DONE;
}

unsigned char CAction_Group::Do() { return mParts.empty() ? 0 : 1; }

unsigned char CAction_Group::UnDo() {
    if (m_State != ACTION_STATE_DONE) return 0;
    // With parts 0, 1 and 2, if part 0 fails after 2 and 1 were undone, 1 and then 2 are redone,
    // and the state stays done.
    for (std::size_t i = mParts.size(); i-- > 0;) {
        if (mParts[i]->UnDo()) continue;
        for (std::size_t j = i + 1; j < mParts.size(); ++j) mParts[j]->ReDo();
        return 0;
    }
    m_State = ACTION_STATE_UNDONE;
    return 1;
}

unsigned char CAction_Group::ReDo() {
    if (m_State != ACTION_STATE_UNDONE) return 0;
    for (std::size_t i = 0; i < mParts.size(); ++i) {
        if (mParts[i]->ReDo()) continue;
        for (std::size_t j = i; j-- > 0;) mParts[j]->UnDo();
        return 0;
    }
    m_State = ACTION_STATE_DONE;
    return 1;
}

StActionGroup::StActionGroup(CEqEdit& edit, ACTION_TYPE type)
    : mEdit(edit), mReal(edit.m_ActionMgr), mPrivate(&edit), mType(type) {
    mPrivate.SetLimits(CActionMgr::kMaxDepth);
    mPrivate.SetByteBudget(0);
    mEdit.m_ActionMgr = &mPrivate;
}

StActionGroup::~StActionGroup() { Commit(); }

bool StActionGroup::Commit() {
    // A second call, such as the destructor's after an explicit Commit, stops here.
    if (!mOpen) return false;
    mOpen = false;
    mEdit.m_ActionMgr = mReal;
    std::vector<CAction*> steps;
    while (CAction* a = mPrivate.TakeNewestUndoAction()) steps.push_back(a);
    if (steps.empty()) return false;
    // The steps came out newest first; the group needs them oldest first, because its UnDo walks
    // from the back.
    std::reverse(steps.begin(), steps.end());
    if (!mReal) {
        for (CAction* a : steps) delete a;
        return true;
    }
    CAction* record = steps.front();
    if (steps.size() > 1) {
        auto* group = new (std::nothrow) CAction_Group(&mEdit, mType);
        if (!group) {
            for (CAction* a : steps) delete a;
            return false;
        }
        for (CAction* a : steps) group->Add(a);
        record = group;
    }
    mReal->ResetRedoBuffer();
    mReal->SetTypingMerge(false);
    return mReal->RegisterUndoAction(record) != 0;
}
