#include "app/CEqApp.h"
#include "app/FloatingWindows.h"
#include "app/HelpPages.h"
#include "app/ImportExportOptionsHook.h"

#include "app/AppCommands.h"
#include "app/AppDocument.h"
#include "app/AutoRecovery.h"
#include "app/CEqPreferenceDialog.h"
#include "app/CPref.h"
#include "app/CStyleSetManager.h"
#include "app/DocumentFactory.h"
#include "app/PreferencesPlace.h"
#include "app/Settings.h"
#include "app/ShellCommands.h"
#include "app/StyleSetTarget.h"
#include "app/SuspendWork.h"
#include "app/UpdateCheck.h"
#include "app/UpdateDialog.h"
#include "app/UserDataFolder.h"

#include "editor/EditorHotKeys.h"
#include "export/FileFormats.h"
#include "foundation/Alerts.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "layout/NodeFont.h"
#include "platform/files/DataPaths.h"
#include "platform/files/SafeFiles.h"
#include "platform/framework/KeyStateFeed.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LMenu.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UFileChooser.h"
#include "platform/framework/UInstanceChannel.h"
#include "platform/framework/UScrap.h"
#include "platform/framework/UStandardFontMenu.h"
#include "platform/speech/SpeechChannel.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

namespace fs = std::filesystem;

CEqApp* theApp = nullptr;

namespace {

// Settings are written on idle at most this often when they changed.
constexpr std::uint32_t kPrefSaveIntervalTicks = 2 * kTicksPerSecond;
constexpr std::size_t kMinWebAddressLength = 6;
constexpr const char* kAboutFormat = "%s  %s  build %d";
constexpr const char* kProductName = "Quillnote Deskmate Zerizaz";
constexpr const char* kProductVersion = "v9.33";
constexpr int kProductBuild = 27;
// A font menu holding at most this many items keeps them when it is rebuilt.
constexpr int kFontMenuKeptItems = 1;
// Submenus are followed this deep when the menu keys are read.
constexpr int kMaxMenuDepth = 4;

// The licences of the program, its fonts and its libraries, as installed with it.
constexpr const char* kLicencesFile = "help/licences.txt";
constexpr std::size_t kMaxLicencesBytes = 64 * 1024;

std::string AboutLicencesText() {
    std::string text;
    const auto file = qn::findDataFile(kLicencesFile);
    if (!file || qn::files::ReadRegularFile(*file, kMaxLicencesBytes, text) != qn::files::ReadStatus::Read)
        return "The licences file (help/licences.txt) is not installed with the program.";
    return text;
}

std::string stringListEntry(short list, short index) { return qn::macRomanToUtf8(qn::stringListText(list, index)); }

} // namespace

CEqApp::CEqApp(const fs::path& prefsFolder) : mPref(prefsFolder), mStyleSets(std::make_unique<CStyleSetManager>()) {
    theApp = this;
    if (short code = CheckSystemEnvironment()) {
        NoteAlertToUser(kGeneralMessages, code);
        std::_Exit(0);
    }
}

CEqApp::~CEqApp() {
    delete mRestOfStartWatch;
    delete mMissingPrefWait;
    LMenuBar::HoldUpdates(false);
    qn::speech::gCurSpeechChannel.reset();
    mWindowList.clear();
    ForgetFloatingWindows();
    if (theApp == this) theApp = nullptr;
    // mPref's destructor writes the preference file.
}

short CEqApp::CheckSystemEnvironment() {
    // Every system this program builds for is supported.
    return 0;
}

void CEqApp::MakeMenuBar() {
    LApplication::MakeMenuBar();
    LMenuBar* bar = GetMenuBar();
    if (!bar) throw FrameworkError(err_NilPointer, "menu bar 128 is missing");
    mWindowMenu = ThrowIfNil(bar->FetchMenu(kWindowMenuID), "window menu 142 is missing");
    mFontMenu = ThrowIfNil(bar->FetchMenu(kFontMenuID), "font menu 132 is missing");
    MakeQuillnoteFontMenu();
    ReadMenuKeys(*bar);
}

