#pragma once
// Family look-ups of the font-metrics objects, remembered per thread so that
// measuring the same fonts again and again costs no catalogue search.
#include <cstdint>
#include <string>
#include <string_view>

namespace qn::fontinfo {

struct FamilyEntry {
    int16_t number = -1;      // -1: no family of that name
    uint32_t plainFormat = 0; // font format of the family's plain face
    std::string reportedName; // the name the catalogue reports for it
};

// The family found under a name (empty name: none).
const FamilyEntry& familyByName(std::string_view name);
// The name of a family number (empty for an unknown number).
const std::string& familyName(int16_t number);
// The size at which a port size measures: 0 or less means the default 12 points.
inline double portSize(int16_t size) { return size >= 1 ? double(size) : 12.0; }
// Face bits that change the face measured (bold, italic, condensed, extended
// and the product's extra weight).
inline uint16_t measuredFace(int16_t face) { return uint16_t(face) & (1 | 2 | 32 | 64 | 128); }

} // namespace qn::fontinfo
