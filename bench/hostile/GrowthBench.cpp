// Growth of the readers' cost on hostile input: each family of inputs is
// read at sizes n, 2n, 4n and 8n, each in a fresh process of its own (this
// program run again), and the program prints the processor time, the peak
// resident memory beyond what the process held with the input made, and the factor by which the time grows per doubling.  Beside the
// reader's peak it prints what the resulting document itself holds (the
// resident memory that the equation built from the document's own QNF text,
// or the XML tree, property list or compound file the reader keeps, adds to
// a fresh process), measured in a process of its own, and the reader's excess
// over that per input byte.  A reader is linear when its time grows at most
// 2.3 times per doubling on average and its memory beyond the document's own
// stays under 50 bytes per input byte, or when it refuses the input quickly.  For an input that is read, the memory judged is what
// each doubling adds beyond what the document adds, per byte it adds
// ("slope/B"): the program's start-up and the allocator's state, a few MB
// that vary from run to run, cancel out.  An input that is refused is judged
// by its whole peak (a refusal after building much is a late one).
//
// After the four sizes, each family is read once more at the largest of
// its sizes n * 2^k under 10 MB: no input under 10 MB may cost more than
// kMaxSeconds or kMaxPeakMegabytes, and the summary says so for each.
//
// Run the release build: build/release/bench/hostile/bench_hostile_growth
// [family-substring...] [--timeout=SECONDS].  A child over its time is killed
// and shown as "> timeout".
#include "MathMLConvert/core/CMlConvert.h"
#include "app/ClipFiles.h"
#include "app/HotKeyFile.h"
#include "app/UserColourFile.h"
#include "foundation/CompressedBlock.h"
#include "foundation/Memory.h"
#include "foundation/SixBitText.h"
#include "model/ColorTable.h"
#include "MathMLConvert/install/CMlInstallReaders.h"
#include "batch/CWDCompoundBinary.h"
#include "batch/CWDReport.h"
#include "batch/WordExtraction.h"
#include "foundation/CMlXMLDocument.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "platform/prefs/PropertyList.h"
#include "tex/TexImport.h"
#include "ui/PaletteDragRecords.h"

#include "CfbBuilder.h"
#include "DocxBuilder.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kCeilingBytes = 10u * 1024 * 1024;
constexpr double kMaxSeconds = 10;
constexpr double kMaxPeakMegabytes = 2048;

// The bytes of a scratch file, which is removed.
std::string takeFile(const fs::path& file) {
    std::string bytes;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        std::fclose(f);
    }
    std::error_code ec;
    fs::remove(file, ec);
    return bytes;
}

