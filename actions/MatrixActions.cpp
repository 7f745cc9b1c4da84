/*
 * Adds or deletes a matrix row or column at the caret's cell, or replaces a whole matrix, as
 * undoable edits. A matrix is stored by column: its children are EQ_ROWBOX nodes whose children
 * are the cells, so a row edit has to visit each column. Each Do saves caret and selection, puts a
 * second matrix into the tree, edits only that one and ends in Finish; adding and deleting go back
 * through Abandon when a step fails. m_Live is the matrix in the tree, m_Kept the one outside it,
 * which the action owns, and Swap exchanges them for undo and redo.
 */
#include "actions/MatrixActions.h"

#include "model/CEqn.h"
#include "model/NodeFactory.h"

namespace {

// Counts from 0 and gives null for a null parent or an index past the last child, so nested calls
// need no check in between.
CEq* ChildAt(CEq* parent, int n) {
    CEq* c = parent ? parent->m_Child : nullptr;
    for (int i = 0; c && i < n; ++i) c = c->m_Next;
    return c;
}

bool FindCell(CEqEdit& e, CEq*& matrix, CEq*& cell, int& column, int& row) {
    matrix = CEqn::eq_find_template(e.m_CurrentBox, EQTEMP_MATRIX);
    if (!matrix) return false;
    // A cell is what a column holds: a plain box, or a pile of lines when the
    // caret is in a cell of several lines.
    cell = e.m_CurrentBox;
    // Climbs to the nearest box held directly by a column; a caret deep inside a fraction in a
    // cell still ends at that cell.
    while (cell && !((cell->m_Type == EQ_BOX || cell->m_Type == EQ_MULTIBOX) && cell->m_Parent &&
                     cell->m_Parent->m_Type == EQ_ROWBOX))
        cell = cell->m_Parent;
    // The cell's column must hang directly under the template found above, otherwise the indices
    // would describe a different matrix.
    if (!cell || cell->m_Parent->m_Parent != matrix) return false;
    column = 0;
    for (CEq* c = matrix->m_Child; c && c != cell->m_Parent; c = c->m_Next) ++column;
    row = 0;
    for (CEq* r = cell->m_Parent->m_Child; r && r != cell; r = r->m_Next) ++row;
    // If the counting loop ran off the end of the list, ChildAt gives null here and the lookup
    // fails instead of returning a bad index.
    return ChildAt(matrix, column) == cell->m_Parent;
}

void EmptyLine(MATRIX_LINE& l, bool free) {
    if (free && l.m_Line) eq_dispose_all(l.m_Line);
    l = MATRIX_LINE{0, 0, nullptr};
}

// Line records after an insertion at index i of the other axis.
void WidenSpans(MatrixLines& table, int count, int i) {
    if (!table.Made()) return;
    MATRIX_LINE* lines = table.EditAll();
    for (int k = 0; k < count && k < EQ_MATRIX_MAX; ++k) {
        MATRIX_LINE& l = lines[k];
        if (!l.m_Line) continue;
        // With i = 1, a line spanning 2..3 becomes 3..4, one spanning 1..1 grows to 1..2, and one
        // spanning 0..0 stays as it is.
        if (l.m_From > i) ++l.m_From;
        if (l.m_To >= i) ++l.m_To;
    }
}

// Line records after the deletion of index i of the other axis, which now
// has `remaining` entries.
void NarrowSpans(MatrixLines& table, int count, int i, int remaining) {
    if (!table.Made()) return;
    MATRIX_LINE* lines = table.EditAll();
    for (int k = 0; k < count && k < EQ_MATRIX_MAX; ++k) {
        MATRIX_LINE& l = lines[k];
        if (!l.m_Line) continue;
        if (l.m_From >= remaining) {
            EmptyLine(l, true);
            continue;
        }
        if (l.m_From > i) {
            --l.m_From;
            --l.m_To;
        } else if (l.m_To >= i) {
            --l.m_To;
        }
        // A line that covered only the deleted index has nothing left: with i = 1 and two entries
        // remaining, 1..1 becomes 1..0 and is freed, while 0..2 just shrinks to 0..1.
        if (l.m_From > l.m_To) EmptyLine(l, true);
    }
}

// Records from i on move up one place; record i becomes empty.
void OpenRecord(MatrixLines& table, int count, int i) {
    // The shift writes lines[count], so a full table has to be left alone.
    if (count >= EQ_MATRIX_MAX || !table.Made()) return;
    MATRIX_LINE* lines = table.EditAll();
    // Runs from the top so that no record is overwritten before it is copied: with count 3 and i =
    // 1, record 2 goes to 3, then record 1 to 2.
    for (int k = count; k > i; --k) lines[k] = lines[k - 1];
    // The line pointer has moved to record i + 1; leaving it here too would give one line two
    // owners.
    lines[i] = MATRIX_LINE{0, 0, nullptr};
}

// Record i goes (its line freed); the ones after it move down.
void CloseRecord(MatrixLines& table, int count, int i) {
    if (!table.Made()) return;
    MATRIX_LINE* lines = table.EditAll();
    EmptyLine(lines[i], true);
    for (int k = i; k + 1 < count && k + 1 < EQ_MATRIX_MAX; ++k) lines[k] = lines[k + 1];
    // After the shift the last record still repeats the one before it, so it is cleared without
    // freeing the line, which now belongs to its new place. The count passed in is the one before
    // the deletion.
    if (count - 1 >= 0 && count - 1 < EQ_MATRIX_MAX) lines[count - 1] = MATRIX_LINE{0, 0, nullptr};
}

CEq* NewCell() {
    CEq* box = eq_create_node_box(EQBOX_NORMAL);
    if (box) box->m_Size = EQSIZE_FULL;
    return box;
}

} // namespace