void CEqApp::ReadMenuKeys(LMenuBar& bar) {
    // The hot-key dialogs refuse the menu bar's command keys; only the
    // repeating commands (Undo, Redo, Paste) repeat while their key is held.
    std::vector<unsigned char>& keys = qn_editor::menuCommandKeys();
    keys.clear();
    const std::vector<CommandT>& repeating = GetRepeatingCommands();
    std::function<void(LMenu&, int)> walk = [&](LMenu& menu, int depth) {
        for (int i = 1; i <= menu.CountItems(); ++i) {
            if (LMenu* sub = menu.GetSubMenu(i)) {
                if (depth < kMaxMenuDepth) walk(*sub, depth + 1);
                continue;
            }
            const CommandT command = menu.CommandFromIndex(i);
            menu.SetItemAutoRepeat(i, std::find(repeating.begin(), repeating.end(), command) != repeating.end());
            const std::string key = menu.GetKeyEquivalent(i);
            // "Cmd-<character>" alone: a command key the editor must leave to the menu.
            if (key.size() == 5 && key.compare(0, 4, "Cmd-") == 0)
                keys.push_back(static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(key[4]))));
        }
    };
    for (LMenu* m : bar.GetBarMenus())
        if (m) walk(*m, 0);
}

void CEqApp::MakeQuillnoteFontMenu() {
    // The OpenType full names the layout expands family and face into.
    qn_layout::rebuild_application_font_list();
    LMenuBar* bar = GetMenuBar();
    if (!mFontMenu && bar) mFontMenu = bar->FetchMenu(kFontMenuID);
    if (!mFontMenu || !bar) return;
    // A single item is kept (a menu that only holds a placeholder).
    if (mFontMenu->CountItems() >= kFontMenuKeptItems + 1) DeleteStandardFontMenuItems(*mFontMenu, *bar);
    const std::uint32_t options =
        CEqPref::sFontMenuOption == kFontMenuOptionHierarchical ? kFontMenuHierarchical : kFontMenuFlat;
    mFontSubmenuCount = CreateStandardFontMenu(*mFontMenu, *bar, kFirstFontSubmenuID, options);
    mFontMenuItemCount = mFontMenu->CountItems();
    mFontMenuFamilyCount = CountStandardFontMenuItems();
}

bool CEqApp::RefreshFontMenuIfChanged() {
    if (!mFontMenu || CountStandardFontMenuItems() == mFontMenuFamilyCount) return false;
    MakeQuillnoteFontMenu();
    return true;
}

void CEqApp::Initialize() {
    CPref* prefs = CPref::GetDefault();
    // The silent check waits quietly unless a server is set.
    if (!prefs->UpdateHost().empty() &&
        UpdateCheckDue(CEqPref::sCheckUpdate != 0, prefs->LastUpdateCheck(), MacSecondsFromUnix(std::time(nullptr))))
        RunGuarded("update check", [] { CheckLatestVersion(true); });
}

void CEqApp::StartUp() {
    StartingUp(true);
    // Only a start without documents offers what a crash left behind.
    CheckAutoRecoveryFiles(
        UserDataPath("AutoRecovery"), HomeTrashFolder(),
        is_pressed(kVKShift) || is_pressed(kVKRightShift) || ShiftHeldOnKeyboard(),
        [this](const fs::path& file) -> std::optional<RecoveredDocument> {
            const DocumentFactory& f = GetDocumentFactory();
            std::optional<RecoveredDocument> back;
            if (f.recover)
                back = f.recover(file, this);
            else if (f.open && f.open(file, false, this))
                back.emplace(file.filename().string());
            if (back)
                if (LWindow* w = LWindow::FrontRegularWindow()) AddWindowToMenu(w);
            return back;
        },
        std::time(nullptr));
    MakeRestOfStartWhenShown();
}

void CEqApp::StartingUp(bool newDocument) {
    if (!mStartedUp) {
        // The toolbars come before the first document window, which is
        // placed below them; the other floating windows and the torn-off
        // palettes once that window is on the screen (MakeRestOfStart).
        for (CommandT c : {cmd_MakeMainToolbar, cmd_MakeUserToolbar}) ProcessCommand(c);
        mStartedUp = true;
        mRestOfStartPending = true;
        // The menus' status (every item asked for its enabling and mark, the
        // clipboard's formats for Paste) waits for the rest of the start.
        LMenuBar::HoldUpdates(true);
    }
    if (newDocument) ProcessCommand(cmd_New);
    mStyleSets->Initialize();
}

