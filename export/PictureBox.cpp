#include "export/PictureBox.h"

#include "model/CEqn.h"

#include <algorithm>

namespace qn::exporter {

namespace {
// Unit kind of the margin queries: points.
constexpr char kPointUnits = 2;
// Blank layout units between the frame and the box.
constexpr float kFrameSlack = 3.0f;
} // namespace

PictureBox picture_box(CEqn& e, bool minimumBoundingBox, float A) {
    PictureBox b;
    e.eq_get_all_frame(b.frame, b.ink);
    const HRect& F = b.frame;
    const HRect& I = b.ink;
    b.all = {std::min(F.left, I.left), std::min(F.top, I.top), std::max(F.right, I.right),
             std::max(F.bottom, I.bottom)};
    const HRect& U = b.all;
    b.lm = e.getBoundingBoxLeftMargin(kPointUnits);
    b.tm = e.getBoundingBoxTopMargin(kPointUnits);
    b.rm = e.getBoundingBoxRightMargin(kPointUnits);
    b.bm = e.getBoundingBoxBottomMargin(kPointUnits);
    b.scale = A;
    const float K = kUnitsPerPoint, s = kFrameSlack;
    if (minimumBoundingBox) {
        b.llx = ((I.left - s) / K - b.lm) * A;
        b.lly = ((U.bottom - I.bottom - s) / K - b.bm) * A;
        b.urx = ((I.right + s) / K + b.rm) * A;
        b.ury = ((U.bottom - U.top - I.top + s) / K + b.tm) * A;
    } else {
        b.llx = ((U.left - s) / K - b.lm) * A;
        b.lly = ((U.top - s) / K - b.bm) * A;
        b.urx = ((U.right + s) / K + b.rm) * A;
        b.ury = ((U.bottom + s) / K + b.tm) * A;
    }
    b.flip = (U.bottom + U.top) / double(K);
    b.baseline = e.m_Root ? float(e.m_Root->m_Rect.top + e.m_Root->m_Baseline) : 0.0f;
    return b;
}

} // namespace qn::exporter
