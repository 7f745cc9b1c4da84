#pragma once

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>

// A text of a formatting record (a size unit, a font name): one pointer,
// null when the text is empty, as it is in most records.  A set text is
// held once and shared by the copies of the record (the elements of a
// converted equation copy their record from their reader's), so a copy
// costs a count and no text.  Reads see a std::string; every change makes
// the record's own text.
class CMlAttributeText {
public:
    CMlAttributeText() = default;
    CMlAttributeText(const CMlAttributeText& other) noexcept : m_text(other.m_text) { Hold(); }
    CMlAttributeText(CMlAttributeText&& other) noexcept : m_text(other.m_text) { other.m_text = nullptr; }
    // Most attribute records hold no text, or the text of the record they
    // were copied from: those copies and drops are decided here, the rest
    // out of line.
    CMlAttributeText& operator=(const CMlAttributeText& other) noexcept {
        if (m_text != other.m_text) Assign(other);
        return *this;
    }
    CMlAttributeText& operator=(CMlAttributeText&& other) noexcept;
    CMlAttributeText& operator=(std::string_view text);
    CMlAttributeText& operator=(const std::string& text) { return *this = std::string_view(text); }
    CMlAttributeText& operator=(const char* text) { return *this = std::string_view(text); }
    ~CMlAttributeText() { Drop(); }

    const std::string& str() const { return m_text ? m_text->text : Empty(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return m_text == nullptr; }
    size_t size() const { return str().size(); }
    const char* c_str() const { return str().c_str(); }
    void clear() { *this = std::string_view(); }
    // Drops the last `count` characters.
    void DropEnd(size_t count) { *this = std::string_view(str()).substr(0, size() - std::min(count, size())); }

    friend bool operator==(const CMlAttributeText& a, const CMlAttributeText& b) {
        return a.m_text == b.m_text || a.str() == b.str();
    }
    friend bool operator==(const CMlAttributeText& a, std::string_view b) { return std::string_view(a.str()) == b; }
    friend bool operator==(const CMlAttributeText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const CMlAttributeText& a, const char* b) { return a.str() == b; }

private:
    struct Shared {
        std::atomic<long> users{1};
        std::string text;
    };
    static const std::string& Empty();
    void Hold() const noexcept {
        if (m_text) m_text->users.fetch_add(1, std::memory_order_relaxed);
    }
    void Drop() noexcept {
        if (m_text) Release();
    }
    void Assign(const CMlAttributeText& other) noexcept;
    void Release() noexcept;

    Shared* m_text = nullptr;
};
