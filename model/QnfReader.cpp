// The QNF reader: the text cursor, the lexical primitives, the CONTENT
// grammar and the attribute list.
#include "model/QnfReader.h"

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

using qn_model::hooks;
using qn_model::prefs;

namespace qnf {

namespace {

bool is_name_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The letters of a character code read from a run (the same in every locale:
// a text reads the same wherever it is opened).
bool is_letter(uint32_t code) { return (code | 0x20) - 'a' < 26; }

// The Latin codes above 255 that stand for dashes drawn with a letter's
// measure (the Space palette's dashes); every other code a run carries as
// two bytes (a byte of 1 to 4, then the low byte) is a Unicode character.
bool is_dash_code(uint32_t code) { return code == 301 || code == 464 || code == 465; }

// How the equation holds the Unicode character u: a Latin character of its
// Mac Roman code, a two-byte character of its 16-bit value, or none (false).
bool held_character(uint32_t u, uint32_t& kind, uint32_t& code) {
    code = unicode_to_mac_roman(u);
    kind = EQCHAR_ENGLISH;
    if (code != 0) return true;
    // A character of another script (Cyrillic, CJK, Hangul, ...) is a
    // two-byte character: its 16-bit value, drawn from the node's font or a
    // system font that has it.
    if (!is_two_byte_character(u)) return false;
    kind = EQCHAR_TWOBYTE;
    code = u;
    return true;
}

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
constexpr BodyStopTable kBodyStop;

// A letter after a backslash: the start of a command's name.
bool is_command_start(char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }

// The longest parameter list cut a byte at a time.
constexpr size_t kShortList = 8;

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

// Reads an integer parameter within [lo, hi]; false when it is not given,
// not a number or out of range.
bool param_int(std::span<const std::string_view> p, size_t i, long long lo, long long hi, long long& out) {
    // A blank parameter is no number.
    if (i >= p.size()) return false;
    long long v;
    if (!read_long(p[i], v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

constexpr uint32_t kExplicitBits =
    EQF_SIZE | EQF_STYLE | EQF_RELATION | EQF_FONT | EQF_POINT | EQF_FACE | EQF_COLOR | EQF_BKCOLOR;

struct DepthGuard {
    Reader& r;
    explicit DepthGuard(Reader& reader) : r(reader) {
        if (++r.depth > CEqn::kMaxQnfDepth) r.fail();
    }
    ~DepthGuard() { --r.depth; }
};

// Links `n` after `last` in a chain being built from `first`.
void chain_push(CEq*& first, CEq*& last, CEq* n) {
    if (!first)
        first = n;
    else {
        last->m_Next = n;
        n->m_Prev = last;
    }
    last = n;
}

} // namespace

void free_chain(CEq* first) {
    while (first) {
        CEq* next = first->m_Next;
        first->m_Next = first->m_Prev = nullptr;
        first->m_Parent = nullptr;
        eq_dispose_all(first);
        first = next;
    }
}

namespace {
// The lists a finished reader leaves, empty, for the next reader on its
// thread: most loads are of small texts, one after another, and each would
// grow its lists from nothing again.  A reader made while another reads
// (a hook's load) starts with lists of its own.
struct LeftLists {
    std::string attrStorage, scratchStorage;
    std::vector<std::string_view> attrParams, scratchParams;
    std::vector<CEq*> children;
};
} // namespace

Reader::Reader(CEqn& e, std::string_view t, LoadContext& c)
    : eqn(e), ctx(c), text(t), pos(0), end(t.size()), attrMemo_(thread_attr_memo()) {
    LeftLists& left = qn::ThreadOwn<LeftLists>();
    attrStorage_.swap(left.attrStorage);
    scratchStorage_.swap(left.scratchStorage);
    attrParams_.swap(left.attrParams);
    scratchParams_.swap(left.scratchParams);
    children_.swap(left.children);
}

Reader::~Reader() {
    // Lists grown by a large text are not kept.
    constexpr size_t kKeptBytes = 64 * 1024;
    constexpr size_t kKeptEntries = 4096;
    LeftLists& left = qn::ThreadOwn<LeftLists>();
    const auto leave = [](auto& mine, auto& kept, size_t most) {
        if (mine.capacity() > most || mine.capacity() <= kept.capacity()) return;
        mine.clear();
        mine.swap(kept);
    };
    leave(attrStorage_, left.attrStorage, kKeptBytes);
    leave(scratchStorage_, left.scratchStorage, kKeptBytes);
    leave(attrParams_, left.attrParams, kKeptEntries);
    leave(scratchParams_, left.scratchParams, kKeptEntries);
    leave(children_, left.children, kKeptEntries);
}

int& malformed_parts() {
    thread_local int parts = 0;
    return parts;
}

CEqn::LeftOut& left_out_record() {
    thread_local CEqn::LeftOut record;
    return record;
}

void Reader::content_left_out(size_t from, size_t to) {
    to = std::min(to, text.size());
    for (size_t i = from; i < to; ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        // Kept in order and joined: the places of a part within a part left
        // out are the part's.
        auto& spans = left_out_record().spans;
        while (!spans.empty() && spans.back().first >= from) {
            to = std::max(to, spans.back().second);
            spans.pop_back();
        }
        if (!spans.empty() && spans.back().second >= from) {
            spans.back().second = std::max(spans.back().second, to);
            return;
        }
        spans.emplace_back(from, to);
        return;
    }
}

void Reader::value_left_out() { ++left_out_record().values; }

void Reader::malformed_alert() {
    ++alerts;
    ++malformed_parts();
    if (!CEqn::quietMalformed && hooks().malformedTextAlert) hooks().malformedTextAlert();
}

void Reader::fail() {
    if (!failed) malformed_alert();
    failed = true;
    pos = end;
}

bool Reader::over_node_budget() {
    if (eq_live_node_count() - ctx.nodesBefore <= CEqn::kMaxQnfNodes) return false;
    if (!ctx.tooLarge) {
        ctx.tooLarge = true;
        failed = true;
        pos = end;
    }
    return true;
}

bool Reader::peek_command(std::string_view& name) {
    size_t save = pos;
    bool ok = get_command(name);
    pos = save;
    return ok;
}

bool Reader::find_close(size_t from, char close, size_t& at) {
    const char* t = text.data();
    const unsigned char closeByte = static_cast<unsigned char>(close);
    size_t i = from;
    int nest = 0;
#if defined(__SSE2__)
    const __m128i vClose = _mm_set1_epi8(close), vEscape = _mm_set1_epi8('\\'), vOpen = _mm_set1_epi8('{'),
                  vShut = _mm_set1_epi8('}');
#endif
    while (i < end) {
#if defined(__SSE2__)
        // Most bytes are plain text: pass over them sixteen at a time.
        if (i + 16 <= end) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
            const __m128i stops = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, vEscape), _mm_cmpeq_epi8(v, vClose)),
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, vOpen), _mm_cmpeq_epi8(v, vShut)), v));
            unsigned m = static_cast<unsigned>(_mm_movemask_epi8(stops));
            // A backslash before a letter (a command's name) is plain text,
            // as it is below: those are passed over within the block.
            while (m) {
                const size_t at = i + static_cast<size_t>(__builtin_ctz(m));
                if (t[at] != '\\' || at + 1 >= end || !is_command_start(t[at + 1])) break;
                m &= m - 1;
            }
            if (!m) {
                i += 16;
                continue;
            }
            i += static_cast<size_t>(__builtin_ctz(m));
        }
