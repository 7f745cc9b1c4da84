// The AsciiMath tokenizer: word replacements, bracket pairs, symbols,
// command words with their arguments, quoted texts, font words and single
// characters, and the matrix written as a list of bracketed rows.
#include "MathMLConvert/core/CMlBase.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/readers/CMlAsciiMath.h"
#include "MathMLConvert/readers/CMlReaderLimits.h"
#include "foundation/QnfNesting.h"
#include "foundation/TextConvert.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string_view>

namespace {

struct Replacement {
    std::string_view from;
    std::string_view to;
};

// Short forms read as the word they stand for; "lt" and "gt" are the words
// of "<" and ">" (an HTML page cannot hold those bare).
constexpr std::array<Replacement, 25> kReplacements = {{
    {"lt=", "le"},     {"gt=", "ge"},    {"lt", "<"},      {"gt", ">"},      {"nnn", "bigcap"},
    {"uuu", "bigcup"}, {"nn", "cap"},    {"uu", "cup"},    {"times", "xx"},  {"->", "rarr"},
    {"<-", "larr"},    {"|->", "brarr"}, {">->", "trarr"}, {"...", "ldots"}, {"CC", "bbbC"},
    {"NN", "bbbN"},    {"QQ", "bbbQ"},   {"RR", "bbbR"},   {"ZZ", "bbbZ"},   {"<=>", "hArr"},
    {"=>", "rArr"},    {">=", "ge"},     {"<=", "le"},     {"to", "rarr"},   {"cdot", "*"},
}};

// AsciiMath's and, or, turnstile and triangle, which the symbol table has no written
// form for, and the LaTeX names that AsciiMath takes for its own symbols (the
// second names of its symbol lists), as whole words: "leftarrow" is no "le"
// and letters.  "top" and "bot" stay letters, as words people use.
constexpr std::array<Replacement, 61> kSecondNames = {{
    {"^^", "\u2227"},
    {"vv", "\u2228"},
    {"|--", "\u22A2"},
    {"uparrow", "uarr"},
    {"downarrow", "darr"},
    {"rightarrow", "rarr"},
    {"leftarrow", "larr"},
    {"leftrightarrow", "harr"},
    {"Rightarrow", "rArr"},
    {"Leftarrow", "lArr"},
    {"Leftrightarrow", "hArr"},
    {"rightarrowtail", ">->"},
    {"twoheadrightarrow", "->>"},
    {"mapsto", "|->"},
    {"implies", "=>"},
    {"iff", "<=>"},
    {"neg", "not"},
    {"forall", "AA"},
    {"exists", "EE"},
    {"vdash", "\u22A2"},
    {"models", "|=="},
    {"partial", "del"},
    {"nabla", "grad"},
    {"pm", "+-"},
    {"mp", "-+"},
    {"emptyset", "O/"},
    {"infty", "oo"},
    {"therefore", ":."},
    {"because", ":'"},
    {"angle", "/_"},
    {"star", "***"},
    {"div", "-:"},
    {"ltimes", "|><"},
    {"rtimes", "><|"},
    {"circ", "@"},
    {"oplus", "o+"},
    {"otimes", "ox"},
    {"odot", "o."},
    {"wedge", "\u2227"},
    {"vee", "\u2228"},
    {"cap", "\u2229"},
    {"cup", "\u222A"},
    {"ne", "!="},
    {"prec", "-<"},
    {"preceq", "-<="},
    {"succ", ">-"},
    {"succeq", ">-="},
    {"subset", "sub"},
    {"supset", "sup"},
    {"subseteq", "sube"},
    {"supseteq", "supe"},
    {"equiv", "-="},
    {"cong", "~="},
    {"approx", "~~"},
    {"propto", "prop"},
    {"ldots", "\u2026"},
    {"vdots", "\u22EE"},
    {"frown", "\u2322"},
    {"vartheta", "\u03D1"},
    {"triangle", "\u25B3"},
    {"/_\\", "\u25B3"},
}};

// The invisible pair "{:" ... ":}": its row in the tables below.
constexpr size_t kInvisiblePair = 0;
constexpr std::array<std::string_view, 13> kOpening = {"{:",       "(:",  "(",  "[", "{",        "langle",  "lfloor",
                                                       "lceiling", "|__", "|~", "|", "ulcorner", "llcorner"};
constexpr std::array<std::string_view, 13> kClosing = {":}",       ":)",  ")",  "]", "}",        "rangle",  "rfloor",
                                                       "rceiling", "__|", "~|", "|", "urcorner", "lrcorner"};

struct CommandWord {
    std::string_view word;
    int args;
    int kind;
};

// The words of the table after "text" are not in every AsciiMath reader,
// but are in the common ones and in what the AsciiMath export writes.
constexpr std::array<CommandWord, 62> kCommands = {{
    {"stackrel", 2, AK_STACKREL},
    {"sqrt", 1, AK_ROOT},
    {"root", 2, AK_ROOT},
    {"^", 1, AK_SUPERSCRIPT},
    {"_", 1, AK_SUBSCRIPT},
    {"bar", 1, AK_ACCENT},
    {"ul", 1, AK_UNDERLINE},
    {"hat", 1, AK_ACCENT},
    {"vec", 1, AK_ACCENT},
    {"dot", 1, AK_ACCENT},
    {"ddot", 1, AK_ACCENT},
    {"dddot", 1, AK_ACCENT},
    {"//", 1, AK_SLASH_FRACTION},
    {"/", 1, AK_FRACTION},
    {"\\ ", 0, AK_SPACE},
    {"quad", 0, AK_SPACE},
    {"qquad", 0, AK_SPACE},
    {"and", 0, AK_FUNCTION},
    {"or", 0, AK_FUNCTION},
    {"if", 0, AK_FUNCTION},
    {"arcsin", 0, AK_FUNCTION},
    {"arccos", 0, AK_FUNCTION},
    {"arctan", 0, AK_FUNCTION},
    {"coth", 0, AK_FUNCTION},
    {"sech", 0, AK_FUNCTION},
    {"csch", 0, AK_FUNCTION},
    {"exp", 0, AK_FUNCTION},
    {"sinh", 0, AK_FUNCTION},
    {"cosh", 0, AK_FUNCTION},
    {"tanh", 0, AK_FUNCTION},
    {"sin", 0, AK_FUNCTION},
    {"cos", 0, AK_FUNCTION},
    {"tan", 0, AK_FUNCTION},
    {"csc", 0, AK_FUNCTION},
    {"sec", 0, AK_FUNCTION},
    {"cot", 0, AK_FUNCTION},
    {"log", 0, AK_FUNCTION},
    {"ln", 0, AK_FUNCTION},
    {"det", 0, AK_FUNCTION},
    {"dim", 0, AK_FUNCTION},
    {"lim", 0, AK_FUNCTION},
    {"mod", 0, AK_FUNCTION},
    {"gcd", 0, AK_FUNCTION},
    {"lcm", 0, AK_FUNCTION},
    {"Lim", 0, AK_FUNCTION},
    {"min", 0, AK_FUNCTION},
    {"max", 0, AK_FUNCTION},
    {"text", 1, AK_TEXT},
    {"norm", 1, AK_NORM},
    {"underset", 2, AK_UNDERSET},
    {"overset", 2, AK_OVERSET},
    {"tilde", 1, AK_ACCENT},
    {"ubrace", 1, AK_UNDERLINE},
    {"obrace", 1, AK_UNDERLINE},
    {"underbrace", 1, AK_UNDERLINE},
    {"overbrace", 1, AK_UNDERLINE},
    {"abs", 1, AK_NORM},
    {"floor", 1, AK_NORM},
    {"ceil", 1, AK_NORM},
    {"color", 2, AK_COLOR},
    {"cancel", 1, AK_CANCEL},
    {"frac", 2, AK_FRAC},
}};

// Names of symbols that the symbol table knows by another written form; a
// bracket word without its partner ("langle x") is its sign, as the short
// form of the same bracket is ("(: x").
constexpr std::array<Replacement, 8> kSymbolAliases = {{
    {"rArr", "=>"},
    {"notin", "!in"},
    {"langle", "(:"},
    {"rangle", ":)"},
    {"lfloor", "|__"},
    {"rfloor", "__|"},
    {"lceiling", "|~"},
    {"rceiling", "~|"},
}};

// The corner brackets have no sign of their own: alone they are their
// characters.
constexpr std::array<Replacement, 4> kCornerWords = {{
    {"ulcorner", "\u231C"},
    {"urcorner", "\u231D"},
    {"llcorner", "\u231E"},
    {"lrcorner", "\u231F"},
}};

// Large operators written as words that the symbol table has no row for;
// they read as symbols, which the symbol reader turns into the operator.
constexpr std::array<std::string_view, 5> kOperatorWords = {"bigsqcup", "bigwedge", "bigcap", "bigcup", "bigvee"};

struct FontWord {
    std::string_view word;
    int style; // -1: the face below
    int face;
};

constexpr std::array<FontWord, 6> kFontWords = {{
    {"bbb", ML_STYLE_DOUBLE_STRUCK, ML_FACE_UNSET},
    {"bb", -1, ML_FACE_BOLD},
    {"cc", ML_STYLE_SCRIPT, ML_FACE_UNSET},
    {"tt", ML_STYLE_MONOSPACE, ML_FACE_UNSET},
    {"fr", ML_STYLE_FRAKTUR, ML_FACE_UNSET},
    {"sf", ML_STYLE_SANS_SERIF, ML_FACE_UNSET},
}};

// Longest written form of the symbol table, in bytes.
constexpr size_t kLongestSymbol = 24;

constexpr uint32_t kUnknown = 0;
constexpr uint32_t kNoClose = 1;

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool startsAt(const std::string& text, size_t pos, size_t limit, std::string_view word) {
    return pos + word.size() <= limit && std::string_view(text).substr(pos, word.size()) == word;
}

} // namespace

