// Menus and layouts from data, dialogs answered by a script, alerts, and
// clipboard flavours through the real Qt clipboard, on the offscreen platform.
#include "tests/QtTestApp.h"

#include "foundation/Alerts.h"
#include "foundation/Clipboard.h"
#include "foundation/Memory.h"
#include "platform/framework/DataLines.h"
#include "platform/framework/LApplication.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LListBox.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/LMultiPanelView.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UAlerts.h"
#include "platform/framework/UAnswerService.h"
#include "platform/framework/UReanimator.h"
#include "platform/framework/UScrap.h"

#include <QAction>
#include <QBackingStore>
#include <QClipboard>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace std::string_literals;

QNTEST_QT_LEAK_SUPPRESSIONS

namespace {

class FrameworkUI : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qntest::QtApp();
        URegistrar::RegisterClasses(FrameworkPaneClasses());
    }
};

// An application that records the commands that reach it.
class TestApp : public LApplication {
public:
    bool ObeyCommand(CommandT c, void* p) override {
        if (c == 500) {
            ++fiveHundred;
            return true;
        }
        return LApplication::ObeyCommand(c, p);
    }
    void FindCommandStatus(CommandT c, bool& en, bool& um, std::uint16_t& mark, unsigned char* name) override {
        if (c == 500) {
            en = enable500;
            um = true;
            mark = kCheckMark;
            return;
        }
        if (c == 501) {
            en = true;
            name[0] = 7;
            std::memcpy(name + 1, "Renamed", 7);
            return;
        }
        LApplication::FindCommandStatus(c, en, um, mark, name);
    }
    int fiveHundred = 0;
    bool enable500 = true;
};

const char* kMenus = R"(# test bar
menu 129 "File"
  item "New" 2 Cmd-N
  item "Five hundred" 500 Cmd-Shift-5
  -
  submenu 200
  item "To rename" 501
  item "Plain" 0
menu 200 "More" hidden
  item "Quit" 10 Cmd-Q
)";

TEST_F(FrameworkUI, MenusFromDataCarryCommandsKeysAndStatus) {
    TestApp app;
    LMenuBar bar(128, kMenus);
    ASSERT_EQ(bar.GetBarMenus().size(), 1u);
    LMenu* file = bar.FetchMenu(129);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->CountItems(), 6);
    EXPECT_EQ(file->CommandFromIndex(2), 500);
    EXPECT_EQ(file->CommandFromIndex(6), SyntheticCommand(129, 6));
    EXPECT_EQ(file->GetSubMenu(4), bar.FetchMenu(200));
    LMenu* where = nullptr;
    int item = 0;
    ASSERT_TRUE(bar.FindItemForCommand(10, where, item));
    EXPECT_EQ(where->GetMenuID(), 200);

    KeyEvent k;
    k.keyCode = 23; // the 5 key
    k.modifiers = kCmdKeyBit | kShiftKeyBit;
    EXPECT_EQ(bar.FindKeyCommand(k), 500);
    k.modifiers = kCmdKeyBit;
    EXPECT_EQ(bar.FindKeyCommand(k), 0);

    bar.UpdateMenus();
    EXPECT_TRUE(file->IsItemEnabled(2));
    EXPECT_EQ(file->GetItemMark(2), kCheckMark);
    EXPECT_EQ(file->GetItemText(5), "Renamed");
    EXPECT_FALSE(file->IsItemEnabled(6)); // nobody answers the synthetic command

    EXPECT_TRUE(LMenuBar::DispatchMenuCommand(500));
    EXPECT_EQ(app.fiveHundred, 1);
    app.enable500 = false;
    EXPECT_FALSE(LMenuBar::DispatchMenuCommand(500)); // disabled commands are refused
    EXPECT_EQ(app.fiveHundred, 1);

    file->InsertCommand("Inserted", 777, 1);
    EXPECT_EQ(file->IndexFromCommand(777), 2);
    EXPECT_EQ(file->IndexFromCommand(500), 3);
    file->RemoveItem(2);
    EXPECT_EQ(file->IndexFromCommand(777), 0);
}

