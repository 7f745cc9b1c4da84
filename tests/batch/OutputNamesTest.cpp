// Output names and folders: the macros of name formats and location paths,
// expanded in one pass, and the names that may not be created.
#include "BatchTestSupport.h"

#include "batch/FileKinds.h"
#include "batch/OutputNames.h"

using namespace batchtest;
using namespace qn::batch;

namespace {

// Month, day, hour, minute and second are all single digits, so padded and unpadded macros give
// different text: {M} is 3, {M2} is 03. std::tm counts years from 1900 and months from 0, so March
// is 2.
std::tm FifthOfMarch() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    return t;
}

TEST(NameFormat, ExpandsEveryMacroInOnePass) {
    const std::tm t = FifthOfMarch();
    // Macros are case-sensitive. In the seventh row {Y2}{M}{D} gives 26, 3 and 5, hence 2635, and
    // {H2}{m}{S} gives 09, 7 and 3, hence 0973. The digit in {#3} is a minimum width that counts
    // the sign, so -7 becomes -07, while {#1} does not cut 42 short. Unknown macros such as {#12}
    // and {d} stay as text.
    const struct {
        const char* format;
        const char* doc;
        long number;
        const char* expected;
    } cases[] = {
        {"{DOCNAME} {Y}{M2}{D2}-{#3}", "A", 4, "A 20260305-004"},
        {"{DOCNAME}-Converted-{#3}", "Integral", 12, "Integral-Converted-012"},
        {"{#}", "A", 4, "4"},
        {"{#12}", "A", 4, "{#12}"},
        {"{#3}", "A", -7, "-07"},
        {"{#1}{#0}", "A", 42, "4242"},
        {"{Y2}{M}{D} {H}:{m2}:{S2} {H2}{m}{S}", "A", 1, "2635 9:07:03 0973"},
        // A document name that looks like a macro stays as it is.
        {"{DOCNAME}", "{Y}{#3}", 1, "{Y}{#3}"},
        {"{d}{DOCNAME", "A", 1, "{d}{DOCNAME"},
        {"{{M}}", "A", 1, "{3}"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandNameFormat(c.format, c.doc, c.number, t), c.expected) << c.format;
    std::tm y2k = t;
    y2k.tm_year = 2000 - 1900;
    EXPECT_EQ(ExpandNameFormat("{Y2}", "A", 1, y2k), "00");
}

TEST(NameFormat, OutputNamesGetTheirExtension) {
    const std::tm t = FifthOfMarch();
    EXPECT_EQ(GetDestFileName("/in/A.qnf", std::nullopt, 1, kPDF, true, t), "A.pdf");
    EXPECT_EQ(GetDestFileName("/in/Integral.qnf", std::string("{DOCNAME}-Converted-{#3}"), 12, kPDF, true, t),
              "Integral-Converted-012.pdf");
    // kNoType keeps the source's extension, so a source without one must gain neither an extension
    // nor a dot.
    EXPECT_EQ(GetDestFileName("/in/A.qnf", std::nullopt, 1, kNoType, true, t), "A.qnf");
    EXPECT_EQ(GetDestFileName("/in/README", std::nullopt, 1, kNoType, true, t), "README"); // no trailing dot
    // For kMML the flag before the time picks the extension: true gives .html, false gives .xml.
    EXPECT_EQ(GetDestFileName("/in/A.qnf", std::nullopt, 1, kMML, true, t), "A.html");
    EXPECT_EQ(GetDestFileName("/in/A.qnf", std::nullopt, 1, kMML, false, t), "A.xml");
    EXPECT_EQ(GetDestFileName("/in/A.qnf", std::nullopt, 1, qn_fourcc("XXXX"), false, t), "A");
}

TEST(NameFormat, RefusesNamesThatLeaveTheFolder) {
    // The empty name, the two dot names, which stand for folders, and names with a slash are
    // refused. Dots within a longer name and braces left over from a macro are allowed.
    for (const char* bad : {"", ".", "..", "a/b", "../x"}) EXPECT_FALSE(IsAllowedFileName(bad)) << bad;
    for (const char* good : {"a", ".hidden", "a..b", "{Y}"}) EXPECT_TRUE(IsAllowedFileName(good)) << good;
}

TEST(DestFolder, FolderMacrosAndDates) {
    ScratchDir dir;
    // The user's folders are passed in, so the folders made by these calls land in the scratch
    // folder and not in the real home.
    UserFolders f;
    f.home = dir.str() + "/home";
    f.documents = dir.str() + "/home/Documents";
    f.desktop = dir.str() + "/home/Desktop";
    const std::tm t = FifthOfMarch();
    const std::string src = dir.str() + "/in/sub/A.qnf";
    // The call does two things: it returns the path and makes the folder, with the missing levels
    // above it. The next line checks the second part.
    EXPECT_EQ(GetDestFolder(src, "{DOCUMENTS}/Batch/{Y}", t, f), f.documents + "/Batch/2026");
    EXPECT_TRUE(fs::is_directory(f.documents + "/Batch/2026"));
    EXPECT_EQ(GetDestFolder(src, "{DOCDIR}/out-{DOCNAME}", t, f), dir.str() + "/in/sub/out-A");
    EXPECT_EQ(GetDestFolder(src, "{DOCPARENTDIR}/{M2}", t, f), dir.str() + "/in/03");
    // Only the first folder macro is replaced; the others stay as text.
    EXPECT_EQ(GetDestFolder(src, "{USERHOME}/x{DOCUMENTS}", t, f), f.home + "/x{DOCUMENTS}");
    EXPECT_EQ(GetDestFolder(src, "{DESKTOP}/{DESKTOP}", t, f), f.desktop + "/{DESKTOP}");
    EXPECT_EQ(GetDestFolder(src, "", t, f), "");
}

// A location that is no absolute path once its macros are replaced (a
// typed "~", a macro the program does not know, a folder macro after the
// one replaced) names no folder: the outputs go beside their sources, and
// nothing is made in the program's working folder.
TEST(DestFolder, ALocationThatIsNoAbsolutePathNamesNoFolder) {
    ScratchDir dir;
    UserFolders f;
    f.home = dir.str() + "/home";
    f.documents = dir.str() + "/home/Documents";
    f.desktop = dir.str() + "/home/Desktop";
    const std::tm t = FifthOfMarch();
    const std::string src = dir.str() + "/in/A.qnf";
    fs::create_directories(dir.path() / "work");
    // The working folder belongs to the whole process, so it is kept here and put back below;
    // otherwise later tests would start inside this test's scratch folder.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path() / "work");
    // {DOCNAME}/x becomes A/x and stays relative. {DOCUMENTS}/{DESKTOP}/x is refused too, so
    // beginning with a folder macro does not by itself make a location absolute. The space in the
    // last entry is not trimmed away.
    for (const char* location : {"~/Batch", "{HOME}/Batch/{Y}", "Batch", "./out", "../out",
                                 "{DOCUMENTS}/{DESKTOP}/x", "{DOCNAME}/x", " /x"}) {
        EXPECT_EQ(GetDestFolder(src, location, t, f), "") << location;
    }
    // Seen from work, ../out would be made beside it, hence the second check. The answer is stored
    // first and tested once the old working folder is back.
    const bool madeNothing = fs::is_empty(dir.path() / "work") && !fs::exists(dir.path() / "out");
    fs::current_path(before);
    EXPECT_TRUE(madeNothing);
    // Absolute ones still are folders, made when missing.
    EXPECT_EQ(GetDestFolder(src, dir.str() + "/made/{Y}", t, f), dir.str() + "/made/2026");
    EXPECT_EQ(GetDestFolder(src, "{ROOT}" + dir.str() + "/root", t, f), dir.str() + "/root");
}

TEST(FileKinds, FiltersAcceptTheirKinds) {
    ScratchDir dir;
    const char* names[] = {"a.qnf", "b.PNG",   "c.eps",     "d.pdf", "e.mml",  "f.svg", "g.tex",
                           "h.txt", "i.amath", "j.mathtxt", "k.doc", "l.DOCX", "m.rtf", "noext"};
    // The files all have the same content, so what separates .png from .tex or .doc is the
    // extension.
    for (const char* n : names) WriteBytes(dir.path() / n, std::string("\\INFORMATION"));
    // The link points to a file that is accepted by itself, yet none of the expected lists below
    // ends in "link": a symbolic link is refused even then.
    fs::create_symlink(dir.path() / "a.qnf", dir.path() / "link.qnf");
    // Joins the accepted names in array order, each followed by a space, so one comparison shows
    // missing and surplus names alike.
    auto accepted = [&](int32_t filter) {
        std::string out;
        for (const char* n : names) {
            uint32_t type = 0;
            if (IsReadableFile(dir.str() + "/" + n, filter, &type)) out += std::string(n) + " ";
        }
        if (IsReadableFile(dir.str() + "/link.qnf", filter)) out += "link";
        return out;
    };
    EXPECT_EQ(accepted(kFilterAllReadable),
              "a.qnf b.PNG c.eps d.pdf e.mml f.svg g.tex h.txt i.amath j.mathtxt k.doc l.DOCX noext ");
    EXPECT_EQ(accepted(kFilterQnfDocuments), "a.qnf noext ");
    EXPECT_EQ(accepted(kFilterEpsAndPdf), "c.eps d.pdf ");
    EXPECT_EQ(accepted(kFilterMathMLAndSvg), "e.mml f.svg ");
    EXPECT_EQ(accepted(kFilterAsciiMath), "h.txt i.amath ");
    EXPECT_EQ(accepted(kFilterWord), "k.doc l.DOCX ");
    // A filter number that is not known accepts nothing rather than everything.
    EXPECT_EQ(accepted(99), "");
    uint32_t type = 0;
    ASSERT_TRUE(IsReadableFile(dir.str() + "/h.txt", kFilterAllReadable, &type));
    EXPECT_EQ(type, kTEXT); // TeX comes before AsciiMath
}

// A file the filter leaves out is told why, in words: an RTF document is
// named as not read (with what to do instead), another kind by its extension.
TEST(FileKinds, WhyAFileIsNotRead) {
    ScratchDir dir;
    // These files share the same RTF text. That a.qnf and k.docx are still read shows that the
    // reason comes from the name, not from the content.
    for (const char* n : {"a.qnf", "Paper.rtf", "Notes.RTF", "b.xyz", "k.docx"})
        WriteBytes(dir.path() / n, std::string("{\\rtf1 x}"));
    fs::create_directory(dir.path() / "folder.qnf");
    struct Case {
        const char* name;
        int32_t filter;
        const char* why; // the start of the reason; empty: read
    };
    const Case cases[] = {
        {"a.qnf", kFilterAllReadable, ""},
        {"k.docx", kFilterWord, ""},
        {"Paper.rtf", kFilterAllReadable, "RTF documents are not read"},
        {"Paper.rtf", kFilterWord, "RTF documents are not read"},
        {"Notes.RTF", kFilterAllReadable, "RTF documents are not read"},
        {"b.xyz", kFilterAllReadable, ".xyz files are not read"},
        {"a.qnf", kFilterWord, "it is not of the kind chosen to read"},
        {"folder.qnf", kFilterAllReadable, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        const std::string why = WhyNotRead(dir.str() + "/" + c.name, c.filter);
        // An empty expected reason is a prefix of any text, so this check alone would pass for a
        // file wrongly refused; the next one closes that gap.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.name << ": " << why;
        EXPECT_EQ(why.empty(), *c.why == 0) << c.name;
        // The two functions must agree: a reason is given exactly when the file is refused.
        EXPECT_EQ(IsReadableFile(dir.str() + "/" + c.name, c.filter), why.empty()) << c.name;
    }
}

TEST(FileKinds, EachTestGivesTheTypeItStandsFor) {
    ScratchDir dir;
    struct Case {
        const char* name;
        bool (*test)(const std::string&, uint32_t*);
        bool expected;
        uint32_t code;
    };
    using namespace CFileInspector;
    // One test can give several codes: isTeX answers kLTeX for .tex, kTEXT for .txt and kAMTX for
    // .ams and .LATEX. A name that is nothing but an extension, as .qnf, is no document.
    const Case cases[] = {
        {"a.qnf", isQNFDocument, true, kQNFF},
        {"a.pic", isQNPict, true, kPICT},
        {"a.jpeg", isQNPict, true, kPICT},
        {"a.epsf", isQNEPS, true, kEPSF},
        {"a.tex", isTeX, true, kLTeX},
        {"a.txt", isTeX, true, kTEXT},
        {"a.ams", isTeX, true, kAMTX},
        {"a.LATEX", isTeX, true, kAMTX},
        {"a.xhtml", isMathML, true, kMML},
        {"a.amath", isAsciiMath, true, kAMAT},
        {"a.mathtext", isSpeechText, true, kSPCH},
        {"a.docx", isMSWord, true, kDOCX},
        {"a.doc", isMSWord, true, kDOC},
        {"a.doc", isTeX, false, 0},
        {".qnf", isQNFDocument, false, 0},
        {"a.tiff", isQNPict, false, 0},
    };
    for (const Case& c : cases) {
        const std::string path = dir.str() + "/" + c.name;
        WriteBytes(path, "x");
        // Reset for each row, because a refused file must leave the code at 0 and not at the
        // previous row's value.
        uint32_t code = 0;
        EXPECT_EQ(c.test(path, &code), c.expected) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(c.test(path, nullptr), c.expected) << c.name;
    }
}

} // namespace