// Applies the same limit as CAction_Matrix_Add::Do, and is false when the caret is in no matrix
// cell.
bool MatrixCanAdd(CEqEdit& e, EQMATRIX_ROW_COL which) {
    CEq *matrix, *cell;
    int c, r;
    if (!FindCell(e, matrix, cell, c, r)) return false;
    const MATRIX_INFO* mi = matrix->GetMatrixInfo();
    return (which == EQMATRIX_COL ? mi->m_Columns : mi->m_Rows) < EQ_MATRIX_MAX;
}

bool MatrixCanDelete(CEqEdit& e, EQMATRIX_ROW_COL which) {
    CEq *matrix, *cell;
    int c, r;
    if (!FindCell(e, matrix, cell, c, r)) return false;
    const MATRIX_INFO* mi = matrix->GetMatrixInfo();
    return (which == EQMATRIX_COL ? mi->m_Columns : mi->m_Rows) > 1;
}

// Only the matrix outside the tree is freed; m_Live belongs to the equation. This holds after undo
// as well, because Swap exchanges the two pointers along with the nodes.
CAction_MatrixBase::~CAction_MatrixBase() {
    if (m_Kept) FreeDetached(m_Kept);
}

bool CAction_MatrixBase::Locate(CEq*& matrix, int& column, int& row) {
    CEq* cell;
    return FindCell(Ed(), matrix, cell, column, row);
}

// Has to run before the matrix is exchanged, while the editor still points at the nodes of the
// original; Abandon and the first undo restore from here.
void CAction_MatrixBase::SaveState() {
    CEqEdit& e = Ed();
    m_Sel[0] = e.m_BlockStartBox;
    m_Sel[1] = e.m_BlockEndBox;
    m_Sel[2] = e.m_BlockStartNode;
    m_Sel[3] = e.m_BlockEndNode;
    m_CaretBox = e.m_CurrentBox;
    m_CaretNode = e.m_CurrentNode;
    m_Blocking = e.m_Blocking;
}

bool CAction_MatrixBase::Begin(CEq* matrix) {
    CEq* copy = CEqEdit::ed_copy_node(matrix);
    if (!copy) return false;
    if (!Ed().ed_swap_node(matrix, copy)) {
        eq_dispose_all(copy);
        return false;
    }
    // Set only once the exchange has worked, so after a failed Begin the destructor does not free
    // a matrix that is still in the tree.
    m_Live = copy;
    m_Kept = matrix;
    return true;
}

void CAction_MatrixBase::Abandon() {
    CEqEdit& e = Ed();
    // Both pointers are cleared after the exchange back, since m_Kept is in the tree again and the
    // destructor must not free it.
    if (m_Live && m_Kept && e.ed_swap_node(m_Live, m_Kept)) {
        FreeDetached(m_Live);
        m_Live = nullptr;
        m_Kept = nullptr;
    }
    e.m_CurrentBox = m_CaretBox;
    e.m_CurrentNode = m_CaretNode;
}

unsigned char CAction_MatrixBase::Finish(int column, int row) {
    CEqEdit& e = Ed();
    // The indices are those of the edited matrix, so callers pass the position after the insertion
    // or deletion.
    CEq* cell = ChildAt(ChildAt(m_Live, column), row);
    // A cell of several lines (a pile) takes the caret in its first line:
    // the caret always stands in a box.
    while (cell && cell->m_Type == EQ_MULTIBOX) cell = cell->m_Child;
    if (cell && cell->m_Type == EQ_BOX) {
        e.m_CurrentBox = cell;
        e.m_CurrentNode = cell->m_Child;
    }
    CEqn::eq_reset_all_array(m_Live);
    e.m_Blocking = 0;
    // The old selection may point into the matrix that has just left the tree, so it is dropped;
    // SaveState has kept it for undo.
    e.m_BlockStartBox = e.m_BlockEndBox = e.m_BlockStartNode = e.m_BlockEndNode = nullptr;
    RelayoutAll();
    e.ed_set_current_index();
    e.ed_set_caret_pos();
    e.ed_set_ref_caret_pos();
    SetFlags(0x01 | 0x08);
    m_State = ACTION_STATE_DONE;
    return 1;
}

