// The QNF reader's attribute lists, and the lists kept from the last reads.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/Compiler.h"
#include "foundation/QnfNesting.h"
#include "foundation/QnfTwoByteForm.h"
#include "foundation/ThreadOwn.h"
#include "model/FunctionNames.h"
#include "model/MathLetterLook.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/QnfForms.h"
#include "model/QnfText.h"

#include "model/QnfReadParts.h"
#include "model/QnfReader.h"

using qn_model::hooks;
using qn_model::prefs;

namespace qnf {

// ---- attribute list ----

Reader::AttrMemoTable& Reader::thread_attr_memo() {
    // Zero bytes at first: no list kept, no transfer.
    return qn::ThreadOwn<AttrMemoTable>();
}

void Reader::AttrMemoTable::take_transfers(const CColorTable& colors) {
    for (uint64_t& bits : inUse) bits = 0;
    ++generation;
    transfers = colors.TransferCount();
    std::memcpy(from, colors.TransferredFrom(), transfers * sizeof from[0]);
    std::memcpy(to, colors.TransferredTo(), transfers * sizeof to[0]);
}

// What looking a list up among those kept found out: where a list read now
// is kept, and its first bytes as they are kept.
struct Reader::AttrProbe {
    AttrMemo* memo = nullptr;
    size_t memoLen = 0;
#if defined(__SSE2__)
    __m128i v0, v1, v2;
    size_t memoSet = 0;
#endif
};

#if defined(__SSE2__)
// Looks the list at `listStart` up among the lists kept; true when found
// (`a` holds what it read, and the read stands after it).  Else `probe`
// says where a list read now is kept.
bool Reader::attr_memo_find(EQATTRIB& a, uint32_t mask, size_t listStart, AttrProbe& probe) {
    AttrMemo*& memo = probe.memo;
    size_t& memoLen = probe.memoLen;
    __m128i &v0 = probe.v0, &v1 = probe.v1, &v2 = probe.v2;
    size_t& memoSet = probe.memoSet;
    // Runs of objects carry the same list one after another: the list found
    // or kept last is compared first, byte for byte up to its closing
    // bracket, with no hash made.  It is the list the lookup below would
    // find there (its bytes hold no closing bracket before their end), read
    // under this read's colour transfers while the table's generation is the
    // one it had then.
    if (lastMemoSet_ < kAttrMemoSets && attrMemo_.generation == lastMemoGeneration_ &&
        end - listStart > kAttrMemoBytes) {
        const AttrMemo& m = attrMemo_.place[lastMemoSet_][lastMemoWay_];
        const size_t len = m.len;
        if (attrMemo_.in_use(lastMemoSet_, lastMemoWay_) && m.mask == mask && text[listStart + len] == ']') {
            const char* from = text.data() + listStart;
            uint64_t same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)),
                                _mm_load_si128(reinterpret_cast<const __m128i*>(m.text))))) |
                            static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16)),
                                _mm_load_si128(reinterpret_cast<const __m128i*>(m.text + 16))))))
                                << 16;
            if (len > 32)
                same |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 32)),
                            _mm_load_si128(reinterpret_cast<const __m128i*>(m.text + 32))))))
                        << 32;
            const uint64_t want = (uint64_t{1} << len) - 1;
            if ((same & want) == want) {
                std::memcpy(&a, m.attrib, sizeof a);
                pos = listStart + len + 1;
                skip_ws();
                return true;
            }
        }
    }
    // The list's first 48 bytes, those from its closing bracket on cleared:
    // they find the bracket, make the hash and compare with the lists kept.
    {
        const char* from = text.data() + listStart;
        alignas(16) char shortText[kAttrMemoBytes + 1];
        if (end - listStart < sizeof shortText) {
            std::memset(shortText, 0, sizeof shortText);
            std::memcpy(shortText, from, end - listStart);
            from = shortText;
        }
        v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
        v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 32));
        const __m128i vClose = _mm_set1_epi8(']');
        const uint64_t closes =
            static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v0, vClose)))) |
            static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v1, vClose)))) << 16 |
            static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v2, vClose)))) << 32;
        if (closes) {
            memoLen = static_cast<size_t>(__builtin_ctzll(closes));
            const __m128i len = _mm_set1_epi8(static_cast<char>(memoLen));
            v0 = _mm_and_si128(
                v0, _mm_cmplt_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), len));
            v1 = _mm_and_si128(
                v1, _mm_cmplt_epi8(_mm_setr_epi8(16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31), len));
            v2 = _mm_and_si128(
                v2, _mm_cmplt_epi8(_mm_setr_epi8(32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47), len));
            attrMemo_.follow(ctx.read->colors);
            // The place the last list was found or kept at first: runs of
            // objects carry the same list one after another.  A list is kept
            // only in the set its bytes and mask hash to, so a list that
            // matches there is the one the lookup below would find.
            auto found = [&](size_t set, size_t way) {
                const AttrMemo& m = attrMemo_.place[set][way];
                if (!attrMemo_.in_use(set, way) || m.len != memoLen || m.mask != mask) return false;
                const __m128i same = _mm_and_si128(
                    _mm_and_si128(_mm_cmpeq_epi8(v0, _mm_load_si128(reinterpret_cast<const __m128i*>(m.text))),
                                  _mm_cmpeq_epi8(v1, _mm_load_si128(reinterpret_cast<const __m128i*>(m.text + 16)))),
                    _mm_cmpeq_epi8(v2, _mm_load_si128(reinterpret_cast<const __m128i*>(m.text + 32))));
                if (_mm_movemask_epi8(same) != 0xFFFF) return false;
                std::memcpy(&a, m.attrib, sizeof a);
                pos = listStart + memoLen + 1;
                skip_ws();
                return true;
            };
            if (lastMemoSet_ < kAttrMemoSets && found(lastMemoSet_, lastMemoWay_)) {
                lastMemoGeneration_ = attrMemo_.generation;
                return true;
            }
            const __m128i x = _mm_add_epi8(_mm_xor_si128(v0, _mm_shuffle_epi32(v1, 0x39)), _mm_shuffle_epi32(v2, 0x4E));
            const uint64_t lo = static_cast<uint64_t>(_mm_cvtsi128_si64(x));
            const uint64_t hi = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(x, x)));
            const uint64_t h =
                lo * 0x9E3779B97F4A7C15ull ^ (hi ^ (uint64_t{mask} << 8) ^ memoLen) * 0xC2B2AE3D27D4EB4Full;
            memoSet = static_cast<size_t>(h >> 58) % kAttrMemoSets;
            for (size_t way = 0; way < kAttrMemoWays; ++way) {
                if (!found(memoSet, way)) continue;
                lastMemoSet_ = memoSet;
                lastMemoWay_ = way;
                lastMemoGeneration_ = attrMemo_.generation;
                return true;
            }
            memo = &attrMemo_.place[memoSet][attrMemo_.older[memoSet]];
        }
    }
    return false;
}

