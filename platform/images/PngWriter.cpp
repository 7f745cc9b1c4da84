#include "platform/images/PngWriter.h"

#include "platform/images/Checksums.h"
#include "platform/images/FixedCodeDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace qn::images {

namespace {

constexpr uint8_t kFilterUp = 2;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 258;
// The filtered rows are coded this many bytes at a time (at least a row).
constexpr size_t kBandBytes = 64 * 1024;

// The image data as one zlib stream of one fixed-code deflate block: a zlib
// header, the codes, an Adler-32 check.  Drawn pictures are flat paper with
// lines and glyphs: after the "up" filter most rows are runs of zeros and
// the rest short runs, so runs of one repeated byte (copies from one byte
// back) with the fixed codes come out nearly as small as zlib's own search
// while there are no code tables to build: those cost far more than the few
// thousand bytes of a formula's picture.  The filtered rows come in bands
// of many rows, each checked and coded in one pass.
class RunDeflater {
public:
    RunDeflater(std::string& out, size_t expected) : m_out(out), m_block(start(out), expected) {}

    void add(const uint8_t* data, size_t count) {
        m_adler = adler32_of(m_adler, data, count);
        // A literal takes at most nine bits; the copies of a run fewer.
        FixedCodeWriter w = m_block.writer((count + m_run) / 8 * 9 + 64);
        uint8_t last = m_last;
        size_t run = m_run;
        size_t i = 0;
        if (!m_started && count > 0) {
            w.literal(data[0]);
            last = data[0];
            m_started = true;
            i = 1;
        }
        while (i < count) {
            if (data[i] != last) {
                // A byte unlike the last one (most bytes of a glyph's rows).
                if (run > 0) flushRun(w, last, run);
                last = data[i];
                w.literal(last);
                ++i;
                continue;
            }
            // The bytes that repeat the last one, eight at a time while they
            // can be.
            const uint64_t repeated = 0x0101010101010101ull * last;
            size_t j = i + 1;
            for (uint64_t word; j + 8 <= count; j += 8) {
                std::memcpy(&word, data + j, 8);
                if (word != repeated) break;
            }
            while (j < count && data[j] == last) ++j;
            run += j - i;
            i = j;
        }
        m_last = last;
        m_run = run;
        m_block.take(w);
    }

    void finish() {
        FixedCodeWriter w = m_block.writer(m_run / 8 * 9 + 64);
        flushRun(w, m_last, m_run);
        m_block.take(w);
        m_block.finish();
        for (int shift = 24; shift >= 0; shift -= 8) m_out.push_back(char((m_adler >> shift) & 0xFF));
    }

private:
    static std::string& start(std::string& out) {
        out.push_back(char(0x78)); // deflate, 32 KiB window
        out.push_back(char(0x01)); // fastest; header check
        return out;
    }

    // Writes the bytes equal to the last one that are still owed: copies
    // from one byte back, fewer than three as literals.
    static void flushRun(FixedCodeWriter& w, uint8_t last, size_t& run) {
        for (; run >= kMaxMatch; run -= kMaxMatch) w.copy(kMaxMatch, 1);
        if (run >= kMinMatch) {
            w.copy(run, 1);
        } else {
            for (size_t k = 0; k < run; ++k) w.literal(last);
        }
        run = 0;
    }

    std::string& m_out;
    FixedCodeBlock m_block;
    uint32_t m_adler = 1; // Adler-32 of nothing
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
    putBE32(out, crc32_of(0, reinterpret_cast<const uint8_t*>(out.data() + typeAt), length + 4));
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
    // a row of zeros), one filter byte first.  The rows are read into a band
    // in their places, the band is filtered from its last row up (each row
    // still sees the row above unfiltered), then checked and coded at once.
    const size_t rowBytes = stride + 1;
    const size_t bandRows = std::max<size_t>(1, kBandBytes / rowBytes);
    std::vector<uint8_t> band(std::min<size_t>(bandRows, size_t(height)) * rowBytes), above(stride, 0), next;
    RunDeflater deflater(file, size_t(height) * rowBytes / 4 + 64);
    for (size_t y0 = 0; y0 < size_t(height); y0 += bandRows) {
        const size_t rows = std::min<size_t>(bandRows, size_t(height) - y0);
        for (size_t r = 0; r < rows; ++r) row(int(y0 + r), band.data() + r * rowBytes + 1);
        // The band's last row, unfiltered, is the row above the next band.
        const bool more = y0 + rows < size_t(height);
        if (more) next.assign(band.data() + (rows - 1) * rowBytes + 1, band.data() + rows * rowBytes);
        for (size_t r = rows; r-- > 0;) {
            uint8_t* line = band.data() + r * rowBytes + 1;
            const uint8_t* up = r > 0 ? line - rowBytes : above.data();
            for (size_t i = 0; i < stride; ++i) line[i] = uint8_t(line[i] - up[i]);
            line[-1] = kFilterUp;
        }
        if (more) above.swap(next);
        deflater.add(band.data(), rows * rowBytes);
    }
    deflater.finish();
    const size_t dataLength = file.size() - dataAt;
    if (dataLength > 0x7FFFFFFFu) {
        error = "the picture is too large";
        return false;
    }
    setBE32(file, lengthAt, uint32_t(dataLength));
    putBE32(file, crc32_of(0, reinterpret_cast<const uint8_t*>(file.data() + dataAt - 4), dataLength + 4));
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
