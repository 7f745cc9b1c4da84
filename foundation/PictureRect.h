#pragma once
// The rectangles of stored pictures and colour icons, moved to the origin.
#include "foundation/PlatformTypes.h"

// The picture's frame (the eight big-endian bytes after its size word) moved
// so that its top-left corner is (0, 0); true.  Null picture, or a block too
// small to hold the frame: (0, 0, 0, 0) and false.
bool get_picture_rect(PicHandle picture, Rect* r);
// (0, 0, height, width) of the icon's pixel-map bounds; false for a null icon
// or rectangle.
bool get_icon_rect(CIconHandle icon, Rect* r);
