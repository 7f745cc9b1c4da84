#pragma once
// HFontName: the family name a font record carries, in one word.
//
// Hundreds of thousands of glyph records name a handful of fonts, so a name
// is normally the address of the process-wide shared copy of its text: the
// shared texts never change and are never freed, copying a name copies the
// address and two shared names are equal exactly when their addresses are.
// A name that cannot be shared (the table of shared names is full, or the
// text is longer than a font name can be) keeps a block of its own, which
// copies duplicate and the name frees.  Every write replaces the whole
// text: a shared text is never written through a name.
#include <cstdint>
#include <string>
#include <string_view>

class HString;

class HFontName {
public:
    HFontName() = default;
    HFontName(const HFontName& other);
    HFontName(HFontName&& other) noexcept : m_Bits(other.m_Bits) { other.m_Bits = 0; }
    explicit HFontName(std::string_view text) { assign(text); }
    ~HFontName() { release(); }

    HFontName& operator=(const HFontName& other);
    HFontName& operator=(HFontName&& other) noexcept;
    HFontName& operator=(const char* text); // null empties the name
    HFontName& operator=(const HString& text);
    HFontName& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    // From length-prefixed text: null is false and changes nothing, length 0
    // empties the name.
    bool copy(const unsigned char* pascal);
    void empty() { release(); }

    bool is_empty() const { return m_Bits == 0; }
    long length() const { return m_Bits ? static_cast<long>(text()->length) : 0; }
    // The text, or "" for an empty name; valid until the name changes.
    const char* c_str() const { return m_Bits ? text()->bytes : ""; }
    std::string_view view() const {
        return m_Bits ? std::string_view(text()->bytes, text()->length) : std::string_view();
    }
    std::string str() const { return std::string(view()); }
    bool is_shared() const { return m_Bits != 0 && (m_Bits & kOwned) == 0; }
    // Writes min(length, 255) characters after their count; true when nothing
    // was cut.  Nothing for a null buffer (false).
    bool to_pascal(unsigned char* buffer) const;

    // Byte comparison (unsigned values): negative, 0 or positive; an empty
    // name orders first.
    short compare(const HFontName& other) const;
    short compare(std::string_view other) const;

    // The text of a name: its length, then its bytes and a NUL.
    struct Text {
        uint32_t length;
        char bytes[4];
    };

private:
    static constexpr uintptr_t kOwned = 1; // texts are at even addresses
    const Text* text() const { return reinterpret_cast<const Text*>(m_Bits & ~kOwned); }
    void assign(std::string_view text);
    void release();
    uintptr_t m_Bits = 0;
};

bool operator==(const HFontName& a, const HFontName& b);
inline bool operator!=(const HFontName& a, const HFontName& b) { return !(a == b); }
inline bool operator==(const HFontName& a, std::string_view b) { return a.view() == b; }
inline bool operator!=(const HFontName& a, std::string_view b) { return a.view() != b; }
inline bool operator==(const HFontName& a, const char* b) { return a.view() == std::string_view(b ? b : ""); }
inline bool operator!=(const HFontName& a, const char* b) { return !(a == b); }
