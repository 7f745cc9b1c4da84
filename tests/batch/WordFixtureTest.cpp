// The Word files that LibreOffice wrote (tests/data/batch/make_fixtures.py):
// each gives its two MathType equations, whose equation data reaches the
// MathType reader byte for byte, and the pictures when asked.
#include "BatchTestSupport.h"

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "batch/CWDReport.h"
#include "batch/WordExtraction.h"
#include "export/EmbeddedQnf.h"
#include "tests/QnfCanonical.h"

using namespace batchtest;

namespace {

// file is the document's name in the test data; base is the stem of the output names, so
// "equations" gives equations_1.tmp.
struct FixtureCase {
    const char* file;
    const char* base;
};

// Each TEST_P below runs once per document, which holds the .docx and the .doc to the same
// results.
class WordFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(WordFixture, ExtractsBothEquationsWithTheirData) {
    ScratchDir dir;
    RecordingImporter importer;
    CWDReport report(true);
    std::vector<std::string> list;
    const std::string tmp = dir.str() + "/tmp", images = dir.str() + "/images";
    // The two flags after the base name turn on copying pictures and replacing existing files;
    // both are off here. The importer turns each equation's data into QNF, and list receives the
    // paths of the files written.
    ASSERT_TRUE(ExtractOleObjectFromWord(DataPath(GetParam().file), tmp, images, GetParam().base, false, false, &report,
                                         &list, importer.fn()))
        << report.GetLog() << " code " << report.code();
    ASSERT_EQ(importer.calls.size(), 2u);
    EXPECT_EQ(importer.calls[0], ReadBytes(DataPath("mtef_1.bin")));
    EXPECT_EQ(importer.calls[1], ReadBytes(DataPath("mtef_2.bin")));
    ASSERT_EQ(list.size(), 2u);
    // The files are numbered by the entries of the document, pictures included.
    const std::string base = GetParam().base;
    EXPECT_EQ(fs::path(list[0]).filename(), base + "_1.tmp");
    // The fake text is computed again from the recorded bytes. This ties each file to its own
    // equation and shows that list follows the order of the importer calls.
    EXPECT_EQ(ReadText(list[0]), FakeQnfFor(importer.calls[0].data(), importer.calls[0].size()));
    EXPECT_EQ(ReadText(list[1]), FakeQnfFor(importer.calls[1].data(), importer.calls[1].size()));
    // Temporary QNF files are private to the user.
    EXPECT_EQ(fs::status(list[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // With picture copying off, the images folder must not even be made.
    EXPECT_FALSE(fs::exists(images));
}

// With the program's own MathType reader the two equations become the QNF
// of the variables x and y.
TEST_P(WordFixture, EquationsBecomeQnfThroughTheMathTypeReader) {
    // Installs the program's own readers for ImportFromMathType. The test runs once per document,
    // so the installer must bear being called again.
    CMlInstallAllReaders();
    ScratchDir dir;
    CWDReport report(true);
    std::vector<std::string> list;
    // Fits the reader to the importer's signature, with default import settings; its result tells
    // the extraction whether the equation was accepted.
    MathTypeImporter reader = [](const uint8_t* d, size_t n, std::string& qnf) {
        return ImportFromMathType(d, n, qnf, st_import_param());
    };
    ASSERT_TRUE(ExtractOleObjectFromWord(DataPath(GetParam().file), dir.str() + "/t", dir.str() + "/i", GetParam().base,
                                         false, false, &report, &list, reader))
        << report.GetLog() << " code " << report.code();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(qnfcanon::Canonical(ReadText(list[0])), "\\B{\\C(x)}");
    EXPECT_EQ(qnfcanon::Canonical(ReadText(list[1])), "\\B{\\C(y)}");
}

TEST_P(WordFixture, RefusedEquationsAreReportedAndTheRestGoesOn) {
    ScratchDir dir;
    RecordingImporter importer;
    // The importer now turns down every equation. The extraction must still offer the second after
    // the first is refused, then return false with no file listed.
    importer.accept = false;
    CWDReport report(false);
    std::vector<std::string> list;
    EXPECT_FALSE(ExtractOleObjectFromWord(DataPath(GetParam().file), dir.str() + "/t", dir.str() + "/i",
                                          GetParam().base, false, false, &report, &list, importer.fn()));
    EXPECT_EQ(importer.calls.size(), 2u);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(report.GetLog().empty()); // a disabled report stays empty
}

// The test names take what follows the ten characters of "equations.", so they end in docx and
// doc; a googletest name may not contain a dot.
INSTANTIATE_TEST_SUITE_P(LibreOffice, WordFixture,
                         ::testing::Values(FixtureCase{"equations.docx", "equations"},
                                           FixtureCase{"equations.doc", "equations"}),
                         [](const auto& info) { return std::string(info.param.file).substr(10); });

TEST(WordFixtureDocx, PicturesAreCopiedWithTheirNumbers) {
    ScratchDir dir;
    RecordingImporter importer;
    CWDReport report(true);
    std::vector<std::string> list;
    const std::string images = dir.str() + "/images";
    ASSERT_TRUE(ExtractOleObjectFromWord(DataPath("equations.docx"), dir.str() + "/tmp", images, "Paper", true, false,
                                         &report, &list, importer.fn()));
    // Object 1 and its preview, the picture with QNF (2), object 3 and its preview.
    EXPECT_EQ(ListFiles(images), (std::vector<std::string>{"Paper_1.png", "Paper_2.png", "Paper_3.png"}));
    // The picture took number 2, so the second equation in list carries number 3.
    EXPECT_EQ(fs::path(list[1]).filename(), "Paper_3.tmp");
    // The copied picture must still hold its embedded QNF, or it could no longer be read as an
    // equation.
    const std::string picture = ReadText(images + "/Paper_2.png");
    EXPECT_TRUE(qn::exporter::qnf_from_png(picture).has_value());
    EXPECT_NE(report.GetLog().find("      To: " + images + "/Paper_2.png"), std::string::npos) << report.GetLog();

    // A second run with replace off keeps the pictures there and still gives
    // every equation: the objects' files, and the picture with QNF read from
    // a copy in the temporary folder.
    CWDReport again(true);
    std::vector<std::string> list2, pictures2;
    const std::string before = ReadText(images + "/Paper_1.png");
    // This text holds no QNF. The run must neither overwrite it nor read the equation from it,
    // which is why pictures2 has to name a copy in tmp2.
    WriteBytes(images + "/Paper_2.png", std::string("someone else's picture"));
    EXPECT_TRUE(ExtractOleObjectFromWord(DataPath("equations.docx"), dir.str() + "/tmp2", images, "Paper", true, false,
                                         &again, &list2, importer.fn(), &pictures2));
    EXPECT_EQ(again.code(), kWordOk);
    EXPECT_EQ(list2.size(), 2u);
    // The previews of objects 1 and 3 are not listed here, since their equations already come
    // through list2.
    ASSERT_EQ(pictures2.size(), 1u);
    EXPECT_EQ(pictures2[0], dir.str() + "/tmp2/Paper_2.png");
    EXPECT_TRUE(qn::exporter::qnf_from_png(ReadText(pictures2[0])).has_value());
    EXPECT_EQ(ReadText(images + "/Paper_1.png"), before);
    EXPECT_EQ(ReadText(images + "/Paper_2.png"), "someone else's picture");
    for (const char* n : {"/Paper_1.png", "/Paper_2.png", "/Paper_3.png"})
        EXPECT_NE(again.GetLog().find("      Kept: " + images + n + "  (a file of that name exists)\n"),
                  std::string::npos)
            << again.GetLog();
    // With replace on the old ones move aside.
    CWDReport third(true);
    std::vector<std::string> list3;
    EXPECT_TRUE(ExtractOleObjectFromWord(DataPath("equations.docx"), dir.str() + "/tmp3", images, "Paper", true, true,
                                         &third, &list3, importer.fn()));
    // The old picture is renamed before its name is used again, and the log gives the new name
    // without its folder.
    EXPECT_TRUE(fs::exists(images + "/Paper_1_Old.png"));
    EXPECT_NE(third.GetLog().find("  Rename: " + images + "/Paper_1.png\n      To: Paper_1_Old.png"),
              std::string::npos);
}

TEST(WordExtractionEntry, PicksTheReaderByExtension) {
    ScratchDir dir;
    // The copy's extension is in capitals, so the choice of reader must ignore case.
    fs::copy_file(DataPath("equations.docx"), dir.path() / "Paper.DOCX");
    WriteBytes(dir.path() / "Paper.rtf", std::string("{\\rtf1}"));
    RecordingImporter importer;
    CWDReport report(true);
    std::vector<std::string> list;
    EXPECT_TRUE(ExtractOleObjectFromWord(dir.str() + "/Paper.DOCX", dir.str() + "/t", dir.str() + "/i", "Paper", false,
                                         false, &report, &list, importer.fn()));
    CWDReport rtf(true);
    // Refusal by extension gives false, the code kWordNotWordFile and a log with its heading line
    // and nothing after it.
    EXPECT_FALSE(ExtractOleObjectFromWord(dir.str() + "/Paper.rtf", dir.str() + "/t2", dir.str() + "/i2", "Paper",
                                          false, false, &rtf, &list, importer.fn()));
    EXPECT_EQ(rtf.code(), kWordNotWordFile);
    EXPECT_EQ(rtf.GetLog(), "\n Convert: " + dir.str() + "/Paper.rtf\n");
}

} // namespace
