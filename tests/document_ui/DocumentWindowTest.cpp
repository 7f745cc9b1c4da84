// A document in its window: typed by keys, saved, closed and opened again
// gives the same file byte for byte; the window follows the document's
// modified state and closes with it.
#include "app/CEqPref.h"
#include "app/CPref.h"
#include "app/DocumentFactory.h"
#include "app/UserDataFolder.h"
#include "document/CEqDocument.h"
#include "document/CFileInspector.h"
#include "document/CommandNumbers.h"
#include "document/DocumentShell.h"
#include "model/ModelHooks.h"
#include "platform/framework/UAnswerService.h"
#include "tests/document_ui/DocumentUiSupport.h"
#include "tests/document_ui/ScriptedAlerts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The pixels of the window's picture that its caret covers: erased, then
// drawn once more.
int caretPixels(CEqFrameWnd& w) {
    // Counts the pixels that differ between the picture without the caret and the picture with it,
    // so the result measures what the caret draws, not where it stands. The caret is left showing,
    // so a second call starts from the same state.
    CEqEdit* e = w.GetEditor();
    e->ed_hide_caret();
    const qn::graphics::Surface* image = w.GetView()->Drawing().image();
    // With no picture to compare, -1 is returned, a value that no real count can take and that
    // fails a check for more than zero.
    if (!image) return -1;
    std::vector<qn::graphics::Pixel> before;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) before.push_back(image->pixel(x, y));
    e->ed_show_caret();
    int changed = 0;
    // Both passes go row by row, so k meets the pixels in the order they were stored: in a picture
    // 10 wide, pixel (3, 2) is entry 23 both times. Changing one loop's order alone would compare
    // unrelated pixels.
    std::size_t k = 0;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) changed += image->pixel(x, y) != before[k++];
    return changed;
}

