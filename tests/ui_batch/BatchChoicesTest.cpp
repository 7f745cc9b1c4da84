// Every choice of the batch dialog reaches the files it writes: the output
// format with its colour choice, the style set, and the import/export
// options and export scale that the document's Save As uses, run through the
// dialog (answered by a script) over a coloured equation.  Also the read
// format as the file chooser's filter, and the two EPS colour modes of Save
// As.
#include "tests/QtTestApp.h"
#include "tests/ui_batch/BatchUiFixture.h"
#include "tests/ScopedEnv.h"
#include "tests/TestProcess.h"

#include "app/CEqApp.h"
#include "app/CEqPref.h"
#include "app/CPref.h"
#include "app/UserDataFolder.h"
#include "document/CEqDocument.h"
#include "editor/CEqEdit.h"
#include "main/Compose.h"
#include "export/EmbeddedQnf.h"
#include "export/EpsWriter.h"
#include "export/FileFormats.h"
#include "model/CEqn.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UAnswerService.h"
#include "ui/BatchConvertDialog.h"
#include "ui/BatchFormats.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace qn::ui;

// (The leak checker's suppressions are given in BatchDialogTest.cpp.)

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---- what a PICT states: its frame, its resolution and its colours ----

unsigned word(const std::string& s, size_t at) { return (unsigned(uint8_t(s[at])) << 8) | uint8_t(s[at + 1]); }

struct PictInfo {
    bool ok = false;
    int width = 0, height = 0;
    double dpi = 0;
    std::vector<std::array<unsigned, 3>> colours; // every RGB colour set (fore and back)
};

PictInfo readPict(const std::string& f) {
    PictInfo info;
    if (f.size() < 526 || word(f, 522) != 0x0011 || word(f, 524) != 0x02FF) return info;
    info.height = int16_t(word(f, 518)) - int16_t(word(f, 514));
    info.width = int16_t(word(f, 520)) - int16_t(word(f, 516));
    size_t p = 526;
    while (p + 2 <= f.size()) {
        const unsigned op = word(f, p);
        p += 2;
        size_t n = 0;
        switch (op) {
        case 0x00FF: info.ok = p == f.size(); return info;
        case 0x0C00:
            if (p + 24 > f.size()) return info;
            info.dpi = ((word(f, p + 4) << 16) | word(f, p + 6)) / 65536.0;
            n = 24;
            break;
        case 0x001E: n = 0; break;
        case 0x0001: n = p + 2 <= f.size() ? word(f, p) : f.size(); break;
        case 0x0003:
        case 0x0004:
        case 0x0005:
        case 0x0008:
        case 0x000D: n = 2; break;
        case 0x0007:
        case 0x000B: n = 4; break;
        case 0x0009:
        case 0x000A:
        case 0x0020: n = 8; break;
        case 0x001A:
        case 0x001B:
            if (p + 6 > f.size()) return info;
            info.colours.push_back({word(f, p), word(f, p + 2), word(f, p + 4)});
            n = 6;
            break;
        case 0x0028: n = p + 5 <= f.size() ? 5 + uint8_t(f[p + 4]) : f.size(); break;
        case 0x002C: n = 2 + word(f, p); break;
        case 0x00A1: n = 4 + word(f, p + 2); break;
        default:
            if (op >= 0x0030 && op <= 0x0054)
                n = 8;
            else if (op >= 0x0060 && op <= 0x0062)
                n = 12;
            else if (op >= 0x0070 && op <= 0x0074)
                n = word(f, p);
            else
                return info;
        }
        p += n + (n % 2);
    }
    return info;
}

bool allGrey(const PictInfo& p) {
    for (const auto& c : p.colours)
        if (c[0] != c[1] || c[1] != c[2]) return false;
    return true;
}

// ---- the colour operators of an EPS body ----

struct EpsColours {
    int rgb = 0, cmyk = 0, greyLevels = 0; // lines that set a colour (not grey) or a grey level
};

EpsColours readEps(const std::string& eps) {
    EpsColours c;
    size_t at = 0;
    while (at < eps.size()) {
        size_t end = eps.find_first_of("\r\n", at);
        if (end == std::string::npos) end = eps.size();
        // A line of numbers and one colour operator.
        std::istringstream line(eps.substr(at, end - at));
        std::vector<std::string> words;
        for (std::string w; line >> w;) words.push_back(w);
        at = end + 1;
        if (words.empty()) continue;
        const std::string op = words.back();
        words.pop_back();
        bool numbers = !words.empty();
        for (const auto& w : words) numbers = numbers && w.find_first_not_of("0123456789.") == std::string::npos;
        if (!numbers) continue;
        const bool level = std::all_of(words.begin(), words.end(), [&](const std::string& w) { return w == words[0]; });
        if (op == "setgray" && words.size() == 1) ++c.greyLevels;
        if (op == "setrgbcolor" && words.size() == 3 && !level) ++c.rgb;
        if (op == "setcmykcolor" && words.size() == 4 && !(words[0] == words[1] && words[1] == words[2])) ++c.cmyk;
    }
    return c;
}

// The equation's red character's text in a colour of its own.
const char* const kColouredQnf = "\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r"
                                 "\\VERSION(7, 2, 1)\r}\r\r\\SETTING\r{\r\\FONT(0,Times)\r"
                                 "\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r\\CLR(2,RGB-Red,1,1,65535,0,0,0,1.0,1)\r"
                                 "\\BKCLR(0)\r\\NOUCVAR(0)\r}\r\r\\CONTENT\r{\r"
                                 "\\B{\\C(a)\\S(378)\\C[,,,,,0,,,2,](b)\\S(187)\\u(233)}\r}\r";

