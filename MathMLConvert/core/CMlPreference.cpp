/*
 * Holds one conversion's style set: fills its lists from built-in tables chosen by platform and
 * release, looks up and adds colours and font names, writes the \SETTING block, and turns point
 * sizes into LaTeX size commands. Sets are passed around through a small per-thread store, so a
 * new conversion can take over one whose tables are already loaded. The tag m_loaded ties this
 * together: it names the default tables the lists still hold unchanged, and both MakeLoaded and
 * QnfBlock skip work on its word, so code that changes a list must reset it to kLoadedNone.
 * InitLatexFontSize reads size 0 and so belongs after loading and before GetLatexFontSize.
 */
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlNumberText.h"

#include "MathMLConvert/core/CMlLineString.h"
#include "foundation/CMlError.h"
#include "foundation/RecentFew.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <typeinfo>

namespace {

const stssname astSSName_Win351[] = {{"User Setting"}};
const stssname astSSName_Mac554[] = {{"Default Setting"}};

const ststyle astStyle_Win351[] = {
    {0, "ZEDoduz", 0},     {1, "ZEDoduz", 0},         {2, "ZEDoduz", 4},  {3, "QNa Greek", 4},
    {4, "QNa Greek", 0},   {5, "ZEDoduz", 2},         {6, "ZEDoduz", 0},  {7, "Times New Roman", 0},
    {8, "Courier New", 0}, {9, "Times New Roman", 0}, {10, "ZEDoduz", 0},
};
// The same array under a second name, so an edit to a Windows row changes the Mac styles too. The
// bound 11 must equal the row count or the reference does not compile.
const ststyle (&astStyle_Mac554)[11] = astStyle_Win351;

// Each row is a size number, a unit and a value. The unit is the 1-based index GetFontSize uses,
// so row 0 is 10.5 pt and the others are percentages.
const stsize astSize_Win351[] = {
    {0, 2, 10.5}, {1, 1, 50}, {2, 1, 35}, {3, 1, 145}, {4, 1, 70},
};
// Also loaded for Windows releases above 371, as are the Mac sum, integral and base tables below;
// only the older Windows releases get the 10.5 pt set.
const stsize astSize_Mac554[] = {
    {0, 2, 12.0}, {1, 1, 50}, {2, 1, 35},  {3, 1, 145}, {4, 1, 70},  {5, 1, 125},
    {6, 1, 75},   {7, 1, 50}, {8, 1, 145}, {9, 1, 70},  {10, 1, 22},
};

// Row 0 of each colour table doubles as the answer of GetColor for a number the list does not
// hold, so neither table may become empty.
const stcolor astColor_Win351[] = {{0, "Normal Text", 0, 0, 0, 1.0}};
const stcolor astColor_Mac554[] = {{0, "Normal Text", 0, 0, 0, 1.0}};
const stbkcolor astBkColor_Win351[] = {{0}};
const stbkcolor astBkColor_Mac554[] = {{0}};
const stsum astSum_Mac554[] = {{2}};
const stint astInt_Mac554[] = {{1}};
const stshowbase astShowbase_Mac554[] = {{0}};

struct LocaleFont {
    char szLocale[128];
    char szFont[128];
};
const LocaleFont astWinLocaleFontName[] = {
    {"Japanese_Japan.932", "MS UI Gothic"},
    {"Korean_Korea.949", "GulimChe"},
};
// The Japanese row names Hiragino Kaku Gothic Pro W3 in Shift_JIS.
const LocaleFont astMacLocaleFontName[] = {
    {"Japanese_Japan.932", "\x83\x71\x83\x89\x83\x4D\x83\x6D\x8A\x70\x83\x53\x20\x50\x72\x6F\x20\x57\x33"},
    {"Korean_Korea.949", "AppleMyungjo"},
};

// Ordered from smallest to largest. The position is the index shared with the columns of
// kLatexSizes, so both must be changed together.
const char* const kLatexSizeCommands[10] = {
    "\\tiny",  "\\scriptsize", "\\footnotesize", "\\small", "\\normalsize",
    "\\large", "\\Large",      "\\LARGE",        "\\huge",  "\\Huge",
};
// Point sizes of the ten commands, one row each for a base size of 10, 11 and 12. Values must not
// fall along a row, because the searches take the last column that still fits.
const int kLatexSizes[3][10] = {
    {5, 7, 8, 9, 10, 12, 14, 17, 20, 25},
    {6, 8, 9, 10, 11, 12, 14, 17, 20, 25},
    {6, 8, 10, 11, 12, 14, 17, 20, 25, 25},
};

const int* latexRow(int32_t base) {
    if (base <= 10) return kLatexSizes[0];
    if (base >= 12) return kLatexSizes[2];
    return kLatexSizes[1];
}

// Rounds halves up, kept inside a range that no size table exceeds.
long roundSize(double value) {
    // The range checks come before the cast because converting a double that does not fit a long
    // is undefined. Within range 10.5 gives 11 and 10.4 gives 10.
    if (!std::isfinite(value)) return 0;
    if (value > 1.0e6) return 1000000;
    if (value < -1.0e6) return -1000000;
    return static_cast<long>(std::floor(value + 0.5));
}

// A colour component from a style set as a byte, whatever the input held.
int componentByte(double value) {
    // Fractions are cut, not rounded: 127.5 gives 127. NaN and both infinities give 0, since they
    // are caught before the upper limit is tested.
    if (!std::isfinite(value) || value <= 0) return 0;
    if (value >= 255) return 255;
    return static_cast<int>(value);
}

// A stored component as an integer for the \CLR item, clamped to 32 bits.
long componentInt(double value) {
    if (!std::isfinite(value)) return 0;
    // A long may have only 32 bits, as on Windows, so the limits are tested before the cast; the
    // lowest value is spelled as a subtraction because its digits alone would not fit such a long.
    if (value > 2147483647.0) return 2147483647L;
    if (value < -2147483648.0) return -2147483647L - 1;
    return static_cast<long>(value);
}

// The records are plain (a style record holds its font name in place, 264
// bytes): the rows go over in one copy, not one append each.
template <typename T, size_t N>
void appendAll(std::vector<T>& list, const T (&table)[N], size_t count = N) {
    // The count is limited to the table's length, so asking for too many rows copies the whole
    // table and reads nothing past it.
    list.insert(list.end(), table, table + std::min(count, N));
}

} // namespace

