/*
 * Runs the modal property dialogs of a document window. RunPropertyDialog picks one routine per
 * command; most routines look up the template around the caret or the current box, fill the dialog
 * from it, and loop on DoDialog until OK or Cancel. Edits go through the CEqEdit methods, with the
 * window and editor passed along in a Run. Dialogs that can apply without closing keep the
 * starting values, so that Cancel can write them back. Saving a default leaves the equation alone
 * and goes to the preferences, and for fence, root and large-operator alignment also to the file
 * named by AlignmentDefaultsFile.
 */
#include "document/PropertyDialogRuns.h"

#include "actions/ActionGroup.h"
#include "app/PreferencesPlace.h"
#include "app/AppCommands.h"
#include "app/CEqApp.h"
#include "app/CEqPref.h"
#include "app/CEqPrefSpaceAddition.h"
#include "app/CEqPreferenceDialog.h"
#include "app/PrefPanels.h"
#include "app/HUnitEditText.h"
#include "app/Settings.h"
#include "app/StyleSetTarget.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "document/CommandNumbers.h"
#include "document/FenceTypeDialogs.h"
#include "document/FrameHelpers.h"
#include "document/MatrixDialog.h"
#include "document/PropertyDialogs.h"
#include "document/ShortcutList.h"
#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "foundation/TextConvert.h"
#include "layout/CEqLayout.h"
#include "model/NodeFactory.h"
#include "model/SpacingEntries.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/framework/StdControls.h"
#include "platform/resources/ResourceFile.h"

#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// Panes of the line-spacing and font-size dialogs.
constexpr PaneIDT kFieldAbove = 1000, kUnitAbove = 1001;
constexpr PaneIDT kFieldBelow = 1002, kUnitBelow = 1003;
constexpr PaneIDT kFieldLineGap = 1004, kUnitLineGap = 1005;
// These numbers repeat those of the line-spacing dialog. That works because panes are looked up
// within one dialog at a time.
constexpr PaneIDT kSizeField = 1000, kSizeUnit = 1001;
constexpr PaneIDT kUnitOnlyPopup = 1001;
constexpr PaneIDT kPreferenceTabs = 10000;
// Negative line spacings go down to this.
constexpr std::int32_t kMinLineSpacing = -100;
// The font-size field's upper limit: 127.99 points, measured as per cent of 12 points.
constexpr std::int32_t kMaxFontSizeMeasure = 1067;
// Size levels whose lines use the script line gap.
constexpr EQSIZE kScriptLineGapLevels[] = {1, 2, 9, 10};
// Size levels that select the script-box default slot.
constexpr EQSIZE kScriptLevelOne = 2;
constexpr EQSIZE kScriptLevelTwo = 10;
constexpr unsigned kDecimals = 4;
constexpr std::int16_t kPrefResourceID = 5335;
// The message "choose a shape for one side at least".
constexpr unsigned short kPropertyMessages = 201;
constexpr unsigned short kNoFenceShapeMessage = 82;

// A fence of vertical lines: its first shape (the middle one of a middle
// fence) is a vertical line, double or triple line.
bool IsVerticalLineFence(const CEq* fence) {
    // Only the first two EQ_VARIABLE children count, and children of other types are passed over.
    // A middle fence with a single shape falls back to that shape, and a fence with no shape gives
    // false.
    const CEq* shapes[2] = {nullptr, nullptr};
    int n = 0;
    for (const CEq* c = fence->m_Child; c && n < 2; c = c->m_Next)
        if (c->m_Type == EQ_VARIABLE) shapes[n++] = c;
    const CEq* first = fence->m_SubType == EQTEMP_MID && shapes[1] ? shapes[1] : shapes[0];
    return first && (first->m_SubType == EQV_VLINE || first->m_SubType == EQV_VDOUBLE_LINE ||
                     first->m_SubType == EQV_VTRIPLE_LINE);
}

// Selects the base-shift table and the factory shift in ScriptAlignment. Any template of another
// subtype is handled with the superscript values.
bool IsSubscriptOnly(const CEq* t) { return t->m_SubType == EQTEMP_SUB || t->m_SubType == EQTEMP_LSUB; }

// What the running loop and the window share.
struct Run {
    // Both references are borrowed. RunPropertyDialog builds the Run on its stack, so it lives no
    // longer than one dialog.
    CEqFrameWnd& window;
    CEqEdit& editor;

