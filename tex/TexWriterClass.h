#pragma once
// The TeX dialect's writer as its parts share it: the writer's state and its
// members, which TexWriter.cpp (the driver, attribute commands, runs, nudges,
// boxes and the node writer), TexCharacterWriter.cpp (characters, accents,
// integrals and function words) and TexTemplateWriter.cpp (templates) define.
#include "tex/TexWriter.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "layout/LayoutTables.h"
#include "model/CEqn.h"
#include "tex/TexNodes.h"
#include "tex/TexTables.h"

namespace qntex::writer {

// The body of the definition that sets a symbol plain TeX has no name for as
// an empty square.
inline constexpr std::string_view kSquare =
    "{\\mathord{\\vcenter{\\hrule\\hbox{\\vrule height.5em\\kern.5em\\vrule}\\hrule}}}";

// Accent kinds with a spelling of their own.
enum : uint32_t {
    kAccentNot = 0,
    kAccentMidbar = 1,
    kAccentBar = 2,
    kAccentVec = 3,
    kAccentTilde = 4,
    kAccentPrime = 5,
    kAccentDoublePrime = 6,
    kAccentTriplePrime = 7,
    kAccentDot = 8,
    kAccentDdot = 9,
    kAccentDddot = 10,
    kAccentCheck = 11,
    kAccentHat = 12,
    kAccentBreve = 13,
    kAccentAcute = 14,
    kAccentGrave = 15,
    kAccentBackPrime = 16,
    kAccentDoubleAcute = 19,
    kAccentCircleDot = 20,
    kAccentDegree = 21
};

inline bool is_letter(unsigned code) { return code < 256 && std::isalpha(static_cast<int>(code)); }
inline bool is_latin(CEq* n) { return n && n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH; }
inline bool is_script_kind(CEq* n, EQTEMP a, EQTEMP b, EQTEMP c) {
    return n && n->m_Type == EQ_TEMPLATE && (n->m_SubType == a || n->m_SubType == b || n->m_SubType == c);
}
inline bool has_accents(CEq* n) { return n->GetAccentInfo().m_First != nullptr; }

class TexWriter {
public:
    TexWriter(CEqn* eqn, bool minimal) : eqn_(eqn), minimal_(minimal) {}

    std::string run(CEq* node);

private:
    CEqn* eqn_;
    bool minimal_;
    std::string text_;            // the text being built; its length is the write position
    std::set<std::string> words_; // function words written as control words plain TeX lacks

    // Whether the text holds the control word (a control symbol, or a word
    // not followed by a letter).
    bool uses(std::string_view word) const;

    // Plain TeX lacks the dialect's own commands and the names of functions
    // beyond its own: the formula opens with a definition of each it uses,
    // local to the formula, so that tex sets it (a size, a frame and a stroke
    // kind are beyond the plain format, and left out there); the dialect's
    // reader passes over these definitions.
    std::string plain_tex_definitions() const;

    void put(const char* s) { text_ += s; }
    void put(char c) { text_ += c; }
    void cr() { text_ += '\r'; }
    // The slot i (0-based) of a template: a box or multi-line box, or null.
    static CEq* child(CEq* t, int i);
    static CEq* last_child(CEq* t);
    const char* symbol_name(unsigned row) const;

    static const char* without_backslash(const char* name) { return name[0] == '\\' ? name + 1 : name; }

    // ---- attribute commands ----
    void tex_save_box_size(EQSIZE level);
    static bool class_written(uint32_t cls) { return cls <= 7 || cls == 9 || cls == 10; }
    void tex_save_part(uint32_t cls);
    void tex_save_fontsize(CEq* n);
    // The face bits the face commands spell: bold and italic.
    static int16_t spelled_face(const CEq* n) { return int16_t(qn_model::font_face(n->m_CharInfo) & 3); }
    void tex_save_fontface(CEq* n);
    // Whether b looks as a does in the font attributes of `mask` that a group's
    // commands spell (its face, and in full mode its point size): a run of
    // such nodes shares one group.
    bool same_font_look(const CEq* a, const CEq* b, uint32_t mask) const;

    // ---- the run writer ----
    // Bits of set whose runs of siblings from n (up to and including last) are
    // longest; ties add every tied bit.
    static uint32_t eq_get_max_length_flag(CEq* n, CEq* last, uint32_t set);

    CEq* tex_save_style(CEq* n, CEq* last, uint32_t mask, const CEq* box, bool* pastLast);

    // One node of a run; returns the node after what it wrote.
    CEq* write_run_node(CEq* n, CEq* last, bool* pastLast);

    // ---- nudges ----
    // A nudged node is set where its nudge moves it, as plain TeX shifts
    // material: a kern before it and the kern back after it, "\raise" or
    // "\lower" with an "\hbox" for the vertical part; lengths in points
    // (32 nudge units each, the unit of the Nudge window), which the reader
    // turns into the same nudge.  A thirty-second of a point has five
    // decimals at most (0.03125); trailing zeros are left off.
    int32_t kernBack_ = 0;
    void put_points(int64_t units);
    void put_kern(int64_t units);

    void write_children(CEq* box, uint32_t mask);

    // ---- boxes ----
    void attribute_commands(CEq* b, CEq* parent, bool outermost, bool brace);