#endif
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (!kBodyStop[c] && c != closeByte) {
            ++i;
            continue;
        }
        if (c >= 128 && i + 1 < end && (t[i + 1] == '\\' || t[i + 1] == '{' || t[i + 1] == '}')) {
            unsigned char after = i + 2 < text.size() ? static_cast<unsigned char>(t[i + 2]) : 0;
            if (after >= 128 || after == 0 || after == ')') {
                i += 2;
                continue;
            }
        }
        if (c == '\\' && i + 1 < end && is_reserved(static_cast<unsigned char>(t[i + 1]))) {
            i += 2;
            continue;
        }
        if (c == '{') {
            ++nest;
        } else if (c == '}') {
            if (nest == 0 && close == '}') break;
            if (nest == 0) {
                // A list whose closing bracket is missing ends where the body
                // around it does: the list is dropped with an alert, and the
                // reading goes on from that body's closing brace.
                malformed_alert();
                content_left_out(from > 0 ? from - 1 : 0, i);
                at = i;
                return false;
            }
            if (nest > 0) --nest;
        } else if (c == closeByte && nest == 0) {
            break;
        }
        ++i;
    }
    if (i >= end) {
        if (close == ')' || close == ']') {
            // A list that runs to the end of its block: dropped likewise.
            malformed_alert();
            content_left_out(from > 0 ? from - 1 : 0, end);
            at = end;
            return false;
        }
        fail();
        return false;
    }
    at = i;
    return true;
}

bool Reader::get_body(char open, char close, size_t& bodyStart, size_t& bodyEnd) {
    if (failed || pos >= end || text[pos] != open) return false;
    size_t i = end;
    if (!find_close(pos + 1, close, i)) {
        if (!failed) pos = i; // a malformed list: skipped up to its body's end
        return false;
    }
    bodyStart = pos + 1;
    bodyEnd = i;
    pos = i + 1;
    skip_ws();
    return true;
}

bool Reader::open_body() {
    skip_ws();
    return open_body_here();
}

bool Reader::close_body() {
    // Mostly the body's closing brace is at the cursor: the search would
    // stop at its first byte.
    if (!failed && pos < end && text[pos] == '}') {
        ++pos;
        skip_ws();
        return true;
    }
    size_t at;
    if (failed || !find_close(pos, '}', at)) return false;
    // What stands before the closing brace is no part of the body's object.
    content_left_out(pos, at);
    pos = at + 1;
    skip_ws();
    return true;
}

bool Reader::get_body(char open, char close, std::string_view& body) {
    size_t s, e;
    if (!get_body(open, close, s, e)) return false;
    body = text.substr(s, e - s);
    return true;
}

std::vector<std::string_view> Reader::split(std::string_view body, std::string& storage) {
    std::vector<std::string_view> out;
    split(body, storage, out);
    return out;
}

void Reader::split(std::string_view body, std::string& storage, std::vector<std::string_view>& out) {
    out.clear();
    storage.clear();
    if (body.empty()) return;
    // A list without escapes is cut at its commas in place; only a list with a
    // backslash is copied into the storage to drop its escapes.
    {
        const char* s = body.data();
        const size_t n = body.size();
        size_t start = 0;
        size_t i = 0;
        for (; i < n; ++i) {
            char c = s[i];
            if (c == ',') {
                out.emplace_back(s + start, i - start);
                start = i + 1;
            } else if (c == '\\') {
                break;
            }
        }
        if (i == n) {
            out.emplace_back(s + start, n - start);
            return;
        }
        out.clear();
    }
    // Cut positions are kept as offsets: the storage may move while it grows.
    size_t cutsInline[32];
    std::vector<size_t> cutsMore;
    size_t ncuts = 0;
    auto cut = [&](size_t at) {
        if (ncuts < 32)
            cutsInline[ncuts] = at;
        else
            cutsMore.push_back(at);
        ++ncuts;
    };
    for (size_t i = 0; i < body.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(body[i]);
        if (c >= 128 && i + 1 < body.size() && body[i + 1] == '\\') {
            // The byte after the body is the closing parenthesis.
            unsigned char after = i + 2 < body.size() ? static_cast<unsigned char>(body[i + 2]) : ')';
            if (after >= 128 || after == 0 || after == ')') {
                storage += body[i];
                storage += body[i + 1];
                ++i;
                continue;
            }
        }
        if (c == '\\') {
            if (i + 1 < body.size()) storage += body[++i];
            continue;
        }
        if (c == ',') {
            cut(storage.size());
            continue;
        }
        storage += static_cast<char>(c);
    }
    size_t start = 0;
    for (size_t i = 0; i < ncuts; ++i) {
        size_t at = i < 32 ? cutsInline[i] : cutsMore[i - 32];
        out.emplace_back(storage.data() + start, at - start);
        start = at;
    }
    out.emplace_back(storage.data() + start, storage.size() - start);
}

bool Reader::get_parameters(std::vector<std::string_view>& params, std::string& storage) {
    if (failed || pos >= end || text[pos] != '(') return false;
    // A list of plain text is cut at its commas in the pass that finds its end
    // (as split would cut it); any other goes the long way.
    params.clear();
    storage.clear();
    const char* t = text.data();
    // Most lists are a few bytes ("(ab)", "(23)", "(11,0)"): those are cut a
    // byte at a time, as the sixteen-byte search below would cut them.
    {
        size_t from = pos + 1;
        const size_t stop = end - pos > 1 + kShortList ? pos + 1 + kShortList : end;
        for (size_t k = pos + 1; k < stop; ++k) {
            const unsigned char c = static_cast<unsigned char>(t[k]);
            if (c == ')') {
                if (k > pos + 1) params.emplace_back(t + from, k - from);
                pos = k + 1;
                skip_ws();
                return true;
            }
            if (c == ',') {
                params.emplace_back(t + from, k - from);
                from = k + 1;
            } else if (kBodyStop[c]) {
                break;
            }
        }
        params.clear();
    }
    size_t start;
    bool plain = true;
    const size_t i = cut_plain_list(
        t, pos + 1, end, ')', [&](std::string_view item) { params.push_back(item); }, start, plain);
    if (plain && i < end) {
        if (i > pos + 1) params.emplace_back(t + start, i - start);
        pos = i + 1;
        skip_ws();
        return true;
    }
    std::string_view body;
    if (!get_body('(', ')', body)) return false;
    split(body, storage, params);
    return true;
}

