#pragma once
// The small record types that the engine shares with the platform layer:
// 16-bit rectangles and points, result codes, four-character codes, the
// picture header and the colour icon record.  They keep the field order and
// widths of the stored and exchanged forms (pictures, resources, clipboard).
#include <cstdint>

using OSErr = std::int16_t;
using OSStatus = std::int32_t;
using FourCharCode = std::uint32_t;
using OSType = FourCharCode;
using ResType = FourCharCode;

using Ptr = char*;
using Handle = char**;

// A length-prefixed text of at most 255 bytes.
using Str255 = unsigned char[256];
using StringPtr = unsigned char*;
using ConstStringPtr = const unsigned char*;

// Builds a four-character code from its text, first character highest:
// qn_fourcc("QNFM").
constexpr FourCharCode qn_fourcc(const char (&code)[5]) {
    return (FourCharCode(static_cast<unsigned char>(code[0])) << 24) |
           (FourCharCode(static_cast<unsigned char>(code[1])) << 16) |
           (FourCharCode(static_cast<unsigned char>(code[2])) << 8) | FourCharCode(static_cast<unsigned char>(code[3]));
}

// The platform's 16-bit rectangle: top, left, bottom, right (y grows downward).
struct Rect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The platform's 16-bit point: vertical first, then horizontal.
struct Point {
    std::int16_t v;
    std::int16_t h;
};

inline bool operator==(const Point& a, const Point& b) { return a.v == b.v && a.h == b.h; }

// Header of a stored picture: its size word and its frame, both big-endian in
// the picture's bytes.  The drawing opcodes follow.
struct Picture {
    std::int16_t picSize;
    Rect picFrame;
};
using PicPtr = Picture*;
using PicHandle = Picture**;

// The parts of a colour icon that the engine reads: the pixel map's bounds
// give the icon's size.
struct PixMap {
    Ptr baseAddr;
    std::int16_t rowBytes;
    Rect bounds;
    std::int16_t pixelSize;
};

struct BitMap {
    Ptr baseAddr;
    std::int16_t rowBytes;
    Rect bounds;
};

struct CIcon {
    PixMap iconPMap;
    BitMap iconMask;
    BitMap iconBMap;
    Handle iconData;
    std::int16_t iconMaskData[1];
};
using CIconPtr = CIcon*;
using CIconHandle = CIcon**;

namespace qn {

// Result codes shared by the platform layer.
inline constexpr OSErr kNoErr = 0;
inline constexpr OSErr kMemFullErr = -108;        // not enough memory
inline constexpr OSErr kNilHandleErr = -109;      // a null block where one was needed
inline constexpr OSErr kParamErr = -50;           // a bad argument
inline constexpr OSStatus kNoScrapTypeErr = -102; // the clipboard has no such flavour

} // namespace qn
