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
#include "document/DocumentShell.h"
#include "document/SpeakAndQuery.h"
#include "drawing/EquationRenderer.h"
#include "editor/EditorServices.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "model/ModelHooks.h"
#include "model/SymbolTable.h"
#include "platform/framework/UFileChooser.h"
#include "ui/BatchConvertDialog.h"
#include "ui/FloatingWindowMakers.h"
#include "ui/MacroServices.h"
#include "ui/PaletteShell.h"
#include "ui/WindowHooks.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace qn_compose {

namespace {

constexpr HookClass R = HookClass::Required, D = HookClass::DefaultRight, T = HookClass::TestSeam;

template <class F>
Hook fn(const char* name, F& f, HookClass cls, const char* why) {
    return Hook{name, cls, why, [&f] { return bool(f); },
                [&f]() -> std::function<void()> {
                    auto saved = std::make_shared<F>(std::move(f));
                    f = nullptr;
                    return [&f, saved] {
                        if (!f) f = std::move(*saved);
                    };
                }};
}

Hook registry(const char* name, HookClass cls, const char* why, std::function<bool()> isSet) {
    return Hook{name, cls, why, std::move(isSet), {}};
}

std::vector<Hook> build() {
    auto& m = qn_model::hooks();
    auto& mf = qn_model::missingFontHooks();
    auto& e = qn_editor::host();
    auto& a = qn_actions::hooks();
    auto& p = qn_actions::pasteServices();
    auto& ml = CMlGetReaderHooks();
    return {
        // ---- the equation model ----
        fn("model.updateSizeInfo", m.updateSizeInfo, R, "the size window follows the front equation"),
        fn("model.frontWindowTitle", m.frontWindowTitle, R, "\\TITLE of saved QNF"),
        fn("model.frontWindowFrame", m.frontWindowFrame, R, "\\WINLOC of saved QNF"),
        fn("model.styleSetName", m.styleSetName, R, "\\SSNAME of saved QNF, %%StyleSetName of EPS"),
        fn("model.colorUsedInSelection", m.colorUsedInSelection, R, "a copy carries only the colours it uses"),
        fn("model.colorUsedInDocument", m.colorUsedInDocument, R, "a save carries only the colours it uses"),
        fn("model.fontInstalled", m.fontInstalled, R, "documents naming absent fonts are noted"),
        fn("model.isOpenTypeFont", m.isOpenTypeFont, R, "OpenType names in QNF"),
        fn("model.simplifyOTFName", m.simplifyOTFName, R, "OpenType names in QNF"),
        fn("model.expandOTFName", m.expandOTFName, R, "OpenType names in QNF"),
        fn("model.fontsGeneration", m.fontsGeneration, R, "the font answers are kept while no font changes"),
        fn("model.malformedTextAlert", m.malformedTextAlert, R, "malformed QNF is reported"),
        fn("model.formatVersionAlert", m.formatVersionAlert, R, "documents of another format version are reported"),
        fn("model.moveFrameInsideScreen", m.moveFrameInsideScreen, R, "saved window places stay on a screen"),
        fn("model.measureGlyph", m.measureGlyph, R, "the integral circle is measured"),
        fn("model.nodeFontFace", m.nodeFontFace, R, "the layout's faces reach the model"),
        fn("model.nodeFontViewSize", m.nodeFontViewSize, R, "the layout's sizes reach the model"),
        fn("model.localTime", m.localTime, D, "the system clock is the right \\DATE"),
        fn("model.twoByteScript", m.twoByteScript, D,
           "QNF text is Mac Roman; no keyboard script of this system makes two-byte plain text"),
        fn("model.isTwoByteLead", m.isTwoByteLead, D, "read only with twoByteScript"),
        fn("model.systemFontName", m.systemFontName, D, "\"Geneva\" resolves through fontconfig"),
        fn("model.installMissingFonts", mf.installMissingFonts, R, "the missing product fonts can be installed"),
        fn("model.missingFontsAlert", mf.missingFontsAlert, R, "the user hears of missing product fonts"),
        fn("model.askLater", mf.askLater, R, "the missing-fonts alert waits for the event loop, no set-up lock held"),
        // ---- the editor ----
        fn("editor.tickCount", e.tickCount, R, "the caret and drags keep time"),
        fn("editor.caretTime", e.caretTime, R, "the caret blinks at the desktop's rate"),
        fn("editor.mouseStillDown", e.mouseStillDown, R, "selection drags follow the mouse"),
        fn("editor.frontWindowTitle", e.frontWindowTitle, R, "new macros are named after the window"),
        fn("editor.obeyCommand", e.obeyCommand, R, "view-rate keys reach the window"),
        fn("editor.openPreferences", e.openPreferences, R, "the palettes' Preferences cell"),
        fn("editor.releaseDragRegion", e.releaseDragRegion, D,
           "the view keeps no drag region of its own: each drag starts from the selection"),
        fn("editor.fontInstalled", e.fontInstalled, R, "palette items warn of absent fonts"),
        fn("editor.makePicture", e.makePicture, R, "PICT on the clipboard"),
        fn("editor.exportJPEG", e.exportJPEG, R, "JPEG on the clipboard"),
        fn("editor.exportPNG", e.exportPNG, R, "PNG on the clipboard"),
        fn("editor.exportTeX", e.exportTeX, R, "Copy as TeX"),
        fn("editor.exportEPSForPDF", e.exportEPSForPDF, R, "PDF on the clipboard"),
        fn("editor.exportSVG", e.exportSVG, R, "SVG on the clipboard"),
        fn("editor.nodePicture", e.nodePicture, R, "macro pictures"),
        // ---- the actions ----
        fn("actions.setUndoRedoValue", a.setUndoRedoValue, R, "the main toolbar's undo counts"),
        fn("actions.markModified", a.markModified, R, "windows show their modified mark"),
        fn("actions.setLineSpacingButton", a.setLineSpacingButton, R, "the main toolbar's line spacing"),
        fn("actions.updateToolbar", a.updateToolbar, R, "the main toolbar after a style-set change"),
        fn("actions.updateColorButtons", a.updateColorButtons, R, "the colour window's buttons"),
        fn("actions.updateCharacterInfo", a.updateCharacterInfo, R, "the windows' character information"),
        fn("actions.userToolbarItem", a.userToolbarItem, R, "user toolbar entries"),
        fn("actions.macroText", a.macroText, R, "macros"),
        fn("actions.fontInstalled", a.fontInstalled, R, "entries warn of absent fonts"),
        fn("paste.pictureToQNF", p.pictureToQNF, R, "pasting pictures"),
        fn("paste.embeddedQNF", p.embeddedQNF, R, "pasting PDF and EPS"),
        fn("paste.parseTeX", p.parseTeX, R, "pasting TeX"),
        fn("paste.mathmlDTDPath", p.mathmlDTDPath, R, "MathML reads its document type from the user data folder"),
        fn("paste.ticks", p.ticks, D, "the steady clock is the right clock"),
        // ---- the conversion engine ----
        fn("readers.exportMathML", ml.exportMathML, R, "MathML export"),
        fn("readers.importMathML", ml.importMathML, R, "MathML import"),
        fn("readers.exportLatex", ml.exportLatex, R, "LaTeX export"),
        fn("readers.importLatex", ml.importLatex, R, "LaTeX import"),
        fn("readers.latexToMathML", ml.latexToMathML, R, "LaTeX in MathML"),
        fn("readers.importMathType", ml.importMathType, R, "MathType import"),
        fn("readers.countLatexMath", ml.countLatexMath, R, "LaTeX blocks"),
        fn("readers.exportAsciiMath", ml.exportAsciiMath, R, "AsciiMath export"),
        fn("readers.exportWolframAlpha", ml.exportWolframAlpha, R, "Wolfram|Alpha queries"),
        fn("readers.importAsciiMath", ml.importAsciiMath, R, "AsciiMath import"),
        fn("readers.exportMathSpeech", ml.exportMathSpeech, R, "spoken text"),
        fn("readers.importMathSpeech", ml.importMathSpeech, R, "spoken text import"),
        fn("readers.texDialectReads", ml.texDialectReads, R, "\"$$\" formulas go to the TeX dialect only where it reads them"),
        fn("speech.openAddress", speakAndQueryServices().openAddress, T, "the browser opens addresses when unset"),
        // ---- the shell's registries ----
        registry("documents.open", R, "files open as documents", [] { return bool(GetDocumentFactory().open); }),
        registry("documents.recover", R, "auto-recovery files open", [] { return bool(GetDocumentFactory().recover); }),
        registry("documents.makeNew", R, "New makes a document", [] { return bool(GetDocumentFactory().makeNew); }),
        registry("windows.size", R, "the size window", [] { return HasFloatingWindowMaker(kFloatSizeWindow); }),
        registry("windows.colour", R, "the colour window", [] { return HasFloatingWindowMaker(kFloatColourWindow); }),
        registry("windows.nudge", R, "the nudge window", [] { return HasFloatingWindowMaker(kFloatNudgeWindow); }),
        registry("commands.hotKeys", R, "the hot-key dialog", [] { return FindShellCommand(cmd_HotKeys) != nullptr; }),
        registry("windows.macro", R, "the macro window", [] { return HasFloatingWindowMaker(kFloatMacroWindow); }),
        registry("dialogs.importExportOptions", R, "the import/export options", [] { return HasImportExportOptionsRunner(); }),
        registry("dialogs.batchConvert", R, "batch conversion", [] { return CEqApp::HasBatchConvertRunner(); }),
        registry("clipboard.pdfConverter", R, "PDF on the clipboard", [] { return HasEpsToPdfConverter(); }),
        registry("settings.windowRefresher", R, "settings reach the open windows",
                 [] { return bool(qn_settings::windowRefresher()); }),
        fn("files.openFolder.load", UFileChooser::folderMemory().load, R, "Open starts where the last run opened"),
        fn("files.openFolder.store", UFileChooser::folderMemory().store, R, "Open starts where the last run opened"),
    };
}

struct Ledger {
    std::map<std::string, int> stepRuns;
    std::map<std::string, std::string> installedBy; // hook -> step
    std::vector<std::string> problems;
};

Ledger& ledger() {
    static Ledger l;
    return l;
}

// Runs one step of the composition and notes which hooks it installed; a
// hook a step installs again after an earlier one did is a fault.
void step(const char* name, const std::function<void()>& run) {
    Ledger& l = ledger();
    if (++l.stepRuns[name] > 1) l.problems.push_back(std::string("step run twice: ") + name);
    std::vector<std::pair<const Hook*, std::function<void()>>> aside;
    for (const Hook& h : Hooks())
        if (h.setAside && h.isSet()) aside.emplace_back(&h, h.setAside());
    run();
    for (auto& [h, restore] : aside) {
        if (h->isSet()) {
            const auto first = l.installedBy.find(h->name);
            l.problems.push_back(std::string("installed twice: ") + h->name + " (by " +
                                 (first == l.installedBy.end() ? std::string("code before the composition") : first->second) +
                                 " and by " + name + ")");
        }
        restore();
    }
    for (const Hook& h : Hooks())
        if (h.isSet() && !l.installedBy.count(h.name)) l.installedBy[h.name] = name;
}

} // namespace

