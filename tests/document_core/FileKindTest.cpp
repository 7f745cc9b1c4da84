// The file-kind tests of opening a document, as tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/CFileInspector.h"
#include "document/QNFile.h"
#include "export/FileFormats.h"

using namespace doc_types;
namespace fs = std::filesystem;

namespace {

using Test = bool (*)(const fs::path&);

// One row of the table: a bare file name, the test to ask, and the answer wanted. No file is made
// for it, so the answer has to come from the name.
struct NameCase {
    const char* name;
    Test test;
    bool expected;
};

// The kinds are not exclusive: a.txt has two rows, TeX and AsciiMath, and both must be true.
TEST(FileKind, NameFamilyTable) {
    const NameCase cases[] = {
        {"a.qnf", CFileInspector::isQNFDocument, true},
        {"a.QNF", CFileInspector::isQNFDocument, true},
        {"qnf", CFileInspector::isQNFDocument, false}, // shorter than the suffix
        {"a.qnc", CFileInspector::isQNClip, true},
        {"a.pict", CFileInspector::isQNPict, true},
        {"a.pic", CFileInspector::isQNPict, true}, // every name the Open filter offers opens
        {"a.jpeg", CFileInspector::isQNPict, true}, // the same JPEG as .jpg reopens under either name
        {"a.bmp", CFileInspector::isQNPict, true},
        {"a.wmf", CFileInspector::isWMF, true},
        {"a.pdf", CFileInspector::isPDF, true},
        {"a.pdF", CFileInspector::isPDF, true},
        {"a.svg", CFileInspector::isSVG, true},
        {"a.eps", CFileInspector::isQNEPS, true},
        {"a.epsf", CFileInspector::isQNEPS, true},
        {"a.xpic", CFileInspector::isQNPict, false},
        {"a.txt", CFileInspector::isTeX, true},
        {"a.txt", CFileInspector::isAsciiMath, true},
        {"a.lat", CFileInspector::isTeX, true},
        {"a.htm", CFileInspector::isMathML, true},
        {"a.amath", CFileInspector::isAsciiMath, true},
        {"a.mathtext", CFileInspector::isSpeechText, true},
        {"a.mathtxt", CFileInspector::isSpeechText, true},
        {"a.doc", CFileInspector::isTeX, false},
    };
    for (const NameCase& c : cases) EXPECT_EQ(c.test(c.name), c.expected) << c.name;
    // Diacritics of Latin letters are removed before the comparison.
    EXPECT_EQ(CFileInspector::UpperName("r\xC3\xA9sum\xC3\xA9.eps"), "RESUME.EPS");
    // The escape \xA9 ends at the p because p is no hex digit. A letter a to f straight after it
    // would be read as part of the escape.
    EXPECT_TRUE(CFileInspector::isQNEPS(fs::path("x.\xC3\xA9ps"))); // ".ÉPS" upper-cased without its accent
}

// The extensions of the Open filter's "Equations" entry.
std::set<std::string> equationFilterExtensions(const std::vector<std::string>& filters) {
    std::set<std::string> out;
    for (const std::string& f : filters) {
        if (f.rfind("Equations (", 0) != 0) continue;
        // The prefix "Equations (" is 11 characters and the closing parenthesis one more, hence
        // 12. "Equations (*.a *.b)" has 19 characters, so 7 are taken from position 11: "*.a *.b".
        std::istringstream words(f.substr(11, f.size() - 12));
        for (std::string w; words >> w;)
            if (w.rfind("*.", 0) == 0) out.insert(w.substr(2));
    }
    // Empty when no entry has the prefix; the caller asserts against that.
    return out;
}

// Whether opening a document takes a file of that name as one of its kinds.
bool inspectorAccepts(const fs::path& name) {
    // One match is enough, so the order has no effect. A new kind of file needs its test in this
    // list, or the comparison with the Open filter won't count its extensions as opening.
    for (Test t :
         {CFileInspector::isQNFDocument, CFileInspector::isQNClip, CFileInspector::isQNPict, CFileInspector::isWMF,
          CFileInspector::isPDF, CFileInspector::isSVG, CFileInspector::isQNEPS, CFileInspector::isTeX,
          CFileInspector::isMathML, CFileInspector::isAsciiMath, CFileInspector::isSpeechText})
        if (t(name)) return true;
    return false;
}

TEST(FileKind, OpenFilterListsExactlyWhatOpens) {
    // Every extension the format table names, read, written or kept.
    std::set<std::string> named;
    for (const file_formats::FileFormat& f : file_formats::All())
        for (std::string_view list : {f.reads, f.written, f.keptFrom}) {
            // The braces matter: with parentheses this line would declare a function named words
            // instead of a stream.
            std::istringstream words{std::string(list)};
            for (std::string w; words >> w;) named.insert(w);
        }
    for (const char* importKind : {"", "TeX", "MathML"}) {
        const std::set<std::string> listed = equationFilterExtensions(file_formats::OpenFilters(importKind));
        ASSERT_FALSE(listed.empty()) << importKind;
        // Comparing the two answers fails in both directions: an extension listed that doesn't
        // open, and one that opens but isn't listed.
        for (const std::string& e : named)
            EXPECT_EQ(listed.count(e) == 1, inspectorAccepts("a." + e)) << "." << e << " " << importKind;
        // The loop above walks the table's names alone, so a listed extension unknown to the table
        // would escape it.
        for (const std::string& e : listed) EXPECT_TRUE(named.count(e)) << "." << e;
    }
    // An import's own filter comes first and lists what that import reads.
    const std::vector<std::string> tex = file_formats::OpenFilters("TeX");
    // Must stop here on failure, as the entries are indexed below.
    ASSERT_EQ(tex.size(), 3u);
    EXPECT_EQ(tex[0].rfind("TeX Files (", 0), 0u);
    for (const char* e : {"tex", "ltx", "latex", "lat"}) {
        // The space after the extension makes the match whole: "*.lat " is not found inside
        // "*.latex ". It also requires that something follows each of these four in the list.
        EXPECT_NE(tex[0].find(std::string("*.") + e + " "), std::string::npos) << e;
        EXPECT_TRUE(CFileInspector::isTeX(std::string("a.") + e)) << e;
    }
    EXPECT_EQ(tex[2], "All files (*)");
}

// A code of 0 marks a name that gives no type. Being recognised isn't enough for one: a.ltx passes
// isTeX, yet has 0 here.
TEST(FileKind, TypeOfAnOpenedFile) {
    const std::pair<const char*, FourCharCode> cases[] = {
        {"a.qnf", kQNFF}, {"a.pic", kPICT},     {"a.png", kPNGf},  {"a.epsf", kEPSF},  {"a.pdf", kPDF},
        {"a.svg", kSVG},  {"a.jpeg", kJPEG},    {"a.gif", kGIFf},  {"a.latex", kLTeX}, {"a.ams", kAMTX},
        {"a.txt", kAMAT}, {"a.mathtxt", kSPCH}, {"a.HTM", kMML},   {"a.qnc", kPICT},   {"a.bmp", kPNGf},
        {"a.wmf", kPNGf}, {"a.ltx", 0},         {"a.mathtext", 0}, {"a.amath", 0},     {"a.text", 0},
    };
    for (const auto& [name, code] : cases) {
        // Cleared for each row, so a type left from the row before can't satisfy this one.
        FourCharCode got = 0;
        EXPECT_EQ(CFileInspector::getMathFileType(name, &got), code != 0) << name;
        EXPECT_EQ(got, code) << name;
    }
    // The name gives a type in the table above, so the false comes from the null pointer.
    EXPECT_FALSE(CFileInspector::getMathFileType("a.qnf", nullptr));
}

TEST(FileKind, FinderTypeDecidesWhereTheFileSystemKeepsIt) {
    // The .dat ending keeps the name from deciding, and the process id keeps runs at the same time
    // apart.
    const fs::path file = fs::temp_directory_path() / ("qn_kind_" + std::to_string(::getpid()) + ".dat");
    std::ofstream(file) << "x";
    // The creator comes before the type in this call.
    if (QNFile::SetFileInfo(file, kNVQN, kEPSF) != 0) {
        fs::remove(file);
        GTEST_SKIP() << "no extended attributes here";
    }
    EXPECT_TRUE(CFileInspector::isQNEPS(file));
    FourCharCode code = 0;
    EXPECT_TRUE(CFileInspector::getMathFileType(file, &code));
    EXPECT_EQ(code, kEPSF);
    // A TEXT type decides nothing: the extension does.
    ASSERT_EQ(QNFile::SetFileInfo(file, kNVQN, kTEXT), 0);
    // Only the return value tells here, as code still holds kEPSF from the call before.
    EXPECT_FALSE(CFileInspector::getMathFileType(file, &code));
    ASSERT_EQ(QNFile::SetFileInfo(file, kNVQN, kQNCL), 0);
    EXPECT_TRUE(CFileInspector::isQNClip(file));
    EXPECT_TRUE(CFileInspector::getMathFileType(file, &code));
    // A clip is recognised as a clip but opens with the picture type, as a.qnc does by name.
    EXPECT_EQ(code, kPICT);
    fs::remove(file);
}

TEST(FileObject, ForkOperations) {
    const fs::path file = fs::temp_directory_path() / ("qn_fork_" + std::to_string(::getpid()) + ".qnf");
    // Longer than the text written below, so that leftover bytes would show in the size.
    std::ofstream(file, std::ios::binary) << std::string(100, 'a');
    QNFile f(file);
    EXPECT_EQ(f.CloseDataFork(), -1); // closed: nothing happens
    ASSERT_GE(f.OpenDataFork(fsRdWrPerm), 0);
    EXPECT_TRUE(f.WriteDataFork("0123456789"));
    EXPECT_EQ(f.ReadDataFork().value_or(""), "0123456789");
    // The cap of 5 against 10 bytes gives no value at all, not the first 5 bytes.
    EXPECT_FALSE(f.ReadDataFork(5).has_value()) << "longer than the cap";
    EXPECT_EQ(f.CloseDataFork(), 0);
    // 10 and not 100: the write replaced the old content instead of overwriting its start.
    EXPECT_EQ(fs::file_size(file), 10u);
    EXPECT_EQ(f.CopyName(), file.filename().string());
    EXPECT_TRUE(f.UsesSpecifier(file));
    EXPECT_FALSE(f.UsesSpecifier(file.string() + "x"));
    std::ofstream(file, std::ios::trunc);
    ASSERT_GE(f.OpenDataFork(fsRdPerm), 0);
    // The fallback "x" tells an empty file, which reads as an empty string, from a failed read.
    EXPECT_EQ(f.ReadDataFork().value_or("x"), "");
    f.CloseDataFork();
    fs::remove(file);
}

} // namespace