// A command's item is found through the bar's table as a walk of every
// menu (by ID, items in order) finds it, after each change of the menus: an
// item put before it or taken away, its command changed, a second item of
// the command in a menu of a lower ID made and taken away, a menu removed.
TEST_F(FrameworkUI, ACommandsItemIsTheOneAWalkOfEveryMenuFinds) {
    TestApp app;
    LMenuBar bar(128, R"(
menu 129 "File"
  item "New" 2 Cmd-N
  item "Five hundred" 500
  -
  submenu 200
  item "Plain" 0
  item "Again" 500
menu 200 "More" hidden
  item "Quit" 10
  item "Plain" 0
menu 300 "Last"
  item "Last" 11
)");
    const std::vector<ResIDT> ids = {120, 129, 200, 250, 300};
    const std::vector<CommandT> commands = {2,
                                            10,
                                            11,
                                            12,
                                            500,
                                            501,
                                            777,
                                            0,
                                            SyntheticCommand(129, 5),
                                            SyntheticCommand(129, 6),
                                            SyntheticCommand(200, 2),
                                            SyntheticCommand(200, 3)};
    auto walked = [&](CommandT command) -> std::pair<LMenu*, int> {
        for (ResIDT id : ids)
            if (LMenu* m = bar.FetchMenu(id))
                if (int i = m->IndexFromCommand(command)) return {m, i};
        return {nullptr, 0};
    };
    auto sameAsTheWalk = [&](const char* step) {
        for (CommandT c : commands) {
            LMenu* menu = nullptr;
            int item = 0;
            const bool found = bar.FindItemForCommand(c, menu, item);
            const auto [wantMenu, wantItem] = walked(c);
            EXPECT_EQ(found, wantMenu != nullptr) << step << ", command " << c;
            if (found && wantMenu) {
                EXPECT_EQ(menu, wantMenu) << step << ", command " << c;
                EXPECT_EQ(item, wantItem) << step << ", command " << c;
            }
        }
    };
    sameAsTheWalk("as read");
    LMenu* file = bar.FetchMenu(129);
    file->InsertCommand("First", 500, 0);
    sameAsTheWalk("an item of the command put first");
    file->RemoveItem(1);
    sameAsTheWalk("taken away again");
    file->SetCommand(2, 501);
    sameAsTheWalk("its command changed");
    file->InsertCommand("Before plain", 12, 4);
    sameAsTheWalk("an item put before the plain one");
    bar.InstallMenu(std::make_unique<LMenu>(ResIDT(120), "Front"), false)->AppendCommand("Quit too", 10);
    sameAsTheWalk("a menu of a lower ID with the command");
    ASSERT_TRUE(bar.RemoveMenu(120));
    sameAsTheWalk("that menu removed");
    ASSERT_TRUE(bar.RemoveMenu(200));
    sameAsTheWalk("the submenu removed");
    bar.FetchMenu(300)->RemoveAllItems();
    sameAsTheWalk("a menu emptied");
    LMenu* where = nullptr;
    int item = 0;
    EXPECT_FALSE(bar.FindItemForCommand(11, where, item));
    ASSERT_TRUE(bar.FindItemForCommand(500, where, item));
    EXPECT_EQ(where, file);
}

TEST_F(FrameworkUI, BadMenuDataIsRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"  item \"x\" 1\n", "line 1"},
        {"menu 1 \"A\"\n  item \"x\" notanumber\n", "line 2"},
        {"menu 1 \"A\"\n  item \"x\" 1 Hyper-Q\n", "bad key"},
        {"menu 1 \"A\"\n  submenu 1\n", "used twice"},
        {"menu 2 \"B\" hidden\n  submenu 3\nmenu 3 \"C\" hidden\n  submenu 2\n", "contain itself"},
        {"menu 1 \"A\"\n  submenu 9\n", "line 2"},
        {"menu 1 \"A\nmenu 2 \"B\"\n", "unclosed quote"},
        {"menu 1 \"A\"\nmenu 1 \"B\"\n", "twice"},
    };
    for (const Case& c : cases) {
        try {
            LMenuBar bar(1, c.text);
            ADD_FAILURE() << c.text;
        } catch (const FrameworkError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

const char* kDialog = R"(dlog 3000 0 0 300 200 title="Test" default=900 cancel=901
  etxt 10 10 10 80 22 filter=dec text=1.5 max=6
  cbox 11 10 40 120 20 title="Check" value=1
  rbut 21 10 70 80 20 title="One" value=1
  rbut 22 100 70 80 20 title="Two"
  radg 20 0 0 0 0 buttons=21|22
  popm 30 10 100 120 22 items=A|B|C value=2
  tabs 40 10 130 200 24 items=X|Y
  mpvw 41 10 160 200 30 switch=40
    view 1 0 0 200 30
      capt 42 0 0 100 20 text="first"
    view 2 0 0 200 30
      capt 43 0 0 100 20 text="second"
  pbut 900 200 170 40 20 title="OK" default=1
  pbut 901 150 170 40 20 title="Cancel"
)";

TEST_F(FrameworkUI, LayoutsBuildByClassAndDialogsAnswerAScript) {
    URegistrar::RegisterClass(qn_fourcc("mpvw"), MakeMultiPanelView);
    TestApp app;
    std::string error;
    auto spec = UReanimator::ParseLayout(kDialog, &error);
    ASSERT_TRUE(spec) << error;
    auto* dialog = dynamic_cast<LDialogBox*>(UReanimator::BuildWindow(*spec, &app));
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->FindPaneByIDT<LEditText>(10);
    EXPECT_EQ(field->GetDescriptor(), "1.5");
    EXPECT_EQ(field->GetFilter(), EditFilter::Decimal);
    EXPECT_THROW(dialog->FindPaneByIDT<LStdCheckBox>(10), FrameworkError);
    EXPECT_THROW(dialog->FindPaneByIDT<LEditText>(999), FrameworkError);
    auto* group = dialog->FindPaneByIDT<LRadioGroup>(20);
    EXPECT_EQ(group->GetValue(), 21);
    auto* panels = dialog->FindPaneByIDT<LMultiPanelView>(41);
    EXPECT_EQ(panels->CountPanels(), 2);
    EXPECT_EQ(panels->GetValue(), 1);

    ScriptedAnswers script;
    script.PushDialogStep([](LDialogBox& d) {
        d.FindPaneByIDT<LEditText>(10)->SetDescriptor("2.25");
        d.FindPaneByIDT<LStdRadioButton>(22)->SimulateHotSpotClick();
        d.FindPaneByIDT<LTabsControl>(40)->SetValue(2);
        return msg_Nothing;
    });
    script.PushDialogStep([](LDialogBox& d) {
        d.FindPaneByIDT<LStdButton>(900)->SimulateHotSpotClick();
        return msg_Nothing;
    });
    StDialogHandler handler(dialog);
    std::vector<MessageT> seen;
    for (int guard = 0; guard < 20; ++guard) {
        MessageT m = handler.DoDialog();
        seen.push_back(m);
        if (m == msg_OK || m == msg_Cancel) break;
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), msg_OK);
    EXPECT_NE(std::find(seen.begin(), seen.end(), 10), seen.end()); // the field's change was heard first
    EXPECT_EQ(group->GetValue(), 22);
    EXPECT_EQ(dialog->FindPaneByIDT<LStdRadioButton>(21)->GetValue(), 0);
    EXPECT_EQ(panels->GetValue(), 2); // the tabs picked the second panel
    double v = 0;
    EXPECT_TRUE(field->GetNumber(v));
    EXPECT_DOUBLE_EQ(v, 2.25);
    EXPECT_EQ(script.shortfall, 0);
    URegistrar::UnregisterClass(qn_fourcc("mpvw"));
}

