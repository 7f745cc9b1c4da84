// The tables that exist only for import: which stretchy shape, accent,
// wide symbol, space, integral or large operator a foreign character
// becomes, and from which release on the target application knows it.
#include "MathMLConvert/core/CMlEntities.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace {

// The columns of this and the other stimportrow tables are the kind, the character code, the first
// Windows release and the first Mac release. Several characters may share a kind: 0x2500 and
// 0x00AF both give 23.
const stimportrow astUnderImport[] = {
    {23, 0x2500, 200, 440}, {23, 0x00AF, 200, 440}, {25, 0x003D, 200, 440}, {16, 0xFE38, 200, 440},
    {16, 0x23DF, 200, 440}, {18, 0x23B5, 200, 440}, {20, 0xFE36, 200, 440}, {20, 0x23DD, 200, 440},
};
// Combining characters stand beside their spacing forms and give the same kind, as 0x0303 and
// 0x02DC both give 41. Kinds 41 and 42 start later than the rest: 0x02DC finds nothing here at
// Windows 360 and gives 41 from 372 on.
const stimportrow astOverImport[] = {
    {23, 0x2500, 200, 440}, {23, 0x00AF, 200, 440}, {23, 0x0305, 200, 440}, {25, 0x003D, 200, 440},
    {25, 0x033F, 200, 440}, {15, 0xFE37, 200, 440}, {15, 0x23DE, 200, 440}, {17, 0x23B4, 200, 440},
    {19, 0xFE35, 200, 440}, {19, 0x23DC, 200, 440}, {41, 0x02DC, 372, 554}, {41, 0x0303, 372, 554}, {42, 0x0302, 372, 554},
};
const stimportrow astWideImport[] = {
    {523, 0x2227, 200, 440},
    {525, 0x25B3, 200, 440},
};
// The two harpoon rows need Mac 440 here, but those of astOverArrowImport need Mac 554. At Mac 500
// a harpoon is therefore found under an expression and not over it.
const stimportrow astUnderArrowImport[] = {
    {30, 0x2192, 200, 440}, {29, 0x2190, 200, 440}, {31, 0x2194, 200, 440},
    {54, 0x21C1, 372, 440}, {52, 0x21BD, 372, 440},
};
const stimportrow astOverArrowImport[] = {
    {30, 0x2192, 200, 440}, {30, 0x20D7, 200, 440}, {29, 0x2190, 200, 440},
    {29, 0x20D6, 200, 440}, {31, 0x2194, 200, 440}, {31, 0x20E1, 200, 440},
    {53, 0x21C0, 372, 554}, {53, 0x20D1, 372, 554}, {51, 0x21BC, 372, 554},
};
// Rows with code 0 have no character of their own. They are there for the question by kind, which
// hasKind answers; the lookups by character must keep code 0 away from them.
const stimportrow astLongArrowImport[] = {
    {30, 0x2192, 200, 440}, {29, 0x2190, 200, 440}, {31, 0x2194, 200, 440},
    {47, 0x21C4, 372, 554}, {50, 0x21CC, 372, 554}, {45, 0, 372, 554},
    {46, 0, 372, 554},      {48, 0, 372, 554},      {49, 0, 372, 554},
};
// The same character can give another kind here than in astOverImport: 0x00AF is 2 here and 23
// there. Which lookup the caller picks therefore decides the result.
const stimportrow astAccentOverImport[] = {
    {2, 0x00AF, 200, 440},  {3, 0x2192, 200, 440},  {4, 0x02DC, 200, 440},  {8, 0x02D9, 200, 440},
    {8, 0x0307, 200, 440},  {9, 0x00A8, 200, 440},  {9, 0x0308, 200, 440},  {10, 0x20DB, 200, 440},
    {11, 0x2713, 200, 440}, {11, 0x030C, 200, 440}, {12, 0x0302, 200, 440}, {13, 0x02D8, 200, 440},
    {13, 0x0306, 200, 440}, {14, 0x00B4, 200, 440}, {14, 0x0301, 200, 440}, {16, 0x2035, 200, 440},
    {16, 0x0300, 200, 440}, {19, 0x02DD, 200, 440}, {20, 0x00B0, 200, 440},
};
// Position matters for the degree sign too: 0x00B0 gives 21 as a right superscript and 20 in
// astAccentOverImport.
const stimportrow astAccentRightSupImport[] = {
    {5, 0x2032, 200, 440},
    {6, 0x2033, 200, 440},
    {7, 0x2034, 200, 440},
    {21, 0x00B0, 200, 440},
};
const stimportrow astAccentLeftSupImport[] = {
    {16, 0x2035, 200, 440},
};
// This table and the next are searched by kind alone. Their release limits are their own: kind 17
// needs Windows 372 here, but 200 in astOverImport.
const stimportrow astHorizontalBraceOverImport[] = {
    {15, 0xFE37, 200, 440},
    {15, 0x23DE, 200, 440},
    {17, 0x23B4, 372, 440},
};
const stimportrow astHorizontalBraceUnderImport[] = {
    {16, 0xFE38, 200, 440},
    {16, 0x23DF, 200, 440},
    {18, 0x23B5, 372, 440},
};

