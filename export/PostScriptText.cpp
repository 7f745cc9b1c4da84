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

std::string ps_number(double value) {
    if (!std::isfinite(value)) value = 0;
    char b[64];
    std::snprintf(b, sizeof b, "%.3f", value);
    std::string s = b;
    if (s == "-0.000") s = "0.000";
    return s;
}

} // namespace qn::exporter
