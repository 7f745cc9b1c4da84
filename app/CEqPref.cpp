/*
 * Keeps the user's settings in memory in step with a preference file in which each setting is one
 * resource, keyed by a type and an id. A single table of rows pairs each setting with a function
 * that reads its bytes and one that gives them back, so loading, factory reset, writing, key
 * listing and change detection are all loops over that table. Opening comes first and only decides
 * whether a file can be used; reading then fills every row, from the file or with factory values,
 * and publishes the result to the model. The settings are static, so all instances share them.
 */
#include "app/CEqPref.h"
#include "app/DamagedFiles.h"
#include "app/Settings.h"
#include "app/StoredTableBounds.h"
#include "app/UserColourFile.h"
#include "app/UserDataFolder.h"
#include "app/UserLists.h"

#include "foundation/Alerts.h"
#include "foundation/HUnit.h"
#include "foundation/ResourceFlippers.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using qn::res::Resource;
using qn::res::ResourceFile;

namespace {

// Written in front of every table resource and compared on reading. Changing it makes every table
// already stored read as its factory value.
constexpr std::uint32_t kTableFormatWord = 71;
// Highest accepted value, so alignments run from 0 to 5. A stored 6 is replaced by the row's
// fallback and not lowered to 5.
constexpr std::uint8_t kMaxAlignment = 5;
// Script shifts are held within -100 to 100 by clampShifts.
constexpr std::int16_t kMaxScriptShift = 100;
constexpr std::uint8_t kMaxViewRate = 10;
constexpr std::uint8_t kMaxSizeInfoUnit = 5;
constexpr short kMsgPrefCreateFailed = 15;
constexpr short kMsgPrefOpenFailed = 16;
constexpr short kMsgPrefReadOnly = 18;
// The message list that the numbers above index, passed with each of them to NoteAlertToUser.
constexpr short kPrefMessages = 201;

// Settings are stored as raw memory. Another HUnit size would change the size of any table holding
// one, and the exact size check in `table` would then turn stored copies down in favour of the
// factory table.
static_assert(sizeof(HUnit) == 6, "an HUnit is stored as 6 bytes");

// Takes exactly four characters and the terminating zero, so a type of another length does not
// compile. Shorter types need their padding written out, as in "fnt ".
constexpr FourCharCode T(const char (&c)[5]) { return qn_fourcc(c); }

// ---- one setting = one resource ----
//
// `read` gets the resource's bytes in the machine's order (or null when the
// resource is missing) and sets the setting, falling back to its factory
// value; `write` gives the bytes to store, or nothing when the resource is
// left out of the file (presence flags at their defaults, alignments the
// document writes itself).
struct Row {
    // Type and id together form the key. The same type serves two settings under different ids for
    // 'tspl', 'Sbsv' and 'rmWN', so the type alone does not find a row.
    FourCharCode type;
    std::int16_t id;
    // Given to the file only when the resource is added; an update by setData passes no name.
    // Names need not be unique, since three rows are called "kosp".
    const char* name;
    std::function<void(const std::vector<unsigned char>* data)> read;
    std::function<bool(std::vector<unsigned char>& out)> write;
};

// Copies the object's memory as it stands, so V has to be trivially copyable and hold no pointers
// that matter after a restart.
template <typename V>
std::vector<unsigned char> bytesOf(const V& v) {
    std::vector<unsigned char> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

// A value held as its own bytes in the machine's order, exact size only.
template <typename V>
Row plain(FourCharCode type, std::int16_t id, const char* name, V& value, V factory, std::function<void(V&)> fix = {}) {
    // The setting is captured by reference and the factory value by copy. The rows live until the
    // program ends, so `value` has to be a static object.
    return Row{type, id, name,
               [&value, factory, fix](const std::vector<unsigned char>* d) {
                   // A resource of any other length is ignored as a whole, never copied in part.
                   // If the size of V changes, older files fall back to the factory value for this
                   // setting.
                   if (d && d->size() == sizeof(V))
                       std::memcpy(&value, d->data(), sizeof(V));
                   else
                       value = factory;
                   // Runs on both paths, so the factory value has to pass `fix` as well.
                   if (fix) fix(value);
               },
               [&value](std::vector<unsigned char>& out) {
                   out = bytesOf(value);
                   return true;
               }};
}

// A byte setting with an accepted range, both ends included. An out-of-range value becomes the
// factory value, not the nearest limit: with factory 3 and range 0 to 5, a stored 9 reads as 3.
Row byteLimited(FourCharCode type, std::int16_t id, const char* name, std::uint8_t& value, std::uint8_t factory,
                std::uint8_t lo, std::uint8_t hi) {
    return plain<std::uint8_t>(type, id, name, value, factory, [factory, lo, hi](std::uint8_t& v) {
        if (v < lo || v > hi) v = factory;
    });
}

// Only the resource's presence counts: present means `whenPresent`.
Row presence(FourCharCode type, std::int16_t id, const char* name, std::uint8_t& value, std::uint8_t whenPresent,
             std::uint8_t whenAbsent) {
    return Row{type, id, name,
               [&value, whenPresent, whenAbsent](const std::vector<unsigned char>* d) {
                   // The stored bytes are not looked at, so even an empty resource counts as
                   // present.
                   value = d ? whenPresent : whenAbsent;
               },
               [&value, whenPresent](std::vector<unsigned char>& out) {
                   // False tells WriteAll to remove the resource, which then reads back as
                   // `whenPresent`'s opposite, `whenAbsent`.
                   if (value != whenPresent) return false;
                   out = {whenPresent};
                   return true;
               }};
}

// A table resource: the format word 71, then `size` bytes of the table.
Row table(FourCharCode type, std::int16_t id, const char* name, void* tbl, std::size_t size, const void* factory,
          std::function<void()> after = {}) {
    // Both pointers are kept, not the memory behind them, so `tbl` and `factory` must outlive the
    // rows.
    return Row{type, id, name,
               [tbl, size, factory, after](const std::vector<unsigned char>* d) {
                   std::uint32_t word = 0;
                   // The size is checked before the word is copied, so a short resource is never
                   // read past its end. For a 2-byte index the resource has to be exactly 6 bytes
                   // long.
                   if (d && d->size() == 4 + size && (std::memcpy(&word, d->data(), 4), word == kTableFormatWord))
                       std::memcpy(tbl, d->data() + 4, size);
                   else
                       std::memcpy(tbl, factory, size);
                   // Runs after a factory copy too, so the table is settled whichever way it was
                   // filled.
                   if (after) after();
               },
               [tbl, size](std::vector<unsigned char>& out) {
                   out.assign(4 + size, 0);
                   std::uint32_t word = kTableFormatWord;
                   std::memcpy(out.data(), &word, 4);
                   std::memcpy(out.data() + 4, tbl, size);
                   return true;
               }};
}

// 'veca' and 'NoUc': the format word (machine order) and a flag; only presence counts.
Row flagTable(FourCharCode type, const char* name, std::uint16_t& value, std::uint16_t whenPresent,
              std::uint16_t whenAbsent) {
    return Row{type, kPrefID, name,
               [&value, whenPresent, whenAbsent](const std::vector<unsigned char>* d) {
                   value = d ? whenPresent : whenAbsent;
               },
               [&value, whenAbsent](std::vector<unsigned char>& out) {
                   // Compared with `whenAbsent`, unlike in `presence`: any other value is stored,
                   // and it reads back as `whenPresent`.
                   if (value == whenAbsent) return false;
                   out.assign(5, 0);
                   std::uint32_t word = kTableFormatWord;
                   std::memcpy(out.data(), &word, 4);
                   out[4] = 1;
                   return true;
               }};
}

// 'arrR' and 'arrL': the format word, the arrow head (16-bit count and
// ratio, 32-bit width and height, 4 bytes not read) and its five points; a
// head out of bounds is the factory head.
Row arrow(FourCharCode type, const char* name, GLYPH& glyph, GLYPH_POINT (&points)[EQ_ARROW_POINTS],
          const GLYPH& factory, const GLYPH_POINT (&factoryPoints)[EQ_ARROW_POINTS]) {
    // The five points start at byte 20: 4 for the format word and 16 for the head.
    constexpr std::size_t kHead = 4, kGlyph = 16, kSize = kHead + kGlyph + sizeof points;
    return Row{type, kPrefID, name,
               [&glyph, &points, &factory, &factoryPoints](const std::vector<unsigned char>* d) {
                   std::uint32_t word = 0;
                   if (d && d->size() == kSize && (std::memcpy(&word, d->data(), 4), word == kTableFormatWord)) {
                       // Within the resource the count is at bytes 4 to 5, the ratio at 6 to 7,
                       // the width at 8 to 11 and the height at 12 to 15. Bytes 16 to 19 are
                       // skipped, and the points follow from 20.
                       const unsigned char* g = d->data() + kHead;
                       std::memcpy(&glyph.m_PointCount, g, 2);
                       std::memcpy(&glyph.m_Ratio, g + 2, 2);
                       std::memcpy(&glyph.m_Width, g + 4, 4);
                       std::memcpy(&glyph.m_Height, g + 8, 4);
                       std::memcpy(points, g + kGlyph, sizeof points);
                   } else {
                       glyph = factory;
                       std::memcpy(points, factoryPoints, sizeof points);
                   }
                   // Called for a stored head and a factory head alike; the factory head is passed
                   // along as the one to fall back on.
                   SettleArrowHead(glyph, points, factory, factoryPoints);
               },
               [&glyph, &points](std::vector<unsigned char>& out) {
                   // Zero-filling first gives the four unused head bytes a fixed value. Otherwise
                   // equal arrows could give different bytes, and the comparisons in WriteAll and
                   // SaveIfChanged would report a change.
                   out.assign(kSize, 0);
                   std::uint32_t word = kTableFormatWord;
                   std::memcpy(out.data(), &word, 4);
                   unsigned char* g = out.data() + kHead;
                   std::memcpy(g, &glyph.m_PointCount, 2);
                   std::memcpy(g + 2, &glyph.m_Ratio, 2);
                   std::memcpy(g + 4, &glyph.m_Width, 4);
                   std::memcpy(g + 8, &glyph.m_Height, 4);
                   std::memcpy(g + kGlyph, points, sizeof points);
                   return true;
               }};
}

// Moves each shift to the nearest limit on its own: {150, -130, 20} becomes {100, -100, 20}.
void clampShifts(std::array<std::int16_t, 3>& a) {
    for (auto& v : a) v = std::int16_t(std::clamp<int>(v, -kMaxScriptShift, kMaxScriptShift));
}

// Builds the table on the first call and hands out the same one afterwards. To store another
// setting, add a row here: reading, factory reset, writing and change detection pick it up without
// further code.
std::vector<Row>& rows() {
    static std::vector<Row> r = [] {
        using P = CEqPref;
        std::vector<Row> v;
        // Group 1: the engine's default tables.
        static const STYLE_TABLE* factoryStyles = CEqn::m_FactoryEqDefineStyleTbl;
        v.push_back(table(T("styl"), kPrefID, "Style", CEqn::m_DefaultEqDefineStyleTbl,
                          sizeof CEqn::m_DefaultEqDefineStyleTbl, factoryStyles, [] {
                              // A font name's length byte can never run past its 64-byte cell.
                              for (auto& row : CEqn::m_DefaultEqDefineStyleTbl)
                                  if (row.m_FontName[0] >= sizeof row.m_FontName)
                                      row.m_FontName[0] = sizeof row.m_FontName - 1;
                          }));
        v.push_back(table(T("size"), kPrefID, "Size", CEqn::m_DefaultEqDefineSizeTbl,
                          sizeof CEqn::m_DefaultEqDefineSizeTbl, CEqn::m_FactoryEqDefineSizeTbl,
                          SettleDefaultSizeTable));
        v.push_back(table(T("spac"), kPrefID, "Space", CEqn::m_DefaultEqDefineSpaceTbl,
                          sizeof CEqn::m_DefaultEqDefineSpaceTbl, CEqn::m_FactoryEqDefineSpaceTbl,
                          SettleDefaultSpaceTable));
        v.push_back(table(T("gapr"), kPrefID, "Gap Rule table", CEqn::m_DefaultEqRelationTbl,
                          sizeof CEqn::m_DefaultEqRelationTbl, CEqn::m_FactoryEqRelationTbl));
        v.push_back(arrow(T("arrR"), "Right Arrow table", CEqn::m_DefaultRightArrowGlyph,
                          CEqn::m_DefaultRightArrowGlyphTbl, CEqn::m_FactoryRightArrowGlyph,
                          CEqn::m_FactoryRightArrowGlyphTbl));
        v.push_back(arrow(T("arrL"), "Left Arrow table", CEqn::m_DefaultLeftArrowGlyph,
                          CEqn::m_DefaultLeftArrowGlyphTbl, CEqn::m_FactoryLeftArrowGlyph,
                          CEqn::m_FactoryLeftArrowGlyphTbl));
        // `table` keeps the address of its factory data, so these copies are static. Plain locals
        // would be gone by the time a row is read.
        static std::uint16_t factorySum = CEqn::m_FactorySumSymbolIdx, factoryInt = CEqn::m_FactoryIntSymbolIdx;
        v.push_back(table(T("symx"), kPrefID, "Sum symbol index", &CEqn::m_DefaultSumSymbolIdx, 2, &factorySum));
        v.push_back(table(T("intx"), kPrefID, "Integral symbol index", &CEqn::m_DefaultIntSymbolIdx, 2, &factoryInt));
        // The two flags work in opposite directions. A stored 'veca' means 0 and a missing one 1,
        // while a stored 'NoUc' means 1 and a missing one 0.
        v.push_back(flagTable(T("veca"), "Use Glyph for Vector Accents", CEqn::m_DefaultUseGlyphVectorAccent, 0, 1));
        v.push_back(flagTable(T("NoUc"), "No Uppercase Variable for Word", CEqn::m_Default_noUCVariableForWord, 1, 0));
        // Stored under kPrefID2, unlike the other tables of this group.
        v.push_back(table(T("fnt "), kPrefID2, "Font table", CEqn::m_DefaultEqFontTbl, sizeof CEqn::m_DefaultEqFontTbl,
                          CEqn::m_FactoryEqFontTbl, [] {
                              for (auto& name : CEqn::m_DefaultEqFontTbl) {
                                  // A name's length byte can never run past its 64-byte cell.
                                  if (name[0] >= EQ_FONT_CELL) name[0] = EQ_FONT_CELL - 1;
                                  // Comes after the length fix, so the call gets a name whose
                                  // length byte is within its cell.
                                  CEqn::FIX_VARF_FONT_NAME(name);
                              }
                          }));
        // Group 2: window places and alignments.
        v.push_back(plain(T("tspl"), kPrefID, "ttol", P::sTemTOWinList, {}));
        v.push_back(plain(T("tspl"), kPrefID2, "stol", P::sSymTOWinList, {}));
        v.push_back(plain(T("mtbl"), kPrefID, "main toolbar loc", P::sMainToolbarLocation, {}));
        v.push_back(plain(T("uiml"), kPrefID, "uiml", P::sUserToolbarLocation, {}));
        v.push_back(plain(T("mcpl"), kPrefID, "mcpl", P::sMathClipWinLocation, {}));
        // The type is spelled out because a literal such as 1 would be deduced as int and clash
        // with the byte setting.
        v.push_back(plain<std::uint8_t>(T("mcdc"), kPrefID, "mcdc", P::sMathClipWinShowMoreInfo, 1));
        v.push_back(plain(T("clwl"), kPrefID, "clwl", P::sColorWindowLocation, {}));
        v.push_back(plain(T("nudg"), kPrefID, "Nudge window", P::sNudgeWindowLocation, {}));
        v.push_back(plain(T("szlc"), kPrefID, "Size Info window", P::sSizeWindowLocation, {}));
        // The torn-off palettes entry is set to 1 after every read, whatever the file holds; the
        // other entries keep their stored state. The std::function is written out because V cannot
        // be deduced from a bare lambda.
        v.push_back(plain(T("flst"), kPrefID, "flst", P::sFloatWinState, {1, 1, 1, 1, 1, 1, 1},
                          std::function<void(std::array<std::uint8_t, kFloatWindowCount>&)>(
                              [](auto& s) { s[kFloatTornOffPalettes] = 1; })));
        v.push_back(plain(T("prLC"), kPrefID, "Pref Location", P::sPrefWinLocation, {}));
        // The range 0 to 255 covers every byte, so here and in the next row only a missing or
        // wrongly sized resource gives the factory value.
        v.push_back(byteLimited(T("sqrt"), kPrefID, "sqrt default alignment", P::sRootAlignDefault, 0, 0, 255));
        v.push_back(byteLimited(T("lgOP"), kPrefID, "Large OP default alignment", P::sLargeOpAlignDefault, 0, 0, 255));
        v.push_back(
            byteLimited(T("fnce"), kPrefID, "fence default alignment", P::sFenceAlignDefault, 3, 0, kMaxAlignment));
        v.push_back(byteLimited(T("fncV"), kPrefID, "fence default alignment VLine", P::sFenceAlignDefaultVLine, 0, 0,
                                kMaxAlignment));
        // Each of the three alignments is checked on its own: {2, 9, 5} reads as {2, 0, 5}.
        v.push_back(plain(T("sbal"), kPrefID, "ScriptBox Alignment", P::sScriptBoxAlignDefault, {0, 0, 0},
                          std::function<void(std::array<std::uint8_t, 3>&)>([](auto& a) {
                              for (auto& b : a)
                                  if (b > kMaxAlignment) b = 0;
                          })));
        v.push_back(plain(T("Sbsv"), kPrefID, "SuperScriptBox Center Shift value",
                          P::sScriptBoxBaseShiftDefaultValueSuper, {0, 0, 0},
                          std::function<void(std::array<std::int16_t, 3>&)>(clampShifts)));
        v.push_back(plain(T("Sbsv"), kPrefID2, "SubScriptBox Center Shift value", P::sScriptBoxBaseShiftDefaultValueSub,
                          {20, 20, 20}, std::function<void(std::array<std::int16_t, 3>&)>(clampShifts)));
        v.push_back(plain(T("ewLC"), kPrefID, "New Win Location", P::sNewWinLocation, {}));
        v.push_back(plain<std::uint8_t>(T("rmWN"), kPrefID, "Remember editor window loc", P::sRemberWinLoc, 0));
        v.push_back(plain<std::uint8_t>(T("rmWN"), kPrefID2, "Remember editor window size", P::sRemberWinSize, 0));
        // Group 3: one- and two-byte options.
        v.push_back(plain<std::uint8_t>(T("kosp"), kPrefID, "kosp", P::sKindOfSpace, 5));
        v.push_back(plain<std::uint8_t>(T("kos1"), kPrefID, "kosp", P::sKindOfSpace_Shift, 6));
        v.push_back(plain<std::uint8_t>(T("kos2"), kPrefID, "kosp", P::sKindOfSpace_Ctrl, 0));
        // A stored 0 or 11 reads as 4, since only 1 to 10 are accepted.
        v.push_back(byteLimited(T("vrst"), kPrefID, "vrst 6.05 or newer", P::sViewRateStatus, 4, 1, kMaxViewRate));
        // One function serves both rates. It also runs on kDefaultPictureRate when nothing usable
        // is stored.
        const std::function<void(std::int16_t&)> boundRate = [](std::int16_t& r) { r = BoundPictureRate(r); };
        v.push_back(
            plain<std::int16_t>(T("CpRt"), kPrefID, "Copy Rate", P::sCopyRateStatus, kDefaultPictureRate, boundRate));
        v.push_back(plain<std::int16_t>(T("ExRt"), kPrefID, "Export Rate", P::sExportRateStatus, kDefaultPictureRate,
                                        boundRate));
        v.push_back(plain<std::uint8_t>(T("gbst"), kPrefID, "gbst", P::sGroupButtonsStatus, 1));
        v.push_back(plain<std::uint8_t>(T("tbst"), kPrefID, "tbst", P::sToolbarStatus, 0));
        v.push_back(plain<std::uint8_t>(T("atrc"), kPrefID, "Auto Recovery", P::sAutoRecoveryON, 1));
        v.push_back(plain<std::uint8_t>(T("mgky"), kPrefID, "Zippy Key", P::sZippyShortcutKeyON, 1));
        v.push_back(plain<std::uint8_t>(T("csrm"), kPrefID, "Cursor Move Order Pref", P::sCursorMove, 1));
        v.push_back(plain<std::uint8_t>(T("szut"), kPrefID, "Font Size Unit", P::sPreferredFontSizeUnit, 2));
        v.push_back(plain<std::int16_t>(T("atSt"), kPrefID, "Auto style handle", P::sAutoApplyStyle, 31));
        v.push_back(plain<std::int16_t>(T("ffaM"), kPrefID, "Font Family sub menu option", P::sFontMenuOption, 0));
        v.push_back(plain<std::uint8_t>(T("dmbh"), kPrefID, "Default Min. box height", P::sMinBoxHeight, 1));
        v.push_back(plain<std::uint8_t>(T("alff"), kPrefID, "Default File format alert", P::sAlertDifferentFormat, 0));
        v.push_back(plain<std::uint8_t>(T("kpsl"), kPrefID, "Default Keeping Seleting", P::sKeepSelection, 1));
        v.push_back(plain<std::uint8_t>(T("ckmF"), kPrefID, "Check missing font", P::sCheckMissingFonts, 1));
        v.push_back(presence(T("spAS"), kPrefID, "AutoSave when Suspended", P::sAutoSaveWhenSuspended, 1, 0));
        // Works the other way round from the row above: the resource is in the file only while the
        // setting is 0, and a file without it reads as 1.
        v.push_back(presence(T("chUp"), kPrefID, "Auto Check Update", P::sCheckUpdate, 0, 1));
        v.push_back(byteLimited(T("sziu"), kPrefID, "Equation Size Info Unit", P::sPreferredSizeInfoUnit, 2, 0,
                                kMaxSizeInfoUnit));
        v.push_back(plain<std::uint8_t>(T("AntA"), kPrefID, "Turn Off AntiAlias", P::sTurnOffAntiAlias, 0));
        return v;
    }();
    return r;
}

// Whether the preference file may not be replaced.  The file writer refuses a
// file without write permission even to a user who may write any file (root),
// so such a file is read-only here too.
bool mayNotWrite(const fs::path& file) {
    // For a file that does not exist, access fails and the answer is true, so this is asked only
    // after a successful load. The folder must be writable as well as the file. Of the mode bits,
    // 0444 & 0222 is 0 and counts as read-only, while 0644 & 0222 leaves 0200 and does not.
    struct stat st {};
    return ::access(file.c_str(), W_OK) != 0 || ::access(file.parent_path().c_str(), W_OK) != 0 ||
           (::stat(file.c_str(), &st) == 0 && (st.st_mode & 0222) == 0);
}

// The alignments the document window writes itself when the user sets them.
bool writtenByDocument(FourCharCode type) {
    // WriteAll skips these four types, though they are read and reset like all the others.
    return type == T("sqrt") || type == T("lgOP") || type == T("fnce") || type == T("fncV");
}

} // namespace

// ---- CPreference ----

CPreference::CPreference(fs::path folder, std::string name, FourCharCode creator)
    : mName(std::move(name)), mCreator(creator) {
    // Done in the constructor, ahead of any load of a file by Open_Preference.
    ResourceFlippersInstaller::ensureInstalled();
    // With no folder or no name the path stays empty, Open_Preference returns false, and the
    // settings live in memory only.
    if (!folder.empty() && !mName.empty()) mPath = folder / mName;
}

// Ends in one of four ways: an existing file is loaded, a missing one is noted for a later write,
// a damaged one is set aside and replaced, or no file can be used. In the last case it returns
// false, and Read_Preference gives every setting its factory value.
bool CPreference::Open_Preference() {
    if (mPath.empty()) return false;
    std::error_code ec;
    // The error is not examined here. If the folder could not be made, the access check on a first
    // start fails and the user is told then.
    fs::create_directories(mPath.parent_path(), ec);
    int16_t err = mFile.load(mPath);
    if (err == qn::res::noErr) {
        mOpen = true;
        // A file we may not write is read all the same; its changes stay in memory.
        mReadOnly = mayNotWrite(mPath);
        // The file still counts as open, so its settings are read; Write_Preference is what
        // refuses to save.
        if (mReadOnly) NoteAlertToUser(kPrefMessages, kMsgPrefReadOnly);
        return true;
    }
    if (err == qn::res::fnfErr) {
        // A first start: the folder must take the file, which is written
        // with every setting once the start is over (WriteMissingFile), so
        // that the first window waits for no write to the disk.
        mFile = ResourceFile();
        mFile.setPath(mPath);
        if (::access(mPath.parent_path().c_str(), W_OK) != 0) {
            NoteAlertToUser(kPrefMessages, kMsgPrefCreateFailed);
            mName.clear();
            return false;
        }
        mOpen = true;
        // Makes Write_Preference save even if the file object reports no change, and selects the
        // "create failed" message should that save fail.
        mMissing = true;
        return true;
    }
    // A damaged file: keep it aside for the user, start again with factory values.
    const std::optional<fs::path> aside = KeepDamagedFileAside(mPath);
    mFile = ResourceFile();
    mFile.setPath(mPath);
    // If no copy could be put aside, the save is not attempted, so the damaged file is not
    // overwritten by an empty one.
    mOpen = aside && mFile.save(mPath) == qn::res::noErr;
    if (mOpen)
        TellDamagedFileKeptAside(mPath, "it is damaged", *aside, kPrefMessages, kMsgPrefKeptAside);
    else
        NoteAlertToUser(kPrefMessages, kMsgPrefOpenFailed);
    return mOpen;
}

// Returns true at once when no first file is owed. A successful write clears mMissing, so repeated
// calls do no harm, and a failed one leaves it set for another try.
bool CPreference::WriteMissingFile() { return !mMissing || Write_Preference(); }

// ---- CEqPref ----

fs::path CEqPref::DefaultFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path is accepted; a relative or empty value falls through to HOME. With
    // XDG_CONFIG_HOME set to /data/cfg the result is /data/cfg/quillnote.
    if (xdg && xdg[0] == '/') return fs::path(xdg) / "quillnote";
    const char* home = std::getenv("HOME");
    // Without an absolute HOME the result is an empty path, which leaves the preferences without a
    // file.
    return home && home[0] == '/' ? fs::path(home) / ".config" / "quillnote" : fs::path();
}

