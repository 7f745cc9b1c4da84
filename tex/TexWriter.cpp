// The TeX dialect writer: the export driver, the run writer that groups a box's
// children by their explicit attributes, the template writers and the writers
// of boxes, characters, accents, integrals and the small node kinds.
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

using namespace qntex;

namespace {

// The body of the definition that sets a symbol plain TeX has no name for as
// an empty square.
constexpr std::string_view kSquare = "{\\mathord{\\vcenter{\\hrule\\hbox{\\vrule height.5em\\kern.5em\\vrule}\\hrule}}}";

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

bool is_letter(unsigned code) { return code < 256 && std::isalpha(static_cast<int>(code)); }
bool is_latin(CEq* n) { return n && n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH; }
bool is_script_kind(CEq* n, EQTEMP a, EQTEMP b, EQTEMP c) {
    return n && n->m_Type == EQ_TEMPLATE && (n->m_SubType == a || n->m_SubType == b || n->m_SubType == c);
}
bool has_accents(CEq* n) { return n->GetAccentInfo().m_First != nullptr; }

class TexWriter {
public:
    TexWriter(CEqn* eqn, bool minimal) : eqn_(eqn), minimal_(minimal) {}

    std::string run(CEq* node) {
        text_ = "$$";
        if (node->m_Type == EQ_MULTIBOX)
            tex_save_type_alignbox(node, true, false);
        else if (node->m_Type == EQ_BOX) {
            // Alignment marks in one line: plain TeX takes them in an
            // alignment of that line, made by helpers the dialect passes over.
            bool marks = false;
            for (CEq* c = node->m_Child; c && !marks; c = c->m_Next) marks = c->m_Type == EQ_ALIGN;
            if (marks) put("\\qnlinesto ");
            tex_save_type_box(node, true, false);
            if (marks) put("\\cr\\qnend");
        }
        text_ += "$$";
        text_.insert(2, plain_tex_definitions());
        return std::move(text_);
    }

private:
    CEqn* eqn_;
    bool minimal_;
    std::string text_; // the text being built; its length is the write position
    std::set<std::string> words_; // function words written as control words plain TeX lacks

    // Whether the text holds the control word (a control symbol, or a word
    // not followed by a letter).
    bool uses(std::string_view word) const {
        for (size_t at = text_.find(word); at != std::string::npos; at = text_.find(word, at + 1)) {
            const size_t end = at + word.size();
            // Not the second half of "\\\\".
            if (at > 0 && text_[at - 1] == '\\') continue;
            if (!std::isalpha(static_cast<unsigned char>(word.back()))) return true;
            if (word.find("\\eq") != std::string_view::npos) return true;
            if (end >= text_.size() || !std::isalpha(static_cast<unsigned char>(text_[end]))) return true;
        }
        return false;
    }

