#pragma once

#include <cstddef>
#include <string_view>

namespace mlelem {

// An element name written in the source that is a plain XML name (an ASCII
// letter, '_' or ':' first, then also digits, '-' and '.'), checked when the
// program is compiled: the writers append it to the light tree without
// looking at its bytes again.  A name that is not plain does not compile.
class PlainName {
public:
    template <std::size_t N>
    consteval PlainName(const char (&name)[N]) : m_name(name, N - 1) {
        if (N < 2 || !First(name[0])) throw "not a plain element name";
        for (std::size_t i = 1; i + 1 < N; ++i)
            if (!First(name[i]) && !Later(name[i])) throw "not a plain element name";
    }

    std::string_view View() const { return m_name; }
    // The name with its terminating NUL.
    const char* Text() const { return m_name.data(); }

private:
    static constexpr bool First(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
    }
    static constexpr bool Later(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

    std::string_view m_name;
};

} // namespace mlelem
