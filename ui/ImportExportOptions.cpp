/*
 * Runs the import and export options dialog, moving values between its controls and the stored
 * preferences. RunImportExportOptions builds the dialog, Set_Value fills it, and on OK Get_Value
 * reads it back before the options are published and, if asked, saved. Tables of pane numbers and
 * member pointers drive most of the copying in both directions. ListenToMessage keeps dependent
 * controls in step while the user works, and mFilling silences it while code fills the controls.
 * The chosen packages are held as bits in mPackages, because a pop-up has just one value.
 */
#include "ui/ImportExportOptions.h"

#include "app/CEqPref.h"
#include "app/DialogMaker.h"
#include "app/HUnitEditText.h"
#include "app/Settings.h"
#include "app/StoredTableBounds.h"
#include "export/FileFormats.h"
#include "foundation/Alerts.h"
#include "foundation/Keys.h"
#include "foundation/TextConvert.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LMultiPanelView.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UFileChooser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr PaneIDT kPanels = 10001;
// The fixed scales of the scale popups' items 1 to 11; item 13 is the stored one.
constexpr int kScales[] = {50, 100, 125, 150, 200, 300, 400, 500, 600, 700, 800};
constexpr int kStoredScaleItem = 13;
constexpr int kMinScale = kMinPictureRate, kMaxScale = kMaxPictureRate, kDefaultScale = kDefaultPictureRate;
// Resolution popup: item -> dots per inch (-1: an item that carries none).
constexpr int kResolutions[] = {72, 144, 216, 288, 360, 576, -1, 96, 100, 150, 200, 300, 600, -1, 0};
constexpr int kDefaultResolution = 72;
// The shift is stored in tenths of a point, so 35 is shown as 3.5.
constexpr float kBaselineShiftUnit = 10.0f;
// The picture baseline shift typed is held to this many points either way.
constexpr std::int32_t kMaxBaselineShift = 20;
// Packages popup: item 1 no package, items 3 to 11 the bits 1 << (item - 2).
constexpr int kNoPackageItem = 1, kFirstPackageItem = 3, kLastPackageItem = 11;
// Put before the title of a chosen package, and taken off again before the titles are marked anew.
constexpr const char* kMarked = "\xE2\x9C\x93 ";

