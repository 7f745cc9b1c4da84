// The 38 templates of MTEF 5: each reads its slots and characters into one
// element of the conversion engine (two for a bra-ket).
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlMid.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlTempBox.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/elements/CMlUpperLowerHorizontal.h"
#include "MathMLConvert/mathtype/CMlMathType.h"
#include "MathMLConvert/mathtype/MtefNames.h"
#include "MathMLConvert/mathtype/MtefTemplateUtil.h"

using namespace mtef;
using namespace mlkind;
using mtefutil::Make;
using mtefutil::Row;

namespace {

// Template variation bits of MTEF 5.
enum : unsigned {
    // Values repeat between the groups: 0x01 is a left fence, a small fraction or a double arrow,
    // so a bit has a meaning only inside the reader of its own template. kVLower and kVUpper are
    // shared by the integral, big operator, scriptop and lim readers.
    kVFenceLeft = 0x01,
    kVFenceRight = 0x02,
    kVFractSmall = 0x01,
    kVFractSlash = 0x02,
    kVFractBase = 0x04,
    kVArrowDouble = 0x01,
    kVArrowHarpoon = 0x02,
    kVArrowTop = 0x04,
    kVArrowBottom = 0x08,
    kVArrowLeft = 0x10,
    kVArrowRight = 0x20,
    kVIntCount = 0x03,
    kVIntContour = 0x0C,
    kVLower = 0x10,
    kVUpper = 0x20,
    kVUnderOver = 0x40,
    kVBraceOver = 0x01,
    kVLDivQuotient = 0x01,
    kVPrescript = 0x01,
    kVBra = 0x01,
    kVKet = 0x02,
    kVVecLeft = 0x01,
    kVVecRight = 0x02,
    kVVecUnder = 0x04,
    kVVecHarpoon = 0x08,
    kVStrikeH = 0x01,
    kVStrikeUp = 0x02,
    kVStrikeDown = 0x04,
    kVBoxLeft = 0x02,
    kVBoxRight = 0x04,
    kVBoxTop = 0x08,
    kVBoxBottom = 0x10,
};

// The fence shapes of selectors 0 to 8.
constexpr int kFenceShapes[][2] = {
    {kLeftAngle, kRightAngle},     {kLeftParen, kRightParen},     {kLeftBrace, kRightBrace},
    {kLeftBracket, kRightBracket}, {kVerticalBar, kVerticalBar},  {kDoubleBar, kDoubleBar},
    {kLeftFloor, kRightFloor},     {kLeftCeiling, kRightCeiling}, {kLeftWhiteBracket, kRightWhiteBracket},
};
// Indexed by one nibble of the interval variation, 0 to 3, for either side; the reader rejects
// larger nibbles before it looks here.
constexpr int kIntervalShapes[] = {kLeftParen, kRightParen, kLeftBracket, kRightBracket};
// Indexed by s - kT5Sum, so the order must stay that of the selectors kT5Sum to kT5Inter.
constexpr int kBigOpSymbols[] = {kSymSum, kSymProd, kSymCoprod, kSymUnion, kSymInter};
// Indexed by s - kT5Tilde, in selector order: kT5JStatus is the fourth and gets kBracketOver.
constexpr int kHatShapes[] = {kWideTilde, kWideHat, kArcOver, kBracketOver};

} // namespace

