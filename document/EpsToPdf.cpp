/*
 * Turns an equation's EPS into a PDF that also carries the equation's own text. EPSToPDF converts
 * first, then has MakePdfQnfBlock build a comment block from the editor's text and frame, and
 * inserts it into the converted bytes. An empty block leaves the PDF as converted, so failing to
 * embed the text does not lose the picture.
 */
#include "document/EpsToPdf.h"

#include "app/CEqPref.h"
#include "app/CPref.h"
#include "document/DocumentClock.h"
#include "editor/CEqEdit.h"
#include "export/EmbeddedQnf.h"
#include "export/PdfWriter.h"

#include <algorithm>
#include <cstdio>

namespace {

// Blank points around the frame of the bounding box.
constexpr float kFrameSlack = 3.0f;
constexpr char kMarginUnitPoints = 2;

} // namespace

std::string MakePdfQnfBlock(CEqEdit& e, int copyRate, bool minimumBoundingBox) {
    std::string data;
    if (!qn::exporter::eps_qnf_block(e.eq_save_all_text(), data)) return {};
    HRect frame{}, box{};
    e.eq_get_all_frame(frame, box);
    // Widens the frame to the union of both boxes.
    frame.left = std::min(frame.left, box.left);
    frame.top = std::min(frame.top, box.top);
    frame.right = std::max(frame.right, box.right);
    frame.bottom = std::max(frame.bottom, box.bottom);
    const float lm = e.getBoundingBoxLeftMargin(kMarginUnitPoints), tm = e.getBoundingBoxTopMargin(kMarginUnitPoints);
    const float rm = e.getBoundingBoxRightMargin(kMarginUnitPoints),
                bm = e.getBoundingBoxBottomMargin(kMarginUnitPoints);
    // Both rates are per cent: dividing by v undoes the view's zoom, multiplying by s applies the
    // copy scale. At view rate 200 and copy rate 50, a left edge of 43 gives (43 - 3) / 2 = 20,
    // less the margin, then halved. The floor of 1 prevents division by zero.
    const float v = std::max<int>(e.m_ViewRate, 1) / 100.0f, s = copyRate / 100.0f;
    float x1, y1, x2, y2;
    if (minimumBoundingBox) {
        x1 = ((box.left - kFrameSlack) / v - lm) * s;
        y1 = ((frame.bottom - box.bottom - kFrameSlack) / v - bm) * s;
        x2 = ((box.right + kFrameSlack) / v + rm) * s;
        y2 = ((frame.bottom - frame.top - box.top + kFrameSlack) / v + tm) * s;
    } else {
        x1 = ((frame.left - kFrameSlack) / v - lm) * s;
        y1 = ((frame.top - kFrameSlack) / v - bm) * s;
        x2 = ((frame.right + kFrameSlack) / v + rm) * s;
        y2 = ((frame.bottom + kFrameSlack) / v + tm) * s;
    }
    return qn::exporter::pdf_qnf_comments(doc_clock::localTime(), copyRate, double(x1), double(y1), double(x2),
                                          double(y2), double((box.bottom / v + tm) * s), data);
}

void InsertPdfQnfBlock(std::string& pdf, std::string_view block) { qn::exporter::insert_pdf_qnf_block(pdf, block); }

std::optional<std::string> EPSToPDF(CEqEdit* editor, std::string_view eps) {
    auto pdf = ConvertEpsToPdf(eps);
    // Without an editor the plain PDF is returned.
    if (!pdf || !editor) return pdf;
    const std::string block =
        MakePdfQnfBlock(*editor, CEqPref::sCopyRateStatus, CPref::GetDefault()->options.minimumBoundingBox != 0);
    if (!block.empty()) InsertPdfQnfBlock(*pdf, block);
    return pdf;
}
