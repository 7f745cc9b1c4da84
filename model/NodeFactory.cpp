#include "model/NodeFactory.h"
#include "foundation/Compiler.h"
#include "foundation/ResidentPages.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/SideHeap.h"

// The nodes made and not yet freed on this thread (a load caps the nodes it
// makes by this count, so another thread's work does not count against it).
constinit thread_local long qn_node_count::liveNodes = 0;

namespace {
using qn_node_count::liveNodes;

#if QN_ADDRESS_SANITIZER
constexpr bool kPoolNodes = false; // let the address checker see every node
#else
constexpr bool kPoolNodes = true;
#endif

// Nodes come from slabs and return to a free list: large equations make and
// free hundreds of thousands of them, and the general allocator pays for each.
// When most of the pool is free again, the free list is rebuilt in address
// order, so that the next tree is laid out in memory in the order it is made
// and walked.
//
// Each thread has a pool of its own, since equations may be made on several
// threads at once.  A node freed on another thread than the one that made it
// joins the freeing thread's list, marked as that pool's; a rebuild takes
// only nodes of its own slabs that carry its own mark, so no node is ever on
// two lists (such a node drops out at the freeing pool's next rebuild and is
// not used again: slabs are never given back anyway).
class NodePool {
public:
    static void* take(size_t size) {
        if (!kPoolNodes) return ::operator new(size);
        NodePool& p = instance();
        Free* f = p.free_;
        if (!f) return p.cut(size);
        p.free_ = f->next;
        f->magic = 0;
        // The free list being in address order, the nodes after the next one
        // are the ones after it in memory: ask for the lines of the sixth from
        // here now, for writing (the nodes between were asked for by the last
        // makings).  A node's making waits for memory, not for instructions:
        // asked for six nodes ahead, a large read's nodes are mostly there
        // when they are made.  Addresses, not pointers: those places may hold
        // no node at all.
        if (p.free_) p.prefetch_node(reinterpret_cast<uintptr_t>(p.free_) + kAhead * p.stride_);
        return f;
    }
    static size_t stride(size_t size) { return kPoolNodes ? (size + kLine - 1) / kLine * kLine : size; }
    static void give(void* block) {
        if (!kPoolNodes) {
            ::operator delete(block);
            return;
        }
        NodePool& p = instance();
        Free* f = static_cast<Free*>(block);
        f->next = p.free_;
        f->magic = p.mark_;
        p.free_ = f;
        if (++p.freed_ > p.capacity_ / 2 && static_cast<size_t>(liveNodes) * 64 < p.capacity_) p.rebuild();
    }

private:
    struct Free {
        Free* next;
        uint64_t magic; // a live node has its next-sibling pointer here, never this
    };
    static constexpr uint64_t kMagic = 0xFEEDFACEDEADBEEFull;
    static constexpr size_t kPerSlab = 512;
    static constexpr size_t kSmallSlabs = 4;
    static constexpr size_t kLargeSlab = size_t(2) << 20;
    static constexpr size_t kLine = 16;
    // How many nodes past the next one a making asks for the lines of.
    static constexpr size_t kAhead = 5;
    // The room a node takes in a slab.
    static constexpr size_t kNodeStride = (sizeof(CEq) + kLine - 1) / kLine * kLine;

