// The .docx reader on packages made here: missing relationships and
// pictures, hostile XML, zip bombs and targets that leave the package.
#include "BatchTestSupport.h"
#include "CfbBuilder.h"
#include "DocBuilder.h"
#include "DocxBuilder.h"

#include "batch/CWDPackageParts2007.h"
#include "batch/CWDReport.h"
#include "batch/CWDUnzip.h"
#include "batch/CWDUtil.h"
#include "batch/WordExtraction.h"

#include <zlib.h>

using namespace batchtest;

namespace {

// Binds the prefixes used by the markup below; a namespace-aware parser would otherwise report
// names such as pic:blipFill as errors.
const char* const kNs = "xmlns:w=\"w\" xmlns:r=\"r\" xmlns:v=\"v\" xmlns:o=\"o\" xmlns:pic=\"pic\" xmlns:a=\"a\"";

// One run with an equation entry: imageId is the relationship of its preview, oleId that of the
// object itself. The default ProgID is one the reader takes; "Equation.3" is one it skips.
std::string Object(const std::string& oleId, const std::string& imageId, const std::string& progId = "Equation.DSMT4") {
    return "<w:r><w:object><v:shape><v:imagedata r:id=\"" + imageId + "\"/></v:shape><o:OLEObject ProgID=\"" + progId +
           "\" r:id=\"" + oleId + "\"/></w:object></w:r>";
}

// With an empty id the a:blip element is left out altogether, which gives a picture that names no
// image rather than one with a blank reference.
std::string Picture(const std::string& id) {
    return "<w:r><pic:pic><pic:blipFill>" + (id.empty() ? std::string() : "<a:blip r:embed=\"" + id + "\"/>") +
           "</pic:blipFill></pic:pic></w:r>";
}

std::string Document(const std::string& body) {
    return "<?xml version=\"1.0\"?><w:document " + std::string(kNs) + "><w:body><w:p>" + body +
           "</w:p></w:body></w:document>";
}

// extra goes in unchanged before the closing tag, for entries that need attributes the pairs
// cannot carry, such as TargetMode. Nothing is escaped, so ids and targets must not contain quotes
// or ampersands.
std::string Rels(const std::vector<std::pair<std::string, std::string>>& rels, const std::string& extra = "") {
    std::string s = "<?xml version=\"1.0\"?><Relationships xmlns=\"rel\">";
    for (const auto& [id, target] : rels) s += "<Relationship Id=\"" + id + "\" Type=\"t\" Target=\"" + target + "\"/>";
    return s + extra + "</Relationships>";
}

// Two equations with previews and a photograph between them.
Parts Package() {
    // The order in the body decides the numbers: object o1 is 1, the photograph 2, object o2 3.
    // Targets are relative to the word folder, so "media/a.wmf" means the part "word/media/a.wmf".
    // The differing last bytes of the two objects let a test tell which one reached the importer.
    return {{"word/document.xml", Document(Object("o1", "i1") + Picture("p1") + Object("o2", "i2"))},
            {"word/_rels/document.xml.rels", Rels({{"o1", "embeddings/a.bin"},
                                                   {"i1", "media/a.wmf"},
                                                   {"p1", "media/photo.jpeg"},
                                                   {"o2", "embeddings/b.bin"},
                                                   {"i2", "media/b.emf"}})},
            {"word/embeddings/a.bin", OleObject({5, 'a'})},
            {"word/embeddings/b.bin", OleObject({5, 'b'})},
            {"word/media/a.wmf", "WMF"},
            {"word/media/photo.jpeg", "JPEG"},
            {"word/media/b.emf", "EMF"}};
}

// names() keeps only the last component of each path, so expectations need not know the scratch
// folder.
struct DocxOutcome {
    bool ok = false;
    CWDReport report{true};
    std::vector<std::string> list;
    RecordingImporter importer;
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& p : list) out.push_back(fs::path(p).filename());
        return out;
    }
};

