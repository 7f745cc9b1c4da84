// The preference dialog: its panes, the settings loaded into them and read
// back, and its buttons (the panels' messages are in PrefDialogPanels.cpp).
#include "app/CEqPreferenceDialog.h"
#include "app/ImportExportOptionsHook.h"
#include "app/StoredTableBounds.h"

#include "app/AppCommands.h"
#include "app/ArrowPresets.h"
#include "app/CEqPref.h"
#include "app/CEqPrefSpaceAddition.h"
#include "app/CPref.h"
#include "app/DialogMaker.h"
#include "app/HPictureView.h"
#include "app/HUnitEditText.h"
#include "app/PrefDialogPanes.h"
#include "app/PrefPanels.h"
#include "app/PrefPictures.h"
#include "app/Settings.h"
#include "app/StyleSetTarget.h"
#include "foundation/Alerts.h"
#include "foundation/StringLists.h"
#include "layout/NodeFont.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/LMultiPanelView.h"
#include "platform/framework/StdControls.h"

#include <QFontDatabase>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

namespace {

using qn::prefdialog::enable;
using qn::prefdialog::faceBoxesApply;
using qn::prefdialog::isOpenType;
using qn::prefdialog::kArrowP0;
using qn::prefdialog::kArrowP1;
using qn::prefdialog::kArrowP2;
using qn::prefdialog::kArrowP3;
using qn::prefdialog::kArrowP4;
using qn::prefdialog::pane;
using qn::prefdialog::setOption;
using qn::prefdialog::unitOf;

// The general options: pane → setting (its factory value is the settings table's).
struct OptionRow {
    // Also the message the control is expected to send: ListenToMessage compares an incoming
    // message with this ID, so a control whose message differs from its pane ID would not change
    // its setting.
    PaneIDT pane;
    const char* setting;
};

// The order matters within a run: SaveRevert and Revert use a row's index as its place in mRevert,
// followed by the places of kOtherSettings.
const OptionRow kOptions[] = {
    {kPaneViewRate, "vrst/5335"},
    {kPaneAutoRecovery, "atrc/5335"},
    {kPaneFormatAlert, qn_settings::kAlertDifferentFormat},
    {kPaneKeepSelection, qn_settings::kKeepSelection},
    {kPaneMissingFonts, qn_settings::kCheckMissingFonts},
    {kPaneAutoSave, "spAS/5335"},
    {kPaneCheckUpdate, "chUp/5335"},
    {kPaneAntiAlias, qn_settings::kTurnOffAntiAlias},
    {kPaneCompactQnf, qn_settings::kUseCompactQnf},
};
// Nine rows here and eight keys in kOtherSettings take 17 of the 20 places the assertion below
// allows; a new row uses one more.
constexpr std::size_t kOptionCount = sizeof kOptions / sizeof kOptions[0];
// The two values stand for a pair of radio buttons; SetDialogPrefsValues and ListenToMessage must
// agree on them.
constexpr std::uint8_t kFactoryCursorMove = 1;
constexpr std::uint8_t kSecondCursorMove = 2;

// The other application settings the dialog changes, kept for Cancel.
const char* const kOtherSettings[] = {qn_settings::kCursorMove,
                                      qn_settings::kKindOfSpace,
                                      qn_settings::kKindOfSpaceShift,
                                      qn_settings::kKindOfSpaceCtrl,
                                      "gbst/5335",
                                      "tbst/5335",
                                      qn_settings::kFontSizeUnit,
                                      "ffaM/5335"};
constexpr std::size_t kOtherCount = sizeof kOtherSettings / sizeof kOtherSettings[0];
static_assert(kOptionCount + kOtherCount <= 20, "the revert copy holds every setting");

std::int64_t option(const char* key) { return qn_settings::Get(key); }
// A key the settings table does not know gives 0, so a misspelt key in the tables above would show
// up as a setting reset to 0, not as an error.
std::int64_t factoryOf(const char* key) {
    const qn_settings::Setting* s = qn_settings::Find(key);
    return s ? s->factory : 0;
}

// FactoryTables takes this value for useGlyphVector and not the one in the factory settings.
constexpr std::uint16_t kFactoryVectorAccent = 1;
// The last item of a style row's font menu stands for a font that is not in
// the menu: blank, or naming the row's font when that is not installed, and
// the font that stands in for it when one does ("Times New Roman (drawn
// with Liberation Serif)").
constexpr const char* kBlankFontItem = "  ";
std::string missingFontItem(const std::string& name) {
    if (name.empty()) return kBlankFontItem;
    const std::string standIn = qn::fonts::FontCatalogue::instance().aliasTarget(name);
    return standIn.empty() ? name + " (not installed)" : name + " (drawn with " + standIn + ")";
}

// The view rate of the sample equations of the diagrams (drawn smaller when they do not fit).
constexpr int kSampleRate = 300;
constexpr int kSignSampleRate = 200;
// Used both as the tab control's value in FocusFirstField and as the panel number in PanelPicture,
// so tabs and panels must keep the same numbering.
constexpr int kSpacingTab = 1, kSizesTab = 3;

// Sets count from 1 and slots from 0: set 1, slot 0 is string 1 of list kFirstFontSetList + 1.
std::string fontSetName(int set, int slot) {
    return qn::stringListText(std::uint16_t(kFirstFontSetList + set), std::uint16_t(slot + 1));
}

// The 16 names of a font set, when the list holds them all.
bool fontSet(int set, std::uint8_t (&out)[EQ_FONT_SLOTS][EQ_FONT_CELL]) {
    // One missing or overlong name rejects the whole set. By then the earlier cells of out may
    // already be filled, so a caller must not use them after false.
    for (int k = 0; k < EQ_FONT_SLOTS; ++k) {
        std::string name = fontSetName(set, k);
        // The longest name accepted has EQ_FONT_CELL - 2 characters: with the length byte in front
        // and the zero behind, it fills the cell exactly.
        if (name.empty() || name.size() >= EQ_FONT_CELL - 1) return false;
        pstr_set(out[k], name, EQ_FONT_CELL - 1); // room for the zero the name fix writes
        CEqn::FIX_VARF_FONT_NAME(out[k]);
    }
    return true;
}

bool isInstalledFont(const std::string& name) { return qn::fonts::FontCatalogue::instance().isInstalled(name); }

// The full name of a product font ("QN...") for a face: "%s Bold" and so on.
std::string productFullName(const std::string& family, std::int16_t face) {
    // The face is compared as a whole, not bit by bit: 0x81 gives ExtraBold, while a value without
    // a case of its own, such as 0x80, gives the plain family name.
    switch (std::uint16_t(face)) {
    case 1: return family + " Bold";
    case 2: return family + " Italic";
    case 3: return family + " Bold Italic";
    case 0x81: return family + " ExtraBold";
    case 0x83: return family + " ExtraBold Italic";
    default: return family;
    }
}

// The items of the style rows' font menus.  With the hierarchical font menu,
// a copy of the application's font items (the families; their faces are
// the rows' bold and italic boxes); otherwise the installed fonts by full
// name (OpenType faces each an item) and the families Qt knows, sorted.
std::vector<std::string> fontMenuItems() {
    const LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
    // Without a menu bar or a font menu the hierarchical option cannot be followed, and the list
    // below is used instead.
    if (const LMenu* appFonts = bar ? bar->FetchMenu(kFontMenuID) : nullptr;
        appFonts && CEqPref::sFontMenuOption == kFontMenuOptionHierarchical) {
        std::vector<std::string> items;
        // Menu items count from 1. Separators are dropped, so an index in the result does not
        // match an item number of the application's menu.
        for (int i = 1; i <= appFonts->CountItems(); ++i)
            if (!appFonts->IsSeparator(i)) items.push_back(appFonts->GetItemText(i));
        return items;
    }
    // The set merges the two sources, so a name known to both gives one item, and it also does the
    // sorting, by character code: capitals come before small letters.
    std::set<std::string> names(qn_layout::application_font_list().begin(), qn_layout::application_font_list().end());
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family)) names.insert(family.toStdString());
    return {names.begin(), names.end()};
}

} // namespace

