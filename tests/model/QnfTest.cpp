// QNF: the worked example, the write/read fixed point over every kind, the
// version upgrades, the mended faults and malformed texts.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "TreeCompare.h"
#include "foundation/QnfNesting.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/QnfReader.h"
#include "model/QnfText.h"
#include "model/TemplateBuilders.h"
#include "tests/QnfSamples.h"
#include "tests/TestPaths.h"

namespace {

std::string cr(std::string s) {
    for (char& c : s)
        if (c == '\n') c = '\r';
    return s;
}

// Fixed conditions for every test: no Option key, a fixed clock, no window.
class Qnf : public ::testing::Test {
protected:
    void SetUp() override {
        savedPrefs = qn_model::prefs();
        savedHooks = qn_model::hooks();
        qn_model::prefs().minBoxHeight = 0;
        qn_model::hooks().localTime = [](int& mo, int& d, int& y, int& h, int& mi, int& s) {
            mo = 12, d = 12, y = 2026, h = 17, mi = 30, s = 5;
        };
        CEqn::gUseQNFannoCompact = false;
    }
    void TearDown() override {
        qn_model::prefs() = savedPrefs;
        qn_model::hooks() = savedHooks;
        CEqn::gUseQNFannoCompact = false;
    }
    qn_model::ModelPrefs savedPrefs;
    qn_model::ModelHooks savedHooks;
};

CEq* chars(const char* text) {
    CEq* first = nullptr;
    CEq* last = nullptr;
    for (const char* p = text; *p; ++p) {
        CEq* n = eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned char>(*p));
        if (!first)
            first = n;
        else {
            last->m_Next = n;
            n->m_Prev = last;
        }
        last = n;
    }
    return first;
}

CEq* box_of(CEq* list) {
    CEq* b = eq_create_node_box(0);
    if (list) eq_set_leaf(b, list);
    return b;
}

// Writes, reads, writes again: both texts and both trees must agree.
void expect_fixed_point(CEqn& eqn) {
    std::string t1 = eqn.eq_save_all_text();
    CEq* r1 = eqn.eq_load(t1, 0);
    ASSERT_NE(r1, nullptr) << t1;
    CEqn second;
    second.SetContent(r1, 0);
    second.eq_load_style_copy();
    second.m_ColorTable->CopyFrom(*eqn.m_ColorTable);
    std::string t2 = second.eq_save_all_text();
    ASSERT_EQ(t1, t2);
    CEq* r2 = second.eq_load(t2, 0);
    ASSERT_NE(r2, nullptr);
    std::string diff = tree_diff(r1, r2);
    EXPECT_TRUE(diff.empty()) << diff;
    eq_dispose_all(r2);
}

const char* kWorkedExample =
    "\\INFORMATION\n{\n\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\n\\VERSION(7, 2, 1)\n}\n\n"
    "\\SETTING\n{\n\\FONT(0,Times)\n\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\n"
    "\\CLR(2,RGB-Red,1,1,65535,0,0,0,1.0,1)\n\\BKCLR(0)\n\\NOUCVAR(0)\n}\n\n"
    "\\CONTENT\n{\n\\B{\\C(a)\\S(378)\\C[,,,,,0,,,2,](b)\\S(187)\\u(233)}\n}\n";

TEST_F(Qnf, WorkedExampleIsWrittenByteForByte) {
    CEqn e;
    e.m_ColorTable->appendWithFixedUID(CColorTable::kFactoryColors[2]);
    CEq* root = eq_create_node_box(0);
    CEq* a = chars("a");
    CEq* plus = eq_create_node_char(EQCHAR_SYMBOL, CEqn::eq_symbol_row(378));
    CEq* b = chars("b");
    b->m_Flags |= EQF_FONT;
    qn_model::set_font_name(b->m_CharInfo, "Times");
    b->m_Color = 2;
    CEq* eq = eq_create_node_char(EQCHAR_SYMBOL, CEqn::eq_symbol_row(187));
    CEq* e_acute = eq_create_node_char(EQCHAR_ENGLISH, 0x8E);
    for (CEq* n : {a, plus, b, eq, e_acute}) eq_append_child(root, n);
    e.SetContent(root, 0);
    CEqn::gUseQNFannoCompact = true;
    EXPECT_EQ(e.eq_save_all_text(), cr(kWorkedExample));
}

// The settings' numbers are written as "%g" writes them, whole numbers at
// the edges of the integer writer's range and minus zero among them.
TEST(QnfNumbers, AreWrittenAsPrintfGeneralFormatWritesThem) {
    const double values[] = {0.0,      -0.0,    1.0,       -1.0,    12.0,     58.0,     -10.0,   5.8,
                             0.4,      3.333,   1.5,       999999.0, -999999.0, 1e6,     -1e6,    1234567.0,
                             999999.5, 1e-5,    123456.7,  0.35,    1e300,    -2.5e-7, 65536.0, 4294967296.0,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double v : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", v);
        std::string written = "x";
        qnf::put_g(written, v);
        EXPECT_EQ(written, std::string("x") + expected) << v;
        // "%.Nf" for the decimals the settings use and either side of them.
        for (int decimals : {0, 1, 3, 4, 16, 17}) {
            char fixed[512];
            std::snprintf(fixed, sizeof fixed, "%.*f", decimals, v);
            written = "x";
            qnf::put_fixed(written, v, decimals);
            EXPECT_EQ(written, std::string("x") + fixed) << v << " " << decimals;
        }
    }
}

// Names are written with a backslash before every reserved character, as
// many as there are, at either end and side by side.
TEST(QnfText, ReservedCharactersAreEscapedWhereverTheyStand) {
    const char* names[] = {"", "Times", "(", "A,B (C)", "\\\\", "{x}[y]", "green, {light}", "end)", "(start",
                           "a\\b\\c", ",,,"};
    for (const char* name : names) {
        std::string expected = "x";
        for (const char* c = name; *c; ++c) {
            if (std::strchr("(),[\\]{}", *c)) expected += '\\';
            expected += *c;
        }
        std::string written = "x";
        qnf::put_escaped(written, name);
        EXPECT_EQ(written, expected) << name;
        EXPECT_EQ(qnf::unescape(std::string_view(written).substr(1)), name);
    }
}

// The information block's date and window frame are written as printf
// writes them ("%d, %d, %4d, %02d:%02d:%02d" and "%d,%d,%d,%d"), at the
// edges of the widths and of int among them.
TEST_F(Qnf, DateAndFrameAreWrittenAsPrintfWritesThem) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    const int rows[][6] = {{12, 12, 2026, 17, 30, 5}, {1, 2, 3, 4, 5, 6},       {0, 0, 0, 0, 0, 0},
                           {10, 31, 999, 9, 10, 59},  {-1, -2, -3, -4, -5, -6}, {-10, 7, -123, -45, 100, 99},
                           {13, 40, 12345, 24, 60, 61}, {kMin, kMax, kMin, kMin, kMax, kMax},
                           {kMax, kMin, kMax, kMax, kMin, 7}, {7, 7, -999, -10, 7, 7},
                           {1, 1, 1000, 0, 0, 0},     {9, 9, 9999, 99, 99, 99}, {5, 5, 10000, 100, -1, 1}};
    for (const auto& r : rows) {
        qn_model::hooks().localTime = [&r](int& mo, int& d, int& y, int& h, int& mi, int& s) {
            mo = r[0], d = r[1], y = r[2], h = r[3], mi = r[4], s = r[5];
        };
        qn_model::hooks().frontWindowFrame = [&r] {
            return std::optional<qn_model::ModelHooks::Frame>(qn_model::ModelHooks::Frame{r[5], r[0], r[2], r[3]});
        };
        char date[160], frame[96];
        std::snprintf(date, sizeof date, "\\DATE(%d, %d, %4d, %02d:%02d:%02d)\r", r[0], r[1], r[2], r[3], r[4], r[5]);
        std::snprintf(frame, sizeof frame, "\\WINLOC(%d,%d,%d,%d)\r", r[5], r[0], r[2], r[3]);
        CEqn e;
        const std::string text = e.eq_save_all_text();
        EXPECT_NE(text.find(std::string(date) + frame), std::string::npos) << date << frame;
    }
}

// A colour's strength is written as printf's "%.1f" writes it, whole numbers
// at the edges of the integer writer's range and minus zero among them.
TEST_F(Qnf, ColourStrengthIsWrittenAsPrintfWritesIt) {
    const float strengths[] = {1.0f, 0.0f, -0.0f, 0.5f, 0.25f, -3.0f, 123.45f, 999999.0f, -999999.0f, 1e6f, 3e9f,
                               std::numeric_limits<float>::infinity()};
    for (float strength : strengths) {
        CEqn e;
        COLOR_UNIT c = CColorTable::kFactoryColors[3];
        color_set_name(c, "Mine", 4);
        c.strength = strength;
        e.m_ColorTable->append(c);
        char line[512];
        std::snprintf(line, sizeof line, ",%.1f,%d)\r", double(strength), int(c.overprint));
        const std::string text = e.eq_save_all_text();
        const size_t at = text.find("\\CLR(128,Mine,");
        ASSERT_NE(at, std::string::npos) << strength;
        EXPECT_EQ(text.compare(text.find(')', at) + 2 - std::strlen(line), std::strlen(line), line), 0)
            << strength << ": " << text.substr(at, text.find('\r', at) - at);
    }
}

// The title keeps the window title's printable characters, the first 255 of
// them, each reserved one escaped.
TEST_F(Qnf, TitleKeepsTheFirstPrintableCharacters) {
    const std::string reserved = "(a,b)[c]{d}\\";
    const std::string titles[] = {"", "Plain", reserved, "tab\there\nnext\x01", std::string(254, 'x') + "()",
                                  std::string(300, ','), "\x7f\xc3\xa9t\xc3\xa9"};
    for (const std::string& title : titles) {
        qn_model::hooks().frontWindowTitle = [&title] { return std::optional<std::string>(title); };
        std::string expected = "\\TITLE(";
        size_t kept = 0;
        for (char c : title) {
            if (static_cast<unsigned char>(c) < 32) continue;
            if (kept++ == 255) break;
            if (std::strchr("(),[\\]{}", c)) expected += '\\';
            expected += c;
        }
        expected += ")\r";
        CEqn e;
        EXPECT_NE(e.eq_save_all_text().find(expected), std::string::npos) << title;
    }
}

// Saves one after another on a thread write the information block of each
// save's own title, date, frame and form, however little changed since the
// save before (each row differs from the one before it in one thing).
TEST_F(Qnf, InformationBlockFollowsEachChangeBetweenSaves) {
    struct State {
        const char* what;
        bool compact;
        std::optional<std::string> title;
        int date[6];
        std::optional<qn_model::ModelHooks::Frame> frame;
    };
    using Frame = qn_model::ModelHooks::Frame;
    const State states[] = {
        {"first", false, "One", {12, 12, 2026, 17, 30, 5}, Frame{1, 2, 3, 4}},
        {"the same again", false, "One", {12, 12, 2026, 17, 30, 5}, Frame{1, 2, 3, 4}},
        {"another title", false, "Two", {12, 12, 2026, 17, 30, 5}, Frame{1, 2, 3, 4}},
        {"no title", false, std::nullopt, {12, 12, 2026, 17, 30, 5}, Frame{1, 2, 3, 4}},
        {"an empty title", false, "", {12, 12, 2026, 17, 30, 5}, Frame{1, 2, 3, 4}},
        {"the next second", false, "", {12, 12, 2026, 17, 30, 6}, Frame{1, 2, 3, 4}},
        {"the next minute", false, "", {12, 12, 2026, 17, 31, 6}, Frame{1, 2, 3, 4}},
        {"the next hour", false, "", {12, 12, 2026, 18, 31, 6}, Frame{1, 2, 3, 4}},
        {"another year", false, "", {12, 12, 2027, 18, 31, 6}, Frame{1, 2, 3, 4}},
        {"another day", false, "", {12, 13, 2027, 18, 31, 6}, Frame{1, 2, 3, 4}},
        {"another month", false, "", {11, 13, 2027, 18, 31, 6}, Frame{1, 2, 3, 4}},
        {"the frame's top", false, "", {11, 13, 2027, 18, 31, 6}, Frame{9, 2, 3, 4}},
        {"the frame's left", false, "", {11, 13, 2027, 18, 31, 6}, Frame{9, 9, 3, 4}},
        {"the frame's bottom", false, "", {11, 13, 2027, 18, 31, 6}, Frame{9, 9, 9, 4}},
        {"the frame's right", false, "", {11, 13, 2027, 18, 31, 6}, Frame{9, 9, 9, 9}},
        {"no frame", false, "", {11, 13, 2027, 18, 31, 6}, std::nullopt},
        {"a frame again", false, "", {11, 13, 2027, 18, 31, 6}, Frame{9, 9, 9, 9}},
        {"no frame again", false, "", {11, 13, 2027, 18, 31, 6}, std::nullopt},
        {"compact", true, "", {11, 13, 2027, 18, 31, 6}, std::nullopt},
        {"compact, another title", true, "Three", {11, 13, 2027, 18, 31, 6}, std::nullopt},
        {"full again", false, "Three", {11, 13, 2027, 18, 31, 6}, std::nullopt},
        {"no title, a date of zeros", false, std::nullopt, {0, 0, 0, 0, 0, 0}, std::nullopt},
        {"compact after it", true, std::nullopt, {0, 0, 0, 0, 0, 0}, std::nullopt},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.what);
        CEqn::gUseQNFannoCompact = state.compact;
        qn_model::hooks().frontWindowTitle = [&state] { return state.title; };
        qn_model::hooks().localTime = [&state](int& mo, int& d, int& y, int& h, int& mi, int& s) {
            mo = state.date[0], d = state.date[1], y = state.date[2], h = state.date[3], mi = state.date[4],
            s = state.date[5];
        };
        qn_model::hooks().frontWindowFrame = [&state] { return state.frame; };
        std::string expected = "\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r";
        if (!state.compact)
            expected += "\\TITLE(" + state.title.value_or("Quillnote Document") + ")\r";
        expected += "\\VERSION(7, 2, 1)\r";
        if (!state.compact) {
            char date[160];
            std::snprintf(date, sizeof date, "\\DATE(%d, %d, %4d, %02d:%02d:%02d)\r", state.date[0], state.date[1],
                          state.date[2], state.date[3], state.date[4], state.date[5]);
            expected += date;
            if (state.frame) {
                char frame[96];
                std::snprintf(frame, sizeof frame, "\\WINLOC(%d,%d,%d,%d)\r", state.frame->top, state.frame->left,
                              state.frame->bottom, state.frame->right);
                expected += frame;
            }
            expected += "\\EXPLAIN()\r";
        }
        expected += "}\r\r";
        CEqn e;
        const std::string text = e.eq_save_all_text();
        EXPECT_EQ(text.substr(0, expected.size()), expected);
    }
}

TEST_F(Qnf, WorkedExampleIsReadBack) {
    CEqn e;
    CEq* root = e.eq_load(cr(kWorkedExample), 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_Type, EQ_BOX);
    CEq* n = root->m_Child;
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->m_Code, unsigned('a'));
    n = n->m_Next;
    EXPECT_EQ(n->m_SubType, EQCHAR_SYMBOL);
    EXPECT_EQ(CEqn::eq_symbol_id(n->m_Code), 378);
    n = n->m_Next;
    EXPECT_EQ(n->m_Code, unsigned('b'));
    EXPECT_EQ(qn_model::font_name(n->m_CharInfo), "Times");
    EXPECT_EQ(n->m_Color, 2u);
    EXPECT_TRUE(n->m_Flags & EQF_FONT);
    n = n->m_Next;
    EXPECT_EQ(CEqn::eq_symbol_id(n->m_Code), 187);
    n = n->m_Next;
    EXPECT_EQ(n->m_SubType, EQCHAR_ENGLISH);
    EXPECT_EQ(n->m_Code, 0x8Eu);
    EXPECT_EQ(n->m_Style, EQSTYLE_TEXT);
    EXPECT_EQ(n->m_Next, nullptr);
    EXPECT_EQ(e.m_ColorTable->getUsedCount(), 2u);
    e.SetContent(root, 0);
    CEqn::gUseQNFannoCompact = true;
    EXPECT_EQ(e.eq_save_all_text(), cr(kWorkedExample));
}

