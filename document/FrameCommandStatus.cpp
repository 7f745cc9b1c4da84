// Whether the document window's commands are enabled, and their marks.
#include "document/CEqFrameWnd.h"

#include "actions/CActionMgr.h"
#include "actions/MatrixActions.h"
#include "app/AppCommands.h"
#include "app/CEqPref.h"
#include "document/CEqView.h"
#include "document/CommandNumbers.h"
#include "document/FrameHelpers.h"
#include "document/WidthCheck.h"
#include "editor/CEqEdit.h"
#include "foundation/Clipboard.h"
#include "layout/CEqLayout.h"

#include <cmath>

namespace {

// Bits of the editor's uniform-property word.
constexpr std::uint32_t kUniformSize = 0x01;
constexpr std::uint32_t kUniformStyle = 0x02;
// A check mark or size step that concerns one of these properties first tests its bit, so a value
// that the editor does not report as uniform gets no mark.
constexpr std::uint32_t kUniformFontSize = 0x10;
constexpr std::uint32_t kUniformFace = 0x20;
constexpr std::uint32_t kUniformAlignH = 0x80;
// The font sizes a step may reach.
constexpr float kMaxFontSize = 128.0f;
// The lower limit may itself be reached, while the upper one may not: see the comparison in
// FindStyleSizeStatus.
constexpr float kMinFontSize = 3.0f;
// The highest rates the increases allow.
constexpr int kMaxRateForPlus100 = 3100;
// Both increase limits are inclusive and lead to the same highest result: 3100 + 100 and 3190 + 10
// are both 3200.
constexpr int kMaxRateForPlus10 = 3190;
// Exclusive, unlike the two above: 200 is the lowest rate that can still go down by 100.
constexpr int kMinRateForMinus100 = 199;
// Fence steps stay within +-9 for a further step.
constexpr int kMaxFenceStepForMore = 9;

} // namespace

// The view rates of the menu and the commands of a range: styles, sizes,
// automatic styles and horizontal alignments.
bool CEqFrameWnd::FindRangeStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark) {
    // Like the other finders, this returns true when the command is one of its own and the outputs
    // are filled in. A false return leaves the outputs untouched, so FindCommandStatus can offer
    // the command to the next finder.
    CEqEdit* e = mView->GetEditor();
    const std::uint32_t uniform = e->m_CurrentStyleMask;
    const int rate = e->m_ViewRate;
    // Sets usesMark for the off state as well, so that an unmarked item is reported as kNoMark
    // instead of keeping whatever the caller passed in.
    auto markIf = [&](bool on) {
        usesMark = true;
        mark = on ? kCheckMark : kNoMark;
    };
    // View rates.
    for (int i = 0; i < kViewRateRows; ++i)
        if (kViewRateTable[i].command == command) {
            enabled = true;
            // The comparison is exact: after a step to a rate that is in no row of the table, none
            // of the rate items is marked.
            markIf(rate == kViewRateTable[i].rate);
            return true;
        }
    if (command >= cmd_FirstStyle && command <= cmd_LastStyle) {
        // Indexed by the distance from cmd_FirstStyle, so the entries must stay in command order.
        // ObeyRangeCommand applies kStyleOfCommand by the same index; if the two tables disagree,
        // the mark appears beside a style other than the one applied.
        static const EQSTYLE kStyles[] = {1, 2, 5, 6, 7, 8, 9, 10};
        enabled = true;
        markIf((uniform & kUniformStyle) && e->m_CurrentStyle == kStyles[command - cmd_FirstStyle]);
        return true;
    }
    if (command >= cmd_FirstExtraStyle && command <= cmd_LastExtraStyle) {
        enabled = true;
        // ObeyRangeCommand starts the same count at EQSTYLE_BLACKBOARD, so the mark matches the
        // applied style as long as that constant equals 33.
        markIf((uniform & kUniformStyle) && e->m_CurrentStyle == EQSTYLE(33 + command - cmd_FirstExtraStyle));
        return true;
    }
    if (command >= cmd_FirstSizeLevel && command <= cmd_LastSizeLevel) {
        enabled = true;
        // The size level is the command's distance from cmd_FirstSizeLevel, the same conversion
        // that ObeyRangeCommand uses when it sets the size.
        markIf((uniform & kUniformSize) && e->m_CurrentSize == EQSIZE(command - cmd_FirstSizeLevel));
        return true;
    }
    if (command >= cmd_FirstAutoStyle && command <= cmd_LastAutoStyle) {
        enabled = true;
        // One bit for each command: the fourth command of the range has distance 3 and tests 1 <<
        // 3, which is 8. ObeyRangeCommand flips the same bit.
        markIf(CEqPref::sAutoApplyStyle & (1 << (command - cmd_FirstAutoStyle)));
        return true;
    }
    if (command >= cmd_FirstAlignH && command <= cmd_LastAlignH) {
        // The null test has to come first, since both searches start from the caret's box. The
        // mark below is worked out even when the item is disabled.
        enabled = e->m_CurrentBox &&
                  (CEqn::eq_find_type(e->m_CurrentBox, EQ_MULTIBOX) || CEqn::eq_find_type(e->m_CurrentBox, EQ_ROWBOX));
        markIf((uniform & kUniformAlignH) && int(e->m_CurrentAlignH) == command - cmd_FirstAlignH);
        return true;
    }
    return false;
}

