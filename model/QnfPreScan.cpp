#include "model/QnfPreScan.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qnf {

namespace {

// The first index from `i` on whose byte is one of a, b, c or has its high
// bit set (the first byte of a two-byte character); n when there is none.
inline size_t next_stop(const char* t, size_t i, size_t n, char a, char b, char c) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c);
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)),
                                         _mm_cmpeq_epi8(v, vc));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(hit, v)));
        if (mask) return i + static_cast<size_t>(__builtin_ctz(mask));
        i += 16;
    }
#endif
    for (; i < n; ++i) {
        const char x = t[i];
        if (x == a || x == b || x == c || static_cast<unsigned char>(x) >= 128) return i;
    }
    return n;
}

// One stop of the depth check: a backslash, a brace or the first byte of a
// two-byte character at k (a brace or backslash after such a first byte is
// its partner, not a command).  Sets next past what it takes; true when the
// depth passes the limit.
[[gnu::always_inline]] inline bool brace_depth_step(const char* t, size_t n, size_t k, size_t& next, int& depth,
                                                    int limit) {
    const unsigned char c = static_cast<unsigned char>(t[k]);
    if (c >= 128) {
        if (k + 1 < n && (t[k + 1] == '\\' || t[k + 1] == '{' || t[k + 1] == '}')) {
            const unsigned char after = k + 2 < n ? static_cast<unsigned char>(t[k + 2]) : 0;
            if (after >= 128 || after == 0 || after == ')') {
                next = k + 2;
                return false;
            }
        }
        next = k + 1;
    } else if (c == '\\') {
        next = k + 2;
    } else if (c == '{') {
        next = k + 1;
        if (++depth > limit) return true;
    } else {
        next = k + 1;
        if (depth > 0) --depth;
    }
    return false;
}

#if defined(__SSE2__)
// The set bits of a sixteen-bit mask, a byte at a time from a table (the
// processor's own count is not assumed).
struct ByteBits {
    uint8_t n[256] = {};
    constexpr ByteBits() {
        for (int i = 1; i < 256; ++i) n[i] = static_cast<uint8_t>(n[i >> 1] + (i & 1));
    }
};
constexpr ByteBits kByteBits;
inline int bits16(unsigned m) { return kByteBits.n[m & 0xFF] + kByteBits.n[(m >> 8) & 0xFF]; }

// A block of sixteen bytes at `base`, as the masks of its backslashes,
// opening and closing braces and first bytes of two-byte characters, with
// the check's next byte not yet taken at `next` (an escape of the block
// before may have taken its first byte): where none of the bytes that take
// the byte after them stands before a brace, a backslash or a two-byte
// character's first byte at the block's end, the block changes the depth by
// its braces alone, in an order that cannot matter when the depth stays
// within the limit and never falls below the closes.  Then the block is
// taken whole: true, with the new depth and `next` past the block (and past
// the byte after it when the block ends with an escape, which takes it
// whatever it is).
[[gnu::always_inline]] inline bool whole_depth_block(unsigned escapes, unsigned opens, unsigned closes,
                                                     unsigned high, size_t base, size_t& next, int& depth,
                                                     int limit) {
    if (next > base) {
        if (next > base + 1) return false;
        // The first byte, taken by the block before, is none of the block's stops.
        escapes &= 0xFFFEu, opens &= 0xFFFEu, closes &= 0xFFFEu, high &= 0xFFFEu;
    }
    const unsigned takers = escapes | high;
    if (((takers << 1) & (escapes | opens | closes)) | (high & 0x8000u)) return false;
    if (opens | closes) {
        const int up = bits16(opens), down = bits16(closes);
        if (depth + up > limit || depth < down) return false;
        depth += up - down;
    }
    next = base + 16 + (escapes >> 15);
    return true;
}