void CMlPreference::Clear() {
    m_listSSName.clear();
    m_listStyle.clear();
    m_listSize.clear();
    m_listSpacing.clear();
    m_listQnFonts.clear();
    m_listFontName.clear();
    m_listColor.clear();
    m_listBkColor.clear();
    m_listSum.clear();
    m_listInt.clear();
    m_listShowBase.clear();
    // A freshly constructed object supplies the starting value, so the default stays defined in
    // one place and a reused set begins like a new one.
    m_iLatexBaseSize = CMlPreference().m_iLatexBaseSize;
    m_loaded = kLoadedNone;
}

namespace {
// Two: a conversion holds an import's and an export's style set at once.
constexpr size_t kSparePreferences = 2;
// Readers kept by a thread for its next conversion give their style sets back while the
// thread ends, possibly after the spares are gone: from then on a style set given back is
// freed at once.
struct SparePreferences {
    std::unique_ptr<CMlPreference> slots[kSparePreferences];
    // Only declared here, because its body sets t_spareGone, which is defined below.
    ~SparePreferences();
};
// A plain bool has no destructor, so it can still be read while the thread ends and after t_spare
// has been destroyed.
thread_local bool t_spareGone = false;
thread_local SparePreferences t_spare;
SparePreferences::~SparePreferences() { t_spareGone = true; }
} // namespace

// The slot must hold a set, as the pointer is used unchecked. Moving it out leaves the slot null,
// which Make and Recycle read as free room.
std::unique_ptr<CMlPreference> CMlPreference::takeSpare(std::unique_ptr<CMlPreference>& spare) {
    std::unique_ptr<CMlPreference> preference = std::move(spare);
    preference->Clear();
    return preference;
}

