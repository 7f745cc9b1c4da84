// The font, face and point size of a node as the layout measures it, and the
// measuring of fonts and glyphs into a node's font record through the
// metrics source.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "model/SpaceWidths.h"

using namespace qnlayout;

namespace {

constexpr unsigned kRowEqual = 233, kRowMinus = 373, kRowPlus = 502, kRowSum = 609;

const char* const kFixedAlphabet[5] = {"VUd Oravur", "DUv Ovavur", "ZIz Ovavozo", "Geneva", "Courier New"};

// Font slot of each stretchy shape kind 0-96.
int shapeFontSlot(unsigned kind) {
    auto in = [kind](unsigned a, unsigned b) { return kind >= a && kind <= b; };
    if (in(79, 82) || in(95, 96)) return 3;
    if (in(1, 8) || in(11, 20) || in(32, 35) || in(39, 44) || in(63, 68)) return 12;
    return 9;
}

unsigned tableRow(uint16_t choice, unsigned count) {
    unsigned r = choice > 0 ? choice - 1u : 0u;
    return r < count ? r : 0u;
}

bool startsWithQN(const std::string& s) { return s.size() >= 2 && s[0] == 'Q' && s[1] == 'N'; }
bool greekAfterQN(const std::string& s) { return s.size() > 2 && s.find("Greek", 2) != std::string::npos; }

bool isSfnt(const std::string& name) {
    auto& h = qn_model::hooks();
    return !name.empty() && h.isOpenTypeFont && h.isOpenTypeFont(name);
}

constexpr int16_t kFaceItalic = 2;

// A letter that asks for a font of its own but names none (font number 0
// with no font record: the plain text font, as the text readers write
// \mathrm{d}) is drawn in its style's font.  Its explicit face still says
// what it is: when that face has no italic while the style's font is the
// italic member of a family ("ZUZuvodurEzo Italic"), the letter is drawn in
// the family's installed member without the italic ("ZUZuvodurEzo"), so an
// upright letter stays upright whatever font the style names.
bool wantsStyleFamilyUpright(const CEq* n) {
    return (n->m_Flags & (EQF_FONT | EQF_FACE)) == (EQF_FONT | EQF_FACE) && n->m_CharInfo.name.view().empty() &&
           (n->m_CharInfo.face & kFaceItalic) == 0;
}

// The installed member of `name`'s family with the same style words but
// the italic, when `name` is an italic member; false otherwise (the name is
// left as it is).
bool uprightMember(std::string& name) {
    auto& h = qn_model::hooks();
    if (name.size() >= 256 || !h.simplifyOTFName || !h.expandOTFName || !isSfnt(name)) return false;
    std::string family = name;
    int16_t bits = 0;
    if (!h.simplifyOTFName(family, bits) || (bits & kFaceItalic) == 0) return false;
    int16_t face = static_cast<int16_t>(bits & ~kFaceItalic);
    if (!h.expandOTFName(family, face) || face != 0 || !isSfnt(family)) return false;
    name = std::move(family);
    return true;
}

} // namespace

namespace {

// The text of a length-prefixed table cell, in place.
std::string_view cellText(const uint8_t* cell) { return std::string_view(reinterpret_cast<const char*>(cell + 1), cell[0]); }

std::string_view styleText(CEqn& e, unsigned style) {
    if (style >= EQ_STYLE_ROWS) style = 0;
    return cellText(e.m_EqDefineStyleTbl[style].m_FontName);
}

std::string_view slotText(CEqn& e, int slot) {
    if (slot < 0 || slot >= EQ_FONT_SLOTS) slot = 1;
    return cellText(e.m_EqFontTbl[slot]);
}

} // namespace

std::string CEqLayout::font_name(CEq* n) {
    std::string name;
    font_name_into(n, name);
    return name;
}

