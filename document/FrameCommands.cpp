// The document window's commands: each turns into an editor entry point
// (which records its undoable action), a view setting or a preference.
#include "document/CEqFrameWnd.h"

#include "actions/CActionMgr.h"
#include "actions/PasteAction.h"
#include "app/AppCommands.h"
#include "app/CEqPref.h"
#include "app/Settings.h"
#include "document/CEqDocument.h"
#include "document/CEqScroller.h"
#include "document/CEqView.h"
#include "document/CommandNumbers.h"
#include "document/DocumentClipboard.h"
#include "document/FrameHelpers.h"
#include "document/SettingExchangeAction.h"
#include "document/SpeakAndQuery.h"
#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "foundation/Keys.h"
#include "layout/CEqLayout.h"

#include <cmath>
#include <optional>

namespace {

// The display flag a view-option command toggles, and its setting (which
// new windows take).
struct ViewOption {
    CommandT command;
    // A pointer to member lets one loop toggle any of these flags on the editor, which inherits
    // them from CEqn.
    std::uint8_t CEqn::*flag;
    const char* setting;
};

// Searched by command, so the order of rows is free. An option whose toggle needs more than a
// flag, a stored setting and a redraw does not fit here and has its own case in ObeyViewCommand.
const ViewOption kViewOptions[] = {
    {cmd_ShowControls, &CEqn::m_ShowControl, "Show Controls"},
    {cmd_ShowEmptyBoxes, &CEqn::m_ShowEmptyBox, "Show Empty Box"},
    {cmd_ShowMasterBaseline, &CEqn::m_ShowMasterBaseline, "Show Master Baseline"},
    {cmd_ShowBaselines, &CEqn::m_ShowBaseline, "Show Baselines"},
    {cmd_ShowBounds, &CEqn::m_ShowBounds, "Show Bounds"},
    {cmd_ShowMasterCentreLine, &CEqn::m_ShowMasterCenterLine, "Show Master Center Line"},
    {cmd_ShowCentreLines, &CEqn::m_ShowCenterLine, "Show Center Line"},
    {cmd_BoldLargeSymbols, &CEqn::m_ShowBoldLargeSymbol, "Show Bold Large Symbol"},
    {cmd_ShowMaxWidthLine, &CEqn::m_ShowMaxWidthLine, "Show Max Width Line"},
    {cmd_ShowNudgedParts, &CEqn::m_ShowNudgedParts, "Show Nudged Parts"},
    {cmd_ShowNestLevel, &CEqn::m_ShowNestLevel, "Show Nest Level"},
};

// The styles of commands 10401-10408.
constexpr EQSTYLE kStyleOfCommand[] = {EQSTYLE_FUNCTION, EQSTYLE_VARIABLE, EQSTYLE_VECTOR, EQSTYLE_NUMBER,
                                       EQSTYLE_TEXT,     EQSTYLE_USER1,    EQSTYLE_USER2,  EQSTYLE_OPERATOR};
// Size steps of 10523-10526 in points.
constexpr float kSizeSteps[] = {1.0f, 0.1f, -1.0f, -0.1f};
// The side a matrix row or column is inserted on, next to the caret's cell.
constexpr unsigned char kMatrixBefore = 1, kMatrixAfter = 0;
// Fence height steps stay within this range.
constexpr int kMaxFenceStep = 10;

// Passes the outcome through unchanged, so the copy commands can wrap their call in it and still
// hand the result to Finished.
bool copyResult(bool ok) {
    // A copy that failed says so (the clipboard keeps what it had).
    if (!ok) SysBeep(1);
    return ok;
}

// Lays the whole equation out again and draws it directly.
void relayoutWholeEquation(CEqEdit& e, CEq* root, CEqView& view) {
    if (!root) return;
    // The flags are set on the whole tree before eq_calc_all runs: each part is marked as needing
    // layout and loses its calculated and drawn state, so that no earlier result is taken as still
    // valid.
    CEqLayout::eq_set_all_flag(root, EQF_NEEDS_LAYOUT, 1);
    CEqLayout::eq_set_all_flag(root, EQF_CALCED | EQF_DRAWN, 0);
    CEqLayout(e).eq_calc_all(root);
    view.Drawing().setDirectDrawing(true);
}

} // namespace

