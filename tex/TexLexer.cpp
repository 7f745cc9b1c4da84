// The lexer of the TeX dialect: text outside math and math parts, white space
// and comments, command resolution (macros, the command table, function names,
// symbols, font definitions), macro definitions and expansion, "\size", merged
// integrals, primes, and the contexts in which one character stands alone.
#include <cctype>
#include <charconv>
#include <cstring>

#include "layout/LayoutTables.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/SymbolTable.h"
#include "tex/TexImport.h"
#include "tex/TexReader.h"
#include "tex/TexTables.h"

namespace {

constexpr int kAmpersand = 38;
// Symbol rows of the vertical bars, read as delimiters after a left or right command.
constexpr int kRowVert = 698;
constexpr int kRowDoubleVert = 54;

bool is_space_byte(unsigned char c) { return c <= 0x20; }

// The symbol row that each delimiter command stands for outside a fence.
int delimiter_symbol_row(int token) {
    switch (token) {
    case TK_lparen: return 359;
    case TK_rparen: return 550;
    case TK_lbracket: return 307;
    case TK_rbracket: return 522;
    case TK_lbrace: return 306;
    case TK_rbrace: return 521;
    case TK_langle: return 302;
    case TK_rangle: return 519;
    case TK_vert: return 698;
    case TK_dvert: return 484;
    case TK_lfloor: return 338;
    case TK_rfloor: return 529;
    case TK_lceil: return 308;
    case TK_rceil: return 523;
    case TK_lopenbracket: return 357;
    case TK_ropenbracket: return 549;
    default: return -1;
    }
}

bool is_delimiter_command(int token) {
    return (token >= TK_lparen && token <= TK_rbrace) || (token >= TK_langle && token <= TK_rceil) ||
           token == TK_lopenbracket || token == TK_ropenbracket;
}

bool is_spacing_token(int token) { return token >= TK_SPACE0 && token <= TK_NEGSPACE; }

} // namespace

size_t TexReader::skipWhite(size_t p) const {
    while (p < text_.size()) {
        unsigned char c = byteAt(p);
        if (is_space_byte(c)) {
            ++p;
        } else if (c == '%') {
            while (p < text_.size() && text_[p] != '\r' && text_[p] != '\n') ++p;
        } else {
            break;
        }
    }
    return p;
}

bool TexReader::oneCharContext() const {
    const int c = ctx_;
    return c == TK_not || c == TK_midbar || c == TK_of || c == TK_sqrt || (c >= TK_SUB0 && c <= TK_sp) ||
           (c >= TK_hat && c <= TK_breve) || (c >= TK_H && c <= TK_degree);
}
bool TexReader::largeOpContext() const { return ctx_ >= TK_sum && ctx_ <= TK_biguplus; }
bool TexReader::leftRightContext() const { return ctx_ >= TK_left && ctx_ <= TK_cright; }
bool TexReader::delimiterContext() const {
    return leftRightContext() || ctx_ == TK_bigl || ctx_ == TK_bigr || ctx_ == TK_Bigl || ctx_ == TK_Bigr ||
           ctx_ == TK_biggl || ctx_ == TK_biggr || ctx_ == 458 || ctx_ == 459;
}
bool TexReader::numberContext() const {
    return ctx_ == TK_above || ctx_ == TK_negatebox || ctx_ == TK_framedbox || ctx_ == TK_symbolnumber ||
           ctx_ == TK_charcode || ctx_ == TK_fenceshape || ctx_ == TK_spacekind || ctx_ == TK_overshape ||
           ctx_ == TK_undershape || ctx_ == TK_overarrowshape || ctx_ == TK_underarrowshape ||
           ctx_ == TK_longarrowshape;
}

const std::pair<std::string, std::string>* TexReader::findDefinition(const std::string& name) const {
    for (auto env = envs_.rbegin(); env != envs_.rend(); ++env)
        for (auto d = env->defs.rbegin(); d != env->defs.rend(); ++d)
            if (d->first == name) return &*d;
    for (auto d = globalDefs_.rbegin(); d != globalDefs_.rend(); ++d)
        if (d->first == name) return &*d;
    return nullptr;
}

