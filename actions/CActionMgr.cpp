#include "actions/CActionMgr.h"

#include <algorithm>

#include "actions/ActionHooks.h"
#include "actions/CAction.h"
#include "foundation/Memory.h"
#include "model/CEqn.h"

CActionMgr::CActionMgr(CEqn* owner) : m_Owner(owner) { SetLimits(kDefaultDepth); }

CActionMgr::~CActionMgr() { Destroy(); }

// A slot is one pointer read or written in place: nothing between sizes the
// stack's block (MakeStack alone does), and the stacks are never sorted.
CAction* CActionMgr::Slot(const HArray<CAction*>& stack, unsigned i) {
    const Handle data = stack.GetDataHandle();
    if (!data || i >= stack.GetCount()) return nullptr;
    return reinterpret_cast<CAction* const*>(*data)[i];
}

void CActionMgr::PutSlot(HArray<CAction*>& stack, unsigned i, CAction* action) {
    const Handle data = stack.GetDataHandle();
    if (!data || i >= stack.GetCapacity()) return;
    reinterpret_cast<CAction**>(*data)[i] = action;
}

void CActionMgr::DropAll(HArray<CAction*>& stack, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        CAction* a = Slot(stack, i);
        PutSlot(stack, i, nullptr);
        if (a) m_HeldBytes -= std::min(m_HeldBytes, a->m_CountedBytes);
        delete a;
    }
}

std::size_t CActionMgr::Recount(CAction* action) {
    if (!action) return 0;
    m_HeldBytes -= std::min(m_HeldBytes, action->m_CountedBytes);
    action->m_CountedBytes = action->HeldBytes();
    m_HeldBytes += action->m_CountedBytes;
    return action->m_CountedBytes;
}

void CActionMgr::FitBudget() {
    while (m_ByteBudget != 0 && m_HeldBytes > m_ByteBudget && m_UndoCount > 1) {
        CAction* oldest = Slot(m_UndoStack, 0);
        PutSlot(m_UndoStack, 0, nullptr);
        // The empty slot goes to the top; every step moves down by one.
        m_UndoStack.RotateLeft();
        --m_UndoCount;
        if (oldest) m_HeldBytes -= std::min(m_HeldBytes, oldest->m_CountedBytes);
        delete oldest;
    }
}

void CActionMgr::SetByteBudget(std::size_t bytes) {
    m_ByteBudget = bytes;
    FitBudget();
}

bool CActionMgr::MakeStack(HArray<CAction*>& stack, unsigned depth) {
    try {
        if (!stack.Create(depth)) return false;
        CAction* none = nullptr;
        for (unsigned i = 0; i < depth; ++i)
            if (!stack.Append(&none, 1)) return false;
    } catch (unsigned) {
        stack.Destroy();
        return false;
    }
    return true;
}

unsigned char CActionMgr::SetLimits(unsigned int depth) {
    Destroy();
    if (depth < kMinDepth) depth = kMinDepth;
    if (depth > kMaxDepth) depth = kMaxDepth;
    if (!MakeStack(m_UndoStack, depth)) {
        m_UndoStack.Destroy();
        m_Limit = 0;
        return 0;
    }
    if (!MakeStack(m_RedoStack, depth)) {
        m_UndoStack.Destroy();
        m_RedoStack.Destroy();
        m_Limit = 0;
        return 0;
    }
    m_UndoCount = 0;
    m_RedoCount = 0;
    m_Limit = depth;
    return 1;
}

unsigned char CActionMgr::Destroy() {
    DropAll(m_UndoStack, m_UndoCount);
    DropAll(m_RedoStack, m_RedoCount);
    m_UndoStack.Destroy();
    m_RedoStack.Destroy();
    m_Limit = 0;
    m_UndoCount = 0;
    m_RedoCount = 0;
    m_TypingMerge = 0;
    m_HeldBytes = 0;
    return 1;
}

unsigned char CActionMgr::Clear() {
    DropAll(m_UndoStack, m_UndoCount);
    DropAll(m_RedoStack, m_RedoCount);
    m_UndoCount = 0;
    m_RedoCount = 0;
    m_TypingMerge = 0;
    m_HeldBytes = 0;
    Notify();
    return 1;
}

CAction* CActionMgr::GetLastUndoAction() const {
    return m_UndoCount == 0 ? nullptr : Slot(m_UndoStack, m_UndoCount - 1);
}