// A rate outside the limits is refused, not clamped, and the range test comes before the cast to
// short. ShowViewRate runs either way, so the displayed rate also follows a refused request. The
// second parameter is ignored.
bool CEqFrameWnd::SetViewRate(int rate, int /*popupRow*/) {
    CEqEdit* e = GetEditor();
    bool ok = rate >= kMinViewRate && rate <= kMaxViewRate && e->EView(short(rate));
    ShowViewRate();
    if (ok) mView->Drawing().setDirectDrawing(true);
    return ok;
}

// For commands that may have changed the equation or its display: the view is brought up to date
// first, because Finish then shows the caret and the character information for the new state.
void CEqFrameWnd::Refresh() {
    mView->UpdateAfterEdit();
    Finish();
}

// Closes a command by showing the caret that ObeyCommand hid and updating what the window says
// about the equation. A path through ObeyCommand that skips it would leave the caret hidden.
void CEqFrameWnd::Finish() {
    CEqEdit* e = GetEditor();
    e->ed_show_caret();
    updateCurrentCharacterInfo();
    UpdateModifiedMark();
    mView->Refresh();
}

// The view options, which new windows take, and the view rates of the
// menu.
std::optional<bool> CEqFrameWnd::ObeyViewOptionCommand(CommandT command) {
    // An empty optional means that the command belongs to another handler, while a contained false
    // means that it was handled and failed. ObeyCommand depends on the difference, since only the
    // empty one lets it go on.
    CEqEdit* e = GetEditor();
    CEq* root = e->m_Root;
    for (const ViewOption& o : kViewOptions) {
        if (o.command != command) continue;
        // The keys are read while the command runs. With both held, the bounds flag stays as it
        // is, and so does the mark of this item, which FindViewStatus takes from m_ShowBounds.
        if (command == cmd_ShowBounds && is_pressed(kVKShift) && is_pressed(kVKCommand)) {
            // Show Frames: its own setting (not the bounds') follows.
            e->m_ShowFrames = e->m_ShowFrames ? 0 : 1;
            qn_settings::Set("Show Frames", e->m_ShowFrames);
        } else {
            // Any nonzero value becomes 0 and zero becomes 1. The setting is written afterwards,
            // so it stores the new state.
            e->*o.flag = (e->*o.flag) ? 0 : 1;
            qn_settings::Set(o.setting, e->*o.flag);
        }
        // Clearing the drawn state is enough to have the parts painted again; positions and sizes
        // are not recalculated.
        if (root) CEqLayout::eq_set_all_flag(root, EQF_DRAWN, 0);
        mView->Drawing().setDirectDrawing(true);
        return Refreshed();
    }
    // View rates.
    for (int i = 0; i < kViewRateRows; ++i)
        if (kViewRateTable[i].command == command) {
            // The row is passed counting from 1. The returned success is dropped, so the command
            // counts as handled even when the rate is refused.
            SetViewRate(kViewRateTable[i].rate, i + 1);
            return Refreshed();
        }
    return std::nullopt;
}

