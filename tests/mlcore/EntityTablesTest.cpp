/*
 * Checks the static tables and lookups of CMlEntities in three groups: names and codes, text
 * lookups, and import ids. The first group reads a reference list from the test data into a map
 * and compares table rows and the built-in entity list with it; the remaining tests use fixed
 * expected values. The tests share no state, so they can run in any order. Many lookups take a
 * platform and a release number, and the cases sit on both sides of the release where an answer
 * changes. Text lookups answer "?" when they have nothing to give, while id lookups answer -1.
 */
#include "MathMLConvert/core/CMlEntities.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The W3C list of MathML's named character references, as a test copy.
std::map<std::string, std::vector<uint32_t>> loadW3cEntities() {
    std::map<std::string, std::vector<uint32_t>> entities;
    // If the file can't be opened, the first getline fails and the map comes back empty. The
    // loader reports nothing itself, so callers have to check the size.
    std::ifstream in(qntest::TestDataDir() + "/mlcore/w3c-mathml-entities.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, code;
        // A line holds the name and then one or more codes, split by whitespace. The first two
        // characters of each code are dropped and the rest is read as hex. A name with two codes
        // gets a vector of two in file order, which the built-in list test later compares with
        // ulCode and ulCode2.
        fields >> name;
        while (fields >> code) entities[name].push_back(static_cast<uint32_t>(std::stoul(code.substr(2), nullptr, 16)));
    }
    return entities;
}

// Names that MathML 2.0 gave to other characters than the current W3C list
// does; the tables keep the MathML 2.0 characters for them.
const std::map<std::string, std::set<uint32_t>> kMathML2Names = {
    {"lang", {0x2329}},
    {"rang", {0x232A}},
    {"lbbrk", {0x301A, 0x27E6}},
    {"rbbrk", {0x301B, 0x27E7}},
    {"lobrk", {0x3014}},
    {"robrk", {0x3015}},
    {"OverBrace", {0xFE37}},
    {"UnderBrace", {0xFE38}},
    {"OverParenthesis", {0xFE35}},
    {"UnderParenthesis", {0xFE36}},
    {"Hat", {0x0302}},
    {"angle", {0x2016}},
    {"VERT", {0x2980}},
    {"conint", {0x222E}},
};

// Checks one table row against the reference map. The text in where only labels a failure, so that
// a bad row can be found among several tables.
void checkName(const std::map<std::string, std::vector<uint32_t>>& w3c, const std::string& name, uint32_t code,
               const std::string& where) {
    // Rows without an entity name hold "?", and rows written as a number start with "#x". Neither
    // has a name to look up, so they pass unchecked.
    if (name == "?" || name.compare(0, 2, "#x") == 0) return;
    const auto mml2 = kMathML2Names.find(name);
    // The exception counts only for the listed codes. For example "lang" with 0x2329 returns here,
    // but "lang" with another code goes on and must match the reference list.
    if (mml2 != kMathML2Names.end() && mml2->second.count(code)) return;
    const auto found = w3c.find(name);
    // A fatal assertion leaves just this helper, not the calling test, so the caller's loop goes
    // on and one run can report several bad rows. It also keeps the lines below from using the end
    // iterator.
    ASSERT_NE(found, w3c.end()) << where << " " << name;
    // A row with code 0 carries no character to compare, so it is enough that its name exists in
    // the list.
    if (code != 0) {
        // The row has room for one code, so a name that stands for two characters can't be matched
        // by it.
        ASSERT_EQ(found->second.size(), 1u) << name;
        EXPECT_EQ(found->second[0], code) << where << " " << name;
    }
}