// Picks the reader for selector s. With build false a reader makes no element and skips as many
// records as it would otherwise read, so a skip count must change together with the reads below
// it. With build true it adds its element to container and fills the rows in record order. Success
// is 1. The readers work on a copy of t, which keeps the caller's attribute unchanged.
int CMlMathType::Read_v5_template_body(int s, unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    // Selectors 0 to 8 index kFenceShapes directly, so that table must keep the order of
    // Selector5: 3 is kT5Brack and gives the two square brackets.
    if (s <= kT5OBrack) return Read_v5_ParBoxClass(kFenceShapes[s][0], kFenceShapes[s][1], v, t, container, build);
    switch (s) {
    case kT5Interval: return Read_v5_templ_interval(v, t, container, build);
    case kT5Root: return Read_v5_templ_root(v, t, container, build);
    case kT5Fract: return Read_v5_templ_fract(v, t, container, build);
    case kT5UBar: return Read_v5_templ_bar(kTBarUnder, v, t, container, build);
    case kT5OBar: return Read_v5_templ_bar(kTBarOver, v, t, container, build);
    case kT5Arrow: return Read_v5_templ_arrow(v, t, container, build);
    case kT5Integ: return Read_v5_templ_integ(v, t, container, build);
    case kT5Sum:
    case kT5Prod:
    case kT5Coprod:
    case kT5Union:
    case kT5Inter: return Read_v5_BigOpBoxClass(kBigOpSymbols[s - kT5Sum], v, t, container, build);
    case kT5IntOp: return Read_v5_templ_scriptop(false, v, t, container, build);
    case kT5SumOp: return Read_v5_templ_scriptop(true, v, t, container, build);
    case kT5Lim: return Read_v5_templ_lim(v, t, container, build);
    case kT5HBrace: return Read_v5_HFenceBoxClass(kBraceOver, kBraceUnder, v, t, container, build);
    case kT5HBrack: return Read_v5_HFenceBoxClass(kBracketOver, kBracketUnder, v, t, container, build);
    case kT5LDiv: return Read_v5_templ_ldiv(v, t, container, build);
    case kT5Sub:
    case kT5Sup:
    case kT5SubSup: return Read_v5_templ_script(s, v, t, container, build);
    case kT5Dirac: return Read_v5_templ_dirac(v, t, container, build);
    case kT5Vec: return Read_v5_templ_vec(v, t, container, build);
    case kT5Tilde:
    case kT5Hat:
    case kT5Arc:
    case kT5JStatus: return Read_v5_HatBoxClass(kHatShapes[s - kT5Tilde], t, container, build);
    case kT5Strike: return Read_v5_templ_strike(v, t, container, build);
    case kT5Box: return Read_v5_templ_box(v, t, container, build);
    default: return Fail("CMlMathType::Read_v5_templ");
    }
}

// Reads one slot and then one character for each fence that the variation names. At least one side
// must be present, and this is checked even when the template is only skipped.
int CMlMathType::Read_v5_ParBoxClass(int left, int right, unsigned v, CMlAttribute& t, CMlTemplate* container,
                                     bool build) {
    const bool hasLeft = v & kVFenceLeft, hasRight = v & kVFenceRight;
    if (!hasLeft && !hasRight) return Fail("CMlMathType::Read_v5_ParBoxClass");
    // One slot plus one or two fence characters: v = 0x03 skips 3 records, v = 0x01 skips 2.
    if (!build) return Skip_v5_element(hasLeft && hasRight ? 3 : 2);
    const int kind = hasLeft && hasRight ? kTFenceBoth : hasLeft ? kTFenceLeft : kTFenceRight;
    // The side that is missing gets kNoFence, and the kind tells the element which sides to
    // expect.
    auto* fence = Make<CMlFence>(container, t, kind, hasLeft ? left : kNoFence, hasRight ? right : kNoFence);
    CMlAttribute a = t;
    if (Read_v5_slot(a, Row(fence, 0)) != 1) return -1;
    // The fence characters follow the slot, left before right. Each is read into its own copy of
    // a, so the style of the left fence cannot leak into the right one.
    if (hasLeft) {
        CMlAttribute side = a;
        if (Read_v5_attributeOfElement(side, nullptr, false, true) != 1) return -1;
        fence->SetLeftAttribute(side);
    }
    if (hasRight) {
        CMlAttribute side = a;
        if (Read_v5_attributeOfElement(side, nullptr, false, true) != 1) return -1;
        fence->SetRightAttribute(side);
    }
    return 1;
}

