// The TeX dialect writer's characters: plain, two-byte and symbol
// characters, their accents, integral signs and function words.
#include "tex/TexWriterClass.h"

namespace qntex::writer {

// Spells character, integral and function-word nodes as TeX text that the reader's lexer can turn
// back into the same kinds of node. tex_save_type_char picks a writer by subtype; an accented
// character is written between tex_save_accent_lbrace and tex_save_accent_rbrace, which must be
// called as a pair on the same node. Function words go through tex_save_function, which takes a
// run of letters at once and gathers names in words_. Since a command word ends at its first
// non-letter, blanks matter throughout: separating_blank adds one when the text ends in a letter
// that no preceding English or two-byte character accounts for.
void TexWriter::separating_blank(CEq* n) {
    CEq* prev = n->m_Prev;
    bool prevChar =
        prev && prev->m_Type == EQ_CHAR && (prev->m_SubType == EQCHAR_ENGLISH || prev->m_SubType == EQCHAR_TWOBYTE);
    if (!prevChar && !text_.empty() && std::isalpha(static_cast<unsigned char>(text_.back()))) put(' ');
}

// Returns true when it wrote the character, so callers go on to put_latin only on false.
bool TexWriter::put_escaped(unsigned code) {
    switch (code) {
    case '$':
    case '&':
    case '^':
    case '_':
    case '{':
    case '}':
    case '\'': // a bare apostrophe would be read as a prime
        put('\\');
        put(static_cast<char>(code));
        return true;
    // A doubled backslash would be read as a row end, so a word is used; its trailing blank keeps
    // a following letter out of it.
    case '\\': put("\\backslash "); return true;
    default: return false;
    }
}

void TexWriter::tex_save_type_char(CEq* n) {
    // An accented base with scripts on either side is grouped, so that the script belongs to the
    // whole: a barred a before a superscript becomes "{\bar a}".
    bool braces = has_accents(n) && (is_script_kind(n->m_Next, EQTEMP_SUB_SUPER, EQTEMP_SUB, EQTEMP_SUPER) ||
                                     is_script_kind(n->m_Prev, EQTEMP_LSUB_LSUPER, EQTEMP_LSUB, EQTEMP_LSUPER));
    if (braces) put('{');
    switch (n->m_SubType) {
    case EQCHAR_ENGLISH: tex_save_english(n); break;
    case EQCHAR_TWOBYTE: tex_save_twobyte(n); break;
    case EQCHAR_SYMBOL: tex_save_symbol(n); break;
    default: break;
    }
    if (braces) put('}');
}

void TexWriter::tex_save_english(CEq* n) {
    separating_blank(n);
    const unsigned code = n->m_Code & 0xFF;
    if (!has_accents(n)) {
        if (!put_escaped(code)) put_latin(code);
        return;
    }
    tex_save_accent_lbrace(n);
    if (!put_escaped(code)) {
        // Without the blank "\bar" and "a" would merge into "\bara". An escaped character needs
        // none, because its backslash already ends the accent's word.
        if (first_spelled_before(n)) put(' ');
        put_latin(code);
    }
    tex_save_accent_rbrace(n);
}

void TexWriter::put_latin(unsigned code) {
    // The lexer skips bytes up to 0x20, starts a comment at '%' and takes 0x80 and above as part
    // of a two-byte character, so such codes go out as numbers: '%' as 37. The blank after the
    // number is needed because the lexer swallows letters and digits that directly follow the
    // digits.
    if (code >= 0x80 || code <= 0x20 || code == '%' || code == '#' || code == '~')
        numbered("\\charcode", static_cast<int>(code)), put(' ');
    else
        put(static_cast<char>(code));
}

void TexWriter::tex_save_twobyte(CEq* n) {
    separating_blank(n);
    if (has_accents(n)) tex_save_accent_lbrace(n);
    const unsigned code = n->m_Code & 0xFFFF;
    // Values from 0x80 up, surrogate halves excepted, are written as UTF-8, the form the reader
    // tries first: 0x00E9 gives C3 A9, and 0x4E00 gives E4 B8 80. Other values go out as their two
    // bytes, high byte first.
    if (code >= 0x80 && !(code >= 0xD800 && code <= 0xDFFF)) {
        if (code < 0x800) {
            put(static_cast<char>(0xC0 | (code >> 6)));
        } else {
            put(static_cast<char>(0xE0 | (code >> 12)));
            put(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        }
        put(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        put(static_cast<char>((code >> 8) & 0xFF));
        put(static_cast<char>(code & 0xFF));
    }
    if (has_accents(n)) tex_save_accent_rbrace(n);
}

void TexWriter::tex_save_symbol(CEq* n) {
    // For a symbol m_Code is a row of the symbol table, not a character code, so it is not masked.
    const unsigned row = n->m_Code;
    if (has_accents(n)) {
        tex_save_accent_lbrace(n);
        put_symbol(row);
        tex_save_accent_rbrace(n);
        return;
    }
    if (row == kRowEqual)
        put('=');
    else if (row == kRowMinus)
        put('-');
    else if (row == kRowPlus)
        put('+');
    else
        put_symbol(row);
}

void TexWriter::put_symbol(unsigned row) {
    const char* name = symbol_name(row);
    if (!*name) return;
    std::string word(name);
    // The lexer looks up commands and function names before symbols, so a symbol sharing such a
    // name would be read as something else; it is written by row number instead. A function match
    // counts only when it covers the whole word after the backslash.
    long pos = 0, len = 0;
    const bool command = yy_is_tex_command(word) >= 0 || extra_command_token(word) >= 0;
    const bool function = word.size() > 1 && qnlayout::eq_is_function_str(word.c_str() + 1, pos, len) &&
                          len == static_cast<long>(word.size() - 1);
    if (command || function) {
        numbered("\\symbolnumber", static_cast<int>(row));
        put(' ');
    } else {
        put(name);
    }
}

// Null means the kind has no command in front of the character; spelled then leaves the accent out
// altogether.
const char* TexWriter::accent_before(uint32_t kind) {
    switch (kind) {
    case kAccentNot: return "\\not";
    case kAccentMidbar:
    case 22:
    case 23:
    case 24: return "\\midbar";
    case kAccentBar: return "\\bar";
    case kAccentVec: return "\\vec";
    case kAccentTilde: return "\\tilde";
    case kAccentDot: return "\\dot";
    case kAccentDdot: return "\\ddot";
    case kAccentDddot: return "\\dddot";
    case kAccentCheck: return "\\check";
    case kAccentHat: return "\\hat";
    case kAccentBreve: return "\\breve";
    case kAccentAcute: return "\\acute";
    case kAccentGrave: return "\\grave";
    case kAccentDoubleAcute: return "\\H";
    case kAccentCircleDot: return "\\circdot";
    default: return nullptr;
    }
}

// Trailing forms exist for fewer kinds; a bar or a vector on the right, for example, gives null.
// Primes are bare apostrophes, which the lexer counts up to three at a time.
const char* TexWriter::accent_after(uint32_t kind) {
    switch (kind) {
    case kAccentTilde: return "\\sptilde";
    case kAccentPrime: return "'";
    case kAccentDoublePrime: return "''";
    case kAccentTriplePrime: return "'''";
    case kAccentDot: return "\\spdot";
    case kAccentDdot: return "\\spddot";
    case kAccentDddot: return "\\spdddot";
    case kAccentCheck: return "\\spcheck";
    case kAccentHat: return "\\sphat";
    case kAccentAcute: return "\\spacute";
    case kAccentDegree: return "\\spdegree";
    default: return nullptr;
    }
}

bool TexWriter::written_before(CEq* a) {
    return a->m_SubType == EQACCENT_LEFT || a->m_SubType == EQACCENT_UPPER || a->m_SubType == EQACCENT_THROUGH;
}

const char* TexWriter::accent_before(CEq* a) {
    // The back prime is the one kind whose command depends on the side, so it is settled here,
    // before the lookup by kind.
    if (a->m_Accent == kAccentBackPrime) return a->m_SubType == EQACCENT_LEFT ? "\\bprime" : "\\grave";
    return accent_before(a->m_Accent);
}

void TexWriter::tex_save_type_accent(CEq* a) {
    const char* s = a->m_SubType == EQACCENT_RIGHT ? accent_after(a->m_Accent)
                    : written_before(a)            ? accent_before(a)
                                                   : nullptr;
    if (s) put(s);
}

// Must agree with what tex_save_type_accent writes: both brace methods skip accents by this test,
// and their braces balance only because they skip the same ones.
bool TexWriter::spelled(CEq* a) {
    return a->m_SubType == EQACCENT_RIGHT ? accent_after(a->m_Accent) != nullptr
                                          : written_before(a) && accent_before(a) != nullptr;
}

// The first spelled accent is the innermost. If it stands before the character, its command is the
// last thing written, and a letter needs a blank after it; otherwise the text ends in a brace or
// has no accent command.
bool TexWriter::first_spelled_before(CEq* ch) {
    for (CEq* a = ch->GetAccentInfo().m_First; a; a = a->m_NextAccent)
        if (spelled(a)) return a->m_SubType != EQACCENT_RIGHT;
    return false;
}

// The list runs from the innermost accent outwards, so it is collected and then written backwards,
// with a brace between neighbours: bar then hat gives "\hat{\bar", one brace for two accents.
// Spelled accents beyond 64 are dropped, here and in tex_save_accent_rbrace alike.
void TexWriter::tex_save_accent_lbrace(CEq* ch) {
    CEq* chain[64];
    int count = 0;
    for (CEq* a = ch->GetAccentInfo().m_First; a && count < 64; a = a->m_NextAccent)
        if (spelled(a)) chain[count++] = a;
    for (int i = count - 1; i >= 0; --i) {
        if (written_before(chain[i])) tex_save_type_accent(chain[i]);
        if (i > 0) put('{');
    }
}

void TexWriter::tex_save_accent_rbrace(CEq* ch) {
    int i = 0;
    for (CEq* a = ch->GetAccentInfo().m_First; a && i < 64; a = a->m_NextAccent) {
        if (!spelled(a)) continue;
        // The innermost accent has no brace of its own; each later one first closes the group it
        // encloses. A prime followed by a bar thus gives "\bar{a'}".
        if (i++ > 0) put('}');
        if (a->m_SubType == EQACCENT_RIGHT) tex_save_type_accent(a);
    }
}

void TexWriter::tex_save_type_integral(CEq* n) {
    put("\\int");
    // Three signs give "\int\!\!\!\int\!\!\!\int"; the lexer passes over the spacings and counts
    // the signs back into one token. At least one sign is written and at most 64.
    for (int i = 1; i < n->m_IntCount && i < 64; ++i) put("\\!\\!\\!\\int");
}

void TexWriter::tex_save_integral(CEq* n) {
    if (!n) return;
    if (n->m_Type == EQ_VARIABLE) {
        static const char* const kPlain[] = {"\\xint", "\\xiint", "\\xiiint", "\\xiiiint", "\\xiiiiint"};
        static const char* const kContour[] = {"\\xoint", "\\xoiint", "\\xoiiint", "\\xoiiiint", "\\xoiiiiint"};
        // Here m_Code holds the number of signs. The signed cast makes huge values negative, and
        // anything outside 1 to 5 writes nothing, which also guards the table index.
        const int signs = static_cast<int32_t>(n->m_Code);
        if (signs < 1 || signs > 5) return;
        if (n->m_SubType == EQV_INTEGRAL)
            put(kPlain[signs - 1]);
        else if (n->m_SubType == EQV_OINTEGRAL)
            put(kContour[signs - 1]);
        else if (n->m_SubType == EQV_OINT_ARROWL || n->m_SubType == EQV_OINT_ARROWR)
            put("\\oint"); // plain TeX has no arrowed contour integral; the copy says so
    } else if (n->m_Type == EQ_INTEGRAL) {
        if (n->m_SubType == EQINT_INTEGRAL) {
            tex_save_type_integral(n);
        } else if (n->m_SubType == EQINT_OINTEGRAL) {
            static const char* const kContour[] = {"\\oint", "\\oiint", "\\oiiint"};
            // Contour signs have names for one to three only; another count writes nothing.
            if (n->m_IntCount >= 1 && n->m_IntCount <= 3) put(kContour[n->m_IntCount - 1]);
        } else if (n->m_SubType == EQINT_OINT_ARROWL || n->m_SubType == EQINT_OINT_ARROWR) {
            put("\\oint");
        }
    }
}

// Collects letters up to end, stopping at the first accented, non-letter or differently styled
// node; sameStyleBit also stops where the explicit-style flag differs from the first letter's. p
// must not be null.
std::string TexWriter::word_letters(CEq* p, CEq* end, bool sameStyleBit) {
    std::string s;
    const uint32_t bit = p->m_Flags & kExplicitStyle;
    for (CEq* q = p; q && q != end; q = q->m_Next) {
        if (!is_latin(q) || (q->m_Style & 0xFF) != EQSTYLE_FUNCTION || !is_letter(q->m_Code) || has_accents(q)) break;
        if (sameStyleBit && (q->m_Flags & kExplicitStyle) != bit) break;
        s += static_cast<char>(q->m_Code);
    }
    return s;
}

void TexWriter::face_open(int face) {
    switch (face) {
    case 0: put("\\rm{"); break;
    case 1: put("\\bf{"); break;
    case 2: put("\\it{"); break;
    // Two groups are opened here, so face_close has to end two for the same face.
    case 3: put("\\it{\\bf{"); break;
    default: break;
    }
}

// Writes the word starting at head, going no further than last, and returns the node after it,
// where the caller resumes. A head that is not a function-style Latin letter is itself returned.
CEq* TexWriter::tex_save_function(CEq* head, CEq* last) {
    // The word: function-style Latin letters with the head's size and class.
    CEq* end = head;
    int length = 0;
    for (CEq* p = head; p; p = p->m_Next) {
        // The flag test works one way: a letter with an explicit setting the head lacks ends the
        // word, but a letter lacking one of the head's does not. Accents do not end it here,
        // though word_letters stops at them.
        if (!is_latin(p) || (p->m_Style & 0xFF) != EQSTYLE_FUNCTION || !is_letter(p->m_Code) ||
            p->m_Size != head->m_Size || p->m_Relation != head->m_Relation ||
            (p->m_Flags & kExplicitSet & ~head->m_Flags))
            break;
        ++length;
        end = p->m_Next;
        if (p == last) break;
    }
    const int face = eqn_ ? (eqn_->m_EqDefineStyleTbl[EQSTYLE_FUNCTION].m_Face & ~0x80) : 0;
    CEq* p = head;
    int written = 0;
    while (written < length && p) {
        std::string letters = word_letters(p, end, false);
        // Letters that spell a command cannot follow a backslash without being read as that
        // command, so they are written as plain letters inside a font group.
        int row = letters.empty() ? -1 : yy_is_tex_command("\\" + letters);
        if (row >= 0) {
            face_open(face);
            put(without_backslash(CommandTbl[row].name));
            face_close(face);
        } else {
            std::string same = word_letters(p, end, true);
            int symbol = same.empty() ? -1 : exact_symbol("\\" + same);
            if (symbol >= 0) {
                face_open(face);
                put(without_backslash(symbol_name(static_cast<unsigned>(symbol))));
                face_close(face);
                // Only the run that matched the symbol is consumed, which may be shorter than the
                // first collected one.
                letters = same;
            } else {
                long pos = 0, len = 0;
                put('\\');
                std::string rest = word_letters(p, end, false);
                // A function name is written as its control word only when it is
                // the whole word: "\\lim" followed by the control word "\\it" would
                // read back as the font switch, so "limit" stays one word.
                if (!rest.empty() && qnlayout::eq_is_function_str(rest.c_str(), pos, len) && len > 0 && pos >= 0 &&
                    pos < kFunctionCount && static_cast<size_t>(len) == rest.size()) {
                    put(FunctionTbl[pos].name);
                    // words_ takes the names that plain TeX has no control word for.
                    if (!plain_tex_function(FunctionTbl[pos].name)) words_.insert(FunctionTbl[pos].name);
                    letters.assign(rest, 0, static_cast<size_t>(len));
                } else {
                    // No name matches: the remaining letters of the word, as
                    // characters; the reader takes the control word back as
                    // a function-style word.
                    std::string word;
                    for (CEq* q = p; written + static_cast<int>(word.size()) < length && q; q = q->m_Next)
                        word += static_cast<char>(q->m_Code & 0xFF);
                    if (!word.empty()) words_.insert(word);
                    // Writes every remaining letter, accented ones included, right after the
                    // backslash, so the loop has nothing left to do.
                    for (; written < length && p; ++written, p = p->m_Next) tex_save_english_plain(p);
                    break;
                }
            }
        }
        // Each branch that gets here holds at least one letter, so every round advances and the
        // loop ends.
        for (size_t i = 0; i < letters.size() && p; ++i, ++written) p = p->m_Next;
    }
    CEq* after = end;
    // A letter right after the word would join its name, and separating_blank adds nothing after a
    // character node, so the blank is put here. A word that ends a list nested two levels down
    // gets one too.
    if ((after && is_latin(after) && is_letter(after->m_Code)) ||
        (!after && head->m_Parent && head->m_Parent->m_Parent))
        put(' ');
    return after;
}

// The comparison is exact and case-sensitive: "Pr" is found, "pr" is not.
bool TexWriter::plain_tex_function(std::string_view name) {
    static constexpr std::string_view kPlain[] = {
        "arccos", "arcsin", "arctan", "arg", "bmod", "cos",  "cosh", "cot", "coth",   "csc",    "deg", "det", "dim",
        "exp",    "gcd",    "hom",    "inf", "int",  "ker",  "lg",   "lim", "liminf", "limsup", "ln",  "log", "max",
        "min",    "pmod",   "Pr",     "sec", "sin",  "sinh", "sup",  "tan", "tanh",   "Im",     "Re"};
    for (std::string_view own : kPlain)
        if (own == name) return true;
    return false;
}

// Compares the full name, backslash included, skipping unnamed rows; the first match wins and -1
// means none. The reader's symbolRow also accepts a mere beginning of a name, which would be too
// loose here.
int TexWriter::exact_symbol(const std::string& name) {
    for (unsigned row = 0; row < EQ_SYMBOL_COUNT; ++row)
        if (CEqn::m_EqSymbolTbl[row].name && name == CEqn::m_EqSymbolTbl[row].name) return static_cast<int>(row);
    return -1;
}

} // namespace qntex::writer
