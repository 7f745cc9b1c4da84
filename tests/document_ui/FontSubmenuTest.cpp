// The hierarchical font menu of the document window: families with several
// faces get submenus numbered from the first font submenu ID, a face item
// sets the font and its face as one undoable step, and the menus mark the
// current font and face.
#include "actions/CActionMgr.h"
#include "app/AppCommands.h"
#include "app/CEqApp.h"
#include "app/CEqPref.h"
#include "document/CEqDocument.h"
#include "document/CommandNumbers.h"
#include "foundation/Alerts.h"
#include "foundation/Clipboard.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/UStandardFontMenu.h"
#include "tests/document_ui/DocumentUiSupport.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include "ui/PaneClasses.h"
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// Families the build machines install (tools/deps.sh): DejaVu and Liberation.
constexpr const char* kSerif = "DejaVu Serif";
constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kLiberation = "Liberation Serif";
constexpr std::int16_t kHierarchical = 1;
constexpr std::int16_t kFlat = 0;
constexpr short kBold = 1;
constexpr short kItalic = 2;

class FontSubmenus : public ::testing::Test {
protected:
    void SetUp() override {
        w = dut::makeWindow();
        URegistrar::RegisterClasses(PaneClasses());
        e = w->GetEditor();
        savedOption = CEqPref::sFontMenuOption;
        CEqPref::sFontMenuOption = kHierarchical;
        bar = std::make_unique<LMenuBar>(128);
        font = bar->FetchMenu(kFontMenuID);
        ASSERT_NE(font, nullptr);
        submenus = CreateStandardFontMenu(*font, *bar, kFirstFontSubmenuID, kFontMenuHierarchical);
        ASSERT_TRUE(w->GetView()->LoadQnf(dut::qnfOf("\\B{\\C(ab)}")));
        ASSERT_TRUE(w->ProcessCommand(cmd_SelectAll));
        e->m_ActionMgr->Clear();
    }
    void TearDown() override {
        CEqPref::sFontMenuOption = savedOption;
        bar.reset();
        w->DoClose();
        qntest::ProcessEvents();
    }

    // The font menu's item of a family (0 when it has none).
    int familyItem(const std::string& family) const {
        for (int i = 1; i <= font->CountItems(); ++i)
            if (font->GetItemText(i) == family) return i;
        return 0;
    }
    LMenu* submenuOf(const std::string& family) const { return font->GetSubMenu(familyItem(family)); }
    // The synthetic command of a face item of a family's submenu.
    CommandT faceCommand(const std::string& family, const std::string& style) const {
        LMenu* sub = submenuOf(family);
        if (!sub) return 0;
        for (int i = 1; i <= sub->CountItems(); ++i)
            if (sub->GetItemText(i) == style) return sub->CommandFromIndex(i);
        return 0;
    }
    std::string fontName() {
        HString name;
        e->ed_block_get_style_font_name(name);
        return std::string(name.c_str(), std::size_t(name.length()));
    }
    // The face the characters carry (an OpenType face reads as plain through
    // the layout, which names it by its full name); -1 when they differ.
    short face() {
        short f = -2;
        collectFaces(e->m_Root, f);
        return f == -2 ? short(0) : f;
    }
    static void collectFaces(CEq* n, short& f) {
        for (; n; n = n->m_Next) {
            if (n->m_Type == EQ_CHAR) {
                const short own = (n->m_Flags & EQF_FACE) ? short(n->m_CharInfo.face) : short(0);
                f = (f == -2 || f == own) ? own : short(-1);
            }
            collectFaces(n->m_Child, f);
        }
    }
    bool marked(CommandT c) { return dut::marked(*w, c); }

    CEqFrameWnd* w = nullptr;
    CEqEdit* e = nullptr;
    std::unique_ptr<LMenuBar> bar;
    LMenu* font = nullptr;
    int submenus = 0;
    std::int16_t savedOption = 0;
};

