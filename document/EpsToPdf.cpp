#include "document/EpsToPdf.h"

#include "app/CEqPref.h"
#include "app/CPref.h"
#include "document/DocumentClock.h"
#include "editor/CEqEdit.h"
#include "export/EmbeddedQnf.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kProduct = "Quillnote Deskmate Zerizaz";
constexpr const char* kVersion = "v9.33";
// Blank points around the frame of the bounding box.
constexpr float kFrameSlack = 3.0f;
constexpr char kMarginUnitPoints = 2;

} // namespace

std::string MakePdfQnfBlock(CEqEdit& e, int copyRate, bool minimumBoundingBox) {
    std::string data;
    if (!qn::exporter::eps_qnf_block(e.eq_save_all_text(), data)) return {};
    HRect frame{}, box{};
    e.eq_get_all_frame(frame, box);
    frame.left = std::min(frame.left, box.left);
    frame.top = std::min(frame.top, box.top);
    frame.right = std::max(frame.right, box.right);
    frame.bottom = std::max(frame.bottom, box.bottom);
    const float lm = e.getBoundingBoxLeftMargin(kMarginUnitPoints), tm = e.getBoundingBoxTopMargin(kMarginUnitPoints);
    const float rm = e.getBoundingBoxRightMargin(kMarginUnitPoints),
                bm = e.getBoundingBoxBottomMargin(kMarginUnitPoints);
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
    const std::tm t = doc_clock::localTime();
    char line[256];
    std::string block = "\r";
    std::snprintf(line, sizeof line, "%%%%Creator: %s Mac %s, %d.%d.%d %02d:%02d \r", kProduct, kVersion,
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
    block += line;
    if (copyRate != 100) {
        std::snprintf(line, sizeof line, "%%%%  Scaled = %d %%\r", copyRate);
        block += line;
    }
    std::snprintf(line, sizeof line, "%%%%BoundingBox: %.3f %.3f %.3f %.3f\r", double(x1), double(y1), double(x2),
                  double(y2));
    block += line;
    std::snprintf(line, sizeof line, "%%%%Baseline: %.3f\r", double((box.bottom / v + tm) * s));
    block += line;
    block += data;
    return block;
}

void InsertPdfQnfBlock(std::string& pdf, std::string_view block) {
    const size_t at = pdf.rfind("startxref");
    pdf.insert(at == std::string::npos ? pdf.size() : at, block);
}

std::optional<std::string> EPSToPDF(CEqEdit* editor, std::string_view eps) {
    auto pdf = ConvertEpsToPdf(eps);
    if (!pdf || !editor) return pdf;
    const std::string block =
        MakePdfQnfBlock(*editor, CEqPref::sCopyRateStatus, CPref::GetDefault()->options.minimumBoundingBox != 0);
    if (!block.empty()) InsertPdfQnfBlock(*pdf, block);
    return pdf;
}
