#pragma once
// The preset arrow heads of the preferences dialog's arrow-kind pop-up
// (item n is preset n + 298), read from the data file "arrows/presets.txt",
// and the byte form arrow heads are stored in (56 bytes big-endian: count,
// divisor, width, height, 4 unused bytes, five points; a 60-byte form starts
// with a format word).
#include "model/EqTypes.h"

#include <cstddef>

inline constexpr int kFirstArrowPresetItem = 3;
inline constexpr int kArrowPresetIdOffset = 298;

// The left or right head of the preset of an arrow-kind item; false (and
// nothing written) when there is no such preset or it is out of bounds.
bool ReadArrowPreset(int item, bool right, GLYPH& glyph, GLYPH_POINT* points);
// The number of presets the data file holds.
int CountArrowPresets();

// The right head that mirrors a left one.
void MirrorArrowHead(const GLYPH& left, const GLYPH_POINT* leftPoints, GLYPH& right, GLYPH_POINT* rightPoints);

// Reads an arrow head from its byte form; -1 for a null or short resource
// or values out of bounds, 0 when read (the glyph points at `points`).
int GetArrowData(const unsigned char* resource, std::size_t size, GLYPH* glyph, GLYPH_POINT* points);
inline constexpr std::size_t kArrowDataSize = 56;
inline constexpr std::size_t kArrowDataSizeWithFormat = 60;
