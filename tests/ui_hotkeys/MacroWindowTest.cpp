// The macro window: its grid arithmetic, renaming, moving and deleting
// macros, the window built from its layout, and drag data that names
// macros only within range and equations only by this run's token.
#include "app/AppClassRegistry.h"
#include "app/CEqPref.h"
#include "document/DocumentClasses.h"
#include "document/DragData.h"
#include "editor/EditorHotKeys.h"
#include "export/FileFormats.h"
#include "foundation/Alerts.h"
#include "model/ModelHooks.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/UScrap.h"
#include "tests/QtTestApp.h"
#include "tests/ui_hotkeys/CountingAlerts.h"
#include "ui/MacroGrid.h"
#include "ui/MacroServices.h"
#include "document/WheelRouting.h"
#include "ui/MacroWindow.h"
#include "ui/PaneClasses.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>

namespace {

using qnhotkey_test::CountingAlerts;

qn_editor::Macro a_macro(const std::string& name, const std::string& qnf = "\\B{\\C(x)}") {
    qn_editor::Macro m;
    m.name = name;
    m.qnf = qnf;
    m.picture = std::string("\x00\x20\x00\x00\x00\x00\x01\x90\x02\x00", 10);
    return m;
}

void fill(std::initializer_list<const char*> names) {
    qn_editor::macroHotKeys().Clear();
    for (const char* n : names) qn_editor::macroHotKeys().Append(a_macro(n));
}

} // namespace

TEST(MacroGrid, CellsColumnsAndWidthSnapping) {
    const MacroGridShape s = MacroGridFor(330, 7);
    EXPECT_EQ(s.columns, 3);
    EXPECT_EQ(s.rows, 3);
    EXPECT_EQ(MacroGridFor(330, 0).rows, 0);
    EXPECT_EQ(MacroGridFor(50, 2).columns, 1);
    EXPECT_EQ(SnapMacroWidthChange(60), 110);
    EXPECT_EQ(SnapMacroWidthChange(40), 0);
    EXPECT_EQ(SnapMacroWidthChange(-60), 0);
    EXPECT_EQ(SnapMacroWidthChange(-170), -110);
    EXPECT_EQ(SnapMacroWidthChange(220), 220);
}

TEST(MacroGrid, NamesCountAndListOperations) {
    auto width = [](const std::string&) { return 10; };
    int reached = 0;
    EXPECT_EQ(FitMacroName("abcdefgh", 50, width, &reached), "abcd...");
    EXPECT_EQ(reached, 50);
    EXPECT_EQ(FitMacroName("abc", 50, width), "abc");
    EXPECT_EQ(FitMacroName("\xC3\xA9\xC3\xA9\xC3\xA9", 25, width), "\xC3\xA9\xC3\xA9...");
    EXPECT_EQ(MacroCountText(0, "macro", "macros"), "0 macro");
    EXPECT_EQ(MacroCountText(1, "macro", "macros"), "1 macro");
    EXPECT_EQ(MacroCountText(2, "macro", "macros"), "2 macros");

    fill({"A", "B", "C"});
    auto& list = qn_editor::macroHotKeys();
    EXPECT_EQ(RenameMacro(list, 0, "A"), RenameResult::Unchanged);
    EXPECT_EQ(RenameMacro(list, 0, "B"), RenameResult::Duplicate);
    EXPECT_EQ(RenameMacro(list, 0, ""), RenameResult::Empty);
    EXPECT_EQ(RenameMacro(list, 0, std::string("a\0b", 3)), RenameResult::Unusable);
    EXPECT_EQ(RenameMacro(list, 0, std::string(256, 'n')), RenameResult::Unusable);
    EXPECT_EQ(RenameMacro(list, 9, "Z"), RenameResult::NoMacro);
    EXPECT_EQ(RenameMacro(list, 0, "../x"), RenameResult::Renamed);
    EXPECT_EQ(list.At(0).name, "../x");
    EXPECT_FALSE(MoveMacro(list, 0, true));
    EXPECT_TRUE(MoveMacro(list, 0, false));
    EXPECT_EQ(list.At(0).name, "B");
    EXPECT_EQ(list.At(1).name, "../x");
    EXPECT_FALSE(MoveMacro(list, 2, false));
    list.Clear();
}

