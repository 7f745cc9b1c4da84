// The program's operator new and delete: small blocks from the block pool
// (foundation/BlockPool.h), the rest from malloc.  Linked into the programs
// only (the editor, the benchmarks); sanitizer builds keep the library's own,
// so that the sanitizer sees every block.
#include "foundation/BlockPool.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QN_KEEP_LIBRARY_NEW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QN_KEEP_LIBRARY_NEW 1
#endif
#endif

#ifndef QN_KEEP_LIBRARY_NEW

namespace {

void* fromMalloc(std::size_t size) {
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

inline void* take(std::size_t size) {
    if (size <= qn::pool::kLargestBlock)
        if (void* p = qn::pool::Allocate(size)) return p;
    return fromMalloc(size);
}

inline void* takeNoThrow(std::size_t size) noexcept {
    try {
        return take(size);
    } catch (...) {
        return nullptr;
    }
}

inline void give(void* p) noexcept {
    if (!qn::pool::Release(p)) std::free(p);
}

} // namespace

void* operator new(std::size_t size) { return take(size); }
void* operator new[](std::size_t size) { return take(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return takeNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return takeNoThrow(size); }
void operator delete(void* p) noexcept { give(p); }
void operator delete[](void* p) noexcept { give(p); }
void operator delete(void* p, std::size_t) noexcept { give(p); }
void operator delete[](void* p, std::size_t) noexcept { give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { give(p); }

#endif