TEST_F(FontSubmenus, FamiliesWithSeveralFacesGetSubmenusNumberedFromTheFirstID) {
    ASSERT_GT(submenus, 0);
    EXPECT_EQ(font->CountItems(), CountStandardFontMenuItems());
    // Every submenu is in the bar, held by the item of its family, in order.
    int next = kFirstFontSubmenuID;
    for (int i = 1; i <= font->CountItems(); ++i) {
        LMenu* sub = font->GetSubMenu(i);
        if (!sub) continue;
        EXPECT_EQ(sub->GetMenuID(), next);
        EXPECT_EQ(bar->FetchMenu(ResIDT(next)), sub);
        EXPECT_EQ(sub->GetTitle(), font->GetItemText(i));
        EXPECT_GT(sub->CountItems(), 1);
        ++next;
    }
    EXPECT_EQ(next - kFirstFontSubmenuID, submenus);
    EXPECT_EQ(bar->FetchMenu(ResIDT(kFirstFontSubmenuID + submenus)), nullptr);

    // The standard faces come first: plain, bold, italic, bold italic.
    for (const char* family : {kSerif, kSans, kLiberation}) {
        LMenu* sub = submenuOf(family);
        ASSERT_NE(sub, nullptr) << family << " is installed by tools/deps.sh";
        std::int16_t expected[] = {0, kBold, kItalic, kBold | kItalic};
        for (int i = 1; i <= 4; ++i) {
            std::string name;
            std::int16_t style = -1;
            ASSERT_EQ(GetFontFamilyFromMenuItem(*sub, i, name, style), qn::kNoErr);
            EXPECT_EQ(name, family) << sub->GetItemText(i);
            EXPECT_EQ(style, expected[i - 1]) << family << " " << sub->GetItemText(i);
        }
    }
    // The family names are sorted.
    for (int i = 2; i <= font->CountItems(); ++i) EXPECT_LE(font->GetItemText(i - 1), font->GetItemText(i));
}

TEST_F(FontSubmenus, ARebuildKeepsTheNumberingAndDropsTheOldSubmenus) {
    LMenu* firstBefore = bar->FetchMenu(kFirstFontSubmenuID);
    ASSERT_NE(firstBefore, nullptr);
    const std::string firstTitle = firstBefore->GetTitle();
    DeleteStandardFontMenuItems(*font, *bar);
    EXPECT_EQ(font->CountItems(), 0);
    EXPECT_EQ(bar->FetchMenu(kFirstFontSubmenuID), nullptr);
    EXPECT_EQ(CreateStandardFontMenu(*font, *bar, kFirstFontSubmenuID, kFontMenuHierarchical), submenus);
    ASSERT_NE(bar->FetchMenu(kFirstFontSubmenuID), nullptr);
    EXPECT_EQ(bar->FetchMenu(kFirstFontSubmenuID)->GetTitle(), firstTitle);
    EXPECT_EQ(font->CountItems(), CountStandardFontMenuItems());

    // Filling again over the menu as it is removes its submenus first.
    EXPECT_EQ(CreateStandardFontMenu(*font, *bar, kFirstFontSubmenuID, kFontMenuHierarchical), submenus);
    EXPECT_EQ(bar->FetchMenu(ResIDT(kFirstFontSubmenuID + submenus)), nullptr);

    // A flat menu has no submenus at all.
    DeleteStandardFontMenuItems(*font, *bar);
    EXPECT_EQ(CreateStandardFontMenu(*font, *bar, kFirstFontSubmenuID, kFontMenuFlat), 0);
    EXPECT_EQ(bar->FetchMenu(kFirstFontSubmenuID), nullptr);
    EXPECT_EQ(font->CountItems(), CountStandardFontMenuItems());
    std::string name;
    std::int16_t style = -1;
    const int serif = familyItem(kSerif);
    ASSERT_GT(serif, 0);
    ASSERT_EQ(GetFontFamilyFromMenuSelection(kFontMenuID, serif, name, style), qn::kNoErr);
    EXPECT_EQ(name, kSerif);
    EXPECT_EQ(style, 0);
}

TEST_F(FontSubmenus, ABoldFaceItemSetsFamilyAndFaceAsOneStep) {
    const std::string nameBefore = fontName();
    const short faceBefore = face();
    const CommandT bold = faceCommand(kLiberation, "Bold");
    ASSERT_LT(bold, 0);
    EXPECT_TRUE(dut::enabled(*w, bold));
    ASSERT_TRUE(w->ProcessCommand(bold));
    // The layout names the family's bold face by its full name.
    EXPECT_EQ(fontName(), "Liberation Serif Bold");
    EXPECT_EQ(face(), kBold);
    EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), 1u);
    // Undo gives back both.
    e->m_ActionMgr->Undo();
    ASSERT_TRUE(w->ProcessCommand(cmd_SelectAll));
    EXPECT_EQ(fontName(), nameBefore);
    EXPECT_EQ(face(), faceBefore);
}

