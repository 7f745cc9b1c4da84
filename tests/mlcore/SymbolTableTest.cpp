/*
 * Pins down the engine's symbol table and the lookups built on it. The tests first count the rows
 * by property, then compare chosen rows field by field, and finally go from symbol number to
 * spelling and from spelling back to number. Several rows may share one symbol number, so a row
 * index and a symbol number are different things, and GetFirstSymbolRow leads from the number to
 * the index. A question mark, a zero code and a typeface of -1 mark values that a row does not
 * have, and lookups must not match on them.
 */
#include "MathMLConvert/core/CMlEntities.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Building a string compares the characters; comparing the two pointers would not.
bool isQuestion(const char* text) { return std::string(text) == "?"; }

TEST(MlSymbolTable, StatedCounts) {
    const int rows = CMlEntities::GetSymbolRowCount();
    // A fatal assertion, because the tallies below mean nothing for a table of another length.
    ASSERT_EQ(rows, 741);
    std::map<int32_t, int> perNumber;
    int latexSelf = 0, latexNone = 0, entitySelf = 0, entityNone = 0, entityNumeric = 0, flag2 = 0, code0 = 0,
        notPreferred = 0, masked = 0, ascii = 0, speech = 0, wolfram = 0, mtef5 = 0, mtef3 = 0;
    std::map<uint32_t, int> bits;
    for (int i = 0; i < rows; ++i) {
        const stsymbolrow& r = CMlEntities::GetSymbolRow(i);
        ASSERT_GE(r.iSymbolId, 0);
        ASSERT_LE(r.iSymbolId, 715);
        ++perNumber[r.iSymbolId];
        const std::string latex = r.szLatex, entity = r.szEntity;
        // The comparisons yield bool, which adds 0 or 1, so each of these lines counts the
        // matching rows without a branch.
        latexSelf += latex == std::string("\\") + r.szName;
        latexNone += latex == "?";
        entitySelf += entity == r.szName;
        entityNone += entity == "?";
        if (entity.compare(0, 2, "#x") == 0) {
            ++entityNumeric;
            // Two prefix characters, at most eight hex digits for a 32-bit code and the terminator
            // need 11 bytes, so 16 are enough. The format pads to four uppercase digits: 0x338
            // gives #x0338.
            char hex[16];
            std::snprintf(hex, sizeof hex, "#x%04X", static_cast<unsigned>(r.ulCode));
            // A row may spell a numeric entity and still have no code, in which case there is
            // nothing to compare it with.
            if (r.ulCode != 0) {
                EXPECT_EQ(entity, hex) << r.szName;
            }
        }
        flag2 += r.iEntityFlag == 2;
        code0 += r.ulCode == 0;
        notPreferred += r.bPreferred == 0;
        masked += r.ulPackages != 0;
        // Walks the twelve bits from 0x1 to 0x800. Adding zero still creates the map key, so bits
        // that no row uses are present with a count of 0, as the comparison with expectedBits
        // requires.
        for (uint32_t bit = 1; bit <= 0x800; bit <<= 1) bits[bit] += (r.ulPackages & bit) != 0;
        ascii += !isQuestion(r.szAsciiMath);
        speech += !isQuestion(r.szSpeech);
        wolfram += !isQuestion(r.szWolframAlpha);
        mtef5 += r.cMtef5Typeface != -1;
        mtef3 += r.cMtef3Typeface != -1;
        // A missing MTEF 5 typeface must come with the filler character 0xFF, so the pair can be
        // told from a real position.
        if (r.cMtef5Typeface == -1) {
            EXPECT_EQ(r.ucMtef5Char, 0xFF) << r.szName;
        }
        // Packages qualify a LaTeX command, so a row without a command must not ask for one.
        if (latex == "?") {
            EXPECT_EQ(r.ulPackages, 0u) << r.szName;
        }
    }
    // The range 0 to 715 has 716 numbers; 710 and 711 have no row, which leaves 714. Here count()
    // is used because operator[] would insert the absent number.
    EXPECT_EQ(perNumber.size(), 714u);
    EXPECT_EQ(perNumber.count(710), 0u);
    EXPECT_EQ(perNumber.count(711), 0u);
    int several = 0;
    for (const auto& [number, count] : perNumber) several += count > 1;
    // 741 rows for 714 numbers leave 27 extra rows. Number 130 takes four of them and 574 and 575
    // two each, so the other 19 repeated numbers have exactly two rows apiece.
    EXPECT_EQ(several, 22);
    EXPECT_EQ(perNumber[130], 5);
    EXPECT_EQ(perNumber[574], 3);
    EXPECT_EQ(perNumber[575], 3);
    // Every row named after a Greek letter carries that letter's command, the
    // shape TeX gives it (\epsilon lunate, \varepsilon open).
    EXPECT_EQ(latexSelf, 411);
    EXPECT_EQ(latexNone, 235);
    // The remainder are rows whose command differs from their name, such as rightarrow written as
    // \to: 741 - 411 - 235 = 95.
    EXPECT_EQ(rows - latexSelf - latexNone, 95);
    // Goes from code to number, to first row, to command, so a fault in either lookup shows up
    // here as well as a wrong table entry.
    EXPECT_EQ(std::string(CMlEntities::GetSymbolRow(CMlEntities::GetFirstSymbolRow(CMlEntities::GetSymbolId(0x03F5))).szLatex),
              "\\epsilon");
    EXPECT_EQ(std::string(CMlEntities::GetSymbolRow(CMlEntities::GetFirstSymbolRow(CMlEntities::GetSymbolId(0x03D5))).szLatex),
              "\\phi");
    // Row 320 (the long solidus that strikes through) is written as the
    // combining overlay U+0338, not by the name "not" of the logical not sign.
    EXPECT_EQ(entitySelf, 159);
    EXPECT_EQ(entityNone, 132);
    // The white heart and diamond suits (TeX's \heartsuit, \diamondsuit) have
    // no entity name: they are written by their codes.
    EXPECT_EQ(entityNumeric, 63);
    EXPECT_EQ(flag2, 71);
    // The code and the command must meet at the same number. The filled suits 2665 and 2666 are
    // not in the table, and must not be answered with the white ones.
    EXPECT_EQ(CMlEntities::GetSymbolId(0x2661), CMlEntities::GetSymbolIdByLatex("\\heartsuit"));
    EXPECT_EQ(CMlEntities::GetSymbolId(0x2662), CMlEntities::GetSymbolIdByLatex("\\diamondsuit"));
    EXPECT_EQ(CMlEntities::GetSymbolId(0x2665), -1);
    EXPECT_EQ(CMlEntities::GetSymbolId(0x2666), -1);
    EXPECT_EQ(code0, 135);
    EXPECT_EQ(notPreferred, 61);
    EXPECT_EQ(masked, 237);
    // The counts add up to 522 for 237 masked rows, because one row may carry several package
    // bits. The unused bits 0x2, 0x400 and 0x800 are listed with 0 to match the keys made by the
    // loop.
    const std::map<uint32_t, int> expectedBits = {{0x1, 192}, {0x2, 0},   {0x4, 10},  {0x8, 116},
                                                  {0x10, 18}, {0x20, 18}, {0x40, 15}, {0x80, 147},
                                                  {0x100, 1}, {0x200, 5}, {0x400, 0}, {0x800, 0}};
    EXPECT_EQ(bits, expectedBits);
    EXPECT_EQ(ascii, 175);
    EXPECT_EQ(speech, 191);
    EXPECT_EQ(wolfram, 247);
    EXPECT_EQ(mtef5, 198);
    EXPECT_EQ(mtef3, 159);
}

