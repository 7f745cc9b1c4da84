/*
 * Declares undoable actions that each remember one replaced setting rather than a whole equation,
 * except that a block alignment holds a copy of the block. The caller creates an action on an
 * editor and calls the Do that takes arguments; the Do without arguments does nothing here and
 * returns 0. After a successful Do, UnDo and ReDo are called in turn, and each one trades the held
 * value with the one in the tree. The stored node pointers are not owned.
 */
#pragma once
// One setting of a template, a box or a multi-line box, kept and swapped:
// alignments, a box's minimum-height mode, underline and line spacing, a
// fence's height step and a script box's alignment and base shift.
#include "actions/EditAction.h"

#include <vector>

// Works either on a selected block or on the one multi-line box or matrix around the caret; which
// of the two is settled in Do and followed by each later exchange.
class CAction_Alignment : public CEditAction {
public:
    explicit CAction_Alignment(CEqEdit* edit) : CEditAction(edit, ACTION_ALIGNMENT, 1) {}
    ~CAction_Alignment() override;
    // The block copy can outgrow the record itself, so its size is added to the fixed amount.
    std::size_t HeldBytes() const override { return kRecordBytes + BlockCopyBytes(m_Copy); }
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(unsigned int mask, EQALIGN_H h, EQALIGN_V v);
    unsigned char UnDo() override { return Exchange(ACTION_STATE_UNDONE); }
    unsigned char ReDo() override { return Exchange(ACTION_STATE_DONE); }

private:
    unsigned char Exchange(uint32_t state);
    // The selection at the time of Do, in the order start box, end box, start node, end node.
    // Filled only for a block.
    CEq* m_Sel[4] = {};
    // Owned, and freed by the destructor. Non-null also tells Exchange to take the block way, in
    // which the members below are not used.
    ed_block_copy_t* m_Copy = nullptr;
    CEq* m_Box = nullptr;
    CEq* m_CaretBox = nullptr;
    CEq* m_CaretNode = nullptr;
    // Hold the old values after Do and after a redo, and the replaced new ones after an undo.
    EQALIGN_V m_AlignV = 0;
    EQALIGN_H m_AlignH = EQALIGN_EQUAL;
    // A matrix's columns' own alignments, exchanged with theirs (the
    // columns of one matrix may differ).
    std::vector<EQALIGN_H> m_ColumnsH;
};

// The three template-alignment setters share one shape.
class CAction_TemplateAlign : public CEditAction {
public:
    // Selects the editor setter that Call uses and the argument given to the layout run.
    enum Family { kFence, kRoot, kLargeOp };
    CAction_TemplateAlign(CEqEdit* edit, ACTION_TYPE type, Family family, uint32_t initial)
        : CEditAction(edit, type, 1), m_Family(family), m_Align(initial) {}
    unsigned char Do() override { return 0; }
    unsigned char UnDo() override { return Exchange(ACTION_STATE_UNDONE); }
    unsigned char ReDo() override { return Exchange(ACTION_STATE_DONE); }

protected:
    // Protected so that each derived class offers it through a Do with its own alignment type.
    unsigned char Set(uint32_t value);

private:
    bool Call(uint32_t value, uint32_t& old);
    unsigned char Exchange(uint32_t state);
    Family m_Family;
    // Where the caret stood once the setter had succeeded; undo and redo return there, as the
    // setter is given no node.
    CEq* m_CaretBox = nullptr;
    CEq* m_CaretNode = nullptr;
    // The constructor's initial value stands only until a successful Set puts the replaced
    // alignment here.
    uint32_t m_Align;
};

