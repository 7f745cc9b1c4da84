// Every palette cell through real mouse events: a press on the top button
// opens the pop-up, a click at the cell's centre inserts exactly what the
// editor's palette entry inserts for (palette, cell) into an empty equation;
// an empty cell inserts nothing.  The same through torn-off palettes.
#include <gtest/gtest.h>

#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "actions/CActionMgr.h"
#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "foundation/Alerts.h"
#include "platform/framework/URegistrar.h"
#include "tests/QtTestApp.h"
#include "tests/ui_palettes/PaletteTestApp.h"
#include "ui/CPopButtonList.h"
#include "ui/CTearOffWindow.h"
#include "ui/PaletteGeometry.h"
#include "ui/PalettePopup.h"
#include "ui/UserItems.h"
#include "app/CEqPref.h"

#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <stdexcept>
#include <QTimer>

#include <memory>
#include <string>

QNTEST_QT_LEAK_SUPPRESSIONS

using namespace qn_palette;

namespace {

// What the editor's palette entry leaves in an empty equation.
std::string expectedAfter(int palette, int item) {
    auto e = std::make_unique<CEqEdit>();
    e->ed_calc();
    e->ed_after_move();
    if (palette < kFirstSymbolPalette)
        e->ETemplate(short(palette), short(item));
    else
        e->ESymbol(short(palette), short(item));
    return ContentOf(*e);
}

class PaletteClicks : public ::testing::Test {
protected:
    void SetUp() override {
        StartPaletteApp();
        mPrevAlerts = qn::setAlertService(&alerts);
        w = CEqFrameWnd::Create(nullptr);
        w->Show();
        qntest::ProcessEvents();
        mEmpty = content();
        // Items that ask first are cancelled, in the window as in the expectation.
        mPrevDialogs = qn_editor::setDialogService(&mCancel);
        // The preferences item asks the host to open the preferences dialog: counted here.
        mPrevOpenPreferences = qn_editor::host().openPreferences;
        qn_editor::host().openPreferences = [this](int tab) {
            ++preferencesOpened;
            preferencesTab = tab;
        };
    }
    void TearDown() override {
        qn_editor::host().openPreferences = mPrevOpenPreferences;
        qn_editor::setDialogService(mPrevDialogs);
        CloseAllTornOffPalettes();
        w->DoClose();
        qntest::ProcessEvents();
        qn::setAlertService(mPrevAlerts);
        UserItems::Shared().Clear();
    }
    // Back to the empty equation the window started with: every edit undone.
    void clear() {
        CEqEdit* e = w->GetEditor();
        for (int k = 0; k < 1000 && e->m_ActionMgr->Undo(); ++k) {
        }
        w->GetView()->UpdateAfterEdit();
        ASSERT_EQ(content(), mEmpty);
    }
    std::string content() { return ContentOf(*w->GetEditor()); }

    // Presses top button `palette` of its row and, once the pop-up is up,
    // clicks at the centre of `cell` with `mods`.
    void clickCell(int palette, int cell, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        CPopButtonList* row = PaletteRowOf(w, palette);
        ASSERT_NE(row, nullptr);
        QWidget* rw = row->GetWidget();
        bool clicked = false;
        QTimer::singleShot(0, [&] {
            PalettePopup* popup = PalettePopup::Current();
            if (!popup) return;
            EXPECT_EQ(popup->Palette(), palette);
            QTest::mouseClick(popup, Qt::LeftButton, mods, popup->CellCentre(cell));
            clicked = true;
        });
        const QRect b = row->ButtonRect(palette % kPalettesPerRow);
        QTest::mousePress(rw, Qt::LeftButton, Qt::NoModifier, b.center());
        QTest::mouseRelease(rw, Qt::LeftButton, Qt::NoModifier, b.center());
        EXPECT_TRUE(clicked);
    }

    CEqFrameWnd* w = nullptr;
    std::string mEmpty;
    CountingAlerts alerts;
    qn_editor::DialogService mCancel;
    int preferencesOpened = 0;
    int preferencesTab = 0;

private:
    decltype(qn_editor::host().openPreferences) mPrevOpenPreferences;
    qn::AlertService* mPrevAlerts = nullptr;
    qn_editor::DialogService* mPrevDialogs = nullptr;
};

} // namespace

