// PICT files: a well-formed version 2 picture whose opcodes walk from the
// header to the end, holding the drawing, the picture's comments and the QNF.
#include "ExportTestSupport.h"

#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/EquationPicture.h"
#include "export/PictFile.h"
#include "export/PictRegion.h"
#include "model/CEqn.h"
#include "platform/graphics/GrafPort.h"

#include <map>

using namespace qnexport_test;
using namespace qn::exporter;

namespace {

unsigned word(const std::string& s, size_t at) { return (unsigned(uint8_t(s[at])) << 8) | uint8_t(s[at + 1]); }

// One opcode of a walked picture and where its data starts.
struct Step {
    unsigned op;
    size_t at;
};

// Walks the opcodes this writer uses; the count of each, or an empty map
// when the file does not walk to its end.  `steps` gets every opcode.
std::map<unsigned, int> walk(const std::string& f, std::vector<Step>* steps = nullptr) {
    std::map<unsigned, int> seen;
    if (f.size() < 512 + 10 + 2 || word(f, 522) != 0x0011 || word(f, 524) != 0x02FF) return {};
    size_t p = 526;
    while (p + 2 <= f.size()) {
        const unsigned op = word(f, p);
        p += 2;
        ++seen[op];
        if (steps) steps->push_back({op, p});
        size_t n = 0;
        switch (op) {
        case 0x00FF: return p == f.size() ? seen : std::map<unsigned, int>{};
        case 0x0C00: n = 24; break;
        case 0x001E: n = 0; break;
        case 0x0001:
            if (p + 2 > f.size()) return {};
            n = word(f, p);
            break;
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

int sword(const std::string& s, size_t at) { return int16_t(word(s, at)); }

qn::graphics::PixelRect rect_at(const std::string& s, size_t at) {
    return {sword(s, at + 2), sword(s, at), sword(s, at + 6), sword(s, at + 4)};
}

// A picture region decoded from its bytes at `at` (size word first): the
// region, or nothing when the bytes do not hold one of the size they claim.
std::optional<qn::graphics::Region> decode_region(const std::string& f, size_t at) {
    if (at + 10 > f.size()) return std::nullopt;
    const size_t size = word(f, at);
    if (size < 10 || at + size > f.size()) return std::nullopt;
    const qn::graphics::PixelRect box = rect_at(f, at + 2);
    if (size == 10) return box.isEmpty() ? qn::graphics::Region() : qn::graphics::Region(box);
    std::vector<qn::graphics::PixelRect> rects;
    std::vector<int> edges; // the row's span edges, toggled by each row's inversion points
    int y = box.top;
    size_t p = at + 10;
    auto spans = [&](int top, int bottom) {
        for (size_t i = 0; i + 1 < edges.size(); i += 2) rects.push_back({edges[i], top, edges[i + 1], bottom});
    };
    while (true) {
        if (p + 2 > at + size) return std::nullopt;
        const int next = sword(f, p);
        p += 2;
        if (next == 0x7FFF) break;
        if (next < y) return std::nullopt;
        spans(y, next);
        y = next;
        while (true) {
            if (p + 2 > at + size) return std::nullopt;
            const int x = sword(f, p);
            p += 2;
            if (x == 0x7FFF) break;
            auto it = std::lower_bound(edges.begin(), edges.end(), x);
            if (it != edges.end() && *it == x)
                edges.erase(it);
            else
                edges.insert(it, x);
        }
    }
    if (p != at + size || !edges.empty()) return std::nullopt;
    qn::graphics::Region r;
    r.setRects(rects);
    if (!(r.bounds() == box)) return std::nullopt;
    return r;
}

qn::graphics::Region region_of(std::vector<qn::graphics::PixelRect> rects) {
    qn::graphics::Region r;
    r.setRects(rects);
    return r;
}

TEST(PictRegion, RegionsDecodeToThemselves) {
    using qn::graphics::PixelRect;
    const qn::graphics::Region ring = [] {
        qn::graphics::Region r(PixelRect{0, 0, 10, 10});
        r.subtract(qn::graphics::Region(PixelRect{3, 3, 7, 7}));
        return r;
    }();
    const std::vector<std::pair<const char*, qn::graphics::Region>> cases = {
        {"empty", qn::graphics::Region()},
        {"rectangle", qn::graphics::Region(PixelRect{2, 3, 12, 9})},
        {"L shape", region_of({{0, 0, 4, 10}, {4, 6, 10, 10}})},
        {"rows apart", region_of({{0, 0, 5, 2}, {3, 6, 9, 8}})},
        {"side by side", region_of({{0, 0, 2, 5}, {4, 0, 6, 5}})},
        {"ring", ring},
        {"negative", region_of({{-20, -9, -4, -2}, {-30, 0, -1, 4}})},
        {"triangle", polygon_region({{0, 0}, {40, 10}, {5, 30}})},
        {"checkerboard",
         [] {
             // Cheap however many rectangles: each row inverts only its two ends.
             std::vector<PixelRect> cells;
             for (int y = 0; y < 300; ++y)
                 for (int x = y % 2; x < 300; x += 2) cells.push_back({x, y, x + 1, y + 1});
             return region_of(cells);
         }()},
    };
    for (const auto& [name, region] : cases) {
        const std::string bytes = pict_region_bytes(region);
        EXPECT_EQ(word(bytes, 0), bytes.size()) << name;
        const auto back = decode_region(bytes, 0);
        ASSERT_TRUE(back) << name;
        EXPECT_TRUE(*back == region) << name;
        if (!region.isEmpty()) {
            EXPECT_EQ(rect_at(bytes, 2), region.bounds()) << name;
        }
    }
}

TEST(PictRegion, TooLargeARegionIsItsBoundingRectangle) {
    // Scattered single pixels, differing from row to row, need far more than
    // a signed word of inversion points.
    std::vector<qn::graphics::PixelRect> cells;
    uint32_t seed = 12345;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 3 == 0 || (x == 0 && y == 0) || (x == 299 && y == 299))
                cells.push_back({x, y, x + 1, y + 1});
        }
    const std::string bytes = pict_region_bytes(region_of(cells));
    ASSERT_EQ(bytes.size(), 10u);
    EXPECT_EQ(word(bytes, 0), 10u);
    EXPECT_EQ(rect_at(bytes, 2), (qn::graphics::PixelRect{0, 0, 300, 300}));
}

TEST(PictRegion, HugeClipPolygonClipsToItsBounds) {
    const qn::graphics::Region r = polygon_region({{0, 0}, {30000, 100}, {100, 30000}});
    EXPECT_TRUE(r == qn::graphics::Region(qn::graphics::PixelRect{0, 0, 30000, 30000}));
}

// The clip regions written before drawing operations, in order, with the
// opcode each clip applies to.
struct ClipUse {
    qn::graphics::Region clip;
    unsigned op;
};

std::vector<ClipUse> clip_uses(const std::string& f) {
    std::vector<Step> steps;
    if (walk(f, &steps).empty()) {
        ADD_FAILURE() << "the PICT does not walk to its end";
        return {};
    }
    std::vector<ClipUse> uses;
    std::optional<qn::graphics::Region> clip;
    for (const Step& s : steps) {
        if (s.op == 0x0001) {
            clip = decode_region(f, s.at);
            if (!clip) {
                ADD_FAILURE() << "a clip region at " << s.at << " does not decode";
            }
        } else if ((s.op >= 0x0020 && s.op <= 0x0028) || (s.op >= 0x0030 && s.op <= 0x0074)) {
            if (!clip) {
                ADD_FAILURE() << "an operation before any clip";
            } else {
                uses.push_back({*clip, s.op});
            }
        }
    }
    return uses;
}

TEST(PictFile, ClipPolygonAndRegionAreWrittenAsTheScreenClips) {
    using namespace qn::graphics;
    const PixelRect frame{0, 0, 60, 40};
    auto surface = Surface::create(frame);
    ASSERT_TRUE(surface);
    surface->fill(frame, 0xFFFFFFFF);
    GrafPort port(surface.get());
    port.openPicture(frame);
    const std::vector<PixPoint> triangle{{2, 1}, {55, 12}, {9, 37}};
    port.setClipPolygon(triangle);
    port.clipRect({0, 0, 40, 40});
    port.paintRect({0, 0, 60, 40});
    port.setClipPolygon({});
    port.clearClip();
    port.paintRect({50, 30, 55, 35});
    std::unique_ptr<qn::graphics::Picture> pic = port.closePicture();
    ASSERT_TRUE(pic);
    ExportResult r = pict_from_picture(*pic, {});
    ASSERT_TRUE(r.ok()) << r.error;
    const std::vector<ClipUse> uses = clip_uses(r.data);
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0].op, 0x31u);
    // The first rectangle's ink on screen is exactly its clip.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool ink = (surface->pixel(x, y) & 0xFFFFFF) == 0;
            const bool second = x >= 50 && x < 55 && y >= 30 && y < 35;
            if (!second) {
                EXPECT_EQ(uses[0].clip.contains(x, y), ink) << x << "," << y;
            }
        }
    EXPECT_FALSE(uses[0].clip.isEmpty());
    EXPECT_TRUE(uses[1].clip == Region(frame)); // the clip is lifted again
}

