/*
 * Keeps what an equation node stores outside itself: its child index, its matrix line records, and
 * its accent, matrix and line records. The index and the side word each pack their state into one
 * tagged word, so a node with nothing extra holds zero and allocates nothing. Reads fall back to
 * shared defaults, while the Edit calls make a record at the first write. CEqn fills an index
 * through Assign after a rebuild and patches it through Insert and Erase, and these edits drop the
 * cached run extents that no longer hold. Most blocks come from the side heap and go back with the
 * size they were taken with, so a stored capacity or room must stay true.
 */
#include "model/CEq.h"

#include "foundation/Compiler.h"
#include "foundation/Memory.h"
#include "model/SideHeap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

static_assert(alignof(CEq) > 1, "a child index keeps a single entry's address with its lowest bit set");
static_assert(alignof(ACCENT_INFO) >= 4, "a node keeps the address of its accent record with two tag bits");
// A large load writes every byte of every node: the node is kept to four
// cache lines.
static_assert(sizeof(void*) != 8 || sizeof(CEq) <= 256, "a node fits in 256 bytes");

namespace {

// Side records come from the side heap, as child-index blocks do: a large
// load makes them by the ten thousand.
template <class T, class... Args>
T* side_new(Args&&... args) {
    void* block = qn_model::side_take(sizeof(T));
    if (!block) throw std::bad_alloc();
    // Brace initialisation leaves the fields not passed at their declared defaults: a line record
    // made from two spacings starts with stack index -1 and stack height 0.
    return new (block) T{std::forward<Args>(args)...};
}

template <class T>
void side_delete(T* record) {
    if (!record) return;
    record->~T();
    qn_model::side_give(record, sizeof(T));
}

// Returns null when memory is short, where side_new throws; GetMatrixInfo turns that null into its
// own error code.
MATRIX_INFO* take_matrix() {
    void* block = qn_model::side_take(sizeof(MATRIX_INFO));
    return block ? new (block) MATRIX_INFO{} : nullptr;
}

void give_matrix(MATRIX_INFO* m) {
    if (!m) return;
    m->~MATRIX_INFO();
    qn_model::side_give(m, sizeof(MATRIX_INFO));
}

// Must agree with the byte counts Reserve and Assign ask for: a capacity of 5 with 8-byte pointers
// is the header plus 40 bytes.
size_t block_bytes(uint64_t capacity, size_t header) { return header + static_cast<size_t>(capacity) * sizeof(CEq*); }
} // namespace

const MATRIX_LINE MatrixLines::kNoLine{0, 0, nullptr};

// Gives a writable record, growing the block when i lies past its room. Growth moves the records,
// so a reference from an earlier call does not outlive it. Records not yet written read as
// kNoLine.
MATRIX_LINE& MatrixLines::Edit(int i) {
    if (i < 0 || i >= EQ_MATRIX_MAX) throw kOutOfMemory; // past every matrix: a fault of the caller
    const uint32_t room = m_Block ? m_Block->room : 0u;
    if (unsigned(i) < room) return m_Block->items()[i];
    // Records are mostly written in order: the block at least doubles, in
    // steps of two records.
    uint32_t grown = std::max<uint32_t>(uint32_t(i) + 1u, std::min<uint32_t>(EQ_MATRIX_MAX, room * 2u));
    // Rounds up to an even count: from no block, record 0 gives room 2, record 2 then gives 4, and
    // a jump to record 8 needs 9 and gets 10, as far as EQ_MATRIX_MAX allows.
    grown = std::min<uint32_t>(EQ_MATRIX_MAX, (grown + 1u) & ~1u);
    auto* fresh = static_cast<Block*>(qn_model::side_take(sizeof(Block) + grown * sizeof(MATRIX_LINE)));
    if (!fresh) throw kOutOfMemory;
    fresh->room = grown;
    MATRIX_LINE* items = fresh->items();
    for (uint32_t k = 0; k < grown; ++k) items[k] = k < room ? m_Block->items()[k] : kNoLine;
    // The old block goes only after its records are copied, and m_Block still points to it if the
    // allocation above fails.
    Clear();
    m_Block = fresh;
    return items[i];
}

