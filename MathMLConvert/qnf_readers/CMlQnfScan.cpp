// Command scanning of the QNF readers: command names, bracketed arguments,
// comma fields, sub-commands and attribute lists.

#include "MathMLConvert/qnf_readers/CMlQnfReaderBase.h"

#include "MathMLConvert/core/CMlPreference.h"
#include "foundation/CMlError.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The bytes of a one-character sub-command at i: "&", "#" or "|" (1), or the
// backslash alignment mark "\&" (2), which these readers take as the one
// kind of alignment mark they convert; 0 for anything else.
size_t markBytes(std::string_view text, size_t i) {
    const char c = text[i];
    if (c == '&' || c == '#' || c == '|') return 1;
    return c == '\\' && i + 1 < text.size() && text[i + 1] == '&' ? 2 : 0;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The byte at `index` (a backslash or brace) is the second byte of a
// two-byte character: it follows a byte of 128 or more, and the byte after
// it is 128 or more, a closing parenthesis or the end of the text.
bool secondOfPair(std::string_view text, size_t index) {
    if (index == 0 || static_cast<unsigned char>(text[index - 1]) < 128) return false;
    const char c = text[index];
    if (c != '\\' && c != '{' && c != '}') return false;
    if (index + 1 >= text.size()) return true;
    const unsigned char after = static_cast<unsigned char>(text[index + 1]);
    return after >= 128 || after == ')' || after == 0;
}

// A character is escaped when an odd run of backslashes stands right before
// it; a lone backslash that is the second byte of a two-byte character
// escapes nothing.
bool isEscaped(std::string_view text, size_t index) {
    size_t run = 0;
    while (index > run && text[index - run - 1] == '\\') ++run;
    if (run == 1 && secondOfPair(text, index - 1)) return false;
    return (run & 1) != 0;
}

// Whether the bracket or comma at `index` (not the first byte) counts as one:
// it is neither escaped nor the second byte of a two-byte character.  Nearly
// every one follows a plain byte below 128, which settles both at once.
inline bool counts(std::string_view text, size_t index) {
    const unsigned char before = static_cast<unsigned char>(text[index - 1]);
    if (before != '\\' && before < 128) return true;
    return !isEscaped(text, index) && !secondOfPair(text, index);
}

// The first place at or after `from` that holds `open` or `close` (the
// text's size when there is none), sixteen bytes at a time where SSE2 is.
size_t nextBracket(std::string_view text, size_t from, char open, char close) {
    size_t i = from;
#if defined(__SSE2__)
    const __m128i vo = _mm_set1_epi8(open), vc = _mm_set1_epi8(close);
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const unsigned mask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, vo), _mm_cmpeq_epi8(v, vc))));
        if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < text.size(); ++i)
        if (text[i] == open || text[i] == close) return i;
    return text.size();
}

// Where the bracket `open` at `at` is closed, brackets of its kind nesting
// in between; the text's size when it is never closed.
size_t partner(std::string_view text, size_t at, char open, char close) {
    int depth = 0;
    for (size_t i = at + 1; i < text.size(); ++i) {
        i = nextBracket(text, i, open, close);
        if (i >= text.size()) break;
        if (!counts(text, i)) continue;
        if (text[i] == open)
            ++depth;
        else if (depth == 0)
            return i;
        else
            --depth;
    }
    return text.size();
}

// partner for the opening brace at `at`, noting for every opening brace it
// passes where that one is closed: `ends` holds an entry for each byte after
// `at`, and the entry of an opening brace i bytes after it becomes the offset
// of its partner from the same byte, plus one.  Braces nested deeper than
// the pass keeps are counted without being noted.
size_t partnerNoting(std::string_view text, size_t at, uint32_t* ends) {
    const size_t base = at + 1;
    constexpr int kNoted = 256;
    size_t open[kNoted];
    int depth = 0;
    for (size_t i = at + 1; i < text.size(); ++i) {
        i = nextBracket(text, i, '{', '}');
        if (i >= text.size()) break;
        if (!counts(text, i)) continue;
        if (text[i] == '{') {
            if (depth < kNoted) open[depth] = i;
            ++depth;
        } else if (depth == 0) {
            return i;
        } else {
            --depth;
            if (depth < kNoted) ends[open[depth] - base] = static_cast<uint32_t>(i - base + 1);
        }
    }
    return text.size();
}

