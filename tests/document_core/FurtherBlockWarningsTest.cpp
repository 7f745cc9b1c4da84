// A file of several math elements or TeX blocks opens each further one in a
// document of its own; what the reading of a further one left out is said
// too, after that document's title, in one note after the first's.  A
// further math element that cannot be read is said in that note, and the
// ones after it still open.
#include "DocumentFixture.h"

using namespace doctest;

namespace {

class FurtherBlockWarningsTest : public DocumentTest {};

TEST_F(FurtherBlockWarningsTest, WhatTheReadOfAFurtherBlockLeftOutIsSaid) {
    ImportExportOption& o = CPref::GetDefault()->options;
    const int mathML = o.mathMLOpenAllMathTags, tex = o.texOpenAllBlocks;
    o.mathMLOpenAllMathTags = o.texOpenAllBlocks = 1;
    auto math = [](const std::string& inner) {
        return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + inner + "</math>\n";
    };
    const std::string stray = "<mi>b</mi><mlabeledtr><mtd><mi>l</mi></mtd></mlabeledtr>";
    struct Row {
        const char* file;
        std::string text;
        std::vector<std::string> said; // in the notes, in order; none: no note
    } rows[] = {
        {"second.xml",
         "<html><body>" + math("<mi>a</mi>") + math(stray) + "</body></html>",
         {"second.xml #2: ", "mlabeledtr"}},
        {"both.xml",
         "<html><body>" + math(stray) + math("<mi>c</mi>") + math(stray) + "</body></html>",
         {"mlabeledtr", "both.xml #3: ", "mlabeledtr"}},
        {"clean.xml", "<html><body>" + math("<mi>a</mi>") + math("<mi>b</mi>") + "</body></html>", {}},
        {"blocks.tex", "$a$ and $\\qqqunknown b$\n", {"blocks.tex #2: ", "\\qqqunknown"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        const fs::path file = root / r.file;
        write_file(file, r.text);
        alerts.seen.clear();
        CEqDocument doc(nullptr, &file);
        ASSERT_FALSE(doc.OpenFailed());
        ASSERT_FALSE(doc.AdditionalDocuments().empty());
        std::string notes;
        for (const auto& alert : alerts.seen) notes += alert.params[0] + "\n";
        EXPECT_EQ(notes.empty(), r.said.empty()) << notes;
        size_t at = 0;
        for (const std::string& s : r.said) {
            at = notes.find(s, at);
            ASSERT_NE(at, std::string::npos) << s << " in " << notes;
            at += s.size();
        }
        // The further element's equation holds nothing of the stray row.
        const std::string further = Qnf(*doc.AdditionalDocuments().back());
        EXPECT_EQ(further.find("\\C(l)"), std::string::npos) << further;
        EXPECT_EQ(further.find("\\C(bl)"), std::string::npos) << further;
    }
    o.mathMLOpenAllMathTags = mathML;
    o.texOpenAllBlocks = tex;
}

TEST_F(FurtherBlockWarningsTest, AFurtherMathElementThatCannotBeReadIsSaidAndTheNextOpen) {
    ImportExportOption& o = CPref::GetDefault()->options;
    const int mathML = o.mathMLOpenAllMathTags;
    o.mathMLOpenAllMathTags = 1;
    auto math = [](const std::string& inner) {
        return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + inner + "</math>\n";
    };
    const fs::path file = root / "broken.xml";
    write_file(file, "<html><body>" + math("<mi>a</mi>") + math("<mfrac><mi>b</mi></mfrac>") + math("<mi>c</mi>") +
                         "</body></html>");
    alerts.seen.clear();
    CEqDocument doc(nullptr, &file);
    ASSERT_FALSE(doc.OpenFailed());
    ASSERT_EQ(doc.AdditionalDocuments().size(), 1u);
    EXPECT_EQ(doc.AdditionalDocuments()[0]->GetTitle(), "broken.xml #3");
    EXPECT_NE(Qnf(*doc.AdditionalDocuments()[0]).find("\\C(c)"), std::string::npos);
    ASSERT_EQ(alerts.seen.size(), 1u);
    const std::string& note = alerts.seen[0].params[0];
    EXPECT_NE(note.find("broken.xml #2 could not be read"), std::string::npos) << note;
    EXPECT_EQ(note.find("CMl"), std::string::npos) << note;
    o.mathMLOpenAllMathTags = mathML;
}

} // namespace
