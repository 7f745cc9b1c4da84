// The window's own controls: edit fields that report confirming keys and
// clicks, the macro caption's hot keys, text and bevel buttons, the colour
// pane, the multi-panel views and the ruler, built by their class IDs.
#include "app/AppClassRegistry.h"
#include "document/CEditText.h"
#include "document/CEqRuler.h"
#include "document/CustomButtons.h"
#include "document/CustomPanelViews.h"
#include "document/DocumentClasses.h"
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

#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Records what its broadcasters tell.
struct Heard : LListener {
    std::vector<MessageT> messages;
    std::vector<void*> params;
    void ListenToMessage(MessageT m, void* p) override {
        messages.push_back(m);
        params.push_back(p);
    }
    int count(MessageT m) const { return int(std::count(messages.begin(), messages.end(), m)); }
};

SPaneInfo info(PaneIDT id, int width = 100, int height = 24) {
    SPaneInfo i;
    i.paneID = id;
    i.width = width;
    i.height = height;
    return i;
}

class CustomControls : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        RegisterFrameworkClasses();
        RegisterDocumentClasses();
    }
};

TEST_F(CustomControls, BuiltByTheirClassIDs) {
    std::string error;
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
    ASSERT_TRUE(spec) << error;
    BuildContext context;
    std::unique_ptr<LPane> top(UReanimator::Build(*spec, nullptr, context));
    auto* v = dynamic_cast<LView*>(top.get());
    ASSERT_NE(v, nullptr);
    EXPECT_NE(dynamic_cast<CEditText*>(v->FindPaneByID(2)), nullptr);
    EXPECT_NE(dynamic_cast<CCaption*>(v->FindPaneByID(3)), nullptr);
    auto* tb = dynamic_cast<CTextButton*>(v->FindPaneByID(4));
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->FaceMask(), kFaceItalic);
    EXPECT_NE(dynamic_cast<CBevelButton*>(v->FindPaneByID(5)), nullptr);
    EXPECT_NE(dynamic_cast<CColorPane*>(v->FindPaneByID(6)), nullptr);
    EXPECT_NE(dynamic_cast<CEqRuler*>(v->FindPaneByID(7)), nullptr);
    EXPECT_NE(dynamic_cast<CMultiPanelView*>(v->FindPaneByID(8)), nullptr);
    EXPECT_NE(dynamic_cast<QNMultiPanelView*>(v->FindPaneByID(9)), nullptr);
}

TEST_F(CustomControls, EveryLayoutBuildsWithTheDocumentClasses) {
    RegisterAppClasses();
    RegisterDocumentClasses();
    int built = 0;
    for (const std::filesystem::path& dir : qn::dataDirectories()) {
        const std::filesystem::path layouts = dir / "layouts";
        if (!std::filesystem::is_directory(layouts)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(layouts)) {
            if (entry.path().extension() != ".layout") continue;
            const auto id = ResIDT(std::stol(entry.path().stem().string()));
            UReanimator::ForgetLayouts();
            if (UReanimator::ReadLayout(id).classID == qn_fourcc("view")) {
                std::unique_ptr<LView> v(UReanimator::BuildView(id, nullptr));
                EXPECT_NE(v, nullptr) << id;
            } else {
                std::unique_ptr<LWindow> w(UReanimator::BuildWindow(id, nullptr));
                EXPECT_NE(w, nullptr) << id;
            }
            ++built;
        }
        break; // the first data folder with layouts is the one the program reads
    }
    EXPECT_GE(built, 20);
    RegisterFrameworkClasses();
    RegisterDocumentClasses();
}

TEST_F(CustomControls, EditFieldReportsConfirmingKeysAndClicks) {
    CEditText field(info(2), 2, "12", 20, EditFilter::None);
    Heard heard;
    field.AddListener(&heard);
    field.GetWidget()->show();
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Enter}) QTest::keyClick(field.GetWidget(), k);
    EXPECT_EQ(heard.count(msg_EditFieldConfirmed), 3);
    EXPECT_EQ(heard.params.back(), &field);
    // An ordinary key reports no confirmation.
    QTest::keyClick(field.GetWidget(), Qt::Key_5);
    EXPECT_EQ(heard.count(msg_EditFieldConfirmed), 3);
    QTest::mouseClick(field.GetWidget(), Qt::LeftButton);
    qntest::ProcessEvents();
    EXPECT_EQ(heard.count(msg_EditFieldClicked), 1);
}

