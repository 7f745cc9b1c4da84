// MTEF 2/3: records, every template selector, characters and embellishments.
#include "tests/mathtype/CaseTable.h"

using namespace mtefgen;
using mttest::Case;
using mttest::Eq3;

namespace {

// Writes one template record, the objects that the callback adds and the END that closes the list,
// all inside the equation Eq3 builds, and returns the bytes. Those bytes become the second member
// of a Case, after a name and before the expected text; some rows add import parameters and the
// text of a warning. Each test fills a table this way and hands it to RunCases at its end. The
// lambda captures by reference, so Eq3 has to call it before returning. Without the END, the
// records that follow would be read as further parts of the template.
Bytes T3(int selector, int variation, const std::function<void(Mtef3&)>& objects, int templateOptions = 0) {
    return Eq3([&](Mtef3& m) {
        m.Tmpl(selector, variation, templateOptions);
        objects(m);
        m.End();
    });
}

// The character is '(' whatever the template draws. The expected texts show that the selector
// decides the shape: two of these glyphs give 9 and 10 for the angle fences but 7 and 8 for the
// braces.
void Glyph(Mtef3& m) { m.Char(kText, '('); }

// Object lists by shape: slots named by letters ('-' a null line), then glyphs.
std::function<void(Mtef3&)> Objects(const std::string& slots, int glyphs) {
    // Both values are captured by copy because the returned function is called after Objects has
    // ended, when a reference to its parameters would dangle.
    return [slots, glyphs](Mtef3& m) {
        // Position tells a template which slot is which, so an absent slot has to be written as
        // '-'. Objects("-n", 0) puts n in the second slot, the superscript; Objects("n", 0) would
        // put it in the first.
        for (char c : slots)
            if (c == '-')
                m.NullLine();
            else
                m.Slot(c);
        // Glyphs come after the last slot, and a count of 0 writes none. A template that needs a
        // glyph between slots, or another character, takes its own lambda instead of Objects.
        for (int i = 0; i < glyphs; ++i) Glyph(m);
    };
}

} // namespace

