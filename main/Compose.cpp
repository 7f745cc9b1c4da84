#include "main/Compose.h"

#include "actions/ActionHooks.h"
#include "actions/PasteSource.h"
#include "app/AppCommands.h"
#include "app/AppServices.h"
#include "app/CEqApp.h"
#include "app/DocumentFactory.h"
#include "app/FloatingWindows.h"
#include "app/ImportExportOptionsHook.h"
#include "app/Settings.h"
#include "app/ShellCommands.h"
#include "app/SuspendWork.h"
#include "document/CEqDocument.h"
#include "document/CLoadQNEPS.h"
#include "document/DocumentClipboard.h"
#include "document/DocumentServices.h"
#include "document/DocumentShell.h"
#include "document/PaletteRows.h"
#include "document/SpeakAndQuery.h"
#include "document/WheelRouting.h"
#include "drawing/EquationRenderer.h"
#include "editor/EditorHotKeys.h"
#include "editor/EditorServices.h"
#include "export/FileFormats.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "model/ModelHooks.h"
#include "model/SymbolTable.h"
#include "foundation/Alerts.h"
#include "foundation/Clipboard.h"
#include "foundation/Hook.h"
#include "foundation/Installed.h"
#include "foundation/Keys.h"
#include "platform/framework/AppEventFilter.h"
#include "platform/framework/ExtensionButtonPicture.h"
#include "platform/framework/KeyRepeat.h"
#include "platform/framework/LoopWake.h"
#include "platform/framework/KeyStateFeed.h"
#include "platform/framework/LApplication.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/UAlerts.h"
#include "platform/framework/UFileChooser.h"
#include "platform/framework/UScrap.h"
#include "ui/BatchConvertDialog.h"
#include "ui/ColourUse.h"
#include "ui/CPopButtonList.h"
#include "ui/FloatingWindowMakers.h"
#include "ui/ImportExportOptions.h"
#include "ui/MacroServices.h"
#include "ui/PaneClasses.h"
#include "ui/PaletteDialogService.h"
#include "ui/PaletteIconCache.h"
#include "ui/PaletteShell.h"
#include "ui/UserItems.h"
#include "ui/WindowHooks.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

