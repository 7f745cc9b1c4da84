// Metrics of the installed fonts through HFontInfo and HCharInfo, with a
// cache: the same glyph at the same size is measured once per run.
#include <string>
#include <unordered_map>

#include "foundation/HCharInfo.h"
#include "foundation/HFontInfo.h"
#include "layout/LayoutMetrics.h"
#include "layout/LayoutNode.h"

namespace qnlayout {

namespace {

class RealMetrics : public MetricsSource {
public:
    FontMetricsRec fontInfo(const std::string& name, short face, float size) override {
        std::string key = makeKey(name, face, size, 0xFFFFFFFFu);
        auto it = m_Fonts.find(key);
        if (it != m_Fonts.end()) return it->second;
        HFontInfo f;
        f.name = name.c_str();
        f.face = face;
        f.size = size > 0 ? size : 0.0f;
        f.get_font_info();
        FontMetricsRec r{f.ascent, f.descent, f.widMax, f.leading};
        remember(m_Fonts, key, r);
        return r;
    }

    GlyphMetricsRec charInfo(const std::string& name, short face, float size, unsigned code) override {
        std::string key = makeKey(name, face, size, code);
        auto it = m_Glyphs.find(key);
        if (it != m_Glyphs.end()) return it->second;
        HCharInfo c;
        c.name = name.c_str();
        c.face = face;
        c.size = size > 0 ? size : 0.0f;
        c.code = static_cast<uint16_t>(code);
        c.get_char_info();
        GlyphMetricsRec g = glyph_record(c);
        remember(m_Glyphs, key, g);
        return g;
    }

    GlyphMetricsRec twoByteInfo(const std::string& name, short face, float size, unsigned code) override {
        std::string key = makeKey(name, face, size, code | 0x10000u);
        auto it = m_Glyphs.find(key);
        if (it != m_Glyphs.end()) return it->second;
        HCharInfo c;
        c.name = name.c_str();
        short family = c.get_font_num();
        c.get_twobyte_info(family, face, static_cast<short>(size), static_cast<unsigned short>(code));
        GlyphMetricsRec g = glyph_record(c);
        remember(m_Glyphs, key, g);
        return g;
    }

    short faceFromFontName(const std::string& name) override {
        HFontInfo f;
        f.name = name.c_str();
        return f.get_font_face_from_OpenType_name();
    }

private:
    static std::string makeKey(const std::string& name, short face, float size, unsigned code) {
        std::string k = name;
        k.push_back('\0');
        k.append(std::to_string(face));
        k.push_back('/');
        k.append(std::to_string(size));
        k.push_back('/');
        k.append(std::to_string(code));
        return k;
    }
    template <class M, class V>
    static void remember(M& m, const std::string& k, const V& v) {
        if (m.size() > 200000) m.clear();
        m.emplace(k, v);
    }

    std::unordered_map<std::string, FontMetricsRec> m_Fonts;
    std::unordered_map<std::string, GlyphMetricsRec> m_Glyphs;
};

MetricsSource* g_Current = nullptr;

RealMetrics& real() {
    static RealMetrics r;
    return r;
}

} // namespace

MetricsSource& metrics() { return g_Current ? *g_Current : real(); }

MetricsSource* set_metrics(MetricsSource* source) {
    MetricsSource* prev = g_Current;
    g_Current = source;
    return prev;
}

} // namespace qnlayout