    // Plain TeX lacks the dialect's own commands and the names of functions
    // beyond its own: the formula opens with a definition of each it uses,
    // local to the formula, so that tex sets it (a size, a frame and a stroke
    // kind are beyond the plain format, and left out there); the dialect's
    // reader passes over these definitions.
    std::string plain_tex_definitions() const {
        static constexpr std::pair<std::string_view, std::string_view> kDefinitions[] = {
            {"\\0", "\\def\\0{}"},
            {"\\1", "\\def\\1{\\kern1pt}"},
            {"\\spacekind",
             "\\def\\spacekind#1 {\\kern\\ifcase#1 0pt\\or1pt\\or.1667em\\or.3333em\\or.5em\\or.3333em\\or1em\\or.125em"
             "\\or.25em\\or.125em\\or.1667em\\or.25em\\or.3333em\\or.5em\\or1em\\or2pt\\or3pt\\or4pt\\or.7087pt"
             "\\or1.4173pt\\or2.126pt\\or2.8346pt\\or3.5433pt\\or.5pt\\or.3543pt\\or.0625em\\or.0625em\\or0pt"
             "\\or.5em\\or.25em\\or-.5pt\\or-1pt\\or-1.5pt\\or-2pt\\or-3pt\\or-4pt\\or-.3543pt\\or-.7087pt"
             "\\or-1.063pt\\or-1.4173pt\\else0pt\\fi\\relax}"},
            {"\\charcode", "\\def\\charcode#1 {\\ifnum#1=32 \\ \\else\\char#1 \\fi}"},
            {"\\symbolnumber", "\\def\\symbolnumber#1 {\\mathord{\\vrule width.5em height.6em}}"},
            {"\\size", "\\def\\size#1pt{}"},
            {"\\fullslot", "\\def\\fullslot{}"},
            {"\\symbolslot", "\\def\\symbolslot{}"},
            {"\\fullstyle", "\\def\\fullstyle{\\displaystyle}"},
            {"\\symbolstyle", "\\def\\symbolstyle{\\displaystyle}"},
            {"\\scriptsymbolstyle", "\\def\\scriptsymbolstyle{\\scriptstyle}"},
            {"\\mathstyle", "\\def\\mathstyle{}"},
            {"\\tover", "\\def\\tover{\\over}"},
            {"\\diag", "\\def\\diag{\\over}"},
            {"\\tdiag", "\\def\\tdiag{\\over}"},
            {"\\slash", "\\def\\slash{/}"},
            {"\\division", "\\def\\division#1{{)\\overline{#1}}}"},
            {"\\rdivision", "\\def\\rdivision#1{{\\overline{#1}(}}"},
            {"\\negatebox", "\\def\\negatebox#1#{\\not}"},
            {"\\framedbox", "\\def\\framedbox#1#{\\mathord}"},
            {"\\accentbox", "\\def\\accentbox{}"},
            {"\\csqrt", "\\def\\csqrt{\\sqrt}"},
            {"\\bprime", "\\def\\bprime{\\prime}"},
            {"\\H", "\\def\\H{\\mathaccent\"7D}"},
            // Integral signs side by side; limits stand on the last.
            {"\\xint", "\\def\\xint{\\int}"},
            {"\\xiint", "\\def\\xiint{\\int\\!\\!\\int}"},
            {"\\xiiint", "\\def\\xiiint{\\int\\!\\!\\int\\!\\!\\int}"},
            {"\\xiiiint", "\\def\\xiiiint{\\int\\!\\!\\int\\!\\!\\int\\!\\!\\int}"},
            {"\\xiiiiint", "\\def\\xiiiiint{\\int\\!\\!\\int\\!\\!\\int\\!\\!\\int\\!\\!\\int}"},
            {"\\xoint", "\\def\\xoint{\\oint}"},
            {"\\xoiint", "\\def\\xoiint{\\oint\\!\\!\\int}"},
            {"\\xoiiint", "\\def\\xoiiint{\\oint\\!\\!\\int\\!\\!\\int}"},
            {"\\xoiiiint", "\\def\\xoiiiint{\\oint\\!\\!\\int\\!\\!\\int\\!\\!\\int}"},
            {"\\xoiiiiint", "\\def\\xoiiiiint{\\oint\\!\\!\\int\\!\\!\\int\\!\\!\\int\\!\\!\\int}"},
            {"\\oiint", "\\def\\oiint{\\oint\\!\\!\\int}"},
            {"\\oiiint", "\\def\\oiiint{\\oint\\!\\!\\int\\!\\!\\int}"},
            {"\\qnop", "\\def\\qnop#1\\limits{\\mathop{#1}\\limits}"},
            // A long arrow plain TeX has no command for (a stacked pair of
            // arrows or harpoons, a single harpoon) drawn by its kind from
            // plain TeX's arrows; any other kind is a bar.
            {"\\longarrowshape",
             "\\def\\qnpair#1#2{\\mathrel{\\vcenter{\\offinterlineskip\\halign{\\hfil$##$\\hfil\\cr#1\\cr"
             "\\noalign{\\kern1pt}#2\\cr}}}}"
             "\\def\\longarrowshape#1 {\\ifnum#1=45 \\qnpair{\\rightarrow}{\\longleftarrow}"
             "\\else\\ifnum#1=46 \\qnpair{\\longrightarrow}{\\leftarrow}"
             "\\else\\ifnum#1=47 \\qnpair{\\longrightarrow}{\\longleftarrow}"
             "\\else\\ifnum#1=48 \\qnpair{\\rightharpoonup}{\\leftharpoondown\\joinrel\\relbar}"
             "\\else\\ifnum#1=49 \\qnpair{\\relbar\\joinrel\\rightharpoonup}{\\leftharpoondown}"
             "\\else\\ifnum#1=50 \\qnpair{\\relbar\\joinrel\\rightharpoonup}{\\leftharpoondown\\joinrel\\relbar}"
             "\\else\\ifnum#1=51 \\leftharpoonup\\joinrel\\relbar"
             "\\else\\ifnum#1=52 \\leftharpoondown\\joinrel\\relbar"
             "\\else\\ifnum#1=53 \\relbar\\joinrel\\rightharpoonup"
             "\\else\\ifnum#1=54 \\relbar\\joinrel\\rightharpoondown"
             "\\else\\relbar\\joinrel\\relbar\\fi\\fi\\fi\\fi\\fi\\fi\\fi\\fi\\fi\\fi}"},
            // An apostrophe and a circumflex as characters, not plain TeX's text accents.
            {"\\'", "\\def\\'{\\mathchar\"7027}"},
            {"\\^", "\\def\\^{\\hat{}}"},
            {"\\overhat", "\\def\\overhat{\\widehat}"},
            {"\\overtilde", "\\def\\overtilde{\\widetilde}"},
            {"\\overparen", "\\def\\overparen{\\overline}"},
            {"\\overbracket", "\\def\\overbracket{\\overline}"},
            {"\\overeq", "\\def\\overeq#1{\\overline{\\overline{#1}}}"},
            {"\\underparen", "\\def\\underparen{\\underline}"},
            {"\\underbracket", "\\def\\underbracket{\\underline}"},
            {"\\undereq", "\\def\\undereq#1{\\underline{\\underline{#1}}}"},
            {"\\overshape", "\\def\\overshape#1#{\\overline}"},
            {"\\undershape", "\\def\\undershape#1#{\\underline}"},
            {"\\overarrowshape", "\\def\\overarrowshape#1#{\\overline}"},
            {"\\underarrowshape", "\\def\\underarrowshape#1#{\\underline}"},
            {"\\overleftrightarrow", "\\def\\overleftrightarrow{\\overrightarrow}"},
            {"\\underleftarrow",
             "\\def\\underleftarrow#1{\\vtop{\\ialign{##\\crcr$\\hfil\\displaystyle{#1}\\hfil$\\crcr"
             "\\noalign{\\kern1pt\\nointerlineskip}\\leftarrowfill\\crcr}}}"},
            {"\\underrightarrow",
             "\\def\\underrightarrow#1{\\vtop{\\ialign{##\\crcr$\\hfil\\displaystyle{#1}\\hfil$\\crcr"
             "\\noalign{\\kern1pt\\nointerlineskip}\\rightarrowfill\\crcr}}}"},
            {"\\underleftrightarrow", "\\def\\underleftrightarrow{\\underrightarrow}"},
            // Lines, centred, to the right, or to the left with their
            // alignment marks lined up: an alignment in a centred box.  The
            // line ends of the text are blanks there (a line left empty
            // would end the paragraph).
            {"\\eqcenter", "\\def\\qncentred#1{\\vcenter{\\openup1\\jot\\halign{\\hfil$\\displaystyle{##}$\\hfil&&"
                           "\\hfil$\\displaystyle{{}##}$\\hfil\\crcr#1\\crcr}}}"
                           "\\def\\eqcenter{\\catcode13=10 \\qncentred}"},
            {"\\eqright", "\\def\\qnright#1{\\vcenter{\\openup1\\jot\\halign{\\hfil$\\displaystyle{##}$&&\\hfil$"
                          "\\displaystyle{{}##}$\\crcr#1\\crcr}}}"
                          "\\def\\eqright{\\catcode13=10 \\qnright}"},
            {"\\qnlines", "\\def\\qnleft#1{\\vcenter{\\openup1\\jot\\halign{$\\displaystyle{##}$\\hfil&&$"
                          "\\displaystyle{{}##}$\\hfil\\crcr#1\\crcr}}}"
                          "\\def\\qnlines{\\catcode13=10 \\qnleft}"},
            {"\\qnlinesto", "\\def\\qnleft#1{\\vcenter{\\openup1\\jot\\halign{$\\displaystyle{##}$\\hfil&&$"
                            "\\displaystyle{{}##}$\\hfil\\crcr#1\\crcr}}}"
                            "\\def\\qnlinesto{\\catcode13=10 \\qnleftto}\\def\\qnleftto#1\\qnend{\\qnleft{#1}}"},
            // A matrix with its alignment named ("\\matrix\\eqtop{...}"):
            // plain TeX's matrix after the names.
            {"\\matrix\\eq",
             "\\def\\qnmatrix#1{\\null\\,\\vcenter{\\normalbaselines\\mathsurround0pt\\ialign{\\hfil$##$\\hfil&&"
             "\\quad\\hfil$##$\\hfil\\crcr\\mathstrut\\crcr\\noalign{\\kern-\\baselineskip}#1\\crcr\\mathstrut\\crcr"
             "\\noalign{\\kern-\\baselineskip}}}\\,}\\def\\matrix#1#{\\qnmatrix}"},
        };
        std::string out;
        std::set<std::string, std::less<>> defined;
        for (const auto& [word, definition] : kDefinitions)
            if (uses(word)) {
                out += definition;
                defined.emplace(word);
            }
        // A symbol plain TeX has no name for: a square in its place.
        std::set<std::string> symbols;
        for (size_t at = text_.find('\\'); at != std::string::npos; at = text_.find('\\', at + 1)) {
            size_t end = at + 1;
            while (end < text_.size() && std::isalpha(static_cast<unsigned char>(text_[end]))) ++end;
            if (end == at + 1) {
                ++at; // a control symbol ("\\\\")
                continue;
            }
            const std::string word = text_.substr(at, end - at);
            if (!defined.count(word) && !plain_tex_defines(std::string_view(word).substr(1)) && exact_symbol(word) >= 0)
                symbols.insert(word);
        }
        for (const std::string& word : symbols) {
            out += "\\def" + word;
            out += kSquare;
        }
        for (const std::string& word : words_)
            if (uses("\\" + word)) out += "\\def\\" + word + "{\\mathop{\\rm " + word + "}\\nolimits}";
        return out;
    }

