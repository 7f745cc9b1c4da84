// The TeX dialect: the writer's text for each construct, the lexer's tokens,
// the trees the parser builds, errors and their messages, and the round trip
// writer -> reader over every template kind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "layout/LayoutTables.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"
#include "tests/CharacterLooks.h"
#include "tests/TestPaths.h"
#include "tests/TestProcess.h"
#include "tex/TexImport.h"
#include "tex/TexReader.h"
#include "tex/TexTables.h"
#include "tex/TexWriter.h"

namespace {

// One character as the writer is given it: its face (-1: none set) and its
// point size (0: none set).
struct Look {
    char c;
    int face = -1;
    float points = 0;
};

CEq* styled_chars(const std::vector<Look>& looks) {
    CEq* first = nullptr;
    CEq* last = nullptr;
    for (const Look& l : looks) {
        CEq* n = eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned char>(l.c));
        if (l.face >= 0) {
            qn_model::set_font_face(n->m_CharInfo, static_cast<int16_t>(l.face));
            n->m_Flags |= EQF_FACE;
        }
        if (l.points > 0) {
            qn_model::set_font_size(n->m_CharInfo, l.points);
            n->m_Flags |= EQF_POINT;
        }
        if (!first)
            first = n;
        else
            eq_set_append(last, n);
        last = n;
    }
    return first;
}

CEq* chars(const char* text) {
    std::vector<Look> looks;
    for (const char* p = text; *p; ++p) looks.push_back({*p});
    return styled_chars(looks);
}

CEq* slot(CEq* t, int i) {
    CEq* c = t->m_Child;
    while (c && i-- > 0) c = c->m_Next;
    return c;
}

// The content block of the QNF of a tree: what the tree is, without the settings.
std::string content_of(CEq* root) {
    CEqn e;
    e.SetContent(root, 0);
    std::string all = e.eq_save_all_text();
    size_t at = all.find("\\CONTENT");
    return at == std::string::npos ? all : all.substr(at);
}

std::string tex_of(CEq* root, bool minimal = false) {
    CEqn e;
    e.SetContent(root, 0);
    auto text = ExportTex(&e, e.m_Root, minimal);
    return text ? *text : "<none>";
}

// The text without the definitions for plain TeX that open the formula
// ("$$\\def\\spacekind#1 {...}\\spacekind 33 $$" is "$$\\spacekind 33 $$").
std::string body_of(const std::string& tex) {
    std::string out = tex;
    const size_t start = out.rfind("$$", 0) == 0 ? 2 : 0;
    while (out.compare(start, 4, "\\def") == 0) {
        size_t open = out.find('{', start + 4);
        if (open == std::string::npos) break;
        // "#{" ends a parameter text: the brace is the body's.
        int depth = 0;
        size_t at = open;
        for (; at < out.size(); ++at) {
            if (out[at] == '\\') {
                ++at;
                continue;
            }
            if (out[at] == '{') ++depth;
            if (out[at] == '}' && --depth == 0) break;
        }
        if (at >= out.size()) break;
        out.erase(start, at + 1 - start);
    }
    return out;
}

// Parses and gives the content QNF of the result, or "error" with the messages.
std::string parse_content(const std::string& tex) {
    CEq* tree = nullptr;
    std::vector<std::string> messages;
    if (!tex_to_eq(tex, &tree, &messages)) {
        std::string r = "error";
        for (auto& m : messages) r += ": " + m;
        return r;
    }
    return content_of(tree);
}

std::vector<int> tokens_of(const std::string& text) {
    TexReader reader(nullptr, text);
    std::vector<int> out;
    for (int i = 0; i < 64; ++i) {
        YYSTYPE v{};
        int t = reader.lex(v);
        if ((t == TK_RUN || t == TK_WRUN || t == TK_OTHERCMD || t == TK_FONTNAME) && v.text) delete v.text;
        out.push_back(t);
        if (t < 0 || t == TK_DOCEND) break;
    }
    return out;
}

class Tex : public ::testing::Test {
protected:
    void SetUp() override {
        saved = qn_model::prefs();
        qn_model::prefs().minBoxHeight = 0;
    }
    void TearDown() override { qn_model::prefs() = saved; }
    qn_model::ModelPrefs saved;
};

TEST_F(Tex, TablesAgreeWithTheLayoutFunctionList) {
    const auto& list = qnlayout::function_list();
    ASSERT_EQ(list.count, qntex::kFunctionCount);
    for (int i = 0; i < qntex::kFunctionCount; ++i) EXPECT_STREQ(list.names[i], qntex::FunctionTbl[i].name) << i;
    // The first-row index by second character.
    EXPECT_EQ(qntex::CommandTblOffset('B'), 0);
    EXPECT_EQ(qntex::CommandTblOffset('H'), 8);
    EXPECT_EQ(qntex::CommandTblOffset('a'), 9);
    EXPECT_EQ(qntex::CommandTblOffset('x'), 190);
    EXPECT_EQ(qntex::CommandTblOffset('y'), -1);
    for (int row = 0; row < qntex::kCommandCount; ++row)
        EXPECT_EQ(qntex::yy_is_tex_command(qntex::CommandTbl[row].name), row) << qntex::CommandTbl[row].name;
    EXPECT_EQ(qntex::yy_is_tex_command("\\lowercase"), -1);
}

TEST_F(Tex, WriterTextOfConstructs) {
    struct Case {
        const char* what;
        std::function<CEq*()> build;
        const char* expected;
    };
    auto box_with = [](CEq* list) {
        CEq* b = eq_create_node_box(0);
        eq_set_leaf(b, list);
        return b;
    };
    const Case cases[] = {
        {"plain row", [&] { return box_with(chars("ab")); }, "$$ab$$"},
        {"fraction writes the numerator first",
         [&] {
             CEq* t = eq_make_vertical_fraction(EQV_HLINE);
             eq_set_leaf(slot(t, 1), chars("a"));
             eq_set_leaf(slot(t, 0), chars("b"));
             return box_with(t);
         },
         "$${{a}\\over{b}}$$"},
        {"left fence",
         [&] {
             CEq* t = eq_make_left(EQV_LPAREN);
             eq_set_leaf(slot(t, 0), chars("x"));
             return box_with(t);
         },
         "$$\\left({x}\\right.$$"},
        {"corner fences stay balanced",
         [&] {
             CEq* t = eq_make_left_right(static_cast<EQVARIABLE>(63), static_cast<EQVARIABLE>(66));
             eq_set_leaf(slot(t, 0), chars("x"));
             return box_with(t);
         },
         "$$\\left\\lceil{x}\\right\\fenceshape 66 $$"},
        {"escaped characters", [&] { return box_with(chars("{\\")); }, "$$\\{\\backslash $$"},
        {"integral with three signs", [&] { return box_with(eq_create_node_integral(EQINT_INTEGRAL, 3)); },
         "$$\\int\\!\\!\\!\\int\\!\\!\\!\\int$$"},
        {"negative space", [&] { return box_with(eq_make_space(33)); }, "$$\\spacekind 33 $$"},
    };
    for (const Case& c : cases) EXPECT_EQ(body_of(tex_of(c.build())), c.expected) << c.what;
}

TEST_F(Tex, RootWithIndexInFullAndMinimalMode) {
    auto build = [] {
        CEq* t = eq_make_root_of();
        eq_set_leaf(slot(t, 0), chars("x"));
        eq_set_leaf(slot(t, 1), chars("3"));
        CEq* b = eq_create_node_box(0);
        eq_set_leaf(b, t);
        return b;
    };
    EXPECT_EQ(tex_of(build()), "$$\\root{3}\\of{x}$$");
    EXPECT_EQ(tex_of(build(), true), "$$\\sqrt[3]{x}$$");
}

