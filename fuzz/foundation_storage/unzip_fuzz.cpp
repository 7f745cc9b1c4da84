// Expands arbitrary bytes as a compressed block; whatever expands must have
// the stated size and re-compress to a block that expands to the same bytes.
#include "foundation/CompressedBlock.h"
#include "foundation/Memory.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> in(data, data + size); // exactly `size` bytes
    Handle out = unzip(in.data(), unsigned(in.size()));
    if (out == nullptr)
        return 0;
    const long n = GetHandleSize(out) - 10;
    if (n < 0 || uint32_t(n + 10) != (uint32_t(uint8_t(in[2])) | uint32_t(uint8_t(in[3])) << 8 |
                                      uint32_t(uint8_t(in[4])) << 16 | uint32_t(uint8_t(in[5])) << 24))
        std::abort();
    for (int i = 0; i < 10; ++i)
        if ((*out)[n + i] != 0)
            std::abort();
    Handle again = zip(*out, unsigned(n));
    if (again == nullptr)
        std::abort();
    Handle back = unzip(*again, unsigned(GetHandleSize(again)));
    if (back == nullptr || GetHandleSize(back) != n + 10 || std::memcmp(*back, *out, size_t(n)) != 0)
        std::abort();
    DisposeHandle(back);
    DisposeHandle(again);
    DisposeHandle(out);
    return 0;
}
