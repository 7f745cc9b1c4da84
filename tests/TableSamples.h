#pragma once
// Tables of marked cells in each text format, for the tests of tables larger
// than a matrix holds: every cell holds a number no other cell's text holds,
// so that a test can find each cell in what a reader made of the table.
#include <string>

namespace tablesample {

// The mark of the cell in row r and column c (from 0).
inline std::string Mark(int r, int c) { return std::to_string(1000 + r * 100 + c); }

// A LaTeX environment of rows x columns marked cells, between `head` and
// `tail` ("$\\begin{pmatrix}", "\\end{pmatrix}$"); `before` stands before
// every cell but the first of a row.
inline std::string LatexTable(const std::string& head, const std::string& tail, int rows, int columns,
                              const std::string& before = "") {
    std::string s = head;
    for (int r = 0; r < rows; ++r) {
        if (r) s += "\\\\";
        for (int c = 0; c < columns; ++c) s += (c ? "&" + before : std::string()) + Mark(r, c);
    }
    return s + tail;
}

// An mtable of rows x columns marked cells (without its math element).
inline std::string MathMLTable(int rows, int columns) {
    std::string s = "<mtable>";
    for (int r = 0; r < rows; ++r) {
        s += "<mtr>";
        for (int c = 0; c < columns; ++c) s += "<mtd><mn>" + Mark(r, c) + "</mn></mtd>";
        s += "</mtr>";
    }
    return s + "</mtable>";
}

inline std::string AsciiMathTable(int rows, int columns) {
    std::string s = "[";
    for (int r = 0; r < rows; ++r) {
        s += r ? ",[" : "[";
        for (int c = 0; c < columns; ++c) s += (c ? "," : "") + Mark(r, c);
        s += "]";
    }
    return s + "]";
}

inline std::string SpokenTable(int rows, int columns) {
    std::string s = "table " + std::to_string(rows) + " by " + std::to_string(columns);
    for (int r = 0; r < rows; ++r) {
        s += " row " + std::to_string(r + 1);
        for (int c = 0; c < columns; ++c) s += " column " + std::to_string(c + 1) + " " + Mark(r, c);
    }
    return s + " end table";
}

} // namespace tablesample
