// Text conversions over arbitrary bytes: Mac Roman <-> UTF-8, length-prefixed
// texts, C-locale numbers, web-address checks, list-format filling and HString
// editing.  Every conversion must stay inside its buffers, and Mac Roman text
// must survive the trip through UTF-8 unchanged.
#include "foundation/HString.h"
#include "foundation/LaunchURL.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Mac Roman -> UTF-8 -> Mac Roman is lossless.
    std::string utf8 = qn::macRomanToUtf8(bytes);
    if (qn::utf8ToMacRoman(utf8) != bytes) __builtin_trap();
    // Any bytes as UTF-8: bounded, never longer than the input.
    std::string roman = qn::utf8ToMacRoman(bytes);
    if (roman.size() > size) __builtin_trap();
    for (std::size_t pos = 0; pos < size;) {
        std::size_t before = pos;
        char32_t c = qn::decodeUtf8(bytes, pos);
        if (pos <= before || pos > size || c > 0x10FFFF) __builtin_trap();
    }

    // NUL-terminated <-> length-prefixed in a buffer sized as callers size it.
    std::vector<char> buf(size + 2, 0);
    std::memcpy(buf.data(), data, size);
    unsigned char* p = c2pas(buf.data());
    if (p[0] > 254) __builtin_trap();
    removeLeadingAndTrailingSpaces(p);
    unsigned char copy[256];
    PStrCopy(copy, p);
    PStrCat(copy, p);
    pas2c(copy);

    // Numbers and addresses.
    (void)qn::parseDouble(bytes);
    (void)qn::parseLong(bytes);
    if (qn::isSafeWebAddress(bytes)) {
        for (char ch : bytes) {
            if (static_cast<unsigned char>(ch) <= 0x20 || static_cast<unsigned char>(ch) >= 0x7F) __builtin_trap();
        }
    }
    std::string encoded = qn::percentEncode(bytes);
    if (!qn::isSafeWebAddress("https://example.org/?q=" + encoded) && size < 1000) __builtin_trap();

    // A list text used as a format: filled without printf.
    std::string filled = qn::fillStringListFormat(bytes, {"A", "B"});
    (void)filled;

    // HString editing driven by the bytes.
    HString s(bytes);
    if (s.length() != static_cast<long>(size)) __builtin_trap();
    if (size >= 2) {
        long a = data[0] % (size + 1);
        long b = data[1] % (size + 1);
        s.del(a < b ? a : b, a < b ? b : a);
    }
    s.cat("%s|%.3f", s.c_str(), 1.5);
    HString t(s);
    if (t.compare(s) != 0) __builtin_trap();
    unsigned char pas[256];
    s.to_pascal(pas);
    char small[8];
    s.to_c(small, sizeof small);
    return 0;
}
