#include "platform/images/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace qn::images {

namespace {

constexpr uint8_t kFilterUp = 2;
constexpr size_t kMaxMatch = 258;

// The image data as one zlib stream of fixed-code deflate blocks: a zlib
// header, the codes, an Adler-32 check.  Drawn pictures are flat paper with
// lines and glyphs: after the "up" filter most rows are runs of zeros and
// the rest short runs, so runs of one repeated byte (matches at distance 1)
// with the fixed codes come out nearly as small as zlib's own search while
// there are no code tables to build: those cost far more than the few
// thousand bytes of a formula's picture.
class RunDeflater {
public:
    explicit RunDeflater(std::string& out) : m_out(out) {
        m_out.push_back(char(0x78)); // deflate, 32 KiB window
        m_out.push_back(char(0x01)); // fastest; header check
        putBits(1, 1);               // the last block
        putBits(1, 2);               // fixed codes
    }

    void add(const uint8_t* data, size_t count) {
        m_adler = adler32(m_adler, data, uInt(count));
        size_t i = 0;
        while (i < count) {
            if (m_started) {
                // The bytes that repeat the last one, eight at a time while
                // they can be.
                const uint64_t repeated = 0x0101010101010101ull * m_last;
                size_t j = i;
                for (uint64_t word; j + 8 <= count; j += 8) {
                    std::memcpy(&word, data + j, 8);
                    if (word != repeated) break;
                }
                while (j < count && data[j] == m_last) ++j;
                for (size_t same = j - i; same > 0;) {
                    const size_t take = std::min(same, kMaxMatch - m_run);
                    m_run += take;
                    same -= take;
                    if (m_run == kMaxMatch) flushRun();
                }
                i = j;
                if (i == count) break;
            }
            flushRun();
            literal(data[i]);
            m_last = data[i];
            m_started = true;
            ++i;
        }
    }

    void finish() {
        flushRun();
        putCode(256);
        if (m_bitCount > 0) putBits(0, (8 - m_bitCount % 8) % 8);
        while (m_bitCount >= 8) {
            m_out.push_back(char(m_bits & 0xFF));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
        for (int shift = 24; shift >= 0; shift -= 8) m_out.push_back(char((m_adler >> shift) & 0xFF));
    }

private:
    // The fixed literal/length code of a symbol, reversed for the
    // least-significant-bit-first stream, and its length.
    struct Code {
        uint16_t bits;
        uint8_t length;
    };
    static const Code* codes() {
        static const auto table = [] {
            static Code c[288];
            for (int symbol = 0; symbol < 288; ++symbol) {
                int code, length;
                if (symbol < 144) {
                    code = 0x30 + symbol;
                    length = 8;
                } else if (symbol < 256) {
                    code = 0x190 + symbol - 144;
                    length = 9;
                } else if (symbol < 280) {
                    code = symbol - 256;
                    length = 7;
                } else {
                    code = 0xC0 + symbol - 280;
                    length = 8;
                }
                int reversed = 0;
                for (int k = 0; k < length; ++k) reversed |= ((code >> k) & 1) << (length - 1 - k);
                c[symbol] = {uint16_t(reversed), uint8_t(length)};
            }
            return c;
        }();
        return table;
    }

    void putBits(uint32_t value, int count) {
        m_bits |= uint64_t(value) << m_bitCount;
        m_bitCount += count;
        if (m_bitCount >= 32) {
            for (int k = 0; k < 4; ++k) {
                m_out.push_back(char(m_bits & 0xFF));
                m_bits >>= 8;
            }
            m_bitCount -= 32;
        }
    }

    void putCode(int symbol) { putBits(codes()[symbol].bits, codes()[symbol].length); }

    void literal(uint8_t b) { putCode(b); }

    // A copy of `length` (3 to 258) bytes from one byte back.
    void match(size_t length) {
        static constexpr uint16_t kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr uint8_t kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        int index = 28;
        while (kBase[index] > length) --index;
        putCode(257 + index);
        if (kExtra[index] > 0) putBits(uint32_t(length - kBase[index]), kExtra[index]);
        putBits(0, 5); // distance code 0: one byte back
    }

    // Writes the bytes equal to the last one that are still owed.
    void flushRun() {
        if (m_run >= 3) {
            match(m_run);
        } else {
            for (size_t k = 0; k < m_run; ++k) literal(m_last);
        }
        m_run = 0;
    }

    std::string& m_out;
    uint64_t m_bits = 0;
    int m_bitCount = 0;
    uLong m_adler = adler32(0, nullptr, 0);
    uint8_t m_last = 0;
    bool m_started = false;
    size_t m_run = 0;
};

void putBE32(std::string& out, uint32_t v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

void setBE32(std::string& out, size_t at, uint32_t v) {
    out[at] = char(v >> 24);
    out[at + 1] = char(v >> 16);
    out[at + 2] = char(v >> 8);
    out[at + 3] = char(v);
}

// Appends a whole chunk: length, type, data, check value.
void putChunk(std::string& out, const char* type, const uint8_t* data, uint32_t length) {
    putBE32(out, length);
    const size_t typeAt = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), length);
    putBE32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(out.data() + typeAt), uInt(length + 4))));
}

} // namespace

