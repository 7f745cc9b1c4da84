// Every MTEF 5 template selector with its variations, into QNF.
#include "tests/mathtype/CaseTable.h"

using namespace mtefgen;
using mttest::Case;
using mttest::Eq5;

namespace {

// A template with its object list and closing END, alone in a line.
Bytes T5(int selector, unsigned variation, const std::function<void(Mtef5&)>& objects) {
    // The callback runs between the template header and the END written here, so it supplies just
    // the body: slots first, then glyphs. It must close whatever it opens itself, as the nested
    // templates in SkippedTemplates do, or this END would close the wrong level.
    return Eq5([&](Mtef5& m) {
        m.Tmpl(selector, variation);
        objects(m);
        m.End();
    });
}

// Glyph characters of templates (fence, arrow, operator characters).
void Glyph(Mtef5& m, unsigned code = '(') { m.Char(kText, code); }

} // namespace

// Each case gives a name, the input bytes and the expected result, which is either QNF text or
// "ERR 15" followed by the method that rejects the input. Some cases add a Param and a text
// fragment. Failures come in two forms here: an ERR string, or an empty \B{} accompanied by such a
// fragment.
TEST(Mtef5Template, EverySelector) {
    // Builds a body of one slot and a chosen number of glyphs. The count is captured by value
    // because the returned lambda is called after slotGlyphs has returned, when a reference to its
    // parameter would dangle.
    auto slotGlyphs = [](int glyphs) {
        return [glyphs](Mtef5& m) {
            m.Slot('a');
            // The glyph is the default '(' even for braces, bars and angles. Their expected
            // characters differ all the same, so the output has to follow from the selector and
            // variation and not from the glyph character in the input.
            for (int i = 0; i < glyphs; ++i) Glyph(m);
        };
    };
    // The two slots hold different letters so that the expected text shows their order. That
    // matters for fractions, where some variations swap them.
    auto ab = [](Mtef5& m) { m.Slot('a').Slot('b'); };
    // Body for the big operators: main slot, lower limit, upper limit, then one operator glyph.
    // The order is significant, since the expected blocks come out as a, i, n.
    auto ain = [](Mtef5& m) {
        m.Slot('a').Slot('i').Slot('n');
        Glyph(m);
    };
    std::vector<Case> cases;
    // Variation 3 asks for both sides and needs two glyphs, one per fence. All the two-sided
    // fences expect \T(0,3) and differ just in the two \V numbers, here 9 and 10, which return in
    // the bra-ket cases.
    cases.push_back(
        {"angle", T5(0, 3, slotGlyphs(2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,0,1](9)\\V[,,,,,,12,0,0,1](10)}}"});
    cases.push_back(
        {"paren", T5(1, 3, slotGlyphs(2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,0,1](3)\\V[,,,,,,12,0,0,1](4)}}"});
    cases.push_back(
        {"brace", T5(2, 3, slotGlyphs(2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,0,1](7)\\V[,,,,,,12,0,0,1](8)}}"});
    cases.push_back(
        {"brack", T5(3, 3, slotGlyphs(2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,0,1](5)\\V[,,,,,,12,0,0,1](6)}}"});
    // A bar looks the same on both sides, so 22 is expected twice, unlike the paired numbers of
    // the brackets. The double bar does the same with 24.
    cases.push_back(
        {"bar", T5(4, 3, slotGlyphs(2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,0,1](22)\\V[,,,,,,12,0,0,1](22)}}"});
    cases.push_back(
        {"dbar", T5(5, 3, slotGlyphs(2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,0,1](24)\\V[,,,,,,12,0,0,1](24)}}"});
    cases.push_back(
        {"floor", T5(6, 3, slotGlyphs(2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,0,1](11)\\V[,,,,,,12,0,0,1](12)}}"});
    cases.push_back(
        {"ceiling", T5(7, 3, slotGlyphs(2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,0,1](13)\\V[,,,,,,12,0,0,1](14)}}"});
    cases.push_back(
        {"obrack", T5(8, 3, slotGlyphs(2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,0,1](33)\\V[,,,,,,12,0,0,1](34)}}"});
    // Bit 1 of the variation is the left side and bit 2 the right. With one side present the body
    // carries one glyph, and the first \T argument becomes 1 for left or 2 for right, where 0
    // means both.
    cases.push_back({"paren left only", T5(1, 1, slotGlyphs(1)),
                     "\\B{\\T[,,,,,,,,0,](1,3){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,0,1](3)}}"});
    cases.push_back({"paren right only", T5(1, 2, slotGlyphs(1)),
                     "\\B{\\T[,,,,,,,,0,](2,3){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,0,1](4)}}"});
    // With neither side bit set there is no fence to write, so the reader has to fail even though
    // two glyphs follow.
    cases.push_back({"paren no side", T5(1, 0, slotGlyphs(2)), "ERR 15 CMlMathType::Read_v5_ParBoxClass"});
    // The two ends are coded separately. In 0x12 the low digit 2 gives the left square bracket, \V
    // 5 as in "brack", and the high digit 1 gives the right parenthesis, \V 4 as in "paren".
    cases.push_back(
        {"interval [a)", T5(9, 0x12, slotGlyphs(2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](5)\\V[,,,,,,12,0,,1](4)}}"});
    // Both hex digits are 4, a value accepted for neither end, so the error comes from the
    // interval reader and not from the general fence code.
    cases.push_back({"interval bad", T5(9, 0x44, slotGlyphs(2)), "ERR 15 CMlMathType::Read_v5_templ_interval"});
    // A square root still carries a second slot for the index, left empty here. It must be read
    // but not written: the result has one block and \T(11, 0), while the nth root below keeps both
    // blocks under \T(12, 0).
    cases.push_back({"sqrt", T5(10, 0, [](Mtef5& m) { m.Slot('a').Slot(); }),
                     "\\B{\\T[,,,,,,,,0,](11, 0){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](0)}}"});
    cases.push_back(
        {"nth root", T5(10, 1, [](Mtef5& m) { m.Slot('a').Slot('n'); }),
         "\\B{\\T[,,,,,,,,0,](12, 0){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](n)}\\V[,,,,,,12,0,,1](0)}}"});
    cases.push_back(
        {"root bad", T5(10, 2, [](Mtef5& m) { m.Slot('a').Slot('n'); }), "ERR 15 CMlMathType::Read_v5_templ_root"});
    // The slots arrive as a, b, but stacked fractions expect b before a. Variations 0 and 1 swap
    // them and use \V 23; the slashed forms 2, 3 and 6 keep the input order and use \V 21.
    cases.push_back(
        {"fraction 0", T5(11, 0, ab),
         "\\B{\\T[,,,,,,,,0,](6){\\B{\\C[,,,,,,12,4,,1](b)}\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](23)}}"});
    cases.push_back(
        {"fraction 1", T5(11, 1, ab),
         "\\B{\\T[,,,,,,,,0,](7){\\B{\\C[,,,,,,12,4,,1](b)}\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](23)}}"});
    cases.push_back(
        {"fraction 2", T5(11, 2, ab),
         "\\B{\\T[,,,,,,,,0,](8){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](b)}\\V[,,,,,,12,0,,1](21)}}"});
    cases.push_back(
        {"fraction 3", T5(11, 3, ab),
         "\\B{\\T[,,,,,,,,0,](9){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](b)}\\V[,,,,,,12,0,,1](21)}}"});
    cases.push_back(
        {"fraction 6", T5(11, 6, ab),
         "\\B{\\T[,,,,,,,,0,](10){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](b)}\\V[,,,,,,12,0,,1](21)}}"});
    // Adding 4 to a stacked fraction changes nothing: 4 expects the same text as 0. With the slash
    // bit 2 it matters only for the larger form: 6 gives \T(10) where 2 gives \T(8), yet 7 gives
    // the same \T(9) as 3.
    cases.push_back(
        {"fraction 4", T5(11, 4, ab),
         "\\B{\\T[,,,,,,,,0,](6){\\B{\\C[,,,,,,12,4,,1](b)}\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](23)}}"});
    cases.push_back(
        {"fraction 7", T5(11, 7, ab),
         "\\B{\\T[,,,,,,,,0,](9){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](b)}\\V[,,,,,,12,0,,1](21)}}"});
    // 0x201 does not fit in one byte, so this exercises the longer encoding of the variation. The
    // expected text equals that of variation 1, so the extra bit 0x200 must not change the kind of
    // fraction. Reading too few bytes would also shift every record after it.
    cases.push_back(
        {"two-byte variation", T5(11, 0x201, ab),
         "\\B{\\T[,,,,,,,,0,](7){\\B{\\C[,,,,,,12,4,,1](b)}\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](23)}}"});
    // Bars take no glyph in the body; the \V number comes from the variation alone, 23 for the
    // single bar and 25 for the double one. The \T number gives the side, 45 for under and 46 for
    // over.
    cases.push_back({"under bar", T5(12, 0, [](Mtef5& m) { m.Slot('a'); }),
                     "\\B{\\T[,,,,,,,,0,](45){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](23)}}"});
    cases.push_back({"under double bar", T5(12, 1, [](Mtef5& m) { m.Slot('a'); }),
                     "\\B{\\T[,,,,,,,,0,](45){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](25)}}"});
    cases.push_back({"over bar", T5(13, 3, [](Mtef5& m) { m.Slot('a'); }),
                     "\\B{\\T[,,,,,,,,0,](46){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](23)}}"});
    // 0x2C is 0x20 + 0x08 + 0x04: a direction bit plus one bit for each of the two slots. As with
    // stacked fractions, the second slot is written first, so b precedes a.
    cases.push_back(
        {"long arrow both slots",
         T5(14, 0x2C,
            [](Mtef5& m) {
                m.Slot('a').Slot('b');
                Glyph(m);
            }),
         "\\B{\\T[,,,,,,,,0,](40){\\B{\\C[,,,,,,12,4,,1](b)}\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](30)}}"});
    // 0x06 has the upper slot bit 0x04 but not 0x08, so the second slot is a null line and leaves
    // no block behind. Two glyphs follow the slots, and both have to be consumed although the
    // result holds a single \V.
    cases.push_back({"harpoon upper only",
                     T5(14, 0x06,
                        [](Mtef5& m) {
                            m.Slot('a').NullLine();
                            Glyph(m);
                            Glyph(m);
                        }),
                     "\\B{\\T[,,,,,,,,0,](42){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](50)}}"});
    // This is the 0x2C case without bit 0x20. Both slots and the glyph are present, but no
    // direction can be chosen, so the template is dropped and an empty equation remains instead of
    // an ERR result.
    cases.push_back({"long arrow no direction",
                     T5(14, 0x0C,
                        [](Mtef5& m) {
                            m.Slot('a').Slot('b');
                            Glyph(m);
                        }),
                     "\\B{}", mttest::Param(), "long arrow"});
    // 0x32 is 0x20 + 0x10 for the two limits and 2 for the number of signs, which returns as the
    // second argument of \I(0,2). The limits expect 6 where the integrand has 12 in the same
    // field.
    cases.push_back({"double integral",
                     T5(15, 0x32,
                        [](Mtef5& m) {
                            m.Slot('f').Slot('a').Slot('b');
                            Glyph(m);
                            Glyph(m);
                        }),
                     "\\B{\\T[,,,,,,,,0,](32){\\B{\\C[,,,,,,12,4,,1](f)}\\B{\\C[,,,,,,6,4,,1](a)}\\B{\\C[,,,,,,6,4,,1]("
                     "b)}\\I[,,,,,,12,0,,1](0,2)}}"});
    cases.push_back({"contour integral",
                     T5(15, 0x05,
                        [](Mtef5& m) {
                            m.Slot('f').NullLine().NullLine();
                            Glyph(m);
                            Glyph(m);
                        }),
                     "\\B{\\T[,,,,,,,,0,](30){\\B{\\C[,,,,,,12,4,,1](f)}\\I[,,,,,,12,0,,1](1,1)}}"});
    // An upper limit without a lower one has no form of its own here: slot b is read and dropped,
    // and the result is the plain \T(30). The sum with the same layout expects an error instead.
    cases.push_back({"integral upper only",
                     T5(15, 0x21,
                        [](Mtef5& m) {
                            m.Slot('f').NullLine().Slot('b');
                            Glyph(m);
                        }),
                     "\\B{\\T[,,,,,,,,0,](30){\\B{\\C[,,,,,,12,4,,1](f)}\\I[,,,,,,12,0,,1](0,1)}}"});
    // Both limit bits are set, but the low bits that count the signs are zero, so there is no
    // integral to write.
    cases.push_back({"integral no sign", T5(15, 0x30, [](Mtef5& m) { m.Slot('f').Slot('a').Slot('b'); }),
                     "ERR 15 CMlMathType::Read_v5_templ_integ"});
    // 0x0D is the contour integral 0x05 with bit 0x08 added. Under the given Param the template is
    // left out, and the equation comes back empty rather than failing.
    cases.push_back({"anticlockwise on old target",
                     T5(15, 0x0D,
                        [](Mtef5& m) {
                            m.Slot('f').NullLine().NullLine();
                            Glyph(m);
                            Glyph(m);
                        }),
                     "\\B{}", mttest::Param(1, 553), "Integral"});
    // The five big operators share one layout, \T(39,0) with three blocks, and are told apart only
    // by the first \L argument: 450, 389, 145, 86 and 84 for selectors 16 to 20.
    cases.push_back({"sum", T5(16, 0x70, ain),
                     "\\B{\\T[,,,,,,,,0,](39,0){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](i)}\\B{\\C[,,,,,,12,4,"
                     ",1](n)}\\L[,,,,,,,0,,1](450,1)}}"});
    cases.push_back({"prod", T5(17, 0x70, ain),
                     "\\B{\\T[,,,,,,,,0,](39,0){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](i)}\\B{\\C[,,,,,,12,4,"
                     ",1](n)}\\L[,,,,,,,0,,1](389,1)}}"});
    cases.push_back({"coprod", T5(18, 0x70, ain),
                     "\\B{\\T[,,,,,,,,0,](39,0){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](i)}\\B{\\C[,,,,,,12,4,"
                     ",1](n)}\\L[,,,,,,,0,,1](145,1)}}"});
    cases.push_back({"union", T5(19, 0x70, ain),
                     "\\B{\\T[,,,,,,,,0,](39,0){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](i)}\\B{\\C[,,,,,,12,4,"
                     ",1](n)}\\L[,,,,,,,0,,1](86,1)}}"});
    cases.push_back({"inter", T5(20, 0x70, ain),
                     "\\B{\\T[,,,,,,,,0,](39,0){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](i)}\\B{\\C[,,,,,,12,4,"
                     ",1](n)}\\L[,,,,,,,0,,1](84,1)}}"});
    // With just the lower limit bit 0x10, the null upper slot yields no block and the form changes
    // from \T(39,0) to \T(36,0).
    cases.push_back(
        {"sum sub",
         T5(16, 0x10,
            [](Mtef5& m) {
                m.Slot('a').Slot('i').NullLine();
                Glyph(m);
            }),
         "\\B{\\T[,,,,,,,,0,](36,0){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](i)}\\L[,,,,,,,0,,1](450,1)}}"});
    // 0x20 without 0x10 asks for an upper limit alone, which the big operator reader rejects. Here
    // the limit is not silently dropped as it is for integrals.
    cases.push_back({"sum upper only",
                     T5(16, 0x20,
                        [](Mtef5& m) {
                            m.Slot('a').NullLine().Slot('n');
                            Glyph(m);
                        }),
                     "ERR 15 CMlMathType::Read_v5_BigOpBoxClass"});
    // The main slot is null and the operator is an ordinary character, so the glyph itself becomes
    // the first block. 'U' replaces the default '(' to prove that the character in the input is
    // carried through.
    cases.push_back(
        {"intop",
         T5(21, 0x30,
            [](Mtef5& m) {
                m.NullLine().Slot('i').Slot('n');
                Glyph(m, 'U');
            }),
         "\\B{\\T[,,,,,,,,0,](24){\\B{\\C[,,,7,,,12,0,,1](U)}\\B{\\C[,,,,,,12,4,,1](i)}\\B{\\C[,,,,,,12,4,,1](n)}}}"});
    cases.push_back({"sumop lower",
                     T5(22, 0x10,
                        [](Mtef5& m) {
                            m.NullLine().Slot('i').NullLine();
                            Glyph(m, 'V');
                        }),
                     "\\B{\\T[,,,,,,,,0,](28){\\B{\\C[,,,7,,,12,0,,1](V)}\\B{\\C[,,,,,,12,4,,1](i)}}}"});
    // With no limit bits set, this selector has nothing to attach to the operator, and the result
    // is an error.
    cases.push_back({"intop none",
                     T5(21, 0,
                        [](Mtef5& m) {
                            m.NullLine().NullLine().NullLine();
                            Glyph(m);
                        }),
                     "ERR 15 CMlMathType::Read_v5_templ_intop"});
    // Unlike the selector 22 case above, the base is the text of the first slot and no glyph
    // follows. The result still shares its form: \T(28) for a lower part alone, while both parts
    // give \T(21) below.
    cases.push_back({"lim under", T5(23, 0x50, [](Mtef5& m) { m.Slot('l').Slot('x').NullLine(); }),
                     "\\B{\\T[,,,,,,,,0,](28){\\B{\\C[,,,,,,12,4,,1](l)}\\B{\\C[,,,,,,12,4,,1](x)}}}"});
    cases.push_back(
        {"lim both", T5(23, 0x30, [](Mtef5& m) { m.Slot('l').Slot('x').Slot('y'); }),
         "\\B{\\T[,,,,,,,,0,](21){\\B{\\C[,,,,,,12,4,,1](l)}\\B{\\C[,,,,,,12,4,,1](x)}\\B{\\C[,,,,,,12,4,,1](y)}}}"});
    // Bit 1 puts the brace over the content, \T(3); variation 0 of the bracket below puts it
    // under, \T(4). Both keep the slot order, content first and label second.
    cases.push_back(
        {"brace over",
         T5(24, 1,
            [](Mtef5& m) {
                m.Slot('a').Slot('b');
                Glyph(m);
            }),
         "\\B{\\T[,,,,,,,,0,](3){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](b)}\\V[,,,,,,12,0,,1](15)}}"});
    cases.push_back(
        {"bracket under",
         T5(25, 0,
            [](Mtef5& m) {
                m.Slot('a').Slot('b');
                Glyph(m);
            }),
         "\\B{\\T[,,,,,,,,0,](4){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](b)}\\V[,,,,,,12,0,,1](18)}}"});
    // The dividend comes first in the input but the quotient comes first in the output, so a, q
    // turns into q, a. Variation 0 has a null quotient and selects \T(13) with the dividend alone.
    cases.push_back(
        {"long division", T5(26, 1, [](Mtef5& m) { m.Slot('a').Slot('q'); }),
         "\\B{\\T[,,,,,,,,0,](14){\\B{\\C[,,,,,,12,4,,1](q)}\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](32)}}"});
    cases.push_back({"long division no quotient", T5(26, 0, [](Mtef5& m) { m.Slot('a').NullLine(); }),
                     "\\B{\\T[,,,,,,,,0,](13){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](32)}}"});
    // Scripts keep both slots in the input, with a null line for the absent one. Only the script
    // itself is written, with no base. Variation 1 selects the form placed before the base: 16
    // becomes 19 here, and 15 becomes 18 for the pair.
    cases.push_back({"sub", T5(27, 0, [](Mtef5& m) { m.Slot('i').NullLine(); }),
                     "\\B{\\T[,,,,,,,,0,](16){\\B{\\C[,,,,,,12,4,,1](i)}}}"});
    cases.push_back({"presub", T5(27, 1, [](Mtef5& m) { m.Slot('i').NullLine(); }),
                     "\\B{\\T[,,,,,,,,0,](19){\\B{\\C[,,,,,,12,4,,1](i)}}}"});
    cases.push_back({"sup", T5(28, 0, [](Mtef5& m) { m.NullLine().Slot('n'); }),
                     "\\B{\\T[,,,,,,,,0,](17){\\B{\\C[,,,,,,12,4,,1](n)}}}"});
    cases.push_back({"subsup", T5(29, 0, [](Mtef5& m) { m.Slot('i').Slot('n'); }),
                     "\\B{\\T[,,,,,,,,0,](15){\\B{\\C[,,,,,,12,4,,1](i)}\\B{\\C[,,,,,,12,4,,1](n)}}}"});
    cases.push_back({"presubsup", T5(29, 1, [](Mtef5& m) { m.Slot('i').Slot('n'); }),
                     "\\B{\\T[,,,,,,,,0,](18){\\B{\\C[,,,,,,12,4,,1](i)}\\B{\\C[,,,,,,12,4,,1](n)}}}"});
    // The one case with a nested result: an outer fence with the angle numbers 9 and 10 encloses
    // an inner \T(5) that joins a and b with the bar 22. Three glyphs are needed, one for each of
    // these marks.
    cases.push_back({"bra-ket",
                     T5(30, 3,
                        [](Mtef5& m) {
                            m.Slot('a').Slot('b');
                            Glyph(m);
                            Glyph(m);
                            Glyph(m);
                        }),
                     "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,,,,,0,](5){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1]("
                     "b)}\\V[,,,,,,12,0,,1](22)}}\\V[,,,,,,12,0,,1](9)\\V[,,,,,,12,0,,1](10)}}"});
    // With one half only, no inner template is needed. The bar moves to the open side of the
    // fence: 9 and 22 for the bra, 22 and 10 for the ket. The body then has two glyphs and a null
    // line for the missing half.
    cases.push_back(
        {"bra",
         T5(30, 1,
            [](Mtef5& m) {
                m.Slot('a').NullLine();
                Glyph(m);
                Glyph(m);
            }),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](9)\\V[,,,,,,12,0,,1](22)}}"});
    cases.push_back(
        {"ket",
         T5(30, 2,
            [](Mtef5& m) {
                m.NullLine().Slot('b');
                Glyph(m);
                Glyph(m);
            }),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,,,,12,4,,1](b)}\\V[,,,,,,12,0,,1](22)\\V[,,,,,,12,0,,1](10)}}"});
    // Variation 2 is the right direction, and \V 30 is the same arrow as in the long arrow case.
    // Without bit 0x04 the arrow goes over the content, \T(44).
    cases.push_back({"vector right over",
                     T5(31, 2,
                        [](Mtef5& m) {
                            m.Slot('v');
                            Glyph(m);
                        }),
                     "\\B{\\T[,,,,,,,,0,](44){\\B{\\C[,,,,,,12,4,,1](v)}\\V[,,,,,,12,0,,1](30)}}"});
    // 0x0D is 0x08 for the harpoon, 0x04 for under and 0x01 for left, which gives \T(43) and \V
    // 52.
    cases.push_back({"harpoon left under",
                     T5(31, 0x0D,
                        [](Mtef5& m) {
                            m.Slot('v');
                            Glyph(m);
                        }),
                     "\\B{\\T[,,,,,,,,0,](43){\\B{\\C[,,,,,,12,4,,1](v)}\\V[,,,,,,12,0,,1](52)}}"});
    // 0x0B sets the harpoon bit 0x08 with both directions, 0x01 and 0x02. No single mark stands
    // for that, so the template is dropped and the equation stays empty.
    cases.push_back({"double harpoon",
                     T5(31, 0x0B,
                        [](Mtef5& m) {
                            m.Slot('v');
                            Glyph(m);
                        }),
                     "\\B{}", mttest::Param(), "vector"});
    cases.push_back({"tilde",
                     T5(32, 0,
                        [](Mtef5& m) {
                            m.Slot('a');
                            Glyph(m);
                        }),
                     "\\B{\\T[,,,,,,,,0,](46){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](41)}}"});
    // The input bytes are the same as in "tilde"; only the Param differs. This shows that the
    // choice between \V 41 and an empty equation depends on the target and not on the template.
    cases.push_back({"tilde on old target",
                     T5(32, 0,
                        [](Mtef5& m) {
                            m.Slot('a');
                            Glyph(m);
                        }),
                     "\\B{}", mttest::Param(0, 371), "Over equation"});
    // The remaining marks over content reuse the \T(46) of the over bar and differ only in the \V
    // number, so a wrong mapping shows up there alone.
    cases.push_back({"hat",
                     T5(33, 0,
                        [](Mtef5& m) {
                            m.Slot('a');
                            Glyph(m);
                        }),
                     "\\B{\\T[,,,,,,,,0,](46){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](42)}}"});
    cases.push_back({"arc",
                     T5(34, 0,
                        [](Mtef5& m) {
                            m.Slot('a');
                            Glyph(m);
                        }),
                     "\\B{\\T[,,,,,,,,0,](46){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](19)}}"});
    cases.push_back({"joint status",
                     T5(35, 0,
                        [](Mtef5& m) {
                            m.Slot('a');
                            Glyph(m);
                        }),
                     "\\B{\\T[,,,,,,,,0,](46){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](17)}}"});
    // 7 is 1 + 2 + 4, so it also contains the two bits of the cross in the next case. The expected
    // 23 shows that the horizontal bit 1 wins over the others.
    cases.push_back({"strike horizontal", T5(36, 7, [](Mtef5& m) { m.Slot('a'); }),
                     "\\B{\\T[,,,,,,,,0,](56){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](23)}}"});
    cases.push_back({"strike cross", T5(36, 6, [](Mtef5& m) { m.Slot('a'); }),
                     "\\B{\\T[,,,,,,,,0,](56){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](37)}}"});
    // No strike bit is set, so there is no line to draw and the reader fails.
    cases.push_back(
        {"strike none", T5(36, 0, [](Mtef5& m) { m.Slot('a'); }), "ERR 15 CMlMathType::Read_v5_templ_strike"});
    // 0x1E sets all four side bits and gives a second \V argument of 0. Without 0x10 it becomes 1,
    // the corner form, and without 0x08 as well, 0x06 is rejected: two sides are not enough here.
    cases.push_back({"box", T5(37, 0x1E, [](Mtef5& m) { m.Slot('a'); }),
                     "\\B{\\T[,,,,,,,,0,](57){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](38,0)}}"});
    cases.push_back({"box corner", T5(37, 0x0E, [](Mtef5& m) { m.Slot('a'); }),
                     "\\B{\\T[,,,,,,,,0,](57){\\B{\\C[,,,,,,12,4,,1](a)}\\V[,,,,,,12,0,,1](38,1)}}"});
    cases.push_back(
        {"box sides only", T5(37, 0x06, [](Mtef5& m) { m.Slot('a'); }), "ERR 15 CMlMathType::Read_v5_templ_box"});
    // 37 is the last selector that gives a result in this table, so 38 checks the upper bound. The
    // error comes from the dispatching reader, not from one for a single template.
    cases.push_back({"selector 38", T5(38, 0, [](Mtef5& m) { m.Slot('a'); }), "ERR 15 CMlMathType::Read_v5_templ"});
    // The under bar takes one slot, so after 'a' the reader expects END and finds a second slot
    // instead. It has to report that rather than skip ahead, or the rest of the stream would be
    // read at the wrong level.
    cases.push_back({"body not ended", Eq5([](Mtef5& m) { m.Tmpl(12, 0).Slot('a').Slot('b').End(); }),
                     "ERR 15 CMlMathType::Read_v5_templ"});
    // The cases are only collected up to this point; none is checked before this call.
    mttest::RunCases(cases);
}

// Templates inside skipped content read past their object lists, the
// fence and root checks included.
TEST(Mtef5Template, SkippedTemplates) {
    // An integral with no limits drops its limit slots: templates in them
    // are read in skip mode.
    std::vector<Case> cases;
    // Variation 0x01 has one sign and no limit bits, so the lower slot, which holds a whole nth
    // root, is discarded. The first End closes the root and the second closes the line. Were the
    // skipping to stop too early, the null line and glyph after it would be misread; the expected
    // text is that of a plain integral.
    cases.push_back({"nth root in skipped slot",
                     T5(15, 0x01,
                        [](Mtef5& m) {
                            m.Slot('f');
                            m.Line().Tmpl(10, 1).Slot('a').Slot('n').End().End();
                            m.NullLine();
                            Glyph(m);
                        }),
                     "\\B{\\T[,,,,,,,,0,](30){\\B{\\C[,,,,,,12,4,,1](f)}\\I[,,,,,,12,0,,1](0,1)}}"});
    // Skipping discards output but not validation: a fence with variation 0 fails inside a dropped
    // slot just as it does in visible content, and the whole equation fails with it.
    cases.push_back({"fence without side in skipped slot",
                     T5(15, 0x01,
                        [](Mtef5& m) {
                            m.Slot('f');
                            m.Line().Tmpl(1, 0).Slot('a').End().End();
                            m.NullLine();
                            Glyph(m);
                        }),
                     "ERR 15 CMlMathType::Read_v5_ParBoxClass"});
    // The skipped bra-ket has two slots and three glyphs, all of which must be consumed before its
    // END. A glyph left over would be met where END is expected.
    cases.push_back({"bra-ket in skipped slot",
                     T5(15, 0x01,
                        [](Mtef5& m) {
                            m.Slot('f');
                            m.Line().Tmpl(30, 3).Slot('a').Slot('b');
                            Glyph(m);
                            Glyph(m);
                            Glyph(m);
                            m.End().End();
                            m.NullLine();
                            Glyph(m);
                        }),
                     "\\B{\\T[,,,,,,,,0,](30){\\B{\\C[,,,,,,12,4,,1](f)}\\I[,,,,,,12,0,,1](0,1)}}"});
    mttest::RunCases(cases);
}
