/*
 * Packs bytes into printable characters of 6 bits each and unpacks them again. One encoder serves
 * both forms: the web writer runs it, then escapes the result and adds the frame. The decoder
 * chooses by the first four characters, sending plain text through decodeValues in fixed groups
 * and web text through a lookup table that also marks characters to skip. That table, built at
 * first use, is the one piece of kept state.
 */
#include "foundation/SixBitText.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char kBase = 48;

// The replacements have codes 40, 41, 42 and 124, outside the alphabet's 48 to 111, so they cannot
// be mistaken for a plain character and webUnescape can undo them.
inline unsigned char webEscape(unsigned char c) {
    switch (c) {
    case '<': return '(';
    case '>': return ')';
    case '@': return '*';
    case '\\': return '|';
    default: return c;
    }
}

inline unsigned char webUnescape(unsigned char c) {
    switch (c) {
    case '(': return '<';
    case ')': return '>';
    case '*': return '@';
    case '|': return '\\';
    default: return c;
    }
}

inline bool webSkipped(unsigned char c) { return c == ' ' || c == '%' || c == '\t' || c == '\n' || c == '\r'; }

// Larger than any 8-bit value, so it cannot clash with a decoded one.
constexpr uint16_t kSkip = 0x100;

// For every byte of the web form: kSkip for the layout characters the reader
// skips, else the 6-bit value (reduced to 8 bits) of the unescaped character.
const uint16_t* webValueTable() {
    static const auto table = [] {
        std::array<uint16_t, 256> t{};
        // For example 'A' (65) gives 17, and '(' is first turned back into '<' (60), giving 12.
        for (int c = 0; c < 256; ++c)
            t[std::size_t(c)] = webSkipped(uint8_t(c)) ? kSkip : uint8_t(webUnescape(uint8_t(c)) - kBase);
        return t;
    }();
    return table.data();
}

// Decodes `n` characters (before subtracting the base) into out; returns the
// number of bytes written.
int decodeValues(const unsigned char* t, std::size_t n, unsigned char* out) {
    unsigned char* o = out;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const unsigned a = uint8_t(t[i] - kBase), b = uint8_t(t[i + 1] - kBase), c = uint8_t(t[i + 2] - kBase),
                       d = uint8_t(t[i + 3] - kBase);
        // The characters "CF5^" have the values 19, 22, 5 and 46. The first byte is 76 + 1 = 77,
        // the second 96 + 1 = 97 and the third 64 + 46 = 110, which spell "Man". The cast to 8
        // bits drops the bits that belong to the byte before.
        o[0] = uint8_t(a << 2 | ((b >> 4) & 3));
        o[1] = uint8_t(b << 4 | ((c >> 2) & 15));
        o[2] = uint8_t(c << 6 | (d & 63));
        o += 3;
    }
    const std::size_t rest = n - i;
    // Two characters left over carry one byte and three carry two. A single one holds just 6 bits,
    // too few for a byte, and is dropped.
    if (rest >= 2) {
        const unsigned a = uint8_t(t[i] - kBase), b = uint8_t(t[i + 1] - kBase);
        *o++ = uint8_t(a << 2 | ((b >> 4) & 3));
        if (rest == 3) {
            const unsigned c = uint8_t(t[i + 2] - kBase);
            *o++ = uint8_t(b << 4 | ((c >> 2) & 15));
        }
    }
    return int(o - out);
}

} // namespace

