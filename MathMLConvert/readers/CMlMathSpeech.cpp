// The spoken-text reader's entry, its lines, the tokenizer with its word
// tables, and the dispatch of one token to its construct.
#include "MathMLConvert/readers/CMlMathSpeech.h"
#include "MathMLConvert/readers/MlReaderKinds.h"

#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlTemplate.h"
#include "MathMLConvert/elements/CMlMultiLine.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlTopEquation.h"
#include "MathMLConvert/elements/MlSpeechWords.h"
#include "MathMLConvert/mathml/MlMathMLText.h"
#include "MathMLConvert/readers/CMlReaderLimits.h"
#include "foundation/TextConvert.h"

#include <array>
#include <cctype>
#include <vector>

using namespace mlreaders;

namespace {

// Token kinds of the spoken text.
enum : int {
    SK_OPEN = 0,
    SK_FRACTION = 1,
    SK_DIVISION = 2,
    SK_SQUAREROOT = 3,
    SK_ROOTINDEX = 4,
    SK_SUPER = 5,
    SK_SUB = 6,
    SK_OVER = 7,
    SK_UNDER = 8,
    SK_TABLE = 9,
    SK_CROSSOUT = 10,
    SK_SUPERSCRIPT = 11,
    SK_SUBSCRIPT = 12,
    SK_OVERSCRIPT = 13,
    SK_UNDERSCRIPT = 14,
    SK_SUBSUPERSCRIPT = 15,
    SK_UNDEROVERSCRIPT = 16,
    SK_MODIFIER = 17,
    SK_INTEGRAL = 18,
    SK_DOUBLE_INTEGRAL = 19,
    SK_TRIPLE_INTEGRAL = 20,
    SK_SUM = 21,
    SK_PRODUCT = 22,
    SK_COPRODUCT = 23,
    SK_INTERSECTION = 24,
    SK_UNION = 25,
    SK_SYMBOL = 26,
    SK_TEXT = 27,
    SK_SPACE = 28,
    SK_SLASH = 29,
    SK_CUBEROOT = 30,
    SK_QUADROOT = 31,
    SK_CHOOSE = 32,
    SK_CONTOUR_INTEGRAL = 33,
    SK_DOUBLE_CONTOUR_INTEGRAL = 34,
    SK_TRIPLE_CONTOUR_INTEGRAL = 35,
    SK_CLOCKWISE_INTEGRAL = 36,
    SK_ANTICLOCKWISE_INTEGRAL = 37,
    SK_LEFT_SUB = 38,
    SK_LEFT_SUPER = 39,
    SK_OF = 40,
    SK_NARY = 41,
    SK_NUMBER = 42,
};

struct WordKind {
    std::string_view word;
    int kind;
};

constexpr std::array<WordKind, 14> kModifiers = {{
    {"squared", 0},
    {"cubed", 1},
    {"over bar", 2},
    {"vector", 3},
    {"over tilde", 4},
    {"over dot", 5},
    {"over double dot", 6},
    {"over triple dot", 7},
    {"over hat", 8},
    {"over degree", 9},
    {"prime", 10},
    {"double prime", 11},
    {"triple prime", 12},
    {"degree", 13},
}};

constexpr std::array<std::string_view, 4> kSquaredSymbols = {"squared dot", "squared minus", "squared plus",
                                                             "squared times"};

constexpr std::array<WordKind, 22> kSpeechCommands = {{
    {"left sub", SK_LEFT_SUB},
    {"left super", SK_LEFT_SUPER},
    {"fraction", SK_FRACTION},
    {"vertical division", SK_DIVISION},
    {"superscript", SK_SUPERSCRIPT},
    {"subscript", SK_SUBSCRIPT},
    {"overscript", SK_OVERSCRIPT},
    {"underscript", SK_UNDERSCRIPT},
    {"subsuperscript", SK_SUBSUPERSCRIPT},
    {"underoverscript", SK_UNDEROVERSCRIPT},
    {"sub", SK_SUB},
    {"super", SK_SUPER},
    {"over", SK_OVER},
    {"under", SK_UNDER},
    {"squareroot", SK_SQUAREROOT},
    {"root index", SK_ROOTINDEX},
    {"table", SK_TABLE},
    {"crossout", SK_CROSSOUT},
    {"open", SK_OPEN},
    {"cuberoot", SK_CUBEROOT},
    {"quadroot", SK_QUADROOT},
    {"to the power of", SK_SUPER},
}};

constexpr std::array<WordKind, 17> kOperators = {{
    {"sum", SK_SUM},
    {"integral", SK_INTEGRAL},
    {"contour integral", SK_CONTOUR_INTEGRAL},
    {"double contour integral", SK_DOUBLE_CONTOUR_INTEGRAL},
    {"triple contour integral", SK_TRIPLE_CONTOUR_INTEGRAL},
    {"clockwise contour integral", SK_CLOCKWISE_INTEGRAL},
    {"counterclockwise contour integral", SK_ANTICLOCKWISE_INTEGRAL},
    {"double integral", SK_DOUBLE_INTEGRAL},
    {"triple integral", SK_TRIPLE_INTEGRAL},
    {"product", SK_PRODUCT},
    {"coproduct", SK_COPRODUCT},
    {"intersection", SK_INTERSECTION},
    {"union", SK_UNION},
    {"space", SK_SPACE},
    {"slash", SK_SLASH},
    {"choose", SK_CHOOSE},
    {"of", SK_OF},
}};

// Words of signs that stand alone outside the constructs that pair them
// ("left ceil x right ceil" without "open", a bar between two parts, a
// pair of arrows with text over it): the sign of that character.
struct WordCode {
    std::string_view word;
    uint32_t code;
};
constexpr std::array<WordCode, 10> kSignWords = {{
    {"left ceil", 0x2308},
    {"right ceil", 0x2309},
    {"left anglebracket", 0x2329},
    {"right anglebracket", 0x232A},
    {"left barred bracket", 0x27E6},
    {"right barred bracket", 0x27E7},
    {"double vertical line", 0x2016},
    {"triple vertical line", 0x2980},
    {"right harpoon over left harpoon", 0x21CC},
    {"right arrow over left arrow", 0x21C4},
}};

// "n factorial": the exclamation mark after n.
constexpr std::string_view kFactorial = "factorial";

constexpr std::string_view kNewline = "newline";
// The decimal point of a number said digit by digit ("3 point 1 4").
constexpr std::string_view kPoint = "point";
constexpr std::string_view kCapital = "capital";
// Longest spoken symbol name with "symbol of " before it, in bytes.
constexpr size_t kLongestSymbolName = 64;

bool isSpaceOrControl(char c) {
    const unsigned char b = static_cast<unsigned char>(c);
    return b < 32 || b == 127 || b == ' ';
}

// The characters of spoken text: words, numbers and their punctuation, and
// any character beyond ASCII (a letter such as "ж" in "x plus ж"; the
// reader refuses bytes that are not UTF-8).
bool allowedCharacter(unsigned char b) {
    return b >= 0x80 || std::isalnum(b) || b == '\t' || b == '\n' || b == '\r' || b == ' ' || b == ',' || b == '.' ||
           b == '?';
}

} // namespace