// A style set whose every style is in DejaVu Sans Mono: the settings block
// of a QNF text with the style set's name.
std::string typewriterStyleSet() {
    std::string text = "\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
                       "\\SETTING\r{\r\\SSNAME(Typewriter)\r";
    for (int i = 0; i < 33; ++i) text += "\\STYLE(" + std::to_string(i) + ",DejaVu Sans Mono, 0)\r";
    return text + "}\r";
}

class BatchChoices : public BatchUiTest {
protected:
    void SetUp() override {
        StartIn("batchchoices", {"in", "data"});
        savedUserData = g_qnUserDataPath;
        g_qnUserDataPath = dir / "data";
        app = std::make_unique<CEqApp>(dir);
        CPref& pref = *CPref::GetDefault();
        pref.FactorySettings();
        pref.batchLocationUseDefault = 1;
        pref.batchLocationPath = (dir / "out").string();
        CEqPref::sExportRateStatus = 200;
        std::ofstream(dir / "in" / "eq.qnf", std::ios::binary) << kColouredQnf;
    }
    void TearDown() override {
        CloseApp();
        CEqPref::sExportRateStatus = 200;
        qn::exporter::ExportEpsf_setEPSMode(-1);
        g_qnUserDataPath = savedUserData;
        RemoveFolder();
    }

    // Runs the dialog over the folder "in" into a fresh "out": the output
    // format item, then whatever `more` sets; the one output file's path
    // (empty when there is none) and the log.
    fs::path Run(int saveItem, const std::function<void(LDialogBox&)>& more = {}) {
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
        ScriptedAnswers script;
        script.PushFileAnswer(FileChooserAnswer{dir / "in", {}});
        script.PushDialogMessage(kPaneBatchAddFolder);
        script.PushDialogStep([&](LDialogBox& d) {
            d.FindPaneByIDT<LControl>(kPaneBatchSaveFormat)->SetValue(saveItem);
            if (more) more(d);
            return msg_OK;
        });
        BatchConvertDialog dialog(app.get());
        EXPECT_EQ(dialog.ShowDialog(), msg_OK);
        log = readFile(dir / "out" / "BatchConvert.log");
        for (const auto& e : fs::directory_iterator(dir / "out"))
            if (e.path().filename() != "BatchConvert.log") return e.path();
        return {};
    }

    fs::path savedUserData;
    std::string log;
};

TEST_F(BatchChoices, OptionsOfSaveAsReachTheOutputs) {
    struct Row {
        const char* what;
        int item;
        std::function<void(ImportExportOption&)> options;
        const char* ext;
        std::function<bool(const std::string&)> holds;
    };
    const Row rows[] = {
        {"MathML with the HTML header", SaveItemFor(file_types::kMML), [](ImportExportOption& o) { o.mathMLHtmlHeader = 1; }, ".html",
         [](const std::string& b) { return b.find("<html") != std::string::npos; }},
        {"MathML without the HTML header", SaveItemFor(file_types::kMML), [](ImportExportOption& o) { o.mathMLHtmlHeader = 0; }, ".xml",
         [](const std::string& b) { return b.find("<html") == std::string::npos && b.find("<math") != b.npos; }},
        {"SVG with the XML header", SaveItemFor(file_types::kSVG), [](ImportExportOption& o) { o.svgAddXmlHeader = 1; }, ".svg",
         [](const std::string& b) { return b.rfind("<?xml", 0) == 0; }},
        {"SVG without the XML header", SaveItemFor(file_types::kSVG), [](ImportExportOption& o) { o.svgAddXmlHeader = 0; }, ".svg",
         [](const std::string& b) { return b.find("<?xml") == std::string::npos && b.find("<svg") != b.npos; }},
        {"LaTeX with the QNF data", SaveItemFor(file_types::kLTeX), [](ImportExportOption& o) { o.texQnfData = 1; }, ".tex",
         [](const std::string& b) { return b.find("%Quillnote \\INFORMATION") != std::string::npos; }},
        {"LaTeX without the QNF data", SaveItemFor(file_types::kLTeX), [](ImportExportOption& o) { o.texQnfData = 0; }, ".tex",
         // The red b keeps its colour.
         [](const std::string& b) {
             return b.find("%Quillnote") == std::string::npos && b.find("a+{\\color[rgb]{1,0,0}{b}}") != b.npos;
         }},
    };
    for (const Row& r : rows) {
        CPref& pref = *CPref::GetDefault();
        pref.FactorySettings();
        pref.batchLocationUseDefault = 1;
        pref.batchLocationPath = (dir / "out").string();
        r.options(pref.options);
        const fs::path out = Run(r.item);
        EXPECT_EQ(out.filename().string(), "eq" + std::string(r.ext)) << r.what;
        EXPECT_TRUE(r.holds(readFile(out))) << r.what << "\n" << readFile(out).substr(0, 400);
        EXPECT_NE(log.find("\n1 of 1 files converted.\n"), std::string::npos) << r.what << log;
    }
}

// The text without the blanks and line ends at its ends.
std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") + 1 - first);
}

// Whether a text is `open`, a body, `close` (blanks at its ends aside); the body.
std::optional<std::string> wrappedIn(const std::string& text, const std::string& open, const std::string& close) {
    const std::string t = trimmed(text);
    if (t.size() < open.size() + close.size() || t.compare(0, open.size(), open) != 0 ||
        t.compare(t.size() - close.size(), close.size(), close) != 0)
        return std::nullopt;
    return trimmed(t.substr(open.size(), t.size() - open.size() - close.size()));
}

