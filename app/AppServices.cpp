#include "app/AppServices.h"

#include "actions/ActionHooks.h"
#include "app/AppCommands.h"
#include "app/CEqApp.h"
#include "app/CEqPref.h"
#include "app/MissingFonts.h"
#include "app/Settings.h"
#include "editor/EditorServices.h"
#include "foundation/Alerts.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "model/ModelHooks.h"
#include "model/SymbolTable.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UFileChooser.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QRect>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

namespace {

constexpr unsigned short kServiceMessages = 201;
constexpr unsigned short kMsgUnknownProgram = 5;
constexpr unsigned short kMsgOlderFormat = 26;
constexpr unsigned short kMsgNewerFormat = 27;
constexpr unsigned short kMsgMalformedText = 30;
constexpr unsigned short kMsgMissingFonts = 41;
constexpr unsigned short kCautionAlertID = 129;
constexpr ResIDT kFormatVersionLayout = 1006;
constexpr PaneIDT kPaneMessage = 1001, kPaneDontWarn = 1002, kPaneCreator = 1003, kPaneDocName = 1004;
// So much of a window's title bar must lie on a screen for it to stay where it is.
constexpr int kVisibleTitle = 40;
constexpr int kTitleBarHeight = 24;

std::string listText(unsigned short list, unsigned short index) {
    return qn::macRomanToUtf8(qn::stringListText(short(list), short(index)));
}

std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at <= list.size()) {
        std::size_t comma = list.find(", ", at);
        if (comma == std::string::npos) comma = list.size();
        if (comma > at) names.push_back(list.substr(at, comma - at));
        at = comma + 2;
    }
    return names;
}

std::optional<std::string> frontTitle() {
    LWindow* w = LWindow::FrontRegularWindow();
    if (!w) return std::nullopt;
    return WithoutModifiedMark(w->GetDescriptor());
}

} // namespace

std::string WithoutModifiedMark(std::string title) {
    static const std::string kMark = "[*]";
    for (std::size_t at; (at = title.find(kMark)) != std::string::npos;) title.erase(at, kMark.size());
    return title;
}

bool ShowFileFormatVersionAlert(bool newer, const std::string& creator, const std::string& docName) {
    StDialogHandler handler(kFormatVersionLayout, nullptr);
    LDialogBox* d = handler.GetDialog();
    LPane* message = ThrowIfNil(d->FindPaneByID(kPaneMessage), "format alert: message pane");
    LPane* check = ThrowIfNil(d->FindPaneByID(kPaneDontWarn), "format alert: check box");
    LPane* from = ThrowIfNil(d->FindPaneByID(kPaneCreator), "format alert: creator pane");
    LPane* name = ThrowIfNil(d->FindPaneByID(kPaneDocName), "format alert: name pane");
    message->SetDescriptor(listText(kServiceMessages, newer ? kMsgNewerFormat : kMsgOlderFormat));
    from->SetDescriptor(creator.size() <= 2 ? listText(kServiceMessages, kMsgUnknownProgram)
                                            : creator);
    name->SetDescriptor(docName);
    // Copy puts the alert's text on the clipboard, as every alert's Copy does.
    if (QWidget* content = d->ContentWidget()) {
        auto* copy = new QShortcut(QKeySequence::Copy, content);
        const QString text = QString::fromStdString(message->GetDescriptor() + "\nWritten by: " +
                                                    from->GetDescriptor() + "\nDocument: " + name->GetDescriptor());
        QObject::connect(copy, &QShortcut::activated, content, [text] { QGuiApplication::clipboard()->setText(text); });
    }
    for (;;) {
        MessageT m = handler.DoDialog();
        if (m == msg_OK || m == msg_Cancel) break;
    }
    const bool dontWarn = check->GetValue() != 0;
    if (dontWarn)
        qn_settings::Set(newer ? qn_settings::kShowNewerFormatAlert : qn_settings::kShowOlderFormatAlert, 0);
    return dontWarn;
}

