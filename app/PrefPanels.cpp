/*
 * Holds the tables behind the preference dialog's panels and the lookups that read them. They link
 * a pane number to its spacing entry and group, its limits or its size level, and a menu item to a
 * kind of space. The lookups are linear searches that return the first match and a fixed fallback
 * when there is none. UnitFieldText and ParseUnitField are a pair: the first writes a length as
 * field text, with picas and points as in 1p6, and the second reads such text back.
 */
#include "app/PrefPanels.h"

#include "model/QnfText.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

// Each row gives the field's pane number, its entry in the spacing table and its group. The order
// counts: the first row of a group is the field that FirstFieldOfGroup returns. Pane numbers do
// not have to follow on, as 1280 in group 11 shows.
const SpacingField kSpacingFields[kSpacingFieldCount] = {
    {1000, 0, 1},    {1001, 1, 1},    {1002, 2, 1},    {1003, 3, 1},    {1004, 61, 1},   {1005, 83, 1},
    {1006, 84, 1},   {1007, 134, 1},  {1008, 99, 1},   {1010, 4, 2},    {1011, 5, 2},    {1012, 6, 2},
    {1013, 7, 2},    {1014, 8, 2},    {1015, 9, 2},    {1016, 95, 2},   {1017, 126, 2},  {1018, 127, 2},
    {1020, 10, 3},   {1021, 11, 3},   {1022, 12, 3},   {1030, 13, 4},   {1031, 14, 4},   {1032, 15, 4},
    {1033, 16, 4},   {1034, 62, 4},   {1035, 63, 4},   {1036, 103, 4},  {1037, 104, 4},  {1170, 87, 5},
    {1171, 88, 5},   {1172, 89, 5},   {1173, 90, 5},   {1174, 91, 5},   {1175, 115, 5},  {1176, 116, 5},
    {1177, 118, 5},  {1040, 22, 6},   {1041, 23, 6},   {1042, 25, 6},   {1043, 24, 6},   {1044, 26, 6},
    {1045, 27, 6},   {1046, 28, 6},   {1047, 29, 6},   {1048, 75, 6},   {1049, 120, 6},  {1160, 74, 7},
    {1161, 76, 7},   {1162, 77, 7},   {1163, 78, 7},   {1164, 79, 7},   {1165, 80, 7},   {1166, 81, 7},
    {1167, 82, 7},   {1168, 85, 7},   {1169, 94, 7},   {1050, 30, 8},   {1051, 31, 8},   {1052, 32, 8},
    {1053, 92, 8},   {1054, 113, 8},  {1055, 114, 8},  {1056, 119, 8},  {1057, 129, 8},  {1058, 141, 8},
    {1060, 17, 9},   {1061, 18, 9},   {1062, 19, 9},   {1063, 20, 9},   {1064, 21, 9},   {1065, 93, 9},
    {1070, 48, 10},  {1071, 49, 10},  {1072, 50, 10},  {1073, 51, 10},  {1074, 64, 10},  {1075, 70, 10},
    {1076, 72, 10},  {1077, 86, 10},  {1078, 107, 10}, {1079, 144, 10}, {1080, 33, 11},  {1081, 34, 11},
    {1082, 35, 11},  {1083, 36, 11},  {1084, 71, 11},  {1085, 73, 11},  {1086, 105, 11}, {1087, 106, 11},
    {1088, 124, 11}, {1089, 125, 11}, {1280, 142, 11}, {1090, 41, 12},  {1091, 42, 12},  {1092, 43, 12},
    {1093, 44, 12},  {1094, 45, 12},  {1095, 137, 12}, {1096, 138, 12}, {1097, 139, 12}, {1098, 135, 12},
    {1099, 136, 12}, {1100, 46, 13},  {1101, 131, 13}, {1102, 132, 13}, {1103, 47, 13},  {1110, 37, 14},
    {1111, 39, 14},  {1112, 40, 14},  {1113, 100, 14}, {1114, 101, 14}, {1115, 102, 14}, {1116, 108, 14},
    {1117, 109, 14}, {1118, 110, 14}, {1119, 111, 14}, {1120, 55, 15},  {1121, 56, 15},  {1122, 65, 15},
    {1123, 66, 15},  {1124, 98, 15},  {1125, 96, 15},  {1126, 97, 15},  {1127, 128, 15}, {1140, 67, 16},
    {1141, 68, 16},  {1142, 69, 16},  {1130, 57, 17},  {1131, 58, 17},  {1132, 59, 17},  {1133, 60, 17},
    {1134, 112, 17}, {1135, 117, 17}, {1137, 122, 17}, {1138, 130, 17},
};