    // The view draws the equation at once.
    void redraw() {
        CEqView* v = window.GetView();
        v->UpdateAfterEdit();
        window.UpdateModifiedMark();
    }
    // Lays the whole equation out again (after a spacing-table change).
    void relayout() {
        CEq* root = editor.m_Root;
        if (!root) return;
        // A spacing entry belongs to the whole equation, not to one node, so the flags are reset
        // over the full tree before the calculation. A node still marked as calculated would
        // otherwise carry a result made with the old spacing.
        CEqLayout::eq_set_all_flag(root, EQF_NEEDS_LAYOUT, 1);
        CEqLayout::eq_set_all_flag(root, EQF_CALCED | EQF_DRAWN, 0);
        CEqLayout(editor).eq_calc_all(root);
        window.GetView()->Drawing().setDirectDrawing(true);
    }
    // Sets one entry of the spacing table through the editor (undoable);
    // nothing when it already has the value.
    void setSpacingEntry(int entry, const HUnit& value) {
        if (editor.m_EqDefineSpaceTbl[entry] == value) return;
        // EDefine_Spacing takes complete tables, so the current table is copied and one entry
        // replaced. The editor's own table is not written here, which leaves the change itself to
        // the editor call.
        std::array<HUnit, EQ_SPACE_ENTRIES> table;
        std::copy(std::begin(editor.m_EqDefineSpaceTbl), std::end(editor.m_EqDefineSpaceTbl), table.begin());
        table[std::size_t(entry)] = value;
        // The relation table is passed on unchanged. The sizeof counts the whole table only while
        // m_EqRelationTbl is an array member; with a pointer it would copy just a few bytes.
        char gaps[sizeof editor.m_EqRelationTbl];
        std::memcpy(gaps, editor.m_EqRelationTbl, sizeof gaps);
        editor.EDefine_Spacing(table.data(), gaps);
    }
};

// Builds the dialog of a layout, with the messages its set-up caused dropped.
template <class Dialog>
Dialog* dialogOf(StDialogHandler& handler) {
    // Only casts the dialog that the handler has already built. The result is null when there is
    // no dialog or it is of another class, so callers test it before use.
    return dynamic_cast<Dialog*>(handler.GetDialog());
}
// Filling controls can queue messages of their own. Called after the set-up, this keeps the first
// DoDialog from returning one of them as if the user had acted.
void dropPending(LDialogBox& d) {
    while (d.HasMessage()) d.TakeMessage();
}

// ---------------------------------------------------------------- fence, root, large operator

DialogOutcome FenceAlignment(Run& r) {
    CEq* fence = FindAroundCaret(r.editor, TemplateList::VerticalFences);
    if (!fence) return DialogOutcome::Unchanged;
    StDialogHandler handler(kFenceAlignLayout, nullptr);
    auto* d = dialogOf<CEqDlgFence>(handler);
    if (!d) return DialogOutcome::Failed;
    // Vertical-line fences have their own saved default and factory setting. The answer is taken
    // once, since this dialog changes the alignment and not the shapes.
    const bool lines = IsVerticalLineFence(fence);
    const int start = int(fence->m_TempAlign);
    d->Set_Value(start, lines);
    dropPending(*d);
    // Remembers that Apply has already edited the equation. Cancel then has to write the starting
    // value back, and the outcome is Changed even though the alignment is the old one again.
    bool applied = false;
    for (;;) {
        switch (handler.DoDialog()) {
        case msg_OK:
            r.editor.EFence_Alignment(EQALIGN_FENCE(d->Get_Value()));
            r.redraw();
            return DialogOutcome::Changed;
        case msg_Cancel:
            if (!applied) return DialogOutcome::Unchanged;
            r.editor.EFence_Alignment(EQALIGN_FENCE(start));
            r.redraw();
            return DialogOutcome::Changed;
        case msg_Apply:
            r.editor.EFence_Alignment(EQALIGN_FENCE(d->Get_Value()));
            r.redraw();
            applied = true;
            break;
        // Stores the dialog's value as the default for new use and stays open; the equation is not
        // touched. With no defaults file only the setting is written.
        case msg_SetAsDefault: {
            const auto v = std::uint8_t(d->Get_Value());
            qn_settings::Set(lines ? qn_settings::kFenceAlignDefaultVLine : qn_settings::kFenceAlignDefault, v);
            if (auto* f = AlignmentDefaultsFile())
                WriteAlignmentDefault(*f, lines ? AlignmentDefault::FenceVerticalLine : AlignmentDefault::Fence, v);
            break;
        }
        // This button and the next one only load a value into the dialog. Nothing reaches the
        // equation until OK or Apply. The factory code is 0 for vertical-line fences and 3 for
        // other fences.
        case msg_FactorySetting: d->Set_Value(lines ? 0 : 3, lines); break;
        case msg_UseDefault:
            d->Set_Value(lines ? CEqPref::sFenceAlignDefaultVLine : CEqPref::sFenceAlignDefault, lines);
            break;
        default: break;
        }
    }
}

