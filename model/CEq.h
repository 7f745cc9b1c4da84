#pragma once
// One node of the equation tree and its child index.
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/EqTypes.h"
#include "model/FoundationGlue.h"

class CEq;

// The union of the ink extents of a row's children (or a multi-line box's lines)
// up to the end of one run of them, in the parent's coordinates, the lowest
// bottom of their rectangles and the highest of their baselines, as the layout
// keeps them beside the child index.
struct CEqRunExtent {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    int32_t rectBottom;
    int32_t baseline;
    // The pairing of the row's plain vertical bars, as the layout walks it:
    // the bars open after the run's end, the fewest open after any child of
    // the run, the fewest open after any child from the run's end to the
    // row's end (so many of the bars open at the run's end find no partner),
    // and the class the next bar looks back on (kBarBeforeChild: that of
    // the last child with width, which is not a bar).
    uint32_t plainBars;
    uint32_t barLow;
    uint32_t barLone;
    int32_t barBefore;
};

// What only the lines of a multi-line box keep: their spacings and the state
// of the box's last stacking.  A node has one only once any of it was
// written; the others read the defaults.
struct CEqLineInfo {
    HUnit above;
    HUnit below;
    // Its place among the lines at the last stacking (-1: never stacked).
    int32_t stackIndex = -1;
    // The stacking height after it at the box's last stacking (where the
    // next line's baseline is reckoned from).
    int32_t stackHeight = 0;
    // The number of alignment marks among its children, counted when the
    // child index was last rebuilt.
    uint32_t alignCount = 0;
};

// Index of a node's children.  A node without children has no index, one
// with a single child keeps it in place of the block's address, others one
// block, made when the children are first indexed and sized to them then.
// It owns nothing: it is rebuilt from the links (CEqn::eq_reset_array) after
// loading and after structural edits.
class CEqArray {
public:
    CEqArray() = default;
    ~CEqArray() { Release(); }
    CEqArray(const CEqArray&) = delete;
    CEqArray& operator=(const CEqArray&) = delete;

    // The number of entries and entry i (null past the end).
    unsigned Count() const { return (m_Bits & kSingle) ? 1u : m_Bits ? block()->count : 0u; }
    CEq* At(unsigned i) const {
        if (m_Bits & kSingle) return i == 0 ? reinterpret_cast<CEq*>(m_Bits & ~kSingle) : nullptr;
        return m_Bits && i < block()->count ? block()->items()[i] : nullptr;
    }
    // Empties the index, keeping its block for the next filling.
    void Clear() {
        if (m_Bits & kSingle)
            m_Bits = 0;
        else if (m_Bits) {
            block()->count = 0;
            DropRuns(0);
        }
    }
    void Add(CEq* node) { Append(&node, 1); }
    // Adds n entries at the end: an empty index takes a block of exactly n,
    // a filled one grows by at least half.
    void Append(CEq* const* nodes, unsigned n);
    // Replaces the entries by the n given; no block for none or one.
    void Assign(CEq* const* nodes, unsigned n);
    // Whether Assign of these n entries would leave the index as it is: it
    // lists them in this order, keeps no runs and has a block Assign keeps.
    bool Holds(CEq* const* nodes, unsigned n) const;
    // No entry and no block (Holds of none, in line).
    bool Bare() const { return m_Bits == 0; }
    // Puts n entries before entry `at` (at the end from Count() on).
    void Insert(unsigned at, CEq* const* nodes, unsigned n);
    // Takes out the n entries from entry `at` on (those that are there).
    void Erase(unsigned at, unsigned n);
    // The place of `node`, looked for from both ends at once (a caret mostly
    // works at the start or the end of a row); -1 when it is not there.
    int Find(const CEq* node) const;
    // Orders two nodes by the left edges of their rectangles: -1, 0 or 1.
    int8_t Compare(CEq** a, CEq** b) const;

