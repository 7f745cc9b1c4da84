/*
 * Runs the program's main loop on a Qt timer: each timeout takes at most one queued event,
 * dispatches it or gives the time to idlers, then serves repeaters and the menu bar. After a pass
 * the timer is set again, one tick while there is work and up to a second when the user has left
 * it alone. Quitting goes through two flags: mQuitting ends the loop, while mTerminating, set by
 * Terminate, first cancels open dialogs and waits for their nested loops to unwind. Screen
 * following and the quit signals feed in from the side through Qt connections.
 */
#include "platform/framework/LApplication.h"

#include "foundation/Geometry.h"
#include "platform/files/DataPaths.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UPrinting.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

LApplication* LApplication::sApp = nullptr;

namespace {

bool gFollowingScreens = false;
unsigned gScreenFollowInstalls = 0;

// The screens the windows are kept on and placed in: the display's own,
// again whenever one comes, goes or changes its size.
void noteScreens() {
    if (!gFollowingScreens) return;
    std::vector<Rect> rects;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        rects.push_back(
            Rect{short(g.top()), short(g.left()), short(g.top() + g.height()), short(g.left() + g.width())});
    }
    // With no screen left, the last known rectangles stay in force.
    if (!rects.empty()) qn::setScreenRects(rects);
}

void followScreens(QApplication* qapp) {
    gFollowingScreens = true;
    noteScreens();
    auto watch = [qapp](QScreen* s) { QObject::connect(s, &QScreen::geometryChanged, qapp, [] { noteScreens(); }); };
    for (QScreen* s : QGuiApplication::screens()) watch(s);
    QObject::connect(qapp, &QGuiApplication::screenAdded, qapp, [watch](QScreen* s) {
        // A screen that arrives later needs its own geometryChanged connection; the loop above
        // covered only those present at the start.
        watch(s);
        noteScreens();
    });
    QObject::connect(qapp, &QGuiApplication::screenRemoved, qapp, [] { noteScreens(); });
}

int gSignalPipe[2] = {-1, -1};

// Runs in signal context, where Qt calls are not allowed, so it only writes a byte; the socket
// notifier picks that up in the event loop and calls Terminate there.
void onQuitSignal(int) {
    char c = 1;
    if (gSignalPipe[1] >= 0) [[maybe_unused]]
        auto n = ::write(gSignalPipe[1], &c, 1);
}

} // namespace

void FollowScreens() {
    auto* qapp = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!qapp) return;
    ++gScreenFollowInstalls;
    followScreens(qapp);
}

bool ScreensFollowed() { return gFollowingScreens; }
unsigned ScreenFollowInstalls() { return gScreenFollowInstalls; }

std::function<void()> SetScreenFollowAside() {
    const bool were = std::exchange(gFollowingScreens, false);
    return [were] {
        if (were && !gFollowingScreens) gFollowingScreens = true;
    };
}

LApplication::LApplication() : LCommander(nullptr) {
    sApp = this;
    SetTopCommander(this);
    SwitchTarget(this);
    // Closing the last window must not end the program; only the quit paths below do.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setQuitOnLastWindowClosed(false);
    }
}

LApplication::~LApplication() {
    if (sApp == this) sApp = nullptr;
    if (GetTarget() == this) SwitchTarget(nullptr);
}

void LApplication::SetMenuBar(std::unique_ptr<LMenuBar> bar) { mMenuBar = std::move(bar); }

void LApplication::MakeMenuBar() {
    if (qn::findDataFile("menus/128.menu")) mMenuBar = std::make_unique<LMenuBar>(ResIDT(128));
}

void LApplication::InstallQuitSignals() {
    // A second call finds the sockets already made and leaves. The write end is made non-blocking
    // so that a full buffer cannot stall the signal handler.
    if (gSignalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) return;
    ::fcntl(gSignalPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buf[16];
        // Takes up to 16 waiting bytes at once, so a burst of signals may lead to a single
        // Terminate, which ignores repeats anyway.
        [[maybe_unused]] auto n = ::read(gSignalPipe[0], buf, sizeof buf);
        if (LApplication* app = LApplication::GetApplication()) app->Terminate();
    });
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

