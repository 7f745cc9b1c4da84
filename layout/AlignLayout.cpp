// Horizontal alignment of the lines of a multi-line box or of the cells of a
// matrix column, and the stacking of a multi-line box.
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <utility>
#include <vector>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "layout/LayoutTables.h"
#include "model/CEqn.h"

using namespace qnlayout;

namespace {

std::vector<CEq*> marksOf(CEq* line) {
    std::vector<CEq*> m;
    for (CEq* c = line->m_Child; c; c = c->m_Next)
        if (c->m_Type == EQ_ALIGN) m.push_back(c);
    return m;
}

CEq* lastChild(CEq* line) {
    CEq* c = line->m_Child;
    if (!c) return nullptr;
    while (c->m_Next) c = c->m_Next;
    return c;
}

void setLineRightFromLast(CEq* line) {
    CEq* last = lastChild(line);
    if (!last) return;
    line->m_Rect.right = last->m_Rect.right;
    line->m_Frame.right = last->m_Frame.right + last->m_Rect.left;
}

bool isStrutKind(const CEq* n) {
    return n->m_Type == EQ_MATHSTRUCT || n->m_Type == EQ_MATHSTRUCT_ASCENT || n->m_Type == EQ_MATHSTRUCT_DESCENT ||
           n->m_Type == EQ_MATHSTRUCT_H;
}

} // namespace

// Whether a stored baseline mode puts the baseline of a top-level pile of
// lines (the other values leave it on the middle line).
static bool placesBaselineByMode(int mode) {
    return mode == EQLINES_BASELINE_FIRST || mode == EQLINES_BASELINE_LAST || mode == EQLINES_BASELINE_INK_BOTTOM ||
           mode == EQLINES_BASELINE_INK_TOP || mode == EQLINES_BASELINE_INK_SHARE;
}

// Puts the baseline of a pile of lines, stacked and with its ink frame made,
// where its baseline mode asks: on the first or the last line, at the bottom
// or the top of the ink, or at a share of the ink's height.
static void setBaselineByMode(const CEqLayout& lay, CEq* box, const CEq* first, const CEq* last, int mode) {
    switch (mode) {
    case EQLINES_BASELINE_FIRST: box->m_Baseline = first->m_Rect.top + first->m_Baseline; break;
    case EQLINES_BASELINE_LAST: box->m_Baseline = last->m_Rect.top + last->m_Baseline; break;
    case EQLINES_BASELINE_INK_BOTTOM: box->m_Baseline = box->m_Rect.top + box->m_Frame.bottom; break;
    case EQLINES_BASELINE_INK_TOP: box->m_Baseline = box->m_Rect.top + box->m_Frame.top; break;
    default:
        box->m_Baseline = static_cast<int32_t>(
            CEqLayout::nearest(box->m_Rect.top + (100.0 - lay.raw(kBaselineShare)) / 100.0 * hgt(box->m_Frame)));
        break;
    }
}

// Puts the children of a laid-out line back where its row layout placed
// them, so that an alignment starts from the same place whether the line was
// laid out just now or kept from an earlier layout.
static void restoreRow(CEqLayout& lay, CEq* line) {
    if (!line || line->m_Type != EQ_BOX || !line->m_Child) return;
    RowBarPairs bars(line);
    CEq* F = line->m_Child;
    long x = 0;
    if (F->m_Type == EQ_CHAR && lay.raw(kRowSideBearings) == 1.0f && ci_lsb(F) > 0) x = ci_lsb(F);
    for (CEq* n = F; n; n = n->m_Next) {
        moveX(n, x - n->m_Rect.left);
        x += lay.eq_fix_auto_space(n);
    }
    line->m_Rect.left = 0;
    line->m_Rect.right = static_cast<int32_t>(std::max<long>(x, 0));
    lay.fix_rect(line);
}

// True when a line was kept from an earlier layout: laid out then and not
// touched since.
static bool keptFromEarlier(const CEqLayout& lay, const CEq* line) {
    return !lay.full_walk() && line->m_Type == EQ_BOX &&
           (line->m_Flags & (EQF_ADDED | EQF_CALCED | EQF_RECALC)) == EQF_CALCED;
}