bool CMlAsciiMath::IsBlank(char c) {
    const unsigned char b = static_cast<unsigned char>(c);
    return b <= 32 || b == 127;
}

std::string_view CMlAsciiMath::OpeningAt(size_t position, size_t limit) const {
    for (const std::string_view token : kOpening)
        if (startsAt(m_strLine, position, limit, token)) return token;
    return {};
}

int CMlAsciiMath::ClosingIndex(size_t position, size_t limit) const {
    for (size_t i = 0; i < kClosing.size(); ++i)
        if (startsAt(m_strLine, position, limit, kClosing[i])) return static_cast<int>(i);
    return -1;
}

void CMlAsciiMath::ScanPairs(size_t from, size_t limit) {
    // One pass with a stack of open brackets: every opening token met on the
    // way gets its closing place too, so no part of the line is scanned
    // twice for pairs.  Any closing token but the bar closes any opening one.
    std::vector<size_t> open{from};
    size_t pos = from + OpeningAt(from, limit).size();
    while (pos < limit && !open.empty()) {
        const int index = ClosingIndex(pos, limit);
        // A bar closes only a bar: inside another bracket it is a sign of
        // its own ("P(A|B)").
        if (index >= 0 && kClosing[static_cast<size_t>(index)] == "|" && OpeningAt(open.back(), limit) != "|") {
            ++pos;
            continue;
        }
        if (index >= 0) {
            const size_t length = kClosing[static_cast<size_t>(index)].size();
            m_vCloseAt[open.back()] = static_cast<uint32_t>(pos + length + 1);
            m_vCloseToken[open.back()] = static_cast<uint8_t>(index);
            open.pop_back();
            pos += length;
            continue;
        }
        const std::string_view opening = OpeningAt(pos, limit);
        if (!opening.empty()) {
            if (m_vCloseAt[pos] == kNoClose) break;
            if (m_vCloseAt[pos] != kUnknown) {
                pos = m_vCloseAt[pos] - 1;
                continue;
            }
            open.push_back(pos);
            pos += opening.size();
            continue;
        }
        ++pos;
    }
    for (const size_t p : open) m_vCloseAt[p] = kNoClose;
}

