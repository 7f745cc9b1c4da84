// The 49 templates of MTEF 2/3.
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

// The fence shapes of selectors 0 to 12.
constexpr int kV3FenceShapes[][2] = {
    {kLeftAngle, kRightAngle},      {kLeftParen, kRightParen},     {kLeftBrace, kRightBrace},
    {kLeftBracket, kRightBracket},  {kVerticalBar, kVerticalBar},  {kDoubleBar, kDoubleBar},
    {kLeftFloor, kRightFloor},      {kLeftCeiling, kRightCeiling}, {kLeftBracket, kLeftBracket},
    {kRightBracket, kRightBracket}, {kRightBracket, kLeftBracket}, {kLeftBracket, kRightParen},
    {kLeftParen, kRightBracket},
};

// A large operator selector: its symbol and how its variation picks a kind.
struct BigOp {
    int symbol;
    // kPlain and kCoprodIndefinite look at the low two bits of the variation and can refuse it.
    // kIndefinite looks at the lowest bit alone, so it accepts whatever variation comes.
    enum Rule { kPlain, kIndefinite, kCoprodIndefinite } rule;
    // Reported by Fail when the variation names no kind.
    const char* place;
};
// The rows stand in selector order, because Read_v3_BigOpBoxClass indexes them with s - kT3Sum.
constexpr BigOp kBigOps[] = {
    {kSymSum, BigOp::kPlain, "CMlMathType::Read_v3_templ_sum"},
    {kSymSum, BigOp::kIndefinite, "CMlMathType::Read_v3_templ_isum"},
    {kSymProd, BigOp::kPlain, "CMlMathType::Read_v3_templ_prod"},
    {kSymProd, BigOp::kIndefinite, "CMlMathType::Read_v3_templ_iprod"},
    {kSymCoprod, BigOp::kPlain, "CMlMathType::Read_v3_templ_coprod"},
    {kSymCoprod, BigOp::kCoprodIndefinite, "CMlMathType::Read_v3_templ_icoprod"},
    {kSymUnion, BigOp::kPlain, "CMlMathType::Read_v3_templ_union"},
    {kSymUnion, BigOp::kIndefinite, "CMlMathType::Read_v3_templ_iunion"},
    {kSymInter, BigOp::kPlain, "CMlMathType::Read_v3_templ_inter"},
    {kSymInter, BigOp::kIndefinite, "CMlMathType::Read_v3_templ_iinter"},
};
// Catches a missing or extra row, but not two rows that have changed places.
static_assert(sizeof kBigOps / sizeof kBigOps[0] == kT3IInter - kT3Sum + 1);

// Indexed by the variation's low two bits or by the distance from kT3LArrow. There are three
// entries, so a value of 3 has to be refused before the lookup.
constexpr int kArrowOfVariation[] = {kArrowLeft, kArrowRight, kArrowBoth};

} // namespace

