/*
 * Keeps an ordered list of 92-byte colour records and finds them by position, uid, name or look.
 * The records live in m_Colors; m_ByUID is a map from uid to position derived from them, rebuilt
 * by findUID on the first lookup after m_IndexValid was cleared. Code that shifts or bulk-loads
 * records must therefore clear that flag, while a single append may add its own entry instead.
 * Separately, a table records pairs of old and new uids, which last until reset, cleared or
 * replaced by a copy. The searches by value and the web list lookups are plain scans that return
 * the first match.
 */
#include "model/ColorTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// Clears the whole field first, so the bytes after a short name are zero and equal names stay
// equal under the raw memcmp in sameAs. Null text leaves an empty name. A length of 70 is cut to
// 63, which fills name[1] to name[63] exactly. The text must not lie inside c.name, since it is
// wiped before the copy.
void color_set_name(COLOR_UNIT& c, const char* text, size_t len) {
    std::memset(c.name, 0, sizeof c.name);
    if (!text) return;
    if (len > 63) len = 63;
    c.name[0] = static_cast<uint8_t>(len);
    std::memcpy(c.name + 1, text, len);
}

namespace {

// Fills one built-in record; name must be zero-terminated because its length comes from strlen.
// The fourth component is set to 0, with full strength and automatic overprint.
COLOR_UNIT factory(uint32_t uid, const char* name, uint16_t r, uint16_t g, uint16_t b, uint16_t model, uint16_t kind,
                   uint16_t c1, uint16_t c2, uint16_t c3) {
    COLOR_UNIT c{};
    c.uid = uid;
    color_set_name(c, name, std::strlen(name));
    c.rgb[0] = r;
    c.rgb[1] = g;
    c.rgb[2] = b;
    c.model = model;
    c.kind = kind;
    c.components[0] = c1;
    c.components[1] = c2;
    c.components[2] = c3;
    c.components[3] = 0;
    c.strength = 1.0f;
    c.overprint = 1;
    return c;
}

bool names_equal_nocase(const uint8_t* a, const uint8_t* b) {
    // The length bytes are compared first, so one bound serves both names in the loop and a mere
    // prefix doesn't match.
    if (a[0] != b[0]) return false;
    for (unsigned i = 1; i <= a[0]; ++i)
        if (std::tolower(a[i]) != std::tolower(b[i])) return false;
    return true;
}

} // namespace

// Each uid equals its position here, and all lie below kFirstUID (128), so uids handed out by
// append don't collide with them. Channels and components run to 65535, so the half grey is 32767.
const COLOR_UNIT CColorTable::kFactoryColors[9] = {
    factory(0, "Normal Text", 0, 0, 0, 3, 0, 0, 0, 0),
    factory(1, "White", 65535, 65535, 65535, 3, 0, 65535, 0, 0),
    factory(2, "RGB-Red", 65535, 0, 0, 1, 1, 65535, 0, 0),
    factory(3, "RGB-Green", 0, 65535, 0, 1, 1, 0, 65535, 0),
    factory(4, "RGB-Blue", 0, 0, 65535, 1, 1, 0, 0, 65535),
    factory(5, "CMYK-Cyan", 0, 65535, 65535, 2, 1, 65535, 0, 0),
    factory(6, "CMYK-Magenta", 65535, 0, 65535, 2, 1, 0, 65535, 0),
    factory(7, "CMYK-Yellow", 65535, 65535, 0, 2, 1, 0, 0, 65535),
    factory(8, "Gray=50", 32767, 32767, 32767, 3, 0, 32767, 0, 0),
};

