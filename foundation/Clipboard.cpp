/*
 * Keeps clipboard flavours in memory and serves them through Mac-style scrap calls that return
 * status codes. The scrap calls turn a null reference into the current clipboard, which is the
 * installed one or else the in-memory default. Fetching a flavour's data takes two steps, asking
 * for the size and then copying into a new handle, and the lock is not held between them.
 */
#include "foundation/Clipboard.h"

#include "foundation/Memory.h"

#include <cstring>
#include <mutex>

namespace qn {

namespace {
// Shared by every InMemoryClipboard and not recursive, so a method holding it must not call
// another that locks it.
std::mutex gClipboardMutex;
Clipboard* gClipboard = nullptr;
} // namespace

bool Clipboard::offersAnyOf(std::span<const FourCharCode> flavors) const {
    // Tests whether a size exists, not its value, so a flavour holding zero bytes still counts as
    // offered.
    for (FourCharCode f : flavors)
        if (flavorSize(f)) return true;
    return false;
}

std::optional<std::size_t> InMemoryClipboard::flavorSize(FourCharCode flavor) const {
    std::lock_guard<std::mutex> guard(gClipboardMutex);
    auto it = m_Flavors.find(flavor);
    if (it == m_Flavors.end()) return std::nullopt;
    return it->second.size();
}

std::optional<std::size_t> InMemoryClipboard::readFlavor(FourCharCode flavor, char* out, std::size_t capacity) const {
    std::lock_guard<std::mutex> guard(gClipboardMutex);
    auto it = m_Flavors.find(flavor);
    if (it == m_Flavors.end()) return std::nullopt;
    // A 10-byte flavour read with capacity 4 copies 4 bytes and returns 4; when nothing is to be
    // copied, `out` is not touched.
    std::size_t n = it->second.size() < capacity ? it->second.size() : capacity;
    if (n > 0) std::memcpy(out, it->second.data(), n);
    return n;
}

void InMemoryClipboard::clear() {
    std::lock_guard<std::mutex> guard(gClipboardMutex);
    m_Flavors.clear();
}

void InMemoryClipboard::putFlavor(FourCharCode flavor, std::string bytes) {
    std::lock_guard<std::mutex> guard(gClipboardMutex);
    m_Flavors[flavor] = std::move(bytes);
}

InMemoryClipboard& defaultClipboard() {
    static InMemoryClipboard clipboard;
    return clipboard;
}

Clipboard& clipboard() { return gClipboard ? *gClipboard : defaultClipboard(); }

Clipboard* setClipboard(Clipboard* clipboard) {
    Clipboard* previous = gClipboard;
    gClipboard = clipboard;
    return previous;
}

} // namespace qn

namespace {
qn::Clipboard& resolve(ScrapRef scrap) {
    if (scrap) return *scrap;
    return qn::clipboard();
}
} // namespace

OSStatus GetCurrentScrap(ScrapRef* scrap) {
    if (!scrap) return qn::kParamErr;
    *scrap = &qn::clipboard();
    return qn::kNoErr;
}

OSStatus ScrapHasFlavor(ScrapRef scrap, ScrapFlavorType flavor, bool* present) {
    if (!present) return qn::kParamErr;
    if (resolve(scrap).flavorSize(flavor)) {
        *present = true;
        return qn::kNoErr;
    }
    *present = false;
    return qn::kNoErr;
}

OSStatus GetScrapFlavorDataH(ScrapRef scrap, ScrapFlavorType flavor, Handle* out) {
    if (!out) return qn::kParamErr;
    qn::Clipboard& clipboard = resolve(scrap);
    auto size = clipboard.flavorSize(flavor);
    if (!size) return qn::kNoScrapTypeErr;
    // Checked before allocating; a flavour of exactly kMaxFlavorSize still passes.
    if (*size > qn::kMaxFlavorSize) {
        *out = nullptr;
        return qn::kMemFullErr;
    }
    Handle h = NewHandle(static_cast<long>(*size));
    if (!h) {
        *out = nullptr;
        return qn::kMemFullErr;
    }
    // The block is relocatable, so it stays locked while readFlavor writes through the raw pointer
    // *h.
    HLock(h);
    auto got = clipboard.readFlavor(flavor, *h, *size);
    HUnlock(h);
    if (!got || *got != *size) {
        // The clipboard changed under us, or the read failed.
        DisposeHandle(h);
        *out = nullptr;
        return qn::kNoScrapTypeErr;
    }
    *out = h;
    return qn::kNoErr;
}