// Serves roots and large operators with one loop, as both layouts use the same dialog class. The
// flag selects the template list, the layout, the editor call and the default that is saved.
DialogOutcome TemplateAlignment(Run& r, bool largeOperator) {
    CEq* t = FindAroundCaret(r.editor, largeOperator ? TemplateList::LargeOperators : TemplateList::RootLike);
    if (!t) return DialogOutcome::Unchanged;
    StDialogHandler handler(largeOperator ? kLargeOpAlignLayout : kRootAlignLayout, nullptr);
    auto* d = dialogOf<CEqDlgSqrt>(handler);
    if (!d) return DialogOutcome::Failed;
    const int start = int(t->m_TempAlign);
    // The two editor calls take different enum types, so the alignment travels as a plain int and
    // is cast only here. Cancel reuses this with the starting code.
    auto apply = [&](int code) {
        if (largeOperator)
            r.editor.ELargeOP_Alignment(EQALIGN_LARGEOP(code));
        else
            r.editor.ERoot_Alignment(EQALIGN_TEMPLATE(code));
    };
    d->Set_Value(start);
    dropPending(*d);
    bool applied = false;
    for (;;) {
        switch (handler.DoDialog()) {
        case msg_OK:
            apply(d->Get_Value());
            r.redraw();
            return DialogOutcome::Changed;
        case msg_Cancel:
            if (!applied) return DialogOutcome::Unchanged;
            apply(start);
            r.redraw();
            return DialogOutcome::Changed;
        case msg_Apply:
            apply(d->Get_Value());
            r.redraw();
            applied = true;
            break;
        case msg_SetAsDefault: {
            const auto v = std::uint8_t(d->Get_Value());
            qn_settings::Set(largeOperator ? qn_settings::kLargeOpAlignDefault : qn_settings::kRootAlignDefault, v);
            if (auto* f = AlignmentDefaultsFile())
                WriteAlignmentDefault(*f, largeOperator ? AlignmentDefault::LargeOperator : AlignmentDefault::Root, v);
            break;
        }
        case msg_FactorySetting: d->Set_Value(0); break;
        default: break;
        }
    }
}

// ---------------------------------------------------------------- script box

DialogOutcome ScriptAlignment(Run& r) {
    CEq* t = FindAroundCaret(r.editor, TemplateList::ScriptBoxes);
    // Unlike the fence and root dialogs, a missing template is an error here and not a quiet
    // Unchanged. The command must therefore be sent only while the caret is inside a script box.
    if (!t) throw FrameworkError(qn_fourcc("asrt"), "no script template around the caret");
    StDialogHandler handler(kScriptAlignLayout, nullptr);
    auto* d = dialogOf<CEqScriptBoxAlign>(handler);
    if (!d) return DialogOutcome::Unchanged;
    const bool sub = IsSubscriptOnly(t);
    // The slot follows the editor's current size, not a size stored in the template: level 2 gives
    // slot 1, level 10 gives slot 2, and any other level gives slot 0. It indexes the default
    // tables below and is handed to the dialog with each value.
    const short slot = r.editor.m_CurrentSize == kScriptLevelTwo   ? 2
                       : r.editor.m_CurrentSize == kScriptLevelOne ? 1
                                                                   : 0;
    // Alignment and base shift are edited as a pair, so both starting values are needed to undo an
    // Apply.
    const char startCode = char(t->m_TempAlign);
    const short startShift = t->m_TempParam;
    d->Set_Value(slot, startCode, startShift);
    dropPending(*d);
    bool applied = false;
    // The template is passed by pointer on each round, so t has to stay in the tree for as long as
    // the dialog is open.
    auto apply = [&] { r.editor.EScriptBox_Alignment(t, d->Get_Value(), d->Get_ShiftValue()); };
    for (;;) {
        switch (handler.DoDialog()) {
        case msg_OK: apply(); return DialogOutcome::Changed;
        case msg_Cancel:
            // Only what Apply changed is put back.
            if (!applied) return DialogOutcome::Unchanged;
            r.editor.EScriptBox_Alignment(t, startCode, startShift);
            return DialogOutcome::Changed;
        case msg_Apply:
            apply();
            r.redraw();
            applied = true;
            break;
        case msg_SetAsDefault:
            // The alignment default is shared by all script templates of a slot, while the base
            // shift has separate tables for subscripts and the rest. Saving from a subscript in
            // slot 1 thus changes the slot 1 alignment for superscripts too, but not their shift.
            CEqPref::sScriptBoxAlignDefault[std::size_t(slot)] = std::uint8_t(d->Get_Value());
            (sub ? CEqPref::sScriptBoxBaseShiftDefaultValueSub
                 : CEqPref::sScriptBoxBaseShiftDefaultValueSuper)[std::size_t(slot)] = d->Get_ShiftValue();
            break;
        // The factory setting is alignment 0 with a shift of 20 for a subscript alone and 0 for
        // any other script template.
        case msg_FactorySetting: d->Set_Value(slot, 0, short(sub ? 20 : 0)); break;
        case msg_UseDefault:
            d->Set_Value(slot, char(CEqPref::sScriptBoxAlignDefault[std::size_t(slot)]),
                         (sub ? CEqPref::sScriptBoxBaseShiftDefaultValueSub
                              : CEqPref::sScriptBoxBaseShiftDefaultValueSuper)[std::size_t(slot)]);
            break;
        default: break;
        }
    }
}

// ---------------------------------------------------------------- box height

DialogOutcome BoxHeight(Run& r) {
    StDialogHandler handler(kBoxHeightLayout, nullptr);
    // A dialog of the wrong class throws here, whereas the lack of a current box just ends the
    // command as Unchanged.
    auto* d = ThrowIfNil(dialogOf<CEqDlgBoxHeight>(handler), "box-height dialog");
    if (!r.editor.m_CurrentBox) return DialogOutcome::Unchanged;
    const char start = char(BoxHeightMode(r.editor.m_CurrentBox));
    d->Set_Value(start);
    dropPending(*d);
    bool applied = false;
    for (;;) {
        switch (handler.DoDialog()) {
        case msg_OK: r.editor.EBoxHeight(d->Get_Value()); return DialogOutcome::Changed;
        case msg_Cancel:
            if (!applied) return DialogOutcome::Unchanged;
            r.editor.EBoxHeight(start);
            return DialogOutcome::Changed;
        case msg_Apply:
            r.editor.EBoxHeight(d->Get_Value());
            r.redraw();
            applied = true;
            break;
        case msg_SetAsDefault: qn_settings::Set(qn_settings::kMinBoxHeight, d->Get_Value()); break;
        case msg_FactorySetting: d->Set_Value(kBoxHeightAscent); break;
        case msg_UseDefault: d->Set_Value(char(CEqPref::sMinBoxHeight)); break;
        default: break;
        }
    }
}

