/*
 * Provides resizable blocks reached through handles, and plain pointer blocks, over the C
 * library's heap. The first group of functions reports failure through a per-thread error that
 * MemError reads; the second group wraps it and throws kOutOfMemory instead. A handle points at
 * the data field of its record, so the bytes can move while the handle itself stays the same. New
 * blocks of both kinds, and handles growing past their capacity, pass one gate, where tests can
 * make an allocation fail.
 */
#include "foundation/Memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// The record behind a handle.  `data` comes first, so the handle (the
// address of `data`) and the record's address are the same.  A small block's
// bytes follow its record in the same allocation (`inlineData`): one malloc
// and one free per handle instead of two.  When such a block grows past its
// capacity, its bytes move to a block of their own and the inline room stays
// unused until the handle is freed.
struct BlockRecord {
    char* data;
    // The length the caller asked for; it never exceeds capacity.
    long size;
    // The bytes usable at data, at least 1. It grows with the block and is not reduced when size
    // shrinks.
    long capacity;
    std::uint32_t magic;
    // Only remembered for HGetState; resizing does not look at it.
    bool pinned;
    // True while data lies inside the record's own allocation and so must not be freed by itself.
    bool inlineData;
};
static_assert(sizeof(BlockRecord) % 16 == 0, "inline bytes start as aligned as malloc's");

// Blocks up to this size live inline after their record; larger ones are
// allocated apart (a large cleared block then comes zeroed from the system).
constexpr std::size_t kInlineLimit = 1024;

constexpr std::uint32_t kLiveMagic = 0x51424C4B; // "QBLK"
constexpr std::uint32_t kDeadMagic = 0x64656164; // "dead"

// One per thread, so a failure on one thread does not show in another's MemError.
thread_local OSErr tLastError = 0;
// Allocations still to succeed before one is made to fail; negative means no failure is planned.
std::atomic<long> gFailCountdown{-1};
// Counts handles and pointer blocks together, a handle as one even when its bytes are allocated
// apart.
std::atomic<long> gLiveBlocks{0};

bool isAllOnes(const void* p) { return reinterpret_cast<std::uintptr_t>(p) == ~std::uintptr_t(0); }

// Decides whether an allocation of `size` bytes may go ahead.
bool allocationAllowed(long size) {
    if (size < 0 || size > kMaxBlockSize) return false;
    long n = gFailCountdown.load();
    while (n >= 0) {
        // Set to 2, the count lets two requests through, refuses the third and ends at -1, which
        // disarms it. A failed exchange reloads n, so threads racing here each take a different
        // count.
        if (gFailCountdown.compare_exchange_weak(n, n - 1)) return n != 0;
    }
    return true;
}

// Rounds a capacity so that `*h` is never null, even for an empty block.
std::size_t storageFor(long size) { return size > 0 ? static_cast<std::size_t>(size) : 1; }

// Gives null for a null or all-ones handle and for a record without the live mark; callers need no
// other check.
BlockRecord* recordOf(Handle h) {
    if (!h || isAllOnes(h)) return nullptr;
    auto* rec = reinterpret_cast<BlockRecord*>(h);
    return rec->magic == kLiveMagic ? rec : nullptr;
}

// Malloc leaves the record unset, so each field must be filled on both paths before the handle is
// returned.
Handle makeHandle(long size, bool clear) {
    if (!allocationAllowed(size)) {
        tLastError = qn::kMemFullErr;
        return nullptr;
    }
    std::size_t cap = storageFor(size);
    BlockRecord* rec = nullptr;
    if (cap <= kInlineLimit) {
        rec = static_cast<BlockRecord*>(std::malloc(sizeof(BlockRecord) + cap));
        if (!rec) {
            tLastError = qn::kMemFullErr;
            return nullptr;
        }
        rec->data = reinterpret_cast<char*>(rec + 1);
        rec->inlineData = true;
        if (clear) std::memset(rec->data, 0, cap);
    } else {
        rec = static_cast<BlockRecord*>(std::malloc(sizeof(BlockRecord)));
        if (!rec) {
            tLastError = qn::kMemFullErr;
            return nullptr;
        }
        rec->data = static_cast<char*>(clear ? std::calloc(1, cap) : std::malloc(cap));
        if (!rec->data) {
            // The record goes too, so a failure halfway leaves nothing allocated and the live
            // count unchanged.
            std::free(rec);
            tLastError = qn::kMemFullErr;
            return nullptr;
        }
        rec->inlineData = false;
    }
    rec->size = size;
    rec->capacity = static_cast<long>(cap);
    rec->magic = kLiveMagic;
    rec->pinned = false;
    ++gLiveBlocks;
    tLastError = qn::kNoErr;
    return &rec->data;
}

