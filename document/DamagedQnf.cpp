#include "document/DamagedQnf.h"

#include "model/QnfText.h"

#include <deque>

namespace {

constexpr std::string_view kContentCommand = "\\CONTENT";
constexpr std::string_view kTextRunCommand = "\\C";

// What stands open at a place of the text: blocks, text runs ("\C(" lists,
// whose beginning is text in its own right) and other lists (numbers and
// attributes, which mean something else when cut: never closed).
constexpr char kBlock = '{';
constexpr char kTextRun = '(';
constexpr char kOtherList = 'p';
constexpr char kAttributes = '[';

// A place where a beginning of the text may end, with what its end must
// close (innermost first).
struct Cut {
    std::size_t at;
    std::string closers;
};

// The closers of what stands open, or nullopt when a list other than a text
// run is open there (closing it would change what it says).
std::optional<std::string> closers(const std::string& open) {
    std::string out;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (*it == kBlock)
            out += '}';
        else if (*it == kTextRun)
            out += ')';
        else
            return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<SalvagedQnf> SalvageQnf(std::string_view damaged, const std::function<bool(const std::string&)>& loads) {
    // The reader stops at a NUL byte: what follows one is no text.
    std::string_view text = damaged.substr(0, damaged.find('\0'));
    const std::size_t content = text.find(kContentCommand);
    if (content == std::string_view::npos || !loads) return std::nullopt;
    // One pass over the content, with the reader's lexical rules for what
    // opens and closes (escaped characters and the second byte of a
    // two-byte character do neither); the last places are kept.
    std::deque<Cut> cuts;
    std::string open;
    auto close = [&open](char opener) {
        if (!open.empty() && (open.back() == opener || (opener == kTextRun && open.back() == kOtherList)))
            open.pop_back();
    };
    for (std::size_t i = content; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 128 && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '{' || text[i + 1] == '}')) {
            const unsigned char after = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
            if (after >= 128 || after == 0 || after == ')') {
                ++i;
                continue;
            }
        }
        if (c == '\\' && i + 1 < text.size() && qnf::is_reserved(static_cast<unsigned char>(text[i + 1]))) {
            ++i;
            continue;
        }
        // Lists do not nest: a bracket inside one is its text.
        const bool inList = !open.empty() && open.back() != kBlock;
        switch (c) {
        case '{': open += kBlock; continue;
        case '(':
            if (inList) continue;
            open += i >= kTextRunCommand.size() &&
                            text.substr(i - kTextRunCommand.size(), kTextRunCommand.size()) == kTextRunCommand
                        ? kTextRun
                        : kOtherList;
            continue;
        case '[':
            if (!inList) open += kAttributes;
            continue;
        case '}': close(kBlock); break;
        case ')': close(kTextRun); break;
        case ']': close(kAttributes); break;
        default: continue;
        }
        if (open.empty()) continue;
        if (auto end = closers(open)) {
            cuts.push_back(Cut{i + 1, *end});
            if (cuts.size() >= std::size_t(kMaxSalvageTries)) cuts.pop_front();
        }
    }
    auto attempt = [&](std::size_t at, const std::string& end) -> std::optional<SalvagedQnf> {
        SalvagedQnf s;
        s.text.reserve(at + end.size());
        s.text.assign(text.data(), at);
        s.text += end;
        if (!loads(s.text)) return std::nullopt;
        s.droppedBytes = damaged.size() - at;
        s.closed = int(end.size());
        return s;
    };
    if (auto end = closers(open))
        if (auto whole = attempt(text.size(), *end)) return whole;
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it)
        if (it->at < text.size())
            if (auto shorter = attempt(it->at, it->closers)) return shorter;
    return std::nullopt;
}

std::string SalvageLossText(const SalvagedQnf& salvaged) {
    std::string text = "Its recovery file was damaged: it ends too soon. ";
    if (salvaged.droppedBytes == 0)
        return text + "Everything the file holds came back; whatever came after its end is lost.";
    return text + "It came back up to the damage; the last " + std::to_string(salvaged.droppedBytes) +
           (salvaged.droppedBytes == 1 ? " byte" : " bytes") +
           " of the file could not be read and are lost, as is whatever came after its end.";
}