TEST_F(PaletteClicks, EveryCellOfEveryPopupInsertsWhatTheEditorEntryInserts) {
    int cells = 0;
    for (int p = 0; p < kPaletteCount; ++p) {
        for (int i = 0; i < ItemCount(p); ++i) {
            SCOPED_TRACE(std::to_string(p) + "/" + std::to_string(i));
            clear();
            const std::string before = content();
            const int beeps = alerts.beeps;
            clickCell(p, i);
            if (IsEmptyCell(p, i)) {
                EXPECT_EQ(content(), before);
                EXPECT_EQ(alerts.beeps, beeps + 1);
            } else {
                EXPECT_EQ(content(), expectedAfter(p, i));
            }
            ++cells;
        }
    }
    EXPECT_EQ(cells, 989);
    // The spaces palette's last cell opens the preferences.
    EXPECT_EQ(preferencesOpened, 2); // the window's and the expectation's
    EXPECT_EQ(preferencesTab, 4); // the spacing tab
}

TEST_F(PaletteClicks, FractionCellThenTypingFillsItsSlot) {
    clear();
    clickCell(1, 0);
    ASSERT_NE(content(), "");
    QTest::keyClick(w->GetView()->GetWidget(), Qt::Key_A);
    EXPECT_NE(content().find("a"), std::string::npos);
}

TEST_F(PaletteClicks, ACommandReleaseRegistersTheItemOnceAndInsertsNothing) {
    clear();
    const std::string before = content();
    clickCell(20, 5, Qt::ControlModifier);
    EXPECT_EQ(content(), before);
    ASSERT_EQ(UserItems::Shared().Count(), 1);
    EXPECT_EQ(UserItems::Shared().At(0)->palette, 20);
    EXPECT_EQ(UserItems::Shared().At(0)->item, 5);
    // Again: the note that it is there already, nothing added.
    clickCell(20, 5, Qt::ControlModifier);
    EXPECT_EQ(UserItems::Shared().Count(), 1);
    EXPECT_EQ(alerts.alerts, 1);
}

// A quick click on a top button leaves its pop-up open however late the
// program gets to the release (a busy machine): the times the window system
// gave the press and the release decide, and the next click chooses a cell.
TEST_F(PaletteClicks, AQuickClickHandledLateLeavesThePopupOpen) {
    clear();
    const std::string before = content();
    CPopButtonList* row = PaletteRowOf(w, 1);
    ASSERT_NE(row, nullptr);
    QWidget* rw = row->GetWidget();
    const QPointF at = QPointF(row->ButtonRect(1 % kPalettesPerRow).center());
    const QPointF global = rw->mapToGlobal(at);
    const int interval = QApplication::styleHints()->mouseDoubleClickInterval();
    constexpr quint64 kPressed = 100000;
    bool stayed = false;
    QTimer::singleShot(0, [&] {
        PalettePopup* popup = PalettePopup::Current();
        if (!popup) return;
        QTest::qSleep(interval + 300);  // the program was busy meanwhile
        QMouseEvent release(QEvent::MouseButtonRelease, popup->mapFromGlobal(global), global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        release.setTimestamp(kPressed + 40);
        QApplication::sendEvent(popup, &release);
        stayed = PalettePopup::Current() == popup && popup->isVisible();
        if (stayed) QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->CellCentre(0));
    });
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(kPressed);
    QApplication::sendEvent(rw, &press);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(content(), expectedAfter(1, 0));
    EXPECT_NE(content(), before);
}

TEST_F(PaletteClicks, EveryCellOfEveryTornOffPaletteInsertsTheSame) {
    for (int p = 0; p < kPaletteCount; ++p) {
        CTearOffWindow* t = TearOffPalette(p, QRect(40, 60, 100, 100));
        ASSERT_NE(t, nullptr);
        // Tearing off twice keeps one window.
        EXPECT_EQ(TearOffPalette(p, QRect(50, 70, 100, 100)), t);
        QWidget* cells = t->GetSubPanes().at(0)->GetWidget();
        w->Select();
        for (int i = 0; i < ItemCount(p); ++i) {
            SCOPED_TRACE(std::to_string(p) + "/" + std::to_string(i));
            clear();
            const std::string before = content();
            const CellBox b = CellOrigin(p, i);
            QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier,
                              QPoint(b.left + kCellPitch / 2, b.top + kCellPitch / 2));
            if (IsEmptyCell(p, i))
                EXPECT_EQ(content(), before);
            else
                EXPECT_EQ(content(), expectedAfter(p, i));
        }
    }
    EXPECT_EQ(TornOffWindows().size(), std::size_t(kPaletteCount));
}