TEST_F(FrameworkUI, CancelAndEscapeEndTheDialogLoop) {
    TestApp app;
    auto spec = UReanimator::ParseLayout(kDialog, nullptr);
    URegistrar::RegisterClass(qn_fourcc("mpvw"), MakeMultiPanelView);
    ScriptedAnswers script;
    {
        StDialogHandler handler(dynamic_cast<LDialogBox*>(UReanimator::BuildWindow(*spec, &app)));
        KeyEvent esc;
        esc.keyCode = 53;
        EXPECT_TRUE(handler.GetDialog()->HandleKeyPress(esc));
        EXPECT_EQ(handler.DoDialog(), msg_Cancel);
    }
    {
        StDialogHandler handler(dynamic_cast<LDialogBox*>(UReanimator::BuildWindow(*spec, &app)));
        EXPECT_EQ(handler.DoDialog(), msg_Cancel); // the script ran dry: Cancel, counted
        EXPECT_EQ(script.shortfall, 1);
    }
    URegistrar::UnregisterClass(qn_fourcc("mpvw"));
}

const char* kAltKeyDialog = R"(dlog 3002 0 0 300 120 title="Alt keys" default=900 cancel=901
  cbox 11 10 10 200 20 title="&Do not ask again"
  pbut 900 200 80 40 20 title="OK"
  pbut 901 150 80 40 20 title="Cancel"
)";