// Expands a macro at the position: "#d" in the replacement stands for the
// argument d (0-based) of the comma-separated argument list.
bool TexReader::expandMacro(const std::string& replacement, const std::string& args, size_t at) {
    if (++expansions_ > kMaxExpansions) {
        messages_.push_back("TeX macro expansion limit reached.");
        return false;
    }
    std::string expansion;
    if (args.empty() && replacement.find('#') == std::string::npos) {
        expansion = replacement;
    } else {
        std::vector<std::string> parts;
        size_t start = 0;
        while (parts.size() < 9) {
            size_t comma = args.find(',', start);
            if (comma == std::string::npos) break;
            parts.push_back(args.substr(start, comma - start));
            start = comma + 1;
        }
        parts.push_back(args.substr(start));
        for (size_t i = 0; i < replacement.size(); ++i) {
            char c = replacement[i];
            if (c == '#' && i + 1 < replacement.size() &&
                std::isdigit(static_cast<unsigned char>(replacement[i + 1]))) {
                size_t d = static_cast<size_t>(replacement[++i] - '0');
                if (d < parts.size()) expansion += parts[d];
            } else {
                expansion += c;
            }
        }
    }
    expandedBytes_ += expansion.size();
    if (expandedBytes_ > kMaxTextGrowth) {
        messages_.push_back("TeX macro expansion limit reached.");
        return false;
    }
    text_.insert(at, expansion);
    return true;
}

// Whether the word is one of the dialect's own: a command, a function's
// name or a symbol's.
bool TexReader::dialectWord(const std::string& name) const {
    // The writer's helpers for plain TeX ("\\qnmatrix"), and the control
    // symbols ("\\0", "\\'"), each of which the dialect reads its own way.
    if (name.rfind("\\qn", 0) == 0) return true;
    if (name.size() == 2 && !std::isalpha(static_cast<unsigned char>(name[1]))) return true;
    if (qntex::yy_is_tex_command(name) >= 0 || qntex::extra_command_token(name) >= 0) return true;
    long fpos = 0, flen = 0;
    const std::string word = name.size() > 1 ? name.substr(1) : std::string();
    if (!word.empty() && qnlayout::eq_is_function_str(word.c_str(), fpos, flen) &&
        flen == static_cast<long>(word.size()) && fpos >= 0 && fpos < qntex::kFunctionCount)
        return true;
    const int row = qn_model::eq_symbol_find(name);
    return row >= 0 && CEqn::m_EqSymbolTbl[row].name && name == CEqn::m_EqSymbolTbl[row].name;
}

// Row of the symbol with this name; failing that, the first row in table order
// whose name begins with it.
int TexReader::symbolRow(const std::string& name) const {
    int row = qn_model::eq_symbol_find(name);
    if (row >= 0 && CEqn::m_EqSymbolTbl[row].name && name == CEqn::m_EqSymbolTbl[row].name) return row;
    for (unsigned r = 0; r < EQ_SYMBOL_COUNT; ++r) {
        const char* n = CEqn::m_EqSymbolTbl[r].name;
        if (n && std::strncmp(n, name.c_str(), name.size()) == 0) return static_cast<int>(r);
    }
    return -1;
}