bool Reader::get_plain_item(std::string_view& item) {
#if defined(__SSE2__)
    if (failed || pos >= end || text[pos] != '(' || end - pos < 17) return false;
    const char* t = text.data() + pos + 1;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
    const unsigned closes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(')'))));
    const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('{')), _mm_cmpeq_epi8(v, _mm_set1_epi8('}'))), v))));
    // The item ends at the first closing parenthesis, with nothing before it
    // that makes the list other than one plain item; an empty list is no item.
    if (!closes || (closes & 1u)) return false;
    const unsigned close = static_cast<unsigned>(__builtin_ctz(closes));
    if (stops & ((1u << close) - 1u)) return false;
    item = std::string_view(t, close);
    pos += close + 2;
    skip_ws();
    return true;
#else
    (void)item;
    return false;
#endif
}

bool Reader::get_list(std::string_view& one, std::span<const std::string_view>& items) {
    if (get_plain_item(one)) {
        items = std::span<const std::string_view>(&one, 1);
        return true;
    }
    if (!get_parameters(scratchParams_, scratchStorage_)) return false;
    items = scratchParams_;
    return true;
}

bool Reader::get_short_list(ShortList& out) {
    if (failed || pos >= end || text[pos] != '(') return false;
    const char* t = text.data();
    out.count = 0;
    bool full = false;
    auto take = [&](std::string_view item) {
        if (out.count == ShortList::kMaxItems)
            full = true;
        else
            out.item[out.count++] = item;
    };
    size_t start;
    bool plain = true;
    const size_t i = cut_plain_list(t, pos + 1, end, ')', take, start, plain);
    if (!plain || i >= end) return false;
    if (i > pos + 1) take(std::string_view(t + start, i - start));
    if (full) return false;
    pos = i + 1;
    skip_ws();
    return true;
}

bool Reader::get_plain_numbers(PlainNumbers& out) {
    if (failed || pos >= end || text[pos] != '(') return false;
    const char* t = text.data();
    auto digit = [&](size_t at) { return at < end && static_cast<unsigned char>(t[at] - '0') < 10; };
    size_t i = pos + 1;
    out.count = 0;
    for (;;) {
        if (out.count == PlainNumbers::kMaxItems) return false;
        const bool negative = i < end && t[i] == '-';
        if (negative) ++i;
        unsigned long long m = 0;
        int digits = 0, decimals = 0;
        for (; digit(i) && digits <= kMaxPlainDecimalDigits; ++i, ++digits) m = m * 10 + unsigned(t[i] - '0');
        if (digits == 0) return false;
        const long long whole = negative ? -static_cast<long long>(m) : static_cast<long long>(m);
        if (i < end && t[i] == '.') {
            for (++i; digit(i) && digits + decimals <= kMaxPlainDecimalDigits; ++i, ++decimals)
                m = m * 10 + unsigned(t[i] - '0');
            if (decimals == 0) return false;
        }
        if (digits + decimals > kMaxPlainDecimalDigits) return false;
        out.whole[out.count] = whole;
        out.value[out.count] = plain_decimal(m, decimals, negative);
        ++out.count;
        if (i >= end || (t[i] != ',' && t[i] != ')')) return false;
        if (t[i++] == ')') break;
    }
    pos = i;
    skip_ws();
    return true;
}

void Reader::skip_unsupport_command() {
    size_t s, e;
    skip_ws();
    if (peek() == '[') get_body('[', ']', s, e);
    if (peek() == '(') get_body('(', ')', s, e);
    if (peek() == '{') get_body('{', '}', s, e);
}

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

namespace {

// Applies the items that every object kind takes the same way.
void apply_common(CEq* n, const EQATTRIB& a, uint32_t take) {
    n->m_NudgeX = a.nudgeX;
    n->m_NudgeY = a.nudgeY;
    uint32_t bits = a.bits & take;
    if (bits & EQF_SIZE) n->m_Size = a.size;
    if (bits & EQF_COLOR) n->m_Color = a.color;
    if (bits & EQF_BKCOLOR) n->m_BkColor = a.bkcolor;
    n->m_Flags |= bits & kExplicitBits;
}

// Face, point size and the other font items of leaves.
void apply_font_items(CEq* n, const EQATTRIB& a, uint8_t faceMask) {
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

} // namespace

// ---- CONTENT ----

CEq* Reader::eq_load_content(EQSIZE size) {
    std::string_view name;
    if (!get_command(name) || name != "\\CONTENT") return nullptr;
    if (!open_body()) return nullptr;
    skip_ws();
    if (peek() == '}') return nullptr;
    CEq* root = eq_load_objects(size);
    if (!close_body() || !root) {
        free_chain(root);
        return nullptr;
    }
    if (failed || root->m_Next || (root->m_Type != EQ_BOX && root->m_Type != EQ_MULTIBOX)) {
        free_chain(root);
        return nullptr;
    }
    if (root->m_Type == EQ_BOX && !root->m_Child) {
        CEq* mb = eq_create_node_align_box(EQALIGN_EQUAL, 0);
        mb->m_Size = size;
        eq_set_leaf(mb, root);
        eqn.eq_reset_array(mb);
        return mb;
    }
    return root;
}

CEq* Reader::eq_load_objects(EQSIZE size) {
    if (failed || !skip_ws()) return nullptr;
    return object_here(size);
}

CEq* Reader::object_here(EQSIZE size) {
    if (over_node_budget()) return nullptr;
    char c = text[pos];
    auto simple = [&](EQTYPE type) {
        CEq* n = eq_create_node();
        n->m_Type = type;
        n->m_Size = size;
        return n;
    };
    if (c == '#') {
        ++pos;
        return simple(EQ_TAB);
    }
    if (c == '&') {
        ++pos;
        return simple(EQ_ALIGN);
    }
    if (c == '|') {
        ++pos;
        return simple(EQ_MATHSTRUCT);
    }
    if (c != '\\') {
        // A character that starts no object is passed over: a group in braces
        // whole, a two-byte character with its second byte.
        if (c == '{') {
            size_t s, e;
            get_body('{', '}', s, e);
            return nullptr;
        }
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 128 && pos + 1 < end && (text[pos + 1] == '\\' || text[pos + 1] == '{' || text[pos + 1] == '}')) {
            unsigned char after = pos + 2 < text.size() ? static_cast<unsigned char>(text[pos + 2]) : 0;
            if (after >= 128 || after == 0 || after == ')') ++pos;
        }
        ++pos;
        return nullptr;
    }
    // Most objects are commands of one letter followed by their list or body
    // ("\C(", "\B[", "\T("): read as get_command reads them, without
    // scanning the name.
    if (end - pos > 2 && is_command_letter(text[pos + 1]) && !is_command_letter(text[pos + 2])) {
        const char letter = text[pos + 1];
        pos += 2;
        skip_ws();
        return one_letter_object(letter, size);
    }
    std::string_view name;
    if (!get_command(name)) {
        ++pos;
        return nullptr;
    }
    if (name.size() == 1) {
        // A backslash before a character that is no command: an escaped character.
        if (pos < end && text[pos - 1] == '\\') ++pos;
        return nullptr;
    }
    // Dispatch on the length and letters of the name (the names are short and
    // fixed; no string comparisons in the common case).
    const char c1 = name[1];
    if (name.size() == 2) {
        if (c1 == '&') {
            CEq* n = simple(EQ_ALIGN);
            n->m_SubType = 1;
            return n;
        }
        return one_letter_object(c1, size);
    } else if (name.size() == 3) {
        const char c2 = name[2];
        switch (c1) {
        case 'V':
            if (c2 == 'S') return eq_load_variable_symbol(size);
            if (c2 == 'P') return eq_load_phantom(EQ_VPHANTOM, size);
            break;
        case 'S':
            if (c2 == 'P') return eq_load_space(size);
            break;
        case 'M':
            if (c2 == 'S') return simple(EQ_MATHSTRUCT);
            break;
        case 'H':
            if (c2 == 'P') return eq_load_phantom(EQ_HPHANTOM, size);
            if (c2 == 'F') return simple(EQ_HFILL);
            break;
        case 'L':
            if (c2 == 'S') {
                // Line spacing outside a box body: read and dropped.
                int which;
                HUnit u;
                eq_load_linespace(which, u);
                return nullptr;
            }
            break;
        default: break;
        }
    } else if (name.size() == 4 && c1 == 'M' && name[2] == 'S') {
        switch (name[3]) {
        case 'A': return simple(EQ_MATHSTRUCT_ASCENT);
        case 'D': return simple(EQ_MATHSTRUCT_DESCENT);
        case 'H': return eq_load_mathstrut_h(size);
        default: break;
        }
    }
    skip_unsupport_command();
    return nullptr;
}