// Every character keeps its face and its point size through the writer and
// back through the reader, however the faces and sizes of a row change from
// character to character: a group is the look of its first character, and
// the next character of another look starts a group of its own.  The
// minimal text spells no point size; it keeps the faces.
TEST_F(Tex, EveryCharacterKeepsItsFaceAndSizeThroughTheWriter) {
    auto box_with = [](CEq* list) {
        CEq* b = eq_create_node_box(0);
        eq_set_leaf(b, list);
        return b;
    };
    struct Case {
        const char* what;
        std::function<CEq*()> build;
    };
    const Case cases[] = {
        {"bold a, plain b, bold c", [&] { return box_with(styled_chars({{'a', 1}, {'b', 0}, {'c', 1}})); }},
        {"8.4 pt b and c, then 6 pt d",
         [&] { return box_with(styled_chars({{'a'}, {'b', -1, 8.4f}, {'c', -1, 8.4f}, {'d', -1, 6}, {'e'}})); }},
        {"italic a, bold b", [&] { return box_with(styled_chars({{'a', 2}, {'b', 1}})); }},
        {"bold italic around bold", [&] { return box_with(styled_chars({{'a', 3}, {'b', 1}, {'c', 3}})); }},
        {"faces and sizes changing apart",
         [&] { return box_with(styled_chars({{'a', 1, 14}, {'b', 1, 10}, {'c', 0, 14}, {'d'}})); }},
        {"in a fraction's slots",
         [&] {
             CEq* t = eq_make_vertical_fraction(EQV_HLINE);
             eq_set_leaf(slot(t, 1), styled_chars({{'a', 1}, {'b', 0}, {'c', 1}}));
             eq_set_leaf(slot(t, 0), styled_chars({{'d', 2, 9}, {'e', -1, 9}, {'f', 2, 12}}));
             return box_with(t);
         }},
    };
    for (const Case& c : cases) {
        for (const bool minimal : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (minimal ? ", minimal" : ", full"));
            CEq* given = c.build();
            const std::string expected = charlooks::Of(given, !minimal);
            eq_delete_list(given);
            const std::string tex = tex_of(c.build(), minimal);
            CEq* back = nullptr;
            ASSERT_TRUE(tex_to_eq(tex, &back)) << tex;
            EXPECT_EQ(charlooks::Of(back, !minimal), expected) << tex;
            eq_delete_list(back);
        }
    }
}