TEST(PaletteNumbers, OutOfRangeNumbersReachNoEditor) {
    // From drags and files: checked at the entry, whatever the numbers.
    for (auto [p, i] : std::vector<std::pair<int, int>>{{-1, 0}, {36, 0}, {0, -1}, {0, 24}, {35, 999}, {32767, 0}}) {
        EXPECT_FALSE(IsPaletteItem(p, i));
        EXPECT_FALSE(DoPaletteItem(nullptr, p, i));
        EXPECT_EQ(UserItems::Shared().Insert(p, i, 0), AddResult::Refused);
    }
    // Empty cells are refused by registration as by clicks.
    int empty = 0;
    for (int p = 0; p < kPaletteCount; ++p)
        for (int i = 0; i < ItemCount(p); ++i)
            if (IsEmptyCell(p, i)) {
                ++empty;
                EXPECT_EQ(UserItems::Shared().Insert(p, i, 0), AddResult::Refused) << p << "/" << i;
            }
    EXPECT_GT(empty, 0);
    EXPECT_EQ(UserItems::Shared().Count(), 0);
}

TEST(PaletteGrid, CellsAreFoundEvery30PixelsToTheLastCell) {
    for (int p = 0; p < kPaletteCount; ++p) {
        const Grid g = PaletteGrid(p);
        for (int i = 0; i < ItemCount(p); ++i) {
            const CellBox b = CellOrigin(p, i);
            // Every pixel of the cell's square finds the cell: the top-left and the bottom-right.
            EXPECT_EQ(CellAt(p, b.left, b.top), i);
            EXPECT_EQ(CellAt(p, b.left + kCellPitch - 1, b.top + kCellPitch - 1), i);
        }
        EXPECT_EQ(CellAt(p, 0, 0), std::nullopt);
        EXPECT_EQ(CellAt(p, GridWidth(g), 5), std::nullopt);
        // Grid positions after the last item hold nothing.
        if (g.columns * g.rows > ItemCount(p)) {
            const CellBox last = CellOrigin(p, g.columns * g.rows - 1);
            EXPECT_EQ(CellAt(p, last.left + 5, last.top + 5), std::nullopt);
        }
    }
}

TEST(PaletteButtonDrag, RoundTripAndHostileData) {
    PaletteButtonDrag d{20, 5, kFromTornOffPalette, kSymbolKind};
    auto back = DecodePaletteButton(EncodePaletteButton(d));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->palette, 20);
    EXPECT_EQ(back->item, 5);
    EXPECT_FALSE(DecodePaletteButton(QByteArray(15, '\0')));
    EXPECT_FALSE(DecodePaletteButton(QByteArray(17, '\0')));
    QByteArray bad = EncodePaletteButton({0x7FFF0003, 0x12340002, kFromTornOffPalette, 1});
    auto low = DecodePaletteButton(bad);
    ASSERT_TRUE(low);
    EXPECT_EQ(low->palette, 3); // read as the low 16 bits, then checked where used
    QByteArray source = EncodePaletteButton({1, 1, 7, 1});
    EXPECT_FALSE(DecodePaletteButton(source));
}

// A record that names no palette makes no window; a palette whose saved
// frame is damaged (empty, reversed, larger than a palette) still comes back,
// at the corner its record names.
TEST(TearOffRecords, DamagedRecordsKeepThePalettesTheyName) {
    std::array<std::uint8_t, 216> t{}, s{};
    // Record 0: palette 1 at (10,20)-(100,200); record 1: row 19 (out of range);
    // record 2: empty bounds; record 3: reversed bounds; record 4: far too wide;
    // a symbol record with a template kind.
    auto put = [](std::array<std::uint8_t, 216>& a, int r, int top, int left, int bottom, int right, int row1, int kind) {
        std::uint8_t* p = a.data() + r * 12;
        int v[4] = {top, left, bottom, right};
        for (int k = 0; k < 4; ++k) {
            p[2 * k] = std::uint8_t(v[k] >> 8);
            p[2 * k + 1] = std::uint8_t(v[k]);
        }
        p[8] = std::uint8_t(row1);
        p[9] = 0;
        p[10] = std::uint8_t(kind);
        p[11] = 0;
    };
    put(t, 0, 20, 10, 200, 100, 2, kTemplateKind);
    put(t, 1, 20, 10, 200, 100, 19, kTemplateKind);
    put(t, 2, 20, 10, 20, 10, 3, kTemplateKind);
    put(t, 3, 220, 110, 20, 10, 4, kTemplateKind);
    put(t, 4, 30, 40, 130, 30000, 5, kTemplateKind);
    put(s, 0, 20, 10, 200, 100, 1, kTemplateKind);
    put(s, 1, 30, 40, 130, 140, 4, kSymbolKind);
    auto records = ReadTearOffRecords(t, s);
    ASSERT_EQ(records.size(), 5u);
    const struct {
        int palette;
        QPoint corner;
    } want[] = {{1, {10, 20}}, {2, {10, 20}}, {3, {110, 220}}, {4, {40, 30}}, {21, {40, 30}}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].palette, want[i].palette) << i;
        EXPECT_EQ(records[i].bounds.topLeft(), want[i].corner) << i;
    }
}