// An optional sign, digits and a point, then a unit: pt, mm, q or in (points
// when none is given).  The result is in points.
double TexReader::readNumber(size_t& p, bool& ok) const {
    p = skipWhite(p);
    size_t start = p;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
    size_t digitsStart = p;
    while (p < text_.size() && (std::isdigit(byteAt(p)) || text_[p] == '.')) ++p;
    ok = p > digitsStart;
    if (!ok) {
        p = start;
        return 0;
    }
    double v = 0;
    std::string number = text_.substr(start, p - start);
    if (number[0] == '+') number.erase(0, 1);
    if (!number.empty() && number.back() == '.') number.pop_back();
    auto r = std::from_chars(number.data(), number.data() + number.size(), v);
    if (r.ec != std::errc()) v = 0;
    p = skipWhite(p);
    auto unit = [&](const char* u) {
        size_t n = std::strlen(u);
        if (text_.compare(p, n, u) == 0) {
            p += n;
            return true;
        }
        return false;
    };
    if (unit("pt")) return v;
    if (unit("mm")) return v * 72.0 / 25.4;
    if (unit("in")) return v * 72.0;
    if (unit("q")) return v * 72.0 / 101.6;
    return v;
}

static_assert(TexReader::kMaxNodes == 1000000, "kTexTooManyParts names the limit");

int TexReader::lex(YYSTYPE& value) {
    if (ended_) return -1;
    // The actions of the tokens read so far made these nodes: past the
    // limit the text ends here and the parse is abandoned.
    if (eq_live_node_count() - nodesAtStart_ > maxNodes_) {
        tooManyNodes_ = true;
        ended_ = true;
        messages_.push_back(kTexTooManyParts);
        return -1;
    }
    // The box of a raise opens as a group.
    if (raiseOpening_) {
        raiseOpening_ = false;
        return finish(TK_LBRACE);
    }
    // The document starts at its first "$".
    if (pos_ < 0) {
        size_t dollar = text_.find('$');
        if (dollar == std::string::npos) return -1;
        pos_ = static_cast<long>(dollar);
        return finish(TK_DOCSTART);
    }
    if (pendingShape_ >= 0) {
        value.num = pendingShape_;
        pendingShape_ = -1;
        return finish(TK_NUMBER);
    }
    for (;;) {
        size_t p = skipWhite(static_cast<size_t>(pos_));
        pos_ = static_cast<long>(p);
        if (ctx_ == TK_DOCEND) {
            ended_ = true;
            return -1;
        }
        if (atEnd(p)) {
            ++pos_;
            return finish(TK_DOCEND);
        }
        int token;
        if (byteAt(p) >= 0x80)
            token = lexTwoByte(value);
        else if (mode_ == TK_MATHCLOSE)
            token = lexText(value);
        else
            token = lexMath(value);
        if (token != kReadOn) return token;
    }
}

namespace {

// The two-byte character a UTF-8 sequence at `p` spells (its 16-bit value,
// 0x80 and above, no surrogate half) and the sequence's length; 0 when the
// bytes are no such sequence (then they are a two-byte code as they stand).
// A value with a zero byte (U+00E9, U+0400, U+4E00, U+AC00) is a character
// like any other: the writer gives every such value as UTF-8.
size_t utf8TwoByte(const std::string& t, size_t p, int& code) {
    const auto b = [&t](size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 0u; };
    const unsigned c0 = b(p);
    unsigned u = 0;
    size_t n = 0;
    if (c0 >= 0xC2 && c0 <= 0xDF && (b(p + 1) & 0xC0) == 0x80) {
        u = ((c0 & 0x1F) << 6) | (b(p + 1) & 0x3F);
        n = 2;
    } else if (c0 >= 0xE0 && c0 <= 0xEF && (b(p + 1) & 0xC0) == 0x80 && (b(p + 2) & 0xC0) == 0x80) {
        u = ((c0 & 0x0F) << 12) | ((b(p + 1) & 0x3F) << 6) | (b(p + 2) & 0x3F);
        n = u >= 0x800 ? 3 : 0;
    }
    if (!n || (u >= 0xD800 && u <= 0xDFFF)) return 0;
    code = int(u);
    return n;
}

} // namespace

