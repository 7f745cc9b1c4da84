// Command scanning: names, bracketed arguments with escapes, comma fields,
// sub-commands, command information and attribute lists.

#include "QnfReaderTestUtil.h"

#include "MathMLConvert/qnf_readers/CMlQnf.h"
#include "MathMLConvert/qnf_readers/CMlQnfLtx.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <string_view>
#include <vector>

using namespace qnftest;
using Views = std::vector<std::string_view>;

namespace {

CMlQnfLtx MakeLtx() {
    st_export_param_ltx p = LatexParam(0);
    return CMlQnfLtx(p, "", "", "");
}

} // namespace

TEST(QnfScan, CommandNamesStopAtTheFirstOtherCharacter) {
    CMlQnfLtx r = MakeLtx();
    unsigned long pos = 1;
    EXPECT_EQ(r.GetCommand("\\MSA", &pos), "MSA");
    EXPECT_EQ(pos, 4u);
    pos = 1;
    EXPECT_EQ(r.GetCommand("\\T(3)", &pos), "T");
    EXPECT_EQ(pos, 2u);
    pos = 1;
    EXPECT_EQ(r.GetCommand("\\3", &pos), "");
    EXPECT_EQ(pos, 1u);
}

TEST(QnfScan, BracketedArgumentsCountTheRunOfBackslashes) {
    CMlQnfLtx r = MakeLtx();
    struct Row {
        std::string_view text;
        std::string_view inside;
        unsigned long end;
    } rows[] = {
        {"  (a(b)c)x", "a(b)c", 9},
        {"(a\\)b)", "a\\)b", 6},         // one backslash: escaped
        {"(a\\\\)b)", "a\\\\", 5},       // two: the bracket closes
        {"(a\\\\\\)b)", "a\\\\\\)b", 8}, // three: escaped again
        {"(a{b]c)", "a{b]c", 7},         // other kinds are ordinary characters
        {"x(a)", "", 0},                 // no bracket: nothing, position kept
    };
    for (const Row& row : rows) {
        unsigned long pos = 0;
        EXPECT_EQ(r.GetInside(1, row.text, &pos), row.inside) << row.text;
        EXPECT_EQ(pos, row.end) << row.text;
    }
    unsigned long pos = 0;
    r.SkipInside(1, "  x", &pos);
    EXPECT_EQ(pos, 2u);
}

TEST(QnfScan, FieldsSplitAtUnescapedCommas) {
    CMlQnfLtx r = MakeLtx();
    EXPECT_EQ(r.SplitString(""), Views{});
    EXPECT_EQ(r.SplitString(","), Views{""});
    EXPECT_EQ(r.SplitString("a,,b,"), (Views{"a", "", "b"}));
    EXPECT_EQ(r.SplitString(",a"), (Views{"", "a"}));
    EXPECT_EQ(r.SplitString("a\\,b,c"), (Views{"a\\,b", "c"}));
    // An escaped backslash before the comma leaves the comma separating.
    EXPECT_EQ(r.SplitString("a\\\\,b"), (Views{"a\\\\", "b"}));
}

TEST(QnfScan, LongFieldListsSplitLikeShortOnes) {
    CMlQnfLtx r = MakeLtx();
    // Past the fields held in place the list moves to the heap: every length
    // around that point, with empty and escaped fields among them.
    for (int count = 1; count <= 40; ++count) {
        std::string text;
        Views expected;
        std::vector<std::string> fields;
        for (int i = 0; i < count; ++i)
            fields.push_back(i % 5 == 3 ? "" : i % 7 == 2 ? "a\\,b" + std::to_string(i) : std::to_string(i));
        for (int i = 0; i < count; ++i) text += (i ? "," : "") + fields[i];
        for (int i = 0; i < count; ++i) expected.push_back(fields[i]);
        // A list that ends in an empty field loses it, as a trailing comma does.
        if (fields.back().empty()) expected.pop_back();
        Views got = r.SplitString(text);
        EXPECT_EQ(got, expected) << text;
    }
}