// ---------------------------------------------------------------- fence height

DialogOutcome FenceHeight(Run& r) {
    unsigned dv = 0, dh = 0;
    CEq* v = FindAroundCaret(r.editor, TemplateList::VerticalFences, &dv);
    CEq* h = FindAroundCaret(r.editor, TemplateList::HorizontalFences, &dh);
    if (!v && !h) return DialogOutcome::Unchanged;
    // When both kinds of fence surround the caret, the one with the smaller distance is edited,
    // and a tie goes to the vertical one. With dv = 2 and dh = 1 the horizontal fence is taken;
    // with both at 1 the vertical fence is.
    const bool horizontal = h && (!v || dh < dv);
    CEq* t = horizontal ? h : v;
    const int entry = horizontal ? kDecorationAdjustStep : kFenceAdjustStep;
    StDialogHandler handler(horizontal ? kHorizontalFenceHeightLayout : kFenceHeightLayout, nullptr);
    auto* d = dialogOf<CEqAdjustFenceHeight>(handler);
    if (!d) return DialogOutcome::Unchanged;
    const short startLevel = t->m_TempParam;
    // The level belongs to this one fence, but the step is an entry of the equation's spacing
    // table. Changing the step can therefore affect other fences, which is why a successful apply
    // is followed by a full relayout.
    const HUnit startStep = r.editor.m_EqDefineSpaceTbl[entry];
    d->SetFullSize(r.editor.eq_get_size_full());
    d->Set_Values(startLevel, &startStep, CEqLayout(r.editor).eq_get_fence_height(t));
    d->ShowAdjustedValue();
    dropPending(*d);
    bool applied = false;
    // The step size and the level change together, as one undoable step.
    auto apply = [&](const HUnit& step, short level) {
        // Each half is skipped when its value is already in place, so OK without a change makes no
        // edit. The result of Commit tells the caller whether a new layout is needed.
        StActionGroup group(r.editor, ACTION_FENCE_HEIGHT);
        r.setSpacingEntry(entry, step);
        if (t->m_TempParam != level) r.editor.EFence_Height(t, level);
        return group.Commit();
    };
    for (;;) {
        const MessageT m = handler.DoDialog();
        if (m == msg_OK || m == msg_Apply) {
            // Starts from the old step, so that a Get_Value that writes nothing leaves the table
            // entry as it was.
            HUnit step = startStep;
            d->Get_Value(&step);
            const bool done = apply(step, d->Get_Value());
            if (done) r.relayout();
            // Adds up over the rounds. After an Apply that changed something, an OK with the same
            // values gives done = false, yet the outcome must still be Changed.
            applied = applied || done;
            if (m == msg_OK) return applied ? DialogOutcome::Changed : DialogOutcome::Unchanged;
            r.redraw();
        } else if (m == msg_Cancel) {
            if (!applied) return DialogOutcome::Unchanged;
            // The old values go back through the same grouped edit, so the return is itself an
            // undoable step and does not remove the earlier ones.
            apply(startStep, startLevel);
            r.relayout();
            return DialogOutcome::Changed;
        }
    }
}

// ---------------------------------------------------------------- line spacing

bool inScriptLineGap(EQSIZE level) {
    return std::find(std::begin(kScriptLineGapLevels), std::end(kScriptLineGapLevels), level) !=
           std::end(kScriptLineGapLevels);
}