// Bytes of 0x80 and above: one two-byte character, or a run of them.  A
// character is its UTF-8 sequence, as the writer gives it, or else two bytes
// of a two-byte code as they stand.
int TexReader::lexTwoByte(YYSTYPE& value) {
    size_t p = static_cast<size_t>(pos_);
    if (oneCharContext()) {
        int code = 0;
        if (const size_t n = utf8TwoByte(text_, p, code)) {
            value.num = code;
            pos_ = static_cast<long>(p + n);
            return finish(TK_WCHAR);
        }
        if (p + 1 >= text_.size()) {
            ended_ = true;
            return -1;
        }
        value.num = byteAt(p) * 256 + byteAt(p + 1);
        pos_ = static_cast<long>(p + 2);
        return finish(TK_WCHAR);
    }
    std::string run;
    for (;;) {
        p = skipWhite(p);
        if (atEnd(p)) {
            if (run.empty()) {
                pos_ = static_cast<long>(p + 1);
                return finish(TK_DOCEND);
            }
            break;
        }
        if (byteAt(p) < 0x80) break;
        int code = 0;
        if (const size_t n = utf8TwoByte(text_, p, code)) {
            run += static_cast<char>(code >> 8);
            run += static_cast<char>(code & 0xFF);
            p += n;
            continue;
        }
        if (p + 1 >= text_.size()) break; // a lead byte without its second byte
        run += text_[p];
        run += text_[p + 1];
        p += 2;
    }
    pos_ = static_cast<long>(p);
    if (run.empty()) {
        // A lone lead byte at the end of the text.
        pos_ = static_cast<long>(text_.size() + 1);
        return finish(TK_DOCEND);
    }
    if (run.size() == 2) {
        value.num = static_cast<unsigned char>(run[0]) * 256 + static_cast<unsigned char>(run[1]);
        return finish(TK_WCHAR);
    }
    value.text = new std::string(std::move(run));
    return finish(TK_WRUN);
}

int TexReader::lexText(YYSTYPE& value) {
    size_t p = static_cast<size_t>(pos_);
    if (text_[p] == '$') {
        p += (p + 1 < text_.size() && text_[p + 1] == '$') ? 2 : 1;
        pos_ = static_cast<long>(p);
        mode_ = TK_MATHOPEN;
        return finish(TK_MATHOPEN);
    }
    if (oneCharContext()) {
        value.num = byteAt(p);
        pos_ = static_cast<long>(p + 1);
        return finish(TK_CHAR);
    }
    return collectRun(value, false);
}

// A run of characters; in math it stops at the bytes with a meaning of their own.
int TexReader::collectRun(YYSTYPE& value, bool math) {
    static const char kStops[] = "$&'\\^_{}";
    std::string run;
    size_t p = static_cast<size_t>(pos_);
    for (;;) {
        p = skipWhite(p);
        if (atEnd(p)) {
            if (run.empty()) {
                pos_ = static_cast<long>(p + 1);
                return finish(TK_DOCEND);
            }
            break;
        }
        unsigned char c = byteAt(p);
        if (c >= 0x80 || c == '$' || (math && std::strchr(kStops, c))) break;
        run += static_cast<char>(c);
        ++p;
    }
    pos_ = static_cast<long>(p);
    if (run.size() == 1) {
        value.num = static_cast<unsigned char>(run[0]);
        return finish(TK_CHAR);
    }
    value.text = new std::string(std::move(run));
    return finish(TK_RUN);
}