// mOpening is copied from mWork, which therefore has to be declared before it in the class, since
// members are initialised in order of declaration.
CEqPreferenceDialog::CEqPreferenceDialog(const SWindowInfo& info, LCommander* super)
    : LDialogBox(info, super), mWork(EqStyleSettings::FromDefaults()), mOpening(mWork) {}

// A later pane with an ID already in the index is not entered. Panes that share an ID, such as the
// diagrams of two panels, must be looked up inside their own panel, as PanelPicture does.
void CEqPreferenceDialog::IndexPanes(LPane* p) {
    // The first pane of an ID in a depth-first walk, as FindPaneByID finds it.
    mPaneIndex.emplace(p->GetPaneID(), p);
    if (auto* v = dynamic_cast<LView*>(p))
        for (LPane* sub : v->GetSubPanes()) IndexPanes(sub);
}

// The index keeps plain pointers and is not rebuilt: a pane added after the first look-up would
// not be found, and one deleted would leave a dangling entry. An unknown ID gives nullptr.
LPane* CEqPreferenceDialog::FindPane(PaneIDT id) {
    // The dialog's panes are all made with it and stay: they are looked up
    // in an index made at the first look-up.
    if (mPaneIndex.empty()) IndexPanes(this);
    auto it = mPaneIndex.find(id);
    return it == mPaneIndex.end() ? nullptr : it->second;
}