    void put(const char* s) { text_ += s; }
    void put(char c) { text_ += c; }
    void cr() { text_ += '\r'; }
    // The slot i (0-based) of a template: a box or multi-line box, or null.
    static CEq* child(CEq* t, int i) {
        CEq* c = t->m_Child;
        while (c && i-- > 0) c = c->m_Next;
        return c;
    }
    static CEq* last_child(CEq* t) {
        CEq* c = t->m_Child;
        while (c && c->m_Next) c = c->m_Next;
        return c;
    }
    const char* symbol_name(unsigned row) const {
        return row < EQ_SYMBOL_COUNT && CEqn::m_EqSymbolTbl[row].name ? CEqn::m_EqSymbolTbl[row].name : "";
    }

    static const char* without_backslash(const char* name) { return name[0] == '\\' ? name + 1 : name; }

    // ---- attribute commands ----
    void tex_save_box_size(EQSIZE level) {
        switch (level) {
        case EQSIZE_FULL: put("\\fullstyle"); break;
        case EQSIZE_SUB: put("\\scriptstyle"); break;
        case EQSIZE_SUBSUB:
        case EQSIZE_SUBSUBSUB: put("\\scriptscriptstyle"); break;
        case EQSIZE_SYMBOL: put("\\symbolstyle"); break;
        case EQSIZE_SUBSYMBOL:
        case EQSIZE_SUBINTEGRAL: put("\\scriptsymbolstyle"); break;
        default: break;
        }
    }
    static bool class_written(uint32_t cls) { return cls <= 7 || cls == 9 || cls == 10; }
    void tex_save_part(uint32_t cls) {
        switch (cls) {
        case 0:
        case 9:
        case 10: put("\\mathord"); break;
        case 1: put("\\mathop"); break;
        case 2:
        case 3: put("\\mathbin"); break;
        case 4: put("\\mathrel"); break;
        case 5: put("\\mathopen"); break;
        case 6: put("\\mathclose"); break;
        case 7: put("\\mathpunct"); break;
        default: break;
        }
    }
    void tex_save_fontsize(CEq* n) {
        float size = qn_model::font_size(n->m_CharInfo);
        if (minimal_ || !(size >= 1.0f)) return;
        // Written with a point whatever the process's locale.
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(size), std::chars_format::fixed, 1);
        put(("\\size" + std::string(buf, r.ec == std::errc() ? r.ptr : buf) + "pt ").c_str());
    }
    // The face bits the face commands spell: bold and italic.
    static int16_t spelled_face(const CEq* n) { return int16_t(qn_model::font_face(n->m_CharInfo) & 3); }
    void tex_save_fontface(CEq* n) {
        // Bold italic is both switches: the reader adds the italic bit to the bold one.
        const int16_t face = spelled_face(n);
        if (face == 0) put("\\rm ");
        if (face & 1) put("\\bf ");
        if (face & 2) put("\\it ");
    }
    // Whether b looks as a does in the font attributes of `mask` that a group's
    // commands spell (its face, and in full mode its point size): a run of
    // such nodes shares one group.
    bool same_font_look(const CEq* a, const CEq* b, uint32_t mask) const {
        if ((mask & kExplicitFace) && spelled_face(a) != spelled_face(b)) return false;
        if ((mask & kExplicitPoint) && !minimal_ &&
            qn_model::font_size(a->m_CharInfo) != qn_model::font_size(b->m_CharInfo))
            return false;
        return true;
    }

    // ---- the run writer ----
    // Bits of set whose runs of siblings from n (up to and including last) are
    // longest; ties add every tied bit.
    static uint32_t eq_get_max_length_flag(CEq* n, CEq* last, uint32_t set) {
        int best = 0;
        uint32_t result = 0;
        for (uint32_t bit = 1; bit; bit <<= 1) {
            if (!(set & bit)) continue;
            int count = 0;
            for (CEq* p = n; p && (p->m_Flags & bit); p = p->m_Next) {
                ++count;
                if (p == last) break;
            }
            if (count > best) {
                best = count;
                result = bit;
            } else if (count == best && count > 0) {
                result |= bit;
            }
        }
        return best ? result : 0;
    }