TEST_F(CustomControls, RulerTicks) {
    const auto ticks = CEqRuler::Ticks(250);
    ASSERT_EQ(ticks.size(), 25u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].x, int(i) * 10);
        EXPECT_EQ(ticks[i].length, ticks[i].x % 100 == 0 ? 8 : 4) << ticks[i].x;
    }
    EXPECT_TRUE(CEqRuler::Ticks(0).empty());
}

TEST_F(CustomControls, TextButtonShowsItsFaceWhileOn) {
    CTextButton b(info(4), 4, "B", kFaceBold | kFaceUnderline);
    Heard heard;
    b.AddListener(&heard);
    EXPECT_EQ(b.CurrentFace(), 0);
    b.SetValue(1);
    EXPECT_EQ(b.CurrentFace(), kFaceBold | kFaceUnderline);
    EXPECT_TRUE(b.GetWidget()->font().bold());
    b.ClickSelf(SMouseDownEvent{});
    ASSERT_FALSE(heard.params.empty());
    EXPECT_EQ(heard.messages.back(), 4);
    EXPECT_EQ(heard.params.back(), nullptr);
}

TEST_F(CustomControls, BevelButtonTakesDroppedMacros) {
    CBevelButton b(info(5), 5, 0, "M");
    Heard heard;
    b.AddListener(&heard);
    const QString macroMime = QString::fromStdString(MimeTypeForFlavor(qn_fourcc("qncp")));
    QMimeData other;
    other.setText("x");
    EXPECT_FALSE(CBevelButton::ItemIsAcceptable(other));
    QMimeData empty;
    empty.setData(macroMime, QByteArray());
    EXPECT_TRUE(CBevelButton::ItemIsAcceptable(empty));
    EXPECT_FALSE(b.ReceiveDragItem(empty));
    EXPECT_EQ(heard.count(msg_MacroDropped), 0);
    std::int32_t seven = 7;
    QMimeData item;
    item.setData(macroMime, QByteArray(reinterpret_cast<const char*>(&seven), 4));
    std::int32_t told = 0;
    struct Reader : LListener {
        std::int32_t* out;
        void ListenToMessage(MessageT m, void* p) override {
            if (m == msg_MacroDropped && p) *out = *static_cast<std::int32_t*>(p);
        }
    } reader;
    reader.out = &told;
    b.AddListener(&reader);
    EXPECT_TRUE(b.ReceiveDragItem(item));
    EXPECT_EQ(told, 7);
    // The colour pane takes colour items only.
    QMimeData colour;
    colour.setData(QString::fromStdString(MimeTypeForFlavor(qn_fourcc("clri"))), QByteArray("abcd"));
    EXPECT_TRUE(CColorPane::ItemIsAcceptable(colour));
    EXPECT_FALSE(CColorPane::ItemIsAcceptable(item));
}