TEST(MlEntityTables, EntityNamesAndCodesFollowTheW3cList) {
    const auto w3c = loadW3cEntities();
    // Stops early when the reference file is missing or cut short. Otherwise nearly every named
    // row would fail and hide the real cause.
    ASSERT_GT(w3c.size(), 2000u);
    for (int i = 0; i < CMlEntities::GetSymbolRowCount(); ++i) {
        const stsymbolrow& r = CMlEntities::GetSymbolRow(i);
        checkName(w3c, r.szEntity, r.ulCode, std::string("symbol ") + r.szName);
    }
    for (int i = 0; i < CMlEntities::GetCharRowCount(); ++i) {
        const stcharrow& r = CMlEntities::GetCharRow(i);
        checkName(w3c, r.szEntity, r.usCode, "character");
    }
    for (int i = 0; i < CMlEntities::GetVariableEntityRowCount(); ++i) {
        const stsymbolrow& r = CMlEntities::GetVariableEntityRow(i);
        checkName(w3c, r.szEntity, r.ulCode, "shape " + std::to_string(r.iSymbolId));
    }
    for (int i = 0; i < CMlEntities::GetAccentEntityRowCount(); ++i) {
        const stsymbolrow& r = CMlEntities::GetAccentEntityRow(i);
        checkName(w3c, r.szEntity, r.ulCode, "accent " + std::to_string(r.iSymbolId));
    }
    for (int i = 0; i < CMlEntities::GetOtherSymbolEntityRowCount(); ++i) {
        const stsymbolrow& r = CMlEntities::GetOtherSymbolEntityRow(i);
        checkName(w3c, r.szEntity, r.ulCode, "integral or arrow");
    }
    // Three alphabets with 26 letters are read straight through the returned pointer, so each
    // alphabet must have at least 26 entries.
    for (int alphabet = 0; alphabet < 3; ++alphabet)
        for (int letter = 0; letter < 26; ++letter) {
            const stletterform& r = CMlEntities::GetLetterForms(alphabet)[letter];
            checkName(w3c, r.szEntity, r.ulCode, "letter form");
        }
}

TEST(MlEntityTables, BuiltInEntityListMatchesTheW3cList) {
    const auto w3c = loadW3cEntities();
    // Equal counts, together with every reference name being found below, mean that the built-in
    // list has no extra names and no duplicates.
    ASSERT_EQ(static_cast<size_t>(CMlEntities::GetEntityNameCount()), w3c.size());
    for (const auto& [name, codes] : w3c) {
        const stentityname* e = CMlEntities::FindEntityName(name);
        // Fatal on purpose: the next two lines read through the pointer.
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->ulCode, codes[0]) << name;
        // An entity of one character must have 0 as its second code, so readers of the list can
        // take 0 as "no second character".
        EXPECT_EQ(e->ulCode2, codes.size() > 1 ? codes[1] : 0u) << name;
    }
    EXPECT_EQ(CMlEntities::FindEntityName("nosuchentity"), nullptr);
    EXPECT_EQ(CMlEntities::FindEntityName("InvisibleTimes")->ulCode, 0x2062u);
    // Which name comes back for a code is left open here; it just must not be empty. A code
    // without a name, such as the private 0xE000, gives an empty string and not "?".
    EXPECT_FALSE(CMlEntities::FindEntityNameByCode(0x2265).empty());
    EXPECT_TRUE(CMlEntities::FindEntityNameByCode(0xE000).empty());
}

TEST(MlEntityTables, CharacterTableLayout) {
    // The size must be fixed before the loop below, which reads rows 0 to 147 without asking for
    // the count again.
    ASSERT_EQ(CMlEntities::GetCharRowCount(), 148);
    int windows = 0;
    // Starting at 0x7F forces the first Windows byte to be 0x80 or more, so no ASCII byte can
    // enter the table.
    unsigned previous = 0x7F;
    for (int i = 0; i < 148; ++i) {
        const stcharrow& r = CMlEntities::GetCharRow(i);
        // The first 123 rows are sorted by Windows byte, strictly rising, so no byte occurs twice.
        // Of the 128 values from 0x80 to 0xFF, five are therefore left out.
        if (i < 123) {
            EXPECT_GT(r.ucWinByte, previous) << i;
            previous = r.ucWinByte;
            ++windows;
        } else {
            // The last 25 rows, 123 to 147, are characters with a Mac byte but no Windows byte. A
            // new row has to go into the right part, or the order check above breaks.
            EXPECT_EQ(r.ucWinByte, 0) << i;
            EXPECT_NE(r.ucMacByte, 0) << i;
        }
    }
    EXPECT_EQ(windows, 123);
    EXPECT_EQ(CMlEntities::GetVariableEntityRowCount(), 73);
    EXPECT_EQ(CMlEntities::GetAccentEntityRowCount(), 25);
    EXPECT_EQ(CMlEntities::GetOtherSymbolEntityRowCount(), 12);
    EXPECT_EQ(CMlEntities::GetLatexPackageCount(), 11);
}

