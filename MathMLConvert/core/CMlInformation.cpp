/*
 * Turns a platform and a version into a release number, looks up what that release supports, and
 * writes the QNF header block. Both setters store platform, text and number and then end in
 * CheckVersion, which works from the stored platform and number; code that changes those fields
 * directly must call it again. The header block depends on the platform and the text, not on the
 * looked-up values, and is kept per thread between calls.
 */
#include "MathMLConvert/core/CMlInformation.h"


#include <cstdio>
#include <ctime>
#include <iterator>
#include <string>

namespace {

// Rows must stay in ascending order of release, in both tables, because CheckVersion keeps the
// last row that fits.
const stversion astWinVersion[] = {
    {200, 530, "2, 1, 0"}, {360, 538, "2, 1, 0"}, {370, 538, "2, 1, 0"}, {372, 672, "3, 8, 0"},
    {450, 672, "4, 2, 0"}, {500, 675, "4, 8, 0"}, {710, 715, "5, 4, 0"}, {750, 715, "5, 6, 0"},
};

const stversion astMacVersion[] = {
    {440, 544, "3, 9, 0"}, {450, 642, "3, 9, 0"}, {500, 656, "3, 9, 0"}, {503, 666, "3, 9, 0"}, {543, 670, "3, 9, 0"},
    {551, 672, "3, 9, 0"}, {570, 672, "4, 0, 0"}, {585, 672, "4, 1, 9"}, {600, 672, "4, 2, 0"}, {610, 672, "4, 3, 0"},
    {640, 672, "4, 3, 1"}, {650, 675, "4, 5, 0"}, {670, 675, "4, 7, 0"}, {700, 675, "5, 0, 0"}, {751, 675, "5, 2, 0"},
    {800, 715, "5, 5, 0"}, {810, 715, "6, 0, 0"}, {820, 715, "6, 1, 0"}, {860, 715, "6, 3, 0"}, {900, 715, "7, 0, 0"},
    {910, 715, "7, 1, 0"}, {930, 715, "7, 2, 0"}, {932, 715, "7, 2, 1"},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

int16_t CMlInformation::ParseVersionText(const std::string& strVersion) {
    // Releases before 10 are written with one digit before the point, and
    // their number is simply their first three digits ("v3.5.1" 351).
    size_t pos = 0;
    while (pos < strVersion.size() && !isDigit(strVersion[pos])) ++pos;
    long major = 0;
    size_t majorDigits = 0;
    const size_t majorStart = pos;
    while (pos < strVersion.size() && isDigit(strVersion[pos])) {
        // The value stops growing once it reaches six digits, so a long run of digits cannot
        // overflow, while majorDigits still counts them all.
        if (major < 100000) major = major * 10 + (strVersion[pos] - '0');
        ++majorDigits;
        ++pos;
    }
    const bool hasPoint = pos + 1 < strVersion.size() && strVersion[pos] == '.' && isDigit(strVersion[pos + 1]);
    // "10.2" and a bare "10" take this branch and give 1020 and 1000. "933" has three digits and
    // no point, so it goes on to the three-digit reading below.
    if (majorDigits >= 2 && (hasPoint || majorDigits == 2)) {
        int minor = 0;
        int minorDigits = 0;
        // Points between the digits are skipped, so "10.2.1" gives minor 21; any other character
        // ends the minor number. A single digit is then padded: 2 becomes 20.
        for (size_t i = pos; i < strVersion.size() && minorDigits < 2; ++i) {
            if (isDigit(strVersion[i])) {
                minor = minor * 10 + (strVersion[i] - '0');
                ++minorDigits;
            } else if (strVersion[i] != '.') {
                break;
            }
        }
        while (minorDigits++ < 2) minor *= 10;
        const long number = major * 100 + minor;
        // The result has to fit 16 bits: "400.0" would be 40000 and is cut to 32767.
        return static_cast<int16_t>(number > 32767 ? 32767 : number);
    }
    // Reads again from the first digit, so the major digit counts as one of the three: "v5.6"
    // gives 56, padded to 560. A text without digits gives 0.
    int number = 0;
    int digits = 0;
    for (size_t i = majorStart; i < strVersion.size() && digits < 3; ++i)
        if (isDigit(strVersion[i])) {
            number = number * 10 + (strVersion[i] - '0');
            ++digits;
        }
    while (digits++ < 3) number *= 10;
    return static_cast<int16_t>(number);
}

// The platform, text and number stay stored even when the result is false.
bool CMlInformation::SetVersion(int iPlatform, const std::string& strVersion) {
    m_iPlatform = static_cast<int16_t>(iPlatform);
    m_strVersion = strVersion;
    m_iVersionNumber = ParseVersionText(strVersion);
    return CheckVersion();
}

bool CMlInformation::SetVersionNumber(int iPlatform, int iVersion) {
    m_iPlatform = static_cast<int16_t>(iPlatform);
    // Limiting the number first keeps it within int16_t and keeps the digit arithmetic below from
    // going negative.
    if (iVersion < 0) iVersion = 0;
    if (iVersion > 32767) iVersion = 32767;
    m_iVersionNumber = static_cast<int16_t>(iVersion);
    // "3.7.1" for the early Windows releases, "9.33" for the others.
    m_strVersion = std::to_string(iVersion / 100);
    if (iPlatform == 0 && iVersion < 372) {
        m_strVersion += '.';
        m_strVersion += char('0' + iVersion / 10 % 10);
        m_strVersion += '.';
        m_strVersion += char('0' + iVersion % 10);
    } else {
        // The minor part always has two digits, so ParseVersionText reads the text back to the
        // same number: 1020 becomes "10.20".
        m_strVersion += '.';
        m_strVersion += char('0' + iVersion % 100 / 10);
        m_strVersion += char('0' + iVersion % 10);
    }
    return CheckVersion();
}

bool CMlInformation::CheckVersion() {
    // Cleared first, so that a release older than the whole table leaves -1 and an empty text, not
    // the values of an earlier call.
    m_iMaxSymbol = -1;
    m_strConverterVersion.clear();
    const stversion* table = m_iPlatform == 0 ? astWinVersion : astMacVersion;
    const int count = m_iPlatform == 0 ? GetWinVersionCount() : GetMacVersionCount();
    // The last row of a release at or before this one.
    int chosen = -1;
    // Mac 920 lies between rows and takes the one for 910; a release beyond the last row takes the
    // last row.
    for (int i = 0; i < count; ++i)
        if (table[i].iVersion <= m_iVersionNumber) chosen = i;
    if (chosen >= 0) {
        m_iMaxSymbol = table[chosen].iMaxSymbol;
        m_strConverterVersion = table[chosen].szVersion;
    }
    return m_iMaxSymbol != -1;
}

// The result refers to storage shared by all objects on the thread. A later call, even on another
// object, may rewrite it, so a caller that needs it longer must copy it.
const std::string& CMlInformation::QnfBlock(const st_import_param&) const {
    // The local time is worked out once a second, not for every document,
    // and the block is written again only when the time or the creator
    // changed.
    thread_local std::time_t dated = -1;
    thread_local char date[96];
    thread_local std::string block;
    thread_local int16_t blockPlatform = -1;
    thread_local std::string blockVersion;
    const std::time_t now = std::time(nullptr);
    if (now != dated) {
        std::tm local{};
        localtime_r(&now, &local);
        std::snprintf(date, sizeof date, "%d, %d, %d, %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                      local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
        dated = now;
        // Emptying the block forces the rewrite below, which puts in the new date.
        block.clear();
    }
    if (block.empty() || blockPlatform != m_iPlatform || blockVersion != m_strVersion) {
        block.clear();
        block += "\\INFORMATION\n{\n\\CREATOR(Quillnote QNF converter ";
        block += m_iPlatform == 0 ? "Win" : "Mac";
        block += " v";
        block += m_strVersion;
        block += ")\n\\DATE(";
        block += date;
        block += ")\n";
        if (m_iPlatform == 1) block += "\\WINLOC(100,100,600,800)\n";
        block += "\\EXPLAIN()\n}\n";
        // Remembers whom the block was written for, so that an object with another platform or
        // version does not get this one.
        blockPlatform = m_iPlatform;
        blockVersion = m_strVersion;
    }
    return block;
}

int CMlInformation::GetWinVersionCount() { return static_cast<int>(std::size(astWinVersion)); }
// The index is not checked; it must be from 0 to GetWinVersionCount() - 1.
const stversion& CMlInformation::GetWinVersion(int index) { return astWinVersion[index]; }
int CMlInformation::GetMacVersionCount() { return static_cast<int>(std::size(astMacVersion)); }
const stversion& CMlInformation::GetMacVersion(int index) { return astMacVersion[index]; }