// Every node kind, every template kind, every shape, with attributes.
TEST_F(Qnf, FixedPointOverEveryKind) {
    CEqn e;
    COLOR_UNIT c = CColorTable::kFactoryColors[4];
    color_set_name(c, "Blue, (mine)", 12);
    e.m_ColorTable->append(c);
    CEq* root = eq_create_node_box(0);

    // Characters: runs, explicit attributes, accents, two-byte and symbols.
    CEq* text = chars("ab=+,(x)\\{}[]");
    eq_append_child(root, text);
    CEq* styled = chars("cd");
    styled->m_Flags |= EQF_STYLE | EQF_SIZE | EQF_FACE | EQF_POINT | EQF_FONT | EQF_RELATION;
    styled->m_Style = 5;
    styled->m_Size = 2;
    styled->m_Relation = 4;
    qn_model::set_font_face(styled->m_CharInfo, 0x83);
    qn_model::set_font_size(styled->m_CharInfo, 13.25f);
    qn_model::set_font_name(styled->m_CharInfo, "Font, with (reserved) {chars}");
    styled->m_NudgeX = -32;
    styled->m_NudgeY = 64;
    styled->m_Color = 128;
    styled->m_BkColor = 2;
    eq_append_child(root, styled);
    CEq* hi = eq_create_node_char(EQCHAR_ENGLISH, 0xC8);
    eq_append_child(root, hi);
    CEq* accented = chars("y");
    eq_make_upper_accent(accented, 3)->m_Color = 128;
    eq_make_left_accent(accented, 5);
    eq_make_through_accent(accented, 0);
    eq_append_child(root, accented);
    eq_append_child(root, eq_create_node_char(EQCHAR_TWOBYTE, 0x8A5C));
    eq_append_child(root, eq_create_node_char(EQCHAR_TWOBYTE, 0x8A41));
    for (int row : {0, 63, 288, 609})
        eq_append_child(root, eq_create_node_char(EQCHAR_SYMBOL, static_cast<unsigned short>(row)));

    // Leaves without templates.
    for (CEq* n : {eq_make_align(), eq_make_mathstruct(), eq_make_mathstruct_ascent(), eq_make_mathstruct_descent(),
                   eq_make_mathstruct_horizontal(5), eq_make_space(3), eq_create_node_space(27, 140),
                   eq_create_node_space(35, 0)})
        eq_append_child(root, n);
    CEq* tab = eq_create_node();
    tab->m_Type = EQ_TAB;
    eq_append_child(root, tab);
    CEq* fill = eq_create_node();
    fill->m_Type = EQ_HFILL;
    eq_append_child(root, fill);
    CEq* mark1 = eq_make_align();
    mark1->m_SubType = 1;
    eq_append_child(root, mark1);
    for (EQTYPE k : {EQ_VPHANTOM, EQ_HPHANTOM}) {
        CEq* ph = eq_create_node();
        ph->m_Type = k;
        ph->m_Phantom = box_of(chars("ph"));
        ph->m_Phantom->m_Parent = ph;
        eq_append_child(root, ph);
    }

    // Every shape on its own, with colours and nudges.
    for (unsigned s = 0; s < EQV_COUNT; ++s) {
        CEq* v = eq_create_node_variable(s, 0);
        if (s == 1 || s == 2 || s == 43 || s == 44) v->m_Code = 2;
        if (s == EQV_BOX) v->m_ShapeStyle = 7;
        if (s % 3 == 0) v->m_Color = 2;
        if (s % 5 == 0) v->m_BkColor = 128;
        if (s % 7 == 0) v->m_NudgeX = static_cast<int32_t>(s);
        eq_append_child(root, v);
    }

    // Every template kind through its builder, with modes and colours.
    std::vector<CEq*> ts = {eq_make_left_right(3, 4),
                            eq_make_left(22),
                            eq_make_right(6),
                            eq_make_upper_horizontal(15, 2),
                            eq_make_lower_horizontal(16, 0),
                            eq_make_mid(22),
                            eq_make_vertical_fraction(23),
                            eq_make_script_vertical_fraction(),
                            eq_make_diagonal_fraction(),
                            eq_make_script_diagonal_fraction(),
                            eq_make_slash_fraction(),
                            eq_make_sqrt(),
                            eq_make_root_of(),
                            eq_make_division(),
                            eq_make_division_quotient(),
                            eq_make_subscript_superscript(),
                            eq_make_subscript(),
                            eq_make_superscript(),
                            eq_make_lsubscript_lsuperscript(),
                            eq_make_lsubscript(),
                            eq_make_lsuperscript(),
                            eq_make_under_over_script(),
                            eq_make_under_script(),
                            eq_make_over_script(),
                            eq_make_op_sub_super(),
                            eq_make_op_sub(),
                            eq_make_op_super(),
                            eq_make_op_under_over(),
                            eq_make_op_under(),
                            eq_make_op_over(),
                            eq_make_int_box(0, 0, 1),
                            eq_make_int_sub_box(1, 1, 2),
                            eq_make_int_sub_super_box(1, 0, 3),
                            eq_make_int_under_box(0, 2, 1),
                            eq_make_int_under_over_box(0, 3, 1),
                            eq_make_op_box(609, 1),
                            eq_make_op_sub_box(515, 1),
                            eq_make_op_sub_super_box(609, 2),
                            eq_make_op_under_box(288, 1),
                            eq_make_op_under_over_box(609, 1),
                            eq_make_longarrow_under_over_box(30),
                            eq_make_longarrow_under_box(29),
                            eq_make_longarrow_over_box(31),
                            eq_make_underarrow(29),
                            eq_make_overarrow(30),
                            eq_make_under(23, 1),
                            eq_make_over(23, -3),
                            eq_make_matrix(3, 2, 1, 0),
                            eq_make_temp_left_accent(3),
                            eq_make_temp_upper_accent(4),
                            eq_make_temp_right_accent(5),
                            nullptr,
                            eq_make_buildrel(),
                            eq_make_wide(200),
                            eq_make_rdivision(),
                            eq_make_rdivision_quotient(),
                            eq_make_negate(37),
                            eq_make_box(9),
                            eq_make_slot_full(),
                            eq_make_slot_symbol(),
                            eq_make_angle_division(56),
                            eq_make_rsqrt(),
                            eq_make_rroot_of(),
                            eq_make_centerarrow(31)};
    ts[51] = eq_create_node_template(51, false);
    eq_set_leaf(ts[51], box_of(chars("m")));
    ASSERT_EQ(ts.size(), 64u);
    for (size_t k = 0; k < ts.size(); ++k) {
        CEq* t = ts[k];
        ASSERT_NE(t, nullptr) << k;
        EXPECT_EQ(t->m_SubType, k);
        if (k % 4 == 1) t->m_Color = 2;
        if (k % 6 == 1) t->m_BkColor = 128;
        if (k % 5 == 0) {
            t->m_Flags |= EQF_SIZE;
            t->m_Size = 1;
        }
        if (k == 0 || k == 3) t->m_TempParam = -2;
        if (k >= 15 && k <= 20) {
            t->m_TempAlign = k == 16 ? 5 : (k == 17 ? 255 : 2);
            t->m_TempParam = 40;
        }
        if (t->m_Child && t->m_Child->m_Type == EQ_BOX) eq_append_child(t->m_Child, chars("s"));
        eq_append_child(root, t);
    }
    // Matrix lines of several shapes and colours, equal widths and option.
    MATRIX_INFO* mi = ts[47]->GetMatrixInfo();
    mi->m_EqualWidth = 1;
    mi->m_Option2 = 1;
    for (int i : {0, 1}) {
        CEq* l = eq_create_node_variable(i ? 25 : 81, 0);
        l->m_Parent = ts[47];
        l->m_Color = i ? 2 : 0;
        mi->m_RowLine.Edit(i) = MATRIX_LINE{0, 2, l};
    }
    CEq* vl = eq_create_node_variable(24, 0);
    vl->m_Parent = ts[47];
    mi->m_ColLine.Edit(1) = MATRIX_LINE{0, 1, vl};

    // A multi-line box with line spacing and box options.
    CEq* mb = eq_create_node_align_box(2, 1);
    CEq* l1 = box_of(chars("l1"));
    l1->EditLineInfo().above = qn_model::unit_make(2, 3.5f);
    l1->EditLineInfo().below = qn_model::unit_make(1, 120.0f);
    l1->m_Flags |= EQF_MIN_ASCENT | EQF_UNDERLINE_FULL;
    l1->m_Color = 2;
    CEq* l2 = box_of(chars("l2"));
    l2->m_BkColor = 128;
    eq_set_leaf(mb, l1);
    eq_set_append(l1, l2);
    CEq* holder = eq_make_slot_full();
    eq_delete_all(holder->m_Child);
    eq_set_leaf(holder, mb);
    eq_append_child(root, holder);

    e.SetContent(root, 0);
    e.m_SumSymbolIdx = 5;
    e.m_IntSymbolIdx = 8;
    e.m_noUCVariableForWord = 1;
    pstr_set(e.m_EqDefineStyleTbl[7].m_FontName, "Odd, Name (x)");
    e.m_EqDefineStyleTbl[7].m_Face = 3;
    expect_fixed_point(e);
    // QN_WRITE_FIXTURES=1 rewrites the fixture of this tree (a deliberate step).
    if (std::getenv("QN_WRITE_FIXTURES")) {
        std::ofstream(qntest::TestDataDir() + "/model/all_kinds.qnf", std::ios::binary) << e.eq_save_all_text();
        std::ofstream(qntest::TestDataDir() + "/model/worked_example.qnf", std::ios::binary) << cr(kWorkedExample);
    }
    // The same in the compact forms.
    qn_model::prefs().compactQNF = 1;
    expect_fixed_point(e);
    CEqn::gUseQNFannoCompact = true;
    expect_fixed_point(e);
}

TEST_F(Qnf, EveryTemplateKindAndShapeReadsFromItsForm) {
    // Generated bodies for each kind from the item lists of the forms.
    const char* items[64] = {"BVV", "BV",   "BV",  "BBV", "BBV",  "BBV", "BBV",  "BBV", "BBV", "BBV", "BBV",
                             "BV",  "BBV",  "BV",  "BBV", "BB",   "B",   "B",    "BB",  "B",   "B",   "BBB",
                             "BB",  "BB",   "BBB", "BB",  "BB",   "BBB", "BB",   "BB",  "BI",  "BBI", "BBBI",
                             "BBI", "BBBI", "BL",  "BBL", "BBBL", "BBL", "BBBL", "BBV", "BV",  "BV",  "BV",
                             "BV",  "BV",   "BV",  "",    "BA",   "BA",  "BA",   "B",   "BB",  "BW",  "BV",
                             "BBV", "BV",   "BV",  "B",   "B",    "BV",  "BV",   "BBV", "BV"};
    for (int k = 0; k < 64; ++k) {
        if (k == 47) continue;
        std::string body;
        for (const char* p = items[k]; *p; ++p) {
            switch (*p) {
            case 'B': body += "\\B{\\C(x)}"; break;
            case 'V': body += "\\V(3)"; break;
            case 'I': body += "\\I(0,2)"; break;
            case 'L': body += "\\L(450,1)"; break;
            case 'A': body += "\\A(2,3)"; break;
            case 'W': body += "\\VS(523)"; break;
            }
        }
        std::string params =
            "(" + std::to_string(k) + ((k <= 2 || k == 11 || k == 12 || k == 61 || k == 62) ? ",1)" : ")");
        std::string text = cr("\\SETTING\n{\n}\n\\CONTENT\n{\n\\B{\\T" + params + "{" + body + "}}\n}\n");
        CEqn e;
        CEq* root = e.eq_load(text, 0);
        ASSERT_NE(root, nullptr) << k;
        ASSERT_NE(root->m_Child, nullptr) << k;
        EXPECT_EQ(root->m_Child->m_Type, EQ_TEMPLATE) << text;
        EXPECT_EQ(root->m_Child->m_SubType, unsigned(k));
        e.SetContent(root, 0);
        expect_fixed_point(e);
    }
    for (int s = 0; s < 96; ++s) {
        std::string text = cr("\\SETTING\n{\n}\n\\CONTENT\n{\n\\B{\\V(" + std::to_string(s) + ",1)}\n}\n");
        CEqn e;
        CEq* root = e.eq_load(text, 0);
        ASSERT_NE(root, nullptr) << s;
        ASSERT_NE(root->m_Child, nullptr) << s;
        EXPECT_EQ(root->m_Child->m_SubType, unsigned(s));
        eq_dispose_all(root);
    }
}

std::string with_version(const char* version, const std::string& settings, const std::string& content) {
    std::string s = "\\INFORMATION\n{\n";
    if (version) s += std::string("\\VERSION(") + version + ")\n";
    s += "}\n\\SETTING\n{\n" + settings + "}\n\\CONTENT\n{\n" + content + "\n}\n";
    return cr(s);
}

TEST_F(Qnf, VersionUpgrades) {
    const std::string styles = "\\STYLE(0,F0, 0)\n\\STYLE(10,F10, 0)\n\\STYLE(20,F20, 0)\n\\STYLE(30,F30, 0)\n";
    const std::string arrows = "\\ARROWLEFT(5,33,10,20,1,2,3,4,5,6,7,8,9,10)\n";
    const std::string gaps = "\\GAP(0,5,0,0,0,0,0,0,0,0,0,0)\n\\GAP(11,2,3,0,0,0,0,0,0,0,0,0)\n";
    const std::string spacing = "\\SPACING(7,2,0.9)\n\\SPACING(129,2,4)\n\\SPACING(33,1,77)\n\\SPACING(87,1,1)\n";
    struct Case {
        const char* version;
        const char* row10; // table row 10 after reading
        const char* row11; // table row 11
        float space143;
        bool arrowsTaken;
        float space141; // from entry 7 below 6.2
        int space129kind;
        float space48; // from entry 33 below 2.8
        int gap11_1;
    } cases[] = {
        {nullptr, "F10", "ZUZuvodurEzo", 1.0f, false, 0.9f, 1, 77.0f, 0},
        {"7, 2, 1", "F30", "F10", 1.0f, true, 5.0f, 2, 85.0f, 3},
        {"7, 3, 0", "F30", "F10", 1.0f, true, 5.0f, 2, 85.0f, 3},
        {"6, 0, 0", "F30", "F10", 1.0f, true, 0.9f, 2, 85.0f, 3},
        {"5, 1, 0", "F30", "F10", 1.0f, true, 0.9f, 1, 85.0f, 3},
        {"3, 5, 0", "F0", "F10", 1.0f, true, 0.9f, 1, 85.0f, 3},
        {"3, 0, 0", "F0", "F10", 1.0f, true, 0.9f, 1, 85.0f, 5},
        {"2, 5, 5", "F0", "F10", 1.0f, false, 0.9f, 1, 77.0f, 0},
    };
    for (const Case& c : cases) {
        std::string text = with_version(c.version, styles + arrows + gaps + spacing, "\\B{\\C(x)}");
        CEqn e;
        CEq* root = e.eq_load(text, 0);
        ASSERT_NE(root, nullptr);
        e.SetContent(root, 0);
        e.eq_load_style_copy();
        std::string v = c.version ? c.version : "none";
        EXPECT_EQ(pstr_get(e.m_EqDefineStyleTbl[10].m_FontName), c.row10) << v;
        if (c.version) {
            EXPECT_EQ(pstr_get(e.m_EqDefineStyleTbl[11].m_FontName), c.row11) << v;
        }
        EXPECT_EQ(qn_model::unit_value(e.m_EqDefineSpaceTbl[143]), c.space143) << v;
        EXPECT_EQ(e.m_LeftArrowGlyph.m_Width == 10, c.arrowsTaken) << v;
        EXPECT_FLOAT_EQ(qn_model::unit_value(e.m_EqDefineSpaceTbl[141]), c.space141) << v;
        EXPECT_EQ(qn_model::unit_kind(e.m_EqDefineSpaceTbl[129]), c.space129kind) << v;
        EXPECT_FLOAT_EQ(qn_model::unit_value(e.m_EqDefineSpaceTbl[48]), c.space48) << v;
        if (c.version) {
            EXPECT_EQ(e.m_EqRelationTbl[11][1], c.gap11_1 ? c.gap11_1 : CEqn::m_DefaultEqRelationTbl[11][1]) << v;
        }
    }
}

// A text that gives some style rows, or none (the compact form of pictures and
// annotations gives none), leaves every other style where the user's defaults
// have it: the operator style stays the operator style, whatever the text's
// version and its order of rows.
TEST_F(Qnf, StyleRowsTheTextDoesNotGiveKeepTheUserDefaults) {
    struct Case {
        const char* version;
        const char* styles;
        int givenRow; // the table row the given style lands in; -1 none
    } cases[] = {
        {"7, 2, 1", "", -1},
        {"5, 1, 0", "", -1},
        {nullptr, "", -1},
        {"7, 2, 1", "\\STYLE(10,Given Font, 0)\n", 11},
        {"7, 2, 1", "\\STYLE(30,Given Font, 0)\n", 10},
        {nullptr, "\\STYLE(10,Given Font, 0)\n", 10},
    };
    for (const Case& c : cases) {
        const std::string v = c.version ? c.version : "none";
        SCOPED_TRACE(v + " " + c.styles);
        CEqn e;
        CEq* root = e.eq_load(with_version(c.version, c.styles, "\\B{\\C(x)}"), 0);
        ASSERT_NE(root, nullptr);
        e.SetContent(root, 0);
        e.eq_load_style_copy();
        for (int t = 0; t < EQ_STYLE_ROWS; ++t) {
            if (t == c.givenRow) {
                EXPECT_EQ(pstr_get(e.m_EqDefineStyleTbl[t].m_FontName), "Given Font");
                continue;
            }
            EXPECT_EQ(pstr_get(e.m_EqDefineStyleTbl[t].m_FontName),
                      pstr_get(CEqn::m_DefaultEqDefineStyleTbl[t].m_FontName))
                << "row " << t;
            EXPECT_EQ(e.m_EqDefineStyleTbl[t].m_Face, CEqn::m_DefaultEqDefineStyleTbl[t].m_Face) << "row " << t;
        }
    }
}

TEST_F(Qnf, MatrixLinesSwapTablesInOldVersions) {
    const std::string m = "\\B{\\T(47,2,1,0,0){\\HL(25,0,0,0)\\R(0,0){\\B{}\\B{}}}}";
    for (auto [version, row] :
         {std::pair{"2, 0, 9", true}, {"3, 5, 0", false}, {"3, 8, 0", false}, {"7, 2, 1", true}}) {
        CEqn e;
        CEq* root = e.eq_load(with_version(version, "", m), 0);
        ASSERT_NE(root, nullptr) << version;
        MATRIX_INFO* mi = root->m_Child->GetMatrixInfo();
        CEq* line = row ? mi->m_RowLine[0].m_Line : mi->m_ColLine[0].m_Line;
        ASSERT_NE(line, nullptr) << version;
        EXPECT_EQ(line->m_SubType, 25u) << "the line keeps its double shape";
        eq_dispose_all(root);
    }
}

// Line records are made only for the directions a matrix has lines in, and a
// text read and written again keeps every line at its index.
TEST_F(Qnf, MatrixLineRecordsOnlyForTheLinesRead) {
    struct Case {
        const char* lines;
        bool rows, columns;
    } cases[] = {
        {"", false, false},
        {"\\HL(23,2,0,3)", true, false},
        {"\\VL(22,0,1,3)", false, true},
        {"\\HL(25,0,0,3)\\HL(23,2,1,2)\\VL(24,3,0,3)", true, true},
    };
    const std::string column = "\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}\\B{\\C(d)}}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const std::string body =
            std::string("\\B{\\T(47,4,4,0,1){") + c.lines + column + column + column + column + "}}";
        CEqn e;
        CEq* root = e.eq_load(with_version("7, 2, 1", "", body), 0);
        ASSERT_NE(root, nullptr);
        MATRIX_INFO* mi = root->m_Child->GetMatrixInfo();
        ASSERT_NE(mi, nullptr);
        EXPECT_EQ(mi->m_RowLine.Made(), c.rows);
        EXPECT_EQ(mi->m_ColLine.Made(), c.columns);
        e.SetContent(root, 0);
        const std::string saved = e.eq_save_all_text();
        EXPECT_NE(saved.find(std::string("{") + c.lines + "\\R("), std::string::npos) << saved;
        expect_fixed_point(e);
    }
}

// ---- mended faults ----

TEST_F(Qnf, VersionIsAlwaysWritten) {
    CEqn e;
    std::string t = e.eq_save_all_text();
    EXPECT_NE(t.find("\\VERSION(7, 2, 1)\r"), std::string::npos);
}

TEST_F(Qnf, UserDefinedSpaceKeepsItsAmount) {
    CEqn e;
    eq_append_child(e.m_Root, eq_create_node_space(27, 250));
    std::string t = e.eq_save_all_text();
    EXPECT_NE(t.find("\\SP(27,250)"), std::string::npos);
    CEq* root = e.eq_load(t, 0);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->m_Child, nullptr);
    EXPECT_EQ(root->m_Child->m_SubType, 27u);
    EXPECT_EQ(root->m_Child->m_Code, 250u);
    eq_dispose_all(root);
    // The single-parameter form stays refused.
    CEq* r2 = e.eq_load(with_version("7, 2, 1", "", "\\B{\\SP(27)\\C(x)}"), 0);
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r2->m_Child->m_Type, EQ_CHAR);
    eq_dispose_all(r2);
}

TEST_F(Qnf, PhantomsReadBackAsPhantoms) {
    CEqn e;
    for (const char* body : {"\\B{\\VP{\\C(ab)}\\HP\\B{\\C(c)}}"}) {
        CEq* root = e.eq_load(with_version("7, 2, 1", "", body), 0);
        ASSERT_NE(root, nullptr);
        CEq* v = root->m_Child;
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->m_Type, EQ_VPHANTOM);
        ASSERT_NE(v->m_Phantom, nullptr);
        EXPECT_EQ(v->m_Phantom->m_Child->m_Code, unsigned('a'));
        EXPECT_EQ(v->m_Next->m_Type, EQ_HPHANTOM);
        eq_dispose_all(root);
    }
}

// Objects written as a bare command (a fill, the struts, the backslash
// alignment mark) may be followed at once by an alignment mark: "\HF&" and
// "\&&" read back as the two objects they were written from.
TEST_F(Qnf, ABareCommandBeforeAnAlignmentMarkReadsBackAsTwoObjects) {
    auto mark = [](uint32_t kind) {
        CEq* n = eq_make_align();
        n->m_SubType = kind;
        return n;
    };
    auto fill = [] {
        CEq* n = eq_create_node();
        n->m_Type = EQ_HFILL;
        return n;
    };
    const std::function<CEq*()> firsts[] = {[&] { return mark(EQALIGNMARK_AMP); },
                                            [&] { return mark(EQALIGNMARK_BACKSLASH_AMP); },
                                            fill,
                                            eq_make_mathstruct,
                                            eq_make_mathstruct_ascent,
                                            eq_make_mathstruct_descent};
    for (const auto& first : firsts) {
        for (uint32_t second : {EQALIGNMARK_AMP, EQALIGNMARK_BACKSLASH_AMP}) {
            CEqn e;
            CEq* root = eq_create_node_box(0);
            CEq* a = first();
            const EQTYPE firstType = a->m_Type;
            const uint32_t firstSub = a->m_SubType;
            eq_append_child(root, a);
            eq_append_child(root, mark(second));
            eq_append_child(root, chars("x"));
            e.SetContent(root, 0);
            const std::string text = e.eq_save_all_text();
            CEq* back = e.eq_load(text, 0);
            ASSERT_NE(back, nullptr) << text;
            CEq* n = back->m_Type == EQ_BOX ? back->m_Child : nullptr;
            ASSERT_NE(n, nullptr) << text;
            EXPECT_EQ(n->m_Type, firstType) << text;
            if (firstType == EQ_ALIGN) {
                EXPECT_EQ(n->m_SubType, firstSub) << text;
            }
            ASSERT_NE(n->m_Next, nullptr) << text;
            EXPECT_EQ(n->m_Next->m_Type, EQ_ALIGN) << text;
            EXPECT_EQ(n->m_Next->m_SubType, second) << text;
            ASSERT_NE(n->m_Next->m_Next, nullptr) << text;
            EXPECT_EQ(n->m_Next->m_Next->m_Code, unsigned('x')) << text;
            eq_dispose_all(back);
        }
    }
}

