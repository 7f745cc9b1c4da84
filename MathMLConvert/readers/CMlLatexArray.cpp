// LaTeX arrays, matrices, cases and the multi-line environments: the body
// cut into rows and cells, read into a grid or a pile.
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMultiLine.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "MathMLConvert/readers/MlReaderKinds.h"

#include <algorithm>
#include <cstring>

using namespace mlreaders;

namespace {

// Turns the body of an array-like environment into child elements of a parent template. Most
// readers here cut the body into rows and then cells through SplitBody, take the number of columns
// from the first row alone, and pass the counts to CheckGridSize before any grid or pile is built.
// One column over several rows can become a CMlMultiLine where the caller allows a pile; other
// shapes become a CMlMatrix, and ReadContent fills each box. ReadAlign goes its own way: it walks
// a list of commands and starts a new row at each "\crcr". A false result stops the reading at
// once and is handed up through the callers.
constexpr int kVerticalCentre = 0, kVerticalTop = 1, kVerticalBottom = 2;
// These codes go as plain ints to CMlMultiLine, CMlMatrix and SetProperty, so a changed number
// here changes what those elements are told.
constexpr int kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2;

// One environment and the brackets it brings. The left and right codes are handed to CMlFence as
// they stand.
struct MatrixFence {
    const char* begin;
    // ReadMatrix tests for a kind of 0 or more, so with -1 the left and right fields are not read.
    int templateKind; // -1: no fence
    int left;
    int right;
};

// ReadMatrix compares the whole command name with begin, so an entry must carry "\begin{...}" in
// full. A name that is not in the table is a format error.
constexpr MatrixFence kMatrixFences[] = {
    {"\\begin{matrix}", -1, 0, 0},
    {"\\begin{smallmatrix}", -1, 0, 0},
    {"\\begin{cases}", kFenceLeftOnly, 7, -1},
    {"\\begin{dcases}", kFenceLeftOnly, 7, -1},
    {"\\begin{pmatrix}", kFenceBoth, 3, 4},
    {"\\begin{bmatrix}", kFenceBoth, 5, 6},
    {"\\begin{Bmatrix}", kFenceBoth, 7, 8},
    {"\\begin{vmatrix}", kFenceBoth, 22, 22},
    {"\\begin{Vmatrix}", kFenceBoth, 24, 24},
};

// Both the splitter and the search for nested arrays go by this set. A kind whose body uses "&" or
// "\\" has to be listed, or its separators would cut the environment around it.
bool IsArrayLike(int32_t kind) {
    return kind == LK_ARRAY || kind == LK_GATHERED || kind == LK_ALIGN_ENV || kind == LK_MATRIX;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

// Letters other than "l" and "r", such as the "p" of "p{2cm}", count as centred.
int AlignCode(char c) { return c == 'l' ? kAlignLeft : c == 'r' ? kAlignRight : kAlignCentre; }

// The columns of an array's column specification: the alignment of each
// and whether a bar follows it.  Braced parts ("p{2cm}", "@{}") are no
// columns of their own.
struct SpecColumn {
    int align = kAlignCentre;
    bool barRight = false;
};

// One pass over the letters: "|c|r|" gives two columns, centred and right, each with a bar after
// it.
std::vector<SpecColumn> ParseColumnSpec(std::string_view spec) {
    std::vector<SpecColumn> columns;
    for (size_t i = 0; i < spec.size(); ++i) {
        const char c = spec[i];
        if (c == '{') {
            int depth = 1;
            while (++i < spec.size() && depth > 0) depth += spec[i] == '{' ? 1 : spec[i] == '}' ? -1 : 0;
            // The loop stops one past the closing brace, so a step back is needed before the for
            // loop moves on. In "p{2cm}c" it stops at 6, goes back to 5, and the next turn reads
            // the "c" at 6. An unclosed brace runs to the end of the text and ends the parse.
            --i;
            continue;
        }
        if (c == '|') {
            // A bar marks the column before it; ahead of the first column there is none to mark,
            // and back() on an empty vector would be undefined.
            if (!columns.empty()) columns.back().barRight = true;
            continue;
        }
        if (c == ' ' || c == '@' || c == '!' || c == '>' || c == '<' || c == '*') continue;
        columns.push_back({AlignCode(c), false});
    }
    return columns;
}

// The body's rows or a row's cells, cut at separator ("\\" or "&") where it
// stands outside braces and outside any array-like environment nested in
// the text.  One pass over the text.
std::vector<std::string_view> SplitBody(std::string_view text, size_t start, bool rows) {
    std::vector<std::string_view> parts;
    size_t pieceStart = start;
    int depth = 0;
    size_t count = 0;
    const st_latexencloserow* enclose = LatexEncloseRows(count);
    for (size_t i = start; i < text.size();) {
        const char c = text[i];
        if (c == '\\') {
            // The test for "b" spares the longer comparison at most backslashes. A nested
            // environment is stepped over whole, so its "&" and "\\" stay inside the current
            // piece.
            if (i + 1 < text.size() && text[i + 1] == 'b' && text.compare(i, 7, "\\begin{") == 0) {
                bool skipped = false;
                for (size_t r = 0; r < count && !skipped; ++r) {
                    if (!IsArrayLike(enclose[r].kind) ||
                        text.compare(i, std::strlen(enclose[r].opening), enclose[r].opening) != 0)
                        continue;
                    size_t pos = i + std::strlen(enclose[r].opening);
                    std::string_view inside;
                    // An environment without its end is taken as ended after its begin.
                    if (!CMlLatex::GetInsideEnclose(text, enclose[r].opening, enclose[r].closing, inside, pos))
                        pos = i + std::strlen(enclose[r].opening);
                    i = pos;
                    skipped = true;
                }
                if (skipped) continue;
            }
            // When this fails for a "\\", in cell mode or inside braces, the step of two below
            // still passes both backslashes, so the second is not taken for the start of a
            // command.
            if (rows && depth == 0 && i + 1 < text.size() && text[i + 1] == '\\') {
                const std::string_view row = text.substr(pieceStart, i - pieceStart);
                const bool blank = std::all_of(row.begin(), row.end(), [](char b) { return CMlLatex::IsBlank(b); });
                parts.push_back(blank ? std::string_view(" ") : row);
                i += 2;
                // The spacing of a line break ("\\[2pt]") is no part of the next row.
                const size_t after = CMlLatex::SkipBlank(text, i);
                // Without a closing "]" the bracket is left in place and becomes the start of the
                // next row.
                if (after < text.size() && text[after] == '[') {
                    const size_t close = text.find(']', after);
                    if (close != std::string::npos) i = close + 1;
                }
                pieceStart = i;
                continue;
            }
            i += 2; // an escaped character ("\&", "\{") or a command's first letter
            continue;
        }
        if (c == '{') ++depth;
        // A stray closing brace is ignored at depth 0; a negative depth would stop later
        // separators from being seen.
        if (c == '}' && depth > 0) --depth;
        if (!rows && c == '&' && depth == 0) {
            parts.push_back(text.substr(pieceStart, i - pieceStart));
            pieceStart = i + 1;
        }
        ++i;
    }
    // A start beyond the end would make substr throw.
    if (pieceStart > text.size()) pieceStart = text.size();
    std::string_view last = text.substr(pieceStart);
    if (rows) {
        last = CMlLatex::RemoveBlank(last);
        // A last row of blanks alone is dropped, so "a\\b\\" has two rows, not three.
        if (!last.empty()) parts.push_back(last);
    } else {
        parts.push_back(last);
    }
    return parts;
}

// A row with more cells than the first row (which gives the columns) loses
// the cells beyond: the reader says so.
void WarnExtraCells(size_t cells, size_t columns, size_t row) {
    // The row is counted from 0 here and from 1 in the message: 4 cells against 2 columns in row
    // index 1 reads "row 2: 2 of 4".
    if (cells > columns)
        SetWarning("Cells beyond the columns of the first row were left out",
                   "row " + std::to_string(row + 1) + ": " + std::to_string(cells - columns) + " of " +
                       std::to_string(cells));
}

} // namespace

std::vector<std::string_view> CMlLatex::GetArrayRow(std::string_view text, size_t start) {
    return SplitBody(text, start, true);
}

std::vector<std::string_view> CMlLatex::GetArrayCol(std::string_view text, size_t start) {
    return SplitBody(text, start, false);
}

// Looks for an array-like opening that starts at or after start and before limit. With none there,
// the result is -1 and begin and end keep what they held.
long CMlLatex::GetNestedArrayBeginPos(const std::string& text, size_t limit, size_t start, std::string& begin,
                                      std::string& end) {
    long found = -1;
    size_t count = 0;
    const st_latexencloserow* enclose = LatexEncloseRows(count);
    for (size_t r = 0; r < count; ++r) {
        if (!IsArrayLike(enclose[r].kind)) continue;
        const size_t at = text.find(enclose[r].opening, start);
        if (at == std::string::npos || at >= limit) continue;
        found = static_cast<long>(at);
        begin = enclose[r].opening;
        end = enclose[r].closing;
    }
    return found;
}

// Callers ask this before they build anything, and their casts of the counts to int rest on it.
// The two single limits come first, so the product is formed only from counts already within
// bounds.
bool CMlLatex::CheckGridSize(size_t rows, size_t columns, const char* place) {
    if (rows <= static_cast<size_t>(kMaxRows) && columns <= static_cast<size_t>(kMaxColumns) &&
        rows * columns <= static_cast<size_t>(kMaxCells))
        return true;
    return mlreaders::FailTableTooLarge(static_cast<long long>(rows), static_cast<long long>(columns), place);
}

// Rows that may carry "\hline", read into a pile or a grid.
bool CMlLatex::ReadGrid(const std::vector<std::string_view>& rows, const GridShape& shape, const CMlAttribute& a,
                        CMlTemplate* parent, int mode, bool pile) {
    auto trimmed = [](std::string_view row) { return RemoveBlank(row); };
    bool hlines = false;
    for (const std::string_view row : rows) hlines = hlines || StartsWith(trimmed(row), "\\hline");
    // A rule under the last row ("\\ \hline" at the end) leaves an empty
    // last row: the row above it gets the rule below, which a grid draws
    // only between rows.
    std::string_view first = trimmed(rows[0]);
    // The rule is taken off before counting, so the count rests on the text of the row itself.
    if (StartsWith(first, "\\hline")) first = trimmed(first.substr(6));
    const size_t columns = GetArrayCol(first, 0).size();
    if (!CheckGridSize(rows.size(), columns, "CMlLatex::ReadArray")) return false;

    // A pile has no rules between its lines, so a single "\hline" anywhere sends even one column
    // to the grid.
    if (columns == 1 && rows.size() >= 2 && !hlines && pile) {
        auto* lines = LatexAdd<CMlMultiLine>(parent, CMlAttribute(), shape.vertical, shape.horizontal,
                                             static_cast<int>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i)
            if (!ReadContent(rows[i], a, lines->m_lineBoxes[i], mode, true, false)) return false;
        return true;
    }
    const std::vector<SpecColumn> spec = ParseColumnSpec(shape.spec);
    auto* grid = LatexAdd<CMlMatrix>(parent, a, static_cast<int>(rows.size()), static_cast<int>(columns),
                                     shape.vertical, shape.horizontal);
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string_view row = trimmed(rows[r]);
        if (StartsWith(row, "\\hline")) row = row.substr(6);
        const bool lineBelow = r + 1 < rows.size() && StartsWith(trimmed(rows[r + 1]), "\\hline");
        const std::vector<std::string_view> cells = GetArrayCol(row, 0);
        WarnExtraCells(cells.size(), columns, r);
        // A row shorter than the first leaves its remaining boxes without content or properties.
        for (size_t c = 0; c < columns && c < cells.size(); ++c) {
            const int ri = static_cast<int>(r), ci = static_cast<int>(c);
            if (!ReadContent(cells[c], a, grid->GetElementBox(ri, ci), mode, true, false)) return false;
            int align = shape.cellHorizontal;
            bool barRight = false;
            if (shape.useSpec) {
                // The columns come from the cells, not from the specification, so the
                // specification may be the shorter: with "{l}" and "a&b" the second column is
                // centred and has no bar.
                align = c < spec.size() ? spec[c].align : kAlignCentre;
                barRight = c < spec.size() && spec[c].barRight;
            }
            grid->SetProperty(ri, ci, shape.vertical, align, lineBelow, barRight);
        }
    }
    return true;
}