// Keeps the list just read, as `probe` says, for the next read of it.
void Reader::attr_memo_keep(const EQATTRIB& a, uint32_t mask, const AttrProbe& probe) {
    AttrMemo* memo = probe.memo;
    const size_t memoLen = probe.memoLen;
    const __m128i &v0 = probe.v0, &v1 = probe.v1, &v2 = probe.v2;
    const size_t memoSet = probe.memoSet;
    std::memcpy(memo->attrib, &a, sizeof a);
    memo->mask = mask;
    memo->len = static_cast<uint8_t>(memoLen);
    _mm_store_si128(reinterpret_cast<__m128i*>(memo->text), v0);
    _mm_store_si128(reinterpret_cast<__m128i*>(memo->text + 16), v1);
    _mm_store_si128(reinterpret_cast<__m128i*>(memo->text + 32), v2);
    const size_t bit = memoSet * kAttrMemoWays + attrMemo_.older[memoSet];
    attrMemo_.inUse[bit / 64] |= uint64_t{1} << (bit % 64);
    lastMemoSet_ = memoSet;
    lastMemoWay_ = attrMemo_.older[memoSet];
    lastMemoGeneration_ = attrMemo_.generation;
    attrMemo_.older[memoSet] ^= 1;
}
#endif

// Sets `a` from the items of a list: each item the mask asks for that holds
// a number in its range.
void Reader::attr_from_items(EQATTRIB& a, uint32_t mask, const std::string_view* items, size_t count) {
    auto param_int = [&](size_t i, long long lo, long long hi, long long& out) {
        if (i >= count) return false; // a blank item is no number
        long long value;
        if (!parse_long(items[i], value) || value < lo || value > hi) return false;
        out = value;
        return true;
    };
    const std::string_view* p = items;
    long long v;
    // A nudge is held within the farthest the layout's coordinates take.
    auto held = [](long long value) {
        return static_cast<int32_t>(std::clamp<long long>(value, -qn::kMostQnfNudge, qn::kMostQnfNudge));
    };
    if (param_int(0, INT32_MIN, INT32_MAX, v)) a.nudgeX = held(v);
    if (param_int(1, INT32_MIN, INT32_MAX, v)) a.nudgeY = held(v);
    if ((mask & EQF_SIZE) && param_int(2, 0, EQSIZE_COUNT - 1, v)) {
        a.size = static_cast<uint32_t>(v);
        a.bits |= EQF_SIZE;
    }
    if ((mask & EQF_STYLE) && param_int(3, 0, EQSTYLE_COUNT - 1, v)) {
        a.style = static_cast<uint32_t>(v);
        a.bits |= EQF_STYLE;
    }
    // Spacing classes index the rows and columns of the gap table.
    if ((mask & EQF_RELATION) && param_int(4, 0, EQ_GAP_COLUMNS - 1, v)) {
        a.relation = static_cast<uint32_t>(v);
        a.bits |= EQF_RELATION;
    }
    if ((mask & EQF_FONT) && param_int(5, 0, INT32_MAX, v)) {
        a.font = static_cast<uint32_t>(v);
        a.bits |= EQF_FONT;
    }
    double d;
    if ((mask & EQF_POINT) && count > 6 && !is_blank(p[6]) && parse_double(p[6], d) && d > -1e6 && d < 1e6) {
        a.points = d;
        a.bits |= EQF_POINT;
    }
    // The writer gives a plain face as 1 and never writes 0.  In a character
    // run (the only kind that takes a style item) the conversion readers
    // write 0 for "no face of its own", a coloured or sized variable, and the
    // exports read it so: taken as an explicit plain face, it would make such
    // a variable upright once the equation is saved.  A symbol's 0 stays a
    // plain face: a pasted Greek letter then exports as it was pasted
    // ("\alpha", where the face of its style would give "\mathit{\alpha}").
    const long long lowestFace = (mask & EQF_STYLE) ? 1 : 0;
    if ((mask & EQF_FACE) && param_int(7, lowestFace, 255, v)) {
        uint8_t f = 0;
        if (v & 2) f |= 0x01;
        if (v & 4) f |= 0x02;
        if (v & 8) f |= 0x04;
        if (v & 16) f |= 0x08;
        if (v & 32) f |= 0x10;
        if (v & 64) f |= 0x80;
        a.face = f;
        a.bits |= EQF_FACE;
    }
    if ((mask & EQF_COLOR) && param_int(8, 0, UINT32_MAX, v)) {
        a.color = static_cast<uint32_t>(v);
        int t = ctx.read->colors.getTransferedColorIndex(a.color);
        if (t >= 0) a.color = static_cast<uint32_t>(t);
        a.bits |= EQF_COLOR;
    }
    if ((mask & (EQF_MIN_ASCENT | EQF_MIN_DESCENT | EQF_UNDERLINE_LINE | EQF_UNDERLINE_FULL)) &&
        param_int(9, 0, 255, v)) {
        switch (v & 3) {
        case 1: a.bits |= EQF_MIN_ASCENT; break;
        case 2: a.bits |= EQF_MIN_DESCENT; break;
        case 3: a.bits |= EQF_MIN_ASCENT | EQF_MIN_DESCENT; break;
        }
        switch (v & 12) {
        case 4: a.bits |= EQF_UNDERLINE_LINE; break;
        case 8: a.bits |= EQF_UNDERLINE_FULL; break;
        }
    }
    if ((mask & EQF_BKCOLOR) && param_int(10, 0, UINT32_MAX, v) && v != 0) {
        a.bkcolor = static_cast<uint32_t>(v);
        int t = ctx.read->colors.getTransferedColorIndex(a.bkcolor);
        if (t > 0) a.bkcolor = static_cast<uint32_t>(t);
        a.bits |= EQF_BKCOLOR;
    }
}

