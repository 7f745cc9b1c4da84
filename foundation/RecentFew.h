#pragma once
// A few kept results, looked for from the one found last and replaced oldest
// first: for work that mostly meets what it met a moment ago, or one of the
// few things before it.
#include <cstddef>

template <typename T, std::size_t N>
class RecentFew {
public:
    // The first kept item that `match` takes, starting from the one found
    // last; null when none does.
    template <typename Match>
    T* Find(Match&& match) {
        for (std::size_t k = 0; k < N; ++k) {
            const std::size_t at = (m_lastFound + k) % N;
            if (match(m_items[at])) {
                m_lastFound = at;
                return &m_items[at];
            }
        }
        return nullptr;
    }
    // The item to fill next (the oldest filled), looked at first from now.
    T& Replace() {
        T& item = m_items[m_nextFilled];
        m_lastFound = m_nextFilled;
        m_nextFilled = (m_nextFilled + 1) % N;
        return item;
    }

private:
    T m_items[N];
    std::size_t m_lastFound = 0;
    std::size_t m_nextFilled = 0;
};