using Delimiters = std::pair<std::string, std::string>;

// A text output whose option puts its formula between the delimiters `a` or
// between `b` (empty: none): one output is its formula between `a`, the other
// the same formula between `b`.  What is wrong, or "".
std::string sameFormulaBetween(const std::string& one, const std::string& two, const Delimiters& a,
                               const Delimiters& b) {
    auto inB = [&](const std::string& text) -> std::optional<std::string> {
        if (!b.first.empty()) return wrappedIn(text, b.first, b.second);
        const std::string t = trimmed(text);
        const bool opens = t.rfind(a.first, 0) == 0;
        const bool closes = t.size() >= a.second.size() && t.compare(t.size() - a.second.size(), a.second.size(), a.second) == 0;
        if (opens || closes) return std::nullopt;
        return t;
    };
    const bool oneInA = wrappedIn(one, a.first, a.second).has_value();
    const auto x = wrappedIn(oneInA ? one : two, a.first, a.second);
    const auto y = inB(oneInA ? two : one);
    if (!x) return "no output is its formula between " + a.first + " and " + a.second;
    if (!y) return "the other output is not its formula " + (b.first.empty() ? "alone" : "between " + b.first + " and " + b.second);
    if (*x != *y) return "the formula differs: " + *x + " | " + *y;
    return {};
}

// The part of a text from `from` to the end of the last `to`, or "".
std::string part(const std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from), end = text.rfind(to);
    return at == std::string::npos || end == std::string::npos || end < at ? std::string()
                                                                          : text.substr(at, end + to.size() - at);
}

namespace {

// ---- what a picture file states of its size, its resolution and its ink ----

unsigned be32(const std::string& s, size_t at) { return (unsigned(word(s, at)) << 16) | word(s, at + 2); }

// The size a picture file gives itself: pixels for the raster formats and
// PICT, points for PDF (its page) and SVG; none (0 by 0) when it cannot be read.
struct Size {
    double width = 0, height = 0;
    bool vector = false; // in points, not rounded to pixels
};

unsigned tiffNumber(const std::string& f, size_t at, bool little, int bytes) {
    unsigned v = 0;
    for (int i = 0; i < bytes; ++i) {
        const unsigned b = uint8_t(f[at + size_t(i)]);
        v |= little ? b << (8 * i) : b << (8 * (bytes - 1 - i));
    }
    return v;
}

// The value of a TIFF tag of the first directory (a SHORT, a LONG, or a
// RATIONAL as its quotient); -1 when it is not there.
double tiffTag(const std::string& f, unsigned tag) {
    if (f.size() < 8) return -1;
    const bool little = f[0] == 'I';
    const size_t dir = tiffNumber(f, 4, little, 4);
    if (dir + 2 > f.size()) return -1;
    const unsigned count = tiffNumber(f, dir, little, 2);
    for (unsigned i = 0; i < count && dir + 2 + 12 * (i + 1) <= f.size(); ++i) {
        const size_t e = dir + 2 + 12 * i;
        if (tiffNumber(f, e, little, 2) != tag) continue;
        const unsigned type = tiffNumber(f, e + 2, little, 2);
        if (type == 3) return tiffNumber(f, e + 8, little, 2);
        if (type == 4) return tiffNumber(f, e + 8, little, 4);
        if (type == 5) {
            const size_t at = tiffNumber(f, e + 8, little, 4);
            if (at + 8 > f.size()) return -1;
            const unsigned d = tiffNumber(f, at + 4, little, 4);
            return d ? double(tiffNumber(f, at, little, 4)) / d : -1;
        }
    }
    return -1;
}

// The numbers after `key` up to the next `end` (a PDF box, an EPS comment).
std::vector<double> numbersAfter(const std::string& text, const std::string& key, char end) {
    std::vector<double> out;
    const size_t at = text.find(key);
    if (at == std::string::npos) return out;
    std::istringstream in(text.substr(at + key.size(), text.find(end, at) - at - key.size()));
    for (std::string w; in >> w;)
        if (w.find_first_not_of("-0123456789.") == std::string::npos) out.push_back(std::stod(w));
    return out;
}

double svgLength(const std::string& svg, const std::string& attribute) {
    const std::string tag = part(svg, "<svg", ">");
    const size_t at = tag.find(" " + attribute + "=\"");
    return at == std::string::npos ? 0 : std::atof(tag.c_str() + at + attribute.size() + 3);
}

Size pictureSize(const std::string& f) {
    Size s;
    if (f.rfind("\x89PNG", 0) == 0 && f.size() > 24) {
        s.width = be32(f, 16);
        s.height = be32(f, 20);
    } else if (f.rfind("\xFF\xD8", 0) == 0) {
        for (size_t p = 2; p + 9 < f.size();) {
            if (uint8_t(f[p]) != 0xFF) break;
            const unsigned marker = uint8_t(f[p + 1]);
            if (marker >= 0xC0 && marker <= 0xC2) {
                s.height = word(f, p + 5);
                s.width = word(f, p + 7);
                break;
            }
            p += 2 + word(f, p + 2);
        }
    } else if (f.rfind("GIF8", 0) == 0 && f.size() > 10) {
        s.width = uint8_t(f[6]) | (uint8_t(f[7]) << 8);
        s.height = uint8_t(f[8]) | (uint8_t(f[9]) << 8);
    } else if (f.rfind("II*", 0) == 0 || f.rfind("MM", 0) == 0) {
        s.width = tiffTag(f, 256);
        s.height = tiffTag(f, 257);
    } else if (f.rfind("%PDF", 0) == 0) {
        const std::vector<double> box = numbersAfter(f, "/MediaBox", ']');
        if (box.size() == 4) s = {box[2] - box[0], box[3] - box[1], true};
    } else if (f.find("<svg") != std::string::npos) {
        s = {svgLength(f, "width"), svgLength(f, "height"), true};
    } else if (const PictInfo pict = readPict(f); pict.ok) {
        s.width = pict.width;
        s.height = pict.height;
    }
    return s;
}

// The resolution a PNG (pHYs, per metre) or a TIFF (per inch) states, in
// dots per inch; 0 when it states none.
double statedDpi(const std::string& f) {
    if (f.rfind("\x89PNG", 0) == 0) {
        const size_t at = f.find("pHYs");
        if (at == std::string::npos || at + 13 > f.size() || f[at + 12] != 1) return 0;
        const unsigned x = be32(f, at + 4), y = be32(f, at + 8);
        return x == y ? x * 0.0254 : 0;
    }
    if (tiffTag(f, 296) != 2 || tiffTag(f, 282) != tiffTag(f, 283)) return 0;
    return tiffTag(f, 282);
}

// The box Ghostscript finds ink in, on the page of a PDF or of an EPS
// (drawn 100 pt in from the corner, so that ink left of or below its
// origin counts too): llx lly urx ury; empty when it cannot tell.
std::vector<double> inkBox(const fs::path& file, bool eps) {
    std::string out;
    const std::string shift = eps ? "-c '100 100 translate' -f " : "";
    qntest::RunCapture(
        {"sh", "-c", "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox " + shift + "'" + file.string() + "' 2>&1"}, out);
    std::vector<double> box = numbersAfter(out, "%%HiResBoundingBox:", '\n');
    if (box.size() != 4) return {};
    if (eps)
        for (double& v : box) v -= 100;
    return box;
}

} // namespace

