// A table with more rows or columns than a matrix of the document holds (32
// of each) keeps every cell in its place, through every reader of a format
// that has such tables: it comes in as a matrix whose cells hold the pieces
// of at most 32 x 32 cells, the reader says so, and the editor loads it,
// saves it and loads it again.  MathType data, whose matrices are smaller,
// refuses a larger one by name.
#include "MeaningUtil.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

#include "tests/TableSamples.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class LargeMatrix : public ::testing::Test {
protected:
    void SetUp() override { CEqn::Initial_SymbolTbl_Hash(); }
};

using Grid = std::vector<std::vector<std::string>>;

// The characters under a node, in order (a symbol as '#' and its number).
void AppendText(const CEq* n, std::string& out) {
    for (; n; n = n->m_Next) {
        if (n->m_Type == EQ_CHAR)
            out += n->m_SubType == EQCHAR_SYMBOL ? "#" + std::to_string(n->m_Code) + " "
                                                 : std::string(1, char(n->m_Code & 0xFF));
        AppendText(n->m_Child, out);
    }
}

bool IsMatrix(const CEq* n) { return n && n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_MATRIX; }

// The first matrix in the tree, in reading order.
CEq* FirstMatrix(CEq* n) {
    for (; n; n = n->m_Next) {
        if (IsMatrix(n)) return n;
        if (CEq* found = FirstMatrix(n->m_Child)) return found;
    }
    return nullptr;
}

// The cell boxes of a matrix, by row and column.
std::vector<std::vector<CEq*>> Cells(CEq* matrix) {
    MATRIX_INFO* mi = matrix->GetMatrixInfo();
    std::vector<std::vector<CEq*>> cells(mi->m_Rows, std::vector<CEq*>(mi->m_Columns, nullptr));
    int c = 0;
    for (CEq* column = matrix->m_Child; column; column = column->m_Next, ++c) {
        int r = 0;
        for (CEq* cell = column->m_Child; cell; cell = cell->m_Next, ++r)
            if (r < mi->m_Rows && c < mi->m_Columns) cells[r][c] = cell;
    }
    return cells;
}

// The cells' texts of the table a matrix stands for.  A matrix whose every
// cell holds one matrix and nothing else is a matrix of pieces: its table is
// theirs, side by side and one under another.
Grid Table(CEq* matrix) {
    const auto cells = Cells(matrix);
    bool pieces = !cells.empty();
    for (const auto& row : cells)
        for (CEq* cell : row) pieces = pieces && cell && IsMatrix(cell->m_Child) && !cell->m_Child->m_Next;
    Grid table;
    for (const auto& row : cells) {
        if (!pieces) {
            std::vector<std::string> texts;
            for (CEq* cell : row) {
                std::string text;
                if (cell) AppendText(cell->m_Child, text);
                texts.push_back(text);
            }
            table.push_back(texts);
            continue;
        }
        Grid band;
        for (CEq* cell : row) {
            const Grid piece = Table(cell->m_Child);
            if (band.empty()) band.resize(piece.size());
            EXPECT_EQ(piece.size(), band.size()) << "the pieces of one band have as many rows";
            for (size_t r = 0; r < piece.size() && r < band.size(); ++r)
                band[r].insert(band[r].end(), piece[r].begin(), piece[r].end());
        }
        table.insert(table.end(), band.begin(), band.end());
    }
    return table;
}

// Every matrix of the tree holds at most 32 rows and 32 columns.
bool EveryMatrixFits(CEq* n) {
    for (; n; n = n->m_Next) {
        if (IsMatrix(n) &&
            (n->GetMatrixInfo()->m_Rows > EQ_MATRIX_MAX || n->GetMatrixInfo()->m_Columns > EQ_MATRIX_MAX))
            return false;
        if (!EveryMatrixFits(n->m_Child)) return false;
    }
    return true;
}

using tablesample::AsciiMathTable;
using tablesample::LatexTable;
using tablesample::Mark;
using tablesample::SpokenTable;

std::string MathMLTable(int rows, int columns) { return meaning::Math(tablesample::MathMLTable(rows, columns)); }

std::string MtefTable(int rows, int columns) {
    return meaning::QnfOfMtef5([&](mtefgen::Mtef5& m) {
        m.Matrix(rows, columns);
        // MTEF keeps the cells row by row.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) m.Line().Digits(Mark(r, c)).End();
        m.End();
    });
}