int TexReader::lexMath(YYSTYPE& value) {
    size_t p = static_cast<size_t>(pos_);
    const unsigned char c = byteAt(p);
    if (numberContext()) {
        // The number after "\above" (and the box commands): digits and letters.
        long n = 0;
        size_t q = p;
        bool negative = q < text_.size() && text_[q] == '-';
        if (negative) ++q;
        while (q < text_.size() && std::isdigit(byteAt(q)) && n < 1000000) n = n * 10 + (text_[q++] - '0');
        while (q < text_.size() && std::isalnum(byteAt(q))) ++q;
        value.num = static_cast<int>(negative ? -n : n);
        pos_ = static_cast<long>(q);
        return finish(TK_NUMBER);
    }
    if (delimiterContext()) {
        int token = 0;
        size_t length = 1;
        switch (c) {
        case '(': token = TK_lparen; break;
        case ')': token = TK_rparen; break;
        case '.': token = TK_dot; break;
        case '<': token = TK_langle; break;
        case '>': token = TK_rangle; break;
        case '[': token = TK_lbracket; break;
        case ']': token = TK_rbracket; break;
        case '|': token = TK_vert; break;
        case '\\':
            if (p + 1 >= text_.size()) {
                ended_ = true;
                return -1;
            }
            length = 2;
            if (text_[p + 1] == '{')
                token = TK_lbrace;
            else if (text_[p + 1] == '|')
                token = TK_dvert;
            else if (text_[p + 1] == '}')
                token = TK_rbrace;
            break;
        default: break;
        }
        if (token) {
            pos_ = static_cast<long>(p + length);
            return finish(token);
        }
    }
    switch (c) {
    case '$':
        if (raisedBoxes_ > 0 && p + 1 < text_.size() && text_[skipWhite(p + 1)] == '}') {
            --raisedBoxes_;
            pos_ = static_cast<long>(skipWhite(p + 1) + 1);
            return finish(TK_RBRACE);
        }
        p += (p + 1 < text_.size() && text_[p + 1] == '$') ? 2 : 1;
        pos_ = static_cast<long>(p);
        mode_ = TK_MATHCLOSE;
        return finish(TK_MATHCLOSE);
    case '&': pos_ = static_cast<long>(p + 1); return finish(kAmpersand);
    case '\'': {
        int primes = 0;
        while (primes < 3 && p < text_.size() && text_[p] == '\'') {
            ++primes;
            p = skipWhite(p + 1);
        }
        pos_ = static_cast<long>(p);
        value.num = 4 + primes; // accent kinds 5, 6, 7: one, two, three primes
        return TK_PRIMES;       // the context stays
    }
    case '^':
    case '_': {
        const bool opening = ctx_ == TK_LBRACE || ctx_ == TK_MATHOPEN;
        pos_ = static_cast<long>(p + 1);
        if (c == '^') return finish(opening ? TK_SUP0 : TK_sp);
        return finish(opening ? TK_SUB0 : TK_sb);
    }
    case '{': pos_ = static_cast<long>(p + 1); return finish(TK_LBRACE);
    case '}': pos_ = static_cast<long>(p + 1); return finish(TK_RBRACE);
    case '\\': return lexBackslash(value);
    default: break;
    }
    if (oneCharContext()) {
        value.num = c;
        pos_ = static_cast<long>(p + 1);
        return finish(TK_CHAR);
    }
    return collectRun(value, true);
}