CEq* Reader::one_letter_object(char letter, EQSIZE size) {
    switch (letter) {
    case 'T': return eq_load_template(size);
    case 'B': return eq_load_box(EQBOX_NORMAL, size);
    case 'M': return eq_load_multibox(size);
    case 'R':
        // A column stands only in a matrix body; anywhere else it is passed over.
        skip_unsupport_command();
        return nullptr;
    case 'V': return eq_load_variable(size);
    case 'L': return eq_load_largeop(size);
    case 'I': return eq_load_integral(size);
    case 'S': return eq_load_symbol(size);
    case 'C': return eq_load_char(size);
    case 'W': return eq_load_word(size);
    case 'u': return eq_load_unicode(size);
    case 'A': return eq_load_accent_width_char(size);
    default: skip_unsupport_command(); return nullptr;
    }
}

bool Reader::eq_load_linespace(int& which, HUnit& unit) {
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage)) return false;
    long long w, k;
    double v;
    if (!param_int(p, 0, INT32_MIN, INT32_MAX, w) || !param_int(p, 1, 1, 6, k)) return false;
    if (p.size() < 3 || is_blank(p[2]) || !parse_double(p[2], v) || v < -1e6 || v > 1e6) return false;
    which = static_cast<int>(w);
    qn_model::unit_set(unit, static_cast<int8_t>(k), static_cast<float>(v));
    return true;
}

void Reader::load_children(CEq* parent, EQSIZE size) {
    DepthGuard guard(*this);
    if (failed) return;
    // The children are gathered as they are linked, on a list shared by every
    // level of the body (each level uses the part past where it began), and
    // the parent's child index is made from them when the body closes: no
    // second walk over children that have long left the cache.
    const size_t mark = children_.size();
    struct Truncate {
        std::vector<CEq*>& v;
        size_t at;
        ~Truncate() { v.resize(at); }
    } truncate{children_, mark};
    uint32_t marks = 0;
    CEq* last = nullptr;
    for (;;) {
        if (failed) return;
        if (!skip_ws()) {
            fail(); // the body has no closing brace
            return;
        }
        if (text[pos] == '}') {
            ++pos;
            skip_ws();
            const size_t n = children_.size() - mark;
#if QN_ADDRESS_SANITIZER
            // The gathered children are the chain, in order.
            size_t k = 0;
            for (CEq* c = parent->m_Child; c; c = c->m_Next, ++k)
                if (k >= n || children_[mark + k] != c) std::abort();
            if (k != n) std::abort();
#endif
            parent->m_Array.Assign(children_.data() + mark, static_cast<unsigned>(n));
            if (marks || parent->HasLineInfo()) parent->EditLineInfo().alignCount = marks;
            return;
        }
        size_t before = pos;
        // A line spacing command (\\LS) at the cursor: the line spacing of the box.
        if (parent->m_Type == EQ_BOX && text[pos] == '\\' && pos + 3 <= end && text[pos + 1] == 'L' &&
            text[pos + 2] == 'S' && (pos + 3 == end || !is_name_char(text[pos + 3]))) {
            std::string_view name;
            get_command(name);
            int which;
            HUnit u;
            if (eq_load_linespace(which, u)) {
                if (which == 1) parent->EditLineInfo().above = u;
                if (which == 2) parent->EditLineInfo().below = u;
            } else {
                content_left_out(before, std::max(pos, before + 1));
            }
            if (pos == before) ++pos;
            continue;
        }
        CEq* obj = object_here(size);
        if (!obj) content_left_out(before, std::max(pos, before + 1));
        if (obj) {
            // A loaded object is the first of its chain: it is linked after
            // the last child, and each of its chain takes the parent as it is
            // gathered.
            if (!last)
                parent->m_Child = obj;
            else {
                last->m_Next = obj;
                obj->m_Prev = last;
            }
            for (CEq* c = obj; c; c = c->m_Next) {
                c->m_Parent = parent;
                children_.push_back(c);
                marks += c->m_Type == EQ_ALIGN;
                last = c;
            }
        }
        if (pos == before) ++pos; // always make progress
    }
}

CEq* Reader::eq_load_box(EQBOX kind, EQSIZE size) {
    EQATTRIB a;
    if (peek() == '[') eq_load_attribute(a, 0x7C0082);
    CEq* box = eq_create_node_box(kind);
    box->m_Size = size;
    if (version() > 3.1) box->m_Flags &= ~(EQF_MIN_ASCENT | EQF_MIN_DESCENT);
    apply_common(box, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR);
    box->m_Flags |= a.bits & 0x7C0082;
    // The body's reading makes the child index; a box without one has none.
    if (open_body_here()) load_children(box, size);
    if (failed) {
        eq_dispose_all(box);
        return nullptr;
    }
    return box;
}

