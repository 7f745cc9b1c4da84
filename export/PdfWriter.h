#pragma once
// The PDF writer: one equation as a one-page PDF drawn in process by the
// screen's own drawing code on a Cairo PDF surface, text shown through the
// font files so that every font goes into the file as a subset of the glyphs
// used, shapes as vector paths.  The page is the box the EPS of the same
// equation states; before the last "startxref" a comment block carries the
// program's name, the bounding box, the baseline and the equation's QNF text
// (a "%%QNFDataBegin" block), so that the PDF opens again as the equation.
// Comments there leave every cross-reference offset valid.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "export/ExportTypes.h"

#include "foundation/HRect.h"

class CEqn;

namespace qn::exporter {

// A page the picture is placed on (printing), in points: the page's size and
// where the picture's top-left corner lies, from the page's top-left.
struct PdfPage {
    double width = 0, height = 0;
    double left = 0, top = 0;
};

struct PdfOptions {
    bool minimumBoundingBox = false; // "Use Minimum Bounding Box"
    int copyRate = 100;              // per cent: the picture's scale
    std::optional<std::tm> date;     // the creator line's time; unset: now
    std::optional<PdfPage> page;     // unset: the page is the picture's box
};

ExportResult ExportPdfFromQnf(std::string_view qnf, const PdfOptions& options = {});
ExportResult ExportPdf(CEqn& equation, const PdfOptions& options = {});

// The comment block for an equation laid out at 3200 % (with its QNF text);
// empty when the QNF text cannot be compressed.  `marks`: the picture's
// marks (picture_marks) that the minimum box must also hold.
std::string pdf_qnf_block(CEqn& laidOut, std::string_view qnf, const PdfOptions& options,
                          const HRect* marks = nullptr);

// The text of such a block: the creator line at `date`, the scale when it is
// not 100 %, the bounding box and the baseline in points, then the
// compressed QNF `data` (as eps_qnf_block gives it).
std::string pdf_qnf_comments(const std::tm& date, int rate, double llx, double lly, double urx, double ury,
                             double baseline, std::string_view data);

// Puts the block before the last "startxref" (at the end when there is none).
void insert_pdf_qnf_block(std::string& pdf, std::string_view block);

} // namespace qn::exporter