TEST(MlEntityTables, EntityLookupsOfShapesAccentsAndCharacters) {
    // In these cases mode 0 gives the number and mode 2 the name. Mode 1 depends on the row: shape
    // 3 gives "lpar", but shape 4 gives "#x29". Shape 21 has no entity in any mode, and the
    // unknown shape 99 answers the same way, with "?".
    const struct {
        int32_t shape;
        int mode;
        const char* entity;
    } shapes[] = {
        {10, 1, "#x27e9"}, {10, 2, "rang"}, {10, 0, "#x27e9"}, {9, 0, "#x27e8"}, {21, 0, "?"},      {21, 1, "?"},
        {21, 2, "?"},      {3, 1, "lpar"},  {4, 1, "#x29"},    {4, 2, "rpar"},   {33, 0, "#x27e6"}, {99, 2, "?"},
    };
    for (const auto& s : shapes)
        EXPECT_EQ(CMlEntities::GetVariableEntity(s.shape, s.mode), s.entity) << s.shape << " " << s.mode;
    // Two accent ids may share one name, so the entity can't be turned back into a single id.
    EXPECT_EQ(CMlEntities::GetAccentEntity(20, 2), "deg");
    EXPECT_EQ(CMlEntities::GetAccentEntity(21, 2), "deg");
    EXPECT_EQ(CMlEntities::GetAccentEntity(10, 1), "#x20db");
    EXPECT_EQ(CMlEntities::GetAccentEntity(0, 2), "?");
    // Mode 1 differs by row here too: the double integral comes out as a number, the right arrow
    // as the name "rarr".
    EXPECT_EQ(CMlEntities::GetOtherSymbolEntity(0x222C, 1), "#x222c");
    EXPECT_EQ(CMlEntities::GetOtherSymbolEntity(0x222C, 2), "Int");
    EXPECT_EQ(CMlEntities::GetOtherSymbolEntity(0x2192, 1), "rarr");
    EXPECT_EQ(CMlEntities::GetOtherSymbolEntity(0x41, 1), "?");

    EXPECT_EQ(CMlEntities::GetMathMLEntityFromUnicode(0x20AC, 0), "#x20ac");
    EXPECT_EQ(CMlEntities::GetMathMLEntityFromUnicode(0x20AC, 2), "euro");
    EXPECT_EQ(CMlEntities::GetMathMLEntityFromUnicode(0x201E, 1), "#x201e");
    EXPECT_EQ(CMlEntities::GetMathMLEntityFromUnicode(0x41, 2), "?");
    // The start value 5 shows that the call overwrites the variable. Had the bits been added to
    // it, the result would be 0x405 and not 0x400.
    uint32_t packages = 5;
    // The second argument holds the allowed packages as bits. With none allowed the euro sign
    // gives "?", but the needed package bit 0x400 is still reported; passing that bit back in
    // gives the LaTeX text.
    EXPECT_EQ(CMlEntities::GetLatexSymbolFromUnicode(0x20AC, 0, packages), "?");
    EXPECT_EQ(packages, 0x400u);
    EXPECT_EQ(CMlEntities::GetLatexSymbolFromUnicode(0x20AC, 0x400, packages), "\\text{\\texteuro}");
    // Accented letters need no package and are wrapped in \text, unlike the inverted exclamation
    // mark below, which comes back bare.
    EXPECT_EQ(CMlEntities::GetLatexSymbolFromUnicode(0x00C0, 0, packages), "\\text{\\`{A}}");
    EXPECT_EQ(CMlEntities::GetLatexSymbolFromUnicode(0x00C4, 0, packages), "\\text{\\\"{A}}");
    // The trailing blank belongs to the result, so callers comparing or joining these texts must
    // allow for it.
    EXPECT_EQ(CMlEntities::GetAsciiMathSymbolFromUnicode(0x2265), "ge ");
    EXPECT_EQ(CMlEntities::GetAsciiMathSymbolFromUnicode(0x2018), "?");
    EXPECT_EQ(CMlEntities::GetLatexSymbolFromUnicode(0x00A1, 0, packages), "!`");
}