bool CMlLatex::ReadArray(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode,
                         bool pile) {
    const std::string_view option = c.options.empty() ? std::string_view("c") : c.options[0];
    GridShape shape;
    shape.vertical = option == "t" ? kVerticalTop : option == "b" ? kVerticalBottom : kVerticalCentre;
    shape.spec = Argument(c, 0);
    shape.useSpec = true;
    // Leading bars are passed over to find the first letter, so "|r|c|" aligns the whole to the
    // right. A specification of bars alone, or an empty one, is centred.
    const size_t letter = shape.spec.find_first_not_of('|');
    shape.horizontal = letter == std::string::npos ? kAlignCentre : AlignCode(shape.spec[letter]);
    const std::vector<std::string_view> rows = GetArrayRow(Argument(c, 1), 0);
    // An environment with nothing in it sets nothing, as TeX sets it.
    if (rows.empty()) return true;
    return ReadGrid(rows, shape, a, parent, mode, pile);
}

// The arguments are the rows already, so nothing is cut into rows here; ReadGrid still cuts each
// into cells.
bool CMlLatex::ReadArrayCR(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode,
                           bool pile) {
    if (c.arguments.empty()) return true;
    GridShape shape;
    shape.vertical = kVerticalCentre;
    shape.horizontal = kAlignLeft;
    shape.cellHorizontal = kAlignCentre;
    return ReadGrid(c.arguments, shape, a, parent, mode, pile);
}