size_t CMlAsciiMath::FindClose(size_t position, size_t limit, std::string_view& close) {
    if (m_vCloseAt[position] == kUnknown) ScanPairs(position, m_strLine.size());
    const uint32_t at = m_vCloseAt[position];
    if (at == kNoClose || at - 1 > limit) return std::string::npos;
    close = kClosing[m_vCloseToken[position]];
    return at - 1;
}

bool CMlAsciiMath::ReadReplacement(const std::string& text, Record& record) {
    // The replacement is read as a line of its own; it counts only when it
    // makes exactly one token.
    std::string saved = std::move(m_strLine);
    std::vector<uint32_t> savedClose = std::move(m_vCloseAt);
    std::vector<uint8_t> savedToken = std::move(m_vCloseToken);
    m_strLine = text;
    m_vCloseAt.assign(text.size(), 0);
    m_vCloseToken.assign(text.size(), 0);
    size_t pos = 0;
    const bool ok = GetNextElement({0, text.size()}, pos, record, false) && pos == text.size();
    m_strLine = std::move(saved);
    m_vCloseAt = std::move(savedClose);
    m_vCloseToken = std::move(savedToken);
    return ok;
}

// A differential ("dx", "dy", "dz", "dt") at `pos`: one item from `start`.
bool CMlAsciiMath::ReadDifferential(Span span, size_t start, size_t pos, Record& record) {
    const bool differential = pos + 1 < span.end && m_strLine[pos] == 'd' &&
                              std::string_view("xyzt").find(m_strLine[pos + 1]) != std::string_view::npos &&
                              !(pos + 2 < span.end && isLetter(m_strLine[pos + 2])) &&
                              !(pos == span.begin && pos + 2 == span.end);
    if (!differential) return false;
    record.kind = AK_GROUP;
    record.inside = {pos, pos + 2};
    record.hasInside = true;
    record.source = {start, pos + 2};
    return true;
}

