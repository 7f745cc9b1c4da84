#include "foundation/HOffScreen.h"
#include "platform/graphics/Port.h"
#include "platform/graphics/Surface.h"

#include <gtest/gtest.h>

namespace graphics = qn::graphics;

TEST(OffScreen, SurfaceHasItsBoundsAndDepthAndAPort) {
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
    graphics::setCurrentPort(nullptr);
}