int TexReader::lexBackslash(YYSTYPE& value) {
    size_t p = static_cast<size_t>(pos_);
    if (p + 1 >= text_.size()) {
        ended_ = true;
        return -1;
    }
    const char next = text_[p + 1];
    int spacing = 0;
    switch (next) {
    case ' ': spacing = TK_space; break;
    case '!': spacing = TK_NEGSPACE; break;
    case ',': spacing = TK_thinspace; break;
    case '0': spacing = TK_SPACE0; break;
    case '1': spacing = TK_SPACE1; break;
    case ';': spacing = TK_thickspace; break;
    case '>': spacing = TK_medspace; break;
    default: break;
    }
    if (spacing) {
        pos_ = static_cast<long>(p + 2);
        if (largeOpContext()) return kReadOn;
        return finish(spacing);
    }
    if (std::strchr("$&'^_{}", next)) {
        value.num = static_cast<unsigned char>(next);
        pos_ = static_cast<long>(p + 2);
        return finish(TK_CHAR);
    }
    if (next == '\\') return lexCommand(value, TK_cr, p + 2);
    if (next == '|') {
        pos_ = static_cast<long>(p + 2);
        return finish(leftRightContext() ? TK_dvert : TK_parallel);
    }
    // A command word: the backslash and the letters after it.
    size_t q = p + 1;
    while (q < text_.size() && std::isalpha(byteAt(q))) ++q;
    if (q >= text_.size()) {
        ended_ = true; // the text ends inside a command word
        return -1;
    }
    const std::string name = text_.substr(p, q - p);
    // 0. The writer's helpers for plain TeX ("\\qnop"): nothing to the dialect.
    if (name.size() > 3 && name.compare(0, 3, "\\qn") == 0) {
        pos_ = static_cast<long>(q);
        return kReadOn;
    }
    // 1. A macro.
    if (const auto* def = findDefinition(name)) {
        std::string replacement = def->second;
        size_t r = skipWhite(q);
        std::string args;
        if (r < text_.size() && text_[r] == '(') {
            size_t close = text_.find(')', r + 1);
            if (close == std::string::npos) close = text_.size();
            args = text_.substr(r + 1, close - r - 1);
            r = close + 1;
        }
        text_.erase(p, std::min(r, text_.size()) - p);
        pos_ = static_cast<long>(p);
        if (!expandMacro(replacement, args, p)) {
            ended_ = true;
            return -1;
        }
        return kReadOn;
    }
    // 2. A stroke overlay as the writer gives a negation box ("\\rlap{/}"):
    // the box of that stroke, as "\\negatebox 21".
    if (name == "\\rlap") {
        size_t used = 0;
        const int shape = qntex::negate_overlay_shape(std::string_view(text_).substr(q), used);
        if (shape >= 0) {
            pos_ = static_cast<long>(q + used);
            pendingShape_ = shape;
            return finish(TK_negatebox);
        }
    }
    // 3. The command table and the dialect's further commands.
    int row = qntex::yy_is_tex_command(name);
    int token = row >= 0 ? qntex::CommandTbl[row].token : qntex::extra_command_token(name);
    if (token >= 0) return lexCommand(value, token, q);
    pos_ = static_cast<long>(q);
    // 4. A function name as long as the whole word.
    if (name.size() > 1) {
        long fpos = 0, flen = 0;
        std::string word = name.substr(1);
        if (qnlayout::eq_is_function_str(word.c_str(), fpos, flen) && flen == static_cast<long>(word.size()) &&
            fpos >= 0 && fpos < qntex::kFunctionCount) {
            value.num = static_cast<int>(fpos);
            return finish(TK_FUNC);
        }
    }
    // 5. A symbol.
    int symbol = name.size() > 1 ? symbolRow(name) : -1;
    if (symbol >= 0) {
        if (leftRightContext() && symbol == kRowDoubleVert) return finish(TK_dvert);
        if (leftRightContext() && symbol == kRowVert) return finish(TK_vert);
        value.num = symbol;
        return finish(TK_SYMBOL);
    }
    // 6. A font definition.
    auto font = fontDefs_.find(name.substr(1));
    if (font != fontDefs_.end()) {
        value.text = new std::string(font->second);
        return TK_FONTNAME;
    }
    // 7. A word no table knows.
    ++unknownWords_;
    value.text = new std::string(name.substr(1));
    return finish(TK_OTHERCMD);
}

// A faulty "\def", "\gdef", "\font" or "\size" ends the reading.
int TexReader::faultyCommand() {
    ended_ = true;
    return -1;
}

// "\cr": before "$" or "$$" it closes the math, before "}" the group.
int TexReader::lexCr(size_t p) {
    p = skipWhite(p);
    // The writer's helpers for plain TeX ("\\qnend") are nothing here.
    while (text_.compare(p, 3, "\\qn") == 0 && std::isalpha(byteAt(p + 3))) {
        p += 3;
        while (p < text_.size() && std::isalpha(byteAt(p))) ++p;
        p = skipWhite(p);
    }
    if (p < text_.size() && text_[p] == '$') {
        p += (p + 1 < text_.size() && text_[p + 1] == '$') ? 2 : 1;
        pos_ = static_cast<long>(p);
        mode_ = TK_MATHCLOSE;
        return finish(TK_MATHCLOSE);
    }
    if (p < text_.size() && text_[p] == '}') {
        pos_ = static_cast<long>(p + 1);
        return finish(TK_RBRACE);
    }
    return finish(TK_cr);
}