void CEqApp::OpenOrPrintDocuments(const std::vector<fs::path>& files, bool print) {
    StartingUp(false);
    const bool printThem = print || mPrintAtStart;
    mPrintAtStart = false;
    LApplication::OpenOrPrintDocuments(files, printThem);
    MakeRestOfStartWhenShown();
}

namespace {

// Runs `work` once, in a later turn of the event loop, after `window` is
// first exposed (shown on the screen); in the next turn when it already is
// or there is no window.  A window that is never exposed (closed before, or
// a display that shows nothing) does not hold the work back for long.
class AfterFirstExpose : public QObject {
public:
    AfterFirstExpose(QWindow* window, std::function<void()> work)
        : QObject(QCoreApplication::instance()), mWindow(window), mWork(std::move(work)) {
        if (!mWindow || mWindow->isExposed()) {
            runSoon();
            return;
        }
        mWindow->installEventFilter(this);
        QTimer::singleShot(kLongestWaitMs, this, [this] { runSoon(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == mWindow && event->type() == QEvent::Expose && mWindow->isExposed()) runSoon();
        return false;
    }

private:
    static constexpr int kLongestWaitMs = 2000;

    void runSoon() {
        if (mScheduled) return;
        mScheduled = true;
        if (mWindow) mWindow->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            std::function<void()> work = std::move(mWork);
            deleteLater();
            if (work) work();
        });
    }

    QPointer<QWindow> mWindow;
    std::function<void()> mWork;
    bool mScheduled = false;
};

} // namespace

// How long after the rest of the start a first start's preference file is
// written: the start's windows are drawn by then.
constexpr int kMissingPrefFileAfterStartMs = 500;

void CEqApp::MakeRestOfStartWhenShown() {
    if (!mRestOfStartPending || mRestOfStartArmed) return;
    mRestOfStartArmed = true;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        MakeRestOfStart();
        return;
    }
    QWindow* shown = nullptr;
    if (LWindow* front = LWindow::FrontRegularWindow())
        if (QWidget* w = front->GetWidget(); w && w->isVisible()) shown = w->windowHandle();
    // Dropped with the application if it has not run by then.
    mRestOfStartWatch = new AfterFirstExpose(shown, [this] {
        mRestOfStartWatch = nullptr;
        RunGuarded("start-up", [this] { MakeRestOfStart(); });
    });
}

void CEqApp::AfterStart(std::function<void()> work) {
    if (!work) return;
    if (mRestOfStartPending)
        mAfterStart.push_back(std::move(work));
    else
        work();
}

void CEqApp::MakeRestOfStart() {
    if (!mRestOfStartPending) return;
    mRestOfStartPending = false;
    LMenuBar::HoldUpdates(false);
    std::vector<std::function<void()>> afterStart = std::move(mAfterStart);
    mAfterStart.clear();
    if (IsQuitting() || IsTerminating()) return;
    // The preference file a first start lacks is written once the start's
    // windows are drawn (its write waits for the disk, which none of them
    // needs), or at quit if that comes first.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        mMissingPrefWait = new QObject; // owned here: gone with the application object
        QTimer::singleShot(kMissingPrefFileAfterStartMs, mMissingPrefWait, [this] {
            mMissingPrefWait->deleteLater();
            mMissingPrefWait = nullptr;
            mPref.WriteMissingFile();
        });
    } else {
        mPref.WriteMissingFile();
    }
    // The floating windows that are not toolbars, in the order of their
    // first places (each one placed for the first time stands clear of those
    // before it and of the first document window's place), then the
    // torn-off palettes at the places they were left.
    for (CommandT c : {cmd_MakeMacroWindow, cmd_MakeColourWindow, cmd_MakeNudgeWindow, cmd_MakeSizeWindow})
        ProcessCommand(c);
    if (const auto& recreate = TornOffPaletteHooksInForce().recreate) recreate();
    // What the start found wrong before there were dialogs (a damaged preferences file, say)
    // is said now, without taking the keyboard from the window.
    for (const qn::AlertRequest& r : qn::takeEarlyAlerts()) qn::alertService().showNotice(r);
    for (auto& work : afterStart) work();
}

