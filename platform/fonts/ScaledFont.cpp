/*
 * Opens font files through FreeType, turns codes into glyphs, and gives glyph metrics and outlines
 * scaled to a pixel size. A request goes through scaledFont(), which looks in the calling thread's
 * cache, asks the catalogue for a face on a miss, and ties a shared OpenFace to one size. OpenFace
 * keeps glyphs in design units, so several sizes of a face share one loading, and ScaledFont
 * multiplies them by its scale. Library, faces and fonts belong to one thread and need no lock
 * here. A change of the catalogue's generation empties the cache at the thread's next request,
 * which ends the references handed out before.
 */
#include "platform/fonts/ScaledFont.h"

#include "platform/fonts/MacRoman.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace qn::fonts {

namespace {

// The slant of a synthesised italic, as renderers usually draw it.
constexpr double kObliqueSlant = 0.2126;

// Loads a glyph in design units with the synthetic styles applied; false when
// the font cannot give it.
bool loadDesignGlyph(FT_Face face, uint32_t glyph, const FaceChoice& choice, double unitsPerEm, FT_Pos& advance,
                     FT_Pos& bearing) {
    // Without scaling, FreeType reports the metrics and points in font units, which is what lets
    // one loading serve every size. A null face fails here, before anything reads its glyph slot.
    if (!face || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    advance = slot->metrics.horiAdvance;
    bearing = slot->metrics.horiBearingX;
    // A glyph that is not an outline still counts as loaded, with its advance and bearing, but
    // gets no synthetic style.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;
    if (choice.syntheticBold) {
        // The strokes grow by a 24th of the em, cut to whole units: 85 for an em of 2048, 41 for
        // 1000. The advance grows by the same amount, so thickened glyphs do not crowd their
        // neighbours. The bearing stays as the font gave it; glyphMetrics() replaces it later.
        FT_Pos strength = FT_Pos(unitsPerEm / 24.0);
        FT_Outline_EmboldenXY(&slot->outline, strength, strength);
        advance += strength;
    }
    if (choice.syntheticItalic) {
        // The matrix holds 16.16 fixed-point numbers and adds 0.2126 of y to x: a point 1000 units
        // above the baseline moves about 213 to the right, one on the baseline stays put. The
        // advance is left alone.
        FT_Matrix shear{0x10000, FT_Fixed(kObliqueSlant * 0x10000), 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
    }
    return true;
}

} // namespace

// One font file opened through FreeType on one thread, with the table that
// turns one-byte codes into glyphs.
class OpenFace {
public:
    OpenFace(FT_Library library, const FaceInfo& info) {
        // After a failed opening the object still exists, with a null face and a byte table full
        // of zeros; scaledFont() checks face() before using it.
        if (FT_New_Face(library, info.file.c_str(), info.index, &m_face) != 0) {
            m_face = nullptr;
            return;
        }
        buildByteTable();
    }
    ~OpenFace() {
        if (m_face) FT_Done_Face(m_face);
    }
    OpenFace(const OpenFace&) = delete;
    OpenFace& operator=(const OpenFace&) = delete;

    FT_Face face() const { return m_face; }
    uint32_t glyphForByte(uint8_t code) const { return m_byteGlyph[code]; }
    uint32_t glyphForUnicode(char32_t c) const {
        if (!m_face || !m_unicode) return 0;
        // FreeType looks characters up in the face's currently selected table, so the Unicode one
        // must be selected first. The comparison saves the call when it already is, as
        // buildByteTable() leaves it.
        if (m_face->charmap != m_unicode) FT_Set_Charmap(m_face, m_unicode);
        return FT_Get_Char_Index(m_face, FT_ULong(c));
    }
    double unitsPerEm() const {
        // A face without an em size gets 1000, which keeps the scale's division away from zero.
        if (!m_face || m_face->units_per_EM == 0) return 1000.0;
        return m_face->units_per_EM;
    }

    // A glyph as loaded in design units with the synthetic styles applied,
    // and its outline as FreeType walks it: kept for every size of the face
    // (the sizes of an equation ask for the same glyphs, and the metrics and
    // the outline of a glyph come from one loading).
    struct DesignSegment {
        OutlineSegment::Kind kind;
        FT_Vector p1{}, p2{}, p3{};
    };
    struct DesignGlyph {
        bool loaded = false;  // the font gave the glyph
        bool outline = false; // as an outline
        FT_Pos advance = 0, bearing = 0;
        bool boxed = false; // an outline with points: its ink box
        FT_BBox box{};
        std::vector<DesignSegment> segments;
        bool closed = false; // the walk left a contour open, closed after it
    };
    // Answers from the kept glyphs or loads and walks the glyph once. The reference holds until
    // the table is emptied by a later call, so callers read it before asking for another glyph.
    const DesignGlyph& design(uint32_t glyph, const FaceChoice& choice) {
        // A document that asks for every glyph of a large font starts over.
        constexpr size_t kMaxKeptGlyphs = 4096;
        // The two low bits hold the synthetic styles, because real and synthesised requests can
        // share this face: glyph 36 in bold italic gives 36 * 4 + 3 = 147. The size is absent,
        // since design units do not depend on it.
        const uint64_t key = uint64_t(glyph) << 2 | (choice.syntheticBold ? 1u : 0u) | (choice.syntheticItalic ? 2u : 0u);
        if (auto it = m_design.find(key); it != m_design.end()) return it->second;
        if (m_design.size() >= kMaxKeptGlyphs) m_design.clear();
        // The entry is made before loading, so a glyph the font cannot give is remembered too and
        // not tried again.
        DesignGlyph& d = m_design[key];
        d.loaded = loadDesignGlyph(m_face, glyph, choice, unitsPerEm(), d.advance, d.bearing);
        if (!d.loaded || m_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return d;
        d.outline = true;
        // An outline without points, such as a space may have, has no ink box; its box stays zero
        // and boxed stays false.
        if (m_face->glyph->outline.n_points > 0) {
            d.boxed = true;
            FT_Outline_Get_BBox(&m_face->glyph->outline, &d.box);
        }
        // FreeType reports no end of a contour, so the walk remembers whether one is open and puts
        // a Close before the next MoveTo. The callbacks are plain function pointers and reach this
        // state only through the user pointer.
        struct Walk {
            DesignGlyph* d;
            bool open = false;
        } walk{&d};
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* user) -> int {
            auto* w = static_cast<Walk*>(user);
            if (w->open) w->d->segments.push_back({OutlineSegment::Close});
            w->d->segments.push_back({OutlineSegment::MoveTo, *to});
            w->open = true;
            return 0;
        };
        funcs.line_to = [](const FT_Vector* to, void* user) -> int {
            static_cast<Walk*>(user)->d->segments.push_back({OutlineSegment::LineTo, *to});
            return 0;
        };
        funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) -> int {
            static_cast<Walk*>(user)->d->segments.push_back({OutlineSegment::QuadTo, *control, *to});
            return 0;
        };
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) -> int {
            static_cast<Walk*>(user)->d->segments.push_back({OutlineSegment::CubicTo, *c1, *c2, *to});
            return 0;
        };
        FT_Outline_Decompose(&m_face->glyph->outline, &funcs, &walk);
        // No MoveTo follows the last contour, so its Close is noted here and added by
        // ScaledFont::outline().
        d.closed = walk.open;
        return d;
    }

private:
    FT_CharMap findMap(int platform, int encoding) const {
        for (int i = 0; i < m_face->num_charmaps; ++i) {
            FT_CharMap m = m_face->charmaps[i];
            if (m->platform_id == platform && m->encoding_id == encoding) return m;
        }
        return nullptr;
    }
    FT_CharMap findEncoding(FT_Encoding e) const {
        for (int i = 0; i < m_face->num_charmaps; ++i)
            if (m_face->charmaps[i]->encoding == e) return m_face->charmaps[i];
        return nullptr;
    }

