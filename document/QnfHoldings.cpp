#include "document/QnfHoldings.h"

#include "model/CEq.h"
#include "model/QnfText.h"

#include <algorithm>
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

// Reads a list from its opening bracket up to its closing bracket, and
// answers the characters it stands for; `i` is left after it.  A bare byte
// that no writer leaves in a list (a brace, a bracket of another list, a
// command's backslash) ends the list too, unread: the damage took the
// closing bracket, and what follows is read for what it is.
std::size_t readList(std::string_view text, std::size_t& i, char close, ListKind kind) {
    std::size_t characters = 0;
    std::size_t itemBytes = 0; // the bytes of the current item, escapes taken
    bool empty = true;
    auto endItem = [&] {
        if (kind == ListKind::Items) characters += 1;
        if (kind == ListKind::Pairs) characters += itemBytes / 2;
        itemBytes = 0;
    };
    ++i;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t bytes = 1;
        if (twoByteAt(text, i)) {
            bytes = 2;
        } else if (c == '\\') {
            if (i + 1 < text.size() && isCommandLetter(text[i + 1]) &&
                !qnf::is_reserved(static_cast<unsigned char>(text[i + 1])))
                break;
            // An escaped byte.
            bytes = 2;
            characters += kind == ListKind::Run ? 1 : 0;
            ++itemBytes;
            empty = false;
            i += std::min<std::size_t>(bytes, text.size() - i);
            continue;
        } else if (c == static_cast<unsigned char>(close)) {
            ++i;
            break;
        } else if (c == '{' || c == '}' || c == '(' || c == ')' || c == '[' || c == ']') {
            break;
        } else if (c == 0) {
            // Nothing stands here.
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
            i += bytes;
            continue;
        }
        if (kind == ListKind::Run) characters += bytes;
        itemBytes += bytes;
        empty = false;
        i += bytes;
    }
    if (!empty) endItem();
    return characters;
}

} // namespace

QnfHoldings CountQnfHoldings(std::string_view damaged) {
    QnfHoldings held;
    const std::string_view text = damaged;
    std::size_t i = text.find(kContentBlockCommand);
    if (i == std::string_view::npos) return held;
    i += kContentBlockCommand.size();
    // The kind of the list that may come next: the list of the last command
    // read, or, where no command stands before it, a list whose bytes are
    // the letters of a run that lost its command.
    ListKind next = ListKind::Run;
    // After a comma where no list stands, up to a closing bracket: what is
    // left of a list of numbers or attributes whose opening bracket the
    // damage took (its bytes are no characters).
    bool remnant = false;
    bool afterPhantom = false;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != '\\' && !isBlank(c)) afterPhantom = false;
        if (twoByteAt(text, i)) {
            ++held.characters;
            i += 2;
            continue;
        }
        switch (c) {
        case '\\': {
            // An escaped character where no run stands is passed over.
            if (i + 1 < text.size() && qnf::is_reserved(static_cast<unsigned char>(text[i + 1]))) {
                next = ListKind::Run;
                i += 2;
                continue;
            }
            remnant = false;
            // As the reader names a command: "&" alone, or a run of letters.
            std::size_t end = i + 1;
            if (end < text.size() && text[end] == '&')
                ++end;
            else
                while (end < text.size() && isLetter(text[end])) ++end;
            const std::string_view name = text.substr(i + 1, end - i - 1);
            // A phantom's content is a box, written as its body or as a box
            // command after it.
            if (isBoxCommand(name) && !afterPhantom) ++held.boxes;
            afterPhantom = name == "VP" || name == "HP";
            if (afterPhantom) ++held.boxes;
            held.characters += lettersAfterRunCommand(name);
            next = listKindOf(name);
            i = end > i + 1 ? end : i + 1;
            // A byte no list begins with right after a command of characters
            // stands where the damage took the list's opening bracket: what
            // follows is the list.
            if (next != ListKind::None && i < text.size() && damagedOpener(text, i)) {
                held.characters += readList(text, i, ')', next);
                next = ListKind::Run;
            }
            continue;
        }
        case '[':
            remnant = false;
            readList(text, i, ']', ListKind::None);
            continue;
        case '(':
            remnant = false;
            held.characters += readList(text, i, ')', next);
            next = ListKind::Run;
            continue;
        case '{':
        case '}':
            remnant = false;
            next = ListKind::Run;
            break;
        // Objects without characters, and closers and commas that close nothing.
        case '&':
        case '#':
        case '|': next = ListKind::Run; break;
        case ')':
        case ']':
            remnant = false;
            next = ListKind::Run;
            break;
        case ',':
            remnant = true;
            next = ListKind::Run;
            break;
        default:
            if (!isBlank(c)) {
                held.characters += remnant ? 0 : 1;
                next = ListKind::Run;
            }
            break;
        }
        ++i;
    }
    return held;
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
