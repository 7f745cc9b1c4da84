#include "app/Settings.h"

#include "actions/PasteSource.h"
#include "app/CEqPref.h"
#include "app/CPref.h"
#include "MathMLConvert/elements/MlMathMLDocument.h"
#include "MathMLConvert/qnf_readers/CMlQnf.h"
#include "editor/EditorServices.h"
#include "model/ModelHooks.h"
#include "platform/graphics/GrafPort.h"

#include <algorithm>

namespace qn_settings {

namespace {

// One engine field and how a value reaches it.
struct Target {
    std::string name;
    std::function<void(std::int64_t)> write;
};

// The engine fields a row of the table governs: those whose declaration
// names its key, and the extra ones given (settings the engine holds outside
// its settings structs).
#define QN_FIELD_TARGET(prefix, owner, name, cls, source)                                                             \
    if (FieldClass::cls == FieldClass::Required && std::string_view(source) == key)                                   \
        t.push_back(Target{prefix #name, [](std::int64_t v) { owner.name = decltype(owner.name)(v); }});
#define QN_MODEL_TARGET(name, type, initial, cls, source) QN_FIELD_TARGET("model.", qn_model::prefs(), name, cls, source)
#define QN_EDITOR_TARGET(name, type, initial, cls, source)                                                            \
    QN_FIELD_TARGET("editor.", qn_editor::prefs(), name, cls, source)
#define QN_CLIP_TARGET(name, type, initial, cls, source)                                                              \
    QN_FIELD_TARGET("editor.clip.", qn_editor::prefs().clip, name, cls, source)
#define QN_PASTE_TARGET(name, type, initial, cls, source)                                                             \
    QN_FIELD_TARGET("paste.", qn_actions::pastePrefs(), name, cls, source)

std::vector<Target> targetsOf(const char* key, std::vector<Target> extra) {
    std::vector<Target> t = std::move(extra);
    QN_MODEL_PREFS(QN_MODEL_TARGET)
    QN_EDITOR_PREFS(QN_EDITOR_TARGET)
    QN_CLIPBOARD_OPTIONS(QN_CLIP_TARGET)
    QN_PASTE_PREFS(QN_PASTE_TARGET)
    return t;
}

template <class V>
Setting held(const char* key, Store store, V& value, std::int64_t factory, bool relayout, std::vector<Target> extra,
             const char* readBy = nullptr) {
    const std::vector<Target> targets = targetsOf(key, std::move(extra));
    Setting s;
    s.key = key;
    s.store = store;
    s.factory = factory;
    s.relayout = relayout;
    s.readBy = readBy;
    for (const Target& t : targets) s.governs.push_back(t.name);
    V* p = &value;
    s.get = [p] { return std::int64_t(*p); };
    s.put = [p](std::int64_t v) { *p = V(v); };
    s.publish = [targets](std::int64_t v) {
        for (const Target& t : targets) t.write(v);
    };
    return s;
}

// A table or record of the preference file, written by its own dialog or window.
Setting record(const char* key, const char* readBy) {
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
    const std::string fallback = factory;
    s.getText = [p] { return *p; };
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
    if (v.size() > 2048) return false;
    if (v.rfind("https://", 0) != 0 && v.rfind("http://", 0) != 0) return false;
    for (const unsigned char c : v)
        if (c <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>' || c >= 0x7F) return false;
    return v.size() > 8;
}

ImportExportOption& opt() { return CPref::GetDefault()->options; }

std::vector<Setting> build() {
    using P = CEqPref;
    const Store F = Store::PrefFile, D = Store::Domain, S = Store::Session;
    ImportExportOption& o = opt();
    std::vector<Setting> v;
    auto add = [&v](Setting s) { v.push_back(std::move(s)); };

    // ---- the preference file ----
    add(record("styl/5335", "the style table of new documents"));
    add(record("size/5335", "the size table of new documents"));
    add(record("spac/5335", "the spacing table of new documents"));
    add(record("gapr/5335", "the gap rules of new documents"));
    add(record("arrR/5335", "the right arrow head of new documents"));
    add(record("arrL/5335", "the left arrow head of new documents"));
    add(record("symx/5335", "the sum sign of new documents"));
    add(record("intx/5335", "the integral sign of new documents"));
    add(record("veca/5335", "the vector accents of new documents"));
    add(record("NoUc/5335", "the word variables of new documents"));
    add(record("fnt /5336", "the font table of new documents"));
    add(record("tspl/5335", "the torn-off template palettes at launch"));
    add(record("tspl/5336", "the torn-off symbol palettes at launch"));
    add(record("mtbl/5335", "the main toolbar's place"));
    add(record("uiml/5335", "the user toolbar's place"));
    add(record("mcpl/5335", "the macro window's place"));
    add(record("clwl/5335", "the colour window's place"));
    add(record("nudg/5335", "the nudge window's place"));
    add(record("szlc/5335", "the size window's place"));
    add(record("flst/5335", "the floating windows shown at launch"));
    add(record("prLC/5335", "the Preferences dialog's place"));
    add(record("sbal/5335", "the script box alignment dialog"));
    add(record("Sbsv/5335", "the script box alignment dialog"));
    add(record("Sbsv/5336", "the script box alignment dialog"));
    add(record("ewLC/5335", "the place of new document windows"));
    add(held("mcdc/5335", F, P::sMathClipWinShowMoreInfo, 1, false, {}, "the macro window's details"));
    add(held(kRootAlignDefault, F, P::sRootAlignDefault, 0, false, {}));
    add(held(kLargeOpAlignDefault, F, P::sLargeOpAlignDefault, 0, false, {}));
    add(held(kFenceAlignDefault, F, P::sFenceAlignDefault, 3, false, {}));
    add(held(kFenceAlignDefaultVLine, F, P::sFenceAlignDefaultVLine, 0, false, {}));
    add(held(kRememberWindowPlace, F, P::sRemberWinLoc, 0, false, {}, "document windows opening at their saved place"));
    add(held(kRememberWindowSize, F, P::sRemberWinSize, 0, false, {}, "document windows opening at their saved size"));
    add(held(kKindOfSpace, F, P::sKindOfSpace, 5, false, {}));
    add(held(kKindOfSpaceShift, F, P::sKindOfSpace_Shift, 6, false, {}));
    add(held(kKindOfSpaceCtrl, F, P::sKindOfSpace_Ctrl, 0, false, {}));
    add(held("vrst/5335", F, P::sViewRateStatus, 4, false, {}, "the view rate of new windows"));
    add(held("CpRt/5335", F, P::sCopyRateStatus, 200, false, {}, "pictures on the clipboard"));
    add(held("ExRt/5335", F, P::sExportRateStatus, 200, false, {}, "exported pictures"));
    add(held("gbst/5335", F, P::sGroupButtonsStatus, 1, false, {}, "the Preferences dialog (kept for older files)"));
    add(held("tbst/5335", F, P::sToolbarStatus, 0, false, {}, "the Preferences dialog (kept for older files)"));
    add(held("atrc/5335", F, P::sAutoRecoveryON, 1, false, {}, "the auto-recovery copies"));
    add(held(kZippyKeys, F, P::sZippyShortcutKeyON, 1, false, {}, "the two-key shortcuts"));
    add(held(kCursorMove, F, P::sCursorMove, 1, false, {}));
    add(held(kFontSizeUnit, F, P::sPreferredFontSizeUnit, 2, false,
             {}));
    add(held(kAutoApplyStyle, F, P::sAutoApplyStyle, 31, true, {}));
    add(held("ffaM/5335", F, P::sFontMenuOption, 0, false, {}, "the font menus"));
    add(held(kMinBoxHeight, F, P::sMinBoxHeight, 1, false, {}));
    add(held(kAlertDifferentFormat, F, P::sAlertDifferentFormat, 0, false, {}));
    add(held(kKeepSelection, F, P::sKeepSelection, 1, false, {}));
    add(held(kCheckMissingFonts, F, P::sCheckMissingFonts, 1, false,
             {}));
    add(held("spAS/5335", F, P::sAutoSaveWhenSuspended, 0, false, {}, "saving when the program is left"));
    add(held("chUp/5335", F, P::sCheckUpdate, 1, false, {}, "the update check at launch"));
    add(held("sziu/5335", F, P::sPreferredSizeInfoUnit, 2, false, {}, "the size window"));
    add(held(kTurnOffAntiAlias, F, P::sTurnOffAntiAlias, 0, false,
             {Target{"graphics.antiAliasing", [](std::int64_t v) { qn::graphics::GrafPort::setAntiAliasing(v == 0); }}}));

    // ---- kept for the run only ----
    add(held(kShowNewerFormatAlert, S, P::sShowNewerFormatAlert, 1, false, {}));
    add(held(kShowOlderFormatAlert, S, P::sShowOlderFormatAlert, 1, false, {}));
    add(held("undo levels", S, P::sNumberOfUndoRedo, 999, false, {}, "the documents' undo"));

    // ---- the preferences domain ----
    add(held(kUseCompactQnf, D, o.useCompactQnf, 1, false,
             {}));
    add(held("Use Bitmap PICT", D, o.useBitmapPict, 0, false, {}, "PICT pictures"));
    add(held("Image resolution info", D, o.imageResolution, 144, false, {}, "raster pictures"));
    add(held("Shift default baseline in PICT", D, o.pictBaselineShift, 0, false, {}, "PICT pictures"));
    add(held("Use RGB color in EPS", D, o.epsUseRgbColor, 0, false, {}, "EPS export"));
    add(held("Save string by char in EPS", D, o.epsStringByChar, 1, false, {}, "EPS export"));
    add(held("Embed 2-byte fonts in EPS", D, o.epsEmbedTwoByteFonts, 0, false, {}));
    add(held("Include PICT preview in EPS", D, o.epsPictPreview, 1, false, {}, "nothing on this system: a PICT preview lived in the resource fork, which files here do not have"));
    add(held("White Background", D, o.whiteBackground, 0, false, {}, "raster pictures"));
    add(held("Include MathML data in EPS", D, o.epsMathMLData, 0, false, {}, "the import/export options only (their check box is disabled: EPS carries no MathML)"));
    add(held("Use Minimum Bounding Box", D, o.minimumBoundingBox, 1, false, {}, "EPS and PDF export"));
    add(held("Put PICT format in Clipboard", D, o.clipboardPict, 0, false, {}));
    add(held("Put JPEG format in Clipboard", D, o.clipboardJpeg, 1, false, {}));
    add(held("Put PDF format in Clipboard", D, o.clipboardPdf, 1, false, {}));
    add(held("Put Text format in Clipboard", D, o.clipboardText, 0, false, {}));
    add(held("Put urln format in Clipboard", D, o.clipboardUrln, 0, false, {}));
    add(held("Kind of Text format in Clipboard v7.5", D, o.clipboardTextKind, 2, false, {}));
    add(held("MathML Export format", D, o.mathMLExportFormat, 2, false, {}));
    add(held("MathML Output Entity", D, o.mathMLOutputEntity, 0, false, {}));
    add(held("Include Quillnote data in MathML", D, o.mathMLQnfData, 1, false, {}));
    add(held("Include Compact Quillnote data in MathML", D, o.mathMLCompactQnfData, 0, false,
             {}));
    add(held("Include TeX annotation in MathML", D, o.mathMLTeXAnnotation, 0, false,
             {}));
    add(held("Use Contents Markup when export MathML", D, o.mathMLContentMarkup, 0, false,
             {}));
    add(held("Include HTML Header in MathML", D, o.mathMLHtmlHeader, 1, false, {}));
    add(held("Insert Warning comments in MathML", D, o.mathMLWarningComments, 1, false,
             {}));
    add(held("Open all math tags in each window", D, o.mathMLOpenAllMathTags, 1, false, {}, "opening MathML files"));
    add(held("Use Quillnote data if found in MathML", D, o.mathMLUseQnfData, 1, false, {}));
    add(held("Use TeX annotation if found in MathML", D, o.mathMLUseTeXAnnotation, 0, false,
             {}));
    add(held("Ignore DTD path located over the internet", D, o.mathMLIgnoreRemoteDtd, 1, false,
             {}));
    add(held("Format and Indent MathML", D, o.mathMLFormatIndent, 1, false, {}));
    add(held("Optimize MathML for MS Word", D, o.mathMLOptimizeForWord, 0, false, {}));
    add(held("Minimize Use of Attr", D, o.mathMLMinimizeAttributes, 1, false, {}));
    add(held("Include Quillnote data in TeX", D, o.texQnfData, 1, false, {}));
    add(held("Include Compact Quillnote data in TeX", D, o.texCompactQnfData, 0, false,
             {}));
    add(held("Insert Warning comments in TeX", D, o.texWarningComments, 1, false, {}));
    add(held("Include documentclass command in TeX", D, o.texDocumentClass, 1, false,
             {}));
    add(held("Math mode in TeX", D, o.texMathMode, 0, false, {}));
    add(held("New Line mark in TeX", D, o.texNewLineMark, 0, false, {}));
    add(held("AMS Package for LaTeX export", D, o.latexAmsPackage, 0, false, {}));
    add(held("Open all TeX blocks in each window", D, o.texOpenAllBlocks, 1, false, {}, "opening TeX files"));
    add(held("Use Quillnote data if found in TeX", D, o.texUseQnfData, 1, false, {}, "opening TeX files"));
    add(held("Use MathML data over MTEF if found in MathType", D, o.mathTypePreferMathML, 0, false,
             {}));
    add(held("Use MTEF data if found in MathML or TeX ", D, o.useMtefData, 1, false, {}));
    add(held("AsciiMath Delimiter Type", D, o.asciiMathDelimiterType, 1, false, {}));
    add(held("AsciiMath Omit Asterisk", D, o.asciiMathOmitAsterisk, 1, false,
             {}));
    add(held("Speech Last End Clause", D, o.speechLastEndClause, 0, false, {}));
    add(held("Speech All End Clause", D, o.speechAllEndClause, 0, false, {}));
    add(held("Speech Dash Between Words", D, o.speechDashBetweenWords, 1, false, {}));
    add(held("Speech Read By Word", D, o.speechReadByWord, 1, false, {}));
    add(held("Speech Read By Whole Number", D, o.speechReadByWholeNumber, 1, false, {}));
    add(held("Speech TTS Service", D, o.speechTtsService, 0, false, {}, "speaking through a web page"));
    add(record("Speech TTS Custom Link", "speaking through a web page"));
    add(held("SVG Embed Used Fonts", D, o.svgEmbedUsedFonts, 1, false, {}, "SVG export"));
    add(held("SVG Add XML Header", D, o.svgAddXmlHeader, 1, false, {}, "SVG export"));
    add(heldText(kMathJaxAddress, D, o.mathJaxAddress, mlwriter::kDefaultMathJaxAddress, "mathml.mathJaxAddress",
                 [](const std::string& v) { CMlQnf::MathJaxAddress() = v; }, isScriptAddress));
    CPref& c = *CPref::GetDefault();
    add(held("Preferences.SaveAs.NameFormat.UseDefault", D, c.saveAsNameUseDefault, 1, false, {}, "Save As names"));
    add(record("Preferences.SaveAs.NameFormat.UserDefined", "Save As names"));
    add(held("Preferences.SaveAs.NameFormat.NextValue", D, c.saveAsNameNextValue, 1, false, {}, "Save As names"));
    add(held("Preferences.SaveAs.Location.UseDefault", D, c.saveAsLocationUseDefault, 0, false, {}, "Save As folder"));
    add(record("Preferences.SaveAs.Location.Path", "Save As folder"));
    add(held("Preferences.BatchConvert.NameFormat.UseDefault", D, c.batchNameUseDefault, 1, false, {},
             "batch conversion names"));
    add(record("Preferences.BatchConvert.NameFormat.UserDefined", "batch conversion names"));
    add(held("Preferences.BatchConvert.NameFormat.NextValue", D, c.batchNameNextValue, 1, false, {},
             "batch conversion names"));
    add(held("Preferences.BatchConvert.Location.UseDefault", D, c.batchLocationUseDefault, 0, false, {},
             "batch conversion folder"));
    add(record("Preferences.BatchConvert.Location.Path", "batch conversion folder"));
    {
        Setting folder = record(kOpenFolder, "the Open dialog's first folder");
        folder.store = D;
        folder.getText = [] { return CPref::GetDefault()->openLocationPath; };
        folder.putText = [](const std::string& v) { CPref::GetDefault()->openLocationPath = v; };
        add(std::move(folder));
    }
    {
        Setting notAsked = record(kMissingFontsNotAsked, "the missing-fonts question at launch");
        notAsked.store = D;
        notAsked.getText = [] { return CPref::GetDefault()->missingFontsNotAsked; };
        notAsked.putText = [](const std::string& v) { CPref::GetDefault()->missingFontsNotAsked = v; };
        add(std::move(notAsked));
    }
    add(held("Preferences.BatchConvert.Log", D, c.batchWriteLog, 1, false, {}, "batch conversion log"));
    add(held("Preferences.ExtractWord.Image", D, c.extractWordImages, 1, false, {}, "batch conversion of Word files"));
    // The view options: new windows take them; kept only with Remember Show Options.
    add(held(kRememberShowOptions, D, P::sRembemberShowOptions, 0, false, {}, "reading the view options at launch"));
    add(held(kShowCursor, D, P::sShowCursor, 1, false, {}));
    add(held(kShowCharInfo, D, P::sShowCurrentCharInfo, 1, false, {}, "the windows' character information"));
    add(held("Show Empty Box", D, P::sShowEmptyBox, 1, false, {}));
    add(held("Show Controls", D, P::sShowControl, 1, false, {}));
    add(held("Show Baselines", D, P::sShowBaseline, 0, false, {}));
    add(held("Show Bounds", D, P::sShowBounds, 0, false, {}));
    add(held("Show Frames", D, P::sShowFrames, 0, false, {}));
    add(held("Show Nudged Parts", D, P::sShowNudgedParts, 0, false, {}));
    add(held("Show Nest Level", D, P::sShowNestLevel, 0, false, {}));
    add(held("Show Max Width Line", D, P::sShowMaxWidthLine, 0, false, {}));
    add(held("Show Bold Large Symbol", D, P::sShowBoldLargeSymbol, 0, false, {}));
    add(held("Show Center Line", D, P::sShowCenterLine, 0, false, {}));
    add(held("Show Master Baseline", D, P::sShowMasterBaseline, 0, false, {}));
    add(held("Show Master Center Line", D, P::sShowMasterCenterLine, 0, false, {}));
    return v;
}

} // namespace

const std::vector<Setting>& Table() {
    static const std::vector<Setting> t = build();
    return t;
}

const Setting* Find(std::string_view key) {
    for (const Setting& s : Table())
        if (key == s.key) return &s;
    return nullptr;
}

std::int64_t Get(std::string_view key) {
    const Setting* s = Find(key);
    return s && s->get ? s->get() : 0;
}

WindowRefresher& windowRefresher() {
    static WindowRefresher r;
    return r;
}

bool Set(std::string_view key, std::int64_t value) {
    const Setting* s = Find(key);
    if (!s || !s->put) return false;
    const bool changed = s->get() != value;
    s->put(value);
    // A value that does not fit its field reads back cut; the cut value is the one in force.
    const std::int64_t held = s->get();
    s->publish(held);
    // The preference file is written on idle and at quit; the domain now.
    if (changed && s->store == Store::Domain) CPref::GetDefault()->SavePref();
    if (changed && windowRefresher()) windowRefresher()(s->relayout);
    return true;
}

bool Set(std::string_view key, std::string_view text) {
    const Setting* s = Find(key);
    if (!s || !s->putText) return false;
    const std::string before = s->getText();
    s->putText(std::string(text));
    const std::string held = s->getText();
    if (s->publishText) s->publishText(held);
    const bool changed = held != before;
    if (changed && s->store == Store::Domain) CPref::GetDefault()->SavePref();
    if (changed && s->publishText && windowRefresher()) windowRefresher()(s->relayout);
    return true;
}

std::string GetText(std::string_view key) {
    const Setting* s = Find(key);
    return s && s->getText ? s->getText() : std::string();
}

std::int64_t Toggle(std::string_view key) {
    const std::int64_t v = Get(key) ? 0 : 1;
    Set(key, v);
    return v;
}

void PublishAll() {
    for (const Setting& s : Table()) {
        if (s.get) s.publish(s.get());
        if (s.getText && s.publishText) s.publishText(s.getText());
    }
}

#define QN_ENGINE_FIELD(prefix, name, cls, source)                                                                     \
    EngineField{prefix #name, FieldClass::cls, FieldClass::cls == FieldClass::Required ? source : nullptr,          \
                FieldClass::cls == FieldClass::Required ? nullptr : source},
#define QN_MODEL_FIELD(name, type, initial, cls, source) QN_ENGINE_FIELD("model.", name, cls, source)
#define QN_EDITOR_FIELD(name, type, initial, cls, source) QN_ENGINE_FIELD("editor.", name, cls, source)
#define QN_CLIP_FIELD(name, type, initial, cls, source) QN_ENGINE_FIELD("editor.clip.", name, cls, source)
#define QN_PASTE_FIELD(name, type, initial, cls, source) QN_ENGINE_FIELD("paste.", name, cls, source)

const std::vector<EngineField>& EngineFields() {
    static const std::vector<EngineField> f = {
        QN_MODEL_PREFS(QN_MODEL_FIELD)            //
        QN_EDITOR_PREFS(QN_EDITOR_FIELD)          //
        QN_CLIPBOARD_OPTIONS(QN_CLIP_FIELD)       //
        QN_PASTE_PREFS(QN_PASTE_FIELD)            //
        // Held outside the settings structs.
        EngineField{"graphics.antiAliasing", FieldClass::Required, kTurnOffAntiAlias, nullptr},
        EngineField{"mathml.mathJaxAddress", FieldClass::Required, kMathJaxAddress, nullptr},
    };
    return f;
}

} // namespace qn_settings