// ---- the user toolbar ----

#include "ui/LUserToolbar.h"

TEST_F(PaletteClicks, RegisteredItemsInsertFromTheUserToolbarAsFromThePalette) {
    auto* bar = MakeUserToolbar();
    bar->Show();
    qntest::ProcessEvents();
    QWidget* strip = bar->GetWidget()->findChild<QWidget*>(QStringLiteral("userToolbarStrip"));
    ASSERT_NE(strip, nullptr);
    // Every usable item of every palette, registered with a Command release
    // on its pop-up cell, then clicked on the strip.  (At most 100 fit: a
    // few items of each palette, the first, the middle and the last, until
    // the list is full.)
    int tried = 0;
    for (int p = 0; p < kPaletteCount; ++p) {
        for (int i : {0, ItemCount(p) / 2, ItemCount(p) - 1}) {
            if (!IsUsableItem(p, i) || UserItems::Shared().Contains(p, i)) continue;
            if (UserItems::Shared().Count() == kMaxUserItems) {
                // The list is full: a further registration beeps and adds nothing.
                const int beeps = alerts.beeps;
                clickCell(p, i, Qt::ControlModifier);
                EXPECT_FALSE(UserItems::Shared().Contains(p, i));
                EXPECT_EQ(alerts.beeps, beeps + 1);
                continue;
            }
            SCOPED_TRACE(std::to_string(p) + "/" + std::to_string(i));
            clear();
            clickCell(p, i, Qt::ControlModifier);
            ASSERT_TRUE(UserItems::Shared().Contains(p, i));
            EXPECT_EQ(content(), mEmpty);
            const int n = UserItems::Shared().Count() - 1;
            QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, UserButtonRect(n).center());
            EXPECT_EQ(content(), expectedAfter(p, i));
            ++tried;
        }
    }
    EXPECT_EQ(UserItems::Shared().Count(), tried);
    // Control-Shift-1 inserts the first item.
    clear();
    const UserItem first = *UserItems::Shared().At(0);
    KeyEvent key;
    key.character = '1';
    key.modifiers = kControlKeyBit | kShiftKeyBit;
    EXPECT_TRUE(bar->HandleKeyPress(key));
    EXPECT_EQ(content(), expectedAfter(first.palette, first.item));
    // A key past the items beeps.
    key.character = 'z';
    const int beeps = alerts.beeps;
    if (UserItems::Shared().Count() < 36) {
        EXPECT_TRUE(bar->HandleKeyPress(key));
        EXPECT_EQ(alerts.beeps, beeps + 1);
    }
}

TEST(UserItemsList, FullDuplicateAndReorder) {
    UserItems& u = UserItems::Shared();
    u.Clear();
    int added = 0;
    for (int p = 0; p < kPaletteCount && added < kMaxUserItems; ++p)
        for (int i = 0; i < ItemCount(p) && added < kMaxUserItems; ++i)
            if (IsUsableItem(p, i) && u.Append(p, i) == AddResult::Added) ++added;
    EXPECT_EQ(u.Count(), kMaxUserItems);
    EXPECT_EQ(u.Append(35, 0), AddResult::Full);
    u.Clear();
    ASSERT_EQ(u.Append(18, 0), AddResult::Added);
    ASSERT_EQ(u.Append(18, 1), AddResult::Added);
    ASSERT_EQ(u.Append(18, 2), AddResult::Added);
    EXPECT_EQ(u.Append(18, 1), AddResult::Duplicate);
    // The third onto slot 0 becomes the first; onto its own slot or the next, nothing moves.
    EXPECT_TRUE(u.Move(2, 0));
    EXPECT_EQ(u.At(0)->item, 2);
    EXPECT_FALSE(u.Move(0, 0));
    EXPECT_FALSE(u.Move(0, 1));
    EXPECT_FALSE(u.Move(5, 0));
    EXPECT_FALSE(u.Move(0, 9));
    EXPECT_EQ(DropSlotAt(0, 3), 0);
    EXPECT_EQ(DropSlotAt(4 + 34 * 2 + 5, 3), 2);
    EXPECT_EQ(DropSlotAt(9999, 3), 3);
    u.Clear();
}

