#pragma once
// The application: the top commander and the event loop.  Run builds the
// menu bar, calls Initialize, delivers the open-application or
// open-documents event and then runs passes of the loop until the
// application quits.  A pass runs every tick (1/60 s): it hands out the
// next pending event (suspend/resume) or, when there is none, gives idle
// time; then repeaters get time and stale menu status is refreshed.
//
// Every way out (the quit command, closing the session, SIGTERM, SIGINT,
// SIGHUP) goes through DoQuit, so that the application ends normally.  A
// signal ends it without asking anybody: the dialogs and alerts open are
// cancelled, alerts asked meanwhile take their Cancel answer at once, and the
// quit runs as soon as control is back in the main loop (documents with
// changes keep their recovery files, see IsTerminating).
#include "platform/framework/LCommander.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTimer;
class LMenuBar;

class LApplication : public LCommander {
public:
    LApplication();
    ~LApplication() override;

    static LApplication* GetApplication() { return sApp; }

    // Runs the application; `files` are the documents named at start (the
    // open-documents event), empty for the open-application event.  Returns
    // when the application quits.
    void Run(const std::vector<std::filesystem::path>& files = {});
    bool IsRunning() const { return mRunning; }

    // Start-up steps the shell fills in.
    virtual void MakeMenuBar();
    virtual void Initialize() {}
    // The open-application event: no files given.
    virtual void StartUp() {}
    // The open-documents and print-documents events.
    virtual void OpenOrPrintDocuments(const std::vector<std::filesystem::path>& files, bool print);
    virtual void OpenDocument(const std::filesystem::path& /*file*/) {}
    virtual void PrintDocument(const std::filesystem::path& file) { OpenDocument(file); }
    // The reopen event (the application was started again with no files).
    virtual void DoReopenApp() {}
    virtual void DoPreferences() {}
    virtual void MakeNewDocument() {}
    virtual void ChooseDocument() {}
    virtual void ShowAboutBox() {}

    // Quitting: asks AttemptQuitSelf (documents may refuse); when it agrees,
    // the loop ends after the current pass.
    void DoQuit();
    virtual bool AttemptQuitSelf();
    bool IsQuitting() const { return mQuitting; }
    // Ends the application on a termination signal (see above); the quit
    // itself runs when the main loop next has control.
    void Terminate();
    // Whether a termination signal ends the application: nothing may wait
    // for the user any more.
    bool IsTerminating() const { return mTerminating; }

    bool ObeyCommand(CommandT command, void* ioParam) override;
    void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, std::uint16_t& outMark,
                           unsigned char* outName) override;

    // One pass of the loop.
    virtual void ProcessNextEvent();
    virtual void UseIdleTime(const EventRecord& event);
    // A key that repeats while held: the default hands it to the target as a key press.
    virtual bool EventAutoKey(const KeyEvent& key);
    // Events the window system sends: the application went to the background
    // (suspend) or came back (resume); queued for the next pass.
    void PostEvent(const EventRecord& event) {
        mPending.push_back(event);
        WakeLoop();
    }
    // The user did something (the loop-wake filter says so): the loop runs a
    // pass every tick for a while.
    static void UserActed();
    // Whether the user acted (a key, a click, a window's activation) within
    // the last second, while the loop keeps its working pace.
    static bool ActedRecently();
    // When the loop's next pass runs, in milliseconds from the last pass.
    int NextPassInMs() const;
    virtual void DispatchEvent(const EventRecord& event);

    LMenuBar* GetMenuBar() const { return mMenuBar.get(); }
    // The repeat-capable commands (held keys repeat these through the menu);
    // the composition root sets them, and each setting is counted.
    void SetRepeatingCommands(std::vector<CommandT> commands) {
        mRepeating = std::move(commands);
        if (!mRepeating.empty()) ++mRepeatingInstalls;
    }
    const std::vector<CommandT>& GetRepeatingCommands() const { return mRepeating; }
    unsigned RepeatingCommandInstalls() const { return mRepeatingInstalls; }
    // The check's switch: empties the list; PutBack gives it back, uncounted.
    std::vector<CommandT> TakeRepeatingCommandsAside() { return std::exchange(mRepeating, {}); }
    void PutBackRepeatingCommands(std::vector<CommandT> commands) { mRepeating = std::move(commands); }

protected:
    EventRecord TakeNextEvent();
    // Step 6-8 of a pass: dispatch or idle, repeaters, menu status.
    void DispatchOrIdle(const EventRecord& event);
    void FinishPass(const EventRecord& event);
    void SetMenuBar(std::unique_ptr<LMenuBar> bar);

private:
    void InstallQuitSignals();
    // The loop's next pass: in a tick while the user works, events wait or a
    // repeater runs; else when the first idler that keeps time is due, and
    // at most a second away.
    void ScheduleNextPass();
    void WakeLoop();
    std::uint32_t mLastInputTick = 0;
    // The quit of a termination, from the main loop.
    void FinishTerminating();
    static LApplication* sApp;
    std::unique_ptr<LMenuBar> mMenuBar;
    std::unique_ptr<QTimer> mTicker;
    std::deque<EventRecord> mPending;
    std::vector<CommandT> mRepeating;
    unsigned mRepeatingInstalls = 0;
    bool mRunning = false;
    bool mQuitting = false;
    bool mTerminating = false;
    int mMainLoopLevel = -1; // the main loop's nesting level while it runs
};

// The framework's document application is the same object here.
using LDocApplication = LApplication;

// The screens windows are placed on follow the display's (its screens and
// their sizes, again whenever they change): the composition root starts this
// once, counted.  Without it windows are placed on a 1920 x 1080 screen.
void FollowScreens();
bool ScreensFollowed();
unsigned ScreenFollowInstalls();
// The check's switch: stops following and gives the way to start again, uncounted.
std::function<void()> SetScreenFollowAside();
