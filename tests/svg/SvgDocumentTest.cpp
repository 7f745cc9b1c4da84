// The SVG document: its root, the QNF comment and the reader of it, the
// font subsets, the character references, the value formats, and that an
// export leaves the equation alone.
#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "drawing/EquationRenderer.h"
#include "export/EmbeddedQnf.h"
#include "export/EquationPicture.h"
#include "foundation/CMlXMLDocument.h"
#include "foundation/SixBitText.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/ColorTable.h"
#include "svg/SvgExport.h"
#include "svg/SvgFontTable.h"
#include "svg/SvgGenerator.h"

#include "tests/TestPaths.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SvgDocument : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qndraw::prepare_engine(); }
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string fixture(const std::string& name) { return read_file(qntest::TestDataDir() + "/svg/" + name); }

std::string sample(const char* name) { return qnexport_test::gallery_qnf(name); }

// QNF text without its date stamp (the writer stamps the time of writing).
std::string undated(std::string qnf) {
    const size_t at = qnf.find("\\DATE(");
    if (at != std::string::npos) qnf.erase(at, qnf.find(')', at) + 1 - at);
    return qnf;
}

std::string export_svg(const std::string& qnf, SvgExportOptions o = {}) {
    std::string error;
    auto svg = svg_from_qnf(qnf, o, &error);
    EXPECT_TRUE(svg) << error;
    return svg ? *svg : std::string();
}

// The root's child elements and comments, by name ("#comment" for comments).
std::vector<std::string> root_children(const std::string& svg) {
    CMlXMLDocument d;
    std::vector<std::string> out;
    if (!d.CreateByXML(svg)) return out;
    for (CMlXMLNode c = d.GetRootElement().GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
        if (c.GetNodeType() == CMlXMLNode::kCommentNode) out.push_back("#comment");
        if (c.GetNodeType() == CMlXMLNode::kElementNode) out.push_back(c.GetNodeName());
    }
    return out;
}

double number_after(const std::string& s, const std::string& key) {
    size_t at = s.find(key);
    return at == std::string::npos ? -1 : std::strtod(s.c_str() + at + key.size(), nullptr);
}

TEST_F(SvgDocument, RootCommentAndSize) {
    SvgExportOptions o;
    o.exportRate = 200;
    const std::string svg = export_svg(sample("template_06"), o);
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg", 0), 0u);
    const auto kids = root_children(svg);
    ASSERT_GE(kids.size(), 3u);
    EXPECT_EQ(kids[0], "#comment");
    EXPECT_EQ(kids[1], "defs");
    // The export rate scales the nominal size, never the view box.
    std::istringstream vb(svg.substr(svg.find("viewBox=\"") + 9));
    double x, y, w, h;
    vb >> x >> y >> w >> h;
    EXPECT_NEAR(number_after(svg, "width=\""), 2 * w, 0.002);
    EXPECT_NEAR(number_after(svg, "height=\""), 2 * h, 0.002);

    o.xmlHeader = false;
    o.embedFonts = false;
    o.exportRate = 100;
    const std::string plain = export_svg(sample("template_06"), o);
    EXPECT_EQ(plain.rfind("<svg", 0), 0u);
    const auto plainKids = root_children(plain);
    ASSERT_GE(plainKids.size(), 2u);
    EXPECT_EQ(plainKids[0], "#comment");
    EXPECT_NE(plainKids[1], "defs");
    EXPECT_NEAR(number_after(plain, "width=\""), w, 0.002);
}

TEST_F(SvgDocument, ReopensAsTheSameQnf) {
    for (const char* name : {"template_06", "shape_07", "frame_13", "template_57"}) {
        const std::string qnf = sample(name);
        const auto back = qnf_from_svg(export_svg(qnf));
        ASSERT_TRUE(back) << name;
        // The text of the equation as loaded (loading settles the style names).
        auto loaded = qndraw::load_equation(qnf, 100, nullptr);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(undated(*back), undated(qn::exporter::export_qnf_text(*loaded))) << name;
    }
}

