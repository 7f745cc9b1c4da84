/*
 * Converts numbers, table lines and escaped strings to QNF text and back. The writers append to
 * the caller's string and leave what it already holds alone. The two parsers skip leading blanks
 * and one plus sign, read a number from the start and ignore what follows it; on failure they
 * return false and leave the output as it was. A caller that needs the whole text to be one number
 * asks is_written_number as well. Nothing here keeps state between calls.
 */
#include "model/QnfText.h"
#include "foundation/TextConvert.h"
#include "model/FoundationGlue.h"

#include <cmath>
#include <cstring>

namespace qnf {

// 250 gives "250", 0.5 gives "0.5" and 1234567 gives "1.23457e+06". The range test must precede
// the cast, because converting a double that long long cannot hold is undefined; NaN fails that
// test too.
void put_g(std::string& o, double v) {
    // Most values the settings hold are whole numbers: below a million,
    // "%g" writes them as their digits, which the integer writer gives at a
    // small part of the cost.  Minus zero keeps its sign through "%g".
    if (v > -1e6 && v < 1e6 && v == double(static_cast<long long>(v)) && !(v == 0 && std::signbit(v))) {
        put_int(o, static_cast<long long>(v));
        return;
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    o.append(buf, r.ptr);
}

void put_fixed(std::string& o, double v, int decimals) {
    // A whole number below a million (a colour's strength, most often) is its
    // digits and as many zeros after the point; minus zero keeps its sign.
    if (v > -1e6 && v < 1e6 && v == double(static_cast<long long>(v)) && !(v == 0 && std::signbit(v)) &&
        decimals >= 0 && decimals <= 16) {
        put_int(o, static_cast<long long>(v));
        if (decimals > 0) {
            o += '.';
            o.append(size_t(decimals), '0');
        }
        return;
    }
    // The largest double has 309 digits before the point, so a sign, the point and some 89
    // decimals still fit.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) {
        o += "0";
        return;
    }
    o.append(buf, r.ptr);
}

// 12.5 passes through "12.5000" to "12.5", and 100 through "100.0000" to "100": the point stops
// the stripping before the whole part's zeros.
void put_float4(std::string& o, double v) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    if (r.ec != std::errc()) {
        o += "0";
        return;
    }
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    if (s.find('.') != std::string_view::npos) {
        while (!s.empty() && s.back() == '0') s.remove_suffix(1);
        if (!s.empty() && s.back() == '.') s.remove_suffix(1);
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000", which the stripping leaves as "-0".
    if (s == "-0") s = "0";
    o.append(s);
}

void put_unit_line(std::string& o, const char* cmd, int index, const HUnit& u) {
    o += cmd;
    put_int(o, index);
    o += ',';
    put_int(o, qn_model::unit_kind(u));
    o += ',';
    put_g(o, qn_model::unit_value(u));
    o += ")\r";
}

void put_gap_line(std::string& o, int row, const int8_t* columns, int count) {
    o += "\\GAP(";
    put_int(o, row);
    for (int c = 0; c < count; ++c) {
        o += ',';
        // put_int widens the int8_t to a number; appended directly it would go in as a character.
        put_int(o, columns[c]);
    }
    o += ")\r";
}

void put_escaped(std::string& o, std::string_view text) {
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (is_reserved(static_cast<unsigned char>(text[i]))) {
            o.append(text.data() + from, i - from);
            o += '\\';
            // The reserved byte itself opens the next stretch, so "a,b" is copied as "a", a
            // backslash, then ",b".
            from = i;
        }
    o.append(text.data() + from, text.size() - from);
}

std::string unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The byte after a backslash is taken unexamined, so a doubled backslash gives one. A lone
        // backslash at the end is kept.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Mac Roman through the text conversions' table (Unicode values of codes 128-255).
uint16_t mac_roman_to_unicode(uint8_t code) { return MacRoman2Unicode(code); }

uint8_t unicode_to_mac_roman(uint32_t unicode) {
    // Without this test the narrowing below would turn 0x10041 into 0x41, the letter A.
    if (unicode > 0xFFFF) return 0;
    return static_cast<uint8_t>(Unicode2MacRoman(static_cast<uint16_t>(unicode)));
}

namespace {
std::string_view skip_blank(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n')) ++i;
    return t.substr(i);
}
} // namespace

bool parse_long_general(std::string_view text, long long& out) {
    std::string_view t = skip_blank(text);
    // from_chars accepts a minus sign but not a plus.
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    long long v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr == t.data()) return false;
    out = v;
    return true;
}

bool is_written_number(std::string_view text, bool real) {
    std::string_view t = skip_blank(text);
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    const size_t digits = i;
    while (i < t.size() && static_cast<unsigned char>(t[i] - '0') < 10) ++i;
    if (i == digits) return false;
    if (real && i < t.size() && t[i] == '.') {
        const size_t decimals = ++i;
        while (i < t.size() && static_cast<unsigned char>(t[i] - '0') < 10) ++i;
        // A point needs digits on both sides: "1." and ".5" are refused.
        if (i == decimals) return false;
    }
    return is_blank(t.substr(i));
}

bool parse_double(std::string_view text, double& out) {
    std::string_view t = skip_blank(text);
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    // A plain decimal of at most fifteen digits is read as plain_decimal
    // reads it.  Exponents and longer numbers go to from_chars.
    {
        const char* p = t.data();
        const char* e = p + t.size();
        bool negative = false;
        if (p < e && *p == '-') {
            negative = true;
            ++p;
        }
        unsigned long long m = 0;
        int digits = 0, decimals = 0;
        bool point = false;
        for (; p < e; ++p) {
            unsigned d = static_cast<unsigned char>(*p - '0');
            if (d < 10) {
                // A very long number may wrap here, which is defined for unsigned; the digit count
                // then rejects the result.
                m = m * 10 + d;
                ++digits;
                if (point) ++decimals;
            } else if (*p == '.' && !point) {
                point = true;
            } else {
                break;
            }
        }
        // "-12.50" arrives as 1250 with 2 decimals and gives -12.5. The digit limit also keeps
        // decimals within the table of powers.
        if (digits > 0 && digits <= kMaxPlainDecimalDigits && (p == e || (*p != 'e' && *p != 'E'))) {
            out = plain_decimal(m, decimals, negative);
            return true;
        }
    }
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also reads "inf" and "nan", which isfinite refuses.
    if (r.ec != std::errc() || r.ptr == t.data() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

} // namespace qnf