std::string repeat(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// A document around the content (Times styles, sizes, the normal text
// colour), as the exports need one.
std::string qnf(const std::string& content) {
    return "\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Mac v9.33)\r}\r"
           "\\SETTING\r{\r\\STYLE(0,Times, 0)\r\\STYLE(2,Times Italic, 0)\r\\STYLE(6,Times, 0)\r"
           "\\SIZE(0,2,12)\r\\SIZE(1,1,58)\r\\SIZE(2,1,42)\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r}\r"
           "\\CONTENT\r{\r\\B{" +
           content + "}\r}\r";
}

// ASCII text as UTF-16 little-endian with its byte-order mark.
std::string utf16(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

st_import_param importParam() {
    st_import_param p{};
    p.bCompact = 0;
    p.iPlatform = 1;
    p.iVersion = 933;
    p.iMathIndex = 1;
    return p;
}

// ---- the readers ----

using Reader = std::function<bool(const std::string&)>; // true: read, false: refused

bool asciiMathImport(const std::string& text) {
    std::string out;
    return ImportFromAsciiMath(text, out, importParam());
}

bool latexImport(const std::string& text) {
    std::string out, tex;
    bool block = false;
    return ImportFromLatex(text, out, importParam(), block, tex);
}

bool latexSniff(const std::string& text) {
    // What File > Open of a text file and every text paste ask first.
    return IsLatexString(text);
}

bool speechImport(const std::string& text) {
    std::string out;
    return ImportFromMathSpeech(text, out, importParam());
}

bool mathmlImport(const std::string& text) {
    std::string out;
    return ImportFromMathML(text, out, importParam());
}

bool mathmlExport(const std::string& text) {
    st_export_param p;
    p.bCompact = 0;
    p.bXhtmlPage = 0;
    std::string out;
    return ExportToMathML(text, out, p, "", "", "");
}

bool latexExport(const std::string& text) {
    st_export_param_ltx p;
    p.bCompact = 0;
    p.iDialect = 1;
    std::string out;
    return ExportToLatex(text, out, p, "", "", "");
}

bool asciiMathExport(const std::string& text) {
    st_export_param_asciimath p{};
    std::string out;
    return ExportToAsciiMath(text, out, p);
}

bool speechExport(const std::string& text) {
    st_export_param_mathspeech p{};
    std::string out;
    return ExportToMathSpeech(text, out, p);
}

bool modelLoad(const std::string& text) {
    CEqn e;
    CEq* tree = e.eq_load(text, EQSIZE(0));
    eq_dispose_all(tree);
    return tree != nullptr;
}

bool texDialect(const std::string& text) {
    CEq* tree = nullptr;
    const bool ok = tex_to_eq(text, &tree) && tree;
    if (tree) eq_delete_list(tree);
    return ok;
}

bool xmlParse(const std::string& text) {
    CMlXMLDocument doc;
    return doc.CreateByXML(text);
}

bool preferences(const std::string& text) {
    qn::prefs::PropertyList list;
    return list.Parse(text);
}

bool compoundFile(const std::string& text) {
    CWDReport report(true);
    CWDCompoundBinary f(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &report);
    return f.IsValid();
}

// The text is a .docx package; its pictures go to a scratch folder.
bool docxExtract(const std::string& bytes) {
    const fs::path dir = fs::temp_directory_path() / ("qn-growth-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        FILE* f = std::fopen((dir / "d.docx").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    CWDReport report(true);
    std::vector<std::string> list;
    const bool ok =
        ExtractOleObjectFromWord((dir / "d.docx").string(), (dir / "tmp").string(), (dir / "img").string(), "d", true,
                                 true, &report, &list, [](const uint8_t*, size_t, std::string& out) {
                                     out = "x";
                                     return true;
                                 });
    uintmax_t written = 0;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file()) written += e.file_size();
    fs::remove_all(dir, ec);
    // What the document wrote to disk, for the table.
    std::fprintf(stderr, "docx wrote %ju bytes\n", written);
    return ok;
}

// ---- the documents the readers leave ----

// What the process holds: its resident memory.  The heap's own count
// (mallinfo2) does not see the pooled allocators of the model and the
// readers, which take their blocks in large pieces; the resident memory of
// a fresh process does.  Free memory is given back first, so that what was
// freed before is not counted as held.
size_t heldBytes() {
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

// What the process came to hold since it held `before`.
size_t heldSince(size_t before) {
    const size_t now = heldBytes();
    return now > before ? now - before : 0;
}

// A document the model does not load (the exporters read more of QNF than
// the editor does, and a reader may write more than the model takes).
constexpr size_t kNotLoaded = SIZE_MAX;

// What an equation built from its own QNF text holds.
size_t qnfDocument(const std::string& qnfText) {
    if (qnfText.empty()) return 0;
    CEqn e;
    const size_t before = heldBytes();
    CEq* tree = e.eq_load(qnfText, EQSIZE(0));
    const size_t held = heldSince(before);
    eq_dispose_all(tree);
    return tree ? held : kNotLoaded;
}

// The document of an import is the QNF text it writes.  The import runs in
// a child of its own and hands the text over, so that the process that
// measures the document's memory has not run the reader (whose freed memory
// the document would otherwise reuse unseen).
using Import = bool (*)(const std::string&, std::string&);
std::function<size_t(const std::string&)> importedDocument(Import import) {
    return [import](const std::string& input) {
        const fs::path file = fs::temp_directory_path() / ("qn-growth-qnf-" + std::to_string(getpid()));
        const pid_t pid = fork();
        if (pid == 0) {
            std::string out;
            if (!import(input, out)) _exit(2);
            FILE* f = std::fopen(file.c_str(), "wb");
            const bool written = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
            if (f) std::fclose(f);
            _exit(written ? 0 : 1);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fs::remove(file);
            return size_t(0);
        }
        const std::string qnfText = takeFile(file);
        return qnfDocument(qnfText);
    };
}

bool asciiMathText(const std::string& in, std::string& out) { return ImportFromAsciiMath(in, out, importParam()); }
bool latexText(const std::string& in, std::string& out) {
    std::string tex;
    bool block = false;
    return ImportFromLatex(in, out, importParam(), block, tex);
}
bool speechText(const std::string& in, std::string& out) { return ImportFromMathSpeech(in, out, importParam()); }
bool mathmlText(const std::string& in, std::string& out) { return ImportFromMathML(in, out, importParam()); }
// The TeX dialect reader builds the equation itself: its document is the
// tree it returns (nodes freed by an earlier reading return to the model's
// own pool, so the tree is measured as the reader leaves it), provided the
// model loads the tree's QNF again.
size_t texDialectDocument(const std::string& in) {
    const size_t before = heldBytes();
    CEq* tree = nullptr;
    if (!tex_to_eq(in, &tree) || !tree) return 0;
    const size_t held = heldSince(before);
    CEqn eq;
    eq.SetContent(tree, 0);
    const std::string text = eq.eq_save_all_text();
    CEqn again;
    CEq* reloaded = again.eq_load(text, EQSIZE(0));
    if (!reloaded) return kNotLoaded;
    eq_dispose_all(reloaded);
    return held;
}

// Exports and the model read a QNF document: the input is the document.
size_t ownDocument(const std::string& input) { return qnfDocument(input); }
// Readers that keep nothing once they answered (the search for LaTeX, the
// pictures of a .docx, which go to disk).
size_t noDocument(const std::string&) { return 0; }

size_t xmlDocument(const std::string& text) {
    const size_t before = heldBytes();
    CMlXMLDocument doc;
    return doc.CreateByXML(text) ? heldSince(before) : 0;
}

size_t preferencesDocument(const std::string& text) {
    const size_t before = heldBytes();
    qn::prefs::PropertyList list;
    return list.Parse(text) ? heldSince(before) : 0;
}

size_t compoundDocument(const std::string& text) {
    const size_t before = heldBytes();
    CWDReport report(true);
    CWDCompoundBinary f(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &report);
    return f.IsValid() ? heldSince(before) : 0;
}

// ---- the families ----

std::string wideAttributeBomb(size_t references) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE a [<!ENTITY big \"" +
                       std::string(100000, 'x') + "\">]><a>";
    for (size_t i = 0; i < references / 20; ++i) text += "<b v=\"" + repeat("&big;", 20) + "\"/>";
    return utf16(text + "</a>");
}

std::string attlistDefaults(size_t elements) {
    return "<!DOCTYPE a [<!ATTLIST x v CDATA \"" + std::string(100000, 'y') + "\">]><a>" + repeat("<x/>", elements) +
           "</a>";
}

std::string plistWithDefaults(size_t elements) {
    return "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ATTLIST key v CDATA \"" + std::string(100000, 'y') +
           "\">]><plist version=\"1.0\"><dict>" + repeat("<key>k</key><integer>1</integer>", elements) +
           "</dict></plist>";
}

std::string mathmlUtf16Bomb(size_t references) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE math [<!ENTITY big \"" +
                       std::string(50000, 'x') + "\">]><math xmlns=\"http://www.w3.org/1998/Math/MathML\">";
    for (size_t i = 0; i < references / 20; ++i) text += "<mi mathvariant=\"" + repeat("&big;", 20) + "\">x</mi>";
    return utf16(text + "</math>");
}

std::string sharedChainCompound(size_t sharers) {
    using namespace batchtest;
    std::vector<CfbNode> nodes;
    CfbNode big;
    big.name = "Big";
    big.data.assign(512 * 1024, 7);
    nodes.push_back(big);
    for (size_t i = 0; i < sharers; ++i) {
        CfbNode n;
        n.name = "s" + std::to_string(i);
        nodes.push_back(n);
    }
    CfbFile file = BuildCfb(nodes);
    for (size_t i = 1; i <= sharers; ++i) {
        const size_t at = size_t(file.entry(i) - file.bytes.data());
        PutLE32(file.bytes, at + 0x74, file.streamStart[0]);
        PutLE32(file.bytes, at + 0x78, 512 * 1024);
    }
    return std::string(file.bytes.begin(), file.bytes.end());
}

std::string docxRepeatedPicture(size_t references) {
    const char* ns = "xmlns:w=\"w\" xmlns:r=\"r\" xmlns:pic=\"pic\" xmlns:a=\"a\"";
    std::string body;
    for (size_t i = 0; i < references; ++i)
        body += "<w:r><pic:pic><pic:blipFill><a:blip r:embed=\"p1\"/></pic:blipFill></pic:pic></w:r>";
    batchtest::Parts parts = {{"word/document.xml", "<?xml version=\"1.0\"?><w:document " + std::string(ns) +
                                                        "><w:body><w:p>" + body + "</w:p></w:body></w:document>"},
                              {"word/_rels/document.xml.rels",
                               "<?xml version=\"1.0\"?><Relationships xmlns=\"rel\"><Relationship Id=\"p1\" Type=\"t\" "
                               "Target=\"media/a.png\"/></Relationships>"},
                              {"word/media/a.png", std::string(1u << 20, 'p')}};
    const fs::path zip = fs::temp_directory_path() / ("qn-growth-zip-" + std::to_string(getpid()) + ".docx");
    batchtest::WriteZip(zip, parts);
    return takeFile(zip);
}

// ---- the user's own data files, read at every start ----

// The compressed block of `bytes`.
std::string packed(std::string bytes) {
    Handle z = zip(bytes.data(), unsigned(bytes.size()));
    if (!z) return {};
    std::string out(*z, size_t(GetHandleSize(z)));
    DisposeHandle(z);
    return out;
}

// A clip file whose picture carries `texts` pieces of a packed QNF text of
// `letters` letters each (only the first is read; the rest make the file
// grow with the family).
std::string clipWithText(size_t letters, size_t pieces) {
    std::string block = packed("\\B{\\C(" + std::string(letters, 'a') + ")}");
    std::string six(size_t(sixBitLength(long(block.size()))), '\0');
    make6BitData(reinterpret_cast<unsigned char*>(block.data()), reinterpret_cast<unsigned char*>(six.data()),
                 int(block.size()));
    qn_editor::Macro m;
    m.name = "bomb";
    for (size_t i = 0; i < pieces; ++i) m.picture += "QNCL35##########" + six + "##########";
    return MakeClipFile(m, 0);
}

bool clipFile(const std::string& bytes) {
    auto clip = ReadClipFile(bytes);
    return clip && !clip->macro.qnf.empty();
}

// One small clip file named "A" (about 600 bytes).
const std::string& clipNamedA() {
    static const std::string one = [] {
        qn_editor::Macro m;
        m.name = "A";
        m.picture = std::string(600 - kClipHeaderBytes - 36, 'p') + "QNCL30##########\\B{}##########";
        return MakeClipFile(m, 0);
    }();
    return one;
}

// `n` clip files all named "A", one after another (each the same length).
std::string clipsOfOneName(size_t n) { return repeat(clipNamedA(), n); }

// The clip folder of those files, read as at a start.
bool clipFolder(const std::string& bytes) {
    const fs::path dir = fs::temp_directory_path() / ("qn-growth-clips-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const size_t one = clipNamedA().size();
    for (size_t i = 0; i * one < bytes.size(); ++i)
        if (FILE* f = std::fopen((dir / ("c" + std::to_string(i))).c_str(), "wb")) {
            std::fwrite(bytes.data() + i * one, 1, std::min(one, bytes.size() - i * one), f);
            std::fclose(f);
        }
    qn_editor::MacroList list;
    ClipFolderState state;
    const bool ok = LoadClipFolder(dir, list, state) && list.Count() > 0;
    fs::remove_all(dir);
    return ok;
}

// The hot-key row of a toolbar file stating `n` slots, packed.
std::string hotKeyRowBomb(size_t n) {
    std::string row(14 + 6 * n, '\0');
    row[3] = row[7] = 1; // capacity and count 1
    return packed(row);
}

bool hotKeyRows(const std::string& row) {
    const std::vector<unsigned char> keys(row.begin(), row.end());
    return ReadHotKeyRows(&keys, nullptr, nullptr).damage.empty();
}

// A colour file of `n` records (their names all the same: each is renamed).
std::string colourFile(size_t n) {
    CColorTable table;
    ReadUserColours(table, "");
    std::string one = UserColourBytes(table).substr(0, kColourRecordSize);
    return repeat(one, n);
}

bool colourRecords(const std::string& bytes) {
    CColorTable table;
    return ReadUserColours(table, bytes) > 0;
}

// The torn-off palette records: the preferences hold each list as a value
// of its exact size (two blocks of 216 bytes); a value of another size gives
// the factory list.  `n` records of 12 bytes (18 template palettes, then
// 18 symbol palettes, over again), each a sane window: the smallest size is
// the two lists exactly and is read.
std::string tearOffRecords(size_t n) {
    std::string bytes(12 * n, '\0');
    for (size_t i = 0; i < n; ++i) {
        char* r = bytes.data() + 12 * i;
        r[5] = r[7] = char(100);       // bottom and right (big-endian), top and left 0
        r[8] = char(i % 18 + 1);       // the palette's row + 1 (little-endian)
        r[10] = char(i % 36 < 18 ? 1 : 0); // template or symbol kind
    }
    return bytes;
}

bool tearOffRead(const std::string& bytes) {
    if (bytes.size() != 2 * 216) return false;
    std::array<std::uint8_t, 216> templates{}, symbols{};
    std::memcpy(templates.data(), bytes.data(), 216);
    std::memcpy(symbols.data(), bytes.data() + 216, 216);
    return !qn_palette::ReadTearOffRecords(templates, symbols).empty();
}

// Palette-button drag data offered to the user toolbar: `n` drops' worth of
// bytes in one drag (the format is 16 bytes).
std::string paletteDrag(size_t n) {
    std::string bytes(16 * n, '\0');
    for (size_t i = 0; i < n; ++i) bytes[16 * i + 4] = char(i % 20);
    return bytes;
}

bool paletteDragRead(const std::string& bytes) {
    return qn_palette::DecodePaletteButton(QByteArray(bytes.data(), qsizetype(bytes.size()))).has_value();
}

struct Family {
    const char* name;
    size_t n; // the smallest count; the sizes are n, 2n, 4n, 8n
    std::function<std::string(size_t)> make;
    Reader read;
    // Heap bytes the resulting document holds (0 when the input is refused).
    std::function<size_t(const std::string&)> document;
};

const std::vector<Family>& families() {
    static const std::vector<Family> list = {
        {"asciimath_fraction_chain", 1000, [](size_t n) { return repeat("x/", n) + "x"; }, asciiMathImport,
         importedDocument(asciiMathText)},
        {"asciimath_operators", 25000, [](size_t n) { return repeat("+-*/", n); }, asciiMathImport,
         importedDocument(asciiMathText)},
        {"asciimath_letters", 100000, [](size_t n) { return std::string(n, 'x'); }, asciiMathImport,
         importedDocument(asciiMathText)},
        {"asciimath_x_plus", 50000, [](size_t n) { return repeat("x+", n); }, asciiMathImport,
         importedDocument(asciiMathText)},
        {"asciimath_open_brackets", 50000, [](size_t n) { return std::string(n, '('); }, asciiMathImport,
         importedDocument(asciiMathText)},
        {"asciimath_nested_brackets", 25000, [](size_t n) { return std::string(n, '(') + std::string(n, ')'); },
         asciiMathImport, importedDocument(asciiMathText)},
        {"asciimath_nested_roots", 10000, [](size_t n) { return repeat("sqrt ", n) + "x"; }, asciiMathImport,
         importedDocument(asciiMathText)},
        {"asciimath_bars", 50000, [](size_t n) { return std::string(n, '|'); }, asciiMathImport,
         importedDocument(asciiMathText)},
        {"asciimath_scripted_denominators", 10000, [](size_t n) { return "a" + repeat("/b^2", n); }, asciiMathImport,
         importedDocument(asciiMathText)},
        // A row of consecutive scripts: from 500,000 scripts on more parts
        // than a document holds.
        {"asciimath_script_chain", 31250, [](size_t n) { return "a" + repeat("^a", n) + "b"; }, asciiMathImport,
         importedDocument(asciiMathText)},
        {"latex_segments_sniff", 25000, [](size_t n) { return repeat("$x$ ", n); }, latexSniff, noDocument},
        {"latex_segments_import", 25000, [](size_t n) { return repeat("$x$ ", n); }, latexImport,
         importedDocument(latexText)},
        {"latex_unbalanced_segments", 25000, [](size_t n) { return repeat("${$ ", n); }, latexSniff, noDocument},
        {"latex_script_chain", 31250, [](size_t n) { return "$a" + repeat("^a", n) + "b$"; }, latexImport,
         importedDocument(latexText)},
        {"latex_operator_row", 60000, [](size_t n) { return "$" + repeat("+-", n) + "$"; }, latexImport,
         importedDocument(latexText)},
        {"speech_import_words", 20000, [](size_t n) { return repeat("x plus ", n) + "y"; }, speechImport,
         importedDocument(speechText)},
        {"mathml_import_utf16_entities", 250, mathmlUtf16Bomb, mathmlImport, importedDocument(mathmlText)},
        {"mathml_export_unknown_commands", 12500, [](size_t n) { return qnf(repeat("\\ZZ[1](2){3}", n)); },
         mathmlExport, ownDocument},
        {"mathml_export_unknown_words", 25000, [](size_t n) { return qnf(repeat("\\QQQ", n)); }, mathmlExport,
         ownDocument},
        {"latex_export_long_row", 100000, [](size_t n) { return qnf(repeat("\\C(a)", n)); }, latexExport, ownDocument},
        // A symbol, then one-letter runs: the runs are looked at for a function
        // name spelled across them (a fuzzing find was quadratic here).
        {"mathml_export_letter_runs", 12500, [](size_t n) { return qnf("\\S(378)" + repeat("\\C(a)", n)); },
         mathmlExport, ownDocument},
        {"asciimath_export_long_row", 100000, [](size_t n) { return qnf(repeat("\\S(291)", n)); }, asciiMathExport,
         ownDocument},
        // A row of scripted letters: each script asks what follows it in the row.
        {"asciimath_export_script_row", 50000,
         [](size_t n) { return qnf(repeat("\\C(x)\\T(17){\\B{\\C(2)}}", n)); }, asciiMathExport, ownDocument},
        {"speech_export_long_row", 50000, [](size_t n) { return qnf(repeat("\\C(a)", n)); }, speechExport, ownDocument},
        {"qnf_model_backslashes", 1u << 20, [](size_t n) { return qnf("\\C(" + std::string(n, '\\') + ")"); },
         modelLoad, ownDocument},
        {"qnf_model_raw_backslashes", 1u << 20, [](size_t n) { return qnf(std::string(n, '\\')); }, modelLoad,
         ownDocument},
        {"qnf_model_matrix_cells", 150000,
         [](size_t n) { return qnf("\\T(47," + std::to_string(n) + ",1,0,1){\\R(0,1){" + repeat("\\B{}", n) + "}}"); },
         modelLoad, ownDocument},
        {"qnf_mathml_matrix_cells", 150000,
         [](size_t n) { return qnf("\\T(47," + std::to_string(n) + ",1,0,1){\\R(0,1){" + repeat("\\B{}", n) + "}}"); },
         mathmlExport, ownDocument},
        {"tex_dialect_row", 250000, [](size_t n) { return "$$" + repeat("x+", n) + "x$$"; }, texDialect,
         texDialectDocument},
        // The same rows at sizes that are all read (the one above passes the
        // node limit from its second size on).
        {"tex_dialect_row_read", 31250, [](size_t n) { return "$$" + repeat("x+", n) + "x$$"; }, texDialect,
         texDialectDocument},
        {"xml_utf16_entity_attributes", 250, wideAttributeBomb, xmlParse, xmlDocument},
        {"xml_attlist_defaults", 250, attlistDefaults, xmlParse, xmlDocument},
        {"preferences_attlist_defaults", 250, plistWithDefaults, preferences, preferencesDocument},
        {"doc_compound_shared_chain", 250, sharedChainCompound, compoundFile, compoundDocument},
        {"docx_picture_referenced_n_times", 250, docxRepeatedPicture, docxExtract, noDocument},
        // The user's own files: a clip text packed a thousandfold, many clips
        // of one name, a hot-key row stating a huge array, many colours.
        {"clip_file_text_bomb", 1u << 16, [](size_t n) { return clipWithText(n, 1); }, clipFile, noDocument},
        {"clip_file_many_pieces", 64, [](size_t n) { return clipWithText(1000, n); }, clipFile, noDocument},
        {"clip_folder_one_name", 256, clipsOfOneName, clipFolder, noDocument},
        {"hotkey_row_bomb", 1u << 14, hotKeyRowBomb, hotKeyRows, noDocument},
        {"user_colour_records", 256, colourFile, colourRecords, noDocument},
        // The torn-off palette records in the preferences and the drag data
        // of a palette button: fixed sizes, anything else refused unread.
        {"tear_off_records", 36, tearOffRecords, tearOffRead, noDocument},
        {"palette_drag_data", 1u << 12, paletteDrag, paletteDragRead, noDocument},
    };
    return list;
}

struct Figures {
    bool done = false; // false: killed at the timeout or crashed
    bool read = false; // the reader took the input (false: refused it)
    double seconds = 0;
    double megabytes = 0;          // peak resident memory beyond the input's own
    double documentMegabytes = -1; // what the resulting document holds (-1: not measured)
};

// Each measure runs in a fresh process: a forked child would inherit this
// process's allocator state (the heap's threshold for mapping large blocks
// moves with the large blocks freed before, and the pool keeps the blocks
// of earlier work), so that a reader's peak would depend on the families
// run before it.  The child runs this program again with the measure, the
// family, the count and the pipe to answer on; it answers `values` doubles.
bool runFresh(const char* measure, const Family& family, size_t count, unsigned timeout, double* values,
              size_t n) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        const std::string countText = std::to_string(count), timeoutText = std::to_string(timeout),
                          fdText = std::to_string(fds[1]);
        execl("/proc/self/exe", "bench_hostile_growth", measure, family.name, countText.c_str(), timeoutText.c_str(),
              fdText.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    const ssize_t want = ssize_t(n * sizeof(double));
    const ssize_t got = read(fds[0], values, size_t(want));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return got == want && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A figure of /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 when absent.
size_t statusBytes(const char* field) {
    size_t kilobytes = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t length = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
                kilobytes = std::strtoull(line + length + 1, nullptr, 10);
                break;
            }
        std::fclose(f);
    }
    return kilobytes * 1024;
}

// Sets the process's peak resident memory to what it holds now (the peak of
// making the input, or the one a process keeps across exec, would hide the
// reader's) and gives that; 0 when the system cannot.
size_t startPeak() {
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return 0;
    const bool reset = std::fputs("5", f) >= 0;
    if (std::fclose(f) != 0 || !reset) return 0;
    return statusBytes("VmRSS");
}

// What the program has done before any reader runs: it reads its
// preferences through the XML library at every start, so the library's own
// start-up (its code mapped in, its tables: about 12 MB) belongs to the
// program's start, not to the first reader that parses XML.
void startUp() {
    CMlXMLDocument preferences;
    preferences.CreateByXML("<plist version=\"1.0\"><dict/></plist>");
}

// In the fresh process: reads the family's input of `count` and answers
// the processor time, the peak beyond what the process held with the input
// made, and whether it was read.
int measureRead(const Family& family, size_t count, unsigned timeout, int fd) {
    startUp();
    const std::string input = family.make(count);
    const size_t held = startPeak();
    if (held == 0) return 3;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    alarm(timeout);
    const bool read = family.read(input);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const size_t peak = statusBytes("VmHWM");
    // The processor time of the read: on a shared machine the time on the
    // clock measures the other work as much as the reader's.
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    const double s =
        seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) - seconds(before.ru_stime);
    const double result[3] = {s, double(peak > held ? peak - held : 0) / 1048576.0, read ? 1.0 : 0.0};
    return write(fd, result, sizeof result) == ssize_t(sizeof result) ? 0 : 1;
}

// In the fresh process: answers what the document built from the input holds.
int measureDocument(const Family& family, size_t count, unsigned timeout, int fd) {
    startUp();
    alarm(timeout);
    const size_t bytes = family.document(family.make(count));
    const double held = bytes == kNotLoaded ? -2.0 : double(bytes) / 1048576.0;
    return write(fd, &held, sizeof held) == ssize_t(sizeof held) ? 0 : 1;
}

Figures runInChild(const Family& family, size_t count, unsigned timeout) {
    Figures figures;
    double result[3] = {0, 0, 0};
    if (!runFresh("--measure-read", family, count, timeout, result, 3)) return figures;
    figures.done = true;
    figures.seconds = result[0];
    figures.megabytes = result[1];
    figures.read = result[2] != 0;
    return figures;
}

// What the document built from the input holds, measured in a process of
// its own: -2 when the model does not load the document, -1 when the child
// failed or ran out of time.
double documentMegabytes(const Family& family, size_t count, unsigned timeout) {
    double held = -1;
    return runFresh("--measure-document", family, count, timeout, &held, 1) ? held : -1;
}

} // namespace

// Writes the planted clip folders of the launch figures (bench/launch):
// DIR/bomb (one clip whose packed text would expand to 256 MiB), DIR/bombs16
// (sixteen of them) and DIR/one_name (4096 small clips all named "A").
int plantClipFolders(const fs::path& dir) {
    const std::string bomb = clipWithText(size_t(256) << 20, 1);
    for (const auto& [folder, count] : {std::pair<const char*, int>{"bomb", 1}, {"bombs16", 16}}) {
        fs::create_directories(dir / folder);
        for (int i = 0; i < count; ++i)
            if (FILE* f = std::fopen((dir / folder / ("Bomb " + std::to_string(i))).c_str(), "wb")) {
                std::fwrite(bomb.data(), 1, bomb.size(), f);
                std::fclose(f);
            }
    }
    const std::string many = clipsOfOneName(4096);
    fs::create_directories(dir / "one_name");
    for (size_t i = 0; i < 4096; ++i)
        if (FILE* f = std::fopen((dir / "one_name" / ("A " + std::to_string(i))).c_str(), "wb")) {
            std::fwrite(many.data() + i * clipNamedA().size(), 1, clipNamedA().size(), f);
            std::fclose(f);
        }
    std::printf("bomb clip: %zu bytes; 4096 clips of %zu bytes\n", bomb.size(), clipNamedA().size());
    return 0;
}

int main(int argc, char** argv) {
    CMlInstallAllReaders();
    if (argc == 3 && std::strcmp(argv[1], "--plant-clips") == 0) return plantClipFolders(argv[2]);
    if (argc == 6 && (std::strcmp(argv[1], "--measure-read") == 0 || std::strcmp(argv[1], "--measure-document") == 0)) {
        for (const Family& family : families())
            if (std::strcmp(family.name, argv[2]) == 0) {
                const size_t count = std::strtoull(argv[3], nullptr, 10);
                const unsigned timeout = unsigned(std::atoi(argv[4]));
                const int fd = std::atoi(argv[5]);
                return std::strcmp(argv[1], "--measure-read") == 0 ? measureRead(family, count, timeout, fd)
                                                                   : measureDocument(family, count, timeout, fd);
            }
        return 2;
    }
    unsigned timeout = 60;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--timeout=", 0) == 0)
            timeout = unsigned(std::atoi(arg.c_str() + 10));
        else if (arg.rfind("--", 0) != 0)
            wanted.push_back(arg); // Google Benchmark's options (from tools/bench.sh) are ignored
    }
    std::printf("%-34s %9s %11s %10s %9s %8s %8s %9s %8s %7s %7s\n", "family", "count", "input_KB", "seconds",
                "peak_MB", "B/byte", "doc_MB", "excess/B", "slope/B", "x_time", "result");
    int failures = 0;
    std::vector<std::pair<std::string, double>> excesses;
    struct Ceiling {
        std::string name;
        double inputMegabytes = 0;
        Figures figures;
    };
    std::vector<Ceiling> ceilings;
    for (const Family& family : families()) {
        bool chosen = wanted.empty();
        for (const std::string& w : wanted) chosen = chosen || std::strstr(family.name, w.c_str()) != nullptr;
        if (!chosen) continue;
        double previous = -1;
        bool linear = true, tooLarge = false;
        double worstExcess = 0;
        // The last read size: its input bytes and its memory beyond the document.
        double lastReadBytes = -1, lastReadBeyond = 0;
        // The first and the last run of 50 ms or more: seconds, input bytes
        // and count.
        struct Timed {
            double seconds = -1;
            double bytes = 0;
            size_t count = 0;
        };
        Timed firstTimed, lastTimed;
        for (int step = 0; step < 4; ++step) {
            const size_t count = family.n << step;
            const size_t inputBytes = family.make(count).size();
            // Runs under 5 s are made three times and the fastest kept: the
            // machine's other work only ever adds processor time (it shares
            // the caches and the memory bus), so one run of a busy machine
            // says little, and a slow one at a single size would be taken
            // for growth.
            Figures f = runInChild(family, count, timeout);
            for (int again = 0; again < 2 && f.done && f.seconds < 5.0; ++again) {
                const Figures g = runInChild(family, count, timeout);
                if (g.done && g.seconds < f.seconds) f = g;
            }
            if (!f.done) {
                std::printf("%-34s %9zu %11.1f %10s %9s %8s %8s %9s %8s %7s %7s\n", family.name, count,
                            inputBytes / 1024.0, ("> " + std::to_string(timeout)).c_str(), "-", "-", "-", "-", "-", "-",
                            "killed");
                linear = false;
                break; // larger sizes would take longer still
            }
            const double perByte = f.megabytes * 1048576.0 / double(inputBytes);
            const double document = f.read ? documentMegabytes(family, count, timeout) : 0.0;
            // The reader's memory beyond the document it leaves, per input byte.
            const double excess = (f.megabytes - std::max(document, 0.0)) * 1048576.0 / double(inputBytes);
            // What this doubling added beyond the document, per byte it added.
            double slope = 0;
            bool haveSlope = false;
            if (f.read && document >= 0) {
                const double beyond = f.megabytes - document;
                if (lastReadBytes >= 0 && double(inputBytes) > lastReadBytes) {
                    slope = (beyond - lastReadBeyond) * 1048576.0 / (double(inputBytes) - lastReadBytes);
                    haveSlope = true;
                }
                lastReadBytes = double(inputBytes);
                lastReadBeyond = beyond;
            }
            // Below 16 MB the program's own start-up dominates: not judged.
            const double judged = f.read ? (haveSlope ? slope : 0.0) : excess;
            if (f.megabytes > 16) worstExcess = std::max(worstExcess, judged);
            char factor[32] = "";
            // Times under 50 ms are mostly noise: no factor is taken from them.
            if (previous >= 0.05 && f.seconds > 0.05)
                std::snprintf(factor, sizeof factor, "%.2f", f.seconds / previous);
            if (f.seconds >= 0.05) {
                if (firstTimed.seconds < 0) firstTimed = {f.seconds, double(inputBytes), count};
                lastTimed = {f.seconds, double(inputBytes), count};
            }
            if (judged > 50 && f.megabytes > 16) {
                linear = false;
                tooLarge = true;
            }
            char documentText[32] = "?";
            if (document == -2) std::snprintf(documentText, sizeof documentText, "none");
            if (document >= 0) std::snprintf(documentText, sizeof documentText, "%.1f", document);
            char slopeText[32] = "-";
            if (haveSlope) std::snprintf(slopeText, sizeof slopeText, "%.1f", slope);
            std::printf("%-34s %9zu %11.1f %10.4f %9.1f %8.1f %8s %9.1f %8s %7s %7s\n", family.name, count,
                        inputBytes / 1024.0, f.seconds, f.megabytes, perByte, documentText, excess, slopeText, factor,
                        f.read ? "read" : "refused");
            previous = std::max(f.seconds, 0.0005);
            std::fflush(stdout);
        }
        // The time is judged over the sizes as a whole: it may grow at most
        // 2.3 times per doubling on average (an exponent of log2(2.3)), so that
        // one doubling slowed by the machine's other work flags nothing.  It
        // is judged over an input that at least doubled: a family whose input
        // barely grows (a fixed entity text with a few more references) would
        // turn a few milliseconds of noise into any power at all; the time of
        // its largest input is judged below.  A power over the limit is
        // measured again before it is reported: the two sizes are read three
        // times more, one after the other in turn, and the fastest of each
        // kept, so that a spell of load on the machine that slowed the runs
        // of one size (the fastest of three included) weighs on both.
        if (firstTimed.seconds > 0 && lastTimed.bytes >= 2 * firstTimed.bytes) {
            const auto power = [&] {
                return std::log(lastTimed.seconds / firstTimed.seconds) / std::log(lastTimed.bytes / firstTimed.bytes);
            };
            for (int again = 0; again < 3 && power() > std::log2(2.3); ++again)
                for (Timed* t : {&firstTimed, &lastTimed}) {
                    const Figures g = runInChild(family, t->count, timeout);
                    if (g.done && g.seconds < t->seconds) t->seconds = g.seconds;
                }
            const double exponent = power();
            if (exponent > std::log2(2.3)) {
                linear = false;
                std::printf("%-34s time grows as the input to the power %.2f\n", family.name, exponent);
            }
        }
        excesses.emplace_back(family.name, worstExcess);
        // The largest size under the ceiling, read once.
        // (at most 256 times the largest size: a compressed family grows slowly).
        size_t count = family.n << 3;
        for (int more = 0; more < 8 && family.make(count * 2).size() < kCeilingBytes; ++more) count *= 2;
        Ceiling ceiling{family.name, double(family.make(count).size()) / 1048576.0,
                        runInChild(family, count, timeout)};
        const Figures& c = ceiling.figures;
        if (c.done)
            std::printf("%-34s %9zu %11.1f %10.4f %9.1f %8s %8s %9s %8s %7s %7s\n", family.name, count,
                        ceiling.inputMegabytes * 1024.0, c.seconds, c.megabytes, "-", "-", "-", "-", "ceil",
                        c.read ? "read" : "refused");
        else
            std::printf("%-34s %9zu %11.1f %10s %9s %8s %8s %9s %8s %7s %7s\n", family.name, count,
                        ceiling.inputMegabytes * 1024.0, ("> " + std::to_string(timeout)).c_str(), "-", "-", "-",
                        "-", "-", "ceil", "killed");
        if (!c.done || c.seconds > kMaxSeconds || c.megabytes > kMaxPeakMegabytes) linear = false;
        ceilings.push_back(ceiling);
        std::fflush(stdout);
        if (!linear) {
            ++failures;
            std::printf("%-34s NOT LINEAR OR TOO LARGE%s\n", family.name,
                        tooLarge ? " (memory beyond the document over 50 bytes per input byte)" : "");
        }
    }
    std::printf("\nmemory beyond the document, worst bytes per input byte (runs above 16 MB; what a\n"
                "doubling adds for inputs read, the whole peak for inputs refused; \"none\": the model\n"
                "does not load the document, counted as 0):\n");
    for (const auto& [name, worst] : excesses)
        std::printf("  %-34s %9.1f%s\n", name.c_str(), worst, worst > 50 ? "  over 50" : "");
    std::printf("\nthe largest input of each family under 10 MB (at most %.0f s and %.0f MB):\n", kMaxSeconds,
                kMaxPeakMegabytes);
    for (const Ceiling& c : ceilings) {
        const bool within =
            c.figures.done && c.figures.seconds <= kMaxSeconds && c.figures.megabytes <= kMaxPeakMegabytes;
        std::printf("  %-34s %7.2f MB %8.3f s %8.1f MB %-8s %s\n", c.name.c_str(), c.inputMegabytes,
                    c.figures.seconds, c.figures.megabytes, c.figures.read ? "read" : "refused",
                    within ? "within" : "OVER");
    }
    return failures == 0 ? 0 : 1;
}