TEST_F(Tex, LexerTokens) {
    struct Case {
        const char* text;
        std::vector<int> tokens;
    };
    const Case cases[] = {
        {"x$$a$$", {TK_DOCSTART, TK_MATHOPEN, TK_CHAR, TK_MATHCLOSE, TK_DOCEND}},
        {"$$ab c$$", {TK_DOCSTART, TK_MATHOPEN, TK_RUN, TK_MATHCLOSE, TK_DOCEND}},
        {"$$x^23$$", {TK_DOCSTART, TK_MATHOPEN, TK_CHAR, TK_sp, TK_CHAR, TK_CHAR, TK_MATHCLOSE, TK_DOCEND}},
        {"$${^2}$$", {TK_DOCSTART, TK_MATHOPEN, TK_LBRACE, TK_SUP0, TK_CHAR, TK_RBRACE, TK_MATHCLOSE, TK_DOCEND}},
        {"$$\\left(x\\right)$$",
         {TK_DOCSTART, TK_MATHOPEN, TK_left, TK_lparen, TK_CHAR, TK_right, TK_rparen, TK_MATHCLOSE, TK_DOCEND}},
        {"$$\\lparen$$", {TK_DOCSTART, TK_MATHOPEN, TK_SYMBOL, TK_MATHCLOSE, TK_DOCEND}},
        {"$$\\sum\\,x$$", {TK_DOCSTART, TK_MATHOPEN, TK_sum, TK_CHAR, TK_MATHCLOSE, TK_DOCEND}},
        {"$$\\int\\!\\!\\int\\,\\int$$", {TK_DOCSTART, TK_MATHOPEN, TK_int, TK_MATHCLOSE, TK_DOCEND}},
        {"$$x''''$$", {TK_DOCSTART, TK_MATHOPEN, TK_CHAR, TK_PRIMES, TK_PRIMES, TK_MATHCLOSE, TK_DOCEND}},
        {"$$\\sin x$$", {TK_DOCSTART, TK_MATHOPEN, TK_FUNC, TK_CHAR, TK_MATHCLOSE, TK_DOCEND}},
        {"$$\\foo$$", {TK_DOCSTART, TK_MATHOPEN, TK_OTHERCMD, TK_MATHCLOSE, TK_DOCEND}},
        {"$$a % comment\n b$$", {TK_DOCSTART, TK_MATHOPEN, TK_RUN, TK_MATHCLOSE, TK_DOCEND}},
        {"$$a\\\\$$", {TK_DOCSTART, TK_MATHOPEN, TK_CHAR, TK_MATHCLOSE, TK_DOCEND}},
        {"no dollar", {-1}},
        {"$$\\", {TK_DOCSTART, TK_MATHOPEN, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
}

TEST_F(Tex, LexerValues) {
    TexReader r(nullptr, "$$\\int\\!\\!\\int\\,\\int x''' \\size 14.7pt \\size=3mm \\al$$");
    YYSTYPE v{};
    ASSERT_EQ(r.lex(v), TK_DOCSTART);
    ASSERT_EQ(r.lex(v), TK_MATHOPEN);
    ASSERT_EQ(r.lex(v), TK_int);
    EXPECT_EQ(v.num, 3);
    ASSERT_EQ(r.lex(v), TK_CHAR);
    ASSERT_EQ(r.lex(v), TK_PRIMES);
    EXPECT_EQ(v.num, 7);
    ASSERT_EQ(r.lex(v), TK_size);
    EXPECT_DOUBLE_EQ(v.real, 14.7);
    ASSERT_EQ(r.lex(v), TK_size);
    EXPECT_NEAR(v.real, 3 * 72.0 / 25.4, 1e-9); // the unit is applied
    ASSERT_EQ(r.lex(v), TK_SYMBOL);
    EXPECT_STREQ(CEqn::m_EqSymbolTbl[v.num].name, "\\aleph");
}

TEST_F(Tex, ParsedTrees) {
    struct Case {
        const char* tex;
        const char* same_as; // TeX whose tree must be identical, or the expected QNF content
    };
    // Each pair parses to the same tree; the second form spells it plainly.
    const Case same[] = {
        {"$$\\sqrt[3]{x}$$", "$$\\root{3}\\of{x}$$"},
        {"$$\\def\\sq{#0^2}\\sq(y)$$", "$$y^2$$"},
        {"$$\\gdef\\g{q}{\\g}\\g$$", "$$qq$$"},
        {"$$a \\over b$$", "$$\\frac{a}{b}$$"},
        {"$$\\int_0^1 f$$", "$$\\int_{0}^{1}{f}$$"},
        {"$$\\sqrt[3]{x}+\\sqrt[4]{y}$$", "$$\\root{3}\\of{x}+\\root{4}\\of{y}$$"},
        // The nodes before an infix command are bound as those after it: a
        // group among them dissolves and a large operator takes the rest.
        {"$${x}a \\over b$$", "$${xa}\\over b$$"},
        {"$${x}{}\\over{}\\over c$$", "$${x{}\\over{}}\\over c$$"},
        {"$$\\sum x \\over b$$", "$$\\frac{\\sum{x}}{b}$$"},
        // The second byte of a two-byte character is no backslash of a command.
        {"$$\xCE\\sqrt[3]$$", "$$\xCE\\ sqrt[3]$$"},
    };
    for (const Case& c : same) EXPECT_EQ(parse_content(c.tex), parse_content(c.same_as)) << c.tex;
}

// Two-byte characters (their 16-bit Unicode values) are written as UTF-8, which
// other programs read, and read back as the same characters, whatever their
// bytes; two bytes that are no UTF-8 still read as a two-byte code.
TEST_F(Tex, TwoByteCharactersTravelAsUtf8) {
    struct Case {
        const char* name;
        std::string run; // the \W run as a file holds it
        const char* utf8;
        const char* saved; // the character as the QNF writer writes it
    } cases[] = {
        {"han", "\x6F\x22", "\xE6\xBC\xA2", "\\W(\x6F\x22)"},
        {"zi", "\\[W", "\xE5\xAD\x97", "\\W(\\[W)"},
        {"hangul", "\xD5\\", "\xED\x95\x9C", "\\W(\xD5\\)"},
        // A control byte: written as the Unicode number.
        {"zhe", std::string("\x04\x16", 2), "\xD0\x96", "\\u(1046)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = "\\B{\\C(a)\\W(" + c.run + ")\\C(b)}";
        CEqn e;
        CEq* root = e.eq_load("\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r" + body + "\r}\r", 0);
        ASSERT_NE(root, nullptr);
        const std::string tex = tex_of(root);
        EXPECT_NE(tex.find(std::string("a") + c.utf8), std::string::npos) << tex;
        const std::string back = parse_content(tex);
        EXPECT_NE(back.find(c.saved), std::string::npos) << back;
    }
    // Shift-JIS bytes of an older text: one two-byte code as they stand.
    EXPECT_NE(parse_content("$$\x82\xA0$$").find("\x82\xA0)"), std::string::npos);
}

// Characters whose 16-bit value holds a zero byte are written as UTF-8 like
// the others and read back as themselves, in a row and alone in a script;
// so are the texts the reader took from two bytes as they stand.
TEST_F(Tex, TwoByteCharactersWithAZeroByteReadBackAsWritten) {
    const unsigned codes[] = {0xAC00, 0x4E00, 0x0400, 0x0100, 0x00E9, 0x0080, 0x00FF, 0xFF00};
    for (unsigned code : codes) {
        SCOPED_TRACE(code);
        auto make = [code] {
            CEq* root = eq_create_node_box(0);
            CEq* sup = eq_make_superscript();
            eq_append_child(slot(sup, 0), eq_create_node_char(EQCHAR_TWOBYTE, static_cast<unsigned short>(code)));
            eq_append_child(root, chars("a"));
            eq_append_child(root, eq_create_node_char(EQCHAR_TWOBYTE, static_cast<unsigned short>(code)));
            eq_append_child(root, sup);
            eq_append_child(root, chars("b"));
            CEqn::eq_reset_all_array(root);
            return root;
        };
        const std::string tex = tex_of(make());
        EXPECT_EQ(parse_content(tex), content_of(make())) << tex;
    }
    for (const std::string& raw : {std::string("$^\xAC\x00$", 5), std::string("$\xE4\x00x\xD0\x80$", 7)}) {
        CEq* tree = nullptr;
        ASSERT_TRUE(tex_to_eq(raw, &tree));
        const std::string tex = tex_of(tree);
        CEq* back = nullptr;
        ASSERT_TRUE(tex_to_eq(tex, &back)) << tex;
        EXPECT_EQ(tex_of(back), tex);
    }
}

// Texts whose read tree the writer did not say in full (the first ones found
// by fuzzing): each is read, written and read back, and reads back as the
// same tree, written as the same text.
TEST_F(Tex, WrittenTextsReadBackAsTheTreeTheyWereWrittenFrom) {
    const std::string texts[] = {
        // A group before a fraction, itself before a fraction, in the numerator.
        std::string("$$e\\qright{\xAF" "a\\ir b\xA1" "4\xCA\xF2\x18V\0\0}\\buildrle{def}\\over{=}\\over`race{a+b}"
                    "^{n}\\mathrel\\scrib\\cc$",
                    86),
        // Lines alone in a slot.
        "${}^{\x9Bs\\cr x}$",
        "$x^{a\\cr b}$",
        "$\\frac{a\\cr b}{{c\\cr d}}$",
        "$\\sqrt{a\\cr b}$",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        CEq* tree = nullptr;
        ASSERT_TRUE(tex_to_eq(text, &tree));
        const std::string tex = tex_of(tree);
        EXPECT_EQ(parse_content(tex), parse_content(text)) << tex;
        CEq* back = nullptr;
        ASSERT_TRUE(tex_to_eq(tex, &back)) << tex;
        EXPECT_EQ(tex_of(back), tex);
    }
}

// The grave over a letter is the one the Accent palette, LaTeX and MathML
// give (upper kind 16, which every export writes): TeX's \grave reads as it
// and it writes back as \grave, while the reversed prime before a letter
// stays \bprime.
TEST_F(Tex, TheGraveAccentIsTheOneThePaletteAndTheExportsKnow) {
    const struct {
        EQACCENT position;
        const char* tex;
        const char* qnf;
    } cases[] = {
        {EQACCENT_UPPER, "$$\\grave x$$", "\\A(2,16)"},
        {EQACCENT_LEFT, "$$\\bprime x$$", "\\A(0,16)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tex);
        CEq* x = chars("x");
        if (c.position == EQACCENT_UPPER)
            eq_make_upper_accent(x, ACCENT_BPRIME);
        else
            eq_make_left_accent(x, ACCENT_BPRIME);
        CEq* b = eq_create_node_box(0);
        eq_set_leaf(b, x);
        EXPECT_EQ(body_of(tex_of(b)), c.tex);
        const std::string content = parse_content(c.tex);
        EXPECT_NE(content.find(c.qnf), std::string::npos) << content;
    }
}

// A binomial stands as TeX sets it, its first argument over its second, in
// each of its sizes; written again it is that relation built over its base.
TEST_F(Tex, BinomialsSetTheirFirstArgumentOnTop) {
    for (const char* command : {"\\binom", "\\tbinom", "\\dbinom"}) {
        const std::string text = std::string("$$") + command + "{n}{k}$$";
        SCOPED_TRACE(text);
        CEq* tree = nullptr;
        ASSERT_TRUE(tex_to_eq(text, &tree));
        EXPECT_EQ(tex_of(tree), "$$\\left({\\buildrel{n}\\over{k}}\\right)$$");
    }
}

// TeX's \atop stacks its operands with no rule between them: the relation
// built over its base, the operand before the command on top.
TEST_F(Tex, AtopStacksWithoutARule) {
    CEq* tree = nullptr;
    ASSERT_TRUE(tex_to_eq("$$a+n\\atop k$$", &tree));
    EXPECT_EQ(tex_of(tree), "$$\\buildrel{a+n}\\over{k}$$");
}

TEST_F(Tex, ParsedTemplateKinds) {
    struct Case {
        const char* tex;
        std::string fragment; // a piece of the QNF content the tree must hold
    };
    const Case cases[] = {
        {"$$a \\over b$$", "\\T(6)"},
        {"$$\\sum_{i=1}^n x_i$$", "\\T(37"},
        {"$$\\int\\limits_0^1 f$$", "\\T(34"},
        {"$$\\lim_{x} f$$", "\\T(22"},
        {"$$y_{x}$$", "\\T(16"},
        {"$${}_a x$$", "\\T(19"},
        {"$$\\hat{xy}$$", "\\T(49"},
        {"$$\\left( x \\right]$$", "\\T(0,3)"},
        {"$$\\bleft( x \\bright)$$", "\\T(0,1)"},
        {"$$\\left. x \\right)$$", "\\T(2"},
        {"$$\\frac{1}{2}$$", "\\T(6)"},
        {"$$\\oint x$$", "\\T(30"},
        {"$$\\overbrace{a+b}^{n}$$", "\\T(3"},
        {"$$\\matrix{{a&b}\\cr{c&d}\\cr}$$", "\\T(47,2,2"},
        {"$$\\pmatrix{a&b\\cr c}$$", "\\T(47,2,2"},
        {"$$\\binom{n}{k}$$", "\\T(52"},
        {"$$a\\atop b$$", "\\T(52)"},
    };
    for (const Case& c : cases) {
        std::string got = parse_content(c.tex);
        EXPECT_NE(got.find(c.fragment), std::string::npos) << c.tex << " gave " << got;
    }
}

TEST_F(Tex, ErrorsAreReportedAsFailures) {
    struct Case {
        const char* tex;
        const char* message;
    };
    const Case cases[] = {
        {"$$a}b$$", "TeX Syntax error!"},
        {"$$\\left( x^2 \\right)$$", "TeX Syntax error!"},
        {"$$\\frac12$$", "TeX Syntax error!"},
        {"$$\\hat x'$$", "TeX Syntax error!"},
        {"no math here", "TeX Syntax error!"},
        {"$$\\pmatrix{a}$$", "Parsing err at 301."},
        {"$$\\def\\a{\\a\\a}\\a$$", "TeX macro expansion limit reached."},
        {"$$\\sqrt[3", "TeX Syntax error!"},
    };
    for (const Case& c : cases) {
        std::string got = parse_content(c.tex);
        EXPECT_EQ(got.rfind("error", 0), 0u) << c.tex;
        EXPECT_NE(got.find(c.message), std::string::npos) << c.tex << " gave " << got;
    }
    // One report per error, however the parse recovers.
    std::vector<std::string> messages;
    CEq* tree = nullptr;
    EXPECT_EQ(tex_to_eq("$${a}}{b}$$", &tree, &messages), 0);
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Tex, DeepNestingEndsWithTheStackMessage) {
    std::string deep = "$$" + std::string(5000, '{') + "x" + std::string(5000, '}') + "$$";
    std::vector<std::string> messages;
    CEq* tree = nullptr;
    EXPECT_EQ(tex_to_eq(deep, &tree, &messages), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "TeX parser internal stack overflow.");
}

TEST_F(Tex, ATextOverTheSizeCapIsRefusedBeforeItIsRead) {
    // Each byte may become a node: the text's size bounds the tree's.
    std::string row;
    while (row.size() <= kMaxTexFileBytes) row += "x+";
    std::vector<std::string> messages;
    CEq* tree = nullptr;
    EXPECT_EQ(tex_to_eq("$$" + row + "$$", &tree, &messages), 0);
    EXPECT_EQ(tree, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], kTexTooLarge);
    // A shorter row of the same kind is read.
    row.resize(100000);
    ASSERT_EQ(tex_to_eq("$$" + row + "x$$", &tree, &messages), 1);
    eq_delete_list(tree);
}

TEST_F(Tex, ATextMakingMoreNodesThanADocumentHoldsIsRefused) {
    // The parse stops at the first token past the node limit, frees what it
    // made and says why.
    std::string row = "$$";
    for (int i = 0; i < 2000; ++i) row += "x+";
    row += "x$$";
    const long before = eq_live_node_count();
    {
        TexReader reader(nullptr, row, 1000);
        EXPECT_NE(reader.parse(), 0);
        EXPECT_TRUE(reader.tooManyNodes());
        EXPECT_EQ(reader.takeResult(), nullptr);
        ASSERT_FALSE(reader.messages().empty());
        EXPECT_EQ(reader.messages().back(), kTexTooManyParts);
    }
    EXPECT_EQ(eq_live_node_count(), before);
    TexReader roomy(nullptr, row, 10000);
    EXPECT_EQ(roomy.parse(), 0);
    EXPECT_FALSE(roomy.tooManyNodes());
    CEq* tree = roomy.takeResult();
    ASSERT_NE(tree, nullptr);
    eq_delete_list(tree);
}

TEST_F(Tex, ARowOfMoreNodesThanADocumentHoldsIsRefusedBeforeParsing) {
    // A million characters within the size cap: counted from the tokens
    // alone, refused before any node is made.
    std::string row = "$$";
    while (row.size() < kMaxTexFileBytes - 8) row += "x+";
    row += "x$$";
    ASSERT_TRUE(TexReader::surelyMoreNodesThan(row, TexReader::kMaxNodes));
    const long before = eq_live_node_count();
    std::vector<std::string> messages;
    CEq* tree = nullptr;
    EXPECT_EQ(tex_to_eq(row, &tree, &messages), 0);
    EXPECT_EQ(tree, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], kTexTooManyParts);
    EXPECT_EQ(eq_live_node_count(), before);
    EXPECT_FALSE(TexReader::surelyMoreNodesThan("$$x+y$$", 3));
    EXPECT_TRUE(TexReader::surelyMoreNodesThan("$$x+y$$", 2));
}

TEST_F(Tex, SavedTreesReloadWithNoMoreNodesThanTheReaderMade) {
    // The reader and the editor's QNF reader hold the same node limit; that
    // is one limit only when a saved tree reloads into as many nodes as the
    // reader counted (or fewer), whatever the constructs.
    const std::string texts[] = {
        "$$x+y-z=1$$",
        "$${a\\over b}+\\sqrt{x^2+y_1}$$",
        "$$\\sum_{i=1}^n i^2 \\int_0^1 f(x)\\,dx$$",
        "$$\\left( \\matrix{a & b \\cr c & d} \\right)$$",
        "$$\\sqrt[3]{\\alpha\\beta} \\hbox{text} \\quad \\vec{v}$$",
        "$$x^{}+y_{}+z^a_b+{w}^{c}_{d}+x''_1$$",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const long start = eq_live_node_count();
        CEq* tree = nullptr;
        ASSERT_EQ(tex_to_eq(text, &tree), 1);
        const long made = eq_live_node_count() - start;
        // The count made before parsing never passes what the parse makes.
        EXPECT_FALSE(TexReader::surelyMoreNodesThan(text, made));
        CEqn eq;
        eq.SetContent(tree, 0);
        const std::string qnf = eq.eq_save_all_text();
        CEqn again;
        const long reloadStart = eq_live_node_count();
        CEq* reloaded = again.eq_load(qnf, 0);
        ASSERT_NE(reloaded, nullptr) << CEqn::LastLoadRefusal();
        EXPECT_LE(eq_live_node_count() - reloadStart, made);
        eq_dispose_all(reloaded);
    }
}

// A text is read exactly when the document it makes can be saved and
// opened again: parts nested past the saved text's brace limit (roots in
// roots, a large operator taking the rest of its row, which holds the next
// one) are refused with a message and leave no node behind.
TEST_F(Tex, ATextNestedDeeperThanADocumentOpensIsRefused) {
    const auto roots = [](int n) {
        std::string t = "$$";
        for (int i = 0; i < n; ++i) t += "\\sqrt{";
        t += "x";
        for (int i = 0; i < n; ++i) t += "}";
        return t + "$$";
    };
    const auto sums = [](int n) {
        std::string t = "$$";
        for (int i = 0; i < n; ++i) t += "\\sum a ";
        return t + "$$";
    };
    int read = 0, refused = 0, tooDeep = 0;
    for (const auto& [kind, make] : {std::pair{"roots", std::function<std::string(int)>(roots)},
                                     std::pair{"sums", std::function<std::string(int)>(sums)}}) {
        for (int n : {1, 10, 50, 80, 90, 95, 96, 97, 98, 99, 100, 101, 102, 105, 110, 150, 1000}) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(n));
            const long before = eq_live_node_count();
            std::vector<std::string> messages;
            CEq* tree = nullptr;
            if (tex_to_eq(make(n), &tree, &messages) == 1) {
                ++read;
                CEqn eq;
                eq.SetContent(tree, 0);
                CEqn again;
                CEq* reloaded = again.eq_load(eq.eq_save_all_text(), 0);
                ASSERT_NE(reloaded, nullptr) << CEqn::LastLoadRefusal();
                eq_dispose_all(reloaded);
            } else {
                ++refused;
                EXPECT_EQ(tree, nullptr);
                ASSERT_FALSE(messages.empty());
                // Roots nest the grammar's own stack as deep: the parser may
                // stop first, with its own message.
                if (messages.back() != kTexTooDeep) {
                    EXPECT_EQ(std::string(kind), "roots");
                    EXPECT_EQ(messages.back(), "TeX parser internal stack overflow.");
                } else {
                    ++tooDeep;
                }
                EXPECT_EQ(eq_live_node_count(), before);
            }
        }
    }
    EXPECT_GE(read, 12);
    EXPECT_GE(refused, 6);
    EXPECT_GE(tooDeep, 3);
}

// ---- the round trip ----

std::string content_block(const std::string& all) {
    size_t at = all.find("\\CONTENT");
    return at == std::string::npos ? all : all.substr(at);
}

// The content QNF of a tree, and that of the tree the reader makes of the
// writer's text.
struct RoundTrip {
    std::string before, after, tex;
};
RoundTrip round_trip(CEq* root) {
    RoundTrip r;
    CEqn e;
    e.SetContent(root, 0);
    r.before = content_block(e.eq_save_all_text());
    auto tex = ExportTex(&e, e.m_Root, false);
    r.tex = tex ? *tex : "";
    r.after = parse_content(r.tex);
    return r;
}

// A braced group holding line breaks is read into its row as a multi-line
// box; the writer writes it again, its lines and characters with it.
TEST_F(Tex, AGroupOfLinesInARowIsWrittenAgain) {
    for (const char* text : {"$$a\\\\{b\\\\c}$$", "$$x+{y\\\\z}=1$$", "$$\\\\{\x80s\\\\u}$$"}) {
        SCOPED_TRACE(text);
        CEq* tree = nullptr;
        ASSERT_EQ(tex_to_eq(text, &tree), 1);
        RoundTrip r = round_trip(tree);
        EXPECT_EQ(r.after, r.before) << r.tex;
    }
}

CEq* template_of_kind(EQTEMP kind) {
    switch (kind) {
    case EQTEMP_LEFT_RIGHT: return eq_make_left_right(EQV_LPAREN, EQV_RBRACKET);
    case EQTEMP_LEFT: return eq_make_left(EQV_LBRACE);
    case EQTEMP_RIGHT: return eq_make_right(EQV_RANGLE);
    case EQTEMP_UPPER_HORIZONTAL: return eq_make_upper_horizontal(EQV_OVERBRACE, 471);
    case EQTEMP_LOWER_HORIZONTAL: return eq_make_lower_horizontal(EQV_UNDERBRACE, 646);
    case EQTEMP_MID: return eq_make_mid(EQV_VLINE);
    case EQTEMP_VERTICAL_FRACTION: return eq_make_vertical_fraction(EQV_HLINE);
    case EQTEMP_SCRIPT_VERTICAL_FRACTION: return eq_make_script_vertical_fraction();
    case EQTEMP_DIAGONAL_FRACTION: return eq_make_diagonal_fraction();
    case EQTEMP_SCRIPT_DIAGONAL_FRACTION: return eq_make_script_diagonal_fraction();
    case EQTEMP_SLASH_FRACTION: return eq_make_slash_fraction();
    case EQTEMP_SQRT: return eq_make_sqrt();
    case EQTEMP_ROOT_OF: return eq_make_root_of();
    case EQTEMP_DIVISION: return eq_make_division();
    case EQTEMP_DIVISION_QUOTIENT: return eq_make_division_quotient();
    case EQTEMP_SUB_SUPER: return eq_make_subscript_superscript();
    case EQTEMP_SUB: return eq_make_subscript();
    case EQTEMP_SUPER: return eq_make_superscript();
    case EQTEMP_LSUB_LSUPER: return eq_make_lsubscript_lsuperscript();
    case EQTEMP_LSUB: return eq_make_lsubscript();
    case EQTEMP_LSUPER: return eq_make_lsuperscript();
    case EQTEMP_UNDER_OVER_SCRIPT: return eq_make_under_over_script();
    case EQTEMP_UNDER_SCRIPT: return eq_make_under_script();
    case EQTEMP_OVER_SCRIPT: return eq_make_over_script();
    case EQTEMP_OP_SUB_SUPER: return eq_make_op_sub_super();
    case EQTEMP_OP_SUB: return eq_make_op_sub();
    case EQTEMP_OP_SUPER: return eq_make_op_super();
    case EQTEMP_OP_UNDER_OVER: return eq_make_op_under_over();
    case EQTEMP_OP_UNDER: return eq_make_op_under();
    case EQTEMP_OP_OVER: return eq_make_op_over();
    case EQTEMP_INT_BOX: return eq_make_int_box(0, EQINT_INTEGRAL, 1);
    case EQTEMP_INT_SUB_BOX: return eq_make_int_sub_box(1, EQINT_OINTEGRAL, 2);
    case EQTEMP_INT_SUB_SUPER_BOX: return eq_make_int_sub_super_box(0, EQINT_INTEGRAL, 2);
    case EQTEMP_INT_UNDER_BOX: return eq_make_int_under_box(0, EQINT_OINTEGRAL, 1);
    case EQTEMP_INT_UNDER_OVER_BOX: return eq_make_int_under_over_box(1, EQINT_INTEGRAL, 3);
    case EQTEMP_OP_BOX: return eq_make_op_box(609, 1);
    case EQTEMP_OP_SUB_BOX: return eq_make_op_sub_box(515, 1);
    case EQTEMP_OP_SUB_SUPER_BOX: return eq_make_op_sub_super_box(609, 1);
    case EQTEMP_OP_UNDER_BOX: return eq_make_op_under_box(96, 1);
    case EQTEMP_OP_UNDER_OVER_BOX: return eq_make_op_under_over_box(609, 1);
    case EQTEMP_LONGARROW_UNDER_OVER: return eq_make_longarrow_under_over_box(EQV_RIGHTARROW);
    case EQTEMP_LONGARROW_UNDER: return eq_make_longarrow_under_box(EQV_LEFTARROW);
    case EQTEMP_LONGARROW_OVER: return eq_make_longarrow_over_box(EQV_LEFTRIGHTARROW);
    case EQTEMP_UNDERARROW: return eq_make_underarrow(EQV_LEFTARROW);
    case EQTEMP_OVERARROW: return eq_make_overarrow(EQV_RIGHTARROW);
    case EQTEMP_UNDER: return eq_make_under(EQV_HLINE, 0);
    case EQTEMP_OVER: return eq_make_over(EQV_OVERBRACKET, 476);
    case EQTEMP_MATRIX: return eq_make_matrix(3, 2, EQALIGN_LEFT, 2);
    case EQTEMP_LEFT_ACCENT: return eq_make_temp_left_accent(16);
    case EQTEMP_UPPER_ACCENT: return eq_make_temp_upper_accent(12);
    case EQTEMP_RIGHT_ACCENT: return eq_make_temp_right_accent(6);
    case EQTEMP_BUILDREL: return eq_make_buildrel();
    case EQTEMP_WIDE: return eq_make_wide(704);
    case EQTEMP_RDIVISION: return eq_make_rdivision();
    case EQTEMP_RDIVISION_QUOTIENT: return eq_make_rdivision_quotient();
    case EQTEMP_NEGATE: return eq_make_negate(EQV_CROSS);
    case EQTEMP_BOX: return eq_make_box(7);
    case EQTEMP_SLOT_FULL: return eq_make_slot_full();
    case EQTEMP_SLOT_SYMBOL: return eq_make_slot_symbol();
    default: return nullptr;
    }
}

// Fills every empty slot box of a tree with a letter, so that no slot is empty.
void fill_slots(CEq* n, char& letter) {
    for (CEq* c = n->m_Child; c; c = c->m_Next) {
        if (c->m_Type == EQ_BOX && !c->m_Child) {
            eq_set_leaf(c, chars(std::string(1, letter).c_str()));
            letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1);
        } else {
            fill_slots(c, letter);
        }
    }
}

