/*
 * Moves a list of owned blocks between memory and a length-prefixed big-endian stream. Read and
 * Read2 differ in how they fetch the stream and share ReadListStream, which gathers the new blocks
 * in a holder of its own before the list takes them; Write and Write2 meet in WriteStream. Read3
 * stands apart: it empties the list first and copies one whole resource per element.
 */
#include "foundation/HHandleMgr.h"

namespace {

// Frees the blocks of a list under construction when reading gives up.
struct PendingBlocks {
    std::vector<Handle> blocks;
    ~PendingBlocks() {
        for (Handle h : blocks) dispose_handle(h);
    }
};

} // namespace

// FreeElement calls made from here reach this class's version, since a derived part is already
// gone; a subclass whose elements own more has to destroy its content in its own destructor.
HHandleMgr::~HHandleMgr() {
    Destroy_Content();
    HArray<char**>::Destroy();
}

unsigned char HHandleMgr::Destroy_Content() {
    if (m_Data == nullptr) return 1;
    Handle* items = reinterpret_cast<Handle*>(*m_Data);
    for (uint32_t i = 0; i < m_Count; ++i) {
        FreeElement(items[i]);
        items[i] = nullptr;
    }
    return 1;
}

// Frees the blocks only: the slots keep their old handles, so the caller has to remove them next.
unsigned char HHandleMgr::Delete_Content(unsigned int index, unsigned int n) {
    for (unsigned int i = 0; i < n; ++i) {
        char** h = nullptr;
        if (!Get(long(index) + i, &h)) break;
        FreeElement(h);
    }
    return 1;
}

void HHandleMgr::FreeElement(Handle h) { dispose_handle(h); }

// A 16-byte stream with blocks of 3 and 1 bytes has n = 2, within the limit of (16 - 4) / 4 = 3,
// and pos runs 4, 8, 11, 15, 16.
unsigned int HHandleMgr::ReadListStream(uint32_t type, int16_t id, const unsigned char* stream, std::size_t size) {
    if (stream == nullptr || size < 4) return 0;
    const uint32_t n = qn::readBE32(stream);
    // Every block needs at least its length field.
    if (n > (size - 4) / 4) return 0;
    PendingBlocks pending;
    pending.blocks.reserve(n);
    std::size_t pos = 4;
    for (uint32_t i = 0; i < n; ++i) {
        if (size - pos < 4) return 0;
        const uint32_t len = qn::readBE32(stream + pos);
        pos += 4;
        // pos is at most size here, so the subtraction cannot wrap.
        if (size - pos < len || len > uint64_t(kMaxBlockSize)) return 0;
        Handle h = new_handle(long(len));
        pending.blocks.push_back(h);
        if (len != 0) {
            std::memcpy(*h, stream + pos, len);
            FlipContent(type, id, *h, len, 0);
        }
        pos += len;
    }
    // The new element block is ready before the old contents go.
    AdoptElements(pending.blocks.data(), n);
    // The list owns the handles now; left here, they would be freed on return.
    pending.blocks.clear();
    return m_Count;
}

unsigned int HHandleMgr::Read(unsigned long type, short id) {
    std::optional<std::vector<unsigned char>> stream = qn::readCompressedResource(uint32_t(type), int16_t(id));
    if (!stream) return 0;
    return ReadListStream(uint32_t(type), int16_t(id), stream->data(), stream->size());
}

unsigned int HHandleMgr::Read2(unsigned long type, short id) {
    ResourceFlippersInstaller::ensureInstalled();
    std::optional<std::vector<unsigned char>> raw = qn::res::Get1Resource(uint32_t(type), int16_t(id));
    if (!raw) return 0;
    return ReadListStream(uint32_t(type), int16_t(id), raw->data(), raw->size());
}

// A missing resource appends nothing and the next one follows directly: with firstID 100, n 3 and
// no 101, the blocks of 100 and 102 are appended and 3 is returned.
unsigned int HHandleMgr::Read3(unsigned long type, short firstID, unsigned int n) {
    ResourceFlippersInstaller::ensureInstalled();
    if (m_Count != 0) Destroy();
    if (n == 0 || n > 32768) return 0;
    if (!Create(n)) return 0;
    for (unsigned int i = 0; i < n; ++i) {
        const int id = firstID + int(i);
        if (id > INT16_MAX) break;
        std::optional<std::vector<unsigned char>> data = qn::res::GetResource(uint32_t(type), int16_t(id));
        if (!data) continue;
        Handle h = new_handle(long(data->size()));
        if (!data->empty()) std::memcpy(*h, data->data(), data->size());
        Append(&h, 1);
    }
    return n;
}

bool HHandleMgr::MakeListStream(uint32_t type, int16_t id, std::vector<unsigned char>& out) {
    out.assign(4, 0);
    qn::writeBE32(out.data(), m_Count);
    for (uint32_t i = 0; i < m_Count; ++i) {
        char** h = nullptr;
        if (!Get(long(i), &h) || h == nullptr) return false;
        const std::size_t len = std::size_t(get_handle_size(h));
        // Kept as an offset, because the resize may move the buffer.
        const std::size_t at = out.size();
        out.resize(at + 4 + len);
        qn::writeBE32(out.data() + at, uint32_t(len));
        if (len != 0) {
            std::memcpy(out.data() + at + 4, *h, len);
            // The copy is flipped, so the list's own blocks keep their byte order.
            FlipContent(type, id, out.data() + at + 4, len, 1);
        }
    }
    return true;
}

// An empty list removes the stored resource and returns 0, so 0 need not mean a failure.
unsigned char HHandleMgr::WriteStream(unsigned long type, short id, const unsigned char* name, bool compressed) {
    if (m_Count == 0) {
        qn::removeResourceIfAny(uint32_t(type), int16_t(id));
        return 0;
    }
    std::vector<unsigned char> stream;
    if (!MakeListStream(uint32_t(type), int16_t(id), stream)) return 0;
    return qn::storeStream(uint32_t(type), int16_t(id), name, std::move(stream), compressed) ? 1 : 0;
}

unsigned char HHandleMgr::Write(unsigned long type, short id, const unsigned char* name) {
    return WriteStream(type, id, name, true);
}

unsigned char HHandleMgr::Write2(unsigned long type, short id, const unsigned char* name) {
    return WriteStream(type, id, name, false);
}