// Edits the current box's space above and below together with the line gap of the whole equation.
// Index 0 is above, 1 below and 2 the gap; the pane lists, the starting values and the calls of
// read all depend on this order.
DialogOutcome LineSpacing(Run& r) {
    CEq* box = r.editor.m_CurrentBox;
    StDialogHandler handler(kLineSpacingLayout, nullptr);
    LDialogBox* d = handler.GetDialog();
    struct Pair {
        HUnitEditText* field;
        LStdPopupMenu* unit;
        char shown; // the unit the field's number is in
    };
    std::array<Pair, 3> pairs{};
    const PaneIDT fields[] = {kFieldAbove, kFieldBelow, kFieldLineGap};
    const PaneIDT units[] = {kUnitAbove, kUnitBelow, kUnitLineGap};
    for (std::size_t i = 0; i < 3; ++i) {
        pairs[i].field = d->FindPaneByIDT<HUnitEditText>(fields[i]);
        pairs[i].unit = d->FindPaneByIDT<LStdPopupMenu>(units[i]);
        pairs[i].field->SetPopMenu(pairs[i].unit);
    }
    if (!box) return DialogOutcome::Unchanged;
    for (std::size_t i = 0; i < 2; ++i) {
        pairs[i].field->mNegativesAllowed = true;
        // Only the two box spacings may be negative; the line gap keeps the limits of its layout.
        // A minimum that is already below zero is left alone, and any other is lowered to -100.
        if (pairs[i].field->GetMinimum() >= 0) pairs[i].field->SetMinimum(kMinLineSpacing);
    }
    // A box at size level 1, 2, 9 or 10 edits the script gap, and a box at any other level the
    // ordinary gap. The entry is fixed for the whole run, so Cancel restores the same one.
    const int entry = inScriptLineGap(box->m_Size) ? kLineGapScript : kLineGap;
    const HUnit startAbove = box->LineSpaceAbove(), startBelow = box->LineSpaceBelow();
    const HUnit startGap = r.editor.m_EqDefineSpaceTbl[entry];
    const HUnit shown[] = {startAbove, startBelow, startGap};
    for (std::size_t i = 0; i < 3; ++i) {
        pairs[i].field->SetDescriptor(float2str(shown[i].value(), kDecimals));
        pairs[i].unit->SetValue(shown[i].unit());
        // The recorded unit must change together with the text. It is the only note of the unit
        // the number was written in once the user picks another in the menu.
        pairs[i].shown = shown[i].unit();
    }
    dropPending(*d);
    const float full = r.editor.eq_get_size_full();
    auto read = [&](std::size_t i, bool zeroNegative) {
        float v = 0;
        pairs[i].field->GetValueFromText(v);
        if (v < 0 && zeroNegative) v = 0;
        return HUnit(char(pairs[i].unit->GetValue()), v);
    };
    // The two spacings of the box and the equation's line gap, as one step.
    auto apply = [&](HUnit above, HUnit below, const HUnit& gap) {
        StActionGroup group(r.editor, ACTION_LINE_SPACING);
        // ELineSpacing takes both spacings at once, so both are converted even if only one
        // differs. The call is left out when the box already has the two values.
        Measurement a = above.to_measurement(), b = below.to_measurement();
        if (!(box->LineSpaceAbove() == above && box->LineSpaceBelow() == below)) r.editor.ELineSpacing(&a, &b);
        r.setSpacingEntry(entry, gap);
        const bool done = group.Commit();
        if (done) r.relayout();
        return done;
    };
    // A box with no m_Prev has no neighbour to move closer to, so a negative space above it is
    // applied as 0, and likewise below a box with no m_Next. Typing -20 above the first box gives
    // 0, while in a middle box it stays -20. The line gap is passed through as typed.
    auto fromDialog = [&] { return apply(read(0, !box->m_Prev), read(1, !box->m_Next), read(2, false)); };
    bool applied = false;
    for (;;) {
        const MessageT m = handler.DoDialog();
        if (m == msg_OK) {
            // Run before the test of applied, because a true applied would short-circuit the ||
            // and drop the last edits.
            const bool done = fromDialog();
            return applied || done ? DialogOutcome::Changed : DialogOutcome::Unchanged;
        }
        if (m == msg_PropApplyAlt) {
            // The call has to stand first in the ||. With applied in front, a second Apply would
            // be skipped without touching the equation.
            applied = fromDialog() || applied;
            r.redraw();
        } else if (m == msg_Cancel) {
            if (!applied) return DialogOutcome::Unchanged;
            apply(startAbove, startBelow, startGap);
            r.redraw();
            return DialogOutcome::Changed;
        } else if (m == kUnitAbove || m == kUnitBelow || m == kUnitLineGap) {
            // The number keeps its length in the new unit.
            Pair& p = pairs[m == kUnitAbove ? 0 : m == kUnitBelow ? 1 : 2];
            const char now = char(p.unit->GetValue());
            // Picking the same unit again must leave the text alone, since a round trip through
            // the conversion could alter the typed digits.
            if (now == p.shown) continue;
            // The menu already shows the new unit, so the number is read in the recorded old one.
            // A 6 typed as points is taken as 6 points even though the menu now says something
            // else.
            HUnit u(p.shown, p.field->GetValueFromText());
            u.convert_unit(now, full);
            p.shown = now;
            p.field->SetDescriptor(float2str(u.value(), kDecimals));
        }
    }
}

// ---------------------------------------------------------------- font size and its unit