// A file from elsewhere may nudge a character as far as 32 bits reach; the
// layout's coordinates do not, so a nudge is held within 64 em either way.
TEST_F(Qnf, ANudgeIsHeldWithinWhatTheLayoutCanPlace) {
    struct Case {
        const char* given;
        int32_t held;
    };
    const Case cases[] = {{"100", 100},
                          {"-14080", -14080},
                          {"14081", 14080},
                          {"2147483647", 14080},
                          {"-2147483648", -14080}};
    for (const Case& c : cases) {
        CEqn e;
        CEq* root = eq_create_node_box(0);
        eq_append_child(root, chars("y"));
        e.SetContent(root, 0);
        std::string text = e.eq_save_all_text();
        const size_t at = text.find("\\C(y)");
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, 5, std::string("\\C[") + c.given + "," + c.given + "](y)");
        CEq* back = e.eq_load(text, 0);
        ASSERT_NE(back, nullptr) << c.given;
        CEq* n = back->m_Type == EQ_BOX ? back->m_Child : nullptr;
        ASSERT_NE(n, nullptr) << c.given;
        EXPECT_EQ(n->m_NudgeX, c.held) << c.given;
        EXPECT_EQ(n->m_NudgeY, c.held) << c.given;
        eq_dispose_all(back);
    }
}

TEST_F(Qnf, ColoursAreWrittenAsTheNodeHasThem) {
    CEqn e;
    CEq* x = chars("x");
    x->m_BkColor = 2; // a background alone
    CEq* b = box_of(chars("y"));
    b->m_Color = 2; // a box colour without a background
    eq_append_child(e.m_Root, x);
    eq_append_child(e.m_Root, b);
    std::string t = e.eq_save_all_text();
    CEq* root = e.eq_load(t, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_Child->m_BkColor, 2u);
    EXPECT_EQ(root->m_Child->m_Next->m_Color, 2u);
    eq_dispose_all(root);
}

TEST_F(Qnf, RunsSplitWhereExplicitFontsDiffer) {
    CEqn e;
    CEq* a = chars("a");
    CEq* b = chars("b");
    for (CEq* n : {a, b}) n->m_Flags |= EQF_FONT;
    qn_model::set_font_name(a->m_CharInfo, "Times");
    qn_model::set_font_name(b->m_CharInfo, "Symbol");
    eq_append_child(e.m_Root, a);
    eq_append_child(e.m_Root, b);
    std::string t = e.eq_save_all_text();
    // Numbered in the order met, listed by name.
    EXPECT_NE(t.find("\\FONT(1,Symbol)\r\\FONT(0,Times)\r"), std::string::npos);
    EXPECT_NE(t.find("\\C[,,,,,0,,,,](a)\\C[,,,,,1,,,,](b)"), std::string::npos) << t;
}

// The content alone is what the whole text ends with, its fonts numbered
// from the first whatever was written before (here another equation whose
// fonts come in another order).
TEST_F(Qnf, ContentTextIsTheEndOfTheWholeText) {
    auto withFonts = [](CEqn& e, std::initializer_list<const char*> fonts) {
        for (const char* name : fonts) {
            CEq* c = chars("a");
            c->m_Flags |= EQF_FONT;
            qn_model::set_font_name(c->m_CharInfo, name);
            eq_append_child(e.m_Root, c);
        }
    };
    CEqn first, second;
    withFonts(first, {"Symbol", "Courier", "Times"});
    withFonts(second, {"Times", "Symbol"});
    for (CEqn* e : {&first, &second, &first}) {
        const std::string content = e->eq_save_content_text();
        const std::string whole = e->eq_save_all_text();
        ASSERT_GE(whole.size(), content.size());
        EXPECT_EQ(whole.substr(whole.size() - content.size()), content);
        EXPECT_EQ(content.rfind("\\CONTENT", 0), 0u) << content;
    }
    EXPECT_NE(second.eq_save_content_text().find("\\C[,,,,,0,,,,](a)\\C[,,,,,1,,,,](a)"), std::string::npos);
}

// A character list reads the same wherever its escapes, its end and the
// braces after it fall (lists and bodies are searched sixteen bytes at a
// time).
TEST_F(Qnf, CharacterListsReadTheSameWhereverTheirStopsFall) {
    struct Case {
        const char* written;
        const char* read;
    };
    const Case cases[] = {
        {"", ""},          {"\\,", ","},   {"\\)", ")"},       {"\\(\\)", "()"},
        {"\\{\\}", "{}"},  {"\\\\", "\\"}, {"b\\,c\\)d", "b,c)d"}, {"\\[\\]", "[]"},
        {"b,c", "bc"},     {",", ""},
    };
    CEqn e;
    for (const Case& c : cases) {
        for (size_t lead = 0; lead < 40; ++lead) {
            const std::string letters(lead, 'a');
            const std::string body =
                "\\B{\\B{\\C(" + letters + c.written + "z)}" + std::string(lead % 17, ' ') + "\\C(y)}";
            CEq* root = e.eq_load(with_version("7, 2, 1", "", body), 0);
            ASSERT_NE(root, nullptr) << body;
            std::string got;
            for (CEq* n = root->m_Child->m_Child; n; n = n->m_Next) got += static_cast<char>(n->m_Code);
            EXPECT_EQ(got, letters + c.read + "z") << body;
            ASSERT_NE(root->m_Child->m_Next, nullptr) << body;
            EXPECT_EQ(root->m_Child->m_Next->m_Code, unsigned('y')) << body;
            eq_dispose_all(root);
        }
    }
}

TEST_F(Qnf, ReservedCharactersInNamesSurviveARoundTrip) {
    qn_model::hooks().frontWindowTitle = [] { return std::optional<std::string>("My (draft), v\\2"); };
    CEqn e;
    pstr_set(e.m_EqDefineStyleTbl[8].m_FontName, "A,B (C)");
    COLOR_UNIT c = CColorTable::kFactoryColors[3];
    color_set_name(c, "green, {light}", 14);
    e.m_ColorTable->append(c);
    std::string t = e.eq_save_all_text();
    CEqn f;
    CEq* root = f.eq_load(t, 0);
    ASSERT_NE(root, nullptr);
    f.SetContent(root, 0);
    f.eq_load_style_copy();
    EXPECT_EQ(pstr_get(f.m_EqDefineStyleTbl[8].m_FontName), "A,B (C)");
    EXPECT_EQ(CEqn::LastLoaded().docName, "My (draft), v\\2");
    COLOR_UNIT got;
    ASSERT_EQ(f.m_ColorTable->getByUID(128, &got), 1);
    EXPECT_EQ(pstr_get(got.name), "green, {light}");
}

TEST_F(Qnf, EachLoadStartsFromTheDefaults) {
    CEqn e;
    std::string first = with_version("7, 2, 1", "\\ARROWLEFT(5,33,11,22,1,2,3,4,5,6,7,8,9,10)\n", "\\B{\\C(x)}");
    first.insert(first.find("\\VERSION"), "\\CREATOR(Somebody Win)\r\\DATE(1, 2, 2003, 04:05:06)\r");
    CEq* r1 = e.eq_load(first, 0);
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(CEqn::LastLoaded().leftArrow.m_Width, 11);
    EXPECT_EQ(CEqn::LastLoaded().savedDate, "1/2/2003  04:05:06");
    EXPECT_TRUE(CEqn::LastLoaded().isWinFormat);
    CEq* r2 = e.eq_load(with_version("7, 2, 1", "", "\\B{\\C(y)}"), 0);
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(CEqn::LastLoaded().leftArrow.m_Width, CEqn::m_DefaultLeftArrowGlyph.m_Width);
    EXPECT_EQ(CEqn::LastLoaded().creatorName, "");
    EXPECT_EQ(CEqn::LastLoaded().savedDate, "");
    EXPECT_FALSE(CEqn::LastLoaded().isWinFormat);
    eq_dispose_all(r1);
    eq_dispose_all(r2);
}

TEST_F(Qnf, SignChoicesAreRowsOfTheirTables) {
    CEqn e;
    CEq* r = e.eq_load(with_version("7, 2, 1", "\\SUM(5)\n\\INT(8)\n", "\\B{\\C(x)}"), 0);
    ASSERT_NE(r, nullptr);
    e.SetContent(r, 0);
    e.eq_load_style_copy();
    EXPECT_EQ(e.m_SumSymbolIdx, 5);
    EXPECT_EQ(e.m_IntSymbolIdx, 8);
    // Rows outside the tables are refused and the defaults stay.
    CEq* r2 = e.eq_load(with_version("7, 2, 1", "\\SUM(6)\n\\INT(9)\n", "\\B{\\C(x)}"), 0);
    ASSERT_NE(r2, nullptr);
    e.SetContent(r2, 0);
    e.eq_load_style_copy();
    EXPECT_EQ(e.m_SumSymbolIdx, CEqn::m_DefaultSumSymbolIdx);
    EXPECT_EQ(e.m_IntSymbolIdx, CEqn::m_DefaultIntSymbolIdx);
}

TEST_F(Qnf, ReaderDetails) {
    CEqn e;
    struct Case {
        const char* content;
        const char* expect; // kinds and codes of the root's children
    } cases[] = {
        {"\\B{|}", "11"},
        {"\\B{#&}", "15 14"},
        {"\\B{\\C(a\\,b)}", "5:97 5:44 5:98"},
        {"\\B{\\u(8364,20013)}", "5:219 5:20013"}, // a Mac Roman character, then a two-byte one
        {"\\B{\\u(128512,1114112)}", "5:63 5:63"},   // beyond 16 bits, beyond Unicode
        {"\\B{\\S(9999)}", "5:63"},
        {"\\B{\\T(64){\\B{}}\\C(z)}", "5:122"},
        {"\\B{\\A(3,5){\\C(x)}}", "5:120"},
        {"\\B{\\V(96)\\V(1)\\C(q)}", "5:113"},
        {"\\B{\\T(6,2,9){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}}", "4:0"},
        {"\\B{\\R(0,1){\\B{\\C(r)}}\\C(k)}", "5:107"}, // a column outside a matrix
    };
    for (const Case& c : cases) {
        CEq* root = e.eq_load(with_version("7, 2, 1", "", c.content), 0);
        ASSERT_NE(root, nullptr) << c.content;
        std::string got;
        for (CEq* n = root->m_Child; n; n = n->m_Next) {
            if (!got.empty()) got += ' ';
            got += std::to_string(n->m_Type);
            if (n->m_Type == EQ_CHAR) got += ":" + std::to_string(n->m_Code);
            if (n->m_Type == EQ_TEMPLATE) got += ":" + std::to_string(n->m_TempAlign);
        }
        EXPECT_EQ(got, c.expect) << c.content;
        eq_dispose_all(root);
    }
    // An empty box becomes the one line of a multi-line box.
    CEq* r = e.eq_load(with_version("7, 2, 1", "", "\\B{}"), 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_Type, EQ_MULTIBOX);
    EXPECT_EQ(r->m_Child->m_Type, EQ_BOX);
    eq_dispose_all(r);
    // An accent body: lower accent of kind 5 on x.
    r = e.eq_load(with_version("7, 2, 1", "", "\\B{\\A(3,5){\\C(x)}}"), 0);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->m_Child->GetAccentInfo().m_Lower, nullptr);
    EXPECT_EQ(r->m_Child->GetAccentInfo().m_Lower->m_Accent, 5u);
    eq_dispose_all(r);
    // An accent whose body is a box around the character keeps its accent.
    for (const char* body : {"\\B{\\C(x)}", "\\B{\\C(xy)}"}) {
        r = e.eq_load(with_version("7, 2, 1", "", std::string("\\B{\\A(2,12){") + body + "}}"), 0);
        ASSERT_NE(r, nullptr) << body;
        ASSERT_EQ(r->m_Child->m_Type, EQ_CHAR) << body;
        EXPECT_EQ(r->m_Child->m_Code, unsigned('x'));
        ASSERT_NE(r->m_Child->GetAccentInfo().m_Upper, nullptr) << body;
        EXPECT_EQ(r->m_Child->GetAccentInfo().m_Upper->m_Accent, 12u);
        eq_dispose_all(r);
    }
}

// An attribute list reads the same wherever its commas and its end fall
// (lists are cut sixteen bytes at a time; the commas of the next list are
// not its own), and the same when a byte after its eleven items sends it
// the long way (a two-byte character, an escape).
// A document repeats a few attribute lists over and over, on nodes of every
// kind (which take different items of them): each list reads as it did the
// first time, as a list too long to be remembered reads.
TEST_F(Qnf, RepeatedAttributeListsReadAsWhenFirstSeen) {
    const std::string settings = "\\FONT(0,Times)\n\\FONT(3,Symbol)\n\\CLR(2,RGB-Red,1,1,65535,0,0,0,1.0,1)\n"
                                 "\\CLR(7,RGB-Blue,1,1,0,0,65535,0,1.0,1)\n";
    const char* pieces[] = {
        "\\C[16,-8,,6,,0,11.5,,2,](x)\\S[16,-8,,,,,11.5,,2,](378)\\C[16,-8,,6,,0,11.5,,7,](y)",
        "\\T[,,1,,,,,,2,](17){\\B[,,,,,,,,2,1,]{\\C[16,-8,,6,,0,9.5,,2,](2)}}",
        "\\T(6,1){\\B[,,,,,,,,2,]{\\C[16,-8,,6,,0,11.5,2,2,](a)}\\B[,,,,,,,,7,]{\\C[16,-8,,,,,11.5,,2,](c)}"
        "\\V[16,-8,,,,,,,2,](23)}",
        "\\A[,8,,,,,,,2,](2,3){\\C[16,-8,,5,,0,11.5,,2,](v)}\\u[16,-8,,,,0,11.5,,2,](233)",
        "\\C[32,-16,1,5,4,0,12.5,2,2,](q)\\SP(27,120)\\C[16,-8,,6,,0,11.5,,2,](r)\\S[16,-8,,6,,0,11.5,,2,](57)",
        "\\T(47,2,2,0,1){\\HL(23,0,0,1,2)\\R(0,1){\\B[16,-8,,6,,0,11.5,,2,]{\\C[16,-8,,6,,0,11.5,,2,](1)}"
        "\\B{\\C[16,-8,,,,0,11.5,,7,](0)}}\\R(0,1){\\B{\\C[,,,,,,,,,,7](0)}\\B{\\C[,,,,,,,,,,2](1)}}}",
    };
    std::string body = "\\M(3,0){";
    for (int line = 0; line < 12; ++line) {
        body += "\\B{";
        for (int k = 0; k < 9; ++k) body += pieces[(line * 5 + k) % std::size(pieces)];
        body += "}";
    }
    // More lists than are kept at once, each seen twice, and lists of every
    // length up to past the longest kept.
    for (int pass = 0; pass < 2; ++pass) {
        body += "\\B{";
        for (int k = 0; k < 300; ++k)
            body += "\\C[" + std::to_string(k * 7 % 300) + "," + std::to_string(-k) + ",,6,,0,11.5,,2,](x)";
        for (int length = 0; length <= 52; ++length)
            body += "\\C[" + (length ? "3" + std::string(length - 1, ',') : std::string()) + "](y)";
        body += "}";
    }
    // A list seen before, near the end of the text.
    body += "\\B{\\C[16,-8,,6,,0,11.5,,2,](z)}";
    body += "}";
    // The same lists with blank items past the eleventh, too long to be
    // remembered: read afresh every time.
    std::string padded;
    for (char c : body) {
        if (c == ']') padded += std::string(60, ',');
        padded += c;
    }
    auto written = [&](const std::string& content) {
        CEqn e;
        CEq* root = e.eq_load(with_version("7, 2, 1", settings, content), 0);
        EXPECT_NE(root, nullptr);
        if (!root) return std::string();
        e.SetContent(root, 0);
        return e.eq_save_all_text();
    };
    const std::string want = written(padded);
    ASSERT_FALSE(want.empty());
    EXPECT_NE(want.find("\\T(47"), std::string::npos);
    EXPECT_EQ(written(body), want);
}

// The editor's own forms of the commonest objects (a run of one plain item,
// a shape's one small number, a character given by its number, a list the
// object before carried) are read on short paths: each reads as the same
// object written in a general form (an empty attribute list before its
// list; attribute lists too long to be kept) wherever it stands.
TEST_F(Qnf, ObjectsInTheEditorsFormsReadAsTheirGeneralForms) {
    const std::string objects[] = {
        "\\C(x)", "\\C(ab)", "\\C(Ab)", "\\C(ABc)", "\\C(sin)", "\\C(sinx)", "\\C(Sin)", "\\C(lim)", "\\C(2x+1)",
        "\\C(a=b)", "\\C(x-y<z>w)", "\\C(0123456789abcde)", "\\C(0123456789abcdef)", std::string("\\C(\x01" "Ab)"),
        std::string("\\C(a\x04)"), "\\C(a b)", "\\V(0)", "\\V(7)", "\\V(23)", "\\V(07)", "\\V(1)", "\\V(1,1)", "\\V(2)",
        "\\V(38)", "\\V(38,2)", "\\V(43)", "\\V(44)", "\\V(95)", "\\V(96)", "\\V(99)", "\\V(123)", "\\V()", "\\V(2,)",
        "\\V( 2)", "\\u(43)", "\\u(0)", "\\u(63)", "\\u(65)", "\\u(0065)", "\\u(233)", "\\u(960)", "\\u(8364)",
        "\\u(12354)", "\\u(57344)", "\\u(65535)", "\\u(65536)", "\\u(120120)", "\\u(999999)", "\\u(43,44)", "\\u()",
        "\\B[,,,,,,,,,1,]{\\C[,,,,,,,,,1,](x)\\V[,,,,,,,,,1,](23)}\\B[,,,,,,,,,1,]{\\C[,,,,,,,,,1,](y)}",
        "\\C[,,,,,,,,2,](q)\\C[,,,,,,,,2,](r)\\S[,,,,,,,,2,](378)\\u[,,,,,,,,2,](43)",
        "\\B[,,,6,,,,,,,]{\\C[,,,6,,,,,,,](x)\\V[,,,6,,,,,,,](23)\\C[,,,6,,,,,,,](y)}",
        "\\C[,,,,,,,,2,](q)\\C[,,,,,,,,2,,3](r)\\C[,,,,,,,,2](s)",
        "\\C[1000000,1000000,1,1,1,0,11.5,1,2,0,12345](q)\\C[1000000,1000000,1,1,1,0,11.5,1,2,0,54321](r)",
    };
    // Each object on a line, in a script's two sizes and as a fraction's shape.
    auto content = [](const std::string& x) {
        return "\\M(0,0){\\B{" + x + "\\C(q)}\\B{\\T(15,0){\\B{" + x + "}\\B{\\C(2)" + x + "}}}\\B{\\T(6){\\B{\\C(a)}\\B{" +
               "\\C(b)}" + x + "}" + x + "}\\B{\\C(z)}}";
    };
    // The general form: an empty attribute list after each command of one
    // letter that has none, and every attribute list longer than any kept.
    auto general = [](const std::string& x) {
        std::string out;
        for (size_t i = 0; i < x.size(); ++i) {
            if (x[i] == ']') out += std::string(60, ',');
            out += x[i];
            if (x[i] == '\\' && i + 2 < x.size() && std::isalpha(static_cast<unsigned char>(x[i + 1])) &&
                (x[i + 2] == '(' || x[i + 2] == '{')) {
                out += x[++i];
                out += "[]";
            }
        }
        return out;
    };
    // What tree_diff leaves out: each character's function name.
    std::function<std::string(const CEq*)> names = [&](const CEq* n) {
        std::string out;
        for (; n; n = n->m_Next) out += std::to_string(n->m_FuncIdx) + "(" + names(n->m_Child) + ")";
        return out;
    };
    auto same = [&](const std::string& x, const std::string& y) {
        CEqn e;
        CEq* fast = e.eq_load(with_version("7, 2, 1", "", content(x)), 0);
        const std::string fastNotes = CEqn::LastLoadNotes();
        const int fastMalformed = CEqn::LastLoadMalformed();
        CEq* slow = e.eq_load(with_version("7, 2, 1", "", content(y)), 0);
        EXPECT_EQ(fast != nullptr, slow != nullptr) << x;
        if (fast && slow) {
            EXPECT_EQ(tree_diff(fast, slow), "") << x;
            EXPECT_EQ(names(fast), names(slow)) << x;
        }
        EXPECT_EQ(fastNotes, CEqn::LastLoadNotes()) << x;
        EXPECT_EQ(fastMalformed, CEqn::LastLoadMalformed()) << x;
        eq_dispose_all(fast);
        eq_dispose_all(slow);
    };
    for (const std::string& x : objects) same(x, general(x));
    // Numbers of one to three digits alone are read without looking for a
    // sign or white space: each reads as the same number written with them.
    const std::pair<std::string, std::string> numbers[] = {
        {"\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}", "\\T(+6){\\B{\\C(a)}\\B{\\C(b)}\\V( 23)}"},
        {"\\T(11,0){\\B{\\C(y)}\\V(0)}", "\\T( 11,+0){\\B{\\C(y)}\\V(+0)}"},
        {"\\T(11,1){\\B{\\C(y)}\\V(0)}", "\\T(011,+0001){\\B{\\C(y)}\\V(00)}"},
        {"\\T(11,255){\\B{\\C(y)}\\V(0)}", "\\T(11, 255){\\B{\\C(y)}\\V(0)}"},
        {"\\T(11,999){\\B{\\C(y)}\\V(0)}", "\\T(11,+999){\\B{\\C(y)}\\V(0)}"},
        {"\\T(99){\\B{\\C(y)}}", "\\T(+99){\\B{\\C(y)}}"},
        {"\\T(6a){\\B{\\C(y)}}", "\\T(+6a){\\B{\\C(y)}}"},
        {"\\B[3,12,,,,]{\\C(y)}", "\\B[+3,+12,,,,]{\\C(y)}"},
        {"\\C[,,,,,,,,2,](q)", "\\C[,,,,,,,,+2,](q)"},
        {"\\u(960)", "\\u(+960)"},
    };
    for (const auto& [x, y] : numbers) same(x, general(y));
}

