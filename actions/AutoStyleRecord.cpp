#include "actions/AutoStyleRecord.h"

#include <algorithm>

void AutoStyleRecord::Begin() {
    if (m_Watching) return;
    m_Pending.clear();
    m_Outer = CEqLayout::note_styles(&m_Pending);
    m_Watching = true;
}

void AutoStyleRecord::End() {
    if (!m_Watching) return;
    CEqLayout::note_styles(m_Outer);
    m_Outer = nullptr;
    m_Watching = false;
    // A letter's first note holds the style it had before the step; a letter
    // the step left as it found it needs nothing.  The notes of a keystroke
    // are few (the letters of a word or two) and are compared in turn; a
    // check of a whole equation may note many, found again by hashing.
    constexpr size_t kFewNotes = 32;
    const bool few = m_Pending.size() <= kFewNotes;
    std::unordered_set<const CEq*> seen;
    for (size_t i = 0; i < m_Pending.size(); ++i) {
        const CEqLayout::StyleNote& note = m_Pending[i];
        if (few) {
            const auto earlier = m_Pending.begin() + static_cast<std::ptrdiff_t>(i);
            if (std::any_of(m_Pending.begin(), earlier,
                            [&](const CEqLayout::StyleNote& o) { return o.node == note.node; }))
                continue;
        } else if (!seen.insert(note.node).second) {
            continue;
        }
        const State before{note.style, note.funcIdx, note.styleFlag};
        const State now = Now(note.node);
        if (now == before) continue;
        if (!m_Entries.empty() && m_Nodes.count(note.node)) continue;
        m_Entries.push_back({note.node, before, now});
        m_Nodes.insert(note.node);
    }
    m_Pending.clear();
}

void AutoStyleRecord::Apply(CEq* n, const State& s) {
    if (Now(n) == s) return;
    n->m_Style = s.style;
    n->m_FuncIdx = s.funcIdx;
    n->m_Flags = (n->m_Flags & ~uint32_t(EQF_STYLE | EQF_CALCED | EQF_DRAWN)) | s.styleFlag | EQF_RECALC;
}

void AutoStyleRecord::Undo() {
    for (Entry& entry : m_Entries) {
        entry.after = Now(entry.node);
        Apply(entry.node, entry.before);
    }
}

void AutoStyleRecord::Redo() {
    for (const Entry& entry : m_Entries) Apply(entry.node, entry.after);
}

bool AutoStyleRecord::AllIn(const CEq* box) const {
    for (const Entry& entry : m_Entries) {
        const CEq* n = entry.node;
        // A node out of the tree (one the edit put in and its undo took out)
        // is laid out when it comes back.
        const bool linked = n->m_Prev ? n->m_Prev->m_Next == n : (n->m_Parent && n->m_Parent->m_Child == n);
        if (linked && n->m_Parent != box) return false;
    }
    return true;
}
