#include "foundation/HOffScreen.h"
#include "platform/graphics/Port.h"
#include "platform/graphics/Surface.h"

#include <gtest/gtest.h>

namespace graphics = qn::graphics;

namespace {

// A stand-in for the window layer: one front window with a 64 x 48 surface
// that records what it is asked to redraw.
struct FakeWindow : graphics::Port {
    std::unique_ptr<graphics::Surface> pixels = graphics::Surface::create({0, 0, 64, 48});
    std::vector<graphics::PixelRect> invalid;
    FakeWindow() { setSurface(pixels.get()); }
    void invalidate(const graphics::PixelRect& r) override { invalid.push_back(r); }
};

FakeWindow* g_window = nullptr;
graphics::Port* frontWindow() { return g_window; }

class OffScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        graphics::setFrontWindowProvider(frontWindow);
        g_window = &window;
    }
    void TearDown() override {
        g_window = nullptr;
        graphics::setFrontWindowProvider(nullptr);
        graphics::setCurrentPort(nullptr);
    }
    // A pattern that differs in every pixel.
    static graphics::Pixel pattern(int x, int y) {
        return 0xFF000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8) | 0x5A;
    }
    void paintPattern() {
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) window.pixels->setPixel(x, y, pattern(x, y));
    }
    FakeWindow window;
};

} // namespace

TEST_F(OffScreenTest, SavedRectangleIsRestoredPixelForPixel) {
    paintPattern();
    HCOffScreen saver;
    Rect r{10, 5, 30, 25}; // top, left, bottom, right
    ASSERT_TRUE(saver.GetImage(r));
    window.pixels->fill({0, 0, 64, 48}, 0xFF000000u); // the pop-up draws over everything
    ASSERT_TRUE(saver.PutImage(5, 10));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            bool inside = x >= 5 && x < 25 && y >= 10 && y < 30;
            ASSERT_EQ(window.pixels->pixel(x, y), inside ? pattern(x, y) : 0xFF000000u) << x << "," << y;
        }
    // Elsewhere: the same pixels with their corner at the new place.
    ASSERT_TRUE(saver.PutImage(40, 0));
    EXPECT_EQ(window.pixels->pixel(40, 0), pattern(5, 10));
    EXPECT_EQ(window.pixels->pixel(59, 19), pattern(24, 29));
    EXPECT_TRUE(window.invalid.empty());

    // A second save replaces the first.
    window.pixels->fill({0, 0, 64, 48}, 0xFF123456u);
    ASSERT_TRUE(saver.GetImage(Rect{0, 0, 2, 2}));
    window.pixels->fill({0, 0, 64, 48}, 0xFF000000u);
    saver.PutImage(0, 0);
    EXPECT_EQ(window.pixels->pixel(1, 1), 0xFF123456u);
    EXPECT_EQ(window.pixels->pixel(2, 2), 0xFF000000u);
}

TEST_F(OffScreenTest, WithoutSavedPixelsTheAreaIsRedrawn) {
    HCOffScreen saver;
    EXPECT_TRUE(saver.PutImage(3, 4));
    ASSERT_EQ(window.invalid.size(), 1u);
    EXPECT_EQ(window.invalid[0], (graphics::PixelRect{3, 4, 3, 4}));

    // A rectangle too large for a surface saves nothing and asks for a redraw.
    HCOffScreen huge;
    EXPECT_FALSE(huge.GetImage(Rect{0, 0, 32000, 32000}));
    EXPECT_TRUE(huge.IsEmpty());
    window.invalid.clear();
    huge.PutImage(1, 2);
    ASSERT_EQ(window.invalid.size(), 1u);
    EXPECT_EQ(window.invalid[0], (graphics::PixelRect{1, 2, 32001, 32002}));
}

TEST_F(OffScreenTest, NoFrontWindowThrows) {
    g_window = nullptr;
    HCOffScreen saver;
    EXPECT_THROW(saver.GetImage(Rect{0, 0, 1, 1}), uint32_t);
    EXPECT_THROW(saver.PutImage(0, 0), uint32_t);
}

TEST_F(OffScreenTest, OffScreenSurfaceHasItsBoundsAndDepthAndAPort) {
    HOffScreen off;
    EXPECT_TRUE(off.IsEmpty());
    off.SetPort(); // nothing to make current
    EXPECT_NE(graphics::currentPort(), off.GetPort());

    off.SetBound(Rect{20, 10, 70, 110}); // top, left, bottom, right
    graphics::Port* before = graphics::currentPort();
    ASSERT_TRUE(off.CreateOffScreen());
    EXPECT_EQ(graphics::currentPort(), before);
    graphics::Surface* s = off.GetSurface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width(), 100);
    EXPECT_EQ(s->height(), 50);
    EXPECT_EQ(s->depth(), graphics::screenDepth());
    EXPECT_EQ(s->pixel(10, 20), 0xFFFFFFFFu); // erased to white, in the bounds' coordinates
    EXPECT_EQ(s->pixel(109, 69), 0xFFFFFFFFu);
    EXPECT_EQ(s->pixel(9, 20), 0u); // outside

    off.SetPort();
    EXPECT_EQ(graphics::currentPort(), off.GetPort());
    // Creating it again keeps only the new surface; the port that was
    // current (the old one) is not left dangling.
    off.SetBound(0, 0, 8, 8);
    ASSERT_TRUE(off.CreateOffScreen());
    EXPECT_EQ(off.GetSurface()->width(), 8);
    graphics::currentPort()->textFont.size = 2; // under the address checker: no stale port
    off.SetPort();
    {
        HOffScreen gone;
        gone.SetBound(0, 0, 4, 4);
        ASSERT_TRUE(gone.CreateOffScreen());
        gone.SetPort();
    }
    graphics::currentPort()->textFont.size = 3; // the thread's default port, safe to use

    HOffScreen empty;
    empty.SetBound(0, 0, 0, 10);
    EXPECT_FALSE(empty.CreateOffScreen());
    EXPECT_TRUE(empty.IsEmpty());
    graphics::currentPort()->textFont = {};
}
