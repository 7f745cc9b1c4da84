/*
 * Keeps the application's preferences as plain fields and moves them to and from a key/value store
 * that is loaded from and saved to one file. A table pairs a key's name with the field that holds
 * its value; reading and saving both walk that table, and the type of the field decides how a
 * value is converted. The constructor puts factory values in place first, so a key that is absent
 * or of the wrong kind leaves a usable value behind. The view options are static members of
 * CEqPref, shared by all CPref objects. The update settings bypass the fields and live in the
 * store alone.
 */
#include "app/CPref.h"

#include "MathMLConvert/elements/MlMathMLDocument.h"
#include "app/AppCommands.h"
#include "app/CEqPref.h"
#include "app/DamagedFiles.h"
#include "foundation/Alerts.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"

#include <variant>

namespace fs = std::filesystem;
using qn::prefs::Value;

namespace {

constexpr const char* kSaveAsNameFormat = "{DOCNAME} {Y}{M2}{D2}-{#3}";
constexpr const char* kBatchNameFormat = "{DOCNAME}-Converted-{#3}";
// These three keys are not in the table below: SavePref never sets them, and the getters at the
// end of the file look them up in the store at each call.
constexpr const char* kUpdateHostKey = "Update Server Host";
constexpr const char* kUpdatePortKey = "Update Server Port";
constexpr const char* kUpdatePathKey = "Update Server Path";

// One key: where its value lives and of which kind.
struct Key {
    // The exact text looked up in the store. Changing it orphans the value saved under the old
    // name, and the field then keeps its factory value.
    const char* name;
    // Member pointers name a field of CPref or of its options and need an object to be followed;
    // the plain std::uint8_t* points straight at a static flag of CEqPref. The type held here also
    // fixes the stored kind: 8 bits is a boolean, 16 and 32 bits are integers, a string is a
    // string.
    std::variant<std::uint8_t CPref::*, std::int16_t CPref::*, std::int32_t CPref::*, std::string CPref::*,
                 std::uint8_t ImportExportOption::*, std::int16_t ImportExportOption::*,
                 std::int32_t ImportExportOption::*, std::string ImportExportOption::*, std::uint8_t*>
        field;
};

using O = ImportExportOption;

// The order matters at the end only: "Remember Show Options" must come after the keys that are
// always read and directly before the view options, because reading may stop right behind it. A
// new ordinary key therefore goes above it. Names are matched to the letter, including the space
// that ends the MTEF key for MathML or TeX.
const std::vector<Key>& keys() {
    static const std::vector<Key> k = {
        {"Use Compact QNF format", &O::useCompactQnf},
        {"Use Bitmap PICT", &O::useBitmapPict},
        {"Image resolution info", &O::imageResolution},
        {"Shift default baseline in PICT", &O::pictBaselineShift},
        {"Use RGB color in EPS", &O::epsUseRgbColor},
        {"Save string by char in EPS", &O::epsStringByChar},
        {"Embed 2-byte fonts in EPS", &O::epsEmbedTwoByteFonts},
        {"Include PICT preview in EPS", &O::epsPictPreview},
        {"White Background", &O::whiteBackground},
        {"Include MathML data in EPS", &O::epsMathMLData},
        {"Use Minimum Bounding Box", &O::minimumBoundingBox},
        {"Put PICT format in Clipboard", &O::clipboardPict},
        {"Put JPEG format in Clipboard", &O::clipboardJpeg},
        {"Put PDF format in Clipboard", &O::clipboardPdf},
        {"Put Text format in Clipboard", &O::clipboardText},
        {"Put urln format in Clipboard", &O::clipboardUrln},
        {"Kind of Text format in Clipboard v7.5", &O::clipboardTextKind},
        {"MathML Export format", &O::mathMLExportFormat},
        {"MathML Output Entity", &O::mathMLOutputEntity},
        {"Include Quillnote data in MathML", &O::mathMLQnfData},
        {"Include Compact Quillnote data in MathML", &O::mathMLCompactQnfData},
        {"Include TeX annotation in MathML", &O::mathMLTeXAnnotation},
        {"Use Contents Markup when export MathML", &O::mathMLContentMarkup},
        {"Include HTML Header in MathML", &O::mathMLHtmlHeader},
        {"Insert Warning comments in MathML", &O::mathMLWarningComments},
        {"Open all math tags in each window", &O::mathMLOpenAllMathTags},
        {"Use Quillnote data if found in MathML", &O::mathMLUseQnfData},
        {"Use TeX annotation if found in MathML", &O::mathMLUseTeXAnnotation},
        {"Ignore DTD path located over the internet", &O::mathMLIgnoreRemoteDtd},
        {"Format and Indent MathML", &O::mathMLFormatIndent},
        {"Optimize MathML for MS Word", &O::mathMLOptimizeForWord},
        {"Minimize Use of Attr", &O::mathMLMinimizeAttributes},
        {"Include Quillnote data in TeX", &O::texQnfData},
        {"Include Compact Quillnote data in TeX", &O::texCompactQnfData},
        {"Insert Warning comments in TeX", &O::texWarningComments},
        {"Include documentclass command in TeX", &O::texDocumentClass},
        {"Math mode in TeX", &O::texMathMode},
        {"New Line mark in TeX", &O::texNewLineMark},
        {"AMS Package for LaTeX export", &O::latexAmsPackage},
        {"Open all TeX blocks in each window", &O::texOpenAllBlocks},
        {"Use Quillnote data if found in TeX", &O::texUseQnfData},
        {"Use MathML data over MTEF if found in MathType", &O::mathTypePreferMathML},
        {"Use MTEF data if found in MathML or TeX ", &O::useMtefData},
        {"Preferences.SaveAs.NameFormat.UseDefault", &CPref::saveAsNameUseDefault},
        {"Preferences.SaveAs.NameFormat.UserDefined", &CPref::saveAsNameFormat},
        {"Preferences.SaveAs.NameFormat.NextValue", &CPref::saveAsNameNextValue},
        {"Preferences.SaveAs.Location.UseDefault", &CPref::saveAsLocationUseDefault},
        {"Preferences.SaveAs.Location.Path", &CPref::saveAsLocationPath},
        {"Preferences.BatchConvert.NameFormat.UseDefault", &CPref::batchNameUseDefault},
        {"Preferences.BatchConvert.NameFormat.UserDefined", &CPref::batchNameFormat},
        {"Preferences.BatchConvert.NameFormat.NextValue", &CPref::batchNameNextValue},
        {"Preferences.BatchConvert.Location.UseDefault", &CPref::batchLocationUseDefault},
        {"Preferences.BatchConvert.Location.Path", &CPref::batchLocationPath},
        {"AsciiMath Delimiter Type", &O::asciiMathDelimiterType},
        {"AsciiMath Omit Asterisk", &O::asciiMathOmitAsterisk},
        {"Preferences.BatchConvert.Log", &CPref::batchWriteLog},
        {"Preferences.ExtractWord.Image", &CPref::extractWordImages},
        {"Speech Last End Clause", &O::speechLastEndClause},
        {"Speech All End Clause", &O::speechAllEndClause},
        {"Speech Dash Between Words", &O::speechDashBetweenWords},
        {"Speech Read By Word", &O::speechReadByWord},
        {"Speech Read By Whole Number", &O::speechReadByWholeNumber},
        {"Speech TTS Service", &O::speechTtsService},
        {"Speech TTS Custom Link", &O::speechTtsCustomLink},
        {"SVG Embed Used Fonts", &O::svgEmbedUsedFonts},
        {"SVG Add XML Header", &O::svgAddXmlHeader},
        {"MathJax Address", &O::mathJaxAddress},
        {"Preferences.Open.Location.Path", &CPref::openLocationPath},
        {"Preferences.MissingFonts.NotAsked", &CPref::missingFontsNotAsked},
        {"Remember Show Options", &CEqPref::sRembemberShowOptions},
        {"Show Cursor", &CEqPref::sShowCursor},
        {"Show Char Info", &CEqPref::sShowCurrentCharInfo},
        {"Show Empty Box", &CEqPref::sShowEmptyBox},
        {"Show Controls", &CEqPref::sShowControl},
        {"Show Baselines", &CEqPref::sShowBaseline},
        {"Show Bounds", &CEqPref::sShowBounds},
        {"Show Frames", &CEqPref::sShowFrames},
        {"Show Nudged Parts", &CEqPref::sShowNudgedParts},
        {"Show Nest Level", &CEqPref::sShowNestLevel},
        {"Show Max Width Line", &CEqPref::sShowMaxWidthLine},
        {"Show Bold Large Symbol", &CEqPref::sShowBoldLargeSymbol},
        {"Show Center Line", &CEqPref::sShowCenterLine},
        {"Show Master Baseline", &CEqPref::sShowMasterBaseline},
        {"Show Master Center Line", &CEqPref::sShowMasterCenterLine},
    };
    return k;
}

// The fourteen "Show" keys follow "Remember Show Options", the last key read
// whether or not the view options are remembered.
std::size_t firstShowKey() {
    // Searched by name once and then kept, so adding keys above the marker needs no change here.
    // Without the marker the result would be the table's size, and no key would count as a view
    // option.
    static const std::size_t first = [] {
        const auto& k = keys();
        for (std::size_t i = 0; i < k.size(); ++i)
            if (std::string_view(k[i].name) == "Remember Show Options") return i + 1;
        return k.size();
    }();
    return first;
}

// Cuts an integer to the width of its field, as a stored number wider than the field reads.
template <typename T>
T cut(std::int64_t v) {
    // Going through the unsigned type keeps the low bits and then reads them as signed. For a
    // 16-bit field 65537 becomes 1, 40000 becomes -25536, and -1 stays -1.
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<std::uint64_t>(v)));
}

} // namespace

