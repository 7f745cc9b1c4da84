#pragma once
// Little-endian reads from a block of memory that the stream does not own.
// The integer readers throw std::exception when the block has fewer bytes
// left than they need, and then leave the position where it was.
#include <cstddef>
#include <cstdint>

class CWDStream {
public:
    enum Origin { kFromStart = 0, kFromCurrent = 1, kFromEnd = 2 };

    CWDStream() = default;
    CWDStream(const uint8_t* block, uint32_t length) : m_base(block), m_length(length) {}

    // Moves the position; nothing is checked here (a position outside the
    // block shows at the next read).  An unknown origin changes nothing.
    void Seek(int64_t offset, int origin);
    int64_t Tell() const { return m_pos; }
    uint32_t Length() const { return m_length; }
    const uint8_t* Base() const { return m_base; }
    // Bytes from the position to the end; 0 when the position lies outside.
    uint32_t Left() const;

    // Copies min(count, bytes left) bytes and advances by that many.
    uint32_t Read(void* destination, uint32_t count);
    void GetUChar(uint8_t& value);
    void GetUShort(uint16_t& value);
    void GetULong(uint32_t& value);
    // Steps over count bytes; throws when fewer are left.
    void Skip(uint32_t count);

private:
    void need(uint32_t count) const;

    const uint8_t* m_base = nullptr;
    uint32_t m_length = 0;
    int64_t m_pos = 0;
};
