#include "document/DamagedQnf.h"

#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/QnfText.h"

#include <algorithm>
#include <array>
#include <vector>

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

bool closable(char opened) { return opened == kBlock || opened == kTextRun; }

// What stands open while the content of a text is read, with the reader's
// lexical rules for what opens and closes (escaped characters and the
// second byte of a two-byte character do neither).  Each character read
// costs a step, and so does each closing bracket written from what stands
// open: nothing is made per character but what it opens.
class OpenBrackets {
public:
    OpenBrackets(std::string_view text, SalvageWork& work) : mText(text), mWork(work) {}

    // Reads the characters from `from` up to `to`.  After each closing
    // bracket that leaves something open, all of it closable, `atPlace`
    // gets the place after that bracket and how much stands open there.
    template <class AtPlace>
    void Read(std::size_t from, std::size_t to, AtPlace&& atPlace) {
        const std::string_view text = mText;
        for (std::size_t i = from; i < to; ++i) {
            ++mWork.read;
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
            if (c == '\\' && i + 1 < text.size() && qnf::is_reserved(static_cast<unsigned char>(text[i + 1]))) {
                ++i;
                continue;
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
            if (!mOpen.empty() && mUnclosable == 0) atPlace(i + 1, mOpen.size());
        }
    }

    // Whether what stands open can be closed (also when nothing is open).
    bool Closable() const { return mUnclosable == 0; }
    // The closers of what stands open, innermost first.
    std::string Closers() const {
        std::string out;
        out.reserve(mOpen.size());
        for (auto it = mOpen.rbegin(); it != mOpen.rend(); ++it) {
            ++mWork.built;
            out += *it == kBlock ? '}' : ')';
        }
        return out;
    }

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
    SalvageWork& mWork;
    std::string mOpen; // outermost first
    std::size_t mUnclosable = 0;
};

// A beginning of the text to try: where it ends, how much stands open there
// and (once taken) the brackets that close it.
struct Place {
    std::size_t at = 0;
    std::size_t depth = 0;
    std::string closers;
};

std::string bytes(std::size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

} // namespace

SalvageJudge LoadingJudge(CEqn& scratch) {
    return [&scratch](const std::string& text) -> std::optional<QnfHoldings> {
        CEq* root = scratch.eq_load(std::string_view(text), EQSIZE_FULL);
        if (!root) return std::nullopt;
        const QnfHoldings back = TreeHoldings(root);
        eq_dispose_all(root);
        return back;
    };
}

std::optional<SalvagedQnf> SalvageQnf(std::string_view damaged, const SalvageJudge& judge, const QnfHoldings& wanted,
                                      bool asIsTried, SalvageWork* work) {
    // The reader stops at a NUL byte: what follows one is no text.
    const std::string_view text = damaged.substr(0, damaged.find('\0'));
    const std::size_t content = text.find(kContentCommand);
    if (content == std::string_view::npos || !judge) return std::nullopt;
    SalvageWork done;
    // One pass over the content: the last places to try, how much stands
    // open at each, and what stands open at the end.
    // The last places are kept in a ring of fixed size (the whole text is
    // tried too, so one fewer than the tries), then taken in order.
    constexpr std::size_t kRing = std::size_t(kMaxSalvageTries) - 1;
    std::array<Place, kRing> ring;
    std::size_t seen = 0;
    OpenBrackets whole(text, done);
    whole.Read(content, text.size(), [&ring, &seen](std::size_t at, std::size_t depth) {
        ring[seen++ % kRing] = Place{at, depth, {}};
    });
    std::vector<Place> places;
    places.reserve(std::min(seen, kRing));
    for (std::size_t k = seen > kRing ? seen - kRing : 0; k < seen; ++k) places.push_back(std::move(ring[k % kRing]));
    while (!places.empty() && places.back().at >= text.size()) places.pop_back();

    const std::size_t budget = std::max(kSalvageTriedBytesPerByte * text.size(), kSalvageTriedBytesFloor);
    // The texts tried are made in one buffer: the text, cut back to each
    // place in turn (the longest first) and closed there.
    std::string buffer;
    struct Best {
        std::size_t at;
        std::string closers;
        QnfHoldings back;
        int index;
    };
    std::optional<Best> best;
    int tries = 0;
    bool enough = false;
    // False when the try does not fit in what is left of the budget.
    auto attempt = [&](std::size_t at, const std::string& closers) {
        // The text as it is (a beginning closed by the very brackets after it).
        if (asIsTried && at + closers.size() == text.size() && text.substr(at) == closers) return true;
        if (done.tried > 0 && done.tried + at + closers.size() > budget) return false;
        if (buffer.empty()) {
            buffer.reserve(text.size() + closers.size());
            buffer.assign(text.data(), at);
            done.copied += at;
        }
        buffer.resize(at);
        buffer += closers;
        done.tried += buffer.size();
        const int index = tries++;
        if (const std::optional<QnfHoldings> back = judge(buffer)) {
            if (!best || HoldsMore(*back, best->back)) best = Best{at, closers, *back, index};
            enough = HoldsAll(*back, wanted);
        }
        return true;
    };
    if (whole.Closable()) attempt(text.size(), whole.Closers());
    if (!enough && !places.empty()) {
        // The places that fit in the budget, the longest first; a second pass
        // takes what stands open at each.
        std::size_t planned = done.tried, count = 0;
        for (auto it = places.rbegin(); it != places.rend(); ++it, ++count) {
            planned += it->at + it->depth;
            if (planned > budget && (count > 0 || done.tried > 0)) break;
        }
        places.erase(places.begin(), places.end() - std::ptrdiff_t(count));
        if (!places.empty()) {
            OpenBrackets upTo(text, done);
            auto next = places.begin();
            upTo.Read(content, places.back().at, [&](std::size_t at, std::size_t) {
                if (next != places.end() && next->at == at) (next++)->closers = upTo.Closers();
            });
            for (auto it = places.rbegin(); !enough && it != places.rend(); ++it)
                if (!attempt(it->at, it->closers)) break;
        }
    }
    std::optional<SalvagedQnf> found;
    if (best) {
        SalvagedQnf s;
        if (best->index == tries - 1) {
            s.text = std::move(buffer);
        } else {
            s.text.reserve(best->at + best->closers.size());
            s.text.assign(text.data(), best->at);
            s.text += best->closers;
            done.copied += best->at;
        }
        s.droppedBytes = damaged.size() - best->at;
        s.closed = int(best->closers.size());
        s.back = best->back;
        found = std::move(s);
    }
    if (work) {
        work->read += done.read;
        work->built += done.built;
        work->copied += done.copied;
        work->tried += done.tried;
    }
    return found;
}

std::optional<SalvagedQnf> SalvageQnf(std::string_view damaged, const std::function<bool(const std::string&)>& loads,
                                      SalvageWork* work) {
    if (!loads) return std::nullopt;
    return SalvageQnf(
        damaged,
        [&loads](const std::string& text) -> std::optional<QnfHoldings> {
            if (!loads(text)) return std::nullopt;
            return QnfHoldings{};
        },
        QnfHoldings{}, false, work);
}

namespace {

// "all 9 characters", "the one box", "2 of the 5 boxes".
std::string missingPart(std::size_t missing, std::size_t held, const char* one, const char* many) {
    if (held == 1) return std::string("the one ") + one;
    if (missing == held) return "all " + std::to_string(held) + " " + many;
    return std::to_string(missing) + " of the " + std::to_string(held) + " " + many;
}

// The words of a damage note: what the damaged file is, and how its reading
// came out.
struct NoteWords {
    std::string damaged;       // "Its recovery file was damaged"
    std::string information;   // the information block could not be read
    std::string everything;    // "Everything the file holds came back"
    std::string upToDamage;    // "It came back up to the damage"
    std::string onlyPart;      // "Only part of it came back"
    std::string lostAfterEnd;  // after "whatever came after its end", when the file ends too soon
    std::string missingIsLost; // the last sentence of a note of what is missing, without its stop
    std::string unreadLost;    // after the bytes that could not be read
    std::string afterEnd;      // the end of a sentence of loss, when the file ends too soon
    std::string unreadAfterEnd; // that end after the bytes that could not be read
    std::string allRead;        // "All its characters and boxes came back"
    std::string passedOver;     // the part of the equation left out, what it held unknown
};

// "the last 7 bytes of the file could not be read", and which of them are
// zero bytes.
std::string unreadEnd(const RecoveryReading& r) {
    std::string text = "the last " + bytes(r.droppedBytes) + " of the file could not be read";
    if (r.zeroBytes == 0) return text;
    if (r.zeroBytes >= r.droppedBytes) return text + " (" + (r.droppedBytes == 1 ? "a zero byte" : "all zero bytes") + ")";
    return text + " (" + std::to_string(r.zeroBytes) + " of them zero bytes)";
}

std::string damageNote(const RecoveryReading& r, const NoteWords& w) {
    const bool whole = HoldsAll(r.back, r.held);
    if (!r.salvaged && !r.informationLost && !r.settingsLost && whole && r.droppedBytes == 0 &&
        r.strayZeroBytes == 0 && !r.contentLeftOut && !r.valuesLeftOut)
        return {};
    const bool cut = r.salvaged && r.closed > 0;
    std::string text = w.damaged + (cut ? ": it ends too soon." : ".");
    if (r.strayZeroBytes > 0)
        text += r.strayZeroBytes == 1 ? " A zero byte stands in it where something else stood; it was left out."
                                      : " " + std::to_string(r.strayZeroBytes) +
                                            " zero bytes stand in it where something else stood; they were left out.";
    if (r.informationLost) text += " " + w.information;
    if (r.settingsLost) text += " Its settings could not be read: the equation is shown with the editor's own.";
    if (r.valuesLeftOut)
        text += " Some of its values could not be read (a colour, or a character's size, style or place): they were "
                "left out.";
    // The reading passed over part of the equation, and what that part held
    // cannot be counted (or only by a guess): it is not said to have come
    // back, nor how much of it is missing.
    if (!r.zerosTookContent && (r.contentLeftOut ? whole || r.countGuessed : !whole && r.countGuessed))
        return text + " " + w.passedOver + (cut ? "; whatever came after its end " + w.lostAfterEnd + "." : ".");
    if (whole && !r.zerosTookContent) {
        if (r.droppedBytes == 0 && r.valuesLeftOut && !r.salvaged)
            return text + " " + w.allRead + ".";
        if (r.droppedBytes == 0)
            return text + " " + w.everything + (cut ? "; whatever came after its end " + w.lostAfterEnd + "." : ".");
        return text + " " + w.upToDamage + "; " + unreadEnd(r) + w.unreadLost + (cut ? w.unreadAfterEnd : ".");
    }
    std::vector<std::string> parts;
    std::size_t single = 0;
    if (r.back.characters < r.held.characters) {
        single = r.held.characters - r.back.characters;
        parts.push_back(missingPart(single, r.held.characters, "character", "characters"));
    }
    if (r.back.boxes < r.held.boxes) {
        single = r.held.boxes - r.back.boxes;
        parts.push_back(missingPart(single, r.held.boxes, "box", "boxes"));
    }
    text += " " + w.onlyPart + ": ";
    if (parts.empty()) {
        // Only what the zero bytes at its end took is missing.
        text += unreadEnd(r);
    } else {
        text += parts.front();
        if (parts.size() > 1) text += " and " + parts.back();
        text += parts.size() == 1 && single == 1 ? " the file holds is missing" : " the file holds are missing";
        if (r.droppedBytes > 0) text += "; " + unreadEnd(r);
    }
    return text + ". " + w.missingIsLost + (cut ? w.afterEnd : ".");
}

} // namespace

std::string RecoveryLossText(const RecoveryReading& r) {
    return damageNote(r, NoteWords{"Its recovery file was damaged", "Its name and window place could not be read.",
                                   "Everything the file holds came back", "It came back up to the damage",
                                   "Only part of it came back", "is lost", "What is missing is lost", " and are lost",
                                   ", as is whatever came after its end.", ", as is whatever came after its end.",
                                   "All its characters and boxes came back",
                                   "Part of its equation could not be read and was left out: characters or boxes may "
                                   "be missing with it"});
}

std::string DamagedFileText(const RecoveryReading& r, const std::string& name) {
    std::string text = damageNote(r, NoteWords{"The file \"" + name + "\" is damaged",
                                               "Its version and window place could not be read.",
                                               "Everything it holds was read", "It was read up to the damage",
                                               "Only part of it could be read", "is not in it",
                                               "What is missing is not shown", "",
                                               ", nor is whatever came after its end.", ".",
                                               "All its characters and boxes were read",
                                               "Part of its equation could not be read and was left out: characters "
                                               "or boxes may be missing with it"});
    // (The file is known to be damaged.)
    if (text.empty()) text = "The file \"" + name + "\" is damaged: part of it could not be read.";
    return text + " What was read opens as a new document, so that saving it does not replace the damaged file.";
}