// The shared instance is made and read at the first call and is never deleted. The result of the
// read is ignored: if it fails, the factory values set by the constructor stay in force, so
// callers get a usable object either way.
CPref* CPref::GetDefault() {
    static CPref* instance = [] {
        auto* p = new CPref(DefaultFile());
        p->ReadPref_Current();
        return p;
    }();
    return instance;
}

// Sets factory values without touching the file; ReadPref_Current must be called to get the saved
// ones. As the view options are static, constructing another CPref puts those back to factory for
// the whole program.
CPref::CPref(fs::path file) : mFile(std::move(file)) { FactorySettings(); }

// An empty path means there is no folder to keep preferences in. Reading then returns false
// quietly, and both saving methods fail without trying to write.
fs::path CPref::DefaultFile() {
    fs::path folder = CEqPref::DefaultFolder();
    return folder.empty() ? fs::path() : folder / (std::string(kPrefDomain) + ".plist");
}

// Lists the names in table order, view options included even when they are not remembered. The
// update server keys are not among them.
std::vector<std::string> CPref::Keys() {
    std::vector<std::string> out;
    for (const Key& k : keys()) out.push_back(k.name);
    return out;
}

// Changes the fields and the static view options but not the store, so the saved values remain
// there until SavePref copies the fields over them.
void CPref::FactorySettings() {
    O& o = options;
    // Must come first: it clears the whole structure, so an option not named below gets its
    // default from the structure itself, and assignments made before this line would be lost.
    o = O{};
    o.useCompactQnf = 1;
    o.imageResolution = 144;
    o.epsStringByChar = 1;
    o.epsPictPreview = 1;
    o.minimumBoundingBox = 1;
    o.mathMLExportFormat = 2;
    o.mathMLQnfData = 1;
    o.mathMLHtmlHeader = 1;
    o.mathMLWarningComments = 1;
    o.mathMLFormatIndent = 1;
    o.mathMLMinimizeAttributes = 1;
    o.mathMLOpenAllMathTags = 1;
    o.mathMLUseQnfData = 1;
    o.mathMLIgnoreRemoteDtd = 1;
    o.texQnfData = 1;
    o.texWarningComments = 1;
    o.texDocumentClass = 1;
    o.texOpenAllBlocks = 1;
    o.texUseQnfData = 1;
    o.useMtefData = 1;
    o.clipboardPdf = 1; // every supported system makes PDFs
    o.clipboardJpeg = 1;
    o.clipboardTextKind = 2;
    o.asciiMathDelimiterType = 1;
    o.asciiMathOmitAsterisk = 1;
    o.speechReadByWord = 1;
    o.speechReadByWholeNumber = 1;
    o.speechDashBetweenWords = 1;
    o.speechTtsCustomLink = kDefaultTtsLink;
    o.svgEmbedUsedFonts = 1;
    o.svgAddXmlHeader = 1;
    o.mathJaxAddress = mlwriter::kDefaultMathJaxAddress;
    saveAsNameUseDefault = 1;
    saveAsNameFormat = kSaveAsNameFormat;
    saveAsNameNextValue = 1;
    saveAsLocationUseDefault = 0;
    saveAsLocationPath.clear();
    batchNameUseDefault = 1;
    batchNameFormat = kBatchNameFormat;
    batchNameNextValue = 1;
    batchLocationUseDefault = 0;
    batchLocationPath.clear();
    openLocationPath.clear();
    missingFontsNotAsked.clear();
    batchWriteLog = 1;
    extractWordImages = 1;
    // With this off, a later read stops before the view options unless the file itself turns it
    // on.
    CEqPref::sRembemberShowOptions = 0;
    CEqPref::sShowCursor = CEqPref::sShowCurrentCharInfo = CEqPref::sShowEmptyBox = CEqPref::sShowControl = 1;
    CEqPref::sShowBaseline = CEqPref::sShowBounds = CEqPref::sShowFrames = CEqPref::sShowNudgedParts = 0;
    CEqPref::sShowNestLevel = CEqPref::sShowMaxWidthLine = CEqPref::sShowBoldLargeSymbol = 0;
    CEqPref::sShowCenterLine = CEqPref::sShowMasterBaseline = CEqPref::sShowMasterCenterLine = 0;
}