TEST_F(Tex, RoundTripOverEveryTemplateKind) {
    for (uint32_t kind = 0; kind < EQTEMP_COUNT; ++kind) {
        // The multi-line template comes back as the lines it holds, and four
        // variants are spelled like the kind they vary (root, arrow, division).
        if (kind == EQTEMP_MULTILINE || kind == EQTEMP_ANGLE_DIVISION || kind == EQTEMP_RSQRT ||
            kind == EQTEMP_RROOT_OF || kind == EQTEMP_CENTERARROW)
            continue;
        CEq* t = template_of_kind(static_cast<EQTEMP>(kind));
        ASSERT_NE(t, nullptr) << kind;
        char letter = 'a';
        fill_slots(t, letter);
        CEq* root = eq_create_node_box(0);
        eq_set_leaf(root, chars("p"));
        eq_set_append(root->m_Child, t);
        eq_set_append(t, chars("q"));
        RoundTrip r = round_trip(root);
        EXPECT_EQ(r.after, r.before) << "kind " << kind << ": " << r.tex;
    }
}

// A decoration over or under a box, and an arrow over or under one, in each
// shape the Bar and Vector palettes give them, is written and read back with
// its shape (a tilde or hat over a box has its command; the other shapes
// are written by number).
TEST_F(Tex, DecorationsOfEveryPaletteShapeReadBack) {
    const struct {
        EQTEMP kind;
        int shape, parameter;
    } cases[] = {
        {EQTEMP_OVER, EQV_HLINE, 0},       {EQTEMP_OVER, EQV_OVERBRACE, 471}, {EQTEMP_OVER, EQV_OVERTILDE, 705},
        {EQTEMP_OVER, EQV_OVERHAT, 707},   {EQTEMP_UNDER, EQV_HLINE, 0},      {EQTEMP_UNDER, 81, 0},
        {EQTEMP_UNDER, 82, 0},             {EQTEMP_UNDER, 83, 0},             {EQTEMP_UNDER, 85, 0},
        {EQTEMP_UNDER, 87, 0},             {EQTEMP_UNDER, 89, 0},             {EQTEMP_UNDER, 93, 0},
        {EQTEMP_OVERARROW, EQV_RIGHTARROW, 0}, {EQTEMP_OVERARROW, 51, 0}, {EQTEMP_OVERARROW, 53, 0},
        {EQTEMP_UNDERARROW, EQV_LEFTARROW, 0}, {EQTEMP_UNDERARROW, 52, 0}, {EQTEMP_UNDERARROW, 54, 0},
    };
    for (const auto& c : cases) {
        const EQVARIABLE shape = static_cast<EQVARIABLE>(c.shape);
        CEq* t = c.kind == EQTEMP_OVER        ? eq_make_over(shape, c.parameter)
                 : c.kind == EQTEMP_UNDER     ? eq_make_under(shape, c.parameter)
                 : c.kind == EQTEMP_OVERARROW ? eq_make_overarrow(shape)
                                              : eq_make_underarrow(shape);
        ASSERT_NE(t, nullptr);
        eq_set_leaf(slot(t, 0), chars("x"));
        CEq* root = eq_create_node_box(0);
        eq_set_leaf(root, t);
        RoundTrip r = round_trip(root);
        EXPECT_EQ(r.after, r.before) << "template " << c.kind << ", shape " << c.shape << ": " << r.tex;
    }
}