// Works in a fixed order: check the panes, fill the menus, link fields with their units, give the
// pictures their sources, then load the defaults. The load comes last because it needs the menus
// filled and sets values in the linked fields.
void CEqPreferenceDialog::FinishCreateSelf() {
    // Every control the panels work with must be there.
    for (const SpacingField& f : kSpacingFields) {
        // The loading and reading methods use these panes without a null check, so a field added
        // to kSpacingFields needs both its edit text and a pop-up at the fixed ID offset.
        RequirePane<LEditText>(f.field);
        RequirePane<LStdPopupMenu>(f.field + kUnitPopupOffset);
    }
    for (const SizeLevel& l : kSizeLevels) {
        RequirePane<LEditText>(l.field);
        RequirePane<LStdPopupMenu>(l.popup);
    }
    // ReadGaps relies on this check for the two extra gap menus, which it uses without testing for
    // null.
    for (PaneIDT id : {kPaneGapRow, kPaneGapColumn, kPaneGapKind, kPaneGapExtra1, kPaneGapExtra2, kPaneStylePage,
                       kPaneFontSet, kPaneArrowKind, kPaneSumShape, kPaneIntegralShape, kPaneSpaceKind,
                       kPaneSpaceKindShift, kPaneSpaceKindCtrl, kPaneBoldStrokeKind})
        RequirePane<LStdPopupMenu>(id);

    // Fonts: the installed fonts (OpenType faces by full name) and the blank
    // item for a missing font.
    std::vector<std::string> fonts = fontMenuItems();
    // It must stay the last item: ShowStylePage writes a missing font's name into it, and
    // ReadStylePage takes the last item to mean that the stored name is kept.
    fonts.push_back(kBlankFontItem);
    for (int i = 0; i < kStyleRowsPerPage; ++i) {
        auto* p = RequirePane<LStdPopupMenu>(kPaneFirstStyleFont + i);
        p->SetItems(fonts);
        // The user cannot pick the blank item, but ShowStylePage can still select it. Items count
        // from 1, so the size of the list is the number of its last item.
        p->SetItemEnabled(int(fonts.size()), false);
    }
    // Separators of the space-kind menus, and what cannot be chosen.
    for (PaneIDT id :
         {kPaneGapKind, kPaneGapExtra1, kPaneGapExtra2, kPaneSpaceKind, kPaneSpaceKindShift, kPaneSpaceKindCtrl})
        for (short item = 1; item <= kSpaceKindMenuItems; ++item)
            if (IsSpaceKindSeparator(item)) pane<LStdPopupMenu>(*this, id)->SetItemEnabled(item, false);
    pane<LStdPopupMenu>(*this, kPaneSpaceKindCtrl)->SetItemEnabled(1, false);
    for (int item : {10, 11, 12}) {
        pane<LStdPopupMenu>(*this, kPaneGapRow)->SetItemEnabled(item, false);
        pane<LStdPopupMenu>(*this, kPaneGapColumn)->SetItemEnabled(item, false);
    }
    for (int item : {1, 3, 4, 5}) pane<LStdPopupMenu>(*this, kPaneBoldStrokeKind)->SetItemEnabled(item, false);
    pane<LStdPopupMenu>(*this, kPaneFontSet)->SetItemEnabled(4, false);
    // Three of these, kPaneGapBit1, kPaneGapBit2 and kPaneSizeBit0, cannot be clicked but still
    // carry data: LoadGaps sets them and ReadGaps reads them, so their bits survive an Apply.
    for (PaneIDT id :
         {PaneIDT(1134), PaneIDT(1135), PaneIDT(1138), PaneIDT(2134), PaneIDT(2135), PaneIDT(2138), kPaneGapBit1,
          kPaneGapBit2, kPaneSizeBit0, PaneIDT(4016), PaneIDT(4017), PaneIDT(4018), PaneIDT(4019)})
        enable(FindPane(id), false);
    // Disabled switches are still loaded and read back with the gap table, so their stored state
    // is kept although the user cannot change it.
    for (PaneIDT id = kPaneFirstSizeSwitch; id < kPaneFirstSizeSwitch + 5; ++id) enable(FindPane(id), false);
    // The box just displays sFontMenuOption, which SetDialogPrefsValues puts into it.
    if (LPane* fontMenu = FindPane(kPaneFontMenuOption)) fontMenu->Disable();

    // The spacing fields' limits, and each length field linked to its unit pop-up.
    for (const SpacingField& f : kSpacingFields) {
        // RequirePane above asked for an LEditText, so the cast can fail for a plain edit field;
        // such a field gets no limits and no unit link.
        auto* field = dynamic_cast<HUnitEditText*>(FindPane(f.field));
        if (!field) continue;
        const SpacingFieldLimit limit = SpacingFieldLimitOf(f.field);
        field->SetMinimum(limit.minimum);
        field->SetMaximum(limit.maximum);
        // A minus sign can be typed only where the range reaches below zero: a minimum of -100
        // allows it, a minimum of 0 does not.
        field->mNegativesAllowed = limit.minimum < 0;
        field->SetPopMenu(pane<LStdPopupMenu>(*this, f.field + kUnitPopupOffset));
    }
    for (const SizeLevel& l : kSizeLevels)
        if (auto* field = dynamic_cast<HUnitEditText*>(FindPane(l.field)))
            field->SetPopMenu(pane<LStdPopupMenu>(*this, l.popup));

    // The diagrams and samples: drawn by the engine with the settings as edited.
    if (auto* diagram = SpacingDiagram()) {
        diagram->SetViewIndex(1); // the first group until another is chosen
        // The settings are taken when the picture is made, not here, so the diagram shows what the
        // fields hold at that moment, before anything is applied.
        diagram->SetPictureSource([this](int group) {
            return SettingsSample(SampleKind::SpacingGroup, group, PreviewSettings(), kSampleRate);
        });
    }
    if (auto* first = pane<HPictureView>(*this, kPaneFirstPicture)) {
        // This picture stays on the gap rule's group; ShowSpacingDiagram changes the one in the
        // spacing panel and leaves this one alone.
        first->SetViewIndex(kGapRuleGroup);
        first->SetPictureSource([this](int group) {
            return SettingsSample(SampleKind::SpacingGroup, group, PreviewSettings(), kSampleRate);
        });
    }
    if (auto* diagram = SizeDiagram())
        diagram->SetPictureSource([this](int picture) {
            return SettingsSample(SampleKind::SizeLevel, picture, PreviewSettings(), kSampleRate);
        });
    if (auto* sum = pane<HPictureView>(*this, kPaneSumSample))
        sum->SetPictureSource([this](int shape) {
            // The sample changes one index in a copy, so drawing a shape does not choose it. It
            // starts from mWork and not from PreviewSettings: lengths still being typed do not
            // show in it.
            EqStyleSettings s = mWork;
            s.sumIdx = std::uint16_t(shape);
            return SettingsSample(SampleKind::SumSign, 0, s, kSignSampleRate);
        });
    if (auto* integral = pane<HPictureView>(*this, kPaneIntegralSample))
        integral->SetPictureSource([this](int shape) {
            EqStyleSettings s = mWork;
            s.intIdx = std::uint16_t(shape);
            return SettingsSample(SampleKind::IntegralSign, 0, s, kSignSampleRate);
        });

    // The diagrams follow the values as they are typed, not only when a
    // field is left or a unit is chosen.
    std::function<void(LView*)> follow = [&](LView* v) {
        // The function calls itself for nested views. Capturing by reference is enough, because it
        // is used just for the call below and not stored; the connected slot captures only the
        // dialog.
        for (LPane* p : v->GetSubPanes()) {
            if (auto* field = dynamic_cast<HUnitEditText*>(p))
                if (auto* edit = qobject_cast<QLineEdit*>(field->GetWidget()))
                    QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { RefreshPreviews(); });
            if (auto* sub = dynamic_cast<LView*>(p)) follow(sub);
        }
    };
    follow(this);

    // Without a destination the dialog starts with the default settings, so every loaded pane has
    // a value before a document is set.
    SetDestination(nullptr);
}

// While a load is under way some fields hold new values and others old ones; a picture made then
// would read back that mixture.
void CEqPreferenceDialog::RefreshPreviews() {
    // Methods that load fields set mLoading and put back its former value when they finish.
    if (mLoading) return;
    for (HPictureView* v : {SpacingDiagram(), SizeDiagram(), pane<HPictureView>(*this, kPaneFirstPicture)})
        if (v) v->PictureChanged();
}

