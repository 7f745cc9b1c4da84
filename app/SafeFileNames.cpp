/*
 * Turns display names into file names by percent-encoding single bytes, and turns them back.
 * FileNameForDisplayName asks RefuseDisplayName first, so only accepted names are encoded, while
 * DisplayNameForFileName takes any text. As '%' itself is encoded, decoding an encoded name gives
 * the exact bytes back.
 */
#include "app/SafeFileNames.h"

#include <cstdio>

namespace {

bool needsEncoding(unsigned char c, bool first) {
    return c < 0x20 || c == 0x7F || c == '%' || c == '\\' || c == ':' || (first && c == '.');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::optional<std::string> RefuseDisplayName(const std::string& s) {
    if (s.empty()) return "the name is empty";
    if (s == "." || s == "..") return "the name cannot be \".\" or \"..\"";
    if (s.find('/') != std::string::npos) return "the name cannot hold \"/\"";
    if (s.find('\0') != std::string::npos) return "the name cannot hold a NUL character";
    if (s.size() > kMaxDisplayNameBytes) return "the name is too long";
    return std::nullopt;
}

std::optional<std::string> FileNameForDisplayName(const std::string& s) {
    if (RefuseDisplayName(s)) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // UTF-8 bytes from 0x80 up pass unchanged. "a:b" becomes "a%3Ab", and ".x" becomes "%2Ex".
        if (needsEncoding(c, i == 0)) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string DisplayNameForFileName(const std::string& f) {
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        // A '%' without two hex digits after it is kept as it stands, so "50%" reads as "50%".
        if (f[i] == '%' && i + 2 < f.size() + 0 && hexValue(f[i + 1]) >= 0 && hexValue(f[i + 2]) >= 0) {
            out += char(hexValue(f[i + 1]) * 16 + hexValue(f[i + 2]));
            i += 2;
        } else {
            out += f[i];
        }
    }
    return out;
}
