/*
 * Reduces a patterned fill to one flat colour: the transfer mode picks the ink and may invert the
 * pattern, which is then judged solid, empty or mixed.
 */
#include "export/PictureInk.h"

#include <cmath>

namespace qn::exporter {

using namespace qn::graphics;

namespace {

// The share of set bits of a pattern.
double pattern_density(const Pattern& p) {
    int n = 0;
    for (uint8_t b : p.bits)
        for (int i = 0; i < 8; ++i) n += (b >> i) & 1;
    return n / 64.0;
}

RGBColor mix(const RGBColor& fore, const RGBColor& back, double share) {
    auto m = [&](uint16_t f, uint16_t b) { return uint16_t(std::lround(f * share + b * (1 - share))); };
    return {m(fore.red, back.red), m(fore.green, back.green), m(fore.blue, back.blue)};
}

} // namespace

bool inverting_mode(int mode) { return mode == kPatXor || mode == kNotPatXor || mode == kHilite; }

bool picture_ink(const PicOp& op, const Pattern& pattern, int mode, RGBColor& out) {
    if (inverting_mode(mode)) return false;
    Pattern p = pattern;
    // Must precede the solid and empty tests: a solid pattern in kNotPatCopy becomes empty and so
    // yields the background.
    if (mode >= kNotPatCopy && mode <= kNotPatBic)
        for (auto& b : p.bits) b = uint8_t(~b);
    const RGBColor ink = (mode & 3) == 3 ? op.back : op.fore; // bic paints the background
    if (p.isSolid()) {
        out = ink;
    } else if (p.isEmpty()) {
        if ((mode & 3) != 0) return false; // or, bic: an empty pattern leaves the page
        out = op.back;
    } else {
        // With 32 of 64 bits set, a component of 0 on 65535 becomes 32768.
        out = mix(ink, op.back, pattern_density(p));
    }
    return true;
}

} // namespace qn::exporter
