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

// The general options: pane → setting (its factory value is the settings table's).
struct OptionRow {
    PaneIDT pane;
    const char* setting;
};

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
constexpr std::size_t kOptionCount = sizeof kOptions / sizeof kOptions[0];
constexpr std::uint8_t kFactoryCursorMove = 1;
constexpr std::uint8_t kSecondCursorMove = 2;

// The other application settings the dialog changes, kept for Cancel.
const char* const kOtherSettings[] = {qn_settings::kCursorMove,       qn_settings::kKindOfSpace,
                                      qn_settings::kKindOfSpaceShift, qn_settings::kKindOfSpaceCtrl,
                                      "gbst/5335",                    "tbst/5335",
                                      qn_settings::kFontSizeUnit,     "ffaM/5335"};
constexpr std::size_t kOtherCount = sizeof kOtherSettings / sizeof kOtherSettings[0];
static_assert(kOptionCount + kOtherCount <= 20, "the revert copy holds every setting");

void setOption(const char* key, std::int64_t value) { qn_settings::Set(key, value); }
std::int64_t option(const char* key) { return qn_settings::Get(key); }
std::int64_t factoryOf(const char* key) {
    const qn_settings::Setting* s = qn_settings::Find(key);
    return s ? s->factory : 0;
}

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
// Arrow heads: the preview's limits.
constexpr std::int32_t kMaxArrowHeight = 121;
constexpr std::int32_t kMaxArrowX = 139;
constexpr int kArrowP0 = 0, kArrowP1 = 1, kArrowP2 = 2, kArrowP3 = 3, kArrowP4 = 4;

// The view rate of the sample equations of the diagrams (drawn smaller when they do not fit).
constexpr int kSampleRate = 300;
constexpr int kSignSampleRate = 200;
constexpr int kSpacingTab = 1, kSizesTab = 3;

template <class T>
T* pane(CEqPreferenceDialog& d, PaneIDT id) {
    return dynamic_cast<T*>(d.FindPane(id));
}

void enable(LPane* p, bool on) {
    if (p) on ? p->Enable() : p->Disable();
}

char unitOf(CEqPreferenceDialog& v, PaneIDT popup) {
    auto* p = pane<LStdPopupMenu>(v, popup);
    int item = p ? p->GetValue() : kUnitPoint;
    return char(std::clamp(item, 1, 6));
}

std::string fontSetName(int set, int slot) {
    return qn::stringListText(std::uint16_t(kFirstFontSetList + set), std::uint16_t(slot + 1));
}

// The 16 names of a font set, when the list holds them all.
bool fontSet(int set, std::uint8_t (&out)[EQ_FONT_SLOTS][EQ_FONT_CELL]) {
    for (int k = 0; k < EQ_FONT_SLOTS; ++k) {
        std::string name = fontSetName(set, k);
        if (name.empty() || name.size() >= EQ_FONT_CELL - 1) return false;
        pstr_set(out[k], name, EQ_FONT_CELL - 1); // room for the zero the name fix writes
        CEqn::FIX_VARF_FONT_NAME(out[k]);
    }
    return true;
}

// Font names: OpenType faces are items of their own in the font menus
// ("ZUZuvodurEzo Bold"), so their bold and italic boxes say nothing.
bool isOpenType(const std::string& name) { return !name.empty() && isOpenTypeFont(name, 0); }
bool isInstalledFont(const std::string& name) { return qn::fonts::FontCatalogue::instance().isInstalled(name); }
bool faceBoxesApply(const std::string& name) {
    return CEqPref::sFontMenuOption == kFontMenuOptionHierarchical || !isOpenType(name);
}

// The full name of a product font ("QN...") for a face: "%s Bold" and so on.
std::string productFullName(const std::string& family, std::int16_t face) {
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
    if (const LMenu* appFonts = bar ? bar->FetchMenu(kFontMenuID) : nullptr;
        appFonts && CEqPref::sFontMenuOption == kFontMenuOptionHierarchical) {
        std::vector<std::string> items;
        for (int i = 1; i <= appFonts->CountItems(); ++i)
            if (!appFonts->IsSeparator(i)) items.push_back(appFonts->GetItemText(i));
        return items;
    }
    std::set<std::string> names(qn_layout::application_font_list().begin(), qn_layout::application_font_list().end());
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family)) names.insert(family.toStdString());
    return {names.begin(), names.end()};
}

} // namespace

CEqPreferenceDialog::CEqPreferenceDialog(const SWindowInfo& info, LCommander* super)
    : LDialogBox(info, super), mWork(EqStyleSettings::FromDefaults()), mOpening(mWork) {}

void CEqPreferenceDialog::IndexPanes(LPane* p) {
    // The first pane of an ID in a depth-first walk, as FindPaneByID finds it.
    mPaneIndex.emplace(p->GetPaneID(), p);
    if (auto* v = dynamic_cast<LView*>(p))
        for (LPane* sub : v->GetSubPanes()) IndexPanes(sub);
}

LPane* CEqPreferenceDialog::FindPane(PaneIDT id) {
    // The dialog's panes are all made with it and stay: they are looked up
    // in an index made at the first look-up.
    if (mPaneIndex.empty()) IndexPanes(this);
    auto it = mPaneIndex.find(id);
    return it == mPaneIndex.end() ? nullptr : it->second;
}

