// Document reading: creator and version, setting block, style slots, sizes
// and the LaTeX reader's options.

#include "QnfReaderTestUtil.h"

#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/elements/CMlTopEquation.h"
#include "MathMLConvert/qnf_readers/CMlQnf.h"
#include "MathMLConvert/qnf_readers/CMlQnfAsciiMath.h"
#include "MathMLConvert/qnf_readers/CMlQnfLtx.h"
#include "foundation/QnfNesting.h"
#include "tests/QnfSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

using namespace qnftest;

namespace {

struct Read {
    bool ok;
    int code;
    std::string place;
};

Read ReadWith(CMlQnfReaderBase& reader, const std::string& text) {
    CMlSingleton<CMlError>::GetInstance()->ResetError();
    const bool ok = reader.ReadQnf(text);
    return {ok, ErrorCode(), ErrorPlace()};
}

st_export_param_ltx Ltx(int16_t dialect, uint32_t mask) {
    st_export_param_ltx p = LatexParam(dialect);
    p.ulPackages = mask;
    return p;
}

} // namespace

TEST(QnfDocument, CreatorPlatformAndVersion) {
    const st_export_param mp = MathMLParam();
    struct Row {
        const char* creator;
        bool ok;
        int code;
        const char* place;
        int version;
    } rows[] = {
        {"X Y Mac v9.33", true, 0, "", 933},
        {" Mac v4.4", true, 0, "", 440},
        {"Q Win 2", true, 0, "", 200},
        // Ten and later are newer than every 9.x, not release 100.
        {"Quillnote Mac v10.2", true, 0, "", 1020},
        {"Quillnote Win v10.0", true, 0, "", 1000},
        {"Mac v9.33", false, 3, "CMlQnf::ReadQnf", 0},
        {"X Mac  v9.33", false, 7, "CMlQnf::ReadQnf 1", 0},
        {"X Linux v9.33", false, 7, "CMlQnf::ReadQnf 1", 0},
        {"X Mac v4.3", false, 7, "CMlQnf::ReadQnf 2", 0},
        {"X Win v1.99", false, 7, "CMlQnf::ReadQnf 2", 0},
    };
    for (const Row& row : rows) {
        CMlQnf reader(mp, "", "", "");
        const Read r = ReadWith(reader, Doc("\\B{\\C(x)}", row.creator));
        EXPECT_EQ(r.ok, row.ok) << row.creator;
        EXPECT_EQ(r.code, row.code) << row.creator;
        EXPECT_EQ(r.place, row.place) << row.creator;
        if (row.ok) {
            EXPECT_EQ(reader.GetVersion(), row.version) << row.creator;
        }
    }
    CMlQnfLtx ltx(Ltx(0, 0), "", "", "");
    const Read r = ReadWith(ltx, Doc("\\B{\\C(x)}", "X Linux v9.33"));
    EXPECT_EQ(r.code, 7);
    EXPECT_EQ(r.place, "CMlQnfLtx::ReadQnf");
}