// Every option a format of the file-format table says its writer takes
// reaches what a batch run writes in that format: changed, the output is the
// plain output with exactly the change the option makes: a text format's
// formula between its delimiters, in its page, after its header, or read by
// the other reading rules; a picture half as large again at 300 % as at 200 %,
// stating the resolution asked with the same pixels, on white or on nothing,
// in the box of its ink or of its frame.  A format drawn in colour or grey has
// both pop-up items.
TEST_F(BatchChoices, EveryOptionAFormatTakesReachesItsOutput) {
    using namespace file_formats;
    // What is wrong with the changed output against the plain one, or "".
    using Compare = std::function<std::string(const std::string& plain, const std::string& changed)>;
    struct Change {
        uint32_t option;
        const char* what;
        std::function<void(ImportExportOption&)> change;
        Compare compare;
        FourCharCode only = 0; // the one format of those taking the option it concerns (0: all of them)
    };
    // The factory's choices, which the plain outputs are made with.
    const ImportExportOption factory = [] {
        CPref& pref = *CPref::GetDefault();
        pref.FactorySettings();
        return pref.options;
    }();
    // A TeX output without its comment lines (the translator's name, the QNF
    // data) and the document around the formula.
    const auto texFormula = [](const std::string& tex) {
        std::string out;
        std::istringstream in(tex);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("%", 0) != 0) out += line + "\n";
        const size_t begin = out.find("\\begin{document}"), end = out.rfind("\\end{document}");
        if (begin != std::string::npos && end != std::string::npos && end > begin)
            out = out.substr(begin + 16, end - begin - 16);
        return out;
    };
    const Compare mathMode = [texFormula](const std::string& plain, const std::string& changed) {
        return sameFormulaBetween(texFormula(plain), texFormula(changed), {"$", "$"}, {"\\[", "\\]"});
    };
    const Compare delimiters = [](const std::string& plain, const std::string& changed) {
        return sameFormulaBetween(plain, changed, {"`", "`"}, {"", ""});
    };
    const Compare htmlPage = [](const std::string& plain, const std::string& changed) -> std::string {
        const bool plainPage = plain.find("<html") != std::string::npos;
        const std::string& page = plainPage ? plain : changed;
        const std::string& bare = plainPage ? changed : plain;
        if (page.find("<html") == std::string::npos || page.find("</html>") == std::string::npos)
            return "no whole page with the option";
        if (bare.find("<html") != std::string::npos || bare.find("</html>") != std::string::npos)
            return "a page without the option";
        // The math element carries the QNF data, whose \DATE is written to the
        // second: two outputs made a second apart differ only there.
        const auto math = [](const std::string& text) {
            static const std::regex date(R"(\\DATE\([^)]*\))");
            return std::regex_replace(part(text, "<math", "</math>"), date, "\\DATE()");
        };
        if (math(bare).empty() || math(page) != math(bare)) return "the math element differs";
        return {};
    };
    const Compare xmlHeader = [](const std::string& plain, const std::string& changed) -> std::string {
        const bool plainHeader = plain.rfind("<?xml", 0) == 0;
        const std::string& headed = plainHeader ? plain : changed;
        const std::string& bare = plainHeader ? changed : plain;
        if (headed.rfind("<?xml", 0) != 0 || bare.find("<?xml") != std::string::npos)
            return "the XML header is not there with the option alone";
        // The picture without its comments (the QNF data carries the options)
        // and with the one name its embedded fonts' ids share (made from the data).
        const auto picture = [](const std::string& text) {
            std::string svg = part(text, "<svg", "</svg>");
            for (size_t at = svg.find("<!--"); at != std::string::npos; at = svg.find("<!--", at)) {
                const size_t end = svg.find("-->", at);
                svg.erase(at, end == std::string::npos ? std::string::npos : end + 3 - at);
            }
            static const std::regex fontId("q[0-9a-f]{16}-");
            return std::regex_replace(svg, fontId, "q-");
        };
        const std::string svg = picture(bare);
        if (svg.empty() || picture(headed) != svg) return "the picture differs";
        return {};
    };
    // 300 % against 200 %: half as large again each way, a vector picture to
    // the hundredth of a point, a raster one within what its layout rounds to
    // whole pixels at each scale.
    const Compare scaled = [](const std::string& plain, const std::string& changed) -> std::string {
        const Size a = pictureSize(plain), b = pictureSize(changed);
        if (a.width <= 0 || a.height <= 0) return "the plain picture states no size";
        const std::pair<double, double> sides[] = {{a.width, b.width}, {a.height, b.height}};
        for (const auto& [was, is] : sides) {
            const double want = was * 1.5, slack = a.vector ? 0.01 : 2 + 0.05 * want;
            if (std::abs(is - want) > slack)
                return std::to_string(b.width) + " by " + std::to_string(b.height) + " at 300 %, " +
                       std::to_string(a.width) + " by " + std::to_string(a.height) + " at 200 %";
        }
        return {};
    };
    // The resolution is stated, not drawn: the pixels stay as the export
    // scale makes them.
    const Compare resolution = [&factory](const std::string& plain, const std::string& changed) -> std::string {
        const double was = statedDpi(plain), is = statedDpi(changed);
        if (std::abs(was - factory.imageResolution) > 0.05 || std::abs(is - 300) > 0.05)
            return "states " + std::to_string(was) + " dpi, then " + std::to_string(is) + " dpi";
        const Size a = pictureSize(plain), b = pictureSize(changed);
        if (a.width <= 0 || a.width != b.width || a.height != b.height) return "the pixels differ";
        return {};
    };
    // Around the ink (the corners), opaque white or nothing at all.
    const Compare background = [&factory](const std::string& plain, const std::string& changed) -> std::string {
        const std::string& white = factory.whiteBackground ? plain : changed;
        const std::string& clear = factory.whiteBackground ? changed : plain;
        const QImage w = QImage::fromData(QByteArray(white.data(), qsizetype(white.size())));
        const QImage c = QImage::fromData(QByteArray(clear.data(), qsizetype(clear.size())));
        if (w.isNull() || c.isNull() || w.size() != c.size()) return "the two pictures cannot be read alike";
        for (const QPoint at : {QPoint(0, 0), QPoint(w.width() - 1, 0), QPoint(0, w.height() - 1),
                                QPoint(w.width() - 1, w.height() - 1)}) {
            if (w.pixel(at) != qRgba(255, 255, 255, 255)) return "a corner of the white one is not opaque white";
            if (qAlpha(c.pixel(at)) != 0) return "a corner of the other one is not transparent";
        }
        return {};
    };
    // Ghostscript's box of the ink against the box the picture states: the
    // minimum box holds the ink with no more than its margin (1 pt, a
    // glyph's side bearing) on any side; the other holds the equation's
    // frame, which reaches well above and below the ink.
    const Compare boundingBox = [&](const std::string& plain, const std::string& changed) -> std::string {
        const bool pdf = plain.rfind("%PDF", 0) == 0;
        const double room = 2.5 * (pdf ? 2 : 1); // a PDF is drawn at the export scale, 200 %
        const std::string& minimum = factory.minimumBoundingBox ? plain : changed;
        const std::string& padded = factory.minimumBoundingBox ? changed : plain;
        std::string wrong;
        for (const std::string* picture : {&minimum, &padded}) {
            const fs::path file = dir / (pdf ? "box.pdf" : "box.eps");
            std::ofstream(file, std::ios::binary) << *picture;
            const std::vector<double> ink = inkBox(file, !pdf);
            const std::vector<double> box =
                pdf ? numbersAfter(*picture, "/MediaBox", ']') : numbersAfter(*picture, "%%BoundingBox:", '\r');
            if (ink.size() != 4 || box.size() != 4) return "no ink or no box";
            const std::string name = picture == &minimum ? "minimum box" : "padded box";
            const double gaps[] = {ink[0] - box[0], ink[1] - box[1], box[2] - ink[2], box[3] - ink[3]};
            for (double gap : gaps)
                if (gap < -0.1 || (picture == &minimum && gap > room))
                    wrong += name + ": a side " + std::to_string(gap) + " pt from the ink; ";
            if (picture == &padded && box[3] - box[1] < ink[3] - ink[1] + 2 * room)
                wrong += name + ": no taller than the ink with its margins; ";
        }
        return wrong;
    };
    // Every rule flipped: the number read digit by digit, each capital said
    // as a capital, the end of every clause said (the last one too) in words
    // apart, not joined by a dash.
    const Compare spoken = [](const std::string& plain, const std::string& changed) -> std::string {
        const std::string wantPlain = "a plus b equals 12.5 e over acute plus A B fraction x over 2";
        const std::string wantChanged =
            "a plus b equals 1 2 point 5 e over acute plus capital a capital b fraction x over 2 end fraction";
        if (plain != wantPlain) return "plain: " + plain;
        if (changed != wantChanged) return "changed: " + changed;
        return {};
    };
    const Change changes[] = {
        {kExportScale, "export scale", [](ImportExportOption&) { CEqPref::sExportRateStatus = 300; }, scaled},
        {kRaster, "image resolution", [](ImportExportOption& o) { o.imageResolution = 300; }, resolution},
        {kRaster, "background", [](ImportExportOption& o) { o.whiteBackground = !o.whiteBackground; }, background,
         file_types::kPNGf},
        {kVector, "minimum bounding box", [](ImportExportOption& o) { o.minimumBoundingBox = !o.minimumBoundingBox; },
         boundingBox},
        {kSvg, "XML header", [](ImportExportOption& o) { o.svgAddXmlHeader = !o.svgAddXmlHeader; }, xmlHeader},
        {kMathML, "HTML header", [](ImportExportOption& o) { o.mathMLHtmlHeader = !o.mathMLHtmlHeader; }, htmlPage},
        {kTeX, "math mode", [](ImportExportOption& o) { o.texMathMode = o.texMathMode ? 0 : 1; }, mathMode},
        {kAsciiMath, "delimiters",
         [](ImportExportOption& o) { o.asciiMathDelimiterType = o.asciiMathDelimiterType ? 0 : 1; }, delimiters},
        {kSpeech, "reading rules",
         [](ImportExportOption& o) {
             for (int16_t* rule : {&o.speechReadByWord, &o.speechReadByWholeNumber, &o.speechAllEndClause,
                                   &o.speechLastEndClause, &o.speechDashBetweenWords})
                 *rule = *rule ? 0 : 1;
         },
         spoken},
    };
    // The coloured equation with a number (the speech rules read numbers);
    // spoken, with capitals and a fraction at its end too (the rules say
    // capitals, where a fraction ends and how the words of its end join).
    std::string text = kColouredQnf;
    text.insert(text.find("\\u(233)"), "\\C(12.5)");
    std::string spokenText = text;
    spokenText.insert(spokenText.find("\\u(233)") + 7, "\\S(378)\\C(AB)\\T(6){\\B{\\C(2)}\\B{\\C(x)}\\V(23)}");
    auto output = [&](int item, const Change* change) {
        CPref& pref = *CPref::GetDefault();
        pref.FactorySettings();
        pref.batchLocationUseDefault = 1;
        pref.batchLocationPath = (dir / "out").string();
        CEqPref::sExportRateStatus = 200;
        if (change) change->change(pref.options);
        return readFile(Run(item));
    };
    std::map<FourCharCode, std::set<std::string>> outputsOfType;
    std::map<FourCharCode, int> itemsOfType;
    for (int item = kSaveQnf; item <= kSaveSameFormat + int(SaveFormatItems().size()); ++item) {
        bool colour = true, sameFormat = false;
        const FileFormat* f = Find(SaveTypeForItem(item, colour, sameFormat));
        if (!f) continue;
        SCOPED_TRACE(std::string(f->name) + (colour ? "" : ", grey"));
        std::ofstream(dir / "in" / "eq.qnf", std::ios::binary) << (f->options & kSpeech ? spokenText : text);
        const std::string plain = output(item, nullptr);
        ASSERT_FALSE(plain.empty());
        outputsOfType[f->type].insert(plain);
        ++itemsOfType[f->type];
        for (const Change& c : changes) {
            if (!(f->options & c.option) || (c.only && c.only != f->type)) continue;
            const std::string changed = output(item, &c);
            EXPECT_NE(changed, plain) << c.what;
            EXPECT_EQ(c.compare(plain, changed), "") << c.what << "\nplain:\n"
                                                     << plain.substr(0, 600) << "\nchanged:\n"
                                                     << changed.substr(0, 600);
        }
    }
    for (const FileFormat& f : All())
        if (f.options & kGreyOrColour) {
            EXPECT_EQ(itemsOfType[f.type], 2) << f.name;
            EXPECT_EQ(outputsOfType[f.type].size(), 2u) << f.name << ": colour and grey differ";
        }
}

