// The en dash and the middle dot of typed math read as minus and times,
// outside the text of the formula.
#include "actions/TypedStandIns.h"

#include <algorithm>
#include <utility>

namespace qn_actions {

// (Named apart from the other paste files' helpers, which may share a unit.)
namespace {
namespace standins {

constexpr std::size_t npos = std::string_view::npos;

// Each sign and the character it stands for.
constexpr std::pair<std::string_view, char> kStandIns[] = {{"\xE2\x80\x93", '-'}, {"\xC2\xB7", '*'}};

// The LaTeX commands whose arguments are text, with how many brace groups
// of text follow them (bracketed options before a group are taken along).
struct TextCommand {
    std::string_view name;
    int groups;
};
constexpr TextCommand kLatexTextCommands[] = {
    {"\\text", 1},       {"\\textrm", 1},   {"\\textbf", 1},    {"\\textit", 1},   {"\\textsf", 1},
    {"\\texttt", 1},     {"\\textup", 1},   {"\\textsl", 1},    {"\\textmd", 1},   {"\\textsc", 1},
    {"\\textnormal", 1}, {"\\emph", 1},     {"\\mbox", 1},      {"\\hbox", 1},     {"\\fbox", 1},
    {"\\makebox", 1},    {"\\framebox", 1}, {"\\intertext", 1}, {"\\colorbox", 2},
};

// The AsciiMath words whose bracketed argument is text.
constexpr std::string_view kAsciiTextWords[] = {"text", "mbox"};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

// Just after the LaTeX group that opens at `at` with `open` and closes with
// `close` (escaped braces "\{" not counted); npos when it does not close.
std::size_t LatexGroupEnd(std::string_view text, std::size_t at, char open, char close) {
    std::size_t depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == open) {
            ++depth;
        } else if (text[i] == close && --depth == 0) {
            return i + 1;
        }
    }
    return npos;
}

// Just after the AsciiMath bracket pair that opens at `at` (any of "([{"
// closed by any of ")]}"); npos when it does not close.
std::size_t AsciiGroupEnd(std::string_view text, std::size_t at) {
    std::size_t depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if ((c == ')' || c == ']' || c == '}') && --depth == 0) {
            return i + 1;
        }
    }
    return npos;
}

// Where the LaTeX command at `at` (a backslash) ends, its text arguments
// included when it is a text command: what lies before that is copied as
// written.  A text argument that does not close takes the rest of the text
// (which is then looked through once, however many such arguments it has).
std::size_t LatexVerbatimEnd(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && IsLetter(text[end])) ++end;
    if (end == at + 1) return std::min(text.size(), at + 2); // a control symbol: "\\{", "\\$"
    const std::string_view name = text.substr(at, end - at);
    if (name == "\\verb") {
        // "\verb|...|" (or "\verb*|...|"): everything up to the delimiter again.
        std::size_t open = end < text.size() && text[end] == '*' ? end + 1 : end;
        if (open >= text.size()) return end;
        const std::size_t close = text.find(text[open], open + 1);
        return close == npos ? text.size() : close + 1;
    }
    for (const TextCommand& command : kLatexTextCommands) {
        if (command.name != name) continue;
        std::size_t after = end;
        for (int group = 0; group < command.groups; ++group) {
            std::size_t p = SkipBlanks(text, after);
            while (p < text.size() && text[p] == '[') {
                const std::size_t option = LatexGroupEnd(text, p, '[', ']');
                if (option == npos) return text.size();
                p = SkipBlanks(text, option);
            }
            if (p >= text.size() || text[p] != '{') return after;
            const std::size_t close = LatexGroupEnd(text, p, '{', '}');
            if (close == npos) return text.size();
            after = close;
        }
        return after;
    }
    return end;
}

// Where the AsciiMath text starting at `at` ends ("..." or text(...)); `at`
// itself when none starts there.  A "text(" that does not close takes the
// rest of the text; a quotation mark without a second one is no text.
std::size_t AsciiVerbatimEnd(std::string_view text, std::size_t at) {
    if (text[at] == '"') {
        const std::size_t close = text.find('"', at + 1);
        return close == npos ? at : close + 1;
    }
    for (const std::string_view word : kAsciiTextWords) {
        if (text.substr(at, word.size()) != word) continue;
        const std::size_t p = SkipBlanks(text, at + word.size());
        if (p >= text.size() || (text[p] != '(' && text[p] != '[' && text[p] != '{')) return at;
        const std::size_t close = AsciiGroupEnd(text, p);
        return close == npos ? text.size() : close;
    }
    return at;
}

} // namespace standins
} // namespace

std::string WithTypedStandIns(std::string_view text, StandInSyntax syntax) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t verbatim = syntax == StandInSyntax::Latex
                                         ? (text[i] == '\\' ? standins::LatexVerbatimEnd(text, i) : i)
                                         : standins::AsciiVerbatimEnd(text, i);
        if (verbatim > i) {
            out.append(text.substr(i, verbatim - i));
            i = verbatim;
            continue;
        }
        bool replaced = false;
        for (const auto& [sign, standsFor] : standins::kStandIns) {
            if (text.substr(i, sign.size()) != sign) continue;
            out += standsFor;
            i += sign.size();
            replaced = true;
            break;
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

} // namespace qn_actions