// Plain TeX's verdict on a text of the writer: true when `tex` (the plain
// format) sets it without an error; nullopt when no `tex` is installed.
std::optional<bool> plain_tex_sets(const std::string& text, std::string& log) {
    if (std::system("command -v tex >/dev/null 2>&1") != 0) return std::nullopt;
    char folder[] = "/tmp/qn-plain-tex-XXXXXX";
    if (!mkdtemp(folder)) return std::nullopt;
    const std::string dir = folder;
    std::ofstream(dir + "/f.tex") << "\\batchmode\n" << text << "\n\\bye\n";
    const int status = std::system(("cd " + dir + " && tex -interaction=batchmode f.tex >/dev/null 2>&1").c_str());
    std::stringstream read;
    read << std::ifstream(dir + "/f.log").rdbuf();
    log = read.str();
    std::system(("rm -rf " + dir).c_str());
    return status == 0 && log.find("\n! ") == std::string::npos;
}

// A negation box is written as Plain TeX sets it, a rising or horizontal
// stroke as an overlay of its own, and every stroke reads back as the box it
// was written from.
TEST_F(Tex, NegationBoxesAreWrittenAsPlainTeXSetsThem) {
    const struct {
        EQVARIABLE shape;
        const char* written; // the stroke's spelling before the box's content
    } cases[] = {{EQV_SLASH, "\\rlap{/}{ab}"},        {EQV_HLINE, "\\rlap{--}{ab}"},
                 {EQV_CROSS, "\\negatebox 37{ab}"},    {EQV_BACKSLASH, "\\negatebox 36{ab}"},
                 {EQV_VLINE, "\\negatebox 22{ab}"},    {EQV_HDOUBLE_LINE, "\\negatebox 25{ab}"},
                 {EQV_VDOUBLE_LINE, "\\negatebox 24{ab}"}};
    for (const auto& c : cases) {
        for (const bool minimal : {false, true}) {
            CEq* t = eq_make_negate(c.shape);
            eq_set_leaf(slot(t, 0), chars("ab"));
            CEq* root = eq_create_node_box(0);
            eq_set_leaf(root, chars("p"));
            eq_set_append(root->m_Child, t);
            eq_set_append(t, chars("q"));
            CEqn e;
            e.SetContent(root, 0);
            const std::string before = content_block(e.eq_save_all_text());
            const auto tex = ExportTex(&e, e.m_Root, minimal);
            ASSERT_TRUE(tex) << c.shape;
            EXPECT_NE(tex->find(std::string("p") + c.written + "q"), std::string::npos) << *tex;
            EXPECT_EQ(parse_content(*tex), before) << *tex;
            if (c.shape != EQV_SLASH && c.shape != EQV_HLINE) continue;
            std::string log;
            if (const auto sets = plain_tex_sets(*tex, log)) { EXPECT_TRUE(*sets) << *tex << "\n" << log; }
        }
    }
    // Many strokes read as many boxes (an overlay is no macro: the macro
    // expansion limit does not count them).
    std::string many = "$$";
    for (int i = 0; i < 1500; ++i) many += "\\rlap{/}{a}";
    many += "$$";
    const std::string read = parse_content(many);
    size_t boxes = 0;
    for (size_t at = read.find("\\T(56)"); at != std::string::npos; at = read.find("\\T(56)", at + 1)) ++boxes;
    EXPECT_EQ(boxes, 1500u) << read.substr(0, 200);
    // A "\\rlap" of anything else is no negation box.
    EXPECT_EQ(parse_content("$$\\rlap{/}{ab}$$").find("\\T(56)"), parse_content("$$\\negatebox 21{ab}$$").find("\\T(56)"));
    EXPECT_EQ(parse_content("$$\\rlap{x}{ab}$$").find("\\T(56)"), std::string::npos);
}

} // namespace

