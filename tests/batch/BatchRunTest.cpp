// Whole batch runs over a mixed folder: QNF documents, a picture with QNF,
// MathML, TeX, a Word document, an unreadable file, a file whose name holds
// a macro and a file no filter accepts; into each output format.  The files
// made, their names and the log are compared with tables.
#include "BatchTestSupport.h"
#include "DocxBuilder.h"

#include "batch/BatchConvert.h"
#include "batch/CWDReport.h"
#include "batch/CWDHeldFolder.h"
#include "batch/CWDUtil.h"
#include "batch/EquationFiles.h"

#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>

#include "../qnfreaders/QnfReaderTestUtil.h"
#include "tests/TestPaths.h"

using namespace batchtest;
using namespace qn::batch;

namespace {

const std::string kFractionContent = "\\B{\\T(6){\\B{\\C(x)}\\B{\\C(2)}\\V(23)}}";
const std::string kFraction = qnftest::Doc(kFractionContent);

// The mixed corpus, in the order a folder run takes it (names sorted).
void MakeCorpus(const fs::path& in) {
    fs::create_directories(in);
    WriteBytes(in / "broken.qnf", std::string("\\CONTENT{ this is not an equation"));
    WriteBytes(in / "eq.mml", std::string("<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi><mo>+</mo>"
                                          "<mn>1</mn></math>"));
    WriteBytes(in / "eq.tex", std::string("$$x^2$$"));
    fs::copy_file(DataPath("equations.docx"), in / "equations.docx");
    WriteBytes(in / "frac.qnf", kFraction);
    WriteBytes(in / "notes.rtf", std::string("{\\rtf1 not an equation}"));
    fs::copy_file(qntest::SourceDir() + "/fuzz/export/corpus/template_06.png", in / "pic.png");
    WriteBytes(in / "{Y}name.qnf", kFraction);
}

// The outputs of these runs are the equation's QNF text, for every type of
// the format table: the runs are about what is done with the files; the
// editor's documents write the formats themselves (tested with every format
// in ui_batch).
OutputWriter QnfTextWriter() {
    return [](const std::string& qnf, const OutputChoice& choice, std::string& bytes, std::string& why) {
        if (!file_formats::Find(choice.saveType)) {
            why = "no writer for this output format";
            return false;
        }
        bytes = qnf;
        return true;
    };
}

ConvertParam Param(const ScratchDir& dir, uint32_t type, RecordingImporter& importer) {
    ConvertParam p;
    p.saveType = type;
    p.writeOutput = QnfTextWriter();
    p.useLocation = true;
    p.locationPath = "{DOCPARENTDIR}/out";
    p.nameMacro = "{DOCNAME}-{#2}";
    p.nextNumber = 2;
    p.mathTypeImporter = importer.fn();
    p.folders.home = dir.str();
    p.folders.documents = dir.str() + "/Documents";
    p.folders.desktop = dir.str() + "/Desktop";
    return p;
}

std::string RunLog(const fs::path& log) {
    std::string text = ReadText(log);
    // The two time lines vary: keep their labels only.
    for (const char* label : {"Conversion Started: ", "Conversion Ended: "}) {
        const size_t at = text.find(label);
        if (at != std::string::npos) text.erase(at + std::strlen(label), text.find('\n', at) - at - std::strlen(label));
    }
    return text;
}

// The output types, each with the extension its outputs are named with.
struct Format {
    uint32_t type;
    const char* ext;
};

const Format kFormats[] = {
    {kQNFF, ".qnf"}, {kPNGf, ".png"},  {kGIFf, ".gif"},     {kJPEG, ".jpg"}, {kTIFF, ".tiff"}, {kEPSF, ".eps"},
    {kPDF, ".pdf"},  {kPICT, ".pict"}, {kMML, ".html"},     {kLTeX, ".tex"}, {kAMTX, ".tex"},  {kWIKI, ".tex"},
    {kTEXT, ".tex"}, {kAMAT, ".txt"},  {kSPCH, ".mathtxt"}, {kSVG, ".svg"},
};

class FolderRun : public ::testing::TestWithParam<Format> {};

TEST_P(FolderRun, ConvertsTheMixedFolder) {
    ScratchDir dir;
    const fs::path in = dir.path() / "in";
    MakeCorpus(in);
    RecordingImporter importer;
    ConvertParam p = Param(dir, GetParam().type, importer);
    std::FILE* log = std::fopen((dir.path() / "BatchConvert.log").c_str(), "a+");
    p.logFile = log;
    std::vector<std::string> progress;
    p.progress = [&](size_t n, size_t m, const std::string& path) {
        progress.push_back(std::to_string(n) + "/" + std::to_string(m) + " " + fs::path(path).filename().string());
    };
    BatchConvert run;
    ASSERT_EQ(run.CollectItem(in.string()), 0);
    const BatchConvert::Counts counts = run.DoConvert(p);
    std::fclose(log);

    const std::string e = GetParam().ext;
    const std::vector<std::string> expected = {"eq-03" + e,          "eq-04" + e,          "equations_1-05" + e,
                                               "equations_2-07" + e, "equations_3-06" + e, "frac-08" + e,
                                               "pic-09" + e,         "{Y}name-10" + e};
    std::vector<std::string> made;
    for (const auto& f : ListFiles(dir.path() / "out"))
        if (f.find('/') == std::string::npos) made.push_back(f);
    EXPECT_EQ(made, expected);
    // Seven readable files, the Word file once: all but broken.qnf converted.
    EXPECT_EQ(counts.converted, 6);
    EXPECT_EQ(counts.processed, 7);
    EXPECT_EQ(counts.EquationsFound(), 3);
    EXPECT_EQ(counts.EquationsConverted(), 3);
    EXPECT_EQ(p.nextNumber, 11);
    // The Word file's pictures stay in their folder; its temporary folder is gone.
    EXPECT_EQ(ListFiles(dir.path() / "out/equations.image"),
              (std::vector<std::string>{"equations_1.png", "equations_2.png", "equations_3.png"}));
    for (const auto& f : fs::directory_iterator(dir.path() / "out"))
        EXPECT_EQ(f.path().string().find(".tmp"), std::string::npos) << f.path();
    EXPECT_EQ(progress.size(), 8u);
    EXPECT_EQ(progress.front(), "1/8 broken.qnf");
    EXPECT_EQ(progress.back(), "8/8 {Y}name.qnf");

    for (const auto& name : expected)
        EXPECT_EQ(ReadText(dir.path() / "out" / name).rfind("\\INFORMATION", 0), 0u) << name;
    EXPECT_NE(ReadText(dir.path() / "out" / ("frac-08" + e)).find("\\CONTENT\r{\r" + kFractionContent + "\r}"),
              std::string::npos);

    const std::string text = RunLog(dir.path() / "BatchConvert.log");
    const std::string outDir = (dir.path() / "out").string();
    const std::vector<std::string> lines = {
        "\nConversion Started: \nConverted by: Quillnote Deskmate Zerizaz Linux v9.33\nStyleSet: Not applied.\n",
        "\n  Convert: " + (in / "broken.qnf").string() + "\n       to: " + outDir + "/broken-02" + e +
            "\n--Error: -1  (Not an Equation)\n",
        "\n  Convert: " + (in / "eq.mml").string() + "\n       to: " + outDir + "/eq-03" + e + "\n",
        "\nSaving temporary qnf files in the Temporary folder while extracting MS Word equations: \n   " + outDir +
            "/equations.tmp.",
        "\n Convert: " + (in / "equations.docx").string() + "\n      To: " + outDir +
            "/equations.image/equations_1.png\n",
        "  Extract MS Word equation to: equations_1-05" + e + "\n  Extract MS Word equation to: equations_3-06" + e +
            "\n  Extract MS Word equation to: equations_2-07" + e + "\n",
        "\n  Convert: " + (in / "{Y}name.qnf").string() + "\n       to: " + outDir + "/{Y}name-10" + e + "\n",
        // equations_2 is a document picture that carries QNF data, not an object.
        "\n6 of 7 files converted.\nMS Word equations: 3 found (2 in equation objects, 1 in pictures), 3 converted, "
        "0 refused, 0 skipped.\n"
        "Conversion Ended: \n-------\n\n",
    };
    size_t at = 0;
    for (const auto& line : lines) {
        const size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order:\n" << line << "\nin:\n" << text;
        if (found != std::string::npos) at = found + line.size();
    }
    EXPECT_EQ(text.find("notes.rtf"), std::string::npos); // not accepted: neither counted nor logged
}

INSTANTIATE_TEST_SUITE_P(Formats, FolderRun, ::testing::ValuesIn(kFormats), [](const auto& info) {
    std::string n = info.param.ext + 1;
    return n + std::to_string(info.index);
});

namespace {

// Converts the Word document made of `parts` (in/Doc.docx) to MathML in the
// folder out, its pictures taken or not; `logText` gets the run's log.
BatchConvert::Counts ConvertWordDocument(const ScratchDir& dir, const Parts& parts, bool pictures,
                                         RecordingImporter& importer, std::string& logText) {
    fs::create_directories(dir.path() / "in");
    EXPECT_TRUE(WriteZip(dir.path() / "in" / "Doc.docx", parts));
    ConvertParam p = Param(dir, kMML, importer);
    logText.assign(8192, 0);
    std::FILE* log = fmemopen(logText.data(), logText.size(), "w");
    p.logFile = log;
    p.readFilter = kFilterWord;
    p.extractImages = pictures;
    BatchConvert run;
    run.CollectItem((dir.path() / "in" / "Doc.docx").string());
    const auto counts = run.DoConvert(p);
    std::fclose(log);
    logText.resize(std::strlen(logText.c_str()));
    return counts;
}

} // namespace

// The closing lines tell what became of every equation object of the Word
// documents, and each object that gave no equation is named.
TEST(BatchRun, WordObjectsAreCountedAndRefusedOnesNamed) {
    ScratchDir dir;
    const std::string ns = "xmlns:w=\"w\" xmlns:r=\"r\" xmlns:v=\"v\" xmlns:o=\"o\"";
    auto object = [](const std::string& id, const std::string& progId) {
        return "<w:r><w:object><o:OLEObject ProgID=\"" + progId + "\" r:id=\"" + id + "\"/></w:object></w:r>";
    };
    const Parts parts = {
        {"word/document.xml", "<?xml version=\"1.0\"?><w:document " + ns + "><w:body><w:p>" +
                                  object("o1", "Equation.3") + object("o2", "Equation.DSMT4") +
                                  object("o3", "Equation.DSMT4") + object("o4", "Equation.DSMT4") +
                                  "</w:p></w:body></w:document>"},
        {"word/_rels/document.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"rel\">"
         "<Relationship Id=\"o1\" Type=\"t\" Target=\"embeddings/a.bin\"/>"
         "<Relationship Id=\"o2\" Type=\"t\" Target=\"embeddings/b.bin\"/>"
         "<Relationship Id=\"o3\" Type=\"t\" Target=\"embeddings/c.bin\"/>"
         "<Relationship Id=\"o4\" Type=\"t\" Target=\"embeddings/d.bin\"/></Relationships>"},
        {"word/embeddings/a.bin", OleObject({5, 'a'})},
        {"word/embeddings/b.bin", OleObject({5, 'b'})},
        {"word/embeddings/d.bin", "not an object"}, // c.bin is missing
    };
    RecordingImporter importer;
    std::string logText;
    const auto counts = ConvertWordDocument(dir, parts, false, importer, logText);
    EXPECT_EQ(counts.converted, 0); // the Word file lost equations
    EXPECT_EQ(counts.processed, 1);
    EXPECT_EQ(counts.objectsFound, 4);
    EXPECT_EQ(counts.objectsConverted, 1);
    EXPECT_EQ(counts.objectsRefused, 2);
    EXPECT_EQ(counts.objectsSkipped, 1);
    for (const char* line : {"      Refused: the equation object word/embeddings/c.bin\n",
                             "      Refused: the equation object word/embeddings/d.bin\n",
                             "is not a MathType equation and was skipped\n",
                             "\n0 of 1 files converted.\nMS Word equations: 4 found (4 in equation objects, 0 in "
                             "pictures), 1 converted, 2 refused, 1 skipped.\nConversion Ended: "})
        EXPECT_NE(logText.find(line), std::string::npos) << line << "\nin:\n" << logText;
}

// A Word document that cannot be read says why under its error line, in
// words, not only as the reader's number.
TEST(BatchRun, AWordDocumentNotReadSaysWhyInWords) {
    ScratchDir dir;
    const std::string doc = ReadText(qntest::TestDataDir() + "/batch/equations.doc");
    ASSERT_GT(doc.size(), 1024u);
    const std::string ns = "xmlns:w=\"w\" xmlns:r=\"r\"";
    const Parts noEquation = {
        {"word/document.xml", "<?xml version=\"1.0\"?><w:document " + ns + "><w:body><w:p/></w:body></w:document>"},
        {"word/_rels/document.xml.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"rel\"/>"},
    };
    fs::create_directories(dir.path() / "in");
    ASSERT_TRUE(WriteZip(dir.path() / "in" / "none.docx", noEquation));
    struct Case {
        const char* name;
        std::string bytes; // empty: already written
        int code;
    } cases[] = {
        {"text.doc", "hello\n", kWordBadCompoundFile},
        {"half.doc", doc.substr(0, doc.size() / 2), kWordReadFailed},
        {"empty.docx", std::string(), kWordPartUnreadable},
        {"none.docx", std::string(), kWordNothingFound},
    };
    for (const Case& c : cases) {
        if (std::string(c.name) != "none.docx") WriteBytes(dir.path() / "in" / c.name, c.bytes);
        RecordingImporter importer;
        ConvertParam p = Param(dir, kMML, importer);
        std::string logText(8192, 0);
        std::FILE* log = fmemopen(logText.data(), logText.size(), "w");
        p.logFile = log;
        p.readFilter = kFilterWord;
        BatchConvert run;
        run.CollectItem((dir.path() / "in" / c.name).string());
        EXPECT_EQ(run.DoConvert(p).converted, 0) << c.name;
        std::fclose(log);
        logText.resize(std::strlen(logText.c_str()));
        const std::string error = "--Error: " + std::to_string(c.code) + "\n";
        const size_t at = logText.find(error);
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << logText;
        const std::string next = logText.substr(at + error.size(), logText.find('\n', at + error.size()) - at - error.size());
        EXPECT_EQ(next.rfind("       (", 0), 0u) << c.name << ": no reason under the error line\n" << logText;
        EXPECT_GT(next.size(), 20u) << c.name << "\n" << logText;
    }
}

// A Word document whose equations cannot even be given a temporary folder
// (its name leaves no room for the folder's) is named in the log, with why.
TEST(BatchRun, AWordDocumentNotOpenedIsNamedInTheLog) {
    ScratchDir dir;
    fs::create_directories(dir.path() / "in");
    const fs::path src = dir.path() / "in" / (std::string(250, 'w') + ".doc");
    WriteBytes(src, ReadText(qntest::TestDataDir() + "/batch/equations.doc"));
    RecordingImporter importer;
    ConvertParam p = Param(dir, kMML, importer);
    std::string logText(8192, 0);
    std::FILE* log = fmemopen(logText.data(), logText.size(), "w");
    p.logFile = log;
    p.readFilter = kFilterWord;
    BatchConvert run;
    run.CollectItem(src.string());
    EXPECT_EQ(run.DoConvert(p).converted, 0);
    std::fclose(log);
    logText.resize(std::strlen(logText.c_str()));
    const size_t at = logText.find("\n Convert: " + src.string() +
                                   "\n--Error: -36  (Output Not Written)\n"
                                   "       (the temporary folder for its equations cannot be made in ");
    EXPECT_NE(at, std::string::npos) << logText;
}

// A document whose every equation object was refused does not say that no
// equation was found, below the lines naming the refused ones.
TEST(BatchRun, AWordDocumentWhoseObjectsWereAllRefusedSaysSo) {
    ScratchDir dir;
    const Parts parts = {
        {"word/document.xml", "<?xml version=\"1.0\"?><w:document xmlns:w=\"w\" xmlns:r=\"r\" xmlns:o=\"o\">"
                              "<w:body><w:p><w:r><w:object><o:OLEObject ProgID=\"Equation.DSMT4\" r:id=\"o1\"/>"
                              "</w:object></w:r></w:p></w:body></w:document>"},
        {"word/_rels/document.xml.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"rel\">"
                                         "<Relationship Id=\"o1\" Type=\"t\" Target=\"embeddings/a.bin\"/>"
                                         "</Relationships>"},
        {"word/embeddings/a.bin", OleObject({5, 'a'})},
    };
    RecordingImporter importer;
    importer.accept = false;
    std::string logText;
    const auto counts = ConvertWordDocument(dir, parts, false, importer, logText);
    EXPECT_EQ(counts.objectsRefused, 1);
    EXPECT_NE(logText.find("--Error: 16\n       (none of the document's equation objects gave an equation)\n"),
              std::string::npos)
        << logText;
    EXPECT_EQ(logText.find("no equation was found"), std::string::npos) << logText;
}

// An equation object without a preview picture is nothing to speak of: the
// run names no picture and, having taken none, leaves no picture folder.
TEST(BatchRun, AWordEquationWithoutPreviewLeavesNoEmptyPictureFolder) {
    ScratchDir dir;
    const Parts parts = {
        {"word/document.xml", "<?xml version=\"1.0\"?><w:document xmlns:w=\"w\" xmlns:r=\"r\" xmlns:o=\"o\">"
                              "<w:body><w:p><w:r><w:object><o:OLEObject ProgID=\"Equation.DSMT4\" r:id=\"o1\"/>"
                              "</w:object></w:r></w:p></w:body></w:document>"},
        {"word/_rels/document.xml.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"rel\">"
                                         "<Relationship Id=\"o1\" Type=\"t\" Target=\"embeddings/a.bin\"/>"
                                         "</Relationships>"},
        {"word/embeddings/a.bin", OleObject({5, 'a'})},
    };
    RecordingImporter importer;
    std::string logText;
    const auto counts = ConvertWordDocument(dir, parts, true, importer, logText);
    EXPECT_EQ(counts.objectsFound, 1);
    EXPECT_EQ(counts.objectsConverted, 1);
    EXPECT_EQ(logText.find("The picture"), std::string::npos) << logText;
    EXPECT_EQ(logText.find("has no part"), std::string::npos) << logText;
    EXPECT_TRUE(fs::is_directory(dir.path() / "out")) << logText;
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "Doc.image")) << logText;
}

