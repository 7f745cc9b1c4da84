// The QNF reader's character runs, symbols, accents, spaces and phantoms.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/Compiler.h"
#include "foundation/QnfNesting.h"
#include "foundation/QnfTwoByteForm.h"
#include "foundation/ThreadOwn.h"
#include "model/FunctionNames.h"
#include "model/MathLetterLook.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/QnfForms.h"
#include "model/QnfText.h"

#include "model/QnfReadParts.h"
#include "model/QnfReader.h"

using qn_model::hooks;
using qn_model::prefs;

namespace qnf {

namespace {

// The letters of a character code read from a run (the same in every locale:
// a text reads the same wherever it is opened).
bool is_letter(uint32_t code) { return (code | 0x20) - 'a' < 26; }

// The Latin codes above 255 that stand for dashes drawn with a letter's
// measure (the Space palette's dashes); every other code a run carries as
// two bytes (a byte of 1 to 4, then the low byte) is a Unicode character.
bool is_dash_code(uint32_t code) { return code == 301 || code == 464 || code == 465; }

// How the equation holds the Unicode character u: a Latin character of its
// Mac Roman code, a two-byte character of its 16-bit value, or none (false).
bool held_character(uint32_t u, uint32_t& kind, uint32_t& code) {
    code = unicode_to_mac_roman(u);
    kind = EQCHAR_ENGLISH;
    if (code != 0) return true;
    // A character of another script (Cyrillic, CJK, Hangul, ...) is a
    // two-byte character: its 16-bit value, drawn from the node's font or a
    // system font that has it.
    if (!is_two_byte_character(u)) return false;
    kind = EQCHAR_TWOBYTE;
    code = u;
    return true;
}

// Links `n` after `last` in a chain being built from `first`.
void chain_push(CEq*& first, CEq*& last, CEq* n) {
    if (!first)
        first = n;
    else {
        last->m_Next = n;
        n->m_Prev = last;
    }
    last = n;
}

} // namespace

// ---- character runs ----

void Reader::apply_char_attr(CEq* first, const EQATTRIB& a, bool hasStyleItem, bool textStyle, bool resetStyleOnFont) {
    const std::string* fontName = nullptr;
    if (a.bits & EQF_FONT) {
        auto it = ctx.read->fonts.find(a.font);
        if (it != ctx.read->fonts.end()) fontName = &it->second;
    }
    const bool fontFound = fontName != nullptr;
    if (fontFound && (fontName != sharedFontSource_ || sharedFontName_.view() != *fontName)) {
        sharedFontName_ = std::string_view(*fontName);
        sharedFontSource_ = fontName;
    }
    for (CEq* n = first; n; n = n->m_Next) {
        apply_common(n, a, kExplicitBits);
        if (a.bits & EQF_RELATION) n->m_Relation = static_cast<uint16_t>(a.relation);
        if (fontFound) n->m_CharInfo.name = sharedFontName_;
        apply_font_items(n, a, 0xFF);
        if (hasStyleItem && (a.bits & EQF_STYLE))
            n->m_Style = a.style;
        else if (fontFound && resetStyleOnFont)
            n->m_Style = 0;
        else if (textStyle)
            n->m_Style = EQSTYLE_TEXT;
    }
}

CEq* Reader::eq_load_symbol(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x4000FA);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage)) return nullptr;
    bool greekQuirk = false;
    if (version() < (ctx.read->loaded.isWinFormat ? 4.1 : 4.21)) {
        const uint8_t* cell = ctx.read->loaded.style_tbl[EQSTYLE_LGREEK].m_FontName;
        std::string_view style3(
            reinterpret_cast<const char*>(cell + 1),
            std::min<size_t>(cell[0], sizeof ctx.read->loaded.style_tbl[EQSTYLE_LGREEK].m_FontName - 1));
        greekQuirk = style3.substr(0, 8) == "QNa Gree" || style3.substr(0, 8) == "TS Greek";
    }
    CEq* first = nullptr;
    CEq* last = nullptr;
    for (size_t i = 0; i < p.size(); ++i) {
        long long id;
        if (over_node_budget() || !read_long(p[i], id)) {
            free_chain(first);
            return nullptr;
        }
        if (id == 48 && greekQuirk) id = 673;
        CEq* n;
        int row = (id >= 0 && id < EQ_SYMBOL_COUNT) ? CEqn::eq_symbol_row(static_cast<uint32_t>(id)) : -1;
        if (row < 0)
            n = eq_create_node_char(EQCHAR_ENGLISH, '?');
        else
            n = eq_create_node_char(EQCHAR_SYMBOL, static_cast<unsigned short>(row));
        n->m_Size = size;
        chain_push(first, last, n);
    }
    if (!first) return nullptr;
    apply_char_attr(first, a, false, false, true);
    return first;
}