DialogOutcome FontSize(Run& r) {
    StDialogHandler handler(kFontSizeLayout, nullptr);
    LDialogBox* d = handler.GetDialog();
    auto* field = d->FindPaneByIDT<HUnitEditText>(kSizeField);
    auto* unit = d->FindPaneByIDT<LStdPopupMenu>(kSizeUnit);
    field->SetPopMenu(unit);
    field->SetMaximum(kMaxFontSizeMeasure);
    const std::uint32_t both = ED_STYLE_SIZE | ED_STYLE_FONTSIZE;
    char shownUnit;
    // The current size is shown only when both style bits are set. Otherwise the field starts
    // blank, with the preferred unit in the menu, so that no misleading size is offered.
    if ((r.editor.m_CurrentStyleMask & both) == both) {
        shownUnit = char(r.editor.m_FontSizeUnit);
        // The editor holds the size in points, and it is converted to the editor's display unit
        // before it is shown.
        HUnit u(kUnitPoint, r.editor.m_CurrentFontSize);
        u.convert_unit(shownUnit, 12.0f);
        field->SetDescriptor(float2str(u.value(), kDecimals));
    } else {
        shownUnit = char(CEqPref::sPreferredFontSizeUnit);
        field->SetDescriptor("");
    }
    unit->SetValue(shownUnit);
    dropPending(*d);
    const float full = r.editor.eq_get_size_full();
    for (;;) {
        const MessageT m = handler.DoDialog();
        if (m == msg_OK) {
            const float points = HUnit(char(unit->GetValue()), field->GetValueFromText()).to_point(full);
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // sizes. OK then closes the dialog without an edit.
            if (!(points > 0)) return DialogOutcome::Unchanged;
            r.editor.EFont_Size(points, false);
            return DialogOutcome::Changed;
        }
        if (m == msg_Cancel) return DialogOutcome::Unchanged;
        if (m == kSizeUnit) {
            const char now = char(unit->GetValue());
            if (now == shownUnit) continue;
            if (now == kUnitPercent) {
                // A font size is no share of another: the unit goes back.
                unit->SetValue(shownUnit);
                // Setting the menu back can queue the same unit message again. It is dropped here
                // so that the loop does not take it for a new choice.
                dropPending(*d);
                SysBeep(1);
                continue;
            }
            // A blank field stays blank when the unit changes; converting it would put a number
            // there that the user never typed.
            if (!field->GetDescriptor().empty()) {
                HUnit u(shownUnit, field->GetValueFromText());
                u.convert_unit(now, full);
                field->SetTextFromValue(u.value(), kDecimals, now);
            }
            // Updated last, since the conversion above still needs the old unit.
            shownUnit = now;
        }
    }
}

DialogOutcome FontSizeUnit(Run& r) {
    StDialogHandler handler(kFontSizeUnitLayout, nullptr);
    LDialogBox* d = handler.GetDialog();
    auto* unit = d->FindPaneByIDT<LStdPopupMenu>(kUnitOnlyPopup);
    unit->SetValue(r.editor.m_FontSizeUnit);
    dropPending(*d);
    for (;;) {
        const MessageT m = handler.DoDialog();
        if (m == msg_OK) {
            // OK changes the unit of this editor only and leaves the saved preference as it is.
            r.editor.m_FontSizeUnit = std::uint8_t(unit->GetValue());
            return DialogOutcome::Changed;
        }
        if (m == msg_Cancel) return DialogOutcome::Unchanged;
        // The reverse of OK: the unit is saved as the preference, the editor keeps its own, and
        // the dialog stays open. Cancel afterwards does not take the preference back.
        if (m == msg_PropApplyAlt) qn_settings::Set(qn_settings::kFontSizeUnit, unit->GetValue());
    }
}

// ---------------------------------------------------------------- preferences and the shortcuts note

DialogOutcome Preferences(Run& r, int tab, int spacingGroup = 0) {
    // Taken before the dialog opens, so that it is the window the user was working in. It becomes
    // the destination for style sets if it is a StyleSetTarget, and otherwise the destination is
    // null.
    LWindow* front = LWindow::FrontRegularWindow();
    if (!front) return DialogOutcome::Unchanged;
    StDialogHandler handler(kPreferencesLayout, &r.window);
    LDialogBox* d = handler.GetDialog();
    LPane* tabs = ThrowIfNil(d->FindPaneByID(kPreferenceTabs), "preference tabs");
    if (auto* prefs = dynamic_cast<CEqPreferenceDialog*>(d))
        prefs->SetDestination(dynamic_cast<StyleSetTarget*>(front));
    tabs->SetValue(tab);
    // A group chosen as its button would choose it: its panel shows and its
    // first field takes the keyboard.
    if (spacingGroup > 0)
        if (auto* selector = dynamic_cast<CEqPrefSpaceAddition*>(d->FindPaneByID(kPaneSpacingGroups)))
            selector->SetValue(spacingGroup);
    MovePreferencesToPreviousPlace(*d);
    // OK and Cancel end the loop alike, because this routine applies no settings itself. The tab
    // and the window place are remembered in both cases, and the outcome is Unchanged.
    for (;;) {
        const MessageT m = handler.DoDialog();
        if (m == msg_OK || m == msg_Cancel) break;
    }
    // The tab is kept in one byte. Without the clamp a value of 256 would wrap to 0, which is not
    // a tab number.
    CEqPref::sPrefWinTab = std::uint8_t(std::clamp(tabs->GetValue(), 1, 255));
    RememberPreferencesPlace(*d);
    return DialogOutcome::Unchanged;
}

DialogOutcome Shortcuts() {
    StDialogHandler handler(kAboutShortcutsLayout, nullptr);
    if (LDialogBox* d = handler.GetDialog())
        if (LPane* list = d->FindPaneByID(kShortcutListPane)) {
            // The text is built from the current menu bar at each opening, so it follows the menus
            // as they are then. The tab stop set below is half the width of 28 capital Ms, which
            // leaves 14 Ms for the key column.
            list->SetDescriptor(ShortcutListText(LMenuBar::GetCurrentMenuBar()));
            // One column for the keys, one for what they do.
            if (auto* text = qobject_cast<QPlainTextEdit*>(list->GetWidget()))
                text->setTabStopDistance(text->fontMetrics().horizontalAdvance(QString(28, QChar('M'))) / 2.0);
        }
    for (;;) {
        const MessageT m = handler.DoDialog();
        if (m == msg_OK || m == msg_Cancel) return DialogOutcome::Unchanged;
    }
}