TEST_F(BatchChoices, ExportScaleAndGreyReachThePictures) {
    // The export scale: a PNG at 300 % is half as wide again as one at 200 %.
    auto pngWidth = [](const std::string& png) {
        return png.size() > 24 ? int((uint8_t(png[16]) << 24) | (uint8_t(png[17]) << 16) | (uint8_t(png[18]) << 8) |
                                     uint8_t(png[19]))
                               : 0;
    };
    CEqPref::sExportRateStatus = 200;
    const int w200 = pngWidth(readFile(Run(SaveItemFor(file_types::kPNGf))));
    CEqPref::sExportRateStatus = 300;
    const int w300 = pngWidth(readFile(Run(SaveItemFor(file_types::kPNGf))));
    ASSERT_GT(w200, 0);
    EXPECT_NEAR(double(w300) / w200, 1.5, 0.1) << w200 << " " << w300;

    // PDF: "Use Minimum Bounding Box" of the options gives the smaller page.
    auto mediaBox = [](const std::string& pdf) {
        const size_t at = pdf.find("/MediaBox");
        return at == std::string::npos ? std::string() : pdf.substr(at, pdf.find(']', at) - at);
    };
    CPref::GetDefault()->options.minimumBoundingBox = 0;
    const std::string page = mediaBox(readFile(Run(SaveItemFor(file_types::kPDF))));
    CPref::GetDefault()->options.minimumBoundingBox = 1;
    const std::string minimumPage = mediaBox(readFile(Run(SaveItemFor(file_types::kPDF))));
    CPref::GetDefault()->options.minimumBoundingBox = 0;
    EXPECT_FALSE(page.empty());
    EXPECT_NE(page, minimumPage);

    // PICT at 300 %: the grey one is the colour one's frame and resolution
    // (72 dpi times the resolution factor of "Image resolution info"), with
    // grey colours only.
    const double dpi = CPref::GetDefault()->options.imageResolution;
    const PictInfo colour = readPict(readFile(Run(SaveItemFor(file_types::kPICT, true))));
    const PictInfo grey = readPict(readFile(Run(SaveItemFor(file_types::kPICT, false))));
    ASSERT_TRUE(colour.ok);
    ASSERT_TRUE(grey.ok);
    EXPECT_DOUBLE_EQ(colour.dpi, dpi);
    EXPECT_DOUBLE_EQ(grey.dpi, dpi);
    EXPECT_EQ(grey.width, colour.width);
    EXPECT_EQ(grey.height, colour.height);
    EXPECT_FALSE(allGrey(colour));
    EXPECT_TRUE(allGrey(grey));
    EXPECT_FALSE(grey.colours.empty());

    // EPS: grey levels only, or the red character in colour.
    const EpsColours epsGrey = readEps(readFile(Run(SaveItemFor(file_types::kEPSF, false))));
    const EpsColours epsColour = readEps(readFile(Run(SaveItemFor(file_types::kEPSF, true))));
    EXPECT_EQ(epsGrey.rgb + epsGrey.cmyk, 0);
    EXPECT_GT(epsGrey.greyLevels, 0);
    EXPECT_GT(epsColour.rgb + epsColour.cmyk, 0);
}