// Both the spacing and the sizes panel have a pane kPaneDiagram. The search starts in the given
// panel because FindPane would return the first of them whichever panel was meant.
HPictureView* CEqPreferenceDialog::PanelPicture(int panel) {
    auto* panels = dynamic_cast<LMultiPanelView*>(FindPane(kPanelSwitchPane));
    LView* view = panels ? panels->GetPanel(panel) : nullptr;
    return view ? dynamic_cast<HPictureView*>(view->FindPaneByID(kPaneDiagram)) : nullptr;
}

HPictureView* CEqPreferenceDialog::SpacingDiagram() { return PanelPicture(kSpacingTab); }
HPictureView* CEqPreferenceDialog::SizeDiagram() { return PanelPicture(kSizesTab); }

// ReadBack writes the fields into mWork, so the old contents are put back afterwards. Otherwise a
// field emptied in the middle of typing would leave its factory value in the working settings just
// because a diagram was drawn.
EqStyleSettings CEqPreferenceDialog::PreviewSettings() {
    const EqStyleSettings kept = mWork;
    EqStyleSettings shown = ReadBack();
    mWork = kept;
    return shown;
}

// A level without a picture of its own gives a negative number, and the diagram then stays as it
// was.
void CEqPreferenceDialog::ShowSizeDiagram(int level) {
    const int picture = SizeDiagramPicture(level);
    if (auto* diagram = SizeDiagram(); diagram && picture >= 0) {
        diagram->SetViewIndex(short(picture));
        diagram->PictureChanged();
    }
}

void CEqPreferenceDialog::ShowSpacingDiagram(int group) {
    if (auto* diagram = SpacingDiagram()) {
        diagram->SetViewIndex(short(group));
        diagram->PictureChanged();
    }
}

// ---- loading ----

void CEqPreferenceDialog::SetDestination(StyleSetTarget* destination) {
    // The pointer is kept for Apply and Revert, so the destination must outlive its use by this
    // dialog.
    mDestination = destination;
    CEqn* eqn = destination ? StyleSetEquation(*destination) : nullptr;
    if (eqn) {
        mWork = EqStyleSettings::FromEquation(*eqn);
        mBase = eqn->eq_get_size_full();
    } else {
        // A destination that yields no equation counts as none: the dialog shows the defaults, and
        // Apply and Revert leave documents alone.
        mDestination = nullptr;
        mWork = EqStyleSettings::FromDefaults();
        // The base size is never below 1: a default size that comes out as 0 gives 1, one of 12
        // stays 12.
        mBase = std::max(CEqn::eq_get_value(mWork.sizes[0], 0.0f), 1.0f);
    }
    // This copy is what Revert gives back to the document, so it is taken before the user can edit
    // anything.
    mOpening = mWork;
    mApplied = false;
    LoadSpacing(mWork.spacing, mWork.gaps);
    LoadStyles(mWork.styles);
    LoadSizes(mWork.sizes);
    // General options take effect as soon as they are clicked, so their values are noted now for
    // Cancel.
    SaveRevert();
    SetDialogPrefsValues();
}

// Setting a control can broadcast its value, and with mLoading set ListenToMessage does not take
// that as a choice by the user. The former flag is put back instead of false, so a call from
// inside a longer load does not end that load's silence.
void CEqPreferenceDialog::SetSilently(PaneIDT id, std::int32_t value) {
    const bool was = mLoading;
    mLoading = true;
    if (LPane* p = FindPane(id)) p->SetValue(value);
    mLoading = was;
}

// Puts the tables into mWork as well as into the panes, so entries without a field of their own
// are carried along too.
void CEqPreferenceDialog::LoadSpacing(const HUnit* spacing, const int8_t (*gaps)[EQ_GAP_COLUMNS]) {
    const bool was = mLoading;
    mLoading = true;
    std::copy(spacing, spacing + EQ_SPACE_ENTRIES, mWork.spacing);
    for (const SpacingField& f : kSpacingFields) {
        const HUnit& u = mWork.spacing[f.entry];
        pane<LEditText>(*this, f.field)->SetDescriptor(UnitFieldText(u.value(), u.unit()));
        // The unit's code is also its item number in the pop-up, so the order of the menu items
        // must follow the unit codes.
        pane<LStdPopupMenu>(*this, f.field + kUnitPopupOffset)->SetValue(u.unit());
    }
    LoadGaps(gaps);
    SetSilently(kPaneBoldStrokeKind, std::int32_t(mWork.spacing[kEntryBoldStrokeKind].value()));
    // These switches are stored as lengths: exactly 1 is on, and another value, even 2, shows as
    // off.
    SetSilently(kPaneTabStops, mWork.spacing[kEntryTabStops].value() == 1.0f);
    const bool barGap = mWork.spacing[kEntryFractionBarGap].value() == 1.0f;
    SetSilently(kPaneFractionBarGap, barGap);
    // The bar gap's length and unit can be edited only while its switch is on.
    enable(FindPane(kPaneFractionBarGapField), barGap);
    enable(FindPane(kPaneFractionBarGapField + kUnitPopupOffset), barGap);
    SetSilently(kPaneFenceSteps, mWork.spacing[kEntryFenceSteps].value() == 1.0f);
    mLoading = was;
}

// The table is handled as one run of bytes: besides the cells for row and column it holds the two
// extra kinds, the switches and the bit flags at fixed offsets.
void CEqPreferenceDialog::LoadGaps(const int8_t (*gaps)[EQ_GAP_COLUMNS]) {
    std::memcpy(mWork.gaps, gaps, sizeof mWork.gaps);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(mWork.gaps);
    SetSilently(kPaneGapRow, 1);
    SetSilently(kPaneGapColumn, 1);
    // Row and column were just set to item 1, so the kind shown must be that of the first cell,
    // byte 0.
    SetSilently(kPaneGapKind, GetMenuIndexFromSpaceKind(char(bytes[0])));
    SetSilently(kPaneGapExtra1, GetMenuIndexFromSpaceKind(char(bytes[kGapExtraKind1])));
    SetSilently(kPaneGapExtra2, GetMenuIndexFromSpaceKind(char(bytes[kGapExtraKind2])));
    // The sense is reversed: byte 1 shows the switch off, anything else shows it on. ReadGaps
    // turns it back, writing 0 for on, so a stored 2 comes back as 0.
    for (int j = 0; j < kGapSwitchCount; ++j) SetSilently(kPaneFirstSizeSwitch + j, bytes[kGapFirstSwitch + j] != 1);
    const std::uint8_t bits = bytes[kGapBits];
    // For example, a byte of 5 switches on bits 0 and 2 and leaves bits 1 and 3 off.
    SetSilently(kPaneSizeBit0, (bits & 1) != 0);
    SetSilently(kPaneGapBit1, (bits & 2) != 0);
    SetSilently(kPaneGapBit2, (bits & 4) != 0);
    SetSilently(kPaneGapBit3, (bits & 8) != 0);
}

