/*
 * Gives the commands fixed numbers, so that senders and the window that runs them agree by
 * including the same constants. Some families are named only by their first and last numbers, both
 * included, and a member is told by its distance from the first. Number blocks do not follow the
 * groups below: undo, view rates and view options share 10200 to 10241, so a range test there
 * would take in unrelated commands. The table at the end ties the fixed view rates to their
 * commands, for code that needs one from the other.
 */
#pragma once
// The document window's command numbers (menus, toolbar, keys and the
// context menu send them; the window runs them and answers their status).
#include "platform/framework/FrameworkTypes.h"

// Edit and clipboard (cut, copy, paste, clear and select all are the framework's 12-16).
inline constexpr CommandT cmd_AddMacro = 10100;
inline constexpr CommandT cmd_ToggleZippyKeys = 10101;
inline constexpr CommandT cmd_TwoKeyT = 10120;
inline constexpr CommandT cmd_TwoKeyK = 10121;
inline constexpr CommandT cmd_TwoKeyG = 10122;
inline constexpr CommandT cmd_CopyAsTeX = 10123;
inline constexpr CommandT cmd_ConvertTeX = 10124;
inline constexpr CommandT cmd_CopyAsMathML = 10125;
inline constexpr CommandT cmd_CopyAsLaTeX0 = 10126;
inline constexpr CommandT cmd_CopyAsLaTeX1 = 10127;
inline constexpr CommandT cmd_CopyAsLaTeX2 = 10128;
inline constexpr CommandT cmd_CopyAsTeXMinimal = 10129;
inline constexpr CommandT cmd_CopyAsLaTeX4 = 10130;
inline constexpr CommandT cmd_PasteAsText = 10131;
inline constexpr CommandT cmd_CopyAsAsciiMath = 10132;
inline constexpr CommandT cmd_CopyAsSpeech = 10133;
inline constexpr CommandT cmd_CopyWithPDF = 10134;
inline constexpr CommandT cmd_CopyAsWolframAlpha = 10135;
inline constexpr CommandT cmd_CopyWithImages = 10136;
inline constexpr CommandT cmd_CopyAsLaTeX8 = 10137;
inline constexpr CommandT cmd_Speak = 10139;
inline constexpr CommandT cmd_WolframAlphaQuery = 10140;
// Undo and redo lie between numbers of the view commands (10211 and 10220), so they must be
// matched one by one and not as part of the edit block at 10100 to 10140.
inline constexpr CommandT cmd_UndoStep = 10212;
inline constexpr CommandT cmd_RedoStep = 10213;

// View rates.
inline constexpr CommandT cmd_ViewRate100 = 10200;
// The numbers do not rise with the rates: 150 is 10239 and 500 is 10240, while the others run from
// 10200 to 10207. A rate therefore cannot be computed from its command; kViewRateTable holds the
// pairs.
inline constexpr CommandT cmd_ViewRate150 = 10239;
inline constexpr CommandT cmd_ViewRate200 = 10201;
inline constexpr CommandT cmd_ViewRate300 = 10202;
inline constexpr CommandT cmd_ViewRate400 = 10203;
inline constexpr CommandT cmd_ViewRate500 = 10240;
inline constexpr CommandT cmd_ViewRate600 = 10204;
inline constexpr CommandT cmd_ViewRate800 = 10205;
inline constexpr CommandT cmd_ViewRate1600 = 10206;
inline constexpr CommandT cmd_ViewRate3200 = 10207;
// The six step commands name a change and no fixed rate, so they have no row in kViewRateTable.
// Their spacing differs too: minus and plus 100 are neighbours (10208, 10209), but the other minus
// numbers are their plus numbers and 10 more (10235 and 10225, 10236 and 10226).
inline constexpr CommandT cmd_ViewRateMinus100 = 10208;
inline constexpr CommandT cmd_ViewRatePlus100 = 10209;
inline constexpr CommandT cmd_ViewRateMinus10 = 10235;
inline constexpr CommandT cmd_ViewRatePlus10 = 10225;
inline constexpr CommandT cmd_ViewRateMinus1 = 10236;
inline constexpr CommandT cmd_ViewRatePlus1 = 10226;