// ---- the keyboard and the tear-off strip ----

TEST_F(PaletteClicks, APaletteKeyOpensThePopupAndADigitChoosesItsCell) {
    clear();
    CPopButtonList* row = PaletteRowOf(w, 18);
    ASSERT_NE(row, nullptr);
    bool labelled = false;
    QTimer::singleShot(0, [&] {
        PalettePopup* popup = PalettePopup::Current();
        if (!popup) return;
        labelled = true;
        // '3' is the third cell: Greek item 2.
        QTest::keyClick(popup, Qt::Key_3);
    });
    PaletteMouseDown down;
    const QRect b = row->ButtonRect(0);
    down.localPoint = Point{std::int16_t(b.center().y()), std::int16_t(b.center().x())};
    down.delaySelect = true;
    EXPECT_TRUE(row->DoPopButtonKey(down));
    EXPECT_TRUE(labelled);
    EXPECT_EQ(content(), expectedAfter(18, 2));
    // A letter past the pop-up's cells chooses nothing.
    clear();
    QTimer::singleShot(0, [&] {
        if (PalettePopup* popup = PalettePopup::Current()) QTest::keyClick(popup, Qt::Key_Z);
    });
    CPopButtonList* first = PaletteRowOf(w, 17);
    PaletteMouseDown alignDown;
    const QRect ab = first->ButtonRect(17);
    alignDown.localPoint = Point{std::int16_t(ab.center().y()), std::int16_t(ab.center().x())};
    EXPECT_FALSE(first->DoPopButtonKey(alignDown));
    EXPECT_EQ(content(), mEmpty);
}

TEST_F(PaletteClicks, DraggingOutOfTheStripTearsThePaletteOff) {
    CPopButtonList* row = PaletteRowOf(w, 5);
    QWidget* rw = row->GetWidget();
    QTimer::singleShot(0, [&] {
        PalettePopup* popup = PalettePopup::Current();
        if (!popup) return;
        const QPoint strip(popup->width() / 2, popup->height() - kTearOffStrip / 2);
        QTest::mousePress(popup, Qt::LeftButton, Qt::NoModifier, strip);
        QTest::mouseMove(popup, strip + QPoint(0, 120));
        QTest::mouseRelease(popup, Qt::LeftButton, Qt::NoModifier, strip + QPoint(0, 120));
    });
    const QRect b = row->ButtonRect(5);
    QTest::mousePress(rw, Qt::LeftButton, Qt::NoModifier, b.center());
    QTest::mouseRelease(rw, Qt::LeftButton, Qt::NoModifier, b.center());
    EXPECT_NE(TornOffWindow(5), nullptr);
    EXPECT_EQ(content(), mEmpty);
}

TEST_F(PaletteClicks, ControlClickOnATopButtonTearsOffAndRecordsIt) {
    CPopButtonList* row = PaletteRowOf(w, 20);
    const QRect b = row->ButtonRect(2);
    QTest::mouseClick(row->GetWidget(), Qt::LeftButton, Qt::MetaModifier, b.center());
    CTearOffWindow* t = TornOffWindow(20);
    ASSERT_NE(t, nullptr);
    // The record holds it for the next launch.
    auto records = ReadTearOffRecords(CEqPref::sTemTOWinList, CEqPref::sSymTOWinList);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].palette, 20);
    // Its close box forgets it.
    t->ProcessCommand(cmd_Close, nullptr);
    qntest::ProcessEvents();
    EXPECT_EQ(TornOffWindow(20), nullptr);
    EXPECT_TRUE(ReadTearOffRecords(CEqPref::sTemTOWinList, CEqPref::sSymTOWinList).empty());
}