unsigned char CAction_MatrixBase::Swap(uint32_t state) {
    if (!m_Live || !m_Kept || !m_Edit) return 0;
    CEqEdit& e = Ed();
    // The present caret and selection are read first and stored below in place of the saved ones.
    // Undo thus brings back the state before the edit, and the following redo the state that undo
    // found.
    CEq* sel[4] = {e.m_BlockStartBox, e.m_BlockEndBox, e.m_BlockStartNode, e.m_BlockEndNode};
    CEq* caretBox = e.m_CurrentBox;
    CEq* caretNode = e.m_CurrentNode;
    const uint8_t blocking = e.m_Blocking;
    if (!e.ed_swap_node(m_Live, m_Kept)) return 0;
    std::swap(m_Live, m_Kept);
    e.m_BlockStartBox = m_Sel[0];
    e.m_BlockEndBox = m_Sel[1];
    e.m_BlockStartNode = m_Sel[2];
    e.m_BlockEndNode = m_Sel[3];
    if (m_CaretBox) e.m_CurrentBox = m_CaretBox;
    e.m_CurrentNode = m_CaretNode;
    e.m_Blocking = m_Blocking;
    for (int i = 0; i < 4; ++i) m_Sel[i] = sel[i];
    m_CaretBox = caretBox;
    m_CaretNode = caretNode;
    m_Blocking = blocking;
    RelayoutAll();
    e.ed_set_current_index();
    e.ed_set_caret_pos();
    e.ed_set_ref_caret_pos();
    SetFlags(0x01 | 0x08);
    m_State = state;
    return 1;
}

unsigned char CAction_Matrix_Add::Do(EQMATRIX_ROW_COL which, unsigned char before) {
    CEq* matrix;
    int c, r;
    if (!Locate(matrix, c, r)) return 0;
    MATRIX_INFO* old = matrix->GetMatrixInfo();
    const bool column = which == EQMATRIX_COL;
    // The line tables hold 32 records: a 33rd row or column is refused.
    if ((column ? old->m_Columns : old->m_Rows) >= EQ_MATRIX_MAX) return 0;
    SaveState();
    if (!Begin(matrix)) return 0;
    // The counts and line tables changed from here on are the copy's; the original must keep its
    // own for undo.
    MATRIX_INFO* mi = m_Live->GetMatrixInfo();
    if (column) {
        CEq* at = ChildAt(m_Live, c);
        CEq* col = eq_create_node();
        if (!col || !at) {
            // The new column is not linked into the copy yet, so Abandon would not free it.
            if (col) eq_dispose_all(col);
            Abandon();
            return 0;
        }
        col->m_Type = EQ_ROWBOX;
        col->m_AlignH = mi->m_AlignH;
        col->m_AlignV = mi->m_AlignV;
        col->m_Size = EQSIZE_FULL;
        // One cell for each existing row, because row edits look up the same row index in every
        // column.
        for (int i = 0; i < mi->m_Rows; ++i) {
            CEq* cell = NewCell();
            if (!cell) {
                eq_dispose_all(col);
                Abandon();
                return 0;
            }
            eq_append_child(col, cell);
        }
        if (before)
            eq_set_insert_prev(at, col);
        else
            eq_set_insert_next(at, col);
        // OpenRecord needs the column count from before the insertion, so the count is raised only
        // afterwards.
        OpenRecord(mi->m_ColLine, mi->m_Columns, c);
        WidenSpans(mi->m_RowLine, mi->m_Rows, c);
        ++mi->m_Columns;
        // The caret goes into the new column: adding after column 1 puts it in column 2, adding
        // before it in column 1, which the new column now occupies.
        return Finish(before ? c : c + 1, r);
    }
    for (CEq* col = m_Live->m_Child; col; col = col->m_Next) {
        if (col->m_Type != EQ_ROWBOX) continue;
        CEq* at = ChildAt(col, r);
        CEq* cell = at ? NewCell() : nullptr;
        if (!cell) {
            Abandon(); // the cells made so far go with the copy
            return 0;
        }
        if (before)
            eq_set_insert_prev(at, cell);
        else
            eq_set_insert_next(at, cell);
    }
    OpenRecord(mi->m_RowLine, mi->m_Rows, r);
    WidenSpans(mi->m_ColLine, mi->m_Columns, r);
    ++mi->m_Rows;
    return Finish(c, before ? r : r + 1);
}