// Sixty-four bytes at `base` taken whole, as whole_depth_block takes each
// of their four blocks of sixteen in turn, or not at all (false, nothing
// changed): the stops are found for all four at once, as 64-bit masks of the
// bytes that take the byte after them (escapes, first bytes of two-byte
// characters) and of those that matter when taken so (escapes and braces),
// and the braces are counted in the vectors; an escape that ends a block and
// takes a stop at the next one's start leaves the bytes to the sixteen-byte
// steps.  Most of a saved equation's content passes here.
[[gnu::always_inline]] inline bool whole_depth_block64(const char* t, size_t base, size_t& next, int& depth,
                                                       int limit) {
    if (next > base + 1) return false;
    const __m128i backslash = _mm_set1_epi8('\\'), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
    uint64_t takers = 0, stops = 0;
    __m128i ups = _mm_setzero_si128(), downs = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + base + 16 * k));
        const __m128i e = _mm_cmpeq_epi8(v, backslash), o = _mm_cmpeq_epi8(v, open), c = _mm_cmpeq_epi8(v, close);
        const int shift = 16 * k;
        takers |= uint64_t(unsigned(_mm_movemask_epi8(_mm_or_si128(e, v)))) << shift;
        stops |= uint64_t(unsigned(_mm_movemask_epi8(_mm_or_si128(e, _mm_or_si128(o, c))))) << shift;
        // Each brace counts one down from zero in its byte's lane.
        ups = _mm_sub_epi8(ups, o);
        downs = _mm_sub_epi8(downs, c);
    }
    // The lanes' sums (at most four each), added across the lanes.
    const __m128i upSums = _mm_sad_epu8(ups, _mm_setzero_si128()), downSums = _mm_sad_epu8(downs, _mm_setzero_si128());
    int up = _mm_cvtsi128_si32(_mm_add_epi32(upSums, _mm_unpackhi_epi64(upSums, upSums)));
    int down = _mm_cvtsi128_si32(_mm_add_epi32(downSums, _mm_unpackhi_epi64(downSums, downSums)));
    const bool firstTaken = next > base;
    if (firstTaken) {
        // The first byte, taken by the block before, is none of the block's stops.
        takers &= ~uint64_t{1}, stops &= ~uint64_t{1};
        up -= t[base] == '{';
        down -= t[base] == '}';
    }
    const unsigned char lastByte = static_cast<unsigned char>(t[base + 63]);
    if (((takers << 1) & stops) | (lastByte >> 7)) return false;
    int d = depth;
    if (up | down) {
        // Within the limit with all the block's opening braces and above
        // zero with all its closing ones before any opening one, every part
        // is within them too: the parts are checked one by one only when
        // the block as a whole may reach either.
        if (d + up <= limit && d >= down) {
            depth = d + up - down;
            next = base + 64 + (lastByte == '\\');
            return true;
        }
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + base + 16 * k));
            unsigned up16 = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, open)));
            unsigned down16 = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, close)));
            if (k == 0 && firstTaken) up16 &= 0xFFFEu, down16 &= 0xFFFEu;
            if (!(up16 | down16)) continue;
            const int partUp = bits16(up16), partDown = bits16(down16);
            if (d + partUp > limit || d < partDown) return false;
            d += partUp - partDown;
        }
    }
    depth = d;
    next = base + 64 + (lastByte == '\\');
    return true;
}
#endif

} // namespace

// A backslash takes the byte after it as it is; the second byte of a
// two-byte character that is a brace or backslash is text when the byte
// after it could not start an escape's partner.
bool braces_too_deep(std::string_view text, int limit) {
    DepthScan scan;
    return depth_scan(text, text.size(), limit, scan);
}

bool depth_scan(std::string_view text, size_t stop, int limit, DepthScan& scan) {
    const char* t = text.data();
    const size_t n = text.size();
    if (stop > n) stop = n;
    int depth = scan.depth;
    size_t i = scan.next; // the next byte not yet taken
    // One stop: a backslash, a brace or the first byte of a two-byte
    // character at k; moves i past what it takes.  True when too deep.
    auto step = [&](size_t k) { return brace_depth_step(t, n, k, i, depth, limit); };
#if defined(__SSE2__)
    // Sixteen bytes at a time: the stops of a block are found at once and
    // taken in order; one that an escape before it passed over is skipped.
    const __m128i backslash = _mm_set1_epi8('\\'), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
    size_t base = i;
    while (base + 16 <= stop) {
        if (base + 64 <= stop && whole_depth_block64(t, base, i, depth, limit)) {
            base += 64;
            continue;
        }
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + base));
        const unsigned escapes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, backslash)));
        const __m128i opening = _mm_cmpeq_epi8(v, open);
        const unsigned others =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(opening, _mm_cmpeq_epi8(v, close)), v)));
        // Most blocks of a saved file's head hold backslashes alone (each
        // line begins with one): with no escape taking another, the block
        // is passed over, with the next block's first byte when it ends
        // with an escape.
        if (!others && i <= base + 1) {
            const unsigned mine = i > base ? escapes & 0xFFFEu : escapes;
            if (!((mine << 1) & mine)) {
                i = base + 16 + (mine >> 15);
                base += 16;
                continue;
            }
        }
        const unsigned opens = static_cast<unsigned>(_mm_movemask_epi8(opening));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        const unsigned closes = others & ~(opens | high);
        unsigned mask = escapes | others;
        if (whole_depth_block(escapes, opens, closes, high, base, i, depth, limit)) {
            base += 16;
            continue;
        }
        while (mask) {
            const size_t k = base + static_cast<size_t>(__builtin_ctz(mask));
            mask &= mask - 1;
            if (k >= i && step(k)) return true;
        }
        base = i > base + 16 ? i : base + 16;
    }
    if (i < base) i = base;