TEST(QnfScan, BracketPartnersAreFoundAtEveryOffset) {
    CMlQnfLtx r = MakeLtx();
    // The partner as a plain scan finds it: the depth counted over brackets
    // of the one kind that no odd run of backslashes escapes.
    const auto plain = [](std::string_view text, size_t first, char open, char close) -> size_t {
        int depth = 0;
        for (size_t i = first; i < text.size(); ++i) {
            if (text[i] != open && text[i] != close) continue;
            size_t run = 0;
            while (i > run && text[i - run - 1] == '\\') ++run;
            if (run & 1) continue;
            if (text[i] == open)
                ++depth;
            else if (depth-- == 0)
                return i;
        }
        return std::string_view::npos;
    };
    const char alphabet[] = {'a', '{', '}', '(', ')', '\\', ' ', 'x'};
    unsigned seed = 12345;
    for (int round = 0; round < 4000; ++round) {
        std::string text = round % 2 ? "{" : "(";
        const size_t length = 1 + round % 70;
        for (size_t i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += alphabet[(seed >> 16) % sizeof alphabet];
        }
        const int kind = round % 2 ? 2 : 1;
        const char open = kind == 2 ? '{' : '(';
        const char close = kind == 2 ? '}' : ')';
        unsigned long pos = 0;
        const std::string_view inside = r.GetInside(kind, text, &pos);
        const size_t partner = plain(text, 1, open, close);
        if (partner == std::string_view::npos) {
            EXPECT_EQ(inside, std::string_view(text).substr(1)) << text;
            EXPECT_EQ(pos, text.size()) << text;
        } else {
            EXPECT_EQ(inside, std::string_view(text).substr(1, partner - 1)) << text;
            EXPECT_EQ(pos, partner + 1) << text;
        }
    }
}

TEST(QnfScan, ReadersAliveAtOnceReadAsAReaderAlone) {
    const std::string deep = Doc("\\B{\\T(6){\\B{\\T(17){\\B{\\C(2)}}\\C(a)}\\B{\\C(x)\\S(187)\\C(y)}}\\C(s)\\C(i)\\C(n)\\C(x)}");
    const std::string flat = Doc("\\B{\\C(a)\\S(378)\\C(b)\\T(17){\\B{\\C(n)}}}");
    const auto alone = [](const std::string& qnf) {
        CMlQnfLtx reader = MakeLtx();
        std::string out;
        EXPECT_TRUE(reader.ReadQnf(qnf));
        reader.OutputLatex(out, 4);
        return out;
    };
    const std::string deepAlone = alone(deep), flatAlone = alone(flat);
    EXPECT_NE(deepAlone.find("\\frac"), std::string::npos) << deepAlone;
    // A second reader made while the first one is alive, reading in turns.
    CMlQnfLtx first = MakeLtx();
    EXPECT_TRUE(first.ReadQnf(deep));
    std::string firstOut, secondOut;
    {
        CMlQnfLtx second = MakeLtx();
        EXPECT_TRUE(second.ReadQnf(flat));
        EXPECT_TRUE(first.ReadQnf(flat));
        EXPECT_TRUE(second.ReadQnf(deep));
        second.OutputLatex(secondOut, 4);
    }
    first.OutputLatex(firstOut, 4);
    EXPECT_EQ(firstOut, flatAlone);
    EXPECT_EQ(secondOut, deepAlone);
    EXPECT_EQ(alone(deep), deepAlone);
}

TEST(QnfScan, SubCommandsAndTheirParts) {
    CMlQnfLtx r = MakeLtx();
    EXPECT_EQ(r.GetSubCommand("\\MS"), Views{"\\MS"});
    EXPECT_EQ(r.GetSubCommand("\\MS \\C(x)&#|xy{\\S(3)}\\"), (Views{"\\MS ", "\\C(x)", "&", "#", "|", "\\S(3)", "\\"}));
    EXPECT_EQ(r.GetSubCommand("\\T[1,2](3){\\B{\\C(a)}}\\B{}"), (Views{"\\T[1,2](3){\\B{\\C(a)}}", "\\B{}"}));

    std::string_view info[4];
    ASSERT_TRUE(r.GetCommandInfo("\\T[1,2] (3) {\\B{x}}", info));
    EXPECT_EQ(info[0], "\\T");
    EXPECT_EQ(info[1], "1,2");
    EXPECT_EQ(info[2], "3");
    EXPECT_EQ(info[3], "\\B{x}");
    ASSERT_TRUE(r.GetCommandInfo("&", info));
    EXPECT_EQ(info[0], "&");
    EXPECT_EQ(info[3], "");

    CMlSingleton<CMlError>::GetInstance()->ResetError();
    EXPECT_FALSE(r.GetCommandInfo("abc", info));
    EXPECT_EQ(ErrorCode(), 3);
    EXPECT_EQ(ErrorPlace(), "CMlQnfLtx::GetCommandInfo");
    // An argument that is never closed is malformed text, not a shorter one.
    CMlSingleton<CMlError>::GetInstance()->ResetError();
    EXPECT_FALSE(r.GetCommandInfo("\\C(abc", info));
    EXPECT_EQ(ErrorCode(), 3);
}