void CEqPreferenceDialog::FinishCreateSelf() {
    // Every control the panels work with must be there.
    for (const SpacingField& f : kSpacingFields) {
        RequirePane<LEditText>(f.field);
        RequirePane<LStdPopupMenu>(f.field + kUnitPopupOffset);
    }
    for (const SizeLevel& l : kSizeLevels) {
        RequirePane<LEditText>(l.field);
        RequirePane<LStdPopupMenu>(l.popup);
    }
    for (PaneIDT id : {kPaneGapRow, kPaneGapColumn, kPaneGapKind, kPaneGapExtra1, kPaneGapExtra2, kPaneStylePage,
                       kPaneFontSet, kPaneArrowKind, kPaneSumShape, kPaneIntegralShape, kPaneSpaceKind,
                       kPaneSpaceKindShift, kPaneSpaceKindCtrl, kPaneBoldStrokeKind})
        RequirePane<LStdPopupMenu>(id);

    // Fonts: the installed fonts (OpenType faces by full name) and the blank
    // item for a missing font.
    std::vector<std::string> fonts = fontMenuItems();
    fonts.push_back(kBlankFontItem);
    for (int i = 0; i < kStyleRowsPerPage; ++i) {
        auto* p = RequirePane<LStdPopupMenu>(kPaneFirstStyleFont + i);
        p->SetItems(fonts);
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
    for (PaneIDT id :
         {PaneIDT(1134), PaneIDT(1135), PaneIDT(1138), PaneIDT(2134), PaneIDT(2135), PaneIDT(2138), kPaneGapBit1,
          kPaneGapBit2, kPaneSizeBit0, PaneIDT(4016), PaneIDT(4017), PaneIDT(4018), PaneIDT(4019)})
        enable(FindPane(id), false);
    for (PaneIDT id = kPaneFirstSizeSwitch; id < kPaneFirstSizeSwitch + 5; ++id) enable(FindPane(id), false);
    if (LPane* fontMenu = FindPane(kPaneFontMenuOption)) fontMenu->Disable();

    // The spacing fields' limits, and each length field linked to its unit pop-up.
    for (const SpacingField& f : kSpacingFields) {
        auto* field = dynamic_cast<HUnitEditText*>(FindPane(f.field));
        if (!field) continue;
        const SpacingFieldLimit limit = SpacingFieldLimitOf(f.field);
        field->SetMinimum(limit.minimum);
        field->SetMaximum(limit.maximum);
        field->mNegativesAllowed = limit.minimum < 0;
        field->SetPopMenu(pane<LStdPopupMenu>(*this, f.field + kUnitPopupOffset));
    }
    for (const SizeLevel& l : kSizeLevels)
        if (auto* field = dynamic_cast<HUnitEditText*>(FindPane(l.field)))
            field->SetPopMenu(pane<LStdPopupMenu>(*this, l.popup));

    // The diagrams and samples: drawn by the engine with the settings as edited.
    if (auto* diagram = SpacingDiagram()) {
        diagram->SetViewIndex(1); // the first group until another is chosen
        diagram->SetPictureSource([this](int group) {
            return SettingsSample(SampleKind::SpacingGroup, group, PreviewSettings(), kSampleRate);
        });
    }
    if (auto* first = pane<HPictureView>(*this, kPaneFirstPicture)) {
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
        for (LPane* p : v->GetSubPanes()) {
            if (auto* field = dynamic_cast<HUnitEditText*>(p))
                if (auto* edit = qobject_cast<QLineEdit*>(field->GetWidget()))
                    QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { RefreshPreviews(); });
            if (auto* sub = dynamic_cast<LView*>(p)) follow(sub);
        }
    };
    follow(this);

    SetDestination(nullptr);
}

void CEqPreferenceDialog::RefreshPreviews() {
    if (mLoading) return;
    for (HPictureView* v : {SpacingDiagram(), SizeDiagram(), pane<HPictureView>(*this, kPaneFirstPicture)})
        if (v) v->PictureChanged();
}

HPictureView* CEqPreferenceDialog::PanelPicture(int panel) {
    auto* panels = dynamic_cast<LMultiPanelView*>(FindPane(kPanelSwitchPane));
    LView* view = panels ? panels->GetPanel(panel) : nullptr;
    return view ? dynamic_cast<HPictureView*>(view->FindPaneByID(kPaneDiagram)) : nullptr;
}

HPictureView* CEqPreferenceDialog::SpacingDiagram() { return PanelPicture(kSpacingTab); }
HPictureView* CEqPreferenceDialog::SizeDiagram() { return PanelPicture(kSizesTab); }

EqStyleSettings CEqPreferenceDialog::PreviewSettings() {
    const EqStyleSettings kept = mWork;
    EqStyleSettings shown = ReadBack();
    mWork = kept;
    return shown;
}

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
    mDestination = destination;
    CEqn* eqn = destination ? StyleSetEquation(*destination) : nullptr;
    if (eqn) {
        mWork = EqStyleSettings::FromEquation(*eqn);
        mBase = eqn->eq_get_size_full();
    } else {
        mDestination = nullptr;
        mWork = EqStyleSettings::FromDefaults();
        mBase = std::max(CEqn::eq_get_value(mWork.sizes[0], 0.0f), 1.0f);
    }
    mOpening = mWork;
    mApplied = false;
    LoadSpacing(mWork.spacing, mWork.gaps);
    LoadStyles(mWork.styles);
    LoadSizes(mWork.sizes);
    SaveRevert();
    SetDialogPrefsValues();
}