// A Word document converted again into the same folder gives every
// equation again: the pictures of the first run stay, and every equation
// object and picture equation is converted or named in an error line.
TEST(BatchRun, AWordDocumentRunAgainLosesNoEquation) {
    ScratchDir dir;
    fs::create_directories(dir.path() / "in");
    fs::copy_file(DataPath("equations.docx"), dir.path() / "in/equations.docx");
    RecordingImporter importer;
    struct Round {
        const char* what;
        bool counter; // named with the counter (new names each run), else after the equation files
        bool keepExisting;
        long converted; // equations
        const char* line; // in the round's log
    } rounds[] = {
        {"first run", true, false, 3, "\n1 of 1 files converted.\n"},
        {"again, new names", true, false, 3, "Kept: "},
        {"own names", false, false, 3, "\n1 of 1 files converted.\n"},
        {"own names again", false, false, 0, "--Error: -48  (Duplicate Filename)\n"},
        {"own names, keep existing", false, true, 3, "\n   Rename: "},
    };
    long number = 1;
    for (const Round& r : rounds) {
        ConvertParam p = Param(dir, kQNFF, importer);
        p.readFilter = kFilterWord;
        p.locationPath = dir.str() + "/out";
        p.nameMacro = r.counter ? std::optional<std::string>("{DOCNAME}-{#2}") : std::nullopt;
        p.nextNumber = number;
        p.keepExisting = r.keepExisting;
        std::string logText(16384, 0);
        std::FILE* log = fmemopen(logText.data(), logText.size(), "w");
        p.logFile = log;
        BatchConvert run;
        run.CollectItem((dir.path() / "in/equations.docx").string());
        const auto counts = run.DoConvert(p);
        std::fclose(log);
        number = p.nextNumber;
        EXPECT_EQ(counts.EquationsConverted(), r.converted) << r.what << "\n" << logText;
        EXPECT_EQ(counts.EquationsFound(), 3) << r.what;
        EXPECT_EQ(counts.objectsFound, 2) << r.what;
        // One Word file: converted when every equation was.
        EXPECT_EQ(counts.processed, 1) << r.what;
        EXPECT_EQ(counts.converted, r.converted == 3 ? 1 : 0) << r.what;
        EXPECT_NE(logText.find(r.line), std::string::npos) << r.what << "\n" << logText;
        const std::string total = std::string(r.converted == 3 ? "\n1" : "\n0") + " of 1 files converted.\n";
        EXPECT_NE(logText.find(total), std::string::npos) << r.what << "\n" << logText;
        if (r.converted == 0) {
            size_t lines = 0;
            for (size_t at = logText.find("(Duplicate Filename)"); at != std::string::npos;
                 at = logText.find("(Duplicate Filename)", at + 1))
                ++lines;
            EXPECT_EQ(lines, 3u) << r.what; // each equation named in an error line
        }
        for (const auto& f : fs::directory_iterator(dir.path() / "out"))
            EXPECT_EQ(f.path().string().find(".tmp"), std::string::npos) << r.what << f.path();
    }
    const auto files = ListFiles(dir.path() / "out");
    for (const char* name : {"equations_1-01.qnf", "equations_2-03.qnf", "equations_3-02.qnf", "equations_1-04.qnf",
                             "equations_2-06.qnf", "equations_3-05.qnf", "equations_1.qnf", "equations_1 old 1.qnf",
                             "equations_2 old 1.qnf", "equations_3 old 1.qnf"})
        EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;
}