namespace {
// Lines of a multi-line box or cells of a column: \B or \M objects only.
// The opening brace is read; the body is read up to its closing brace.
bool load_lines(Reader& r, CEq* parent, EQSIZE size) {
    DepthGuard guard(r);
    if (r.failed) return false;
    CEq* last = nullptr;
    for (;;) {
        if (!r.skip_ws()) {
            r.fail();
            return false;
        }
        if (r.text[r.pos] == '}') {
            ++r.pos;
            r.skip_ws();
            return true;
        }
        std::string_view name;
        const size_t lineAt = r.pos;
        if (!r.get_command(name) || (name != "\\B" && name != "\\M")) {
            r.close_body();
            return false;
        }
        CEq* line = name == "\\B" ? r.eq_load_box(EQBOX_NORMAL, size) : r.eq_load_multibox(size);
        if (r.failed) return false;
        if (!line) {
            // The line and those after it are left out.
            r.content_left_out(lineAt, r.pos);
            return r.close_body();
        }
        if (!last)
            eq_set_leaf(parent, line);
        else
            eq_set_append(last, line);
        last = line;
    }
}
} // namespace

CEq* Reader::eq_load_multibox(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x400082);
    // The list is read to its end before the body is: the shared lists serve.
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage) || p.size() < 2) return nullptr;
    long long h = 3, v = 0;
    if (!is_blank(p[0]) && !param_int(p, 0, 0, 6, h)) return nullptr;
    if (!is_blank(p[1]) && !param_int(p, 1, 0, 255, v)) return nullptr;
    if (!open_body()) return nullptr;
    CEq* mb = eq_create_node_align_box(static_cast<uint32_t>(h), static_cast<uint32_t>(v));
    mb->m_Size = size;
    apply_common(mb, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR);
    if (!load_lines(*this, mb, size)) {
        eq_dispose_all(mb);
        return nullptr;
    }
    eqn.eq_reset_array(mb);
    return mb;
}

CEq* Reader::eq_load_rowbox(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x4000E2);
    // The list is read to its end before the body is: the shared lists serve.
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage) || p.size() < 2) return nullptr;
    long long v = 0, h = 1;
    if (!is_blank(p[0]) && !param_int(p, 0, 0, 255, v)) return nullptr;
    if (!is_blank(p[1]) && !param_int(p, 1, 0, 6, h)) return nullptr;
    if (!open_body()) return nullptr;
    CEq* row = eq_create_node();
    row->m_Type = EQ_ROWBOX;
    row->m_AlignV = static_cast<uint32_t>(v);
    row->m_AlignH = static_cast<uint32_t>(h);
    row->m_Size = size;
    apply_common(row, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR);
    if (!load_lines(*this, row, size)) {
        eq_dispose_all(row);
        return nullptr;
    }
    eqn.eq_reset_array(row);
    return row;
}

CEq* Reader::eq_load_template(EQSIZE size) {
    EQATTRIB a;
    if (peek() == '[') eq_load_attribute(a, 0x400082);
    // The list is read to its end before the body is: the shared lists serve.
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage) || p.empty()) return nullptr;
    long long kind;
    if (!param_int(p, 0, 0, EQTEMP_COUNT - 1, kind)) {
        skip_ws();
        size_t s, e;
        if (peek() == '{') get_body('{', '}', s, e);
        return nullptr;
    }
    if (!open_body_here()) return nullptr;
    skip_ws();
    if (peek() == '}') {
        close_body();
        return nullptr;
    }
    DepthGuard guard(*this);
    if (failed) return nullptr;
    CEq* t = load_template(*this, p, static_cast<EQTEMP>(kind), size);
    // Items after the last expected one are passed over.
    if (!close_body() || !t) {
        eq_dispose_all(t);
        return nullptr;
    }
    apply_common(t, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR);
    // A template of the few items of its form has its child index already.
    if (t->m_Array.Bare()) eqn.eq_reset_array(t);
    return t;
}

CEq* Reader::eq_load_plain_shape(EQSIZE size) {
    // "(k)" with k of one or two digits: the shapes that take no second number.
    const char* t = text.data();
    if (end - pos < 3 || t[pos] != '(') return nullptr;
    unsigned k = static_cast<unsigned char>(t[pos + 1]) - '0';
    if (k > 9) return nullptr;
    size_t at = pos + 2;
    if (at < end && static_cast<unsigned>(static_cast<unsigned char>(t[at]) - '0') < 10)
        k = k * 10 + static_cast<unsigned>(t[at++] - '0');
    if (at >= end || t[at] != ')' || k >= EQV_READABLE_COUNT || k == EQV_INTEGRAL || k == EQV_OINTEGRAL ||
        k == EQV_OINT_ARROWL || k == EQV_OINT_ARROWR || k == EQV_BOX)
        return nullptr;
    CEq* v = eq_create_node_variable(static_cast<EQVARIABLE>(k), 0);
    v->m_Size = size;
    pos = at + 1;
    skip_ws();
    return v;
}

CEq* Reader::eq_load_variable(EQSIZE size, bool inTemplate) {
    EQATTRIB a;
    if (peek() == '[')
        eq_load_attribute(a, 0x4000E2);
    else if (CEq* v = eq_load_plain_shape(size))
        return v;
    std::string_view one;
    std::span<const std::string_view> p;
    if (!get_list(one, p)) return nullptr;
    bool inPart = false;
    CEq* v = load_variable(p, size, inTemplate, &inPart);
    if (!v) return nullptr;
    if (inPart) value_left_out();
    apply_common(v, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR | EQF_FACE | EQF_POINT);
    apply_font_items(v, a, 0x81);
    return v;
}

CEq* Reader::eq_load_largeop(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x4000E2);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage) || p.size() < 2) return nullptr;
    long long id, count = 1;
    if (!param_int(p, 0, 0, EQ_SYMBOL_COUNT - 1, id)) return nullptr;
    if (!is_blank(p[1]) && !param_int(p, 1, INT32_MIN, INT32_MAX, count)) return nullptr;
    int row = CEqn::eq_symbol_row(static_cast<uint32_t>(id));
    if (row < 0) return nullptr;
    CEq* n = eq_create_node();
    n->m_Type = EQ_LARGE_SYMBOL;
    n->m_SubType = static_cast<uint32_t>(row);
    n->m_Count = static_cast<int32_t>(count);
    n->m_Size = size;
    apply_common(n, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR | EQF_FACE | EQF_POINT);
    apply_font_items(n, a, 0x81);
    return n;
}

CEq* Reader::eq_load_variable_symbol(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x4000E2);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage)) return nullptr;
    long long id;
    if (!param_int(p, 0, 0, EQ_SYMBOL_COUNT - 1, id)) return nullptr;
    int row = CEqn::eq_symbol_row(static_cast<uint32_t>(id));
    if (row < 0) return nullptr;
    CEq* n = eq_create_node();
    n->m_Type = EQ_WIDE_SYMBOL;
    n->m_Code = static_cast<uint32_t>(row);
    n->m_Size = size;
    apply_common(n, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR | EQF_FACE | EQF_POINT);
    apply_font_items(n, a, 0x81);
    return n;
}