// Copies the whole room, unwritten records included. The old records go first, so a failed
// allocation leaves this object empty.
MatrixLines& MatrixLines::operator=(const MatrixLines& other) {
    if (this == &other) return *this;
    Clear();
    if (other.m_Block) {
        const uint32_t room = other.m_Block->room;
        auto* fresh = static_cast<Block*>(qn_model::side_take(sizeof(Block) + room * sizeof(MATRIX_LINE)));
        if (!fresh) throw kOutOfMemory;
        fresh->room = room;
        std::copy(other.m_Block->items(), other.m_Block->items() + room, fresh->items());
        m_Block = fresh;
    }
    return *this;
}

void MatrixLines::Clear() {
    if (!m_Block) return;
    qn_model::side_give(m_Block, sizeof(Block) + m_Block->room * sizeof(MATRIX_LINE));
    m_Block = nullptr;
}

// Frees the index's own storage and never the nodes it lists. The run table comes from realloc and
// goes to free, while the block returns to the side heap.
void CEqArray::Release() {
    if (!(m_Bits & kSingle) && m_Bits) {
        std::free(block()->runs);
        qn_model::side_give(block(), block_bytes(block()->capacity, sizeof(Block)));
    }
    m_Bits = 0;
}

// Makes room without stating that anything new holds: the caller fills the records, then calls
// KeepRuns. Room grows by half at least, so 4 records asked to hold 5 become 6. When realloc fails
// the old table stays in place and null is returned.
CEqRunExtent* CEqArray::EditRuns(unsigned runs) {
    if ((m_Bits & kSingle) || !m_Bits) return nullptr;
    RunTable* t = block()->runs;
    if (!t || t->room < runs) {
        const unsigned room = std::max(runs, t ? t->room + t->room / 2 : 0u);
        auto* fresh = static_cast<RunTable*>(std::realloc(t, sizeof(RunTable) + size_t(room) * sizeof(CEqRunExtent)));
        if (!fresh) return nullptr;
        if (!t) fresh->kept = fresh->tailFrom = fresh->tailTo = 0;
        fresh->room = room;
        block()->runs = t = fresh;
    }
    return t->items();
}

void CEqArray::KeepRuns(unsigned runs) {
    if ((m_Bits & kSingle) || !m_Bits || !block()->runs) return;
    block()->runs->kept = std::min(runs, block()->runs->room);
    // Any tail record ends here, so a caller that wants both must call KeepTail after KeepRuns.
    block()->runs->tailTo = 0;
}

// Needs a run table made by EditRuns; without one, or with `to` past the last entry, the record is
// silently not kept.
void CEqArray::KeepTail(unsigned from, unsigned to, const CEqRunExtent& tail) {
    if ((m_Bits & kSingle) || !m_Bits || !block()->runs || to > block()->count) return;
    RunTable* t = block()->runs;
    t->tailFrom = from;
    t->tailTo = to;
    t->tail = tail;
}