TEST(PictFile, RadicalsAreClippedAndTheFileReopens) {
    qndraw::prepare_engine();
    const std::string qnf = gallery_qnf("shape_00");
    std::string error;
    const auto rec = record_equation(qnf, 100, false, &error);
    ASSERT_TRUE(rec.picture) << error;
    size_t polygonClipped = 0;
    for (const auto& op : rec.picture->ops) polygonClipped += op.clipPolygon.size() > 2;
    ASSERT_GT(polygonClipped, 0u) << "the sample has no radical clipped by its outline";
    ExportResult r = ExportPict(qnf);
    ASSERT_TRUE(r.ok()) << r.error;
    const qn::graphics::PixelRect frame = rect_at(r.data, 514);
    const std::vector<ClipUse> uses = clip_uses(r.data);
    ASSERT_FALSE(uses.empty());
    size_t shaped = 0;
    for (const ClipUse& u : uses) {
        const qn::graphics::PixelRect b = u.clip.bounds();
        EXPECT_TRUE(u.clip.isEmpty() ||
                    (b.left >= frame.left && b.top >= frame.top && b.right <= frame.right && b.bottom <= frame.bottom));
        shaped += !(u.clip == qn::graphics::Region(frame)) && u.clip.rects().size() > 1;
    }
    EXPECT_GT(shaped, 0u) << "no operation drawn under a radical's outline";
    EXPECT_EQ(qnf_from_picture_bytes(r.data).value_or(""), qnf);
}