// The longest content whose braces are noted (four bytes of notes a byte);
// a longer one is scanned level by level.
constexpr size_t kMaxNotedBytes = 1u << 20;

// The first `N` fields of a list as SplitFields cuts it (fewer when it has
// fewer), without going on past them.
template <size_t N>
struct FirstFields {
    std::string_view field[N];
    size_t count = 0;
    size_t size() const { return count; }
    std::string_view operator[](size_t i) const { return field[i]; }
};

template <size_t N>
FirstFields<N> firstFields(std::string_view text) {
    FirstFields<N> f;
    size_t start = 0;
    while (start < text.size() && f.count < N) {
        size_t i = start;
        while (i < text.size() && !(text[i] == ',' && (i == 0 || text[i - 1] != '\\' || !isEscaped(text, i)))) ++i;
        f.field[f.count++] = text.substr(start, i - start);
        start = i + 1;
    }
    return f;
}

void brackets(int kind, char& open, char& close) {
    if (kind == 1) {
        open = '(';
        close = ')';
    } else if (kind == 2) {
        open = '{';
        close = '}';
    } else {
        open = '[';
        close = ']';
    }
}

} // namespace

int CMlQnfReaderBase::ReadInt(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && isSpace(field[i])) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < field.size() && isDigit(field[i]); ++i) {
        if (value < 1LL << 40) value = value * 10 + (field[i] - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double CMlQnfReaderBase::ReadReal(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && isSpace(field[i])) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    const size_t start = i;
    size_t digits = 0;
    while (i < field.size() && isDigit(field[i])) {
        ++i;
        ++digits;
    }
    if (i < field.size() && field[i] == '.') {
        ++i;
        while (i < field.size() && isDigit(field[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return 0.0;
    if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
        size_t j = i + 1;
        if (j < field.size() && (field[j] == '+' || field[j] == '-')) ++j;
        if (j < field.size() && isDigit(field[j])) {
            while (j < field.size() && isDigit(field[j])) ++j;
            i = j;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(field.data() + start, field.data() + i, value);
    if (result.ec != std::errc()) value = 0.0;
    return negative ? -value : value;
}

std::string_view CMlQnfReaderBase::GetCommand(std::string_view text, unsigned long* pos) const {
    const unsigned long start = *pos;
    SkipCommand(text, pos);
    return text.substr(start < text.size() ? start : text.size(), *pos - start);
}

void CMlQnfReaderBase::SkipCommand(std::string_view text, unsigned long* pos) const {
    unsigned long p = *pos;
    while (p < text.size() && isLetter(text[p])) ++p;
    *pos = p < text.size() ? p : (text.size() > *pos ? text.size() : *pos);
}

std::string_view CMlQnfReaderBase::GetInside(int kind, std::string_view text, unsigned long* pos) {
    unsigned long p = *pos;
    if (p >= text.size()) return {};
    char open, close;
    brackets(kind, open, close);
    while (p < text.size() && text[p] == ' ') ++p;
    if (p >= text.size() || text[p] != open) return {};
    const size_t end = partner(text, p, open, close);
    if (end < text.size()) {
        *pos = end + 1;
        return text.substr(p + 1, end - p - 1);
    }
    // Unclosed: the rest of the text, and the scan is marked as faulty.
    m_bUnclosed = true;
    *pos = text.size();
    return text.substr(p + 1);
}

std::string_view CMlQnfReaderBase::GetContentNotingBraces(std::string_view text, unsigned long* pos) {
    m_notedContent = nullptr;
    unsigned long p = *pos;
    while (p < text.size() && text[p] == ' ') ++p;
    if (p >= text.size() || text[p] != '{' || text.size() - p - 1 > kMaxNotedBytes) return GetInside(2, text, pos);
    m_braceEnds.assign(text.size() - p - 1, 0);
    const size_t end = partnerNoting(text, p, m_braceEnds.data());
    if (end >= text.size()) {
        // Unclosed, as GetInside takes it.
        m_bUnclosed = true;
        *pos = text.size();
        return text.substr(p + 1);
    }
    m_notedContent = text.data() + p + 1;
    *pos = end + 1;
    return text.substr(p + 1, end - p - 1);
}

bool CMlQnfReaderBase::NotedBraceEnd(std::string_view text, size_t at, size_t& end) const {
    if (!m_notedContent) return false;
    // (Compared as addresses: the text may be one kept apart from the document's.)
    const uintptr_t from = reinterpret_cast<uintptr_t>(m_notedContent);
    const uintptr_t where = reinterpret_cast<uintptr_t>(text.data()) + at;
    if (where < from || where - from >= m_braceEnds.size()) return false;
    const uint32_t noted = m_braceEnds[where - from];
    if (noted == 0) return false;
    // Every brace in between is counted as a scan of `text` counts it: a
    // bracket is taken by the bytes before it back to the opening brace at
    // the most, and by the byte after it, which lies in `text` too.  Where
    // the partner is the text's last byte, whether it counts is asked of the
    // text itself.
    const size_t close = at + (noted - 1) - (where - from);
    if (close >= text.size() || (close + 1 == text.size() && !counts(text, close))) return false;
    end = close;
    return true;
}

void CMlQnfReaderBase::SkipInside(int kind, std::string_view text, unsigned long* pos) {
    unsigned long p = *pos;
    if (p >= text.size()) return;
    char open, close;
    brackets(kind, open, close);
    while (p < text.size() && text[p] == ' ') ++p;
    if (p >= text.size() || text[p] != open) {
        *pos = p;
        return;
    }
    unsigned long q = p;
    GetInside(kind, text, &q);
    *pos = q;
}

void CMlQnfReaderBase::Fields::Spill(std::string_view field) {
    if (m_spill.empty())
        for (size_t i = 0; i < m_count; ++i) m_spill.emplace_back(m_inPlace[i].data, m_inPlace[i].size);
    m_spill.push_back(field);
}

CMlQnfReaderBase::Fields CMlQnfReaderBase::SplitFields(std::string_view text) const {
    Fields fields;
    size_t start = 0;
    while (start < text.size()) {
        size_t i = start;
        // (Only a backslash right before a comma can escape it.)
        while (i < text.size() && !(text[i] == ',' && (i == 0 || text[i - 1] != '\\' || !isEscaped(text, i)))) ++i;
        fields.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return fields;
}

std::vector<std::string_view> CMlQnfReaderBase::SplitString(std::string_view text) const {
    const Fields fields = SplitFields(text);
    std::vector<std::string_view> out;
    out.reserve(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) out.push_back(fields[i]);
    return out;
}

std::vector<std::string_view> CMlQnfReaderBase::GetSubCommand(std::string_view text) {
    std::vector<std::string_view> subs;
    subs.reserve(16);
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (const size_t mark = markBytes(text, i)) {
            subs.push_back(text.substr(i + mark - 1, 1));
            i += mark;
        } else if (c == '\\') {
            unsigned long p = i + 1;
            SkipCommand(text, &p);
            SkipInside(3, text, &p);
            SkipInside(1, text, &p);
            SkipInside(2, text, &p);
            if (p <= i) p = i + 1;
            subs.push_back(text.substr(i, p - i));
            i = p;
        } else {
            ++i;
        }
    }
    return subs;
}

std::vector<std::string_view> CMlQnfReaderBase::GetSubCommandParts(std::string_view text,
                                                                   std::vector<SubCommandParts>& parts) {
    std::vector<std::string_view> subs;
    GetSubCommandParts(text, subs, parts);
    return subs;
}

void CMlQnfReaderBase::GetSubCommandParts(std::string_view text, std::vector<std::string_view>& subs,
                                          std::vector<SubCommandParts>& parts) {
    subs.clear();
    parts.clear();
    // For a long text one pass counts the commands, the second keeps them in
    // lists of that size: lists grown as they fill would hold up to three
    // times their entries while they move (a long row of commands would cost
    // some 260 bytes a command at that moment instead of 88).
    const size_t n = text.size();
    // Where the bracket `open` at q is closed: a bracket list mostly holds no
    // bracket of its kind, so the first one after it closes it (as partner
    // finds); a brace's partner is mostly noted.
    const auto closing = [&](size_t q, char open, char close) {
        size_t end;
        if (open == '{') {
            if (NotedBraceEnd(text, q, end)) return end;
        } else {
            end = nextBracket(text, q + 1, open, close);
            if (end < n && text[end] == close && counts(text, end)) return end;
        }
        return partner(text, q, open, close);
    };
    const auto scan = [&](auto keepAll) {
        constexpr bool keep = decltype(keepAll)::value;
        size_t count = 0;
        size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (const size_t mark = markBytes(text, i)) {
                if (keep) {
                    subs.push_back(text.substr(i + mark - 1, 1));
                    parts.emplace_back();
                }
                ++count;
                i += mark;
            } else if (c == '\\') {
                // As GetSubCommand takes a command (SkipInside for each bracket
                // in turn), keeping what each bracket holds.
                size_t p = i + 1;
                while (p < n && isLetter(text[p])) ++p;
                const size_t nameEnd = p;
                std::string_view inside[3];
                bool unclosed = false;
                const auto bracket = [&](int k, char open, char close) {
                    size_t q = p;
                    while (q < n && text[q] == ' ') ++q;
                    if (q >= n || text[q] != open) {
                        p = q;
                        return;
                    }
                    const size_t end = closing(q, open, close);
                    if (end < n) {
                        inside[k] = text.substr(q + 1, end - q - 1);
                        p = end + 1;
                    } else {
                        inside[k] = text.substr(q + 1);
                        unclosed = true;
                        p = n;
                    }
                };
                bracket(0, '[', ']');
                bracket(1, '(', ')');
                bracket(2, '{', '}');
                if (p <= i) p = i + 1;
                if (keep) {
                    subs.push_back(text.substr(i, p - i));
                    if (unclosed)
                        parts.emplace_back();
                    else
                        parts.push_back(
                            SubCommandParts{{text.substr(i, nameEnd - i), inside[0], inside[1], inside[2]}, true});
                }
                ++count;
                i = p;
            } else {
                ++i;
            }
        }
        return count;
    };
    // A short text (every row of an ordinary equation) is cut in one pass:
    // its lists grow by little, or not at all when the caller keeps them.
    constexpr size_t kOnePassBytes = 2048;
    if (text.size() > kOnePassBytes) {
        const size_t count = scan(std::false_type());
        subs.reserve(count);
        parts.reserve(count);
    }
    scan(std::true_type());
}

bool CMlQnfReaderBase::PartsHoldAlone(std::string_view sub) {
    // At the end of a text a brace or backslash after a byte of 128 or more
    // is the second byte of a two-byte character; inside a longer text the
    // byte after it decides.  Every other byte is taken alike.
    return sub.empty() || !secondOfPair(sub, sub.size() - 1);
}

bool CMlQnfReaderBase::GetCommandInfo(std::string_view sub, std::string_view* info) {
    if (sub.empty() || sub[0] != '\\') {
        if (sub == "&" || sub == "#" || sub == "|") {
            info[0] = sub;
            info[1] = info[2] = info[3] = std::string_view();
            return true;
        }
        return Fail(ML_ERR_QNF_FORMAT, "GetCommandInfo");
    }
    m_bUnclosed = false;
    unsigned long p = 1;
    std::string_view name = GetCommand(sub, &p);
    std::string_view a = GetInside(3, sub, &p);
    std::string_view b = GetInside(1, sub, &p);
    std::string_view c = GetInside(2, sub, &p);
    if (m_bUnclosed) {
        m_bUnclosed = false;
        return Fail(ML_ERR_QNF_FORMAT, "GetCommandInfo");
    }
    info[0] = sub.substr(0, 1 + name.size());
    info[1] = a;
    info[2] = b;
    info[3] = c;
    return true;
}

bool CMlQnfReaderBase::GetAttribute(std::string_view list, CMlAttribute& attribute) {
    attribute.m_bExist = false;
    attribute.m_iStyle = -1;
    if (list.empty()) return true;
    // Fields 0 to 8 are all a record takes.
    const FirstFields<9> f = firstFields<9>(list);
    attribute = m_aStyleAttribute[2];
    attribute.m_iFace = 0;
    bool set = attribute.m_bExist;
    auto has = [&f](size_t n) { return f.size() > n && !f[n].empty(); };
    // Every writer draws a nudged element moved (MathML in an mpadded).
    for (size_t k : {0u, 1u}) {
        if (!has(k)) continue;
        (k == 0 ? attribute.m_iNudgeX : attribute.m_iNudgeY) = ReadInt(f[k]);
        set = true;
    }
    if (has(3)) {
        attribute.m_iStyle = ReadInt(f[3]);
        set = true;
    }
    if (has(6)) {
        attribute.m_dSize = ReadReal(f[6]);
        set = true;
    }
    if (has(7)) {
        attribute.m_iFace = ReadInt(f[7]);
        set = true;
    }
    int colorIndex = 0;
    if (has(8)) {
        colorIndex = ReadInt(f[8]);
        set = true;
    }
    attribute.m_bExist = set;
    if (set && m_pPref) {
        uint32_t color = 0;
        m_pPref->GetColor(colorIndex, color, m_sPlatform);
        attribute.m_uiColor = color;
        if (has(8)) attribute.m_iColorIndex = colorIndex;
    }
    return true;
}

bool CMlQnfReaderBase::GetAttributeIfExist(std::string_view templateAttribute, std::string_view sub,
                                           CMlAttribute& attribute) {
    std::string_view info[4];
    const bool found = GetCommandInfo(sub, info);
    return AttributeOfSign(templateAttribute, found ? info : nullptr, attribute);
}

bool CMlQnfReaderBase::GetSlotAttribute(std::string_view templateAttribute, size_t k, CMlAttribute& attribute) {
    std::string_view info[4];
    const bool found = SlotInfo(k, info);
    return AttributeOfSign(templateAttribute, found ? info : nullptr, attribute);
}

bool CMlQnfReaderBase::GetBoxBackground(std::string_view sub, CMlAttribute& attribute) {
    std::string_view info[4];
    if (!m_pPref || !GetCommandInfo(sub, info) || info[0] != "\\B") return false;
    const FirstFields<11> f = firstFields<11>(info[1]);
    if (f.size() < 11 || f[10].empty()) return false;
    const int32_t index = ReadInt(f[10]);
    if (index <= 0) return false;
    m_pPref->GetColor(index, attribute.m_uiBkColor, m_sPlatform);
    attribute.m_iBkColorIndex = index;
    return true;
}

bool CMlQnfReaderBase::AttributeOfSign(std::string_view templateAttribute, const std::string_view* info,
                                       CMlAttribute& attribute) {
    // A new record starts from the defaults of style 2 with its flag off, so
    // that nudges alone never leave its other fields undefined.
    attribute = m_aStyleAttribute[2];
    attribute.m_bExist = false;
    if (!info) return false;
    bool result = true;
    // The attribute lists of shapes, integral signs, operators, accents and
    // wide symbols all give the template its text style.
    if (info[0] == "\\V" || info[0] == "\\I" || info[0] == "\\L" || info[0] == "\\A" || info[0] == "\\VS")
        result = GetAttribute(info[1], attribute);
    else
        attribute.m_bExist = false;
    if (IsMathML()) return result;
    CMlAttribute own;
    GetAttribute(templateAttribute, own);
    if (own.m_bExist) {
        if (own.m_iNudgeX != 0) {
            attribute.m_iNudgeX = own.m_iNudgeX;
            attribute.m_bExist = true;
        }
        if (own.m_iNudgeY != 0) {
            attribute.m_iNudgeY = own.m_iNudgeY;
            attribute.m_bExist = true;
        }
    }
    return result;
}
