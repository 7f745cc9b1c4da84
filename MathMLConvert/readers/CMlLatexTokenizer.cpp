// The LaTeX tokenizer: a content text cut into command records, and the
// tables of the commands it knows.
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/mathml/MlMathMLText.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "foundation/QnfNesting.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <unordered_map>

namespace {

// Commands on one line: the name, then their optional and required
// arguments.  Where one name begins another, the longer one stands first.
constexpr st_latexcommandrow kLinerCommands[] = {
    {"\\frac", 0, 2, LK_FRACTION},
    {"\\fbox", 0, 1, LK_BOXED},
    {"\\boxed", 0, 1, LK_BOXED},
    {"\\sqrt", 1, 1, LK_SQRT},
    {"\\cbrt", 0, 1, LK_CBRT},
    {"\\qdrt", 0, 1, LK_QDRT},
    {"\\overline", 0, 1, LK_UNDEROVER},
    {"\\underline", 0, 1, LK_UNDEROVER},
    {"\\overbrace", 0, 1, LK_UNDEROVER},
    {"\\underbrace", 0, 1, LK_UNDEROVER},
    {"\\overbracket", 0, 1, LK_UNDEROVER},
    {"\\underbracket", 0, 1, LK_UNDEROVER},
    {"\\overparen", 0, 1, LK_UNDEROVER},
    {"\\underparen", 0, 1, LK_UNDEROVER},
    {"\\widetilde", 0, 1, LK_UNDEROVER},
    {"\\widehat", 0, 1, LK_UNDEROVER},
    {"\\overrightarrow", 0, 1, LK_UNDEROVER_ARROW},
    {"\\overleftarrow", 0, 1, LK_UNDEROVER_ARROW},
    {"\\bar", 0, 1, LK_ACCENT},
    {"\\vec", 0, 1, LK_ACCENT},
    {"\\tilde", 0, 1, LK_ACCENT},
    {"\\dot", 0, 1, LK_ACCENT},
    {"\\ddot", 0, 1, LK_ACCENT},
    {"\\ddddot", 0, 1, LK_ACCENT},
    {"\\r", 0, 1, LK_ACCENT},
    {"\\dddot", 0, 1, LK_ACCENT},
    {"\\check", 0, 1, LK_ACCENT},
    {"\\hat", 0, 1, LK_ACCENT},
    {"\\breve", 0, 1, LK_ACCENT},
    {"\\acute", 0, 1, LK_ACCENT},
    {"\\grave", 0, 1, LK_ACCENT},
    {"\\limits^", 0, 1, LK_SUPERSCRIPT},
    {"\\nolimits^", 0, 1, LK_SUPERSCRIPT},
    {"\\limits_", 0, 1, LK_SUBSCRIPT},
    {"\\nolimits_", 0, 1, LK_SUBSCRIPT},
    {"^", 0, 1, LK_SUPERSCRIPT},
    {"_", 0, 1, LK_SUBSCRIPT},
    {"\\atop", 0, 0, LK_INFIX_FRACTION},
    {"\\oalign", 0, 1, LK_OALIGN},
    {"\\stackrel", 0, 2, LK_STACKREL},
    {"\\arccos", 0, 0, LK_FUNCTION},
    {"\\arcsin", 0, 0, LK_FUNCTION},
    {"\\arctan", 0, 0, LK_FUNCTION},
    {"\\arg", 0, 0, LK_FUNCTION},
    {"\\cosh", 0, 0, LK_FUNCTION},
    {"\\cos", 0, 0, LK_FUNCTION},
    {"\\coth", 0, 0, LK_FUNCTION},
    {"\\cot", 0, 0, LK_FUNCTION},
    {"\\csc", 0, 0, LK_FUNCTION},
    {"\\deg", 0, 0, LK_FUNCTION},
    {"\\det", 0, 0, LK_FUNCTION},
    {"\\dim", 0, 0, LK_FUNCTION},
    {"\\exp", 0, 0, LK_FUNCTION},
    {"\\gcd", 0, 0, LK_FUNCTION},
    {"\\hom", 0, 0, LK_FUNCTION},
    {"\\inf", 0, 0, LK_FUNCTION},
    {"\\ker", 0, 0, LK_FUNCTION},
    {"\\lg", 0, 0, LK_FUNCTION},
    {"\\liminf", 0, 0, LK_FUNCTION},
    {"\\limsup", 0, 0, LK_FUNCTION},
    {"\\lim", 0, 0, LK_FUNCTION},
    {"\\ln", 0, 0, LK_FUNCTION},
    {"\\log", 0, 0, LK_FUNCTION},
    {"\\max", 0, 0, LK_FUNCTION},
    {"\\min", 0, 0, LK_FUNCTION},
    {"\\Pr", 0, 0, LK_FUNCTION},
    {"\\sec", 0, 0, LK_FUNCTION},
    {"\\sinh", 0, 0, LK_FUNCTION},
    {"\\sin", 0, 0, LK_FUNCTION},
    {"\\sup", 0, 0, LK_FUNCTION},
    {"\\tanh", 0, 0, LK_FUNCTION},
    {"\\tan", 0, 0, LK_FUNCTION},
    {"\\bmod", 0, 0, LK_MOD},
    {"\\pmod", 0, 1, LK_MOD},
    {"\\mod", 0, 1, LK_MOD},
    {"\\!", 0, 0, LK_NEGSPACE},
    {"\\ ", 0, 0, LK_SPACE},
    {"\\,", 0, 0, LK_SPACE},
    {"\\:", 0, 0, LK_SPACE},
    {"\\>", 0, 0, LK_SPACE},
    {"\\;", 0, 0, LK_SPACE},
    {"~", 0, 0, LK_SPACE},
    {"\\thinspace", 0, 0, LK_SPACE},
    {"\\medspace", 0, 0, LK_SPACE},
    {"\\thickspace", 0, 0, LK_SPACE},
    {"\\quad", 0, 0, LK_SPACE},
    {"\\qquad", 0, 0, LK_SPACE},
    {"\\negthinspace", 0, 0, LK_SPACE},
    {"\\negmedspace", 0, 0, LK_SPACE},
    {"\\negthickspace", 0, 0, LK_SPACE},
    {"\\hspace*", 0, 1, LK_HSPACE},
    {"\\hspace", 0, 1, LK_HSPACE},
    {"\\mspace", 0, 1, LK_HSPACE},
    {"\\boldsymbol", 0, 1, LK_FONT_FACE},
    {"\\bold", 0, 1, LK_FONT_FACE},
    {"\\mbox", 0, 1, LK_MBOX},
    {"\\mathbf", 0, 1, LK_FONT_FACE},
    {"\\mathit", 0, 1, LK_FONT_FACE},
    {"\\mathrm", 0, 1, LK_FONT_FACE},
    {"\\mathtt", 0, 1, LK_FONT_FACE},
    {"\\mathsf", 0, 1, LK_FONT_FACE},
    {"\\mathcal", 0, 1, LK_FONT_FACE},
    {"\\mathscr", 0, 1, LK_FONT_FACE},
    {"\\mathbb", 0, 1, LK_FONT_FACE},
    {"\\mathfrak", 0, 1, LK_FONT_FACE},
    {"\\textbf", 0, 1, LK_FONT_FACE},
    {"\\textit", 0, 1, LK_FONT_FACE},
    {"\\textrm", 0, 1, LK_FONT_FACE},
    // "\\color[model]{colour}" colours the rest of its group;
    // "\\textcolor[model]{colour}{text}" its argument alone.
    {"\\color", 1, 1, LK_COLOR},
    {"\\textcolor", 1, 2, LK_COLOR},
    {"\\colorbox", 1, 2, LK_COLORBOX},
    {"\\phantom", 0, 1, LK_PHANTOM},
    {"\\cancel", 0, 1, LK_CANCEL},
    {"\\bcancel", 0, 1, LK_CANCEL},
    {"\\xcancel", 0, 1, LK_CANCEL},
    {"\\hphantom", 0, 1, LK_PHANTOM},
    {"\\vphantom", 0, 1, LK_PHANTOM},
    {"\\mathopen", 0, 0, LK_MATH_CLASS},
    {"\\mathop", 0, 0, LK_MATH_CLASS},
    {"\\mathord", 0, 0, LK_MATH_CLASS},
    {"\\mathbin", 0, 0, LK_MATH_CLASS},
    {"\\mathrel", 0, 0, LK_MATH_CLASS},
    {"\\mathclose", 0, 0, LK_MATH_CLASS},
    {"\\mathpunct", 0, 0, LK_MATH_CLASS},
    {"\\crcr", 0, 0, LK_CRCR},
    {"\\ooalign", 0, 1, LK_OOALIGN},
    {"\\hbox", 0, 1, LK_HBOX},
    {"\\rlap", 0, 2, LK_RLAP},
    // The laps over one argument (LaTeX's own "\\rlap{b}", mathtools' math
    // forms): the argument in line, its overlap lost.
    {"\\rlap", 0, 1, LK_SMASH},
    {"\\llap", 0, 1, LK_SMASH},
    {"\\clap", 0, 1, LK_SMASH},
    {"\\mathrlap", 0, 1, LK_SMASH},
    {"\\mathllap", 0, 1, LK_SMASH},
    {"\\mathclap", 0, 1, LK_SMASH},
    {"\\makebox", 2, 1, LK_MAKEBOX},
    {"\\smash", 0, 1, LK_SMASH},
    {"\\rule", 0, 2, LK_RULE},
    {"\\label", 0, 1, LK_LABEL},
    {"\\displaystyle", 0, 1, LK_DISPLAYSTYLE},
    {"\\overleftrightarrow", 0, 1, LK_UNDEROVER_ARROW},
    {"\\overrightharpoon", 0, 1, LK_UNDEROVER_ARROW},
    {"\\overleftharpoon", 0, 1, LK_UNDEROVER_ARROW},
    {"\\underrightarrow", 0, 1, LK_UNDEROVER_ARROW},
    {"\\underleftarrow", 0, 1, LK_UNDEROVER_ARROW},
    {"\\underleftrightarrow", 0, 1, LK_UNDEROVER_ARROW},
    {"\\text", 0, 1, LK_TEXT},
    {"\\cfrac", 0, 2, LK_FRACTION},
    {"\\dfrac", 0, 2, LK_FRACTION},
    {"\\tfrac", 0, 2, LK_FRACTION},
    {"\\xlongleftarrow", 1, 1, LK_LONG_ARROW},
    {"\\xlongrightarrow", 1, 1, LK_LONG_ARROW},
    {"\\xlongleftrightarrow", 1, 1, LK_LONG_ARROW},
    {"\\overset", 0, 2, LK_OVERUNDER_SET},
    {"\\underset", 0, 2, LK_OVERUNDER_SET},
    {"\\over", 0, 0, LK_INFIX_FRACTION},
    // Plain TeX's other infix fractions, as the program's TeX dialect reads them.
    {"\\choose", 0, 0, LK_INFIX_FRACTION},
    {"\\brace", 0, 0, LK_INFIX_FRACTION},
    {"\\brack", 0, 0, LK_INFIX_FRACTION},
    {"\\above", 0, 0, LK_INFIX_FRACTION},
    // Commands people write that read as one of the forms above.
    {"\\operatorname*", 0, 1, LK_FONT_FACE},
    {"\\operatorname", 0, 1, LK_FONT_FACE},
    {"\\textup", 0, 1, LK_MBOX},
    {"\\textnormal", 0, 1, LK_MBOX},
    {"\\binom", 0, 2, LK_BINOM},
    {"\\xleftrightarrow", 1, 1, LK_LONG_ARROW},
    {"\\xleftarrow", 1, 1, LK_LONG_ARROW},
    {"\\xrightarrow", 1, 1, LK_LONG_ARROW},
    {"\\dbinom", 0, 2, LK_BINOM},
    {"\\tbinom", 0, 2, LK_BINOM},
    // Sizes of delimiters and equation tags: nothing to build.
    {"\\bigg", 0, 0, LK_IGNORE},
    {"\\Bigg", 0, 0, LK_IGNORE},
    {"\\bigm", 0, 0, LK_IGNORE},
    {"\\Bigm", 0, 0, LK_IGNORE},
    {"\\big", 0, 0, LK_IGNORE},
    {"\\Big", 0, 0, LK_IGNORE},
    {"\\middle", 0, 0, LK_IGNORE},
    {"\\hfill", 0, 0, LK_IGNORE},
    {"\\nonumber", 0, 0, LK_IGNORE},
    {"\\notag", 0, 0, LK_IGNORE},
    {"\\limits", 0, 0, LK_IGNORE},
    {"\\nolimits", 0, 0, LK_IGNORE},
    {"\\textstyle", 0, 0, LK_IGNORE},
    {"\\scriptstyle", 0, 0, LK_IGNORE},
    {"\\scriptscriptstyle", 0, 0, LK_IGNORE},
};

// Commands followed by a length.
constexpr st_latexcommandrow kSizeCommands[] = {
    {"\\kern", 0, 0, LK_KERN},   {"\\hskip", 0, 0, LK_KERN},      {"\\mkern", 0, 0, LK_KERN},
    {"\\mskip", 0, 0, LK_KERN},  {"\\hbox to", 0, 1, LK_HBOX_TO}, {"\\raisebox", 2, 1, LK_RAISEBOX},
    {"\\raise", 0, 1, LK_RAISE}, {"\\lower", 0, 1, LK_LOWER},     {"\\fboxsep", 0, 0, LK_FBOXSEP},
};

constexpr st_latexencloserow kEncloseCommands[] = {
    {"\\left", "\\right", LK_FENCE},
    {"\\bigl", "\\bigr", LK_FENCE},
    {"\\Bigl", "\\Bigr", LK_FENCE},
    {"\\biggl", "\\biggr", LK_FENCE},
    {"\\Biggl", "\\Biggr", LK_FENCE},
    {"\\begin{array}", "\\end{array}", LK_ARRAY},
    {"\\begin{verbatim*}", "\\end{verbatim*}", LK_VERBATIM},
    {"\\begin{verbatim}", "\\end{verbatim}", LK_VERBATIM},
    {"\\verb*|", "|", LK_VERBATIM},
    {"\\verb|", "|", LK_VERBATIM},
    {"\\buildrel", "\\over", LK_BUILDREL},
    {"\\begin{gathered}", "\\end{gathered}", LK_GATHERED},
    {"\\begin{aligned}", "\\end{aligned}", LK_GATHERED},
    {"\\begin{align}", "\\end{align}", LK_ALIGN_ENV},
    {"\\begin{cases}", "\\end{cases}", LK_MATRIX},
    {"\\begin{pmatrix}", "\\end{pmatrix}", LK_MATRIX},
    {"\\begin{bmatrix}", "\\end{bmatrix}", LK_MATRIX},
    {"\\begin{Bmatrix}", "\\end{Bmatrix}", LK_MATRIX},
    {"\\begin{vmatrix}", "\\end{vmatrix}", LK_MATRIX},
    {"\\begin{Vmatrix}", "\\end{Vmatrix}", LK_MATRIX},
    {"\\begin{matrix}", "\\end{matrix}", LK_MATRIX},
    // Environments of the same shapes.
    {"\\begin{smallmatrix}", "\\end{smallmatrix}", LK_MATRIX},
    {"\\begin{dcases}", "\\end{dcases}", LK_MATRIX},
    {"\\begin{split}", "\\end{split}", LK_GATHERED},
    {"\\begin{gather}", "\\end{gather}", LK_GATHERED},
    {"\\begin{gather*}", "\\end{gather*}", LK_GATHERED},
    {"\\begin{align*}", "\\end{align*}", LK_ALIGN_ENV},
};

// "\\not" before a relation: the negated relation as one sign.
struct NegatedRelation {
    std::string_view relation;
    std::string_view negated;
};
constexpr NegatedRelation kNegatedRelations[] = {
    {"=", "\\ne"},
    {"<", "\\nless"},
    {">", "\\ngtr"},
    {"\\in", "\\notin"},
    {"\\le", "\\nleq"},
    {"\\leq", "\\nleq"},
    {"\\ge", "\\ngeq"},
    {"\\geq", "\\ngeq"},
    {"\\sim", "\\nsim"},
    {"\\parallel", "\\nparallel"},
    {"\\mid", "\\nmid"},
    {"\\cong", "\\ncong"},
    {"\\equiv", "\\notequiv"},
    {"\\subseteq", "\\nsubseteq"},
    {"\\supseteq", "\\nsupseteq"},
    {"\\prec", "\\nprec"},
    {"\\succ", "\\nsucc"},
    {"\\exists", "\\nexists"},
};

bool IsCommandLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsSpecial(char c) { return c == '#' || c == '$' || c == '%' || c == '&' || c == '_' || c == '{' || c == '}'; }

} // namespace

