/*
 * Rewrites short texts in place between NUL-terminated and length-prefixed form, formats and
 * parses numbers independently of the locale, and converts text between Mac Roman and UTF-8. The
 * text half rests on a decoder that takes one character at a time from a moving position and a
 * writer that appends one; the whole-text functions loop over these two. Mac Roman codes come from
 * a table of the upper 128 characters and its reverse, which is worked out at compile time.
 * Nothing mutable is kept between calls, so they may come in any order.
 */
#include "foundation/TextConvert.h"

#include "platform/fonts/MacRoman.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------
// NUL-terminated <-> length-prefixed
// ---------------------------------------------------------------------------

unsigned char* c2pas(char* text) {
    if (!text) return nullptr;
    // Only whether the text reaches 255 characters matters: never read further.
    std::size_t len = strnlen(text, 255);
    auto* p = reinterpret_cast<unsigned char*>(text);
    if (len >= 255) {
        // The ranges overlap, so this must be memmove. Bytes 0 to 254 are rewritten and no NUL is
        // added, so the result ends by its length byte alone.
        std::memmove(p + 1, p, 254);
        p[0] = 254;
    } else {
        std::memmove(p + 1, p, len + 1); // the characters and their NUL
        p[0] = static_cast<unsigned char>(len);
    }
    return p;
}

unsigned char* convertToPascalString(char* text) { return c2pas(text); }

char* pas2c(unsigned char* text) {
    if (!text) return nullptr;
    std::size_t len = text[0];
    // The characters must move before the NUL is written: index len still holds the last character
    // until then. An empty text just has its length byte 0 become the NUL.
    std::memmove(text, text + 1, len);
    text[len] = 0;
    return reinterpret_cast<char*>(text);
}

char* convertToCString(unsigned char* text) { return pas2c(text); }

unsigned char* PStrCopy(unsigned char* dest, const unsigned char* src) {
    if (!dest || !src) return dest;
    // The extra 1 is the length byte, so dest needs room for up to 256 bytes.
    std::memmove(dest, src, std::size_t(src[0]) + 1);
    return dest;
}

unsigned char* PStrCat(unsigned char* dest, const unsigned char* src) {
    if (!dest || !src) return dest;
    std::size_t have = dest[0];
    std::size_t add = src[0];
    // The length has to fit in one byte: 250 characters plus 10 take only the first 5 and end at
    // 255.
    if (have + add > 255) add = 255 - have;
    std::memmove(dest + 1 + have, src + 1, add);
    dest[0] = static_cast<unsigned char>(have + add);
    return dest;
}

namespace {
bool isBlank(unsigned char c) { return c == 9 || c == 10 || c == 13 || c == 32; }
} // namespace

void removeLeadingAndTrailingSpaces(unsigned char* text) {
    if (!text) return;
    std::size_t len = text[0];
    while (len > 0 && isBlank(text[len])) --len;
    std::size_t start = 1;
    while (start <= len && isBlank(text[start])) ++start;
    // For " ab " len drops to 3 and start rises to 2, which keeps 2 characters. A text of blanks
    // only ends with len 0 and start 1, which keeps 0.
    std::size_t kept = len + 1 - start;
    std::memmove(text + 1, text + start, kept);
    text[0] = static_cast<unsigned char>(kept);
}

void str_rev(char* text) {
    if (!text) return;
    if (*text == '+' || *text == '-') ++text;
    std::size_t len = std::strlen(text);
    // j is one past the right-hand character, so an empty text never computes 0 - 1. For "123" the
    // outer two swap and the loop stops at the middle one.
    for (std::size_t i = 0, j = len; i + 1 < j; ++i, --j) std::swap(text[i], text[j - 1]);
}

// ---------------------------------------------------------------------------
// float2str
// ---------------------------------------------------------------------------