TEST(QnfDocument, SizesStylesAndColours) {
    const st_export_param mp = MathMLParam();
    CMlQnf ml(mp, "", "", "");
    ASSERT_TRUE(
        ReadWith(ml, Doc("\\B{\\C(x)}", "X Mac v9.33", "\\STYLE(0,Times Bold Italic, 0)\\COLOR(7,Old,0,0,65535,1)"))
            .ok);
    const CMlAttribute& top = ml.GetTopEquation()->GetAttribute();
    EXPECT_DOUBLE_EQ(top.m_dSize, 12.0);
    EXPECT_EQ(top.m_strSizeUnit, "pt");
    // The first item of a number counts: style 0 is the one written first.
    EXPECT_EQ(ml.GetStyleAttribute(0).m_iFace, 0);
    EXPECT_EQ(ml.GetStyleAttribute(2).m_iFace, 4);
    EXPECT_EQ(ml.GetStyleAttribute(5).m_iFace, 2);
    uint32_t color = 0;
    ml.GetPreference()->GetColor(2, color, 1);
    EXPECT_EQ(color, 0xFF0000u); // from the \CLR item the editor writes
    ml.GetPreference()->GetColor(7, color, 1);
    EXPECT_EQ(color, 0x0000FFu); // the older \COLOR item

    CMlQnfLtx ltx(Ltx(0, 0), "", "", "");
    ASSERT_TRUE(ReadWith(ltx, Doc("\\B{\\C(x)}")).ok);
    EXPECT_EQ(ltx.GetTopEquation()->GetAttribute().m_strSizeUnit, "");
    EXPECT_EQ(ltx.GetPreference()->GetLatexBaseSize(), 12);

    // Faces from the face field and from the font name.
    struct Row {
        const char* style;
        int face;
    } rows[] = {
        {"Times Bold Italic, 0", 6}, {"Times Italic, 1", 6}, {"Times Bold, 2", 6}, {"TimesBold, 0", 0}, {"Bold, 0", 0}};
    for (const Row& row : rows) {
        std::string doc = Doc("\\B{\\C(x)}");
        doc.replace(doc.find("\\STYLE(2,Times Italic, 0)"), 25, std::string("\\STYLE(2,") + row.style + ")");
        CMlQnf reader(mp, "", "", "");
        ASSERT_TRUE(ReadWith(reader, doc).ok) << row.style;
        EXPECT_EQ(reader.GetStyleAttribute(2).m_iFace, row.face) << row.style;
    }
}

TEST(QnfDocument, MalformedDocumentsFail) {
    const st_export_param mp = MathMLParam();
    const std::string good = Doc("\\B{\\C(x)}");
    auto replaced = [&](const std::string& item, const std::string& by) {
        std::string d = good;
        d.replace(d.find(item), item.size(), by);
        return d;
    };
    auto without = [&](const char* item) { return replaced(item, ""); };
    struct Row {
        std::string text;
        int code;
        const char* place;
    } rows[] = {
        {Doc(""), 3, "CMlQnf::ReadQnf"},
        {without("\\SIZE(1,1,58)"), 3, "CMlPreference::GetFontSize"},
        {without("\\SIZE(0,2,12)"), 3, "CMlPreference::GetFontSize"},
        // A size whose unit code is unknown fails with an error, not silently.
        {replaced("\\SIZE(0,2,12)", "\\SIZE(0,9,12)"), 3, "CMlPreference::GetFontSize"},
        {Doc("\\B{\\C(x)}", "X Mac v9.33", "\\STYLE()"), 3, "CMlQnf::ReadQnf"},
        {Doc("\\B{\\C(x)}", "X Mac v9.33", "\\SIZE(3,1)"), 3, "CMlQnf::ReadQnf"},
        {Doc("\\B{\\C(x"), 3, "CMlQnf::ReadQnf"},
    };
    for (const Row& row : rows) {
        CMlQnf reader(mp, "", "", "");
        const Read r = ReadWith(reader, row.text);
        EXPECT_FALSE(r.ok) << row.text;
        EXPECT_EQ(r.code, row.code) << row.text;
        EXPECT_EQ(r.place, row.place) << row.text;
    }
    // The text's own spelling of the setting commands decides: long keywords
    // read with the compact flag still find their sizes.
    st_export_param compact = mp;
    compact.bCompact = 1;
    CMlQnf reader(compact, "", "", "");
    const Read r = ReadWith(reader, good);
    EXPECT_TRUE(r.ok) << r.place;
}

// The deepest nesting every reader of QNF accepts (the equation model's test
// checks the same two texts): fractions nested as deep as the shared brace
// limit allows are read, one more is refused.
TEST(QnfDocument, NestingUpToTheSharedLimitIsRead) {
    const int deepest = (qn::kMaxQnfBraceDepth - 2) / 2; // \CONTENT and \B, then two per fraction
    for (int n : {deepest, deepest + 1}) {
        const std::string content = qnfsample::nested_fractions(n);
        CMlQnf reader(MathMLParam(), "", "", "");
        EXPECT_EQ(ReadWith(reader, Doc(content)).ok, n == deepest) << n;
    }
}