TEST(MlSymbolTable, TellingRows) {
    // One expected row: its index in the table, followed by the values of its columns. The t and c
    // pairs are typeface and character for MTEF 5 and MTEF 3.
    struct Row {
        int index;
        int32_t id;
        const char* name;
        uint32_t code;
        int32_t preferred, flag;
        const char* entity;
        const char* latex;
        uint32_t packages;
        int8_t t5;
        uint8_t c5;
        int8_t t3;
        uint16_t c3;
        const char* ascii;
        const char* speech;
        const char* wolfram;
    };
    // Turns a symbol number and a position counted from 1 into a row index, so rowOf(401, 2) is
    // the row after the first one of 401. This relies on the rows of one number standing next to
    // each other.
    auto rowOf = [](int32_t id, int nth) {
        const int first = CMlEntities::GetFirstSymbolRow(id);
        return first + nth - 1;
    };
    const Row rows[] = {
        {rowOf(0, 1), 0, "Alpha", 0x391, 1, 1, "Alpha", "\\Alpha", 0, 5, 0x41, 5, 0x391, "\"A\"", "capital alpha",
         "capital alpha"},
        {rowOf(0, 2), 0, "Alpha", 0x391, 1, 1, "Alpha", "\\Alpha", 0, 5, 0x41, 5, 0x391, "Alpha", "capital alpha",
         "capital alpha"},
        {rowOf(1, 1), 1, "Bbbk", 0x1D55C, 1, 2, "kopf", "\\Bbbk", 0x1, -1, 0xFF, -1, 0, "?", "?", "?"},
        {rowOf(130, 1), 130, "cdots", 0x22EF, 1, 2, "ctdot", "\\cdots", 0, 11, 0x4C, 11, 0x22EF, "cdots", "midline ellipsis",
         "?"},
        {rowOf(198, 1), 198, "geq", 0x2265, 1, 1, "ge", "\\geq", 0, 6, 0xB3, 6, 0x2265, "ge",
         "greater than or equal to", "\\[GreaterEqual]"},
        {rowOf(401, 2), 401, "rightarrow", 0x2192, 1, 1, "rarr", "\\to", 0, 6, 0xAE, 6, 0x2192, "rarr", "to",
         "\\[RightArrow]"},
        {rowOf(450, 1), 450, "sum", 0x2211, 1, 1, "sum", "\\sum", 0, 6, 0xE5, -1, 0, "sum", "sum", "sum"},
        {rowOf(575, 1), 575, "greater", 0x3E, 1, 1, "gt", ">", 0, 6, 0x3E, 6, 0x3E, ">", "greater than", ">"},
        {rowOf(715, 1), 715, "shortrightarrow", 0x20D7, 1, 1, "#x20D7", "?", 0, -1, 0xFF, -1, 0, "?", "?", "?"},
    };
    for (const Row& e : rows) {
        const stsymbolrow& r = CMlEntities::GetSymbolRow(e.index);
        // Adds the symbol's name to each failure message, since the checks in the loop are the
        // same for all rows.
        SCOPED_TRACE(e.name);
        EXPECT_EQ(r.iSymbolId, e.id);
        EXPECT_STREQ(r.szName, e.name);
        EXPECT_EQ(r.ulCode, e.code);
        EXPECT_EQ(r.bPreferred, e.preferred);
        EXPECT_EQ(r.iEntityFlag, e.flag);
        EXPECT_STREQ(r.szEntity, e.entity);
        EXPECT_STREQ(r.szLatex, e.latex);
        EXPECT_EQ(r.ulPackages, e.packages);
        EXPECT_EQ(r.cMtef5Typeface, e.t5);
        EXPECT_EQ(r.ucMtef5Char, e.c5);
        EXPECT_EQ(r.cMtef3Typeface, e.t3);
        // Without an MTEF 3 typeface the expected character is just a filler 0, so it is not
        // compared. The MTEF 5 character is compared even then, because its filler is fixed at
        // 0xFF.
        if (e.t3 != -1) {
            EXPECT_EQ(r.usMtef3Char, e.c3);
        }
        EXPECT_STREQ(r.szAsciiMath, e.ascii);
        EXPECT_STREQ(r.szSpeech, e.speech);
        EXPECT_STREQ(r.szWolframAlpha, e.wolfram);
    }
    // The two ends of the table, index 0 and index 741 - 1, catch a shift that the counts alone
    // would not show.
    EXPECT_STREQ(CMlEntities::GetSymbolRow(0).szName, "Alpha");
    EXPECT_STREQ(CMlEntities::GetSymbolRow(740).szName, "shortrightarrow");
}