// Overlays the stored values on the fields as they are now. It does not restore factory values
// first, so a key missing from the file keeps whatever its field held before the call.
bool CPref::ReadPref_Current() {
    if (mFile.empty()) return false;
    std::string error;
    if (!mStore.Load(mFile, &error)) {
        mError = error;
        // The reader says "the preferences file …"; the note names the file before the reason.
        const std::string_view named = "the preferences file ";
        // rfind with position 0 tests for a prefix only. "the preferences file X" becomes "it X",
        // while an error worded otherwise is passed on whole.
        std::string reason = error.rfind(named, 0) == 0 ? "it " + error.substr(named.size()) : error;
        // The alert is the fallback for when the damaged file could not be set aside.
        if (!SetDamagedFileAside(mFile, reason, kGeneralMessages, kMsgPrefKeptAside))
            say_alert("%s", ("The preferences could not be read (" + error + "). Factory settings are used.").c_str());
        return false;
    }
    // Becomes true as soon as one table key is present, even if its value is of the wrong kind and
    // gets ignored.
    bool found = false;
    const auto& k = keys();
    for (std::size_t i = 0; i < k.size(); ++i) {
        // The flag tested here was itself read one step earlier, being the entry just before the
        // first view option, so the file's own value decides whether the loop goes on.
        if (i >= firstShowKey() && !CEqPref::sRembemberShowOptions) break; // the view options persist only when asked to
        const Value* v = mStore.Get(k[i].name);
        if (!v) continue;
        found = true;
        // The three helpers below take a value only when its stored kind fits; otherwise the field
        // is left alone. An integer 1 stored for a flag, for instance, does not switch it on.
        std::visit(
            [&](auto field) {
                using F = decltype(field);
                auto flag = [&](std::uint8_t& target) {
                    if (auto b = std::get_if<bool>(v)) target = *b ? 1 : 0;
                };
                // Generic because it serves both integer widths. The target's type is deduced as a
                // reference, which has to be stripped before cut can form the unsigned type.
                auto num = [&](auto& target) {
                    if (auto n = std::get_if<std::int64_t>(v))
                        target = cut<std::remove_reference_t<decltype(target)>>(*n);
                };
                auto str = [&](std::string& target) {
                    if (auto s = std::get_if<std::string>(v)) target = *s;
                };
                // The choice is made at compile time because a branch for another field type would
                // not compile: a pointer into the options cannot be applied to this object. The
                // last branch takes the static flags, which need no object.
                if constexpr (std::is_same_v<F, std::uint8_t CPref::*>)
                    flag(this->*field);
                else if constexpr (std::is_same_v<F, std::int16_t CPref::*>)
                    num(this->*field);
                else if constexpr (std::is_same_v<F, std::int32_t CPref::*>)
                    num(this->*field);
                else if constexpr (std::is_same_v<F, std::string CPref::*>)
                    str(this->*field);
                else if constexpr (std::is_same_v<F, std::uint8_t O::*>)
                    flag(options.*field);
                else if constexpr (std::is_same_v<F, std::int16_t O::*>)
                    num(options.*field);
                else if constexpr (std::is_same_v<F, std::int32_t O::*>)
                    num(options.*field);
                else if constexpr (std::is_same_v<F, std::string O::*>)
                    str(options.*field);
                else
                    flag(*field);
            },
            k[i].field);
    }
    // Runs after the loop so that it also catches numbers cut to the field's width: 2147483648
    // arrives as -2147483648 and restarts at 1. Valid counters run from 1 to one below the limit.
    for (std::int32_t* counter : {&saveAsNameNextValue, &batchNameNextValue})
        if (*counter < 1 || *counter >= kNameCounterLimit) *counter = 1;
    return found;
}

