// The LaTeX reader's entry: finding the math segment, reading it, counting
// segments.
#include "MathMLConvert/readers/CMlLatex.h"

#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlTopEquation.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <cctype>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// The pairs of delimiters that mark a math segment, tried in this order at
// one position ("$$" before "$").
struct LatexMathDelimiter {
    std::string_view opening;
    std::string_view closing;
    int mode;
};

constexpr std::array<LatexMathDelimiter, 8> kMathDelimiters = {{
    {"$$", "$$", LATEX_MATH_TEX_BLOCK},
    {"\\[", "\\]", LATEX_MATH_DISPLAY},
    {"\\begin{displaymath}", "\\end{displaymath}", LATEX_MATH_DISPLAY},
    {"\\begin{equation}", "\\end{equation}", LATEX_MATH_DISPLAY},
    {"$", "$", LATEX_MATH_INLINE},
    {"\\(", "\\)", LATEX_MATH_INLINE},
    {"\\begin{math}", "\\end{math}", LATEX_MATH_INLINE},
    {"<math>", "</math>", LATEX_MATH_TAG},
}};

// Whether the character at pos is escaped: an odd run of backslashes stands
// right before it ("\$" is a dollar sign, "\\$" a line break and a dollar).
bool IsEscaped(std::string_view text, size_t pos) {
    size_t run = 0;
    while (pos > run && text[pos - run - 1] == '\\') ++run;
    return run % 2 == 1;
}

// The first place of what (not empty) at or after from; npos when none.
// Looked for by its last character, which math has fewer of than the
// backslash most delimiters begin with.
size_t FindText(std::string_view text, std::string_view what, size_t from) {
    const size_t n = what.size();
    for (size_t end = from + n - 1; end < text.size(); ++end) {
        const void* hit = std::memchr(text.data() + end, what.back(), text.size() - end);
        if (!hit) break;
        end = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
        if (text.substr(end + 1 - n, n - 1) == what.substr(0, n - 1)) return end + 1 - n;
    }
    return std::string_view::npos;
}

// The next unescaped place of what at or after from; npos when none.
size_t FindUnescaped(std::string_view text, std::string_view what, size_t from) {
    while (from <= text.size()) {
        const size_t at = FindText(text, what, from);
        if (at == std::string_view::npos || !IsEscaped(text, at)) return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

// A brace that counts for the balance of a segment: not escaped by one
// backslash (a line break "\\" before it does not hide it).
bool CountsAsBrace(std::string_view text, size_t pos) {
    if (pos == 0 || text[pos - 1] != '\\') return true;
    return pos >= 2 && text[pos - 2] == '\\';
}

// Whether every counted brace of text is closed, in order.
bool BracesBalance(std::string_view text) {
    long depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && CountsAsBrace(text, i)) ++depth;
        if (text[i] == '}' && CountsAsBrace(text, i) && --depth < 0) return false;
    }
    return depth == 0;
}

// Whether the whole text is one colour box set in text
// ("\\colorbox{blue}{\\color{white}$x=1$}", "\\colorbox[rgb]{0,0,1}{$x$}"): the
// math inside belongs to the box, and the text is one formula holding the
// box, as it is between "$$".
bool IsWholeColourBox(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    constexpr std::string_view kCommand = "\\colorbox";
    size_t p = text.find_first_not_of(kBlanks);
    if (p == std::string_view::npos || text.substr(p, kCommand.size()) != kCommand) return false;
    p += kCommand.size();
    if (p < text.size() && std::isalpha(static_cast<unsigned char>(text[p]))) return false;
    const auto skipBlanks = [&] {
        p = text.find_first_not_of(kBlanks, p);
        if (p == std::string_view::npos) p = text.size();
    };
    skipBlanks();
    // The colour model: "[rgb]".
    if (p < text.size() && text[p] == '[') {
        p = text.find(']', p);
        if (p == std::string_view::npos) return false;
        ++p;
    }
    // The colour and the boxed text.
    constexpr int kArguments = 2;
    for (int g = 0; g < kArguments; ++g) {
        skipBlanks();
        if (p >= text.size() || text[p] != '{') return false;
        long depth = 0;
        for (; p < text.size(); ++p) {
            if (text[p] == '{' && CountsAsBrace(text, p)) ++depth;
            if (text[p] == '}' && CountsAsBrace(text, p) && --depth == 0) break;
        }
        if (p >= text.size()) return false;
        ++p;
    }
    skipBlanks();
    return p == text.size();
}

