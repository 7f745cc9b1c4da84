// Small helpers over nodes shared by the layout functions: widths, moves,
// slots and the glyph metrics held in a node's font record.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "layout/LayoutMetrics.h"
#include "model/CEq.h"

namespace qnlayout {

// While a row places its children, the classes of its plain vertical bars
// (which pair up across the whole row) are found in one walk of the row, on
// the first bar asked about, instead of one walk for each bar.
//
// `from` is the first child of the row that changed since the row's last
// layout (null when any may have): the walk then starts at the end of the
// last run the row keeps before it, from the pairing's state kept there;
// the bars still open there keep the classes the marking gave them.
class RowBarPairs {
public:
    explicit RowBarPairs(const CEq* row, const CEq* from = nullptr);
    ~RowBarPairs();
    RowBarPairs(const RowBarPairs&) = delete;
    RowBarPairs& operator=(const RowBarPairs&) = delete;

private:
    const CEq* m_Saved;
    const CEq* m_SavedFrom;
};

// Coordinates of a laid-out node are kept within this many pixels of their
// parent's origin.  A document can ask for absurd sizes (a symbol repeated two
// billion times, a space of a million points); they are cut down to the limit,
// so that the sums and differences the layout takes of a few coordinates stay
// inside 32 bits.
constexpr long kCoordLimit = 1L << 28;
inline int32_t clampCoord(long v) {
    return static_cast<int32_t>(v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v);
}

inline int32_t wid(const HRect& r) { return clampCoord(std::labs(static_cast<long>(r.right) - r.left)); }
inline int32_t hgt(const HRect& r) { return clampCoord(std::labs(static_cast<long>(r.bottom) - r.top)); }
inline int32_t wid(const CEq* n) { return wid(n->m_Rect); }
inline int32_t hgt(const CEq* n) { return hgt(n->m_Rect); }

inline void moveX(CEq* n, long d) {
    d = std::clamp(d, -4 * kCoordLimit, 4 * kCoordLimit);
    n->m_Rect.left = clampCoord(n->m_Rect.left + d);
    n->m_Rect.right = clampCoord(n->m_Rect.right + d);
}
inline void moveY(CEq* n, long d) {
    d = std::clamp(d, -4 * kCoordLimit, 4 * kCoordLimit);
    n->m_Rect.top = clampCoord(n->m_Rect.top + d);
    n->m_Rect.bottom = clampCoord(n->m_Rect.bottom + d);
}
inline void setRect(HRect& r, long l, long t, long rt, long b) {
    r.left = clampCoord(l);
    r.top = clampCoord(t);
    r.right = clampCoord(rt);
    r.bottom = clampCoord(b);
}
inline HRect makeRect(long l, long t, long rt, long b) {
    HRect r;
    setRect(r, l, t, rt, b);
    return r;
}

// The extent of a child in its parent's coordinates, as the ink frame counts it.
inline HRect childExtent(const CEq* c) {
    HRect e;
    e.left = c->m_Rect.left;
    e.right = c->m_Rect.right;
    e.top = c->m_Rect.top + c->m_Frame.top;
    e.bottom = c->m_Rect.top + c->m_Frame.bottom;
    if (c->m_Type == EQ_BOX && !c->m_Child) {
        e.top = std::min(e.top, c->m_Rect.top);
        e.bottom = std::max(e.bottom, c->m_Rect.bottom);
    }
    return e;
}
inline void uniteExtent(HRect& f, const HRect& e) {
    f.left = std::min(f.left, e.left);
    f.top = std::min(f.top, e.top);
    f.right = std::max(f.right, e.right);
    f.bottom = std::max(f.bottom, e.bottom);
}

inline bool isType(const CEq* n, EQTYPE t) { return n && n->m_Type == t; }
inline bool isTemplate(const CEq* n, unsigned kind) { return n && n->m_Type == EQ_TEMPLATE && n->m_SubType == kind; }
inline bool isZeroWidthKind(const CEq* n) { return n && CEq::IsZeroWidthKind(n->m_Type); }

// Slot i of a template, through its child index; null when missing.
inline CEq* slot(CEq* t, unsigned i) { return t ? t->m_Array.At(i) : nullptr; }

// The baseline of a template by its vertical alignment, once its frame is
// fixed: 2, the baseline of the slot's bottom line; 1, on the middle of
// `middle`, lowered by half the ascent less half the descent of the font of
// `metrics`; any other, `natural`.
int32_t alignedBaseline(const CEq* t, CEq* slotNode, const CEq* metrics, const HRect& middle, long natural);

// ---- the glyph metrics of a node's font record ----
int ci_ascent(const CEq* n);
int ci_descent(const CEq* n);
int32_t ci_width(const CEq* n);
int32_t ci_lsb(const CEq* n);
int32_t ci_left(const CEq* n);
int32_t ci_right(const CEq* n);
int32_t ci_ymin(const CEq* n);
int32_t ci_ymax(const CEq* n);
unsigned ci_code(const CEq* n);
void ci_set_code(CEq* n, unsigned code);
void ci_set_ascent(CEq* n, int a);
void ci_store_font(CEq* n, const FontMetricsRec& f);
void ci_store_glyph(CEq* n, const GlyphMetricsRec& g);
GlyphMetricsRec ci_get(const CEq* n);
// The glyph record of a character-information block.
GlyphMetricsRec glyph_record(const HCharInfo& c);

} // namespace qnlayout