unsigned char CAction_Matrix_Del::Do(EQMATRIX_ROW_COL which) {
    CEq* matrix;
    int c, r;
    if (!Locate(matrix, c, r)) return 0;
    MATRIX_INFO* old = matrix->GetMatrixInfo();
    const bool column = which == EQMATRIX_COL;
    // The only row or column leaves no cell for the caret: refused.
    if ((column ? old->m_Columns : old->m_Rows) <= 1) return 0;
    SaveState();
    if (!Begin(matrix)) return 0;
    MATRIX_INFO* mi = m_Live->GetMatrixInfo();
    if (column) {
        CEq* col = ChildAt(m_Live, c);
        if (!col) {
            Abandon();
            return 0;
        }
        // Unlinked from its neighbours before it is freed, so that neither they nor the matrix
        // keep a pointer to it.
        if (col->m_Prev)
            col->m_Prev->m_Next = col->m_Next;
        else
            m_Live->m_Child = col->m_Next;
        if (col->m_Next) col->m_Next->m_Prev = col->m_Prev;
        FreeDetached(col);
        CloseRecord(mi->m_ColLine, mi->m_Columns, c);
        // The order matters: CloseRecord takes the old count, NarrowSpans the number of columns
        // left.
        --mi->m_Columns;
        NarrowSpans(mi->m_RowLine, mi->m_Rows, c, mi->m_Columns);
        // The caret stays at the same index, now held by the next column, or steps back if the
        // last one went: deleting column 2 of three puts it in column 1.
        return Finish(c < mi->m_Columns ? c : mi->m_Columns - 1, r);
    }
    for (CEq* col = m_Live->m_Child; col; col = col->m_Next) {
        if (col->m_Type != EQ_ROWBOX) continue;
        CEq* cell = ChildAt(col, r);
        if (!cell) continue;
        if (cell->m_Prev)
            cell->m_Prev->m_Next = cell->m_Next;
        else
            col->m_Child = cell->m_Next;
        if (cell->m_Next) cell->m_Next->m_Prev = cell->m_Prev;
        FreeDetached(cell);
    }
    CloseRecord(mi->m_RowLine, mi->m_Rows, r);
    --mi->m_Rows;
    NarrowSpans(mi->m_ColLine, mi->m_Columns, r, mi->m_Rows);
    return Finish(c, r < mi->m_Rows ? r : mi->m_Rows - 1);
}

unsigned char CAction_Matrix_Change::Do(CEq* oldMatrix, CEq* newMatrix) {
    auto isMatrix = [](CEq* m) {
        return m && m->m_Type == EQ_TEMPLATE && m->m_SubType == EQTEMP_MATRIX && m->m_Child &&
               m->m_Child->m_Type == EQ_ROWBOX;
    };
    // A refusal here, or a failed exchange below, leaves m_Live and m_Kept unset, so the action
    // does not own newMatrix and the caller still has it.
    if (!isMatrix(oldMatrix) || !isMatrix(newMatrix)) return 0;
    SaveState();
    if (!Ed().ed_swap_node(oldMatrix, newMatrix)) return 0;
    m_Live = newMatrix;
    m_Kept = oldMatrix;
    const MATRIX_INFO* a = oldMatrix->GetMatrixInfo();
    const MATRIX_INFO* b = newMatrix->GetMatrixInfo();
    // Only the area common to both sizes is carried over: from 3 columns by 2 rows to 2 by 4, two
    // columns of two cells are copied and the other cells stay as newMatrix brought them.
    const int cols = std::min(a->m_Columns, b->m_Columns);
    const int rows = std::min(a->m_Rows, b->m_Rows);
    for (int c = 0; c < cols; ++c) {
        CEq* oc = ChildAt(oldMatrix, c);
        CEq* nc = ChildAt(newMatrix, c);
        if (!oc || !nc) break;
        for (int r = 0; r < rows; ++r) {
            CEq* ocell = ChildAt(oc, r);
            CEq* ncell = ChildAt(nc, r);
            if (!ocell || !ncell) break;
            // The cells are copied, not moved, because undo puts the old matrix back whole. If a
            // copy fails, the new matrix keeps its own cell there.
            CEq* copy = CEqEdit::ed_copy_node(ocell);
            if (!copy) continue;
            copy->m_Parent = nc;
            copy->m_Prev = ncell->m_Prev;
            copy->m_Next = ncell->m_Next;
            if (ncell->m_Prev)
                ncell->m_Prev->m_Next = copy;
            else
                nc->m_Child = copy;
            if (ncell->m_Next) ncell->m_Next->m_Prev = copy;
            FreeDetached(ncell);
        }
    }
    return Finish(0, 0);
}