    // Extents of the entries up to the end of each whole run of kRunLength
    // entries (run r ends before entry (r+1)*kRunLength), for long rows.  The first
    // RunsKept() are as the layout last wrote them; an edit of the index
    // drops the runs from the edited entry's on.  EditRuns gives room for
    // `runs` of them (null when the index has no block or memory is short),
    // keeping those kept; KeepRuns states how many of them hold.
    static constexpr unsigned kRunShift = 4;
    static constexpr unsigned kRunLength = 1u << kRunShift;
    unsigned RunsKept() const { return (m_Bits & kSingle) || !m_Bits || !block()->runs ? 0u : block()->runs->kept; }
    const CEqRunExtent* Runs() const {
        return (m_Bits & kSingle) || !m_Bits || !block()->runs ? nullptr : block()->runs->items();
    }
    CEqRunExtent* EditRuns(unsigned runs);
    // States how many runs hold; the tail record goes with it.
    void KeepRuns(unsigned runs);
    // Beside the runs, a record of the entries after the last whole run up
    // to entry `to` (a key at the end of a long row changes only its last
    // few): the extent of every entry before `to` in the fields of a run,
    // and the pairing's state there, with the fewest bars open after any
    // entry from `from` (where the whole runs ended when it was written) up
    // to `to` in barLow.  It holds while no edit of the index reaches an
    // entry before `to` and the runs are not stated anew; KeptTail gives it
    // (null when there is none), KeepTail writes it.
    const CEqRunExtent* KeptTail(unsigned& from, unsigned& to) const {
        if ((m_Bits & kSingle) || !m_Bits || !block()->runs || block()->runs->tailTo == 0) return nullptr;
        from = block()->runs->tailFrom;
        to = block()->runs->tailTo;
        return &block()->runs->tail;
    }
    void KeepTail(unsigned from, unsigned to, const CEqRunExtent& tail);
    // The entries before `at` kept their places: the runs and the tail
    // record that end after it are dropped, as an edit there drops them.
    void KeepBefore(unsigned at) { DropRuns(at); }

private:
    struct RunTable {
        uint32_t kept;
        uint32_t room;
        // The tail record (KeptTail); tailTo 0: none.
        uint32_t tailFrom;
        uint32_t tailTo;
        CEqRunExtent tail;
        CEqRunExtent* items() { return reinterpret_cast<CEqRunExtent*>(this + 1); }
    };
    struct Block {
        uint32_t count;
        uint32_t capacity;
        RunTable* runs;
        CEq** items() { return reinterpret_cast<CEq**>(this + 1); }
    };
    // Forgets the runs from entry `at`'s on.
    void DropRuns(unsigned at) {
        if ((m_Bits & kSingle) || !m_Bits || !block()->runs) return;
        RunTable* t = block()->runs;
        if (t->kept > (at >> kRunShift)) t->kept = at >> kRunShift;
        if (t->tailTo > at) t->tailTo = 0;
    }
    static constexpr uintptr_t kSingle = 1; // nodes are never at odd addresses
    Block* block() const { return reinterpret_cast<Block*>(m_Bits); }
    void Reserve(uint64_t capacity);
    void Release();
    uintptr_t m_Bits = 0;
};

class CEq {
public:
    CEq();
    ~CEq();
    CEq(const CEq&) = delete;
    CEq& operator=(const CEq&) = delete;
    // Nodes made with new come from the node factory's pool, which counts them.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // The fields that every walk of the tree reads come first, so that they
    // share the node's first cache line.
    CEq* m_Next;
    CEq* m_Child;
    EQTYPE m_Type;
    uint32_t m_SubType;
    uint32_t m_Code;
    uint32_t m_Flags;
    EQSTYLE m_Style;
    EQSIZE m_Size;
    EQCOLOR m_Color;
    EQCOLOR m_BkColor;
    uint16_t m_Relation;
    // A multi-line box: 1 when, at its last stacking, its lines were aligned
    // left and none held an alignment mark or an underline, so that the lines
    // kept since can stay where they are.
    uint8_t m_StackPlain;
    // A box: the unit of its line spacings while it has no line record (the
    // unit in force when it was made).
    int8_t m_LineUnit;
    int32_t m_NudgeX;
    int32_t m_NudgeY;
    // character (5): the function-name index (-1 when none)
    int16_t m_FuncIdx;
    // template (4)
    int16_t m_TempParam;

    // ---- the other links ----
    CEq* m_Parent;
    CEq* m_Prev;
    union {
        // accent: the next accent of the character it belongs to
        CEq* m_NextAccent;
        // multi-line box (2): the last line a change was marked in since the
        // last layout (m_RecalcFrom the first), where that layout may stop
        CEq* m_RecalcTo;
    };

private:
    // The node's side records, in one word: a character's accent record
    // (null for none), or, tagged, a template's matrix header, or, tagged,
    // a pair holding both (a template given accents).  Read through
    // GetAccentInfo and GetMatrixInfo.
    uintptr_t m_Side;
    // The line record (null: the defaults).
    CEqLineInfo* m_Line;

public:
    // ---- per-kind data ----
    // box (1) and multi-line box (2): the first child a change was marked
    // in since the last layout, where the next layout restarts
    CEq* m_RecalcFrom;
    union {
        // template (4), besides m_TempParam above
        uint32_t m_TempAlign;
        // character (5): the italic correction the layout found for its
        // glyph, in pixels plus kItalicKeptBias; 0 until asked for, and
        // again whenever the glyph is measured anew
        uint32_t m_ItalicKept;
    };
    static constexpr int64_t kItalicKeptBias = int64_t(1) << 30;
    // stretchy shape (7): frame style of shape 38
    int32_t m_ShapeStyle;
    // large operator (8): second parameter of \L
    int32_t m_Count;
    // integral (10): number of signs
    int32_t m_IntCount;
    // phantoms (12, 13): the content box, owned by the phantom
    CEq* m_Phantom;
    // multi-line box (2), row box (3): alignments (EQALIGN_H, EQALIGN_V;
    // every value a reader or the editor gives is below 256)
    uint8_t m_AlignH;
    uint8_t m_AlignV;
    // accent (6): accent kind (below ACCENT_COUNT)
    uint8_t m_Accent;

