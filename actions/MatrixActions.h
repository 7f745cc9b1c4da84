#pragma once
// The shape of a matrix: a row or column added next to the caret's cell or
// deleted, or the whole matrix replaced by one of another size.  The change
// is made on a copy that takes the matrix's place; the action keeps the
// untouched matrix, and undo and redo swap the two.
#include "actions/EditAction.h"

class CAction_MatrixBase : public CEditAction {
public:
    using CEditAction::CEditAction;
    ~CAction_MatrixBase() override;
    std::size_t HeldBytes() const override { return kRecordBytes + DetachedBytes(m_Kept); }
    unsigned char UnDo() override { return Swap(ACTION_STATE_UNDONE); }
    unsigned char ReDo() override { return Swap(ACTION_STATE_DONE); }

protected:
    // The matrix around the caret and the caret's cell position in it.
    bool Locate(CEq*& matrix, int& column, int& row);
    void SaveState();
    // Puts a deep copy in the matrix's place; the copy becomes the live one.
    bool Begin(CEq* matrix);
    // After a failure on the copy: the original goes back.
    void Abandon();
    unsigned char Finish(int column, int row);

    CEq* m_Live = nullptr;
    CEq* m_Kept = nullptr;

private:
    unsigned char Swap(uint32_t state);
    CEq* m_Sel[4] = {};
    CEq* m_CaretBox = nullptr;
    CEq* m_CaretNode = nullptr;
    uint8_t m_Blocking = 0;
};

class CAction_Matrix_Add : public CAction_MatrixBase {
public:
    explicit CAction_Matrix_Add(CEqEdit* edit) : CAction_MatrixBase(edit, ACTION_MATRIX_ADD, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(EQMATRIX_ROW_COL which, unsigned char before);
};

class CAction_Matrix_Del : public CAction_MatrixBase {
public:
    explicit CAction_Matrix_Del(CEqEdit* edit) : CAction_MatrixBase(edit, ACTION_MATRIX_DEL, 1) {}
    unsigned char Do() override { return 0; }
    virtual unsigned char Do(EQMATRIX_ROW_COL which);
};

class CAction_Matrix_Change : public CAction_MatrixBase {
public:
    explicit CAction_Matrix_Change(CEqEdit* edit) : CAction_MatrixBase(edit, ACTION_MATRIX_CHANGE, 1) {}
    unsigned char Do() override { return 0; }
    // Swaps the new matrix (which the action then owns) into the old one's
    // place and carries the old cells over.
    virtual unsigned char Do(CEq* oldMatrix, CEq* newMatrix);
};

// Whether a row or a column may be added to or deleted from the matrix
// around the caret (the commands' enabling).
bool MatrixCanAdd(CEqEdit& e, EQMATRIX_ROW_COL which);
bool MatrixCanDelete(CEqEdit& e, EQMATRIX_ROW_COL which);