// A bracket pair opened at `pos`, and closed within the span: a group or a
// fence from `start` to after its closing bracket.
bool CMlAsciiMath::ReadBracketPair(Span span, size_t start, size_t pos, Record& record, bool argumentMode) {
    const std::string_view opening = OpeningAt(pos, span.end);
    if (!opening.empty()) {
        std::string_view close;
        const size_t end = FindClose(pos, span.end, close);
        if (end != std::string::npos) {
            // "{:}" is the empty group "{::}" written short (a reader that
            // takes it for "{:" and a brace sets a brace).
            const size_t insideBegin = pos + opening.size();
            const bool shortEmpty = opening == kOpening[kInvisiblePair] && close == "}" && end == insideBegin + 1;
            if (shortEmpty) close = kClosing[kInvisiblePair];
            record.inside = {insideBegin, shortEmpty ? insideBegin : end - close.size()};
            record.hasInside = true;
            record.source = {start, end};
            // An argument in parentheses or braces is only grouped:
            // "sum_{i=1}^n" and "sum_(i=1)^n" are the same sum.
            if (argumentMode && ((opening == "(" && close == ")") || (opening == "{" && close == "}"))) {
                record.kind = AK_GROUP;
            } else {
                record.kind = AK_FENCE;
                record.more().open = opening;
                record.more().close = close;
            }
            return true;
        }
    }
    return false;
}

// The arguments of a command word, read after it from `pos`, which is left
// after them; an argument that cannot be read is failed at `failedAt`.
bool CMlAsciiMath::ReadCommandArguments(Span span, size_t& pos, int args, int kind, Record& record, size_t& failedAt) {
    for (int k = 0; k < args; ++k) {
        mlreaders::NestingGuard level(m_iDepth);
        if (level.TooDeep()) return FailTooDeep("CMlAsciiMath::GetNextElement");
        Record argument;
        argument.attribute = record.attribute;
        if (!GetNextElement(span, pos, argument, true)) {
            failedAt = pos;
            return FailFatal("CMlAsciiMath::GetNextElement");
        }
        // A minus sign opening a script takes the token after it along:
        // "x^-1" raises the whole of "-1".
        const bool script = kind == AK_SUBSCRIPT || kind == AK_SUPERSCRIPT;
        // A function that readers apply to the item after it takes that
        // item along: "1/sin(x)" is one over sin(x).
        const bool fraction = kind == AK_FRACTION || kind == AK_SLASH_FRACTION;
        if (fraction && argument.kind == AK_FUNCTION && CMlBase::IsAsciiMathAppliedName(argument.name)) {
            size_t after = pos;
            Record operand;
            operand.attribute = record.attribute;
            if (GetNextElement(span, after, operand, false) && operand.kind != AK_SUBSCRIPT &&
                operand.kind != AK_SUPERSCRIPT && operand.kind != AK_FRACTION && operand.kind != AK_SLASH_FRACTION) {
                argument.kind = AK_GROUP;
                argument.inside = {argument.source.end - argument.name.size(), after};
                argument.source.end = after;
                pos = after;
            }
        }
        if (script && argument.kind == AK_SYMBOL && argument.name == "-") {
            size_t after = pos;
            Record operand;
            operand.attribute = record.attribute;
            if (GetNextElement(span, after, operand, true)) {
                argument.kind = AK_GROUP;
                argument.inside = {argument.source.end - argument.name.size(), after};
                argument.source.end = after;
                pos = after;
            }
        }
        record.more().args.push_back(std::move(argument));
    }
    return true;
}