TEST_F(Qnf, AttributeListsReadTheSameAtEveryOffset) {
    CEqn e;
    struct Read {
        int32_t nudgeX, nudgeY;
        uint32_t style, flags, color, relation;
        float points;
        bool operator==(const Read&) const = default;
    };
    auto read = [&](const std::string& list) -> std::optional<Read> {
        CEq* root = e.eq_load(with_version("7, 2, 1", "", "\\B{\\C[" + list + "](x)\\C[,3,,,,](y)}"), 0);
        if (!root || !root->m_Child || root->m_Child->m_Type != EQ_CHAR) {
            eq_dispose_all(root);
            return std::nullopt;
        }
        const CEq* c = root->m_Child;
        Read r{c->m_NudgeX, c->m_NudgeY, c->m_Style, c->m_Flags, c->m_Color, c->m_Relation, c->m_CharInfo.size};
        eq_dispose_all(root);
        return r;
    };
    for (const std::string& items : {std::string("16,-8,,6,,0,11.5,,2,,"), std::string("16,-8,,6")}) {
        const std::optional<Read> want = read(items);
        ASSERT_TRUE(want) << items;
        EXPECT_EQ(want->nudgeX, 16);
        EXPECT_EQ(want->nudgeY, -8);
        EXPECT_EQ(want->style, 6u);
        EXPECT_EQ(want->flags & EQF_RELATION, 0u);
        for (int k = 0; k <= 40; ++k) {
            const std::string pad(static_cast<size_t>(k), ' ');
            const std::string more = items.size() > 10 ? "," : ",,,,,,,,";
            for (const std::string& list : {pad + items, pad + "16," + pad + items.substr(3) + pad,
                                            pad + items + more + "\x93x", pad + items + more + "\\]" + pad}) {
                const std::optional<Read> got = read(list);
                ASSERT_TRUE(got) << k << " [" << list << "]";
                EXPECT_TRUE(*got == *want) << k << " [" << list << "]";
            }
        }
    }
    // A list that never ends is malformed, wherever its end would have been.
    for (int k = 0; k <= 40; ++k) {
        CEq* root = e.eq_load(with_version("7, 2, 1", "", "\\B{\\C[" + std::string(k, ',')), 0);
        EXPECT_EQ(root, nullptr) << k;
        eq_dispose_all(root);
    }
}

// Function names get the function style on load with no hook installed:
// the rule belongs to the model, so every program reading QNF applies it.
TEST_F(Qnf, FunctionNamesGetTheirStyleOnLoad) {
    CEqn e;
    struct Case {
        const char* text;
        const char* styles; // style of each character: f function, v variable
    } cases[] = {
        {"sinx", "fffv"}, {"lnq", "ffv"}, {"det", "fff"}, {"limsup", "ffffff"}, {"Real", "vvvv"}, {"xlog", "vfff"},
    };
    for (const Case& c : cases) {
        CEq* root = e.eq_load(with_version("7, 2, 1", "", std::string("\\B{\\C(") + c.text + ")}"), 0);
        ASSERT_NE(root, nullptr) << c.text;
        std::string got;
        for (CEq* n = root->m_Child; n; n = n->m_Next)
            got += n->m_Style == EQSTYLE_FUNCTION ? 'f' : n->m_Style == EQSTYLE_VARIABLE ? 'v' : '?';
        EXPECT_EQ(got, c.styles) << c.text;
        if (c.styles[0] == 'f') {
            EXPECT_GE(root->m_Child->m_FuncIdx, 0) << c.text;
        }
        eq_dispose_all(root);
    }
}

// A document with more colours than a table holds keeps the first ones.
TEST_F(Qnf, ColoursBeyondTheCapAreDropped) {
    std::string settings;
    for (unsigned i = 0; i < CColorTable::kMaxColors + 500; ++i)
        settings += "\\CLR(" + std::to_string(200 + i) + ",c,1,1," + std::to_string(i % 65536) + ",0,0,0,1.0,1)\n";
    CEqn e;
    CEq* root = e.eq_load(with_version("7, 2, 1", settings, "\\B{\\C[,,,,,,,,,201](x)}"), 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(e.m_ColorTable->getUsedCount(), CColorTable::kMaxColors);
    EXPECT_LT(e.m_ColorTable->getIndexFromUID(201), 4u);
    eq_dispose_all(root);
}

// Documents beyond the size or node cap are refused early, saying why; the
// nodes made before the refusal are all freed.
TEST_F(Qnf, TooLargeDocumentsAreRefusedSayingSo) {
    CEqn e;
    const long before = eq_live_node_count();
    std::string huge = with_version("7, 2, 1", "", "\\B{\\C(x)}") + std::string(CEqn::kMaxQnfBytes, ' ');
    EXPECT_EQ(e.eq_load(huge, 0), nullptr);
    EXPECT_NE(CEqn::LastLoadRefusal().find("larger than 16 MB"), std::string::npos) << CEqn::LastLoadRefusal();
    std::string many = with_version("7, 2, 1", "", "\\B{\\C(" + std::string(CEqn::kMaxQnfNodes + 10, 'x') + ")}");
    EXPECT_EQ(e.eq_load(many, 0), nullptr);
    EXPECT_NE(CEqn::LastLoadRefusal().find("more than 1000000 parts"), std::string::npos) << CEqn::LastLoadRefusal();
    EXPECT_EQ(eq_live_node_count(), before);
    // Symbols, boxes and templates beyond the cap are counted before any
    // node is made; the refusal says the same.
    std::string symbols;
    for (long i = 0; i < CEqn::kMaxQnfNodes; ++i) symbols += "\\S(291)";
    for (const std::string& content : {"\\B{" + symbols + "}", "\\B{\\T(6){\\B{" + symbols + "}\\B{\\C(y)}\\V(23)}}"}) {
        EXPECT_EQ(e.eq_load(with_version("7, 2, 1", "", content), 0), nullptr);
        EXPECT_NE(CEqn::LastLoadRefusal().find("more than 1000000 parts"), std::string::npos)
            << CEqn::LastLoadRefusal();
        EXPECT_EQ(eq_live_node_count(), before);
    }
    // Escaped characters of a run and text in the settings are no nodes of
    // their own: a small document with many of them loads.
    const std::string escaped = "\\B{\\C(" + std::string("\\(\\)") + "x)}";
    CEq* small = e.eq_load(with_version("7, 2, 1", "", escaped), 0);
    EXPECT_NE(small, nullptr) << CEqn::LastLoadRefusal();
    eq_dispose_all(small);
    CEq* fine = e.eq_load(with_version("7, 2, 1", "", "\\B{\\C(x)}"), 0);
    ASSERT_NE(fine, nullptr);
    EXPECT_TRUE(CEqn::LastLoadRefusal().empty());
    eq_dispose_all(fine);
}

// A run of escaped characters makes one node per character: the count made
// before reading sees them, so a run of escaped backslashes beyond the cap is
// refused before any node is made, and the count never passes what the
// reader makes.
TEST_F(Qnf, EscapedCharactersOfARunAreCountedBeforeReading) {
    const std::string over = with_version(
        "7, 2, 1", "", "\\B{\\C(" + std::string(2 * size_t(CEqn::kMaxQnfNodes) + 20, '\\') + ")}");
    EXPECT_TRUE(qn::qnf_surely_more_nodes_than(over));
    CEqn e;
    const long before = eq_live_node_count();
    EXPECT_EQ(e.eq_load(over, 0), nullptr);
    EXPECT_NE(CEqn::LastLoadRefusal().find("more than 1000000 parts"), std::string::npos) << CEqn::LastLoadRefusal();
    EXPECT_EQ(eq_live_node_count(), before);

    const std::string runs[] = {"\\\\\\\\", "a\\(b\\)c", "\\,x,y\\\\", "x\\\\\\(\\)7"};
    for (const std::string& run : runs) {
        SCOPED_TRACE(run);
        const std::string text = with_version("7, 2, 1", "", "\\B{\\C(" + run + ")}");
        const long start = eq_live_node_count();
        CEq* root = e.eq_load(text, 0);
        ASSERT_NE(root, nullptr) << CEqn::LastLoadRefusal();
        const long made = eq_live_node_count() - start;
        eq_dispose_all(root);
        EXPECT_FALSE(qn::qnf_surely_more_nodes_than(text, made));
        EXPECT_TRUE(qn::qnf_surely_more_nodes_than(text, 0));
    }
}

// The deepest nesting every reader of QNF accepts (the conversions' test
// checks the same two texts); deeper is refused saying so.
TEST_F(Qnf, NestingUpToTheSharedLimitIsRead) {
    const int deepest = (qn::kMaxQnfBraceDepth - 2) / 2; // \CONTENT and \B, then two per fraction
    CEqn e;
    for (int n : {deepest, deepest + 1}) {
        const std::string content = qnfsample::nested_fractions(n);
        CEq* root = e.eq_load(with_version("7, 2, 1", "", content), 0);
        EXPECT_EQ(root != nullptr, n == deepest) << n;
        if (n > deepest) {
            EXPECT_NE(CEqn::LastLoadRefusal().find("nested too deeply"), std::string::npos);
        }
        eq_dispose_all(root);
    }
}

// A second information or setting block makes the document malformed, for
// every reader of QNF (the conversions' test checks the same texts).
TEST_F(Qnf, DuplicatedBlocksAreRefused) {
    const std::string good = with_version("7, 2, 1", "\\SIZE(0,2,12)\n", "\\B{\\C(x)}");
    const size_t setting = good.find("\\SETTING"), content = good.find("\\CONTENT");
    const std::string info = good.substr(0, setting), settings = good.substr(setting, content - setting);
    const std::string texts[] = {info + info + good.substr(setting),
                                 good.substr(0, content) + settings + good.substr(content)};
    CEqn e;
    for (const std::string& text : texts) EXPECT_EQ(e.eq_load(text, 0), nullptr) << text;
    CEq* root = e.eq_load(good, 0);
    EXPECT_NE(root, nullptr);
    eq_dispose_all(root);
}

// ---- malformed texts ----

TEST_F(Qnf, MalformedTextsFailCleanly) {
    const std::string good = with_version("7, 2, 1", "\\CLR(200,Mine,1,1,1,2,3,0,1.0,1)\n", "\\B{\\C(x)}");
    std::vector<std::string> bad = {
        "",
        "\\CONTENT{",
        with_version("7, 2, 1", "", "\\B{\\C(x)"),
        with_version("7, 2, 1", "", "\\B{\\C(x}"),
        with_version("7, 2, 1", "", "\\B[1,2,3{\\C(x)}"),
        with_version("7, 2, 1", "", "\\C(x)"),
        with_version("7, 2, 1", "", "\\B{}\\B{}"),
        with_version("7, 2, 1", "", "\\M(0,0){\\C(x)}"),
        with_version("7, 2, 1", "", std::string(300, '{')),
        with_version(
            "7, 2, 1", "",
            "\\B{" +
                [] {
                    std::string s;
                    for (int i = 0; i < 400; ++i) s += "\\B{";
                    for (int i = 0; i < 400; ++i) s += "}";
                    return s;
                }() +
                "}"),
        with_version("7, 2, 1", "\\CLR(3,x,1,1,1,1,1,1,1.0,1)\n\\STYLE(0,abc", "\\B{\\C(x)}"),
        "\\INFORMATION{\\VERSION(7,2,1)",
    };
    // Every cut of a good text either loads or fails; none crashes.
    for (size_t n = 0; n < good.size(); n += 3) bad.push_back(good.substr(0, n));
    for (const std::string& text : bad) {
        CEqn e;
        unsigned colours = e.m_ColorTable->getUsedCount();
        CEq* root = e.eq_load(text, 0);
        if (root) {
            EXPECT_TRUE(root->m_Type == EQ_BOX || root->m_Type == EQ_MULTIBOX);
            eq_dispose_all(root);
        } else {
            EXPECT_EQ(e.m_ColorTable->getUsedCount(), colours) << "a failed load changes nothing";
        }
    }
}

// A list without its closing bracket is dropped with one alert each, and
// the rest of the text is read: the other objects, the other settings.
TEST_F(Qnf, MalformedListIsSkippedAndTheRestRead) {
    int alerts = 0;
    qn_model::hooks().malformedTextAlert = [&alerts] { ++alerts; };
    struct Case {
        std::string text;
        int alerts;
        const char* kept; // in the content written back
    } cases[] = {
        {with_version("7, 2, 1", "", "\\B{\\C(a)\\T(6){\\B{\\C(b}\\B{\\C(c)}\\V(23)}\\C(d)}"), 1, "\\C(c)"},
        {with_version("7, 2, 1", "", "\\B{\\C(a)\\T(6){\\B{\\C(b}\\B{\\C(c)}\\V(23)}\\C(d)}"), 1, "\\C(d)"},
        {with_version("7, 2, 1", "", "\\B{\\C(a)\\B{\\C[1,2(x)}\\C(y)}"), 1, "\\C(y)"},
        {with_version("7, 2, 1", "\\CLR(3,x,1,1,1,1,1,1,1.0,1\n", "\\B{\\C(x)}"), 1, "\\C(x)"},
        {with_version("7, 2, 1", "", "\\B{\\C(x)\\C(y}\\C(z)}"), 1, "\\C(x)"},
    };
    for (const Case& c : cases) {
        alerts = 0;
        CEqn e;
        CEq* root = e.eq_load(c.text, 0);
        ASSERT_NE(root, nullptr) << c.text;
        EXPECT_EQ(alerts, c.alerts) << c.text;
        CEqn holder;
        holder.SetContent(root, 0);
        const std::string back = holder.eq_save_all_text();
        EXPECT_NE(back.find(c.kept), std::string::npos) << c.text << "\n" << back;
    }
}

TEST_F(Qnf, OutOfRangeNumbersAreRefused) {
    const char* contents[] = {
        "\\B[,,99,,,,,,,]{\\C(x)}",                                            // size level
        "\\B{\\C[,,,99,,,,,,](x)}",                                            // style
        "\\B{\\C[,,,,11,,,,,](x)}",                                            // spacing class
        "\\B{\\T(-1){\\B{}}}",                                                 // template kind
        "\\B{\\V(-5)\\V(4000000000)}",                                         // shape kinds
        "\\B{\\L(716,1)\\VS(-1)\\I(9,1)}",                                     // symbol ids, integral kind
        "\\B{\\SP(40)\\SP(-1)}",                                               // space kinds
        "\\B{\\T(47,1025,1,0,0){\\R(0,0){\\B{}}}}",                            // rows beyond 32 pieces of 32
        "\\B{\\T(47,1,1,0,0){\\HL(23,32,0,0)\\R(0,0){\\B{}}}}",                // line index
        "\\B{\\T(47,1,1,0,0){\\HL(200,0,0,0)\\R(0,0){\\B{}}}}",                // line shape
        "\\B{\\T(47,1,2,0,0){\\R(0,0){\\B{}}\\R(0,0){\\B{}}\\R(0,0){\\B{}}}}", // columns
        "\\B{\\A(2,30){\\C(x)}}",                                              // accent kind
        "\\B{\\C[99999999999999999999,,,,,,,,,](x)}",
    };
    const std::string settings =
        "\\STYLE(-1,x, 0)\n\\STYLE(36,x, 0)\n\\SIZE(11,2,1)\n\\SPACING(145,2,1)\n\\SPACING(-1,2,1)\n"
        "\\GAP(12,1,1,1,1,1,1,1,1,1,1,1)\n\\QNFONTS(16,x)\n\\ARROWLEFT(6,1,1,1,1,1,1,1,1,1,1,1,1,1)\n"
        "\\SIZE(0,2,1e999)\n\\SUM(-1)\n";
    for (const char* c : contents) {
        CEqn e;
        CEq* root = e.eq_load(with_version("7, 2, 1", settings, c), 0);
        if (root) {
            for (CEq* n = root->m_Child; n; n = n->m_Next) {
                EXPECT_LE(n->m_Size, 10u) << c;
                EXPECT_LE(n->m_Style, 37u) << c;
                EXPECT_LE(n->m_Relation, 10u) << c;
                EXPECT_NE(n->m_Type, EQ_TEMPLATE) << c;
            }
            eq_dispose_all(root);
        }
        e.eq_load_style_copy();
        EXPECT_EQ(qn_model::unit_value(e.m_EqDefineSizeTbl[0]), 12.0f);
        EXPECT_EQ(e.m_LeftArrowGlyph.m_PointCount, 5);
    }
}

// Numbers in lists: the short forms that the writer makes and the long or odd
// forms that only hand-made texts hold read the same way.
TEST_F(Qnf, NumbersReadAndWriteAtTheEdgesOfTheirForms) {
    struct Case {
        const char* text;
        int32_t nudge; // 0 when the number is refused
    } cases[] = {
        {"5", 5},
        {"+5", 5},
        {" 7", 7},
        {"-12", -12},
        {"+-3", -3},
        {"--3", 0},
        {"-", 0},
        {"12abc", 12},
        // The edges of 32 bits read; the nudge is then held within 64 em.
        {"2147483647", qn::kMostQnfNudge},
        {"-2147483648", -qn::kMostQnfNudge},
        {"2147483648", 0},
        {"123456789012345678", 0},
        {"000000000000000000042", 42},
        {"99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        CEqn e;
        CEq* root = e.eq_load(with_version("7, 2, 1", "", std::string("\\B{\\C[") + c.text + ",,,,,,,,,](x)}"), 0);
        ASSERT_NE(root, nullptr) << c.text;
        EXPECT_EQ(root->m_Child->m_NudgeX, c.nudge) << c.text;
        eq_dispose_all(root);
    }

    // Point sizes read: plain decimals, exponents, long and odd forms.
    struct PointCase {
        const char* text;
        float points; // 0 when the size is refused
    } points[] = {
        {"11.5", 11.5f},   {"12", 12.0f},
        {"+9.25", 9.25f},  {" 7.", 7.0f},
        {".5", 0.5f},      {"1.5e1", 15.0f},
        {"2E1", 20.0f},    {"10.1", 10.1f},
        {"3.25pt", 3.25f}, {"0.1234567890123456789", 0.1234567890123456789f},
        {"1e999", 0.0f},   {"inf", 0.0f},
        {".", 0.0f},       {"-2", 0.0f},
    };
    for (const PointCase& c : points) {
        CEqn e;
        CEq* root = e.eq_load(with_version("7, 2, 1", "", std::string("\\B{\\C[,,,,,,") + c.text + ",,,](x)}"), 0);
        ASSERT_NE(root, nullptr) << c.text;
        CEq* x = root->m_Child;
        EXPECT_EQ((x->m_Flags & EQF_POINT) != 0, c.points > 0) << c.text;
        if (c.points > 0) {
            EXPECT_EQ(qn_model::font_size(x->m_CharInfo), c.points) << c.text;
        }
        eq_dispose_all(root);
    }

    // Point sizes: at most four decimals, no trailing zeros, whether or not the
    // value is a whole number of ten-thousandths.
    for (float points : {11.5f, 10.1f, 12.0f, 0.0625f, -2.5f, 1e-5f, 123456.7f, 3.14159f, 0.00005f}) {
        CEqn e;
        CEq* ch = chars("x");
        ch->m_Flags |= EQF_POINT;
        qn_model::set_font_size(ch->m_CharInfo, points);
        e.SetContent(box_of(ch), 0);
        std::string text = e.eq_save_all_text();
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(points));
        std::string want = buf;
        while (want.back() == '0') want.pop_back();
        if (want.back() == '.') want.pop_back();
        if (want == "-0") want = "0";
        EXPECT_NE(text.find("\\C[,,,,,," + want + ",,,](x)"), std::string::npos) << points << "\n" << text;
    }
}

// The head's numeric settings in every form a list may take: the plain
// numbers the writer makes and the odd forms of hand-made texts read as the
// same list with a blank before every item (which only the general list
// cutting reads), and the plain forms give the values they spell.
// The style rows, font slots and arrow heads cut in place read as the
// general lists read them: each list against the same list in a form only
// the general reading takes (an escaped letter or digit, a blank before
// every number).
TEST_F(Qnf, ShortSettingListsReadAsTheGeneralListsDo) {
    const char* const lists[][2] = {
        {"STYLE", "3,Times, 0"},      {"STYLE", "3,Times"},          {"STYLE", "3,,0"},
        {"STYLE", "3,Times,"},        {"st", "4,Times, 1"},          {"STYLE", "40,Times, 1"},
        {"STYLE", " 3,Times, 2"},     {"STYLE", "3,Times,x"},        {"STYLE", "3,Times, 99999"},
        {"STYLE", "3"},               {"STYLE", ""},                 {"STYLE", "3,Times, 0,9"},
        {"STYLE", "3,Ti(m)es, 1"},    {"STYLE", "36,Times, 1"},      {"STYLE", "2.5,Times, 3"},
        {"QNFONTS", "5,Symbol"},      {"QNFONTS", "5,"},             {"QNFONTS", "16,Symbol"},
        {"mf", "5,Sym bol,3"},        {"QNFONTS", "7,Variable B"},   {"QNFONTS", ",Symbol"},
        {"ARROWLEFT", "5,33,120,80,80,47,120,80,0,40,120,0,80,33"},
        {"ARROWRIGHT", "5,33,120,80,40,33,0,0,120,40,0,80,40,47"},
        {"ARROWLEFT", "6,33,120,80,80,47,120,80,0,40,120,0,80,33"},
        {"ARROWLEFT", "5,33,120,80,80,47,120,80,0,40,120,0,80"},
        {"al", "5,33,120,80,80,47,120,80,0,40,120,0,80,33,1"},
        {"ARROWLEFT", "5,33.9,-120,80,80,47,120,80,0,40,120,0,80,-33.5"},
        {"ar", "5,70000,120,80,80,47,120,80,0,40,120,0,80,33"},
    };
    auto read = [](const std::string& command, const std::string& list) {
        CEqn e;
        CEq* root = e.eq_load(with_version("7, 2, 1", "\\" + command + "(" + list + ")\n", "\\B{\\C(x)}"), 0);
        EXPECT_NE(root, nullptr) << command << "(" << list << ")";
        eq_dispose_all(root);
        return CEqn::LastLoaded();
    };
    for (const auto& [command, list] : lists) {
        const std::string what = std::string(command) + "(" + list + ")";
        // The general form: for names, the first letter or digit escaped;
        // for numbers, a blank before each.
        std::string general = list;
        if (std::string_view(command).find("AR") == 0 || command[0] == 'a') {
            general.clear();
            for (const char* p = list; *p; ++p) {
                if (p == list || p[-1] == ',') general += ' ';
                general += *p;
            }
        } else if (const size_t at = general.find_first_not_of(" ,.()"); at != std::string::npos) {
            general.insert(at, "\\");
        }
        const QNF_LOADED fast = read(command, list), slow = read(command, general);
        EXPECT_EQ(std::memcmp(fast.style_tbl, slow.style_tbl, sizeof fast.style_tbl), 0) << what;
        EXPECT_EQ(std::memcmp(fast.qnfont_tbl, slow.qnfont_tbl, sizeof fast.qnfont_tbl), 0) << what;
        EXPECT_EQ(std::memcmp(fast.leftArrowTbl, slow.leftArrowTbl, sizeof fast.leftArrowTbl), 0) << what;
        EXPECT_EQ(std::memcmp(fast.rightArrowTbl, slow.rightArrowTbl, sizeof fast.rightArrowTbl), 0) << what;
        for (const auto& [a, b] : {std::pair(fast.leftArrow, slow.leftArrow), std::pair(fast.rightArrow, slow.rightArrow)}) {
            EXPECT_EQ(a.m_PointCount, b.m_PointCount) << what;
            EXPECT_EQ(a.m_Ratio, b.m_Ratio) << what;
            EXPECT_EQ(a.m_Width, b.m_Width) << what;
            EXPECT_EQ(a.m_Height, b.m_Height) << what;
        }
    }
}

TEST_F(Qnf, SettingNumbersReadAlikeInEveryForm) {
    struct Case {
        const char* command;
        const char* list; // items separated by commas, no blanks
        int index;        // the spacing or size entry set, -1 when none
        int kind;
        float value;
    };
    const Case cases[] = {
        {"SPACING", "12,1,0.5", 12, 1, 0.5f},
        {"SPACING", "0,2,150", 0, 2, 150.0f},
        {"SPACING", "144,1,-0.25", 144, 1, -0.25f},
        {"SPACING", "3,1,-0", 3, 1, -0.0f},
        {"SPACING", "4,1,007.50", 4, 1, 7.5f},
        {"SPACING", "5,1,123456789.012345", 5, 1, static_cast<float>(123456789.012345)},
        {"SPACING", "6,1,0.1234567890123456", 6, 1, static_cast<float>(0.1234567890123456)}, // sixteen digits
        {"SPACING", "8,1,5e-1", 8, 1, 0.5f},
        {"SPACING", "9,1,0.5x", 9, 1, 0.5f},
        {"SPACING", "10,1,1.", 10, 1, 1.0f},
        {"SPACING", "11,1,.5", 11, 1, 0.5f},
        {"SPACING", "13.9,1,2", 13, 1, 2.0f},
        {"SPACING", "-0,1,2", 0, 1, 2.0f},
        {"SPACING", "14,1,2,99", 14, 1, 2.0f},
        {"SPACING", "15,6,2", 15, 6, 2.0f},
        {"SPACING", "16,7,2", -1, 0, 0},
        {"SPACING", "17,-1,2", -1, 0, 0},
        {"SPACING", "145,1,2", -1, 0, 0},
        {"SPACING", "18,1,2000000000", -1, 0, 0},
        {"SPACING", "19,1,-1000000000.5", -1, 0, 0},
        {"SPACING", "20,1", -1, 0, 0},
        {"SPACING", "21,1,", -1, 0, 0},
        {"SPACING", "22,,1", -1, 0, 0},
        {"SPACING", "23,1,-", -1, 0, 0},
        {"SPACING", "99999999999999999999,1,2", -1, 0, 0},
        {"SIZE", "3,1,33.5", 103, 1, 33.5f},
        {"sz", "10,2,-7", 110, 2, -7.0f},
        {"SIZE", "11,1,2", -1, 0, 0},
        {"GAP", "3,1,2,3,4,5,6,7,8,9,10,11", -1, 0, 0},
        {"GAP", "4,-1,2,-3,127,128,6,7,8,9,10,11", -1, 0, 0},
        {"GAP", "5,1,2,3,4,5,6,7,8,9,10,11,12", -1, 0, 0},
        {"GAP", "12,1,2,3,4,5,6,7,8,9,10,11", -1, 0, 0},
        {"ROOT", "0.25,1.5,-2,3,4.125", -1, 0, 0},
        {"ROOT", "0.25,1.5,-2,3", -1, 0, 0},
        {"SUM", "3", -1, 0, 0},
        {"INT", "8.7", -1, 0, 0},
        {"INT", "9", -1, 0, 0},
        {"VECACC", "65535", -1, 0, 0},
        {"SHOWBASE", "-2147483648", -1, 0, 0},
        {"NOUCVAR", "65536", -1, 0, 0},
        {"BKCLR", "2", -1, 0, 0},
    };
    auto read = [](const Case& c, bool blanks) {
        std::string list;
        for (const char* p = c.list; *p; ++p) {
            if (blanks && (p == c.list || p[-1] == ',')) list += ' ';
            list += *p;
        }
        std::string settings = "\\CLR(2,Red,1,1,65535,0,0,0,1.0,1)\n\\";
        settings += c.command;
        settings += "(" + list + ")\n";
        CEqn e;
        CEq* root = e.eq_load(with_version("7, 2, 1", settings, "\\B{\\C(x)}"), 0);
        EXPECT_NE(root, nullptr) << c.command << "(" << list << ")";
        eq_dispose_all(root);
        return CEqn::LastLoaded();
    };
    CEqn plain;
    CEq* plainRoot = plain.eq_load(with_version("7, 2, 1", "", "\\B{\\C(x)}"), 0);
    eq_dispose_all(plainRoot);
    const QNF_LOADED defaults = CEqn::LastLoaded();
    auto same_units = [](const HUnit* a, const HUnit* b, int n) {
        for (int i = 0; i < n; ++i)
        {
            const float x = qn_model::unit_value(a[i]), y = qn_model::unit_value(b[i]);
            if (qn_model::unit_kind(a[i]) != qn_model::unit_kind(b[i]) || std::memcmp(&x, &y, sizeof x) != 0)
                return false;
        }
        return true;
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.command) + "(" + c.list + ")";
        const QNF_LOADED fast = read(c, false);
        const QNF_LOADED general = read(c, true);
        EXPECT_TRUE(same_units(fast.space_tbl, general.space_tbl, EQ_SPACE_ENTRIES)) << what;
        EXPECT_TRUE(same_units(fast.size_tbl, general.size_tbl, EQ_SIZE_ENTRIES)) << what;
        EXPECT_EQ(std::memcmp(fast.gap_tbl, general.gap_tbl, sizeof fast.gap_tbl), 0) << what;
        EXPECT_EQ(std::memcmp(fast.root_tbl, general.root_tbl, sizeof fast.root_tbl), 0) << what;
        EXPECT_EQ(fast.sumidx, general.sumidx) << what;
        EXPECT_EQ(fast.intidx, general.intidx) << what;
        EXPECT_EQ(fast.useGlyphVector, general.useGlyphVector) << what;
        EXPECT_EQ(fast.exportShowBaseline, general.exportShowBaseline) << what;
        EXPECT_EQ(fast.noUCVarForWord, general.noUCVarForWord) << what;
        EXPECT_EQ(fast.backcolor, general.backcolor) << what;
        // The entry the case names holds what the list spells; the others
        // keep the defaults.
        const bool size = c.index >= 100;
        const HUnit* tbl = size ? fast.size_tbl : fast.space_tbl;
        const HUnit* start = size ? defaults.size_tbl : defaults.space_tbl;
        const int n = size ? EQ_SIZE_ENTRIES : EQ_SPACE_ENTRIES;
        const int at = size ? c.index - 100 : c.index;
        for (int i = 0; i < n; ++i) {
            if (c.index >= 0 && i == at) {
                EXPECT_EQ(qn_model::unit_kind(tbl[i]), c.kind) << what;
                EXPECT_EQ(qn_model::unit_value(tbl[i]), c.value) << what;
                EXPECT_EQ(std::signbit(qn_model::unit_value(tbl[i])), std::signbit(c.value)) << what;
            } else if (std::string(c.command) == "SPACING" || std::string(c.command) == "SIZE" ||
                       std::string(c.command) == "sz") {
                EXPECT_TRUE(same_units(&tbl[i], &start[i], 1)) << what << " entry " << i;
            }
        }
    }
    // The other settings' plain forms against their values.
    EXPECT_EQ(read(cases[28], false).gap_tbl[3][10], 11);
    const QNF_LOADED gaps = read(cases[29], false);
    EXPECT_EQ(gaps.gap_tbl[4][1], 2);
    EXPECT_EQ(gaps.gap_tbl[4][2], defaults.gap_tbl[4][2]); // negative: left as it was
    EXPECT_EQ(gaps.gap_tbl[4][3], 127);
    EXPECT_EQ(gaps.gap_tbl[4][4], defaults.gap_tbl[4][4]); // out of range: the row stops
    const QNF_LOADED root = read(cases[32], false);
    EXPECT_EQ(root.root_tbl[0], 0.25);
    EXPECT_EQ(root.root_tbl[2], -2.0);
    EXPECT_EQ(root.root_tbl[4], 4.125);
    EXPECT_EQ(read(cases[34], false).sumidx, 3);
    EXPECT_EQ(read(cases[35], false).intidx, 8);
    EXPECT_EQ(read(cases[38], false).exportShowBaseline, 1);
    EXPECT_EQ(read(cases[39], false).noUCVarForWord, defaults.noUCVarForWord);
}

