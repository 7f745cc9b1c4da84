/*
 * Keeps a list of colour icons, each made of separately allocated blocks, and moves it to and from
 * a compressed resource. Loading runs from Read through ReadIconStream, or from Read_n through the
 * installed loader; both hand the blocks to AppendIcon, where ownership passes to the list. Saving
 * runs from Write through MakeIconStream to the shared storage helpers. FreeElement undoes
 * AppendIcon, so the colour table map has to stay in step with the elements.
 */
#include "foundation/HCIconMgr.h"

#include <memory>

namespace {

HCIconMgr::IconLoader& iconLoader() {
    static HCIconMgr::IconLoader loader;
    return loader;
}

Handle copyBlock(const unsigned char* p, uint32_t n) {
    Handle h = new_handle(long(n));
    if (n != 0) std::memcpy(*h, p, n);
    return h;
}

CIcon* iconRecordOf(Handle h) { return reinterpret_cast<CIcon*>(*h); }

// Owns the blocks of one parsed icon until the list accepts them. A copy would free the same
// handles twice, which is why ReadIconStream keeps these behind unique_ptr.
struct PendingIcon {
    Handle record = nullptr, pixels = nullptr, table = nullptr;
    void release() { record = pixels = table = nullptr; }
    ~PendingIcon() {
        dispose_handle(record);
        dispose_handle(pixels);
        dispose_handle(table);
    }
};

} // namespace

void HCIconMgr::SetIconLoader(IconLoader loader) { iconLoader() = std::move(loader); }

HCIconMgr::~HCIconMgr() {
    // Here, while FreeElement is still the icon list's own.
    Destroy_Content();
    HArray<char**>::Destroy();
}

void HCIconMgr::FreeElement(Handle record) {
    if (record == nullptr) return;
    if (get_handle_size(record) >= long(sizeof(CIcon))) {
        HLock(record);
        dispose_handle(iconRecordOf(record)->iconData);
        iconRecordOf(record)->iconData = nullptr;
        HUnlock(record);
    }
    // The entry must go along with the record: the key is the handle value, and a later record
    // given the same value would otherwise find a freed table.
    auto it = m_ColorTables.find(record);
    if (it != m_ColorTables.end()) {
        dispose_handle(it->second);
        m_ColorTables.erase(it);
    }
    dispose_handle(record);
}

bool HCIconMgr::AppendIcon(Handle record, Handle pixelData, Handle colorTable) {
    if (record == nullptr || get_handle_size(record) < long(sizeof(CIcon))) return false;
    iconRecordOf(record)->iconData = pixelData;
    if (colorTable != nullptr) m_ColorTables[record] = colorTable;
    if (!Append(&record, 1)) {
        // On failure the caller still owns all three blocks, so the map must not keep a table that
        // the caller will free.
        m_ColorTables.erase(record);
        return false;
    }
    return true;
}

Handle HCIconMgr::ColorTableOf(Handle record) const {
    auto it = m_ColorTables.find(record);
    return it == m_ColorTables.end() ? nullptr : it->second;
}

// Returns the number asked for, not the number found. Ids the loader does not have are skipped, so
// m_Count can be lower and an element's index need not be its id minus firstID.
unsigned int HCIconMgr::Read_n(unsigned long /*type*/, short firstID, unsigned int n) {
    if (m_Count != 0) Destroy();
    if (n == 0 || n > 32768) return 0;
    if (!Create(n)) return 0;
    if (!iconLoader()) return n;
    for (unsigned int i = 0; i < n; ++i) {
        // Computed as int so that the id cannot wrap: with firstID 32760 and n 20, the ids up to
        // 32767 are tried and the loop stops at i = 8.
        const int id = firstID + int(i);
        if (id > INT16_MAX) break;
        IconBlocks blocks;
        if (!iconLoader()(short(id), blocks)) continue;
        if (!AppendIcon(blocks.record, blocks.pixelData, blocks.colorTable)) {
            dispose_handle(blocks.record);
            dispose_handle(blocks.pixelData);
            dispose_handle(blocks.colorTable);
        }
    }
    return n;
}