// Open_Preference has to come before Read_Preference, which looks into the file only when mOpen is
// set. The settings get valid values even if opening fails.
CEqPref::CEqPref(const fs::path& folder)
    : CPreference(folder.empty() ? DefaultFolder() : folder, kPrefFileName, kAppCreator) {
    sPrefWinLocation = Rect{0, 0, 0, 0};
    sNewWinLocation = Rect{0, 0, 0, 0};
    Open_Preference();
    Read_Preference();
    // The palette-button hot keys and the macros have their own storage.
    LoadUserLists(g_qnUserDataPath);
    // The user's colours have a file of their own in the user data folder.
    ReadUserColourFile(g_qnUserDataPath, CEqn::UserDefinedColorTable());
    // The starting point for SaveIfChanged, taken after reading. Values corrected while reading
    // are already in it, so a correction alone does not count as a change by the user.
    mLastWritten = SettingsImage();
    // These four settings have no row in the table, so they start from the same values each time
    // and are not kept in the file.
    sNumberOfUndoRedo = 999;
    sPrefWinTab = 1;
    sShowOlderFormatAlert = 1;
    sShowNewerFormatAlert = 1;
}

// The result of Write_Preference is not used: the lists and colours have their own storage and are
// written whether or not the preference file can be.
CEqPref::~CEqPref() {
    SaveUserLists(g_qnUserDataPath);
    Write_Preference();
    // Written even when the preference file is read-only.
    WriteUserColourFile(g_qnUserDataPath, CEqn::UserDefinedColorTable());
}