TEST(MlSymbolTable, LookupsBySymbolNumber) {
    // The double-struck small k, not the Cyrillic letter ka.
    EXPECT_EQ(CMlEntities::GetSymbolEntity(1, 0), "#x1d55c");
    // The second argument sets how freely names are used. With 0 the code is written in lowercase
    // hex, with 1 a name is used for flag 1 rows such as ge but not for kopf, whose flag is 2, and
    // with 2 the table's entity text is returned as it stands.
    EXPECT_EQ(CMlEntities::GetSymbolEntity(1, 1), "#x1d55c");
    EXPECT_EQ(CMlEntities::GetSymbolEntity(1, 2), "kopf");
    // The long solidus that strikes through is the combining overlay, not
    // the logical not sign of \\neg.
    EXPECT_EQ(CMlEntities::GetSymbolEntity(320, 0), "#x338");
    // Mode 2 returns the stored spelling with its four digits, whereas mode 0 formats the code
    // without padding, hence #x0338 against #x338.
    EXPECT_EQ(CMlEntities::GetSymbolEntity(320, 2), "#x0338");
    EXPECT_EQ(CMlEntities::GetSymbolEntity(306, 2), "not");
    EXPECT_EQ(CMlEntities::GetSymbolEntity(198, 1), "ge");
    EXPECT_EQ(CMlEntities::GetSymbolEntity(715, 1), "#x20D7");
    // A number inside the range but without a row and a negative number get the same answer, so
    // callers can test for the question mark in both cases.
    EXPECT_EQ(CMlEntities::GetSymbolEntity(710, 2), "?");
    EXPECT_EQ(CMlEntities::GetSymbolEntity(-3, 2), "?");
    // Finds one row without a code and checks that mode 0 then has no reference to write. The row
    // must be the first of its number, since the lookup is given the number and not the row. One
    // example is enough, hence the break.
    for (int i = 0; i < CMlEntities::GetSymbolRowCount(); ++i) {
        const stsymbolrow& r = CMlEntities::GetSymbolRow(i);
        if (r.ulCode == 0 && CMlEntities::GetFirstSymbolRow(r.iSymbolId) == i) {
            EXPECT_EQ(CMlEntities::GetSymbolEntity(r.iSymbolId, 0), "?") << r.szName;
            break;
        }
    }

    // 77 is a value no result here would give, so it shows whether the call wrote to the output
    // parameter.
    uint32_t packages = 77;
    // The second argument is the mask of packages allowed. With none allowed the command is
    // withheld, yet the package it needs is still reported, so a caller can tell what was lacking.
    EXPECT_EQ(CMlEntities::GetSymbolLatex(1, 0, packages), "?");
    EXPECT_EQ(packages, 0x1u);
    EXPECT_EQ(CMlEntities::GetSymbolLatex(1, 0x1, packages), "\\Bbbk");
    packages = 77;
    // A command that needs no package overwrites the 77 with 0; an unknown symbol, as 711 below,
    // leaves it alone even with all twelve bits allowed.
    EXPECT_EQ(CMlEntities::GetSymbolLatex(450, 0, packages), "\\sum");
    EXPECT_EQ(packages, 0u);
    packages = 77;
    EXPECT_EQ(CMlEntities::GetSymbolLatex(711, 0xFFF, packages), "?");
    EXPECT_EQ(packages, 77u);

    // These three signs are plain characters in LaTeX, and both directions must agree: 187 gives =
    // and = gives 187. A character outside the set, such as *, is not turned into a symbol.
    EXPECT_EQ(CMlEntities::GetLatexReplaceableText(187), "=");
    EXPECT_EQ(CMlEntities::GetLatexReplaceableText(378), "+");
    EXPECT_EQ(CMlEntities::GetLatexReplaceableText(291), "-");
    EXPECT_EQ(CMlEntities::GetLatexReplaceableText(0), "?");
    EXPECT_EQ(CMlEntities::GetImportSymbolByLatex("="), 187);
    EXPECT_EQ(CMlEntities::GetImportSymbolByLatex("+"), 378);
    EXPECT_EQ(CMlEntities::GetImportSymbolByLatex("-"), 291);
    EXPECT_EQ(CMlEntities::GetImportSymbolByLatex("*"), -1);

    EXPECT_EQ(CMlEntities::GetSymbolAsciiMath(0), "\"A\"");
    EXPECT_EQ(CMlEntities::GetSymbolAsciiMath(710), "?");
    EXPECT_EQ(CMlEntities::GetSymbolWolframAlpha(198), "\\[GreaterEqual]");
    EXPECT_EQ(CMlEntities::GetSymbolWolframAlpha(711), "?");
    // A symbol without a phrase of its own is spoken as "symbol of" and its name, with the given
    // separator between the words. The import test below reads such a phrase back.
    EXPECT_EQ(CMlEntities::GetMathSpeechFromSymbol(450, " "), "sum");
    EXPECT_EQ(CMlEntities::GetMathSpeechFromSymbol(1, " "), "symbol of Bbbk");
    EXPECT_EQ(CMlEntities::GetMathSpeechFromSymbol(1, "-"), "symbol-of-Bbbk");
    EXPECT_EQ(CMlEntities::GetMathSpeechFromSymbol(710, " "), "?");
}

