#pragma once
// The application object: start-up and shut-down order, the application
// commands and menus, the open/print/quit/reopen events, idle work.  The one
// instance is reached through `theApp`.
#include "app/CEqPref.h"
#include "foundation/Hook.h"
#include "platform/framework/LApplication.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CStyleSetManager;
class QObject;
class LMenu;
class LMenuBar;
class LWindow;
class UInstanceChannel;

class CEqApp : public LApplication {
public:
    // Reads the preferences (from `prefsFolder`, the user's configuration
    // folder when empty) and registers the window classes.
    explicit CEqApp(const std::filesystem::path& prefsFolder = {});
    ~CEqApp() override;

    // The batch conversion dialog lives in the shell's dialogs, which build on
    // this library; the executable tells the application how to run it.
    static void SetBatchConvertRunner(std::function<void(LCommander* super)> runner);
    static bool HasBatchConvertRunner();
    // The runner in force (the composition check reads it).
    static qn::Hook<void(LCommander* super)>& BatchConvertRunnerInForce();

    // 0 when the system is supported, else the message of list 201 to show.
    static short CheckSystemEnvironment();

    void MakeMenuBar() override;
    void Initialize() override;
    void StartUp() override;
    void OpenOrPrintDocuments(const std::vector<std::filesystem::path>& files, bool print) override;
    void OpenDocument(const std::filesystem::path& file) override;
    void PrintDocument(const std::filesystem::path& file) override;
    void DoReopenApp() override;
    void DoPreferences() override;
    void MakeNewDocument() override;
    void ChooseDocument() override;
    void ShowAboutBox() override;
    bool AttemptQuitSelf() override;

    bool ObeyCommand(CommandT command, void* ioParam) override;
    void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, std::uint16_t& outMark,
                           unsigned char* outName) override;
    void UseIdleTime(const EventRecord& event) override;
    void ProcessNextEvent() override;

    // The first call of each run brings up what belongs to the application;
    // `newDocument` asks for an untitled document.
    void StartingUp(bool newDocument);
    // What the first start-up leaves for later (the floating windows other
    // than the toolbars, the torn-off palettes): made in a later turn of the
    // event loop once the front document window is on the screen, or at
    // once by MakeRestOfStart.
    void MakeRestOfStartWhenShown();
    void MakeRestOfStart();
    bool IsRestOfStartPending() const { return mRestOfStartPending; }
    // Runs `work` with the rest of the start, after what MakeRestOfStart
    // makes, or at once when no start is under way: for what the first
    // document window does not need to appear.  Dropped when the program
    // quits first.
    void AfterStart(std::function<void()> work);

    // The window menu lists document windows from item 15 (command 10001 + k).
    void AddWindowToMenu(LWindow* window);
    void RemoveWindowFromMenu(LWindow* window);
    void RenameMenu(LWindow* window, const std::string& title);
    const std::vector<LWindow*>& GetWindowList() const { return mWindowList; }

    // The font menu from the installed font families (with their faces as
    // submenus when the font-menu preference asks for it).
    void MakeQuillnoteFontMenu();
    // Rebuilds the font menu when the installed families changed since it was
    // made; true when it did.
    bool RefreshFontMenuIfChanged();
    int GetFontMenuItemCount() const { return mFontMenuItemCount; }
    int GetFontSubmenuCount() const { return mFontSubmenuCount; }

    // Listens for files handed over by a second start.
    void ListenForHandOver(UInstanceChannel* channel);

    CEqPref& GetPref() { return mPref; }
    // The style sets (loaded again at every StartingUp).
    CStyleSetManager& GetStyleSetManager() { return *mStyleSets; }
    // At quit, the titles of the open windows are written to this file, one a
    // line (the start-to-quit tests read it); empty: nothing is written.
    void SetQuitReport(std::filesystem::path file) { mQuitReport = std::move(file); }
    bool HasStartedUp() const { return mStartedUp; }
    // The files of the start are printed, not only opened (the print event).
    void SetPrintAtStart(bool print) { mPrintAtStart = print; }

private:
    // The menu bar's command keys for the hot-key checks, and which of its keys repeat.
    void ReadMenuKeys(LMenuBar& bar);
    void SyncWindowMenu();
    // The program always has a document window, or ends (see UseIdleTime).
    void KeepADocumentWindow();
    CEqPref mPref;
    std::unique_ptr<CStyleSetManager> mStyleSets;
    std::vector<LWindow*> mWindowList;
    LMenu* mWindowMenu = nullptr;
    LMenu* mFontMenu = nullptr;
    int mFontMenuItemCount = 0;
    int mFontSubmenuCount = 0;
    int mFontMenuFamilyCount = 0; // the installed families the menu was made from
    bool mStartedUp = false;
    bool mRestOfStartPending = false;
    std::vector<std::function<void()>> mAfterStart; // run with the rest of the start
    bool mRestOfStartArmed = false;
    QObject* mRestOfStartWatch = nullptr; // waits for the first document window to show
    QObject* mMissingPrefWait = nullptr;  // writes a first start's preference file once its windows are drawn
    bool mHadDocumentWindow = false; // a document window was shown since the start
    bool mTriedUntitled = false;     // ... or an untitled one was asked for
    bool mPrintAtStart = false;
    std::filesystem::path mQuitReport;
};

extern CEqApp* theApp;