// The names are read in place from the tables and the node and copied once,
// into a string whose room the measuring calls reuse node after node.
void CEqLayout::font_name_into(CEq* n, std::string& name) {
    CEqn& e = m_Eqn;
    if (!n) {
        name.assign(slotText(e, 1));
        return;
    }
    std::string_view chosen;
    const std::string_view explicitName = n->m_CharInfo.name.view();
    bool uprightFromStyle = false;
    switch (n->m_Type) {
    case EQ_CHAR:
        if (n->m_SubType == EQCHAR_SYMBOL) {
            if (n->m_Style == EQSTYLE_LGREEK || n->m_Style == EQSTYLE_UGREEK || n->m_Style == EQSTYLE_OPERATOR) {
                chosen = styleText(e, n->m_Style);
                // A Greek letter pasted upright (bold, as "\\mathbf{\\alpha}")
                // names a font of its own, as an upright Latin letter does.
                uprightFromStyle = n->m_Style != EQSTYLE_OPERATOR && wantsStyleFamilyUpright(n);
            }
            else if ((n->m_Code == kRowEqual || n->m_Code == kRowMinus || n->m_Code == kRowPlus) &&
                     (n->m_Flags & EQF_FONT) && !explicitName.empty())
                chosen = explicitName;
            else
                chosen = slotText(e, sym_for(n->m_Code).font);
        } else {
            if ((n->m_Flags & EQF_FONT) && !explicitName.empty())
                chosen = explicitName;
            else if (n->m_Code < 32 || n->m_Code > 127)
                chosen = styleText(e, 7);
            else if (n->m_Style >= EQSTYLE_BLACKBOARD && n->m_Style <= EQSTYLE_MONOSPACE)
                chosen = kFixedAlphabet[n->m_Style - EQSTYLE_BLACKBOARD];
            else {
                chosen = styleText(e, n->m_Style);
                uprightFromStyle = wantsStyleFamilyUpright(n);
            }
        }
        break;
    case EQ_ACCENT:
    case EQ_WIDE_SYMBOL: chosen = slotText(e, sym(n->m_Code).font); break;
    case EQ_VARIABLE:
        if (shape_single_glyph(n) != 0 || n->m_SubType == EQV_DIVISION || n->m_SubType == EQV_RDIVISION)
            chosen = slotText(e, shapeFontSlot(n->m_SubType));
        else
            chosen = slotText(e, 9);
        break;
    case EQ_LARGE_SYMBOL:
        if (n->m_SubType == kRowSum)
            chosen = slotText(e, CEqn::m_SumSymbolTbl[tableRow(e.m_SumSymbolIdx, EQ_SUM_SYMBOL_COUNT)].font);
        else
            chosen = slotText(e, sym(n->m_SubType).font);
        break;
    case EQ_INTEGRAL:
        chosen = slotText(e, CEqn::m_IntSymbolTbl[tableRow(e.m_IntSymbolIdx, EQ_INT_SYMBOL_COUNT)].font);
        break;
    default: chosen = slotText(e, 1); break;
    }
    name.assign(chosen);
    if (uprightFromStyle) uprightMember(name);
    n->m_Flags &= ~EQF_OTF_FULLNAME;
    auto& h = qn_model::hooks();
    // Only a face other than plain names another font of the family.
    if (const int16_t face = font_face(n); face != 0 && name.size() < 256 && h.expandOTFName && isSfnt(name)) {
        std::string full = name;
        int16_t f = face;
        if (h.expandOTFName(full, f)) {
            n->m_Flags |= EQF_OTF_FULLNAME;
            name = std::move(full);
        }
    }
}