// The first row decides the alignment of the whole. In the gathered kind "\hfill" pushes the line
// away from its side: in front it means right, at the end left. In the other kinds a leading "&"
// means left and its absence right.
bool CMlLatex::ReadGather(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode,
                          bool pile) {
    const std::vector<std::string_view> rows = GetArrayRow(Argument(c, 0), 0);
    if (rows.empty()) return true;
    const bool gathered = c.kind == LK_GATHERED;
    const std::string_view first = RemoveBlank(rows[0]);
    int f;
    if (gathered)
        f = StartsWith(first, "\\hfill")                      ? kAlignRight
            : first.size() >= 6 && EndsWith(first, "\\hfill") ? kAlignLeft
                                                              : kAlignCentre;
    else
        f = StartsWith(first, "&") ? kAlignLeft : kAlignRight;
    // The leading "&" is skipped as prepared() strips it below, so "&=b" counts as one column and
    // not as two with an empty first.
    const size_t columns = GetArrayCol(first, !gathered && StartsWith(first, "&") ? 1 : 0).size();
    if (!CheckGridSize(rows.size(), columns, "CMlLatex::ReadArray")) return false;

    // Removes the mark that only served to choose the alignment, so that it is not read as content
    // or as a cell separator.
    auto prepared = [gathered](std::string_view raw) {
        std::string_view row = RemoveBlank(raw);
        if (gathered && row.size() >= 6) {
            if (StartsWith(row, "\\hfill"))
                row = row.substr(6);
            else if (EndsWith(row, "\\hfill"))
                row = row.substr(0, row.size() - 6);
        } else if (!gathered && StartsWith(row, "&")) {
            row = row.substr(1);
        }
        return row;
    };
    if (columns == 1 && rows.size() >= 2 && pile) {
        auto* lines = LatexAdd<CMlMultiLine>(parent, CMlAttribute(), kVerticalCentre, f, static_cast<int>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i)
            if (!ReadContent(prepared(rows[i]), a, lines->m_lineBoxes[i], mode, true, false)) return false;
        return true;
    }
    auto* grid =
        LatexAdd<CMlMatrix>(parent, a, static_cast<int>(rows.size()), static_cast<int>(columns), kVerticalCentre, f);
    std::vector<std::string_view> prepare;
    for (const std::string_view row : rows) prepare.push_back(prepared(row));
    return ReadCentredCells(prepare, columns, a, grid, mode);
}