std::unique_ptr<CMlPreference> CMlPreference::Make() {
    if (t_spareGone) return std::make_unique<CMlPreference>();
    // A spare that holds default tables as loaded is left for MakeLoaded
    // while another one is there or there is room to keep a new one.
    bool room = false;
    for (std::unique_ptr<CMlPreference>& spare : t_spare.slots) {
        room = room || !spare;
        // A set without default tables has nothing worth keeping, so it is the first choice for
        // being emptied.
        if (spare && spare->m_loaded == kLoadedNone) return takeSpare(spare);
    }
    // Here both slots hold loaded tables. One is given up, since a newly made set would find no
    // slot when it is recycled.
    if (!room)
        for (std::unique_ptr<CMlPreference>& spare : t_spare.slots)
            if (spare) return takeSpare(spare);
    return std::make_unique<CMlPreference>();
}

// Tries three sources in order: the caller's previous set, a spare with the same key, then an
// empty set that gets the tables copied in. The caller gives up ownership of previous in every
// case.
std::unique_ptr<CMlPreference> CMlPreference::MakeLoaded(int16_t iPlatform, int iRelease,
                                                         std::unique_ptr<CMlPreference> previous) {
    // Most reads load the tables the last one loaded: the set that still
    // holds them is taken as it is, its style records not copied again.
    const int key = LoadedKey(iPlatform, iRelease);
    // The exact type is required, so an object of a derived class is not handed on as a plain set.
    // With an equal key the lists are still as loaded, and only the LaTeX base size has to be put
    // back.
    if (previous && typeid(*previous) == typeid(CMlPreference) && previous->m_loaded == key) {
        previous->m_iLatexBaseSize = CMlPreference().m_iLatexBaseSize;
        return previous;
    }
    // Done before the search, so that a set with other tables is already among the spares when
    // Make looks for one to empty.
    Recycle(std::move(previous));
    if (!t_spareGone)
        for (std::unique_ptr<CMlPreference>& spare : t_spare.slots)
            if (spare && spare->m_loaded == key) {
                std::unique_ptr<CMlPreference> preference = std::move(spare);
                preference->m_iLatexBaseSize = CMlPreference().m_iLatexBaseSize;
                return preference;
            }
    std::unique_ptr<CMlPreference> preference = Make();
    // Make returns empty lists, which LoadPreference needs in order to tag the set with its key;
    // otherwise the next conversion could not reuse it.
    preference->LoadPreference(iPlatform, iRelease);
    return preference;
}

// Null is tested first because typeid on a null pointer's target throws. The set is stored with
// its contents, which lets MakeLoaded take it unchanged; when no slot is free it is destroyed on
// return.
void CMlPreference::Recycle(std::unique_ptr<CMlPreference> preference) {
    if (!preference || typeid(*preference) != typeid(CMlPreference) || t_spareGone) return;
    for (std::unique_ptr<CMlPreference>& spare : t_spare.slots)
        if (!spare) {
            spare = std::move(preference);
            return;
        }
}

// Must choose by the same conditions as the branches of LoadPreference: release 351 on Windows
// gives the old key, 933 the newer one, and on Mac the release does not matter. The result also
// indexes an array in QnfBlock sized by kLoadedWindows, so that key has to remain the largest.
int CMlPreference::LoadedKey(int16_t iPlatform, int iRelease) {
    if (iPlatform != 0) return kLoadedMac;
    return iRelease <= 371 ? kLoadedOldWindows : kLoadedWindows;
}