// ---------------------------------------------------------------- matrix

DialogOutcome MatrixChange(Run& r) {
    CEq* matrix = FindAroundCaret(r.editor, TemplateList::Matrix);
    if (!matrix) return DialogOutcome::Unchanged;
    StDialogHandler handler(kMatrixDialogLayout, nullptr);
    auto* d = dialogOf<CEqDlgMatrix>(handler);
    if (!d) return DialogOutcome::Unchanged;
    d->SetValues(matrix);
    dropPending(*d);
    for (;;) {
        const MessageT m = handler.DoDialog();
        if (m == msg_Cancel) return DialogOutcome::Unchanged;
        if (m != msg_OK) continue;
        // The replacement is a separate tree that belongs to this routine until the editor accepts
        // it. A null result ends the command with the old matrix in place.
        CEq* replacement = d->Make_Matrix();
        if (!replacement) return DialogOutcome::Unchanged;
        // After success the editor owns the replacement, and the old matrix pointer should not be
        // used again. After a failure m_Parent shows whether the new node was linked into a tree
        // all the same, where freeing it would leave a dangling pointer.
        const bool ok = r.editor.EMatrix_Change(matrix, replacement);
        // A replacement the editor did not take is ours to free.
        if (!ok && !replacement->m_Parent) eq_delete_all(replacement);
        return ok ? DialogOutcome::Changed : DialogOutcome::Unchanged;
    }
}

// ---------------------------------------------------------------- fence shapes

DialogOutcome FenceType(Run& r) {
    unsigned dv = 0, dh = 0;
    CEq* v = FindAroundCaret(r.editor, TemplateList::TypeChangeFences, &dv);
    CEq* h = FindAroundCaret(r.editor, TemplateList::HorizontalFences, &dh);
    if (!v && !h) return DialogOutcome::Unchanged;
    // The same rule as in FenceHeight, stated from the other side: the smaller distance wins and a
    // tie goes to the vertical fence. The vertical candidates come from a different list here, so
    // the two commands may settle on different fences.
    if (v && (!h || dv <= dh)) {
        StDialogHandler handler(kFenceTypeLayout, nullptr);
        auto* d = dialogOf<CEqChangeFenceType>(handler);
        if (!d) return DialogOutcome::Unchanged;
        d->SetEditor(&r.editor);
        d->Set_Values(v, true);
        dropPending(*d);
        // The value -1 stands for a side without a shape. One such side is accepted, but -1 on
        // both brings the message and returns to the dialog with the user's choices still there.
        std::int32_t left = -1, right = -1;
        bool change = false;
        for (;;) {
            const MessageT m = handler.DoDialog();
            if (m == msg_Cancel) return DialogOutcome::Unchanged;
            if (m != msg_OK) continue;
            change = d->Get_Values(left, right);
            if (left != -1 || right != -1) break;
            // A fence needs a shape on one side at least.
            NoteAlertToUser(kPropertyMessages, kNoFenceShapeMessage);
        }
        // The height step goes to the fence before its shapes change.
        const bool stepped = d->ApplyStep(change);
        // Both edits are made before their results are combined. Putting the calls straight into
        // the || would skip the shapes whenever the step had changed.
        const bool shaped = r.editor.EChange_Fence_Type(EQVARIABLE(left), EQVARIABLE(right));
        return stepped || shaped ? DialogOutcome::Changed : DialogOutcome::Unchanged;
    }
    // Here h cannot be null: either no vertical fence was found, or the horizontal one has the
    // smaller distance.
    StDialogHandler handler(kHorizontalFenceLayout, nullptr);
    auto* d = dialogOf<CEqChangeHorizontalFence>(handler);
    if (!d) return DialogOutcome::Unchanged;
    d->SetEditor(&r.editor);
    d->Set_Values(h, true);
    dropPending(*d);
    for (;;) {
        const MessageT m = handler.DoDialog();
        if (m == msg_Cancel) return DialogOutcome::Unchanged;
        if (m == msg_OK) break;
    }
    std::int32_t over = -1, under = -1;
    bool label = false;
    const bool change = d->Get_Values(over, under, label);
    const bool stepped = d->ApplyStep(change);
    // Unlike the vertical case, no shape on either side is not refused. The shapes are left as
    // they are, and the outcome depends on the height step alone.
    if (over == -1 && under == -1) return stepped ? DialogOutcome::Changed : DialogOutcome::Unchanged;
    const bool shaped = r.editor.EChange_Horizontal_Fence(EQVARIABLE(over), EQVARIABLE(under), label);
    return stepped || shaped ? DialogOutcome::Changed : DialogOutcome::Unchanged;
}