TEST_F(BatchChoices, TheChosenStyleSetIsAppliedAndLogged) {
    // A style set whose fonts differ from the factory's, as the e2e scenario writes it.
    fs::create_directories(dir / "data" / "StyleSets");
    std::ofstream(dir / "data" / "StyleSets" / "Typewriter.qns", std::ios::binary) << typewriterStyleSet();
    struct Row {
        const char* what;
        bool apply;
        int item; // of the style-set pop-up; 0: the style set "Typewriter" wherever it is
        const char* logLine;
        bool mono;
    };
    const Row rows[] = {
        {"no style set", false, 1, "StyleSet: Not applied.\n", false},
        {"the factory setting", true, kStyleFactoryItem, "StyleSet: Factory Setting applied.\n", false},
        {"a style set", true, 0, "StyleSet: \"Typewriter\" applied.\n", true},
    };
    for (const Row& r : rows) {
        const fs::path out = Run(kSaveQnf, [&](LDialogBox& d) {
            auto* styles = d.FindPaneByIDT<LStdPopupMenu>(kPaneBatchStyleSet);
            // The factory setting, a divider, then the style sets.
            ASSERT_EQ(styles->CountItems(), 3);
            EXPECT_EQ(styles->GetItemText(3), "Typewriter");
            d.FindPaneByIDT<LControl>(kPaneBatchApplyStyle)->SetValue(r.apply ? 1 : 0);
            styles->SetValue(r.item ? r.item : styles->FindItem("Typewriter"));
        });
        const std::string qnf = readFile(out);
        EXPECT_NE(log.find(r.logLine), std::string::npos) << r.what << "\n" << log;
        // The long or the compact form of the style row, as the QNF options say.
        const bool mono = qnf.find("\\STYLE(2,DejaVu Sans Mono, 0)") != std::string::npos ||
                          qnf.find("\\st(2,DejaVu Sans Mono, 0)") != std::string::npos;
        EXPECT_EQ(mono, r.mono) << r.what << "\n" << qnf;
        EXPECT_NE(qnf.find("\\C[,,,,,0,,,2,](b)"), std::string::npos) << r.what; // the equation is the same
    }
    // A style set that is gone by the time of the run is applied to nothing, and the log says so.
    const fs::path out = Run(kSaveQnf, [&](LDialogBox& d) {
        auto* styles = d.FindPaneByIDT<LStdPopupMenu>(kPaneBatchStyleSet);
        d.FindPaneByIDT<LControl>(kPaneBatchApplyStyle)->SetValue(1);
        styles->SetValue(styles->FindItem("Typewriter"));
        for (const auto& e : fs::directory_iterator(dir / "data" / "StyleSets")) fs::remove(e.path());
    });
    EXPECT_NE(log.find("StyleSet: \"Typewriter\" cannot be read, not applied.\n"), std::string::npos) << log;
    EXPECT_EQ(readFile(out).find("DejaVu Sans Mono"), std::string::npos);
}

