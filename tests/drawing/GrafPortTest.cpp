// The drawing port: pen geometry, transfer modes, regions and clipping,
// arcs, patterns, text, pixel copies and picture recording and playback.
#include "platform/graphics/GrafPort.h"
#include "platform/fonts/FontCatalogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <tuple>

using namespace qn::graphics;

namespace {

constexpr Pixel kInk = 0xFF000000u;
constexpr Pixel kPaper = 0xFFFFFFFFu;

struct Canvas {
    std::unique_ptr<Surface> surface = Surface::create({0, 0, 64, 48});
    GrafPort port{surface.get()};
    Canvas() { port.eraseRect({0, 0, 64, 48}); }
    Pixel at(int x, int y) const { return surface->pixel(x, y); }
    int inkCount(PixelRect r = {0, 0, 64, 48}) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += surface->pixel(x, y) != kPaper;
        return n;
    }
    std::vector<Pixel> pixels() const {
        std::vector<Pixel> v;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) v.push_back(surface->pixel(x, y));
        return v;
    }
};

} // namespace

TEST(GrafPort, PenHangsRightAndBelowItsPath) {
    Canvas c;
    c.port.penSize(3, 2);
    c.port.moveTo(2, 5);
    c.port.lineTo(10, 5);
    EXPECT_EQ(c.inkCount(), 11 * 2); // x 2..12, y 5..6
    EXPECT_EQ(c.at(2, 5), kInk);
    EXPECT_EQ(c.at(12, 6), kInk);
    EXPECT_EQ(c.at(13, 5), kPaper);
    EXPECT_EQ(c.at(2, 7), kPaper);
}

TEST(GrafPort, FrameRectDrawsInsideTheRectangle) {
    Canvas c;
    c.port.penSize(3, 3);
    c.port.frameRect({10, 10, 50, 30});
    EXPECT_EQ(c.at(10, 10), kInk);
    EXPECT_EQ(c.at(49, 29), kInk);
    EXPECT_EQ(c.at(50, 30), kPaper);
    EXPECT_EQ(c.at(13, 13), kPaper);
    EXPECT_EQ(c.at(47, 20), kInk);
    EXPECT_EQ(c.inkCount(), 40 * 20 - 34 * 14);
}

TEST(GrafPort, ZeroPenAndHiddenPenDrawNothing) {
    Canvas c;
    c.port.penSize(0, 0);
    c.port.moveTo(0, 0);
    c.port.lineTo(30, 30);
    c.port.penNormal();
    c.port.hidePen();
    c.port.lineTo(0, 40);
    c.port.showPen();
    EXPECT_EQ(c.inkCount(), 0);
    EXPECT_EQ(c.port.penLoc(), (PixPoint{0, 40}));
}

TEST(GrafPort, XorDrawnTwiceRestoresThePixels) {
    Canvas c;
    c.port.paintRect({5, 5, 20, 20});
    auto before = c.pixels();
    c.port.penMode(kPatXor);
    c.port.penSize(2, 2);
    for (int i = 0; i < 2; ++i) {
        c.port.moveTo(0, 10);
        c.port.lineTo(40, 30);
        c.port.invertRect({15, 15, 30, 30});
    }
    EXPECT_EQ(c.pixels(), before);
    c.port.invertRect({0, 0, 1, 1});
    EXPECT_EQ(c.at(0, 0), kInk);
}

TEST(GrafPort, PatternsFillTheirBitsOnly) {
    Canvas c;
    c.port.fillRect({0, 0, 8, 8}, kGrayPat);
    EXPECT_EQ(c.inkCount({0, 0, 8, 8}), 32);
    EXPECT_EQ(c.at(0, 0), kInk);
    EXPECT_EQ(c.at(1, 0), kPaper);
    // Or mode leaves the zero bits alone.
    c.port.paintRect({16, 0, 24, 8});
    c.port.setForeColor({65535, 0, 0});
    c.port.penPat(kGrayPat);
    c.port.penMode(kPatOr);
    c.port.paintRect({16, 0, 24, 8});
    EXPECT_EQ(c.at(16, 0), 0xFFFF0000u);
    EXPECT_EQ(c.at(17, 0), kInk);
}