void CEqApp::OpenDocument(const fs::path& file) {
    const DocumentFactory& f = GetDocumentFactory();
    if (f.open && f.open(file, false, this))
        if (LWindow* w = LWindow::FrontRegularWindow()) AddWindowToMenu(w);
}

void CEqApp::PrintDocument(const fs::path& file) {
    const DocumentFactory& f = GetDocumentFactory();
    if (f.open && f.open(file, true, this))
        if (LWindow* w = LWindow::FrontRegularWindow()) AddWindowToMenu(w);
}

void CEqApp::DoReopenApp() {
    if (LWindow* w = LWindow::FrontRegularWindow())
        w->Select();
    else
        MakeNewDocument();
}

void CEqApp::MakeNewDocument() {
    const DocumentFactory& f = GetDocumentFactory();
    if (!f.makeNew) return;
    if (LWindow* w = f.makeNew(this)) AddWindowToMenu(w);
}

void CEqApp::ChooseDocument() {
    // Several files may be chosen; each opens in its window, in the chooser's order.
    FileChooserRequest r;
    r.title = stringListEntry(200, 3);
    r.filters = file_formats::OpenFilters();
    r.several = true;
    if (auto answer = UFileChooser::AskOpen(r))
        for (const fs::path& file : answer->All()) RunGuarded("opening a document", [&] { OpenDocument(file); });
}

void CEqApp::ShowAboutBox() {
    StDialogHandler handler(kAboutBoxLayout, this);
    if (auto* caption = dynamic_cast<LCaption*>(handler.GetDialog()->FindPaneByID(kAboutCaptionPane))) {
        char text[256];
        std::snprintf(text, sizeof text, kAboutFormat, kProductName, kProductVersion, kProductBuild);
        caption->SetDescriptor(text);
    }
    if (LPane* licences = handler.GetDialog()->FindPaneByID(kAboutLicencesPane))
        licences->SetDescriptor(AboutLicencesText());
    for (;;) {
        MessageT m = handler.DoDialog();
        if (m == msg_OK || m == msg_Cancel) break;
    }
}

void CEqApp::DoPreferences() {
    LWindow* front = LWindow::FrontRegularWindow();
    if (!front) {
        SysBeep();
        return;
    }
    StDialogHandler handler(kPreferencesLayout, this);
    LDialogBox* d = handler.GetDialog();
    if (LPane* panels = d->FindPaneByID(kPanelSwitchPane)) panels->SetValue(CEqPref::sPrefWinTab);
    if (auto* prefs = dynamic_cast<CEqPreferenceDialog*>(d)) prefs->SetDestination(FrontStyleSetTarget());
    MovePreferencesToPreviousPlace(*d);
    for (;;) {
        MessageT m = handler.DoDialog();
        if (m == msg_OK || m == msg_Cancel) break;
    }
    if (LPane* panels = d->FindPaneByID(kPanelSwitchPane))
        CEqPref::sPrefWinTab = std::uint8_t(std::clamp(panels->GetValue(), 1, 255));
    RememberPreferencesPlace(*d);
}

bool CEqApp::AttemptQuitSelf() {
    if (!mQuitReport.empty()) {
        std::string titles;
        for (LWindow* w : LWindow::WindowOrder()) titles += w->GetDescriptor() + "\n";
        std::FILE* f = std::fopen(mQuitReport.c_str(), "w");
        if (f) {
            std::fputs(titles.c_str(), f);
            std::fclose(f);
        }
    }
    if (!LApplication::AttemptQuitSelf()) return false;
    // A clipboard manager that takes over the last copy is handed every
    // picture at once, none drawn while it waits.
    UScrap::KeepPromisesForClipboardManager();
    if (!mRestOfStartPending) mPref.WriteMissingFile();
    mPref.SaveIfChanged();
    return true;
}