CMlMathSpeech::CMlMathSpeech(const st_import_param& param) : CMlTextReader(param) {}

CMlMathSpeech::~CMlMathSpeech() = default;

// After a failure that ends the whole read, the callers it passes through
// fail too: the error stays the one that ended the read.
bool CMlMathSpeech::Fail(const char* place) {
    if (!m_bFatal) SetMlError(ML_ERR_MATHSPEECH, place);
    return false;
}

bool CMlMathSpeech::At(size_t position, std::string_view word) const {
    return position + word.size() <= m_strText.size() &&
           std::string_view(m_strText).substr(position, word.size()) == word;
}

bool CMlMathSpeech::AtWord(size_t position, std::string_view word) const {
    if (!At(position, word)) return false;
    const size_t end = position + word.size();
    return end >= m_strText.size() || m_strText[end] == ' ' || m_strText[end] == ',' || word == m_strSeparator;
}

bool CMlMathSpeech::DigitBefore(size_t position) const {
    while (position > 0 && isSpaceOrControl(m_strText[position - 1])) --position;
    return position > 0 && std::isdigit(static_cast<unsigned char>(m_strText[position - 1])) &&
           (position == 1 || !std::isalpha(static_cast<unsigned char>(m_strText[position - 2])));
}

bool CMlMathSpeech::DigitAfter(size_t position) const {
    SkipBlank(position);
    return position < m_strText.size() && std::isdigit(static_cast<unsigned char>(m_strText[position]));
}