// A template's slots are cut once, with their parts; a slot (or a script's
// base) read from those parts reads as the slot's text alone does.  Only a
// last byte that would end a two-byte character there (a brace after a byte
// of 128 or more) is taken otherwise alone: such a slot is an unclosed box,
// as it always was.
TEST(QnfScan, ASlotReadFromItsPartsReadsAsItsTextAlone) {
    Install();
    EXPECT_TRUE(CMlQnfReaderBase::PartsHoldAlone("\\B{\\C(a)}"));
    EXPECT_TRUE(CMlQnfReaderBase::PartsHoldAlone("\\B{\xC3\\C(a)}"));
    EXPECT_TRUE(CMlQnfReaderBase::PartsHoldAlone("\\B{\\W(\xC3\xA9)}"));
    EXPECT_FALSE(CMlQnfReaderBase::PartsHoldAlone("\\B{\xC3}"));
    EXPECT_FALSE(CMlQnfReaderBase::PartsHoldAlone("\\B{\\C(a)\xC3}"));
    struct Case {
        const char* slot;
        bool read;
    };
    const Case cases[] = {
        {"\\B{\\C(a)}", true},       {"\\B[,,,,,,,,,1,]{\\C(a)\\S(187)}", true},
        {"\\B{\\C(a)}\\C(c)", true}, {"\\B{\\B{\\C(a)}}", true},
        {"\\B{\xC3}", false},        {"\\B{\\C(a)\xC3}", false},
    };
    for (const Case& c : cases) {
        const std::string slot = c.slot;
        bool ok = false;
        const std::string fraction = ToMathML("\\B{\\T(6){" + slot + "\\B{\\C(b)}\\V[,,,,,,12,,,](23)}}", &ok);
        EXPECT_EQ(ok, c.read) << c.slot << ": " << fraction;
        ToMathML("\\B{\\T(6){\\B{\\C(b)}" + slot + "\\V[,,,,,,12,,,](23)}}", &ok);
        EXPECT_EQ(ok, c.read) << c.slot;
        if (c.read) {
            EXPECT_NE(fraction.find("<mi>a</mi>"), std::string::npos) << fraction;
        }
        // The same command as the base of a script, read from the parts of its row.
        ToMathML("\\B{" + slot + "\\T(17){\\B{\\C(2)}}}", &ok);
        EXPECT_EQ(ok, c.read) << c.slot << " as a base";
    }
    // A script whose text alone is left open: the row's parts close it.
    bool ok = true;
    ToMathML("\\B{\\C(x)\\T(17){\\B{\\C(2)}\xC3}\\C(z)}", &ok);
    EXPECT_FALSE(ok);
    ToMathML("\\B{\\C(x)\\T(17){\\B{\\C(2)}\xC3\\C(a)}\\C(z)}", &ok);
    EXPECT_TRUE(ok);
}
TEST(QnfScan, NumbersIgnoreTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    // tools/deps.sh makes the locale; the check proves nothing unless the switch took.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_DOUBLE_EQ(CMlQnfReaderBase::ReadReal(" 12.5pt"), 12.5);
    EXPECT_DOUBLE_EQ(CMlQnfReaderBase::ReadReal("-1.5e2"), -150.0);
    EXPECT_DOUBLE_EQ(CMlQnfReaderBase::ReadReal("abc"), 0.0);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(CMlQnfReaderBase::ReadInt("\t -42x"), -42);
    EXPECT_EQ(CMlQnfReaderBase::ReadInt("+7"), 7);
    EXPECT_EQ(CMlQnfReaderBase::ReadInt("x7"), 0);
    EXPECT_EQ(CMlQnfReaderBase::ReadInt("99999999999999"), 2147483647);
}

TEST(QnfScan, AttributeListsByReader) {
    Install();
    st_export_param mp = MathMLParam();
    CMlQnf ml(mp, "", "", "");
    CMlQnfLtx ltx = MakeLtx();
    ASSERT_TRUE(ml.ReadQnf(Doc("\\B{\\C(x)}")));
    ASSERT_TRUE(ltx.ReadQnf(Doc("\\B{\\C(x)}")));

    CMlAttribute a;
    ASSERT_TRUE(ltx.GetAttribute("", a));
    EXPECT_FALSE(a.m_bExist);
    EXPECT_EQ(a.m_iStyle, -1);

    ASSERT_TRUE(ltx.GetAttribute("5,-3,,2,,,14,4,2", a));
    EXPECT_TRUE(a.m_bExist);
    EXPECT_EQ(a.m_iNudgeX, 5);
    EXPECT_EQ(a.m_iNudgeY, -3);
    EXPECT_EQ(a.m_iStyle, 2);
    EXPECT_DOUBLE_EQ(a.m_dSize, 14.0);
    EXPECT_EQ(a.m_iFace, 4);
    EXPECT_EQ(a.m_uiColor, 0xFF0000u); // colour 2 of the \CLR items

    // The MathML reader reads nudges too: its writer moves what they move.
    ASSERT_TRUE(ml.GetAttribute("5,-3", a));
    EXPECT_EQ(a.m_iNudgeX, 5);
    EXPECT_EQ(a.m_iNudgeY, -3);

    // A template's own nudges reach its element's sign in every reader but
    // MathML's (which moves the whole construct instead).
    ASSERT_TRUE(ltx.GetAttributeIfExist("7", "\\V(3)", a));
    EXPECT_TRUE(a.m_bExist);
    EXPECT_EQ(a.m_iNudgeX, 7);
    ASSERT_TRUE(ml.GetAttributeIfExist("\\V(3)", a));
    EXPECT_FALSE(a.m_bExist);
    // Accents and wide symbols give their attribute lists like shapes.
    ASSERT_TRUE(ml.GetAttributeIfExist("\\A[,,,,,,,,2](2,3)", a));
    EXPECT_TRUE(a.m_bExist);
    ASSERT_TRUE(ml.GetAttributeIfExist("\\VS[,,,,,,,,2](523)", a));
    EXPECT_TRUE(a.m_bExist);
    ASSERT_TRUE(ml.GetAttributeIfExist("\\B[,,,,,,,,2]{}", a));
    EXPECT_FALSE(a.m_bExist);
}