// The commands of a range: styles, sizes, horizontal alignments and the
// automatic styles.
std::optional<bool> CEqFrameWnd::ObeyRangeCommand(CommandT command) {
    CEqEdit* e = GetEditor();
    if (command >= cmd_FirstStyle && command <= cmd_LastStyle) {
        // The table must hold an entry for each command from cmd_FirstStyle to cmd_LastStyle,
        // since the range test above is the only check on the index.
        e->EEq_Style(kStyleOfCommand[command - cmd_FirstStyle]);
        return Refreshed();
    }
    if (command >= cmd_FirstExtraStyle && command <= cmd_LastExtraStyle) {
        e->EEq_Style(EQSTYLE(EQSTYLE_BLACKBOARD + (command - cmd_FirstExtraStyle)));
        return Refreshed();
    }
    if (command >= cmd_FirstSizeLevel && command <= cmd_LastSizeLevel) {
        e->EEq_Size(EQSIZE(command - cmd_FirstSizeLevel));
        return Refreshed();
    }
    if (command >= cmd_FirstAlignH && command <= cmd_LastAlignH) {
        // The first argument picks the direction: 1 here for horizontal, with the value second; 2
        // in ObeyTemplateCommand for vertical, with the value third.
        e->EAlignment(1, EQALIGN_H(command - cmd_FirstAlignH), 0);
        return Refreshed();
    }
    if (command >= cmd_FirstAutoStyle && command <= cmd_LastAutoStyle) {
        // Every open window is laid out again with the new rules.
        int bit = 1 << (command - cmd_FirstAutoStyle);
        // The exclusive or flips one automatic style and keeps the others: with 5 stored, the
        // second command (bit 2) gives 7, and choosing it again gives 5.
        qn_settings::Set(qn_settings::kAutoApplyStyle, std::int16_t(CEqPref::sAutoApplyStyle ^ bit));
        return Refreshed();
    }
    return std::nullopt;
}

// Editing and the clipboard.
std::optional<bool> CEqFrameWnd::ObeyEditCommand(CommandT command) {
    CEqEdit* e = GetEditor();
    switch (command) {
    case cmd_Cut: e->ECut(); return Refreshed();
    // The copies go through Finished with their success as the argument, and copyResult beeps
    // first if one failed.
    case cmd_Copy: return Finished(copyResult(e->ECopy()));
    case cmd_Paste:
        // EPaste takes its mode from these two globals, so each of the three paste commands sets
        // both before calling it.
        g_convert_TeX = false;
        g_Paste_as_Text = 0;
        e->EPaste();
        return Refreshed();
    case cmd_Clear:
        // Without a selection nothing is deleted and no action is started.
        if (!e->m_Blocking) return Finished();
        e->EBlockDelete();
        return Refreshed();
    case cmd_SelectAll:
        e->ESelect_All();
        mView->Drawing().setDirectDrawing(true);
        return Refreshed();
    case cmd_PasteAsText:
        g_convert_TeX = false;
        g_Paste_as_Text = 1;
        e->EPaste();
        // Reset at once, so that a later EPaste reached by another route does not still run in
        // text mode.
        g_Paste_as_Text = 0;
        return Refreshed();
    case cmd_ConvertTeX:
        // The conversion is a paste with g_convert_TeX on, so the typed text must be selected
        // first. If there is none to select, neither global is touched.
        if (!SelectTypedTeX(*e)) return Finished();
        g_convert_TeX = true;
        g_Paste_as_Text = 0;
        e->EPaste();
        g_convert_TeX = false;
        return Refreshed();
    case cmd_AddMacro: return Finished(e->do_add_macro(400));
    case cmd_Undo: // the Edit menu's Undo and Redo are the same steps
    case cmd_UndoStep:
        // The modified state is updated only after a step that was really undone. The redraw
        // follows in any case, also without an action manager.
        if (e->m_ActionMgr && e->m_ActionMgr->Undo()) e->ed_update_modified();
        mView->Drawing().setDirectDrawing(true);
        return Refreshed();
    case cmd_Redo:
    case cmd_RedoStep:
        if (e->m_ActionMgr && e->m_ActionMgr->Redo()) e->ed_update_modified();
        mView->Drawing().setDirectDrawing(true);
        return Refreshed();
    case cmd_CopyAsTeX: return Finished(copyResult(e->ECopyAsTeX(false)));
    // The same export as cmd_CopyAsTeX, with the argument choosing the minimal form.
    case cmd_CopyAsTeXMinimal: return Finished(copyResult(e->ECopyAsTeX(true)));
    case cmd_CopyAsMathML: return Finished(copyResult(e->ECopyAsMathML()));
    // The number in each of these command names is the value passed on to ECopyAsLaTeX.
    case cmd_CopyAsLaTeX0: return Finished(copyResult(e->ECopyAsLaTeX(0)));
    case cmd_CopyAsLaTeX1: return Finished(copyResult(e->ECopyAsLaTeX(1)));
    case cmd_CopyAsLaTeX2: return Finished(copyResult(e->ECopyAsLaTeX(2)));
    case cmd_CopyAsLaTeX4: return Finished(copyResult(e->ECopyAsLaTeX(4)));
    case cmd_CopyAsLaTeX8: return Finished(copyResult(e->ECopyAsLaTeX(8)));
    case cmd_CopyAsAsciiMath: return Finished(copyResult(e->ECopyAsAsciiMath()));
    case cmd_CopyAsSpeech: return Finished(copyResult(e->ECopyAsSpeechText()));
    case cmd_CopyAsWolframAlpha: return Finished(copyResult(e->ECopyAsWolframAlpha()));
    case cmd_Speak: return Finished(SpeakEquation(*e));
    case cmd_WolframAlphaQuery: return Finished(QueryWolframAlpha(*e));
    case cmd_CopyWithPDF: return Finished(copyResult(CopyWithSwitches(*e, kCopyWithPdf)));
    case cmd_CopyWithImages: return Finished(copyResult(CopyWithSwitches(*e, kCopyWithImages)));
    default: return std::nullopt;
    }
}