// Alt and a check box's letter tick it when the key is handled, not a moment
// later: Return pressed right after it closes the dialog with the box ticked.
TEST_F(FrameworkUI, TheAltKeyOfACheckBoxTicksItAtOnce) {
    TestApp app;
    auto spec = UReanimator::ParseLayout(kAltKeyDialog, nullptr);
    ASSERT_TRUE(spec);
    StDialogHandler handler(dynamic_cast<LDialogBox*>(UReanimator::BuildWindow(*spec, &app)));
    LDialogBox& d = *handler.GetDialog();
    auto* box = d.FindPaneByIDT<LStdCheckBox>(11);
    d.Show();
    QWidget* top = d.GetWidget() ? d.GetWidget()->window() : nullptr;
    ASSERT_NE(top, nullptr);
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    EXPECT_EQ(box->GetValue(), 0);
    // The keys arrive as one burst of input: no turn of the event loop between them.
    QTest::keyClick(top->windowHandle(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(box->GetValue(), 1) << "ticked by Alt+D at once";
    QTest::keyClick(top->windowHandle(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(box->GetValue(), 0) << "and cleared by it again";
}

const char* kEnablingDialog = R"(dlog 3001 0 0 300 120 title="Enabling" default=900 cancel=901
  cbox 11 10 10 120 20 title="Use the field"
  pbut 12 10 50 120 24 title="Enabled by the box"
  pbut 900 200 80 40 20 title="OK"
  pbut 901 150 80 40 20 title="Cancel"
)";

// A busy editor gets a click on a check box and the next click on the button
// the box enables in one pass of the event loop: the second click must meet the
// button as the dialog's answer to the first left it (enabled), not be lost.
TEST_F(FrameworkUI, InputBehindAMessageWaitsForTheDialogsAnswer) {
    TestApp app;
    auto spec = UReanimator::ParseLayout(kEnablingDialog, nullptr);
    ASSERT_TRUE(spec);
    StDialogHandler handler(dynamic_cast<LDialogBox*>(UReanimator::BuildWindow(*spec, &app)));
    LDialogBox& d = *handler.GetDialog();
    auto* box = d.FindPaneByIDT<LStdCheckBox>(11);
    auto* button = d.FindPaneByIDT<LStdButton>(12);
    button->Disable();
    d.Show();
    qntest::ProcessEvents();
    QWidget* top = d.GetWidget() ? d.GetWidget()->window() : nullptr;
    ASSERT_NE(top, nullptr);
    QWindow* window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    auto send = [&](QEvent::Type type, QWidget* at) {
        const QPointF local = at->mapTo(top, at->rect().center());
        QMouseEvent e(type, local, at->mapToGlobal(at->rect().center()), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &e);
    };
    // Both clicks reach the window in one pass of the loop, as queued input does.
    QMetaObject::invokeMethod(
        top,
        [&] {
            for (QWidget* w : {box->GetWidget(), button->GetWidget()}) {
                send(QEvent::MouseButtonPress, w);
                send(QEvent::MouseButtonRelease, w);
            }
        },
        Qt::QueuedConnection);
    // A guard that ends the wait if the second click was lost.
    QTimer guardTimer;
    guardTimer.setSingleShot(true);
    QObject::connect(&guardTimer, &QTimer::timeout, [&d] { d.PostMessage(msg_Cancel); });
    guardTimer.start(3000);
    std::vector<MessageT> seen;
    for (int guard = 0; guard < 4; ++guard) {
        const MessageT m = handler.DoDialog();
        seen.push_back(m);
        if (m == 11) {
            if (box->GetValue())
                button->Enable();
            else
                button->Disable();
        }
        if (m == 12 || m == msg_Cancel) break;
    }
    EXPECT_EQ(seen, (std::vector<MessageT>{11, 12}));
}

TEST_F(FrameworkUI, BadLayoutsAreRefusedNotBuiltHalfway) {
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"view 1 0 0 10\n", "expected"},
        {"view 1 0 0 10 10\n    view 2 0 0 1 1\n", "indented too far"},
        {"view 1 0 0 10 10\nview 2 0 0 1 1\n", "one top pane"},
        {"view 1 0 0 10 99999\n", "bad frame"},
        {"view 1 0 0 10 -5\n", "bad frame"},
        {"toolong 1 0 0 10 10\n", "class identifier"},
        {"view 1 0 0 10 10 novalue\n", "key=value"},
        {"view 1 0 0 10 10 a=1 a=2\n", "twice"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(UReanimator::ParseLayout(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " -> " << error;
    }
    std::string deep;
    for (int i = 0; i < kMaxLayoutDepth + 1; ++i) deep += std::string(std::size_t(i) * 2, ' ') + "view 1 0 0 1 1\n";
    EXPECT_FALSE(UReanimator::ParseLayout(deep, nullptr));

    // Parsed but not buildable: an unknown class, a bad attribute, sub panes under a control.
    TestApp app;
    const char* unbuildable[] = {
        "wind 1 0 0 100 100\n  zzzz 2 0 0 1 1\n",
        "wind 1 0 0 100 100\n  etxt 2 0 0 1 1 max=abc\n",
        "wind 1 0 0 100 100\n  pbut 2 0 0 1 1\n    view 3 0 0 1 1\n",
        "view 1 0 0 100 100\n",
    };
    std::size_t before = LWindow::WindowOrder().size();
    for (const char* text : unbuildable) {
        auto spec = UReanimator::ParseLayout(text, nullptr);
        ASSERT_TRUE(spec) << text;
        EXPECT_THROW(UReanimator::BuildWindow(*spec, &app), FrameworkError) << text;
    }
    EXPECT_EQ(LWindow::WindowOrder().size(), before);
}

TEST_F(FrameworkUI, AlertsGoThroughTheAnswerService) {
    TestApp app;
    InstallQtAlertService(); // as the composition root does
    ScriptedAnswers script;
    script.PushAlertAnswer(2);
    EXPECT_EQ(say_alert("disk %s is full", "A"), 2);
    ASSERT_EQ(script.alerts.size(), 1u);
    EXPECT_EQ(script.alerts[0].params[0], "disk A is full");
    EXPECT_EQ(AlertButtonsFor(60000).buttons, std::vector<std::string>{"OK"});
}

TEST_F(FrameworkUI, ClipboardFlavoursRoundTripThroughTheQtClipboard) {
    TestApp app;
    // The root hands over the file formats' flavours with the install.
    UScrap::Install({{qn_fourcc("PICT"), "application/x-quillnote-pict"},
                     {qn_fourcc("PNGf"), "image/png"},
                     {qn_fourcc("JPEG"), "image/jpeg"},
                     {qn_fourcc("PDF "), "application/pdf"},
                     {qn_fourcc("svg "), "image/svg+xml"}});
    UScrap::ClearData();
    const std::string qnf = "QNF text\x00with a zero"s;
    ASSERT_TRUE(UScrap::AddData(qn_fourcc("QNFM"), qnf));
    ASSERT_TRUE(UScrap::AddData(qn_fourcc("TEXT"), "caf\x8E")); // Mac Roman e-acute
    ASSERT_TRUE(UScrap::AddData(qn_fourcc("PNGf"), "\x89PNG"));
    EXPECT_FALSE(UScrap::AddData(qn_fourcc("zzzz"), "x"));

    // The engine reads through the foundation's clipboard.
    Handle h = nullptr;
    ASSERT_EQ(GetScrapFlavorDataH(nullptr, qn_fourcc("QNFM"), &h), 0);
    ASSERT_NE(h, nullptr);
    auto size = qn::clipboard().flavorSize(qn_fourcc("QNFM"));
    ASSERT_TRUE(size);
    EXPECT_EQ(std::string(*h, *size), qnf);
    DisposeHandle(h);
    // Text is read back as every program reads it: UTF-8.
    EXPECT_EQ(UScrap::GetData(qn_fourcc("TEXT")), "caf\xC3\xA9");
    EXPECT_EQ(UScrap::GetData(qn_fourcc("utf8")), "caf\xC3\xA9");
    EXPECT_EQ(UScrap::GetData(qn_fourcc("PNGf")), "\x89PNG");
    bool present = true;
    EXPECT_EQ(ScrapHasFlavor(nullptr, qn_fourcc("PDF "), &present), 0);
    EXPECT_FALSE(present);

    struct Pair {
        const char* flavor;
        const char* mime;
    };
    const Pair pairs[] = {{"QNFM", "application/x-quillnote-qnf"},  {"PDF ", "application/pdf"},
                          {"PICT", "application/x-quillnote-pict"}, {"svg ", "image/svg+xml"},
                          {"QNLP", "application/mathml+xml"},       {"JPEG", "image/jpeg"}};
    for (const Pair& p : pairs) {
        FourCharCode f = qn_fourcc(*reinterpret_cast<const char(*)[5]>(p.flavor));
        EXPECT_EQ(MimeTypeForFlavor(f), p.mime);
        EXPECT_EQ(FlavorForMimeType(p.mime), f);
    }
    // A flavour neither the clipboard's own nor handed over has no MIME type;
    // the clipboard's own text flavour answers for plain text.
    EXPECT_EQ(MimeTypeForFlavor(qn_fourcc("GIFf")), "");
    EXPECT_FALSE(UScrap::AddData(qn_fourcc("GIFf"), "GIF8"));
    EXPECT_EQ(FlavorForMimeType("text/plain"), qn_fourcc("utf8"));
    UScrap::ClearData();
    EXPECT_FALSE(UScrap::HasData(qn_fourcc("QNFM")));
}

// Promised flavours: offered at once, made the first time anybody asks
// (once, whatever else is written after them), and a flavour that cannot be
// made (no bytes, a failure, more than the cap) is no longer offered.
TEST_F(FrameworkUI, PromisedFlavoursAreMadeOnceWhenAskedFor) {
    TestApp app;
    UScrap::Install({{qn_fourcc("PNGf"), "image/png"},
                     {qn_fourcc("JPEG"), "image/jpeg"},
                     {qn_fourcc("PDF "), "application/pdf"},
                     {qn_fourcc("svg "), "image/svg+xml"}});
    const auto offered = [](const char* mime) {
        const QMimeData* d = QGuiApplication::clipboard()->mimeData();
        return d && d->formats().contains(QString::fromLatin1(mime));
    };
    std::map<std::string, int> made;
    const auto maker = [&made](std::string name, std::function<std::optional<std::string>()> make) {
        return [&made, name, make] {
            ++made[name];
            return make();
        };
    };
    struct Row {
        const char* flavor;
        const char* mime;
        std::function<std::optional<std::string>()> make;
        std::optional<std::string> got;
    } rows[] = {
        {"svg ", "image/svg+xml", [] { return std::optional<std::string>("<svg/>"); }, "<svg/>"},
        {"PNGf", "image/png", [] { return std::optional<std::string>(); }, std::nullopt},
        {"JPEG", "image/jpeg", []() -> std::optional<std::string> { throw std::bad_alloc(); }, std::nullopt},
        {"PDF ", "application/pdf", [] { return std::optional<std::string>(""); }, std::nullopt},
    };
    UScrap::ClearData();
    ASSERT_TRUE(UScrap::AddData(qn_fourcc("QNFM"), "QNF"));
    for (const Row& r : rows)
        ASSERT_TRUE(UScrap::Promise(qn_fourcc(*reinterpret_cast<const char(*)[5]>(r.flavor)), maker(r.mime, r.make)));
    // Flavours written after the promises keep them.
    ASSERT_TRUE(UScrap::AddData(qn_fourcc("utf8"), "text"));
    for (const Row& r : rows) EXPECT_TRUE(offered(r.mime)) << r.mime;
    EXPECT_TRUE(made.empty()) << "nothing is made before it is asked for";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mime);
        const FourCharCode f = qn_fourcc(*reinterpret_cast<const char(*)[5]>(r.flavor));
        EXPECT_EQ(UScrap::GetData(f), r.got);
        EXPECT_EQ(UScrap::GetData(f), r.got);
        EXPECT_EQ(made[r.mime], 1);
        EXPECT_EQ(offered(r.mime), r.got.has_value());
    }
    EXPECT_EQ(UScrap::GetData(qn_fourcc("QNFM")), "QNF");
    EXPECT_EQ(UScrap::GetData(qn_fourcc("utf8")), "text");
    // Not every flavour can be promised.
    EXPECT_FALSE(UScrap::Promise(qn_fourcc("TEXT"), [] { return std::optional<std::string>("x"); }));
    EXPECT_FALSE(UScrap::Promise(qn_fourcc("GIFf"), [] { return std::optional<std::string>("x"); }));
    EXPECT_FALSE(UScrap::Promise(qn_fourcc("svg "), nullptr));
    UScrap::ClearData();
}

// A plain window with the given title, 200 by 100 unless told.
LWindow* plainWindow(LCommander& super, const char* title, int width = 200, int height = 100) {
    SWindowInfo info;
    info.pane.width = width;
    info.pane.height = height;
    info.title = title;
    return new LWindow(info, &super);
}

TEST_F(FrameworkUI, WindowsKeepFrontOrderAndTheLoopRunsPeriodicals) {
    TestApp app;
    auto* one = plainWindow(app, "One");
    auto* two = plainWindow(app, "Two");
    one->Show();
    two->Show();
    EXPECT_EQ(LWindow::FrontRegularWindow(), two);
    one->Select();
    EXPECT_EQ(LWindow::FrontRegularWindow(), one);
    EXPECT_TRUE(one->IsOnDuty());
    one->ProcessCommand(cmd_Close);
    EXPECT_EQ(LWindow::FrontRegularWindow(), two);
    qntest::ProcessEvents();

    // The loop: a quit from an idler ends Run with every window asked to close.
    struct QuitSoon : LPeriodical {
        int passes = 0;
        void SpendTime(const EventRecord&) override {
            if (++passes == 3) LApplication::GetApplication()->DoQuit();
        }
    } idler;
    idler.StartIdling();
    app.Run();
    EXPECT_EQ(idler.passes, 3);
    EXPECT_TRUE(app.IsQuitting());
    qntest::ProcessEvents();
    EXPECT_EQ(LWindow::FrontRegularWindow(), nullptr);
}

// A window is activated once when it is shown: the window system's word that
// it became active, which follows, does not do the activation's work again;
// its activation after another window's does.
TEST_F(FrameworkUI, AShownWindowIsActivatedOnce) {
    struct Counting : LWindow {
        using LWindow::LWindow;
        int activations = 0;
        void ActivateSelf() override {
            ++activations;
            LWindow::ActivateSelf();
        }
    };
    TestApp app;
    SWindowInfo info;
    info.pane.width = 200;
    info.pane.height = 100;
    info.title = "One";
    auto* one = new Counting(info, &app);
    info.title = "Two";
    auto* two = new Counting(info, &app);
    one->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(one->GetWidget()));
    qntest::ProcessEvents();
    EXPECT_EQ(one->activations, 1);
    two->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(two->GetWidget()));
    qntest::ProcessEvents();
    EXPECT_EQ(two->activations, 1);
    // Back to the first by the window system alone (a click on it).
    one->GetWidget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(one->GetWidget()));
    qntest::ProcessEvents();
    EXPECT_EQ(one->activations, 2);
    EXPECT_TRUE(one->IsOnDuty());
    // Selected while a field of another window holds the target: the window
    // system's activation makes it the target again.
    two->Select();
    app.SwitchTarget(&app);
    ASSERT_TRUE(QTest::qWaitForWindowActive(two->GetWidget()));
    qntest::ProcessEvents();
    EXPECT_TRUE(two->IsOnDuty());
    one->DoClose();
    two->DoClose();
    qntest::ProcessEvents();
}