    // Fills the code-to-glyph table from the first source the font has: its Mac Roman table
    // (platform 1, encoding 0), then its own symbol or custom encoding, then Unicode by way of
    // macRomanToUnicode(). With none of these, each code stays at glyph 0.
    void buildByteTable() {
        m_unicode = findEncoding(FT_ENCODING_UNICODE);
        FT_CharMap macRoman = findMap(1, 0);
        FT_CharMap symbol = findEncoding(FT_ENCODING_MS_SYMBOL);
        FT_CharMap custom = findEncoding(FT_ENCODING_ADOBE_CUSTOM);
        if (macRoman) {
            FT_Set_Charmap(m_face, macRoman);
            for (int b = 0; b < 256; ++b) m_byteGlyph[b] = FT_Get_Char_Index(m_face, FT_ULong(b));
            // Some fonts carry only a stub of the Mac Roman table: fill the gaps
            // from the Unicode table.
            if (m_unicode) {
                FT_Set_Charmap(m_face, m_unicode);
                // Control codes below 32 are not filled in; they keep whatever the Mac Roman table
                // gave.
                for (int b = 32; b < 256; ++b)
                    if (m_byteGlyph[b] == 0)
                        m_byteGlyph[b] = FT_Get_Char_Index(m_face, FT_ULong(macRomanToUnicode(uint8_t(b))));
            }
        } else if (symbol || custom) {
            // A font with its own 8-bit encoding (Symbol and the like): the code is the glyph's code.
            if (symbol) {
                FT_Set_Charmap(m_face, symbol);
                for (int b = 0; b < 256; ++b) {
                    // Microsoft symbol tables usually place their codes from 0xF000 up, so code
                    // 0x61 is sought at 0xF061 first and at plain 0x61 only when that finds
                    // nothing.
                    uint32_t g = FT_Get_Char_Index(m_face, FT_ULong(0xF000 + b));
                    m_byteGlyph[b] = g ? g : FT_Get_Char_Index(m_face, FT_ULong(b));
                }
            } else {
                // The font's built-in encoding; some symbol fonts keep their
                // codes in the Unicode table instead (at the same numbers).
                FT_Set_Charmap(m_face, custom);
                for (int b = 0; b < 256; ++b) m_byteGlyph[b] = FT_Get_Char_Index(m_face, FT_ULong(b));
                if (m_unicode) {
                    FT_Set_Charmap(m_face, m_unicode);
                    for (int b = 0; b < 256; ++b)
                        if (m_byteGlyph[b] == 0) m_byteGlyph[b] = FT_Get_Char_Index(m_face, FT_ULong(b));
                }
            }
        } else if (m_unicode) {
            FT_Set_Charmap(m_face, m_unicode);
            for (int b = 0; b < 256; ++b)
                m_byteGlyph[b] = FT_Get_Char_Index(m_face, FT_ULong(macRomanToUnicode(uint8_t(b))));
        }
        // Leaves the Unicode table selected, whichever tables were read above, ready for
        // glyphForUnicode().
        if (m_unicode) FT_Set_Charmap(m_face, m_unicode);
    }

