#pragma once
// The picture comments that carry an equation inside its pictures (PICT
// files, clipboard and drag pictures), so that a picture placed elsewhere
// can be pasted or opened again for editing:
//   kind 100, 14 bytes: B7 78 70 72, 0, baseline offset, 0 x 6
//   kind 498, 24 bytes: 'NVQN', baseline offset, 0 x 4, width, height,
//                       47 72 89 70 68 AF 62 6A, 0
//   kind 100: "QNCL35##########" + 6-bit text of the compressed QNF + "##########"
// All numbers big-endian.  A comment holds at most 32,767 bytes: a longer
// text is spread over several "QNCL35" comments in a row, which the reader
// joins.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/ExportTypes.h"

class CEqEdit;

inline constexpr int16_t kPicCommentQnf = 100;
inline constexpr int16_t kPicCommentSizes = 498;
inline constexpr size_t kMaxPicComment = 32767;

struct PicComment {
    int16_t kind;
    std::string data;
};

// The integer resolution factor of a picture, never below 1.
int PictureResolutionFactor(double r);

// The comments for a picture with `frame` (pixels; left, top, right,
// bottom), the baseline at `baselineY` in the picture's pixels, resolution
// factor `k`, a baseline shift in tenths of a point, and the QNF text; empty
// when the text cannot be compressed.
std::vector<PicComment> MakeQuillnotePicComment(int left, int top, int right, int bottom, double baselineY, int k,
                                                int shiftTenths, std::string_view qnf);

// Puts picture comments at the start of a PICT file's drawing (after its
// header); false (file unchanged) when the file has not the expected header.
bool InsertPictComments(std::string& pictFile, const std::vector<PicComment>& comments);

// The picture options used for equation pictures.
struct EquationPictureOptions {
    int copyRate = 200;      // per cent
    int resolution = 72;     // "Image resolution info", dots per inch
    bool bitmapPict = false; // "Use Bitmap PICT"
    int baselineShift = 0;   // "Shift default baseline in PICT", tenths of a point
    bool minimumBoundingBox = false; // "Use Minimum Bounding Box": the frame starts from the ink box
    bool grey = false;               // drawn in grey instead of colour
    static EquationPictureOptions FromPreferences();
};

// The view rate a picture is made at (100 x R x S).
int PictureViewRate(const EquationPictureOptions& o, bool dragging = false);

// The PICT file of the editor's equation with its comments (and the
// exporters' own web-data comment).
qn::exporter::ExportResult MakeEquationPict(CEqEdit& editor, const EquationPictureOptions& options);

// The PICT of the editor's selection only (its comments carry exactly the
// selection); an error when there is no selection.
qn::exporter::ExportResult MakeSelectionPict(CEqEdit& editor, const EquationPictureOptions& options);
