// MTEF 5 records, style records, characters and embellishments, into QNF.
#include "tests/mathtype/CaseTable.h"

using namespace mtefgen;
using mttest::Case;
using mttest::Eq5;

// Builds MTEF 5 equations record by record with Eq5, or with a bare Mtef5 where header or ENDs
// differ, and pairs the bytes with the expected QNF text. Rows that insert a record with no
// visible effect put a letter behind it, so a record read too short or too long shows up as a
// damaged letter or an error. The table is filled first and passed to RunCases in one call.
// Variables carry face 4 here and no style number, unlike in the MTEF 3 tests.
TEST(Mtef5Record, StructureAndStyleRecords) {
    std::vector<Case> cases;
    cases.push_back({"plain line", Eq5([](Mtef5& m) { m.Var("x").Char(kText, '=').Digits("2"); }),
                     "\\B{\\C[,,,,,,12,4,,1](x)\\S(187)\\C[,,,,,,12,0,,1](2)}"});
    cases.push_back({"null line builds nothing", Eq5([](Mtef5& m) { m.Var("a").NullLine().Var("b"); }),
                     "\\B{\\C[,,,,,,12,4,,1](a)\\C[,,,,,,12,4,,1](b)}"});
    // The options 9 are 8 for a nudge plus 1 for a null line. The nudge bytes have to be consumed
    // although there is no content to move, and no END follows a null line.
    cases.push_back({"nudged null line", Eq5([](Mtef5& m) {
                         m.Var("a").Raw({1, 9}).Nudge(3, -2).Var("b");
                     }),
                     "\\B{\\C[,,,,,,12,4,,1](a)\\C[,,,,,,12,4,,1](b)}"});
    cases.push_back({"empty slot line", Eq5([](Mtef5& m) { m.Line().End(); }), "\\B{}"});
    cases.push_back(
        {"nudged line", Eq5([](Mtef5& m) { m.Line(8).Nudge(5, -7).Var("a").End(); }), "\\B{\\C[5,-7,,,,,12,4,,1](a)}"});
    // Neither value fits in a byte stored with 128 added, which ends at -128 and 127, so this row
    // needs the longer form of the nudge.
    cases.push_back({"large nudge", Eq5([](Mtef5& m) { m.Line(8).Nudge(300, -400).Var("a").End(); }),
                     "\\B{\\C[300,-400,,,,,12,4,,1](a)}"});
    // The spacing is two bytes, then the tagged ruler of two stops.
    cases.push_back({"line with ruler and spacing", Eq5([](Mtef5& m) {
                         // The options 6 are 4 for the spacing plus 2 for the ruler. The ten bytes
                         // are two of spacing, the tag 7, the count 2 and two stops of three
                         // bytes.
                         m.Line(6).Raw({12, 0, 7, 2, 0, 1, 0, 1, 0, 2}).Var("a").End();
                     }),
                     "\\B{\\C[,,,,,,12,4,,1](a)}"});
    // The size holds until another size record or the end of the list, so both b and c are 6
    // points.
    cases.push_back({"sub size on later records", Eq5([](Mtef5& m) { m.Var("a").Typesize(1).Var("bc"); }),
                     "\\B{\\C[,,,,,,12,4,,1](a)\\C[,,,,,,6,4,,1](b)\\C[,,,,,,6,4,,1](c)}"});
    // The END of the inner line restores the size that was in force before it, so b is back at 12.
    cases.push_back({"size stays in its list", Eq5([](Mtef5& m) { m.Line().Typesize(1).Var("a").End().Var("b"); }),
                     "\\B{\\B{\\C[,,,,,,6,4,,1](a)}\\C[,,,,,,12,4,,1](b)}"});
    // Types 4, 3 and 0 give 8.4, 17.4 and 12 points. They equal the single record bytes 14, 13 and
    // 10.
    cases.push_back({"subsym and sym",
                     Eq5([](Mtef5& m) { m.Typesize(4).Var("a").Typesize(3).Var("b").Typesize(0).Var("c"); }),
                     "\\B{\\C[,,,,,,8.4,4,,1](a)\\C[,,,,,,17.4,4,,1](b)\\C[,,,,,,12,4,,1](c)}"});
    cases.push_back({"size 101", Eq5([](Mtef5& m) {
                         m.Raw({9, 101, 0x80, 0x01}).Var("a");
                     }),
                     "\\B{\\C[,,,,,,12,4,,1](a)}"});
    // After 100 come a size type and a signed delta in 32nds of a point, low byte first. Type 1 is
    // 6 points and 64 / 32 adds 2, which gives 8.
    cases.push_back({"size 100", Eq5([](Mtef5& m) {
                         m.Raw({9, 100, 1, 64, 0}).Var("a");
                     }),
                     "\\B{\\C[,,,,,,8,4,,1](a)}"});
    // A negative delta makes the size smaller: full size less 4 points.
    cases.push_back({"size 100 with a negative delta", Eq5([](Mtef5& m) {
                         // 0x80, 0xFF is 0xFF80, or -128 as a signed number, and -128 / 32 = -4.
                         // Taken as unsigned it would add more than 2000 points.
                         m.Raw({9, 100, 0, 0x80, 0xFF}).Var("a");
                     }),
                     "\\B{\\C[,,,,,,8,4,,1](a)}"});
    // An embedded ruler of seven stops starts with the byte 7, as a tag does.
    cases.push_back({"line with an untagged ruler of seven stops", Eq5([](Mtef5& m) {
                         // The first 7 is the count and 7 * 3 = 21 bytes of stops follow. Taken
                         // for a tag, it would make the next byte, 0, the count and leave 20 bytes
                         // to be read as records.
                         m.Line(2).Raw({7, 0, 1, 0, 1, 2, 0, 2, 3, 0, 0, 4, 0, 1, 5, 0, 2, 6, 0, 3, 7, 0})
                             .Var("a")
                             .End();
                     }),
                     "\\B{\\C[,,,,,,12,4,,1](a)}"});
    cases.push_back({"line with a tagged ruler of seven stops", Eq5([](Mtef5& m) {
                         // The same stops with the tag in front, so 7 appears twice, first as the
                         // tag and then as the count. Both forms have to leave the reader at the
                         // letter a.
                         m.Line(2).Raw({7, 7, 0, 1, 0, 1, 2, 0, 2, 3, 0, 0, 4, 0, 1, 5, 0, 2, 6, 0, 3, 7, 0})
                             .Var("a")
                             .End();
                     }),
                     "\\B{\\C[,,,,,,12,4,,1](a)}"});
    // Kind 5 with a delta of 51 32nds down.
    cases.push_back(
        {"size kind 5", Eq5([](Mtef5& m) { m.Size(5, 77).Var("a"); }), "\\B{\\C[,,,,,,3.40625,4,,1](a)}"});
    // The delta is a byte stored with 128 added, so 128 means none and 4.2 is the base size of
    // kind 2. In the row above 77 means -51, and 5 - 51 / 32 = 3.40625.
    cases.push_back({"size kind 2", Eq5([](Mtef5& m) { m.Size(2, 128).Var("a"); }), "\\B{\\C[,,,,,,4.2,4,,1](a)}"});
    cases.push_back({"ruler record", Eq5([](Mtef5& m) {
                         m.Var("a").Raw({7, 2, 0, 1, 0, 1, 2, 0}).Var("b");
                     }),
                     "\\B{\\C[,,,,,,12,4,,1](a)\\C[,,,,,,12,4,,1](b)}"});
    // As a signed byte 200 is -56, so no stops follow and b is the next record.
    cases.push_back({"ruler negative count", Eq5([](Mtef5& m) {
                         m.Var("a").Raw({7, 200}).Var("b");
                     }),
                     "\\B{\\C[,,,,,,12,4,,1](a)\\C[,,,,,,12,4,,1](b)}"});
    cases.push_back(
        {"record 50", Eq5([](Mtef5& m) { m.Var("a").Raw({50}).Var("b"); }), "ERR 15 CMlMathType::Read_v5_element"});
    // Record 120 carries its own length, 3, which lets the reader step over it. Record 50 in the
    // row above has no such length and ends the import.
    cases.push_back({"future record skipped", Eq5([](Mtef5& m) {
                         m.Var("a").Raw({120, 3, 9, 9, 9}).Var("b");
                     }),
                     "\\B{\\C[,,,,,,12,4,,1](a)\\C[,,,,,,12,4,,1](b)}"});
    // Color counts the definitions from 1, and 0 goes back to the default. The colour is the ninth
    // field of each character that follows, 128 for the first one used, empty for the default.
    cases.push_back({"colour definition",
                     Eq5([](Mtef5& m) { m.ColorDefRgb(1000, 0, 0).Color(1).Var("a").Color(0).Var("b"); }),
                     "\\B{\\C[,,,,,,12,4,128,1](a)\\C[,,,,,,12,4,,1](b)}"});
    // Option 1 marks four components of 16 bits instead of three. 0xE8, 3 is 0x03E8, or 1000, the
    // full amount.
    cases.push_back({"cmyk colour", Eq5([](Mtef5& m) {
                         m.Raw({16, 1, 0, 0, 0xE8, 3, 0xE8, 3, 0, 0}).Color(1).Var("a");
                     }),
                     "\\B{\\C[,,,,,,12,4,128,1](a)}"});
    // A repeated definition still takes up a number, so green is 3 and not 2. Output numbers go by
    // first use: green is used first and gets 128, blue gets 129. Number 4 is not defined and
    // leaves the current colour, 129, in place.
    cases.push_back({"duplicate colour keeps its number", Eq5([](Mtef5& m) {
                         m.ColorDefRgb(0, 0, 1000).ColorDefRgb(0, 0, 1000).ColorDefRgb(0, 1000, 0);
                         m.Color(3).Var("a").Color(2).Var("b").Color(4).Var("c");
                     }),
                     "\\B{\\C[,,,,,,12,4,128,1](a)\\C[,,,,,,12,4,129,1](b)\\C[,,,,,,12,4,129,1](c)}"});
    // The sixth field numbers the fonts by first use: the second definition is used first and gets
    // 0, the first one gets 1 and keeps it when used again. The faces 2, 3 and 0 come out as 2, 6
    // and 1.
    cases.push_back({"font style def", Eq5([](Mtef5& m) {
                         m.FontDef(1, "Times")
                             .FontDef(1, "Euclid{x}")
                             .FontStyleDef(2, 2)
                             .Var("a")
                             .FontStyleDef(1, 3)
                             .Var("b")
                             .FontStyleDef(1, 0)
                             .Var("c");
                     }),
                     "\\B{\\C[,,,,,0,12,2,,1](a)\\C[,,,,,1,12,6,,1](b)\\C[,,,,,1,12,1,,1](c)}"});
    // Font definitions are counted from 1, so 0 refers to none and ends the import.
    cases.push_back({"font style def 0", Eq5([](Mtef5& m) { m.FontStyleDef(0, 1).Var("a"); }),
                     "ERR 15 CMlMathType::Read_v5_font_style_def"});
    // The name runs up to its zero byte, and the letter after it shows that the terminator was
    // consumed too.
    cases.push_back({"encoding def", Eq5([](Mtef5& m) {
                         m.Raw({19, 'M', 'T', 'C', 'o', 'd', 'e', 0}).Var("a");
                     }),
                     "\\B{\\C[,,,,,,12,4,,1](a)}"});
    // Each size or space is a unit and its digits in half bytes, closed by 0xF. 0x11, 0x2F ends on
    // a full byte; 0x01, 0x50, 0xF0 ends in the high half, and the low half must then be skipped
    // so that the next item starts on a byte. A style is one byte if it is 0 and two otherwise.
    cases.push_back({"equation preferences", Eq5([](Mtef5& m) {
                         // options; 2 sizes (12 pt, 150 %) ending in a high half byte;
                         // 1 space; 3 styles.
                         m.Raw({18, 0, 2, 0x11, 0x2F, 0x01, 0x50, 0xF0, 1, 0x24, 0xF0, 3, 0, 1, 1, 2, 0});
                         m.Var("a");
                     }),
                     "\\B{\\C[,,,,,,12,4,,1](a)}"});
    // In 0x1C the 1 is the unit and C stands where a digit belongs. It is neither a digit nor the
    // closing 0xF, so the record is refused.
    cases.push_back({"equation preferences bad digit", Eq5([](Mtef5& m) {
                         m.Raw({18, 0, 1, 0x1C, 0xF0, 0, 0}).Var("a");
                     }),
                     "ERR 15 CMlMathType::Read_v5_eqn_prefs"});
    cases.push_back({"pile", Eq5([](Mtef5& m) { m.Pile(1, 1).Slot('a').Slot('b').End(); }),
                     "\\B{\\M(0,0){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](b)}}}"});
    // The size record in the first line does not reach b, which starts from the 12 points of the
    // pile. The second alignment argument, 0, comes out as 1; in the row above 1 comes out as 0.
    cases.push_back({"pile lines start from the pile style",
                     Eq5([](Mtef5& m) { m.Pile(5, 0).Line().Typesize(1).Var("a").End().Slot('b').End(); }),
                     "\\B{\\M(5,1){\\B{\\C[,,,,,,6,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](b)}}}"});
    cases.push_back({"pile bad alignment", Eq5([](Mtef5& m) { m.Pile(1, 3).Slot('a').End(); }),
                     "ERR 15 CMlMathType::Read_v5_pile"});
    // The cells are written by row and collected by column, so a and d share the first \R.
    cases.push_back({"matrix 2x3", Eq5([](Mtef5& m) {
                         m.Matrix(2, 3);
                         for (char c : std::string("abcdef")) m.Slot(c);
                         m.End();
                     }),
                     "\\B{\\T[,,,,,,,,0,](47,2,3,1,1){\\R(1,1){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](d)}}"
                     "\\R(1,1){\\B{\\C[,,,,,,12,4,,1](b)}\\B{\\C[,,,,,,12,4,,1](e)}}\\R(1,1){\\B{\\C[,,,,,,12,4,,1](c)}"
                     "\\B{\\C[,,,,,,12,4,,1](f)}}}}"});
    // The third argument is the column justification. 4 comes out as 5, both in the template and
    // in the \R of the column.
    cases.push_back({"matrix justification 4", Eq5([](Mtef5& m) { m.Matrix(1, 1, 4).Slot('a').End(); }),
                     "\\B{\\T[,,,,,,,,0,](47,1,1,1,5){\\R(5,1){\\B{\\C[,,,,,,12,4,,1](a)}}}}"});
    cases.push_back({"matrix short of cells", Eq5([](Mtef5& m) {
                         m.Matrix(2, 3);
                         for (char c : std::string("abcde")) m.Slot(c);
                         m.End();
                     }),
                     "ERR 15 CMlMathType::Read_v5_matrix"});
    cases.push_back({"matrix bad justification", Eq5([](Mtef5& m) { m.Matrix(1, 1, 1, 3).Slot('a').End(); }),
                     "ERR 15 CMlMathType::Read_v5_matrix"});
    cases.push_back({"matrix of 32 rows", Eq5([](Mtef5& m) { m.Matrix(32, 1).Slot('a').End(); }),
                     "ERR 15 CMlMathType::Read_v5_matrix"});
    // The bytes stop without an END at the outermost level, and this is accepted. It cannot be
    // built with the plain call, so the header is written directly.
    cases.push_back({"equation without final ends",
                     [] {
                         Mtef5 m;
                         m.Header().Var("ab");
                         return m.Data();
                     }(),
                     "\\B{\\C[,,,,,,12,4,,1](a)\\C[,,,,,,12,4,,1](b)}"});
    // Here an inner line is still open when the bytes stop, and that is an error. The two rows
    // together fix where a missing END is tolerated.
    cases.push_back({"bytes end inside a line",
                     [] {
                         Mtef5 m;
                         m.Header().Line().Var("ab");
                         return m.Data();
                     }(),
                     "ERR 15 CMlMathType::Read_v5_element"});
    mttest::RunCases(cases);
}