// "\def" or "\gdef", a name and a braced body: kept with the innermost
// environment or for the whole text.
int TexReader::lexDefinition(int token, size_t p) {
    p = skipWhite(p);
    size_t q = p;
    if (q < text_.size() && text_[q] == '\\') ++q;
    while (q < text_.size() && std::isalpha(byteAt(q))) ++q;
    // A control symbol ("\\0") is a name of one character.
    if (q == p + 1 && q < text_.size() && text_[p] == '\\' && !std::isspace(byteAt(q))) ++q;
    if (q <= p + 1 || text_[p] != '\\') return faultyCommand();
    std::string name = text_.substr(p, q - p);
    size_t open = text_.find('{', q);
    if (open == std::string::npos) return faultyCommand();
    int depth = 0;
    size_t r = open;
    for (; r < text_.size(); ++r) {
        if (text_[r] == '\\') {
            ++r;
            continue;
        }
        if (text_[r] == '{')
            ++depth;
        else if (text_[r] == '}' && --depth == 0)
            break;
    }
    if (r >= text_.size()) return faultyCommand();
    // A definition of a word of the dialect itself, or of a function's name
    // as an operator (as the writer puts before a formula for plain TeX,
    // which lacks them), is passed over: the dialect's meaning stands.
    if (dialectWord(name) || text_.compare(open + 1, r - open - 1, "\\mathop{\\rm " + name.substr(1) + "}\\nolimits") == 0) {
        pos_ = static_cast<long>(r + 1);
        return kReadOn;
    }
    if (++definitions_ > kMaxDefinitions) {
        messages_.push_back("TeX macro definition limit reached.");
        return faultyCommand();
    }
    std::string body = text_.substr(open + 1, r - open - 1);
    if (token == TK_def) {
        if (envs_.empty()) return faultyCommand();
        envs_.back().defs.emplace_back(std::move(name), std::move(body));
    } else {
        globalDefs_.emplace_back(std::move(name), std::move(body));
    }
    pos_ = static_cast<long>(r + 1);
    ctx_ = token;
    return kReadOn;
}

// "\font\name = "font"": a name for a font.
int TexReader::lexFontDefinition(size_t p) {
    p = skipWhite(p);
    size_t q = p;
    if (q < text_.size() && text_[q] == '\\') ++q;
    while (q < text_.size() && std::isalpha(byteAt(q))) ++q;
    if (q <= p + 1 || text_[p] != '\\') return faultyCommand();
    std::string name = text_.substr(p + 1, q - p - 1);
    q = skipWhite(q);
    if (q >= text_.size() || text_[q] != '=') return faultyCommand();
    q = skipWhite(q + 1);
    if (q >= text_.size() || text_[q] != '"') return faultyCommand();
    size_t close = text_.find('"', q + 1);
    if (close == std::string::npos) return faultyCommand();
    fontDefs_[name] = text_.substr(q + 1, close - q - 1);
    pos_ = static_cast<long>(close + 1);
    return kReadOn;
}

// "\size" and a number of points, with or without "=".
int TexReader::lexSize(YYSTYPE& value, size_t p) {
    p = skipWhite(p);
    if (p < text_.size() && text_[p] == '=') p = skipWhite(p + 1);
    bool ok = false;
    double points = readNumber(p, ok);
    if (!ok) return faultyCommand();
    pos_ = static_cast<long>(p);
    value.real = points;
    return TK_size;
}