// The order differs from stimportrow: the code comes first and the space kind last. Kind 0 is a
// real value, held by the row for 0x200B.
const stimportspace astSpaceImport[] = {
    {0x200B, 200, 440, 0}, {0x200A, 200, 440, 7}, {0x2009, 200, 440, 2},
    {0x2005, 200, 440, 8}, {0xEEF2, 200, 440, 3}, {0x00A0, 200, 440, 4},
};

// Kind and sign count together tell the rows apart: kind 0 with counts 1, 2 and 3 is \int, \iint
// and \iiint, and kind 1 repeats this for the contour forms. A "?" in the last column means the
// row has no AsciiMath word.
const st_convertintegraldata astIntegralImport[] = {
    {0, 1, 1, 0x222B, 200, 440, "\\int", "?", "int"},
    {0, 2, 1, 0x222C, 200, 440, "\\iint", "?", "?"},
    {0, 3, 1, 0x222D, 200, 440, "\\iiint", "?", "?"},
    {1, 1, 1, 0x222E, 200, 440, "\\oint", "?", "oint"},
    {1, 2, 1, 0x222F, 200, 440, "\\oiint", "?", "?"},
    {1, 3, 1, 0x2230, 200, 440, "\\oiiint", "?", "?"},
    {43, 1, 0, 0x2232, 372, 554, "\\ointclockwise", "\\lcircleleftint", "?"},
    {44, 1, 0, 0x2233, 372, 554, "\\ointctrclockwise", "\\rcirclerightint", "?"},
};

// Each row can be reached by its character, its LaTeX command or its AsciiMath word, except that a
// "?" in the last column leaves only the first two ways.
const st_convertsumdata astSumImport[] = {
    {450, 0x2211, 200, 440, "\\sum", "sum"},          {389, 0x220F, 200, 440, "\\prod", "prod"},
    {145, 0x2210, 200, 440, "\\coprod", "?"},         {84, 0x2229, 200, 440, "\\bigcap", "bigcap"},
    {86, 0x222A, 200, 440, "\\bigcup", "bigcup"},     {90, 0x2294, 200, 440, "\\bigsqcup", "bigsqcup"},
    {96, 0x22C0, 200, 440, "\\bigwedge", "bigwedge"}, {95, 0x22C1, 200, 440, "\\bigvee", "bigvee"},
    {94, 0x228E, 200, 440, "\\biguplus", "?"},        {87, 0x2299, 200, 440, "\\bigodot", "?"},
    {88, 0x2295, 200, 440, "\\bigoplus", "?"},        {89, 0x2297, 200, 440, "\\bigotimes", "?"},
};

// A row is usable when the target release is at least the row's release of
// the target platform (0 Windows, 1 Mac).
bool usable(int minWin, int minMac, int platform, int release) {
    // A row with limits 372 and 554 is usable at Windows 400 but not at Mac 500, since each
    // platform is held to its own limit.
    if (platform == 0) return release >= minWin;
    if (platform == 1) return release >= minMac;
    // Any other platform number makes every row unusable, so all lookups then report nothing
    // found.
    return false;
}

// Returns the kind of the first row, in table order, that has this code and is usable. A row with
// the right code but too late a release is passed over and the search goes on; -1 means that no
// row was left.
template <size_t N>
int32_t kindByCode(const stimportrow (&table)[N], uint32_t code, int platform, int release) {
    for (const stimportrow& row : table)
        if (row.ulCode == code && usable(row.iMinWin, row.iMinMac, platform, release)) return row.iKind;
    return -1;
}

// The reverse question to kindByCode: one usable row of the kind is enough, whichever character it
// belongs to. Kind 30 in astOverArrowImport, for example, can be met by 0x2192 or by 0x20D7.
template <size_t N>
bool hasKind(const stimportrow (&table)[N], int32_t kind, int platform, int release) {
    for (const stimportrow& row : table)
        if (row.iKind == kind && usable(row.iMinWin, row.iMinMac, platform, release)) return true;
    return false;
}

