#pragma once
// PICT files (QuickDraw picture, version 2) of the equation's picture: the
// recorded drawing operations as picture opcodes, with the picture's
// comments, and the QNF web data in a long comment so that the file opens
// again for editing.  Text is written as the outlines of its glyphs, so that
// every reader shows it as the screen does without any font of ours.
// Coordinates are 16-bit: the picture is written at the scale asked for and
// refused when it does not fit.
#include <string_view>

#include "export/ExportTypes.h"
#include "platform/graphics/GrafPort.h"

class CEqn;

namespace qn::exporter {

// The comment kind that carries the QNF web data ("Quillnote" + data + 0).
inline constexpr int16_t kQnfPictComment = 20500;

// The file (with its 512-byte header) of a recorded picture, stating `dpi`
// dots per inch as its resolution (the picture drawn at dpi / 72 pixels a point).
ExportResult pict_from_picture(const qn::graphics::Picture& picture, std::string_view webData, double dpi = 72.0);

struct RecordedEquation;

// Sets the recorded picture's frame to what a PICT shows: the drawing's width
// from the leftmost to the rightmost of the equation's frames and its outer
// frame's top and bottom (with `minimumBoundingBox`, the ink box), widened by
// the equation's bounding-box margins at `scale` pixels a point.
void frame_with_margins(RecordedEquation& recorded, double scale, bool minimumBoundingBox);

// The equation's picture at `rate` per cent as a PICT file: the normal
// margins around it, stating 72 x rate / 100 dots per inch.
ExportResult ExportPict(std::string_view qnf, int rate = 100, bool embedQnf = true);
ExportResult ExportPict(CEqn& equation, int rate = 100, bool embedQnf = true);

} // namespace qn::exporter
