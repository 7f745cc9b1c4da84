// The .doc reader on documents made by hand (DocBuilder.h): text walk,
// character runs, equation objects and their pictures, refused versions and
// damaged structures.
#include "BatchTestSupport.h"
#include "DocBuilder.h"

#include "batch/CWDReport.h"
#include "batch/WordExtraction.h"

#include <zlib.h>

using namespace batchtest;

namespace {

const std::vector<uint8_t> kMtefA = {5, 1, 0, 6, 9, 'A'};
const std::vector<uint8_t> kMtefB = {5, 1, 0, 6, 9, 'B'};
const std::vector<uint8_t> kWmf = {0xD7, 0xCD, 0xC6, 0x9A, 1, 2, 3, 4, 5, 6, 7, 8, 9};

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
    uLongf size = compressBound(uLong(in.size()));
    std::vector<uint8_t> out(size);
    compress(out.data(), &size, in.data(), uLong(in.size()));
    out.resize(size);
    return out;
}

// "A", object 1000 with its picture, "B", object 1001 with its picture, "C".
DocSpec TwoObjects(bool pictures = true) {
    DocSpec d;
    d.text = "A\x14\x01"
             "B\x14\x01"
             "C";
    const auto first = PictureRecord(0xF01B, 0x216, 0, Deflate(kWmf), uint32_t(kWmf.size()));
    const auto second = PictureRecord(0xF01C, 0x542, 0, Deflate(kWmf), uint32_t(kWmf.size()));
    d.data = first;
    d.data.insert(d.data.end(), second.begin(), second.end());
    d.runs = {{0, 1, {}},
              {1, 2, FieldSeparatorProps(1000)},
              {2, 3, pictures ? PictureProps(0) : std::vector<uint8_t>{}},
              {3, 4, {}},
              {4, 5, FieldSeparatorProps(1001)},
              {5, 6, pictures ? PictureProps(uint32_t(first.size())) : std::vector<uint8_t>{}},
              {6, 7, {}}};
    d.objects = {{1000, kEquation3Clsid, EquationNative(kMtefA)}, {1001, kEquation3Clsid, EquationNative(kMtefB)}};
    return d;
}

struct Outcome {
    bool ok;
    CWDReport report{true};
    std::vector<std::string> list;
    RecordingImporter importer;
};

void Extract(const ScratchDir& dir, const CfbFile& file, bool pictures, Outcome& run) {
    WriteBytes(dir.path() / "Doc.doc", file.bytes);
    run.ok = ExtractOleObjectFromWord(dir.str() + "/Doc.doc", dir.str() + "/tmp", dir.str() + "/img", "Doc", pictures,
                                      false, &run.report, &run.list, run.importer.fn());
}

std::vector<std::string> Names(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(fs::path(p).filename());
    return out;
}

TEST(DocReader, TwoObjectsWithTheirPicturesInBothPieceKinds) {
    for (bool wide : {false, true}) {
        ScratchDir dir;
        DocSpec spec = TwoObjects();
        spec.twoBytesPerChar = wide;
        Outcome run;
        Extract(dir, BuildDoc(spec), true, run);
        ASSERT_TRUE(run.ok) << run.report.GetLog() << " code " << run.report.code();
        EXPECT_EQ(Names(run.list), (std::vector<std::string>{"Doc_1.tmp", "Doc_2.tmp"}));
        ASSERT_EQ(run.importer.calls.size(), 2u);
        EXPECT_EQ(run.importer.calls[0], kMtefA);
        EXPECT_EQ(run.importer.calls[1], kMtefB);
        EXPECT_EQ(ListFiles(dir.path() / "img"), (std::vector<std::string>{"Doc_1.wmf", "Doc_2.pict"}));
        EXPECT_EQ(ReadBytes(dir.path() / "img/Doc_1.wmf"), kWmf);
        // A PICT file begins with its 512-byte header.
        std::vector<uint8_t> pict(512, 0);
        pict.insert(pict.end(), kWmf.begin(), kWmf.end());
        EXPECT_EQ(ReadBytes(dir.path() / "img/Doc_2.pict"), pict);
    }
}

