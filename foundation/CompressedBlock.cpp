#include "foundation/CompressedBlock.h"
#include "foundation/BoundedUnzip.h"

#include "foundation/Memory.h"
#include "foundation/SwapByte.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kMagic0 = 0x1F;
constexpr unsigned char kMagic1 = 0x8B;
constexpr std::size_t kFrame = 10; // two signature bytes, the length, the check value

// Ends a zlib stream on every path.
struct DeflateStream {
    z_stream s{};
    bool open = false;
    ~DeflateStream() {
        if (open) deflateEnd(&s);
    }
};
struct InflateStream {
    z_stream s{};
    bool open = false;
    ~InflateStream() {
        if (open) inflateEnd(&s);
    }
};

} // namespace

namespace qn {
uint64_t maxInflatedSize(uint64_t compressedBytes) {
    // Deflate codes at most 258 bytes with one length/distance pair of at
    // least 2 bits, so no stream expands by more than about 1032 to 1.
    return compressedBytes * 1032 + 1024;
}
} // namespace qn

Handle zip(char* data, unsigned int length) { return zip(data, length, kZipLevel); }

Handle zip(char* data, unsigned int length, int level) {
    if (data == nullptr && length != 0) return nullptr;
    if (level < 1 || level > 9) level = kZipLevel;
    // One compressor per thread and level, reset between blocks: setting one
    // up takes far longer than packing a QNF text of a few kilobytes, and a
    // reset compressor packs exactly as a new one does.
    thread_local DeflateStream streams[10];
    DeflateStream& ds = streams[level];
    if (ds.open) {
        if (deflateReset(&ds.s) != Z_OK) {
            deflateEnd(&ds.s);
            ds.open = false;
        }
    }
    if (!ds.open) {
        ds.s = z_stream{};
        if (deflateInit2(&ds.s, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return nullptr;
        ds.open = true;
    }
    const uint64_t bound = uint64_t(deflateBound(&ds.s, length)) + kFrame;
    if (bound > uint64_t(kMaxBlockSize)) return nullptr;
    Handle h = NewHandle(long(bound));
    if (h == nullptr) return nullptr;
    unsigned char* out = reinterpret_cast<unsigned char*>(*h);
    out[0] = kMagic0;
    out[1] = kMagic1;
    qn::writeLE32(out + 2, uint32_t(length + kFrame));

    unsigned char empty = 0;
    ds.s.next_in = length ? reinterpret_cast<Bytef*>(data) : &empty;
    ds.s.avail_in = length;
    ds.s.next_out = out + 6;
    ds.s.avail_out = uInt(bound - kFrame);
    if (deflate(&ds.s, Z_FINISH) != Z_STREAM_END) {
        DisposeHandle(h);
        return nullptr;
    }
    const std::size_t written = 6 + ds.s.total_out;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), length ? reinterpret_cast<Bytef*>(data) : &empty, length);
    qn::writeLE32(out + written, uint32_t(crc));
    SetHandleSize(h, long(written + 4));
    if (MemError() != 0) {
        DisposeHandle(h);
        return nullptr;
    }
    return h;
}

Handle unzip(char* data, unsigned int length) { return qn::unzipBounded(data, length, kMaxUnzippedSize); }

uint32_t qn::expansionLimit(uint64_t storedBytes) {
    const uint64_t limit = std::max<uint64_t>(kExpansionFloor, storedBytes * kExpansionRatio);
    return uint32_t(std::min<uint64_t>(limit, kMaxUnzippedSize));
}

Handle qn::unzipBounded(char* data, unsigned int length, uint32_t maxSize) {
    const unsigned char* in = reinterpret_cast<const unsigned char*>(data);
    if (in == nullptr || length < 6 || in[0] != kMagic0 || in[1] != kMagic1) return nullptr;
    const uint32_t stated = qn::readLE32(in + 2);
    if (stated < kFrame) return nullptr;
    const uint32_t n = stated - uint32_t(kFrame);
    // Refuse sizes that no real stream of this length could give before
    // allocating anything.
    if (n > kMaxUnzippedSize || n > maxSize || n > qn::maxInflatedSize(length - 6)) return nullptr;

    Handle h = NewHandleClear(long(stated));
    if (h == nullptr) return nullptr;
    HStHandle guard(h);
    unsigned char* out = reinterpret_cast<unsigned char*>(*h);

    InflateStream is;
    if (inflateInit2(&is.s, -15) != Z_OK) return nullptr;
    is.open = true;
    is.s.next_in = const_cast<Bytef*>(in + 6);
    is.s.avail_in = length - 6;
    is.s.next_out = out;
    // One byte of room beyond the stated size shows a stream that is longer
    // than its length field says.
    is.s.avail_out = n + 1;
    const int rc = inflate(&is.s, Z_FINISH);
    if (rc != Z_STREAM_END || is.s.total_out != n) return nullptr;
    if (is.s.avail_in < 4) return nullptr;
    const uint32_t storedCrc = qn::readLE32(is.s.next_in);
    if (storedCrc != uint32_t(crc32(crc32(0L, Z_NULL, 0), out, n))) return nullptr;
    // The spare byte may have been written by nothing (total_out == n), and
    // the last ten bytes are zero from the cleared allocation.
    return guard.Release();
}
