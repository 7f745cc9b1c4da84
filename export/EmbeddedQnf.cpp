/*
 * Carries a compressed QNF text inside EPS, GIF, PNG and JPEG data and gets it back. Going out,
 * the text is compressed, written as six-bit characters and framed for the format; eps_qnf_block
 * does all of this itself, while the other writers expect web data made beforehand by qnf_web_data
 * or qnf_web_data_fast. Coming in, each reader only finds and joins the carried characters, then
 * leaves the decoding to decode_qnf_data. qnf_from_picture_bytes chooses the reader by signature
 * and falls back to a search for markers.
 */
#include "export/EmbeddedQnf.h"

#include "foundation/CompressedBlock.h"
#include "foundation/HString.h"
#include "foundation/Memory.h"
#include "foundation/SixBitText.h"
#include "platform/images/Checksums.h"
#include "platform/images/FixedCodeDeflate.h"

#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <array>
#include <cstring>
#include <memory>

namespace qn::exporter {

namespace {

// The EPS reader searches for these two markers, but eps_qnf_block spells them out as literals, so
// a change has to be made in both places.
constexpr std::string_view kEpsBegin = "%%QNFDataBegin";
constexpr std::string_view kEpsEnd = "%%QNFDataEnd";
constexpr size_t kEpsLineChars = 100;
// Has to stay at eleven characters, eight plus three, the length GIF prescribes for this block.
constexpr std::string_view kGifAppId = "QuillnotQNF"; // identifier + authentication code
// Must stay below 255: a full first sub-block of 255 bytes would begin with kGifOldFormLength, and
// qnf_from_gif would take it for the earlier form.
constexpr size_t kGifSubBlock = 254;
constexpr unsigned char kGifOldFormLength = 255;
constexpr std::string_view kKeyword = "Quillnote";
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
// The compressed block's frame: two signature bytes, the stated length
// (the text's plus the frame's), the check value.
constexpr unsigned char kBlockMagic0 = 0x1F;
constexpr unsigned char kBlockMagic1 = 0x8B;
constexpr size_t kBlockFrame = 10;
// The largest text packed with the fixed codes for the fast web data.
constexpr size_t kFixedCodeLargest = 32768;

// A handle is a pointer to a pointer, so HandlePtr manages a char**: get() gives the handle itself
// and * gives the address of its bytes. DisposeHandle has to release it, not delete.
struct HandleFree {
    void operator()(char** h) const { DisposeHandle(h); }
};
using HandlePtr = std::unique_ptr<char*, HandleFree>;

// The caller must make sure that four bytes exist at the position. The casts to uint8_t keep bytes
// above 0x7F from being sign-extended into the higher bits.
uint32_t be32(std::string_view s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// Low byte first, as the compressed block wants it: 1034 is 0x040A and becomes 0A 04 00 00.
void put_le32(std::string& s, uint32_t v) {
    s += char(v);
    s += char(v >> 8);
    s += char(v >> 16);
    s += char(v >> 24);
}

// High byte first, the order PNG uses for chunk lengths and check values.
void put_be32(std::string& s, uint32_t v) {
    s += char(v >> 24);
    s += char(v >> 16);
    s += char(v >> 8);
    s += char(v);
}

// The compressed QNF (the compressed block) of a text.
HandlePtr compress(std::string_view qnf) {
    // Checked before the size is narrowed to unsigned for zip.
    if (qnf.size() > kMaxUnzippedSize) return nullptr;
    return HandlePtr(zip(const_cast<char*>(qnf.data()), unsigned(qnf.size())));
}

#if defined(__x86_64__) || defined(__i386__)
// Tells six_bit_web_form that the vector version exists; on other processors its plain loop does
// all the work.
#define QN_SIX_BIT_STEPS 1

// Twelve bytes at a time as sixteen characters of six bits (what the loop
// of six_bit_web_form writes for four groups of three), while sixteen bytes
// can be read; returns how many bytes it took (a multiple of three).
__attribute__((target("ssse3"))) size_t six_bit_steps(const uint8_t* p, size_t size, char* o) {
    // Each group's three bytes into a 32-bit lane as b1 b0 b2 b1, then its
    // four six-bit values into the lane's four bytes, first value first.
    const __m128i spread = _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    // The first and third values lie above their target bytes and must move down. Keeping the high
    // half of a 16-bit product does that: times 0x0040 is a right shift by 10, times 0x0400 a
    // right shift by 6.
    const __m128i highMask = _mm_set1_epi32(0x0FC0FC00), highShift = _mm_set1_epi32(0x04000040);
    // The second and fourth values move up instead: times 0x0010 and 0x0100 shift left by 4 and 8.
    // They land in the odd bytes, so they never overlap the other two when combined.
    const __m128i lowMask = _mm_set1_epi32(0x003F03F0), lowShift = _mm_set1_epi32(0x01000010);
    // The digit '0' + value, but for the four values whose character is
    // escaped: '<' '>' '@' '\\' become '(' ')' '*' '|'.
    const __m128i zero = _mm_set1_epi8('0');
    // Each number is the distance of an escaped character from '0': '<' is 0x3C and '0' is 0x30,
    // which gives 12.
    const __m128i v12 = _mm_set1_epi8(12), v14 = _mm_set1_epi8(14), v16 = _mm_set1_epi8(16), v44 = _mm_set1_epi8(44);
    const __m128i d12 = _mm_set1_epi8('(' - '<'), d14 = _mm_set1_epi8(')' - '>'), d16 = _mm_set1_epi8('*' - '@'),
                  d44 = _mm_set1_epi8('|' - '\\');
    size_t i = 0;
    // Each step reads sixteen bytes but uses twelve, so it stops early rather than read past the
    // end. For 30 bytes it runs at 0 and 12 and returns 24, leaving six to the plain loop.
    for (; i + 16 <= size; i += 12, o += 16) {
        const __m128i in = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), spread);
        const __m128i high = _mm_mulhi_epu16(_mm_and_si128(in, highMask), highShift);
        const __m128i low = _mm_mullo_epi16(_mm_and_si128(in, lowMask), lowShift);
        const __m128i values = _mm_or_si128(high, low);
        __m128i chars = _mm_add_epi8(values, zero);
        // The comparison yields all ones where the value matches, so the difference is added only
        // there. It tests values, not chars, so a corrected character cannot match again.
        chars = _mm_add_epi8(chars, _mm_and_si128(_mm_cmpeq_epi8(values, v12), d12));
        chars = _mm_add_epi8(chars, _mm_and_si128(_mm_cmpeq_epi8(values, v14), d14));
        chars = _mm_add_epi8(chars, _mm_and_si128(_mm_cmpeq_epi8(values, v16), d16));
        chars = _mm_add_epi8(chars, _mm_and_si128(_mm_cmpeq_epi8(values, v44), d44));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), chars);
    }
    return i;
}