void CMlPreference::LoadPreference(int16_t iPlatform, int iRelease) {
    // Checked before anything is appended. Tables added to a set that already has records do not
    // leave it equal to the defaults, so such a set gets no key.
    const bool empty = m_listSSName.empty() && m_listStyle.empty() && m_listSize.empty() && m_listSpacing.empty() &&
                       m_listQnFonts.empty() && m_listFontName.empty() && m_listColor.empty() &&
                       m_listBkColor.empty() && m_listSum.empty() && m_listInt.empty() && m_listShowBase.empty();
    m_loaded = empty ? LoadedKey(iPlatform, iRelease) : kLoadedNone;
    if (iPlatform != 0) {
        appendAll(m_listSSName, astSSName_Mac554);
        appendAll(m_listStyle, astStyle_Mac554);
        appendAll(m_listSize, astSize_Mac554);
        appendAll(m_listColor, astColor_Mac554);
        appendAll(m_listBkColor, astBkColor_Mac554);
        appendAll(m_listSum, astSum_Mac554);
        appendAll(m_listInt, astInt_Mac554);
        appendAll(m_listShowBase, astShowbase_Mac554);
    } else if (iRelease <= 371) {
        // Only styles 0 to 7 belong to these releases. No set name, sum, integral or base records
        // are loaded either, so the block written from this set has no lines for them.
        appendAll(m_listStyle, astStyle_Win351, 8);
        appendAll(m_listSize, astSize_Win351, 5);
        appendAll(m_listColor, astColor_Win351);
        appendAll(m_listBkColor, astBkColor_Win351);
    } else {
        appendAll(m_listSSName, astSSName_Win351);
        appendAll(m_listStyle, astStyle_Win351);
        appendAll(m_listSize, astSize_Mac554);
        appendAll(m_listColor, astColor_Win351);
        appendAll(m_listBkColor, astBkColor_Win351);
        appendAll(m_listSum, astSum_Mac554);
        appendAll(m_listInt, astInt_Mac554);
        appendAll(m_listShowBase, astShowbase_Mac554);
    }
}

// The first record with the number wins. The pointer goes into m_listStyle and is invalid once
// that list grows or is cleared.
const ststyle* CMlPreference::FindStyle(int32_t iStyleNo) const {
    for (const ststyle& record : m_listStyle)
        if (record.iStyleNo == iStyleNo) return &record;
    return nullptr;
}

bool CMlPreference::GetStyle(int32_t iStyleNo, ststyle& out) const {
    const ststyle* record = FindStyle(iStyleNo);
    if (!record) return false;
    out = *record;
    return true;
}

bool CMlPreference::GetFontSize(int32_t iLevel, stsize& out) const {
    for (const stsize& record : m_listSize)
        if (record.iSizeNo == iLevel) {
            out = record;
            return true;
        }
    return false;
}

bool CMlPreference::GetFontSize(int32_t iLevel, double& dValue, std::string& strUnit) const {
    stsize record;
    // The two failures differ: a missing record reports an error and leaves both outputs alone,
    // while a unit outside 1 to 6 reports none, sets the value and gives "pt" as unit. Both return
    // false.
    if (!GetFontSize(iLevel, record)) {
        SetMlError(ML_ERR_QNF_FORMAT, "CMlPreference::GetFontSize");
        return false;
    }
    static const char* const kUnits[] = {"%", "pt", "q", "mm", "inch", "pc"};
    dValue = record.dSizeValue;
    if (record.iSizeUnit < 1 || record.iSizeUnit > 6) {
        strUnit = "pt";
        return false;
    }
    // Units count from 1 in the record, so unit 2 is "pt".
    strUnit = kUnits[record.iSizeUnit - 1];
    return true;
}

bool CMlPreference::GetColor(int32_t iColorNo, uint32_t& uiColor, int16_t iPlatform) const {
    const stcolor* found = nullptr;
    for (const stcolor& record : m_listColor)
        if (record.iColorNo == iColorNo) {
            found = &record;
            break;
        }
    if (!found) found = iPlatform != 0 ? &astColor_Mac554[0] : &astColor_Win351[0];
    // Mac components run from 0 to 65535 and Windows ones from 0 to 1, so iPlatform must match the
    // tables the set was loaded with. Full intensity gives 255 on either scale.
    auto byte = [iPlatform](double component) {
        return componentByte(iPlatform != 0 ? component / 65535.0 * 255.0 : component * 255.0);
    };
    const int red = byte(found->dRed);
    const int green = byte(found->dGreen);
    const int blue = byte(found->dBlue);
    // Packed as 0xRRGGBB, the layout GetColorIndex takes apart. Opacity is not part of the result.
    uiColor = static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
    return true;
}