[[gnu::always_inline]] inline uint32_t Reader::auto_style(uint32_t code, EQSIZE level, bool functionName,
                                                          bool wordStartsUpper, uint16_t A) {
    auto levelAllows = [&]() {
        if (level == 1) return (A & 0x8) != 0;
        if (level == 2) return (A & 0x10) != 0;
        if (level == 3) return (A & 0x20) != 0;
        return true;
    };
    if (functionName && (A & 0x1)) return levelAllows() ? EQSTYLE_FUNCTION : EQSTYLE_MATH;
    // A letter (the commonest character) is none of the digits, signs and
    // text characters below: it is told apart first.
    if (is_letter(code)) {
        if (!(A & 0x2) || !levelAllows()) return EQSTYLE_MATH;
        if (ctx.read->loaded.noUCVarForWord && wordStartsUpper) return EQSTYLE_MATH;
        return EQSTYLE_VARIABLE;
    }
    if (code - '0' < 10 && (A & 0x4)) return levelAllows() ? EQSTYLE_NUMBER : EQSTYLE_MATH;
    if (code == '+' || code == '<' || code == '=' || code == '>') return EQSTYLE_OPERATOR;
    if (code == 45 || code == 208 || code == 209 || code == 301 || code == 464 || code == 465) return EQSTYLE_TEXT;
    return EQSTYLE_MATH;
}

namespace {
// A character of a run in the style it takes.  A sign of a text run is a
// character of the text: only in math is it the symbol typed for it.
[[gnu::always_inline]] inline CEq* run_character(uint32_t code, EQSTYLE style) {
    if (style == EQSTYLE_TEXT) return eq_create_node_char_as(EQCHAR_ENGLISH, static_cast<unsigned short>(code), style);
    if (code == '=') return eq_create_node_char_as(EQCHAR_SYMBOL, 233, style);
    if (code == '+') return eq_create_node_char_as(EQCHAR_SYMBOL, 502, style);
    return eq_create_node_char_as(EQCHAR_ENGLISH, static_cast<unsigned short>(code), style);
}

// The chain a run's characters make, and the word its last letter is in.
struct RunChain {
    CEq* first = nullptr;
    CEq* last = nullptr;
    bool prevLetter = false;
    bool wordUpper = false; // the word began with an upper-case letter
    // A letter after no letter begins a word.
    void note(uint32_t code) {
        const bool letter = is_letter(code);
        if (letter && !prevLetter) wordUpper = code - 'A' < 26;
        prevLetter = letter;
    }
    void add(CEq* n) { chain_push(first, last, n); }
};
} // namespace

CEq* Reader::eq_load_plain_run(std::string_view run, EQSIZE size) {
    const char* s = run.data();
    const size_t n = run.size();
    // A byte of 1 to 4 starts a two-byte code, which the general path reads;
    // so does a run that may pass the node budget.
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i] - 1) < 4) return nullptr;
    if (eq_live_node_count() - ctx.nodesBefore + static_cast<long>(n) > CEqn::kMaxQnfNodes) return nullptr;
    const uint16_t autoStyle = prefs().autoApplyStyle;
    RunChain chain;
    size_t i = 0;
    while (i < n) {
        long funcIndex = -1, funcLen = 0;
        const bool isFunc = n - i >= qn::kShortestFunctionName &&
                            qn_model::eq_is_function_str(s + i, n - i, funcIndex, funcLen) && funcLen > 0 &&
                            static_cast<size_t>(funcLen) <= n - i;
        const size_t stop = isFunc ? i + static_cast<size_t>(funcLen) : i + 1;
        for (; i < stop; ++i) {
            const uint32_t code = static_cast<unsigned char>(s[i]);
            chain.note(code);
            CEq* c = run_character(code, auto_style(code, size, isFunc, chain.wordUpper, autoStyle));
            c->m_Size = size;
            if (isFunc && (autoStyle & 0x1)) c->m_FuncIdx = static_cast<int16_t>(funcIndex);
            chain.add(c);
        }
    }
    return chain.first;
}