// The records combine a 16-bit code, a position in a font, or both, depending on the options. The
// rows show which typefaces work with the code alone and which refuse a record that lacks one of
// the two.
TEST(Mtef5Record, Characters) {
    // The parameters of an older target, shared by the rows whose output is compared with that of
    // the default one.
    const st_import_param oldMac = mttest::Param(1, 584);
    std::vector<Case> cases;
    cases.push_back({"variable", Eq5([](Mtef5& m) { m.Char(kVariable, 'x'); }), "\\B{\\C[,,,,,,12,4,,1](x)}"});
    // The variable takes font 0 and face 2 from the definitions, in place of the face 4 it has
    // without them.
    cases.push_back({"bold variable keeps its face",
                     Eq5([](Mtef5& m) { m.FontDef(1, "Times").FontStyleDef(1, 2).Char(kVariable, 'x'); }),
                     "\\B{\\C[,,,,,0,12,2,,1](x)}"});
    cases.push_back({"function", Eq5([](Mtef5& m) { m.Char(kFunction, 's'); }), "\\B{\\C[,,,1,,,12,0,,1](s)}"});
    cases.push_back({"text", Eq5([](Mtef5& m) { m.Char(kText, 's'); }), "\\B{\\C[,,,7,,,12,0,,1](s)}"});
    cases.push_back({"vector", Eq5([](Mtef5& m) { m.Char(kVector, 'v'); }), "\\B{\\C[,,,5,,,12,0,,1](v)}"});
    cases.push_back({"number", Eq5([](Mtef5& m) { m.Char(kNumber, '7'); }), "\\B{\\C[,,,,,,12,0,,1](7)}"});
    cases.push_back({"user 1 and 2", Eq5([](Mtef5& m) { m.Char(kUser1, 'u').Char(kUser2, 'w'); }),
                     "\\B{\\C[,,,8,,,12,0,,1](u)\\C[,,,9,,,12,0,,1](w)}"});
    cases.push_back({"plus is a symbol", Eq5([](Mtef5& m) { m.Char(kText, '+'); }), "\\B{\\S(378)}"});
    cases.push_back({"dagger", Eq5([](Mtef5& m) { m.Char(kText, 0x2020); }), "\\B{\\S(154)}"});
    // Characters beyond one byte keep their whole code.
    cases.push_back({"variable alpha", Eq5([](Mtef5& m) { m.Char(kVariable, 0x3B1); }), "\\B{\\S[,,,,,,12,0,,1](57)}"});
    // 0x2126 is 8486 in decimal. The number is written whole; cut to one byte it would be 0x26, an
    // ampersand.
    cases.push_back({"text ohm sign", Eq5([](Mtef5& m) { m.Char(kText, 0x2126); }), "\\B{\\u[,,,7,,,12,0,,1](8486)}"});
    // A font position the tables lack is read by the record's code.
    cases.push_back({"symbol dot operator by its code", Eq5([](Mtef5& m) { m.CharPos(6, 0x22C5, 215); }), "\\B{\\S(129)}"});
    // MT Extra's "O" is the down-right diagonal ellipsis, its "N" the up-right one.
    cases.push_back({"MT Extra diagonal ellipses", Eq5([](Mtef5& m) { m.CharPos(11, 0x22F1, 79).CharPos(11, 0x22F0, 78); }),
                     "\\B{\\S(162)\\S(79)}"});
    cases.push_back({"text e acute", Eq5([](Mtef5& m) { m.Char(kText, 0xE9); }), "\\B{\\u[,,,7,,,12,0,,1](233)}"});
    cases.push_back({"text e acute old target", Eq5([](Mtef5& m) { m.Char(kText, 0xE9); }),
                     "\\B{\\u[,,,7,,,12,0,,1](233)}", oldMac});
    cases.push_back(
        {"greek alpha", Eq5([](Mtef5& m) { m.CharPos(kLcGreek, 0x3B1, 0x61); }), "\\B{\\S[,,,,,,12,0,,1](57)}"});
    cases.push_back({"greek Gamma", Eq5([](Mtef5& m) { m.CharPos(kUcGreek, 0x393, 0x47); }), "\\B{\\S(14)}"});
    // A position the table lacks is read by the record's code.
    cases.push_back({"greek unknown position", Eq5([](Mtef5& m) { m.CharPos(kLcGreek, 0x3B1, 0x01); }),
                     "\\B{\\S[,,,,,,12,0,,1](57)}"});
    // The alpha in the row above has the same code but also a position, even if one the table
    // lacks. Without any position the record is an error, not a dropped character.
    cases.push_back(
        {"greek without position", Eq5([](Mtef5& m) { m.Char(kLcGreek, 0x3B1); }), "ERR 15 CMlMathType::Read_v5_char"});
    // A digit in the symbol typeface comes out as an ordinary number, without a style, and not as
    // \S.
    cases.push_back({"symbol 2", Eq5([](Mtef5& m) { m.CharPos(kSymbol, 0x32, '2'); }), "\\B{\\C[,,,,,,12,0,,1](2)}"});
    // The negated sign is split into the plain symbol, 437, and the stroke (4,0), the same one
    // that embellishments 10 and 22 build.
    cases.push_back({"symbol not sign", Eq5([](Mtef5& m) { m.CharPos(kSymbol, 0x2209, 203); }),
                     "\\B{\\A[,,,,,,12,0,,1](4,0){\\S(437)}}"});
    cases.push_back({"symbol infinity", Eq5([](Mtef5& m) { m.CharPos(kSymbol, 0x221E, 0xA5); }), "\\B{\\S(227)}"});
    // The double-struck capitals of the extra font stay double-struck.
    cases.push_back(
        {"double-struck R", Eq5([](Mtef5& m) { m.CharPos(kMtExtra, 0x211D, 0x52); }), "\\B{\\C[,,,33,,,12,0,,1](R)}"});
    cases.push_back(
        {"double-struck Z", Eq5([](Mtef5& m) { m.CharPos(kMtExtra, 0x2124, 0x5A); }), "\\B{\\C[,,,33,,,12,0,,1](Z)}"});
    // This typeface cannot do without the code and ends the import. A variable without a code,
    // further down, is dropped with a warning instead.
    cases.push_back({"mt extra without code", Eq5([](Mtef5& m) { m.CharNoCode(kMtExtra, 0x52); }),
                     "ERR 15 CMlMathType::Read_v5_char"});
    cases.push_back({"space", Eq5([](Mtef5& m) { m.Var("a").Char(kSpace, 0xEF04).Var("b"); }),
                     "\\B{\\C[,,,,,,12,4,,1](a)\\SP(3)\\C[,,,,,,12,4,,1](b)}"});
    cases.push_back(
        {"unknown space", Eq5([](Mtef5& m) { m.Char(kSpace, 0xEF03); }), "\\B{}", mttest::Param(), "Space"});
    cases.push_back({"marker", Eq5([](Mtef5& m) { m.Var("a").Char(kMarker, 0xEF00).Var("b"); }),
                     "\\B{\\C[,,,,,,12,4,,1](a)&\\C[,,,,,,12,4,,1](b)}"});
    // The record is the tag 2, the options, the typeface byte and the code, low byte first.
    // Typeface byte 128 is 0 once the added 128 is taken off, and it is refused.
    cases.push_back({"typeface 128", Eq5([](Mtef5& m) {
                         m.Raw({2, 0, 128, 'a', 0});
                     }),
                     "ERR 15 CMlMathTYpe::Read_v5_char"});
    // The options 0x24 are 0x20 for no code plus 4 for a position of one byte, so 'A' is a
    // position and the record ends there. The typeface byte is 127, or -1 after subtracting 128,
    // an explicit font.
    cases.push_back({"explicit font letter", Eq5([](Mtef5& m) {
                         m.Raw({2, 0x24, 127, 'A'});
                     }),
                     "\\B{\\C[,,,33,,,12,0,,1](A)}"});
    cases.push_back({"explicit font letter old target", Eq5([](Mtef5& m) {
                         m.Raw({2, 0x24, 127, 'A'});
                     }),
                     "\\B{\\C[,,,,,,12,0,,1](A)}", oldMac});
    cases.push_back({"explicit font code", Eq5([](Mtef5& m) {
                         m.Raw({2, 0, 100, 'q', 0});
                     }),
                     "\\B{\\C[,,,,,,12,0,,1](q)}"});
    cases.push_back({"variable without code", Eq5([](Mtef5& m) { m.Var("a").CharNoCode(kVariable, 'x').Var("b"); }),
                     "\\B{\\C[,,,,,,12,4,,1](a)\\C[,,,,,,12,4,,1](b)}", mttest::Param(), "Character"});
    cases.push_back(
        {"unconverted typeface", Eq5([](Mtef5& m) { m.Char(12, 'x'); }), "\\B{}", mttest::Param(), "Character"});
    // The nudge stands between the options and the typeface byte, so the record is written in
    // three pieces.
    cases.push_back({"character nudge", Eq5([](Mtef5& m) {
                         m.Raw({2, 8}).Nudge(2, 3).Raw({131, 'x', 0});
                     }),
                     "\\B{\\C[2,3,,,,,12,4,,1](x)}"});
    // Option 0x10 adds a position of two bytes, 1 and 2, after the code. The y behind it shows
    // that both were consumed.
    cases.push_back({"sixteen-bit font position", Eq5([](Mtef5& m) {
                         m.Raw({2, 0x10, 131, 'x', 0, 1, 2}).Var("y");
                     }),
                     "\\B{\\C[,,,,,,12,4,,1](x)\\C[,,,,,,12,4,,1](y)}"});
    mttest::RunCases(cases);
}

