// Helpers of the plain-text formats: AsciiMath, WolframAlpha and speech.
#include "MathMLConvert/core/CMlBase.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "foundation/FunctionNames.h"

#include <algorithm>
#include <cctype>
#include <string_view>

std::string CMlBase::PutAsciiMathParenthesis(const std::string& text) {
    // The size counts bytes, so a single ASCII sign such as "x" stays bare while "10" becomes
    // "(10)". Empty text is returned empty, without a pair of parentheses around nothing.
    return text.size() < 2 ? text : "(" + text + ")";
}

// Only blanks are cut; tabs and line breaks stay. Text made of blanks alone gives an empty string.
std::string CMlBase::TrimString(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// At most one pair is taken off, so "((a))" gives "(a)". The ends are tested before trimming: a
// blank outside the parentheses keeps the pair.
std::string CMlBase::RemoveParenthesisAndTrim(const std::string& text) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return TrimString(text);
    // Only when the first parenthesis closes at the last character: "(a)/(b)"
    // is two groups, whose outer parentheses are not a pair.
    int depth = 0;
    // The loop stops short of the last character, so a depth back at zero here means that the
    // first parenthesis closed early. In "(a)/(b)" that happens at index 2 and the text keeps its
    // parentheses; in "((a)+b)" the depth runs 1, 2, 1 and the outer pair goes.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return TrimString(text);
    }
    return TrimString(text.substr(1, text.size() - 2));
}

std::string CMlBase::GetDash(const st_export_param_mathspeech& param) {
    return param.bDashBetweenWords == 1 ? "-" : " ";
}

// iKind 1 puts a blank in front, 2 behind, 3 on both sides, and other values add none. These outer
// blanks come after the replacement, so they stay blanks when words are dashed: "square root" with
// kind 3 gives " square-root ".
std::string CMlBase::AddDash(const std::string& text, const st_export_param_mathspeech& param, int iKind) {
    std::string out = text;
    if (param.bDashBetweenWords == 1)
        for (char& c : out)
            if (c == ' ') c = '-';
    if (iKind == 1 || iKind == 3) out.insert(out.begin(), ' ');
    if (iKind == 2 || iKind == 3) out += ' ';
    return out;
}

namespace {

// Tokens of AsciiMath readers that the symbol table does not hold.
constexpr const char* kAsciiMathReaderTokens[] = {":|", "|:", "||", "|__", "__|", "|~", "~|", "(:", ":)", "{:", ":}"};

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The names that hold a letter which AsciiMath readers know besides the
// symbol table's: MathJax's (its symbols, functions, commands, fonts and
// definitions such as "dx") and the words of our own reader.
constexpr std::string_view kAsciiMathLetterNames[] = {
    "!in", "-lt", "AA", "Abs", "Arccos", "Arcsin", "Arctan", "CC", "Cos", "Cosh", "Cot", "Csc", "Delta", "EE",
    "Gamma", "Lambda", "Lamda", "Leftarrow", "Leftrightarrow", "Lim", "Ln", "Log", "NN", "O/", "Omega", "Phi",
    "Pi", "Psi", "QQ", "RR", "Rightarrow", "Sec", "Sigma", "Sin", "Sinh", "TT", "Tan", "Tanh", "Theta", "Xi", "ZZ",
    "abs", "aleph", "alpha", "and", "angle", "approx", "arccos", "arcsin", "arctan", "ast", "backslash", "bar",
    "bb", "bbb", "because", "beta", "bigcap", "bigcup", "bigsqcup", "bigvee", "bigwedge", "bot", "bowtie", "brarr",
    "cancel", "cap", "cc", "cdot", "cdots", "ceil", "chi", "circ", "class", "color", "cong", "cos", "cosh", "cot",
    "coth", "csc", "csch", "cup", "darr", "dddot", "ddot", "ddots", "del", "delta", "det", "diamond", "dim", "div",
    "divide", "dot", "downarrow", "dt", "dx", "dy", "dz", "emptyset", "epsi", "epsilon", "equiv", "eta", "exists",
    "exp", "floor", "forall", "fr", "frac", "frown", "gamma", "gcd", "ge", "geq", "glb", "grad", "gt", "gt=",
    "hArr", "harr", "hat", "id", "if", "iff", "implies", "in", "infty", "int", "iota", "kappa", "lArr", "lambda",
    "lamda", "langle", "larr", "lceiling", "lcm", "ldots", "le", "left(", "left[", "leftarrow", "leftrightarrow",
    "leq", "lfloor", "lim", "llcorner", "ln", "log", "lrcorner", "lt", "lt=", "ltimes", "lub", "mapsto", "mathbb",
    "mathbf", "mathcal", "mathfrak", "mathsf", "mathtt", "max", "mbox", "min", "mod", "models", "mp", "mu",
    "nabla", "ne", "neg", "nn", "nnn", "norm", "not", "notin", "nu", "o+", "o.", "obrace", "odot", "oint", "omega",
    "oo", "oplus", "or", "otimes", "overarc", "overbrace", "overline", "overparen", "overset", "ox", "partial",
    "phi", "pi", "pm", "prec", "preceq", "prime", "prod", "prop", "propto", "psi", "qquad", "quad", "rArr",
    "rangle", "rarr", "rceiling", "rfloor", "rho", "right)", "right]", "rightarrow", "rightarrowtail", "root",
    "rtimes", "sec", "sech", "setminus", "sf", "sigma", "sim", "sin", "sinh", "sqrt", "square", "stackrel", "star",
    "sub", "sube", "subset", "subseteq", "succ", "succeq", "sum", "sup", "supe", "supset", "supseteq", "tan",
    "tanh", "tau", "text", "therefore", "theta", "tilde", "times", "to", "top", "trarr", "triangle", "tt",
    "twoheadrightarrow", "twoheadrightarrowtail", "uarr", "ubrace", "ul", "ulcorner", "underbrace", "underline",
    "underset", "uparrow", "upsilon", "urcorner", "uu", "uuu", "varepsilon", "varphi", "vartheta", "vdash",
    "vdots", "vec", "vee", "vv", "vvv", "wedge", "xi", "xx", "zeta",
};

} // namespace

