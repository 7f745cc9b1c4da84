// Fonts made usable while the program runs: a family keeps its number, and
// the PostScript font an export names for it follows the face it is now drawn
// with (the face whose outlines the export embeds).
#include <gtest/gtest.h>

#include <filesystem>

#include "export/PsFontNames.h"
#include "platform/fonts/FontCatalogue.h"
#include "tests/TestPaths.h"

namespace {

constexpr const char* kGrowingFamily = "QN Fixture Serif";
constexpr uint16_t kBoldBits = 1;

std::filesystem::path growingFolder(const char* face) {
    return std::filesystem::path(qntest::TestDataDir()) / "fontchange" / face;
}

TEST(PsFontChange, TheNamedFontFollowsTheFacesInstalled) {
    auto& catalogue = qn::fonts::FontCatalogue::instance();
    ASSERT_FALSE(catalogue.isInstalled(kGrowingFamily)) << "the family is registered only here";
    // Regular alone: bold is the regular made bolder.
    ASSERT_TRUE(catalogue.registerFontFolder(growingFolder("regular")));
    const qn::fonts::FamilyNumber family = catalogue.findFamily(kGrowingFamily);
    ASSERT_NE(family, qn::fonts::kInvalidFamily);
    const qn::exporter::PsFont before = qn::exporter::ps_font(family, kBoldBits);
    EXPECT_EQ(before.name, "QNFixtureSerif-Regular");
    EXPECT_TRUE(before.syntheticBold);
    // Its bold face comes in.
    ASSERT_TRUE(catalogue.registerFontFolder(growingFolder("bold")));
    const qn::exporter::PsFont& after = qn::exporter::ps_font(family, kBoldBits);
    EXPECT_EQ(after.name, "QNFixtureSerif-Bold");
    EXPECT_FALSE(after.syntheticBold);
}

} // namespace