void CEqPreferenceDialog::SetSilently(PaneIDT id, std::int32_t value) {
    const bool was = mLoading;
    mLoading = true;
    if (LPane* p = FindPane(id)) p->SetValue(value);
    mLoading = was;
}

void CEqPreferenceDialog::LoadSpacing(const HUnit* spacing, const int8_t (*gaps)[EQ_GAP_COLUMNS]) {
    const bool was = mLoading;
    mLoading = true;
    std::copy(spacing, spacing + EQ_SPACE_ENTRIES, mWork.spacing);
    for (const SpacingField& f : kSpacingFields) {
        const HUnit& u = mWork.spacing[f.entry];
        pane<LEditText>(*this, f.field)->SetDescriptor(UnitFieldText(u.value(), u.unit()));
        pane<LStdPopupMenu>(*this, f.field + kUnitPopupOffset)->SetValue(u.unit());
    }
    LoadGaps(gaps);
    SetSilently(kPaneBoldStrokeKind, std::int32_t(mWork.spacing[kEntryBoldStrokeKind].value()));
    SetSilently(kPaneTabStops, mWork.spacing[kEntryTabStops].value() == 1.0f);
    const bool barGap = mWork.spacing[kEntryFractionBarGap].value() == 1.0f;
    SetSilently(kPaneFractionBarGap, barGap);
    enable(FindPane(kPaneFractionBarGapField), barGap);
    enable(FindPane(kPaneFractionBarGapField + kUnitPopupOffset), barGap);
    SetSilently(kPaneFenceSteps, mWork.spacing[kEntryFenceSteps].value() == 1.0f);
    mLoading = was;
}

void CEqPreferenceDialog::LoadGaps(const int8_t (*gaps)[EQ_GAP_COLUMNS]) {
    std::memcpy(mWork.gaps, gaps, sizeof mWork.gaps);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(mWork.gaps);
    SetSilently(kPaneGapRow, 1);
    SetSilently(kPaneGapColumn, 1);
    SetSilently(kPaneGapKind, GetMenuIndexFromSpaceKind(char(bytes[0])));
    SetSilently(kPaneGapExtra1, GetMenuIndexFromSpaceKind(char(bytes[kGapExtraKind1])));
    SetSilently(kPaneGapExtra2, GetMenuIndexFromSpaceKind(char(bytes[kGapExtraKind2])));
    for (int j = 0; j < kGapSwitchCount; ++j) SetSilently(kPaneFirstSizeSwitch + j, bytes[kGapFirstSwitch + j] != 1);
    const std::uint8_t bits = bytes[kGapBits];
    SetSilently(kPaneSizeBit0, (bits & 1) != 0);
    SetSilently(kPaneGapBit1, (bits & 2) != 0);
    SetSilently(kPaneGapBit2, (bits & 4) != 0);
    SetSilently(kPaneGapBit3, (bits & 8) != 0);
}

void CEqPreferenceDialog::LoadStyles(const STYLE_TABLE* styles) {
    std::memcpy(mWork.styles, styles, sizeof mWork.styles);
    auto* page = pane<LStdPopupMenu>(*this, kPaneStylePage);
    int item = page ? page->GetValue() : 1;
    ShowStylePage(item >= 1 && item <= kStylePages ? item - 1 : 0);
}