// Values are 0xRRGGBB and each number is the position plus one: Aqua is number 3 at position 2.
// Several values appear twice under different names, which is why the search can be resumed from a
// given position.
const CColorTable::WebColor CColorTable::kWebColors[147] = {
    {1, "AliceBlue", 0xF0F8FF},
    {2, "AntiqueWhite", 0xFAEBD7},
    {3, "Aqua", 0x00FFFF},
    {4, "Aquamarine", 0x7FFFD4},
    {5, "Azure", 0xF0FFFF},
    {6, "Beige", 0xF5F5DC},
    {7, "Bisque", 0xFFE4C4},
    {8, "Black", 0x000000},
    {9, "BlanchedAlmond", 0xFFEBCD},
    {10, "Blue", 0x0000FF},
    {11, "BlueViolet", 0x8A2BE2},
    {12, "Brown", 0xA52A2A},
    {13, "BurlyWood", 0xDEB887},
    {14, "CadetBlue", 0x5F9EA0},
    {15, "Chartreuse", 0x7FFF00},
    {16, "Chocolate", 0xD2691E},
    {17, "Coral", 0xFF7F50},
    {18, "CornflowerBlue", 0x6495ED},
    {19, "Cornsilk", 0xFFF8DC},
    {20, "Crimson", 0xDC143C},
    {21, "Cyan", 0x00FFFF},
    {22, "DarkBlue", 0x00008B},
    {23, "DarkCyan", 0x008B8B},
    {24, "DarkGoldenRod", 0xB8860B},
    {25, "DarkGray", 0xA9A9A9},
    {26, "DarkGrey", 0xA9A9A9},
    {27, "DarkGreen", 0x006400},
    {28, "DarkKhaki", 0xBDB76B},
    {29, "DarkMagenta", 0x8B008B},
    {30, "DarkOliveGreen", 0x556B2F},
    {31, "Darkorange", 0xFF8C00},
    {32, "DarkOrchid", 0x9932CC},
    {33, "DarkRed", 0x8B0000},
    {34, "DarkSalmon", 0xE9967A},
    {35, "DarkSeaGreen", 0x8FBC8F},
    {36, "DarkSlateBlue", 0x483D8B},
    {37, "DarkSlateGray", 0x2F4F4F},
    {38, "DarkSlateGrey", 0x2F4F4F},
    {39, "DarkTurquoise", 0x00CED1},
    {40, "DarkViolet", 0x9400D3},
    {41, "DeepPink", 0xFF1493},
    {42, "DeepSkyBlue", 0x00BFFF},
    {43, "DimGray", 0x696969},
    {44, "DimGrey", 0x696969},
    {45, "DodgerBlue", 0x1E90FF},
    {46, "FireBrick", 0xB22222},
    {47, "FloralWhite", 0xFFFAF0},
    {48, "ForestGreen", 0x228B22},
    {49, "Fuchsia", 0xFF00FF},
    {50, "Gainsboro", 0xDCDCDC},
    {51, "GhostWhite", 0xF8F8FF},
    {52, "Gold", 0xFFD700},
    {53, "GoldenRod", 0xDAA520},
    {54, "Gray", 0x808080},
    {55, "Grey", 0x808080},
    {56, "Green", 0x008000},
    {57, "GreenYellow", 0xADFF2F},
    {58, "HoneyDew", 0xF0FFF0},
    {59, "HotPink", 0xFF69B4},
    {60, "IndianRed ", 0xCD5C5C},
    {61, "Indigo ", 0x4B0082},
    {62, "Ivory", 0xFFFFF0},
    {63, "Khaki", 0xF0E68C},
    {64, "Lavender", 0xE6E6FA},
    {65, "LavenderBlush", 0xFFF0F5},
    {66, "LawnGreen", 0x7CFC00},
    {67, "LemonChiffon", 0xFFFACD},
    {68, "LightBlue", 0xADD8E6},
    {69, "LightCoral", 0xF08080},
    {70, "LightCyan", 0xE0FFFF},
    {71, "LightGoldenRodYellow", 0xFAFAD2},
    {72, "LightGray", 0xD3D3D3},
    {73, "LightGrey", 0xD3D3D3},
    {74, "LightGreen", 0x90EE90},
    {75, "LightPink", 0xFFB6C1},
    {76, "LightSalmon", 0xFFA07A},
    {77, "LightSeaGreen", 0x20B2AA},
    {78, "LightSkyBlue", 0x87CEFA},
    {79, "LightSlateGray", 0x778899},
    {80, "LightSlateGrey", 0x778899},
    {81, "LightSteelBlue", 0xB0C4DE},
    {82, "LightYellow", 0xFFFFE0},
    {83, "Lime", 0x00FF00},
    {84, "LimeGreen", 0x32CD32},
    {85, "Linen", 0xFAF0E6},
    {86, "Magenta", 0xFF00FF},
    {87, "Maroon", 0x800000},
    {88, "MediumAquaMarine", 0x66CDAA},
    {89, "MediumBlue", 0x0000CD},
    {90, "MediumOrchid", 0xBA55D3},
    {91, "MediumPurple", 0x9370D8},
    {92, "MediumSeaGreen", 0x3CB371},
    {93, "MediumSlateBlue", 0x7B68EE},
    {94, "MediumSpringGreen", 0x00FA9A},
    {95, "MediumTurquoise", 0x48D1CC},
    {96, "MediumVioletRed", 0xC71585},
    {97, "MidnightBlue", 0x191970},
    {98, "MintCream", 0xF5FFFA},
    {99, "MistyRose", 0xFFE4E1},
    {100, "Moccasin", 0xFFE4B5},
    {101, "NavajoWhite", 0xFFDEAD},
    {102, "Navy", 0x000080},
    {103, "OldLace", 0xFDF5E6},
    {104, "Olive", 0x808000},
    {105, "OliveDrab", 0x6B8E23},
    {106, "Orange", 0xFFA500},
    {107, "OrangeRed", 0xFF4500},
    {108, "Orchid", 0xDA70D6},
    {109, "PaleGoldenRod", 0xEEE8AA},
    {110, "PaleGreen", 0x98FB98},
    {111, "PaleTurquoise", 0xAFEEEE},
    {112, "PaleVioletRed", 0xD87093},
    {113, "PapayaWhip", 0xFFEFD5},
    {114, "PeachPuff", 0xFFDAB9},
    {115, "Peru", 0xCD853F},
    {116, "Pink", 0xFFC0CB},
    {117, "Plum", 0xDDA0DD},
    {118, "PowderBlue", 0xB0E0E6},
    {119, "Purple", 0x800080},
    {120, "Red", 0xFF0000},
    {121, "RosyBrown", 0xBC8F8F},
    {122, "RoyalBlue", 0x4169E1},
    {123, "SaddleBrown", 0x8B4513},
    {124, "Salmon", 0xFA8072},
    {125, "SandyBrown", 0xF4A460},
    {126, "SeaGreen", 0x2E8B57},
    {127, "SeaShell", 0xFFF5EE},
    {128, "Sienna", 0xA0522D},
    {129, "Silver", 0xC0C0C0},
    {130, "SkyBlue", 0x87CEEB},
    {131, "SlateBlue", 0x6A5ACD},
    {132, "SlateGray", 0x708090},
    {133, "SlateGrey", 0x708090},
    {134, "Snow", 0xFFFAFA},
    {135, "SpringGreen", 0x00FF7F},
    {136, "SteelBlue", 0x4682B4},
    {137, "Tan", 0xD2B48C},
    {138, "Teal", 0x008080},
    {139, "Thistle", 0xD8BFD8},
    {140, "Tomato", 0xFF6347},
    {141, "Turquoise", 0x40E0D0},
    {142, "Violet", 0xEE82EE},
    {143, "Wheat", 0xF5DEB3},
    {144, "White", 0xFFFFFF},
    {145, "WhiteSmoke", 0xF5F5F5},
    {146, "Yellow", 0xFFFF00},
    {147, "YellowGreen", 0x9ACD32},
};

