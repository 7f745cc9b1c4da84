#pragma once
// Memory blocks of the engine.
//
// Two kinds of block exist: a non-relocatable block reached through a plain
// pointer (`char*`), and a relocatable block (a handle, `char**`) reached
// through a reference that stays valid while the bytes behind it may move
// when the block is resized.  `*h` is the address of a handle's bytes; it may
// change whenever the block is resized, so code that keeps that address
// across a call that may resize the block pins it first (`HLock`).
//
// Two families of calls:
//   * the block layer (`NewHandle`, `SetHandleSize`, `HLock`, ...): reports a
//     failure with a null result and `MemError()`; used where running out of
//     memory is an ordinary result (stored forms, the compressed block);
//   * the throwing functions (`new_ptr`, `new_handle`, `set_handle_size`, ...):
//     throw the unsigned number 1001 (`kOutOfMemory`) instead, so callers need
//     no null tests.
// The freeing functions of both families ignore null and the all-ones value.
#include "foundation/PlatformTypes.h"

#include <cstddef>
#include <cstdint>

// The exception object thrown when memory runs out.  Nothing else throws it.
inline constexpr unsigned int kOutOfMemory = 1001u;

// The largest block either family hands out; bigger requests fail like an
// exhausted heap (no single block of the editor comes near it).
inline constexpr long kMaxBlockSize = 1L << 30;

// ---------------------------------------------------------------------------
// Block layer (null results, MemError)
// ---------------------------------------------------------------------------

Ptr NewPtr(long size);
Ptr NewPtrClear(long size);
void DisposePtr(Ptr p);

Handle NewHandle(long size);
Handle NewHandleClear(long size);
void DisposeHandle(Handle h);
long GetHandleSize(Handle h);            // 0 for null (and MemError nilHandleErr)
void SetHandleSize(Handle h, long size); // keeps the first bytes; MemError tells
bool HandleIsValid(Handle h);            // a live block made by this layer
// Pinning: a pinned block keeps its address until it is unpinned (resizing
// a pinned block is allowed and may still move it; callers unpin around it).
void HLock(Handle h);
void HUnlock(Handle h);
void MoveHHi(Handle h); // kept for callers; nothing to do here
// Pin state as one byte: bit 7 set while pinned.
signed char HGetState(Handle h);
void HSetState(Handle h, signed char state);
// Replaces *h by a new block holding a copy of its bytes (the original stays).
OSErr HandToHand(Handle* h);
// The result of the last call of the block layer on this thread.
OSErr MemError();

// Typed views of handles (Picture**, CIcon**, ...): same blocks.
template <class T>
inline void DisposeHandle(T** h) {
    DisposeHandle(reinterpret_cast<Handle>(h));
}
template <class T>
inline long GetHandleSize(T** h) {
    return GetHandleSize(reinterpret_cast<Handle>(h));
}
template <class T>
inline void HLock(T** h) {
    HLock(reinterpret_cast<Handle>(h));
}
template <class T>
inline void HUnlock(T** h) {
    HUnlock(reinterpret_cast<Handle>(h));
}

// ---------------------------------------------------------------------------
// Throwing functions
// ---------------------------------------------------------------------------

char* new_ptr(long size);
char* new_ptr_clear(long size);
void dispose_ptr(void* p);

char** new_handle(long size);
char** new_handle_clear(long size);
long get_handle_size(char** h);           // 0 for a null block
int set_handle_size(char** h, long size); // null: nothing; throws 1001 on failure
// Stores a new block holding a copy of src's bytes in dst (what dst held is not
// freed).  A null src gives a null dst.
int copy_handle(char** src, char**& dst);
void dispose_handle(char** h);

template <class T>
inline void dispose_handle(T** h) {
    dispose_handle(reinterpret_cast<char**>(h));
}
template <class T>
inline long get_handle_size(T** h) {
    return get_handle_size(reinterpret_cast<char**>(h));
}
template <class T>
inline int set_handle_size(T** h, long size) {
    return set_handle_size(reinterpret_cast<char**>(h), size);
}

// ---------------------------------------------------------------------------
// Block holders: free the held block when the scope ends, normally or by an
// exception.  `Set` does not free a block held before; `Release` hands the
// block back without freeing it.
// ---------------------------------------------------------------------------

class HStHandle {
public:
    HStHandle() = default;
    explicit HStHandle(char** block) : m_Handle(block) {}
    ~HStHandle() { Dispose(); }
    HStHandle(const HStHandle&) = delete;
    HStHandle& operator=(const HStHandle&) = delete;

    void Set(char** block) { m_Handle = block; }
    void Dispose() {
        if (m_Handle) {
            dispose_handle(m_Handle);
            m_Handle = nullptr;
        }
    }
    char** Release() {
        char** h = m_Handle;
        m_Handle = nullptr;
        return h;
    }
    char** Get() const { return m_Handle; }

private:
    char** m_Handle = nullptr;
};

class HStPtr {
public:
    HStPtr() = default;
    explicit HStPtr(char* block) : m_Ptr(block) {}
    ~HStPtr() { Dispose(); }
    HStPtr(const HStPtr&) = delete;
    HStPtr& operator=(const HStPtr&) = delete;

    void Set(char* block) { m_Ptr = block; }
    void Dispose() {
        if (m_Ptr) {
            dispose_ptr(m_Ptr);
            m_Ptr = nullptr;
        }
    }
    char* Release() {
        char* p = m_Ptr;
        m_Ptr = nullptr;
        return p;
    }
    char* Get() const { return m_Ptr; }

private:
    char* m_Ptr = nullptr;
};

namespace qn::memory_testing {
// Makes the allocation after the next `n` succeed-able ones fail (n = 0: the
// very next allocation fails), once.  -1 switches the simulation off.
void fail_allocation_after(long n);
// Number of live blocks of the block layer (pointers and handles).
long live_blocks();
} // namespace qn::memory_testing
