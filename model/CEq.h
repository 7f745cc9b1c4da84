#pragma once
// One node of the equation tree and its child index.
#include <cstdint>

#include "model/EqTypes.h"
#include "model/FoundationGlue.h"

class CEq;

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
        else if (m_Bits)
            block()->count = 0;
    }
    void Add(CEq* node) { Append(&node, 1); }
    // Adds n entries at the end: an empty index takes a block of exactly n,
    // a filled one grows by at least half.
    void Append(CEq* const* nodes, unsigned n);
    // Replaces the entries by the n given; no block for none or one.
    void Assign(CEq* const* nodes, unsigned n);
    // Orders two nodes by the left edges of their rectangles: -1, 0 or 1.
    int8_t Compare(CEq** a, CEq** b) const;

private:
    struct Block {
        uint32_t count;
        uint32_t capacity;
        CEq** items() { return reinterpret_cast<CEq**>(this + 1); }
    };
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
    int32_t m_NudgeX;
    int32_t m_NudgeY;
    // A line of a multi-line box: the stacking height after it at the box's
    // last stacking (where the next line's baseline is reckoned from).
    int32_t m_StackHeight;

    // ---- the other links ----
    CEq* m_Parent;
    CEq* m_Prev;
    CEq* m_NextAccent;

private:
    // character (5): its accents (null for none; read through GetAccentInfo)
    ACCENT_INFO* m_Accents;

public:
    // ---- per-kind data ----
    // character (5): the function-name index (-1 when none)
    int32_t m_FuncIdx;
    // A line of a multi-line box: its place among the lines at the last stacking (-1: never stacked).
    int32_t m_StackIndex;
    // box (1) and multi-line box (2): the first child a change was marked
    // in since the last layout, where the next layout restarts
    CEq* m_RecalcFrom;
    HUnit m_LineSpaceAbove;
    HUnit m_LineSpaceBelow;
    // template (4)
    int16_t m_TempParam;
    uint32_t m_TempAlign;
    // multi-line box (2), row box (3)
    uint32_t m_AlignH;
    uint32_t m_AlignV;
    // accent (6): accent kind
    uint32_t m_Accent;
    // stretchy shape (7): frame style of shape 38
    int32_t m_ShapeStyle;
    // large operator (8): second parameter of \L
    int32_t m_Count;
    // integral (10): number of signs
    int32_t m_IntCount;
    // A line: the number of alignment marks among its children, counted when
    // the child index was last rebuilt.
    uint32_t m_AlignCount;
    // phantoms (12, 13): the content box, owned by the phantom
    CEq* m_Phantom;

    // ---- geometry, filled by the layout ----
    HRect m_Rect;
    HRect m_Rect2;
    HRect m_Frame;
    int32_t m_DrawOffsetX;
    int32_t m_DrawOffsetY;
    int32_t m_Baseline;
    int32_t m_Fixed;
    HCharInfo m_CharInfo;

    // ---- child index ----
    CEqArray m_Array;

    // The accents of a character.  The record is made at the first write;
    // a node without one reads the empty record.
    const ACCENT_INFO& GetAccentInfo() const { return m_Accents ? *m_Accents : kNoAccents; }
    ACCENT_INFO& EditAccentInfo();
    // Forgets the accents: the record goes (the accent nodes stay the caller's).
    void ClearAccentInfo();
    // Where the node keeps the address of its accent record (for prefetching).
    const void* AccentSlot() const { return &m_Accents; }
    // The matrix header of a matrix template, made on first use; null for any
    // node that is not a template.
    MATRIX_INFO* GetMatrixInfo();
    bool HasMatrixInfo() const { return m_Matrix != nullptr; }

    CEq* GetPrevWithWidth();
    CEq* GetNextWithWidth();
    int32_t eq_get_center();

    static bool IsZeroWidthKind(EQTYPE t) {
        return t == EQ_MATHSTRUCT || t == EQ_VPHANTOM || t == EQ_ALIGN || t == EQ_MATHSTRUCT_ASCENT ||
               t == EQ_MATHSTRUCT_DESCENT;
    }

private:
    static const ACCENT_INFO kNoAccents;
    MATRIX_INFO* m_Matrix;
};