namespace qn_compose {

namespace {

template <class S>
Hook fn(const char* name, qn::Hook<S>& f, HookClass cls, const char* why) {
    return Hook{name, cls, why, [&f] { return bool(f); }, [&f] { return f.installs(); },
                [&f]() -> std::function<void()> {
                    auto aside = std::make_shared<qn::Hook<S>>(f);
                    f = nullptr;
                    return [&f, aside] {
                        if (!f) f.putBack(std::move(*aside));
                    };
                }};
}

// A service reached through a pointer that scoped code may swap for a while
// (quiet drawing of palette pictures, scripted alerts): set or not, and
// counted where its installer counts.
template <class Service>
Hook pointer(const char* name, HookClass cls, const char* why, Service* (*set)(Service*),
             unsigned (*installs)() = nullptr) {
    return Hook{name, cls, why,
                [set] {
                    Service* s = set(nullptr);
                    set(s);
                    return s != nullptr;
                },
                installs ? std::function<unsigned()>(installs) : std::function<unsigned()>(),
                [set]() -> std::function<void()> {
                    Service* s = set(nullptr);
                    return [set, s] { set(s); };
                }};
}

// A value the engine reads that is not a callable (a table), counted.
template <class T>
Hook installed(const char* name, HookClass cls, const char* why, qn::Installed<T>& v) {
    return Hook{name, cls, why, [&v] { return !v.get().empty(); }, [&v] { return v.installs(); },
                [&v]() -> std::function<void()> {
                    auto aside = std::make_shared<T>(v.takeAside());
                    return [&v, aside] {
                        if (v.get().empty()) v.putBack(std::move(*aside));
                    };
                }};
}

// An application-wide event filter.
Hook filter(const char* name, const char* why, AppEventFilter& f) {
    return Hook{name, HookClass::Required, why, [&f] { return f.IsInstalled(); }, [&f] { return f.Installs(); },
                [&f]() -> std::function<void()> {
                    f.Remove();
                    return [&f] { f.PutBack(); };
                }};
}

// A pane class the layouts name: registered once, by the root, counted per
// identifier.
Hook paneClass(const PaneClass& c) {
    static std::deque<std::string> names, whys;
    names.push_back("panes." + FourCCText(c.id) + " " + c.className);
    whys.push_back(std::string("layouts naming '") + FourCCText(c.id) + "' build " + c.className);
    const ClassIDT id = c.id;
    const PaneCreator make = c.make;
    const char* className = c.className;
    return Hook{names.back().c_str(),
                HookClass::Required,
                whys.back().c_str(),
                [id] { return URegistrar::IsRegistered(id); },
                [id] { return URegistrar::RegistrationsOf(id); },
                [id, make, className]() -> std::function<void()> {
                    const bool was = URegistrar::IsRegistered(id);
                    URegistrar::UnregisterClass(id);
                    return [id, make, className, was] {
                        if (was && !URegistrar::IsRegistered(id)) URegistrar::PutBack(id, make, className);
                    };
                }};
}

// The commands a held key repeats, set on the application in force.
Hook repeatingCommands() {
    return Hook{"app.repeatingCommands", HookClass::Required, "held keys repeat undo, paste and redo",
                [] {
                    LApplication* a = LApplication::GetApplication();
                    return a && !a->GetRepeatingCommands().empty();
                },
                [] {
                    LApplication* a = LApplication::GetApplication();
                    return a ? a->RepeatingCommandInstalls() : 0u;
                },
                []() -> std::function<void()> {
                    LApplication* a = LApplication::GetApplication();
                    if (!a) return [] {};
                    auto aside = std::make_shared<std::vector<CommandT>>(a->TakeRepeatingCommandsAside());
                    return [a, aside] {
                        if (LApplication::GetApplication() == a && a->GetRepeatingCommands().empty())
                            a->PutBackRepeatingCommands(*aside);
                    };
                }};
}

// The rows of the hook lists.
#define QN_CLASS(cls) HookClass::cls
#define QN_MODEL_ROW(name, cls, why, ...) fn("model." #name, m.name, QN_CLASS(cls), why),
#define QN_MISSING_FONT_ROW(name, cls, why, ...) fn("model." #name, mf.name, QN_CLASS(cls), why),
#define QN_EDITOR_ROW(name, cls, why, ...) fn("editor." #name, e.name, QN_CLASS(cls), why),
#define QN_ACTION_ROW(name, cls, why, ...) fn("actions." #name, a.name, QN_CLASS(cls), why),
#define QN_PASTE_ROW(name, cls, why, ...) fn("paste." #name, p.name, QN_CLASS(cls), why),
#define QN_READER_ROW(name, cls, why, ...) fn("readers." #name, ml.name, QN_CLASS(cls), why),
#define QN_DOCUMENT_ROW(name, cls, why, ...) fn("documents." #name, documents.name, QN_CLASS(cls), why),
#define QN_ICON_CACHE_ROW(name, cls, why, ...) fn("palette.iconCache." #name, icons.name, QN_CLASS(cls), why),
#define QN_FOLDER_ROW(name, cls, why, ...) fn("files.openFolder." #name, folder.name, QN_CLASS(cls), why),
#define QN_TORN_OFF_ROW(name, cls, why, ...) fn("palettes.tornOff." #name, tornOff.name, QN_CLASS(cls), why),

std::vector<Hook> buildRows() {
    auto& m = qn_model::hooks();
    auto& mf = qn_model::missingFontHooks();
    auto& e = qn_editor::host();
    auto& a = qn_actions::hooks();
    auto& p = qn_actions::pasteServices();
    auto& ml = CMlGetReaderHooks();
    auto& documents = DocumentFactoryInForce();
    auto& folder = UFileChooser::folderMemory();
    auto& tornOff = TornOffPaletteHooksInForce();
    auto& icons = qn_palette::iconCacheHooks();
    auto window = [](const char* name, FloatWindow which, const char* why) {
        return fn(name, *FloatingWindowMakerInForce(which), HookClass::Required, why);
    };
    constexpr HookClass R = HookClass::Required, T = HookClass::TestSeam;
    return {
        // ---- the engine's hook tables, row for row ----
        QN_MODEL_HOOKS(QN_MODEL_ROW)                     //
        QN_MISSING_FONT_HOOKS(QN_MISSING_FONT_ROW)       //
        QN_EDITOR_HOST(QN_EDITOR_ROW)                    //
        QN_ACTION_HOOKS(QN_ACTION_ROW)                   //
        QN_PASTE_SERVICES(QN_PASTE_ROW)                  //
        QN_READER_HOOKS(QN_READER_ROW)                   //
        QN_ICON_CACHE_HOOKS(QN_ICON_CACHE_ROW)           //
        pointer("editor.dialogs", R, "palette items that ask first show their dialogs (fences, matrix, ...)",
                &qn_editor::setDialogService, &qn_editor::dialogServiceInstalls),
        pointer("editor.clipboardWriter", R, "copies reach the system clipboard", &qn_editor::setClipboardWriter,
                &qn_editor::clipboardWriterInstalls),
        installed("editor.keyCodeMap", R, "a hot key is named by its key's character, whatever the keyboard layout",
                  qn_editor::keyCodeMap()),
        fn("speech.openAddress", speakAndQueryServices().openAddress, T, "the browser opens addresses when unset"),
        // ---- the framework's services and application-wide filters ----
        pointer("framework.alerts", R, "alerts are dialogs", &qn::setAlertService, &QtAlertServiceInstalls),
        pointer("framework.clipboard", R, "copy and paste reach the system clipboard", &qn::setClipboard,
                &UScrap::Installs),
        filter("events.menuShortcutStatus", "a shortcut acts on its item's current status", MenuShortcutStatusFilter()),
        filter("events.menuEscape", "Escape in a menu gives the keyboard back to the equation", MenuEscapeKeyFilter()),
        filter("events.keyRepeat", "a held key does not repeat a command that must not repeat", KeyRepeatGuardFilter()),
        filter("events.keyState", "the keys held are the keyboard's: a click after a menu is a plain click",
               KeyStateFilter()),
        filter("events.wheel", "the wheel scrolls the window under the pointer", WheelRoutingFilter()),
        filter("events.loopWake", "the loop keeps pace while the user works and sleeps when left alone",
               LoopWakeFilter()),
        Hook{"framework.screens", R, "windows are placed on the display's screens, followed as they change",
             &ScreensFollowed, &ScreenFollowInstalls, &SetScreenFollowAside},
        pointer("framework.keyState", T, "the keys held are the framework's own record of the key events",
                &qn::setKeyStateService, &qn::keyStateServiceInstalls),
        repeatingCommands(),
        Hook{"framework.extensionButtonPicture", R,
             "a menu bar's extension button reads its picture when first shown, not when a window is made",
             &ExtensionButtonPicture::IsInstalled, &ExtensionButtonPicture::Installs, &ExtensionButtonPicture::SetAside},
        // ---- the shell's registries and window makers ----
        QN_DOCUMENT_FACTORY(QN_DOCUMENT_ROW)             //
        fn("documents.windows", CEqDocument::WindowFactoryInForce(), R, "documents open in document windows"),
        window("windows.mainToolbar", kFloatMainToolbar, "the main toolbar"),
        window("windows.userToolbar", kFloatUserToolbar, "the user toolbar"),
        window("windows.macro", kFloatMacroWindow, "the macro window"),
        window("windows.colour", kFloatColourWindow, "the colour window"),
        window("windows.nudge", kFloatNudgeWindow, "the nudge window"),
        window("windows.size", kFloatSizeWindow, "the size window"),
        QN_TORN_OFF_PALETTE_HOOKS(QN_TORN_OFF_ROW)       //
        fn("palettes.rows", PaletteRowMakerInForce(), R, "palette rows of templates and symbols"),
        fn("commands.hotKeys", ShellCommandInForce(cmd_HotKeys), R, "the hot-key dialog"),
        fn("dialogs.importExportOptions", ImportExportOptionsRunnerInForce(), R, "the import/export options"),
        fn("dialogs.batchConvert", CEqApp::BatchConvertRunnerInForce(), R, "batch conversion"),
        fn("settings.windowRefresher", qn_settings::windowRefresher(), R, "settings reach the open windows"),
        QN_FOLDER_MEMORY(QN_FOLDER_ROW)                  //
    };
}

std::vector<Hook> build() {
    std::vector<Hook> all = buildRows();
    // ---- every pane class the layouts can name ----
    for (const PaneClass& c : PaneClasses()) all.push_back(paneClass(c));
    return all;
}

// The once-only installers the root calls, each counting its calls: a call
// before the root's step or after it (a window path preparing the engine or
// the readers for itself) is a fault.
struct Installer {
    const char* name;
    unsigned (*calls)();
};

constexpr Installer kInstallers[] = {
    {"engine", qndraw::prepare_engine_calls},
    {"readers", CMlInstallAllReadersCalls},
};

struct Ledger {
    bool begun = false;
    std::map<std::string, unsigned> installerCalls; // installer -> its calls after the root's step
    std::map<std::string, int> stepRuns;
    std::map<std::string, std::vector<std::string>> installedBy; // hook -> the step of each install
    std::map<std::string, unsigned> composed;                    // hook -> its installs when the composition ended
    std::vector<std::string> problems;
};

Ledger& ledger() {
    static Ledger l;
    return l;
}

// Runs one step of the composition and notes which hooks it installed, once
// for each install.
void step(const char* name, const std::function<void()>& run) {
    Ledger& l = ledger();
    if (++l.stepRuns[name] > 1) l.problems.push_back(std::string("step run twice: ") + name);
    std::vector<unsigned> before;
    for (const Hook& h : Hooks()) before.push_back(h.installs ? h.installs() : 0);
    run();
    std::size_t i = 0;
    for (const Hook& h : Hooks()) {
        const unsigned now = h.installs ? h.installs() : 0;
        for (unsigned n = before[i++]; n < now; ++n) l.installedBy[h.name].push_back(name);
    }
}

} // namespace

const std::vector<Hook>& Hooks() {
    static const std::vector<Hook> h = build();
    return h;
}

namespace {

// Notes, at the first step of the composition, what was installed before it.
void begin() {
    Ledger& l = ledger();
    if (l.begun) return;
    l.begun = true;
    for (const Hook& h : Hooks())
        if (h.installs && h.installs() > 0)
            l.problems.push_back(std::string("installed before the composition root ran: ") + h.name);
    for (const Installer& i : kInstallers)
        if (i.calls() > 0) l.problems.push_back(std::string("installed before the composition root ran: ") + i.name);
}

} // namespace

std::vector<Step> DocumentWindowSteps() {
    return {
        // Every window, dialog and panel is built from its layout by the
        // classes the layouts name.
        {"pane classes", [] { URegistrar::RegisterClasses(PaneClasses()); }},
        // Fonts, layout and the engine's measuring hooks.
        {kInstallers[0].name, qndraw::prepare_engine},
        // The conversion readers: every window pastes with every reader, with
        // or without a document.
        {kInstallers[1].name, CMlInstallAllReaders},
        // The editor's host services in document windows, and the way a
        // changed setting reaches them.
        {"document services", InstallDocumentServices},
        // Copies: the clipboard writer and the export of each flavour.
        {"clipboard", InstallClipboardServices},
        // Pastes of pictures and EPS files that carry an equation.
        {"paste", CLoadQNEPS::InstallPasteServices},
        // The wheel scrolls the window under the pointer.
        {"wheel", [] { WheelRoutingFilter().Install(); }},
        // The keys held (Shift and Ctrl for the kinds of space, Alt for a
        // click that selects, Control for the palette keys) are the
        // keyboard's, whichever window or menu their events reached.
        {"key state", [] { KeyStateFilter().Install(); }},
        // Files open as documents in document windows, built from their
        // layout by the document window's classes.
        {"document shell", InstallDocumentShell},
    };
}

std::vector<Step> ApplicationSteps(CEqApp& app) {
    std::vector<Step> steps = {
        // Alerts are dialogs; the clipboard is the system's, its picture
        // flavours the file-format table's; the menus' keys and held keys are
        // filtered for the whole application.
        {"alerts", InstallQtAlertService},
        {"system clipboard", [] { UScrap::Install(file_formats::ClipboardFlavors()); }},
        {"menu keys",
         [] {
             MenuShortcutStatusFilter().Install();
             MenuEscapeKeyFilter().Install();
         }},
        {"key repeat", [] { KeyRepeatGuardFilter().Install(); }},
        // The loop runs its passes every tick while the user works, and
        // sleeps until an idler is due when left alone.
        {"loop wake", [] { LoopWakeFilter().Install(); }},
        // Held keys repeat undo, paste and redo.
        {"repeating commands", [&app] { app.SetRepeatingCommands({cmd_Undo, cmd_Paste, cmd_Redo}); }},
        // Windows are placed on the display's screens.
        {"screens", FollowScreens},
        // Menu bars leave their extension button's picture until it shows.
        {"extension button picture", ExtensionButtonPicture::Install},
        // The first equation made checks the product fonts: their alert
        // comes first.
        {"font alerts", InstallMissingFontServices},
    };
    for (Step& s : DocumentWindowSteps()) steps.push_back(std::move(s));
    const std::vector<Step> rest = {
        // Palette rows, and the user toolbar's items as palette items.
        {"palette rows", qn_palette::InstallPaletteRows},
        // The palette rows' icons are kept between starts.
        {"palette icon cache", qn_palette::InstallPaletteIconCache},
        {"user items", qn_palette::InstallUserItemLookup},
        // Document windows get their palettes, toolbars and torn-off
        // palettes; the torn-off palettes come back at start-up.
        {"palettes", qn_palette::InstallPaletteShell},
        // Macro pictures, hot-key entries, macros and the key-code map reach
        // the editor.
        {"hot keys and macros", InstallHotKeyAndMacroServices},
        // Palette items that ask for a dialog first show it.
        {"palette dialogs", InstallPaletteDialogService},
        // The colour, nudge and size windows, made at launch.
        {"colour, nudge and size windows", InstallColourNudgeAndSizeWindows},
        {"import/export options", [] { SetImportExportOptionsRunner(RunImportExportOptions); }},
        // A copy carries only the colours its selection uses.
        {"colour use", InstallColourUseHooks},
        // What the engine tells the floating windows and asks of the main
        // toolbar.
        {"window hooks", qn_palette::InstallWindowHooks},
        // Batch conversion.
        {"batch",
         [] { CEqApp::SetBatchConvertRunner([](LCommander* super) { BatchConvertDialog(super).ShowDialog(); }); }},
        // The application's own answers: preferences, window places, alerts,
        // fonts.
        {"application", [&app] { InstallApplicationServices(app); }},
        // Every setting reaches the engine.
        {"settings", qn_settings::PublishAll},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

namespace {

void runSteps(const std::vector<Step>& steps) {
    begin();
    for (const Step& s : steps) {
        step(s.name, s.run);
        for (const Installer& i : kInstallers)
            if (std::string(s.name) == i.name) ledger().installerCalls[i.name] = i.calls();
    }
}

} // namespace

void ComposeDocumentWindows() { runSteps(DocumentWindowSteps()); }

void ComposeApplication(CEqApp& app) {
    runSteps(ApplicationSteps(app));
    Ledger& l = ledger();
    for (const Hook& h : Hooks())
        if (h.installs) l.composed[h.name] = h.installs();
}

std::vector<std::string> InstalledBy(const std::string& hook) {
    const auto by = ledger().installedBy.find(hook);
    return by == ledger().installedBy.end() ? std::vector<std::string>() : by->second;
}

std::vector<std::string> CompositionProblems() {
    const Ledger& l = ledger();
    std::vector<std::string> out = l.problems;
    for (const Hook& h : Hooks()) {
        if (h.cls == HookClass::Required && !h.isSet()) out.push_back(std::string("required hook empty: ") + h.name);
        if (const auto by = l.installedBy.find(h.name); by != l.installedBy.end() && by->second.size() > 1) {
            std::string steps;
            for (const std::string& s : by->second) steps += (steps.empty() ? "by " : " and by ") + s;
            out.push_back(std::string("installed twice: ") + h.name + " (" + steps + ")");
        }
        if (const auto c = l.composed.find(h.name); c != l.composed.end() && h.installs() > c->second)
            out.push_back(std::string("installed outside the composition root: ") + h.name);
    }
    for (const Installer& i : kInstallers)
        if (const auto c = l.installerCalls.find(i.name); c != l.installerCalls.end() && i.calls() > c->second)
            out.push_back(std::string("installed outside the composition root: ") + i.name);
    return out;
}

void VerifyComposition() {
    const std::vector<std::string> problems = CompositionProblems();
    for (const std::string& p : problems) std::fprintf(stderr, "quillnote: composition: %s\n", p.c_str());
#ifndef NDEBUG
    if (!problems.empty()) std::abort();
#endif
}

} // namespace qn_compose
