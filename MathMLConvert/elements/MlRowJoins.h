#pragma once
// The walk shared by the passes that join neighbouring runs of a row into
// one (the digits of a number, the pieces of a text).
#include "MathMLConvert/core/CMlTemplate.h"

#include <vector>

namespace mlelem {

// Which elements of a row join the one after them, decided on the row as it
// stands before any join; empty when none does (most rows, which are only
// looked at).
template <class JoinsNext>
std::vector<bool> RowJoins(const std::vector<CMlBase*>& row, JoinsNext joinsNext) {
    size_t first = 0;
    while (first + 1 < row.size() && !joinsNext(row, first)) ++first;
    if (first + 1 >= row.size()) return {};
    std::vector<bool> joins(row.size(), false);
    joins[first] = true;
    for (size_t i = first + 1; i + 1 < row.size(); ++i) joins[i] = joinsNext(row, i);
    return joins;
}

// Calls `join` on every row under `root` (each box and the top equation).
// A work list rather than recursion: a deeply nested tree would exhaust the
// stack.  Kept per thread and pass, so that a conversion makes none.
template <class Join>
void ForEachRow(CMlTemplate& root, Join join) {
    thread_local std::vector<CMlTemplate*> pending;
    pending.assign(1, &root);
    while (!pending.empty()) {
        CMlTemplate* container = pending.back();
        pending.pop_back();
        const int32_t type = container->GetType();
        if (type == ML_TYPE_BOX || type == ML_TYPE_TOP_EQUATION) join(*container);
        for (CMlBase* child : container->Children())
            if (CMlTemplate* inner = child->AsTemplate()) pending.push_back(inner);
    }
}

} // namespace mlelem
