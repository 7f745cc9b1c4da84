// The preference dialog's panels: the messages of the spacing, gap, style,
// size and arrow panels, and the fields they keep consistent.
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
using qn::prefdialog::kArrowP0;
using qn::prefdialog::kArrowP1;
using qn::prefdialog::kArrowP2;
using qn::prefdialog::kArrowP3;
using qn::prefdialog::kArrowP4;
using qn::prefdialog::kMaxArrowHeight;
using qn::prefdialog::kMaxArrowX;
using qn::prefdialog::pane;
using qn::prefdialog::setOption;
using qn::prefdialog::unitOf;

} // namespace

// ---- the panels' messages ----

void CEqPreferenceDialog::SwitchTargetFromOutside(int group) {
    // This picture is visible for the gap rules only; choosing one of the other groups hides it
    // again.
    LPane* first = FindPane(kPaneFirstPicture);
    if (group == kGapRuleGroup) {
        // The gap rules have no length fields: the chosen row's picture is shown instead.
        auto* row = pane<LControl>(*this, kPaneGapRow);
        // Rows count from 1, and a missing row control is taken as row 1.
        ShowSpacingDiagram(kGapRowPictures + (row ? row->GetValue() : 1));
        if (first) first->Show();
        return;
    }
    if (first) first->Hide();
    // A number outside the known groups falls back to group 1. The gap rules have already returned
    // above, so what follows always deals with a group of length fields.
    if (group < 1 || group > kGapRuleGroup) group = 1;
    ShowSpacingDiagram(group);
    if (auto* field = pane<LEditText>(*this, FirstFieldOfGroup(group))) field->SelectAll();
}

// Brings the pictures and limits in line with the field that was just entered. The three tests are
// independent of each other, and a number that matches none of them changes nothing.
void CEqPreferenceDialog::FieldTargeted(PaneIDT id) {
    // SpacingFieldOfMessage also answers for a field's unit popup, so the field number is compared
    // again to react to the field alone.
    if (const SpacingField* f = SpacingFieldOfMessage(id); f && f->field == id) ShowSpacingDiagram(f->group);
    if (id == kPaneBaselineShare || id == kPaneStandardAscent || id == kPaneStandardDescent) KeepSharesConsistent(id);
    // Levels 8 to 10 only show their numbers.
    for (int level = 0; level < kSizeLevelsWithDiagram; ++level)
        if (kSizeLevels[level].field == id) {
            ShowSizeDiagram(level);
            ShowSizeConversion(level);
        }
}

