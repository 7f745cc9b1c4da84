// The used-font list and the embedding of subsets of the product's SVG fonts.
#include "platform/files/DataPaths.h"
#include "svg/SvgFontTable.h"
#include "svg/SvgGenerator.h"
#include "svg/SvgPictureWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_map>

namespace {

// A file shorter than this is not a font.
constexpr size_t kSmallestFontFile = 100;
// Deepest element nesting copied from a font file.
constexpr int kMaxCopyDepth = 32;

std::string font_folder(const SvgExportOptions& o) {
    if (!o.fontFolder.empty()) return o.fontFolder;
    std::error_code ec;
    for (const auto& dir : qn::dataDirectories())
        if (std::filesystem::is_directory(dir / "SVGFonts", ec)) return (dir / "SVGFonts").string();
    return {};
}

// The font code a glyph's "unicode" attribute names: one character, or the
// text of a hexadecimal reference "&#x..;" (the low 16 bits).  -1 for anything else.
long glyph_code(const std::string& u) {
    if (u.size() == 1) return static_cast<unsigned char>(u[0]);
    if (u.compare(0, 3, "&#x") == 0 && u.size() > 3 && u.size() <= 12) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(u.c_str() + 3, &end, 16);
        if (end == u.c_str() + 3) return -1;
        return long(v & 0xFFFF);
    }
    return -1;
}

// A copy of an element of another document: its name, attributes and element children.
CMlXMLElement copy_element(CMlXMLDocument& doc, const CMlXMLNode& src, bool deep, int depth = 0) {
    CMlXMLElement e = doc.CreateElement(src.GetNodeName());
    for (const std::string& name : src.GetAttrNames()) e.SetAttribute(name, src.GetAttrValue(name));
    if (deep && depth < kMaxCopyDepth)
        for (CMlXMLNode c = src.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
            if (c.GetNodeType() == CMlXMLNode::kElementNode) e.AppendChild(copy_element(doc, c, true, depth + 1));
    return e;
}

// A font face without a source names the installed font of its family as
// one (SVG 1.1 asks every font face for its source).
void name_local_face(CMlXMLDocument& doc, const CMlXMLNode& src, CMlXMLElement& face) {
    for (CMlXMLNode c = src.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
        if (c.GetNodeType() == CMlXMLNode::kElementNode && c.GetNodeName() == "font-face-src") return;
    CMlXMLElement source = doc.CreateElement("font-face-src");
    CMlXMLElement name = doc.CreateElement("font-face-name");
    name.SetAttribute("name", src.GetAttrValue("font-family"));
    source.AppendChild(name);
    face.InsertFirst(source);
}

} // namespace

void svg_generator::add_font_to_list(const std::string& key, uint16_t code, uint32_t written) {
    for (UsedFont& f : m_UsedFonts) {
        if (f.key != key) continue;
        if (std::find(f.codes.begin(), f.codes.end(), code) == f.codes.end()) {
            f.codes.push_back(code);
            f.written.push_back(written);
        }
        return;
    }
    m_UsedFonts.push_back({key, {code}, {written}});
}

std::string svg_generator::getSVGfile(const std::string& folder, const std::string& fileName) {
    if (folder.empty() || fileName.empty() || fileName.find('/') != std::string::npos) return {};
    std::ifstream in(std::filesystem::path(folder) / fileName, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < std::streamoff(kSmallestFontFile) || size > std::streamoff(kMaxFontFile)) return {};
    in.seekg(0, std::ios::beg);
    std::string text(size_t(size), '\0');
    if (!in.read(text.data(), size)) return {};
    return text;
}

void svg_generator::add_font_definition(CMlXMLDocument& doc, CMlXMLElement& root) {
    if (!m_Options.embedFonts || m_UsedFonts.empty()) return;
    const std::string folder = font_folder(m_Options);
    if (folder.empty()) return;
    CMlXMLElement defs;
    for (const UsedFont& used : m_UsedFonts) {
        const char* file = svg_font_file(used.key);
        if (!file) continue;
        // A font whose file is missing, too short or not well-formed is left
        // out; the other fonts are still embedded.
        const std::string text = getSVGfile(folder, file);
        if (text.empty()) continue;
        CMlXMLDocument font;
        if (!font.CreateByXML(text)) continue;
        CMlXMLElement fontRoot = font.GetRootElement();
        if (fontRoot.IsNull()) continue;
        std::unordered_map<uint16_t, uint32_t> wanted;
        for (size_t i = 0; i < used.codes.size(); ++i) wanted.emplace(used.codes[i], used.written[i]);
        CMlXMLElement copy = copy_element(doc, fontRoot, false);
        for (CMlXMLNode c = fontRoot.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
            if (c.GetNodeType() != CMlXMLNode::kElementNode) continue;
            if (c.GetNodeName() != "glyph") {
                CMlXMLElement e = copy_element(doc, c, true);
                if (c.GetNodeName() == "font-face") name_local_face(doc, c, e);
                copy.AppendChild(e);
                continue;
            }
            const long code = glyph_code(c.GetAttrValue("unicode"));
            if (code < 0) continue;
            auto it = wanted.find(uint16_t(code));
            if (it == wanted.end()) continue;
            CMlXMLElement g = copy_element(doc, c, true);
            // The glyph answers to the character the text shows, so that a
            // renderer of SVG fonts finds it; each code once.
            const uint32_t shown = it->second ? it->second : uint32_t(code);
            g.SetAttribute("unicode", SvgPictureWriter::character_text(shown));
            copy.AppendChild(g);
            wanted.erase(it);
        }
        if (defs.IsNull()) {
            defs = doc.CreateElement("defs");
            root.InsertFirst(defs);
        }
        defs.AppendChild(copy);
    }
}