TEST(GrafPort, RegionsCombineAndClip) {
    Region a({0, 0, 10, 10}), b({5, 5, 15, 15}), r;
    unionRgn(a, b, r);
    EXPECT_TRUE(r.contains(12, 12));
    diffRgn(a, b, r);
    EXPECT_FALSE(r.contains(6, 6));
    EXPECT_TRUE(r.contains(2, 2));
    xorRgn(a, b, r);
    EXPECT_FALSE(r.contains(6, 6));
    EXPECT_TRUE(r.contains(12, 12));
    sectRgn(a, Region(PixelRect{20, 20, 30, 30}), r);
    EXPECT_TRUE(r.isEmpty());

    Canvas c;
    c.port.setClip(Region(PixelRect{0, 0, 10, 48}));
    c.port.paintRect({0, 0, 64, 48});
    EXPECT_EQ(c.inkCount(), 10 * 48);
    c.port.clearClip();
}

TEST(GrafPort, RecordedOutlinesMakeARegion) {
    GrafPort port; // no surface: outlines only
    port.openRgn();
    port.moveTo(0, 0);
    port.lineTo(20, 0);
    port.lineTo(0, 20);
    port.lineTo(0, 0);
    Region tri = port.closeRgn();
    EXPECT_TRUE(tri.contains(2, 2));
    EXPECT_FALSE(tri.contains(18, 18));
    EXPECT_FALSE(tri.isEmpty());
    port.openRgn();
    port.frameOval({0, 0, 20, 20});
    Region oval = port.closeRgn();
    EXPECT_TRUE(oval.contains(10, 10));
    EXPECT_FALSE(oval.contains(0, 0));
}

// A clip polygon clips exactly as the region made from the same outline,
// also together with a clip region; recorded operations carry it.
TEST(GrafPort, ClipPolygonClipsAsItsRegion) {
    const std::vector<PixPoint> outline{{3, 40}, {17, 31}, {29, 2}, {41, 2}, {23, 45}, {3, 45}};
    const std::optional<Region> regionClips[] = {std::nullopt, Region(PixelRect{0, 10, 64, 48})};
    for (const std::optional<Region>& clip : regionClips) {
        Canvas byRegion, byPolygon;
        byRegion.port.openRgn();
        byRegion.port.moveTo(outline[0].x, outline[0].y);
        for (size_t i = 1; i < outline.size(); ++i) byRegion.port.lineTo(outline[i].x, outline[i].y);
        byRegion.port.lineTo(outline[0].x, outline[0].y);
        Region r = byRegion.port.closeRgn();
        if (clip) r.intersect(*clip);
        byRegion.port.setClip(r);
        byPolygon.port.setClip(clip);
        byPolygon.port.setClipPolygon(outline);
        for (Canvas* c : {&byRegion, &byPolygon}) {
            c->port.penSize(5, 5);
            c->port.moveTo(0, 38);
            c->port.lineTo(30, 0);
            c->port.paintRect({0, 44, 64, 48});
        }
        EXPECT_GT(byPolygon.inkCount(), 100);
        // The same pixels are inked; smoothed edges may differ by rounding.
        const std::vector<Pixel> a = byRegion.pixels(), b = byPolygon.pixels();
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i] == kPaper, b[i] == kPaper) << "pixel " << i;
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((a[i] >> shift) & 0xFF), int((b[i] >> shift) & 0xFF), 3) << "pixel " << i;
        }
    }

    GrafPort rec;
    rec.openPicture({0, 0, 64, 48});
    rec.setClipPolygon(outline);
    rec.paintRect({0, 0, 64, 48});
    rec.setClipPolygon({});
    rec.paintRect({0, 0, 64, 48});
    auto pic = rec.closePicture();
    ASSERT_EQ(pic->ops.size(), 2u);
    EXPECT_EQ(pic->ops[0].clipPolygon, outline);
    EXPECT_FALSE(pic->ops[0].clipped);
    EXPECT_TRUE(pic->ops[1].clipPolygon.empty());
}