// Keeps the ascent within kWholeShare minus the baseline share, and the descent within the share
// itself. With a share of 30, the descent may reach 30 and the ascent kWholeShare - 30. Which of
// the other fields is corrected or given a new maximum depends on the field in use.
void CEqPreferenceDialog::KeepSharesConsistent(PaneIDT focused) {
    auto* share = pane<HUnitEditText>(*this, kPaneBaselineShare);
    auto* ascent = pane<HUnitEditText>(*this, kPaneStandardAscent);
    auto* descent = pane<HUnitEditText>(*this, kPaneStandardDescent);
    if (!share || !ascent || !descent) return;
    // An empty field counts as 0; A rounds half away from zero.
    const float a = share->GetValueFromText();
    const std::int32_t ar = std::int32_t(std::lround(a));
    const bool was = mLoading;
    // mLoading is put back to its earlier value instead of being cleared, so a call made while it
    // is already set leaves it set.
    mLoading = true;
    switch (focused) {
    case kPaneBaselineShare:
        if (ascent->GetValueFromText() > float(kWholeShare) - a) ascent->SetValue(kWholeShare - ar);
        // The comparison uses the exact share, the correction the rounded one: with a share of
        // 30.4 a descent of 31 becomes 30.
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

// Stores a change from the spacing panel in mWork.spacing and tells whether the message belonged
// to this panel. The group selector is the exception: it is acted on here but still answered with
// false.
bool CEqPreferenceDialog::SpacingMessage(MessageT message) {
    if (message == kPaneSpacingGroups) {
        if (auto* c = pane<LControl>(*this, kPaneSpacingGroups)) SwitchTargetFromOutside(c->GetValue());
        return false; // the nested panels follow it too
    }
    // A message carries the number of the pane that sent it, so value(message) reads the sender.
    // The pane must exist and be an LControl.
    auto value = [&](PaneIDT id) { return pane<LControl>(*this, id)->GetValue(); };
    switch (message) {
    case kPaneBoldStrokeKind: mWork.spacing[kEntryBoldStrokeKind].set_value(float(value(message))); return true;
    case kPaneTabStops: mWork.spacing[kEntryTabStops].set_value(value(message) ? 1.0f : 0.0f); return true;
    case kPaneFenceSteps: mWork.spacing[kEntryFenceSteps].set_value(value(message) ? 1.0f : 0.0f); return true;
    case kPaneFractionBarGap: {
        const bool on = value(message) != 0;
        mWork.spacing[kEntryFractionBarGap].set_value(on ? 1.0f : 0.0f);
        // The length field and its unit popup, which is numbered kUnitPopupOffset above it, can be
        // used only while the box is ticked.
        enable(FindPane(kPaneFractionBarGapField), on);
        enable(FindPane(kPaneFractionBarGapField + kUnitPopupOffset), on);
        return true;
    }
    default: break;
    }
    const SpacingField* f = SpacingFieldOfMessage(message);
    // A message from a length field itself is claimed without storing anything; only its unit
    // popup goes on to the conversion below.
    if (!f || message != MessageT(f->field + kUnitPopupOffset)) return f != nullptr;
    // A unit changed: the number is converted so that the length stays.
    HUnit& u = mWork.spacing[f->entry];
    auto* field = pane<LEditText>(*this, f->field);
    float number = 0;
    // The typed number still belongs to the old unit, so it has to be stored before convert_unit
    // runs. A field reading 12 in points thus becomes 1p0 in picas. If the text cannot be read,
    // the last stored number is converted and replaces it.
    if (ParseUnitField(field->GetDescriptor(), u.unit(), number)) u.set_value(number);
    u.convert_unit(unitOf(*this, message), mBase);
    const bool was = mLoading;
    mLoading = true;
    field->SetDescriptor(UnitFieldText(u.value(), u.unit()));
    mLoading = was;
    return true;
}

// Edits the gap table, which is addressed as plain bytes, row after row with kGapCellColumns bytes
// each. The two menus count from 1 and the table from 0, so row 2 and column 3 select byte
// kGapCellColumns + 2.
bool CEqPreferenceDialog::GapMessage(MessageT message) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(mWork.gaps);
    const int row = pane<LControl>(*this, kPaneGapRow)->GetValue() - 1;
    const int column = pane<LControl>(*this, kPaneGapColumn)->GetValue() - 1;
    // Only the cells can be chosen: the bytes after them have controls of their own.
    const bool cell = row >= 0 && row < kGapCellRows && column >= 0 && column < kGapCellColumns;
    switch (message) {
    // A new row changes the picture and then, like a new column, brings the kind menu up to date
    // with the newly selected cell.
    case kPaneGapRow: ShowSpacingDiagram(kGapRowPictures + row + 1); [[fallthrough]];
    case kPaneGapColumn:
        if (cell) SetSilently(kPaneGapKind, GetMenuIndexFromSpaceKind(char(bytes[kGapCellColumns * row + column])));
        return true;
    case kPaneGapKind:
        // Without a valid cell the message is still claimed, but no byte is written. A separator
        // item would be stored as kSpaceCharacterKind.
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
        // The rows on screen are shared by all the style pages, so they must be read back before
        // ShowStylePage fills them with another page.
        ReadStylePage();
        const int item = pane<LControl>(*this, kPaneStylePage)->GetValue();
        // Menu items count from 1 and pages from 0; an item outside the range shows the first
        // page.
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
        // Records lie page after page: row 2 of page 1 is record kStyleRowsPerPage + 2.
        STYLE_TABLE& s = mWork.styles[page * kStyleRowsPerPage + row];
        auto* font = pane<LStdPopupMenu>(*this, PaneIDT(message));
        const std::string name = font->GetItemText(font->GetValue());
        // The last menu item is not taken as a font name, and neither is an empty name or one that
        // would not fit in m_FontName with a byte to spare. In these cases the record keeps the
        // font it had.
        if (font->GetValue() != font->CountItems() && !name.empty() && name.size() < sizeof s.m_FontName)
            pstr_set(s.m_FontName, name);
        auto* bold = pane<LControl>(*this, kPaneFirstStyleBold + row);
        auto* italic = pane<LControl>(*this, kPaneFirstStyleItalic + row);
        const bool was = mLoading;
        mLoading = true;
        if (faceBoxesApply(name)) {
            enable(bold, true);
            enable(italic, true);
            // Bit 0 of the face means bold and bit 1 italic, so a face of 2 ticks only the italic
            // box.
            bold->SetValue(s.m_Face & 1);
            italic->SetValue((s.m_Face >> 1) & 1);
        } else {
            enable(bold, false);
            enable(italic, false);
            // Only the boxes are cleared here; this step does not touch the face bits in the
            // record.
            bold->SetValue(0);
            italic->SetValue(0);
        }
        mLoading = was;
        return true;
    }
    // Claims the remaining style rows, from the first font to the last italic box, without acting
    // on them.
    return message >= kPaneFirstStyleFont && message < kPaneFirstStyleItalic + kStyleRowsPerPage &&
           message != kPaneStylePage; // rows are read back with the page
}

// Shows one level's size in its own unit and again in the unit of the full size. It reads the text
// and popups on screen, not mWork, so the field must already hold the number that is to be shown.
void CEqPreferenceDialog::ShowSizeConversion(int level) {
    auto* line = FindPane(kPaneSizeConversion);
    if (!line || level < 0) return;
    const char unit = unitOf(*this, kSizeLevels[level].popup);
    const char fullUnit = unitOf(*this, kSizeLevels[0].popup);
    float v = 0;
    // A blank field leaves v at 0, and the line then shows zero.
    ParseUnitField(pane<LEditText>(*this, kSizeLevels[level].field)->GetDescriptor(), unit, v);
    HUnit w(unit, v);
    w.convert_unit(fullUnit, mBase);
    char a[4], b[4], text[96];
    HUnit(unit, 0).get_unit_string(a);
    HUnit(fullUnit, 0).get_unit_string(b);
    // Three significant digits are printed, so 12.345 appears as 12.3.
    std::snprintf(text, sizeof text, "%.3g %s = %.3g %s", double(v), a, double(w.value()), b);
    line->SetDescriptor(text);
}

// Handles the size panel. Only the unit popups lead to any work: the typed number is stored,
// converted and written back, and the conversion line follows. Messages from the fields and
// switches are just claimed.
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
        // The stored unit was not changed yet, so it can put the popup back to what it showed
        // before.
        SetSilently(PaneIDT(message), u.unit());
        return true;
    }
    float number = 0;
    // The number on screen was typed for the old unit and must be taken over before the
    // conversion; unreadable text leaves the stored number in place.
    if (ParseUnitField(field->GetDescriptor(), u.unit(), number)) u.set_value(number);
    // Every level keeps its length when its unit changes, level 10 included.
    const float reference = std::max(CEqn::eq_get_value(mWork.sizes[0], 0.0f), 1.0f);
    // The full size is converted against mBase, the other levels against the full size, which
    // counts as at least 1 even when its field holds 0.
    u.convert_unit(unit, level == 0 ? mBase : reference);
    const bool was = mLoading;
    mLoading = true;
    field->SetDescriptor(UnitFieldText(u.value(), u.unit()));
    mLoading = was;
    // This goes straight into the settings, while the sizes themselves stay in the working copy.
    if (level == 0) setOption(qn_settings::kFontSizeUnit, std::uint8_t(unit));
    // The field has to be rewritten first, because this line is built from its text.
    ShowSizeConversion(level);
    return true;
}

