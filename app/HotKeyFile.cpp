/*
 * Keeps a hot-key list in a resource file as three rows under one resource ID: the keys, the
 * button pictures and the palette items. Entry i of each row describes the same hot key, so all
 * three are built from one entry vector in one order. Writing turns the list into entries, packs
 * the rows and replaces the old resources before saving. Reading unpacks the rows, keeps the
 * leading entries that all three hold, less those with an unusable item, and returns them along
 * with the first damage met.
 */
#include "app/HotKeyFile.h"
#include "editor/CEqEdit.h"
#include "editor/EditorPalettes.h"

#include "foundation/BoundedUnzip.h"
#include "foundation/CompressedBlock.h"
#include "foundation/Memory.h"
#include "foundation/SwapByte.h"
#include "platform/resources/ResourceFile.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// Three 32-bit numbers (capacity, count, grow step) and two single bytes.
constexpr std::size_t kArrayHeader = 14;
// Four bytes of modifiers, then one each for the key code and the character code.
constexpr std::size_t kStoredHotKey = 6;
constexpr std::uint32_t kItemLength = 8;
constexpr std::uint32_t kGrowStep = 5;

std::uint32_t fourCC(const char (&s)[5]) {
    // Each character goes through unsigned char first, since a signed one above 127 would spread
    // its sign bit over the other bytes. "hkys" gives 0x686B7973.
    return std::uint32_t((unsigned char)s[0]) << 24 | std::uint32_t((unsigned char)s[1]) << 16 |
           std::uint32_t((unsigned char)s[2]) << 8 | std::uint32_t((unsigned char)s[3]);
}
const std::uint32_t kKeysType = fourCC("hkys");
const std::uint32_t kPicturesType = fourCC("hkpt");
const std::uint32_t kItemsType = fourCC("kdta");

void putBE32(std::vector<unsigned char>& out, std::uint32_t v) {
    unsigned char b[4];
    qn::writeBE32(b, v);
    out.insert(out.end(), b, b + 4);
}

// An empty result means that zip gave no handle; WriteHotKeyFile tests for it before saving.
std::vector<unsigned char> compress(std::vector<unsigned char> bytes) {
    Handle z = zip(reinterpret_cast<char*>(bytes.data()), unsigned(bytes.size()));
    if (!z) return {};
    const long n = GetHandleSize(z);
    std::vector<unsigned char> out(reinterpret_cast<unsigned char*>(*z), reinterpret_cast<unsigned char*>(*z) + n);
    DisposeHandle(z);
    return out;
}

// The expanded row without the ten zero bytes the expander adds; nothing
// when the row does not expand.
std::optional<std::vector<unsigned char>> expand(const std::vector<unsigned char>& row) {
    if (row.empty() || row.size() > qn::res::kMaxFileSize) return std::nullopt;
    std::vector<unsigned char> copy(row);
    // A row expands to a bounded multiple of what it takes on disk.
    Handle h = qn::unzipBounded(reinterpret_cast<char*>(copy.data()), unsigned(copy.size()),
                                qn::expansionLimit(copy.size()));
    if (!h) return std::nullopt;
    const long n = GetHandleSize(h);
    std::optional<std::vector<unsigned char>> out;
    // Exactly ten bytes give an empty row that is present, while fewer give nothing. The handle is
    // disposed of either way.
    if (n >= 10) out.emplace(reinterpret_cast<unsigned char*>(*h), reinterpret_cast<unsigned char*>(*h) + (n - 10));
    DisposeHandle(h);
    return out;
}

// A bounded reader over a row.
struct Reader {
    const std::vector<unsigned char>& b;
    std::size_t at = 0;
    bool u32(std::uint32_t& v) {
        // `at` must never pass the end, or this unsigned subtraction would wrap and let the read
        // through. Code that moves `at` itself has to check the remaining length first, as the
        // picture loop does.
        if (b.size() - at < 4) return false;
        v = qn::readBE32(b.data() + at);
        at += 4;
        return true;
    }
};

} // namespace

std::vector<unsigned char> MakeHotKeyRow(const std::vector<HotKeyEntry>& entries) {
    std::vector<unsigned char> stream;
    const auto n = std::uint32_t(entries.size());
    putBE32(stream, n); // capacity: exactly the entries
    putBE32(stream, n);
    // ReadHotKeyRows uses only the capacity and the count; it steps over this number and the two
    // bytes after it.
    putBE32(stream, kGrowStep);
    stream.push_back(0); // not sorted
    stream.push_back(0);
    for (const HotKeyEntry& e : entries) {
        putBE32(stream, e.key.modifiers);
        stream.push_back(e.key.keyCode);
        stream.push_back(e.key.charCode);
    }
    return compress(std::move(stream));
}

