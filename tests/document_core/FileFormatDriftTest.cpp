// The document's consumers of the file-format table answer from its rows:
// the Finder type and creator a save writes, what the file inspector takes a
// file as by its Finder type, which pictures it knows as its own, and the
// type a document opened from a file keeps.  A format added to the table is
// checked here without a line of this file changing.
#include "DocumentFixture.h"

#include "document/DocumentClipboard.h"
#include "document/QNFile.h"
#include "editor/EditorClipboard.h"
#include "export/FileFormats.h"
#include "foundation/Clipboard.h"

#include <map>
#include <set>

using namespace doctest;
using namespace doc_types;

namespace {

class FileFormatDrift : public DocumentTest {};

// The Finder type and creator a row says its files are written with.
FinderInfo rowFinder(const file_formats::FileFormat& f) {
    return {f.finderType != kNoType ? f.finderType : f.type, f.creator};
}

// A file whose name says nothing, carrying the Finder type and creator.
fs::path taggedFile(const fs::path& folder, FourCharCode type, FourCharCode creator) {
    const fs::path file = folder / ("tagged-" + FourCharText(type).substr(0, 3) + "-" + FourCharText(creator));
    write_file(file, "x");
    EXPECT_EQ(QNFile::SetFileInfo(file, creator, type), 0) << "the test folder must keep extended attributes";
    return file;
}

TEST_F(FileFormatDrift, EverySaveWritesItsRowsFinderTypeAndCreator) {
    CEqDocument doc;
    Type(doc, "x+y");
    int saved = 0;
    for (const file_formats::FileFormat& f : file_formats::All()) {
        if (f.written.empty()) continue;
        const fs::path file = root / ("eq-" + FourCharText(f.type).substr(0, 3) + "." + std::string(f.written));
        SCOPED_TRACE(file.filename().string());
        ASSERT_TRUE(doc.Plug_In_DoAESave(file, f.type));
        const std::optional<FinderInfo> info = QNFile::GetFileInfo(file);
        ASSERT_TRUE(info) << "the test folder must keep extended attributes";
        EXPECT_EQ(FourCharText(info->type), FourCharText(rowFinder(f).type));
        EXPECT_EQ(FourCharText(info->creator), FourCharText(rowFinder(f).creator));
        ++saved;
    }
    EXPECT_GE(saved, 16);
}

// A drag of a selection offers each format its row marks as dragged, made as
// a copy makes it: a row marked without a maker, or a maker the rows no
// longer mark, is caught here.  What each drag data starts with is the
// format's own mark.
TEST_F(FileFormatDrift, EveryDraggedRowIsMadeForADragAndNoOther) {
    CEqDocument doc;
    Type(doc, "x+y");
    CEqEdit& editor = *doc.GetEditor();
    editor.ed_select_all();
    const std::string qnf = Qnf(doc);
    const std::map<FourCharCode, std::string> starts = {
        {kQNFF, "\\"}, {kPNGf, "\x89PNG"}, {kPDF, "%PDF"}, {kSVG, "<"}, {kTEXT, "$"}};
    std::set<FourCharCode> dragged;
    for (const file_formats::FileFormat& f : file_formats::All()) {
        SCOPED_TRACE(FourCharText(f.type));
        const std::optional<std::string> bytes = CopyOf(f.type, qnf, editor);
        EXPECT_EQ(bytes.has_value(), f.dragged);
        if (!f.dragged || !bytes) continue;
        dragged.insert(f.type);
        ASSERT_TRUE(starts.count(f.type)) << "a dragged format this test does not know";
        EXPECT_EQ(bytes->substr(0, starts.at(f.type).size()), starts.at(f.type));
    }
    EXPECT_EQ(dragged.size(), starts.size());
}

// Every row's Finder type leads the inspector to the row's keptFromFinder
// (or, where that is empty, to nothing: the name decides); the own pictures
// are known by the creator they are written with and the former one, and no
// other row's files are taken as pictures of ours.
TEST_F(FileFormatDrift, TheInspectorTakesEveryFinderTypeAsItsRowSays) {
    for (const file_formats::FileFormat& f : file_formats::All()) {
        SCOPED_TRACE(FourCharText(f.type));
        FourCharCode kept = 0;
        EXPECT_EQ(CFileInspector::getMathFileType(taggedFile(root, f.type, kNVQN), &kept), f.keptFromFinder != kNoType);
        EXPECT_EQ(FourCharText(kept), FourCharText(f.keptFromFinder));
        for (FourCharCode creator : {kNVQN, kVIZI, kOgle, qn_fourcc("othr")}) {
            const bool ours = f.ownPicture && (creator == f.creator || creator == f.formerCreator);
            EXPECT_EQ(CFileInspector::isQNPict(taggedFile(root, f.type, creator)), ours) << FourCharText(creator);
        }
        // A picture written by this program is taken as its own type.
        if (f.ownPicture) {
            const FinderInfo written = rowFinder(f);
            kept = 0;
            EXPECT_TRUE(CFileInspector::getMathFileType(taggedFile(root, written.type, written.creator), &kept));
            EXPECT_EQ(FourCharText(kept), FourCharText(f.type));
        }
    }
}

// A document opened from a file saved in each format that the editor reads
// back keeps that format's type (under the file's name) where the row the
// file is taken as keeps its type; an EPS opens as a QNF document still to
// be saved.
TEST_F(FileFormatDrift, AnOpenedDocumentKeepsTheTypeItsRowKeeps) {
    int opened = 0;
    std::set<std::string> kept, notKept;
    for (const file_formats::FileFormat& f : file_formats::All()) {
        if (f.written.empty()) continue;
        // What the inspector takes the saved file as: its Finder type, else
        // its extension.
        const file_formats::FileFormat* finder = file_formats::Find(rowFinder(f).type);
        FourCharCode takenAs = finder ? finder->keptFromFinder : kNoType;
        if (takenAs == kNoType) takenAs = file_formats::KeptType(f.written);
        if (takenAs == kNoType) continue; // no extension or Finder type gives a type: nothing is kept
        const file_formats::FileFormat* taken = file_formats::Find(takenAs);
        ASSERT_NE(taken, nullptr);
        const fs::path file = root / ("open-" + FourCharText(f.type).substr(0, 3) + "." + std::string(f.written));
        SCOPED_TRACE(file.filename().string());
        {
            CEqDocument doc;
            Type(doc, "x+w");
            ASSERT_TRUE(doc.Plug_In_DoAESave(file, f.type));
        }
        alerts.seen.clear();
        CEqDocument doc(nullptr, &file);
        ASSERT_NE(Content(Qnf(doc)).find("(w)"), std::string::npos) << "the file reads back";
        // The TeX and MathML imports name their own type (the file stays
        // the user's to choose again); the other readers keep the type the
        // inspector takes the file as, with the file, where its row says so.
        const std::string ext(f.written);
        const bool ownTypeImport = file_formats::ReadBy(file_formats::Reader::TeX, ext) ||
                                   file_formats::ReadBy(file_formats::Reader::MathML, ext);
        if (ownTypeImport) {
            EXPECT_EQ(FourCharText(doc.GetFileType()), FourCharText(takenAs));
            EXPECT_TRUE(doc.IsSpecified());
        } else if (taken->keepsType) {
            EXPECT_EQ(FourCharText(doc.GetFileType()), FourCharText(takenAs));
            EXPECT_TRUE(doc.IsSpecified());
            ASSERT_NE(doc.GetCurrentFile(), nullptr);
            kept.insert(FourCharText(takenAs));
        } else {
            EXPECT_EQ(doc.GetCurrentFile(), nullptr);
            EXPECT_FALSE(doc.IsSpecified());
            notKept.insert(FourCharText(takenAs));
        }
        ++opened;
    }
    EXPECT_GE(opened, 12);
    // The one written format not kept, and the pictures and texts that are.
    EXPECT_EQ(notKept, std::set<std::string>{FourCharText(kEPSF)});
    EXPECT_GE(kept.size(), 7u);
}

} // namespace