// Editing, the clipboard and the undo steps.
bool CEqFrameWnd::FindEditStatus(CommandT command, bool& enabled, bool& /*usesMark*/, std::uint16_t& /*mark*/) {
    // None of these commands carries a mark, so both mark parameters stay unused and unchanged.
    CEqEdit* e = mView->GetEditor();
    const bool selection = e->m_Blocking != 0;
    // An equation counts as empty without a root and also with a root that has no child; the root
    // test guards the access to m_Child.
    const bool emptyEquation = !e->m_Root || !e->m_Root->m_Child;
    switch (command) {
    case cmd_Cut:
    case cmd_Copy:
    case cmd_Clear:
    case cmd_AddMacro:
    case cmd_CopyAsTeX:
    case cmd_CopyAsMathML:
    case cmd_CopyAsLaTeX0:
    case cmd_CopyAsLaTeX1:
    case cmd_CopyAsLaTeX2:
    case cmd_CopyAsTeXMinimal:
    case cmd_CopyAsLaTeX4:
    case cmd_CopyAsAsciiMath:
    case cmd_CopyAsSpeech:
    case cmd_CopyWithPDF:
    case cmd_CopyAsWolframAlpha:
    case cmd_CopyWithImages:
    // Cut, Clear, the macro command and the copies share one rule: a selection must be on and must
    // have an end box.
    case cmd_CopyAsLaTeX8: enabled = selection && e->m_BlockEndBox; return true;
    case cmd_Paste: {
        // A picture another program copies comes as PNG or JPEG alone (no
        // system adds a picture flavour of its own), and the paste reads both.
        // Whether one is offered is enough: the data is read by the paste.
        static constexpr FourCharCode kFlavors[] = {
            qn_fourcc("QNFM"), qn_fourcc("PICT"), qn_fourcc("PNGf"), qn_fourcc("JPEG"), qn_fourcc("PDF "),
            qn_fourcc("TEXT"), qn_fourcc("utf8"), qn_fourcc("TOIF"), qn_fourcc("QNLP"), qn_fourcc("urln")};
        enabled = qn::clipboard().offersAnyOf(kFlavors);
        return true;
    }
    case cmd_PasteAsText: {
        static constexpr FourCharCode kFlavors[] = {qn_fourcc("TEXT"), qn_fourcc("utf8"), qn_fourcc("urln")};
        // The list holds text flavours alone, so a clipboard with nothing but a picture enables
        // Paste and leaves this command disabled.
        enabled = qn::clipboard().offersAnyOf(kFlavors);
        return true;
    }
    case cmd_SelectAll:
    case cmd_Speak:
    case cmd_WolframAlphaQuery: enabled = !emptyEquation; return true;
    // ObeyEditCommand does not rely on this answer: it calls SelectTypedTeX and goes on only if
    // that succeeds.
    case cmd_ConvertTeX: enabled = HasTypedTeX(*e); return true;
    case cmd_Undo:
    // Without an action manager there is nothing to undo; the pointer is tested before the count
    // is asked for.
    case cmd_UndoStep: enabled = e->m_ActionMgr && e->m_ActionMgr->GetUndoCount() > 0; return true;
    case cmd_Redo:
    case cmd_RedoStep: enabled = e->m_ActionMgr && e->m_ActionMgr->GetRedoCount() > 0; return true;
    default: return false;
    }
}