    static NodePool& instance() {
        // Lives as long as the nodes it gave out, which may outlive the thread.
        static thread_local NodePool* p = nullptr;
        if (!p) p = new NodePool;
        return *p;
    }
    // A node never given out, cut from the newest slab in address order (a new
    // slab when it is used up): no free list to write and read back first.
    void* cut(size_t size) {
        if (__builtin_expect(!spareLeft_, 0)) new_slab(size);
        char* node = spare_;
        spare_ += stride_;
        --spareLeft_;
        ++capacity_;
        if (__builtin_expect(spareFaults_ && spare_ + stride_ > ready_, 0)) ready_next_batch();
        // Ask for the lines of the sixth node from here now, for writing, as
        // take does.
        if (spareLeft_ > kAhead) prefetch_node(reinterpret_cast<uintptr_t>(spare_) + kAhead * stride_);
        return node;
    }
    // Asks for the lines of the node at `at`, for writing.  Every node of a
    // pool is a CEq, so its lines are a known count: asked for one after
    // another without a loop, which cost more than the making's own work.
    void prefetch_node(uintptr_t at) const {
        if (__builtin_expect(stride_ == kNodeStride, 1)) {
            prefetch_lines(at, std::make_index_sequence<(kNodeStride + 63) / 64>{});
            return;
        }
        for (size_t off = 0; off < stride_; off += 64) __builtin_prefetch(reinterpret_cast<const void*>(at + off), 1);
    }
    template <size_t... Line>
    static void prefetch_lines(uintptr_t at, std::index_sequence<Line...>) {
        (__builtin_prefetch(reinterpret_cast<const void*>(at + Line * 64), 1), ...);
    }
    // A slab of small pages: the next batch's pages made resident in one call
    // before the nodes touch each of them.
    [[gnu::noinline]] void ready_next_batch() {
        const size_t left = spareLeft_ < kPerSlab ? spareLeft_ : kPerSlab;
        char* const to = spare_ + left * stride_;
        if (to > ready_) qn::memory::MakeResident(ready_, static_cast<size_t>(to - ready_));
        ready_ = to;
    }
    // Records how many nodes were cut from the newest slab.
    void count_cut() {
        for (Slab& sl : slabs_)
            if (sl.base == spareSlab_) {
                sl.nodes = static_cast<size_t>(spare_ - spareSlab_) / stride_;
                break;
            }
    }
    [[gnu::noinline]] void new_slab(size_t size) {
        count_cut();
        // Whole cache lines per node, so that a node's first fields share one.
        stride_ = stride(size);
        // The first slabs are small, for the many small equations; a large
        // load goes on in slabs of one large page each, where the system
        // has such pages free: a first touch of each small page of a fresh
        // slab costs more than the node's whole making.  A slab of small
        // pages is made resident a batch at a time, as its nodes are cut.
        size_t per = kPerSlab;
        char* slab = nullptr;
        spareFaults_ = false;
        if (slabs_.size() >= kSmallSlabs) {
            const qn_model::LargeChunk large = map_large_slab();
            slab = large.base;
            if (slab) {
                per = kLargeSlab / stride_;
                spareFaults_ = !large.largePages;
            }
        }
        // A small slab is made resident at once: one system call instead of a
        // fault at each of its pages as the nodes reach them.
        if (!slab) slab = qn_model::map_resident_chunk(stride_ * kPerSlab);
        if (!slab) slab = static_cast<char*>(::operator new(stride_* kPerSlab, std::align_val_t(kLine)));
        slabs_.push_back(Slab{slab, 0});
        spareSlab_ = spare_ = ready_ = slab;
        spareLeft_ = per;
        if (spareFaults_) {
            qn::memory::MakeResident(slab, kPerSlab * stride_);
            ready_ = slab + kPerSlab * stride_;
        }
    }
    // A slab of kLargeSlab bytes at a multiple of its size, of large pages
    // where the system has them free; null when it gives no such mapping.
    static qn_model::LargeChunk map_large_slab() { return qn_model::map_large_chunk(kLargeSlab); }
    [[gnu::noinline]] void rebuild() {
        freed_ = 0;
        count_cut();
        std::sort(slabs_.begin(), slabs_.end(), [](const Slab& a, const Slab& b) { return a.base < b.base; });
        free_ = nullptr;
        for (size_t k = slabs_.size(); k-- > 0;) {
            for (size_t i = slabs_[k].nodes; i-- > 0;) {
                Free* f = reinterpret_cast<Free*>(slabs_[k].base + i * stride_);
                if (f->magic != mark_) continue;
                f->next = free_;
                free_ = f;
            }
        }
    }
    struct Slab {
        char* base;
        size_t nodes; // those cut from it (the newest slab's counted at a rebuild and when the next is made)
    };
    // This pool's mark on its free nodes (never a node's child link, whose
    // place it takes: the high bits of kMagic are no address).
    const uint64_t mark_ = kMagic ^ reinterpret_cast<uintptr_t>(this);
    Free* free_ = nullptr;
    std::vector<Slab> slabs_;
    // The newest slab's nodes not yet cut: the slab, where they begin and how
    // many.
    char* spareSlab_ = nullptr;
    char* spare_ = nullptr;
    size_t spareLeft_ = 0;
    // The newest slab is of small pages, resident up to ready_.
    bool spareFaults_ = false;
    char* ready_ = nullptr;
    size_t capacity_ = 0;
    size_t freed_ = 0;
    size_t stride_ = 0;
};

bool in_greek_list(unsigned row, bool lower) {
    if (row >= EQ_SYMBOL_COUNT) return false;
    const EQSYMBOL& s = CEqn::m_EqSymbolTbl[row];
    if (s.cls != 9 || !s.name || s.name[0] != '\\' || !s.name[1]) return false;
    const char* letter = s.name + 1;
    if (std::strncmp(letter, "var", 3) == 0 && letter[3]) letter += 3;
    bool isLower = std::islower(static_cast<unsigned char>(*letter)) != 0;
    return isLower == lower;
}
} // namespace