// The view: rates, backgrounds, guides, layout and what the window shows.
std::optional<bool> CEqFrameWnd::ObeyViewCommand(CommandT command) {
    CEqEdit* e = GetEditor();
    CEq* root = e->m_Root;
    switch (command) {
    // The six steps rely on SetViewRate to refuse a result outside the limits, so a step that
    // would go too far leaves the rate unchanged instead of stopping at the limit.
    case cmd_ViewRateMinus100: SetViewRate(e->m_ViewRate - 100, 0); return Refreshed();
    case cmd_ViewRatePlus100: SetViewRate(e->m_ViewRate + 100, 0); return Refreshed();
    case cmd_ViewRateMinus10: SetViewRate(e->m_ViewRate - 10, 0); return Refreshed();
    case cmd_ViewRatePlus10: SetViewRate(e->m_ViewRate + 10, 0); return Refreshed();
    case cmd_ViewRateMinus1: SetViewRate(e->m_ViewRate - 1, 0); return Refreshed();
    case cmd_ViewRatePlus1: SetViewRate(e->m_ViewRate + 1, 0); return Refreshed();
    case cmd_GreyBackgrounds:
        // The mode belongs to the view's drawing object and not to the equation, and no setting is
        // stored. The drawn state is still cleared so that the parts are painted on the new
        // background.
        mView->Drawing().setGreyMode(!mView->Drawing().greyMode());
        if (root) CEqLayout::eq_set_all_flag(root, EQF_DRAWN, 0);
        mView->Drawing().setDirectDrawing(true);
        return Refreshed();
    case cmd_GuideLine:
        // The base-line guide that the master-baseline option also draws.
        e->m_ShowBase = e->m_ShowBase ? 0 : 1;
        // Unlike the options in kViewOptions, this one recalculates the layout and does not merely
        // repaint.
        relayoutWholeEquation(*e, root, *mView);
        return Refreshed();
    case cmd_Relayout:
        if (root) {
            // Registers the nudges before the layout is calculated anew; both steps need a root,
            // so an empty window goes straight to the refresh.
            e->eq_register_all_nudge(root);
            relayoutWholeEquation(*e, root, *mView);
        }
        return Refreshed();
    case cmd_ShowCharInfo: {
        qn_settings::Toggle(qn_settings::kShowCharInfo);
        // Read after the toggle, because the panes must follow the new value.
        bool show = CEqPref::sShowCurrentCharInfo != 0;
        // There are five label and value pairs, and a pane that does not exist is skipped.
        // Visibility is settled before LayoutPanes arranges the window.
        for (std::size_t i = 0; i < 5; ++i) {
            if (mInfoLabels[i]) mInfoLabels[i]->SetVisible(show);
            if (mInfoValues[i]) mInfoValues[i]->SetVisible(show);
        }
        LayoutPanes();
        return Refreshed();
    }
    case cmd_ShowCursor: qn_settings::Toggle(qn_settings::kShowCursor); return Refreshed();
    case cmd_RememberShowOptions: qn_settings::Toggle(qn_settings::kRememberShowOptions); return Refreshed();
    case cmd_ToggleZippyKeys: qn_settings::Toggle(qn_settings::kZippyKeys); return Finished();
    case cmd_TwoKeyT:
    case cmd_TwoKeyK:
    case cmd_TwoKeyG: {
        const char c = command == cmd_TwoKeyT ? 'T' : command == cmd_TwoKeyK ? 'K' : 'G';
        // Builds a key event with the Command bit, so that the menu item runs through the same
        // hot-key handling as the key itself.
        EventRecord ev = ed_key_event(0, std::uint8_t(c), kCmdKeyBit);
        e->do_default_hotkey(&ev);
        return Finished();
    }
    default: return std::nullopt;
    }
}