// The number of alignment marks among a line's children.  A line kept from
// an earlier layout answers from the count of its marks, which was taken
// when its children last changed, so typing into one line of a long
// multi-line box never walks the children of all the others.
static size_t markCount(const CEqLayout& lay, CEq* line) {
    if (keptFromEarlier(lay, line)) {
        assert(line->AlignCount() == marksOf(line).size());
        return line->AlignCount();
    }
    size_t count = 0;
    for (const CEq* c = line->m_Child; c; c = c->m_Next) count += c->m_Type == EQ_ALIGN ? 1 : 0;
    return count;
}

// The number of alignment marks of a line just laid out: a long line whose
// child index lists its children (its ends tell) answers from the index's
// count of marks, which every edit of the index keeps, so that a key in a
// long line does not walk the line again.
static size_t marksOfChangedLine(const CEqLayout& lay, CEq* line) {
    const CEqArray& a = line->m_Array;
    const unsigned n = a.Count();
    if (n >= kRunRowMin && a.At(0) == line->m_Child && a.At(n - 1)->m_Parent == line && !a.At(n - 1)->m_Next) {
        assert(line->AlignCount() == marksOf(line).size());
        return line->AlignCount();
    }
    return markCount(lay, line);
}

// True when a line of a multi-line box can be brought back to its row
// positions by moving it alone: it was kept from an earlier layout, has
// children and no alignment marks, and the alignment moves only whole lines.
// Such a line's children never left the places its row layout gave them.
static bool keepsRowPlaces(const CEqLayout& lay, const CEq* box, CEq* line, EQALIGN_H h) {
    if (box->m_Type != EQ_MULTIBOX) return false;
    if (h != EQALIGN_LEFT && h != EQALIGN_CENTER && h != EQALIGN_RIGHT) return false;
    if (!line->m_Child || !keptFromEarlier(lay, line)) return false;
    return markCount(lay, line) == 0;
}

void CEqLayout::eq_fix_align(CEq* box, EQALIGN_H h) {
    if (!box) return;
    box->m_StackPlain = 0;
    for (CEq* l = box->m_Child; l; l = l->m_Next) {
        if (keepsRowPlaces(*this, box, l, h))
            moveX(l, -l->m_Rect.left);
        else
            restoreRow(*this, l);
    }
    switch (h) {
    case EQALIGN_CENTER: eq_fix_align_center(box); break;
    case EQALIGN_RIGHT: eq_fix_align_right(box); break;
    case EQALIGN_EQUAL: eq_fix_align_At(box, '=', false); break;
    case EQALIGN_RELATION: eq_fix_align_At(box, '=', true); break;
    case EQALIGN_PERIOD: eq_fix_align_At(box, '.', false); break;
    case EQALIGN_COMMA: eq_fix_align_At(box, ',', false); break;
    default: box->m_StackPlain = h == EQALIGN_LEFT && eq_fix_align_left(box) == 0; break;
    }
    // The alignments at marks move children inside their lines: the extents
    // those lines kept for runs of their children no longer hold.
    const bool linesMoveWhole = h == EQALIGN_CENTER || (h == EQALIGN_LEFT && box->m_StackPlain);
    for (CEq* l = box->m_Child; l; l = l->m_Next) {
        l->m_Flags &= ~EQF_RECALC;
        if (!linesMoveWhole) l->m_Array.KeepRuns(0);
    }
}