// The low nibble of v chooses the left fence and the next nibble the right one. For v = 0x12, l is
// 2 and r is 1, which gives a left square bracket and a right parenthesis, a half-open interval.
int CMlMathType::Read_v5_templ_interval(unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    if (!build) return Skip_v5_element(3);
    const unsigned l = v & 0x0F, r = (v >> 4) & 0x0F;
    // Keeps both indexes within the four entries of kIntervalShapes. The test comes after the
    // skip, so a skipped interval may carry any variation.
    if (l > 3 || r > 3) return Fail("CMlMathType::Read_v5_templ_interval");
    auto* fence = Make<CMlFence>(container, t, kTFenceBoth, kIntervalShapes[l], kIntervalShapes[r]);
    CMlAttribute a = t;
    if (Read_v5_slot(a, Row(fence, 0)) != 1) return -1;
    CMlAttribute first = a, second = a;
    // Exactly one of the two fence characters is read with the third argument true: the second
    // when l is 0, otherwise the first.
    if (Read_v5_attributeOfElement(first, fence, l != 0, false) != 1) return -1;
    if (Read_v5_attributeOfElement(second, fence, l == 0, false) != 1) return -1;
    return 1;
}

// Variation 0 is a square root and 1 an nth root; anything else fails, also when only skipping.
int CMlMathType::Read_v5_templ_root(unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    if (v > 1) return Fail("CMlMathType::Read_v5_templ_root");
    if (!build) return Skip_v5_element(2);
    auto* root = Make<CMlRoot>(container, t, v == 1 ? kTNthRoot : kTSqrt);
    CMlAttribute a = t;
    if (Read_v5_slot(a, Row(root, 0)) != 1) return -1;
    // The record has two slots in both forms, so the second is read for a square root too,
    // although only the nth root has a row for it.
    return Read_v5_slot(a, v == 1 ? Row(root, 1) : nullptr);
}

// Reads numerator and denominator, in that order, into one fraction element; there is no character
// record after them.
int CMlMathType::Read_v5_templ_fract(unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    if (!build) return Skip_v5_element(2);
    // The small bit is tested first and the baseline bit counts only for a full-size slash: v =
    // 0x06 gives kTSlashBaseline, v = 0x03 gives kTSlashSmall and v = 0x05 gives kTFractionSmall.
    const bool small = v & kVFractSmall, slash = v & kVFractSlash, base = v & kVFractBase;
    int kind = kTFraction;
    if (small)
        kind = slash ? kTSlashSmall : kTFractionSmall;
    else if (slash)
        kind = base ? kTSlashBaseline : kTSlash;
    auto* fraction = Make<CMlFraction>(container, t, kind, -1);
    CMlAttribute a = t;
    if (Read_v5_slot(a, fraction->GetNumeBox()) != 1) return -1;
    return Read_v5_slot(a, fraction->GetDenoBox());
}

// Serves bars above and below; the caller chooses the side through kind. Only v == 1 gives a
// double bar, all other values a single one. The bar has no character record of its own, hence the
// skip of 1.
int CMlMathType::Read_v5_templ_bar(int kind, unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    if (!build) return Skip_v5_element(1);
    auto* bar = Make<CMlUnderOver>(container, t, kind, v == 1 ? kBarDouble : kBarSingle);
    CMlAttribute a = t;
    return Read_v5_slot(a, Row(bar, 0));
}