const st_latexencloserow* LatexEncloseRows(size_t& count) {
    count = std::size(kEncloseCommands);
    return kEncloseCommands;
}

// Whether name stands at pos as a whole command: a name that ends in a
// letter must not go on with another letter ("\lowercase" is not "\lower").
static bool CommandAt(std::string_view text, size_t pos, std::string_view name) {
    if (text.compare(pos, name.size(), name) != 0) return false;
    const size_t after = pos + name.size();
    return !IsCommandLetter(name.back()) || after >= text.size() || !IsCommandLetter(text[after]);
}

// The same for a name of the command tables, compared as it is read: most
// rows differ from the text in their second character already, so the
// tables are scanned without measuring every name first.
static bool CommandAt(std::string_view text, size_t pos, const char* name) {
    size_t n = 0;
    for (; name[n] != '\0'; ++n)
        if (pos + n >= text.size() || text[pos + n] != name[n]) return false;
    if (n == 0) return true;
    const size_t after = pos + n;
    return !IsCommandLetter(name[n - 1]) || after >= text.size() || !IsCommandLetter(text[after]);
}

// The control word ("\\frac") or control symbol ("\\,") that begins a text
// at pos, or the one character there when it is no backslash: every name
// of the command tables, and every command of the symbol table, that may
// stand at pos begins with that word, since a name that ends in a letter
// must not go on with another letter and every other name goes on with a
// character that is no letter.
static std::string_view LeadingWord(std::string_view text, size_t pos) {
    if (pos >= text.size()) return {};
    size_t end = pos + 1;
    if (text[pos] == '\\' && end < text.size()) {
        if (IsCommandLetter(text[end]))
            while (end < text.size() && IsCommandLetter(text[end])) ++end;
        else
            ++end;
    }
    return text.substr(pos, end - pos);
}