// The transfer pairs are not cleared: only the first m_TransferCount are read.
CColorTable::CColorTable() : m_NextUID(kFirstUID), m_TransferCount(0) { m_Colors.Create(9); }

CColorTable::~CColorTable() { m_Colors.Destroy(); }

void CColorTable::Clear() {
    // Removing the records makes every position in the uid map stale, so the flag is cleared along
    // with them. Resetting the transfer count is enough to forget the pairs, as they are read only
    // up to it.
    m_Colors.Delete(0, m_Colors.GetCount());
    indexChanged();
    m_NextUID = kFirstUID;
    m_TransferCount = 0;
}

void CColorTable::CopyFrom(const CColorTable& other) {
    // Copying a table onto itself would otherwise delete the colours before they were read.
    if (&other == this) return;
    const unsigned n = other.getUsedCount();
    // A block that holds the other's colours is filled again (a loaded
    // equation's table takes the load's, most often of the same few colours);
    // only the colours counted are ever read, so what lies past them stays.
    if (m_Colors.GetCapacity() != 0 && m_Colors.GetCapacity() >= n) {
        m_Colors.Delete(0, m_Colors.GetCount());
    } else {
        m_Colors.Destroy();
        m_Colors.Create(9);
    }
    // The grow step is set before the append to at least the number of incoming colours: 40
    // colours give 40, 3 colours give 5.
    m_Colors.SetGrow(std::max(n, 5u));
    if (n) m_Colors.Append(other.items(), n);
    // The uid map isn't copied; the next lookup builds it from the new records.
    indexChanged();
    m_NextUID = other.m_NextUID;
    m_TransferCount = other.m_TransferCount;
    // The count is copied first because TransferCount() reads this table's own counter, which then
    // sizes both copies.
    const size_t transfers = TransferCount();
    std::memcpy(m_OldUID, other.m_OldUID, transfers * sizeof m_OldUID[0]);
    std::memcpy(m_NewUID, other.m_NewUID, transfers * sizeof m_NewUID[0]);
}