// Makes the element first and then reads the stored slots straight into its rows. The number given
// to Skip_v3_element is the count of records that belong to the template, its sign characters
// included; a wrong count would make Read_v3_templ look for the END in the wrong place.
int CMlMathType::Read_v3_template_body(int s, int v, int o, CMlAttribute& t, CMlTemplate* container, bool build) {
    const int g = v & 3;
    const int platform = m_stParam.iPlatform, version = m_stParam.iVersion;
    // One style serves the slots in turn, so a size record in front of the first slot still holds
    // for the second.
    CMlAttribute a = t;
    // The selector is the row number itself: 1 gives the parentheses. These three range tests have
    // to come before the switch, which has no cases for the selectors they take.
    if (s <= kT3LPRB) return Read_v3_ParBoxClass(kV3FenceShapes[s][0], kV3FenceShapes[s][1], v, t, container, build);
    if (s >= kT3SInt && s <= kT3TSInt) return Read_v3_BigOpBoxClassIntegral(s, v, o, t, container, build);
    if (s >= kT3Sum && s <= kT3IInter) return Read_v3_BigOpBoxClass(s, v, t, container, build);
    switch (s) {
    case kT3Root: {
        if (!build) return Skip_v3_element(2);
        const bool nth = v & 1;
        auto* root = Make<CMlRoot>(container, a, nth ? kTNthRoot : kTSqrt);
        if (Read_v3_slot(a, Row(root, 0)) != 1) return -1;
        // A square root stores an index slot as well; it is read past so that the END comes next.
        return Read_v3_slot(a, nth ? Row(root, 1) : nullptr);
    }
    case kT3Fract: {
        if (!build) return Skip_v3_element(2);
        auto* fraction = Make<CMlFraction>(container, a, (v & 1) ? kTFractionSmall : kTFraction, -1);
        if (Read_v3_slot(a, fraction->GetNumeBox()) != 1) return -1;
        return Read_v3_slot(a, fraction->GetDenoBox());
    }
    case kT3Script: {
        if (!build) return Skip_v3_element(2);
        // Variation 3 names no script; the object list is then left unread.
        if (g == 3) return 1;
        auto* script = Make<CMlMultiScript>(container, a, 0, 1);
        // 0 is a superscript, 1 a subscript and 2 both.
        script->SetRightTemplateNumber(0, g == 0 ? kTScriptSup : g == 1 ? kTScriptSub : kTScriptBoth);
        // The subscript slot is stored before the superscript slot, and both are present even when
        // one is not used. With variation 0 this first slot is read past and the second one fills
        // the upper box.
        if (Read_v3_slot(a, g != 0 ? script->GetRightDownScriptBox(0) : nullptr) != 1) return -1;
        return Read_v3_slot(a, g != 1 ? script->GetRightUpScriptBox(0) : nullptr);
    }
    case kT3UBar:
    case kT3OBar: {
        if (!build) return Skip_v3_element(1);
        auto* bar =
            Make<CMlUnderOver>(container, a, s == kT3UBar ? kTBarUnder : kTBarOver, (v & 1) ? kBarDouble : kBarSingle);
        return Read_v3_slot(a, Row(bar, 0));
    }
    case kT3LArrow:
    case kT3RArrow:
    case kT3BArrow: {
        if (!build) return Skip_v3_element(2);
        // The three selectors follow one another in the order of the table, so the right arrow
        // gives index 1.
        const int shape = kArrowOfVariation[s - kT3LArrow];
        // When the platform and version have no such arrow, both records are skipped with a
        // warning and the formula goes on without it.
        if (!CMlEntities::CanImportVariableUnderOverLongArrow(shape, platform, version)) {
            Warn("long arrow");
            return Skip_v3_element(2);
        }
        const bool under = v & 1;
        auto* arrow = Make<CMlLongArrow>(container, a, under ? kTLongArrowUnder : kTLongArrowOver, shape);
        // The text of an under arrow goes to row 0 and that of an over arrow to row 1.
        if (Read_v3_slot(a, Row(arrow, under ? 0 : 1)) != 1) return -1;
        CMlAttribute glyph = a;
        // The second record is the arrow's own character, whose style the element takes. A 0 here
        // means an END stood in its place, which counts as a failure.
        return Read_v3_attributeOfElement(glyph, arrow, true) == 1 ? 1 : -1;
    }
    case kT3UHBrace:
    case kT3LHBrace: {
        // Two slots and the character of the brace make three records.
        if (!build) return Skip_v3_element(3);
        const bool over = s == kT3UHBrace;
        const bool known =
            over ? CMlEntities::CanImportVariableUpperLowerHorizontalOverData(kBraceOver, platform, version)
                 : CMlEntities::CanImportVariableUpperLowerHorizontalUnderData(kBraceUnder, platform, version);
        if (!known) {
            Warn("HFence");
            return Skip_v3_element(3);
        }
        auto* brace = Make<CMlUpperLowerHorizontal>(container, a, over ? kTBraceOver : kTBraceUnder,
                                                    over ? kBraceOver : kBraceUnder);
        if (Read_v3_slot(a, Row(brace, 0)) != 1 || Read_v3_slot(a, Row(brace, 1)) != 1) return -1;
        CMlAttribute glyph = a;
        return Read_v3_attributeOfElement(glyph, brace, true) == 1 ? 1 : -1;
    }
    case kT3Lim: {
        // Tested before the skip, so this variation fails even when nothing is being built.
        if (g == 3) return Fail("CMlMathType::Read_v3_templ_lim");
        if (!build) return Skip_v3_element(3);
        const int kind = g == 0 ? kTLimOver : g == 1 ? kTLimUnder : kTLimBoth;
        auto* script = Make<CMlScript>(container, a, kind);
        if (Read_v3_slot(a, Row(script, 0)) != 1) return -1;
        // The order in the data is main text, lower limit, upper limit. For variation 0 the lower
        // one is read past and row 2 gets the upper one; variation 1 is the reverse.
        if (Read_v3_slot(a, kind != kTLimOver ? Row(script, 1) : nullptr) != 1) return -1;
        return Read_v3_slot(a, kind != kTLimUnder ? Row(script, 2) : nullptr);
    }
    case kT3LDiv: {
        if (!build) return Skip_v3_element(2);
        // A clear low bit means that the quotient is shown. Otherwise its slot is still stored and
        // is read past below.
        const bool quotient = (v & 1) == 0;
        auto* division = Make<CMlFraction>(container, a, quotient ? kTLongDivisionQuotient : kTLongDivision, -1);
        if (Read_v3_slot(a, division->GetNumeBox()) != 1) return -1;
        return Read_v3_slot(a, quotient ? division->GetDenoBox() : nullptr);
    }
    case kT3SlFract: {
        if (!build) return Skip_v3_element(2);
        if (g == 3) return Fail("CMlMathType::Read_v3_templ_slfract");
        auto* fraction = Make<CMlFraction>(container, a,
                                           g == 0   ? kTSlash
                                           : g == 1 ? kTSlashBaseline
                                                    : kTSlashSmall,
                                           -1);
        if (Read_v3_slot(a, fraction->GetNumeBox()) != 1) return -1;
        return Read_v3_slot(a, fraction->GetDenoBox());
    }
    case kT3IntOp:
    case kT3SumOp: {
        if (!build) return Skip_v3_element(4);
        if (g == 3)
            return Fail(s == kT3IntOp ? "CMlMathType::Read_v3_templ_intop" : "CMlMathType::Read_v3_templ_sumop");
        const int both = s == kT3IntOp ? kTOpScriptBoth : kTOpLimBoth;
        // This needs the three kinds to be numbered in a row as both, lower, upper: variation 1
        // gives both + 1, the lower one.
        const int kind = both + 2 - g; // 0 upper only, 1 lower only, 2 both
        auto* script = Make<CMlScript>(container, a, kind);
        // The first of the four slots is not used. The main text comes last, after the two limits,
        // and goes to row 0.
        if (Read_v3_slot(a, nullptr) != 1) return -1;
        if (Read_v3_slot(a, g != 0 ? Row(script, 1) : nullptr) != 1) return -1;
        if (Read_v3_slot(a, g != 1 ? Row(script, 2) : nullptr) != 1) return -1;
        return Read_v3_slot(a, Row(script, 0));
    }
    case kT3LScript: {
        if (!build) return Skip_v3_element(2);
        if (g == 3) return Fail("CMlMathType::Read_v3_templ_lscript");
        auto* script = Make<CMlMultiScript>(container, a, 1, 0);
        // Same numbering as the right-hand scripts: 0 upper, 1 lower, 2 both, with the lower slot
        // stored first.
        script->SetLeftTemplateNumber(0, g == 0 ? kTLeftScriptSup : g == 1 ? kTLeftScriptSub : kTLeftScriptBoth);
        if (Read_v3_slot(a, g != 0 ? script->GetLeftDownScriptBox(0) : nullptr) != 1) return -1;
        return Read_v3_slot(a, g != 1 ? script->GetLeftUpScriptBox(0) : nullptr);
    }
    case kT3Dirac: return Read_v3_templ_dirac(v, t, container, build);
    case kT3UArrow:
    case kT3OArrow: {
        if (!build) return Skip_v3_element(1);
        const bool under = s == kT3UArrow;
        // Has to come before the lookup below, as the table has no entry 3.
        if (g == 3) return Fail(under ? "CMlMathType::Read_v3_templ_uarrow" : "CMlMathType::Read_v3_templ_oarrow");
        const int shape = kArrowOfVariation[g];
        const bool known = under ? CMlEntities::CanImportVariableUnderArrow(shape, platform, version)
                                 : CMlEntities::CanImportVariableOverArrow(shape, platform, version);
        if (!known) {
            Warn(under ? "Underarrow" : "Overarrow");
            return Skip_v3_element(1);
        }
        auto* arrow = Make<CMlUnderOver>(container, a, under ? kTArrowUnder : kTArrowOver, shape);
        return Read_v3_slot(a, Row(arrow, 0));
    }
    case kT3OArc: {
        if (!build) return Skip_v3_element(1);
        // The arc is built as an over bar with its own shape.
        auto* arc = Make<CMlUnderOver>(container, a, kTBarOver, kArcOver);
        return Read_v3_slot(a, Row(arc, 0));
    }
    default: return Fail("CMlMathType::Read_v3_templ");
    }
}