void CEqPref::SetFactorySettings() {
    // A null pointer stands for a missing resource, so a reset takes the same path as a setting
    // absent from the file, corrections included. Only memory changes; the file follows at the
    // next write.
    for (const Row& r : rows()) r.read(nullptr);
    PublishModelPrefs();
}

void CEqPref::PublishModelPrefs() { qn_settings::PublishAll(); }

bool CEqPref::Read_Preference() {
    for (const Row& r : rows()) {
        // The pointer goes into the data held by mFile and is used only during the read call,
        // which copies what it needs.
        const Resource* res = mOpen ? mFile.find(r.type, r.id) : nullptr;
        r.read(res ? &res->data : nullptr);
    }
    // Has to follow the loop, so that the model gets the complete new set and not a mixture of old
    // and new values.
    PublishModelPrefs();
    // Tells whether a file was in use, not whether any setting was found in it.
    return mOpen;
}

// Brings the resources in `file` up to date without saving to disk. It touches only resources that
// differ, so an unchanged set of settings leaves the file unmarked and Write_Preference can skip
// the save. Resources whose keys are in no row are left alone.
void CEqPref::WriteAll(ResourceFile& file) {
    for (const Row& r : rows()) {
        if (writtenByDocument(r.type)) continue; // left as the file holds them
        std::vector<unsigned char> bytes;
        bool present = r.write(bytes);
        // An all-zero window list is removed instead of stored. Reading the missing resource gives
        // the empty list again, so nothing is lost.
        if (r.type == T("tspl") && std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; }))
            present = false; // no torn-off palette to remember
        const Resource* old = file.find(r.type, r.id);
        if (!present) {
            if (old) file.remove(r.type, r.id);
        } else if (!old) {
            file.add(r.type, r.id, r.name, std::move(bytes));
        } else if (old->data != bytes) {
            file.setData(r.type, r.id, std::move(bytes));
        }
    }
}