    CEq* tex_save_style(CEq* n, CEq* last, uint32_t mask, const CEq* box, bool* pastLast) {
        const uint32_t others = kExplicitSet & ~mask;
        auto belongs = [&](CEq* p) { return p && !*pastLast && (p->m_Flags & mask) == mask && !(p->m_Flags & others); };
        for (;;) {
            if (!n || *pastLast) return n;
            if ((n->m_Flags & mask) != mask) return n;
            while (belongs(n)) {
                CEq* head = n;
                // The box's own commands already say what the head carries.
                const bool plain = (box->m_Flags & mask) == mask && head->m_Size == box->m_Size &&
                                   head->m_Relation == box->m_Relation && same_font_look(box, head, mask);
                // A class command makes a construct that cannot carry scripts or
                // stand as an operand: an outer brace pair makes it a group.
                const bool classGroup = !plain && (mask & kExplicitClass) && class_written(head->m_Relation);
                if (classGroup) put('{');
                // A class command before a size command takes the size's group
                // in braces of its own: TeX's class commands take a group, not
                // a style switch (the size first does not read back).
                const bool classOfSize =
                    !plain && (mask & kExplicitClass) && (mask & kExplicitSize) && class_written(head->m_Relation);
                if (!plain) {
                    if (mask & kExplicitClass) tex_save_part(head->m_Relation);
                    if (classOfSize) put('{');
                    if (mask & kExplicitSize) tex_save_box_size(head->m_Size);
                    if (mask & kExplicitBraced) put('{');
                    if (mask & kExplicitPoint) tex_save_fontsize(head);
                    if (mask & kExplicitFace) tex_save_fontface(head);
                }
                // The group is the head's: it ends at the first node that the
                // head's commands would give another look.
                while (belongs(n) && n->m_Size == head->m_Size && n->m_Relation == head->m_Relation &&
                       same_font_look(head, n, mask)) {
                    bool wasLast = n == last;
                    n = write_run_node(n, last, pastLast);
                    if (wasLast) *pastLast = true;
                }
                if (!plain && (mask & kExplicitBraced)) put('}');
                if (classOfSize) put('}');
                if (classGroup) put('}');
            }
            if (!n || *pastLast) return n;
            // The node adds explicit bits: a deeper group carries them.
            uint32_t more = eq_get_max_length_flag(n, last, others);
            // Nothing more: the node lacks a bit of this group's, and the
            // group ends here.  The caller writes it in the group it belongs
            // to (a child without one of its box's own bits is written as it
            // is by the box's writer, so that no child is lost).
            if (!more) return n;
            n = tex_save_style(n, last, mask | more, box, pastLast);
        }
    }

    // One node of a run; returns the node after what it wrote.
    CEq* write_run_node(CEq* n, CEq* last, bool* pastLast) {
        if (is_latin(n) && (n->m_Style & 0xFF) == EQSTYLE_FUNCTION && is_letter(n->m_Code)) {
            CEq* after = tex_save_function(n, last);
            // The word may have passed the last node of the run.
            for (CEq* p = n; p && p != after; p = p->m_Next)
                if (p == last) *pastLast = true;
            return after;
        }
        const bool base = is_script_kind(n->m_Next, EQTEMP_SUB_SUPER, EQTEMP_SUB, EQTEMP_SUPER);
        const int32_t dx = n->m_NudgeX, dy = n->m_NudgeY;
        if (dx != 0) put_kern(dx);
        // A raised or lowered base carries its scripts in a brace pair.
        if (dy != 0) {
            put(base ? "{" : "");
            put(dy > 0 ? "\\lower" : "\\raise");
            put_points(dy > 0 ? dy : -static_cast<int64_t>(dy));
            put("pt\\hbox{$");
        }
        if (n->m_Type == EQ_TEMPLATE && base) {
            put('{');
            tex_save_eq(n);
            put('}');
        } else {
            tex_save_eq(n);
        }
        if (dy != 0) put(base ? "$}}" : "$}");
        // The kern back, after the scripts of a base, leaves the rest of the
        // row where it was.
        if (dx != 0 && base)
            kernBack_ = dx;
        else if (dx != 0)
            put_kern(-static_cast<int64_t>(dx));
        else if (kernBack_ != 0 && !base && is_script_kind(n, EQTEMP_SUB_SUPER, EQTEMP_SUB, EQTEMP_SUPER)) {
            put_kern(-static_cast<int64_t>(kernBack_));
            kernBack_ = 0;
        }
        return n->m_Next;
    }

    // ---- nudges ----
    // A nudged node is set where its nudge moves it, as plain TeX shifts
    // material: a kern before it and the kern back after it, "\raise" or
    // "\lower" with an "\hbox" for the vertical part; lengths in points
    // (32 nudge units each, the unit of the Nudge window), which the reader
    // turns into the same nudge.  A thirty-second of a point has five
    // decimals at most (0.03125); trailing zeros are left off.
    int32_t kernBack_ = 0;
    void put_points(int64_t units) {
        char room[40];
        const int64_t whole = units / 32, rest = (units % 32) * 3125; // hundred-thousandths
        if (rest == 0) {
            std::snprintf(room, sizeof room, "%lld", static_cast<long long>(whole));
        } else {
            std::snprintf(room, sizeof room, "%lld.%05lld", static_cast<long long>(whole), static_cast<long long>(rest));
            std::string text = room;
            while (text.back() == '0') text.pop_back();
            put(text.c_str());
            return;
        }
        put(room);
    }
    void put_kern(int64_t units) {
        put("\\kern");
        if (units < 0) put('-');
        put_points(units < 0 ? -units : units);
        put("pt ");
    }

    void write_children(CEq* box, uint32_t mask) {
        bool pastLast = false;
        CEq* n = box->m_Child;
        while (n) {
            CEq* next = tex_save_style(n, nullptr, mask, box, &pastLast);
            if (next == n) {
                // The child lacks one of the box's own explicit bits: it is still
                // written, so a tree that breaks the rule loses nothing.
                next = write_run_node(n, nullptr, &pastLast);
            }
            n = next;
        }
    }

    // ---- boxes ----
    void attribute_commands(CEq* b, CEq* parent, bool outermost, bool brace) {
        const uint32_t f = b->m_Flags;
        const bool rel = parent && !outermost;
        const uint32_t pf = parent ? parent->m_Flags : 0;
        // Class first: "\\mathrel" takes the group that "\\mathstyle" or a size
        // command makes as its operand, while those two take only a group.
        if ((f & kExplicitClass) && (!rel || (parent->m_Relation != b->m_Relation && !(pf & kExplicitClass))))
            tex_save_part(b->m_Relation);
        if ((f & kExplicitMathType) && (!rel || !(pf & kExplicitMathType))) put("\\mathstyle");
        if ((f & kExplicitSize) && (!rel || (parent->m_Size != b->m_Size && !(pf & kExplicitSize))))
            tex_save_box_size(b->m_Size);
        if (brace) put('{');
        if ((f & kExplicitPoint) && (!rel || !(pf & kExplicitPoint) ||
                                     qn_model::font_size(parent->m_CharInfo) != qn_model::font_size(b->m_CharInfo)))
            tex_save_fontsize(b);
        if ((f & kExplicitFace) && (!rel || !(pf & kExplicitFace) ||
                                    qn_model::font_face(parent->m_CharInfo) != qn_model::font_face(b->m_CharInfo)))
            tex_save_fontface(b);
    }