TEST(PictFile, WellFormedWithTheDrawingAndTheQnf) {
    qndraw::prepare_engine();
    const std::string qnf = gallery_qnf("template_06");
    ExportResult r = ExportPict(qnf);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.data.substr(0, 512), std::string(512, '\0'));
    const auto ops = walk(r.data);
    ASSERT_FALSE(ops.empty());
    // Text is drawn as glyph outlines (painted polygons), never as text
    // opcodes that name our fonts and their codes.
    EXPECT_GT(ops.count(0x0071), 0u);
    for (int op : {0x0003, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C}) EXPECT_EQ(ops.count(op), 0u) << op;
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
    // A frame beyond 16 bits, and one within them holding a drawing beyond.
    qn::graphics::Picture wide;
    wide.frame = {0, 0, 40000, 10};
    qn::graphics::Picture far;
    far.frame = {0, 0, 100, 10};
    qn::graphics::PicOp frameOp;
    frameOp.kind = qn::graphics::PicOp::FrameRect;
    frameOp.r = {0, 0, 40000, 10};
    far.ops.push_back(frameOp);
    for (const qn::graphics::Picture* pic : {&wide, &far}) {
        const ExportResult r = pict_from_picture(*pic, "web data");
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.data.empty());
        EXPECT_EQ(r.failure, ExportFailure::TooLargeForPict);
    }
}

} // namespace

TEST(PictFile, StatesItsRateAsDpiAndKeepsTheNormalMargins) {
    qndraw::prepare_engine();
    const std::string qnf = gallery_qnf("template_06");
    // The frame after the file header and size word; the 16.16 resolution
    // after the version words and the extended header's words.
    auto frame = [](const std::string& pict) { return rect_at(pict, 514); };
    auto dpi = [](const std::string& pict) { return word(pict, 514 + 18) + word(pict, 514 + 20) / 65536.0; };
    ExportResult at100 = ExportPict(qnf, 100);
    ExportResult at400 = ExportPict(qnf, 400);
    ASSERT_TRUE(at100.ok()) << at100.error;
    ASSERT_TRUE(at400.ok()) << at400.error;
    EXPECT_DOUBLE_EQ(dpi(at100.data), 72.0);
    EXPECT_DOUBLE_EQ(dpi(at400.data), 288.0);
    // The equation and its margins of a few points: the frame lies within
    // the recorded drawing's room, not 100 blank pixels beyond it.
    const auto rec = record_equation(qnf, 100, false, nullptr);
    ASSERT_TRUE(rec.picture);
    HRect outer{}, inner{};
    rec.equation->eq_get_all_frame(outer, inner);
    const auto f = frame(at100.data);
    EXPECT_LT(f.right - f.left, (outer.right - outer.left) + 20);
    EXPECT_LT(f.bottom - f.top, (outer.bottom - outer.top) + 20);
    EXPECT_GE(f.right - f.left, outer.right - outer.left);
    const auto f4 = frame(at400.data);
    EXPECT_NEAR(f4.right - f4.left, 4 * (f.right - f.left), 8);
    EXPECT_NEAR(f4.bottom - f4.top, 4 * (f.bottom - f.top), 8);
    EXPECT_EQ(qnf_from_picture_bytes(at400.data).value_or(""), qnf);
}