bool Reader::eq_load_attribute(EQATTRIB& a, uint32_t mask) {
    if (failed || pos >= end || text[pos] != '[') {
        a = EQATTRIB{};
        return false;
    }
    // A plain list read before with the same mask reads as it did then.
    const size_t listStart = pos + 1;
    AttrProbe probe;
#if defined(__SSE2__)
    if (attr_memo_find(a, mask, listStart, probe)) return true;
#endif
    a = EQATTRIB{};
    bool keep = false;
    // The list has eleven items; any after them are not read.  A list of plain
    // text (nearly all) is cut at its commas in the same pass that finds its
    // end; one with escapes, braces or two-byte characters goes the long way.
    constexpr size_t kItems = 11;
    // Only the first `count` items are ever read, so the array is left
    // uninitialised: clearing it cost more than cutting the list.
    union ItemSlots {
        std::string_view at[kItems];
        ItemSlots() {}
    } slots;
    std::string_view* items = slots.at;
    size_t count = 0;
    {
        const char* t = text.data();
        size_t start;
        bool plain = true;
        const size_t i = cut_plain_list(
            t, pos + 1, end, ']',
            [&](std::string_view item) {
                if (count < kItems) items[count] = item;
                ++count;
            },
            start, plain);
        if (plain && i < end) {
            // An empty list has no items.
            if (i > pos + 1 || count > 0) {
                if (count < kItems) items[count] = std::string_view(t + start, i - start);
                ++count;
            }
            keep = probe.memo && i == listStart + probe.memoLen;
            pos = i + 1;
            skip_ws();
        } else {
            std::string_view body;
            if (!get_body('[', ']', body)) return false;
            split(body, attrStorage_, attrParams_);
            count = attrParams_.size();
            for (size_t k = 0; k < count && k < kItems; ++k) items[k] = attrParams_[k];
        }
    }
    // An item that is no number is left out (the writer leaves an item
    // blank, or writes a number): a damaged list loses its value.
    // Such a list is not kept for the next read: each read says it.  (The
    // point size is the one item that is no whole number.)
    constexpr size_t kPointItem = 6;
    bool unread = count > kItems;
    for (size_t k = 0; k < count && k < kItems; ++k) {
        if (!is_blank(items[k]) && !is_written_number(items[k], k == kPointItem)) unread = true;
    }
    if (unread) {
        value_left_out();
        keep = false;
    }
    attr_from_items(a, mask, items, count);
#if defined(__SSE2__)
    if (keep) attr_memo_keep(a, mask, probe);
#endif
    return true;
}

} // namespace qnf