void CEqPreferenceDialog::ShowStylePage(int page) {
    const bool was = mLoading;
    mLoading = true;
    mStylePage = page;
    for (int i = 0; i < kStyleRowsPerPage; ++i) {
        const STYLE_TABLE& s = mWork.styles[page * kStyleRowsPerPage + i];
        auto* font = pane<LStdPopupMenu>(*this, kPaneFirstStyleFont + i);
        std::string name = pstr_get(s.m_FontName);
        std::int16_t flags = s.m_Face;
        // A product font with a face is the OpenType face of that full name.
        if (flags != 0 && name.compare(0, 2, "QN") == 0 && isOpenType(name)) {
            name = productFullName(name, flags);
            flags = 0;
        }
        // A family with face bits: the installed face of that full name, when there is one.
        if (flags != 0 || !isInstalledFont(name)) {
            std::string full = name;
            std::int16_t f = flags;
            if (qn_layout::expand_otf_name(full, f)) {
                name = full;
                flags = f;
            }
        }
        int item = font->FindItem(name);
        if (!item && isOpenType(name)) {
            // A full name the menu lacks: its family with the face bits.
            std::string family = name;
            std::int16_t f = flags;
            qn_layout::simplify_otf_name(family, f);
            if (int found = font->FindItem(family)) {
                item = found;
                name = family;
                flags = f;
            }
        }
        font->SetItemText(font->CountItems(), item ? std::string(kBlankFontItem) : missingFontItem(name));
        font->SetValue(item ? item : font->CountItems());
        const bool boxes = page == 0 && faceBoxesApply(name);
        pane<LControl>(*this, kPaneFirstStyleBold + i)->SetValue(flags & 1);
        pane<LControl>(*this, kPaneFirstStyleItalic + i)->SetValue((flags >> 1) & 1);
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
    for (int n = 1; n <= kFontSetCount && set == kFontSetDocument; ++n) {
        std::uint8_t names[EQ_FONT_SLOTS][EQ_FONT_CELL] = {};
        if (!fontSet(n, names)) continue;
        EqStyleSettings probe = mWork;
        std::memcpy(probe.fonts, names, sizeof probe.fonts);
        if (SameFontTable(probe, mWork)) set = n;
    }
    SetSilently(kPaneFontSet, set);
    SetSilently(kPaneCapitalWords, mWork.noUCVarForWord & 1);
    SetSilently(kPaneSumShape, mWork.sumIdx);
    SetSilently(kPaneIntegralShape, mWork.intIdx);
    SetSilently(kPaneVectorAccent, mWork.useGlyphVector & 1);
    SetSilently(kPaneSpaceKind, GetMenuIndexFromSpaceKind(char(CEqPref::sKindOfSpace)));
    SetSilently(kPaneSpaceKindShift, GetMenuIndexFromSpaceKind(char(CEqPref::sKindOfSpace_Shift)));
    SetSilently(kPaneSpaceKindCtrl, GetMenuIndexFromSpaceKind(char(CEqPref::sKindOfSpace_Ctrl)));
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
    put(kPaneArrowSpread, "Spread " + std::to_string(p[kArrowP0].y - p[kArrowP4].y));
    put(kPaneArrowDivisor, "1/" + std::to_string(g.m_Ratio));
    ShowArrowPreview(&g, p);
}

void CEqPreferenceDialog::ShowArrowPreview(const GLYPH* glyph, const GLYPH_POINT* points) {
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
    for (const SpacingField& f : kSpacingFields) {
        const char unit = unitOf(*this, f.field + kUnitPopupOffset);
        float value = 0;
        if (ParseUnitField(pane<LEditText>(*this, f.field)->GetDescriptor(), unit, value))
            mWork.spacing[f.entry] = HUnit(unit, value);
        else
            mWork.spacing[f.entry] = CEqn::m_FactoryEqDefineSpaceTbl[f.entry]; // an empty field: the factory entry
    }
}

void CEqPreferenceDialog::ReadGaps() {
    auto* bytes = reinterpret_cast<std::uint8_t*>(mWork.gaps);
    bytes[kGapExtraKind1] =
        std::uint8_t(GetSpaceKindFromMenuIndex(short(pane<LControl>(*this, kPaneGapExtra1)->GetValue())));
    bytes[kGapExtraKind2] =
        std::uint8_t(GetSpaceKindFromMenuIndex(short(pane<LControl>(*this, kPaneGapExtra2)->GetValue())));
    for (int j = 0; j < kGapSwitchCount; ++j) {
        auto* c = pane<LControl>(*this, kPaneFirstSizeSwitch + j);
        bytes[kGapFirstSwitch + j] = c && c->GetValue() ? 0 : 1;
    }
    auto bit = [&](PaneIDT id, std::uint8_t mask) -> std::uint8_t {
        auto* c = pane<LControl>(*this, id);
        return c && c->GetValue() ? mask : 0;
    };
    bytes[kGapBits] = bit(kPaneSizeBit0, 1) | bit(kPaneGapBit1, 2) | bit(kPaneGapBit2, 4) | bit(kPaneGapBit3, 8);
}

void CEqPreferenceDialog::ReadStylePage() {
    if (mStylePage != 0) return; // the further pages are shown only
    for (int i = 0; i < kStyleRowsPerPage; ++i) {
        STYLE_TABLE& s = mWork.styles[i];
        auto* font = pane<LStdPopupMenu>(*this, kPaneFirstStyleFont + i);
        const std::string name = font->GetItemText(font->GetValue());
        // A font that is not in the menu shows the last item and keeps its name.
        if (font->GetValue() != font->CountItems() && !name.empty() && name.size() < sizeof s.m_FontName)
            pstr_set(s.m_FontName, name);
        s.m_Face = std::int16_t((pane<LControl>(*this, kPaneFirstStyleBold + i)->GetValue() ? 1 : 0) |
                                (pane<LControl>(*this, kPaneFirstStyleItalic + i)->GetValue() ? 2 : 0));
    }
}

void CEqPreferenceDialog::ReadSizes() {
    for (int i = 0; i < kSizeLevelCount; ++i) {
        const char unit = unitOf(*this, kSizeLevels[i].popup);
        float value = 0;
        if (ParseUnitField(pane<LEditText>(*this, kSizeLevels[i].field)->GetDescriptor(), unit, value))
            mWork.sizes[i] = HUnit(unit, value);
        else
            mWork.sizes[i] = CEqn::m_FactoryEqDefineSizeTbl[i];
    }
}

EqStyleSettings CEqPreferenceDialog::ReadBack() {
    ReadSizes();
    ReadStylePage();
    ReadSpacing();
    ReadGaps();
    return mWork;
}

EqStyleSettings CEqPreferenceDialog::Target() {
    EqStyleSettings t = ReadBack();
    auto* set = pane<LControl>(*this, kPaneFontSet);
    const int item = set ? set->GetValue() : kFontSetDocument;
    if (item >= 1 && item <= kFontSetCount) {
        std::uint8_t names[EQ_FONT_SLOTS][EQ_FONT_CELL] = {};
        if (fontSet(item, names)) std::memcpy(t.fonts, names, sizeof t.fonts);
    }
    // A preset arrow head chosen: both heads take it, each when it reads.
    auto* kind = pane<LControl>(*this, kPaneArrowKind);
    if (const int arrow = kind ? kind->GetValue() : kArrowKindCustom; arrow >= kFirstArrowPresetItem) {
        GLYPH g{};
        GLYPH_POINT p[EQ_ARROW_POINTS]{};
        if (ReadArrowPreset(arrow, false, g, p)) {
            t.leftArrow = g;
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
    for (std::size_t i = 0; i < kOptionCount; ++i) mRevert[i] = option(kOptions[i].setting);
    for (std::size_t i = 0; i < kOtherCount; ++i) mRevert[kOptionCount + i] = option(kOtherSettings[i]);
}

void CEqPreferenceDialog::Revert() {
    for (std::size_t i = 0; i < kOptionCount; ++i) setOption(kOptions[i].setting, mRevert[i]);
    for (std::size_t i = 0; i < kOtherCount; ++i) setOption(kOtherSettings[i], mRevert[kOptionCount + i]);
    if (mApplied && mDestination) ApplyStyleSettings(*mDestination, mOpening);
}

void CEqPreferenceDialog::Apply() {
    EqStyleSettings t = Target();
    if (mDestination && ApplyStyleSettings(*mDestination, t)) mApplied = true;
}

void CEqPreferenceDialog::FactoryTables() {
    const EqStyleSettings f = EqStyleSettings::FromFactory();
    mBase = std::max(CEqn::eq_get_value(f.sizes[0], 0.0f), 1.0f);
    LoadSpacing(f.spacing, f.gaps);
    LoadStyles(f.styles);
    LoadSizes(f.sizes);
    for (const OptionRow& r : kOptions) setOption(r.setting, factoryOf(r.setting));
    for (const char* key : kOtherSettings) setOption(key, factoryOf(key));
    mWork.sumIdx = f.sumIdx;
    mWork.intIdx = f.intIdx;
    mWork.useGlyphVector = kFactoryVectorAccent;
    mWork.noUCVarForWord = 0;
    std::memcpy(mWork.fonts, f.fonts, sizeof mWork.fonts);
    mWork.leftArrow = f.leftArrow;
    mWork.rightArrow = f.rightArrow;
    std::memcpy(mWork.leftArrowTbl, f.leftArrowTbl, sizeof mWork.leftArrowTbl);
    std::memcpy(mWork.rightArrowTbl, f.rightArrowTbl, sizeof mWork.rightArrowTbl);
    SetSilently(kPaneArrowKind, kArrowKindCustom);
    EnableArrowButtons(true);
    SetDialogPrefsValues();
}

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
    if (message == msg_UnitFieldTarget) {
        if (ioParam && !mLoading) FieldTargeted(static_cast<HUnitEditText*>(ioParam)->GetPaneID());
        return;
    }
    std::int32_t value = ioParam ? *static_cast<std::int32_t*>(ioParam) : 0;
    if (!mLoading) {
        for (const OptionRow& r : kOptions)
            if (message == r.pane) setOption(r.setting, std::uint8_t(value));
        if (message == kPaneCursorOrderFirst && value) setOption(qn_settings::kCursorMove, kFactoryCursorMove);
        if (message == kPaneCursorOrderSecond && value) setOption(qn_settings::kCursorMove, kSecondCursorMove);
        if (SpacingMessage(message) || GapMessage(message) || StyleMessage(message) || SizeMessage(message) ||
            ArrowMessage(message)) {
            RefreshPreviews();
            return;
        }
    }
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
        t.MakeDefaults(!kind || kind->GetValue() != kArrowKindNone);
        if (mDestination && ApplyStyleSettings(*mDestination, t)) mApplied = true;
        return;
    }
    case kPaneTabs:
        enable(FindPane(msg_SetAsDefault), value != kOptionsTab);
        enable(FindPane(msg_UseDefault), value != kOptionsTab);
        FocusFirstField(value);
        break;
    default: break;
    }
    LDialogBox::ListenToMessage(message, ioParam);
}

