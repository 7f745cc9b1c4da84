#pragma once
// What the parts of the QNF reader share: the cutting of plain lists, the
// depth guard, and the attribute items every object takes.
#include <cstdint>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/QnfReader.h"

namespace qnf {

inline bool is_name_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Bytes at which the search for the end of a list or body must stop and look:
// escapes, braces and the first bytes of two-byte characters.  The closing
// character itself is checked apart.
struct BodyStopTable {
    bool stop[256] = {};
    constexpr BodyStopTable() {
        stop[static_cast<unsigned char>('\\')] = true;
        stop[static_cast<unsigned char>('{')] = true;
        stop[static_cast<unsigned char>('}')] = true;
        for (int c = 128; c < 256; ++c) stop[c] = true;
    }
    constexpr bool operator[](unsigned char c) const { return stop[c]; }
};
inline constexpr BodyStopTable kBodyStop;

// Cuts a list of plain text that starts at `from` at its commas, up to the
// byte `close`: each item before a comma goes to `item` and `start` is left
// where the last item begins.  Returns where the cut stopped: at `close`, at the first
// byte that makes the list not plain (an escape, a brace or the first byte of
// a two-byte character: `plain` is then false), or at `end`.  An attribute
// list is some twenty bytes: sixteen are looked at at once.
template <class OnItem>
size_t cut_plain_list(const char* t, size_t from, size_t end, char close, OnItem&& item, size_t& start, bool& plain) {
    start = from;
    size_t i = from;
    auto comma = [&](size_t at) {
        item(std::string_view(t + start, at - start));
        start = at + 1;
    };
#if defined(__SSE2__)
    const __m128i vComma = _mm_set1_epi8(','), vClose = _mm_set1_epi8(close), vEscape = _mm_set1_epi8('\\'),
                  vOpen = _mm_set1_epi8('{'), vShut = _mm_set1_epi8('}');
    while (i + 16 <= end) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const unsigned commas = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vComma)));
        const __m128i other = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, vEscape), _mm_or_si128(_mm_cmpeq_epi8(v, vOpen), _mm_cmpeq_epi8(v, vShut))),
            v);
        const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(other));
        const unsigned closes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vClose)));
        const unsigned ends = stops | closes;
        if (!ends) {
            for (unsigned m = commas; m; m &= m - 1) comma(i + static_cast<size_t>(__builtin_ctz(m)));
            i += 16;
            continue;
        }
        // The commas before the first stop or close belong to the list.
        const unsigned first = static_cast<unsigned>(__builtin_ctz(ends));
        for (unsigned m = commas & ((1u << first) - 1u); m; m &= m - 1) comma(i + static_cast<size_t>(__builtin_ctz(m)));
        if (!(closes & (1u << first))) plain = false;
        return i + first;
    }
#endif
    for (; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c == static_cast<unsigned char>(close)) break;
        if (c == ',') {
            comma(i);
        } else if (kBodyStop[c]) {
            plain = false;
            break;
        }
    }
    return i;
}

inline constexpr uint32_t kExplicitBits =
    EQF_SIZE | EQF_STYLE | EQF_RELATION | EQF_FONT | EQF_POINT | EQF_FACE | EQF_COLOR | EQF_BKCOLOR;

struct DepthGuard {
    Reader& r;
    explicit DepthGuard(Reader& reader) : r(reader) {
        if (++r.depth > CEqn::kMaxQnfDepth) r.fail();
    }
    ~DepthGuard() { --r.depth; }
};

// Applies the items that every object kind takes the same way.
inline void apply_common(CEq* n, const EQATTRIB& a, uint32_t take) {
    n->m_NudgeX = a.nudgeX;
    n->m_NudgeY = a.nudgeY;
    uint32_t bits = a.bits & take;
    if (bits & EQF_SIZE) n->m_Size = a.size;
    if (bits & EQF_COLOR) n->m_Color = a.color;
    if (bits & EQF_BKCOLOR) n->m_BkColor = a.bkcolor;
    n->m_Flags |= bits & kExplicitBits;
}

// Face, point size and the other font items of leaves.
inline void apply_font_items(CEq* n, const EQATTRIB& a, uint8_t faceMask) {
    if (a.bits & EQF_FACE) {
        uint8_t f = a.face & faceMask;
        if (f || faceMask == 0xFF)
            qn_model::set_font_face(n->m_CharInfo, f);
        else
            n->m_Flags &= ~EQF_FACE;
    }
    if (a.bits & EQF_POINT) {
        if (a.points > 0)
            qn_model::set_font_size(n->m_CharInfo, static_cast<float>(a.points));
        else
            n->m_Flags &= ~EQF_POINT;
    }
}

} // namespace qnf
