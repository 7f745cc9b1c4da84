#pragma once
// HArray<T>: the program's growable array of fixed-size elements kept by value
// in one relocatable block, growing in steps, pinned while elements are
// touched in place, sortable by a virtual comparison, and stored as one
// compressed resource.
//
// Elements are plain bytes: moved with memory moves, never constructed or
// destroyed.  A derived class that owns what its elements point to frees it
// in the two hooks Destroy_Content and Delete_Content.
//
// The class has no constructor of its own that callers rely on for state:
// owners may call InitEmpty() (the default constructor does) to set the empty
// state (capacity 0, count 0, no block, not sorted, not pinned, grow step 5).
//
// Stored form: a compressed block (CompressedBlock.h) holding the array
// stream: the 14-byte header array_head_t (capacity, count and grow step as
// big-endian 32-bit numbers, the sorted flag, a reserved zero byte) followed
// by every byte of the element block, converted to big-endian by the flipper
// registered for the resource type, if any.  Reading checks the header
// against the stream (count <= capacity, a block of at least capacity
// elements, a grow step from 1 to kMaxArrayGrowStep) and builds the new
// contents before it replaces the old ones, so a damaged stream leaves the
// array as it was.
#include "foundation/CompressedBlock.h"
#include "foundation/Memory.h"
#include "foundation/ResourceFlippers.h"
#include "foundation/SwapByte.h"
#include "platform/resources/ResourceManager.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

struct __attribute__((packed)) array_head_t {
    uint32_t capacity;
    uint32_t count;
    uint32_t grow;
    uint8_t sorted;
    uint8_t reserved;
};
static_assert(sizeof(array_head_t) == kArrayHeadSize);

namespace qn {

// The largest grow step a stored array may carry (the program uses 5 and 100).
inline constexpr uint32_t kMaxArrayGrowStep = 65536;

// What a stored array stream says, after its checks.
struct ArrayStreamInfo {
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t grow = 0;
    uint8_t sorted = 0;
    std::size_t blockBytes = 0; // element bytes that follow the header
};

// Checks the header of an array stream of `size` bytes for elements of
// `elementSize` bytes.  False for a stream shorter than the header, a count
// above the capacity, a capacity whose elements do not fit in the bytes that
// follow, or a grow step of 0.
bool checkArrayStream(const unsigned char* stream, std::size_t size, std::size_t elementSize, ArrayStreamInfo& info);

// The resource of (type, id) in the current resource file, expanded; its
// bytes without the ten zero bytes unzip appends.  Nothing when there is no
// such resource or it does not expand.
std::optional<std::vector<unsigned char>> readCompressedResource(uint32_t type, int16_t id);

// Replaces the resource (type, id) of the current resource file by `bytes`
// under `name` (a length-prefixed text, may be null) and writes it.  The old
// resource stays when the new one cannot be added.  True on success.
bool replaceResource(uint32_t type, int16_t id, const unsigned char* name, std::vector<unsigned char> bytes);

// Compresses `size` bytes into a byte vector; nothing when zip fails.
std::optional<std::vector<unsigned char>> zipToBytes(const unsigned char* data, std::size_t size);

// Removes the resource (type, id) of the current resource file, if any.
void removeResourceIfAny(uint32_t type, int16_t id);

// Stores `stream` as the resource (type, id), compressed first when asked, as
// replaceResource does.  False when zip fails or the resource is not written.
bool storeStream(uint32_t type, int16_t id, const unsigned char* name, std::vector<unsigned char> stream,
                 bool compressed);

// Compares the first n bytes of two elements as zero-terminated text, bytes
// taken as unsigned values: -1, 0 or 1.
signed char compareElementText(const unsigned char* a, const unsigned char* b, std::size_t n);

} // namespace qn

template <class T>
class HArray {
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved as plain bytes");

public:
    HArray() { InitEmpty(); }
    HArray(const HArray&) = delete;
    HArray& operator=(const HArray&) = delete;
    virtual ~HArray() { HArray<T>::Destroy(); }

    void InitEmpty() {
        m_Capacity = 0;
        m_Count = 0;
        m_Grow = 5;
        m_Sorted = 0;
        m_Lock = 0;
        m_Data = nullptr;
    }