void CEqPreferenceDialog::Show() {
    LDialogBox::Show();
    // Opened at the panel it was left at, the dialog gets no tab change that would focus a field.
    if (LPane* tabs = FindPane(kPaneTabs)) FocusFirstField(tabs->GetValue());
}

void CEqPreferenceDialog::FocusFirstField(int tab) {
    if (tab == kSpacingTab) {
        if (auto* selector = pane<CEqPrefSpaceAddition>(*this, kPaneSpacingGroups)) selector->SetFocusWithPrevIndex();
    } else if (tab == kSizesTab) {
        if (auto* field = pane<LEditText>(*this, kSizeLevels[0].field)) field->SelectAll();
    }
}

// ---- the panels' messages ----

void CEqPreferenceDialog::SwitchTargetFromOutside(int group) {
    LPane* first = FindPane(kPaneFirstPicture);
    if (group == kGapRuleGroup) {
        // The gap rules have no length fields: the chosen row's picture is shown instead.
        auto* row = pane<LControl>(*this, kPaneGapRow);
        ShowSpacingDiagram(kGapRowPictures + (row ? row->GetValue() : 1));
        if (first) first->Show();
        return;
    }
    if (first) first->Hide();
    if (group < 1 || group > kGapRuleGroup) group = 1;
    ShowSpacingDiagram(group);
    if (auto* field = pane<LEditText>(*this, FirstFieldOfGroup(group))) field->SelectAll();
}