void MoveFrameInsideScreen(int& top, int& left, int& bottom, int& right) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return;
    const QRect title(left, top, std::max(right - left, 1), kTitleBarHeight);
    for (QScreen* s : screens) {
        const QRect on = s->availableGeometry().intersected(title);
        if (on.width() >= std::min(kVisibleTitle, title.width()) && on.height() >= kTitleBarHeight / 2) return;
    }
    // Off every screen: the frame keeps its size and comes to the main
    // screen's top-left corner, cut to the screen when it is larger.
    QScreen* primary = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen() : screens.front();
    const QRect area = primary->availableGeometry();
    const int width = std::min(right - left, area.width());
    const int height = std::min(bottom - top, area.height());
    left = area.left();
    top = area.top();
    right = left + std::max(width, 1);
    bottom = top + std::max(height, 1);
}

void InstallMissingFontServices() {
    auto& f = qn_model::missingFontHooks();
    // The question waits for the event loop: the first equation is made while
    // a window is being built or drawn, which no alert may interrupt.
    f.askLater = [](std::function<void()> ask) {
        QCoreApplication* loop = QCoreApplication::instance();
        if (!loop) {
            ask();
            return;
        }
        QMetaObject::invokeMethod(loop, std::move(ask), Qt::QueuedConnection);
    };
    f.installMissingFonts = [](const std::string& list) {
        if (!MissingFonts(splitNames(list)).ShowAlert()) return false;
        // The fonts are in: the font menu lists them and every window draws with them.
        if (theApp) {
            theApp->MakeQuillnoteFontMenu();
            theApp->ObeyCommand(cmd_RedrawFloatingWindows, nullptr);
        }
        if (qn_settings::windowRefresher()) qn_settings::windowRefresher()(true);
        return true;
    };
    // After the user went on without them: the program's own fonts that are
    // missing (the others were told about apart).
    f.missingFontsAlert = [](const std::string& list) {
        const MissingFonts fonts(splitNames(list));
        if (fonts.OwnFonts().empty()) return;
        const std::string text = qn::fillStringListFormat(qn::stringListText(kServiceMessages, kMsgMissingFonts),
                                                          {MissingFonts::JoinNames(fonts.OwnFonts())});
        say_alert("%s", text.c_str());
    };
}

void InstallApplicationServices(CEqApp& app) {
    auto& m = qn_model::hooks();
    // Saved QNF names and places the front window.
    m.frontWindowTitle = frontTitle;
    m.frontWindowFrame = []() -> std::optional<qn_model::ModelHooks::Frame> {
        LWindow* w = LWindow::FrontRegularWindow();
        if (!w) return std::nullopt;
        const QRect r = w->GetGlobalBounds();
        return qn_model::ModelHooks::Frame{r.top(), r.left(), r.top() + r.height(), r.left() + r.width()};
    };
    m.moveFrameInsideScreen = [](qn_model::ModelHooks::Frame& f) { MoveFrameInsideScreen(f.top, f.left, f.bottom, f.right); };
    m.formatVersionAlert = ShowFileFormatVersionAlert;
    m.malformedTextAlert = [] { CautionAlertToUser(kServiceMessages, kMsgMalformedText, kCautionAlertID); };

    auto& e = qn_editor::host();
    // A new macro is named after the front window's title as the user sees it.
    e.frontWindowTitle = frontTitle;
    e.openPreferences = [&app](int tab) {
        CEqPref::sPrefWinTab = std::uint8_t(std::clamp(tab, 1, 255));
        app.ObeyCommand(cmd_Preferences, nullptr);
    };
    // Whether a font is installed: the font catalogue's answer (fontconfig),
    // the one the model's QNF reader gets.
    auto installed = [](const std::string& family) { return qn::fonts::FontCatalogue::instance().isInstalled(family); };
    e.fontInstalled = installed;
    qn_actions::hooks().fontInstalled = installed;
    // The Open dialog starts where the last run opened a file.
    UFileChooser::folderMemory() = {[] { return qn_settings::GetText(qn_settings::kOpenFolder); },
                                    [](const std::string& folder) { qn_settings::Set(qn_settings::kOpenFolder, std::string_view(folder)); }};
}
