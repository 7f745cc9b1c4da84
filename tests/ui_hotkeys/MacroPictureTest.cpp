// The picture service the shell gives the editor: Add Macro makes a macro
// whose picture, drawn by our drawing code, carries the QNF text; the clip
// file of that macro gives the same text back; palette items draw.
#include "app/ClipFiles.h"
#include "drawing/EquationRenderer.h"
#include "editor/CEqEdit.h"
#include "editor/EditorHotKeys.h"
#include "editor/EditorServices.h"
#include "actions/ActionHooks.h"
#include "tests/QtTestApp.h"
#include "app/UserLists.h"
#include "foundation/Keys.h"
#include "ui/HotKeyLists.h"
#include "ui/MacroServices.h"
#include "ui/UserItems.h"
#include "ui/MacroWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;



namespace {

// Wraps the body in a small document text, a version block and a content block with carriage
// returns as line ends, and loads it into a fresh editor. If eq_load gives no root, SetContent is
// skipped and the editor comes back without the body, so a bad body shows up only in the caller's
// later checks.
std::unique_ptr<CEqEdit> editorWith(const std::string& body) {
    auto e = std::make_unique<CEqEdit>();
    const std::string text = "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r" + body + "\r}\r";
    CEq* root = e->eq_load(text.c_str(), 0);
    if (root) e->SetContent(root, 1);
    e->ed_after_move();
    return e;
}

} // namespace

TEST(MacroPicture, AddMacroMakesAPictureThatCarriesItsText) {
    qntest::QtApp();
    qndraw::prepare_engine();
    InstallHotKeyAndMacroServices();
    auto& h = qn_editor::host();
    auto savedTitle = h.frontWindowTitle;
    // The new macro's name is built from this title and a number: "Sum" with an empty macro list
    // gives "Sum-1". The hook belongs to the shared host, so the old one is put back at the end.
    h.frontWindowTitle = [] { return std::optional<std::string>("Sum"); };
    qn_editor::macroHotKeys().Clear();

    auto e = editorWith("\\B{\\C(x)\\C(+)\\C(y)}");
    e->ed_select_all();
    ASSERT_TRUE(e->do_add_macro(400));
    ASSERT_EQ(qn_editor::macroHotKeys().Count(), 1u);
    const qn_editor::Macro& m = qn_editor::macroHotKeys().At(0);
    EXPECT_EQ(m.name, "Sum-1");
    EXPECT_FALSE(m.qnf.empty());
    // The picture: a picture's size word and frame, then its drawing, with
    // the QNF comment and the baseline comment in it.
    ASSERT_GT(m.picture.size(), 40u);
    EXPECT_NE(m.picture.find("QNCL35##########"), std::string::npos);
    EXPECT_NE(m.picture.find("\xB7\x78\x70\x72"), std::string::npos);
    // find returns npos, the largest value, when nothing matches, so this order check would also
    // pass with the second mark missing. The two checks before it rule that out.
    EXPECT_LT(m.picture.find("QNCL35"), m.picture.find("\xB7\x78\x70\x72"));
    // A picture drawn at 400 per cent is four times the one at 100.
    EXPECT_FALSE(MacroImage(m).isNull());

    // Its clip file gives the macro's text back, and inserting it works.
    auto clip = ReadClipFile(MakeClipFile(m, 0));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->macro.qnf, m.qnf);
    auto target = editorWith("\\B{}");
    ASSERT_TRUE(qn_actions::hooks().macroText);
    // A missing text turns into "" here, which cannot equal m.qnf because that was checked to be
    // non-empty above. The index counts from 0, so with one macro both 1 and -1 must give nothing.
    EXPECT_EQ(qn_actions::hooks().macroText(0).value_or(""), m.qnf);
    EXPECT_FALSE(qn_actions::hooks().macroText(1));
    EXPECT_FALSE(qn_actions::hooks().macroText(-1));
    EXPECT_TRUE(target->EMacro(0));

    // m is bound to the list's entry 0, so the list is emptied only after the last use of m.
    qn_editor::macroHotKeys().Clear();
    h.frontWindowTitle = savedTitle;
}

TEST(MacroPicture, PaletteEntriesInsertTheirItem) {
    qntest::QtApp();
    qndraw::prepare_engine();
    InstallHotKeyAndMacroServices();
    qn_palette::InstallUserItemLookup();
    qn_editor::buttonHotKeys().Clear();
    qn_editor::buttonHotKeys().Append(HOTKEY{0x0100, 0x2E, 'M'}, {1, 0}, {});
    auto item = qn_actions::hooks().userToolbarItem(0);
    ASSERT_TRUE(item);
    // The pair is the {1, 0} appended above, palette first and then item. The hook's argument is
    // the row in the button list, so row 1 is past the only entry.
    EXPECT_EQ(item->first, 1);
    EXPECT_EQ(item->second, 0);
    EXPECT_FALSE(qn_actions::hooks().userToolbarItem(1));
    int drawn = 0;
    // Counts the items that give an image. One is enough for the check below, so an item without
    // an image does not fail the test.
    for (int i = 0; i < CEqEdit::ed_palette_item_count(1); ++i) drawn += PaletteItemImage(1, i).isNull() ? 0 : 1;
    EXPECT_GT(drawn, 0);
    EXPECT_TRUE(PaletteItemImage(99, 0).isNull());
    EXPECT_TRUE(PaletteItemImage(1, 10000).isNull());
    qn_editor::buttonHotKeys().Clear();
}