TEST_F(CustomControls, PanelViewsSwitch) {
    QNMultiPanelView v(info(9, 200, 200));
    CEqRuler* focus[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new LView(info(PaneIDT(100 + i), 200, 200));
        focus[i] = new CEqRuler(info(kPanelFocusPane), nullptr);
        panel->AddSubPane(focus[i]);
        v.AddPanel(panel);
    }
    EXPECT_EQ(v.GetValue(), 1);
    v.SwitchToPanel(2, false);
    EXPECT_EQ(v.GetValue(), 2);
    EXPECT_EQ(LCommander::GetTarget(), focus[1]);
    EXPECT_FALSE(focus[0]->IsEnabled());
    // The current panel again, or one past the end: nothing changes.
    v.SwitchToPanel(2, false);
    v.SwitchToPanel(4, false);
    EXPECT_EQ(v.GetValue(), 2);
    // Panel 0 hides the current one and shows none.
    v.SwitchToPanel(0, false);
    EXPECT_EQ(v.GetValue(), 0);
    EXPECT_FALSE(v.GetPanel(2)->GetWidget()->isVisibleTo(v.GetWidget()));
    LCommander::SwitchTarget(nullptr);

    CMultiPanelView m(info(8, 200, 200));
    for (int i = 0; i < 2; ++i) m.AddPanel(new LView(info(PaneIDT(200 + i))));
    std::int16_t told = 0;
    struct Reader : LListener {
        std::int16_t* out;
        void ListenToMessage(MessageT msg, void* p) override {
            if (msg == msg_PanelSwitched && p) *out = *static_cast<std::int16_t*>(p);
        }
    } reader;
    reader.out = &told;
    m.AddListener(&reader);
    m.SwitchToPanel(2);
    EXPECT_EQ(told, 2);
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
        for (int i = 1; i <= 5; ++i) list.Append(qn_editor::Macro{HOTKEY{}, "", "", "m" + std::to_string(i)});
        // Macro 5 has Command-Option-K.
        list.SetKey(4, HOTKEY{std::uint32_t(kCmdKeyBit | kOptionKeyBit), kKeyK, 'k'});
    }
    void TearDown() override {
        qn::setAlertService(mPrevious);
        qn_editor::macroHotKeys().Clear();
    }
    QtAlertService mAlerts;
    qn::AlertService* mPrevious = nullptr;
    static EventRecord key(std::uint8_t code, std::uint8_t c, std::uint16_t mods) {
        EventRecord e;
        e.what = 3;
        e.message = (std::uint32_t(code) << 8) | c;
        e.modifiers = mods;
        return e;
    }
    static constexpr std::uint8_t kKeyJ = 0x26, kKeyK = 0x28, kDelete = 0x33, kReturn = 0x24;
};

TEST_F(MacroHotKeys, FreeCombinationIsStoredAndShown) {
    ScriptedAnswers script;
    std::string shown;
    EXPECT_EQ(AssignMacroHotKey(key(kKeyJ, 'j', kCmdKeyBit | kShiftKeyBit), 3, &shown), HotKeyOutcome::Stored);
    const HOTKEY stored = qn_editor::macroHotKeys().At(2).key;
    EXPECT_EQ(stored.keyCode, kKeyJ);
    EXPECT_EQ(stored.modifiers & (kCmdKeyBit | kShiftKeyBit), std::uint32_t(kCmdKeyBit | kShiftKeyBit));
    EXPECT_EQ(shown.substr(0, 6), "\u2318\u21E7");
    EXPECT_TRUE(script.alerts.empty());
}

TEST_F(MacroHotKeys, TakenCombinationsAndDeletes) {
    ScriptedAnswers script;
    // Macro 5's combination while macro 3 is selected: refused with the message.
    EXPECT_EQ(AssignMacroHotKey(key(kKeyK, 'k', kCmdKeyBit | kOptionKeyBit), 3, nullptr), HotKeyOutcome::Refused);
    EXPECT_EQ(script.alerts.size(), 1u);
    EXPECT_EQ(qn_editor::macroHotKeys().At(2).key.keyCode, 0);
    // Macro 5's own combination again: nothing changes, no message.
    EXPECT_EQ(AssignMacroHotKey(key(kKeyK, 'k', kCmdKeyBit | kOptionKeyBit), 5, nullptr), HotKeyOutcome::Unchanged);
    EXPECT_EQ(script.alerts.size(), 1u);
    // Shift-Delete is a combination like any other; Delete alone clears.
    EXPECT_EQ(AssignMacroHotKey(key(kDelete, 8, kShiftKeyBit), 5, nullptr), HotKeyOutcome::Stored);
    EXPECT_EQ(qn_editor::macroHotKeys().At(4).key.keyCode, kDelete);
    EXPECT_EQ(AssignMacroHotKey(key(kDelete, 8, 0), 5, nullptr), HotKeyOutcome::Cleared);
    EXPECT_EQ(qn_editor::macroHotKeys().At(4).key.keyCode, 0);
    // Return goes on to the window; so does any key without a selected macro.
    EXPECT_EQ(AssignMacroHotKey(key(kReturn, 13, kCmdKeyBit), 5, nullptr), HotKeyOutcome::PassedOn);
    EXPECT_EQ(AssignMacroHotKey(key(kKeyJ, 'j', kCmdKeyBit), 0, nullptr), HotKeyOutcome::PassedOn);
}

} // namespace