CEq* Reader::eq_load_char(EQSIZE size) {
    std::string_view one;
    std::span<const std::string_view> p;
    // Most runs are one plain item without an attribute list ("(x)", "(ab)"):
    // those are read in one pass over their bytes.
    const bool plain = peek() != '[' && get_plain_item(one);
    if (plain)
        if (CEq* run = eq_load_plain_run(one, size)) return run;
    EQATTRIB a;
    if (plain) {
        p = std::span<const std::string_view>(&one, 1);
    } else {
        if (peek() == '[') eq_load_attribute(a, 0x7010FE);
        if (!get_list(one, p)) return nullptr;
    }
    EQSIZE level = (a.bits & EQF_SIZE) ? a.size : size;
    const uint16_t autoStyle = prefs().autoApplyStyle;
    RunChain chain;
    // Each node takes at least a byte: a run that cannot pass the node budget
    // is not checked at each of its characters.
    size_t runBytes = 0;
    for (std::string_view param : p) runBytes += param.size();
    const bool roomy = eq_live_node_count() - ctx.nodesBefore + static_cast<long>(runBytes) <= CEqn::kMaxQnfNodes;
    for (std::string_view param : p) {
        size_t i = 0;
        while (i < param.size()) {
            if (!roomy && over_node_budget()) {
                free_chain(chain.first);
                return nullptr;
            }
            long funcIndex = -1, funcLen = 0;
            // A name takes two bytes at least (a run of one character is none).
            bool isFunc = param.size() - i >= qn::kShortestFunctionName &&
                          qn_model::eq_is_function_str(param.data() + i, param.size() - i, funcIndex, funcLen) &&
                          funcLen > 0 && static_cast<size_t>(funcLen) <= param.size() - i;
            size_t count = isFunc ? static_cast<size_t>(funcLen) : 1;
            for (size_t k = 0; k < count && i < param.size(); ++k) {
                unsigned char b = static_cast<unsigned char>(param[i]);
                uint32_t code = b;
                if (b >= 1 && b <= 4 && i + 1 < param.size()) {
                    code = b * 256u + static_cast<unsigned char>(param[i + 1]);
                    i += 2;
                } else {
                    i += 1;
                }
                uint32_t kind = EQCHAR_ENGLISH;
                if (code > 255 && !is_dash_code(code)) {
                    // A Latin code beyond Latin-1 written as two bytes (Ł, А,
                    // č) is the Unicode character, held as the \u form holds
                    // it; in the text style unless the list gives one.
                    uint32_t held = 0;
                    if (!held_character(code, kind, held)) {
                        kind = EQCHAR_ENGLISH;
                        held = '?';
                    }
                    CEq* n = eq_create_node_char_as(kind, static_cast<unsigned short>(held),
                                                    (a.bits & EQF_STYLE) ? a.style
                                                    : kind == EQCHAR_TWOBYTE
                                                        ? uint32_t{EQSTYLE_TEXT}
                                                        : auto_style(held, level, false, chain.wordUpper, autoStyle));
                    n->m_Size = size;
                    chain.prevLetter = false;
                    chain.add(n);
                    continue;
                }
                chain.note(code);
                // The style is the list's, or the automatic one.
                const EQSTYLE style =
                    (a.bits & EQF_STYLE) ? a.style : auto_style(code, level, isFunc, chain.wordUpper, autoStyle);
                CEq* n = run_character(code, style);
                n->m_Size = size;
                if (!(a.bits & EQF_STYLE) && isFunc && (autoStyle & 0x1))
                    n->m_FuncIdx = static_cast<int16_t>(funcIndex);
                chain.add(n);
            }
        }
    }
    if (!chain.first) return nullptr;
    // An explicit font resets the automatic style; an explicit style wins.
    // An empty list changes nothing.
    if (a.bits || a.nudgeX || a.nudgeY) apply_char_attr(chain.first, a, true, false, true);
    return chain.first;
}

CEq* Reader::eq_load_word(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x7010FE);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage)) return nullptr;
    CEq* first = nullptr;
    CEq* last = nullptr;
    for (std::string_view param : p) {
        for (size_t i = 0; i + 1 < param.size(); i += 2) {
            if (over_node_budget()) {
                free_chain(first);
                return nullptr;
            }
            unsigned code = static_cast<unsigned char>(param[i]) * 256u + static_cast<unsigned char>(param[i + 1]);
            CEq* n = eq_create_node_char(EQCHAR_TWOBYTE, static_cast<unsigned short>(code));
            n->m_Size = size;
            chain_push(first, last, n);
        }
    }
    if (!first) return nullptr;
    apply_char_attr(first, a, true, !(a.bits & EQF_STYLE), false);
    return first;
}