// Works out the arrow shape from the direction bits, then the template kind from the slots in use,
// and asks the engine whether it can import that pair. For v = 0x34 the top, left and right bits
// are set: the shape is kArrowBoth, the kind kTLongArrowOver, and three records are read.
int CMlMathType::Read_v5_templ_arrow(unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    const bool dbl = v & kVArrowDouble, harpoon = v & kVArrowHarpoon;
    const bool upper = v & kVArrowTop, lower = v & kVArrowBottom;
    const bool toLeft = v & kVArrowLeft, toRight = v & kVArrowRight;
    int shape = -1;
    // The harpoon bit wins over the double bit, and in a pair the left bit wins over the right
    // one; a pair with neither direction has equal lengths. A single arrow without a direction
    // keeps shape -1.
    if (harpoon)
        shape = toLeft ? kHarpoonPairLowerShort : toRight ? kHarpoonPairUpperShort : kHarpoonPairEqual;
    else if (dbl)
        shape = toLeft ? kArrowPairLowerShort : toRight ? kArrowPairUpperShort : kArrowPairEqual;
    else if (toLeft && toRight)
        shape = kArrowBoth;
    else if (toLeft)
        shape = kArrowLeft;
    else if (toRight)
        shape = kArrowRight;
    // Two slots and one arrow character, or two characters when the arrow is a pair.
    const int count = dbl || harpoon ? 4 : 3;
    // An arrow without a shape is left out with a warning instead of failing the read. Its records
    // must still be skipped, or the next read would start inside this template.
    if (shape < 0) {
        Warn("long arrow");
        return Skip_v5_element(count);
    }
    if (!build) return Skip_v5_element(count);
    int kind = 0;
    bool known = false;
    const int platform = m_stParam.iPlatform, version = m_stParam.iVersion;
    if (upper && lower) {
        kind = kTLongArrowBoth;
        known = CMlEntities::CanImportVariableUnderOverLongArrow(shape, platform, version);
    } else if (lower || upper) {
        // Arrows with one slot share a single support check, whether the slot is above or below.
        kind = lower ? kTLongArrowUnder : kTLongArrowOver;
        known = CMlEntities::CanImportVariableOverLongArrow(shape, platform, version);
    } else {
        return Fail("CMlMathType::Read_v5_templ_arrow");
    }
    if (!known) {
        Warn("long arrow");
        return Skip_v5_element(count);
    }
    auto* arrow = Make<CMlLongArrow>(container, t, kind, shape);
    CMlAttribute a = t;
    // The upper slot comes first in the record but belongs in row 1, the lower slot in row 0. Both
    // slots are read whatever the variation says, in step with count.
    if (Read_v5_slot(a, upper ? Row(arrow, 1) : nullptr) != 1) return -1;
    if (Read_v5_slot(a, lower ? Row(arrow, 0) : nullptr) != 1) return -1;
    CMlAttribute glyph = a;
    if (Read_v5_attributeOfElement(glyph, arrow, true, false) != 1) return -1;
    // A pair has a second arrow character. It is read to stay in step with the record and is tied
    // to no element, because shape already describes both arrows.
    if (dbl || harpoon) {
        CMlAttribute second = a;
        if (Read_v5_attributeOfElement(second, nullptr, false, false) != 1) return -1;
    }
    return 1;
}

// The two low bits of v give the number of integral signs, 1 to 3, and the next two the contour
// family. The record holds the integrand, the lower limit, the upper limit and then the sign
// characters.
int CMlMathType::Read_v5_templ_integ(unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    const int signs = static_cast<int>(v & kVIntCount);
    if (signs == 0) return Fail("CMlMathType::Read_v5_templ_integ");
    int family = kIntPlain;
    // Passed on to the element; it is false for just the clockwise and anticlockwise families.
    bool fixed = true;
    switch (v & kVIntContour) {
    case 0x04: family = kIntContour; break;
    case 0x08:
        family = kIntClockwise;
        fixed = false;
        break;
    case 0x0C:
        family = kIntAnticlockwise;
        fixed = false;
        break;
    default: break;
    }
    const bool contour = (v & kVIntContour) != 0;
    // The limits get their own attribute, because their size comes from GetFontSize instead of
    // from the integrand. The base is the size in t, or the full size when t has none above zero.
    CMlAttribute limits = t;
    limits.m_dSize = GetFontSize(1, 2, t.m_dSize > 0 ? t.m_dSize : m_dFullSize);
    const bool known = CMlEntities::CanImportIntegralData(family, signs, m_stParam.iPlatform, m_stParam.iVersion);
    if (!known) Warn("Integral");
    // Both calls together pass over three slots, one character per sign and one more for a
    // contour. For v = 0x16, a double contour integral with a lower limit, that is 4 + 2 = 6
    // records, the same number as the reads below take.
    if (!known || !build) {
        if (Skip_v5_element(contour ? 4 : 3) != 1) return -1;
        return Skip_v5_element(signs);
    }
    const bool lower = v & kVLower, upper = v & kVUpper;
    int kind = kTIntNone;
    // The engine has kinds for no limits, a lower limit alone, or both. An upper bit alone
    // therefore ends as kTIntNone, and neither limit slot gets a row.
    if (v & kVUnderOver)
        kind = lower && upper ? kTIntUnderOver : lower ? kTIntUnder : kTIntNone;
    else
        kind = lower && upper ? kTIntSubSup : lower ? kTIntSub : kTIntNone;
    auto* integral = Make<CMlIntegral>(container, t, kind, fixed, family, signs);
    CMlAttribute a = t;
    if (Read_v5_slot(a, Row(integral, 0)) != 1) return -1;
    // The rows run opposite to the record: the lower limit is read first into row 2, then the
    // upper into row 1.
    if (Read_v5_slot(limits, kind != kTIntNone ? Row(integral, 2) : nullptr) != 1) return -1;
    const bool keepUpper = kind == kTIntSubSup || kind == kTIntUnderOver;
    if (Read_v5_slot(limits, keepUpper ? Row(integral, 1) : nullptr) != 1) return -1;
    // The sign characters are read only to move past them; the element already knows its signs
    // from family and signs.
    for (int i = 0; i < signs + (contour ? 1 : 0); ++i) {
        CMlAttribute glyph = a;
        if (Read_v5_attributeOfElement(glyph, nullptr, false, false) != 1) return -1;
    }
    return 1;
}