// Changes the working copy of the arrow heads by one step per click. The limits are tested on the
// left head, and the right head gets the mirrored change, so both must start out as mirror images.
// A refused click beeps and changes no point.
void CEqPreferenceDialog::ArrowButton(int button) {
    GLYPH& L = mWork.leftArrow;
    GLYPH& R = mWork.rightArrow;
    GLYPH_POINT* l = mWork.leftArrowTbl;
    GLYPH_POINT* r = mWork.rightArrowTbl;
    bool refused = false;
    switch (button) {
    case 0: // taller
        // The limit is tested before the step, so a height of 120 still grows to 122, and the next
        // click is refused.
        if (std::uint32_t(L.m_Height) > std::uint32_t(kMaxArrowHeight))
            refused = true;
        else {
            // One outer point stays, the opposite one moves by 2 and the middle points by 1, which
            // keeps the shaft centred. The fixed point is P3 on the left head and P1 on the right
            // one.
            L.m_Height += 2, l[kArrowP0].y += 1, l[kArrowP1].y += 2, l[kArrowP2].y += 1, l[kArrowP4].y += 1;
            R.m_Height += 2, r[kArrowP0].y += 1, r[kArrowP2].y += 1, r[kArrowP3].y += 2, r[kArrowP4].y += 1;
        }
        break;
    case 1: // shorter
        // Half the height must stay above the distance from P0 to P2, which this step leaves as it
        // is. With a distance of 9, a height of 20 may shrink to 18, and 18 is refused.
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
        // A position of 139 may still move to 140; from there the button is refused.
        if (l[kArrowP1].x > kMaxArrowX)
            refused = true;
        else
            l[kArrowP1].x += 1, l[kArrowP3].x += 1, r[kArrowP1].x -= 1, r[kArrowP3].x -= 1;
        break;
    case 4: // tip left
        // The lowest position that can be reached is 1.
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
        // Moves P0 and P4 apart by 2 in all, until P0 is level with P1.
        if (l[kArrowP0].y >= l[kArrowP1].y)
            refused = true;
        else
            l[kArrowP0].y += 1, l[kArrowP4].y -= 1, r[kArrowP0].y -= 1, r[kArrowP4].y += 1;
        break;
    case 7: // wider
        // Brings P0 and P4 together by 2, so their distance has to be more than 2 beforehand: 3
        // becomes 1, and 2 is refused.
        if (l[kArrowP0].y <= l[kArrowP4].y + 2)
            refused = true;
        else
            l[kArrowP0].y -= 1, l[kArrowP4].y += 1, r[kArrowP0].y += 1, r[kArrowP4].y -= 1;
        break;
    case 8:
        // The ratio stays between 1 and kMaxArrowDivisor.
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
    // Only buttons 2 to 5 move points sideways, so only they need new widths.
    if (!refused && button >= 2 && button <= 5) {
        L.m_Width = std::max(l[kArrowP0].x, l[kArrowP1].x);
        // The right head must begin at x = 0, so all its points are shifted by the smaller of P0
        // and P1. With P0 moved from 0 to 1, P1 at 4 and P2 at 20, the shift is 1; P2 becomes 19,
        // and so does the width.
        const std::int32_t m = std::min(r[kArrowP0].x, r[kArrowP1].x);
        if (m != 0)
            for (int i = 0; i < EQ_ARROW_POINTS; ++i) r[i].x -= m;
        R.m_Width = r[kArrowP2].x;
    }
    // Both heads share one ratio, and the buttons change only the left one.
    if (button >= 8) R.m_Ratio = L.m_Ratio;
    // The display is refreshed after a refused click too, and it shows the left head only.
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
        // Presets cannot be reshaped, so the buttons work for the custom head alone. A preset that
        // cannot be read, or an item that is neither, clears the preview.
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
        // The new index has to be stored before the samples are drawn again; the integral below
        // follows the same order.
        mWork.sumIdx = std::uint16_t(value(message));
        ShowSignSamples();
        return true;
    case kPaneIntegralShape:
        mWork.intIdx = std::uint16_t(value(message));
        ShowSignSamples();
        return true;
    case kPaneVectorAccent: mWork.useGlyphVector = std::uint16_t(value(message) & 1); return true;
    case kPaneSpaceKind:
        // The three space kinds are written to the settings at once and do not pass through mWork.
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