namespace {

bool writeFile(int width, int height, PngColourType type, int dpi,
               const std::function<void(int y, uint8_t* samples)>& row, std::string& out, std::string& error) {
    const size_t channels = type == kPngRgba ? 4 : type == kPngRgb ? 3 : 1;
    const size_t stride = size_t(width) * channels;

    std::string file;
    // Room for what a drawn picture usually packs to; a large one grows.
    file.reserve(std::min<size_t>(64 + size_t(height) * (stride + 1) / 4, size_t(1) << 20));
    file.append("\x89PNG\r\n\x1a\n", 8);
    uint8_t header[13];
    const uint32_t w = uint32_t(width), h = uint32_t(height);
    const uint8_t size[8] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                             uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h)};
    std::memcpy(header, size, 8);
    header[8] = 8; // bits per sample
    header[9] = type;
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filters, no interlace
    putChunk(file, "IHDR", header, sizeof header);
    if (dpi > 0) {
        const uint32_t ppm = uint32_t(std::lround(dpi / 0.0254));
        uint8_t physical[9];
        for (int k = 0; k < 2; ++k) {
            physical[4 * k] = uint8_t(ppm >> 24);
            physical[4 * k + 1] = uint8_t(ppm >> 16);
            physical[4 * k + 2] = uint8_t(ppm >> 8);
            physical[4 * k + 3] = uint8_t(ppm);
        }
        physical[8] = 1; // per metre
        putChunk(file, "pHYs", physical, sizeof physical);
    }

    const size_t lengthAt = file.size();
    putBE32(file, 0);
    file.append("IDAT", 4);
    const size_t dataAt = file.size();
    // Each row goes out filtered against the row above (the first against
    // a row of zeros), one filter byte first.
    std::vector<uint8_t> above(stride, 0), current(stride), filtered(stride + 1);
    filtered[0] = kFilterUp;
    RunDeflater deflater(file);
    for (int y = 0; y < height; ++y) {
        row(y, current.data());
        for (size_t i = 0; i < stride; ++i) filtered[i + 1] = uint8_t(current[i] - above[i]);
        deflater.add(filtered.data(), filtered.size());
        above.swap(current);
    }
    deflater.finish();
    const size_t dataLength = file.size() - dataAt;
    if (dataLength > 0x7FFFFFFFu) {
        error = "the picture is too large";
        return false;
    }
    setBE32(file, lengthAt, uint32_t(dataLength));
    putBE32(file, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(file.data() + dataAt - 4), uInt(dataLength + 4))));
    putChunk(file, "IEND", nullptr, 0);
    out = std::move(file);
    return true;
}

} // namespace

bool write_png_file(int width, int height, PngColourType type, int dpi,
                    const std::function<void(int y, uint8_t* samples)>& row, std::string& out, std::string& error) {
    try {
        return writeFile(width, height, type, dpi, row, out, error);
    } catch (const std::bad_alloc&) {
        error = "no memory for the PNG";
        return false;
    }
}

} // namespace qn::images