// A second information or setting block makes the document malformed, for
// every reader of QNF (the equation model's test checks the same texts).
TEST(QnfDocument, DuplicatedBlocksAreRefused) {
    const std::string good = Doc("\\B{\\C(x)}");
    const size_t setting = good.find("\\SETTING"), content = good.find("\\CONTENT");
    const std::string info = good.substr(0, setting), settings = good.substr(setting, content - setting);
    const std::string texts[] = {info + info + good.substr(setting),
                                 good.substr(0, content) + settings + good.substr(content)};
    for (const std::string& text : texts) {
        CMlQnf reader(MathMLParam(), "", "", "");
        EXPECT_FALSE(ReadWith(reader, text).ok) << text;
    }
    CMlQnf reader(MathMLParam(), "", "", "");
    EXPECT_TRUE(ReadWith(reader, good).ok);
}

// A text that begins with the head of the last one read takes what reading
// that head found; any other head is read again.  Every second text reads as
// it reads on a thread that never read a text.
TEST(QnfDocument, AHeadIsKeptOnlyForTheSameHead) {
    Install();
    const std::string content = "\\B{\\C(x)}";
    const std::string base = Doc(content);
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = base;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const int deepest = (qn::kMaxQnfBraceDepth - 2) / 2;
    const size_t setting = base.find("\\SETTING"), contentAt = base.find("\\CONTENT");
    // Style lines without their long names and no sizes: the reader's
    // compact flag says which names the setting lines have.
    std::string bare =
        base.substr(0, setting) + "\\SETTING\r{\r\\st(0,Times, 0)\r\\st(2,Courier, 1)\r}\r\r" + base.substr(contentAt);
    std::string lineFeeds = base;
    std::replace(lineFeeds.begin(), lineFeeds.end(), '\r', '\n');
    const size_t rawEnd = base.find("\\CONTENT\r{") + 10;
    auto withNul = [&](size_t at) { return base.substr(0, at) + std::string(1, '\0') + base.substr(at); };
    struct Case {
        const char* what;
        std::string first, second;
        int16_t compactSecond = 0;
    };
    const Case cases[] = {
        {"the same head, other content", base, Doc("\\B{\\C(y)}\\B{\\C(z)}")},
        {"the same head, content nested too deeply", base, Doc(qnfsample::nested_fractions(deepest + 1))},
        {"the same head, content nested to the limit", base, Doc(qnfsample::nested_fractions(deepest))},
        {"another version", base, Doc(content, "Quillnote Deskmate Mac v4.3")},
        {"another platform", base, Doc(content, "Quillnote Deskmate Win v9.33")},
        {"another size", base, with("\\SIZE(0,2,12)", "\\SIZE(0,2,30)")},
        {"another style", base, with("\\STYLE(2,Times Italic, 0)", "\\STYLE(2,Times Italic, 1)")},
        {"another colour", base,
         Doc("\\B{\\C(x)}", "Quillnote Deskmate Mac v9.33", "\\CLR(5,Blue,1,1,0,0,65535,0,1.0,1)\r")},
        {"a second setting block", base,
         base.substr(0, contentAt) + base.substr(setting, contentAt - setting) + base.substr(contentAt)},
        {"the content's name spelled on", base, with("\\CONTENT\r{", "\\CONTENTS\r{")},
        {"the same text showing neither spelling, read with the compact flag", bare, bare, 1},
        // The head's bytes as given, line ends and all, against the same
        // bytes without them.
        {"the same head with other line ends", base, lineFeeds},
        {"a line end before the content's brace", base, with("\\CONTENT\r{", "\\CONTENT\r\n{")},
        {"the content's brace changed", base, with("\\CONTENT\r{", "\\CONTENT\r(")},
        {"the head's last line end dropped", base, with("\\CONTENT\r{", "\\CONTENT{")},
        {"a NUL right after the head", base, withNul(rawEnd)},
        {"a NUL just before the head's end", base, withNul(rawEnd - 1)},
        {"the head's bytes after a text of other line ends", lineFeeds, base},
    };
    for (const Case& c : cases) {
        std::string out, fresh;
        bool ok = false, freshOk = false;
        int code = 0, freshCode = 0;
        st_export_param second = MathMLParam();
        second.bCompact = c.compactSecond;
        CMlSingleton<CMlError>::GetInstance()->ResetError();
        ExportToMathML(c.first, out, MathMLParam(), "", "", "");
        out.clear();
        CMlSingleton<CMlError>::GetInstance()->ResetError();
        ok = ExportToMathML(c.second, out, second, "", "", "");
        code = ErrorCode();
        std::thread([&] {
            CMlSingleton<CMlError>::GetInstance()->ResetError();
            freshOk = ExportToMathML(c.second, fresh, second, "", "", "");
            freshCode = ErrorCode();
        }).join();
        EXPECT_EQ(ok, freshOk) << c.what;
        EXPECT_EQ(code, freshCode) << c.what;
        EXPECT_EQ(out, fresh) << c.what;
    }
}