// No record is kept, so neither the size nor the validity of such a block can be asked for later.
Ptr makePtr(long size, bool clear) {
    if (!allocationAllowed(size)) {
        tLastError = qn::kMemFullErr;
        return nullptr;
    }
    std::size_t cap = storageFor(size);
    Ptr p = static_cast<Ptr>(clear ? std::calloc(1, cap) : std::malloc(cap));
    if (!p) {
        tLastError = qn::kMemFullErr;
        return nullptr;
    }
    ++gLiveBlocks;
    tLastError = qn::kNoErr;
    return p;
}

[[noreturn]] void throwOutOfMemory() { throw kOutOfMemory; }

} // namespace

// ---------------------------------------------------------------------------
// Block layer
// ---------------------------------------------------------------------------

Ptr NewPtr(long size) { return makePtr(size, false); }
Ptr NewPtrClear(long size) { return makePtr(size, true); }

void DisposePtr(Ptr p) {
    tLastError = qn::kNoErr;
    if (!p || isAllOnes(p)) return;
    std::free(p);
    --gLiveBlocks;
}

Handle NewHandle(long size) { return makeHandle(size, false); }
Handle NewHandleClear(long size) { return makeHandle(size, true); }

void DisposeHandle(Handle h) {
    BlockRecord* rec = recordOf(h);
    if (!rec) {
        // Disposing null or all ones counts as success; another handle without a live record is an
        // error.
        tLastError = (h && !isAllOnes(h)) ? qn::kNilHandleErr : qn::kNoErr;
        return;
    }
    if (!rec->inlineData) std::free(rec->data);
    rec->data = nullptr;
    rec->magic = kDeadMagic;
    std::free(rec);
    --gLiveBlocks;
    tLastError = qn::kNoErr;
}

long GetHandleSize(Handle h) {
    BlockRecord* rec = recordOf(h);
    if (!rec) {
        tLastError = qn::kNilHandleErr;
        return 0;
    }
    tLastError = qn::kNoErr;
    return rec->size;
}

// On failure the size, the bytes and their address stay as they were. On success *h may have
// changed, so a pointer taken from it earlier must be read again.
void SetHandleSize(Handle h, long size) {
    BlockRecord* rec = recordOf(h);
    if (!rec) {
        tLastError = qn::kNilHandleErr;
        return;
    }
    if (size < 0 || size > kMaxBlockSize) {
        tLastError = qn::kMemFullErr;
        return;
    }
    // Shrinking and growing back need no allocation: a 100-byte handle cut to 10 and set to 80
    // keeps its bytes in place. Bytes regained this way are not cleared.
    if (size <= rec->capacity) {
        rec->size = size;
        tLastError = qn::kNoErr;
        return;
    }
    if (!allocationAllowed(size)) {
        tLastError = qn::kMemFullErr;
        return;
    }
    char* grown = nullptr;
    if (rec->inlineData) {
        // The bytes leave the record for a block of their own, all of the
        // old capacity with them (as a reallocation keeps it).
        grown = static_cast<char*>(std::malloc(storageFor(size)));
        if (grown) std::memcpy(grown, rec->data, static_cast<std::size_t>(rec->capacity));
    } else {
        // The result is held apart from rec->data because a failed realloc leaves the old block
        // valid and still owned by the record.
        grown = static_cast<char*>(std::realloc(rec->data, storageFor(size)));
    }
    if (!grown) {
        tLastError = qn::kMemFullErr;
        return;
    }
    // From here on the bytes are a separate allocation, which DisposeHandle must free and later
    // growth may reallocate.
    rec->inlineData = false;
    rec->data = grown;
    rec->size = size;
    rec->capacity = static_cast<long>(storageFor(size));
    tLastError = qn::kNoErr;
}

bool HandleIsValid(Handle h) { return recordOf(h) != nullptr; }

