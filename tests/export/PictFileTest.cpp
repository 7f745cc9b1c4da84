// PICT files: a well-formed version 2 picture whose opcodes walk from the
// header to the end, holding the drawing, the picture's comments and the QNF.
#include "ExportTestSupport.h"

#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/PictFile.h"

#include <map>

using namespace qnexport_test;
using namespace qn::exporter;

namespace {

unsigned word(const std::string& s, size_t at) { return (unsigned(uint8_t(s[at])) << 8) | uint8_t(s[at + 1]); }

// Walks the opcodes this writer uses; the count of each, or an empty map
// when the file does not walk to its end.
std::map<unsigned, int> walk(const std::string& f) {
    std::map<unsigned, int> seen;
    if (f.size() < 512 + 10 + 2 || word(f, 522) != 0x0011 || word(f, 524) != 0x02FF) return {};
    size_t p = 526;
    while (p + 2 <= f.size()) {
        const unsigned op = word(f, p);
        p += 2;
        ++seen[op];
        size_t n = 0;
        switch (op) {
        case 0x00FF: return p == f.size() ? seen : std::map<unsigned, int>{};
        case 0x0C00: n = 24; break;
        case 0x001E: n = 0; break;
        case 0x0001: n = word(f, p); break;
        case 0x0003:
        case 0x0004:
        case 0x0005:
        case 0x0008:
        case 0x000D: n = 2; break;
        case 0x0007:
        case 0x000B: n = 4; break;
        case 0x0009:
        case 0x000A:
        case 0x0020: n = 8; break;
        case 0x001A:
        case 0x001B: n = 6; break;
        case 0x0028: n = 5 + uint8_t(f[p + 4]); break;
        case 0x002C: n = 2 + word(f, p); break;
        case 0x00A1: n = 4 + word(f, p + 2); break;
        default:
            if (op >= 0x0030 && op <= 0x0054)
                n = 8;
            else if (op >= 0x0060 && op <= 0x0062)
                n = 12;
            else if (op >= 0x0070 && op <= 0x0074)
                n = word(f, p);
            else
                return {};
        }
        p += n + (n % 2);
    }
    return {};
}

TEST(PictFile, WellFormedWithTheDrawingAndTheQnf) {
    qndraw::prepare_engine();
    const std::string qnf = gallery_qnf("template_06");
    ExportResult r = ExportPict(qnf);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.data.substr(0, 512), std::string(512, '\0'));
    const auto ops = walk(r.data);
    ASSERT_FALSE(ops.empty());
    EXPECT_GT(ops.count(0x0028), 0u); // text
    EXPECT_EQ(ops.at(0x00A1), 1);     // the QNF comment
    EXPECT_EQ(qnf_from_picture_bytes(r.data).value_or(""), qnf);
    // The picture size word holds the low 16 bits of the size after the header.
    EXPECT_EQ(word(r.data, 512), (r.data.size() - 512) & 0xFFFF);
}

TEST(PictFile, PictureCommentsAreKept) {
    qn::graphics::Picture pic;
    pic.frame = {0, 0, 20, 10};
    qn::graphics::PicOp c;
    c.kind = qn::graphics::PicOp::Comment;
    c.commentKind = 182;
    c.data = {1, 2, 3};
    pic.ops.push_back(c);
    ExportResult r = pict_from_picture(pic, {});
    ASSERT_TRUE(r.ok());
    const auto ops = walk(r.data);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.at(0x00A1), 1);
    EXPECT_NE(r.data.find(std::string("\x00\xA1\x00\xB6\x00\x03\x01\x02\x03", 9)), std::string::npos);
}

TEST(PictFile, TooLargeForSixteenBitsIsAnError) {
    qn::graphics::Picture pic;
    pic.frame = {0, 0, 40000, 10};
    EXPECT_FALSE(pict_from_picture(pic, {}).ok());
}

} // namespace