TEST(BatchRun, DefaultNamingBesideTheSourcesAndKeepExisting) {
    ScratchDir dir;
    WriteBytes(dir.path() / "A.qnf", kFraction);
    RecordingImporter importer;
    for (int round = 0; round < 3; ++round) {
        ConvertParam p = Param(dir, kMML, importer);
        p.useLocation = false;
        p.nameMacro.reset();
        p.keepExisting = true;
        std::FILE* log = std::fopen((dir.path() / "BatchConvert.log").c_str(), "a+");
        p.logFile = log;
        BatchConvert run;
        run.CollectItem((dir.path() / "A.qnf").string());
        EXPECT_EQ(run.DoConvert(p).converted, 1);
        std::fclose(log);
        ASSERT_FALSE(HasFailure()) << ReadText(dir.path() / "BatchConvert.log");
    }
    EXPECT_EQ(ListFiles(dir.path()),
              (std::vector<std::string>{"A old 1.html", "A old 2.html", "A.html", "A.qnf", "BatchConvert.log"}));
    EXPECT_NE(ReadText(dir.path() / "BatchConvert.log")
                  .find("\n   Rename: " + dir.str() + "/A.html\n       to: A old 2.html\n  Convert: "),
              std::string::npos);
}

TEST(BatchRun, SameFormatNeedsKeepExisting) {
    ScratchDir dir;
    WriteBytes(dir.path() / "A.qnf", kFraction);
    WriteBytes(dir.path() / "README", kFraction); // a QNF document without extension
    RecordingImporter importer;
    ConvertParam p = Param(dir, kNoType, importer);
    p.useLocation = false;
    p.nameMacro.reset();
    p.sameFormat = true;
    std::string logText(4096, 0);
    std::FILE* log = fmemopen(logText.data(), logText.size(), "w");
    p.logFile = log;
    BatchConvert run;
    run.CollectItem(dir.str());
    const auto counts = run.DoConvert(p);
    std::fclose(log);
    p.logFile = nullptr;
    EXPECT_EQ(counts.converted, 1); // README became README.qnf; A.qnf is in its own way
    EXPECT_NE(logText.find("/A.qnf\n--Error: -48  (Duplicate Filename)\n"), std::string::npos) << logText;
    // The source is never touched.
    EXPECT_EQ(ReadText(dir.path() / "A.qnf"), kFraction);

    // With keep existing the source first moves aside and is read from there.
    p.keepExisting = true;
    BatchConvert again;
    again.CollectItem((dir.path() / "A.qnf").string());
    EXPECT_EQ(again.DoConvert(p).converted, 1);
    EXPECT_EQ(ReadText(dir.path() / "A old 1.qnf"), kFraction);
    EXPECT_EQ(ReadText(dir.path() / "A.qnf").rfind("\\INFORMATION", 0), 0u);
}

