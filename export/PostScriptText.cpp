/*
 * Prepares text and numbers for PostScript source. The text functions go through the bytes once,
 * escaping or dropping those that do not fit the place; the number functions write fixed
 * three-decimal text. No state is shared.
 */
#include "export/PostScriptText.h"

#include <cmath>
#include <cstdio>

namespace qn::exporter {

std::string ps_string_body(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 32 || c > 126) {
            // Room for the backslash, three digits and the terminator. All three digits are
            // written, since a shorter escape would take in a digit that follows it.
            char b[5];
            std::snprintf(b, sizeof b, "\\%03o", unsigned(c));
            out += b;
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string ps_name(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= 127) break;
        // Delimiters, white space, "%" and bytes outside printable ASCII end
        // or break a name; keep the rest.
        if (c <= 32 || c > 126) continue;
        switch (c) {
        case '(':
        case ')':
        case '<':
        case '>':
        case '[':
        case ']':
        case '{':
        case '}':
        case '/':
        case '%': continue;
        default: out += char(c);
        }
    }
    if (out.empty()) out = "Unnamed";
    return out;
}

std::string dsc_value(std::string_view text, size_t limit) {
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= limit) break;
        if (c < 32 || c == 127) continue;
        out += char(c);
    }
    return out;
}

void append_ps_number(std::string& out, double value) {
    if (!std::isfinite(value)) value = 0;
    // Thousandths, rounded half to even as the formatter rounds the many
    // values that are exact binary fractions (layout units / 32).
    const double scaled = std::nearbyint(value * 1000.0);
    // The formatter handles such sizes; 400 bytes hold even the largest double, with its 309
    // digits before the point.
    if (std::fabs(scaled) >= 1e15) {
        char b[400];
        std::snprintf(b, sizeof b, "%.3f", value);
        out += b;
        return;
    }
    // 1/16 gives 62.5, rounded to 62 and written 0.062. A value of -0.0004 is 0 here, so it gets
    // no sign.
    long long t = static_cast<long long>(scaled);
    if (t < 0) {
        out += '-';
        t = -t;
    }
    char b[32];
    char* e = b + sizeof b;
    char* p = e;
    for (int i = 0; i < 3; ++i, t /= 10) *--p = char('0' + t % 10);
    *--p = '.';
    // Digits are stored from the end backwards. Running at least once puts the 0 before the point
    // of values below 1.
    do {
        *--p = char('0' + t % 10);
        t /= 10;
    } while (t > 0);
    out.append(p, size_t(e - p));
}

std::string ps_number(double value) {
    std::string s;
    append_ps_number(s, value);
    return s;
}

} // namespace qn::exporter
