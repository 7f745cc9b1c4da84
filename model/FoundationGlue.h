#pragma once
// The few places where the model reaches into the fields of the foundation's
// length, rectangle and font records, gathered so that the rest of the model
// reads them through one set of names.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/HArray.h"
#include "foundation/HCharInfo.h"
#include "foundation/HRect.h"
#include "foundation/HString.h"
#include "foundation/HUnit.h"

namespace qn_model {

inline int8_t unit_kind(const HUnit& u) { return u.m_Unit; }
inline float unit_value(const HUnit& u) { return u.value(); }
inline void unit_set(HUnit& u, int8_t kind, float value) {
    u.set_unit(static_cast<char>(kind));
    u.set_value(value);
}
inline HUnit unit_make(int8_t kind, float value) {
    HUnit u;
    unit_set(u, kind, value);
    return u;
}
inline bool unit_equal(const HUnit& a, const HUnit& b) {
    return unit_kind(a) == unit_kind(b) && unit_value(a) == unit_value(b);
}

// The explicit font of a node lives in its font and glyph record.
std::string font_name(const HFontInfo& f);
void set_font_name(HFontInfo& f, std::string_view name);
inline int16_t font_face(const HFontInfo& f) { return f.face; }
inline void set_font_face(HFontInfo& f, int16_t face) { f.face = face; }
inline float font_size(const HFontInfo& f) { return f.size; }
inline void set_font_size(HFontInfo& f, float size) { f.size = size; }

// HString <-> std::string.
std::string hstring_text(HString& s);
void hstring_append(HString& s, std::string_view text);

} // namespace qn_model