// In the square brackets of the expected text the first two fields are the nudge, the fourth is
// the style, the seventh the point size and the eighth the face, as the rows that change one of
// them show. A refused equation gives ERR 15 and the name of the reading function, with nothing of
// what was read before it.
TEST(Mtef3, Records) {
    std::vector<Case> cases;
    // The '=' leaves its text typeface and becomes the symbol \S(187). The letter and the digit
    // stay \C and carry the style that belongs to their typeface, 2 for the variable and 6 for the
    // number.
    cases.push_back({"plain line", Eq3([](Mtef3& m) { m.Var("x").Char(kText, '=').Char(kNumber + 0, '2'); }),
                     "\\B{\\C[,,,2,,,12,0,,1](x)\\S(187)\\C[,,,6,,,12,0,,1](2)}"});
    // A character keeps its 16-bit code, in a style or in an explicit font.
    cases.push_back({"variable pi", Eq3([](Mtef3& m) { m.Char(3, 0x03C0); }), "\\B{\\S[,,,2,,,12,0,,1](376)}"});
    // The typeface is stored with 128 added, so -126 is the byte 2. A byte below 128 names an
    // explicit font instead of a style, which is why the fourth field is empty here and 2 in the
    // row above.
    cases.push_back({"explicit font pi", Eq3([](Mtef3& m) { m.Char(-126, 0x03C0); }), "\\B{\\S[,,,,,,12,0,,1](376)}"});
    cases.push_back({"null line", Eq3([](Mtef3& m) { m.Var("a").NullLine().Var("b"); }),
                     "\\B{\\C[,,,2,,,12,0,,1](a)\\C[,,,2,,,12,0,,1](b)}"});
    // Option 8 announces two nudge bytes, each stored with 128 added: 133 - 128 = 5 and 121 - 128
    // = -7. The inner line is the sole content, so it leaves no \B of its own and the nudge shows
    // on the character.
    cases.push_back({"nudged line", Eq3([](Mtef3& m) {
                         m.Line(8).Raw({133, 121}).Var("a").End();
                     }),
                     "\\B{\\C[5,-7,,2,,,12,0,,1](a)}"});
    // A typesize record is a single byte that holds for the characters after it until the next
    // one. Byte 11 takes the 12 points to 6, byte 14 to 8.4, and byte 10 back to 12.
    cases.push_back({"typesize records",
                     Eq3([](Mtef3& m) { m.Var("a").Raw({11}).Var("b").Raw({14}).Var("c").Raw({10}).Var("d"); }),
                     "\\B{\\C[,,,2,,,12,0,,1](a)\\C[,,,2,,,6,0,,1](b)\\C[,,,2,,,8.4,0,,1](c)\\C[,,,2,,,12,0,,1](d)}"});
    // After 101 comes a size in 32nds of a point, low byte first: 0x0180 is 384, and 384 / 32 =
    // 12. As 12 is also the size without the record, the row mainly checks that exactly four bytes
    // are consumed.
    cases.push_back({"size record", Eq3([](Mtef3& m) {
                         m.Raw({9, 101, 0x80, 0x01}).Var("a");
                     }),
                     "\\B{\\C[,,,2,,,12,0,,1](a)}"});
    // The count of 2 is followed by two stops of three bytes each, a kind and a 16-bit position,
    // so the record is 2 + 2 * 3 = 8 bytes long. A wrong length would turn the remaining bytes
    // into records in front of b.
    cases.push_back({"ruler record", Eq3([](Mtef3& m) {
                         m.Var("a").Raw({7, 2, 0, 1, 0, 1, 2, 0}).Var("b");
                     }),
                     "\\B{\\C[,,,2,,,12,0,,1](a)\\C[,,,2,,,12,0,,1](b)}"});
    // The count is a signed byte, so 200 is -56 and no stops follow. Taken as unsigned it would
    // claim 600 bytes and swallow b.
    cases.push_back({"ruler negative count", Eq3([](Mtef3& m) {
                         m.Var("a").Raw({7, 200}).Var("b");
                     }),
                     "\\B{\\C[,,,2,,,12,0,,1](a)\\C[,,,2,,,12,0,,1](b)}"});
    // The record has to be consumed up to the end of its name; the letter after it keeps the
    // variable style 2.
    cases.push_back(
        {"font record", Eq3([](Mtef3& m) { m.Font("Times New Roman").Var("a"); }), "\\B{\\C[,,,2,,,12,0,,1](a)}"});
    // A record number the reader does not know ends the import. The letter a, already read, is not
    // returned.
    cases.push_back(
        {"record 15", Eq3([](Mtef3& m) { m.Var("a").Raw({15}).Var("b"); }), "ERR 15 CMlMathType::Read_v3_element"});
    // The typesize byte 11 sits inside the second line, so b is 6 points while c starts again from
    // the 12 of the pile. The alignment arguments 2 and 1 come out as 1 and 0 in \M.
    cases.push_back(
        {"pile", Eq3([](Mtef3& m) { m.Pile(2, 1).Slot('a').Line().Raw({11}).Var("b").End().Slot('c').End(); }),
         "\\B{\\M(1,0){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,6,0,,1](b)}\\B{\\C[,,,2,,,12,0,,1](c)}}}"});
    cases.push_back({"pile bad alignment", Eq3([](Mtef3& m) { m.Pile(1, 3).Slot('a').End(); }),
                     "ERR 15 CMlMathType::Read_v3_pile"});
    // Cells are written row by row but come out by column: of abcdef in two rows of three, the
    // first \R holds a and d, the second b and e, the third c and f.
    cases.push_back({"matrix 2x3", Eq3([](Mtef3& m) {
                         m.Matrix(2, 3);
                         for (char c : std::string("abcdef")) m.Slot(c);
                         m.End();
                     }),
                     "\\B{\\T[,,,,,,,,0,](47,2,3,1,1){\\R(1,1){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](d)}}"
                     "\\R(1,1){\\B{\\C[,,,2,,,12,0,,1](b)}\\B{\\C[,,,2,,,12,0,,1](e)}}\\R(1,1){\\B{\\C[,,,2,,,12,0,,1]("
                     "c)}\\B{\\C[,,,2,,,12,0,,1](f)}}}}"});
    // Five cells for a matrix of six are an error; the reader does not fill the gap with an empty
    // cell.
    cases.push_back({"matrix short of cells", Eq3([](Mtef3& m) {
                         m.Matrix(2, 3);
                         for (char c : std::string("abcde")) m.Slot(c);
                         m.End();
                     }),
                     "ERR 15 CMlMathType::Read_v3_matrix"});
    cases.push_back({"matrix of 40 columns", Eq3([](Mtef3& m) { m.Matrix(1, 40).Slot('a').End(); }),
                     "ERR 15 CMlMathType::Read_v3_matrix"});
    // The accepted selectors run from 0 to 48, which is the arc at the end of the next test, so 49
    // is the first one past them.
    cases.push_back({"selector 49", T3(49, 0, Objects("a", 0)), "ERR 15 CMlMathType::Read_v3_templ"});
    // Variation 11 is turned down by the general template reader. Variation 3 of the same
    // selector, in the next test, gets past it and is refused by the reader for fences, so the two
    // rows cover two separate checks.
    cases.push_back({"variation 11", T3(1, 11, Objects("a", 2)), "ERR 15 CMlMathType::Read_v3_templ"});
    // The cast makes the variation -56, which passes the upper limit that stops 11. The result is
    // the one of variation 0, with both parentheses.
    cases.push_back(
        {"variation 200 accepted", T3(1, static_cast<int8_t>(200), Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](3)\\V[,,,,,,12,0,0,1](4)}}"});
    // The header is written by hand because its first byte has to be version 2, so the bytes do
    // not go through Eq3. Both ENDs are then written here as well, one for the line and one for
    // the equation.
    cases.push_back({"version 2 header",
                     [] {
                         Mtef3 m;
                         m.Raw({2, 0, 1, 2, 0}).Line().Var("q").End().End();
                         return m.Data();
                     }(),
                     "\\B{\\C[,,,2,,,12,0,,1](q)}"});
    mttest::RunCases(cases);
}