// Styles, faces and sizes.
std::optional<bool> CEqFrameWnd::ObeyStyleSizeCommand(CommandT command, void* ioParam) {
    CEqEdit* e = GetEditor();
    switch (command) {
    case cmd_DefaultStyle: e->EDefault_Style(); return Refreshed();
    case cmd_StyleBeep: SysBeep(1); return Finished();
    case cmd_Plain: e->EFont_Face(0, 1, true); return Refreshed();
    // The first argument names the face bits (1 bold, 2 italic, 3 both) and the second turns them
    // on or off. The current face decides: if the bold bit is set, it is taken away.
    case cmd_Bold: e->EFont_Face(1, (e->m_CurrentFontFace & 1) ? 0 : 1, true); return Refreshed();
    case cmd_Italic: e->EFont_Face(2, (e->m_CurrentFontFace & 2) ? 0 : 1, true); return Refreshed();
    // Turned off only when both bits are set. From plain bold (1) the command turns both on, and
    // from 3 it turns both off.
    case cmd_BoldItalic: e->EFont_Face(3, (e->m_CurrentFontFace & 3) == 3 ? 0 : 1, true); return Refreshed();
    case cmd_PlainLargeSymbol:
    case cmd_BoldLargeSymbol: {
        // The action collects the new values first and changes the nodes when it is run. It is
        // handed to RunSettingExchange and is neither used nor deleted here afterwards.
        auto* action = new CAction_SettingExchange(e, ACTION_FONT_FACE);
        // Plain sets face 0 and clears both flags, since EQF_OTF_FULLNAME alone would make
        // FindStyleSizeStatus report the symbol as bold. Bold sets face 1 and adds EQF_FACE,
        // leaving the other flags alone.
        for (CEq* n : LargeSymbolNodes(GetLargeSymbolFromCurLoc(e))) {
            if (command == cmd_PlainLargeSymbol)
                action->SetNode(n, 0, n->m_Flags & ~std::uint32_t(EQF_FACE | EQF_OTF_FULLNAME));
            else
                action->SetNode(n, 1, n->m_Flags | EQF_FACE);
        }
        if (!RunSettingExchange(*e, action)) return Finished();
        mView->Drawing().setDirectDrawing(true);
        return Refreshed();
    }
    case cmd_NoUppercaseForWord: {
        auto* action = new CAction_SettingExchange(e, ACTION_DEFINE_STYLE);
        // The flag is changed through the action and not directly on the editor.
        action->SetNoUppercaseForWord(e->m_noUCVariableForWord ? 0 : 1);
        RunSettingExchange(*e, action);
        mView->Drawing().setDirectDrawing(true);
        return Refreshed();
    }

    // ---- sizes ----
    case cmd_SizeFromToolbar:
        // The parameter must point to a float; without one the size stays as it is. The false
        // marks the number as a size to set, whereas the steps below pass true for a change by
        // that amount.
        if (ioParam) e->EFont_Size(*static_cast<float*>(ioParam), false);
        return Refreshed();
    case cmd_SizePlus1:
    case cmd_SizePlusTenth:
    case cmd_SizeMinus1:
    case cmd_SizeMinusTenth: {
        // Starts at zero so that a call that fills in nothing leads to no step. The limits of 3
        // and 128 are applied in FindStyleSizeStatus, not here.
        float size = 0;
        e->ed_block_get_style_font_size(size);
        if (size > 0) e->EFont_Size(kSizeSteps[command - cmd_SizePlus1], true);
        return Refreshed();
    }
    default: return std::nullopt;
    }
}