// This row is stored uncompressed, unlike the other two, and holds at least its four-byte count.
// An entry without a picture still writes a length of 0, which keeps later pictures in step with
// their keys.
std::vector<unsigned char> MakeButtonPictureRow(const std::vector<HotKeyEntry>& entries) {
    std::vector<unsigned char> row;
    putBE32(row, std::uint32_t(entries.size()));
    for (const HotKeyEntry& e : entries) {
        putBE32(row, std::uint32_t(e.picture.size()));
        row.insert(row.end(), e.picture.begin(), e.picture.end());
    }
    return row;
}

std::vector<unsigned char> MakePaletteItemRow(const std::vector<HotKeyEntry>& entries) {
    std::vector<unsigned char> row;
    putBE32(row, std::uint32_t(entries.size()));
    for (const HotKeyEntry& e : entries) {
        // Each entry carries its own length, so it takes 12 bytes: two entries make 4 + 24 = 28
        // before compression.
        putBE32(row, kItemLength);
        putBE32(row, std::uint32_t(e.item.palette));
        putBE32(row, std::uint32_t(e.item.item));
    }
    return compress(std::move(row));
}

// A null pointer stands for a row the file does not have. Damage reported through `stop` gives up
// every entry; damage reported through `damaged` alone lowers a count or drops an entry, and
// reading goes on.
HotKeyRows ReadHotKeyRows(const std::vector<unsigned char>* keys, const std::vector<unsigned char>* pictures,
                          const std::vector<unsigned char>* items) {
    HotKeyRows out;
    // The first damage found is the one told.
    auto damaged = [&](const char* reason) {
        if (out.damage.empty()) out.damage = reason;
    };
    // Damage that leaves nothing more to read (the entries are taken only at the end).
    auto stop = [&](const char* reason) {
        damaged(reason);
        return out;
    };
    if (!keys) return out; // never written: no entries
    auto stream = expand(*keys);
    if (!stream) return stop("the hot keys do not expand");
    if (stream->size() < kArrayHeader) return stop("the hot-key row is too short");
    const std::uint32_t capacity = qn::readBE32(stream->data());
    std::uint32_t count = qn::readBE32(stream->data() + 4);
    if (count > capacity) {
        damaged("the hot-key count exceeds the row's capacity");
        count = capacity;
    }
    if (count > kMaxHotKeyEntries) {
        damaged("too many hot keys");
        count = kMaxHotKeyEntries;
    }
    // The size is at least 14 here, so the subtraction cannot wrap, and dividing avoids an
    // overflow that count * 6 might cause. A 30-byte stream that claims 3 keys has room for (30 -
    // 14) / 6 = 2, so 2 are kept. This comes before the vector is sized from the count.
    if ((stream->size() - kArrayHeader) / kStoredHotKey < count) {
        damaged("the hot-key row is cut short");
        count = std::uint32_t((stream->size() - kArrayHeader) / kStoredHotKey);
    }
    std::vector<HotKeyEntry> entries(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* p = stream->data() + kArrayHeader + kStoredHotKey * i;
        entries[i].key.modifiers = qn::readBE32(p);
        entries[i].key.keyCode = p[4];
        entries[i].key.charCode = p[5];
    }
    if (count == 0) {
        if (pictures && pictures->size() >= 4 && qn::readBE32(pictures->data()) != 0)
            damaged("pictures without hot keys");
        return out;
    }
    if (!pictures || !items) return stop("a row of the list is missing");
    // The entries every row holds so far.
    std::uint32_t whole = count;
    {
        Reader r{*pictures};
        std::uint32_t n = 0;
        if (!r.u32(n)) return stop("the picture row is too short");
        if (n != count) damaged("the picture count differs from the hot-key count");
        std::uint32_t i = 0;
        // Both limits are needed: n may be larger or smaller than the number of keys. With 5 keys
        // and 4 pictures the loop ends at 4, and the fifth key is dropped.
        for (; i < n && i < whole; ++i) {
            std::uint32_t len = 0;
            // The order matters: u32 has already moved past the length, so the last test compares
            // it with the bytes that really follow.
            if (!r.u32(len) || len > kMaxButtonPictureBytes || len > pictures->size() - r.at) {
                damaged("a button picture is cut short or too long");
                break;
            }
            entries[i].picture.assign(reinterpret_cast<const char*>(pictures->data() + r.at), len);
            r.at += len;
        }
        whole = i;
    }
    // An entry with an item out of range is dropped alone: its 12 bytes were read in full, so the
    // next one still starts in the right place. A wrong length or a short read ends the loop
    // instead, and that entry and all after it are lost.
    std::vector<bool> usable(count, true);
    {
        auto row = expand(*items);
        if (!row) return stop("the palette items do not expand");
        Reader r{*row};
        std::uint32_t n = 0;
        if (!r.u32(n)) return stop("the palette-item row is too short");
        if (n != count) damaged("the palette-item count differs from the hot-key count");
        std::uint32_t i = 0;
        for (; i < n && i < whole; ++i) {
            std::uint32_t len = 0, palette = 0, item = 0;
            if (!r.u32(len) || len != kItemLength || !r.u32(palette) || !r.u32(item)) {
                damaged("a palette item is damaged");
                break;
            }
            // Only items the palettes have: 0 <= palette <= 35, 0 <= item < its count.
            if (palette >= std::uint32_t(qn_editor::kPaletteCount) ||
                item >= std::uint32_t(CEqEdit::ed_palette_item_count(int(palette)))) {
                damaged("a palette item is out of range");
                usable[i] = false;
                continue;
            }
            entries[i].item.palette = std::int32_t(palette);
            entries[i].item.item = std::int32_t(item);
        }
        whole = i;
    }
    for (std::uint32_t i = 0; i < whole; ++i)
        if (usable[i]) out.entries.push_back(std::move(entries[i]));
    return out;
}