// The content comes first, then a character for the left side and one for the right, as far as the
// variation has them: 0 has both sides, 1 the left, 2 the right.
int CMlMathType::Read_v3_ParBoxClass(int left, int right, int v, CMlAttribute& t, CMlTemplate* container, bool build) {
    const int g = v & 3;
    // Content and two sides make three records, content and one side two.
    if (!build) return Skip_v3_element(g == 0 ? 3 : 2);
    if (g == 3) return Fail("CMlMathType::Read_v3_ParBoxClass");
    CMlAttribute a = t;
    const int kind = g == 0 ? kTFenceBoth : g == 1 ? kTFenceLeft : kTFenceRight;
    // The side that is absent gets kNoFence; the kind alone does not say which shapes to draw.
    auto* fence = Make<CMlFence>(container, a, kind, g != 2 ? left : kNoFence, g != 1 ? right : kNoFence);
    if (Read_v3_slot(a, Row(fence, 0)) != 1) return -1;
    // The sides take the template's style with the style records in front
    // of the content; the characters' own style records are read past.
    if (g != 2) {
        CMlAttribute glyph = a;
        // The character is parsed to move past it, and the style it is read with is thrown away.
        if (Read_v3_attributeOfElement(glyph, nullptr, false) != 1) return -1;
        fence->SetLeftAttribute(a);
    }
    if (g != 1) {
        CMlAttribute glyph = a;
        if (Read_v3_attributeOfElement(glyph, nullptr, false) != 1) return -1;
        fence->SetRightAttribute(a);
    }
    return 1;
}

