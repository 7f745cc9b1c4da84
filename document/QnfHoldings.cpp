#include "document/QnfHoldings.h"

#include "model/CEq.h"
#include "model/QnfText.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr std::string_view kContentBlockCommand = "\\CONTENT";

// The characters a list of a command stands for.
enum class ListKind {
    None,  // numbers or settings: no characters
    Run,   // \C: a character per byte (or per escaped byte, or per two-byte pair)
    Items, // \S, \u: a character per item
    Pairs, // \W: a character per two bytes of an item
};

ListKind listKindOf(std::string_view name) {
    if (name == "C") return ListKind::Run;
    if (name == "S" || name == "u") return ListKind::Items;
    if (name == "W") return ListKind::Pairs;
    return ListKind::None;
}

bool isBoxCommand(std::string_view name) { return name == "B" || name == "M" || name == "R"; }

// The letters run together with a text run's command (a run that lost its
// opening bracket, "\Cabc"): no other command of the content block
// begins with its letter.
std::size_t lettersAfterRunCommand(std::string_view name) {
    return name.size() > 1 && name.front() == 'C' ? name.size() - 1 : 0;
}

bool isLetter(char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }
bool isCommandLetter(char c) { return isLetter(c) || c == '&'; }

// Zero bytes stand for nothing: the damage put them where anything stood.
bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0; }

// A byte that no writer puts where a list's opening bracket belongs: a zero
// byte, a byte of 128 or more, or a backslash that escapes nothing.
bool damagedOpener(std::string_view text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0 || c >= 128) return true;
    return c == '\\' && (i + 1 >= text.size() || !qnf::is_reserved(static_cast<unsigned char>(text[i + 1])));
}

// A byte of 128 or more before a backslash or brace, with what follows
// them, is a two-byte character whose second byte neither escapes nor
// opens nor closes (the reader's rule).
bool twoByteAt(std::string_view text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 128 || i + 1 >= text.size() || (text[i + 1] != '\\' && text[i + 1] != '{' && text[i + 1] != '}'))
        return false;
    const unsigned char after = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
    return after >= 128 || after == 0 || after == ')';
}

// The letters from `i` when they are a command's name whose backslash the
// damage took (its list or body follows at once); empty when they are not.
std::string_view bareCommand(std::string_view text, std::size_t i) {
    std::size_t end = i;
    while (end < text.size() && isLetter(text[end])) ++end;
    if (end == i || end >= text.size() || (text[end] != '(' && text[end] != '[' && text[end] != '{')) return {};
    // The names the writer uses are one or two letters, capital first but
    // for \u: longer ones are a run's letters before a damaged byte.
    const std::string_view name = text.substr(i, end - i);
    if (name.size() > 2 || !(std::isupper(static_cast<unsigned char>(name[0])) || name == "u")) return {};
    return name;
}

// Whether the list's closing bracket comes from `i` on before any byte that
// begins or ends something else.
bool closesSoon(std::string_view text, std::size_t i, char close) {
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == close) return true;
        if (c == '\\' || c == '{' || c == '}' || c == '(' || c == '[' || c == ']' || c == ')') return false;
    }
    return false;
}