// ASSERT_TRUE needs a function that returns void, hence the out parameter. If it fails it leaves
// only this helper and the test goes on, with ok still at its initial false.
void Extract(const ScratchDir& dir, const Parts& parts, bool pictures, DocxOutcome& out) {
    ASSERT_TRUE(WriteZip(dir.path() / "Doc.docx", parts));
    out.ok = ExtractOleObjectFromWord(dir.str() + "/Doc.docx", dir.str() + "/tmp", dir.str() + "/img", "Doc", pictures,
                                      false, &out.report, &out.list, out.importer.fn());
}

TEST(DocxReader, ObjectsAndPicturesShareTheNumbering) {
    ScratchDir dir;
    DocxOutcome run;
    Extract(dir, Package(), true, run);
    ASSERT_TRUE(run.ok) << run.report.GetLog();
    // The photograph between the objects used number 2, so the second equation file is 3. Each
    // preview takes the number of its object and the extension of its own part.
    EXPECT_EQ(run.names(), (std::vector<std::string>{"Doc_1.tmp", "Doc_3.tmp"}));
    EXPECT_EQ(ListFiles(dir.path() / "img"), (std::vector<std::string>{"Doc_1.wmf", "Doc_2.jpeg", "Doc_3.emf"}));
    ASSERT_EQ(run.importer.calls.size(), 2u);
    // The importer gets the equation data alone, without the header that OleObject put before it
    // in the stream.
    EXPECT_EQ(run.importer.calls[1], (std::vector<uint8_t>{5, 'b'}));
}

TEST(DocxReader, APictureFileThatCannotBeMadeCostsOnlyThatPicture) {
    // A document name so long that the photograph's name (".jpeg") is one
    // character over what the file system allows, while the equation files
    // (".tmp") and their previews still fit.
    ScratchDir dir;
    ASSERT_TRUE(WriteZip(dir.path() / "Doc.docx", Package()));
    // The limit is 255 bytes for a file name: 249 + 6 for "_1.tmp" or "_1.wmf" is exactly 255,
    // while 249 + 7 for "_2.jpeg" is 256. Changing the length or the extensions in Package()
    // breaks this balance.
    const std::string base(249, 'd');
    DocxOutcome run;
    // Called directly because Extract always passes "Doc" as the base name.
    run.ok = ExtractOleObjectFromWord(dir.str() + "/Doc.docx", dir.str() + "/tmp", dir.str() + "/img", base, true,
                                      false, &run.report, &run.list, run.importer.fn());
    ASSERT_TRUE(run.ok) << run.report.GetLog();
    EXPECT_EQ(run.names(), (std::vector<std::string>{base + "_1.tmp", base + "_3.tmp"}));
    EXPECT_EQ(ListFiles(dir.path() / "img"), (std::vector<std::string>{base + "_1.wmf", base + "_3.emf"}));
    EXPECT_NE(run.report.GetLog().find("The picture word/media/photo.jpeg could not be written"), std::string::npos)
        << run.report.GetLog();
}

TEST(DocxReader, OtherObjectClassesAreNotTaken) {
    ScratchDir dir;
    Parts p = Package();
    p["word/document.xml"] = Document(Object("o1", "i1", "Equation.3") + Object("o2", "i2"));
    DocxOutcome run;
    Extract(dir, p, false, run);
    ASSERT_TRUE(run.ok);
    // The file is Doc_1 although it comes from the second object: a class that is not taken uses
    // up no number, unlike a broken entry in the cases below.
    EXPECT_EQ(run.names(), (std::vector<std::string>{"Doc_1.tmp"}));
    EXPECT_EQ(run.importer.calls.size(), 1u);
    // The equation object that is not taken is named in the log.
    EXPECT_NE(run.report.GetLog().find("The equation object o1 (Equation.3) is not a MathType equation and was skipped"),
              std::string::npos)
        << run.report.GetLog();
    // An object of another class counts as found and skipped, but not as refused.
    EXPECT_EQ(run.report.found(), 2);
    EXPECT_EQ(run.report.skipped(), 1);
    EXPECT_EQ(run.report.refused(), 0);
}

