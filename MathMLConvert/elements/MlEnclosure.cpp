/*
 * Translates between numeric frame styles or stroke shapes and the names of a MathML notation
 * value, in both directions. Writing is a plain switch from number to text. Reading splits the
 * value into names, gathers one bit per known name and looks the whole set up in a table, so order
 * and repetition have no effect. Several numbers write the same text; these raise a flag, and the
 * exact number can then be recovered from a class name. Nothing is kept between calls.
 */
#include "MathMLConvert/elements/MlEnclosure.h"

#include "foundation/EquationKinds.h"

#include <charconv>
#include <cstdint>

namespace mlenclose {

namespace {

// Frame styles by the sides they draw.
constexpr int kFullBox = 0;
constexpr int kLeftTop = 1;
constexpr int kTopRight = 2;
constexpr int kLeftBottom = 3;
constexpr int kRightBottom = 4;
constexpr int kTopBottom = 5;
constexpr int kLeftRight = 6;
constexpr int kEllipse = 7;
constexpr int kEllipseToo = 8;
constexpr int kRoundEnds = 9;
constexpr int kRoundedBox = 10;

// The notation names this module knows, one bit each.
enum : uint32_t {
    kBox = 1u << 0,
    kRounded = 1u << 1,
    kCircle = 1u << 2,
    kLeft = 1u << 3,
    kRight = 1u << 4,
    kTop = 1u << 5,
    kBottom = 1u << 6,
    kActuarial = 1u << 7,
    kMadruwb = 1u << 8,
    kUpStrike = 1u << 9,
    kDownStrike = 1u << 10,
    kVertStrike = 1u << 11,
    kHorzStrike = 1u << 12,
    kLongDiv = 1u << 13,
};

struct Name {
    const char* text;
    uint32_t bit;
};
// A new notation name needs its own bit, a row here and a row in kMeanings; without the last it
// makes the whole set unreadable.
constexpr Name kNames[] = {
    {"box", kBox},
    {"roundedbox", kRounded},
    {"circle", kCircle},
    {"left", kLeft},
    {"right", kRight},
    {"top", kTop},
    {"bottom", kBottom},
    {"actuarial", kActuarial},
    {"madruwb", kMadruwb},
    {"updiagonalstrike", kUpStrike},
    {"downdiagonalstrike", kDownStrike},
    {"verticalstrike", kVertStrike},
    {"horizontalstrike", kHorzStrike},
    {"longdiv", kLongDiv},
};

struct Meaning {
    // The complete set of bits, not a minimum: a value with one known name more or less does not
    // match.
    uint32_t names;
    Enclosure::Kind kind;
    // A frame style or an EQV_ shape depending on the kind; 0 without meaning for the long
    // division.
    int style;
};
// The sets are all different, so row order is free. Two spellings may lead to one style:
// "actuarial" and "top right" both give 2.
constexpr Meaning kMeanings[] = {
    {kBox, Enclosure::kFrame, kFullBox},
    {kLeft | kRight | kTop | kBottom, Enclosure::kFrame, kFullBox},
    {kLeft | kTop, Enclosure::kFrame, kLeftTop},
    {kActuarial, Enclosure::kFrame, kTopRight},
    {kTop | kRight, Enclosure::kFrame, kTopRight},
    {kLeft | kBottom, Enclosure::kFrame, kLeftBottom},
    {kRight | kBottom, Enclosure::kFrame, kRightBottom},
    {kMadruwb, Enclosure::kFrame, kRightBottom},
    {kTop | kBottom, Enclosure::kFrame, kTopBottom},
    {kLeft | kRight, Enclosure::kFrame, kLeftRight},
    {kCircle, Enclosure::kFrame, kEllipse},
    {kRounded, Enclosure::kFrame, kRoundedBox},
    {kUpStrike, Enclosure::kStrike, EQV_SLASH},
    {kVertStrike, Enclosure::kStrike, EQV_VLINE},
    {kHorzStrike, Enclosure::kStrike, EQV_HLINE},
    {kDownStrike, Enclosure::kStrike, EQV_BACKSLASH},
    {kUpStrike | kDownStrike, Enclosure::kStrike, EQV_CROSS},
    {kLongDiv, Enclosure::kLongDivision, 0},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Calls `visit` with each blank-separated name of `list`.
template <typename Visit>
void ForEachName(std::string_view list, Visit visit) {
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && IsBlank(list[i])) ++i;
        size_t end = i;
        while (end < list.size() && !IsBlank(list[end])) ++end;
        // Trailing blanks leave end equal to i, so no empty name is passed on. The name is a view
        // into the list, not a copy.
        if (end > i) visit(list.substr(i, end - i));
        i = end;
    }
}

} // namespace

const char* FrameNotation(int style, bool& shared) {
    shared = false;
    switch (style) {
    case kFullBox: return "box";
    case kLeftTop: return "left top";
    case kTopRight: return "actuarial";
    case kLeftBottom: return "left bottom";
    case kRightBottom: return "right bottom";
    case kTopBottom: return "top bottom";
    case kLeftRight: return "left right";
    case kEllipse: return "circle";
    case kRoundedBox: return "roundedbox";
    // Style 8 reads back as 7 from the notation alone, hence the flag; 7 itself needs none.
    case kEllipseToo: shared = true; return "circle";
    case kRoundEnds: shared = true; return "roundedbox";
    default:
        // Shapes MathML has no name for (corners, triangles, polygons, the
        // star) are drawn as the full box.
        shared = true;
        return "box";
    }
}

const char* StrikeNotation(int shape, bool& shared) {
    shared = false;
    switch (shape) {
    case EQV_SLASH: return "updiagonalstrike";
    case EQV_VLINE: return "verticalstrike";
    case EQV_HLINE: return "horizontalstrike";
    case EQV_BACKSLASH: return "downdiagonalstrike";
    case EQV_CROSS: return "updiagonalstrike downdiagonalstrike";
    // A double line is written as a single one, which reads back as the single shape.
    case EQV_VDOUBLE_LINE: shared = true; return "verticalstrike";
    case EQV_HDOUBLE_LINE: shared = true; return "horizontalstrike";
    default: return nullptr;
    }
}

Enclosure ReadNotation(std::string_view notation) {
    uint32_t names = 0;
    ForEachName(notation, [&](std::string_view name) {
        for (const Name& n : kNames)
            if (name == n.text) names |= n.bit;
    });
    // For example "top left" gives 32 | 8 = 40, the left-top row. "left" alone, "box left" or an
    // empty value matches no row and ends as kNone.
    for (const Meaning& m : kMeanings)
        if (m.names == names) return Enclosure{m.kind, m.style};
    return {};
}

int MarkedNumber(std::string_view classValue, std::string_view prefix, int low, int high) {
    int found = -1;
    ForEachName(classValue, [&](std::string_view name) {
        // The first number accepted wins. As -1 also stands for "none yet", low must not be
        // negative. A name equal to the bare prefix has no digits and is passed over.
        if (found >= 0 || name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return;
        const std::string_view digits = name.substr(prefix.size());
        int value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The digits must fill the rest of the name: "qn-frame-12" gives 12, while "qn-frame-12x",
        // a number too large for int or one out of range is skipped and the search goes on.
        if (ec == std::errc() && end == digits.data() + digits.size() && value >= low && value <= high) found = value;
    });
    return found;
}

} // namespace mlenclose
