/*
 * Builds the settings table and carries values between it, the preference variables and the
 * engine. A value row holds functions bound to a variable of CEqPref or CPref: get and put touch
 * that variable, and publish copies a value into the engine fields whose declaration names the
 * row's key. The table is built on first use and keeps the addresses of those variables, so they
 * must stay in place for the whole run. Set keeps a value, publishes it, saves a changed domain
 * row and refreshes the windows last, while PublishAll only hands the present values to the
 * engine.
 */
#include "app/Settings.h"

#include "MathMLConvert/elements/MlMathMLDocument.h"
#include "MathMLConvert/qnf_readers/CMlQnf.h"
#include "actions/PasteSource.h"
#include "app/CEqPref.h"
#include "app/CPref.h"
#include "editor/EditorServices.h"
#include "model/ModelHooks.h"
#include "platform/graphics/GrafPort.h"

#include <algorithm>

namespace qn_settings {

namespace {

// One engine field and how a value reaches it.
struct Target {
    // Ends up in the row's `governs`. It is the owner's prefix followed by the field's name,
    // spelled as in EngineFields, so that the two lists can be matched.
    std::string name;
    std::function<void(std::int64_t)> write;
};

// The engine fields a row of the table governs: those whose declaration
// names its key, and the extra ones given (settings the engine holds outside
// its settings structs).
#define QN_FIELD_TARGET(prefix, owner, name, cls, source)                                                              \
    if (FieldClass::cls == FieldClass::Required && std::string_view(source) == key)                                    \
        t.push_back(Target{prefix #name, [](std::int64_t v) { owner.name = decltype(owner.name)(v); }});
// The field lists call the macro they are given once per field with these five arguments, of which
// only the name, the class and the source matter here. The macro expands to an `if` that uses `t`
// and `key` of targetsOf, so it works only inside that function.
#define QN_MODEL_TARGET(name, type, initial, cls, source)                                                              \
    QN_FIELD_TARGET("model.", qn_model::prefs(), name, cls, source)
#define QN_EDITOR_TARGET(name, type, initial, cls, source)                                                             \
    QN_FIELD_TARGET("editor.", qn_editor::prefs(), name, cls, source)
// The clipboard options are a struct inside the editor's settings with a list of their own, hence
// the longer prefix and the `.clip` in the owner.
#define QN_CLIP_TARGET(name, type, initial, cls, source)                                                               \
    QN_FIELD_TARGET("editor.clip.", qn_editor::prefs().clip, name, cls, source)
#define QN_PASTE_TARGET(name, type, initial, cls, source)                                                              \
    QN_FIELD_TARGET("paste.", qn_actions::pastePrefs(), name, cls, source)

// Collects the writers for one key: the extra ones first, then each listed field of class Required
// whose source equals the key. For the other classes the source is a reason and not a key, so the
// class is tested before the text. Several fields may name one key and all of them then receive
// the value; a key that no field names leaves just the extras.
std::vector<Target> targetsOf(const char* key, std::vector<Target> extra) {
    std::vector<Target> t = std::move(extra);
    // Each list unfolds here into one test per field. The writers it adds capture nothing and call
    // the owner's accessor when they run, so they reach the settings struct at that time and cast
    // the value to the field's own type.
    QN_MODEL_PREFS(QN_MODEL_TARGET)
    QN_EDITOR_PREFS(QN_EDITOR_TARGET)
    QN_CLIPBOARD_OPTIONS(QN_CLIP_TARGET)
    QN_PASTE_PREFS(QN_PASTE_TARGET)
    return t;
}

// Makes the row of a number kept in `value`. The factory number is only recorded in the row;
// nothing here assigns it to the variable.
template <class V>
Setting held(const char* key, Store store, V& value, std::int64_t factory, bool relayout, std::vector<Target> extra,
             const char* readBy = nullptr) {
    // The search through the field lists is done once, while the row is made; publishing later
    // just walks the result.
    const std::vector<Target> targets = targetsOf(key, std::move(extra));
    Setting s;
    s.key = key;
    s.store = store;
    s.factory = factory;
    s.relayout = relayout;
    s.readBy = readBy;
    for (const Target& t : targets) s.governs.push_back(t.name);
    // The functions below copy this address, not the value, so a change made directly to the
    // variable shows up in get at once. It also means that a local or temporary variable must not
    // be passed as `value`.
    V* p = &value;
    s.get = [p] { return std::int64_t(*p); };
    // The cast to V cuts a number that the variable's type cannot hold, which is why Set reads the
    // value back before publishing it.
    s.put = [p](std::int64_t v) { *p = V(v); };
    // The writers are copied into the function, since `targets` ends with this call. It is set
    // even when there are none, and then does nothing; Set and PublishAll rely on this and call
    // publish without testing it.
    s.publish = [targets](std::int64_t v) {
        for (const Target& t : targets) t.write(v);
    };
    return s;
}

// A table or record of the preference file, written by its own dialog or window.
Setting record(const char* key, const char* readBy) {
    // The functions are left unset, which is how the rest of the code tells such a row apart: Get
    // gives 0 for it, both forms of Set return false and PublishAll passes over it.
    Setting s;
    s.key = key;
    s.store = Store::PrefFile;
    s.factory = 0;
    s.relayout = false;
    s.readBy = readBy;
    return s;
}

// A setting whose value is text, kept in `value`; `accept` says which texts
// it takes (others leave the value in force).
Setting heldText(const char* key, Store store, std::string& value, const char* factory, const char* engineField,
                 std::function<void(const std::string&)> write, std::function<bool(const std::string&)> accept) {
    Setting s;
    s.key = key;
    s.store = store;
    s.factory = 0;
    s.relayout = false;
    s.governs.push_back(engineField);
    std::string* p = &value;
    // An owned copy of the factory text, as the publishing function outlives this call and needs
    // it whenever the kept text is not accepted.
    const std::string fallback = factory;
    s.getText = [p] { return *p; };
    // A refused text changes nothing and raises no error. Set finds out by reading the text back
    // and comparing it with the one before.
    s.putText = [p, accept](const std::string& v) {
        if (accept(v)) *p = v;
    };
    // A stored value the setting does not take (a damaged or planted file) is
    // not handed on: the engine keeps the factory value.
    s.publishText = [write, accept, fallback](const std::string& v) { write(accept(v) ? v : fallback); };
    return s;
}

// A web address the page may load: http or https, no blanks, quotes or angle
// brackets, of a sane length.
bool isScriptAddress(const std::string& v) {
    // An address of 2048 bytes still passes this test and one of 2049 does not. Checking the
    // length first keeps the loop below short for very long input.
    if (v.size() > 2048) return false;
    if (v.rfind("https://", 0) != 0 && v.rfind("http://", 0) != 0) return false;
    // Taking the characters as unsigned puts bytes of 0x80 and up above 0x7F on every platform, so
    // addresses with non-ASCII characters are refused along with control characters.
    for (const unsigned char c : v)
        if (c <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>' || c >= 0x7F) return false;
    return v.size() > 8;
}

// Gives the live options by reference. A copy here would leave the rows of addImportExportOptions
// pointing at an object that is gone.
ImportExportOption& opt() { return CPref::GetDefault()->options; }

// The tables and records of the preference file that their own dialogs and
// windows write.
void addPrefFileRecords(std::vector<Setting>& v) {
    // These rows make the keys known to Find and say who reads them, but carry no value. The
    // number after the slash is part of the key: the two "tspl" rows differ in nothing else there.
    v.push_back(record("styl/5335", "the style table of new documents"));
    v.push_back(record("size/5335", "the size table of new documents"));
    v.push_back(record("spac/5335", "the spacing table of new documents"));
    v.push_back(record("gapr/5335", "the gap rules of new documents"));
    v.push_back(record("arrR/5335", "the right arrow head of new documents"));
    v.push_back(record("arrL/5335", "the left arrow head of new documents"));
    v.push_back(record("symx/5335", "the sum sign of new documents"));
    v.push_back(record("intx/5335", "the integral sign of new documents"));
    v.push_back(record("veca/5335", "the vector accents of new documents"));
    v.push_back(record("NoUc/5335", "the word variables of new documents"));
    // The blank before the slash belongs to the key. Find compares whole strings, so "fnt/5336"
    // would not be found.
    v.push_back(record("fnt /5336", "the font table of new documents"));
    v.push_back(record("tspl/5335", "the torn-off template palettes at launch"));
    v.push_back(record("tspl/5336", "the torn-off symbol palettes at launch"));
    v.push_back(record("mtbl/5335", "the main toolbar's place"));
    v.push_back(record("uiml/5335", "the user toolbar's place"));
    v.push_back(record("mcpl/5335", "the macro window's place"));
    v.push_back(record("clwl/5335", "the colour window's place"));
    v.push_back(record("nudg/5335", "the nudge window's place"));
    v.push_back(record("szlc/5335", "the size window's place"));
    v.push_back(record("flst/5335", "the floating windows shown at launch"));
    v.push_back(record("prLC/5335", "the Preferences dialog's place"));
    v.push_back(record("sbal/5335", "the script box alignment dialog"));
    v.push_back(record("Sbsv/5335", "the script box alignment dialog"));
    v.push_back(record("Sbsv/5336", "the script box alignment dialog"));
    v.push_back(record("ewLC/5335", "the place of new document windows"));
}

// The values of the preference file.
void addPrefFileValues(std::vector<Setting>& v) {
    using P = CEqPref;
    const Store F = Store::PrefFile;
    // After the variable, a row gives the factory value, the relayout flag, the extra engine
    // writers and, last, the reader's description. Where that last text is left out, readBy is
    // null.
    v.push_back(held("mcdc/5335", F, P::sMathClipWinShowMoreInfo, 1, false, {}, "the macro window's details"));
    v.push_back(held(kRootAlignDefault, F, P::sRootAlignDefault, 0, false, {}));
    v.push_back(held(kLargeOpAlignDefault, F, P::sLargeOpAlignDefault, 0, false, {}));
    v.push_back(held(kFenceAlignDefault, F, P::sFenceAlignDefault, 3, false, {}));
    v.push_back(held(kFenceAlignDefaultVLine, F, P::sFenceAlignDefaultVLine, 0, false, {}));
    v.push_back(
        held(kRememberWindowPlace, F, P::sRemberWinLoc, 0, false, {}, "document windows opening at their saved place"));
    v.push_back(
        held(kRememberWindowSize, F, P::sRemberWinSize, 0, false, {}, "document windows opening at their saved size"));
    v.push_back(held(kKindOfSpace, F, P::sKindOfSpace, 5, false, {}));
    v.push_back(held(kKindOfSpaceShift, F, P::sKindOfSpace_Shift, 6, false, {}));
    v.push_back(held(kKindOfSpaceCtrl, F, P::sKindOfSpace_Ctrl, 0, false, {}));
    v.push_back(held("vrst/5335", F, P::sViewRateStatus, 4, false, {}, "the view rate of new windows"));
    v.push_back(held("CpRt/5335", F, P::sCopyRateStatus, 200, false, {}, "pictures on the clipboard"));
    v.push_back(held("ExRt/5335", F, P::sExportRateStatus, 200, false, {}, "exported pictures"));
    v.push_back(
        held("gbst/5335", F, P::sGroupButtonsStatus, 1, false, {}, "the Preferences dialog (kept for older files)"));
    v.push_back(held("tbst/5335", F, P::sToolbarStatus, 0, false, {}, "the Preferences dialog (kept for older files)"));
    v.push_back(held("atrc/5335", F, P::sAutoRecoveryON, 1, false, {}, "the auto-recovery copies"));
    v.push_back(held(kZippyKeys, F, P::sZippyShortcutKeyON, 1, false, {}, "the two-key shortcuts"));
    v.push_back(held(kCursorMove, F, P::sCursorMove, 1, false, {}));
    v.push_back(held(kFontSizeUnit, F, P::sPreferredFontSizeUnit, 2, false, {}));
    // The one row with relayout set: changing it passes true to the window refresher, where a
    // change to another row passes false.
    v.push_back(held(kAutoApplyStyle, F, P::sAutoApplyStyle, 31, true, {}));
    v.push_back(held("ffaM/5335", F, P::sFontMenuOption, 0, false, {}, "the font menus"));
    v.push_back(held(kMinBoxHeight, F, P::sMinBoxHeight, 1, false, {}));
    v.push_back(held(kAlertDifferentFormat, F, P::sAlertDifferentFormat, 0, false, {}));
    v.push_back(held(kKeepSelection, F, P::sKeepSelection, 1, false, {}));
    v.push_back(held(kCheckMissingFonts, F, P::sCheckMissingFonts, 1, false, {}));
    v.push_back(held("spAS/5335", F, P::sAutoSaveWhenSuspended, 0, false, {}, "saving when the program is left"));
    v.push_back(held("chUp/5335", F, P::sCheckUpdate, 1, false, {}, "the update check at launch"));
    v.push_back(held("sziu/5335", F, P::sPreferredSizeInfoUnit, 2, false, {}, "the size window"));
    // The stored flag turns smoothing off while the engine's switch turns it on, so the writer
    // inverts it: the factory value 0 becomes setAntiAliasing(true), and 1 becomes false. The
    // switch is not in a settings struct, so its writer is given here by hand, under the name that
    // EngineFields lists for it.
    v.push_back(held(
        kTurnOffAntiAlias, F, P::sTurnOffAntiAlias, 0, false,
        {Target{"graphics.antiAliasing", [](std::int64_t v) { qn::graphics::GrafPort::setAntiAliasing(v == 0); }}}));
}

// The values kept for the run only.
void addSessionValues(std::vector<Setting>& v) {
    using P = CEqPref;
    // Set publishes these and refreshes the windows like the others, but does not call SavePref,
    // which it does for domain rows only.
    const Store S = Store::Session;
    v.push_back(held(kShowNewerFormatAlert, S, P::sShowNewerFormatAlert, 1, false, {}));
    v.push_back(held(kShowOlderFormatAlert, S, P::sShowOlderFormatAlert, 1, false, {}));
    v.push_back(held("undo levels", S, P::sNumberOfUndoRedo, 999, false, {}, "the documents' undo"));
}

// The import and export options of the preferences domain.
void addImportExportOptions(std::vector<Setting>& v) {
    const Store D = Store::Domain;
    // Must stay a reference, because each held row below stores the address of a member of `o`.
    ImportExportOption& o = opt();
    v.push_back(held(kUseCompactQnf, D, o.useCompactQnf, 1, false, {}));
    v.push_back(held("Use Bitmap PICT", D, o.useBitmapPict, 0, false, {}, "PICT pictures"));
    v.push_back(held("Image resolution info", D, o.imageResolution, 144, false, {}, "raster pictures"));
    v.push_back(held("Shift default baseline in PICT", D, o.pictBaselineShift, 0, false, {}, "PICT pictures"));
    v.push_back(held("Use RGB color in EPS", D, o.epsUseRgbColor, 0, false, {}, "EPS export"));
    v.push_back(held("Save string by char in EPS", D, o.epsStringByChar, 1, false, {}, "EPS export"));
    v.push_back(held("Embed 2-byte fonts in EPS", D, o.epsEmbedTwoByteFonts, 0, false, {}));
    v.push_back(
        held("Include PICT preview in EPS", D, o.epsPictPreview, 1, false, {},
             "nothing on this system: a PICT preview lived in the resource fork, which files here do not have"));
    v.push_back(held("White Background", D, o.whiteBackground, 0, false, {}, "raster pictures"));
    v.push_back(held("Include MathML data in EPS", D, o.epsMathMLData, 0, false, {},
                     "the import/export options only (their check box is disabled: EPS carries no MathML)"));
    v.push_back(held("Use Minimum Bounding Box", D, o.minimumBoundingBox, 1, false, {}, "EPS and PDF export"));
    v.push_back(held("Put PICT format in Clipboard", D, o.clipboardPict, 0, false, {}));
    v.push_back(held("Put JPEG format in Clipboard", D, o.clipboardJpeg, 1, false, {}));
    v.push_back(held("Put PDF format in Clipboard", D, o.clipboardPdf, 1, false, {}));
    v.push_back(held("Put Text format in Clipboard", D, o.clipboardText, 0, false, {}));
    v.push_back(held("Put urln format in Clipboard", D, o.clipboardUrln, 0, false, {}));
    v.push_back(held("Kind of Text format in Clipboard v7.5", D, o.clipboardTextKind, 2, false, {}));
    v.push_back(held("MathML Export format", D, o.mathMLExportFormat, 2, false, {}));
    v.push_back(held("MathML Output Entity", D, o.mathMLOutputEntity, 0, false, {}));
    v.push_back(held("Include Quillnote data in MathML", D, o.mathMLQnfData, 1, false, {}));
    v.push_back(held("Include Compact Quillnote data in MathML", D, o.mathMLCompactQnfData, 0, false, {}));
    v.push_back(held("Include TeX annotation in MathML", D, o.mathMLTeXAnnotation, 0, false, {}));
    v.push_back(held("Use Contents Markup when export MathML", D, o.mathMLContentMarkup, 0, false, {}));
    v.push_back(held("Include HTML Header in MathML", D, o.mathMLHtmlHeader, 1, false, {}));
    v.push_back(held("Insert Warning comments in MathML", D, o.mathMLWarningComments, 1, false, {}));
    v.push_back(
        held("Open all math tags in each window", D, o.mathMLOpenAllMathTags, 1, false, {}, "opening MathML files"));
    v.push_back(held("Use Quillnote data if found in MathML", D, o.mathMLUseQnfData, 1, false, {}));
    v.push_back(held("Use TeX annotation if found in MathML", D, o.mathMLUseTeXAnnotation, 0, false, {}));
    v.push_back(held("Ignore DTD path located over the internet", D, o.mathMLIgnoreRemoteDtd, 1, false, {}));
    v.push_back(held("Format and Indent MathML", D, o.mathMLFormatIndent, 1, false, {}));
    v.push_back(held("Optimize MathML for MS Word", D, o.mathMLOptimizeForWord, 0, false, {}));
    v.push_back(held("Minimize Use of Attr", D, o.mathMLMinimizeAttributes, 1, false, {}));
    v.push_back(held("Include Quillnote data in TeX", D, o.texQnfData, 1, false, {}));
    v.push_back(held("Include Compact Quillnote data in TeX", D, o.texCompactQnfData, 0, false, {}));
    v.push_back(held("Insert Warning comments in TeX", D, o.texWarningComments, 1, false, {}));
    v.push_back(held("Include documentclass command in TeX", D, o.texDocumentClass, 1, false, {}));
    v.push_back(held("Math mode in TeX", D, o.texMathMode, 0, false, {}));
    v.push_back(held("New Line mark in TeX", D, o.texNewLineMark, 0, false, {}));
    v.push_back(held("AMS Package for LaTeX export", D, o.latexAmsPackage, 0, false, {}));
    v.push_back(held("Open all TeX blocks in each window", D, o.texOpenAllBlocks, 1, false, {}, "opening TeX files"));
    v.push_back(held("Use Quillnote data if found in TeX", D, o.texUseQnfData, 1, false, {}, "opening TeX files"));
    v.push_back(held("Use MathML data over MTEF if found in MathType", D, o.mathTypePreferMathML, 0, false, {}));
    // The blank at the end of the key is part of the stored name. Trimming it would make a
    // different key, which Find would no longer match with the old one.
    v.push_back(held("Use MTEF data if found in MathML or TeX ", D, o.useMtefData, 1, false, {}));
    v.push_back(held("AsciiMath Delimiter Type", D, o.asciiMathDelimiterType, 1, false, {}));
    v.push_back(held("AsciiMath Omit Asterisk", D, o.asciiMathOmitAsterisk, 1, false, {}));
    v.push_back(held("Speech Last End Clause", D, o.speechLastEndClause, 0, false, {}));
    v.push_back(held("Speech All End Clause", D, o.speechAllEndClause, 0, false, {}));
    v.push_back(held("Speech Dash Between Words", D, o.speechDashBetweenWords, 1, false, {}));
    v.push_back(held("Speech Read By Word", D, o.speechReadByWord, 1, false, {}));
    v.push_back(held("Speech Read By Whole Number", D, o.speechReadByWholeNumber, 1, false, {}));
    v.push_back(held("Speech TTS Service", D, o.speechTtsService, 0, false, {}, "speaking through a web page"));
    v.push_back(record("Speech TTS Custom Link", "speaking through a web page"));
    v.push_back(held("SVG Embed Used Fonts", D, o.svgEmbedUsedFonts, 1, false, {}, "SVG export"));
    v.push_back(held("SVG Add XML Header", D, o.svgAddXmlHeader, 1, false, {}, "SVG export"));
    // The engine keeps this address outside its settings structs, so no field list can supply the
    // writer and the row brings its own. The same test guards both ways in: a text refused by
    // isScriptAddress is not kept by Set, and one already in the variable is replaced by the
    // default when it is published.
    v.push_back(heldText(
        kMathJaxAddress, D, o.mathJaxAddress, mlwriter::kDefaultMathJaxAddress, "mathml.mathJaxAddress",
        [](const std::string& v) { CMlQnf::MathJaxAddress() = v; }, isScriptAddress));
}

// The names and folders of Save As, batch conversion and the Open dialog.
void addNamesAndFolders(std::vector<Setting>& v) {
    const Store D = Store::Domain;
    // The rows below store addresses of members of this object, so the default CPref must remain
    // the same object once the table exists.
    CPref& c = *CPref::GetDefault();
    v.push_back(
        held("Preferences.SaveAs.NameFormat.UseDefault", D, c.saveAsNameUseDefault, 1, false, {}, "Save As names"));
    v.push_back(record("Preferences.SaveAs.NameFormat.UserDefined", "Save As names"));
    v.push_back(
        held("Preferences.SaveAs.NameFormat.NextValue", D, c.saveAsNameNextValue, 1, false, {}, "Save As names"));
    v.push_back(
        held("Preferences.SaveAs.Location.UseDefault", D, c.saveAsLocationUseDefault, 0, false, {}, "Save As folder"));
    v.push_back(record("Preferences.SaveAs.Location.Path", "Save As folder"));
    v.push_back(held("Preferences.BatchConvert.NameFormat.UseDefault", D, c.batchNameUseDefault, 1, false, {},
                     "batch conversion names"));
    v.push_back(record("Preferences.BatchConvert.NameFormat.UserDefined", "batch conversion names"));
    v.push_back(held("Preferences.BatchConvert.NameFormat.NextValue", D, c.batchNameNextValue, 1, false, {},
                     "batch conversion names"));
    v.push_back(held("Preferences.BatchConvert.Location.UseDefault", D, c.batchLocationUseDefault, 0, false, {},
                     "batch conversion folder"));
    v.push_back(record("Preferences.BatchConvert.Location.Path", "batch conversion folder"));
    {
        // Starts as a plain record and is given text functions by hand, since no engine field
        // takes the folder. Without publishText, Set keeps and saves a new folder but does not
        // refresh the windows, and PublishAll skips it.
        Setting folder = record(kOpenFolder, "the Open dialog's first folder");
        // A record starts out as a preference file row. The store has to be changed to the domain,
        // or Set would not call SavePref after a new folder.
        folder.store = D;
        folder.getText = [] { return CPref::GetDefault()->openLocationPath; };
        // There is no acceptance test here, unlike in heldText: whatever text is given is kept, an
        // empty one included.
        folder.putText = [](const std::string& text) { CPref::GetDefault()->openLocationPath = text; };
        v.push_back(std::move(folder));
    }
    {
        // Built in the same way as the folder above: text that is saved as soon as it changes,
        // with nothing to publish and no window to redraw.
        Setting notAsked = record(kMissingFontsNotAsked, "the missing-fonts question at launch");
        notAsked.store = D;
        notAsked.getText = [] { return CPref::GetDefault()->missingFontsNotAsked; };
        notAsked.putText = [](const std::string& text) { CPref::GetDefault()->missingFontsNotAsked = text; };
        v.push_back(std::move(notAsked));
    }
    v.push_back(held("Preferences.BatchConvert.Log", D, c.batchWriteLog, 1, false, {}, "batch conversion log"));
    v.push_back(
        held("Preferences.ExtractWord.Image", D, c.extractWordImages, 1, false, {}, "batch conversion of Word files"));
}

// The view options: new windows take them; kept only with Remember Show Options.
void addViewOptions(std::vector<Setting>& v) {
    using P = CEqPref;
    const Store D = Store::Domain;
    // The flag and the view options below are ordinary domain rows to Set: a change to one of them
    // calls SavePref and refreshes the windows, whatever this flag holds.
    v.push_back(
        held(kRememberShowOptions, D, P::sRembemberShowOptions, 0, false, {}, "reading the view options at launch"));
    v.push_back(held(kShowCursor, D, P::sShowCursor, 1, false, {}));
    v.push_back(held(kShowCharInfo, D, P::sShowCurrentCharInfo, 1, false, {}, "the windows' character information"));
    v.push_back(held("Show Empty Box", D, P::sShowEmptyBox, 1, false, {}));
    v.push_back(held("Show Controls", D, P::sShowControl, 1, false, {}));
    v.push_back(held("Show Baselines", D, P::sShowBaseline, 0, false, {}));
    v.push_back(held("Show Bounds", D, P::sShowBounds, 0, false, {}));
    v.push_back(held("Show Frames", D, P::sShowFrames, 0, false, {}));
    v.push_back(held("Show Nudged Parts", D, P::sShowNudgedParts, 0, false, {}));
    v.push_back(held("Show Nest Level", D, P::sShowNestLevel, 0, false, {}));
    v.push_back(held("Show Max Width Line", D, P::sShowMaxWidthLine, 0, false, {}));
    v.push_back(held("Show Bold Large Symbol", D, P::sShowBoldLargeSymbol, 0, false, {}));
    v.push_back(held("Show Center Line", D, P::sShowCenterLine, 0, false, {}));
    v.push_back(held("Show Master Baseline", D, P::sShowMasterBaseline, 0, false, {}));
    v.push_back(held("Show Master Center Line", D, P::sShowMasterCenterLine, 0, false, {}));
}

// The order here is the order of the table, and so the order in which PublishAll hands the values
// on. A key must be added once only, because Find stops at the first match and a second row would
// be out of its reach.
std::vector<Setting> build() {
    std::vector<Setting> v;
    addPrefFileRecords(v);
    addPrefFileValues(v);
    addSessionValues(v);
    addImportExportOptions(v);
    addNamesAndFolders(v);
    addViewOptions(v);
    return v;
}

} // namespace

const std::vector<Setting>& Table() {
    // Built on the first call and not changed afterwards, so pointers returned by Find stay valid
    // for the rest of the run. The functions that add rows must not call Find, Get or Set, as
    // these would enter this initialization again before it is done.
    static const std::vector<Setting> t = build();
    return t;
}

const Setting* Find(std::string_view key) {
    // Compares the characters, not the pointers, so a key built at run time matches as well as one
    // of the named constants. The case of the letters counts.
    for (const Setting& s : Table())
        if (key == s.key) return &s;
    return nullptr;
}

std::int64_t Get(std::string_view key) {
    const Setting* s = Find(key);
    // A text setting has no get either and also gives 0. A caller that must tell a value of 0 from
    // a missing row has to use Find.
    return s && s->get ? s->get() : 0;
}

WindowRefresher& windowRefresher() {
    // Created on first use, so the shell can install its function at any point of the start-up.
    // Both forms of Set test it before calling, and without one they still keep, publish and save.
    static WindowRefresher r;
    return r;
}

bool Set(std::string_view key, std::int64_t value) {
    const Setting* s = Find(key);
    // Rows that have put also have get and publish, since held sets the three together. That is
    // why only put is tested.
    if (!s || !s->put) return false;
    // Has to be worked out before put, which overwrites the old value.
    const bool changed = s->get() != value;
    s->put(value);
    // A value that does not fit its field reads back cut; the cut value is the one in force.
    const std::int64_t held = s->get();
    // If the variable is one byte wide, 300 is kept as 44 and the engine gets 44 too. Publishing
    // is done even when nothing changed, so setting the same value again brings an engine field
    // that has drifted back into line.
    s->publish(held);
    // The preference file is written on idle and at quit; the domain now.
    if (changed && s->store == Store::Domain) CPref::GetDefault()->SavePref();
    // Comes last, so that the windows are drawn with the variable and the engine fields already at
    // the new value.
    if (changed && windowRefresher()) windowRefresher()(s->relayout);
    return true;
}

bool Set(std::string_view key, std::string_view text) {
    const Setting* s = Find(key);
    if (!s || !s->putText) return false;
    // A copy is needed: putText may overwrite the variable that this text came from.
    const std::string before = s->getText();
    s->putText(std::string(text));
    // Reading back shows what was really kept. For a refused text this equals `before`, so nothing
    // is saved or refreshed, yet the function still returns true; a caller who needs to know
    // compares GetText with what it passed.
    const std::string held = s->getText();
    if (s->publishText) s->publishText(held);
    const bool changed = held != before;
    if (changed && s->store == Store::Domain) CPref::GetDefault()->SavePref();
    // Text that is not handed to the engine, such as a folder, cannot alter what the engine draws,
    // so the windows are left alone.
    if (changed && s->publishText && windowRefresher()) windowRefresher()(s->relayout);
    return true;
}

std::string GetText(std::string_view key) {
    const Setting* s = Find(key);
    return s && s->getText ? s->getText() : std::string();
}

std::int64_t Toggle(std::string_view key) {
    // Counts any value other than 0 as on: 31 turns to 0, and the next call gives 1, not 31. The
    // key must be that of a numeric row, as the result of Set is not looked at.
    const std::int64_t v = Get(key) ? 0 : 1;
    Set(key, v);
    return v;
}

void PublishAll() {
    // Neither saves nor refreshes anything. A caller with windows open has to bring them up to
    // date itself.
    for (const Setting& s : Table()) {
        // A row has either the numeric functions or the text ones, so at most one of these two
        // lines acts on it; a plain record is passed over by both.
        if (s.get) s.publish(s.get());
        if (s.getText && s.publishText) s.publishText(s.getText());
    }
}

// One `source` argument serves two members: for a Required field it is the key of its row,
// otherwise the reason why it has none, and the other member is null. The comma at the end lets
// the fields of a list follow each other in the braces of EngineFields.
#define QN_ENGINE_FIELD(prefix, name, cls, source)                                                                     \
    EngineField{prefix #name, FieldClass::cls, FieldClass::cls == FieldClass::Required ? source : nullptr,             \
                FieldClass::cls == FieldClass::Required ? nullptr : source},
#define QN_MODEL_FIELD(name, type, initial, cls, source) QN_ENGINE_FIELD("model.", name, cls, source)
#define QN_EDITOR_FIELD(name, type, initial, cls, source) QN_ENGINE_FIELD("editor.", name, cls, source)
#define QN_CLIP_FIELD(name, type, initial, cls, source) QN_ENGINE_FIELD("editor.clip.", name, cls, source)
#define QN_PASTE_FIELD(name, type, initial, cls, source) QN_ENGINE_FIELD("paste.", name, cls, source)

const std::vector<EngineField>& EngineFields() {
    // Unfolds the same lists as targetsOf, so a field added to one of them appears here without
    // further work. The two entries written by hand do not: their names and keys must be kept
    // equal to those given in the rows for kTurnOffAntiAlias and kMathJaxAddress.
    static const std::vector<EngineField> f = {
        QN_MODEL_PREFS(QN_MODEL_FIELD)      //
        QN_EDITOR_PREFS(QN_EDITOR_FIELD)    //
        QN_CLIPBOARD_OPTIONS(QN_CLIP_FIELD) //
        QN_PASTE_PREFS(QN_PASTE_FIELD)      //
        // Held outside the settings structs.
        EngineField{"graphics.antiAliasing", FieldClass::Required, kTurnOffAntiAlias, nullptr},
        EngineField{"mathml.mathJaxAddress", FieldClass::Required, kMathJaxAddress, nullptr},
    };
    return f;
}

} // namespace qn_settings