// Option 1 on a character announces the list of embellishments, and End closes it. The table below
// has one row for each kind from 2 to 37, in order and without gaps, because the loop finds a row
// by its number.
TEST(Mtef5Record, Embellishments) {
    std::vector<Case> cases;
    // What each kind builds around the character (kinds 24 to 32 warn and build nothing).
    const char* expected[] = {
        "\\B{\\A[,,,,,,12,0,,1](2,8){\\C[,,,,,,12,4,,1](x)}}",                        // 2
        "\\B{\\A[,,,,,,12,0,,1](2,9){\\C[,,,,,,12,4,,1](x)}}",                        // 3
        "\\B{\\A[,,,,,,12,0,,1](2,10){\\C[,,,,,,12,4,,1](x)}}",                       // 4
        "\\B{\\A[,,,,,,12,0,,1](1,5){\\C[,,,,,,12,4,,1](x)}}",                        // 5
        "\\B{\\A[,,,,,,12,0,,1](1,6){\\C[,,,,,,12,4,,1](x)}}",                        // 6
        "\\B{\\A[,,,,,,12,0,,1](0,16){\\C[,,,,,,12,4,,1](x)}}",                       // 7
        "\\B{\\A[,,,,,,12,0,,1](2,4){\\C[,,,,,,12,4,,1](x)}}",                        // 8
        "\\B{\\A[,,,,,,12,0,,1](2,12){\\C[,,,,,,12,4,,1](x)}}",                       // 9
        "\\B{\\A[,,,,,,12,0,,1](4,0){\\C[,,,,,,12,4,,1](x)}}",                        // 10
        "\\B{\\A[,,,,,,12,0,,1](2,3){\\C[,,,,,,12,4,,1](x)}}",                        // 11
        "\\B{\\T[,,,,,,,,0,](44){\\B{\\C[,,,,,,12,4,,1](x)}\\V[,,,,,,12,0,,1](29)}}", // 12
        "\\B{\\T[,,,,,,,,0,](44){\\B{\\C[,,,,,,12,4,,1](x)}\\V[,,,,,,12,0,,1](31)}}", // 13
        "\\B{\\T[,,,,,,,,0,](44){\\B{\\C[,,,,,,12,4,,1](x)}\\V[,,,,,,12,0,,1](53)}}", // 14
        "\\B{\\T[,,,,,,,,0,](44){\\B{\\C[,,,,,,12,4,,1](x)}\\V[,,,,,,12,0,,1](51)}}", // 15
        "\\B{\\A[,,,,,,12,0,,1](4,1){\\C[,,,,,,12,4,,1](x)}}",                        // 16
        "\\B{\\A[,,,,,,12,0,,1](2,2){\\C[,,,,,,12,4,,1](x)}}",                        // 17
        "\\B{\\A[,,,,,,12,0,,1](1,7){\\C[,,,,,,12,4,,1](x)}}",                        // 18
        "\\B{\\A[,,,,,,12,0,,1](2,25){\\C[,,,,,,12,4,,1](x)}}",                       // 19
        "\\B{\\A[,,,,,,12,0,,1](2,13){\\C[,,,,,,12,4,,1](x)}}",                       // 20
        "\\B{\\A[,,,,,,12,0,,1](4,18){\\C[,,,,,,12,4,,1](x)}}",                       // 21
        "\\B{\\A[,,,,,,12,0,,1](4,0){\\C[,,,,,,12,4,,1](x)}}",                        // 22
        "\\B{\\A[,,,,,,12,0,,1](4,17){\\C[,,,,,,12,4,,1](x)}}",                       // 23
        "\\B{\\C[,,,,,,12,4,,1](x)}",                                                 // 24
        "\\B{\\C[,,,,,,12,4,,1](x)}",                                                 // 25
        "\\B{\\C[,,,,,,12,4,,1](x)}",                                                 // 26
        "\\B{\\C[,,,,,,12,4,,1](x)}",                                                 // 27
        "\\B{\\C[,,,,,,12,4,,1](x)}",                                                 // 28
        "\\B{\\C[,,,,,,12,4,,1](x)}",                                                 // 29
        "\\B{\\C[,,,,,,12,4,,1](x)}",                                                 // 30
        "\\B{\\C[,,,,,,12,4,,1](x)}",                                                 // 31
        "\\B{\\C[,,,,,,12,4,,1](x)}",                                                 // 32
        "\\B{\\T[,,,,,,,,0,](43){\\B{\\C[,,,,,,12,4,,1](x)}\\V[,,,,,,12,0,,1](30)}}", // 33
        "\\B{\\T[,,,,,,,,0,](43){\\B{\\C[,,,,,,12,4,,1](x)}\\V[,,,,,,12,0,,1](29)}}", // 34
        "\\B{\\T[,,,,,,,,0,](43){\\B{\\C[,,,,,,12,4,,1](x)}\\V[,,,,,,12,0,,1](31)}}", // 35
        "\\B{\\T[,,,,,,,,0,](43){\\B{\\C[,,,,,,12,4,,1](x)}\\V[,,,,,,12,0,,1](54)}}", // 36
        "\\B{\\T[,,,,,,,,0,](43){\\B{\\C[,,,,,,12,4,,1](x)}\\V[,,,,,,12,0,,1](52)}}", // 37
    };
    // Kind 2 uses index 0 and kind 37 index 35, the last of the 36 rows. Raising the limit without
    // adding a row would read past the array. The lambda copies the kind.
    for (int kind = 2; kind <= 37; ++kind)
        cases.push_back({"embellishment " + std::to_string(kind),
                         Eq5([kind](Mtef5& m) { m.Char(kVariable, 'x', 1).Embell(kind).End(); }), expected[kind - 2]});
    // The first embellishment read becomes the innermost, so the dot (2,8) sits inside the prime
    // (1,5).
    cases.push_back({"dot then prime", Eq5([](Mtef5& m) { m.Char(kVariable, 'x', 1).Embell(2).Embell(5).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](1,5){\\A[,,,,,,12,0,,1](2,8){\\C[,,,,,,12,4,,1](x)}}}"});
    // Kind 24 builds nothing, but the dot that was read before it is kept.
    cases.push_back({"four dots then dot", Eq5([](Mtef5& m) { m.Char(kVariable, 'x', 1).Embell(2).Embell(24).End(); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,8){\\C[,,,,,,12,4,,1](x)}}"});
    cases.push_back(
        {"colour inside the list", Eq5([](Mtef5& m) {
             // The colour record comes after the first embellishment, yet both carry 128, while x,
             // read before the list, has none. The colour ends with the list, so y is back to the
             // default.
             m.ColorDefRgb(1000, 0, 0).Char(kVariable, 'x', 1).Embell(2).Color(1).Embell(5).End().Var("y");
         }),
         "\\B{\\A[,,,,,,12,0,128,1](1,5){\\A[,,,,,,12,0,128,1](2,8){\\C[,,,,,,12,4,,1](x)}}\\C[,,,,,,12,4,,1](y)}"});
    // Unlike in MTEF 3, the tag 6 and the options 8 are separate bytes; the nudge and then the
    // kind follow. The nudge does not show in the output.
    cases.push_back({"nudged embellishment", Eq5([](Mtef5& m) {
                         m.Char(kVariable, 'x', 1).Raw({6, 8}).Nudge(1, 1).Raw({9}).End();
                     }),
                     "\\B{\\A[,,,,,,12,0,,1](2,12){\\C[,,,,,,12,4,,1](x)}}"});
    // This target lacks the harpoon, so x stays as it is and a warning is expected, where the
    // table gives template 44.
    cases.push_back({"harpoon over on old target", Eq5([](Mtef5& m) { m.Char(kVariable, 'x', 1).Embell(14).End(); }),
                     "\\B{\\C[,,,,,,12,4,,1](x)}", mttest::Param(1, 553), "Overarrow"});
    // With no character to attach to, the embellishment goes around a '%', which has face 0 and
    // not the 4 of a variable.
    cases.push_back({"embellishment in a line", Eq5([](Mtef5& m) { m.Embell(9); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,12){\\C[,,,,,,12,0,,1](%)}}"});
    cases.push_back({"embellishment 40", Eq5([](Mtef5& m) { m.Char(kVariable, 'x', 1).Embell(40).End(); }),
                     "ERR 15 CMlMathType::Read_v5_embell"});
    cases.push_back({"unconverted character with embellishment",
                     Eq5([](Mtef5& m) { m.Char(17, 'x', 1).Embell(2).End(); }), "\\B{\\A[,,,,,,12,0,,1](2,8){}}",
                     mttest::Param(), "Character"});
    // The list has no END and the bytes stop inside it, which is an error, although a missing END
    // at the outermost level is accepted.
    cases.push_back({"list cut short",
                     [] {
                         Mtef5 m;
                         m.Header().Char(kVariable, 'x', 1).Embell(2);
                         return m.Data();
                     }(),
                     "ERR 15 CMlMathType::Read_v5_EmbellFromCharOption"});
    mttest::RunCases(cases);
}

namespace {

// Each byte takes three characters, two digits and one space, so i advances by 3: "01 00 " is read
// at 0 and 3. A trailing space does no harm, but a doubled one would shift the digits after it.
// Text that is not hexadecimal makes stoi throw.
mtefgen::Bytes FromHex(const std::string& hex) {
    mtefgen::Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 3) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A pile of lines as bare MTEF: the header, the pile, its lines, the ENDs.
std::string PileOf(const std::string& lines) {
    // The text before the lines ends with the pile record 04 00 01 01, whose alignments 1 and 1
    // appear as \M(0,0). The lines must end with a space, as the two ENDs, for the pile and the
    // equation, are appended directly.
    return "05 01 00 06 09 51 4e 00 00 04 00 01 01 " + lines + "00 00";
}

// 01 00 opens a line without options, 02 00 83 61 00 is the variable with code 0x0061, and the
// last 00 ends the line. The trailing space is needed for joining.
constexpr const char* kLineA = "01 00 02 00 83 61 00 00 ";
constexpr const char* kLineB = "01 00 02 00 83 62 00 00 ";
constexpr const char* kLineC = "01 00 02 00 83 63 00 00 ";

} // namespace

// A line's spacing (option 0x04) is two bytes, signed: a negative one and a
// small positive one leave the lines after it where they are.  A read that
// puts a line inside a line or a record that is no line into a pile says so.
TEST(Mtef5Record, LineSpacingIsTwoBytesAndMisnestingIsSaid) {
    // This test calls Import itself and does not go through RunCases, so it does its own setup
    // first.
    mttest::Install();
    // The empty line has to survive as an empty \B between a and b, which gives four lines.
    const std::string pile = "\\M(0,0){\\B{\\C[,,,,,,12,4,,1](a)}\\B{}\\B{\\C[,,,,,,12,4,,1](b)}\\B{\\C[,,,,,,12,4,,1](c)}}";
    const std::string three = "\\M(0,0){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](b)}\\B{\\C[,,,,,,12,4,,1](c)}}";
    // The bytes 38 ff are 0xFF38, or -200 as a signed number, and 30 00 is 48. If just one byte of
    // the 48 were read, the 00 after it would be taken for the END of the line, and b would land
    // in the pile as a bare character. The last two rows hold such nesting on purpose and still
    // expect all three letters, plus a warning.
    const struct {
        const char* what;
        std::string hex;
        std::string qnf;
        std::string warning;
    } cases[] = {
        {"no spacing", PileOf(std::string(kLineA) + "01 00 00 " + kLineB + kLineC), pile, ""},
        {"spacing -200 on the empty line", PileOf(std::string(kLineA) + "01 04 38 ff 00 " + kLineB + kLineC), pile, ""},
        {"spacing +48 on line b", PileOf(std::string(kLineA) + "01 04 30 00 02 00 83 62 00 00 " + kLineC), three, ""},
        {"a line inside a line", PileOf(std::string(kLineA) + "01 00 " + kLineB + "00 " + kLineC), three,
         "The Equation was not converted : a line inside a line"},
        // The character is kept as a line of its own.
        {"a character in a pile", PileOf(std::string(kLineA) + "02 00 83 62 00 " + kLineC), three,
         "The Equation was not converted : a pile holding more than lines"},
    };
    for (const auto& c : cases) {
        // The import has to run before the warnings are read, and these must belong to this row
        // alone: the last row expects its own message without that of the row before.
        const std::string got = mttest::Import(FromHex(c.hex));
        EXPECT_EQ(got, c.qnf) << c.what;
        // An empty warning means that nothing at all may be reported; otherwise the whole text has
        // to match, including the line break at its end. EXPECT_EQ lets the other rows run after a
        // mismatch.
        EXPECT_EQ(mttest::Warnings(), c.warning.empty() ? "" : c.warning + "\n") << c.what;
    }
}