// Each row gives a number field and its unit popup. The position in the table is the level and
// also the index into the dialog's sizes, so rows must not be reordered; level 0 is the full size.
const SizeLevel kSizeLevels[kSizeLevelCount] = {{4000, 4005}, {4001, 4006}, {4002, 4007}, {4003, 4008},
                                                {4004, 4009}, {4010, 4013}, {4011, 4014}, {4012, 4015},
                                                {4016, 4018}, {4017, 4019}, {4021, 4022}};

// Finds a row by its field or by its unit popup, so a caller that needs to tell them apart must
// compare the number again. The pointer leads into the constant table and stays valid.
const SpacingField* SpacingFieldOfMessage(MessageT message) {
    for (const SpacingField& f : kSpacingFields)
        if (MessageT(f.field) == message || MessageT(f.field + kUnitPopupOffset) == message) return &f;
    return nullptr;
}

// An unknown group gives the first field of the whole table, 1000.
PaneIDT FirstFieldOfGroup(int group) {
    for (const SpacingField& f : kSpacingFields)
        if (f.group == group) return f.field;
    return kSpacingFields[0].field;
}

// 0 means that no field edits the entry: entry 87 gives group 5, entry 38 gives 0.
int GroupOfEntry(int entry) {
    for (const SpacingField& f : kSpacingFields)
        if (f.entry == entry) return f.group;
    return 0;
}

namespace {

// Because 0 stands for no limit, a limit of exactly 0 cannot be expressed in the table.
constexpr std::int32_t kNoLimit = 0;

// Fields that share limits.
struct LimitRow {
    std::int32_t minimum, maximum;
    std::initializer_list<PaneIDT> fields;
};

const LimitRow kLimitRows[] = {
    {-50, kNoLimit, {1000, 1001, 1002, 1004, 1042, 1043, 1054, 1056, 1057, 1063, 1064, 1076, 1077}},
    {-25, kNoLimit, {1015, 1052}},
    {-100, kNoLimit, {1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1170, 1171, 1172, 1173,
                      1175, 1176, 1177, 1085, 1086, 1113, 1114, 1115, 1116, 1118, 1127}},
    {-200, kNoLimit, {1119}},
    {-100, 100, {1079, 1138}},
    {-50, 50, {1100, 1101}},
    {-50, 100, {1102}},
    {25, 200, {1055}},
    {kNoLimit, 100, {1007, 1008, kPaneStandardAscent, 1134}},
    {kNoLimit, 50, {kPaneBaselineShare, kPaneStandardDescent}},
};

} // namespace

// Field 1055 gives 25 to 200, field 1007 only a maximum of 100, and a field without a row has no
// limits. The first row that lists a field decides.
SpacingFieldLimit SpacingFieldLimitOf(PaneIDT field) {
    for (const LimitRow& row : kLimitRows)
        for (PaneIDT f : row.fields)
            if (f == field) return {field, row.minimum, row.maximum};
    return {field, kNoLimit, kNoLimit};
}