// Copies all table fields into the store, then writes the file. The view options are written even
// when they are not remembered; reading skips them in that case. Flags are stored as booleans and
// integers widened to 64 bits, since those are the kinds ReadPref_Current accepts, so a flag
// holding 2 comes back as 1.
bool CPref::SavePref() {
    for (const Key& k : keys()) {
        std::visit(
            [&](auto field) {
                using F = decltype(field);
                if constexpr (std::is_same_v<F, std::uint8_t CPref::*>)
                    mStore.Set(k.name, (this->*field) != 0);
                else if constexpr (std::is_same_v<F, std::int16_t CPref::*> || std::is_same_v<F, std::int32_t CPref::*>)
                    mStore.Set(k.name, std::int64_t(this->*field));
                else if constexpr (std::is_same_v<F, std::string CPref::*>)
                    mStore.Set(k.name, this->*field);
                else if constexpr (std::is_same_v<F, std::uint8_t O::*>)
                    mStore.Set(k.name, (options.*field) != 0);
                else if constexpr (std::is_same_v<F, std::int16_t O::*> || std::is_same_v<F, std::int32_t O::*>)
                    mStore.Set(k.name, std::int64_t(options.*field));
                else if constexpr (std::is_same_v<F, std::string O::*>)
                    mStore.Set(k.name, options.*field);
                else
                    mStore.Set(k.name, *field != 0);
            },
            k.field);
    }
    // The store has already been updated here, so after a failure it holds the new values although
    // the file does not.
    if (mFile.empty() || !mStore.Save(mFile)) {
        say_alert("%s", "The preferences could not be saved.");
        return false;
    }
    return true;
}