    FT_Face m_face = nullptr;
    FT_CharMap m_unicode = nullptr;
    uint32_t m_byteGlyph[256] = {};
    std::unordered_map<uint64_t, DesignGlyph> m_design;
};

namespace {

// What one thread has opened. The fonts share ownership of the faces, and the faces depend on the
// library.
struct ThreadCache {
    FT_Library library = nullptr;
    // Starts at 0 while the catalogue counts from 1, so a thread's first request takes the
    // clearing branch and picks up the current number.
    uint64_t generation = 0;
    std::unordered_map<std::string, std::shared_ptr<OpenFace>> faces; // "file#index"
    std::unordered_map<uint64_t, std::unique_ptr<ScaledFont>> fonts;
    uint64_t lastKey = ~uint64_t(0);
    ScaledFont* last = nullptr;

    ThreadCache() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~ThreadCache() {
        // Faces must be closed while their library still exists, so the maps are emptied before
        // FT_Done_FreeType.
        clear();
        if (library) FT_Done_FreeType(library);
    }
    void clear() {
        // The shortcut points into fonts, so it must be reset whenever that map is emptied.
        last = nullptr;
        lastKey = ~uint64_t(0);
        fonts.clear();
        faces.clear();
    }
};

ThreadCache& threadCache() {
    thread_local ThreadCache cache;
    return cache;
}

constexpr size_t kMaxFonts = 256;

// Packs family, face bits and size into one number: family 1, bold, size 12 gives
// 0x0001000141400000. Going through uint16_t keeps a negative family from spreading its sign over
// the upper bits. Sizes equal as floats share a font.
uint64_t keyOf(FamilyNumber family, uint16_t faceBits, double size) {
    float f = float(size);
    uint32_t bits;
    static_assert(sizeof bits == sizeof f);
    std::memcpy(&bits, &f, sizeof bits);
    return (uint64_t(uint16_t(family)) << 48) | (uint64_t(faceBits) << 32) | bits;
}

} // namespace