// Returns 0xFFFFFFFF when the position is out of range.
uint32_t CColorTable::uidAt(unsigned index) const {
    COLOR_UNIT c{};
    return item(index, c) ? c.uid : 0xFFFFFFFFu;
}

COLOR_UNIT* CColorTable::items() const {
    // The data sits behind a handle, a pointer to the block's pointer, so it is dereferenced
    // afresh on each call. An empty table returns null without touching the handle.
    return m_Colors.GetCount() ? reinterpret_cast<COLOR_UNIT*>(*m_Colors.GetDataHandle()) : nullptr;
}

bool CColorTable::item(unsigned index, COLOR_UNIT& out) const {
    // The range check comes before the cast to a signed index, and a position past the end leaves
    // out untouched.
    return index < m_Colors.GetCount() && m_Colors.Get(static_cast<long>(index), &out);
}

void CColorTable::growForOneMore() {
    // Growing in steps as large as the table keeps a long run of appends
    // linear in its length.
    m_Colors.SetGrow(std::clamp(getUsedCount(), 5u, kMaxColors));
}

long CColorTable::findUID(uint32_t uid) const {
    if (!m_IndexValid) {
        m_ByUID.clear();
        // emplace keeps an existing key, so with duplicate uids the lowest position wins: uids 0,
        // 1, 0 map 0 to position 0. This const method writes to the map, so lookups from several
        // threads on one table need a lock.
        for (unsigned i = 0; i < getUsedCount(); ++i) m_ByUID.emplace(uidAt(i), i);
        m_IndexValid = true;
    }
    auto it = m_ByUID.find(uid);
    return it == m_ByUID.end() ? -1 : static_cast<long>(it->second);
}

// Adds the built-in colours after whatever is there, without checking uids or the size limit. A
// second call stores each uid twice, and lookups then find the earlier one. m_NextUID is not
// moved.
int CColorTable::setFactoryDefineColor() {
    indexChanged();
    for (const COLOR_UNIT& c : kFactoryColors) {
        COLOR_UNIT copy = c;
        m_Colors.Append(&copy, 1);
    }
    return 0;
}

// Adds just the first built-in colour, uid 0, again without a check for one already present.
int CColorTable::setDefaultDocumentColor() {
    indexChanged();
    COLOR_UNIT copy = kFactoryColors[0];
    m_Colors.Append(&copy, 1);
    return 0;
}