int float2str(float value, unsigned int digits, char* out, bool plus) {
    if (!out) return 0;
    if (digits > 9) digits = 9; // a float carries no more
    char* w = out;
    // Both zeros and NaN end here as "0", without a sign even when plus is set.
    if (value == 0.0f || std::isnan(value)) {
        *w++ = '0';
        *w = 0;
        return 1;
    }
    bool sign = false;
    // Worked in double so that splitting off the whole part loses nothing of the float.
    double mag = value;
    if (value < 0) {
        *w++ = '-';
        sign = true;
        mag = -mag;
    } else if (plus) {
        *w++ = '+';
        sign = true;
    }
    if (std::isinf(value)) mag = 3.4028234663852886e38; // the largest float
    double whole = std::trunc(mag);
    // The last digit rounds up from 0.45 of a unit: 0.55 of the last place is
    // added before the digits are cut.
    float scale = std::pow(10.0f, static_cast<float>(digits));
    // With 2 digits the addend is 0.0055: 0.125 becomes 0.1305 and is cut to 0.13, while 0.124
    // becomes 0.1295 and is cut to 0.12.
    float frac = static_cast<float>((mag - whole) + 0.55 / static_cast<double>(scale));
    // The rounding can carry into the whole part: 2.996 with 2 digits gives 1.0015 here, so whole
    // becomes 3 and the leftover digits are zeros that are dropped below.
    if (frac >= 1.0f) {
        frac -= 1.0f;
        whole += 1.0;
    }
    if (whole != 0.0 || !sign) {
        // Whole numbers up to the float range: the fixed form of an integral
        // double is exact and independent of the locale.
        auto res = std::to_chars(w, w + 40, whole, std::chars_format::fixed, 0);
        w = res.ptr;
    }
    if (frac != 0.0f && digits > 0) {
        *w++ = '.';
        for (unsigned int i = 0; i < digits; ++i) {
            frac *= 10.0f;
            int d = static_cast<int>(frac);
            if (d > 9) d = 9;
            *w++ = static_cast<char>('0' + d);
            frac -= static_cast<float>(d);
        }
        while (w[-1] == '0') --w;
        // The point stops the loop above, so zeros of the whole part survive: "10.00" shrinks to
        // "10." and then to "10".
        if (w[-1] == '.') --w;
    }
    *w = 0;
    return static_cast<int>(w - out);
}

std::string float2str(float value, unsigned int digits, bool plus) {
    char buf[64];
    int n = float2str(value, digits, buf, plus);
    return std::string(buf, static_cast<std::size_t>(n));
}

// ---------------------------------------------------------------------------
// C-locale numbers
// ---------------------------------------------------------------------------

