/*
 * Implements a string whose text sits NUL-terminated in a relocatable block, with its length held
 * separately; m_Text points to the block's pointer, which may change on a resize. The block is
 * either the string's own or an entry of a process-wide table that many strings may share, so code
 * that edits in place calls own() first. Setting and appending bytes ends in replace and append,
 * which also unlock the block. Formatted text is built in a per-thread scratch block before it
 * reaches either. The functions at the end work on bare blocks without an HString.
 */
#include "foundation/HString.h"

#include "foundation/Alerts.h"
#include "foundation/CLocale.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// The scratch block of printf-style building, one per thread so that two
// documents formatting on two threads never write into the same block: made
// by the thread's first string, grown in whole steps, freed when the thread
// ends.
constexpr long kScratchStep = 32768;
struct ScratchBlock {
    char** handle = nullptr;
    long capacity = 0;
    ~ScratchBlock() {
        if (handle) {
            HUnlock(handle);
            DisposeHandle(handle);
        }
        handle = nullptr;
        capacity = 0;
    }
};
thread_local ScratchBlock tScratch;

void ensureScratch() {
    if (tScratch.handle) return;
    char** h = NewHandleClear(kScratchStep);
    if (!h) return; // the next string tries again
    // Moved high before it is locked, so that a block locked for long does not split the free
    // space.
    MoveHHi(h);
    HLock(h);
    tScratch.handle = h;
    tScratch.capacity = kScratchStep;
}

// Adds whole steps until the request fits: from 32768, a need of 40000 gives 65536. Called only
// once the scratch block exists.
bool growScratch(long needed) {
    long capacity = tScratch.capacity;
    while (capacity < needed) {
        // Tested before adding, so the capacity neither passes the block limit nor overflows.
        if (capacity > kMaxBlockSize - kScratchStep) return false;
        capacity += kScratchStep;
    }
    // Unlocked so that the resize may move the block. It is locked again even when the resize
    // failed, and then stays in use at its old capacity.
    HUnlock(tScratch.handle);
    SetHandleSize(tScratch.handle, capacity);
    // Read at once, because the next memory call replaces the error code.
    bool ok = MemError() == qn::kNoErr;
    MoveHHi(tScratch.handle);
    HLock(tScratch.handle);
    if (ok) tScratch.capacity = capacity;
    return ok;
}

// The shared texts.  A sharing string holds the address of an entry's `data`
// as its block, so that `*m_Text` is the text as for a block of its own.
// Entries are never removed or moved (strings in static objects may share
// theirs until the process ends), so the table is bounded.
struct SharedText {
    // Strings hold the address of this field as their m_Text, so an entry has to stay where it was
    // made.
    char* data = nullptr;
    std::string bytes;
};
constexpr std::size_t kMaxSharedTexts = 4096;
constexpr long kMaxSharedStringLength = 255;

// A deque keeps its elements in place as it grows at the end; a vector would move them and break
// both the addresses held by strings and the index keys, which view the entries' own bytes.
struct SharedTable {
    std::mutex lock;
    std::deque<SharedText> texts;
    std::unordered_map<std::string_view, char**> index;
};

SharedTable& sharedTable() {
    // Allocated and not destroyed, so strings in static objects can still use their text while the
    // process shuts down.
    static SharedTable* table = new SharedTable;
    return *table;
}