TEST(MacroDragData, RangeCheckedItemsAndTokens) {
    qntest::QtApp();
    // The picture travels under the MIME type the file formats give PICT, as
    // in the program, where the clipboard is installed with them at start.
    UScrap::Install(file_formats::ClipboardFlavors());
    ASSERT_FALSE(MimeTypeForFlavor(qn_fourcc("PICT")).empty());
    fill({"A", "B"});
    std::unique_ptr<QMimeData> d(MakeMacroDragData(1));
    ASSERT_TRUE(d);
    auto index = MacroOfDragItem(*d);
    ASSERT_TRUE(index);
    EXPECT_EQ(*index, 1u);
    // The handed-out picture's frame is a quarter of the stored one.
    const QByteArray pict = d->data(QString::fromStdString(MimeTypeForFlavor(qn_fourcc("PICT"))));
    ASSERT_EQ(pict.size(), 512 + 10);
    EXPECT_EQ(std::uint8_t(pict[512 + 6]), 0x00);
    EXPECT_EQ(std::uint8_t(pict[512 + 7]), 0x64); // 400 / 4
    EXPECT_FALSE(MakeMacroDragData(2));
    // Items that name no macro.
    QMimeData forged;
    const QString qncp = QString::fromStdString(MimeTypeForFlavor(qn_fourcc("qncp")));
    forged.setData(qncp, QByteArray("\x05\x00\x00\x00", 4));
    EXPECT_FALSE(MacroOfDragItem(forged));
    forged.setData(qncp, QByteArray("\x01\x00\x00", 3));
    EXPECT_FALSE(MacroOfDragItem(forged));
    forged.setData(qncp, QByteArray("\xFF\xFF\xFF\xFF", 4));
    EXPECT_FALSE(MacroOfDragItem(forged));
    // An equation drag whose token this run did not hand out is no drag of ours.
    QMimeData equation;
    equation.setData(QString::fromStdString(DragTokenMime()), QByteArray("guessed-token"));
    EXPECT_FALSE(IsOwnEquationDrag(equation));
    qn_editor::macroHotKeys().Clear();
}

