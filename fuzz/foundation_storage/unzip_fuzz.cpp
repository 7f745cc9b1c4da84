// Expands arbitrary bytes as a compressed block; whatever expands must have
// the stated size and re-compress to a block that expands to the same bytes.
// Input that does not start with the signature is taken as a bare raw
// deflate stream: when zlib itself expands it, the framed container must
// expand to the same bytes.
#include "foundation/CompressedBlock.h"
#include "foundation/Memory.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void checkContainer(std::vector<char>& in) {
    Handle out = unzip(in.data(), unsigned(in.size()));
    if (out == nullptr) return;
    const long n = GetHandleSize(out) - 10;
    const uint32_t stated = uint32_t(uint8_t(in[2])) | uint32_t(uint8_t(in[3])) << 8 | uint32_t(uint8_t(in[4])) << 16 |
                            uint32_t(uint8_t(in[5])) << 24;
    if (n < 0 || uint32_t(n + 10) != stated) std::abort();
    for (int i = 0; i < 10; ++i)
        if ((*out)[n + i] != 0) std::abort();
    Handle again = zip(*out, unsigned(n));
    if (again == nullptr) std::abort();
    Handle back = unzip(*again, unsigned(GetHandleSize(again)));
    if (back == nullptr || GetHandleSize(back) != n + 10 || std::memcmp(*back, *out, size_t(n)) != 0) std::abort();
    DisposeHandle(back);
    DisposeHandle(again);
    DisposeHandle(out);
}

void checkRawStream(const uint8_t* data, size_t size) {
    std::vector<unsigned char> plain(1 << 20);
    z_stream s{};
    if (inflateInit2(&s, -15) != Z_OK) return;
    s.next_in = const_cast<Bytef*>(data);
    s.avail_in = uInt(size);
    s.next_out = plain.data();
    s.avail_out = uInt(plain.size());
    const int rc = inflate(&s, Z_FINISH);
    const size_t used = size - s.avail_in;
    const size_t n = s.total_out;
    inflateEnd(&s);
    if (rc != Z_STREAM_END) return;
    const uint32_t crc = uint32_t(crc32(0, plain.data(), uInt(n)));
    std::vector<char> box(6 + used + 4);
    box[0] = char(0x1F);
    box[1] = char(0x8B);
    const uint32_t stated = uint32_t(n + 10);
    for (int i = 0; i < 4; ++i) {
        box[2 + i] = char(stated >> (8 * i));
        box[6 + used + i] = char(crc >> (8 * i));
    }
    std::memcpy(box.data() + 6, data, used);
    Handle out = unzip(box.data(), unsigned(box.size()));
    if (out == nullptr || GetHandleSize(out) != long(n + 10) || std::memcmp(*out, plain.data(), n) != 0) std::abort();
    DisposeHandle(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0 && data[0] != 0x1F) {
        checkRawStream(data, size);
        return 0;
    }
    std::vector<char> in(data, data + size); // exactly `size` bytes
    checkContainer(in);
    return 0;
}
