/*
 * Turns regions into QuickDraw's picture bytes, high byte first, and works out the clip of a
 * recorded operation. op_clip_region starts from the frame and cuts it by the operation's
 * rectangles and by what polygon_region makes of its polygon. pict_region_bytes groups a region's
 * rectangles into bands of equal top and bottom, then writes each band as its differences from the
 * one above. Nothing is kept between calls.
 */
#include "export/PictRegion.h"

#include <algorithm>

namespace qn::exporter {

using qn::graphics::PixelRect;
using qn::graphics::PixPoint;
using qn::graphics::Region;

namespace {

constexpr int kRowEnd = 0x7FFF;      // ends a row's inversion points and the region
constexpr size_t kRegionHeader = 10; // size word and bounding rectangle

void put_word(std::string& out, int v) {
    out += char((v >> 8) & 0xFF);
    out += char(v & 0xFF);
}

void put_rect(std::string& out, const PixelRect& r) {
    put_word(out, r.top);
    put_word(out, r.left);
    put_word(out, r.bottom);
    put_word(out, r.right);
}

std::string rect_region(const PixelRect& r) {
    std::string out;
    put_word(out, int(kRegionHeader));
    put_rect(out, r.isEmpty() ? PixelRect{} : r);
    return out;
}

// One band of rows: its top and bottom and the edges of its spans, left and
// right alternately, with touching spans joined.
struct Band {
    int top, bottom;
    std::vector<int> edges;
};

// Looks only at the last band made, so the rectangles must arrive band by band, and left to right
// within a band. In one band 0..5 followed by 5..9 becomes the edges 0, 9.
std::vector<Band> bands_of(const std::vector<PixelRect>& rects) {
    std::vector<Band> bands;
    for (const PixelRect& r : rects) {
        if (r.isEmpty()) continue;
        if (bands.empty() || bands.back().top != r.top || bands.back().bottom != r.bottom)
            bands.push_back({r.top, r.bottom, {}});
        std::vector<int>& e = bands.back().edges;
        if (!e.empty() && e.back() == r.left)
            e.back() = r.right;
        else {
            e.push_back(r.left);
            e.push_back(r.right);
        }
    }
    return bands;
}

// The points where a row's edges differ from the row above (both sorted).
std::vector<int> inversions(const std::vector<int>& above, const std::vector<int>& row) {
    std::vector<int> out;
    std::set_symmetric_difference(above.begin(), above.end(), row.begin(), row.end(), std::back_inserter(out));
    return out;
}

} // namespace

std::string pict_region_bytes(const Region& region) {
    const PixelRect box = region.bounds();
    if (region.isEmpty() || box.isEmpty()) return rect_region({});
    const std::vector<PixelRect> rects = region.rects();
    if (rects.size() == 1) return rect_region(box);
    std::string out = rect_region(box);
    auto row = [&](int y, const std::vector<int>& points) {
        if (points.empty()) return;
        put_word(out, y);
        for (int x : points) put_word(out, x);
        put_word(out, kRowEnd);
    };
    const std::vector<Band> bands = bands_of(rects);
    const std::vector<int> none;
    const std::vector<int>* above = &none;
    int aboveBottom = box.top;
    // Bands 0..10 with edges {0, 10} and 10..20 with edges {0, 20} give three rows: y 0 with 0,
    // 10; y 10 with 10, 20; y 20 with 0, 20. With the header and the final end word that makes 36
    // bytes.
    for (const Band& b : bands) {
        // Ends the work early; the size check after the loop then returns the bounding rectangle.
        if (out.size() > kMaxPictRegionBytes) break;
        if (b.top != aboveBottom) {
            row(aboveBottom, *above); // the band above ends before a gap
            above = &none;
        }
        row(b.top, inversions(*above, b.edges));
        above = &b.edges;
        aboveBottom = b.bottom;
    }
    row(aboveBottom, *above);
    put_word(out, kRowEnd);
    if (out.size() > kMaxPictRegionBytes) return rect_region(box);
    // Until here the size word holds 10, the bare header, because the length was not yet known.
    out[0] = char((out.size() >> 8) & 0xFF);
    out[1] = char(out.size() & 0xFF);
    return out;
}

Region polygon_region(const std::vector<PixPoint>& points) {
    if (points.size() < 3) return Region();
    PixelRect b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (PixPoint p : points) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    // The sides are taken in double so that far-apart coordinates cannot overflow. Bounds of 4096
    // by 4096 are exactly at the limit and are still traced.
    if (double(b.right) - b.left > 0 && double(b.bottom) - b.top > 0 &&
        (double(b.right) - b.left) * (double(b.bottom) - b.top) > kMaxClipPolygonPixels)
        return Region(b);
    // The port makes the same region of the same outline as it clips by.
    qn::graphics::GrafPort port;
    port.openRgn();
    port.moveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) port.lineTo(points[i].x, points[i].y);
    port.lineTo(points[0].x, points[0].y);
    return port.closeRgn();
}

Region op_clip_region(const qn::graphics::PicOp& op, const PixelRect& frame) {
    Region clip(frame);
    if (op.clipped) {
        Region r;
        r.setRects(op.clip);
        clip.intersect(r);
    }
    // Fewer than three points mean no polygon clip; polygon_region would turn them into an empty
    // region and cut everything away.
    if (op.clipPolygon.size() > 2) clip.intersect(polygon_region(op.clipPolygon));
    return clip;
}

} // namespace qn::exporter
