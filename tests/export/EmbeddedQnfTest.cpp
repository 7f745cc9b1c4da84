// The QNF data that pictures carry: written, read back, and refused when
// damaged; the earlier single-block GIF form still reads.
#include <gtest/gtest.h>

#include "export/EmbeddedQnf.h"

using namespace qn::exporter;

namespace {

const std::string kQnf = "\\INFORMATION{\\CREATOR{test}}\\CONTENT{\\C(x)}";

TEST(EmbeddedQnf, EpsBlockLinesAndRoundTrip) {
    std::string block;
    ASSERT_TRUE(eps_qnf_block(kQnf, block));
    EXPECT_EQ(block.rfind("%%QNFDataBegin\r", 0), 0u);
    EXPECT_NE(block.find("\r%%QNFDataEnd\r"), std::string::npos);
    EXPECT_EQ(block.find('\n'), std::string::npos);
    // Every data line: "%% " and at most 100 characters.
    size_t lines = 0;
    for (size_t p = block.find("\r%% "); p != std::string::npos; p = block.find("\r%% ", p + 1)) {
        const size_t end = block.find('\r', p + 1);
        EXPECT_LE(end - p - 4, 100u);
        ++lines;
    }
    EXPECT_GE(lines, 1u);
    auto back = qnf_from_eps_text("%!PS\r" + block + "end\r");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, kQnf);
    // The block read with LF line ends too (a PDF may carry it so).
    std::string lf = block;
    for (char& c : lf)
        if (c == '\r') c = '\n';
    EXPECT_EQ(qnf_from_eps_text(lf).value_or(""), kQnf);
}

TEST(EmbeddedQnf, LongTextsSpreadOverLinesSegmentsAndBlocks) {
    // Data that does not compress: over 65,523 bytes of web data.
    std::string big;
    uint32_t seed = 7;
    for (int i = 0; i < 100000; ++i) {
        seed = seed * 1103515245 + 12345;
        big += char('a' + (seed >> 24) % 26);
    }
    const std::string web = qnf_web_data(big);
    ASSERT_GT(web.size(), kJpegCommentData);
    std::string jpeg = std::string("\xFF\xD8\xFF\xD9", 4);
    ASSERT_TRUE(insert_qnf_into_jpeg(jpeg, web));
    EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
    EXPECT_EQ(qnf_from_jpeg(jpeg).value_or(""), big);
    // Each segment's length field describes that segment.
    const size_t first = (size_t(uint8_t(jpeg[4])) << 8) | uint8_t(jpeg[5]);
    EXPECT_EQ(first, 65535u);
    std::string gif = "GIF89a" + std::string("\x01\x00\x01\x00\x00\x00\x00", 7) + gif_qnf_extension(web) + ";";
    EXPECT_EQ(qnf_from_gif(gif).value_or(""), big);
    std::string eps;
    ASSERT_TRUE(eps_qnf_block(big, eps));
    EXPECT_EQ(qnf_from_eps_text(eps).value_or(""), big);
}

TEST(EmbeddedQnf, OldSingleBlockGifForm) {
    const std::string web = qnf_web_data(kQnf);
    std::string gif = "GIF89a" + std::string("\x01\x00\x01\x00\x00\x00\x00", 7);
    gif += std::string("\x21\xFF\x0BQuillnotQNF\xFF", 15) + web + std::string(1, '\0') + ";";
    EXPECT_EQ(qnf_from_gif(gif).value_or(""), kQnf);
    EXPECT_EQ(qnf_from_picture_bytes(gif).value_or(""), kQnf);
    // Cut short: no terminating 0, nothing read past the end.
    const std::string cut = gif.substr(0, gif.size() - 10);
    EXPECT_FALSE(qnf_from_gif(cut));
}

TEST(EmbeddedQnf, PngChunkAndCrc) {
    const std::string web = qnf_web_data(kQnf);
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    const size_t before = png.size();
    ASSERT_TRUE(insert_qnf_into_png(png, web));
    EXPECT_EQ(png.size(), before + web.size() + 22);
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    EXPECT_EQ(qnf_from_png(png).value_or(""), kQnf);
    std::string notPng = "hello";
    EXPECT_FALSE(insert_qnf_into_png(notPng, web));
    EXPECT_EQ(notPng, "hello");
}

TEST(EmbeddedQnf, DamagedDataGivesNothing) {
    const std::string web = qnf_web_data(kQnf);
    std::string bad = web;
    bad[bad.size() / 2] = bad[bad.size() / 2] == '0' ? '1' : '0';
    EXPECT_FALSE(decode_qnf_data(bad));
    EXPECT_FALSE(decode_qnf_data(""));
    EXPECT_FALSE(qnf_from_eps_text("%%QNFDataBegin\r%% 0000\r")); // no end marker
    EXPECT_FALSE(qnf_from_eps_text("%%QNFDataBegin\rnot a data line\r%%QNFDataEnd\r"));
    EXPECT_FALSE(qnf_from_picture_bytes(std::string("\xFF\xD8\xFF\xFE\xFF\xFFQuillnote", 15)));
    EXPECT_FALSE(qnf_from_picture_bytes("QuillnotQNF"));
}

} // namespace