void CEqPreferenceDialog::FieldTargeted(PaneIDT id) {
    if (const SpacingField* f = SpacingFieldOfMessage(id); f && f->field == id) ShowSpacingDiagram(f->group);
    if (id == kPaneBaselineShare || id == kPaneStandardAscent || id == kPaneStandardDescent) KeepSharesConsistent(id);
    // Levels 8 to 10 only show their numbers.
    for (int level = 0; level < kSizeLevelsWithDiagram; ++level)
        if (kSizeLevels[level].field == id) {
            ShowSizeDiagram(level);
            ShowSizeConversion(level);
        }
}

void CEqPreferenceDialog::KeepSharesConsistent(PaneIDT focused) {
    auto* share = pane<HUnitEditText>(*this, kPaneBaselineShare);
    auto* ascent = pane<HUnitEditText>(*this, kPaneStandardAscent);
    auto* descent = pane<HUnitEditText>(*this, kPaneStandardDescent);
    if (!share || !ascent || !descent) return;
    // An empty field counts as 0; A rounds half away from zero.
    const float a = share->GetValueFromText();
    const std::int32_t ar = std::int32_t(std::lround(a));
    const bool was = mLoading;
    mLoading = true;
    switch (focused) {
    case kPaneBaselineShare:
        if (ascent->GetValueFromText() > float(kWholeShare) - a) ascent->SetValue(kWholeShare - ar);
        if (descent->GetValueFromText() > a) descent->SetValue(ar);
        break;
    case kPaneStandardAscent: ascent->SetMaximum(kWholeShare - ar); break;
    case kPaneStandardDescent:
        if (descent->GetValueFromText() > a) descent->SetValue(ar);
        descent->SetMaximum(ar);
        break;
    default: break;
    }
    mLoading = was;
}

bool CEqPreferenceDialog::SpacingMessage(MessageT message) {
    if (message == kPaneSpacingGroups) {
        if (auto* c = pane<LControl>(*this, kPaneSpacingGroups)) SwitchTargetFromOutside(c->GetValue());
        return false; // the nested panels follow it too
    }
    auto value = [&](PaneIDT id) { return pane<LControl>(*this, id)->GetValue(); };
    switch (message) {
    case kPaneBoldStrokeKind: mWork.spacing[kEntryBoldStrokeKind].set_value(float(value(message))); return true;
    case kPaneTabStops: mWork.spacing[kEntryTabStops].set_value(value(message) ? 1.0f : 0.0f); return true;
    case kPaneFenceSteps: mWork.spacing[kEntryFenceSteps].set_value(value(message) ? 1.0f : 0.0f); return true;
    case kPaneFractionBarGap: {
        const bool on = value(message) != 0;
        mWork.spacing[kEntryFractionBarGap].set_value(on ? 1.0f : 0.0f);
        enable(FindPane(kPaneFractionBarGapField), on);
        enable(FindPane(kPaneFractionBarGapField + kUnitPopupOffset), on);
        return true;
    }
    default: break;
    }
    const SpacingField* f = SpacingFieldOfMessage(message);
    if (!f || message != MessageT(f->field + kUnitPopupOffset)) return f != nullptr;
    // A unit changed: the number is converted so that the length stays.
    HUnit& u = mWork.spacing[f->entry];
    auto* field = pane<LEditText>(*this, f->field);
    float number = 0;
    if (ParseUnitField(field->GetDescriptor(), u.unit(), number)) u.set_value(number);
    u.convert_unit(unitOf(*this, message), mBase);
    const bool was = mLoading;
    mLoading = true;
    field->SetDescriptor(UnitFieldText(u.value(), u.unit()));
    mLoading = was;
    return true;
}

bool CEqPreferenceDialog::GapMessage(MessageT message) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(mWork.gaps);
    const int row = pane<LControl>(*this, kPaneGapRow)->GetValue() - 1;
    const int column = pane<LControl>(*this, kPaneGapColumn)->GetValue() - 1;
    // Only the cells can be chosen: the bytes after them have controls of their own.
    const bool cell = row >= 0 && row < kGapCellRows && column >= 0 && column < kGapCellColumns;
    switch (message) {
    case kPaneGapRow: ShowSpacingDiagram(kGapRowPictures + row + 1); [[fallthrough]];
    case kPaneGapColumn:
        if (cell) SetSilently(kPaneGapKind, GetMenuIndexFromSpaceKind(char(bytes[kGapCellColumns * row + column])));
        return true;
    case kPaneGapKind:
        if (cell)
            bytes[kGapCellColumns * row + column] =
                std::uint8_t(GetSpaceKindFromMenuIndex(short(pane<LControl>(*this, kPaneGapKind)->GetValue())));
        return true;
    case kPaneGapExtra1:
    case kPaneGapExtra2:
    case kPaneGapBit1:
    case kPaneGapBit2:
    case kPaneGapBit3: return true; // read back with the table
    default: return false;
    }
}