TEST(BatchRun, StopsBetweenFilesWhenAsked) {
    ScratchDir dir;
    for (const char* n : {"a.qnf", "b.qnf", "c.qnf", "d.qnf"}) WriteBytes(dir.path() / n, kFraction);
    RecordingImporter importer;
    ConvertParam p = Param(dir, kQNFF, importer);
    p.useLocation = true;
    p.locationPath = dir.str() + "/out";
    int polls = 0, beeps = 0;
    p.stopRequested = [&] { return ++polls == 2; };
    p.beep = [&] { ++beeps; };
    std::string logText(4096, 0);
    std::FILE* log = fmemopen(logText.data(), logText.size(), "w");
    p.logFile = log;
    BatchConvert run;
    run.CollectItem(dir.str());
    const auto counts = run.DoConvert(p);
    std::fclose(log);
    EXPECT_TRUE(counts.stopped);
    EXPECT_EQ(counts.processed, 2);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(ListFiles(dir.path() / "out").size(), 2u);
    EXPECT_NE(logText.find("\n  >>> Conversion Stopped by User.\n\n\n2 of 2 files converted.\n"), std::string::npos)
        << logText;
}

TEST(BatchRun, FailuresLeaveNoFilesAndWriteErrorLines) {
    ScratchDir dir;
    WriteBytes(dir.path() / "a.qnf", kFraction);
    WriteBytes(dir.path() / "b.qnf", std::string("not QNF"));
    RecordingImporter importer;
    WriteBytes(dir.path() / "plain", kFraction);
    struct Case {
        const char* name;
        const char* source;
        uint32_t type;
        std::optional<std::string> format;
        const char* error;
    } cases[] = {
        {"NoWriter", "a.qnf", qn_fourcc("XXXX"), std::nullopt,
         "--Error: -36  (Output Not Written)\n       (no writer for this output format)\n"},
        {"NotAnEquation", "b.qnf", kQNFF, std::nullopt, "--Error: -1  (Not an Equation)\n"},
        {"NameLeavesTheFolder", "a.qnf", kQNFF, std::string("../{DOCNAME}"), "--Error: -37  (Bad Filename)\n"},
        {"DotName", "plain", kNoType, std::string(".."), "--Error: -37  (Bad Filename)\n"},
    };
    for (const auto& c : cases) {
        ConvertParam p = Param(dir, c.type, importer);
        p.useLocation = true;
        p.locationPath = dir.str() + "/out";
        p.nameMacro = c.format;
        std::string logText(4096, 0);
        std::FILE* log = fmemopen(logText.data(), logText.size(), "w");
        p.logFile = log;
        BatchConvert run;
        run.CollectItem((dir.path() / c.source).string());
        EXPECT_EQ(run.DoConvert(p).converted, 0) << c.name;
        std::fclose(log);
        EXPECT_NE(logText.find(c.error), std::string::npos) << c.name << logText;
        EXPECT_TRUE(ListFiles(dir.path() / "out").empty()) << c.name;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "a"));
}