// The spacing, size and gap tables as a file saved with the factory values
// holds them read as the same lines read one by one (a blank before each
// list keeps the block from being taken whole), in every version and with
// an entry changed in the middle or set again after the block.
TEST_F(Qnf, FactoryTablesReadAsTheirLinesOneByOne) {
    auto block = [](const char* command, const HUnit* table, int n, int changed, const char* blank) {
        std::string o;
        for (int i = 0; i < n; ++i) {
            const size_t at = o.size();
            qnf::put_unit_line(o, command, i, i == changed ? qn_model::unit_make(1, 12.25f) : table[i]);
            if (*blank) o.insert(at + std::strlen(command) - 1, blank);
        }
        return o;
    };
    auto gaps = [](int changed, const char* blank) {
        std::string o;
        for (int r = 0; r < EQ_GAP_ROWS; ++r) {
            int8_t row[EQ_GAP_COLUMNS];
            std::memcpy(row, CEqn::m_FactoryEqRelationTbl[r], sizeof row);
            if (r == changed % EQ_GAP_ROWS) row[5] = 9;
            const size_t at = o.size();
            qnf::put_gap_line(o, r, row, EQ_GAP_COLUMNS);
            o.insert(at + 4, blank);
        }
        return o;
    };
    struct Case {
        const char* version;
        int changed;       // an entry written with another value, -1 for none
        const char* after; // settings after the blocks
    };
    const Case cases[] = {
        {"7, 2, 1", -1, ""},          {"6, 2, 0", -1, ""},
        {"6, 1, 0", -1, ""},          {"5, 1, 0", -1, ""},
        {"7, 2, 1", 70, ""},          {"7, 2, 1", 144, ""},
        {"7, 2, 1", 0, ""},           {"7, 2, 1", -1, "\\SPACING(3,1,9)\r\\SIZE(2,1,40)\r"},
    };
    auto tables = [&](const Case& c, const char* blank) {
        const std::string settings =
            block("\\SIZE(", CEqn::m_FactoryEqDefineSizeTbl, EQ_SIZE_ENTRIES, c.changed % EQ_SIZE_ENTRIES, blank) +
            block("\\SPACING(", CEqn::m_FactoryEqDefineSpaceTbl, EQ_SPACE_ENTRIES, c.changed, blank) +
            gaps(c.changed, blank) + c.after;
        CEqn e;
        CEq* root = e.eq_load(with_version(c.version, settings, "\\B{\\C(x)}"), 0);
        EXPECT_NE(root, nullptr) << c.version;
        eq_dispose_all(root);
        const QNF_LOADED& l = CEqn::LastLoaded();
        std::vector<std::pair<int, float>> out;
        for (const HUnit& u : l.size_tbl) out.emplace_back(qn_model::unit_kind(u), qn_model::unit_value(u));
        for (const HUnit& u : l.space_tbl) out.emplace_back(qn_model::unit_kind(u), qn_model::unit_value(u));
        for (const auto& row : l.gap_tbl)
            for (int8_t g : row) out.emplace_back(g, 0.0f);
        return out;
    };
    for (const Case& c : cases) {
        const auto whole = tables(c, "");
        const auto lines = tables(c, " ");
        ASSERT_EQ(whole.size(), lines.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(whole[i].first, lines[i].first) << c.version << " " << c.changed << " entry " << i;
            EXPECT_EQ(std::memcmp(&whole[i].second, &lines[i].second, sizeof(float)), 0)
                << c.version << " " << c.changed << " entry " << i;
        }
        if (c.changed >= 0) {
            EXPECT_EQ(whole[EQ_SIZE_ENTRIES + size_t(c.changed)].second, 12.25f);
            EXPECT_EQ(whole[EQ_SIZE_ENTRIES + EQ_SPACE_ENTRIES + size_t(c.changed % EQ_GAP_ROWS) * EQ_GAP_COLUMNS + 5].first, 9);
        }
        if (*c.after) {
            EXPECT_EQ(whole[EQ_SIZE_ENTRIES + 3].second, 9.0f);
            EXPECT_EQ(whole[2].second, 40.0f);
        }
    }
}

TEST_F(Qnf, SeedFilesLoad) {
    for (const char* name : {"worked_example.qnf", "all_kinds.qnf"}) {
        std::ifstream f(qntest::TestDataDir() + "/model/" + name, std::ios::binary);
        ASSERT_TRUE(f) << name;
        std::stringstream s;
        s << f.rdbuf();
        CEqn e;
        CEq* root = e.eq_load(s.str(), 0);
        ASSERT_NE(root, nullptr) << name;
        eq_dispose_all(root);
    }
}

TEST_F(Qnf, PlainTextBecomesContent) {
    HString out;
    CEqn::ConvertTextToContent("a b,c\r\nd", out);
    EXPECT_EQ(std::string(out.c_str()), cr("\\CONTENT\n{\n\\M(0,0){\\B{\\C(a)\\SP(5)\\C(b\\,c)}\\B{\\C(d)}}\n}\n"));
    CEqn e;
    CEq* root = e.eq_load(cr("\\SETTING\n{\n}\n") + out.c_str(), 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_Type, EQ_MULTIBOX);
    eq_dispose_all(root);
}

// Plain text is UTF-8: each character beyond ASCII goes as its Unicode
// number and reads back as that character, not as the Mac Roman characters
// of its bytes.
TEST_F(Qnf, PlainUtf8TextKeepsItsCharacters) {
    struct Case {
        const char* text;
        const char* content;  // the \B body written
        std::vector<uint32_t> codes; // the character codes read back (spaces 0)
    } cases[] = {
        {"caf\xC3\xA9 x\xE2\x89\xA4y", "\\C(caf)\\u(233)\\SP(5)\\C(x)\\u(8804)\\C(y)",
         {'c', 'a', 'f', 0x8E, 0, 'x', 0xB2, 'y'}},
        {"\xED\x95\x9C\xEA\xB5\xAD(a)", "\\u(54620,44397)\\C(\\(a\\))", {54620, 44397, '(', 'a', ')'}},
        {"\xD0\xB1x1", "\\u(1073)\\C(x1)", {1073, 'x', '1'}},
    };
    for (const Case& c : cases) {
        HString out;
        CEqn::ConvertTextToContent(c.text, out);
        const std::string written(out.c_str());
        EXPECT_EQ(written, cr(std::string("\\CONTENT\n{\n\\B{") + c.content + "}\n}\n")) << c.text;
        CEqn e;
        CEq* root = e.eq_load(cr("\\SETTING\n{\n}\n") + written, 0);
        ASSERT_NE(root, nullptr) << c.text;
        std::vector<uint32_t> codes;
        for (CEq* n = root->m_Child; n; n = n->m_Next) codes.push_back(n->m_Type == EQ_CHAR ? n->m_Code : 0);
        EXPECT_EQ(codes, c.codes) << c.text;
        eq_dispose_all(root);
    }
}