// A check box's option.
struct BoxRow {
    PaneIDT pane;
    std::uint8_t ImportExportOption::*field;
};
// Set_Value, Get_Value and the class check in FinishCreateSelf walk this table, so a new row is
// enough for those three. Defaults names its panes by number and needs the new box added there as
// well.
constexpr BoxRow kBoxes[] = {
    {1005, &ImportExportOption::clipboardPict},
    {1006, &ImportExportOption::clipboardPdf},
    {1015, &ImportExportOption::clipboardJpeg},
    {1028, &ImportExportOption::clipboardUrln},
    {1007, &ImportExportOption::clipboardText},
    {1002, &ImportExportOption::useBitmapPict},
    {1017, &ImportExportOption::whiteBackground},
    {1011, &ImportExportOption::epsUseRgbColor},
    {1012, &ImportExportOption::epsStringByChar},
    {1009, &ImportExportOption::minimumBoundingBox},
    {1021, &ImportExportOption::mathMLQnfData},
    {1027, &ImportExportOption::mathMLCompactQnfData},
    {1022, &ImportExportOption::mathMLTeXAnnotation},
    {1023, &ImportExportOption::mathMLContentMarkup},
    {1024, &ImportExportOption::mathMLHtmlHeader},
    {1025, &ImportExportOption::mathMLWarningComments},
    {1030, &ImportExportOption::mathMLFormatIndent},
    {1029, &ImportExportOption::mathMLOptimizeForWord},
    {1038, &ImportExportOption::mathMLMinimizeAttributes},
    {1034, &ImportExportOption::mathMLOpenAllMathTags},
    {1031, &ImportExportOption::mathMLUseQnfData},
    {1032, &ImportExportOption::mathMLUseTeXAnnotation},
    {1035, &ImportExportOption::mathMLIgnoreRemoteDtd},
    {1036, &ImportExportOption::svgEmbedUsedFonts},
    {1037, &ImportExportOption::svgAddXmlHeader},
    {1101, &ImportExportOption::texQnfData},
    {1107, &ImportExportOption::texCompactQnfData},
    {1102, &ImportExportOption::texWarningComments},
    {1103, &ImportExportOption::texDocumentClass},
    {1111, &ImportExportOption::texUseQnfData},
    {1113, &ImportExportOption::texOpenAllBlocks},
    {1201, &ImportExportOption::mathTypePreferMathML},
    {1202, &ImportExportOption::useMtefData},
    {1602, &ImportExportOption::asciiMathOmitAsterisk},
};
// EPS options with nothing behind them here: two-byte fonts and MathML data
// are not written, and a PICT preview would live in a resource fork, which
// files on this system do not have.  Their boxes are shown off and disabled;
// the stored values are kept as they are.
constexpr PaneIDT kInertBoxes[] = {kPaneEpsTwoByteFonts, kPaneEpsPictPreview, kPaneEpsMathML};
// 16-bit options shown in check boxes.
struct FlagRow {
    PaneIDT pane;
    std::int16_t ImportExportOption::*field;
};
// These are apart from kBoxes because their fields are 16 bits wide, which makes the member
// pointer a different type.
constexpr FlagRow kFlags[] = {
    {1711, &ImportExportOption::speechReadByWord},       {1712, &ImportExportOption::speechReadByWholeNumber},
    {1713, &ImportExportOption::speechDashBetweenWords}, {1714, &ImportExportOption::speechAllEndClause},
    {1715, &ImportExportOption::speechLastEndClause},
};
// Pop-ups whose item is the option + `offset`.
struct PopupRow {
    PaneIDT pane;
    std::int16_t ImportExportOption::*field;
    int offset;
};
// Options that count from 0 use offset 1, as pop-up items count from 1: option 2 shows item 3, and
// reading subtracts the 1 again. The clipboard text kind is stored as the item number itself.
constexpr PopupRow kPopups[] = {
    {1008, &ImportExportOption::clipboardTextKind, 0},
    {1020, &ImportExportOption::mathMLExportFormat, 1},
    {kPaneMathMLCharacters, &ImportExportOption::mathMLOutputEntity, 1},
    {kPaneTeXNewLine, &ImportExportOption::texNewLineMark, 1},
    {kPaneTeXMathMode, &ImportExportOption::texMathMode, 1},
    {kPaneAsciiMathDelimiters, &ImportExportOption::asciiMathDelimiterType, 1},
};
// Check boxes that only show a value another box holds.
constexpr PaneIDT kMtefShown[] = {1033, 1112};
// Controls the dialog listens to beyond the framework's own buttons.
constexpr PaneIDT kListened[] = {1005, 1006, 1015, 1028, 1007, 1016, 1056, 1011, 1012, 1021,
                                 1029, 1038, 1101, 1106, 1202, 1506, 1509, 1705, 2000};
constexpr PaneIDT kClipboardFormats[] = {1005, 1015, 1006, 1028, 1007};
// Optional panes, disabled when present.
constexpr PaneIDT kOptionalPanes[] = {1510, 1511, 1512};

// The cast lets the const Get_Value use the lookup. Callers use the result without a null test, so
// the pane must exist in the layout.
LControl* optionControl(const LView& v, PaneIDT id) { return const_cast<LView&>(v).FindPaneByIDT<LControl>(id); }
std::int32_t optionValue(const LView& v, PaneIDT id) { return optionControl(v, id)->GetValue(); }
void enableOption(LView& v, PaneIDT id, bool on) {
    LPane* p = v.FindPaneByIDT<LPane>(id);
    on ? p->Enable() : p->Disable();
}

} // namespace

