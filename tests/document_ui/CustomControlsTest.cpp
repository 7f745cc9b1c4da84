// The window's own controls: edit fields that report confirming keys and
// clicks, the macro caption's hot keys, text and bevel buttons, the colour
// pane, the multi-panel views and the ruler, built by their class IDs.
#include "document/CEditText.h"
#include "document/CEqRuler.h"
#include "document/CustomButtons.h"
#include "document/CustomPanelViews.h"
#include "document/MacroHotKeys.h"
#include "editor/EditorHotKeys.h"
#include "foundation/Keys.h"
#include "platform/files/DataPaths.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UAlerts.h"
#include "platform/framework/UAnswerService.h"
#include "platform/framework/UReanimator.h"
#include "platform/framework/UScrap.h"
#include "tests/QtTestApp.h"
#include "ui/PaneClasses.h"

#include <QAction>
#include <QApplication>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

#include <cstdlib>
#include <fstream>
#include <memory>

#include <unistd.h>

namespace {

// Records what its broadcasters tell.
struct Heard : LListener {
    // Both vectors grow together, so entry i of params belongs to entry i of messages. The
    // pointers are only recorded: a test may compare them later but must not read through them,
    // because what they point at may not outlive the broadcast.
    std::vector<MessageT> messages;
    std::vector<void*> params;
    void ListenToMessage(MessageT m, void* p) override {
        messages.push_back(m);
        params.push_back(p);
    }
    int count(MessageT m) const { return int(std::count(messages.begin(), messages.end(), m)); }
};

// Sets only the ID and the size and leaves every other field at its SPaneInfo default, so a pane
// made from it has no superview unless the caller adds one, as MacroWindowStub::in() does.
SPaneInfo info(PaneIDT id, int width = 100, int height = 24) {
    SPaneInfo i;
    i.paneID = id;
    i.width = width;
    i.height = height;
    return i;
}

class CustomControls : public ::testing::Test {
protected:
    // The Qt application has to exist before a test makes a widget, and the class IDs have to be
    // registered before UReanimator can turn a layout into panes.
    void SetUp() override {
        qntest::QtApp();
        URegistrar::RegisterClasses(PaneClasses());
    }
};

TEST_F(CustomControls, BuiltByTheirClassIDs) {
    std::string error;
    // In each line the number after the class ID is the pane ID that the FindPaneByID() calls
    // below look for. The indented lines become panes inside view 1.
    auto spec = UReanimator::ParseLayout("view 1 0 0 400 300\n"
                                         "  etxt 2 0 0 80 22\n"
                                         "  cAPt 3 0 30 80 22\n"
                                         "  tXBt 4 0 60 80 22 title=\"B\" facemask=2\n"
                                         "  Dbut 5 0 90 80 22\n"
                                         "  cpan 6 0 120 80 22\n"
                                         "  EQRL 7 0 150 250 20\n"
                                         "  mpvw 8 100 0 100 100\n"
                                         "  qnpn 9 200 0 100 100\n",
                                         &error);
    // A fatal check, since the spec is dereferenced just below; the parser's own message is
    // printed with it.
    ASSERT_TRUE(spec) << error;
    BuildContext context;
    std::unique_ptr<LPane> top(UReanimator::Build(*spec, nullptr, context));
    auto* v = dynamic_cast<LView*>(top.get());
    ASSERT_NE(v, nullptr);
    EXPECT_NE(dynamic_cast<CEditText*>(v->FindPaneByID(2)), nullptr);
    EXPECT_NE(dynamic_cast<CCaption*>(v->FindPaneByID(3)), nullptr);
    auto* tb = dynamic_cast<CTextButton*>(v->FindPaneByID(4));
    ASSERT_NE(tb, nullptr);
    // The facemask=2 of the layout line has to arrive as the italic bit, which shows that the
    // extra attributes reach the button and not just its ID and frame.
    EXPECT_EQ(tb->FaceMask(), kFaceItalic);
    EXPECT_NE(dynamic_cast<CBevelButton*>(v->FindPaneByID(5)), nullptr);
    EXPECT_NE(dynamic_cast<CColorPane*>(v->FindPaneByID(6)), nullptr);
    EXPECT_NE(dynamic_cast<CEqRuler*>(v->FindPaneByID(7)), nullptr);
    EXPECT_NE(dynamic_cast<CMultiPanelView*>(v->FindPaneByID(8)), nullptr);
    EXPECT_NE(dynamic_cast<QNMultiPanelView*>(v->FindPaneByID(9)), nullptr);
}

TEST_F(CustomControls, TheWindowsLayoutsUseThem) {
    URegistrar::RegisterClasses(PaneClasses());
    // Layouts kept from an earlier test are dropped, so the windows below are built from what the
    // data folder holds now.
    UReanimator::ForgetLayouts();
    // The preferences and the import/export options switch their panels with
    // a multi-panel view that tells its listeners; the colour window shows
    // its colour in a colour pane.
    for (auto [layout, pane] : {std::pair<ResIDT, PaneIDT>{1901, 10000}, {1110, 10001}}) {
        // The window is owned by this turn of the loop and is gone before the next layout is
        // built. The layout number goes into each message because both turns share the same
        // checks.
        std::unique_ptr<LWindow> w(UReanimator::BuildWindow(layout, nullptr));
        ASSERT_NE(w, nullptr) << layout;
        EXPECT_NE(dynamic_cast<CMultiPanelView*>(w->FindPaneByID(pane)), nullptr) << layout;
    }
    std::unique_ptr<LWindow> colours(UReanimator::BuildWindow(1802, nullptr));
    ASSERT_NE(colours, nullptr);
    EXPECT_NE(dynamic_cast<CColorPane*>(colours->FindPaneByID(1034)), nullptr);
}

TEST_F(CustomControls, EditFieldReportsConfirmingKeysAndClicks) {
    CEditText field(info(2), 2, "12", 20, EditFilter::None);
    Heard heard;
    field.AddListener(&heard);
    field.GetWidget()->show();
    // keyClick() sends to the widget it is given, not to the one with the focus, so Enter still
    // reaches the field even if the Tab before it moved the focus away.
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Enter}) QTest::keyClick(field.GetWidget(), k);
    EXPECT_EQ(heard.count(msg_EditFieldConfirmed), 3);
    // The comparison is made on void pointers, so the broadcast has to carry the address of the
    // CEditText itself. A pointer to one of its base classes could differ and would not match.
    EXPECT_EQ(heard.params.back(), &field);
    // An ordinary key reports no confirmation.
    QTest::keyClick(field.GetWidget(), Qt::Key_5);
    EXPECT_EQ(heard.count(msg_EditFieldConfirmed), 3);
    QTest::mouseClick(field.GetWidget(), Qt::LeftButton);
    // Pending events are run before the count is read, so a click that is reported by way of the
    // event loop is counted as well.
    qntest::ProcessEvents();
    EXPECT_EQ(heard.count(msg_EditFieldClicked), 1);
}