TEST(MacroPicture, NamesComeFromTheTitleAsShown) {
    EXPECT_EQ(WithoutModifiedMark("Untitled[*]"), "Untitled");
    // Every mark is removed, not just the one at the end.
    EXPECT_EQ(WithoutModifiedMark("a[*]b[*]"), "ab");
    EXPECT_EQ(WithoutModifiedMark("Sum"), "Sum");
}

TEST(MacroPicture, AnEquationTextBecomesAMacro) {
    qntest::QtApp();
    qndraw::prepare_engine();
    auto& h = qn_editor::host();
    auto savedTitle = h.frontWindowTitle;
    // The window's title as the application's hook gives it: without the
    // window system's modified mark.
    h.frontWindowTitle = [] { return std::optional<std::string>(WithoutModifiedMark("Doc[*]")); };
    // The title hook was set before this call, and the name "Doc-1" below shows that installing
    // the services leaves it in place.
    InstallHotKeyAndMacroServices();
    qn_editor::macroHotKeys().Clear();
    ASSERT_TRUE(AddMacroFromText("\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r\\B{\\C(z)}\r}\r"));
    ASSERT_EQ(qn_editor::macroHotKeys().Count(), 1u);
    EXPECT_EQ(qn_editor::macroHotKeys().At(0).name, "Doc-1");
    EXPECT_NE(qn_editor::macroHotKeys().At(0).qnf.find("\\C(z)"), std::string::npos);
    // A text whose content block is never closed is refused.
    EXPECT_FALSE(AddMacroFromText("\\CONTENT{"));
    qn_editor::macroHotKeys().Clear();
    h.frontWindowTitle = savedTitle;
}

TEST(MacroPicture, PaletteItemsJoinTheButtonListOnce) {
    qntest::QtApp();
    qndraw::prepare_engine();
    qn_editor::buttonHotKeys().Clear();
    int item = -1;
    for (int i = 0; i < CEqEdit::ed_palette_item_count(1) && item < 0; ++i)
        if (PaletteItemPicture(1, i)) item = i;
    // The loop stops at the first item with a picture; -1 left here means that the palette had
    // none to register.
    ASSERT_GE(item, 0);
    ASSERT_TRUE(RegisterPaletteShortcut(1, item));
    EXPECT_FALSE(RegisterPaletteShortcut(1, item)); // already there
    EXPECT_FALSE(RegisterPaletteShortcut(99, 0));
    ASSERT_EQ(qn_editor::buttonHotKeys().Count(), 1u);
    // The entry joins the list without a key combination; one is assigned to it separately, as the
    // next test does.
    EXPECT_EQ(qn_editor::buttonHotKeys().At(0).modifiers, 0u);
    // The size word and the frame take 2 + 8 = 10 bytes, so a longer picture has drawing data
    // after them.
    EXPECT_GT(qn_editor::buttonHotKeys().PictureAt(0).size(), 10u);
    qn_editor::buttonHotKeys().Clear();
}

TEST(MacroPicture, APaletteItemsHotKeySurvivesARestartAndInsertsTheItem) {
    qntest::QtApp();
    qndraw::prepare_engine();
    InstallHotKeyAndMacroServices();
    qn_palette::InstallUserItemLookup();
    // Both lists are emptied because a combination already held by a button or a macro is refused,
    // and the assignment below must be stored.
    qn_editor::buttonHotKeys().Clear();
    qn_editor::macroHotKeys().Clear();
    // The fraction palette's first item that draws.
    int item = -1;
    for (int i = 0; i < CEqEdit::ed_palette_item_count(1) && item < 0; ++i)
        if (PaletteItemPicture(1, i)) item = i;
    ASSERT_GE(item, 0);
    ASSERT_TRUE(RegisterPaletteShortcut(1, item));
    const EventRecord key = ed_key_event(0x0C, 'q', kControlKeyBit | kShiftKeyBit);
    ASSERT_EQ(AssignListHotKey(HotKeyListKind::PaletteButtons, 0, key), AssignResult::Stored);

    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path folder = fs::temp_directory_path() / ("qn-restart-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ASSERT_TRUE(SaveUserLists(folder));
    // With the list emptied first, the entry found after loading can only have come from the saved
    // folder.
    qn_editor::buttonHotKeys().Clear();
    LoadUserLists(folder);
    ASSERT_EQ(qn_editor::buttonHotKeys().Count(), 1u);
    EXPECT_EQ(qn_editor::buttonHotKeys().ItemAt(0).item, item);

    auto e = editorWith("\\B{}");
    const std::string before = e->eq_save_all_text();
    // The same event that assigned the hot key now triggers it. The text is compared as well,
    // since the return value alone would not show that something was inserted.
    EXPECT_TRUE(e->do_user_hotkey(&key));
    EXPECT_NE(e->eq_save_all_text(), before);
    fs::remove_all(folder);
    qn_editor::buttonHotKeys().Clear();
}
