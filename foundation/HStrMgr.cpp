/*
 * Owns an array of HString objects and turns it into a little-endian stream and back. Reading
 * collects the strings under unique_ptr and hands them to the list once the whole stream has
 * passed its checks; writing builds the stream in memory before storing it. Destroy_Content and
 * Delete_Content free the strings and leave the count alone.
 */
#include "foundation/HStrMgr.h"

#include <memory>

HStrMgr::~HStrMgr() {
    Destroy_Content();
    HArray<HString*>::Destroy();
}

unsigned char HStrMgr::Destroy_Content() {
    if (m_Data == nullptr) return 1;
    HString** items = reinterpret_cast<HString**>(*m_Data);
    for (uint32_t i = 0; i < m_Count; ++i) {
        delete items[i];
        items[i] = nullptr;
    }
    return 1;
}

unsigned char HStrMgr::Delete_Content(unsigned int index, unsigned int n) {
    for (unsigned int i = 0; i < n; ++i) {
        HString* s = nullptr;
        if (!Get(long(index) + i, &s)) break;
        delete s;
    }
    return 1;
}

// A null on either side compares as equal. Otherwise only the sign is kept: the string comparison
// can return a byte difference such as 200, which a signed char cannot hold.
signed char HStrMgr::Compare(HString** a, HString** b) {
    if (a == nullptr || b == nullptr || *a == nullptr || *b == nullptr) return 0;
    const short c = (*a)->compare(**b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The strings "ab" and "" take 4 + (4 + 3) + (4 + 1) = 16 bytes, and n = 2 just meets the limit
// (16 - 4) / 5 = 2.
unsigned int HStrMgr::ReadListStream(const unsigned char* stream, std::size_t size) {
    if (stream == nullptr || size < 4) return 0;
    const uint32_t n = qn::readLE32(stream);
    // Every string needs its length field and its zero byte.
    if (n > (size - 4) / 5) return 0;
    std::vector<std::unique_ptr<HString>> pending;
    pending.reserve(n);
    std::size_t pos = 4;
    for (uint32_t i = 0; i < n; ++i) {
        if (size - pos < 4) return 0;
        const uint32_t stored = qn::readLE32(stream + pos);
        pos += 4;
        if (stored == 0 || size - pos < stored) return 0;
        // The text runs up to its zero byte (stored - 1 characters when the
        // stream is well formed).
        const char* text = reinterpret_cast<const char*>(stream + pos);
        const std::size_t textLen = ::strnlen(text, stored);
        auto s = std::make_unique<HString>();
        if (textLen != 0) s->ncopy(text, long(textLen));
        pending.push_back(std::move(s));
        // Advances by the stored length even if the text ended at an earlier zero byte, so the
        // next length field is still found.
        pos += stored;
    }
    std::vector<HString*> items;
    items.reserve(n);
    for (const auto& s : pending) items.push_back(s.get());
    AdoptElements(items.data(), n);
    // Ownership is given up only after the list has the pointers; an exception before this point
    // still frees the strings.
    for (auto& s : pending) s.release();
    return m_Count;
}

unsigned int HStrMgr::Read(unsigned long type, short id) {
    std::optional<std::vector<unsigned char>> stream = qn::readCompressedResource(uint32_t(type), int16_t(id));
    if (!stream) return 0;
    return ReadListStream(stream->data(), stream->size());
}

bool HStrMgr::MakeListStream(std::vector<unsigned char>& out) {
    out.assign(4, 0);
    qn::writeLE32(out.data(), m_Count);
    for (uint32_t i = 0; i < m_Count; ++i) {
        HString* s = nullptr;
        if (!Get(long(i), &s) || s == nullptr) return false;
        const std::string_view text = s->view();
        const std::size_t at = out.size();
        // The resize fills with zeros, which supplies the terminating byte.
        out.resize(at + 4 + text.size() + 1, 0);
        qn::writeLE32(out.data() + at, uint32_t(text.size() + 1));
        if (!text.empty()) std::memcpy(out.data() + at + 4, text.data(), text.size());
    }
    return true;
}

unsigned char HStrMgr::Write(unsigned long type, short id, unsigned char* name) {
    if (m_Count == 0) {
        qn::removeResourceIfAny(uint32_t(type), int16_t(id));
        return 0;
    }
    std::vector<unsigned char> stream;
    if (!MakeListStream(stream)) return 0;
    return qn::storeStream(uint32_t(type), int16_t(id), name, std::move(stream), true) ? 1 : 0;
}
