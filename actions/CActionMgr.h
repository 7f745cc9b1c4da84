#pragma once
// The undo and redo stacks of one editor.
//
// Each stack is an array of exactly `depth limit` slots; the count says how
// many of the lowest slots are in use (oldest in slot 0) and every slot above
// it holds null.  The manager owns every action it holds.  Invariants: every
// undo action is done, every redo action is undone, and the two counts
// together never exceed the depth limit.
//
// Besides the depth, the steps held are bounded in bytes: when what the
// undo and redo steps keep (CAction::HeldBytes) passes the byte budget, the
// oldest undo steps are dropped until it fits again or only the newest
// step is left.  A long session of typing and clearing thus keeps a
// bounded history whatever the depth allows.
#include <cstddef>
#include <cstdint>

#include "foundation/HArray.h"

class CAction;
class CEqn;

class CActionMgr {
public:
    static constexpr unsigned kDefaultDepth = 10;
    static constexpr unsigned kMinDepth = 1;
    static constexpr unsigned kMaxDepth = 999;
    // The bytes the steps of one editor may keep: a few tens of thousands
    // of deleted nodes.
    static constexpr std::size_t kDefaultByteBudget = std::size_t(8) << 20;

    explicit CActionMgr(CEqn* owner = nullptr);
    virtual ~CActionMgr();
    CActionMgr(const CActionMgr&) = delete;
    CActionMgr& operator=(const CActionMgr&) = delete;

    // The equation the actions work on: its view is told about changes and its
    // nudged nodes are registered again after every undo and redo.
    void SetOwner(CEqn* owner) { m_Owner = owner; }
    CEqn* GetOwner() const { return m_Owner; }

    // Drops every action and makes both stacks `depth` slots (clamped to
    // 1..999).  False when an array cannot be made: the depth is then 0 and
    // every later registration is refused safely.
    unsigned char SetLimits(unsigned int depth);
    // Drops every action and both arrays; depth, counts and merge flag 0.
    unsigned char Destroy();
    // Drops every action; counts and merge flag 0; notifies.
    unsigned char Clear();
    // The newest undo action, or null.
    CAction* GetLastUndoAction() const;
    // Takes the newest undo action off the stack and hands it to the caller
    // (who owns it from then on); null when there is none.
    CAction* TakeNewestUndoAction();
    // Drops every redo action; notifies.
    unsigned char ResetRedoBuffer();
    // Pushes a done action, dropping the oldest when the stack is full.  The
    // manager takes the action in every case: one it cannot keep (not done, or
    // no stack) is destroyed and false returned.
    unsigned char RegisterUndoAction(CAction* action);
    // Pushes an undone action; false (the action not taken) for a null action,
    // one that is not undone, or a full redo stack.
    unsigned char RegisterRedoAction(CAction* action);
    // Undoes the newest step.  False when there is nothing to undo or the
    // step's UnDo failed; a failed step stays on the undo stack, done, with
    // everything it keeps.
    unsigned char Undo();
    // Redoes the step undone last; false when there is none or its ReDo
    // failed (it then stays on the redo stack).
    unsigned char Redo();

    // The byte budget (0: none, the depth alone bounds the steps).  A smaller
    // budget drops the oldest undo steps at once.
    void SetByteBudget(std::size_t bytes);
    std::size_t GetByteBudget() const { return m_ByteBudget; }
    // What the held steps keep, as counted when each was last registered
    // (the newest undo step is counted again at every registration, since
    // typing and deleting keys merge into it).
    std::size_t GetHeldBytes() const { return m_HeldBytes; }

    unsigned GetDepthLimit() const { return m_Limit; }
    unsigned GetUndoCount() const { return m_UndoCount; }
    unsigned GetRedoCount() const { return m_RedoCount; }
    // Slot i of either stack (null outside the counts).
    CAction* GetUndoAction(unsigned i) const;
    CAction* GetRedoAction(unsigned i) const;

    // The typing-merge flag: set while the newest undo action may absorb the
    // next keystroke of its kind.
    bool GetTypingMerge() const { return m_TypingMerge != 0; }
    void SetTypingMerge(bool on) { m_TypingMerge = on ? 1 : 0; }

private:
    void Notify();
    // After undoing or redoing a step: whether the step kept the nudged nodes
    // where they were (false for a step that failed).
    void AfterStep(bool keptNudgedNodes);
    static CAction* Slot(const HArray<CAction*>& stack, unsigned i);
    static void PutSlot(HArray<CAction*>& stack, unsigned i, CAction* action);
    void DropAll(HArray<CAction*>& stack, unsigned count);
    // Counts `action` again and returns its bytes.
    std::size_t Recount(CAction* action);
    // Drops the oldest undo steps while over the budget, keeping the newest.
    void FitBudget();
    static bool MakeStack(HArray<CAction*>& stack, unsigned depth);

    unsigned m_Limit = 0;
    unsigned m_UndoCount = 0;
    unsigned m_RedoCount = 0;
    uint8_t m_TypingMerge = 0;
    std::size_t m_ByteBudget = kDefaultByteBudget;
    std::size_t m_HeldBytes = 0;
    HArray<CAction*> m_UndoStack;
    HArray<CAction*> m_RedoStack;
    CEqn* m_Owner;
};
