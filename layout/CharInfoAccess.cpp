// The glyph metrics held in a node's font record (its HCharInfo).
#include "layout/LayoutNode.h"

namespace qnlayout {

// Reads and writes the glyph metrics kept in a node's HCharInfo record. The two store functions
// fill the record from measured font or glyph metrics, the small accessors read or patch single
// fields, and ci_get hands the metrics back by value through glyph_record, so changing that copy
// leaves the node as it was.
int ci_ascent(const CEq* n) { return n->m_CharInfo.ascent; }
int ci_descent(const CEq* n) { return n->m_CharInfo.descent; }
int32_t ci_width(const CEq* n) { return n->m_CharInfo.width; }
int32_t ci_lsb(const CEq* n) { return n->m_CharInfo.lsb; }
int32_t ci_left(const CEq* n) { return n->m_CharInfo.bounds.left; }
int32_t ci_right(const CEq* n) { return n->m_CharInfo.bounds.right; }
int32_t ci_ymin(const CEq* n) { return n->m_CharInfo.bounds.top; }
int32_t ci_ymax(const CEq* n) { return n->m_CharInfo.bounds.bottom; }
unsigned ci_code(const CEq* n) { return n->m_CharInfo.code; }
// The code is cut to its low 16 bits: 0x12345 is stored as 0x2345.
void ci_set_code(CEq* n, unsigned code) { n->m_CharInfo.code = static_cast<uint16_t>(code); }
void ci_set_ascent(CEq* n, int a) { n->m_CharInfo.ascent = static_cast<int16_t>(a); }

// Only the font-wide metrics are filled; width and bearing become zero, while the bounds and the
// code keep their earlier values.
void ci_store_font(CEq* n, const FontMetricsRec& f) {
    HCharInfo& c = n->m_CharInfo;
    c.ascent = f.ascent;
    c.descent = f.descent;
    c.widMax = f.widMax;
    c.leading = f.leading;
    c.width = 0;
    c.lsb = 0;
}

void ci_store_glyph(CEq* n, const GlyphMetricsRec& g) {
    HCharInfo& c = n->m_CharInfo;
    c.ascent = g.font.ascent;
    c.descent = g.font.descent;
    c.widMax = g.font.widMax;
    c.leading = g.font.leading;
    c.width = g.width;
    c.lsb = g.lsb;
    c.bounds.left = g.left;
    // The vertical bounds hold yMin in top and yMax in bottom; glyph_record relies on the same
    // pairing.
    c.bounds.top = g.yMin;
    c.bounds.right = g.right;
    c.bounds.bottom = g.yMax;
    // The italic correction goes with the glyph measured.
    if (n->m_Type == EQ_CHAR) n->m_ItalicKept = 0;
}

GlyphMetricsRec ci_get(const CEq* n) { return glyph_record(n->m_CharInfo); }

GlyphMetricsRec glyph_record(const HCharInfo& c) {
    GlyphMetricsRec g;
    g.font = {c.ascent, c.descent, c.widMax, c.leading};
    g.width = c.width;
    g.lsb = c.lsb;
    g.left = c.bounds.left;
    g.yMin = c.bounds.top;
    g.right = c.bounds.right;
    g.yMax = c.bounds.bottom;
    return g;
}

} // namespace qnlayout