// Save As and the batch converter offer every format written and only those,
// as the rows' offers say: a format written without offers, or offers of a
// format not written, is caught here.  A format drawn in grey or in colour
// has a choice of each kind (Save As: its two colour modes), any other
// format one.
TEST_F(FileFormatDrift, SaveAsAndTheBatchConverterOfferEveryWrittenFormat) {
    const auto greyOrColour = [](const file_formats::FileFormat& f) {
        return (f.options & file_formats::kGreyOrColour) != 0;
    };
    std::map<FourCharCode, std::multiset<int>> saveAsModes;
    std::set<int> items;
    for (const file_formats::SaveAsChoice& c : file_formats::SaveAsChoices()) {
        SCOPED_TRACE("Save As " + c.label);
        const file_formats::FileFormat* f = file_formats::Find(c.type);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->written.empty()) << "a format written";
        EXPECT_TRUE(items.insert(c.item).second) << "an item of its own";
        saveAsModes[c.type].insert(c.epsMode);
    }
    std::map<FourCharCode, std::multiset<bool>> batchColours;
    for (const file_formats::BatchChoice& c : file_formats::BatchChoices()) {
        SCOPED_TRACE("batch output " + std::string(c.label));
        const file_formats::FileFormat* f = file_formats::Find(c.type);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->written.empty()) << "a format written";
        batchColours[c.type].insert(c.colour);
    }
    int written = 0;
    for (const file_formats::FileFormat& f : file_formats::All()) {
        if (f.written.empty()) continue;
        SCOPED_TRACE(std::string(f.name));
        ++written;
        ASSERT_EQ(saveAsModes.count(f.type), 1u) << "a Save As choice";
        ASSERT_EQ(batchColours.count(f.type), 1u) << "a batch output";
        if (greyOrColour(f)) {
            EXPECT_EQ(saveAsModes[f.type], (std::multiset<int>{1, 2})) << "RGB and CMYK";
            EXPECT_EQ(batchColours[f.type], (std::multiset<bool>{false, true})) << "grey and colour";
        } else {
            EXPECT_EQ(saveAsModes[f.type].size(), 1u);
            EXPECT_EQ(batchColours[f.type], std::multiset<bool>{false});
        }
    }
    EXPECT_EQ(std::size_t(written), saveAsModes.size());
    EXPECT_EQ(std::size_t(written), batchColours.size());
}