// Gives one "type/id" string for each row, including the four alignments that WriteAll skips.
std::vector<std::string> CEqPref::StoredKeys() {
    std::vector<std::string> out;
    for (const Row& r : rows()) {
        std::string key;
        // Takes the type apart from its highest byte down: 0x7374796C gives 's', 't', 'y', 'l'.
        // Padding is kept, so "fnt " has its space before the slash.
        for (int shift = 24; shift >= 0; shift -= 8) key += char((r.type >> shift) & 0xFF);
        out.push_back(key + "/" + std::to_string(r.id));
    }
    return out;
}

// A snapshot of the current settings as bytes, for comparison only. It is built in a fresh file
// object, so mFile stays as it is. Unlike WriteAll it includes the four document-written
// alignments and all-zero window lists.
std::vector<unsigned char> CEqPref::SettingsImage() {
    ResourceFile image;
    for (const Row& r : rows()) {
        std::vector<unsigned char> bytes;
        if (r.write(bytes)) image.add(r.type, r.id, r.name, std::move(bytes));
    }
    return image.serialize();
}

bool CEqPref::Write_Preference() {
    if (!mOpen || mReadOnly) return false;
    WriteAll(mFile);
    // With nothing changed this is a success without touching the disk, except on a first start,
    // when the file still has to be created.
    if (!mFile.changed() && !mMissing) return true;
    if (mFile.save(mPath) != qn::res::noErr) {
        // The user is told once per object, while later calls still try to save and still return
        // false.
        if (!mWarnedWrite) {
            mWarnedWrite = true;
            NoteAlertToUser(kPrefMessages, mMissing ? kMsgPrefCreateFailed : kMsgPrefOpenFailed);
        }
        return false;
    }
    mMissing = false;
    return true;
}

// Saves only when the settings differ from the last snapshot. If only a document-written alignment
// changed, Write_Preference has nothing to update and returns true, and the snapshot moves on.
bool CEqPref::SaveIfChanged() {
    std::vector<unsigned char> now = SettingsImage();
    if (now == mLastWritten) return true;
    if (!mOpen || mReadOnly) {
        // The change is taken as seen although it cannot be stored. The first call after it
        // returns false; the next, with the same settings, returns true and does not try again.
        mLastWritten = std::move(now);
        return false;
    }
    bool ok = Write_Preference();
    // After a failed write the old snapshot stays, so the next call finds the difference again and
    // retries.
    if (ok) mLastWritten = std::move(now);
    return ok;
}