void* CEq::operator new(size_t size) {
    void* block = NodePool::take(size);
    ++liveNodes;
    return block;
}

void CEq::operator delete(void* block) {
    if (!block) return;
    --liveNodes;
    NodePool::give(block);
}

size_t eq_node_size() { return NodePool::stride(sizeof(CEq)); }

CEq* eq_create_node() { return new CEq; }

CEq* eq_create_node_normal() { return eq_create_node(); }

CEq* eq_create_node_box(EQBOX box) {
    CEq* n = eq_create_node();
    n->m_Type = EQ_BOX;
    n->m_SubType = box;
    n->m_RecalcFrom = nullptr;
    const qn_model::ModelPrefs& p = qn_model::prefs();
    // Line spacings of 0 in the preferred unit, kept without a line record.
    n->m_LineUnit = static_cast<int8_t>(p.preferredFontSizeUnit);
    n->m_Color = 0;
    switch (p.minBoxHeight) {
    case 1: n->m_Flags |= EQF_MIN_ASCENT; break;
    case 2: n->m_Flags |= EQF_MIN_DESCENT; break;
    case 3: n->m_Flags |= EQF_MIN_ASCENT | EQF_MIN_DESCENT; break;
    default: break;
    }
    return n;
}

CEq* eq_create_node_align_box(EQALIGN_H h, EQALIGN_V v) {
    CEq* n = eq_create_node();
    n->m_Type = EQ_MULTIBOX;
    n->m_SubType = 0;
    n->m_AlignH = h;
    n->m_AlignV = v;
    return n;
}

CEq* eq_create_node_template(EQTEMP kind, bool vline) {
    CEq* n = eq_create_node();
    n->m_Type = EQ_TEMPLATE;
    n->m_SubType = kind;
    n->m_Color = 0;
    n->m_TempParam = 0;
    const qn_model::ModelPrefs& p = qn_model::prefs();
    uint32_t align = 0;
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 5: align = vline ? p.fenceAlignDefaultVLine : p.fenceAlignDefault; break;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 45:
    case 46:
    case 54:
    case 55:
    case 60:
    case 61:
    case 62: align = p.rootAlignDefault; break;
    default:
        if (kind >= 30 && kind <= 39) align = p.largeOpAlignDefault;
        break;
    }
    n->m_TempAlign = align;
    if (kind == EQTEMP_MATRIX) n->GetMatrixInfo();
    return n;
}

CEq* eq_create_node_space(char kind, unsigned int value) {
    CEq* n = eq_create_node();
    n->m_Type = EQ_SPACE;
    n->m_SubType = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(kind)));
    n->m_Code = value;
    return n;
}

CEq* eq_create_node_char_as(EQCHAR kind, unsigned short code, EQSTYLE style) {
    CEq* n = eq_create_node();
    n->m_Type = EQ_CHAR;
    n->m_SubType = kind;
    n->m_FuncIdx = -1;
    n->m_Code = code;
    n->m_Color = 0;
    n->m_Style = style;
    return n;
}

bool eq_greek_symbol(unsigned row, bool lower) { return in_greek_list(row, lower); }