namespace qnlayout {

// The single-glyph flag and the stretch index of a stretchy shape (kind 7):
// 1 when one glyph of a glyph series is drawn, 0 when the shape is assembled
// from parts; the index is the chosen step of the series.  They live in two
// fields that a stretchy shape has no other use for.
inline uint32_t shape_single_glyph(const CEq* n) { return n->m_AlignH; }
inline void set_shape_single_glyph(CEq* n, uint32_t v) { n->m_AlignH = v; }
inline uint32_t shape_stretch_idx(const CEq* n) { return n->m_AlignV; }
inline void set_shape_stretch_idx(CEq* n, uint32_t v) { n->m_AlignV = v; }

} // namespace qnlayout

namespace qnlayout {

// The ink frame of a row before the box height modes widened it, kept for
// the next incremental layout of the row.  A box (kind 1) has no other use
// for these per-kind fields.
constexpr int32_t kRawInkValid = 0x52415749;
inline bool row_raw_valid(const CEq* b) { return b->m_ShapeStyle == kRawInkValid; }
inline int32_t row_raw_top(const CEq* b) { return b->m_Count; }
inline int32_t row_raw_bottom(const CEq* b) { return b->m_IntCount; }
inline void set_row_raw(CEq* b, int32_t top, int32_t bottom) {
    b->m_Count = top;
    b->m_IntCount = bottom;
    b->m_ShapeStyle = kRawInkValid;
}

// A row or multi-line box of at least this many children keeps the extents
// of its children, run by run, beside its child index.
constexpr unsigned kRunRowMin = 4 * CEqArray::kRunLength;

// The union of the extents of all children of a long row or multi-line box
// (`ext`) and the lowest bottom of their rectangles (`rectBottom`).  What
// was kept for the runs before the run of entry `from` is taken as it is
// (the children there kept their places since it was written); the runs from
// there on are measured again and kept.  False (no run kept) when the child index does
// not list the children as they are linked.
struct RunUnion {
    HRect ext;
    int32_t rectBottom;
};
bool union_by_runs(CEq* parent, unsigned from, RunUnion& u);

// The pairing of a row's plain bars walked one child at a time, counting
// only: how many bars are open and the class the next bar looks back on
// (-1 at the start of the row).  A bar where an operand is due opens, any
// other closes the innermost open bar, or opens when none is.
struct BarWalk {
    uint32_t open = 0;
    // The class after the last bar (-1: the start of the row) while no
    // other child with width came after it.
    short barBefore = -1;
    // The last child with width, when it is not a bar (its class is only
    // looked up when a bar follows it).
    const CEq* last = nullptr;
    short before() const;
    // Whether a bar met now opens.
    bool opens() const;
    // Most children are no bar: they only become the one a bar looks back
    // on (when they have width).
    void pass(const CEq* c) {
        if (c->m_Code == '|')
            passBar(c);
        else if (!isZeroWidthKind(c))
            last = c;
    }
    // A child whose code is a bar's: a plain bar opens or closes.
    void passBar(const CEq* c);
    // The walk's state as a run keeps it (CEqRunExtent::barBefore).
    int32_t kept_before() const { return last ? kBarBeforeChild : barBefore; }
    static constexpr int32_t kBarBeforeChild = INT32_MIN;
};

// The pairing walk as it stands at the start of entry k << kRunShift of a
// long row, from what run k - 1 keeps (1 <= k <= the runs kept).
BarWalk bar_walk_after_run(const CEq* row, unsigned k);
// The same at the start of any entry (past the first) from what a record
// of the entries before it keeps in the fields of a run.
BarWalk bar_walk_at(const CEq* row, unsigned entry, const CEqRunExtent& kept);

// The row's bars open at the end of run k - 1 of which so many find no
// partner after it now: the run keeps that, and the runs before it theirs,
// each walked back until one keeps what it kept.
void settle_bar_lone(CEq* row, unsigned k, uint32_t lone);

// The bar that raised the count of open bars to `level` and is still open
// at the start of entry k << kRunShift (1 <= level <= the bars open there);
// found from the runs kept (the last before it that went below `level`).
CEq* open_bar_at_level(const CEq* row, unsigned k, uint32_t level);

// The last line of a multi-line box that a change was marked in since its
// last layout (`from` the first), when the lines after it can be taken as
// the last stacking left them: it is linked in at or after `from`, and the
// line after it and the last line are settled and stand at the places the
// last stacking counted (no line put in or taken out after it).  Null when
// every line from `from` on has to be looked at.
CEq* last_changed_line(const CEq* box, CEq* from);

} // namespace qnlayout