// Shared by the five operators of kBigOpSymbols. The record has three slots and the operator
// character. With v = 0x70 the limits stand under and over the sign, with v = 0x30 they are set as
// scripts beside it.
int CMlMathType::Read_v5_BigOpBoxClass(int symbol, unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    if (!build) return Skip_v5_element(4);
    const bool lower = v & kVLower, upper = v & kVUpper, underOver = v & kVUnderOver;
    // No element kind has an upper limit without a lower one, so that variation is refused when
    // building.
    if (upper && !lower) return Fail("CMlMathType::Read_v5_BigOpBoxClass");
    const int kind = !lower   ? kTSumNone
                     : !upper ? (underOver ? kTSumUnder : kTSumSub)
                              : (underOver ? kTSumUnderOver : kTSumSubSup);
    auto* sum = Make<CMlSum>(container, t, kind, symbol);
    CMlAttribute a = t;
    if (Read_v5_slot(a, Row(sum, 0)) != 1) return -1;
    // The lower limit precedes the upper in the record, although its row number is higher.
    if (Read_v5_slot(a, lower ? Row(sum, 2) : nullptr) != 1) return -1;
    if (Read_v5_slot(a, upper ? Row(sum, 1) : nullptr) != 1) return -1;
    CMlAttribute glyph = a;
    return Read_v5_attributeOfElement(glyph, sum, true, false) == 1 ? 1 : -1;
}

// One reader for two templates: sumop puts the limits under and over the operator, otherwise they
// are scripts. All four records are slots, with no character after them.
int CMlMathType::Read_v5_templ_scriptop(bool sumop, unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    if (!build) return Skip_v5_element(4);
    const bool lower = v & kVLower, upper = v & kVUpper;
    if (!lower && !upper) return Fail(sumop ? "CMlMathType::Read_v5_templ_sumop" : "CMlMathType::Read_v5_templ_intop");
    const int both = sumop ? kTOpLimBoth : kTOpScriptBoth;
    // Relies on the numbering in mlkind, where the kinds both, lower and upper follow each other.
    // A lower limit alone with sumop gives 27 + 1 = 28, which is kTOpLimUnder.
    const int kind = lower && upper ? both : lower ? both + 1 : both + 2;
    auto* script = Make<CMlScript>(container, t, kind);
    CMlAttribute a = t;
    if (Read_v5_slot(a, nullptr) != 1) return -1;
    if (Read_v5_slot(a, lower ? Row(script, 1) : nullptr) != 1) return -1;
    if (Read_v5_slot(a, upper ? Row(script, 2) : nullptr) != 1) return -1;
    // Row 0 is filled last, from the fourth slot, after the lower limit in row 1 and the upper in
    // row 2.
    return Read_v5_slot(a, Row(script, 0));
}

