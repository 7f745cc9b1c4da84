/*
 * Finds the names PostScript uses for a font and its glyphs, and whether the font's own encoding
 * agrees with the renderer's one-byte codes. ps_font chooses a face through the catalogue, opens
 * it through the font layer and tries several name sources in turn, beginning with the name table
 * that ps_name_from_name_table parses. Its answers stay cached behind one mutex. ps_glyph_name is
 * not cached; it opens the font with the same reduced face bits, so that both look at the same
 * font.
 */
#include "export/PsFontNames.h"

#include "export/PostScriptText.h"
#include "platform/fonts/FontCatalogue.h"
#include "platform/fonts/ScaledFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace qn::exporter {

namespace {

uint16_t be16(std::string_view t, size_t at) { return uint16_t((uint8_t(t[at]) << 8) | uint8_t(t[at + 1])); }

// What the renderer keeps of the face bits when it opens a font.
uint16_t measured(uint16_t face) { return face & (1 | 2 | 32 | 64 | 128); }

std::string fallback_name(const qn::fonts::FaceInfo& info) {
    std::string base = info.fullName.empty() ? info.family : info.fullName;
    return ps_name(base);
}

} // namespace

std::string ps_name_from_name_table(std::string_view t) {
    if (t.size() < 6) return {};
    const unsigned count = be16(t, 2), storage = be16(t, 4);
    // The header takes 6 bytes and each record 12, so two records need 30. Past this check be16,
    // which tests no bounds itself, can read every record.
    if (size_t(6) + size_t(count) * 12 > t.size() || storage > t.size()) return {};
    std::string windows;
    for (unsigned i = 0; i < count; ++i) {
        const size_t rec = 6 + size_t(i) * 12;
        const unsigned platform = be16(t, rec), encoding = be16(t, rec + 2), nameId = be16(t, rec + 6);
        const size_t length = be16(t, rec + 8), offset = be16(t, rec + 10);
        if (nameId != 6) continue;
        const size_t start = size_t(storage) + offset;
        // start is tested first so that t.size() - start cannot wrap round.
        if (start > t.size() || length > t.size() - start) continue;
        std::string_view bytes = t.substr(start, length);
        // A Macintosh Roman PostScript name (name 6) is returned at once; a Windows one is kept as
        // second choice, since a Macintosh record may still follow.
        if (platform == 1 && encoding == 0) {
            std::string s = ps_name(bytes);
            if (!bytes.empty()) return s;
        } else if (platform == 3 && windows.empty()) {
            std::string a;
            // Windows names are UTF-16, high byte first: 00 41 00 62 gives "Ab". Units from 128 up
            // are dropped, as is an odd last byte.
            for (size_t k = 0; k + 1 < bytes.size(); k += 2) {
                const uint16_t u = be16(bytes, k);
                if (u < 128) a += char(u);
            }
            if (!a.empty()) windows = ps_name(a);
        }
    }
    return windows;
}

const PsFont& ps_font(int16_t family, uint16_t faceBits) {
    static std::mutex mutex;
    // By the installed fonts' generation too: a family keeps its number when
    // fonts are made usable but may then be drawn from another face.  Answers
    // already handed out stay where they are.
    static std::map<std::tuple<uint64_t, int16_t, uint16_t>, PsFont> cache;
    std::lock_guard<std::mutex> lock(mutex);
    // Reduced before the key is made, so that requests differing only in other bits share one
    // entry.
    const uint16_t bits = measured(faceBits);
    const auto key = std::make_tuple(qn::fonts::FontCatalogue::instance().generation(), family, bits);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    PsFont f;
    qn::fonts::FaceChoice choice = qn::fonts::FontCatalogue::instance().chooseFace(family, bits);
    f.syntheticBold = choice.syntheticBold;
    f.syntheticItalic = choice.syntheticItalic;
    if (choice.face) {
        qn::fonts::ScaledFont& sf = qn::fonts::scaledFont(family, bits, 12.0);
        FT_Face face = sf.ftFace();
        if (face) {
            FT_ULong length = 0;
            // With length 0 the first call only reports the table's size. A font without sfnt
            // tables fails here and is named by FreeType below.
            if (FT_Load_Sfnt_Table(face, TTAG_name, 0, nullptr, &length) == 0 && length > 0 && length < (1u << 24)) {
                std::vector<FT_Byte> table(length);
                if (FT_Load_Sfnt_Table(face, TTAG_name, 0, table.data(), &length) == 0)
                    f.name = ps_name_from_name_table(
                        std::string_view(reinterpret_cast<const char*>(table.data()), table.size()));
            }
            if (f.name.empty()) {
                const char* n = FT_Get_Postscript_Name(face);
                if (n) f.name = ps_name(n);
            }
            // A CFF or Type 1 font whose own encoding gives the glyphs the
            // renderer draws for one-byte codes can be shown from strings.
            bool same = false;
            for (int i = 0; i < face->num_charmaps; ++i) {
                FT_CharMap m = face->charmaps[i];
                if (m->encoding != FT_ENCODING_ADOBE_CUSTOM && m->encoding != FT_ENCODING_ADOBE_STANDARD) continue;
                // FT_Get_Char_Index reads the active charmap, so m is made active for the
                // comparison. The face belongs to sf, so a charmap that was active before is put
                // back afterwards.
                FT_CharMap saved = face->charmap;
                FT_Set_Charmap(face, m);
                same = true;
                for (unsigned c = 32; c < 256 && same; ++c) {
                    const uint32_t g = sf.glyphForByte(uint8_t(c));
                    // Codes for which the renderer has no glyph do not count against the font.
                    if (g != 0 && FT_Get_Char_Index(face, c) != g) same = false;
                }
                if (saved) FT_Set_Charmap(face, saved);
                break;
            }
            f.builtinEncoding = same;
        }
        if (f.name.empty()) f.name = fallback_name(*choice.face);
    }
    if (f.name.empty()) f.name = "Times-Roman";
    return cache.emplace(key, f).first->second;
}

std::string ps_glyph_name(int16_t family, uint16_t faceBits, uint32_t code, bool twoByte) {
    qn::fonts::ScaledFont& sf = qn::fonts::scaledFont(family, measured(faceBits), 12.0);
    FT_Face face = sf.ftFace();
    if (!face || !FT_HAS_GLYPH_NAMES(face)) return {};
    const uint32_t g = twoByte ? sf.glyphForUnicode(char32_t(code)) : sf.glyphForByte(uint8_t(code));
    // Glyph 0 stands for a missing character, so the caller gets an empty name instead of that
    // glyph's.
    if (g == 0) return {};
    char buf[128] = {};
    if (FT_Get_Glyph_Name(face, g, buf, sizeof buf - 1) != 0) return {};
    return ps_name(buf);
}

} // namespace qn::exporter