TEST_F(FontSubmenus, AFaceAddressedByItsFullNameGetsTheFaceOfItsStyleWords) {
    // The condensed faces are not DejaVu Serif's own bold italic: the item
    // names the font by its full name, whose style words give the face.
    const CommandT item = faceCommand(kSerif, "Condensed Bold Italic");
    ASSERT_LT(item, 0);
    std::string name;
    std::int16_t style = -1;
    ASSERT_EQ(GetFontFamilyFromMenuSelection(SyntheticMenuID(item), SyntheticItem(item), name, style), qn::kNoErr);
    EXPECT_EQ(name, "DejaVu Serif Condensed Bold Italic");
    EXPECT_EQ(style, 0);
    ASSERT_TRUE(w->ProcessCommand(item));
    EXPECT_EQ(fontName(), "DejaVu Serif Condensed Bold Italic");
    EXPECT_EQ(face(), kBold | kItalic);
    EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), 1u);

    // Without the hierarchical preference the style stays as the item gives it.
    e->m_ActionMgr->Undo();
    ASSERT_TRUE(w->ProcessCommand(cmd_SelectAll));
    CEqPref::sFontMenuOption = kFlat;
    ASSERT_TRUE(w->ProcessCommand(item));
    EXPECT_EQ(fontName(), "DejaVu Serif Condensed Bold Italic");
    EXPECT_EQ(face(), 0);
}

TEST_F(FontSubmenus, TheStatusMarksTheFaceItemAndItsFamily) {
    // A face that is not one of the family's four: named by its full name.
    const CommandT light = faceCommand(kSans, "ExtraLight");
    ASSERT_LT(light, 0) << "fonts-dejavu-extra is installed by tools/deps.sh";
    ASSERT_TRUE(w->ProcessCommand(light));
    EXPECT_EQ(fontName(), "DejaVu Sans ExtraLight");
    EXPECT_TRUE(marked(light));
    EXPECT_FALSE(marked(faceCommand(kSans, "Bold")));
    EXPECT_EQ(font->GetItemMark(familyItem(kSans)), kCheckMark);
    EXPECT_EQ(font->GetItemMark(familyItem(kSerif)), kNoMark);

    // A standard face: the layout names it by its full name, which narrows
    // to its family's item; the editor's face then shows the face.  The old
    // marks are gone.
    ASSERT_TRUE(w->ProcessCommand(faceCommand(kLiberation, "Bold")));
    EXPECT_EQ(fontName(), "Liberation Serif Bold");
    EXPECT_FALSE(marked(light));
    EXPECT_FALSE(marked(faceCommand(kLiberation, "Bold")));
    EXPECT_EQ(font->GetItemMark(familyItem(kSans)), kNoMark);
    EXPECT_EQ(font->GetItemMark(familyItem(kLiberation)), kCheckMark);
    EXPECT_EQ(e->m_CurrentFontFace, kBold);

    // A face named by its full name is its own item again.
    const CommandT condensed = faceCommand(kSerif, "Condensed Bold Italic");
    ASSERT_TRUE(w->ProcessCommand(condensed));
    EXPECT_TRUE(marked(condensed));
    EXPECT_EQ(font->GetItemMark(familyItem(kSerif)), kCheckMark);
    EXPECT_EQ(font->GetItemMark(familyItem(kLiberation)), kNoMark);
}