// A few heads are kept, and with each style set the style slots worked out
// from it: texts of several heads read in turn by the MathML and the LaTeX
// readers, more of them than are kept and two too long to keep, each read as
// it reads on a thread that never read a text, whether its head was read just
// before, a few texts before or long ago.
TEST(QnfDocument, EachOfSeveralHeadsReadInTurnIsTakenOnlyForItsOwnText) {
    Install();
    auto with = [](const std::string& from, const std::string& to) {
        std::string t = Doc("\\B{\\C(x)}");
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    std::string lineFeeds = with("\\STYLE(2,Times Italic, 0)", "\\STYLE(2,Courier Bold, 0)");
    std::replace(lineFeeds.begin(), lineFeeds.end(), '\r', '\n');
    // Heads that differ in the variables' style or the text's colour, which
    // the MathML shows, and in their bytes alone; one whose creator is too
    // old to be read.
    const std::string grey = "\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)";
    std::string longBlock;
    for (int k = 0; k < 3000; ++k) longBlock += "\\CLR(9,Blue,1,1,0,0,65535,0,1.0,1)\r";
    // Heads without styles and sizes, as an import writes them: the
    // creator's built-in ones stand for them.
    auto bare = [](const std::string& creator, const std::string& colour) {
        return "\\INFORMATION\r{\r\\CREATOR(" + creator + ")\r}\r\r\\SETTING\r{\r" + colour +
               "\r}\r\r\\CONTENT\r{\r\\B{\\C(x)}\r}\r";
    };
    const std::string texts[] = {
        Doc("\\B{\\C(x)}"),
        with("\\STYLE(2,Times Italic, 0)", "\\STYLE(2,Times Bold, 0)"),
        with(grey, "\\CLR(0,Normal Text,3,0,30000,0,0,0,1.0,1)"),
        with(grey, "\\CLR(0,Normal Text,1,1,0,0,50000,0,1.0,1)"),
        with(grey, "\\CLR(0,Normal Text,1,1,50000,0,0,0,1.0,1)"),
        Doc("\\B{\\C(x)}", "Quillnote Deskmate Win v9.33"),
        lineFeeds,
        Doc("\\B{\\C(x)}", "Quillnote Deskmate Mac v4.3"),
        bare("Quillnote QNF converter Mac v9.33", "\\CLR(0,Normal Text,1,1,50000,0,0,0,1.0)"),
        bare("Quillnote QNF converter Win v9.33", "\\CLR(0,Normal Text,1,1,0.5,0,0,0,1.0)"),
        // A setting block longer than any kept (its colours go unused), and
        // one as long with another colour 0.
        Doc("\\B{\\C(x)}", "Quillnote Deskmate Mac v9.33", longBlock),
        Doc("\\B{\\C(x)}", "Quillnote Deskmate Mac v9.33", longBlock + "\\CLR(0,Normal Text,1,1,0,30000,0,0,1.0,1)\r"),
    };
    const size_t n = std::size(texts);
    struct Result {
        bool ok = false;
        std::string out;
    };
    // Read as MathML (even) or LaTeX (odd).
    auto read = [&](size_t i, bool latex) {
        Result r;
        CMlSingleton<CMlError>::GetInstance()->ResetError();
        r.ok = latex ? ExportToLatex(texts[i], r.out, LatexParam(4), "", "", "")
                     : ExportToMathML(texts[i], r.out, MathMLParam(), "", "", "");
        return r;
    };
    std::vector<Result> fresh(2 * n);
    std::thread([&] {
        for (size_t i = 0; i < 2 * n; ++i) fresh[i] = read(i / 2, i % 2 == 1);
    }).join();
    std::set<std::string> shown;
    for (size_t i = 0; i < n; ++i) shown.insert(fresh[2 * i].out);
    ASSERT_GE(shown.size(), 6u) << "the heads' differences do not show";
    // In order, back again, the first two in turn, then every third.
    std::vector<size_t> order;
    for (size_t i = 0; i < n; ++i) order.push_back(i);
    for (size_t i = n; i-- > 0;) order.push_back(i);
    for (int k = 0; k < 6; ++k) order.push_back(size_t(k % 2));
    for (size_t k = 0; k < 3 * n; ++k) order.push_back((3 * k) % n);
    for (size_t at = 0; at < 2 * order.size(); ++at) {
        const size_t i = order[at % order.size()];
        const bool latex = (at + at / order.size()) % 2 == 1;
        const Result r = read(i, latex);
        EXPECT_EQ(r.ok, fresh[2 * i + latex].ok) << "text " << i << ", read " << at;
        EXPECT_EQ(r.out, fresh[2 * i + latex].out) << "text " << i << ", read " << at;
    }
}

// Readers of the same setting block take the style set read first; one that
// a reader still holds stays as it was read when another block is read, or
// when a reader that changes its own style set reads the same block.
// A reader's text copy keeps the head it began with for the reader's next
// text of that head; once the kept head gave way to others (read by another
// reader meanwhile), the next text's head is copied again.
TEST(QnfDocument, ATextCopyKeepsItsHeadOnlyWhileThatHeadIsKept) {
    Install();
    auto coloured = [](int k) {
        std::string t = Doc("\\B{\\C(x)}");
        const std::string grey = "\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)";
        t.replace(t.find(grey), grey.size(), "\\CLR(0,Normal Text,1,1," + std::to_string(7000 * k) + ",0,0,0,1.0,1)");
        return t;
    };
    auto readWith = [](CMlQnf& reader, const std::string& text) {
        std::string out;
        CMlSingleton<CMlError>::GetInstance()->ResetError();
        return reader.ReadQnf(text) && reader.OutputMathML(out) ? out : "ERR " + std::to_string(ErrorCode());
    };
    for (int j = 2; j <= 5; ++j) {
        std::string alone;
        std::thread([&] {
            CMlQnf fresh(MathMLParam(), "", "", "");
            alone = readWith(fresh, coloured(j));
        }).join();
        CMlQnf first(MathMLParam(), "", "", "");
        ASSERT_EQ(readWith(first, coloured(0)).find("ERR"), std::string::npos);
        {
            CMlQnf other(MathMLParam(), "", "", "");
            for (int k = 1; k <= 5; ++k) ASSERT_NE(readWith(other, coloured(k)).find("mathcolor"), std::string::npos);
        }
        EXPECT_EQ(readWith(first, coloured(j)), alone) << j;
    }
}

// A kept head goes straight to the style set its block was read into; once
// that style set gave way to other blocks (read with heads too long to keep,
// so that the head itself stays), the block is read again.
TEST(QnfDocument, AKeptHeadReadsItsBlockAgainOnceItsStyleSetGaveWay) {
    Install();
    const std::string head = Doc("\\B{\\C(x)}");
    auto read = [](const std::string& text) {
        std::string out;
        CMlSingleton<CMlError>::GetInstance()->ResetError();
        return ExportToMathML(text, out, MathMLParam(), "", "", "") ? out : "ERR " + std::to_string(ErrorCode());
    };
    std::string alone;
    std::thread([&] { alone = read(head); }).join();
    ASSERT_EQ(read(head), alone);
    const std::string title = "\\TITLE(" + std::string(70000, 't') + ")\r";
    for (int k = 1; k <= 6; ++k) {
        std::string coloured = head;
        const std::string grey = "\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)";
        coloured.replace(coloured.find(grey), grey.size(),
                         "\\CLR(0,Normal Text,1,1," + std::to_string(9000 * k) + ",0,0,0,1.0,1)");
        coloured.insert(coloured.find("\\VERSION"), title);
        const std::string out = read(coloured);
        ASSERT_NE(out.find("mathcolor"), std::string::npos) << out;
    }
    EXPECT_EQ(read(head), alone);
}

TEST(QnfDocument, AKeptStyleSetStaysWithTheReadersThatHoldIt) {
    Install();
    const std::string first = Doc("\\B{\\C(x)}");
    std::string second = Doc("\\B{\\C(x)}", "Quillnote Deskmate Mac v9.33", "\\CLR(2,Blue,1,1,0,0,65535,0,1.0,1)\r");
    second.replace(second.find("\\SIZE(0,2,12)"), 14, "\\SIZE(0,2,30)");
    auto sizeAndColour = [](const CMlQnfReaderBase& reader) {
        double size = 0;
        std::string unit;
        uint32_t colour = 0;
        reader.GetPreference()->GetFontSize(0, size, unit);
        reader.GetPreference()->GetColor(2, colour, 1);
        return std::to_string(size) + unit + " " + std::to_string(colour) + " " +
               std::to_string(reader.GetPreference()->GetLatexBaseSize());
    };
    CMlQnf reading(MathMLParam(), "", "", ""), holding(MathMLParam(), "", "", ""), other(MathMLParam(), "", "", "");
    ASSERT_TRUE(ReadWith(reading, first).ok);
    ASSERT_TRUE(ReadWith(holding, first).ok);
    const std::string held = sizeAndColour(holding);
    EXPECT_EQ(held, sizeAndColour(reading));
    CMlQnfLtx latex(Ltx(0, 0), "", "", "");
    ASSERT_TRUE(ReadWith(latex, first).ok);
    EXPECT_EQ(latex.GetPreference()->GetLatexBaseSize(), 12);
    ASSERT_TRUE(ReadWith(other, second).ok);
    EXPECT_NE(sizeAndColour(other), held);
    EXPECT_EQ(sizeAndColour(holding), held);
    ASSERT_TRUE(ReadWith(reading, first).ok);
    ASSERT_TRUE(ReadWith(other, first).ok);
    EXPECT_EQ(sizeAndColour(holding), held);
    EXPECT_EQ(sizeAndColour(other), held);
}

TEST(QnfDocument, CompactKeywords) {
    std::string doc = Doc("\\B{\\C(x)}");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\\STYLE(", "\\st("}, {"\\SIZE(", "\\sz("}}) {
        for (size_t at; (at = doc.find(from)) != std::string::npos;) doc.replace(at, from.size(), to);
    }
    st_export_param compact = MathMLParam();
    compact.bCompact = 1;
    CMlQnf reader(compact, "", "", "");
    ASSERT_TRUE(ReadWith(reader, doc).ok);
    EXPECT_EQ(reader.GetStyleAttribute(2).m_iFace, 4);
    // Without the flag the text's own compact spelling is still read.
    st_export_param full = MathMLParam();
    CMlQnf other(full, "", "", "");
    ASSERT_TRUE(ReadWith(other, doc).ok);
    EXPECT_EQ(other.GetStyleAttribute(2).m_iFace, 4);
}

TEST(QnfDocument, LineBreaksNulAndRereading) {
    const st_export_param mp = MathMLParam();
    std::string split = Doc("\\B{\\C(x)}");
    split.insert(split.find("SETTING") + 3, "\r\n");
    CMlQnf reader(mp, "", "", "");
    EXPECT_TRUE(ReadWith(reader, split).ok);

    std::string cut = Doc("\\B{\\C(x)}");
    cut.insert(cut.find("\\CONTENT"), std::string(1, '\0'));
    EXPECT_FALSE(ReadWith(reader, cut).ok);

    ASSERT_TRUE(ReadWith(reader, Doc("\\B{\\C(x)}\\B{\\C(y)}")).ok);
    ASSERT_TRUE(ReadWith(reader, Doc("\\B{\\C(z)}")).ok);
    EXPECT_EQ(reader.GetTopEquation()->GetNumOfChildren(), 1);
}

// The sizes of a style set may be given in any of the editor's units: the
// LaTeX document's base size and MathML's sizes are the sizes meant, in
// points where MathML has no such unit (inches, Q).
TEST(QnfDocument, SizesInEveryUnitKeepTheirLength) {
    Install();
    struct Row {
        const char* sizes;
        int latexBase;
        const char* topSize;
        const char* scriptSize;
    } rows[] = {
        {"\\SIZE(0,2,12)\r\\SIZE(1,1,58)\r\\SIZE(2,1,42)", 12, "12.0pt", nullptr},
        {"\\SIZE(0,5,0.25)\r\\SIZE(1,5,0.15)\r\\SIZE(2,3,20)", 12, "18.0pt", "10.8pt"},
        {"\\SIZE(0,3,14)\r\\SIZE(1,3,10)\r\\SIZE(2,3,8)", 10, "9.9pt", "7.1pt"},
        {"\\SIZE(0,4,4.6)\r\\SIZE(1,4,3)\r\\SIZE(2,4,2)", 12, "4.6mm", "3.0mm"},
        {"\\SIZE(0,6,0.9)\r\\SIZE(1,6,0.6)\r\\SIZE(2,6,0.5)", 11, "0.9pc", "0.6pc"},
        {"\\SIZE(0,2,10.4)\r\\SIZE(1,2,7)\r\\SIZE(2,2,5)", 10, "10.4pt", "7.0pt"},
    };
    for (const Row& row : rows) {
        std::string doc = Doc("\\B{\\C(x)\\T(17){\\B{\\C(2)}}}");
        const std::string factory = "\\SIZE(0,2,12)\r\\SIZE(1,1,58)\r\\SIZE(2,1,42)";
        doc.replace(doc.find(factory), factory.size(), row.sizes);
        CMlQnfLtx ltx(Ltx(0, 0), "", "", "");
        ASSERT_TRUE(ReadWith(ltx, doc).ok) << row.sizes;
        EXPECT_EQ(ltx.GetPreference()->GetLatexBaseSize(), row.latexBase) << row.sizes;

        st_export_param p = MathMLParam();
        p.bMinimizeAttr = 0;
        std::string out;
        ASSERT_TRUE(ExportToMathML(doc, out, p, "", "", "")) << row.sizes;
        EXPECT_NE(out.find(std::string("<mstyle mathsize=\"") + row.topSize + "\""), std::string::npos)
            << row.sizes << "\n"
            << out;
        if (row.scriptSize) {
            EXPECT_NE(out.find(std::string("<mn mathsize=\"") + row.scriptSize + "\">2</mn>"), std::string::npos)
                << row.sizes << "\n"
                << out;
        }
    }
}

TEST(QnfDocument, LatexReaderAdjustsItsOptions) {
    CMlSingleton<CMlWarning>::GetInstance()->ResetWarning();
    CMlQnfLtx wiki(Ltx(2, 0x180), "", "", "");
    EXPECT_EQ(wiki.m_stExportParam.ulPackages, 3u);
    EXPECT_EQ(wiki.m_stExportParam.bWarningComment, 0);
    EXPECT_EQ(Warnings(), "");

    CMlQnfLtx ams(Ltx(1, 0x100), "", "", "");
    EXPECT_EQ(ams.m_stExportParam.ulPackages, 1u);
    EXPECT_NE(Warnings().find("package mathdesign is invalidated"), std::string::npos);

    CMlSingleton<CMlWarning>::GetInstance()->ResetWarning();
    CMlQnfLtx plain(Ltx(0, 0x180), "", "", "");
    EXPECT_EQ(plain.m_stExportParam.ulPackages, 0x80u);
    CMlQnfLtx alone(Ltx(0, 0x100), "", "", "");
    EXPECT_EQ(alone.m_stExportParam.ulPackages, 0x100u);
}

// A reader takes its style slots worked out once for each kept style set: a
// reader made for a document reads through the same slots as the first one
// that worked them out, whatever was read before it; a reader that read
// another document first sets its own; the slots a reader holds stay while
// the style set they came from gives way.
TEST(QnfDocument, StyleSlotsAreTheSameWhereverTheyAreTakenFrom) {
    Install();
    const std::string content = "\\B{\\C(x)\\S(57)\\C[,,,5,,,,,,](ab)\\S(2)\\C(12)}";
    std::string bare = Doc(content);
    bare.erase(bare.find("\\STYLE(0"), bare.find("\\CLR(0") - bare.find("\\STYLE(0"));
    std::string faces = Doc(content);
    faces.replace(faces.find("\\STYLE(2,"), 25, "\\STYLE(2,Courier Bold Italic, 0)");
    faces.replace(faces.find("\\STYLE(3,"), 26, "\\STYLE(3,Symbol, 1)");
    const std::string docs[] = {Doc(content), Doc(content, "Quillnote Win v9.0"), faces, bare};
    const auto slots = [](const CMlQnfReaderBase& reader) {
        std::string s;
        for (int n = 0; n < 11; ++n) {
            const CMlAttribute& a = reader.GetStyleAttribute(n);
            s += std::to_string(a.m_bExist) + "," + std::to_string(a.m_iNudgeX) + "," + std::to_string(a.m_iNudgeY) +
                 "," + std::to_string(a.m_uiColor) + "," + std::to_string(a.m_iColorIndex) + "," +
                 std::to_string(a.m_uiBkColor) + "," + std::to_string(a.m_iBkColorIndex) + "," +
                 std::to_string(a.m_iFace) + "," + std::to_string(a.m_iFontIndex) + "," + std::to_string(a.m_iStyle) +
                 "," + std::to_string(a.m_dSize) + "," + a.m_strSizeUnit.str() + "," + a.m_strFontName.str() + ";";
        }
        return s;
    };
    const auto mathml = [](const std::string& text) {
        std::string out;
        CMlSingleton<CMlError>::GetInstance()->ResetError();
        return ExportToMathML(text, out, MathMLParam(), "", "", "") ? out : "ERR " + std::to_string(ErrorCode());
    };
    // Each document's slots as the reader that first reads its style set works them out.
    std::vector<std::string> first, firstLatex, firstOut;
    for (const std::string& doc : docs) {
        CMlQnf reader(MathMLParam(), "", "", "");
        ASSERT_TRUE(ReadWith(reader, doc).ok) << doc;
        first.push_back(slots(reader));
        CMlQnfLtx latex(Ltx(0, 0), "", "", "");
        ASSERT_TRUE(ReadWith(latex, doc).ok);
        firstLatex.push_back(slots(latex));
        firstOut.push_back(mathml(doc));
    }
    EXPECT_NE(first[0], first[2]);
    EXPECT_NE(first[0], first[3]);
    const size_t n = std::size(docs);
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b) {
            CMlQnf before(MathMLParam(), "", "", ""), after(MathMLParam(), "", "", "");
            ASSERT_TRUE(ReadWith(before, docs[a]).ok);
            ASSERT_TRUE(ReadWith(after, docs[b]).ok);
            EXPECT_EQ(slots(after), first[b]) << a << " then " << b;
            EXPECT_EQ(slots(before), first[a]) << a << " then " << b;
            CMlQnfLtx latex(Ltx(0, 0), "", "", "");
            ASSERT_TRUE(ReadWith(latex, docs[b]).ok);
            EXPECT_EQ(slots(latex), firstLatex[b]) << a << " then " << b;
            mathml(docs[a]);
            EXPECT_EQ(mathml(docs[b]), firstOut[b]) << a << " then " << b;
            // One reader reading both.
            CMlQnf both(MathMLParam(), "", "", "");
            ASSERT_TRUE(ReadWith(both, docs[a]).ok);
            ASSERT_TRUE(ReadWith(both, docs[b]).ok);
            EXPECT_EQ(slots(both), first[b]) << a << " then " << b << " by one reader";
        }
    // A reader holding the slots of a style set that then gives way to others.
    CMlQnf holding(MathMLParam(), "", "", "");
    ASSERT_TRUE(ReadWith(holding, docs[0]).ok);
    for (int k = 1; k <= 6; ++k) {
        std::string coloured = docs[0];
        const std::string grey = "\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)";
        coloured.replace(coloured.find(grey), grey.size(),
                         "\\CLR(0,Normal Text,1,1," + std::to_string(9000 * k) + ",0,0,0,1.0,1)");
        CMlQnf other(MathMLParam(), "", "", "");
        ASSERT_TRUE(ReadWith(other, coloured).ok);
        EXPECT_NE(slots(other), first[0]);
    }
    EXPECT_EQ(slots(holding), first[0]);
    ASSERT_TRUE(ReadWith(holding, docs[0]).ok);
    EXPECT_EQ(slots(holding), first[0]);
}
