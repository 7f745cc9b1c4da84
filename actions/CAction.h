#pragma once
// The action base: one editing step that can do, undo and redo itself.
//
// An action works on one editor and owns whatever it keeps in order to
// reverse itself (detached nodes, nested actions, saved values); its
// destructor frees them according to the action's state.
#include <cstddef>
#include <cstdint>

#include "actions/ActionKinds.h"

class CEqEdit;

class CAction {
public:
    CAction(CEqEdit* edit, ACTION_TYPE type, unsigned char undoable)
        : m_Undoable(undoable), m_State(ACTION_STATE_NEW), m_Type(type), m_Edit(edit) {}
    virtual ~CAction() = default;
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    // Performs the step; true on success (state done).
    virtual unsigned char Do() = 0;
    // Reverses a done step; true on success (state undone).
    virtual unsigned char UnDo() = 0;
    // Performs an undone step again; true on success (state done).
    virtual unsigned char ReDo() = 0;

    ACTION_TYPE GetType() const { return m_Type; }
    uint32_t GetState() const { return m_State; }
    bool IsUndoable() const { return m_Undoable != 0; }
    bool IsDone() const { return m_State == ACTION_STATE_DONE; }
    bool IsUndone() const { return m_State == ACTION_STATE_UNDONE; }
    CEqEdit* GetEdit() const { return m_Edit; }
    // True when the step, done, undone or redone, neither takes nudged nodes
    // out of the tree nor puts any back, so the equation's list of nudged
    // nodes stays as it is.  False unless an action knows it.
    virtual bool KeepsNudgedNodes() const { return false; }
    // An estimate of the heap the step keeps in order to undo or redo itself
    // in its present state: its own record and every node out of the tree it
    // owns (what its destructor would free).  Nodes in the tree are not the
    // step's and are not counted.
    virtual std::size_t HeldBytes() const { return kRecordBytes; }
    // What one step's own record is counted as (the object and its small
    // vectors).
    static constexpr std::size_t kRecordBytes = 256;

protected:
    unsigned char m_Undoable;
    uint32_t m_State;
    ACTION_TYPE m_Type;
    CEqEdit* m_Edit;

private:
    friend class CActionMgr;
    // What the undo manager holding the step counted for it when it last
    // looked (HeldBytes then).
    std::size_t m_CountedBytes = 0;
};