// One segment found: where its inside starts and ends, and its row.
struct Segment {
    size_t insideBegin = 0;
    size_t insideEnd = 0;
    size_t next = 0; // where the search for the following segment starts
    int row = -1;
};

// Finds the math segments of one text in order.  Each search walks from
// where the last segment ended to the next opening only, and keeps what it
// learnt of the closings for the next: per kind of closing, every place of
// it with the brace balance of the text before it.  So a text with many
// segments is not searched to its end once per segment, neither for an
// opening that never occurs nor for a closing that never balances the braces.
class SegmentFinder {
public:
    explicit SegmentFinder(std::string_view text) : m_text(text) {}

    // The segment that starts first at or after start.  Error 10 when there
    // is none, 8 when its opening has no closing.  The segment ends at the
    // first closing where the braces inside balance; when none does, a stray
    // brace stands inside and the first closing ends it.
    bool Next(size_t start, Segment& found) {
        size_t best = std::string_view::npos;
        const int row = FirstOpening(start, best);
        if (row < 0) {
            SetMlError(ML_ERR_QNF_NOT_FOUND, "CMlLatex::FindMath");
            return false;
        }
        const size_t r = static_cast<size_t>(row);
        const size_t insideBegin = best + kMathDelimiters[r].opening.size();
        // Mostly the first closing balances the braces: found by a search
        // over the segment alone, with no index of the whole text.
        const size_t firstClosing = FindUnescaped(m_text, kMathDelimiters[r].closing, best + 1);
        if (firstClosing != std::string_view::npos && Balanced(insideBegin, firstClosing)) {
            found.insideBegin = insideBegin;
            found.insideEnd = firstClosing < insideBegin ? m_text.size() : firstClosing;
            found.next = firstClosing + kMathDelimiters[r].closing.size();
            found.row = row;
            return true;
        }
        const Closings& closings = ClosingsOf(r);
        const auto first = std::lower_bound(closings.at.begin(), closings.at.end(), best + 1);
        if (first == closings.at.end()) {
            SetMlError(ML_ERR_LATEX_FORMAT, "CMlLatex::FindMath");
            return false;
        }
        size_t e = *first;
        if (e >= insideBegin) {
            // The first closing after which the braces since the inside's
            // start balance: the same balance before it as before the inside.
            const auto same = closings.byBalance.find(BalanceBefore(insideBegin));
            if (same != closings.byBalance.end()) {
                const auto it = std::lower_bound(same->second.begin(), same->second.end(), insideBegin);
                if (it != same->second.end()) e = *it;
            }
        }
        found.insideBegin = insideBegin;
        found.insideEnd = e < insideBegin ? m_text.size() : e;
        found.next = e + kMathDelimiters[r].closing.size();
        found.row = row;
        return true;
    }

private:
    struct Closings {
        std::vector<size_t> at;                                  // every unescaped place, in order
        std::unordered_map<long, std::vector<size_t>> byBalance; // the same, by the balance before them
    };

    // Whether the braces between from and to balance (true when to is before from).
    bool Balanced(size_t from, size_t to) const {
        long balance = 0;
        for (size_t p = from; p < to; ++p) {
            if (m_text[p] == '{' && CountsAsBrace(m_text, p)) ++balance;
            if (m_text[p] == '}' && CountsAsBrace(m_text, p)) --balance;
        }
        return balance == 0;
    }

    // The row of the opening that stands first at or after start (the first
    // row of those standing at one place), and where it stands; -1 when none
    // does.  One walk from start over the characters an opening begins with.
    int FirstOpening(size_t start, size_t& at) const {
        const size_t size = m_text.size();
        for (size_t p = start; p < size; ++p) {
            const char c = m_text[p];
            if (c != '$' && c != '\\' && c != '<') continue;
            const std::string_view rest = m_text.substr(p);
            for (size_t r = 0; r < kMathDelimiters.size(); ++r) {
                const std::string_view opening = kMathDelimiters[r].opening;
                if (opening[0] != c || rest.substr(0, opening.size()) != opening) continue;
                if (IsEscaped(m_text, p)) break;
                at = p;
                return static_cast<int>(r);
            }
        }
        return -1;
    }