// One broken entry is reported; the others are still extracted.
struct Broken {
    const char* name;
    // Edits a fresh copy of Package() in place. It is a plain function pointer, so the lambdas in
    // the table cannot capture anything.
    void (*change)(Parts&);
    std::vector<std::string> files;  // QNF files written
    std::vector<std::string> images; // pictures written
    const char* message;
};

// A broken entry still uses up its number, so the second object stays 3 in each case, whatever
// happens to the entries before it. That object is left intact throughout, which is why the test
// can expect success every time.
const Broken kBroken[] = {
    {"MissingRelationship",
     [](Parts& p) {
         // Drops o1, i1 and p1 together, so entries 1 and 2 give neither equation nor picture.
         p["word/_rels/document.xml.rels"] = Rels({{"o2", "embeddings/b.bin"}, {"i2", "media/b.emf"}});
     },
     {"Doc_3.tmp"},
     {"Doc_3.emf"},
     "The equation object o1 has no part"},
    {"PictureWithoutBlip",
     [](Parts& p) { p["word/document.xml"] = Document(Object("o1", "i1") + Picture("") + Object("o2", "i2")); },
     {"Doc_1.tmp", "Doc_3.tmp"},
     {"Doc_1.wmf", "Doc_3.emf"},
     "A picture of the document names no image, and none was taken"},
    {"TargetLeavesThePackage",
     [](Parts& p) {
         // The four ".." steps climb above the package root from the word folder, so the object is
         // lost. Its preview i1 is still written as Doc_1.wmf, because object and preview are
         // resolved separately.
         p["word/_rels/document.xml.rels"] = Rels({{"o1", "../../../../etc/passwd"},
                                                   {"i1", "media/a.wmf"},
                                                   {"p1", "media/photo.jpeg"},
                                                   {"o2", "embeddings/b.bin"},
                                                   {"i2", "media/b.emf"}});
     },
     {"Doc_3.tmp"},
     {"Doc_1.wmf", "Doc_2.jpeg", "Doc_3.emf"},
     "The equation object o1 has no part"},
    {"ExternalTarget",
     [](Parts& p) {
         // p1 moves to the extra text because the pairs cannot express TargetMode="External". The
         // picture is reported as having no part, but number 2 remains used.
         p["word/_rels/document.xml.rels"] = Rels(
             {{"o1", "embeddings/a.bin"}, {"i1", "media/a.wmf"}, {"o2", "embeddings/b.bin"}, {"i2", "media/b.emf"}},
             "<Relationship Id=\"p1\" Type=\"t\" Target=\"http://example.com/x.png\" TargetMode=\"External\"/>");
     },
     {"Doc_1.tmp", "Doc_3.tmp"},
     {"Doc_1.wmf", "Doc_3.emf"},
     "The picture p1 has no part"},
    {"MissingObjectPart",
     [](Parts& p) { p.erase("word/embeddings/a.bin"); },
     {"Doc_3.tmp"},
     {"Doc_1.wmf", "Doc_2.jpeg", "Doc_3.emf"},
     "The part word/embeddings/a.bin cannot be read"},
    {"ObjectWithoutEquationData",
     [](Parts& p) { p["word/embeddings/a.bin"] = OleObject({}).substr(0, 600) + std::string(2000, 'x'); },
     {"Doc_3.tmp"},
     {"Doc_1.wmf", "Doc_2.jpeg", "Doc_3.emf"},
     "This OLE format is not supported"},
    {"OddExtensionsAreDropped",
     [](Parts& p) {
         // "w-f" holds a character other than a letter or digit and "averylongext" has 12 letters,
         // so both pictures are written without an extension. The last target winds through
         // "./media/.." and still reaches word/media/b.emf.
         p["word/_rels/document.xml.rels"] = Rels({{"o1", "embeddings/a.bin"},
                                                   {"i1", "media/a.w-f"},
                                                   {"p1", "media/photo.averylongext"},
                                                   {"o2", "embeddings/b.bin"},
                                                   {"i2", "./media/../media/b.emf"}});
         // The parts must exist under the same odd names; otherwise the case would test missing
         // parts instead of dropped extensions.
         p["word/media/a.w-f"] = "W";
         p["word/media/photo.averylongext"] = "P";
     },
     {"Doc_1.tmp", "Doc_3.tmp"},
     {"Doc_1", "Doc_2", "Doc_3.emf"},
     ""},
};

class DocxBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(DocxBroken, ReportsAndGoesOn) {
    ScratchDir dir;
    Parts p = Package();
    GetParam().change(p);
    DocxOutcome run;
    Extract(dir, p, true, run);
    // One equation written is enough for success, even when other entries were reported.
    EXPECT_TRUE(run.ok) << run.report.GetLog();
    EXPECT_EQ(run.names(), GetParam().files);
    EXPECT_EQ(ListFiles(dir.path() / "img"), GetParam().images);
    EXPECT_NE(run.report.GetLog().find(GetParam().message), std::string::npos) << run.report.GetLog();
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Entries, DocxBroken, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// Packages refused whole, with their code.
struct Refused {
    const char* name;
    void (*change)(Parts&);
    int code;
};

// ZipBomb holds 4u << 20 = 4,194,304 spaces, which deflate to a few kilobytes. Its code is that of
// an unreadable part, not of bad XML: the refusal comes while the part is being inflated, before
// any parsing.
const Refused kRefused[] = {
    {"NoDocumentPart", [](Parts& p) { p.erase("word/document.xml"); }, kWordPartUnreadable},
    {"NoRelationsPart", [](Parts& p) { p.erase("word/_rels/document.xml.rels"); }, kWordPartUnreadable},
    {"DocumentNotXml", [](Parts& p) { p["word/document.xml"] = "<w:document><unclosed>"; }, kWordXmlUnparsable},
    {"DocumentWithEntities",
     [](Parts& p) {
         // The entity expands to only 10 * 10 = 100 characters, so size is not what gets it
         // refused. Were the declarations accepted, a body without entries would end in
         // kWordNothingFound instead.
         p["word/document.xml"] = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                                  "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><w:document " +
                                  std::string(kNs) + ">&b;</w:document>";
     },
     kWordXmlUnparsable},
    {"RelationsWithExternalDtd",
     [](Parts& p) {
         // The markup is well-formed apart from needing nothing else, so the refusal comes from
         // the DOCTYPE that points outside the package.
         p["word/_rels/document.xml.rels"] = "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"http://example.com/r.dtd\">"
                                             "<Relationships/>";
     },
     kWordXmlUnparsable},
    {"ZipBomb", [](Parts& p) { p["word/document.xml"] = Document(std::string(4u << 20, ' ')); }, kWordPartUnreadable},
    {"NoEntries", [](Parts& p) { p["word/document.xml"] = Document("<w:r><w:t>text</w:t></w:r>"); }, kWordNothingFound},
};

class DocxRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(DocxRefused, GivesItsCode) {
    ScratchDir dir;
    Parts p = Package();
    GetParam().change(p);
    DocxOutcome run;
    Extract(dir, p, true, run);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.report.code(), GetParam().code);
    // A package refused whole must not leave a partial list behind.
    EXPECT_TRUE(run.list.empty());
}