int8_t CEqArray::Compare(CEq** a, CEq** b) const {
    if (!a || !b || !*a || !*b) return 0;
    int32_t la = (*a)->m_Rect.left;
    int32_t lb = (*b)->m_Rect.left;
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

// Moves the index to a block of the given capacity, which must be at least Count(), since all
// entries are copied unchecked. Both throws come before m_Bits changes, so a failure leaves the
// index as it was.
void CEqArray::Reserve(uint64_t capacity) {
    const uint64_t bytes = sizeof(Block) + capacity * sizeof(CEq*);
    if (capacity > UINT32_MAX || bytes > static_cast<uint64_t>(kMaxBlockSize)) throw kOutOfMemory;
    // A single entry moves into the new block; an empty index's block is
    // replaced, a filled one's grown.
    CEq* single = (m_Bits & kSingle) ? At(0) : nullptr;
    Block* old = single ? nullptr : block();
    const uint32_t count = single ? 1u : Count();
    // The run table is handed over by address, neither copied nor freed; callers drop the runs
    // that their edit spoils.
    RunTable* runs = old ? old->runs : nullptr;
    void* fresh = qn_model::side_take(static_cast<size_t>(bytes));
    if (!fresh) throw kOutOfMemory;
    if (old) {
        std::memcpy(static_cast<Block*>(fresh)->items(), old->items(), size_t(count) * sizeof(CEq*));
        qn_model::side_give(old, block_bytes(old->capacity, sizeof(Block)));
    }
    m_Bits = reinterpret_cast<uintptr_t>(fresh);
    block()->count = count;
    block()->runs = runs;
    block()->capacity = static_cast<uint32_t>(capacity);
    if (single) block()->items()[0] = single;
}

// `nodes` must not point into this index's own block, because Reserve gives that block back before
// the entries are copied. A full block of 10 that takes one more grows to 15.
void CEqArray::Append(CEq* const* nodes, unsigned n) {
    if (n == 0 || !nodes) return;
    // Only an index without a block takes the in-place form; a cleared one that kept its block
    // goes on using it.
    if (!m_Bits && n == 1) {
        m_Bits = reinterpret_cast<uintptr_t>(nodes[0]) | kSingle;
        return;
    }
    const uint64_t count = Count();
    const uint64_t want = count + n;
    // Runs and a tail that end at or before the old end still hold: with 40 entries, 40 >> 4 keeps
    // up to two whole runs.
    DropRuns(static_cast<unsigned>(count));
    if ((m_Bits & kSingle) || !m_Bits || want > block()->capacity)
        Reserve(count ? std::max(want, count + count / 2) : want);
    std::memcpy(block()->items() + count, nodes, static_cast<size_t>(n) * sizeof(CEq*));
    block()->count = static_cast<uint32_t>(want);
}

bool CEqArray::Holds(CEq* const* nodes, unsigned n) const {
    if (!nodes || n == 0) return m_Bits == 0;
    if (n == 1) return m_Bits == (reinterpret_cast<uintptr_t>(nodes[0]) | kSingle);
    if (!m_Bits || (m_Bits & kSingle)) return false;
    Block* b = block();
    // The capacity limit has to match the one in Assign, or an index would be called unchanged
    // that Assign means to remake. Kept runs also fail the test, since Assign is expected to drop
    // them.
    if (b->count != n || b->capacity > 2u * n + 8u || (b->runs && (b->runs->kept || b->runs->tailTo))) return false;
    CEq* const* items = b->items();
    for (unsigned i = 0; i < n; ++i)
        if (items[i] != nodes[i]) return false;
    return true;
}

void CEqArray::Assign(CEq* const* nodes, unsigned n) {
    // A node indexed for the first time (every box and template of a load):
    // one entry in place, more in a block of exactly their number.
    if (m_Bits == 0) {
        if (n == 0 || !nodes) return;
        if (n == 1) {
            m_Bits = reinterpret_cast<uintptr_t>(nodes[0]) | kSingle;
            return;
        }
        // Made here as Reserve makes a first block: most are of two or
        // three entries, copied one by one.
        const uint64_t bytes = sizeof(Block) + uint64_t{n} * sizeof(CEq*);
        if (bytes > static_cast<uint64_t>(kMaxBlockSize)) throw kOutOfMemory;
        Block* fresh = static_cast<Block*>(qn_model::side_take(static_cast<size_t>(bytes)));
        if (!fresh) throw kOutOfMemory;
        fresh->count = n;
        fresh->capacity = n;
        fresh->runs = nullptr;
        CEq** items = fresh->items();
        for (unsigned i = 0; i < n; ++i) items[i] = nodes[i];
        m_Bits = reinterpret_cast<uintptr_t>(fresh);
        return;
    }
    // An index that lists these entries already (a loaded tree's, indexed
    // again as its equation takes it) stays as it is.
    if (Holds(nodes, n)) return;
    // One entry is never left in a block: the block is released and Append then stores the entry
    // in place.
    if (n <= 1 || !nodes) Release();
    if (n == 0 || !nodes) return;
    Clear();
    // A loaded tree's index fits its children exactly; an index made again
    // after an edit keeps a little room for the next few insertions, and one
    // far too large for what is left is made anew.
    if (m_Bits && (n > block()->capacity || block()->capacity > 2u * n + 8u))
        Reserve(static_cast<uint64_t>(n) + n / 8 + 4);
    Append(nodes, n);
}

// Entries from `at` on move up by n. Inserting at 20 keeps only the run over entries 0 to 15, as
// 20 >> 4 is 1.
void CEqArray::Insert(unsigned at, CEq* const* nodes, unsigned n) {
    const unsigned count = Count();
    if (at >= count) {
        Append(nodes, n);
        return;
    }
    if (n == 0 || !nodes) return;
    DropRuns(at);
    const uint64_t want = uint64_t(count) + n;
    if ((m_Bits & kSingle) || want > block()->capacity) Reserve(std::max<uint64_t>(want, count + count / 2));
    CEq** items = block()->items();
    // The ranges overlap when more than n entries move, hence memmove; the gap must be open before
    // the new entries are written.
    std::memmove(items + at + n, items + at, static_cast<size_t>(count - at) * sizeof(CEq*));
    std::memcpy(items + at, nodes, static_cast<size_t>(n) * sizeof(CEq*));
    block()->count = static_cast<uint32_t>(want);
}

// An n reaching past the end is cut to what is there. Erasing the last entry of a block keeps the
// block for later use.
void CEqArray::Erase(unsigned at, unsigned n) {
    const unsigned count = Count();
    if (at >= count || n == 0) return;
    n = std::min(n, count - at);
    if (m_Bits & kSingle) {
        m_Bits = 0;
        return;
    }
    DropRuns(at);
    CEq** items = block()->items();
    std::memmove(items + at, items + at + n, static_cast<size_t>(count - at - n) * sizeof(CEq*));
    block()->count = count - n;
}

int CEqArray::Find(const CEq* node) const {
    if (!node) return -1;
    if (m_Bits & kSingle) return At(0) == node ? 0 : -1;
    if (!m_Bits) return -1;
    CEq* const* items = block()->items();
    // Each turn tests one entry from the back and one from the front until they meet; with 3
    // entries the order is 2, 0, 1.
    for (unsigned i = 0, j = block()->count; i < j;) {
        if (items[--j] == node) return int(j);
        if (items[i] == node) return int(i);
        ++i;
    }
    return -1;
}

// The new record starts with the zero spacings the node already reported in its unit, so making it
// changes nothing a reader sees.
CEqLineInfo& CEq::EditLineInfo() {
    if (!m_Line) {
        const HUnit none(static_cast<char>(m_LineUnit), 0.0f);
        m_Line = side_new<CEqLineInfo>(none, none);
    }
    return *m_Line;
}

// Only the spacings and their unit are taken; the stack index, stack height and alignment count
// stay this node's own. If only this node has a record, it is overwritten with zeros in the
// other's unit.
void CEq::CopyLineSpacing(const CEq& from) {
    m_LineUnit = from.m_LineUnit;
    if (!from.m_Line && !m_Line) return; // both read the defaults of the same unit
    CEqLineInfo& line = EditLineInfo();
    line.above = from.LineSpaceAbove();
    line.below = from.LineSpaceBelow();
}


// Releases the node's side records but not its children or phantom. The tag must be masked off
// before the address is used.
CEq::~CEq() {
    side_delete(m_Line);
    switch (m_Side & kSideTags) {
    case 0: side_delete(reinterpret_cast<ACCENT_INFO*>(m_Side)); break;
    case kSideMatrix: give_matrix(reinterpret_cast<MATRIX_INFO*>(m_Side & ~kSideTags)); break;
    default: {
        SideBoth* both = reinterpret_cast<SideBoth*>(m_Side & ~kSideTags);
        side_delete(both->accents);
        give_matrix(both->matrix);
        // The pair itself comes from ordinary new, unlike the two records it points to.
        delete both;
    }
    }
}

const ACCENT_INFO CEq::kNoAccents{};

// Reached once GetAccentInfo has seen a tag. The shared empty record answers for a matrix alone
// and for a pair whose accents were cleared, so writers must go through EditAccentInfo.
const ACCENT_INFO& CEq::SideAccents() const {
    if ((m_Side & kSideTags) == kSideBoth) {
        const SideBoth* both = reinterpret_cast<const SideBoth*>(m_Side & ~kSideTags);
        if (both->accents) return *both->accents;
    }
    return kNoAccents;
}

MATRIX_INFO* CEq::SideMatrix() const {
    switch (m_Side & kSideTags) {
    case 0: return nullptr;
    case kSideMatrix: return reinterpret_cast<MATRIX_INFO*>(m_Side & ~kSideTags);
    default: return reinterpret_cast<const SideBoth*>(m_Side & ~kSideTags)->matrix;
    }
}

ACCENT_INFO& CEq::EditAccentInfo() {
    switch (m_Side & kSideTags) {
    case 0:
        if (!m_Side) m_Side = reinterpret_cast<uintptr_t>(side_new<ACCENT_INFO>());
        return *reinterpret_cast<ACCENT_INFO*>(m_Side);
    case kSideMatrix: {
        ACCENT_INFO* accents = side_new<ACCENT_INFO>();
        SideBoth* both = new (std::nothrow) SideBoth{accents, reinterpret_cast<MATRIX_INFO*>(m_Side & ~kSideTags)};
        if (!both) {
            side_delete(accents);
            throw std::bad_alloc();
        }
        // The side word changes only once both allocations have succeeded; until then it still
        // leads to the matrix header.
        m_Side = reinterpret_cast<uintptr_t>(both) | kSideBoth;
        return *both->accents;
    }
    default: {
        SideBoth* both = reinterpret_cast<SideBoth*>(m_Side & ~kSideTags);
        if (!both->accents) both->accents = side_new<ACCENT_INFO>();
        return *both->accents;
    }
    }
}

void CEq::ClearAccentInfo() {
    switch (m_Side & kSideTags) {
    case 0:
        side_delete(reinterpret_cast<ACCENT_INFO*>(m_Side));
        m_Side = 0;
        break;
    case kSideMatrix: break;
    default: {
        SideBoth* both = reinterpret_cast<SideBoth*>(m_Side & ~kSideTags);
        side_delete(both->accents);
        // The pair stays with a null accent slot, which EditAccentInfo can fill again without a
        // new pair.
        both->accents = nullptr;
    }
    }
}

// Asking creates the header, so a walk that only reads should test HasMatrixInfo first, as the
// nudge registration does.
MATRIX_INFO* CEq::GetMatrixInfo() {
    if (m_Type != EQ_TEMPLATE) return nullptr;
    if (MATRIX_INFO* m = SideMatrix()) return m;
    MATRIX_INFO* m = take_matrix();
    if (!m) throw 1001u;
    switch (m_Side & kSideTags) {
    case 0:
        if (!m_Side) {
            m_Side = reinterpret_cast<uintptr_t>(m) | kSideMatrix;
        } else {
            // Accents came first: their untagged address moves into a pair beside the new header,
            // and the word then points to the pair.
            SideBoth* both = new (std::nothrow) SideBoth{reinterpret_cast<ACCENT_INFO*>(m_Side), m};
            if (!both) {
                give_matrix(m);
                throw 1001u;
            }
            m_Side = reinterpret_cast<uintptr_t>(both) | kSideBoth;
        }
        break;
    default: reinterpret_cast<SideBoth*>(m_Side & ~kSideTags)->matrix = m; break;
    }
    return m;
}

// Steps over siblings of the kinds IsZeroWidthKind names and returns null when none is left;
// GetNextWithWidth does the same forwards.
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

// A character with a code is centred on its glyph: baseline 20, ascent 14 and descent 4 give 20 -
// 14 + 9 = 15. Other nodes use half the frame height, taken as positive, below the top of their
// rectangle.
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