// Asks the processor once and keeps the answer. six_bit_steps may run only when this is true,
// since its instructions would fault elsewhere.
bool six_bit_steps_supported() {
    static const bool yes = __builtin_cpu_supports("ssse3");
    return yes;
}
#endif

// The web form of a compressed block, as make6BitWebData writes it, in
// one pass: "QNF.", every three bytes as four characters of six bits (the
// escaped characters straight from a table), ".qnf".
std::string six_bit_web_form(std::string_view bytes) {
    // Built at compile time; it must give the same characters as the corrections in six_bit_steps,
    // because one output can mix both.
    static constexpr auto kDigits = [] {
        std::array<char, 64> t{};
        for (int v = 0; v < 64; ++v) {
            const char c = char('0' + v);
            t[size_t(v)] = c == '<' ? '(' : c == '>' ? ')' : c == '@' ? '*' : c == '\\' ? '|' : c;
        }
        return t;
    }();
    // The extra 8 are the two four-character marks. Everything below writes through a raw pointer,
    // so the length must match exactly: four characters per three bytes, plus two for one byte
    // left over or three for two.
    std::string out(size_t(sixBitLength(long(bytes.size()))) + 8, '\0');
    char* o = out.data();
    std::memcpy(o, "QNF.", 4);
    o += 4;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t i = 0;
#if QN_SIX_BIT_STEPS
    if (six_bit_steps_supported()) {
        const size_t done = six_bit_steps(p, bytes.size(), o);
        i = done;
        // Exact, because done is a multiple of three: 24 bytes taken mean 32 characters written.
        o += done / 3 * 4;
    }
#endif
    for (; i + 3 <= bytes.size(); i += 3, o += 4) {
        // The bytes 1F 8B 12 split into the values 7, 56, 44 and 18 and come out as "7h|B", with
        // 44 escaped.
        const uint32_t group = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        o[0] = kDigits[group >> 18];
        o[1] = kDigits[(group >> 12) & 63];
        o[2] = kDigits[(group >> 6) & 63];
        o[3] = kDigits[group & 63];
    }
    // Leftover bits are filled up with zeros on the right: a last byte FF gives the values 63 and
    // 48. With no bytes left, neither branch runs.
    if (bytes.size() - i == 1) {
        *o++ = kDigits[p[i] >> 2];
        *o++ = kDigits[(p[i] & 3) << 4];
    } else if (bytes.size() - i == 2) {
        *o++ = kDigits[p[i] >> 2];
        *o++ = kDigits[((p[i] & 3) << 4) | (p[i + 1] >> 4)];
        *o++ = kDigits[(p[i + 1] & 15) << 2];
    }
    std::memcpy(o, ".qnf", 4);
    return out;
}

} // namespace

