// Metrics of the installed fonts through HFontInfo and HCharInfo, with a
// cache: the same glyph at the same size is measured once while the
// installed fonts stay the same (fonts made usable while the program runs
// change what a font name stands for).
#include <atomic>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/HCharInfo.h"
#include "foundation/HFontInfo.h"
#include "layout/LayoutMetrics.h"
#include "layout/LayoutNode.h"
#include "platform/fonts/FontCatalogue.h"

namespace qnlayout {

namespace {

// What one measurement was asked for, apart from the font name: the kind of
// question, the face bits, the size by its exact bits and the code.
struct MeasureKey {
    uint32_t sizeBits = 0;
    uint32_t code = 0;
    int16_t face = 0;
    uint8_t kind = 0;
    bool operator==(const MeasureKey&) const = default;
};

struct MeasureKeyHash {
    size_t operator()(const MeasureKey& k) const noexcept {
        uint64_t h = (uint64_t(k.sizeBits) << 32) ^ (uint64_t(k.code) * 0x9E3779B97F4A7C15ull);
        h ^= (uint64_t(uint16_t(k.face)) << 8) | k.kind;
        h ^= h >> 29;
        return size_t(h * 0xBF58476D1CE4E5B9ull);
    }
};

// Font names looked up without copying the name asked with.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

enum MeasureKind : uint8_t { kMeasureFont = 0, kMeasureChar = 1, kMeasureTwoByte = 2 };

// The most measurements kept before the cache starts over.
constexpr size_t kMaxRemembered = 200000;

class RealMetrics final : public MetricsSource {
public:
    FontMetricsRec fontInfo(const std::string& name, short face, float size) override {
        PerFont& font = forName(name);
        MeasureKey key = makeKey(kMeasureFont, face, size, 0);
        auto it = font.fonts.find(key);
        if (it != font.fonts.end()) return it->second;
        HFontInfo f;
        f.name = name.c_str();
        f.face = face;
        f.size = size > 0 ? size : 0.0f;
        f.get_font_info();
        FontMetricsRec r{f.ascent, f.descent, f.widMax, f.leading};
        remember(forName(name).fonts, key, r);
        return r;
    }

    GlyphMetricsRec charInfo(const std::string& name, short face, float size, unsigned code) override {
        PerFont& font = forName(name);
        MeasureKey key = makeKey(kMeasureChar, face, size, code);
        auto it = font.glyphs.find(key);
        if (it != font.glyphs.end()) return it->second;
        HCharInfo c;
        c.name = name.c_str();
        c.face = face;
        c.size = size > 0 ? size : 0.0f;
        c.code = static_cast<uint16_t>(code);
        c.get_char_info();
        GlyphMetricsRec g = glyph_record(c);
        remember(forName(name).glyphs, key, g);
        return g;
    }

    GlyphMetricsRec twoByteInfo(const std::string& name, short face, float size, unsigned code) override {
        PerFont& font = forName(name);
        MeasureKey key = makeKey(kMeasureTwoByte, face, size, code);
        auto it = font.glyphs.find(key);
        if (it != font.glyphs.end()) return it->second;
        HCharInfo c;
        c.name = name.c_str();
        short family = c.get_font_num();
        c.get_twobyte_info(family, face, static_cast<short>(size), static_cast<unsigned short>(code));
        GlyphMetricsRec g = glyph_record(c);
        remember(forName(name).glyphs, key, g);
        return g;
    }

    float italicCorrection(const std::string& name, short face, float size, unsigned code) override {
        if (!(size > 0)) return 0;
        PerFont& font = forName(name);
        if (font.italicKind == kItalicUnknown) font.italicKind = italicKindOf(name);
        switch (font.italicKind) {
        case kItalicFromData: {
            int perMille = product_italic_correction(name, code);
            return perMille > 0 ? perMille * size / 1000.0f : 0.0f;
        }
        case kItalicFromInk: {
            if (!(face & kItalicFace) && !font.slantedByName) return 0;
            // A slanted glyph without math data leans past its advance by
            // the overhang of its ink.
            GlyphMetricsRec g = charInfo(name, face, size, code);
            return g.right > g.width ? static_cast<float>(g.right - g.width) : 0.0f;
        }
        default: return 0;
        }
    }