// An output the disk does not take (here: over the file size limit of the
// process, as "ulimit -f" sets it) is named in words in the log, and no part
// of it is left behind.
TEST(BatchRun, AnOutputTheDiskRefusesIsExplainedInWords) {
    ScratchDir dir;
    WriteBytes(dir.path() / "a.qnf", kFraction);
    RecordingImporter importer;
    ConvertParam p = Param(dir, kQNFF, importer);
    p.useLocation = true;
    p.locationPath = dir.str() + "/out";
    fs::create_directories(dir.path() / "out");
    std::string logText(4096, 0);
    std::FILE* log = fmemopen(logText.data(), logText.size(), "w");
    p.logFile = log;
    BatchConvert run;
    run.CollectItem((dir.path() / "a.qnf").string());
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const long converted = run.DoConvert(p).converted;
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    std::fclose(log);
    EXPECT_EQ(converted, 0);
    EXPECT_NE(logText.find("--Error: -36  (Output Not Written)\n       (the file is larger than the system allows (File too large))\n"),
              std::string::npos)
        << logText;
    EXPECT_TRUE(ListFiles(dir.path() / "out").empty());
}

// A run onto a disk with no room left (a file system of 64 KiB, filled up):
// the counts carry the system's reason for the outputs and for the log,
// which the run's summary tells the user, and no output is left behind.
TEST(BatchRun, AFullDiskIsCountedWithTheSystemsReason) {
    ScratchDir dir;
    const fs::path full = dir.path() / "full";
    fs::create_directories(full);
    if (::mount("qn-full", full.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here: " << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{full};
    {
        std::FILE* filler = std::fopen((full / "filler").c_str(), "w");
        ASSERT_NE(filler, nullptr);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }
    for (int i = 0; i < 6; ++i) WriteBytes(dir.path() / ("f" + std::to_string(i) + ".qnf"), kFraction);
    RecordingImporter importer;
    ConvertParam p = Param(dir, kQNFF, importer);
    p.useLocation = true;
    p.locationPath = full.string();
    std::FILE* log = std::fopen((full / "BatchConvert.log").c_str(), "a");
    ASSERT_NE(log, nullptr);
    p.logFile = log;
    BatchConvert run;
    for (int i = 0; i < 6; ++i) run.CollectItem((dir.path() / ("f" + std::to_string(i) + ".qnf")).string());
    const BatchConvert::Counts counts = run.DoConvert(p);
    std::fclose(log);
    EXPECT_EQ(counts.converted, 0);
    EXPECT_EQ(counts.processed, 6);
    EXPECT_EQ(counts.outputError, ENOSPC);
    EXPECT_EQ(counts.logError, ENOSPC);
    EXPECT_EQ(WriteFailureWords(ENOSPC), "the disk is full (No space left on device)");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(full)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"BatchConvert.log", "filler"}));
}

