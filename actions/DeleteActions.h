#pragma once
// The actions that take nodes out of the equation and keep them for undo:
// the deletion of the selection, the forward delete and the backspace.
// Nothing is copied: removed nodes are unlinked with their own links left as
// they were, linked back on undo, and freed with the action while they are
// out of the tree.
#include "actions/AutoStyleRecord.h"
#include "actions/EditAction.h"

// Puts `node` where `place` stands (parent, neighbours, first-child link or
// the equation's root); `place` keeps its own links.
void ReplaceNode(CEqEdit& e, CEq* place, CEq* node);

class CAction_BlockDelete : public CEditAction {
public:
    enum Mode : int32_t {
        kNone = 0,
        kLines = 1,          // lines removed inside a multi-line box
        kLinesCollapsed = 2, // the same, and the multi-line box gave way to its last line
        kRun = 3,            // a run of nodes of one box
        kMultiBox = 4,       // a whole multi-line box replaced by an empty box
        kContent = 5         // the whole content of one box
    };
    explicit CAction_BlockDelete(CEqEdit* edit) : CEditAction(edit, ACTION_BLOCKDELETE, 1) {}
    ~CAction_BlockDelete() override;
    std::size_t HeldBytes() const override;
    unsigned char Do() override;
    unsigned char UnDo() override;
    unsigned char ReDo() override;
    int32_t GetMode() const { return m_Mode; }
    // A run or a box's content without nudged nodes leaves the list of nudged nodes as it was.
    bool KeepsNudgedNodes() const override;
    // Deletes the selection exactly as its ends say, without moving an end
    // over a line break (used to take back what an action itself inserted).
    void SetExact(bool exact) { m_Exact = exact; }
    // Runs the style check on the words beside the gap, as the delete keys
    // and the cut do (a word the removal joins or cuts may become a function
    // name or stop being one); undo and redo give back the styles it changed.
    void SetRestyle(bool restyle) { m_Restyle = restyle; }

private:
    void CheckStyles();
    void Finish();
    void Relayout(CEq* first, CEq* last);
    void JoinLines();
    void TakePlace(CEq* node, CEq* place);
    bool m_Exact = false;
    bool m_Restyle = false;
    AutoStyleRecord m_Styles;
    int32_t m_Mode = kNone;
    CEq* m_KeptBox = nullptr;
    CEq* m_CaretNode = nullptr;
    CEq* m_RemovedBox = nullptr;
    CEq* m_SelStartBox = nullptr;
    CEq* m_SelEndBox = nullptr;
    CEq* m_SelStartNode = nullptr;
    CEq* m_SelEndNode = nullptr;
    CEq* m_FirstRemovedLine = nullptr;
    CEq* m_LowerLine = nullptr;
    CEq* m_FirstRemoved = nullptr;
    CEq* m_LastRemoved = nullptr;
};

// The forward delete and the backspace share their record.
class CAction_DeleteBase : public CEditAction {
public:
    enum Kind : int32_t {
        kSelection = 0, // the selection went through the nested block delete
        kNodes = 1,     // plain nodes removed from one box (a run that later keys extend)
        kJoinLines = 2, // two lines of a multi-line box joined
        kCollapse = 3,  // a two-line multi-line box turned into one box
        kAccent = 4,    // the last attached accent of a character removed
        kUnwrap = 5     // an accent template unwrapped (backspace)
    };
    using CEditAction::CEditAction;
    ~CAction_DeleteBase() override;
    std::size_t HeldBytes() const override;
    unsigned char UnDo() override;
    unsigned char ReDo() override;
    int32_t GetKind() const { return m_Kind; }
    // True when the next key of the same kind may extend this step: the step
    // removed plain nodes and nothing else.
    bool CanMerge() const { return m_State == ACTION_STATE_DONE && m_Kind == kNodes && !m_Delete; }
    // Plain nodes without nudged ones among them leave the list of nudged nodes as it was.
    bool KeepsNudgedNodes() const override;

protected:
    bool Forward() const { return m_Type == ACTION_DELETE; }
    bool DeleteSelection();
    bool RemoveAccent(CEq* ch);
    bool SelectTemplate(CEq* tpl);
    // The plain node beside the caret leaves the run it extends.
    void RemoveNode(CEq* node, CEq* box);
    bool Collapse(CEq* multi, CEq* first, CEq* caretNode);
    void CollapseAgain();
    void JoinInto(CEq* staying, CEq* removed);
    void Split();
    void Unwrap();
    void Rewrap();
    void FinalRefresh(uint32_t state);
    // Runs the style check on the words beside the place the key changed,
    // as typing does beside a new letter, and notes what it restyles.
    void CheckStyles();
    void CheckStylesAt(CEq* box, CEq* before);

    int32_t m_Kind = kSelection;
    CEq* m_Node1 = nullptr;
    CEq* m_Node2 = nullptr;
    CEq* m_Node3 = nullptr;
    CEq* m_FirstRemoved = nullptr;
    CEq* m_LastRemoved = nullptr;
    // Whether a node the run removed holds a nudge, noted as each leaves.
    bool m_RemovedNudged = false;
    CAction_BlockDelete* m_Delete = nullptr;
    // An unwrapped accent template: its box and the node before it.
    CEq* m_UnwrapBox = nullptr;
    CEq* m_UnwrapBefore = nullptr;
    // The letters beside the gap whose style the key changed.
    AutoStyleRecord m_Styles;
};

class CAction_Delete : public CAction_DeleteBase {
public:
    explicit CAction_Delete(CEqEdit* edit) : CAction_DeleteBase(edit, ACTION_DELETE, 1) {}
    unsigned char Do() override;
};

class CAction_BackDelete : public CAction_DeleteBase {
public:
    explicit CAction_BackDelete(CEqEdit* edit) : CAction_DeleteBase(edit, ACTION_BACKDELETE, 1) {}
    unsigned char Do() override;
};