// A shown window's backing store is in memory before the window is first
// drawn (its pages made at once, not one trap each while drawing), and the
// drawing keeps that store rather than making another.
TEST_F(FrameworkUI, AShownWindowsBackingStoreIsInMemoryBeforeItsFirstDrawing) {
    TestApp app;
    // Large enough that its store is memory of its own, never touched before.
    auto* window = plainWindow(app, "Large", 1400, 1000);
    window->Show();
    QWidget* top = window->GetWidget();
    ASSERT_NE(top, nullptr);
    QBackingStore* store = top->backingStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->size(), top->size());
    QPaintDevice* device = store->paintDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->devType(), int(QInternal::Image));
    const auto* image = static_cast<const QImage*>(device);
    const uchar* bits = image->constBits();
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (std::uintptr_t(bits) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(bits) + std::uintptr_t(image->sizeInBytes())) & ~(page - 1);
    ASSERT_GT(end, begin);
    std::vector<unsigned char> resident((end - begin) / page);
    ASSERT_EQ(::mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()), 0);
    std::size_t absent = 0;
    for (unsigned char r : resident) absent += (r & 1) ? 0 : 1;
    EXPECT_EQ(absent, 0u) << "of " << resident.size() << " pages";

    top->repaint();
    qntest::ProcessEvents();
    EXPECT_EQ(store->paintDevice(), device);
    EXPECT_EQ(static_cast<const QImage*>(store->paintDevice())->constBits(), bits);
    window->ProcessCommand(cmd_Close);
    qntest::ProcessEvents();
}