// Reads the base and then the two limit slots, so the rows follow the order of the record here. At
// least one limit must be present when building.
int CMlMathType::Read_v5_templ_lim(unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    if (!build) return Skip_v5_element(3);
    const bool lower = v & kVLower, upper = v & kVUpper, underOver = v & kVUnderOver;
    if (!lower && !upper) return Fail("CMlMathType::Read_v5_templ_lim");
    int kind = 0;
    // The under-over bit chooses between the kTOpLim and kTLim families, the other two bits the
    // member: v = 0x50 gives kTOpLimUnder and v = 0x30 gives kTLimBoth.
    if (lower && upper)
        kind = underOver ? kTOpLimBoth : kTLimBoth;
    else if (upper)
        kind = underOver ? kTOpLimOver : kTLimOver;
    else
        kind = underOver ? kTOpLimUnder : kTLimUnder;
    auto* script = Make<CMlScript>(container, t, kind);
    CMlAttribute a = t;
    if (Read_v5_slot(a, Row(script, 0)) != 1) return -1;
    if (Read_v5_slot(a, lower ? Row(script, 1) : nullptr) != 1) return -1;
    return Read_v5_slot(a, upper ? Row(script, 2) : nullptr);
}

// Serves horizontal braces and brackets; the caller passes both shapes and bit 0x01 of v picks the
// upper one. The record holds two slots and the brace character.
int CMlMathType::Read_v5_HFenceBoxClass(int over, int under, unsigned v, CMlAttribute& t, CMlTemplate* container,
                                        bool build) {
    if (!build) return Skip_v5_element(3);
    const bool isOver = v & kVBraceOver;
    const int shape = isOver ? over : under;
    const bool known = isOver ? CMlEntities::CanImportVariableUpperLowerHorizontalOverData(shape, m_stParam.iPlatform,
                                                                                           m_stParam.iVersion)
                              : CMlEntities::CanImportVariableUpperLowerHorizontalUnderData(shape, m_stParam.iPlatform,
                                                                                            m_stParam.iVersion);
    // A shape that the engine cannot import for this platform and version drops the whole
    // template, its content included, with a warning. A mere skip returns earlier and warns of
    // nothing.
    if (!known) {
        Warn("HFence");
        return Skip_v5_element(3);
    }
    auto* brace = Make<CMlUpperLowerHorizontal>(container, t, isOver ? kTBraceOver : kTBraceUnder, shape);
    CMlAttribute a = t;
    if (Read_v5_slot(a, Row(brace, 0)) != 1) return -1;
    if (Read_v5_slot(a, Row(brace, 1)) != 1) return -1;
    CMlAttribute glyph = a;
    return Read_v5_attributeOfElement(glyph, brace, true, false) == 1 ? 1 : -1;
}

// The second slot is part of the record in both forms, but only the quotient form stores it, in
// the box that an ordinary fraction uses for its denominator.
int CMlMathType::Read_v5_templ_ldiv(unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    if (!build) return Skip_v5_element(2);
    const bool quotient = v & kVLDivQuotient;
    auto* division = Make<CMlFraction>(container, t, quotient ? kTLongDivisionQuotient : kTLongDivision, -1);
    CMlAttribute a = t;
    if (Read_v5_slot(a, division->GetNumeBox()) != 1) return -1;
    return Read_v5_slot(a, quotient ? division->GetDenoBox() : nullptr);
}