// Works for any row type with iMinWin and iMinMac, so integrals and sums share it and differ only
// in the match they pass. The row is copied to out on success; on false, out keeps what the caller
// had in it.
template <typename Row, typename Match>
bool findRow(const Row* first, const Row* last, int platform, int release, Row& out, Match match) {
    for (const Row* row = first; row != last; ++row)
        if (match(*row) && usable(row->iMinWin, row->iMinMac, platform, release)) {
            out = *row;
            return true;
        }
    return false;
}

} // namespace

int32_t CMlEntities::GetVariableImportUnderId(uint32_t code, int platform, int release) {
    return kindByCode(astUnderImport, code, platform, release);
}

int32_t CMlEntities::GetVariableImportOverId(uint32_t code, int platform, int release) {
    return kindByCode(astOverImport, code, platform, release);
}

int32_t CMlEntities::GetSymbolImportWideId(uint32_t code, int platform, int release) {
    return kindByCode(astWideImport, code, platform, release);
}

int32_t CMlEntities::GetVariableImportUnderArrowId(uint32_t code, int platform, int release) {
    return kindByCode(astUnderArrowImport, code, platform, release);
}

int32_t CMlEntities::GetVariableImportOverArrowId(uint32_t code, int platform, int release) {
    return kindByCode(astOverArrowImport, code, platform, release);
}

// Code 0 must be turned away before the search. Without the test it would match the first row
// stored with code 0 and return kind 45 from Windows 372 on, though no character was given.
int32_t CMlEntities::GetVariableImportUnderLongArrowId(uint32_t code, int platform, int release) {
    return code ? kindByCode(astLongArrowImport, code, platform, release) : -1;
}

int32_t CMlEntities::GetVariableImportOverLongArrowId(uint32_t code, int platform, int release) {
    return code ? kindByCode(astLongArrowImport, code, platform, release) : -1;
}

// The under, over and under-over forms read one table, so a changed row in astLongArrowImport
// changes all three results.
int32_t CMlEntities::GetVariableImportUnderOverLongArrowId(uint32_t code, int platform, int release) {
    return code ? kindByCode(astLongArrowImport, code, platform, release) : -1;
}

int32_t CMlEntities::GetAccentImportOverId(uint32_t code, int platform, int release) {
    return kindByCode(astAccentOverImport, code, platform, release);
}

int32_t CMlEntities::GetAccentImportRightSupId(uint32_t code, int platform, int release) {
    return kindByCode(astAccentRightSupImport, code, platform, release);
}

int32_t CMlEntities::GetAccentImportLeftSupId(uint32_t code, int platform, int release) {
    return kindByCode(astAccentLeftSupImport, code, platform, release);
}

// Success is told by the return value and not by the kind, because 0 is a valid kind (0x200B).
// When nothing fits, iKind is left as it was.
bool CMlEntities::GetImportSpaceData(uint32_t code, int platform, int release, int32_t& iKind) {
    for (const stimportspace& row : astSpaceImport)
        if (row.ulCode == code && usable(row.iMinWin, row.iMinMac, platform, release)) {
            iKind = row.iSpaceKind;
            return true;
        }
    return false;
}

bool CMlEntities::GetImportIntegralData(uint32_t code, int platform, int release, st_convertintegraldata& out) {
    return findRow(std::begin(astIntegralImport), std::end(astIntegralImport), platform, release, out,
                   [code](const st_convertintegraldata& row) { return row.ulCode == code; });
}

bool CMlEntities::GetImportSumData(uint32_t code, int platform, int release, st_convertsumdata& out) {
    return findRow(std::begin(astSumImport), std::end(astSumImport), platform, release, out,
                   [code](const st_convertsumdata& row) { return row.ulCode == code; });
}

namespace {

// The LaTeX names of a table's rows, looked up by a command the reader
// met.  Most commands are none of them: their length and last byte tell so
// before the name is hashed.
class LatexNames {
public:
    // The set holds views and copies no characters, so a name must outlive the object. The names
    // added below come from tables that last as long as the program.
    void Add(std::string_view name) {
        m_names.insert(name);
        m_lengths |= LengthBit(name.size());
        // The cast keeps the index within 0 to 255; a plain char can be negative for bytes from
        // 0x80 up.
        if (!name.empty()) m_lastBytes[static_cast<unsigned char>(name.back())] = true;
    }
    // The two quick tests can let a foreign name through but never turn away an added one, so the
    // set has the last word. Among the integral names, \ge fails at once as none has 3 characters;
    // \alpha passes with 6, like \iiint, but fails on its last byte 'a'.
    bool Has(std::string_view name) const {
        if ((m_lengths & LengthBit(name.size())) == 0) return false;
        if (!name.empty() && !m_lastBytes[static_cast<unsigned char>(name.back())]) return false;
        return m_names.count(name) != 0;
    }

private:
    // Every length from 63 up shares the last bit.
    static uint64_t LengthBit(size_t length) { return uint64_t(1) << std::min<size_t>(length, 63); }