short CEqLayout::font_face(CEq* n) {
    if (!n || n->m_Type > EQ_INTEGRAL) return 0;
    short face = 0;
    switch (n->m_Type) {
    case EQ_CHAR:
        if (n->m_Flags & EQF_FACE)
            face = n->m_CharInfo.face;
        else if (n->m_Style < EQSTYLE_BLACKBOARD)
            face = m_Eqn.m_EqDefineStyleTbl[n->m_Style].m_Face;
        if (face & 0x80) face |= 1;
        break;
    case EQ_ACCENT:
        if (n->m_Flags & EQF_FACE) face = n->m_CharInfo.face;
        break;
    case EQ_VARIABLE:
    case EQ_LARGE_SYMBOL:
    case EQ_WIDE_SYMBOL:
    case EQ_INTEGRAL: face = n->m_CharInfo.face & 1; break;
    default: break;
    }
    if (face != 0 && (n->m_Flags & EQF_OTF_FULLNAME)) face = 0;
    return face;
}

float CEqLayout::font_size(CEq* n) {
    if (!n) return full_size();
    switch (n->m_Type) {
    case EQ_MATHSTRUCT:
    case EQ_VPHANTOM:
    case EQ_HPHANTOM:
    case EQ_ALIGN:
    case EQ_TAB:
    case EQ_HFILL:
    case EQ_MATHSTRUCT_ASCENT:
    case EQ_MATHSTRUCT_DESCENT:
    case EQ_MATHSTRUCT_H: return full_size();
    case EQ_CHAR:
    case EQ_ACCENT:
    case EQ_LARGE_SYMBOL:
    case EQ_WIDE_SYMBOL:
        if ((n->m_Flags & EQF_POINT) && n->m_CharInfo.size != 0) return n->m_CharInfo.size;
        return level_pts(n->m_Size);
    default: return level_pts(n->m_Size);
    }
}

float CEqLayout::font_view_size(CEq* n) { return px(font_size(n)); }

qnlayout::GlyphMetricsRec CEqLayout::measure_glyph(const std::string& font, short face, float size, unsigned code) {
    return metrics().charInfo(font, face, size > 0 ? size : 0.0f, code);
}

namespace {
// The font record last measured for boxes on this thread, kept from one
// layout to the next (every key lays out a row and its pile again): the
// metrics in force answer the same for the same font and size, so it holds
// while the metrics epoch (the source and its fonts) and the font and size
// are the same.
struct KeptBoxFont {
    uint64_t metricsEpoch = 0;
    std::string name;
    float size = 0.0f;
    FontMetricsRec font{};
};
thread_local KeptBoxFont tKeptBoxFont;
} // namespace

void CEqLayout::eq_get_font_info(CEq* n) {
    if (!n) return;
    if (n->m_Type == EQ_BOX || n->m_Type == EQ_MULTIBOX) {
        // Boxes take the plain text font of slot 1 (face 0 names no other
        // font of its family) at their level's size: the last one a layout
        // measured answers the next box of that size.
        n->m_Flags &= ~EQF_OTF_FULLNAME;
        const float size = font_view_size(n);
        if (m_BoxFontSize != size) {
            KeptBoxFont& kept = tKeptBoxFont;
            const std::string_view name = slotText(m_Eqn, 1);
            const uint64_t epoch = metrics_epoch();
            if (kept.metricsEpoch != epoch || kept.size != size || kept.name != name) {
                kept.metricsEpoch = 0;
                kept.name.assign(name);
                kept.font = metrics().fontInfo(kept.name, 0, size > 0 ? size : 0.0f);
                kept.size = size;
                kept.metricsEpoch = epoch;
            }
            m_BoxFontSize = size;
            m_BoxFont = kept.font;
        }
        ci_store_font(n, m_BoxFont);
        return;
    }
    thread_local std::string name;
    font_name_into(n, name);
    short face = font_face(n);
    float size = font_view_size(n);
    FontMetricsRec f = metrics().fontInfo(name, face, size > 0 ? size : 0.0f);
    ci_store_font(n, f);
}

void CEqLayout::load_font_pts(CEq* n) {
    if (!n) return;
    thread_local std::string name;
    font_name_into(n, name);
    short face = font_face(n);
    float size = static_cast<float>(static_cast<int16_t>(nearest(font_size(n))));
    FontMetricsRec f = metrics().fontInfo(name, face, size > 0 ? size : 0.0f);
    ci_store_font(n, f);
}