TEST_F(CustomControls, RulerTicks) {
    // A width of 250 gives 25 ticks at 0, 10, and so on up to 240; the end at 250 gets none. Those
    // at 0, 100 and 200 are 8 long and the rest 4.
    const auto ticks = CEqRuler::Ticks(250);
    ASSERT_EQ(ticks.size(), 25u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].x, int(i) * 10);
        EXPECT_EQ(ticks[i].length, ticks[i].x % 100 == 0 ? 8 : 4) << ticks[i].x;
    }
    // No width means no ticks at all, not even the one at 0.
    EXPECT_TRUE(CEqRuler::Ticks(0).empty());
}

TEST_F(CustomControls, TextButtonShowsItsFaceWhileOn) {
    CTextButton b(info(4), 4, "B", kFaceBold | kFaceUnderline);
    Heard heard;
    b.AddListener(&heard);
    // The mask given to the constructor is only what the button will show when on. While its value
    // is 0 the current face is plain.
    EXPECT_EQ(b.CurrentFace(), 0);
    b.SetValue(1);
    EXPECT_EQ(b.CurrentFace(), kFaceBold | kFaceUnderline);
    EXPECT_TRUE(b.GetWidget()->font().bold());
    // The click is handed straight to the pane, without a mouse event through the widget. What
    // counts is the last message it leaves: number 4, with no parameter.
    b.ClickSelf(SMouseDownEvent{});
    ASSERT_FALSE(heard.params.empty());
    EXPECT_EQ(heard.messages.back(), 4);
    EXPECT_EQ(heard.params.back(), nullptr);
}