TEST(BatchRun, SymbolicLinksAreNotFollowed) {
    ScratchDir dir;
    fs::create_directories(dir.path() / "in");
    WriteBytes(dir.path() / "secret.qnf", kFraction);
    fs::create_symlink(dir.path() / "secret.qnf", dir.path() / "in/link.qnf");
    fs::create_directory_symlink(dir.path(), dir.path() / "in/loop");
    BatchConvert run;
    run.CollectItem((dir.path() / "in").string());
    EXPECT_TRUE(run.Items().empty());
    // An output name that is a link to another file is not written through.
    WriteBytes(dir.path() / "a.qnf", kFraction);
    fs::create_directories(dir.path() / "out");
    fs::create_symlink(dir.path() / "victim", dir.path() / "out/a.html");
    RecordingImporter importer;
    ConvertParam p = Param(dir, kMML, importer);
    p.locationPath = dir.str() + "/out";
    p.nameMacro.reset();
    int16_t error = 0;
    EXPECT_FALSE(BatchConvert::ConvertFile(p, dir.str() + "/a.qnf", kQNFF, dir.str() + "/out", "a.html", error));
    EXPECT_EQ(error, kBatchDuplicateName);
    EXPECT_FALSE(fs::exists(dir.path() / "victim"));
}

TEST(BatchRun, LogLinesAreCutToWhatWasWritten) {
    char buf[64] = {};
    std::FILE* log = fmemopen(buf, sizeof buf, "w");
    WriteLogLine(log, 8, "%s", "0123456789abcdef");
    std::fclose(log);
    EXPECT_STREQ(buf, "0123456");
}

