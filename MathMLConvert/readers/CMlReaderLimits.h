#pragma once
// Limits of the text readers (LaTeX, AsciiMath, spoken text).  Outside text
// is bounded before it is read: a text longer than kMaxTextInputBytes is
// refused, constructs nest at most kMaxTextNesting deep (so that the QNF a
// reader writes stays inside the QNF nesting limit every reader of QNF
// accepts), and a table or matrix holds at most kMaxTableRows x
// kMaxTableColumns cells, kMaxTableCells in all.  Each is refused with the
// reader's format error before anything is allocated for it.
#include <cstddef>
#include <string>

#include "foundation/CMlError.h"

namespace mlreaders {

inline constexpr size_t kMaxTextInputBytes = 1u << 20;
inline constexpr int kMaxTextNesting = 64;
inline constexpr int kMaxTableRows = 1000;
inline constexpr int kMaxTableColumns = 200;
inline constexpr int kMaxTableCells = 20000;

// Counts one level of nesting for the life of the guard.
class NestingGuard {
public:
    explicit NestingGuard(int& depth) : m_depth(++depth), m_counter(depth) {}
    ~NestingGuard() { --m_counter; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    bool TooDeep() const { return m_depth > kMaxTextNesting; }

private:
    int m_depth;
    int& m_counter;
};

// Whether a rows x columns table stays inside the caps.
inline bool TableFits(long long rows, long long columns) {
    return rows >= 1 && columns >= 1 && rows <= kMaxTableRows && columns <= kMaxTableColumns &&
           rows * columns <= kMaxTableCells;
}

// Records the refusal of a table of `rows` x `columns` (at least one of them
// past its cap) as too large, naming the cap it passed; false.
inline bool FailTableTooLarge(long long rows, long long columns, const std::string& place) {
    return SetMlTableTooLarge(rows, columns, {kMaxTableRows, kMaxTableColumns, kMaxTableCells}, place);
}

} // namespace mlreaders