CEq* Reader::eq_load_unicode(EQSIZE size) {
    EQATTRIB a;
    if (peek() == '[') {
        eq_load_attribute(a, 0x7010FE);
    } else if (end - pos >= 3 && text[pos] == '(') {
        // One character of the first plane held as it is ("(43)"), without an
        // attribute list: its node alone, in the text style.
        const char* t = text.data();
        size_t at = pos + 1;
        uint32_t u = 0;
        while (at < end && at < pos + 6 && static_cast<unsigned>(static_cast<unsigned char>(t[at]) - '0') < 10)
            u = u * 10 + static_cast<uint32_t>(t[at++] - '0');
        uint32_t kind = EQCHAR_ENGLISH, code = 0;
        if (at > pos + 1 && at < end && t[at] == ')' && u != 0 && u <= 0xFFFF && held_character(u, kind, code) &&
            (code != '?' || u == '?') && !over_node_budget()) {
            CEq* n = eq_create_node_char_as(kind, static_cast<unsigned short>(code), EQSTYLE_TEXT);
            n->m_Size = size;
            pos = at + 1;
            skip_ws();
            return n;
        }
    }
    std::string_view one;
    std::span<const std::string_view> p;
    if (!get_list(one, p)) return nullptr;
    CEq* first = nullptr;
    CEq* last = nullptr;
    std::vector<std::pair<CEq*, qn::MathLetter>> letters;
    for (std::string_view param : p) {
        long long u;
        if (over_node_budget() || !read_long(param, u)) {
            free_chain(first);
            return nullptr;
        }
        uint32_t code;
        uint32_t kind = EQCHAR_ENGLISH;
        qn::MathLetter letter;
        if (u > 0xFFFF && u <= 0x10FFFF && qn::math_alphanumeric(static_cast<char32_t>(u), letter) &&
            held_character(letter.plain, kind, code)) {
            // A letter or digit of the mathematical alphabets (𝔸, 𝕻, 𝛂):
            // the letter, a Latin one styled as typed, in its face and
            // alphabet; a Greek one as its Unicode number is held.
            CEq* n = eq_create_node_char_as(kind, static_cast<unsigned short>(code),
                                            kind == EQCHAR_ENGLISH
                                                ? auto_style(code, size, false, code - 'A' < 26, prefs().autoApplyStyle)
                                                : uint32_t{EQSTYLE_TEXT});
            n->m_Size = size;
            letters.push_back({n, letter});
            chain_push(first, last, n);
            if (letter.alphabet >= 0 && letter.plain >= 0x80) {
                char name[16];
                qn::format_code_point(static_cast<char32_t>(u), name);
                note_left_out(std::string("The sans-serif Greek letter ") + name +
                              " is held as the bold Greek letter: an equation has no sans-serif Greek.");
            }
            continue;
        }
        if (u == 0)
            code = 0;
        else if (u < 0 || u > 0x10FFFF || !held_character(static_cast<uint32_t>(u), kind, code)) {
            kind = EQCHAR_ENGLISH;
            code = '?';
        }
        if (code == '?' && u != '?') {
            // Said, as a reader says what it changed.
            char name[24];
            std::snprintf(name, sizeof name, "U+%04llX", static_cast<unsigned long long>(u < 0 ? 0 : u));
            note_left_out(std::string(qn::kCharacterNotHeldNote) + " : " + name);
        }
        // Text style unless the list says otherwise (below).
        CEq* n = eq_create_node_char_as(kind, static_cast<unsigned short>(code), EQSTYLE_TEXT);
        n->m_Size = size;
        chain_push(first, last, n);
    }
    if (!first) return nullptr;
    if (a.bits || a.nudgeX || a.nudgeY) apply_char_attr(first, a, true, !(a.bits & EQF_STYLE), true);
    // The letters' own looks over what the list gives the run.
    for (const auto& [n, letter] : letters) {
        if (!(a.bits & EQF_STYLE) && n->m_Style == EQSTYLE_TEXT && n->m_SubType == EQCHAR_ENGLISH)
            n->m_Style = auto_style(n->m_Code, size, false, n->m_Code - 'A' < 26, prefs().autoApplyStyle);
        qn_model::apply_math_letter_look(n, letter);
    }
    return first;
}

