#pragma once
// The tables behind the preferences dialog's panels: which field edits which
// spacing entry, the size levels' fields, the space-kind menu, and how a
// length is written into and read from a unit field.
#include "foundation/HUnit.h"
#include "model/EqTypes.h"
#include "platform/framework/FrameworkTypes.h"

#include <cstdint>
#include <string>

// One spacing field: its pane ID (its unit pop-up is pane ID + 1000), the
// spacing entry it edits and the group (nested panel) it lies in.
struct SpacingField {
    PaneIDT field;
    int entry;
    int group;
};
inline constexpr int kSpacingFieldCount = 136;
extern const SpacingField kSpacingFields[kSpacingFieldCount];
inline constexpr PaneIDT kUnitPopupOffset = 1000;
inline constexpr int kSpacingGroupCount = 18;
inline constexpr int kGapRuleGroup = 18;
// The spacing field of a field or unit pop-up message, or null.
const SpacingField* SpacingFieldOfMessage(MessageT message);
// The first field of a group (1 to 17).
PaneIDT FirstFieldOfGroup(int group);
// The group whose fields edit a spacing entry; 0 when no field edits it.
int GroupOfEntry(int entry);

// The limits typing is held to in a spacing field (0: none).  A field with
// a negative minimum takes negative input; every other field takes none.
struct SpacingFieldLimit {
    PaneIDT field;
    std::int32_t minimum;
    std::int32_t maximum;
};
// The limits of a field; {field, 0, 0} for a field without any.
SpacingFieldLimit SpacingFieldLimitOf(PaneIDT field);

// The three per-cent fields kept consistent: the baseline share (A), the
// standard ascent (at most 100 - A) and the standard descent (at most A).
inline constexpr PaneIDT kPaneBaselineShare = 1124;
inline constexpr PaneIDT kPaneStandardAscent = 1125;
inline constexpr PaneIDT kPaneStandardDescent = 1126;
inline constexpr int kWholeShare = 100;

// Spacing entries that are switches (their value is a number).
inline constexpr int kEntryBoldStrokeKind = 121;
inline constexpr int kEntryTabStops = 123;
inline constexpr int kEntryFractionBarGap = 133;
inline constexpr int kEntryFenceSteps = 143;
inline constexpr PaneIDT kPaneBoldStrokeKind = 2136;
inline constexpr PaneIDT kPaneTabStops = 2128;
inline constexpr PaneIDT kPaneFractionBarGap = 2209;
inline constexpr PaneIDT kPaneFenceSteps = 2179;
// The field that entry 133 switches on and off.
inline constexpr PaneIDT kPaneFractionBarGapField = 1007;

// The gap-rule group.
inline constexpr PaneIDT kPaneGapRow = 2150;
inline constexpr PaneIDT kPaneGapColumn = 2151;
inline constexpr PaneIDT kPaneGapKind = 2152;
inline constexpr PaneIDT kPaneGapExtra1 = 2153;
inline constexpr PaneIDT kPaneGapExtra2 = 2154;
// (Their IDs stay clear of the unit pop-ups of the fields 1159 to 1161.)
inline constexpr PaneIDT kPaneGapBit1 = 2259;
inline constexpr PaneIDT kPaneGapBit2 = 2260;
inline constexpr PaneIDT kPaneGapBit3 = 2261;
// Rows and columns of gap-rule cells that can be edited.
inline constexpr int kGapCellRows = 11;
inline constexpr int kGapCellColumns = 11;
// Bytes after the cells.
inline constexpr int kGapExtraKind1 = EQGAP_FUNCTION_SPACE;
inline constexpr int kGapExtraKind2 = EQGAP_FUNCTION_LETTERS;
inline constexpr int kGapFirstSwitch = EQGAP_NO_SPACE_LEVEL0;
inline constexpr int kGapSwitchCount = EQGAP_LAST_FLAGGED_LEVEL + 1;
inline constexpr int kGapBits = EQGAP_OPTIONS;
inline constexpr PaneIDT kPaneFirstSizeSwitch = 4101; // gap bytes 123-130
inline constexpr PaneIDT kPaneSizeBit0 = 4020;        // bit 0 of gap byte 131

// The space-kind menu (42 items; separators give the space character).
inline constexpr char kSpaceCharacterKind = 5;
char GetSpaceKindFromMenuIndex(short item);
short GetMenuIndexFromSpaceKind(char kind);
bool IsSpaceKindSeparator(short item);
inline constexpr int kSpaceKindMenuItems = 42;

// The size levels: unit pop-up and field of each level.
struct SizeLevel {
    PaneIDT popup;
    PaneIDT field;
};
inline constexpr int kSizeLevelCount = 11;
extern const SizeLevel kSizeLevels[kSizeLevelCount];
inline constexpr PaneIDT kPaneSizeConversion = 4023;
// Levels 0 to 7 have a size diagram and the conversion line.
inline constexpr int kSizeLevelsWithDiagram = 8;
// The size level of a unit pop-up, or -1.
int SizeLevelOfPopup(PaneIDT popup);

// A length as a unit field shows it: at most four decimals; picas as
// picas and points ("1p6") when the length is a whole number of points.
std::string UnitFieldText(float value, char unit);
// Reads a unit field's text in `unit`; false for an empty or bad text.
bool ParseUnitField(const std::string& text, char unit, float& out);