// The shared block of the text, made when the table has room; null otherwise.
char** sharedBlock(std::string_view text) {
    SharedTable& t = sharedTable();
    std::lock_guard<std::mutex> guard(t.lock);
    if (auto it = t.index.find(text); it != t.index.end()) return it->second;
    if (t.texts.size() >= kMaxSharedTexts) return nullptr;
    SharedText& entry = t.texts.emplace_back();
    entry.bytes.assign(text);
    // Taken after the assignment, which may reallocate the bytes.
    entry.data = entry.bytes.data();
    t.index.emplace(std::string_view(entry.bytes), &entry.data);
    return &entry.data;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and ownership
// ---------------------------------------------------------------------------

HString::HString() { ensureScratch(); }

// A shared text is copied by address, an own block is duplicated. The lock is not copied: the new
// string starts unlocked.
HString::HString(const HString& other) {
    ensureScratch();
    if (other.m_Shared) {
        m_Text = other.m_Text;
        m_Length = other.m_Length;
        m_Shared = true;
    } else if (other.m_Text) {
        char** copy = nullptr;
        copy_handle(other.m_Text, copy);
        m_Text = copy;
        // Taken from the source and not from the block's size, which may exceed the text after
        // del.
        m_Length = other.m_Length;
    }
}

HString::HString(HString&& other) noexcept
    : m_Text(std::exchange(other.m_Text, nullptr)), m_Length(std::exchange(other.m_Length, 0)),
      m_Lock(std::exchange(other.m_Lock, 0)), m_Shared(std::exchange(other.m_Shared, false)) {
    ensureScratch();
}

HString::HString(const char* text) {
    ensureScratch();
    if (text) replace(text, static_cast<long>(std::strlen(text)));
}

HString::HString(const unsigned char* pascal) {
    ensureScratch();
    if (pascal && pascal[0] > 0) replace(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

HString::HString(const char* bytes, long count) {
    ensureScratch();
    if (bytes && count > 0) replace(bytes, count);
}

HString::HString(std::string_view text) {
    ensureScratch();
    if (!text.empty()) replace(text.data(), static_cast<long>(text.size()));
}

HString::~HString() { release(); }

// Lets go of the text only: a shared entry is left in the table, an own block is freed. m_Length
// and m_Lock keep their old values, so a caller that goes on using the string has to set them.
void HString::release() {
    if (m_Shared)
        m_Shared = false;
    else
        dispose_handle(m_Text);
    m_Text = nullptr;
}

// Swaps a shared text for a private copy, NUL included, so that it may be changed. It can be const
// because the visible text stays the same, but the address of the text changes.
void HString::own() const {
    if (!m_Shared) return;
    char** h = new_handle(m_Length + 1);
    std::memcpy(*h, *m_Text, static_cast<std::size_t>(m_Length) + 1);
    m_Text = h;
    m_Shared = false;
}

// The caller may write through the block it gets, so a shared text is made private first. The
// result is null when the string has no block.
char** HString::handle() const {
    own();
    return m_Text;
}

// Trades the own block for the table's entry of the same text, after which copies cost no
// allocation. A locked string is refused because a pointer from get_ptr may be in use and the old
// block is disposed here; pointers taken from c_str end with it too.
bool HString::intern() {
    if (m_Shared) return true;
    if (!m_Text || m_Length == 0 || m_Length > kMaxSharedStringLength || m_Lock) return false;
    char** shared = sharedBlock(view());
    if (!shared) return false;
    dispose_handle(m_Text);
    m_Text = shared;
    m_Shared = true;
    return true;
}

void HString::empty() {
    release();
    m_Length = 0;
    m_Lock = 0;
}

// Hands the block to the caller, who must dispose of it, and leaves the string empty. The own()
// call matters: without it the caller could be given a table entry that other strings use.
char** HString::detach() {
    own();
    char** h = m_Text;
    if (h) HUnlock(h);
    m_Text = nullptr;
    m_Length = 0;
    m_Lock = 0;
    return h;
}

// On success the string owns the block; on false it still belongs to the caller. The size counts
// the terminator, so a 6-byte block holding "hello" and a NUL gives length 5, and a last byte that
// is not NUL is overwritten.
bool HString::attach(char** block) {
    if (!block || !HandleIsValid(block)) return false;
    long size = GetHandleSize(block);
    if (size < 1) return false;
    // Has to come before release(), which would free the very block being attached.
    if (block == m_Text) return true;
    release();
    m_Text = block;
    HUnlock(block);
    // The block must end in a NUL; make sure it does, whatever it held.
    (*block)[size - 1] = 0;
    m_Length = static_cast<std::int32_t>(size - 1);
    m_Lock = 0;
    return true;
}

void HString::lock() {
    if (!m_Text) return;
    // A shared entry is not a memory-manager block and cannot be locked as one, so the text
    // becomes private first.
    own();
    HLock(m_Text);
    m_Lock = 1;
}

void HString::unlock() {
    if (!m_Text) return;
    if (!m_Shared) HUnlock(m_Text);
    m_Lock = 0;
}

// Gives a writable address only between lock() and unlock(); replace and append also end the lock,
// after which this returns null.
char* HString::get_ptr() const { return (m_Text && m_Lock) ? *m_Text : nullptr; }

const char* HString::c_str() const { return m_Text ? *m_Text : ""; }

// ---------------------------------------------------------------------------
// Building blocks
// ---------------------------------------------------------------------------

bool HString::replace(const char* bytes, long n) {
    // A length equal to the block limit is refused as well, since the NUL needs one more byte.
    if (n < 0 || n >= kMaxBlockSize) return false;
    // The source may lie inside this string's own block, which may move when
    // the block is resized: remember it as an offset.
    // A shared text is left as it is (the source may lie in it) for a new block.
    long selfOffset = -1;
    if (m_Text && !m_Shared && bytes >= *m_Text && bytes < *m_Text + m_Length + 1) selfOffset = bytes - *m_Text;
    // The wanted part moves to the front before the block shrinks, or the resize could cut it off.
    // Taking 3 characters at offset 2 of "abcdef" moves "cde" down and leaves a 4-byte block.
    if (selfOffset >= 0) {
        if (n > m_Length - selfOffset) n = m_Length - selfOffset; // never read past the own text
        std::memmove(*m_Text, *m_Text + selfOffset, static_cast<std::size_t>(n));
        set_handle_size(m_Text, n + 1);
    } else {
        // Dropping a shared address needs no release, as the table keeps the entry.
        if (!m_Text || m_Shared) {
            m_Text = new_handle(n + 1);
            m_Shared = false;
        } else
            set_handle_size(m_Text, n + 1);
        if (n > 0) std::memmove(*m_Text, bytes, static_cast<std::size_t>(n));
    }
    (*m_Text)[n] = 0;
    HUnlock(m_Text);
    m_Lock = 0;
    m_Length = static_cast<std::int32_t>(n);
    return true;
}

bool HString::append(const char* bytes, long n) {
    if (n < 0 || n >= kMaxBlockSize - m_Length) return false;
    // Appending nothing still ends the lock, as a longer append does, and makes no block for a
    // string that has none.
    if (n == 0) {
        if (m_Text) {
            if (!m_Shared) HUnlock(m_Text);
            m_Lock = 0;
        }
        return true;
    }
    // The source may be the shared text, which stays where it is.
    own();
    // The source may lie inside this string's own block, which may move when
    // the block grows: remember it as an offset.
    long selfOffset = -1;
    if (m_Text && bytes >= *m_Text && bytes < *m_Text + m_Length + 1) selfOffset = bytes - *m_Text;
    if (selfOffset >= 0 && n > m_Length - selfOffset) n = m_Length - selfOffset; // never read past the own text
    if (!m_Text)
        m_Text = new_handle(n + 1);
    else
        set_handle_size(m_Text, m_Length + n + 1);
    // Worked out after the resize, when the block may have a new address.
    const char* src = selfOffset >= 0 ? *m_Text + selfOffset : bytes;
    std::memmove(*m_Text + m_Length, src, static_cast<std::size_t>(n));
    (*m_Text)[m_Length + n] = 0;
    HUnlock(m_Text);
    m_Lock = 0;
    m_Length += static_cast<std::int32_t>(n);
    return true;
}

// Formats into the thread's scratch block and gives the length without the NUL in n. The string
// itself is not touched meanwhile, so an argument may point into its own text, as in s.copy("%s!",
// s.c_str()). The result lasts until the thread's next formatting.
bool HString::format_into_scratch(const char* format, va_list args, long& n) {
    if (!format) return false;
    ensureScratch();
    if (!tScratch.handle) {
        say_alert("%s", "Buffer overflow.");
        return false;
    }
    qn::CLocaleScope cLocale; // "." as the decimal point, always
    va_list measure;
    // Each vsnprintf call uses up its argument list, so both passes work on copies and args stays
    // usable.
    va_copy(measure, args);
    int needed = std::vsnprintf(*tScratch.handle, static_cast<std::size_t>(tScratch.capacity), format, measure);
    va_end(measure);
    if (needed < 0) return false;
    // The count leaves out the NUL, so equality is already too long: 32768 characters need 32769
    // bytes, which grows the block to 65536 for a second pass.
    if (needed >= tScratch.capacity) {
        if (!growScratch(static_cast<long>(needed) + 1)) {
            say_alert("%s", "Buffer overflow.");
            return false;
        }
        va_list again;
        va_copy(again, args);
        std::vsnprintf(*tScratch.handle, static_cast<std::size_t>(tScratch.capacity), format, again);
        va_end(again);
    }
    n = needed;
    return true;
}

// ---------------------------------------------------------------------------
// Replacing the text
// ---------------------------------------------------------------------------

bool HString::vcopy(const char* format, va_list args) {
    long n = 0;
    if (!format_into_scratch(format, args, n)) return false;
    return replace(*tScratch.handle, n);
}

bool HString::copy(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool ok = vcopy(format, args);
    va_end(args);
    return ok;
}

bool HString::copy(const unsigned char* pascal) {
    if (!pascal) return false;
    if (pascal[0] == 0) {
        empty();
        return true;
    }
    return replace(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

// A NUL character counts as text: the length becomes 1.
bool HString::copy(char c) { return replace(&c, 1); }

bool HString::ncopy(const char* bytes, long n) {
    if (!bytes || n < 0) return false;
    return replace(bytes, n);
}

bool HString::copy(const HString& other) {
    if (&other == this) {
        // Copying a string to itself keeps the text but ends the lock, like a copy from another
        // string.
        unlock();
        return true;
    }
    if (other.is_empty()) {
        empty();
        return true;
    }
    if (other.m_Shared) {
        // Harmless even when both strings share one entry, because releasing a shared text does
        // not free it.
        release();
        m_Text = other.m_Text;
        m_Length = other.m_Length;
        m_Lock = 0;
        m_Shared = true;
        return true;
    }
    return replace(*other.m_Text, other.m_Length);
}

HString& HString::operator=(const char* text) {
    if (!text)
        empty();
    else
        replace(text, static_cast<long>(std::strlen(text)));
    return *this;
}

// A null pointer leaves the text unchanged, whereas the C string assignment empties the string.
HString& HString::operator=(const unsigned char* pascal) {
    copy(pascal);
    return *this;
}

HString& HString::operator=(const HString& other) {
    copy(other);
    return *this;
}

HString& HString::operator=(HString&& other) noexcept {
    if (&other != this) {
        release();
        m_Text = std::exchange(other.m_Text, nullptr);
        m_Length = std::exchange(other.m_Length, 0);
        // The lock moves along with the block, so an address got from the source's get_ptr stays
        // valid under the new owner.
        m_Lock = std::exchange(other.m_Lock, 0);
        m_Shared = std::exchange(other.m_Shared, false);
    }
    return *this;
}

// ---------------------------------------------------------------------------
// Appending
// ---------------------------------------------------------------------------

bool HString::vcat(const char* format, va_list args) {
    long n = 0;
    if (!format_into_scratch(format, args, n)) return false;
    return append(*tScratch.handle, n);
}

bool HString::cat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool ok = vcat(format, args);
    va_end(args);
    return ok;
}

bool HString::cat(const unsigned char* pascal) {
    if (!pascal) return false;
    return append(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

bool HString::cat(char c) { return append(&c, 1); }

bool HString::ncat(const char* bytes, long n) {
    if (!bytes || n < 0) return false;
    return append(bytes, n);
}

bool HString::cat(const HString& other) {
    if (other.is_empty()) return true;
    if (&other == this) {
        // Appending a string to itself: the source is this block, handled by
        // append's offset bookkeeping.
        return append(*m_Text, m_Length);
    }
    return append(*other.m_Text, other.m_Length);
}

// ---------------------------------------------------------------------------
// Reading and editing
// ---------------------------------------------------------------------------

signed char HString::characterAtIndex(long i) const {
    // 0 is returned both for an index out of range and for a NUL in the text; bytes above 127 come
    // back negative.
    if (!m_Text || i < 0 || i >= m_Length) return 0;
    return static_cast<signed char>((*m_Text)[i]);
}

// Removes the half-open range [first, end): del(1, 3) on "abcdef" moves the 4 bytes of "def" and
// its NUL down and leaves "adef", length 4. An empty range inside the text succeeds and changes
// nothing, but first at the very end is refused. The lock state is kept.
bool HString::del(long first, long end) {
    if (!m_Text || first < 0 || first > end || end > m_Length || first >= m_Length) return false;
    own();
    // The characters from end on, with the NUL, move down to first; the block
    // keeps its size.
    std::memmove(*m_Text + first, *m_Text + end, static_cast<std::size_t>(m_Length - end + 1));
    m_Length -= static_cast<std::int32_t>(end - first);
    return true;
}

// The buffer needs room for the count and up to 255 characters. A text of 300 is cut to 255 and
// gives false.
bool HString::to_pascal(unsigned char* buffer) const {
    if (!buffer) return false;
    long n = m_Length < 255 ? m_Length : 255;
    buffer[0] = static_cast<unsigned char>(n);
    if (n > 0) std::memcpy(buffer + 1, *m_Text, static_cast<std::size_t>(n));
    return m_Length < 256;
}

// The buffer must hold m_Length + 1 bytes; nothing here limits the copy.
bool HString::to_c(char* buffer) const {
    if (!buffer) return false;
    if (m_Length > 0) std::memcpy(buffer, *m_Text, static_cast<std::size_t>(m_Length));
    buffer[m_Length] = 0;
    return true;
}

// Cuts the text to fit and still terminates it: "hello" with capacity 4 writes "hel" and returns
// false.
bool HString::to_c(char* buffer, std::size_t capacity) const {
    if (!buffer || capacity == 0) return false;
    std::size_t n = static_cast<std::size_t>(m_Length);
    bool whole = n < capacity;
    if (!whole) n = capacity - 1;
    if (n > 0) std::memcpy(buffer, *m_Text, n);
    buffer[n] = 0;
    return whole;
}

namespace {
// Bytes compare as unsigned, so those above 127 order after ASCII. The result is the difference of
// the first unequal bytes, -3 for "a" against "d", so callers should test only its sign; "ab"
// against "abc" gives -1.
short compareBytes(const char* a, std::size_t na, const char* b, std::size_t nb) {
    std::size_t n = na < nb ? na : nb;
    for (std::size_t i = 0; i < n; ++i) {
        int ca = static_cast<unsigned char>(a[i]);
        int cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return static_cast<short>(ca - cb);
    }
    if (na == nb) return 0;
    // Equal up to the end of the shorter text, which orders first.
    return na < nb ? -1 : 1;
}
} // namespace

// A null text compares as an empty one.
short HString::compare(const char* text) const {
    std::size_t nb = text ? std::strlen(text) : 0;
    // Like NUL-terminated text, the string ends at its first NUL.
    std::size_t na = m_Length > 0 ? strnlen(*m_Text, static_cast<std::size_t>(m_Length)) : 0;
    return compareBytes(m_Length > 0 ? *m_Text : "", na, text ? text : "", nb);
}

// Compares full lengths, NULs inside the text included, so two strings that both equal the same C
// text can still differ from each other.
short HString::compare(const HString& other) const {
    return compareBytes(c_str(), static_cast<std::size_t>(m_Length), other.c_str(),
                        static_cast<std::size_t>(other.m_Length));
}

// The value for the calling thread, 0 until its scratch block has been made.
long HString::scratch_capacity() { return tScratch.capacity; }

bool operator==(const HString& a, const HString& b) { return a.compare(b) == 0; }
bool operator!=(const HString& a, const HString& b) { return a.compare(b) != 0; }
bool operator==(const HString& a, const char* b) { return a.compare(b) == 0; }
bool operator!=(const HString& a, const char* b) { return a.compare(b) != 0; }
bool operator>(const HString& a, const HString& b) { return a.compare(b) > 0; }
bool operator<(const HString& a, const HString& b) { return a.compare(b) < 0; }

// ---------------------------------------------------------------------------
// Handle-text functions
// ---------------------------------------------------------------------------

long hstrcat(char** block, const char* text) {
    // The block's size is taken as the text's length: the new bytes go after its last byte and no
    // NUL is added. The text must not lie in the block, which may move when it grows.
    if (!block || !text) return 0;
    long add = static_cast<long>(std::strlen(text));
    long size = get_handle_size(block);
    set_handle_size(block, size + add);
    std::memcpy(*block + size, text, static_cast<std::size_t>(add));
    return size + add;
}

long hcharcat(char** block, char c) {
    if (!block) return 0;
    long size = get_handle_size(block);
    set_handle_size(block, size + 1);
    (*block)[size] = c;
    return size + 1;
}

char** hstrcpy(const char* text) {
    if (!text) return nullptr;
    long n = static_cast<long>(std::strlen(text));
    // The cleared extra byte serves as the NUL. The caller owns the block.
    char** h = new_handle_clear(n + 1);
    std::memcpy(*h, text, static_cast<std::size_t>(n));
    return h;
}

// Returns the number of bytes inserted, not the new size as hstrcat does; 0 means a bad argument
// or an empty text. A pos equal to the size appends.
long hstrins(char** block, long pos, const char* text) {
    if (!block || !text) return 0;
    long size = get_handle_size(block);
    if (pos < 0 || pos > size) return 0;
    long add = static_cast<long>(std::strlen(text));
    if (add == 0) return 0;
    set_handle_size(block, size + add);
    // The tail moves up first to open the gap: inserting "bc" at 1 in the 4 bytes "adef" shifts 3
    // bytes from 1 to 3 and gives "abcdef". The ranges may overlap, hence memmove.
    std::memmove(*block + pos + add, *block + pos, static_cast<std::size_t>(size - pos));
    std::memcpy(*block + pos, text, static_cast<std::size_t>(add));
    return add;
}