    bool decide_brace(CEq* b, CEq* parent, bool outermost, bool brace);

    void tex_save_type_box(CEq* b, bool outermost, bool brace);
    // Whether the box's attribute commands hold a class command (which makes a
    // construct that must be braced to stand as an operand).
    bool class_command_written(CEq* b, CEq* parent, bool outermost);

    void tex_save_type_alignbox(CEq* b, bool outermost, bool brace);

    void tex_save_box(CEq* n);

    // ---- node writer ----
    void tex_save_eq(CEq* n);

    void tex_save_phantom(CEq* n, const char* command);

    // The spacing commands stand for the space kinds the reader makes of them;
    // every other kind is written by its number, so it comes back as it was.
    void tex_save_type_space(CEq* n);

    // ---- characters ----
    void separating_blank(CEq* n);
    bool put_escaped(unsigned code);
    void tex_save_type_char(CEq* n);
    void tex_save_english(CEq* n);
    // A byte of 0x80 or above would start a two-byte character for the reader,
    // control bytes vanish as white space, "%" starts a comment, "#" is a
    // parameter plain TeX refuses in a formula and "~" a tie that sets a
    // blank: these are written by their code.
    void put_latin(unsigned code);
    // A two-byte character is its 16-bit Unicode value: written as UTF-8,
    // which other programs read and the reader takes back; a code that is
    // no character (a surrogate half) goes as its two bytes.
    void tex_save_twobyte(CEq* n);
    void tex_save_symbol(CEq* n);

    // A symbol by its control word, unless the reader would take that word for
    // one of the dialect's commands or a function name: then by its row.
    void put_symbol(unsigned row);

    // ---- accents ----
    static const char* accent_before(uint32_t kind);
    static const char* accent_after(uint32_t kind);
    static bool written_before(CEq* a);
    // The reversed prime's kind stands before a letter; over one it is the
    // grave that the Accent palette, LaTeX and MathML make.
    static const char* accent_before(CEq* a);
    void tex_save_type_accent(CEq* a);
    // Accents the dialect has no spelling for are passed over (a brace pair
    // around nothing would not come back).
    static bool spelled(CEq* a);
    static bool first_spelled_before(CEq* ch);
    void tex_save_accent_lbrace(CEq* ch);
    void tex_save_accent_rbrace(CEq* ch);

    // ---- integrals ----
    void tex_save_type_integral(CEq* n);
    void tex_save_integral(CEq* n);

    // ---- function words ----
    // Letters of the word from p: Latin function-style letters without accents;
    // with sameStyleBit, only those whose explicit-style bit equals p's.
    std::string word_letters(CEq* p, CEq* end, bool sameStyleBit);
    void face_open(int face);
    void face_close(int face) { put(face == 3 ? "}}" : "}"); }

    CEq* tex_save_function(CEq* head, CEq* last);
    // The function names plain TeX defines.
    static bool plain_tex_function(std::string_view name);
    // A function-style letter written inside a control word (no separating blank).
    void tex_save_english_plain(CEq* n) { put(static_cast<char>(n->m_Code & 0xFF)); }

    static int exact_symbol(const std::string& name);

    // ---- templates ----
    static const char* fence_delimiter(uint32_t shape, bool leftOfPair);
    // The delimiter of a fence shape; a shape without a delimiter of its own
    // (corners, arrows ...) is written by its kind, so the text stays balanced
    // and reads back as the same fence.
    void delimiter(CEq* shape, bool leftOfPair);
    static const char* arrow_command(CEq* shape, const char* left, const char* right, const char* both);
    void put_if(const char* s);
    // The arrow of a long arrow: plain TeX's long arrow, or, for a shape
    // that has none, the shape's number after the numbered form, so that the
    // arrow is drawn and reads back.
    void long_arrow(CEq* shape);
    // A decoration's command, or, for a shape that has none, the shape's
    // number after the numbered form, so that the shape reads back.
    void decoration(const char* command, const char* numberedForm, CEq* shape);
    void operator_name(CEq* t);

    void tex_save_template(CEq* t);

    // The templates drawn around or over their slots: long arrows,
    // decorations, matrices, accents, boxes and slots.
    void tex_save_decorated(CEq* t, CEq* S1, CEq* S2);

    void numbered(const char* command, int number);
    void infix(CEq* a, const char* command, CEq* b);
    void scripts(const char* first, CEq* A, const char* second, CEq* B);
    void mathop(CEq* op, const char* first, CEq* A, const char* second, CEq* B);
    void integral(CEq* t, const char* first, CEq* A, const char* second, CEq* B, CEq* body);
    void large_op(CEq* t, const char* first, CEq* A, const char* second, CEq* B, CEq* body);
    static const char* under_shape(CEq* s);
    static const char* over_shape(CEq* s);
    // A slot holding one character with accents reads back as that character
    // with one more accent unless the template is named as such.
    static bool lone_accented_char(CEq* box);
    void tex_save_type_accent_of(CEq* t);
    void tex_save_mid(CEq* t, CEq* S1, CEq* S2);
    void tex_save_root_of(CEq* t, CEq* S1, CEq* S2);
    void tex_save_matrix(CEq* t);
};

} // namespace qntex::writer
