#pragma once
// Pictures of the stretchy fence shapes for the buttons of the fence
// dialogs, drawn by the equation engine around a small sample.
#include <QImage>

#include <cstdint>

// A sample letter with the vertical shape at its left, or the horizontal
// shape over or under it; a null image when it cannot be drawn.  Pictures
// are kept once drawn.
QImage VerticalFencePicture(std::int32_t shape);
QImage HorizontalFencePicture(std::int32_t shape, bool over);

// The larger pictures of the dialogs' previews: the sample letter with the
// vertical shape at its left or at its right (-1: the letter alone), or with
// the horizontal shape over or under it.
QImage VerticalFencePreview(std::int32_t shape, bool right);
QImage HorizontalFencePreview(std::int32_t shape, bool over);