TEST(MacroWindow, BuiltFromItsLayoutAndEditsTheList) {
    qntest::QtApp();
    URegistrar::RegisterClasses(PaneClasses());
    InstallHotKeyAndMacroServices();
    CountingAlerts alerts;
    fill({"A", "B", "C"});
    CMathClipWindow* w = MacroWindow(true);
    ASSERT_NE(w, nullptr);
    CClipWindowList* grid = w->Grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Shape().columns, 3);
    EXPECT_EQ(w->SelectedMacro(), 1);
    // A click after the last macro selects nothing.
    EXPECT_EQ(grid->CellAt(5, 150), 0);
    EXPECT_EQ(grid->CellAt(115, 5), 2);
    EXPECT_FALSE(grid->SelectCell(4));

    // Widening by 60 adds a column, by 40 nothing; narrowing by 60 keeps the
    // width, by 170 takes a column away.
    const int height = w->ContentWidget()->height();
    const int below = w->FindPaneByID(3002)->GetFrame().top();
    auto resize = [&](int dw) {
        w->ResizeContentTo(w->ContentWidget()->width() + dw, height + 20);
        w->LayoutPanes();
        return w->ContentWidget()->width();
    };
    // The grid's scroll bar takes 12 pixels beside the cells.
    EXPECT_EQ(resize(60), 452);
    EXPECT_EQ(grid->Shape().columns, 4);
    EXPECT_EQ(w->FindPaneByID(3002)->GetFrame().top(), below + 20); // the panes below follow the bottom
    EXPECT_EQ(resize(40), 452);
    EXPECT_EQ(resize(-60), 452);
    EXPECT_EQ(resize(-170), 342);
    EXPECT_EQ(grid->Shape().columns, 3);

    // More macros than the grid shows: its scroller (6002) and the wheel
    // route step a row at a time and stop at the last rows.
    fill({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O"});
    grid->MacrosChanged();
    ASSERT_NE(w->Scroller(), nullptr);
    const int visible = grid->GetFrame().height() / kMacroCellHeight;
    const int rows = (15 + 2) / 3;
    ASSERT_GT(rows, visible);
    grid->ShowCell(1);
    EXPECT_EQ(grid->TopRow(), 0);
    ASSERT_TRUE(bool(wheelWindows().scrollMacroList));
    wheelWindows().scrollMacroList(kPartDownOrRight);
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_EQ(grid->CellAt(5, 5), 4);
    for (int i = 0; i < 10; ++i) wheelWindows().scrollMacroList(kPartDownOrRight);
    EXPECT_EQ(grid->TopRow(), rows - visible);
    wheelWindows().scrollMacroList(kPartUpOrLeft);
    EXPECT_EQ(grid->TopRow(), rows - visible - 1);
    // A macro added at the end is scrolled into view.
    grid->ShowCell(1);
    grid->ShowCell(15);
    EXPECT_EQ(grid->TopRow(), rows - visible);
    fill({"A", "B", "C"});
    grid->MacrosChanged();
    EXPECT_EQ(grid->TopRow(), 0);

    // Move the first macro right: it is second, and selected there.
    w->ListenToMessage(msg_MoveMacroRight, nullptr);
    EXPECT_EQ(qn_editor::macroHotKeys().At(1).name, "A");
    EXPECT_EQ(w->SelectedMacro(), 2);

    // Rename through the name field: a taken name is refused with a message.
    auto* name = dynamic_cast<LEditText*>(w->FindPaneByID(3000));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetDescriptor(), "A");
    name->SetDescriptor("B");
    w->ListenToMessage(msg_RenameMacro, nullptr);
    EXPECT_EQ(alerts.shown, 1);
    EXPECT_EQ(qn_editor::macroHotKeys().At(1).name, "A");
    name->SetDescriptor("../x");
    w->ListenToMessage(msg_RenameMacro, nullptr);
    EXPECT_EQ(qn_editor::macroHotKeys().At(1).name, "../x");

    // Delete: cancelled, then confirmed; the cell before is selected.
    alerts.answer = 2;
    w->ListenToMessage(msg_DeleteMacro, nullptr);
    EXPECT_EQ(qn_editor::macroHotKeys().Count(), 3u);
    alerts.answer = 1;
    w->ListenToMessage(msg_DeleteMacro, nullptr);
    ASSERT_EQ(qn_editor::macroHotKeys().Count(), 2u);
    EXPECT_EQ(w->SelectedMacro(), 1);
    // A dropped item that names another macro deletes nothing.
    std::int32_t other = 1;
    w->ListenToMessage(68200, &other);
    EXPECT_EQ(qn_editor::macroHotKeys().Count(), 2u);
    EXPECT_EQ(w->FindPaneByID(3002)->GetDescriptor(), "2 macros");

    // An equation dropped with a forged token makes no macro.
    QMimeData forged;
    forged.setData(QString::fromStdString(DragTokenMime()), QByteArray("nope"));
    forged.setData(QString::fromStdString(MimeTypeForFlavor(qn_fourcc("QNFM"))), QByteArray("\\B{\\C(z)}"));
    EXPECT_FALSE(grid->ReceiveEquationDrop(forged));
    EXPECT_EQ(qn_editor::macroHotKeys().Count(), 2u);

    // The show command shows and hides it and keeps its shown flag; the close
    // box hides it and clears the flag; closing at quit keeps the flag.
    ToggleMacroWindow(nullptr);
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ(CEqPref::sFloatWinState[kFloatMacroWindow], 1);
    w->AttemptClose();
    EXPECT_EQ(CEqPref::sFloatWinState[kFloatMacroWindow], 1);
    ToggleMacroWindow(nullptr);
    EXPECT_TRUE(w->IsVisible());
    w->ProcessCommand(cmd_Close);
    EXPECT_FALSE(w->IsVisible());
    EXPECT_EQ(CEqPref::sFloatWinState[kFloatMacroWindow], 0);
    EXPECT_EQ(MacroWindow(false), w); // hidden, never destroyed
    CEqPref::sFloatWinState[kFloatMacroWindow] = 1;
    qn_editor::macroHotKeys().Clear();
}

namespace {

class RecordedAlerts : public qn::AlertService {
public:
    RecordedAlerts() : m_Previous(qn::setAlertService(this)) {}
    ~RecordedAlerts() override { qn::setAlertService(m_Previous); }
    RecordedAlerts(const RecordedAlerts&) = delete;
    RecordedAlerts& operator=(const RecordedAlerts&) = delete;
    short showAlert(const qn::AlertRequest& r) override {
        texts.push_back(r.params[0]);
        return 1;
    }
    std::vector<std::string> texts;

private:
    qn::AlertService* m_Previous;
};

} // namespace