TEST_F(CustomControls, BevelButtonTakesDroppedMacros) {
    CBevelButton b(info(5), 5, 0, "M");
    Heard heard;
    b.AddListener(&heard);
    // The MIME name is worked out from the four-character flavour with the same function each
    // time, so the test does not depend on how that name is spelled.
    const QString macroMime = QString::fromStdString(MimeTypeForFlavor(qn_fourcc("qncp")));
    QMimeData other;
    other.setText("x");
    EXPECT_FALSE(CBevelButton::ItemIsAcceptable(other));
    QMimeData empty;
    empty.setData(macroMime, QByteArray());
    // Acceptance looks only at which flavours are present, so an item with no bytes passes here.
    // It is ReceiveDragItem() that needs the data: it returns false and broadcasts nothing.
    EXPECT_TRUE(CBevelButton::ItemIsAcceptable(empty));
    EXPECT_FALSE(b.ReceiveDragItem(empty));
    EXPECT_EQ(heard.count(msg_MacroDropped), 0);
    std::int32_t seven = 7;
    QMimeData item;
    // The macro number travels as the four raw bytes of a 32-bit integer in the machine's own byte
    // order.
    item.setData(macroMime, QByteArray(reinterpret_cast<const char*>(&seven), 4));
    std::int32_t told = 0;
    // Copies the number while the message is being delivered. Heard would keep only the pointer,
    // which may no longer be good once ReceiveDragItem() has returned.
    struct Reader : LListener {
        std::int32_t* out;
        void ListenToMessage(MessageT m, void* p) override {
            if (m == msg_MacroDropped && p) *out = *static_cast<std::int32_t*>(p);
        }
    } reader;
    // Has to be set before the reader is added as a listener, because ListenToMessage() writes
    // through it without a check.
    reader.out = &told;
    b.AddListener(&reader);
    EXPECT_TRUE(b.ReceiveDragItem(item));
    EXPECT_EQ(told, 7);
    // The colour pane takes colour items only.
    QMimeData colour;
    // The four bytes are just filler: only the flavour decides here, since nothing is dropped on
    // the pane.
    colour.setData(QString::fromStdString(MimeTypeForFlavor(qn_fourcc("clri"))), QByteArray("abcd"));
    EXPECT_TRUE(CColorPane::ItemIsAcceptable(colour));
    EXPECT_FALSE(CColorPane::ItemIsAcceptable(item));
}