// The selector and variation give a kind of limits, a family of signs and a number of signs. The
// data then holds the main text, two limit slots and one character for each sign.
int CMlMathType::Read_v3_BigOpBoxClassIntegral(int s, int v, int o, CMlAttribute& t, CMlTemplate* container,
                                               bool build) {
    struct KindFamily {
        int kind, family;
    };
    // A kind of -1 stands for a variation without a table entry; it survives the lookups below and
    // fails after the switch.
    const KindFamily none{-1, 0};
    KindFamily kf = none;
    int signs = 1;
    switch (s) {
    case kT3SInt: {
        static constexpr KindFamily table[] = {{kTIntNone, kIntPlain},
                                               {kTIntSub, kIntPlain},
                                               {kTIntSubSup, kIntPlain},
                                               {kTIntNone, kIntContour},
                                               {kTIntSub, kIntContour}};
        // The mask leaves 0 to 7 but the table ends at 4, so 5, 6 and 7 keep the -1.
        if ((v & 7) < 5) kf = table[v & 7];
        break;
    }
    case kT3DInt:
    case kT3TInt: {
        static constexpr KindFamily table[] = {
            {kTIntNone, kIntPlain}, {kTIntSub, kIntPlain}, {kTIntNone, kIntContour}, {kTIntSub, kIntContour}};
        // Four entries cover what the mask can give, so no range test is needed.
        kf = table[v & 3];
        signs = s == kT3DInt ? 2 : 3;
        break;
    }
    case kT3SSInt: {
        static constexpr KindFamily table[] = {
            {kTIntUnderOver, kIntPlain}, {kTIntUnder, kIntPlain}, {kTIntUnder, kIntContour}};
        if ((v & 3) < 3) kf = table[v & 3];
        break;
    }
    // Takes the double and triple forms with limits underneath; other selectors do not reach this
    // method.
    default: {
        static constexpr KindFamily table[] = {{kTIntUnder, kIntContour}, {kTIntUnder, kIntPlain}};
        if ((v & 3) < 2) kf = table[v & 3];
        signs = s == kT3DSInt ? 2 : 3;
        break;
    }
    }
    // Comes ahead of the build test, so a bad variation fails when skipping too.
    if (kf.kind < 0) return Fail("CMlMathType::Read_v3_templ_integ");
    const bool known = CMlEntities::CanImportIntegralData(kf.family, signs, m_stParam.iPlatform, m_stParam.iVersion);
    if (!known) Warn("Integral");
    // A triple integral skips 3 slots and then 3 characters, six records in all. An integral the
    // platform cannot show takes this same way after its warning.
    if (!known || !build) return Skip_v3_element(3) == 1 && Skip_v3_element(signs) == 1 ? 1 : -1;
    CMlAttribute a = t;
    CMlAttribute limits = a;
    // Limits start one size step down, measured from the template's own size when it has one and
    // from the full size otherwise. They are set up before the main text is read, so size records
    // in front of that text do not change them.
    limits.m_dSize = GetFontSize(1, 2, a.m_dSize > 0 ? a.m_dSize : m_dFullSize);
    auto* integral = Make<CMlIntegral>(container, a, kf.kind, (o & 1) == 0, kf.family, signs);
    if (Read_v3_slot(a, Row(integral, 0)) != 1) return -1;
    // Row 2 is filled before row 1, following the order of the slots in the data. Both slots share
    // one style, so a change in front of the first carries to the second.
    if (Read_v3_slot(limits, Row(integral, 2)) != 1) return -1;
    if (Read_v3_slot(limits, Row(integral, 1)) != 1) return -1;
    // The signs' characters are parsed but not used; leaving them unread would put them where the
    // END is expected.
    for (int i = 0; i < signs; ++i) {
        CMlAttribute glyph = a;
        if (Read_v3_attributeOfElement(glyph, nullptr, false) != 1) return -1;
    }
    return 1;
}