void CEqPreferenceDialog::LoadStyles(const STYLE_TABLE* styles) {
    std::memcpy(mWork.styles, styles, sizeof mWork.styles);
    auto* page = pane<LStdPopupMenu>(*this, kPaneStylePage);
    int item = page ? page->GetValue() : 1;
    // The chosen page stays in view after a load. Item 2 is page 1; a value outside the menu, such
    // as 0, falls back to page 0.
    ShowStylePage(item >= 1 && item <= kStylePages ? item - 1 : 0);
}

// Fills the rows from mWork without reading them first, so edits on the first page are lost unless
// ReadStylePage has stored them. A stored font is matched with the menu in steps: full name,
// installed face, then family with face bits.
void CEqPreferenceDialog::ShowStylePage(int page) {
    const bool was = mLoading;
    mLoading = true;
    mStylePage = page;
    for (int i = 0; i < kStyleRowsPerPage; ++i) {
        // Row i of page 1 shows style kStyleRowsPerPage + i, so styles must hold kStylePages full
        // pages.
        const STYLE_TABLE& s = mWork.styles[page * kStyleRowsPerPage + i];
        auto* font = pane<LStdPopupMenu>(*this, kPaneFirstStyleFont + i);
        std::string name = pstr_get(s.m_FontName);
        std::int16_t flags = s.m_Face;
        // A product font with a face is the OpenType face of that full name.
        if (flags != 0 && name.compare(0, 2, "QN") == 0 && isOpenType(name)) {
            // A "QN" family with face 3 becomes the family name followed by "Bold Italic". The
            // face is then cleared, because the name already says it and the boxes would otherwise
            // state it twice.
            name = productFullName(name, flags);
            flags = 0;
        }
        // A family with face bits: the installed face of that full name, when there is one.
        if (flags != 0 || !isInstalledFont(name)) {
            // The call works on copies, so name and flags stay as stored when no installed face is
            // found.
            std::string full = name;
            std::int16_t f = flags;
            if (qn_layout::expand_otf_name(full, f)) {
                name = full;
                flags = f;
            }
        }
        // Items count from 1, so 0 means that the menu has no such name.
        int item = font->FindItem(name);
        if (!item && isOpenType(name)) {
            // A full name the menu lacks: its family with the face bits.
            std::string family = name;
            std::int16_t f = flags;
            // Family and face bits are split off in copies and taken over only if the menu has the
            // family; otherwise the last item shows the full name.
            qn_layout::simplify_otf_name(family, f);
            if (int found = font->FindItem(family)) {
                item = found;
                name = family;
                flags = f;
            }
        }
        // Rewritten on each showing, also when the font was found; otherwise the name of a font
        // missing earlier would stay in the menu.
        font->SetItemText(font->CountItems(), item ? std::string(kBlankFontItem) : missingFontItem(name));
        font->SetValue(item ? item : font->CountItems());
        const bool boxes = page == 0 && faceBoxesApply(name);
        // Bit 0 is bold and bit 1 italic: 1 ticks the first box, 2 the second and 3 both. Higher
        // bits have no box.
        pane<LControl>(*this, kPaneFirstStyleBold + i)->SetValue(flags & 1);
        pane<LControl>(*this, kPaneFirstStyleItalic + i)->SetValue((flags >> 1) & 1);
        // Rows of the further pages are locked to match ReadStylePage, which stores nothing from
        // them.
        enable(FindPane(kPaneFirstStyleFont + i), page == 0);
        enable(FindPane(kPaneFirstStyleBold + i), boxes);
        enable(FindPane(kPaneFirstStyleItalic + i), boxes);
    }
    if (LPane* note = FindPane(kPaneStylePageNote)) page == 0 ? note->Hide() : note->Show();
    mLoading = was;
}

void CEqPreferenceDialog::LoadSizes(const HUnit* sizes) {
    const bool was = mLoading;
    mLoading = true;
    // The whole table is copied, though only the first kSizeLevelCount entries have fields. The
    // index serves both arrays, so kSizeLevels must list its levels in the order of the size
    // table.
    std::copy(sizes, sizes + EQ_SIZE_ENTRIES, mWork.sizes);
    for (int i = 0; i < kSizeLevelCount; ++i) {
        const HUnit& u = mWork.sizes[i];
        pane<LEditText>(*this, kSizeLevels[i].field)->SetDescriptor(UnitFieldText(u.value(), u.unit()));
        pane<LStdPopupMenu>(*this, kSizeLevels[i].popup)->SetValue(u.unit());
    }
    if (LPane* line = FindPane(kPaneSizeConversion)) line->SetDescriptor(" ");
    mLoading = was;
}