int32_t CMlPreference::GetColorIndex(uint32_t uiColor, bool bAdd, int16_t iPlatform, bool bNotZero) {
    double red = ((uiColor >> 16) & 0xFF) / 255.0;
    double green = ((uiColor >> 8) & 0xFF) / 255.0;
    double blue = (uiColor & 0xFF) / 255.0;
    if (iPlatform != 0) {
        red *= 65535.0;
        green *= 65535.0;
        blue *= 65535.0;
    }
    // Exact comparison finds a colour added here earlier, because the same byte goes through the
    // same arithmetic and gives the same double. With bNotZero record 0 is passed over, so black
    // in a default set gets a number of its own instead of 0.
    for (const stcolor& record : m_listColor)
        if (record.dRed == red && record.dGreen == green && record.dBlue == blue && !(bNotZero && record.iColorNo == 0))
            return record.iColorNo;
    if (!bAdd) return -1;
    // Without this reset QnfBlock would return the stored block of the default tables, which lacks
    // the new colour.
    m_loaded = kLoadedNone;
    int32_t number = 128;
    // Finds the lowest free number from 128 up. The records need not be sorted, so the scan
    // restarts after each step: with 129 and 128 taken it ends at 130.
    for (bool used = true; used;) {
        used = false;
        for (const stcolor& record : m_listColor)
            if (record.iColorNo == number) {
                used = true;
                ++number;
                break;
            }
    }
    stcolor record{};
    record.iColorNo = number;
    // "Color 128": the name written without a string made for it.
    char name[32] = "Color ";
    // Writing starts after the six characters of "Color " and leaves the last byte of the array
    // untouched.
    const auto end = std::to_chars(name + 6, name + sizeof name - 1, number).ptr;
    MlCopyField(record.szColorName, std::string_view(name, static_cast<size_t>(end - name)));
    record.dRed = red;
    record.dGreen = green;
    record.dBlue = blue;
    record.dOpacity = 1.0;
    m_listColor.push_back(record);
    return number;
}

int32_t CMlPreference::GetFontNameIndex(const std::string& strName, bool bAdd) {
    for (const stfontname& record : m_listFontName)
        if (strName == record.szFontName) return record.iFontNo;
    if (!bAdd) return -1;
    m_loaded = kLoadedNone;
    // A name cut to its stored length may now match a stored name.
    std::string stored = strName.substr(0, sizeof(stfontname::szFontName) - 1);
    // Looked up a second time in its cut form, so two long names that differ only beyond the field
    // length share one number and no duplicate is stored.
    for (const stfontname& record : m_listFontName)
        if (stored == record.szFontName) return record.iFontNo;
    int32_t number = 0;
    // Takes the lowest free number from 0, restarting the scan after each step as for colours.
    for (bool used = true; used;) {
        used = false;
        for (const stfontname& record : m_listFontName)
            if (record.iFontNo == number) {
                used = true;
                ++number;
                break;
            }
    }
    stfontname record{};
    record.iFontNo = number;
    MlCopyField(record.szFontName, stored);
    m_listFontName.push_back(record);
    return number;
}

namespace {

// Whether two records write the same lines: names up to their end (a name
// field is mostly a few bytes of its 256), the rest byte for byte.
bool sameRecord(const stssname& a, const stssname& b) {
    // Stops at the terminator, so leftover bytes behind a shorter name do not make equal records
    // look different.
    return std::strncmp(a.szSSName, b.szSSName, sizeof a.szSSName) == 0;
}

bool sameRecord(const stcolor& a, const stcolor& b) {
    // The comparison below covers red, green, blue and opacity in one call, which holds only while
    // the four doubles lie side by side in the record.
    static_assert(offsetof(stcolor, dOpacity) == offsetof(stcolor, dRed) + 3 * sizeof(double));
    return a.iColorNo == b.iColorNo && std::memcmp(&a.dRed, &b.dRed, 4 * sizeof(double)) == 0 &&
           std::strncmp(a.szColorName, b.szColorName, sizeof a.szColorName) == 0;
}

// Serves the record types without an overload above. It compares raw bytes, so a type with a text
// field needs its own overload, or bytes after the terminator would count.
template <typename T>
bool sameRecord(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether two lists hold records that write the same lines.
template <typename T>
bool sameRecords(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameRecord(a[i], b[i])) return false;
    return true;
}

} // namespace

