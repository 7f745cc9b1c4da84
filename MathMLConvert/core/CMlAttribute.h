#pragma once

#include "MathMLConvert/core/CMlAttributeText.h"
#include "foundation/QnfNesting.h"

#include <cstdint>
#include <string>

// Face bits of an attribute record: -1 unset (inherit), 0 none, 1 plain,
// 2 bold, 4 italic, 6 bold italic.
enum : int32_t {
    ML_FACE_UNSET = -1,
    ML_FACE_NONE = 0,
    ML_FACE_PLAIN = 1,
    ML_FACE_BOLD = 2,
    ML_FACE_ITALIC = 4,
};

// QNF style numbers of plain text: the math style, function names, letters
// given the variable style (italic letters that are never a function's name)
// and text.
enum : int32_t {
    ML_STYLE_MATH = 0,
    ML_STYLE_FUNCTION = 1,
    ML_STYLE_VARIABLE = 2,
    ML_STYLE_TEXT = 7,
};

// QNF style numbers of the special alphabets; every style with the bit 0x20
// belongs to that group.
enum : int32_t {
    ML_STYLE_ALPHABET_BIT = 0x20,
    ML_STYLE_DOUBLE_STRUCK = 33,
    ML_STYLE_SCRIPT = 34,
    ML_STYLE_FRAKTUR = 35,
    ML_STYLE_SANS_SERIF = 36,
    ML_STYLE_MONOSPACE = 37,
};

// The colour in which the editor holds the content of a phantom: content
// that keeps its room but is not shown.
inline constexpr uint32_t kMlPhantomColor = 0xFFFFFF;

// The formatting record of one conversion element.  When m_bExist is false
// the element carries no formatting of its own and inherits that of the
// nearest ancestor whose record is set.  Every element and every token of
// the text readers holds one: it is a plain value (no virtual table) with
// its small fields together and its two texts shared between copies.
class CMlAttribute {
public:
    CMlAttribute() = default;
    CMlAttribute(const CMlAttribute&) = default;
    CMlAttribute& operator=(const CMlAttribute&) = default;
    CMlAttribute(CMlAttribute&&) noexcept = default;
    CMlAttribute& operator=(CMlAttribute&&) noexcept = default;
    ~CMlAttribute() = default;

    // Colour equal, and this record's size and face equal to the other's or
    // unset, and this record's style not one of 33, 34, 35.
    bool IsEqualSizeFaceColor(const CMlAttribute& other) const;
    // Whether a character with this record may join the run of a character
    // with the other record (nudges and the set flag are not compared).
    bool operator==(const CMlAttribute& other) const;
    bool operator!=(const CMlAttribute& other) const { return !(*this == other); }

    // Nudge units per unit of length ("em", "ex", "pt", "in", "mm", "cm",
    // "pc"; case-sensitive); 1 for any other text.
    static double GetUnitRatio(const std::string& unit);
    // The farthest a length read from a formula moves anything, either way
    // (foundation/QnfNesting.h).
    static constexpr int32_t kMostNudge = qn::kMostQnfNudge;
    // The nudge that a length of value units stands for, as the LaTeX reader
    // computes it: the product truncated toward zero, kept within kMostNudge.
    static int32_t LengthToNudge(double value, const std::string& unit);
    // Two nudges that add up (kerns in a row, a space pulling back what
    // already has a nudge), the sum kept within kMostNudge as each one is.
    static int32_t AddNudges(int32_t a, int32_t b);
    // A nudge the other way (raise against lower); the lowest one, which
    // has no opposite in 32 bits, turns into the highest.
    static int32_t OppositeNudge(int32_t nudge) { return nudge == INT32_MIN ? INT32_MAX : -nudge; }
    // The shortest decimal text (at least one decimal) of nudge / ratio of
    // the unit that LengthToNudge turns back into the same nudge.
    static std::string NudgeToLength(int32_t nudge, const std::string& unit);

    bool m_bExist = false;
    int32_t m_iNudgeX = 0;
    int32_t m_iNudgeY = 0;
    uint32_t m_uiColor = 0;
    int32_t m_iColorIndex = 0;
    // A background: only the box of a slot that a reader made for it carries one.
    uint32_t m_uiBkColor = 0;
    int32_t m_iBkColorIndex = 0;
    int32_t m_iFace = ML_FACE_UNSET;
    int32_t m_iFontIndex = -1;
    int32_t m_iStyle = -1;
    double m_dSize = -1.0;
    CMlAttributeText m_strSizeUnit;
    CMlAttributeText m_strFontName;
};