// The view: rate steps and what the window shows.
bool CEqFrameWnd::FindViewStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark) {
    CEqEdit* e = mView->GetEditor();
    const int rate = e->m_ViewRate;
    auto markIf = [&](bool on) {
        usesMark = true;
        mark = on ? kCheckMark : kNoMark;
    };
    switch (command) {
    // At 200 the step is enabled and leads to 100; at 199 it is disabled.
    case cmd_ViewRateMinus100: enabled = rate > kMinRateForMinus100; return true;
    case cmd_ViewRatePlus100: enabled = rate <= kMaxRateForPlus100; return true;
    case cmd_ViewRatePlus10: enabled = rate <= kMaxRateForPlus10; return true;
    // The single steps compare strictly against the limits, so the limit itself can be reached but
    // not passed. SetViewRate checks the same two constants again.
    case cmd_ViewRatePlus1: enabled = rate < kMaxViewRate; return true;
    case cmd_ViewRateMinus10: enabled = rate - 10 >= kMinViewRate; return true;
    case cmd_ViewRateMinus1: enabled = rate > kMinViewRate; return true;
    case cmd_ShowControls:
        enabled = true;
        markIf(e->m_ShowControl);
        return true;
    case cmd_ShowEmptyBoxes:
        enabled = true;
        markIf(e->m_ShowEmptyBox);
        return true;
    case cmd_ShowBaselines:
        enabled = true;
        markIf(e->m_ShowBaseline);
        return true;
    case cmd_ShowBounds:
        enabled = true;
        markIf(e->m_ShowBounds);
        return true;
    case cmd_ShowMasterBaseline:
        enabled = true;
        markIf(e->m_ShowMasterBaseline);
        return true;
    case cmd_ShowMasterCentreLine:
        enabled = true;
        markIf(e->m_ShowMasterCenterLine);
        return true;
    case cmd_ShowCentreLines:
        enabled = true;
        markIf(e->m_ShowCenterLine);
        return true;
    case cmd_BoldLargeSymbols:
        enabled = true;
        markIf(e->m_ShowBoldLargeSymbol);
        return true;
    case cmd_GuideLine:
        enabled = true;
        // This flag is not in kViewOptions: ObeyViewCommand toggles it and lays the equation out
        // again.
        markIf(e->m_ShowBase);
        return true;
    case cmd_ShowNudgedParts:
        enabled = true;
        markIf(e->m_ShowNudgedParts);
        return true;
    case cmd_GreyBackgrounds:
        enabled = true;
        markIf(mView->Drawing().greyMode());
        return true;
    case cmd_ShowNestLevel:
        enabled = true;
        markIf(e->m_ShowNestLevel);
        return true;
    case cmd_ShowMaxWidthLine:
        // The line can be shown only when the maximum-width entry, evaluated at the full size, is
        // above zero.
        enabled = e->eq_get_value(e->m_EqDefineSpaceTbl[kMaxWidthEntry], e->eq_get_size_full()) > 0;
        // Asking for the status changes state here: without a positive width the flag is cleared,
        // so the item loses its mark and the option is off until it is chosen again. The stored
        // setting is not written.
        if (!enabled) e->m_ShowMaxWidthLine = 0;
        markIf(e->m_ShowMaxWidthLine);
        return true;
    case cmd_ShowCharInfo:
        enabled = true;
        // This and the next three marks come from static preferences, so they do not depend on
        // which window asks.
        markIf(CEqPref::sShowCurrentCharInfo);
        return true;
    case cmd_ShowCursor:
        enabled = true;
        markIf(CEqPref::sShowCursor);
        return true;
    case cmd_RememberShowOptions:
        enabled = true;
        markIf(CEqPref::sRembemberShowOptions);
        return true;
    case cmd_ToggleZippyKeys:
        enabled = true;
        markIf(CEqPref::sZippyShortcutKeyON);
        return true;
    case cmd_TwoKeyT:
    case cmd_TwoKeyK:
    case cmd_TwoKeyG:
    case cmd_Relayout:
    case cmd_CloseAll:
    // These need no condition, although they are carried out in different places: ObeyViewCommand,
    // ObeyTemplateCommand and, for cmd_CloseAll, ObeyCommand itself.
    case cmd_InsertMatrixItem: enabled = true; return true;
    default: return false;
    }
}