TEST(PrivateFiles, AHeldFolderKeepsItsWritesWhenItsNameIsSwapped) {
    // The picture folder is held open while pictures are written: renamed
    // meanwhile, with a symbolic link to another folder put at its name, it
    // still receives the files, moves existing ones aside in itself, and the
    // other folder stays empty.
    ScratchDir dir;
    fs::create_directory(dir.path() / "elsewhere");
    CWDHeldFolder folder;
    ASSERT_TRUE(folder.Open(dir.str() + "/img/"));
    const std::string img = dir.str() + "/img";
    fs::rename(dir.path() / "img", dir.path() / "moved");
    fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "img");
    CWDReport report(true);
    EXPECT_TRUE(CWDUtil::WriteReportedFile(img + "/a.png", "ab", 2, true, &report, &folder));
    EXPECT_TRUE(CWDUtil::WriteReportedFile(img + "/a.png", "cd", 2, true, &report, &folder));
    EXPECT_EQ(ReadText(dir.path() / "moved/a.png"), "cd");
    EXPECT_EQ(ReadText(dir.path() / "moved/a_Old.png"), "ab");
    EXPECT_TRUE(ListFiles(dir.path() / "elsewhere").empty());
    // A file of the folder that is a link is neither written through nor replaced.
    fs::create_symlink(dir.path() / "elsewhere/target", dir.path() / "moved/b.png");
    EXPECT_EQ(CWDUtil::WriteNewFile(img + "/b.png", "x", 1, &folder), kWordCannotCreateFile);
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere/target"));
    // Paths outside the folder, or below it, go by their names.
    EXPECT_EQ(folder.NameOf(img + "/a.png"), "a.png");
    EXPECT_EQ(folder.NameOf(img + "/sub/a.png"), "");
    EXPECT_EQ(folder.NameOf(img + "x/a.png"), "");
    EXPECT_EQ(folder.NameOf(img + "/.."), "");
    // A link at the folder's name is refused when the folder is made.
    CWDHeldFolder refused;
    EXPECT_FALSE(refused.Open(img));
}