// Alignments, nudges, fences, scripts, roots, large operators, boxes and
// matrices.
std::optional<bool> CEqFrameWnd::ObeyTemplateCommand(CommandT command) {
    CEqEdit* e = GetEditor();
    switch (command) {
    // For the vertical direction the value is the third argument: 1 top, 0 centre, 2 bottom,
    // matching the marks in FindTemplateStatus.
    case cmd_AlignVTop: e->EAlignment(2, 0, 1); return Refreshed();
    case cmd_AlignVCentre: e->EAlignment(2, 0, 0); return Refreshed();
    case cmd_AlignVBottom: e->EAlignment(2, 0, 2); return Refreshed();
    case cmd_NudgeLeft: e->ENudge_Left(); return Refreshed();
    case cmd_NudgeRight: e->ENudge_Right(); return Refreshed();
    case cmd_NudgeUp: e->ENudge_Up(); return Refreshed();
    case cmd_NudgeDown: e->ENudge_Down(); return Refreshed();
    case cmd_RemoveNudge: e->ENudge_Set(0, 0); return Refreshed();
    case cmd_NextFenceAlignment: {
        // The fence found here supplies the next alignment; EFence_Alignment receives that value
        // and not the fence.
        CEq* fence = FindAroundCaret(*e, TemplateList::VerticalFences);
        if (!fence) return Finished();
        e->EFence_Alignment(NextFenceAlignment(fence));
        return Refreshed();
    }
    case cmd_FenceHeightReset:
    case cmd_FenceHeightMore:
    case cmd_FenceHeightLess: {
        CEq* fence = NearestFence(*e);
        if (!fence) return Finished();
        int step = fence->m_TempParam;
        step = command == cmd_FenceHeightReset ? 0 : step + (command == cmd_FenceHeightMore ? 1 : -1);
        // A step past 10 either way is dropped without recording anything: from 10, one more would
        // be 11. A reset gives 0 and passes.
        if (step > kMaxFenceStep || step < -kMaxFenceStep) return Finished();
        e->EFence_Height(fence, short(step));
        return Refreshed();
    }
    case cmd_NextScriptAlignment: {
        CEq* t = FindAroundCaret(*e, TemplateList::ScriptBoxes);
        if (!t) return Finished();
        int a = int(t->m_TempAlign);
        // Runs 0, 1, 2, 3, 4, 5 and back to 0; a value outside that range starts again at 1. The
        // template's other parameter is passed on unchanged.
        e->EScriptBox_Alignment(t, char(a >= 1 && a <= 4 ? a + 1 : (a == 5 ? 0 : 1)), t->m_TempParam);
        return Refreshed();
    }
    case cmd_NextRootAlignment: {
        CEq* t = FindAroundCaret(*e, TemplateList::RootLike);
        if (!t) return Finished();
        int a = int(t->m_TempAlign);
        // Runs 0, 1, 2 and back to 0, which is also where any other value leads.
        e->ERoot_Alignment(EQALIGN_TEMPLATE(a == 0 ? 1 : a == 1 ? 2 : 0));
        return Refreshed();
    }
    case cmd_NextLargeOpAlignment: {
        CEq* t = FindAroundCaret(*e, TemplateList::LargeOperators);
        if (!t) return Finished();
        e->ELargeOP_Alignment(EQALIGN_LARGEOP(t->m_TempAlign == 0 ? 1 : 0));
        return Refreshed();
    }
    case cmd_NextBoxHeight: {
        if (!e->m_CurrentBox) return Finished();
        static const char kNext[] = {3, 2, 0, 1}; // 0 -> 3 -> 1 -> 2 -> 0
        // The mode is used directly as the index, so BoxHeightMode must return 0 to 3.
        e->EBoxHeight(kNext[BoxHeightMode(e->m_CurrentBox)]);
        return Refreshed();
    }
    case cmd_VariableIntegral: e->EChange_Variable_Integral(); return Refreshed();
    case cmd_LimitPosition: e->ELimit_Position(); return Refreshed();
    // Whether the matrix has room is tested for the menu by MatrixCanAdd and is not asked again
    // here.
    case cmd_MatrixRowBefore: e->EMatrix_Add(EQMATRIX_ROW, kMatrixBefore); return Refreshed();
    case cmd_MatrixRowAfter: e->EMatrix_Add(EQMATRIX_ROW, kMatrixAfter); return Refreshed();
    case cmd_MatrixColumnBefore: e->EMatrix_Add(EQMATRIX_COL, kMatrixBefore); return Refreshed();
    case cmd_MatrixColumnAfter: e->EMatrix_Add(EQMATRIX_COL, kMatrixAfter); return Refreshed();
    case cmd_MatrixDeleteRow: e->EMatrix_Del(EQMATRIX_ROW); return Refreshed();
    case cmd_MatrixDeleteColumn: e->EMatrix_Del(EQMATRIX_COL); return Refreshed();
    case cmd_InsertMatrixItem: e->ETemplate(13, 11); return Refreshed();
    default: return std::nullopt;
    }
}