INSTANTIATE_TEST_SUITE_P(Packages, DocxRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DocxReader, APartNamedManyTimesIsReadAndWrittenOnce) {
    // A small package whose entries all name one large picture and one
    // equation object would otherwise write the picture once per entry.
    ScratchDir dir;
    std::string body;
    // The object's preview and the separate picture both name i1, so 200 rounds name the same part
    // 400 times. At 1 MiB each, that would come to 400 MiB of files if every mention were written.
    for (int i = 0; i < 200; ++i) body += Object("o1", "i1") + Picture("i1");
    Parts p = Package();
    p["word/document.xml"] = Document(body);
    p["word/media/a.wmf"] = std::string(1u << 20, 'w');
    DocxOutcome run;
    Extract(dir, p, true, run);
    ASSERT_TRUE(run.ok) << run.report.GetLog();
    EXPECT_EQ(ListFiles(dir.path() / "img"), (std::vector<std::string>{"Doc_1.wmf"}));
    EXPECT_NE(run.report.GetLog().find("was written before"), std::string::npos);
    // The object is converted once; each entry still has its equation file.
    EXPECT_EQ(run.importer.calls.size(), 1u);
    // The single conversion serves all 200 entries, so the list grows per entry while the importer
    // is called once.
    EXPECT_EQ(run.list.size(), 200u);
}

TEST(CWDPictureBudget, WritesEachPictureOnceAndStopsAtTheCap) {
    CWDPictureBudget budget;
    EXPECT_TRUE(budget.FirstTime("word/media/a.wmf"));
    EXPECT_FALSE(budget.FirstTime("word/media/a.wmf"));
    // The budget adds up across calls, so the order of these lines matters. This one leaves 10
    // bytes; spending exactly 10 still succeeds, since the cap itself may be reached, and one byte
    // more is refused.
    EXPECT_TRUE(budget.Spend(CWDPictureBudget::kMaxBytes - 10));
    EXPECT_TRUE(budget.Spend(10));
    EXPECT_FALSE(budget.Spend(1));
    // The refused call must not take the remainder below zero, which would wrap round in an
    // unsigned count.
    EXPECT_EQ(budget.Remaining(), 0u);
}

TEST(DocxReader, APlantedLinkAtThePictureFolderIsRefused) {
    // The picture folder is made by the reader; a symbolic link standing at
    // its name would send the pictures elsewhere.
    ScratchDir dir;
    fs::create_directory(dir.path() / "elsewhere");
    // The link leads to a folder that exists, so pictures written through it would arrive there.
    // Finding that folder empty afterwards shows that the link was not followed.
    fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "img");
    DocxOutcome run;
    Extract(dir, Package(), true, run);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.report.code(), kWordCannotMakeFolder);
    EXPECT_TRUE(ListFiles(dir.path() / "elsewhere").empty());
}

TEST(DocxReader, NotAZipArchive) {
    ScratchDir dir;
    // The text begins with the signature of a zip local header but has no central directory, so
    // looking at the first bytes alone would accept it.
    WriteBytes(dir.path() / "Doc.docx", std::string("PK\x03\x04 not really"));
    CWDReport report(true);
    std::vector<std::string> list;
    EXPECT_FALSE(ExtractOleObjectFromWord(dir.str() + "/Doc.docx", dir.str() + "/t", dir.str() + "/i", "Doc", false,
                                          false, &report, &list));
    EXPECT_EQ(report.code(), kWordPartUnreadable);
}

TEST(PackagePartNames, ResolveAgainstTheDocumentFolder) {
    // Targets start from the word folder. In "./media/../embeddings/x.bin" the "." is dropped and
    // ".." cancels media, leaving word/embeddings/x.bin. A leading slash starts from the package
    // root instead, so word is not put in front again. One ".." reaches the root and is allowed; a
    // second would climb out of the package.
    const std::pair<const char*, const char*> cases[] = {
        {"media/image1.png", "word/media/image1.png"},
        {"./media/../embeddings/x.bin", "word/embeddings/x.bin"},
        {"/word/media/a.emf", "word/media/a.emf"},
        {"../customXml/item.xml", "customXml/item.xml"},
        {"../../etc/passwd", ""},
        {"", ""},
    };
    for (const auto& [target, part] : cases) EXPECT_EQ(ResolvePartName(target), part) << target;
    // The letter case of an extension is kept. The other names cover a dot in a folder name, a dot
    // with nothing after it, nine characters, and an underscore.
    const std::pair<const char*, const char*> exts[] = {
        {"word/media/a.wmf", ".wmf"}, {"word/media/a.JPEG", ".JPEG"}, {"word/media/a", ""},     {"word/me.dia/a", ""},
        {"word/media/a.", ""},        {"word/media/a.123456789", ""}, {"word/media/a.x_y", ""},
    };
    for (const auto& [part, ext] : exts) EXPECT_EQ(PictureExtension(part), ext) << part;
}