namespace {
// Takes ownership of the returned handle and copies its bytes by handle size, not up to a
// terminator. A null handle gives an empty string.
std::string web_data_at(std::string_view qnf, int level) {
    HString text(qnf);
    HandlePtr web(MakeQNFWebData(text, level));
    if (!web) return {};
    return std::string(*web, size_t(GetHandleSize(web.get())));
}
} // namespace

std::string qnf_web_data(std::string_view qnf) { return web_data_at(qnf, kZipLevel); }

// Texts of up to 32768 bytes are packed here, larger ones by web_data_at. Only the larger case can
// return an empty string, as the web form built here has at least its two marks.
std::string qnf_web_data_fast(std::string_view qnf) {
    // A text larger than deflate's window packs better through zlib's search.
    if (qnf.size() > kFixedCodeLargest) return web_data_at(qnf, kZipFastLevel);
    // The compressed block (foundation/CompressedBlock.h): signature, the
    // stated length, the raw stream, the check value of the text.
    std::string block;
    // A generous first guess, not a limit: 224 bytes for a text of 100. Fixed codes spend at most
    // nine bits on a literal byte, so half as much again leaves room.
    block.reserve(kBlockFrame + qnf.size() + qnf.size() / 2 + 64);
    block += char(kBlockMagic0);
    block += char(kBlockMagic1);
    // States the unpacked size, not the packed one: 1010 for a text of 1000 bytes.
    put_le32(block, uint32_t(qnf.size() + kBlockFrame));
    qn::images::deflate_fixed(reinterpret_cast<const uint8_t*>(qnf.data()), qnf.size(), block);
    // Calculated over the text before compression, and stored low byte first, unlike the check
    // value of a PNG chunk.
    put_le32(block, qn::images::crc32_of(0, reinterpret_cast<const uint8_t*>(qnf.data()), qnf.size()));
    return six_bit_web_form(block);
}

// The common end of all readers. Empty or oversized input is refused before anything is copied,
// and a failure in either decoding step gives nothing.
std::optional<std::string> decode_qnf_data(std::string_view data) {
    if (data.empty() || data.size() > kMaxWebData) return std::nullopt;
    std::string in(data);
    // Four characters give three bytes, and the extra 3 cover an incomplete last group: 10
    // characters get 9 bytes of room and need at most 7.
    std::string bytes(3 * (data.size() / 4) + 3, '\0');
    const int n = make8BitData(reinterpret_cast<unsigned char*>(in.data()),
                               reinterpret_cast<unsigned char*>(bytes.data()), int(in.size()));
    if (n <= 0) return std::nullopt;
    HandlePtr plain(unzip(bytes.data(), unsigned(n)));
    if (!plain) return std::nullopt;
    const long size = GetHandleSize(plain.get());
    // The expanded block holds the text and ten zero bytes.
    if (size < 10) return std::nullopt;
    // Cuts off the ten trailing bytes. A block of exactly ten gives an empty text, which is still
    // a result and differs from nullopt.
    return std::string(*plain, size_t(size - 10));
}