bool CMlMathSpeech::Consume(size_t& position, std::string_view word) const {
    size_t pos = position;
    SkipBlank(pos);
    if (!AtWord(pos, word)) return false;
    position = pos + word.size();
    return true;
}

void CMlMathSpeech::SkipBlank(size_t& position) const {
    while (position < m_strText.size() && isSpaceOrControl(m_strText[position])) ++position;
}

std::string CMlMathSpeech::TrimString(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool CMlMathSpeech::ReadMathSpeech(const std::string& text) {
    if (!BeginRead("CMlMathSpeech::ReadMathSpeech")) return false;
    m_iDepth = 0;
    m_bFatal = false;
    const CMlAttribute reading = PrepareRoot();
    if (text.size() > mlreaders::kMaxTextInputBytes) {
        SetMlError(ML_ERR_MATHSPEECH, "CMlMathSpeech::ReadTop - text too long",
                   "the text is longer than " + std::to_string(mlreaders::kMaxTextInputBytes >> 20) + " MB");
        return false;
    }
    m_strText = text;
    for (char& c : m_strText)
        if (c == '-') c = ' ';
    if (m_stParam.bAcceptAnyText == 0)
        for (const char c : m_strText)
            if (!allowedCharacter(static_cast<unsigned char>(c))) return Fail("CMlMathSpeech::ReadTop");
    return ReadTop(reading, m_pTopEquation.get());
}

bool CMlMathSpeech::ReadTop(const CMlAttribute& attribute, CMlTemplate* root) {
    // Lines are cut at every "newline"; the blank before it is not part of the line.
    struct Line {
        size_t begin, end;
    };
    std::vector<Line> lines;
    size_t start = 0;
    while (true) {
        const size_t at = m_strText.find(kNewline, start);
        if (at == std::string::npos) break;
        if (at > start) lines.push_back({start, at - 1});
        start = at + kNewline.size();
    }
    if (start < m_strText.size()) lines.push_back({start, m_strText.size()});
    if (lines.empty()) return Fail("CMlMathSpeech::ReadTop");

    const std::string whole = std::move(m_strText);
    // A construct that fails fails the read, also when it stood at the end
    // of the text ("open x close", "root index n").
    const auto readLine = [&](const Line& line, CMlTemplate* row) {
        m_strText = whole.substr(line.begin, line.end - line.begin);
        size_t pos = 0;
        while (pos < m_strText.size()) {
            const size_t before = pos;
            if (!ReadContent(pos, attribute, row)) return false;
            if (pos == before) ++pos;
        }
        return true;
    };
    if (lines.size() == 1) return readLine(lines[0], root);
    auto* pile = new CMlMultiLine(0, 0, static_cast<int>(lines.size()));
    root->AddChild(pile);
    for (size_t i = 0; i < lines.size(); ++i)
        if (!readLine(lines[i], pile->m_lineBoxes[i])) return false;
    return true;
}

bool CMlMathSpeech::GetAttribute(size_t& position, CMlAttribute& attribute) const {
    struct Look {
        std::string_view word;
        int face;
        int style;
    };
    static constexpr std::array<Look, 9> kLooks = {{
        {"italic bold", ML_FACE_BOLD | ML_FACE_ITALIC, -1},
        {"bold italic", ML_FACE_BOLD | ML_FACE_ITALIC, -1},
        {"italic", ML_FACE_ITALIC, -1},
        {"bold", ML_FACE_BOLD, -1},
        {"german", ML_FACE_UNSET, ML_STYLE_FRAKTUR},
        {"double struck", ML_FACE_UNSET, ML_STYLE_DOUBLE_STRUCK},
        {"script", ML_FACE_UNSET, ML_STYLE_SCRIPT},
        {"sans serif", ML_FACE_UNSET, ML_STYLE_SANS_SERIF},
        {"monospace", ML_FACE_UNSET, ML_STYLE_MONOSPACE},
    }};
    // A face's words, and after them an alphabet's ("bold german-P", 𝕻).
    bool any = false;
    for (int round = 0; round < 2; ++round) {
        size_t pos = position;
        SkipBlank(pos);
        if (round == 1 && pos < m_strText.size() && m_strText[pos] == '-') ++pos;
        bool matched = false;
        for (const Look& look : kLooks) {
            if (round == 1 && look.style < 0) continue;
            if (!At(pos, look.word)) continue;
            // The alphabets' words stand alone before their letter.
            const size_t after = pos + look.word.size();
            if (look.style >= 0 && look.style != ML_STYLE_FRAKTUR && after < m_strText.size() &&
                m_strText[after] != ' ' && m_strText[after] != '-')
                continue;
            if (look.face != ML_FACE_UNSET) attribute.m_iFace = look.face;
            if (look.style >= 0) attribute.m_iStyle = look.style;
            attribute.m_bExist = true;
            position = pos + look.word.size();
            matched = true;
            break;
        }
        if (!matched) break;
        any = true;
        if (attribute.m_iStyle >= ML_STYLE_DOUBLE_STRUCK) break;
    }
    return any;
}

// A modifier word ("squared", "over bar") as a whole word, where no
// closing word or symbol's name makes it something else.
bool CMlMathSpeech::ReadModifierWord(size_t& position, Command& command) {
    for (const WordKind& row : kModifiers) {
        // A whole word: "degrees" is a symbol's name, not "degree" and "s".
        if (!AtWord(position, row.word)) continue;
        // "x over bar end over" is the bar drawn over x, its clause closed:
        // read by "over", not as the accent with "end over" left as letters.
        // "x over bar ," and "x over bar end over" are the bar drawn over x,
        // its clause closed: read by "over", not as the accent followed by a
        // stray comma or the letters of "end over".  Without a closing word
        // ("x over bar", "x over bar plus y") it is the accent, as the
        // spoken-text writer says an accent.
        if (row.word.substr(0, 5) == "over " && FindDecoration(position + 4, true, {"end over", m_strSeparator}) >= 0) {
            size_t after = position + row.word.size();
            SkipBlank(after);
            if (AtWord(after, "end over") || AtWord(after, m_strSeparator)) continue;
        }
        if (row.kind == 0) {
            // "squared plus" is a symbol's name only where the symbol table
            // has it; otherwise "x squared plus y" squares x.
            bool symbol = false;
            for (const std::string_view phrase : kSquaredSymbols) {
                if (!At(position, phrase)) continue;
                std::string matched;
                symbol = CMlEntities::GetSymbolIdByMathSpeech(m_strText.substr(position, kLongestSymbolName),
                                                              matched) >= 0 &&
                         matched.size() >= phrase.size();
            }
            if (symbol) continue;
        }
        command.kind = SK_MODIFIER;
        command.modifier = row.kind;
        position += row.word.size();
        return true;
    }
    return false;
}

// A spoken symbol name, ended by a blank or a comma, unless it is a large
// operator's word or the start of a longer character's name.
bool CMlMathSpeech::ReadSymbolName(size_t& position, Command& command) {
    std::string matched;
    const int32_t id = CMlEntities::GetSymbolIdByMathSpeech(m_strText.substr(position, kLongestSymbolName), matched);
    if (id < 0) return false;
    bool operatorWord = false;
    for (const WordKind& row : kOperators) operatorWord = operatorWord || matched == row.word;
    const size_t end = position + matched.size();
    // A character's name that goes on past a symbol's ("dollar sign", not
    // "dollar" and the letters of "sign") is the character.
    size_t asCharacter = position;
    const bool longerCharacter = !mlelem::GetQnfCharFromMathSpeech(m_strText, asCharacter).empty() && asCharacter > end;
    if (operatorWord || longerCharacter || !(end >= m_strText.size() || m_strText[end] == ' ' || m_strText[end] == ','))
        return false;
    command.kind = SK_SYMBOL;
    command.symbolId = id;
    position = end;
    // An n-ary operator with its limits ("big and under i, x") is the large
    // operator over its operand, as "sum" is.
    const int row = CMlEntities::GetFirstSymbolRow(id);
    st_convertsumdata sum{};
    size_t after = end;
    SkipBlank(after);
    if (row >= 0 && (AtWord(after, "sub") || AtWord(after, "under")) &&
        CMlEntities::GetImportSumDataByLatex(CMlEntities::GetSymbolRow(row).szLatex, m_stParam.iPlatform,
                                             m_stParam.iVersion, sum) &&
        sum.iSymbolId == id)
        command.kind = SK_NARY;
    return true;
}

bool CMlMathSpeech::GetNextElement(size_t& position, Command& command) {
    SkipBlank(position);
    if (position >= m_strText.size()) return false;
    // Inside a word that the vocabulary does not hold ("that", "cat"), the
    // rest of its letters are letters: no name is looked for in it, so "at"
    // there is no at sign.
    const auto letter = [&](size_t at) { return std::isalpha(static_cast<unsigned char>(m_strText[at])) != 0; };
    if (position > 0 && letter(position - 1) && letter(position)) {
        command.kind = SK_TEXT;
        command.text = std::string(1, m_strText[position++]);
        return true;
    }
    const auto followedByBlank = [&](size_t end) { return end >= m_strText.size() || m_strText[end] == ' '; };

    if (ReadModifierWord(position, command)) return true;
    for (const WordKind& row : kSpeechCommands) {
        if (!At(position, row.word) || !followedByBlank(position + row.word.size())) continue;
        command.kind = row.kind;
        position += row.word.size();
        return true;
    }
    for (const WordCode& row : kSignWords) {
        if (!AtWord(position, row.word)) continue;
        position += row.word.size();
        const int32_t id = CMlEntities::GetSymbolId(row.code);
        command.kind = id >= 0 ? SK_SYMBOL : SK_TEXT;
        command.symbolId = id;
        // A sign the symbol table lacks is its character.
        if (id < 0) command.text = mlmathml::Utf8(row.code);
        return true;
    }
    // A spoken symbol name; the large operators are read as such below.
    if (ReadSymbolName(position, command)) return true;
    for (const WordKind& row : kOperators) {
        if (!At(position, row.word) || !followedByBlank(position + row.word.size())) continue;
        command.kind = row.kind;
        position += row.word.size();
        return true;
    }
    // A number said in words ("x plus twenty one") is its digits.
    if (std::string digits = mlelem::GetNumberFromMathSpeech(m_strText, position); !digits.empty()) {
        command.kind = SK_NUMBER;
        command.text = std::move(digits);
        return true;
    }
    if (AtWord(position, kFactorial)) {
        command.kind = SK_TEXT;
        command.text = "!";
        position += kFactorial.size();
        return true;
    }
    if (AtWord(position, kPoint) && DigitBefore(position) && DigitAfter(position + kPoint.size())) {
        command.kind = SK_TEXT;
        command.text = ".";
        position += kPoint.size();
        return true;
    }
    std::string character = mlelem::GetQnfCharFromMathSpeech(m_strText, position);
    if (!character.empty()) {
        command.kind = SK_TEXT;
        command.text = character;
        return true;
    }
    std::string function = mlelem::GetQnfFromMathSpeech(m_strText, position);
    if (!function.empty()) {
        command.kind = SK_TEXT;
        command.text = function;
        return true;
    }
    CMlAttribute look = command.attribute;
    const bool styled = GetAttribute(position, look);
    SkipBlank(position);
    bool capital = false;
    if (At(position, kCapital)) {
        capital = true;
        position += kCapital.size();
        SkipBlank(position);
    }
    if (position >= m_strText.size()) return false;
    const unsigned char c = static_cast<unsigned char>(m_strText[position]);
    if (c >= 0x80) {
        if (styled) command.attribute = look;
        return ReadWideCharacter(position, command);
    }
    ++position;
    if (c < 33 || c > 126) return false;
    command.kind = SK_TEXT;
    command.text = std::string(1, static_cast<char>(capital && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    if (styled) command.attribute = look;
    return true;
}

bool CMlMathSpeech::ReadWideCharacter(size_t& position, Command& command) {
    // A character beyond ASCII ("x plus ж", "é") is kept: a symbol when the
    // table has it, a letter of an alphabet as that letter in its alphabet,
    // any other character as itself.  Bytes that are not UTF-8 are refused
    // by name: the text cannot be read as the user wrote it.
    const size_t at = position;
    const uint32_t code = mlmathml::NextChar(m_strText, position);
    if (code == 0xFFFD && position - at == 1) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        const unsigned char byte = static_cast<unsigned char>(m_strText[at]);
        Fail((std::string("CMlMathSpeech::ReadTop - not UTF-8 text: byte 0x") + kHex[byte >> 4] + kHex[byte & 15])
                 .c_str());
        m_bFatal = true;
        return false;
    }
    if (const int32_t id = CMlEntities::GetSymbolId(code); id >= 0) {
        command.kind = SK_SYMBOL;
        command.symbolId = id;
        return true;
    }
    uint32_t plain = 0;
    int face = ML_FACE_UNSET, style = -1;
    if (mlmathml::MathAlphanumeric(code, plain, face, style)) {
        command.attribute.m_bExist = true;
        command.attribute.m_iFace = face != ML_FACE_UNSET ? face : ML_FACE_PLAIN;
        command.attribute.m_iStyle = style;
        // A Greek letter (𝛂, bold alpha) is its symbol in that face.
        if (const int32_t id = plain > 126 ? CMlEntities::GetSymbolId(plain) : -1; id >= 0) {
            command.kind = SK_SYMBOL;
            command.symbolId = id;
            return true;
        }
        // Any other (a Latin letter or digit, the capital digamma) is its
        // character in that face.
        command.kind = SK_TEXT;
        command.text.clear();
        qn::appendUtf8(command.text, static_cast<char32_t>(plain));
        return true;
    }
    command.kind = SK_TEXT;
    command.text = m_strText.substr(at, position - at);
    return true;
}

bool CMlMathSpeech::ReadOperand(size_t& position, const CMlAttribute& attribute, CMlTemplate* box) {
    if (!ReadContent(position, attribute, box)) return false;
    // "sum ... a sub k", "integral ... x squared": the scripts and
    // modifiers right after the operand are its own.
    for (int scripts = 0; scripts < 3; ++scripts) {
        size_t ahead = position;
        SkipBlank(ahead);
        Command next;
        next.attribute = attribute;
        if (ahead >= m_strText.size() || !GetNextElement(ahead, next)) break;
        if (next.kind != SK_SUB && next.kind != SK_SUPER && next.kind != SK_MODIFIER) break;
        if (!ReadContent(position, attribute, box)) return false;
    }
    return true;
}

bool CMlMathSpeech::ReadContent(size_t& position, const CMlAttribute& attribute, CMlTemplate* container) {
    mlreaders::NestingGuard level(m_iDepth);
    if (level.TooDeep()) {
        if (!m_bFatal)
            SetMlError(ML_ERR_TOO_DEEP, "CMlMathSpeech::ReadContent - nested too deeply",
                       "constructs nested more than " + std::to_string(mlreaders::kMaxTextNesting) + " deep");
        m_bFatal = true;
        return false;
    }
    SkipBlank(position);
    Command command;
    command.attribute = attribute;
    if (!GetNextElement(position, command)) return !m_bFatal;
    switch (command.kind) {
    case SK_OPEN: return ReadFence(position, attribute, container);
    case SK_FRACTION:
    case SK_DIVISION: return ReadFraction(position, command, attribute, container);
    case SK_SQUAREROOT:
    case SK_ROOTINDEX:
    case SK_CUBEROOT:
    case SK_QUADROOT: return ReadRoot(position, command, attribute, container);
    case SK_SUPER:
    case SK_SUB: return ReadSubSuper(position, command, attribute, container);
    case SK_OVER:
    case SK_UNDER: return ReadUnderOver(position, command, attribute, container);
    case SK_TABLE: return ReadTable(position, attribute, container);
    case SK_CROSSOUT: return ReadThrough(position, attribute, container);
    case SK_MODIFIER: return ReadModifier(command, attribute, container);
    case SK_INTEGRAL:
    case SK_DOUBLE_INTEGRAL:
    case SK_TRIPLE_INTEGRAL:
    case SK_CONTOUR_INTEGRAL:
    case SK_DOUBLE_CONTOUR_INTEGRAL:
    case SK_TRIPLE_CONTOUR_INTEGRAL:
    case SK_CLOCKWISE_INTEGRAL:
    case SK_ANTICLOCKWISE_INTEGRAL: return ReadIntegral(position, command, attribute, container);
    case SK_LEFT_SUB:
    case SK_LEFT_SUPER: return ReadPrescript(position, command, attribute, container);
    case SK_OF: return ReadApplication(position, attribute, container);
    case SK_SUM:
    case SK_PRODUCT:
    case SK_COPRODUCT:
    case SK_INTERSECTION:
    case SK_UNION:
    case SK_NARY: return ReadSum(position, command, attribute, container);
    case SK_SYMBOL: CreateSymbol(command.symbolId, 0, command.attribute, container); return true;
    case SK_TEXT: CreateCharacter(command.text, command.attribute, container); return true;
    case SK_NUMBER:
        // Its characters one by one, as the same number said in digits.
        for (const char c : command.text) CreateCharacter(std::string(1, c), command.attribute, container);
        return true;
    case SK_SPACE: container->AddChild(new CMlSpace(kSpaceThin)); return true;
    case SK_SLASH: return ReadSlash(position, attribute, container);
    case SK_CHOOSE: return ReadChoose(position, attribute, container);
    default: return ReadScript(position, command, attribute, container);
    }
}

int CMlMathSpeech::ReadUntil(size_t& position, const CMlAttribute& attribute, CMlTemplate* row,
                             std::initializer_list<std::string_view> stops, bool stopAtFenceEnd) {
    while (true) {
        SkipBlank(position);
        if (position >= m_strText.size() || (stopAtFenceEnd && ClosesFence(position))) return -1;
        int index = 0;
        for (const std::string_view stop : stops) {
            if (AtWord(position, stop)) return index;
            ++index;
        }
        const size_t before = position;
        if (!ReadContent(position, attribute, row)) return -2;
        if (position == before) ++position;
    }
}

CMlBase* CMlMathSpeech::TakePrevious(CMlTemplate* container) {
    const int count = container->GetNumOfChildren();
    if (count == 0) return nullptr;
    CMlBase* previous = container->GetChild(count - 1);
    container->RemoveLastChild();
    return previous;
}