namespace {

// Every QNF fixture reads back from what the writer says of it, and from then
// on the text is a fixed point (the first writing may drop what the dialect
// has no words for: colours, nudges, font names).
TEST_F(Tex, WriterTextIsAFixedPointOverTheFixtures) {
    std::vector<std::string> files = {qntest::TestDataDir() + "/model/all_kinds.qnf",
                                      qntest::TestDataDir() + "/model/worked_example.qnf"};
    for (int i = 0; i < 100; ++i) {
        for (const char* stem : {"golden_frame_", "golden_shape_", "golden_template_"}) {
            char name[64];
            std::snprintf(name, sizeof name, "/drawing/%s%02d.qnf", stem, i);
            std::string path = qntest::TestDataDir() + name;
            if (std::ifstream(path)) files.push_back(path);
        }
    }
    ASSERT_GT(files.size(), 10u);
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        CEqn e;
        CEq* root = e.eq_load(ss.str(), 0);
        ASSERT_NE(root, nullptr) << path;
        e.SetContent(root, 0);
        auto tex1 = ExportTex(&e, e.m_Root, false);
        ASSERT_TRUE(tex1) << path;
        CEq* tree = nullptr;
        std::vector<std::string> messages;
        ASSERT_EQ(tex_to_eq(*tex1, &tree, &messages), 1) << path << "\n"
                                                         << *tex1 << "\n"
                                                         << (messages.empty() ? "" : messages[0]);
        auto again = [](CEq* t) {
            CEqn back;
            back.SetContent(t, 0);
            return *ExportTex(&back, back.m_Root, false);
        };
        std::string tex2 = again(tree);
        CEq* tree2 = nullptr;
        ASSERT_EQ(tex_to_eq(tex2, &tree2), 1) << path << "\n" << tex2;
        EXPECT_EQ(again(tree2), tex2) << path;
    }
}

} // namespace