// Gives no value when no check was recorded or the entry is not an integer, which lets a caller
// tell "never" from a time of 0.
std::optional<std::int64_t> CPref::LastUpdateCheck() const {
    if (const Value* v = mStore.Get(kLastUpdateCheckKey))
        if (auto n = std::get_if<std::int64_t>(v)) return *n;
    return std::nullopt;
}

// Saves the store without copying the fields into it first, so preference changes still waiting
// for SavePref are not written along. A failure is only returned, with no alert.
bool CPref::SetLastUpdateCheck(std::int64_t seconds) {
    mStore.Set(kLastUpdateCheckKey, seconds);
    return !mFile.empty() && mStore.Save(mFile);
}

// An empty result stands for a missing entry or one that is not a string; unlike the port and the
// path, the host has no built-in fallback.
std::string CPref::UpdateHost() const {
    const Value* v = mStore.Get(kUpdateHostKey);
    auto s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string();
}

int CPref::UpdatePort() const {
    const Value* v = mStore.Get(kUpdatePortKey);
    auto n = v ? std::get_if<std::int64_t>(v) : nullptr;
    // The range is tested on the 64-bit number before it is narrowed: 4294967739 would turn into
    // 443 as a 32-bit int, but is refused here and gives 80, as do 0 and 65536.
    return n && *n > 0 && *n < 65536 ? int(*n) : 80;
}

std::string CPref::UpdatePath() const {
    const Value* v = mStore.Get(kUpdatePathKey);
    auto s = v ? std::get_if<std::string>(v) : nullptr;
    // Only an absolute path is accepted, so "updates.xml" falls back to the built-in path just as
    // an empty or missing entry does.
    return s && !s->empty() && (*s)[0] == '/' ? *s : std::string("/verschk/versionmac.xml");
}