// Reads in binary mode, so that the carriage returns that end a QNF file's lines arrive unchanged.
// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Gives each test a scratch folder and a fixed state of the application's globals: recovery files
// off and the clock stopped. These globals outlive a test, so TearDown has to put them back.
class DocumentWindow : public ::testing::Test {
protected:
    void SetUp() override {
        qntest::QtApp();
        dut::makeWindow()->DoClose(); // the framework's classes
        qntest::ProcessEvents();
        // The process number in the name keeps test programs that run at the same time out of each
        // other's folder.
        root = fs::temp_directory_path() / ("qn_docui_" + std::to_string(::getpid()));
        fs::create_directories(root);
        CEqPref::sAutoRecoveryON = 0;
        // The writer's save date is fixed, so that two saves compare.
        qn_model::hooks().localTime = [](int& mo, int& d, int& y, int& h, int& mi, int& s) {
            // The comma expressions fill all six results in the parameters' order: month 3, day 5,
            // year 2012, then 09:07:30.
            mo = 3, d = 5, y = 2012, h = 9, mi = 7, s = 30;
        };
        dut::composeDocumentWindows();
    }
    void TearDown() override {
        qn_model::hooks().localTime = nullptr;
        CEqPref::sAutoRecoveryON = 1;
        qntest::ProcessEvents();
        // With an error code passed in, a folder that cannot be removed does not throw out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

TEST_F(DocumentWindow, TypedSavedClosedReopenedByteForByte) {
    CEqDocument* doc = CEqDocument::MakeWindowed(nullptr, nullptr);
    // The leading :: is needed in this namespace: the plain name DocumentWindow means the fixture
    // class here, not the function that finds a document's window.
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
    // Taken while the window still exists. It is later compared only with the content after
    // reopening, so the test does not depend on what each shortcut inserts.
    const std::string typed = dut::content(*w);

    const fs::path file = root / "typed.qnf";
    // Read before the save, because the file carries the title that the document had when the save
    // began.
    const std::string doc_title = doc->GetTitle();
    ASSERT_TRUE(doc->DoAESave(file, doc_types::kQNFF, true));
    const std::string saved = readFile(file);
    ASSERT_FALSE(saved.empty());
    w->ProcessCommand(cmd_Close);
    qntest::ProcessEvents();
    // After the close, doc serves only as an address to look for in the list; it must not be
    // dereferenced any more.
    EXPECT_EQ(std::count(CEqDocument::AllDocuments().begin(), CEqDocument::AllDocuments().end(), doc), 0);

    CEqDocument* again = CEqDocument::MakeWindowed(nullptr, &file);
    CEqFrameWnd* w2 = ::DocumentWindow(*again);
    ASSERT_NE(w2, nullptr);
    EXPECT_EQ(dut::content(*w2), typed);
    EXPECT_FALSE(w2->IsModified());
    const fs::path copy = root / "again.qnf";
    ASSERT_TRUE(again->DoAESave(copy, doc_types::kQNFF, true));
    // The same bytes but for the title, which names the document as it was
    // saved: untitled first, then under its file's name.
    std::string expected = saved;
    const std::string untitled = "\\TITLE(" + doc_title + ")";
    // Guards the replace below, which would throw if the title were not found and the position
    // were npos.
    ASSERT_NE(expected.find(untitled), std::string::npos);
    // The second save goes to again.qnf, yet its title is typed.qnf: the reopened document still
    // has the name of the file it was read from when it is written.
    expected.replace(expected.find(untitled), untitled.size(), "\\TITLE(typed.qnf)");
    EXPECT_EQ(readFile(copy), expected);
    w2->ProcessCommand(cmd_Close);
    qntest::ProcessEvents();
}

// The windowed documents whose title begins with `name`, by title.
std::map<std::string, CEqDocument*> windowedDocuments(const std::string& name) {
    // The map sorts by title, and a title sorts before its own extensions, so "two.xml" comes
    // ahead of "two.xml #2". Callers rely on this to take the first entry as the first block and
    // the last entry as the last block; it holds up to "#9", since "#10" would sort before "#2".
    std::map<std::string, CEqDocument*> out;
    // rfind with start 0 can match only at the very beginning, which makes it a prefix test.
    // Documents without a window are passed over.
    for (CEqDocument* d : CEqDocument::AllDocuments())
        if (d->GetWindow() && d->GetTitle().rfind(name, 0) == 0) out[d->GetTitle()] = d;
    return out;
}

TEST_F(DocumentWindow, EveryBlockOfAFileOpensInAWindowOfItsOwn) {
    auto math = [](const std::string& id) {
        return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>" + id + "</mi></math>\n";
    };
    // The stream is a temporary that is destroyed at the end of the statement, so the file is
    // complete on disk before anything opens it.
    std::ofstream(root / "two.xml") << "<html><body>" << math("a") << math("b") << "</body></html>";
    std::ofstream(root / "three.tex") << "$a$ and $b$ and $c$\n";
    // A reference to the application's own default options, not a copy: what the rows set here
    // stays in force until the last line of the test sets both options to 1.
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
        // Both formats' options are set together, so a row needs no word on which of them its file
        // obeys.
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
        // The loop runs over a map collected earlier, so documents leaving the application's list
        // do not disturb it. The windows must be gone before the next row, because rows share file
        // names and leftovers would be counted again.
        for (const auto& [title, doc] : docs) ::DocumentWindow(*doc)->ProcessCommand(cmd_Close);
        qntest::ProcessEvents();
        EXPECT_TRUE(windowedDocuments(r.file).empty());
    }
    o.mathMLOpenAllMathTags = o.texOpenAllBlocks = 1;
}

// A file imported into a window (File > Import MathML) opens its further
// math elements as documents of the application too, beside the first
// element's document: closing the first element's window leaves them open.
TEST_F(DocumentWindow, FurtherBlocksOfAFileImportedIntoAWindowAreDocumentsOfTheApplication) {
    auto math = [](const std::string& id) {
        return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>" + id + "</mi></math>\n";
    };
    std::ofstream(root / "pair.xml") << "<html><body>" << math("a") << math("b") << "</body></html>";
    CPref::GetDefault()->options.mathMLOpenAllMathTags = 1;
    CEqDocument* front = CEqDocument::MakeWindowed(nullptr, nullptr);
    ASSERT_TRUE(front && front->GetWindow());
    {
        ScriptedAnswers script;
        // The answer is queued before the command is sent, as the command asks for its file while
        // it runs.
        script.PushFileAnswer(FileChooserAnswer{root / "pair.xml", {}});
        ASSERT_TRUE(front->ObeyCommand(cmd_ImportMathML, nullptr));
    }
    qntest::ProcessEvents();
    auto docs = windowedDocuments("pair.xml");
    // The front document is not among the two: its title does not begin with the file's name, and
    // it is closed separately at the end.
    ASSERT_EQ(docs.size(), 2u);
    CEqDocument* first = docs["pair.xml"];
    CEqDocument* second = docs["pair.xml #2"];
    // Indexing the map with a missing title would insert a null pointer, so both are checked
    // before use.
    ASSERT_TRUE(first && second);
    // The same super commander for all three documents means that they stand side by side in the
    // chain of command, none of them beneath another.
    EXPECT_EQ(second->GetSuperCommander(), front->GetSuperCommander());
    EXPECT_EQ(second->GetSuperCommander(), first->GetSuperCommander());
    EXPECT_NE(dut::content(*::DocumentWindow(*second)).find("\\C(b)"), std::string::npos);
    ::DocumentWindow(*first)->ProcessCommand(cmd_Close);
    qntest::ProcessEvents();
    // Collected afresh, since the earlier map still holds the pointer of the document just closed.
    docs = windowedDocuments("pair.xml");
    ASSERT_EQ(docs.count("pair.xml #2"), 1u) << "the further block's window closed with the first's";
    EXPECT_TRUE(docs["pair.xml #2"]->GetWindow()->IsVisible());
    for (const auto& [title, doc] : docs) ::DocumentWindow(*doc)->ProcessCommand(cmd_Close);
    // Marked clean first, so that the close has no unsaved changes to ask about.
    front->MarkClean();
    ::DocumentWindow(*front)->ProcessCommand(cmd_Close);
    qntest::ProcessEvents();
    EXPECT_TRUE(windowedDocuments("pair.xml").empty());
}

TEST_F(DocumentWindow, EveryWindowBlinksFromItsFirstActivationAndFollowsShowCursor) {
    CEqDocument* first = CEqDocument::MakeWindowed(nullptr, nullptr);
    CEqDocument* second = CEqDocument::MakeWindowed(nullptr, nullptr);
    CEqFrameWnd* a = ::DocumentWindow(*first);
    CEqFrameWnd* b = ::DocumentWindow(*second);
    ASSERT_TRUE(a && b);
    // The command below toggles the setting, so the checks of false and then true hold only if it
    // starts out on.
    ASSERT_TRUE(CEqPref::sShowCursor);
    for (CEqFrameWnd* w : {a, b}) {
        QTest::keyClicks(dut::viewWidget(*w), "x");
        // The window system brings the new window to the front.
        w->ActivateSelf();
        EXPECT_TRUE(w->GetView()->IsActiveView());
        EXPECT_TRUE(w->GetView()->IsIdling()) << "the caret blinks (and hides) on idle from the first activation";
    }
    qntest::ProcessEvents();
    // View > Show Caret used in one window reaches the caret of the other.
    const int underlined = caretPixels(*b);
    // The command goes to one window and the pixels are counted in the other, which shows that the
    // shared setting takes effect beyond the window that changed it.
    a->ProcessCommand(cmd_ShowCursor);
    EXPECT_FALSE(CEqPref::sShowCursor);
    const int bare = caretPixels(*b);
    a->ProcessCommand(cmd_ShowCursor);
    EXPECT_TRUE(CEqPref::sShowCursor);
    EXPECT_GT(bare, 0) << "the caret line is drawn after an edit";
    EXPECT_GT(underlined, bare) << "the other window's caret keeps the box's underline";
    // If the caret line covered 20 pixels and the underline 12 more, the three counts would be 32,
    // 20 and 32: the second toggle has to restore exactly the first picture.
    EXPECT_EQ(caretPixels(*b), underlined);
    for (CEqDocument* d : {first, second}) {
        d->MarkClean();
        ::DocumentWindow(*d)->ProcessCommand(cmd_Close);
    }
    qntest::ProcessEvents();
}

TEST_F(DocumentWindow, AFileThatCannotBeReadIsSaidOnceAndOpensNothing) {
    const fs::path folder = root / "a folder";
    fs::create_directories(folder);
    struct Case {
        fs::path file;
        const char* said;
    };
    // A missing file, a file in a missing folder, and a path that exists but is a folder; the
    // first two must be reported in the same words.
    const Case cases[] = {
        {root / "missing.qnf", "does not exist"},
        {root / "missing" / "deeper.qnf", "does not exist"},
        {folder, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        const std::size_t documents = CEqDocument::AllDocuments().size();
        // Made anew for each case, so that seen holds the alerts of this one attempt.
        dut::ScriptedAlerts alerts;
        EXPECT_FALSE(GetDocumentFactory().open(c.file, false, nullptr));
        // An assertion, not an expectation, because the next lines read the first entry.
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_NE(alerts.seen[0].params[0].find(c.file.string()), std::string::npos) << alerts.seen[0].params[0];
        EXPECT_NE(alerts.seen[0].params[0].find(c.said), std::string::npos) << alerts.seen[0].params[0];
        EXPECT_EQ(CEqDocument::AllDocuments().size(), documents) << "no stray untitled document";
    }
}

// A file that is read but does not open as an equation (a picture without
// the program's data, a text its format's reader refuses) is said once, in
// words that name no function of the program, and leaves no window behind.
TEST_F(DocumentWindow, AFileThatDoesNotOpenIsSaidOnceAndLeavesNoWindow) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* said; // a piece of the one alert
    };
    // The picture's header is given with its length of 8, as a plain literal would end at its
    // first zero byte. The character reference D800 is a surrogate, which XML does not allow as a
    // character.
    const Case cases[] = {
        {"picture.tif", std::string("II*\0\x08\0\0\0", 8) + std::string(200, '\x01'), "could not be opened"},
        {"damaged.qnf", "this is not an equation", "could not be opened"},
        {"broken.mml", "<math><mi>&#xD800;</mi></math>", "Error while Importing"},
        {"control.amath", "x\x01y", "Error while Importing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = root / c.name;
        {
            // The inner block closes the stream, so the bytes are written out before the factory
            // opens the file.
            std::ofstream f(file, std::ios::binary);
            f << c.bytes;
        }
        const std::size_t documents = CEqDocument::AllDocuments().size();
        const std::size_t windows = LWindow::WindowOrder().size();
        dut::ScriptedAlerts alerts;
        EXPECT_FALSE(GetDocumentFactory().open(file, false, nullptr));
        qntest::ProcessEvents();
        ASSERT_EQ(alerts.seen.size(), 1u);
        const std::string& text = alerts.seen[0].params[0];
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        // A qualified C++ name such as Class::Method contains "::", so its absence shows that no
        // such name reached the user.
        EXPECT_EQ(text.find("::"), std::string::npos) << text;
        EXPECT_EQ(CEqDocument::AllDocuments().size(), documents) << "no stray untitled document";
        EXPECT_EQ(LWindow::WindowOrder().size(), windows) << "no stray window";
    }
}

// File > Import MathML of a file its reader refuses: one alert, and no
// empty window is left for it.
TEST_F(DocumentWindow, AMathMLImportThatFailsLeavesNoWindow) {
    std::ofstream(root / "broken.xml") << "<math><mi>&#xD800;</mi></math>";
    CEqDocument* front = CEqDocument::MakeWindowed(nullptr, nullptr);
    ASSERT_TRUE(front && front->GetWindow());
    // Counted after the front document is made, so the baseline includes it and an unchanged count
    // means that the import added nothing.
    const std::size_t documents = CEqDocument::AllDocuments().size();
    const std::size_t windows = LWindow::WindowOrder().size();
    {
        dut::ScriptedAlerts alerts;
        ScriptedAnswers script;
        script.PushFileAnswer(FileChooserAnswer{root / "broken.xml", {}});
        EXPECT_FALSE(front->ObeyCommand(cmd_ImportMathML, nullptr));
        qntest::ProcessEvents();
        ASSERT_EQ(alerts.seen.size(), 1u);
        const std::string& text = alerts.seen[0].params[0];
        EXPECT_NE(text.find("Error while Importing"), std::string::npos) << text;
    }
    EXPECT_EQ(CEqDocument::AllDocuments().size(), documents);
    EXPECT_EQ(LWindow::WindowOrder().size(), windows);
    front->MarkClean();
    ::DocumentWindow(*front)->ProcessCommand(cmd_Close);
    qntest::ProcessEvents();
}

TEST_F(DocumentWindow, ARecoveryFileFollowsItsWindowAndTheWindowComesBackThere) {
    const fs::path saved = g_qnUserDataPath;
    // Moved below the scratch folder, so that what is kept under this path during the test is
    // removed with it.
    g_qnUserDataPath = root / "userdata";
    CEqPref::sAutoRecoveryON = 1;
    // With both remembered-place settings off, the restored frame can come only from the recovery
    // file.
    CEqPref::sRemberWinLoc = 0;
    CEqPref::sRemberWinSize = 0;
    CEqDocument* doc = CEqDocument::MakeWindowed(nullptr, nullptr);
    CEqFrameWnd* w = ::DocumentWindow(*doc);
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(dut::viewWidget(*w), "ab");
    CEqDocument::SaveAllAutoRecoveryFiles(0);
    ASSERT_TRUE(doc->GetRecoveryFile());
    const fs::path file = doc->GetRecoveryFile()->GetPath();
    // Reads the file again at each call and returns the entry from its backslash to the closing
    // bracket, or an empty string if there is none.
    auto winloc = [&] {
        const std::string text = readFile(file);
        const size_t at = text.find("\\WINLOC(");
        return at == std::string::npos ? std::string() : text.substr(at, text.find(')', at) - at + 1);
    };
    // Writes top, left, bottom, right. The far edges are computed as start plus size, because
    // QRect's own bottom() and right() are one less: a frame at left 500, top 300, sized 640 by
    // 260, gives 300,500,560,1140.
    auto named = [](const QRect& r) {
        return "\\WINLOC(" + std::to_string(r.top()) + "," + std::to_string(r.left()) + "," +
               std::to_string(r.top() + r.height()) + "," + std::to_string(r.left() + r.width()) + ")";
    };
    EXPECT_EQ(winloc(), named(w->GetGlobalBounds()));
    // Moved and sized, not changed: the file names the new frame at the next idle pass.
    w->DoSetBounds(QRect(500, 300, 640, 260));
    qntest::ProcessEvents();
    // The frame is read back and not assumed to equal the request, as the window system may place
    // the window differently.
    const QRect moved = w->GetGlobalBounds();
    CEqDocument::SaveAllAutoRecoveryFiles(0);
    EXPECT_EQ(winloc(), named(moved));

    // A crash: the file is what is left.  The window comes back with its
    // content where it was, whatever the remembered-place settings say.
    const fs::path left = root / "left.qnf";
    // Recovery is made from a copy, so it does not matter what closing the document does to its
    // own recovery file.
    fs::copy_file(file, left);
    doc->AttemptClose(false);
    qntest::ProcessEvents();
    const auto back = CEqDocument::MakeRecovered(nullptr, left);
    ASSERT_TRUE(back);
    // Relies on a new document being added at the end of the list.
    CEqDocument* recovered = CEqDocument::AllDocuments().back();
    ASSERT_NE(recovered->GetWindow(), nullptr);
    qntest::ProcessEvents();
    EXPECT_EQ(recovered->GetWindow()->GetGlobalBounds(), moved);
    recovered->AttemptClose(false);
    qntest::ProcessEvents();
    CEqPref::sAutoRecoveryON = 0;
    g_qnUserDataPath = saved;
}

} // namespace