const std::vector<Hook>& Hooks() {
    static const std::vector<Hook> h = build();
    return h;
}

void ComposeApplication(CEqApp& app) {
    // The first equation made checks the product fonts: their alert comes first.
    step("font alerts", [] { InstallMissingFontServices(); });
    // Fonts, layout and the engine's measuring hooks.
    step("engine", [] { qndraw::prepare_engine(); });
    // Files open as documents in document windows; the clipboard, paste and
    // the conversion readers.
    step("document shell", [] { InstallDocumentShell(); });
    // Document windows get their palettes, toolbars and torn-off palettes.
    step("palettes", [] { qn_palette::InstallPaletteShell(); });
    // Macro pictures, hot-key entries and macros reach the editor.
    step("hot keys and macros", [] { InstallHotKeyAndMacroServices(); });
    // The palette items' dialogs, the colour, nudge and size windows and the
    // import/export options.
    step("windows and dialogs", [] { InstallWindowsAndDialogs(); });
    // What the engine tells the floating windows and asks of the main toolbar.
    step("window hooks", [] { qn_palette::InstallWindowHooks(); });
    // Batch conversion.
    step("batch", [] { CEqApp::SetBatchConvertRunner([](LCommander* super) { BatchConvertDialog(super).ShowDialog(); }); });
    // The application's own answers: preferences, window places, alerts, fonts.
    step("application", [&app] { InstallApplicationServices(app); });
    // Every setting reaches the engine.
    step("settings", [] { qn_settings::PublishAll(); });
}

std::vector<std::string> CompositionProblems() {
    std::vector<std::string> out = ledger().problems;
    for (const Hook& h : Hooks())
        if (h.cls == HookClass::Required && !h.isSet()) out.push_back(std::string("required hook empty: ") + h.name);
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