// The fence is built before the rows are looked at, and its inner box takes the place of the
// parent for the grid.
bool CMlLatex::ReadMatrix(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode) {
    const MatrixFence* fence = nullptr;
    for (const MatrixFence& row : kMatrixFences)
        if (c.name == row.begin) fence = &row;
    if (!fence) {
        SetMlError(ML_ERR_LATEX_FORMAT, "CMlLatex::ReadMatrix");
        return false;
    }
    CMlTemplate* target = parent;
    if (fence->templateKind >= 0)
        target = LatexAdd<CMlFence>(parent, a, fence->templateKind, fence->left, fence->right)->m_pBox;
    const std::vector<std::string_view> rows = GetArrayRow(Argument(c, 0), 0);
    // An empty matrix is its brackets alone ("()"), as TeX sets it.
    if (rows.empty()) return true;
    const size_t columns = GetArrayCol(RemoveBlank(rows[0]), 0).size();
    if (!CheckGridSize(rows.size(), columns, "CMlLatex::ReadMatrix")) return false;
    auto* grid = LatexAdd<CMlMatrix>(target, a, static_cast<int>(rows.size()), static_cast<int>(columns),
                                     kVerticalCentre, kAlignCentre);
    std::vector<std::string_view> trimmed;
    for (const std::string_view row : rows) trimmed.push_back(RemoveBlank(row));
    return ReadCentredCells(trimmed, columns, a, grid, mode);
}