TEST(Mtef3, EverySelector) {
    std::vector<Case> cases;
    // For fences the first number is the variation and the 3 stays the same in each row. The left
    // and right shapes follow the slot, here 9 and 10. Their ninth field is 0, where other drawn
    // parts leave it empty.
    cases.push_back(
        {"angle", T3(0, 0, Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](9)\\V[,,,,,,12,0,0,1](10)}}"});
    cases.push_back(
        {"paren", T3(1, 0, Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](3)\\V[,,,,,,12,0,0,1](4)}}"});
    cases.push_back(
        {"brace", T3(2, 0, Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](7)\\V[,,,,,,12,0,0,1](8)}}"});
    cases.push_back(
        {"brack", T3(3, 0, Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](5)\\V[,,,,,,12,0,0,1](6)}}"});
    // Both sides of a bar have the same shape, 22 here and 24 for the double bar, so left and
    // right cannot be told apart in the output.
    cases.push_back(
        {"bar", T3(4, 0, Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](22)\\V[,,,,,,12,0,0,1](22)}}"});
    cases.push_back(
        {"dbar", T3(5, 0, Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](24)\\V[,,,,,,12,0,0,1](24)}}"});
    cases.push_back(
        {"floor", T3(6, 0, Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](11)\\V[,,,,,,12,0,0,1](12)}}"});
    cases.push_back(
        {"ceiling", T3(7, 0, Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](13)\\V[,,,,,,12,0,0,1](14)}}"});
    // The mixed fences reuse the shapes of the rows above: 5 and 6 are the brackets, 3 and 4 the
    // parentheses. This one is 5 twice, the reversed pair below is 6 then 5, and bracket with
    // parenthesis is 5 then 4.
    cases.push_back(
        {"lblb", T3(8, 0, Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](5)\\V[,,,,,,12,0,0,1](5)}}"});
    cases.push_back(
        {"rbrb", T3(9, 0, Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](6)\\V[,,,,,,12,0,0,1](6)}}"});
    cases.push_back(
        {"rblb", T3(10, 0, Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](6)\\V[,,,,,,12,0,0,1](5)}}"});
    cases.push_back(
        {"lbrp", T3(11, 0, Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](5)\\V[,,,,,,12,0,0,1](4)}}"});
    cases.push_back(
        {"lprb", T3(12, 0, Objects("a", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](3)\\V[,,,,,,12,0,0,1](6)}}"});
    // Variation 1 keeps the left side alone and variation 2 the right side alone, so the equation
    // holds a single glyph and the output a single \V.
    cases.push_back({"paren left", T3(1, 1, Objects("a", 1)),
                     "\\B{\\T[,,,,,,,,0,](1,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](3)}}"});
    cases.push_back({"paren right", T3(1, 2, Objects("a", 1)),
                     "\\B{\\T[,,,,,,,,0,](2,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,0,1](4)}}"});
    cases.push_back({"paren 3", T3(1, 3, Objects("a", 1)), "ERR 15 CMlMathType::Read_v3_ParBoxClass"});
    // The slot is read at 6 points and the glyphs at 8.4, because byte 14 comes between them. The
    // expected sides are 6 points: a fence takes its size from its content, not from the records
    // around its glyphs. Objects cannot place a size record between slot and glyphs, hence the
    // lambda.
    cases.push_back(
        {"fence sides take the slot's style",
         T3(1, 0,
            [](Mtef3& m) {
                m.Raw({11}).Slot('a').Raw({14});
                Glyph(m);
                Glyph(m);
            }),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,6,0,,1](a)}\\V[,,,,,,6,0,0,1](3)\\V[,,,,,,6,0,0,1](4)}}"});
    // The radicand comes first and the index second. Without an index the null line has to be
    // there but leaves no \B, and the template is 11; with one it is 12 and the index follows the
    // radicand.
    cases.push_back({"sqrt", T3(13, 0, Objects("a-", 0)),
                     "\\B{\\T[,,,,,,,,0,](11, 0){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](0)}}"});
    cases.push_back(
        {"nth root", T3(13, 1, Objects("an", 0)),
         "\\B{\\T[,,,,,,,,0,](12, 0){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](n)}\\V[,,,,,,12,0,,1](0)}}"});
    // The slots are swapped: a is written first and comes out second. The slanted fractions of
    // selector 41 keep the order they were written in.
    cases.push_back(
        {"fraction", T3(14, 0, Objects("ab", 0)),
         "\\B{\\T[,,,,,,,,0,](6){\\B{\\C[,,,2,,,12,0,,1](b)}\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](23)}}"});
    cases.push_back(
        {"small fraction", T3(14, 1, Objects("ab", 0)),
         "\\B{\\T[,,,,,,,,0,](7){\\B{\\C[,,,2,,,12,0,,1](b)}\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](23)}}"});
    // The slots are subscript, then superscript. Variation 0 gives template 17 with the second
    // slot, 1 gives 16 with the first, and 2 gives 15 with both; a null slot leaves no \B.
    cases.push_back(
        {"superscript", T3(15, 0, Objects("-n", 0)), "\\B{\\T[,,,,,,,,0,](17){\\B{\\C[,,,2,,,12,0,,1](n)}}}"});
    cases.push_back(
        {"subscript", T3(15, 1, Objects("i-", 0)), "\\B{\\T[,,,,,,,,0,](16){\\B{\\C[,,,2,,,12,0,,1](i)}}}"});
    cases.push_back({"subsup", T3(15, 2, Objects("in", 0)),
                     "\\B{\\T[,,,,,,,,0,](15){\\B{\\C[,,,2,,,12,0,,1](i)}\\B{\\C[,,,2,,,12,0,,1](n)}}}"});
    cases.push_back({"script 3", T3(15, 3, Objects("in", 0)), "ERR 15 CMlMathType::Read_v3_templ"});
    // The selector decides between under (45) and over (46), the variation between a single bar,
    // 23, and a double one, 25. No glyph is written, as the bar follows from the variation.
    cases.push_back({"under bar", T3(16, 0, Objects("a", 0)),
                     "\\B{\\T[,,,,,,,,0,](45){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](23)}}"});
    cases.push_back({"over double bar", T3(17, 1, Objects("a", 0)),
                     "\\B{\\T[,,,,,,,,0,](46){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](25)}}"});
    // The selector picks the arrow, 29 for left, 30 for right and 31 for both. The variation picks
    // the place: 1 gives template 41, under, and 0 gives 42, over.
    cases.push_back({"left arrow under", T3(18, 1, Objects("a", 1)),
                     "\\B{\\T[,,,,,,,,0,](41){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](29)}}"});
    cases.push_back({"right arrow over", T3(19, 0, Objects("a", 1)),
                     "\\B{\\T[,,,,,,,,0,](42){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](30)}}"});
    cases.push_back({"both arrow over", T3(20, 0, Objects("a", 1)),
                     "\\B{\\T[,,,,,,,,0,](42){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](31)}}"});
    cases.push_back({"sint 0", T3(21, 0, Objects("f--", 1)),
                     "\\B{\\T[,,,,,,,,0,](30){\\B{\\C[,,,2,,,12,0,,1](f)}\\I[,,,,,,12,0,,1](0,1)}}"});
    // The limits come out at 6 points although no size record precedes them, so the reader itself
    // reduces the limits of an integral. The limits of the sums further down stay at 12.
    cases.push_back({"sint 2", T3(21, 2, Objects("fab", 1)),
                     "\\B{\\T[,,,,,,,,0,](32){\\B{\\C[,,,2,,,12,0,,1](f)}\\B{\\C[,,,2,,,6,0,,1](a)}\\B{\\C[,,,2,,,6,0,,"
                     "1](b)}\\I[,,,,,,12,0,,1](0,1)}}"});
    cases.push_back({"sint 3 contour", T3(21, 3, Objects("f--", 1)),
                     "\\B{\\T[,,,,,,,,0,](30){\\B{\\C[,,,2,,,12,0,,1](f)}\\I[,,,,,,12,0,,1](1,1)}}"});
    cases.push_back({"sint 5", T3(21, 5, Objects("f--", 1)), "ERR 15 CMlMathType::Read_v3_templ_integ"});
    // The slots are integrand, lower limit and upper limit, so a lower limit alone is "fa-". The
    // two glyphs match the two signs in \I(0,2).
    cases.push_back(
        {"dint 1", T3(22, 1, Objects("fa-", 2)),
         "\\B{\\T[,,,,,,,,0,](31){\\B{\\C[,,,2,,,12,0,,1](f)}\\B{\\C[,,,2,,,6,0,,1](a)}\\I[,,,,,,12,0,,1](0,2)}}"});
    cases.push_back(
        {"tint 3", T3(23, 3, Objects("fa-", 3)),
         "\\B{\\T[,,,,,,,,0,](31){\\B{\\C[,,,2,,,12,0,,1](f)}\\B{\\C[,,,2,,,6,0,,1](a)}\\I[,,,,,,12,0,,1](1,3)}}"});
    cases.push_back({"ssint 0 growing", T3(24, 0, Objects("fab", 1), 1),
                     "\\B{\\T[,,,,,,,,0,](34){\\B{\\C[,,,2,,,12,0,,1](f)}\\B{\\C[,,,2,,,6,0,,1](a)}\\B{\\C[,,,2,,,6,0,,"
                     "1](b)}\\V[,,,,,,12,0,,1](0,1)}}"});
    // The highest variation differs by selector: 3 is accepted for selector 21 but refused here,
    // and selector 26 already refuses 2.
    cases.push_back({"ssint 3", T3(24, 3, Objects("fab", 1)), "ERR 15 CMlMathType::Read_v3_templ_integ"});
    cases.push_back(
        {"dsint 0", T3(25, 0, Objects("fa-", 2)),
         "\\B{\\T[,,,,,,,,0,](33){\\B{\\C[,,,2,,,12,0,,1](f)}\\B{\\C[,,,2,,,6,0,,1](a)}\\I[,,,,,,12,0,,1](1,2)}}"});
    cases.push_back(
        {"tsint 1", T3(26, 1, Objects("fa-", 3)),
         "\\B{\\T[,,,,,,,,0,](33){\\B{\\C[,,,2,,,12,0,,1](f)}\\B{\\C[,,,2,,,6,0,,1](a)}\\I[,,,,,,12,0,,1](0,3)}}"});
    cases.push_back({"tsint 2", T3(26, 2, Objects("fa-", 3)), "ERR 15 CMlMathType::Read_v3_templ_integ"});
    cases.push_back(
        {"upper brace", T3(27, 0, Objects("ab", 1)),
         "\\B{\\T[,,,,,,,,0,](3){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](b)}\\V[,,,,,,12,0,,1](15)}}"});
    cases.push_back(
        {"lower brace", T3(28, 0, Objects("ab", 1)),
         "\\B{\\T[,,,,,,,,0,](4){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](b)}\\V[,,,,,,12,0,,1](16)}}"});
    // The slots are body, lower limit and upper limit. The operator is identified by the number in
    // \L, 450 for the sum, and not by the glyph that was written.
    cases.push_back({"sum 1", T3(29, 1, Objects("ain", 1)),
                     "\\B{\\T[,,,,,,,,0,](39,0){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](i)}\\B{\\C[,,,2,,,"
                     "12,0,,1](n)}\\L[,,,,,,,0,,1](450,1)}}"});
    // Each operator has two selectors, an odd one that gives template 39 and the even one after it
    // that gives 37. The \L number is the same for both, as in 450 here, 389 for the products and
    // 145 for the coproducts.
    cases.push_back({"isum 1", T3(30, 1, Objects("ain", 1)),
                     "\\B{\\T[,,,,,,,,0,](37,0){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](i)}\\B{\\C[,,,2,,,"
                     "12,0,,1](n)}\\L[,,,,,,,0,,1](450,1)}}"});
    cases.push_back({"prod 1", T3(31, 1, Objects("ain", 1)),
                     "\\B{\\T[,,,,,,,,0,](39,0){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](i)}\\B{\\C[,,,2,,,"
                     "12,0,,1](n)}\\L[,,,,,,,0,,1](389,1)}}"});
    cases.push_back({"iprod 1", T3(32, 1, Objects("ain", 1)),
                     "\\B{\\T[,,,,,,,,0,](37,0){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](i)}\\B{\\C[,,,2,,,"
                     "12,0,,1](n)}\\L[,,,,,,,0,,1](389,1)}}"});
    cases.push_back({"coprod 1", T3(33, 1, Objects("ain", 1)),
                     "\\B{\\T[,,,,,,,,0,](39,0){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](i)}\\B{\\C[,,,2,,,"
                     "12,0,,1](n)}\\L[,,,,,,,0,,1](145,1)}}"});
    cases.push_back({"icoprod 1", T3(34, 1, Objects("ain", 1)),
                     "\\B{\\T[,,,,,,,,0,](37,0){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](i)}\\B{\\C[,,,2,,,"
                     "12,0,,1](n)}\\L[,,,,,,,0,,1](145,1)}}"});
    cases.push_back({"union 1", T3(35, 1, Objects("ain", 1)),
                     "\\B{\\T[,,,,,,,,0,](39,0){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](i)}\\B{\\C[,,,2,,,"
                     "12,0,,1](n)}\\L[,,,,,,,0,,1](86,1)}}"});
    cases.push_back({"iunion 1", T3(36, 1, Objects("ain", 1)),
                     "\\B{\\T[,,,,,,,,0,](37,0){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](i)}\\B{\\C[,,,2,,,"
                     "12,0,,1](n)}\\L[,,,,,,,0,,1](86,1)}}"});
    cases.push_back({"inter 1", T3(37, 1, Objects("ain", 1)),
                     "\\B{\\T[,,,,,,,,0,](39,0){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](i)}\\B{\\C[,,,2,,,"
                     "12,0,,1](n)}\\L[,,,,,,,0,,1](84,1)}}"});
    cases.push_back({"iinter 1", T3(38, 1, Objects("ain", 1)),
                     "\\B{\\T[,,,,,,,,0,](37,0){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](i)}\\B{\\C[,,,2,,,"
                     "12,0,,1](n)}\\L[,,,,,,,0,,1](84,1)}}"});
    // Variation 2 has no limits, so i and n are read and discarded although they hold characters.
    // They must still be read, or the glyph would be taken for a slot.
    cases.push_back({"sum 2 drops limits", T3(29, 2, Objects("ain", 1)),
                     "\\B{\\T[,,,,,,,,0,](35,0){\\B{\\C[,,,2,,,12,0,,1](a)}\\L[,,,,,,,0,,1](450,1)}}"});
    cases.push_back({"sum 3", T3(29, 3, Objects("ain", 1)), "ERR 15 CMlMathType::Read_v3_templ_sum"});
    // The error names the reader of the single operator, so each has its own check. Variation 2 is
    // refused here but accepted for selector 30 in the row below, where it keeps the lower limit
    // and drops n.
    cases.push_back({"icoprod 2", T3(34, 2, Objects("ain", 1)), "ERR 15 CMlMathType::Read_v3_templ_icoprod"});
    cases.push_back(
        {"isum 2", T3(30, 2, Objects("ain", 1)),
         "\\B{\\T[,,,,,,,,0,](36,0){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](i)}\\L[,,,,,,,0,,1](450,1)}}"});
    // The middle slot is the lower limit and the last the upper one. With the lower one null the
    // template is 23; with both present it is 21.
    cases.push_back({"lim 0", T3(39, 0, Objects("l-y", 0)),
                     "\\B{\\T[,,,,,,,,0,](23){\\B{\\C[,,,2,,,12,0,,1](l)}\\B{\\C[,,,2,,,12,0,,1](y)}}}"});
    cases.push_back({"lim 2", T3(39, 2, Objects("lxy", 0)),
                     "\\B{\\T[,,,,,,,,0,](21){\\B{\\C[,,,2,,,12,0,,1](l)}\\B{\\C[,,,2,,,12,0,,1](x)}\\B{\\C[,,,2,,,12,"
                     "0,,1](y)}}}"});
    cases.push_back({"lim 3", T3(39, 3, Objects("lxy", 0)), "ERR 15 CMlMathType::Read_v3_templ_lim"});
    // As in the fraction, the slots are swapped: the quotient q is written last and comes out
    // first. Without a quotient the template is 13 instead of 14.
    cases.push_back(
        {"ldiv 0", T3(40, 0, Objects("aq", 0)),
         "\\B{\\T[,,,,,,,,0,](14){\\B{\\C[,,,2,,,12,0,,1](q)}\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](32)}}"});
    cases.push_back({"ldiv 1", T3(40, 1, Objects("a-", 0)),
                     "\\B{\\T[,,,,,,,,0,](13){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](32)}}"});
    cases.push_back(
        {"slfract 0", T3(41, 0, Objects("ab", 0)),
         "\\B{\\T[,,,,,,,,0,](8){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](b)}\\V[,,,,,,12,0,,1](21)}}"});
    // The templates do not follow the order of the variations: 0, 1 and 2 give 8, 10 and 9.
    cases.push_back(
        {"slfract 1", T3(41, 1, Objects("ab", 0)),
         "\\B{\\T[,,,,,,,,0,](10){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](b)}\\V[,,,,,,12,0,,1](21)}}"});
    cases.push_back(
        {"slfract 2", T3(41, 2, Objects("ab", 0)),
         "\\B{\\T[,,,,,,,,0,](9){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,1](b)}\\V[,,,,,,12,0,,1](21)}}"});
    cases.push_back({"slfract 3", T3(41, 3, Objects("ab", 0)), "ERR 15 CMlMathType::Read_v3_templ_slfract"});
    // The operator is the character after the slots, here U, and it comes out first, as ordinary
    // text of style 7. The body is a null line. Objects writes '(' as its glyph, so this row needs
    // its own lambda.
    cases.push_back({"intop 2", T3(42, 2, [](Mtef3& m) { m.NullLine().Slot('i').Slot('n').Char(kText, 'U'); }),
                     "\\B{\\T[,,,,,,,,0,](24){\\B{\\C[,,,7,,,12,0,,1](U)}\\B{\\C[,,,2,,,12,0,,1](i)}\\B{\\C[,,,2,,,12,"
                     "0,,1](n)}}}"});
    cases.push_back({"sumop 1", T3(43, 1, [](Mtef3& m) { m.NullLine().Slot('i').NullLine().Char(kText, 'V'); }),
                     "\\B{\\T[,,,,,,,,0,](28){\\B{\\C[,,,7,,,12,0,,1](V)}\\B{\\C[,,,2,,,12,0,,1](i)}}}"});
    // Uses the slot order of selector 15, subscript then superscript, but gives other templates:
    // 20 for the superscript alone and 18 for both.
    cases.push_back(
        {"lscript 0", T3(44, 0, Objects("-n", 0)), "\\B{\\T[,,,,,,,,0,](20){\\B{\\C[,,,2,,,12,0,,1](n)}}}"});
    cases.push_back({"lscript 2", T3(44, 2, Objects("in", 0)),
                     "\\B{\\T[,,,,,,,,0,](18){\\B{\\C[,,,2,,,12,0,,1](i)}\\B{\\C[,,,2,,,12,0,,1](n)}}}"});
    // The two slots and the bar, 22, form an inner template 5, and that one is the content of a
    // fence with the angles 9 and 10. This takes three glyphs; the one-sided forms below need two,
    // as the bar then serves as one side of the fence.
    cases.push_back({"dirac 0", T3(45, 0, Objects("ab", 3)),
                     "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\T[,,,,,,,,0,](5){\\B{\\C[,,,2,,,12,0,,1](a)}\\B{\\C[,,,2,,,12,0,,"
                     "1](b)}\\V[,,,,,,12,0,,1](22)}}\\V[,,,,,,12,0,,1](9)\\V[,,,,,,12,0,,1](10)}}"});
    cases.push_back(
        {"dirac 1", T3(45, 1, Objects("a-", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](9)\\V[,,,,,,12,0,,1](22)}}"});
    cases.push_back(
        {"dirac 2", T3(45, 2, Objects("-b", 2)),
         "\\B{\\T[,,,,,,,,0,](0,3){\\B{\\C[,,,2,,,12,0,,1](b)}\\V[,,,,,,12,0,,1](22)\\V[,,,,,,12,0,,1](10)}}"});
    // Arrows under give template 43 and arrows over 44, as the arrow embellishments do in the next
    // test. Here the variation picks the arrow: 1 gives 30, and 2 in the next row gives 31.
    cases.push_back({"uarrow 1", T3(46, 1, Objects("a", 0)),
                     "\\B{\\T[,,,,,,,,0,](43){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](30)}}"});
    cases.push_back({"oarrow 2", T3(47, 2, Objects("a", 0)),
                     "\\B{\\T[,,,,,,,,0,](44){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](31)}}"});
    cases.push_back({"oarrow 3", T3(47, 3, Objects("a", 0)), "ERR 15 CMlMathType::Read_v3_templ_oarrow"});
    // The arc shares template 46 with the bars over an expression; the shape 19 is what tells it
    // apart.
    cases.push_back({"oarc", T3(48, 0, Objects("a", 0)),
                     "\\B{\\T[,,,,,,,,0,](46){\\B{\\C[,,,2,,,12,0,,1](a)}\\V[,,,,,,12,0,,1](19)}}"});
    mttest::RunCases(cases);
}