// The record carries only a subscript and a superscript slot and no base. Both slots are read for
// all three selectors, and the one that the selector lacks gets no box.
int CMlMathType::Read_v5_templ_script(int s, unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    if (!build) return Skip_v5_element(2);
    const bool pre = v & kVPrescript;
    // Written as exclusions so that kT5SubSup sets both flags. For kT5Sup with the prescript bit,
    // only sup is true and the kind becomes kTLeftScriptSup.
    const bool sub = s != kT5Sup, sup = s != kT5Sub;
    const int kind = pre ? (sub && sup ? kTLeftScriptBoth
                            : sub      ? kTLeftScriptSub
                                       : kTLeftScriptSup)
                         : (sub && sup ? kTScriptBoth
                            : sub      ? kTScriptSub
                                       : kTScriptSup);
    // The element is made with one script position, left of the base for a prescript and right of
    // it otherwise; index 0 below addresses that position.
    auto* script = Make<CMlMultiScript>(container, t, pre ? 1 : 0, pre ? 0 : 1);
    CMlTemplate* down = nullptr;
    CMlTemplate* up = nullptr;
    if (pre) {
        script->SetLeftTemplateNumber(0, kind);
        down = script->GetLeftDownScriptBox(0);
        up = script->GetLeftUpScriptBox(0);
    } else {
        script->SetRightTemplateNumber(0, kind);
        down = script->GetRightDownScriptBox(0);
        up = script->GetRightUpScriptBox(0);
    }
    CMlAttribute a = t;
    if (Read_v5_slot(a, sub ? down : nullptr) != 1) return -1;
    return Read_v5_slot(a, sup ? up : nullptr);
}

// A bra or a ket becomes one fence. A bra-ket becomes a fence with a middle bar inside it, whose
// two rows take the two slots.
int CMlMathType::Read_v5_templ_dirac(unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    const bool bra = v & kVBra, ket = v & kVKet;
    // Two slots and the delimiters: three characters for a bra-ket, two for a bra or a ket alone.
    if (!build) return Skip_v5_element(bra && ket ? 5 : 4);
    if (!bra && !ket) return Fail("CMlMathType::Read_v5_templ_dirac");
    CMlAttribute a = t;
    if (bra && ket) {
        auto* fence = Make<CMlFence>(container, t, kTFenceBoth, kLeftAngle, kRightAngle);
        auto* mid = Make<CMlMid>(Row(fence, 0), t, kVerticalBar);
        if (Read_v5_slot(a, Row(mid, 0)) != 1 || Read_v5_slot(a, Row(mid, 1)) != 1) return -1;
        // The characters come as left angle, bar and right angle. The first goes with the fence
        // and the second with the bar; the third is read only to complete the record.
        CMlAttribute g1 = a, g2 = a, g3 = a;
        if (Read_v5_attributeOfElement(g1, fence, true, false) != 1) return -1;
        if (Read_v5_attributeOfElement(g2, mid, true, false) != 1) return -1;
        return Read_v5_attributeOfElement(g3, nullptr, false, false) == 1 ? 1 : -1;
    }
    auto* fence =
        Make<CMlFence>(container, t, kTFenceBoth, bra ? kLeftAngle : kVerticalBar, bra ? kVerticalBar : kRightAngle);
    // A lone bra or ket still has both slots in its record. The bra keeps the first and the ket
    // the second, both in row 0.
    if (Read_v5_slot(a, bra ? Row(fence, 0) : nullptr) != 1) return -1;
    if (Read_v5_slot(a, ket ? Row(fence, 0) : nullptr) != 1) return -1;
    CMlAttribute g1 = a, g2 = a;
    // The flag is true for the first character of a bra and the second of a ket, which is the side
    // where the fence has its angle.
    if (Read_v5_attributeOfElement(g1, fence, bra, false) != 1) return -1;
    return Read_v5_attributeOfElement(g2, fence, ket, false) == 1 ? 1 : -1;
}