// Styles, faces and sizes.
bool CEqFrameWnd::FindStyleSizeStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark) {
    CEqEdit* e = mView->GetEditor();
    const bool selection = e->m_Blocking != 0;
    const std::uint32_t uniform = e->m_CurrentStyleMask;
    auto markIf = [&](bool on) {
        usesMark = true;
        mark = on ? kCheckMark : kNoMark;
    };
    switch (command) {
    case cmd_Plain:
        enabled = true;
        // Compares the whole face value, while the three cases below look at its two lowest bits.
        // A face of 4 would therefore mark none of the four items.
        markIf((uniform & kUniformFace) && e->m_CurrentFontFace == 0);
        return true;
    case cmd_Bold:
        enabled = true;
        // The masked value must equal 1 exactly, so a bold italic face (3) marks Bold Italic and
        // not Bold. The marks of these items exclude each other.
        markIf((uniform & kUniformFace) && (e->m_CurrentFontFace & 3) == 1);
        return true;
    case cmd_Italic:
        enabled = true;
        markIf((uniform & kUniformFace) && (e->m_CurrentFontFace & 3) == 2);
        return true;
    case cmd_BoldItalic:
        enabled = true;
        markIf((uniform & kUniformFace) && (e->m_CurrentFontFace & 3) == 3);
        return true;
    case cmd_DefaultStyle:
        enabled = true;
        markIf((uniform & kUniformStyle) && e->m_CurrentStyle == 0);
        return true;
    case cmd_StyleBeep: enabled = false; return true;
    case cmd_NoUppercaseForWord:
        // Bit 2 is the one that the second automatic-style command toggles (1 << 1), so this
        // option can be chosen only while that automatic style is on.
        enabled = CEqPref::sAutoApplyStyle & 2;
        markIf(e->m_noUCVariableForWord != 0);
        return true;
    case cmd_PlainLargeSymbol:
    case cmd_BoldLargeSymbol: {
        CEq* t = GetLargeSymbolFromCurLoc(e);
        // Called before t is tested, so LargeSymbolNodes has to accept a null symbol; an empty
        // list then ends the case below with no mark.
        std::vector<CEq*> nodes = LargeSymbolNodes(t);
        enabled = t != nullptr;
        usesMark = true;
        mark = kNoMark;
        if (nodes.empty()) return true;
        // The first node stands for the whole symbol; the faces of any further nodes are not
        // looked at.
        short face = CEqLayout(*e).font_face(nodes[0]);
        bool suppressed = nodes[0]->m_Flags & EQF_OTF_FULLNAME;
        // EQF_OTF_FULLNAME counts as bold. Face 0 without the flag marks Plain, face 0 with it
        // marks Bold, face 1 marks Bold, and face 2 without the flag marks neither.
        bool on = command == cmd_PlainLargeSymbol ? face == 0 && !suppressed : (face & 1) || suppressed;
        markIf(on);
        return true;
    }
    case cmd_SizePlus1:
    case cmd_SizePlusTenth:
    case cmd_SizeMinus1:
    case cmd_SizeMinusTenth: {
        // In the order of the four command numbers, which must be consecutive with the two
        // increases first; both the index and the range test below depend on it.
        static const float kSteps[] = {1.0f, 0.1f, -1.0f, -0.1f};
        float size = 0;
        bool one = e->ed_block_get_style_font_size(size);
        float next = size + kSteps[command - cmd_SizePlus1];
        // An increase must stay below 128, so 127 + 1 is refused. A decrease may land on 3, as 4 -
        // 1 does; the small slack keeps a result such as 3.1 - 0.1 from failing through float
        // rounding.
        bool inRange = command <= cmd_SizePlusTenth ? next < kMaxFontSize : next >= kMinFontSize - 1e-4f;
        // When the call returns false, the step is still allowed if the size was filled in and the
        // font-size bit is clear.
        enabled = selection && inRange && (one ? size > 0 : (!(uniform & kUniformFontSize) && size > 0));
        return true;
    }
    default: return false;
    }
}