size_t CEqLayout::eq_fix_align_left(CEq* box) {
    if (!box) return 0;
    size_t M = 0;
    for (CEq* l = box->m_Child; l; l = l->m_Next) M = std::max(M, markCount(*this, l));
    if (M == 0) {
        for (CEq* l = box->m_Child; l; l = l->m_Next) moveX(l, -l->m_Rect.left);
        return 0;
    }
    std::vector<long> T(M, 0);
    for (CEq* l = box->m_Child; l; l = l->m_Next) {
        RowBarPairs bars(l);
        std::vector<CEq*> mk = marksOf(l);
        for (size_t k = 0; k < mk.size(); ++k) {
            CEq* prev = mk[k]->m_Prev;
            if (k == 0) {
                long x = prev ? prev->m_Rect.left + eq_fix_auto_space(prev) : mk[0]->m_Rect.left;
                T[0] = std::max(T[0], x);
            } else {
                long end = prev ? prev->m_Rect.left + eq_fix_auto_space(prev) : mk[k]->m_Rect.left;
                T[k] = std::max(T[k], end - mk[k - 1]->m_Rect.left);
            }
        }
    }
    for (size_t k = 1; k < M; ++k) T[k] = T[k - 1] + T[k];
    for (CEq* l = box->m_Child; l; l = l->m_Next) {
        std::vector<CEq*> mk = marksOf(l);
        for (size_t k = 0; k < mk.size(); ++k) {
            CEq* mark = mk[k];
            if (T[k] == mark->m_Rect.left) continue;
            long d = T[k] - mark->m_Rect.left;
            moveX(mark, d);
            for (CEq* n = mark->m_Next; n && n->m_Type != EQ_ALIGN; n = n->m_Next) moveX(n, d);
            CEq* prev = mark->m_Prev;
            if (prev) {
                if (mark->m_SubType == EQALIGNMARK_BACKSLASH_AMP) {
                    long g = mark->m_Rect.left - prev->m_Rect.right;
                    if (g > 0)
                        for (CEq* n = prev; n && n->m_Type != EQ_ALIGN; n = n->m_Prev) moveX(n, g);
                }
                prev->m_Flags &= ~EQF_DRAWN;
            }
        }
        if (!mk.empty()) setLineRightFromLast(l);
    }
    return M;
}

void CEqLayout::eq_fix_align_center(CEq* box) {
    if (!box) return;
    long W = 0;
    for (CEq* l = box->m_Child; l; l = l->m_Next) W = std::max<long>(W, wid(l));
    for (CEq* l = box->m_Child; l; l = l->m_Next) {
        long w = wid(l);
        l->m_Rect.left = static_cast<int32_t>((W - w) / 2);
        l->m_Rect.right = static_cast<int32_t>(l->m_Rect.left + w);
    }
}

void CEqLayout::eq_fix_align_right(CEq* box) {
    if (!box) return;
    long W = 0;
    for (CEq* l = box->m_Child; l; l = l->m_Next) W = std::max<long>(W, wid(l));
    size_t M = 0;
    for (CEq* l = box->m_Child; l; l = l->m_Next) {
        long w = wid(l);
        l->m_Rect.left = static_cast<int32_t>(W - w);
        l->m_Rect.right = static_cast<int32_t>(l->m_Rect.left + w);
        M = std::max(M, marksOf(l).size());
    }
    for (size_t j = 1; j <= M; ++j) {
        long m = 100000;
        for (CEq* l = box->m_Child; l; l = l->m_Next) {
            std::vector<CEq*> mk = marksOf(l);
            if (mk.size() < j) continue;
            CEq* mark = mk[mk.size() - j];
            long x = l->m_Rect.left + (mark->m_Prev ? mark->m_Prev->m_Rect.right : mark->m_Rect.left);
            m = std::min(m, x);
        }
        for (CEq* l = box->m_Child; l; l = l->m_Next) {
            std::vector<CEq*> mk = marksOf(l);
            if (mk.size() < j) continue;
            CEq* mark = mk[mk.size() - j];
            long c;
            if (CEq* prev = mark->m_Prev) {
                moveX(mark, prev->m_Rect.right - mark->m_Rect.left);
                mark->m_Flags &= ~EQF_DRAWN;
                c = l->m_Rect.left + prev->m_Rect.right - m;
            } else {
                c = l->m_Rect.left + mark->m_Rect.left - m;
            }
            if (c != 0) {
                for (CEq* n = mark->m_Next; n; n = n->m_Next) {
                    moveX(n, c);
                    n->m_Flags &= ~EQF_DRAWN;
                }
                if (CEq* last = lastChild(l)) {
                    l->m_Rect.right = last->m_Rect.right + l->m_Rect.left;
                    l->m_Frame.right = last->m_Frame.right + last->m_Rect.left;
                }
                moveX(l, -c);
            }
        }
        long minLeft = 0;
        for (CEq* l = box->m_Child; l; l = l->m_Next) minLeft = std::min<long>(minLeft, l->m_Rect.left);
        if (minLeft < 0)
            for (CEq* l = box->m_Child; l; l = l->m_Next) {
                moveX(l, -minLeft);
                l->m_Flags &= ~EQF_DRAWN;
            }
    }
    box->m_Flags &= ~EQF_DRAWN;
}

