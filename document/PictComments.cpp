/*
 * Makes a PICT of an equation and stores the equation's QNF text inside it as picture comments.
 * MakeEquationPict exports the text, records and frames the drawing, converts it to PICT, then has
 * MakeQuillnotePicComment build the comments and InsertPictComments splice them in.
 * MakeSelectionPict does the same for a selection by way of a scratch editor. The view rate and
 * the comments' sizes both rest on resolution_factor, so a change there affects both.
 */
#include "document/PictComments.h"

#include "app/CEqPref.h"
#include "app/CPref.h"
#include "editor/CEqEdit.h"
#include "export/EmbeddedQnf.h"
#include "export/EquationPicture.h"
#include "export/PictFile.h"
#include "foundation/CompressedBlock.h"
#include "foundation/HString.h"
#include "foundation/Memory.h"
#include "foundation/SixBitText.h"
#include "model/CEq.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr std::string_view kComment1Head = "\xB7\x78\x70\x72";
constexpr std::string_view kCreator = "NVQN";
constexpr std::string_view kComment2Tail = "\x47\x72\x89\x70\x68\xAF\x62\x6A";
constexpr std::string_view kMarker = "QNCL35##########";
constexpr std::string_view kTrailer = "##########";
constexpr int kMaxScale = 8;
constexpr int kBaseDpi = 72;
constexpr int kBitmapRateLimit = 300;

// The PICT file layout before the first drawing operation.
constexpr size_t kPictFileHeader = 512;
constexpr size_t kVersionOpAt = kPictFileHeader + 10; // after the size word and the frame
constexpr size_t kHeaderOpAt = kVersionOpAt + 4;
// This comes to byte 566: 512 + 10 + 4 + 40. The comments go in here, ahead of the drawing
// operations.
constexpr size_t kFirstOpAt = kHeaderOpAt + 2 + 24 + 2 + 12; // header, hilite, clip region
constexpr uint16_t kLongCommentOp = 0x00A1;

// Appends the low 16 bits, high byte first; -3 becomes FF FD.
void be16(std::string& s, int v) {
    s += char((v >> 8) & 0xFF);
    s += char(v & 0xFF);
}

