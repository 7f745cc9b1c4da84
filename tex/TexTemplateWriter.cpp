// The TeX dialect writer's templates: fences, fractions, scripts, roots,
// decorations, large operators and matrices.
#include "tex/TexWriterClass.h"

namespace qntex::writer {

// Returns null when the shape has no spelling, which makes delimiter write its number. leftOfPair
// opens a second set of shape numbers that is accepted for the left fence of a pair and nowhere
// else.
const char* TexWriter::fence_delimiter(uint32_t shape, bool leftOfPair) {
    switch (shape) {
    case EQV_LPAREN: return "(";
    case EQV_RPAREN: return ")";
    case EQV_LBRACKET: return "[";
    case EQV_RBRACKET: return "]";
    case EQV_LBRACE: return "\\{";
    case EQV_RBRACE: return "\\}";
    case EQV_LANGLE: return "<";
    case EQV_RANGLE: return ">";
    case EQV_LFLOOR: return "\\lfloor";
    case EQV_RFLOOR: return "\\rfloor";
    case EQV_LCEIL: return "\\lceil";
    case EQV_RCEIL: return "\\rceil";
    case EQV_VLINE: return "|";
    // Both strokes share one spelling, so the written text does not tell a triple line from a
    // double one.
    case EQV_VDOUBLE_LINE:
    case EQV_VTRIPLE_LINE: return "\\|";
    case EQV_LBBRACKET: return "\\lbbracket";
    case EQV_RBBRACKET: return "\\rbbracket";
    case EQV_LOPENBRACKET: return "\\lopenbracket";
    case EQV_ROPENBRACKET: return "\\ropenbracket";
    default: break;
    }
    // Right fences and single fences stop here, so for them the numbers below end up as
    // "\\fenceshape" with the number.
    if (!leftOfPair) return nullptr;
    switch (shape) {
    case 63: return "\\lceil";
    case 64: return "\\rceil";
    case 65: return "\\lfloor";
    case 66: return "\\rfloor";
    case 67: return "[";
    case 68: return "]";
    default: return nullptr;
    }
}

// Writes what follows "\\left" or "\\right". TeX demands a delimiter in that place, so something
// is written in every case.
void TexWriter::delimiter(CEq* shape, bool leftOfPair) {
    if (!shape || shape->m_Type != EQ_VARIABLE) {
        // The period is TeX's empty delimiter; it keeps the pair complete when there is no fence
        // shape.
        put('.');
        return;
    }
    // The fallback adds a space after the number, so that digits at the start of the contents are
    // not read as part of it.
    if (const char* d = fence_delimiter(shape->m_SubType, leftOfPair))
        put(d);
    else
        numbered("\\fenceshape", static_cast<int>(shape->m_SubType)), put(' ');
}

// The caller supplies the three spellings, so one choice serves long arrows and arrows under or
// over a box. Null means either no shape or one that is not among these three arrows; callers test
// the shape again to tell the two apart.
const char* TexWriter::arrow_command(CEq* shape, const char* left, const char* right, const char* both) {
    if (!shape || shape->m_Type != EQ_VARIABLE) return nullptr;
    switch (shape->m_SubType) {
    case EQV_LEFTARROW: return left;
    case EQV_RIGHTARROW: return right;
    case EQV_LEFTRIGHTARROW: return both;
    default: return nullptr;
    }
}

// For an optional piece of text, such as the separator in tex_save_mid, which may be null.
void TexWriter::put_if(const char* s) {
    if (s) put(s);
}

// An arrow without a command of its own is written by number. With no shape at all nothing is
// written, and the caller's scripts still follow.
void TexWriter::long_arrow(CEq* shape) {
    if (const char* command = arrow_command(shape, "\\longleftarrow", "\\longrightarrow", "\\longleftrightarrow"))
        put(command);
    else if (shape && shape->m_Type == EQ_VARIABLE)
        numbered("\\longarrowshape", static_cast<int>(shape->m_SubType)), put(' ');
}

// command is the result of arrow_command, under_shape or over_shape and may be null; numberedForm
// is then used with the shape's number. The caller writes the decorated box afterwards.
void TexWriter::decoration(const char* command, const char* numberedForm, CEq* shape) {
    if (command)
        put(command);
    else if (shape && shape->m_Type == EQ_VARIABLE)
        numbered(numberedForm, static_cast<int>(shape->m_SubType)), put(' ');
}

// The operator symbol is kept as the template's last child, behind the slots. If that child is not
// a large symbol, no name is written.
void TexWriter::operator_name(CEq* t) {
    CEq* op = last_child(t);
    if (op && op->m_Type == EQ_LARGE_SYMBOL) put(symbol_name(op->m_SubType));
}

// What a slot means depends on the kind: S1 may be the contents, a denominator, a script or the
// body of an operator. The order of the calls in a case is therefore the order of the TeX syntax
// and often not that of the slots.
void TexWriter::tex_save_template(CEq* t) {
    CEq* S1 = child(t, 0);
    CEq* S2 = child(t, 1);
    CEq* S3 = child(t, 2);
    const uint32_t kind = t->m_SubType;
    switch (kind) {
    case EQTEMP_LEFT_RIGHT:
        put("\\left");
        // This is the one call that passes true, so the extra shape numbers of fence_delimiter
        // apply to this fence alone.
        delimiter(child(t, 1), true);
        tex_save_box(S1);
        put("\\right");
        delimiter(child(t, 2), false);
        break;
    case EQTEMP_LEFT:
        put("\\left");
        delimiter(child(t, 1), false);
        tex_save_box(S1);
        // TeX requires a "\\right" for each "\\left", so the open side gets the empty delimiter.
        put("\\right.");
        break;
    case EQTEMP_RIGHT:
        put("\\left.");
        tex_save_box(S1);
        put("\\right");
        // A template with a single fence keeps it in child 1 on either side; child 2 is used by
        // the pair alone.
        delimiter(child(t, 1), false);
        break;
    case EQTEMP_UPPER_HORIZONTAL:
        put("\\overbrace");
        tex_save_box(S1);
        put('^');
        tex_save_box(S2);
        break;
    case EQTEMP_LOWER_HORIZONTAL:
        put("\\underbrace");
        tex_save_box(S1);
        put('_');
        tex_save_box(S2);
        break;
    case EQTEMP_MID: tex_save_mid(t, S1, S2); break;
    // The upper part is the second slot and has to come before "\\over". With S1 = b and S2 = a
    // the result is a over b. The diagonal and slash forms below store their parts in reading
    // order and pass S1 first.
    case EQTEMP_VERTICAL_FRACTION: infix(S2, "\\over", S1); break;
    case EQTEMP_SCRIPT_VERTICAL_FRACTION: infix(S2, "\\tover", S1); break;
    case EQTEMP_DIAGONAL_FRACTION: infix(S1, "\\diag", S2); break;
    case EQTEMP_SCRIPT_DIAGONAL_FRACTION: infix(S1, "\\tdiag", S2); break;
    case EQTEMP_SLASH_FRACTION: infix(S1, "\\slash", S2); break;
    case EQTEMP_SQRT:
    case EQTEMP_RSQRT:
        // Both kinds of square root get the same command, so the text keeps the alignment but not
        // which kind it was.
        put(t->m_TempAlign == 1 ? "\\csqrt" : "\\sqrt");
        tex_save_box(S1);
        break;
    case EQTEMP_ROOT_OF:
    case EQTEMP_RROOT_OF: tex_save_root_of(t, S1, S2); break;
    case EQTEMP_DIVISION:
        put("\\division");
        tex_save_box(S1);
        break;
    case EQTEMP_DIVISION_QUOTIENT:
        put("\\division");
        tex_save_box(S1);
        put('^');
        tex_save_box(S2);
        break;
    case EQTEMP_SUB_SUPER: scripts("_", S1, "^", S2); break;
    case EQTEMP_SUB: scripts("_", S1, nullptr, nullptr); break;
    case EQTEMP_SUPER: scripts("^", S1, nullptr, nullptr); break;
    // The empty group gives the scripts a base of their own. Without it TeX would attach them to
    // whatever stands before the template.
    case EQTEMP_LSUB_LSUPER: scripts("{}_", S1, "^", S2); break;
    case EQTEMP_LSUB: scripts("{}_", S1, nullptr, nullptr); break;
    case EQTEMP_LSUPER: scripts("{}^", S1, nullptr, nullptr); break;
    // Plain TeX takes limits after an operator only: "\\qnop" makes the
    // base one there (the dialect's reader passes over it).
    case EQTEMP_UNDER_OVER_SCRIPT:
        put("\\qnop");
        tex_save_box(S1);
        // One "\\limits" covers both scripts, so the second needs the bare "^".
        scripts("\\limits_", S2, "^", S3);
        break;
    case EQTEMP_UNDER_SCRIPT:
        put("\\qnop");
        tex_save_box(S1);
        scripts("\\limits_", S2, nullptr, nullptr);
        break;
    case EQTEMP_OVER_SCRIPT:
        put("\\qnop");
        tex_save_box(S1);
        scripts("\\limits^", S2, nullptr, nullptr);
        break;
    case EQTEMP_OP_SUB_SUPER: mathop(S1, "_", S2, "^", S3); break;
    case EQTEMP_OP_SUB: mathop(S1, "_", S2, nullptr, nullptr); break;
    case EQTEMP_OP_SUPER: mathop(S1, "^", S2, nullptr, nullptr); break;
    case EQTEMP_OP_UNDER_OVER: mathop(S1, "\\limits_", S2, "^", S3); break;
    case EQTEMP_OP_UNDER: mathop(S1, "\\limits_", S2, nullptr, nullptr); break;
    case EQTEMP_OP_OVER: mathop(S1, "\\limits^", S2, nullptr, nullptr); break;
    case EQTEMP_INT_BOX:
        // The integral sign is the last child but must be written before the body.
        tex_save_integral(last_child(t));
        tex_save_box(S1);
        break;
    case EQTEMP_INT_SUB_BOX: integral(t, "_", S2, nullptr, nullptr, S1); break;
    case EQTEMP_INT_SUB_SUPER_BOX: integral(t, "_", S2, "^", S3, S1); break;
    case EQTEMP_INT_UNDER_BOX: integral(t, "\\limits_", S2, nullptr, nullptr, S1); break;
    case EQTEMP_INT_UNDER_OVER_BOX: integral(t, "\\limits_", S2, "^", S3, S1); break;
    case EQTEMP_OP_BOX:
        operator_name(t);
        tex_save_box(S1);
        break;
    // TeX sets the scripts of signs such as "\\sum" above and below in display style. "\\nolimits"
    // keeps them at the side, which is what separates this kind from the under and over kinds.
    case EQTEMP_OP_SUB_BOX: large_op(t, "\\nolimits_", S2, nullptr, nullptr, S1); break;
    case EQTEMP_OP_SUB_SUPER_BOX: large_op(t, "\\nolimits_", S2, "^", S3, S1); break;
    case EQTEMP_OP_UNDER_BOX: large_op(t, "\\limits_", S2, nullptr, nullptr, S1); break;
    case EQTEMP_OP_UNDER_OVER_BOX: large_op(t, "\\limits_", S2, "^", S3, S1); break;
    // The arrows, decorations, matrices, accents and boxes.
    default: tex_save_decorated(t, S1, S2); break;
    }
}

// Continues the switch of tex_save_template for the kinds it does not handle. None of these uses a
// third slot, so S3 is not passed on. A kind unknown to both switches writes nothing.
void TexWriter::tex_save_decorated(CEq* t, CEq* S1, CEq* S2) {
    switch (t->m_SubType) {
    case EQTEMP_LONGARROW_UNDER_OVER:
        put("\\qnop");
        // The arrow is the last child and acts as the base; the slots hold its labels, S1 below
        // and S2 above.
        long_arrow(last_child(t));
        scripts("\\limits_", S1, "^", S2);
        break;
    case EQTEMP_LONGARROW_UNDER:
        put("\\qnop");
        long_arrow(last_child(t));
        scripts("\\limits_", S1, nullptr, nullptr);
        break;
    case EQTEMP_LONGARROW_OVER:
        put("\\qnop");
        long_arrow(last_child(t));
        // With a single label the slot is again S1, although the label now stands above.
        scripts("\\limits^", S1, nullptr, nullptr);
        break;
    case EQTEMP_UNDERARROW:
        // The shape is passed twice: once to choose a command, and once so that its number can be
        // written when there is none.
        decoration(arrow_command(last_child(t), "\\underleftarrow", "\\underrightarrow", "\\underleftrightarrow"),
                   "\\underarrowshape", last_child(t));
        tex_save_box(S1);
        break;
    case EQTEMP_OVERARROW:
    case EQTEMP_CENTERARROW:
        decoration(arrow_command(last_child(t), "\\overleftarrow", "\\overrightarrow", "\\overleftrightarrow"),
                   "\\overarrowshape", last_child(t));
        tex_save_box(S1);
        break;
    case EQTEMP_UNDER:
        decoration(under_shape(last_child(t)), "\\undershape", last_child(t));
        tex_save_box(S1);
        break;
    case EQTEMP_OVER:
        decoration(over_shape(last_child(t)), "\\overshape", last_child(t));
        tex_save_box(S1);
        break;
    case EQTEMP_MATRIX: tex_save_matrix(t); break;
    case EQTEMP_LEFT_ACCENT:
    case EQTEMP_UPPER_ACCENT:
        // The marker is added when the body is a single character that already has an accent, so
        // the template's accent is written differently from one over a plain body.
        if (lone_accented_char(S1)) put("\\accentbox");
        tex_save_type_accent_of(t);
        tex_save_box(S1);
        break;
    case EQTEMP_RIGHT_ACCENT:
        if (lone_accented_char(S1)) put("\\accentbox");
        // The accent follows the body here, the reverse of the left and upper accents.
        tex_save_box(S1);
        tex_save_type_accent_of(t);
        break;
    case EQTEMP_MULTILINE: tex_save_box(S1); break;
    case EQTEMP_BUILDREL:
        put("\\buildrel");
        // In "\\buildrel" the part before "\\over" is set above the part after it, so the second
        // slot is the upper one.
        tex_save_box(S2);
        put("\\over");
        tex_save_box(S1);
        break;
    case EQTEMP_WIDE: {
        CEq* w = last_child(t);
        // A wide symbol with another code gets no command, but the contents are still written.
        if (w && w->m_Type == EQ_WIDE_SYMBOL) {
            if (w->m_Code == kRowWideHat)
                put("\\widehat");
            else if (w->m_Code == kRowWideTriangle)
                put("\\widetriangle");
        }
        tex_save_box(S1);
        break;
    }
    case EQTEMP_RDIVISION:
    case EQTEMP_ANGLE_DIVISION:
        put("\\rdivision");
        tex_save_box(S1);
        break;
    case EQTEMP_RDIVISION_QUOTIENT:
        put("\\rdivision");
        tex_save_box(S1);
        // The quotient of this form is marked with "_", while "\\division" uses "^"; the sign is
        // how the text records the two layouts.
        put('_');
        tex_save_box(S2);
        break;
    case EQTEMP_NEGATE: {
        // A rising or horizontal stroke is an overlay Plain TeX sets
        // itself; the other strokes are the dialect's own command.
        CEq* s = last_child(t);
        const int shape = s && s->m_Type == EQ_VARIABLE ? static_cast<int>(s->m_SubType) : 0;
        // Null means that the stroke has no overlay, and its number is written instead. The text
        // is static and needs no release.
        if (const char* overlay = qntex::negate_overlay(shape))
            put(overlay);
        else
            numbered("\\negatebox", shape);
        tex_save_box(S1);
        break;
    }
    case EQTEMP_BOX: {
        CEq* s = last_child(t);
        // The number is the frame's m_ShapeStyle and not its m_SubType as in the other numbered
        // commands; 0 is written when there is no frame shape.
        numbered("\\framedbox", s && s->m_Type == EQ_VARIABLE ? s->m_ShapeStyle : 0);
        tex_save_box(S1);
        break;
    }
    case EQTEMP_SLOT_FULL:
        put("\\fullslot");
        tex_save_box(S1);
        break;
    case EQTEMP_SLOT_SYMBOL:
        put("\\symbolslot");
        tex_save_box(S1);
        break;
    default: break;
    }
}

// The space before the number separates it from the command word, as in "\\fenceshape 70". No
// space is added behind it, so a caller whose next text could begin with a digit adds one. The
// buffer has ample room for a sign and the digits of an int.
void TexWriter::numbered(const char* command, int number) {
    char buf[24];
    std::snprintf(buf, sizeof buf, " %d", number);
    put(command);
    put(buf);
}

// "\\over" and its relatives take everything on both sides within the enclosing group. The outer
// braces keep neighbouring terms out of the fraction: without them "x+a\\over b" would draw x into
// the numerator.
void TexWriter::infix(CEq* a, const char* command, CEq* b) {
    put('{');
    tex_save_box(a);
    put(command);
    tex_save_box(b);
    put('}');
}

// first and second carry the script sign with any prefix, such as "\\limits_" or "{}^". A null
// second means one script, and B is then ignored; first is put without a test and must be real
// text.
void TexWriter::scripts(const char* first, CEq* A, const char* second, CEq* B) {
    put(first);
    tex_save_box(A);
    if (second) {
        put(second);
        tex_save_box(B);
    }
}

void TexWriter::mathop(CEq* op, const char* first, CEq* A, const char* second, CEq* B) {
    // TeX accepts "\\limits" after an operator only, and "\\mathop" turns an ordinary box into
    // one.
    put("\\mathop");
    tex_save_box(op);
    scripts(first, A, second, B);
}

void TexWriter::integral(CEq* t, const char* first, CEq* A, const char* second, CEq* B, CEq* body) {
    tex_save_integral(last_child(t));
    // The scripts must follow the sign directly; written after the body they would attach to the
    // body instead.
    scripts(first, A, second, B);
    tex_save_box(body);
}

// The same order as integral, with the sign coming from operator_name: symbol, scripts, then the
// body.
void TexWriter::large_op(CEq* t, const char* first, CEq* A, const char* second, CEq* B, CEq* body) {
    operator_name(t);
    scripts(first, A, second, B);
    tex_save_box(body);
}

const char* TexWriter::under_shape(CEq* s) {
    if (!s || s->m_Type != EQ_VARIABLE) return nullptr;
    switch (s->m_SubType) {
    case EQV_UNDERBRACE: return "\\underbrace";
    case EQV_UNDERBRACKET: return "\\underbracket";
    case EQV_UNDERPAREN: return "\\underparen";
    case EQV_HLINE: return "\\underline";
    case EQV_HDOUBLE_LINE: return "\\undereq";
    default: return nullptr;
    }
}

const char* TexWriter::over_shape(CEq* s) {
    if (!s || s->m_Type != EQ_VARIABLE) return nullptr;
    switch (s->m_SubType) {
    case EQV_OVERBRACE: return "\\overbrace";
    case EQV_OVERBRACKET: return "\\overbracket";
    case EQV_OVERPAREN: return "\\overparen";
    case EQV_HLINE: return "\\overline";
    case EQV_HDOUBLE_LINE: return "\\overeq";
    // The tilde and the hat have no counterpart in under_shape. Their commands are in
    // ExtraCommandTbl, not in the main table.
    case EQV_OVERTILDE: return "\\overtilde";
    case EQV_OVERHAT: return "\\overhat";
    default: return nullptr;
    }
}

// True for a box holding exactly one child, a character with an accent of its own. The tests run
// from left to right, so an empty or missing box ends the check before its child is read.
bool TexWriter::lone_accented_char(CEq* box) {
    return box && box->m_Type == EQ_BOX && box->m_Child && !box->m_Child->m_Next && box->m_Child->m_Type == EQ_CHAR &&
           box->m_Child->GetAccentInfo().m_First;
}

void TexWriter::tex_save_type_accent_of(CEq* t) {
    CEq* a = last_child(t);
    // A template whose last child is not an accent writes none, and its body is still written by
    // the caller.
    if (a && a->m_Type == EQ_ACCENT) tex_save_type_accent(a);
}

void TexWriter::tex_save_mid(CEq* t, CEq* S1, CEq* S2) {
    CEq* shape = last_child(t);
    // The triple line counts as double here too, as it does in fence_delimiter.
    const bool doubled = shape && shape->m_Type == EQ_VARIABLE &&
                         (shape->m_SubType == EQV_VDOUBLE_LINE || shape->m_SubType == EQV_VTRIPLE_LINE);
    // The low byte alone selects the separator, so 0x0103 counts as 3 and gives "\\bmid" or
    // "\\bparallel".
    const uint32_t align = t->m_TempAlign & 0xFF;
    // Stays null for values above 5, and the two boxes then follow each other without a separator.
    const char* sep = nullptr;
    if (align == 0)
        sep = doubled ? "\\parallel" : "\\mid";
    else if (align == 1 || align == 3 || align == 5)
        sep = doubled ? "\\bparallel" : "\\bmid";
    else if (align == 2 || align == 4)
        sep = doubled ? "\\cparallel" : "\\cmid";
    put('{');
    tex_save_box(S1);
    put_if(sep);
    tex_save_box(S2);
    put('}');
}

void TexWriter::tex_save_root_of(CEq* t, CEq* S1, CEq* S2) {
    const bool c = t->m_TempAlign == 1;
    // The full dialect names the index first: "\\root", S2, "\\of", S1. The minimal form uses the
    // optional argument of "\\sqrt" instead.
    if (!minimal_) {
        put(c ? "\\croot" : "\\root");
        tex_save_box(S2);
        put("\\of");
        tex_save_box(S1);
        return;
    }
    put(c ? "\\csqrt" : "\\sqrt");
    // Marks where the index will begin, so that the search below does not start at a brace written
    // long before.
    const size_t L = text_.size();
    tex_save_box(S2);
    // The index's own braces become the brackets of the optional argument.
    size_t open = text_.find('{', L == 0 ? 0 : L - 1);
    // For an index 3 the text "\\sqrt{3}" becomes "\\sqrt[3]". If the index was written without a
    // brace, nothing is found and this step is skipped.
    if (open != std::string::npos) text_[open] = '[';
    // This must happen before S1 is written, while the last character still belongs to the index.
    // Braces nested inside the index are left alone.
    if (!text_.empty() && text_.back() == '}') text_.back() = ']';
    tex_save_box(S1);
}

void TexWriter::tex_save_matrix(CEq* t) {
    MATRIX_INFO* mi = t->GetMatrixInfo();
    put("\\matrix");
    // Alignment commands stand between "\\matrix" and its opening brace. Other values, horizontal
    // or vertical, write no command.
    if (mi->m_AlignH == EQALIGN_LEFT)
        put("\\eqleft");
    else if (mi->m_AlignH == EQALIGN_RIGHT)
        put("\\eqright");
    if (mi->m_AlignV == 2)
        put("\\eqbottom");
    else if (mi->m_AlignV == 1)
        put("\\eqtop");
    put('{');
    cr();
    // Columns hold their cells from the top; the grid is as large as the
    // matrix, so nothing is cut off or written outside it.
    std::vector<std::vector<CEq*>> columns;
    size_t rows = 0;
    // The template stores columns but TeX reads rows, so the cells are gathered by column first
    // and written across afterwards.
    for (CEq* col = t->m_Child; col; col = col->m_Next) {
        if (col->m_Type != EQ_ROWBOX && col->m_Type != EQ_MULTIBOX) continue;
        std::vector<CEq*> cells;
        for (CEq* c = col->m_Child; c; c = c->m_Next) cells.push_back(c);
        // The longest column sets the number of rows; shorter ones leave empty places.
        rows = std::max(rows, cells.size());
        columns.push_back(std::move(cells));
    }
    // A row is its cells between "&", without braces, as plain TeX's
    // alignment takes it.
    for (size_t r = 0; r < rows; ++r) {
        for (size_t c = 0; c < columns.size(); ++c) {
            // Put before the cell is looked at, so a missing cell keeps its place. Columns a, b
            // and c alone give the rows "a&c\\cr" and "b&\\cr".
            if (c) put('&');
            CEq* cell = r < columns[c].size() ? columns[c][r] : nullptr;
            if (!cell) continue;
            if (cell->m_Type == EQ_BOX)
                tex_save_type_box(cell, false, false);
            else if (cell->m_Type == EQ_MULTIBOX)
                tex_save_type_alignbox(cell, false, true);
        }
        // The last row is closed as well. A matrix without cells has no rows and leaves just the
        // braces.
        put("\\cr");
        cr();
    }
    put('}');
}

} // namespace qntex::writer