// The Save As pop-up, made from the rows: each choice named by its format's
// name (a variant after a comma) and the extensions it is written with, in
// the rows' order, separators between the document, the vector pictures,
// the raster pictures and the texts, each picture choice setting its colour
// mode.
TEST_F(FileFormatDrift, SaveAsListsTheRowsNamesAndExtensionsInOrder) {
    struct Choice {
        int item;
        FourCharCode type;
        int epsMode;
        const char* label;
    };
    const Choice expected[] = {
        {1, kQNFF, 0, "Quillnote document (*.qnf)"},
        {3, kPICT, 2, "PICT picture, colour (*.pict)"},
        {4, kPICT, 1, "PICT picture, RGB (*.pict)"},
        {5, kEPSF, 1, "EPS, RGB (*.eps)"},
        {6, kEPSF, 2, "EPS, CMYK (*.eps)"},
        {7, kPDF, 2, "PDF (*.pdf)"},
        {8, kSVG, 2, "SVG (*.svg)"},
        {10, kPNGf, 0, "PNG (*.png)"},
        {11, kJPEG, 0, "JPEG (*.jpg)"},
        {12, kGIFf, 0, "GIF (*.gif)"},
        {13, kTIFF, 0, "TIFF (*.tiff)"},
        {15, kMML, 0, "MathML (*.xml *.html)"},
        {16, kAMTX, 0, "AMS LaTeX (*.tex)"},
        {17, kLTeX, 0, "LaTeX (*.tex)"},
        {18, kTEXT, 0, "TeX (*.tex)"},
        {19, kWIKI, 0, "MediaWiki TeX (*.tex)"},
        {20, kAMAT, 0, "AsciiMath (*.txt)"},
        {21, kSPCH, 0, "Spoken text (*.mathtxt)"},
    };
    const auto choices = file_formats::SaveAsChoices();
    ASSERT_EQ(choices.size(), std::size(expected));
    for (std::size_t i = 0; i < choices.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(choices[i].item, expected[i].item);
        EXPECT_EQ(FourCharText(choices[i].type), FourCharText(expected[i].type));
        EXPECT_EQ(choices[i].epsMode, expected[i].epsMode);
        EXPECT_EQ(choices[i].label, expected[i].label);
    }
}