    bool decide_brace(CEq* b, CEq* parent, bool outermost, bool brace) {
        const uint32_t f = b->m_Flags;
        if (!parent || outermost) return true;
        const uint32_t pf = parent->m_Flags;
        if ((f & kExplicitMathType) && !(pf & kExplicitMathType)) return true;
        if ((f & kExplicitSize) && parent->m_Size != b->m_Size && !(pf & kExplicitSize)) return true;
        if ((f & kExplicitClass) && parent->m_Relation != b->m_Relation && !(pf & kExplicitClass)) return true;
        if ((f & kExplicitFont) &&
            (!(pf & kExplicitFont) || qn_model::font_name(parent->m_CharInfo) != qn_model::font_name(b->m_CharInfo)))
            return true;
        if ((f & kExplicitPoint) &&
            (!(pf & kExplicitPoint) || qn_model::font_size(parent->m_CharInfo) != qn_model::font_size(b->m_CharInfo)))
            return true;
        if ((f & kExplicitFace) && !(pf & kExplicitFace) &&
            qn_model::font_face(parent->m_CharInfo) != qn_model::font_face(b->m_CharInfo))
            return true;
        return brace;
    }

    void tex_save_type_box(CEq* b, bool outermost, bool brace) {
        const uint32_t f = b->m_Flags;
        if (!(f & kExplicitSet)) {
            if (brace) put('{');
            write_children(b, 0);
            if (brace) put('}');
            return;
        }
        CEq* parent = b->m_Parent;
        bool B = decide_brace(b, parent, outermost, brace);
        const bool classGroup = class_command_written(b, parent, outermost);
        if (classGroup) put('{');
        attribute_commands(b, parent, outermost, B);
        write_children(b, f & kExplicitSet);
        if (B) put('}');
        if (classGroup) put('}');
    }
    // Whether the box's attribute commands hold a class command (which makes a
    // construct that must be braced to stand as an operand).
    bool class_command_written(CEq* b, CEq* parent, bool outermost) {
        const bool rel = parent && !outermost;
        return (b->m_Flags & kExplicitClass) && class_written(b->m_Relation) &&
               (!rel || (parent->m_Relation != b->m_Relation && !(parent->m_Flags & kExplicitClass)));
    }

    void tex_save_type_alignbox(CEq* b, bool outermost, bool brace) {
        cr();
        bool B = false;
        const bool classGroup = (b->m_Flags & kExplicitSet) && class_command_written(b, b->m_Parent, outermost);
        if (classGroup) put('{');
        if (b->m_Flags & kExplicitSet) {
            B = decide_brace(b, b->m_Parent, outermost, false);
            attribute_commands(b, b->m_Parent, outermost, B);
            cr();
        }
        // The lines' own horizontal alignment: centred and right have commands.
        const uint32_t align = b->m_AlignH;
        const bool aligned = align == EQALIGN_CENTER || align == EQALIGN_RIGHT;
        // Other lines are a bare group (the outermost box's are not even
        // that): plain TeX reads them through helpers the dialect passes
        // over, "\\qnlines{...}" and "\\qnlinesto ... \\qnend".
        if (align == EQALIGN_CENTER)
            put("\\eqcenter{");
        else if (align == EQALIGN_RIGHT)
            put("\\eqright{");
        else if (brace) {
            put("\\qnlines{");
            cr();
        } else {
            put("\\qnlinesto");
            cr();
        }
        for (CEq* line = b->m_Child; line; line = line->m_Next) {
            // A line holding alignment marks is not braced: plain TeX takes
            // them only outside a group.
            bool marks = false;
            for (CEq* c = line->m_Child; c && !marks; c = c->m_Next) marks = c->m_Type == EQ_ALIGN;
            if (line->m_Type == EQ_BOX) tex_save_type_box(line, false, !marks);
            put("\\cr");
            cr();
        }
        if (aligned || brace) {
            cr();
            put('}');
        } else {
            put("\\qnend");
        }
        if (B) {
            cr();
            put('}');
        }
        if (classGroup) put('}');
    }

    void tex_save_box(CEq* n) {
        if (!n) return;
        if (n->m_Type == EQ_BOX)
            tex_save_type_box(n, false, true);
        else if (n->m_Type == EQ_MULTIBOX)
            tex_save_type_alignbox(n, false, true);
    }

    // ---- node writer ----
    void tex_save_eq(CEq* n) {
        if (!n) return;
        switch (n->m_Type) {
        case EQ_TEMPLATE: tex_save_template(n); break;
        case EQ_CHAR: tex_save_type_char(n); break;
        case EQ_ACCENT: tex_save_type_accent(n); break;
        case EQ_INTEGRAL: tex_save_type_integral(n); break;
        case EQ_MATHSTRUCT:
        case EQ_MATHSTRUCT_ASCENT:
        case EQ_MATHSTRUCT_DESCENT: put("\\mathstrut"); break;
        case EQ_VPHANTOM: tex_save_phantom(n, "\\vphantom"); break;
        case EQ_HPHANTOM: tex_save_phantom(n, "\\hphantom"); break;
        case EQ_ALIGN: put('&'); break;
        case EQ_SPACE: tex_save_type_space(n); break;
        case EQ_HFILL: put("\\hfill"); break;
        // A braced group holding line breaks, read into a row: its lines as
        // the group they were read from.
        case EQ_MULTIBOX: tex_save_type_alignbox(n, false, true); break;
        default: break;
        }
    }

    void tex_save_phantom(CEq* n, const char* command) {
        CEq* box = n->m_Phantom;
        if (!box) return;
        put(command);
        if (box->m_Type == EQ_MULTIBOX)
            tex_save_type_alignbox(box, true, true);
        else
            tex_save_type_box(box, true, true);
    }

    // The spacing commands stand for the space kinds the reader makes of them;
    // every other kind is written by its number, so it comes back as it was.
    void tex_save_type_space(CEq* n) {
        const int kind = static_cast<int32_t>(n->m_SubType);
        switch (kind) {
        case 0: put("\\0"); break;
        case 1: put("\\1"); break;
        case 3: put("\\;"); break;
        case 5: put("\\ "); break;
        case 6: put("\\quad"); break;
        case 7: put("\\,"); break;
        case 8: put("\\>"); break;
        default:
            numbered("\\spacekind", kind);
            put(' ');
            break;
        }
    }