namespace {

// Random equations over every template kind the dialect spells, with letters,
// digits, symbols, spaces and accents in their slots: the reader gives back
// exactly the tree the writer was given.
class RandomEquation {
public:
    explicit RandomEquation(unsigned seed) : rng_(seed) {}
    CEq* root() {
        CEq* b = eq_create_node_box(0);
        fill(b, 0);
        return b;
    }

private:
    std::mt19937 rng_;
    int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    CEq* leaf() {
        switch (pick(6)) {
        case 0: return chars(std::string(1, static_cast<char>('a' + pick(26))).c_str());
        case 1: return chars(std::string(1, static_cast<char>('0' + pick(10))).c_str());
        case 2: {
            static const unsigned kRows[] = {233, 373, 502, 96, 609, 171, 302, 519};
            unsigned row = pick(3) ? 1 + static_cast<unsigned>(pick(EQ_SYMBOL_COUNT - 1)) : kRows[pick(8)];
            return eq_create_node_char(EQCHAR_SYMBOL, static_cast<unsigned short>(row));
        }
        case 3: {
            return eq_make_space(static_cast<char>(pick(EQSPACE_COUNT)));
        }
        case 4: {
            CEq* c = chars(std::string(1, static_cast<char>('a' + pick(26))).c_str());
            static const ACCENT kUpper[] = {2, 3, 4, 8, 9, 10, 11, 12, 13, 14, 16};
            if (pick(2))
                eq_make_upper_accent(c, kUpper[pick(11)]);
            else
                eq_make_right_accent(c, static_cast<ACCENT>(5 + pick(3)));
            return c;
        }
        default: return chars("xy");
        }
    }

    void fill(CEq* box, int depth) {
        int items = 1 + pick(3);
        for (int i = 0; i < items; ++i) {
            CEq* item = nullptr;
            if (depth < 3 && pick(3) == 0) {
                EQTEMP kind;
                do kind = static_cast<EQTEMP>(pick(EQTEMP_COUNT));
                while (kind == EQTEMP_MULTILINE || kind == EQTEMP_ANGLE_DIVISION || kind == EQTEMP_RSQRT ||
                       kind == EQTEMP_RROOT_OF || kind == EQTEMP_CENTERARROW);
                item = template_of_kind(kind);
                fill_template(item, depth + 1);
            } else {
                item = leaf();
            }
            if (!box->m_Child)
                eq_set_leaf(box, item);
            else
                eq_set_append(box->m_Child, item);
        }
    }
    void fill_template(CEq* t, int depth) {
        for (CEq* c = t->m_Child; c; c = c->m_Next) {
            if (c->m_Type == EQ_BOX)
                fill(c, depth);
            else if (c->m_Type == EQ_ROWBOX)
                for (CEq* cell = c->m_Child; cell; cell = cell->m_Next) fill(cell, depth);
        }
    }
};

TEST_F(Tex, RoundTripOfRandomEquations) {
    for (unsigned seed = 1; seed <= 500; ++seed) {
        RandomEquation gen(seed);
        RoundTrip r = round_trip(gen.root());
        EXPECT_EQ(r.after, r.before) << "seed " << seed << ": " << r.tex;
        if (r.after != r.before) break;
    }
}

} // namespace

namespace {

TEST_F(Tex, ImportOpensEveryReadableFileAndReportsTheOthers) {
    char dir[] = "/tmp/qn_tex_import_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string good1 = std::string(dir) + "/a.tex", bad = std::string(dir) + "/missing.tex",
                      broken = std::string(dir) + "/broken.tex", good2 = std::string(dir) + "/b.tex";
    std::ofstream(good1) << "$$x^2$$";
    std::ofstream(broken) << "$$a}b$$";
    std::ofstream(good2) << "$$\\frac{1}{2}$$";
    // A named pipe chosen in place of a file is refused, never waited on.
    const std::string pipe = std::string(dir) + "/pipe.tex";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    int opened = 0;
    std::vector<std::string> reports;
    TexImportHost host;
    host.chooseFiles = [&] { return std::vector<std::string>{good1, bad, broken, pipe, good2}; };
    host.openDocument = [&](CEq* tree) {
        ++opened;
        eq_delete_list(tree);
        return true;
    };
    host.report = [&](const std::string& m) { reports.push_back(m); };
    CImportTeX import(host);
    EXPECT_FALSE(import.import());
    EXPECT_EQ(opened, 2);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_NE(reports[0].find("could not be read"), std::string::npos);
    EXPECT_NE(reports[1].find("TeX Syntax error!"), std::string::npos);
    EXPECT_NE(reports[2].find("could not be read"), std::string::npos);
    // Cancelling the chooser imports nothing and is no failure.
    host.chooseFiles = [] { return std::vector<std::string>{}; };
    EXPECT_TRUE(CImportTeX(host).import());
    for (const auto& f : {good1, broken, good2, pipe}) std::remove(f.c_str());
    rmdir(dir);
}

} // namespace

// A control word the reader takes as function-style letters ("\limit") starts
// with a function name; the writer keeps the word whole, as "\lim" followed by
// "\it" would read back as the font switch and refuse the script after it.
TEST_F(Tex, FunctionStyleWordsStartingWithAFunctionNameReadBack) {
    // The written text always reads back; without an accent on the word it reads as the same tree.
    {
        CEq* tree = nullptr;
        ASSERT_EQ(tex_to_eq("$$\\limit'_x$$", &tree, nullptr), 1);
        const std::string written = tex_of(tree);
        EXPECT_EQ(parse_content(written).rfind("error", 0), std::string::npos) << written;
    }
    for (const char* text : {"$$\\limit_x$$", "$$\\sinus^2$$", "$$\\lim_x$$", "$$\\sin x$$"}) {
        SCOPED_TRACE(text);
        const std::string first = parse_content(text);
        ASSERT_NE(first.rfind("error", 0), 0u) << first;
        CEq* tree = nullptr;
        ASSERT_EQ(tex_to_eq(text, &tree, nullptr), 1);
        const std::string written = tex_of(tree);
        EXPECT_EQ(parse_content(written), first) << written;
    }
}