namespace {
// The font name of the character this thread's layout `owner` named last
// (its m_NamedGlyph): a letter's italic correction, asked for while the same
// layout pass places the letter, takes it from here instead of naming the
// font again.  A layout made while another lives takes the room over; the
// other then finds another owner and names the font itself.
struct KeptGlyphName {
    const CEqLayout* owner = nullptr;
    std::string name;
};
thread_local KeptGlyphName tKeptGlyphName;

// The last italic correction the metrics answered on this thread, for one
// font, face, size and character: every key typed asks it for a new letter
// like the one before.  It holds while the metrics epoch does.
struct KeptItalic {
    uint64_t metricsEpoch = 0;
    std::string name;
    short face = 0;
    float size = 0.0f;
    unsigned code = 0;
    float correction = 0.0f;
};
thread_local KeptItalic tKeptItalic;
} // namespace

void CEqLayout::eq_get_char_info(CEq* n) {
    if (!n) return;
    KeptGlyphName& kept = tKeptGlyphName;
    std::string& name = kept.name;
    kept.owner = this;
    note_named(n);
    font_name_into(n, name);
    short face = font_face(n);
    float size = font_view_size(n);
    GlyphMetricsRec g = metrics().charInfo(name, face, size > 0 ? size : 0.0f, ci_code(n));
    ci_store_glyph(n, g);
}

void CEqLayout::eq_get_twobyte_info(CEq* n) {
    if (!n) return;
    thread_local std::string name;
    font_name_into(n, name);
    short face = font_face(n);
    float size = std::trunc(font_view_size(n));
    GlyphMetricsRec g = metrics().twoByteInfo(name, face, size > 0 ? size : 0.0f, n->m_Code & 0xFFFF);
    ci_store_glyph(n, g);
}

long CEqLayout::italic_correction(CEq* n) {
    if (!n || n->m_Type != EQ_CHAR || (n->m_SubType != EQCHAR_ENGLISH && n->m_SubType != EQCHAR_SYMBOL)) return 0;
    // Kept with the glyph's measures: a change of the character's font,
    // size or code measures the glyph again, which forgets it.
    if (n->m_ItalicKept) return long(int64_t(n->m_ItalicKept) - CEq::kItalicKeptBias);
    float size = font_view_size(n);
    if (!(size > 0)) return 0;
    const short face = font_face(n);
    KeptGlyphName& keptName = tKeptGlyphName;
    // The font is named again unless this layout pass named this very
    // character's last.
    if (keptName.owner != this || m_NamedGlyph != n) {
        keptName.owner = this;
        note_named(n);
        font_name_into(n, keptName.name);
    }
    const std::string& name = keptName.name;
    const unsigned code = ci_code(n);
    KeptItalic& kept = tKeptItalic;
    const uint64_t epoch = metrics_epoch();
    if (kept.metricsEpoch != epoch || kept.face != face || kept.size != size || kept.code != code ||
        kept.name != name) {
        kept.metricsEpoch = 0;
        kept.correction = metrics().italicCorrection(name, face, size, code);
        kept.name.assign(name);
        kept.face = face;
        kept.size = size;
        kept.code = code;
        kept.metricsEpoch = epoch;
    }
    const long ic = nearest(kept.correction);
    n->m_ItalicKept = uint32_t(ic + CEq::kItalicKeptBias);
    return ic;
}

long CEqLayout::integral_step(CEq* n) {
    if (!n) return 0;
    float size = font_view_size(n);
    int perMille = product_integral_step(font_name(n), ci_code(n));
    if (perMille < 0 || !(size > 0)) return ci_width(n);
    return nearest(perMille * size / 1000.0);
}

bool CEqLayout::isQNGreekCodedFont(CEq* n) {
    if (!n) return false;
    std::string name = font_name(n);
    return startsWithQN(name) && greekAfterQN(name);
}