CEq* eq_create_node_char(EQCHAR kind, unsigned short code) {
    uint32_t style = 0;
    if (kind == EQCHAR_SYMBOL) {
        if (in_greek_list(code, true))
            style = EQSTYLE_LGREEK;
        else if (in_greek_list(code, false))
            style = EQSTYLE_UGREEK;
        else if (code == 233 || code == 373 || code == 502)
            style = EQSTYLE_OPERATOR;
    } else if (kind == EQCHAR_TWOBYTE) {
        style = EQSTYLE_TEXT;
    } else if (kind == EQCHAR_ENGLISH) {
        uint16_t a = qn_model::prefs().autoApplyStyle;
        if (code == 45 || code == 208 || code == 209 || code == 301 || code == 464 || code == 465)
            style = EQSTYLE_TEXT;
        else if ((a & 0x2) && static_cast<unsigned>((code | 0x20) - 'a') < 26) // ASCII letters in every locale
            style = EQSTYLE_VARIABLE;
        else if ((a & 0x4) && static_cast<unsigned>(code - '0') < 10)
            style = EQSTYLE_NUMBER;
        else if (code == '<' || code == '>')
            style = EQSTYLE_OPERATOR;
    }
    return eq_create_node_char_as(kind, code, style);
}

CEq* eq_create_node_integral(EQINTEGRAL kind, int count) {
    CEq* n = eq_create_node();
    n->m_Type = EQ_INTEGRAL;
    n->m_SubType = kind;
    n->m_IntCount = count;
    n->m_Color = 0;
    return n;
}

bool eq_get_accent_idx(ACCENT accent, unsigned& row) {
    static const unsigned kRows[ACCENT_COUNT] = {424, 371, 82,  695, 623, 514, 220, 643, 215, 202,
                                                 201, 150, 268, 142, 60,  259, 127, 81,  172, 18,
                                                 156, 204, 371, 370, 484, 61,  360, 552, 530, 339};
    if (accent >= ACCENT_COUNT) return false;
    row = kRows[accent];
    return true;
}

CEq* eq_create_node_accent(EQACCENT position, ACCENT accent) {
    CEq* n = eq_create_node();
    n->m_Type = EQ_ACCENT;
    n->m_SubType = position;
    n->m_Accent = accent;
    unsigned row = 0;
    eq_get_accent_idx(accent, row);
    n->m_Code = row;
    n->m_Color = 0;
    return n;
}

CEq* eq_create_node_variable(EQVARIABLE shape, short parameter) {
    CEq* n = eq_create_node();
    n->m_Type = EQ_VARIABLE;
    n->m_SubType = shape;
    n->m_Code = static_cast<uint32_t>(static_cast<int32_t>(parameter));
    n->m_Color = 0;
    n->m_ShapeStyle = 0;
    return n;
}

// ---- linking ----

namespace {
CEq* first_of(CEq* n) {
    while (n && n->m_Prev) n = n->m_Prev;
    return n;
}
CEq* last_of(CEq* n) {
    while (n && n->m_Next) n = n->m_Next;
    return n;
}
void set_parents(CEq* first, CEq* parent) {
    for (CEq* n = first; n; n = n->m_Next) n->m_Parent = parent;
}
} // namespace

CEq* eq_set_leaf(CEq* parent, CEq* list) {
    if (!parent || !list) return parent ? parent : nullptr;
    CEq* first = first_of(list);
    parent->m_Child = first;
    set_parents(first, parent);
    return parent;
}

CEq* eq_set_append(CEq* node, CEq* list) {
    if (!node || !list) return nullptr;
    CEq* last = last_of(node);
    CEq* first = first_of(list);
    last->m_Next = first;
    first->m_Prev = last;
    set_parents(first, node->m_Parent);
    return last;
}

CEq* eq_append_child(CEq* parent, CEq* list) {
    if (!parent || !list) return parent;
    if (!parent->m_Child) return eq_set_leaf(parent, list);
    CEq* last = last_of(parent->m_Child);
    CEq* first = first_of(list);
    last->m_Next = first;
    first->m_Prev = last;
    set_parents(first, parent);
    return parent;
}

CEq* eq_set_insert_next(CEq* node, CEq* list) {
    if (!node || !list) return node;
    CEq* first = first_of(list);
    CEq* last = last_of(list);
    CEq* after = node->m_Next;
    node->m_Next = first;
    first->m_Prev = node;
    last->m_Next = after;
    if (after) after->m_Prev = last;
    for (CEq* n = first; n != after; n = n->m_Next) n->m_Parent = node->m_Parent;
    return node;
}