CEq* Reader::eq_load_integral(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x4000E2);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage) || p.empty()) return nullptr;
    long long kind, count = 1;
    // A kind or count beyond the signs drawn keeps the integral and what it
    // holds: a plain integral sign, the nearest count; a missing count is
    // one sign, as a blank one.
    if (!param_int(p, 0, 0, 3, kind)) {
        if (!param_int(p, 0, LLONG_MIN, LLONG_MAX, kind)) return nullptr;
        kind = 0;
        value_left_out();
    }
    if (p.size() >= 2 && !is_blank(p[1]) && !param_int(p, 1, 0, 3, count)) {
        if (!param_int(p, 1, LLONG_MIN, LLONG_MAX, count)) return nullptr;
        count = count < 0 ? 1 : 3;
        value_left_out();
    }
    CEq* n = eq_create_node_integral(static_cast<uint32_t>(kind), static_cast<int>(count));
    n->m_Size = size;
    apply_common(n, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR | EQF_FACE | EQF_POINT);
    apply_font_items(n, a, 0x81);
    return n;
}

// ---- character runs ----

void Reader::apply_char_attr(CEq* first, const EQATTRIB& a, bool hasStyleItem, bool textStyle, bool resetStyleOnFont) {
    const std::string* fontName = nullptr;
    if (a.bits & EQF_FONT) {
        auto it = ctx.read->fonts.find(a.font);
        if (it != ctx.read->fonts.end()) fontName = &it->second;
    }
    const bool fontFound = fontName != nullptr;
    if (fontFound && (fontName != sharedFontSource_ || sharedFontName_.view() != *fontName)) {
        sharedFontName_ = std::string_view(*fontName);
        sharedFontSource_ = fontName;
    }
    for (CEq* n = first; n; n = n->m_Next) {
        apply_common(n, a, kExplicitBits);
        if (a.bits & EQF_RELATION) n->m_Relation = static_cast<uint16_t>(a.relation);
        if (fontFound) n->m_CharInfo.name = sharedFontName_;
        apply_font_items(n, a, 0xFF);
        if (hasStyleItem && (a.bits & EQF_STYLE))
            n->m_Style = a.style;
        else if (fontFound && resetStyleOnFont)
            n->m_Style = 0;
        else if (textStyle)
            n->m_Style = EQSTYLE_TEXT;
    }
}

CEq* Reader::eq_load_symbol(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x4000FA);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage)) return nullptr;
    bool greekQuirk = false;
    if (version() < (ctx.read->loaded.isWinFormat ? 4.1 : 4.21)) {
        const uint8_t* cell = ctx.read->loaded.style_tbl[EQSTYLE_LGREEK].m_FontName;
        std::string_view style3(reinterpret_cast<const char*>(cell + 1),
                                std::min<size_t>(cell[0], sizeof ctx.read->loaded.style_tbl[EQSTYLE_LGREEK].m_FontName - 1));
        greekQuirk = style3.substr(0, 8) == "QNa Gree" || style3.substr(0, 8) == "TS Greek";
    }
    CEq* first = nullptr;
    CEq* last = nullptr;
    for (size_t i = 0; i < p.size(); ++i) {
        long long id;
        if (over_node_budget() || !read_long(p[i], id)) {
            free_chain(first);
            return nullptr;
        }
        if (id == 48 && greekQuirk) id = 673;
        CEq* n;
        int row = (id >= 0 && id < EQ_SYMBOL_COUNT) ? CEqn::eq_symbol_row(static_cast<uint32_t>(id)) : -1;
        if (row < 0)
            n = eq_create_node_char(EQCHAR_ENGLISH, '?');
        else
            n = eq_create_node_char(EQCHAR_SYMBOL, static_cast<unsigned short>(row));
        n->m_Size = size;
        chain_push(first, last, n);
    }
    if (!first) return nullptr;
    apply_char_attr(first, a, false, false, true);
    return first;
}

[[gnu::always_inline]] inline uint32_t Reader::auto_style(uint32_t code, EQSIZE level, bool functionName,
                                                           bool wordStartsUpper, uint16_t A) {
    auto levelAllows = [&]() {
        if (level == 1) return (A & 0x8) != 0;
        if (level == 2) return (A & 0x10) != 0;
        if (level == 3) return (A & 0x20) != 0;
        return true;
    };
    if (functionName && (A & 0x1)) return levelAllows() ? EQSTYLE_FUNCTION : EQSTYLE_MATH;
    // A letter (the commonest character) is none of the digits, signs and
    // text characters below: it is told apart first.
    if (is_letter(code)) {
        if (!(A & 0x2) || !levelAllows()) return EQSTYLE_MATH;
        if (ctx.read->loaded.noUCVarForWord && wordStartsUpper) return EQSTYLE_MATH;
        return EQSTYLE_VARIABLE;
    }
    if (code - '0' < 10 && (A & 0x4))
        return levelAllows() ? EQSTYLE_NUMBER : EQSTYLE_MATH;
    if (code == '+' || code == '<' || code == '=' || code == '>') return EQSTYLE_OPERATOR;
    if (code == 45 || code == 208 || code == 209 || code == 301 || code == 464 || code == 465) return EQSTYLE_TEXT;
    return EQSTYLE_MATH;
}

namespace {
// A character of a run in the style it takes.  A sign of a text run is a
// character of the text: only in math is it the symbol typed for it.
[[gnu::always_inline]] inline CEq* run_character(uint32_t code, EQSTYLE style) {
    if (style == EQSTYLE_TEXT) return eq_create_node_char_as(EQCHAR_ENGLISH, static_cast<unsigned short>(code), style);
    if (code == '=') return eq_create_node_char_as(EQCHAR_SYMBOL, 233, style);
    if (code == '+') return eq_create_node_char_as(EQCHAR_SYMBOL, 502, style);
    return eq_create_node_char_as(EQCHAR_ENGLISH, static_cast<unsigned short>(code), style);
}

// The chain a run's characters make, and the word its last letter is in.
struct RunChain {
    CEq* first = nullptr;
    CEq* last = nullptr;
    bool prevLetter = false;
    bool wordUpper = false; // the word began with an upper-case letter
    // A letter after no letter begins a word.
    void note(uint32_t code) {
        const bool letter = is_letter(code);
        if (letter && !prevLetter) wordUpper = code - 'A' < 26;
        prevLetter = letter;
    }
    void add(CEq* n) { chain_push(first, last, n); }
};
} // namespace