// Tells whether text written directly after other text would be read differently at the join. The
// cheap tests on the two touching characters come first, and the table lookups run only when those
// do not settle it. With numbers false, two touching digits do not count by themselves.
bool CMlBase::AsciiMathFusesAcross(const std::string& left, const std::string& right, bool numbers) {
    if (left.empty() || right.empty() || left.back() == ' ' || right.front() == ' ') return false;
    // Two words written together read as one ("rangle" then "norm").
    if (std::isalpha(static_cast<unsigned char>(left.back())) &&
        std::isalpha(static_cast<unsigned char>(right.front())))
        return true;
    // Two numbers written together read as one ("int_0^1" then "2 x" is an
    // upper limit 12; "1/2" then "3/4" a denominator 23).
    if (numbers && IsAsciiDigit(left.back()) && IsAsciiDigit(right.front())) return true;
    // Only up to eight characters on each side of the join are looked at, which bounds the number
    // of lookups however long the texts are.
    constexpr size_t kReach = 8;
    const size_t from = left.size() > kReach ? left.size() - kReach : 0;
    const std::string joint = left.substr(from) + right.substr(0, kReach);
    // The index in joint where the right text begins. A match counts only if it starts before this
    // index and ends beyond it. For "a|" and ":b" the joint text is "a|:b" and meet is 2; the
    // token "|:" found at 1 ends at 3, so the two fuse.
    const size_t meet = left.size() - from;
    for (size_t start = 0; start < meet; ++start) {
        std::string matched;
        if (CMlEntities::GetSymbolIdByAsciiMath(joint.substr(start), matched) >= 0 && start + matched.size() > meet) {
            // A form that the left text alone already ends with is no fusion.
            std::string alone;
            // The same start is looked up again with the right text cut off. Only a match that
            // grew longer through the right text is a fusion.
            CMlEntities::GetSymbolIdByAsciiMath(joint.substr(start, meet - start), alone);
            if (alone.size() < matched.size()) return true;
        }
        for (const char* token : kAsciiMathReaderTokens) {
            const std::string t = token;
            if (joint.compare(start, t.size(), t) == 0 && start + t.size() > meet) return true;
        }
    }
    return false;
}

// Gives the length of the longest name that begins at pos, or 0 where none does or pos is past the
// end. The case of letters counts.
size_t CMlBase::AsciiMathNameLength(const std::string& text, size_t pos) {
    if (pos >= text.size()) return 0;
    size_t best = 0;
    // The search goes on after a hit because names begin with one another: at "sinh" the entry
    // "sin" gives 3 and "sinh" then raises it to 4.
    for (const std::string_view name : kAsciiMathLetterNames)
        if (name.size() > best && name[0] == text[pos] && text.compare(pos, name.size(), name) == 0) best = name.size();
    // Limits the text copied for the lookup at each position. A symbol name longer than this could
    // not be matched in full, so the limit must grow with the longest name.
    constexpr size_t kLongestSymbolName = 24;
    std::string matched;
    if (CMlEntities::GetSymbolIdByAsciiMath(text.substr(pos, kLongestSymbolName), matched) >= 0 && matched.size() > best)
        best = matched.size();
    return best;
}

namespace {

// Letters written apart where a name begins: AsciiMath's names, and the
// function names the editor sets upright among letters where asked.
std::string LettersApart(const std::string& text, bool functionNames) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    // Each round decides at one position and moves on by at least one character. "sin" becomes "s
    // i n": the name "sin" parts the s, then the name "in" found at the next position parts the i.
    for (size_t pos = 0; pos < text.size();) {
        size_t length = CMlBase::AsciiMathNameLength(text, pos);
        long index = 0, nameLength = 0;
        if (functionNames && qn::eq_is_function_str(text.data() + pos, text.size() - pos, index, nameLength))
            length = std::max(length, static_cast<size_t>(nameLength));
        // One letter anywhere in the name is enough, so "O/" is split as well, while a name of
        // signs only is copied whole below.
        bool letters = false;
        for (size_t k = pos; k < pos + length; ++k) letters = letters || IsAsciiLetter(text[k]);
        if (length >= 2 && letters) {
            // The reader starts again after the blank, one character on.
            out += text[pos++];
            out += ' ';
            continue;
        }
        // A name of signs only ("->", "**") is what was typed.
        const size_t take = length >= 2 ? length : 1;
        out.append(text, pos, take);
        pos += take;
    }
    return out;
}

} // namespace

