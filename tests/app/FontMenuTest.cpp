// The application's font menu: made from the installed families, with the
// faces of each family as submenus when the font-menu preference asks for
// it, and made again without leaving old submenus behind.
#include "tests/QtTestApp.h"

#include "app/AppCommands.h"
#include "app/CEqApp.h"
#include "layout/NodeFont.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/UStandardFontMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::int16_t kFlatOption = 0;
constexpr std::int16_t kHierarchicalOption = 1;

// Every test starts with a CEqApp over a directory named after the process ID and with the font
// menu already built as submenus. The bar and font pointers own nothing; the tests use them only
// while the app lives.
class AppFontMenu : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        dir = fs::temp_directory_path() / ("qn-app-fontmenu-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Taken before CEqApp is constructed, because its constructor reads the preferences and
        // may change the static option. TearDown puts this value back for the tests that follow.
        savedOption = CEqPref::sFontMenuOption;
        app = std::make_unique<CEqApp>(dir);
        // After the preferences are read.
        CEqPref::sFontMenuOption = kHierarchicalOption;
        app->MakeMenuBar();
        bar = LMenuBar::GetCurrentMenuBar();
        ASSERT_NE(bar, nullptr);
        font = bar->FetchMenu(kFontMenuID);
        ASSERT_NE(font, nullptr);
    }
    void TearDown() override {
        CEqPref::sFontMenuOption = savedOption;
        // The app goes first, then pending events are run, and only then is its directory removed,
        // so that neither finds it missing.
        app.reset();
        qntest::ProcessEvents();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<CEqApp> app;
    LMenuBar* bar = nullptr;
    LMenu* font = nullptr;
    std::int16_t savedOption = 0;
};

TEST_F(AppFontMenu, HierarchicalMenuHasSubmenusFromTheFirstID) {
    const int submenus = app->GetFontSubmenuCount();
    ASSERT_GT(submenus, 0);
    EXPECT_EQ(app->GetFontMenuItemCount(), font->CountItems());
    EXPECT_EQ(font->CountItems(), CountStandardFontMenuItems());
    ASSERT_NE(bar->FetchMenu(kFirstFontSubmenuID), nullptr);
    // Submenu IDs are numbered upwards from kFirstFontSubmenuID. With 3 submenus the last is first
    // + 2, and first + 3 must fetch nothing.
    ASSERT_NE(bar->FetchMenu(ResIDT(kFirstFontSubmenuID + submenus - 1)), nullptr);
    EXPECT_EQ(bar->FetchMenu(ResIDT(kFirstFontSubmenuID + submenus)), nullptr);

    // Made again: the same numbering and counts.
    app->MakeQuillnoteFontMenu();
    EXPECT_EQ(app->GetFontSubmenuCount(), submenus);
    EXPECT_EQ(app->GetFontMenuItemCount(), font->CountItems());
    EXPECT_EQ(font->CountItems(), CountStandardFontMenuItems());
    EXPECT_EQ(bar->FetchMenu(ResIDT(kFirstFontSubmenuID + submenus)), nullptr);
    // The menu was just rebuilt and no font was installed or removed since, so there is nothing to
    // refresh.
    EXPECT_FALSE(app->RefreshFontMenuIfChanged());

    // Flat: every submenu is gone from the bar.
    CEqPref::sFontMenuOption = kFlatOption;
    app->MakeQuillnoteFontMenu();
    EXPECT_EQ(app->GetFontSubmenuCount(), 0);
    EXPECT_EQ(bar->FetchMenu(kFirstFontSubmenuID), nullptr);
    EXPECT_EQ(font->CountItems(), CountStandardFontMenuItems());
}

TEST_F(AppFontMenu, ASingleItemIsKeptAndTheOpenTypeNamesAreListedSorted) {
    // The menu is emptied and given one item of its own. The rebuild must add the standard items
    // after it, so the total is one more than the standard count.
    DeleteStandardFontMenuItems(*font, *bar);
    font->AppendCommand("Placeholder", 0);
    app->MakeQuillnoteFontMenu();
    EXPECT_EQ(font->GetItemText(1), "Placeholder");
    EXPECT_EQ(font->CountItems(), 1 + CountStandardFontMenuItems());
    EXPECT_EQ(app->GetFontMenuItemCount(), font->CountItems());

    const std::vector<std::string>& names = qn_layout::application_font_list();
    // Order is checked first because binary_search means nothing on an unsorted list. The lookup
    // after it needs Liberation Serif Bold to be among the fonts the application finds.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), std::string("Liberation Serif Bold")));
}

} // namespace
