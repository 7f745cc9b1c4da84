// The fixed-code deflater read back by zlib's own inflater, and the fast
// web data that picture exports carry read back by the program's reader.
#include "export/EmbeddedQnf.h"
#include "platform/images/Checksums.h"
#include "platform/images/FixedCodeDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

// The raw deflate stream expanded by zlib; nullopt-like empty flag when it
// is not one whole valid stream.
bool inflate_raw(const std::string& stream, size_t expected, std::string& out) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    out.assign(expected + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = uInt(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    out.resize(z.total_out);
    inflateEnd(&z);
    return whole;
}

std::string noise(size_t n, uint32_t seed) {
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return s;
}

struct Input {
    const char* name;
    std::string bytes;
};

std::vector<Input> inputs() {
    std::vector<Input> in;
    in.push_back({"empty", ""});
    in.push_back({"one byte", "a"});
    in.push_back({"two bytes", "ab"});
    in.push_back({"three equal bytes", "aaa"});
    in.push_back({"one run longer than a copy", std::string(1000, 'x')});
    in.push_back({"runs of every length around the longest copy", [] {
                      std::string s;
                      for (size_t n = 250; n < 270; ++n) s += std::string(n, char('a' + n % 3)) + "|";
                      return s;
                  }()});
    in.push_back({"a repeated phrase", [] {
                      std::string s;
                      for (int k = 0; k < 200; ++k) s += "\\T[,,,,,,,,0,](" + std::to_string(k) + "){\\B{\\C(x)}}";
                      return s;
                  }()});
    in.push_back({"noise", noise(5000, 7)});
    in.push_back({"every byte value", [] {
                      std::string s;
                      for (int k = 0; k < 3 * 256; ++k) s += char(k % 256);
                      return s;
                  }()});
    // A block of noise seen again at the farthest distance a copy may
    // reach, once just inside it and once just beyond.
    in.push_back({"copies at the edge of the window", [] {
                      const std::string block = noise(300, 99);
                      std::string s = block + noise(32768 - 300, 5) + block;
                      s += noise(32769 - 300, 6) + block;
                      return s;
                  }()});
    in.push_back({"a text larger than the index", noise(20000, 3) + noise(20000, 3) + std::string(70000, '0')});
    return in;
}

TEST(FixedCodeDeflate, EveryInputInflatesBackThroughZlib) {
    for (const Input& input : inputs()) {
        SCOPED_TRACE(input.name);
        std::string stream = "kept";
        qn::images::deflate_fixed(reinterpret_cast<const uint8_t*>(input.bytes.data()), input.bytes.size(), stream);
        ASSERT_EQ(stream.substr(0, 4), "kept"); // appended, not overwritten
        std::string back;
        ASSERT_TRUE(inflate_raw(stream.substr(4), input.bytes.size(), back));
        EXPECT_EQ(back, input.bytes);
        // Repeats are found: nothing repetitive takes even a bit a byte.
        if (input.bytes.size() >= 1000 && input.bytes.substr(0, 5) == std::string(5, input.bytes[0])) {
            EXPECT_LT(stream.size(), input.bytes.size() / 8);
        }
    }
}

// The web data of picture exports, made with the fixed codes for everyday
// texts and through zlib for larger ones, decodes to the very text.
TEST(FixedCodeDeflate, FastWebDataReadsBackAsTheSameText) {
    std::string phrase;
    for (int k = 0; k < 40; ++k) phrase += "\\B{\\C(x)\\S(187)\\T[,,,,,,,,0,](6){\\B{\\C(" + std::to_string(k) + ")}}}\n";
    std::vector<std::string> texts = {phrase, phrase + noise(40000, 11) + phrase};
    // Every length of a short text, so that the packed block ends on each
    // place of a three-byte group and of the twelve bytes written at once
    // (noise gives every six-bit character, escaped ones included).
    for (size_t n = 0; n < 160; ++n) texts.push_back(noise(n, uint32_t(n)));
    // The web form character by character: the compressed block's bytes in
    // groups of three as four characters '0' + six bits, with '<' '>' '@'
    // and the backslash written '(' ')' '*' '|'.
    auto expected_web = [](const std::string& text) {
        std::string block = "\x1F\x8B";
        const uint32_t framed = uint32_t(text.size() + 10);
        for (int k = 0; k < 4; ++k) block += char(framed >> (8 * k));
        qn::images::deflate_fixed(reinterpret_cast<const uint8_t*>(text.data()), text.size(), block);
        const uint32_t check = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
        for (int k = 0; k < 4; ++k) block += char(check >> (8 * k));
        auto digit = [](unsigned v) {
            const char c = char('0' + v);
            return c == '<' ? '(' : c == '>' ? ')' : c == '@' ? '*' : c == '\\' ? '|' : c;
        };
        std::string web = "QNF.";
        uint32_t bits = 0;
        int count = 0;
        for (const char c : block) {
            bits = bits << 8 | uint8_t(c);
            count += 8;
            while (count >= 6) web += digit((bits >> (count -= 6)) & 63);
        }
        if (count > 0) web += digit((bits << (6 - count)) & 63);
        return web + ".qnf";
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        const std::string web = qn::exporter::qnf_web_data_fast(text);
        if (text.size() <= 32768) {
            EXPECT_EQ(web, expected_web(text));
        }
        ASSERT_GE(web.size(), 8u);
        EXPECT_EQ(web.substr(0, 4), "QNF.");
        EXPECT_EQ(web.substr(web.size() - 4), ".qnf");
        const auto back = qn::exporter::decode_qnf_data(web);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, text);
    }
}