// A pane draws what the keyboard's coming and going changes itself (as its
// target): focus alone does not paint it again.
TEST_F(FrameworkUI, FocusAloneDoesNotRepaintAPane) {
    struct Counting : LPane {
        using LPane::LPane;
        int draws = 0;
        void DrawSelf(QPainter&) override { ++draws; }
    };
    TestApp app;
    auto* w = plainWindow(app, "Focus");
    SPaneInfo info;
    info.width = 100;
    info.height = 50;
    info.superView = w;
    auto* pane = new Counting(info);
    pane->GetWidget()->setFocusPolicy(Qt::StrongFocus);
    w->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->GetWidget()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->GetWidget()));
    qntest::ProcessEvents();
    const int shown = pane->draws;
    EXPECT_GE(shown, 1);
    pane->GetWidget()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(pane->GetWidget()->hasFocus());
    qntest::ProcessEvents();
    pane->GetWidget()->clearFocus();
    qntest::ProcessEvents();
    EXPECT_EQ(pane->draws, shown) << "painted again for focus alone";
    pane->GetWidget()->update();
    qntest::ProcessEvents();
    EXPECT_EQ(pane->draws, shown + 1) << "a repaint asked for is made";
    w->DoClose();
    qntest::ProcessEvents();
}

// A shown window's widgets have asked to be drawn by the time Show returns: a
// request left for the next turn of the loop comes after the first picture
// when the display answers the map first, and draws the window a second time.
TEST_F(FrameworkUI, AShownWindowLeavesNoDrawingForTheNextTurn) {
    TestApp app;
    auto* w = plainWindow(app, "Drawn once");
    auto* child = new QWidget(w->ContentWidget());
    child->setGeometry(10, 10, 50, 20);
    struct LateRequests : QObject {
        QWidget* top = nullptr;
        int count = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::UpdateLater)
                if (auto* widget = qobject_cast<QWidget*>(o); widget && widget->window() == top) ++count;
            return false;
        }
    } late;
    late.top = w->GetWidget();
    w->Show();
    qApp->installEventFilter(&late);
    qntest::ProcessEvents();
    qApp->removeEventFilter(&late);
    EXPECT_EQ(late.count, 0);
    w->DoClose();
    qntest::ProcessEvents();
}

} // namespace