    short faceFromFontName(const std::string& name) override {
        HFontInfo f;
        f.name = name.c_str();
        return f.get_font_face_from_OpenType_name();
    }

    uint64_t fontsGeneration() override { return qn::fonts::FontCatalogue::instance().generation(); }

private:
    static constexpr short kItalicFace = 2;
    enum ItalicKind : uint8_t { kItalicUnknown, kItalicFromData, kItalicFromInk };

    struct PerFont {
        std::unordered_map<MeasureKey, FontMetricsRec, MeasureKeyHash> fonts;
        std::unordered_map<MeasureKey, GlyphMetricsRec, MeasureKeyHash> glyphs;
        ItalicKind italicKind = kItalicUnknown;
        bool slantedByName = false;
    };

    // Where a font's italic corrections come from: the product fonts' math
    // data, else the ink of slanted glyphs (decided once per font name).
    ItalicKind italicKindOf(const std::string& name) {
        if (product_font_has_italic_data(name)) return kItalicFromData;
        PerFont& font = forName(name);
        font.slantedByName = (faceFromFontName(name) & kItalicFace) != 0 || name.find("Italic") != std::string::npos ||
                             name.find("Oblique") != std::string::npos;
        return kItalicFromInk;
    }

    static MeasureKey makeKey(MeasureKind kind, short face, float size, unsigned code) {
        MeasureKey k;
        k.sizeBits = std::bit_cast<uint32_t>(size);
        k.code = code;
        k.face = face;
        k.kind = kind;
        return k;
    }

    // The measurements of one font name (made when first asked for).  Looked
    // up again after measuring, since a full cache starts over.
    // The names asked for last are compared before any hashing: a layout
    // asks for the same few names over and over.
    PerFont& forName(const std::string& name) {
        // Every measurement asks here first: what was kept for the fonts
        // installed before is dropped once they change.
        if (const uint64_t now = fontsGeneration(); now != m_Generation) {
            forgetAll();
            m_Generation = now;
        }
        for (const RecentName& r : m_Recent)
            if (r.font && *r.name == name) return *r.font;
        auto it = m_ByName.find(std::string_view(name));
        if (it == m_ByName.end()) it = m_ByName.emplace(name, PerFont{}).first;
        m_Recent[m_NextRecent] = RecentName{&it->first, &it->second};
        m_NextRecent = (m_NextRecent + 1) % kRecentNames;
        return it->second;
    }

    template <class M, class V>
    void remember(M& m, const MeasureKey& k, const V& v) {
        if (m_Count >= kMaxRemembered) {
            forgetAll();
            return;
        }
        if (m.emplace(k, v).second) ++m_Count;
    }

    void forgetAll() {
        m_ByName.clear();
        for (RecentName& r : m_Recent) r = RecentName{};
        m_Count = 0;
    }

    std::unordered_map<std::string, PerFont, NameHash, std::equal_to<>> m_ByName;
    // Entries of m_ByName (its nodes never move while they exist).
    struct RecentName {
        const std::string* name = nullptr;
        PerFont* font = nullptr;
    };
    static constexpr size_t kRecentNames = 4;
    RecentName m_Recent[kRecentNames];
    size_t m_NextRecent = 0;
    size_t m_Count = 0;
    // The installed fonts' generation the kept measurements were made with.
    uint64_t m_Generation = 0;
};

MetricsSource* g_Current = nullptr;
std::atomic<uint64_t> g_Epoch{1};

RealMetrics& real() {
    static RealMetrics r;
    return r;
}

} // namespace

MetricsSource& metrics() { return g_Current ? *g_Current : real(); }

MetricsSource* set_metrics(MetricsSource* source) {
    MetricsSource* prev = g_Current;
    g_Current = source;
    g_Epoch.fetch_add(1, std::memory_order_acq_rel);
    return prev;
}

uint64_t metrics_epoch() {
    // The installs in the high half, the source's fonts in the low half.
    return g_Epoch.load(std::memory_order_acquire) << 32 ^ metrics().fontsGeneration();
}

} // namespace qnlayout
