// The QNF reader: the text cursor and the lexical primitives.  The attribute
// lists, the CONTENT block's objects and the character runs are read in
// files of their own.
#include "model/QnfReader.h"
#include "model/QnfReadParts.h"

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

// The longest parameter list cut a byte at a time.
constexpr size_t kShortList = 8;

// A letter after a backslash: the start of a command's name.
bool is_command_start(char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }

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

} // namespace qnf