    const Closings& ClosingsOf(size_t row) {
        std::unique_ptr<Closings>& made = m_closings[row];
        if (made) return *made;
        made = std::make_unique<Closings>();
        Closings& c = *made;
        const std::string_view closing = kMathDelimiters[row].closing;
        for (size_t at = FindUnescaped(m_text, closing, 0); at != std::string_view::npos;
             at = FindUnescaped(m_text, closing, at + 1)) {
            c.at.push_back(at);
            c.byBalance[BalanceBefore(at)].push_back(at);
        }
        return c;
    }

    // The count of opening less closing braces before pos; asked for at
    // places that mostly grow, so it is counted on from the last one.
    long BalanceBefore(size_t pos) {
        if (pos < m_counted) {
            m_counted = 0;
            m_balance = 0;
        }
        for (; m_counted < pos && m_counted < m_text.size(); ++m_counted) {
            if (m_text[m_counted] == '{' && CountsAsBrace(m_text, m_counted)) ++m_balance;
            if (m_text[m_counted] == '}' && CountsAsBrace(m_text, m_counted)) --m_balance;
        }
        return m_balance;
    }

    std::string_view m_text;
    // Made when a segment's first closing does not balance its braces.
    std::array<std::unique_ptr<Closings>, kMathDelimiters.size()> m_closings{};
    size_t m_counted = 0;
    long m_balance = 0;
};

// The inside of a segment as the reader reads it: a line end is a blank,
// and a comment is dropped together with the line end that ends it.  The
// inside itself when it has neither, else `out` made of it.
std::string_view StripComments(std::string_view inside, std::string& out) {
    // Mostly there is no comment and no line end: the text as it stands.
    const auto lacks = [&inside](char c) { return std::memchr(inside.data(), c, inside.size()) == nullptr; };
    if (lacks('%') && lacks('\n') && lacks('\r')) return inside;
    out.clear();
    out.reserve(inside.size());
    for (size_t i = 0; i < inside.size(); ++i) {
        const char c = inside[i];
        if (c == '%' && !IsEscaped(inside, i)) {
            while (i < inside.size() && inside[i] != '\n' && inside[i] != '\r') ++i;
            // The comment's own line end, a CR LF pair included.
            if (i + 1 < inside.size() && inside[i] == '\r' && inside[i + 1] == '\n') ++i;
            continue;
        }
        out += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return out;
}

// The words of the program's own TeX dialect that LaTeX does not have: its
// own commands (copies and files of this program) and the plain TeX forms it
// reads.  A "$$" segment that uses none of them is LaTeX.
constexpr std::string_view kTeXDialectWords[] = {
    "\\Biggm", "\\H", "\\above", "\\abovewithdelims", "\\atopwithdelims", "\\bleft", "\\bmid", "\\bordermatrix",
    "\\bparallel", "\\bprime", "\\brace", "\\brack", "\\bright", "\\cases", "\\choose", "\\circdot", "\\cleft",
    "\\cmid", "\\cparallel", "\\cr", "\\cright", "\\croot", "\\csqrt", "\\def", "\\diag", "\\displaylines",
    "\\division", "\\dover", "\\dvert", "\\eqalign", "\\eqalignno", "\\eqbase", "\\eqbottom", "\\eqcenter",
    "\\eqleft", "\\eqright", "\\eqtop", "\\font", "\\fullstyle", "\\gather", "\\gdef", "\\halign", "\\lbbracket",
    "\\lbracket", "\\leqalignno", "\\lopenbracket", "\\mathstrut", "\\mathstyle", "\\matrix", "\\midbar",
    "\\noalign", "\\of", "\\oiiint", "\\operatornamewithlimits", "\\overeq", "\\overwithdelims", "\\pmatrix",
    "\\rbbracket", "\\rbracket", "\\rdivision", "\\root", "\\ropenbracket", "\\sb", "\\scriptsymbolstyle",
    "\\size", "\\skew", "\\sp", "\\struct", "\\symbolstyle", "\\tdiag", "\\thickfrac", "\\tover", "\\undereq",
    "\\widetriangle", "\\xiiint", "\\xiint", "\\xint", "\\xoiiint", "\\xoiint", "\\xoint", "\\accentbox",
    "\\charcode", "\\fenceshape", "\\framedbox", "\\fullslot", "\\negatebox", "\\spacute", "\\spcheck",
    "\\spdddot", "\\spddot", "\\spdegree", "\\spacekind", "\\spdot", "\\sphat", "\\sptilde", "\\symbolnumber",
    "\\symbolslot",
};

} // namespace

