#pragma once
// Changes of what a template is, keeping its slots: limits beside or over
// and under, a fixed or stretchy integral sign, a frame style, a large
// operator's symbol, a fence's delimiters (or no fence), and a horizontal
// brace with or without its label slot.  Undo and redo run the same
// exchange.
#include "actions/EditAction.h"

class CAction_KindChange : public CEditAction {
public:
    using CEditAction::CEditAction;
    unsigned char UnDo() override { return Exchange(ACTION_STATE_UNDONE); }
    unsigned char ReDo() override { return Exchange(ACTION_STATE_DONE); }

protected:
    // Records the caret (and, with `selection`, the selection, which is then
    // switched off).
    void Record(bool selection);
    unsigned char Finish(uint32_t state);
    // The change itself, run by Do (first) and by undo and redo.
    virtual bool Swap() = 0;

private:
    unsigned char Exchange(uint32_t state);
    bool m_HasSel = false;
    CEq* m_Sel[4] = {};
    CEq* m_CaretBox = nullptr;
    CEq* m_CaretNode = nullptr;
};

class CAction_Change_Limit_Position : public CAction_KindChange {
public:
    explicit CAction_Change_Limit_Position(CEqEdit* edit) : CAction_KindChange(edit, ACTION_CHANGE_LIMIT_POSITION, 1) {}
    unsigned char Do() override;
    static EQTEMP Partner(EQTEMP kind);

protected:
    bool Swap() override;

private:
    CEq* m_Template = nullptr;
};

class CAction_Change_Variable_Integral : public CAction_KindChange {
public:
    explicit CAction_Change_Variable_Integral(CEqEdit* edit)
        : CAction_KindChange(edit, ACTION_CHANGE_VARIABLE_INTEGRAL, 1) {}
    unsigned char Do() override;

protected:
    bool Swap() override;

private:
    CEq* m_Sign = nullptr;
    // The sign's other form: node kind, per-kind value, code and count.
    EQTYPE m_OtherType = 0;
    uint32_t m_OtherSub = 0;
    uint32_t m_OtherCode = 0;
    int32_t m_OtherCount = 0;
};

class CAction_Change_Frame_Type : public CAction_KindChange {
public:
    explicit CAction_Change_Frame_Type(CEqEdit* edit) : CAction_KindChange(edit, ACTION_CHANGE_FRAME_TYPE, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(BOX_STYLE style);

protected:
    bool Swap() override;

private:
    CEq* m_Frame = nullptr;
    BOX_STYLE m_Other = -1;
};

class CAction_Change_LargeOp : public CAction_KindChange {
public:
    explicit CAction_Change_LargeOp(CEqEdit* edit) : CAction_KindChange(edit, ACTION_CHANGE_LARGEOP, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(CEq* op, unsigned int symbol);

protected:
    bool Swap() override;

private:
    CEq* m_Op = nullptr;
    unsigned int m_Other = 0;
};

class CAction_Change_Fence_Type : public CAction_KindChange {
public:
    explicit CAction_Change_Fence_Type(CEqEdit* edit) : CAction_KindChange(edit, ACTION_CHANGE_FENCE_TYPE, 1) {}
    ~CAction_Change_Fence_Type() override;
    std::size_t HeldBytes() const override;
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(EQVARIABLE left, EQVARIABLE right);

protected:
    bool Swap() override;

private:
    bool Remove();
    void PutBack();
    CEq* m_Template = nullptr;
    CEq* m_Second = nullptr; // a second delimiter kept out of the template
    EQTEMP m_OtherKind = 0;
    int64_t m_OtherLeft = -1;
    int64_t m_OtherRight = -1;
    // A removed fence: its content copied into its place, and its neighbours.
    bool m_Removed = false;
    bool m_Out = false; // the template is out of the tree
    CEq* m_Copy = nullptr;
    CEq* m_FirstIn = nullptr; // the copied content while it stands in the fence's place
    CEq* m_LastIn = nullptr;
    CEq* m_Box = nullptr;
    CEq* m_Before = nullptr;
    CEq* m_After = nullptr;
};

class CAction_Change_Horizontal_Fence : public CAction_KindChange {
public:
    explicit CAction_Change_Horizontal_Fence(CEqEdit* edit)
        : CAction_KindChange(edit, ACTION_CHANGE_HORIZONTAL_FENCE, 1) {}
    ~CAction_Change_Horizontal_Fence() override;
    std::size_t HeldBytes() const override { return kRecordBytes + DetachedBytes(m_Label); }
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(EQVARIABLE over, EQVARIABLE under, bool label);

protected:
    bool Swap() override;

private:
    CEq* m_Template = nullptr;
    CEq* m_Brace = nullptr;
    CEq* m_Label = nullptr; // the label slot while it is out of the template
    EQTEMP m_OtherKind = 0;
    EQVARIABLE m_OtherShape = 0;
};