// The swatch is its colour framed in black, or the frame alone; the colour
// window sets it on every idle pass: the same swatch set again paints
// nothing, another one is painted.
TEST_F(CustomControls, ColourSwatchIsPaintedOnlyWhenItChanges) {
    // At 20 by 20 the pixels read below are two opposite corners of the frame, (0, 0) and (19,
    // 19), and one well inside it, (10, 10).
    CColorPane pane(info(6, 20, 20));
    QWidget* w = pane.GetWidget();
    ASSERT_NE(w, nullptr);
    struct Paints : QObject {
        int count = 0;
        // Returning false lets every event go on to the widget, so counting does not keep the pane
        // from painting.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    w->show();
    qntest::ProcessEvents();
    // Installed only after the window has been shown and its events run, so the first paint is not
    // counted against the first case.
    w->installEventFilter(&paints);
    // grab() makes the widget paint, and the filter counts that too. A paint check therefore has
    // to come before the call, and the count has to be read afresh for each case.
    auto shown = [w] { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    struct Case {
        const char* what;
        bool shown;
        QColor colour;
        bool painted;
    };
    const Case cases[] = {
        {"a colour", true, QColor(255, 0, 0), true},
        {"the same again", true, QColor(255, 0, 0), false},
        {"another colour", true, QColor(0, 0, 255), true},
        {"none", false, QColor(), true},
        {"none again", false, QColor(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = paints.count;
        // For the cases without a swatch the colour is an invalid QColor, whose red, green and
        // blue are all 0; the flag alone says that no colour is shown.
        pane.SetSwatch(c.shown, c.colour.red(), c.colour.green(), c.colour.blue());
        qntest::ProcessEvents();
        // Only whether it painted matters, not how often: one change may lead to more than one
        // paint event.
        EXPECT_EQ(paints.count > before, c.painted);
        const QImage image = shown();
        EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::black));
        EXPECT_EQ(QColor(image.pixel(19, 19)), QColor(Qt::black));
        if (c.shown) {
            EXPECT_EQ(QColor(image.pixel(10, 10)), c.colour);
        } else {
            // The case before left the swatch blue, so this shows that the old colour is gone.
            // What the empty frame shows instead is left open.
            EXPECT_NE(QColor(image.pixel(10, 10)), QColor(0, 0, 255));
        }
    }
    w->removeEventFilter(&paints);
}

TEST_F(CustomControls, PanelViewsSwitch) {
    QNMultiPanelView v(info(9, 200, 200));
    CEqRuler* focus[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new LView(info(PaneIDT(100 + i), 200, 200));
        // Each panel has its own pane with the same ID, kPanelFocusPane. The view looks for that
        // ID inside the panel it shows and makes the pane found there the target.
        focus[i] = new CEqRuler(info(kPanelFocusPane), nullptr);
        panel->AddSubPane(focus[i]);
        v.AddPanel(panel);
    }
    // Panels are numbered from 1, and adding them is enough to make the first one current. The
    // focus array counts from 0, so panel 2 goes with focus[1].
    EXPECT_EQ(v.GetValue(), 1);
    v.SwitchToPanel(2, false);
    EXPECT_EQ(v.GetValue(), 2);
    EXPECT_EQ(LCommander::GetTarget(), focus[1]);
    // Panel 1 was left without being deleted, so its focus pane still exists, but it is disabled
    // along with the hidden panel.
    EXPECT_FALSE(focus[0]->IsEnabled());
    // The current panel again, or one past the end: nothing changes.
    v.SwitchToPanel(2, false);
    v.SwitchToPanel(4, false);
    EXPECT_EQ(v.GetValue(), 2);
    // Panel 0 hides the current one and shows none.
    v.SwitchToPanel(0, false);
    EXPECT_EQ(v.GetValue(), 0);
    // isVisibleTo() asks whether the panel would show if the view did. The view is never put on
    // screen here, so isVisible() would be false for every panel and prove nothing.
    EXPECT_FALSE(v.GetPanel(2)->GetWidget()->isVisibleTo(v.GetWidget()));
    // The target is shared by the whole program, so it is cleared before the panels with their
    // rulers are destroyed at the end of the test.
    LCommander::SwitchTarget(nullptr);

    CMultiPanelView m(info(8, 200, 200));
    for (int i = 0; i < 2; ++i) m.AddPanel(new LView(info(PaneIDT(200 + i))));
    std::int16_t told = 0;
    struct Reader : LListener {
        std::int16_t* out;
        void ListenToMessage(MessageT msg, void* p) override {
            // The parameter points at a 16-bit panel number, so it has to be read as that type,
            // and during the call.
            if (msg == msg_PanelSwitched && p) *out = *static_cast<std::int16_t*>(p);
        }
    } reader;
    reader.out = &told;
    m.AddListener(&reader);
    m.SwitchToPanel(2);
    EXPECT_EQ(told, 2);
}

// Panels built from layouts in a data folder of the test's own.
class FocusPanels : public CustomControls {
protected:
    // The order matters: makeView() lists them in this order, so 9901 becomes panel 1 and 9902
    // panel 2.
    static constexpr ResIDT kPanelLayouts[] = {9901, 9902};
    void SetUp() override {
        CustomControls::SetUp();
        // The process ID in the name keeps test runs that go on at the same time from writing to
        // or removing each other's folder.
        dir = std::filesystem::temp_directory_path() / ("qn_panels_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "layouts");
        for (ResIDT id : kPanelLayouts) {
            std::ofstream f(dir / "layouts" / (std::to_string(id) + ".layout"));
            // The ruler's ID has to equal kPanelFocusPane; otherwise focusOf() would find nothing
            // in a panel built from this layout and return null.
            f << "view " << id << " 0 0 200 100\n  EQRL 25000 0 0 100 20\n";
        }
        const char* old = std::getenv("QN_DATA_DIR");
        // Copied at once, because the pointer from getenv() may no longer be valid after the
        // setenv() below.
        previous = old ? old : "";
        ::setenv("QN_DATA_DIR", dir.c_str(), 1);
        // Has to follow the change of folder; layouts remembered from the old one would otherwise
        // still be in use.
        UReanimator::ForgetLayouts();
    }
    void TearDown() override {
        LCommander::SwitchTarget(nullptr);
        if (previous.empty())
            ::unsetenv("QN_DATA_DIR");
        else
            ::setenv("QN_DATA_DIR", previous.c_str(), 1);
        // Comes after the variable is restored, so later tests do not go on using layouts read
        // from the folder that is removed next.
        UReanimator::ForgetLayouts();
        std::error_code ec;
        // With the error code this form reports a failure instead of throwing, so a folder that
        // can't be removed does not fail the test.
        std::filesystem::remove_all(dir, ec);
    }
    // A view with the two layout panels, then one made by code.
    std::unique_ptr<QNMultiPanelView> makeView() {
        auto v = std::make_unique<QNMultiPanelView>(info(9, 200, 200));
        for (ResIDT id : kPanelLayouts) v->mPanelLayouts.push_back(id);
        // The list has to be filled before this call, which makes the layouts panels 1 and 2. The
        // panel added afterwards gets number 3.
        v->FinishCreate();
        auto* byCode = new LView(info(300, 200, 200));
        byCode->AddSubPane(new CEqRuler(info(kPanelFocusPane), nullptr));
        v->AddPanel(byCode);
        return v;
    }
    // Casts across from the pane to its commander side, to compare it with the target. The result
    // is null if the panel has no such pane or the pane is no commander.
    static LCommander* focusOf(LView* panel) { return dynamic_cast<LCommander*>(panel->FindPaneByID(kPanelFocusPane)); }

    std::filesystem::path dir;
    std::string previous;
};

TEST_F(FocusPanels, SwitchingWithDeleteFreesTheOldPanelAndRebuildsItWhenShownAgain) {
    auto v = makeView();
    ASSERT_EQ(v->CountPanels(), 3);
    EXPECT_EQ(v->GetPanelLayout(1), kPanelLayouts[0]);
    // A layout of 0 marks a panel that was made by code and so can't be built again from a file.
    EXPECT_EQ(v->GetPanelLayout(3), 0);
    v->SwitchToPanel(1, false);
    LView* firstPanel = v->GetPanel(1);
    ASSERT_NE(firstPanel, nullptr);
    EXPECT_EQ(LCommander::GetTarget(), focusOf(firstPanel));
    // A QPointer turns null when its widget is destroyed, so the deletion can be checked without
    // touching freed memory. The plain firstPanel pointer must not be used after the next switch.
    QPointer<QWidget> firstWidget = firstPanel->GetWidget();

    // Away with delete: the panel and its widget are gone, the target moved on.
    v->SwitchToPanel(2, true);
    // The deleted panel leaves an empty place and the others keep their numbers: 2 is still 2, and
    // 1 can be asked for again.
    EXPECT_EQ(v->GetPanel(1), nullptr);
    EXPECT_TRUE(firstWidget.isNull());
    EXPECT_EQ(v->GetValue(), 2);
    ASSERT_NE(v->GetPanel(2), nullptr);
    EXPECT_EQ(LCommander::GetTarget(), focusOf(v->GetPanel(2)));

    // Back again: built anew from its layout, its focus pane the target.
    v->SwitchToPanel(1, false);
    // It is not compared with firstPanel: the new panel may happen to get the address of the freed
    // one.
    LView* rebuilt = v->GetPanel(1);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt->FindPaneByID(kPanelFocusPane), nullptr);
    EXPECT_TRUE(rebuilt->GetWidget()->isVisibleTo(v->GetWidget()));
    EXPECT_EQ(LCommander::GetTarget(), focusOf(rebuilt));
    // Panel 2 was only hidden.
    EXPECT_NE(v->GetPanel(2), nullptr);
    EXPECT_FALSE(focusOf(v->GetPanel(2)) == LCommander::GetTarget());
}

TEST_F(FocusPanels, DeletingTheShownPanelWithNoneToShowLeavesNoTargetBehind) {
    auto v = makeView();
    v->SwitchToPanel(2, false);
    QPointer<QWidget> second = v->GetPanel(2)->GetWidget();
    v->SwitchToPanel(0, true);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(v->GetPanel(2), nullptr);
    // The target was a pane inside the deleted panel and no new panel takes over, so it has to
    // become null rather than point at a destroyed pane.
    EXPECT_EQ(LCommander::GetTarget(), nullptr);
    EXPECT_EQ(v->GetValue(), 0);
    v->SwitchToPanel(2, false);
    EXPECT_EQ(LCommander::GetTarget(), focusOf(v->GetPanel(2)));
}

TEST_F(FocusPanels, APanelMadeByCodeIsKeptInsteadOfDeleted) {
    auto v = makeView();
    v->SwitchToPanel(3, false);
    LView* byCode = v->GetPanel(3);
    QPointer<QWidget> widget = byCode->GetWidget();
    // Deletion is asked for, but panel 3 has no layout to be rebuilt from, so it is only hidden
    // and keeps its widget.
    v->SwitchToPanel(1, true);
    EXPECT_FALSE(widget.isNull());
    EXPECT_EQ(v->GetPanel(3), byCode);
    EXPECT_FALSE(widget->isVisibleTo(v->GetWidget()));
    v->SwitchToPanel(3, true);
    EXPECT_EQ(v->GetPanel(3), byCode);
    EXPECT_EQ(LCommander::GetTarget(), focusOf(byCode));
    // The same flag did delete panel 1 on the way back, since that one came from a layout.
    EXPECT_EQ(v->GetPanel(1), nullptr);
}

// ---------------------------------------------------------------- macro hot keys

class MacroHotKeys : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        // Alerts reach the scripted answers (and are counted there).
        mPrevious = qn::setAlertService(&mAlerts);
        auto& list = qn_editor::macroHotKeys();
        list.Clear();
        // The list counts from 0 while macros are numbered from 1: macro 3 is At(2), and macro 5
        // is index 4 below. All five start without a hot key.
        for (int i = 1; i <= 5; ++i) list.Append(qn_editor::Macro{HOTKEY{}, "", "", "m" + std::to_string(i), ""});
        // Macro 5 has Command-Option-N.
        list.SetKey(4, HOTKEY{std::uint32_t(kCmdKeyBit | kOptionKeyBit), kKeyN, 'n'});
    }
    void TearDown() override {
        qn::setAlertService(mPrevious);
        qn_editor::macroHotKeys().Clear();
    }
    QtAlertService mAlerts;
    qn::AlertService* mPrevious = nullptr;
    // Builds a key-down record whose message holds the key code in its second byte and the
    // character in its lowest. For M that is 0x2E and 'm' (0x6D), which gives 0x2E6D.
    static EventRecord key(std::uint8_t code, std::uint8_t c, std::uint16_t mods) {
        EventRecord e;
        e.what = 3;
        e.message = (std::uint32_t(code) << 8) | c;
        e.modifiers = mods;
        return e;
    }
    static constexpr std::uint8_t kKeyM = 0x2E, kKeyN = 0x2D, kDelete = 0x33, kReturn = 0x24;
};

