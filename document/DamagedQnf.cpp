#include "document/DamagedQnf.h"

#include "model/QnfText.h"

#include <cctype>
#include <deque>

namespace {

constexpr std::string_view kContentCommand = "\\CONTENT";
constexpr std::string_view kTextRunCommand = "\\C";
// The commands of the objects that are boxes: a box, a multi-line box, a row.
constexpr std::string_view kBoxCommands = "BMR";

// What stands open at a place of the text: blocks, text runs ("\C(" lists,
// whose beginning is text in its own right) and other lists (numbers and
// attributes, which mean something else when cut: never closed).
constexpr char kBlock = '{';
constexpr char kTextRun = '(';
constexpr char kOtherList = 'p';
constexpr char kAttributes = '[';

bool closable(char opened) { return opened == kBlock || opened == kTextRun; }

// What stands open while the content of a text is read, with the reader's
// lexical rules for what opens and closes (escaped characters and the
// second byte of a two-byte character do neither).  Each character read
// costs one step; nothing is made per character but what it opens.
class OpenBrackets {
public:
    explicit OpenBrackets(std::string_view text) : mText(text) {}

    // Reads the characters from `from` up to `to`.  After each closing
    // bracket that leaves something open, all of it closable, `atPlace`
    // gets the place after that bracket.
    template <class AtPlace>
    void Read(std::size_t from, std::size_t to, AtPlace&& atPlace) {
        const std::string_view text = mText;
        for (std::size_t i = from; i < to; ++i) {
            ++mSteps;
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 128 && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '{' || text[i + 1] == '}')) {
                const unsigned char after = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
                if (after >= 128 || after == 0 || after == ')') {
                    ++i;
                    continue;
                }
            }
            // Lists do not nest: a bracket inside one is its text.
            const bool inList = !mOpen.empty() && mOpen.back() != kBlock;
            if (c == '\\' && i + 1 < text.size()) {
                const unsigned char next = static_cast<unsigned char>(text[i + 1]);
                if (qnf::is_reserved(next)) {
                    ++i;
                    continue;
                }
                if (!inList && kBoxCommands.find(char(next)) != std::string_view::npos &&
                    (i + 2 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[i + 2]))))
                    ++mBoxes;
            }
            switch (c) {
            case '{': Push(kBlock); continue;
            case '(':
                if (inList) continue;
                Push(i >= kTextRunCommand.size() &&
                             text.substr(i - kTextRunCommand.size(), kTextRunCommand.size()) == kTextRunCommand
                         ? kTextRun
                         : kOtherList);
                continue;
            case '[':
                if (!inList) Push(kAttributes);
                continue;
            case '}': Close(kBlock); break;
            case ')': Close(kTextRun); break;
            case ']': Close(kAttributes); break;
            default: continue;
            }
            if (!mOpen.empty() && mUnclosable == 0) atPlace(i + 1);
        }
    }

    // Whether what stands open can be closed (also when nothing is open).
    bool Closable() const { return mUnclosable == 0; }
    // The closers of what stands open, innermost first.
    std::string Closers() const {
        std::string out;
        out.reserve(mOpen.size());
        for (auto it = mOpen.rbegin(); it != mOpen.rend(); ++it) out += *it == kBlock ? '}' : ')';
        return out;
    }
    std::size_t Boxes() const { return mBoxes; }
    std::size_t Steps() const { return mSteps; }

private:
    void Push(char opened) {
        mOpen += opened;
        if (!closable(opened)) ++mUnclosable;
    }
    void Close(char opener) {
        if (mOpen.empty()) return;
        const char top = mOpen.back();
        if (top == opener || (opener == kTextRun && top == kOtherList)) {
            mOpen.pop_back();
            if (!closable(top)) --mUnclosable;
        }
    }

    std::string_view mText;
    std::string mOpen; // outermost first
    std::size_t mUnclosable = 0;
    std::size_t mBoxes = 0;
    std::size_t mSteps = 0;
};

std::string bytes(std::size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

} // namespace

std::optional<SalvagedQnf> SalvageQnf(std::string_view damaged, const std::function<bool(const std::string&)>& loads,
                                      SalvageWork* work) {
    // The reader stops at a NUL byte: what follows one is no text.
    const std::string_view text = damaged.substr(0, damaged.find('\0'));
    const std::size_t content = text.find(kContentCommand);
    if (content == std::string_view::npos || !loads) return std::nullopt;
    SalvageWork done;
    // One pass over the content: the last places to try and what stands
    // open at the end.
    std::deque<std::size_t> places;
    OpenBrackets whole(text);
    whole.Read(content, text.size(), [&places](std::size_t at) {
        // The whole text is tried too.
        places.push_back(at);
        if (places.size() >= std::size_t(kMaxSalvageTries)) places.pop_front();
    });
    done.read += whole.Steps();
    const std::size_t heldBoxes = whole.Boxes();
    auto attempt = [&](std::size_t at, const std::string& end) -> std::optional<SalvagedQnf> {
        SalvagedQnf s;
        s.text.reserve(at + end.size());
        s.text.assign(text.data(), at);
        s.text += end;
        done.made += s.text.size();
        if (!loads(s.text)) return std::nullopt;
        s.droppedBytes = damaged.size() - at;
        s.closed = int(end.size());
        s.heldBoxes = heldBoxes;
        return s;
    };
    std::optional<SalvagedQnf> found;
    if (whole.Closable()) found = attempt(text.size(), whole.Closers());
    // Shorter beginnings, the longest first: what stands open at each is
    // read again from the content's start.
    for (auto it = places.rbegin(); !found && it != places.rend(); ++it) {
        if (*it >= text.size()) continue;
        OpenBrackets upTo(text);
        upTo.Read(content, *it, [](std::size_t) {});
        done.read += upTo.Steps();
        found = attempt(*it, upTo.Closers());
    }
    if (work) {
        work->read += done.read;
        work->made += done.made;
    }
    return found;
}

std::string SalvageLossText(const SalvagedQnf& salvaged, std::size_t boxesBack) {
    std::string text = "Its recovery file was damaged: it ends too soon. ";
    if (boxesBack < salvaged.heldBoxes) {
        text += "Only part of it came back: " + std::to_string(boxesBack) + " of the " +
                std::to_string(salvaged.heldBoxes) + " boxes the file holds";
        if (salvaged.droppedBytes > 0)
            text += "; the last " + bytes(salvaged.droppedBytes) + " of the file could not be read";
        return text + ". The rest is lost, as is whatever came after its end.";
    }
    if (salvaged.droppedBytes == 0)
        return text + "Everything the file holds came back; whatever came after its end is lost.";
    return text + "It came back up to the damage; the last " + bytes(salvaged.droppedBytes) +
           " of the file could not be read and are lost, as is whatever came after its end.";
}