// "\kern" and its length; "\raise" or "\lower", its length and
// "\hbox" (the box that follows is read as a group).  Anything else is
// dropped, and what follows read as it stands.
int TexReader::lexKernOrRaise(YYSTYPE& value, int token, size_t after) {
    size_t p = after;
    const bool lower = token == TK_raise && text_.compare(after - 5, 5, "lower") == 0;
    bool ok = false;
    double points = readNumber(p, ok);
    if (!ok) return kReadOn;
    if (token == TK_raise) {
        // "\hbox{$": the math in the box is read as a group of this
        // math, which its "$}" closes.
        p = skipWhite(p);
        if (text_.compare(p, 5, "\\hbox") != 0 || std::isalpha(byteAt(p + 5))) return kReadOn;
        p = skipWhite(p + 5);
        if (text_.compare(p, 1, "{") != 0) return kReadOn;
        p = skipWhite(p + 1);
        if (text_.compare(p, 1, "$") != 0 || text_.compare(p, 2, "$$") == 0) return kReadOn;
        ++p;
        ++raisedBoxes_;
        raiseOpening_ = true;
    }
    pos_ = static_cast<long>(p);
    value.real = lower ? -points : points;
    return finish(token);
}

// "\int" and the integral signs and spacings that follow it: one token
// with the number of signs.
int TexReader::lexIntegrals(YYSTYPE& value, size_t p) {
    int count = 1;
    for (;;) {
        size_t q = skipWhite(p);
        if (q >= text_.size() || text_[q] != '\\' || q + 1 >= text_.size()) break;
        if (std::strchr(" !,01;>", text_[q + 1])) {
            p = q + 2;
            continue;
        }
        size_t r = q + 1;
        while (r < text_.size() && std::isalpha(byteAt(r))) ++r;
        std::string word = text_.substr(q, r - q);
        if (word == "\\int") {
            if (count < 1000) ++count;
            p = r;
            continue;
        }
        int row = qntex::yy_is_tex_command(word);
        if (row >= 0 && is_spacing_token(qntex::CommandTbl[row].token)) {
            p = r;
            continue;
        }
        break;
    }
    pos_ = static_cast<long>(p);
    value.num = count;
    return finish(TK_int);
}

// A command of the command table, with the rules some commands have.
int TexReader::lexCommand(YYSTYPE& value, int token, size_t after) {
    size_t p = after;
    pos_ = static_cast<long>(p);
    switch (token) {
    case TK_cr: return lexCr(p);
    case TK_eqalign:
    case TK_struct:
    case TK_skew:
    case TK_vfill:
    case TK_textstyle:
    case TK_displaylines:
    case TK_displaystyle:
    case TK_eqalignno:
    case TK_leqalignno: ctx_ = token; return kReadOn;
    case TK_mathstyle: mathStyleSeen_ = true; return finish(token);
    case TK_def:
    case TK_gdef: return lexDefinition(token, p);
    case TK_limits: return finish(ctx_ == TK_LBRACE || ctx_ == TK_MATHOPEN ? TK_LIMITS0 : TK_limits);
    case TK_nolimits: return finish(ctx_ == TK_LBRACE || ctx_ == TK_MATHOPEN ? TK_NOLIMITS0 : TK_nolimits);
    case TK_font: return lexFontDefinition(p);
    case TK_size: return lexSize(value, p);
    case TK_kern:
    case TK_raise: return lexKernOrRaise(value, token, after);
    case TK_rm: value.num = 1; return TK_rm;
    case TK_bf: value.num = 2; return TK_bf;
    case TK_it: value.num = 4; return TK_it;
    case TK_int: return lexIntegrals(value, p);
    case TK_thinspace:
    case TK_medspace:
    case TK_thickspace:
    case TK_space:
    case TK_quad:
    case TK_qquad:
        if (largeOpContext()) return kReadOn;
        return finish(token);
    default:
        if (is_delimiter_command(token) && !leftRightContext()) {
            value.num = delimiter_symbol_row(token);
            return finish(TK_SYMBOL);
        }
        return finish(token);
    }
}
