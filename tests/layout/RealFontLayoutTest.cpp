// Layout with the product fonts: stretchy fences take one glyph while the
// content is low and are assembled from parts above the threshold, and a
// fraction's bar sits on the math axis of the minus sign.
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "layout/CEqLayout.h"
#include "layout/LayoutMetrics.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"
#include "platform/fonts/FontCatalogue.h"

using namespace qnlayout;

namespace {

// Builds small equation trees, lays them out with the installed fonts' metrics and compares the
// resulting rectangles. Both tests skip when one of the three fonts is absent. ScopedMetrics gets
// nullptr rather than a fake, and is set before the equation is built. The order is fixed: attach
// the tree to the root, reindex it, run eq_calc_all, and only then read rectangles.
bool productFontsInstalled() {
    auto& cat = qn::fonts::FontCatalogue::instance();
    return cat.isInstalled("ZUZovuvoroV") && cat.isInstalled("ZURizadide2") && cat.isInstalled("ZUZuvodurEzo");
}

// A column of n stacked fractions: content that grows with n.
CEq* tallContent(int n) {
    CEq* b = lt::box();
    // The next fraction goes into the numerator of the last one, so n = 2 gives b over a, all over
    // a; n = 0 leaves the single letter b.
    CEq* inner = b;
    for (int i = 0; i < n; ++i) {
        CEq* f = eq_make_vertical_fraction(23);
        lt::append(f->m_Array.At(1), lt::ch('a'));
        lt::append(inner, f);
        inner = f->m_Array.At(0);
    }
    lt::append(inner, lt::ch('b'));
    return b;
}

TEST(RealFontLayout, FencesTakeAGlyphBelowTheThresholdAndPartsAbove) {
    if (!productFontsInstalled()) GTEST_SKIP() << "the product fonts are not installed";
    ScopedMetrics real(nullptr);
    for (unsigned shape : {3u, 5u, 7u}) {
        unsigned prevHeight = 0;
        bool sawGlyph = false, sawParts = false;
        // Depths must ascend, because prevHeight carries the last fence height into the next
        // round.
        for (int depth : {0, 1, 6}) {
            CEqn eqn;
            CEq* t = eq_make_left(shape);
            t->m_TempAlign = 0; // the fence covers the whole body
            CEq* content = tallContent(depth);
            for (CEq* c = content->m_Child; c;) {
                // The successor is saved first, since clearing the links and appending the node
                // elsewhere loses it.
                CEq* next = c->m_Next;
                c->m_Prev = c->m_Next = nullptr;
                lt::append(t->m_Array.At(0), c);
                c = next;
            }
            // The children now belong to the template's slot; without this, disposing of the box
            // would reach them too.
            content->m_Child = nullptr;
            eq_dispose_all(content);
            lt::append(eqn.m_Root, t);
            lt::reindex(eqn.m_Root);
            CEqLayout lay(eqn);
            lay.eq_calc_all(eqn.m_Root);
            CEq* d = t->m_Array.At(1);
            CEq* body = t->m_Array.At(0);
            unsigned h = static_cast<unsigned>(d->m_Rect.bottom - d->m_Rect.top);
            float threshold = lay.sp(67, lay.level_pts(d->m_Size));
            // A height exactly at the threshold counts as assembled from parts.
            if (h < threshold) {
                sawGlyph = true;
                EXPECT_EQ(shape_single_glyph(d), 1u) << "shape " << shape << " depth " << depth;
            } else {
                sawParts = true;
                EXPECT_EQ(shape_single_glyph(d), 0u) << "shape " << shape << " depth " << depth;
                EXPECT_EQ(shape_stretch_idx(d), 0u);
            }
            EXPECT_GE(h, static_cast<unsigned>(body->m_Rect.bottom - body->m_Rect.top)) << "shape " << shape;
            EXPECT_GT(d->m_Rect.right, 0);
            EXPECT_GE(h, prevHeight);
            prevHeight = h;
        }
        // Without this check the loop could pass with just one of the two branches ever taken.
        EXPECT_TRUE(sawGlyph && sawParts) << "shape " << shape;
    }
}

TEST(RealFontLayout, FractionBarSitsOnTheMathAxis) {
    if (!productFontsInstalled()) GTEST_SKIP() << "the product fonts are not installed";
    ScopedMetrics real(nullptr);
    for (short rate : {100, 300}) {
        CEqn eqn;
        eqn.m_ViewRate = eqn.m_DrawnViewRate = rate;
        CEq* f = eq_make_vertical_fraction(23);
        lt::appendText(f->m_Array.At(1), "a+b");
        lt::appendText(f->m_Array.At(0), "c");
        lt::append(eqn.m_Root, f);
        lt::reindex(eqn.m_Root);
        CEqLayout lay(eqn);
        lay.eq_calc_all(eqn.m_Root);
        CEq* bar = f->m_Array.At(2);
        double axis = lay.minus_axis(lay.font_view_size(f));
        EXPECT_GT(axis, 0.0) << "the minus sign lies above the baseline";
        double barMiddle = (bar->m_Rect.top + bar->m_Rect.bottom) * 0.5;
        // Top grows downward, so the baseline is the bar's middle plus the axis: 20.5 + 6.3 = 26.8
        // rounds to 27.
        EXPECT_EQ(f->m_Baseline, CEqLayout::nearest(barMiddle + axis));
        // Rounding moves the baseline by half a unit at most; 1e-9 absorbs floating-point error.
        EXPECT_NEAR(f->m_Baseline - barMiddle, axis, 0.5 + 1e-9);
    }
}

} // namespace