// Writes the bare six-bit text without the web data's marks. out is replaced, not appended to, and
// stays untouched when compression fails.
bool eps_qnf_block(std::string_view qnf, std::string& out) {
    HandlePtr packed = compress(qnf);
    if (!packed) return false;
    const long size = GetHandleSize(packed.get());
    std::string six(size_t(sixBitLength(size)), '\0');
    const int n = make6BitData(reinterpret_cast<unsigned char*>(*packed), reinterpret_cast<unsigned char*>(six.data()),
                               int(size));
    six.resize(size_t(std::max(n, 0)));
    out = "%%QNFDataBegin";
    for (size_t j = 0; j < six.size(); ++j) {
        // A new line starts before characters 0, 100, 200 and so on, so 250 characters make lines
        // of 100, 100 and 50, with no empty line at the end.
        if (j % kEpsLineChars == 0) out += "\r%% ";
        out += six[j];
    }
    out += "\r%%QNFDataEnd\r";
    return true;
}

std::optional<std::string> qnf_from_eps_text(std::string_view text) {
    const size_t begin = text.find(kEpsBegin);
    if (begin == std::string_view::npos) return std::nullopt;
    size_t pos = begin + kEpsBegin.size();
    std::string data;
    while (pos < text.size()) {
        // The next line, whatever its end (CR, LF or both).
        while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) ++pos;
        size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        std::string_view line = text.substr(pos, end - pos);
        pos = end;
        // Must come before the test for "%%", because the end marker starts with the same two
        // characters and would otherwise be read as data.
        if (line.substr(0, kEpsEnd.size()) == kEpsEnd) return decode_qnf_data(data);
        if (line.size() < 2 || line.substr(0, 2) != "%%") return std::nullopt; // the block ended early
        line.remove_prefix(2);
        // Removes just the one space that the writer puts after "%%"; files without it are read
        // too.
        if (!line.empty() && line[0] == ' ') line.remove_prefix(1);
        if (data.size() + line.size() > kMaxWebData) return std::nullopt;
        data += line;
    }
    return std::nullopt;
}

// For 600 characters of web data the sub-blocks hold 254, 254 and 92 bytes. The closing 0 is a
// sub-block of length zero, which ends the list.
std::string gif_qnf_extension(std::string_view web) {
    std::string out;
    out += '\x21';
    out += '\xFF';
    out += char(kGifAppId.size());
    out += kGifAppId;
    for (size_t i = 0; i < web.size(); i += kGifSubBlock) {
        const size_t n = std::min(kGifSubBlock, web.size() - i);
        out += char(n);
        out += web.substr(i, n);
    }
    out += '\0';
    return out;
}

