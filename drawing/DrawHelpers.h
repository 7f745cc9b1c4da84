#pragma once
// Small helpers shared by the drawers: fonts applied to the port, measured
// glyphs, and rectangle conversions.
#include <cmath>
#include <cstdlib>
#include <string>

#include "drawing/CEqViewDraw.h"
#include "foundation/HCharInfo.h"
#include "platform/graphics/GrafPort.h"

namespace qndraw {

using qn::graphics::GrafPort;
using qn::graphics::PixelRect;

inline int16_t port_size(float size) {
    if (!(size >= 1)) return 0;
    if (size > 32767) return 32767;
    return int16_t(size);
}

// Puts the font of a record on the port (text mode srcOr).
inline void apply_font(GrafPort& p, const HFontInfo& f) {
    p.textFont.family = f.get_font_num();
    p.textFont.face = f.face;
    p.textFont.size = port_size(f.size);
    p.textFont.mode = qn::graphics::kSrcOr;
}

// Keeps the port's text font and gives it back at the end of a scope.
class FontKeeper {
public:
    explicit FontKeeper(GrafPort& p) : m_Port(p), m_Saved(p.textFont) {}
    ~FontKeeper() { m_Port.textFont = m_Saved; }
    FontKeeper(const FontKeeper&) = delete;
    FontKeeper& operator=(const FontKeeper&) = delete;

private:
    GrafPort& m_Port;
    qn::graphics::TextFont m_Saved;
};

// A glyph measured in a font by name.
inline HCharInfo measure(const std::string& font, short face, float size, unsigned code) {
    HCharInfo c;
    c.name = font.c_str();
    c.face = face;
    if (size > 0) c.size = size;
    c.code = uint16_t(code & 0xFF);
    c.get_char_info();
    return c;
}

inline int ink_width(const HCharInfo& c) { return std::abs(c.bounds.right - c.bounds.left); }
inline int ink_height(const HCharInfo& c) { return std::abs(c.bounds.bottom - c.bounds.top); }
inline int ink_lowest(const HCharInfo& c) { return c.bounds.top; }
inline int ink_highest(const HCharInfo& c) { return c.bounds.bottom; }

inline PixelRect px(const HRect& r) { return {r.left, r.top, r.right, r.bottom}; }
inline HRect inner_abs(const CEq* n) {
    return {n->m_Rect.left + n->m_Frame.left, n->m_Rect.top + n->m_Frame.top, n->m_Rect.left + n->m_Frame.right,
            n->m_Rect.top + n->m_Frame.bottom};
}

// Fields of a stretchy shape: line width (or sign count), single-glyph flag and stretch index.
inline uint32_t line_width(const CEq* n) { return n->m_Code; }
inline uint32_t single_glyph(const CEq* n) { return n->m_AlignH; }
inline uint32_t stretch_idx(const CEq* n) { return n->m_AlignV; }

inline bool is_shape(const CEq* n, uint32_t kind) { return n && n->m_Type == EQ_VARIABLE && n->m_SubType == kind; }

// A symbol-table row's glyph (slot and code); false for a row outside the table.
inline bool symbol_glyph(int row, unsigned& slot, unsigned& code) {
    if (row < 0 || unsigned(row) >= EQ_SYMBOL_COUNT) return false;
    slot = CEqn::m_EqSymbolTbl[row].font;
    code = CEqn::m_EqSymbolTbl[row].glyph;
    return true;
}

} // namespace qndraw