void CEqApp::AddWindowToMenu(LWindow* window) {
    if (!window || std::find(mWindowList.begin(), mWindowList.end(), window) != mWindowList.end()) return;
    mWindowList.push_back(window);
    SyncWindowMenu();
}

void CEqApp::RemoveWindowFromMenu(LWindow* window) {
    mWindowList.erase(std::remove(mWindowList.begin(), mWindowList.end(), window), mWindowList.end());
    SyncWindowMenu();
}

void CEqApp::RenameMenu(LWindow* window, const std::string& title) {
    for (std::size_t k = 0; k < mWindowList.size(); ++k)
        if (mWindowList[k] == window && mWindowMenu)
            mWindowMenu->SetItemText(kWindowMenuFixedItems + 1 + int(k), title);
}

void CEqApp::SyncWindowMenu() {
    // Windows closed meanwhile leave the list.
    const auto& alive = LWindow::WindowOrder();
    mWindowList.erase(
        std::remove_if(mWindowList.begin(), mWindowList.end(),
                       [&](LWindow* w) { return std::find(alive.begin(), alive.end(), w) == alive.end(); }),
        mWindowList.end());
    if (!mWindowMenu) return;
    while (mWindowMenu->CountItems() > kWindowMenuFixedItems) mWindowMenu->RemoveItem(mWindowMenu->CountItems());
    for (std::size_t k = 0; k < mWindowList.size(); ++k)
        mWindowMenu->AppendCommand(mWindowList[k]->GetDescriptor(), kFirstWindowCommand + CommandT(k));
}

void CEqApp::ListenForHandOver(UInstanceChannel* channel) {
    if (!channel) return;
    const bool listening = channel->Listen([this](const std::vector<fs::path>& files) {
        RunGuarded("files from another start", [&] {
            if (files.empty())
                DoReopenApp();
            else
                OpenOrPrintDocuments(files, false);
        });
    });
    // Said once: a later start then becomes an editor of its own.
    if (!listening)
        std::fprintf(stderr, "quillnote: a later start cannot hand its files to this editor: %s\n",
                     channel->ListenProblem().c_str());
}

qn::Hook<void(LCommander* super)>& CEqApp::BatchConvertRunnerInForce() {
    static qn::Hook<void(LCommander * super)> runner;
    return runner;
}

namespace {
qn::Hook<void(LCommander* super)>& BatchConvertRunner() { return CEqApp::BatchConvertRunnerInForce(); }
} // namespace

void CEqApp::SetBatchConvertRunner(std::function<void(LCommander* super)> runner) {
    BatchConvertRunner() = std::move(runner);
}

bool CEqApp::HasBatchConvertRunner() { return bool(BatchConvertRunner()); }

bool CEqApp::ObeyCommand(CommandT command, void* ioParam) {
    if (command >= kFirstWindowCommand && command < kFirstWindowCommand + CommandT(mWindowList.size())) {
        SyncWindowMenu();
        std::size_t k = std::size_t(command - kFirstWindowCommand);
        if (k < mWindowList.size()) mWindowList[k]->Select();
        return true;
    }
    if (command >= cmd_FirstWebPage && command <= cmd_LastWebPage) {
        std::string address = qn::stringListText(kWebAddresses, short(command - cmd_CheckForUpdate));
        if (address.size() >= kMinWebAddressLength) OpenHelpAddress(address);
        return true;
    }
    if (command == cmd_HotKeys) {
        // Without a front document window nothing happens.
        const ShellCommandHandler* run = FindShellCommand(command);
        if (run && LWindow::FrontRegularWindow()) (*run)(this);
        return true;
    }
    if (const ShellCommandHandler* run = FindShellCommand(command)) return (*run)(this);
    switch (command) {
    case cmd_Preferences:
    case cmd_PreferencesAlt: DoPreferences(); return true;
    case cmd_RememberWindowPlace: qn_settings::Toggle(qn_settings::kRememberWindowPlace); return true;
    case cmd_RememberWindowSize: qn_settings::Toggle(qn_settings::kRememberWindowSize); return true;
    case cmd_CheckForUpdate: CheckLatestVersion(false); return true;
    case cmd_BatchConvert:
        if (BatchConvertRunner()) BatchConvertRunner()(this);
        return true;
    case cmd_ImportExportOptions: OpenImportExportOptions(kOptionsFirstPanel, true); return true;
    case cmd_EndProcess:
        // Every way out goes through the normal quit, which writes the settings.
        DoQuit();
        return true;
    default:
        if (ObeyFloatingWindowCommand(command, this)) return true;
        return LApplication::ObeyCommand(command, ioParam);
    }
}