// A framed box of a style the program does not draw keeps its frame (drawn
// as the marker of an unknown style) and its content; the style is written
// back as it was read.
TEST_F(Qnf, FramedBoxOfAnUnknownStyleKeepsItsContent) {
    const struct {
        const char* style;
        int32_t kept;
    } cases[] = {{"37", 37}, {"1000", 1000}, {"-1", -1}, {"4294967295", -1}, {"99999999999", BOXSTYLE_COUNT}, {"5", 5}};
    for (const auto& c : cases) {
        const std::string content =
            std::string("\\B{\\C(a)\\T(57){\\B{\\C(xxx)}\\V(38,") + c.style + ")}\\C(b)}";
        CEqn e;
        CEq* root = e.eq_load(with_version("7, 2, 1", "", content), 0);
        ASSERT_NE(root, nullptr) << c.style;
        CEqn holder;
        holder.SetContent(root, 0);
        const std::string back = holder.eq_save_all_text();
        EXPECT_NE(back.find("\\C(a)\\T(57){\\B{\\C(xxx)}\\V(38," + std::to_string(c.kept) + ")}\\C(b)"),
                  std::string::npos)
            << c.style << "\n" << back;
        EXPECT_TRUE(CEqn::LastLoadNotes().empty()) << CEqn::LastLoadNotes();
    }
}

// An equation "a <template> b" from elsewhere, loaded: the load's notes and
// the content written back from what it read.
struct ReadBetween {
    std::string notes, back;
};
ReadBetween read_between_a_and_b(const std::string& tmpl) {
    CEqn e;
    CEq* root = e.eq_load(with_version("7, 2, 1", "", "\\B{\\C(a)" + tmpl + "\\C(b)}"), 0);
    ReadBetween r;
    r.notes = CEqn::LastLoadNotes();
    if (!root) return r;
    CEqn holder;
    holder.SetContent(root, 0);
    const std::string all = holder.eq_save_all_text();
    r.back = all.substr(all.find("\\CONTENT"));
    return r;
}

// A fence, root or other template whose shape is of a kind this program does
// not draw (96 and 97, which other programs write, or any other number) keeps
// its content: the shape is read as the unknown shape, and the load says so.
TEST_F(Qnf, TemplateWithAShapeOfAnUnknownKindKeepsItsContent) {
    const struct {
        const char* tmpl;
        const char* kept;
    } cases[] = {
        {"\\T(0,3){\\B{\\C(xxx)}\\V(96)\\V(97)}", "\\T(0,3){\\B{\\C(xxx)}\\V(95)\\V(95)}"},
        {"\\T(0,3){\\B{\\C(xxx)}\\V(3)\\V(97)}", "\\T(0,3){\\B{\\C(xxx)}\\V(3)\\V(95)}"},
        {"\\T(1,3){\\B{\\C(xxx)}\\V(96)}", "\\T(1,3){\\B{\\C(xxx)}\\V(95)}"},
        {"\\T(11,0){\\B{\\C(xxx)}\\V(1000)}", "\\T(11,0){\\B{\\C(xxx)}\\V(95)}"},
        {"\\T(56){\\B{\\C(xxx)}\\V(-4)}", "\\T(56){\\B{\\C(xxx)}\\V(95)}"},
    };
    for (const auto& c : cases) {
        const ReadBetween r = read_between_a_and_b(c.tmpl);
        EXPECT_NE(r.back.find(std::string("\\C(a)") + c.kept + "\\C(b)"), std::string::npos) << c.tmpl << "\n" << r.back;
        EXPECT_NE(r.notes.find("held as the unknown shape"), std::string::npos) << c.tmpl << ": " << r.notes;
    }
}

// A space whose kind or width is missing or unreadable is left out, the rest
// is read, and the load says what it left.
TEST_F(Qnf, SpaceWithoutItsNumbersIsLeftOutAndSaidSo) {
    const struct {
        const char* space;
        const char* note; // empty: read whole
    } cases[] = {
        {"\\SP(27)", "kind 27) is incomplete: its width is missing"},
        {"\\SP(27,)", "kind 27) is incomplete: its width is missing"},
        {"\\SP(27,w)", "kind 27) has a width that cannot be read"},
        {"\\SP()", "A space has a kind that cannot be read"},
        {"\\SP(99)", "A space has a kind that cannot be read"},
        {"\\SP(27,40)", ""},
        {"\\SP(6)", ""},
    };
    for (const auto& c : cases) {
        const ReadBetween r = read_between_a_and_b(c.space);
        EXPECT_NE(r.back.find("b)"), std::string::npos) << c.space << "\n" << r.back;
        if (*c.note) {
            EXPECT_NE(r.notes.find(c.note), std::string::npos) << c.space << ": " << r.notes;
            EXPECT_EQ(r.back.find("\\SP("), std::string::npos) << r.back;
        } else {
            EXPECT_EQ(r.notes, "") << c.space;
            EXPECT_NE(r.back.find("\\SP("), std::string::npos) << r.back;
        }
    }
}

// A template whose numbers are missing or unreadable is left out with its
// content, the rest is read, and the load says what it left.
TEST_F(Qnf, TemplateWithoutItsNumbersIsLeftOutAndSaidSo) {
    const struct {
        const char* tmpl;
        const char* note; // empty: read whole
    } cases[] = {
        {"\\T(11){\\B{\\C(x)}\\V(0)}", "kind 11) is incomplete"},
        {"\\T(11,){\\B{\\C(x)}\\V(0)}", "kind 11) is incomplete"},
        {"\\T(11,q){\\B{\\C(x)}\\V(0)}", "kind 11) has a number that cannot be read"},
        {"\\T(12){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}", "kind 12) is incomplete"},
        {"\\T(0){\\B{\\C(x)}\\V(3)\\V(4)}", "kind 0) is incomplete"},
        {"\\T(47,1){\\R(0,1){\\B{\\C(x)}}}", "kind 47) is incomplete"},
        {"\\T(11,0){\\B{\\C(x)}\\V(0)}", ""},
    };
    for (const auto& c : cases) {
        const ReadBetween r = read_between_a_and_b(c.tmpl);
        const std::string& notes = r.notes;
        const std::string& back = r.back;
        EXPECT_NE(back.find("b)"), std::string::npos) << c.tmpl << "\n" << back;
        if (*c.note) {
            EXPECT_NE(notes.find(c.note), std::string::npos) << c.tmpl << ": " << notes;
            EXPECT_EQ(back.find("\\T("), std::string::npos) << back;
        } else {
            EXPECT_EQ(notes, "") << c.tmpl;
        }
    }
    // Many damaged templates: one note of each kind.
    std::string many = "\\B{";
    for (int i = 0; i < 100; ++i) many += "\\T(11){\\B{}\\V(0)}";
    CEqn e;
    CEq* root = e.eq_load(with_version("7, 2, 1", "", many + "\\C(b)}"), 0);
    ASSERT_NE(root, nullptr);
    eq_dispose_all(root);
    EXPECT_EQ(CEqn::LastLoadNotes().find('\n'), std::string::npos) << CEqn::LastLoadNotes();
}

TEST_F(Qnf, SelectionAcrossLinesIsWrittenAsLines) {
    CEqn e;
    CEq* mb = eq_create_node_align_box(3, 0);
    CEq* lines[4];
    for (int i = 0; i < 4; ++i) {
        lines[i] = box_of(chars(i == 1 ? "ab" : (i == 2 ? "cd" : "zz")));
        if (i == 0)
            eq_set_leaf(mb, lines[i]);
        else
            eq_set_append(lines[i - 1], lines[i]);
    }
    CEq* root = eq_create_node_box(0);
    eq_set_leaf(root, mb);
    e.SetContent(root, 0);
    EQSELECTION sel;
    sel.block = true;
    sel.startBox = lines[1];
    sel.startPos = lines[1]->m_Child; // after "a"
    sel.startIndex = 1;
    sel.startLine = 1;
    sel.endBox = lines[2];
    sel.endPos = lines[2]->m_Child; // after "c"
    sel.endIndex = 1;
    sel.endLine = 2;
    HString out;
    ASSERT_TRUE(e.ed_block_to_export(out, sel));
    std::string t = out.c_str();
    EXPECT_NE(t.find("\\CONTENT\r{\r\\M(3,0){\\B{\\C(b)}\\B{\\C(c)}}\r}\r"), std::string::npos) << t;
    sel.block = false;
    EXPECT_FALSE(e.ed_block_to_export(out, sel));
}

// The names a text carries reach the format-version alert as UTF-8: the
// window title this program writes (UTF-8, cut between characters), the Mac
// Roman of older files, a title cut inside a character by an older writer;
// a text without a title is named by the file being read.
TEST_F(Qnf, TheFormatVersionAlertNamesTheDocumentInUtf8) {
    qn_model::prefs().alertDifferentFormat = 1;
    qn_model::prefs().showNewerFormatAlert = 1;
    std::vector<std::pair<std::string, std::string>> shown;
    qn_model::hooks().formatVersionAlert = [&](bool, const std::string& creator, const std::string& name) {
        shown.emplace_back(creator, name);
        return false;
    };
    const std::string longTitle = std::string(254, 'a') + "\xE2\x82\xAC"; // "€" across the 255-byte limit
    struct Case {
        const char* what;
        std::optional<std::string> windowTitle; // written by this program's writer
        std::string information;                // else this INFORMATION block
        const char* file;                       // the file being read
        std::string creator, name;              // what the alert shows
    } cases[] = {
        {"a window title beyond ASCII", "caf\xC3\xA9\xE2\x82\xAC.qnf", "", "", "Quillnote Deskmate Zerizaz Mac v9.33",
         "caf\xC3\xA9\xE2\x82\xAC.qnf"},
        {"a long title, cut between characters", longTitle, "", "", "Quillnote Deskmate Zerizaz Mac v9.33",
         std::string(254, 'a')},
        {"Mac Roman of an older file", std::nullopt, "\\CREATOR(Caf\x8E Writer)\n\\TITLE(caf\x8E \xDB\\,)\n", "",
         "Caf\xC3\xA9 Writer", "caf\xC3\xA9 \xE2\x82\xAC,"},
        {"a UTF-8 title cut inside a character", std::nullopt, "\\TITLE(caf\xC3\xA9\xE2\x82)\n", "", "",
         "caf\xC3\xA9"},
        {"no title", std::nullopt, "", "old one.qnf", "", "old one.qnf"},
        {"no title, no file", std::nullopt, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        if (c.windowTitle) {
            const std::string title = *c.windowTitle;
            qn_model::hooks().frontWindowTitle = [title] { return std::optional<std::string>(title); };
            CEqn writer;
            text = writer.eq_save_all_text();
            text.replace(text.find("\\VERSION(7, 2, 1)"), 17, "\\VERSION(7, 3, 0)");
        } else {
            text = with_version("7, 3, 0", "", "\\B{\\C(x)}");
            text.insert(text.find("\\VERSION"), cr(c.information));
        }
        shown.clear();
        CEqn::readingFileName = c.file;
        CEqn e;
        CEq* root = e.eq_load(text, 0);
        CEqn::readingFileName.clear();
        ASSERT_NE(root, nullptr);
        eq_dispose_all(root);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, c.creator);
        EXPECT_EQ(shown[0].second, c.name);
    }
}