void CEqLayout::eq_fix_align_At(CEq* box, short ch, bool s) {
    if (!box) return;
    long Q = 0;
    std::vector<long> qs;
    for (CEq* l = box->m_Child; l; l = l->m_Next) {
        long q = 0;
        for (CEq* c = l->m_Child; c; c = c->m_Next) {
            if (c->m_Type != EQ_CHAR) continue;
            bool match = ci_code(c) == static_cast<unsigned>(ch);
            if (!match && ch == 61) {
                if (c->m_SubType == EQCHAR_ENGLISH && eqn_get_part_relation_tbl(c->m_Code) == 4) match = true;
                if (c->m_SubType == EQCHAR_SYMBOL && eqn_get_part_symbol_tbl(c->m_Code) == 4) match = true;
            }
            if (!match) continue;
            CEq* p = c->m_Prev;
            if (p && (isStrutKind(p) || (p->m_Type == EQ_SPACE && static_cast<signed char>(p->m_SubType) == 0)))
                continue;
            q = c->m_Rect.left;
            break;
        }
        qs.push_back(q);
        Q = std::max(Q, q);
    }
    size_t i = 0;
    for (CEq* l = box->m_Child; l; l = l->m_Next, ++i) {
        long q = qs[i];
        if (q == Q || (q == 0 && !s)) continue;
        for (CEq* c = l->m_Child; c; c = c->m_Next) moveX(c, Q - q);
        l->m_Flags &= ~EQF_DRAWN;
        setLineRightFromLast(l);
    }
    eq_fix_align_left(box);
}

