// The LaTeX reader's entry: finding the math segment, reading it, counting
// segments.
#include "MathMLConvert/readers/CMlLatex.h"

#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlTopEquation.h"

#include <algorithm>
#include <array>
#include <cctype>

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

// The next unescaped place of what at or after from; npos when none.
size_t FindUnescaped(std::string_view text, std::string_view what, size_t from) {
    while (from <= text.size()) {
        const size_t at = text.find(what, from);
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

// One segment found: where its inside starts and ends, and its row.
struct Segment {
    size_t insideBegin = 0;
    size_t insideEnd = 0;
    size_t next = 0; // where the search for the following segment starts
    int row = -1;
};

// Where each kind of opening was last found, for a walk through the
// segments of one text from its start: a place found from an earlier start
// still holds when it is at or after the new one (nothing unescaped stands
// between), so the text is searched for each opening once, not once per
// segment.
struct OpeningPlaces {
    std::array<size_t, kMathDelimiters.size()> at;
    std::array<bool, kMathDelimiters.size()> known{};
};

// Finds the segment that starts first at or after start.  Error 10 when
// there is none, 8 when its opening has no closing that balances the
// braces.  Each candidate closing is checked against a running brace count,
// so the search is linear in the text.
bool NextSegment(std::string_view text, size_t start, Segment& found, OpeningPlaces* places = nullptr) {
    size_t best = std::string_view::npos;
    int row = -1;
    for (size_t r = 0; r < kMathDelimiters.size(); ++r) {
        size_t at;
        if (places && places->known[r] && (places->at[r] == std::string_view::npos || places->at[r] >= start)) {
            at = places->at[r];
        } else {
            at = FindUnescaped(text, kMathDelimiters[r].opening, start);
            if (places) {
                places->at[r] = at;
                places->known[r] = true;
            }
        }
        if (at != std::string_view::npos && (best == std::string_view::npos || at < best)) {
            best = at;
            row = static_cast<int>(r);
        }
    }
    if (row < 0) {
        SetMlError(ML_ERR_QNF_NOT_FOUND, "CMlLatex::FindMath");
        return false;
    }
    const LatexMathDelimiter& d = kMathDelimiters[static_cast<size_t>(row)];
    const size_t insideBegin = best + d.opening.size();
    size_t counted = insideBegin;
    long balance = 0;
    size_t firstClosing = std::string_view::npos;
    for (size_t from = best + 1;;) {
        size_t e = FindUnescaped(text, d.closing, from);
        if (e == std::string_view::npos) {
            if (firstClosing == std::string_view::npos) {
                SetMlError(ML_ERR_LATEX_FORMAT, "CMlLatex::FindMath");
                return false;
            }
            // No closing balances the braces: a stray brace stands inside,
            // and the first closing ends the segment.
            e = firstClosing;
            balance = 0;
        }
        if (firstClosing == std::string_view::npos) firstClosing = e;
        for (; counted < e; ++counted) {
            if (text[counted] == '{' && CountsAsBrace(text, counted)) ++balance;
            if (text[counted] == '}' && CountsAsBrace(text, counted)) --balance;
        }
        if (balance == 0 || e < insideBegin) {
            found.insideBegin = insideBegin;
            found.insideEnd = e < insideBegin ? text.size() : e;
            found.next = e + d.closing.size();
            found.row = row;
            return true;
        }
        from = e + 1;
    }
}

// The inside of a segment as the reader reads it: a line end is a blank,
// and a comment is dropped together with the line end that ends it.
std::string StripComments(std::string_view inside) {
    std::string out;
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

bool CMlLatex::FindMath(const std::string& text, std::string& segment, int& mode, int ordinal, bool stripComments,
                        bool countOnly) {
    if (ordinal < 1) {
        SetMlError(ML_ERR_QNF_NOT_FOUND, "CMlLatex::FindMath");
        return false;
    }
    Segment found;
    OpeningPlaces places;
    size_t start = 0;
    for (int k = 1; k <= ordinal; ++k) {
        if (!NextSegment(text, start, found, &places)) return false;
        start = found.next;
    }
    if (countOnly) return true;
    const std::string_view inside =
        std::string_view(text).substr(found.insideBegin, found.insideEnd - found.insideBegin);
    segment = stripComments ? StripComments(inside) : std::string(inside);
    mode = kMathDelimiters[static_cast<size_t>(found.row)].mode;
    return true;
}

bool CMlLatex::GetNumOfMath(const std::string& text, uint16_t& count, bool wrapWhole) {
    // One pass over the text, however many segments it holds.
    unsigned found = 0;
    Segment segment;
    OpeningPlaces places;
    for (size_t start = 0; found < 0xFFFF && NextSegment(text, start, segment, &places); start = segment.next) ++found;
    if (found == 0 && wrapWhole && NextSegment("$" + text + "$", 0, segment)) found = 1;
    count = static_cast<uint16_t>(found);
    return true;
}

bool CMlLatex::ReadLatex(const std::string& text, bool& isDisplayText, std::string& displayText) {
    isDisplayText = false;
    if (text.size() > kMaxInput) {
        SetMlError(ML_ERR_LATEX_FORMAT, "CMlLatex::ReadLatex - text too long");
        return false;
    }
    if (!BeginRead("CMlLatex::ReadLatex")) return false;
    m_iDepth = 0;
    m_bTooDeep = false;
    m_uTokenizeBudget = kTokenizeAllowance + kTokenizeFactor * text.size();

    const int ordinal = m_stParam.iMathIndex;
    bool fromTeXBlock = false;
    std::string segment;
    if (!FindMath(text, segment, m_iMathMode, ordinal, true, false)) {
        if (ordinal != 1 || !FindMath("$" + text + "$", segment, m_iMathMode, 1, true, false)) return false;
    }
    // "$$...$$" is display math like "\[...\]", unless only the program's
    // own TeX dialect can read it (or its braces do not pair, which the
    // dialect's parser reports).
    if (m_iMathMode == LATEX_MATH_TEX_BLOCK) {
        if (NeedsTeXDialect(segment) || !BracesBalance(segment)) {
            displayText = "$$" + segment + "$$";
            isDisplayText = true;
            return true;
        }
        m_iMathMode = LATEX_MATH_DISPLAY;
        fromTeXBlock = true;
    }

    CMlAttribute root = GetStyleSlot(ML_SLOT_VARIABLE);
    root.m_iFace = ML_FACE_NONE;
    m_pTopEquation->SetAttribute(root);
    // A read that went too deep anywhere fails as a whole.
    if (!ReadContent(segment, root, m_pTopEquation.get(), LATEX_MODE_MATH, false, true) || m_bTooDeep) {
        // A "$$" segment LaTeX cannot read may still be the dialect's.
        if (!fromTeXBlock || m_bTooDeep) return false;
        displayText = "$$" + segment + "$$";
        isDisplayText = true;
        return true;
    }
    const int32_t white = m_pPreference->GetColorIndex(kWhite, true, m_stParam.iPlatform);
    m_pTopEquation->SetPhantomColor(kWhite, white, false);
    return true;
}

bool CMlLatex::NeedsTeXDialect(const std::string& segment) {
    for (size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '\\') continue;
        size_t end = i + 1;
        while (end < segment.size() && std::isalpha(static_cast<unsigned char>(segment[end]))) ++end;
        if (end == i + 1) {
            ++i; // a control symbol: "\\\\", "\\{" ...
            continue;
        }
        const std::string word = segment.substr(i, end - i);
        const bool dialect = std::find(std::begin(kTeXDialectWords), std::end(kTeXDialectWords), word) !=
                             std::end(kTeXDialectWords);
        if (dialect && !KnowsWord(word)) return true;
        i = end - 1;
    }
    return false;
}

bool CMlLatex::TooDeep(const char* place) {
    if (m_iDepth <= kMaxNesting) return false;
    m_bTooDeep = true;
    SetMlError(ML_ERR_LATEX_FORMAT, std::string(place) + " - nested too deeply");
    return true;
}

void CMlLatex::Ignored(const std::string& name) { SetWarning("The Command was ignored", name); }