std::string CMlBase::AsciiMathLettersApart(const std::string& text) { return LettersApart(text, false); }

// Differs from AsciiMathLettersApart in also splitting the function names that eq_is_function_str
// recognizes; the longer of the two matches decides.
std::string CMlBase::AsciiMathVariablesApart(const std::string& text) { return LettersApart(text, true); }

// The whole word must match, with its case: "Sin" and "sin" are found, "SIN" is not.
bool CMlBase::IsAsciiMathFunctionWord(const std::string& word) {
    static constexpr std::string_view kFunctions[] = {
        "Arccos", "Arcsin", "Arctan", "Cos", "Cosh", "Cot",    "Csc",  "Lim", "Ln",   "Log",  "Sec",  "Sin",
        "Sinh",   "Tan",    "Tanh",   "arccos", "arcsin", "arctan", "cos", "cosh", "cot", "coth", "csc",
        "csch",   "det",    "dim",    "exp",    "gcd",    "glb",    "lcm",  "lim", "ln",   "log",  "lub",  "max",
        "min",    "mod",    "sec",    "sech",   "sin",    "sinh",   "tan",  "tanh"};
    for (const std::string_view name : kFunctions)
        if (name == word) return true;
    return false;
}

// A narrower list than IsAsciiMathFunctionWord: "Lim", "lim", "dim", "glb", "lub", "max", "min"
// and "mod" are left out here. A name added to one list has to be considered for the other.
bool CMlBase::IsAsciiMathAppliedName(std::string_view name) {
    static constexpr std::string_view kApplied[] = {
        "Arccos", "Arcsin", "Arctan", "Cos",  "Cosh", "Cot",  "Csc", "Ln",   "Log",  "Sec",    "Sin",    "Sinh",
        "Tan",    "Tanh",   "arccos", "arcsin", "arctan", "cos", "cosh", "cot", "coth", "csc", "csch", "det",
        "exp",    "gcd",    "lcm",    "ln",   "log",  "sec",  "sech", "sin",  "sinh", "tan",  "tanh"};
    for (const std::string_view applied : kApplied)
        if (applied == name) return true;
    return false;
}

// AsciiMath reads f and g as functions that take the group after them, so a script behind the
// group would belong to the whole application. Bracketing the letter leaves the script on the
// group: "f(x)^2" becomes "{:f:}(x)^2", while "f(x)+1" stays as it is.
std::string CMlBase::AsciiMathFunctionLettersAlone(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        // The letter must stand outside quotes and touch no other letter. A colon before it also
        // rules it out, so a letter already written as "{:f:}" is not bracketed a second time.
        const bool lone = !quoted && (c == 'f' || c == 'g') && (i == 0 || !(IsAsciiLetter(text[i - 1]) || text[i - 1] == ':' || text[i - 1] == '\\')) &&
                          (i + 1 == text.size() || !IsAsciiLetter(text[i + 1]));
        size_t open = i + 1;
        while (lone && open < text.size() && text[open] == ' ') ++open;
        // "(:" is AsciiMath's opening angle bracket, not a parenthesis, so it does not start a
        // group here.
        if (!lone || open >= text.size() || text[open] != '(' || text.compare(open, 2, "(:") == 0) {
            out += c;
            continue;
        }
        // The parenthesis that closes the one after the letter, and what follows it.
        int depth = 0;
        size_t close = open;
        // If the group never closes, close ends at the text's size, and the test of scripted then
        // leaves the letter bare.
        for (; close < text.size(); ++close) {
            if (text[close] == '(') ++depth;
            if (text[close] == ')' && --depth == 0) break;
        }
        size_t after = close + 1;
        while (after < text.size() && text[after] == ' ') ++after;
        const bool scripted = close < text.size() && after < text.size() && (text[after] == '^' || text[after] == '_');
        // Only the letter is written; the loop goes on with the next character, so blanks and the
        // group are copied in their turn and letters inside are handled too: "f(g(x)^2)_1" becomes
        // "{:f:}({:g:}(x)^2)_1".
        out += scripted ? std::string("{:") + c + ":}" : std::string(1, c);
    }
    return out;
}

std::string CMlBase::JoinAsciiMath(const std::string& left, const std::string& right) {
    // Digits count as fusing here, so "1" and "2" are joined as "1 2" and not as "12".
    return AsciiMathFusesAcross(left, right, true) ? left + " " + right : left + right;
}

bool CMlBase::WolframAlphaFusesAcross(const std::string& left, const std::string& right) {
    if (left.empty() || right.empty()) return false;
    // Unlike the AsciiMath test, a digit beside a letter counts too: "2" and "x" fuse. The casts
    // are needed because std::isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(left.back())) &&
           std::isalnum(static_cast<unsigned char>(right.front()));
}