TEST(MlEntityTables, LetterForms) {
    // Unicode keeps some letters of these alphabets in its Letterlike block: double-struck R is
    // 0x211D, while A follows the regular run at 0x1D538. The table must hold such exceptions one
    // by one; adding an offset to the letter would give wrong codes.
    EXPECT_EQ(CMlEntities::GetBBEntity('R', 0), "#x211d");
    EXPECT_EQ(CMlEntities::GetBBEntity('A', 0), "#x1d538");
    EXPECT_EQ(CMlEntities::GetBBEntity('A', 1), "Aopf");
    // The letter forms cover capitals; a small letter or a digit gives "?".
    EXPECT_EQ(CMlEntities::GetBBEntity('r', 1), "?");
    EXPECT_EQ(CMlEntities::GetCalEntity('B', 0), "#x212c");
    EXPECT_EQ(CMlEntities::GetCalEntity('A', 2), "Ascr");
    EXPECT_EQ(CMlEntities::GetFrakEntity('Z', 0), "#x2128");
    EXPECT_EQ(CMlEntities::GetFrakEntity('A', 2), "Afr");
    EXPECT_EQ(CMlEntities::GetFrakEntity('1', 2), "?");

    // Second codes: the Letterlike code where there is one, else private
    // codes counting up over the other letters.
    EXPECT_EQ(CMlEntities::GetBBCharacter(0xEF8C, 1, 933), 'A');
    EXPECT_EQ(CMlEntities::GetBBCharacter(0xEF8D, 1, 933), 'B');
    // D follows B directly: A is 0xEF8C, B is 0xEF8D and D is 0xEF8E. C takes no private code
    // because it has the Letterlike code 0x2102.
    EXPECT_EQ(CMlEntities::GetBBCharacter(0xEF8E, 1, 933), 'D');
    EXPECT_EQ(CMlEntities::GetBBCharacter(0x2102, 1, 933), 'C');
    EXPECT_EQ(CMlEntities::GetCalCharacter(0xEF35, 0, 500), 'A');
    EXPECT_EQ(CMlEntities::GetFrakCharacter(0xEF5D, 1, 585), 'A');
    // The same code is known on platform 1 at release 585 but not at 584. Character lookups answer
    // 0 when nothing is found.
    EXPECT_EQ(CMlEntities::GetFrakCharacter(0xEF5D, 1, 584), 0);
    EXPECT_EQ(CMlEntities::GetFrakCharacter(0xEF5D, 0, 371), 0);
    EXPECT_EQ(CMlEntities::GetBBCharacter(0x41, 1, 933), 0);
}

TEST(MlEntityTables, NamesWrittenUprightAndWikiGaps) {
    EXPECT_TRUE(CMlEntities::IsFaceNoneString("sin"));
    EXPECT_TRUE(CMlEntities::IsFaceNoneString("Pr"));
    // The match is exact in case and in length: neither "Sin" nor "sinx" counts as "sin".
    EXPECT_FALSE(CMlEntities::IsFaceNoneString("Sin"));
    EXPECT_FALSE(CMlEntities::IsFaceNoneString("sinx"));
    EXPECT_TRUE(CMlEntities::IsWikiUnavailable("\\mbox{a}"));
    // The command is found anywhere in the text, not just at its start.
    EXPECT_TRUE(CMlEntities::IsWikiUnavailable("x\\mbox"));
    EXPECT_TRUE(CMlEntities::IsWikiUnavailable("\\dag"));
    EXPECT_TRUE(CMlEntities::IsWikiUnavailable("\\Join"));
    // "\ddagger" doesn't contain "\dag", since a second d follows the backslash. The backslash
    // must stay part of the searched text, or this one would match.
    EXPECT_FALSE(CMlEntities::IsWikiUnavailable("\\ddagger"));
}

TEST(MlEntityTables, CharacterBytesPerPlatform) {
    // The euro sign shows the platform numbers: 0x80 is its Windows byte, for platform 0, and 0xDB
    // its Mac byte, for platform 1.
    EXPECT_EQ(CMlEntities::GetAsciiFromUnicode(0x20AC, 0, 933), 0x80);
    EXPECT_EQ(CMlEntities::GetAsciiFromUnicode(0x20AC, 1, 933), 0xDB);
    // 0x2260 comes from the Mac part of the table, so on platform 0 the result is 0.
    EXPECT_EQ(CMlEntities::GetAsciiFromUnicode(0x2260, 0, 933), 0);
    EXPECT_EQ(CMlEntities::GetAsciiFromUnicode(0x2260, 1, 933), 0xAD);
    EXPECT_EQ(CMlEntities::GetAsciiFromUnicode(0x20AC, 1, 584), 0);
    // The gate lies at release 585 on platform 1 and at 372 on platform 0. One release earlier the
    // lookup answers 0, also for a character as old as the pound sign.
    EXPECT_EQ(CMlEntities::GetUnicodeFromLatex("\\pounds", 1, 585), 0xA3u);
    EXPECT_EQ(CMlEntities::GetUnicodeFromLatex("\\pounds", 0, 372), 0xA3u);
    EXPECT_EQ(CMlEntities::GetUnicodeFromLatex("\\pounds", 1, 584), 0u);
    EXPECT_EQ(CMlEntities::GetUnicodeFromLatex("\\pounds", 0, 371), 0u);
}