// Smoothed strokes under a clip polygon are laid from kept coverage masks:
// the pixels are exactly those of filling and clipping each stroke, for
// strokes of every slope and pen, clip polygons cutting them anywhere, in
// colour over inked paper, drawn once and again at other places.
TEST(GrafPort, KeptClippedStrokesGiveTheSamePixels) {
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(n));
    };
    struct Stroke {
        PixPoint a, b;
        int w, h, mode;
        RGBColor colour;
        std::vector<PixPoint> clip;
    };
    std::vector<Stroke> strokes;
    for (int i = 0; i < 60; ++i) {
        Stroke s;
        s.a = {next(64), next(48)};
        s.b = i % 5 == 0 ? PixPoint{s.a.x, next(48)} : PixPoint{next(64), next(48)};
        s.w = 1 + next(5);
        s.h = 1 + next(5);
        s.mode = i % 7 == 3 ? kPatOr : (i % 11 == 5 ? kPatBic : kPatCopy);
        s.colour = {uint16_t(next(65536)), uint16_t(next(65536)), uint16_t(next(65536))};
        const int corners = 3 + next(5);
        for (int k = 0; k < corners; ++k) s.clip.push_back({next(72) - 4, next(56) - 4});
        strokes.push_back(s);
    }
    // A radical sign's outline and strokes, drawn twice, the second time moved.
    const std::vector<PixPoint> sign{{3, 30}, {9, 26}, {14, 4}, {20, 4}, {16, 44}, {3, 44}, {3, 30}};
    for (int move : {0, 17})
        for (const auto& [a, b, pen] : {std::tuple{PixPoint{3, 32}, PixPoint{9, 28}, 1},
                                        std::tuple{PixPoint{9, 28}, PixPoint{15, 44}, 3},
                                        std::tuple{PixPoint{14, 44}, PixPoint{16, 4}, 1}}) {
            Stroke s{{a.x + move, a.y}, {b.x + move, b.y}, pen, pen, kPatCopy, kBlack, sign};
            for (PixPoint& p : s.clip) p.x += move;
            strokes.push_back(s);
        }
    auto draw = [&strokes](bool kept) {
        GrafPort::setClippedStrokeCache(kept);
        Canvas c;
        c.port.foreColor = {20000, 40000, 60000};
        c.port.paintRect({8, 8, 40, 30});
        for (int pass = 0; pass < 2; ++pass)
            for (const Stroke& s : strokes) {
                c.port.penSize(s.w, s.h);
                c.port.penMode(s.mode);
                c.port.foreColor = s.colour;
                c.port.backColor = {s.colour.blue, s.colour.red, s.colour.green};
                c.port.setClipPolygon(s.clip);
                c.port.moveTo(s.a.x, s.a.y);
                c.port.lineTo(s.b.x, s.b.y);
                c.port.setClipPolygon({});
            }
        GrafPort::setClippedStrokeCache(true);
        return c.pixels();
    };
    const std::vector<Pixel> direct = draw(false), kept = draw(true);
    ASSERT_EQ(direct.size(), kept.size());
    int differing = 0;
    for (size_t i = 0; i < direct.size(); ++i) differing += direct[i] != kept[i];
    EXPECT_EQ(differing, 0);
    int greys = 0;
    for (Pixel p : kept) greys += p != kInk && p != kPaper;
    EXPECT_GT(greys, 500);
}