namespace {

// The stacking height kept with a line; false when it does not fit.
bool keepHeight(CEq* line, double h, int index) {
    CEqLineInfo& info = line->EditLineInfo();
    info.stackIndex = index;
    const bool fits = h >= -2147483648.0 && h <= 2147483647.0;
    info.stackHeight = fits ? static_cast<int32_t>(h) : 0;
    return fits;
}

bool settledLine(const CEq* l) { return (l->m_Flags & (EQF_ADDED | EQF_CALCED | EQF_RECALC)) == EQF_CALCED; }

// Takes the kept lines from `begin` up to `end` into the rectangle `r` and
// the extent `f`, each side until it reaches where the box reached before
// (no kept line reaches further): the tops, lefts and rights from `begin`
// on, the bottoms from the last line up.  With a limit, each side looks at
// that many lines at most; false when a side was left unfound.
bool takeKeptLines(CEq* begin, CEq* end, HRect& r, HRect& f, long oldRight, long oldBottom, const HRect& oldUnion,
                   unsigned long limit) {
    CEq* const back = end->m_Prev;
    CEq* const stop = begin->m_Prev;
    unsigned long k = 0;
    for (CEq* c = begin; c != end && r.right < oldRight; c = c->m_Next) {
        if (++k > limit) return false;
        r.right = std::max(r.right, c->m_Rect.right);
    }
    k = 0;
    for (CEq* c = back; c != stop && r.bottom < oldBottom; c = c->m_Prev) {
        if (++k > limit) return false;
        r.bottom = std::max(r.bottom, c->m_Rect.bottom);
    }
    k = 0;
    for (CEq* c = begin; c != end && f.left > oldUnion.left; c = c->m_Next) {
        if (++k > limit) return false;
        f.left = std::min(f.left, childExtent(c).left);
    }
    k = 0;
    for (CEq* c = begin; c != end && f.top > oldUnion.top; c = c->m_Next) {
        if (++k > limit) return false;
        f.top = std::min(f.top, childExtent(c).top);
    }
    k = 0;
    for (CEq* c = begin; c != end && f.right < oldUnion.right; c = c->m_Next) {
        if (++k > limit) return false;
        f.right = std::max(f.right, childExtent(c).right);
    }
    k = 0;
    for (CEq* c = back; c != stop && f.bottom < oldUnion.bottom; c = c->m_Prev) {
        if (++k > limit) return false;
        f.bottom = std::max(f.bottom, childExtent(c).bottom);
    }
    return true;
}

// Where the box reached at the last stacking, before any line moves: the
// rectangle's right and bottom are the largest of the lines', the frame
// (less the spacing above the first line and below the last) their union.
struct RestackReach {
    long right = 0;
    long bottom = 0;
    HRect lines{};
};

// What the look at the lines from `from` on found: `changedTo` is the last
// line that was laid out anew or no longer stands where the last stacking
// counted it, `lastLine` the last line, `count` the number of lines.
struct RestackChanges {
    CEq* changedTo = nullptr;
    CEq* lastLine = nullptr;
    int count = 0;
};

// The lines from `from` on: those laid out anew in this pass (the walk
// that led here cleared their fixed mark and set it again on each line it
// laid out) must hold no mark and no underline; the kept ones held none
// at the last stacking, or it would not have been plain.  The lines after
// `changedTo` may keep their places.  When the box knows the last line
// marked and nothing moved after it, the lines after that one are not
// looked at.  False when a line laid out anew holds a mark or an underline.
bool findRestackChanges(const CEqLayout& lay, CEq* box, CEq* from, CEq* markedTo, bool fromFirst, RestackChanges& out) {
    out.changedTo = from;
    out.lastLine = from;
    out.count = fromFirst ? 0 : from->m_Prev->StackIndex() + 1;
    CEq* const lookedTo = markedTo ? markedTo->m_Next : nullptr;
    for (CEq* l = from; l != lookedTo; l = l->m_Next, ++out.count) {
        out.lastLine = l;
        if (!settledLine(l) || l->m_Fixed) {
            if (l->m_Flags & (EQF_UNDERLINE_LINE | EQF_UNDERLINE_FULL)) return false;
            if (marksOfChangedLine(lay, l) != 0) return false;
            out.changedTo = l;
        } else if (l->StackIndex() != out.count) {
            out.changedTo = l;
        }
    }
    if (lookedTo) {
        out.count = int(box->m_Array.Count());
        out.lastLine = box->m_Array.At(unsigned(out.count - 1));
    }
    return true;
}

// Aligned left without marks: every line starts at the left edge, the
// kept ones since the last stacking.  A line laid out in this pass holds
// no mark (looked at before) and held none at the last stacking (it was
// plain), so its row layout, which placed only what moved, left every
// child where a layout of the whole row puts it.
void placeChangedLinesLeft(CEqLayout& lay, CEq* box, CEq* from, CEq* afterChanged) {
    for (CEq* l = from; l != afterChanged; l = l->m_Next) {
        if (keepsRowPlaces(lay, box, l, EQALIGN_LEFT) || (l->m_Type == EQ_BOX && l->m_Fixed))
            moveX(l, -l->m_Rect.left);
        else
            restoreRow(lay, l);
    }
    for (CEq* l = from; l != afterChanged; l = l->m_Next) {
        moveX(l, -l->m_Rect.left);
        l->m_Flags &= ~EQF_RECALC;
    }
}

// What the stacking from `from` on left: `keptFrom` is the first line after
// the changed ones that came out where it was with the same stacking height
// after it (null when none did), `prev` the last line stacked, `n` the
// number of lines, `fits` whether every stacking height fitted.
struct RestackResult {
    CEq* keptFrom = nullptr;
    CEq* prev = nullptr;
    int n = 0;
    bool fits = true;
};

// Stacks the lines from `from` on, going on from the line before it.  It
// stops at the first line past the changed ones that comes out where it was
// with the same stacking height after it: it and every line after it keep
// their places, as the stacking of each line depends only on the line
// before it and the height after that one.
RestackResult stackLinesFrom(const CEqLayout& lay, CEq* from, bool fromFirst, CEq* afterChanged, int count, float p,
                             float Bp, float g) {
    RestackResult s;
    CEq* prev = from->m_Prev;
    double h = fromFirst ? from->m_Baseline : prev->StackHeight();
    s.n = fromFirst ? 0 : prev->StackIndex() + 1;
    bool pastChanged = false;
    for (CEq* L = from; L; L = L->m_Next, ++s.n) {
        pastChanged = pastChanged || L == afterChanged;
        const long oldTop = L->m_Rect.top;
        const double oldHeight = L->StackHeight();
        float a = CEqn::eq_get_value(L->LineSpaceAbove(), p);
        if (!prev && a < 0) a = 0;
        float b = prev ? CEqn::eq_get_value(prev->LineSpaceBelow(), p) : 0.0f;
        long e = CEqLayout::nearest(lay.px(a + b));
        moveY(L, static_cast<long>(h + e - L->m_Baseline) - L->m_Rect.top);
        h = static_cast<long>(h + e + Bp);
        if (g > 0 && prev && prev->m_Rect.bottom > L->m_Rect.top - g) {
            long d = static_cast<long>(prev->m_Rect.bottom - L->m_Rect.top + g);
            moveY(L, d);
            h += d;
        }
        if (pastChanged && L->m_Rect.top == oldTop && h == oldHeight) {
            s.keptFrom = L;
            s.n = count;
            break;
        }
        s.fits = keepHeight(L, h, s.n) && s.fits;
        prev = L;
    }
    s.prev = prev;
    return s;
}

// Takes the kept lines from `begin` up to `end` (null: up to `lastLine`)
// into the rectangle `r` and the extent `f`, each side looked for until it
// reaches where it was (no kept line reaches further); the bottoms from the
// last line of the stretch up, as the lowest lines are mostly the last ones.
// Answers the number of lines looked at.
unsigned long reachKeptSides(CEq* begin, CEq* end, CEq* lastLine, HRect& r, HRect& f, const RestackReach& old) {
    unsigned long walked = 0;
    CEq* const back = end ? end->m_Prev : lastLine;
    for (CEq* c = begin; c != end && r.right < old.right; c = c->m_Next, ++walked)
        r.right = std::max(r.right, c->m_Rect.right);
    for (CEq* c = back; c != begin->m_Prev && r.bottom < old.bottom; c = c->m_Prev, ++walked)
        r.bottom = std::max(r.bottom, c->m_Rect.bottom);
    for (CEq* c = begin; c != end && f.left > old.lines.left; c = c->m_Next, ++walked)
        f.left = std::min(f.left, childExtent(c).left);
    for (CEq* c = begin; c != end && f.top > old.lines.top; c = c->m_Next, ++walked)
        f.top = std::min(f.top, childExtent(c).top);
    for (CEq* c = begin; c != end && f.right < old.lines.right; c = c->m_Next, ++walked)
        f.right = std::max(f.right, childExtent(c).right);
    for (CEq* c = back; c != begin->m_Prev && f.bottom < old.lines.bottom; c = c->m_Prev, ++walked)
        f.bottom = std::max(f.bottom, childExtent(c).bottom);
    return walked;
}

// The box's rectangle and the union of its lines' extents after a
// restacking: the lines restacked, and the kept ones (before `from` and from
// `keptFrom` on) only while they may reach further than these.  Keeps the
// box's runs of extents up to date as it goes.
void restackedBounds(CEq* box, CEq* from, CEq* keptFrom, CEq* lastLine, const RestackReach& old, HRect& r, HRect& f) {
    CEq* const first = box->m_Child;
    r = makeRect(0, 0, from->m_Rect.right, from->m_Rect.bottom);
    f = childExtent(from);
    for (CEq* c = from->m_Next; c != keptFrom; c = c->m_Next) {
        r.right = std::max(r.right, c->m_Rect.right);
        r.bottom = std::max(r.bottom, c->m_Rect.bottom);
        uniteExtent(f, childExtent(c));
    }
    // Where the changed lines fall short, the kept ones before them: from
    // the runs of extents the box kept up to `from`, else scanned (a long
    // scan makes the runs for the next time).
    const bool reached = r.right >= old.right && r.bottom >= old.bottom && f.left <= old.lines.left &&
                         f.top <= old.lines.top && f.right >= old.lines.right && f.bottom >= old.lines.bottom;
    // Where the kept lines before `from` reach as far within a run's length
    // from their ends (their first line the top, the widest near the caret),
    // the runs are not read.
    bool nearEnds = false;
    if (!reached && !keptFrom && from != first && box->m_Array.Count() >= kRunRowMin) {
        HRect r2 = r, f2 = f;
        nearEnds = takeKeptLines(first, from, r2, f2, old.right, old.bottom, old.lines, CEqArray::kRunLength);
        if (nearEnds) r = r2, f = f2;
    }
    RunUnion u;
    bool byRuns = false;
    int scanAt = -1;
    if (box->m_Array.Count() >= kRunRowMin) {
        const unsigned kept = box->m_Array.RunsKept();
        const int fromAt = keptFrom || (reached && kept == 0) ? -1 : box->m_Array.Find(from);
        const unsigned need = fromAt >= 0 ? unsigned(fromAt) >> CEqArray::kRunShift : 0u;
        if (fromAt < 0) {
            box->m_Array.KeepRuns(0);
        } else if (nearEnds) {
            box->m_Array.KeepBefore(unsigned(fromAt));
        } else if (!reached && kept >= need) {
            byRuns = union_by_runs(box, unsigned(fromAt), u);
        } else {
            box->m_Array.KeepBefore(unsigned(fromAt));
            scanAt = fromAt;
        }
    }
    if (byRuns) {
        r.right = std::max<int32_t>(r.right, u.ext.right);
        r.bottom = std::max(r.bottom, u.rectBottom);
        f = u.ext;
    }
    unsigned long walked = 0;
    for (auto [begin, end] :
         {std::pair<CEq*, CEq*>{byRuns || nearEnds ? from : first, from}, std::pair<CEq*, CEq*>{keptFrom, nullptr}}) {
        if (!begin || begin == end) continue;
        walked += reachKeptSides(begin, end, lastLine, r, f, old);
    }
    if (scanAt >= 0 && walked > kRunRowMin) union_by_runs(box, unsigned(scanAt), u);
}

// The middle line (number `want`) of a restacked box: among the kept lines
// the child index finds it, if it still stands where the last stacking
// counted it.
CEq* restackedMiddleLine(CEq* box, CEq* from, CEq* keptFrom, int want) {
    CEq* indexed = keptFrom && want >= keptFrom->StackIndex() ? box->m_Array.At(unsigned(want)) : nullptr;
    if (indexed && indexed->m_Parent == box && indexed->StackIndex() == want &&
        (indexed->m_Prev ? indexed->m_Prev->m_Next == indexed : box->m_Child == indexed)) {
        // Among the lines kept after the change.
        return indexed;
    }
    if (want >= from->StackIndex()) {
        CEq* mid = from;
        for (int i = from->StackIndex(); i < want; ++i) mid = mid->m_Next;
        return mid;
    }
    CEq* kept = box->m_Array.At(unsigned(want));
    if (kept && kept->m_Parent == box && kept->StackIndex() == want) return kept;
    CEq* mid = box->m_Child;
    for (int i = 0; i < want; ++i) mid = mid->m_Next;
    return mid;
}

} // namespace

