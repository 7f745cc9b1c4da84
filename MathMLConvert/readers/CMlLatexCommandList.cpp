// The list of commands a LaTeX text reads as: the tokenizer's records in
// order, primes folded onto what they mark, a text surely too large refused
// before it is cut, and the lists kept for the next read.
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "foundation/QnfNesting.h"

#include <algorithm>
#include <cctype>
#include <string_view>

void CMlLatex::FoldPrimes(Commands& list) {
    auto isPrime = [](const st_latexconvertcommand& c) { return c.kind == LK_CHARACTER && c.name == "'"; };
    auto isScript = [](const st_latexconvertcommand& c) { return c.kind == LK_SUBSCRIPT || c.kind == LK_SUPERSCRIPT; };
    for (size_t i = 1; i < list.size(); ++i) {
        if (!isPrime(list[i]) || isPrime(list[i - 1]) || isScript(list[i - 1])) continue;
        size_t end = i;
        while (end < list.size() && isPrime(list[end])) ++end;
        if (end >= list.size() || !isScript(list[end])) {
            i = end;
            continue;
        }
        // "y''_1" is y sub 1 with two primes, "y'^2" y to the prime-2: the
        // primes belong to the base, before its scripts, as TeX reads them.
        const size_t primes = end - i;
        size_t scripts = end + 1;
        if (scripts < list.size() && isScript(list[scripts]) && list[scripts].kind != list[end].kind) ++scripts;
        Commands moved(list.begin() + static_cast<long>(end), list.begin() + static_cast<long>(scripts));
        std::string prefix;
        for (size_t k = 0; k < primes; ++k) prefix += "\\prime";
        bool merged = false;
        for (st_latexconvertcommand& script : moved)
            if (script.kind == LK_SUPERSCRIPT && !script.arguments.empty()) {
                // The superscript's new text is its own: the views of the
                // record show it.
                std::string led = prefix;
                led += '{';
                led += script.arguments[0];
                led += '}';
                auto kept = std::make_shared<const std::string>(std::move(led));
                script.arguments[0] = *kept;
                script.kept = std::move(kept);
                merged = true;
            }
        Commands primeRecords;
        if (!merged) primeRecords.assign(list.begin() + static_cast<long>(i), list.begin() + static_cast<long>(end));
        list.erase(list.begin() + static_cast<long>(i), list.begin() + static_cast<long>(scripts));
        moved.insert(moved.end(), primeRecords.begin(), primeRecords.end());
        list.insert(list.begin() + static_cast<long>(i), moved.begin(), moved.end());
        i += moved.size() - 1;
    }
}