    // ---- geometry, filled by the layout ----
    // 1 while the layout has placed the node ahead of its turn
    uint8_t m_Fixed;
    int32_t m_Baseline;
    HRect m_Rect;
    HRect m_Rect2;
    HRect m_Frame;
    int32_t m_DrawOffsetX;
    int32_t m_DrawOffsetY;
    HCharInfo m_CharInfo;

    // ---- child index ----
    CEqArray m_Array;

    // The accents of a character.  The record is made at the first write;
    // a node without one reads the empty record.
    const ACCENT_INFO& GetAccentInfo() const {
        if ((m_Side & kSideTags) == 0) return m_Side ? *reinterpret_cast<const ACCENT_INFO*>(m_Side) : kNoAccents;
        return SideAccents();
    }
    ACCENT_INFO& EditAccentInfo();
    // Forgets the accents: the record goes (the accent nodes stay the caller's).
    void ClearAccentInfo();
    // Where the node keeps the address of its accent record (for prefetching).
    const void* AccentSlot() const { return &m_Side; }
    // The matrix header of a matrix template, made on first use; null for any
    // node that is not a template.
    MATRIX_INFO* GetMatrixInfo();
    bool HasMatrixInfo() const { return SideMatrix() != nullptr; }
    // Whether the node has a side record (accents or a matrix header); a node
    // without one has neither.
    bool HasSideRecord() const { return m_Side != 0; }

    // The line data of a line of a multi-line box.  The record is made at the
    // first write; a node without one reads spacings of 0 in its unit, stack
    // index -1, stack height 0 and no alignment marks.
    HUnit LineSpaceAbove() const { return m_Line ? m_Line->above : HUnit(static_cast<char>(m_LineUnit), 0.0f); }
    HUnit LineSpaceBelow() const { return m_Line ? m_Line->below : HUnit(static_cast<char>(m_LineUnit), 0.0f); }
    int32_t StackIndex() const { return m_Line ? m_Line->stackIndex : -1; }
    int32_t StackHeight() const { return m_Line ? m_Line->stackHeight : 0; }
    uint32_t AlignCount() const { return m_Line ? m_Line->alignCount : 0u; }
    CEqLineInfo& EditLineInfo();
    bool HasLineInfo() const { return m_Line != nullptr; }
    // Takes both line spacings of another node (a record only where needed).
    void CopyLineSpacing(const CEq& from);

    CEq* GetPrevWithWidth();
    CEq* GetNextWithWidth();
    int32_t eq_get_center();

    static bool IsZeroWidthKind(EQTYPE t) {
        return t == EQ_MATHSTRUCT || t == EQ_VPHANTOM || t == EQ_ALIGN || t == EQ_MATHSTRUCT_ASCENT ||
               t == EQ_MATHSTRUCT_DESCENT;
    }

private:
    static const ACCENT_INFO kNoAccents;
    // Tags of m_Side (the records are at addresses that are multiples of 4).
    static constexpr uintptr_t kSideMatrix = 1;
    static constexpr uintptr_t kSideBoth = 2;
    static constexpr uintptr_t kSideTags = 3;
    struct SideBoth {
        ACCENT_INFO* accents;
        MATRIX_INFO* matrix;
    };
    const ACCENT_INFO& SideAccents() const;
    MATRIX_INFO* SideMatrix() const;
};

// A new node: every field at its rest value, which is zero but for the
// three set after.  Defined here so that a node's maker, which sets some of
// them again at once, writes each of those once; the node is cleared whole
// (a few wide stores) rather than field by field.
inline CEq::CEq() {
#if defined(__SSE2__)
    static_assert(sizeof(CEq) % 16 == 0, "a node is cleared sixteen bytes at a time");
    const __m128i zero = _mm_setzero_si128();
    __m128i* at = reinterpret_cast<__m128i*>(static_cast<void*>(this));
#pragma GCC unroll 16
    for (size_t i = 0; i < sizeof(CEq) / 16; ++i) _mm_storeu_si128(at + i, zero);
#else
    std::memset(static_cast<void*>(this), 0, sizeof(CEq));
#endif
    m_Flags = EQF_NEEDS_LAYOUT;
    m_LineUnit = kUnitPoint;
    m_FuncIdx = -1;
}