TEST_F(SvgDocument, MalformedSvgFailsCleanly) {
    const std::string good = export_svg(sample("template_06"));
    const size_t comment = good.find("QNFDATA");
    ASSERT_NE(comment, std::string::npos);
    // A declared uncompressed size of 4 GB in an otherwise short web text.
    std::string bomb;
    {
        unsigned char block[12] = {0x1F, 0x8B, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x00, 0, 0, 0, 0};
        unsigned char out[64] = {};
        const int n = make6BitWebData(block, out, int(sizeof block));
        bomb = std::string(reinterpret_cast<char*>(out), size_t(n));
    }
    const std::string web = good.substr(comment + 7, good.find("-->", comment) - comment - 7);
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"no comment", fixture("no_comment.svg")},
        {"external entity", fixture("external_entity.svg")},
        {"truncated in the comment", good.substr(0, comment + 40)},
        {"comment cut short", good.substr(0, comment + 40) + "-->\n</svg>"},
        {"bomb-sized declared data", "<svg><!--QNFDATA" + bomb + "--></svg>"},
        {"foreign characters", "<svg><!--QNFDATA" + web.substr(0, 20) + "{}" + web.substr(20) + "--></svg>"},
        {"comment inside a group", "<svg><g><!--QNFDATA" + web + "--></g></svg>"},
        {"comment before the root", "<!--QNFDATA" + web + "--><svg/>"},
        {"not XML", "QNFDATA" + web},
        {"empty", ""},
    };
    for (auto& c : cases) {
        std::string out = "unchanged";
        EXPECT_FALSE(svg_generator::getQnfDataFromSVG(c.text, out)) << c.what;
        EXPECT_EQ(out, "unchanged") << c.what;
        EXPECT_FALSE(qnf_from_svg(c.text)) << c.what;
    }
    // The first of two comments; an empty one gives empty web text.
    std::string two = "<svg><!--QNFDATA" + web + "--><!--QNFDATAQNF.0000.qnf--></svg>";
    std::string out;
    ASSERT_TRUE(svg_generator::getQnfDataFromSVG(two, out));
    EXPECT_EQ(out, web);
    std::string empty = "<svg><!--QNFDATA--></svg>";
    EXPECT_TRUE(svg_generator::getQnfDataFromSVG(empty, out));
    EXPECT_EQ(out, "");
}

// The web text's decoder skips blanks, line breaks and "%" signs after
// "QNF.": a QNF comment that a text editor or another program wrapped over
// lines (or indented, or ended with a blank) still reopens the equation.
TEST_F(SvgDocument, ReopensWithItsCommentWrappedOverLines) {
    const std::string good = export_svg(sample("template_06"));
    const auto expected = qnf_from_svg(good);
    ASSERT_TRUE(expected);
    const size_t at = good.find("QNFDATA") + 7;
    const std::string web = good.substr(at, good.find("-->", at) - at);
    auto wrapped = [&](const std::string& lineEnd, size_t width) {
        std::string w;
        for (size_t i = 0; i < web.size(); i += width) w += web.substr(i, width) + lineEnd;
        return w;
    };
    struct Case {
        const char* what;
        std::string web;
    } cases[] = {
        {"lines of 76 ended by LF", wrapped("\n", 76)},  {"lines of 64 ended by CR LF", wrapped("\r\n", 64)},
        {"indented lines", wrapped("\n    ", 72)},       {"lines marked with %", wrapped("\n% ", 60)},
        {"a blank before the comment's end", web + " "}, {"a tab inside", web.substr(0, 9) + "\t" + web.substr(9)},
    };
    for (const Case& c : cases) {
        const std::string svg = good.substr(0, at) + c.web + good.substr(good.find("-->", at));
        const auto back = qnf_from_svg(svg);
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(*back, *expected) << c.what;
        // Also where the comment is not the root's first child (the document is parsed).
        const size_t rootEnd = svg.find('>', svg.find("<svg")) + 1;
        const std::string titled = svg.substr(0, rootEnd) + "<title>eq</title>" + svg.substr(rootEnd);
        const auto parsed = qnf_from_svg(titled);
        ASSERT_TRUE(parsed) << c.what << " (after a title)";
        EXPECT_EQ(*parsed, *expected) << c.what << " (after a title)";
    }
}

