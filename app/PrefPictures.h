#pragma once
// The pictures of the preferences dialog, all drawn by this program: the
// spacing group selector's 18 buttons, the spacing and size diagrams and the
// summation and integral samples (sample equations laid out and drawn by the
// engine with the dialog's working settings, so that they show what the
// settings do), and the arrow-head preview.
#include "app/StyleSettings.h"

#include <QImage>

#include <string>

// The picture of a spacing group's button (group 1 to 18), 32 x 32 pixels;
// a null image for any other number.
QImage GroupButtonPicture(int group);
inline constexpr int kGroupButtonPicture = 32;

// What a sample equation shows.
enum class SampleKind {
    SpacingGroup, // index: the spacing group, 1 to 18, or a gap-rule row: kGapRowPictures + row item (1 to 12)
    SizeLevel,    // index: the size diagram's picture: level 0 to 4, or 8 for levels 5 to 7
    SumSign,      // the summation sign, in the settings' shape
    IntegralSign, // the integral sign, in the settings' shape
};
inline constexpr int kGapRowPictures = 96;
// The sample laid out and drawn with `settings` at `rate` per cent; a null
// image when it cannot be drawn.
QImage SettingsSample(SampleKind kind, int index, const EqStyleSettings& settings, int rate);
// A QNF text laid out and drawn by the engine at `rate` per cent, with the
// style settings given (else the text's own); a null image when it cannot be
// read or drawn.
QImage EquationPicture(const std::string& qnf, int rate, const EqStyleSettings* settings = nullptr);
// The size diagram's picture of a size level (0 to 7); -1 for the levels without one.
int SizeDiagramPicture(int level);

// The arrow-head preview: 140 x 125 pixels, the head's outline filled dark
// grey with its shaft, the blue axis, the grey box of its width and height
// and red handles at the points the buttons move (0, 1 and 4).  A null image
// without points.
QImage MakeArrowPicture(const GLYPH& glyph, const GLYPH_POINT* points);
inline constexpr int kArrowPictureWidth = 140;
inline constexpr int kArrowPictureHeight = 125;