    std::unordered_set<std::string_view> m_names;
    // Bit n is set when some added name has n characters: \sum sets bit 4.
    uint64_t m_lengths = 0;
    bool m_lastBytes[256] = {};
};

} // namespace

// The name set is built on the first call and shared by later ones; C++ makes that initialization
// happen once even when threads arrive together.
bool CMlEntities::GetImportIntegralDataByLatex(std::string_view command, int platform, int release,
                                               st_convertintegraldata& out) {
    // Every symbol command is asked about: most name no row at all.
    static const LatexNames names = [] {
        LatexNames set;
        for (const st_convertintegraldata& row : astIntegralImport) {
            set.Add(row.szLatex);
            set.Add(row.szLatex2);
        }
        return set;
    }();
    // This test knows names but no releases. \ointclockwise passes it at Windows 360, and findRow
    // then still returns false because its row begins at 372.
    if (!names.Has(command)) return false;
    return findRow(
        std::begin(astIntegralImport), std::end(astIntegralImport), platform, release, out,
        [&command](const st_convertintegraldata& row) { return command == row.szLatex || command == row.szLatex2; });
}

bool CMlEntities::GetImportSumDataByLatex(std::string_view command, int platform, int release,
                                          st_convertsumdata& out) {
    // Same scheme as for the integrals, but with one LaTeX name per row. A new row in astSumImport
    // enters the set by itself.
    static const LatexNames names = [] {
        LatexNames set;
        for (const st_convertsumdata& row : astSumImport) set.Add(row.szLatex);
        return set;
    }();
    if (!names.Has(command)) return false;
    return findRow(std::begin(astSumImport), std::end(astSumImport), platform, release, out,
                   [&command](const st_convertsumdata& row) { return command == row.szLatex; });
}

bool CMlEntities::GetImportIntegralDataByAsciiMath(const std::string& word, int platform, int release,
                                                   st_convertintegraldata& out) {
    // "?" fills the column of rows without a word. Were it let through, it would match the first
    // such row, \iint, and be read as a double integral.
    if (word == "?") return false;
    return findRow(std::begin(astIntegralImport), std::end(astIntegralImport), platform, release, out,
                   [&word](const st_convertintegraldata& row) { return word == row.szAsciiMath; });
}

bool CMlEntities::GetImportSumDataByAsciiMath(const std::string& word, int platform, int release,
                                              st_convertsumdata& out) {
    // Without this test "?" would find the \coprod row.
    if (word == "?") return false;
    return findRow(std::begin(astSumImport), std::end(astSumImport), platform, release, out,
                   [&word](const st_convertsumdata& row) { return word == row.szAsciiMath; });
}

// Both numbers must fit the same row: kind 1 with count 3 is \oiiint, while kind 43 exists with
// count 1 only.
bool CMlEntities::CanImportIntegralData(int32_t iKind, int32_t iSignCount, int platform, int release) {
    for (const st_convertintegraldata& row : astIntegralImport)
        if (row.iIntegralKind == iKind && row.iSignCount == iSignCount &&
            usable(row.iMinWin, row.iMinMac, platform, release))
            return true;
    return false;
}

bool CMlEntities::CanImportVariableOverData(int32_t iKind, int platform, int release) {
    return hasKind(astOverImport, iKind, platform, release);
}

bool CMlEntities::CanImportVariableUnderArrow(int32_t iKind, int platform, int release) {
    return hasKind(astUnderArrowImport, iKind, platform, release);
}

bool CMlEntities::CanImportVariableOverArrow(int32_t iKind, int platform, int release) {
    return hasKind(astOverArrowImport, iKind, platform, release);
}

// Kinds 45, 46, 48 and 49 can be confirmed here although no character leads to them, because the
// search looks at the kind and ignores the zero code.
bool CMlEntities::CanImportVariableOverLongArrow(int32_t iKind, int platform, int release) {
    return hasKind(astLongArrowImport, iKind, platform, release);
}

bool CMlEntities::CanImportVariableUnderOverLongArrow(int32_t iKind, int platform, int release) {
    return hasKind(astLongArrowImport, iKind, platform, release);
}

// Answers from the brace table and not from astOverImport, so the two can differ: for kind 17 at
// Windows 360 this gives false and CanImportVariableOverData gives true.
bool CMlEntities::CanImportVariableUpperLowerHorizontalOverData(int32_t iKind, int platform, int release) {
    return hasKind(astHorizontalBraceOverImport, iKind, platform, release);
}

bool CMlEntities::CanImportVariableUpperLowerHorizontalUnderData(int32_t iKind, int platform, int release) {
    return hasKind(astHorizontalBraceUnderImport, iKind, platform, release);
}
