#pragma once
// The letters whose automatic style an edit's style check changed (a word
// that became a function name or stopped being one as a letter went in
// beside it), each with the style it had before: undo gives those styles
// back and redo the styles the edit left, without running the check again,
// so that both give back exactly the equation they stand for.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "layout/CEqLayout.h"
#include "model/CEq.h"

class AutoStyleRecord {
public:
    AutoStyleRecord() = default;
    AutoStyleRecord(const AutoStyleRecord&) = delete;
    AutoStyleRecord& operator=(const AutoStyleRecord&) = delete;

    // Notes what the style check changes from Begin to End.  A record may
    // watch several steps of one run: a letter keeps the style it had before
    // the first of them changed it.
    void Begin();
    void End();

    // Gives back the earlier styles, noting first the ones the edit left.
    // Each letter given back is marked to be measured and placed again; the
    // caller's layout of its row does that.
    void Undo();
    // Gives back the styles the edit left, marked the same way.
    void Redo();

    bool Empty() const { return m_Entries.empty(); }
    // Whether every restyled letter that stands in the tree stands in `box`
    // (so that laying out that box measures them all).
    bool AllIn(const CEq* box) const;

private:
    struct State {
        EQSTYLE style;
        int32_t funcIdx;
        uint32_t styleFlag;
        bool operator==(const State&) const = default;
    };
    struct Entry {
        CEq* node;
        State before;
        State after;
    };
    static State Now(const CEq* n) { return {n->m_Style, n->m_FuncIdx, n->m_Flags & EQF_STYLE}; }
    static void Apply(CEq* n, const State& s);

    std::vector<Entry> m_Entries;
    std::unordered_set<const CEq*> m_Nodes; // the letters of m_Entries
    std::vector<CEqLayout::StyleNote> m_Pending;
    std::vector<CEqLayout::StyleNote>* m_Outer = nullptr;
    bool m_Watching = false;
};