void HLock(Handle h) {
    if (BlockRecord* rec = recordOf(h)) {
        rec->pinned = true;
        tLastError = qn::kNoErr;
    } else {
        tLastError = qn::kNilHandleErr;
    }
}

void HUnlock(Handle h) {
    if (BlockRecord* rec = recordOf(h)) {
        rec->pinned = false;
        tLastError = qn::kNoErr;
    } else {
        tLastError = qn::kNilHandleErr;
    }
}

// Nothing is moved; the call only checks the handle and sets the error.
void MoveHHi(Handle h) { tLastError = recordOf(h) ? qn::kNoErr : qn::kNilHandleErr; }

signed char HGetState(Handle h) {
    BlockRecord* rec = recordOf(h);
    if (!rec) {
        tLastError = qn::kNilHandleErr;
        return 0;
    }
    tLastError = qn::kNoErr;
    // The top bit carries the pinned state, the same bit HSetState reads back; its other bits are
    // ignored.
    return rec->pinned ? static_cast<signed char>(0x80) : 0;
}

void HSetState(Handle h, signed char state) {
    BlockRecord* rec = recordOf(h);
    if (!rec) {
        tLastError = qn::kNilHandleErr;
        return;
    }
    rec->pinned = (static_cast<unsigned char>(state) & 0x80) != 0;
    tLastError = qn::kNoErr;
}

OSErr HandToHand(Handle* h) {
    if (!h) {
        tLastError = qn::kNilHandleErr;
        return tLastError;
    }
    BlockRecord* rec = recordOf(*h);
    if (!rec) {
        tLastError = qn::kNilHandleErr;
        return tLastError;
    }
    // The copy starts unpinned, with its capacity taken from the size, not from the source's
    // capacity.
    Handle copy = makeHandle(rec->size, false);
    if (!copy) return tLastError;
    if (rec->size > 0) std::memcpy(*copy, rec->data, static_cast<std::size_t>(rec->size));
    *h = copy;
    tLastError = qn::kNoErr;
    return tLastError;
}

// Reading does not clear the error, but later block calls overwrite it, so ask right after the
// call in question.
OSErr MemError() { return tLastError; }

// ---------------------------------------------------------------------------
// Throwing functions
// ---------------------------------------------------------------------------

char* new_ptr(long size) {
    char* p = NewPtr(size);
    if (!p) throwOutOfMemory();
    return p;
}

char* new_ptr_clear(long size) {
    char* p = NewPtrClear(size);
    if (!p) throwOutOfMemory();
    return p;
}

// Returns before DisposePtr for null and all ones, leaving the last error as it was.
void dispose_ptr(void* p) {
    if (!p || isAllOnes(p)) return;
    DisposePtr(static_cast<Ptr>(p));
}

char** new_handle(long size) {
    char** h = NewHandle(size);
    if (!h) throwOutOfMemory();
    return h;
}

char** new_handle_clear(long size) {
    char** h = NewHandleClear(size);
    if (!h) throwOutOfMemory();
    return h;
}

long get_handle_size(char** h) {
    if (!h || isAllOnes(h)) return 0;
    return GetHandleSize(h);
}

int set_handle_size(char** h, long size) {
    if (!h) return 0;
    SetHandleSize(h, size);
    // Any error throws the same value, including that of a handle without a live record; only null
    // is passed over.
    if (MemError() != qn::kNoErr) throwOutOfMemory();
    return 0;
}

int copy_handle(char** src, char**& dst) {
    if (!src || isAllOnes(src)) {
        dst = nullptr;
        return 0;
    }
    // HandToHand overwrites its argument, so a local takes the new handle and dst stays unchanged
    // if the copy throws.
    Handle copy = src;
    if (HandToHand(&copy) != qn::kNoErr) throwOutOfMemory();
    dst = copy;
    return 0;
}

void dispose_handle(char** h) {
    if (!h || isAllOnes(h)) return;
    DisposeHandle(h);
}

namespace qn::memory_testing {

// With 0 the very next allocation fails; any negative count cancels a planned failure.
void fail_allocation_after(long n) { gFailCountdown.store(n < 0 ? -1 : n); }

long live_blocks() { return gLiveBlocks.load(); }

} // namespace qn::memory_testing