// The reference points into storage of the calling thread, and a later call may overwrite it. A
// caller that needs the text for longer has to copy it.
const std::string& CMlPreference::QnfBlock(const st_import_param& param) const {
    // A set that holds default tables as loaded writes the block of those
    // tables, kept once per thread for each.
    if (m_loaded != kLoadedNone) {
        thread_local std::string ofTables[kLoadedWindows + 1];
        std::string& block = ofTables[m_loaded];
        // Empty can stand for "not written yet" because a written block has at least its \SETTING
        // line and braces.
        if (block.empty()) block = WriteSettingBlock(param);
        return block;
    }
    // Most documents carry the style set the last one carried, or one of
    // the few before it (a formula with a colour of its own adds it to the
    // usual set): a block is written again only when no kept one shows the
    // same records.  The block found last is looked at first.
    struct Written {
        // Only the six lists that reach the block are filled in. Styles, sizes and font names do
        // not appear in it, so differences there do not prevent a match.
        CMlPreference records;
        std::string block;
    };
    thread_local RecentFew<Written, 4> kept;
    // The test for an empty block rules out unused entries, whose empty lists would otherwise
    // match a set without records.
    if (const Written* found = kept.Find([this](const Written& written) {
            return !written.block.empty() && sameRecords(m_listSSName, written.records.m_listSSName) &&
                   sameRecords(m_listColor, written.records.m_listColor) &&
                   sameRecords(m_listBkColor, written.records.m_listBkColor) &&
                   sameRecords(m_listSum, written.records.m_listSum) &&
                   sameRecords(m_listInt, written.records.m_listInt) &&
                   sameRecords(m_listShowBase, written.records.m_listShowBase);
        }))
        return found->block;
    Written& written = kept.Replace();
    // The parameter has no part in the text. If the writer came to depend on it, both stores would
    // have to compare it as well.
    written.block = WriteSettingBlock(param);
    written.records.m_listSSName = m_listSSName;
    written.records.m_listColor = m_listColor;
    written.records.m_listBkColor = m_listBkColor;
    written.records.m_listSum = m_listSum;
    written.records.m_listInt = m_listInt;
    written.records.m_listShowBase = m_listShowBase;
    return written.block;
}

std::string CMlPreference::WriteSettingBlock(const st_import_param&) const {
    CMlLineString lines("\n");
    lines.AddLine("\\SETTING");
    lines.AddLine("{");
    for (const stssname& record : m_listSSName) lines.AddItemLine("\\SSNAME", record.szSSName);
    for (const stcolor& record : m_listColor) {
        // The default colour row gives the value "0,Normal Text,1,1,0,0,0,0,1.0". Opacity goes
        // through MlFixedText so that the decimal point does not turn into a comma under the
        // user's locale, and a value that is not finite is written as 1.0.
        const std::string numbers = ",1,1," + std::to_string(componentInt(record.dRed)) + "," +
                                    std::to_string(componentInt(record.dGreen)) + "," +
                                    std::to_string(componentInt(record.dBlue)) + ",0," +
                                    MlFixedText(std::isfinite(record.dOpacity) ? record.dOpacity : 1.0, 1);
        lines.AddItemLine("\\CLR", std::to_string(record.iColorNo) + "," + record.szColorName + numbers);
    }
    for (const stbkcolor& record : m_listBkColor) lines.AddItemLine("\\BKCLR", std::to_string(record.iBkColorNo));
    for (const stsum& record : m_listSum) lines.AddItemLine("\\SUM", std::to_string(record.iSumKind));
    for (const stint& record : m_listInt) lines.AddItemLine("\\INT", std::to_string(record.iIntKind));
    for (const stshowbase& record : m_listShowBase) lines.AddItemLine("\\SHOWBASE", std::to_string(record.iShowBase));
    lines.AddLine("}");
    return lines.GetString();
}

// Percentages are taken of 12 points, so 50 % gives 6. Points and unknown units come back
// unchanged.
double CMlPreference::PointsOfSize(double dValue, std::string_view strUnit) {
    if (strUnit == "%") return dValue * 12.0 / 100.0;
    if (strUnit == "q") return dValue * 0.708661;
    if (strUnit == "mm") return dValue * 2.83465;
    if (strUnit == "inch") return dValue * 72.0;
    if (strUnit == "pc") return dValue * 12.0;
    return dValue;
}