#endif
    while (i < stop) {
        const size_t k = next_stop(t, i, stop, '\\', '{', '}');
        if (k >= stop) break;
        if (step(k)) return true;
    }
    scan.next = i;
    scan.depth = depth;
    return false;
}

// Every symbol, box and template command makes at least one node, and so
// does every letter, digit or escaped character of a character run; outside
// runs only backslashes and two-byte characters matter.
bool surely_more_nodes_than(std::string_view text, long limit) {
    const char* t = text.data();
    const size_t n = text.size();
    // Each node counted below takes at least one byte of its own, so a text
    // no longer than the limit never counts past it: no need to look.
    if (limit >= 0 && n <= static_cast<size_t>(limit)) return false;
    const size_t content = text.find("\\CONTENT");
    if (content == std::string_view::npos) return false;
    long count = 0;
    size_t i = content;
    for (;;) {
        i = next_stop(t, i, n, '\\', '\\', '\\');
        if (i >= n) return false;
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c >= 128) {
            i += (i + 1 < n && t[i + 1] != ')') ? 2 : 1;
            continue;
        }
        // A backslash.
        if (i + 2 >= n) return false;
        const char name = t[i + 1], open = t[i + 2];
        if ((name == 'S' || name == 'T') && (open == '(' || open == '[')) {
            if (++count > limit) return true;
        } else if (name == 'B' && (open == '{' || open == '[')) {
            if (++count > limit) return true;
        } else if (name == 'C' && open == '(') {
            // A character run, up to its closing parenthesis.
            i += 2;
            while (++i < n) {
                const unsigned char r = static_cast<unsigned char>(t[i]);
                if (r >= 128) {
                    if (i + 1 < n && t[i + 1] != ')') ++i;
                } else if (r == '\\') {
                    if (i + 2 >= n) return false;
                    // An escaped character of the run (a backslash,
                    // parenthesis or comma) is one node like a letter.
                    const unsigned char escaped = static_cast<unsigned char>(t[i + 1]);
                    if (escaped > ' ' && escaped < 127 && ++count > limit) return true;
                    ++i;
                } else if (r == ')') {
                    break;
                } else if ((r >= 'a' && r <= 'z') || (r >= 'A' && r <= 'Z') || (r >= '0' && r <= '9')) {
                    if (++count > limit) return true;
                }
            }
            if (i >= n) return false;
            ++i;
            continue;
        }
        i += 2;
    }
}