int make6BitData(unsigned char* data, unsigned char* out, int length) {
    if (length < 1 || data == nullptr || out == nullptr) return 0;
    const unsigned char* p = data;
    unsigned char* o = out;
    int i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned b0 = p[i], b1 = p[i + 1], b2 = p[i + 2];
        o[0] = uint8_t((b0 >> 2) + kBase);
        o[1] = uint8_t((((b0 & 3) << 4) | (b1 >> 4)) + kBase);
        o[2] = uint8_t((((b1 & 15) << 2) | (b2 >> 6)) + kBase);
        o[3] = uint8_t((b2 & 63) + kBase);
        o += 4;
    }
    // The unused low bits of the last character are zero: a lone byte 255 gives the values 63 and
    // 48, written as 'o' and '`'.
    const int rest = length - i;
    if (rest == 1) {
        const unsigned b0 = p[i];
        *o++ = uint8_t((b0 >> 2) + kBase);
        *o++ = uint8_t(((b0 & 3) << 4) + kBase);
    } else if (rest == 2) {
        const unsigned b0 = p[i], b1 = p[i + 1];
        *o++ = uint8_t((b0 >> 2) + kBase);
        *o++ = uint8_t((((b0 & 3) << 4) | (b1 >> 4)) + kBase);
        *o++ = uint8_t(((b1 & 15) << 2) + kBase);
    }
    return int(o - out);
}

int make8BitData(unsigned char* text, unsigned char* out, int length) {
    if (text == nullptr || out == nullptr) return 0;
    if (length < 1) {
        out[0] = 0;
        return 0;
    }
    const std::size_t n = std::size_t(length);
    // Plain text cannot begin this way, because '.' (46) lies below the alphabet; the test
    // therefore tells the forms apart.
    if (n >= 4 && std::memcmp(text, "QNF.", 4) == 0) {
        // Web form.  The closing ".qnf" is the last four kept characters;
        // find where it starts by walking back over skipped ones.
        std::size_t end = n;
        {
            std::size_t i = n, found = 0;
            const char tail[4] = {'.', 'q', 'n', 'f'};
            bool match = true;
            // Stops at 4 so that the opening frame is not taken for the closing one. In
            // "QNF.CF5^.qnf" the walk ends at 8 and the payload is characters 4 to 7. Without a
            // proper tail, end stays at the full length and everything after the head is decoded.
            while (i > 4 && found < 4) {
                --i;
                const unsigned char c = text[i];
                if (webSkipped(c)) continue;
                if (webUnescape(c) != uint8_t(tail[3 - found])) match = false;
                ++found;
            }
            if (found == 4 && match) end = i;
        }
        const uint16_t* values = webValueTable();
        unsigned v[4];
        int k = 0;
        unsigned char* o = out;
        for (std::size_t i = 4; i < end; ++i) {
            const uint16_t x = values[text[i]];
            if (x == kSkip) continue;
            // Values are gathered one by one, so a group of four may be split by a line break.
            v[k++] = x;
            if (k == 4) {
                o[0] = uint8_t(v[0] << 2 | ((v[1] >> 4) & 3));
                o[1] = uint8_t(v[1] << 4 | ((v[2] >> 2) & 15));
                o[2] = uint8_t(v[2] << 6 | (v[3] & 63));
                o += 3;
                k = 0;
            }
        }
        if (k >= 2) {
            *o++ = uint8_t(v[0] << 2 | ((v[1] >> 4) & 3));
            if (k == 3) *o++ = uint8_t(v[1] << 4 | ((v[2] >> 2) & 15));
        }
        const int got = int(o - out);
        out[got] = 0;
        return got;
    }
    // Nothing is skipped in the plain form: a line break in it would be decoded as a value and
    // shift the characters after it.
    const int got = decodeValues(text, n, out);
    out[got] = 0;
    return got;
}

int make6BitWebData(unsigned char* data, unsigned char* out, int length) {
    // Unlike in make6BitData, a length of 0 is accepted here and gives the bare frame of 8
    // characters.
    if (data == nullptr || out == nullptr || length < 0) return 0;
    std::memcpy(out, "QNF.", 4);
    const int n = make6BitData(data, out + 4, length);
    for (int i = 0; i < n; ++i) out[4 + i] = webEscape(out[4 + i]);
    std::memcpy(out + 4 + n, ".qnf", 4);
    out[8 + n] = 0;
    return n + 8;
}