ScaledFont::ScaledFont(std::shared_ptr<OpenFace> face, const FaceChoice& choice, double size)
    : m_face(std::move(face)), m_choice(choice), m_size(size) {
    double upem = m_face ? m_face->unitsPerEm() : 1000.0;
    m_scale = size / upem;
    FT_Face f = ftFace();
    if (!f) return;
    double ascender = f->ascender, descender = f->descender, height = f->height;
    // Some fonts leave both values at zero; the box around all glyphs then stands in, and the
    // leading comes out as 0.
    if (ascender == 0 && descender == 0) {
        ascender = double(f->bbox.yMax);
        descender = double(f->bbox.yMin);
        height = ascender - descender;
    }
    m_line.ascent = ascender * m_scale;
    // FreeType's descender is normally negative below the baseline, hence the sign change. At size
    // 10 with an em of 1000, ascender 800, descender -200 and height 1200 give ascent 8, descent 2
    // and leading 2.
    m_line.descent = -descender * m_scale;
    m_line.leading = std::max(0.0, (height - ascender + descender) * m_scale);
    m_line.widMax = f->max_advance_width * m_scale;
}

ScaledFont::~ScaledFont() = default;

FT_Face ScaledFont::ftFace() const { return m_face ? m_face->face() : nullptr; }

uint32_t ScaledFont::glyphForByte(uint8_t code) const { return m_face ? m_face->glyphForByte(code) : 0; }

uint32_t ScaledFont::glyphForUnicode(char32_t character) const {
    return m_face ? m_face->glyphForUnicode(character) : 0;
}

GlyphMetrics ScaledFont::glyphMetrics(uint32_t glyph) {
    GlyphMetrics m;
    m.glyph = glyph;
    if (!ftFace()) return m;
    const OpenFace::DesignGlyph& d = m_face->design(glyph, m_choice);
    if (!d.loaded) return m;
    m.advance = d.advance * m_scale;
    m.lsb = d.bearing * m_scale;
    if (d.boxed) {
        m.xMin = d.box.xMin * m_scale;
        m.yMin = d.box.yMin * m_scale;
        m.xMax = d.box.xMax * m_scale;
        m.yMax = d.box.yMax * m_scale;
        // Thickening and slanting move the left edge of the ink, so the font's own bearing no
        // longer fits and the box's edge replaces it.
        if (m_choice.syntheticItalic || m_choice.syntheticBold) m.lsb = m.xMin;
    }
    return m;
}

GlyphMetrics ScaledFont::unicodeMetrics(char32_t character) { return glyphMetrics(glyphForUnicode(character)); }

// Metrics are kept in blocks of 16 codes, made when a code in them is first loaded: code 0x41 goes
// to block 4, place 1.
const GlyphMetrics& ScaledFont::loadByte(uint8_t code) {
    std::unique_ptr<ByteBlock>& block = m_byteBlocks[code >> 4];
    if (!block) block = std::make_unique<ByteBlock>();
    GlyphMetrics& slot = (*block)[code & 15];
    slot = glyphMetrics(glyphForByte(code));
    m_byteReady.set(code);
    return slot;
}