// Both checks in one pass over the text: the stops of the depth check
// (backslashes, braces, first bytes of two-byte characters) include those of
// the node count (backslashes, first bytes of two-byte characters), so one
// search for them serves both.  Each check keeps its own cursor, the next byte
// it has not yet taken, and takes a stop only at or past it: an escape or a
// character run that one of them passes over whole does not move the other.
// The depth check runs to the end even when the node count has given its
// verdict (a text both too deep and too large is too deep).
PreScanVerdict pre_scan(std::string_view text, int depthLimit, long nodeLimit) {
    const char* t = text.data();
    const size_t n = text.size();
    int depth = 0;
    size_t bi = 0; // the depth check's next byte not yet taken
    // The node count looks from the CONTENT command on, and only at a text longer
    // than the limit (see surely_more_nodes_than).
    bool counting = false;
    size_t ni = n; // the node count's next byte not yet taken
    if (!(nodeLimit >= 0 && n <= static_cast<size_t>(nodeLimit))) {
        const size_t content = text.find("\\CONTENT");
        if (content != std::string_view::npos) {
            counting = true;
            ni = content;
        }
    }
    // Without the node count, the depth check alone.
    if (!counting) return braces_too_deep(text, depthLimit) ? PreScanVerdict::TooDeep : PreScanVerdict::Fine;
    bool tooManyNodes = false;
    long count = 0;
    // The depth check at stop k; true when too deep.
    auto brace_stop = [&](size_t k) { return brace_depth_step(t, n, k, bi, depth, depthLimit); };
    // The node count at stop k (a backslash or the first byte of a two-byte
    // character); it stops counting when it has its verdict.
    auto node_stop = [&](size_t k) {
        const unsigned char c = static_cast<unsigned char>(t[k]);
        if (c >= 128) {
            ni = k + ((k + 1 < n && t[k + 1] != ')') ? 2 : 1);
            return;
        }
        if (k + 2 >= n) {
            counting = false;
            return;
        }
        const char name = t[k + 1], open = t[k + 2];
        if (((name == 'S' || name == 'T') && (open == '(' || open == '[')) ||
            (name == 'B' && (open == '{' || open == '['))) {
            if (++count > nodeLimit) {
                tooManyNodes = true;
                counting = false;
            }
            ni = k + 2;
            return;
        }
        if (name != 'C' || open != '(') {
            ni = k + 2;
            return;
        }
        // A character run, up to its closing parenthesis.
        size_t i = k + 2;
        while (++i < n) {
            const unsigned char r = static_cast<unsigned char>(t[i]);
            if (r >= 128) {
                if (i + 1 < n && t[i + 1] != ')') ++i;
            } else if (r == '\\') {
                if (i + 2 >= n) {
                    counting = false;
                    return;
                }
                const unsigned char escaped = static_cast<unsigned char>(t[i + 1]);
                if (escaped > ' ' && escaped < 127 && ++count > nodeLimit) {
                    tooManyNodes = true;
                    counting = false;
                    return;
                }
                ++i;
            } else if (r == ')') {
                break;
            } else if ((r >= 'a' && r <= 'z') || (r >= 'A' && r <= 'Z') || (r >= '0' && r <= '9')) {
                if (++count > nodeLimit) {
                    tooManyNodes = true;
                    counting = false;
                    return;
                }
            }
        }
        if (i >= n) {
            counting = false;
            return;
        }
        ni = i + 1;
    };
    // One stop at k, given to each check that has not passed it; true when too
    // deep.  Braces, most of the stops, matter to the depth check alone.
    auto stop = [&](size_t k) {
        const char c = t[k];
        if (c == '{' || c == '}') {
            if (k < bi) return false;
            bi = k + 1;
            if (c == '{') return ++depth > depthLimit;
            if (depth > 0) --depth;
            return false;
        }
        if (k >= bi && brace_stop(k)) return true;
        if (counting && k >= ni) node_stop(k);
        return false;
    };
    size_t base = 0;
#if defined(__SSE2__)
    const __m128i backslash = _mm_set1_epi8('\\'), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
    while (base + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + base));
        const unsigned escapes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, backslash)));
        const unsigned opens = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, open)));
        const unsigned closes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, close)));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        unsigned mask = escapes | opens | closes | high;
        // Only the depth is checked once the node count has its verdict.
        if (!counting && whole_depth_block(escapes, opens, closes, high, base, bi, depth, depthLimit)) {
            base += 16;
            continue;
        }
        while (mask) {
            const size_t k = base + static_cast<size_t>(__builtin_ctz(mask));
            mask &= mask - 1;
            if (stop(k)) return PreScanVerdict::TooDeep;
        }
        // Past what both checks have taken (an escape may reach into the next block).
        base += 16;
        const size_t taken = counting ? std::min(bi, ni) : bi;
        if (taken > base) base = taken;
    }
#endif
    for (size_t k = base; k < n; ++k) {
        const unsigned char c = static_cast<unsigned char>(t[k]);
        if ((c == '\\' || c == '{' || c == '}' || c >= 128) && stop(k)) return PreScanVerdict::TooDeep;
    }
    return tooManyNodes ? PreScanVerdict::TooManyNodes : PreScanVerdict::Fine;
}

PreScanVerdict pre_scan_from(std::string_view text, int depthLimit, long nodeLimit, DepthScan from) {
    // A text long enough to need the node count is checked whole.
    if (!(nodeLimit >= 0 && text.size() <= static_cast<size_t>(nodeLimit))) return pre_scan(text, depthLimit, nodeLimit);
    // A byte raises the depth by one at most: a rest no longer than the room
    // left under the limit cannot pass it (most texts after a kept head).
    if (from.next <= text.size() && from.depth <= depthLimit &&
        text.size() - from.next <= static_cast<size_t>(depthLimit - from.depth))
        return PreScanVerdict::Fine;
    return depth_scan(text, text.size(), depthLimit, from) ? PreScanVerdict::TooDeep : PreScanVerdict::Fine;
}

} // namespace qnf