TEST(DocReader, APictureNamedByTwoObjectsIsWrittenOnce) {
    // Both objects name the first picture: a document that names one
    // picture many times cannot write it many times.
    ScratchDir dir;
    DocSpec spec = TwoObjects();
    spec.runs[5].grpprl = PictureProps(0);
    Outcome run;
    Extract(dir, BuildDoc(spec), true, run);
    ASSERT_TRUE(run.ok) << run.report.GetLog();
    EXPECT_EQ(Names(run.list), (std::vector<std::string>{"Doc_1.tmp", "Doc_2.tmp"}));
    EXPECT_EQ(ListFiles(dir.path() / "img"), (std::vector<std::string>{"Doc_1.wmf"}));
    EXPECT_NE(run.report.GetLog().find("was written before"), std::string::npos) << run.report.GetLog();
}

TEST(DocReader, APlantedLinkAtThePictureFolderIsRefused) {
    ScratchDir dir;
    fs::create_directory(dir.path() / "elsewhere");
    fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "img");
    Outcome run;
    Extract(dir, BuildDoc(TwoObjects()), true, run);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.report.code(), kWordCannotMakeFolder);
    EXPECT_TRUE(ListFiles(dir.path() / "elsewhere").empty());
    // The log says what was refused and why.
    EXPECT_NE(run.report.GetLog().find("Refused: the picture folder: " + (dir.path() / "img").string() +
                                       " is a symbolic link"),
              std::string::npos)
        << run.report.GetLog();
}

TEST(DocReader, PicturesOffStillNumberTheObjects) {
    ScratchDir dir;
    Outcome run;
    Extract(dir, BuildDoc(TwoObjects()), false, run);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(Names(run.list), (std::vector<std::string>{"Doc_1.tmp", "Doc_2.tmp"}));
    EXPECT_FALSE(fs::exists(dir.path() / "img"));
}

TEST(DocReader, AnObjectWithoutPictureStillTakesItsNumber) {
    ScratchDir dir;
    Outcome run;
    Extract(dir, BuildDoc(TwoObjects(false)), true, run);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(Names(run.list), (std::vector<std::string>{"Doc_1.tmp", "Doc_2.tmp"}));
}

TEST(DocReader, UnknownClassesAreSkippedWithoutANumber) {
    ScratchDir dir;
    DocSpec spec = TwoObjects();
    spec.objects[0].clsid = kChartClsid;
    Outcome run;
    Extract(dir, BuildDoc(spec), true, run);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(Names(run.list), (std::vector<std::string>{"Doc_1.tmp"}));
    EXPECT_EQ(run.importer.calls.size(), 1u);
    EXPECT_EQ(ListFiles(dir.path() / "img"), (std::vector<std::string>{"Doc_1.pict"}));
}

TEST(DocReader, ObjectsWithoutEquationDataAreReported) {
    ScratchDir dir;
    DocSpec spec = TwoObjects();
    spec.objects[0].withNative = false;
    spec.objects[1].storage = 77; // the document names 1001, which is missing
    Outcome run;
    Extract(dir, BuildDoc(spec), false, run);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.report.code(), kWordNothingFound);
    const std::string log = run.report.GetLog();
    EXPECT_NE(log.find("      This OLE format is not supported\n      This OLE format is not supported\n"),
              std::string::npos)
        << log;
}

TEST(DocReader, ACycleAmongTheObjectsStreamsEnds) {
    ScratchDir dir;
    CfbFile file = BuildDoc(TwoObjects());
    // "\1Ole" of the first object (node 5) names itself as its right sibling.
    PutLE32(file.bytes, size_t(file.entry(5) - file.bytes.data()) + 0x48, 6);
    Outcome run;
    Extract(dir, file, false, run);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(Names(run.list), (std::vector<std::string>{"Doc_2.tmp"}));
    EXPECT_NE(run.report.GetLog().find("This OLE format is not supported"), std::string::npos);
}