// The dialog's run reads each source as File > Open reads it, with the
// user's import options: an AsciiMath source with an asterisk comes out as
// the opened document does (saved and loaded once more, as the run's writer
// does), the asterisk kept or left out as the option says.
TEST_F(BatchChoices, SourcesAreReadAsFileOpenReadsThemWithTheImportOptions) {
    fs::remove(dir / "in" / "eq.qnf");
    const fs::path src = dir / "in" / "times.txt";
    std::ofstream(src) << "a*b";
    auto content = [](const std::string& qnf) {
        const size_t at = qnf.find("\\CONTENT");
        return at == std::string::npos ? std::string() : qnf.substr(at);
    };
    ImportExportOption& o = CPref::GetDefault()->options;
    std::map<int, std::string> outputs;
    for (int omit : {0, 1}) {
        SCOPED_TRACE(omit ? "asterisk omitted" : "asterisk kept");
        o.asciiMathOmitAsterisk = std::uint8_t(omit);
        std::string opened;
        {
            CEqDocument doc(nullptr, &src);
            CEqDocument again;
            ASSERT_TRUE(again.LoadQnfText(doc.GetEditor()->eq_save_all_text()));
            opened = content(again.MakeFileData(file_types::kQNFF).value_or(std::string()));
        }
        const std::string out = content(readFile(Run(kSaveQnf, [](LDialogBox& d) {
            d.FindPaneByIDT<LControl>(kPaneBatchReadFormat)->SetValue(kReadAsciiMath);
        })));
        EXPECT_FALSE(out.empty()) << log;
        EXPECT_EQ(out, opened);
        outputs[omit] = out;
    }
    EXPECT_NE(outputs[0], outputs[1]) << "the import option reaches the run";
}