// Reads a list from its opening bracket up to its closing bracket, and
// answers the characters it stands for; `i` is left after it.  A bare byte
// that no writer leaves in a list (a brace, a bracket of another list, a
// command's backslash) ends the list too, unread: the damage took the
// closing bracket, and what follows is read for what it is.
std::size_t readList(std::string_view text, std::size_t& i, char close, ListKind kind, bool& guessed) {
    std::size_t characters = 0;
    std::size_t itemBytes = 0; // the bytes of the current item, escapes taken
    bool empty = true;
    // The run's last character may be the byte that stood for its closing
    // bracket (an escaped brace, a byte of 128 or more): when the damage
    // ends the run, it is no character.
    std::size_t suspect = 0;
    auto endItem = [&] {
        if (kind == ListKind::Items) characters += 1;
        if (kind == ListKind::Pairs) characters += itemBytes / 2;
        itemBytes = 0;
    };
    auto endedByDamage = [&] {
        guessed = true;
        if (kind == ListKind::Run) characters -= std::min(suspect, characters);
    };
    ++i;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t bytes = 1;
        if (twoByteAt(text, i)) {
            bytes = 2;
        } else if (c == '\\') {
            if (i + 1 < text.size() && isCommandLetter(text[i + 1]) &&
                !qnf::is_reserved(static_cast<unsigned char>(text[i + 1]))) {
                endedByDamage();
                break;
            }
            // A backslash that stood for the closing bracket, before the
            // backslash of the next command.
            if (i + 1 < text.size() && text[i + 1] == '\\' && !bareCommand(text, i + 2).empty()) {
                guessed = true;
                break;
            }
            // An escaped byte.
            suspect = i + 1 < text.size() && (text[i + 1] == '}' || text[i + 1] == '{') ? 1 : 0;
            bytes = 2;
            characters += kind == ListKind::Run ? 1 : 0;
            ++itemBytes;
            empty = false;
            i += std::min<std::size_t>(bytes, text.size() - i);
            continue;
        } else if (c == static_cast<unsigned char>(close)) {
            ++i;
            break;
        } else if (c == '{' || c == '}') {
            guessed = true;
            // A brace that the list's own bracket follows before anything
            // else stands for a damaged character of a run or list of
            // characters; otherwise the damage took the list's closing
            // bracket, and the brace is read for what it is.
            if (kind == ListKind::None || !closesSoon(text, i + 1, close)) {
                endedByDamage();
                break;
            }
        } else if (c == '(' || c == ')' || c == '[' || c == ']') {
            guessed = true;
            // A bracket of another kind is the damage itself (the writer
            // escapes those of a run): the list goes on to its own bracket.
            itemBytes += 1;
            empty = false;
            suspect = 0;
            ++i;
            continue;
        } else if (c == 0) {
            // Nothing stands here.
            guessed = true;
            ++i;
            continue;
        } else if (c == ',') {
            endItem();
            ++i;
            continue;
        } else if (kind == ListKind::Run && c >= 1 && c <= 4 && i + 1 < text.size()) {
            // A code of 1 to 4 with the byte after it (escaped when reserved)
            // is one character.
            bytes = text[i + 1] == '\\' && i + 2 < text.size() ? 3 : 2;
            ++characters;
            itemBytes += 2;
            empty = false;
            suspect = 0;
            i += bytes;
            continue;
        }
        // A line end in a run is damage: the writer puts none there.
        const bool lineEnd = c == '\r' || c == '\n';
        guessed = guessed || lineEnd;
        if (!lineEnd) suspect = bytes == 1 && c >= 128 ? 1 : 0;
        if (kind == ListKind::Run && !lineEnd) characters += bytes;
        itemBytes += bytes;
        empty = false;
        i += bytes;
    }
    if (i >= text.size()) endedByDamage();
    if (!empty) endItem();
    return characters;
}

// The kind of a list whose command's name the damage took: numbers (digits,
// signs, commas and blanks only) stand for no characters, anything else is
// taken as the letters of a run.
ListKind guessedKind(std::string_view text, std::size_t open) {
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ')') return ListKind::None;
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '-' || c == '.' || c == ' '))
            return ListKind::Run;
    }
    return ListKind::None;
}

// Where the bytes of numbers or attributes left without their list end
// (after the list's closing bracket), from a byte where no list stands;
// npos when the bytes from there are no such remnant.
std::size_t remnantEnd(std::string_view text, std::size_t i) {
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ']' || c == ')') return i + 1;
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '-' || c == '.' || c == ' ')) break;
    }
    return std::string_view::npos;
}

// The count of a content block, a byte at a time from the block's start.
class HoldingsCount {
public:
    HoldingsCount(std::string_view text, std::size_t start) : text(text), i(start) {}

    void run() {
        while (i < text.size()) {
            if (step()) ++i;
        }
    }

    QnfHoldings held;
    // Whether a byte was met that the writer does not leave where it stands:
    // what the count makes of it is a guess.
    bool guessed = false;

private:
    // Counts the object at `i`; true when the byte at `i` is done with (the
    // count moves on by one), false when `i` is already past the object.
    bool step();
    // A backslash: a command, an escaped character, or a command whose name
    // the damage took.
    void backslash();
    bool commandWithoutName();
    void command();
    void parenthesis();
    bool otherByte(unsigned char c);
    void listCharacters(std::size_t open, std::size_t n, ListKind kind);

    const std::string_view text;
    std::size_t i;
    // The kind of the list that may come next: the list of the last command
    // read, or, where no command stands before it, a list whose bytes are
    // the letters of a run that lost its command.
    ListKind next = ListKind::Run;
    // After a comma where no list stands, up to a closing bracket: what is
    // left of a list of numbers or attributes whose opening bracket the
    // damage took (its bytes are no characters).
    bool remnant = false;
    bool afterPhantom = false;
    // The bodies open where the count stands: a template's body holds its
    // slots' boxes and its shapes, never a symbol of its own.  A symbol list
    // standing where a template's last shape stands (in the body, after a
    // slot's closing brace, before the body's own) is a shape command that
    // lost a letter ("\VS(524)" become "\S(524)", "\\S(524)" or
    // "\(S(524)"), which the reading leaves out with its template: it holds
    // no character.  A template's body is the first brace after its command
    // and lists.  (A damaged brace shifts the bodies: hence the braces on
    // both sides too.)
    std::vector<bool> inTemplate;
    bool templateNext = false;
    std::size_t lastBackslash = std::string_view::npos;
};