CAction* CActionMgr::TakeNewestUndoAction() {
    if (m_UndoCount == 0) return nullptr;
    CAction* action = Slot(m_UndoStack, m_UndoCount - 1);
    PutSlot(m_UndoStack, m_UndoCount - 1, nullptr);
    --m_UndoCount;
    m_TypingMerge = 0;
    m_HeldBytes -= std::min(m_HeldBytes, action->m_CountedBytes);
    action->m_CountedBytes = 0;
    return action;
}

CAction* CActionMgr::GetUndoAction(unsigned i) const { return i < m_UndoCount ? Slot(m_UndoStack, i) : nullptr; }
CAction* CActionMgr::GetRedoAction(unsigned i) const { return i < m_RedoCount ? Slot(m_RedoStack, i) : nullptr; }

unsigned char CActionMgr::ResetRedoBuffer() {
    DropAll(m_RedoStack, m_RedoCount);
    m_RedoCount = 0;
    Notify();
    return 1;
}

unsigned char CActionMgr::RegisterUndoAction(CAction* action) {
    if (!action) return 0;
    // A step handed over while the merge flag is still set is stored all the
    // same: dropping it would lose the only record of its nodes.
    m_TypingMerge = 0;
    if (m_Limit == 0 || !action->IsDone()) {
        delete action;
        return 0;
    }
    // The step below may have grown by merged keys since it was counted.
    if (m_UndoCount > 0) Recount(Slot(m_UndoStack, m_UndoCount - 1));
    action->m_CountedBytes = 0;
    if (m_UndoCount < m_Limit) {
        PutSlot(m_UndoStack, m_UndoCount, action);
        ++m_UndoCount;
    } else {
        // Full: the oldest step goes, the new one takes its slot and the array
        // turns left so that it ends up newest.
        CAction* oldest = Slot(m_UndoStack, 0);
        PutSlot(m_UndoStack, 0, action);
        m_UndoStack.RotateLeft();
        if (oldest) m_HeldBytes -= std::min(m_HeldBytes, oldest->m_CountedBytes);
        delete oldest;
    }
    Recount(action);
    FitBudget();
    Notify();
    return 1;
}

unsigned char CActionMgr::RegisterRedoAction(CAction* action) {
    if (!action || !action->IsUndone() || m_RedoCount >= m_Limit) return 0;
    PutSlot(m_RedoStack, m_RedoCount, action);
    ++m_RedoCount;
    action->m_CountedBytes = 0;
    Recount(action);
    Notify();
    return 1;
}

unsigned char CActionMgr::Undo() {
    if (m_UndoCount == 0) return 0;
    m_TypingMerge = 0;
    CAction* action = Slot(m_UndoStack, m_UndoCount - 1);
    if (!action->UnDo() || !action->IsUndone()) {
        // The step could not be taken back: it stays where it is, with its
        // nodes, and may be tried again.
        AfterStep(false);
        return 0;
    }
    PutSlot(m_UndoStack, m_UndoCount - 1, nullptr);
    --m_UndoCount;
    m_HeldBytes -= std::min(m_HeldBytes, action->m_CountedBytes);
    action->m_CountedBytes = 0;
    const bool keeps = action->KeepsNudgedNodes();
    if (!RegisterRedoAction(action)) delete action; // cannot happen: the counts leave room
    Notify();
    AfterStep(keeps);
    return 1;
}

unsigned char CActionMgr::Redo() {
    if (m_RedoCount == 0) return 0;
    m_TypingMerge = 0;
    CAction* action = Slot(m_RedoStack, m_RedoCount - 1);
    if (!action->ReDo() || !action->IsDone()) {
        AfterStep(false);
        return 0;
    }
    PutSlot(m_RedoStack, m_RedoCount - 1, nullptr);
    --m_RedoCount;
    m_HeldBytes -= std::min(m_HeldBytes, action->m_CountedBytes);
    action->m_CountedBytes = 0;
    const bool keeps = action->KeepsNudgedNodes();
    RegisterUndoAction(action);
    AfterStep(keeps);
    return 1;
}

void CActionMgr::Notify() {
    auto& h = qn_actions::hooks();
    if (h.setUndoRedoValue) h.setUndoRedoValue(m_UndoCount, m_RedoCount);
    if (h.markModified) h.markModified(m_Owner);
}

void CActionMgr::AfterStep(bool keptNudgedNodes) {
    // The step may have taken nudged nodes out of the tree or put them back.
    if (keptNudgedNodes) return;
    if (m_Owner) m_Owner->eq_register_all_nudge(m_Owner->m_Root);
}