TEST_F(BatchChoices, ResetStylesPutsEveryNodeBackToTheDefaultStyles) {
    // The source's characters all in the function style.
    std::string styled;
    {
        CEqDocument source(nullptr, nullptr);
        ASSERT_TRUE(source.LoadQnfText(kColouredQnf));
        CEqEdit& e = *source.GetEditor();
        e.ed_select_all();
        e.ed_block_set_style(EQSTYLE_FUNCTION);
        e.ed_clear_selection();
        styled = e.eq_save_all_text();
    }
    std::ofstream(dir / "in" / "eq.qnf", std::ios::binary) << styled;
    auto content = [](const std::string& qnf) { return qnf.substr(qnf.find("\\CONTENT")); };
    auto run = [&](bool reset) {
        return readFile(Run(kSaveQnf, [&](LDialogBox& d) {
            d.FindPaneByIDT<LControl>(kPaneBatchApplyStyle)->SetValue(1);
            d.FindPaneByIDT<LControl>(kPaneBatchResetStyles)->SetValue(reset ? 1 : 0);
        }));
    };
    const std::string kept = run(false), reset = run(true);
    EXPECT_EQ(content(kept), content(styled));
    EXPECT_NE(content(reset), content(styled));
    // Reset, the characters keep their text and colour.
    EXPECT_NE(content(reset).find("\\C(a)"), std::string::npos) << content(reset);
    EXPECT_NE(content(reset).find(",2,](b)"), std::string::npos) << content(reset);
}

TEST_F(BatchChoices, TheReadFormatFiltersTheFileChooser) {
    for (const char* n : {"a.qnf", "b.tex", "c.docx", "d.svg", "e.rtf"}) std::ofstream(dir / "in" / n) << "x";
    std::ofstream(dir / "in" / "a.qnf") << kColouredQnf;
    struct Row {
        int readItem;
        std::vector<std::string> shown;
    };
    const Row rows[] = {
        {kReadAll, {"a.qnf", "b.tex", "c.docx", "d.svg"}},
        {kReadQnf, {"a.qnf"}},
        {kReadTeX, {"b.tex"}},
        {kReadWord, {"c.docx"}},
        {kReadMathMLSvg, {"d.svg"}},
    };
    for (const Row& r : rows) {
        ScriptedAnswers script;
        script.PushDialogStep([&](LDialogBox& d) {
            d.FindPaneByIDT<LControl>(kPaneBatchReadFormat)->SetValue(r.readItem);
            return MessageT(kPaneBatchReadFormat);
        });
        script.PushDialogMessage(kPaneBatchAddFiles);
        script.PushFileAnswer(std::nullopt);
        script.PushDialogMessage(msg_Cancel);
        BatchConvertDialog dialog(app.get());
        EXPECT_EQ(dialog.ShowDialog(), msg_Cancel);
        ASSERT_EQ(script.fileRequests.size(), 1u);
        const auto& accept = script.fileRequests[0].accept;
        ASSERT_TRUE(accept) << r.readItem;
        std::vector<std::string> shown;
        for (const char* n : {"a.qnf", "b.tex", "c.docx", "d.svg", "e.rtf"})
            if (accept(dir / "in" / n)) shown.push_back(n);
        EXPECT_EQ(shown, r.shown) << r.readItem;
    }
}

TEST_F(BatchChoices, BothEpsModesOfSaveAsWriteColour) {
    // "EPS, RGB" (mode 1) writes its colours as RGB; "EPS, CMYK" (mode 2) as
    // the options say (process colours as CMYK by default).
    struct Row {
        int mode;
        bool rgb, cmyk;
    };
    for (const Row r : {Row{1, true, false}, Row{2, false, true}}) {
        qn::exporter::ExportEpsf_setEPSMode(r.mode);
        CEqDocument document(nullptr, nullptr);
        ASSERT_TRUE(document.LoadQnfText(kColouredQnf));
        const auto eps = document.MakeFileData(FourCharCode(0x45505346)); // 'EPSF'
        ASSERT_TRUE(eps);
        const EpsColours c = readEps(*eps);
        EXPECT_EQ(c.rgb > 0, r.rgb) << r.mode;
        EXPECT_EQ(c.cmyk > 0, r.cmyk) << r.mode;
        // A document asked for grey pictures writes grey levels whatever the mode.
        document.SetGreyOutput(true);
        const EpsColours g = readEps(*document.MakeFileData(FourCharCode(0x45505346)));
        EXPECT_EQ(g.rgb + g.cmyk, 0) << r.mode;
    }
}

} // namespace
