#include "model/CEq.h"
#include "foundation/Compiler.h"

#include <cstdlib>
#include <cstring>

CEqArray::CEqArray() = default;

CEqArray::~CEqArray() { Destroy(); }

int8_t CEqArray::Compare(CEq** a, CEq** b) {
    if (!a || !b || !*a || !*b) return 0;
    int32_t la = (*a)->m_Rect.left;
    int32_t lb = (*b)->m_Rect.left;
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

CEq* CEqArray::At(unsigned i) {
    CEq* node = nullptr;
    if (!Get(static_cast<long>(i), &node)) return nullptr;
    return node;
}

void CEqArray::Clear() {
    if (m_Count) Delete(0, m_Count);
}

void CEqArray::Add(CEq* node) { Append(&node, 1); }

CEq::CEq()
    : m_Next(nullptr), m_Child(nullptr), m_Type(0), m_SubType(0), m_Code(0), m_Flags(EQF_NEEDS_LAYOUT), m_Style(0),
      m_Size(0), m_Color(0), m_BkColor(0), m_Relation(0), m_StackPlain(0), m_NudgeX(0), m_NudgeY(0),
      m_StackHeight(0), m_Parent(nullptr), m_Prev(nullptr), m_NextAccent(nullptr), m_AccentInfo{}, m_FuncIdx(-1),
      m_StackIndex(-1), m_RecalcFrom(nullptr), m_AlignH(0), m_AlignV(0),
      m_TempParam(0), m_TempAlign(0), m_Accent(0), m_ShapeStyle(0), m_Count(0), m_IntCount(0),
      m_Phantom(nullptr), m_Rect{}, m_Rect2{}, m_Frame{}, m_DrawOffsetX(0), m_DrawOffsetY(0), m_Baseline(0), m_Fixed(0),
      m_AlignCount(0), m_Matrix(nullptr) {
    qn_model::unit_set(m_LineSpaceAbove, 2, 0.0f);
    qn_model::unit_set(m_LineSpaceBelow, 2, 0.0f);
}

namespace {

#if QN_ADDRESS_SANITIZER
constexpr bool kPoolMatrices = false; // let the address checker see every header
#else
constexpr bool kPoolMatrices = true;
#endif

// Matrix headers (a kilobyte each) come from slabs and return to a free list,
// as the nodes do: a document with many matrices makes and frees them by the
// thousand, and a block of this size is a slow path of the general allocator.
class MatrixPool {
public:
    static MATRIX_INFO* take() {
        if (!kPoolMatrices) return static_cast<MATRIX_INFO*>(std::calloc(1, sizeof(MATRIX_INFO)));
        MatrixPool& p = instance();
        if (!p.free_ && !p.grow()) return nullptr;
        Free* f = p.free_;
        p.free_ = f->next;
        MATRIX_INFO* m = reinterpret_cast<MATRIX_INFO*>(f);
        std::memset(static_cast<void*>(m), 0, sizeof(MATRIX_INFO));
        return m;
    }
    static void give(MATRIX_INFO* m) {
        if (!m) return;
        if (!kPoolMatrices) {
            std::free(m);
            return;
        }
        MatrixPool& p = instance();
        Free* f = reinterpret_cast<Free*>(m);
        f->next = p.free_;
        p.free_ = f;
    }

private:
    union Free {
        Free* next;
        MATRIX_INFO info;
    };
    static constexpr size_t kPerSlab = 32;

    static MatrixPool& instance() {
        static MatrixPool* p = new MatrixPool; // lives as long as the headers it gave out
        return *p;
    }
    bool grow() {
        Free* slab = static_cast<Free*>(std::malloc(sizeof(Free) * kPerSlab));
        if (!slab) return false;
        for (size_t i = kPerSlab; i-- > 0;) {
            slab[i].next = free_;
            free_ = &slab[i];
        }
        return true;
    }
    Free* free_ = nullptr;
};

} // namespace

CEq::~CEq() { MatrixPool::give(m_Matrix); }

MATRIX_INFO* CEq::GetMatrixInfo() {
    if (m_Type != EQ_TEMPLATE) return nullptr;
    if (!m_Matrix) {
        m_Matrix = MatrixPool::take();
        if (!m_Matrix) throw 1001u;
    }
    return m_Matrix;
}

CEq* CEq::GetPrevWithWidth() {
    for (CEq* p = m_Prev; p; p = p->m_Prev)
        if (!IsZeroWidthKind(p->m_Type)) return p;
    return nullptr;
}

CEq* CEq::GetNextWithWidth() {
    for (CEq* p = m_Next; p; p = p->m_Next)
        if (!IsZeroWidthKind(p->m_Type)) return p;
    return nullptr;
}

int32_t CEq::eq_get_center() {
    if (m_Type == EQ_CHAR && m_CharInfo.code != 0) {
        int32_t ascent = m_CharInfo.ascent;
        int32_t descent = m_CharInfo.descent;
        return m_Baseline - ascent + (ascent + descent) / 2;
    }
    int32_t h = m_Frame.bottom - m_Frame.top;
    if (h < 0) h = -h;
    return h / 2 + m_Rect.top;
}