// Many macros, three of them damaged (a bracket missing): the window draws
// only the cells it shows, when it shows them, and tells the damaged ones it
// drew in one alert naming them, once, however often they are drawn again.
TEST(MacroWindow, PicturesWaitForTheirCellsAndDamagedMacrosAreToldOnce) {
    qntest::QtApp();
    URegistrar::RegisterClasses(PaneClasses());
    InstallHotKeyAndMacroServices();
    auto& hooks = qn_model::hooks();
    const auto savedHook = hooks.malformedTextAlert;
    // As the application reports a damaged text.
    hooks.malformedTextAlert = [] { CautionAlertToUser(201, 30, 129); };
    RecordedAlerts alerts;
    qn_editor::macroHotKeys().Clear();
    const int count = 90;
    for (int i = 0; i < count; ++i) {
        const bool damaged = i == 0 || i == 2 || i == count - 1;
        qn_editor::macroHotKeys().Append(a_macro("M" + std::to_string(i), damaged ? "\\B{\\C(x)\\C(y)\\C(z)" : "\\B{\\C(y)}"));
    }
    CMathClipWindow* w = MacroWindow(true);
    ASSERT_NE(w, nullptr);
    CClipWindowList* grid = w->Grid();
    grid->MacrosChanged();
    EXPECT_EQ(grid->DrawnPictures(), 0);
    auto draw = [&] {
        QImage image(grid->GetFrame().size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        grid->DrawSelf(painter);
        painter.end();
        QCoreApplication::processEvents(); // the alert comes after the drawing
    };
    draw();
    const int drawn = grid->DrawnPictures();
    EXPECT_GT(drawn, 2);
    EXPECT_LT(drawn, count);
    ASSERT_EQ(alerts.texts.size(), 1u);
    const std::string& text = alerts.texts[0];
    EXPECT_NE(text.find("\"M0\", \"M2\""), std::string::npos) << text;
    EXPECT_EQ(text.find("M" + std::to_string(count - 1)), std::string::npos) << text;
    draw();
    grid->ShowCell(count);
    draw();
    ASSERT_EQ(alerts.texts.size(), 2u);
    EXPECT_NE(alerts.texts[1].find("\"M" + std::to_string(count - 1) + "\""), std::string::npos) << alerts.texts[1];
    EXPECT_EQ(alerts.texts[1].find("\"M0\""), std::string::npos) << alerts.texts[1];
    hooks.malformedTextAlert = savedHook;
    qn_editor::macroHotKeys().Clear();
    grid->MacrosChanged();
}

// Fonts made usable while the window is open: the cells' pictures drawn with
// the fonts before are drawn again, each when it is next shown.
TEST(MacroWindow, PicturesAreDrawnAgainWhenTheInstalledFontsChange) {
    qntest::QtApp();
    URegistrar::RegisterClasses(PaneClasses());
    InstallHotKeyAndMacroServices();
    auto& hooks = qn_model::hooks();
    const auto savedGeneration = hooks.fontsGeneration;
    std::uint64_t fonts = 7;
    hooks.fontsGeneration = [&fonts] { return fonts; };
    qn_editor::macroHotKeys().Clear();
    for (const char* name : {"A", "B", "C"}) qn_editor::macroHotKeys().Append(a_macro(name));
    CMathClipWindow* w = MacroWindow(true);
    ASSERT_NE(w, nullptr);
    CClipWindowList* grid = w->Grid();
    grid->MacrosChanged();
    for (int cell = 1; cell <= 3; ++cell) grid->CellPicture(cell);
    EXPECT_EQ(grid->DrawnPictures(), 3);
    grid->CellPicture(2);
    EXPECT_EQ(grid->DrawnPictures(), 3) << "kept while the fonts stay the same";
    ++fonts;
    grid->CellPicture(2);
    EXPECT_EQ(grid->DrawnPictures(), 1) << "pictures drawn with the fonts before were kept";
    hooks.fontsGeneration = savedGeneration;
    qn_editor::macroHotKeys().Clear();
    grid->MacrosChanged();
}