bool IsWebAddress(const std::string& link) {
    auto startsWith = [&](const char* scheme) {
        const std::size_t n = std::strlen(scheme);
        if (link.size() <= n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(link[i])) != scheme[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // The cast to unsigned keeps bytes above 127 from comparing as negative, so UTF-8 text in a
    // link is not taken for control characters.
    return std::none_of(link.begin(), link.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// 125 is third in the table and gives item 3; a scale not in the table, such as 110, gives item
// 13, whose title shows the stored number.
int ScaleItem(int percent) {
    for (int i = 0; i < int(std::size(kScales)); ++i)
        if (kScales[i] == percent) return i + 1;
    return kStoredScaleItem;
}

// 300 gives item 12. A resolution the pop-up does not offer falls back to item 1, which is 72.
int ResolutionItem(int dpi) {
    for (int i = 0; i < int(std::size(kResolutions)); ++i)
        if (kResolutions[i] == dpi) return i + 1;
    return 1;
}

// The reverse of ResolutionItem. Item 8 gives 96, while items 7 and 14 carry no number and return
// the value passed as keep. The test is for less than 0, so the 0 of item 15 is returned as a real
// choice. An item outside the table gives 72.
int ResolutionOfItem(int item, int keep) {
    if (item < 1 || item > int(std::size(kResolutions))) return kDefaultResolution;
    const int r = kResolutions[item - 1];
    return r < 0 ? keep : r;
}

void CImportExportOptions::FinishCreateSelf() {
    auto* panels = FindPaneByIDT<LMultiPanelView>(kPanels);
    // Each panel is shown once before the lookups below, which need the controls of every panel;
    // panel 1 is then left in front.
    for (int n = 1; n <= panels->CountPanels(); ++n) panels->ShowPanel(n);
    panels->ShowPanel(1);
    // Every control must be there with its class.
    for (const BoxRow& r : kBoxes) FindPaneByIDT<LStdCheckBox>(r.pane);
    for (PaneIDT p : kInertBoxes) FindPaneByIDT<LStdCheckBox>(p);
    for (const FlagRow& r : kFlags) FindPaneByIDT<LStdCheckBox>(r.pane);
    for (const PopupRow& r : kPopups) FindPaneByIDT<LStdPopupMenu>(r.pane);
    for (PaneIDT p : kMtefShown) FindPaneByIDT<LStdCheckBox>(p);
    for (PaneIDT p : {kPaneCopyScalePopup, kPaneExportScalePopup, kPaneResolution, kPanePackages})
        FindPaneByIDT<LStdPopupMenu>(p);
    // The kinds of text Copy can put, named by the file-format table.
    FindPaneByIDT<LStdPopupMenu>(kPaneClipTextKind)->SetItems(file_formats::CopiedTextItems());
    for (PaneIDT p : {kPaneSaveAsFolder, kPaneBatchFolder, kPaneTtsLink}) FindPaneByIDT<LEditText>(p);
    // The scales are whole per cents up to 800; the baseline shift is points
    // from -20 to 20 with a decimal.
    for (PaneIDT p : {kPaneCopyScale, kPaneExportScale}) {
        auto* scale = FindPaneByIDT<HUnitEditText>(p);
        scale->mNegativesAllowed = false;
        scale->mDecimalPointAllowed = false;
        // The field accepts numbers below the smallest scale while the user types; Get_Value
        // raises them to that minimum when it reads the field.
        scale->SetMinimum(0);
        scale->SetMaximum(kMaxScale);
    }
    auto* shift = FindPaneByIDT<HUnitEditText>(kPaneBaselineShift);
    shift->mNegativesAllowed = true;
    shift->SetMaximum(kMaxBaselineShift);
    shift->SetMinimum(-kMaxBaselineShift);
    for (PaneIDT p : {kPaneSaveAsUseFolder, kPaneBatchUseFolder}) FindPaneByIDT<LStdCheckBox>(p);
    for (PaneIDT p : {kPaneTtsSystem, kPaneTtsBuiltIn, kPaneTtsCustom}) FindPaneByIDT<LStdRadioButton>(p);
    for (PaneIDT p : {kPaneSaveAsChoose, kPaneBatchChoose, kPaneOptionsDefaults}) FindPaneByIDT<LStdButton>(p);
    // Changes in these controls arrive at ListenToMessage; a control whose change affects others
    // has to be listed in kListened.
    for (PaneIDT p : kListened) optionControl(*this, p)->AddListener(this);
    for (PaneIDT p : kInertBoxes) {
        optionControl(*this, p)->SetValue(0);
        enableOption(*this, p, false);
    }
    // The colour package is always given to the LaTeX writer: its item is shown, not chosen.
    FindPaneByIDT<LStdPopupMenu>(kPanePackages)->SetItemEnabled(kFirstPackageItem, false);
    // These panes may be missing from the layout, hence the plain lookup with a null test in place
    // of the required one.
    for (PaneIDT p : kOptionalPanes)
        if (LPane* pane = FindPaneByID(p)) pane->Disable();
    LDialogBox::FinishCreateSelf();
}

// Makes the bits the chosen set and redraws the pop-up to match. Bits of 6 mark items 3 and 4,
// since item 3 stands for 1 << 1 and item 4 for 1 << 2; bits of 0 mark item 1.
void CImportExportOptions::Set_PackageOptions(std::uint32_t bits) {
    mPackages = bits;
    auto* popup = FindPaneByIDT<LStdPopupMenu>(kPanePackages);
    // Set_Value calls this while it is itself filling, so the earlier flag is put back at the end
    // instead of being cleared. The flag matters here because a message from the pop-up would
    // otherwise toggle a package.
    const bool wasFilling = mFilling;
    mFilling = true;
    auto title = [&](int item) {
        std::string t = popup->GetItemText(item);
        // Without this, each call would add another mark to a title that already has one.
        if (t.rfind(kMarked, 0) == 0) t.erase(0, std::char_traits<char>::length(kMarked));
        return t;
    };
    bool any = false;
    for (int item = 1; item <= popup->CountItems(); ++item) {
        bool marked = false;
        if (item == kNoPackageItem) marked = bits == 0;
        if (item >= kFirstPackageItem && item <= kLastPackageItem) {
            marked = (bits & (1u << (item - 2))) != 0;
            any = any || marked;
        }
        popup->SetItemText(item, (marked ? kMarked : "") + title(item));
    }
    const int now = popup->GetValue();
    // Bits that belong to no item also show item 1, while mPackages keeps them for Get_Value.
    if (bits == 0 || !any)
        popup->SetValue(kNoPackageItem);
    else if (!(now > 2 && now <= kLastPackageItem && (bits & (1u << (now - 2)))))
        popup->SetValue(2);
    mFilling = wasFilling;
}

// Fills the controls from the options and preferences, leaving the dialog alone when there are no
// options. Messages are ignored meanwhile, so the enabling that normally follows a click is done
// here by hand.
void CImportExportOptions::Set_Value(const ImportExportOption* o, const CPref& pref) {
    if (!o) return;
    mFilling = true;
    for (const BoxRow& r : kBoxes) optionControl(*this, r.pane)->SetValue(o->*r.field ? 1 : 0);
    for (const FlagRow& r : kFlags) optionControl(*this, r.pane)->SetValue(o->*r.field ? 1 : 0);
    for (const PopupRow& r : kPopups) optionControl(*this, r.pane)->SetValue(o->*r.field + r.offset);
    for (PaneIDT p : kMtefShown) optionControl(*this, p)->SetValue(o->useMtefData ? 1 : 0);
    enableOption(*this, kPaneClipTextKind, o->clipboardText != 0);
    enableOption(*this, kPaneMathMLCompact, o->mathMLQnfData != 0);
    enableOption(*this, kPaneTeXCompact, o->texQnfData != 0);
    enableOption(*this, kPaneMathMLHtmlHeader, o->mathMLOptimizeForWord == 0);
    enableOption(*this, kPaneMathMLWarnings, o->mathMLOptimizeForWord == 0);
    // Scales: the stored one is item 13, titled with its number.
    auto scale = [&](PaneIDT popupID, PaneIDT fieldID, int stored) {
        // The custom item's title is set even when a fixed scale matches: a stored 150 selects
        // item 4 and still titles item 13 "150%". A stored 110 selects item 13.
        auto* popup = FindPaneByIDT<LStdPopupMenu>(popupID);
        popup->SetItemText(kStoredScaleItem, std::to_string(stored) + "%");
        popup->SetValue(ScaleItem(stored));
        FindPaneByIDT<LEditText>(fieldID)->SetDescriptor(std::to_string(stored));
    };
    // The two scales come from the static members of CEqPref and not from the options record.
    scale(kPaneCopyScalePopup, kPaneCopyScale, CEqPref::sCopyRateStatus);
    scale(kPaneExportScalePopup, kPaneExportScale, CEqPref::sExportRateStatus);
    optionControl(*this, kPaneResolution)->SetValue(ResolutionItem(o->imageResolution));
    FindPaneByIDT<LEditText>(kPaneBaselineShift)
        ->SetDescriptor(float2str(o->pictBaselineShift / kBaselineShiftUnit, 1));
    Set_PackageOptions(std::uint32_t(o->latexAmsPackage));
    optionControl(*this, kPaneBatchUseFolder)->SetValue(pref.batchLocationUseDefault ? 1 : 0);
    optionControl(*this, kPaneSaveAsUseFolder)->SetValue(pref.saveAsLocationUseDefault ? 1 : 0);
    // Paths of any length are shown whole.
    FindPaneByIDT<LEditText>(kPaneBatchFolder)->SetDescriptor(pref.batchLocationPath);
    FindPaneByIDT<LEditText>(kPaneSaveAsFolder)->SetDescriptor(pref.saveAsLocationPath);
    const int service = o->speechTtsService;
    optionControl(*this, kPaneTtsCustom)->SetValue(service == 2 ? 1 : 0);
    optionControl(*this, kPaneTtsBuiltIn)->SetValue(service == 1 ? 1 : 0);
    // A service number other than 1 or 2 counts as the system voice, so exactly one of the three
    // buttons is on.
    optionControl(*this, kPaneTtsSystem)->SetValue(service != 1 && service != 2 ? 1 : 0);
    enableOption(*this, kPaneTtsLink, service == 2);
    FindPaneByIDT<LEditText>(kPaneTtsLink)->SetDescriptor(o->speechTtsCustomLink);
    while (HasMessage()) TakeMessage();
    // The messages that filling left waiting were taken off just above, so the dialog loop does
    // not answer them as if the user had clicked.
    mFilling = false;
}

// The counterpart of Set_Value: the same tables in the other direction, with pop-up offsets taken
// off again. Typed values are checked or held to their range here, on the way into the
// preferences.
void CImportExportOptions::Get_Value(ImportExportOption* o, CPref& pref) const {
    if (!o) return;
    for (const BoxRow& r : kBoxes) o->*r.field = optionValue(*this, r.pane) ? 1 : 0;
    for (const FlagRow& r : kFlags) o->*r.field = optionValue(*this, r.pane) ? 1 : 0;
    for (const PopupRow& r : kPopups) o->*r.field = std::int16_t(optionValue(*this, r.pane) - r.offset);
    // The scale is read from the text field and not from the pop-up, which merely writes its
    // choice into that field.
    auto scale = [&](PaneIDT fieldID) {
        return std::int16_t(std::clamp(int(optionValue(*this, fieldID)), kMinScale, kMaxScale));
    };
    CEqPref::sCopyRateStatus = scale(kPaneCopyScale);
    CEqPref::sExportRateStatus = scale(kPaneExportScale);
    // The old resolution is passed as the value to keep, so an item without a number leaves it as
    // it was.
    o->imageResolution = std::int16_t(ResolutionOfItem(optionValue(*this, kPaneResolution), o->imageResolution));
    // The baseline shift in tenths of a point; text that is no number is 0.
    double shift = 0;
    auto* field = const_cast<CImportExportOptions*>(this)->FindPaneByIDT<LEditText>(kPaneBaselineShift);
    if (!field->GetNumber(shift)) shift = 0;
    // Rounds to the nearest tenth, halves away from zero: 2.25 typed becomes 22.5 and is stored as
    // 23.
    o->pictBaselineShift = std::int16_t(std::lround(float(shift) * kBaselineShiftUnit));
    o->latexAmsPackage = std::int32_t(mPackages);
    // Uses the same numbers as Set_Value: 1 for the built-in voice, 2 for the custom link, 0 for
    // the system.
    o->speechTtsService = optionValue(*this, kPaneTtsBuiltIn) ? 1 : optionValue(*this, kPaneTtsCustom) ? 2 : 0;
    auto text = [&](PaneIDT id) { return const_cast<CImportExportOptions*>(this)->FindPaneByID(id)->GetDescriptor(); };
    // The link is opened in the browser with the spoken text appended: only
    // web addresses are taken; anything else keeps the stored link.
    if (const std::string link = text(kPaneTtsLink); IsWebAddress(link)) o->speechTtsCustomLink = link;
    pref.batchLocationUseDefault = optionValue(*this, kPaneBatchUseFolder) ? 1 : 0;
    pref.batchLocationPath = text(kPaneBatchFolder);
    pref.saveAsLocationUseDefault = optionValue(*this, kPaneSaveAsUseFolder) ? 1 : 0;
    pref.saveAsLocationPath = text(kPaneSaveAsFolder);
}

void CImportExportOptions::chooseFolder(PaneIDT field, PaneIDT useBox) {
    FileChooserRequest r;
    r.kind = FileChooserRequest::Kind::ChooseFolder;
    r.title = "Choose a folder";
    const auto answer = UFileChooser::AskChooseFolder(r);
    // A cancelled chooser leaves both the path and the check box as they were; choosing a folder
    // also switches its use on.
    if (!answer) return;
    FindPaneByIDT<LEditText>(field)->SetDescriptor(answer->path.string());
    optionControl(*this, useBox)->SetValue(1);
}

// Answers a control's message, which for the controls handled here is the pane's own number.
// Messages without a case go to LDialogBox.
void CImportExportOptions::ListenToMessage(MessageT message, void* ioParam) {
    if (mFilling) return;
    const auto on = [&](PaneIDT id) { return optionValue(*this, id) != 0; };
    switch (message) {
    case kPaneClipPict:
    case kPaneClipPdf:
    case kPaneClipJpeg:
    case kPaneClipUrl:
        // When the last clipboard format is switched off, PICT is switched back on with a beep, so
        // that Copy has something to put. Holding Option lets the user leave them all off.
        if (!is_pressed(kVKOption) && std::none_of(std::begin(kClipboardFormats), std::end(kClipboardFormats), on)) {
            SysBeep(1);
            optionControl(*this, kPaneClipPict)->SetValue(1);
        }
        return;
    case kPaneClipText: enableOption(*this, kPaneClipTextKind, on(kPaneClipText)); return;
    case kPaneCopyScalePopup:
    case kPaneExportScalePopup: {
        const bool copy = message == kPaneCopyScalePopup;
        const int item = optionValue(*this, message);
        auto* field = FindPaneByIDT<LEditText>(copy ? kPaneCopyScale : kPaneExportScale);
        // Items 1 to 11 write their fixed scale into the field and item 13 the stored one; another
        // item leaves the field as it is.
        if (item >= 1 && item <= int(std::size(kScales)))
            field->SetDescriptor(std::to_string(kScales[item - 1]));
        else if (item == kStoredScaleItem)
            field->SetDescriptor(std::to_string(copy ? CEqPref::sCopyRateStatus : CEqPref::sExportRateStatus));
        return;
    }
    case kPaneMathMLQnf: enableOption(*this, kPaneMathMLCompact, on(kPaneMathMLQnf)); return;
    case kPaneMathMLForWord:
        enableOption(*this, kPaneMathMLHtmlHeader, !on(kPaneMathMLForWord));
        enableOption(*this, kPaneMathMLWarnings, !on(kPaneMathMLForWord));
        return;
    case kPaneTeXQnf: enableOption(*this, kPaneTeXCompact, on(kPaneTeXQnf)); return;
    case kPanePackages: {
        const int item = optionValue(*this, kPanePackages);
        // Choosing a package flips its bit, so choosing it twice takes it out again: with bits of
        // 6, item 4 flips 4 and leaves 2. Item 1 clears the whole set, and an item between or
        // beyond the packages changes nothing.
        if (item == kNoPackageItem)
            Set_PackageOptions(0);
        else if (item >= kFirstPackageItem && item <= kLastPackageItem)
            Set_PackageOptions(mPackages ^ (1u << (item - 2)));
        return;
    }
    case kPaneUseMtef:
        // The copies follow the box that holds the value, which is the one Get_Value reads.
        for (PaneIDT p : kMtefShown) optionControl(*this, p)->SetValue(optionValue(*this, kPaneUseMtef));
        return;
    case kPaneSaveAsChoose: chooseFolder(kPaneSaveAsFolder, kPaneSaveAsUseFolder); return;
    case kPaneBatchChoose: chooseFolder(kPaneBatchFolder, kPaneBatchUseFolder); return;
    case kPaneTtsCustom: enableOption(*this, kPaneTtsLink, on(kPaneTtsCustom)); return;
    case kPaneOptionsDefaults: Defaults(); return;
    default: LDialogBox::ListenToMessage(message, ioParam);
    }
}

// Puts the factory settings into the controls; the options record receives them when Get_Value
// runs.
void CImportExportOptions::Defaults() {
    auto set = [&](std::initializer_list<PaneIDT> panes, int v) {
        for (PaneIDT p : panes) optionControl(*this, p)->SetValue(v);
    };
    set({1005, 1028, 1007}, 0);
    set({1006, 1015}, 1);
    enableOption(*this, kPaneClipTextKind, false);
    optionControl(*this, kPaneClipTextKind)->SetValue(2);
    CEqPref::sCopyRateStatus = kDefaultScale;
    CEqPref::sExportRateStatus = kDefaultScale;
    set({kPaneCopyScalePopup, kPaneExportScalePopup}, ScaleItem(kDefaultScale));
    FindPaneByIDT<LEditText>(kPaneCopyScale)->SetDescriptor(std::to_string(kDefaultScale));
    FindPaneByIDT<LEditText>(kPaneExportScale)->SetDescriptor(std::to_string(kDefaultScale));
    set({1002, 1017, 1011}, 0);
    // Item 1 is 72 dots per inch.
    optionControl(*this, kPaneResolution)->SetValue(1);
    FindPaneByIDT<LEditText>(kPaneBaselineShift)->SetDescriptor("0");
    set({1012, 1009}, 1);
    // The export format is stored one lower than its item, so item 3 is read back as 2.
    optionControl(*this, 1020)->SetValue(3);
    optionControl(*this, 1026)->SetValue(1);
    set({1021}, 1);
    enableOption(*this, kPaneMathMLCompact, true);
    set({1027, 1022, 1023, 1029, 1032}, 0);
    set({1024, 1025, 1030, 1038, 1034, 1036, 1031, 1033, 1035, 1037}, 1);
    set({1101}, 1);
    enableOption(*this, kPaneTeXCompact, true);
    set({1107}, 0);
    set({1102, 1103}, 1);
    optionControl(*this, 1104)->SetValue(1);
    optionControl(*this, kPanePackages)->SetValue(kNoPackageItem);
    // Called outright because the pop-up may already stand on item 1; this clears the marks in the
    // titles and mPackages whatever it showed.
    Set_PackageOptions(0);
    set({1111, 1113, 1112, 1202}, 1);
    set({1201, 1504, 1507}, 0);
    // The factory delimiters, the backquotes.
    optionControl(*this, kPaneAsciiMathDelimiters)->SetValue(2);
    set({1602, 1711, 1712, 1713}, 1);
    set({1714, 1715}, 0);
    set({kPaneTtsSystem}, 1);
    set({kPaneTtsBuiltIn, kPaneTtsCustom}, 0);
    // The default link is filled in although the field is disabled, ready for when the custom
    // service is chosen.
    enableOption(*this, kPaneTtsLink, false);
    FindPaneByIDT<LEditText>(kPaneTtsLink)->SetDescriptor(kDefaultTtsLink);
}

PaneClass ImportExportOptionsClass() {
    return {qn_fourcc("IEoW"), "CImportExportOptions", MakeModalDialog<CImportExportOptions>};
}

// Returns true when the user accepts. Cancel and a dialog that cannot be built both return false,
// so a caller cannot tell them apart.
bool RunImportExportOptions(int firstPanel, bool save) {
    CPref& pref = *CPref::GetDefault();
    try {
        StDialogHandler handler(kImportExportOptionsLayout, nullptr);
        auto* d = dynamic_cast<CImportExportOptions*>(handler.GetDialog());
        ThrowIfNil(d, "import/export options dialog");
        d->FindPaneByIDT<LControl>(kOptionsPanelChooser)->SetValue(firstPanel);
        d->Set_Value(&pref.options, pref);
        for (;;) {
            const MessageT m = handler.DoDialog();
            if (m == msg_Cancel) return false;
            // Messages other than OK and Cancel keep the dialog running.
            if (m != msg_OK) continue;
            // The preferences must hold the new values before they are published and saved, so
            // this comes first.
            d->Get_Value(&pref.options, pref);
            // The new options reach the engine at once.
            qn_settings::PublishAll();
            if (save) pref.SavePref();
            return true;
        }
    } catch (const FrameworkError& e) {
        // A framework error, such as the one raised for a missing dialog, ends here with a line on
        // the error stream and does not reach the caller.
        std::fprintf(stderr, "quillnote: import/export options: %s\n", e.what());
        return false;
    }
}