bool CEqLayout::eq_restack_multibox(CEq* box, CEq* from, CEq* markedTo, float p, float Bp, float g) {
    if (full_walk() || !box->m_StackPlain || box->m_AlignH != EQALIGN_LEFT) return false;
    if (box->m_Parent && box->m_Parent->m_Type != EQ_BOX) return false;
    if (!from || from->m_Parent != box) return false;
    CEq* prev = from->m_Prev;
    // From the first line on, the stacking starts over as a full one does;
    // from a later line, it goes on from the height kept with the line before.
    const bool fromFirst = from == box->m_Child && !prev;
    if (!fromFirst &&
        (!prev || prev->m_Next != from || prev->StackIndex() < 0 || !settledLine(prev) || !settledLine(box->m_Child)))
        return false;
    RestackChanges changes;
    if (!findRestackChanges(*this, box, from, markedTo, fromFirst, changes)) return false;
    CEq* first = box->m_Child;
    RestackReach old;
    old.right = long(box->m_Rect.right) - box->m_Rect.left;
    old.bottom = long(box->m_Rect.bottom) - box->m_Rect.top;
    old.lines = box->m_Frame;
    const float aboveFirst = CEqn::eq_get_value(first->LineSpaceAbove(), p);
    if (aboveFirst > 0) old.lines.top += static_cast<int32_t>(px(aboveFirst));

    CEq* const afterChanged = changes.changedTo->m_Next;
    placeChangedLinesLeft(*this, box, from, afterChanged);
    const RestackResult s = stackLinesFrom(*this, from, fromFirst, afterChanged, changes.count, p, Bp, g);
    CEq* last = s.keptFrom ? changes.lastLine : s.prev;
    box->m_StackPlain = s.fits;

    HRect r, f;
    restackedBounds(box, from, s.keptFrom, changes.lastLine, old, r, f);
    box->m_Rect = r;

    int mode = static_cast<int>(raw(kLineBaselineMode));
    bool byMode = !box->m_Parent && placesBaselineByMode(mode);
    if (!byMode) {
        if (s.n % 2 == 1) {
            CEq* mid = restackedMiddleLine(box, from, s.keptFrom, s.n / 2);
            box->m_Baseline = mid->m_Rect.top + mid->m_Baseline;
        } else {
            long a = ci_ascent(box), d = ci_descent(box);
            box->m_Baseline = static_cast<int32_t>((box->m_Rect.bottom + box->m_Rect.top) / 2 + a - (a + d) / 2);
        }
        box->m_Frame = f;
    } else {
        box->m_Frame = f;
        setBaselineByMode(*this, box, first, last, mode);
    }
    if (aboveFirst > 0) box->m_Frame.top -= static_cast<int32_t>(px(aboveFirst));
    float below = CEqn::eq_get_value(last->LineSpaceBelow(), p);
    if (below > 0) box->m_Frame.bottom += static_cast<int32_t>(px(below));
    box->m_Flags |= EQF_CALCED;
    box->m_Flags &= ~EQF_RECALC;
    return true;
}

