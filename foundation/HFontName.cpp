#include "foundation/HFontName.h"

#include "foundation/HString.h"

#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

using Text = HFontName::Text;

// The shared names.  Entries are never removed or moved (names in static
// objects may share theirs until the process ends), so the table is bounded.
constexpr std::size_t kMaxSharedNames = 4096;
constexpr std::size_t kMaxSharedLength = 255;

Text* newText(std::string_view text) {
    void* block = ::operator new(offsetof(Text, bytes) + text.size() + 1);
    Text* t = static_cast<Text*>(block);
    t->length = static_cast<uint32_t>(text.size());
    // The text runs past the declared size of `bytes` into the rest of the
    // block: it is written through a pointer into the block, never by
    // indexing the array.
    char* bytes = static_cast<char*>(block) + offsetof(Text, bytes);
    if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    return t;
}

struct SharedNames {
    std::mutex lock;
    std::unordered_map<std::string_view, const Text*> index;
};

SharedNames& sharedNames() {
    static SharedNames* table = new SharedNames;
    return *table;
}

// The shared text of a name, made when the table has room; null otherwise.
// A thread asks again and again for the name it asked for last (the
// characters of a run share their font), which it finds without the lock.
const Text* sharedText(std::string_view text) {
    thread_local const Text* last = nullptr;
    if (last && std::string_view(last->bytes, last->length) == text) return last;
    if (text.size() > kMaxSharedLength) return nullptr;
    SharedNames& t = sharedNames();
    std::lock_guard<std::mutex> guard(t.lock);
    if (auto it = t.index.find(text); it != t.index.end()) return last = it->second;
    if (t.index.size() >= kMaxSharedNames) return nullptr;
    const Text* entry = newText(text);
    t.index.emplace(std::string_view(entry->bytes, entry->length), entry);
    return last = entry;
}

} // namespace

HFontName::HFontName(const HFontName& other) : m_Bits(other.m_Bits) {
    if (m_Bits & kOwned) m_Bits = reinterpret_cast<uintptr_t>(newText(other.view())) | kOwned;
}

HFontName& HFontName::operator=(const HFontName& other) {
    if (this == &other) return *this;
    if ((other.m_Bits & kOwned) == 0) {
        release();
        m_Bits = other.m_Bits;
    } else {
        assign(other.view());
    }
    return *this;
}

HFontName& HFontName::operator=(HFontName&& other) noexcept {
    if (this != &other) {
        release();
        m_Bits = other.m_Bits;
        other.m_Bits = 0;
    }
    return *this;
}

HFontName& HFontName::operator=(const char* text) {
    assign(text ? std::string_view(text) : std::string_view());
    return *this;
}

HFontName& HFontName::operator=(const HString& text) {
    assign(text.view());
    return *this;
}

bool HFontName::copy(const unsigned char* pascal) {
    if (!pascal) return false;
    assign(std::string_view(reinterpret_cast<const char*>(pascal + 1), pascal[0]));
    return true;
}

void HFontName::assign(std::string_view text) {
    // The text may lie in this name's own block: the new one is made first.
    uintptr_t bits = 0;
    if (!text.empty()) {
        if (const Text* shared = sharedText(text))
            bits = reinterpret_cast<uintptr_t>(shared);
        else
            bits = reinterpret_cast<uintptr_t>(newText(text)) | kOwned;
    }
    release();
    m_Bits = bits;
}

void HFontName::release() {
    if (m_Bits & kOwned) ::operator delete(const_cast<Text*>(text()));
    m_Bits = 0;
}

bool HFontName::to_pascal(unsigned char* buffer) const {
    if (!buffer) return false;
    std::string_view v = view();
    std::size_t n = v.size() < 256 ? v.size() : 255;
    buffer[0] = static_cast<unsigned char>(n);
    if (n) std::memcpy(buffer + 1, v.data(), n);
    return n == v.size();
}

short HFontName::compare(std::string_view other) const {
    int c = view().compare(other);
    return static_cast<short>(c < 0 ? -1 : c > 0 ? 1 : 0);
}

short HFontName::compare(const HFontName& other) const {
    if (m_Bits == other.m_Bits) return 0;
    return compare(other.view());
}

bool operator==(const HFontName& a, const HFontName& b) {
    // Two shared texts are the same text exactly when they are one entry.
    if (a.is_shared() && b.is_shared()) return a.c_str() == b.c_str();
    return a.view() == b.view();
}
