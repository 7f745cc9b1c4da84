// Decodes arbitrary text in both forms (the web form when it starts with
// "QNF."), and checks that encoding any bytes decodes back to them.
#include "foundation/SixBitText.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::vector<unsigned char> text(data, data + size);
    std::vector<unsigned char> out(3 * (size / 4) + 3);
    unsigned char none = 0;
    const int n = make8BitData(size ? text.data() : &none, out.data(), int(size));
    if (n < 0 || size_t(n) + 1 > out.size() || out[size_t(n)] != 0) std::abort();

    std::vector<unsigned char> web(size_t(sixBitLength(long(size))) + 9);
    const int w = make6BitWebData(size ? text.data() : &none, web.data(), int(size));
    std::vector<unsigned char> back(3 * (size_t(w) / 4) + 3);
    const int b = make8BitData(web.data(), back.data(), w);
    if (size_t(b) != size || std::memcmp(back.data(), data, size) != 0) std::abort();
    return 0;
}