TEST(MlSymbolTable, GreekLetters) {
    int upper = 0, lower = 0;
    // Starts one below and ends one above the range of numbers, so the classifiers are also called
    // with values outside it.
    for (int32_t id = -1; id <= 716; ++id) {
        upper += CMlEntities::IsUpperGreek(id);
        lower += CMlEntities::IsLowerGreek(id);
        if (CMlEntities::IsUpperGreek(id) || CMlEntities::IsLowerGreek(id)) {
            const int row = CMlEntities::GetFirstSymbolRow(id);
            ASSERT_GE(row, 0);
            const uint32_t code = CMlEntities::GetSymbolRow(row).ulCode;
            // Epsilon and phi are the lunate and closed shapes, as TeX names
            // them; the variant forms (ϑ ϖ ϰ ϱ) are small letters too, as
            // the editor draws them.
            EXPECT_TRUE((code >= 0x391 && code <= 0x3C9) || code == 0x3F5 || code == 0x3D5 || code == 0x3D1 ||
                        code == 0x3D6 || code == 0x3F0 || code == 0x3F1)
                << id;
            // Capitals lie below 0x3B1, and the small letters, including the variant forms at
            // 0x3D1 and above, do not, so one comparison separates the two classes.
            EXPECT_EQ(CMlEntities::IsUpperGreek(id), code < 0x3B1) << id;
        }
    }
    EXPECT_EQ(upper, 24);
    // The 25 code points from 0x3B1 to 0x3C9, final sigma among them, and the six listed
    // separately above make 31.
    EXPECT_EQ(lower, 31);
}