// Parses the whole stream before touching the list, so a truncated stream returns 0 and leaves the
// old icons in place.
unsigned int HCIconMgr::ReadIconStream(const unsigned char* stream, std::size_t size) {
    if (stream == nullptr || size < 4) return 0;
    const uint32_t n = qn::readLE32(stream);
    // Every icon needs its three length fields and a whole record.
    if (n > (size - 4) / (12 + sizeof(CIcon))) return 0;
    std::vector<std::unique_ptr<PendingIcon>> pending;
    pending.reserve(n);
    std::size_t pos = 4;
    auto takeBlock = [&](bool needRecord, Handle& out) {
        // pos never passes size, so the subtraction cannot wrap; comparing len with what remains
        // also avoids an overflowing pos + len.
        if (size - pos < 4) return false;
        const uint32_t len = qn::readLE32(stream + pos);
        pos += 4;
        if (size - pos < len || (needRecord && len < sizeof(CIcon))) return false;
        if (len != 0 || needRecord) out = copyBlock(stream + pos, len);
        pos += len;
        return true;
    };
    for (uint32_t i = 0; i < n; ++i) {
        auto icon = std::make_unique<PendingIcon>();
        if (!takeBlock(true, icon->record) || !takeBlock(false, icon->pixels) || !takeBlock(false, icon->table))
            return 0;
        // The record's own references are not meaningful in the file.
        iconRecordOf(icon->record)->iconData = nullptr;
        pending.push_back(std::move(icon));
    }
    Destroy();
    Create(n);
    for (auto& icon : pending) {
        // An icon without pixel data reads back with an empty block.
        Handle pixels = icon->pixels ? icon->pixels : new_handle(0);
        // Once appended, the blocks belong to the list and the pending entry must let go of them.
        // Otherwise its destructor frees them, except for the substitute empty block, which it
        // does not hold.
        if (AppendIcon(icon->record, pixels, icon->table))
            icon->release();
        else if (!icon->pixels)
            dispose_handle(pixels);
    }
    return m_Count;
}

unsigned int HCIconMgr::Read(unsigned long type, short id) {
    std::optional<std::vector<unsigned char>> stream = qn::readCompressedResource(uint32_t(type), int16_t(id));
    if (!stream) return 0;
    return ReadIconStream(stream->data(), stream->size());
}

unsigned int HCIconMgr::Read2(unsigned long, short) { return 0; }

unsigned int HCIconMgr::Read3(unsigned long, short, unsigned int) { return 0; }

bool HCIconMgr::MakeIconStream(std::vector<unsigned char>& out) {
    out.assign(4, 0);
    qn::writeLE32(out.data(), m_Count);
    auto put = [&](Handle h) {
        const std::size_t len = h ? std::size_t(get_handle_size(h)) : 0;
        const std::size_t at = out.size();
        out.resize(at + 4 + len);
        qn::writeLE32(out.data() + at, uint32_t(len));
        if (len != 0) std::memcpy(out.data() + at + 4, *h, len);
    };
    for (uint32_t i = 0; i < m_Count; ++i) {
        char** record = nullptr;
        if (!Get(long(i), &record) || record == nullptr || get_handle_size(record) < long(sizeof(CIcon))) return false;
        put(record);
        put(iconRecordOf(record)->iconData);
        put(ColorTableOf(record));
    }
    return true;
}

unsigned char HCIconMgr::Write(unsigned long type, short id, unsigned char* name) {
    // An empty list is stored as no resource at all; the result is 0, the same as for a failed
    // write.
    if (m_Count == 0) {
        qn::removeResourceIfAny(uint32_t(type), int16_t(id));
        return 0;
    }
    std::vector<unsigned char> stream;
    if (!MakeIconStream(stream)) return 0;
    return qn::storeStream(uint32_t(type), int16_t(id), name, std::move(stream), true) ? 1 : 0;
}