CMlLatex::CMlLatex(const st_import_param& param) : CMlReaderFrame(param) {}

CMlLatex::~CMlLatex() = default;

bool CMlLatex::FindMath(const std::string& text, std::string_view& segment, std::string& stripped, int& mode,
                        int ordinal, bool stripComments, bool countOnly) {
    if (ordinal < 1) {
        SetMlError(ML_ERR_QNF_NOT_FOUND, "CMlLatex::FindMath");
        return false;
    }
    Segment found;
    SegmentFinder finder(text);
    size_t start = 0;
    for (int k = 1; k <= ordinal; ++k) {
        if (!finder.Next(start, found)) return false;
        start = found.next;
    }
    if (countOnly) return true;
    const std::string_view inside =
        std::string_view(text).substr(found.insideBegin, found.insideEnd - found.insideBegin);
    segment = stripComments ? StripComments(inside, stripped) : inside;
    mode = kMathDelimiters[static_cast<size_t>(found.row)].mode;
    return true;
}

bool CMlLatex::GetNumOfMath(const std::string& text, uint16_t& count, bool wrapWhole) {
    // One pass over the text, however many segments it holds.
    unsigned found = 0;
    Segment segment;
    SegmentFinder finder(text);
    for (size_t start = 0; found < 0xFFFF && finder.Next(start, segment); start = segment.next) ++found;
    if (found == 0 && wrapWhole) {
        const std::string wrapped = "$" + text + "$";
        if (SegmentFinder(wrapped).Next(0, segment)) found = 1;
    }
    count = static_cast<uint16_t>(found);
    return true;
}

void CMlLatex::LeftOut(const std::string& text, uint16_t& count, std::string& outside) {
    count = 0;
    outside.clear();
    if (IsWholeColourBox(text)) return;
    const auto keep = [&](size_t from, size_t to) {
        while (from < to && IsBlank(text[from])) ++from;
        while (to > from && IsBlank(text[to - 1])) --to;
        if (from == to) return;
        if (!outside.empty()) outside += ", ";
        outside.append(text, from, to - from);
    };
    Segment segment;
    SegmentFinder finder(text);
    size_t start = 0;
    unsigned found = 0;
    for (; found < 0xFFFF && finder.Next(start, segment); start = segment.next) {
        const size_t opening = segment.insideBegin - kMathDelimiters[static_cast<size_t>(segment.row)].opening.size();
        keep(start, opening);
        ++found;
    }
    if (found == 0) return;
    keep(std::min(start, text.size()), text.size());
    count = static_cast<uint16_t>(found);
}

