// The TeX dialect writer: the export driver, the run writer that groups a box's
// children by their explicit attributes, the writers of boxes and of the
// small node kinds.  Characters and templates have files of their own.
#include "tex/TexWriter.h"
#include "tex/TexWriterClass.h"

using namespace qntex;

namespace qntex::writer {

std::string TexWriter::run(CEq* node) {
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

bool TexWriter::uses(std::string_view word) const {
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

std::string TexWriter::plain_tex_definitions() const {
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
        {"\\underleftarrow", "\\def\\underleftarrow#1{\\vtop{\\ialign{##\\crcr$\\hfil\\displaystyle{#1}\\hfil$\\crcr"
                             "\\noalign{\\kern1pt\\nointerlineskip}\\leftarrowfill\\crcr}}}"},
        {"\\underrightarrow", "\\def\\underrightarrow#1{\\vtop{\\ialign{##\\crcr$\\hfil\\displaystyle{#1}\\hfil$\\crcr"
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

CEq* TexWriter::child(CEq* t, int i) {
    CEq* c = t->m_Child;
    while (c && i-- > 0) c = c->m_Next;
    return c;
}

CEq* TexWriter::last_child(CEq* t) {
    CEq* c = t->m_Child;
    while (c && c->m_Next) c = c->m_Next;
    return c;
}

const char* TexWriter::symbol_name(unsigned row) const {
    return row < EQ_SYMBOL_COUNT && CEqn::m_EqSymbolTbl[row].name ? CEqn::m_EqSymbolTbl[row].name : "";
}

void TexWriter::tex_save_box_size(EQSIZE level) {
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

void TexWriter::tex_save_part(uint32_t cls) {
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

void TexWriter::tex_save_fontsize(CEq* n) {
    float size = qn_model::font_size(n->m_CharInfo);
    if (minimal_ || !(size >= 1.0f)) return;
    // Written with a point whatever the process's locale.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(size), std::chars_format::fixed, 1);
    put(("\\size" + std::string(buf, r.ec == std::errc() ? r.ptr : buf) + "pt ").c_str());
}

void TexWriter::tex_save_fontface(CEq* n) {
    // Bold italic is both switches: the reader adds the italic bit to the bold one.
    const int16_t face = spelled_face(n);
    if (face == 0) put("\\rm ");
    if (face & 1) put("\\bf ");
    if (face & 2) put("\\it ");
}

bool TexWriter::same_font_look(const CEq* a, const CEq* b, uint32_t mask) const {
    if ((mask & kExplicitFace) && spelled_face(a) != spelled_face(b)) return false;
    if ((mask & kExplicitPoint) && !minimal_ &&
        qn_model::font_size(a->m_CharInfo) != qn_model::font_size(b->m_CharInfo))
        return false;
    return true;
}

uint32_t TexWriter::eq_get_max_length_flag(CEq* n, CEq* last, uint32_t set) {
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

CEq* TexWriter::tex_save_style(CEq* n, CEq* last, uint32_t mask, const CEq* box, bool* pastLast) {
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

CEq* TexWriter::write_run_node(CEq* n, CEq* last, bool* pastLast) {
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

void TexWriter::put_points(int64_t units) {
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

void TexWriter::put_kern(int64_t units) {
    put("\\kern");
    if (units < 0) put('-');
    put_points(units < 0 ? -units : units);
    put("pt ");
}

void TexWriter::write_children(CEq* box, uint32_t mask) {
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

void TexWriter::attribute_commands(CEq* b, CEq* parent, bool outermost, bool brace) {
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

bool TexWriter::decide_brace(CEq* b, CEq* parent, bool outermost, bool brace) {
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

void TexWriter::tex_save_type_box(CEq* b, bool outermost, bool brace) {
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

bool TexWriter::class_command_written(CEq* b, CEq* parent, bool outermost) {
    const bool rel = parent && !outermost;
    return (b->m_Flags & kExplicitClass) && class_written(b->m_Relation) &&
           (!rel || (parent->m_Relation != b->m_Relation && !(parent->m_Flags & kExplicitClass)));
}

void TexWriter::tex_save_type_alignbox(CEq* b, bool outermost, bool brace) {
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

void TexWriter::tex_save_box(CEq* n) {
    if (!n) return;
    if (n->m_Type == EQ_BOX)
        tex_save_type_box(n, false, true);
    else if (n->m_Type == EQ_MULTIBOX)
        tex_save_type_alignbox(n, false, true);
}

void TexWriter::tex_save_eq(CEq* n) {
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

void TexWriter::tex_save_phantom(CEq* n, const char* command) {
    CEq* box = n->m_Phantom;
    if (!box) return;
    put(command);
    if (box->m_Type == EQ_MULTIBOX)
        tex_save_type_alignbox(box, true, true);
    else
        tex_save_type_box(box, true, true);
}

void TexWriter::tex_save_type_space(CEq* n) {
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

} // namespace qntex::writer

using qntex::writer::kSquare;
using qntex::writer::TexWriter;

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