CEq* Reader::eq_load_space(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x2);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage)) return nullptr;
    long long kind, amount = 0;
    // A space that cannot be read is left out, and the load says so.
    if (!param_int(p, 0, 0, 39, kind)) {
        note_left_out("A space has a kind that cannot be read. It was left out.");
        return nullptr;
    }
    if (kind == EQSPACE_USER && !param_int(p, 1, INT32_MIN, INT32_MAX, amount)) {
        note_left_out(
            p.size() < 2 || is_blank(p[1])
                ? "A space of a width of its own (kind 27) is incomplete: its width is missing. It was left out."
                : "A space of a width of its own (kind 27) has a width that cannot be read. It was left out.");
        return nullptr;
    }
    CEq* n = eq_create_node_space(static_cast<char>(kind), static_cast<unsigned>(static_cast<int32_t>(amount)));
    n->m_Size = size;
    apply_common(n, a, EQF_SIZE);
    return n;
}

CEq* Reader::eq_load_accent(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x4000E2);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage)) return nullptr;
    long long position, accent;
    if (!param_int(p, 0, INT32_MIN, INT32_MAX, position) || !param_int(p, 1, 0, ACCENT_COUNT - 1, accent))
        return nullptr;
    if (version() == 1.0 && position == 3 && qn_model::unit_value(ctx.read->loaded.space_tbl[kBoundsLeft]) == 0)
        position = 4;
    EQACCENT pos = (position == 0 || position == 1 || position == 3 || position == 4) ? static_cast<EQACCENT>(position)
                                                                                      : EQACCENT_UPPER;
    CEq* n = eq_create_node_accent(pos, static_cast<ACCENT>(accent));
    n->m_Size = size;
    apply_common(n, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR | EQF_FACE | EQF_POINT);
    apply_font_items(n, a, 0xFF);
    return n;
}

CEq* Reader::eq_load_accent_width_char(EQSIZE size) {
    CEq* acc = eq_load_accent(size);
    if (!open_body()) {
        eq_dispose_all(acc);
        return nullptr;
    }
    CEq* box = eq_create_node_box(EQBOX_NORMAL);
    load_children(box, size);
    if (!acc) {
        eq_dispose_all(box);
        return nullptr;
    }
    CEq* children = box->m_Child;
    box->m_Child = nullptr;
    eq_dispose_all(box);
    for (CEq* c = children; c; c = c->m_Next) c->m_Parent = nullptr;
    if (failed || !children) {
        free_chain(children);
        eq_dispose_all(acc);
        return nullptr;
    }
    if (children->m_Type == EQ_BOX && !children->m_Next && children->m_Child && children->m_Child->m_Type == EQ_CHAR) {
        // The body may be a box around the characters (as other writers of QNF
        // put it): the accent goes on the box's first character, as it would on
        // the characters written without the box.
        CEq* inner = children->m_Child;
        children->m_Child = nullptr;
        eq_dispose_all(children);
        for (CEq* c = inner; c; c = c->m_Next) c->m_Parent = nullptr;
        children = inner;
    }
    if (children->m_Type != EQ_CHAR) {
        value_left_out();
        eq_dispose_all(acc);
        return children;
    }
    // (An accent of another position is an upper one.)
    if (!eq_set_accent_at_position(children, acc)) eq_set_upper_accent(children, acc);
    return children;
}

CEq* Reader::eq_load_mathstrut_h(EQSIZE size) {
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    long long v = 3;
    skip_ws();
    if (peek() == '(') {
        if (!get_parameters(p, storage)) return nullptr;
        if (!p.empty() && !is_blank(p[0]) && !param_int(p, 0, 0, 65535, v)) return nullptr;
    }
    CEq* n = eq_create_node();
    n->m_Type = EQ_MATHSTRUCT_H;
    n->m_Code = static_cast<uint32_t>(v);
    n->m_Size = size;
    return n;
}

CEq* Reader::eq_load_phantom(EQTYPE kind, EQSIZE size) {
    skip_ws();
    CEq* content = nullptr;
    if (open_body()) {
        content = eq_create_node_box(EQBOX_NORMAL);
        content->m_Size = size;
        if (version() > 3.1) content->m_Flags &= ~(EQF_MIN_ASCENT | EQF_MIN_DESCENT);
        load_children(content, size); // makes the child index
        if (failed) {
            eq_dispose_all(content);
            return nullptr;
        }
    } else {
        std::string_view name;
        if (!get_command(name) || name != "\\B") return nullptr;
        content = eq_load_box(EQBOX_NORMAL, size);
        if (!content) return nullptr;
    }
    CEq* ph = eq_create_node();
    ph->m_Type = kind;
    ph->m_Size = size;
    ph->m_Phantom = content;
    content->m_Parent = ph;
    return ph;
}

} // namespace qnf