std::vector<HotKeyEntry> EntriesOf(const qn_editor::HotKeyList& list) {
    std::vector<HotKeyEntry> out(list.Count());
    for (unsigned i = 0; i < list.Count(); ++i) out[i] = HotKeyEntry{list.At(i), list.ItemAt(i), list.PictureAt(i)};
    return out;
}

// Replaces the whole list; an empty vector leaves it empty.
void SetEntries(qn_editor::HotKeyList& list, const std::vector<HotKeyEntry>& entries) {
    list.Clear();
    for (const HotKeyEntry& e : entries) list.Append(e.key, e.item, e.picture);
}

// With NoFile the list is left as it was. In the other cases its old contents are gone, and a
// Damaged result may still come with the entries that could be read.
HotKeyFileResult ReadHotKeyFile(const fs::path& path, qn_editor::HotKeyList& list, std::string* why) {
    std::error_code ec;
    // The link itself is examined, not its target, so a link that leads nowhere is not taken for a
    // missing file and goes on to the load.
    if (!fs::exists(fs::symlink_status(path, ec))) return HotKeyFileResult::NoFile;
    qn::res::ResourceFile file;
    if (file.load(path) != qn::res::noErr) {
        list.Clear();
        if (why) *why = "the file is not a readable resource file";
        return HotKeyFileResult::Damaged;
    }
    // The pointers lead into the resources held by `file`, which must outlive their use.
    auto data = [&](std::uint32_t type) -> const std::vector<unsigned char>* {
        const qn::res::Resource* r = file.find(type, kHotKeyResourceID);
        return r ? &r->data : nullptr;
    };
    HotKeyRows rows = ReadHotKeyRows(data(kKeysType), data(kPicturesType), data(kItemsType));
    SetEntries(list, rows.entries);
    if (rows.damage.empty()) return HotKeyFileResult::Read;
    if (why) *why = rows.damage;
    return HotKeyFileResult::Damaged;
}

bool WriteHotKeyFile(const fs::path& path, const qn_editor::HotKeyList& list) {
    qn::res::ResourceFile file;
    std::error_code ec;
    // An existing file keeps its other resources; an unreadable one is replaced.
    if (fs::exists(path, ec)) file.load(path);
    file.setPath(path);
    const std::vector<HotKeyEntry> entries = EntriesOf(list);
    auto put = [&](std::uint32_t type, std::vector<unsigned char> bytes, bool keep) {
        // The old resource goes even when nothing takes its place. Otherwise an emptied list would
        // leave its pictures behind, and the next read would report pictures without hot keys.
        file.remove(type, kHotKeyResourceID);
        if (keep) file.add(type, kHotKeyResourceID, "", std::move(bytes));
    };
    std::vector<unsigned char> keys = MakeHotKeyRow(entries);
    if (keys.empty()) return false;
    put(kKeysType, std::move(keys), true);
    // Pictures and palette items are kept only for a list with entries.
    put(kPicturesType, MakeButtonPictureRow(entries), !entries.empty());
    std::vector<unsigned char> items = MakePaletteItemRow(entries);
    // An empty item row matters only when there are entries, as it is not stored otherwise. Both
    // compression checks return before the save.
    if (!entries.empty() && items.empty()) return false;
    put(kItemsType, std::move(items), !entries.empty());
    return file.save(path) == qn::res::noErr;
}