// Save As and Copy As write a LaTeX text by the same mapping of the user's
// LaTeX options: for every LaTeX dialect of the format table and each choice
// of packages, math mode, warnings, document and line end, the text saved is
// the text copied.
TEST_F(FileFormatDrift, SaveAsAndCopyAsWriteTheSameLatexForTheSameOptions) {
    struct Options {
        const char* name;
        int32_t amsPackages;
        int16_t mathMode, warnings, documentClass, newLine;
    };
    const Options cases[] = {
        {"factory", 0, 0, 1, 1, 0},
        {"AMS packages, display, CR LF", 0x1 | 0x4, 1, 1, 1, 2},
        {"no warnings, no document, CR", 0x1, 2, 0, 0, 1},
        {"every package, display, no document", -1, 1, 1, 0, 0},
    };
    ImportExportOption& saveOptions = CPref::GetDefault()->options;
    qn_editor::ClipboardOptions& copyOptions = qn_editor::prefs().clip;
    const ImportExportOption savedSave = saveOptions;
    const qn_editor::ClipboardOptions savedCopy = copyOptions;
    CEqDocument doc;
    Type(doc, "x+y");
    CEqEdit& editor = *doc.GetEditor();
    int dialects = 0;
    for (const Options& c : cases) {
        saveOptions.texQnfData = copyOptions.texQNFData = 0;
        saveOptions.latexAmsPackage = copyOptions.texAMSPackages = c.amsPackages;
        saveOptions.texMathMode = copyOptions.texMathMode = c.mathMode;
        saveOptions.texWarningComments = copyOptions.texWarnings = uint8_t(c.warnings);
        saveOptions.texDocumentClass = copyOptions.texDocumentClass = uint8_t(c.documentClass);
        saveOptions.texNewLineMark = copyOptions.texNewLine = c.newLine;
        for (const file_formats::FileFormat& f : file_formats::All()) {
            if (f.text != file_formats::TextKind::LaTeX) continue;
            SCOPED_TRACE(std::string(f.name) + ", " + c.name);
            ++dialects;
            const std::optional<std::string> saved = doc.MakeFileData(f.type);
            ASSERT_TRUE(saved);
            editor.ed_select_all();
            ASSERT_TRUE(qn_editor::copy_as(editor, file_formats::TextKind::LaTeX, f.textMode, true));
            const std::optional<size_t> size = qn::defaultClipboard().flavorSize(qn_fourcc("utf8"));
            ASSERT_TRUE(size);
            std::string copied(*size, '\0');
            qn::defaultClipboard().readFlavor(qn_fourcc("utf8"), copied.data(), copied.size());
            EXPECT_EQ(*saved, copied);
        }
    }
    EXPECT_EQ(dialects, 3 * int(std::size(cases))) << "LaTeX, AMS LaTeX and MediaWiki";
    saveOptions = savedSave;
    copyOptions = savedCopy;
}