std::string packed(const std::string& text) {
    std::string stream;
    qn::images::deflate_fixed(reinterpret_cast<const uint8_t*>(text.data()), text.size(), stream);
    return stream;
}

// A text packed right after another that begins the same way (the packer
// then starts from where it was in the last one) is packed as it is on its
// own, wherever the two part: in a literal, inside a copy, inside a run
// that crosses the shared part, at the very end.
TEST(FixedCodeDeflate, ATextAfterOneThatBeginsTheSameIsPackedAsAlone) {
    std::string head;
    for (int k = 0; k < 12; ++k) head += "\\CLR(" + std::to_string(k) + ",Colour,1,1,65535,0,0,0,1.0)\r";
    const std::string run(300, 'x');
    struct Case {
        const char* name;
        std::vector<std::string> texts; // packed in turn
    } cases[] = {
        {"a head, then other content", {head + "\\B{\\C(x)}", head + "\\B{\\C(y)\\C(z)}", head + "\\B{\\C(y)\\C(w)}"}},
        {"the same text again", {head + "abc", head + "abc", head + "abc"}},
        {"one text the start of the next", {head, head + "more", head + "more and more" + head}},
        {"the next the start of the last", {head + head, head, head.substr(0, head.size() - 1)}},
        {"parting inside a long copy", {head + head + "1", head + head.substr(0, 100) + "2", head + head + "3"}},
        {"parting inside a run", {head + run + "a", head + run.substr(0, 150) + "b" + run, head + run + run}},
        {"parting in the first bytes", {"abcabcabc" + head, "abd" + head, "abcabcabc" + head, "x"}},
        {"texts of other index sizes", {head + head + head + head, head + "short", head + head + head + head + head}},
        {"short texts", {"", "a", "ab", "abc", "abcd", "abcabc", "abcabd"}},
        {"noise with a shared start", {noise(2000, 5), noise(1000, 5) + noise(1000, 6), noise(1500, 5) + head}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t k = 0; k < c.texts.size(); ++k) {
            const std::string& text = c.texts[k];
            // After a text that shares nothing with it, a text is packed on its own.
            std::string other = "\x01" + std::to_string(k);
            packed(other);
            const std::string alone = packed(text);
            if (k > 0) packed(c.texts[k - 1]);
            const std::string after = packed(text);
            EXPECT_EQ(after, alone) << "text " << k;
            std::string back;
            ASSERT_TRUE(inflate_raw(after, text.size(), back));
            EXPECT_EQ(back, text);
        }
        // And in turn, each after the one before.
        std::vector<std::string> inTurn;
        for (const std::string& text : c.texts) inTurn.push_back(packed(text));
        for (size_t k = 0; k < c.texts.size(); ++k) {
            packed("\x02");
            EXPECT_EQ(inTurn[k], packed(c.texts[k])) << "text " << k << " in turn";
        }
    }
}

// The check values of chunks, blocks and streams are zlib's CRC-32 and
// Adler-32 for every length (folded 64 and 16 bytes at a time, the rest by
// zlib), at every alignment and continued from any earlier value; the
// Adler sums also over runs longer than its reduction interval.
TEST(FixedCodeDeflate, CheckValuesAreZlibs) {
    const std::string bytes = noise(3000, 17) + std::string(12000, '\xFF') + std::string(200, '\0');
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t offset = 0; offset < 4; ++offset)
        for (size_t n = 0; n + offset <= bytes.size(); n += n < 300 ? 1 : 397)
            for (const uint32_t start : {0u, 0xFFFFFFFFu, 0x12345678u}) {
                const uint32_t expected = uint32_t(crc32(start, data + offset, uInt(n)));
                ASSERT_EQ(qn::images::crc32_of(start, data + offset, n), expected) << n << " at " << offset;
                const uint32_t adler = start % 65521u | (start >> 16) % 65521u << 16;
                ASSERT_EQ(qn::images::adler32_of(adler, data + offset, n),
                          uint32_t(adler32(adler, data + offset, uInt(n))))
                    << n << " at " << offset;
            }
}

} // namespace