CEq* Reader::eq_load_plain_run(std::string_view run, EQSIZE size) {
    const char* s = run.data();
    const size_t n = run.size();
    // A byte of 1 to 4 starts a two-byte code, which the general path reads;
    // so does a run that may pass the node budget.
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i] - 1) < 4) return nullptr;
    if (eq_live_node_count() - ctx.nodesBefore + static_cast<long>(n) > CEqn::kMaxQnfNodes) return nullptr;
    const uint16_t autoStyle = prefs().autoApplyStyle;
    RunChain chain;
    size_t i = 0;
    while (i < n) {
        long funcIndex = -1, funcLen = 0;
        const bool isFunc = n - i >= qn::kShortestFunctionName &&
                            qn_model::eq_is_function_str(s + i, n - i, funcIndex, funcLen) && funcLen > 0 &&
                            static_cast<size_t>(funcLen) <= n - i;
        const size_t stop = isFunc ? i + static_cast<size_t>(funcLen) : i + 1;
        for (; i < stop; ++i) {
            const uint32_t code = static_cast<unsigned char>(s[i]);
            chain.note(code);
            CEq* c = run_character(code, auto_style(code, size, isFunc, chain.wordUpper, autoStyle));
            c->m_Size = size;
            if (isFunc && (autoStyle & 0x1)) c->m_FuncIdx = static_cast<int16_t>(funcIndex);
            chain.add(c);
        }
    }
    return chain.first;
}

CEq* Reader::eq_load_char(EQSIZE size) {
    std::string_view one;
    std::span<const std::string_view> p;
    // Most runs are one plain item without an attribute list ("(x)", "(ab)"):
    // those are read in one pass over their bytes.
    const bool plain = peek() != '[' && get_plain_item(one);
    if (plain)
        if (CEq* run = eq_load_plain_run(one, size)) return run;
    EQATTRIB a;
    if (plain) {
        p = std::span<const std::string_view>(&one, 1);
    } else {
        if (peek() == '[') eq_load_attribute(a, 0x7010FE);
        if (!get_list(one, p)) return nullptr;
    }
    EQSIZE level = (a.bits & EQF_SIZE) ? a.size : size;
    const uint16_t autoStyle = prefs().autoApplyStyle;
    RunChain chain;
    // Each node takes at least a byte: a run that cannot pass the node budget
    // is not checked at each of its characters.
    size_t runBytes = 0;
    for (std::string_view param : p) runBytes += param.size();
    const bool roomy =
        eq_live_node_count() - ctx.nodesBefore + static_cast<long>(runBytes) <= CEqn::kMaxQnfNodes;
    for (std::string_view param : p) {
        size_t i = 0;
        while (i < param.size()) {
            if (!roomy && over_node_budget()) {
                free_chain(chain.first);
                return nullptr;
            }
            long funcIndex = -1, funcLen = 0;
            // A name takes two bytes at least (a run of one character is none).
            bool isFunc = param.size() - i >= qn::kShortestFunctionName &&
                          qn_model::eq_is_function_str(param.data() + i, param.size() - i, funcIndex, funcLen) &&
                          funcLen > 0 && static_cast<size_t>(funcLen) <= param.size() - i;
            size_t count = isFunc ? static_cast<size_t>(funcLen) : 1;
            for (size_t k = 0; k < count && i < param.size(); ++k) {
                unsigned char b = static_cast<unsigned char>(param[i]);
                uint32_t code = b;
                if (b >= 1 && b <= 4 && i + 1 < param.size()) {
                    code = b * 256u + static_cast<unsigned char>(param[i + 1]);
                    i += 2;
                } else {
                    i += 1;
                }
                uint32_t kind = EQCHAR_ENGLISH;
                if (code > 255 && !is_dash_code(code)) {
                    // A Latin code beyond Latin-1 written as two bytes (Ł, А,
                    // č) is the Unicode character, held as the \u form holds
                    // it; in the text style unless the list gives one.
                    uint32_t held = 0;
                    if (!held_character(code, kind, held)) {
                        kind = EQCHAR_ENGLISH;
                        held = '?';
                    }
                    CEq* n = eq_create_node_char_as(
                        kind, static_cast<unsigned short>(held),
                        (a.bits & EQF_STYLE) ? a.style
                        : kind == EQCHAR_TWOBYTE ? EQSTYLE_TEXT
                                                 : auto_style(held, level, false, chain.wordUpper, autoStyle));
                    n->m_Size = size;
                    chain.prevLetter = false;
                    chain.add(n);
                    continue;
                }
                chain.note(code);
                // The style is the list's, or the automatic one.
                const EQSTYLE style =
                    (a.bits & EQF_STYLE) ? a.style : auto_style(code, level, isFunc, chain.wordUpper, autoStyle);
                CEq* n = run_character(code, style);
                n->m_Size = size;
                if (!(a.bits & EQF_STYLE) && isFunc && (autoStyle & 0x1)) n->m_FuncIdx = static_cast<int16_t>(funcIndex);
                chain.add(n);
            }
        }
    }
    if (!chain.first) return nullptr;
    // An explicit font resets the automatic style; an explicit style wins.
    // An empty list changes nothing.
    if (a.bits || a.nudgeX || a.nudgeY) apply_char_attr(chain.first, a, true, false, true);
    return chain.first;
}

CEq* Reader::eq_load_word(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x7010FE);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage)) return nullptr;
    CEq* first = nullptr;
    CEq* last = nullptr;
    for (std::string_view param : p) {
        for (size_t i = 0; i + 1 < param.size(); i += 2) {
            if (over_node_budget()) {
                free_chain(first);
                return nullptr;
            }
            unsigned code = static_cast<unsigned char>(param[i]) * 256u + static_cast<unsigned char>(param[i + 1]);
            CEq* n = eq_create_node_char(EQCHAR_TWOBYTE, static_cast<unsigned short>(code));
            n->m_Size = size;
            chain_push(first, last, n);
        }
    }
    if (!first) return nullptr;
    apply_char_attr(first, a, true, !(a.bits & EQF_STYLE), false);
    return first;
}

