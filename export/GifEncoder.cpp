/*
 * Builds a GIF89a file in memory from a picture of palette indices, and makes such a picture from
 * a drawn surface. A surface is first reduced to at most 256 colours, exactly where it can be and
 * otherwise on a fixed colour cube. The writer then merges repeated colours, emits header, colour
 * table and image descriptor, and lets the LZW coder append the pixel data straight to the same
 * string. Input it cannot express gives an empty string instead of a partial file.
 */
#include "export/GifEncoder.h"

#include "export/EmbeddedQnf.h"
#include "platform/graphics/Surface.h"

#include <algorithm>
#include <unordered_map>

namespace qn::exporter {

namespace {

constexpr int kMaxBits = 12;
constexpr int kMaxCode = 1 << kMaxBits; // 4096 codes
constexpr int kHashSize = 5003;         // about 80 % full at 4096 codes
constexpr size_t kPacket = 254;         // bytes per image data sub-block

// The LZW coder of one image.
class LzwEncoder {
public:
    LzwEncoder(std::string& out, int initBits) : m_Out(out), m_InitBits(initBits) {
        m_Hash.assign(kHashSize, -1);
        m_Codes.assign(kHashSize, 0);
        m_Bits = initBits;
        m_MaxCode = (1 << m_Bits) - 1;
        m_ClearCode = 1 << (initBits - 1);
        m_EndCode = m_ClearCode + 1;
        m_FreeCode = m_ClearCode + 2;
        m_HashShift = 0;
        // Doubling 5003 four times passes 65536, so the shift becomes 8 - 4 = 4. A first slot is
        // then at most 12 bits wide (255 << 4 is 4080, XORed with a code below 4096), which keeps
        // it inside the table without a modulo.
        for (long f = kHashSize; f < 65536; f *= 2) ++m_HashShift;
        m_HashShift = 8 - m_HashShift;
    }