TEST(GrafPort, RegionsClosedOneAfterAnotherKeepToTheirOwnOutlines) {
    // Each region is rasterised on its own: a large square closed first
    // leaves nothing in a smaller triangle closed after it.
    GrafPort port;
    auto polygon = [&](std::initializer_list<PixPoint> pts) {
        port.openRgn();
        auto it = pts.begin();
        port.moveTo(it->x, it->y);
        for (++it; it != pts.end(); ++it) port.lineTo(it->x, it->y);
        port.lineTo(pts.begin()->x, pts.begin()->y);
        return port.closeRgn();
    };
    const Region square = polygon({{0, 0}, {300, 0}, {300, 300}, {0, 300}});
    EXPECT_TRUE(square.contains(150, 150));
    EXPECT_TRUE(square.contains(280, 280));
    const Region tri = polygon({{0, 0}, {40, 0}, {0, 40}});
    EXPECT_TRUE(tri.contains(2, 2));
    EXPECT_FALSE(tri.contains(38, 38));
    EXPECT_EQ(tri.bounds().right, 40);
    EXPECT_EQ(tri.bounds().bottom, 40);
    // The same triangle elsewhere: the same shape, moved.
    Region moved = polygon({{1000, 500}, {1040, 500}, {1000, 540}});
    moved.offset(-1000, -500);
    EXPECT_TRUE(moved == tri);
}

TEST(GrafPort, ArcAnglesRunClockwiseFromTwelve) {
    Canvas c;
    c.port.paintArc({0, 0, 40, 40}, 90, 90); // 3 o'clock to 6 o'clock: lower right quarter
    EXPECT_GT(c.inkCount({21, 21, 40, 40}), 100);
    EXPECT_EQ(c.inkCount({0, 0, 19, 40}), 0);
    EXPECT_EQ(c.inkCount({0, 0, 40, 19}), 0);
}

TEST(GrafPort, FrameOvalIsARingAndPaintOvalIsFull) {
    Canvas c;
    c.port.frameOval({0, 0, 30, 30});
    EXPECT_EQ(c.at(15, 15), kPaper);
    EXPECT_LT(c.at(15, 0) & 0xFF, 0x80u); // the ring's top, dark (its edge is smoothed)
    c.port.paintOval({32, 0, 62, 30});
    EXPECT_EQ(c.at(47, 15), kInk);
    EXPECT_EQ(c.at(32, 0), kPaper);
}

// Lines, arcs and polygons are smoothed like text while the setting is on
// (its factory value); off, every pixel is ink or paper.
TEST(GrafPort, ShapesFollowTheAntiAliasingSetting) {
    ASSERT_TRUE(GrafPort::antiAliasing());
    auto draw = [](Canvas& c) {
        c.port.moveTo(2, 2);
        c.port.lineTo(40, 15); // a diagonal, as in a radical sign
        c.port.frameArc({4, 20, 30, 46}, 0, 270);
        c.port.openPoly();
        c.port.moveTo(40, 20);
        c.port.lineTo(60, 30);
        c.port.lineTo(40, 40);
        c.port.lineTo(40, 20);
        c.port.paintPoly(c.port.closePoly()); // an arrowhead
    };
    auto greys = [](const Canvas& c) {
        int n = 0;
        for (Pixel p : c.pixels()) n += p != kInk && p != kPaper;
        return n;
    };
    Canvas smooth;
    draw(smooth);
    EXPECT_GT(greys(smooth), 40);
    GrafPort::setAntiAliasing(false);
    Canvas sharp;
    draw(sharp);
    GrafPort::setAntiAliasing(true);
    EXPECT_EQ(greys(sharp), 0);
    EXPECT_GT(sharp.inkCount(), 100);
}

TEST(GrafPort, PolygonsRecordLinesAndPaint) {
    Canvas c;
    c.port.openPoly();
    c.port.moveTo(10, 10);
    c.port.lineTo(30, 10);
    c.port.lineTo(20, 30);
    c.port.lineTo(10, 10);
    Polygon p = c.port.closePoly();
    EXPECT_EQ(p.points.size(), 4u);
    EXPECT_EQ(c.inkCount(), 0); // nothing drawn while the polygon is open
    c.port.paintPoly(p);
    EXPECT_EQ(c.at(20, 15), kInk);
    EXPECT_EQ(c.at(11, 28), kPaper);
}