// The ends of the content's braces are noted in the one pass that finds the
// content's end, and every level below takes a box's or template's end from
// there.  A content too long to be noted is scanned level by level: the two
// read alike, whatever the bytes around a brace (escapes, two-byte
// characters, a brace that ends a slot list or row after a byte of 128 or
// more); and the notes of one export never reach the next.
TEST(QnfScan, NotedBraceEndsReadAsAScanFindsThem) {
    Install();
    const std::string deep = [] {
        std::string s;
        for (int i = 0; i < 150; ++i) s += "\\B{";
        s += "\\C(a)";
        for (int i = 0; i < 150; ++i) s += "}";
        return s;
    }();
    const std::string contents[] = {
        "\\B{\\C(a)\\T(6){\\B{\\C(1)}\\B{\\C(2)}\\V[,,,,,,12,,,](23)}\\C(b)}",
        "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}",
        "\\B{\\C(\\{)\\C(\\})\\B{\\C(a\\\\)}\\C(b)}",
        "\\B{\\C(a)\\W(\xC3})\\B{\\C(b)}}",
        "\\B{\\W(\xC3}\xC3\xA9)\\C(c)}",
        "\\B{\\C(a)\xC3}",
        "\\B{\\B{\\C(x)\xC3}\\C(y)}",
        "\\B{\\T(6){\\B{\\C(1)}\\B{\\C(2)\xC3}}\\C(z)}",
        "\\B{\\T(6){\\B{\\C(1)}\\B{\\C(2)}\xC3}\\C(z)}",
        "\\B{\\C(x)\\T(17){\\B{\\C(2)}\xC3\\C(a)}\\C(z)}",
        "\\B{\\M(1,1){\\B{\\C(a)}\\B{\\C(b)\\T(11,0){\\B{\\C(c)}\\V[,,,,,,12,,,](0)}}}}",
        "\\B{\\C(a)",
        deep,
    };
    // Past the longest content noted, only spaces after the document.
    const std::string unnoted(std::size_t(1) << 21, ' ');
    const auto mathml = [](const std::string& qnf) {
        std::string out;
        const bool ok = ExportToMathML(qnf, out, MathMLParam(), "", "", "");
        return ok ? out : "ERR " + std::to_string(ErrorCode()) + " " + ErrorPlace();
    };
    const auto latex = [](std::string qnf) {
        std::string out;
        const bool ok = ExportToLatex(qnf, out, LatexParam(4), "", "", "");
        return ok ? out : "ERR " + std::to_string(ErrorCode()) + " " + ErrorPlace();
    };
    std::vector<std::string> alone;
    for (const std::string& content : contents) {
        const std::string doc = Doc(content);
        alone.push_back(mathml(doc));
        EXPECT_EQ(alone.back(), mathml(doc + unnoted)) << content;
        EXPECT_EQ(latex(doc), latex(doc + unnoted)) << content;
    }
    EXPECT_EQ(alone[5].rfind("ERR 3", 0), 0u) << alone[5];
    EXPECT_EQ(alone[11].rfind("ERR 3", 0), 0u) << alone[11];
    EXPECT_NE(alone[12].find("<mi>a</mi>"), std::string::npos) << alone[12];
    // Each content after each other one reads as it does alone.
    const size_t n = std::size(contents);
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b) {
            mathml(Doc(contents[a]));
            EXPECT_EQ(mathml(Doc(contents[b])), alone[b]) << contents[a] << " then " << contents[b];
        }
}