    // Greedy LZW: prefix is the code of the longest known string so far, and a code goes out only
    // when the next pixel extends it to an unknown one. With initBits 3, the pixels 1 1 1 1 give 4
    // (clear), 1, 6, 1, 5 (end), 6 being the new code for "1 1". Pixels must be below the clear
    // code.
    void encode(const uint8_t* pixels, size_t count) {
        put(m_ClearCode);
        if (count == 0) {
            put(m_EndCode);
            return;
        }
        int prefix = pixels[0];
        for (size_t i = 1; i < count; ++i) {
            const int c = pixels[i];
            // Unique per pair, since a prefix always fits in the low 12 bits; -1 can therefore
            // mark a free slot.
            const long key = (long(c) << kMaxBits) + prefix;
            int slot = (c << m_HashShift) ^ prefix;
            bool found = false;
            if (m_Hash[size_t(slot)] == key) {
                prefix = m_Codes[size_t(slot)];
                continue;
            }
            // Collision: step back by a fixed distance. The table size is prime, so the steps
            // reach every slot, and the 4096-code limit leaves free ones, so the search ends. The
            // free slot found is where the new string is stored below.
            if (m_Hash[size_t(slot)] >= 0) {
                const int disp = slot == 0 ? 1 : kHashSize - slot;
                do {
                    slot -= disp;
                    if (slot < 0) slot += kHashSize;
                    if (m_Hash[size_t(slot)] == key) {
                        prefix = m_Codes[size_t(slot)];
                        found = true;
                        break;
                    }
                } while (m_Hash[size_t(slot)] >= 0);
            }
            if (found) continue;
            put(prefix);
            if (m_FreeCode < kMaxCode) {
                m_Codes[size_t(slot)] = uint16_t(m_FreeCode++);
                m_Hash[size_t(slot)] = key;
            } else {
                // The code space is used up: forget all strings. m_Clear must be set before the
                // put, which writes the clear code at the old width and only then returns to the
                // initial width, as a decoder does.
                std::fill(m_Hash.begin(), m_Hash.end(), -1);
                m_FreeCode = m_ClearCode + 2;
                m_Clear = true;
                put(m_ClearCode);
            }
            prefix = c;
        }
        put(prefix);
        put(m_EndCode);
    }

private:
    // Packs codes low bit first; fewer than 8 bits stay in m_Acc between calls.
    void put(int code) {
        m_Acc &= (1ul << m_AccBits) - 1;
        m_Acc |= (unsigned long)(code) << m_AccBits;
        m_AccBits += m_Bits;
        while (m_AccBits >= 8) {
            byte(uint8_t(m_Acc & 0xFF));
            m_Acc >>= 8;
            m_AccBits -= 8;
        }
        // Checked after the code is written, and before encode adds the next string, so the width
        // grows in step with the decoder's table. With 3-bit codes, 8 as the next free code makes
        // the following code 4 bits wide.
        if (m_FreeCode > m_MaxCode || m_Clear) {
            if (m_Clear) {
                m_Bits = m_InitBits;
                m_MaxCode = (1 << m_Bits) - 1;
                m_Clear = false;
            } else {
                ++m_Bits;
                // At 12 bits the limit is 4096, which m_FreeCode never exceeds, so the width
                // cannot reach 13.
                m_MaxCode = m_Bits == kMaxBits ? kMaxCode : (1 << m_Bits) - 1;
            }
        }
        if (code == m_EndCode) {
            while (m_AccBits > 0) {
                byte(uint8_t(m_Acc & 0xFF));
                m_Acc >>= 8;
                m_AccBits = m_AccBits > 8 ? m_AccBits - 8 : 0;
            }
            flush();
        }
    }
    void byte(uint8_t b) {
        m_Packet[m_PacketSize++] = b;
        if (m_PacketSize >= kPacket) flush();
    }
    void flush() {
        // An empty packet must not be written: a zero length byte would end the image data.
        if (m_PacketSize == 0) return;
        m_Out += char(m_PacketSize);
        m_Out.append(reinterpret_cast<const char*>(m_Packet), m_PacketSize);
        m_PacketSize = 0;
    }

