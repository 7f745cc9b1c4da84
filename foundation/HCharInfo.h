#pragma once
// HCharInfo: a font (HFontInfo) with the metrics of one character in it:
// advance width, left side bearing and ink box.  The box counts y upwards
// from the baseline: `top` is the ink's lowest point and `bottom` its highest.
#include "foundation/HFontInfo.h"
#include "foundation/PlatformTypes.h"

#include <cstdint>

class HCharInfo : public HFontInfo {
public:
    HCharInfo() = default;
    HCharInfo(const HCharInfo&) = default;
    HCharInfo& operator=(const HCharInfo&) = default;
    ~HCharInfo();

    // Replaces the font part as HFontInfo's assignment does; keeps the character fields.
    HCharInfo& operator=(const HFontInfo& font);

    // Measures the stored code in the stored font.
    void get_char_info();
    // Measures one byte in the given font.  The byte is stored as its
    // unsigned value (0..255).
    void get_char_info(short family, short face, short size, char c);
    void get_char_info(const unsigned char* name, short face, short size, char c);
    // A two-byte character, high byte first.
    void get_twobyte_info(short family, short face, short size, unsigned short c);
    // One byte measured with the scale numer / denom (horizontal h, vertical v); true.
    bool get_std_info(Point numer, Point denom, short family, short face, short size, char c);

    uint16_t code = 0;
    int32_t width = 0;
    int32_t lsb = 0;
    struct Box {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    } bounds;

private:
    void measure_code(double scaleH, double scaleV);
};