void CEqLayout::eq_fix_multibox(CEq* box) {
    if (!box || !box->m_Child) return;
    CEq* from = box->m_RecalcFrom;
    CEq* const markedTo = from ? last_changed_line(box, from) : nullptr;
    box->m_RecalcFrom = box->m_RecalcTo = nullptr;
    eq_get_font_info(box);
    float p = level_pts(box->m_Size);
    const bool small = isReducedSize(box->m_Size);
    float Bp = sp(small ? kLinePitchScript : kLinePitch, p), g = sp(small ? kLineGapScript : kLineGap, p);
    if (from && eq_restack_multibox(box, from, markedTo, p, Bp, g)) return;
    // The growth of the lines' rules, which only the full stacking below
    // draws.
    const float w = sp(kLineRuleGrowth, p);
    box->m_Array.KeepRuns(0);
    eq_fix_align(box, box->m_AlignH);

    double h = box->m_Child->m_Baseline;
    CEq* prev = nullptr;
    int n = 0;
    bool underline = false;
    for (CEq* L = box->m_Child; L; L = L->m_Next, ++n) {
        float a = CEqn::eq_get_value(L->LineSpaceAbove(), p);
        if (!prev && a < 0) a = 0;
        float b = prev ? CEqn::eq_get_value(prev->LineSpaceBelow(), p) : 0.0f;
        long e = nearest(px(a + b));
        moveY(L, static_cast<long>(h + e - L->m_Baseline) - L->m_Rect.top);
        h = static_cast<long>(h + e + Bp);
        if (g > 0 && prev && prev->m_Rect.bottom > L->m_Rect.top - g) {
            long d = static_cast<long>(prev->m_Rect.bottom - L->m_Rect.top + g);
            moveY(L, d);
            h += d;
        }
        if (L->m_Flags & (EQF_UNDERLINE_LINE | EQF_UNDERLINE_FULL)) underline = true;
        if (!keepHeight(L, h, n)) box->m_StackPlain = 0;
        prev = L;
    }
    if (underline) box->m_StackPlain = 0;
    CEq* first = box->m_Child;
    CEq* last = prev;
    fix_frame(box);
    int mode = static_cast<int>(raw(kLineBaselineMode));
    bool byMode = !box->m_Parent && placesBaselineByMode(mode);
    if (!byMode) {
        if (n % 2 == 1) {
            CEq* mid = box->m_Child;
            for (int i = 0; i < n / 2; ++i) mid = mid->m_Next;
            box->m_Baseline = mid->m_Rect.top + mid->m_Baseline;
        } else {
            long a = ci_ascent(box), d = ci_descent(box);
            box->m_Baseline = static_cast<int32_t>((box->m_Rect.bottom + box->m_Rect.top) / 2 + a - (a + d) / 2);
        }
    } else {
        // The ink frame of this layout, not of the last one.
        fix_rect(box);
        setBaselineByMode(*this, box, first, last, mode);
    }
    fix_rect(box);
    if (w > 0 && underline) {
        box->m_Frame.left -= static_cast<int32_t>(w);
        box->m_Frame.right += static_cast<int32_t>(w);
    }
    float above = CEqn::eq_get_value(first->LineSpaceAbove(), p);
    if (above > 0) box->m_Frame.top -= static_cast<int32_t>(px(above));
    float below = CEqn::eq_get_value(last->LineSpaceBelow(), p);
    if (below > 0) box->m_Frame.bottom += static_cast<int32_t>(px(below));
    box->m_Flags |= EQF_CALCED;
    box->m_Flags &= ~EQF_RECALC;
}
