// Template forms and stretchy-shape forms of QNF: the parameters that follow
// each kind and the items of each template body.
#include "model/QnfForms.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/QnfReader.h"
#include "model/QnfText.h"
#include "model/TemplateBuilders.h"

namespace qnf {

namespace {

enum WriteRule { W1 = 1, W2, W3, W4, W5, W6, W7 };
enum ReadRule { R1 = 1, R2, R3, R4, R5, R6, R7 };

// One item of a template body.
//   type 'B' slot (a \B of box kind `box`, or an \M), 'O' operator slot (a \B
//   of kind 4 at y, or an \M at S), 'V' stretchy shape, 'I' integral or
//   shape, 'L' large operator or shape, 'A' accent, 'W' wide symbol.
//   size 'S' the given level, 's' its script level, 'y' its symbol level,
//   '0' full size.
struct Item {
    char type;
    uint8_t box;
    char size;
};

struct Form {
    EQTEMP kind;
    WriteRule write;
    ReadRule read;
    const char* items; // triples: type, box kind digit, size code
};

// The form of each template kind.
constexpr Form kForms[] = {
    {EQTEMP_LEFT_RIGHT, W1, R1, "B0SV00V00"},
    {EQTEMP_LEFT, W1, R1, "B0SV00"},
    {EQTEMP_RIGHT, W1, R1, "B0SV00"},
    {EQTEMP_UPPER_HORIZONTAL, W2, R2, "B0SB1sV0S"},
    {EQTEMP_LOWER_HORIZONTAL, W2, R2, "B0SB1sV0S"},
    {EQTEMP_MID, W1, R2, "B0SB0SV0S"},
    {EQTEMP_VERTICAL_FRACTION, W3, R3, "B0SB0SV00"},
    {EQTEMP_SCRIPT_VERTICAL_FRACTION, W3, R3, "B1sB2sV0S"},
    {EQTEMP_DIAGONAL_FRACTION, W3, R3, "B0SB0SV0S"},
    {EQTEMP_SCRIPT_DIAGONAL_FRACTION, W3, R3, "B1sB1sV0s"},
    {EQTEMP_SLASH_FRACTION, W3, R3, "B0SB0SV0S"},
    {EQTEMP_SQRT, W4, R4, "B0SV0S"},
    {EQTEMP_ROOT_OF, W4, R4, "B0SB1sV0S"},
    {EQTEMP_DIVISION, W3, R3, "B0SV0S"},
    {EQTEMP_DIVISION_QUOTIENT, W3, R3, "B0SB0SV0S"},
    {EQTEMP_SUB_SUPER, W5, R5, "B1sB2s"},
    {EQTEMP_SUB, W5, R5, "B1s"},
    {EQTEMP_SUPER, W5, R5, "B2s"},
    {EQTEMP_LSUB_LSUPER, W5, R5, "B1sB2s"},
    {EQTEMP_LSUB, W5, R5, "B1s"},
    {EQTEMP_LSUPER, W5, R5, "B2s"},
    {EQTEMP_UNDER_OVER_SCRIPT, W6, R6, "B0SB1sB2s"},
    {EQTEMP_UNDER_SCRIPT, W6, R6, "B0SB1s"},
    {EQTEMP_OVER_SCRIPT, W6, R6, "B0SB2s"},
    {EQTEMP_OP_SUB_SUPER, W6, R6, "O4yB1sB2s"},
    {EQTEMP_OP_SUB, W6, R6, "O4yB1s"},
    {EQTEMP_OP_SUPER, W6, R6, "O4yB2s"},
    {EQTEMP_OP_UNDER_OVER, W6, R6, "O4yB1sB2s"},
    {EQTEMP_OP_UNDER, W6, R6, "O4yB1s"},
    {EQTEMP_OP_OVER, W6, R6, "O4yB2s"},
    {EQTEMP_INT_BOX, W4, R3, "B0SI0y"},
    {EQTEMP_INT_SUB_BOX, W4, R3, "B0SB1sI0y"},
    {EQTEMP_INT_SUB_SUPER_BOX, W4, R3, "B0SB1sB2sI0y"},
    {EQTEMP_INT_UNDER_BOX, W4, R3, "B0SB1sI0y"},
    {EQTEMP_INT_UNDER_OVER_BOX, W4, R3, "B0SB1sB2sI0y"},
    {EQTEMP_OP_BOX, W4, R3, "B0SL0y"},
    {EQTEMP_OP_SUB_BOX, W4, R3, "B0SB1sL0y"},
    {EQTEMP_OP_SUB_SUPER_BOX, W4, R3, "B0SB1sB2sL0y"},
    {EQTEMP_OP_UNDER_BOX, W4, R3, "B0SB1sL0y"},
    {EQTEMP_OP_UNDER_OVER_BOX, W4, R3, "B0SB1sB2sL0y"},
    {EQTEMP_LONGARROW_UNDER_OVER, W6, R6, "B1sB2sV0S"},
    {EQTEMP_LONGARROW_UNDER, W6, R6, "B1sV0S"},
    {EQTEMP_LONGARROW_OVER, W6, R6, "B2sV0S"},
    {EQTEMP_UNDERARROW, W3, R3, "B0SV0S"},
    {EQTEMP_OVERARROW, W3, R3, "B0SV0S"},
    {EQTEMP_UNDER, W2, R2, "B0SV0S"},
    {EQTEMP_OVER, W2, R2, "B0SV0S"},
    {EQTEMP_MATRIX, W7, R7, ""},
    {EQTEMP_LEFT_ACCENT, W6, R6, "B0SA0S"},
    {EQTEMP_UPPER_ACCENT, W6, R6, "B0SA0S"},
    {EQTEMP_RIGHT_ACCENT, W6, R6, "B0SA0S"},
    {EQTEMP_MULTILINE, W6, R6, "B0S"},
    {EQTEMP_BUILDREL, W6, R6, "B0SB0S"},
    {EQTEMP_WIDE, W6, R6, "B0SW0S"},
    {EQTEMP_RDIVISION, W3, R3, "B0SV0S"},
    {EQTEMP_RDIVISION_QUOTIENT, W3, R3, "B0SB0SV0S"},
    {EQTEMP_NEGATE, W6, R6, "B0SV0S"},
    {EQTEMP_BOX, W3, R3, "B0SV0S"},
    {EQTEMP_SLOT_FULL, W6, R6, "B0S"},
    {EQTEMP_SLOT_SYMBOL, W6, R6, "M4y"},
    {EQTEMP_ANGLE_DIVISION, W3, R3, "B0SV0S"},
    {EQTEMP_RSQRT, W4, R4, "B0SV0S"},
    {EQTEMP_RROOT_OF, W4, R4, "B0SB1sV0S"},
    {EQTEMP_CENTERARROW, W3, R3, "B0SV0S"},
};
static_assert(kind_rows_in_order(kForms, EQTEMP_COUNT), "one form per template kind, in kind order");

template <class... Values>
ParamList list(Values... values) {
    static_assert(sizeof...(Values) <= ParamList::kMax);
    ParamList l;
    ((l.value[l.count++] = static_cast<long long>(values)), ...);
    return l;
}

[[gnu::always_inline]] inline bool value(std::span<const std::string_view> p, size_t i, long long lo, long long hi,
                                        long long& out) {
    if (i >= p.size()) return false; // a blank parameter is no number
    long long v;
    if (!read_long(p[i], v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

EQSIZE level(char code, EQSIZE S) {
    switch (code) {
    case 's': return CEqn::eq_size_script(S);
    case 'y': return CEqn::eq_size_symbol(S);
    case '0': return 0;
    default: return S;
    }
}

// Reads one body item; null when the item is missing or not the one expected.
CEq* read_item(Reader& r, const Item& it, EQSIZE S) {
    const EQSIZE z = level(it.size, S);
    // The item as the editor writes it (a box, or the template's shape) is
    // taken without reading the command's name first.
    if (it.type == 'B' || it.type == 'O' || it.type == 'M') {
        if (r.take_short_command('B')) return r.eq_load_box(it.box, z);
    } else if (it.type == 'V') {
        if (r.take_short_command('V')) return r.eq_load_variable(z, true);
    }
    std::string_view name;
    r.skip_ws();
    if (!r.get_command(name)) return nullptr;
    switch (it.type) {
    case 'B':
        if (name == "\\B") return r.eq_load_box(it.box, z);
        if (name == "\\M") return r.eq_load_multibox(z);
        return nullptr;
    case 'O':
        if (name == "\\B") return r.eq_load_box(it.box, z);
        if (name == "\\M") return r.eq_load_multibox(S);
        return nullptr;
    case 'M':
        if (name == "\\B") return r.eq_load_box(it.box, z);
        if (name == "\\M") return r.eq_load_multibox(z);
        return nullptr;
    case 'V': return name == "\\V" ? r.eq_load_variable(z, true) : nullptr;
    case 'I':
        if (name == "\\I") return r.eq_load_integral(z);
        if (name == "\\V") return r.eq_load_variable(z, true);
        return nullptr;
    case 'L':
        if (name == "\\L") return r.eq_load_largeop(z);
        if (name == "\\V") return r.eq_load_variable(z, true);
        return nullptr;
    case 'A': return name == "\\A" ? r.eq_load_accent(z) : nullptr;
    case 'W': return name == "\\VS" ? r.eq_load_variable_symbol(z) : nullptr;
    }
    return nullptr;
}

// Reads the items of a body into the template; false on failure (the items
// already linked stay with the template, which the caller frees).
bool read_items(Reader& r, CEq* t, const char* items, EQSIZE S) {
    CEq* last = nullptr;
    // The items as they are linked, for the template's child index (a form
    // has a few; a longer chain leaves the index to the caller).
    constexpr unsigned kGathered = 8;
    CEq* gathered[kGathered];
    unsigned count = 0;
    uint32_t marks = 0;
    for (const char* at = items; at[0] && at[1] && at[2]; at += 3) {
        Item it{at[0], static_cast<uint8_t>(at[1] - '0'), at[2]};
        CEq* node = read_item(r, it, S);
        if (!node || r.failed) {
            free_chain(node);
            return false;
        }
        // Linked after the last item, every node of its chain taking the
        // template as its parent.
        if (!last)
            t->m_Child = node;
        else {
            last->m_Next = node;
            node->m_Prev = last;
        }
        for (;;) {
            node->m_Parent = t;
            if (count < kGathered) gathered[count] = node;
            ++count;
            marks += node->m_Type == EQ_ALIGN;
            if (!node->m_Next) break;
            node = node->m_Next;
        }
        last = node;
    }
    // As eq_reset_array makes it.
    if (count <= kGathered) {
        t->m_Array.Assign(gathered, count);
        if (marks || t->HasLineInfo()) t->EditLineInfo().alignCount = marks;
    }
    return true;
}

// Every column of a matrix holds one cell a row.  A column of a hand-made
// text that holds fewer cells gets empty ones, and a column that holds more
// makes the matrix that many rows high, so that no cell is left undrawn;
// the user is told.  False when a column holds more cells than a matrix has
// rows.
bool even_out_columns(CEq* matrix, EQSIZE S) {
    MATRIX_INFO* mi = matrix->GetMatrixInfo();
    int rows = mi->m_Rows;
    bool uneven = false;
    for (CEq* col = matrix->m_Child; col; col = col->m_Next) {
        int cells = 0;
        for (CEq* cell = col->m_Child; cell; cell = cell->m_Next) ++cells;
        if (cells != mi->m_Rows) uneven = true;
        rows = std::max(rows, cells);
    }
    if (!uneven) return true;
    if (rows > EQ_MATRIX_MAX) return false;
    for (CEq* col = matrix->m_Child; col; col = col->m_Next) {
        CEq* last = col->m_Child;
        int cells = last ? 1 : 0;
        for (; last && last->m_Next; last = last->m_Next) ++cells;
        for (; cells < rows; ++cells) {
            CEq* cell = eq_create_node_box(0);
            cell->m_Size = S;
            if (!last)
                eq_set_leaf(col, cell);
            else
                eq_set_append(last, cell);
            last = cell;
        }
        CEqn::eq_reset_array(col);
    }
    mi->m_Rows = static_cast<int16_t>(rows);
    note_left_out("A matrix whose columns held different numbers of cells was given empty cells, so that every "
                  "column holds every row.");
    return true;
}

CEq* load_matrix(Reader& r, const std::vector<std::string_view>& p, EQSIZE S) {
    if (p.size() < 5) return nullptr;
    long long R, C, V, H, F = 0;
    if (!value(p, 1, 1, EQ_MATRIX_MAX, R) || !value(p, 2, 1, EQ_MATRIX_MAX, C) || !value(p, 3, 0, 255, V) ||
        !value(p, 4, 0, 6, H))
        return nullptr;
    if (p.size() >= 6 && !value(p, 5, INT32_MIN, INT32_MAX, F)) return nullptr;
    CEq* t = eq_create_node_template(EQTEMP_MATRIX, false);
    t->m_Size = S;
    t->m_TempAlign = 0;
    MATRIX_INFO* mi = t->GetMatrixInfo();
    mi->m_Rows = static_cast<int16_t>(R);
    mi->m_Columns = static_cast<int16_t>(C);
    mi->m_AlignV = static_cast<uint32_t>(V);
    mi->m_AlignH = static_cast<uint32_t>(H);
    mi->m_EqualWidth = (F == 2 || F == 3) ? 1 : 0;
    mi->m_Option2 = (F == 1 || F == 3) ? 1 : 0;
    const double v = r.version();
    const bool swapped = v >= 2.09 && v < 3.8;
    CEq* last = nullptr;
    long long columns = 0;
    std::string storage;
    std::vector<std::string_view> lp;
    for (;;) {
        std::string_view name;
        r.skip_ws();
        if (r.failed) break;
        if (!r.get_command(name)) break;
        if (name == "\\HL" || name == "\\VL") {
            r.skip_ws();
            if (r.peek() != '(' || !r.get_parameters(lp, storage) || lp.size() < 4) goto fail;
            long long shape, index, from, to, color = 0;
            if (!value(lp, 0, 0, EQV_READABLE_COUNT - 1, shape) || !value(lp, 1, 0, EQ_MATRIX_MAX - 1, index) ||
                !value(lp, 2, INT16_MIN, INT16_MAX, from) || !value(lp, 3, INT16_MIN, INT16_MAX, to))
                goto fail;
            if (lp.size() >= 5 && !value(lp, 4, 0, UINT32_MAX, color)) goto fail;
            bool row = (name == "\\HL") != swapped;
            MATRIX_LINE& entry = row ? mi->m_RowLine.Edit(int(index)) : mi->m_ColLine.Edit(int(index));
            // The line keeps the shape it was written with (double, dotted ...).
            CEq* line = eq_create_node_variable(static_cast<EQVARIABLE>(shape), 0);
            line->m_Size = S;
            line->m_Parent = t;
            // A line without a colour of its own (no fifth number, or 0) takes
            // the matrix's; only a colour it names is carried over from the
            // document's colour list.
            uint32_t c = static_cast<uint32_t>(color);
            const int transferred = c ? r.ctx.read->colors.getTransferedColorIndex(c) : -1;
            if (transferred >= 0) c = static_cast<uint32_t>(transferred);
            line->m_Color = c;
            if (c) line->m_Flags |= EQF_COLOR;
            // A matrix holds one rule a boundary.  A second rule on a
            // boundary (a broken rule, written as its pieces) is joined to
            // the first: the rule spans both, in the later one's shape and
            // colour; where a gap lay between them it is ruled too, and the
            // user is told.
            if (entry.m_Line) {
                const long long oldFrom = entry.m_From, oldTo = entry.m_To;
                if (from > oldTo + 1 || oldFrom > to + 1)
                    note_left_out("Two rules with a gap between them on one boundary of a matrix were joined into "
                                  "one rule across the gap: a matrix holds one rule a boundary.");
                from = std::min(from, oldFrom);
                to = std::max(to, oldTo);
            }
            eq_dispose_all(entry.m_Line);
            entry.m_Line = line;
            entry.m_From = static_cast<int16_t>(from);
            entry.m_To = static_cast<int16_t>(to);
        } else if (name == "\\R") {
            if (++columns > C) goto fail;
            CEq* col = r.eq_load_rowbox(S);
            if (!col || r.failed) {
                eq_dispose_all(col);
                goto fail;
            }
            if (!last)
                eq_set_leaf(t, col);
            else
                eq_set_append(last, col);
            last = col;
        } else {
            goto fail;
        }
    }
    if (r.failed || columns != C) goto fail;
    if (!even_out_columns(t, S)) goto fail;
    return t;
fail:
    eq_dispose_all(t);
    return nullptr;
}

// A matrix node of rows x columns with the given alignment, without columns.
CEq* new_matrix(int rows, int columns, long long V, long long H, EQSIZE S) {
    CEq* t = eq_create_node_template(EQTEMP_MATRIX, false);
    t->m_Size = S;
    t->m_TempAlign = 0;
    MATRIX_INFO* mi = t->GetMatrixInfo();
    mi->m_Rows = static_cast<int16_t>(rows);
    mi->m_Columns = static_cast<int16_t>(columns);
    mi->m_AlignV = static_cast<uint32_t>(V);
    mi->m_AlignH = static_cast<uint32_t>(H);
    return t;
}

// A column of a matrix holding the given cell boxes, appended to `matrix`.
void add_column(CEq* matrix, uint32_t v, uint32_t h, EQSIZE S, const std::vector<CEq*>& cells) {
    CEq* column = eq_create_node();
    column->m_Type = EQ_ROWBOX;
    column->m_AlignV = v;
    column->m_AlignH = h;
    column->m_Size = S;
    CEq* last = nullptr;
    for (CEq* cell : cells) {
        if (!last)
            eq_set_leaf(column, cell);
        else
            eq_set_append(last, cell);
        last = cell;
    }
    CEqn::eq_reset_array(column);
    if (!matrix->m_Child)
        eq_set_leaf(matrix, column);
    else
        eq_set_append(matrix->m_Child, column);
}

std::string counted(long long n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// A matrix of more rows or columns than one holds (no program of ours
// writes one): its columns are read as usual and put, as the readers of
// the other formats put such a table, as pieces of at most EQ_MATRIX_MAX x
// EQ_MATRIX_MAX cells in the cells of one matrix, in their places.  Its
// rules are left out.  Null (and the text passed over) when it is larger
// than EQ_MATRIX_MAX pieces each way or its body cannot be read.
CEq* load_large_matrix(Reader& r, long long R, long long C, long long V, long long H, EQSIZE S) {
    constexpr long long kMost = EQ_MATRIX_MAX;
    if (R > kMost * kMost || C > kMost * kMost) return nullptr;
    std::vector<CEq*> columns;
    bool rules = false, read = true;
    std::string storage;
    std::vector<std::string_view> lp;
    for (;;) {
        std::string_view name;
        r.skip_ws();
        if (r.failed || !r.get_command(name)) break;
        if (name == "\\HL" || name == "\\VL") {
            r.skip_ws();
            if (r.peek() != '(' || !r.get_parameters(lp, storage)) {
                read = false;
                break;
            }
            rules = true;
        } else if (name == "\\R" && (long long)columns.size() < C) {
            CEq* column = r.eq_load_rowbox(S);
            if (!column || r.failed) {
                eq_dispose_all(column);
                read = false;
                break;
            }
            columns.push_back(column);
        } else {
            read = false;
            break;
        }
    }
    std::vector<std::vector<CEq*>> cells(columns.size());
    bool full = true;
    for (size_t c = 0; c < columns.size(); ++c) {
        // The column's cells, taken out of it; one too many is dropped.  A
        // column short of cells leaves the matrix out (what the text does
        // not hold is not made up).
        CEq* cell = columns[c]->m_Child;
        columns[c]->m_Child = nullptr;
        while (cell) {
            CEq* next = cell->m_Next;
            cell->m_Prev = cell->m_Next = nullptr;
            cell->m_Parent = nullptr;
            if ((long long)cells[c].size() < R)
                cells[c].push_back(cell);
            else
                eq_dispose_all(cell);
            cell = next;
        }
        full = full && (long long)cells[c].size() == R;
    }
    const bool whole = read && full && !r.failed && (long long)columns.size() == C;
    if (!whole) {
        for (auto& column : cells)
            for (CEq* cell : column) eq_dispose_all(cell);
        for (CEq* column : columns) eq_dispose_all(column);
        return nullptr;
    }
    const int outerRows = int((R + kMost - 1) / kMost), outerColumns = int((C + kMost - 1) / kMost);
    const int pieceRows = R > kMost ? int(kMost) : int(R), pieceColumns = C > kMost ? int(kMost) : int(C);
    CEq* outer = new_matrix(outerRows, outerColumns, V, H, S);
    for (int j = 0; j < outerColumns; ++j) {
        std::vector<CEq*> holders;
        for (int i = 0; i < outerRows; ++i) {
            const int r0 = i * pieceRows, r1 = std::min<int>(int(R), r0 + pieceRows);
            const int c0 = j * pieceColumns, c1 = std::min<int>(int(C), c0 + pieceColumns);
            CEq* piece = new_matrix(r1 - r0, c1 - c0, V, H, S);
            for (int c = c0; c < c1; ++c)
                add_column(piece, columns[c]->m_AlignV, columns[c]->m_AlignH, S,
                           std::vector<CEq*>(cells[c].begin() + r0, cells[c].begin() + r1));
            CEqn::eq_reset_array(piece);
            CEq* holder = eq_create_node_box(0);
            holder->m_Size = S;
            eq_set_leaf(holder, piece);
            CEqn::eq_reset_array(holder);
            holders.push_back(holder);
        }
        add_column(outer, uint32_t(V), uint32_t(H), S, holders);
    }
    for (CEq* column : columns) eq_dispose_all(column);
    note_left_out("A matrix of " + counted(R, "row") + " and " + counted(C, "column") +
                  " is more than a matrix holds (" + std::to_string(int(EQ_MATRIX_MAX)) +
                  " of each). It was read as pieces of at most " + std::to_string(int(EQ_MATRIX_MAX)) +
                  " in a matrix" + (rules ? ", without its rules." : "."));
    return outer;
}

} // namespace

ParamList template_params(CEq* n) {
    if (!n || n->m_Type != EQ_TEMPLATE || n->m_SubType >= EQTEMP_COUNT) throw kEqAssertException;
    const long long k = n->m_SubType;
    const long long A = static_cast<int32_t>(n->m_TempAlign);
    const long long B = n->m_TempParam;
    switch (kForms[k].write) {
    case W1: return B ? list(k, A, B) : list(k, A);
    case W2: return B ? list(k, A, B) : A ? list(k, A) : list(k);
    case W3: return A ? list(k, A) : list(k);
    case W4: return list(k, A);
    case W5: {
        const long long m = static_cast<int8_t>(n->m_TempAlign & 0xFF);
        return m == 0 ? list(k) : m == 5 ? list(k, 5, B) : list(k, m);
    }
    case W6: return list(k);
    case W7: {
        MATRIX_INFO* mi = n->GetMatrixInfo();
        const long long F = (mi->m_EqualWidth & 1) * 2 + (mi->m_Option2 & 1);
        return F ? list(k, mi->m_Rows, mi->m_Columns, mi->m_AlignV, mi->m_AlignH, F)
                 : list(k, mi->m_Rows, mi->m_Columns, mi->m_AlignV, mi->m_AlignH);
    }
    }
    throw kEqAssertException;
}

namespace {

// A template whose parameter list cannot be read is left out with its
// content: the load goes on, and says what it left.
CEq* left_out(long long kind, const std::vector<std::string_view>& p, size_t needed) {
    const bool missing = p.size() < needed || (needed >= 1 && is_blank(p[needed - 1]));
    note_left_out(missing ? "A template (kind " + std::to_string(kind) +
                                ") is incomplete: a number it needs is missing. It was left out with its content."
                          : "A template (kind " + std::to_string(kind) +
                                ") has a number that cannot be read. It was left out with its content.");
    return nullptr;
}

} // namespace

CEq* load_template(Reader& r, const std::vector<std::string_view>& p, EQTEMP kind, EQSIZE S) {
    if (kind >= EQTEMP_COUNT) return nullptr;
    const long long k = kind;
    const Form& form = kForms[k];
    if (form.read == R7) {
        CEq* matrix = load_matrix(r, p, S);
        if (!matrix && !r.failed && p.size() < 5) return left_out(k, p, 5);
        long long R = 0, C = 0, V = 0, H = 0;
        if (!matrix && !r.failed && value(p, 1, 1, INT32_MAX, R) && value(p, 2, 1, INT32_MAX, C) &&
            (R > EQ_MATRIX_MAX || C > EQ_MATRIX_MAX)) {
            if (value(p, 3, 0, 255, V) && value(p, 4, 0, 6, H)) matrix = load_large_matrix(r, R, C, V, H, S);
            if (!matrix)
                note_left_out("A matrix of " + counted(R, "row") + " and " + counted(C, "column") +
                              " is more than a matrix holds. It was left out with its content.");
        }
        return matrix;
    }
    long long A = 0, B = 0;
    const size_t count = p.size();
    switch (form.read) {
    case R1:
        if (count < 2 || !value(p, 1, INT32_MIN, UINT32_MAX, A)) return left_out(k, p, 2);
        if (count == 3 && !value(p, 2, INT32_MIN, INT32_MAX, B)) return left_out(k, p, 3);
        break;
    case R2:
        if (count >= 2 && !is_blank(p[1]) && !value(p, 1, INT32_MIN, UINT32_MAX, A)) return left_out(k, p, 2);
        if (count == 3 && !is_blank(p[2]) && !value(p, 2, INT32_MIN, INT32_MAX, B)) return left_out(k, p, 3);
        break;
    case R3:
        if (count == 2 && !is_blank(p[1]) && !value(p, 1, INT32_MIN, UINT32_MAX, A)) return left_out(k, p, 2);
        break;
    case R4:
        if (count < 2 || !value(p, 1, INT32_MIN, UINT32_MAX, A)) return left_out(k, p, 2);
        break;
    case R5:
        if (count >= 2) {
            long long m;
            if (!value(p, 1, INT32_MIN, INT32_MAX, m)) return left_out(k, p, 2);
            A = m & 0xFF;
            if (A == 5 && !value(p, 2, INT32_MIN, INT32_MAX, B)) return left_out(k, p, 3);
        }
        break;
    default: break;
    }
    CEq* t = eq_create_node_template(static_cast<EQTEMP>(k), false);
    t->m_Size = S;
    t->m_TempAlign = static_cast<uint32_t>(A);
    t->m_TempParam = static_cast<int16_t>(static_cast<uint16_t>(B & 0xFFFF));
    if (!read_items(r, t, form.items, S)) {
        eq_dispose_all(t);
        return nullptr;
    }
    return t;
}

ParamList variable_params(CEq* n) {
    if (!n || n->m_Type != EQ_VARIABLE || n->m_SubType >= EQV_COUNT) throw kEqAssertException;
    long long k = n->m_SubType;
    if (k == EQV_INTEGRAL || k == EQV_OINTEGRAL || k == EQV_OINT_ARROWL || k == EQV_OINT_ARROWR)
        return list(k, static_cast<int32_t>(n->m_Code));
    if (k == EQV_BOX) return list(k, n->m_ShapeStyle);
    return list(k);
}

CEq* load_variable(std::span<const std::string_view> p, EQSIZE size, bool inTemplate, bool* inPart) {
    long long k;
    if (!value(p, 0, 0, EQV_READABLE_COUNT - 1, k)) {
        // A template's shape of a kind this program has no drawing of (96 and
        // 97 among them, which other programs write) would take the template
        // and its content with it: the template keeps its content, its shape
        // drawn as the unknown-shape marker, as those kinds are drawn.
        long long other;
        if (!inTemplate || p.empty() || !parse_long(p[0], other)) return nullptr;
        note_left_out("A template's shape of kind " + std::to_string(other) +
                      " is not one this editor draws: it is held as the unknown shape, with the template's content.");
        k = EQV_UNKNOWN;
    }
    long long param = 0;
    const bool integral = k == EQV_INTEGRAL || k == EQV_OINTEGRAL || k == EQV_OINT_ARROWL || k == EQV_OINT_ARROWR;
    if (integral || k == EQV_BOX) {
        // A template's integral sign without its count (other programs
        // write \V(43)) has one sign, as a blank count says: refused, it
        // would take the template and what it holds with it.
        if (p.size() < 2 && !(integral && inTemplate)) return nullptr;
        param = integral ? 1 : 0;
        if (p.size() >= 2 && !is_blank(p[1])) {
            long long x;
            if (parse_long(p[1], x)) {
                // A count beyond the signs drawn keeps the integral and
                // what it holds, with the nearest count.
                if (integral && (x < 0 || x > 3)) {
                    x = x < 0 ? 1 : 3;
                    if (inPart) *inPart = true;
                }
                // A frame style the program does not draw is kept (it is
                // drawn as the marker of an unknown style), so that the
                // frame and its content stay; a number beyond 32 bits is
                // such a style too.
                if (!integral) x = x < INT32_MIN || x > UINT32_MAX ? BOXSTYLE_COUNT : static_cast<int32_t>(x);
                param = x;
            }
        }
    }
    CEq* v = eq_create_node_variable(static_cast<EQVARIABLE>(k), 0);
    if (integral) v->m_Code = static_cast<uint32_t>(param);
    if (k == EQV_BOX) v->m_ShapeStyle = static_cast<int32_t>(param);
    v->m_Size = size;
    return v;
}

} // namespace qnf