    // ---- characters ----
    void separating_blank(CEq* n) {
        CEq* prev = n->m_Prev;
        bool prevChar =
            prev && prev->m_Type == EQ_CHAR && (prev->m_SubType == EQCHAR_ENGLISH || prev->m_SubType == EQCHAR_TWOBYTE);
        if (!prevChar && !text_.empty() && std::isalpha(static_cast<unsigned char>(text_.back()))) put(' ');
    }
    bool put_escaped(unsigned code) {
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
        case '\\': put("\\backslash "); return true;
        default: return false;
        }
    }
    void tex_save_type_char(CEq* n) {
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
    void tex_save_english(CEq* n) {
        separating_blank(n);
        const unsigned code = n->m_Code & 0xFF;
        if (!has_accents(n)) {
            if (!put_escaped(code)) put_latin(code);
            return;
        }
        tex_save_accent_lbrace(n);
        if (!put_escaped(code)) {
            if (first_spelled_before(n)) put(' ');
            put_latin(code);
        }
        tex_save_accent_rbrace(n);
    }
    // A byte of 0x80 or above would start a two-byte character for the reader,
    // control bytes vanish as white space, "%" starts a comment, "#" is a
    // parameter plain TeX refuses in a formula and "~" a tie that sets a
    // blank: these are written by their code.
    void put_latin(unsigned code) {
        if (code >= 0x80 || code <= 0x20 || code == '%' || code == '#' || code == '~')
            numbered("\\charcode", static_cast<int>(code)), put(' ');
        else
            put(static_cast<char>(code));
    }
    // A two-byte character is its 16-bit Unicode value: written as UTF-8,
    // which other programs read and the reader takes back; a code that is
    // no character (a surrogate half) goes as its two bytes.
    void tex_save_twobyte(CEq* n) {
        separating_blank(n);
        if (has_accents(n)) tex_save_accent_lbrace(n);
        const unsigned code = n->m_Code & 0xFFFF;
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
    void tex_save_symbol(CEq* n) {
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

    // A symbol by its control word, unless the reader would take that word for
    // one of the dialect's commands or a function name: then by its row.
    void put_symbol(unsigned row) {
        const char* name = symbol_name(row);
        if (!*name) return;
        std::string word(name);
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

    // ---- accents ----
    static const char* accent_before(uint32_t kind) {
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
    static const char* accent_after(uint32_t kind) {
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
    static bool written_before(CEq* a) {
        return a->m_SubType == EQACCENT_LEFT || a->m_SubType == EQACCENT_UPPER || a->m_SubType == EQACCENT_THROUGH;
    }
    // The reversed prime's kind stands before a letter; over one it is the
    // grave that the Accent palette, LaTeX and MathML make.
    static const char* accent_before(CEq* a) {
        if (a->m_Accent == kAccentBackPrime) return a->m_SubType == EQACCENT_LEFT ? "\\bprime" : "\\grave";
        return accent_before(a->m_Accent);
    }
    void tex_save_type_accent(CEq* a) {
        const char* s = a->m_SubType == EQACCENT_RIGHT ? accent_after(a->m_Accent)
                        : written_before(a)            ? accent_before(a)
                                                       : nullptr;
        if (s) put(s);
    }
    // Accents the dialect has no spelling for are passed over (a brace pair
    // around nothing would not come back).
    static bool spelled(CEq* a) {
        return a->m_SubType == EQACCENT_RIGHT ? accent_after(a->m_Accent) != nullptr
                                              : written_before(a) && accent_before(a) != nullptr;
    }
    static bool first_spelled_before(CEq* ch) {
        for (CEq* a = ch->GetAccentInfo().m_First; a; a = a->m_NextAccent)
            if (spelled(a)) return a->m_SubType != EQACCENT_RIGHT;
        return false;
    }
    void tex_save_accent_lbrace(CEq* ch) {
        CEq* chain[64];
        int count = 0;
        for (CEq* a = ch->GetAccentInfo().m_First; a && count < 64; a = a->m_NextAccent)
            if (spelled(a)) chain[count++] = a;
        for (int i = count - 1; i >= 0; --i) {
            if (written_before(chain[i])) tex_save_type_accent(chain[i]);
            if (i > 0) put('{');
        }
    }
    void tex_save_accent_rbrace(CEq* ch) {
        int i = 0;
        for (CEq* a = ch->GetAccentInfo().m_First; a && i < 64; a = a->m_NextAccent) {
            if (!spelled(a)) continue;
            if (i++ > 0) put('}');
            if (a->m_SubType == EQACCENT_RIGHT) tex_save_type_accent(a);
        }
    }

    // ---- integrals ----
    void tex_save_type_integral(CEq* n) {
        put("\\int");
        for (int i = 1; i < n->m_IntCount && i < 64; ++i) put("\\!\\!\\!\\int");
    }
    void tex_save_integral(CEq* n) {
        if (!n) return;
        if (n->m_Type == EQ_VARIABLE) {
            static const char* const kPlain[] = {"\\xint", "\\xiint", "\\xiiint", "\\xiiiint", "\\xiiiiint"};
            static const char* const kContour[] = {"\\xoint", "\\xoiint", "\\xoiiint", "\\xoiiiint", "\\xoiiiiint"};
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
                if (n->m_IntCount >= 1 && n->m_IntCount <= 3) put(kContour[n->m_IntCount - 1]);
            } else if (n->m_SubType == EQINT_OINT_ARROWL || n->m_SubType == EQINT_OINT_ARROWR) {
                put("\\oint");
            }
        }
    }

    // ---- function words ----
    // Letters of the word from p: Latin function-style letters without accents;
    // with sameStyleBit, only those whose explicit-style bit equals p's.
    std::string word_letters(CEq* p, CEq* end, bool sameStyleBit) {
        std::string s;
        const uint32_t bit = p->m_Flags & kExplicitStyle;
        for (CEq* q = p; q && q != end; q = q->m_Next) {
            if (!is_latin(q) || (q->m_Style & 0xFF) != EQSTYLE_FUNCTION || !is_letter(q->m_Code) || has_accents(q))
                break;
            if (sameStyleBit && (q->m_Flags & kExplicitStyle) != bit) break;
            s += static_cast<char>(q->m_Code);
        }
        return s;
    }
    void face_open(int face) {
        switch (face) {
        case 0: put("\\rm{"); break;
        case 1: put("\\bf{"); break;
        case 2: put("\\it{"); break;
        case 3: put("\\it{\\bf{"); break;
        default: break;
        }
    }
    void face_close(int face) { put(face == 3 ? "}}" : "}"); }

    CEq* tex_save_function(CEq* head, CEq* last) {
        // The word: function-style Latin letters with the head's size and class.
        CEq* end = head;
        int length = 0;
        for (CEq* p = head; p; p = p->m_Next) {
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
                        for (; written < length && p; ++written, p = p->m_Next) tex_save_english_plain(p);
                        break;
                    }
                }
            }
            for (size_t i = 0; i < letters.size() && p; ++i, ++written) p = p->m_Next;
        }
        CEq* after = end;
        if ((after && is_latin(after) && is_letter(after->m_Code)) ||
            (!after && head->m_Parent && head->m_Parent->m_Parent))
            put(' ');
        return after;
    }
    // The function names plain TeX defines.
    static bool plain_tex_function(std::string_view name) {
        static constexpr std::string_view kPlain[] = {
            "arccos", "arcsin", "arctan", "arg", "bmod", "cos", "cosh", "cot", "coth", "csc", "deg", "det", "dim",
            "exp",    "gcd",    "hom",    "inf", "int",  "ker", "lg",   "lim", "liminf", "limsup", "ln", "log",
            "max",    "min",    "pmod",   "Pr",  "sec",  "sin", "sinh", "sup", "tan",    "tanh",   "Im", "Re"};
        for (std::string_view own : kPlain)
            if (own == name) return true;
        return false;
    }
    // A function-style letter written inside a control word (no separating blank).
    void tex_save_english_plain(CEq* n) { put(static_cast<char>(n->m_Code & 0xFF)); }

    static int exact_symbol(const std::string& name) {
        for (unsigned row = 0; row < EQ_SYMBOL_COUNT; ++row)
            if (CEqn::m_EqSymbolTbl[row].name && name == CEqn::m_EqSymbolTbl[row].name) return static_cast<int>(row);
        return -1;
    }

    // ---- templates ----
    static const char* fence_delimiter(uint32_t shape, bool leftOfPair) {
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
        case EQV_VDOUBLE_LINE:
        case EQV_VTRIPLE_LINE: return "\\|";
        case EQV_LBBRACKET: return "\\lbbracket";
        case EQV_RBBRACKET: return "\\rbbracket";
        case EQV_LOPENBRACKET: return "\\lopenbracket";
        case EQV_ROPENBRACKET: return "\\ropenbracket";
        default: break;
        }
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
    // The delimiter of a fence shape; a shape without a delimiter of its own
    // (corners, arrows ...) is written by its kind, so the text stays balanced
    // and reads back as the same fence.
    void delimiter(CEq* shape, bool leftOfPair) {
        if (!shape || shape->m_Type != EQ_VARIABLE) {
            put('.');
            return;
        }
        if (const char* d = fence_delimiter(shape->m_SubType, leftOfPair))
            put(d);
        else
            numbered("\\fenceshape", static_cast<int>(shape->m_SubType)), put(' ');
    }
    static const char* arrow_command(CEq* shape, const char* left, const char* right, const char* both) {
        if (!shape || shape->m_Type != EQ_VARIABLE) return nullptr;
        switch (shape->m_SubType) {
        case EQV_LEFTARROW: return left;
        case EQV_RIGHTARROW: return right;
        case EQV_LEFTRIGHTARROW: return both;
        default: return nullptr;
        }
    }
    // The arrow of a long arrow: plain TeX's long arrow, or, for a shape
    // that has none, the shape's number after the numbered form, so that the
    // arrow is drawn and reads back.
    void long_arrow(CEq* shape) {
        if (const char* command = arrow_command(shape, "\\longleftarrow", "\\longrightarrow", "\\longleftrightarrow"))
            put(command);
        else if (shape && shape->m_Type == EQ_VARIABLE)
            numbered("\\longarrowshape", static_cast<int>(shape->m_SubType)), put(' ');
    }
    void put_if(const char* s) {
        if (s) put(s);
    }
    // A decoration's command, or, for a shape that has none, the shape's
    // number after the numbered form, so that the shape reads back.
    void decoration(const char* command, const char* numberedForm, CEq* shape) {
        if (command)
            put(command);
        else if (shape && shape->m_Type == EQ_VARIABLE)
            numbered(numberedForm, static_cast<int>(shape->m_SubType)), put(' ');
    }
    void operator_name(CEq* t) {
        CEq* op = last_child(t);
        if (op && op->m_Type == EQ_LARGE_SYMBOL) put(symbol_name(op->m_SubType));
    }

    void tex_save_template(CEq* t) {
        CEq* S1 = child(t, 0);
        CEq* S2 = child(t, 1);
        CEq* S3 = child(t, 2);
        const uint32_t kind = t->m_SubType;
        switch (kind) {
        case EQTEMP_LEFT_RIGHT:
            put("\\left");
            delimiter(child(t, 1), true);
            tex_save_box(S1);
            put("\\right");
            delimiter(child(t, 2), false);
            break;
        case EQTEMP_LEFT:
            put("\\left");
            delimiter(child(t, 1), false);
            tex_save_box(S1);
            put("\\right.");
            break;
        case EQTEMP_RIGHT:
            put("\\left.");
            tex_save_box(S1);
            put("\\right");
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
        case EQTEMP_VERTICAL_FRACTION: infix(S2, "\\over", S1); break;
        case EQTEMP_SCRIPT_VERTICAL_FRACTION: infix(S2, "\\tover", S1); break;
        case EQTEMP_DIAGONAL_FRACTION: infix(S1, "\\diag", S2); break;
        case EQTEMP_SCRIPT_DIAGONAL_FRACTION: infix(S1, "\\tdiag", S2); break;
        case EQTEMP_SLASH_FRACTION: infix(S1, "\\slash", S2); break;
        case EQTEMP_SQRT:
        case EQTEMP_RSQRT:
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
        case EQTEMP_LSUB_LSUPER: scripts("{}_", S1, "^", S2); break;
        case EQTEMP_LSUB: scripts("{}_", S1, nullptr, nullptr); break;
        case EQTEMP_LSUPER: scripts("{}^", S1, nullptr, nullptr); break;
        // Plain TeX takes limits after an operator only: "\\qnop" makes the
        // base one there (the dialect's reader passes over it).
        case EQTEMP_UNDER_OVER_SCRIPT:
            put("\\qnop");
            tex_save_box(S1);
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
        case EQTEMP_OP_SUB_BOX: large_op(t, "\\nolimits_", S2, nullptr, nullptr, S1); break;
        case EQTEMP_OP_SUB_SUPER_BOX: large_op(t, "\\nolimits_", S2, "^", S3, S1); break;
        case EQTEMP_OP_UNDER_BOX: large_op(t, "\\limits_", S2, nullptr, nullptr, S1); break;
        case EQTEMP_OP_UNDER_OVER_BOX: large_op(t, "\\limits_", S2, "^", S3, S1); break;
        // The arrows, decorations, matrices, accents and boxes.
        default: tex_save_decorated(t, S1, S2); break;
        }
    }

    // The templates drawn around or over their slots: long arrows,
    // decorations, matrices, accents, boxes and slots.
    void tex_save_decorated(CEq* t, CEq* S1, CEq* S2) {
        switch (t->m_SubType) {
        case EQTEMP_LONGARROW_UNDER_OVER:
            put("\\qnop");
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
            scripts("\\limits^", S1, nullptr, nullptr);
            break;
        case EQTEMP_UNDERARROW:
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
            if (lone_accented_char(S1)) put("\\accentbox");
            tex_save_type_accent_of(t);
            tex_save_box(S1);
            break;
        case EQTEMP_RIGHT_ACCENT:
            if (lone_accented_char(S1)) put("\\accentbox");
            tex_save_box(S1);
            tex_save_type_accent_of(t);
            break;
        case EQTEMP_MULTILINE: tex_save_box(S1); break;
        case EQTEMP_BUILDREL:
            put("\\buildrel");
            tex_save_box(S2);
            put("\\over");
            tex_save_box(S1);
            break;
        case EQTEMP_WIDE: {
            CEq* w = last_child(t);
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
            put('_');
            tex_save_box(S2);
            break;
        case EQTEMP_NEGATE: {
            // A rising or horizontal stroke is an overlay Plain TeX sets
            // itself; the other strokes are the dialect's own command.
            CEq* s = last_child(t);
            const int shape = s && s->m_Type == EQ_VARIABLE ? static_cast<int>(s->m_SubType) : 0;
            if (const char* overlay = qntex::negate_overlay(shape))
                put(overlay);
            else
                numbered("\\negatebox", shape);
            tex_save_box(S1);
            break;
        }
        case EQTEMP_BOX: {
            CEq* s = last_child(t);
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

    void numbered(const char* command, int number) {
        char buf[24];
        std::snprintf(buf, sizeof buf, " %d", number);
        put(command);
        put(buf);
    }
    void infix(CEq* a, const char* command, CEq* b) {
        put('{');
        tex_save_box(a);
        put(command);
        tex_save_box(b);
        put('}');
    }
    void scripts(const char* first, CEq* A, const char* second, CEq* B) {
        put(first);
        tex_save_box(A);
        if (second) {
            put(second);
            tex_save_box(B);
        }
    }
    void mathop(CEq* op, const char* first, CEq* A, const char* second, CEq* B) {
        put("\\mathop");
        tex_save_box(op);
        scripts(first, A, second, B);
    }
    void integral(CEq* t, const char* first, CEq* A, const char* second, CEq* B, CEq* body) {
        tex_save_integral(last_child(t));
        scripts(first, A, second, B);
        tex_save_box(body);
    }
    void large_op(CEq* t, const char* first, CEq* A, const char* second, CEq* B, CEq* body) {
        operator_name(t);
        scripts(first, A, second, B);
        tex_save_box(body);
    }
    static const char* under_shape(CEq* s) {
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
    static const char* over_shape(CEq* s) {
        if (!s || s->m_Type != EQ_VARIABLE) return nullptr;
        switch (s->m_SubType) {
        case EQV_OVERBRACE: return "\\overbrace";
        case EQV_OVERBRACKET: return "\\overbracket";
        case EQV_OVERPAREN: return "\\overparen";
        case EQV_HLINE: return "\\overline";
        case EQV_HDOUBLE_LINE: return "\\overeq";
        case EQV_OVERTILDE: return "\\overtilde";
        case EQV_OVERHAT: return "\\overhat";
        default: return nullptr;
        }
    }
    // A slot holding one character with accents reads back as that character
    // with one more accent unless the template is named as such.
    static bool lone_accented_char(CEq* box) {
        return box && box->m_Type == EQ_BOX && box->m_Child && !box->m_Child->m_Next &&
               box->m_Child->m_Type == EQ_CHAR && box->m_Child->GetAccentInfo().m_First;
    }
    void tex_save_type_accent_of(CEq* t) {
        CEq* a = last_child(t);
        if (a && a->m_Type == EQ_ACCENT) tex_save_type_accent(a);
    }
    void tex_save_mid(CEq* t, CEq* S1, CEq* S2) {
        CEq* shape = last_child(t);
        const bool doubled = shape && shape->m_Type == EQ_VARIABLE &&
                             (shape->m_SubType == EQV_VDOUBLE_LINE || shape->m_SubType == EQV_VTRIPLE_LINE);
        const uint32_t align = t->m_TempAlign & 0xFF;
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
    void tex_save_root_of(CEq* t, CEq* S1, CEq* S2) {
        const bool c = t->m_TempAlign == 1;
        if (!minimal_) {
            put(c ? "\\croot" : "\\root");
            tex_save_box(S2);
            put("\\of");
            tex_save_box(S1);
            return;
        }
        put(c ? "\\csqrt" : "\\sqrt");
        const size_t L = text_.size();
        tex_save_box(S2);
        // The index's own braces become the brackets of the optional argument.
        size_t open = text_.find('{', L == 0 ? 0 : L - 1);
        if (open != std::string::npos) text_[open] = '[';
        if (!text_.empty() && text_.back() == '}') text_.back() = ']';
        tex_save_box(S1);
    }
    void tex_save_matrix(CEq* t) {
        MATRIX_INFO* mi = t->GetMatrixInfo();
        put("\\matrix");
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
        for (CEq* col = t->m_Child; col; col = col->m_Next) {
            if (col->m_Type != EQ_ROWBOX && col->m_Type != EQ_MULTIBOX) continue;
            std::vector<CEq*> cells;
            for (CEq* c = col->m_Child; c; c = c->m_Next) cells.push_back(c);
            rows = std::max(rows, cells.size());
            columns.push_back(std::move(cells));
        }
        // A row is its cells between "&", without braces, as plain TeX's
        // alignment takes it.
        for (size_t r = 0; r < rows; ++r) {
            for (size_t c = 0; c < columns.size(); ++c) {
                if (c) put('&');
                CEq* cell = r < columns[c].size() ? columns[c][r] : nullptr;
                if (!cell) continue;
                if (cell->m_Type == EQ_BOX)
                    tex_save_type_box(cell, false, false);
                else if (cell->m_Type == EQ_MULTIBOX)
                    tex_save_type_alignbox(cell, false, true);
            }
            put("\\cr");
            cr();
        }
        put('}');
    }
};

} // namespace

std::vector<std::string> PlainTexSquaredSymbols(std::string_view written) {
    std::vector<std::string> names;
    for (size_t at = written.find("\\def\\"); at != std::string_view::npos; at = written.find("\\def\\", at + 1)) {
        size_t end = at + 5;
        while (end < written.size() && std::isalpha(static_cast<unsigned char>(written[end]))) ++end;
        if (end > at + 5 && written.substr(end, kSquare.size()) == kSquare)
            names.emplace_back(written.substr(at + 5, end - at - 5));
    }
    return names;
}

std::optional<std::string> ExportTex(CEqn* equation, CEq* node, bool minimal) {
    if (!equation || !node) return std::nullopt;
    TexWriter writer(equation, minimal);
    return writer.run(node);
}

long eq_get_node_count(CEq* node) {
    if (!node) return 0;
    long count = 1;
    for (CEq* p = node->m_Prev; p; p = p->m_Prev) ++count;
    for (CEq* p = node->m_Next; p; p = p->m_Next) ++count;
    return count;
}