// Shortcut status: before a key press is matched against the shortcuts, the
// items that use the key ask for their status again (no menu is opened);
// mnemonic marks are shown by Qt and left out of the item texts.
TEST_F(FrameworkUI, ShortcutStatusIsAskedBeforeTheKeyAndMnemonicsStayOutOfTexts) {
    TestApp app;
    LMenuBar bar(128, R"(menu 129 "&File"
  item "Fi&ve hundred" 500 Cmd-Shift-5
  item "&New" 2 Cmd-N
  item "Salt && Pepper" 0
)");
    LMenu* file = bar.FetchMenu(129);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetTitle(), "File");
    EXPECT_EQ(file->GetItemText(1), "Five hundred");
    EXPECT_EQ(file->GetItemText(3), "Salt & Pepper");
    EXPECT_EQ(file->GetQMenu()->title().toStdString(), "&File");

    app.enable500 = false;
    bar.UpdateMenus();
    EXPECT_FALSE(file->IsItemEnabled(1));
    app.enable500 = true; // the state changed, no menu was shown since
    EXPECT_EQ(bar.UpdateItemsForKey(Qt::Key_5), 1);
    EXPECT_TRUE(file->IsItemEnabled(1));
    EXPECT_EQ(bar.UpdateItemsForKey(Qt::Key_Z), 0);
}

// A start makes no menu item: a menu's actions are made when it is first
// measured or shown, or when a key press needs one of its key equivalents,
// and carry what was set before (enabling, marks, texts, keys).
TEST_F(FrameworkUI, MenuItemsAreMadeWhenOpenedOrWhenAKeyNeedsThem) {
    TestApp app;
    LMenuBar bar(128, kMenus);
    LMenu* file = bar.FetchMenu(129);
    LMenu* more = bar.FetchMenu(200);
    ASSERT_TRUE(file && more);
    QMainWindow window;
    bar.InstallInto(&window);
    EXPECT_FALSE(file->ItemsMade());
    EXPECT_FALSE(more->ItemsMade());
    EXPECT_TRUE(file->GetQMenuShell()->actions().isEmpty());
    EXPECT_EQ(window.menuBar()->actions().size(), 1);
    EXPECT_EQ(window.menuBar()->actions().value(0)->text().toStdString(), "File");

    file->SetItemEnabled(2, false);
    file->SetItemMark(2, kCheckMark);
    file->SetItemText(5, "Renamed");
    file->SetItemAutoRepeat(1, false);
    EXPECT_FALSE(file->IsItemEnabled(2));
    EXPECT_EQ(file->GetItemText(5), "Renamed");

    // Cmd-Q is an item of a submenu: the menu holding it is made first, so
    // that the key reaches the window through the menu bar.
    EXPECT_EQ(bar.UpdateItemsForKey(Qt::Key_Q), 1);
    ASSERT_TRUE(more->ItemsMade());
    EXPECT_TRUE(file->ItemsMade());
    const QList<QAction*> items = file->GetQMenuShell()->actions();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0]->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(items[0]->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_FALSE(items[0]->autoRepeat());
    EXPECT_FALSE(items[1]->isEnabled());
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->menu(), more->GetQMenuShell());
    EXPECT_EQ(items[4]->text().toStdString(), "Renamed");
    EXPECT_EQ(more->GetQMenuShell()->actions().value(0)->shortcut(), QKeySequence("Ctrl+Q"));
    // Items added or taken out later go to the made menu in their places.
    file->InsertCommand("Inserted", 777, 1);
    EXPECT_EQ(file->GetQMenuShell()->actions().value(1)->text().toStdString(), "Inserted");
    file->RemoveItem(2);
    EXPECT_EQ(file->GetQMenuShell()->actions().size(), 6);

    // A menu bar places a menu by its size before showing it: measuring makes the items.
    LMenuBar other(128, kMenus);
    LMenu* otherFile = other.FetchMenu(129);
    EXPECT_FALSE(otherFile->ItemsMade());
    EXPECT_GT(otherFile->GetQMenuShell()->sizeHint().height(), 40);
    EXPECT_TRUE(otherFile->ItemsMade());
    EXPECT_EQ(otherFile->GetQMenuShell()->actions().size(), 6);

    // A key without Ctrl, Alt or Meta is matched by Qt alone: its menu is made at once.
    LMenuBar third(128, kMenus);
    LMenu* thirdMore = third.FetchMenu(200);
    thirdMore->AppendCommand("Help", 0, "F1");
    EXPECT_TRUE(thirdMore->ItemsMade());
    EXPECT_TRUE(third.FetchMenu(129)->ItemsMade());
    EXPECT_EQ(thirdMore->GetQMenuShell()->actions().value(1)->shortcut(), QKeySequence("F1"));

    // The first key with Ctrl, Alt or Meta makes every menu with key
    // equivalents (Qt also matches the shifted and other layouts' forms of a
    // key); a menu given a key after that is made at once.
    LMenuBar fourth(128, std::string(kMenus) + "menu 300 \"Plain\" hidden\n  item \"No key\" 0\n");
    LMenu* plain = fourth.FetchMenu(300);
    ASSERT_NE(plain, nullptr);
    fourth.MakeKeyedMenus();
    EXPECT_TRUE(fourth.FetchMenu(129)->ItemsMade());
    EXPECT_TRUE(fourth.FetchMenu(200)->ItemsMade());
    EXPECT_FALSE(plain->ItemsMade());
    plain->SetKeyEquivalent(1, "Cmd-K");
    EXPECT_TRUE(plain->ItemsMade());
    EXPECT_EQ(plain->GetQMenuShell()->actions().value(0)->shortcut(), QKeySequence("Ctrl+K"));
}