// Sets an arrow or harpoon over or under one slot. Variations that cannot be drawn are skipped
// with a warning rather than failed. The checks come before the test of build, so the warnings
// also appear when the template is only skipped.
int CMlMathType::Read_v5_templ_vec(unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    const bool toLeft = v & kVVecLeft, toRight = v & kVVecRight, under = v & kVVecUnder, harpoon = v & kVVecHarpoon;
    int shape = -1;
    // Exactly one direction gives an arrow or harpoon, and both together only a plain
    // double-headed arrow. For v = 0x0E (right, under, harpoon) the shape is kHarpoonRightDown. No
    // direction, or both with a harpoon, leaves -1.
    if (toLeft != toRight) {
        if (toLeft)
            shape = harpoon ? (under ? kHarpoonLeftDown : kHarpoonLeftUp) : kArrowLeft;
        else
            shape = harpoon ? (under ? kHarpoonRightDown : kHarpoonRightUp) : kArrowRight;
    } else if (toLeft && !harpoon) {
        shape = kArrowBoth;
    }
    if (shape < 0) {
        Warn("vector");
        return Skip_v5_element(2);
    }
    const bool known = under ? CMlEntities::CanImportVariableUnderArrow(shape, m_stParam.iPlatform, m_stParam.iVersion)
                             : CMlEntities::CanImportVariableOverArrow(shape, m_stParam.iPlatform, m_stParam.iVersion);
    if (!known) {
        Warn(under ? "Underarrow" : "Overarrow");
        return Skip_v5_element(2);
    }
    if (!build) return Skip_v5_element(2);
    auto* arrow = Make<CMlUnderOver>(container, t, under ? kTArrowUnder : kTArrowOver, shape);
    CMlAttribute a = t;
    if (Read_v5_slot(a, Row(arrow, 0)) != 1) return -1;
    CMlAttribute glyph = a;
    return Read_v5_attributeOfElement(glyph, arrow, true, false) == 1 ? 1 : -1;
}

// Reads one slot and the accent character. Tilde, hat, arc and the joint status bracket all use
// the kind kTBarOver and differ only in shape.
int CMlMathType::Read_v5_HatBoxClass(int shape, CMlAttribute& t, CMlTemplate* container, bool build) {
    if (!CMlEntities::CanImportVariableOverData(shape, m_stParam.iPlatform, m_stParam.iVersion)) {
        Warn("Over equation");
        return Skip_v5_element(2);
    }
    if (!build) return Skip_v5_element(2);
    auto* hat = Make<CMlUnderOver>(container, t, kTBarOver, shape);
    CMlAttribute a = t;
    if (Read_v5_slot(a, Row(hat, 0)) != 1) return -1;
    CMlAttribute glyph = a;
    return Read_v5_attributeOfElement(glyph, hat, true, false) == 1 ? 1 : -1;
}

// Crosses out one slot; the strokes have no character record.
int CMlMathType::Read_v5_templ_strike(unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    if (!build) return Skip_v5_element(1);
    int shape = -1;
    // The horizontal stroke wins over the diagonals, so v = 0x07 gives kBarSingle. Both diagonals
    // must be tested before either alone, or v = 0x06 would lose its cross.
    if (v & kVStrikeH)
        shape = kBarSingle;
    else if ((v & kVStrikeUp) && (v & kVStrikeDown))
        shape = kStrokeCross;
    else if (v & kVStrikeUp)
        shape = kStrokeRising;
    else if (v & kVStrikeDown)
        shape = kStrokeFalling;
    if (shape < 0) return Fail("CMlMathType::Read_v5_templ_strike");
    auto* strike = Make<CMlThrough>(container, t, shape, -1);
    CMlAttribute a = t;
    return Read_v5_slot(a, Row(strike, 0));
}

// Frames one slot on the sides named by v. Only a full frame or one with two meeting sides has a
// style; a single side or two opposite ones, such as v = 0x06, fail when building.
int CMlMathType::Read_v5_templ_box(unsigned v, CMlAttribute& t, CMlTemplate* container, bool build) {
    if (!build) return Skip_v5_element(1);
    const bool l = v & kVBoxLeft, r = v & kVBoxRight, top = v & kVBoxTop, bottom = v & kVBoxBottom;
    int frame = -1;
    // The full frame must be tested first, since it also satisfies the corner tests. Three sides
    // fall to the first corner that matches: v = 0x0E gives kFrameLeftTop.
    if (l && r && top && bottom)
        frame = kFrameAll;
    else if (l && top)
        frame = kFrameLeftTop;
    else if (r && top)
        frame = kFrameRightTop;
    else if (l && bottom)
        frame = kFrameLeftBottom;
    else if (r && bottom)
        frame = kFrameRightBottom;
    if (frame < 0) return Fail("CMlMathType::Read_v5_templ_box");
    auto* box = Make<CMlTempBox>(container, t, frame);
    CMlAttribute a = t;
    return Read_v5_slot(a, Row(box, 0));
}