CEq* eq_set_insert_prev(CEq* node, CEq* list) {
    if (!node || !list) return node;
    CEq* first = first_of(list);
    CEq* last = last_of(list);
    CEq* before = node->m_Prev;
    last->m_Next = node;
    node->m_Prev = last;
    first->m_Prev = before;
    if (before)
        before->m_Next = first;
    else if (node->m_Parent)
        node->m_Parent->m_Child = first;
    for (CEq* n = first; n != node; n = n->m_Next) n->m_Parent = node->m_Parent;
    return node;
}

CEq* eq_set_box(CEq* box, CEq* src) {
    if (!box || box->m_Type != EQ_BOX || !src) return box;
    if (src->m_Type == EQ_BOX || src->m_Type == EQ_MULTIBOX) {
        CEq* children = src->m_Child;
        box->m_Child = children;
        set_parents(children, box);
        src->m_Child = nullptr;
        src->m_Parent = src->m_Next = src->m_Prev = nullptr;
        eq_dispose_all(src);
    } else {
        eq_set_leaf(box, src);
    }
    return box;
}

CEq* eq_make_multibox(CEq* node) {
    if (!node) return nullptr;
    CEq* mb = eq_create_node_align_box(EQALIGN_EQUAL, 0);
    mb->m_Size = node->m_Size;
    mb->m_Parent = node->m_Parent;
    mb->m_Prev = node->m_Prev;
    mb->m_Next = node->m_Next;
    if (node->m_Prev)
        node->m_Prev->m_Next = mb;
    else if (node->m_Parent && node->m_Parent->m_Child == node)
        node->m_Parent->m_Child = mb;
    if (node->m_Next) node->m_Next->m_Prev = mb;
    node->m_Prev = node->m_Next = nullptr;
    node->m_Parent = mb;
    mb->m_Child = node;
    return mb;
}

// ---- freeing ----

void eq_dispose_all(CEq* node) {
    if (!node) return;
    // Children first, then what the node owns besides them.
    CEq* child = node->m_Child;
    while (child) {
        CEq* next = child->m_Next;
        eq_dispose_all(child);
        child = next;
    }
    node->m_Child = nullptr;
    // A character without a side record has no accents.
    if (node->m_Type == EQ_CHAR && node->HasSideRecord()) {
        CEq* acc = node->GetAccentInfo().m_First;
        while (acc) {
            CEq* next = acc->m_NextAccent;
            delete acc;
            acc = next;
        }
        node->ClearAccentInfo();
    } else if (node->m_Type == EQ_VPHANTOM || node->m_Type == EQ_HPHANTOM) {
        eq_dispose_all(node->m_Phantom);
        node->m_Phantom = nullptr;
    } else if (node->m_Type == EQ_TEMPLATE && node->HasMatrixInfo()) {
        MATRIX_INFO* mi = node->GetMatrixInfo();
        for (MatrixLines* t : {&mi->m_RowLine, &mi->m_ColLine}) {
            for (const MATRIX_LINE& l : *t) delete l.m_Line;
            t->Clear();
        }
    }
    delete node;
}

namespace {
void unlink(CEq* node) {
    if (node->m_Prev)
        node->m_Prev->m_Next = node->m_Next;
    else if (node->m_Parent && node->m_Parent->m_Child == node)
        node->m_Parent->m_Child = node->m_Next;
    if (node->m_Next) node->m_Next->m_Prev = node->m_Prev;
    node->m_Parent = node->m_Next = node->m_Prev = nullptr;
}
} // namespace

void eq_delete_all(CEq* node) {
    if (!node) return;
    unlink(node);
    eq_dispose_all(node);
}

CEq* eq_delete_list(CEq* node) {
    while (node) {
        CEq* next = node->m_Next;
        eq_delete_all(node);
        node = next;
    }
    return nullptr;
}

CEq* eq_delete(CEq* node) {
    if (!node) return nullptr;
    unlink(node);
    CEq* first = node->m_Child;
    node->m_Child = nullptr;
    // The children stay linked to one another but no longer name a parent.
    for (CEq* c = first; c; c = c->m_Next) c->m_Parent = nullptr;
    delete node;
    return first;
}