TEST(CWDUnzip, InflationStopsAtItsRoom) {
    const std::string text(100000, 'q');
    // compressBound gives the worst case; compress then stores the real length in size, and the
    // resize below trims the buffer so that z.size() is the true stream length.
    uLongf size = compressBound(uLong(text.size()));
    std::vector<uint8_t> z(size);
    compress(z.data(), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
    z.resize(size);
    std::vector<uint8_t> out;
    // Room for exactly 100000 bytes is enough: the limit is inclusive.
    EXPECT_EQ(CWDUnzip::Uncompress(z.data(), z.size(), out, text.size()), 0);
    EXPECT_EQ(out.size(), text.size());
    EXPECT_EQ(CWDUnzip::Uncompress(z.data(), z.size(), out, text.size() - 1), -1);
    // out still held the 100000 bytes of the call before, so this shows that a failure clears it
    // and leaves no partial data to the caller.
    EXPECT_TRUE(out.empty());
    // The room is ample here, so the failure can only come from the stream being cut in half.
    EXPECT_EQ(CWDUnzip::Uncompress(z.data(), z.size() / 2, out, text.size()), -1); // ends early
}

} // namespace

namespace {

// Parts are found by name in any order, many times over, in a package with
// hundreds of them; a missing name, a name that only starts like a part and
// one too long for any entry find nothing.
TEST(CWDUnzip, PartsAreFoundByNameInAnyOrder) {
    ScratchDir scratch;
    const std::filesystem::path dir = scratch.path();
    Parts parts;
    for (int i = 0; i < 300; ++i) parts["word/embeddings/o" + std::to_string(i) + ".bin"] = "part " + std::to_string(i);
    const std::string longName = "word/" + std::string(300, 'n');
    // The name is 5 + 300 = 305 characters long and is really written to the archive, so the
    // failed lookup further down is due to its length and not to its absence.
    parts[longName] = "long";
    ASSERT_TRUE(WriteZip(dir / "p.docx", parts));
    CWDUnzip::Archive archive((dir / "p.docx").string());
    ASSERT_TRUE(archive.IsOpen());
    for (int round = 0; round < 2; ++round) {
        // Goes backwards from 299 to 5 in steps of 7, against the order in which the parts were
        // written, and does so twice. A lookup that only moved forward through the archive would
        // miss parts.
        for (int i = 299; i >= 0; i -= 7) {
            // The text put in beforehand shows that Read appends to the string instead of
            // replacing it.
            std::string out = "kept:";
            EXPECT_TRUE(archive.Read("word/embeddings/o" + std::to_string(i) + ".bin", out)) << i;
            EXPECT_EQ(out, "kept:part " + std::to_string(i));
        }
    }
    // o300 is one past the last part, "o1" lacks the ".bin" of a real part, and "WORD/" differs
    // from one only in case, so names must match in full and in case.
    for (const std::string& missing : {std::string("word/embeddings/o300.bin"), std::string("word/embeddings/o1"),
                                       std::string("WORD/embeddings/o1.bin"), longName}) {
        std::string out;
        EXPECT_FALSE(archive.Read(missing, out)) << missing;
        EXPECT_TRUE(out.empty());
    }
}

} // namespace
