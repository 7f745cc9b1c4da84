// Save As naming with a fixed clock, the Save As flow through scripted
// answers, recovery file names and recovery saves, and files with several
// TeX blocks.
#include "DocumentFixture.h"

#include "app/ImportExportOptionsHook.h"
#include "app/RecoveryFileLock.h"
#include "document/SaveAsDialog.h"
#include "document/SaveAsNames.h"

#include <limits>
#include <set>

using namespace doctest;
using namespace doc_types;

namespace {

// Years count from 1900 and months from 0 in std::tm, so 2012, 3 is stored as 112 and 2. Nothing
// normalises the result: weekday, day of the year and the daylight flag stay zero, so only
// patterns built from the six fields set here have a meaningful result.
std::tm fixed_time(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(SaveAsNames, PlaceholdersWithAFixedClock) {
    const std::tm t = fixed_time(2012, 3, 5, 9, 7, 4);
    struct Case {
        const char* pattern;
        int counter;
        const char* expected;
    };
    // Letter case matters: {M} is the month and {m} the minute. A bare letter prints 9, the same
    // letter with 2 prints 09, and {#3} pads counter 7 to 007.
    const Case cases[] = {
        {"{DOCNAME} {Y}{M2}{D2}-{#3}", 7, "Untitled 1 20120305-007"},
        {"{Y2}-{M}-{D}", 1, "12-3-5"},
        {"{H}:{H2}:{m}:{m2}:{S}:{S2}", 1, "9:09:7:07:4:04"},
        {"n{#}", 42, "n42"},
        {"n{#5}", 42, "n00042"},
        {"n{#12}x{#3}", 42, "n{#12}x{#3}"}, // a wider width stays, and ends the filling in
        {"{DOCNAME}", 1, "Untitled 1"},
    };
    // The pattern is streamed into the failure message because the rows share one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(save_as::ExpandNamePattern(c.pattern, "Untitled 1", t, c.counter), c.expected) << c.pattern;
    // The document's name is taken literally, never as placeholders.
    EXPECT_EQ(save_as::ExpandNamePattern("{DOCNAME}-{Y}", "{Y}", t, 1), "{Y}-2012");
    EXPECT_EQ(save_as::ExpandNamePattern("{Y2}", "", fixed_time(1999, 1, 1, 0, 0, 0), 1), "00");
}

TEST(SaveAsNames, ExtensionsCountersAndFormats) {
    // Only tails of a plausible length count as an extension. With the dot, ".qnf" has 4
    // characters and ".formula" 8, and both are replaced, while ".b" with 2 and ".toolongtail"
    // with 12 are kept as part of the name.
    EXPECT_EQ(save_as::StripExtension("formula.qnf"), "formula");
    EXPECT_EQ(save_as::SwapExtension("formula.eps", ".png"), "formula.png");
    EXPECT_EQ(save_as::SwapExtension("my.formula", ".png"), "my.png"); // a tail of 8
    EXPECT_EQ(save_as::SwapExtension("a.toolongtail", ".png"), "a.toolongtail.png");
    EXPECT_EQ(save_as::SwapExtension("a.b", ".png"), "a.b.png");
    // The counter runs from 1 to 99999; one outside that range starts again at 1.
    const std::pair<int32_t, int32_t> counters[] = {{7, 8},   {99998, 99999}, {99999, 1},
                                                    {-3, 1},  {0, 1},         {std::numeric_limits<int32_t>::max(), 1},
                                                    {100000, 1}};
    // The largest int32_t row needs the range check to come before the increment, since adding 1
    // to it first would overflow a signed integer.
    for (auto [counter, next] : counters) EXPECT_EQ(save_as::NextCounter(counter), next) << counter;
    // For MathML the flag picks between two extensions, and a type without a known extension gives
    // an empty string, not a default one.
    EXPECT_EQ(file_formats::WrittenExtension(kMML, true), ".html");
    EXPECT_EQ(file_formats::WrittenExtension(kMML, false), ".xml");
    EXPECT_EQ(file_formats::WrittenExtension(kSPCH, false), ".mathtxt");
    EXPECT_EQ(file_formats::WrittenExtension(qn_fourcc("WALP"), false), "");
    // Item numbers and formats are mapped in both directions here. Item 9 holds no format and
    // falls back to QNF, EPS owns items 5 and 6 with the second argument choosing between them,
    // and an unknown type falls back to item 1.
    EXPECT_EQ(save_as::FormatOfItem(10).type, kPNGf);
    EXPECT_EQ(save_as::FormatOfItem(9).type, kQNFF); // a separator
    EXPECT_EQ(save_as::ItemOfType(kEPSF, 2), 6);
    EXPECT_EQ(save_as::ItemOfType(kEPSF, 1), 5);
    EXPECT_EQ(save_as::ItemOfType(kPICT, 1), 4);
    EXPECT_EQ(save_as::ItemOfType(qn_fourcc("WALP"), 1), 1);
}

TEST(SaveAsNames, PathComponentsAreSanitised) {
    // A refused component comes back as an empty optional. value_or("") turns an unexpected
    // refusal into an ordinary mismatch, so the remaining checks still run.
    EXPECT_EQ(save_as::SanitizeComponent("a/b").value_or(""), "a_b");
    EXPECT_FALSE(save_as::SanitizeComponent("..").has_value());
    EXPECT_FALSE(save_as::SanitizeComponent(".").has_value());
    EXPECT_FALSE(save_as::SanitizeComponent("").has_value());
    const std::tm t = fixed_time(2012, 3, 5, 9, 7, 4);
    save_as::Folders f;
    f.home = "/home/u";
    f.desktop = "/home/u/Desktop";
    f.documents = "/home/u/Documents";
    // Without a document file, {DOCDIR} is the desktop.
    EXPECT_EQ(save_as::ExpandFolderPattern("{DOCDIR}/Export", "x", t, f).value_or(""), "/home/u/Desktop/Export");
    // Setting the document file changes what the folder placeholders start from: /data/eq/a.qnf
    // lies in /data/eq, whose parent is /data, and {Y} then adds 2012.
    f.documentFile = "/data/eq/a.qnf";
    EXPECT_EQ(save_as::ExpandFolderPattern("{DOCPARENTDIR}/{Y}", "x", t, f).value_or(""), "/data/2012");
    // A document name cannot climb out of the folder.
    EXPECT_EQ(save_as::ExpandFolderPattern("{DOCUMENTS}/{DOCNAME}", "../../etc", t, f).value_or(""),
              "/home/u/Documents/.._.._etc");
    // A document called ".." has no separator to replace and would still mean the parent folder,
    // so it becomes "_" and the expansion goes on.
    EXPECT_EQ(save_as::ExpandFolderPattern("{DOCUMENTS}/{DOCNAME}", "..", t, f).value_or(""), "/home/u/Documents/_");
    // Dots written in the pattern itself are treated more strictly than dots from a document name:
    // the whole pattern is refused, as is one that does not lead to an absolute path.
    EXPECT_FALSE(save_as::ExpandFolderPattern("{USERHOME}/../x", "a", t, f).has_value());
    EXPECT_FALSE(save_as::ExpandFolderPattern("relative/{Y}", "a", t, f).has_value());
}

class SaveAsFlowTest : public DocumentTest {};

TEST_F(SaveAsFlowTest, PatternNameCounterAndChosenFormat) {
    // The three preferences must be set before the dialog is asked for a name: the first switches
    // from the default name to the pattern, the others supply the pattern and its counter.
    CPref::GetDefault()->saveAsNameUseDefault = 0;
    CPref::GetDefault()->saveAsNameFormat = "{DOCNAME} {Y}{M2}{D2}-{#3}";
    CPref::GetDefault()->saveAsNameNextValue = 7;
    CEqDocument doc;
    Type(doc, "w");
    SaveAsDialog dialog(doc, kPNGf);
    EXPECT_EQ(dialog.ProposedName(true), doc.GetTitle() + " 20120305-007.png");

    ScriptedAnswers answers;
    // The loop below adds a comparison result to filterIndex: 1 for an item that maps back to its
    // own number, 0 for a separator. Item 9 comes back as the QNF entry, so it is not counted,
    // because filters exist only for real formats.
    FileChooserAnswer a;
    a.path = root / "chosen.png";
    // The PNG filter (the dialog starts on the document's QNF, the first
    // filter, so the filters are not rotated): the formats' rows before PNG's.
    for (int item = 1; item < save_as::ItemOfType(kPNGf, 1); ++item)
        a.filterIndex += save_as::FormatOfItem(item).item == item;
    answers.PushFileAnswer(a);
    fs::path chosen;
    // The path is read only after success, hence ASSERT. The answer has to be queued before this
    // call, which consumes it.
    ASSERT_TRUE(doc.AskSaveAs(&chosen));
    EXPECT_EQ(chosen, root / "chosen.png");
    EXPECT_EQ(doc.GetFileType(), kPNGf) << "the format chosen in the chooser";
    ASSERT_EQ(answers.fileRequests.size(), 1u);
    // The counter moves from 7 to 8 once for the whole flow, so proposing a name above did not use
    // up a number.
    EXPECT_EQ(CPref::GetDefault()->saveAsNameNextValue, 8);
    EXPECT_TRUE(doc.IsSpecified());
    EXPECT_EQ(doc.GetTitle(), "chosen.png");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(SaveAsFlowTest, TheOptionsButtonOpensTheFoldersPanelAndSavesOnOk) {
    std::vector<std::pair<int, bool>> opened;
    // The runner replaces the real options panel, records its arguments and returns true as if OK
    // had been pressed.
    SetImportExportOptionsRunner([&](int panel, bool save) {
        opened.emplace_back(panel, save);
        return true;
    });
    SaveAsDialog::OpenOptions();
    // The runner holds a reference to the local vector, so it has to be removed before the test
    // returns.
    SetImportExportOptionsRunner(nullptr);
    EXPECT_EQ(opened, (std::vector<std::pair<int, bool>>{{kOptionsFoldersPanel, true}}));
}

TEST_F(SaveAsFlowTest, CancelAndUnsafeNamesWriteNothing) {
    CEqDocument doc;
    Type(doc, "v");
    ScriptedAnswers answers;
    // An empty answer stands for a cancelled chooser.
    answers.PushFileAnswer(std::nullopt);
    EXPECT_FALSE(doc.AskSaveAs());
    FileChooserAnswer a;
    // The parent folder is never created, so this save fails after a path was chosen, unlike the
    // cancel above. Both must leave the document modified and without a file.
    a.path = root / "missing-folder" / "x.qnf";
    answers.PushFileAnswer(a);
    EXPECT_FALSE(doc.AskSaveAs());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.IsSpecified());
}

class RecoveryTest : public DocumentTest {
protected:
    // Runs before each test of this suite, so a test that switches the static setting off does not
    // affect the next one here.
    void SetUp() override {
        DocumentTest::SetUp();
        CEqPref::sAutoRecoveryON = 1;
    }
};

// The name is month and day, hour and minute, then a short tail from the tick count. 2055 gives 7,
// which is 2055 less 2048, 1234 keeps its first three digits, and 99 is not padded. The year does
// not appear.
TEST_F(RecoveryTest, Names) {
    EXPECT_EQ(CEqDocument::MakeAutoRecoveryFileName(fixed_time(2026, 1, 3, 9, 5, 0), 1234), "0103-0905-123.qnf");
    EXPECT_EQ(CEqDocument::MakeAutoRecoveryFileName(fixed_time(2026, 12, 31, 23, 59, 0), 2048 + 7), "1231-2359-7.qnf");
    EXPECT_EQ(CEqDocument::MakeAutoRecoveryFileName(fixed_time(2026, 1, 1, 0, 0, 0), 99), "0101-0000-99.qnf");
}

TEST_F(RecoveryTest, EveryChangedDocumentIsWrittenAndFilesGoWithTheirDocuments) {
    fs::path firstFile;
    {
        // The inner scope ends the documents' lives before the final checks, which look at what
        // their destruction leaves on disk.
        CEqDocument a, b, c;
        // A file is made by its first write: nothing stands in the folder
        // for a document never changed (a crash leaves no empty files).
        EXPECT_FALSE(a.GetRecoveryFile() || b.GetRecoveryFile() || c.GetRecoveryFile());
        Type(a, "a");
        Type(b, "b");
        // 600 ticks pass, more than the 500 given to the save call, so the changed documents are
        // due.
        ticks += 600;
        CEqDocument::SaveAllAutoRecoveryFiles(500);
        ASSERT_TRUE(a.GetRecoveryFile() && b.GetRecoveryFile());
        // Same minute, same ticks: the names still differ.
        EXPECT_NE(a.GetRecoveryFile()->GetPath(), b.GetRecoveryFile()->GetPath());
        firstFile = a.GetRecoveryFile()->GetPath();
        EXPECT_EQ(read_file(a.GetRecoveryFile()->GetPath()), OwnQnf(a));
        EXPECT_EQ(read_file(b.GetRecoveryFile()->GetPath()), OwnQnf(b)) << "not only the front document";
        EXPECT_FALSE(c.GetRecoveryFile()) << "an unchanged document writes nothing";
        // Each file with its lock file, held while its document keeps it.
        std::set<fs::path> inFolder;
        // The listing is compared as a whole set, so a stray file, such as an empty one for c,
        // fails the test as surely as a missing lock file.
        for (const auto& e : fs::directory_iterator(CEqDocument::AutoRecoveryFolder())) inFolder.insert(e.path());
        const fs::path bFile = b.GetRecoveryFile()->GetPath();
        EXPECT_EQ(inFolder, (std::set<fs::path>{firstFile, RecoveryFileLock::LockFileOf(firstFile), bFile,
                                                RecoveryFileLock::LockFileOf(bFile)}));
        // A successful recovery write clears the recovery flag but not the modified state; the two
        // are tracked separately.
        EXPECT_FALSE(a.GetEditor()->m_EdFlags & ED_FLAG_RECOVERY);
        EXPECT_TRUE(a.IsModified()) << "the recovery save is no save";
    }
    EXPECT_FALSE(fs::exists(firstFile));
    // The lock files must be gone as well, while the folder itself stays: fs::is_empty throws for
    // a path that does not exist.
    EXPECT_TRUE(fs::is_empty(CEqDocument::AutoRecoveryFolder()));
}

TEST_F(RecoveryTest, FailedWriteKeepsTheChangeFlagAndIsReported) {
    CEqDocument doc;
    Type(doc, "q");
    // The folder is replaced by a plain file: no recovery file can be made.
    const fs::path folder = CEqDocument::AutoRecoveryFolder();
    fs::remove_all(folder);
    write_file(folder, "not a folder");
    alerts.seen.clear();
    EXPECT_FALSE(doc.SaveAutoRecoveryFile());
    EXPECT_FALSE(doc.GetRecoveryFile());
    // The flag is what marks the change as still unwritten, so a failed save must leave it set for
    // a later attempt.
    EXPECT_TRUE(doc.GetEditor()->m_EdFlags & ED_FLAG_RECOVERY);
    EXPECT_EQ(alerts.seen.size(), 1u);
    // Once the folder can be made again, the next save writes a new file.
    fs::remove(folder);
    // The test only removes the plain file, so the save has to create the folder again itself.
    EXPECT_TRUE(doc.SaveAutoRecoveryFile());
    ASSERT_TRUE(doc.GetRecoveryFile());
    EXPECT_EQ(read_file(doc.GetRecoveryFile()->GetPath()), OwnQnf(doc));
    // Still one alert, the one from the failure: the successful save adds none.
    EXPECT_EQ(alerts.seen.size(), 1u);
}

TEST_F(RecoveryTest, EachRecoveryFileNamesItsOwnDocumentWhateverWindowIsInFront) {
    auto& h = qn_model::hooks();
    // The hooks are shared by the whole program, so the originals are kept and put back at the
    // end.
    const auto frontTitle = h.frontWindowTitle;
    const auto frontFrame = h.frontWindowFrame;
    // Both hooks return values no document here has. If the writer asked the front window instead
    // of the document, the text would contain "Front window" or \WINLOC(1,2,3,4).
    h.frontWindowTitle = [] { return std::optional<std::string>("Front window"); };
    h.frontWindowFrame = [] { return std::optional<qn_model::ModelHooks::Frame>({1, 2, 3, 4}); };
    {
        CEqDocument a, b;
        // The titles must differ, or a file carrying the other document's title would pass the
        // check below.
        EXPECT_NE(a.GetTitle(), b.GetTitle());
        Type(a, "a");
        Type(b, "b");
        ticks += 600;
        CEqDocument::SaveAllAutoRecoveryFiles(500);
        for (CEqDocument* d : {&a, &b}) {
            ASSERT_TRUE(d->GetRecoveryFile());
            const std::string text = read_file(d->GetRecoveryFile()->GetPath());
            EXPECT_NE(text.find("\\TITLE(" + d->GetTitle() + ")"), std::string::npos) << text;
            EXPECT_EQ(text.find("Front window"), std::string::npos) << text;
            EXPECT_EQ(text.find("\\WINLOC(1,2,3,4)"), std::string::npos) << "a document without a window has no place";
        }
    }
    h.frontWindowTitle = frontTitle;
    h.frontWindowFrame = frontFrame;
}

TEST_F(RecoveryTest, ARecoveredDocumentStaysRecoverableUntilItIsSaved) {
    // Both settings are tried because a recovered document gets its recovery file even when
    // auto-recovery is off; only after a real save does the setting decide.
    for (const bool recoveryOn : {true, false}) {
        SCOPED_TRACE(recoveryOn ? "auto-recovery on" : "auto-recovery off since the crash");
        // What a crash left: the recovery text of "Untitled 2".
        const fs::path left = root / (recoveryOn ? "left-on.qnf" : "left-off.qnf");
        {
            CEqDocument before;
            before.SetTitle("Untitled 2");
            Type(before, "xy");
            write_file(left, OwnQnf(before));
        }
        // Set before the file is opened, so the recovered document lives its whole life under this
        // setting.
        CEqPref::sAutoRecoveryON = recoveryOn ? 1 : 0;
        CEqDocument doc(nullptr, &left);
        // Cuts the tie to the file it was read from: the document counts as modified and has no
        // file of its own, and its title comes from the saved text, not from the name
        // "left-on.qnf".
        doc.BecomeRecovered();
        EXPECT_TRUE(doc.IsRecovered());
        EXPECT_TRUE(doc.IsModified());
        EXPECT_FALSE(doc.IsSpecified());
        EXPECT_EQ(doc.GetTitle(), "Untitled 2");
        // Its own recovery file holds the work at once, under the same name
        // (no second "Recovered: " at the next crash).
        ASSERT_TRUE(doc.GetRecoveryFile());
        EXPECT_NE(doc.GetRecoveryFile()->GetPath(), left);
        const std::string kept = read_file(doc.GetRecoveryFile()->GetPath());
        EXPECT_EQ(Content(kept), Content(read_file(left)));
        EXPECT_NE(kept.find("\\TITLE(Untitled 2)"), std::string::npos) << kept;
        // The close prompt names the document, not the file it came from.
        alerts.seen.clear();
        // Cancel is scripted so that AttemptClose returns false and the document lives on for the
        // steps below.
        alerts.answers = {kSaveChangesCancel};
        EXPECT_FALSE(doc.AttemptClose(true));
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_NE(alerts.seen[0].params[0].find("\"Untitled 2\""), std::string::npos) << alerts.seen[0].params[0];
        ASSERT_TRUE(doc.GetRecoveryFile()) << "a cancelled close keeps the recovery file";
        // Saved, it is an ordinary document: its recovery file follows the setting.
        ScriptedAnswers answers;
        FileChooserAnswer a;
        a.path = root / (recoveryOn ? "kept-on.qnf" : "kept-off.qnf");
        answers.PushFileAnswer(a);
        ASSERT_TRUE(doc.AskSaveAs());
        EXPECT_FALSE(doc.IsRecovered());
        // With the setting on the recovery file remains after the save; with it off the file is
        // dropped, as the work now has a real file.
        EXPECT_EQ(doc.GetRecoveryFile() != nullptr, recoveryOn);
    }
}

class MultiBlockTest : public DocumentTest {};

TEST_F(MultiBlockTest, FurtherMathElementsOpenInBoundedNumbersOfDocuments) {
    // This option is global and must be on before a file is opened; the end of the test switches
    // it off again.
    CPref::GetDefault()->options.mathMLOpenAllMathTags = 1;
    auto math = [](const std::string& id) {
        return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>" + id + "</mi></math>\n";
    };
    const fs::path three = root / "three.xml";
    write_file(three, "<html><body>" + math("a") + math("b") + math("c") + "</body></html>");
    CEqDocument doc(nullptr, &three);
    EXPECT_EQ(doc.GetFileType(), kMML);
    // The first of the three elements fills doc itself, which leaves two further documents,
    // numbered from #2. ASSERT guards the indexing below.
    ASSERT_EQ(doc.AdditionalDocuments().size(), 2u);
    EXPECT_EQ(doc.AdditionalDocuments()[0]->GetTitle(), "three.xml #2");
    EXPECT_EQ(doc.AdditionalDocuments()[1]->GetTitle(), "three.xml #3");
    EXPECT_NE(Qnf(*doc.AdditionalDocuments()[1]).find("\\C(c)"), std::string::npos);

    std::string many = "<html><body>";
    // One element goes to the main document, so with 5 above the limit there are 4 that find no
    // place.
    for (int i = 0; i < kMaxAdditionalBlockWindows + 5; ++i) many += math("x");
    const fs::path lots = root / "many.xml";
    write_file(lots, many + "</body></html>");
    alerts.seen.clear();
    CEqDocument big(nullptr, &lots);
    EXPECT_EQ(big.AdditionalDocuments().size(), size_t(kMaxAdditionalBlockWindows));
    EXPECT_FALSE(alerts.seen.empty()) << "the user is told that not every element was opened";
    CPref::GetDefault()->options.mathMLOpenAllMathTags = 0;
}

} // namespace