// View options.
inline constexpr CommandT cmd_Relayout = 10210;
inline constexpr CommandT cmd_ShowControls = 10211;
// The options from here to 10237 are not an unbroken run: 10225, 10226, 10235 and 10236 inside it
// are view-rate steps.
inline constexpr CommandT cmd_ShowBaselines = 10220;
inline constexpr CommandT cmd_ShowBounds = 10221;
inline constexpr CommandT cmd_ShowEmptyBoxes = 10222;
inline constexpr CommandT cmd_ShowCentreLines = 10223;
inline constexpr CommandT cmd_BoldLargeSymbols = 10224;
inline constexpr CommandT cmd_ShowMaxWidthLine = 10227;
inline constexpr CommandT cmd_GuideLine = 10228;
inline constexpr CommandT cmd_ShowNudgedParts = 10229;
inline constexpr CommandT cmd_GreyBackgrounds = 10230;
inline constexpr CommandT cmd_ShowNestLevel = 10231;
inline constexpr CommandT cmd_ShowMasterBaseline = 10232;
inline constexpr CommandT cmd_ShowMasterCentreLine = 10233;
inline constexpr CommandT cmd_ShowCharInfo = 10234;
inline constexpr CommandT cmd_ShowCursor = 10237;
inline constexpr CommandT cmd_RememberShowOptions = 10241;

// Styles and faces.
inline constexpr CommandT cmd_Plain = 401;
inline constexpr CommandT cmd_Bold = 402;
inline constexpr CommandT cmd_Italic = 403;
inline constexpr CommandT cmd_DefaultStyle = 10400;
// Eight commands, both ends included: 10403 is at distance 2 from the first. The default style,
// 10400, is just below the range and has to be tested by itself.
inline constexpr CommandT cmd_FirstStyle = 10401; // 10401-10408
inline constexpr CommandT cmd_LastStyle = 10408;
// Stands apart from plain, bold and italic (401 to 403), so a test for those three numbers does
// not cover it.
inline constexpr CommandT cmd_BoldItalic = 10411;
inline constexpr CommandT cmd_PlainLargeSymbol = 10413;
inline constexpr CommandT cmd_BoldLargeSymbol = 10414;
// Six commands; 10437 follows directly but is a command of its own, so the upper test must stop at
// 10436.
inline constexpr CommandT cmd_FirstAutoStyle = 10431; // 10431-10436
inline constexpr CommandT cmd_LastAutoStyle = 10436;
inline constexpr CommandT cmd_NoUppercaseForWord = 10437;
inline constexpr CommandT cmd_FirstExtraStyle = 10451; // 10451-10455
inline constexpr CommandT cmd_LastExtraStyle = 10455;
inline constexpr CommandT cmd_StyleBeep = 10459;

// Sizes.
inline constexpr CommandT cmd_FirstSizeLevel = 10500; // 10500-10507
// This number belongs to the range, so a command less 10500 gives 0 to 7; 10503 gives 3.
inline constexpr CommandT cmd_LastSizeLevel = 10507;
inline constexpr CommandT cmd_FirstSizeItem = 10510; // 10510-10519
// Ten items, at distances 0 to 9 from 10510. The next number, 10520, is already another command,
// so a test that runs one too far would take it for an eleventh item.
inline constexpr CommandT cmd_LastSizeItem = 10519;
inline constexpr CommandT cmd_OtherSize = 10520;
inline constexpr CommandT cmd_SizeFromToolbar = 10522;
inline constexpr CommandT cmd_SizePlus1 = 10523;
inline constexpr CommandT cmd_SizePlusTenth = 10524;
inline constexpr CommandT cmd_SizeMinus1 = 10525;
inline constexpr CommandT cmd_SizeMinusTenth = 10526;

