#pragma once
// HString: the engine's string.  A NUL-terminated run of bytes (Mac Roman or
// two-byte script codes, never interpreted here) in one relocatable block,
// with its length and a lock flag.
//
// The block is sized exactly: length + 1 bytes, the last one NUL.  A string
// without a block is empty.  Printf-style building (`copy`/`cat` with a
// format) expands into the thread's scratch block of 32,768 bytes that grows in
// 32,768-byte steps, so the expansion is complete before the string's own
// block changes: an argument may point into the string's own text.
//
// Comparisons are by unsigned byte value, case-sensitive; an empty string
// orders before every non-empty one and equals only empty text.
//
// Beside the class stand four functions over a bare text block (a handle
// whose size is the text's length, without a NUL): `hstrcat`, `hcharcat`,
// `hstrcpy` (this one does add a NUL) and `hstrins`.
#include "foundation/Compiler.h"
#include "foundation/Memory.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

class HString {
public:
    HString();
    HString(const HString& other);
    HString(HString&& other) noexcept;
    // From NUL-terminated text (null gives an empty string); copied byte for
    // byte, a percent sign included.
    HString(const char* text);
    // From length-prefixed text (null or length 0 give an empty string).
    HString(const unsigned char* pascal);
    // From `count` bytes of any value.
    HString(const char* bytes, long count);
    explicit HString(std::string_view text);
    virtual ~HString();

    // --- ownership ---
    void empty();
    // Hands the block to the caller (null when there is none) and leaves the
    // string empty.
    char** detach();
    // Takes ownership of a block holding text and a NUL (length = size - 1).
    // False for null or for a block that is not a live block of size >= 1.
    bool attach(char** block);
    void lock();
    void unlock();
    // The text's address while the string is locked and has a block, else null.
    char* get_ptr() const;

    // Makes the text the process-wide shared copy of the same bytes (names of
    // fonts, which hundreds of thousands of characters carry): strings copied
    // from a shared one share its text instead of copying it, and free
    // nothing.  Any change to a sharing string first gives it a block of its
    // own, so the shared texts never change.  The table of shared texts is
    // bounded; past it (or for a long text) the string keeps its own block.
    // True when the text is shared.
    bool intern();
    bool is_shared() const { return m_Shared; }

    // --- replacing the text (true on success) ---
    bool copy(const char* format, ...) QN_PRINTF(2, 3);
    bool vcopy(const char* format, va_list args) QN_VPRINTF(2);
    // Null: false, unchanged.  Length 0: the string becomes empty.
    bool copy(const unsigned char* pascal);
    bool copy(char c);
    // Null source: false, unchanged.  Else the first n bytes (n >= 0).
    bool ncopy(const char* bytes, long n);
    // The other's text; an empty other empties this string.
    bool copy(const HString& other);

    HString& operator=(const char* text); // null empties the string
    HString& operator=(const unsigned char* pascal);
    HString& operator=(const HString& other);
    HString& operator=(HString&& other) noexcept;

    // --- appending ---
    bool cat(const char* format, ...) QN_PRINTF(2, 3);
    bool vcat(const char* format, va_list args) QN_VPRINTF(2);
    bool cat(const unsigned char* pascal); // null: false
    bool cat(char c);
    bool ncat(const char* bytes, long n); // null source or n < 0: false
    bool cat(const HString& other);

    // --- reading and editing ---
    bool is_empty() const { return m_Text == nullptr || m_Length == 0; }
    long length() const { return m_Length; }
    bool is_locked() const { return m_Lock != 0; }
    // The string's block (a sharing string gets its own block first).
    char** handle() const;
    // The text, or "" for an empty string; valid until the string changes.
    const char* c_str() const;
    std::string_view view() const { return std::string_view(c_str(), static_cast<std::size_t>(m_Length)); }
    std::string str() const { return std::string(view()); }

    // The byte at i (as a signed char), 0 for i outside 0 .. length - 1.
    signed char characterAtIndex(long i) const;
    // Removes the characters first .. end - 1 (0 <= first < length,
    // first <= end <= length): a range, not a count.
    bool del(long first, long end);
    // Writes min(length, 255) characters after their count; true when nothing
    // was cut (length < 256).  Nothing for a null buffer (false).
    bool to_pascal(unsigned char* buffer) const;
    // Copies the text and its NUL; the buffer must hold length + 1 bytes.
    bool to_c(char* buffer) const;
    // Bounded form: at most capacity - 1 characters and a NUL; true when the
    // whole text fitted.
    bool to_c(char* buffer, std::size_t capacity) const;

    // Byte comparison (unsigned values): negative, 0 or positive.  A null text
    // counts as empty text.
    short compare(const char* text) const;
    short compare(const HString& other) const;

    // Capacity of this thread's scratch block of printf-style building (0 before
    // the thread's first string is made).
    static long scratch_capacity();

private:
    bool replace(const char* bytes, long n); // text = bytes
    bool append(const char* bytes, long n);  // text += bytes
    bool format_into_scratch(const char* format, va_list args, long& n) QN_VPRINTF(2);
    // A sharing string: takes a block of its own holding the same text.
    void own() const;
    // Forgets a shared text (nothing is freed) or frees the own block.
    void release();

    // Text and sharing change together when a sharing string takes its own
    // block, which reading calls (handle) may do.
    mutable char** m_Text = nullptr;
    std::int32_t m_Length = 0;
    std::int16_t m_Lock = 0;
    mutable bool m_Shared = false;
};

bool operator==(const HString& a, const HString& b);
bool operator!=(const HString& a, const HString& b);
bool operator==(const HString& a, const char* b);
bool operator!=(const HString& a, const char* b);
bool operator>(const HString& a, const HString& b);
bool operator<(const HString& a, const HString& b);

// Handle-text functions.  A text block is a handle whose size is the text
// length (no NUL).  Growth goes through set_handle_size (throws 1001).
// Appends the text's bytes; returns the new size, 0 for a null block or text.
long hstrcat(char** block, const char* text);
// Appends one byte; returns the new size, 0 for a null block.
long hcharcat(char** block, char c);
// A new block holding the text and a NUL; null for null text.
char** hstrcpy(const char* text);
// Inserts the text at pos (0 <= pos <= size); returns the number of bytes
// inserted, 0 for a null block or text or a position outside the block.
long hstrins(char** block, long pos, const char* text);