// A failure inside the editor's entry is a refusal, not a success.
class ThrowingDialogs : public qn_editor::DialogService {
public:
    qn_editor::FenceTypeAnswer fenceType(CEqEdit&) override { throw std::runtime_error("the dialog failed"); }
};

TEST_F(PaletteClicks, AFailureInsideTheEditorEntryCountsAsRefused) {
    ThrowingDialogs throwing;
    qn_editor::DialogService* prev = qn_editor::setDialogService(&throwing);
    clear();
    // The fences palette's last cell asks the fence dialog first.
    const int last = ItemCount(0) - 1;
    ASSERT_TRUE(IsDialogItem(0, last));
    EXPECT_FALSE(DoPaletteItem(w, 0, last));
    EXPECT_EQ(content(), mEmpty);
    // The same item from the user toolbar: registering it asks nothing (its
    // picture is made without questions), inserting it is refused.
    auto* bar = MakeUserToolbar();
    ASSERT_EQ(UserItems::Shared().Append(0, last), AddResult::Added);
    EXPECT_FALSE(bar->Button_Do(0));
    EXPECT_EQ(content(), mEmpty);
    qn_editor::setDialogService(prev);
}

// ---- key labels, drops on torn-off palettes and on the Trash ----

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

TEST_F(PaletteClicks, KeyLabelsShowWhileControlIsHeldWithoutCommandOrOption) {
    auto* bar = MakeUserToolbar();
    bar->Show();
    ASSERT_EQ(UserItems::Shared().Append(18, 0), AddResult::Added);
    ASSERT_EQ(UserItems::Shared().Append(20, 5), AddResult::Added);
    qntest::ProcessEvents();
    QWidget* strip = bar->GetWidget()->findChild<QWidget*>(QStringLiteral("userToolbarStrip"));
    ASSERT_NE(strip, nullptr);
    const std::uint8_t zippy = CEqPref::sZippyShortcutKeyON;
    CEqPref::sZippyShortcutKeyON = 1;
    // The label sits in the lower right corner of the button.
    auto corner = [&](int k) {
        const QRect r = UserButtonRect(k);
        return strip->grab(QRect(r.right() - 12, r.bottom() - 12, 12, 12)).toImage();
    };
    const QImage bare = corner(1);
    struct Case {
        std::uint16_t held;
        bool shown;
    } cases[] = {{kControlKeyBit, true},
                 {kControlKeyBit | kShiftKeyBit, true},
                 {kControlKeyBit | kOptionKeyBit, false},
                 {kControlKeyBit | kCmdKeyBit, false},
                 {kShiftKeyBit, false},
                 {0, false}};
    for (const Case& c : cases) {
        bar->FollowModifiersForLabels(c.held);
        EXPECT_EQ(bar->LabelsShown(), c.shown) << c.held;
        EXPECT_EQ(corner(1) != bare, c.shown) << c.held;
    }
    // With the "Zippy Key" preference off there are no labels.
    CEqPref::sZippyShortcutKeyON = 0;
    bar->FollowModifiersForLabels(kControlKeyBit);
    EXPECT_FALSE(bar->LabelsShown());
    CEqPref::sZippyShortcutKeyON = zippy;
    bar->FollowModifiersForLabels(0);
    // A click released with Alt shows that button's key alone (and inserts its item).
    const QImage bareFirst = corner(0);
    clear();
    QTest::mouseClick(strip, Qt::LeftButton, Qt::AltModifier, UserButtonRect(1).center());
    EXPECT_NE(corner(1), bare);
    EXPECT_EQ(corner(0), bareFirst);
    EXPECT_EQ(content(), expectedAfter(20, 5));
    // The label's key with Control and Shift inserts the button, also where
    // Shift turns the digit into its shifted character ('!' for '1').
    clear();
    KeyEvent key;
    key.keyCode = 0xFFFF;
    key.character = '!';
    key.modifiers = kControlKeyBit | kShiftKeyBit;
    EXPECT_TRUE(bar->HandleKeyPress(key));
    EXPECT_EQ(content(), expectedAfter(18, 0));
    clear();
    key.character = '@';
    EXPECT_TRUE(bar->HandleKeyPress(key));
    EXPECT_EQ(content(), expectedAfter(20, 5));
}

namespace {
// Sends a drag of `mime` over `target` and drops it; whether the drop was taken.
bool dropOn(QWidget* target, QMimeData& mime, QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}
} // namespace