// A macro window as its shortcut field sees it: the macro table (pane 6001)
// and the field, with macro 3 selected.
class MacroWindowStub : public LWindow, public MacroHotKeyTarget {
public:
    explicit MacroWindowStub(bool withTable) : LWindow(floating("Macros"), nullptr) {
        // The pane attaches itself to the window through its superview, so the pointer is not
        // kept. Its presence alone decides whether FindMacroHotKeyTarget() accepts this window.
        if (withTable) new LPane(in(info(kMacroTablePane)));
        mField = new CCaption(in(info(3001, 200)), "");
    }
    static SWindowInfo floating(const char* title) {
        SWindowInfo w;
        w.title = title;
        w.kind = WindowKind::Floating;
        w.pane.width = 300;
        w.pane.height = 200;
        return w;
    }
    int SelectedMacro() const override { return 3; }
    // Counts the calls whatever the argument says, so a test can tell that a key changed nothing.
    void MacroHotKeyChanged(bool) override { ++changed; }
    void ShowHotKeyHint(const std::string& text) override { hint = text; }
    CCaption* Field() const { return mField; }
    int changed = 0;
    std::string hint;

private:
    SPaneInfo in(SPaneInfo i) {
        i.superView = this;
        return i;
    }
    CCaption* mField = nullptr;
};