void LApplication::Run(const std::vector<std::filesystem::path>& files) {
    mRunning = true;
    mQuitting = false;
    auto* qapp = qobject_cast<QApplication*>(QCoreApplication::instance());
    RunGuarded("building the menu bar", [this] { MakeMenuBar(); });
    RunGuarded("start-up", [this] { Initialize(); });
    if (qapp) {
        InstallQuitSignals();
        QObject::connect(qapp, &QGuiApplication::applicationStateChanged, qapp, [this](Qt::ApplicationState s) {
            EventRecord e;
            e.what = osEvt;
            e.message = suspendResumeMessage | (s == Qt::ApplicationActive ? resumeFlag : 0u);
            e.when = TickCount();
            if (s == Qt::ApplicationActive || s == Qt::ApplicationInactive) PostEvent(e);
        });
        QObject::connect(qapp, &QGuiApplication::commitDataRequest, qapp, [this](QSessionManager&) { DoQuit(); });
    }
    RunGuarded("opening", [&] {
        if (files.empty())
            StartUp();
        else
            OpenOrPrintDocuments(files, false);
    });
    // A termination asked for during start-up is finished here, before a main loop exists to do
    // it.
    if (mTerminating) FinishTerminating();
    if (mQuitting || !qapp) {
        mRunning = false;
        return;
    }
    QEventLoop loop;
    mTicker = std::make_unique<QTimer>();
    // 1000 / 60 in whole numbers gives 16 ms.
    mTicker->setInterval(1000 / int(kTicksPerSecond));
    // The level the thread will have inside loop.exec(). A dialog's own loop raises it further, so
    // equality in the timeout handler means that no nested loop is running.
    mMainLoopLevel = QThread::currentThread()->loopLevel() + 1;
    QObject::connect(mTicker.get(), &QTimer::timeout, [this, &loop] {
        // A termination waits until every dialog's own loop has ended.
        if (mTerminating && QThread::currentThread()->loopLevel() == mMainLoopLevel) FinishTerminating();
        // Tested after FinishTerminating, which sets mQuitting: the pass is then skipped and the
        // loop told to quit within the same timeout.
        if (!mQuitting) RunGuarded("event", [this] { ProcessNextEvent(); });
        if (mQuitting) loop.quit();
        ScheduleNextPass();
    });
    // Counts the start as a user action, so the loop keeps full pace for its first second.
    mLastInputTick = TickCount();
    mTicker->start();
    if (!mQuitting) loop.exec();
    mMainLoopLevel = -1;
    mTicker.reset();
    mRunning = false;
}

namespace {
// After the user's last action the loop keeps its pace this long: a hold, a
// drag's end, the palettes' labels and the menus follow at once.
constexpr std::uint32_t kWorkingTicks = kTicksPerSecond;
// Left alone, the loop still looks this often (idlers that follow the
// clipboard or other programs' doings).
constexpr std::uint32_t kLongestSleepTicks = kTicksPerSecond;
// One tick gives 16 ms, 60 ticks give 1000 ms.
constexpr int msOfTicks(std::uint32_t ticks) { return int(ticks * 1000 / kTicksPerSecond); }
} // namespace

void LApplication::UserActed() {
    if (!sApp) return;
    sApp->mLastInputTick = TickCount();
    sApp->WakeLoop();
}

// The unsigned difference stays right when the tick counter wraps round.
bool LApplication::ActedRecently() { return sApp && TickCount() - sApp->mLastInputTick < kWorkingTicks; }

int LApplication::NextPassInMs() const { return mTicker ? mTicker->interval() : -1; }

// start(0) also sets the interval to 0; the ScheduleNextPass that ends the next pass puts a
// regular interval back. A loop already at one tick is left alone.
void LApplication::WakeLoop() {
    // A loop asleep for longer than a tick runs its next pass at once.
    if (mTicker && mTicker->isActive() && mTicker->interval() > msOfTicks(1)) mTicker->start(0);
}

void LApplication::ScheduleNextPass() {
    if (!mTicker) return;
    const std::uint32_t now = TickCount();
    std::uint32_t ticks = 1;
    const bool working = now - mLastInputTick < kWorkingTicks || !mPending.empty() || LPeriodical::AnyRepeaters() ||
                         mTerminating || QGuiApplication::mouseButtons() != Qt::NoButton;
    if (!working) {
        // An idler due in 200 ticks is cut to 60, giving 1000 ms; one due in 0 is raised to 1,
        // giving 16 ms, so the timer never spins at zero.
        const std::optional<std::uint32_t> due = LPeriodical::TicksUntilNextTimedIdler(now);
        ticks = std::clamp<std::uint32_t>(due.value_or(kLongestSleepTicks), 1, kLongestSleepTicks);
    }
    // Setting the interval of a running timer restarts its countdown, so it is touched only when
    // the value changes.
    if (mTicker->interval() != msOfTicks(ticks)) mTicker->setInterval(msOfTicks(ticks));
}