TEST_F(LargeMatrix, EveryCellStaysInItsPlaceThroughEveryReader) {
    const struct {
        const char* what;
        std::function<std::string()> qnf; // the reader's QNF
        int rows, columns;
    } cases[] = {
        {"LaTeX matrix, 33 rows",
         [] { return meaning::QnfOfLatex(LatexTable("$\\begin{matrix}", "\\end{matrix}$", 33, 1)); }, 33, 1},
        {"LaTeX matrix, a row of 40",
         [] { return meaning::QnfOfLatex(LatexTable("$\\begin{matrix}", "\\end{matrix}$", 1, 40)); }, 1, 40},
        {"LaTeX pmatrix, 33 x 2",
         [] { return meaning::QnfOfLatex(LatexTable("$\\begin{pmatrix}", "\\end{pmatrix}$", 33, 2)); }, 33, 2},
        {"LaTeX cases, 40 rows",
         [] { return meaning::QnfOfLatex(LatexTable("$\\begin{cases}", "\\end{cases}$", 40, 2)); }, 40, 2},
        {"LaTeX aligned, 40 rows",
         [] { return meaning::QnfOfLatex(LatexTable("$\\begin{aligned}", "\\end{aligned}$", 40, 2)); }, 40, 2},
        {"LaTeX array, 70 x 40",
         [] {
             return meaning::QnfOfLatex(
                 LatexTable("$\\begin{array}{" + std::string(40, 'c') + "}", "\\end{array}$", 70, 40));
         },
         70, 40},
        {"AsciiMath, 40 rows", [] { return meaning::QnfOfAsciiMath(AsciiMathTable(40, 1)); }, 40, 1},
        {"MathML, 40 x 2", [] { return meaning::QnfOfMathML(MathMLTable(40, 2)); }, 40, 2},
        {"MathML, 40 x 40", [] { return meaning::QnfOfMathML(MathMLTable(40, 40)); }, 40, 40},
        {"MathML, 1000 x 2 (the most a reader takes)", [] { return meaning::QnfOfMathML(MathMLTable(1000, 2)); }, 1000,
         2},
        {"spoken text, 40 rows", [] { return meaning::QnfOfSpeech(SpokenTable(40, 1)); }, 40, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string qnf = c.qnf();
        ASSERT_EQ(qnf.rfind("ERR", 0), std::string::npos) << qnf;
        EXPECT_NE(meaning::Warnings().find("A matrix holds at most 32 rows and 32 columns"), std::string::npos)
            << meaning::Warnings();
        // Loaded, saved and loaded again: the same table.
        CEqn first;
        CEq* root = first.eq_load(qnf, EQSIZE(0));
        ASSERT_NE(root, nullptr) << qnf.substr(0, 400);
        first.SetContent(root, 0);
        const std::string saved = first.eq_save_all_text();
        CEqn second;
        CEq* again = second.eq_load(saved, EQSIZE(0));
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(EveryMatrixFits(again));
        CEq* matrix = FirstMatrix(again);
        ASSERT_NE(matrix, nullptr);
        // Cut only where it does not fit, in pieces of 32.
        EXPECT_EQ(matrix->GetMatrixInfo()->m_Rows, c.rows > EQ_MATRIX_MAX ? (c.rows + 31) / 32 : 1);
        EXPECT_EQ(matrix->GetMatrixInfo()->m_Columns, c.columns > EQ_MATRIX_MAX ? (c.columns + 31) / 32 : 1);
        const Grid table = Table(matrix);
        ASSERT_EQ(int(table.size()), c.rows);
        for (int r = 0; r < c.rows; ++r) {
            ASSERT_EQ(int(table[r].size()), c.columns) << "row " << r;
            for (int col = 0; col < c.columns; ++col)
                ASSERT_NE(table[r][col].find(Mark(r, col)), std::string::npos)
                    << "row " << r << " column " << col << ": " << table[r][col];
        }
        eq_dispose_all(again);
    }
}

// A table that fits stays one matrix, without a word.
TEST_F(LargeMatrix, ATableThatFitsStaysOneMatrix) {
    for (const auto& [rows, columns] : {std::pair{32, 2}, std::pair{2, 32}, std::pair{32, 32}}) {
        const std::string qnf = meaning::QnfOfMathML(MathMLTable(rows, columns));
        EXPECT_EQ(meaning::Warnings().find("A matrix holds"), std::string::npos) << meaning::Warnings();
        CEqn e;
        CEq* root = e.eq_load(qnf, EQSIZE(0));
        ASSERT_NE(root, nullptr);
        CEq* matrix = FirstMatrix(root);
        ASSERT_NE(matrix, nullptr);
        EXPECT_EQ(matrix->GetMatrixInfo()->m_Rows, rows);
        EXPECT_EQ(matrix->GetMatrixInfo()->m_Columns, columns);
        eq_dispose_all(root);
    }
}

// Rules of a large table: one between two rows of a piece stays there; one
// between two pieces is the outer matrix's rule between the cells that hold
// them.
TEST_F(LargeMatrix, RulesStayBetweenTheirRows) {
    std::string latex = "$\\begin{array}{c}";
    for (int r = 0; r < 40; ++r) {
        if (r) latex += "\\\\";
        if (r == 1 || r == 32) latex += "\\hline ";
        latex += Mark(r, 0);
    }
    latex += "\\end{array}$";
    const std::string qnf = meaning::QnfOfLatex(latex);
    CEqn e;
    CEq* root = e.eq_load(qnf, EQSIZE(0));
    ASSERT_NE(root, nullptr) << qnf;
    CEq* outer = FirstMatrix(root);
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->GetMatrixInfo()->m_Rows, 2);
    EXPECT_NE(outer->GetMatrixInfo()->m_RowLine[0].m_Line, nullptr) << "the rule between the pieces";
    const auto cells = Cells(outer);
    CEq* top = cells[0][0]->m_Child;
    ASSERT_TRUE(IsMatrix(top));
    EXPECT_NE(top->GetMatrixInfo()->m_RowLine[0].m_Line, nullptr) << "the rule under the first row";
    for (int i = 1; i < 31; ++i) EXPECT_EQ(top->GetMatrixInfo()->m_RowLine[i].m_Line, nullptr) << i;
    eq_dispose_all(root);
}