TEST_F(PaletteClicks, ATornOffPaletteTakesPaletteButtonDropsAndChangesNothing) {
    CTearOffWindow* t = TearOffPalette(20, QRect(40, 60, 100, 100));
    ASSERT_NE(t, nullptr);
    QWidget* cells = t->GetSubPanes().at(0)->GetWidget();
    clear();
    QMimeData fromPalette;
    fromPalette.setData(kPaletteButtonMime, EncodePaletteButton({21, 3, kFromTornOffPalette, kSymbolKind}));
    EXPECT_TRUE(dropOn(cells, fromPalette, QPoint(10, 10)));
    QMimeData fromToolbar;
    fromToolbar.setData(kPaletteButtonMime, EncodePaletteButton({-1, 0, kFromUserToolbar, 0}));
    EXPECT_TRUE(dropOn(cells, fromToolbar, QPoint(40, 10)));
    EXPECT_EQ(content(), mEmpty);
    EXPECT_EQ(UserItems::Shared().Count(), 0);
    // Anything else is refused there.
    QMimeData text;
    text.setText(QStringLiteral("x"));
    EXPECT_FALSE(dropOn(cells, text, QPoint(10, 10)));
}

TEST_F(PaletteClicks, ATornOffCellOnTheTrashBeepsAndAToolbarButtonThereGoes) {
    auto* bar = MakeUserToolbar();
    bar->Show();
    qntest::ProcessEvents();
    ASSERT_EQ(UserItems::Shared().Append(18, 0), AddResult::Added);
    QMimeData cell;
    cell.setData(kPaletteButtonMime, EncodePaletteButton({18, 0, kFromTornOffPalette, kSymbolKind}));
    const int beeps = alerts.beeps;
    EXPECT_TRUE(dropOn(bar->TrashWidget(), cell, QPoint(5, 5)));
    EXPECT_EQ(alerts.beeps, beeps + 1);
    EXPECT_EQ(UserItems::Shared().Count(), 1);
    // The question is answered with the first (remove) button.
    QMimeData button;
    button.setData(kPaletteButtonMime, EncodePaletteButton({-1, 0, kFromUserToolbar, 0}));
    EXPECT_TRUE(dropOn(bar->TrashWidget(), button, QPoint(5, 5)));
    EXPECT_EQ(UserItems::Shared().Count(), 0);
    // A torn-off cell dropped on the strip is registered at the slot under it.
    QWidget* strip = bar->GetWidget()->findChild<QWidget*>(QStringLiteral("userToolbarStrip"));
    ASSERT_EQ(UserItems::Shared().Append(18, 1), AddResult::Added);
    EXPECT_TRUE(dropOn(strip, cell, QPoint(2, 10)));
    ASSERT_EQ(UserItems::Shared().Count(), 2);
    EXPECT_EQ(UserItems::Shared().At(0)->item, 0);
    // The same cell again: the note that it is there already, nothing added.
    const int notes = alerts.alerts;
    dropOn(strip, cell, QPoint(2, 10));
    EXPECT_EQ(UserItems::Shared().Count(), 2);
    EXPECT_EQ(alerts.alerts, notes + 1);
}

#include <QScrollArea>
#include <QScrollBar>

TEST_F(PaletteClicks, AnItemAddedAtTheEndIsScrolledIntoView) {
    auto* bar = MakeUserToolbar();
    bar->Show();
    qntest::ProcessEvents();
    auto* area = bar->GetWidget()->findChild<QScrollArea*>(QStringLiteral("userToolbarScroller"));
    ASSERT_NE(area, nullptr);
    QScrollBar* scroll = area->horizontalScrollBar();
    // More buttons than the window shows.
    for (int i = 0; i < ItemCount(18) && UserItems::Shared().Count() < 20; ++i)
        if (IsUsableItem(18, i)) {
            ASSERT_EQ(UserItems::Shared().Append(18, i), AddResult::Added);
        }
    ASSERT_EQ(UserItems::Shared().Count(), 20);
    qntest::ProcessEvents();
    EXPECT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), scroll->maximum());
    // An item dropped at the front leaves the view where it is.
    scroll->setValue(0);
    ASSERT_EQ(UserItems::Shared().Insert(19, 0, 0), AddResult::Added);
    qntest::ProcessEvents();
    EXPECT_EQ(scroll->value(), 0);
}