    // --- virtual operations -------------------------------------------------
    virtual unsigned char Destroy() {
        Destroy_Content();
        m_Capacity = 0;
        m_Count = 0;
        m_Sorted = 0;
        m_Lock = 0;
        m_Grow = 5;
        if (m_Data) {
            dispose_handle(m_Data);
            m_Data = nullptr;
        }
        return 1;
    }

    virtual unsigned char Destroy_Content() { return 1; }

    virtual unsigned char Set(unsigned int index, T* src, unsigned int n) {
        if (index >= m_Capacity || src == nullptr || uint64_t(index) + n > m_Capacity) return 0;
        Lock();
        std::memmove(ItemAddress(index), src, std::size_t(n) * sizeof(T));
        UnLock();
        m_Sorted = 0;
        return 1;
    }

    virtual unsigned char Append(T* src, unsigned int n) {
        if (n == 0 || src == nullptr) return 0;
        if (!MakeRoom(n)) return 0;
        Lock();
        std::memmove(ItemAddress(m_Count), src, std::size_t(n) * sizeof(T));
        UnLock();
        m_Count += n;
        m_Sorted = 0;
        return 1;
    }

    virtual unsigned char Append(unsigned int after, T* src, unsigned int n) {
        if (n == 0 || src == nullptr || after >= m_Count) return 0;
        if (!MakeRoom(n)) return 0;
        Lock();
        const unsigned int first = after + 1;
        std::memmove(ItemAddress(first + n), ItemAddress(first), std::size_t(m_Count - first) * sizeof(T));
        std::memmove(ItemAddress(first), src, std::size_t(n) * sizeof(T));
        UnLock();
        m_Count += n;
        m_Sorted = 0;
        return 1;
    }

    virtual unsigned char Insert(unsigned int index, T* src, unsigned int n) {
        if (index > m_Count || (src == nullptr && n != 0)) return 0;
        if (!MakeRoom(n)) return 0;
        if (n != 0) {
            Lock();
            std::memmove(ItemAddress(index + n), ItemAddress(index), std::size_t(m_Count - index) * sizeof(T));
            std::memmove(ItemAddress(index), src, std::size_t(n) * sizeof(T));
            UnLock();
            m_Count += n;
        }
        m_Sorted = 0;
        return 1;
    }

    virtual unsigned char Delete(unsigned int index, unsigned int n) {
        if (m_Capacity == 0 || m_Count == 0 || index >= m_Count) return 0;
        if (uint64_t(index) + n > m_Count) n = m_Count - index;
        Delete_Content(index, n);
        Lock();
        std::memmove(ItemAddress(index), ItemAddress(index + n), std::size_t(m_Count - index - n) * sizeof(T));
        UnLock();
        m_Count -= n;
        return 1;
    }

    virtual unsigned char Delete_Content(unsigned int /*index*/, unsigned int /*n*/) { return 1; }

    virtual unsigned char Swap(T* a, T* b) {
        if (a == nullptr || b == nullptr) return 0;
        unsigned char tmp[sizeof(T)];
        std::memcpy(tmp, a, sizeof(T));
        std::memmove(a, b, sizeof(T));
        std::memcpy(b, tmp, sizeof(T));
        return 1;
    }

    virtual signed char Compare(T* a, T* b) {
        if constexpr (std::is_same_v<T, unsigned int>) {
            return *a < *b ? -1 : (*a > *b ? 1 : 0);
        } else {
            return qn::compareElementText(reinterpret_cast<const unsigned char*>(a),
                                          reinterpret_cast<const unsigned char*>(b), sizeof(T));
        }
    }

    // Reads the stored array (type, id) of the current resource file.  Returns
    // the count read, 0 when there is no such resource or it is damaged (the
    // array then keeps its contents) or the stream holds an empty array.
    virtual unsigned int Read(unsigned long type, short id) {
        std::optional<std::vector<unsigned char>> stream = qn::readCompressedResource(uint32_t(type), int16_t(id));
        if (!stream) return 0;
        return ReadStream(uint32_t(type), int16_t(id), stream->data(), stream->size());
    }