void HoldingsCount::listCharacters(std::size_t open, std::size_t n, ListKind kind) {
    const bool lostShape = kind == ListKind::Items && !inTemplate.empty() && inTemplate.back() &&
                           lastBackslash != std::string_view::npos && lastBackslash > 0 && open > lastBackslash &&
                           open - lastBackslash <= 3 && text[lastBackslash - 1] == '}' && i < text.size() &&
                           text[i] == '}';
    if (!lostShape) held.characters += n;
    guessed = guessed || lostShape;
}

bool HoldingsCount::step() {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c != '\\' && !isBlank(c)) afterPhantom = false;
    if (twoByteAt(text, i)) {
        ++held.characters;
        i += 2;
        return false;
    }
    switch (c) {
    case '\\': backslash(); return false;
    case '[':
        remnant = false;
        readList(text, i, ']', ListKind::None, guessed);
        return false;
    case '(': parenthesis(); return false;
    case '{':
        remnant = false;
        next = ListKind::Run;
        inTemplate.push_back(templateNext);
        templateNext = false;
        return true;
    case '}':
        remnant = false;
        next = ListKind::Run;
        if (!inTemplate.empty()) inTemplate.pop_back();
        return true;
    // Objects without characters, and closers and commas that close nothing.
    case '&':
    case '#':
    case '|': next = ListKind::Run; return true;
    case ')':
    case ']':
        remnant = false;
        next = ListKind::Run;
        return true;
    case ',':
        remnant = true;
        next = ListKind::Run;
        return true;
    default: return otherByte(c);
    }
}

void HoldingsCount::backslash() {
    lastBackslash = i;
    if (commandWithoutName()) return;
    // An escaped character where no run stands is passed over.
    if (i + 1 < text.size() && qnf::is_reserved(static_cast<unsigned char>(text[i + 1]))) {
        guessed = true;
        next = ListKind::Run;
        i += 2;
        return;
    }
    command();
}

// A command whose name the damage took (a zero byte, a byte of 128 or more,
// or a backslash standing for its first letter, and its list at once or
// after letters): the list's kind is guessed from what it holds.  Whether
// the backslash at `i` was one.
bool HoldingsCount::commandWithoutName() {
    if (i + 1 >= text.size()) return false;
    const unsigned char d = static_cast<unsigned char>(text[i + 1]);
    if (d == '(' && i + 2 < text.size() && (text[i + 2] == '[' || text[i + 2] == '{')) {
        // A box command whose letter became a parenthesis.
        guessed = true;
        ++held.boxes;
        next = ListKind::None;
        i += 2;
        return true;
    }
    if (d == '(') {
        guessed = true;
        // The name's one letter became a bracket: the list's own follows it,
        // or it took the list's place.
        const std::size_t open = i + 2 < text.size() && text[i + 2] == '(' ? i + 2 : i + 1;
        next = guessedKind(text, open);
        i = open;
        return true;
    }
    if (d == 0 || d >= 128 || qnf::is_reserved(d)) {
        std::size_t at = i + 2;
        while (at < text.size() && isLetter(text[at])) ++at;
        if (at < text.size() && text[at] == '(') {
            guessed = true;
            // After a second backslash the letters are a whole name (the
            // damage was the byte before it); after another byte they are
            // what is left of one.
            const std::string_view rest = text.substr(i + 2, at - i - 2);
            const bool whole = d == '\\' && !rest.empty();
            if (whole && isBoxCommand(rest)) ++held.boxes;
            next = whole ? listKindOf(rest) : guessedKind(text, at);
            i = at;
            return true;
        }
    }
    return false;
}