const GlyphOutline& ScaledFont::outline(uint32_t glyph) const {
    // A font's outlines are few (the glyphs of one face at one size); the
    // bound only guards against a document that asks for every glyph.
    constexpr size_t kMaxKeptOutlines = 4096;
    if (auto it = m_outlines.find(glyph); it != m_outlines.end()) return it->second;
    if (m_outlines.size() >= kMaxKeptOutlines) m_outlines.clear();
    // Made before the checks below, so a glyph without an outline keeps an empty one and later
    // calls return it at once.
    GlyphOutline& out = m_outlines[glyph];
    if (!ftFace()) return out;
    const OpenFace::DesignGlyph& d = m_face->design(glyph, m_choice);
    if (!d.outline) return out;
    const double scale = m_scale;
    out.reserve(d.segments.size() + (d.closed ? 1 : 0));
    for (const OpenFace::DesignSegment& g : d.segments) {
        OutlineSegment s{g.kind};
        // A segment uses as many of its points as its kind has.
        switch (g.kind) {
        case OutlineSegment::CubicTo:
            s.x3 = g.p3.x * scale;
            s.y3 = g.p3.y * scale;
            [[fallthrough]];
        case OutlineSegment::QuadTo:
            s.x2 = g.p2.x * scale;
            s.y2 = g.p2.y * scale;
            [[fallthrough]];
        case OutlineSegment::MoveTo:
        case OutlineSegment::LineTo:
            s.x1 = g.p1.x * scale;
            s.y1 = g.p1.y * scale;
            break;
        case OutlineSegment::Close: break;
        }
        out.push_back(s);
    }
    if (d.closed) out.push_back({OutlineSegment::Close});
    return out;
}

// The reference stays good until this thread's cache is cleared, which a later call may do when
// the installed fonts change or the cache is full; do not hold it across calls.
ScaledFont& scaledFont(FamilyNumber family, uint16_t faceBits, double size) {
    ThreadCache& cache = threadCache();
    // Read before the face is chosen: if the fonts change in between, the older number stays in
    // the cache and the next call starts afresh.
    uint64_t generation = FontCatalogue::instance().generation();
    uint64_t key = keyOf(family, faceBits, size);
    if (generation == cache.generation) {
        if (key == cache.lastKey) return *cache.last;
        if (auto it = cache.fonts.find(key); it != cache.fonts.end()) {
            cache.lastKey = key;
            cache.last = it->second.get();
            return *cache.last;
        }
    } else {
        cache.clear();
        cache.generation = generation;
    }
    // A full cache is emptied whole, open faces included, rather than dropping single fonts.
    if (cache.fonts.size() >= kMaxFonts) cache.clear();

    FaceChoice choice = FontCatalogue::instance().chooseFace(family, faceBits);
    std::shared_ptr<OpenFace> face;
    if (choice.face && cache.library) {
        // Keyed by file and index, so different sizes and synthetic styles of one face use the
        // same OpenFace and its kept glyphs.
        std::string faceKey = choice.face->file + "#" + std::to_string(choice.face->index);
        auto& slot = cache.faces[faceKey];
        if (!slot) slot = std::make_shared<OpenFace>(cache.library, *choice.face);
        // A file that would not open keeps its entry, so it is not tried again until the cache is
        // cleared. The font made from it has no face and answers glyph 0.
        if (slot->face()) face = slot;
    }
    auto font = std::make_unique<ScaledFont>(std::move(face), choice, size);
    ScaledFont* raw = font.get();
    cache.fonts[key] = std::move(font);
    cache.lastKey = key;
    cache.last = raw;
    return *raw;
}

// Clears the calling thread's cache only, and ends the references it has handed out.
void clearScaledFontCache() { threadCache().clear(); }

// Keeps the asked family when it has the character, when the character is 0, or when the catalogue
// knows no substitute; the answer is thus kInvalidFamily only if that was passed in.
FamilyNumber familyForCharacter(FamilyNumber family, uint16_t faceBits, double size, char32_t character) {
    if (character == 0 || scaledFont(family, faceBits, size).glyphForUnicode(character)) return family;
    const FamilyNumber fallback = FontCatalogue::instance().fallbackFamily(character);
    return fallback == kInvalidFamily ? family : fallback;
}

} // namespace qn::fonts
