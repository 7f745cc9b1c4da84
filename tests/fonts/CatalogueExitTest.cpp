#include <gtest/gtest.h>

#include <cstdlib>

#include <fontconfig/fontconfig.h>

#include "platform/fonts/FontCatalogue.h"

namespace {

// What another user of fontconfig in the process holds until it is torn down
// itself: Qt keeps sorted fallback sets and Cairo its font faces, both of
// which point into fontconfig's caches.
FcFontSet* gHeldByAnotherLibrary = nullptr;

void EndWhileAnotherLibraryHoldsTheCaches() {
    // The catalogue is made first, as the editor's start makes it.
    (void)qn::fonts::FontCatalogue::instance().fallbackFamily(U'\u4E00');
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    gHeldByAnotherLibrary = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!gHeldByAnotherLibrary || gHeldByAnotherLibrary->nfont == 0) std::exit(2);
    std::exit(0);
}

} // namespace

// A logout ends the editor while Qt and Cairo still hold fontconfig's caches:
// the program must end as it was told, not abort in fontconfig's clean-up.
TEST(CatalogueExit, TheProgramEndsCleanlyWhileOtherLibrariesHoldFontconfigsCaches) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndWhileAnotherLibraryHoldsTheCaches(), testing::ExitedWithCode(0), "");
}
