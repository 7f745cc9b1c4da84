// The vocabulary of the program's TeX dialect: the command table that the
// writer spells and the lexer resolves, and the function table that matches the
// layout engine's function-name list row for row.
#include <algorithm>
#include "tex/TexTables.h"

#include <cstring>
#include <iterator>
#include <string>

#include "foundation/EquationKinds.h"

namespace qntex {

// Sorted by name in byte order (upper-case letters first); a few tokens are
// shared by two spellings ("\\Big" and "\\Bigg" and their l, r, m forms).
const TexCommand CommandTbl[kCommandCount] = {
    {"\\Big", TK_Big},
    {"\\Bigg", TK_Big},
    {"\\Biggl", TK_Bigl},
    {"\\Biggm", TK_Bigm},
    {"\\Biggr", TK_Bigr},
    {"\\Bigl", TK_Bigl},
    {"\\Bigm", TK_Bigm},
    {"\\Bigr", TK_Bigr},
    {"\\H", TK_H},
    {"\\above", TK_above},
    {"\\abovewithdelims", TK_abovewithdelims},
    {"\\acute", TK_acute},
    {"\\atop", TK_atop},
    {"\\atopwithdelims", TK_atopwithdelims},
    {"\\bar", TK_bar},
    {"\\bf", TK_bf},
    {"\\big", TK_big},
    {"\\bigcap", TK_bigcap},
    {"\\bigcup", TK_bigcup},
    {"\\bigg", TK_bigg},
    {"\\biggl", TK_biggl},
    {"\\biggm", TK_biggm},
    {"\\biggr", TK_biggr},
    {"\\bigl", TK_bigl},
    {"\\bigm", TK_bigm},
    {"\\bigodot", TK_bigodot},
    {"\\bigoplus", TK_bigoplus},
    {"\\bigotimes", TK_bigotimes},
    {"\\bigr", TK_bigr},
    {"\\bigsqcup", TK_bigsqcup},
    {"\\biguplus", TK_biguplus},
    {"\\bigvee", TK_bigvee},
    {"\\bigwedge", TK_bigwedge},
    {"\\binom", TK_binom},
    {"\\bleft", TK_bleft},
    {"\\bmid", TK_bmid},
    {"\\bordermatrix", TK_bordermatrix},
    {"\\bparallel", TK_bparallel},
    {"\\bprime", TK_bprime},
    {"\\brace", TK_brace},
    {"\\brack", TK_brack},
    {"\\breve", TK_breve},
    {"\\bright", TK_bright},
    {"\\buildrel", TK_buildrel},
    {"\\cases", TK_cases},
    {"\\check", TK_check},
    {"\\choose", TK_choose},
    {"\\circdot", TK_circdot},
    {"\\cleft", TK_cleft},
    {"\\cmid", TK_cmid},
    {"\\coprod", TK_coprod},
    {"\\cparallel", TK_cparallel},
    {"\\cr", TK_cr},
    {"\\cright", TK_cright},
    {"\\croot", TK_croot},
    {"\\csqrt", TK_csqrt},
    {"\\dbinom", TK_dbinom},
    {"\\dddot", TK_dddot},
    {"\\ddot", TK_ddot},
    {"\\def", TK_def},
    {"\\degree", TK_degree},
    {"\\dfrac", TK_dfrac},
    {"\\diag", TK_diag},
    {"\\displaylines", TK_displaylines},
    {"\\displaystyle", TK_displaystyle},
    {"\\division", TK_division},
    {"\\dot", TK_dot},
    {"\\dover", TK_dover},
    {"\\dvert", TK_dvert},
    {"\\eqalign", TK_eqalign},
    {"\\eqalignno", TK_eqalignno},
    {"\\eqbase", TK_eqbase},
    {"\\eqbottom", TK_eqbottom},
    {"\\eqcenter", TK_eqcenter},
    {"\\eqleft", TK_eqleft},
    {"\\eqright", TK_eqright},
    {"\\eqtop", TK_eqtop},
    {"\\font", TK_font},
    {"\\frac", TK_frac},
    {"\\fullstyle", TK_fullstyle},
    {"\\gather", TK_gather},
    {"\\gdef", TK_gdef},
    {"\\grave", TK_grave},
    {"\\halign", TK_halign},
    {"\\hat", TK_hat},
    {"\\hfill", TK_hfill},
    {"\\iiint", TK_iiint},
    {"\\iint", TK_iint},
    {"\\int", TK_int},
    {"\\it", TK_it},
    {"\\langle", TK_langle},
    {"\\lbbracket", TK_lbbracket},
    {"\\lbrace", TK_lbrace},
    {"\\lbracket", TK_lbracket},
    {"\\lceil", TK_lceil},
    {"\\left", TK_left},
    {"\\leqalignno", TK_leqalignno},
    {"\\lfloor", TK_lfloor},
    {"\\limits", TK_limits},
    {"\\longleftarrow", TK_longleftarrow},
    {"\\longleftrightarrow", TK_longleftrightarrow},
    {"\\longrightarrow", TK_longrightarrow},
    {"\\lopenbracket", TK_lopenbracket},
    {"\\lparen", TK_lparen},
    {"\\mathbin", TK_mathbin},
    {"\\mathclose", TK_mathclose},
    {"\\mathop", TK_mathop},
    {"\\mathopen", TK_mathopen},
    {"\\mathord", TK_mathord},
    {"\\mathpunct", TK_mathpunct},
    {"\\mathrel", TK_mathrel},
    {"\\mathstrut", TK_mathstrut},
    {"\\mathstyle", TK_mathstyle},
    {"\\matrix", TK_matrix},
    {"\\medspace", TK_medspace},
    {"\\mid", TK_mid},
    {"\\midbar", TK_midbar},
    {"\\noalign", TK_noalign},
    {"\\nolimits", TK_nolimits},
    {"\\not", TK_not},
    {"\\of", TK_of},
    {"\\oiiint", TK_oiiint},
    {"\\oiint", TK_oiint},
    {"\\oint", TK_oint},
    {"\\operatorname", TK_operatorname},
    {"\\operatornamewithlimits", TK_operatornamewithlimits},
    {"\\over", TK_over},
    {"\\overbrace", TK_overbrace},
    {"\\overbracket", TK_overbracket},
    {"\\overeq", TK_overeq},
    {"\\overleftarrow", TK_overleftarrow},
    {"\\overleftrightarrow", TK_overleftrightarrow},
    {"\\overline", TK_overline},
    {"\\overparen", TK_overparen},
    {"\\overrightarrow", TK_overrightarrow},
    {"\\overwithdelims", TK_overwithdelims},
    {"\\parallel", TK_parallel},
    {"\\pmatrix", TK_pmatrix},
    {"\\prod", TK_prod},
    {"\\qquad", TK_qquad},
    {"\\quad", TK_quad},
    {"\\rangle", TK_rangle},
    {"\\rbbracket", TK_rbbracket},
    {"\\rbrace", TK_rbrace},
    {"\\rbracket", TK_rbracket},
    {"\\rceil", TK_rceil},
    {"\\rdivision", TK_rdivision},
    {"\\rfloor", TK_rfloor},
    {"\\right", TK_right},
    {"\\rm", TK_rm},
    {"\\root", TK_root},
    {"\\ropenbracket", TK_ropenbracket},
    {"\\rparen", TK_rparen},
    {"\\sb", TK_sb},
    {"\\scriptscriptstyle", TK_scriptscriptstyle},
    {"\\scriptstyle", TK_scriptstyle},
    {"\\scriptsymbolstyle", TK_scriptsymbolstyle},
    {"\\size", TK_size},
    {"\\skew", TK_skew},
    {"\\slash", TK_slash},
    {"\\sp", TK_sp},
    {"\\space", TK_space},
    {"\\sqrt", TK_sqrt},
    {"\\struct", TK_struct},
    {"\\sum", TK_sum},
    {"\\symbolstyle", TK_symbolstyle},
    {"\\tbinom", TK_tbinom},
    {"\\tdiag", TK_tdiag},
    {"\\text", TK_text},
    {"\\textstyle", TK_textstyle},
    {"\\tfrac", TK_tfrac},
    {"\\thickfrac", TK_thickfrac},
    {"\\thickspace", TK_thickspace},
    {"\\thinspace", TK_thinspace},
    {"\\tilde", TK_tilde},
    {"\\tover", TK_tover},
    {"\\underbrace", TK_underbrace},
    {"\\underbracket", TK_underbracket},
    {"\\undereq", TK_undereq},
    {"\\underleftarrow", TK_underleftarrow},
    {"\\underleftrightarrow", TK_underleftrightarrow},
    {"\\underline", TK_underline},
    {"\\underparen", TK_underparen},
    {"\\underrightarrow", TK_underrightarrow},
    {"\\vec", TK_vec},
    {"\\vert", TK_vert},
    {"\\vfill", TK_vfill},
    {"\\vphantom", TK_vphantom},
    {"\\widehat", TK_widehat},
    {"\\widetriangle", TK_widetriangle},
    {"\\xiiint", TK_xiiint},
    {"\\xiint", TK_xiint},
    {"\\xint", TK_xint},
    {"\\xoiiint", TK_xoiiint},
    {"\\xoiint", TK_xoiint},
    {"\\xoint", TK_xoint},
};

// In the order of the function-name list of the layout engine, so a row found
// there names the same function here.  \\limits marks the names that take
// their scripts below and above.
const TexFunction FunctionTbl[kFunctionCount] = {
    {TK_nolimits, "Im"},       {TK_limits, "Pr"},        {TK_nolimits, "Re"},      {TK_nolimits, "arccos"},
    {TK_nolimits, "arcsin"},   {TK_nolimits, "arctan"},  {TK_nolimits, "arg"},     {TK_nolimits, "bmod"},
    {TK_nolimits, "cos"},      {TK_nolimits, "cosec"},   {TK_nolimits, "cosh"},    {TK_nolimits, "cot"},
    {TK_nolimits, "coth"},     {TK_nolimits, "cov"},     {TK_nolimits, "csc"},     {TK_nolimits, "deg"},
    {TK_limits, "det"},        {TK_nolimits, "dim"},     {TK_nolimits, "exp"},     {TK_limits, "gcd"},
    {TK_limits, "glb"},        {TK_nolimits, "hom"},     {TK_nolimits, "imz"},     {TK_limits, "inf"},
    {TK_limits, "injlim"},     {TK_nolimits, "int"},     {TK_nolimits, "ker"},     {TK_nolimits, "lg"},
    {TK_limits, "lim"},        {TK_limits, "liminf"},    {TK_limits, "limsup"},    {TK_nolimits, "ln"},
    {TK_nolimits, "log"},      {TK_limits, "max"},       {TK_limits, "min"},       {TK_nolimits, "mod"},
    {TK_nolimits, "pmod"},     {TK_limits, "projlim"},   {TK_nolimits, "rez"},     {TK_nolimits, "sec"},
    {TK_nolimits, "sin"},      {TK_nolimits, "sinh"},    {TK_limits, "sup"},       {TK_nolimits, "tan"},
    {TK_nolimits, "tanh"},     {TK_limits, "varinjlim"}, {TK_limits, "varliminf"}, {TK_limits, "varlimsup"},
    {TK_limits, "varprojlim"},
};

// Commands of the dialect that the classic table lacks: right-hand accents,
// the horizontal phantom, the box templates, symbols whose names the table
// gives another meaning and characters outside ASCII, so that every node the editor
// can build is written and read back.
const TexCommand ExtraCommandTbl[kExtraCommandCount] = {
    {"\\accentbox", TK_accentbox},
    {"\\charcode", TK_charcode},
    {"\\fenceshape", TK_fenceshape},
    {"\\framedbox", TK_framedbox},
    {"\\fullslot", TK_fullslot},
    {"\\hphantom", TK_hphantom},
    {"\\kern", TK_kern},
    {"\\longarrowshape", TK_longarrowshape},
    {"\\lower", TK_raise},
    {"\\negatebox", TK_negatebox},
    {"\\overarrowshape", TK_overarrowshape},
    {"\\overhat", TK_overhat},
    {"\\overshape", TK_overshape},
    {"\\overtilde", TK_overtilde},
    {"\\raise", TK_raise},
    {"\\spacute", TK_spacute},
    {"\\spcheck", TK_spcheck},
    {"\\spdddot", TK_spdddot},
    {"\\spddot", TK_spddot},
    {"\\spdegree", TK_spdegree},
    {"\\spacekind", TK_spacekind},
    {"\\spdot", TK_spdot},
    {"\\sphat", TK_sphat},
    {"\\sptilde", TK_sptilde},
    {"\\symbolnumber", TK_symbolnumber},
    {"\\symbolslot", TK_symbolslot},
    {"\\underarrowshape", TK_underarrowshape},
    {"\\undershape", TK_undershape},
};

namespace {

// First row of each second character (the letter after the backslash), -1
// when no name has it.  The table is constant, so the index is built once.
struct CommandIndex {
    // Indexed by the raw byte value. "B" gives row 0, "H" row 8, "a" row 9 and "b" row 14.
    int first[256];
    // Finds the group starts in one pass, which works because the table is sorted and names with
    // the same second character stand together. If a group were split, its later part would
    // overwrite the earlier start and the rows before it could no longer be found.
    CommandIndex() {
        // Zero cannot mark an unused character, because row 0 is a real entry ("\\Big").
        for (int& f : first) f = -1;
        for (int row = 0; row < kCommandCount; ++row) {
            // The cast keeps a byte above 127 from becoming a negative index where char is signed.
            unsigned char c = static_cast<unsigned char>(CommandTbl[row].name[1]);
            // A row opens a group when its second character differs from that of the row before.
            // Row 0 is tested first so that row - 1 is not read there.
            if (row == 0 || c != static_cast<unsigned char>(CommandTbl[row - 1].name[1])) first[c] = row;
        }
    }
};

// The local static is constructed on the first call, and later calls return the same object. The
// language makes that first construction happen once even when several threads arrive together.
const CommandIndex& command_index() {
    static const CommandIndex index;
    return index;
}

} // namespace

// The parameter type does the range check: an unsigned char cannot exceed 255, the last index of
// the array. Callers holding a plain char must cast it first, as yy_is_tex_command does.
int CommandTblOffset(unsigned char second) { return command_index().first[second]; }

// Narrows the table to the rows sharing the second character, then does a binary search among
// them. The result is a row of CommandTbl and not a token, so the token is read from that row. For
// "\\frac" the group "f" is rows 77 to 79, the first probe is (77 + 80) / 2 = 78, and that row
// matches.
int yy_is_tex_command(std::string_view name) {
    // An empty name or a lone backslash has no second character to look up, and name[1] would lie
    // outside the view.
    if (name.size() < 2) return -1;
    unsigned char second = static_cast<unsigned char>(name[1]);
    // The leading character is not checked here. A name without the backslash still fails, because
    // the full comparison below includes it.
    int lo = CommandTblOffset(second);
    // No row starts with this letter. "\\kern" ends here, as no name in the table has "k" in
    // second place; its token comes from extra_command_token.
    if (lo < 0) return -1;
    // This value stays for the last group, "x", which has no later group to bound it and runs from
    // row 190 to the end of the table.
    int hi = kCommandCount; // one past the last row of this second character
    // Characters without a group are stepped over, so for "i" the scan passes "j" and "k" and
    // takes the start of "l", row 90, as the end. The counter is an int because an unsigned char
    // would wrap from 255 to 0 and not reach 256.
    for (int c = second + 1; c < 256; ++c) {
        int f = CommandTblOffset(static_cast<unsigned char>(c));
        if (f >= 0) {
            hi = f;
            break;
        }
    }
    // The range is half open: lo may still match, hi may not. It shrinks on every pass that does
    // not return, so the loop ends with lo equal to hi when the name is absent.
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        // The comparison goes by unsigned bytes and puts a prefix before its longer forms, which
        // is the order the table must keep ("\\over" before "\\overbrace"). A row placed in
        // another order could be missed although it is present.
        int cmp = name.compare(CommandTbl[mid].name);
        if (cmp == 0) return mid;
        if (cmp < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    // A mere prefix of a command ends here too. For "\\fr" the probes are row 78, which is
    // greater, and row 77, which is smaller, and then the range is empty.
    return -1;
}

// Returns the token itself, unlike yy_is_tex_command, which returns a row, so the two results must
// not be used in the same way. "\\raise" and "\\lower" give the same token, and a caller that has
// to tell them apart needs the spelling as well.
int extra_command_token(std::string_view name) {
    // The rows are compared one after another, so this table does not depend on its order. The
    // comparison covers the whole name with its backslash.
    for (const TexCommand& c : ExtraCommandTbl)
        if (name == c.name) return c.token;
    return -1;
}

namespace {
// Pairs a stroke with its spelling. Writing and reading both use these pairs, so a changed overlay
// text stays readable by negate_overlay_shape.
struct NegateOverlay {
    // An EQV_ value, compared with the stroke number that the template writer takes from the
    // shape's m_SubType.
    int shape;
    const char* overlay; // after "\\rlap"
};
// The position of a row matters to negate_overlay, whose finished strings use the same index. For
// reading, no overlay may be a prefix of another, or the earlier row would win; "{/}" and "{--}"
// differ at their second character.
constexpr NegateOverlay kNegateOverlays[] = {{EQV_SLASH, "{/}"}, {EQV_HLINE, "{--}"}};
} // namespace

// The returned text belongs to static strings that live until the program ends, so the caller may
// keep the pointer and must not free it. The writer takes null as the signal to use the numbered
// command.
const char* negate_overlay(int shape) {
    // Joined once on the first call, so that the c_str() pointers handed out stay valid. Entry i
    // must be built from row i of kNegateOverlays.
    static const std::string written[] = {std::string("\\rlap") + kNegateOverlays[0].overlay,
                                          std::string("\\rlap") + kNegateOverlays[1].overlay};
    // A third overlay needs a third string above. Without this check the loop would index past the
    // end of the array.
    static_assert(std::size(kNegateOverlays) == 2);
    for (size_t i = 0; i < std::size(kNegateOverlays); ++i)
        if (kNegateOverlays[i].shape == shape) return written[i].c_str();
    return nullptr;
}

// Recognises the overlay at the start of the text and reports how far to advance. For " {/}x" one
// blank is skipped and three characters match, so used becomes 4 and the "x" is left to the
// caller. When the result is -1, used keeps its old value.
int negate_overlay_shape(std::string_view after, size_t& used) {
    // TeX ignores blanks after a control word, so "\\rlap {/}" must be read like "\\rlap{/}". If
    // the text is nothing but blanks, p reaches its size, substr gives an empty view and no
    // overlay matches.
    size_t p = 0;
    while (p < after.size() && (after[p] == ' ' || after[p] == '\t')) ++p;
    for (const NegateOverlay& o : kNegateOverlays) {
        // This is a prefix test: whatever follows the closing brace does not affect the match.
        if (after.substr(p).starts_with(o.overlay)) {
            // The skipped blanks count as well, since the caller measures from the end of
            // "\\rlap".
            used = p + std::strlen(o.overlay);
            return o.shape;
        }
    }
    // Other "\\rlap" contents are not a negation stroke of this dialect.
    return -1;
}

namespace {

// The names of the symbol table that the plain format defines as math
// (checked with tex: each name's meaning in plain.tex); a symbol of another
// name is beyond plain TeX.  Plain's \H and \box are a text accent and a
// primitive, no symbols.
constexpr std::string_view kPlainTexSymbolNames[] = {
    "Delta", "Downarrow", "Gamma", "Im", "Lambda", "Leftarrow", "Leftrightarrow", "Longleftarrow",
    "Longleftrightarrow", "Longrightarrow", "Omega", "P", "Phi", "Pi", "Psi", "Re", "Rightarrow", "S", "Sigma",
    "Theta", "Uparrow", "Updownarrow", "Upsilon", "Vert", "Xi", "acute", "aleph", "alpha", "amalg", "angle", "approx",
    "ast", "asymp", "backslash", "bar", "beta", "bigcap", "bigcirc", "bigcup", "bigodot", "bigoplus", "bigotimes",
    "bigsqcup", "bigtriangledown", "bigtriangleup", "biguplus", "bigvee", "bigwedge", "bot", "bowtie", "breve",
    "bullet", "cap", "cdot", "cdots", "check", "chi", "circ", "clubsuit", "colon", "cong", "coprod", "cup", "dag",
    "dagger", "dashv", "ddag", "ddagger", "ddot", "ddots", "delta", "diamond", "diamondsuit", "div", "dot", "doteq",
    "downarrow", "ell", "emptyset", "epsilon", "equiv", "eta", "exists", "flat", "forall", "frown", "gamma", "geq",
    "gets", "gg", "grave", "hat", "hbar", "heartsuit", "hookleftarrow", "hookrightarrow", "imath", "in", "infty",
    "int", "iota", "jmath", "kappa", "lambda", "langle", "lbrace", "lceil", "ldots", "leftarrow", "leftharpoondown",
    "leftharpoonup", "leftrightarrow", "leq", "lfloor", "ll", "longleftarrow", "longleftrightarrow", "longmapsto",
    "longrightarrow", "mapsto", "mid", "models", "mp", "mu", "nabla", "natural", "ne", "nearrow", "neg", "ni", "not",
    "notin", "nu", "nwarrow", "odot", "oint", "omega", "ominus", "oplus", "oslash", "otimes", "overbrace", "parallel",
    "partial", "perp", "phi", "pi", "pm", "prec", "preceq", "prime", "prod", "propto", "psi", "rangle", "rbrace",
    "rceil", "rfloor", "rho", "rightarrow", "rightharpoondown", "rightharpoonup", "rightleftharpoons", "root",
    "searrow", "setminus", "sharp", "sigma", "sim", "simeq", "smallint", "smile", "spadesuit", "sqcap", "sqcup",
    "sqsubseteq", "sqsupseteq", "star", "subset", "subseteq", "succ", "succeq", "sum", "supset", "supseteq", "surd",
    "swarrow", "tau", "theta", "tilde", "times", "to", "top", "triangle", "triangleleft", "triangleright",
    "underbrace", "uparrow", "updownarrow", "uplus", "upsilon", "varepsilon", "varphi", "varpi", "varrho", "varsigma",
    "vartheta", "vdash", "vdots", "vec", "vee", "vert", "wedge", "widehat", "widetilde", "wp", "wr", "xi", "zeta",
};

} // namespace

// The name comes without its backslash; with it, or when empty, the answer is false. Matching is
// exact and depends on case, so "Delta" and "delta" are two separate entries.
bool plain_tex_defines(std::string_view name) {
    // Binary search needs the list in ascending byte order, capitals before small letters and a
    // prefix before its longer forms ("P" before "Phi"). A new name goes in at its sorted place,
    // otherwise it or its neighbours may not be found.
    return std::binary_search(std::begin(kPlainTexSymbolNames), std::end(kPlainTexSymbolNames), name);
}

} // namespace qntex