CEq* Reader::eq_load_unicode(EQSIZE size) {
    EQATTRIB a;
    if (peek() == '[') {
        eq_load_attribute(a, 0x7010FE);
    } else if (end - pos >= 3 && text[pos] == '(') {
        // One character of the first plane held as it is ("(43)"), without an
        // attribute list: its node alone, in the text style.
        const char* t = text.data();
        size_t at = pos + 1;
        uint32_t u = 0;
        while (at < end && at < pos + 6 && static_cast<unsigned>(static_cast<unsigned char>(t[at]) - '0') < 10)
            u = u * 10 + static_cast<uint32_t>(t[at++] - '0');
        uint32_t kind = EQCHAR_ENGLISH, code = 0;
        if (at > pos + 1 && at < end && t[at] == ')' && u != 0 && u <= 0xFFFF && held_character(u, kind, code) &&
            (code != '?' || u == '?') && !over_node_budget()) {
            CEq* n = eq_create_node_char_as(kind, static_cast<unsigned short>(code), EQSTYLE_TEXT);
            n->m_Size = size;
            pos = at + 1;
            skip_ws();
            return n;
        }
    }
    std::string_view one;
    std::span<const std::string_view> p;
    if (!get_list(one, p)) return nullptr;
    CEq* first = nullptr;
    CEq* last = nullptr;
    std::vector<std::pair<CEq*, qn::MathLetter>> letters;
    for (std::string_view param : p) {
        long long u;
        if (over_node_budget() || !read_long(param, u)) {
            free_chain(first);
            return nullptr;
        }
        uint32_t code;
        uint32_t kind = EQCHAR_ENGLISH;
        qn::MathLetter letter;
        if (u > 0xFFFF && u <= 0x10FFFF && qn::math_alphanumeric(static_cast<char32_t>(u), letter) &&
            held_character(letter.plain, kind, code)) {
            // A letter or digit of the mathematical alphabets (𝔸, 𝕻, 𝛂):
            // the letter, a Latin one styled as typed, in its face and
            // alphabet; a Greek one as its Unicode number is held.
            CEq* n = eq_create_node_char_as(
                kind, static_cast<unsigned short>(code),
                kind == EQCHAR_ENGLISH ? auto_style(code, size, false, code - 'A' < 26, prefs().autoApplyStyle)
                                       : EQSTYLE_TEXT);
            n->m_Size = size;
            letters.push_back({n, letter});
            chain_push(first, last, n);
            if (letter.alphabet >= 0 && letter.plain >= 0x80) {
                char name[16];
                qn::format_code_point(static_cast<char32_t>(u), name);
                note_left_out(std::string("The sans-serif Greek letter ") + name +
                              " is held as the bold Greek letter: an equation has no sans-serif Greek.");
            }
            continue;
        }
        if (u == 0)
            code = 0;
        else if (u < 0 || u > 0x10FFFF || !held_character(static_cast<uint32_t>(u), kind, code)) {
            kind = EQCHAR_ENGLISH;
            code = '?';
        }
        if (code == '?' && u != '?') {
            // Said, as a reader says what it changed.
            char name[24];
            std::snprintf(name, sizeof name, "U+%04llX", static_cast<unsigned long long>(u < 0 ? 0 : u));
            note_left_out(std::string(qn::kCharacterNotHeldNote) + " : " + name);
        }
        // Text style unless the list says otherwise (below).
        CEq* n = eq_create_node_char_as(kind, static_cast<unsigned short>(code), EQSTYLE_TEXT);
        n->m_Size = size;
        chain_push(first, last, n);
    }
    if (!first) return nullptr;
    if (a.bits || a.nudgeX || a.nudgeY) apply_char_attr(first, a, true, !(a.bits & EQF_STYLE), true);
    // The letters' own looks over what the list gives the run.
    for (const auto& [n, letter] : letters) {
        if (!(a.bits & EQF_STYLE) && n->m_Style == EQSTYLE_TEXT && n->m_SubType == EQCHAR_ENGLISH)
            n->m_Style = auto_style(n->m_Code, size, false, n->m_Code - 'A' < 26, prefs().autoApplyStyle);
        qn_model::apply_math_letter_look(n, letter);
    }
    return first;
}

CEq* Reader::eq_load_space(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x2);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage)) return nullptr;
    long long kind, amount = 0;
    if (!param_int(p, 0, 0, 39, kind)) return nullptr;
    if (kind == EQSPACE_USER && !param_int(p, 1, INT32_MIN, INT32_MAX, amount)) return nullptr;
    CEq* n = eq_create_node_space(static_cast<char>(kind), static_cast<unsigned>(static_cast<int32_t>(amount)));
    n->m_Size = size;
    apply_common(n, a, EQF_SIZE);
    return n;
}

CEq* Reader::eq_load_accent(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x4000E2);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage)) return nullptr;
    long long position, accent;
    if (!param_int(p, 0, INT32_MIN, INT32_MAX, position) || !param_int(p, 1, 0, ACCENT_COUNT - 1, accent))
        return nullptr;
    if (version() == 1.0 && position == 3 && qn_model::unit_value(ctx.read->loaded.space_tbl[kBoundsLeft]) == 0) position = 4;
    EQACCENT pos = (position == 0 || position == 1 || position == 3 || position == 4) ? static_cast<EQACCENT>(position)
                                                                                      : EQACCENT_UPPER;
    CEq* n = eq_create_node_accent(pos, static_cast<ACCENT>(accent));
    n->m_Size = size;
    apply_common(n, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR | EQF_FACE | EQF_POINT);
    apply_font_items(n, a, 0xFF);
    return n;
}

CEq* Reader::eq_load_accent_width_char(EQSIZE size) {
    CEq* acc = eq_load_accent(size);
    if (!open_body()) {
        eq_dispose_all(acc);
        return nullptr;
    }
    CEq* box = eq_create_node_box(EQBOX_NORMAL);
    load_children(box, size);
    if (!acc) {
        eq_dispose_all(box);
        return nullptr;
    }
    CEq* children = box->m_Child;
    box->m_Child = nullptr;
    eq_dispose_all(box);
    for (CEq* c = children; c; c = c->m_Next) c->m_Parent = nullptr;
    if (failed || !children) {
        free_chain(children);
        eq_dispose_all(acc);
        return nullptr;
    }
    if (children->m_Type == EQ_BOX && !children->m_Next && children->m_Child && children->m_Child->m_Type == EQ_CHAR) {
        // The body may be a box around the characters (as other writers of QNF
        // put it): the accent goes on the box's first character, as it would on
        // the characters written without the box.
        CEq* inner = children->m_Child;
        children->m_Child = nullptr;
        eq_dispose_all(children);
        for (CEq* c = inner; c; c = c->m_Next) c->m_Parent = nullptr;
        children = inner;
    }
    if (children->m_Type != EQ_CHAR) {
        value_left_out();
        eq_dispose_all(acc);
        return children;
    }
    // (An accent of another position is an upper one.)
    if (!eq_set_accent_at_position(children, acc)) eq_set_upper_accent(children, acc);
    return children;
}

CEq* Reader::eq_load_mathstrut_h(EQSIZE size) {
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    long long v = 3;
    skip_ws();
    if (peek() == '(') {
        if (!get_parameters(p, storage)) return nullptr;
        if (!p.empty() && !is_blank(p[0]) && !param_int(p, 0, 0, 65535, v)) return nullptr;
    }
    CEq* n = eq_create_node();
    n->m_Type = EQ_MATHSTRUCT_H;
    n->m_Code = static_cast<uint32_t>(v);
    n->m_Size = size;
    return n;
}

CEq* Reader::eq_load_phantom(EQTYPE kind, EQSIZE size) {
    skip_ws();
    CEq* content = nullptr;
    if (open_body()) {
        content = eq_create_node_box(EQBOX_NORMAL);
        content->m_Size = size;
        if (version() > 3.1) content->m_Flags &= ~(EQF_MIN_ASCENT | EQF_MIN_DESCENT);
        load_children(content, size); // makes the child index
        if (failed) {
            eq_dispose_all(content);
            return nullptr;
        }
    } else {
        std::string_view name;
        if (!get_command(name) || name != "\\B") return nullptr;
        content = eq_load_box(EQBOX_NORMAL, size);
        if (!content) return nullptr;
    }
    CEq* ph = eq_create_node();
    ph->m_Type = kind;
    ph->m_Size = size;
    ph->m_Phantom = content;
    content->m_Parent = ph;
    return ph;
}

} // namespace qnf