// Alignments, nudges, fences, scripts, roots, large operators, boxes and
// matrices.
bool CEqFrameWnd::FindTemplateStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark) {
    CEqEdit* e = mView->GetEditor();
    const bool selection = e->m_Blocking != 0;
    auto markIf = [&](bool on) {
        usesMark = true;
        mark = on ? kCheckMark : kNoMark;
    };
    switch (command) {
    case cmd_AlignVTop:
    case cmd_AlignVCentre:
    case cmd_AlignVBottom: {
        EQALIGN_V v = 0;
        bool ok = e->ed_get_normal_align_v(v);
        enabled = ok && e->m_CurrentBox && CEqn::eq_find_type(e->m_CurrentBox, EQ_ROWBOX);
        // The same numbers that ObeyTemplateCommand passes to EAlignment: 1 for top, 0 for centre,
        // 2 for bottom.
        int want = command == cmd_AlignVTop ? 1 : command == cmd_AlignVCentre ? 0 : 2;
        markIf(ok && int(v) == want);
        return true;
    }
    case cmd_NudgeLeft:
    case cmd_NudgeRight:
    case cmd_NudgeUp:
    case cmd_NudgeDown: enabled = selection; return true;
    case cmd_RemoveNudge: {
        HPoint offset{0, 0};
        // Disabled only if the offset could be read and is zero both ways. When the call returns
        // false, the command stays enabled for the selection.
        enabled = selection && !(e->ed_get_block_nudge_offset(offset) && offset.h == 0 && offset.v == 0);
        return true;
    }
    case cmd_LineSpacing: enabled = e->m_CurrentBox != nullptr; return true;
    case cmd_NextFenceAlignment: enabled = !selection && FindAroundCaret(*e, TemplateList::VerticalFences); return true;
    case cmd_FenceHeightReset:
    case cmd_FenceHeightMore:
    case cmd_FenceHeightLess: {
        CEq* f = NearestFence(*e);
        int s = f ? f->m_TempParam : 0;
        // A step of 9 may still grow to 10, and at 10 the item is disabled; the lower side mirrors
        // this. The first test makes the placeholder step of 0 harmless when there is no fence.
        enabled = f && (command == cmd_FenceHeightReset  ? s != 0
                        : command == cmd_FenceHeightMore ? s <= kMaxFenceStepForMore
                                                         : s >= -kMaxFenceStepForMore);
        return true;
    }
    case cmd_NextScriptAlignment: enabled = !selection && FindAroundCaret(*e, TemplateList::ScriptBoxes); return true;
    case cmd_NextRootAlignment: enabled = !selection && FindAroundCaret(*e, TemplateList::RootLike); return true;
    case cmd_NextLargeOpAlignment:
        enabled = !selection && FindAroundCaret(*e, TemplateList::LargeOperators);
        return true;
    case cmd_NextBoxHeight: enabled = e->m_CurrentBox && e->m_CurrentSize < EQSIZE_SYMBOL; return true;
    case cmd_VariableIntegral: enabled = !selection && FindAroundCaret(*e, TemplateList::Integrals); return true;
    case cmd_LimitPosition: enabled = !selection && FindAroundCaret(*e, TemplateList::LimitTemplates); return true;
    // Enabled exactly when the step would change the matrix: the caret is in
    // one of its cells (a plain one or one of several lines), and the matrix
    // has room for one more, or more than one, row or column.
    case cmd_MatrixRowBefore:
    // The side of the insertion plays no part in whether there is room, so Before and After share
    // one test.
    case cmd_MatrixRowAfter: enabled = MatrixCanAdd(*e, EQMATRIX_ROW); return true;
    case cmd_MatrixColumnBefore:
    case cmd_MatrixColumnAfter: enabled = MatrixCanAdd(*e, EQMATRIX_COL); return true;
    case cmd_MatrixDeleteRow: enabled = MatrixCanDelete(*e, EQMATRIX_ROW); return true;
    case cmd_MatrixDeleteColumn: enabled = MatrixCanDelete(*e, EQMATRIX_COL); return true;
    default: return false;
    }
}

// Asks the finders in turn, and the first to return true settles the answer, so a command claimed
// by two of them gets the earlier one's status. Only the first two finders and the base class
// receive the name, as they may change the menu text.
void CEqFrameWnd::FindCommandStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark,
                                    unsigned char* name) {
    CEqEdit* e = mView ? mView->GetEditor() : nullptr;
    // Without a view or an editor the finders must not run, because they use both without testing
    // them.
    if (!e) return LWindow::FindCommandStatus(command, enabled, usesMark, mark, name);
    if (FindExtraCommandStatus(command, enabled, usesMark, mark, name)) return;
    if (FindBoxLineStatus(command, enabled, usesMark, mark, name)) return;
    if (FindRangeStatus(command, enabled, usesMark, mark)) return;
    if (FindEditStatus(command, enabled, usesMark, mark)) return;
    if (FindViewStatus(command, enabled, usesMark, mark)) return;
    if (FindStyleSizeStatus(command, enabled, usesMark, mark)) return;
    if (FindTemplateStatus(command, enabled, usesMark, mark)) return;
    LWindow::FindCommandStatus(command, enabled, usesMark, mark, name);
}