    virtual unsigned char Write(unsigned long type, short id, const unsigned char* name) {
        if (m_Capacity == 0 || m_Data == nullptr) {
            qn::removeResourceIfAny(uint32_t(type), int16_t(id));
            return 0;
        }
        if (!qn::storeStream(uint32_t(type), int16_t(id), name, MakeStream(uint32_t(type), int16_t(id)), true))
            return 0;
        Read(type, id);
        return 1;
    }

    // --- non-virtual operations ---------------------------------------------
    unsigned char Create(unsigned int n) {
        Destroy();
        const uint64_t cap = uint64_t(m_Grow) * ((uint64_t(n) + m_Grow) / m_Grow);
        const uint64_t bytes = cap * sizeof(T);
        if (bytes > uint64_t(kMaxBlockSize)) throw kOutOfMemory;
        m_Data = new_handle_clear(long(bytes));
        if (m_Data == nullptr) return 0;
        m_Capacity = uint32_t(cap);
        return 1;
    }

    unsigned char SetSize(unsigned int size) {
        if (m_Data == nullptr || size == m_Capacity || size <= m_Count) return 0;
        const uint64_t bytes = uint64_t(size) * sizeof(T);
        if (bytes > uint64_t(kMaxBlockSize)) throw kOutOfMemory;
        const signed char state = HGetState(m_Data);
        HUnlock(m_Data);
        set_handle_size(m_Data, long(bytes));
        HSetState(m_Data, state);
        m_Capacity = size;
        return 1;
    }

    unsigned char Lock() {
        if (m_Capacity == 0) return 0;
        if (m_Lock == 0) HLock(m_Data);
        ++m_Lock;
        return 1;
    }

    unsigned char UnLock() {
        if (m_Capacity == 0 || m_Lock == 0) return 0;
        if (--m_Lock == 0) HUnlock(m_Data);
        return 1;
    }

    // The address of element i while the array is pinned, else null.
    T* ItemPtr(unsigned int i) const {
        if (m_Data == nullptr || m_Count == 0 || m_Lock == 0 || i >= m_Count) return nullptr;
        return reinterpret_cast<T*>(*m_Data) + i;
    }

    unsigned char Get(long index, T* out) {
        if (index < 0 || m_Capacity == 0 || out == nullptr || uint64_t(index) >= m_Count) return 0;
        Lock();
        std::memcpy(static_cast<void*>(out), ItemAddress(unsigned(index)), sizeof(T));
        UnLock();
        return 1;
    }

    int32_t FlipContent(unsigned long type, short id, void* data, unsigned long size, unsigned char native) {
        ResourceFlippersInstaller::ensureInstalled();
        return qn::res::flipWithRegistered(kAppDataDomain, uint32_t(type), int16_t(id), data, std::size_t(size),
                                           native != 0);
    }

    unsigned char Sort() {
        if (m_Count == 0) return 0;
        if (m_Count == 1) {
            m_Sorted = 1;
            return 1;
        }
        if (m_Sorted) return 1;
        Lock();
        for (unsigned int last = m_Count - 1; last >= 1; --last) {
            bool swapped = false;
            for (unsigned int i = 0; i < last; ++i) {
                if (Compare(ItemPtr(i), ItemPtr(i + 1)) > 0) {
                    Swap(ItemPtr(i), ItemPtr(i + 1));
                    swapped = true;
                }
            }
            if (!swapped) break;
        }
        UnLock();
        m_Sorted = 1;
        return 1;
    }

    unsigned char Swap(unsigned int i, unsigned int j) {
        if (i >= m_Count || j >= m_Count) return 0;
        Lock();
        Swap(ItemPtr(i), ItemPtr(j));
        UnLock();
        return 1;
    }

    unsigned char Search(T* key, unsigned int& index) {
        index = 0;
        if (m_Count == 0 || key == nullptr) return 0;
        Lock();
        for (unsigned int i = 0; i < m_Count; ++i) {
            if (Compare(key, ItemPtr(i)) == 0) {
                index = i;
                UnLock();
                return 1;
            }
        }
        UnLock();
        return 0;
    }

    unsigned char RotateLeft() {
        if (m_Capacity == 0 || m_Count == 0) return 0;
        if (m_Count == 1) return 1;
        T first;
        Lock();
        std::memcpy(static_cast<void*>(&first), ItemAddress(0), sizeof(T));
        std::memmove(ItemAddress(0), ItemAddress(1), std::size_t(m_Count - 1) * sizeof(T));
        UnLock();
        Set(m_Count - 1, &first, 1);
        return 1;
    }