// Does no bounds check, so the caller must test the size first.
uint16_t rd16(std::string_view s, size_t at) { return uint16_t((uint8_t(s[at]) << 8) | uint8_t(s[at + 1])); }

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
long round_away(double v) { return long(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// The 6-bit text of the compressed QNF (no web framing).
std::string six_bit_of_compressed(std::string_view qnf) {
    // An empty result stands for failure here, and MakeQuillnotePicComment then returns no
    // comments.
    if (qnf.size() > kMaxUnzippedSize) return {};
    Handle packed = zip(const_cast<char*>(qnf.data()), unsigned(qnf.size()));
    if (!packed) return {};
    const long size = GetHandleSize(packed);
    std::string six(size_t(sixBitLength(size)), '\0');
    const int n = make6BitData(reinterpret_cast<unsigned char*>(*packed), reinterpret_cast<unsigned char*>(six.data()),
                               int(size));
    DisposeHandle(packed);
    // The buffer was sized by sixBitLength; this cuts it to the length really written, and a
    // negative count leaves it empty.
    six.resize(size_t(std::max(n, 0)));
    return six;
}

// Limits before narrowing, so 40000 becomes 32767 instead of wrapping to a negative number.
int16_t clamp16(long v) { return int16_t(std::clamp<long>(v, INT16_MIN, INT16_MAX)); }

} // namespace

// Drops the fraction: 300 dpi over 72 is 4.17 and gives 4.
int PictureResolutionFactor(double r) { return std::max(1, int(r)); }

std::vector<PicComment> MakeQuillnotePicComment(int left, int top, int right, int bottom, double baselineY, int k,
                                                int shiftTenths, std::string_view qnf) {
    k = std::max(k, 1);
    const std::string six = six_bit_of_compressed(qnf);
    if (six.empty()) return {};
    // The distance from baseline to bottom edge, divided by k, plus the shift in tenths. With
    // bottom 100, baselineY 70, k 4 and shift 5 it is 0.5 + 7.5 = 8.
    const int16_t baseline = clamp16(round_away(shiftTenths / 10.0 + (bottom - baselineY) / double(k)));
    const int16_t width = clamp16(long(std::lround(std::fabs(float(right - left)) / float(k))));
    const int16_t height = clamp16(long(std::lround(std::fabs(float(bottom - top)) / float(k))));
    std::vector<PicComment> out;
    std::string c1(kComment1Head);
    be16(c1, 0);
    be16(c1, baseline);
    c1.append(6, '\0');
    out.push_back({kPicCommentQnf, c1});
    std::string c2(kCreator);
    be16(c2, baseline);
    c2.append(4, '\0');
    be16(c2, width);
    be16(c2, height);
    c2 += kComment2Tail;
    be16(c2, 0);
    out.push_back({kPicCommentSizes, c2});
    // Marker and trailer take 26 bytes of each comment, so a full piece is exactly kMaxPicComment
    // long and passes the check in InsertPictComments.
    const size_t room = kMaxPicComment - kMarker.size() - kTrailer.size();
    for (size_t at = 0; at < six.size(); at += room)
        out.push_back({kPicCommentQnf, std::string(kMarker) + six.substr(at, room) + std::string(kTrailer)});
    return out;
}

bool InsertPictComments(std::string& pict, const std::vector<PicComment>& comments) {
    // Requires the version 2 opcodes at their fixed places and room for one more opcode; otherwise
    // the fixed insertion offset would not be valid.
    if (pict.size() < kFirstOpAt + 2 || rd16(pict, kVersionOpAt) != 0x0011 || rd16(pict, kHeaderOpAt) != 0x0C00)
        return false;
    // The operations are gathered apart, so an oversized comment returns false with pict still
    // unchanged.
    std::string ops;
    for (const PicComment& c : comments) {
        if (c.data.size() > kMaxPicComment) return false;
        be16(ops, kLongCommentOp);
        be16(ops, c.kind);
        be16(ops, int(c.data.size()));
        ops += c.data;
        // Version 2 opcodes start on even offsets, so odd data gets a pad byte that the stored
        // length does not count.
        if (c.data.size() % 2) ops += '\0';
    }
    pict.insert(kFirstOpAt, ops);
    // The size word holds only the low 16 bits, without the 512-byte file header: 70000 is stored
    // as 4464.
    const size_t size = pict.size() - kPictFileHeader;
    pict[kPictFileHeader] = char((size >> 8) & 0xFF);
    pict[kPictFileHeader + 1] = char(size & 0xFF);
    return true;
}

// The grey option is not read from the preferences and keeps its default.
EquationPictureOptions EquationPictureOptions::FromPreferences() {
    EquationPictureOptions o;
    const ImportExportOption& p = CPref::GetDefault()->options;
    o.copyRate = CEqPref::sCopyRateStatus;
    o.resolution = p.imageResolution;
    o.bitmapPict = p.useBitmapPict != 0;
    o.baselineShift = p.pictBaselineShift;
    o.minimumBoundingBox = p.minimumBoundingBox != 0;
    return o;
}

namespace {

double resolution_factor(const EquationPictureOptions& o) {
    if (o.resolution < kBaseDpi) return 1.0;
    // Above 300% the factor shrinks as the copy rate grows. At 144 dpi and 600% it is 144 * 300 /
    // 72 / 600 = 1, and times 6 that equals 300% at factor 2.
    if (o.bitmapPict && o.copyRate > kBitmapRateLimit)
        return double(o.resolution) * kBitmapRateLimit / kBaseDpi / std::max(o.copyRate, 1);
    return double(o.resolution) / kBaseDpi;
}

} // namespace

int PictureViewRate(const EquationPictureOptions& o, bool dragging) {
    // Dragging ignores the copy scale; otherwise it stops at 8. At 144 dpi and 200% the rate is
    // 100 * 2 * 2 = 400.
    const double s = dragging ? 1.0 : std::min(o.copyRate / 100.0, double(kMaxScale));
    return std::max(1, int(100.0 * resolution_factor(o) * s));
}

qn::exporter::ExportResult MakeEquationPict(CEqEdit& editor, const EquationPictureOptions& options) {
    qn::exporter::ExportResult r;
    const std::string qnf = qn::exporter::export_qnf_text(editor);
    auto rec = qn::exporter::record_equation(qnf, PictureViewRate(options), options.grey, &r.error);
    if (!rec.picture) {
        if (r.error.empty()) r.error = "the picture cannot be made";
        return r;
    }
    // The equation and its bounding-box margins at the picture's scale (R x S),
    // or its ink box with "Use Minimum Bounding Box".
    qn::exporter::frame_with_margins(rec, PictureViewRate(options) / 100.0, options.minimumBoundingBox);
    r = qn::exporter::pict_from_picture(*rec.picture, qn::exporter::qnf_web_data(qnf),
                                        kBaseDpi * resolution_factor(options));
    if (!r.ok()) return r;
    const CEq* root = rec.equation->m_Root;
    const auto& f = rec.picture->frame;
    // Subtracting the recording's offset brings the baseline into the frame's coordinates. Without
    // a root the bottom edge serves, which leaves only the preference's shift.
    const double baselineY = root ? double(root->m_Rect.top + root->m_Baseline - rec.offset.y) : double(f.bottom);
    // Only the resolution is divided out, so the sizes in the comments still include the copy
    // scale.
    const int k = PictureResolutionFactor(resolution_factor(options));
    auto comments = MakeQuillnotePicComment(f.left, f.top, f.right, f.bottom, baselineY, k, options.baselineShift, qnf);
    if (comments.empty() || !InsertPictComments(r.data, comments)) {
        // A PICT without its comments is dropped, not returned.
        r.data.clear();
        r.error = "the picture's QNF comments cannot be written";
    }
    return r;
}

qn::exporter::ExportResult MakeSelectionPict(CEqEdit& editor, const EquationPictureOptions& options) {
    qn::exporter::ExportResult r;
    HString text;
    if (!editor.m_Blocking || !editor.ed_block_to_export(text)) {
        r.error = "there is no selection";
        return r;
    }
    // The scratch editor belongs to this function and lives until the picture is made.
    std::unique_ptr<CEqEdit> scratch(editor.ed_make_scratch(text.str()));
    if (!scratch) {
        r.error = "the selection cannot be loaded";
        return r;
    }
    return MakeEquationPict(*scratch, options);
}
