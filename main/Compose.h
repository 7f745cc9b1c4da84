#pragma once
// The composition root: the one place that assembles the running editor.
// ComposeApplication installs every service, hook, registry and window maker
// the engine and the shell reach each other through; nothing else installs
// at run time.  Every hook is declared once, with its class and reason, in
// the list beside its struct (QN_MODEL_HOOKS, QN_EDITOR_HOST, ...; see
// foundation/Hook.h); the composition's list of hooks is made from those
// lists, with the registries and window makers the root installs:
//   required      - the composition must set it; left empty, a feature is dead;
//   default right - its unset answer is what the editor wants (the reason is
//                   written beside it);
//   test seam     - only tests replace it.
// VerifyComposition checks the result: a required hook left empty, a hook
// installed twice (by two steps or in one), before the composition or after
// it, or a step run twice is a fault.  So is a call of a once-only installer
// (the engine's prepare_engine, the readers' CMlInstallAllReaders) before or
// after the root's own: no document, window or export path prepares the
// engine or the readers for itself.
#include <functional>
#include <string>
#include <vector>

class CEqApp;

namespace qn_compose {

enum class HookClass { Required, DefaultRight, TestSeam };

struct Hook {
    const char* name;
    HookClass cls;
    const char* why; // the reason for a default-right or test-seam hook; what it does for a required one
    std::function<bool()> isSet;
    // How many times it was installed (unset: not counted).
    std::function<unsigned()> installs;
    // Empties the hook and gives the way to put the old value back when
    // nothing replaced it: the test's switch that leaves one install out.
    std::function<std::function<void()>()> setAside;
};

// Every hook of the engine and of the shell's registries, with its class.
const std::vector<Hook>& Hooks();

// One step of the composition: a name and the call of one installer.
struct Step {
    const char* name;
    std::function<void()> run;
};
// The steps ComposeApplication runs, in order (those of
// ComposeDocumentWindows among them), and those of ComposeDocumentWindows.
// Each runs one installer the way the root runs it: the check's test runs
// each once more and expects every hook it installs to be a fault.
std::vector<Step> ApplicationSteps(CEqApp& app);
std::vector<Step> DocumentWindowSteps();

// Installs everything into the application `app` (already constructed).
// Records what each step installed, for VerifyComposition.
void ComposeApplication(CEqApp& app);

// The part of the composition document windows need, without the
// application, its alerts, menus and palettes: the engine, the readers, the
// document windows' services, copy and paste, the wheel and the document
// shell.  ComposeApplication runs it; tests that make document windows
// without an application run it alone (once per process).
void ComposeDocumentWindows();

// The steps that installed a hook, one for each install.
std::vector<std::string> InstalledBy(const std::string& hook);

// The faults of the composition in force; empty when sound.
std::vector<std::string> CompositionProblems();

// Runs the check (at start, and in a debug build after every command): a
// debug build stops on a fault, a release build writes it to the standard
// error.
void VerifyComposition();

} // namespace qn_compose