    // Reads an array stream held in memory (what Read does after expanding the
    // resource).  Returns the count; 0 with the array unchanged for a stream
    // that fails the checks.
    unsigned int ReadStream(uint32_t type, int16_t id, const unsigned char* stream, std::size_t size) {
        qn::ArrayStreamInfo info;
        if (!qn::checkArrayStream(stream, size, sizeof(T), info)) return 0;
        if (info.capacity == 0) {
            Destroy();
            return 0;
        }
        // Build the new block completely before the old contents go.
        Handle block = new_handle_clear(long(info.blockBytes));
        HStHandle guard(block);
        if (info.blockBytes != 0) {
            std::memcpy(*block, stream + kArrayHeadSize, info.blockBytes);
            FlipContent(type, id, *block, info.blockBytes, 0);
        }
        Destroy();
        m_Data = guard.Release();
        m_Capacity = info.capacity;
        m_Count = info.count;
        m_Grow = info.grow;
        m_Sorted = info.sorted;
        m_Lock = 0;
        return m_Count;
    }

    // The array stream of the current contents (header and element block),
    // element bytes converted by the flipper of `type`.
    std::vector<unsigned char> MakeStream(uint32_t type, int16_t id) {
        const std::size_t blockBytes = m_Data ? std::size_t(get_handle_size(m_Data)) : 0;
        std::vector<unsigned char> stream(kArrayHeadSize + blockBytes, 0);
        qn::writeBE32(stream.data(), m_Capacity);
        qn::writeBE32(stream.data() + 4, m_Count);
        qn::writeBE32(stream.data() + 8, m_Grow);
        stream[12] = m_Sorted;
        stream[13] = 0;
        if (blockBytes != 0) {
            std::memcpy(stream.data() + kArrayHeadSize, *m_Data, blockBytes);
            FlipContent(type, id, stream.data() + kArrayHeadSize, blockBytes, 1);
        }
        return stream;
    }

    // --- inspection ---------------------------------------------------------
    unsigned int GetCount() const { return m_Count; }
    unsigned int GetCapacity() const { return m_Capacity; }
    unsigned int GetGrow() const { return m_Grow; }
    void SetGrow(unsigned int grow) {
        if (grow != 0) m_Grow = grow;
    }
    unsigned char IsSorted() const { return m_Sorted; }
    unsigned int GetLockCount() const { return m_Lock; }
    Handle GetDataHandle() const { return m_Data; }

protected:
    // Replaces the contents by the n elements at items, which the array takes
    // over as they are, in a new block of whole steps of five.
    void AdoptElements(const T* items, uint32_t n) {
        const uint32_t capacity = 5 * ((n + 5) / 5);
        Handle block = new_handle_clear(long(capacity) * long(sizeof(T)));
        if (n != 0) std::memcpy(*block, items, std::size_t(n) * sizeof(T));
        Destroy();
        m_Data = block;
        m_Capacity = capacity;
        m_Count = n;
    }

    // Room for n more elements: creates the block or grows it by whole steps.
    bool MakeRoom(unsigned int n) {
        if (m_Capacity == 0) {
            const uint64_t want = uint64_t(m_Grow) * ((uint64_t(n) + m_Grow) / m_Grow);
            if (want > UINT32_MAX) throw kOutOfMemory;
            return Create(unsigned(want)) != 0;
        }
        if (uint64_t(m_Count) + n > m_Capacity) {
            const uint64_t want = uint64_t(m_Grow) * ((uint64_t(n) + m_Grow + m_Capacity) / m_Grow);
            if (want > UINT32_MAX) throw kOutOfMemory;
            return SetSize(unsigned(want)) != 0;
        }
        return true;
    }

    // Address of slot i in the block (no checks; the block must exist).
    unsigned char* ItemAddress(unsigned int i) const {
        return reinterpret_cast<unsigned char*>(*m_Data) + std::size_t(i) * sizeof(T);
    }

    uint32_t m_Capacity;
    uint32_t m_Count;
    uint32_t m_Grow;
    uint8_t m_Sorted;
    uint32_t m_Lock;
    Handle m_Data;
};