TEST_F(Qnf, HeaderOnlyReadsSettingsWithoutAlertsOrColours) {
    int alerts = 0;
    qn_model::prefs().alertDifferentFormat = 1;
    qn_model::hooks().formatVersionAlert = [&](bool, const std::string&, const std::string&) {
        ++alerts;
        return false;
    };
    std::string text = with_version("7, 3, 0", "\\SIZE(0,2,14)\n\\CLR(200,x,1,1,1,1,1,1,1.0,1)\n", "\\B{\\C(x)}");
    CEqn e;
    EXPECT_TRUE(e.eq_load_header_only(text));
    EXPECT_EQ(alerts, 0);
    EXPECT_EQ(qn_model::unit_value(CEqn::LastLoaded().size_tbl[0]), 14.0f);
    EXPECT_EQ(e.m_ColorTable->getUsedCount(), 1u);
    CEq* root = e.eq_load(text, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(e.m_ColorTable->getUsedCount(), 2u);
    eq_dispose_all(root);
}

TEST_F(Qnf, MissingFontsAreThoseOfTheLastLoad) {
    qn_model::hooks().fontInstalled = [](const std::string& name) { return name.rfind("Nowhere", 0) != 0; };
    CEqn e;
    // Each absent name once, in the order read; installed names are not listed.
    CEq* root = e.eq_load(with_version("7, 2, 1", "\\FONT(0,Nowhere)\n\\FONT(1,Times)\n\\FONT(2,Nowhere)\n"
                                       "\\FONT(3,Nowhere Else)\n",
                                       "\\B{\\C[,,,,,0,,,,](x)}"),
                          0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(e.m_LoadMissingFonts, (std::vector<std::string>{"Nowhere", "Nowhere Else"}));
    eq_dispose_all(root);
    // The next load replaces the names: a clipboard or undo text read later
    // leaves nothing of the document's behind, nor adds its own to another equation.
    CEqn scratch;
    root = scratch.eq_load(with_version("7, 2, 1", "\\FONT(0,Nowhere Third)\n", "\\B{\\C[,,,,,0,,,,](y)}"), 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(scratch.m_LoadMissingFonts, std::vector<std::string>{"Nowhere Third"});
    EXPECT_EQ(e.m_LoadMissingFonts.size(), 2u);
    eq_dispose_all(root);
    root = e.eq_load(with_version("7, 2, 1", "\\FONT(1,Times)\n", "\\B{\\C[,,,,,1,,,,](z)}"), 0);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(e.m_LoadMissingFonts.empty());
    eq_dispose_all(root);
    // A text naming thousands of absent fonts keeps a bounded list.
    std::string many;
    for (int i = 0; i < 500; ++i) many += "\\FONT(" + std::to_string(i) + ",Nowhere " + std::to_string(i) + ")\n";
    root = e.eq_load(with_version("7, 2, 1", many, "\\B{\\C[,,,,,0,,,,](x)}"), 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(e.m_LoadMissingFonts.size(), qnf::kMaxListedMissingFonts);
    eq_dispose_all(root);
}

// What a load made, as far as anyone can see it.
struct LoadOutcome {
    std::string back;    // the content and settings written back
    std::string loaded;  // the loaded settings, field by field
    std::vector<std::string> missing;
    int alerts = 0;
    bool operator==(const LoadOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const LoadOutcome& o) { return os << o.loaded << "\n" << o.back; }

std::string describe(const QNF_LOADED& l) {
    std::string s(reinterpret_cast<const char*>(l.style_tbl), sizeof l.style_tbl);
    s.append(reinterpret_cast<const char*>(l.size_tbl), sizeof l.size_tbl);
    s.append(reinterpret_cast<const char*>(l.space_tbl), sizeof l.space_tbl);
    s.append(reinterpret_cast<const char*>(l.gap_tbl), sizeof l.gap_tbl);
    s.append(reinterpret_cast<const char*>(l.qnfont_tbl), sizeof l.qnfont_tbl);
    s.append(reinterpret_cast<const char*>(l.leftArrowTbl), sizeof l.leftArrowTbl);
    s.append(reinterpret_cast<const char*>(l.rightArrowTbl), sizeof l.rightArrowTbl);
    for (double r : l.root_tbl) s += std::to_string(r) + ",";
    s += "|" + l.creatorName + "|" + l.docName + "|" + l.savedDate + "|" + std::to_string(l.docVersion);
    for (int16_t w : l.winLocation) s += "," + std::to_string(w);
    for (unsigned v : {unsigned(l.hasWinLocation), unsigned(l.isWinFormat), unsigned(l.sumidx), unsigned(l.intidx),
                       unsigned(l.useGlyphVector), unsigned(l.noUCVarForWord), unsigned(l.exportShowBaseline),
                       l.backcolor, unsigned(l.leftArrow.m_Width), unsigned(l.rightArrow.m_Width),
                       unsigned(l.settingRead)})
        s += "," + std::to_string(v);
    return s;
}

// A head read again, from the same writer, reads as it did the first time
// whatever changed in between: the defaults, the equation's colours, the
// fonts installed, the screens, the system font; and a head that alerted the
// user alerts again.  Each sequence runs with the font answers' generation
// known (heads are kept) and unknown (every head is read), with the same outcomes.
// The settings lines of a save are kept for the next save with the same
// settings: every change to what they are made from shows in the next save,
// which writes what a thread that never saved writes.
TEST_F(Qnf, EveryChangeOfTheSettingsShowsInTheNextSave) {
    bool openType = true;
    uint64_t generation = 1;
    struct Case {
        const char* what;
        std::function<void(CEqn&)> change;
    };
    const std::vector<Case> cases = {
        {"a size", [](CEqn& e) { e.m_EqDefineSizeTbl[2].set_value(e.m_EqDefineSizeTbl[2].value() + 1); }},
        {"a size's unit", [](CEqn& e) { e.m_EqDefineSizeTbl[0].set_unit(e.m_EqDefineSizeTbl[0].unit() == 1 ? 2 : 1); }},
        {"a spacing", [](CEqn& e) { e.m_EqDefineSpaceTbl[77].set_value(e.m_EqDefineSpaceTbl[77].value() + 5); }},
        {"a style's font", [](CEqn& e) { pstr_set(e.m_EqDefineStyleTbl[3].m_FontName, "Other Serif"); }},
        {"a style's face", [](CEqn& e) { e.m_EqDefineStyleTbl[0].m_Face = e.m_EqDefineStyleTbl[0].m_Face == 1 ? 2 : 1; }},
        {"a gap", [](CEqn& e) { e.m_EqRelationTbl[4][5] = static_cast<int8_t>(e.m_EqRelationTbl[4][5] + 1); }},
        {"a font slot", [](CEqn& e) { pstr_set(e.m_EqFontTbl[6], "Other Symbols"); }},
        {"an arrow's width", [](CEqn& e) { e.m_LeftArrowGlyph.m_Width += 3; }},
        {"an arrow's height", [](CEqn& e) { e.m_RightArrowGlyph.m_Height += 3; }},
        {"an arrow's ratio", [](CEqn& e) { e.m_LeftArrowGlyph.m_Ratio += 1; }},
        {"an arrow's count of points", [](CEqn& e) { e.m_LeftArrowGlyph.m_PointCount -= 1; }},
        {"an arrow's points dropped", [](CEqn& e) { e.m_LeftArrowGlyph.m_Points = nullptr; }},
        {"the last font slot", [](CEqn& e) { pstr_set(e.m_EqFontTbl[EQ_FONT_SLOTS - 1], "Last Symbols"); }},
        {"the last spacing", [](CEqn& e) {
             HUnit& u = e.m_EqDefineSpaceTbl[EQ_SPACE_ENTRIES - 1];
             u.set_value(u.value() + 1);
         }},
        {"a root spacing", [](CEqn& e) { e.m_EqDefineSpaceTbl[78].set_value(e.m_EqDefineSpaceTbl[78].value() + 1); }},
        {"the last gap", [](CEqn& e) {
             int8_t& g = e.m_EqRelationTbl[EQ_GAP_ROWS - 1][EQ_GAP_COLUMNS - 1];
             g = static_cast<int8_t>(g + 1);
         }},
        {"the name simplifier", [](CEqn&) {
             qn_model::hooks().simplifyOTFName = [](std::string& name, int16_t& face) {
                 name += " Plain";
                 face = 0;
                 return true;
             };
         }},
        {"an arrow's point",
         [](CEqn& e) {
             e.m_RightArrowGlyph.m_Points = e.m_RightArrowGlyphTbl;
             e.m_RightArrowGlyph.m_PointCount = 2;
             e.m_RightArrowGlyphTbl[1].y += 7;
         }},
        {"the style set's name",
         [](CEqn&) { qn_model::hooks().styleSetName = [] { return std::string("Another Set"); }; }},
        {"the short names", [](CEqn&) { qn_model::prefs().compactQNF = 1; }},
        {"the fonts, with a new generation",
         [&](CEqn&) {
             openType = false;
             ++generation;
         }},
        {"the fonts, with no generation",
         [&](CEqn&) {
             qn_model::hooks().fontsGeneration = nullptr;
             openType = false;
         }},
    };
    for (const Case& c : cases) {
        openType = true;
        generation = 1;
        qn_model::prefs().compactQNF = 0;
        qn_model::ModelHooks& h = qn_model::hooks();
        h.styleSetName = [] { return std::string("Default Style Set"); };
        h.fontsGeneration = [&] { return generation; };
        h.isOpenTypeFont = [&](const std::string&) { return openType; };
        h.simplifyOTFName = [](std::string& name, int16_t& face) {
            name += " Simple";
            face = 0;
            return true;
        };
        CEqn e;
        e.SetContent(box_of(chars("x")), 0);
        pstr_set(e.m_EqDefineStyleTbl[1].m_FontName, "QN Sans");
        e.m_EqDefineStyleTbl[1].m_Face = 1;
        const std::string before = e.eq_save_all_text();
        c.change(e);
        const std::string after = e.eq_save_all_text();
        std::string fresh;
        std::thread([&] { fresh = e.eq_save_all_text(); }).join();
        EXPECT_NE(after, before) << c.what;
        EXPECT_EQ(after, fresh) << c.what;
    }
}

// A head names a few fonts over its style rows, and each name and face is
// resolved once a read: every row reads as it does alone in a head, with the
// font hooks of that read (the same name in other faces, a name the fonts
// lack, an OpenType name, the system font, a name longer than a row holds),
// and a read after the hooks changed resolves the names again.  Each row
// alone is read on a thread that never read before.
TEST_F(Qnf, StyleRowsReadAsEachRowAlone) {
    std::string absent = "Gone Sans";
    std::string systemFont = "Geneva";
    uint64_t generation = 1;
    auto& h = qn_model::hooks();
    h.fontsGeneration = [&] { return generation; };
    h.systemFontName = [&] { return systemFont; };
    h.isOpenTypeFont = [](const std::string& name) { return name.compare(0, 6, "QNBook") == 0; };
    h.fontInstalled = [&](const std::string& name) { return name != absent && name.find("Gone") == std::string::npos; };
    h.expandOTFName = [&](std::string& name, int16_t& face) {
        name = (absent == "Gone Sans" ? "Found " : "Other ") + name + " " + std::to_string(face);
        face = 0;
        return true;
    };
    const std::string longName(70, 'L');
    const std::vector<std::pair<std::string, int>> rows = {
        {"Gone Sans", 0}, {"Gone Sans", 1}, {"QNBook", 1},     {"QNBook", 2},     {"Gone Sans", 0},
        {"QNBook", 1},    {"", 0},          {"Times", 0},      {"Times", 2},      {"Gone Serif", 3},
        {longName, 0},    {longName, 0},    {"Gone Sans", 1},  {"QNBook", 0},     {"Gone Mono", 0},
        {"Gone Mono", 1}, {"Gone Mono", 2}, {"Gone Mono", 3},  {"Gone Mono", 4},  {"Gone Mono", 5},
        {"Gone Mono", 6}, {"Gone Mono", 7}, {"Gone Mono", 8},  {"Gone Mono", 9},  {"Gone Mono", 10},
        {"Gone Mono", 0}, {"Gone Sans", 1}, {"Gone Sans", 11}, {"QNBook", 2},     {"Gone Serif", 3},
    };
    auto head = [](const std::string& lines) {
        return cr("\\INFORMATION\n{\n\\DATE(12, 14, 2026, 18:40:02)\n}\n\\SETTING\n{\n" + lines +
                  "}\n\\CONTENT\n{\n\\B{\\C(x)}\n}\n");
    };
    auto line = [](size_t row, const std::pair<std::string, int>& r) {
        return "\\STYLE(" + std::to_string(row) + "," + r.first + ", " + std::to_string(r.second) + ")\n";
    };
    std::string all;
    for (size_t k = 0; k < rows.size(); ++k) all += line(k, rows[k]);
    for (int round = 0; round < 3; ++round) {
        if (round == 1) {
            absent = "Gone Serif"; // the fonts changed: another name is absent, expanded otherwise
            systemFont = "Chicago";
            ++generation;
        }
        CEqn e;
        CEq* root = e.eq_load(head(all), 0);
        ASSERT_NE(root, nullptr);
        eq_dispose_all(root);
        STYLE_TABLE got[EQ_STYLE_ROWS];
        std::memcpy(got, CEqn::LastLoaded().style_tbl, sizeof got);
        // Each row alone, on a thread that never read before.
        std::vector<STYLE_TABLE> alone(rows.size());
        std::thread([&] {
            for (size_t k = 0; k < rows.size(); ++k) {
                CEqn one;
                if (CEq* r = one.eq_load(head(line(k, rows[k])), 0)) eq_dispose_all(r);
                alone[k] = CEqn::LastLoaded().style_tbl[k];
            }
        }).join();
        for (size_t k = 0; k < rows.size(); ++k) {
            const STYLE_TABLE& want = alone[k];
            EXPECT_EQ(std::memcmp(&got[k], &want, sizeof want), 0)
                << "round " << round << ", row " << k << " (" << rows[k].first << ", " << rows[k].second << "): "
                << std::string(reinterpret_cast<const char*>(got[k].m_FontName + 1), got[k].m_FontName[0]) << " / "
                << std::string(reinterpret_cast<const char*>(want.m_FontName + 1), want.m_FontName[0]);
        }
    }
}

// A document read while a font its styles name was absent keeps the text's
// name and face for that row ("QNBook", italic); once the fonts change (the
// font made usable while the document is open), the rows are worked out
// again as a read of the same text does now ("QNBook Italic"), once per change.
TEST_F(Qnf, StyleRowsFollowFontsMadeUsableAfterTheRead) {
    bool in = false;
    uint64_t generation = 1;
    auto& h = qn_model::hooks();
    h.fontsGeneration = [&] { return generation; };
    h.systemFontName = [] { return std::string("Geneva"); };
    h.isOpenTypeFont = [&](const std::string& name) { return in && name.compare(0, 6, "QNBook") == 0; };
    h.fontInstalled = [&](const std::string& name) { return in || name.compare(0, 6, "QNBook") != 0; };
    h.expandOTFName = [](std::string&, int16_t&) { return false; };
    const std::vector<std::pair<std::string, int>> rows = {
        {"QNBook", 2}, {"QNBook", 0}, {"QNBook", 1}, {"QNBook", 3}, {"Times", 2}, {"Geneva", 0},
    };
    std::string lines;
    for (size_t k = 0; k < rows.size(); ++k)
        lines += "\\STYLE(" + std::to_string(k) + "," + rows[k].first + ", " + std::to_string(rows[k].second) + ")\n";
    const std::string text =
        cr("\\INFORMATION\n{\n\\DATE(12, 14, 2026, 18:40:02)\n}\n\\SETTING\n{\n" + lines +
           "}\n\\CONTENT\n{\n\\B{\\C(x)}\n}\n");
    auto name = [](const STYLE_TABLE& r) {
        return std::string(reinterpret_cast<const char*>(r.m_FontName + 1), r.m_FontName[0]);
    };
    auto readNow = [&](CEqn& e) {
        CEq* root = e.eq_load(text, 0);
        ASSERT_NE(root, nullptr);
        e.SetContent(root, 0);
        e.eq_load_style_copy();
    };
    auto sameRows = [&](const CEqn& a, const CEqn& b) {
        for (int k = 0; k < EQ_STYLE_ROWS; ++k)
            if (name(a.m_EqDefineStyleTbl[k]) != name(b.m_EqDefineStyleTbl[k]) ||
                a.m_EqDefineStyleTbl[k].m_Face != b.m_EqDefineStyleTbl[k].m_Face)
                return false;
        return true;
    };
    auto hasRow = [&](const CEqn& e, const std::string& n, int face) {
        for (const STYLE_TABLE& r : e.m_EqDefineStyleTbl)
            if (name(r) == n && r.m_Face == face) return true;
        return false;
    };
    CEqn open;
    readNow(open);
    EXPECT_TRUE(hasRow(open, "QNBook", 2));
    EXPECT_FALSE(open.eq_follow_installed_fonts()) << "nothing changed yet";

    in = true;
    ++generation;
    CEqn fresh;
    readNow(fresh);
    EXPECT_TRUE(hasRow(fresh, "QNBook Italic", 0));
    EXPECT_TRUE(hasRow(fresh, "QNBook Bold Italic", 0));
    EXPECT_FALSE(sameRows(open, fresh));
    EXPECT_TRUE(open.eq_follow_installed_fonts());
    EXPECT_TRUE(sameRows(open, fresh));
    EXPECT_FALSE(open.eq_follow_installed_fonts()) << "once per change";
    // A new equation's defaults are worked out for the fonts of its making.
    CEqn made;
    EXPECT_FALSE(made.eq_follow_installed_fonts());
}

TEST_F(Qnf, AHeadReadAgainReadsAsBefore) {
    int alerts = 0, fontQuestions = 0, screenShift = 0;
    uint64_t fontGeneration = 1;
    std::string systemFont = "Geneva", absentFont = "Nowhere";
    const std::string info = "\\INFORMATION\n{\n\\CREATOR(Quillnote QNF converter Mac v9.33)\n"
                             "\\DATE(12, 14, 2026, 18:40:02)\n\\WINLOC(100,100,600,800)\n\\EXPLAIN()\n}\n";
    auto text = [&](const std::string& settings, const std::string& content, const std::string& head = "") {
        return cr((head.empty() ? info : head) + "\\SETTING\n{\n\\SSNAME(Default Setting)\n" + settings +
                  "\\CLR(0,Normal Text,1,1,0,0,0,0,1.0)\n\\CLR(128,Color 128,1,1,65535,65535,65535,0,1.0)\n"
                  "\\BKCLR(0)\n\\SUM(2)\n}\n\\CONTENT\n{\n" + content + "\n}\n");
    };
    const std::string plain = text("\\FONT(3,Times)\n\\FONT(4,Nowhere)\n", "\\B{\\C(2)\\C[,,,,,3,,,,](x)}");
    // The same settings saved at another time by another program, and under
    // another format version, with settings that read differently by version.
    const std::string otherInfo = "\\INFORMATION\n{\n\\CREATOR(Quillnote Deskmate Win v9.40)\n\\TITLE(Notes)\n"
                                  "\\DATE(1, 2, 2027, 09:15:00)\n\\EXPLAIN()\n}\n";
    const std::string versioned = "\\GAP(3,1,1,1,1,1,1,1,1,1,1,1)\n\\FONT(3,Times)\n";
    const std::string laterInfo = "\\INFORMATION\n{\n\\VERSION(5, 0, 0)\n\\DATE(1, 2, 2027, 09:15:00)\n}\n";
    const std::string plain2 = text("\\FONT(3,Times)\n\\FONT(4,Nowhere)\n", "\\B{\\C[,,,,,4,,,,](y)\\C(+)}");
    struct Step {
        std::string text;
        std::function<void(CEqn&)> before; // what changes before this load
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const uint16_t savedSum = CEqn::m_DefaultSumSymbolIdx, savedInt = CEqn::m_DefaultIntSymbolIdx;
    const Case cases[] = {
        {"the same head before other content", {{plain, {}}, {plain2, {}}, {plain, {}}}},
        {"the same settings after another INFORMATION",
         {{plain, {}},
          {text("\\FONT(3,Times)\n\\FONT(4,Nowhere)\n", "\\B{\\C(z)}", cr(otherInfo)), {}},
          {plain2, [&](CEqn&) { screenShift = 20; }}}},
        {"the same settings under another version",
         {{text(versioned, "\\B{\\C(x)}"), {}}, {text(versioned, "\\B{\\C(y)}", cr(laterInfo)), {}}}},
        {"the defaults changed", {{plain, {}}, {plain2, [&](CEqn&) { CEqn::m_DefaultIntSymbolIdx = 4; }}}},
        {"the equation's colours", {{plain, {}}, {plain2, [](CEqn& e) {
             COLOR_UNIT c{};
             c.uid = 7;
             color_set_name(c, "Mine", 4);
             c.model = c.kind = 1;
             c.rgb[0] = c.components[0] = 1234;
             c.strength = 1;
             e.m_ColorTable->append(c);
         }}}},
        {"the installed fonts", {{plain, {}}, {plain2, [&](CEqn&) { absentFont = "Times"; ++fontGeneration; }}}},
        {"the screens", {{plain, {}}, {plain2, [&](CEqn&) { screenShift = 50; }}}},
        {"the system font", {{text("\\STYLE(1,,0)\n", "\\B{\\C(x)}"), {}},
                             {text("\\STYLE(1,,0)\n", "\\B{\\C(y)}"), [&](CEqn&) { systemFont = "Chicago"; }}}},
        {"a malformed list in the head", {{text("\\SIZE(0,2,14\n", "\\B{\\C(x)}"), {}},
                                           {text("\\SIZE(0,2,14\n", "\\B{\\C(y)}"), {}}}},
        {"a head of another version",
         {{text("", "\\B{\\C(x)}", cr("\\INFORMATION\n{\n\\VERSION(7, 3, 0)\n}\n")), {}},
          {text("", "\\B{\\C(y)}", cr("\\INFORMATION\n{\n\\VERSION(7, 3, 0)\n}\n")), {}}}},
    };
    qn_model::prefs().alertDifferentFormat = 1;
    qn_model::prefs().showNewerFormatAlert = 1;
    auto& h = qn_model::hooks();
    h.malformedTextAlert = [&] { ++alerts; };
    h.formatVersionAlert = [&](bool, const std::string&, const std::string&) {
        ++alerts;
        return false;
    };
    h.fontInstalled = [&](const std::string& name) {
        ++fontQuestions;
        return name != absentFont;
    };
    h.moveFrameInsideScreen = [&](qn_model::ModelHooks::Frame& f) { f.top += screenShift; };
    h.systemFontName = [&] { return systemFont; };
    for (const Case& c : cases) {
        std::vector<LoadOutcome> outcomes[2];
        std::vector<int> questions[2];
        for (int keep = 0; keep < 2; ++keep) {
            alerts = 0, screenShift = 0, fontGeneration += 10;
            systemFont = "Geneva", absentFont = "Nowhere";
            CEqn::m_DefaultSumSymbolIdx = savedSum, CEqn::m_DefaultIntSymbolIdx = savedInt;
            if (keep)
                h.fontsGeneration = [&] { return fontGeneration; };
            else
                h.fontsGeneration = nullptr;
            for (const Step& step : c.steps) {
                CEqn e;
                if (step.before) step.before(e);
                alerts = 0, fontQuestions = 0;
                CEq* root = e.eq_load(step.text, 0);
                ASSERT_NE(root, nullptr) << c.what;
                LoadOutcome o;
                o.alerts = alerts;
                o.loaded = describe(CEqn::LastLoaded());
                o.missing = e.m_LoadMissingFonts;
                CEqn holder;
                holder.SetContent(root, 0);
                holder.eq_load_style_copy();
                holder.m_ColorTable->CopyFrom(*e.m_ColorTable);
                o.back = holder.eq_save_all_text();
                outcomes[keep].push_back(o);
                questions[keep].push_back(fontQuestions);
            }
        }
        EXPECT_EQ(outcomes[0], outcomes[1]) << c.what;
        if (std::string_view(c.what) == "the same head before other content" ||
            std::string_view(c.what) == "the same settings after another INFORMATION") {
            EXPECT_GT(questions[1][0], 0);
            EXPECT_EQ(questions[1][1], 0) << c.what << ": the kept settings were not taken";
        }
    }
    CEqn::m_DefaultSumSymbolIdx = savedSum, CEqn::m_DefaultIntSymbolIdx = savedInt;
}

// An attribute list reads its colour through the colour transfers of the
// head its own load reads: the same list, read first in an equation whose
// colour 128 makes the text's colour 128 move to another identifier, then
// in one where it stays, and so on, reads each time as its load gives it
// (the lists read before are kept from load to load, with the transfers).
TEST_F(Qnf, AnAttributeListReadsItsColourThroughTheTransfersOfItsOwnLoad) {
    const std::string text = "\\INFORMATION{\\CREATOR(Quillnote QNF converter Mac v9.33)\\VERSION(7, 2, 1)}"
                             "\\SETTING{\\CLR(128,Blue,1,1,0,0,65535,0,1.0,1)}"
                             "\\CONTENT{\\B{\\C[,,,,,,,,128,](x)\\C(+)\\C[,,,,,,,,128,](y)}}";
    struct Read {
        uint32_t x = 0, y = 0;
        std::string name; // of the colour x has in the equation
    };
    auto read = [&](bool redAt128) {
        Read out;
        CEqn e;
        if (redAt128) {
            COLOR_UNIT red = CColorTable::kFactoryColors[2];
            red.uid = 128;
            EXPECT_EQ(e.m_ColorTable->appendWithFixedUID(red), 0);
        }
        CEq* root = e.eq_load(text, 0);
        if (!root) {
            ADD_FAILURE() << "the text does not load";
            return out;
        }
        e.SetContent(root, 0);
        std::vector<CEq*> found;
        std::function<void(CEq*)> walk = [&](CEq* n) {
            for (; n; n = n->m_Next) {
                if (n->m_Type == EQ_CHAR && (n->m_Code == 'x' || n->m_Code == 'y')) found.push_back(n);
                walk(n->m_Child);
            }
        };
        walk(root);
        if (found.size() != 2) {
            ADD_FAILURE() << "x and y are not both read";
            return out;
        }
        out.x = found[0]->m_Color;
        out.y = found[1]->m_Color;
        COLOR_UNIT c{};
        if (e.m_ColorTable->getByUID(out.x, &c) >= 0) out.name = pstr_get(c.name);
        return out;
    };
    for (int round = 0; round < 2; ++round) {
        const Read moved = read(true);
        EXPECT_NE(moved.x, 128u) << round;
        EXPECT_EQ(moved.y, moved.x) << round;
        EXPECT_EQ(moved.name, "Blue") << round;
        const Read stays = read(false);
        EXPECT_EQ(stays.x, 128u) << round;
        EXPECT_EQ(stays.y, 128u) << round;
        EXPECT_EQ(stays.name, "Blue") << round;
    }
}

// A head read before is taken from what reading it made only for a text
// that begins with the same bytes, compared whole; a few heads are kept and
// each load takes its own.  Each case loads a first text and a second, then
// each again with other content, then the second with content nested one
// level too deep: every load gives what a thread that never loaded gives
// (the text written back, the loaded and the equation's tables, the colours,
// the missing fonts, the alerts, the refusal).  A kept head asks the font
// catalogue nothing: the first text's head is taken when read again, and the
// second's when it can be kept.
TEST_F(Qnf, AHeadIsTakenOnlyFromTheKeptHeadOfTheSameBytes) {
    struct Head {
        std::string creator = "Quillnote QNF converter Mac v9.33";
        std::string version = "7, 2, 1";
        std::string style = "\\STYLE(1,Times,2)";
        std::string size = "\\SIZE(1,1,58)";
        std::string colour = "\\CLR(2,RGB-Red,1,1,65535,0,0,0,1.0,1)";
        std::string extra;                  // more settings
        std::string last = "\\NOUCVAR(0)"; // the block's last setting
        std::string lineEnd = "\r";
        std::string beforeContent = "\r";   // the head's last byte
    };
    auto padding = [](size_t bytes) {
        std::string s;
        while (s.size() < bytes) s += "\\GLYPH(1,2,3)\n";
        return s;
    };
    // The settings that differ stand a kilobyte apart, the last at the end.
    auto text = [&](const Head& h, const std::string& content) {
        std::string s = "\\INFORMATION\n{\n\\CREATOR(" + h.creator + ")\n\\VERSION(" + h.version +
                        ")\n}\n\\SETTING\n{\n\\FONT(3,Times)\n\\FONT(4,Nowhere)\n" + h.style + "\n" + padding(1024) +
                        h.size + "\n" + padding(1024) + "\\CLR(0,Normal Text,1,1,0,0,0,0,1.0)\n" + h.colour + "\n" +
                        padding(1024) + h.extra + h.last + "\n}";
        std::string out;
        for (char c : s) {
            if (c == '\n')
                out += h.lineEnd;
            else
                out += c;
        }
        return out + h.beforeContent + "\\CONTENT" + h.lineEnd + "{" + content + "}" + h.lineEnd;
    };
    const int deepest = (qn::kMaxQnfBraceDepth - 2) / 2;
    const std::string contents[] = {"\\B{\\C(x)}", "\\B{\\C[,,,,,4,,,2,](y)\\C(+)}", "\\B{\\C[,,,,,3,,,,](z)}",
                                    qnfsample::nested_fractions(deepest), qnfsample::nested_fractions(deepest + 1)};
    const Head base;
    auto with = [&](auto change) {
        Head h = base;
        change(h);
        return h;
    };
    struct Case {
        const char* what;
        Head second;
        bool secondKept;
    };
    const Case cases[] = {
        {"the same head", base, true},
        {"another style", with([](Head& h) { h.style = "\\STYLE(1,Times,3)"; }), true},
        {"another size", with([](Head& h) { h.size = "\\SIZE(1,1,59)"; }), true},
        {"another colour", with([](Head& h) { h.colour = "\\CLR(2,RGB-Red,1,1,65534,0,0,0,1.0,1)"; }), true},
        {"another platform", with([](Head& h) { h.creator = "Quillnote QNF converter Win v9.33"; }), true},
        {"another version", with([](Head& h) { h.version = "7, 2, 0"; }), false},
        {"LF line ends", with([](Head& h) { h.lineEnd = "\n"; h.beforeContent = "\n"; }), true},
        {"CR LF line ends", with([](Head& h) { h.lineEnd = "\r\n"; h.beforeContent = "\r\n"; }), true},
        {"another last byte", with([](Head& h) { h.beforeContent = " "; }), true},
        {"another last setting", with([](Head& h) { h.last = "\\NOUCVAR(1)"; }), true},
        {"a long setting block that is kept", with([&](Head& h) { h.extra = padding(56 * 1024); }), true},
        {"a setting block too long to keep", with([&](Head& h) { h.extra = padding(64 * 1024); }), false},
        {"a damaged head", with([](Head& h) { h.last = "\\CLR(3,x,1,1,1,1,1,1,1.0,1"; }), false},
    };
    int alerts = 0, fontQuestions = 0;
    auto& hk = qn_model::hooks();
    hk.malformedTextAlert = [&] { ++alerts; };
    hk.fontInstalled = [&](const std::string& name) {
        ++fontQuestions;
        return name != "Nowhere";
    };
    hk.fontsGeneration = [] { return uint64_t{7}; };
    struct Outcome {
        LoadOutcome load;
        std::string refusal, colours, tables;
        bool operator==(const Outcome&) const = default;
    };
    auto load = [&](const std::string& t) {
        Outcome o;
        alerts = 0;
        CEqn e;
        CEq* root = e.eq_load(t, 0);
        o.refusal = CEqn::LastLoadRefusal();
        o.load.alerts = alerts;
        if (!root) return o;
        o.load.loaded = describe(CEqn::LastLoaded());
        o.load.missing = e.m_LoadMissingFonts;
        for (unsigned i = 0; i < e.m_ColorTable->getUsedCount(); ++i) {
            COLOR_UNIT c{};
            e.m_ColorTable->getByIndex(i, &c);
            o.colours.append(reinterpret_cast<const char*>(&c), sizeof c);
        }
        e.eq_load_style_copy();
        o.tables.append(reinterpret_cast<const char*>(e.m_EqDefineStyleTbl), sizeof e.m_EqDefineStyleTbl);
        o.tables.append(reinterpret_cast<const char*>(e.m_EqDefineSizeTbl), sizeof e.m_EqDefineSizeTbl);
        o.tables.append(reinterpret_cast<const char*>(e.m_EqFontTbl), sizeof e.m_EqFontTbl);
        o.tables += std::to_string(e.m_noUCVariableForWord);
        e.SetContent(root, 0);
        o.load.back = e.eq_save_all_text();
        return o;
    };
    for (const Case& c : cases) {
        const std::string steps[] = {text(base, contents[0]), text(c.second, contents[1]), text(base, contents[2]),
                                     text(c.second, contents[3]), text(c.second, contents[4])};
        // Each load on a thread that never loaded.
        std::vector<Outcome> fresh;
        for (const std::string& t : steps) std::thread([&] { fresh.push_back(load(t)); }).join();
        // The same loads one after another on one thread.
        std::thread([&] {
            for (size_t k = 0; k < std::size(steps); ++k) {
                fontQuestions = 0;
                const Outcome o = load(steps[k]);
                EXPECT_EQ(o, fresh[k]) << c.what << ", load " << k + 1;
                if (k == 2) {
                    EXPECT_EQ(fontQuestions, 0) << c.what << ": the first head was not taken";
                }
                if (k == 3) {
                    EXPECT_EQ(fontQuestions == 0, c.secondKept) << c.what;
                }
            }
        }).join();
        EXPECT_EQ(fresh[1].load.alerts, std::string_view(c.what) == "a damaged head" ? 1 : 0) << c.what;
        EXPECT_TRUE(fresh[3].refusal.empty()) << c.what;
        EXPECT_NE(fresh[4].refusal.find("nested too deeply"), std::string::npos) << c.what;
    }
}

// Characters whose bytes some reader of QNF text would not take as
// themselves are written as Unicode numbers: a zero byte ends the text, CR
// and LF are dropped by the export's reader and break the comment lines of
// the LaTeX copy, other control bytes cannot stand in the MathML annotation,
// and an escaped ')' after a byte of 128 or more reads as the end of the run.
// Every other character stands as its bytes.  Each equation reads back as
// written.
TEST_F(Qnf, CharactersAreWrittenInAFormEveryReaderTakesAsThemselves) {
    struct Char {
        uint32_t kind;
        uint32_t code;
    };
    struct Case {
        const char* what;
        std::vector<Char> chars;
        const char* form; // the box's content as written
    };
    const uint32_t W = EQCHAR_TWOBYTE, L = EQCHAR_ENGLISH;
    const Case cases[] = {
        {"c caron: CR as the second byte", {{W, 0x010D}}, "\\u(269)"},
        {"Cyrillic Nje: LF as the second byte", {{W, 0x040A}}, "\\u(1034)"},
        {"Malayalam UU: CR then LF", {{W, 0x0D0A}}, "\\u(3338)"},
        {"Gurmukhi A: LF as the first byte", {{W, 0x0A05}}, "\\u(2565)"},
        {"script small g: LF as the second byte", {{W, 0x210A}}, "\\u(8458)"},
        {"Cyrillic Zhe: control bytes", {{W, 0x0416}}, "\\u(1046)"},
        {"a tab byte", {{W, 0x2109}}, "\\u(8457)"},
        {"a zero byte", {{W, 0x4E00}}, "\\u(19968)"},
        {"two bytes that stand as themselves", {{W, 0x4E2D}, {W, 0x6587}}, "\\W(N-e\x87)"},
        {"a run that goes on after a character written as its number",
         {{W, 0x4E2D}, {W, 0x010D}, {W, 0x4E2D}},
         "\\W(N-)\\u(269)\\W(N-)"},
        {"an escaped ')' after a lead byte of 128 or more", {{W, 0x9029}}, "\\u(36905)"},
        {"fullwidth I: the same", {{W, 0xFF29}}, "\\u(65321)"},
        {"a lead byte ')' after a byte of 128 or more starts a run", {{W, 0x4E80}, {W, 0x2934}}, "\\W(N\x80)\\W(\\)4)"},
        {"a lead byte ')' after a plain byte stays in the run", {{W, 0x4E2D}, {W, 0x2934}}, "\\W(N-\\)4)"},
        {"a bare backslash after a lead byte of 128 or more",
         {{W, 0x905C}, {W, 0x9041}},
         "\\W(\x90\\\x90"
         "A)"},
        {"a Latin ')' after a Mac Roman letter starts a run", {{L, 'a'}, {L, 0x8E}, {L, ')'}}, "\\C(a\x8E)\\C(\\))"},
        {"a Latin ')' after a plain letter stays in the run", {{L, 'a'}, {L, ')'}}, "\\C(a\\))"},
    };
    for (const Case& c : cases) {
        CEqn e;
        for (const Char& ch : c.chars) {
            // One style for all, so that only the bytes decide where runs end.
            CEq* n = eq_create_node_char(ch.kind, ch.code);
            n->m_Style = EQSTYLE_TEXT;
            eq_append_child(e.m_Root, n);
        }
        const std::string t = e.eq_save_all_text();
        const size_t at = t.find("\\CONTENT");
        ASSERT_NE(at, std::string::npos);
        const std::string content = t.substr(at);
        EXPECT_NE(content.find(std::string("{") + c.form + "}"), std::string::npos) << c.what << "\n" << content;
        // No byte inside the block (within the line ends around it) is a control byte.
        const size_t open = content.find("{\r") + 2, close = content.rfind("\r}");
        ASSERT_LT(open, close);
        for (size_t i = open; i < close; ++i)
            EXPECT_GE(static_cast<unsigned char>(content[i]), 0x20) << c.what << " at " << i;
        CEq* root = e.eq_load(t, 0);
        ASSERT_NE(root, nullptr) << c.what;
        CEq* box = root->m_Type == EQ_MULTIBOX ? root->m_Child : root;
        size_t k = 0;
        for (CEq* n = box->m_Child; n; n = n->m_Next, ++k) {
            ASSERT_LT(k, c.chars.size()) << c.what;
            EXPECT_EQ(n->m_SubType, c.chars[k].kind) << c.what << " #" << k;
            EXPECT_EQ(n->m_Code, c.chars[k].code) << c.what << " #" << k;
        }
        EXPECT_EQ(k, c.chars.size()) << c.what;
        eq_dispose_all(root);
    }
}

// Files written before hold such characters as their raw bytes, line ends
// and control bytes included: they read as those characters still.
TEST_F(Qnf, RawBytesOfTwoByteCharactersWrittenBeforeReadAsThoseCharacters) {
    struct Case {
        std::string run; // the parameter of a \W run as a file holds it
        std::vector<uint32_t> codes;
    };
    const Case cases[] = {
        {std::string("\x01\x0D", 2), {0x010D}},
        {std::string("\x04\x0A\x04\x0D", 4), {0x040A, 0x040D}},
        {std::string("\x0D\x0A\x0D\x0A", 4), {0x0D0A, 0x0D0A}},
        {std::string("\x0A\x05\x0A\x06", 4), {0x0A05, 0x0A06}},
        {std::string("U\x01\x0Ditel", 7), {0x5501, 0x0D69, 0x7465}},
        {std::string("\x21\x0A\x22\x0D", 4), {0x210A, 0x220D}},
        {std::string("\x04\x16\x04\x09", 4), {0x0416, 0x0409}},
    };
    for (const Case& c : cases) {
        {
            // (The run goes in after the line ends are made.)
            std::string text = with_version("7, 2, 1", "", "\\B{\\W(@)}");
            text.replace(text.find('@'), 1, c.run);
            CEqn e;
            CEq* root = e.eq_load(text, 0);
            ASSERT_NE(root, nullptr);
            CEq* box = root->m_Type == EQ_MULTIBOX ? root->m_Child : root;
            std::vector<uint32_t> got;
            for (CEq* n = box->m_Child; n; n = n->m_Next) {
                EXPECT_EQ(n->m_SubType, uint32_t(EQCHAR_TWOBYTE));
                got.push_back(n->m_Code);
            }
            EXPECT_EQ(got, c.codes);
            // Saved again, they are written in the form every reader takes.
            CEqn again;
            again.SetContent(root, 0);
            const std::string saved = again.eq_save_content_text();
            CEq* back = again.eq_load(again.eq_save_all_text(), 0);
            ASSERT_NE(back, nullptr) << saved;
            CEq* backBox = back->m_Type == EQ_MULTIBOX ? back->m_Child : back;
            std::vector<uint32_t> backCodes;
            for (CEq* n = backBox->m_Child; n; n = n->m_Next) backCodes.push_back(n->m_Code);
            EXPECT_EQ(backCodes, c.codes) << saved;
            eq_dispose_all(back);
        }
    }
}

} // namespace

namespace {

// A text's content after a head with a colour list: `content` is the box
// of its CONTENT block, `colour` its red entry.
std::string textWith(const std::string& content,
                     const std::string& colour = "\\CLR(128,RGB-Red,1,1,65535,0,0,0,1.0,1)") {
    return "\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\SETTING\r{\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r" + colour +
           "\r}\r\\CONTENT\r{\r" + content + "\r}\r";
}

} // namespace

// The reader knows what it passes over: the parts of a damaged content it
// reads past (their places in the text) and the values it cannot read (an
// attribute's item, a colour of the colour list); a text the writer wrote
// leaves nothing out.
TEST_F(Qnf, TheReaderSaysWhatItLeftOut) {
    const std::string run = "\\C[,,,,,,,,128,](crashwork)";
    const struct Case {
        const char* what;
        std::string text;
        bool content; // a part of the content passed over
        bool values;  // a value that could not be read
    } cases[] = {
        {"whole", textWith("\\B{\\C(a)" + run + "\\T(47,1,2,0,1){\\R(0,1){\\B{\\C(b)}}\\R(0,1){\\B{\\C(c)}}}}"), false,
         false},
        {"a run's bracket made a backslash", textWith("\\B{\\C(a)\\C[,,,,,,,,128,]\\crashwork)}"), true, false},
        {"a run's command made a tab", textWith("\\B{\\C(a)\\\t(b)}"), true, false},
        {"a letter before a run's command", textWith("\\B{\\C(a)\\GC(b)}"), true, false},
        {"a matrix cell's brace removed",
         textWith("\\B{\\C(x)\\T(47,1,2,0,1){\\R(0,1){\\B\\C(b)}}\\R(0,1){\\B{\\C(c)}}}\\C(y)}"), true, false},
        {"a comma of a colour made a bracket", textWith("\\B{" + run + "}", "\\CLR(128(RGB-Red,1,1,65535,0,0,0,1.0,1)"),
         false, true},
        {"a colour's number with a letter", textWith("\\B{" + run + "}", "\\CLR(128,RGB-Red,1,1,65x535,0,0,0,1.0,1)"),
         false, true},
        {"an attribute's number with a letter", textWith("\\B{\\C[,,,,,,,,1x8,](crashwork)}"), false, true},
        {"a symbol's number with a letter", textWith("\\B{\\C(a)\\S(3x78)}"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEqn eqn;
        CEq* root = eqn.eq_load(c.text, 0);
        ASSERT_NE(root, nullptr);
        const CEqn::LeftOut& leftOut = CEqn::LastLoadLeftOut();
        const size_t content = c.text.find("\\CONTENT");
        bool inContent = false;
        for (const auto& [from, to] : leftOut.spans) {
            EXPECT_LT(from, to);
            EXPECT_LE(to, c.text.size());
            inContent = inContent || from > content;
        }
        EXPECT_EQ(inContent, c.content);
        EXPECT_EQ(leftOut.values > 0, c.values);
        EXPECT_EQ(leftOut.Any(), c.content || c.values);
        eq_dispose_all(root);
        // The same text read again says the same (nothing read before is
        // taken as read whole).
        root = eqn.eq_load(c.text, 0);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(CEqn::LastLoadLeftOut().Any(), c.content || c.values);
        eq_dispose_all(root);
    }
}

// An integral written by another program with a sign the editor does not
// draw (no count, a count or kind beyond the signs drawn) keeps what it
// holds: the sign is the nearest one drawn, and the reading says a value
// was taken in part wherever the sign changed.
TEST_F(Qnf, AnIntegralsOddSignKeepsTheIntegral) {
    const struct Case {
        const char* sign;
        int count;
        bool inPart;
    } cases[] = {
        {"\\V(43,2)", 2, false}, {"\\V(43)", 1, false}, {"\\V(44)", 1, false}, {"\\V(43,9)", 3, true},
        {"\\V(1,-2)", 1, true},  {"\\I(0,2)", 2, false}, {"\\I(1)", 1, false},  {"\\I(1,4)", 3, true},
        {"\\I(7,1)", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sign);
        const std::string text = textWith(std::string("\\B{\\C(a)\\T(32,0){\\B{\\C(f)}\\B{\\C(0)}\\B{\\C(1)}") + c.sign +
                                          "}\\C(b)}");
        CEqn eqn;
        CEq* root = eqn.eq_load(text, 0);
        ASSERT_NE(root, nullptr);
        CEqn saved;
        saved.SetContent(root, 0);
        std::string back = saved.eq_save_all_text(nullptr);
        back = back.substr(std::min(back.size(), back.find("\\CONTENT")));
        // The integrand and both limits are there, and what follows.
        for (const char* part : {"\\C(f)", "\\C(0)", "\\C(1)", "\\C(b)"})
            EXPECT_NE(back.find(part), std::string::npos) << part << " in " << back;
        EXPECT_EQ(CEqn::LastLoadLeftOut().Any(), c.inPart);
        const size_t at = back.find("\\T(32");
        ASSERT_NE(at, std::string::npos) << back;
        const std::string tail = back.substr(at);
        const bool countSaid = tail.find("," + std::to_string(c.count) + ")}") != std::string::npos;
        EXPECT_TRUE(countSaid) << tail;
    }
}

// An arrow head of fewer than five points (a hand-made or older text may hold
// one) is written with all five points of its table, as readers take it: it
// comes back from the saved text whole, however many times it is saved.
TEST_F(Qnf, ArrowHeadsOfFewerPointsSurviveSaving) {
    const std::string arrows = "\\ARROWLEFT(3,7,100,200,1,2,3,4,5,6,7,8,9,10)\n"
                               "\\ARROWRIGHT(0,9,11,12,13,14,15,16,17,18,19,20,21,22)\n";
    std::string text = with_version("7, 2, 1", arrows, "\\B{\\C(a)}");
    for (int round = 0; round < 2; ++round) {
        CEqn e;
        CEq* root = e.eq_load(text, 0);
        ASSERT_NE(root, nullptr);
        e.eq_load_style_copy();
        e.SetContent(root, 0);
        const GLYPH& l = e.m_LeftArrowGlyph;
        const GLYPH& r = e.m_RightArrowGlyph;
        EXPECT_EQ(l.m_PointCount, 3) << round;
        EXPECT_EQ(l.m_Ratio, 7) << round;
        EXPECT_EQ(l.m_Width, 100) << round;
        EXPECT_EQ(l.m_Points[4].x, 9) << round;
        EXPECT_EQ(l.m_Points[4].y, 10) << round;
        EXPECT_EQ(r.m_PointCount, 0) << round;
        EXPECT_EQ(r.m_Points[0].x, 13) << round;
        EXPECT_EQ(r.m_Points[4].y, 22) << round;
        text = e.eq_save_all_text();
        EXPECT_NE(text.find("\\ARROWLEFT(3,7,100,200,1,2,3,4,5,6,7,8,9,10)\r"), std::string::npos) << round;
    }
}

// A matrix whose columns hold fewer or more cells than its rows (a hand-made
// text) opens with every column holding every row: short columns get empty
// cells, and the rows grow to the longest column, so that no cell is hidden.
TEST_F(Qnf, MatrixColumnsOfOtherCellCountsAreEvenedOut) {
    struct Case {
        const char* column;
        int rows; // of the matrix read
        const char* written;
    } cases[] = {
        {"\\R(0,1){\\B{\\C(a)}}", 2, "\\R(0,1){\\B{\\C(a)}\\B{}}"},
        {"\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}", 3, "\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}"},
        {"\\R(0,1){}", 2, "\\R(0,1){\\B{}\\B{}}"},
    };
    for (const Case& c : cases) {
        const std::string body = std::string(c.column) + "\\R(0,1){\\B{\\C(x)}\\B{\\C(y)}}";
        CEqn e;
        CEq* root = e.eq_load(with_version("7, 2, 1", "", "\\B{\\T(47,2,2,0,0){" + body + "}}"), 0);
        ASSERT_NE(root, nullptr) << c.column;
        CEq* matrix = root->m_Child;
        ASSERT_NE(matrix, nullptr) << c.column;
        ASSERT_EQ(matrix->m_Type, EQ_TEMPLATE) << c.column;
        EXPECT_EQ(matrix->GetMatrixInfo()->m_Rows, c.rows) << c.column;
        for (CEq* col = matrix->m_Child; col; col = col->m_Next) {
            int cells = 0;
            for (CEq* cell = col->m_Child; cell; cell = cell->m_Next) ++cells;
            EXPECT_EQ(cells, c.rows) << c.column;
            EXPECT_EQ(int(col->m_Array.Count()), c.rows) << c.column;
        }
        e.eq_load_style_copy();
        e.SetContent(root, 0);
        EXPECT_NE(e.eq_save_all_text().find(c.written), std::string::npos) << c.column;
    }
}