void HoldingsCount::command() {
    remnant = false;
    // As the reader names a command: "&" alone, or a run of letters.
    std::size_t end = i + 1;
    if (end < text.size() && text[end] == '&')
        ++end;
    else
        while (end < text.size() && isLetter(text[end])) ++end;
    const std::string_view name = text.substr(i + 1, end - i - 1);
    // A phantom's content is a box, written as its body or as a box command
    // after it.
    if (isBoxCommand(name) && !afterPhantom) ++held.boxes;
    afterPhantom = name == "VP" || name == "HP";
    templateNext = name == "T";
    if (afterPhantom) ++held.boxes;
    held.characters += lettersAfterRunCommand(name);
    guessed = guessed || lettersAfterRunCommand(name) > 0 || name.empty();
    next = listKindOf(name);
    i = end > i + 1 ? end : i + 1;
    // A list of numbers that holds other bytes is a guess too (a character
    // command whose letter became another's).
    if (next == ListKind::None && i < text.size() && text[i] == '(' && guessedKind(text, i) == ListKind::Run)
        guessed = true;
    // A byte that stood for the name's last letter, then the list.
    if (i + 1 < text.size() && text[i + 1] == '(' &&
        (text[i] == '{' || text[i] == '}' || text[i] == '(' || text[i] == ')' || text[i] == ']' || text[i] == '\0' ||
         static_cast<unsigned char>(text[i]) >= 128)) {
        guessed = true;
        next = guessedKind(text, i + 1);
        ++i;
        return;
    }
    // A byte no list begins with right after a command of characters stands
    // where the damage took the list's opening bracket: what follows is the
    // list.
    if (next != ListKind::None && i < text.size() && damagedOpener(text, i)) {
        guessed = true;
        const std::size_t open = i;
        const std::size_t n = readList(text, i, ')', next, guessed);
        listCharacters(open, n, next);
        next = ListKind::Run;
    }
}

void HoldingsCount::parenthesis() {
    remnant = false;
    // A parenthesis where a command's backslash stood.
    if (const std::string_view name = bareCommand(text, i + 1); !name.empty()) {
        guessed = true;
        if (isBoxCommand(name)) ++held.boxes;
        next = listKindOf(name);
        i += 1 + name.size();
        return;
    }
    const std::size_t open = i;
    const std::size_t n = readList(text, i, ')', next, guessed);
    listCharacters(open, n, next);
    next = ListKind::Run;
}

// A byte no object begins with.  Whether it is done with (else `i` is past
// what it began).
bool HoldingsCount::otherByte(unsigned char c) {
    // A byte of 128 or more outside a list is damage (the writer puts none
    // there), unless it begins a command that lost its backslash.
    if (isBlank(c)) return true;
    if (c >= 128 && bareCommand(text, i + 1).empty()) {
        guessed = true;
        return true;
    }
    // A command that lost its backslash (to another byte, or removed): its
    // name is no characters.
    const std::size_t letter = isLetter(char(c)) ? i : i + 1;
    const std::string_view name = (isLetter(char(c)) || c >= 128) ? bareCommand(text, letter) : std::string_view();
    if (!name.empty()) {
        if (isBoxCommand(name)) ++held.boxes;
        next = listKindOf(name);
        i = letter + name.size();
        return false;
    }
    // What is left of a list of numbers or attributes that lost its opening
    // bracket.
    if (const std::size_t end = remnantEnd(text, i); end != std::string_view::npos) {
        next = ListKind::Run;
        i = end;
        return false;
    }
    held.characters += remnant ? 0 : 1;
    // A byte that stands where no object begins may be one of a run that
    // lost its brackets, or the damage itself.
    guessed = guessed || !remnant;
    next = ListKind::Run;
    return true;
}

} // namespace

QnfHoldings CountQnfHoldings(std::string_view damaged, bool* guessedOut) {
    std::size_t start = damaged.find(kContentBlockCommand);
    if (start == std::string_view::npos) {
        if (guessedOut) *guessedOut = false;
        return {};
    }
    HoldingsCount count(damaged, start + kContentBlockCommand.size());
    count.run();
    if (guessedOut) *guessedOut = count.guessed;
    return count.held;
}

QnfHoldings TreeHoldings(const CEq* root) {
    QnfHoldings held;
    std::vector<const CEq*> rows;
    if (root) rows.push_back(root);
    while (!rows.empty()) {
        const CEq* e = rows.back();
        rows.pop_back();
        for (; e; e = e->m_Next) {
            if (e->m_Type == EQ_BOX || e->m_Type == EQ_MULTIBOX || e->m_Type == EQ_ROWBOX) ++held.boxes;
            if (e->m_Type == EQ_CHAR) ++held.characters;
            if (e->m_Child) rows.push_back(e->m_Child);
            if ((e->m_Type == EQ_VPHANTOM || e->m_Type == EQ_HPHANTOM) && e->m_Phantom) rows.push_back(e->m_Phantom);
        }
    }
    return held;
}