namespace qn {

namespace {
std::string_view trimBlanks(std::string_view t) {
    while (!t.empty() && isBlank(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && isBlank(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}
} // namespace

std::optional<double> parseDouble(std::string_view text) {
    text = trimBlanks(text);
    // from_chars accepts a leading minus but not a plus, so one plus is taken off by hand; a
    // second one is refused on the next line.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == ' ') return std::nullopt;
    double v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // A number that stops early ("12abc") or does not fit in a double is refused rather than
    // returned in part.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<long> parseLong(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    long v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    // "3.5" stops at the point and a value too large for long reports an error, so both give
    // nullopt.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string formatDouble(double value) {
    char buf[64];
    // to_chars writes no NUL; the end of the text is res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

} // namespace qn

// ---------------------------------------------------------------------------
// Mac Roman <-> Unicode
// ---------------------------------------------------------------------------

namespace {

// The reverse mapping, built at compile time: for every 16-bit value the
// first Mac Roman code (128-255) that maps to it, 0 for none.
constexpr std::array<std::uint8_t, 65536> makeReverseTable() {
    std::array<std::uint8_t, 65536> table{};
    // Counting down writes the lowest code last, so it is the one that stays if two codes share a
    // value.
    for (int i = 127; i >= 0; --i) table[qn::fonts::kMacRomanHigh[i]] = static_cast<std::uint8_t>(128 + i);
    return table;
}

constexpr std::array<std::uint8_t, 65536> kUnicodeToMacRoman = makeReverseTable();

} // namespace

std::uint16_t Unicode2MacRoman(std::uint16_t u) {
    // The table holds codes from 128 up only, so ASCII must be answered before the lookup.
    if (u < 128) return u;
    return kUnicodeToMacRoman[u];
}

std::uint16_t MacRoman2Unicode(std::uint16_t c) {
    if (c > 255) return 0;
    if (c < 128) return c;
    return qn::fonts::kMacRomanHigh[c - 128];
}

namespace qn {

char32_t decodeUtf8(std::string_view s, std::size_t& pos) {
    constexpr char32_t kBad = 0xFFFD;
    // pos does not move here, so a caller's loop must test pos against the size itself or it would
    // never end.
    if (pos >= s.size()) return kBad;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra;
    char32_t c;
    char32_t min;
    // The lead byte fixes how many bytes follow and the smallest value that length may carry. For
    // E2 82 AC, extra is 2 and c starts at 2, then becomes 0x82 and 0x20AC.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return kBad;
    }
    for (int i = 1; i <= extra; ++i) {
        std::size_t at = pos + static_cast<std::size_t>(i);
        if (at >= s.size() || (byte(at) & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so a good character after it is not lost: C3 41 gives
            // U+FFFD and then "A".
            ++pos;
            return kBad;
        }
        c = (c << 6) | (byte(at) & 0x3F);
    }
    // Refuses overlong forms (C0 80 would give 0, below 0x80), values past U+10FFFF and
    // surrogates.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kBad;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 splits into 3 and 0x29, written as C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string macRomanToUtf8(std::string_view macRoman) {
    std::string out;
    out.reserve(macRoman.size());
    // Without the cast, codes from 128 could turn negative and widen to values above 255, which
    // map to 0.
    for (char ch : macRoman) appendUtf8(out, MacRoman2Unicode(static_cast<unsigned char>(ch)));
    return out;
}

std::string utf8ToMacRoman(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = decodeUtf8(utf8, pos);
        // The range is tested before narrowing, otherwise U+10041 would be cut to 0x41 and come
        // out as "A".
        std::uint16_t m = c <= 0xFFFF ? Unicode2MacRoman(static_cast<std::uint16_t>(c)) : 0;
        // ASCII is tested first because a NUL character maps to 0, which otherwise means that no
        // code exists.
        if (c < 128)
            out += static_cast<char>(c);
        else if (m != 0)
            out += static_cast<char>(m);
        else
            out += replacement;
    }
    return out;
}

bool isUtf8(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t start = pos;
        // A bad sequence consumes one byte, a spelt-out U+FFFD three, so the bytes consumed tell
        // the two apart.
        if (decodeUtf8(s, pos) == 0xFFFD && s.substr(start, pos - start) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

namespace {
// Where a character that starts in the last bytes but is cut off begins (the
// size when the text ends on a whole character).
std::size_t whole_characters_end(std::string_view s) {
    std::size_t lead = s.size();
    while (lead > 0 && s.size() - lead < 3 && (static_cast<unsigned char>(s[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0) return s.size();
    const unsigned char b = static_cast<unsigned char>(s[lead - 1]);
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // For "a" E2 82 the lead byte is at index 1 and needs 3 bytes but has 2, so the answer is 1.
    return s.size() - (lead - 1) < length ? lead - 1 : s.size();
}
} // namespace

std::string cutUtf8(std::string_view s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return std::string(s);
    // Two copies of C3 A9 with a limit of 3 leave C3 A9 C3, which is then shortened to one whole
    // character.
    const std::string_view head = s.substr(0, maxBytes);
    return std::string(head.substr(0, whole_characters_end(head)));
}

std::string storedNameToUtf8(std::string_view bytes) {
    // UTF-8 has to be tried first, since the Mac Roman reading accepts whatever bytes it gets.
    if (isUtf8(bytes)) return std::string(bytes);
    // A cut-off last character is taken for UTF-8 cut short only when the rest
    // is UTF-8 beyond ASCII: a lone Mac Roman letter at the end is a letter.
    const std::string_view whole = bytes.substr(0, whole_characters_end(bytes));
    const bool beyondAscii =
        std::any_of(whole.begin(), whole.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // C3 A9 C3 is returned as C3 A9, but 41 E7 leaves only ASCII before its last byte and is read
    // as Mac Roman.
    if (beyondAscii && isUtf8(whole)) return std::string(whole);
    return macRomanToUtf8(bytes);
}

} // namespace qn