TEST(MlSymbolTable, EveryRowIsFoundAgainThroughItsSpellings) {
    // Each spelling leads back to a row of the same symbol or to the row that
    // owns that spelling first (preferred rows win shared codes and names).
    for (int i = 0; i < CMlEntities::GetSymbolRowCount(); ++i) {
        const stsymbolrow& r = CMlEntities::GetSymbolRow(i);
        SCOPED_TRACE(r.szName);
        if (std::string(r.szLatex) != "?") {
            const int32_t id = CMlEntities::GetSymbolIdByLatex(r.szLatex);
            ASSERT_GE(id, 0);
            // A command shared by two signs is the sign named as the command
            // ("\\lozenge" is the lozenge, though the diamond operator is written so too).
            bool ownSign = false;
            // Looks through the whole table because the sign may have several rows, any of which
            // can carry the name. substr(1) removes the backslash and needs a spelling of at least
            // one character.
            for (int j = 0; j < CMlEntities::GetSymbolRowCount(); ++j) {
                const stsymbolrow& o = CMlEntities::GetSymbolRow(j);
                if (o.iSymbolId == id && o.szName == std::string(r.szLatex).substr(1)) ownSign = true;
            }
            EXPECT_TRUE(id == r.iSymbolId || CMlEntities::GetFirstSymbolRow(id) < i || ownSign);
            size_t pos = 0;
            // The scanner rejects a command that runs straight into a letter, so a space is added
            // to give the spelling an end.
            const std::string text = std::string(r.szLatex) + " ";
            // The first row in table order that fits wins ("\\not" before "\\not\\subset").
            const std::string_view found = CMlEntities::GetSymbolIdByLatexPos(text, pos);
            EXPECT_FALSE(found.empty());
            // The scan began at 0, so the new position equals the length of the match; the added
            // space is not consumed.
            EXPECT_EQ(pos, found.size());
            EXPECT_EQ(text.compare(0, found.size(), found), 0);
        }
        if (r.ulCode != 0) {
            const int32_t id = CMlEntities::GetSymbolId(r.ulCode);
            ASSERT_GE(id, 0);
            // A row that is not preferred gives up its code to another symbol, so for it only the
            // existence of some answer is checked.
            if (r.bPreferred) {
                EXPECT_TRUE(id == r.iSymbolId || CMlEntities::GetFirstSymbolRow(id) < i);
            }
        }
        if (std::string(r.szEntity) != "?") {
            // The explicit string_view selects the lookup by entity name; the overload used above
            // takes the code.
            EXPECT_GE(CMlEntities::GetSymbolId(std::string_view(r.szEntity)), 0);
        }
        if (std::string(r.szAsciiMath) != "?" && r.szAsciiMath[0] == '"') {
            // A quoted form is the writer's text for a letter AsciiMath has
            // no name for: read back it is that text, not the symbol.
            std::string matched;
            EXPECT_EQ(CMlEntities::GetSymbolIdByAsciiMath(r.szAsciiMath, matched), -1);
        } else if (std::string(r.szAsciiMath) != "?") {
            std::string matched;
            EXPECT_GE(CMlEntities::GetSymbolIdByAsciiMath(r.szAsciiMath, matched), 0);
            // The whole spelling must be consumed. A shorter symbol matching its beginning would
            // also return a valid number, but would leave the rest behind.
            EXPECT_EQ(matched, r.szAsciiMath);
        }
        if (r.cMtef5Typeface != -1) {
            // Different symbols may share a typeface position, so the check asks for some symbol
            // and not for this row's own.
            EXPECT_GE(CMlEntities::GetSymbolIdByMathType(r.cMtef5Typeface, r.ucMtef5Char), 0);
        }
        if (r.cMtef3Typeface != -1) {
            // The 16-bit character is passed as low byte and high byte: 0x2265 becomes 0x65 and
            // 0x22.
            EXPECT_GE(CMlEntities::GetSymbolIdByMathTypev3(r.cMtef3Typeface, r.usMtef3Char & 0xFF, r.usMtef3Char >> 8),
                      0);
        }
    }
}