class CAction_Fence_Alignment : public CAction_TemplateAlign {
public:
    explicit CAction_Fence_Alignment(CEqEdit* edit) : CAction_TemplateAlign(edit, ACTION_FENCE_ALIGNMENT, kFence, 3) {}
    virtual unsigned char Do(EQALIGN_FENCE a) { return Set(a); }
};
class CAction_Root_Alignment : public CAction_TemplateAlign {
public:
    explicit CAction_Root_Alignment(CEqEdit* edit) : CAction_TemplateAlign(edit, ACTION_ROOT_ALIGNMENT, kRoot, 0) {}
    virtual unsigned char Do(EQALIGN_TEMPLATE a) { return Set(a); }
};
class CAction_LargeOp_Alignment : public CAction_TemplateAlign {
public:
    explicit CAction_LargeOp_Alignment(CEqEdit* edit)
        : CAction_TemplateAlign(edit, ACTION_LARGEOP_ALIGNMENT, kLargeOp, 0) {}
    virtual unsigned char Do(EQALIGN_LARGEOP a) { return Set(a); }
};

class CAction_BoxHeight : public CEditAction {
public:
    explicit CAction_BoxHeight(CEqEdit* edit) : CEditAction(edit, ACTION_BOX_HEIGHT, 1) {}
    unsigned char Do() override { return 0; }
    // Acts on the caret's box and returns 0 when there is none or it already has this mode.
    virtual unsigned char Do(char mode);
    unsigned char UnDo() override;
    unsigned char ReDo() override;
    static char ReadMode(const CEq* box);
    static void WriteMode(CEq* box, char mode);

private:
    CEq* m_Box = nullptr;
    char m_Mode = 0;
};

class CAction_BoxUnderline : public CEditAction {
public:
    explicit CAction_BoxUnderline(CEqEdit* edit) : CEditAction(edit, ACTION_BOX_UNDERLINE, 1) {}
    unsigned char Do() override { return 0; }
    // Takes the box from the caller instead of the caret; a null box or an unchanged underline
    // gives 0.
    virtual unsigned char Do(CEq* box, BOX_UNDERLINE mode);
    unsigned char UnDo() override;
    unsigned char ReDo() override;
    static BOX_UNDERLINE ReadUnderline(const CEq* box);
    static void WriteUnderline(CEq* box, BOX_UNDERLINE mode);

private:
    CEq* m_Box = nullptr;
    BOX_UNDERLINE m_Underline = 0;
};

class CAction_LineSpacing : public CEditAction {
public:
    explicit CAction_LineSpacing(CEqEdit* edit) : CEditAction(edit, ACTION_LINE_SPACING, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(Measurement* above, Measurement* below);
    unsigned char UnDo() override { return Swap(ACTION_STATE_UNDONE); }
    unsigned char ReDo() override { return Swap(ACTION_STATE_DONE); }

private:
    // Returns 0 when no successful Do has set m_Box; the state is not checked.
    unsigned char Swap(uint32_t state);
    CEq* m_Box = nullptr;
    HUnit m_Above, m_Below;
};

class CAction_Fence_Height : public CEditAction {
public:
    explicit CAction_Fence_Height(CEqEdit* edit) : CEditAction(edit, ACTION_FENCE_HEIGHT, 1) {}
    unsigned char Do() override { return 0; }
    // Unlike the box actions, this has no test for an unchanged value: any non-null node gives a
    // done action.
    virtual unsigned char Do(CEq* node, short height);
    unsigned char UnDo() override { return Swap(ACTION_STATE_UNDONE); }
    unsigned char ReDo() override { return Swap(ACTION_STATE_DONE); }

private:
    unsigned char Swap(uint32_t state);
    CEq* m_Node = nullptr;
    short m_Height = 0;
};

class CAction_ScriptBox_Alignment : public CEditAction {
public:
    explicit CAction_ScriptBox_Alignment(CEqEdit* edit) : CEditAction(edit, ACTION_SCRIPTBOX_ALIGNMENT, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(CEq* node, char code, short shift);
    unsigned char UnDo() override { return Swap(ACTION_STATE_UNDONE); }
    unsigned char ReDo() override { return Swap(ACTION_STATE_DONE); }

private:
    unsigned char Swap(uint32_t state);
    CEq* m_Node = nullptr;
    // Code and shift always travel together, so one undo restores both even if Do changed only one
    // of them.
    char m_Code = 0;
    short m_Shift = 0;
};