// The shortcut field finds its own window whichever window is in front: a
// key typed there while another floating window or a document window is
// in front of the macro window becomes the selected macro's hot key; a
// field in a window without a macro table leaves the key to the field.
TEST_F(MacroHotKeys, TheFieldFindsItsWindowInAnyWindowOrder) {
    ScriptedAnswers script;
    struct Case {
        const char* front;
        WindowKind kind;
    };
    for (const Case& c : {Case{"Colors", WindowKind::Floating}, Case{"Untitled", WindowKind::Document},
                          Case{nullptr, WindowKind::Floating}}) {
        // Clears what the turn before stored, so the key code found further down can only come
        // from this turn's key press.
        qn_editor::macroHotKeys().SetKey(2, HOTKEY{});
        MacroWindowStub macros(true);
        macros.Select();
        SWindowInfo other = MacroWindowStub::floating(c.front ? c.front : "none");
        other.kind = c.kind;
        std::unique_ptr<LWindow> front;
        if (c.front) {
            front = std::make_unique<LWindow>(other, nullptr);
            front->Select();
            // Makes sure the case is really set up: without the other window in front, the checks
            // below would pass without testing the order.
            ASSERT_EQ(LWindow::WindowOrder().front(), front.get()) << c.front;
        }
        const auto label = c.front ? c.front : "the macro window in front";
        EXPECT_EQ(FindMacroHotKeyTarget(*macros.Field()), &macros) << label;
        QTest::keyClick(macros.Field()->GetWidget(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(qn_editor::macroHotKeys().At(2).key.keyCode, kKeyM) << label;
        EXPECT_EQ(macros.changed, 1) << label;
        // The two signs, for Command and Shift, take three bytes each in UTF-8, hence the first
        // six. Qt's Control modifier arrives as Command.
        EXPECT_EQ(macros.Field()->GetDescriptor().substr(0, 6), "\u2318\u21E7") << label;
    }
    MacroWindowStub tableless(false);
    tableless.Select();
    EXPECT_EQ(FindMacroHotKeyTarget(*tableless.Field()), nullptr);
    // The last turn of the loop left a key on macro 3; it has to go before the check that nothing
    // is stored.
    qn_editor::macroHotKeys().SetKey(2, HOTKEY{});
    QTest::keyClick(tableless.Field()->GetWidget(), Qt::Key_F5);
    QTest::keyClick(tableless.Field()->GetWidget(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(qn_editor::macroHotKeys().At(2).key.keyCode, 0);
    EXPECT_EQ(tableless.changed, 0);
    EXPECT_TRUE(script.alerts.empty());
}

// While the field has the keyboard, a key that a menu item has as its
// shortcut comes to the field (and becomes the hot key or is refused as
// taken) instead of running the menu command; a key without a modifier, or
// one the key map lacks, gets a hint; Escape goes on to the window.
TEST_F(MacroHotKeys, TheFieldTakesMenuKeysAndHintsAtKeysThatMakeNoHotKey) {
    ScriptedAnswers script;
    MacroWindowStub macros(true);
    macros.Select();
    int ran = 0;
    auto* save = new QAction(macros.GetWidget());
    save->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_S));
    // With the application as its context the shortcut works wherever the focus is in the program,
    // so only the field itself can keep the key from it.
    save->setShortcutContext(Qt::ApplicationShortcut);
    macros.GetWidget()->addAction(save);
    QObject::connect(save, &QAction::triggered, [&ran] { ++ran; });
    QWidget* field = macros.Field()->GetWidget();
    // Qt gives a widget the keyboard focus only in the active window, so the window is activated
    // before the field asks for it.
    QApplication::setActiveWindow(macros.GetWidget());
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);

    // Outside the field the shortcut runs its command (the test's own check).
    macros.GetWidget()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(macros.GetWidget(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(ran, 1);
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ran, 1) << "the menu's shortcut ran from the field";
    // 0x01 is the key code of S, the key just pressed.
    EXPECT_EQ(qn_editor::macroHotKeys().At(2).key.keyCode, 0x01) << "Ctrl+S became the macro's hot key";
    EXPECT_EQ(macros.changed, 1);

    const std::string needsModifier = MacroHotKeyHint(HotKeyOutcome::NeedsModifier);
    EXPECT_NE(needsModifier.find("Ctrl"), std::string::npos) << needsModifier;
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* what;
    };
    for (const Case& c : {Case{Qt::Key_F5, Qt::NoModifier, "F5"}, Case{Qt::Key_Q, Qt::NoModifier, "q"},
                          Case{Qt::Key_Left, Qt::NoModifier, "the left arrow"}}) {
        // Emptied each time, so the hint of the case before can't make this one pass.
        macros.hint.clear();
        QTest::keyClick(field, c.key, c.mods);
        EXPECT_EQ(macros.hint, needsModifier) << c.what;
    }
    EXPECT_EQ(AssignMacroHotKey(key(0x35, 0x1B, 0), 3, nullptr), HotKeyOutcome::PassedOn) << "Escape";
    EXPECT_FALSE(MacroFieldTakesKey(key(0x35, 0x1B, 0), 3));
    EXPECT_TRUE(MacroFieldTakesKey(key(0x01, 's', kCmdKeyBit), 3));
    // Macro number 0 stands for no selection. The same key is taken just above with macro 3
    // selected, so the selection alone makes the difference.
    EXPECT_FALSE(MacroFieldTakesKey(key(0x01, 's', kCmdKeyBit), 0)) << "no macro selected";
    {
        // A key map that lacks the key (code 0x0A).
        auto map = qn_editor::keyCodeMap().takeAside();
        // The key map is shared, so the full one is held aside and put back below. The check in
        // between must not be a fatal one: leaving early would leave this two-key map to later
        // tests.
        qn_editor::keyCodeMap().putBack({{0x01, 'S'}, {0x26, 'J'}});
        EXPECT_EQ(AssignMacroHotKey(key(0x0A, 0xA7, kCmdKeyBit), 3, nullptr), HotKeyOutcome::NotAHotKey)
            << "a key the key map lacks";
        qn_editor::keyCodeMap().putBack(std::move(map));
    }
    EXPECT_FALSE(MacroHotKeyHint(HotKeyOutcome::NotAHotKey).empty());
    // Still the one change from Ctrl+S: neither the hints nor the direct calls since then reported
    // a new hot key to the window.
    EXPECT_EQ(macros.changed, 1);
    EXPECT_TRUE(script.alerts.empty());
}

TEST_F(MacroHotKeys, FreeCombinationIsStoredAndShown) {
    ScriptedAnswers script;
    std::string shown;
    EXPECT_EQ(AssignMacroHotKey(key(kKeyM, 'm', kCmdKeyBit | kShiftKeyBit), 3, &shown), HotKeyOutcome::Stored);
    const HOTKEY stored = qn_editor::macroHotKeys().At(2).key;
    EXPECT_EQ(stored.keyCode, kKeyM);
    // Only these two bits are compared, so other bits kept with the modifiers do not matter.
    EXPECT_EQ(stored.modifiers & (kCmdKeyBit | kShiftKeyBit), std::uint32_t(kCmdKeyBit | kShiftKeyBit));
    EXPECT_EQ(shown.substr(0, 6), "\u2318\u21E7");
    EXPECT_TRUE(script.alerts.empty());
}

TEST_F(MacroHotKeys, TakenCombinationsAndDeletes) {
    ScriptedAnswers script;
    // Macro 5's combination while macro 3 is selected: refused with the message.
    EXPECT_EQ(AssignMacroHotKey(key(kKeyN, 'n', kCmdKeyBit | kOptionKeyBit), 3, nullptr), HotKeyOutcome::Refused);
    EXPECT_EQ(script.alerts.size(), 1u);
    // The refusal leaves macro 3 as it was, without a key, rather than taking the combination away
    // from macro 5.
    EXPECT_EQ(qn_editor::macroHotKeys().At(2).key.keyCode, 0);
    // Macro 5's own combination again: nothing changes, no message.
    EXPECT_EQ(AssignMacroHotKey(key(kKeyN, 'n', kCmdKeyBit | kOptionKeyBit), 5, nullptr), HotKeyOutcome::Unchanged);
    EXPECT_EQ(script.alerts.size(), 1u);
    // Shift-Delete is a combination like any other; Delete alone clears.
    EXPECT_EQ(AssignMacroHotKey(key(kDelete, 8, kShiftKeyBit), 5, nullptr), HotKeyOutcome::Stored);
    EXPECT_EQ(qn_editor::macroHotKeys().At(4).key.keyCode, kDelete);
    EXPECT_EQ(AssignMacroHotKey(key(kDelete, 8, 0), 5, nullptr), HotKeyOutcome::Cleared);
    // Key code 0 is how a macro without a hot key reads, the same as before one was given.
    EXPECT_EQ(qn_editor::macroHotKeys().At(4).key.keyCode, 0);
    // Return goes on to the window; so does any key without a selected macro.
    EXPECT_EQ(AssignMacroHotKey(key(kReturn, 13, kCmdKeyBit), 5, nullptr), HotKeyOutcome::PassedOn);
    EXPECT_EQ(AssignMacroHotKey(key(kKeyM, 'm', kCmdKeyBit), 0, nullptr), HotKeyOutcome::PassedOn);
    // The modifier keys pressed on the way to a combination make no hot key.
    for (std::uint8_t modifierKey : {55, 56, 58, 59})
        EXPECT_EQ(AssignMacroHotKey(key(modifierKey, 0, kCmdKeyBit | kShiftKeyBit), 5, nullptr),
                  HotKeyOutcome::NoHotKey)
            << int(modifierKey);
    // The clearing above still holds: neither the keys passed on nor the bare modifier keys stored
    // anything for macro 5.
    EXPECT_EQ(qn_editor::macroHotKeys().At(4).key.keyCode, 0);
}

} // namespace