// Short forms, as whole tokens only: "to" is a word, "top" is not; a
// longer written form of a symbol wins ("->>" is not "->" and ">").
bool CMlAsciiMath::ReadShortForm(Span span, size_t start, size_t pos, Record& record, size_t& position) {
    std::string longer;
    CMlEntities::GetSymbolIdByAsciiMath(m_strLine.substr(pos, std::min(kLongestSymbol, span.end - pos)), longer);
    bool unread = false;
    for (const std::span<const Replacement> table :
         {std::span<const Replacement>(kReplacements), std::span<const Replacement>(kSecondNames)}) {
        for (const Replacement& row : table) {
            if (!startsAt(m_strLine, pos, span.end, row.from) || longer.size() > row.from.size()) continue;
            const size_t after = pos + row.from.size();
            if ((isLetter(row.from[0]) && pos > span.begin && isLetter(m_strLine[pos - 1])) ||
                (isLetter(row.from.back()) && after < span.end && isLetter(m_strLine[after])))
                continue;
            Record replaced;
            replaced.attribute = record.attribute;
            if (!ReadReplacement(std::string(row.to), replaced)) {
                unread = true;
                break;
            }
            record = std::move(replaced);
            record.source = {start, after};
            position = after;
            return true;
        }
        if (unread) break;
    }
    return false;
}

// A symbol's other name or a corner word, as a whole word.
bool CMlAsciiMath::ReadAliasWord(Span span, size_t start, size_t pos, Record& record, size_t& position) {
    for (const Replacement& row : kSymbolAliases) {
        const size_t after = pos + row.from.size();
        if (!startsAt(m_strLine, pos, span.end, row.from) || (after < span.end && isLetter(m_strLine[after]))) continue;
        record.kind = AK_SYMBOL;
        record.name = std::string(row.to);
        position = after;
        record.source = {start, position};
        return true;
    }

    for (const Replacement& row : kCornerWords) {
        const size_t after = pos + row.from.size();
        if (!startsAt(m_strLine, pos, span.end, row.from) || (after < span.end && isLetter(m_strLine[after]))) continue;
        record.kind = AK_CHARACTER;
        record.name = std::string(row.to);
        position = after;
        record.source = {start, position};
        return true;
    }
    return false;
}

// The longest of a symbol's written form, a command word and an
// operator word wins ("or" is the word, not the symbol "o").
// Fails when a command's arguments do not read; `read` says a token was read.
bool CMlAsciiMath::ReadWordOrSymbol(Span span, size_t start, size_t pos, Record& record, size_t& position, bool& read) {
    read = false;
    std::string matched;
    const size_t room = std::min(kLongestSymbol, span.end - pos);
    const int32_t id = CMlEntities::GetSymbolIdByAsciiMath(m_strLine.substr(pos, room), matched);
    const size_t symbolLength = id >= 0 ? matched.size() : 0;
    const CommandWord* command = nullptr;
    for (const CommandWord& row : kCommands)
        if (startsAt(m_strLine, pos, span.end, row.word)) {
            command = &row;
            break;
        }
    std::string_view operatorWord;
    for (const std::string_view word : kOperatorWords)
        if (startsAt(m_strLine, pos, span.end, word)) {
            operatorWord = word;
            break;
        }
    const size_t commandLength = command ? command->word.size() : 0;
    if (operatorWord.size() > symbolLength && operatorWord.size() > commandLength) {
        record.kind = AK_SYMBOL;
        record.name = std::string(operatorWord);
        position = pos + operatorWord.size();
        record.source = {start, position};
        read = true;
        return true;
    }
    if (symbolLength > 0 && symbolLength >= commandLength) {
        record.kind = AK_SYMBOL;
        record.name = matched;
        position = pos + symbolLength;
        record.source = {start, position};
        read = true;
        return true;
    }
    if (command) {
        record.kind = command->kind;
        record.name = std::string(command->word);
        pos += command->word.size();
        if (!ReadCommandArguments(span, pos, command->args, command->kind, record, position)) return false;
        position = pos;
        record.source = {start, position};
        read = true;
        return true;
    }
    return true;
}