TEST(DocReader, UnsupportedPicturesAreReportedAndNotWritten) {
    ScratchDir dir;
    DocSpec spec = TwoObjects();
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G'};
    const auto bomb = std::vector<uint8_t>(1 << 20, 0); // inflates beyond what its header says
    spec.data = PictureRecord(0xF01E, 0x6E0, 0, png, 0);
    const auto second = PictureRecord(0xF01B, 0x216, 0, Deflate(bomb), 100);
    const uint32_t at = uint32_t(spec.data.size());
    spec.data.insert(spec.data.end(), second.begin(), second.end());
    spec.runs[5].grpprl = PictureProps(at);
    Outcome run;
    Extract(dir, BuildDoc(spec), true, run);
    ASSERT_TRUE(run.ok);
    EXPECT_TRUE(ListFiles(dir.path() / "img").empty());
    const std::string log = run.report.GetLog();
    size_t count = 0;
    for (size_t at2 = log.find("This Image file format is not supported"); at2 != std::string::npos;
         at2 = log.find("This Image file format is not supported", at2 + 1))
        ++count;
    EXPECT_EQ(count, 2u) << log;
}

TEST(DocReader, UncompressedPictWithTheHeaderToo) {
    ScratchDir dir;
    DocSpec spec = TwoObjects();
    spec.data = PictureRecord(0xF01C, 0x542, 0xFE, kWmf, 0);
    spec.runs[2].grpprl = PictureProps(0);
    spec.runs[5].grpprl = {};
    Outcome run;
    Extract(dir, BuildDoc(spec), true, run);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(ReadBytes(dir.path() / "img/Doc_1.pict").size(), 512 + kWmf.size());
}

TEST(DocReader, APictureFileThatCannotBeMadeCostsOnlyThatPicture) {
    // A document name so long that the first picture's name (".pict") is one
    // character over what the file system allows, while the equation files
    // (".tmp") and the second picture (".wmf") still fit.
    ScratchDir dir;
    DocSpec spec = TwoObjects();
    const auto wmf = PictureRecord(0xF01B, 0x216, 0, Deflate(kWmf), uint32_t(kWmf.size()));
    spec.runs[2].grpprl = PictureProps(uint32_t(wmf.size()));
    spec.runs[5].grpprl = PictureProps(0);
    const std::string base(249, 'd');
    WriteBytes(dir.path() / "Doc.doc", BuildDoc(spec).bytes);
    Outcome run;
    run.ok = ExtractOleObjectFromWord(dir.str() + "/Doc.doc", dir.str() + "/tmp", dir.str() + "/img", base, true, false,
                                      &run.report, &run.list, run.importer.fn());
    ASSERT_TRUE(run.ok) << run.report.GetLog();
    EXPECT_EQ(Names(run.list), (std::vector<std::string>{base + "_1.tmp", base + "_2.tmp"}));
    EXPECT_EQ(ListFiles(dir.path() / "img"), (std::vector<std::string>{base + "_2.wmf"}));
    EXPECT_NE(run.report.GetLog().find("The picture of equation 1 could not be written"), std::string::npos)
        << run.report.GetLog();
}

// Documents the reader refuses, and the code it gives.
struct Refusal {
    const char* name;
    void (*change)(DocSpec&);
    int code;
};

const Refusal kRefusals[] = {
    {"Fib104", [](DocSpec& d) { d.nFib = 104; }, kWordUnsupportedVersion},
    {"MacWord5", [](DocSpec& d) { d.wIdent = 0x37FE; }, kWordUnsupportedVersion},
    {"FastSaved", [](DocSpec& d) { d.flags |= 0x0004; }, kWordFastSaved},
    {"NoSpecialCharacters",
     [](DocSpec& d) {
         d.runs = {{0, 7, {}}};
     },
     kWordNothingFound},
};

class DocRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(DocRefusal, GivesItsCode) {
    ScratchDir dir;
    DocSpec spec = TwoObjects();
    GetParam().change(spec);
    Outcome run;
    Extract(dir, BuildDoc(spec), true, run);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.report.code(), GetParam().code);
}

TEST(DocReader, MissingTableStreamEndsTheDocument) {
    ScratchDir dir;
    CfbFile file = BuildDoc(TwoObjects());
    file.entry(1)[10] = 'X'; // "1Table" becomes "1TablX"
    Outcome run;
    Extract(dir, file, false, run);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.report.code(), kWordBadStructure);
}

