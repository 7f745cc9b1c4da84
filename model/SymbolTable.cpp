// Look-ups over the symbol tables, the first-letter index and the check that
// the product fonts are installed.  The table contents are generated.
#include "model/SymbolTable.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "model/CEqn.h"
#include "model/ModelHooks.h"

namespace {

// Gives 0 for a missing or empty name and also for a one-character name, whose second byte is the
// terminator. The unsigned cast keeps the result a valid index from 0 to 255.
uint8_t second_char(const EQSYMBOL& row) {
    const char* n = row.name;
    return (n && n[0]) ? static_cast<uint8_t>(n[1]) : 0;
}

// Without a hook every font counts as installed, so the search for missing fonts then reports
// nothing.
bool table_font_installed(const std::string& name) {
    auto& hook = qn_model::hooks().fontInstalled;
    return hook ? hook(name) : true;
}

// Writes the length byte and then the name, cut to EQ_FONT_CELL - 1 bytes. Clearing the cell first
// leaves no tail of a longer old name behind the new one.
void set_cell(uint8_t* cell, const std::string& name) {
    size_t n = name.size() < EQ_FONT_CELL - 1 ? name.size() : EQ_FONT_CELL - 1;
    std::memset(cell, 0, EQ_FONT_CELL);
    cell[0] = static_cast<uint8_t>(n);
    std::memcpy(cell + 1, name.data(), n);
}

} // namespace

namespace qn_model {

std::string font_cell_name(const uint8_t* cell) {
    if (!cell) return {};
    // A length byte too large for the cell is cut to EQ_FONT_CELL - 1, so the read stays inside
    // the cell.
    size_t n = cell[0] < EQ_FONT_CELL ? cell[0] : EQ_FONT_CELL - 1;
    return std::string(reinterpret_cast<const char*>(cell + 1), n);
}

int eq_symbol_find(std::string_view name) {
    // The index is keyed by the second character, so a shorter name has no key and is never found.
    if (name.size() < 2) return -1;
    auto matches = [&](uint32_t row) {
        const char* n = CEqn::m_EqSymbolTbl[row].name;
        return n && name == n;
    };
    int32_t start = CEqn::m_EqSymbolTblOffset[static_cast<uint8_t>(name[1])];
    if (start >= 0) {
        // The group runs up to the next row whose second character has an entry of its own.
        for (uint32_t row = static_cast<uint32_t>(start); row < EQ_SYMBOL_COUNT; ++row) {
            if (second_char(CEqn::m_EqSymbolTbl[row]) != static_cast<uint8_t>(name[1])) break;
            if (matches(row)) return static_cast<int>(row);
        }
    }
    // The index holds one start row per character. If names with second character 'a' stood in
    // rows 0-4 and 9-12, it would hold 9, and row 2 would be found only by this full scan.
    for (uint32_t row = 0; row < EQ_SYMBOL_COUNT; ++row)
        if (matches(row)) return static_cast<int>(row);
    return -1;
}

MissingFontHooks& missingFontHooks() {
    static MissingFontHooks h;
    return h;
}

} // namespace qn_model

int CEqn::eq_symbol_id(uint32_t row) { return row < EQ_SYMBOL_COUNT ? static_cast<int>(m_EqSymbolTbl[row].id) : -1; }

int CEqn::eq_symbol_row(uint32_t id) { return id < EQ_SYMBOL_COUNT ? static_cast<int>(m_EqSymbolIndexTbl[id]) : -1; }

// Records where each run of rows with the same second character starts, and -1 for characters
// without a run. A later run of the same character overwrites the earlier start.
void CEqn::Initial_SymbolTbl_Hash() {
    for (int32_t& e : m_EqSymbolTblOffset) e = -1;
    m_EqSymbolTblOffset[second_char(m_EqSymbolTbl[0])] = 0;
    for (uint32_t row = 1; row < EQ_SYMBOL_COUNT; ++row) {
        uint8_t c = second_char(m_EqSymbolTbl[row]);
        if (c != second_char(m_EqSymbolTbl[row - 1])) m_EqSymbolTblOffset[c] = static_cast<int32_t>(row);
    }
}

