#pragma once
// Small drawing helpers of the lists that show palette buttons and macros:
// centring rectangles, 16.16 fixed-point rectangles, a picture fitted into a
// cell, and the 16 x 16 one-bit icons of 'SICN' resources.
#include "foundation/PlatformTypes.h"

#include <cstdint>
#include <functional>

// A 16.16 fixed-point number.
using Fixed = std::int32_t;

// Four 16.16 fixed-point values in the order left, top, right, bottom.
struct fixedrect {
    Fixed left, top, right, bottom;
};

// `result` gets the inner rectangle's width and height, centred in `outer`
// (16-bit integer division, truncating).
void center_rect(Rect* outer, Rect* inner, Rect* result);
void rect2frect(Rect* r, fixedrect* f);
// Back to whole pixels, rounding.
void frect2rect(fixedrect* f, Rect* r);

// Picture alignment: its left edge on the target's left edge, or its right
// edge on the target's right edge; any other value centres it.
inline constexpr char kAlignLeft = 0;
inline constexpr char kAlignRight = 2;

// Where draw_picture_center puts a picture whose frame is `frame`: centred
// in `target`, shrunk in proportion (height first, then width) when it does
// not fit, never enlarged, then aligned.
Rect picture_center_rect(const Rect& frame, const Rect& target, char alignment);

// Draws a stored picture into the current port at picture_center_rect of
// its frame, framed one pixel outside when `frame` is set.  The picture's
// drawing goes through the installed picture drawer (none: only the frame).
void draw_picture_center(PicHandle picture, Rect* target, char alignment, unsigned char frame);
using PictureDrawer = std::function<void(PicHandle picture, const Rect& where)>;
void SetPictureDrawer(PictureDrawer drawer);

// Bytes of one 16 x 16 one-bit 'SICN' image (16 rows of 2 bytes).
inline constexpr int kSicnImageBytes = 32;
inline constexpr int kSicnSize = 16;

// Copies image `index` of 'SICN' resource `resID` into the current port with
// its lower-left corner at (h, v), black on white, in the port's text mode.
// Nothing without the resource or when the index lies outside it.
void draw_sicn(short resID, short index, short h, short v);