TEST_F(FontSubmenus, BadSyntheticCommandsChangeNothing) {
    const std::string before = dut::content(*w);
    LMenu* sub = bar->FetchMenu(kFirstFontSubmenuID);
    ASSERT_NE(sub, nullptr);
    const CommandT bad[] = {
        SyntheticCommand(kFirstFontSubmenuID, sub->CountItems() + 1), // past the last item
        SyntheticCommand(kFirstFontSubmenuID, 0),                     // no item 0
        SyntheticCommand(ResIDT(kFirstFontSubmenuID + submenus), 1),  // no such submenu
        SyntheticCommand(ResIDT(kFirstFontSubmenuID - 1), 1),         // below the first submenu
        SyntheticCommand(kFontMenuID, font->CountItems() + 1),
    };
    for (CommandT c : bad) {
        dut::enabled(*w, c);
        EXPECT_FALSE(marked(c));
        w->ProcessCommand(c);
        EXPECT_EQ(dut::content(*w), before) << c;
        EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), 0u) << c;
    }
    // A separator is no choice either.
    font->AppendSeparator();
    const CommandT separator = SyntheticCommand(kFontMenuID, font->CountItems());
    w->ProcessCommand(separator);
    EXPECT_EQ(dut::content(*w), before);
    EXPECT_EQ(e->m_ActionMgr->GetUndoCount(), 0u);
    std::string name = "unchanged";
    std::int16_t style = 7;
    EXPECT_EQ(GetFontFamilyFromMenuSelection(kFontMenuID, font->CountItems(), name, style), kFontMenuBadItemErr);
    EXPECT_EQ(GetFontFamilyFromMenuSelection(ResIDT(kFirstFontSubmenuID + submenus), 1, name, style),
              kFontMenuNoMenuErr);
    EXPECT_EQ(GetFontFamilyFromMenuSelection(kFirstFontSubmenuID, 0, name, style), kFontMenuBadItemErr);
    // A family item that holds a submenu is not a choice of its own.
    const int holder = familyItem(kSerif);
    ASSERT_NE(font->GetSubMenu(holder), nullptr);
    EXPECT_EQ(GetFontFamilyFromMenuSelection(kFontMenuID, holder, name, style), kFontMenuBadItemErr);
    EXPECT_EQ(name, "unchanged");
    EXPECT_EQ(style, 7);
}

// A document made after fonts were installed finds them in the font menu.
TEST(FontMenuRefresh, ANewDocumentRebuildsTheFontMenuWhenFamiliesWereAdded) {
    namespace fs = std::filesystem;
    qntest::QtApp();
    const fs::path dir = fs::temp_directory_path() / ("qn-fontmenu-refresh-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::int16_t savedOption = CEqPref::sFontMenuOption;
    const std::uint8_t savedRecovery = CEqPref::sAutoRecoveryON;
    // The application installs the system clipboard and alerts and becomes
    // the top commander; the other tests of this program keep what they had.
    qn::Clipboard* savedClipboard = qn::setClipboard(nullptr);
    qn::setClipboard(savedClipboard);
    qn::AlertService* savedAlerts = qn::setAlertService(nullptr);
    qn::setAlertService(savedAlerts);
    LCommander* savedTop = LCommander::GetTopCommander();
    LCommander* savedTarget = LCommander::GetTarget();
    {
        CEqApp app(dir);
        CEqPref::sFontMenuOption = kHierarchical;
        CEqPref::sAutoRecoveryON = 0;
        app.MakeMenuBar();
        LMenu* font = LMenuBar::GetCurrentMenuBar()->FetchMenu(kFontMenuID);
        ASSERT_NE(font, nullptr);
        const std::string fixture = "QN Fixture Sans";
        auto listed = [&] {
            for (int i = 1; i <= font->CountItems(); ++i)
                if (font->GetItemText(i) == fixture) return true;
            return false;
        };
        ASSERT_FALSE(listed()) << "the fixture font is registered only here";
        const int before = app.GetFontMenuItemCount();
        // Nothing changed: a new document leaves the menu as it is.
        { CEqDocument unchanged(nullptr, nullptr); }
        EXPECT_EQ(app.GetFontMenuItemCount(), before);
        ASSERT_TRUE(qn::fonts::FontCatalogue::instance().registerFontFolder(fs::path(qntest::TestDataDir()) / "fonts"));
        { CEqDocument doc(nullptr, nullptr); }
        EXPECT_TRUE(listed());
        EXPECT_EQ(app.GetFontMenuItemCount(), before + 1);
        EXPECT_EQ(app.GetFontMenuItemCount(), font->CountItems());
    }
    CEqPref::sFontMenuOption = savedOption;
    CEqPref::sAutoRecoveryON = savedRecovery;
    qn::setClipboard(savedClipboard == &qn::defaultClipboard() ? nullptr : savedClipboard);
    qn::setAlertService(savedAlerts);
    LCommander::SetTopCommander(savedTop);
    LCommander::SwitchTarget(savedTarget);
    qntest::ProcessEvents();
    fs::remove_all(dir);
}

} // namespace