bool CEqPreferenceDialog::StyleMessage(MessageT message) {
    if (message == kPaneStylePage) {
        ReadStylePage();
        const int item = pane<LControl>(*this, kPaneStylePage)->GetValue();
        ShowStylePage(item >= 1 && item <= kStylePages ? item - 1 : 0);
        return true;
    }
    if (message == kPaneCapitalWords) {
        mWork.noUCVarForWord = std::uint16_t(pane<LControl>(*this, kPaneCapitalWords)->GetValue() & 1);
        return true;
    }
    if (message == kPaneFontSet) return true;
    if (message >= kPaneFirstStyleFont && message < kPaneFirstStyleFont + kStyleRowsPerPage) {
        // A font chosen: the record takes its name; an OpenType face has its face in the name.
        const int row = int(message - kPaneFirstStyleFont);
        const int item = pane<LControl>(*this, kPaneStylePage)->GetValue();
        const int page = item >= 1 && item <= kStylePages ? item - 1 : 0;
        STYLE_TABLE& s = mWork.styles[page * kStyleRowsPerPage + row];
        auto* font = pane<LStdPopupMenu>(*this, PaneIDT(message));
        const std::string name = font->GetItemText(font->GetValue());
        if (font->GetValue() != font->CountItems() && !name.empty() && name.size() < sizeof s.m_FontName)
            pstr_set(s.m_FontName, name);
        auto* bold = pane<LControl>(*this, kPaneFirstStyleBold + row);
        auto* italic = pane<LControl>(*this, kPaneFirstStyleItalic + row);
        const bool was = mLoading;
        mLoading = true;
        if (faceBoxesApply(name)) {
            enable(bold, true);
            enable(italic, true);
            bold->SetValue(s.m_Face & 1);
            italic->SetValue((s.m_Face >> 1) & 1);
        } else {
            enable(bold, false);
            enable(italic, false);
            bold->SetValue(0);
            italic->SetValue(0);
        }
        mLoading = was;
        return true;
    }
    return message >= kPaneFirstStyleFont && message < kPaneFirstStyleItalic + kStyleRowsPerPage &&
           message != kPaneStylePage; // rows are read back with the page
}

void CEqPreferenceDialog::ShowSizeConversion(int level) {
    auto* line = FindPane(kPaneSizeConversion);
    if (!line || level < 0) return;
    const char unit = unitOf(*this, kSizeLevels[level].popup);
    const char fullUnit = unitOf(*this, kSizeLevels[0].popup);
    float v = 0;
    ParseUnitField(pane<LEditText>(*this, kSizeLevels[level].field)->GetDescriptor(), unit, v);
    HUnit w(unit, v);
    w.convert_unit(fullUnit, mBase);
    char a[4], b[4], text[96];
    HUnit(unit, 0).get_unit_string(a);
    HUnit(fullUnit, 0).get_unit_string(b);
    std::snprintf(text, sizeof text, "%.3g %s = %.3g %s", double(v), a, double(w.value()), b);
    line->SetDescriptor(text);
}

bool CEqPreferenceDialog::SizeMessage(MessageT message) {
    const int level = SizeLevelOfPopup(PaneIDT(message));
    if (level < 0) {
        for (int i = 0; i < kSizeLevelCount; ++i)
            if (MessageT(kSizeLevels[i].field) == message) return true;
        return message == kPaneSizeBit0 || (message >= kPaneFirstSizeSwitch && message < kPaneFirstSizeSwitch + 8);
    }
    HUnit& u = mWork.sizes[level];
    auto* field = pane<LEditText>(*this, kSizeLevels[level].field);
    const char unit = unitOf(*this, PaneIDT(message));
    if (level == 0 && unit == kUnitPercent) {
        // The full size is a length of its own, never a per cent.
        SysBeep();
        SetSilently(PaneIDT(message), u.unit());
        return true;
    }
    float number = 0;
    if (ParseUnitField(field->GetDescriptor(), u.unit(), number)) u.set_value(number);
    // Every level keeps its length when its unit changes, level 10 included.
    const float reference = std::max(CEqn::eq_get_value(mWork.sizes[0], 0.0f), 1.0f);
    u.convert_unit(unit, level == 0 ? mBase : reference);
    const bool was = mLoading;
    mLoading = true;
    field->SetDescriptor(UnitFieldText(u.value(), u.unit()));
    mLoading = was;
    if (level == 0) setOption(qn_settings::kFontSizeUnit, std::uint8_t(unit));
    ShowSizeConversion(level);
    return true;
}