void CEqPreferenceDialog::LoadDocumentOptions() {
    // The font set whose names the document's font slots hold, if any.
    int set = kFontSetDocument;
    // The second condition ends the loop at the first match, so of two sets with the same names
    // the lower number is shown.
    for (int n = 1; n <= kFontSetCount && set == kFontSetDocument; ++n) {
        std::uint8_t names[EQ_FONT_SLOTS][EQ_FONT_CELL] = {};
        if (!fontSet(n, names)) continue;
        // The probe differs from mWork in its font names alone, which lets SameFontTable compare
        // the set with the document's own slots.
        EqStyleSettings probe = mWork;
        std::memcpy(probe.fonts, names, sizeof probe.fonts);
        if (SameFontTable(probe, mWork)) set = n;
    }
    SetSilently(kPaneFontSet, set);
    SetSilently(kPaneCapitalWords, mWork.noUCVarForWord & 1);
    SetSilently(kPaneSumShape, mWork.sumIdx);
    SetSilently(kPaneIntegralShape, mWork.intIdx);
    SetSilently(kPaneVectorAccent, mWork.useGlyphVector & 1);
    // The kinds of space belong to the application and not to the document, so they come from
    // CEqPref and not from mWork.
    SetSilently(kPaneSpaceKind, GetMenuIndexFromSpaceKind(char(CEqPref::sKindOfSpace)));
    SetSilently(kPaneSpaceKindShift, GetMenuIndexFromSpaceKind(char(CEqPref::sKindOfSpace_Shift)));
    SetSilently(kPaneSpaceKindCtrl, GetMenuIndexFromSpaceKind(char(CEqPref::sKindOfSpace_Ctrl)));
    // One head stands for both in the display; the right one is not shown, even if it differs.
    ShowArrowValues(mWork.leftArrow, mWork.leftArrowTbl);
    ShowSignSamples();
}

void CEqPreferenceDialog::ShowArrowValues(const GLYPH& g, const GLYPH_POINT* p) {
    auto put = [&](PaneIDT id, const std::string& text) {
        if (LPane* c = FindPane(id)) c->SetDescriptor(text);
    };
    put(kPaneArrowHeight, "Height " + std::to_string(g.m_Height));
    put(kPaneArrowBarb, "Barb " + std::to_string(p[kArrowP1].x));
    put(kPaneArrowTip, "Tip " + std::to_string(p[kArrowP0].x));
    // The distance between the outer points P0 and P4: heights of 30 and -30 give "Spread 60".
    put(kPaneArrowSpread, "Spread " + std::to_string(p[kArrowP0].y - p[kArrowP4].y));
    put(kPaneArrowDivisor, "1/" + std::to_string(g.m_Ratio));
    ShowArrowPreview(&g, p);
}

void CEqPreferenceDialog::ShowArrowPreview(const GLYPH* glyph, const GLYPH_POINT* points) {
    // With either pointer null the preview gets an empty image, which leaves no arrow from before.
    if (auto* preview = pane<HPictureRsrcView>(*this, kPaneArrowPreview))
        preview->SetPicture(glyph && points ? MakeArrowPicture(*glyph, points) : QImage());
}

void CEqPreferenceDialog::EnableArrowButtons(bool on) {
    for (int i = 0; i < kArrowButtonCount; ++i) enable(FindPane(kPaneFirstArrowButton + i), on);
}

void CEqPreferenceDialog::ShowSignSamples() {
    if (auto* sum = pane<HPictureView>(*this, kPaneSumSample)) sum->SetViewIndex(short(mWork.sumIdx));
    if (auto* integral = pane<HPictureView>(*this, kPaneIntegralSample)) integral->SetViewIndex(short(mWork.intIdx));
}

void CEqPreferenceDialog::SetDialogPrefsValues() {
    const bool was = mLoading;
    mLoading = true;
    for (const OptionRow& r : kOptions)
        if (auto* c = pane<LControl>(*this, r.pane))
            c->SetValue(r.pane == kPaneCheckUpdate ? (option(r.setting) != 0) : std::int32_t(option(r.setting)));
    if (auto* c = pane<LControl>(*this, kPaneFontMenuOption)) c->SetValue(CEqPref::sFontMenuOption != 0);
    auto* first = pane<LControl>(*this, kPaneCursorOrderFirst);
    auto* second = pane<LControl>(*this, kPaneCursorOrderSecond);
    // A stored value other than 1 or 2 leaves both buttons as they are.
    if (first && second) {
        if (CEqPref::sCursorMove == kFactoryCursorMove) {
            first->SetValue(1);
            second->SetValue(0);
        } else if (CEqPref::sCursorMove == kSecondCursorMove) {
            first->SetValue(0);
            second->SetValue(1);
        }
    }
    LoadDocumentOptions();
    mLoading = was;
}

// ---- reading back ----

void CEqPreferenceDialog::ReadSpacing() {
    // Only entries with a field are replaced; the others keep what mWork holds.
    for (const SpacingField& f : kSpacingFields) {
        const char unit = unitOf(*this, f.field + kUnitPopupOffset);
        float value = 0;
        if (ParseUnitField(pane<LEditText>(*this, f.field)->GetDescriptor(), unit, value))
            mWork.spacing[f.entry] = HUnit(unit, value);
        else
            mWork.spacing[f.entry] = CEqn::m_FactoryEqDefineSpaceTbl[f.entry]; // an empty field: the factory entry
    }
}

// The cells for row and column are not read here: the pop-up shows a single cell, and mWork
// already holds the table.
void CEqPreferenceDialog::ReadGaps() {
    auto* bytes = reinterpret_cast<std::uint8_t*>(mWork.gaps);
    bytes[kGapExtraKind1] =
        std::uint8_t(GetSpaceKindFromMenuIndex(short(pane<LControl>(*this, kPaneGapExtra1)->GetValue())));
    bytes[kGapExtraKind2] =
        std::uint8_t(GetSpaceKindFromMenuIndex(short(pane<LControl>(*this, kPaneGapExtra2)->GetValue())));
    for (int j = 0; j < kGapSwitchCount; ++j) {
        auto* c = pane<LControl>(*this, kPaneFirstSizeSwitch + j);
        // A missing control counts as off and stores 1, the reverse of the usual sense, to match
        // LoadGaps.
        bytes[kGapFirstSwitch + j] = c && c->GetValue() ? 0 : 1;
    }
    auto bit = [&](PaneIDT id, std::uint8_t mask) -> std::uint8_t {
        auto* c = pane<LControl>(*this, id);
        // A missing box clears its bit, since the byte is built anew and not merged with the old
        // one.
        return c && c->GetValue() ? mask : 0;
    };
    bytes[kGapBits] = bit(kPaneSizeBit0, 1) | bit(kPaneGapBit1, 2) | bit(kPaneGapBit2, 4) | bit(kPaneGapBit3, 8);
}