void CMlPreference::InitLatexFontSize() {
    double value = 0;
    std::string unit;
    // Falls back to 11 both when size 0 is missing and when its unit is unknown.
    if (!GetFontSize(0, value, unit)) {
        m_iLatexBaseSize = 11;
        return;
    }
    // The full size in points, whatever unit the document gives it in.
    const long size = roundSize(PointsOfSize(value, unit));
    // LaTeX base sizes are limited to 10, 11 and 12: the old Windows default of 10.5 pt rounds to
    // 11, and the 12 pt of the other tables gives 12.
    m_iLatexBaseSize = size <= 10 ? 10 : size >= 12 ? 12 : 11;
}

std::string CMlPreference::LatexSizeCommand(int32_t iBase, double dPointSize) {
    const int* row = latexRow(iBase);
    const long size = roundSize(dPointSize);
    int chosen = 0;
    for (int i = 0; i < 10; ++i)
        if (row[i] <= size) chosen = i;
    return kLatexSizeCommands[chosen];
}

std::string CMlPreference::LatexSizeCommandWiki(int32_t iBase, double dPointSize) {
    const int* row = latexRow(iBase);
    const long size = roundSize(dPointSize);
    // Counts the table sizes reached instead of naming a command. At base 10, 6 pt reaches one and
    // gives \scriptscriptstyle, 8 pt reaches three and gives \scriptstyle, and from 9 pt on the
    // text needs no command.
    int count = 0;
    for (int i = 0; i < 10; ++i)
        if (row[i] <= size) ++count;
    if (count <= 1) return "\\scriptscriptstyle";
    if (count <= 3) return "\\scriptstyle";
    return "";
}

double CMlPreference::LatexCommandSize(int32_t iBase, int index) {
    if (index < 0 || index >= 10) return 0;
    return latexRow(iBase)[index];
}

const char* CMlPreference::LatexSizeCommandName(int index) {
    return index >= 0 && index < 10 ? kLatexSizeCommands[index] : "";
}

// Uses the base size that InitLatexFontSize derived; before that call it is still the
// constructor's value.
std::string CMlPreference::GetLatexFontSize(double dPointSize) const {
    return LatexSizeCommand(m_iLatexBaseSize, dPointSize);
}

std::string CMlPreference::GetLatexFontSizeWiki(double dPointSize) const {
    return LatexSizeCommandWiki(m_iLatexBaseSize, dPointSize);
}

// Returns the number of characters the command takes, or 0 with dSize untouched. At base 10
// "\small x" gives 6 and sets dSize to 9.
int CMlPreference::GetFontSizeFromLatex(std::string_view text, size_t pos, double& dSize) const {
    // Needed before the comparison, since string_view::compare throws when pos lies beyond the
    // end.
    if (pos >= text.size()) return 0;
    for (int i = 0; i < 10; ++i) {
        const char* command = kLatexSizeCommands[i];
        const size_t length = std::strlen(command);
        if (text.compare(pos, length, command) != 0) continue;
        if (pos + length < text.size()) {
            const unsigned char next = static_cast<unsigned char>(text[pos + length]);
            // A letter or digit right after the match means a longer word that merely begins like
            // a size command, so it is not accepted.
            if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9')) continue;
        }
        dSize = latexRow(m_iLatexBaseSize)[i];
        return static_cast<int>(length);
    }
    return 0;
}

void CMlPreference::ChangeTextStyleFontName(int16_t, int) {
    // Reset before the styles are touched, so that MakeLoaded does not hand the changed set out as
    // default tables.
    m_loaded = kLoadedNone;
    for (ststyle& record : m_listStyle)
        if (record.iStyleNo == 7 || record.iStyleNo == 17 || record.iStyleNo == 27)
            MlCopyField(record.szStyleFont, "Times New Roman");
}

// The whole locale name must match, code page included. An empty result means there is no special
// font for it.
std::string CMlPreference::GetWinLocaleFont(const std::string& strLocale) {
    for (const LocaleFont& row : astWinLocaleFontName)
        if (strLocale == row.szLocale) return row.szFont;
    return "";
}

// The Japanese name comes back as Shift_JIS bytes, so a caller must not treat the result as UTF-8.
std::string CMlPreference::GetMacLocaleFont(const std::string& strLocale) {
    for (const LocaleFont& row : astMacLocaleFontName)
        if (strLocale == row.szLocale) return row.szFont;
    return "";
}