unsigned CColorTable::getUsedCount() const { return m_Colors.GetCount(); }

int CColorTable::getByIndex(unsigned index, COLOR_UNIT* out) const {
    if (!out) return -5;
    if (!item(index, *out)) return -6;
    return 0;
}

// Success returns the position, which may be 0, so callers must test for a negative result. A null
// out gives -5 and an unknown uid -4.
int CColorTable::getByUID(uint32_t uid, COLOR_UNIT* out) const {
    if (!out) return -5;
    long i = findUID(uid);
    if (i < 0 || !item(static_cast<unsigned>(i), *out)) return -4;
    return static_cast<int>(i);
}

unsigned CColorTable::getIndexFromUID(uint32_t uid) const {
    long i = findUID(uid);
    // The failure code is -5 turned unsigned, 4294967291, which is far above any valid position; a
    // test for a negative value would not catch it.
    return i < 0 ? static_cast<unsigned>(-5) : static_cast<unsigned>(i);
}

int CColorTable::getUIDFromIndex(unsigned index) const {
    COLOR_UNIT c{};
    return item(index, c) ? static_cast<int>(c.uid) : -6;
}

// Overwrites whatever uid the caller set and returns 0, not the new uid. m_NextUID isn't raised
// after use; the loop steps past it next time. In an empty new table the first colour gets 128,
// and the second call finds 128 taken and uses 129. If 129 is then removed, the next append gives
// it out again, whereas a removed 128 is not reused.
int CColorTable::append(COLOR_UNIT c) {
    if (getUsedCount() >= kMaxColors) return -10;
    while (findUID(m_NextUID) >= 0) ++m_NextUID;
    c.uid = m_NextUID;
    growForOneMore();
    m_Colors.Append(&c, 1);
    // The count already includes the new colour, so its position is the count minus one. Adding
    // the entry here spares a rebuild of the map for each append in a long run.
    if (m_IndexValid) m_ByUID.emplace(c.uid, getUsedCount() - 1);
    return 0;
}

// Keeps the caller's uid and leaves m_NextUID alone, since append skips uids in use. The duplicate
// test comes first, so a full table still answers -8 for a known uid.
int CColorTable::appendWithFixedUID(COLOR_UNIT c) {
    if (findUID(c.uid) >= 0) return -8;
    if (getUsedCount() >= kMaxColors) return -10;
    growForOneMore();
    // Uid 1 is placed at position 1: uids 0, 128, 129 become 0, 1, 128, 129. With fewer than two
    // colours a plain append does, as the end is then position 0 or 1. The insertion shifts later
    // colours, so the map must be rebuilt.
    if (c.uid == 1 && getUsedCount() >= 2) {
        m_Colors.Insert(1, &c, 1);
        indexChanged();
    } else {
        m_Colors.Append(&c, 1);
        if (m_IndexValid) m_ByUID.emplace(c.uid, getUsedCount() - 1);
    }
    return 0;
}

int CColorTable::appendAtEnd(COLOR_UNIT c) {
    if (findUID(c.uid) >= 0) return -8;
    if (getUsedCount() >= kMaxColors) return -10;
    growForOneMore();
    m_Colors.Append(&c, 1);
    if (m_IndexValid) m_ByUID.emplace(c.uid, getUsedCount() - 1);
    return 0;
}

// Replaces the whole record in its place. The uid and position stay as they were, so the map
// remains valid.
int CColorTable::update(COLOR_UNIT c) {
    long i = findUID(c.uid);
    if (i < 0) return -6;
    m_Colors.Set(static_cast<unsigned>(i), &c, 1);
    return 0;
}

// Takes a position, not a uid. Later colours move down by one, so positions a caller holds beyond
// it are out of date, while uids still hold.
int CColorTable::remove(unsigned index) {
    if (index >= getUsedCount()) return -6;
    m_Colors.Delete(index, 1);
    indexChanged();
    return 0;
}