bool CEqFrameWnd::ObeyCommand(CommandT command, void* ioParam) {
    if (!mView) return LWindow::ObeyCommand(command, ioParam);
    // The handlers below use the editor without testing it, so a window that has a view but no
    // editor stops here with an exception.
    CEqEdit* e = ThrowIfNil(GetEditor(), "document window without an editor");
    // Close and Save are the document's (a window without one closes itself).
    const bool hasDocument = dynamic_cast<CEqDocument*>(GetSuperCommander()) != nullptr;
    // With a document, the call names LCommander directly and so passes over LWindow's own
    // handling of Close.
    if (command == cmd_Close)
        return hasDocument ? LCommander::ObeyCommand(command, ioParam) : LWindow::ObeyCommand(command, ioParam);
    if (command == cmd_Save) {
        // Save returns before the caret is hidden and before any handler runs, so it shows the
        // caret itself.
        e->ed_show_caret();
        return LCommander::ObeyCommand(command, ioParam);
    }
    // Hidden before any change, since the caret's place may move with the equation; Finish shows
    // it again.
    e->ed_hide_caret();

    // The handlers are tried in a fixed order and the first to claim the command ends the search.
    // The first two report through a bool and an output value, the others through an optional
    // whose content may be false.
    if (bool result = false; ObeyExtraCommand(command, ioParam, result)) return result;
    if (bool result = false; ObeyBoxLineCommand(command, result)) return result;
    if (const auto result = ObeyViewOptionCommand(command)) return *result;
    if (const auto result = ObeyRangeCommand(command)) return *result;
    if (const auto result = ObeyEditCommand(command)) return *result;
    if (const auto result = ObeyViewCommand(command)) return *result;
    if (const auto result = ObeyStyleSizeCommand(command, ioParam)) return *result;
    if (const auto result = ObeyTemplateCommand(command)) return *result;
    // Returns at once without Finish, since this window may be among those closed.
    if (command == cmd_CloseAll) return CloseAll();
    // Everything else goes to the document.
    bool result = LWindow::ObeyCommand(command, ioParam);
    // The editor is asked for again instead of using e, because the command may have taken it
    // away; in that case there is no caret left to show.
    if (GetEditor()) Finish();
    return result;
}