TEST(GrafPort, TextDrawsAtThePenAndAdvancesIt) {
    Canvas c;
    c.port.textFont.family = qn::fonts::FontCatalogue::instance().findFamily("Liberation Serif");
    c.port.textFont.size = 24;
    c.port.moveTo(4, 30);
    c.port.drawText("HH", 2);
    EXPECT_GT(c.port.penLoc().x, 4 + 20);
    EXPECT_GT(c.inkCount({4, 10, 40, 31}), 40);
    EXPECT_EQ(c.inkCount({0, 32, 64, 48}), 0); // no ink below the baseline
    int plain = c.inkCount();
    Canvas s;
    s.port.textFont = c.port.textFont;
    s.port.moveTo(4, 30);
    s.port.stdText("HH", 2, {2, 1}, {1, 1});
    EXPECT_GT(s.inkCount(), plain * 3 / 2);
}

// Text on an image is laid from its glyph masks straight onto the pixels
// unless the port gathers the areas it draws, which goes through Cairo: both
// give the very same pixels, in colour over colour, with glyphs over each
// other, clipped, on surfaces whose corner is not at the origin, smoothed
// and not.
TEST(GrafPort, TextLaidDirectlyGivesCairosPixels) {
    struct Case {
        PixelRect bounds;
        int size;
        int16_t mode;
        RGBColor colour;
        std::optional<Region> clip;
    };
    const Case cases[] = {
        {{0, 0, 64, 48}, 24, kSrcOr, {0, 0, 0}, std::nullopt},
        {{0, 0, 64, 48}, 20, kSrcCopy, {40000, 12345, 65535}, std::nullopt},
        {{-7, -5, 57, 43}, 18, kSrcOr, {300, 65000, 20000}, Region(PixelRect{3, 2, 30, 40})},
        {{5, 3, 69, 51}, 22, kSrcBic, {1000, 2000, 3000}, std::nullopt},
        {{0, 0, 64, 48}, 4, kSrcOr, {65535, 0, 0}, std::nullopt}, // below smoothing: whole pixels
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size);
        auto draw = [&k](bool gather) {
            auto surface = Surface::create(k.bounds);
            GrafPort port(surface.get());
            std::vector<PixelRect> touched;
            if (gather) port.gatherTouched(&touched);
            port.foreColor = {65535, 60000, 50000};
            port.paintRect(k.bounds);
            port.foreColor = {10000, 30000, 50000};
            port.paintRect({k.bounds.left + 10, k.bounds.top + 12, k.bounds.left + 40, k.bounds.top + 30});
            port.textFont.family = qn::fonts::FontCatalogue::instance().findFamily("Liberation Serif");
            port.textFont.size = int16_t(k.size);
            port.textFont.mode = k.mode;
            port.foreColor = k.colour;
            port.backColor = {k.colour.blue, k.colour.red, k.colour.green};
            if (k.clip) port.setClip(*k.clip);
            for (int shift : {0, 3}) {
                port.moveTo(k.bounds.left + 2 + shift, k.bounds.top + 30 + shift);
                port.drawText("Wg@x", 4);
            }
            port.gatherTouched(nullptr);
            std::vector<Pixel> pixels;
            for (int y = k.bounds.top; y < k.bounds.bottom; ++y)
                for (int x = k.bounds.left; x < k.bounds.right; ++x) pixels.push_back(surface->pixel(x, y));
            return pixels;
        };
        const std::vector<Pixel> cairo = draw(true), direct = draw(false);
        ASSERT_EQ(cairo.size(), direct.size());
        int differing = 0;
        for (size_t i = 0; i < cairo.size(); ++i) differing += cairo[i] != direct[i];
        EXPECT_EQ(differing, 0);
        // The text is there: more than the two papers and the ink.
        EXPECT_GT(std::set<Pixel>(direct.begin(), direct.end()).size(), k.size > 4 ? 6u : 2u);
    }
}