// Other programs that save an SVG again often give it the SVG 1.1 document
// type, some with declarations of their own (entities naming their
// namespaces).  The definition is never read: with the comment where the
// export writes it, the equation comes back whatever the document type
// declares; elsewhere the document is parsed, and one that declares
// anything of its own is refused.
TEST_F(SvgDocument, ReopensWithAStandardDocumentType) {
    const std::string qnf = sample("template_06");
    const std::string good = export_svg(qnf);
    const auto expected = qnf_from_svg(good);
    ASSERT_TRUE(expected);
    const std::string doctype = "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\n"
                                "  \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
    const size_t root = good.find("<svg");
    ASSERT_NE(root, std::string::npos);
    const size_t rootEnd = good.find('>', root) + 1;
    struct Case {
        const char* what;
        std::string text;
        bool opens;
    } cases[] = {
        {"document type before the root", good.substr(0, root) + doctype + good.substr(root), true},
        {"system identifier only", good.substr(0, root) + "<!DOCTYPE svg SYSTEM 'svg11.dtd'>" + good.substr(root),
         true},
        {"document type and an element before the comment",
         good.substr(0, root) + doctype + good.substr(root, rootEnd - root) + "<title>eq</title>" +
             good.substr(rootEnd),
         true},
        {"internal subset", good.substr(0, root) + "<!DOCTYPE svg [ <!ENTITY a \"b\"> ]>" + good.substr(root), true},
        {"internal subset after an identifier, as drawing programs write it",
         good.substr(0, root) +
             "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" [\n"
             "\t<!ENTITY ns_svg \"http://www.w3.org/2000/svg\">\n\t<!ENTITY ns_xlink "
             "'http://www.w3.org/1999/xlink'>\n]>\n" +
             good.substr(root),
         true},
        {"brackets and '>' in the subset's literals, comments and instructions",
         good.substr(0, root) + "<!DOCTYPE svg [ <!ENTITY a \"]>\"> <!-- ]> --> <?pi ]> ?> <!ENTITY b ']>'> ]>" +
             good.substr(root),
         true},
        {"internal subset never closed", good.substr(0, root) + "<!DOCTYPE svg [ <!ENTITY a \"b\">" + good.substr(root),
         false},
        {"internal subset after an identifier",
         good.substr(0, root) + "<!DOCTYPE svg SYSTEM \"svg11.dtd\" [ <!ATTLIST svg x CDATA \"1\"> ]>" +
             good.substr(root, rootEnd - root) + "<title>eq</title>" + good.substr(rootEnd),
         false},
    };
    for (auto& c : cases) {
        const auto back = qnf_from_svg(c.text);
        EXPECT_EQ(bool(back), c.opens) << c.what;
        if (back && c.opens) {
            EXPECT_EQ(*back, *expected) << c.what;
        }
    }
}

TEST_F(SvgDocument, CharactersAreProperReferences) {
    // Every gallery equation: no raw 8-bit bytes, no reference to character 0,
    // no unreplaced marker, no value written with two signs.
    for (const auto& s : qnexport_test::gallery()) {
        const std::string svg = export_svg(s.qnf);
        for (unsigned char c : svg) ASSERT_LT(c, 0x80) << s.name;
        EXPECT_EQ(svg.find("&#0;"), std::string::npos) << s.name;
        EXPECT_EQ(svg.find("&amp;#"), std::string::npos) << s.name;
        EXPECT_EQ(svg.find("##"), std::string::npos) << s.name;
        EXPECT_EQ(svg.find("--1"), std::string::npos) << s.name;
        EXPECT_EQ(svg.find(" --"), std::string::npos) << s.name;
    }
    // A Mac Roman letter above 127 (0x8E, e acute) is the decimal reference
    // to its Unicode character, with its fill.
    std::string qnf = sample("template_06");
    const size_t at = qnf.find("\\C(a)");
    ASSERT_NE(at, std::string::npos);
    qnf.replace(at, 5, "\\C(\x8E)");
    const std::string svg = export_svg(qnf);
    const size_t ref = svg.find(">&#233;</text>");
    ASSERT_NE(ref, std::string::npos) << svg;
    EXPECT_NE(svg.rfind("fill=\"#000000\"", ref), std::string::npos);
}

// The characters of the `text` elements (the text a reader searches and
// selects), in document order.
std::string text_of_texts(const std::string& svg) {
    CMlXMLDocument d;
    std::string out;
    if (!d.CreateByXML(svg)) return out;
    for (CMlXMLNode c = d.GetRootElement().GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
        if (c.GetNodeType() == CMlXMLNode::kElementNode && c.GetNodeName() == "text")
            for (CMlXMLNode t = c.GetFirstChild(); !t.IsNull(); t = t.GetNextSibling()) out += t.GetNodeText();
    return out;
}

// Greek letters, relations, large operators and integral signs are drawn from the product's
// symbol fonts, whose codes mean nothing to other programs: their text is
// the symbol's own character, so that a search of the document finds α or
// ∑, and the symbol font's subset answers to that character.
TEST_F(SvgDocument, SymbolsAreTextOfTheirOwnCharacters) {
    std::string qnf = sample("template_06");
    const size_t at = qnf.find("\\C(a)");
    ASSERT_NE(at, std::string::npos);
    qnf.replace(at, 5, "\\S(57)\\S(81)\\S(14)\\S(257)");
    const std::string svg = export_svg(qnf);
    const std::string text = text_of_texts(svg);
    for (const char* shown : {"\u03B1", "\u03B2", "\u0393", "\u2264"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
    EXPECT_NE(svg.find("unicode=\"&#945;\""), std::string::npos) << "the Greek subset answers to alpha";
    const std::string sum = text_of_texts(export_svg(sample("template_35")));
    EXPECT_NE(sum.find("\u2211"), std::string::npos) << sum;
    const std::string integral = text_of_texts(export_svg(sample("template_30")));
    EXPECT_NE(integral.find("\u222B"), std::string::npos) << integral;
}

// The element children of a node.
std::vector<CMlXMLNode> elements(const CMlXMLNode& n) {
    std::vector<CMlXMLNode> out;
    for (CMlXMLNode c = n.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
        if (c.GetNodeType() == CMlXMLNode::kElementNode) out.push_back(c);
    return out;
}

// The first gallery equation whose document embeds at least two fonts.
std::string two_font_sample() {
    for (const auto& s : qnexport_test::gallery()) {
        const std::string svg = export_svg(s.qnf);
        size_t n = 0;
        for (size_t at = 0; (at = svg.find("<font-face ", at)) != std::string::npos; ++at) ++n;
        if (n >= 2) return s.qnf;
    }
    return {};
}

TEST_F(SvgDocument, FontSubsetsHoldTheUsedGlyphsOnce) {
    const std::string qnf = two_font_sample();
    ASSERT_FALSE(qnf.empty());
    const std::string svg = export_svg(qnf);
    CMlXMLDocument d;
    ASSERT_TRUE(d.CreateByXML(svg));
    const auto top = elements(d.GetRootElement());
    ASSERT_FALSE(top.empty());
    ASSERT_EQ(top[0].GetNodeName(), "defs");
    const auto fonts = elements(top[0]);
    EXPECT_GE(fonts.size(), 2u);
    for (const CMlXMLNode& f : fonts) {
        EXPECT_EQ(f.GetNodeName(), "font");
        std::set<std::string> seen;
        int glyphs = 0;
        bool face = false;
        for (const CMlXMLNode& g : elements(f)) {
            if (g.GetNodeName() == "font-face") face = true;
            if (g.GetNodeName() != "glyph") continue;
            ++glyphs;
            // The glyph answers to the character the text shows.
            const std::string u = g.GetAttrValue("unicode");
            EXPECT_TRUE(u.size() == 1 || u.rfind("&#", 0) != 0) << u;
            EXPECT_TRUE(seen.insert(u).second) << "a glyph stands twice";
        }
        EXPECT_TRUE(face);
        EXPECT_GT(glyphs, 0);
        EXPECT_LT(glyphs, 40) << "a subset, not the whole font";
    }
}

// The font keys (family, "-bold", "-italic") of the embedded font faces, in order.
std::vector<std::string> embedded_families(const std::string& svg) {
    std::vector<std::string> out;
    for (size_t at = 0; (at = svg.find("<font-face ", at)) != std::string::npos; ++at) {
        const std::string tag = svg.substr(at, svg.find('>', at) - at);
        const size_t f = tag.find("font-family=\"") + 13;
        std::string key = tag.substr(f, tag.find('"', f) - f);
        if (tag.find("font-weight=\"bold\"") != std::string::npos) key += "-bold";
        if (tag.find("font-style=\"italic\"") != std::string::npos) key += "-italic";
        out.push_back(key);
    }
    return out;
}

TEST_F(SvgDocument, ABadFontFileSkipsThatFontOnly) {
    const std::string qnf = two_font_sample();
    ASSERT_FALSE(qnf.empty());
    const auto families = embedded_families(export_svg(qnf));
    ASSERT_GE(families.size(), 2u);
    const char* data = std::getenv("QN_DATA_DIR");
    ASSERT_TRUE(data);
    const fs::path source = fs::path(data) / "SVGFonts";
    ASSERT_TRUE(fs::is_directory(source));
    const fs::path folder = fs::temp_directory_path() / ("svg-fonts-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(source)) fs::copy_file(e.path(), folder / e.path().filename());
    // The file of the first embedded face: too short to be a font.
    const char* spoiled = svg_font_file(families[0]);
    ASSERT_TRUE(spoiled) << families[0];
    std::ofstream(folder / spoiled, std::ios::trunc) << std::string(60, 'x');
    SvgExportOptions o;
    o.fontFolder = folder.string();
    const auto partial = embedded_families(export_svg(qnf, o));
    fs::remove_all(folder);
    EXPECT_EQ(partial, std::vector<std::string>(families.begin() + 1, families.end()));
    // No usable font at all: no defs (never an empty one).
    o.fontFolder = "/nonexistent-folder";
    const std::string none = export_svg(qnf, o);
    EXPECT_EQ(none.find("<defs"), std::string::npos);
}

TEST_F(SvgDocument, FontFilesChangedOnDiskAreReadAgain) {
    // Parsed fonts are kept between exports; a file that changes is read anew.
    const std::string qnf = two_font_sample();
    ASSERT_FALSE(qnf.empty());
    const char* data = std::getenv("QN_DATA_DIR");
    ASSERT_TRUE(data);
    const fs::path folder = fs::temp_directory_path() / ("svg-fonts-changed-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(fs::path(data) / "SVGFonts"))
        fs::copy_file(e.path(), folder / e.path().filename());
    SvgExportOptions o;
    o.fontFolder = folder.string();
    const auto families = embedded_families(export_svg(qnf, o));
    ASSERT_GE(families.size(), 2u);
    const fs::path file = folder / svg_font_file(families[0]);
    const std::string original = read_file(file.string());
    std::ofstream(file, std::ios::trunc | std::ios::binary) << std::string(60, 'x');
    EXPECT_EQ(embedded_families(export_svg(qnf, o)), std::vector<std::string>(families.begin() + 1, families.end()));
    std::ofstream(file, std::ios::trunc | std::ios::binary) << original;
    EXPECT_EQ(embedded_families(export_svg(qnf, o)), families);
    fs::remove_all(folder);
}

TEST_F(SvgDocument, ExportsOnTwoThreadsGiveTheSameDocument) {
    const std::string qnf = two_font_sample();
    ASSERT_FALSE(qnf.empty());
    SvgExportOptions o;
    o.xmlHeader = false;
    const std::string alone = export_svg(qnf, o);
    std::string first, second;
    std::thread a([&] { first = *svg_from_qnf(qnf, o); });
    std::thread b([&] { second = *svg_from_qnf(qnf, o); });
    a.join();
    b.join();
    // The same but for the time stamp of the QNF inside.
    auto body = [](const std::string& svg) { return svg.substr(svg.find("-->")); };
    EXPECT_EQ(body(first), body(alone));
    EXPECT_EQ(body(second), body(alone));
}

// Every id of a document (clip paths, embedded fonts) starts with a hash of
// its content: two pictures inline in one web page never share an id, and
// the same equation always gives the same ids.
TEST_F(SvgDocument, IdsAreUniquePerPicture) {
    auto ids = [](const std::string& svg) {
        std::set<std::string> out;
        for (size_t at = svg.find(" id=\""); at != std::string::npos; at = svg.find(" id=\"", at + 1))
            out.insert(svg.substr(at + 5, svg.find('"', at + 5) - at - 5));
        return out;
    };
    // Radicals and contour integrals draw under clip paths.
    const std::string a = export_svg(sample("template_11")), b = export_svg(sample("template_13"));
    const std::set<std::string> idsA = ids(a), idsB = ids(b);
    ASSERT_FALSE(idsA.empty());
    ASSERT_FALSE(idsB.empty());
    for (const std::string& id : idsA) EXPECT_EQ(idsB.count(id), 0u) << id;
    for (const std::string& id : idsA) EXPECT_EQ(id[0], 'q') << id;
    // Every reference names an id of its own document.
    for (size_t at = a.find("url(#"); at != std::string::npos; at = a.find("url(#", at + 1))
        EXPECT_EQ(idsA.count(a.substr(at + 5, a.find(')', at) - at - 5)), 1u);
    EXPECT_EQ(ids(export_svg(sample("template_11"))), idsA);
}

TEST_F(SvgDocument, FontTable) {
    EXPECT_EQ(kSvgFontRows, 118u);
    std::set<std::string> keys, files;
    for (const SvgFontRow& r : g_SvgFontDataResTable) {
        EXPECT_TRUE(keys.insert(r.key).second) << r.key;
        files.insert(r.file);
    }
    EXPECT_EQ(files.size(), 115u);
    EXPECT_STREQ(svg_font_file("ZUZuvodurEzo"), "qncencurynew.bin");
    EXPECT_STREQ(svg_font_file("QNRelation-bold"), "qnrelation_bod.bin");
    EXPECT_STREQ(svg_font_file("VIRuzer-bold-italic"), "qnaarrow_bolditalic.bin");
    EXPECT_EQ(svg_font_file("VUd Oravur-italic"), nullptr);
    EXPECT_EQ(svg_font_file("Times"), nullptr);
}

TEST_F(SvgDocument, ValueFormats) {
    EXPECT_EQ(svg_generator::convertToString(12.5f), "12.5");
    EXPECT_EQ(svg_generator::convertToString(1.0f / 3.0f), "0.333333");
    EXPECT_EQ(svg_generator::convertToString(1234567.0f), "1.23457e+06");
    EXPECT_EQ(svg_generator::convertToString(0.03125f), "0.03125");
    EXPECT_EQ(svg_generator::convertToString(-1.0f), "-1");
    EXPECT_EQ(svg_generator::ReplaceAmpUnicode("a&amp;##8747;b&amp;c&amp;##65;"), "a&#8747;b&amp;c&#65;");
    EXPECT_EQ(svg_generator::ReplaceAmpUnicode("&amp;##"), "&#");
    EXPECT_EQ(svg_generator::ReplaceAmpUnicode("&amp;##1;&amp;##2;"), "&#1;&#2;");
    EXPECT_EQ(svg_generator::ReplaceAmpUnicode("&amp;#"), "&amp;#");
    EXPECT_EQ(svg_generator::ReplaceAmpUnicode(""), "");
    svg_generator g(nullptr);
    EXPECT_EQ(g.getClipID(), "clip0");
    EXPECT_EQ(g.getClipID(), "clip1");
    EXPECT_EQ(svg_generator(nullptr).getClipID(), "clip0");
    EXPECT_EQ(g.getColorString(2), "#000000"); // no equation
    g.add_font_to_list("ZUZuvodurEzo", 97);
    g.add_font_to_list("ZUZuvodurEzo-bold", 97);
    g.add_font_to_list("ZUZuvodurEzo", 97);
    g.add_font_to_list("ZUZuvodurEzo", 60);
    ASSERT_EQ(g.usedFonts().size(), 2u);
    EXPECT_EQ(g.usedFonts()[0].codes, (std::vector<uint16_t>{97, 60}));
}

// The start tag of the first element holding an attribute text (empty when none).
std::string tag_with(const std::string& svg, const std::string& attribute) {
    const size_t at = svg.find(attribute);
    if (at == std::string::npos) return {};
    const size_t open = svg.rfind('<', at);
    return svg.substr(open, svg.find('>', at) - open + 1);
}

TEST_F(SvgDocument, TintedColoursWriteFillOpacity) {
    std::string error;
    auto e = qndraw::load_equation(sample("frame_13"), 100, &error);
    ASSERT_TRUE(e) << error;
    auto colour = [&](uint32_t uid, uint16_t r, uint16_t g, uint16_t b, float strength) {
        COLOR_UNIT c{};
        c.uid = uid;
        color_set_name(c, "tinted", 6);
        c.rgb[0] = r;
        c.rgb[1] = g;
        c.rgb[2] = b;
        c.model = 1;
        c.kind = 1;
        c.components[0] = r;
        c.components[1] = g;
        c.components[2] = b;
        c.strength = strength;
        c.overprint = 1;
        ASSERT_EQ(e->m_ColorTable->appendWithFixedUID(c), 0);
    };
    colour(300, 65535, 0, 0, 0.5f); // half-tinted red
    colour(301, 0, 65535, 0, 0.3f); // green at three tenths
    colour(302, 0, 0, 65535, 1.0f); // full blue
    // The root box holds a, the framed box and b (the gallery's form).
    CEq* a = e->m_Root->m_Child;
    ASSERT_TRUE(a && a->m_Next && a->m_Next->m_Next);
    CEq* framed = a->m_Next;
    CEq* b = framed->m_Next;
    ASSERT_TRUE(framed->m_Child && framed->m_Child->m_Next);
    CEq* shape = framed->m_Child->m_Next;
    a->m_Color = 300;
    shape->m_BkColor = 301;
    shape->m_Flags |= EQF_BKCOLOR;
    b->m_Color = 302;
    SvgExportOptions o;
    o.embedFonts = false;
    auto svg = epsf_save_svg(e.get(), o, &error);
    ASSERT_TRUE(svg) << error;
    // The tinted letter: its colour at half opacity.
    const std::string letter = tag_with(*svg, "fill=\"#ff0000\"");
    ASSERT_FALSE(letter.empty()) << *svg;
    // (The letter is drawn as its outline; its character follows as text that paints nothing.)
    EXPECT_EQ(letter.rfind("<path", 0), 0u) << letter;
    EXPECT_NE(letter.find("fill-opacity=\"0.5\""), std::string::npos) << letter;
    // The frame's background.
    const std::string fill = tag_with(*svg, "fill=\"#00ff00\"");
    ASSERT_FALSE(fill.empty()) << *svg;
    EXPECT_NE(fill.find("fill-opacity=\"0.3\""), std::string::npos) << fill;
    // A full colour and the normal colour write no opacity.
    const std::string full = tag_with(*svg, "fill=\"#0000ff\"");
    ASSERT_FALSE(full.empty()) << *svg;
    EXPECT_EQ(full.find("fill-opacity"), std::string::npos) << full;
    EXPECT_EQ(tag_with(*svg, "fill=\"#000000\"").find("fill-opacity"), std::string::npos);
    // The tints travel in the QNF the document carries.
    const auto back = qnf_from_svg(*svg);
    ASSERT_TRUE(back);
    EXPECT_NE(back->find(",0.5,"), std::string::npos);
    EXPECT_NE(back->find(",0.3,"), std::string::npos);
}

// A full colour and a tint of the same colour on one node: each part keeps
// its own opacity (a frame's outline and background, a letter whose node
// names a tinted background it does not paint).
TEST_F(SvgDocument, AFullColourBesideATintOfItKeepsItsOwnOpacity) {
    struct Case {
        const char* what;
        uint32_t outline, background, letter;
        const char* outlineOpacity;    // null: none written
        const char* backgroundOpacity; // null: none written
    };
    const Case cases[] = {
        {"full outline on a tinted background", 302, 303, 302, nullptr, "0.3"},
        {"tinted outline on a full background", 303, 302, 303, "0.3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto e = qndraw::load_equation(sample("frame_13"), 100, &error);
        ASSERT_TRUE(e) << error;
        auto colour = [&](uint32_t uid, float strength) {
            COLOR_UNIT u{};
            u.uid = uid;
            color_set_name(u, uid == 302 ? "blue" : "tint", 4);
            u.rgb[2] = 65535;
            u.model = 1;
            u.kind = 1;
            u.components[2] = 65535;
            u.strength = strength;
            u.overprint = 1;
            ASSERT_EQ(e->m_ColorTable->appendWithFixedUID(u), 0);
        };
        colour(302, 1.0f);
        colour(303, 0.3f);
        CEq* a = e->m_Root->m_Child;
        ASSERT_TRUE(a && a->m_Next && a->m_Next->m_Next);
        CEq* framed = a->m_Next;
        ASSERT_TRUE(framed->m_Child && framed->m_Child->m_Next);
        CEq* shape = framed->m_Child->m_Next;
        shape->m_Color = c.outline;
        shape->m_BkColor = c.background;
        shape->m_Flags |= EQF_BKCOLOR;
        // The letter after the frame: its colour, and the other one as a
        // background its node names (a letter paints none).
        CEq* b = framed->m_Next;
        b->m_Color = c.letter;
        b->m_BkColor = c.letter == 302 ? 303 : 302;
        SvgExportOptions o;
        o.embedFonts = false;
        auto svg = epsf_save_svg(e.get(), o, &error);
        ASSERT_TRUE(svg) << error;
        // Every blue element: the background first (items of templates come
        // before stretchy shapes and characters), then the outline's and the
        // letter's.
        std::vector<std::string> blue;
        for (size_t at = svg->find("fill=\"#0000ff\""); at != std::string::npos;
             at = svg->find("fill=\"#0000ff\"", at + 1)) {
            const size_t open = svg->rfind('<', at);
            const std::string tag = svg->substr(open, svg->find('>', at) - open + 1);
            if (tag.rfind("<text", 0) != 0) blue.push_back(tag); // text paints nothing
        }
        ASSERT_GE(blue.size(), 3u) << *svg;
        auto opacity = [](const std::string& tag) {
            const size_t at = tag.find("fill-opacity=\"");
            return at == std::string::npos ? std::string() : tag.substr(at + 14, tag.find('"', at + 14) - at - 14);
        };
        EXPECT_EQ(opacity(blue.front()), c.backgroundOpacity ? c.backgroundOpacity : "") << blue.front();
        for (size_t i = 1; i < blue.size(); ++i)
            EXPECT_EQ(opacity(blue[i]), c.outlineOpacity ? c.outlineOpacity : "") << blue[i];
    }
}

// A letter and its accent, one in a full colour and the other in a tint of
// it: the item paints that colour at full strength (as the screen shows it),
// never the full colour at the tint's.
TEST_F(SvgDocument, ALetterAndItsAccentInAColourAndItsTintArePaintedFull) {
    for (const bool tintedAccent : {true, false}) {
        SCOPED_TRACE(tintedAccent ? "tinted accent" : "tinted letter");
        std::string error;
        std::string qnf = sample("frame_13");
        const size_t content = qnf.find("\\CONTENT");
        ASSERT_NE(content, std::string::npos);
        qnf = qnf.substr(0, content) + "\\CONTENT\r{\r\\B{\\A(2,2){\\C(x)}\\C(+)}\r}\r";
        auto e = qndraw::load_equation(qnf, 100, &error);
        ASSERT_TRUE(e) << error;
        for (const auto& [uid, strength] : {std::pair{302u, 1.0f}, std::pair{303u, 0.3f}}) {
            COLOR_UNIT u{};
            u.uid = uid;
            color_set_name(u, uid == 302 ? "blue" : "tint", 4);
            u.rgb[2] = 65535;
            u.model = 1;
            u.kind = 1;
            u.components[2] = 65535;
            u.strength = strength;
            u.overprint = 1;
            ASSERT_EQ(e->m_ColorTable->appendWithFixedUID(u), 0);
        }
        CEq* x = e->m_Root->m_Child;
        ASSERT_TRUE(x && x->GetAccentInfo().m_First);
        x->m_Color = tintedAccent ? 302 : 303;
        x->GetAccentInfo().m_First->m_Color = tintedAccent ? 303 : 302;
        SvgExportOptions o;
        o.embedFonts = false;
        auto svg = epsf_save_svg(e.get(), o, &error);
        ASSERT_TRUE(svg) << error;
        const std::string letter = tag_with(*svg, "fill=\"#0000ff\"");
        ASSERT_FALSE(letter.empty()) << *svg;
        EXPECT_EQ(letter.rfind("<path", 0), 0u) << letter;
        EXPECT_EQ(letter.find("fill-opacity"), std::string::npos) << letter;
    }
}

TEST_F(SvgDocument, ExportLeavesTheEquationAlone) {
    std::string error;
    auto e = qndraw::load_equation(sample("frame_13"), 100, &error);
    ASSERT_TRUE(e) << error;
    std::vector<uint32_t> flags;
    std::function<void(CEq*)> collect = [&](CEq* n) {
        for (; n; n = n->m_Next) {
            flags.push_back(n->m_Flags);
            flags.push_back(uint32_t(n->m_Rect.left));
            flags.push_back(n->m_BkColor);
            collect(n->m_Child);
        }
    };
    collect(e->m_Root);
    const std::string qnf = e->eq_save_all_text();
    const int16_t rate = e->m_ViewRate;
    ASSERT_TRUE(epsf_save_svg(e.get()));
    std::vector<uint32_t> after;
    flags.swap(after);
    collect(e->m_Root);
    EXPECT_EQ(flags, after);
    EXPECT_EQ(undated(e->eq_save_all_text()), undated(qnf));
    EXPECT_EQ(e->m_ViewRate, rate);
    EXPECT_FALSE(epsf_save_svg(nullptr));
}

} // namespace