TEST(MlImportTables, ReleaseGates) {
    // The lookups share one signature, so a single table can drive them. Most gates are tested in
    // pairs: 0x0303 gives -1 at release 553 on platform 1 and kind 41 at 554, while platform 0
    // makes the same step from 371 to 372. Platform 2 gets -1 for 0x2500 even at 933.
    const struct {
        int32_t (*lookup)(uint32_t, int, int);
        uint32_t code;
        int platform, release;
        int32_t kind;
    } cases[] = {
        {CMlEntities::GetVariableImportOverId, 0x0303, 1, 553, -1},
        {CMlEntities::GetVariableImportOverId, 0x0303, 1, 554, 41},
        {CMlEntities::GetVariableImportOverId, 0x0303, 0, 371, -1},
        {CMlEntities::GetVariableImportOverId, 0x0303, 0, 372, 41},
        {CMlEntities::GetVariableImportOverId, 0x2500, 1, 439, -1},
        {CMlEntities::GetVariableImportOverId, 0x2500, 1, 440, 23},
        {CMlEntities::GetVariableImportOverId, 0x2500, 2, 933, -1},
        {CMlEntities::GetVariableImportUnderArrowId, 0x21C1, 0, 371, -1},
        {CMlEntities::GetVariableImportUnderArrowId, 0x21C1, 0, 372, 54},
        {CMlEntities::GetVariableImportUnderArrowId, 0x21C1, 1, 440, 54},
        {CMlEntities::GetVariableImportOverLongArrowId, 0x2192, 1, 933, 30},
        {CMlEntities::GetVariableImportUnderLongArrowId, 0x21CC, 1, 554, 50},
        {CMlEntities::GetVariableImportUnderOverLongArrowId, 0, 1, 933, -1},
        {CMlEntities::GetVariableImportUnderId, 0x23DF, 0, 200, 16},
        {CMlEntities::GetVariableImportOverArrowId, 0x20D1, 1, 554, 53},
        {CMlEntities::GetVariableImportOverArrowId, 0x20D1, 1, 553, -1},
        {CMlEntities::GetSymbolImportWideId, 0x25B3, 1, 933, 525},
        {CMlEntities::GetAccentImportOverId, 0x0307, 1, 933, 8},
        {CMlEntities::GetAccentImportRightSupId, 0x00B0, 1, 933, 21},
        {CMlEntities::GetAccentImportLeftSupId, 0x2035, 0, 200, 16},
        {CMlEntities::GetAccentImportLeftSupId, 0x2035, 0, 199, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lookup(c.code, c.platform, c.release), c.kind)
            << std::hex << c.code << std::dec << " " << c.platform << " " << c.release;

    // The start value -1 makes sure that the 2 below was written by the call.
    int32_t space = -1;
    EXPECT_TRUE(CMlEntities::GetImportSpaceData(0x2009, 1, 933, space));
    EXPECT_EQ(space, 2);
    EXPECT_FALSE(CMlEntities::GetImportSpaceData(0x2009, 1, 439, space));
    EXPECT_FALSE(CMlEntities::GetImportSpaceData(0x41, 1, 933, space));

    // These checks take an id that is already known, not a character code, but keep to the same
    // release gates as the lookups above.
    EXPECT_TRUE(CMlEntities::CanImportVariableOverData(42, 1, 554));
    EXPECT_FALSE(CMlEntities::CanImportVariableOverData(42, 1, 553));
    EXPECT_TRUE(CMlEntities::CanImportVariableUpperLowerHorizontalOverData(17, 0, 372));
    EXPECT_FALSE(CMlEntities::CanImportVariableUpperLowerHorizontalOverData(17, 0, 371));
    EXPECT_TRUE(CMlEntities::CanImportVariableUpperLowerHorizontalUnderData(18, 1, 440));
    EXPECT_TRUE(CMlEntities::CanImportVariableOverLongArrow(45, 1, 554));
    EXPECT_FALSE(CMlEntities::CanImportVariableUnderOverLongArrow(45, 1, 553));
    EXPECT_TRUE(CMlEntities::CanImportVariableUnderArrow(52, 0, 372));
    // Each position has its own list of ids: 52 is accepted under an arrow at release 372 but
    // refused over one even at 933.
    EXPECT_FALSE(CMlEntities::CanImportVariableOverArrow(52, 0, 933));
}

TEST(MlImportTables, IntegralsAndLargeOperators) {
    st_convertintegraldata integral{};
    EXPECT_TRUE(CMlEntities::GetImportIntegralDataByLatex("\\lcircleleftint", 1, 554, integral));
    EXPECT_EQ(integral.iIntegralKind, 43);
    EXPECT_EQ(integral.bByCount, 0);
    EXPECT_FALSE(CMlEntities::GetImportIntegralDataByLatex("\\lcircleleftint", 1, 553, integral));
    // Several integral signs are one kind with a count: the double contour integral is kind 1 with
    // two signs, not a kind of its own.
    EXPECT_TRUE(CMlEntities::GetImportIntegralData(0x222F, 0, 200, integral));
    EXPECT_EQ(integral.iIntegralKind, 1);
    EXPECT_EQ(integral.iSignCount, 2);
    EXPECT_STREQ(integral.szLatex, "\\oiint");
    EXPECT_TRUE(CMlEntities::GetImportIntegralDataByAsciiMath("oint", 1, 933, integral));
    EXPECT_EQ(integral.ulCode, 0x222Eu);
    // "?" is what a lookup returns when there is no AsciiMath text, so searching for it must not
    // match a row.
    EXPECT_FALSE(CMlEntities::GetImportIntegralDataByAsciiMath("?", 1, 933, integral));
    // Kind 0 is accepted with three signs but not with four, even at the newest release tested.
    EXPECT_TRUE(CMlEntities::CanImportIntegralData(0, 3, 1, 440));
    EXPECT_FALSE(CMlEntities::CanImportIntegralData(0, 4, 1, 933));
    EXPECT_FALSE(CMlEntities::CanImportIntegralData(44, 1, 0, 371));

    st_convertsumdata sum{};
    EXPECT_TRUE(CMlEntities::GetImportSumData(0x220F, 1, 933, sum));
    EXPECT_EQ(sum.iSymbolId, 389);
    EXPECT_TRUE(CMlEntities::GetImportSumDataByLatex("\\bigotimes", 0, 200, sum));
    EXPECT_EQ(sum.iSymbolId, 89);
    EXPECT_TRUE(CMlEntities::GetImportSumDataByAsciiMath("bigvee", 0, 200, sum));
    EXPECT_EQ(sum.iSymbolId, 95);
    EXPECT_FALSE(CMlEntities::GetImportSumDataByAsciiMath("?", 0, 200, sum));
    // The sum sign is refused on platform 1 at release 439, one below the 440 seen in other gates.
    EXPECT_FALSE(CMlEntities::GetImportSumData(0x2211, 1, 439, sum));
}

TEST(MlImportTables, ReplaceableTextsAndShapes) {
    // An empty text means the character is dropped, as with the invisible operators 0x2061 to
    // 0x2064. "?" means there is no replacement, so the two results must not be mixed up.
    const struct {
        uint32_t code;
        const char* text;
    } cases[] = {
        // The double-struck italic letters (ⅅ ⅆ ⅇ ⅈ) are no plain letters:
        // they keep their codes.
        {0x2061, ""},  {0x2062, ""},  {0x200B, ""},  {0x2145, "?"},
        {0x2146, "?"}, {0x2147, "?"}, {0x2148, "?"}, {0x2063, ""},  {0x2064, ""},  {0x2065, "?"},
    };
    for (const auto& c : cases) EXPECT_EQ(CMlEntities::GetReplaceableText(c.code), c.text);
    // The ids agree with the entity lookups: shape 3 is "lpar" and shape 9 is "#x27e8" there.
    EXPECT_EQ(CMlEntities::GetVariableId(0x0028), 3);
    EXPECT_EQ(CMlEntities::GetVariableId(0x27E8), 9);
    EXPECT_EQ(CMlEntities::GetVariableId(0x21C4), 45);
    // Code 0 must find nothing, as table rows without a character may carry 0 themselves.
    EXPECT_EQ(CMlEntities::GetVariableId(0), -1);
    EXPECT_EQ(CMlEntities::GetVariableId(0x41), -1);
}

} // namespace