// Reads the main text, the lower limit, the upper limit and the operator's character. Limits the
// kind does not have are still stored and are read past.
int CMlMathType::Read_v3_BigOpBoxClass(int s, int v, CMlAttribute& t, CMlTemplate* container, bool build) {
    // The caller has checked the selector range, so the index stays within the table.
    const BigOp& op = kBigOps[s - kT3Sum];
    const int g = v & 3;
    int kind = -1;
    switch (op.rule) {
    // Variation 0 has a lower limit, 1 both, 2 none, and 3 is refused.
    case BigOp::kPlain: kind = g == 0 ? kTSumUnder : g == 1 ? kTSumUnderOver : g == 2 ? kTSumNone : -1; break;
    case BigOp::kIndefinite: kind = (v & 1) ? kTSumSubSup : kTSumSub; break;
    case BigOp::kCoprodIndefinite: kind = g == 0 ? kTSumSub : g == 1 ? kTSumSubSup : -1; break;
    }
    if (kind < 0) return Fail(op.place);
    if (!build) return Skip_v3_element(4);
    CMlAttribute a = t;
    auto* sum = Make<CMlSum>(container, a, kind, op.symbol);
    if (Read_v3_slot(a, Row(sum, 0)) != 1) return -1;
    // The lower limit goes to row 2 and the upper one to row 1, although the lower one is stored
    // first.
    if (Read_v3_slot(a, kind != kTSumNone ? Row(sum, 2) : nullptr) != 1) return -1;
    const bool upper = kind == kTSumSubSup || kind == kTSumUnderOver;
    if (Read_v3_slot(a, upper ? Row(sum, 1) : nullptr) != 1) return -1;
    CMlAttribute glyph = a;
    // The operator's character gives its style to the sum; the symbol itself was fixed by the
    // table.
    return Read_v3_attributeOfElement(glyph, sum, true) == 1 ? 1 : -1;
}

// Variation 0 is the full bracket with a bar in the middle, 1 has the left angle and 2 the right
// angle. Two slots are stored in each of these cases, followed by the characters of the signs.
int CMlMathType::Read_v3_templ_dirac(int v, CMlAttribute& t, CMlTemplate* container, bool build) {
    const int g = v & 3;
    // Two slots and three signs make five records; the one-sided forms have two signs and so four.
    if (!build) return Skip_v3_element(g == 0 ? 5 : 4);
    if (g == 3) return Fail("CMlMathType::Read_v3_templ_dirac");
    CMlAttribute a = t;
    if (g == 0) {
        auto* fence = Make<CMlFence>(container, a, kTFenceBoth, kLeftAngle, kRightAngle);
        // The bar sits inside the fence's content row and holds both texts, one on either side.
        auto* mid = Make<CMlMid>(Row(fence, 0), a, kVerticalBar);
        if (Read_v3_slot(a, Row(mid, 0)) != 1 || Read_v3_slot(a, Row(mid, 1)) != 1) return -1;
        // Separate copies, so that the signs start from the same style.
        CMlAttribute g1 = a, g2 = a, g3 = a;
        if (Read_v3_attributeOfElement(g1, fence, true) != 1) return -1;
        if (Read_v3_attributeOfElement(g2, mid, true) != 1) return -1;
        // The right angle's style is read past, since the fence already took the left one's and
        // would be overwritten.
        return Read_v3_attributeOfElement(g3, nullptr, false) == 1 ? 1 : -1;
    }
    const bool bra = g == 1;
    auto* fence =
        Make<CMlFence>(container, a, kTFenceBoth, bra ? kLeftAngle : kVerticalBar, bra ? kVerticalBar : kRightAngle);
    // Both slots are stored in the one-sided forms as well. The left form uses the first and the
    // right form the second; the other is read past.
    if (Read_v3_slot(a, bra ? Row(fence, 0) : nullptr) != 1) return -1;
    if (Read_v3_slot(a, bra ? nullptr : Row(fence, 0)) != 1) return -1;
    CMlAttribute g1 = a, g2 = a;
    // The fence takes its style from one sign: the first in the left form, the second in the right
    // form, which is the place of the angle in both.
    if (Read_v3_attributeOfElement(g1, fence, bra) != 1) return -1;
    return Read_v3_attributeOfElement(g2, fence, !bra) == 1 ? 1 : -1;
}