// Option 2 of a character announces a list of embellishments that has to be closed with End. In
// MTEF 5 the same list is announced by option 1, so these calls cannot be copied from one version
// to the other.
TEST(Mtef3, CharactersAndEmbellishments) {
    std::vector<Case> cases;
    // The names give the stored byte, which is the argument plus 128. The resulting styles follow
    // no formula: 129, 130 and 131 give 7, 1 and 2.
    cases.push_back({"typeface 129", Eq3([](Mtef3& m) { m.Char(1, 's'); }), "\\B{\\C[,,,7,,,12,0,,1](s)}"});
    cases.push_back({"typeface 130", Eq3([](Mtef3& m) { m.Char(2, 's'); }), "\\B{\\C[,,,1,,,12,0,,1](s)}"});
    cases.push_back({"typeface 131", Eq3([](Mtef3& m) { m.Char(3, 's'); }), "\\B{\\C[,,,2,,,12,0,,1](s)}"});
    cases.push_back({"typeface 136", Eq3([](Mtef3& m) { m.Char(8, 's'); }), "\\B{\\C[,,,6,,,12,0,,1](s)}"});
    cases.push_back({"typeface 137", Eq3([](Mtef3& m) { m.Char(9, 's'); }), "\\B{\\C[,,,8,,,12,0,,1](s)}"});
    cases.push_back({"typeface 138", Eq3([](Mtef3& m) { m.Char(10, 's'); }), "\\B{\\C[,,,9,,,12,0,,1](s)}"});
    // Option 1 takes the variable style away: the fourth field is empty and the face becomes 4.
    cases.push_back(
        {"function start variable", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 1); }), "\\B{\\C[,,,,,,12,4,,1](x)}"});
    cases.push_back({"explicit font", Eq3([](Mtef3& m) { m.Char(-28, 'q'); }), "\\B{\\C[,,,,,,12,0,,1](q)}"});
    cases.push_back(
        {"high byte character", Eq3([](Mtef3& m) { m.Char(kText, 0xE9); }), "\\B{\\u[,,,7,,,12,0,,1](233)}"});
    cases.push_back({"greek alpha", Eq3([](Mtef3& m) { m.Char(kLcGreek, 0x3B1); }), "\\B{\\S[,,,,,,12,0,,1](57)}"});
    cases.push_back({"greek Gamma", Eq3([](Mtef3& m) { m.Char(kUcGreek, 0x393); }), "\\B{\\S(14)}"});
    cases.push_back({"symbol sum sign", Eq3([](Mtef3& m) { m.Char(kSymbol, 0x2211); }), "\\B{\\S(41)}"});
    // A character without a counterpart is dropped and the import goes on. The last member holds
    // the text expected in the warning.
    cases.push_back(
        {"unknown symbol", Eq3([](Mtef3& m) { m.Char(kSymbol, 0x01); }), "\\B{}", mttest::Param(), "Symbol"});
    // A vector character is looked up by its position in a font, and 193 is the place of p. The
    // letter v, in the row below, has no entry and is dropped with a warning.
    cases.push_back({"vector p", Eq3([](Mtef3& m) { m.Char(kVector, 193); }), "\\B{\\C[,,,5,,,12,0,,1](p)}"});
    cases.push_back({"vector other", Eq3([](Mtef3& m) { m.Char(kVector, 'v'); }), "\\B{}", mttest::Param(), "Vector"});
    cases.push_back({"hidden typeface", Eq3([](Mtef3& m) { m.Var("a").Char(12, 'x').Var("b"); }),
                     "\\B{\\C[,,,2,,,12,0,,1](a)\\C[,,,2,,,12,0,,1](b)}"});
    // The character itself is dropped, but its list is still read and built, which leaves \A
    // around nothing.
    cases.push_back({"typeface 145", Eq3([](Mtef3& m) { m.Char(17, 'x', 2).Embell(2).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,8){}}", mttest::Param(), "Character"});
    // The low byte of the code is what remains: 0x01E9 becomes 0xE9, which is 233.
    cases.push_back({"unicode typeface", Eq3([](Mtef3& m) { m.Char(22, 0x01E9); }), "\\B{\\u[,,,7,,,12,0,,1](233)}"});
    cases.push_back({"marker", Eq3([](Mtef3& m) { m.Var("a").Char(23, 0).Var("b"); }),
                     "\\B{\\C[,,,2,,,12,0,,1](a)&\\C[,,,2,,,12,0,,1](b)}"});
    cases.push_back({"space", Eq3([](Mtef3& m) { m.Char(24, 8); }), "\\B{\\SP(3)}"});
    cases.push_back({"space 3", Eq3([](Mtef3& m) { m.Char(24, 3); }), "\\B{}", mttest::Param(), "Space"});
    // Embellishments are wrapped in the order they are read, so the first, (2,8), ends up
    // innermost and the second, (2,4), outside it.
    cases.push_back({"dot then tilde", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(2).Embell(8).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,4){\\A[,,,,,,12,0,,1](2,8){\\C[,,,2,,,12,0,,1](x)}}}"});
    // Kind 19 adds nothing but a warning, and the kind before it stays. In MTEF 5 the same kind
    // builds (2,25).
    cases.push_back({"frown warns", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(5).Embell(19).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](1,5){\\C[,,,2,,,12,0,,1](x)}}", mttest::Param(), "Over equation"});
    // The tag byte holds the record number 6 in its low half and option 8 in its high half. Two
    // nudge bytes follow, then the kind, 9. The nudge is consumed but does not show in the output.
    cases.push_back({"nudged embellishment", Eq3([](Mtef3& m) {
                         m.Char(kVariable, 'x', 2).Raw({0x86, 130, 130, 9}).End();
                     }),
                     "\\B{\\A[,,,,,,12,0,,1](2,12){\\C[,,,2,,,12,0,,1](x)}}"});
    // An embellishment with no character before it is put around a '%'.
    cases.push_back({"embellishment in a line", Eq3([](Mtef3& m) { m.Embell(17); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,2){\\C[,,,,,,12,0,,1](%)}}"});
    // For the target given by these parameters the harpoon has no template, so x stays bare with a
    // warning; the default target gives template 44 with 53. The size is 10.5 here and the last
    // field is empty.
    cases.push_back({"harpoon on old Windows", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(14).End(); }),
                     "\\B{\\C[,,,2,,,10.5,0,,](x)}", mttest::Param(0, 371), "Overarrow"});
    // 37 is the highest kind accepted in the rows below, so 38 is the first to end the import.
    cases.push_back({"embellishment 38", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(38).End(); }),
                     "ERR 15 CMlMathType::Read_v3_embell"});
    cases.push_back({"embellishment 2", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(2).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,8){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 3", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(3).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,9){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 4", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(4).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,10){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 5", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(5).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](1,5){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 6", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(6).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](1,6){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 7", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(7).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](0,16){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 8", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(8).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,4){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 9", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(9).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,12){\\C[,,,2,,,12,0,,1](x)}}"});
    // Kinds 10 and 22 both come out as (4,0), so the output does not tell which one was read.
    cases.push_back({"embellishment 10", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(10).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](4,0){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 11", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(11).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,3){\\C[,,,2,,,12,0,,1](x)}}"});
    // Kinds 12 to 15 are arrows and harpoons over the character. They build template 44 around a
    // \B instead of \A, and the shapes are not in numeric order: 29, 31, 53, 51.
    cases.push_back({"embellishment 12", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(12).End(); }),
                     "\\B{\\T[,,,,,,,,0,](44){\\B{\\C[,,,2,,,12,0,,1](x)}\\V[,,,,,,12,0,,1](29)}}"});
    cases.push_back({"embellishment 13", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(13).End(); }),
                     "\\B{\\T[,,,,,,,,0,](44){\\B{\\C[,,,2,,,12,0,,1](x)}\\V[,,,,,,12,0,,1](31)}}"});
    cases.push_back({"embellishment 14", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(14).End(); }),
                     "\\B{\\T[,,,,,,,,0,](44){\\B{\\C[,,,2,,,12,0,,1](x)}\\V[,,,,,,12,0,,1](53)}}"});
    cases.push_back({"embellishment 15", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(15).End(); }),
                     "\\B{\\T[,,,,,,,,0,](44){\\B{\\C[,,,2,,,12,0,,1](x)}\\V[,,,,,,12,0,,1](51)}}"});
    cases.push_back({"embellishment 16", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(16).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](4,1){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 17", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(17).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,2){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 18", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(18).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](1,7){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 20", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(20).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,13){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 21", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(21).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](4,18){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 22", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(22).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](4,0){\\C[,,,2,,,12,0,,1](x)}}"});
    cases.push_back({"embellishment 23", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(23).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](4,17){\\C[,,,2,,,12,0,,1](x)}}"});
    // Kind 24 is accepted but adds nothing around x, unlike 38, which is an error.
    cases.push_back({"embellishment 24", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(24).End(); }),
                     "\\B{\\C[,,,2,,,12,0,,1](x)}"});
    // Kinds 33 to 37 are the counterparts under the character: template 43, with the shapes 30,
    // 29, 31, 54 and 52.
    cases.push_back({"embellishment 33", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(33).End(); }),
                     "\\B{\\T[,,,,,,,,0,](43){\\B{\\C[,,,2,,,12,0,,1](x)}\\V[,,,,,,12,0,,1](30)}}"});
    cases.push_back({"embellishment 34", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(34).End(); }),
                     "\\B{\\T[,,,,,,,,0,](43){\\B{\\C[,,,2,,,12,0,,1](x)}\\V[,,,,,,12,0,,1](29)}}"});
    cases.push_back({"embellishment 35", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(35).End(); }),
                     "\\B{\\T[,,,,,,,,0,](43){\\B{\\C[,,,2,,,12,0,,1](x)}\\V[,,,,,,12,0,,1](31)}}"});
    cases.push_back({"embellishment 36", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(36).End(); }),
                     "\\B{\\T[,,,,,,,,0,](43){\\B{\\C[,,,2,,,12,0,,1](x)}\\V[,,,,,,12,0,,1](54)}}"});
    cases.push_back({"embellishment 37", Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(37).End(); }),
                     "\\B{\\T[,,,,,,,,0,](43){\\B{\\C[,,,2,,,12,0,,1](x)}\\V[,,,,,,12,0,,1](52)}}"});
    mttest::RunCases(cases);
}