void CEqPreferenceDialog::ReadStylePage() {
    if (mStylePage != 0) return; // the further pages are shown only
    for (int i = 0; i < kStyleRowsPerPage; ++i) {
        STYLE_TABLE& s = mWork.styles[i];
        auto* font = pane<LStdPopupMenu>(*this, kPaneFirstStyleFont + i);
        // The text is stored as the menu shows it, so a family that ShowStylePage resolved to a
        // face is saved under its full name.
        const std::string name = font->GetItemText(font->GetValue());
        // A font that is not in the menu shows the last item and keeps its name.
        if (font->GetValue() != font->CountItems() && !name.empty() && name.size() < sizeof s.m_FontName)
            pstr_set(s.m_FontName, name);
        // Only the two boxes make up the new face: bold 1, italic 2, both 3, neither 0.
        s.m_Face = std::int16_t((pane<LControl>(*this, kPaneFirstStyleBold + i)->GetValue() ? 1 : 0) |
                                (pane<LControl>(*this, kPaneFirstStyleItalic + i)->GetValue() ? 2 : 0));
    }
}

void CEqPreferenceDialog::ReadSizes() {
    for (int i = 0; i < kSizeLevelCount; ++i) {
        const char unit = unitOf(*this, kSizeLevels[i].popup);
        float value = 0;
        // Text that gives no number brings back the factory size, not the size shown before.
        if (ParseUnitField(pane<LEditText>(*this, kSizeLevels[i].field)->GetDescriptor(), unit, value))
            mWork.sizes[i] = HUnit(unit, value);
        else
            mWork.sizes[i] = CEqn::m_FactoryEqDefineSizeTbl[i];
    }
}

// Updates mWork and returns a copy. Fonts, signs and arrow heads are not read from panes here but
// come as mWork has them, so PreviewSettings must undo the change while Target lets it stand.
EqStyleSettings CEqPreferenceDialog::ReadBack() {
    ReadSizes();
    ReadStylePage();
    ReadSpacing();
    ReadGaps();
    return mWork;
}

// The settings as Apply and Set As Default use them. A chosen font set and arrow preset go into
// the returned copy alone, so mWork keeps the document's own fonts and heads if the user goes back
// to those items.
EqStyleSettings CEqPreferenceDialog::Target() {
    EqStyleSettings t = ReadBack();
    auto* set = pane<LControl>(*this, kPaneFontSet);
    const int item = set ? set->GetValue() : kFontSetDocument;
    // An item outside the numbered sets leaves the fonts of mWork in place, as does a set with an
    // unusable name.
    if (item >= 1 && item <= kFontSetCount) {
        std::uint8_t names[EQ_FONT_SLOTS][EQ_FONT_CELL] = {};
        if (fontSet(item, names)) std::memcpy(t.fonts, names, sizeof t.fonts);
    }
    // A preset arrow head chosen: both heads take it, each when it reads.
    auto* kind = pane<LControl>(*this, kPaneArrowKind);
    // Items below the first preset leave the heads as mWork has them.
    if (const int arrow = kind ? kind->GetValue() : kArrowKindCustom; arrow >= kFirstArrowPresetItem) {
        GLYPH g{};
        GLYPH_POINT p[EQ_ARROW_POINTS]{};
        if (ReadArrowPreset(arrow, false, g, p)) {
            t.leftArrow = g;
            // The points are kept in leftArrowTbl, so the glyph carries no pointer to storage that
            // belongs to the preset or to this block.
            t.leftArrow.m_Points = nullptr;
            std::copy(p, p + EQ_ARROW_POINTS, t.leftArrowTbl);
        }
        if (ReadArrowPreset(arrow, true, g, p)) {
            t.rightArrow = g;
            t.rightArrow.m_Points = nullptr;
            std::copy(p, p + EQ_ARROW_POINTS, t.rightArrowTbl);
        }
    }
    return t;
}

// ---- the buttons ----

void CEqPreferenceDialog::SaveRevert() {
    // Places 0 to 8 hold the options and 9 to 16 the other settings; Revert must walk the tables
    // in the same order.
    for (std::size_t i = 0; i < kOptionCount; ++i) mRevert[i] = option(kOptions[i].setting);
    for (std::size_t i = 0; i < kOtherCount; ++i) mRevert[kOptionCount + i] = option(kOtherSettings[i]);
}

void CEqPreferenceDialog::Revert() {
    for (std::size_t i = 0; i < kOptionCount; ++i) setOption(kOptions[i].setting, mRevert[i]);
    for (std::size_t i = 0; i < kOtherCount; ++i) setOption(kOtherSettings[i], mRevert[kOptionCount + i]);
    // The document is touched only if this dialog changed it. Defaults stored by Set As Default
    // are not taken back here.
    if (mApplied && mDestination) ApplyStyleSettings(*mDestination, mOpening);
}

void CEqPreferenceDialog::Apply() {
    EqStyleSettings t = Target();
    // The flag is set on success and not cleared on failure, so an earlier change can still be
    // reverted after a later one fails.
    if (mDestination && ApplyStyleSettings(*mDestination, t)) mApplied = true;
}