// Changes m_DefaultEqFontTbl as it goes: a slot whose font is absent takes the alternate name when
// that one is installed. Only names without such a replacement are listed.
std::string CEqn::find_missing_quillnote_fonts() {
    std::string missing;
    std::vector<std::string> seen;
    for (int slot = 3; slot < EQ_FONT_SLOTS; ++slot) {
        std::string name = qn_model::font_cell_name(m_DefaultEqFontTbl[slot]);
        bool earlier = false;
        for (const std::string& s : seen) earlier = earlier || s == name;
        // A repeated name still goes through the replacement below, so each of its slots is
        // switched, but it is listed only once.
        seen.push_back(name);
        if (table_font_installed(name)) continue;
        bool replaced = false;
        for (int i = 0; i < 8 && !replaced; ++i) {
            if (name != qn_model::font_cell_name(g_AlternateQNFontTbl[i])) continue;
            // Flipping the lowest bit gives the other half of the pair: 4 leads to 5 and 5 to 4.
            std::string other = qn_model::font_cell_name(g_AlternateQNFontTbl[i ^ 1]);
            if (table_font_installed(other)) {
                set_cell(m_DefaultEqFontTbl[slot], other);
                replaced = true;
            }
        }
        if (replaced || earlier) continue;
        if (!missing.empty()) missing += ", ";
        missing += name;
        // The cut list is 119 + 3 = 122 characters long, and the scan ends here.
        if (missing.size() >= 121) {
            missing.resize(119);
            missing += "...";
            break;
        }
    }
    return missing;
}

namespace {

// The question about missing product fonts: whether it is on its way or
// shown, and what waits for its answer.
struct MissingFontsQuestion {
    // Guards the three fields below. It is not recursive, so no hook or callback may run while it
    // is held.
    std::mutex mutex;
    bool queued = false;
    int asking = 0;
    std::vector<std::function<void()>> after;
};

MissingFontsQuestion& question() {
    static MissingFontsQuestion q;
    return q;
}

} // namespace

// The flag is set before `ask` is handed over, so work arriving in between already waits. `ask`
// has to end in tell_missing_quillnote_fonts, which alone clears the flag.
void CEqn::queue_missing_fonts_question(std::function<void()> ask) {
    {
        std::lock_guard<std::mutex> lock(question().mutex);
        question().queued = true;
    }
    const auto& later = qn_model::missingFontHooks().askLater;
    if (later)
        later(std::move(ask));
    else
        ask();
}

bool CEqn::missing_fonts_question_pending() {
    MissingFontsQuestion& q = question();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.queued || q.asking > 0;
}

// Runs `then` at once, outside the lock, when no question is open; otherwise keeps it for
// tell_missing_quillnote_fonts.
void CEqn::after_missing_fonts_question(std::function<void()> then) {
    if (!then) return;
    {
        MissingFontsQuestion& q = question();
        std::lock_guard<std::mutex> lock(q.mutex);
        if (q.queued || q.asking > 0) {
            q.after.push_back(std::move(then));
            return;
        }
    }
    then();
}

// Returns 1 when nothing is missing or the fonts were installed, otherwise 0.
int CEqn::tell_missing_quillnote_fonts(const std::string& missing) {
    MissingFontsQuestion& q = question();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        // Both changes happen under one lock, so the question never looks settled between being
        // queued and being asked.
        q.queued = false;
        ++q.asking;
    }
    int answer = 0;
    if (missing.empty()) {
        answer = 1;
    } else {
        auto& h = qn_model::missingFontHooks();
        if (h.installMissingFonts && h.installMissingFonts(missing))
            answer = 1;
        else if (h.missingFontsAlert)
            h.missingFontsAlert(missing);
    }
    // What waited for the answer runs now, in the order it came (and what it
    // adds while running waits no more).
    std::vector<std::function<void()>> waiting;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        // With overlapping questions only the last to finish takes the callbacks, and not while
        // another is queued.
        if (--q.asking == 0 && !q.queued) waiting.swap(q.after);
    }
    for (auto& then : waiting) then();
    return answer;
}

int CEqn::check_quillnote_fonts() { return tell_missing_quillnote_fonts(find_missing_quillnote_fonts()); }