// MathType makes matrices of at most 31 rows and columns: one it did not
// make is refused as damaged data, and the refusal names the limit.
TEST_F(LargeMatrix, MathTypeDataWithALargerMatrixIsRefusedByName) {
    EXPECT_EQ(MtefTable(31, 2).rfind("ERR", 0), std::string::npos);
    for (const auto& [rows, columns] : {std::pair{40, 2}, std::pair{2, 40}}) {
        EXPECT_EQ(MtefTable(rows, columns).rfind("ERR 15", 0), 0u);
        EXPECT_EQ(CMlSingleton<CMlError>::GetInstance()->UserText(),
                  "Illegal MTEF format: a matrix has more than 31 rows or columns");
    }
}

// QNF text from elsewhere with a matrix larger than the format holds (no
// program of ours writes one) is read as the readers of the other formats
// read such a table: every cell in its place, in pieces of at most 32; the
// load says so.  Larger than 32 pieces each way, it is left out, said too.
TEST_F(LargeMatrix, QnfTextWithAMatrixTooLargeIsReadInPieces) {
    auto text = [](int rows, int columns) {
        std::string body;
        for (int c = 0; c < columns; ++c) {
            body += "\\R(0,1){";
            for (int r = 0; r < rows; ++r) body += "\\B{\\C(" + Mark(r, c) + ")}";
            body += "}";
        }
        return "\\INFORMATION\r{\r\\VER(9.33)\r}\r\\CONTENT\r{\r\\B{\\C(a)\\T(47," + std::to_string(rows) + "," +
               std::to_string(columns) + ",0,1){\\HL(23,0,0,0)" + body + "}\\C(b)}\r}\r";
    };
    for (const auto& [rows, columns] : {std::pair{33, 1}, std::pair{2, 40}, std::pair{70, 33}}) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
        CEqn e;
        CEq* root = e.eq_load(text(rows, columns), EQSIZE(0));
        ASSERT_NE(root, nullptr);
        EXPECT_NE(CEqn::LastLoadNotes().find("It was read as pieces of at most 32 in a matrix, without its rules."),
                  std::string::npos)
            << CEqn::LastLoadNotes();
        EXPECT_TRUE(EveryMatrixFits(root));
        CEq* matrix = FirstMatrix(root);
        ASSERT_NE(matrix, nullptr);
        const Grid table = Table(matrix);
        ASSERT_EQ(int(table.size()), rows);
        for (int r = 0; r < rows; ++r) {
            ASSERT_EQ(int(table[r].size()), columns);
            for (int c = 0; c < columns; ++c) ASSERT_EQ(table[r][c], Mark(r, c)) << r << "," << c;
        }
        // What is around the matrix stays.
        std::string all;
        AppendText(root, all);
        EXPECT_EQ(all.front(), 'a');
        EXPECT_EQ(all.back(), 'b');
        // Saved, it is a text every reader of QNF takes.
        e.SetContent(root, 0);
        CEqn again;
        CEq* reloaded = again.eq_load(e.eq_save_all_text(), EQSIZE(0));
        ASSERT_NE(reloaded, nullptr);
        EXPECT_TRUE(CEqn::LastLoadNotes().empty()) << CEqn::LastLoadNotes();
        EXPECT_EQ(Table(FirstMatrix(reloaded)), table);
        eq_dispose_all(reloaded);
    }
    // Larger than 32 pieces each way, or with columns short of cells (which
    // the load does not make up): left out, and said.
    std::string shortColumns = text(40, 1);
    shortColumns.replace(shortColumns.find("\\B{\\C(" + Mark(39, 0) + ")}"), ("\\B{\\C(" + Mark(39, 0) + ")}").size(),
                         "");
    for (const std::string& refused : {text(1025, 1), shortColumns}) {
        CEqn e;
        CEq* root = e.eq_load(refused, EQSIZE(0));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(FirstMatrix(root), nullptr);
        EXPECT_NE(CEqn::LastLoadNotes().find("is more than a matrix holds. It was left out"), std::string::npos)
            << CEqn::LastLoadNotes();
        eq_dispose_all(root);
    }
}

} // namespace