// The grid must have been made with at least this many rows and columns, as the indices go to it
// directly. Rows come in already trimmed and stripped by the callers. Each cell filled here is
// centred, whatever alignment the grid as a whole was given.
bool CMlLatex::ReadCentredCells(const std::vector<std::string_view>& rows, size_t columns, const CMlAttribute& a,
                                CMlMatrix* grid, int mode) {
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string_view> cells = GetArrayCol(rows[r], 0);
        WarnExtraCells(cells.size(), columns, r);
        for (size_t col = 0; col < columns && col < cells.size(); ++col) {
            const int ri = static_cast<int>(r), ci = static_cast<int>(col);
            if (!ReadContent(cells[col], a, grid->GetElementBox(ri, ci), mode, true, false)) return false;
            grid->SetProperty(ri, ci, kVerticalCentre, kAlignCentre, false, false);
        }
    }
    return true;
}

// Unlike the other environments, an empty body is an error here. Braces around the body are taken
// off first.
bool CMlLatex::ReadAlign(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int) {
    std::string_view argument = RemoveBlank(Argument(c, 0));
    if (!argument.empty() && argument[0] == '{') {
        size_t pos = 0;
        argument = GetInside(2, argument, pos);
    }
    if (argument.empty()) {
        SetMlError(ML_ERR_LATEX_FORMAT, "CMlLatex::ReadAlign");
        return false;
    }
    const Commands list = GetArrayOfCommands(argument);
    size_t rows = 1;
    // The grid needs its size before it is filled, so the breaks are counted in a pass of their
    // own: "x\crcr y" has one break and two rows. The second pass raises row once per break, so it
    // ends at rows - 1 and stays inside the grid.
    for (const st_latexconvertcommand& command : list) rows += command.name == "\\crcr" ? 1 : 0;
    if (!CheckGridSize(rows, 1, "CMlLatex::ReadAlign")) return false;
    auto* grid = LatexAdd<CMlMatrix>(parent, a, static_cast<int>(rows), 1, kVerticalCentre, kAlignCentre);
    int row = 0;
    for (const st_latexconvertcommand& command : list) {
        if (command.name == "\\crcr") {
            ++row;
            continue;
        }
        // Each command starts from a fresh state with the attributes of the environment, while
        // commands between two breaks go into the same box.
        ContentState state(a);
        state.count = 1;
        if (!ReadCommand(command, state, grid->GetElementBox(row, 0), nullptr, nullptr)) return false;
    }
    return true;
}