// Two variables are needed because a null override has a meaning of its own: no defaults file at
// all, as opposed to the application's file. The pointer is borrowed, so the file must outlive its
// use here.
qn::res::ResourceFile* gDefaultsFileOverride = nullptr;
bool gDefaultsFileOverridden = false;

} // namespace

// This list and the switch in RunPropertyDialog have to agree. A command missing here is turned
// away before it reaches its case there, and one listed only here ends in NotHandled.
bool IsPropertyDialogCommand(CommandT c) {
    switch (c) {
    case cmd_FenceAlignDialog:
    case cmd_FenceAlignDialogAlt:
    case cmd_FenceHeightDialog:
    case cmd_ScriptAlignDialog:
    case cmd_RootAlignDialog:
    case cmd_LargeOpAlignDialog:
    case cmd_BoxHeightDialog:
    case cmd_LineSpacing:
    case cmd_OtherSize:
    case cmd_FontSizeUnitDialog:
    case cmd_PreferencesTab1:
    case cmd_PreferencesTab2:
    case cmd_PreferencesTab3:
    case cmd_ShortcutsDialog:
    case cmd_MatrixDialog:
    case cmd_FenceTypeDialog: return true;
    default: return false;
    }
}

DialogOutcome RunPropertyDialog(CEqFrameWnd& window, CommandT command, const void* ioParam) {
    // Tested before the editor is asked for, so that an unrelated command in a window without an
    // editor returns NotHandled and does not throw.
    if (!IsPropertyDialogCommand(command)) return DialogOutcome::NotHandled;
    CEqEdit* e = ThrowIfNil(window.GetEditor(), "document window without an editor");
    Run r{window, *e};
    switch (command) {
    case cmd_FenceAlignDialog:
    case cmd_FenceAlignDialogAlt: return FenceAlignment(r);
    case cmd_RootAlignDialog: return TemplateAlignment(r, false);
    case cmd_LargeOpAlignDialog: return TemplateAlignment(r, true);
    case cmd_ScriptAlignDialog: return ScriptAlignment(r);
    case cmd_BoxHeightDialog: return BoxHeight(r);
    case cmd_FenceHeightDialog: return FenceHeight(r);
    case cmd_LineSpacing: return LineSpacing(r);
    case cmd_OtherSize: return FontSize(r);
    case cmd_FontSizeUnitDialog: return FontSizeUnit(r);
    case cmd_PreferencesTab1:
        // The only command that reads ioParam, which must then point to an int holding a
        // spacing-table entry. Null gives group 0, which opens the tab without choosing a group.
        return Preferences(r, 1, ioParam ? GroupOfEntry(*static_cast<const int*>(ioParam)) : 0);
    case cmd_PreferencesTab2: return Preferences(r, 2);
    case cmd_PreferencesTab3: return Preferences(r, 3);
    case cmd_ShortcutsDialog: return Shortcuts();
    case cmd_MatrixDialog: return MatrixChange(r);
    case cmd_FenceTypeDialog: return FenceType(r);
    default: return DialogOutcome::NotHandled;
    }
}

bool WriteAlignmentDefault(qn::res::ResourceFile& file, AlignmentDefault which, std::uint8_t value) {
    struct Row {
        std::uint32_t type;
        const char* created;
        const char* replaced;
    };
    // The rows are indexed by the numeric value of AlignmentDefault, so their order must follow
    // the enum. The two names differ only for the vertical-line fence, whose resource is named one
    // way when first created and another when it replaces an old one.
    static const Row kRows[] = {
        {qn_fourcc("fnce"), "fence default alignment", "fence default alignment"},
        {qn_fourcc("fncV"), "VLine fence default alignment", "fence default alignment VLine"},
        {qn_fourcc("sqrt"), "sqrt default alignment", "sqrt default alignment"},
        {qn_fourcc("lgOP"), "Large OP default alignment", "Large OP default alignment"},
    };
    const Row& row = kRows[static_cast<int>(which)];
    const std::uint32_t type = row.type;
    std::string name = row.created;
    if (const qn::res::Resource* old = file.find(type, kPrefResourceID)) {
        // An equal value causes no write and returns false. A resource that is not exactly one
        // byte long is replaced whatever it holds.
        if (old->data.size() == 1 && old->data[0] == value) return false;
        // The old resource is removed before the new one is added, as both have the same type and
        // ID.
        file.remove(type, kPrefResourceID);
        name = row.replaced;
    }
    if (file.add(type, kPrefResourceID, name, {value}) != 0) return false;
    // Failures to write are not reported: the preference keeps its new value.
    if (!file.path().empty()) file.save();
    // True means that the resource in memory was changed, not that it reached the disk. A file
    // without a path is changed in memory only.
    return true;
}

qn::res::ResourceFile* AlignmentDefaultsFile() {
    // An override wins even when it is null; callers then skip the file and write just the
    // setting. Without one, the result is null while there is no application object.
    if (gDefaultsFileOverridden) return gDefaultsFileOverride;
    return theApp ? &theApp->GetPref().File() : nullptr;
}

// Once called, the override stays in force. Passing null turns the file writing off and does not
// bring the application's own file back.
void SetAlignmentDefaultsFile(qn::res::ResourceFile* file) {
    gDefaultsFileOverride = file;
    gDefaultsFileOverridden = true;
}