bool CMlLatex::SurelyTooLarge(std::string_view text) {
    // Every command counted below takes a byte of the text and counts one
    // node, but a script, which counts three with its argument and takes two
    // bytes at least: a text this short cannot make too many.
    if (text.size() <= size_t(qn::kMaxQnfNodes) / 3 * 2) return false;
    size_t nodes = 0;
    int unpaired = 0;
    st_latexconvertcommand command;
    for (size_t pos = 0; pos < text.size();) {
        const size_t before = SkipBlank(text, pos);
        if (before >= text.size()) break;
        size_t at = before;
        command = st_latexconvertcommand();
        if (!GetNextElement(text, at, command) || at <= before) {
            // What the reading passes over makes nothing counted here.
            m_bTooDeep = false;
            pos = before + 1;
            unpaired = 0;
            continue;
        }
        pos = at;
        const int kind = command.kind;
        if (kind == LK_SUBSCRIPT || kind == LK_SUPERSCRIPT) {
            const bool pairs = unpaired != 0 && unpaired != kind;
            nodes += pairs ? 1 : 2;
            unpaired = pairs ? 0 : kind;
            // An argument with a letter or digit in it makes a node at least.
            for (const std::string_view argument : command.arguments)
                if (std::any_of(argument.begin(), argument.end(),
                                [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
                    ++nodes;
        } else {
            unpaired = 0;
            if ((kind == LK_CHARACTER || kind == LK_SYMBOL) && !command.name.empty()) ++nodes;
        }
        if (nodes > size_t(qn::kMaxQnfNodes)) return true;
    }
    return false;
}

namespace {
// Emptied lists of commands kept by a thread for its next contents: a few,
// each with room for a short content's commands.
constexpr size_t kSpareCommandLists = 8;
constexpr size_t kSpareCommandRoom = 64;
thread_local std::vector<CMlLatex::Commands> t_spareCommands;
} // namespace

void CMlLatex::GiveBackCommands(Commands& list) {
    list.clear();
    if (list.capacity() == 0 || list.capacity() > kSpareCommandRoom || t_spareCommands.size() >= kSpareCommandLists)
        return;
    if (t_spareCommands.capacity() == 0) t_spareCommands.reserve(kSpareCommandLists);
    t_spareCommands.push_back(std::move(list));
}

CMlLatex::Commands CMlLatex::GetArrayOfCommands(std::string_view text) {
    Commands list;
    if (!t_spareCommands.empty()) {
        list = std::move(t_spareCommands.back());
        t_spareCommands.pop_back();
    }
    if (m_bTooDeep) return list;
    if (text.size() > m_uTokenizeBudget) {
        SetMlError(ML_ERR_TOO_DEEP, "LaTeX text too long for its nesting (CMlLatex::GetArrayOfCommands)",
                   "the text is too long for how deeply it is nested");
        m_bTooDeep = true;
        return list;
    }
    m_uTokenizeBudget -= text.size();
    // Room for a short content's commands at once; each command is read in
    // its place in the list.
    list.reserve(std::min<size_t>(text.size(), 8));
    for (size_t pos = 0; pos < text.size();) {
        const size_t before = SkipBlank(text, pos);
        if (before >= text.size()) break;
        size_t at = before;
        st_latexconvertcommand& command = list.emplace_back();
        if (!GetNextElement(text, at, command)) {
            if (m_bTooDeep) {
                list.pop_back();
                break;
            }
            // What cannot be read is passed over with a warning: a stray
            // "}", "&" or "#", a command without its arguments or its
            // closing ("\left" without "\right") is read as a word.
            const bool known = command.kind != LK_NONE && text[before] == '\\';
            const std::string_view closing = command.closing;
            command = st_latexconvertcommand();
            if (text[before] == '\\') {
                at = before;
                ReadWord(text, at, command);
                // A known command that could not be read whole is incomplete,
                // not unknown: the warning says what it lacks.
                if (known)
                    command.missing = !closing.empty() && text.find(closing, at) == std::string_view::npos
                                          ? closing
                                          : std::string_view("an argument or a delimiter");
            } else {
                list.pop_back();
                Ignored(text.substr(before, 1));
                pos = before + 1;
                continue;
            }
        }
        if (command.kind == LK_INFIX_FRACTION) {
            const size_t start = at - command.name.size();
            st_latexconvertcommand infix;
            infix.kind = LK_INFIX_FRACTION;
            infix.name = command.name;
            infix.arguments.push_back(text.substr(0, start));
            infix.arguments.push_back(text.substr(at));
            list.clear();
            list.push_back(std::move(infix));
            return list;
        }
        pos = at;
    }
    // Only a text with a prime in it has primes to fold.
    if (text.find('\'') != std::string::npos) FoldPrimes(list);

    // Rows each ended by "\cr".
    bool rows = list.size() % 2 == 0;
    for (size_t i = 1; rows && i < list.size(); i += 2) rows = list[i].kind == LK_SYMBOL && list[i].name == "\\cr";
    if (rows) {
        st_latexconvertcommand cr;
        cr.kind = LK_CR_ROWS;
        for (size_t i = 0; i < list.size(); i += 2) cr.arguments.push_back(list[i].name);
        list.clear();
        list.push_back(std::move(cr));
    }
    return list;
}