TEST(GrafPort, CopyBitsReplacesOrDarkens) {
    Canvas src, dst;
    src.port.paintRect({0, 0, 4, 4});
    dst.port.setForeColor({0, 0, 65535});
    dst.port.paintRect({10, 10, 20, 20});
    dst.port.copyBits(*src.surface, {0, 0, 8, 8}, {10, 10, 18, 18}, kSrcOr);
    EXPECT_EQ(dst.at(11, 11), kInk);
    EXPECT_EQ(dst.at(16, 16), 0xFF0000FFu); // paper over blue keeps the blue
    dst.port.copyBits(*src.surface, {0, 0, 8, 8}, {10, 10, 18, 18}, kSrcCopy);
    EXPECT_EQ(dst.at(16, 16), kPaper);
}

TEST(GrafPort, PicturesRecordOperationsCommentsAndPlayBack) {
    Canvas direct;
    auto drawAll = [](GrafPort& p) {
        p.penSize(2, 2);
        p.moveTo(5, 5);
        p.lineTo(30, 20);
        p.frameRoundRect({2, 25, 40, 45}, 10, 8);
        p.picComment(182, {0, 100, 0, 50});
        p.fillOval({40, 2, 60, 22}, kGrayPat);
    };
    drawAll(direct.port);

    GrafPort recorder;
    recorder.openPicture({0, 0, 64, 48});
    drawAll(recorder);
    auto pic = recorder.closePicture();
    ASSERT_TRUE(pic);
    ASSERT_EQ(pic->ops.size(), 4u);
    auto lines = pic->find(PicOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->a, (PixPoint{5, 5}));
    EXPECT_EQ(lines[0]->b, (PixPoint{30, 20}));
    EXPECT_EQ(lines[0]->penSize, (PixPoint{2, 2}));
    auto comments = pic->comments(182);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0]->data, (std::vector<uint8_t>{0, 100, 0, 50}));
    EXPECT_FALSE(recorder.recording());

    Canvas played;
    played.port.drawPicture(*pic, {0, 0, 64, 48});
    EXPECT_EQ(played.pixels(), direct.pixels());
}

// A surface made filled holds, at every depth and wherever its bounds stand,
// the pixels a cleared surface holds once filled with the same colour; it
// is drawn on like any other and refuses the bounds create() refuses.
TEST(GrafPort, SurfacesMadeFilledHoldTheFilledPixels) {
    struct Case {
        PixelRect bounds;
        int depth;
        Pixel colour;
    };
    // The second is large enough for its pages to be made at once.
    const Case cases[] = {
        {{0, 0, 64, 48}, 32, kPaper},    {{-7, 5, 300, 260}, 32, 0xFF3366CCu}, {{3, 4, 29, 17}, 24, 0xFF102030u},
        {{0, 0, 33, 9}, 8, 0x80000000u}, {{0, 0, 70, 3}, 1, 0xFF000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        auto filled = Surface::createFilled(c.bounds, c.colour, c.depth);
        auto cleared = Surface::create(c.bounds, c.depth);
        ASSERT_TRUE(filled && cleared);
        cleared->fill(c.bounds, c.colour);
        EXPECT_EQ(filled->bounds(), c.bounds);
        EXPECT_EQ(filled->depth(), c.depth);
        int differing = 0;
        for (int y = c.bounds.top; y < c.bounds.bottom; ++y)
            for (int x = c.bounds.left; x < c.bounds.right; ++x)
                differing += filled->pixel(x, y) != cleared->pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
    auto drawn = Surface::createFilled({0, 0, 64, 48}, kPaper);
    GrafPort port{drawn.get()};
    port.paintRect({2, 2, 6, 6});
    EXPECT_EQ(drawn->pixel(3, 3), kInk);
    EXPECT_EQ(drawn->pixel(10, 10), kPaper);
    EXPECT_EQ(Surface::createFilled({}, kPaper), nullptr);
    EXPECT_EQ(Surface::createFilled({0, 0, 40000, 2}, kPaper), nullptr);
    EXPECT_EQ(Surface::createFilled({0, 0, 9000, 9000}, kPaper), nullptr);
}