// A number, a run of characters outside printable ASCII, or one character.
void CMlAsciiMath::ReadPlainCharacters(Span span, size_t start, size_t pos, Record& record, size_t& position) {
    const unsigned char c = static_cast<unsigned char>(m_strLine[pos]);
    record.kind = AK_CHARACTER;
    const auto digitAt = [&](size_t i) { return i < span.end && m_strLine[i] >= '0' && m_strLine[i] <= '9'; };
    if (digitAt(pos)) {
        // A number is one element: "x^10" raises the whole of "10".
        size_t end = pos + 1;
        while (digitAt(end) || (end < span.end && m_strLine[end] == '.' && digitAt(end + 1))) ++end;
        record.name = m_strLine.substr(pos, end - pos);
        position = end;
        record.source = {start, position};
        return;
    }
    if (c < 33 || c >= 127) {
        // A run of characters outside printable ASCII, up to the next blank
        // or printable ASCII character: a script sign, a bracket or a letter
        // right after an accented letter is read as it is anywhere else.
        const auto outside = [&](size_t i) {
            const unsigned char b = static_cast<unsigned char>(m_strLine[i]);
            return b != ' ' && (b < 33 || b >= 127);
        };
        size_t end = pos;
        while (end < span.end && outside(end)) ++end;
        record.name = m_strLine.substr(pos, end - pos);
        position = end;
    } else {
        record.name = std::string(1, static_cast<char>(c));
        position = pos + 1;
    }
    record.source = {start, position};
}

bool CMlAsciiMath::GetNextElement(Span span, size_t& position, Record& record, bool argumentMode) {
    const size_t start = position;
    size_t pos = position;
    while (pos < span.end && IsBlank(m_strLine[pos])) ++pos;
    if (pos >= span.end) {
        position = pos;
        return Fail("CMlAsciiMath::GetNextElement");
    }
    // Blanks only separate tokens, except between the words of a text
    // beyond ASCII ("한국어 텍스트"): there they are its word space.
    if (!argumentMode && pos > start && start > span.begin && IsWordSpace(span, start, pos)) {
        record.kind = AK_SPACE;
        record.name = "\\ ";
        position = pos;
        record.source = {start, position};
        return true;
    }

    // Short forms, as whole tokens only.
    if (ReadShortForm(span, start, pos, record, position)) return true;

    // A differential ("dx", "dy", "dz", "dt") is one item, as AsciiMath
    // readers take it: "dy/dx" is dy over dx.
    if (ReadDifferential(span, start, pos, record)) {
        position = pos + 2;
        return true;
    }

    // A bracket pair.
    if (ReadBracketPair(span, start, pos, record, argumentMode)) {
        position = record.source.end;
        return true;
    }

    if (ReadAliasWord(span, start, pos, record, position)) return true;

    bool read = false;
    if (!ReadWordOrSymbol(span, start, pos, record, position, read)) return false;
    if (read) return true;

    // A quoted text: plain characters in the text style.
    if (ReadQuoted(span, pos, record.name)) {
        record.kind = AK_CHARACTER;
        CMlAttribute text = record.attribute;
        text.m_iFace = ML_FACE_NONE;
        text.m_iStyle = ML_STYLE_TEXT;
        text.m_bExist = true;
        SetOwnLook(record, text);
        position = pos;
        record.source = {start, position};
        return true;
    }

    if (ReadFontWord(span, pos, record)) {
        position = pos;
        record.source = {start, position};
        return true;
    }

    ReadPlainCharacters(span, start, pos, record, position);
    return true;
}

namespace {

// A letter beyond ASCII: a character the symbol table does not hold ("α"
// and "≤" are symbols, read as in any other math text), nor a dash, quote
// mark or other general punctuation ("a — b" has no words beyond ASCII).
bool IsWordLetter(char32_t c) {
    return c >= 0x80 && c != 0xFFFD && !(c >= 0x2000 && c <= 0x206F) && CMlEntities::GetSymbolId(c) < 0;
}

bool IsAnyLetter(char32_t c) { return (c < 0x80 && isLetter(static_cast<char>(c))) || IsWordLetter(c); }

} // namespace