void LApplication::OpenOrPrintDocuments(const std::vector<std::filesystem::path>& files, bool print) {
    for (const auto& f : files) RunGuarded("opening a document", [&] { print ? PrintDocument(f) : OpenDocument(f); });
}

void LApplication::DoQuit() {
    if (mQuitting) return;
    // A window that refuses to close leaves mQuitting unset, and the program carries on as before.
    if (AttemptQuitSelf()) mQuitting = true;
}

void LApplication::Terminate() {
    if (mTerminating) return;
    // Set before the dialogs are cancelled, so a repeated call returns at once, and
    // ScheduleNextPass keeps one-tick passes until FinishTerminating has run.
    mTerminating = true;
    WakeLoop();
    // The open dialogs and alerts are cancelled; each one's own loop ends and
    // gives control back towards the main loop.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    for (LWindow* w : LWindow::WindowOrder())
        if (auto* d = dynamic_cast<LDialogBox*>(w); d && d->IsVisible()) d->PostMessage(msg_Cancel);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
}

void LApplication::FinishTerminating() {
    // Nothing asks the user now (alerts answer Cancel); documents with changes
    // close keeping their recovery files.  A window that still refuses to
    // close cannot hold the program.
    if (!mQuitting) AttemptQuitSelf();
    mQuitting = true;
}

bool LApplication::AttemptQuitSelf() {
    // Every window is asked to close, front first; one that refuses stops the quit.
    std::vector<LWindow*> windows = LWindow::WindowOrder();
    for (LWindow* w : windows) {
        const auto& now = LWindow::WindowOrder();
        // Closing one window may take others with it. The copied pointer is therefore only
        // compared with the current order, and used once it is found there.
        if (std::find(now.begin(), now.end(), w) == now.end()) continue;
        if (!w->AttemptClose()) return false;
    }
    return true;
}

bool LApplication::ObeyCommand(CommandT command, void* ioParam) {
    switch (command) {
    case cmd_Quit: DoQuit(); return true;
    case cmd_New: MakeNewDocument(); return true;
    case cmd_Open: ChooseDocument(); return true;
    case cmd_About: ShowAboutBox(); return true;
    case cmd_Preferences: DoPreferences(); return true;
    case cmd_PageSetup: UPrinting::DoPageSetup(); return true; // the page format every document prints with
    default: return LCommander::ObeyCommand(command, ioParam);
    }
}

void LApplication::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, std::uint16_t& outMark,
                                     unsigned char* outName) {
    switch (command) {
    case cmd_Quit:
    case cmd_New:
    case cmd_Open:
    case cmd_About:
    case cmd_PageSetup:
    // These commands are disabled while a modal window is in front.
    case cmd_Preferences: outEnabled = LWindow::FrontModalWindow() == nullptr; return;
    default: LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
    }
}

EventRecord LApplication::TakeNextEvent() {
    EventRecord e;
    e.when = TickCount();
    // A queued event keeps the time it was posted with; the current tick stamps only the record
    // returned for an empty queue.
    if (!mPending.empty()) {
        e = mPending.front();
        mPending.pop_front();
    }
    return e;
}

// Idlers get time only on a null event, so queued events hold them back until the queue is empty.
void LApplication::DispatchOrIdle(const EventRecord& event) {
    if (event.what == nullEvent)
        UseIdleTime(event);
    else
        DispatchEvent(event);
}

void LApplication::FinishPass(const EventRecord& event) {
    LPeriodical::DevoteTimeToRepeaters(event);
    LMenuBar::UpdateIfNeeded();
}

// Handles one event per pass; while more are queued, ScheduleNextPass keeps the timer at one tick.
// Repeaters run after each event, idle or not.
void LApplication::ProcessNextEvent() {
    EventRecord e = TakeNextEvent();
    DispatchOrIdle(e);
    FinishPass(e);
}

void LApplication::UseIdleTime(const EventRecord& event) { LPeriodical::DevoteTimeToIdlers(event); }

bool LApplication::EventAutoKey(const KeyEvent& key) {
    LCommander* target = GetTarget();
    // Without a target the key counts as not handled.
    return target && target->ProcessKeyPress(key);
}

void LApplication::DispatchEvent(const EventRecord&) {}