namespace {

// What the tables hold for one leading word: the rows of each command
// table whose name begins with it, in the table's order, and whether the
// symbol table has the word itself as a command, or a longer command that
// begins with it ("\\not\\subset" for "\\not").
struct NamedRow {
    uint16_t index;  // the row of its table
    uint16_t length; // its name's length: the word's own length when the name is the word
};

struct WordRows {
    std::vector<NamedRow> liner, size, enclose;
    bool symbol = false;
    bool longerSymbol = false;
};

// A few of a word's bytes and its length: words differ in them mostly.
struct WordHash {
    size_t operator()(std::string_view word) const noexcept {
        const size_t n = word.size();
        if (n == 0) return 0;
        const auto byte = [&word](size_t i) { return uint64_t(static_cast<uint8_t>(word[i])); };
        uint64_t h = byte(n > 1 ? 1 : 0) | byte(n / 2) << 8 | byte(n - 1) << 16 | uint64_t(n) << 24;
        if (n > 3) h |= byte(2) << 32 | byte(n - 2) << 40;
        h *= 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

using WordIndex = std::unordered_map<std::string_view, WordRows, WordHash>;

const WordIndex& CommandWords() {
    static const WordIndex index = [] {
        WordIndex words;
        const auto add = [&words](std::string_view name, size_t i, std::vector<NamedRow> WordRows::*rows) {
            (words[LeadingWord(name, 0)].*rows)
                .push_back({static_cast<uint16_t>(i), static_cast<uint16_t>(name.size())});
        };
        for (size_t i = 0; i < std::size(kLinerCommands); ++i) add(kLinerCommands[i].name, i, &WordRows::liner);
        for (size_t i = 0; i < std::size(kSizeCommands); ++i) add(kSizeCommands[i].name, i, &WordRows::size);
        for (size_t i = 0; i < std::size(kEncloseCommands); ++i)
            add(kEncloseCommands[i].opening, i, &WordRows::enclose);
        for (int i = 0; i < CMlEntities::GetSymbolRowCount(); ++i) {
            const std::string_view latex = CMlEntities::GetSymbolRow(i).szLatex;
            if (latex.size() < 2 || latex[0] != '\\') continue;
            WordRows& rows = words[LeadingWord(latex, 0)];
            (latex.size() == LeadingWord(latex, 0).size() ? rows.symbol : rows.longerSymbol) = true;
        }
        return words;
    }();
    return index;
}

// The tables' rows for the word that begins a command; null when no name
// of theirs begins so.
const WordRows* RowsOf(std::string_view word) {
    const WordIndex& index = CommandWords();
    const auto found = index.find(word);
    return found == index.end() ? nullptr : &found->second;
}

} // namespace

bool CMlLatex::KnowsWord(const std::string& word) {
    if (word.size() < 2 || word[0] != '\\') return false;
    size_t end = 0;
    if (!CMlEntities::GetSymbolIdByLatexPos(word, end).empty() && end == word.size()) return true;
    auto named = [&word](std::string_view name) { return name == word; };
    for (const st_latexcommandrow& row : kLinerCommands)
        if (named(row.name)) return true;
    for (const st_latexcommandrow& row : kSizeCommands)
        if (named(row.name) || std::string_view(row.name).starts_with(word + " ")) return true;
    for (const st_latexencloserow& row : kEncloseCommands) {
        const std::string_view opening(row.opening);
        if (named(row.closing) || named(opening.substr(0, opening.find_first_of("{|*")))) return true;
    }
    // Style switches, read ahead of the commands.
    static constexpr std::string_view kSwitches[] = {
        "\\displaystyle", "\\textstyle", "\\scriptstyle", "\\scriptscriptstyle", "\\boldmath", "\\bf", "\\bfseries",
        "\\it",           "\\itshape",   "\\rm",          "\\upshape",           "\\end"};
    for (std::string_view name : kSwitches)
        if (named(name)) return true;
    return false;
}

bool CMlLatex::ReadNegatedRelation(std::string_view text, size_t& pos, st_latexconvertcommand& command) {
    if (!CommandAt(text, pos, "\\not")) return false;
    size_t q = SkipBlank(text, pos + 4);
    // "\\not{=}" and "\\not =" alike.
    const bool braced = q < text.size() && text[q] == '{';
    if (braced) q = SkipBlank(text, q + 1);
    for (const NegatedRelation& row : kNegatedRelations) {
        if (!CommandAt(text, q, row.relation)) continue;
        size_t end = q + row.relation.size();
        if (braced) {
            end = SkipBlank(text, end);
            if (end >= text.size() || text[end] != '}') return false;
            ++end;
        }
        if (CMlEntities::GetSymbolIdByLatex(row.negated) == -1) return false;
        command.kind = LK_SYMBOL;
        command.name = row.negated;
        pos = end;
        return true;
    }
    return false;
}

std::string_view CMlLatex::RemoveBlank(std::string_view text) {
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    size_t last = text.size();
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// Where the bracket that opens before `begin` closes: the index of its
// closing character (brackets of its kind nest; an escaped one counts
// not), npos when it is not closed.
static size_t ClosingOf(std::string_view text, size_t begin, char open, char close) {
    int depth = 0;
    for (size_t i = begin; i < text.size(); ++i) {
        const char c = text[i];
        if (c != open && c != close) continue;
        const bool escaped = i > 0 && text[i - 1] == '\\' && !(i > 1 && text[i - 2] == '\\');
        if (escaped) continue;
        if (c == open && open != close) {
            ++depth;
        } else if (depth == 0) {
            return i;
        } else {
            --depth;
        }
    }
    return std::string::npos;
}

std::string_view CMlLatex::GetInside(int bracket, std::string_view text, size_t& pos) {
    const char open = bracket == 1 ? '(' : bracket == 2 ? '{' : '[';
    const char close = bracket == 1 ? ')' : bracket == 2 ? '}' : ']';
    size_t q = pos;
    while (q < text.size() && text[q] == ' ') ++q;
    if (q >= text.size() || text[q] != open) return {};
    const size_t begin = q + 1;
    const size_t end = ClosingOf(text, begin, open, close);
    pos = end == std::string::npos ? text.size() : end + 1;
    return RemoveBlank(text.substr(begin, end == std::string::npos ? end : end - begin));
}

bool CMlLatex::GetInsideEnclose(std::string_view text, std::string_view opening, std::string_view closing,
                                std::string_view& inside, size_t& pos) {
    int depth = 0;
    // Only where the text has the first character of either name can one stand.
    const char closingFirst = closing.empty() ? '\0' : closing[0];
    const char openingFirst = opening.empty() ? '\0' : opening[0];
    for (size_t i = pos; i < text.size(); ++i) {
        if (text.size() - i < closing.size()) break;
        if (!closing.empty() && !opening.empty() && text[i] != closingFirst && text[i] != openingFirst) continue;
        if (CommandAt(text, i, closing)) {
            if (depth == 0) {
                inside = text.substr(pos, i - pos);
                pos = i + closing.size();
                return true;
            }
            --depth;
            i += closing.size() - 1;
        } else if (CommandAt(text, i, opening)) {
            ++depth;
            i += opening.size() - 1;
        }
    }
    SetMlError(ML_ERR_LATEX_FORMAT, "CMlLatex::GetInsideEnclose");
    return false;
}

bool CMlLatex::GetOption(std::string_view text, size_t& pos, std::string_view& option) {
    option = {};
    pos = SkipBlank(text, pos);
    if (pos < text.size() && text[pos] == '[') option = RemoveBlank(GetInside(3, text, pos));
    return true;
}

bool CMlLatex::GetFenceCharacter(std::string_view text, size_t& pos, std::string_view& fence) {
    if (pos >= text.size()) return false;
    size_t q = SkipBlank(text, pos);
    if (q >= text.size()) return false;
    if (text[q] != '\\') {
        // One character, several bytes for a character beyond ASCII.
        size_t end = q;
        mlmathml::NextChar(text, end);
        fence = text.substr(q, end - q);
        pos = end;
        return true;
    }
    size_t end = q + 1;
    if (end < text.size()) {
        const char c = text[end];
        // A control word ("\langle") or one control symbol ("\{", "\|").
        if (IsCommandLetter(c)) {
            while (end < text.size() && IsCommandLetter(text[end])) ++end;
        } else if (c == '.' || c == '{' || c == '|' || c == '}') {
            ++end;
        }
    }
    fence = text.substr(q, end - q);
    pos = end;
    return true;
}

// The plain character at pos (no command, no math, no special sign) as its
// record; false, nothing read, for any other.
static inline bool ReadPlainCharacter(std::string_view text, size_t& pos, st_latexconvertcommand& command) {
    // A character that begins no command and no math is itself; a special
    // one stands for no element (GetCommand says so).
    const char first = text[pos];
    if (first == '\\' || first == '^' || first == '_' || first == '~' || first == '$' || first == '%' ||
        IsSpecial(first) || first == ' ')
        return false;
    size_t end = pos;
    mlmathml::NextChar(text, end);
    command.kind = LK_CHARACTER;
    command.name = text.substr(pos, end - pos);
    pos = end;
    return true;
}

bool CMlLatex::GetNextElement(std::string_view text, size_t& pos, st_latexconvertcommand& command) {
    DepthGuard guard(m_iDepth);
    if (TooDeep("CMlLatex::GetNextElement")) return false;
    pos = SkipBlank(text, pos);
    if (pos >= text.size()) {
        SetMlError(ML_ERR_LATEX_FORMAT, "CMlLatex::GetNextElement");
        return false;
    }
    if (text[pos] == '{') {
        command.name = GetInside(2, text, pos);
        command.kind = LK_GROUP;
        return true;
    }
    // Most elements are plain characters, read here at once.
    if (ReadPlainCharacter(text, pos, command)) return true;
    return GetCommand(text, pos, command);
}

bool CMlLatex::SkipNextElement(std::string_view text, size_t& pos) {
    // A group is passed over without its inside being copied.
    const size_t at = SkipBlank(text, pos);
    if (at < text.size() && text[at] == '{') {
        DepthGuard guard(m_iDepth);
        if (TooDeep("CMlLatex::GetNextElement")) return false;
        const size_t end = ClosingOf(text, at + 1, '{', '}');
        pos = end == std::string::npos ? text.size() : end + 1;
        return true;
    }
    st_latexconvertcommand scratch;
    return GetNextElement(text, pos, scratch);
}

// Reads the optional and required arguments of a table row after its name;
// false when an argument cannot be read.
static bool ReadRowArguments(CMlLatex& reader, std::string_view text, size_t& q, const st_latexcommandrow& row,
                             st_latexconvertcommand& command) {
    for (int k = 0; k < row.optional; ++k) {
        std::string_view option;
        const size_t at = CMlLatex::SkipBlank(text, q);
        CMlLatex::GetOption(text, q, option);
        // An empty index of a root ("\\sqrt[]{x}") and an empty label under
        // an arrow ("\\xrightarrow[]{a}") are empty slots of their template.
        const bool emptySlot =
            (row.kind == LK_SQRT || row.kind == LK_LONG_ARROW) && at < text.size() && text[at] == '[';
        if (!option.empty() || emptySlot) command.options.push_back(option);
    }
    for (int k = 0; k < row.required; ++k) {
        const size_t before = q;
        if (!reader.SkipNextElement(text, q)) return false;
        command.arguments.push_back(CMlLatex::RemoveBlank(text.substr(before, q - before)));
    }
    return true;
}

// Whether the row of `name` found for the word at `q` stands there: its
// name is the word, or the rest of a longer name follows.
static bool StandsHere(std::string_view text, size_t q, std::string_view word, const char* name, const NamedRow& row) {
    return row.length == word.size() || CommandAt(text, q, name);
}

// An enclosing construct ("\\left", "\\begin", ...) at `q`, which is left
// after it; nullopt when none stands there, false when one does but cannot be
// read.
static std::optional<bool> ReadEnclosing(CMlLatex& reader, std::string_view text, size_t& q, std::string_view word,
                                         const WordRows& known, st_latexconvertcommand& command) {
    // The delimiter after "\\left" or "\\right", as an option.
    auto readFence = [&text, &q, &command]() {
        std::string_view fence;
        if (!CMlLatex::GetFenceCharacter(text, q, fence)) {
            SetMlError(ML_ERR_LATEX_FORMAT, "CMlLatex::GetCommand");
            return false;
        }
        command.options.push_back(fence);
        return true;
    };
    for (const NamedRow& named : known.enclose) {
        const st_latexencloserow& row = kEncloseCommands[named.index];
        if (!StandsHere(text, q, word, row.opening, named)) continue;
        command.name = std::string_view(row.opening, named.length);
        command.closing = row.closing;
        command.kind = row.kind;
        q += named.length;
        if (row.kind == LK_FENCE && !readFence()) return false;
        std::string_view inside;
        if (!CMlLatex::GetInsideEnclose(text, command.name, command.closing, inside, q)) return false;
        if (row.kind == LK_BUILDREL) {
            const size_t before = q;
            if (!reader.SkipNextElement(text, q)) return false;
            command.options.push_back(CMlLatex::RemoveBlank(text.substr(before, q - before)));
        }
        if (row.kind == LK_FENCE && !readFence()) return false;
        if (row.kind == LK_ARRAY) {
            size_t i = 0;
            std::string_view option;
            CMlLatex::GetOption(inside, i, option);
            if (!option.empty()) command.options.push_back(option);
            st_latexconvertcommand spec;
            if (!reader.GetNextElement(inside, i, spec)) return false;
            command.arguments.push_back(CMlLatex::RemoveBlank(spec.name));
            command.arguments.push_back(inside.substr(i));
        } else {
            command.arguments.push_back(inside);
        }
        return true;
    }
    return std::nullopt;
}

// Math in a content, "$" to "$", at `q`; `pos` is left after it.
static bool ReadInlineMath(std::string_view text, size_t q, size_t& pos, st_latexconvertcommand& command) {
    int depth = 1;
    for (size_t i = q + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') ++depth;
        if (c == '}') --depth;
        if (c == '$' && depth == 1) {
            command.kind = LK_INLINE_MATH;
            command.name = text.substr(q + 1, i - q - 1);
            pos = i + 1;
            return true;
        }
    }
    SetMlError(ML_ERR_LATEX_FORMAT, "CMlLatex::GetCommand");
    return false;
}

bool CMlLatex::GetCommand(std::string_view text, size_t& pos, st_latexconvertcommand& command) {
    size_t q = pos;
    const char first = text[q];

    // The word that begins the command (a backslash word, or "^", "_", "~"),
    // and the rows of the tables whose names begin with it: a row whose name
    // is the word itself stands here, a longer one when the rest follows.
    const std::string_view word = LeadingWord(text, q);
    if (first == '\\' && word == "\\not" && ReadNegatedRelation(text, q, command)) {
        pos = q;
        return true;
    }
    static const std::vector<NamedRow> kNoRows;
    const WordRows* const known = RowsOf(word);
    const auto standsHere = [&](const char* name, const NamedRow& row) { return StandsHere(text, q, word, name, row); };
    const std::vector<NamedRow>& liner = known ? known->liner : kNoRows;
    // An accent command that is also a combining sign of the symbol table
    // ("\\dddot") is the accent over its argument.
    const bool accent = first == '\\' && std::any_of(liner.begin(), liner.end(), [&](const NamedRow& named) {
                            const st_latexcommandrow& row = kLinerCommands[named.index];
                            return row.kind == LK_ACCENT && standsHere(row.name, named);
                        });
    if (first == '\\' && !accent) {
        // A symbol of the symbol table: the word itself, when no longer
        // command of the table begins with it (a control symbol must not be
        // followed by a letter); else the longest the table has.
        std::string_view symbol;
        if (known && known->longerSymbol) {
            symbol = CMlEntities::GetSymbolIdByLatexPos(text, q);
        } else if (known && known->symbol) {
            const size_t after = q + word.size();
            if (after >= text.size() || !IsCommandLetter(text[after])) {
                symbol = word;
                q = after;
            }
        }
        // The dotless i and j of text ("\\i", "\\j") are the math ones.
        if (symbol.empty() && (word == "\\i" || word == "\\j")) {
            symbol = text[q + 1] == 'i' ? "\\imath" : "\\jmath";
            q += 2;
        }
        // "\\not" before anything but a relation it has a negated sign for
        // strikes through the one element that follows it ("\\not xy").
        if (symbol == "\\not") {
            size_t r = q;
            const size_t from = SkipBlank(text, r);
            if (from < text.size() && text[from] != '}' && text[from] != '&' && text.compare(from, 2, "\\\\") != 0 &&
                SkipNextElement(text, r)) {
                command.kind = LK_NOT;
                command.name = "\\not";
                command.arguments.push_back(RemoveBlank(text.substr(from, r - from)));
                pos = r;
                return true;
            }
        }
        if (!symbol.empty()) {
            command.kind = LK_SYMBOL;
            command.name = symbol;
            pos = q;
            return true;
        }
        // Commands followed by a length.
        for (const NamedRow& named : known ? known->size : kNoRows) {
            const st_latexcommandrow& row = kSizeCommands[named.index];
            if (!standsHere(row.name, named)) continue;
            command.name = std::string_view(row.name, named.length);
            command.kind = row.kind;
            q += named.length;
            std::string_view number, unit;
            if (!GetSizeParameter(text, q, number, unit)) return false;
            command.options.push_back(number);
            command.options.push_back(unit);
            if (!ReadRowArguments(*this, text, q, row, command)) return false;
            pos = q;
            return true;
        }
    }

    // Commands on one line; "^", "_" and "~" need no backslash.
    if (first == '\\' || first == '^' || first == '_' || first == '~') {
        const size_t start = q;
        for (size_t r = 0; r < liner.size(); ++r) {
            const NamedRow& named = liner[r];
            const st_latexcommandrow& row = kLinerCommands[named.index];
            if (!standsHere(row.name, named)) continue;
            command.name = std::string_view(row.name, named.length);
            command.kind = row.kind;
            q += named.length;
            if (!ReadRowArguments(*this, text, q, row, command)) {
                // A later row of the same name takes fewer arguments
                // ("\\rlap{b}" at the end beside "\\rlap{/}{=}"): that form.
                const bool shorter = std::any_of(liner.begin() + r + 1, liner.end(), [&](const NamedRow& later) {
                    return std::string_view(kLinerCommands[later.index].name) == row.name;
                });
                if (!shorter) return false;
                q = start;
                command.arguments.clear();
                command.options.clear();
                continue;
            }
            pos = q;
            return true;
        }
    }

    // Enclosing constructs.
    if (first == '\\' && known) {
        if (const std::optional<bool> read = ReadEnclosing(*this, text, q, word, *known, command)) {
            if (*read) pos = q;
            return *read;
        }
    }

    // Math in a content.
    if (first == '$') return ReadInlineMath(text, q, pos, command);

    // A comment runs to the line end, or to the end of the text.
    if (first == '%' && (q == 0 || text[q - 1] != '\\')) {
        size_t end = text.find('\n', q);
        if (end == std::string::npos) end = text.find('\r', q);
        if (end == std::string::npos) end = text.size();
        command.kind = LK_COMMENT;
        command.name = text.substr(q, end - q);
        pos = end;
        return true;
    }

    if (first != '\\') {
        // One character; a special one stands for no element.
        if (IsSpecial(first) || first == ' ' || first == '^') return false;
        size_t end = q;
        mlmathml::NextChar(text, end);
        command.kind = LK_CHARACTER;
        command.name = text.substr(q, end - q);
        pos = end;
        return true;
    }

    ReadWord(text, pos, command);
    return true;
}

void CMlLatex::ReadWord(std::string_view text, size_t& pos, st_latexconvertcommand& command) {
    // A backslash word: letters make a control word, any other character a
    // control symbol of its own.
    const size_t q = pos;
    size_t end = q + 1;
    if (end < text.size() && IsSpecial(text[end])) {
        command.kind = LK_CHARACTER;
        command.name = text.substr(end, 1);
        pos = end + 1;
        return;
    }
    command.kind = LK_SYMBOL;
    if (end < text.size() && IsCommandLetter(text[end])) {
        while (end < text.size() && IsCommandLetter(text[end])) ++end;
    } else if (end < text.size() && !IsBlank(text[end])) {
        mlmathml::NextChar(text, end);
    }
    command.name = text.substr(q, end - q);
    pos = end;
}