namespace {

// A nudged letter, a nudged fraction and a nudged base of a script are set
// where their nudge moves them, as plain TeX shifts material (a kern and the
// kern back, "\raise"/"\lower" with an "\hbox"), and read back with the same
// nudge: the rest of the row stays.
TEST_F(Tex, NudgesAreWrittenAsPlainTeXShiftsAndReadBack) {
    auto box_with = [](CEq* list) {
        CEq* b = eq_create_node_box(0);
        eq_set_leaf(b, list);
        return b;
    };
    auto nudged = [](CEq* n, int32_t dx, int32_t dy) {
        n->m_NudgeX = dx;
        n->m_NudgeY = dy;
        return n;
    };
    auto fraction = [&] {
        CEq* t = eq_make_vertical_fraction(EQV_HLINE);
        eq_set_leaf(slot(t, 1), chars("a"));
        eq_set_leaf(slot(t, 0), chars("b"));
        return t;
    };
    auto superscript = [&] {
        CEq* t = eq_make_superscript();
        eq_set_leaf(slot(t, 0), chars("2"));
        return t;
    };
    const struct {
        const char* what;
        std::function<CEq*()> build;
        const char* expected;
    } cases[] = {
        {"right and up",
         [&] {
             CEq* row = chars("xyz");
             nudged(row->m_Next, 16, -8);
             return box_with(row);
         },
         "$$x\\kern0.5pt \\raise0.25pt\\hbox{$y$}\\kern-0.5pt z$$"},
        {"left", [&] { CEq* row = chars("xyz"); nudged(row->m_Next, -24, 0); return box_with(row); },
         "$$x\\kern-0.75pt y\\kern0.75pt z$$"},
        {"down", [&] { CEq* row = chars("xy"); nudged(row->m_Next, 0, 49); return box_with(row); },
         "$$x\\lower1.53125pt\\hbox{$y$}$$"},
        {"a fraction", [&] { CEq* f = nudged(fraction(), 64, 0); eq_set_append(f, chars("c")); return box_with(f); },
         "$$\\kern2pt {{a}\\over{b}}\\kern-2pt c$$"},
        {"a base with its script",
         [&] {
             CEq* row = chars("f");
             nudged(row, 32, -32);
             eq_set_append(row, superscript());
             eq_set_append(row->m_Next, chars("g"));
             return box_with(row);
         },
         "$$\\kern1pt {\\raise1pt\\hbox{$f$}}^{2}\\kern-1pt g$$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CEq* tree = c.build();
        const std::string content = content_of(tree);
        CEq* again = c.build();
        const std::string tex = tex_of(again);
        EXPECT_EQ(tex, c.expected);
        EXPECT_EQ(parse_content(tex), content) << tex;
    }
    // Shifts as other programs write them, and broken ones: a kern moves
    // what follows; a raise without its box, or a box never closed, is
    // dropped or reported, never more.
    const struct {
        const char* text;
        const char* content; // a part of what is read ("error" for a failure)
    } read[] = {
        {"$$a\\kern 3pt b$$", "\\C(a)\\C[96,,,,,,,,,](b)"},
        {"$$\\raise 1pt \\hbox{ $x$ }y$$", "\\C[,-32,,,,,,,,](x)\\C(y)"},
        {"$$\\lower 2mm\\hbox{$\\frac{a}{b}$}$$", "\\T[,181,"},
        {"$$a\\kern b$$", "\\C(ab)"},
        {"$$\\raise 1pt y$$", "\\C(1)\\C(pty)"},
        {"$$\\raise 1pt\\hbox{$y$$", "error"},
        {"$$\\raise1pt\\hbox{$\\raise1pt\\hbox{$y$}$}$$", "\\C[,-64,,,,,,,,](y)"},
    };
    for (const auto& r : read) {
        const std::string got = parse_content(r.text);
        EXPECT_NE(got.find(r.content), std::string::npos) << r.text << "\n" << got;
    }
}

// The characters plain TeX gives a meaning of its own in a formula ("%" a
// comment, "#" a parameter, "~" a tie) are written so that tex sets them and
// the reader takes them back.
TEST_F(Tex, CharactersPlainTeXGivesAMeaningAreWrittenByCode) {
    auto row = [] {
        CEq* b = eq_create_node_box(0);
        eq_set_leaf(b, chars("a%b#c~d"));
        return b;
    };
    const std::string tex = tex_of(row());
    EXPECT_EQ(body_of(tex), "$$a\\charcode 37 b\\charcode 35 c\\charcode 126 d$$");
    EXPECT_EQ(parse_content(tex), content_of(row())) << tex;
    std::string version;
    if (!qntest::RunCapture({"tex", "-version"}, version)) GTEST_SKIP() << "tex is not installed";
    const std::string dir = qntest::BuildDir() + "/qn_tex_meaning_" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0700);
    std::ofstream(dir + "/doc.tex") << tex << "\\bye\n";
    std::string output;
    qntest::RunCapture({"tex", "-interaction=nonstopmode", "-output-directory=" + dir, dir + "/doc.tex"}, output);
    for (const char* file : {"/doc.tex", "/doc.log", "/doc.dvi"}) std::remove((dir + file).c_str());
    ::rmdir(dir.c_str());
    EXPECT_EQ(output.find("\n! "), std::string::npos) << tex << "\n" << output;
}

} // namespace

namespace {

// Lines as tex counts them: a carriage return ends a line as a line feed does.
int tex_lines(const std::string& text) {
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i)
        n += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    return n;
}

} // namespace

// What the writer writes is plain TeX that tex (the plain format) sets: the
// random equations of the round trip, in full and minimal mode, in one
// document, each error named with the equation it stands in.
TEST_F(Tex, RandomEquationsCompileWithPlainTex) {
    std::string version;
    if (!qntest::RunCapture({"tex", "-version"}, version)) GTEST_SKIP() << "tex is not installed (tools/deps.sh installs texlive)";
    std::string document;
    std::vector<std::pair<int, std::string>> starts;
    for (unsigned seed = 1; seed <= 500; ++seed) {
        for (const bool minimal : {false, true}) {
            RandomEquation gen(seed);
            const std::string tex = tex_of(gen.root(), minimal);
            starts.emplace_back(tex_lines(document) + 1, "seed " + std::to_string(seed) + (minimal ? " minimal: " : ": ") + tex);
            // A paragraph each: tex gives up after a hundred errors in one.
            document += tex + "\\par\n";
        }
    }
    document += "\\bye\n";
    const std::string dir = qntest::BuildDir() + "/qn_plain_tex_" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0700);
    std::ofstream(dir + "/doc.tex") << document;
    std::string output;
    qntest::RunCapture({"tex", "-interaction=nonstopmode", "-output-directory=" + dir, dir + "/doc.tex"}, output);
    std::istringstream log(output);
    std::string line, message, report;
    std::map<std::string, int> kinds;
    int failed = 0;
    std::string lastWhere;
    while (std::getline(log, line)) {
        if (line.rfind("! ", 0) == 0) {
            message = line;
            continue;
        }
        if (message.empty() || line.rfind("l.", 0) != 0) continue;
        const int at = std::atoi(line.c_str() + 2);
        std::string where = "(before the first equation)";
        for (const auto& [first, name] : starts)
            if (first <= at) where = name;
        if (where != lastWhere) ++failed;
        lastWhere = where;
        ++kinds[message];
        if (report.size() < 20000) report += message + " at " + line + "\n  " + where + "\n";
        message.clear();
    }
    for (const char* file : {"/doc.tex", "/doc.log", "/doc.dvi"}) std::remove((dir + file).c_str());
    ::rmdir(dir.c_str());
    std::printf("%d of %zu random equations' Plain TeX did not compile\n", failed, starts.size());
    EXPECT_EQ(report, "");
}

// Lines (typed with Return, centred, to the right), alignment marks in one
// line, and a class with a size level on the same characters (a relation in
// script size, from an older document or a TeX text) are written so that
// plain TeX sets them and the text still reads back as the same equation.
TEST_F(Tex, WhatPlainTeXSetsReadsBackAsTheSameEquation) {
    std::string version;
    if (!qntest::RunCapture({"tex", "-version"}, version))
        GTEST_SKIP() << "tex is not installed (tools/deps.sh installs texlive)";
    const std::string dir = qntest::BuildDir() + "/qn_lines_tex_" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0700);
    for (const char* text : {"$$x=1\\cr y=2$$", "$$a&=b+c\\cr d&=e$$", "$$a&=b&+c$$", "$$\\eqcenter{a\\cr bb}$$",
                             "$$\\eqright{a\\cr bb}$$", "$$x+{a\\cr b}=1$$", "$$x^{a\\cr b}$$",
                             "$$a{\\mathrel\\scriptscriptstyle{b}}c$$", "$${\\mathbin\\scriptstyle{xy}}^{2}$$"}) {
        SCOPED_TRACE(text);
        for (const bool minimal : {false, true}) {
            CEq* tree = nullptr;
            ASSERT_TRUE(tex_to_eq(text, &tree));
            const std::string tex = tex_of(tree, minimal);
            EXPECT_EQ(parse_content(tex), parse_content(text)) << tex;
            std::ofstream(dir + "/doc.tex") << tex << "\\bye\n";
            std::string output;
            qntest::RunCapture({"tex", "-interaction=nonstopmode", "-output-directory=" + dir, dir + "/doc.tex"},
                               output);
            EXPECT_EQ(output.find("\n! "), std::string::npos) << tex << "\n" << output;
        }
    }
    for (const char* file : {"/doc.tex", "/doc.log", "/doc.dvi"}) std::remove((dir + file).c_str());
    ::rmdir(dir.c_str());
}