namespace {
// Kind of each item of the space-kind menu (-1: a separator).
constexpr signed char kMenuKinds[kSpaceKindMenuItems] = {5,  -1, 25, 7,  2,  8,  3,  4,  6,  28, 29, -1, 26, 9,
                                                         10, 11, 12, 13, 14, -1, 0,  23, 1,  15, 16, 17, -1, 24,
                                                         18, 19, 20, 21, 22, -1, 30, 31, 32, 33, 36, 37, 38, 39};
} // namespace

// Item 1 gives kind 5. Separators, such as item 2, and numbers outside the menu give
// kSpaceCharacterKind.
char GetSpaceKindFromMenuIndex(short item) {
    if (item < 1 || item > kSpaceKindMenuItems || kMenuKinds[item - 1] < 0) return kSpaceCharacterKind;
    return char(kMenuKinds[item - 1]);
}

// The way back from kind to item: kind 25 gives item 3. A kind that the menu lacks, such as 27,
// gives item 1, so it does not survive the round trip.
short GetMenuIndexFromSpaceKind(char kind) {
    for (int i = 0; i < kSpaceKindMenuItems; ++i)
        if (kMenuKinds[i] == kind) return short(i + 1);
    return 1;
}

bool IsSpaceKindSeparator(short item) { return item >= 1 && item <= kSpaceKindMenuItems && kMenuKinds[item - 1] < 0; }

// Only popups are matched: 4013 gives level 5, while the field 4010 beside it gives -1.
int SizeLevelOfPopup(PaneIDT popup) {
    for (int i = 0; i < kSizeLevelCount; ++i)
        if (kSizeLevels[i].popup == popup) return i;
    return -1;
}

std::string UnitFieldText(float value, char unit) {
    char buf[48];
    if (unit == kUnitPica) {
        const double points = double(value) * 12.0;
        const double whole = std::round(points);
        // Picas are split only when they come to whole points, within a small tolerance for float
        // rounding: 1.5 becomes 1p6, while 1.55 is 18.6 points and stays a decimal. The upper
        // bound keeps the number within the range of long.
        if (std::fabs(points - whole) < 1e-4 && std::fabs(whole) < 1e9) {
            const long p = long(whole);
            // The sign is written separately, because -6 points have 0 whole picas and would
            // otherwise lose it; they come out as -0p6.
            std::snprintf(buf, sizeof buf, "%s%ldp%ld", p < 0 ? "-" : "", std::labs(p) / 12, std::labs(p) % 12);
            return buf;
        }
    }
    std::snprintf(buf, sizeof buf, "%.4f", double(value));
    std::string s = buf;
    // Zeros are removed only after a decimal point: 12.5000 becomes 12.5 and 100.0000 becomes 100.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A tiny negative number such as -0.00001 rounds to -0.0000 and would show as -0.
    if (s == "-0") s = "0";
    return s;
}

bool ParseUnitField(const std::string& text, char unit, float& out) {
    // Blank text is refused with out untouched, so callers can keep the value they had.
    if (qnf::is_blank(text)) return false;
    const std::size_t p = text.find_first_of("pP");
    if (unit == kUnitPica && p != std::string::npos) {
        double picas = 0, points = 0;
        const std::string head = text.substr(0, p), tail = text.substr(p + 1);
        // Either side of the p may be blank and then counts as 0: p6 is half a pica and 1p is one.
        if (!qnf::is_blank(head) && !qnf::parse_double(head, picas)) return false;
        if (!qnf::is_blank(tail) && !qnf::parse_double(tail, points)) return false;
        // The sign is taken from the text because -0 picas is not less than zero. For -0p6 the
        // total is 6 points, which gives -0.5.
        const bool negative = head.find('-') != std::string::npos;
        const double total = std::fabs(picas) * 12.0 + std::fabs(points);
        out = float((negative ? -total : total) / 12.0);
        return std::isfinite(out);
    }
    double v = 0;
    // Plain numbers beyond a million either way are refused.
    if (!qnf::parse_double(text, v) || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
    out = float(v);
    return true;
}