void CEqApp::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, std::uint16_t& outMark,
                               unsigned char* outName) {
    if (command >= kFirstWindowCommand && command < kFirstWindowCommand + CommandT(mWindowList.size())) {
        outEnabled = true;
        return;
    }
    if (command >= cmd_FirstWebPage && command <= cmd_LastWebPage) {
        outEnabled = true;
        return;
    }
    if (command != cmd_HotKeys && FindShellCommand(command)) {
        outEnabled = true;
        return;
    }
    switch (command) {
    case cmd_HotKeys:
        outEnabled =
            FindShellCommand(command) && LWindow::FrontRegularWindow() != nullptr && !LWindow::FrontModalWindow();
        return;
    case cmd_Preferences:
    case cmd_PreferencesAlt:
        outEnabled = LWindow::FrontRegularWindow() != nullptr && !LWindow::FrontModalWindow();
        return;
    case cmd_RememberWindowPlace:
        outEnabled = true;
        outUsesMark = true;
        outMark = CEqPref::sRemberWinLoc ? kCheckMark : kNoMark;
        return;
    case cmd_RememberWindowSize:
        outEnabled = true;
        outUsesMark = true;
        outMark = CEqPref::sRemberWinSize ? kCheckMark : kNoMark;
        return;
    case cmd_EndProcess:
    case cmd_ImportExportOptions:
    case cmd_CheckForUpdate: outEnabled = true; return;
    case cmd_BatchConvert: outEnabled = BatchConvertRunner() && !LWindow::FrontModalWindow(); return;
    default:
        if (FloatingWindowCommandStatus(command, outEnabled, outName)) return;
        LApplication::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
    }
}

void CEqApp::ProcessNextEvent() {
    EventRecord e = TakeNextEvent();
    // Before the event is dispatched the front window is still the one the user left.
    if (IsSuspendEvent(e)) SaveOnSuspend(FrontAppDocument());
    DispatchOrIdle(e);
    FinishPass(e);
}

void CEqApp::UseIdleTime(const EventRecord& event) {
    LApplication::UseIdleTime(event);
    // Escape, or Command and period, stops speech; the channel stays open.
    if (qn::speech::gCurSpeechChannel && (is_pressed(kVKEscape) || (is_pressed(kVKCommand) && is_pressed(kVKPeriod))))
        qn::speech::gCurSpeechChannel->Stop();
    static std::uint32_t lastSave = 0;
    if (event.when - lastSave >= kPrefSaveIntervalTicks) {
        lastSave = event.when;
        mPref.SaveIfChanged();
    }
    const auto& alive = LWindow::WindowOrder();
    for (LWindow* w : mWindowList)
        if (std::find(alive.begin(), alive.end(), w) == alive.end()) {
            SyncWindowMenu();
            break;
        }
    KeepADocumentWindow();
}

void CEqApp::KeepADocumentWindow() {
    // The menus live in the document windows: with none left the floating
    // windows could neither make nor open one.  As on the Linux desktops,
    // closing the last document window ends the program (each window has
    // asked about its unsaved changes as it closed, and the quit writes the
    // settings); a start whose files all failed to open gets an untitled
    // window instead.  Nothing happens while a dialog or a chooser is open.
    if (!mStartedUp || IsQuitting() || LWindow::FrontModalWindow() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return;
    if (LWindow::FrontRegularWindow()) {
        mHadDocumentWindow = true;
        return;
    }
    if (mHadDocumentWindow) {
        DoQuit();
        return;
    }
    // Asked once: a window that cannot be made is not asked for again.
    if (mTriedUntitled) return;
    mTriedUntitled = true;
    MakeNewDocument();
}