// The style tables go only into mWork and the panes and reach the document with Apply, while the
// application settings change at once and rely on mRevert if the user cancels.
void CEqPreferenceDialog::FactoryTables() {
    const EqStyleSettings f = EqStyleSettings::FromFactory();
    mBase = std::max(CEqn::eq_get_value(f.sizes[0], 0.0f), 1.0f);
    LoadSpacing(f.spacing, f.gaps);
    LoadStyles(f.styles);
    LoadSizes(f.sizes);
    for (const OptionRow& r : kOptions) setOption(r.setting, factoryOf(r.setting));
    for (const char* key : kOtherSettings) setOption(key, factoryOf(key));
    // The load methods above cover spacing, gaps, styles and sizes; the remaining parts of the
    // settings are copied one by one.
    mWork.sumIdx = f.sumIdx;
    mWork.intIdx = f.intIdx;
    mWork.useGlyphVector = kFactoryVectorAccent;
    mWork.noUCVarForWord = 0;
    std::memcpy(mWork.fonts, f.fonts, sizeof mWork.fonts);
    mWork.leftArrow = f.leftArrow;
    mWork.rightArrow = f.rightArrow;
    std::memcpy(mWork.leftArrowTbl, f.leftArrowTbl, sizeof mWork.leftArrowTbl);
    std::memcpy(mWork.rightArrowTbl, f.rightArrowTbl, sizeof mWork.rightArrowTbl);
    // With a preset still selected, Target would replace the heads just loaded.
    SetSilently(kPaneArrowKind, kArrowKindCustom);
    EnableArrowButtons(true);
    // Comes last because it shows both the settings just written and the signs, fonts and arrows
    // just put into mWork.
    SetDialogPrefsValues();
}

// Unlike FactoryTables it leaves the application settings alone, so it ends with
// LoadDocumentOptions and not with the full refresh of the options.
void CEqPreferenceDialog::DefaultTables() {
    const EqStyleSettings d = EqStyleSettings::FromDefaults();
    mBase = std::max(CEqn::eq_get_value(d.sizes[0], 0.0f), 1.0f);
    LoadSizes(d.sizes);
    LoadStyles(d.styles);
    LoadSpacing(d.spacing, d.gaps);
    std::memcpy(mWork.fonts, d.fonts, sizeof mWork.fonts);
    mWork.sumIdx = d.sumIdx;
    mWork.intIdx = d.intIdx;
    mWork.useGlyphVector = d.useGlyphVector;
    mWork.noUCVarForWord = d.noUCVarForWord;
    mWork.leftArrow = d.leftArrow;
    mWork.rightArrow = d.rightArrow;
    std::memcpy(mWork.leftArrowTbl, d.leftArrowTbl, sizeof mWork.leftArrowTbl);
    std::memcpy(mWork.rightArrowTbl, d.rightArrowTbl, sizeof mWork.rightArrowTbl);
    SetSilently(kPaneArrowKind, kArrowKindCustom);
    EnableArrowButtons(true);
    LoadDocumentOptions();
}

void CEqPreferenceDialog::ListenToMessage(MessageT message, void* ioParam) {
    // Has to come before the value is read below: this message carries a pointer to the edit
    // field, not to a number.
    if (message == msg_UnitFieldTarget) {
        if (ioParam && !mLoading) FieldTargeted(static_cast<HUnitEditText*>(ioParam)->GetPaneID());
        return;
    }
    std::int32_t value = ioParam ? *static_cast<std::int32_t*>(ioParam) : 0;
    // Broadcasts caused by loading are not stored as settings, but they still reach the switch
    // below.
    if (!mLoading) {
        for (const OptionRow& r : kOptions)
            if (message == r.pane) setOption(r.setting, std::uint8_t(value));
        // A zero value comes from the button being released and is ignored; the one being pushed,
        // with a value other than 0, stores the order.
        if (message == kPaneCursorOrderFirst && value) setOption(qn_settings::kCursorMove, kFactoryCursorMove);
        if (message == kPaneCursorOrderSecond && value) setOption(qn_settings::kCursorMove, kSecondCursorMove);
        // The first handler that accepts the message ends the search. The diagrams are then
        // redrawn and the message goes neither to the switch nor to the base class.
        if (SpacingMessage(message) || GapMessage(message) || StyleMessage(message) || SizeMessage(message) ||
            ArrowMessage(message)) {
            RefreshPreviews();
            return;
        }
    }
    // Cases that break go on to LDialogBox afterwards, among them OK and Cancel, so their work
    // here is done first. Cases that return stop here.
    switch (message) {
    case msg_Cancel: Revert(); break;
    case msg_OK:
        Apply();
        CPref::GetDefault()->SavePref();
        break;
    case msg_Apply: Apply(); return;
    case kPaneImportExport: OpenImportExportOptions(kOptionsFirstPanel, false); return;
    case msg_FactorySetting: FactoryTables(); return;
    case msg_UseDefault: DefaultTables(); return;
    case msg_SetAsDefault: {
        // The dialog's settings become the defaults, and the document's as one
        // undoable step.  With the arrow kind "None" the default arrow heads
        // stay as they are.
        EqStyleSettings t = Target();
        auto* kind = pane<LControl>(*this, kPaneArrowKind);
        // Made before the document is changed, so the new defaults stand even without a
        // destination.
        t.MakeDefaults(!kind || kind->GetValue() != kArrowKindNone);
        if (mDestination && ApplyStyleSettings(*mDestination, t)) mApplied = true;
        return;
    }
    case kPaneTabs:
        // The options panel holds settings of the application, for which the two default buttons
        // do nothing.
        enable(FindPane(msg_SetAsDefault), value != kOptionsTab);
        enable(FindPane(msg_UseDefault), value != kOptionsTab);
        FocusFirstField(value);
        break;
    default: break;
    }
    // Option changes and tab changes also get here, after their own work is done.
    LDialogBox::ListenToMessage(message, ioParam);
}

void CEqPreferenceDialog::Show() {
    LDialogBox::Show();
    // Opened at the panel it was left at, the dialog gets no tab change that would focus a field.
    if (LPane* tabs = FindPane(kPaneTabs)) FocusFirstField(tabs->GetValue());
}

// On the spacing tab the group selector sends its group again, and the focus follows from that
// message; the sizes tab selects its first field directly. Other tabs get no focus from here.
void CEqPreferenceDialog::FocusFirstField(int tab) {
    if (tab == kSpacingTab) {
        if (auto* selector = pane<CEqPrefSpaceAddition>(*this, kPaneSpacingGroups)) selector->SetFocusWithPrevIndex();
    } else if (tab == kSizesTab) {
        if (auto* field = pane<LEditText>(*this, kSizeLevels[0].field)) field->SelectAll();
    }
}