// Alignment, nudges, lines and templates.
inline constexpr CommandT cmd_FirstAlignH = 10600; // 10600-10606
// Seven commands, 10600 to 10606. The three vertical alignments begin at 10610 and are named
// singly.
inline constexpr CommandT cmd_LastAlignH = 10606;
inline constexpr CommandT cmd_AlignVTop = 10610;
inline constexpr CommandT cmd_AlignVCentre = 10611;
inline constexpr CommandT cmd_AlignVBottom = 10612;
inline constexpr CommandT cmd_NudgeLeft = 10631;
inline constexpr CommandT cmd_NudgeRight = 10632;
inline constexpr CommandT cmd_NudgeUp = 10633;
inline constexpr CommandT cmd_NudgeDown = 10634;
inline constexpr CommandT cmd_RemoveNudge = 10636;
inline constexpr CommandT cmd_LineSpacing = 10639;
inline constexpr CommandT cmd_NextFenceAlignment = 10652;
inline constexpr CommandT cmd_FenceHeightReset = 10653;
inline constexpr CommandT cmd_FenceHeightMore = 10654;
inline constexpr CommandT cmd_FenceHeightLess = 10655;
inline constexpr CommandT cmd_NextScriptAlignment = 10662;
inline constexpr CommandT cmd_NextRootAlignment = 10664;
inline constexpr CommandT cmd_NextLargeOpAlignment = 10666;
inline constexpr CommandT cmd_NextBoxHeight = 10671;
inline constexpr CommandT cmd_VariableIntegral = 10672;
inline constexpr CommandT cmd_LimitPosition = 10673;
inline constexpr CommandT cmd_MatrixRowBefore = 10680;
inline constexpr CommandT cmd_MatrixRowAfter = 10681;
inline constexpr CommandT cmd_MatrixColumnBefore = 10682;
inline constexpr CommandT cmd_MatrixColumnAfter = 10683;
inline constexpr CommandT cmd_MatrixDeleteRow = 10684;
inline constexpr CommandT cmd_MatrixDeleteColumn = 10685;
inline constexpr CommandT cmd_InsertMatrixItem = 10687;

// Lines under the lines of a multi-line box: toggles and line kinds, for the
// line before the caret's line and for the caret's line itself.
inline constexpr CommandT cmd_PreviousLineUnder = 10641;
inline constexpr CommandT cmd_PreviousLineShort = 10643;
inline constexpr CommandT cmd_PreviousLineFull = 10644;
// The three commands for the caret's line are those for the line before it plus 4: 10641 becomes
// 10645, 10643 becomes 10647 and 10644 becomes 10648. Keep that spacing the same when a number
// changes.
inline constexpr CommandT cmd_LineUnder = 10645;
inline constexpr CommandT cmd_LineShort = 10647;
inline constexpr CommandT cmd_LineFull = 10648;

// Windows.
inline constexpr CommandT cmd_CloseAll = 32110;

// The view-rate pop-up's message and its rows.
inline constexpr MessageT msg_ViewRatePopup = 33333;
// Also the declared size of kViewRateTable. An extra table entry without raising this does not
// compile, but raising this without adding an entry leaves a row with rate 0 and command 0.
inline constexpr int kViewRateRows = 10;
// The row for a custom rate (its text is the rate).
inline constexpr int kViewRateOtherRow = 11;
struct ViewRateRow {
    short rate;
    CommandT command;
};
// Rates rise from row to row, and the first and last equal kMinViewRate and kMaxViewRate. A rate
// between two rows, such as 110, has no entry here.
inline constexpr ViewRateRow kViewRateTable[kViewRateRows] = {
    {100, cmd_ViewRate100},   {150, cmd_ViewRate150},   {200, cmd_ViewRate200}, {300, cmd_ViewRate300},
    {400, cmd_ViewRate400},   {500, cmd_ViewRate500},   {600, cmd_ViewRate600}, {800, cmd_ViewRate800},
    {1600, cmd_ViewRate1600}, {3200, cmd_ViewRate3200},
};
// The editor's bounds of the view rate.
inline constexpr short kMinViewRate = 100;
// Still fits the short that holds a rate, whose limit is at least 32767.
inline constexpr short kMaxViewRate = 3200;