INSTANTIATE_TEST_SUITE_P(Versions, DocRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The pictures are in the Data stream, the equations are not: a document
// without one gives both equations, and the log names each picture that
// could not be read and why.
TEST(DocReader, PictureWithoutDataStreamCostsOnlyThePictures) {
    ScratchDir dir;
    DocSpec spec = TwoObjects();
    spec.data.clear();
    Outcome run;
    Extract(dir, BuildDoc(spec), true, run);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(Names(run.list), (std::vector<std::string>{"Doc_1.tmp", "Doc_2.tmp"}));
    ASSERT_EQ(run.importer.calls.size(), 2u);
    EXPECT_EQ(run.importer.calls[1], kMtefB);
    const std::string log = run.report.GetLog();
    for (const char* said : {"The picture of equation 1 could not be read: the document has no Data stream",
                             "The picture of equation 2 could not be read: the document has no Data stream"})
        EXPECT_NE(log.find(said), std::string::npos) << log;
}

// An equation whose file cannot be written stops the reading of its piece:
// the log names it and why, whatever the document gave before it.
TEST(DocReader, AnEquationThatStopsItsPieceIsNamedInTheLog) {
    ScratchDir dir;
    fs::create_directories(dir.path() / "tmp");
    WriteBytes(dir.path() / "tmp" / "Doc_2.tmp", std::string("x")); // the second equation's file is taken
    Outcome run;
    Extract(dir, BuildDoc(TwoObjects()), false, run);
    EXPECT_TRUE(run.ok); // the first equation was written
    EXPECT_EQ(Names(run.list), (std::vector<std::string>{"Doc_1.tmp"}));
    const std::string log = run.report.GetLog();
    EXPECT_NE(log.find("Equation 2 stopped the reading of its part of the document (code 3)"), std::string::npos)
        << log;
}

TEST(DocReader, Fib105IsRead) {
    ScratchDir dir;
    DocSpec spec = TwoObjects();
    spec.nFib = 105;
    Outcome run;
    Extract(dir, BuildDoc(spec), false, run);
    EXPECT_TRUE(run.ok);
}

TEST(DocReader, RefusedVersionIsLoggedWithItsCode) {
    ScratchDir dir;
    DocSpec spec = TwoObjects();
    spec.nFib = 104;
    Outcome run;
    Extract(dir, BuildDoc(spec), false, run);
    EXPECT_NE(run.report.GetLog().find("This Word version is not supported (code 18)"), std::string::npos);
}

TEST(DocReader, PieceOutsideItsStreamEndsTheDocument) {
    ScratchDir dir;
    CfbFile file = BuildDoc(TwoObjects(), 0);
    // The piece claims far more characters than the stream holds: CP[1] of the table stream.
    const size_t table = file.sectorOffset(file.streamStart[1]);
    PutLE32(file.bytes, table + 5 + 4, 0x00FFFFFF);
    Outcome run;
    Extract(dir, file, false, run);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.report.code(), kWordBadStructure);
}

TEST(DocReader, PropertyListsAreWalkedWithinTheirBytes) {
    using CHP = CWDExtractor::CHP;
    // A list that ends in the picture location with two operand bytes left throws.
    EXPECT_THROW(CWDExtractor::AssembleSimpleCHP({0x03, 0x6A, 0x01, 0x02}), std::exception);
    // Unknown modifiers are stepped over by their operand size, the variable one by its size byte.
    CHP chp = CWDExtractor::AssembleSimpleCHP({0x00, 0xC6, 0x02, 0x55, 0x08, 0x55, 0x08, 0x01, 0x0E, 0x68, 7, 0, 0, 0});
    EXPECT_EQ(chp.fSpec, 1);
    EXPECT_EQ(chp.location, 7u);
    // A variable operand that claims more than is left ends the walk quietly.
    chp = CWDExtractor::AssembleSimpleCHP({0x00, 0xC6, 0x40, 0x55, 0x08, 0x01});
    EXPECT_EQ(chp.fSpec, 0);
}

} // namespace