std::optional<std::string> qnf_from_gif(std::string_view f) {
    // 13 bytes are the signature and the screen descriptor, whose flags at offset 10 are read
    // next.
    if (f.size() < 13 || (f.substr(0, 6) != "GIF89a" && f.substr(0, 6) != "GIF87a")) return std::nullopt;
    // Walk the blocks: header, colour tables, images and extensions.
    size_t p = 13;
    // Bytes in a colour table: bit 7 says whether there is one, and the low three bits give its
    // size. Flags of 0x80 mean 6 bytes, 0x87 mean 768.
    auto table = [](unsigned char flags) { return (flags & 0x80) ? size_t(3) << ((flags & 7) + 1) : 0; };
    p += table(uint8_t(f[10]));
    // On success the position is just past the closing 0. False means that a sub-block would run
    // beyond the file or the closing 0 never came.
    auto skip_sub_blocks = [&](size_t& at) {
        while (at < f.size()) {
            const size_t n = uint8_t(f[at]);
            ++at;
            if (n == 0) return true;
            if (n > f.size() - at) return false;
            at += n;
        }
        return false;
    };
    while (p < f.size()) {
        const unsigned char c = uint8_t(f[p]);
        if (c == 0x3B) return std::nullopt;
        if (c == 0x2C) {
            if (f.size() - p < 11) return std::nullopt;
            // An image descriptor takes 10 bytes with its flags in the last one, and its own
            // colour table may follow.
            p += 10 + table(uint8_t(f[p + 9]));
            if (p >= f.size()) return std::nullopt;
            ++p; // the minimum code size
            if (!skip_sub_blocks(p)) return std::nullopt;
        } else if (c == 0x21) {
            if (f.size() - p < 3) return std::nullopt;
            const unsigned char label = uint8_t(f[p + 1]);
            // The application identifier is itself a length byte plus data, so a foreign extension
            // can be skipped from here as ordinary sub-blocks.
            size_t at = p + 2;
            if (label == 0xFF && f.size() - at > 1 + kGifAppId.size() && uint8_t(f[at]) == kGifAppId.size() &&
                f.substr(at + 1, kGifAppId.size()) == kGifAppId) {
                at += 1 + kGifAppId.size();
                if (at >= f.size()) return std::nullopt;
                if (uint8_t(f[at]) == kGifOldFormLength) {
                    // Earlier form: everything up to the next 0 byte.
                    const size_t start = at + 1, end = f.find('\0', start);
                    if (end == std::string_view::npos) return std::nullopt;
                    return decode_qnf_data(f.substr(start, end - start));
                }
                std::string data;
                while (at < f.size()) {
                    const size_t n = uint8_t(f[at]);
                    ++at;
                    if (n == 0) return decode_qnf_data(data);
                    if (n > f.size() - at || data.size() + n > kMaxWebData) return std::nullopt;
                    data += f.substr(at, n);
                    at += n;
                }
                return std::nullopt;
            }
            if (!skip_sub_blocks(at)) return std::nullopt;
            p = at;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool insert_qnf_into_png(std::string& png, std::string_view web) {
    // An end chunk carries no data and takes 12 bytes: length, type and check value of four each.
    // Its type therefore starts 8 bytes before the end, and the new chunk goes in 12 before it.
    if (png.size() < kPngSignature.size() + 12 || png.compare(0, kPngSignature.size(), kPngSignature) != 0 ||
        png.compare(png.size() - 8, 4, "IEND") != 0)
        return false;
    if (web.size() > kMaxWebData) return false;
    std::string chunk;
    // Counts only the keyword, its 0 and the web data: 110 for web data of 100 characters. Type
    // and check value are not included.
    put_be32(chunk, uint32_t(kKeyword.size() + 1 + web.size()));
    chunk += "tEXt";
    chunk += kKeyword;
    chunk += '\0';
    chunk += web;
    // PNG's check value covers type and data but not the length, hence the start at offset 4.
    put_be32(chunk, qn::images::crc32_of(0, reinterpret_cast<const uint8_t*>(chunk.data() + 4), chunk.size() - 4));
    png.insert(png.size() - 12, chunk);
    return true;
}

std::optional<std::string> qnf_from_png(std::string_view f) {
    if (f.size() < kPngSignature.size() || f.substr(0, kPngSignature.size()) != kPngSignature) return std::nullopt;
    size_t p = kPngSignature.size();
    while (f.size() - p >= 12) {
        const uint32_t length = be32(f, p);
        // Comparing with what remains avoids an overflow in a sum and keeps p within the file, so
        // the subtraction in the loop condition cannot wrap.
        if (length > f.size() - p - 12) return std::nullopt;
        const std::string_view type = f.substr(p + 4, 4), data = f.substr(p + 8, length);
        // The size test guarantees that the byte after the keyword exists before it is read.
        if (type == "tEXt" && data.size() > kKeyword.size() && data.substr(0, kKeyword.size()) == kKeyword &&
            data[kKeyword.size()] == '\0')
            return decode_qnf_data(data.substr(kKeyword.size() + 1));
        if (type == "IEND") return std::nullopt;
        p += 12 + length;
    }
    return std::nullopt;
}

bool insert_qnf_into_jpeg(std::string& jpeg, std::string_view web) {
    if (jpeg.size() < 4 || uint8_t(jpeg[0]) != 0xFF || uint8_t(jpeg[1]) != 0xD8 ||
        uint8_t(jpeg[jpeg.size() - 2]) != 0xFF || uint8_t(jpeg[jpeg.size() - 1]) != 0xD9)
        return false;
    if (web.size() > kMaxWebData) return false;
    std::string segments;
    for (size_t i = 0; i < web.size(); i += kJpegCommentData) {
        const size_t n = std::min(kJpegCommentData, web.size() - i);
        // A segment's length counts itself, two bytes, but not the marker. A full piece gives
        // 65523 + 9 + 1 + 2 = 65535, the most two bytes can state.
        const size_t length = n + kKeyword.size() + 1 + 2;
        segments += '\xFF';
        segments += '\xFE';
        segments += char(length >> 8);
        segments += char(length & 0xFF);
        segments += kKeyword;
        segments += web.substr(i, n);
        segments += '\0';
    }
    jpeg.insert(jpeg.size() - 2, segments);
    return true;
}

std::optional<std::string> qnf_from_jpeg(std::string_view f) {
    if (f.size() < 4 || uint8_t(f[0]) != 0xFF || uint8_t(f[1]) != 0xD8) return std::nullopt;
    // The comments sit after the scan, so look for them anywhere: each one
    // a complete segment whose stated length fits the file.
    std::string data;
    size_t p = 2;
    while (p + 4 + kKeyword.size() <= f.size()) {
        const size_t m = f.find(std::string_view("\xFF\xFE", 2), p);
        if (m == std::string_view::npos || f.size() - m < 4 + kKeyword.size()) break;
        const size_t length = (size_t(uint8_t(f[m + 2])) << 8) | uint8_t(f[m + 3]);
        // The smallest length leaves room for the length field, the keyword and one more byte, so
        // the subtraction for the payload cannot wrap.
        if (length >= 2 + kKeyword.size() + 1 && length - 2 <= f.size() - m - 4 &&
            f.substr(m + 4, kKeyword.size()) == kKeyword) {
            std::string_view payload = f.substr(m + 4 + kKeyword.size(), length - 2 - kKeyword.size());
            const size_t zero = payload.find('\0');
            if (zero != std::string_view::npos) payload = payload.substr(0, zero);
            if (data.size() + payload.size() > kMaxWebData) return std::nullopt;
            data += payload;
            // The length counts from just behind the marker. In the other branch the two bytes
            // were no comment of ours, so the search resumes right after them.
            p = m + 2 + length;
        } else {
            p = m + 2;
        }
    }
    if (data.empty()) return std::nullopt;
    return decode_qnf_data(data);
}

std::optional<std::string> qnf_from_picture_bytes(std::string_view f) {
    if (f.size() >= 6 && (f.substr(0, 6) == "GIF89a" || f.substr(0, 6) == "GIF87a")) return qnf_from_gif(f);
    if (f.size() >= kPngSignature.size() && f.substr(0, kPngSignature.size()) == kPngSignature) return qnf_from_png(f);
    if (f.size() >= 2 && uint8_t(f[0]) == 0xFF && uint8_t(f[1]) == 0xD8) return qnf_from_jpeg(f);
    // Tested after the signatures, because this marker may stand anywhere in the bytes.
    if (f.find(kEpsBegin) != std::string_view::npos) return qnf_from_eps_text(f);
    // Anything else: the first marker of any of the three forms, its data
    // running to the next 0 byte.
    static const struct {
        std::string_view marker;
        // Distance from the marker's start to the data. 9 stops at the "QNF" that already belongs
        // to the web data, 12 passes the eleven-character identifier and a length byte, and 14
        // passes type, keyword and the 0.
        size_t skip;
    } forms[] = {{"QuillnoteQNF", 9}, {"QuillnotQNF", 12}, {"tEXtQuillnote", 14}};
    for (size_t p = f.find("Quillnot"); p != std::string_view::npos; p = f.find("Quillnot", p + 1)) {
        for (const auto& form : forms) {
            // The search finds the keyword, while this form begins four bytes earlier with the
            // chunk type; closer than four bytes to the start it cannot fit.
            const size_t at = form.marker == "tEXtQuillnote" ? (p >= 4 ? p - 4 : std::string_view::npos) : p;
            if (at == std::string_view::npos || f.substr(at, form.marker.size()) != form.marker) continue;
            const size_t start = at + form.skip;
            if (start > f.size()) continue;
            const size_t end = f.find('\0', start);
            if (end == std::string_view::npos) continue;
            // Data that does not decode does not end the search; the remaining forms and later
            // occurrences are still tried.
            if (auto q = decode_qnf_data(f.substr(start, end - start))) return q;
        }
    }
    return std::nullopt;
}

} // namespace qn::exporter