// ---- accents ----

namespace {
void attach_accent(CEq* ch, CEq* acc, CEq* ACCENT_INFO::*slot) {
    if (!ch || !acc) return;
    ACCENT_INFO& info = ch->EditAccentInfo();
    if (!(info.*slot)) {
        info.*slot = acc;
    } else {
        CEq* last = info.*slot;
        while (last->m_Next) last = last->m_Next;
        last->m_Next = acc;
        acc->m_Prev = last;
    }
    acc->m_Parent = ch;
    acc->m_NextAccent = nullptr;
    if (!info.m_First) {
        info.m_First = acc;
    } else {
        CEq* a = info.m_First;
        while (a->m_NextAccent) a = a->m_NextAccent;
        a->m_NextAccent = acc;
    }
}

CEq* make_accent(CEq* ch, EQACCENT pos, ACCENT accent, CEq* ACCENT_INFO::*slot) {
    if (!ch || ch->m_Type != EQ_CHAR) return nullptr;
    CEq* acc = eq_create_node_accent(pos, accent);
    attach_accent(ch, acc, slot);
    return acc;
}
} // namespace

void eq_set_left_accent(CEq* ch, CEq* acc) { attach_accent(ch, acc, &ACCENT_INFO::m_Left); }
void eq_set_right_accent(CEq* ch, CEq* acc) { attach_accent(ch, acc, &ACCENT_INFO::m_Right); }
void eq_set_upper_accent(CEq* ch, CEq* acc) { attach_accent(ch, acc, &ACCENT_INFO::m_Upper); }
void eq_set_lower_accent(CEq* ch, CEq* acc) { attach_accent(ch, acc, &ACCENT_INFO::m_Lower); }
void eq_set_through_accent(CEq* ch, CEq* acc) { attach_accent(ch, acc, &ACCENT_INFO::m_Through); }

bool eq_set_accent_at_position(CEq* ch, CEq* acc) {
    switch (acc->m_SubType) {
    case EQACCENT_LEFT: eq_set_left_accent(ch, acc); return true;
    case EQACCENT_RIGHT: eq_set_right_accent(ch, acc); return true;
    case EQACCENT_UPPER: eq_set_upper_accent(ch, acc); return true;
    case EQACCENT_LOWER: eq_set_lower_accent(ch, acc); return true;
    case EQACCENT_THROUGH: eq_set_through_accent(ch, acc); return true;
    default: return false;
    }
}

CEq* eq_make_left_accent(CEq* ch, ACCENT a) { return make_accent(ch, EQACCENT_LEFT, a, &ACCENT_INFO::m_Left); }
CEq* eq_make_right_accent(CEq* ch, ACCENT a) { return make_accent(ch, EQACCENT_RIGHT, a, &ACCENT_INFO::m_Right); }
CEq* eq_make_upper_accent(CEq* ch, ACCENT a) { return make_accent(ch, EQACCENT_UPPER, a, &ACCENT_INFO::m_Upper); }
CEq* eq_make_through_accent(CEq* ch, ACCENT a) { return make_accent(ch, EQACCENT_THROUGH, a, &ACCENT_INFO::m_Through); }

CEq* eq_remove_accent(CEq* ch) {
    if (!ch || ch->m_Type != EQ_CHAR) return nullptr;
    if (!ch->GetAccentInfo().m_First) return nullptr;
    ACCENT_INFO& info = ch->EditAccentInfo();
    CEq* last = info.m_First;
    CEq* before = nullptr;
    while (last->m_NextAccent) {
        before = last;
        last = last->m_NextAccent;
    }
    if (last->m_Prev) {
        last->m_Prev->m_Next = nullptr;
        last->m_Prev = nullptr;
    } else if (!before) {
        ch->ClearAccentInfo();
        last->m_Parent = nullptr;
        return last;
    } else {
        CEq** slots[] = {&info.m_Left, &info.m_Right, &info.m_Upper, &info.m_Lower, &info.m_Through};
        for (CEq** s : slots)
            if (*s == last) *s = nullptr;
    }
    if (before) before->m_NextAccent = nullptr;
    last->m_Parent = nullptr;
    return last;
}
