// A document in its window: typed by keys, saved, closed and opened again
// gives the same file byte for byte; the window follows the document's
// modified state and closes with it.
#include "app/CEqPref.h"
#include "app/CPref.h"
#include "document/CEqDocument.h"
#include "document/CFileInspector.h"
#include "document/DocumentShell.h"
#include "model/ModelHooks.h"
#include "tests/document_ui/DocumentUiSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class DocumentWindow : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        dut::makeWindow()->DoClose(); // the framework's classes
        qntest::ProcessEvents();
        root = fs::temp_directory_path() / ("qn_docui_" + std::to_string(::getpid()));
        fs::create_directories(root);
        CEqPref::sAutoRecoveryON = 0;
        // The writer's save date is fixed, so that two saves compare.
        qn_model::hooks().localTime = [](int& mo, int& d, int& y, int& h, int& mi, int& s) {
            mo = 3, d = 5, y = 2012, h = 9, mi = 7, s = 30;
        };
        InstallDocumentShell();
    }
    void TearDown() override {
        qn_model::hooks().localTime = nullptr;
        CEqPref::sAutoRecoveryON = 1;
        qntest::ProcessEvents();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

TEST_F(DocumentWindow, TypedSavedClosedReopenedByteForByte) {
    CEqDocument* doc = CEqDocument::MakeWindowed(nullptr, nullptr);
    CEqFrameWnd* w = ::DocumentWindow(*doc);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetEditor(), doc->GetEditor());
    QWidget* v = dut::viewWidget(*w);
    QTest::keyClicks(v, "y");
    QTest::keyClick(v, 'h', Qt::ControlModifier);
    QTest::keyClicks(v, "n");
    QTest::keyClick(v, Qt::Key_Right);
    QTest::keyClicks(v, "=");
    QTest::keyClick(v, 'f', Qt::ControlModifier);
    QTest::keyClicks(v, "1");
    QTest::keyClick(v, Qt::Key_Tab);
    QTest::keyClicks(v, "k");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(w->IsModified());
    const std::string typed = dut::content(*w);

    const fs::path file = root / "typed.qnf";
    ASSERT_TRUE(doc->DoAESave(file, doc_types::kQNFF, true));
    const std::string saved = readFile(file);
    ASSERT_FALSE(saved.empty());
    w->ProcessCommand(cmd_Close);
    qntest::ProcessEvents();
    EXPECT_EQ(std::count(CEqDocument::AllDocuments().begin(), CEqDocument::AllDocuments().end(), doc), 0);

    CEqDocument* again = CEqDocument::MakeWindowed(nullptr, &file);
    CEqFrameWnd* w2 = ::DocumentWindow(*again);
    ASSERT_NE(w2, nullptr);
    EXPECT_EQ(dut::content(*w2), typed);
    EXPECT_FALSE(w2->IsModified());
    const fs::path copy = root / "again.qnf";
    ASSERT_TRUE(again->DoAESave(copy, doc_types::kQNFF, true));
    EXPECT_EQ(readFile(copy), saved);
    w2->ProcessCommand(cmd_Close);
    qntest::ProcessEvents();
}

// The windowed documents whose title begins with `name`, by title.
std::map<std::string, CEqDocument*> windowedDocuments(const std::string& name) {
    std::map<std::string, CEqDocument*> out;
    for (CEqDocument* d : CEqDocument::AllDocuments())
        if (d->GetWindow() && d->GetTitle().rfind(name, 0) == 0) out[d->GetTitle()] = d;
    return out;
}

TEST_F(DocumentWindow, EveryBlockOfAFileOpensInAWindowOfItsOwn) {
    auto math = [](const std::string& id) {
        return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>" + id + "</mi></math>\n";
    };
    std::ofstream(root / "two.xml") << "<html><body>" << math("a") << math("b") << "</body></html>";
    std::ofstream(root / "three.tex") << "$a$ and $b$ and $c$\n";
    ImportExportOption& o = CPref::GetDefault()->options;
    struct Row {
        const char* file;
        bool openAll;
        std::vector<std::string> titles; // the windows, the first block's first
        std::string lastBlock;           // a character of the last window's equation
    };
    const Row rows[] = {
        {"two.xml", true, {"two.xml", "two.xml #2"}, "\\C(b)"},
        {"three.tex", true, {"three.tex", "three.tex #2", "three.tex #3"}, "\\C(c)"},
        {"two.xml", false, {"two.xml"}, "\\C(a)"},
        {"three.tex", false, {"three.tex"}, "\\C(a)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.file) + (r.openAll ? " all blocks" : " first block"));
        o.mathMLOpenAllMathTags = o.texOpenAllBlocks = r.openAll ? 1 : 0;
        const fs::path file = root / r.file;
        CEqDocument* first = CEqDocument::MakeWindowed(nullptr, &file);
        qntest::ProcessEvents();
        const auto docs = windowedDocuments(r.file);
        std::vector<std::string> titles;
        for (const auto& [title, doc] : docs) titles.push_back(title);
        EXPECT_EQ(titles, r.titles);
        EXPECT_EQ(docs.begin()->second, first);
        CEqDocument* last = docs.rbegin()->second;
        EXPECT_NE(dut::content(*::DocumentWindow(*last)).find(r.lastBlock), std::string::npos);
        for (const auto& [title, doc] : docs) {
            EXPECT_FALSE(doc->IsModified()) << title;
            EXPECT_TRUE(doc->GetWindow()->IsVisible()) << title;
        }
        // The first window stays in front of the further blocks' windows.
        EXPECT_EQ(LWindow::FrontRegularWindow(), first->GetWindow());
        for (const auto& [title, doc] : docs) ::DocumentWindow(*doc)->ProcessCommand(cmd_Close);
        qntest::ProcessEvents();
        EXPECT_TRUE(windowedDocuments(r.file).empty());
    }
    o.mathMLOpenAllMathTags = o.texOpenAllBlocks = 1;
}

} // namespace