bool CMlLatex::ReadLatex(const std::string& text, bool& isDisplayText, std::string& displayText) {
    isDisplayText = false;
    if (text.size() > kMaxInput) {
        SetMlError(ML_ERR_LATEX_FORMAT, "CMlLatex::ReadLatex - text too long",
                   "the text is longer than " + std::to_string(kMaxInput >> 20) + " MB");
        return false;
    }
    if (!BeginRead("CMlLatex::ReadLatex")) return false;
    m_iDepth = 0;
    m_bTooDeep = false;
    m_bReadPhantom = false;
    m_uTokenizeBudget = kTokenizeAllowance + kTokenizeFactor * text.size();

    const int ordinal = m_stParam.iMathIndex;
    bool fromTeXBlock = false;
    // The segment is a view of the text (or of the text wrapped in dollars),
    // or of its copy without comments.
    std::string_view segment;
    std::string wrapped, stripped;
    // A colour box set in text is read whole, not as the math inside it.
    const bool wholeBox = ordinal == 1 && IsWholeColourBox(text);
    if (wholeBox || !FindMath(text, segment, stripped, m_iMathMode, ordinal, true, false)) {
        if (ordinal != 1) return false;
        wrapped.reserve(text.size() + 2);
        wrapped += '$';
        wrapped += text;
        wrapped += '$';
        if (!FindMath(wrapped, segment, stripped, m_iMathMode, 1, true, false)) return false;
    }
    // "$$...$$" is display math like "\[...\]" when LaTeX reads all of it;
    // the program's own TeX dialect gets it only where LaTeX cannot and the
    // dialect can (or when its braces do not pair, which the dialect's
    // parser reports).
    if (m_iMathMode == LATEX_MATH_TEX_BLOCK) {
        if (!BracesBalance(segment)) {
            displayText = "$$";
            displayText += segment;
            displayText += "$$";
            isDisplayText = true;
            return true;
        }
        m_iMathMode = LATEX_MATH_DISPLAY;
        fromTeXBlock = true;
    }

    CMlAttribute root = GetStyleSlot(ML_SLOT_VARIABLE);
    root.m_iFace = ML_FACE_NONE;
    m_pTopEquation->SetAttribute(root);
    CMlWarning* warnings = CMlSingleton<CMlWarning>::GetInstance();
    const size_t warningsBefore = warnings->m_listWarning.size();
    // A read that went too deep anywhere fails as a whole.
    // A text that surely makes more parts than a document holds (a chain of
    // a million scripts) is refused before any command list of it is made.
    if (SurelyTooLarge(segment)) {
        SetMlError(ML_ERR_TOO_LARGE, "CMlLatex::ReadLatex - more parts than a document holds");
        return false;
    }
    const bool read = ReadContent(segment, root, m_pTopEquation.get(), LATEX_MODE_MATH, false, true) && !m_bTooDeep;
    if (m_bTooDeep) return false;
    // A table past the caps is refused for its size: the dialect, which
    // would read its rows as lines of text, does not get it.
    if (!read && CMlSingleton<CMlError>::GetInstance()->m_iErrorCode == ML_ERR_TABLE_TOO_LARGE) return false;
    // What the dialect cannot read better either (a character beyond its
    // 16-bit codes) is no reason to give it the formula.
    const auto otherWarnings = [&] {
        auto it = warnings->m_listWarning.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(std::min(warningsBefore, warnings->m_listWarning.size())));
        for (; it != warnings->m_listWarning.end(); ++it)
            if (std::string_view(it->szWarning) != kBeyondPlane) return true;
        return warnings->m_nDropped != 0;
    };
    if (fromTeXBlock && (!read || otherWarnings())) {
        std::string tex = "$$";
        tex += segment;
        tex += "$$";
        const auto& dialect = CMlGetReaderHooks().texDialectReads;
        // Without the dialect's parser (a program that has none), the
        // dialect's own words decide.  The dialect takes what LaTeX could not
        // read when it parses it, and what LaTeX read only in part when it
        // reads every part (not a command word as its letters).
        constexpr int kParses = 1, kReadsAll = 2;
        const int reading = dialect ? dialect(tex) : (!read || NeedsTeXDialect(segment)) ? kReadsAll : 0;
        if (reading == kReadsAll || (!read && reading >= kParses)) {
            warnings->ResetWarning();
            displayText = tex;
            isDisplayText = true;
            return true;
        }
    }
    if (!read) return false;
    // Only a phantom's content is coloured: a tree without one is not walked.
    if (m_bReadPhantom) {
        m_pTopEquation->SetPhantomColor(kWhite, kPhantomWhite, false);
        SettlePhantomWhite();
    }
    return true;
}

bool CMlLatex::NeedsTeXDialect(std::string_view segment) {
    for (size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '\\') continue;
        size_t end = i + 1;
        while (end < segment.size() && std::isalpha(static_cast<unsigned char>(segment[end]))) ++end;
        if (end == i + 1) {
            ++i; // a control symbol: "\\\\", "\\{" ...
            continue;
        }
        const std::string word(segment.substr(i, end - i));
        const bool dialect = std::find(std::begin(kTeXDialectWords), std::end(kTeXDialectWords), word) !=
                             std::end(kTeXDialectWords);
        if (dialect && !KnowsWord(word)) return true;
        i = end - 1;
    }
    return false;
}

bool CMlLatex::FailTooDeep(const char* place) {
    m_bTooDeep = true;
    SetMlError(ML_ERR_TOO_DEEP,
               "LaTeX constructs nested more than " + std::to_string(kMaxConstructs) +
                   " deep, the most an equation holds (" + place + ")",
               "constructs nested more than " + std::to_string(kMaxConstructs) + " deep");
    return true;
}

void CMlLatex::Ignored(std::string_view name) { SetWarning("The Command was ignored", std::string(name)); }