bool CEqLayout::isGreekAndItalic(CEq* n) {
    if (!n || n->m_Type != EQ_CHAR || n->m_SubType != EQCHAR_SYMBOL) return false;
    std::string name = font_name(n);
    short face = font_face(n);
    bool sfnt = isSfnt(name);
    if ((name == "QNGreek" || name == "QNCenturyOldGreek") && !sfnt) return true;
    if (startsWithQN(name) && sfnt) {
        auto& h = qn_model::hooks();
        std::string family = name;
        int16_t f = face;
        if (h.simplifyOTFName) h.simplifyOTFName(family, f);
        if ((f & 2) && greekAfterQN(family)) return true;
    }
    return (face & 2) && (n->m_Style == EQSTYLE_LGREEK || n->m_Style == EQSTYLE_UGREEK);
}

namespace {
// The widths kept for a font and size are those of the metrics in force
// when they were measured: a new source or a change of its fonts (the
// metrics epoch) measures them again.
struct EmKey {
    uint64_t epoch;
    std::string font;
    int size;
    bool operator<(const EmKey& o) const { return std::tie(epoch, font, size) < std::tie(o.epoch, o.font, o.size); }
};
} // namespace

float CEqLayout::space_width(int kind, float size) {
    const float r = view_rate();
    auto ems = [&]() -> qn_model::SpaceEms {
        // Per thread: layouts of different documents may run at once.
        thread_local std::map<EmKey, qn_model::SpaceEms> cache;
        // The answer of the last call, found without copying the font name:
        // a layout asks again and again for the same font and size.
        struct LastAnswer {
            uint64_t epoch = 0;
            std::string font;
            int size = 0;
            qn_model::SpaceEms ems{};
            bool valid = false;
        };
        thread_local LastAnswer last;
        int isz = static_cast<int>(size);
        // This layout's last answer, as for the box font.
        if (isz == m_EmsSize) return m_Ems;
        const uint8_t* cell = m_Eqn.m_EqFontTbl[1];
        const std::string_view font(reinterpret_cast<const char*>(cell + 1), cell[0]);
        const uint64_t epoch = metrics_epoch();
        if (last.valid && last.epoch == epoch && last.size == isz && last.font == font) {
            m_EmsSize = isz;
            m_Ems = last.ems;
            return last.ems;
        }
        // Widths of an earlier epoch are never asked for again.
        if (!cache.empty() && cache.begin()->first.epoch != epoch) cache.clear();
        EmKey key{epoch, std::string(font), isz};
        auto remembered = [&](const qn_model::SpaceEms& v) {
            m_EmsSize = isz;
            m_Ems = v;
            last.epoch = key.epoch;
            last.font = key.font;
            last.size = isz;
            last.ems = v;
            last.valid = true;
            return v;
        };
        auto it = cache.find(key);
        if (it != cache.end()) return remembered(it->second);
        float fs = isz > 0 ? static_cast<float>(isz) : 0.0f;
        GlyphMetricsRec M = metrics().charInfo(key.font, 0, fs, 'M');
        GlyphMetricsRec N = metrics().charInfo(key.font, 0, fs, 'n');
        GlyphMetricsRec S = metrics().charInfo(key.font, 0, fs, ' ');
        qn_model::SpaceEms v{static_cast<float>(std::abs(M.right - M.left)),
                             static_cast<float>(std::abs(N.right - N.left)), static_cast<float>(S.width)};
        if (cache.size() > 4096) cache.clear();
        cache.emplace(key, v);
        return remembered(v);
    };
    return qn_model::space_width_of_kind(kind, size, r, ems);
}

double CEqLayout::minus_axis(float viewSize) {
    GlyphMetricsRec g = metrics().charInfo(font_slot_name(3), 0, viewSize > 0 ? viewSize : 0.0f, '-');
    return (g.yMin + g.yMax) * 0.5;
}