void CEqPreferenceDialog::ArrowButton(int button) {
    GLYPH& L = mWork.leftArrow;
    GLYPH& R = mWork.rightArrow;
    GLYPH_POINT* l = mWork.leftArrowTbl;
    GLYPH_POINT* r = mWork.rightArrowTbl;
    bool refused = false;
    switch (button) {
    case 0: // taller
        if (std::uint32_t(L.m_Height) > std::uint32_t(kMaxArrowHeight))
            refused = true;
        else {
            L.m_Height += 2, l[kArrowP0].y += 1, l[kArrowP1].y += 2, l[kArrowP2].y += 1, l[kArrowP4].y += 1;
            R.m_Height += 2, r[kArrowP0].y += 1, r[kArrowP2].y += 1, r[kArrowP3].y += 2, r[kArrowP4].y += 1;
        }
        break;
    case 1: // shorter
        if (std::uint32_t(L.m_Height) >> 1 <= std::uint32_t(l[kArrowP0].y - l[kArrowP2].y))
            refused = true;
        else {
            L.m_Height -= 2, l[kArrowP0].y -= 1, l[kArrowP1].y -= 2, l[kArrowP2].y -= 1, l[kArrowP4].y -= 1;
            R.m_Height -= 2, r[kArrowP0].y -= 1, r[kArrowP2].y -= 1, r[kArrowP3].y -= 2, r[kArrowP4].y -= 1;
        }
        break;
    case 2: // barb left
        if (l[kArrowP1].x <= 0)
            refused = true;
        else
            l[kArrowP1].x -= 1, l[kArrowP3].x -= 1, r[kArrowP1].x += 1, r[kArrowP3].x += 1;
        break;
    case 3: // barb right
        if (l[kArrowP1].x > kMaxArrowX)
            refused = true;
        else
            l[kArrowP1].x += 1, l[kArrowP3].x += 1, r[kArrowP1].x -= 1, r[kArrowP3].x -= 1;
        break;
    case 4: // tip left
        if (l[kArrowP0].x < 2)
            refused = true;
        else
            l[kArrowP0].x -= 1, l[kArrowP4].x -= 1, r[kArrowP0].x += 1, r[kArrowP4].x += 1;
        break;
    case 5: // tip right
        if (l[kArrowP0].x > kMaxArrowX)
            refused = true;
        else
            l[kArrowP0].x += 1, l[kArrowP4].x += 1, r[kArrowP0].x -= 1, r[kArrowP4].x -= 1;
        break;
    case 6: // narrower
        if (l[kArrowP0].y >= l[kArrowP1].y)
            refused = true;
        else
            l[kArrowP0].y += 1, l[kArrowP4].y -= 1, r[kArrowP0].y -= 1, r[kArrowP4].y += 1;
        break;
    case 7: // wider
        if (l[kArrowP0].y <= l[kArrowP4].y + 2)
            refused = true;
        else
            l[kArrowP0].y -= 1, l[kArrowP4].y += 1, r[kArrowP0].y += 1, r[kArrowP4].y -= 1;
        break;
    case 8:
        if (L.m_Ratio < 2)
            refused = true;
        else
            L.m_Ratio -= 1;
        break;
    case 9:
        if (L.m_Ratio > kMaxArrowDivisor - 1)
            refused = true;
        else
            L.m_Ratio += 1;
        break;
    default: return;
    }
    if (refused) SysBeep();
    if (!refused && button >= 2 && button <= 5) {
        L.m_Width = std::max(l[kArrowP0].x, l[kArrowP1].x);
        const std::int32_t m = std::min(r[kArrowP0].x, r[kArrowP1].x);
        if (m != 0)
            for (int i = 0; i < EQ_ARROW_POINTS; ++i) r[i].x -= m;
        R.m_Width = r[kArrowP2].x;
    }
    if (button >= 8) R.m_Ratio = L.m_Ratio;
    ShowArrowValues(L, l);
}

bool CEqPreferenceDialog::ArrowMessage(MessageT message) {
    auto value = [&](PaneIDT id) { return pane<LControl>(*this, id)->GetValue(); };
    if (message >= kPaneFirstArrowButton && message < kPaneFirstArrowButton + kArrowButtonCount) {
        ArrowButton(int(message - kPaneFirstArrowButton));
        return true;
    }
    switch (message) {
    case kPaneArrowKind: {
        // The document's own head can be shaped; a preset is shown and reaches the document on OK or Apply.
        const int item = value(kPaneArrowKind);
        EnableArrowButtons(item == kArrowKindCustom);
        GLYPH preset{};
        GLYPH_POINT points[EQ_ARROW_POINTS]{};
        if (item == kArrowKindCustom)
            ShowArrowValues(mWork.leftArrow, mWork.leftArrowTbl);
        else if (item >= kFirstArrowPresetItem && ReadArrowPreset(item, false, preset, points))
            ShowArrowValues(preset, points);
        else
            ShowArrowPreview(nullptr, nullptr);
        return true;
    }
    case kPaneSumShape:
        mWork.sumIdx = std::uint16_t(value(message));
        ShowSignSamples();
        return true;
    case kPaneIntegralShape:
        mWork.intIdx = std::uint16_t(value(message));
        ShowSignSamples();
        return true;
    case kPaneVectorAccent: mWork.useGlyphVector = std::uint16_t(value(message) & 1); return true;
    case kPaneSpaceKind:
        setOption(qn_settings::kKindOfSpace, std::uint8_t(GetSpaceKindFromMenuIndex(short(value(message)))));
        return true;
    case kPaneSpaceKindShift:
        setOption(qn_settings::kKindOfSpaceShift, std::uint8_t(GetSpaceKindFromMenuIndex(short(value(message)))));
        return true;
    case kPaneSpaceKindCtrl:
        setOption(qn_settings::kKindOfSpaceCtrl, std::uint8_t(GetSpaceKindFromMenuIndex(short(value(message)))));
        return true;
    default: return false;
    }
}

LPane* MakePreferenceDialog(const PaneSpec& s, BuildContext& c) { return MakeModalDialog<CEqPreferenceDialog>(s, c); }
