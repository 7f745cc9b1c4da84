/*
 * Declares one small action class per command, so that callers can run each through the same Do
 * call as an editing step. The moves share one implementation and differ only in the operation and
 * the selection end they pass to it. Select-all, view rate and the copies are built with the
 * undoable flag 0, and their UnDo and ReDo do no work. Cut passes 1 and owns a nested block
 * delete, which does the reversing and holds what that needs.
 */
#pragma once
// Commands that do not change the equation (caret moves, select-all, the
// view rate, copies), shaped as actions that run once and are never
// recorded; and Cut, which copies and then deletes through a nested block
// delete.
#include "actions/DeleteActions.h"

// One caret move: with a selection shown and not being extended, the
// selection collapses to one of its ends; otherwise the editor moves.
class CAction_Move : public CEditAction {
public:
    enum Op { kTop, kBottom, kHome, kEnd, kLeft, kRight, kUp, kDown };
    // toEnd matters only when a shown selection collapses; op is ignored in that case.
    CAction_Move(CEqEdit* edit, ACTION_TYPE type, Op op, bool toEnd)
        : CEditAction(edit, type, 0), m_Op(op), m_ToEnd(toEnd) {}
    unsigned char Do() override;
    unsigned char UnDo() override { return 0; }
    unsigned char ReDo() override { return 0; }

private:
    Op m_Op;
    bool m_ToEnd;
};

// Each use defines a class that fixes the type, the operation and the collapse end. Left, Up, Home
// and Top collapse to the beginning of the selection, Right, Down and End to its end.
#define QN_MOVE_ACTION(Name, Type, Op, ToEnd)                                                                          \
    class Name : public CAction_Move {                                                                                 \
    public:                                                                                                            \
        explicit Name(CEqEdit* edit) : CAction_Move(edit, Type, Op, ToEnd) {}                                          \
    };
QN_MOVE_ACTION(CAction_Top, ACTION_TOP, kTop, false)
QN_MOVE_ACTION(CAction_Home, ACTION_HOME, kHome, false)
QN_MOVE_ACTION(CAction_End, ACTION_END, kEnd, true)
QN_MOVE_ACTION(CAction_Left, ACTION_LEFT, kLeft, false)
QN_MOVE_ACTION(CAction_Right, ACTION_RIGHT, kRight, true)
QN_MOVE_ACTION(CAction_Up, ACTION_UP, kUp, false)
QN_MOVE_ACTION(CAction_Down, ACTION_DOWN, kDown, true)
#undef QN_MOVE_ACTION

class CAction_Bottom : public CAction_Move {
public:
    explicit CAction_Bottom(CEqEdit* edit) : CAction_Move(edit, ACTION_BOTTOM, kBottom, true) {}
    // Adds the RequireNew check that the macro-made moves do not have, which is why this class is
    // written out by hand.
    unsigned char Do() override {
        RequireNew();
        return CAction_Move::Do();
    }
    // Reports success without moving the caret back, where the other moves return 0.
    unsigned char UnDo() override { return 1; }
    unsigned char ReDo() override { return 1; }
};

class CAction_Select_All : public CEditAction {
public:
    explicit CAction_Select_All(CEqEdit* edit) : CEditAction(edit, ACTION_SELECT_ALL, 0) {}
    unsigned char Do() override;
    unsigned char UnDo() override { return 0; }
    unsigned char ReDo() override { return 0; }
};

class CAction_ViewRate : public CEditAction {
public:
    // Both limits are inclusive.
    static constexpr short kMinRate = 100;
    static constexpr short kMaxRate = 3200;
    explicit CAction_ViewRate(CEqEdit* edit) : CEditAction(edit, ACTION_VIEWRATE, 0) {}
    // A call through CAction carries no rate, so it changes nothing and reports failure. Callers
    // need the concrete type to reach the overload that takes one.
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(short rate);
    unsigned char UnDo() override { return 0; }
    unsigned char ReDo() override { return 0; }
};

// The copies: one editor operation each, reporting what it really did.
class CAction_CopyBase : public CEditAction {
public:
    using CEditAction::CEditAction;
    // Nothing in the equation needs reversing after a copy, so both calls succeed at once and
    // leave m_State as it was.
    unsigned char UnDo() override { return 1; }
    unsigned char ReDo() override { return 1; }
};

class CAction_Copy : public CAction_CopyBase {
public:
    explicit CAction_Copy(CEqEdit* edit) : CAction_CopyBase(edit, ACTION_COPY, 0) {}
    unsigned char Do() override;
};
class CAction_CopyAsTeX : public CAction_CopyBase {
public:
    explicit CAction_CopyAsTeX(CEqEdit* edit) : CAction_CopyBase(edit, ACTION_COPY_AS_TEX, 0) {}
    // The form without an argument refuses, because the copy needs its minimal setting; the LaTeX
    // copy does the same for its mode.
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(bool minimal);
};
class CAction_CopyAsLaTeX : public CAction_CopyBase {
public:
    explicit CAction_CopyAsLaTeX(CEqEdit* edit) : CAction_CopyBase(edit, ACTION_COPY_AS_LATEX, 0) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(int mode);
};
class CAction_CopyAsMathML : public CAction_CopyBase {
public:
    explicit CAction_CopyAsMathML(CEqEdit* edit) : CAction_CopyBase(edit, ACTION_COPY_AS_MATHML, 0) {}
    unsigned char Do() override;
};
class CAction_CopyAsAsciiMath : public CAction_CopyBase {
public:
    explicit CAction_CopyAsAsciiMath(CEqEdit* edit) : CAction_CopyBase(edit, ACTION_COPY_AS_ASCIIMATH, 0) {}
    unsigned char Do() override;
};
class CAction_CopyAsSpeechText : public CAction_CopyBase {
public:
    explicit CAction_CopyAsSpeechText(CEqEdit* edit) : CAction_CopyBase(edit, ACTION_COPY_AS_SPEECHTEXT, 0) {}
    unsigned char Do() override;
};
class CAction_CopyAsWolframAlpha : public CAction_CopyBase {
public:
    explicit CAction_CopyAsWolframAlpha(CEqEdit* edit) : CAction_CopyBase(edit, ACTION_COPY_AS_WOLFRAMALPHA, 0) {}
    unsigned char Do() override;
};

class CAction_Cut : public CEditAction {
public:
    explicit CAction_Cut(CEqEdit* edit) : CEditAction(edit, ACTION_CUT, 1) {}
    // Deleting null is harmless, so this also covers a cut whose Do failed or never ran.
    ~CAction_Cut() override { delete m_Delete; }
    // Adds the nested delete's bytes to this record's own 256: if the delete reports 1000, the cut
    // counts as 1256. Without this the undo manager's byte budget would miss the nodes the delete
    // keeps.
    std::size_t HeldBytes() const override { return kRecordBytes + (m_Delete ? m_Delete->HeldBytes() : 0); }
    unsigned char Do() override;
    unsigned char UnDo() override;
    unsigned char ReDo() override;

private:
    // Owned by this action. Null until Do succeeds, then kept through every undo and redo, since
    // both work by calling it.
    CAction_BlockDelete* m_Delete = nullptr;
};
