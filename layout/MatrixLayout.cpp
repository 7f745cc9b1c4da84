// Matrix: cells aligned per column, rows on common baselines, columns side by
// side, and the partition lines between rows and columns.
#include <algorithm>
#include <cstdlib>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"

using namespace qnlayout;

// Lays out a matrix node from the grid of cells held by its column slots. Rows are measured first,
// so that their tops can be worked out from shared baselines; cells then move within their
// columns, and the columns are set from left to right. Partition lines come last because they are
// placed from the finished row and column extents. Cell rects are relative to their column, while
// column and line rects are relative to the matrix. An incomplete grid ends the work before a cell
// is moved.
void CEqLayout::eq_fix_matrix(CEq* t) {
    if (!t || !t->m_Child) return;
    MATRIX_INFO* mi = t->GetMatrixInfo();
    if (!mi) return;
    // The counts index the fixed arrays below, so they must stay within EQ_MATRIX_MAX.
    const int R = std::clamp<int>(mi->m_Rows, 0, EQ_MATRIX_MAX);
    const int C = std::clamp<int>(mi->m_Columns, 0, EQ_MATRIX_MAX);
    if (R == 0 || C == 0) return;
    float p = level_pts(t->m_Size);
    // At least one unit thick, so a small size cannot round the line away.
    long u = std::max<long>(static_cast<long>(sp(kMatrixLineStroke, p)), 1);
    eq_get_char_info(t);
    long fh = ci_ascent(t) + ci_descent(t);
    long r17 = rsp(kMatrixRowPitch, p), r18 = rsp(kMatrixColumnGap, p), r20 = rsp(kMatrixRowLineExtension, p),
         r21 = rsp(kMatrixColumnLineExtension, p), r93 = rsp(kMatrixRowGap, p);

    CEq* col[EQ_MATRIX_MAX] = {};
    CEq* cell[EQ_MATRIX_MAX][EQ_MATRIX_MAX] = {};
    int cols = 0;
    for (; cols < C; ++cols) {
        CEq* c = slot(t, static_cast<unsigned>(cols));
        if (!c) break;
        int r = 0;
        for (; r < R; ++r) {
            CEq* e = c->m_Array.At(static_cast<unsigned>(r));
            if (!e) break;
            cell[r][cols] = e;
        }
        if (r < R) return;
        col[cols] = c;
    }
    if (cols < C) return;

    long b[EQ_MATRIX_MAX][EQ_MATRIX_MAX] = {};
    long B[EQ_MATRIX_MAX], K[EQ_MATRIX_MAX], H[EQ_MATRIX_MAX], top[EQ_MATRIX_MAX];
    // Each column keeps its own horizontal alignment (a pasted array's
    // "rlc"); the alignment commands set every column at once.
    for (int c = 0; c < C; ++c) {
        col[c]->m_AlignV = mi->m_AlignV;
        eq_fix_align(col[c], col[c]->m_AlignH);
    }
    long F = 0;
    for (int r = 0; r < R; ++r) {
        B[r] = K[r] = H[r] = -2147483647L;
        for (int c = 0; c < C; ++c) {
            b[r][c] = cell[r][c]->m_Baseline;
            B[r] = std::max(B[r], b[r][c]);
        }
        for (int c = 0; c < C; ++c) {
            // How far the cell drops to bring its baseline to the row's: baselines 10 and 14 give
            // drops of 4 and 0.
            long s = B[r] - b[r][c];
            K[r] = std::max<long>(K[r], s + cell[r][c]->m_Frame.bottom);
            H[r] = std::max<long>(H[r], s + hgt(cell[r][c]));
            F = std::max<long>(F, cell[r][c]->m_Rect.right);
        }
    }
    top[0] = 0;
    for (int r = 0; r + 1 < R; ++r) {
        long E = H[r] > fh ? K[r] : H[r];
        // The larger of two demands wins: baselines r17 apart, or r93 clear below the row's extent
        // E. With B of 10 then 14, r17 = 30, E = 20 and r93 = 5, the step is max(26, 25) = 26,
        // which puts the baselines at 10 and 40.
        top[r + 1] = top[r] + std::max(B[r] - B[r + 1] + r17, E + r93);
    }
    for (int c = 0; c < C; ++c) {
        for (int r = 0; r < R; ++r) {
            CEq* e = cell[r][c];
            long want;
            if (mi->m_AlignV == 2)
                want = top[r] + K[r] - e->m_Frame.bottom;
            else if (mi->m_AlignV == 1)
                want = top[r];
            else
                want = top[r] + B[r] - e->m_Baseline;
            // The target is absolute within the column, so the move is the difference from where
            // the cell stands now.
            moveY(e, want - e->m_Rect.top);
        }
        fix_frame(col[c]);
        fix_rect(col[c]);
    }
    long x = 0;
    for (int c = 0; c < C; ++c) {
        moveX(col[c], x - col[c]->m_Rect.left);
        // With equal widths each column takes a slot as wide as F, whatever its own width: F = 40
        // and r18 = 10 put the left edges at 0, 50, 100.
        x += r18 + ((mi->m_EqualWidth & 1) ? F : wid(col[c]));
    }
    struct Band {
        long lo, hi;
    };
    Band rowBand[EQ_MATRIX_MAX], colBand[EQ_MATRIX_MAX];
    for (int r = 0; r < R; ++r) {
        rowBand[r] = {2147483647L, -2147483647L};
        for (int c = 0; c < C; ++c) {
            rowBand[r].lo = std::min<long>(rowBand[r].lo, cell[r][c]->m_Rect.top + col[c]->m_Rect.top);
            rowBand[r].hi = std::max<long>(rowBand[r].hi, cell[r][c]->m_Rect.bottom + col[c]->m_Rect.top);
        }
    }
    for (int c = 0; c < C; ++c) {
        colBand[c] = {col[c]->m_Rect.left, col[c]->m_Rect.right};
        // The band covers the whole slot, so a line falls midway between slots, not between uneven
        // contents.
        if (mi->m_EqualWidth & 1) colBand[c].hi = colBand[c].lo + F;
    }
    // The ends of a line across the bands from..to: halfway into the gap
    // beside an inner band, margin beyond an outer one.
    auto lineEnds = [](const Band* band, int count, int from, int to, long margin) {
        // A band starting at 30 after one ending at 20 gives 25. Needs 0 <= from <= to < count,
        // which the callers check.
        long lo = from > 0 ? band[from].lo - (band[from].lo - band[from - 1].hi) / 2 : band[from].lo - margin;
        long hi = to < count - 1 ? band[to].hi + (band[to + 1].lo - band[to].hi) / 2 : band[to].hi + margin;
        return Band{lo, hi};
    };
    // Room enough: at most R - 1 row lines and C - 1 column lines are stored.
    CEq* placed[2 * EQ_MATRIX_MAX];
    int nPlaced = 0;
    long mL = 0, mT = 0;
    for (int i = 0; i + 1 < R; ++i) {
        const MATRIX_LINE& ln = mi->m_RowLine[i];
        if (!ln.m_Line || ln.m_From < 0 || ln.m_To >= C || ln.m_From > ln.m_To) continue;
        Band e = lineEnds(colBand, C, ln.m_From, ln.m_To, r20);
        // Centres the stroke in the gap: a gap from 20 to 30 with u = 2 gives y = 24, so the line
        // covers 24 to 26.
        long y = nearest((rowBand[i].hi + rowBand[i + 1].lo) * 0.5 - u * 0.5);
        setRect(ln.m_Line->m_Rect, e.lo - u / 2, y, e.hi - u / 2, y + u);
        mL = std::min<long>(mL, ln.m_Line->m_Rect.left);
        placed[nPlaced++] = ln.m_Line;
    }
    for (int j = 0; j + 1 < C; ++j) {
        const MATRIX_LINE& ln = mi->m_ColLine[j];
        if (!ln.m_Line || ln.m_From < 0 || ln.m_To >= R || ln.m_From > ln.m_To) continue;
        Band e = lineEnds(rowBand, R, ln.m_From, ln.m_To, r21);
        long xx = nearest((colBand[j].hi + colBand[j + 1].lo) * 0.5 - u * 0.5);
        setRect(ln.m_Line->m_Rect, xx, e.lo - u / 2, xx + u, e.hi - u / 2);
        mT = std::min<long>(mT, ln.m_Line->m_Rect.top);
        placed[nPlaced++] = ln.m_Line;
    }
    // A line reaching past the left or top edge has a negative coordinate. Columns and placed
    // lines shift together, which keeps their relative positions: mL = -3 moves them 3 to the
    // right.
    if (mL != 0 || mT != 0) {
        for (int c = 0; c < C; ++c) {
            moveX(col[c], -mL);
            moveY(col[c], -mT);
        }
        for (int i = 0; i < nPlaced; ++i) {
            moveX(placed[i], -mL);
            moveY(placed[i], -mT);
        }
    }
    for (int i = 0; i < nPlaced; ++i) {
        setRect(placed[i]->m_Frame, 0, 0, wid(placed[i]), hgt(placed[i]));
        placed[i]->m_Flags &= ~(EQF_ADDED | EQF_RECALC);
        placed[i]->m_Flags |= EQF_CALCED;
    }
    fix_frame(t);
    t->m_Frame = t->m_Rect;
    if (R % 2 == 1) {
        CEq* mid = cell[R / 2][0];
        t->m_Baseline = mid->m_Rect.top + mid->m_Baseline;
    } else {
        // An even row count has no middle row, so the baseline is set off from the matrix's
        // vertical centre by half of a - bb. With q = 30 and s = 100 that is (70 - 30) / 2 = 20
        // below the centre.
        float q = raw(kBaselineShare);
        double s = px(p);
        double a = (100.0 - q) / 100.0 * s, bb = q / 100.0 * s;
        t->m_Baseline = static_cast<int32_t>(nearest((t->m_Rect.top + t->m_Rect.bottom) * 0.5 + (a - bb) * 0.5));
    }
    fix_rect(t);
}
