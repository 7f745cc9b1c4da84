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
#include <memory>
#include <mutex>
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

// A font file's elements as plain data, made once per file and shared by
// every export that embeds the font: the subsets are cut from it without
// parsing the file again.
struct FontElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<FontElement> children;
    const std::string* find(const std::string& attribute) const {
        for (const auto& [n, v] : attributes)
            if (n == attribute) return &v;
        return nullptr;
    }
};

struct ParsedFont {
    FontElement root;        // its attributes only
    std::vector<long> codes; // per child kept: the glyph's code, -1 for an element that is not a glyph
};

FontElement read_element(const CMlXMLNode& src, bool deep, int depth = 0) {
    FontElement e;
    e.name = src.GetNodeName();
    for (const std::string& name : src.GetAttrNames()) e.attributes.emplace_back(name, src.GetAttrValue(name));
    if (deep && depth < kMaxCopyDepth)
        for (CMlXMLNode c = src.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
            if (c.GetNodeType() == CMlXMLNode::kElementNode) e.children.push_back(read_element(c, true, depth + 1));
    return e;
}

CMlXMLElement make_element(CMlXMLDocument& doc, const FontElement& src) {
    CMlXMLElement e = doc.CreateElement(src.name);
    for (const auto& [name, value] : src.attributes) e.SetAttribute(name, value);
    for (const FontElement& c : src.children) e.AppendChild(make_element(doc, c));
    return e;
}

std::shared_ptr<const ParsedFont> parse_font(const std::string& text) {
    CMlXMLDocument font;
    if (!font.CreateByXML(text)) return nullptr;
    CMlXMLElement fontRoot = font.GetRootElement();
    if (fontRoot.IsNull()) return nullptr;
    auto parsed = std::make_shared<ParsedFont>();
    parsed->root = read_element(fontRoot, false);
    for (CMlXMLNode c = fontRoot.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
        if (c.GetNodeType() != CMlXMLNode::kElementNode) continue;
        const bool glyph = c.GetNodeName() == "glyph";
        const long code = glyph ? glyph_code(c.GetAttrValue("unicode")) : -1;
        if (glyph && code < 0) continue;
        parsed->root.children.push_back(read_element(c, true));
        parsed->codes.push_back(code);
    }
    return parsed;
}

// Parsed fonts by file, each with the size and time of the file it was read from.
struct FontCache {
    struct Entry {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        std::shared_ptr<const ParsedFont> font;
    };
    std::mutex lock;
    std::unordered_map<std::string, Entry> entries;
    std::uintmax_t bytes = 0; // file bytes behind the entries
};
// Font file bytes the cache keeps parsed at most; beyond it starts afresh.
constexpr std::uintmax_t kMaxCachedFontBytes = 64u * 1024 * 1024;

FontCache& font_cache() {
    static FontCache cache;
    return cache;
}

// The parsed font of a file of the folder; null when it cannot be read or parsed.
std::shared_ptr<const ParsedFont> cached_font(const std::string& folder, const std::string& file) {
    if (folder.empty() || file.empty() || file.find('/') != std::string::npos) return nullptr;
    const std::filesystem::path path = std::filesystem::path(folder) / file;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return nullptr;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return nullptr;
    FontCache& cache = font_cache();
    {
        std::lock_guard<std::mutex> hold(cache.lock);
        auto it = cache.entries.find(path.string());
        if (it != cache.entries.end() && it->second.size == size && it->second.time == time) return it->second.font;
    }
    const std::string text = svg_generator::getSVGfile(folder, file);
    std::shared_ptr<const ParsedFont> font = text.empty() ? nullptr : parse_font(text);
    if (!font) return nullptr;
    std::lock_guard<std::mutex> hold(cache.lock);
    if (cache.bytes + size > kMaxCachedFontBytes) {
        cache.entries.clear();
        cache.bytes = 0;
    }
    auto& entry = cache.entries[path.string()];
    cache.bytes += size;
    entry = {size, time, font};
    return font;
}

// A font face without a source names the installed font of its family as
// one (SVG 1.1 asks every font face for its source).
void name_local_face(CMlXMLDocument& doc, const FontElement& src, CMlXMLElement& face) {
    for (const FontElement& c : src.children)
        if (c.name == "font-face-src") return;
    CMlXMLElement source = doc.CreateElement("font-face-src");
    CMlXMLElement name = doc.CreateElement("font-face-name");
    const std::string* family = src.find("font-family");
    name.SetAttribute("name", family ? *family : std::string());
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
        const std::shared_ptr<const ParsedFont> font = cached_font(folder, file);
        if (!font) continue;
        std::unordered_map<uint16_t, uint32_t> wanted;
        for (size_t i = 0; i < used.codes.size(); ++i) wanted.emplace(used.codes[i], used.written[i]);
        CMlXMLElement copy = doc.CreateElement(font->root.name);
        for (const auto& [name, value] : font->root.attributes)
            copy.SetAttribute(name, name == "id" ? m_IdPrefix + value : value);
        for (size_t i = 0; i < font->root.children.size(); ++i) {
            const FontElement& c = font->root.children[i];
            const long code = font->codes[i];
            if (code == -1) {
                CMlXMLElement e = make_element(doc, c);
                if (c.name == "font-face") name_local_face(doc, c, e);
                copy.AppendChild(e);
                continue;
            }
            auto it = wanted.find(uint16_t(code));
            if (it == wanted.end()) continue;
            CMlXMLElement g = make_element(doc, c);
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