    std::string& m_Out;
    int m_InitBits, m_Bits, m_MaxCode, m_ClearCode, m_EndCode, m_FreeCode, m_HashShift;
    bool m_Clear = false;
    unsigned long m_Acc = 0;
    int m_AccBits = 0;
    std::vector<long> m_Hash;
    std::vector<uint16_t> m_Codes;
    uint8_t m_Packet[kPacket] = {};
    size_t m_PacketSize = 0;
};

void word(std::string& out, unsigned v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

} // namespace

std::string pixmap_to_gif(const IndexedPicture& pic, std::string_view webData) {
    // GIF stores sizes in 16 bits, and the pixel count must match because the coder reads the
    // buffer unchecked.
    if (pic.width <= 0 || pic.height <= 0 || pic.width > 65535 || pic.height > 65535 ||
        pic.pixels.size() != size_t(pic.width) * size_t(pic.height))
        return {};
    // A tableless picture is a bitmap: 0 paper (white), 1 ink (black).
    const std::vector<GifColour> palette =
        pic.palette ? *pic.palette : std::vector<GifColour>{{255, 255, 255}, {0, 0, 0}};
    if (palette.empty() || palette.size() > 256) return {};
    // Colours that repeat share one output index.
    std::vector<uint8_t> map(palette.size());
    std::vector<GifColour> out;
    for (size_t v = 0; v < palette.size(); ++v) {
        auto it = std::find(out.begin(), out.end(), palette[v]);
        if (it != out.end()) {
            map[v] = uint8_t(it - out.begin());
        } else {
            map[v] = uint8_t(out.size());
            out.push_back(palette[v]);
        }
    }
    // Smallest table size, a power of two, that holds the colours: 5 colours need 3 bits, so 8
    // entries.
    int bits = 1;
    while ((size_t(1) << bits) < out.size()) ++bits;
    std::vector<uint8_t> indices(pic.pixels.size());
    for (size_t i = 0; i < pic.pixels.size(); ++i) {
        // One index outside the palette rejects the whole picture.
        if (pic.pixels[i] >= palette.size()) return {};
        indices[i] = map[pic.pixels[i]];
    }

    std::string gif = "GIF89a";
    word(gif, unsigned(pic.width));
    word(gif, unsigned(pic.height));
    // Global colour table present, 8 bits of colour resolution, table size in the low three bits.
    gif += char(0xF0 + (bits - 1));
    gif += '\0'; // background colour index
    gif += '\0'; // aspect ratio
    // The table must have exactly the announced length, so unused entries are padded.
    for (int i = 0; i < (1 << bits); ++i) {
        const GifColour c = size_t(i) < out.size() ? out[size_t(i)] : GifColour{};
        gif += char(c.red);
        gif += char(c.green);
        gif += char(c.blue);
    }
    gif += '\x2C';
    word(gif, 0);
    word(gif, 0);
    word(gif, unsigned(pic.width));
    word(gif, unsigned(pic.height));
    gif += '\0';
    // GIF requires a minimum code size of 2 even for two colours; the coder starts one bit wider
    // to fit the clear and end codes.
    const int minCode = bits == 1 ? 2 : bits;
    gif += char(minCode);
    LzwEncoder(gif, minCode + 1).encode(indices.data(), indices.size());
    // Zero-length sub-block that closes the image data; the extension may only follow after it.
    gif += '\0';
    if (!webData.empty()) gif += gif_qnf_extension(webData);
    gif += '\x3B';
    return gif;
}

IndexedPicture index_surface(const qn::graphics::Surface& s) {
    IndexedPicture pic;
    pic.width = s.width();
    pic.height = s.height();
    pic.pixels.resize(size_t(pic.width) * size_t(pic.height));
    // The colours as 0xRRGGBB, row by row.
    std::vector<uint32_t> colours(pic.pixels.size());
    size_t i = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) colours[i++] = s.pixel(s.bounds().left + x, s.bounds().top + y) & 0xFFFFFF;
    std::vector<GifColour> palette;
    std::unordered_map<uint32_t, uint8_t> seen;
    bool exact = true;
    // No masked colour can equal this, so the first pixel always takes the lookup; later runs of
    // one colour skip it.
    uint32_t last = 0xFFFFFFFF;
    uint8_t lastIndex = 0;
    for (i = 0; i < colours.size() && exact; ++i) {
        const uint32_t p = colours[i];
        if (p != last) {
            auto it = seen.find(p);
            if (it == seen.end()) {
                // A 257th colour ends the exact attempt; the indices written so far are all
                // replaced below.
                if (palette.size() == 256) {
                    exact = false;
                    break;
                }
                it = seen.emplace(p, uint8_t(palette.size())).first;
                palette.push_back({uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
            }
            last = p;
            lastIndex = it->second;
        }
        pic.pixels[i] = lastIndex;
    }
    if (!exact) {
        // 6 reds x 7 greens x 6 blues.
        palette.clear();
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 6; ++b) palette.push_back({uint8_t(r * 51), uint8_t(g * 255 / 6), uint8_t(b * 51)});
        // Rounds each channel to its nearest level; the index formula must match the nesting of
        // the palette loops. 0x808080 gives r = g = b = 3, index (3 * 7 + 3) * 6 + 3 = 147, which
        // holds 153, 127, 153.
        for (i = 0; i < colours.size(); ++i) {
            const uint32_t p = colours[i];
            const int r = (int((p >> 16) & 255) + 25) / 51, g = (int((p >> 8) & 255) * 6 + 127) / 255,
                      b = (int(p & 255) + 25) / 51;
            pic.pixels[i] = uint8_t((r * 7 + g) * 6 + b);
        }
    }
    pic.palette = std::move(palette);
    return pic;
}

} // namespace qn::exporter