TEST(MlSymbolTable, ImportLookupsInEveryDirection) {
    EXPECT_EQ(CMlEntities::GetSymbolId(0x2265u), 198);
    EXPECT_EQ(CMlEntities::GetSymbolId(std::string_view("ge")), 198);
    EXPECT_EQ(CMlEntities::GetSymbolId(std::string_view("kopf")), 1);
    EXPECT_EQ(CMlEntities::GetSymbolId(0x1D55Cu), 1);
    EXPECT_EQ(CMlEntities::GetSymbolId(0x338u), 320);
    EXPECT_EQ(CMlEntities::GetSymbolId(0xACu), 306);
    EXPECT_EQ(CMlEntities::GetSymbolId(0x2192u), 401);
    EXPECT_EQ(CMlEntities::GetSymbolId(0x2190u), 248) << "leftarrow, not gets";
    EXPECT_EQ(CMlEntities::GetSymbolId(std::string_view("larr")), 248);
    EXPECT_EQ(CMlEntities::GetSymbolId(0x2209u), 321) << "notin";
    EXPECT_EQ(CMlEntities::GetSymbolId(0x2205u), 182) << "emptyset";
    EXPECT_EQ(CMlEntities::GetSymbolId(0x3B1u), 57) << "alpha";
    // Many rows hold code 0 or a question mark as a filler, so a plain search would return the
    // first of them. Both must be refused.
    EXPECT_EQ(CMlEntities::GetSymbolId(0u), -1);
    EXPECT_EQ(CMlEntities::GetSymbolId(std::string_view("?")), -1);
    EXPECT_EQ(CMlEntities::GetSymbolId(std::string_view("nosuchname")), -1);
    EXPECT_EQ(CMlEntities::GetSymbolIdByLatex("\\geq"), 198);
    EXPECT_EQ(CMlEntities::GetSymbolIdByLatex("\\ge"), 198);
    EXPECT_EQ(CMlEntities::GetSymbolIdByLatex("\\to"), 401);
    EXPECT_EQ(CMlEntities::GetSymbolIdByLatex("\\dotsm"), 130);
    EXPECT_EQ(CMlEntities::GetSymbolIdByLatex("?"), -1);
    EXPECT_EQ(CMlEntities::GetSymbolIdByLatex("\\nosuch"), -1);

    size_t pos = 0;
    // No match returns an empty view and leaves the position alone, so the caller can try
    // something else at the same place.
    EXPECT_EQ(CMlEntities::GetSymbolIdByLatexPos("\\intx", pos), "");
    EXPECT_EQ(pos, 0u);
    EXPECT_EQ(CMlEntities::GetSymbolIdByLatexPos("\\int x", pos), "\\int");
    EXPECT_EQ(pos, 4u);
    pos = 1;
    EXPECT_EQ(CMlEntities::GetSymbolIdByLatexPos("a>x", pos), "");
    EXPECT_EQ(pos, 1u);
    EXPECT_EQ(CMlEntities::GetSymbolIdByLatexPos("a> x", pos), ">");
    EXPECT_EQ(pos, 2u);
    pos = 2;
    // The scan starts at the given position, and the end is absolute: 2 plus the six characters of
    // \alpha is 8.
    EXPECT_EQ(CMlEntities::GetSymbolIdByLatexPos("a \\alpha", pos), "\\alpha");
    EXPECT_EQ(pos, 8u);
    // A position beyond the end of the text must give an empty result and not read outside it.
    pos = 99;
    EXPECT_EQ(CMlEntities::GetSymbolIdByLatexPos("", pos), "");

    std::string matched = "untouched";
    EXPECT_EQ(CMlEntities::GetSymbolIdByAsciiMath("ge x", matched), 198);
    EXPECT_EQ(matched, "ge");
    EXPECT_EQ(CMlEntities::GetSymbolIdByAsciiMath("xx y", matched), 464);
    EXPECT_EQ(CMlEntities::GetSymbolIdByAsciiMath("!in A", matched), 321);
    // Unlike the LaTeX scanner, this one needs no space after the symbol: the underscore may
    // follow sum directly.
    EXPECT_EQ(CMlEntities::GetSymbolIdByAsciiMath("sum_(i=1)", matched), 450);
    EXPECT_EQ(matched, "sum");
    matched = "untouched";
    // On failure the output string keeps its former content, so callers must look at the number
    // first.
    EXPECT_EQ(CMlEntities::GetSymbolIdByAsciiMath("qqq", matched), -1);
    EXPECT_EQ(matched, "untouched");

    EXPECT_EQ(CMlEntities::GetSymbolIdByMathSpeech("symbol of Alpha and more", matched), 0);
    EXPECT_EQ(matched, "symbol of Alpha");
    // The longer phrase has to win. Stopping at "greater than" would give 575 and leave "or equal
    // to" in the text.
    EXPECT_EQ(CMlEntities::GetSymbolIdByMathSpeech("greater than or equal to x", matched), 198);
    EXPECT_EQ(matched, "greater than or equal to");
    EXPECT_EQ(CMlEntities::GetSymbolIdByMathSpeech("greater than x", matched), 575);
    EXPECT_EQ(CMlEntities::GetSymbolIdByMathSpeech("zzz", matched), -1);

    EXPECT_EQ(CMlEntities::GetSymbolIdByMathType(6, 0xB3), 198);
    EXPECT_EQ(CMlEntities::GetSymbolIdByMathType(5, 0x41), 0);
    // Character 0x57 leads to the same symbol under typeface 6 as under typeface 5.
    EXPECT_EQ(CMlEntities::GetSymbolIdByMathType(6, 0x57), CMlEntities::GetSymbolIdByMathType(5, 0x57));
    // This pair is exactly what rows without an MTEF 5 position contain, and it must not find
    // them.
    EXPECT_EQ(CMlEntities::GetSymbolIdByMathType(-1, 0xFF), -1);
    EXPECT_EQ(CMlEntities::GetSymbolIdByMathTypev3(6, 0x65, 0x22), 198);
    // The full character 0x2211 under typeface 6 and the low byte 0xA3 under typeface 5 lead to
    // one symbol.
    EXPECT_EQ(CMlEntities::GetSymbolIdByMathTypev3(6, 0x11, 0x22), CMlEntities::GetSymbolIdByMathTypev3(5, 0xA3, 0));
    // No character 0x9965 is expected under this typeface, so the search falls back to the low
    // byte 0x65 and still finds 198.
    EXPECT_EQ(CMlEntities::GetSymbolIdByMathTypev3(6, 0x65, 0x99), 198) << "low byte alone";
    EXPECT_EQ(CMlEntities::GetSymbolIdByMathTypev3(-1, 0, 0), -1);
}

} // namespace