TEST(PrivateFiles, FoldersAndNewFiles) {
    ScratchDir dir;
    const std::string tmp = CWDUtil::MakePrivateFolder(dir.str() + "/x.tmp");
    ASSERT_FALSE(tmp.empty());
    EXPECT_EQ(fs::status(tmp).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(CWDUtil::WriteNewFile(tmp + "/f", "ab", 2), 0);
    EXPECT_EQ(CWDUtil::WriteNewFile(tmp + "/f", "cd", 2), kWordCannotCreateFile); // never over an existing file
    EXPECT_EQ(ReadText(tmp + "/f"), "ab");
    fs::create_symlink(dir.path() / "target", tmp + "/link");
    EXPECT_EQ(CWDUtil::WriteNewFile(tmp + "/link", "x", 1), kWordCannotCreateFile);
    EXPECT_FALSE(fs::exists(dir.path() / "target"));
    // Folders are made without changing the current folder.
    const fs::path cwd = fs::current_path();
    EXPECT_TRUE(CWDUtil::CreateDirectory(dir.str() + "/a/b//c/"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "a/b/c"));
    EXPECT_EQ(fs::current_path(), cwd);
    EXPECT_FALSE(CWDUtil::CreateDirectory(tmp + "/f/sub")); // a file in the way
    // Renaming out of the way: x.wmf to x_Old2.wmf when x_Old and x_Old1 exist.
    for (const char* n : {"x.wmf", "x_Old.wmf", "x_Old1.wmf"}) WriteBytes(dir.path() / n, std::string(n));
    CWDReport report(true);
    EXPECT_FALSE(CWDUtil::RenameFileIfExist(dir.str() + "/x.wmf", false, &report));
    EXPECT_TRUE(CWDUtil::RenameFileIfExist(dir.str() + "/x.wmf", true, &report));
    EXPECT_EQ(ReadText(dir.path() / "x_Old2.wmf"), "x.wmf");
    EXPECT_EQ(report.GetLog(), "  Rename: " + dir.str() + "/x.wmf\n      To: x_Old2.wmf\n");
    EXPECT_TRUE(CWDUtil::RenameFileIfExist(dir.str() + "/none.wmf", false, &report));
}

} // namespace