int CColorTable::hasSameColor(COLOR_UNIT c) const {
    for (unsigned i = 0; i < getUsedCount(); ++i) {
        COLOR_UNIT t{};
        if (!item(i, t)) continue;
        // The screen colour and strength play no part here. All four components must match,
        // including a fourth one the colour model doesn't use. The result is a uid, and 0 is a
        // valid one, so test for a negative value.
        if (t.model == c.model && t.kind == c.kind &&
            std::memcmp(t.components, c.components, sizeof c.components) == 0 && t.overprint == c.overprint &&
            names_equal_nocase(t.name, c.name))
            return static_cast<int>(t.uid);
    }
    return -1;
}

// Returns the uid of the earliest match, whatever its colour values.
int CColorTable::hasSameName(COLOR_UNIT c) const {
    for (unsigned i = 0; i < getUsedCount(); ++i) {
        COLOR_UNIT t{};
        if (!item(i, t)) continue;
        if (names_equal_nocase(t.name, c.name)) return static_cast<int>(t.uid);
    }
    return -1;
}

int CColorTable::hasSameNameAndLook(COLOR_UNIT c) const {
    for (unsigned i = 0; i < getUsedCount(); ++i) {
        COLOR_UNIT t{};
        if (!item(i, t)) continue;
        // Both values must match exactly: a channel that differs by one step out of 65535 makes a
        // different look.
        if (names_equal_nocase(t.name, c.name) && std::memcmp(t.rgb, c.rgb, sizeof c.rgb) == 0 &&
            t.strength == c.strength)
            return static_cast<int>(t.uid);
    }
    return -1;
}

bool CColorTable::sameAs(const CColorTable& other) const {
    const unsigned n = getUsedCount();
    if (n != other.getUsedCount() || m_NextUID != other.m_NextUID || m_TransferCount != other.m_TransferCount)
        return false;
    // The packed record has no padding (4+64+6+2+2+8+4+2 = 92), so raw bytes can be compared. This
    // is stricter than the name searches: letter case counts, and so do the bytes after the name.
    // The equal counts checked above make one length fit both tables.
    if (n && std::memcmp(items(), other.items(), size_t(n) * sizeof(COLOR_UNIT)) != 0) return false;
    const size_t transfers = TransferCount() * sizeof(uint32_t);
    return std::memcmp(m_OldUID, other.m_OldUID, transfers) == 0 && std::memcmp(m_NewUID, other.m_NewUID, transfers) == 0;
}

void CColorTable::resetTransferedIndexCount() { m_TransferCount = 0; }

// Returns false once 128 pairs are held and stores nothing. An oldId already recorded is not
// replaced, merely added again.
bool CColorTable::transferColor(uint32_t oldId, uint32_t newId) {
    if (m_TransferCount >= kMaxTransfers) return false;
    m_OldUID[m_TransferCount] = oldId;
    m_NewUID[m_TransferCount] = newId;
    ++m_TransferCount;
    return true;
}

// Returns the new uid, not a position, and the earliest pair wins: after 5 to 130 and then 5 to
// 131, asking for 5 gives 130.
int CColorTable::getTransferedColorIndex(uint32_t oldId) const {
    for (unsigned i = 0; i < m_TransferCount; ++i)
        if (m_OldUID[i] == oldId) return static_cast<int>(m_NewUID[i]);
    return -1;
}

int CColorTable::GetWebColorFirstIndexFromValue(uint32_t rgb) { return GetWebColorNextIndexFromValue(0, rgb); }

// start itself is examined, so to continue pass the last result plus one. For 0x00FFFF the first
// search gives 2 (Aqua), a search from 3 gives 20 (Cyan), and one from 21 gives -1. A negative
// start counts as 0, and a start of 147 or more finds nothing.
int CColorTable::GetWebColorNextIndexFromValue(int start, uint32_t rgb) {
    if (start < 0) start = 0;
    for (int i = start; i < 147; ++i)
        if (kWebColors[i].value == rgb) return i;
    return -1;
}