bool CMlAsciiMath::LineHasWordsBeyondAscii(const std::string& line) {
    for (size_t pos = 0; pos < line.size();) {
        if (static_cast<unsigned char>(line[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (IsWordLetter(qn::decodeUtf8(line, pos))) return true;
    }
    return false;
}

bool CMlAsciiMath::IsWordSpace(Span span, size_t blanks, size_t after) const {
    if (!m_bTextLine) return false;
    // The character before the blanks (its UTF-8 bytes end there) and the
    // one after them.
    size_t lead = blanks - 1;
    while (lead > span.begin && (static_cast<unsigned char>(m_strLine[lead]) & 0xC0) == 0x80) --lead;
    size_t at = lead;
    const char32_t before = qn::decodeUtf8(m_strLine, at);
    at = after;
    return IsAnyLetter(before) && IsAnyLetter(qn::decodeUtf8(m_strLine, at));
}

bool CMlAsciiMath::ReadQuoted(Span span, size_t& position, std::string& text) const {
    if (position >= span.end || m_strLine[position] != '"') return false;
    const size_t close = m_strLine.find('"', position + 1);
    if (close == std::string::npos || close >= span.end) return false;
    text = m_strLine.substr(position + 1, close - position - 1);
    position = close + 1;
    return true;
}

bool CMlAsciiMath::HoldsSymbolName(size_t begin, size_t end) const {
    // Words of letters, apart: one that is a symbol's name whole, among others.
    size_t words = 0;
    bool symbol = false;
    for (size_t pos = begin; pos < end;) {
        if (!isLetter(m_strLine[pos])) {
            if (!IsBlank(m_strLine[pos])) return false;
            ++pos;
            continue;
        }
        size_t stop = pos;
        while (stop < end && isLetter(m_strLine[stop])) ++stop;
        const std::string word = m_strLine.substr(pos, stop - pos);
        std::string whole;
        if (word.size() > 1 && CMlEntities::GetSymbolIdByAsciiMath(word, whole) >= 0 && whole == word) symbol = true;
        ++words;
        pos = stop;
    }
    return symbol && words > 1;
}

bool CMlAsciiMath::ReadFontWord(Span span, size_t& position, Record& record) {
    const FontWord* font = nullptr;
    for (const FontWord& row : kFontWords)
        if (startsAt(m_strLine, position, span.end, row.word)) {
            font = &row;
            break;
        }
    if (!font) return false;
    CMlAttribute attribute = record.attribute;
    attribute.m_bExist = true;
    if (font->style >= 0) attribute.m_iStyle = font->style;
    if (font->face != ML_FACE_UNSET) attribute.m_iFace = font->face;
    size_t pos = position + font->word.size();
    while (pos < span.end && IsBlank(m_strLine[pos])) ++pos;
    record.kind = AK_CHARACTER;
    if (pos >= span.end) {
        // Nothing follows for the font word to set ("a+bb"): it is its own
        // letters, as written, each a letter of its own as any other.
        record.name = std::string(1, font->word[0]);
        position = position + 1;
        return true;
    }
    const std::string_view opening = OpeningAt(pos, span.end);
    if (!opening.empty()) {
        std::string_view close;
        const size_t end = FindClose(pos, span.end, close);
        if (end != std::string::npos) {
            record.name = m_strLine.substr(pos + opening.size(), end - close.size() - pos - opening.size());
            // Blanks only separate ("bb(m a x)": three bold letters, kept
            // apart from the name "max"), except in a line of words beyond ASCII.
            if (!m_bTextLine) std::erase_if(record.name, [](char ch) { return IsBlank(ch); });
            // "bb(alpha beta)": a group holding symbols' names is read as
            // math in the font word's look.
            if (!m_bTextLine && HoldsSymbolName(pos + opening.size(), end - close.size())) {
                record.kind = AK_GROUP;
                record.inside = {pos + opening.size(), end - close.size()};
                record.hasInside = true;
                SetOwnLook(record, attribute);
                position = end;
                return true;
            }
            // "bb(alpha)": a symbol's name alone is the symbol in the font word's look.
            std::string whole;
            if (record.name.size() > 1 && CMlEntities::GetSymbolIdByAsciiMath(record.name, whole) >= 0 &&
                whole == record.name && std::all_of(whole.begin(), whole.end(), [](char ch) { return isLetter(ch); }))
                record.kind = AK_SYMBOL;
            SetOwnLook(record, attribute);
            position = end;
            return true;
        }
    }
    if (ReadQuoted(span, pos, record.name)) {
        // Quoted text is upright: the italic bit goes, the rest stays.
        attribute.m_iFace = attribute.m_iFace == ML_FACE_UNSET ? ML_FACE_NONE : attribute.m_iFace & ~ML_FACE_ITALIC;
        // In a face ("bb\"a b\""), it stays text: bold text.
        if (font->style < 0) attribute.m_iStyle = ML_STYLE_TEXT;
        SetOwnLook(record, attribute);
        position = pos;
        return true;
    }
    // A symbol's name is one token ("bb alpha" is a bold alpha), as readers
    // of AsciiMath take it, not the first of its letters.
    std::string symbol;
    if (CMlEntities::GetSymbolIdByAsciiMath(m_strLine.substr(pos, std::min(kLongestSymbol, span.end - pos)), symbol) >=
            0 &&
        symbol.size() > 1 && std::all_of(symbol.begin(), symbol.end(), [](char ch) { return isLetter(ch); }) &&
        !(pos + symbol.size() < span.end && isLetter(m_strLine[pos + symbol.size()]))) {
        record.kind = AK_SYMBOL;
        record.name = symbol;
        SetOwnLook(record, attribute);
        position = pos + symbol.size();
        return true;
    }
    const unsigned char c = static_cast<unsigned char>(m_strLine[pos]);
    if (c >= 33 && c <= 126) {
        record.name = std::string(1, static_cast<char>(c));
        SetOwnLook(record, attribute);
        position = pos + 1;
        return true;
    }
    // No target: the font word's look stays for the run that follows.
    size_t end = pos;
    while (end < span.end && m_strLine[end] != ' ') ++end;
    record.name = m_strLine.substr(pos, end - pos);
    SetOwnLook(record, attribute);
    position = end;
    return true;
}

bool CMlAsciiMath::GetMatrixCommand(Span span, Record& record, char open, char close, int depth) {
    // Rows "(a,b),(c,d)": each cell is the raw text between separators at
    // depth 0; every row has as many cells as the first.
    std::vector<Span> cells;
    int rows = 0;
    int columns = -1;
    Span firstRow;
    size_t pos = span.begin;
    const auto skip = [&] {
        while (pos < span.end && IsBlank(m_strLine[pos])) ++pos;
    };
    while (true) {
        skip();
        if (rows > 0) {
            if (pos >= span.end) break;
            if (m_strLine[pos] != ',') return false;
            ++pos;
            skip();
        }
        if (pos >= span.end || m_strLine[pos] != open) return false;
        ++pos;
        int depth = 0;
        int count = 0;
        size_t cellStart = pos;
        // Every bracket nests: a cell's own comma inside "{: :}" (how the
        // writer keeps "x," one cell) or any other pair is not a separator.
        for (; pos < span.end; ++pos) {
            const char c = m_strLine[pos];
            if (c == close && depth == 0) break;
            if (c == '(' || c == '[' || c == '{') {
                ++depth;
            } else if (c == ')' || c == ']' || c == '}') {
                if (depth > 0) --depth;
            } else if (c == ',' && depth == 0) {
                cells.push_back({cellStart, pos});
                ++count;
                cellStart = pos + 1;
            }
        }
        if (pos >= span.end) return false;
        cells.push_back({cellStart, pos});
        ++count;
        if (rows == 0) firstRow = {cells.front().begin, pos};
        ++pos;
        if (columns < 0) columns = count;
        if (count != columns) return false;
        ++rows;
        if (!mlreaders::TableFits(rows, columns)) {
            // Refused for its size, which no other reading of the text mends.
            m_bFatal = true;
            return mlreaders::FailTableTooLarge(rows, columns, "CMlAsciiMath::ReadArray");
        }
    }
    if (rows == 0 || columns <= 0) return false;
    // A single row is a row only when it has cells of its own: "([a,b])" is
    // a row of two, "((x))" a bracket in a bracket, and "([[a,b],[c,d]])" a
    // matrix in parentheses (its one "row" is itself a matrix).  The row is
    // looked into one level deep, so that every bracket of a text is
    // scanned a bounded number of times.
    if (rows == 1) {
        if (columns < 2) return false;
        if (depth == 0) {
            Record inner;
            for (const auto& [o, c] : {std::pair{'(', ')'}, std::pair{'[', ']'}})
                if (GetMatrixCommand(firstRow, inner, o, c, depth + 1)) return false;
            if (m_bFatal) return false;
        }
    }
    record.kind = AK_MATRIX;
    record.source = span;
    Parts& table = record.more();
    table.rows = rows;
    table.columns = columns;
    table.cells = std::move(cells);
    return true;
}
