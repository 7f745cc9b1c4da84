#pragma once
// The flat accessors through which the exporters (the EPS and SVG writers
// and the TeX dialect) read an equation: each takes the equation as an
// untyped pointer, tests it (and a node argument) for null and then reads
// one value of the model or the layout.  An absent equation or node gives a
// neutral result (0, empty, 1.0) instead of a failure.  Indexes that come
// from outside (font slots, symbol rows, arrow points) are checked here and
// give the neutral result when they are out of range.
#include <cstdint>
#include <string>

class CEq;
class CEqn;

namespace qn::exporter {

// Sets the view rate and lays the equation out again; 1, or 0 without an equation.
int eq_set_view_rate_plug_in(void* eqn, int rate);
// Lays the equation out and gives its top node; null without an equation or a top node.
CEq* eq_calc_plug_in(void* eqn);
// The view rate in per cent; 400 without an equation.
int16_t get_cur_view_rate_plug_in(void* eqn);

// The node's font name (an OpenType full name for such fonts); empty when absent.
std::string eq_get_font_name_plug_in(void* eqn, CEq* node);
// The node's face bits (1 bold, 2 italic).
int16_t eq_get_font_face_plug_in(void* eqn, CEq* node);
// The node's font size in layout units at the current view rate.
float eq_get_font_size_plug_in(void* eqn, CEq* node);
// The point size of the node's size level.
float eq_get_size_base_plug_in(void* eqn, CEq* node);

// The font name of a slot of the equation's font table; empty for a slot outside 0-15.
std::string DefaultEqFontTbl_plug_in(void* eqn, int16_t slot);

// What get_fidx_from_sbtable_plug_in reads of a symbol row.
enum SymbolField : int16_t { kSymbolFontSlot = 0, kSymbolGlyph = 1, kSymbolId = 2, kSymbolClass = 3 };
// A field of a row of the symbol dictionary.  The rows of "\int" and "\xint"
// answer with the glyph the equation's integral setting chooses (the shared
// dictionary itself is not changed).  0 for a row outside the dictionary.
uint16_t get_fidx_from_sbtable_plug_in(void* eqn, int16_t row, int16_t what);

// A spacing entry evaluated against the node's size, in layout units; 0 for an entry outside the table.
float get_spacetbl_plug_in(void* eqn, CEq* node, int16_t entry);

// Arrow heads: a coordinate (0 x, 1 y) of one point, the point count, the
// width or height, and the factor from glyph units to layout units for a node.
int32_t get_left_arrow_glyph_plug_in(void* eqn, int16_t point, int16_t coordinate);
int32_t get_right_arrow_glyph_plug_in(void* eqn, int16_t point, int16_t coordinate);
int16_t get_arrow_glyph_count_plug_in(void* eqn, unsigned char left);
int32_t get_arrow_glyph_width_or_height_plug_in(void* eqn, unsigned char width, unsigned char left);
float get_left_arrow_glyph_ratio_plug_in(void* eqn, CEq* node);
float get_right_arrow_glyph_ratio_plug_in(void* eqn, CEq* node);

} // namespace qn::exporter