// The tab bar that switches a multi-panel view names the panel shown, also
// when code chooses the panel (a dialog opened on its third panel).
TEST_F(FrameworkUI, TheSwitchFollowsThePanelChosenByCode) {
    URegistrar::RegisterClass(qn_fourcc("mpvw"), MakeMultiPanelView);
    TestApp app;
    auto spec = UReanimator::ParseLayout(kDialog, nullptr);
    ASSERT_TRUE(spec);
    LWindow* dialog = UReanimator::BuildWindow(*spec, &app);
    ASSERT_NE(dialog, nullptr);
    auto* panels = dialog->FindPaneByIDT<LMultiPanelView>(41);
    auto* tabs = dialog->FindPaneByIDT<LTabsControl>(40);
    panels->SetValue(2);
    EXPECT_EQ(tabs->GetValue(), 2);
    panels->SetValue(1);
    EXPECT_EQ(tabs->GetValue(), 1);
    dialog->DoClose();
    qntest::ProcessEvents();
    URegistrar::UnregisterClass(qn_fourcc("mpvw"));
}

// A list box's value is its selected row: the keyboard focus arriving in a
// list with nothing selected marks a current row but selects nothing, and a
// row chosen by a click, a key or code (or unselected again) is the value.
TEST_F(FrameworkUI, AListBoxsValueIsTheSelectedRowNotTheFocusedOne) {
    LListBox box(SPaneInfo{0, 0, 0, 120, 80, true, true, nullptr}, 7, msg_Nothing, {"one", "two", "three"});
    auto* list = static_cast<QListWidget*>(box.GetWidget());
    std::vector<std::int32_t> heard;
    struct Ear : LListener {
        std::vector<std::int32_t>* heard;
        void ListenToMessage(MessageT m, void* p) override {
            if (m == 7) heard->push_back(p ? *static_cast<std::int32_t*>(p) : -2);
        }
    } ear;
    ear.heard = &heard;
    box.AddListener(&ear);
    ASSERT_EQ(box.GetValue(), -1);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(list->viewport(), &focusIn);
    QCoreApplication::sendEvent(list, &focusIn);
    EXPECT_EQ(box.GetValue(), -1) << "the focus alone selects no row (current row " << list->currentRow() << ")";
    EXPECT_TRUE(heard.empty());

    list->item(1)->setSelected(true); // as a click does
    EXPECT_EQ(box.GetValue(), 1);
    list->setCurrentRow(2); // a key moves the selection with the current row
    EXPECT_EQ(box.GetValue(), 2);
    list->item(2)->setSelected(false); // Ctrl+click on the selected row
    EXPECT_EQ(box.GetValue(), -1);
    box.SetValue(0);
    EXPECT_TRUE(list->item(0)->isSelected());
    box.SetValue(-1);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ((std::vector<std::int32_t>{1, 2, -1, 0, -1}), heard);
    box.RemoveListener(&ear);
}

// A window's descriptor leaves out Qt's modified-mark placeholder, and a new
// title keeps the placeholder's place.
TEST_F(FrameworkUI, DescriptorsLeaveOutTheModifiedMark) {
    TestApp app;
    SWindowInfo info;
    info.title = "Untitled 1[*]";
    auto* w = new LWindow(info, &app);
    EXPECT_EQ(w->GetDescriptor(), "Untitled 1");
    w->SetDescriptor("circle.qnf");
    EXPECT_EQ(w->GetDescriptor(), "circle.qnf");
    EXPECT_EQ(w->GetWidget()->windowTitle().toStdString(), "circle.qnf[*]");
    w->SetDescriptor("brackets [*][*]");
    EXPECT_EQ(w->GetDescriptor(), "brackets [*]");
    w->DoClose();
    qntest::ProcessEvents();
}

// Alert buttons: each gets its own underlined letter; Escape answers Cancel
// where there is one (never "Don't Save"), else the last button.
TEST_F(FrameworkUI, AlertButtonsHaveMnemonicsAndEscapeCancels) {
    struct Case {
        std::vector<std::string> buttons;
        std::vector<std::string> labels;
        int escape;
    };
    const Case cases[] = {
        {{"Save", "Cancel", "Don't Save"}, {"&Save", "&Cancel", "&Don't Save"}, 2},
        {{"Revert", "Cancel"}, {"&Revert", "&Cancel"}, 2},
        {{"OK"}, {"&OK"}, 1},
        {{"Stop", "Start"}, {"&Stop", "S&tart"}, 2},
        {{"R&D", "Cancel"}, {"&R&&D", "&Cancel"}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlertButtonLabels(c.buttons), c.labels) << c.buttons[0];
        AlertButtons b;
        b.buttons = c.buttons;
        EXPECT_EQ(AlertEscapeItem(b), c.escape) << c.buttons[0];
    }
    EXPECT_EQ(AlertButtonsFor(134).buttons, (std::vector<std::string>{"Save", "Cancel", "Don't Save"}));
}
