// Fonts made usable while the program runs: a family keeps its number when
// the installed fonts change, but may then draw with another face; glyphs
// drawn with the face before are not laid again after, and the application's
// font list names the new faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "layout/NodeFont.h"

#include "platform/fonts/FontCatalogue.h"
#include "platform/graphics/GrafPort.h"
#include "platform/graphics/Surface.h"
#include "tests/TestPaths.h"

namespace {

constexpr const char* kServedFamily = "QN Fixture Serif";
constexpr int16_t kBoldFace = 1;

std::filesystem::path servedFolder(const char* face) {
    return std::filesystem::path(qntest::TestDataDir()) / "fontchange" / face;
}

// The pixels of bold "nM" drawn with the family on a fresh surface.
std::vector<qn::graphics::Pixel> drawnBold(qn::fonts::FamilyNumber family) {
    const qn::graphics::PixelRect bounds{0, 0, 96, 48};
    auto surface = qn::graphics::Surface::create(bounds);
    qn::graphics::GrafPort port(surface.get());
    port.foreColor = {65535, 65535, 65535};
    port.paintRect(bounds);
    port.foreColor = {0, 0, 0};
    port.textFont.family = family;
    port.textFont.face = kBoldFace;
    port.textFont.size = 32;
    port.moveTo(4, 36);
    port.drawText("nM", 2);
    std::vector<qn::graphics::Pixel> pixels;
    for (int y = bounds.top; y < bounds.bottom; ++y)
        for (int x = bounds.left; x < bounds.right; ++x) pixels.push_back(surface->pixel(x, y));
    return pixels;
}

// Drawn by a thread that kept no glyph of its own yet.
std::vector<qn::graphics::Pixel> drawnFresh(qn::fonts::FamilyNumber family) {
    std::vector<qn::graphics::Pixel> pixels;
    std::thread([&] { pixels = drawnBold(family); }).join();
    return pixels;
}

bool listed(const std::string& fullName) {
    const std::vector<std::string>& list = qn_layout::application_font_list();
    return std::find(list.begin(), list.end(), fullName) != list.end();
}

TEST(FontChange, NothingDrawnOrListedBeforeTheFontsChangedIsServedAfter) {
    auto& catalogue = qn::fonts::FontCatalogue::instance();
    ASSERT_FALSE(catalogue.isInstalled(kServedFamily)) << "the family is registered only here";
    EXPECT_FALSE(listed(std::string(kServedFamily) + " Bold")); // the list is made now
    // The family with its regular face alone: bold is made from the regular.
    ASSERT_TRUE(catalogue.registerFontFolder(servedFolder("regular")));
    const qn::fonts::FamilyNumber family = catalogue.findFamily(kServedFamily);
    ASSERT_NE(family, qn::fonts::kInvalidFamily);
    const auto before = drawnBold(family);
    EXPECT_EQ(before, drawnFresh(family));
    // Its own bold face comes in: the same number now draws from it.
    ASSERT_TRUE(catalogue.registerFontFolder(servedFolder("bold")));
    ASSERT_EQ(catalogue.findFamily(kServedFamily), family);
    const auto after = drawnBold(family);
    EXPECT_NE(after, before) << "the glyphs of the face before were laid";
    EXPECT_EQ(after, drawnFresh(family));
    EXPECT_TRUE(listed(std::string(kServedFamily) + " Bold")) << "the font list made before the change";
}

} // namespace
